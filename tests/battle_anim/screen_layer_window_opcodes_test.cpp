// The layer, line-table and window opcodes: the skew of the line offsets with its carried
// fraction and its clipping to the table, the layer priorities, an effect's map records per
// layer, the window tables opened and closed, the map size bytes, the mode-7 parameters and
// the priority split line at a monster.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle_anim/effect_colour_fixture.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/display_regs.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "native/battle_effect_hook_state.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace screen_layer_window_opcodes_test {

using namespace effect_colour_fixture;

constexpr uint32_t kTableA = 0x020043F6;       // line offsets A: first word at + 4 k
constexpr uint32_t kWindowEdges = 0x020099F6;  // left, right; 4 bytes a line
constexpr uint32_t kShownEdges = 0x02009EF6;   // the second buffer's left edges
constexpr uint32_t kWindowTableB = 0x020095F4;  // left, right; 2 bytes a line
constexpr uint32_t kStepTotal = 0x020074AC;    // the slot's radius word
constexpr uint32_t kSlotLine = 0x02006F53;     // low byte of the slot's second start word
constexpr uint32_t kSlotMode = 0x02006F5A;     // the slot's mirror byte

class ScreenLayerWindowOpcodes : public EffectColourTest {
protected:
    void SetUp() override {
        EffectColourTest::SetUp();
        savedFlags_ = BattleDisplayFlags;
        savedDefaults_ = EmuDisplayDefaults;
        savedBg1Size_ = BattleEffectBg1SizeFlag;
        NBtlClearEffectHookState();
    }
    void TearDown() override {
        BattleDisplayFlags = savedFlags_;
        EmuDisplayDefaults = savedDefaults_;
        BattleEffectBg1SizeFlag = savedBg1Size_;
        NBtlClearEffectHookState();
        EffectColourTest::TearDown();
    }
    // 0x76 on the slot's line with its step total set beforehand; the first words of the
    // table from line `from` down to 0, after the run.
    std::vector<uint16_t> Skew(uint8_t line, uint16_t total, uint8_t d, uint8_t mode = 0) {
        SetB(kSlotLine + kSlot, line);
        SetW(kStepTotal + kSlot, total);
        SetB(kSlotMode + kSlot, mode);
        EXPECT_EQ(RunOpcode(BAnimOpcode76, 0x76, {d}), 1u);
        std::vector<uint16_t> out;
        for (int k = line; k >= 0 && k < 151 && out.size() < 64; --k) out.push_back(W(kTableA + 4 * k));
        return out;
    }

private:
    BattleDisplayFlagsState savedFlags_{};
    EmuDisplayDefaultsState savedDefaults_{};
    uint8_t savedBg1Size_ = 0;
};

// A total of 0x0180 adds 1.5 a line with the fraction carried: 1, 3, 4, 6 ...; a mirrored
// slot subtracts; d = 0 keeps the total (0 gives all zero); d adds sign-extended.
TEST_F(ScreenLayerWindowOpcodes, SkewCarriesTheFraction) {
    Fill(kTableA, 4 * 152, 0xEE);
    std::vector<uint16_t> got = Skew(100, 0x0180, 0x00);
    ASSERT_EQ(got.size(), 64u);
    for (uint32_t n = 0; n < 64; ++n) EXPECT_EQ(got[n], ((n + 1) * 3) / 2) << n;
    EXPECT_EQ(W(kTableA + 4 * 36), 0xEEEE);  // one past the 64 lines
    EXPECT_EQ(W(kTableA + 4 * 101), 0xEEEE);
    EXPECT_EQ(W(kTableA + 4 * 100 + 2), 0xEEEE);  // second words untouched

    got = Skew(100, 0x0180, 0x00, 0x40);
    for (uint32_t n = 0; n < 64; ++n) EXPECT_EQ(got[n], static_cast<uint16_t>(-static_cast<int32_t>(((n + 1) * 3) / 2))) << n;

    got = Skew(100, 0, 0x00);
    for (uint16_t v : got) EXPECT_EQ(v, 0);

    got = Skew(100, 0x0190, 0xF0);  // d = -16: the total is back at 0x0180
    EXPECT_EQ(W(kStepTotal + kSlot), 0x0180);
    EXPECT_EQ(got[3], 6);
    EXPECT_EQ(W(0x02000010), 0x0180);
}

