// The touch save and load menu over a recording stand-in of the save functions: what each
// mode does with the player's taps (writes and their order, sounds, the file handed back,
// the exit word and the fade), and what its LoadSave screen shows in each situation.
#include "menus/save_menu.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../screens/common_widget_fixture.h"
#include "store/buttons.h"
#include "app/frame.h"
#include "game/save/save_packing.h"
#include "store/pacing.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "menus/interrupt.h"
#include "store/menu_game_data.h"
#include "platform/clock.h"
#include "render/blend.h"
#include "render/fade_controls.h"
#include "render/texture_cache.h"
#include "screens/field_win_screens.h"
#include "screens/screen_factories.h"
#include "support/test_paths.h"
#include "screens/title_screens.h"
#include "sound/sound_bridge.h"
#include "support/memory_snapshot.h"
#include "support/shown_label.h"
#include "frame_keys.h"
#include "spent_arena.h"
#include "ui/flb_shape.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace save_menu_test {
namespace {

using screenlayout::Instance;

// ---- the recording stand-in of the save functions -------------------------------------

struct Fake {
    int quick = 0;                 // 1 data, 0 empty, -1 damaged
    int files[5] = {0, 0, 0, 0, 0};
    uint8_t starFlag[5] = {};      // byte 10 of each file's first extension block
    int last = 0;                  // the marker block's last saved file + 1
    int saveResult = 0, clearGlobalResult = 0, clearSlotResult = 0, packResult = 0;
    std::vector<std::string> writes;
    int reads = 0;
};

Fake* g_fake = nullptr;

int FakeCheckGlobal() { return g_fake->quick; }
int FakeRead(int file, uint8_t* image, uint8_t*, int) {
    ++g_fake->reads;
    if (file < 0 || file > 4) return 0;
    if (g_fake->files[file] != 0) image[2570] = g_fake->starFlag[file];
    return g_fake->files[file];
}
int FakeLast() { return g_fake->last; }
int FakeClearGlobal() {
    g_fake->writes.push_back("clear quicksave");
    if (g_fake->clearGlobalResult == 0) g_fake->quick = 0;
    return g_fake->clearGlobalResult;
}
int FakeClearSlot(int file) {
    g_fake->writes.push_back("clear " + std::to_string(file));
    if (g_fake->clearSlotResult == 0) g_fake->files[file] = 0;
    return g_fake->clearSlotResult;
}
int FakeSave(int file) {
    g_fake->writes.push_back("save " + std::to_string(file));
    if (g_fake->saveResult == 0) g_fake->files[file] = 1;
    return g_fake->saveResult;
}
int FakePack() {
    g_fake->writes.push_back("quicksave");
    return g_fake->packResult;
}

// ---- the LoadSave layout and the screens around it ---------------------------------------

std::vector<Instance> LoadSaveNames() {
    std::vector<Instance> names;
    auto add = [&](const std::string& n) { names.push_back({n}); };
    for (int k = 0; k < 8; ++k) add("TAP_Ins000" + std::to_string(k));
    for (int k = 0; k < 5; ++k) {
        add("IMG_Btn_001_Df_Ins000" + std::to_string(k));
        add("IMG_Btn_001_Ac_Ins000" + std::to_string(k));
        add("MES_CC_hcamp_str_table82" + std::to_string(k) + "_Ins0000");
        add("NULL_STAR_Ins000" + std::to_string(k));
    }
    for (int k = 0; k < 4; ++k) {
        add("NULL_FACE_M_Ins000" + std::to_string(k));
        add("IMG_Btn_Face_00_Ins000" + std::to_string(k));
        add("COMMON_Common_Status_Ins000" + std::to_string(k));
    }
    for (int k = 0; k < 3; ++k) add("IMG_Line_00_Ins000" + std::to_string(k));
    for (const char* n : {"MES_CC_hcamp_str_table_Ins0000", "MES_CC_hcamp_str_table_Ins0003", "MES_CC_hcamp_str_table_Ins0004",
                          "MES_CC_hcamp_str_table_Ins0005", "MES_LT_hcamp_str_table_Ins0001", "MES_LT_hcamp_str_table_Ins0002",
                          "MES_LT_hcamp_str_table_Ins0003", "IMG_Btn_006_Df_Ins0000", "IMG_Btn_006_Df_Ins0001",
                          "COMMON_Common_anime_Btn_006_On_Ons0000", "COMMON_Common_anime_Btn_006_On_Ons0001",
                          "COMMON_Common_Bg_Ins0000", "COMMON_Common_BtmPanel_Ins0000", "COMMON_Common_Progress_Ins0000",
                          "IMG_Win_SaveLoad_00_Ins0000"})
        add(n);
    return names;
}

enum Tap { kFile0 = 0, kYes = 5, kNo = 6, kBack = 7 };

class SaveMenuTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        io_.assign(EmuMemory::Io(), EmuMemory::Io() + EmuMemory::Size(EmuRegion::Io));
        EmuResetCpuState();
        EmuSaveContext();
        Layouts({{12, LoadSaveNames()},
                 {259, screenlayout::Names({"AREA_Ins0000", "TAP_Ins0000", "TAP_Ins0001",
                                            "COMMON_Common_anime_Btn_017_On_Ins0000",
                                            "COMMON_Common_anime_Btn_017_On_Ins0001"})},
                 {10, {}}, {11, {}}, {183, {}}, {194, {}}, {204, {}}, {216, {}},
                 {UiGetBackgroundScreenId(), {}},
                 {cUiFlbTitleMenu::kScreenId,
                  screenlayout::Names({"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002", "TAP_Ins0003",
                                       "COMMON_Common_anime_Cur_Bar_00_Ins0000", "COMMON_Common_anime_Cur_Bar_00_Ins0001",
                                       "COMMON_Common_anime_Cur_Bar_00_Ins0002", "COMMON_Common_anime_Cur_Bar_00_Ins0003",
                                       "MES_CC_hcamp2_str_table1_Ins0000", "MES_CC_hcamp2_str_table2_Ins0000",
                                       "MES_CC_hcamp2_str_table3_Ins0000", "MES_CC_hcamp2_str_table9_Ins0000",
                                       "MES_CC_hcamp_str_table857_Ins0000"})},
                 {cUiFlbTitleMenu::kCursorBarId, {}}});
        // Frames run on a fake wall clock whose sleeps move it on.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        platform::SetWallTimeSource(&Now);
        platform::SetSleepHook(&Sleep);
        AppResetFrameState();
        AppStartFramePacing();
        screenMode_ = EmuScreenMode;
        EmuScreenMode = 16;
        EmuMapWrite16(0x04000208, 1);
        EmuMapWrite16(0x04000200, 0x2001);
        EmuMapWrite16(0x04000004, 8);
        previous_ = cInterrupt::SetCurrent(nullptr);
        AppCreateInputObjects();
        AppSetKeyInputMode(0);
        GfxDestroyFadeManager();
        GfxCreateFadeObjects();
        SaveQuickSaved = 0;
        UiTitleMenuClearChoice();
        UiTitleMenuSetCursor(-1);
        g_fake = &fake;
        MenuSaveStore = {&FakeCheckGlobal, &FakeRead, &FakeLast, &FakeClearGlobal, &FakeClearSlot, &FakeSave, &FakePack};
    }
    void TearDown() override {
        menu.reset();
        MenuSaveStore = SaveMenuRealStore();
        g_fake = nullptr;
        GfxDestroyFadeManager();
        GfxUnfreezeScreen();
        AppSetKeyInputMode(0);
        SaveQuickSaved = 0;
        UiTitleMenuSetCursor(-1);
        cInterrupt::SetCurrent(previous_);
        EmuScreenMode = screenMode_;
        AppResetFrameState();
        platform::SetWallTimeSource(nullptr);
        platform::SetSleepHook(nullptr);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        std::memcpy(EmuMemory::Io(), io_.data(), io_.size());
        WidgetTest::TearDown();
    }

    void Open(int mode) {
        menu = std::make_unique<cSaveMenu>(mode);
        word = menu->Step(nullptr);
    }
    int TapId(int tap) const {
        if (tap < 5) return menu->fileTaps[tap];
        return tap == kYes ? menu->yesTap : tap == kNo ? menu->noTap : menu->backTap;
    }
    // A frame without a tap (a finger takes a while), then a decided tap of the
    // LoadSave screen and one more step.
    void Press(int tap) {
        word = menu->Step(nullptr);
        if (word != cSaveMenu::kRunning) return;
        UiTapRecord* record = UiGetMgr()->FindTap(menu->loadSave, TapId(tap));
        ASSERT_NE(record, nullptr) << "tap " << tap;
        record->eventWord = kUiTapEventDecided;
        word = menu->Step(nullptr);
    }
    // A decided button of the clear-data window: 0 "TAP_Ins0000", 1 "TAP_Ins0001".
    void PressWindow(int button) {
        word = menu->Step(nullptr);
        auto* window = dynamic_cast<cUiFlbCommonFieldWin_ClearData*>(UiGetScreen(menu->clearData));
        ASSERT_NE(window, nullptr);
        UiTapRecord* record = UiGetMgr()->FindTap(menu->clearData, button == 0 ? window->firstTap : window->secondTap);
        ASSERT_NE(record, nullptr);
        record->eventWord = kUiTapEventDecided;
        word = menu->Step(nullptr);
    }
    // Steps until the menu answers its exit word; the fade manager draws nothing here, so
    // its fade-out ends when the menu waits for it.
    void RunOut() {
        for (int n = 0; n < 100 && word == cSaveMenu::kRunning; ++n) {
            if (menu->phase == 2) {
                cFadeMgr* f = GfxGetFadeManager();
                fadeFrames = f->frameCount;
                fadeOut = f->direction == 1;
                f->finishCounter = 2;
            }
            word = menu->Step(nullptr);
        }
    }

    static uint16_t SlotResult() { return MenuGameData::Get()->GetResultWord(0); }
    // The row the title menu, opened with all four entries, starts on: the row of the
    // entry it remembers, 0 when it remembers none.
    static int TitleRow() {
        const uint8_t request = EmuMapRead8(0x02000201);
        EmuMapWrite8(0x02000201, 3);
        UiTitleOpen();
        const int row = UiTitleGetChoice();
        UiTitleClose();
        EmuMapWrite8(0x02000201, request);
        return row;
    }
    static int LastSound() { return SndGetChannel(2)->soundId; }
    bool Shown(const char* name) const { return Visible(UiGetScreen(menu->loadSave), name); }
    bool Shown(const std::string& name) const { return Shown(name.c_str()); }
    // The label an instance of the save screen shows ("" when it has none).
    std::string Label(const char* name) const {
        return shownlabel::ShownLabel(UiGetScreen(menu->loadSave), name);
    }
    // The three message lines, "-" for a hidden one.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const char* n : {"MES_LT_hcamp_str_table_Ins0001", "MES_LT_hcamp_str_table_Ins0002", "MES_LT_hcamp_str_table_Ins0003"})
            lines.push_back(Shown(n) ? Label(n) : "-");
        return lines;
    }
    bool TapOn(int tap) const { return UiIsTapEnabled(menu->loadSave, TapId(tap)) != 0; }

    Fake fake;
    std::unique_ptr<cSaveMenu> menu;
    uint32_t word = 0;
    int fadeFrames = 0;
    bool fadeOut = false;

