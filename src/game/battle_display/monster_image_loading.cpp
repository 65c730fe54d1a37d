// The six monster slots loaded twice over: each monster's picture file into its texture
// slot for the renderer, and its graphics descriptor, size and tiles into work RAM for the
// game code (menus, cursors, effects and the monster tile maps read those).
#include <cstdint>
#include <cstdio>

#include "game/battle_display/battle_frame_steps.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/monster_tints.h"
#include "render/battle_effect_state.h"
#include "render/battle_state.h"
#include "render/monster_effects.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kMonsterSlots = 6;
constexpr int kFirstTextureSlot = 4;
constexpr uint32_t kLayoutNumber = 0x02002000;
constexpr uint32_t kCanvasBytes = 8192;
// Numbers from 0x180 up skip 0x24 records: 0x17F stays as it is, while 0x180 becomes 0x1A4.
constexpr uint16_t kRecordShiftFrom = 0x0180;
constexpr uint16_t kRecordShift = 0x24;

// ROM: graphics records (6 bytes: tiles, format and palette, mask), the monster layout
// table (one pointer into bank 0xE2 per layout, six 4-byte slot records behind it), and
// the base of the stored tiles.
constexpr uint32_t kGraphicsRecords = 0x086E7004;
constexpr uint32_t kLayoutTable = 0x086203B4;
constexpr uint32_t kLayoutBank = 0x08620000;
constexpr uint8_t kLayoutBankByte = 0xE2;
constexpr uint32_t kTileBase = 0xD8FF64;
constexpr uint16_t kSharedRecordOffset = 0x09B4;  // record 414, the variable-size picture
constexpr const char* kSharedPicture = "battle/monster/mon19e.tga.gz";

// Scratch: the palette field, the layout record pointer (24-bit), the shared-picture offset.
constexpr EmuWord kPaletteField = wram::btl::kRectRows;
constexpr uint32_t kLayoutPointer = 0x02000012;
constexpr EmuWord kSharedOffset = wram::btl::kRecordOffset;

// The shared picture's column and row shift inside its place, by its width and height.
constexpr uint32_t PlacementStep(uint32_t n) { return n < 3 ? 0 : (n - 3) / 2; }
// With sides held to 16, PlacementStep returns at most (16 - 3) / 2 = 6, so the column part of the
// offset is at most 192 bytes and cannot spill into the 512-byte row part.
constexpr uint32_t kLargestSide = 16;

bool SharedPicture(uint32_t slot) { return EmuMapRead8(wram::kMonsterOffsetGate.address + slot) != 0; }

}  // namespace

extern "C" {

// Clears both 4096-byte halves in one pass, then leaves A at 0 and X at 4096.
void BGfxClearMonsterCanvas() {
    for (uint32_t x = 0; x < kCanvasBytes / 2; ++x) {
        EmuMapWrite8(wram::kMode7Unpack + x, 0);
        EmuMapWrite8(wram::kMode7Unpack + kCanvasBytes / 2 + x, 0);
    }
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, kCanvasBytes / 2);
}

void BGfxMonsterRecordNumber() {
    const uint32_t a = emu::Get<16>(emu::kA);
    if (a >= kRecordShiftFrom) emu::Put<16>(emu::kA, a + kRecordShift);
}

// Adds the 24-bit base to the three-byte tile source, low byte first, dropping a carry out of the
// top byte. A source of 0x001230 gives 0x94, then 0x11 with a carry, then 0xD9: address 0xD91194.
// The bank byte is also left in A.
void BGfxAddMonsterTileBase() {
    uint32_t carry = 0;
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t sum = EmuMapRead8(wram::btl::kTileSource + i) + (kTileBase >> (8 * i) & 0xFF) + carry;
        EmuMapWrite8(wram::btl::kTileSource + i, sum);
        carry = sum >> 8;
    }
    emu::Put<8>(emu::kA, EmuMapRead8(wram::btl::kTileSource + 2));
}

void BGfxPlaceSharedMonsterPicture() {
    const uint32_t slot = wram::kDescriptorSlot.Get();
    // The pair is whatever the slot last measured; the tables have 17 entries.
    uint32_t w = EmuMapRead8(wram::kMonsterWidthCells + 2 * slot);
    uint32_t h = EmuMapRead8(wram::kMonsterHeightCells + 2 * slot);
    w = w < kLargestSide ? w : kLargestSide;
    h = h < kLargestSide ? h : kLargestSide;
    // A canvas row is 16 tiles of 32 bytes, hence 32 per column and 512 per row. A size of 8 by 12
    // gives steps 2 and 4 and an offset of 2112; the renderer gets the same place in pixels, 16
    // across and 32 down.
    const uint32_t offset = 32 * PlacementStep(w) + 512 * PlacementStep(h);
    kSharedOffset.Set(offset);
    emu::CallNative([&] {
        GfxSetMonsterOffset(static_cast<int>(slot), static_cast<int>(8 * ((offset & 0x1FF) >> 5)),
                            static_cast<int>(8 * (offset >> 9)));
    });
    emu::Put<16>(emu::kA, 0);
}

