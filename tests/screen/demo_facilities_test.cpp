// The demo region's facilities as a player meets them, drawn by the panels and the
// dialogs themselves over the demo master data: where the town panel or the on-board
// panel enables a facility's button (the eating and shop buttons of 港野, 森岡 and 西浦
// at the edges of their hours, the night train's dining car in the evening and after
// 05:30), the dialog it opens lists something, and the dining car serves its
// breakfast in the morning and its dinner in the evening.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/demo_rides.h"
#include "common/master_data_writer.h"
#include "data/master_data.h"
#include "panel_check.h"

namespace {

class DemoFacilitiesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_EQ(LoadDemoMasterData(TK_DEMO_DATA), 0);
        SetGameDate(7, 23, 6, 600);
        ClearDialogWords();
        for (int i = 0; i < 5; ++i) gD.carryRoom[i] = 3;
        gD.activityMinutesLeft = 0;
        gD.diningCarMinutes = 0;
        gD.showerMinutes = 0;
        sameKeyTrainCount = 0;
    }

    // Opens the dialog as the dispatch does and draws it; the records it lists.
    static std::vector<int> Listed(int dialog, void (*draw)()) {
        gD.openDialog = static_cast<s16>(dialog);
        std::memset(gD.buttonRecord, 0, sizeof gD.buttonRecord);
        ResetFrameInput();
        dialogOriginX = 290;
        dialogOriginY = 130;
        panelPlace = gD.currentStation;
        draw();
        std::vector<int> records;
        for (int n = 1; n <= 9; ++n)
            if (gD.buttonRecord[n] > 0) records.push_back(gD.buttonRecord[n]);
        return records;
    }

    static int RecordNamed(const char* name) {
        for (int r = 1; r < gD.shopCount; ++r)
            if (std::strcmp(shopTable[r].nameLine1, name) == 0 && shopTable[r].facilityType == 1) return r;
        return 0;
    }

    ProcessStateGuard guard_;
};

// The town panel's buttons at the first and last minutes the panel enables them.
TEST_F(DemoFacilitiesTest, EnabledTownButtonsOpenDialogsThatListSomething) {
    struct Case {
        int place, minute, button, dialog;
        void (*draw)();
    };
    const Case cases[] = {
        {851, 390, 9, CoffeeShopDialog, DrawCoffeeShopDialog},   // 港野 06:30
        {851, 479, 9, CoffeeShopDialog, DrawCoffeeShopDialog},   // 07:59
        {851, 1201, 9, CoffeeShopDialog, DrawCoffeeShopDialog},  // 20:01
        {851, 1290, 9, CoffeeShopDialog, DrawCoffeeShopDialog},  // 21:30
        {82, 390, 9, CoffeeShopDialog, DrawCoffeeShopDialog},   // 森岡
        {82, 1290, 9, CoffeeShopDialog, DrawCoffeeShopDialog},
        {168, 1201, 9, CoffeeShopDialog, DrawCoffeeShopDialog},  // 西浦 20:01
        {168, 1230, 9, CoffeeShopDialog, DrawCoffeeShopDialog},  // 20:30
        {851, 1141, 7, ShopDialog, DrawShopDialog},              // 港野's shop 19:01
        {851, 1200, 7, ShopDialog, DrawShopDialog},              // 20:00
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "place " << c.place << " at minute " << c.minute << ", button " << c.button);
        gD.situation = OutsideGates;
        gD.actionPanel = TownPanel;
        gD.openDialog = NoDialog;
        gD.currentStation = static_cast<s16>(c.place);
        gD.minuteOfDay = static_cast<s16>(c.minute);
        RunPanel(DrawTownPanel);
        ASSERT_EQ(ButtonEnabled, keypadButtons[c.button].state);
        EXPECT_FALSE(Listed(c.dialog, c.draw).empty());
    }
}

// The night train (train 21, 港野 23:30 to 湖畔 05:40): its dining car in the evening
// and after 05:30 lists the menu of the hour.
TEST_F(DemoFacilitiesTest, NightTrainDiningCarServesDinnerAndBreakfast) {
    struct Case {
        int station, minute;
        bool breakfast;
    };
    const Case cases[] = {{851, 1410, false}, {851, 1429, false}, {106, 330, true}, {106, 339, true}};
    const int morningSet = RecordNamed("モーニングセット");
    const int stew = RecordNamed("ビーフシチュー");
    ASSERT_GT(morningSet, 0);
    ASSERT_GT(stew, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "leaving " << c.station << " at minute " << c.minute);
        int stop = 0;
        for (int i = 1; i < kStopCapacity && stop == 0; ++i)
            if (timetable[i].trainNumber == 21 && timetable[i].station == c.station) stop = i;
        ASSERT_GT(stop, 0);
        const StopRecord& s = timetable[stop];
        gD.situation = RunningBetweenStations;
        gD.actionPanel = OnBoardPanel;
        gD.openDialog = NoDialog;
        gD.currentTrain = s.trainRecord;
        gD.rideClass = 1;  // a limited express
        gD.currentSegment = s.segment;
        gD.currentStation = s.station;
        gD.moveOrigin = s.station;
        gD.nextStation = s.nextStation;
        gD.moveStartMinute = s.departureMinute;
        gD.trainArrivesHere = 1;
        gD.minuteOfDay = static_cast<s16>(c.minute);
        RunPanel(DrawOnBoardPanel);
        ASSERT_EQ(ButtonEnabled, keypadButtons[4].state);
        const std::vector<int> menu = Listed(DiningCarDialog, DrawDiningCarDialog);
        EXPECT_FALSE(menu.empty());
        const bool hasBreakfast = std::find(menu.begin(), menu.end(), morningSet) != menu.end();
        const bool hasDinner = std::find(menu.begin(), menu.end(), stew) != menu.end();
        EXPECT_EQ(c.breakfast, hasBreakfast);
        EXPECT_EQ(!c.breakfast, hasDinner);
    }
}

}  // namespace