// A slot line near the table's ends runs the skew only over the lines inside it.
TEST_F(ScreenLayerWindowOpcodes, SkewStaysInsideTheTable) {
    Fill(kTableA - 0x100, 4 * 152 + 0x200, 0xEE);
    Skew(10, 0x0100, 0x00);
    for (uint32_t k = 0; k <= 10; ++k) EXPECT_EQ(W(kTableA + 4 * k), 11 - k) << k;
    for (uint32_t a = kTableA - 0x100; a < kTableA; a += 2) ASSERT_EQ(W(a), 0xEEEE) << std::hex << a;

    Fill(kTableA - 0x100, 4 * 152 + 0x200, 0xEE);
    Skew(200, 0x0100, 0x00);  // lines 200-137: only 150-137 are inside
    for (uint32_t k = 137; k <= 150; ++k) EXPECT_EQ(W(kTableA + 4 * k), 201 - k) << k;
    EXPECT_EQ(W(kTableA + 4 * 136), 0xEEEE);
    for (uint32_t a = kTableA + 4 * 151; a < kTableA + 4 * 152 + 0x100; a += 2) ASSERT_EQ(W(a), 0xEEEE) << std::hex << a;
}

// 0x8D sets the four layer priorities from one byte, 0x96 the defaults (1, 3, 2, 3). The
// byte's layers 1-3 are the handheld backgrounds 1-3, its last layer background 0.
TEST_F(ScreenLayerWindowOpcodes, LayerPriorities) {
    EXPECT_EQ(RunOpcode(BAnimOpcode8D, 0x8D, {0x1B}), 1u);  // 00 01 10 11
    EXPECT_EQ(B(0x02000010), 0x1B);
    EXPECT_EQ(std::vector<uint8_t>(EmuDisplayDefaults.bgPriority, EmuDisplayDefaults.bgPriority + 4),
              (std::vector<uint8_t>{3, 0, 1, 2}));
    EXPECT_EQ(RunOpcode(BAnimOpcode96, 0x96), 0u);
    EXPECT_EQ(std::vector<uint8_t>(EmuDisplayDefaults.bgPriority, EmuDisplayDefaults.bgPriority + 4),
              (std::vector<uint8_t>{3, 1, 3, 2}));
}

// 0x90 loads the layer's map record and keeps its position word per layer: 1 for
// background 1, 3 for background 3, anything else for the object layer; a record word of
// 0xFFFF changes nothing but the operand is still consumed.
TEST_F(ScreenLayerWindowOpcodes, EffectLayerMapRecordPerLayer) {
    PlantMapRecord(7, 0, 0, 0x12, 0x34);
    struct Case { uint8_t layer; uint32_t recordWord; uint32_t position; };
    const Case cases[] = {
        {1, 0x02006248, 0x02007B04}, {3, 0x0200624A, 0x02007B06},
        {0, 0x02006246, 0x02007B08}, {2, 0x02006246, 0x02007B08}, {4, 0x02006246, 0x02007B08},
    };
    for (const Case& c : cases) {
        for (uint32_t a : {0x02006246u, 0x02006248u, 0x0200624Au}) SetW(a, 0xFFFF);
        for (uint32_t a : {0x02007B04u, 0x02007B06u, 0x02007B08u}) SetW(a, 0x5555);
        EXPECT_EQ(RunOpcode(BAnimOpcode90, 0x90, {c.layer}), 1u) << int(c.layer);
        EXPECT_EQ(W(c.position), 0x5555) << int(c.layer);

        SetW(c.recordWord, 7);
        EXPECT_EQ(RunOpcode(BAnimOpcode90, 0x90, {c.layer}), 1u) << int(c.layer);
        for (uint32_t a : {0x02007B04u, 0x02007B06u, 0x02007B08u})
            EXPECT_EQ(W(a), a == c.position ? 0x3412 : 0x5555) << int(c.layer) << " " << std::hex << a;
    }
}

