// The battle's colour steps, the window and font graphics with their colours, and the
// battle menu's normal and flash colours.
#include <cstdint>

#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "wram/field.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kWorkPalette = wram::kBattleWorkPalette;
constexpr uint32_t Entry(uint32_t e) { return kWorkPalette + 2 * e; }

// Direct-page operands of the colour steps.
constexpr uint32_t kRedStep = 0x0200002C;
constexpr uint32_t kGreenStep = 0x0200002E;
constexpr uint32_t kBlueStep = 0x02000030;
constexpr uint32_t kColour = 0x02000032;
// Each moved field is stored here before its range test; StepColour never reads it back.
constexpr uint32_t kLastField = 0x02000034;
constexpr uint32_t kDmaCount = 0x02000036;  // also the window colour set pointer
constexpr uint32_t kDmaCountBank = 0x02000038;
constexpr uint32_t kStyleBytesWord = 0x02000010;

constexpr uint32_t kWindowStyle = 0x02002F34;
constexpr uint32_t kTextColour = wram::kWindowColour.address;
constexpr uint32_t kWindowColourSets = 0x02001D57;  // 8 sets of 7 colours
constexpr uint32_t kFlashStep = 0x02007B56;

constexpr uint32_t kStyleGraphics = 0x086EB5B0;
constexpr uint32_t kStyleBytes = 0x0380;
constexpr uint32_t kFontBlock = 0x0872D618;
// The bank bytes the VRAM copy takes for the two ROM areas.
constexpr uint32_t kStyleBank = 0xEE;
constexpr uint32_t kFontBank = 0xF2;
constexpr uint32_t kBaseColours = 0x0879E196;
constexpr uint32_t kMenuColours = 0x0879E1BE;

// Tile numbers in the font block at 32 bytes each; their order here is their order in video
// memory.
constexpr uint8_t kFontTiles[] = {0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D,
                                  0x5E, 0x5F, 0xCE, 0x77, 0xC3, 0x89, 0x63, 0x2C, 0x2F, 0xFF};
constexpr uint16_t kFlashColours[] = {0x7FE0, 0x7FE0, 0x6F18, 0x4A10, 0x2928, 0x037F,
                                      0x0254, 0x018E, 0x001F, 0x0016, 0x7CC1, 0x6CE3};
constexpr uint16_t kFlashGreys[] = {0x739C, 0x6318, 0x5294, 0x4210, 0x318C, 0x2108, 0x1084, 0x0000};

// A field moves in place, without being shifted down. A set bit of test in the sum means it
// carried or borrowed out of its range; keep selects the bits retained when the field is replaced
// or cleared.
struct Field {
    uint32_t mask, step, test, keep;
};
// Blue tests bit 15 because its carry lands there. No keep mask includes bit 15, so darkening
// always drops it from the colour.
constexpr Field kFields[] = {
    {0x001F, kRedStep, 0x7FE0, 0x7FE0},
    {0x03E0, kGreenStep, 0x7C1F, 0x7C1F},
    {0x7C00, kBlueStep, 0x83FF, 0x03FF},
};

// Each field moved by its step; a field that leaves its range is cleared (darken) or
// filled (brighten) in the colour, the other bits left as they were.
void StepColour(bool brighten) {
    uint32_t a = emu::Get<16>(emu::kA);
    EmuMapWrite16(kColour, a);
    for (const Field& f : kFields) {
        const uint32_t step = EmuMapRead16(f.step);
        // Adding 0x10000 less the step is a 16-bit subtraction. Red 3 darkened by 8 gives 0xFFFB,
        // which meets 0x7FE0, so red becomes 0; red 0x1C brightened by 8 gives 0x24, bit 5 is set,
        // and red becomes 0x1F.
        const uint32_t t = ((a & f.mask) + (brighten ? step : 0x10000 - step)) & 0xFFFF;
        EmuMapWrite16(kLastField, t);
        const uint32_t c = EmuMapRead16(kColour);
        if (t & f.test)
            EmuMapWrite16(kColour, brighten ? c | f.mask : c & f.keep);
        else
            EmuMapWrite16(kColour, (c & f.keep) | t);
        a = EmuMapRead16(kColour);
    }
    emu::Put<16>(emu::kA, a);
}

// Changes A, X and Y and overwrites the word at 0x02000036, so a window colour set pointer held
// there is lost.
void DmaToVram(uint32_t bank, uint32_t source, uint32_t vramWord, uint32_t bytes) {
    EmuMapWrite16(kDmaCount, bytes);
    emu::Put<16>(emu::kX, source & 0xFFFF);
    emu::Put<16>(emu::kY, vramWord);
    emu::Put<8>(emu::kA, bank);
    BGfxDmaToVram();
}

