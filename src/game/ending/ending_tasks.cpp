// The ending's task engine and its sprite drawer.
#include "game/ending/ending_tasks.h"

#include <cstdio>
#include <initializer_list>

#include "game/ending/scene_registers.h"
#include "game/ending/wram.h"
#include "game/events/wram.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"

using namespace wram::end;
using wram::scene::kSceneSpriteHighTable;
using wram::scene::kSceneSpriteTable;

extern "C" {
EmuRoutine TaskHandlerTable[kTaskHandlerCount] = {};
}

namespace {

// The drawer's operands in the scene scratch.
constexpr EmuByte kPieceX = wram::scene::kScratchE0;
constexpr EmuByte kPieceY = wram::scene::kScratchE1;
constexpr EmuByte kPieceTile = wram::scene::kScratchE2;
constexpr EmuByte kPieceAttr = wram::scene::kScratchE3;
constexpr EmuByte kPieceCount = wram::scene::kScratchE6;
constexpr EmuWord kFramePointer = wram::scene::kScratchE7;  // bank byte at E9
constexpr EmuByte kFrameBank = wram::scene::kScratchE9.Low();
constexpr EmuWord kScriptPointer = wram::scene::kScratchEB;  // bank byte at ED
constexpr EmuByte kScriptBank = wram::scene::kScratchED.Low();
// The palette-row copy's pointers.
constexpr EmuWord kCopySource = kScriptPointer;
constexpr EmuByte kCopySourceBank = kScriptBank;
constexpr EmuWord kCopyDestination = kFramePointer;
constexpr EmuByte kCopyDestinationBank = kFrameBank;

constexpr uint32_t kHiddenEntry = 0xE001;  // x 1, y 0xE0
constexpr uint32_t kSpriteEntries = 128;
constexpr uint32_t kHighTableBytes = 32;
// Records an animation step may pass over before it shows a frame: a script that never
// reaches one is reported and left where it stands.
constexpr int kStepLimit = 512;

uint16_t Slot16(uint32_t array, uint32_t slot) { return EmuMapRead16(array + slot); }
void SetSlot16(uint32_t array, uint32_t slot, uint32_t v) { EmuMapWrite16(array + slot, v); }
uint8_t Slot8(uint32_t array, uint32_t slot) { return EmuMapRead8(array + slot); }
void SetSlot8(uint32_t array, uint32_t slot, uint32_t v) { EmuMapWrite8(array + slot, v); }

// The time byte of the record at the slot's animation index.
void EndFetchFrameTime(uint32_t slot) {
    const uint32_t index = Slot8(kEndTaskAnimIndex, slot);
    SetSlot8(kEndTaskAnimIndex + 1, slot, scene::ReadLong8(kScriptBank.Get(), kScriptPointer.Get() + index + 2));
}

void LoadScriptPointer(uint32_t slot) {
    kScriptPointer.Set(Slot16(kEndTaskScript, slot));
    kScriptBank.Set(Slot8(kEndTaskBank + 1, slot));
}

// Hides the entries from the zero word's entry on and clears the size bits.
void EndClearSpriteTable() {
    for (uint32_t e = wram::kZeroWord.Get() / 4; e < kSpriteEntries; ++e) {
        EmuMapWrite16(kSceneSpriteTable + 4 * e, kHiddenEntry);
        EmuMapWrite16(kSceneSpriteTable + 4 * e + 2, 0x0001);
    }
    for (uint32_t i = 0; i < kHighTableBytes; ++i) EmuMapWrite8(kSceneSpriteHighTable + i, 0);
}

// The entries no piece filled this frame: the last `free` ones.
void EndHideEmptyEntries() {
    const uint32_t free = kEndFreeSprites.Get();
    for (uint32_t n = 0; n < free && n < kSpriteEntries; ++n)
        EmuMapWrite16(kSceneSpriteTable + 4 * (kSpriteEntries - 1 - n), kHiddenEntry);
}

// The piece at the scratch bytes, moved by the task's position and flagged by its sprite
// flags and attribute override.
void EndPlacePiece(uint32_t slot, uint32_t x) {
    kPieceX.Set((x + Slot8(kEndTaskPosX + 1, slot)) & 0xFF);
    kPieceY.Set((kPieceY.Get() + Slot8(kEndTaskPosY + 1, slot)) & 0xFF);
    uint32_t attr = kPieceAttr.Get();
    if (Slot8(kEndTaskState + 1, slot) & 0x02) attr |= 0x40;
    if (const uint32_t override = Slot8(kEndTaskAttr, slot)) attr = (attr & ~0x0Eu) | override;
    kPieceAttr.Set(attr);
}

bool EndFindFreeSlot(uint32_t first, uint32_t& found) {
    for (uint32_t x = first; x < kEndTaskSlotsEnd; x += 2) {
        if (Slot16(kEndTaskTag, x) != 0) continue;
        SetSlot16(kEndTaskTag, x, EmuGetY());
        TaskHandlerTable[x / 2] = EmuContinuation;
        found = x;
        return true;
    }
    return false;
}

}  // namespace