// 0x91 opens both window tables over every line, counts the change, copies the left edges
// (lines 0-151) to the shown buffer and switches the window effect on; 0x95 closes it and
// keeps the effect's window request.
TEST_F(ScreenLayerWindowOpcodes, WindowTablesOpenAndClose) {
    Fill(kWindowEdges - 2, 4 * 153, 0x11);
    Fill(kShownEdges - 2, 4 * 153, 0x22);
    Fill(kWindowTableB, 2 * 152, 0x33);
    SetB(kWindowEdges + 4 * 151, 0x44);
    wram::kBtlLineTableCopy.Set(2);
    EXPECT_EQ(RunOpcode(BAnimOpcode91, 0x91), 0u);
    for (uint32_t k = 0; k < 151; ++k) {
        ASSERT_EQ(W(kWindowEdges + 4 * k), 0xFF00) << k;
        ASSERT_EQ(W(kWindowTableB + 2 * k), 0xFF00) << k;
        ASSERT_EQ(B(kShownEdges + 4 * k), 0x00) << k;
        ASSERT_EQ(B(kShownEdges + 4 * k + 1), 0x22) << k;  // right edges not copied
    }
    EXPECT_EQ(B(kShownEdges + 4 * 151), 0x44);
    EXPECT_EQ(W(kWindowTableB + 2 * 151), 0x3333);
    EXPECT_EQ(wram::kBtlLineTableCopy.Get(), 3);
    EXPECT_EQ(BattleDisplayFlags.window0Request, 1);
    EXPECT_EQ(BattleDisplayFlags.effectFlagA, 1);

    wram::kBtlWindowRequest.Set(3);
    EXPECT_EQ(RunOpcode(BAnimOpcode95, 0x95), 0u);
    EXPECT_EQ(BattleDisplayFlags.window0Request, 1);
    EXPECT_EQ(BattleDisplayFlags.effectFlagA, 0);
    EXPECT_EQ(wram::kBtlWindowRequest.Get(), 0);
    EXPECT_EQ(wram::kBtlLineTableCopy.Get(), 0);
    EXPECT_EQ(B(0x03007123), 0x33);
    EXPECT_EQ(B(0x03007124), 0x33);
}

// The map size bytes: 0x92 by the operand's top bits (bit 6 wins), 0xA4 sets layer 1's map
// and clears its tiles, 0xA9 drops layer 1's map size while the size flag is set.
TEST_F(ScreenLayerWindowOpcodes, MapSizeBytes) {
    struct Case { uint8_t b; uint8_t bg1, bg3; };
    const Case cases[] = {{0x3F, 0x11, 0x22}, {0xC1, 0x11, 0xE1}, {0x41, 0x11, 0x61}, {0x82, 0x82, 0x22}};
    for (const Case& c : cases) {
        wram::kBtlShadowBg1Map.Set(0x11);
        wram::kBtlShadowBg3Map.Set(0x22);
        EXPECT_EQ(RunOpcode(BAnimOpcode92, 0x92, {c.b}), 1u);
        EXPECT_EQ(wram::kBtlShadowBg1Map.Get(), c.bg1) << int(c.b);
        EXPECT_EQ(wram::kBtlShadowBg3Map.Get(), c.bg3) << int(c.b);
    }

    Fill(0x06005000, 0x2000, 0x77);
    SetB(0x02008951, 4);  // tile base byte: blank tile word 0x03EE
    EXPECT_EQ(RunOpcode(BAnimOpcodeA4, 0xA4), 0u);
    EXPECT_EQ(wram::kBtlShadowBg1Map.Get(), 0x2B);
    EXPECT_EQ(B(0x0200629B), 4);
    EXPECT_NE(W(0x06005000), 0x7777);
    EXPECT_EQ(W(0x06005000), W(0x06005000 + 0x1FFE));

    BattleEffectBg1SizeFlag = 0;
    RunOpcode(BAnimOpcodeA9, 0xA9);
    EXPECT_EQ(wram::kBtlShadowBg1Map.Get(), 0x2B);
    BattleEffectBg1SizeFlag = 1;
    RunOpcode(BAnimOpcodeA9, 0xA9);
    EXPECT_EQ(wram::kBtlShadowBg1Map.Get(), 0x28);
}

