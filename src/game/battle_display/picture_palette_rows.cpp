// The large monster picture's 16 colours into a palette row of the battle's work palette and
// of its copy, for effects that show the picture as an effect layer.
#include <cstdint>

#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// EE:7002: the word added to the picture's palette field; EE:7004: the palettes.
constexpr uint32_t kPaletteBase = kEmuRomBase + (0xEE7002 - 0x800000);
constexpr uint32_t kPalettes = kEmuRomBase + (0xEE7004 - 0x800000);
constexpr uint32_t kRowBytes = 32;

void LoadRow(uint32_t row) {
    const uint32_t work = wram::kBattleWorkPalette + kRowBytes * row;
    const uint32_t copy = wram::kBattleSavedPalette + kRowBytes * row;
    uint32_t x = (wram::kLargePicturePalette.Get() + EmuMapRead16(kPaletteBase)) & 0xFFFF;
    uint32_t a = 0;
    for (uint32_t y = 0; y < kRowBytes; ++y, ++x) {
        a = EmuMapRead8(kPalettes + x);  // a 24-bit sum: may run into the next bank
        EmuMapWrite8(work + y, a);
        EmuMapWrite8(copy + y, a);
    }
    emu::Put<16>(emu::kX, x & 0xFFFF);
    emu::Put<16>(emu::kY, kRowBytes);
    emu::Put<8>(emu::kA, a);
}

}  // namespace

extern "C" {

void BGfxLoadPicturePaletteRow11() { LoadRow(11); }
void BGfxLoadPicturePaletteRow3() { LoadRow(3); }

}  // extern "C"
