// The opening's figures: spawner, pieces, rise and bob.
#include "game/demos/opening_figures.h"

#include "game/demos/demo_tasks.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/demos.h"
#include "wram/ending.h"

using namespace wram::demo;

namespace {

// Shows three figures, each built from six sprite tasks, and moves them as wholes. A piece's place
// is the sum of its figure's anchor, the offset all figures share and its own offset from the
// piece records. The rise tasks move the anchors, the bob task sets the shared vertical offset,
// and the piece tasks read both afresh at each call. Since pieces have no speed of their own, the
// spawner keeps their offsets in the high bytes of the velocity fields.
constexpr uint32_t kPieceRecords = 0x0523;  // six records: script, x offset, y offset
constexpr uint32_t kPiecesPerFigure = 6;
constexpr uint32_t kBobScript = 0x053B;     // records: value, frames (0xFF restarts)
constexpr uint32_t kBobFirstFrames = 8;
constexpr uint32_t kFigureGroup = 2;
// Records a bob step may pass in one frame before it gives up on a script of skips.
constexpr int kBobStepLimit = 128;

constexpr EmuByte kSpawnFigureTimes8{0x020000F3};
constexpr EmuByte kSpawnFigure{0x020000F4};
constexpr EmuWord kBobPointer = wram::scene::kScratchEB;  // bank byte at ED
constexpr EmuByte kBobPointerBank = wram::scene::kScratchED.Low();

uint32_t SlotByte(uint32_t array, uint32_t slot) { return EmuMapRead8(array + slot); }
void SetSlotByte(uint32_t array, uint32_t slot, uint32_t value) { EmuMapWrite8(array + slot, value & 0xFF); }
void NextState(uint32_t slot) { SetSlotByte(kDemoTaskState, slot, SlotByte(kDemoTaskState, slot) + 1); }

// The 8-bit sum of offset and piece offset, plus the anchor and the carry of that sum.
uint32_t PiecePixel(uint32_t offset, uint32_t pieceOffset, uint32_t anchor) {
    // The offsets work as signed bytes through wrapping: offset 0xFF with piece offset 0 turns
    // anchor 0xC0 into 0xBF, one pixel up. When the first sum passes 255 its carry adds a pixel:
    // 0xFF + 0x10 gives 0x0F, carry 1, and with 0xC0 the result is 0xD0.
    const uint32_t sum = offset + pieceOffset;
    return ((sum & 0xFF) + anchor + (sum >> 8)) & 0xFF;
}

// Reads through the scratch pointer that StepBobScript loads, so that must have run first in the
// same task call.
uint32_t BobByte(uint32_t index) { return scene::ReadLong8(kBobPointerBank.Get(), kBobPointer.Get() + index); }

// A record with frame count n is held for n calls: 3 is loaded and lowered to 2 in one call, then
// goes to 1 and 0, and the next call moves on. A count of 0 is passed over within the same call,
// and 0xFF returns to record 0. The 8-bit index moves by 2, so 128 passes cover every record it
// can reach.
void StepBobScript(uint32_t slot) {
    kBobPointer.Set(EmuMapRead16(kDemoTaskScript + slot));
    kBobPointerBank.Set(kDemoScriptBank);
    const uint32_t index = kDemoTaskAnimIndex, timer = kDemoTaskAnimIndex + 1;
    for (int step = 0; step < kBobStepLimit; ++step) {
        const uint32_t left = SlotByte(timer, slot);
        if (left == 0xFF) {
            SetSlotByte(index, slot, 0);
        } else if (left != 0) {
            SetSlotByte(timer, slot, left - 1);
            return;
        } else {
            SetSlotByte(index, slot, SlotByte(index, slot) + 2);
        }
        SetSlotByte(timer, slot, BobByte(SlotByte(index, slot) + 1));
    }
}

}  // namespace

