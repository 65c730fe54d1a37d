// Tap screens, flick paging and the tap registry on real screens of the manager, with
// layouts written by tools/flb_writer.py (tests/data/flb/descriptions/taps.json: 64 TAP_
// instances of 40 x 20 pixels, column c and row r at x 10 + 55 c, y 10 + 30 r) and
// touches scripted through the host's touch slots.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "sound/sound_bridge.h"
#include "touch_support.h"
#include "ui/hash_container.h"
#include "ui/tap_screen.h"
#include "ui_mgr_support.h"

namespace tap_test {

namespace {

using touch_test::Ev;
using uimgr_test::ManagerTest;

constexpr int kTapRow = 225;      // cUiFlbTapBase
constexpr int kFlickRow = 262;    // cUiFlbFlickControl
constexpr int kExtensionRow = 2;  // cUiFlbTapExtension
constexpr int kDummyRow = 14;     // a plain screen, for effects

// The centre of TAP_Ins<i> of the fixture.
std::pair<float, float> TapCentre(int i) {
    return {static_cast<float>(10 + 55 * (i % 8) + 20), static_cast<float>(10 + 30 * (i / 8) + 10)};
}
std::string TapName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "TAP_Ins%04d", i);
    return name;
}

// A tap screen that records its hooks as "handle:event:id" and may run an action in
// them.
std::vector<std::string> g_hooks;
class RecordingTapScreen : public cUiFlbTapBase {
public:
    void OnTapDown(int id) override { Hook("down", id); cUiFlbTapBase::OnTapDown(id); }
    void OnTapUp(int id) override { Hook("up", id); cUiFlbTapBase::OnTapUp(id); }
    void OnTapDecide(int id) override {
        Hook("decide", id);
        cUiFlbTapBase::OnTapDecide(id);
        // A copy: the action may destroy this screen and with it the member.
        if (std::function<void()> action = onDecide) action();
    }
    void OnTapExtra(int id) override { Hook("extra", id); }
    void OnTapCancel(int id) override { Hook("cancel", id); }
    void Hook(const char* what, int id) {
        cursorSeen.push_back(UiGetMgr()->cursorEvent);
        g_hooks.push_back(std::to_string(handle) + ":" + what + ":" + std::to_string(id));
    }
    std::vector<int> cursorSeen;
    std::function<void()> onDecide;
};

class TapTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        for (int row : {kTapRow, kFlickRow, kExtensionRow, 3, 4, 5, 6, 263, 264}) Put(UiScreenTable[row].layoutPath, "taps");
        Put(UiScreenTable[kDummyRow].layoutPath, "screen");
        touch_test::ClearTouches();
        g_hooks.clear();
        UiTapSoundMute = 0;
    }
    void TearDown() override {
        touch_test::ClearTouches();
        UiTapSoundMute = 0;
        ManagerTest::TearDown();
    }

    // A recording tap screen under the root with the taps layout.
    int MakeRecording(uint32_t priority = 0) {
        return mgr->CreateScreen(new RecordingTapScreen(), -1, nullptr, UiScreenTable[kTapRow].layoutPath, priority);
    }
    RecordingTapScreen* Recording(int h) { return dynamic_cast<RecordingTapScreen*>(UiGetScreen(h)); }
    cUiFlbTapBase* Tap(int h) { return dynamic_cast<cUiFlbTapBase*>(UiGetScreen(h)); }

    // One host frame: the touch at a tap's centre (or at a point), then the UI update.
    void Frame(Ev ev, int tap) {
        const auto [x, y] = TapCentre(tap);
        Frame(ev, x, y);
    }
    void Frame(Ev ev, float x, float y) {
        touch_test::Touch(ev, x, y);
        UiUpdateScreens();
    }
    void Idle() { Frame(Ev::kNone, 0.0f, 0.0f); }

    const UiTapRecord& Record(int h, int id) {
        const UiTapRecord* r = mgr->FindTap(h, id);
        EXPECT_NE(r, nullptr);
        static UiTapRecord none;
        return r != nullptr ? *r : none;
    }
};

// ---------------------------------------------------------------------------- tap areas

TEST_F(TapTest, TapAreasCountIdsAndRefuseWhatIsMissing) {
    const int h = UiCreateScreen(kTapRow, -1, nullptr, 0);
    ASSERT_GT(h, 0);
    cUiFlbTapBase* s = Tap(h);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->kind, 2);
    const int effect = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    struct Case {
        const char* name;
        int effect1, effect2, colour;
        int32_t want;
    };
    const Case refused[] = {
        {nullptr, -1, -1, -1, kUiTapNoName},
        {"TAP_Missing", -1, -1, -1, kUiTapNoInstance},
        {"TAP_Ins0000", 9999, -1, -1, kUiTapNoEffect1},
        {"TAP_Ins0000", effect, 9999, -1, kUiTapNoEffect2},
        {"TAP_Ins0000", effect, effect, 9999, kUiTapNoColourScreen},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(s->AddTapAreaEx(0, c.name, 0, c.effect1, c.effect2, c.colour, "MES_x", 0), c.want)
            << (c.name ? c.name : "null");
    }
    EXPECT_TRUE(s->TapAreas().empty());
    EXPECT_EQ(s->LastTapId(), 5u);  // a refused area still spends its id

    for (int i = 0; i < kUiMaxTapAreas; ++i) ASSERT_EQ(s->AddTapArea(TapName(i).c_str(), 0, -1, -1), 6 + i);
    EXPECT_EQ(s->AddTapArea("TAP_Ins0000", 0, -1, -1), kUiTapFull);  // the 65th
    EXPECT_EQ(s->RemoveTapArea(10), 0);
    EXPECT_EQ(s->RemoveTapArea(10), kUiTapAreaUnknown);
    EXPECT_EQ(s->AddTapArea("TAP_Ins0000", 0, -1, -1), 70);  // the next id, not the freed one
    const UiTapArea& last = s->TapAreas().back();
    EXPECT_EQ(last.sound1, 356);
    EXPECT_EQ(last.sound2, 358);
    EXPECT_EQ(last.state, kUiTapEnabled | kUiTapClipped);

    // Ids wrap from 0xFFFF to 1, passing over ids in use.
    s->RemoveTapArea(70);
    s->RestartTapIdsAfter(0xFFFE);
    EXPECT_EQ(s->AddTapArea("TAP_Ins0000", 0, -1, -1), 0xFFFF);
    s->RemoveTapArea(6);
    s->RemoveTapArea(7);
    s->RestartTapIdsAfter(0xFFFF);
    EXPECT_EQ(s->AddTapArea("TAP_Ins0000", 0, -1, -1), 1);  // never 0
    s->RestartTapIdsAfter(5);
    EXPECT_EQ(s->AddTapArea("TAP_Ins0000", 0, -1, -1), 6);  // 7 is free again too
    EXPECT_EQ(s->AddTapArea("TAP_Ins0000", 0, -1, -1), kUiTapFull);
}

