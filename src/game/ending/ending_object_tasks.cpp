// The ending objects' movement steps.
#include "game/ending/ending_object_tasks.h"

#include <cstdio>

#include "game/ending/ending_pictures.h"
#include "game/ending/ending_scene_graphics.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/ending_utility.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/ending.h"

using namespace wram::end;

namespace {

// Moves the ending's objects, one step per call, on the task slot whose offset is in
// kEndCurrentTask. The slot's fields change meaning with the step: EndMoveAndDraw adds the
// velocity words to the position, while EndSwayX and EndBobY read the same words as the centre of
// a swing and the counter as its angle. Table lookups take their argument and leave their result
// in the emulated A, and kMagnitude carries a value from Swing to EndShiftRight4.
constexpr EmuWord kMagnitude = wram::scene::kScratchE0.Word();

// centre + the table value / 16, rounded toward zero.
uint32_t Swing(uint32_t centre, void (*lookup)()) {
    EmuSetA(EmuMapRead16(kEndTaskCounter + kEndCurrentTask.Get()));
    lookup();
    // The shift is a logical one, so a negative value is negated before it and again after it. For
    // 0xFFC8 (-56) the magnitude 0x38 becomes 3 and the sway 0xFFFD; a centre of 0x1000 gives
    // 0x0FFD.
    const bool negative = (EmuGetA() & 0x8000) != 0;
    kMagnitude.Set(negative ? (0x10000 - EmuGetA()) & 0xFFFF : EmuGetA());
    EndShiftRight4();
    const uint32_t sway = negative ? (0x10000 - EmuGetA()) & 0xFFFF : EmuGetA();
    return (centre + sway) & 0xFFFF;
}

constexpr uint32_t kOrbitTableA = 0x08710628;
constexpr uint32_t kOrbitTableB = 0x08710610;
constexpr EndPictureHookEntry kOrbitGroupBPicture[] = {{0x0610, 3}};

}  // namespace

extern "C" {

// Velocities are in 1/256 pixel: the first leg's 32 and -16 over 900 moves add up to 112.5 pixels
// right and 56.25 up.
const int16_t EndLegTable[kEndLegCount][4] = {
    {32, -16, 900, 0}, {32, 0, 60, 0},   {32, 32, 60, 0},    {16, 64, 60, 0},
    {-32, 64, 60, 0},  {-64, 64, 180, 0}, {-128, 128, 180, 0},
};

void EndMoveAndDraw() {
    const uint32_t slot = kEndCurrentTask.Get();
    EmuMapWrite16(kEndTaskPosX + slot, EmuMapRead16(kEndTaskPosX + slot) + EmuMapRead16(kEndTaskVelX + slot));
    EmuMapWrite16(kEndTaskPosY + slot, EmuMapRead16(kEndTaskPosY + slot) + EmuMapRead16(kEndTaskVelY + slot));
    EndDrawTaskSprite();
}

void EndNextLeg() {
    const uint32_t slot = kEndCurrentTask.Get();
    const uint32_t leg = EmuMapRead8(kEndTaskBank + slot);
    // The leg byte and the state advance before the range test, so the state moves on even when no
    // row is left.
    EmuMapWrite8(kEndTaskBank + slot, leg + 1);
    EmuMapWrite8(kEndTaskState + slot, EmuMapRead8(kEndTaskState + slot) + 1);
    if (leg >= kEndLegCount) {
        // The walker ends with its last leg; a leg past the table keeps the last motion.
        std::fprintf(stderr, "[ending] leg %u of the path is past its table\n", leg);
        return;
    }
    EmuMapWrite16(kEndTaskVelX + slot, static_cast<uint16_t>(EndLegTable[leg][0]));
    EmuMapWrite16(kEndTaskVelY + slot, static_cast<uint16_t>(EndLegTable[leg][1]));
    EmuMapWrite16(kEndTaskCounter + slot, static_cast<uint16_t>(EndLegTable[leg][2]));
}

void EndSwayX() {
    const uint32_t slot = kEndCurrentTask.Get();
    EmuMapWrite16(kEndTaskPosX + slot, Swing(EmuMapRead16(kEndTaskVelX + slot), &EndCosine));
}

void EndBobY() {
    const uint32_t slot = kEndCurrentTask.Get();
    EmuMapWrite16(kEndTaskPosY + slot, Swing(EmuMapRead16(kEndTaskVelY + slot), &EndSine));
}

void EndCosine() {
    // Cosine is the sine a quarter turn ahead, 0x40 of the table's 256 steps.
    EmuSetA((EmuGetA() + 0x40) & 0xFFFF);
    EndSine();
}

void EndShiftRight4() { EmuSetA(kMagnitude.Get() >> 4); }

void EndCountDownOrAdvance() {
    const uint32_t slot = kEndCurrentTask.Get();
    const uint32_t counter = EmuMapRead16(kEndTaskCounter + slot);
    // A counter of 2 takes two calls to reach 0, and the third call advances the state. The
    // counter then stays 0, so further calls advance the state again unless it is reloaded.
    if (counter != 0)
        EmuMapWrite16(kEndTaskCounter + slot, counter - 1);
    else
        EmuMapWrite16(kEndTaskState + slot, EmuMapRead16(kEndTaskState + slot) + 1);
}

void EndStartOrbitGroupA() { EndStartOrbitGroupFrom(kOrbitTableA, 0); }

void EndStartOrbitGroupB() {
    EndStartOrbitGroupFrom(kOrbitTableB, [](uint32_t slot) {
        // This is the byte above the state number; EndNextLeg steps the low byte alone and so
        // leaves it as it is.
        EmuMapWrite8(kEndTaskState + slot + 1, 1);
        EndRunPictureHook(kOrbitGroupBPicture);
    });
}

void EndInitDrifter() {
    const uint32_t slot = EmuGetX();
    EmuMapWrite16(kEndTaskScript + slot, EmuGetA());
    // -64 and -32 in 1/256 pixel: 0x0400 moves carry the object 256 pixels left and 128 up.
    EmuMapWrite16(kEndTaskVelX + slot, 0xFFC0);
    EmuMapWrite16(kEndTaskVelY + slot, 0xFFE0);
    EmuMapWrite16(kEndTaskCounter + slot, 0x0400);
}

}  // extern "C"