extern "C" {

void EndCreateTask() {
    const uint32_t group = EmuGetA() & 0xFF;
    scene::SetDataBank(0x7E);
    const uint32_t first = (group * 16) & 0xFF;
    EmuSetA(first);
    uint32_t slot = 0;
    const bool created = group < 8 && EndFindFreeSlot(first, slot);
    scene::SetDataBank(0);
    if (!created) {
        std::fprintf(stderr, "[ending] no free task slot in group %u: the task is not created\n", group);
        EmuSetX(kNoTaskSlot);
        return;
    }
    kEndLiveTasks.Set(kEndLiveTasks.Get() + 1);
    EmuSetX(slot);
}

void EndRunTasks() {
    const uint8_t savedBank = scene::DataBank();
    scene::SetDataBank(0x7E);
    kEndSpriteCursor.Set(kSceneSpriteTable & 0xFFFF);
    kEndSpriteHighCursor.Set(kSceneSpriteHighTable & 0xFFFF);
    kEndHighSlot.Set(3);
    kEndHighBits.Set(0);
    kEndFreeSprites.Set(kSpriteEntries);
    for (uint32_t x = wram::kZeroWord.Get(); x < kEndTaskSlotsEnd; x += 2) {
        if (Slot16(kEndTaskTag, x) == 0) continue;
        kEndCurrentTask.Set(x);
        EmuSetX(x);
        emu::Put<8>(emu::kA, (Slot8(kEndTaskState, x) * 2) & 0xFF);
        if (EmuRoutine body = TaskHandlerTable[x / 2]) body();
        EmuSetX(x);
        if (emu::Carry()) continue;
        SetSlot16(kEndTaskTag, x, 0);
        SetSlot16(kEndTaskState, x, 0);
        SetSlot16(kEndTaskBank, x, 0);
        SetSlot16(kEndTaskAttr, x, 0);
        kEndLiveTasks.Set(kEndLiveTasks.Get() - 1);
    }
    EndHideEmptyEntries();
    scene::SetDataBank(savedBank);
}

void EndInitTasks() {
    const uint32_t zero = wram::kZeroWord.Get();
    kEndCurrentTask.Set(zero);
    kEndLiveTasks.Set(zero);
    EndClearSpriteTable();
    scene::SetDataBank(0x7E);
    for (uint32_t array : {kEndTaskTag, kEndTaskState, kEndTaskBank, kEndTaskAttr, kEndTaskPosX, kEndTaskPosY,
                           kEndTaskVelX, kEndTaskVelY})
        for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2) SetSlot16(array, x, 0);
    scene::SetDataBank(0);
}

void EndStartAnimation() {
    const uint32_t slot = EmuGetX();
    SetSlot8(kEndTaskAnimIndex, slot, 0);
    LoadScriptPointer(slot);
    EndFetchFrameTime(slot);
}