TEST_F(TapTest, HitTestsIncludeTheRightAndBottomEdgesAndRespectTheClip) {
    const int h = UiCreateScreen(kTapRow, -1, nullptr, 0);
    cUiFlbTapBase* s = Tap(h);
    const int first = s->AddTapArea("TAP_Ins0000", 0, -1, -1);   // 10..50 x 10..30
    const int second = s->AddTapArea("TAP_Ins0008", 0, -1, -1);  // 10..50 x 40..60
    const int last = s->AddTapArea("TAP_Ins0063", 0, -1, -1);    // 395..435 x 220..240
    struct Case {
        int x, y, id;
        bool hit;
    };
    const Case cases[] = {{10, 10, first, true}, {50, 30, first, true},   {51, 30, first, false},
                          {50, 31, first, false}, {9, 20, first, false},  {30, 35, first, false},
                          {30, 50, second, true}, {435, 240, last, true}, {30, 20, 999, false}};
    for (const Case& c : cases) EXPECT_EQ(s->HitTestTap(c.x, c.y, c.id), c.hit) << c.x << "," << c.y;
    int l = 0, t = 0, r = 0, b = 0;
    EXPECT_TRUE(s->GetTapBounds(first, &l, &t, &r, &b));
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{10, 10, 50, 30}));

    s->DisableTap(first);
    EXPECT_FALSE(s->HitTestTap(20, 20, first));
    EXPECT_FALSE(s->IsTapEnabled(first));
    s->EnableTap(first);
    UiDisableScreenInput(h);
    EXPECT_FALSE(s->HitTestTap(20, 20, first));
    UiEnableScreenInput(h);

    // The clip source's top is at 11 and its bottom at 211: the first tap begins one
    // pixel above it and cannot be hit until its clip is cleared; the last ends below it.
    UiSetScreenScissor(h, h, "Clip_Ins0000", -1, nullptr);
    EXPECT_FALSE(s->HitTestTap(20, 20, first));
    EXPECT_TRUE(s->HitTestTap(20, 50, second));
    EXPECT_FALSE(s->HitTestTap(420, 230, last));
    EXPECT_EQ(UiClearTapClip(h, first), 0);
    EXPECT_TRUE(s->HitTestTap(20, 20, first));
    EXPECT_EQ(s->ClearTapClip(999), kUiTapClearClipUnknown);
}

TEST_F(TapTest, SoundsAreSilentWhileMutedOrForTheNoSoundIdAndOtherwiseReachTheBridge) {
    const int h = UiCreateScreen(kTapRow, -1, nullptr, 0);
    cUiFlbTapBase* s = Tap(h);
    const int id = s->AddTapArea("TAP_Ins0000", 0, -1, -1);
    SndResetChannels();
    SoundChannel* channel = SndChannelOfSound(356);
    ASSERT_NE(channel, nullptr);
    const auto played = [&](int sound) {
        SoundChannel* c = SndChannelOfSound(sound);
        const bool was = c->soundId == sound;
        c->soundId = -1;
        return was;
    };
    channel->soundId = -1;
    SndChannelOfSound(358)->soundId = -1;
    SndChannelOfSound(300)->soundId = -1;

    UiSetTapSoundMute(1);
    EXPECT_EQ(UiGetTapSoundMute(), 1);
    EXPECT_TRUE(s->PlayPressSound(id));
    EXPECT_TRUE(s->PlayPressSound(999));  // muted: true, whatever the id
    EXPECT_FALSE(played(356));
    UiSetTapSoundMute(0);

    EXPECT_FALSE(s->PlayPressSound(999));
    s->SetTapSounds(id, kUiNoSound, 358, 0x10000 + 300);
    EXPECT_TRUE(s->PlayPressSound(id));
    EXPECT_FALSE(played(356));
    EXPECT_TRUE(s->PlayReleaseSound(id));
    EXPECT_TRUE(played(358));
    EXPECT_TRUE(s->PlayCancelSound(id));
    EXPECT_TRUE(played(300));  // only the low 16 bits are passed on
    EXPECT_TRUE(s->SetTapSoundEnabled(id, false));
    EXPECT_TRUE(s->PlayReleaseSound(id));
    EXPECT_FALSE(played(358));
    EXPECT_FALSE(s->SetTapSoundEnabled(id, true));
}

