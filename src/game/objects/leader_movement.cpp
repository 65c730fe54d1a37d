// The player's control of the party leader: one step decision per tile from the pad word.
// Stair tiles take diagonal steps by themselves; a held diagonal probes both straight
// steps, cuts the corner only where the map allows it and otherwise walks a staircase by
// alternating the two straight directions; a closed door faced opens instead of a step.
// Without a step the leader stands and the talk and treasure checks run.
#include "bridges/port_bridges.h"
#include "game/field/field_game.h"
#include "game/objects/leader_steps.h"
#include "game/objects/object_motion.h"
#include "game/objects/object_pass.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "native/object_motion.h"
#include "native/object_record.h"
#include "render/fade_controls.h"
#include "render/sheet_upload.h"
#include "screens/field_overlays.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

constexpr uint8_t kFacingPoseTable[4] = {0x04, 0x47, 0x01, 0x07};

// Pad bits of the word at 0x02000006.
constexpr uint16_t kPadRight = 0x0100;
constexpr uint16_t kPadLeft = 0x0200;
constexpr uint16_t kPadDown = 0x0400;
constexpr uint16_t kPadUp = 0x0800;

constexpr uint32_t kUiActionBubble = 0x01;
constexpr uint32_t kUiSecondBlowIcon = 0x02;

constexpr uint8_t kNoTile = 0xF7;
constexpr uint32_t kStepCounterLimit = 9999999;
constexpr uint16_t kMapWithoutStepMark = 0x118;

// The six layer scroll speed words that follow the leader (x and y of layers 1-3).
constexpr uint32_t kFollowScrollSpeeds = wram::kLayerBaseSpeeds;

// One straight step: its facing, direction code, cell offset and the neighbour index of
// the cell it enters.
struct Straight {
    uint8_t facing;
    uint8_t direction;
    int8_t dx;
    int8_t dy;
    uint8_t neighbour;
};
constexpr Straight kUp{0, 1, 0, -1, 4};
constexpr Straight kRight{1, 2, 1, 0, 8};
constexpr Straight kDown{2, 3, 0, 1, 10};
constexpr Straight kLeft{3, 4, -1, 0, 6};

// The neighbour index of each diagonal's target (directions 5-8), where a held-back
// priority change looks.
constexpr uint8_t kDiagonalNeighbour[9] = {0, 0, 0, 0, 0, 5, 11, 9, 3};

uint8_t Diagonal(const Straight& h, const Straight& v) {
    if (h.direction == kRight.direction) return v.direction == kUp.direction ? 5 : 6;
    return v.direction == kDown.direction ? 7 : 8;
}

// Cells where a started pad step hides the virtual pad: (map, tile x, tile y, facing) of
// the tile being left.
struct PadSuppressCell {
    uint16_t map;
    uint8_t x;
    uint8_t y;
    uint8_t facing;
};
constexpr PadSuppressCell kPadSuppressCells[] = {
    {0x106, 6, 12, 3}, {0x106, 10, 45, 1}, {0x106, 22, 52, 2}, {0x106, 23, 53, 3}, {0x106, 23, 54, 3},
    {0x107, 23, 17, 1}, {0x107, 23, 18, 1}, {0x107, 36, 43, 2}, {0x107, 37, 43, 2}, {0x107, 38, 43, 2},
    {0x11F, 36, 27, 2},
    {0x12F, 7, 15, 2}, {0x12F, 12, 20, 0},
    {0x14E, 6, 19, 2}, {0x14E, 7, 22, 0}, {0x14E, 11, 51, 0}, {0x14E, 16, 41, 2}, {0x14E, 55, 23, 2},
    {0x14E, 56, 29, 0}, {0x14E, 39, 44, 0}, {0x14E, 34, 52, 0},
    {0x7E, 21, 10, 1}, {0x7E, 22, 11, 0}, {0x7E, 23, 11, 0}, {0x7E, 24, 11, 0}, {0x7E, 25, 11, 0},
    {0x7E, 26, 11, 0}, {0x7E, 27, 11, 0}, {0x7E, 28, 11, 0}, {0x7E, 29, 10, 3},
};

bool HidesPad(uint16_t map, uint8_t x, uint8_t y, uint8_t facing) {
    for (const PadSuppressCell& c : kPadSuppressCells)
        if (c.map == map && c.x == x && c.y == y && c.facing == facing) return true;
    return false;
}