private:
    static int64_t& NowMs() {
        static int64_t ms = 1'800'000'000'000;
        return ms;
    }
    static platform::WallTime Now() { return {NowMs() / 1000, static_cast<int32_t>(NowMs() % 1000)}; }
    static void Sleep(uint32_t ms) { NowMs() += std::max<uint32_t>(ms, 1); }

    MemorySnapshot io_;
    uint8_t screenMode_ = 0;
    cInterrupt* previous_ = nullptr;
};

// ---- the menu ---------------------------------------------------------------------------

struct Flow {
    const char* what;
    int mode;
    int quick;
    int files[5];
    int lastByte;  // 0x02000224 before
    int saveResult, clearGlobalResult, clearSlotResult, packResult;
    std::vector<int> taps;
    // Expected:
    std::vector<std::string> writes;
    int lastSound;
    uint32_t exitWord;  // 0: still running, in `state`
    int state;
    int slotResult;
    int lastByteAfter;
    int kindByte;  // 0x02001305
    int titleReturn;
    bool fade;
    // The title's row afterwards when it remembered entry 2 before: 2, or 0 when a resume
    // or the load of the first file made it forget that entry.
    int titleRow = 2;
};

const Flow kFlows[] = {
    {"save: the file is written before the quicksave is cleared", 0, 1, {1, 0, 0, 0, 0}, 2, 0, 0, 0, 0,
     {kYes}, {"save 1", "clear quicksave"}, 359, 0, 11, 0, 2, 0, 0, false},
    {"save: a failed file write keeps the quicksave", 0, 1, {1, 0, 0, 0, 0}, 2, 5, 0, 0, 0,
     {kYes}, {"save 1"}, 358, 0, 9, 0, 2, 0, 0, false},
    {"save: the file is written, so a failed clear of the quicksave is no failed save", 0, 1, {1, 0, 0, 0, 0}, 1,
     0, 5, 0, 0, {kYes}, {"save 0", "clear quicksave"}, 359, 0, 11, 0, 1, 0, 0, false},
    {"save: Return to Title Screen", 0, 0, {0, 0, 0, 0, 0}, 3, 0, 0, 0, 0,
     {kYes, kNo}, {"save 2", "clear quicksave"}, 356, 0x02000000, 0x8000, 255, 3, 2, 1, true},
    {"save: Back after a save goes to the main menu without a fade", 0, 0, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0,
     {kYes, kBack}, {"save 0", "clear quicksave"}, 356, 0x02010000, 0x8001, 0, 1, 0, 0, false},
    {"save: Back before any save", 0, 0, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0,
     {kBack}, {}, 356, 0x02010000, 0x8001, 0, 0, 0, 0, false},
    {"save: another file is judged and chosen", 0, 0, {0, 0, 0, 1, 0}, 1, 0, 0, 0, 0,
     {kFile0 + 3, kYes}, {"save 3", "clear quicksave"}, 359, 0, 11, 0, 4, 0, 0, false},
    {"save: the cursor starts on the last file used, file 5 too", 0, 0, {0, 0, 0, 0, 0}, 5, 0, 0, 0, 0,
     {kYes}, {"save 4", "clear quicksave"}, 359, 0, 11, 0, 5, 0, 0, false},
    {"save: a damaged file at set-up is offered for deletion", 0, 0, {0, -1, 0, 0, 0}, 2, 0, 0, 0, 0,
     {kYes}, {"clear 1"}, 359, 0, 11, 0, 2, 0, 0, false},
    {"save: a delete that fails shows the failure page", 0, 0, {0, -1, 0, 0, 0}, 2, 0, 0, 5, 0,
     {kYes}, {"clear 1"}, 358, 0, 9, 0, 2, 0, 0, false},
    {"quicksave and quit", 1, 0, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0,
     {kYes, kNo}, {"quicksave"}, 356, 0x02000000, 0x8000, 255, 0, 0, 0, true},
    {"quicksave that fails", 1, 0, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 5,
     {kYes}, {"quicksave"}, 358, 0, 9, 0, 0, 0, 0, false},
    {"quicksave declined", 1, 1, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0,
     {kNo}, {}, 356, 0x02010000, 0x8001, 0, 0, 0, 0, false},
    {"load: the chosen file is handed back", 2, 0, {0, 0, 1, 0, 0}, 0, 0, 0, 0, 0,
     {kFile0 + 2, kYes}, {}, 356, 0x02000000, 0x8000, 2, 3, 0, 0, true},
    {"load: the first file is handed back", 2, 0, {1, 0, 0, 0, 0}, 0, 0, 0, 0, 0,
     {kYes}, {}, 356, 0x02000000, 0x8000, 0, 1, 0, 0, true, 0},
    {"load: an empty file is refused", 2, 0, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0,
     {kYes}, {}, 358, 0, 3, 0, 0, 0, 0, false},
    {"load: Back leaves with no file", 2, 0, {1, 0, 0, 0, 0}, 0, 0, 0, 0, 0,
     {kBack}, {}, 356, 0x02000000, 0x8000, 255, 0, 0, 0, false},
    {"load: a damaged file is deleted on Yes", 2, 0, {0, 0, 0, 0, -1}, 0, 0, 0, 0, 0,
     {kFile0 + 4, kYes, kNo}, {"clear 4"}, 356, 0x02000000, 0x8000, 255, 0, 0, 0, false},
    {"continue over an empty quicksave", 3, 0, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0,
     {kYes}, {}, 356, 0x02000000, 0x8000, 0, 0, 0, 0, true, 0},
    {"continue over a damaged quicksave: deleted", 3, -1, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0,
     {kYes}, {"clear quicksave"}, 359, 0, 11, 0, 0, 0, 0, false},
    {"continue declined", 3, 1, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0,
     {kNo}, {}, 356, 0x02000000, 0x8000, 255, 0, 0, 0, false},
    {"new game over a quicksave", 4, 1, {0, 0, 0, 0, 0}, 0, 0, 0, 0, 0,
     {kYes}, {}, 356, 0x02000000, 0x8000, 0, 0, 0, 0, true},
    {"clear-data save: Back after one save leaves with the file", 6, 0, {0, 0, 0, 0, 0}, 2, 0, 0, 0, 0,
     {kYes, kBack}, {"save 1", "clear quicksave"}, 356, 0x02000000, 0x8000, 1, 2, 0, 0, false},
};

