// The title-logo presentation over real host frames and the real title screen, decided
// by a finger on its entries: the grace frames, the decided entries and what Cleanup
// leaves, key navigation between the tap groups, the time-out with its music fade, the
// display registers, and the blinking cursor object.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "store/achievements.h"
#include "store/buttons.h"
#include "store/virtual_pad.h"
#include "machine/memory_map.h"
#include "menus/menu_runners.h"
#include "menus/title_logo.h"
#include "render/blend.h"
#include "render/fade_controls.h"
#include "render/opening_layers.h"
#include "platform/audio_device.h"
#include "sound/sound_bridge.h"
#include "sound/sound_system.h"
#include "support/title_screens.h"
#include "support/one_song_bank.h"
#include "ui/tap_group.h"
#include "frame_keys.h"
#include "hh_resource_builder.h"
#include "menu_frame_driver.h"

namespace title_logo_test {
namespace {

// The title with a hook at each blank of its main loop (the frame's input is read by
// then: buttons set here are seen by the next iteration).
class Title : public cQX7TitleLogo {
public:
    void OnVBlank() override {
        cQX7TitleLogo::OnVBlank();
        if (inMain && onBlank) onBlank(*this);
    }
    void Main() override {
        inMain = true;
        cQX7TitleLogo::Main();
        inMain = false;
    }
    bool inMain = false;
    std::function<void(Title&)> onBlank;
};

void Buttons(uint32_t pressed, uint32_t repeat) {
    auto* state = const_cast<ButtonState*>(AppGetButtonState());
    state->held = state->pressed = pressed;
    state->released = 0;
    state->repeat = repeat;
}

class TitleLogoTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        ASSERT_EQ(AppCreateInputObjects(), 1);
        AppSetKeyInputMode(0);
        Buttons(0, 0);
    }
    void TearDown() override {
        AppSetKeyInputMode(0);
        Buttons(0, 0);
        GfxDisableTapToAdvance();
        GfxClearOpeningFromTitle();
        MenuFrameTest::TearDown();
    }
};

TEST_F(TitleLogoTest, ADecidedEntryGivesItsResultAfterTheGraceFramesAndSetsUpTheOpening) {
    struct Case {
        int state;
        uint8_t result;
        int achievementCalls;
        int padActive, tapToAdvance;
    } const cases[] = {{1, 4, 0, 1, 0}, {2, 1, 1, 0, 1}, {3, 2, 0, 1, 0}};
    for (const Case& c : cases) {
        PendingReset();
        titlescreens::Screens screens;
        EmuMapWrite8(0x02000201, 3);  // every entry shown
        titlescreens::DecideState(c.state);
        SetFrameAction(titlescreens::AnswerTitle);
        Title title;
        title.Run();
        // The entry was decided in the first frame.
        EXPECT_EQ(title.frameCounter, 33u) << "nothing is asked in the first 32 frames";
        EXPECT_EQ(MenuTitleResult, c.result);
        EXPECT_EQ(titlescreens::TitlesSeen(), 1);
        EXPECT_EQ(titlescreens::OpenTitle(), nullptr) << "the title screen is closed";
        EXPECT_EQ(GfxIsScreenFrozen(), 1);
        EXPECT_EQ(AppVirtualPadState.active, c.padActive) << c.state;
        EXPECT_EQ(GfxIsOpeningFromTitle(), c.result == 1 ? 1 : 0) << c.state;
        GfxUnfreezeScreen();
        SetFrameAction(nullptr);
    }
    // The runner gives the result back as one byte.
    PendingReset();
    titlescreens::Screens screens;
    EmuMapWrite8(0x02000201, 3);
    titlescreens::DecideState(3);
    SetFrameAction(titlescreens::AnswerTitle);
    EXPECT_EQ(MenuRunTitleLogo(0x170000), 2);
    SetFrameAction(nullptr);
}

