// The world destruction's graphics loader, random spawns and sprite tasks.
#include <cstdint>

#include "game/demos/demo_bracket.h"
#include "game/demos/demo_tasks.h"
#include "game/demos/scene_palette_fades.h"
#include "game/demos/scene_vram_writers.h"
#include "game/demos/world_destruction.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "bridges/screen_setup.h"
#include "native/random_table.h"
#include "wram/demos.h"

using namespace wram::demo;

namespace {

// Loads the scene's tiles and map and drives its sprites. The random spawns draw from a table
// through a shared index and the carry flag, then create one-shot tasks at the drawn places. Each
// sprite task sets itself up when called with state 0, finds its slot in the shared task arrays
// and answers in the carry: set to go on, clear to end. The trail task creates further actors and
// changes a palette row when it finishes.
constexpr uint32_t kPackedBank = 0xF9;
constexpr uint32_t kPackedOffset = 0xC934;
constexpr uint32_t kBlock = 0x02010000;

constexpr uint16_t kScatteredScript = 0x0118;
constexpr uint16_t kAnchoredScript = 0x0134;
constexpr uint16_t kTrailScript = 0x0157;
constexpr uint8_t kAnchoredPlaces[4][2] = {{0x72, 0x9A}, {0x7A, 0x92}, {0x62, 0xAA}, {0x52, 0xBA}};
constexpr uint8_t kTrailPlaces[10][2] = {{0x70, 0x9D}, {0x74, 0xA0}, {0x78, 0x9E}, {0x7C, 0x9D}, {0x80, 0x9C},
                                         {0x84, 0x9F}, {0x88, 0xA0}, {0x8C, 0x9F}, {0x90, 0xA4}, {0x94, 0xA5}};
// Places are counted in steps of 2, so the tenth place is 18 and 20 means done.
constexpr uint32_t kTrailEnd = 2 * 10;
constexpr uint32_t kTrailPeriod = 16;
constexpr uint32_t kTrailRow = 0x3180;        // palette row 12
constexpr uint32_t kTrailColours = 0x01DB;
constexpr uint32_t kDriftingLife = 660;
constexpr uint32_t kHoldTime = 0xFE;

uint32_t SlotByte(uint32_t array, uint32_t slot) { return EmuMapRead8(array + slot); }
void NextState(uint32_t slot) { EmuMapWrite8(kDemoTaskState + slot, SlotByte(kDemoTaskState, slot) + 1); }

// Callers must test for kNoTaskSlot before writing a position.
uint32_t CreateOneShot(uint32_t script) {
    const uint32_t slot = DemoCreateTaskIn(0, kDemoOneShotTag, &DemoOneShotSpriteTask);
    if (slot != kNoTaskSlot) EmuMapWrite16(kDemoTaskScript + slot, script);
    return slot;
}

// The carry out of the draw stays in the flags, and X is overwritten.
uint32_t RandomSum() {
    DemoRandomSum();
    return EmuGetA() & 0xFF;
}

// (r AND 0x3F) + base + the carry of the draw; the addition's own carry is left.
uint32_t ScatteredPixel(uint32_t base) {
    const uint32_t r = RandomSum();
    // With r = 0x47 and the carry set, a base of 104 gives 7 + 104 + 1 = 112. The highest results
    // for the two bases used are 168 and 216, so the sum never overflows and the carry is left
    // clear.
    const uint32_t sum = (r & 0x3F) + base + (EmuFlags & 1);
    scene::SetCarry(sum > 0xFF);
    return sum & 0xFF;
}

}  // namespace

