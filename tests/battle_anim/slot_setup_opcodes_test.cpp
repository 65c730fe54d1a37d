// The first opcodes: the slot's anchor and displacement from its figure, the one figure save
// shared by all slots, random and figure-side circling starts, the screen wave, the
// priority sort against the effect's line and the flutter step.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_anim/slot_figure_fixture.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"

namespace slot_setup_opcodes_test {

using namespace slot_figure_fixture;

// Runs the lowest-numbered slot opcodes one at a time and checks what they move between the slot's
// fields, the 32-byte figure records and shared memory such as the random index, the wave area and
// the line table. A figure code selects its record by code times 32, kept in 8 bits. Some opcodes
// work in sequence: 0x02 fills the single save that 0x03 reads, and 0x08 computes the offsets that
// 0x07 passes on as the wave centre. Neighbouring records and bytes hold markers to show that they
// are left alone.
constexpr uint32_t kPartyCoordC = 0x02008017;    // + 2 k
constexpr uint32_t kMonsterCoordC = 0x02007FFB;  // + 2 m
constexpr uint32_t kWaveArea = 0x02005F3E;
constexpr uint32_t kWaveLines = 0x020044F6;  // + 4 k
constexpr uint32_t kLineShifts = 0x02006383;

class SlotSetup : public SlotFigureTest {};

TEST_F(SlotSetup, Opcode00AnchorsTheSlotOnItsFigureWithTheCorrectionWrapping) {
    struct Case {
        uint8_t figure;
        uint32_t record;  // (figure x 32) mod 256
        uint16_t x, fix, y, anchorX;
    };
    // Anchor X is the figure's X plus the correction as a 16-bit sum: 0xFFF0 + 0x20 gives 0x0010,
    // and a correction of 0xFFFF acts as -1. Y takes no correction.
    for (const Case& c : {Case{2, 64, 0x0050, 0x0008, 0x0066, 0x0058}, Case{1, 32, 0xFFF0, 0x0020, 0x1234, 0x0010},
                          Case{0x85, 0xA0, 0x0100, 0xFFFF, 0x0040, 0x00FF},
                          // the figure offset is kept in 8 bits: codes 0x88, 0x89 reach records 0, 1
                          Case{0x88, 0, 0x0011, 0x0001, 0x0022, 0x0012}, Case{0x89, 32, 0x0033, 0x0002, 0x0044, 0x0035}}) {
        SetB(S(kFigure), c.figure);
        SetW(kFigX + c.record, c.x);
        SetW(kFigAnchorFix + c.record, c.fix);
        SetW(kFigY + c.record, c.y);
        EXPECT_EQ(RunOpcode(BAnimOpcode00, 0x00), 0u);
        EXPECT_EQ(W(S(kAnchorX)), c.anchorX) << int(c.figure);
        EXPECT_EQ(W(S(kAnchorY)), c.y) << int(c.figure);
    }
}

TEST_F(SlotSetup, Opcode01ClearsTheFiguresDisplacementAndTheSlotsOffsets) {
    SetB(S(kFigure), 3);
    SetW(kFigDispX + 96, 0x1111);
    SetW(kFigDispY + 96, 0x2222);
    SetW(kFigDispX + 64, 0x3333);
    SetW(S(kOffsetX), 0x4444);
    SetW(S(kOffsetY), 0x5555);
    RunOpcode(BAnimOpcode01, 0x01);
    // X and Y are adjacent words, so four bytes cover both.
    EXPECT_EQ(Bytes(kFigDispX + 96, 4), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(Bytes(S(kOffsetX), 4), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(W(kFigDispX + 64), 0x3333) << "another figure keeps its displacement";
}

TEST_F(SlotSetup, Opcode02SavesOneFigureAnd03PutsItOntoAnotherSlotsFigure) {
    const uint32_t other = kSlot + 0x10;
    SetB(S(kFigure), 1);
    SetB(S(kFigure, other), 2);
    SetB(kFigAttr + 32, 0x6B);
    SetB(kSideFlag + 1, 1);
    SetB(kFigAttr + 64, 0x20);
    SetB(kSideFlag + 2, 0);
    RunOpcode(BAnimOpcode02, 0x02);
    // Clearing the source after the save proves that 0x03 takes the saved copy and not the live
    // record of figure 1.
    SetB(kFigAttr + 32, 0x00);
    EXPECT_EQ(RunOpcode(BAnimOpcode03, 0x03, {}, other), 0u);
    EXPECT_EQ(B(kFigAttr + 64), 0x6B);
    EXPECT_EQ(B(kSideFlag + 2), 1);
    EXPECT_EQ(B(kFigAttr + 32), 0x00) << "the saving slot's figure is not restored";
}

TEST_F(SlotSetup, Opcode04DrawsTheAngleThenTheRadius) {
    // Starting at the last index makes the second draw wrap: the angle is entry 0xFF, the radius
    // entry 0, and the index ends at 1.
    SetB(kRandomIndex, 0xFF);
    const uint8_t angle = NextRandom(), radius = NextRandom(1);
    RunOpcode(BAnimOpcode04, 0x04);
    EXPECT_EQ(B(S(kAngle)), angle);
    EXPECT_EQ(B(S(kRadius)), radius);
    EXPECT_EQ(B(kRandomIndex), 0x01);
}

TEST_F(SlotSetup, Opcode05StartsCirclingFromTheFiguresDisplacement) {
    struct Case {
        uint8_t side, d04, angle, lineByte;
    };
    // Side 0 starts at angle 0x80, any other value at 0. The line byte fits 4 * d04 + 8 in 8 bits:
    // 3 gives 0x14, and 0xFF gives 0xFC + 8 = 0x04.
    for (const Case& c : {Case{0, 0x40, 0x80, 0x08}, Case{1, 0x03, 0x00, 0x14}, Case{0xFE, 0xFF, 0x00, 0x04}}) {
        SetB(S(kFigure), 2);
        SetB(kSideFlag + 2, c.side);
        SetW(kFigDispX + 64, 0xFFF3);
        SetW(kFigDispY + 64, 0x0021);
        SetB(S(kD04), c.d04);
        SetW(S(kBaseY), 0x7700);
        RunOpcode(BAnimOpcode05, 0x05);
        EXPECT_EQ(W(S(kOffsetX)), 0xFFF3);
        EXPECT_EQ(W(S(kOffsetY)), 0x0021);
        // The base X word holds two bytes here: the angle below and a starting radius of 4 above.
        EXPECT_EQ(W(S(kBaseX)), 0x0400 | c.angle) << int(c.side);
        EXPECT_EQ(W(S(kBaseY)), 0x7700 | c.lineByte) << "only the low byte: " << int(c.d04);
    }
}

TEST_F(SlotSetup, Opcode06StartsTheWaveOverTheLineValues) {
    // The fills reach one byte past each end of the 64-byte area and one word past each end of the
    // 0x100 bytes of line entries, so a loop running too far changes a marker.
    Fill(kWaveArea - 1, 66, 0xAA);
    Fill(kWaveLines - 2, 0x104, 0xEE);
    Fill(kLineShifts, 256, 0x55);
    SetB(kRandomIndex, 0x10);
    EXPECT_EQ(RunOpcode(BAnimOpcode06, 0x06), 0u);
    // The area must come out zero except for the byte at 0x10, which holds 0x10.
    std::vector<uint8_t> area(64, 0);
    area[0x10] = 0x10;
    EXPECT_EQ(Bytes(kWaveArea, 64), area);
    EXPECT_EQ(B(kWaveArea - 1), 0xAA);
    EXPECT_EQ(B(kWaveArea + 64), 0xAA);
    EXPECT_EQ(B(kRandomIndex), 0x11) << "one random number drawn and dropped";
    EXPECT_EQ(Bytes(kLineShifts, 256), std::vector<uint8_t>(256, 0));
    bool waved = false;
    // One changed first word is enough to show that the wave was written; the second word of each
    // entry must not be touched.
    for (uint32_t k = 0; k < 64; ++k) {
        waved = waved || W(kWaveLines + 4 * k) != 0xEEEE;
        EXPECT_EQ(W(kWaveLines + 4 * k + 2), 0xEEEE) << "second words kept: " << k;
    }
    EXPECT_TRUE(waved);
    EXPECT_EQ(W(kWaveLines - 2), 0xEEEE);
    EXPECT_EQ(W(kWaveLines + 0x100), 0xEEEE) << "the wave ends at line 127";
    // The slot offset must be back in X after the opcode's own loops.
    EXPECT_EQ(emu::Get<16>(emu::kX), kSlot);
}

TEST_F(SlotSetup, Opcodes07And08PlaceTheWaveCentreAndTheOrbitOffsets) {
    SetB(S(kRadius), 0x40);
    SetB(S(kOrbitAngle), 0x00);
    RunOpcode(BAnimOpcode08, 0x08);
    EXPECT_EQ(W(S(kOffsetX)), TableSine(0x40, 0x40));
    EXPECT_EQ(W(S(kOffsetY)), 0);
    // Y was 0 after 0x08, so it is replaced by a value that cannot be mistaken for cleared memory.
    SetW(S(kOffsetY), 0xFFE0);
    RunOpcode(BAnimOpcode07, 0x07);
    // These two words lie 0x31 and 0x21 bytes into the wave area, which 0x06 clears; running 0x06
    // after 0x07 would wipe the centre.
    EXPECT_EQ(W(0x02005F6F), TableSine(0x40, 0x40));
    EXPECT_EQ(W(0x02005F5F), 0xFFE0);
}

TEST_F(SlotSetup, Opcode09LowersTheFiguresWhoseBaseLineIsAtOrAboveTheEffectsLine) {
    const auto run = [&](uint16_t baseY, uint16_t offsetY) {
        SetW(S(kBaseY), baseY);
        SetW(S(kOffsetY), offsetY);
        RunOpcode(BAnimOpcode09, 0x09);
    };
    // line = 0x50 + 0x10 + 0x46 = 0xA6
    const uint16_t party[4] = {0xA6, 0xA7, 0x00, 0xFFFF};
    // The comparison is unsigned and includes equality: 0xA6 counts as at the line and gets 0x21,
    // while 0x8000 is far below it and gets 0x31. Party figures get 0x20 or 0x30 by the same test.
    const uint16_t monsters[6] = {0xA5, 0xA7, 0xA6, 0x8000, 0x0001, 0x00A6};
    for (uint32_t k = 0; k < 4; ++k) SetW(kPartyCoordC + 2 * k, party[k]);
    for (uint32_t m = 0; m < 6; ++m) SetW(kMonsterCoordC + 2 * m, monsters[m]);
    run(0x0050, 0x0010);
    EXPECT_EQ((std::vector<uint8_t>{B(kFigPriority), B(kFigPriority + 32), B(kFigPriority + 64), B(kFigPriority + 96)}),
              (std::vector<uint8_t>{0x20, 0x30, 0x20, 0x30}));
    std::vector<uint8_t> m;
    for (uint32_t i = 0; i < 6; ++i) m.push_back(B(kMonsterPriority + 2 * i));
    EXPECT_EQ(m, (std::vector<uint8_t>{0x21, 0x31, 0x21, 0x31, 0x21, 0x21}));
    // 0xFFC0 + 0xFFFF + 0x46 leaves 5 in 16 bits, so the figures at 0xA6 now change sides while
    // those at 0 and 1 keep the lower value.
    run(0xFFC0, 0xFFFF);  // 0x0005 after the carries are dropped
    EXPECT_EQ(B(kFigPriority), 0x30);
    EXPECT_EQ(B(kFigPriority + 64), 0x20);
    EXPECT_EQ(B(kMonsterPriority + 8), 0x21);
    EXPECT_EQ(B(kMonsterPriority + 10), 0x31);
}

// Y uses the angle XORed with the radius byte, X the plain angle plus 0x20, both at amplitude
// 0x30. For angle 0x40 and radius 0x55 the Y angle is 0x15, its sine 63, and 63 * 48 >> 8 = 11; X
// has sine 90 and gives 16.
TEST_F(SlotSetup, Opcode0AFluttersFromTheDisturbedAngleAndFallsBy4) {
    struct Case {
        uint8_t angle, radius, next;
    };
    for (const Case& c : {Case{0x02, 0x00, 0xFE}, Case{0x40, 0x55, 0x3C}, Case{0xE0, 0xFF, 0xDC}}) {
        SetB(S(kAngle), c.angle);
        SetB(S(kRadius), c.radius);
        RunOpcode(BAnimOpcode0A, 0x0A);
        EXPECT_EQ(W(S(kOffsetY)), Word(ScaledSine(c.angle ^ c.radius, 0x30))) << int(c.angle);
        EXPECT_EQ(W(S(kOffsetX)), Word(ScaledSine(c.angle + 0x20, 0x30))) << int(c.angle);
        // The fall wraps in the byte, so 0x02 becomes 0xFE; the radius only disturbs the angle and
        // is never stepped.
        EXPECT_EQ(B(S(kAngle)), c.next);
        EXPECT_EQ(B(S(kRadius)), c.radius);
    }
}

}  // namespace slot_setup_opcodes_test
