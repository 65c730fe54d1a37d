// Party control on the field: the event of an object a party character touches (with the
// camera pan towards that character), and the hand-over of control to the next party group.
#include <cstdio>

#include "bridges/port_bridges.h"
#include "game/field/field_events.h"
#include "game/field/field_game.h"
#include "game/objects/party_objects.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/wram.h"
#include "native/object_record.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

constexpr uint8_t kFacingPoseTable[4] = {0x04, 0x47, 0x01, 0x07};

constexpr uint8_t kContactPosted = 1;
constexpr uint8_t kContactTaken = 2;
constexpr uint8_t kCameraPanWait = 0x20;
constexpr uint16_t kFullPanRate = 0x0200;  // 2 pixels a frame, in 1/256 pixel

// Zero-page scratch of the pan: distance x, its sign, distance y, its sign.
constexpr uint32_t kPanScratch = 0x02000026;
// The follow scroll speeds of the three layers (six words), which a pan stops.
constexpr uint32_t kFollowScrollSpeeds = wram::kLayerBaseSpeeds;

constexpr uint8_t kEnterWithEntranceEvent = 0x80;
constexpr uint8_t kKeepFacing = 0x80;
constexpr uint8_t kNoRankYet = 0x20;
constexpr int kPartyCount = 3;

uint32_t Slot(int k) { return EmuMapRead16(wram::kPartyObjectSlots + 2 * k); }
void SetSlot(int k, uint32_t v) { EmuMapWrite16(wram::kPartyObjectSlots + 2 * k, v); }
void EmptyFollowerSlots() {
    for (int k = 1; k < 4; ++k) SetSlot(k, obj::kNullRecord);
}
void HoldForEvent(uint32_t r) { obj::Set8(r, obj::kControl, (obj::Get8(r, obj::kControl) & 0xF0) | obj::kModeHeld); }
void KeepFacingAsResting(uint32_t r) {
    const uint8_t resting = static_cast<uint8_t>(obj::Get8(r, obj::kFacing) << 3);
    obj::Set8(r, obj::kBehaviour, (obj::Get8(r, obj::kBehaviour) & 0xE7) | resting);
}

bool OnTile(uint32_t r) {
    return obj::Get8(r, obj::kXFraction) == 0 && (obj::Get8(r, obj::kX) & 0x0F) == 0 &&
           obj::Get8(r, obj::kYFraction) == 0 && (obj::Get8(r, obj::kY) & 0x0F) == 0;
}

// The distance from the camera tile to a tile in 8 bits: its size and whether it is negative.
struct Distance {
    uint8_t size;
    bool negative;
};
Distance DistanceTo(uint8_t tile, uint8_t camera) {
    const uint8_t d = static_cast<uint8_t>(tile - camera);
    if ((d & 0x80) == 0) return {d, false};
    return {static_cast<uint8_t>(256 - d), true};
}

// (small x 512) / large through the divider; small is below large, so the dividend fits
// its 16 bits.
uint16_t PanRate(uint8_t small, uint8_t large) {
    EmuMapWrite16(kEmuDividend, small * 512u);
    EmuMapWrite8(kEmuDivisor, large);
    EmuHardwareDivide();
    return EmuMapRead16(kEmuQuotient);
}

// The pan towards the character's tile: both axes move together so that the camera arrives
// on both at once, the longer one at the full rate. Equal distances pan at the full rate on
// both axes (the 16-bit dividend would give 0 for 128 and 128 and the pan would never end).
void StartPan(Distance x, Distance y) {
    uint16_t rateX = kFullPanRate, rateY = kFullPanRate;
    if (x.size != y.size) {
        if (y.size > x.size)
            rateX = PanRate(x.size, y.size);
        else
            rateY = PanRate(y.size, x.size);
    }
    if (x.negative) rateX = static_cast<uint16_t>(0x10000 - rateX);
    if (y.negative) rateY = static_cast<uint16_t>(0x10000 - rateY);
    for (int layer = 0; layer < 3; ++layer) {
        EmuMapWrite16(wram::kLayerExtraSpeeds + 4 * layer, rateX);
        EmuMapWrite16(wram::kLayerExtraSpeeds + 4 * layer + 2, rateY);
    }
    for (int k = 0; k < 6; ++k) EmuMapWrite16(kFollowScrollSpeeds + 2 * k, 0);
}

void StartObjectEvent(uint32_t o) {
    const uint16_t script = obj::Get16(o, obj::kEventAddress);
    const uint8_t bank = static_cast<uint8_t>(fld::EventScriptBank() + obj::Get8(o, obj::kEventAddress + 2));
    fld::SetEventPointer(script, bank);
    wram::kEventLoopStartOffset1.Set(script);
    wram::kEventLoopStartBank1.Set(bank);
    fld::ArmEventCallStack();
}

}  // namespace

