// Whether the party leader may take a step: the exits of its own tile, walls and the two
// levels of the tile ahead, and the object grid. A committed test makes the step real
// (claims the target cell, records the level and direction, picks the sprite slot and the
// priorities of the two sprite halves); a probe runs the same test and keeps those values
// aside, so that the leader movement can try several directions before it commits one.
#include "game/objects/leader_steps.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "native/object_record.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

constexpr uint16_t kBehindSpriteSlot = 0x01B8;
constexpr uint8_t kNoTile = 0xF7;
constexpr uint8_t kWall = 0x07;
constexpr uint8_t kTwoLevel = 0x04;
constexpr uint8_t kUpperLevel = 2;

uint8_t Property1(uint8_t tile) { return EmuMapRead8(wram::kMetatileAttrB + tile); }
uint8_t NeighbourTile(int index) { return EmuMapRead8(wram::kLeaderNeighbourTiles + index); }
uint8_t Level() { return EmuMapRead8(wram::kMaskFlagB2); }
void SetLevel(uint8_t v) { EmuMapWrite8(wram::kMaskFlagB2, v); }
void SetDataBank(uint8_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = bank; }

// A = result at 16 bits, the zero source with it; the data bank is 0 on every return.
void Answer(uint32_t result) {
    SetDataBank(0);
    emu::LoadImm<16>(emu::kA, result);
}

// Priority 2 in bits 4-5 of a sprite attribute.
uint8_t PriorityTwo(uint8_t attribute) { return static_cast<uint8_t>((attribute & 0xCF) | 0x20); }

}  // namespace

extern "C" {

ObjStepProbeRecord ObjStepProbe = {0xFF, 0, 0};

void ObjTestLeaderStep(int byte1, int byte2, int commit) {
    const uint8_t p1 = static_cast<uint8_t>(byte1), p2 = static_cast<uint8_t>(byte2);
    const bool committing = static_cast<uint8_t>(commit) != 0;
    const uint32_t d = EmuGetA() & 0xFF;
    wram::kLeaderStepDirection.Set(d);
    // Only codes 1-8 name a neighbour; anything else is no step at all.
    if (d < 1 || d > 8) return Answer(0);
    const uint8_t t = NeighbourTile(obj::kStepNeighbourIndex[d]);

    emu::CallNative([] { NFldSetLeaderSpeed(); });  // refreshed on every test, probe or not

    const uint8_t exits = obj::kStepExitMask[d];
    wram::kScratch1A.Set(exits);
    if ((p2 & 0x0F & exits) == 0) return Answer(0);

    const uint8_t q = Property1(t);
    if ((q & kWall) == kWall) return Answer(0);

    if ((p1 & kTwoLevel) == 0) {
        if ((q & 3) != 3) {
            if ((p1 & 3) == 3) {
                if ((q & kTwoLevel) != 0) return Answer(0);
            } else if ((q & ((p1 & 3) ^ 3)) != 0) {
                return Answer(0);  // the target has a level the current tile lacks
            }
        }
    } else if ((Level() & 1) != 0 ? (q & 2) != 0 : (q & 1) != 0) {
        return Answer(0);
    }

    EmuSetA(d);
    NFldGetFacingTile();  // Y: the caller's
    const uint32_t cell = wram::kScratch1E.Get();  // column in the low byte, row in the high byte

    EmuSetY(cell);
    if ((ObjGridGet(cell) & 0x80) == 0) {
        // Another object stands there: only passing above it on a two-level tile goes on.
        if ((q & kTwoLevel) == 0) return Answer(0);
        const uint8_t ground = p1 & 7;
        if (ground == 1) return Answer(0);
        if (ground != 2 && Level() != kUpperLevel) return Answer(0);
    }

    if (!((q & kTwoLevel) != 0 && Level() == kUpperLevel)) {
        const uint8_t mark = static_cast<uint8_t>(ObjNumberOf(wram::kActiveLeader.Get()) * 2);
        if (committing)
            ObjGridSet(cell, mark);
        else
            ObjStepProbe.cell = mark;
    }

    if ((p1 & 7) < 3) {
        const uint8_t level = p1 & 3;  // a computed level of 0 is kept too
        if (committing)
            SetLevel(level);
        else
            ObjStepProbe.level = level;
    }

    if (committing) {
        ObjUpdateLeaderSpriteSlot();
        ObjUpdateLeaderSpritePriority();
    }

    const uint32_t leader = wram::kCurrentObject.Get();
    if (committing)
        obj::Set8(leader, obj::kDirection, d);
    else
        ObjStepProbe.direction = static_cast<uint8_t>(d);
    EmuSetY(leader);
    Answer(1);
}

void ObjProbeLeaderStep(int byte1, int byte2, int commit) {
    if (static_cast<uint8_t>(commit) != 0) return ObjTestLeaderStep(byte1, byte2, commit);
    const uint16_t y = EmuGetY();
    // The snapshot of the cell value is the grid byte of the leader's own cell. It is only
    // ever compared with or kept beside the real claim: no probe value is written into the
    // grid, so the leader never marks a cell it neither stands on nor has reserved.
    ObjStepProbe.level = Level();
    ObjStepProbe.direction = obj::Get8(y, obj::kDirection);
    ObjStepProbe.cell = ObjGridGet(obj::Get16(y, obj::kTileX));
    ObjTestLeaderStep(byte1, byte2, 0);
    EmuSetY(y);
}

void ObjUpdateLeaderSpriteSlot() {
    if (wram::kLeaderSpriteSlot.Get() == kBehindSpriteSlot) return;
    const uint32_t d = wram::kLeaderStepDirection.Get();
    if (d > 8) return;
    const uint8_t q = Property1(NeighbourTile(obj::kStepNeighbourIndex[d]));
    wram::kScratch1A.Set(q);
    if ((q & kTwoLevel) != 0) {
        if (Level() == kUpperLevel) wram::kLeaderSpriteSlot.Set(kBehindSpriteSlot);
        return;
    }
    const uint8_t above = Property1(NeighbourTile(obj::kStepAboveNeighbourIndex[d]));
    if (above == kNoTile || (above & kTwoLevel) == 0) return;
    if ((wram::kLeaderAboveProperty1.Get() & 7) == 2) wram::kLeaderSpriteSlot.Set(kBehindSpriteSlot);
}

void ObjUpdateLeaderSpritePriority() {
    const uint32_t leader = wram::kActiveLeader.Get();
    EmuSetY(leader);
    const uint32_t d = wram::kLeaderStepDirection.Get();
    const uint8_t q = d <= 8 ? Property1(NeighbourTile(obj::kStepNeighbourIndex[d])) : 0;
    const uint8_t fixed = obj::Get8(leader, obj::kBehaviour) & 6;
    if (fixed != 0) {
        EmuSetA(fixed);
        emu::CallNative([] { NFldSetPriorityFromControl(); });
        return;
    }
    const bool above = (q & kTwoLevel) != 0 && Level() == kUpperLevel;
    const uint8_t upper = obj::Get8(leader, obj::kUpperAttribute);
    if (above || ((q & kTwoLevel) == 0 && (upper & 0x10) != 0 && (q & 0x08) == 0))
        obj::Set8(leader, obj::kUpperAttribute, PriorityTwo(upper));
    const uint8_t lower = obj::Get8(leader, obj::kLowerAttribute);
    if (above || ((q & kTwoLevel) == 0 && (lower & 0x10) != 0 && (q & 0x10) == 0))
        obj::Set8(leader, obj::kLowerAttribute, PriorityTwo(lower));
}

}  // extern "C"