TEST_F(TapTest, EffectScreensAreShownPlacedAndHiddenByHandle) {
    const int h = UiCreateScreen(kTapRow, -1, nullptr, 0);
    const int e1 = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    const int e2 = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    const int colour = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    cUiFlbTapBase* s = Tap(h);
    UiHideScreen(e1);
    UiHideScreen(e2);
    const int id = s->AddTapAreaEx(0, "TAP_Ins0000", 0, e1, e2, colour, "Anchor_Ins0000", 0xFF00FF00u);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(s->SetTapEffectOffset(id, 7, 9));
    s->OnTapDown(id);
    s->PlaceTapEffect(id);
    EXPECT_EQ(UiIsScreenShown(e1), 1);
    EXPECT_EQ(UiGetScreen(e1)->offsetX, 7);
    s->OnTapDecide(id);
    EXPECT_EQ(UiIsScreenShown(e2), 1);
    s->OnTapUp(id);
    EXPECT_EQ(UiIsScreenShown(e1), 0);
    EXPECT_TRUE(s->SwitchTapEffects(id, true));  // the second is shown and placed, the first hidden
    EXPECT_EQ(UiGetScreen(e2)->offsetX, 7);
    EXPECT_TRUE(s->HideTapEffects(id));
    EXPECT_EQ(UiIsScreenShown(e2), 0);
    EXPECT_TRUE(s->RestoreTapColour(id));
    EXPECT_FALSE(s->RestoreTapColour(999));

    // One screen as both effects: switching changes nothing.
    const int same = s->AddTapArea("TAP_Ins0001", 0, e1, e1);
    UiShowScreen(e1);
    EXPECT_TRUE(s->SwitchTapEffects(same, true));
    EXPECT_EQ(UiIsScreenShown(e1), 1);

    // An effect screen that went is missing, not dangling.
    UiDestroyScreen(e1);
    s->OnTapDown(same);
    s->PlaceTapEffect(same);
    EXPECT_TRUE(s->SwitchTapEffects(same, false));
    EXPECT_EQ(s->HideTapEffectsById(same), 0);
    EXPECT_EQ(s->HideTapEffectsById(999), kUiTapHideEffectsUnknown);
}

// A press-effect screen whose layout is missing was never made: its creation answered an
// error code. The button registers without that effect and is pressed and decided as
// usual, so a page keeps its pad cursor group; an unknown handle is still refused.
TEST_F(TapTest, AnEffectScreenThatCouldNotBeMadeLeavesTheButtonWithoutIt) {
    constexpr int kMissingRow = 183;  // no layout in the test's data folder
    const int failed = UiCreateScreen(kMissingRow, -1, nullptr, 0);
    ASSERT_LT(failed, 0);
    const int h = MakeRecording();
    ASSERT_GT(h, 0);
    const int id = UiAddTapEx(h, kUiTapButton, "TAP_Ins0000", failed, failed, failed, nullptr, 0);
    ASSERT_GT(id, 0);
    const UiTapArea* area = Recording(h)->FindTapArea(id);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->effect1, -1);
    EXPECT_EQ(area->effect2, -1);
    EXPECT_EQ(area->colourScreen, -1);

    Frame(Ev::kDown, 0);
    Frame(Ev::kUp, 0);
    const std::string prefix = std::to_string(h) + ":";
    EXPECT_EQ(g_hooks, (std::vector<std::string>{prefix + "down:" + std::to_string(id), prefix + "decide:" + std::to_string(id)}));
    EXPECT_EQ(UiAddTapEx(h, kUiTapButton, "TAP_Ins0001", 9999, -1, -1, nullptr, 0), kUiTapNoEffect1);
    // Handle 0 (after the handles wrapped) names a screen like any other.
    mgr->RestartHandlesAfter(0xFFFFFF);
    const int zero = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    ASSERT_EQ(zero, 0);
    const int withZero = UiAddTapEx(h, kUiTapButton, "TAP_Ins0002", zero, zero, zero, nullptr, 0);
    ASSERT_GT(withZero, 0);
    EXPECT_EQ(Recording(h)->FindTapArea(withZero)->effect1, 0);
    EXPECT_EQ(Recording(h)->FindTapArea(withZero)->effect2, 0);
    EXPECT_EQ(Recording(h)->FindTapArea(withZero)->colourScreen, 0);
    UiDestroyScreen(h);
}

TEST_F(TapTest, AScrollLinkFollowsThePartWhileItLives) {
    const int h = UiCreateScreen(kTapRow, -1, nullptr, 0);
    cUiFlbTapBase* s = Tap(h);
    const int id = s->AddTapArea("TAP_Ins0000", 0, -1, -1);
    auto* part = new CPartsFlick();
    EXPECT_EQ(s->SetTapScrollLink(id, part, kUiTapWatchScroll), 0);
    EXPECT_EQ(s->SetTapScrollLink(999, part, kUiTapWatchScroll), kUiTapNoRegistration);
    EXPECT_TRUE(s->CheckTapScroll(id));
    EXPECT_FALSE(s->TakeTapScrolled(id));
    part->previousState = CPartsFlick::kCoasting;
    s->CheckTapScroll(id);
    EXPECT_TRUE(s->TakeTapScrolled(id));
    EXPECT_FALSE(s->TakeTapScrolled(id));  // taken
    delete part;
    EXPECT_TRUE(s->CheckTapScroll(id));  // the part is gone: nothing read
    EXPECT_FALSE(s->TakeTapScrolled(id));
}

