// The battle command tree over planted battle RAM with a UI manager and headless layouts
// of every screen the tree creates (each holding the instance names its code uses).
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../ui/screen_layout_builder.h"
#include "../ui/touch_support.h"
#include "../ui/ui_mgr_support.h"
#include "battle_ram_fixture.h"
#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/command_button.h"
#include "app/app.h"
#include "app/frame.h"
#include "machine/cpu_state.h"
#include "machine/screen_mode.h"
#include "render/battle_drawers.h"
#include "store/buttons.h"
#include "store/display.h"
#include "store/param_record.h"
#include "sound/sound_bridge.h"
#include "ui/flb_layout.h"
#include "ui/flb_object.h"
#include "ui/flb_object_manager.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace battletree {

using screenlayout::Instance;
using screenlayout::Names;

// The instance names each row's code looks up, by screen-table row.
inline void WriteBattleLayouts(const render_test::DataFolder& folder) {
    const char* corner = "COMMON_Common_anime_Btn_013_On_Ins0000";
    std::vector<std::pair<int, std::vector<Instance>>> rows = {
        {104, {{"COMMON_Common_Battle_Cmd_Ins0010", 0, 300}, {"COMMON_Common_Battle_Cmd_Ins0011", 0, 200},
               {"COMMON_Common_Battle_Cmd_Ins0020", 0, 300}, {"COMMON_Common_Battle_Cmd_Ins0021", 0, 220},
               {"COMMON_Common_Battle_Cmd_Ins0030", 0, 300}, {"COMMON_Common_Battle_Cmd_Ins0031", 0, 240},
               {"COMMON_Common_Battle_Cmd_Ins0040", 0, 300}, {"COMMON_Common_Battle_Cmd_Ins0041", 0, 260},
               {"SCISSOR_Ins0000"}, {"SCISSOR_Ins0001"}, {"SCISSOR_Ins0004"}}},
        {118, Names({corner, "IMG_Ico_BattleCom_Back_00_Ins0000", "IMG_Ico_BattleCom_Auto_00_Ins0000",
                     "NULL_IMG_Ico_BattleCom_Auto_01_Ins0000"})},
        {119, Names({corner, "IMG_Ico_BattleCom_Escape_00_Ins0000", "NULL_IMG_Ico_BattleCom_Escape_01_Ins0000",
                     "IMG_Btn_000_Df_Ins0000", "IMG_Ico_All_00_Ins0000", "IMG_Ico_All_01_Ins0000",
                     "COMMON_Common_anime_Btn_000_On_Ins0000", "IMG_Btn_000_Off_Ins0000", "IMG_Btn_013_Df_Ins0000"})},
        {120, Names({"COMMON_Common_anime_Btn_006_On_Ins0000"})},
        {127, Names({"MES_CC_battle_mes_Ins0000"})},
        {128, Names({"COMMON_Common_Field_win_3line_Ins0000"})},
        {129, Names({"MES_LT_S000M_Ins0000", "MES_LT_S000M_Ins0001", "MES_LT_S000M_Ins0002"})},
        {140, {{"TAP_Ins0000", 400, 10}, {corner, 400, 10}}},
        {141, {{"TAP_Ins0000", 100, 100}}},
        {143, Names({"COMMON_Common_anime_Btn_008_On_Ins0000", "NULL_IMG_Tutorial_Battle_00_Ins0000",
                     "NULL_IMG_Tutorial_Battle_01_Ins0000", "MES_LT_hcamp_str_table918_Ins0000",
                     "MES_LT_hcamp_str_table919_Ins0000"})},
        {22, Names({"MES_LC_num_time_Ins0000"})},
        // The character menus: window, gauge, command buttons and their focus, the New
        // layout's tab pieces, and target selection's cursors.
        {105, Names({"SCISSOR_Ins0000", "SCISSOR_Ins0001", "AREA_Ins0001", "AREA_Ins0002", "IMG_Scrollbar_00_Ins0000",
                     "NULL_SDCHARA_Ins0000", "MES_RC_hp_Ins0000", "MES_RC_maxhp_Ins0000", "MES_RC_mp_Ins0000",
                     "MES_RC_maxmp_Ins0000", "MES_LC_hcamp_str_table101_Ins0000", "MES_LC_hcamp_str_table103_Ins0000",
                     "MES_CC_hcamp_str_table557_Ins0001", "COMMON_Common_anime_Buttlegage_Ins0000"})},
        {106, Names({"AREA_Ins0000", "MES_LC_h_com_mes_Ins0000", "MES_CC_h_mon_mes_Ins0000", "IMG_Btn_022_Off_Ins0000",
                     "COMMON_Common_anime_Btn_022_On_Ins0000", "IMG_Ico_BattleCom_Fight_00_Ins0000",
                     "IMG_ErasingParts_Ins0000"})},
        {107, Names({"IMG_Ico_BattleGauge_Base_00_Ins0000", "IMG_Ico_BattleGauge_Trans_00_Ins0000"})},
        {117, Names({"IMG_Cur_M_Left_00_Ins0000", "IMG_Cur_M_Right_00_Ins0000"})},
        {146, Names({"SCISSOR_Ins0000", "SCISSOR_Ins0001", "NULL_SDCHARA_Ins0000", "MES_RC_hp_Ins0000",
                     "MES_RC_mp_Ins0000", "COMMON_Common_anime_CharaBlink_Ins0000",
                     "COMMON_Common_anime_Buttlegage_Ins0000", "Common_Common_Battle_ButtonMenu_Ins0000",
                     "Common_Common_Battle_ButtonMenu_Ins0001", "Common_Common_Battle_ButtonMenu_Ins0002",
                     "Common_Common_Battle_ButtonMenu_Ins0003"})},
        {147, Names({"AREA_Ins0000", "MES_LC_h_com_mes_Ins0000", "MES_CC_h_mon_mes_Ins0000", "IMG_Btn_030_Off_Ins0000",
                     "COMMON_Common_anime_Btn_030_On_Ins0000", "IMG_Ico_BattleCom_Fight_00_Ins0000",
                     "IMG_Ico_BattleCom_Menber_00_Ins0000"})},
        {149, Names({"IMG_Buttlegage_L_Ins0000"})},
    };
    for (int row : {108, 109, 110, 111, 112}) rows.push_back({row, Names({"IMG_DEBUG_Window_00_Ins0000"})});
    // The region selects of the four formation sides: their areas and the areas' frames.
    const std::vector<std::vector<const char*>> sideAreas = {{"01", "00"}, {"10", "11"}, {"21", "20", "22"}, {"30", "32", "31"}};
    for (int side = 0; side < 4; ++side) {
        std::vector<Instance> areas;
        for (const char* d : sideAreas[static_cast<size_t>(side)]) {
            areas.push_back({std::string("AREA_Ins00") + d});
            areas.push_back({std::string("IMG_DEBUG_Window_00_Ins00") + d});
        }
        rows.push_back({113 + side, areas});
    }
    for (int row : {121, 122, 123, 124, 125, 126, 142, 145, 148, 150, 185}) rows.push_back({row, {}});
    EXPECT_TRUE(screenlayout::WriteRows(folder, rows));
}