TEST_F(SaveMenuTest, EachModeWritesHandsBackAndLeavesAsTheTapsAsk) {
    for (const Flow& f : kFlows) {
        SCOPED_TRACE(f.what);
        fake = Fake{};
        fake.quick = f.quick;
        std::copy(std::begin(f.files), std::end(f.files), fake.files);
        fake.saveResult = f.saveResult;
        fake.clearGlobalResult = f.clearGlobalResult;
        fake.clearSlotResult = f.clearSlotResult;
        fake.packResult = f.packResult;
        EmuMapWrite8(0x02000224, static_cast<uint8_t>(f.lastByte));
        EmuMapWrite8(0x02001305, 0);
        SaveQuickSaved = 0;
        MenuGameData::Get()->SetResultWord(0, 0);
        fadeFrames = 0;
        fadeOut = false;
        GfxUnfreezeScreen();
        UiTitleMenuSetCursor(2);

        Open(f.mode);
        for (int tap : f.taps) Press(tap);
        if (f.exitWord != 0) RunOut();
        EXPECT_EQ(fake.writes, f.writes);
        EXPECT_EQ(LastSound(), f.lastSound);
        if (f.exitWord != 0) {
            EXPECT_EQ(word, f.exitWord);
            EXPECT_EQ(menu->auxWord1, f.state);
            EXPECT_EQ(menu->loadSave, -1) << "the screens are gone";
        } else {
            EXPECT_EQ(word, cSaveMenu::kRunning);
            EXPECT_EQ(menu->auxWord1, f.state);
        }
        EXPECT_EQ(SlotResult(), f.slotResult);
        EXPECT_EQ(EmuMapRead8(0x02000224), f.lastByteAfter);
        EXPECT_EQ(EmuMapRead8(0x02001305), f.kindByte);
        EXPECT_EQ(SaveQuickSaved, f.titleReturn);
        EXPECT_EQ(fadeFrames, f.fade ? 16 : 0);
        if (f.fade) {
            EXPECT_TRUE(fadeOut);
        }
        if (f.exitWord != 0) {
            EXPECT_EQ(GfxIsBlackStartPending() != 0, f.fade && f.mode <= 1);
            EXPECT_EQ(GfxIsScreenFrozen() != 0, f.mode >= 2 && f.mode <= 4);
            EXPECT_EQ(TitleRow(), f.titleRow);
        }
        GfxClearBlackStartPending();
        menu.reset();
    }
}

