// One large monster picture apart from the six slots: its file in the renderer's large
// picture, its tiles in the tile canvas, then either sent to video memory or packed with a
// map for the rotating layer.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_frame_steps.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "render/monster_image.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// Turns a picture number, held in X, into tiles in the canvas and then takes one of two paths. The
// upload path draws the whole tile grid and queues the canvas head for video memory. The rotating
// path packs only the tiles its mask marks, writes a map beside them and has both converted. Steps
// hand values on through emulated registers and shared work words, so their order is fixed:
// preparing loads the mask counters that packing then uses up, and both paths end by overwriting
// the picture number.
constexpr uint32_t kGraphicsRecords = 0x086E7004;
constexpr uint32_t kLayoutSixPointer = 0x086203B4 + 12;  // slot record 0 of layout 6
constexpr uint32_t kLayoutBank = 0x08620000;
constexpr uint8_t kLayoutBankByte = 0xE2;
constexpr uint32_t kBank7F = 0x02010000;
constexpr uint8_t kWorkBank = 0x7E, kMapBank = 0x7F;
constexpr uint32_t kCanvasBankOffset = 0xAE14;
constexpr uint8_t kAbsent = 0x3F;    // the blank tile of the packed picture
// Number 63 equals 0x3F, which the map uses for a blank cell, so a real tile must never receive
// it.
constexpr uint32_t kMostTiles = 63;  // tile numbers 0 to 62
constexpr uint32_t kMapRowBytes = 0x100;
constexpr uint32_t kTileBytes = 32;

// Direct-page places: the picture number; the map destination (24-bit), the next tile
// number, the map offset in the row and the row's packed tiles.
constexpr EmuWord kPictureNumber = wram::btl::kSlotArgument.Word();
constexpr uint32_t kLayoutPointer = 0x02000012;
constexpr uint32_t kMapDestination = 0x02000014;
constexpr EmuByte kNextTileNumber = wram::btl::kRowCount;
constexpr EmuWord kMapOffset = wram::btl::kPlanes23;
constexpr EmuWord kRowTiles = wram::btl::kPlanes01;
constexpr EmuByte kConvertTiles = wram::btl::kTileCount;

bool crowdedSaid = false;

// Steps by 2 because map bytes alternate with pixel bytes in the layer image. With destination
// 0xC500 and offset 4, the third column's byte lands at 0x0201C504. The sum wraps at 16 bits,
// which keeps the write inside the bank.
void MapByte(uint8_t value) {
    const uint32_t at = (EmuMapRead16(kMapDestination) + kMapOffset.Get()) & 0xFFFF;
    EmuMapWrite8(kBank7F + at, value);
    kMapOffset.Set(kMapOffset.Get() + 2);
}

// Converts all 63 tile places however many were packed, so the canvas must be cleared and the map
// complete beforehand.
void Mode7Finish() {
    kConvertTiles.Set(kMostTiles);
    emu::Put<16>(emu::kA, kWorkBank);
    emu::Put<16>(emu::kX, kCanvasBankOffset);
    BGfxConvertTilesToPixelBytes();
    kPictureNumber.Set(0x2000);
    emu::CallNative([] { NBtlConvertMode7TilesAndMap(wram::kMode7Unpack); });
}

// Draw-mode bit, grid tiles of picture X, then the canvas head to video memory.
void UploadLarge(int modeBit, uint32_t bytes, uint32_t vramWord) {
    // The drawing routine takes the number from X, so it is kept across the native call and put
    // back.
    const uint32_t number = emu::Get<16>(emu::kX);
    emu::CallNative([&] { GfxAddMonsterImageState(modeBit); });
    emu::Put<16>(emu::kX, number);
    BGfxDrawLargeMonster();
    // This word held the picture number until now and carries the byte count from here, so drawing
    // has to come first.
    kPictureNumber.Set(bytes);
    emu::Put<16>(emu::kX, kCanvasBankOffset);
    emu::Put<16>(emu::kY, vramWord);
    emu::Put<16>(emu::kA, kWorkBank);
    BGfxQueueVramTransfer();
}

}  // namespace