TEST_F(TitleLogoTest, DisplayRegistersArriveAtTheFirstBlankAndVideoMemoryIsClearedAtTheEnd) {
    titlescreens::Screens screens;
    EmuMapWrite8(0x02000201, 2);
    titlescreens::DecideState(1);
    SetFrameAction(titlescreens::AnswerTitle);
    EmuMemory::Vram()[0x100] = 0x77;
    Title title;
    title.Run();
    SetFrameAction(nullptr);
    const std::pair<uint32_t, uint16_t> registers[] = {{0x04000000, 0x1140}, {0x04000008, 0x008D},
                                                       {0x0400000A, 0x0808}, {0x0400000C, 0x1F0A},
                                                       {0x04000050, 0x1500}, {0x04000052, 0x1F00}};
    for (auto [address, value] : registers) EXPECT_EQ(EmuMapRead16(address), value) << std::hex << address;
    EXPECT_EQ(EmuMemory::Vram()[0x100], 0);
    EXPECT_EQ(SndGetCurrentMusic(), 1) << "the title music";
}

// With a one-song bank in a data folder the title music really plays: coming back to the
// title from one of its menus finds it playing and lets it go on.
TEST_F(TitleLogoTest, BackOnTheTitleThePlayingTitleMusicGoesOn) {
    OneSongBank bank(1, "titlemusic");
    ASSERT_TRUE(bank.Ready());
    SndPlaySoundById(1);
    const uint32_t handle = SndGetChannel(0)->handle;
    EXPECT_TRUE(SndIsSoundPlaying(1));

    {
        titlescreens::Screens screens;  // its data folder is left before the bank's
        EmuMapWrite8(0x02000201, 2);
        titlescreens::DecideState(1);
        SetFrameAction(titlescreens::AnswerTitle);
        Title title;
        title.Run();
        SetFrameAction(nullptr);
    }
    EXPECT_EQ(SndGetChannel(0)->handle, handle) << "the music was not started again";
    EXPECT_TRUE(SndIsSoundPlaying(1));
}

TEST_F(TitleLogoTest, KeysMoveBetweenGroupsWithEnabledEntries) {
    UiTapGroupCtrlInit();
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    ASSERT_NE(groups, nullptr);
    groups->DeleteAllGroups();
    for (int slot = 0; slot < 3; ++slot) {
        auto* g = UiNewTapGroupTable(1, 0);
        if (slot != 2) g->AddEntry(7, slot);  // group 2 has no entries
        groups->SetGroup(slot, g);
    }
    Title title;
    // Key mode off: arrows do nothing to the groups.
    Buttons(kButtonLeft, kButtonLeft);
    title.NavigateGroups();
    EXPECT_EQ(groups->GetCurrentGroup(), -1);

    AppSetKeyInputMode(1);
    ASSERT_EQ(AppIsKeyInputMode(), 1);
    const uint32_t steps[] = {0, kButtonLeft, kButtonLeft, kButtonRight, kButtonRight, 0};
    std::vector<int> seen;
    for (uint32_t repeat : steps) {
        Buttons(0, repeat);
        title.NavigateGroups();
        seen.push_back(groups->GetCurrentGroup());
    }
    // Group 1 at the remembered entry first; left to 0, left past the empty 2 to 1,
    // right past 2 to 0, right to 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 0, 1, 1}));

    // With no other group enabled nothing moves.
    groups->SetEntryEnabled(0, 0, false);
    Buttons(0, kButtonRight);
    title.NavigateGroups();
    EXPECT_EQ(groups->GetCurrentGroup(), 1);
    groups->DeleteAllGroups();
}

// A keys player on the title: this PC's input driver never reports a status, yet a
// direction pressed after the grace frames turns key mode on, so Left and Right then
// step between the title's tap groups. The title's screens make group 1 (its entries);
// the corner buttons' group 2 is added with its two buttons enabled, group 0 left empty.
TEST_F(TitleLogoTest, ADirectionThenLeftOrRightReachesTheCornerButtonsGroup) {
    const framekeys::FrameKeyboard keyboard;
    titlescreens::Screens screens;
    EmuMapWrite8(0x02000201, 3);
    SetFrameAction(titlescreens::AnswerTitle);  // decides nothing until told
    struct Step {
        uint32_t frame;
        SDL_Scancode key;
    } const steps[] = {{40, SDL_SCANCODE_DOWN}, {50, SDL_SCANCODE_RIGHT}, {60, SDL_SCANCODE_LEFT}, {70, SDL_SCANCODE_LEFT}};
    std::vector<int> seen;  // the current group a few frames after each press
    Title title;
    title.onBlank = [&](Title& t) {
        cTapGroupCtrl* groups = UiGetTapGroupCtrl();
        if (groups == nullptr) return;
        if (t.frameCounter == 1) {
            auto* corner = UiNewTapGroupTable(1, 0);
            corner->AddEntry(7, 0);
            corner->AddEntry(7, 1);
            groups->SetGroup(2, corner);
        }
        for (const Step& s : steps) {
            if (t.frameCounter == s.frame) framekeys::Push(s.key, true);
            if (t.frameCounter == s.frame + 1) framekeys::Push(s.key, false);
            if (t.frameCounter == s.frame + 8) seen.push_back(groups->GetCurrentGroup());
        }
        if (t.frameCounter == 80) titlescreens::DecideState(1);
    };
    title.Run();
    SetFrameAction(nullptr);
    EXPECT_EQ(AppGetInputDriverStatus(), 0);
    // Down leaves the title's entries current; Right to the corner buttons, Left back to
    // the entries, Left past the empty group 0 round to the corner buttons.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(AppIsKeyInputMode(), 1);
    EXPECT_EQ(MenuTitleResult, 4) << "the title still ends by its decided entry";
}