// Expects the slot number in A and leaves the descriptor, canvas offset and tile source that the
// measuring and drawing steps called after it work from. The shared offset is zeroed first, so a
// slot with its own picture does not inherit the shift of an earlier one.
void BGfxSetUpMonsterSlot() {
    const uint32_t slot = emu::Get<8>(emu::kA);
    wram::kDescriptorSlot.Set(slot);
    kSharedOffset.Set(0);
    emu::Put<16>(emu::kA, EmuMapRead16(wram::kMonsterPictureWords + 2 * slot));
    BGfxMonsterRecordNumber();
    uint32_t record = 6 * emu::Get<16>(emu::kA) & 0xFFFF;
    // Read before the record may be switched to the shared one, so a monster with the shared
    // picture still keeps its own palette. A word of 0x0123 means palette 0x012, and its low two
    // bits give format 3.
    kPaletteField.Set((EmuMapRead16(kGraphicsRecords + record + 2) & 0xFFF0) >> 4);
    if (SharedPicture(slot)) {
        BGfxPlaceSharedMonsterPicture();
        record = kSharedRecordOffset;
    }
    wram::kDescriptorTiles.Set(EmuMapRead16(kGraphicsRecords + record));
    wram::kDescriptorFormat.Set(EmuMapRead8(kGraphicsRecords + record + 2) & 3);
    wram::kDescriptorMask.Set(EmuMapRead16(kGraphicsRecords + record + 4));

    // The layout number picks a pointer from the table, and each slot's record lies 4 bytes after
    // the last. The first word of the record is the place in the canvas, to which the shared
    // picture's shift is added; the second goes to the place size.
    const uint32_t pointer = (EmuMapRead16(kLayoutTable + 2 * EmuMapRead8(kLayoutNumber)) + 4 * slot) & 0xFFFF;
    EmuMapWrite16(kLayoutPointer, pointer);
    EmuMapWrite8(kLayoutPointer + 2, kLayoutBankByte);
    wram::btl::kCanvasOffset.Set(EmuMapRead16(kLayoutBank + pointer) + kSharedOffset.Get());
    wram::kPlaceWidth.Word().Set(EmuMapRead16(kLayoutBank + ((pointer + 2) & 0xFFFF)));

    const uint32_t tiles = wram::kDescriptorTiles.Get();
    // Stores the tile number times 16 as a 24-bit value: 0x0123 becomes the bytes 0x30, 0x12,
    // 0x00. BGfxAddMonsterTileBase then turns it into an address.
    EmuMapWrite8(wram::btl::kTileSource, tiles << 4);
    EmuMapWrite16(wram::btl::kTileSource + 1, tiles >> 4);
    wram::kNextTileOffset.Set(0);
    EmuMapWrite16(wram::kMonsterPaletteNumbers + 2 * slot, kPaletteField.Get());
    BGfxAddMonsterTileBase();
}

// Handles each slot on both sides, the texture for the renderer and the tiles in work RAM. The
// monster picture words and the offset gates must be settled before the call, as they choose what
// is loaded.
void BGfxLoadMonsterImages() {
    BGfxClearMonsterCanvas();
    // Twelve bytes of 0xFF make six words of 0xFFFF, the "no palette" value
    // BGfxAssignMonsterPalettes skips. Slots left empty below keep it.
    for (uint32_t x = 0; x < 2 * kMonsterSlots; ++x) {
        EmuMapWrite8(wram::kMonsterPaletteNumbers + x, 0xFF);
        EmuMapWrite8(wram::kDistinctMonsterPalettes + x, 0xFF);
    }
    wram::kMonsterLoadSlot.Set(0);
    do {
        const uint32_t slot = wram::kMonsterLoadSlot.Get();
        const int textureSlot = kFirstTextureSlot + static_cast<int>(slot);
        const uint16_t graphics = EmuMapRead16(wram::kMonsterPictureWords + 2 * slot);
        // A high byte of 0xFF marks an empty slot. Its texture, attachment and target entry are
        // released so that the previous monster's do not linger, and its part of the canvas stays
        // cleared.
        if ((graphics >> 8) == 0xFF) {
            emu::CallNative([&] {
                GfxReleaseMonsterAttachment(textureSlot);
                GfxReleaseMonsterImageSlot(textureSlot);
                NBtlForgetTargetSlot(textureSlot);
            });
        } else {
            emu::CallNative([&] {
                // The image number remains the monster's own even when the shared file is loaded,
                // and the attachment is looked up by it too.
                const int image = NBtlMonsterImageNumber(graphics);
                char path[40];
                if (SharedPicture(slot))
                    std::snprintf(path, sizeof path, "%s", kSharedPicture);
                else
                    std::snprintf(path, sizeof path, "battle/monster/mon%03x.tga.gz", static_cast<unsigned>(image));
                GfxLoadBattleImageSlot(textureSlot, image, path);
                GfxLoadMonsterAttachment(textureSlot, image);
            });
            // Setup takes the slot in A and must come first. It reads the slot's old size to place
            // a shared picture, so the measuring that follows cannot be moved ahead of it without
            // changing that placement.
            emu::Put<8>(emu::kA, slot);
            BGfxSetUpMonsterSlot();
            BGfxMeasureMonsterSlot();
            BGfxDrawMonsterTiles();
            emu::Put<16>(emu::kX, 2 * slot);
            BGfxBuildSpecialMonsterPicture();
        }
        wram::kMonsterLoadSlot.Set(slot + 1);
    } while (wram::kMonsterLoadSlot.Get() != kMonsterSlots);
}

}  // extern "C"
