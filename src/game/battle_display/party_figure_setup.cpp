// Party figure set-up: each figure's row, home x, flip and facing from the encounter's
// arrangement, the renderer's and the emulated sheets, the sprite fields, the colours and
// sheets of the special status and the battle's facing inversions; then one pass of the
// screen x, colours and sheet update over the four figures.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_frame_steps.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_sprites.h"
#include "render/char_sheets.h"
#include "render/palette_effects.h"

namespace {

constexpr uint32_t kFigures = 4;
constexpr uint32_t kStride = 32;
constexpr uint32_t kArrangements = 4;

// ---- program tables, by arrangement code ----
constexpr uint8_t FigureRowTable[kArrangements + 1][kFigures] = {
    {60, 78, 96, 114}, {60, 78, 96, 114}, {60, 78, 96, 114}, {70, 114, 70, 114}, {72, 86, 100, 114}};
// Index 4 is one past the highest arrangement code, which is why FigureRowTable has a fifth entry.
// Only the rows come from it; home x, flip and facing still follow the code.
constexpr uint32_t kLowGroundRows = 4;  // the row entry of the one background that needs it
constexpr uint16_t FigureHomeXTable[kArrangements][kFigures] = {
    {0x0170, 0x0170, 0x0170, 0x0170}, {0x0090, 0x0090, 0x0090, 0x0090},
    {0x0100, 0x0100, 0x0100, 0x0100}, {0x0170, 0x0170, 0x0090, 0x0090}};
// Added to home x only for a member whose record byte 23 is not zero.
constexpr int16_t FigureShiftTable[kArrangements][kFigures] = {
    {12, 12, 12, 12}, {-12, -12, -12, -12}, {0, 0, 0, 0}, {12, 12, -12, -12}};
// Matches FigureFacingTable entry by entry: 0x40 here wherever that table holds 1. The two must
// change together, and the inversions at the end of the loader toggle both.
constexpr uint8_t FigureFlipTable[kArrangements][kFigures] = {
    {0x00, 0x00, 0x00, 0x00}, {0x40, 0x40, 0x40, 0x40}, {0x40, 0x00, 0x40, 0x00}, {0x00, 0x00, 0x40, 0x40}};
constexpr uint8_t FigureFacingTable[kArrangements][kFigures] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {1, 0, 1, 0}, {0, 0, 1, 1}};
// Twice the sprite palette number 4 + n, since the palette field of the attribute byte starts at
// bit 1: figure 2 uses palette 6, stored as 12.
constexpr uint8_t FigureSpritePaletteTable[kFigures] = {8, 10, 12, 14};
constexpr uint32_t kSpecialColours = 12;
constexpr uint16_t SpecialStatusColours[kSpecialColours] = {0x00BF, 0x0C63, 0x196C, 0x2E10, 0x42F7, 0x110E,
                                                            0x2EBC, 0x4B9F, 0x41AD, 0x6739, 0x7FFF, 0x2192};
// Pixel c of a row of 2-bit pixels, four to a byte: the masks of its field.
constexpr uint8_t kHighBitMasks[4] = {0x02, 0x08, 0x20, 0x80};
// Each entry is the OR of the high-bit and low-bit masks of the same pixel, such as 0x20 | 0x10 =
// 0x30 for pixel 2.
constexpr uint8_t kTwoBitMasks[4] = {0x03, 0x0C, 0x30, 0xC0};
constexpr uint8_t kLowBitMasks[4] = {0x01, 0x04, 0x10, 0x40};