// ---------------------------------------------------------------------------- flick paging

class FlickListener : public cUiFlbFlickControl::cEvent {
public:
    explicit FlickListener(cUiFlbFlickControl* s) : screen(s) {}
    void OnFlickPage(int d) override { calls.push_back("page " + std::to_string(d) + " at " + std::to_string(static_cast<int>(screen->flickOffsetX))); }
    bool OnFlickSettle(int d) override {
        calls.push_back("settle " + std::to_string(d));
        return true;
    }
    void OnFlickBegin() override { calls.push_back("begin"); }
    void OnFlickEnd() override { calls.push_back("end"); }
    cUiFlbFlickControl* screen;
    std::vector<std::string> calls;
};

TEST_F(TapTest, FlickPagingTurnsOnlyBeyondItsThresholds) {
    const int h = UiCreateScreen(kFlickRow, -1, nullptr, 0);
    auto* flick = dynamic_cast<cUiFlbFlickControl*>(UiGetScreen(h));
    ASSERT_NE(flick, nullptr);
    // A guarded tap that is enabled and one that is disabled.
    const int taps = UiCreateScreen(kTapRow, -1, nullptr, 0);
    const int on = UiAddTap(taps, "TAP_Ins0000", -1, -1);
    const int off = UiAddTap(taps, "TAP_Ins0001", -1, -1);
    UiDisableTap(taps, off);
    flick->AddGuardedTap(taps, on);
    flick->AddGuardedTap(taps, off);
    FlickListener listener(flick);
    flick->listener = &listener;

    // The area is 140..340 x 260..300. A drag of 20 never flicks.
    Frame(Ev::kDown, 200, 280);
    EXPECT_EQ(flick->flickState, cUiFlbFlickControl::kPressed);
    Frame(Ev::kMove, 220, 280);
    EXPECT_EQ(flick->flickState, cUiFlbFlickControl::kPressed);
    Frame(Ev::kUp, 220, 280);
    EXPECT_EQ(flick->flickState, cUiFlbFlickControl::kIdle);
    EXPECT_TRUE(listener.calls.empty());
    // A press outside the area does nothing.
    Frame(Ev::kDown, 100, 280);
    EXPECT_EQ(flick->flickState, cUiFlbFlickControl::kIdle);
    Idle();

    // A drag of 50 comes back at once and restores the guarded taps as they were.
    Frame(Ev::kDown, 200, 280);
    Frame(Ev::kMove, 230, 280);
    EXPECT_EQ(flick->flickState, cUiFlbFlickControl::kDragging);
    EXPECT_EQ(UiIsTapEnabled(taps, on), 0);
    Frame(Ev::kMove, 250, 280);
    EXPECT_EQ(flick->offsetX, 12);  // a quarter of the way to the finger's 50
    Frame(Ev::kUp, 250, 280);
    EXPECT_EQ(flick->flickState, cUiFlbFlickControl::kIdle);
    EXPECT_EQ(flick->offsetX, 0);
    EXPECT_EQ(UiIsTapEnabled(taps, on), 1);
    EXPECT_EQ(UiIsTapEnabled(taps, off), 0);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "end"}));
    Idle();
    listener.calls.clear();

    // Beyond 50 the page moves out to 250 (a quarter more than the 200-wide area), the
    // next comes in from the other side in steps of 16.
    Frame(Ev::kDown, 200, 280);
    Frame(Ev::kMove, 230, 280);
    Frame(Ev::kMove, 260, 280);
    Frame(Ev::kUp, 260, 280);
    EXPECT_EQ(flick->flickState, cUiFlbFlickControl::kMovingOut);
    EXPECT_EQ(flick->offsetX, 60);
    std::vector<int> positions;
    while (flick->flickState != cUiFlbFlickControl::kIdle && positions.size() < 100) {
        Idle();
        positions.push_back(flick->offsetX);
    }
    std::vector<int> want;
    for (int x = 76; x <= 236; x += 16) want.push_back(x);
    for (int x = -250; x < 0; x += 16) want.push_back(x);
    want.push_back(0);
    EXPECT_EQ(positions, want);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "page 1 at 250", "settle 1", "end"}));
    EXPECT_EQ(UiIsTapEnabled(taps, on), 1);

    // To the left, and without a listener.
    flick->listener = nullptr;
    Frame(Ev::kDown, 300, 280);
    Frame(Ev::kMove, 250, 280);
    Frame(Ev::kMove, 200, 280);
    Frame(Ev::kUp, 200, 280);
    EXPECT_EQ(flick->direction, 0);
    int lowest = 0;
    for (int i = 0; i < 100 && flick->flickState != cUiFlbFlickControl::kIdle; ++i) {
        Idle();
        if (flick->flickState == cUiFlbFlickControl::kComingIn && lowest == 0) lowest = flick->offsetX;
    }
    EXPECT_EQ(lowest, 250);  // came back in from the right
    EXPECT_EQ(flick->offsetX, 0);

    // A page that comes in onto 0 exactly settles one step later, once past 0.
    for (int dir : {1, 0}) {
        flick->direction = dir;
        flick->flickState = cUiFlbFlickControl::kComingIn;
        flick->flickOffsetX = dir == 1 ? -32.0f : 32.0f;
        Idle();
        Idle();
        EXPECT_EQ(flick->flickOffsetX, 0.0f) << dir;
        EXPECT_EQ(flick->flickState, cUiFlbFlickControl::kComingIn) << dir;
        Idle();
        EXPECT_EQ(flick->flickState, cUiFlbFlickControl::kIdle) << dir;
        EXPECT_EQ(flick->offsetX, 0) << dir;
    }
}