// A failed write of the file save, the quicksave and the clear-data save each goes back
// to the screen it came from.
TEST_F(SaveMenuTest, TheFailurePageReturnsAfterExactly181Steps) {
    struct Case {
        int mode;
        uint16_t screen;
    } const cases[] = {{1, cSaveMenu::kQuicksave}, {0, cSaveMenu::kFileSave}, {6, cSaveMenu::kClearDataSave}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fake = Fake{};
        fake.saveResult = fake.packResult = 1;
        Open(c.mode);
        ASSERT_EQ(menu->auxWord1, c.screen);
        Press(kYes);
        ASSERT_EQ(menu->auxWord1, cSaveMenu::kFailed);
        for (int n = 1; n <= 180; ++n) {
            menu->Step(nullptr);
            ASSERT_EQ(menu->auxWord1, cSaveMenu::kFailed) << n;
        }
        menu->Step(nullptr);
        EXPECT_EQ(menu->auxWord1, c.screen);
        menu.reset();
    }
}

TEST_F(SaveMenuTest, AFailedDeleteGoesBackToTheDamagedPage) {
    fake.files[0] = -1;
    fake.clearSlotResult = 1;
    Open(2);
    ASSERT_EQ(menu->auxWord1, cSaveMenu::kDamaged);
    Press(kYes);
    ASSERT_EQ(menu->auxWord1, cSaveMenu::kFailed);
    EXPECT_EQ(Lines()[0], "hcamp_str_table687");
    for (int n = 0; n < 181; ++n) menu->Step(nullptr);
    EXPECT_EQ(menu->auxWord1, cSaveMenu::kDamaged) << "not the save screen of a load menu";
    EXPECT_EQ(menu->previousState, cSaveMenu::kFileLoad);
}

