/*
 * Builds SDL events for the kit's queue and plays them at chosen frames of a side screen.
 * SideScreenTest keeps its script, frame count and limit in statics, because the frame hook it
 * installs is a plain function. SetUp resets all of them, starts a headless kit and installs Hook
 * last, and TearDown removes the hook before ending the kit. On each frame, Hook runs that frame's
 * actions and pushes a quit once the limit is reached.
 */
#include "scripted_input.h"

#include <SDL.h>

#include <cstring>

#include "assets/hit_table.h"
#include "kit/kit_input.h"
#include "kit/kit_window.h"
#include "shell/save_screen.h"

int SideScreenTest::framesRun = 0;
int SideScreenTest::frameLimit = 400;
bool SideScreenTest::limitHit = false;

namespace {

// A failed push ends only this helper, not the test step that called it.
void Push(SDL_Event* e) { ASSERT_EQ(1, SDL_PushEvent(e)); }

}  // namespace

void PushKeyDown(int scancode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    Push(&e);
}

void PushKeyUp(int scancode) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    Push(&e);
}

void PushMouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(&e);
}

void PushButton(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(&e);
}

void PushClick(int x, int y) {
    PushMouseMove(x, y);
    PushButton(x, y, true);
    PushButton(x, y, false);
}

void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event is zeroed first and at most the buffer size minus one byte is copied, so the text
    // stays terminated; longer input is cut.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    Push(&e);
}

void PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(&e);
}

std::map<int, std::function<void()>>& SideScreenTest::Script() {
    static std::map<int, std::function<void()>> script;
    return script;
}

void SideScreenTest::Hook(int frame) {
    framesRun = frame;
    auto it = Script().find(frame);
    if (it != Script().end()) it->second();
    // Checked after the script, so an action set for the limit frame still runs; with the default
    // 400, the quit is pushed after frame 400's actions.
    if (frame == frameLimit) {
        limitHit = true;
        PushQuit();
    }
}

void SideScreenTest::SetUp() {
    KitConfig config;
    KitDefaultConfig(&config);
    config.headless = 1;
    config.drawMode = drawMode;
    ASSERT_EQ(0, KitStart(&config));
    KitClearMouseEvents();
    ResetInputReaders();
    Script().clear();
    framesRun = 0;
    frameLimit = 400;
    limitHit = false;
    sideScreenFrameHook = Hook;
}

void SideScreenTest::TearDown() {
    sideScreenFrameHook = nullptr;
    Script().clear();
    KitEnd();
}

void SideScreenTest::At(int frame, std::function<void()> action) {
    auto& script = Script();
    auto it = script.find(frame);
    if (it == script.end()) {
        script[frame] = std::move(action);
        return;
    }
    std::function<void()> first = it->second;
    // A second action at the same frame is chained after the first, so the actions run in the
    // order At was called.
    it->second = [first, action]() {
        first();
        action();
    };
}

void SideScreenTest::TapKey(int frame, int scancode) {
    // TapKey(10, k) presses after frame 10 and releases after frame 11, on top of anything already
    // set for those frames.
    At(frame, [scancode]() { PushKeyDown(scancode); });
    At(frame + 1, [scancode]() { PushKeyUp(scancode); });
}
