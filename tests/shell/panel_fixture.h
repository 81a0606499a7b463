// A small world for the dispatch and panel tests: the ride network of the rules
// fixtures (stations 40 to 43, the ferry 302-303, a bus stop 820, ...), daylight all
// day in July, 23 July 10:00, money 100000 yen, the player outside the gates of
// station 40 with the station panel shown, the logs emptied and every dispatch word
// cleared.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

void BuildPanelWorld();

// Hands `command` to the dispatch as the frame's command.
void Press(int command);

// The operation log's lines, without their line ends.
std::vector<std::string> OperationLogLines();

// The input lines of the operation log, each from its "<<(input)" on.
std::vector<std::string> InputLines();

// The mode words at once, for compact checks.
struct Mode {
    int situation;
    int actionPanel;
    int openDialog;
    bool operator==(const Mode&) const = default;
};
Mode CurrentMode();
void SetMode(int situation, int actionPanel, int openDialog);
std::ostream& operator<<(std::ostream& out, const Mode& m);

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override { BuildPanelWorld(); }
};
