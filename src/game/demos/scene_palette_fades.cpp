// The colour step, the row fade and its task, and the row copy of the cinematics.
#include "game/demos/scene_palette_fades.h"

#include "game/demos/demo_tasks.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/demos.h"
#include "wram/ending.h"
#include "wram/events.h"

using namespace wram::demo;

namespace {

// The fade's operands in the scene scratch.
constexpr EmuWord kRowDestination = wram::scene::kScratchE0.Word();
constexpr EmuWord kRowSource = wram::scene::kScratchE3.Word();  // bank byte at E5
constexpr EmuByte kRowSourceBank = wram::scene::kScratchE5;
constexpr EmuWord kColour = wram::scene::kScratchE7;
constexpr EmuWord kTarget = wram::scene::kScratchE9;
constexpr EmuWord kRedPart = wram::scene::kScratchEB;
constexpr EmuWord kGreenPart = wram::scene::kScratchED;
constexpr EmuWord kBluePart = wram::scene::kScratchEF;
constexpr EmuWord kStepsLeft = wram::scene::kScratchF1;
// The copy's and the starter's pointers.
constexpr EmuWord kCopyDestination = wram::scene::kScratchE7;
// These pointers share scratch cells with the fade's colour and red part, so a fade step destroys
// them. They hold only until the next SceneStepColour.
constexpr EmuWord kCopySource = wram::scene::kScratchEB;  // bank byte at ED
constexpr EmuByte kCopySourceBank = wram::scene::kScratchED.Low();

// A 5-bit channel can differ from its target by at most 31, so this many steps lets every channel
// arrive.
constexpr uint32_t kFadeSteps = 31;

// One channel of the colour one step toward the target.
uint32_t StepChannel(uint32_t colour, uint32_t target, uint32_t mask, uint32_t shift) {
    // Falling channels move at once, rising ones wait until the steps left just suffice. Going
    // from 0 to 10, a channel rests until 10 steps remain and reaches 10 on the last one; from 31
    // to 20 it drops for 11 steps and then rests.
    const uint32_t c = colour & mask;
    const uint32_t t = target & mask;
    if (t > c) return ((t - c) >> shift) >= kStepsLeft.Get() ? c + (1u << shift) : c;
    if (t < c) return c - (1u << shift);
    return c;
}

}  // namespace

extern "C" {

// Works on the scratch words, so the caller sets kColour, kTarget and kStepsLeft first. The result
// replaces kColour, with bit 15 dropped.
void SceneStepColour() {
    const uint32_t colour = kColour.Get();
    const uint32_t target = kTarget.Get();
    kRedPart.Set(StepChannel(colour, target, 0x001F, 0));
    kGreenPart.Set(StepChannel(colour, target, 0x03E0, 5));
    kBluePart.Set(StepChannel(colour, target, 0x7C00, 10));
    kColour.Set(kRedPart.Get() | kGreenPart.Get() | kBluePart.Get());
}

void DemoFadePaletteRow() {
    const uint32_t bank = scene::DataBank();
    // The loop starts from a work RAM word that has to read 0; another value would leave the first
    // colours untouched.
    for (uint32_t offset = wram::kZeroWord.Get(); offset < 32; offset += 2) {
        const uint32_t at = scene::LongAddress(bank, kRowDestination.Get() + offset);
        kColour.Set(EmuMapRead16(at));
        kTarget.Set(scene::ReadLong16(kRowSourceBank.Get(), kRowSource.Get() + offset));
        SceneStepColour();
        EmuMapWrite16(at, kColour.Get());
    }
}

// The first call only loads the step counter. After that, the fade field's low byte counts the
// wait and its high byte keeps the period: with period 3 a step leaves 2 in the low byte, two
// calls wait, and the third steps again. Period 0 would wrap to 0xFF and step every 256 calls.
void DemoPaletteFadeTask() {
    if ((EmuGetA() & 0xFF) == 0) {
        const uint32_t slot = EmuGetX();
        EmuMapWrite16(kDemoTaskCounter + slot, kFadeSteps);
        EmuMapWrite8(kDemoTaskState + slot, 1);
        scene::SetCarry(true);
        return;
    }
    const uint32_t slot = kDemoCurrentTask.Get();
    EmuSetX(slot);
    const uint32_t wait = EmuMapRead8(kDemoTaskFade + slot);
    if (wait != 0) {
        EmuMapWrite8(kDemoTaskFade + slot, wait - 1);
        scene::SetCarry(true);
        return;
    }
    EmuMapWrite8(kDemoTaskFade + slot, EmuMapRead8(kDemoTaskFade + slot + 1));
    // The scratch operands are shared by all running fades, so each task loads its own again
    // before a step.
    kRowDestination.Set(EmuMapRead16(kDemoTaskPosX + slot));
    kRowSource.Set(EmuMapRead16(kDemoTaskPosY + slot));
    kRowSourceBank.Set(kDemoScriptBank);
    kStepsLeft.Set(EmuMapRead16(kDemoTaskCounter + slot));
    DemoFadePaletteRow();
    const uint32_t left = (EmuMapRead8(kDemoTaskCounter + slot) - 1) & 0xFF;
    EmuMapWrite8(kDemoTaskCounter + slot, left);
    if (left == 0) {
        scene::SetCarry(false);
        return;
    }
    EmuMapWrite8(kDemoTaskFade + slot, (EmuMapRead8(kDemoTaskFade + slot) - 1) & 0xFF);
    scene::SetCarry(true);
}

// The fade has no sprite, so its position fields carry the destination and source addresses. Both
// wait in scratch across DemoCreateTask, which must leave those cells alone. If no slot is free,
// the row simply keeps its colours.
void DemoStartPaletteFade() {
    const uint32_t period = EmuGetA() & 0xFF;
    kCopyDestination.Set(EmuGetX());
    kCopySource.Set(EmuGetY());
    EmuSetA(0);
    EmuSetY(kDemoPaletteFadeTag);
    EmuContinuation = &DemoPaletteFadeTask;
    DemoCreateTask();
    const uint32_t slot = EmuGetX();
    if (slot == kNoTaskSlot) return;
    EmuMapWrite8(kDemoTaskFade + slot + 1, period);
    EmuMapWrite16(kDemoTaskPosX + slot, kCopyDestination.Get());
    EmuMapWrite16(kDemoTaskPosY + slot, kCopySource.Get());
}

// Copies 16 colours at once, without a fade. The destination is taken in the current data bank, so
// the caller must have the bank set in which the palette rows are reachable.
void DemoCopyPaletteRow() {
    kCopyDestination.Set(EmuGetX());
    kCopySource.Set(EmuGetY());
    kCopySourceBank.Set(kDemoScriptBank);
    const uint32_t bank = scene::DataBank();
    for (uint32_t offset = wram::kZeroWord.Get(); offset <= 0x1E; offset += 2)
        EmuMapWrite16(scene::LongAddress(bank, kCopyDestination.Get() + offset),
                      scene::ReadLong16(kDemoScriptBank, kCopySource.Get() + offset));
}

}  // extern "C"