void EndStepAnimation() {
    const uint32_t slot = kEndCurrentTask.Get();
    LoadScriptPointer(slot);
    for (int step = 0; step < kStepLimit; ++step) {
        const uint32_t timer = Slot8(kEndTaskAnimIndex + 1, slot);
        if (timer == 0xFE) return;
        if (timer == 0xFF) {
            SetSlot8(kEndTaskAnimIndex, slot, 0);
        } else if (timer != 0) {
            SetSlot8(kEndTaskAnimIndex + 1, slot, timer - 1);
            return;
        } else {
            SetSlot8(kEndTaskAnimIndex, slot, (Slot8(kEndTaskAnimIndex, slot) + 3) & 0xFF);
        }
        EndFetchFrameTime(slot);
    }
    std::fprintf(stderr, "[ending] the animation script at %02X:%04X shows no frame\n", kScriptBank.Get(),
                 kScriptPointer.Get());
}

void EndDrawTaskSprite() {
    EndStepAnimation();
    const uint32_t slot = kEndCurrentTask.Get();
    const uint32_t bank = kScriptBank.Get();
    kFramePointer.Set(scene::ReadLong16(bank, kScriptPointer.Get() + Slot8(kEndTaskAnimIndex, slot)));
    kFrameBank.Set(bank);
    if (kEndFreeSprites.Get() == 0) return;
    uint32_t at = kFramePointer.Get();
    kPieceCount.Set(scene::ReadLong8(bank, at++));
    if (kPieceCount.Get() == 0) return;
    const uint32_t flags = Slot8(kEndTaskState + 1, slot);
    for (;;) {
        const uint32_t xByte = scene::ReadLong8(bank, at);
        const uint32_t position = kEndHighSlot.Get();
        if (xByte & 0x80) kEndHighBits.Set(kEndHighBits.Get() | EmuMapRead8(kEndSizeBitTable + position));
        EmuMapWrite8(scene::Bank7E(kEndSpriteHighCursor.Get()), kEndHighBits.Get());
        uint32_t x = xByte & 0x7F;
        if (flags & 0x01) x = (x - EmuMapRead16(kEmuEndingScrollWords)) & 0xFFFF;
        kPieceY.Set(scene::ReadLong8(bank, at + 1));
        kPieceTile.Set(scene::ReadLong8(bank, at + 2));
        kPieceAttr.Set(scene::ReadLong8(bank, at + 3));
        at += 4;
        EndPlacePiece(slot, x);
        if (position == 0) {
            kEndHighSlot.Set(3);
            kEndHighBits.Set(0);
            kEndSpriteHighCursor.Set(kEndSpriteHighCursor.Get() + 1);
        } else {
            kEndHighSlot.Set(position - 1);
        }
        const uint32_t entry = scene::Bank7E(kEndSpriteCursor.Get());
        EmuMapWrite8(entry, kPieceX.Get());
        EmuMapWrite8(entry + 1, kPieceY.Get());
        EmuMapWrite8(entry + 2, kPieceTile.Get());
        EmuMapWrite8(entry + 3, kPieceAttr.Get());
        kEndSpriteCursor.Set(kEndSpriteCursor.Get() + 4);
        kEndFreeSprites.Set(kEndFreeSprites.Get() - 1);
        kPieceCount.Set(kPieceCount.Get() - 1);
        if (kEndFreeSprites.Get() == 0 || kPieceCount.Get() == 0) return;
    }
}

void EndCopyPaletteRow() {
    const uint32_t bank = EmuGetA() & 0xFF;
    kCopySource.Set(EmuGetX());
    kCopySourceBank.Set(bank);
    kCopyDestination.Set(EmuGetY());
    kCopyDestinationBank.Set(0x7E);
    for (uint32_t offset = wram::kZeroWord.Get(); offset <= 0x1E; offset += 2)
        EmuMapWrite16(scene::Bank7E(kCopyDestination.Get() + offset), scene::ReadLong16(bank, kCopySource.Get() + offset));
}

}  // extern "C"
