// The tint records of the battle palette and the brightening of a run of colours: a record
// holds a red, green and blue level (0-31) that the script sets outright or steps up and
// down; a run is rebuilt from the base palette into the work palette, each component raised
// by its level and held at 31.
#include <cstdint>

#include "game/battle_display/anim_player/colour_tint.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/native.h"

using namespace colour_tint;

namespace {

constexpr uint32_t kComponents = 3;
constexpr uint8_t kLevelBits = 0x1F;
constexpr uint8_t kStepBits = 0x0F;
constexpr uint8_t kLowerBit = 0x10;
constexpr uint8_t kSelectBits = 0xE0;
constexpr uint8_t kAboveLevel = 0xE0;  // bits 5-7 of a stepped level: it left 0-31
constexpr uint8_t kHighestLevel = 31;
constexpr uint32_t kPaletteBytes = 0x200;
constexpr uint16_t kColourBits = 0x7FFF;

constexpr EmuByte kAmounts[kComponents] = {kRedAmount, kGreenAmount, kBlueAmount};
constexpr EmuByte kStepWork{0x02000022};
constexpr EmuByte kRedAmountHigh{0x02000015};

// Bit 7 selects red, 6 green, 5 blue.
constexpr uint8_t Selects(uint32_t component) { return static_cast<uint8_t>(0x80 >> component); }

uint32_t RecordAt() {
    const uint32_t x = emu::Get<16>(emu::kX);
    kRecordAddress.Set(x);
    return kDirectPage + x;
}

// One field of the colour being built raised by its prepared amount; a carry out of the field
// holds it at its largest value.
uint16_t RaiseField(uint16_t built, uint16_t field, uint16_t amount) {
    const uint16_t sum = static_cast<uint16_t>((built & field) + amount);
    kComponentSum.Set(sum);
    if ((sum & static_cast<uint16_t>(~field)) != 0) return static_cast<uint16_t>(built | field);
    return static_cast<uint16_t>((built & ~field) | sum);
}

}  // namespace

extern "C" {

void BAnimSetTint() {
    const uint32_t record = RecordAt();
    for (uint32_t i = 0; i < kComponents; ++i) EmuMapWrite8(record + i, 0);
    for (const EmuByte& amount : kAmounts) amount.Set(0);
    const uint8_t op = anim_script::Operand(0);
    const uint8_t level = op & kLevelBits;
    kFirstColour.Low().Set(level);
    for (uint32_t i = 0; i < kComponents; ++i) {
        if ((op & Selects(i)) == 0) continue;
        kAmounts[i].Set(level);
        EmuMapWrite8(record + i, level);
    }
}

// Every selected component takes the level stepped from the first selected one.
void BAnimStepTint() {
    const uint32_t record = RecordAt();
    const uint8_t op = anim_script::Operand(0);
    uint32_t first = 0;
    while (first < kComponents && (op & Selects(first)) == 0) ++first;
    const uint8_t current = EmuMapRead8(record + first) & kLevelBits;
    const uint8_t step = op & kStepBits;
    uint8_t level;
    if (op & kLowerBit) {
        kStepWork.Set(step);
        level = static_cast<uint8_t>(current - step);
        if (level & kAboveLevel) level = 0;
    } else {
        level = static_cast<uint8_t>(step + current);
        if (level & kAboveLevel) level = kHighestLevel;
    }
    kFirstColour.Low().Set(level);
    kColourCount.Low().Set(op & kSelectBits);
    for (uint32_t i = 0; i < kComponents; ++i) {
        if (op & Selects(i)) EmuMapWrite8(record + i, level);
        kAmounts[i].Set(EmuMapRead8(record + i));
    }
}

void BAnimBrightenColour() {
    const uint16_t colour = static_cast<uint16_t>(emu::Get<16>(emu::kA) & kColourBits);
    uint16_t built = colour;
    kBuiltColour.Set(built);
    built = RaiseField(built, 0x001F, kPreparedRed.Get());
    built = RaiseField(built, 0x03E0, kPreparedGreen.Get());
    built = RaiseField(built, 0x7C00, kPreparedBlue.Get());
    kBuiltColour.Set(built);
    emu::LoadImm<16>(emu::kA, built);
}

// A count of 0 or a run reaching past the palettes' end stops at the end instead of
// rewriting the work RAM after them.
void BAnimBrightenPalette() {
    kRedAmountHigh.Set(0);
    kColourCount.Set(kColourCount.Low().Get());
    uint32_t offset = kFirstColour.Get();
    BAnimPrepareBlend();
    for (uint32_t left = kColourCount.Get(); left > 0 && offset + 2 <= kPaletteBytes; --left, offset += 2) {
        emu::Put<16>(emu::kA, EmuMapRead16(wram::kBattleSavedPalette + offset));
        BAnimBrightenColour();
        EmuMapWrite16(wram::kBattleWorkPalette + offset, emu::Get<16>(emu::kA));
    }
    kColourCount.Set(0);
    emu::Put<16>(emu::kX, offset);
}

}  // extern "C"