// The confirm is no direction: with no tap group current (the title's entries put aside
// after the grace frames, so that the confirm decides nothing) it leaves key mode off;
// a direction then turns it on, and the next frame puts the title's entries current
// again.
TEST_F(TitleLogoTest, TheConfirmLeavesKeyModeOffAndADirectionTurnsItOn) {
    const framekeys::FrameKeyboard keyboard;
    titlescreens::Screens screens;
    EmuMapWrite8(0x02000201, 3);
    SetFrameAction(titlescreens::AnswerTitle);  // decides nothing until told
    bool confirmSeen = false;
    SDL_Scancode confirmKey = SDL_SCANCODE_RETURN;
    int keyModeAfterConfirm = -1, keyModeAfterDown = -1, groupAfterDown = -2;
    Title title;
    title.onBlank = [&](Title& t) {
        cTapGroupCtrl* groups = UiGetTapGroupCtrl();
        if (groups == nullptr) return;
        if (t.frameCounter == 33) groups->SelectGroup(-1, -1);
        // The confirm held for a few frames: Return gives it, or Backspace in the style
        // where the two are swapped.
        if (t.frameCounter == 34) {
            confirmKey = AppGetConfirmStyle() == 1 ? SDL_SCANCODE_BACKSPACE : SDL_SCANCODE_RETURN;
            framekeys::Push(confirmKey, true);
        }
        if (t.frameCounter > 34 && t.frameCounter <= 38)
            confirmSeen = confirmSeen || (AppGetButtonState()->held & kButtonConfirm) != 0;
        if (t.frameCounter == 38) framekeys::Push(confirmKey, false);
        if (t.frameCounter == 42) {
            keyModeAfterConfirm = AppIsKeyInputMode();
            framekeys::Push(SDL_SCANCODE_DOWN, true);
        }
        if (t.frameCounter == 43) framekeys::Push(SDL_SCANCODE_DOWN, false);
        if (t.frameCounter == 50) {
            keyModeAfterDown = AppIsKeyInputMode();
            groupAfterDown = groups->GetCurrentGroup();
            titlescreens::DecideState(1);
        }
    };
    title.Run();
    SetFrameAction(nullptr);
    EXPECT_TRUE(confirmSeen) << "the frames read the confirm";
    EXPECT_EQ(keyModeAfterConfirm, 0) << "the confirm is not a direction";
    EXPECT_EQ(keyModeAfterDown, 1);
    EXPECT_EQ(groupAfterDown, 1) << "the title's entries";
    EXPECT_GT(title.frameCounter, 50u) << "the confirm decided nothing";
}