// Whether the named instance is in the screen's picture: included and not hidden.
inline bool InstanceVisible(int handle, const char* name) {
    const cUiFlbBase* screen = UiGetScreen(handle);
    CFlb* layout = screen != nullptr ? screen->Layout() : nullptr;
    if (layout == nullptr || layout->GetRootTimeline().IsExcluded(name)) return false;
    CFlbObjectManager& objects = layout->GetObjectManager();
    const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name));
    return object != nullptr && object->overrides.visible != 0;
}

inline void Buttons(uint32_t pressed) {
    auto* state = const_cast<ButtonState*>(AppGetButtonState());
    state->held = 0;
    state->pressed = pressed;
    state->released = 0;
    state->repeat = 0;
}

class TreeTest : public battleram::BattleRamTest {
protected:
    void SetUp() override {
        BattleRamTest::SetUp();
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        UiMgrInit();
        mgr = UiGetMgr();
        ASSERT_NE(mgr, nullptr);
        WriteBattleLayouts(folder);
        AppResetParam();
        SndSetCurrentMusic(0x10);
        BCmdSetTutorialRequest(0);
        for (int s = 0; s < 4; ++s) SetCharacter(s, s + 1);
    }
    void TearDown() override {
        if (focusEvents) {
            AppResetFrameState();
            GfxSetBattleDrawers(0);
            EmuScreenMode = screenModeBefore;
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
        }
        Buttons(0);
        BCmdSetPaused(0, 0);
        BCmdSetMode(0);
        BCmdUpdate();
        BCmdManagerGet()->pauseRequested = 0;
        BCmdManagerGet()->pausedLastFrame = 0;
        BCmdBlankMessageLines();
        BCmdRestoreMessageLines();
        BCmdClearMessageWindowRequest();
        BCmdSetTutorialRequest(0);
        SndSetCurrentMusic(0);
        touch_test::ClearTouches();
        while (mgr != nullptr && !mgr->Records().empty()) mgr->DestroyScreen(mgr->Records().front().handle, true);
        UiMgrShutdown();
        AppRunningFlag = 1;
        UiPropagationLevel = 0;
        AppResetParam();
        BattleRamTest::TearDown();
    }

