// The object pass of a field frame: six positions of the active-object list a call, each
// tile-aligned object bringing its grid cell up to date and then acting by its control
// mode; the step start that reserves the target cell; the contact check and the priority
// from the tile.
#include "bridges/port_bridges.h"
#include "game/objects/action_script.h"
#include "game/objects/object_pass.h"
#include "game/objects/party_objects.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "native/object_record.h"
#include "render/battle_state.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

// Standing pose of each facing (up, right, down, left).
constexpr uint8_t kFacingPoseTable[4] = {0x04, 0x47, 0x01, 0x07};

constexpr uint32_t kMapWithWalkMarks = 398;  // the random walk there reads the event address

uint32_t ListWord(uint32_t p) { return EmuMapRead16(wram::kActiveLeader.address + p); }
uint32_t Mode(uint32_t r) { return obj::Get8(r, obj::kControl) & 0x0F; }
void SetMode(uint32_t r, uint32_t m) { obj::Set8(r, obj::kControl, (obj::Get8(r, obj::kControl) & 0xF0) | m); }
void SetY(uint32_t r) { emu::Put<16>(emu::kY, r); }

// Property byte of the layer-1 tile standing at a cell.
uint8_t TilePropertyAt(uint32_t cell) {
    return EmuMapRead8(wram::kMetatileAttrB + EmuMapRead8(wram::kLayerMap0 + (cell & 0xFFFF)));
}

void FollowLeaderScroll() {
    emu::CallNative([] { NFldFollowLeaderScroll(); });
}

// Mode 4, and the leader in modes 0 and 5-15: gives the object its own control back once
// no event runs.
void ReleaseFromEvent(uint32_t r) {
    obj::Set16(r, obj::kXSpeed, 0);
    obj::Set16(r, obj::kYSpeed, 0);
    if (ObjEventRuns()) return;
    if (r == ListWord(0) && (obj::Get8(r, obj::kStatus) & 7) == wram::kCurrentParty.Get()) {
        SetMode(r, obj::kModePlayer);
        return;
    }
    const uint32_t m = obj::Get8(r, obj::kSavedControl) & 0x0F;
    SetMode(r, m == obj::kModePlayer ? obj::kModeIdle : m);
    if (m == obj::kModePlayer || (obj::Get8(r, obj::kControl) & 0x20) != 0) return;
    const uint32_t facing = (obj::Get8(r, obj::kBehaviour) >> 3) & 3;
    obj::Set8(r, obj::kFacing, facing);
    obj::Set8(r, obj::kPose, kFacingPoseTable[facing]);
}

// The control-mode dispatch of one visit (Y = 0x020000DA = r).
void Dispatch(uint32_t r, bool leader) {
    switch (Mode(r)) {
    case obj::kModeScript:
        ObjRunActionScript();
        return;
    case obj::kModePlayer:
        if ((wram::kEventFlags456.Get() & 0x80) != 0) return;  // the entrance event runs
        ObjMoveLeader();
        return;
    case obj::kModeRandomWalk:
        SetY(r);
        NFldTryRandomStep();
        return;
    case obj::kModeHeld:
        ReleaseFromEvent(r);
        return;
    default:
        if (leader) ReleaseFromEvent(r);
        return;
    }
}

bool TileAligned(uint32_t r) {
    return obj::Get8(r, obj::kXFraction) == 0 && (obj::Get8(r, obj::kX) & 0x0F) == 0 &&
           obj::Get8(r, obj::kYFraction) == 0 && (obj::Get8(r, obj::kY) & 0x0F) == 0;
}

void PriorityAndContact(uint32_t r) {
    SetY(r);
    if (GfxGetEncounterCue() != 1) NFldSetPriorityFromCurrentTile();
    SetY(r);
    ObjCheckPartyContact();
}

// One visit of the object at list byte offset p.
void Visit(uint32_t p) {
    const uint32_t r = ListWord(p);
    SetY(r);
    wram::kCurrentObject.Set(r);
    if (!TileAligned(r)) return;  // the mover finishes the step first
    const bool leader = p == 0;

    if (ObjIsGridExempt(r)) {
        PriorityAndContact(r);
        Dispatch(r, leader);
        return;
    }
    EmuSetObjectScriptMark(0);
    if (wram::kFieldMapNumber.Get() == kMapWithWalkMarks && obj::Get8(r, obj::kEventAddress) != 0 &&
        obj::Get8(r, obj::kEventAddress + 1) != 0)
        EmuSetObjectScriptMark(obj::Get16(r, obj::kEventAddress));
    if (r == obj::kCameraRecord) {
        Dispatch(r, leader);
        return;
    }
    const uint32_t mark = ObjNumberOf(r) * 2;
    uint32_t cell = obj::Get16(r, obj::kTileX);
    if (ObjGridGet(cell) == mark) ObjGridSet(cell, 0xFF);  // another's cell is left alone
    if ((obj::Get8(r, obj::kStatus) & 0x80) == 0) {
        Dispatch(r, leader);
        return;
    }
    SetY(r);
    NFldUpdateObjectTile();
    cell = obj::Get16(r, obj::kTileX);
    obj::Set8(r, obj::kGround, TilePropertyAt(cell) & 3);
    if (!leader) {
        ObjGridSet(cell, mark);
        PriorityAndContact(r);
        Dispatch(r, leader);
        return;
    }
    NFldApplyMapSpeedRules();
    if (Mode(r) != obj::kModePlayer) {
        ObjGridSet(cell, mark);
        PriorityAndContact(r);
        Dispatch(r, leader);
        return;
    }
    // On a two-level tile the leader on the upper level leaves the cell below free.
    const bool upper = (EmuMapRead8(wram::kMaskFlagsB8) & 4) != 0 && EmuMapRead8(wram::kMaskFlagB2) == 2;
    if (!upper) ObjGridSet(cell, mark);
    Dispatch(r, leader);
}

}  // namespace

