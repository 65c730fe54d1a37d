// The ending's task engine and its sprite drawer.
#include "game/ending/ending_tasks.h"

#include <initializer_list>

#include "game/ending/scene_registers.h"
#include "game/ending/scene_task_engine.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/ending.h"
#include "wram/events.h"

using namespace wram::end;

extern "C" {
// Runs the ending's tasks by handing the ending's own arrays, limits and drawing rules to the
// shared engine in the scene namespace. EndInitTasks empties the slots, EndCreateTask claims one,
// and EndRunTasks calls the live bodies, which use the animation and drawing services here. The
// stepping and drawing services act on the slot in kEndCurrentTask, while EndStartAnimation takes
// its slot from X. The engine's slot search and task run need the data bank at 0x7E, so it is set
// around them.
EmuRoutine TaskHandlerTable[kTaskHandlerCount] = {};
}

namespace {

const scene::TaskEngine kEnding{
    "ending",
    kEndTaskTag, kEndTaskScript, kEndTaskPosX, kEndTaskPosY, kEndTaskState, kEndTaskAnimIndex, kEndTaskAttr,
    kEndTaskSlotsEnd, 16,
    {kEndTaskTag, kEndTaskState, kEndTaskBank, kEndTaskAttr},
    kEndSpriteCursor, kEndSpriteHighCursor, kEndCurrentTask, kEndLiveTasks, kEndFreeSprites,
    kEndHighSlot, kEndHighBits,
    kEmuEndingScrollWords,
};

// The copy's pointers in the scene scratch.
constexpr EmuWord kCopySource = wram::scene::kScratchEB;
constexpr EmuByte kCopySourceBank = wram::scene::kScratchED.Low();
constexpr EmuWord kCopyDestination = wram::scene::kScratchE7;
constexpr EmuByte kCopyDestinationBank = wram::scene::kScratchE9.Low();

uint32_t ScriptBank(uint32_t slot) { return EmuMapRead8(kEndTaskBank + slot + 1); }

uint32_t SizeBit(uint32_t position) { return EmuMapRead8(kEndSizeBitTable + position); }
// Flip from flag bit 1; a nonzero override replaces the palette bits 1-3.
uint32_t Attributes(uint32_t attr, uint32_t flags, uint32_t override) {
    if (flags & 0x02) attr |= 0x40;
    // The override has to be in place in bits 1 to 3 already: attribute 0x3A with override 0x04
    // gives 0x34.
    if (override) attr = (attr & ~0x0Eu) | override;
    return attr;
}
bool NoHandOff(uint32_t) { return false; }
constexpr scene::PieceRules kPieces{&SizeBit, &Attributes, &NoHandOff};

}  // namespace

extern "C" {

void EndCreateTask() {
    scene::SetDataBank(0x7E);
    const int slot = scene::FindFreeSlot(kEnding);
    scene::SetDataBank(0);
    if (slot < 0) {
        EmuSetX(kNoTaskSlot);
        return;
    }
    // The creating task's slot goes into the new slot's parent byte.
    EmuMapWrite8(kEndTaskAttr + static_cast<uint32_t>(slot) + 1, kEndCurrentTask.Get() & 0xFF);
    kEndLiveTasks.Set(kEndLiveTasks.Get() + 1);
    EmuSetX(static_cast<uint32_t>(slot));
}

void EndRunTasks() {
    // The caller's bank is kept here because a body that creates a task leaves the bank at 0.
    const uint8_t savedBank = scene::DataBank();
    scene::SetDataBank(0x7E);
    scene::RunTaskSlots(kEnding);
    scene::SetDataBank(savedBank);
}

void EndInitTasks() {
    const uint32_t zero = wram::kZeroWord.Get();
    kEndCurrentTask.Set(zero);
    kEndLiveTasks.Set(zero);
    scene::ClearSpriteTable(zero / 4);
    scene::SetDataBank(0x7E);
    // Scripts and counters are not in this list, so a new task can find old values there until its
    // creator or body sets them.
    for (uint32_t array : {kEndTaskTag, kEndTaskState, kEndTaskBank, kEndTaskAttr, kEndTaskPosX, kEndTaskPosY,
                           kEndTaskVelX, kEndTaskVelY})
        for (uint32_t x = 0; x < kEndTaskSlotsEnd; x += 2) EmuMapWrite16(array + x, 0);
    scene::SetDataBank(0);
}

void EndStartAnimation() {
    const uint32_t slot = EmuGetX();
    scene::StartAnimation(kEnding, slot, ScriptBank(slot));
}

void EndStepAnimation() {
    const uint32_t slot = kEndCurrentTask.Get();
    scene::StepAnimation(kEnding, slot, ScriptBank(slot));
}

void EndDrawTaskSprite() {
    // The step is part of drawing: a body that also called EndStepAnimation would run its
    // animation at double speed.
    EndStepAnimation();
    const uint32_t slot = kEndCurrentTask.Get();
    scene::DrawFrame(kEnding, slot, ScriptBank(slot), kPieces);
}

void EndCopyPaletteRow() {
    const uint32_t bank = EmuGetA() & 0xFF;
    kCopySource.Set(EmuGetX());
    kCopySourceBank.Set(bank);
    kCopyDestination.Set(EmuGetY());
    kCopyDestinationBank.Set(0x7E);
    // Offsets 0 to 0x1E in steps of 2 are the 16 colour words. The pointers stay in the scene
    // scratch, so whatever a caller kept in those fields is lost.
    for (uint32_t offset = wram::kZeroWord.Get(); offset <= 0x1E; offset += 2)
        EmuMapWrite16(scene::Bank7E(kCopyDestination.Get() + offset),
                      scene::ReadLong16(bank, kCopySource.Get() + offset));
}

}  // extern "C"