    // Enters a battle and runs the update until the rounds run (state 3).
    void StartBattle() {
        BCmdSetMode(1);
        BCmdUpdate();
        BCmdSetMode(2);
        BCmdUpdate();
    }
    static cBattleCommand& Tree() { return *BCmdGetCommand(); }
    // The pad's keys held, pressed and repeating (0: none), for the frames that follow.
    static void Keys(uint32_t keys) {
        auto* state = const_cast<ButtonState*>(AppGetButtonState());
        state->held = keys;
        state->pressed = keys;
        state->released = 0;
        state->repeat = keys;
    }
    // One host frame of the battle interface and the screens with their taps.
    static void Frame() {
        BCmdUpdate();
        UiUpdateScreens();
    }
    // Buttons pressed as the player presses them: newly pressed and held for one host
    // frame, then let go; host frames run until `done` holds, `frames` at most (all of them
    // without `done`). Answers whether `done` held.
    static bool Press(uint32_t buttons, const std::function<bool()>& done = nullptr, int frames = 15) {
        auto* state = const_cast<ButtonState*>(AppGetButtonState());
        state->held = buttons;
        state->pressed = buttons;
        for (int frame = 0; frame < frames; ++frame) {
            Frame();
            if (frame == 0) Buttons(0);
            if (done && done()) return true;
        }
        return !done;
    }
    // The host's event pump in a battle on screen (battle screen mode, the battle drawers
    // on), for the focus events of FocusEvent.
    void TakeFocusEvents() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        focusEvents = true;
        AppResetFrameState();
        screenModeBefore = EmuScreenMode;
        EmuScreenMode = kScreenModeBattle;
        GfxSetBattleDrawers(1);
    }
    // The window losing or regaining its focus, taken by the host's event pump.
    static void FocusEvent(SDL_WindowEventID id) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        AppPumpEvents();
    }
    // A finger put down on the middle of a tap and lifted there, a frame each.
    static void TapAt(int handle, int tapId) {
        int l = 0, t = 0, r = 0, b = 0;
        ASSERT_NE(UiGetTapBounds(handle, tapId, &l, &t, &r, &b), 0);
        const float x = (l + r) / 2.0f, y = (t + b) / 2.0f;
        touch_test::Touch(touch_test::Ev::kDown, x, y);
        Frame();
        touch_test::Touch(touch_test::Ev::kUp, x, y);
        Frame();
        touch_test::Touch(touch_test::Ev::kNone);
        Frame();
    }
    // The shown button of a command in a slot's menu (null when none shows it), and the
    // player deciding it.
    static cBattleCommand::cCommandButton* CommandButton(int slot, int command) {
        for (cBattleCommand::cCommandButton* b : Tree().model->charMenus[static_cast<size_t>(slot)]->model->buttons)
            if (b->model->kind == cBattleCommand::cCommandButton::kCommand && b->model->id == command &&
                b->view->IsShownWithInput())
                return b;
        return nullptr;
    }
    void DecideButton(int slot, int command) {
        const cBattleCommand::cCommandButton* button = CommandButton(slot, command);
        ASSERT_NE(button, nullptr) << "command " << command << " of slot " << slot;
        mgr->DecideTap(button->view->handle, button->view->tapId);
    }
    // The player choosing a command on a slot's classic menu with the pad's keys: Right
    // until the slot's menu takes the keys, Down or Up until its cursor is on the command's
    // button, then the confirm key; each key held for a frame and let go for one.
    void ChooseByKeys(int slot, int command) {
        const cBattleCommand::cCommandButton* button = CommandButton(slot, command);
        ASSERT_NE(button, nullptr) << "command " << command << " of slot " << slot;
        const auto& buttons = Tree().model->charMenus[static_cast<size_t>(slot)]->model->buttons;
        const int entry = static_cast<int>(std::find(buttons.begin(), buttons.end(), button) - buttons.begin());
        const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
        const int group = 11 + slot;
        const auto press = [](uint32_t key) {
            Keys(key);
            Frame();
            Keys(0);
            Frame();
        };
        Keys(0);
        Frame();
        for (int i = 0; i < 4 && groups.GetCurrentGroup() != group; ++i) press(kButtonRight);
        ASSERT_EQ(groups.GetCurrentGroup(), group) << "slot " << slot << "'s menu takes the keys";
        for (int i = 0; i < 10 && groups.GetGroupCursor(group) != entry; ++i)
            press(groups.GetGroupCursor(group) < entry ? kButtonDown : kButtonUp);
        ASSERT_EQ(groups.GetGroupCursor(group), entry) << "command " << command << " of slot " << slot;
        press(kButtonConfirm);
    }
    static int State() { return BCmdManagerGet()->state; }
    // The screen of a screen-table id string, or null.
    cUiFlbBase* ScreenNamed(const char* id) const {
        for (const auto& r : mgr->Records())
            if (r.screen != nullptr && std::strcmp(r.screen->idString, id) == 0) return r.screen;
        return nullptr;
    }
    static MobileOptionView& Options() { return cMobileAdditionalParam::GetInstance()->Options(); }
    // Every party slot ready to choose (flags 0-3 set) and without control sub-list.
    static void PlantReadyParty() {
        for (int s = 0; s < 4; ++s) {
            SetReady(s, true);
            SetCombatantFlags(s, 0x0F);
            SetB(0x020032B8 + 2 * s, 255);
        }
    }
    // A ready party whose sixteen command lists are all empty, against monster 1.
    static void PlantPartyWithoutCommands() {
        PlantReadyParty();
        for (int s = 0; s < 4; ++s)
            for (int e = 0; e < 4; ++e) SetCommandList(s, e, 255, 0, 0);
        PlantMonster(0, 1, 100);
    }
    static uint8_t& Flag(int n) { return cMobileAdditionalParam::GetInstance()->Flags().area[n]; }

    bool focusEvents = false;
    uint8_t screenModeBefore = 0;
    flbtest::FakeTexManager textures;
    render_test::DataFolder folder;
    cUiMgr* mgr = nullptr;
};

}  // namespace battletree