extern "C" {

int ObjEventRuns() {
    return !(wram::kEventAddressLow.Get() == 0 && wram::kEventAddressMid.Get() == 0 &&
             wram::kEventAddressHigh.Get() == 0xFA);
}

void ObjRunObjectScripts() {
    static constexpr uint8_t kGroupStart[4] = {0, 12, 24, 36};
    wram::kVisitPosition.Set(kGroupStart[wram::kEventCallCounter.Get() & 3]);
    wram::kVisitsLeft.Set(6);
    while (wram::kVisitsLeft.Get() != 0) {
        const uint32_t p = wram::kVisitPosition.Get();
        if (p < wram::kActiveListLength.Get()) Visit(p);
        wram::kVisitPosition.Set(p + 2);
        wram::kVisitsLeft.Set(wram::kVisitsLeft.Get() - 1);
    }
}

void ObjStartObjectStep() {
    const uint32_t r = wram::kCurrentObject.Get();
    SetY(r);
    const bool leader = r == ListWord(0);
    const uint32_t direction = obj::Get8(r, obj::kDirection);
    if (r != obj::kCameraRecord) {
        wram::kLeaderStepDirection.Set(direction);
        if (direction < 5) {
            emu::Put<16>(emu::kA, direction);
            SetY(r);
            NFldGetFacingTile();
            const uint32_t target = wram::kScratch1E.Get();
            const uint32_t control = obj::Get8(r, obj::kControl);
            if ((control & 0x80) == 0) {
                if ((control & 0x10) == 0 && (ObjGridGet(target) & 0x80) == 0) {
                    // Blocked: the step count stays, the step is tried on the next visit.
                    obj::Set16(r, obj::kXSpeed, 0);
                    obj::Set16(r, obj::kYSpeed, 0);
                    SetY(r);
                    if (leader) FollowLeaderScroll();
                    return;
                }
                if (!ObjIsGridExempt(r)) {
                    ObjGridSet(target, ObjNumberOf(r) * 2);
                    emu::Put<16>(emu::kX, EmuMapRead8(wram::kLayerMap0 + target));
                    SetY(r);
                    NFldSetPriorityFromTargetTile();
                }
            }
        }
    }
    SetY(r);
    emu::CallNative([] { NFldSetObjectSpeedFromDirection(); });
    SetY(r);
    if (r == obj::kCameraRecord || leader) FollowLeaderScroll();
    obj::Set8(r, obj::kSteps, obj::Get8(r, obj::kSteps) - 1);
}

void ObjCheckPartyContact() {
    const uint32_t r = emu::Get<16>(emu::kY);
    if (wram::kMainMenuRequest.Get() != 0) return;
    if ((obj::Get8(r, obj::kControl) & 0x40) == 0) return;
    if (ObjEventRuns()) return;
    if (wram::kMapLoadPending.Get() != 0) return;
    if (wram::kPartyContactRequest.Get() != 0) return;
    if (r < obj::kFirstMapObject) return;
    const uint32_t x = obj::Get8(r, obj::kTileX);
    const uint32_t y = obj::Get8(r, obj::kTileY);
    const uint32_t maskX = wram::kLayer0WidthMask.Get();
    const uint32_t maskY = wram::kLayer0HeightMask.Get();
    const uint32_t sides[4] = {
        x + 256 * ((y - 1) & maskY),
        ((x + 1) & maskX) + 256 * y,
        x + 256 * ((y + 1) & maskY),
        ((x - 1) & maskX) + 256 * y,
    };
    uint8_t* bank = EmuRegisterFileHost() + kEmuRegDataBank;
    *bank = 0x7E;
    int side = -1;
    uint32_t value = 0;
    for (int s = 0; s < 4 && side < 0; ++s) {
        value = ObjGridGet(sides[s]);
        if (value < 0x20) side = s;
    }
    *bank = 0;
    if (side < 0) return;
    wram::kContactSide.Set(side);
    wram::kContactCharacter.Set(EmuMapRead16(wram::kObjectRecordOffsetTable + value));
    wram::kContactObject.Set(r);
    wram::kPartyContactRequest.Set(1);
}

void ObjSetPriorityFromTile() {
    const uint32_t r = emu::Get<16>(emu::kY);
    obj::Set8(r, obj::kLowerAttribute, (obj::Get8(r, obj::kLowerAttribute) & 0xCF) | 0x20);
    const uint32_t g = TilePropertyAt(obj::Get16(r, obj::kTileX)) & 7;
    obj::Set8(r, obj::kGround, g);
    const uint32_t priority = (g >= 1 && g <= 3) ? 0x20 : 0x30;
    obj::Set8(r, obj::kUpperAttribute, (obj::Get8(r, obj::kUpperAttribute) & 0xCF) | priority);
}

}  // extern "C"
