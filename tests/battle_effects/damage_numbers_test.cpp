// Damage numbers: one hit's numbers drawn into the figures' tile rows and sent to video
// memory, the figure states started for the shown figures, the sets taken in turn, and the
// four-digit split.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/damage_numbers_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace damage_numbers_test {

using damage_numbers_fixture::Digit;
using damage_numbers_fixture::kMissByte;
using display_commands_fixture::Vram;
using Numbers = damage_numbers_fixture::DamageNumbersTest;
using Tiles4 = std::vector<uint8_t>;

// Plants damage entries in the table, runs BGfxShowDamageNumbers and reads back the glyph tiles,
// the per-figure state bytes and video memory. A set holds ten words, slots 0 to 3 for the party
// and 4 to 9 for the monsters, and the set counter picks the set and moves on with each call.
// Tests that want set 0 again must therefore reset the counter. The last two tests drive the digit
// split and the tile copy alone, through the registers and the direct page.
constexpr uint32_t kDamageTable = 0x02002BCE, kActionQueue = 0x02002C6E;
constexpr uint32_t kSetCounter = 0x02007B10, kQueued = 0x02007B11;
// Four arrays of ten bytes back to back, indexed by figure slot.
constexpr uint32_t kStates = 0x02007B12, kCounters = 0x02007B1C, kHalfWidths = 0x02007B26, kOffsets = 0x02007B30;
constexpr uint32_t kPartyPresent = 0x0200201D, kSheetShown = 0x0200617F, kPartyShown = 0x02006180;
constexpr uint32_t kMonstersPresent = 0x0200201E, kMonstersDisplayed = 0x0200617E;
// A row is four 32-byte tiles, 0x80 bytes. Rows come in groups of four, with groups 0x400 apart,
// so slot 4 starts at 0x0201E800 and not right after slot 3.
constexpr uint32_t kRows[10] = {0x0201E400, 0x0201E480, 0x0201E500, 0x0201E580, 0x0201E800,
                                0x0201E880, 0x0201E900, 0x0201E980, 0x0201EC00, 0x0201EC80};

void ShowEveryFigure() {
    for (uint32_t at : {kPartyPresent, kSheetShown, kPartyShown, kMonstersPresent, kMonstersDisplayed})
        EmuMapWrite8(at, 0xFF);
}
// 0xFF00 marks a slot without a number. Zero would not do, because it is a real value that draws
// the digit 0.
void NoEntries(uint32_t set) {
    for (uint32_t s = 0; s < 10; ++s) EmuMapWrite16(kDamageTable + 20 * set + 2 * s, 0xFF00);
}

TEST_F(Numbers, ValuesDrawTheirDigitsWithoutLeadingZerosAndFourDigitsAtMost) {
    struct Case {
        uint16_t entry;
        Tiles4 tiles;
        uint8_t halfWidth, state;
    };
    // The half width is 4 for each digit drawn, so 205 gives 12, and the miss mark gives 0. Bit 15
    // of the entry reappears as bit 7 of the state, bit 14 selects the miss mark, and the lower 14
    // bits are the value, at most 0x3FFF or 16383.
    const Case cases[] = {
        {0, {Digit(0), 0, 0, 0}, 4, 1},
        {40, {Digit(4), Digit(0), 0, 0}, 8, 1},
        {205, {Digit(2), Digit(0), Digit(5), 0}, 12, 1},
        {1005, {Digit(1), Digit(0), Digit(0), Digit(5)}, 16, 1},
        {0x8000 | 9999, {Digit(9), Digit(9), Digit(9), Digit(9)}, 16, 0x81},  // second colour
        // Five-digit values have no tiles: they show as 9999.
        {12000, {Digit(9), Digit(9), Digit(9), Digit(9)}, 16, 1},
        {0x3FFF, {Digit(9), Digit(9), Digit(9), Digit(9)}, 16, 1},
        {0x4000 | 57, {0, kMissByte, kMissByte, 0}, 0, 1},  // the miss mark, its value unused
    };
    // One party slot and one monster slot, since only the party side has the number hook.
    for (uint32_t slot : {1u, 7u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "slot " << slot << " entry " << c.entry);
            // The previous pass advanced the counter; without this the call would read set 1 and
            // miss the entry planted in set 0.
            SetB(kSetCounter, 0);
            ShowEveryFigure();
            NoEntries(0);
            SetW(kDamageTable + 2 * slot, c.entry);
            // Member 1's copy is wiped so that a mark left by an earlier pass cannot pass for a
            // hook call.
            SetW(damage_numbers_fixture::kNumberCopy + 32, 0);
            SetB(kCounters + slot, 0x55);
            SetB(kOffsets + slot, 0x55);
            BGfxShowDamageNumbers();
            EXPECT_EQ(Tiles(kRows[slot], 4), c.tiles);
            EXPECT_EQ(B(kHalfWidths + slot), c.halfWidth);
            EXPECT_EQ(B(kStates + slot), c.state);
            EXPECT_EQ(B(kCounters + slot), 0);
            EXPECT_EQ(B(kOffsets + slot), 0);
            EXPECT_EQ(HookCalledFor(1), slot == 1);
            for (uint32_t other = 0; other < 10; ++other) {
                if (other == slot) continue;
                EXPECT_EQ(Tiles(kRows[other], 4), Tiles4(4, 0)) << other;
                EXPECT_EQ(B(kStates + other), 0) << other;
            }
        }
    }
}

TEST_F(Numbers, AnEmptyEntryLeavesItsSlotAtRestAndCallsNoHook) {
    ShowEveryFigure();
    NoEntries(0);
    SetB(kHalfWidths + 1, 0x55);
    BGfxShowDamageNumbers();
    EXPECT_EQ(Tiles(kRows[1], 4), Tiles4(4, 0));
    EXPECT_EQ(B(kStates + 1), 0);
    EXPECT_EQ(B(kHalfWidths + 1), 0);
    EXPECT_FALSE(HookCalledFor(1));
    EXPECT_EQ(B(kQueued), 1);
}

