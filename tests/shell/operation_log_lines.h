// The operation log as the tests read it: where a line's text starts, and its
// "<<(input)" lines compared without their frame fields.
#pragma once

#include <sstream>
#include <string>
#include <vector>

constexpr int kLogTextColumn = 33;         // the logged text starts here
constexpr int kLogFrameFieldsStart = 22;   // "-fff/ppp): " the frame and the frames per minute
constexpr char kLogInputMark[] = "<<(input)";

// The "<<(input)" lines of an operation log without their frame fields, which follow
// the run's own pace: date, trip day and minute, then the text.
inline std::vector<std::string> InputLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() <= kLogTextColumn || line.compare(kLogTextColumn, sizeof kLogInputMark - 1, kLogInputMark) != 0) {
            continue;
        }
        lines.push_back(line.substr(0, kLogFrameFieldsStart) + "|" + line.substr(kLogTextColumn));
    }
    return lines;
}