// ---- work RAM ----
constexpr EmuByte kArrangementCode{0x0200201F};
constexpr EmuByte kBackground{0x0200EC8D};
constexpr uint8_t kLowGroundBackground = 0x2C;
constexpr EmuWord kFormation{0x020011E0};
constexpr uint16_t kRaisedFormations[2] = {0x023E, 0x023F};
constexpr uint16_t kRaisedRow = 0x68;
constexpr uint32_t kRecords = 0x02002EAE;  // + 32 x member: byte 0 graphic, 23 shift, 24 character
constexpr uint32_t kRecordShift = 23, kRecordCharacter = 24;
constexpr uint8_t kEmptySlot = 0xFF;
constexpr EmuByte kCharacterFlags{0x02001EA0};
constexpr uint8_t kAltGraphicFlag = 0x08, kAltGraphicFrom = 14, kAltGraphicTo = 23, kAltCharacter = 1;
constexpr uint32_t kLoadedGraphic = 0x02007B3F;  // + figure
constexpr uint32_t kFacing = 0x02007AE3;         // + figure
// The x and row words are interleaved, four bytes a figure: figure 1 has its x at 0x0200621D and
// its row at 0x0200621F.
constexpr uint32_t kOverrideX = 0x02006219, kOverrideRow = 0x0200621B;  // + 4 x figure
constexpr uint16_t kNoOverride = 0xFFFF;
constexpr uint16_t kOverrideXBase = 0x80;
constexpr EmuByte kInversions{0x02002F47};
constexpr EmuByte kSpecialStatus{0x0200648D};
constexpr EmuByte kFreeSlotPalette{0x020064A7};
constexpr uint32_t kBaseColours = 0x02008181, kPaletteRows = 0x02007F54;  // + 32 x slot

// Figure fields (+ 32 x figure).
constexpr uint32_t kRow = 0x0200618C, kPaletteAttr = 0x0200618F, kPriority = 0x02006190, kFlip = 0x02006191,
                   kPose = 0x02006192, kZeroWord = 0x02006193, kDrawOrder = 0x02006195, kHomeX = 0x0200619C,
                   kProjectedX = 0x0200619E, kClearedWord = 0x020061A6;
constexpr uint8_t kFlipBit = 0x40, kPriorityValue = 0x30, kStandingPose = 6;

// Pixel mask tables: four of 512 bytes.
constexpr uint32_t kPixelMaskTables = 0x0200A154;
constexpr uint32_t kMaskTableBytes = 0x200, kMaskGroups = 128;

// Direct page.
constexpr EmuByte kScratch10{0x02000010};
constexpr EmuByte kDirect1E{0x0200001E};
constexpr uint8_t kDirect1EValue = 0xD0;
constexpr EmuByte kFigureTurn{0x02000098};
constexpr EmuByte kSetUpCount{0x0200000E};
constexpr EmuWord kZero{0x02000000};

// Figure n uses sheet 66 + n, so 66 to 69 are taken.
constexpr int kFirstSpecialSheet = 66;

bool g_saidArrangement = false;

uint8_t RecordByte(uint32_t n, uint32_t field) { return EmuMapRead8(kRecords + kStride * n + field); }

}  // namespace

