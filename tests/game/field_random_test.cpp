// The field's random sources, the random-encounter check, the party's step effects and
// the field sound effect.
#include <gtest/gtest.h>

#include <cstring>

#include "field_rules_support.h"
#include "game/field/field_game.h"
#include "native/random_table.h"
#include "render/battle_state.h"
#include "support/rom_image.h"

namespace field_random_test {

namespace {

using RandomTest = FieldRulesTest;

TEST_F(RandomTest, EachSourceAnswersTheNextEntryKeepingXAndTheStack) {
    struct Case {
        const char* name;
        void (*routine)();
        uint32_t index, offset;  // offset 0: no offset byte
        // What the offset gains, modulo 256, when the index wraps from 255 to 0.
        uint8_t raise;
    } const cases[] = {
        {"FldRandom", FldRandom, 0x02001F6D, 0, 0},
        {"FldRandomWithOffsetA", FldRandomWithOffsetA, 0x02001FA1, 0x02001FA4, 17},
        {"FldRandomWithOffsetB", FldRandomWithOffsetB, 0x02001FA2, 0x02001FA3, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index is raised before the read, so starting from 4 the draw takes entry 5 and
        // leaves 5 behind.
        SetB(c.index, 4);
        if (c.offset) SetB(c.offset, 0x30);
        EmuSetA(0xAB00);
        EmuSetX(0x1234);
        const uint32_t sp = EmuStackPointer;
        c.routine();
        EXPECT_EQ(B(c.index), 5);
        EXPECT_EQ(EmuGetA(), 0xAB00 | ((RandomTable[5] + (c.offset ? 0x30 : 0)) & 0xFF));  // B half kept
        EXPECT_EQ(EmuGetX(), 0x1234);
        EXPECT_EQ(EmuStackPointer, sp);

        // The index wraps from 255 to 0 and reads entry 0; an offset rises once per 256 draws.
        SetB(c.index, 0xFF);
        if (c.offset) SetB(c.offset, 0xF0);
        c.routine();
        // The raise comes before the addition, so the wrapping draw already uses the new offset:
        // 0xF0 + 17 gives 0x01 for source A, 0xF0 + 23 gives 0x07 for source B.
        const uint8_t offset = c.offset ? static_cast<uint8_t>(0xF0 + c.raise) : 0;
        EXPECT_EQ(EmuGetA() & 0xFF, (RandomTable[0] + offset) & 0xFF);
        // These draws walk the index from 0 to 255 without a wrap, so the offset must still be the
        // one computed above.
        for (int i = 0; i < 255; ++i) c.routine();
        if (c.offset) {
            EXPECT_EQ(B(c.offset), offset);
        }
        c.routine();  // the 256th draw wraps again
        if (c.offset) {
            EXPECT_EQ(B(c.offset), static_cast<uint8_t>(offset + c.raise));
        }
    }
}

TEST(RandomTableTest, HoldsEveryByteOnce) {
    bool seen[256] = {};
    for (uint8_t v : RandomTable) {
        // No repeats, together with an entry 255 existing, means all 256 byte values are present:
        // a byte table without duplicates cannot be longer.
        EXPECT_FALSE(seen[v]) << int{v};
        seen[v] = true;
    }
    EXPECT_EQ(RandomTable[0], 0x07);
    EXPECT_EQ(RandomTable[255], 0xF8);
}

// ---- encounters --------------------------------------------------------------------------

constexpr uint32_t kLeaderOffset = 82;  // object record 2
// Object records are 41 bytes long, so record 2 lies 82 bytes past the start of the table.
constexpr uint32_t kLeader = 0x02000867 + kLeaderOffset;
constexpr uint16_t kMap = 5;
constexpr uint32_t kGroup = 3;

class EncounterTest : public FieldRulesTest {
protected:
    void SetUp() override {
        FieldRulesTest::SetUp();
        Prepare();
    }
    // Work RAM in which every test of the check passes.
    static void Prepare() {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        GfxSetEncounterCue(0);  // as the battle drawers leave it
        SetB(0x020000E7, 0xFA);  // no event runs
        // Bit 7 permits encounters on the map; the failing case below uses 0x7F, every other bit
        // set.
        SetB(0x02000525, 0x80);
        SetW(0x02000803, kLeaderOffset);
        // Tiles are 16 pixels wide, so a position is on a tile when the low four bits of the pixel
        // word and the fraction byte below it are zero.
        SetW(kLeader + 3, 0x0120);  // on a tile
        SetW(kLeader + 6, 0x0340);
        // A finished step is waiting. The check clears this byte when it counts the step, so tests
        // that check repeatedly set it again.
        SetB(0x02000057, 1);
        SetW(0x02000082, kMap);
        SetRateClass(3);  // rate 0x0200 in mode 0
        RomImageSandbox::At(0x08712870 + kMap) = kGroup;
        // Each group has eight bytes, four formation words. Both bytes of each word are equal
        // here, so every formation is easy to tell apart in the results.
        RomImageSandbox::Plant(0x08711190 + 8 * kGroup, "0101020203030404");
    }
    static void SetRateClass(uint8_t c) {
        // Each byte packs the classes of four maps, two bits each. Map 5 uses bits 2 and 3 of the
        // second byte, so class 3 writes 0x0C; the other three maps in that byte become class 0.
        RomImageSandbox::At(0x085F581A + (kMap >> 2)) = static_cast<uint8_t>(c << (2 * (kMap & 3)));
    }
    // The next draw of source A answers `value`.
    static void NextA(uint8_t value) {
        // The draw raises the index to 0x11 without wrapping, so the offset is not raised. Setting
        // it to value - RandomTable[0x11] makes the sum come out as value, modulo 256.
        SetB(0x02001FA1, 0x10);
        SetB(0x02001FA4, static_cast<uint8_t>(value - RandomTable[0x11]));
    }
    static void NextB(uint8_t value) {
        SetB(0x02001FA2, 0x20);
        SetB(0x02001FA3, static_cast<uint8_t>(value - RandomTable[0x21]));
    }
    static std::vector<uint8_t> Wram() { return {EmuMemory::WorkRam(), EmuMemory::WorkRam() + 0x10000}; }
    RomImageSandbox rom_;
};

TEST_F(EncounterTest, EveryFailedTestLeavesWorkRamAsItWas) {
    struct Case {
        const char* what;
        uint32_t address;
        uint32_t value;
        bool word;
    } const cases[] = {
        {"map load pending", 0x02000084, 1, false},
        {"no-encounter byte", 0x0200078E, 1, false},
        {"event flag 461", 0x02001EB9, 0x20, false},
        {"an event script offset", 0x020000E5, 0x0018, true},
        {"another script bank", 0x020000E7, 0xFB, false},
        {"map without encounters", 0x02000525, 0x7F, false},
        {"x fraction", kLeader + 2, 0x80, false},
        {"y fraction", kLeader + 5, 0x01, false},
        {"x pixel inside the tile", kLeader + 3, 0x28, false},
        {"y pixel inside the tile", kLeader + 6, 0x4F, false},
        {"no finished step", 0x02000057, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This counter and a draw of 0 would start an encounter if the check got that far, so only
        // the condition broken by the case can hold it back.
        SetW(0x02001F6E, 0xFE00);
        NextA(0);
        c.word ? SetW(c.address, c.value) : SetB(c.address, c.value);
        const std::vector<uint8_t> before = Wram();
        FldCheckRandomEncounter();
        // The comparison also covers the counter, the random indices and the step byte: a refused
        // check uses up neither a draw nor the step.
        EXPECT_TRUE(Wram() == before);
        EXPECT_EQ(GfxGetEncounterCue(), 0);
        Prepare();  // fresh state for the next case
    }
}

TEST_F(EncounterTest, TheCounterSaturatesAndRateZeroNeverMovesIt) {
    // 0xFFF0 + 0x0200 carries: the counter becomes 0xFF00; a draw of 0xFF does not meet it.
    SetW(0x02001F6E, 0xFFF0);
    NextA(0xFF);
    FldCheckRandomEncounter();
    // An encounter needs a draw below the counter's high byte. Even at the cap of 0xFF00 a draw of
    // 0xFF is not below 0xFF, so the counter stays and no cue is set.
    EXPECT_EQ(W(0x02001F6E), 0xFF00);
    EXPECT_EQ(B(0x02000057), 0);
    EXPECT_EQ(W(0x0200078C), 1);
    EXPECT_EQ(B(0x0200001A), 3);
    EXPECT_EQ(GfxGetEncounterCue(), 0);

    struct Case {
        uint8_t mode, rateClass;
    } const zero[] = {{2, 0}, {2, 3}, {3, 1}, {3, 2}};
    for (const Case& c : zero) {
        SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " class " << int{c.rateClass});
        SetB(0x020011DF, c.mode | 0x20);  // other bits do not count
        SetRateClass(c.rateClass);
        SetW(0x02001F6E, 0x1234);
        SetB(0x02000057, 1);
        // A draw of 0 would be below the high byte 0x12, so an encounter would start if rate zero
        // did not end the check before drawing.
        NextA(0);
        FldCheckRandomEncounter();
        EXPECT_EQ(W(0x02001F6E), 0x1234);
        EXPECT_EQ(B(0x02001FA1), 0x10);  // no draw
        EXPECT_EQ(B(0x02000057), 0);     // the step still counts
    }
}

TEST_F(EncounterTest, RatesByModeAndClass) {
    struct Case {
        uint8_t mode, rateClass;
        // Mode 1 halves each rate of mode 0, for example 0x160 to 0xB0.
        uint16_t rate;
    } const cases[] = {{0, 0, 0x70}, {0, 1, 0x40}, {0, 2, 0x160}, {0, 3, 0x200},
                       {1, 0, 0x38}, {1, 1, 0x20}, {1, 2, 0xB0},  {1, 3, 0x100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " class " << int{c.rateClass});
        SetB(0x020011DF, c.mode);
        SetRateClass(c.rateClass);
        SetW(0x02001F6E, 0x0100);
        SetB(0x02000057, 1);
        // The highest sum is 0x0300, and 0xFF is not below 3. Without an encounter the counter is
        // not cleared and the added rate can be read back.
        NextA(0xFF);
        FldCheckRandomEncounter();
        EXPECT_EQ(W(0x02001F6E), 0x0100 + c.rate);
    }
}

TEST_F(EncounterTest, ACounterHighByteOfZeroNeverMeets) {
    SetB(0x020011DF, 1);
    SetRateClass(1);  // 0x20 a step
    for (int i = 0; i < 256; ++i) {
        // Restarting from 0 keeps the sum at 0x0020, whose high byte is 0; no draw can be below
        // that, not even 0.
        SetW(0x02001F6E, 0);
        SetB(0x02000057, 1);
        FldCheckRandomEncounter();
    }
    EXPECT_EQ(GfxGetEncounterCue(), 0);
    EXPECT_EQ(W(0x0200078C), 256);
}

TEST_F(EncounterTest, TheSecondDrawPicksOneOfFourFormations) {
    struct Case {
        // The first three formations each cover 0x50 values of the draw and the last only the top
        // 0x10, so the cases sit on both sides of 0x50, 0xA0 and 0xF0.
        uint8_t r2;
        uint16_t formation;
    } const cases[] = {{0x00, 0x0101}, {0x4F, 0x0101}, {0x50, 0x0202}, {0x9F, 0x0202},
                       {0xA0, 0x0303}, {0xEF, 0x0303}, {0xF0, 0x0404}, {0xFF, 0x0404}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.r2});
        // The encounter of the previous case left its event running, which would stop this check
        // at once. Bank 0xFA with offset 0 is the idle state.
        SetB(0x020000E7, 0xFA);
        SetW(0x020000E5, 0);
        SetW(0x02001F6E, 0xFE00);
        SetB(0x02000057, 1);
        NextA(0);
        NextB(c.r2);
        FldCheckRandomEncounter();
        EXPECT_EQ(W(0x020011E0), c.formation);
    }
}

TEST_F(EncounterTest, AnEncounterFillsTheBattleBytesAndStartsTheScript) {
    // Adding 0x0200 carries out of the word, so the counter is capped at 0xFF00 and the draw of
    // 0x10 meets it. The second draw, 0x60, falls in the second formation's range.
    SetW(0x02001F6E, 0xFE00);
    NextA(0x10);
    NextB(0x60);
    SetB(0x02000522, 0x85);
    SetB(0x020011E3, 0x55);
    SetW(0x02000541, 0x1234);
    SetW(0x020000AF, 0x0A0B);
    SetB(0x02001ED7, 0x10);
    SetB(0x0200078B, 7);
    SetW(kLeader + 10, 0x0100);
    SetW(kLeader + 12, 0xFF00);
    SetB(kLeader + 21, 2);
    for (uint32_t i = 0; i < 6; ++i) SetW(0x02000073 + 2 * i, 0x1111);

    FldCheckRandomEncounter();

    EXPECT_EQ(GfxGetEncounterCue(), 1) << "the object scripts leave out their tile priority steps";
    EXPECT_EQ(W(0x02001F6E), 0);
    EXPECT_EQ(W(0x020011E0), 0x0202);
    // Bit 7 of the source byte 0x85 is not carried over.
    EXPECT_EQ(B(0x020011E2), 0x05);
    EXPECT_EQ(B(0x020011E3), 0);
    EXPECT_EQ(W(0x02001F66), 0x1234);
    // The leader's tile is kept where FldPlaceLeaderAtEntry reads it: the low byte as the x tile
    // and the high byte as the y tile.
    EXPECT_EQ(W(0x02001FC0), 0x0A0B);
    EXPECT_EQ(B(0x020011E4), 0x08);
    EXPECT_EQ(B(0x0200078B), 8);
    EXPECT_EQ(W(kLeader + 10), 0);
    EXPECT_EQ(W(kLeader + 12), 0);
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(W(0x02000073 + 2 * i), 0) << i;
    // The event start at bank 0xFA, offset 0x0018, and the leader held by the event.
    EXPECT_EQ(W(0x020000E5), 0x0018);
    EXPECT_EQ(B(0x020000E7), 0xFA);
    EXPECT_EQ(W(0x020005F4), 0x0018);
    EXPECT_EQ(B(0x020005F6), 0xFA);
    // The script position from before the encounter, offset 0 in bank 0xFA, is kept here.
    EXPECT_EQ(W(0x02000594), 0);
    EXPECT_EQ(B(0x02000596), 0xFA);
    EXPECT_EQ(B(0x020005C7), 1);
    EXPECT_EQ(W(0x020000E8), 3);
    // The leader's old byte 21 moves to byte 22 before 4 replaces it.
    EXPECT_EQ(B(kLeader + 22), 2);
    EXPECT_EQ(B(kLeader + 21), 4);
    EXPECT_EQ(B(0x020011FA), 0x80);

    // The running event stops the next check at once.
    SetB(0x02000057, 1);
    FldCheckRandomEncounter();
    EXPECT_EQ(B(0x02000057), 1);
}

// ---- step effects ------------------------------------------------------------------------

class StepEffectsTest : public FieldRulesTest {
protected:
    static constexpr uint32_t Record(uint32_t i) { return 0x02001600 + 37 * i; }
    // Fills the fields of one 37-byte character record that the step effects use, and the party
    // byte, which lies in a separate array indexed by character.
    static void PutCharacter(uint32_t i, uint8_t party, uint16_t hp, uint16_t maxWord, uint8_t status,
                             uint8_t item35, uint8_t item36, uint8_t regen) {
        SetB(0x02001850 + i, party);
        SetW(Record(i) + 9, hp);
        SetW(Record(i) + 11, maxWord);
        SetB(Record(i) + 20, status);
        SetB(Record(i) + 28, regen);
        SetB(Record(i) + 35, item35);
        SetB(Record(i) + 36, item36);
    }
};

TEST_F(StepEffectsTest, HealingThenPoisonForTheFieldPartyOnly) {
    SetB(0x02001CF5, 1);
    struct Case {
        const char* what;
        // Bit 6 must be set and the low bits must name the current party, here 1: 0x41 takes part,
        // while 0x42 and 0x01 do not.
        uint8_t party;
        uint16_t hp, maxWord;
        // Status bit 2 is poison. Healing needs 0xE5 in byte 35 or 36 and gives a quarter of
        // regen, so 40 heals 10.
        uint8_t status, item35, item36, regen;
        // Healing comes first and stops at the maximum, then poison takes the maximum / 32 but
        // leaves at least 1. With both, 100 + 10 - 31 gives 79.
        uint16_t expected;
    } const cases[] = {
        {"poison takes max/32", 0x41, 100, 1000, 0x04, 0, 0, 0, 69},
        {"poison at max/32 leaves 1", 0x41, 31, 1000, 0x04, 0, 0, 0, 1},
        {"poison below max/32 leaves 1", 0x41, 5, 1000, 0x04, 0, 0, 0, 1},
        {"healing from byte 36", 0x41, 100, 1000, 0x00, 0, 0xE5, 40, 110},
        {"healing stops at the maximum", 0x41, 995, 1000, 0x00, 0xE5, 0, 40, 1000},
        {"healing, then poison", 0x41, 100, 1000, 0x04, 0xE5, 0, 40, 79},
        {"status bit 1 blocks healing", 0x41, 100, 1000, 0x06, 0xE5, 0, 40, 69},
        {"status bit 6 blocks healing", 0x41, 100, 1000, 0x40, 0xE5, 0, 40, 100},
        {"status bit 7 blocks healing", 0x41, 100, 1000, 0x84, 0, 0xE5, 40, 69},
        {"another party group", 0x42, 100, 1000, 0x04, 0xE5, 0, 40, 100},
        {"not in a party", 0x01, 100, 1000, 0x04, 0xE5, 0, 40, 100},
    };
    // Each case gets its own character, so one call handles them all and also shows that skipped
    // characters do not disturb the others.
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        PutCharacter(i, c.party, c.hp, c.maxWord, c.status, c.item35, c.item36, c.regen);
    }
    FldApplyPartyStepEffects();
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(W(Record(i) + 9), cases[i].expected) << cases[i].what;
        EXPECT_EQ(B(Record(i) + 20), cases[i].status) << cases[i].what;  // the status stays
    }
}