// Whatever page is up when a damaged file is tapped (the damaged page of another file, the
// page after a delete or after a save), the damaged page comes, and its Yes deletes that
// file: a damaged file is never handed back to the game nor written over unasked.
TEST_F(SaveMenuTest, ADamagedFileTappedFromAnyPageIsOfferedForDeletionNeverLoaded) {
    struct Case {
        const char* what;
        int mode;
        int files[5];
        std::vector<int> before;  // taps before file 2 is tapped
        std::vector<std::string> writesBefore;
        const char* line1;        // the damaged page's first message line
    } const cases[] = {
        {"load: a second damaged file after the first", 2, {-1, 0, -1, 0, 0}, {}, {}, "hcamp_str_table683"},
        {"load: a damaged file after deleting another", 2, {-1, 0, -1, 0, 0}, {kYes}, {"clear 0"}, "hcamp_str_table683"},
        {"load: a damaged file after a valid one's page", 2, {1, 0, -1, 0, 0}, {}, {}, "hcamp_str_table683"},
        {"save: a second damaged file after the first", 0, {-1, 0, -1, 0, 0}, {}, {}, "hcamp_str_table674"},
        {"save: a damaged file after a save", 0, {0, 0, -1, 0, 0}, {kYes}, {"save 0", "clear quicksave"},
         "hcamp_str_table674"},
        {"save: a damaged file after deleting another", 0, {-1, 0, -1, 0, 0}, {kYes}, {"clear 0"}, "hcamp_str_table674"},
        {"clear-data save: a damaged file after a save", 6, {0, 0, -1, 0, 0}, {kYes}, {"save 0", "clear quicksave"},
         "hcamp_str_table674"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake = Fake{};
        std::copy(std::begin(c.files), std::end(c.files), fake.files);
        EmuMapWrite8(0x02000224, 0);
        MenuGameData::Get()->SetResultWord(0, 0);
        Open(c.mode);
        for (int tap : c.before) Press(tap);
        ASSERT_EQ(fake.writes, c.writesBefore);

        Press(kFile0 + 2);
        EXPECT_EQ(menu->auxWord1, cSaveMenu::kDamaged);
        EXPECT_EQ(menu->cursorFile, 2);
        EXPECT_EQ(Label("MES_CC_hcamp_str_table_Ins0005"), "hcamp_str_table690");
        EXPECT_EQ(Lines()[0], c.line1);
        EXPECT_TRUE(TapOn(kYes)) << "the damaged file can be deleted";
        EXPECT_FALSE(TapOn(kNo));

        Press(kYes);
        std::vector<std::string> writes = c.writesBefore;
        writes.push_back("clear 2");
        EXPECT_EQ(fake.writes, writes) << "Yes deletes the damaged file";
        EXPECT_EQ(word, cSaveMenu::kRunning);
        EXPECT_EQ(menu->auxWord1, cSaveMenu::kDone);
        EXPECT_NE(SlotResult(), 2) << "the damaged file is not handed back";
        menu.reset();
    }
}

TEST_F(SaveMenuTest, InKeyModeASecondTapOnTheCursorFileMovesToTheButtonsWithoutJudging) {
    fake.files[1] = 1;
    fake.last = 2;
    Open(2);
    AppSetKeyInputMode(1);
    menu->Step(nullptr);
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    ASSERT_EQ(groups->GetCurrentGroup(), 1) << "key mode starts on the files";
    const int reads = fake.reads;
    Press(kFile0 + 1);
    EXPECT_EQ(fake.reads, reads) << "the cursor file is not judged again";
    EXPECT_EQ(groups->GetCurrentGroup(), 0);
    EXPECT_EQ(groups->GetGroupCursor(0), 0);
    EXPECT_EQ(LastSound(), 356);
    Press(kBack);
    EXPECT_EQ(groups->GetCurrentGroup(), 1) << "Back from the buttons goes back to the files";
    EXPECT_EQ(menu->auxWord1, cSaveMenu::kFileLoad);
}

// Keys alone: a key wakes the pad on the files, the arrows step along them (up and down as
// well as left and right, whichever way the screen lays them out), and cancel presses Back,
// which leaves for the main menu.
TEST_F(SaveMenuTest, KeysStepAlongTheFilesAndCancelLeaves) {
    const framekeys::FrameKeyboard keyboard;
    fake.files[0] = 1;
    fake.files[1] = 1;
    Open(0);  // saving from the main menu
    auto frame = [&] { word = menu->Step(nullptr); };
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    framekeys::Press(SDL_SCANCODE_DOWN, frame);
    frame();
    ASSERT_EQ(groups->GetCurrentGroup(), 1) << "a key wakes the pad on the files";
    const int first = groups->GetGroupCursor(1);
    const struct {
        SDL_Scancode key;
        int step;
    } moves[] = {{SDL_SCANCODE_DOWN, 1}, {SDL_SCANCODE_UP, 0}, {SDL_SCANCODE_RIGHT, 1}, {SDL_SCANCODE_LEFT, 0}};
    for (const auto& m : moves) {
        framekeys::Press(m.key, frame);
        EXPECT_EQ(groups->GetGroupCursor(1), (first + m.step) % 5) << SDL_GetScancodeName(m.key);
    }
    framekeys::Press(SDL_SCANCODE_BACKSPACE, frame);
    for (int n = 0; n < 12 && word == cSaveMenu::kRunning; ++n) frame();
    RunOut();
    EXPECT_EQ(word, 0x02010000u) << "cancel leaves for the main menu";
}

// A damaged file deleted with keys alone, from the load and from the save menu, whether
// the pad reaches it on the list or the menu opens on it: the first confirm on it shows
// its damaged page, the next one moves the keys to the buttons, on Yes, and the one after
// deletes it. Each menu played twice, left and opened again.
TEST_F(SaveMenuTest, KeysDeleteADamagedFile) {
    const framekeys::FrameKeyboard keyboard;
    struct Case {
        const char* what;
        int mode;
        int last;       // the menu opens on file last - 1 (both bytes that name it)
        int confirms;   // confirms that open the damaged page of file 2
        const char* line1;
    } const cases[] = {
        {"load: the pad goes to the damaged file", 2, 1, 1, "hcamp_str_table683"},
        {"load: the menu opens on the damaged file", 2, 3, 0, "hcamp_str_table683"},
        {"save: the pad goes to the damaged file", 0, 1, 1, "hcamp_str_table674"},
        {"save: the menu opens on the damaged file", 0, 3, 0, "hcamp_str_table674"},
    };
    auto frame = [&] { word = menu->Step(nullptr); };
    auto confirm = [&] {
        framekeys::Press(SDL_SCANCODE_RETURN, frame);
        frame();
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", round " << round);
            fake = Fake{};
            fake.files[0] = 1;
            fake.files[2] = -1;
            fake.last = c.last;
            EmuMapWrite8(0x02000224, static_cast<uint8_t>(c.last));
            Open(c.mode);
            cTapGroupCtrl* groups = UiGetTapGroupCtrl();
            // A key wakes the pad on the files (after the first round the keys are awake
            // and it moves the pad); Right steps it to file 2.
            framekeys::Press(SDL_SCANCODE_DOWN, frame);
            frame();
            ASSERT_EQ(groups->GetCurrentGroup(), 1);
            for (int n = 0; n < 5 && groups->GetGroupCursor(1) != 2; ++n) framekeys::Press(SDL_SCANCODE_RIGHT, frame);
            ASSERT_EQ(groups->GetGroupCursor(1), 2);
            for (int n = 0; n < c.confirms; ++n) confirm();
            ASSERT_EQ(menu->auxWord1, cSaveMenu::kDamaged);
            EXPECT_EQ(Label("MES_CC_hcamp_str_table_Ins0005"), "hcamp_str_table690");
            EXPECT_EQ(Lines()[0], c.line1);

            SndGetChannel(2)->soundId = 0;
            confirm();  // once more on the same file: the keys go to the buttons
            EXPECT_EQ(LastSound(), 356) << "the move sounds";
            EXPECT_EQ(menu->auxWord1, cSaveMenu::kDamaged);
            EXPECT_EQ(groups->GetCurrentGroup(), 0) << "the keys on the buttons";
            EXPECT_EQ(groups->GetGroupCursor(0), 0) << "on Yes";
            EXPECT_TRUE(fake.writes.empty());

            confirm();  // Yes
            EXPECT_EQ(fake.writes, std::vector<std::string>{"clear 2"});
            EXPECT_EQ(menu->auxWord1, cSaveMenu::kDone);
            menu.reset();
        }
    }
}

