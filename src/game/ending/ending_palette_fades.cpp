// The ending's palette-row fades and their constant target rows.
#include "game/ending/ending_palette_fades.h"

#include <initializer_list>

#include "game/demos/scene_palette_fades.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/ending.h"
#include "wram/events.h"

using namespace wram::end;

namespace {

// The row step's operands in the scene scratch.
constexpr EmuWord kRowDestination = wram::scene::kScratchE0.Word();  // bank byte at E2
constexpr EmuByte kRowDestinationBank = wram::scene::kScratchE2;
constexpr EmuWord kRowTarget = wram::scene::kScratchE3.Word();  // bank byte at E5
constexpr EmuByte kRowTargetBank = wram::scene::kScratchE5;
// This word and the next share their scratch bytes with the starter's destination operands, so the
// starter has to copy those into the slot before a fade step runs.
constexpr EmuWord kColour = wram::scene::kScratchE7;
constexpr EmuWord kTarget = wram::scene::kScratchE9;
constexpr EmuWord kStepsLeft = wram::scene::kScratchF1;
// The starter's operands.
constexpr EmuWord kStartDestination = wram::scene::kScratchE7;
constexpr EmuByte kStartDestinationBank = wram::scene::kScratchE9.Low();
constexpr EmuWord kStartSource = wram::scene::kScratchEB;
constexpr EmuByte kStartSourceBank = wram::scene::kScratchED.Low();

// 31 is the largest distance between two 5-bit colour components.
constexpr uint32_t kFadeSteps = 0x1F;
constexpr uint32_t kRowColours = 16;

// A fade task's fields.
uint32_t WaitByte(uint32_t slot) { return kEndTaskBank + slot; }
uint32_t PeriodByte(uint32_t slot) { return kEndTaskFade + slot + 1; }
// A fade task keeps its two bank bytes in the halves of the animation index word, the
// destination's low and the source's high.
uint32_t DestinationBankByte(uint32_t slot) { return kEndTaskAnimIndex + slot; }
uint32_t SourceBankByte(uint32_t slot) { return kEndTaskAnimIndex + slot + 1; }

// Both rows come from one 64-byte block allocated on first use: 32 bytes of black, then the white
// row. The loop starts at 1 to keep the white row's colour 0 black, and the black row is not
// written, so both depend on the arena handing out zeroed memory.
uint32_t ConstantRow(bool white) {
    static uint32_t rows = 0;
    if (rows == 0) {
        rows = EmuArenaAlloc(4 * kRowColours, 4);
        for (uint32_t i = 1; i < kRowColours; ++i) EmuWrite16(rows + 2 * kRowColours + 2 * i, 0x7FFF, 0);
    }
    return white ? rows + 2 * kRowColours : rows;
}

}  // namespace

extern "C" {

void EndStartPaletteFade() {
    // The period is taken out of A first, because A and Y are reloaded below with the arguments of
    // EndCreateTask.
    const uint32_t period = EmuGetA() & 0xFF;
    kStartDestination.Set(EmuGetY());
    kStartSource.Set(EmuGetX());
    kStartDestinationBank.Set(0x7E);
    EmuSetA(0);
    EmuSetY(kEndPaletteFadeTag);
    EmuContinuation = &EndPaletteFadeTask;
    EndCreateTask();
    const uint32_t slot = EmuGetX();
    // Without a slot X is 0xFFFF, and the writes below would land outside the task's fields.
    if (slot == kNoTaskSlot) return;
    EmuMapWrite8(PeriodByte(slot), period);
    EmuMapWrite8(DestinationBankByte(slot), kStartDestinationBank.Get());
    EmuMapWrite8(SourceBankByte(slot), kStartSourceBank.Get());
    EmuMapWrite16(kEndTaskPosX + slot, kStartDestination.Get());
    EmuMapWrite16(kEndTaskPosY + slot, kStartSource.Get());
}

void EndPaletteFadeTask() {
    const uint32_t slot = EmuGetX();
    // The first call just loads the step count and marks the task as running; colours start to
    // change on a later call. Carry is set on return while the fade goes on and clear once it is
    // done.
    if (EmuMapRead8(kEndTaskState + slot) != 1) {
        EmuMapWrite16(kEndTaskCounter + slot, kFadeSteps);
        EmuMapWrite8(kEndTaskState + slot, 1);
        return scene::SetCarry(true);
    }
    const uint32_t wait = EmuMapRead8(WaitByte(slot));
    if (wait != 0) {
        EmuMapWrite8(WaitByte(slot), wait - 1);
        return scene::SetCarry(true);
    }
    EmuMapWrite8(WaitByte(slot), EmuMapRead8(PeriodByte(slot)));
    kRowDestination.Set(EmuMapRead16(kEndTaskPosX + slot));
    kRowDestinationBank.Set(EmuMapRead8(DestinationBankByte(slot)));
    kRowTarget.Set(EmuMapRead16(kEndTaskPosY + slot));
    kRowTargetBank.Set(EmuMapRead8(SourceBankByte(slot)));
    kStepsLeft.Set(EmuMapRead16(kEndTaskCounter + slot));
    EndFadePaletteRow();
    const uint32_t left = EmuMapRead8(kEndTaskCounter + slot);
    if (left == 0) return scene::SetCarry(false);
    EmuMapWrite8(kEndTaskCounter + slot, left - 1);
    // The step just made was the one with 1 left, so the counter running from 31 down to 1 gives
    // 31 steps.
    if (left == 1) return scene::SetCarry(false);
    // The frame of the step counts as part of the period: 4 becomes 3, three calls wait and the
    // fourth steps. A period of 0 wraps to 0xFF, which makes 255 waiting calls between steps.
    EmuMapWrite8(WaitByte(slot), (EmuMapRead8(WaitByte(slot)) - 1) & 0xFF);
    scene::SetCarry(true);
}

void EndFadePaletteRow() {
    for (uint32_t y = wram::kZeroWord.Get(); y < 2 * kRowColours; y += 2) {
        const uint32_t at = scene::LongAddress(kRowDestinationBank.Get(), kRowDestination.Get() + y);
        // The current colour is read back from the destination, so a fade continues from whatever
        // the row holds at that moment.
        kColour.Set(EmuMapRead16(at));
        kTarget.Set(scene::ReadLong16(kRowTargetBank.Get(), kRowTarget.Get() + y));
        SceneStepColour();
        EmuMapWrite16(at, kColour.Get());
    }
}

void EndStartRow0And9Fades() {
    // The two addresses lie 0x120 bytes apart, which is nine rows of 32 bytes.
    for (uint32_t row : {0x304Au, 0x316Au}) {
        kStartSourceBank.Set(0xF0);
        EmuSetA(4);
        EmuSetY(row);
        EmuSetX(0x0F41);
        EndStartPaletteFade();
    }
}

uint32_t EndBlackRow() { return ConstantRow(false); }
uint32_t EndWhiteRow() { return ConstantRow(true); }

}  // extern "C"
