// A journey saved and continued shows what the journey that went on without a break
// shows. Each recorded demo journey is played by hand in a process of its own and
// saved at points of it (busy at a food stall, a road chosen on the walk-and-taxi
// panel, inside the gates with tickets open, ...); each save is continued through the
// program's own continue in a fresh process and played on by the same hand. Every text
// the journey screen draws in every frame of the following minutes must be the same in
// both.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/program_fixture.h"
#include "shell/screen_texts.h"

namespace fs = std::filesystem;

namespace {

struct Journey {
    const char* name;  // the goal the player passes: "lines" or "municipalities"
    const char* log;   // under data/demo/replay
    std::vector<const char*> kinds;  // save points the journey must reach
};

void PrintTo(const Journey& j, std::ostream* out) { *out << j.name; }

const std::vector<Journey>& Journeys() {
    static const std::vector<Journey> journeys = {
        {"lines",
         "lines.log",
         {"stall-outside", "stall-inside", "stall-bento", "road-walk", "road-taxi", "tickets-inside",
          "charge-inside", "waiting-train", "direction", "town-busy", "ferry-room", "kiosk-busy", "bath-busy",
          "next-day"}},
        {"municipalities",
         "municipalities.log",
         {"stall-outside", "stall-inside", "road-walk", "road-taxi", "tickets-inside", "charge-inside",
          "waiting-train", "direction", "town-busy", "ferry-room", "kiosk-busy", "next-day"}},
    };
    return journeys;
}

struct SavePoint {
    std::string kind;
    std::string folder;  // the save folder of the point, put back as SaveData to continue it
    int minute = 0;  // trip minute and frame of the save
    int frame = 0;
    int until = 0;   // the trip minute where the comparison ends
    long next = 0;   // the next command of the log, the trip minute of the last press
    int lastPressed = -1;
};

std::vector<SavePoint> ReadPoints(const char* path) {
    std::vector<SavePoint> points;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        SavePoint p;
        if (fields >> p.kind >> p.folder >> p.minute >> p.frame >> p.until >> p.next >> p.lastPressed) points.push_back(p);
    }
    return points;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Runs the player with the arguments; its exit status.
int RunPlayer(const std::string& arguments, const char* errors) {
    const std::string command = Quoted(TK_CONTINUE_PLAYER) + " " + arguments + " 2>" + errors;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Clock(int tripMinute, int frame) {
    char text[64];
    std::snprintf(text, sizeof text, "day %d %02d:%02d frame %d", tripMinute / 1440 + 1, tripMinute % 1440 / 60,
                  tripMinute % 60, frame);
    return text;
}

// The texts of two frames line by line, each line marked by where it stands: "  " in
// both, "- " only in the journey without a break, "+ " only in the continued one.
std::string Difference(const std::string& before, const std::string& after) {
    std::multiset<std::string> a, b;
    std::istringstream ia(ReadableTexts(before)), ib(ReadableTexts(after));
    std::string line;
    while (std::getline(ia, line)) a.insert(line);
    while (std::getline(ib, line)) b.insert(line);
    std::string out;
    for (const std::string& l : a) {
        if (b.count(l) == 0) out += "- " + l + "\n";
    }
    for (const std::string& l : b) {
        if (a.count(l) == 0) out += "+ " + l + "\n";
    }
    return out;
}

class ContinuedJourneyScreen : public ProgramTest, public ::testing::WithParamInterface<Journey> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        PutDemoData();
        LinkPlayAssets();
    }
};

TEST_P(ContinuedJourneyScreen, PrintsWhatTheJourneyWithoutABreakPrints) {
    const Journey& j = GetParam();
    const std::string log = (fs::path(TK_SOURCE_DIR) / "data/demo/replay" / j.log).string();
    ASSERT_EQ(RunPlayer(std::string("journey ") + j.name + " " + Quoted(log) + " journey.texts points.txt",
                        "journey.err"),
              0)
        << ReadText("journey.err");
    const std::vector<SavePoint> points = ReadPoints("points.txt");
    std::set<std::string> reached;
    for (const SavePoint& p : points) reached.insert(p.kind);
    for (const char* kind : j.kinds) EXPECT_EQ(reached.count(kind), 1u) << j.name << " journey never saved at " << kind;

    std::map<std::pair<int, int>, std::string> journey;
    for (const FrameTexts& f : ReadFrameTexts("journey.texts")) journey[{f.tripMinute, f.frame}] = f.texts;

    for (const SavePoint& p : points) {
        SCOPED_TRACE(p.kind + " saved on " + Clock(p.minute, p.frame));
        const std::string texts = "continued-" + p.folder + ".texts";
        fs::remove_all("SaveData");
        fs::rename(p.folder, "SaveData");
        ASSERT_EQ(RunPlayer("continue " + Quoted(log) + " " + std::to_string(p.next) + " " +
                                std::to_string(p.lastPressed) + " " + std::to_string(p.until) + " " + texts,
                            "continued.err"),
                  0)
            << ReadText("continued.err");
        const std::vector<FrameTexts> continued = ReadFrameTexts(texts);
        ASSERT_FALSE(continued.empty());
        EXPECT_EQ(continued.front().tripMinute, p.minute);
        EXPECT_EQ(continued.front().frame, p.frame);
        int compared = 0;
        for (const FrameTexts& f : continued) {
            if (f.tripMinute >= p.until) break;
            const auto before = journey.find({f.tripMinute, f.frame});
            if (before == journey.end()) {
                ADD_FAILURE() << "the continued journey drew a frame the journey without a break did not: "
                              << Clock(f.tripMinute, f.frame);
                break;
            }
            if (before->second != f.texts) {
                ADD_FAILURE() << "on " << Clock(f.tripMinute, f.frame) << ":\n" << Difference(before->second, f.texts);
                break;
            }
            ++compared;
        }
        EXPECT_GT(compared, 0);
        std::printf("%s journey, %s saved on %s: %d frames alike\n", j.name, p.kind.c_str(),
                    Clock(p.minute, p.frame).c_str(), compared);
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, ContinuedJourneyScreen, ::testing::ValuesIn(Journeys()),
                         [](const ::testing::TestParamInfo<Journey>& info) { return std::string(info.param.name); });

}  // namespace
