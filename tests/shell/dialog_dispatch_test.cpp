// The dialogs reached through the dispatch: input lines and the road from the
// station window to a settled ticket.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ticket_fixture.h"
#include "data/game_state.h"
#include "shell/dialog_fixture.h"
#include "shell/panel_fixture.h"

namespace {

class DialogDispatchTest : public PanelTest {};

TEST_F(DialogDispatchTest, FromTheWindowToASettledTicket) {
    gD.currentStation = 42;
    // Ticket slot 1 holds a route from 40 through 41 to 42, and 42 is the current station, so the
    // window can settle it here.
    SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}});
    gD.buttonCode[2] = 1;
    SetMode(0, 0, StationFacilitiesDialog);
    Press(55);
    ASSERT_EQ(gD.openDialog, TicketSettlementDialog);
    Press(48);   // nothing marked yet: not handled, no line
    // Command 50 marks the ticket. Only then does 48 settle it, taking the 200 yen fare from the
    // 100000 in hand.
    Press(50);
    Press(48);
    EXPECT_EQ(gD.openDialog, NoDialog);
    EXPECT_EQ(gD.pathLength[1], 0);
    EXPECT_EQ(gD.money, 100000 - 200);
    EXPECT_EQ(JournalBody(gD.journal.count - 1), "きっぷを精算しました(1件：200円)");
    // There are three lines, for 55, 50 and the settling 48. The last snapshot is taken before the
    // handler closes the dialog, so its bracket still shows 16, the settlement dialog.
    const std::vector<std::string> lines = InputLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("【－】駅窓口"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].rfind("<<(input)S  55", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("【－】きっぷ精算"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("[ 0,16, 2]"), std::string::npos) << lines[2];
}

TEST_F(DialogDispatchTest, FullKindWritesNoInputLine) {
    SetMode(0, 0, KioskDialog);
    // There is no carrying room for this kind, so the item's button 49 marks nothing and writes no
    // line. Esc then closes the kiosk with the kiosk's own line.
    gD.carryRoom[0] = 0;
    const int row = AddShop(1, 40, 0, 24);
    shopTable[row].itemKind = 21;
    gD.buttonRecord[1] = static_cast<s16>(row);
    Press(49);
    EXPECT_EQ(gD.keypadMarks[1], 0);
    EXPECT_TRUE(InputLines().empty());
    Press(202);
    EXPECT_EQ(gD.openDialog, NoDialog);
    ASSERT_EQ(InputLines().size(), 1u);
    EXPECT_NE(InputLines()[0].find("【－】ＫＩＯＳＫ"), std::string::npos);
}

} // namespace
