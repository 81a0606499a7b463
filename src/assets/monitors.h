// The monitors, recorded once at start-up: which is the primary one and which holds
// the mouse cursor, with its work area (the display area less the task bars).
#pragma once

#include <cstdint>

struct MonitorRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// What the system tells of one monitor.
struct MonitorInfo {
    MonitorRect display;
    MonitorRect work;
    int primary;                // 1 for the primary monitor
    char deviceName[128];       // CP932
};

extern std::int32_t primaryMonitor;      // index of the primary monitor, -1 until found
extern std::int32_t cursorMonitor;       // index of the monitor holding the cursor, -1 until found
extern std::int32_t monitorWorkArea[4];  // left, top, right, bottom of that monitor's work area
extern std::int32_t monitorCounter;      // running index of the monitors enumerated
// The cursor position on the desktop, read by the start-up just before the enumeration.
extern std::int32_t monitorCursorX;
extern std::int32_t monitorCursorY;

// Called once per monitor in the system's order: records the primary monitor and
// the one whose rectangle (edges included) holds the cursor, logs both areas at the
// detail levels. Returns 1 (go on).
int EnumMonitorCallback(const MonitorInfo* monitor, void* deviceContext, const MonitorRect* monitorRect,
                        std::intptr_t userValue);
// Reads the cursor position and runs the callback over the kit's displays (the
// first one is the primary), each logged first with LogDisplayAreas. The number of
// monitors.
int EnumerateMonitors();

// Logs (LogMessage, at every log level) a display's area and the usable area the
// system told for it, as the kit read them, and whether the work area is the display
// area instead (KitChooseWorkArea); info nullptr: the kit could not read them.
struct KitDisplayInfo;
void LogDisplayAreas(int index, const KitDisplayInfo* info);
