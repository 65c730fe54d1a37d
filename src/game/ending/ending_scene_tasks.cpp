// The ending's scene tasks and short effects.
#include "game/ending/ending_scene_tasks.h"

#include "bridges/screen_setup.h"
#include "game/ending/ending_frame.h"
#include "game/ending/ending_object_tasks.h"
#include "game/ending/ending_pictures.h"
#include "game/ending/ending_task_kinds.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/ending.h"

using namespace wram::end;

namespace {

// Tags of the tasks started here (any nonzero word marks a live slot).
constexpr uint16_t kDriftTag = 0xD1F7;
constexpr uint16_t kWalkerTag = 0xA1C2;
constexpr uint16_t kFadeInTag = 0xFADF;

constexpr uint32_t kDriftFrames = 180;
constexpr uint32_t kMoverWait = 64;
// The state is 1 before the first leg is loaded, and seven legs bring it to 8.
constexpr uint32_t kLastLegState = 8;  // the state after the last leg is loaded

constexpr uint32_t kLayer1Horizontal = kEmuEndingScrollWords;
constexpr uint32_t kLayer2Horizontal = kEmuEndingScrollWords + 4;

// The creator's count in the scratch word at 0xF3.
constexpr EmuWord kStartCount = wram::scene::kScratchF3;

// Answers the slot that EndCreateTask leaves in X, or kNoTaskSlot; a caller has to test it before
// using it as an offset.
uint32_t Create(uint32_t group, EmuRoutine body, uint16_t tag) {
    EmuSetA(group);
    EmuSetY(tag);
    EmuContinuation = body;
    EndCreateTask();
    return EmuGetX();
}

uint32_t Counter(uint32_t slot) { return EmuMapRead16(kEndTaskCounter + slot); }
uint32_t State(uint32_t slot) { return EmuMapRead8(kEndTaskState + slot); }
void SetState(uint32_t slot, uint32_t state) { EmuMapWrite8(kEndTaskState + slot, state); }

void AddToWord(uint32_t address, int delta) { EmuMapWrite16(address, EmuMapRead16(address) + delta); }

void StartAnimationOf(uint32_t slot) {
    EmuSetX(slot);
    EndStartAnimation();
}

// The walker's step after its leg check: count, move, and its picture while it walks its
// first six legs.
constexpr EndPictureHookEntry kWalkerPicture[] = {{kEndWalkerScript, 9}};
// Counting and moving come before the picture, so the picture is filed for the new position.
// EndCountDownTask finds its slot through kEndCurrentTask and not through X.
void WalkerStep() {
    EndCountDownTask();
    EndMoveAndDraw();
    EndRunPictureHook(kWalkerPicture);
}

}  // namespace

extern "C" {

void EndStartLayer1Drift() {
    EmuSetY(kDriftFrames);
    // The count waits in the scratch word while the task is created and is copied into the slot
    // only once one is known to exist.
    kStartCount.Set(EmuGetY());
    const uint32_t slot = Create(0, &EndLayer1DriftTask, kDriftTag);
    if (slot == kNoTaskSlot) return;
    EmuMapWrite16(kEndTaskCounter + slot, kStartCount.Get());
}

void EndStartPathSprite() { Create(2, &EndPathSpriteTask, kWalkerTag); }

// The answer of Create is not tested: the line tables are reset even when no slot was free for the
// fade.
void EndStartFadeIn() {
    Create(0, &EndBrightnessUpTask, kFadeInTag);
    emu::CallNative(EmuSetupEndingFloor);
}

void EndDimOneFrame() {
    kEndBrightnessShadow.Set(1);
    EndFrameStep();
    // The brightness ends at 15 whatever it was before the call; the old value is not kept.
    kEndBrightnessShadow.Set(15);
}

void EndCountDownTask() {
    const uint32_t slot = kEndCurrentTask.Get();
    EmuMapWrite16(kEndTaskCounter + slot, Counter(slot) - 1);
}

// Carry tells the task runner whether the task lives on: set keeps the slot, clear ends it.
void EndLayer1DriftTask() {
    const uint32_t slot = EmuGetX();
    // Tested before the decrement, so a count of 180 gives 180 working calls and the 181st ends
    // the task. With one tick per call the layer moves 45 pixels.
    if (Counter(slot) == 0) return scene::SetCarry(false);
    EmuMapWrite16(kEndTaskCounter + slot, Counter(slot) - 1);
    if ((kEndTick.Get() & 0x03) == 0) AddToWord(kLayer1Horizontal, 1);
    scene::SetCarry(true);
}

void EndLayer2DriftRightTask() {
    if ((kEndTick.Get() & 0x01) == 0) AddToWord(kLayer2Horizontal, 1);
    scene::SetCarry(true);
}

void EndLayer2DriftLeftTask() {
    if ((kEndTick.Get() & 0x01) == 0) AddToWord(kLayer2Horizontal, -1);
    scene::SetCarry(true);
}

void EndDelayedMoverTask() {
    const uint32_t slot = EmuGetX();
    // Any state but 1 counts as a first call. That call sets 64 and already counts once below, so
    // the sprite first moves on the 65th call. The counter then stays at 0 and each later call
    // moves it.
    if (State(slot) != 1) {
        SetState(slot, 1);
        EmuMapWrite16(kEndTaskCounter + slot, kMoverWait);
        StartAnimationOf(slot);
    }
    if (Counter(slot) != 0)
        EndCountDownTask();
    else
        EndMoveAndDraw();
    scene::SetCarry(true);
}

void EndPathSpriteTask() {
    const uint32_t slot = EmuGetX();
    uint32_t state = State(slot);
    // A state out of range is treated as a fresh task and set up again.
    if (state > kLastLegState) state = 0;
    if (state == kLastLegState) {
        EndMoveAndDraw();
        // The pixel x is read after the move, so the task ends on the very call that brings it to
        // 0.
        return scene::SetCarry(EmuMapRead8(kEndTaskPosX + slot + 1) != 0);
    }
    if (state == 0) {
        SetState(slot, 1);
        EmuMapWrite16(kEndTaskScript + slot, kEndWalkerScript);
        EmuMapWrite16(kEndTaskBank + slot, kEndWalkerScriptBank << 8);
        // Nothing in this body raises the state past 1. EndNextLeg has to do so for the last-leg
        // branch above to be reached.
        EndNextLeg();
        StartAnimationOf(slot);
    }
    // A used-up leg is replaced before the step, so no call passes without movement. When this
    // loads the last leg, the picture is still filed once more, and the branch for state 8 takes
    // over on the next call.
    if (Counter(slot) == 0) EndNextLeg();
    WalkerStep();
    scene::SetCarry(true);
}

void EndIdleTask() { scene::SetCarry(true); }

}  // extern "C"