extern "C" {

void BGfxSetUpLargeMonster() {
    const uint32_t n = kPictureNumber.Get();
    emu::CallNative([&] { GfxLoadMonsterImage(static_cast<int>(n)); });
    // Records are 6 bytes long: picture 399 gives offset 2394 (0x95A), hence 0x086E795E.
    const uint32_t record = kGraphicsRecords + (6 * n & 0xFFFF);
    // The word at +2 is shared: its upper 12 bits are kept here, and its lowest two become the
    // format below.
    wram::kLargePicturePalette.Set(EmuMapRead16(record + 2) & 0xFFF0);
    wram::kDescriptorTiles.Set(EmuMapRead16(record));
    wram::kDescriptorFormat.Set(EmuMapRead8(record + 2) & 3);
    wram::kDescriptorMask.Set(EmuMapRead16(record + 4));
    const uint32_t pointer = EmuMapRead16(kLayoutSixPointer);
    EmuMapWrite8(kLayoutPointer + 2, kLayoutBankByte);
    EmuMapWrite16(kLayoutPointer, pointer);
    wram::btl::kCanvasOffset.Set(EmuMapRead16(kLayoutBank + pointer));
    wram::kPlaceWidth.Word().Set(EmuMapRead16(kLayoutBank + ((pointer + 2) & 0xFFFF)));
    const uint32_t tiles = wram::kDescriptorTiles.Get();
    // Stores tiles x 16 as a 24-bit value in two writes: 0x1234 gives low byte 0x40 and upper word
    // 0x0123, together 0x012340.
    EmuMapWrite8(wram::btl::kTileSource, tiles << 4);
    EmuMapWrite16(wram::btl::kTileSource + 1, tiles >> 4);
    wram::kNextTileOffset.Set(0);
    BGfxAddMonsterTileBase();
}

void BGfxMeasureLargeMonster() {
    BGfxLoadMonsterTileMask();
    // Both sizes are saved now because packing counts the row counter down to zero.
    const uint32_t width = wram::kMaskWidth.Get(), height = wram::kMaskRowsLeft.Get();
    wram::kLargePictureWidth.Set(width);
    wram::kLargePictureHeight.Set(height);
    emu::CallNative([&] { GfxSetMonsterImageAnchor(static_cast<int>(width), static_cast<int>(height)); });
}

void BGfxPrepareLargeMonster() {
    kPictureNumber.Set(emu::Get<16>(emu::kX));
    BGfxClearMonsterCanvas();
    BGfxSetUpLargeMonster();
    BGfxMeasureLargeMonster();
}

void BGfxDrawLargeMonster() {
    BGfxPrepareLargeMonster();
    BGfxDrawMonsterTiles();
}

// Takes the map destination in Y and needs the mask just loaded by BGfxPrepareLargeMonster. Each
// grid cell gets one map byte, while only present tiles take canvas space and a number. Leaves A
// and the row counter at 0.
void BGfxPackLargeMonsterTiles() {
    EmuMapWrite16(kMapDestination, emu::Get<16>(emu::kY));
    EmuMapWrite8(kMapDestination + 2, kMapBank);
    kNextTileNumber.Set(0);
    kMapOffset.Set(0);
    // The loops below test their counters after the body, so a zero size would run once and then
    // wrap; an empty picture leaves here.
    if (wram::kMaskWidth.Get() == 0 || wram::kMaskRowsLeft.Get() == 0) {
        wram::kMaskRowsLeft.Set(0);
        emu::Put<16>(emu::kA, 0);
        return;
    }
    do {
        emu::Put<16>(emu::kY, 0);
        kRowTiles.Set(0);
        do {
            BGfxNextMaskBit();
            // Carry holds the cell's mask bit; clear means no tile there.
            if (!emu::Carry()) {
                MapByte(kAbsent);
            } else if (kNextTileNumber.Get() >= kMostTiles) {
                // No tile number left: the cell shows blank and its tile is passed over.
                btl::LogOnce(crowdedSaid, "a large monster picture has more than 63 tiles; the rest show blank");
                wram::kNextTileOffset.Set(wram::kNextTileOffset.Get() + kTileBytes);
                MapByte(kAbsent);
            } else {
                BGfxCopyMonsterTile();
                MapByte(kNextTileNumber.Get());
                kNextTileNumber.Set(kNextTileNumber.Get() + 1);
                kRowTiles.Set(kRowTiles.Get() + 1);
            }
            wram::kMaskColumnsLeft.Set(wram::kMaskColumnsLeft.Get() - 1);
        } while (wram::kMaskColumnsLeft.Get() != 0);
        // Leftover mask bits are not carried into the next row.
        wram::kMaskBitsLeft.Set(0);
        wram::kMaskColumnsLeft.Set(wram::kMaskWidth.Get());
        // Becomes a byte count: 5 copied tiles make 160, and the canvas offset moves on by that,
        // so rows follow each other without gaps for blank cells.
        kRowTiles.Set(kRowTiles.Get() * kTileBytes);
        EmuMapWrite16(kMapDestination, EmuMapRead16(kMapDestination) + kMapRowBytes);
        wram::btl::kCanvasOffset.Set(wram::btl::kCanvasOffset.Get() + kRowTiles.Get());
        kMapOffset.Set(0);
        emu::Put<16>(emu::kA, 0);
        wram::kMaskRowsLeft.Set(wram::kMaskRowsLeft.Get() - 1);
    } while (wram::kMaskRowsLeft.Get() != 0);
}

void BGfxPackLargeMonsterAtC500() {
    emu::Put<16>(emu::kY, 0xC500);
    BGfxPackLargeMonsterTiles();
}

void BGfxShowMode7Monster() {
    BGfxPrepareLargeMonster();
    BGfxPackLargeMonsterAtC500();
    Mode7Finish();
}

// Only map bytes move in the fold; the tiles stay put, since the map refers to them by number. It
// must happen before Mode7Finish converts the map, and it overwrites whatever rows 4-7 held in
// columns 0-7.
void BGfxShowFoldedMode7Monster() {
    BGfxPrepareLargeMonster();
    emu::Put<16>(emu::kY, 0xCA00);
    BGfxPackLargeMonsterTiles();
    // Columns 8-15 of the picture's rows 0-3 moved under columns 0-7, into its rows 4-7.
    for (uint32_t k = 0; k < 8; ++k) {
        for (uint32_t row = 0; row < 4; ++row) {
            // For k = 3 and row = 2 the byte goes from offset 0xCC16 to 0xD006.
            const uint32_t from = kBank7F + 0xCA10 + kMapRowBytes * row + 2 * k;
            const uint32_t to = kBank7F + 0xCE00 + kMapRowBytes * row + 2 * k;
            EmuMapWrite8(to, EmuMapRead8(from));
            // Blanked after the copy, or the right half would show twice.
            EmuMapWrite8(from, kAbsent);
        }
    }
    Mode7Finish();
}

// Ignores the caller's X; the picture is fixed.
void BGfxLoadLargeMonster399() {
    emu::Put<16>(emu::kX, 399);
    UploadLarge(1, 0x0800, 0x2000);
}

void BGfxLoadLargeMonsterMode1() { UploadLarge(1, 0x1400, 0x2400); }

void BGfxLoadLargeMonsterMode8() { UploadLarge(8, 0x1400, 0x4000); }

// The caller's number goes through BGfxMonsterRecordNumber, which works on A, and the result
// returns to X for the upload.
void BGfxLoadMappedLargeMonsterMode8() {
    emu::Put<16>(emu::kA, emu::Get<16>(emu::kX));
    BGfxMonsterRecordNumber();
    emu::Put<16>(emu::kX, emu::Get<16>(emu::kA));
    UploadLarge(8, 0x13F0, 0x4000);
}

}  // extern "C"