// Saving and loading with keys alone, each menu opened twice in a row: a confirm on
// another file chooses it, one on the cursor file moves the keys to Yes, and Yes saves
// or loads; the reopened menu starts on the file used last. Cancel on the done page of a
// save goes back to the main menu.
TEST_F(SaveMenuTest, KeysSaveAndLoadTwiceInARow) {
    const framekeys::FrameKeyboard keyboard;
    auto frame = [&] { word = menu->Step(nullptr); };
    auto press = [&](SDL_Scancode key) {
        framekeys::Press(key, frame);
        frame();
    };
    // Steps the file pad to `file` with Right, then confirms until the menu leaves or has
    // written: each confirm is one the player makes.
    auto choose = [&](int file, int confirms) {
        cTapGroupCtrl* groups = UiGetTapGroupCtrl();
        press(SDL_SCANCODE_DOWN);  // wakes the keys (or moves the pad once they are awake)
        ASSERT_EQ(groups->GetCurrentGroup(), 1);
        for (int n = 0; n < 5 && groups->GetGroupCursor(1) != file; ++n) press(SDL_SCANCODE_RIGHT);
        ASSERT_EQ(groups->GetGroupCursor(1), file);
        for (int n = 0; n < confirms; ++n) press(SDL_SCANCODE_RETURN);
    };
    fake.files[0] = 1;
    fake.files[3] = 1;
    EmuMapWrite8(0x02000224, 1);
    struct Save {
        int file, confirms;
    } const saves[] = {{1, 3}, {1, 2}};  // an empty file chosen first; then the cursor file
    for (const Save& s : saves) {
        SCOPED_TRACE(testing::Message() << "save into file " << s.file << " with " << s.confirms << " confirms");
        fake.writes.clear();
        Open(0);
        choose(s.file, s.confirms);
        EXPECT_EQ(fake.writes, (std::vector<std::string>{"save " + std::to_string(s.file), "clear quicksave"}));
        EXPECT_EQ(menu->auxWord1, cSaveMenu::kDone);
        EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 0);
        EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(0), 1) << "on Return to Title Screen";
        press(SDL_SCANCODE_BACKSPACE);
        RunOut();
        EXPECT_EQ(word, 0x02010000u) << "back to the main menu";
        EXPECT_EQ(EmuMapRead8(0x02000224), s.file + 1);
        menu.reset();
    }
    struct Load {
        int last, file, confirms;
    } const loads[] = {{2, 1, 2}, {2, 3, 3}};  // the cursor file; then another one
    for (const Load& l : loads) {
        SCOPED_TRACE(testing::Message() << "load file " << l.file);
        fake.last = l.last;
        MenuGameData::Get()->SetResultWord(0, 0);
        Open(2);
        choose(l.file, l.confirms);
        RunOut();
        EXPECT_EQ(word, 0x02000000u);
        EXPECT_EQ(SlotResult(), l.file) << "the chosen file is handed back";
        menu.reset();
    }
}

// A write that fails with keys: the failure page goes back after its 180 frames to the
// page the player confirmed on, and the keys are on a button there again: the next
// confirm writes again (the save page puts them back on the files, where the cursor
// file's confirm reaches Yes).
TEST_F(SaveMenuTest, KeysTryAgainAfterAFailedWrite) {
    const framekeys::FrameKeyboard keyboard;
    auto frame = [&] { word = menu->Step(nullptr); };
    auto confirm = [&] {
        framekeys::Press(SDL_SCANCODE_RETURN, frame);
        frame();
    };
    struct Case {
        const char* what;
        int mode;
        int file0;      // the cursor file 0: 1 valid, -1 damaged
        std::vector<std::string> write;
        int confirmsAfter;  // confirms from the page the failure went back to
        uint16_t page;
    } const cases[] = {
        {"quicksave", 1, 1, {"quicksave"}, 1, cSaveMenu::kQuicksave},
        {"delete from the load menu", 2, -1, {"clear 0"}, 1, cSaveMenu::kDamaged},
        {"delete from the save menu", 0, -1, {"clear 0"}, 1, cSaveMenu::kDamaged},
        {"save", 0, 1, {"save 0"}, 2, cSaveMenu::kFileSave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake = Fake{};
        fake.files[0] = c.file0;
        fake.packResult = fake.saveResult = fake.clearSlotResult = 1;
        EmuMapWrite8(0x02000224, 1);
        Open(c.mode);
        cTapGroupCtrl* groups = UiGetTapGroupCtrl();
        framekeys::Press(SDL_SCANCODE_DOWN, frame);  // wakes the keys, or moves the pad once awake
        frame();
        for (int n = 0; n < 5 && groups->GetCurrentGroup() == 1 && groups->GetGroupCursor(1) != 0; ++n)
            framekeys::Press(SDL_SCANCODE_RIGHT, frame);
        for (int n = 0; n < 4 && fake.writes.empty(); ++n) confirm();
        ASSERT_EQ(fake.writes, c.write);
        ASSERT_EQ(menu->auxWord1, cSaveMenu::kFailed);
        for (int n = 0; n < 181; ++n) frame();
        ASSERT_EQ(menu->auxWord1, c.page);

        for (int n = 0; n < c.confirmsAfter; ++n) confirm();
        std::vector<std::string> twice = c.write;
        twice.insert(twice.end(), c.write.begin(), c.write.end());
        EXPECT_EQ(fake.writes, twice) << "the next confirm writes again";
        menu.reset();
    }
}

// The press effects of the Yes, No and back buttons are decoration: without their
// layouts (the screens are not shown) the buttons still take taps, so a file can be
// loaded and a game saved.
TEST_F(SaveMenuTest, TheButtonsWorkWithoutTheirPressEffectLayouts) {
    for (int row : {183, 204}) ASSERT_TRUE(std::filesystem::remove(std::filesystem::path("obb") / UiScreenTable[row].layoutPath));
    fake.files[2] = 1;
    Open(2);
    for (int tap : {kYes, kNo, kBack}) EXPECT_GT(TapId(tap), 0) << "tap " << tap;
    Press(kFile0 + 2);
    Press(kYes);
    RunOut();
    EXPECT_EQ(word, 0x02000000u);
    EXPECT_EQ(SlotResult(), 2) << "the chosen file is handed back";
    menu.reset();

    Open(0);  // on the file just loaded
    Press(kYes);
    EXPECT_EQ(fake.writes, (std::vector<std::string>{"save 2", "clear quicksave"}));
    EXPECT_EQ(menu->auxWord1, cSaveMenu::kDone);
}

TEST_F(SaveMenuTest, TheClearDataWindowOpensOnBackBeforeAnySaveAndCanLeaveOrStay) {
    Open(6);
    ASSERT_EQ(menu->auxWord1, cSaveMenu::kClearDataSave);
    auto* window = dynamic_cast<cUiFlbCommonFieldWin_ClearData*>(UiGetScreen(menu->clearData));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsReady());
    Press(kBack);
    EXPECT_TRUE(window->IsReady()) << "Back opens the window";
    EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 2);
    PressWindow(0);
    EXPECT_FALSE(window->IsReady()) << "its first button closes it";
    EXPECT_EQ(menu->auxWord1, cSaveMenu::kClearDataSave);
    EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 1);
    Press(kBack);
    PressWindow(1);
    EXPECT_EQ(menu->auxWord1, cSaveMenu::kLeave);
    EXPECT_EQ(SlotResult(), 255) << "left without saving";
    EXPECT_TRUE(fake.writes.empty());
}

