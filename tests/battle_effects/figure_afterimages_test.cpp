// Figure afterimages: which combatants get copies, what the copies carry, what is left of
// the spare mask, the copies and layers by the number of targets, the fixed combinations,
// the effect sprite copies and the party figures' positions put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle_effects/effect_slots_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace figure_afterimages_test {

using effect_slots_fixture::kBlockA;
using effect_slots_fixture::kBlockB;
using effect_slots_fixture::kBlockC;
using effect_slots_fixture::kBlockP;

// The tests count ten combatants, party members as 0-3 and monsters as 4-9. Each owns eight
// 16-byte slots (0x80 bytes) in every plane, its figure in the first and the copies behind it, so
// combatant c starts at slot 8 * c. Slots 80-84 belong to no combatant.
constexpr uint32_t kPartyTargets = 0x02006110, kMonsterTargets = 0x02006111, kSpared = 0x02006051;
constexpr uint32_t kMonsterLayers = 0x02007AE1, kPartyLayers = 0x02007AE2;
constexpr uint32_t kWindowMode = 0x020095F0, kFigureCounter = 0x0200607D;

class FigureAfterimages : public effect_slots_fixture::EffectSlotsTest {
protected:
    // Every slot byte of the four planes numbered by its place, so that copies show.
    static void NumberSlots() {
        // Neighbouring slots differ by 16 * 7 = 0x70 in each byte, so a copied slot can't pass for
        // an untouched one. The pattern repeats every 16 slots, so slots that far apart can't be
        // told from each other.
        for (uint32_t plane : {kBlockP, kBlockA, kBlockB, kBlockC})
            for (uint32_t i = 0; i < 0x550; ++i) SetB(plane + i, (i * 7 + plane) & 0xFF);
    }
    static std::vector<uint8_t> Slot(uint32_t plane, uint32_t slot) { return Bytes(plane + 16 * slot, 16); }
    static void Targets(uint8_t party, uint8_t monsters, uint16_t spared = 0) {
        SetB(kPartyTargets, party);
        SetB(kMonsterTargets, monsters);
        SetW(kSpared, spared);
    }
    // The copy count goes in through A and the lag through work RAM, so both must be set before
    // the call.
    static void Make(uint8_t copies, uint8_t lag) {
        SetB(0x02000026, lag);
        emu::Put<16>(emu::kA, copies);
        BGfxMakeFigureAfterimages();
    }
    // How many slots after combatant c's first one carry copy numbers 1, 2, ...
    static uint32_t CopiesOf(uint32_t c) {
        // Seven is the limit because an eighth copy would lie in the next combatant's block. The
        // count stops at the first wrong number, so work RAM has to be cleared between cases or
        // older copies would be counted too.
        uint32_t n = 0;
        while (n < 7 && B(kBlockA + 0x80 * c + 16 * (n + 1) + 8) == n + 1) ++n;
        return n;
    }
};

TEST_F(FigureAfterimages, CopiesTrailTheFigureInTheThreeSlotPlanes) {
    NumberSlots();
    SetB(kBlockA + 0x80 * 2 + 7, 0xF0);  // party member 2's wait
    const std::vector<uint8_t> spriteBefore = Bytes(kBlockP, 0x550);
    std::vector<std::vector<uint8_t>> figure;
    // Slot 16 is party member 2's first: 2 * 0x80 / 16.
    for (uint32_t plane : {kBlockA, kBlockB, kBlockC}) figure.push_back(Slot(plane, 16));
    const std::vector<uint8_t> slot20 = Slot(kBlockA, 20);
    Targets(0x04, 0x00);
    Make(3, 0x07);
    EXPECT_EQ(Bytes(kBlockP, 0x550), spriteBefore) << "the sprite record is not copied";
    for (uint32_t k = 1; k <= 3; ++k) {
        std::vector<uint8_t> expectA = figure[0];
        // Copy k waits k lags longer than the figure, in a byte that wraps: 0xF7, 0xFE, then 0x05
        // for the third.
        expectA[7] = (0xF0 + 7 * k) & 0xFF;
        expectA[8] = k;
        EXPECT_EQ(Slot(kBlockA, 16 + k), expectA) << k;
        EXPECT_EQ(Slot(kBlockB, 16 + k), figure[1]) << k;
        EXPECT_EQ(Slot(kBlockC, 16 + k), figure[2]) << k;
    }
    EXPECT_EQ(Slot(kBlockA, 20), slot20) << "no fourth copy";
    // X has stepped over all ten blocks: 10 * 0x80 = 0x500.
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x500u);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
}

