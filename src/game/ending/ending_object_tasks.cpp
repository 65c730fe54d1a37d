// The ending objects' movement steps.
#include "game/ending/ending_object_tasks.h"

#include <cstdio>

#include "game/ending/ending_tasks.h"
#include "game/ending/wram.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

using namespace wram::end;

extern "C" {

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

}  // extern "C"
