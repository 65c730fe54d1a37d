// Fixed colour-math settings of the effects: each preset loads its colour-math word
// (colour-window select, colour-math control) and its sub-screen layers and continues in
// the common colour-math routine.
#include <cstdint>

#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// Takes the word low byte first: 0x4502 leaves 0x02 at 0x02000010 and 0x45 at 0x02000011.
constexpr uint32_t kColourMathWord = 0x02000010;
constexpr uint32_t kEightLayers = 8;

// Both values are fixed at compile time, so each preset is a routine without host arguments; they
// reach BGfxSetColourMath through X, A and work RAM, which must be loaded before the call.
template <uint16_t Word, uint8_t SubScreen>
void Preset() {
    emu::Put<16>(emu::kX, Word);
    EmuMapWrite16(kColourMathWord, Word);
    emu::Put<8>(emu::kA, SubScreen);
    BGfxSetColourMath();
}

}  // namespace

extern "C" {

// In these names the digits before the x are the word's high byte and those after it the
// sub-screen byte; the low byte is 0x02 in every preset.
void BGfxBlendPreset03x10() { Preset<0x0302, 0x10>(); }
void BGfxBlendPreset04x13() { Preset<0x0402, 0x13>(); }
void BGfxBlendPreset01x10() { Preset<0x0102, 0x10>(); }
void BGfxBlendPreset01x12() { Preset<0x0102, 0x12>(); }
void BGfxBlendPreset01x04() { Preset<0x0102, 0x04>(); }
void BGfxBlendPreset04x11() { Preset<0x0402, 0x11>(); }
void BGfxBlendPreset41x10() { Preset<0x4102, 0x10>(); }
void BGfxBlendPreset02x10() { Preset<0x0202, 0x10>(); }
void BGfxBlendPreset04x10() { Preset<0x0402, 0x10>(); }
void BGfxBlendPreset41x12() { Preset<0x4102, 0x12>(); }
void BGfxBlendPreset05x12() { Preset<0x0502, 0x12>(); }
void BGfxBlendPreset02x04() { Preset<0x0202, 0x04>(); }
void BGfxBlendPreset41x14() { Preset<0x4102, 0x14>(); }
void BGfxBlendPreset04x12() { Preset<0x0402, 0x12>(); }
void BGfxBlendPreset01x14() { Preset<0x0102, 0x14>(); }
void BGfxBlendPreset01x02() { Preset<0x0102, 0x02>(); }
void BGfxBlendPreset45x12() { Preset<0x4502, 0x12>(); }
void BGfxBlendPreset04x01() { Preset<0x0402, 0x01>(); }

void BGfxBlendPresetEightLayers() {
    // The mask keeps the counter within eight bits: 0xFF is followed by 0.
    wram::kFigureEffectCounter.Set((wram::kFigureEffectCounter.Get() + 1) & 0xFF);
    emu::Put<8>(emu::kA, kEightLayers);
    // Monster and party slot counts both become 8 before the colour math is set, which then runs
    // with the same values as BGfxBlendPreset01x12.
    wram::kMonsterSlotCount.Set(kEightLayers);
    wram::kPartySlotCount.Set(kEightLayers);
    Preset<0x0102, 0x12>();
}

void BGfxBlendPresetEightLayersLong() { BGfxBlendPresetEightLayers(); }

}  // extern "C"
