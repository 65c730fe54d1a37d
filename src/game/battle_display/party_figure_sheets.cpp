// Party figure sheets: each member's 32 poses built from its battle graphic's tiles, the
// previous-look sheet kept while a figure changes appearance, and the pose staged for the
// sprite tiles each frame, wiping row by row from the previous look to the new one.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_frame_steps.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "render/char_sheets.h"
#include "wram/battle.h"

namespace {

constexpr uint32_t kFigures = 4;
constexpr uint32_t kBank7F = 0x02010000;

// ---- bank-7F layout, by figure ----
constexpr uint16_t kSheetOffset[kFigures] = {0x0000, 0x2000, 0x4000, 0x6000};
constexpr uint16_t kStagingOffset[kFigures] = {0xA000, 0xA080, 0xA100, 0xA180};
// From a place in a figure's sheet to the same place in the previous-look sheet.
constexpr uint16_t kPreviousLookDistance[kFigures] = {0x8000, 0x6000, 0x4000, 0x2000};
constexpr uint16_t kPreviousLookSheet = 0x8000;
constexpr uint16_t kSheetBytes = 0x2000;
// Staging places of strips 0-3: upper left, lower left, upper right, lower right.
constexpr uint16_t kStripPlace[4] = {0x000, 0x200, 0x040, 0x240};
constexpr uint16_t kStripBytes = 0x40;
constexpr uint16_t kPixelRows = 8;
constexpr uint16_t kRowStep = 2;
// One pixel row of a strip: the words at these offsets.
constexpr uint16_t kRowWords[4] = {0x00, 0x10, 0x20, 0x30};

// ---- work RAM ----
constexpr EmuByte kRotation = wram::kSheetUpdateMember;
constexpr uint32_t kOverlayFlags = 0x0200202A;    // + figure
constexpr uint32_t kOverlaySources = 0x0200E9A7;  // + 2 x figure: bank-7F offset of a strip
constexpr uint32_t kPartyRecords = 0x02002EAE;    // + 32 x member; byte 0 the battle graphic
constexpr uint32_t kRecordCharacter = 24;
constexpr EmuByte kCharacterFlags{0x02001EA0};
constexpr uint32_t kBaseColours = 0x02008181;  // + 32 x member, 12 colours
constexpr uint32_t kStagedPose = 0x02006197;   // + 32 x member
constexpr uint32_t kMemberStride = 32;

// ---- direct page ----
constexpr EmuByte kPoseLow{0x02000036};
constexpr EmuWord kStagingBase{0x02000038};
constexpr EmuWord kCountdown{0x0200003A};
constexpr EmuWord kFigureOrDistance{0x0200003C};  // the figure, then the previous-look distance
constexpr EmuWord kRowCounter{0x0200003E};
constexpr EmuByte kMemberOrCounter{0x02000010};  // the member, then the colour counter
constexpr EmuWord kSavedSheet{0x0200001C};
constexpr EmuWord kPoseWord{0x02000036};  // pose x 256 once its low byte is cleared

// ---- sheet build ----
constexpr uint8_t kNoGraphic = 0xFF;
constexpr uint32_t kFigureGraphicCount = 24;
// Game address (bank, offset) of each graphic's tiles; 14 and 23 share theirs.
constexpr uint32_t FigureGraphicTable[kFigureGraphicCount] = {0xF60000, 0xF616A0, 0xF62D40, 0xF643E0, 0xF65A80, 0xF67120, 0xF687C0, 0xF69E60, 0xF6B500, 0xF6CBA0, 0xF6E240, 0xF6F8E0, 0xF70F80, 0xF72620, 0xF73CC0, 0xF75360, 0xF76A00, 0xF77F60, 0xF794C0, 0xF7AA20, 0xF7BF80, 0xF7D4E0, 0xF7EA40, 0xF73CC0};
// Tile t of a sheet is the 32-byte graphic tile at this byte offset, or blank.
constexpr uint16_t kBlankTile = 0xFFFF;
constexpr uint32_t kSheetTiles = 256;
constexpr uint16_t FigureTileArrangement[kSheetTiles] = {
    0x0AE0, 0x0B00, 0x0B40, 0x0B60, 0x0B20, 0xFFFF, 0x0B80, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0020, 0x0040, 0x0060, 0x0080, 0x00A0,
    0xFFFF, 0xFFFF, 0x0000, 0x0020, 0x00C0, 0x00E0, 0x0100, 0x0120, 0xFFFF, 0xFFFF, 0x0000, 0x0020, 0x0140, 0x0160, 0x00A0, 0x0080,
    0xFFFF, 0xFFFF, 0x0300, 0x0320, 0x0340, 0x0360, 0x0380, 0x03A0, 0xFFFF, 0xFFFF, 0x03C0, 0x03E0, 0x0400, 0x0420, 0x0440, 0x0460,
    0xFFFF, 0xFFFF, 0x0300, 0x0320, 0x0480, 0x04A0, 0x04C0, 0x04E0, 0xFFFF, 0xFFFF, 0x03C0, 0x0660, 0x0680, 0x06A0, 0x06C0, 0x06E0,
    0xFFFF, 0xFFFF, 0x0940, 0x0960, 0x0980, 0x09A0, 0x09C0, 0x09E0, 0xFFFF, 0xFFFF, 0x0940, 0x0960, 0x0A00, 0x09A0, 0x09C0, 0x09E0,
    0xFFFF, 0xFFFF, 0x0A20, 0x0A40, 0x0A60, 0x0A80, 0x0AA0, 0x0AC0, 0xFFFF, 0xFFFF, 0x0000, 0x0020, 0x0BA0, 0x0BC0, 0x0100, 0x0120,
    0xFFFF, 0xFFFF, 0x0000, 0x0020, 0x00C0, 0x0BE0, 0x0100, 0x0120, 0xFFFF, 0xFFFF, 0x12C0, 0x03E0, 0x12E0, 0x0420, 0x0440, 0x0460,
    0xFFFF, 0xFFFF, 0x0180, 0x01A0, 0x01C0, 0x01E0, 0x0200, 0x0220, 0xFFFF, 0xFFFF, 0x0180, 0x01A0, 0x0240, 0x0260, 0x0280, 0x02A0,
    0xFFFF, 0xFFFF, 0x0180, 0x01A0, 0x02C0, 0x02E0, 0x0220, 0x0200, 0xFFFF, 0xFFFF, 0x03C0, 0x03E0, 0x0500, 0x0520, 0x0540, 0x0560,
    0xFFFF, 0xFFFF, 0x0300, 0x0320, 0x0580, 0x0360, 0x05A0, 0x03A0, 0xFFFF, 0xFFFF, 0x0300, 0x05C0, 0x05E0, 0x0600, 0x0620, 0x0640,
    0xFFFF, 0xFFFF, 0x0700, 0x0720, 0x0740, 0x0760, 0x0780, 0x07A0, 0xFFFF, 0xFFFF, 0x07C0, 0x07E0, 0x0800, 0x0820, 0x0840, 0x0860,
    0xFFFF, 0xFFFF, 0x0880, 0x08A0, 0x08C0, 0x08E0, 0x0900, 0x0920, 0xFFFF, 0xFFFF, 0x0D40, 0x0D60, 0x0D80, 0x0DA0, 0x0DC0, 0x0DE0,
    0xFFFF, 0xFFFF, 0x0E00, 0x0E20, 0x0E40, 0x0E60, 0x0E80, 0x0EA0, 0xFFFF, 0xFFFF, 0x0620, 0x0640, 0x0660, 0x0680, 0x06A0, 0x06C0,
    0xFFFF, 0xFFFF, 0x0C00, 0x0C20, 0x0C40, 0x0C60, 0x0C80, 0x0CA0, 0xFFFF, 0xFFFF, 0x0CC0, 0x0CE0, 0x0D00, 0x0D20, 0x0C80, 0x0CA0,
    0xFFFF, 0xFFFF, 0x0F80, 0x0FA0, 0x0FC0, 0x0FE0, 0x1000, 0x1020, 0xFFFF, 0xFFFF, 0x1240, 0x1260, 0x1280, 0x12A0, 0x0100, 0x0120,
    0xFFFF, 0xFFFF, 0x1460, 0x1480, 0x1300, 0x1320, 0x1340, 0x1360, 0xFFFF, 0xFFFF, 0x1460, 0x1480, 0x1380, 0x1320, 0x1340, 0x1360,
};
constexpr uint32_t kTileBytes = 32;
constexpr uint32_t kFigurePalettes = 0x0879E896;  // 32 bytes a palette
constexpr uint32_t kPaletteBytes = 32;
constexpr uint32_t kBaseColourBytes = 24;
// A member with this graphic and this character shows palette 0 while the flag is set.
constexpr uint8_t kAltPaletteGraphic = 14, kAltPaletteCharacter = 1, kAltPaletteFlag = 0x08;

uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
void SetDataBank(uint8_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = bank; }

// Game address to the emulated ROM image (banks 0x80 and up).
uint32_t RomAddress(uint32_t game) { return kEmuRomBase + (game - 0x800000); }

// A bank-7F block move of `bytes` from X to Y; X and Y advance.
void MoveBank7F(uint32_t bytes) {
    emu::Put<16>(emu::kA, bytes - 1);
    EmuBlockMove(kBank7F, kBank7F);
}

// `rows` pixel rows of a strip inside bank 7F, counted down in `counter`; both offsets
// advance two bytes a row.
void CopyRows(uint16_t& from, uint16_t& to, EmuWord counter, uint16_t rows) {
    for (counter.Set(rows); counter.Get() != 0; counter.Set(counter.Get() - 1)) {
        for (const uint16_t w : kRowWords)
            EmuMapWrite16(kBank7F + static_cast<uint16_t>(to + w), EmuMapRead16(kBank7F + static_cast<uint16_t>(from + w)));
        from = static_cast<uint16_t>(from + kRowStep);
        to = static_cast<uint16_t>(to + kRowStep);
    }
}

// `rows` pixel rows from X to Y, as the split strip copies them.
void CopyPixelRows(uint16_t rows) {
    uint16_t x = static_cast<uint16_t>(emu::Get<16>(emu::kX));
    uint16_t y = static_cast<uint16_t>(emu::Get<16>(emu::kY));
    CopyRows(x, y, kRowCounter, rows);
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, y);
}