TEST_F(SaveMenuTest, AQuicksaveClosedFromItsDonePageMutesTheMusic) {
    // The music channel holds the title music's row (no sound data plays here).
    SoundChannel* music = SndGetChannel(0);
    const SoundEntry* before = music->entry;
    music->entry = SndSoundEntryOf(1);
    music->volume = 256;
    Open(1);
    Press(kYes);
    ASSERT_EQ(menu->auxWord1, cSaveMenu::kDone);
    Press(kNo);
    EXPECT_EQ(SlotResult(), 255);
    EXPECT_EQ(menu->auxWord1, cSaveMenu::kLeave);
    EXPECT_EQ(music->volume, 0);
    music->entry = before;
    music->volume = 256;
}

// Without the file image no file can be read and every file would look empty, so that one
// holding a game could be written over as empty. The file screens say so and close as Back
// would, judging no file and writing none; the quicksave screens, which read no file, still
// run; and the next menu, once the arena has room, asks for the buffer again.
TEST_F(SaveMenuTest, WithoutItsFileImageItSaysSoAndClosesJudgingNoFileAsEmpty) {
    constexpr const char* kStateText = "MES_CC_hcamp_str_table_Ins0005";
    cSaveMenuHh::ReleaseImageBufferForTest();  // as in a fresh process: no menu has taken it
    SpentArena arena({cSaveMenuHh::kImageBytes});
    struct Case {
        const char* what;
        int mode;
        uint32_t exitWord;
    } const cases[] = {{"save", 0, 0x02010000}, {"load", 2, 0x02000000}, {"clear-data save", 6, 0x02000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake = Fake{};
        for (int& file : fake.files) file = 1;  // every file holds a game
        MenuGameData::Get()->SetResultWord(0, 0);
        SndGetChannel(2)->soundId = 0;
        testing::internal::CaptureStderr();
        Open(c.mode);
        const bool screen = menu->loadSave != -1;
        const bool shownEmpty = screen && Shown(kStateText) && Label(kStateText) == "hcamp_str_table777";
        if (screen) Press(kYes);  // the player confirms what the screen offers
        RunOut();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(screen) << "no file screen without the file image";
        EXPECT_FALSE(shownEmpty) << "a file holding a game shown as empty";
        EXPECT_EQ(fake.reads, 0) << "no file judged";
        EXPECT_TRUE(fake.writes.empty()) << "nothing written";
        EXPECT_NE(LastSound(), 358) << "no load refused";
        EXPECT_EQ(word, c.exitWord) << "closed as Back closes";
        EXPECT_EQ(SlotResult(), 255) << "no file chosen";
        EXPECT_NE(err.find("[menu] the save menu has no storage for its file image"), std::string::npos) << err;
        menu.reset();
    }

    fake = Fake{};
    MenuGameData::Get()->SetResultWord(0, 255);
    Open(3);  // continue: the quicksave question
    EXPECT_NE(menu->loadSave, -1);
    Press(kYes);
    RunOut();
    EXPECT_EQ(word, 0x02000000u);
    EXPECT_EQ(SlotResult(), 0) << "resumed from the quicksave";
    menu.reset();

    arena.GiveBack();
    fake = Fake{};
    fake.files[0] = 1;
    Open(2);
    ASSERT_NE(menu->loadSave, -1) << "with room in the arena the buffer is asked for again";
    EXPECT_EQ(menu->judgement, 1);
    EXPECT_FALSE(Shown(kStateText)) << "the file's preview, not the empty file's text";
    EXPECT_EQ(Lines(), (std::vector<std::string>{"hcamp_str_table682", "-", "-"}));
    Press(kYes);
    RunOut();
    EXPECT_EQ(word, 0x02000000u);
    EXPECT_EQ(SlotResult(), 0) << "the first file is handed back";
}

TEST_F(SaveMenuTest, TheChosenWindowPatternColoursPaletteEntries1To7) {
    MenuGameData* data = MenuGameData::Get();
    const int pattern = data->GetOption(kMenuOptWindowPattern);
    uint16_t colours[7];
    for (int k = 0; k < 7; ++k) colours[k] = data->GetWindowSetColour(3, k);
    data->SetOption(kMenuOptWindowPattern, 3);
    for (int k = 0; k < 7; ++k) data->SetWindowSetColour(3, k, static_cast<uint16_t>(0x300 + k));
    Open(1);  // the quicksave question leaves the game data alone
    for (int k = 0; k < 7; ++k) EXPECT_EQ(menu->palette[1 + k], 0x300 + k) << k;
    data->SetOption(kMenuOptWindowPattern, pattern);
    for (int k = 0; k < 7; ++k) data->SetWindowSetColour(3, k, colours[k]);
}

// ---- the screen ------------------------------------------------------------------------

TEST_F(SaveMenuTest, TheTitleFollowsTheStateAndTheQuicksaveScreensHaveNoFiles) {
    struct Case {
        int mode;
        const char* title;
        bool files;
    } const cases[] = {{0, "hcamp_str_table7", true},   {1, "hcamp_str_table676", false},
                       {2, "hcamp_str_table692", true}, {3, "hcamp_str_table826", false},
                       {4, "hcamp_str_table827", false}, {6, "hcamp_str_table7", true}};
    fake.quick = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Open(c.mode);
        EXPECT_EQ(Label("MES_CC_hcamp_str_table_Ins0000"), c.title);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(Shown("IMG_Btn_001_Df_Ins000" + std::to_string(k)), c.files) << k;
            EXPECT_EQ(menu->fileTaps[k] >= 0, c.files) << k;
        }
        EXPECT_EQ(UiGetTapGroupCtrl()->Group(1) != nullptr, c.files);
        menu.reset();
    }
}

