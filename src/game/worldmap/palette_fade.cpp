// The palette fade of the world map's background colours: the colours kept as 5-bit
// components, and rebuilt scaled by a factor through the emulated multiplier.
#include <cstdint>

#include "game/worldmap/scene_frame.h"
#include "game/worldmap/scene_programs.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/worldmap.h"

namespace wm = wram::wm;

namespace {

// The high byte of factor x component, as the multiplier gives it.
uint32_t ScaledByMultiplier(uint32_t factor, uint32_t component) {
    EmuMapWrite8(kEmuMultiplicandA, factor);
    EmuMapWrite8(kEmuMultiplicandB, component);
    EmuMultiplyInline();
    return EmuMapRead16(kEmuRemainder);
}

}  // namespace

extern "C" {

void WmSplitPaletteColours() {
    const uint8_t bank = wmscene::DataBank();
    wmscene::DataBank() = 0x7E;
    for (uint32_t i = 0; i < 128; ++i) {
        const uint32_t c = EmuMapRead16(wm::kWmPaletteWork + 2 * i);
        EmuMapWrite8(wm::kWmFadeRed + i, c & 0x1F);
        EmuMapWrite8(wm::kWmFadeGreen + i, (c >> 5) & 0x1F);
        EmuMapWrite8(wm::kWmFadeBlue + i, ((c >> 8) >> 2) & 0x1F);
    }
    wmscene::DataBank() = bank;
}

void WmSplitPaletteColoursEntry() { WmSplitPaletteColours(); }

void WmScaleFadeColours() {
    const uint8_t bank = wmscene::DataBank();
    wmscene::DataBank() = 0x7E;
    const uint32_t f = EmuMapRead8(wm::kWmArgs);
    for (uint32_t i = 0; i < 128; ++i) {
        const uint32_t red = ScaledByMultiplier(f, EmuMapRead8(wm::kWmFadeRed + i)) >> 8;
        const uint32_t blue = (ScaledByMultiplier(f, EmuMapRead8(wm::kWmFadeBlue + i)) >> 8) << 2;
        const uint32_t redBlue = (blue << 8) | red;
        EmuMapWrite16(wm::kWmArgs + 2, redBlue);
        const uint32_t green = (ScaledByMultiplier(f, EmuMapRead8(wm::kWmFadeGreen + i)) & 0x1F00) >> 3;
        EmuMapWrite16(wm::kWmPaletteWork + 2 * i, redBlue | green);
    }
    wmscene::DataBank() = bank;
}

}  // extern "C"
