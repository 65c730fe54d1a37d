// The battle screen set-up with its neighbours pending or real: the tables, VRAM and shadow
// bytes it writes, the opening script, formations 0x01D7 and 0x01E5 and the reveal's frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle_display/screen_setup_fixture.h"
#include "game/battle_display/battle_screen_setup.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "support/lzss_encoder.h"

namespace screen_setup_test {

// The monster load's slot counter.
constexpr uint32_t kMonsterLoadSlot = 0x0200822C;
// Entry 0 of the wave table of amplitude 2 (-1 once built).
constexpr uint32_t kWaveTable1 = 0x0200E7D4;

constexpr uint32_t kFormation = 0x020011E0;
constexpr uint32_t kBackground = 0x020011E2;
constexpr uint32_t kCombatantBits = 0x02002F44;
constexpr uint32_t kFormationFlags = 0x02002F48;
constexpr uint32_t kMonsterMask = 0x0200201E;
constexpr uint32_t kFigureMask = 0x0200617E;
constexpr uint32_t kDisplayMask = 0x0200E9BB;
constexpr uint32_t kScript = 0x02002D6E;
constexpr uint32_t kHold = 0x0200E9C4;
constexpr uint32_t kSetUpActive = 0x0200625F;

class SetUpTest : public screen_setup_fixture::ScreenSetUpTest {
protected:
    void SetUp() override {
        ScreenSetUpTest::SetUp();
        beforeOpening = nullptr;
    }
    // Work RAM as the first battle frame after the opening script sees it: the script is laid
    // and played (its actions are empty) before the reveal's frames.
    // The appearance sequence's picture reload takes frames of its own while the script runs.
    static void SnapshotAfterScript() {
        const bool scriptDone = EmuMapRead16(0x02000076) >= ((kScript + 8) & 0xFFFF);
        if (B(kScript + 8) == 0xFF && B(kSetUpActive) != 0 && scriptDone) Snapshot();
    }
    // A frame of the set-up: `beforeOpening` runs in every frame before the opening begins
    // (the set-up flag not yet raised, the script not yet laid).
    static void DuringSetUp() {
        if (beforeOpening != nullptr && B(kSetUpActive) == 0 && B(kScript + 8) != 0xFF) beforeOpening();
        SnapshotAfterScript();
    }
    static void SetUpScreen() {
        SetB(kScript + 8, 0);
        snapshot.clear();
        framesAtSnapshot = -1;
        insideFrame = DuringSetUp;
        BGfxSetUpScreen();
    }
    static inline void (*beforeOpening)() = nullptr;
    // Colours of the work palette, as the snapshot saw it, that are not grey (red = green,
    // blue 0).
    static int ColoursNotGrey() {
        int n = 0;
        for (uint32_t c = 0; c < 256; ++c) {
            const uint16_t v = SeenWord(0x02007DD4 + 2 * c);
            if ((v & 0x1F) != ((v >> 5) & 0x1F) || (v >> 10) != 0) ++n;
        }
        return n;
    }
    // The monster masks as the battle logic leaves them when the set-up orders its figures
    // for the opening.
    static void PlantMasks() {
        EmuMapWrite8(kMonsterMask, 0x5A);
        EmuMapWrite8(kFigureMask, 0x3C);
    }
};

TEST_F(SetUpTest, BuildsTheScreenTables) {
    SetW(kBackground, 0x0005);
    SetB(kCombatantBits, 0x00);
    // The first frame ends right after video memory is cleared: the effect map's words and
    // those after them are marked there, so the later clear shows.
    insideFrame = [] {
        if (frames == 1)
            for (uint32_t w = 0x6000; w < 0x6800; ++w) EmuMapWrite16(0x06000000 + 2 * w, 0x5555);
    };
    SetW(0x02008969, 0x7777);  // the first colour line's word
    SetB(0x02008962, 0x77);
    BGfxSetUpScreen();
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    // VRAM that the set-up's own fills keep (the loaders write elsewhere).
    for (uint32_t w : {0x0300u, 0x03FFu, 0x5400u, 0x57FFu, 0x6800u, 0x6FFFu}) EXPECT_EQ(VramWord(w), 0x00BF) << std::hex << w;
    for (uint32_t w : {0x5800u, 0x5DFFu}) EXPECT_EQ(VramWord(w), 0x01EE) << std::hex << w;
    EXPECT_EQ(VramWord(0x0000), 0x00BF);  // the text buffer's blank tile
    EXPECT_EQ(B(0x0200EC8D), 5);
    EXPECT_EQ(B(kDisplayMask), 0xFF);

    // The opening script played to its end byte, the battle palette copied for its effects.
    EXPECT_EQ(W(0x02000076), 0x2D6E + 8);
    EXPECT_EQ(Bytes(0x02007BD4, 0x200), Bytes(0x02007DD4, 0x200));

    // The effect map's VRAM words cleared, 0x400 words only; the wave tables built and the
    // six monster slots loaded.
    for (uint32_t w : {0x6000u, 0x63FFu}) EXPECT_EQ(VramWord(w), 0) << std::hex << w;
    EXPECT_EQ(VramWord(0x6400), 0x5555);
    EXPECT_EQ(W(kWaveTable1), 0xFFFF);
    EXPECT_EQ(B(kMonsterLoadSlot), 6);
    // The figure tables set back at the end: every line's word 0, its colour byte kept.
    EXPECT_EQ(B(0x02008962), 0);
    EXPECT_EQ(W(0x02008969), 0);
    EXPECT_EQ(W(0x02008BC1), 0);
    EXPECT_EQ(B(0x0200896B), 0xE0);
}

TEST_F(SetUpTest, GivesTheSpritesShadowBytesAndLineTablesTheirStartValues) {
    SetUpScreen();
    ASSERT_FALSE(snapshot.empty());
    for (uint32_t e = 0; e < 128; ++e) {
        const uint32_t a = 0x02000300 + 4 * e;
        const std::vector<uint8_t> entry = {Seen(a), Seen(a + 1), Seen(a + 2), Seen(a + 3)};
        if (e >= 115 && e <= 123)
            EXPECT_EQ(entry, (std::vector<uint8_t>{0xC8, 0x97, 0, 0})) << e;
        else
            EXPECT_EQ(entry, (std::vector<uint8_t>(4, 0xE0))) << e;
    }
    for (uint32_t i = 0; i < 0x20; ++i) {
        const uint8_t expected = i == 0x1C ? 0x80 : i == 0x1D || i == 0x1E ? 0xAA : 0;
        EXPECT_EQ(Seen(0x02000500 + i), expected) << i;
    }

    const std::vector<std::pair<uint32_t, uint8_t>> shadow = {
        {0x02008943, 0x09}, {0x02008944, 0x00}, {0x02008945, 0x00}, {0x02008946, 0x4C}, {0x02008947, 0x09},
        {0x02008948, 0x00}, {0x02008949, 0x51}, {0x0200894A, 0x69}, {0x0200894B, 0x02}, {0x0200894C, 0x00},
        {0x0200894D, 0x50}, {0x0200894E, 0x69}, {0x0200894F, 0x60}, {0x02008950, 0x60}, {0x02008951, 0x14},
        {0x02008952, 0x02}, {0x02008953, 0x59}, {0x02008954, 0x59}, {0x02008955, 0x44}, {0x02008956, 0x77},
        {0x02008957, 0x04}, {0x02008958, 0x59}, {0x02008959, 0x44}, {0x0200895A, 0x77}, {0x0200895D, 0x00},
        {0x0200895E, 0x00}, {0x02008961, 0x17}, {0x02008962, 0x00}, {0x02008965, 0x17}, {0x02008966, 0x00},
        {0x0200604E, 0x14}, {0x0200E9CE, 0x80}};
    for (const auto& [a, v] : shadow) EXPECT_EQ(Seen(a), v) << std::hex << a;

    // The reveal's table, with the ramp pairs in its upper part.
    for (uint32_t i = 0; i < 152; ++i) ASSERT_EQ(SeenWord(0x0200EA07 + 2 * i), 0xFF97) << i;
    std::vector<uint8_t> running;
    for (uint32_t k = 0; k < 72; ++k) {
        const uint32_t r = 0x02008BC5 + 4 * k;
        EXPECT_EQ(Seen(r), 0x02);
        EXPECT_EQ(Seen(r + 1), 0x82);
        running.push_back(Seen(r + 2));
    }
    EXPECT_EQ(running.front(), 0xE0);
    EXPECT_EQ(running[3], 0xE1);
    EXPECT_EQ(running.back(), 0xF7);
    for (uint32_t k = 0; k < 72; ++k) {
        EXPECT_EQ(Seen(0x0200EB37 + 2 * k), 0x82);
        EXPECT_EQ(Seen(0x0200EB38 + 2 * k), k < 71 ? running[k + 1] : Seen(0x02008CE7)) << k;
    }
    for (uint32_t k = 0; k <= 150; ++k) ASSERT_EQ(Seen(0x0200896B + 4 * k), 0xE0) << k;

    // The window line records and their displayed copy.
    for (uint32_t k = 0; k < 256; ++k) {
        const uint32_t r = 0x020099F4 + 4 * k;
        const std::vector<uint8_t> record = {Seen(r), Seen(r + 1), Seen(r + 2), Seen(r + 3)};
        ASSERT_EQ(record, (std::vector<uint8_t>{static_cast<uint8_t>(k < 151 ? 0x08 : 0x00), 0xF7, 0x00, 0xF7})) << k;
    }
    for (uint32_t i = 0; i < 0x260; ++i) ASSERT_EQ(Seen(0x02009EF4 + i), Seen(0x020099F4 + i)) << i;
    EXPECT_EQ(Seen(0x02009EF4 + 0x260), 0);
}

TEST_F(SetUpTest, OpeningScriptOrderFollowsTheFormationFlags) {
    beforeOpening = PlantMasks;
    for (uint8_t nibble = 0; nibble < 16; ++nibble) {
        SetB(kFormationFlags, 0xA0 | nibble);
        SetUpScreen();
        const bool command15First = nibble == 1 || (nibble >= 3 && nibble <= 6);
        const std::vector<uint8_t> a = {0x13, nibble, 0x00, 0x5A}, b = {0x0F, 0x00, 0x00, 0x00};
        const std::vector<uint8_t> first = command15First ? b : a, second = command15First ? a : b;
        EXPECT_EQ(Bytes(kScript, 4), first) << int{nibble};
        EXPECT_EQ(Bytes(kScript + 4, 4), second) << int{nibble};
        EXPECT_EQ(B(kScript + 8), 0xFF);
        // The figure mask is back after the script; the monster mask stays cleared.
        EXPECT_EQ(Seen(kFigureMask), 0x3C);
        EXPECT_EQ(Seen(kMonsterMask), 0x00);
    }
}

TEST_F(SetUpTest, SpecialFormations) {
    SetW(kFormation, 0x01D7);
    SetB(kCombatantBits, 0x0F);
    SetUpScreen();
    EXPECT_EQ(Seen(0x02006255), 1);
    EXPECT_EQ(Seen(kDisplayMask), 0);
    EXPECT_EQ(Seen(kMonsterMask), 0);
    EXPECT_EQ(B(kScript + 3), 0);
    EXPECT_EQ(Seen(0x0200625D), 0);
    EXPECT_GT(ColoursNotGrey(), 0) << "the palette keeps its colours";

    // The grey formation: the whole palette greyed, then the party's colours kept as base.
    PendingReset();
    SetW(kFormation, 0x01E5);
    SetB(0x02006255, 0);
    SetUpScreen();
    EXPECT_EQ(Seen(0x0200625D), 1);
    EXPECT_EQ(Seen(0x02006255), 0);
    EXPECT_EQ(ColoursNotGrey(), 0);
    for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(Seen(0x02008181 + i), Seen(0x02007F54 + i)) << i;
}

TEST_F(SetUpTest, MonsterMaskIsTheComplementOfTheCombatantBits) {
    for (const auto& [bits, mask] : {std::pair<uint8_t, uint8_t>{0x00, 0xFF}, {0xFF, 0x00}, {0x0A, 0xF5}}) {
        SetB(kCombatantBits, bits);
        SetUpScreen();
        EXPECT_EQ(Seen(kDisplayMask), mask) << int{bits};
    }
}

TEST_F(SetUpTest, RevealTakesThirtyEightFramesThenLetsTheBattleRun) {
    SetUpScreen();
    ASSERT_GE(framesAtSnapshot, 0);
    EXPECT_EQ(Seen(kHold), 0) << "raised for the script, let go when its action display ends";
    EXPECT_EQ(Seen(kSetUpActive), 1);
    EXPECT_EQ(frames - framesAtSnapshot + 1, 38);  // the snapshot frame is the first
    EXPECT_EQ(B(0x0200E9CB), 0);
    EXPECT_EQ(B(0x0200E9CE) & 0x0F, 15);
    EXPECT_EQ(B(kHold), 0);
    EXPECT_EQ(B(kSetUpActive), 0);
    EXPECT_EQ(B(0x0200EBE4), 0);
    EXPECT_EQ(B(0x03007200), 0x81);
}

// A damaged opening tile block unpacks no further than its 8 KB.
TEST_F(SetUpTest, OpeningTilesStopAtTheirBuffer) {
    std::vector<uint8_t> tiles(0x2000, 0x11);
    tiles.resize(0x3000, 0x77);
    const std::vector<uint8_t> packed = LzssEncode(tiles);
    std::copy(packed.begin(), packed.end(), &RomImageSandbox::At(0x0871C3E0));
    SetUpScreen();
    for (uint32_t i = 0; i < 0x1000; ++i) ASSERT_NE(Seen(0x0201C400 + i), 0x77) << i;
    uint32_t unpacked = 0;  // the tiles themselves are there
    for (uint32_t i = 0; i < 0x2000; ++i) unpacked += Seen(0x0201A400 + i) != 0;
    EXPECT_GT(unpacked, 0u);
}

TEST_F(SetUpTest, VramFillsKeepXAndLeaveTheirWord) {
    emu::Put<16>(emu::kX, 0x1000);
    emu::Put<16>(emu::kY, 0x0010);
    BGfxFillVram00BF();
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x1000u);
    EXPECT_EQ(emu::Get<16>(emu::kY), 0u);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    EXPECT_EQ(W(0x02000010), 0x00BF);
    EXPECT_EQ(VramWord(0x100F), 0x00BF);
    EXPECT_EQ(VramWord(0x1010), 0);
    emu::Put<16>(emu::kX, 0x2000);
    emu::Put<16>(emu::kY, 0x0002);
    BGfxFillVram01EE();
    EXPECT_EQ(VramWord(0x2001), 0x01EE);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
}

}  // namespace screen_setup_test