uint8_t Own1() { return EmuMapRead8(wram::kMaskFlagsB8); }
uint8_t Own2() { return wram::kLeaderOwnProperty2.Get(); }
uint8_t Level() { return EmuMapRead8(wram::kMaskFlagB2); }
uint8_t NeighbourTile(int index) { return EmuMapRead8(wram::kLeaderNeighbourTiles + index); }
uint8_t Property1(uint8_t tile) { return EmuMapRead8(wram::kMetatileAttrB + tile); }
uint8_t Property2(uint8_t tile) { return EmuMapRead8(wram::kTileProperties2 + tile); }
bool ZeroResult() { return EmuZeroSource == 0; }

// Step counts of the leader: the character at the head of the list, whoever that is.
void SetLeaderSteps(uint32_t value) { obj::Set8(wram::kActiveLeader.Get(), obj::kSteps, value); }

class LeaderMove {
public:
    void Run();

private:
    bool Blocked() const;
    bool TryStairStep();
    void PadPart();
    void Turn(const Straight& s);
    bool DoorOpened();
    bool Probe(uint8_t direction, uint8_t p1, uint8_t p2);
    void Horizontal(const Straight& h, const Straight* v);
    void Vertical(const Straight& v);
    void GoH(const Straight& h);
    void GoV(const Straight& v);
    void Commit(uint8_t c);
    void PadStepStart();
    void NoStep(bool fromPad);
    bool EightWay();

    uint32_t r_ = 0;  // the visited record (0x020000DA)
    uint8_t f0_ = 0;  // the facing at the start of the call
    uint8_t f1_ = 0;  // the facing when the pad part starts
    uint8_t p1_ = 0, p2_ = 0;
    uint8_t s25_ = 0, s26_ = 0;
    int eightWay_ = -1;
};

bool LeaderMove::EightWay() {
    // The menus' decoded movement option (byte 787 of their game-data view): 1 walks in
    // eight directions.
    if (eightWay_ < 0) eightWay_ = GfxIsMenuDataByte787One() != 0 ? 1 : 0;
    return eightWay_ != 0;
}

void LeaderMove::Run() {
    UiClearFlags(kUiActionBubble);  // the talk and treasure checks of this frame renew it
    UiFieldMenuIconCountFrame();
    UiNaviHintCountFrame();
    UiFieldMenuIconSetMode(0);

    ObjReadLeaderNeighbourhood();
    wram::kLeaderOwnLevelBits.Set(Own1() & 3);
    ObjResetLeaderSpriteSlot();
    ObjSetLeaderPriorityFromTile();

    r_ = wram::kCurrentObject.Get();
    EmuSetY(r_);
    obj::Set16(r_, obj::kXSpeed, 0);
    obj::Set16(r_, obj::kYSpeed, 0);
    for (uint32_t k = 0; k < 6; ++k) EmuMapWrite16(kFollowScrollSpeeds + 2 * k, 0);
    f0_ = obj::Get8(r_, obj::kFacing);
    obj::Set8(r_, obj::kBehaviour, obj::Get8(r_, obj::kBehaviour) | 1);

    if (Blocked()) return NoStep(false);
    if (TryStairStep()) return;
    PadPart();
}

// The field is busy: the entrance event, a map load, the main menu, a party contact or a
// layer redraw.
bool LeaderMove::Blocked() const {
    if ((wram::kEventFlags456.Get() & 0x80) != 0) return true;
    if (wram::kMapLoadPending.Get() != 0) return true;
    if (wram::kMainMenuRequest.Get() != 0) return true;
    if (wram::kPartyContactRequest.Get() != 0) return true;
    for (uint32_t k = 0; k < 3; ++k) {
        const uint8_t state = EmuMapRead8(wram::kLayerRefreshStates + k);
        if (state != 0 && state != 5) return true;
    }
    return false;
}