extern "C" {

// Once per field frame: takes up a contact the object pass posted, once the leader stands
// on a tile.
void ObjStartPartyContactEvent() {
    if (wram::kPartyContactRequest.Get() != kContactPosted) return;
    if (!OnTile(wram::kActiveLeader.Get())) return;
    wram::kPartyContactRequest.Set(kContactTaken);
    const uint32_t c = wram::kContactCharacter.Get();
    const uint8_t side = wram::kContactSide.Get() & 3;

    const uint8_t tx = static_cast<uint8_t>(obj::Get16(c, obj::kX) >> 4);
    const uint8_t ty = static_cast<uint8_t>(obj::Get16(c, obj::kY) >> 4);
    wram::kCameraPanTargetX.Set(tx);
    const Distance dx = DistanceTo(tx, wram::kLayer1TileX.Get());
    wram::kCameraPanTargetY.Set(ty);
    const Distance dy = DistanceTo(ty, wram::kLayer1TileY.Get());
    EmuMapWrite8(kPanScratch, dx.size);
    EmuMapWrite8(kPanScratch + 1, dx.negative);
    EmuMapWrite8(kPanScratch + 2, dy.size);
    EmuMapWrite8(kPanScratch + 3, dy.negative);
    if (dx.size >= 2 || dy.size >= 2) StartPan(dx, dy);

    KeepFacingAsResting(c);
    const uint8_t towardsObject = (side + 2) & 3;
    obj::Set8(c, obj::kFacing, towardsObject);
    obj::Set8(c, obj::kPose, kFacingPoseTable[towardsObject]);

    wram::kContactPreviousParty.Set(wram::kCurrentParty.Get());
    wram::kCurrentParty.Set(obj::Get8(c, obj::kStatus) & 7);
    EmuCheckPartySwitch();

    HoldForEvent(c);
    obj::Set8(c, obj::kSavedControl, obj::Get8(c, obj::kControl));
    EmptyFollowerSlots();

    const uint32_t o = wram::kContactObject.Get();
    obj::Set8(o, obj::kWait, 0);
    obj::Set8(o, obj::kFacing, side);
    obj::Set8(o, obj::kPose, kFacingPoseTable[side]);
    obj::Set8(o, obj::kSavedControl, obj::Get8(o, obj::kControl));
    HoldForEvent(o);

    StartObjectEvent(o);

    const uint32_t leader = wram::kActiveLeader.Get();
    obj::Set8(leader, obj::kSavedControl, obj::Get8(leader, obj::kControl));
    HoldForEvent(leader);

    wram::kEventWaitFlags.Set(wram::kEventWaitFlags.Get() | kCameraPanWait);
    wram::kPartyListRebuildPending.Set(1);
    FldRestoreWindowLineTables();  // closes the map name
}

void ObjSwitchActiveParty() {
    const uint32_t old = wram::kActiveLeader.Get();
    // The level is kept under the outgoing leader's own party only: the party byte may hold
    // the number a caller put there to choose the first candidate.
    const uint8_t ownParty = obj::Get8(old, obj::kStatus) & 7;
    if (ownParty >= 1 && ownParty <= kPartyCount)
        EmuMapWrite8(wram::kPartyLeaderLevels + ownParty, EmuMapRead8(wram::kMaskFlagB2));

    const uint8_t partyBefore = wram::kCurrentParty.Get();
    const uint32_t slotBefore = Slot(0);
    uint8_t p = partyBefore;
    bool found = false;
    for (int tries = 0; tries < kPartyCount && !found; ++tries) {
        p = static_cast<uint8_t>(p + 1);
        if (p > kPartyCount) p = 1;
        wram::kCurrentParty.Set(p);
        wram::kScratch1A.Set(kNoRankYet);
        SetSlot(0, obj::kNullRecord);
        for (uint32_t n = 0; n < obj::kCharacterCount; ++n) {
            const uint32_t r = wram::kFieldObjectRecordSize * n;
            const uint8_t status = obj::Get8(r, obj::kStatus);
            if ((status & 0x40) == 0 || (status & 7) != p) continue;
            if ((status & 0x18) >= wram::kScratch1A.Get()) continue;
            wram::kScratch1A.Set(status & 0x18);
            SetSlot(0, r);
        }
        found = Slot(0) != obj::kNullRecord;
    }
    if (!found) {
        // No character is in use in any party: nothing to hand over.
        wram::kCurrentParty.Set(partyBefore);
        SetSlot(0, slotBefore);
        std::fprintf(stderr, "[objects] party switch: no party has a member in use; control stays with party %u\n",
                     partyBefore);
        return;
    }

    const uint32_t lead = Slot(0);
    if (lead == old) return;
    EmptyFollowerSlots();
    obj::Set8(lead, obj::kControl, obj::Get8(old, obj::kControl));
    obj::Set8(lead, obj::kSavedControl, obj::Get8(old, obj::kControl));
    obj::Set8(old, obj::kControl, 0);
    obj::Set8(old, obj::kSavedControl, 0);
    KeepFacingAsResting(old);

    wram::kMapEntryFlags.Set(kEnterWithEntranceEvent);
    if (obj::Get16(lead, obj::kMap) != wram::kFieldMapNumber.Get()) {
        wram::kDestinationMap.Set(obj::Get16(lead, obj::kMap));
        wram::kDestinationTileX.Set(static_cast<uint8_t>(obj::Get16(lead, obj::kX) >> 4));
        wram::kDestinationTileY.Set(static_cast<uint8_t>(obj::Get16(lead, obj::kY) >> 4));
        FldRequestMapChange();
        wram::kArrivalFacing.Set(kKeepFacing);
    } else {
        wram::kAfterBattle.Set(1);  // the same-map reload
        const uint8_t x = obj::Get8(lead, obj::kTileX), y = obj::Get8(lead, obj::kTileY);
        wram::kDestinationTileX.Set(x);
        EmuMapWrite8(wram::kMapLoadPosition.address, x);
        wram::kDestinationTileY.Set(y);
        wram::kDestinationMapTileY.Set(y);
        FldRequestMapChange();
    }
    wram::kMapLoadPending.Set(1);
    FldStoreCharacterPositions();
    // The level the new party had when control last left it.
    wram::kArrivalMode.Set(EmuMapRead8(wram::kPartyLeaderLevels + p) & 3);
}

}  // extern "C"
