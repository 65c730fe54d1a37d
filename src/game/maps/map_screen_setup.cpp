// The emulated display and the field's screen state put to their map-entry values: display
// registers, colour maths, scroll reset, field effect state, hidden sprites, the sprite
// high-table lookups, special sprite tiles and the fade-in request.
#include <cstdio>

#include "game/maps/map_loading.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/maps.h"
#include "wram/render.h"

namespace {

// Per row: colour-maths byte, main-screen layers, sub-screen layers.
constexpr uint8_t kMapColorMathTable[19][3] = {
    {0x00, 0x17, 0x00}, {0x44, 0x17, 0x13}, {0x13, 0x13, 0x04}, {0x02, 0x13, 0x04}, {0x42, 0x13, 0x17},
    {0x04, 0x17, 0x13}, {0x41, 0x17, 0x16}, {0x43, 0x13, 0x17}, {0x41, 0x13, 0x17}, {0x81, 0x13, 0x04},
    {0x51, 0x13, 0x17}, {0x82, 0x13, 0x04}, {0x60, 0x13, 0x14}, {0x83, 0x13, 0x04}, {0x51, 0x13, 0x04},
    {0x62, 0x17, 0x13}, {0x84, 0x13, 0x04}, {0x86, 0x15, 0x02}, {0x54, 0x17, 0x11},
};

// One byte store. Both tables below are replayed front to back, so an entry's place in its table
// is also its place in time.
struct RegisterStore {
    uint32_t address;
    uint8_t value;
};
// In the order the game writes them.
constexpr RegisterStore kFieldDisplayRegisters[] = {
    {0x03007100, 0x80}, {0x03007200, 0x00}, {0x0300720B, 0x00}, {0x0300720C, 0x00}, {0x03007101, 0x64},
    {0x03007102, 0x00}, {0x03007103, 0x00}, {0x03007105, 0x09}, {0x03007106, 0x00}, {0x03007107, 0x58},
    {0x03007108, 0x60}, {0x03007109, 0x68}, {0x0300710B, 0x00}, {0x0300710C, 0x03}, {0x03007115, 0x80},
    {0x03007121, 0x80}, {0x03007123, 0x33}, {0x03007124, 0x03}, {0x03007125, 0xF3}, {0x03007126, 0x08},
    {0x03007127, 0xF7}, {0x03007128, 0x00}, {0x03007129, 0xFF}, {0x0300712A, 0x00}, {0x0300712B, 0x00},
    {0x0300712E, 0x17}, {0x0300712F, 0x00}, {0x03007130, 0x22}, {0x03007132, 0xE0}, {0x03007133, 0x00},
    {0x03007201, 0xFF}, {0x03007207, 0x00}, {0x03007208, 0x00}, {0x03007209, 0xD7}, {0x0300720A, 0x00},
};

// Byte stores of the field effect reset, in the game's order; words as two bytes.
constexpr RegisterStore kFieldEffectReset[] = {
    {0x02000568, 0x00}, {0x020000C5, 0x00}, {0x020000CC, 0x00}, {0x020000D3, 0x00}, {0x0200056D, 0x00},
    {0x0200056E, 0x00}, {0x0200056F, 0x00}, {0x02000582, 0x00}, {0x020000D0, 0x00}, {0x020000D1, 0x00},
    {0x020000CF, 0x80}, {0x020000C1, 0x00}, {0x020000C2, 0x00}, {0x020000C3, 0x00}, {0x020000C4, 0x00},
    {0x02000569, 0x00}, {0x0200056A, 0x00}, {0x0200056B, 0x00}, {0x0200056C, 0x00}, {0x020000C6, 0x00},
    {0x020000C7, 0x07}, {0x020000BF, 0x04}, {0x020000C0, 0x00}, {0x020000C8, 0xE0},
};

// Entry n clears or sets the lower bit of the n-th two-bit pair in a sprite high-table byte, which
// serves four sprites. The two arrays must stay complements: entry 2 is 0xEF against 0x10, both
// bit 4.
constexpr uint8_t kHighClearMasks[4] = {0xFE, 0xFB, 0xEF, 0xBF};
constexpr uint8_t kHighSetMasks[4] = {0x01, 0x04, 0x10, 0x40};

constexpr uint32_t kSubScreenRegister = 0x0300712D;

}  // namespace

