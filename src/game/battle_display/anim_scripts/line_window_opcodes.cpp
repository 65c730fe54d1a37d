// Opcodes that fill and step the two battle line offset tables (151 lines of a first and a
// second word each) and place the window shape: a circle window's left edges, a sloped
// curve from the run lengths in ROM, a one-step scroll, a clear, and the shape's centre on
// the slot's sprite. None of them reads an operand.
#include <cstdint>

#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/battle_window_shapes.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

// The two tables: entry k's first word at + 4k, its second word at + 4k + 2. Table A is the
// effect layer's scroll table, table B starts at the second effect layer's offset words.
constexpr uint32_t kTableA = wram::kBtlLayerScrollTable;
constexpr uint32_t kTableB = wram::kEffectLayer2OffsetX.address;
constexpr uint32_t kLines = 151;
constexpr uint32_t kEntryBytes = 4;
constexpr uint32_t kMiddleLine = 75;

// Run lengths of the curve's steps (0: the run lasts to the end of its half).
constexpr uint32_t kCurveRunLengths = 0x08620666;

// Scratch the curve leaves behind: the running value, the run counter, the run count.
constexpr EmuWord kCurveValue{0x02000010};
constexpr EmuWord kCurveRunCounter{0x02000012};
constexpr EmuWord kCurveRunCount{0x02000014};
// The sprite position sums the shape centre is taken from.
constexpr EmuWord kSpriteSumX{0x02000022};
constexpr EmuWord kSpriteSumY{0x02000024};

uint32_t FirstWord(uint32_t table, uint32_t line) { return table + kEntryBytes * line; }
uint32_t SecondWord(uint32_t table, uint32_t line) { return table + kEntryBytes * line + 2; }

uint16_t Low16(uint32_t v) { return static_cast<uint16_t>(v & 0xFFFF); }

// Every line one below the line before, and the first line of each new run one lower again.
// The second half starts a new run at the middle line and walks the run lengths back, so the
// slope mirrors about it.
void FillCurve(uint32_t table, uint16_t start) {
    uint32_t value = start, line = 0, i = 0, runs = kCurveRunCount.Get(), n = 0;
    const auto runLength = [&] { return EmuMapRead8(kCurveRunLengths + (i & 0xFFFF)); };
    // One run from `line` on: false when it reached `end` before its length ran out.
    const auto run = [&](uint32_t end) {
        n = runLength();
        for (;;) {
            EmuMapWrite16(SecondWord(table, line), Low16(value));
            value = Low16(value - 1);
            if (++line == end) return false;
            n = Low16(n - 1);
            if (n == 0) return true;
        }
    };
    while (run(kMiddleLine)) {
        value = Low16(value - 1);
        ++i;
        runs = Low16(runs + 1);
    }
    value = Low16(value - 1);
    while (run(kLines)) {
        value = Low16(value - 1);
        i = Low16(i - 1);
        runs = Low16(runs - 1);
    }
    kCurveValue.Set(value);
    kCurveRunCounter.Set(n);
    kCurveRunCount.Set(runs);
}

void StepSecondWordsDown(uint32_t table) {
    for (uint32_t line = 0; line < kLines; ++line)
        EmuMapWrite16(SecondWord(table, line), Low16(EmuMapRead16(SecondWord(table, line)) - 1));
}

void Clear(uint32_t table) {
    for (uint32_t x = 0; x < kLines * kEntryBytes; x += 2) EmuMapWrite16(table + x, 0);
}

}  // namespace

extern "C" {

void BAnimOpcode15() {
    const uint32_t slot = wram::kAnimCurrentSlot.Get();
    const uint16_t x = Low16(EmuMapRead16(wram::kAnimSlotX + slot) + EmuMapRead16(wram::kAnimSlotOffsetX + slot));
    const uint16_t y = Low16(EmuMapRead16(wram::kAnimSlotY + slot) + EmuMapRead16(wram::kAnimSlotOffsetY + slot));
    kSpriteSumX.Set(x);
    kSpriteSumY.Set(y);
    wram::kShapeCentreX.Set(x & 0xFF);
    wram::kShapePlacement.Set(y & 0xFF);
}

void BAnimOpcode1E() { StepSecondWordsDown(kTableB); }

// A plain circle of radius 76 about line 76, column 128 covers lines 0-150 exactly; its left
// edges become table B's first words. The caller's shape kind is given back.
void BAnimOpcode1F() {
    const uint8_t kind = wram::kEffectWindowMode.Get();
    wram::kShapeSize.Set(0x4C);
    wram::kEffectWindowMode.Set(0);
    wram::kShapePlacement.Set(0x4C);
    wram::kShapeCentreX.Set(0x80);
    BGfxDrawCircleWindow();
    for (uint32_t line = 0; line < kLines; ++line)
        EmuMapWrite16(FirstWord(kTableB, line), EmuMapRead8(wram::kBattleWindowLineRecords + kEntryBytes * line + 2));
    wram::kEffectWindowMode.Set(kind);
}

void BAnimOpcode20() {
    FillCurve(kTableB, Low16(wram::kEffectLayer2ReferenceY.Get() - wram::kEffectLayer2ScreenY.Get()));
}

void BAnimOpcode22() {
    FillCurve(kTableA, Low16(wram::kEffectLayer1ReferenceY.Get() - wram::kTargetShiftY.Get()));
}

void BAnimOpcode23() { StepSecondWordsDown(kTableA); }

void BAnimOpcode24() { Clear(kTableB); }

void BAnimOpcode25() { Clear(kTableA); }

}  // extern "C"