extern "C" {

// Later steps overwrite earlier ones, so their order decides the result: table values first, then
// the record's shift, the raised formation row, the override words, and last the inversions, which
// toggle the facing and flip already stored.
void BGfxLoadPartyFigures() {
    uint32_t a = kArrangementCode.Get();
    // The code indexes four-row tables; the battle set-up chooses it.
    if (a >= kArrangements) {
        btl::LogOnce(g_saidArrangement, "party figures: arrangement code above 3 taken as 0");
        // Only the local copy is replaced; kArrangementCode keeps its value.
        a = 0;
    }
    const uint32_t rows = kBackground.Get() == kLowGroundBackground ? kLowGroundRows : a;
    // The table holds bytes but the field is a word, so the 16-bit write also clears its high
    // byte.
    for (uint32_t n = 0; n < kFigures; ++n) EmuMapWrite16(kRow + kStride * n, FigureRowTable[rows][n]);
    for (uint32_t n = 0; n < kFigures; ++n) EmuMapWrite8(kFlip + kStride * n, FigureFlipTable[a][n]);
    BGfxBuildPixelMaskTables();
    // BGfxBuildPixelMaskTables leaves 128 in this byte, so the clear has to follow it.
    kScratch10.Set(0);

    const bool altGraphic = (kCharacterFlags.Get() & kAltGraphicFlag) != 0;
    for (uint32_t n = 0; n < kFigures; ++n) {
        uint8_t g = RecordByte(n, 0);
        // The replacement reaches the renderer's sheet only. The next loop reads the record again,
        // so the emulated sheet and kLoadedGraphic still get 14.
        if (altGraphic && g == kAltGraphicFrom && RecordByte(n, kRecordCharacter) == kAltCharacter) g = kAltGraphicTo;
        GfxLoadBattleCharacterSheet(static_cast<int>(n), g);
    }
    for (uint32_t n = 0; n < kFigures; ++n) {
        // BGfxBuildFigureSheet takes its input from here: the member in this byte, the graphic in
        // A and the sheet's offset in X, 0x2000 bytes apart, so figure 3 builds at 0x6000.
        kScratch10.Set(n);
        const uint8_t g = RecordByte(n, 0);
        EmuMapWrite8(kLoadedGraphic + n, g);
        emu::Put<16>(emu::kA, g);
        emu::Put<16>(emu::kX, 0x2000 * n);
        BGfxBuildFigureSheet();
    }
    kDirect1E.Set(kDirect1EValue);
    for (uint32_t n = 0; n < kFigures; ++n) EmuMapWrite8(kFacing + n, FigureFacingTable[a][n]);
    for (uint32_t n = 0; n < kFigures; ++n) {
        const uint16_t x = FigureHomeXTable[a][n];
        const uint32_t at = kStride * n;
        EmuMapWrite16(kHomeX + at, x);
        // Taken from the unshifted x, so a shifted figure differs in the two fields: under code 1,
        // home x becomes 0x0090 - 12 = 0x0084 while this stays 0x0091.
        EmuMapWrite16(kProjectedX + at, x + 1);
        if (RecordByte(n, kRecordShift) != 0) {
            // Any non-zero shift byte is normalised to 1.
            EmuMapWrite8(kRecords + at + kRecordShift, 1);
            EmuMapWrite16(kHomeX + at, static_cast<uint16_t>(x + FigureShiftTable[a][n]));
        }
    }
    for (uint32_t n = 0; n < kFigures; ++n) EmuMapWrite16(kClearedWord + kStride * n, 0);
    const uint16_t formation = kFormation.Get();
    // Only figure 0 is moved, to row 104. An override below can still replace it.
    if (formation == kRaisedFormations[0] || formation == kRaisedFormations[1]) EmuMapWrite16(kRow, kRaisedRow);
    for (uint32_t n = 0; n < kFigures; ++n) {
        // The x word alone decides: 0xFFFF keeps both table values, anything else replaces x and
        // row together. A word of 0x0010 gives home x 0x0090, and any shift applied above is lost.
        const uint16_t w = EmuMapRead16(kOverrideX + 4 * n);
        if (w == kNoOverride) continue;
        EmuMapWrite16(kHomeX + kStride * n, static_cast<uint16_t>(w + kOverrideXBase));
        EmuMapWrite16(kRow + kStride * n, EmuMapRead16(kOverrideRow + 4 * n));
    }
    for (uint32_t n = 0; n < kFigures; ++n) {
        const uint32_t at = kStride * n;
        EmuMapWrite8(kPaletteAttr + at, FigureSpritePaletteTable[n]);
        EmuMapWrite8(kPriority + at, kPriorityValue);
        EmuMapWrite8(kPose + at, kStandingPose);
        EmuMapWrite16(kZeroWord + at, kZero.Get());
    }
    kFigureTurn.Set(0);
    for (uint32_t n = 0; n < kFigures; ++n) EmuMapWrite8(kDrawOrder + kStride * n, 2 * n);

    // The first empty slot lends its palette to the special status. With slots 2 and 3 empty, free
    // is 2 and the stored attribute 12; with none empty it stays 0.
    uint32_t free = 0;
    for (uint32_t n = 0; n < kFigures; ++n)
        if (RecordByte(n, 0) == kEmptySlot) {
            free = n;
            break;
        }
    kFreeSlotPalette.Set(FigureSpritePaletteTable[free]);
    if (kSpecialStatus.Get() != 0) {
        // The same twelve colours go to the base colours and the palette row, so both copies
        // agree. Colours 12 to 15 of each are left as they were.
        for (uint32_t c = 0; c < kSpecialColours; ++c) {
            EmuMapWrite16(kBaseColours + kStride * free + 2 * c, SpecialStatusColours[c]);
            EmuMapWrite16(kPaletteRows + kStride * free + 2 * c, SpecialStatusColours[c]);
        }
        // The sprite palette of the free slot, as the renderer numbers its palettes.
        const int palette = static_cast<int>(free + 4);
        for (uint32_t n = 0; n < kFigures; ++n) {
            if (RecordByte(n, 0) == kEmptySlot) continue;
            const int slot = kFirstSpecialSheet + static_cast<int>(n);
            if (GfxIsMonochrome() == 0) GfxRestoreSheetPalette(slot);
            GfxLoadCharacterSheetById(slot, kEmptySlot, 1);
            GfxSetSheetParam(slot, palette);
        }
    }
    // Bits 0 to 3 invert figures 0 to 3, and the upper four bits are left in the scratch byte. For
    // 0x25, figures 0 and 2 turn round and the scratch byte ends as 2.
    const uint8_t inversions = kInversions.Get();
    kScratch10.Set(inversions);
    for (uint32_t n = 0; n < kFigures; ++n) {
        if ((inversions >> n & 1) == 0) continue;
        EmuMapWrite8(kFacing + n, EmuMapRead8(kFacing + n) ^ 1);
        EmuMapWrite8(kFlip + kStride * n, EmuMapRead8(kFlip + kStride * n) ^ kFlipBit);
    }
    kScratch10.Set(inversions >> kFigures);
}

void BGfxLoadPartyFiguresEntry() { BGfxLoadPartyFigures(); }

// The loader must come first, as it writes the positions and records the later calls work from.
void BGfxSetUpPartyFigures() {
    BGfxLoadPartyFigures();
    NBtlScalePartyFigureX();
    // The loader left 0 here, so the byte wraps to 0xFF. The passes then run with 0xFF, 0, 1 and
    // 2, and it ends at 3.
    kFigureTurn.Set(kFigureTurn.Get() - 1);
    for (uint32_t i = 0; i < kFigures; ++i) {
        BGfxUpdateMemberStatusLook();
        // This call advances its own figure counter, taken modulo 4, so four passes reach each
        // figure once whatever its starting value.
        BGfxUpdateFigureSheet();
        kFigureTurn.Set(kFigureTurn.Get() + 1);
        // Not reset here: it ends four higher than it was on entry.
        kSetUpCount.Set(kSetUpCount.Get() + 1);
    }
    emu::Put<16>(emu::kA, 0);
}

// Group c stands for pixel c of a row, four pixels to a byte. For c = 6 the byte is 1 and the
// pixel within it 2, so offsets 24 to 27 of the four tables hold 0x01, 0x20, 0x30 and 0x10.
void BGfxBuildPixelMaskTables() {
    for (uint32_t c = 0; c < kMaskGroups; ++c) {
        const uint8_t values[4] = {static_cast<uint8_t>(c >> 2), kHighBitMasks[c & 3], kTwoBitMasks[c & 3],
                                   kLowBitMasks[c & 3]};
        for (uint32_t t = 0; t < 4; ++t)
            for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(kPixelMaskTables + kMaskTableBytes * t + 4 * c + i, values[t]);
    }
    kScratch10.Set(kMaskGroups);
}

}  // extern "C"