extern "C" {

void MapSetUpColorMath() {
    uint32_t row = wram::kLayer2Effect.Get();
    // Rows above the table's last would read past its 57 bytes (3 x row in 8 bits).
    if (row >= 19) {
        std::fprintf(stderr, "[map] colour-maths row %u of map %u is not in the table; row 0 used\n", row,
                     static_cast<unsigned>(wram::kFieldMapNumber.Get()));
        row = 0;
    }
    const uint8_t* r = kMapColorMathTable[row];
    // While an effect runs, the live bytes kColourMathA and kColourMathD keep their values and
    // only the Final pair takes the row; with the control at 0 the row reaches them at once. Row 1
    // then gives A 0x44, C 0x17 and D 0x13.
    const bool effectRunning = wram::kColourFadeControl.Get() != 0;
    wram::kColourMathAFinal.Set(r[0]);
    wram::kColourMathB.Set(0x22);
    if (!effectRunning) wram::kColourMathA.Set(wram::kColourMathAFinal.Get());
    wram::kColourMathC.Set(r[1] | 0x01);  // layer 1 always on the main screen
    wram::kColourMathDFinal.Set(r[2]);
    // The sub-screen register takes the row's value even while an effect runs; only the copy in
    // kColourMathD is held back.
    EmuMapWrite8(kSubScreenRegister, r[2]);
    if (!effectRunning) wram::kColourMathD.Set(wram::kColourMathDFinal.Get());
}

void MapSetUpFieldDisplayRegisters() {
    for (const RegisterStore& s : kFieldDisplayRegisters) EmuMapWrite8(s.address, s.value);
}

void MapResetScrolling() {
    // 18 position words, 6 speed words and 6 request bytes are zeroed before the two calls, so
    // that nothing those calls may store here is wiped.
    for (uint32_t a = wram::kLayerPositions; a < wram::kLayerPositions + 36; a += 2) EmuMapWrite16(a, 0);
    for (uint32_t a = wram::kLayerExtraSpeeds; a < wram::kLayerExtraSpeeds + 12; a += 2) EmuMapWrite16(a, 0);
    for (uint32_t i = 0; i < 6; ++i) EmuMapWrite8(wram::kLayerStripRequests + i, 0);
    MapSetLayerSizes();
    MapClampEntryPosition();
}

void MapResetFieldEffectState() {
    // Not a plain zero fill: 0x020000CF, 0x020000C7, 0x020000BF and 0x020000C8 start at 0x80,
    // 0x07, 0x04 and 0xE0.
    for (const RegisterStore& s : kFieldEffectReset) EmuMapWrite8(s.address, s.value);
}

void MapHideAllSprites() {
    for (uint32_t x = 0x200; x >= 4; x -= 4) EmuMapWrite8(wram::kSpriteTable - 3 + x, 0xF0);
    // The 32 high-table bytes, 0x21F down to 0x200, hold the ninth X bit and the size bit of four
    // sprites each.
    for (uint32_t x = 0x20; x >= 1; --x) EmuMapWrite8(wram::kSpriteTable + 0x1FF + x, 0);
}

void MapBuildSpriteHighTableLookups() {
    EmuWrite8(EmuRegisterFilePtr + kEmuRegDataBank, 0x7E, 0);
    // All three tables are indexed by a sprite's byte offset in the low table. Offset 0x34 is
    // sprite 13: 0x34 >> 4 gives high-table byte 3, and the low digit 4 gives mask entry 1, the
    // second pair in that byte.
    for (uint32_t i = 0; i < 256; ++i) EmuMapWrite8(wram::kSpriteHighIndexTable + i, i >> 4);
    for (uint32_t r = 0; r < 16; ++r)
        for (uint32_t j = 0; j < 16; ++j) {
            EmuMapWrite8(wram::kSpriteHighClearTable + 16 * r + j, kHighClearMasks[j >> 2]);
            EmuMapWrite8(wram::kSpriteHighSetTable + 16 * r + j, kHighSetMasks[j >> 2]);
        }
    EmuWrite8(EmuRegisterFilePtr + kEmuRegDataBank, 0x00, 0);
}

void MapLoadSpecialSpriteTiles() {
    if (wram::kWaveMode.Get() & 0x80) NFldLoadFieldSpriteTiles();
}

void MapStartFadeIn() {
    wram::kFadeControl.Set(0x10);
    wram::kBrightness.Set(0x10);
}

}  // extern "C"
