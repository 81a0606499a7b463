// Checks of the keypad buttons an action panel declared in one frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/layout.h"
#include "screen/screen_state.h"
#include "screen_fixture.h"

struct ButtonView {
    int state;
    std::string line1, line2, line3, note;
    bool operator==(const ButtonView&) const = default;
};

inline ButtonView ViewOf(int n) {
    const KeypadButton& b = keypadButtons[n];
    return {b.state, b.line1, b.line2, b.line3, b.note};
}

// One run of a panel on a fresh frame input.
template <typename Panel>
void RunPanel(Panel panel) {
    ResetFrameInput();
    panel();
}

// The buttons whose targets the frame holds, in hit-table order; each must come as
// its digit key and numeric-keypad key over the button's box.
inline std::vector<int> TargetButtons() {
    const std::vector<Target> t = FrameTargets();
    std::vector<int> out;
    EXPECT_EQ(0u, t.size() % 2);
    for (std::size_t i = 0; i + 1 < t.size(); i += 2) {
        const int n = t[i].command - 48;
        const int x = GetKeypadButtonX(n);
        const int y = GetKeypadButtonY(n);
        EXPECT_EQ((Target{n + 1, 48 + n, x, y, 285, 120}), t[i]);
        EXPECT_EQ((Target{MapButtonToNumpadKey(n), 48 + n, x, y, 285, 120}), t[i + 1]);
        out.push_back(n);
    }
    return out;
}

inline void PrintTo(const ButtonView& v, std::ostream* os) {
    *os << "{state " << v.state << ", \"" << v.line1 << "\", \"" << v.line2 << "\", \"" << v.line3 << "\", \""
        << v.note << "\"}";
}