TEST_F(StepEffectsTest, ThePoisonFlashRestartsAndTheCallersWordsAndFlagsStay) {
    SetB(0x02001CF5, 2);
    // The top two bits of the maximum word are a bonus, not part of the number. Here 0x0FA0 is
    // 4000 and the bits 01 add a quarter; 5000 / 32 rounds down to 156, leaving 44 of 200.
    PutCharacter(3, 0x42, 200, 0x4FA0, 0x04, 0, 0, 0);  // max 5000: damage 156
    SetB(0x020011F0, 0x03);
    SetW(0x02000796, 0x0123);
    const uint16_t words[4] = {0x1E1E, 0x2020, 0x2222, 0x2424};
    for (uint32_t k = 0; k < 4; ++k) SetW(0x0200001E + 2 * k, words[k]);
    EmuFlags = 3;
    EmuZeroSource = 0x5A5A;
    const uint32_t sp = EmuStackPointer;
    const uint32_t vs = EmuValueStackIndex();

    FldApplyPartyStepEffects();

    EXPECT_EQ(W(Record(3) + 9), 44);
    EXPECT_EQ(B(0x020011F0), 0x0F);
    // With speed 0x0F, FldUpdatePoisonFlash takes 0x0100 off this level each frame, so the flash
    // restarts at full length whatever was left of an earlier one.
    EXPECT_EQ(W(0x02000796), 0x0F00);
    // The four words differ, so a swapped restore would show as well as a missing one.
    for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(W(0x0200001E + 2 * k), words[k]) << k;
    EXPECT_EQ(EmuFlags, 3u);
    EXPECT_EQ(EmuZeroSource, 0x5A5Au);
    EXPECT_EQ(EmuStackPointer, sp);
    EXPECT_EQ(EmuValueStackIndex(), vs);
}

TEST_F(StepEffectsTest, TheFieldSoundEffectSendsCommand24) {
    // Only the low byte, 0xC1, is the effect number; the 0x12 above it must not reach the command
    // bytes.
    EmuSetA(0x12C1);
    FldPlaySoundEffect();
    EXPECT_EQ(B(0x02001301), 0xC1);
    EXPECT_EQ(B(0x02001302), 0x80);
    EXPECT_EQ(B(0x02001300), 0);  // the processor clears the command byte once it is done
    // Which sound an effect number plays is the sound bridge's mapping, tested with it.
}

}  // namespace

}  // namespace field_random_test
