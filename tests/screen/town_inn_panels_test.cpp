/*
 * Tests the keypad views of the town panel and the inn room panel. Each test sets fields of one
 * station record and of the game state, runs the panel's draw function and checks each button's
 * view (state, three lines, note), the list of target buttons and the globals the draw writes:
 * townClosingMinute, confirmWord, ScenePicture and hitCount. TownKeypadTest starts outside the
 * gates of place 40 on the town panel. MoveTo carries that record to another place number, because
 * several hours depend on the place and its class. ExpectOpen checks one button's opening window
 * at its edges.
 */
#include "panel_check.h"

namespace {

class TownKeypadTest : public ScreenTest {
protected:
    // Points at the record PutStation returned; MoveTo repoints it, so a test must set fields
    // through st after moving, not before.
    StationRecord* st = nullptr;
    void SetUp() override {
        ScreenTest::SetUp();
        st = &PutStation(40, "名寄", 0, 2);
        st->kioskKind = 9;
        st->bentoSobaKind = 0;
        st->bathKind = 0;
        st->lodgingPrice = 0;
        st->standOpenMinute = 420;
        st->standCloseMinute = 1140;
        gD.situation = OutsideGates;
        gD.actionPanel = TownPanel;
        gD.currentStation = 40;
        gD.innStation = 0;
        gD.activityMinutesLeft = 0;
        gD.laundryBag = 1;
        // Starts at 2 so the tests can see a draw set it back to 1.
        gD.confirmWord = 2;
        SetGameDate(7, 23, 1, 720);
    }
    // Whether button n is enabled at each minute.
    void ExpectOpen(int n, int place, int open, int close) {
        // Both ends are inclusive: with open 480 and close 1140 it expects minute 479 closed, 480
        // and 1140 open and 1141 closed with the out-of-hours note.
        for (int t : {open - 1, open, close, close + 1}) {
            gD.minuteOfDay = static_cast<s16>(t);
            RunPanel(DrawTownPanel);
            const bool shouldOpen = t >= open && t <= close;
            EXPECT_EQ(shouldOpen ? ButtonEnabled : ButtonNone, ViewOf(n).state) << n << " at " << place << " " << t;
            EXPECT_EQ(shouldOpen ? "" : "(営業時間外です)", ViewOf(n).note) << n << " " << t;
        }
    }
    // The old record is copied before PutStation is called, then written over the new one with the
    // new record's own number and the given class, so every shop, bath and hour setting moves
    // along.
    void MoveTo(int place, int stationClass) {
        StationRecord copy = *st;
        st = &PutStation(place, "", 0, stationClass);
        const std::int16_t number = st->number;
        *st = copy;
        st->number = number;
        st->stationClass = static_cast<s16>(stationClass);
        gD.currentStation = static_cast<s16>(place);
    }
};

// Button 7, the shop, takes its window from the kiosk kind, the place, the class and the stand
// minutes; for example kind 4 at place 43 with stand hours 600 to 1200 keeps exactly those.
TEST_F(TownKeypadTest, ShopHoursByKindAndPlace) {
    struct Case {
        int kiosk, place, stationClass, standOpen, standClose, open, close;
    };
    const Case cases[] = {
        {1, 40, 2, 420, 1140, 480, 1140},     // early opening where late hours do not apply
        {3, 41, 5, 420, 1140, 540, 1020},     // late shop hours
        {6, 1020, 2, 420, 1140, 480, 1170},   // a city place
        {4, 42, 2, 420, 1140, 480, 1020},     // the stand hours are the defaults
        {4, 43, 2, 600, 1200, 600, 1200},     // the shop keeps the stand hours
        {2, 57, 2, 420, 1140, 510, 1200},     // long hours
    };
    for (const Case& c : cases) {
        st->kioskKind = static_cast<s16>(c.kiosk);
        st->standOpenMinute = static_cast<s16>(c.standOpen);
        st->standCloseMinute = static_cast<s16>(c.standClose);
        MoveTo(c.place, c.stationClass);
        ExpectOpen(7, c.place, c.open, c.close);
        // Only kiosk kinds 3 and 4 show the second line without the "(1)".
        EXPECT_EQ(c.kiosk >= 3 && c.kiosk <= 4 ? "　　　する" : "　　　する(1)", ViewOf(7).line2);
    }
}

// Kiosk kind 1 with bento kind 1 opens button 8 from 600 to 1140 and button 9 from 480 to 1230;
// townClosingMinute is left at 1230. Kiosk kind 5 with bento kind 3 leaves it 0 and only back
// button 3 as a target.
TEST_F(TownKeypadTest, SecondShopEatingAndClosingMinute) {
    st->kioskKind = 1;
    st->bentoSobaKind = 1;
    ExpectOpen(8, 40, 600, 1140);
    ExpectOpen(9, 40, 480, 1230);
    EXPECT_EQ(1230, townClosingMinute);
    st->kioskKind = 5;
    st->bentoSobaKind = 3;
    RunPanel(DrawTownPanel);
    EXPECT_EQ(0, townClosingMinute);
    EXPECT_EQ((std::vector<int>{3}), TargetButtons());
}

TEST_F(TownKeypadTest, EatingHoursOfTheListedPlaces) {
    st->bentoSobaKind = 2;
    struct Case {
        int place, stationClass, open, close;
    };
    // Eating hours of button 9 at each listed place and class, e.g. place 82 of class 2 opens 390
    // to 1290.
    const Case cases[] = {{40, 5, 630, 1140}, {45, 3, 510, 1170}, {82, 2, 390, 1290}, {204, 3, 420, 1170},
                          {445, 2, 450, 1230}, {1033, 2, 480, 1320}};
    for (const Case& c : cases) {
        MoveTo(c.place, c.stationClass);
        ExpectOpen(9, c.place, c.open, c.close);
    }
}

// Bath kind 1 at place 40 gives bath 900, laundry 600 and both 840, all closing 1310; place 41 of
// class 5 closes the bath at 1260; bath kind 2 gives 600 to 1200.
TEST_F(TownKeypadTest, BathLaundryAndBoth) {
    st->bathKind = 1;
    ExpectOpen(4, 40, 900, 1310);
    ExpectOpen(5, 40, 600, 1310);
    ExpectOpen(6, 40, 840, 1310);
    MoveTo(41, 5);
    ExpectOpen(4, 41, 900, 1260);
    st->bathKind = 2;
    ExpectOpen(4, 41, 600, 1200);
    ExpectOpen(6, 41, 600, 1200);
    EXPECT_EQ((ButtonView{ButtonNone, "温泉と", "コインランドリーを", "　　　　　　利用する", "(営業時間外です)"}),
              ViewOf(6));
    // With no laundry bag at minute 700 laundry and both lose their targets and show the bag note,
    // leaving bath 4 and back 3 as targets, in that order.
    gD.laundryBag = 0;
    gD.minuteOfDay = 700;
    RunPanel(DrawTownPanel);
    EXPECT_EQ((ButtonView{ButtonNone, "ｺｲﾝランドリー", "　　を利用する", "", "(洗濯物を持ってません)"}), ViewOf(5));
    EXPECT_EQ("(洗濯物を持ってません)", ViewOf(6).note);
    EXPECT_EQ((std::vector<int>{4, 3}), TargetButtons());
}

// Button 1: away from any inn, check-in is allowed from 885 and still at minute 15 past midnight
// but not at 16 or 884; an inn at this station shows the return label, an inn at place 57 shows
// the stay-elsewhere label, and no lodging and no inn leave the button blank.
TEST_F(TownKeypadTest, InnButtonByRoomAndTime) {
    struct Case {
        int lodging, inn, minute;
        ButtonView view;
    };
    const Case cases[] = {
        {3000, 0, 884, {ButtonNone, "ホテル・旅館に", "　　　宿泊する", "", "(ﾁｪｯｸｲﾝは15時頃から)"}},
        {3000, 0, 885, {ButtonEnabled, "ホテル・旅館に", "　　　宿泊する", "", ""}},
        {3000, 0, 15, {ButtonEnabled, "ホテル・旅館に", "　　　宿泊する", "", ""}},
        {3000, 0, 16, {ButtonNone, "ホテル・旅館に", "　　　宿泊する", "", "(ﾁｪｯｸｲﾝは15時頃から)"}},
        {3000, 40, 900, {ButtonEnabled, "ホテル・旅館に", "　　　　　戻る", "", "（宿泊中）"}},
        {0, 40, 700, {ButtonNone, "ホテル・旅館に", "　　　　　戻る", "", "（宿泊中）"}},
        {3000, 57, 900, {ButtonNone, "他の町で", "　　宿泊中です", "", ""}},
        {0, 0, 900, {ButtonNone, "", "", "", ""}},
    };
    for (const Case& c : cases) {
        st->lodgingPrice = static_cast<s16>(c.lodging);
        gD.innStation = static_cast<s16>(c.inn);
        gD.minuteOfDay = static_cast<s16>(c.minute);
        RunPanel(DrawTownPanel);
        EXPECT_EQ(c.view, ViewOf(1)) << c.inn << " " << c.minute;
    }
}

TEST_F(TownKeypadTest, BackButtonByKindOfPlace) {
    struct Case {
        int place;
        const char *line1, *line2;
    };
    const Case cases[] = {{40, "名寄駅に", "　　　　　戻る"},
                          {900, "名寄　　　　　　", "　停留所に戻る"},
                          {817, "名寄　　　　　　", "　のりばに戻る"},
                          {1048, "名寄　　　　　　", "　のりばに戻る"},
                          {821, "名寄に　　　　　", "　　　　　戻る"}};
    for (const Case& c : cases) {
        MoveTo(c.place, 2);
        RunPanel(DrawTownPanel);
        EXPECT_EQ((ButtonView{ButtonEnabled, c.line1, c.line2, "", ""}), ViewOf(3)) << c.place;
        EXPECT_EQ(1, gD.confirmWord);
    }
}

// While an activity has 25 minutes left, button 2 shows it busy with the time left, kind 11 shows
// it disabled and blank, and the shop button 7 stays blank.
TEST_F(TownKeypadTest, BusyActivityOnButtonTwoOnly) {
    st->bathKind = 2;
    st->kioskKind = 1;
    gD.activityMinutesLeft = 25;
    struct Case {
        int kind, state, scene;
        const char *line1, *line2, *line3;
    };
    const Case cases[] = {
        {1, ButtonBusy, 54, "ホテル・旅館に", "　　宿泊中です", ""},
        {3, ButtonBusy, 0, "商店で　", "　　買物中です", ""},
        {4, ButtonBusy, 53, "喫茶・食堂を", "　　利用中です", ""},
        {6, ButtonBusy, 52, "コインランドリー", "　　または温泉を", "　　　　　利用中です"},
        {7, ButtonBusy, 0, "そば屋で", "　　食事中です", ""},
        {11, ButtonDisabled, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        gD.activityKind = static_cast<s16>(c.kind);
        // Both are reset before each run so the checks see only this draw's writes:
        // townClosingMinute must fall from 900 to 0 and ScenePicture take the kind's scene or stay
        // 0.
        ScenePicture = 0;
        townClosingMinute = 900;
        RunPanel(DrawTownPanel);
        EXPECT_EQ((ButtonView{c.state, c.line1, c.line2, c.line3, "(あと 25分)"}), ViewOf(2)) << c.kind;
        EXPECT_EQ(c.scene, ScenePicture) << c.kind;
        EXPECT_EQ(0, hitCount);
        EXPECT_EQ(0, townClosingMinute);
        EXPECT_EQ("", ViewOf(7).line1);
    }
}

using InnRoomKeypadTest = TownKeypadTest;

// Inn room: button 3 offers checkout from 241 to 719 and going out from 721 with the curfew in the
// note; with curfew 500 the note reads 24:00 at 1409, and with curfew 1500 nothing shows at 1410.
TEST_F(InnRoomKeypadTest, GoingOutOrCheckingOutByTheClock) {
    gD.actionPanel = InnRoomPanel;
    gD.situation = AtInn;
    gD.wakeMinute = 2040;
    innScenePicture = 69;
    struct Case {
        int curfew, minute;
        ButtonView view;
    };
    const ButtonView none = {ButtonNone, "", "", "", ""};
    const ButtonView checkout = {ButtonEnabled, "チェックアウト", "　　　　　する", "", ""};
    const Case cases[] = {
        {1320, 240, none},
        {1320, 241, checkout},
        {1320, 719, checkout},
        {1320, 720, none},
        {1320, 721, {ButtonEnabled, "外出する", "", "", "(門限：22:00)"}},
        {1320, 1320, none},
        {500, 1409, {ButtonEnabled, "外出する", "", "", "(門限：24:00)"}},
        {1500, 1410, none},
    };
    for (const Case& c : cases) {
        st->innCurfewMinute = static_cast<s16>(c.curfew);
        gD.minuteOfDay = static_cast<s16>(c.minute);
        gD.confirmWord = 2;
        ScenePicture = 0;
        RunPanel(DrawInnRoomPanel);
        EXPECT_EQ(c.view, ViewOf(3)) << c.curfew << " " << c.minute;
        EXPECT_EQ((ButtonView{ButtonEnabled, "フロントに", "　　　　　行く", "", ""}), ViewOf(9));
        // Button 2 always shows the checkout time as busy, whatever the minute.
        EXPECT_EQ((ButtonView{ButtonBusy, "チェックアウト", "　は 10:00です", "", ""}), ViewOf(2));
        EXPECT_EQ(1, gD.confirmWord);
        EXPECT_EQ(69, ScenePicture);
        // Targets are front desk 9, then 3 only when that button is enabled.
        std::vector<int> expected = {9};
        if (c.view.state == ButtonEnabled) expected.push_back(3);
        EXPECT_EQ(expected, TargetButtons());
    }
}

}  // namespace
