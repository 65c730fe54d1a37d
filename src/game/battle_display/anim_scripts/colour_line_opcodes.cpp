// Opcodes that write the colour line table's per-line colour bytes: a scrolling triangle
// wave of one colour component whose level rises run by run, the same wave with components
// that change every 32 lines, a reset of the table and the level's store. Each wave build
// moves the wave on by one line.
#include <cstdint>

#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace {

using anim_script::Advance;
using anim_script::Operand;

constexpr uint32_t kLines = 151;
constexpr uint32_t kEntryBytes = 4;
constexpr uint8_t kNeutralColour = 0xE0;  // all three components, intensity 0
constexpr uint32_t kWaveSteps = 32;

// 0 up to 15 and back down.
constexpr uint8_t kColourWaveTable[kWaveSteps] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                  11, 12, 13, 14, 15, 15, 14, 13, 12, 11, 10,
                                                  9,  8,  7,  6,  5,  4,  3,  2,  1,  0};
// Colour components: the first eight for one group of waves, the next eight for the other.
constexpr uint8_t kColourPlaneTable[16] = {0x80, 0x40, 0x60, 0x20, 0xA0, 0xC0, 0x80, 0x20,
                                           0x20, 0x60, 0x20, 0x60, 0x20, 0x60, 0x20, 0x60};

uint32_t ColourByte(uint32_t line) { return wram::kColourLineTable + kEntryBytes * line + 2; }

// The wave value less the level; a difference with bit 7 set shows as 0.
uint8_t Intensity(uint8_t wave, uint8_t level, uint8_t component) {
    const uint8_t d = static_cast<uint8_t>(wave - level);
    return static_cast<uint8_t>(((d & 0x80) ? 0 : d) | component);
}

void StepPhase() { wram::kColourLinePhase.Set((wram::kColourLinePhase.Get() + 1) & 0xFF); }

// The wave with components from group `group`, the first picked by the level's top bits and
// the next at every wrap of the wave.
void ComponentWave(uint32_t group) {
    const uint8_t level = Operand(1);
    EmuMapWrite8(ColourByte(0), kNeutralColour);
    uint32_t k = (wram::kColourLineLevel.Get() & 0xE0) / 32;
    uint8_t component = kColourPlaneTable[k + group];
    uint32_t p = wram::kColourLinePhase.Get() & (kWaveSteps - 1);
    for (uint32_t line = 1; line < kLines; ++line) {
        EmuMapWrite8(ColourByte(line), Intensity(kColourWaveTable[p], level, component));
        p = (p + 1) & (kWaveSteps - 1);
        if (p == 0) {
            k = (k + 1) & 7;
            component = kColourPlaneTable[k + group];
        }
    }
    StepPhase();
    wram::kColourLineLevel.Set((wram::kColourLineLevel.Get() + 1) & 0xFF);
    Advance(1);
}

}  // namespace

extern "C" {

void BAnimOpcode33() { ComponentWave(0); }

// Every line's colour byte back to neutral; the lines' settings bytes stay.
void BAnimOpcode37() {
    for (uint32_t line = 0; line < kLines; ++line) EmuMapWrite8(ColourByte(line), kNeutralColour);
}

// One component (0x80) over four 32-line copies of the wave; lines 129-150 repeat lines 1-22.
void BAnimOpcode39() {
    constexpr uint8_t kComponent = 0x80;
    const uint8_t level = static_cast<uint8_t>(wram::kColourLineLevel.Get() + Operand(1));
    wram::kColourLineLevel.Set(level);
    EmuMapWrite8(ColourByte(0), kNeutralColour);
    uint32_t p = wram::kColourLinePhase.Get() & (kWaveSteps - 1);
    for (uint32_t j = 1; j <= kWaveSteps; ++j) {
        const uint8_t b = Intensity(kColourWaveTable[p], level, kComponent);
        for (uint32_t copy = 0; copy < 4; ++copy) EmuMapWrite8(ColourByte(j + kWaveSteps * copy), b);
        p = (p + 1) & (kWaveSteps - 1);
    }
    for (uint32_t line = 4 * kWaveSteps + 1; line < kLines; ++line)
        EmuMapWrite8(ColourByte(line), EmuMapRead8(ColourByte(line - 4 * kWaveSteps)));
    StepPhase();
    Advance(1);
}

void BAnimOpcode3A() {
    wram::kColourLineLevel.Set(Operand(1));
    Advance(1);
}

void BAnimOpcode4B() { ComponentWave(8); }

}  // extern "C"