// 0x97 stores q >> 2 in parameter q & 3; 0x89 keeps the shake value.
TEST_F(ScreenLayerWindowOpcodes, ModeSevenParametersAndShakeValue) {
    EXPECT_EQ(RunOpcode(BAnimOpcode97, 0x97, {0xFF}), 1u);
    EXPECT_EQ(NBtlMode7Params[3], 63);
    EXPECT_EQ(RunOpcode(BAnimOpcode97, 0x97, {0x14}), 1u);
    EXPECT_EQ(NBtlMode7Params[0], 5);
    EXPECT_EQ(NBtlMode7Params[3], 63);

    EXPECT_EQ(RunOpcode(BAnimOpcode89, 0x89, {0x05}), 1u);
    EXPECT_EQ(B(0x02006258), 5);
    EXPECT_EQ(RunOpcode(BAnimOpcode89, 0x89, {0x00}), 1u);
    EXPECT_EQ(B(0x02006258), 0);
}

// Parameter 0 of 0x97 picks the reference-point formula with which the frame latch sets up
// the rotating background of effect 99 (a = 10, d = 7): 0 gives (a x -16, d x 8), 1 gives
// (0x5000 - a x 240, d x 8), any other value (0x2000 - a x 120, d x -8).
TEST_F(ScreenLayerWindowOpcodes, ModeSevenParameterZeroPicksTheFormulaOfEffect99) {
    const std::vector<uint8_t> shadow(EmuDisplayShadow::Host(), EmuDisplayShadow::Host() + kEmuDisplayShadowSize);
    struct Case {
        uint8_t q;
        int32_t x, y;
    };
    const Case cases[] = {
        {0x04, 0x5000 - 2400, 56},  // parameter 0 = 1
        {0x08, 0x2000 - 1200, -56},  // parameter 0 = 2
        {0x05, 0x2000 - 1200, -56},  // parameter 1 only: parameter 0 stays 2
        {0x00, -160, 56},            // parameter 0 = 0
    };
    SetB(0x02008943, 7);  // BG mode 7
    SetB(0x02006250, 99);
    SetW(0x0200E999, 10);
    SetW(0x0200E99F, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q);
        EXPECT_EQ(RunOpcode(BAnimOpcode97, 0x97, {c.q}), 1u);
        NBtlLatchVideoRegisters();
        EXPECT_EQ(static_cast<int32_t>(EmuDisplayShadow::Read32(kShadowBg2X)), c.x);
        EXPECT_EQ(static_cast<int32_t>(EmuDisplayShadow::Read32(kShadowBg2Y)), c.y);
    }
    std::copy(shadow.begin(), shadow.end(), EmuDisplayShadow::Host());
}

// 0x9A puts the split line at the bottom of the slot's target monster (top - 8 + height x 8,
// 8-bit) and takes its operand as the split mode. A party target or a monster number outside
// 0-5 has no line to take: the line stays, and the mode is still taken, on or off.
TEST_F(ScreenLayerWindowOpcodes, PrioritySplitAtTheTargetMonster) {
    SetB(0x020080A3 + 2 * 2, 0x50);  // monster 2: top line
    SetB(0x02008104 + 2 * 2, 5);     // height in 8-pixel cells
    SetB(0x020080A3 + 2 * 5, 0xF1);  // wraps past 255 with its height
    SetB(0x02008104 + 2 * 5, 4);
    struct Case { uint8_t target, mode; bool line; uint8_t at; };
    const Case cases[] = {{0x86, 0x01, true, 0x50 - 8 + 40}, {0x89, 0x01, true, 0x09}, {0x86, 0x00, true, 0x50 - 8 + 40},
                          {0x02, 0x00, false, 0}, {0x02, 0x01, false, 0}, {0x8A, 0x00, false, 0}, {0x83, 0x01, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << int(c.target) << ", mode " << int(c.mode));
        BattleDisplayFlags.splitLine = 0x99;
        BattleDisplayFlags.splitActive = 0x99;
        SetB(kSlotTargetFigure + kSlot, c.target);
        EXPECT_EQ(RunOpcode(BAnimOpcode9A, 0x9A, {c.mode}), 1u);
        EXPECT_EQ(BattleDisplayFlags.splitLine, c.line ? c.at : 0x99);
        EXPECT_EQ(BattleDisplayFlags.splitActive, c.mode);
    }
}

}  // namespace screen_layer_window_opcodes_test