TEST_F(SaveMenuTest, EmptyAndDamagedFilesSayWhatTheyAre) {
    fake.files[1] = -1;
    Open(0);  // file 0, empty
    EXPECT_TRUE(Shown("MES_CC_hcamp_str_table_Ins0005"));
    EXPECT_EQ(Label("MES_CC_hcamp_str_table_Ins0005"), "hcamp_str_table777");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"hcamp_str_table674", "-", "-"})) << "an empty file can still be overwritten";
    EXPECT_TRUE(TapOn(kYes));
    EXPECT_FALSE(TapOn(kNo));
    EXPECT_EQ(UiGetTapGroupCtrl()->Group(0)->focusSound, kUiGroupNoSound) << "one button: no focus sound";
    Press(kFile0 + 1);
    EXPECT_EQ(menu->auxWord1, cSaveMenu::kDamaged);
    EXPECT_EQ(Label("MES_CC_hcamp_str_table_Ins0005"), "hcamp_str_table690");
    EXPECT_FALSE(Shown("NULL_FACE_M_Ins0000"));
}

TEST_F(SaveMenuTest, StarsOnlyForValidFilesWithTheFlag) {
    fake.files[0] = 1;
    fake.starFlag[0] = 1;
    fake.files[1] = -1;
    fake.starFlag[1] = 1;
    fake.files[2] = 1;
    fake.starFlag[2] = 0;
    fake.files[3] = 1;
    fake.starFlag[3] = 1;
    EmuMapWrite8(0x02000224, 3);  // the cursor on file 2
    Open(0);
    const bool expected[5] = {true, false, false, true, false};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Shown("NULL_STAR_Ins000" + std::to_string(k)), expected[k]) << k;
}

TEST_F(SaveMenuTest, TheQuicksaveQuestionShowsThePartyAndFace15ForStatus0x20) {
    // Two members: character 0 in position 0, character 3 (status 0x20) in position 2.
    BlockAt(592 + 0)[0] = 0x40;
    BlockAt(592 + 3)[0] = 0x40 | 2 << 3;
    BlockAt(kMenuRecordSize * 3 + 20)[0] = 0x20;
    // Face pictures that load: the plain face 15 and character 0's own (picture 0).
    for (int face : {0, 15})
        render_test::WriteFile(folder.Path(UiFacePathM(face)),
                               render_test::ReadFile(std::filesystem::path(QX7_TEST_DATA) / "effects" / "quarter.png"));
    Open(1);
    EXPECT_NE(UiGetMgr()->Pictures().Find(UiFacePathM(15)), nullptr) << "status 0x20: the plain face";
    EXPECT_NE(UiGetMgr()->Pictures().Find(UiFacePathM(0)), nullptr) << "character 0's own face";
    EXPECT_EQ(Lines(), (std::vector<std::string>{"hcamp_str_table677", "-", "-"}));
    EXPECT_TRUE(TapOn(kYes));
    EXPECT_TRUE(TapOn(kNo));
    EXPECT_EQ(UiGetTapGroupCtrl()->Group(0)->focusSound, 356);
    EXPECT_TRUE(Shown("NULL_FACE_M_Ins0000"));
    EXPECT_FALSE(Shown("NULL_FACE_M_Ins0001"));
    EXPECT_TRUE(Shown("NULL_FACE_M_Ins0002"));
    EXPECT_TRUE(Shown("IMG_Btn_Face_00_Ins0002"));
    EXPECT_FALSE(Shown("IMG_Btn_Face_00_Ins0003"));
    EXPECT_NE(menu->status[0], -1);
    EXPECT_NE(UiIsScreenShown(menu->status[0]), 0);
    EXPECT_EQ(UiIsScreenShown(menu->status[1]), 0);
}

TEST_F(SaveMenuTest, EachArrangementShowsItsMessages) {
    using Lines3 = std::vector<std::string>;
    struct Case {
        const char* what;
        int mode;
        int quick;
        int file0;
        std::vector<int> taps;
        Lines3 lines;
        bool yes, no;
    } const cases[] = {
        {"load", 2, 0, 1, {}, {"hcamp_str_table682", "-", "-"}, true, false},
        {"load over a quicksave", 2, 1, 1, {}, {"hcamp_str_table679", "hcamp_str_table682", "-"}, true, false},
        {"continue", 3, 1, 0, {}, {"hcamp_str_table679", "hcamp_str_table680", "-"}, true, true},
        {"new game", 4, 1, 0, {}, {"hcamp_str_table679", "hcamp_str_table681", "-"}, true, true},
        {"damaged file", 2, 0, -1, {}, {"hcamp_str_table683", "-", "-"}, true, false},
        {"damaged quicksave", 3, -1, 0, {}, {"hcamp_str_table684", "-", "-"}, true, true},
        {"saved", 0, 0, 0, {kYes}, {"hcamp_str_table675", "-", "hcamp_str_table915"}, false, true},
        {"quicksave done", 1, 0, 0, {kYes}, {"hcamp_str_table678", "-", "hcamp_str_table915"}, false, true},
        {"file deleted", 2, 0, -1, {kYes}, {"hcamp_str_table685", "-", "-"}, false, true},
        {"quicksave deleted", 3, -1, 0, {kYes}, {"hcamp_str_table686", "-", "-"}, false, true},
        {"save failed", 0, 0, 0, {kYes}, {"hcamp_str_table687", "-", "-"}, false, false},
        {"quicksave failed", 1, 0, 0, {kYes}, {"hcamp_str_table688", "-", "-"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake = Fake{};
        fake.quick = c.quick;
        fake.files[0] = c.file0;
        const bool failing = std::string(c.what).find("failed") != std::string::npos;
        fake.saveResult = fake.packResult = failing ? 1 : 0;
        EmuMapWrite8(0x02000224, 0);
        Open(c.mode);
        for (int tap : c.taps) Press(tap);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(TapOn(kYes), c.yes);
        EXPECT_EQ(TapOn(kNo), c.no);
        if (menu->auxWord1 == cSaveMenu::kDone) {
            EXPECT_EQ(Label("MES_CC_hcamp_str_table_Ins0004"), "hcamp_str_table828");
            EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 0);
            EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(0), 1);
        }
        menu.reset();
    }
}

}  // namespace
}  // namespace save_menu_test