TEST_F(TitleLogoTest, TheTimeOutFadesOutThenFadesTheMusicAndEndsWithResultZero) {
    GfxDestroyFadeManager();
    GfxCreateFadeObjects();
    titlescreens::Screens screens;  // a title nobody decides
    SetFrameAction(titlescreens::AnswerTitle);
    MenuTitleResult = 9;
    // The music channel holds the title music's row (no sound data plays here).
    SoundChannel* music = SndGetChannel(0);
    const SoundEntry* before = music->entry;
    music->entry = SndSoundEntryOf(1);
    ASSERT_NE(music->entry, nullptr);
    std::vector<int> volumes;
    int fadeFrames = -1, fadeDirection = -1;
    Title title;
    title.onBlank = [&](Title& t) {
        // The fade manager draws nothing here: its fade-out ends when asked.
        if (t.state == 4)
            if (cFadeMgr* fade = GfxGetFadeManager()) {
                if (fadeFrames < 0) fadeFrames = fade->frameCount, fadeDirection = fade->direction;
                fade->finishCounter = 2;
            }
        if (t.running == 0) volumes.push_back(SndGetChannel(0)->volume);
    };
    title.Run();
    music->entry = before;
    GfxDestroyFadeManager();
    EXPECT_EQ(MenuTitleResult, 0);
    EXPECT_EQ(title.frameCounter, 6162u) << "6161 frames to the time-out, one more for the fade";
    EXPECT_EQ(fadeFrames, 16) << "a 16-frame fade-out";
    EXPECT_EQ(fadeDirection, 1);
    ASSERT_EQ(volumes.size(), 17u);  // the last frame of the loop, then the 16 music steps
    EXPECT_EQ(volumes[1], 256);
    EXPECT_EQ(volumes[2], 241);
    EXPECT_EQ(volumes[16], 31);
    SetFrameAction(nullptr);
    EXPECT_EQ(titlescreens::TitlesSeen(), 1);
    EXPECT_EQ(titlescreens::OpenTitle(), nullptr) << "the title screen was closed";
    EXPECT_EQ(AppVirtualPadState.active, 1);
}

TEST_F(TitleLogoTest, ATimeOutFadeThatNeverEndsIsWaitedFor600Frames) {
    GfxDestroyFadeManager();
    Title title;
    title.Run();
    EXPECT_EQ(MenuTitleResult, 0);
    EXPECT_EQ(title.frameCounter, 6761u);
}

TEST_F(TitleLogoTest, ABlinkingCursorShowsEverySecondCall) {
    cCommonObj cursor;
    cursor.SetX(3);
    cursor.SetObjFlags(0x1234);
    cursor.SetKind(10);  // set up afresh: the common cursor's bank and tiles
    EXPECT_EQ(cursor.kind, 10);
    EXPECT_EQ(cursor.object.x, 0);
    EXPECT_EQ(cursor.object.paletteOffset, 15);
    EXPECT_EQ(cursor.object.tileBase, 928);
    EXPECT_EQ(cursor.object.objFlags, 0u);
    cursor.SetX(74);
    cursor.SetY(115);
    EXPECT_NE(cursor.GetOamObject(), nullptr);
    EXPECT_EQ(cursor.GetOamObject()->x, 74);
    cursor.EnableBlink();
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) shown.push_back(cursor.GetOamObject() != nullptr);
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));
    cursor.DisableBlink();
    EXPECT_NE(cursor.GetOamObject(), nullptr);
    cursor.Play(0, 1, 0);
    EXPECT_EQ(cursor.animation.playFlags, 3);
    cursor.Play(0, 0, 0);
    EXPECT_EQ(cursor.animation.playFlags, 1);
}

TEST_F(TitleLogoTest, EachCursorKindStartsAtItsOwnFirstFrame) {
    // Frame f of the list holds one sprite whose first word is f.
    std::vector<std::vector<hh_resource_builder::Sprite>> frames;
    for (uint16_t f = 0; f < 68; ++f) frames.push_back({{f, 0, 0}});
    const hh_resource_builder::Bytes list = hh_resource_builder::FrameList(frames, {});
    MenuTitleGraphics graphics = {};
    graphics.cursorFrames = {list.data(), static_cast<uint32_t>(list.size())};
    MenuSetTitleGraphics(&graphics);
    const int first[26] = {0, 3, 5, 10, 6, 8, 12, 14, 16, 18, 20, 24, 28, 37, 46, 50, 54, 55, 56, 57, 59, 62, 65, 66, 67, 11};
    cCommonObj cursor;
    for (int k = 0; k < 26; ++k) {
        cursor.SetKind(k);
        ASSERT_NE(cursor.object.sprites, nullptr) << k;
        EXPECT_EQ(cursor.object.sprites[2] | cursor.object.sprites[3] << 8, first[k]) << k;
    }
    MenuSetTitleGraphics(nullptr);
}

}  // namespace
}  // namespace title_logo_test