bool LeaderMove::TryStairStep() {
    const uint8_t p = Own1();
    if ((p & 0x04) != 0 && Level() == 2) return false;
    if ((p & 0xC0) == 0) return false;
    const uint8_t pad = wram::kPadHigh.Get();
    uint8_t d = 0;
    bool taken = false;
    if ((pad & (kPadRight >> 8)) != 0) {
        obj::Set8(r_, obj::kFacing, kRight.facing);
        if ((p & 0x80) != 0) {
            d = 6;
            const uint8_t q = Property1(NeighbourTile(11));
            taken = (q & 0x80) != 0 && q != kNoTile;
        } else {
            d = 5;
            const uint8_t q = Property1(NeighbourTile(5));
            taken = q != kNoTile && (q & 0x40) != 0;
        }
    } else if ((pad & (kPadLeft >> 8)) != 0) {
        obj::Set8(r_, obj::kFacing, kLeft.facing);
        if ((p & 0x80) == 0) {
            d = 7;
            const uint8_t q = Property1(NeighbourTile(9));
            taken = q != kNoTile && (q & 0x40) != 0;
        } else {
            d = 8;
            const uint8_t q = Property1(NeighbourTile(3));
            taken = (q & 0x80) != 0 && q != kNoTile;
        }
    }
    if (!taken) return false;

    // A stair step claims no cell and makes no level test.
    obj::Set8(r_, obj::kDirection, d);
    wram::kLeaderStepDirection.Set(d);
    if ((p & 0x04) == 0 && (p & 3) != 3) EmuMapWrite8(wram::kMaskFlagB2, p & 3);
    emu::CallNative([] { NFldSetLeaderSpeed(); });
    ObjUpdateLeaderSpriteSlot();
    ObjUpdateLeaderSpritePriority();
    EmuSetY(r_);
    emu::CallNative([] { NFldSetObjectSpeedFromDirection(); });
    EmuSetY(r_);
    emu::CallNative([] { NFldFollowLeaderScroll(); });
    wram::kExitBlock.Set(0);
    obj::Set8(r_, obj::kSteps, 1);
    ObjBuildLeaderOverlaySprites();
    ObjCountLeaderStep();
    FldApplyPartyStepEffects();
    ObjClearPartyStepFlags();
    wram::kStepFlag.Set(1);
    EmuMapWrite8(wram::kExitMarker.address, 0);
    return true;
}

void LeaderMove::PadPart() {
    f1_ = obj::Get8(r_, obj::kFacing);
    ObjPendingPriorityChange.object = -1;  // a held-back change lives until the next tile
    const uint16_t pad = wram::kHeldButtons.Get();
    const Straight* v = (pad & kPadUp) != 0 ? &kUp : (pad & kPadDown) != 0 ? &kDown : nullptr;
    if ((pad & kPadRight) != 0) return Horizontal(kRight, v);
    if ((pad & kPadLeft) != 0) return Horizontal(kLeft, v);
    if ((pad & kPadUp) != 0) return Vertical(kUp);
    if ((pad & kPadDown) != 0) return Vertical(kDown);
    NoStep(true);
}

void LeaderMove::Turn(const Straight& s) {
    obj::Set8(r_, obj::kPose, kFacingPoseTable[s.facing]);
    obj::Set8(r_, obj::kFacing, s.facing);
}

bool LeaderMove::DoorOpened() {
    EmuSetY(r_);
    ObjOpenFacedDoor();
    return !ZeroResult();
}

// A probe of one direction: true when the step is allowed.
bool LeaderMove::Probe(uint8_t direction, uint8_t p1, uint8_t p2) {
    EmuSetA(direction);
    EmuSetY(r_);
    ObjProbeLeaderStep(p1, p2, 0);
    return !ZeroResult();
}

void LeaderMove::Horizontal(const Straight& h, const Straight* v) {
    Turn(h);
    if (DoorOpened()) return NoStep(true);
    if (!EightWay() && f0_ != h.facing) return NoStep(true);  // only turns in this call
    p1_ = Own1();
    p2_ = Own2();
    s26_ = obj::Get8(r_, obj::kLowerAttribute);
    s25_ = obj::Get8(r_, obj::kUpperAttribute);
    if (v == nullptr) return GoH(h);

    const bool blockedV = !Probe(v->direction, p1_, p2_);
    const ObjStepProbeRecord saved = ObjStepProbe;
    const bool blockedH = !Probe(h.direction, p1_, p2_);
    if (blockedH) return blockedV ? GoH(h) : GoV(*v);
    if (blockedV) return GoH(h);

    const uint8_t d = Diagonal(h, *v);
    bool diagonal = false;
    if (ObjCanLeaveNeighbour(v->direction, h.direction) && ObjCanLeaveNeighbour(h.direction, v->direction) &&
        ObjHasTriggerAt(0, v->dy) == 0 && ObjHasTriggerAt(h.dx, 0) == 0 && ObjIsDiagonalAllowedAt(h.dx, v->dy) == 1) {
        // The diagonal from the tile beside the leader, else from the tile above or below it.
        const uint8_t side = NeighbourTile(h.neighbour);
        diagonal = Probe(d, Property1(side), Property2(side));
        if (!diagonal) {
            const uint8_t across = NeighbourTile(v->neighbour);
            diagonal = Probe(d, Property1(across), Property2(across));
        }
        p1_ = Own1();
        p2_ = Own2();
    }
    if (!diagonal) {
        // A staircase: after a horizontal step comes a vertical one.
        if (LeaderLastStepDirection == h.direction) return GoV(*v);
        return GoH(h);
    }

    Turn(*v);
    if (DoorOpened()) return NoStep(true);
    // The vertical probe's level and direction; its cell value stays off the grid, the
    // committed test claims the real target right after.
    EmuMapWrite8(wram::kMaskFlagB2, saved.level);
    obj::Set8(r_, obj::kDirection, saved.direction);
    Turn(h);
    Commit(d);
}