// ---------------------------------------------------------------------------- the registry

TEST_F(TapTest, RegistrationAnswersAndCodes) {
    const int h = UiCreateScreen(kTapRow, -1, nullptr, 0);
    const int plain = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    EXPECT_EQ(UiAddTap(9999, "TAP_Ins0000", -1, -1), kUiTapNoScreen);
    EXPECT_EQ(UiAddTap(plain, "TAP_Ins0000", -1, -1), kUiTapNoScreen);  // not a tap screen
    const int id = UiAddTap(h, "TAP_Ins0000", -1, -1);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(UiAddTap(h, "TAP_Ins0000", -1, -1), 0);  // a name registered twice
    EXPECT_EQ(UiAddTap(h, "TAP_Missing", -1, -1), kUiTapNoInstance);
    const UiTapRecord& r = Record(h, id);
    EXPECT_EQ(r.priority, kUiTapDefaultPriority);
    EXPECT_EQ(r.nameCrc, UiCrc32(kUiTapNameSeed, "TAP_Ins0000", 0));
    EXPECT_EQ(r.machineState, 12);
    EXPECT_EQ(mgr->TapRecords().size(), 1u);

    // Codes of the operations on a registration that does not exist.
    EXPECT_EQ(UiSetTapPriority(h, 99, 1), kUiTapNoRegistrationStyle);
    EXPECT_EQ(UiSetTapSounds(h, 99, 1, 2, 3), kUiTapNoRegistration);
    EXPECT_EQ(UiSetTapStyle(h, 99, 1), kUiTapNoRegistrationStyle);
    EXPECT_EQ(UiSetTapGroupKey(h, 99, 1), kUiTapNoRegistration);
    EXPECT_EQ(mgr->PlaceTapEffectAt(h, 99, "NULL_Eff_Ins0000"), kUiTapNoRegistration);
    EXPECT_EQ(UiDisableTap(plain, 1), kUiTapDisableFailed);
    EXPECT_EQ(UiEnableTap(plain, 1), kUiTapEnableFailed);
    EXPECT_EQ(UiGetTapStyle(h, 99), 0);
    EXPECT_EQ(UiGetTapBounds(h, 99, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(UiRemoveTap(h, 99), 0);

    // 160 registrations over three screens, then no more.
    const int h2 = UiCreateScreen(kTapRow, -1, nullptr, 0);
    const int h3 = UiCreateScreen(kTapRow, -1, nullptr, 0);
    for (int i = 1; i < 64; ++i) ASSERT_GT(UiAddTap(h, TapName(i).c_str(), -1, -1), 0);
    for (int i = 0; i < 64; ++i) ASSERT_GT(UiAddTap(h2, TapName(i).c_str(), -1, -1), 0);
    for (int i = 0; i < 32; ++i) ASSERT_GT(UiAddTap(h3, TapName(i).c_str(), -1, -1), 0);
    EXPECT_EQ(mgr->TapRecords().size(), static_cast<size_t>(kUiMaxTapRecords));
    EXPECT_EQ(UiAddTap(h3, "TAP_Ins0040", -1, -1), kUiTapFull);
    EXPECT_EQ(UiRemoveTap(h3, 1), 0);
    EXPECT_GT(UiAddTap(h3, "TAP_Ins0040", -1, -1), 0);
    // Destroying a screen unregisters all its taps, also one whose area the screen
    // removed itself (screen classes do) and whose registration was left behind.
    ASSERT_EQ(Tap(h2)->RemoveTapArea(5), 0);
    ASSERT_NE(mgr->FindTap(h2, 5), nullptr);
    UiDestroyScreen(h2);
    EXPECT_EQ(mgr->TapRecords().size(), 96u);
    for (const UiTapRecord& rec : mgr->TapRecords()) EXPECT_NE(rec.screenHandle, h2);
}

TEST_F(TapTest, EventWordsReportInsideDecidedReleasedCancelledAndScrolled) {
    const int h = UiCreateScreen(kTapRow, -1, nullptr, 0);
    const int button = UiAddTap(h, "TAP_Ins0000", -1, -1);
    const int toggle = UiAddTapEx(h, kUiTapToggle, "TAP_Ins0001", -1, -1, -1, nullptr, 0);
    int sh = 0, st = 0;
    EXPECT_EQ(UiGetActiveTap(&sh, &st), 0u);
    EXPECT_EQ(sh, -1);
    EXPECT_EQ(st, -1);

    Frame(Ev::kDown, 0);
    EXPECT_EQ(UiGetActiveTap(&sh, &st), kUiTapEventInside);  // merely touched
    EXPECT_EQ(sh, h);
    EXPECT_EQ(st, button);
    Frame(Ev::kUp, 0);
    EXPECT_EQ(UiGetActiveTap(&sh, &st), kUiTapEventDecided);
    Idle();
    EXPECT_EQ(UiGetActiveTap(&sh, &st), 0u);

    // Released (4): the screen lost its input while the finger was down, after a reset
    // of the event words.
    Frame(Ev::kDown, 0);
    Frame(Ev::kMove, 0);
    UiResetTaps(-1, 2);
    UiDisableScreenInput(h);
    Frame(Ev::kUp, 0);
    EXPECT_EQ(UiGetActiveTap(&sh, &st), kUiTapEventReleased);
    Idle();
    UiEnableScreenInput(h);

    // Cancelled (8): a toggle switched on reports 8, which is not an active tap.
    Frame(Ev::kDown, 1);
    Frame(Ev::kUp, 1);
    EXPECT_EQ(Record(h, toggle).eventWord, kUiTapEventReset);
    EXPECT_EQ(UiGetActiveTap(&sh, &st), 0u);
    Idle();
    EXPECT_EQ(Record(h, toggle).machineState, 2);  // on

    // Scrolled (0x10000): the linked list moved during the touch; no decide follows.
    auto* s = Recording(MakeRecording());
    ASSERT_NE(s, nullptr);
    const int rh = s->handle;
    UiDestroyScreen(h);
    const int linked = UiAddTap(rh, "TAP_Ins0000", -1, -1);
    CPartsFlick part;
    s->SetTapScrollLink(linked, &part, kUiTapWatchScroll);
    Frame(Ev::kDown, 0);
    part.previousState = CPartsFlick::kDragging;
    Frame(Ev::kMove, 0);
    g_hooks.clear();
    Frame(Ev::kUp, 0);
    EXPECT_EQ(UiGetActiveTap(&sh, &st), kUiTapEventScrolled);
    EXPECT_TRUE(g_hooks.empty());  // no decide
}

struct MachineStep {
    Ev ev;
    int tap;  // the touch is at this tap's centre; -1 far from every tap
    int state;
    uint32_t event;
    const char* hooks;  // the hooks of this frame, joined by spaces
};

std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : " ") + s.substr(s.find(':') + 1);
    return out;
}

