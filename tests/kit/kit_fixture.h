// A headless kit for each test, and a capture of the kit's log lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit_log.h"
#include "kit/kit_window.h"

inline std::vector<std::string>& KitLogLines() {
    // A function-local static in an inline function gives one list shared by every test that
    // includes this header.
    static std::vector<std::string> lines;
    return lines;
}

inline void CaptureKitLog(const char* text) { KitLogLines().push_back(text); }

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        KitLogLines().clear();
        // The sink goes in before KitStart, so lines logged while starting are captured too.
        KitSetLogSink(CaptureKitLog);
        KitConfig config;
        KitDefaultConfig(&config);
        config.headless = 1;
        config.drawMode = drawMode;
        ASSERT_EQ(0, KitStart(&config));
    }
    void TearDown() override {
        KitEnd();
        KitSetLogSink(nullptr);
    }
    // A derived fixture can set another draw mode before SetUp reads it.
    int drawMode = kKitDrawRaster;
};
