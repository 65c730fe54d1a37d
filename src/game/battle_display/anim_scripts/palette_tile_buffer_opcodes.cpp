// Opcodes that change palette rows and tile buffers for an animation: a row flickering
// between random ROM palettes, the top row loaded from the picture palettes, a row copied
// after the effect tile block is sent, the mask tile buffers, and the last three rows
// darkened but for their last four colours.
#include <cstdint>

#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/palette_opcode_support.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/native.h"

namespace {

using palette_opcodes::CopyColour;
using palette_opcodes::WorkColour;

// Effect palette entries the flicker picks from; 0xC1 and 0xC3 come up twice as often.
constexpr uint8_t kFlickerPaletteTable[8] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC1, 0xC3};
constexpr uint32_t kTopPalettes = 0x086E7024;  // EE:7024
constexpr uint32_t kPaceCount = 0x0200000E;    // the flicker acts when its low 3 bits are 0

// Colours 208-255: three rows of which the last four colours of each stay lit.
constexpr uint32_t kDarkRowsBytes = 96;
constexpr uint32_t kRowBytes = 32;
constexpr uint32_t kLitFrom = 24;

void BAnimFlickerPalette() {
    if ((EmuMapRead8(kPaceCount) & 7) != 0) return;
    BAnimRandom();
    const uint32_t entry = kFlickerPaletteTable[emu::Get<8>(emu::kA) & 7];
    palette_opcodes::CopyEffectPalette(entry, WorkColour(176));
    palette_opcodes::CopyEffectPalette(entry, WorkColour(184));
}

void BAnimLoadTopPalette() {
    palette_opcodes::CopyRowToBothPalettes(kTopPalettes + palette_opcodes::PicturePaletteOffset(), 240);
}

void BAnimCopyPaletteBlock() {
    const uint32_t slot = emu::Get<16>(emu::kX);
    BGfxLoadLargeMonster399();
    palette_opcodes::CopyBytes(WorkColour(48), WorkColour(224), 32);
    wram::kSingleSlotAfterFigures.Set(wram::kSingleSlotAfterFigures.Get() + 1);
    emu::Put<16>(emu::kX, slot);
}

}  // namespace

extern "C" {

// 0x65: every eighth count, colours 176-183 and 184-191 from a random flicker palette.
void BAnimOpcode65() { BAnimFlickerPalette(); }

// 0x67: colours 240-255 of both palettes from the picture's top palette.
void BAnimOpcode67() { BAnimLoadTopPalette(); }

// 0x68: the effect tile block sent, colours 48-63 copied to 224-239.
void BAnimOpcode68() { BAnimCopyPaletteBlock(); }

// 0x6C: the mask tile buffers blank.
void BAnimOpcode6C() { BAnimBuildMaskTiles(); }

// 0x71: colours 208-255 rebuilt from the copy: black but for colours 12-15 of each row.
void BAnimOpcode71() {
    for (uint32_t k = 0; k < kDarkRowsBytes; ++k) {
        const uint32_t at = WorkColour(208) + k;
        EmuMapWrite8(at, 0);
        if (k % kRowBytes >= kLitFrom) EmuMapWrite8(at, EmuMapRead8(CopyColour(208) + k));
    }
}

}  // extern "C"
