// The phantom beast menu's test fixture: host frames over a headless UI manager with
// small layouts of the menu's screens, the beast order table as the identity (position n
// shows beast n), fourteen characters with no beast, and the menu opened through its
// runner for a party position while the player's keys and finger act frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "../ui/flb_test_support.h"
#include "../ui/screen_layout_builder.h"
#include "../ui/touch_support.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/display.h"
#include "machine/memory_map.h"
#include "menus/interrupt.h"
#include "menus/menu_runners.h"
#include "menus/phantom_beast_menu.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"
#include "list_player_input.h"
#include "menu_frame_driver.h"

namespace phantom_beast_fixture {

constexpr uint32_t kBeastOrder = 0x0862CC40;
constexpr uint32_t kOwnedBits = 0x02039000;

// What the player does in one host frame, after that frame's work (the next frame reads
// it), with the open menu at hand to look at.
using Beat = std::function<void(cPhantomBeastMenu&)>;

class PhantomBeastMenuTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        UiMgrInit();
        ASSERT_NE(UiGetMgr(), nullptr);
        ASSERT_EQ(AppCreateInputObjects(), 1);
        AppSetConfirmStyle(2);  // the confirm slot confirms
        AppSetKeyInputMode(0);
        touch_test::ClearTouches();
        for (uint32_t i = 0; i < 33; ++i) {
            saved_.push_back({kBeastOrder + i, EmuMemory::Rom()[kBeastOrder + i - kEmuRomBase]});
            EmuMemory::Rom()[kBeastOrder + i - kEmuRomBase] = static_cast<uint8_t>(i + 1);
        }
        for (int c = 0; c < 14; ++c) {
            RecordOf(c)[0] = static_cast<uint8_t>(c);
            RecordOf(c)[30] = 255;
        }
        using screenlayout::Instance;
        std::vector<std::pair<int, std::vector<Instance>>> rows = {
            {93,
             {{"TAP_Ins0020", 300, 0},
              {"TAP_Ins0021", 320, 0},
              {"AREA_Ins0000", 0, 0},
              {"AREA_Ins0001"},
              {"IMG_Scrollbar_00_Ins0000"},
              {"SCISSOR_Ins0000"},
              {"SCISSOR_Ins0001"},
              {"SCISSOR_Ins0100"},
              {"SCISSOR_Ins0101"},
              {"COMMON_Common_anime_Btn_Arrow_00_On_Ins0000"},
              {"COMMON_Common_anime_Btn_Arrow_00_On_Ins0001"},
              {"COMMON_Common_Bg_Ins0000"},
              {"COMMON_Common_PhantomBeast_Ins0000", 0, 0},
              {"COMMON_Common_PhantomBeast_change_Ins0000"},
              {"COMMON_Common_CharaInfo_PhantomBeast_Ins0000"},
              {"NULL_PB_Ins0000"}}},
            {46,
             {{"AREA_Ins0000", 0, 0},
              {"COMMON_Common_anime_Btn_009_On_Ins0000"},
              {"COMMON_Common_anime_Cur_S_Ins0000"},
              {"NULL_FACE_S_Ins0000"},
              {"NULL_STAR_Ins0000"},
              {"NULL_IMG_Ico_Crystal_00_Ins0000"}}},
            {47, {{"TAP_Ins0001", 40, 0}, {"COMMON_Common_anime_Btn_004_On_Ons0000"}, {"COMMON_Common_anime_Btn_004_On_Ons0001"}}},
            {263, {{"COMMON_Common_anime_Cur_S_Ins0000"}, {"COMMON_Common_Status_Ins0000"}, {"NULL_FACE_M_Ins0000"}}},
        };
        for (int row : {7, 10, 181, 186, 203, 216}) rows.push_back({row, {}});
        ASSERT_TRUE(screenlayout::WriteRows(folder, rows));
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        Beats().clear();
        InputDevicesGet()->Keyboard().State().Clear();
        AppSetConfirmStyle(-1);
        for (const auto& [address, value] : saved_) EmuMemory::Rom()[address - kEmuRomBase] = value;
        touch_test::ClearTouches();
        AppSetKeyInputMode(0);
        if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) groups->DeleteAllGroups();
        while (UiGetMgr() != nullptr && !UiGetMgr()->Records().empty())
            UiGetMgr()->DestroyScreen(UiGetMgr()->Records().front().handle, true);
        UiMgrShutdown();
        MenuFrameTest::TearDown();
    }

    static void Own(int beast) { EmuMapWrite8(kOwnedBits + beast / 8, EmuMapRead8(kOwnedBits + beast / 8) | 1u << (beast % 8)); }

    using Beat = phantom_beast_fixture::Beat;

    // Runs the menu through its runner for the member at a party position, one beat a
    // frame; every frame starts with the keys let go. Once the beats are done the back key
    // leaves. Answers the runner's request word.
    static uint32_t Play(int position, std::vector<Beat> beats) {
        Beats() = std::move(beats);
        Next() = 0;
        SetFrameAction(&OnFrame);
        const uint32_t word = MenuRunPhantomBeast(position);
        SetFrameAction(nullptr);
        EXPECT_EQ(Next(), Beats().size()) << "the menu left before the player was done";
        Beats().clear();
        listinput::HoldKeys({});
        return word;
    }
    // Looks at the open menu in its first frame, then leaves by the back key.
    static uint32_t RunOpen(int position, Beat body) { return Play(position, {std::move(body)}); }

    // Beats: keys held for one frame (a press), frames without input, a finger on a row.
    static Beat Press(std::initializer_list<int> slots) {
        const std::vector<int> held(slots);
        return [held](cPhantomBeastMenu&) {
            InputState& keyboard = InputDevicesGet()->Keyboard().State();
            for (int slot : held) keyboard.Set(slot, true);
        };
    }
    static Beat Idle() {
        return [](cPhantomBeastMenu&) {};
    }
    static Beat Finger(int row, touch_test::Ev ev) {
        return [row, ev](cPhantomBeastMenu& menu) {
            ASSERT_TRUE(listinput::FingerOnTap(menu.items[row].handle, menu.items[row].tap, ev)) << "row " << row;
        };
    }
    // n presses of one key, each followed by a frame with the key let go.
    static void Presses(std::vector<Beat>& beats, int slot, int n) {
        for (int i = 0; i < n; ++i) {
            beats.push_back(Press({slot}));
            beats.push_back(Idle());
        }
    }
    // A finger put down on a row in one frame and lifted in the next, then a frame.
    static void TapRow(std::vector<Beat>& beats, int row) {
        beats.push_back(Finger(row, touch_test::Ev::kDown));
        beats.push_back(Finger(row, touch_test::Ev::kUp));
        beats.push_back(Idle());
    }
    static void Wait(std::vector<Beat>& beats, int frames) {
        for (int i = 0; i < frames; ++i) beats.push_back(Idle());
    }

    flbtest::FakeTexManager textures;
    render_test::DataFolder folder;

private:
    static std::vector<Beat>& Beats() {
        static std::vector<Beat> beats;
        return beats;
    }
    static size_t& Next() {
        static size_t next = 0;
        return next;
    }
    static void OnFrame() {
        auto* menu = dynamic_cast<cPhantomBeastMenu*>(cInterrupt::Current());
        if (menu == nullptr) return;
        listinput::HoldKeys({});
        if (Next() < Beats().size()) {
            const Beat beat = Beats()[Next()++];
            beat(*menu);
        } else {
            listinput::HoldKeys({listinput::keys::kBack});
        }
    }

    std::vector<std::pair<uint32_t, uint8_t>> saved_;
};

}  // namespace phantom_beast_fixture