TEST_F(FigureAfterimages, TheSpareMaskKeepsCopiesAwayAndIsLeftRotated) {
    struct Case {
        const char* what;
        uint8_t party, monsters;
        uint16_t spared;
        std::vector<uint32_t> copied;  // combatants with copies
        uint16_t sparedAfter;
    };
    // The spare mask has party members at bits 4-7 and monsters from bit 8, so 0x0020 spares party
    // member 1 and 0x0800 monster 3. The mask ends 14 places lower, four to line it up with the
    // combatants and one for each of the ten passes, while combatant k's target bit enters from
    // the top and ends at bit 6 + k. Party 0 and monster 1 (combatant 5) thus give 0x0040 + 0x0800
    // = 0x0840. A spared target still leaves its bit: the second row ends as 0x00C0 though only
    // party member 0 has copies.
    const Case cases[] = {
        {"party 0 and monster 1", 0x01, 0x02, 0x0000, {0, 5}, 0x0840},
        {"party 1 spared by bit 5", 0x03, 0x00, 0x0020, {0}, 0x00C0},
        {"monster 3 spared by the high byte", 0x00, 0x0C, 0x0800, {6}, 0x3000},
        {"bits 14-15 shift down to bits 0-1", 0x01, 0x00, 0xC000, {0}, 0x0043},
        {"party bits 4-7 select nobody", 0xF0, 0x00, 0x0000, {}, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Targets(c.party, c.monsters, c.spared);
        Make(2, 1);
        for (uint32_t k = 0; k < 10; ++k) {
            const bool copied = std::find(c.copied.begin(), c.copied.end(), k) != c.copied.end();
            EXPECT_EQ(CopiesOf(k), copied ? 2u : 0u) << k;
        }
        EXPECT_EQ(W(kSpared), c.sparedAfter);
    }
}

TEST_F(FigureAfterimages, TheCarryOfEachPassEndsInTheSelectionWord) {
    // Pass 0 (no copies) carries the bit shifted out of the spare mask; party member 1's
    // countdown overflows; monster 0's does not.
    Targets(0x02, 0x01, 0x0008);
    // 0xF0 + 0x10 overflows the byte to 0x00 and sets the carry, while 0x05 + 0x10 = 0x15 leaves
    // it clear.
    SetB(kBlockA + 0x80 * 1 + 7, 0xF0);
    SetB(kBlockA + 0x80 * 4 + 7, 0x05);
    Make(1, 0x10);
    EXPECT_EQ(B(kBlockA + 0x80 * 1 + 16 + 7), 0x00);
    EXPECT_EQ(B(kBlockA + 0x80 * 4 + 16 + 7), 0x15);
    // Pass k's carry ends at bit 6 + k: it enters at bit 15 and moves down once in each of the 9 -
    // k later passes.
    EXPECT_EQ(W(0x02000012), 0x00C0) << "carries of passes 0 and 1 at bits 6 and 7";
    EXPECT_EQ(W(kSpared), 0x0480);
}

TEST_F(FigureAfterimages, CopiesAndLayersFollowTheNumberOfTargets) {
    struct Case {
        uint8_t party, monsters;
        uint32_t copies, layers;
    };
    // The copies go by the number of set target bits: 5 for one, 2 for two, 1 for three or four,
    // none for zero or five. Bits 4-7 of the party byte count although they select nobody, so 0x11
    // gives two copies and 0xF1 none. The layers are one more than the copies, for the figure
    // itself.
    const Case cases[] = {
        {0x01, 0x00, 5, 6}, {0x01, 0x01, 2, 3}, {0x03, 0x01, 1, 2}, {0x03, 0x03, 1, 2},
        {0x00, 0x00, 0, 1}, {0x07, 0x03, 0, 1}, {0xF1, 0x00, 0, 1}, {0x11, 0x00, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.party) << " " << int(c.monsters));
        Restart();
        Targets(c.party, c.monsters);
        emu::Put<16>(emu::kX, 0x1234);
        emu::Put<16>(emu::kA, 4);
        BGfxAddAfterimagesByTargets();
        // Party member 0 is a target in every row that expects copies, so its block alone shows
        // the count.
        EXPECT_EQ(CopiesOf(0), c.copies);
        if (c.copies != 0) {
            EXPECT_EQ(B(kBlockA + 16 + 7), 4) << "the lag from A";
        }
        EXPECT_EQ(B(kMonsterLayers), c.layers);
        EXPECT_EQ(B(kPartyLayers), c.layers);
        EXPECT_EQ(B(kWindowMode), 6);
        EXPECT_EQ(emu::Get<16>(emu::kX), 0x1234u);
    }
}

