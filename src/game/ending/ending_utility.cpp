// The ending's small routines.
#include "game/ending/ending_utility.h"

#include <initializer_list>

#include "game/demos/scene_vram_writers.h"
#include "game/ending/ending_object_tasks.h"
#include "game/ending/ending_palettes.h"
#include "game/ending/ending_pictures.h"
#include "game/ending/ending_scene_graphics.h"
#include "game/ending/ending_task_kinds.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "native/random_table.h"
#include "wram/ending.h"
#include "wram/events.h"

using namespace wram::end;

namespace {

constexpr uint16_t kSparkleTag = 0xF5F0;
constexpr uint16_t kOrbitTag = 0x20B0;
constexpr uint32_t kOrbitGroupTable = 0x08710640;
// An entry is four bytes, so the loop in EndStartOrbitGroupFrom visits offsets 0, 4 and so on to
// 20.
constexpr uint32_t kOrbitEntries = 6;
constexpr EndPictureHookEntry kOrbitPictures[] = {{0x0561, 7}, {0x05AA, 9}, {0x05CD, 0}, {0x0584, 8}};

constexpr uint32_t kLayer3Vertical = kEmuEndingScrollWords + 10;
constexpr EmuWord kStopClock{0x02000064};
constexpr uint32_t kTileRowTable = 0x02000091;
constexpr uint32_t kFadePeriod = 4;

constexpr EmuWord kSource = wram::scene::kScratchE7;  // bank byte at E9
constexpr EmuByte kSourceBank = wram::scene::kScratchE9.Low();
constexpr EmuWord kLength = wram::scene::kScratchEB;
constexpr EmuWord kAddend = wram::scene::kScratchED;

constexpr uint32_t kUnpackBuffer = 0x0200C000;
constexpr uint32_t kPackedPointers = 0x0873AE8C;  // two 24-bit pointers

// Positions are 8.8 words with the pixel in the high byte, hence the + 1; the fraction in the low
// byte keeps what it held.
void SetColumnRow(uint32_t slot, uint32_t column, uint32_t row) {
    EmuMapWrite8(kEndTaskPosX + slot + 1, column);
    EmuMapWrite8(kEndTaskPosY + slot + 1, row);
}

void SetScript(uint32_t slot, uint32_t script, uint32_t bank) {
    EmuMapWrite16(kEndTaskScript + slot, script);
    EmuMapWrite8(kEndTaskBank + slot + 1, bank);
}

void FadeToBlack(std::initializer_list<uint32_t> rows) {
    for (uint32_t row : rows) EndFadeRowToBlack(row, kFadePeriod);
}

void SelectTileRows(uint32_t offset) {
    EmuMapWrite16(kTileRowTable, offset);
    EmuMapWrite8(kTileRowTable + 2, 0xF1);
}

void WriteVramWord(uint32_t word) {
    EmuMapWrite16(kEmuVmdata, word);
    emu::CallNative(EmuWriteVramPort);
}

// One packed block unpacked to the buffer and uploaded from it.
void UploadPacked(uint32_t pointer, uint32_t vramWord, uint32_t bytes, uint32_t addend) {
    // Bytes 4-6 of the block take the packed data's 24-bit address, itself read from the pointer
    // table; bytes 0-2 take the destination.
    for (uint32_t i = 0; i < 3; ++i) EmuNativeParamBlock[4 + i] = EmuMapRead8(pointer + i);
    EmuNativeParamBlock[0] = kUnpackBuffer & 0xFF;
    EmuNativeParamBlock[1] = (kUnpackBuffer >> 8) & 0xFF;
    EmuNativeParamBlock[2] = 0x7E;
    emu::CallNative(NFldDecompressRelocatedLzss);
    EndSetTileSourceC000();
    kLength.Set(bytes);
    kAddend.Set(addend);
    EmuSetY(vramWord);
    SceneWriteVramWords();
}

}  // namespace

// The offset starts from the zero word, which has to hold 0 or leading entries would be passed
// over. Entry 2, for example, has its script at table + 8, its velocity byte at table + 10 and its
// row at table + 11.
void EndStartOrbitGroupFrom(uint32_t table, void (*after)(uint32_t slot)) {
    for (uint32_t at = wram::kZeroWord.Get(); at < 4 * kOrbitEntries; at += 4) {
        EndStartOrbitTask();
        const uint32_t slot = EmuGetX();
        // A refused object costs its own entry only; the loop goes on to the next.
        if (slot == kNoTaskSlot) continue;
        EmuMapWrite16(kEndTaskScript + slot, EmuMapRead16(table + at));
        EmuMapWrite8(kEndTaskVelX + slot + 1, EmuMapRead8(table + at + 2));
        EmuMapWrite8(kEndTaskPosY + slot + 1, EmuMapRead8(table + at + 3));
        if (after != nullptr) after(slot);
    }
}