class MachineTest : public TapTest {
protected:
    void Run(int style, const std::vector<MachineStep>& steps) {
        const int h = MakeRecording();
        const int id = UiAddTapEx(h, style, "TAP_Ins0000", -1, -1, -1, nullptr, 0);
        ASSERT_EQ(id, 1);
        int n = 0;
        for (const MachineStep& s : steps) {
            g_hooks.clear();
            if (s.tap < 0) {
                Frame(s.ev, 300.0f, 300.0f);
            } else {
                Frame(s.ev, s.tap);
            }
            const UiTapRecord& r = Record(h, id);
            EXPECT_EQ(r.machineState, s.state) << "style " << style << " step " << n;
            EXPECT_EQ(r.eventWord, s.event) << "style " << style << " step " << n;
            EXPECT_EQ(Joined(g_hooks), s.hooks) << "style " << style << " step " << n;
            ++n;
        }
        UiDestroyScreen(h);
    }
};

TEST_F(MachineTest, ButtonMachine) {
    // Press, hold, release inside: a decide.
    Run(kUiTapButton, {{Ev::kDown, 0, 8, 1, "down:1"},
                       {Ev::kMove, 0, 9, 1, ""},
                       {Ev::kUp, 0, 9, 2, "decide:1"},
                       {Ev::kNone, -1, 10, 0, ""},
                       {Ev::kNone, -1, 12, 0, ""}});
    // Sliding off a style-0 button and releasing outside: no decide and no up.
    Run(kUiTapButton, {{Ev::kDown, 0, 8, 1, "down:1"},
                       {Ev::kMove, -1, 9, 0, ""},
                       {Ev::kUp, -1, 10, 0, ""},
                       {Ev::kNone, -1, 10, 0, ""},
                       {Ev::kNone, -1, 12, 0, ""}});
    // A style-2 button is let go when the touch leaves it.
    Run(kUiTapButtonReleaseOnLeave, {{Ev::kDown, 0, 8, 1, "down:1"},
                                     {Ev::kMove, 1, 9, 0, "up:1"},
                                     {Ev::kMove, 0, 10, 1, ""},
                                     {Ev::kUp, 0, 10, 1, ""},
                                     {Ev::kNone, -1, 10, 0, ""}});
}

TEST_F(MachineTest, ToggleMachine) {
    Run(kUiTapToggle, {{Ev::kDown, 0, 0, 1, "down:1"},
                       {Ev::kUp, 0, 1, 8, "cancel:1"},  // on: reported as 8 by default
                       {Ev::kNone, -1, 2, 8, ""},
                       {Ev::kNone, -1, 2, 8, ""},
                       {Ev::kDown, 0, 3, 1, "down:1"},  // from on
                       {Ev::kUp, 0, 4, 2, "decide:1"},
                       {Ev::kNone, -1, 6, 0, ""},
                       {Ev::kNone, -1, 12, 0, ""}});
    // Leaving a toggle that is off lets it go; leaving one that is on keeps it held.
    Run(kUiTapToggle, {{Ev::kDown, 0, 0, 1, "down:1"},
                       {Ev::kMove, -1, 1, 0, "up:1"},
                       {Ev::kNone, -1, 6, 0, ""},
                       {Ev::kNone, -1, 12, 0, ""}});
}

TEST_F(TapTest, ANewTouchIdlesEveryOtherTapAndTurnsAToggleOff) {
    const int h = MakeRecording();
    const int toggle = UiAddTapEx(h, kUiTapToggle, "TAP_Ins0000", -1, -1, -1, nullptr, 0);
    const int button = UiAddTap(h, "TAP_Ins0001", -1, -1);
    Frame(Ev::kDown, 0);
    Frame(Ev::kUp, 0);
    Idle();
    ASSERT_EQ(Record(h, toggle).machineState, 2);
    Frame(Ev::kDown, 1);
    EXPECT_EQ(Record(h, toggle).machineState, 12);
    EXPECT_EQ(Record(h, button).machineState, 8);
    Frame(Ev::kUp, 1);
    Idle();
    EXPECT_EQ(Record(h, toggle).eventWord, 0u);  // off: nothing more to report
}