TEST_F(FigureAfterimages, FixedCombinations) {
    struct Case {
        const char* what;
        void (*run)();
        uint32_t copies, lag, layers;
        uint16_t colourMath;  // 0: no preset
        uint8_t counter;
    };
    const Case cases[] = {
        {"5 lag 6", BGfxAddAfterimages5Lag6, 5, 6, 6, 0, 0},
        {"3 no lag", BGfxAddAfterimages3NoLag, 3, 0, 4, 0x0102, 0},
        {"5 no lag", BGfxAddAfterimages5NoLag, 5, 0, 6, 0, 1},
        {"3 lag A", BGfxAddAfterimages3, 3, 9, 4, 0x0202, 0},
        {"3 lag 3", BGfxAddAfterimages3Lag3, 3, 3, 4, 0x0202, 0},
        {"7 lag 1", BGfxAddAfterimages7Lag1, 7, 1, 8, 0x0202, 0},
        {"5 lag A", BGfxAddAfterimages5, 5, 9, 6, 0, 0},
        {"by targets lag 8", BGfxAddAfterimagesByTargetsLag8, 5, 8, 6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        Targets(0x01, 0x00);
        SetB(kBlockA + 7, 0x20);
        // The 9 shows only in the rows named "lag A"; the other routines must put their own lag in
        // its place.
        emu::Put<16>(emu::kA, 9);
        c.run();
        EXPECT_EQ(CopiesOf(0), c.copies);
        // The last copy has gathered every lag: seven copies at lag 1 give 0x27, five at lag 9
        // give 0x20 + 45 = 0x4D.
        EXPECT_EQ(B(kBlockA + 16 * c.copies + 7), 0x20 + c.lag * c.copies);
        EXPECT_EQ(B(kMonsterLayers), c.layers);
        EXPECT_EQ(B(kPartyLayers), c.layers);
        EXPECT_EQ(W(0x02008BC1), c.colourMath);
        EXPECT_EQ(B(kFigureCounter), c.counter);
    }
}

TEST_F(FigureAfterimages, NoCopiesAskedMakesNone) {
    NumberSlots();
    const std::vector<uint8_t> before = Bytes(kBlockA, 0x550);
    // All ten combatants are targets and none is spared, so only the zero count can keep the plane
    // unchanged.
    Targets(0x0F, 0x3F);
    Make(0, 1);
    EXPECT_EQ(Bytes(kBlockA, 0x550), before);
}

TEST_F(FigureAfterimages, EffectSpriteSlotsDifferOnlyInTheirNumber) {
    NumberSlots();
    BGfxCopyEffectSpriteSlot();
    for (uint32_t plane : {kBlockA, kBlockB, kBlockC}) {
        std::vector<uint8_t> s82 = Slot(plane, 82), s83 = Slot(plane, 83), s84 = Slot(plane, 84);
        if (plane == kBlockA) {
            // The numbering left 0x19 in this byte, so the zero was written by the call.
            EXPECT_EQ(s82[8], 0);
            EXPECT_EQ(s83[8], 1);
            EXPECT_EQ(s84[8], 2);
            // The numbers are evened out so that the comparisons below cover the other 15 bytes.
            s83[8] = s84[8] = 0;
        }
        EXPECT_EQ(s83, s82);
        EXPECT_EQ(s84, s82);
    }
    EXPECT_NE(Slot(kBlockP, 83), Slot(kBlockP, 82));
}

TEST_F(FigureAfterimages, PartyFiguresGetTheirSecondPositionPair) {
    NumberSlots();
    const std::vector<uint8_t> monsterB = Slot(kBlockB, 32);
    BGfxResetPartyFigurePositions();
    for (uint32_t p = 0; p < 4; ++p) {
        const uint32_t x = 0x80 * p;
        // The numbering made bytes 10 and 11 differ by 7, and the words compared below lie four
        // bytes apart and differ too, so equality can only come from the call.
        EXPECT_EQ(B(kBlockA + x + 10), B(kBlockA + x + 11));
        EXPECT_EQ(W(kBlockB + x), W(kBlockB + x + 4));
        EXPECT_EQ(W(kBlockB + x + 2), W(kBlockB + x + 6));
    }
    // Slot 32 is the first of combatant 4, right behind the four party blocks, and would show a
    // loop that ran one block too far.
    EXPECT_EQ(Slot(kBlockB, 32), monsterB) << "monster 0 untouched";
    EXPECT_EQ(B(kMonsterLayers), 2);
    EXPECT_EQ(B(kPartyLayers), 2);
}

}  // namespace figure_afterimages_test
