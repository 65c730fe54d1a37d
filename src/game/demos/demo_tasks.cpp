// The cinematics' task engine, its sprite drawer with the opening's hand-off, and the
// moving sprite task.
#include "game/demos/demo_tasks.h"

#include <initializer_list>

#include "game/ending/ending_tasks.h"
#include "game/ending/scene_registers.h"
#include "game/ending/scene_task_engine.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/opening_layers.h"
#include "wram/demos.h"
#include "wram/ending.h"
#include "wram/events.h"

using namespace wram::demo;

extern "C" {
// While nonzero, OpeningHandOff passes the sprite pieces to GfxAddOpeningSprite; at 0 it declines
// them.
uint8_t DemoOpeningSpriteLayer = 0;
}

namespace {

// Binds the shared scene task engine to the demos' own arrays and cursors. The routines below pass
// it on each call, so the engine's logic is not repeated here.
const scene::TaskEngine kDemo{
    "demo",
    kDemoTaskTag, kDemoTaskScript, kDemoTaskPosX, kDemoTaskPosY, kDemoTaskState, kDemoTaskAnimIndex, kDemoTaskAttr,
    kDemoTaskSlotsEnd, 32,
    {kDemoTaskTag, kDemoTaskState, kDemoTaskAttr, kDemoTaskFade},
    kDemoSpriteCursor, kDemoSpriteHighCursor, kDemoCurrentTask, kDemoLiveTasks, kDemoFreeSprites,
    kDemoHighSlot, kDemoHighBits,
    kEmuDemoScrollWords,
};

// Bit 2j + 1 of a high-table byte for position p = 3 - j.
constexpr uint8_t kSizeBits[4] = {0x80, 0x20, 0x08, 0x02};
// Only the low two bits of the position count: 0 gives 0x80, 3 gives 0x02 and 4 gives 0x80 again.
uint32_t SizeBit(uint32_t position) { return kSizeBits[position & 3]; }
// Flip from flag bit 1, then the task's attribute byte added (8-bit, carrying freely).
uint32_t Attributes(uint32_t attr, uint32_t flags, uint32_t add) {
    // The flip is set by OR, so it stays set if it was already there. Attribute 0x21 with flag
    // 0x02 and an addend of 0x02 becomes 0x61, then 0x63.
    if (flags & 0x02) attr |= 0x40;
    return (attr + add) & 0xFF;
}
// The opening draws the demo's pieces on its own sprite layer.
bool OpeningHandOff(uint32_t slot) {
    if (!DemoOpeningSpriteLayer) return false;
    const uint32_t xy = wram::scene::kScratchE0.Word().Get();
    const uint32_t tileAttr = wram::scene::kScratchE2.Word().Get();
    GfxAddOpeningSprite(static_cast<int>(xy), static_cast<int>(tileAttr), kDemoFreeSprites.Get(),
                        static_cast<int>(slot));
    return true;
}
constexpr scene::PieceRules kPieces{&SizeBit, &Attributes, &OpeningHandOff};

// The sum wraps at 16 bits, so a velocity with its top bit set moves backwards: 0x1000 plus 0xFF80
// gives 0x0F80.
void AddVelocity(uint32_t position, uint32_t velocity, uint32_t slot) {
    EmuMapWrite16(position + slot, EmuMapRead16(position + slot) + EmuMapRead16(velocity + slot));
}

}  // namespace

extern "C" {

void DemoCreateTask() {
    const int slot = scene::FindFreeSlot(kDemo);
    // With no slot free, X returns kNoTaskSlot and the live count stays as it was.
    if (slot < 0) {
        EmuSetX(kNoTaskSlot);
        return;
    }
    kDemoLiveTasks.Set(kDemoLiveTasks.Get() + 1);
    EmuSetX(static_cast<uint32_t>(slot));
}

void DemoRunTasks() { scene::RunTaskSlots(kDemo); }

void DemoInitTasks() {
    const uint32_t zero = wram::kZeroWord.Get();
    kDemoCurrentTask.Set(zero);
    kDemoLiveTasks.Set(zero);
    scene::ClearSpriteTable(0);
    for (uint32_t array : {kDemoTaskTag, kDemoTaskState, kDemoTaskAttr, kDemoTaskPosX, kDemoTaskPosY, kDemoTaskVelX,
                           kDemoTaskVelY, kDemoTaskFade})
        for (uint32_t x = 0; x < kDemoTaskSlotsEnd; x += 2) EmuMapWrite16(array + x, 0);
}

void DemoStartAnimation() { scene::StartAnimation(kDemo, EmuGetX(), kDemoScriptBank); }

void DemoStepAnimation() {
    // The slot comes from the running task's word, not from X, so this belongs inside a task body.
    // X is set to it again afterwards because DemoDrawTaskSprite takes its slot from there.
    const uint32_t slot = kDemoCurrentTask.Get();
    scene::StepAnimation(kDemo, slot, kDemoScriptBank);
    EmuSetX(slot);
}

void DemoDrawTaskSprite() { scene::DrawFrame(kDemo, EmuGetX(), kDemoScriptBank, kPieces); }

void DemoAnimateTaskSprite() {
    DemoStepAnimation();
    DemoDrawTaskSprite();
}

void DemoActorTask() {
    // The slot is kept in a local because the calls below work through the emulated X.
    const uint32_t slot = EmuGetX();
    if ((EmuGetA() & 0xFF) == 0) {
        EmuMapWrite8(kDemoTaskState + slot, EmuMapRead8(kDemoTaskState + slot) + 1);
        DemoStartAnimation();
    }
    // Bit 6 of the control byte ends every actor on its next run, before it moves or draws; clear
    // carry reports the end and set carry keeps the task alive.
    if (kDemoControl.Get() & 0x40) {
        scene::SetCarry(false);
        return;
    }
    AddVelocity(kDemoTaskPosX, kDemoTaskVelX, slot);
    AddVelocity(kDemoTaskPosY, kDemoTaskVelY, slot);
    DemoAnimateTaskSprite();
    scene::SetCarry(true);
}

}  // extern "C"

uint32_t DemoCreateTaskIn(uint32_t group, uint32_t tag, void (*body)()) {
    // DemoCreateTask takes its arguments from the emulated registers and the continuation, so all
    // three are set before the call. Callers get kNoTaskSlot back when the group is full.
    EmuSetA(group);
    EmuSetY(tag);
    EmuContinuation = body;
    DemoCreateTask();
    return EmuGetX();
}