bool g_saidGraphicRange = false;

}  // namespace

extern "C" {

void BGfxStageFigurePose() {
    const uint8_t n = static_cast<uint8_t>(emu::Get<8>(emu::kA));
    kFigureOrDistance.Low().Set(n);
    if (kCountdown.Low().Get() == 0) {
        BGfxLoadPoseTiles();
    } else {
        const uint16_t phase = static_cast<uint16_t>(((kCountdown.Get() >> 3) & 3) * 2);
        // The renderer's own picture wipe starts once the phase is 4 or less.
        GfxStartMemberSheetWipe(emu::Get<16>(emu::kX) >> 5, phase);
        emu::Put<16>(emu::kA, phase);
        emu::Put<16>(emu::kX, phase);
        BGfxStagePoseWithWipe();
    }
    const uint32_t figure = n & 3u;
    emu::Put<8>(emu::kA, n);
    if (EmuMapRead8(kOverlayFlags + figure) == 0) return;
    // The overlay strip over strip 0's place.
    const uint8_t bank = DataBank();
    uint16_t y = EmuMapRead16(kOverlaySources + 2 * figure);
    uint16_t x = kStagingOffset[figure];
    CopyRows(y, x, kCountdown, kPixelRows);
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, y);
    SetDataBank(bank);
}

