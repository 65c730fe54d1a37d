// The object-window strip of the battle animations: a row of sixteen 16 x 16 object-window
// sprites at a figure whose tiles step through eight pattern rows (or one fixed sprite), so
// that the window-dependent layers show only where the strip is; and the animation opcode
// that waits for a B press.
#include <cstdint>
#include <iterator>

#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/battle_sprites.h"
#include "native/battle_window_hooks.h"
#include "store/buttons.h"
#include "wram/native.h"

WindowStripState WindowStrip = {};

namespace {

constexpr uint32_t kSourceTiles = 0x06005000, kStripTiles = 0x06012200;
constexpr uint32_t kPatternRows = 8, kRowBytes = 0x200, kTileRowBytes = 0x400;
constexpr uint32_t kStripSprites = 16;
constexpr uint8_t kStartCounter = 5;
constexpr uint32_t kLastStep = 9;         // counter 40 on: the strip is over
constexpr uint8_t kFlipBits = 0xC0;       // either flip mirrors the strip
constexpr uint16_t kObjectWindow = 0x0800;
constexpr uint16_t kSize16 = 0x4000, kSize16Flipped = 0x5000;
constexpr uint16_t kFixedTile = 0x1DE;
constexpr uint16_t kHiddenY = 0xE0;
constexpr uint16_t kFirstPatternTile = 0x110;

void PutAttributes(uint32_t entry, uint16_t a0, uint16_t a1) {
    EmuMapWrite16(kEmuOamBase + 8 * entry, a0);
    EmuMapWrite16(kEmuOamBase + 8 * entry + 2, a1);
}

void PutEntry(uint32_t entry, uint16_t a0, uint16_t a1, uint16_t a2) {
    PutAttributes(entry, a0, a1);
    EmuMapWrite16(kEmuOamBase + 8 * entry + 4, a2);
}

// Object tile of pattern entry j of a row: rows of 32 tiles from 0x110.
uint16_t PatternTile(uint32_t row, uint32_t j) {
    const uint8_t e = static_cast<uint8_t>(EmuMapRead8(wram::kBtlStripPattern + kRowBytes * row + 2 * j) - 0x80);
    return static_cast<uint16_t>(kFirstPatternTile + (e & 0xF0) * 2 + (e & 0x0F));
}

// The pattern row of an animation step: row 0 on the first and last steps.
uint32_t RowOfStep(uint32_t step) { return step < 2 || step > 8 ? 0 : (step < 7 ? step : 7); }

}  // namespace

extern "C" {

void NBtlStartWindowStrip() {
    WindowStrip.figure = static_cast<uint8_t>(EmuGetA());
    WindowStrip.isStatic = wram::kBtlStripForm.Get();
    for (uint32_t k = 0; k < kPatternRows; ++k)
        EmuBiosCpuSet(kSourceTiles + kRowBytes * k, kStripTiles + kTileRowBytes * k, kRowBytes / 2);
    WindowStrip.counter = kStartCounter;
    WindowStrip.enabled = 1;
}

int NBtlDrawWindowStrip(int first) {
    if (WindowStrip.enabled == 0) return 0;
    // Only the ten battle figures have a position; another index has nothing to follow.
    const uint32_t f = WindowStrip.figure & 0x7F;
    if (f >= std::size(BattleFigureScreenPos.x) || first < 0 || first + kStripSprites > 128) return 0;
    const int x = BattleFigureScreenPos.x[f];
    const bool mirrored = (BattleFigureScreenPos.attribute[f] & kFlipBits) != 0;
    const int w = static_cast<int16_t>(wram::kBtlStripReference.Get());
    const uint32_t base = static_cast<uint32_t>(first);

    if (WindowStrip.isStatic) {
        const uint16_t a1 = mirrored ? static_cast<uint16_t>(((x + 8) & 0x1FF) | kSize16Flipped)
                                     : static_cast<uint16_t>(((x - 24) & 0x1FF) | kSize16);
        PutEntry(base, static_cast<uint16_t>(((-w - 17) & 0x7F) | kObjectWindow), a1, kFixedTile);
        for (uint32_t j = 1; j < kStripSprites; ++j) PutAttributes(base + j, kHiddenY, 0);
        return 1;
    }

    // Once over, the counter holds: an 8-bit count running on would wrap round and show the
    // strip again while it is still enabled.
    if ((WindowStrip.counter >> 2) > kLastStep) return 0;
    ++WindowStrip.counter;
    const uint32_t step = WindowStrip.counter >> 2;
    if (step > kLastStep) return 0;
    const uint32_t row = RowOfStep(step);
    const uint16_t a0 = static_cast<uint16_t>(((-w - 16) & 0x7F) | kObjectWindow);
    for (uint32_t j = 0; j < kStripSprites; ++j) {
        const int offset = 16 * static_cast<int>(j);
        if (mirrored)
            PutEntry(base + j, a0, static_cast<uint16_t>(((x + 8 + offset) & 0x1FF) | kSize16Flipped), PatternTile(row, j));
        else
            PutEntry(base + j, a0, static_cast<uint16_t>(((x - 24 - offset) & 0x1FF) | kSize16),
                     PatternTile(row, kStripSprites - 1 - j));
    }
    return 1;
}

void NBtlWaitForButtonB() {
    // In battle the host frame leaves the key register released and the battle reads the
    // logical buttons, whose B is cancel; the frame's own VBlank work has already derived
    // the emulated key masks once, so they are not derived again here.
    do {
        EmuEndFrame();
    } while ((AppGetButtonState()->pressed & kButtonCancel) == 0);
}
}