TEST_F(Numbers, OnlyFiguresInEveryMaskStartTheirNumber) {
    // Member s is hidden by mask s alone; monsters 0 and 1 by one mask each, monster 2 shown.
    const uint32_t partyMasks[3] = {kPartyPresent, kSheetShown, kPartyShown};
    // The masks become 0x0E, 0x0D and 0x0B, which share only bit 3, so member 3 alone is shown.
    for (uint32_t i = 0; i < 3; ++i) SetB(partyMasks[i], 0x0F & ~(1u << i));
    // 0x3E and 0x3D share 0x3C: monsters 2 to 5, which are slots 6 to 9.
    SetB(kMonstersPresent, 0x3F & ~1u);
    SetB(kMonstersDisplayed, 0x3F & ~2u);
    for (uint32_t s = 0; s < 10; ++s) SetW(kDamageTable + 2 * s, 3);
    BGfxShowDamageNumbers();
    const uint8_t states[10] = {0, 0, 0, 1, 0, 0, 1, 1, 1, 1};
    for (uint32_t s = 0; s < 10; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(B(kStates + s), states[s]);
        EXPECT_EQ(Tiles(kRows[s], 1), Tiles4{Digit(3)});  // hidden figures get their tiles too
        EXPECT_EQ(B(kHalfWidths + s), 4);
    }
    // Member 0 is hidden, yet its hook runs: the masks hold back only the state.
    EXPECT_TRUE(HookCalledFor(0));
}

TEST_F(Numbers, TheTilesReachVideoMemoryAtWord0x2600) {
    ShowEveryFigure();
    NoEntries(0);
    // Slot 4 is monster 0. Its row lies 0x400 bytes into the buffer that starts at 0x0201E400,
    // hence the same offset in video memory below.
    SetW(kDamageTable + 2 * 4, 86);
    // Bytes past the sent 3072 are cleared but stay in work RAM.
    SetB(0x0201F000, 0x77);
    BGfxShowDamageNumbers();
    EXPECT_EQ(B(kQueued), 1);
    EXPECT_EQ(B(0x0201F000), 0);
    for (uint32_t i = 0; i < 64; ++i) {
        EXPECT_EQ(EmuMapRead8(Vram(0x2600) + 0x400 + i), i < 32 ? Digit(8) : Digit(6)) << i;
    }
    EXPECT_EQ(EmuMapRead8(Vram(0x2600) + 0x400 + 64), 0);
}

TEST_F(Numbers, SetsAreTakenInTurnAndSetsPastTheEighthShowNothing) {
    ShowEveryFigure();
    for (uint32_t set = 0; set < 8; ++set) {
        NoEntries(set);
        // Slot 9 of each set holds the set's own number, so the digit drawn tells which set was
        // read.
        SetW(kDamageTable + 20 * set + 2 * 9, set);
    }
    for (uint32_t set = 0; set < 8; ++set) {
        SCOPED_TRACE(set);
        BGfxShowDamageNumbers();
        EXPECT_EQ(B(kSetCounter), set + 1);
        EXPECT_EQ(Tiles(kRows[9], 1), Tiles4{Digit(static_cast<uint8_t>(set))});
    }
    // The action queue follows the table: its bytes are no damage entries.
    for (uint32_t i = 0; i < 40; ++i) SetB(kActionQueue + i, 0x03);
    BGfxShowDamageNumbers();
    EXPECT_EQ(B(kSetCounter), 9);
    for (uint32_t s = 0; s < 10; ++s) {
        EXPECT_EQ(B(kStates + s), 0);
        EXPECT_EQ(B(kHalfWidths + s), 0);
        EXPECT_EQ(Tiles(kRows[s], 4), Tiles4(4, 0));
    }
    EXPECT_FALSE(HookCalledFor(0));
    EXPECT_EQ(B(kQueued), 1);
}

TEST_F(Numbers, SplitDecimalGivesCountsAndDigitBytesOnTheBase) {
    struct Case {
        uint16_t value;
        uint8_t base;
        uint16_t counts[4];
    };
    // The thousands count is not limited to one digit: 65535 gives 65, 5, 3 and 5. The base is
    // added to each count afterwards, so 9 on base 0x30 becomes 0x39.
    const Case cases[] = {
        {9999, 0x30, {9, 9, 9, 9}},
        {0, 0x30, {0, 0, 0, 0}},
        {1050, 0x00, {1, 0, 5, 0}},
        {65535, 0x00, {65, 5, 3, 5}},  // no ten-thousands place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SetB(0x02000068, c.base);
        EmuSetX(c.value);
        BGfxSplitDecimal();
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(W(0x02000022 + 2 * i), c.counts[i]) << i;
            EXPECT_EQ(B(0x02000069 + i), static_cast<uint8_t>(c.counts[i] + c.base)) << i;
        }
        EXPECT_EQ(EmuGetA() & 0xFF, static_cast<uint8_t>(c.counts[3] + c.base));
    }
}

TEST_F(Numbers, CopyDigitTileAdvancesXByOneTile) {
    // A is the digit and X the offset from 0x02010000. The tile after the copied one must stay
    // empty, which shows that 32 bytes were written and no more.
    EmuSetA(7);
    EmuSetX(0x1000);
    BGfxCopyDigitTile();
    EXPECT_EQ(EmuGetX(), 0x1020);
    EXPECT_EQ(Tiles(0x02011000, 2), (Tiles4{Digit(7), 0}));
}

}  // namespace damage_numbers_test
