// World-map travel state that the field touches.
#pragma once

#include <cstdint>

// The direction of the leader's last pad step, which the travel code reads, is the field
// objects' LeaderLastStepDirection.
#include "game/objects/object_motion.h"

// The eight large world-map sprites that the travel code's draw hook draws, and the
// slots of its two tracked sprites.
struct WmSpecialSpriteSlotRecord {
    int32_t kind;  // -1 empty, 18 drawn
    int32_t spriteId;  // sheet * 256 + frame
    int32_t x;
    int32_t y;
    float scale;
    int32_t hasScreenPosition;
    float screenX;
    float screenY;
};
// The party's sprite frame on foot by facing (up, right, down, left) and walking step
// 0-3: row = facing, column = step. Frames 64 and up are mirrored images. The ground view
// starts the party with the first frame of its facing's row.
inline constexpr uint8_t kWmFacingFrameTable[16] = {4, 5, 4, 3, 71, 72, 71, 70, 1, 2, 1, 0, 7, 8, 7, 6};

extern "C" {
extern WmSpecialSpriteSlotRecord WmSpecialSpriteSlot[8];
extern int32_t WmPartySpriteIndex;
extern int32_t WmObjectSpriteIndex;
}

extern "C" {
// One frame of ground travel: walking, the ground script, encounters and their battles,
// entrances; posts the ground view's requests and the global-save request.
void WmUpdateGroundTravel();
}