void LeaderMove::GoH(const Straight& h) {
    if (EightWay() && f0_ != h.facing) return NoStep(true);
    Commit(h.direction);
}

void LeaderMove::GoV(const Straight& v) {
    Turn(v);
    if (DoorOpened()) return NoStep(true);
    if (EightWay() && f0_ != v.facing) return NoStep(true);
    Commit(v.direction);
}

void LeaderMove::Vertical(const Straight& v) {
    Turn(v);
    if (DoorOpened()) return NoStep(true);
    if (f0_ != v.facing) return NoStep(true);  // whatever the eight-way option
    p1_ = Own1();
    p2_ = Own2();
    Commit(v.direction);
}

void LeaderMove::Commit(uint8_t c) {
    LeaderLastStepDirection = c;  // an attempt counts, allowed or not
    EmuSetA(c);
    EmuSetY(r_);
    ObjTestLeaderStep(p1_, p2_, 1);
    if (ZeroResult()) return NoStep(true);
    if (c >= 5 && c <= 8) {
        EmuSetY(r_);
        ObjDeferDiagonalPriority(kDiagonalNeighbour[c], s26_, s25_);
    }
    PadStepStart();
}

void LeaderMove::PadStepStart() {
    UiClearFlags(kUiSecondBlowIcon);
    UiClearFlags(kUiActionBubble);
    ObjCountLeaderStep();
    FldApplyPartyStepEffects();
    GfxEnableSheetSelection();

    const uint32_t leader = wram::kActiveLeader.Get();
    EmuSetY(leader);
    emu::CallNative([] { NFldSetObjectSpeedFromDirection(); });
    EmuSetY(leader);
    emu::CallNative([] { NFldFollowLeaderScroll(); });
    wram::kExitBlock.Set(0);

    if (HidesPad(wram::kFieldMapNumber.Get(), wram::kPartyTileX.Get(), wram::kPartyTileY.Get(),
                 obj::Get8(leader, obj::kFacing)))
        EmuSuppressVirtualPad();
    if (wram::kFieldMapNumber.Get() != kMapWithoutStepMark) SetLeaderSteps(1);

    ObjClearPartyStepFlags();
    wram::kEventFlags432.Set(wram::kEventFlags432.Get() & ~0x20);  // flag 0x1B5
    wram::kEventFlags440.Set(wram::kEventFlags440.Get() & ~0x80);  // flag 0x1BF

    ObjBuildLeaderOverlaySprites();
    ObjLeaderTalk();
    wram::kStepFlag.Set(1);
    EmuMapWrite8(wram::kExitMarker.address, 0);
}

void LeaderMove::NoStep(bool fromPad) {
    if (fromPad && obj::Get8(r_, obj::kFacing) != f1_) UiClearFlags(kUiSecondBlowIcon);
    const uint32_t leader = wram::kActiveLeader.Get();
    EmuSetY(leader);
    obj::Set8(leader, obj::kDirection, 0);
    SetLeaderSteps(0);
    ObjBuildLeaderOverlaySprites();
    ObjLeaderTalk();
    ObjOpenTreasure();
}

}  // namespace

extern "C" {

int32_t LeaderLastStepDirection = -1;

void ObjMoveLeader() { LeaderMove().Run(); }

void ObjCountLeaderStep() {
    const uint32_t steps = EmuMapRead8(wram::kStepCounter) | EmuMapRead8(wram::kStepCounter + 1) << 8 |
                           EmuMapRead8(wram::kStepCounter + 2) << 16;
    // A saved value above the limit holds too instead of running on.
    if (steps >= kStepCounterLimit) return;
    const uint32_t next = steps + 1;
    EmuMapWrite8(wram::kStepCounter, next);
    EmuMapWrite8(wram::kStepCounter + 1, next >> 8);
    EmuMapWrite8(wram::kStepCounter + 2, next >> 16);
}

void ObjClearPartyStepFlags() {
    const auto clear = [](EmuByte flags, uint8_t first) {
        for (uint8_t bit = first; bit < first + 4; ++bit) flags.Set(flags.Get() & ~(1u << bit));
    };
    switch (wram::kCurrentParty.Get()) {
    case 1: clear(wram::kEventFlags704, 4); break;
    case 2: clear(wram::kEventFlags712, 0); break;
    case 3: clear(wram::kEventFlags712, 4); break;
    default: break;
    }
}

}  // extern "C"