void BGfxStagePoseWithWipe() {
    const uint8_t bank = DataBank();
    uint16_t phase = static_cast<uint16_t>(emu::Get<16>(emu::kX));
    if (phase > 6 || (phase & 1)) phase = 0;
    const uint32_t n = kFigureOrDistance.Low().Get() & 3u;
    kPoseLow.Set(0);
    kFigureOrDistance.Set(kPreviousLookDistance[n]);
    kStagingBase.Set(kStagingOffset[n]);
    emu::Put<16>(emu::kY, kStagingOffset[n]);
    emu::Put<16>(emu::kX, static_cast<uint16_t>(kSheetOffset[n] + kPoseWord.Get()));
    const uint32_t split = 3 - phase / 2;
    for (uint32_t k = 0; k < 4; ++k) {
        emu::Put<16>(emu::kY, static_cast<uint16_t>(kStagingOffset[n] + kStripPlace[k]));
        if (k == split)
            BGfxCopySplitStrip();
        else
            MoveBank7F(kStripBytes);
    }
    SetDataBank(bank);
    emu::Put<16>(emu::kA, 0);
}

void BGfxCopySplitStrip() {
    const uint16_t start = static_cast<uint16_t>(emu::Get<16>(emu::kX));
    const uint16_t distance = kFigureOrDistance.Get();
    const uint16_t r = kCountdown.Get() & 7;
    kCountdown.Set(r);
    CopyPixelRows(static_cast<uint16_t>(kPixelRows - r));
    if (r != 0) {
        emu::Put<16>(emu::kX, static_cast<uint16_t>(emu::Get<16>(emu::kX) + distance));
        CopyPixelRows(r);
    }
    emu::Put<16>(emu::kX, static_cast<uint16_t>(start + distance + kStripBytes));
}