// Each table colour inverted, then darkened by the flash step, into the palette.
template <size_t N>
void FlashInto(const uint16_t (&table)[N], uint32_t firstEntry) {
    // The step is copied afresh on each call because BGfxMakeColourSteps cuts the red word to 5
    // bits. With flash step 10, table colour 0x7FE0 inverts to 0x801F and ends as 0x0015.
    EmuMapWrite16(kRedStep, EmuMapRead16(kFlashStep));
    BGfxMakeColourSteps();
    for (uint32_t i = 0; i < N; ++i) {
        emu::Put<16>(emu::kX, 2 * i);
        emu::Put<16>(emu::kA, table[i] ^ 0xFFFF);
        BGfxDarkenColour();
        EmuMapWrite16(Entry(firstEntry + i), emu::Get<16>(emu::kA));
    }
}

}  // namespace

extern "C" {

// Spreads one step over the three field positions: 8 gives red 0x0008, green 0x0100 and blue
// 0x2000. Bits above the low five are ignored.
void BGfxMakeColourSteps() {
    const uint32_t s = EmuMapRead16(kRedStep);
    EmuMapWrite16(kGreenStep, (s << 5) & 0x03E0);
    EmuMapWrite16(kBlueStep, (s << 10) & 0x7C00);
    EmuMapWrite16(kRedStep, s & 0x001F);
    emu::Put<16>(emu::kA, s & 0x001F);
}

void BGfxDarkenColour() { StepColour(false); }
void BGfxBrightenColour() { StepColour(true); }

// The style number is wrapped to 0-7 and written back. X receives only the low 16 bits of the
// graphics address, so the caller supplies the bank; style 7 ends up at 0xCE30, still inside it.
void BGfxSelectWindowStyle() {
    const uint32_t n = EmuMapRead8(kWindowStyle) & 7;
    EmuMapWrite8(kWindowStyle, n);
    emu::Put<16>(emu::kX, (kStyleGraphics + kStyleBytes * n) & 0xFFFF);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kY, kStyleBytes);
    EmuMapWrite16(kStyleBytesWord, kStyleBytes);
}

void BGfxLoadWindowsAndPalettes() {
    BGfxSelectWindowStyle();
    DmaToVram(kStyleBank, emu::Get<16>(emu::kX), 0x4A00, EmuMapRead16(kStyleBytesWord));
    NBtlDuplicateTileRows();
    NBtlLoadObjectTilesD();
    DmaToVram(kFontBank, kFontBlock & 0xFFFF, 0x7000, 0x2000);
    NBtlLoadWindowTiles();

    // The selected window colour set, each field brightened by 8.
    const uint32_t style = EmuMapRead8(kWindowStyle) & 7;
    EmuMapWrite8(kWindowStyle, style);
    EmuMapWrite8(kDmaCountBank, 0x7E);
    // A set is 7 colours of 2 bytes, so style 3 starts at 0x1D81.
    EmuMapWrite16(kDmaCount, (kWindowColourSets + 14 * style) & 0xFFFF);
    EmuMapWrite16(kRedStep, 8);
    BGfxMakeColourSteps();
    for (uint32_t x = 0; x != 0x000E; x += 2) {
        emu::Put<16>(emu::kX, x);
        // The pointer is read again on each pass, which works because BGfxBrightenColour writes
        // only the colour and last-field words.
        emu::Put<16>(emu::kA, EmuMapRead16(0x02000000 + EmuMapRead16(kDmaCount) + x));
        BGfxBrightenColour();
        EmuMapWrite16(Entry(33) + x, emu::Get<16>(emu::kA));
    }

    for (uint32_t x = 0; x < 32; x += 2) EmuMapWrite16(Entry(0) + x, EmuMapRead16(kBaseColours + x));
    // Must follow the base colour copy, which also fills entry 3.
    EmuMapWrite16(Entry(3), EmuMapRead16(kTextColour));

    uint32_t vram = 0x0480;
    // These copies reuse the pointer's word as their byte count, so they come after the colour set
    // loop. Each tile takes 16 VRAM words, the 21 tiles filling 0x0480-0x05CF.
    for (uint8_t t : kFontTiles) {
        DmaToVram(kFontBank, (t * 32u + (kFontBlock & 0xFFFF)) & 0xFFFF, vram, 0x0020);
        vram += 0x0010;
    }
    BGfxRestoreMenuColours();
}

// Rewrites entries 20-31, the range the first flash table covers; entries 40-47 are not touched.
void BGfxRestoreMenuColours() {
    for (uint32_t x = 0; x < 24; ++x) EmuMapWrite8(Entry(20) + x, EmuMapRead8(kMenuColours + x));
    emu::Put<16>(emu::kX, 0x0018);
}

// Recomputes both ranges from the fixed tables, not from the current palette, so repeated calls do
// not accumulate darkening.
void BGfxSetMenuFlashColours() {
    FlashInto(kFlashColours, 20);
    FlashInto(kFlashGreys, 40);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, 0x0010);
}

}  // extern "C"