TEST_F(TapTest, PrioritiesBlockLowerTapsWhileEqualOnesRunTogether) {
    // Three screens with a tap at the same place; the third has a lower priority.
    const int a = MakeRecording(), b = MakeRecording(), c = MakeRecording();
    const int ta = UiAddTap(a, "TAP_Ins0000", -1, -1);
    const int tb = UiAddTap(b, "TAP_Ins0000", -1, -1);
    const int tc = UiAddTap(c, "TAP_Ins0000", -1, -1);
    EXPECT_EQ(UiSetTapPriority(c, tc, 0x10), 0);
    EXPECT_EQ(UiSetTapPriority(a, ta, 0x10), 0);
    EXPECT_EQ(UiSetTapPriority(b, tb, 0x10), 0);
    EXPECT_EQ(UiSetTapPriority(b, tb, 0x900000), 0);
    // Not re-sorted yet: registration order.
    ASSERT_EQ(mgr->TapRecords()[0].screenHandle, a);
    EXPECT_TRUE(mgr->TapRegistryDirty());
    EXPECT_EQ(UiSetTapPriority(a, ta, 0x900000), 0);

    Frame(Ev::kDown, 0);
    // Sorted at the dispatch: a and b (equal, in registration order), then c.
    ASSERT_EQ(mgr->TapRecords().size(), 3u);
    EXPECT_EQ(mgr->TapRecords()[0].screenHandle, a);
    EXPECT_EQ(mgr->TapRecords()[1].screenHandle, b);
    EXPECT_EQ(mgr->TapRecords()[2].screenHandle, c);
    const std::string da = std::to_string(a) + ":down:1", db = std::to_string(b) + ":down:1";
    EXPECT_EQ(g_hooks, (std::vector<std::string>{da, db}));  // both ran, c was blocked
    EXPECT_EQ(Record(c, tc).blocked, 1);
    EXPECT_EQ(Record(b, tb).blocked, 0);

    // Priorities tie again: registration order among equals.
    UiSetTapPriority(a, ta, 5);
    UiSetTapPriority(b, tb, 5);
    UiSetTapPriority(c, tc, 5);
    Idle();
    Idle();
    EXPECT_EQ(mgr->TapRecords()[0].screenHandle, a);
    EXPECT_EQ(mgr->TapRecords()[2].screenHandle, c);
}

