// The party figures marked to move step 24 pixels sideways in the walking pose, one step
// a battle frame, and are left standing at their new places.
#include <cstdint>

#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kMembers = 4;
constexpr uint32_t kFigureStride = 32;
constexpr uint32_t kMonsters = 6;
constexpr uint8_t kMirrorBit = 0x40;
constexpr uint8_t kWalkingPose = 4;
constexpr uint8_t kDirectionDone = 0xFF;

// 0: eight steps of 3 pixels; otherwise 24 steps of 1 pixel.
constexpr EmuByte kStepSpeed = wram::kMovingCopyTall;
// Per member: set on every slow step.
constexpr uint32_t kSlowStepMarks = wram::kBaseFigureRows;
// Per member's figure record (stride 32).
constexpr uint32_t kAttribute = wram::kMemberShadowFlip.address;
constexpr uint32_t kPose = wram::kPartyFigureRowB;
constexpr uint32_t kFixedPose = wram::kPartyFigureFixedPose;
constexpr uint32_t kEndMark = wram::kPartyFigureNoBob;
constexpr uint32_t kPositionX = wram::kPartyFigureSecondX;
// Per member: cleared at the end for everyone.
constexpr uint32_t kEffectMarks = wram::kPartyStatusRowsA;

bool Marked(uint32_t i) { return EmuMapRead8(wram::kFigureStepMarks.address + i) != 0; }
uint8_t Direction(uint32_t i) { return EmuMapRead8(wram::kFigureStepDirections.address + i); }

// The figure is mirrored for the move when its facing byte equals its direction.
void MirrorIfFacingDirection(uint32_t i) {
    if (EmuMapRead8(wram::kMemberFacing.address + i) != Direction(i)) return;
    const uint32_t a = kAttribute + kFigureStride * i;
    EmuMapWrite8(a, EmuMapRead8(a) ^ kMirrorBit);
}

}  // namespace

extern "C" {

void BGfxStepPartyFigures() {
    for (uint32_t m = 0; m < kMonsters; m += 2) EmuMapWrite16(wram::kMonsterFlashed.address + m, 0);
    for (uint32_t i = 0; i < kMembers; ++i)
        if (Marked(i)) MirrorIfFacingDirection(i);

    // Two speeds, 8 and 24 steps; a speed byte of 2 or more counts as slow rather than
    // reading a step count from past the end of the two.
    const bool slow = kStepSpeed.Get() != 0;
    wram::kFigureStepCount.Set(slow ? 24 : 8);
    do {
        BGfxWaitFrame();
        for (uint32_t i = 0; i < kMembers; ++i) {
            if (!Marked(i)) continue;
            const uint32_t size = slow ? 1 : 3;
            if (slow) EmuMapWrite8(kSlowStepMarks + i, 1);
            const uint32_t step = Direction(i) == 0 ? size : 0x10000 - size;
            EmuMapWrite8(kFixedPose + kFigureStride * i, 0);
            EmuMapWrite8(kPose + kFigureStride * i, kWalkingPose);
            const uint32_t x = kPositionX + kFigureStride * i;
            EmuMapWrite16(x, (EmuMapRead16(x) + step) & 0xFFFF);
        }
        wram::kFigureStepCount.Set(wram::kFigureStepCount.Get() - 1);
    } while (wram::kFigureStepCount.Get() != 0);

    for (uint32_t i = 0; i < kMembers; ++i) {
        if (Marked(i)) {
            EmuMapWrite8(kSlowStepMarks + i, 0);
            MirrorIfFacingDirection(i);
            EmuMapWrite8(wram::kFigureStepMarks.address + i, 0);
            EmuMapWrite8(kPose + kFigureStride * i, 0);
            EmuMapWrite8(wram::kFigureStepDirections.address + i, kDirectionDone);
        }
        EmuMapWrite8(kEndMark + kFigureStride * i, 0);
        EmuMapWrite8(kEffectMarks + i, 0);
    }
}

}  // extern "C"
