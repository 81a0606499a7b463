/*
 * Records which monitor is the primary one and which holds the mouse cursor, logging each display
 * on the way. EnumerateMonitors reads the cursor position into monitorCursorX and monitorCursorY
 * first, because the callback compares each monitor's rectangle against them. For every display
 * the kit can read, it logs the areas with LogDisplayAreas, builds a MonitorInfo and hands it to
 * EnumMonitorCallback. The callback fills primaryMonitor, cursorMonitor and monitorWorkArea, and
 * it advances monitorCounter.
 */
#include "assets/monitors.h"

#include <cstdio>
#include <cstring>

#include "data/log.h"
#include "kit/kit_window.h"

std::int32_t primaryMonitor = -1;
std::int32_t cursorMonitor = -1;
std::int32_t monitorWorkArea[4] = {0, 0, 0, 0};
std::int32_t monitorCounter = 0;
std::int32_t monitorCursorX = 0;
std::int32_t monitorCursorY = 0;

int EnumMonitorCallback(const MonitorInfo* monitor, void*, const MonitorRect* monitorRect, std::intptr_t) {
    // A null monitor or rectangle is skipped without advancing monitorCounter, and 1 still tells
    // the enumeration to go on.
    if (monitor == nullptr || monitorRect == nullptr) return 1;
    char firstMark[16] = "";
    char secondMark[16] = "";
    if (monitor->primary != 0) {
        primaryMonitor = monitorCounter;
        std::snprintf(firstMark, sizeof firstMark, "%s", "(main)");
    }
    // The edges count as inside. A cursor on a shared edge matches both monitors, and the later
    // one wins. For example, with monitors spanning x 0..1920 and 1920..3840 and the cursor at x
    // 1920, the second monitor is recorded.
    if (monitorCursorX >= monitorRect->left && monitorCursorX <= monitorRect->right &&
        monitorCursorY >= monitorRect->top && monitorCursorY <= monitorRect->bottom) {
        monitorWorkArea[0] = monitor->work.left;
        monitorWorkArea[1] = monitor->work.top;
        monitorWorkArea[2] = monitor->work.right;
        monitorWorkArea[3] = monitor->work.bottom;
        cursorMonitor = monitorCounter;
        std::snprintf(secondMark, sizeof secondMark, "%s", "【実行】");
    }
    // The name is copied and cut at its last byte, so a device name that fills the whole field
    // still prints as a terminated string.
    char name[sizeof monitor->deviceName];
    std::memcpy(name, monitor->deviceName, sizeof name);
    name[sizeof name - 1] = '\0';
    char line[256];
    std::snprintf(line, sizeof line, "《%s》（モニタ%2d）", name, monitorCounter);
    LogDetail(line);
    const MonitorRect& d = monitor->display;
    std::snprintf(line, sizeof line, "表示範囲%2d : (%d, %d) - (%d, %d)  %s", monitorCounter, d.left, d.top,
                  d.right, d.bottom, firstMark);
    LogDetail(line);
    const MonitorRect& w = monitor->work;
    std::snprintf(line, sizeof line, "作業範囲%2d : (%d, %d) - (%d, %d)  %s", monitorCounter, w.left, w.top,
                  w.right, w.bottom, secondMark);
    LogDetail(line);
    ++monitorCounter;
    return 1;
}

void LogDisplayAreas(int index, const KitDisplayInfo* read) {
    char line[256];
    if (read == nullptr) {
        std::snprintf(line, sizeof line, "モニタ%2d : 表示範囲を取得できません", index);
        LogMessage(line);
        return;
    }
    const KitDisplayInfo& info = *read;
    // The usable area stays at the unknown mark unless the kit reports it. Its corners are given
    // as start plus size.
    char usable[96] = "不明";
    if (info.usableKnown != 0) {
        std::snprintf(usable, sizeof usable, "(%d, %d) - (%d, %d)", info.usableX, info.usableY,
                      info.usableX + info.usableWidth, info.usableY + info.usableHeight);
    }
    // KitChooseWorkArea works on a copy, so the logged figures are the kit's own reading. Only a
    // return of 1 counts as the work area being taken.
    KitDisplayInfo chosen = info;
    const bool taken = KitChooseWorkArea(&chosen) == 1;
    std::snprintf(line, sizeof line, "モニタ%2d : 表示範囲 (%d, %d) - (%d, %d)  システムの作業範囲 %s%s", index, info.x,
                  info.y, info.x + info.width, info.y + info.height, usable,
                  taken ? "" : "（使えないため表示範囲を作業範囲とします）");
    LogMessage(line);
}

int EnumerateMonitors() {
    int x = 0;
    int y = 0;
    KitGetCursorPosition(&x, &y);
    monitorCursorX = x;
    monitorCursorY = y;
    const int count = KitGetDisplayCount();
    int seen = 0;
    for (int i = 0; i < count; ++i) {
        KitDisplayInfo info;
        // A display the kit cannot read is logged and skipped. It never reaches the callback, so
        // monitorCounter can then run behind the kit index i.
        if (KitGetDisplayInfo(i, &info) != 0) {
            LogDisplayAreas(i, nullptr);
            continue;
        }
        LogDisplayAreas(i, &info);
        MonitorInfo m = {};
        m.display = {info.x, info.y, info.x + info.width, info.y + info.height};
        m.work = {info.workX, info.workY, info.workX + info.workWidth, info.workY + info.workHeight};
        // The kit's first display is taken as the primary one.
        m.primary = i == 0 ? 1 : 0;
        std::snprintf(m.deviceName, sizeof m.deviceName, "%s", info.name);
        // The display rectangle is passed both inside the MonitorInfo and as the rectangle to
        // test, so the cursor is matched against the full display area.
        EnumMonitorCallback(&m, nullptr, &m.display, 0);
        ++seen;
    }
    return seen;
}