void BGfxSaveFigureSheet() {
    const uint16_t x = static_cast<uint16_t>(emu::Get<16>(emu::kX));
    const uint16_t y = static_cast<uint16_t>(emu::Get<16>(emu::kY));
    const uint8_t bank = DataBank();
    emu::Put<16>(emu::kX, kSheetOffset[kRotation.Get() & 3]);
    emu::Put<16>(emu::kY, kPreviousLookSheet);
    MoveBank7F(kSheetBytes);
    emu::Put<16>(emu::kA, 0);
    SetDataBank(bank);
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, y);
}

void BGfxReloadFigureSheet() {
    const uint16_t x = static_cast<uint16_t>(emu::Get<16>(emu::kX));
    const uint16_t y = static_cast<uint16_t>(emu::Get<16>(emu::kY));
    const uint8_t graphic = static_cast<uint8_t>(emu::Get<8>(emu::kA));
    kMemberOrCounter.Set(y & 0xFF);
    emu::Put<16>(emu::kX, kSheetOffset[kRotation.Get() & 3]);
    emu::Put<16>(emu::kA, graphic);
    BGfxBuildFigureSheet();
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, y);
}

void BGfxBuildFigureSheet() {
    const uint8_t g = static_cast<uint8_t>(emu::Get<8>(emu::kA));
    if (g == kNoGraphic) return;
    // The number comes from the party records and the save data; the tables have 24 rows.
    if (g >= kFigureGraphicCount) {
        btl::LogOnce(g_saidGraphicRange, "battle figure sheet: graphic number above 23 builds nothing");
        return;
    }
    const uint16_t sheet = static_cast<uint16_t>(emu::Get<16>(emu::kX));
    const uint32_t m = kMemberOrCounter.Get();
    const uint8_t bank = DataBank();
    kSavedSheet.Set(sheet);
    SetDataBank(0x7F);
    const uint32_t tiles = RomAddress(FigureGraphicTable[g]);
    uint16_t d = sheet;
    for (const uint16_t e : FigureTileArrangement) {
        for (uint32_t i = 0; i < kTileBytes; i += 2) {
            const uint16_t word = e == kBlankTile ? 0 : EmuMapRead16(tiles + e + i);
            EmuMapWrite16(kBank7F + static_cast<uint16_t>(d + i), word);
        }
        d = static_cast<uint16_t>(d + kTileBytes);
    }
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, sheet);
    NBtlMirrorTileStrips();
    SetDataBank(bank);

    const uint32_t record = kPartyRecords + kMemberStride * m;
    const bool altPalette = EmuMapRead8(record) == kAltPaletteGraphic &&
                            EmuMapRead8(record + kRecordCharacter) == kAltPaletteCharacter &&
                            (kCharacterFlags.Get() & kAltPaletteFlag) != 0;
    const uint32_t palette = altPalette ? 0 : FigurePaletteNumberTable[g];
    const uint32_t from = kFigurePalettes + kPaletteBytes * palette;
    const uint32_t to = kBaseColours + kMemberStride * m;
    for (uint32_t i = 0; i < kBaseColourBytes; ++i) EmuMapWrite8(to + i, EmuMapRead8(from + i));
    kMemberOrCounter.Set(0);
    const uint32_t staged = kStagedPose + kMemberStride * m;
    EmuMapWrite8(staged, EmuMapRead8(staged) + 1);
    emu::Put<16>(emu::kX, kMemberStride * m);
}

}  // extern "C"