extern "C" {

void DemoSpawnOpeningFigure() {
    const uint32_t figure = EmuGetA() & 0xFF;
    kSpawnFigure.Set(figure);
    kSpawnFigureTimes8.Set(figure * 8);
    // Each record has 4 bytes, so the six take 24 and end just before the bob script at 0x053B.
    for (uint32_t record = 0; record < 4 * kPiecesPerFigure; record += 4) {
        const uint32_t slot = DemoCreateTaskIn(kFigureGroup, kDemoFigurePartTag, &DemoOpeningFigurePartTask);
        // A full group costs this one piece; the remaining records are still tried.
        if (slot == kNoTaskSlot) continue;
        SetSlotByte(kDemoTaskFade, slot, kSpawnFigure.Get());
        SetSlotByte(kDemoTaskFade + 1, slot, kSpawnFigureTimes8.Get());
        EmuMapWrite16(kDemoTaskScript + slot, scene::ReadLong16(kDemoScriptBank, kPieceRecords + record));
        SetSlotByte(kDemoTaskVelX + 1, slot, scene::ReadLong8(kDemoScriptBank, kPieceRecords + record + 2));
        SetSlotByte(kDemoTaskVelY + 1, slot, scene::ReadLong8(kDemoScriptBank, kPieceRecords + record + 3));
    }
}

void DemoOpeningFigurePartTask() {
    uint32_t slot = EmuGetX();
    if ((EmuGetA() & 0xFF) == 0) {
        NextState(slot);
        DemoStartAnimation();
        // Added to the timer DemoStartAnimation leaves behind, so it must follow that call. It
        // holds the first frame 0, 8 or 16 frames longer for figures 0, 1 and 2, which keeps their
        // animations out of step.
        SetSlotByte(kDemoTaskAnimIndex + 1, slot, SlotByte(kDemoTaskAnimIndex + 1, slot) + SlotByte(kDemoTaskFade + 1, slot));
    }
    slot = kDemoCurrentTask.Get();
    const uint32_t figure = SlotByte(kDemoTaskFade, slot);
    // Positions are 8.8 numbers; the shift puts the pixel in the high byte with a zero fraction.
    EmuMapWrite16(kDemoTaskPosX + slot, PiecePixel(kDemoFigureOffsetX.Get(), SlotByte(kDemoTaskVelX + 1, slot),
                                                   EmuMapRead8(kDemoFigureAnchorX + figure)) << 8);
    EmuMapWrite16(kDemoTaskPosY + slot, PiecePixel(kDemoFigureOffsetY.Get(), SlotByte(kDemoTaskVelY + 1, slot),
                                                   EmuMapRead8(kDemoFigureAnchorY + figure)) << 8);
    EmuSetX(slot);
    DemoAnimateTaskSprite();
    scene::SetCarry(true);
}

// The task draws nothing; it uses its own Y position as an 8.8 accumulator and copies the whole
// pixels to the figure's anchor. Figure 1, with delay 10 and 40 moving frames, counts down in
// calls 1 to 10, loads the 40 in call 11, moves in calls 12 to 51 and ends in call 52.
void DemoOpeningRiseTask() {
    const uint32_t slot = EmuGetX();
    const uint32_t figure = SlotByte(kDemoTaskFade + 1, slot);
    uint32_t state = SlotByte(kDemoTaskState, slot);
    if (state == 0) {
        NextState(slot);
        EmuMapWrite16(kDemoTaskPosY + slot, EmuMapRead8(kDemoFigureAnchorY + figure) << 8);
        state = 1;
    }
    const uint32_t counter = EmuMapRead16(kDemoTaskCounter + slot);
    if (state == 1) {
        if (counter != 0) {
            EmuMapWrite16(kDemoTaskCounter + slot, counter - 1);
        } else {
            NextState(slot);
            // The delay has reached 0, so the same counter now holds the moving frames.
            EmuMapWrite16(kDemoTaskCounter + slot, SlotByte(kDemoTaskFade, slot));
        }
        scene::SetCarry(true);
        return;
    }
    if (counter == 0) {
        scene::SetCarry(false);
        return;
    }
    // Speeds are two's complement, so adding 0xFFA0 modulo 0x10000 lowers the position by 0x60.
    const uint32_t y = (EmuMapRead16(kDemoTaskPosY + slot) + EmuMapRead16(kDemoTaskVelY + slot)) & 0xFFFF;
    EmuMapWrite16(kDemoTaskPosY + slot, y);
    EmuMapWrite8(kDemoFigureAnchorY + figure, y >> 8);
    EmuMapWrite16(kDemoTaskCounter + slot, counter - 1);
    scene::SetCarry(true);
}

void DemoOpeningBobTask() {
    const uint32_t slot = EmuGetX();
    if ((EmuGetA() & 0xFF) == 0) {
        NextState(slot);
        EmuMapWrite16(kDemoTaskScript + slot, kBobScript);
        SetSlotByte(kDemoTaskAnimIndex + 1, slot, kBobFirstFrames);
        // Index 0 and the preset timer put the task at the first record directly, so StepBobScript
        // does not load that record's own count until the script restarts.
        SetSlotByte(kDemoTaskAnimIndex, slot, 0);
    }
    StepBobScript(slot);
    kDemoFigureOffsetY.Set(BobByte(SlotByte(kDemoTaskAnimIndex, slot)));
    scene::SetCarry(true);
}

}  // extern "C"