extern "C" {

void DemoLoadWorldDestructionGraphics() {
    DemoUnpackToBank7F(kPackedBank, kPackedOffset);
    emu::CallNative([] {
        // The three pieces lie end to end: 0x0FE0 + 0x0700 = 0x16E0. The offsets in the writes
        // below must follow any change here.
        EmuConvertPlanarTiles(kBlock, 0x0FE0);
        EmuConvertMapEntries(kBlock + 0x0FE0, 0x0700);
        EmuConvertPlanarTiles(kBlock + 0x16E0, 0x0DE0);
    });
    SceneWriteVramBlock(0x7F, 0x0000, 0x0FE0, 0x4000, 0);
    SceneWriteVramBlock(0x7F, 0x0FE0, 0x0700, 0x0000, 0);
    SceneWriteObjVramBlock(0x7F, 0x16E0, 0x0DE0, 0x6000);
}

void DemoRandomSum() {
    // The index wraps from 0xFF to 0, keeping it inside the 256 table entries.
    const uint32_t index = (kDemoRandomIndex.Get() + 1) & 0xFF;
    kDemoRandomIndex.Set(index);
    const uint32_t a = RandomTable[index];
    kDemoRandomValue.Set(a);
    // The incoming carry is part of the draw, so code run beforehand can change the result. With a
    // = 0xF0, a second entry of 0x20 and the carry set, the sum is 0x111: A becomes 0x11 and the
    // carry stays set.
    const uint32_t sum = RandomTable[a] + a + (EmuFlags & 1);
    scene::SetCarry(sum > 0xFF);
    EmuSetA(sum & 0xFF);
    EmuSetX(a);
}

void DemoMaybeSpawnScatteredSprite() {
    if ((RandomSum() & 7) != 0) return;
    const uint32_t slot = CreateOneShot(kScatteredScript);
    // Both draws are made even when no slot was free, so the random index moves on equally either
    // way.
    const uint32_t x = ScatteredPixel(104);
    const uint32_t y = ScatteredPixel(152);
    if (slot == kNoTaskSlot) return;
    EmuMapWrite8(kDemoTaskPosX + slot + 1, x);
    EmuMapWrite8(kDemoTaskPosY + slot + 1, y);
    EmuSetX(slot);
}

void DemoMaybeSpawnAnchoredSprite() {
    if ((RandomSum() & 0x1F) != 0) return;
    const uint32_t slot = CreateOneShot(kAnchoredScript);
    // The place is drawn before the slot test for the same reason; the mask keeps it within the
    // four entries.
    const uint32_t place = RandomSum() & 3;
    if (slot == kNoTaskSlot) return;
    EmuMapWrite8(kDemoTaskPosX + slot + 1, kAnchoredPlaces[place][0]);
    EmuMapWrite8(kDemoTaskPosY + slot + 1, kAnchoredPlaces[place][1]);
    EmuSetX(slot);
}

void DemoOneShotSpriteTask() {
    if ((EmuGetA() & 0xFF) == 0) {
        NextState(EmuGetX());
        DemoStartAnimation();
    }
    const uint32_t slot = kDemoCurrentTask.Get();
    EmuSetX(slot);
    // Tested before animating, so the hold record reached in one call ends the task in the next,
    // without drawing the sprite again.
    if (SlotByte(kDemoTaskAnimIndex + 1, slot) == kHoldTime) {
        scene::SetCarry(false);
        return;
    }
    DemoAnimateTaskSprite();
    scene::SetCarry(true);
}

void DemoSpriteTrailTask() {
    if ((EmuGetA() & 0xFF) == 0) {
        const uint32_t slot = EmuGetX();
        NextState(slot);
        // The first actor starts at once, not after whatever count an earlier task left.
        EmuMapWrite8(kDemoTaskCounter + slot, 0);
    }
    const uint32_t slot = kDemoCurrentTask.Get();
    if (SlotByte(kDemoTaskCounter, slot) == 0) {
        uint32_t place = EmuMapRead16(kDemoTaskFade + slot);
        // Keeps place / 2 inside the table: place 6 reads entry 3, {0x7C, 0x9D}. If no actor slot
        // is free, that place stays empty and the trail still moves on.
        if (place < kTrailEnd) {
            const uint32_t actor = DemoCreateTaskIn(0, kDemoTrailActorTag, &DemoActorTask);
            if (actor != kNoTaskSlot) {
                EmuMapWrite16(kDemoTaskScript + actor, kTrailScript);
                EmuMapWrite8(kDemoTaskPosX + actor + 1, kTrailPlaces[place / 2][0]);
                EmuMapWrite8(kDemoTaskPosY + actor + 1, kTrailPlaces[place / 2][1]);
            }
        }
        place += 2;
        // After the tenth actor place goes from 18 to 20, so the colours change and the task ends
        // in that same call.
        if (place >= kTrailEnd) {
            EmuSetX(kTrailRow);
            EmuSetY(kTrailColours);
            DemoCopyPaletteRow();
            scene::SetCarry(false);
            return;
        }
        EmuMapWrite16(kDemoTaskFade + slot, place);
        // The count is lowered once in this call already, so it goes 16, 15 and down to 0 at the
        // end of the sixteenth call, and the next actor appears 16 calls after this one.
        EmuMapWrite8(kDemoTaskCounter + slot, kTrailPeriod);
    }
    EmuMapWrite8(kDemoTaskCounter + slot, SlotByte(kDemoTaskCounter, slot) - 1);
    scene::SetCarry(true);
}

void DemoDriftingSpriteTask() {
    if ((EmuGetA() & 0xFF) == 0) {
        const uint32_t slot = EmuGetX();
        NextState(slot);
        DemoStartAnimation();
        EmuMapWrite16(kDemoTaskFade + slot, kDriftingLife);
    }
    const uint32_t slot = kDemoCurrentTask.Get();
    const uint32_t life = EmuMapRead16(kDemoTaskFade + slot);
    // Life runs down during the delay as well. A delay of 360 leaves 300 of the 660 frames for
    // movement; once life is 0 the position no longer changes.
    if (life != 0) {
        const uint32_t delay = EmuMapRead16(kDemoTaskCounter + slot);
        if (delay == 0) {
            EmuMapWrite16(kDemoTaskPosX + slot, EmuMapRead16(kDemoTaskPosX + slot) + EmuMapRead16(kDemoTaskVelX + slot));
            // The addition wraps at 16 bits, which makes 0xFFFC a step of -4: 0x8000 becomes
            // 0x7FFC, so the pixel in the high byte goes from 0x80 to 0x7F.
            EmuMapWrite16(kDemoTaskPosY + slot, EmuMapRead16(kDemoTaskPosY + slot) + EmuMapRead16(kDemoTaskVelY + slot));
        }
        EmuMapWrite16(kDemoTaskFade + slot, life - 1);
        if (delay != 0) EmuMapWrite16(kDemoTaskCounter + slot, delay - 1);
    }
    // Animation goes on during the delay and after the life is spent, and the task never ends
    // itself.
    EmuSetX(slot);
    DemoAnimateTaskSprite();
    scene::SetCarry(true);
}

}  // extern "C"