extern "C" {

void EndStartObjectTaskA() {
    EndSpawnDrifter();
    const uint32_t slot = EmuGetX();
    if (slot == kNoTaskSlot) return;
    SetScript(slot, 0x0C87, 0xF0);
    SetColumnRow(slot, 0xC0, 0x58);
    // Bit 0 of the sprite flags makes DrawFrame subtract the layer-1 scroll from each piece's x.
    EmuMapWrite8(kEndTaskState + slot + 1, 1);
}

void EndStartObjectTaskB() {
    // A creator takes the group in A, the tag in Y and the body in EmuContinuation, so all three
    // go in before the call; the slot comes back in X.
    EmuSetA(3);
    EmuSetY(kSparkleTag);
    EmuContinuation = &EndSparkleTask;
    EndCreateTask();
    const uint32_t slot = EmuGetX();
    if (slot == kNoTaskSlot) return;
    SetScript(slot, 0x0620, 0xF0);
    EmuMapWrite16(kEndTaskCounter + slot, 600);
    SetColumnRow(slot, 0x79, 0xB0);
}

void EndTimedDecrementTask() {
    // Only an exact match ends the task: the clear carry tells RunTaskSlots to end it, and the
    // scroll is not moved on that pass.
    if (kEndSceneClock.Get() == kStopClock.Get()) return scene::SetCarry(false);
    if ((kEndTick.Get() & 0x03) == 0) EmuMapWrite16(kLayer3Vertical, EmuMapRead16(kLayer3Vertical) - 1);
    EmuSetA(1);
    scene::SetCarry(true);
}

void EndStartOrbitTask() {
    EmuSetA(2);
    EmuSetY(kOrbitTag);
    EmuContinuation = &EndTaskBodyOrbit;
    EndCreateTask();
}

void EndTaskBodyOrbit() {
    // RunTaskSlots enters a body with twice its state in A, so 0 means the first run; raising the
    // state makes the next run arrive with 2 and pass over this set-up.
    if ((EmuGetA() & 0xFF) == 0) {
        const uint32_t slot = EmuGetX();
        EmuMapWrite8(kEndTaskState + slot, EmuMapRead8(kEndTaskState + slot) + 1);
        EmuMapWrite16(kEndTaskCounter + slot, RandomTable[slot & 0xFF]);
        // The group starter fills in the script's address but not its bank, so the bank goes in
        // before the animation is started.
        EmuMapWrite8(kEndTaskBank + slot + 1, 0xF1);
        EndStartAnimation();
    }
    const uint32_t slot = kEndCurrentTask.Get();
    EndSwayX();
    EmuMapWrite8(kEndTaskCounter + slot, EmuMapRead8(kEndTaskCounter + slot) + 1);
    EndMoveAndDraw();
    EndRunPictureHook(kOrbitPictures);
    EmuSetA(1);
    scene::SetCarry(true);
}

void EndStartOrbitGroup() { EndStartOrbitGroupFrom(kOrbitGroupTable, nullptr); }

void EndFadeRowsToBlackA() {
    FadeToBlack({5, 6});
    EndFadeRowsToBlackB();
}

void EndFadeRowsToBlackB() { FadeToBlack({1, 2}); }

void EndFadeRowToBlackC() { FadeToBlack({0}); }

void EndSetColourMath() { ppu::kCgadsub.Set(1); }

void EndStartFixedColourLines() {
    const uint32_t channel = kEmuDmaChannels + 0x20;
    EmuMapWrite8(channel + 0, 0x00);
    // The low byte of the target port $2132, the fixed colour; control 0 sends one byte per
    // transfer from a direct table.
    EmuMapWrite8(channel + 1, 0x32);
    EmuMapWrite16(channel + 2, 0xBA98);
    EmuMapWrite8(channel + 4, 0xF1);
    EmuMapWrite8(channel + 7, 0xF1);
    kEndHdmaShadow.Set(kEndHdmaShadow.Get() | 0x04);
}

void EndClearVideoMemory() {
    EmuMapWrite16(kEmuVmadd, 0);
    emu::CallNative(EmuVramAddressToBytes);
    for (uint32_t i = 0; i < 0x8000; ++i) WriteVramWord(0);
}

void EndSelectTileRowsA() { SelectTileRows(0x083C); }
void EndSelectTileRowsB() { SelectTileRows(0x07C4); }

// A length that is not a multiple of 16 ends with the tile it falls in.
void EndUpload2bppTiles() {
    EmuMapWrite16(kEmuVmadd, EmuGetY());
    emu::CallNative(EmuVramAddressToBytes);
    const uint32_t bank = kSourceBank.Get();
    uint32_t y = 0;
    while (y < kLength.Get()) {
        // y counts source bytes, 16 a tile, and the length is tested only between tiles: a length
        // of 24 writes two tiles and leaves Y at 32, a length of 0 writes none.
        for (uint32_t i = 0; i < 8; ++i, y += 2) WriteVramWord(scene::ReadLong16(bank, kSource.Get() + y));
        // The zero words fill bitplanes 2 and 3, making a 32-byte 4-bitplane tile.
        for (uint32_t i = 0; i < 8; ++i) WriteVramWord(0);
    }
    EmuSetY(y);
}

void EndLoadPackedScreenGraphics() {
    UploadPacked(kPackedPointers, 0x4000, 0x1A20, 0);
    // The pointers are three bytes each, hence the + 3. The first block's 0x1A20 bytes are 0xD10
    // words and end at word 0x4D0F, below this one's start.
    UploadPacked(kPackedPointers + 3, 0x5000, 0x0400, 0x8000);
}

}  // extern "C"
