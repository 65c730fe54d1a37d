// Copies between the character objects and the game state, the new-game resets, the
// object offset table and the party-change button.
#include <gtest/gtest.h>

#include "field_rules_support.h"
#include "game/field/field_game.h"
#include "support/field_buttons_screens.h"
#include "support/rom_image.h"

namespace field_party_test {

namespace {

using PartyCopyTest = FieldRulesTest;

constexpr uint32_t Object(uint32_t n) { return 0x02000867 + 41 * n; }

TEST_F(PartyCopyTest, PartyBytesKeepTheStoredBitsThreeAndFour) {
    struct Case {
        uint8_t stored, object, merged;
    } const cases[] = {{0x18, 0x41, 0x59}, {0x00, 0xFF, 0xE7}, {0xFF, 0x00, 0x18}, {0x08, 0x52, 0x4A}};
    for (uint32_t n = 0; n < 4; ++n) {
        SetB(0x02001850 + n, cases[n].stored);
        SetB(Object(n), cases[n].object);
    }
    FldStorePartyBytes();
    for (uint32_t n = 0; n < 4; ++n) EXPECT_EQ(B(0x02001850 + n), cases[n].merged) << n;
    for (uint32_t n = 0; n < 4; ++n) SetB(Object(n), 0);
    FldLoadPartyBytes();
    for (uint32_t n = 0; n < 4; ++n) EXPECT_EQ(B(Object(n)), cases[n].merged) << n;
}

TEST_F(PartyCopyTest, PositionsMapWordsGraphicBitsAndModes) {
    SetW(Object(15) + 3, 0x0123);
    SetW(Object(15) + 6, 0x0456);
    SetW(Object(15) + 38, 0xBEEF);
    FldStoreCharacterPositions();
    EXPECT_EQ(B(0x02001FD3 + 30), 0x12);
    EXPECT_EQ(B(0x02001FD4 + 30), 0x45);
    EXPECT_EQ(W(0x02001F81 + 30), 0xBEEF);
    SetW(0x02001F81 + 2, 0x1234);
    FldLoadCharacterMapWords();
    EXPECT_EQ(W(Object(1) + 38), 0x1234);
    EXPECT_EQ(W(Object(15) + 38), 0xBEEF);

    SetB(0x02001F70 + 2, 0x0E);
    SetB(Object(2) + 25, 0xF1);
    SetB(Object(2) + 26, 0x31);
    SetB(Object(3) + 25, 0xFF);
    SetB(Object(3) + 26, 0xFF);
    FldLoadCharacterGraphicBits();
    EXPECT_EQ(B(Object(2) + 25), 0xFF);
    EXPECT_EQ(B(Object(2) + 26), 0x3F);
    EXPECT_EQ(B(Object(3) + 25), 0xF1);  // bits 0 and 4-7 never change
    SetB(Object(4) + 25, 0xF5);
    FldStoreCharacterGraphicBits();
    EXPECT_EQ(B(0x02001F70 + 4), 0x04);
    EXPECT_EQ(B(0x02001F70 + 2), 0x0E);

    SetB(Object(5) + 1, 0xFE);
    SetB(Object(6) + 1, 0x00);
    FldResetCharacterObjectModes();
    EXPECT_EQ(B(Object(5) + 1), 0xF9);
    EXPECT_EQ(B(Object(6) + 1), 0x01);
    EXPECT_EQ(B(Object(16) + 1), 0x00);  // only the sixteen characters
}

TEST_F(PartyCopyTest, NewGameResetsAndTheOffsetTable) {
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    for (uint32_t a = 0x02001E30; a < 0x02001F70; ++a) SetB(a, 0xA5);
    FldClearEventFlags();
    FldClearTreasureFlags();
    FldInitObjectFlags();
    EXPECT_EQ(B(0x02001E3F), 0xA5);
    for (uint32_t a = 0x02001E40; a < 0x02001EE0; ++a)  // treasure flags, a gap, event flags
        EXPECT_EQ(B(a), a >= 0x02001E70 && a < 0x02001E80 ? 0xA5 : 0) << std::hex << a;
    for (uint32_t i = 0; i < 128; ++i) EXPECT_EQ(B(0x02001EE0 + i), RomImageSandbox::At(0x0879C8B4 + i)) << i;
    EXPECT_EQ(B(0x02001F60), 0xA5);

    SetW(0x02000799 + 98, 0xA5A5);
    FldBuildObjectOffsetTable();
    for (uint32_t i = 0; i < 49; ++i) EXPECT_EQ(W(0x02000799 + 2 * i), 41 * i) << i;
    EXPECT_EQ(W(0x02000799 + 98), 0xA5A5);

    for (uint32_t a : {0x020000E1u, 0x020000E2u, 0x020000E3u, 0x020000E4u, 0x020000E5u, 0x020000E6u, 0x020000E7u,
                       0x020000E8u, 0x020000E9u, 0x02000594u, 0x02000595u, 0x02000596u, 0x020005C4u})
        SetB(a, 0x77);
    FldResetEventState();
    EXPECT_EQ(B(0x020000E1), 0);
    EXPECT_EQ(B(0x020000E2), 0x80);
    EXPECT_EQ(W(0x020000E3), 0);
    EXPECT_EQ(W(0x020000E5), 0);
    EXPECT_EQ(B(0x020000E7), 0xFA);
    EXPECT_EQ(W(0x020000E8), 0);
    EXPECT_EQ(W(0x02000594), 0);
    EXPECT_EQ(B(0x02000596), 0xFA);
    EXPECT_EQ(B(0x020005C4), 1);
}

// ---- the party-change button -----------------------------------------------------------

class PartyChangeTest : public FieldRulesTest {
protected:
    void SetUp() override {
        FieldRulesTest::SetUp();
        Prepare();
    }
    // An idle field with the leader on a tile: the button is available. Characters 2
    // (party 1, leading) and 3 (party 2) stand on this map.
    static void Prepare() {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        SetB(0x02001EB9, 0x40);  // event flag 462
        SetB(0x020000E7, 0xFA);  // no event runs
        SetW(0x02000803, 41 * 2);
        SetW(Object(2) + 3, 0x0100);
        SetW(Object(2) + 6, 0x0200);
        SetB(Object(2), 0x41);
        SetB(Object(3), 0x42);
        SetB(0x02001CF5, 1);
        switches_ = 0;
    }
    // One frame; a switch shows as its map-load request, which is then taken as the map
    // load would take it (the new leader heads the list).
    static void Frame(bool padHeld) {
        SetB(0x02000007, padHeld ? 0x40 : 0x00);
        const uint8_t loadBefore = B(0x02000084);
        FldUpdatePartyChange();
        if (loadBefore == 0 && B(0x02000084) == 1) {
            ++switches_;
            SetB(0x02000084, 0);
            SetW(0x02000803, W(0x020007FB));
        }
    }
    static int Switches() { return switches_; }
    static inline int switches_ = 0;