TEST_F(TapTest, CursorOperationsRunWithTheCursorEventFlag) {
    const int h = MakeRecording();
    const int e1 = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    UiHideScreen(e1);
    const int id = UiAddTapAt(h, "TAP_Ins0000", e1, -1, "NULL_Eff_Ins0000");
    ASSERT_EQ(id, 1);
    RecordingTapScreen* s = Recording(h);
    mgr->FocusTap(h, id);
    EXPECT_EQ(UiGetScreen(e1)->offsetX, 123);  // placed at the effect anchor
    EXPECT_EQ(UiGetScreen(e1)->offsetY, 45);
    EXPECT_EQ(UiIsScreenShown(e1), 1);
    EXPECT_EQ(Record(h, id).eventWord, kUiTapEventReset);
    mgr->DecideTap(h, id);
    EXPECT_EQ(Record(h, id).eventWord, kUiTapEventDecided);
    mgr->UnfocusTap(h, id);
    EXPECT_EQ(Record(h, id).eventWord, 0u);
    EXPECT_EQ(Joined(g_hooks), "down:1 cancel:1 decide:1 up:1");
    EXPECT_EQ(s->cursorSeen, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(mgr->cursorEvent, 0);
    // A disabled tap is not focused; touches are no cursor events.
    UiDisableTap(h, id);
    g_hooks.clear();
    mgr->FocusTap(h, id);
    EXPECT_TRUE(g_hooks.empty());
    UiEnableTap(h, id);
    s->cursorSeen.clear();
    Frame(Ev::kDown, 0);
    EXPECT_EQ(s->cursorSeen, std::vector<int>{0});
}

TEST_F(TapTest, AMissingEffectAnchorKeepsTheTapAndSaysSoOnce) {
    const int h = MakeRecording();
    testing::internal::CaptureStderr();
    const int id = UiAddTapAt(h, "TAP_Ins0000", -1, -1, "NULL_Nowhere");
    const int again = UiAddTapExAt(h, 0, "TAP_Ins0001", -1, -1, "NULL_Nowhere", -1, nullptr, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(id, 1);
    EXPECT_EQ(again, 2);
    EXPECT_NE(mgr->FindTap(h, id), nullptr);
    EXPECT_EQ(mgr->PlaceTapEffectAt(h, id, "NULL_Nowhere"), kUiEffectAnchorMissing);
    size_t lines = 0;
    for (size_t at = err.find("NULL_Nowhere"); at != std::string::npos; at = err.find("NULL_Nowhere", at + 1)) ++lines;
    EXPECT_LE(lines, 1u);  // once a run (an earlier test may have said it already)
    Frame(Ev::kDown, 0);
    Frame(Ev::kUp, 0);
    int sh = 0, st = 0;
    EXPECT_EQ(UiGetActiveTap(&sh, &st), kUiTapEventDecided);  // the tap works
}

TEST_F(TapTest, ConfigurationOfARegistration) {
    const int h = MakeRecording();
    const int e1 = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    UiHideScreen(e1);
    const int id = UiAddTap(h, "TAP_Ins0000", e1, -1);
    EXPECT_EQ(UiSetTapStyle(h, id, kUiTapToggle), 0);
    EXPECT_EQ(UiGetTapStyle(h, id), kUiTapToggle);
    EXPECT_EQ(UiSetTapGroupKey(h, id, 7), 0);
    EXPECT_EQ(Record(h, id).groupKey, 7);
    EXPECT_EQ(UiSetTapSounds(h, id, 1, 2, 3), 0);
    EXPECT_EQ(Recording(h)->TapAreas()[0].sound3, 3);
    int l = 0, t = 0, r = 0, b = 0;
    EXPECT_EQ(UiGetTapBounds(h, id, &l, &t, &r, &b), 1);
    EXPECT_EQ(r, 50);
    // A pending reset puts a toggle on at its next step.
    UiResetTapState(h, id);
    Idle();
    EXPECT_EQ(Record(h, id).machineState, 2);
    // A disabled tap is forced idle and loses a pending reset.
    UiResetTapState(h, id);
    UiDisableTap(h, id);
    Idle();
    EXPECT_EQ(Record(h, id).machineState, 12);
    EXPECT_EQ(Record(h, id).resetPending, 0);
    UiEnableTap(h, id);
    // Resetting a group clears its event words and hides its effects.
    Frame(Ev::kDown, 0);
    EXPECT_EQ(UiIsScreenShown(e1), 1);
    EXPECT_EQ(UiResetTaps(8, 3), 0);  // another group: untouched
    EXPECT_EQ(Record(h, id).eventWord, 1u);
    UiResetAllTaps();
    EXPECT_EQ(Record(h, id).eventWord, 0u);
    EXPECT_EQ(UiIsScreenShown(e1), 0);
}

TEST_F(TapTest, ADecideThatDestroysItsOwnAndAnotherScreenLeavesTheOthersDispatchedOnce) {
    // Five screens in registration order: w, victim, x (decides), y and z. The touch
    // presses the tap shared by w, victim and x; x is the last of them, so x holds the
    // touch and decides on the release, destroying itself, the earlier victim and the
    // later z. y is a toggle elsewhere, put on by a pending reset: it must still be
    // stepped in the same pass.
    const int w = MakeRecording(), victim = MakeRecording(), x = MakeRecording(), y = MakeRecording(),
              z = MakeRecording();
    for (int h : {w, victim, x}) ASSERT_GT(UiAddTap(h, "TAP_Ins0000", -1, -1), 0);
    for (int i = 1; i < 5; ++i) ASSERT_GT(UiAddTap(x, TapName(i).c_str(), -1, -1), 0);  // more records to drop
    const int ty = UiAddTapEx(y, kUiTapToggle, "TAP_Ins0020", -1, -1, -1, nullptr, 0);
    ASSERT_GT(UiAddTap(z, "TAP_Ins0000", -1, -1), 0);
    UiSetTapPriority(z, 1, 0x10);  // z cannot take the touch from x
    Recording(x)->onDecide = [&] {
        UiDestroyScreen(x);
        UiDestroyScreen(victim);
        UiDestroyScreen(z);
    };
    Frame(Ev::kDown, 0);
    UiResetTapState(y, ty);
    g_hooks.clear();
    Frame(Ev::kUp, 0);
    EXPECT_EQ(g_hooks, std::vector<std::string>{std::to_string(x) + ":decide:1"});
    for (int h : {victim, x, z}) EXPECT_EQ(UiGetScreen(h), nullptr);
    EXPECT_EQ(mgr->TapRecords().size(), 2u);  // w's and y's
    EXPECT_EQ(Record(y, ty).machineState, 2);
    EXPECT_EQ(Record(y, ty).eventWord, kUiTapEventReset);
    Idle();
    Frame(Ev::kDown, 0);
    EXPECT_EQ(g_hooks.back(), std::to_string(w) + ":down:1");
}

class ExtensionListener : public cUiFlbTapExtension::cTapEventListener {
public:
    void OnTapEvent(int event, int screen, int tap) override { events.push_back({event, screen, tap}); }
    std::vector<std::vector<int>> events;
};

TEST_F(TapTest, TheTapExtensionReportsEveryHookToItsListener) {
    const int h = UiCreateScreen(kExtensionRow, -1, nullptr, 0);
    auto* ext = dynamic_cast<cUiFlbTapExtension*>(UiGetScreen(h));
    ASSERT_NE(ext, nullptr);
    const int e1 = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    UiHideScreen(e1);
    const int id = UiAddTap(h, "TAP_Ins0000", e1, -1);
    // Without a listener nothing happens, not even the press effect.
    Frame(Ev::kDown, 0);
    Frame(Ev::kUp, 0);
    Idle();
    EXPECT_EQ(UiIsScreenShown(e1), 0);

    ExtensionListener listener;
    ext->listener = &listener;
    Frame(Ev::kDown, 0);
    Frame(Ev::kUp, 0);
    Idle();
    ext->OnTapUp(id);
    ext->OnTapExtra(id);
    ext->OnTapCancel(id);
    EXPECT_EQ(listener.events, (std::vector<std::vector<int>>{{0, h, id}, {2, h, id}, {1, h, id}, {3, h, id}, {4, h, id}}));
    for (int row = 3; row <= 6; ++row) {
        const int other = UiCreateScreen(row, -1, nullptr, 0);
        EXPECT_NE(dynamic_cast<cUiFlbTapExtension*>(UiGetScreen(other)), nullptr) << row;
    }
    for (int row = 263; row <= 264; ++row) {
        const int other = UiCreateScreen(row, -1, nullptr, 0);
        EXPECT_NE(dynamic_cast<cUiFlbFlickControl*>(UiGetScreen(other)), nullptr) << row;
    }
}

}  // namespace

}  // namespace tap_test
