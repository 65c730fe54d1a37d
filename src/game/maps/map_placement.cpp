// Where the playable characters stand when a map is entered, the leader's facing, motion
// and sprite priority, and the object slot list.
#include "game/maps/map_loading.h"
#include "game/objects/leader_steps.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/object_record.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kShownPose = 15;
constexpr uint32_t kSlot = 40;
constexpr uint32_t kInUse = 0x40;
constexpr uint32_t kSlotListBytes = 0x30;  // 24 entries

// The standing pose for facing up, right, down, left.
constexpr uint8_t kFacingPoseTable[4] = {0x04, 0x47, 0x01, 0x07};

constexpr uint16_t kSpriteSlotNormal = 0x00F8;
constexpr uint16_t kSpriteSlotBehind = 0x01B8;

uint32_t Leader() { return wram::kActiveLeader.Get(); }

// Replaces bits 4-5 of an attribute byte and keeps the other six, so `bits` must lie within 0x30:
// 0x1A with 0x20 becomes 0x2A.
void SetPriority(uint32_t r, uint32_t field, uint32_t bits) {
    obj::Set8(r, field, (obj::Get8(r, field) & 0xCF) | bits);
}

}  // namespace

extern "C" {

// Each pass takes one X, Y byte pair and one 41-byte record, sixteen in all: y = 6 reads stored
// bytes 6 and 7 into the record at 123. Tile numbers become pixels by the factor 16, so tile 0x12
// gives 0x120.
void MapRestoreCharacterPositions() {
    for (uint32_t y = 0; y != 0x20; y += 2) {
        const uint32_t r = 41 * (y / 2);
        obj::Set8(r, obj::kXFraction, 0);
        obj::Set8(r, obj::kYFraction, 0);
        // The OR sets bit 5 but leaves bit 4 as it was, unlike SetPriority.
        obj::Set8(r, obj::kUpperAttribute, obj::Get8(r, obj::kUpperAttribute) | 0x20);
        obj::Set8(r, obj::kLowerAttribute, obj::Get8(r, obj::kLowerAttribute) | 0x20);
        obj::Set16(r, obj::kX, EmuMapRead8(wram::kStoredTiles + y) * 16);
        obj::Set16(r, obj::kY, EmuMapRead8(wram::kStoredTiles + y + 1) * 16);
    }
}

void MapResetLeaderMotion() {
    const uint32_t r = Leader();
    const uint8_t facing = wram::kArrivalFacing.Get();
    // Bit 7 set means the leader keeps the facing and pose already in the record; the motion
    // fields below are reset either way.
    if ((facing & 0x80) == 0) {
        obj::Set8(r, obj::kFacing, facing);
        // Facings 4-127 are never stored by the game; they take the pose of their low bits.
        const uint8_t pose = kFacingPoseTable[facing & 3];
        obj::Set8(r, kShownPose, pose);
        obj::Set8(r, obj::kPose, pose);
    }
    obj::Set8(r, obj::kDirection, 0);
    obj::Set8(r, obj::kSteps, 0);
    obj::Set16(r, obj::kXSpeed, 0);
    obj::Set16(r, obj::kYSpeed, 0);
    obj::Set8(r, obj::kSpeedLevel, 2);
}

// List and records point at each other: an entry holds a record's offset, and the record keeps the
// entry's byte offset, so the third record in use gets 4. Entries past the last one found are not
// written here; they keep the camera record that MapResetObjectSlots puts in every entry.
void MapBuildObjectSlotList() {
    uint32_t x = 0;
    // The end test is for equality, so kCameraRecord must be a multiple of 41. Once 24 entries are
    // filled, later records keep their old slot byte.
    for (uint32_t r = 0; r != obj::kCameraRecord && x < kSlotListBytes; r += 41) {
        if ((obj::Get8(r, obj::kStatus) & kInUse) == 0) continue;
        EmuMapWrite16(wram::kObjectSlotList + x, r);
        obj::Set8(r, kSlot, x);
        x += 2;
    }
}

void MapSetLeaderPriority() {
    ObjReadLeaderNeighbourhood();
    const uint32_t r = Leader();
    // Masking off the low four bits accepts any pixel position within tile 16, 46. The forced mode
    // changes the priority only when bit 2 of the flags is set, since the other branch never reads
    // it.
    if (wram::kFieldMapNumber.Get() == 0xEA && (obj::Get16(r, obj::kX) & 0xFFF0) == 0x0100 &&
        (obj::Get16(r, obj::kY) & 0xFFF0) == 0x02E0)
        wram::kArrivalMode.Set(2);
    const uint8_t p = EmuMapRead8(wram::kMaskFlagsB8);
    // With bit 2 clear the flags alone decide: 0x09 gives level 1, upper priority 0x30 and lower
    // 0x20.
    if ((p & 0x04) == 0) {
        EmuMapWrite8(wram::kMaskFlagB2, p & 3);
        SetPriority(r, obj::kLowerAttribute, 0x20);
        const uint8_t v = (p & 0x08) ? 0x30 : 0x20;
        wram::kScratch1A.Set(v);
        SetPriority(r, obj::kUpperAttribute, v);
        wram::kLeaderSpriteSlot.Set(kSpriteSlotNormal);
        return;
    }
    // With bit 2 set the level comes from the arrival mode. MapBuildObjectGrid tests this same bit
    // and level 2 to leave the leader out of the grid, so both must be current when it runs.
    const uint8_t level = wram::kArrivalMode.Get();
    EmuMapWrite8(wram::kMaskFlagB2, level);
    if (level == 2) {
        wram::kLeaderSpriteSlot.Set(kSpriteSlotBehind);
        SetPriority(r, obj::kUpperAttribute, 0x20);
        SetPriority(r, obj::kLowerAttribute, 0x20);
    } else {
        wram::kLeaderSpriteSlot.Set(kSpriteSlotNormal);
        obj::Set8(r, obj::kUpperAttribute, obj::Get8(r, obj::kUpperAttribute) | 0x30);
        SetPriority(r, obj::kLowerAttribute, 0x20);
    }
}

void MapClearObjectGrid() { NFldClearOccupancyMap(); }

}  // extern "C"