    // The button as the player sees it.
    fieldbuttons::Buttons buttons;
};

TEST_F(PartyChangeTest, ThePadSwitchesOncePerPress) {
    Frame(true);  // held from before: not armed
    EXPECT_EQ(Switches(), 0);
    Frame(false);
    EXPECT_EQ(B(0x02000762), 1);
    Frame(true);
    EXPECT_EQ(Switches(), 1);
    EXPECT_EQ(B(0x02000762), 0);
    Frame(true);
    Frame(true);
    EXPECT_EQ(Switches(), 1);
    Frame(false);
    Frame(true);
    EXPECT_EQ(Switches(), 2);
    // The button was offered, and never disabled.
    ASSERT_NE(buttons.Party(), nullptr);
    EXPECT_TRUE(buttons.Party()->Enabled());
    UiPartyChangeUpdate();
    EXPECT_EQ(buttons.Party()->ImagesOn(), 1) << "the frame shows it";
}

TEST_F(PartyChangeTest, ATouchSwitchesAndClosesTheButton) {
    Frame(false);  // offered: the button opens
    Frame(false);  // and is asked to show, which the host frame does
    UiPartyChangeUpdate();
    cUiFlbFieldPartyChange* party = buttons.Party();
    ASSERT_NE(party, nullptr);
    ASSERT_TRUE(buttons.Tap(party->handle, party->TapId()));
    ASSERT_EQ(UiPartyChangeIsPressed(), 1);
    Frame(false);
    EXPECT_EQ(Switches(), 1);
    EXPECT_EQ(B(0x02001CF5), 2);
    EXPECT_EQ(buttons.Party(), nullptr) << "the switch closes the button";
    EXPECT_EQ(UiPartyChangeIsPressed(), 0);
}

TEST_F(PartyChangeTest, TheDelayHoldsBackASwitch) {
    UiPartyChangeStartDelay();  // two frames
    Frame(false);
    Frame(true);
    Frame(false);
    EXPECT_EQ(B(0x02000762), 1);
    Frame(true);
    EXPECT_EQ(Switches(), 1);
}

TEST_F(PartyChangeTest, UnavailableFramesRestartTheDelayAndDisableOrClose) {
    struct Case {
        const char* what;
        uint32_t address;
        uint8_t value;
    } const cases[] = {
        {"event flag 462 clear", 0x02001EB9, 0x00},
        {"map load pending", 0x02000084, 1},
        {"party switch under way", 0x0200055E, 1},
        {"an event runs", 0x020000E5, 0x18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare();
        PendingReset();
        SetB(c.address, c.value);
        for (int i = 0; i < 4; ++i) Frame(i % 2 == 1);
        EXPECT_EQ(Switches(), 0);
        EXPECT_EQ(UiPartyChangeTakeDelay(), 1) << "the delay restarts";
        EXPECT_EQ(buttons.Party(), nullptr) << "not offered";

        // An open button is disabled, and closed only by an event that closes it.
        UiPartyChangeOpen();
        UiPartyChangeSetEnabled(1);
        UiFlags = 0xFF;  // every bit but the one of an event that closes the button
        Frame(true);
        ASSERT_NE(buttons.Party(), nullptr);
        EXPECT_FALSE(buttons.Party()->Enabled());
        UiFlags = 256;  // an event that closes the button
        Frame(true);
        EXPECT_EQ(buttons.Party(), nullptr);
        UiFlags = 0;
    }
}

TEST_F(PartyChangeTest, ALeaderBetweenTilesIsOfferedTheButtonButCannotSwitch) {
    SetB(Object(2) + 2, 0x80);
    Frame(false);
    Frame(true);
    EXPECT_EQ(Switches(), 0);
    EXPECT_EQ(B(0x02000762), 0);
    EXPECT_EQ(UiPartyChangeTakeDelay(), 1) << "the delay restarts";
    ASSERT_NE(buttons.Party(), nullptr);
    EXPECT_TRUE(buttons.Party()->Enabled()) << "offered, not disabled";
}

}  // namespace

}  // namespace field_party_test
