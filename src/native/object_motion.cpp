// Field object motion: positions from speeds, jumps, walking frames, tiles, the view that
// follows the leader, and the checks and speed rules around a step.
//
// Everything lives in emulated work RAM so translated code sees the same bytes its own
// routines would have left. Indexes that come from work RAM pick entries of fixed tables;
// an index outside a table gives no step, no frame change or no height, logged once.
#include "native/object_motion.h"

#include <cstdint>
#include <cstdio>

#include "bridges/port_bridges.h"
#include "machine/bank.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "native/object_record.h"
#include "native/random_table.h"
#include "screens/field_overlays.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/maps.h"
#include "wram/native.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

// Parallax factors in sixteenths of layer 1's speed: the map loader's layer scroll factors.
constexpr EmuByte kParallaxLayer2X{wram::kLayerScrollFactors};
constexpr EmuByte kParallaxLayer2Y{wram::kLayerScrollFactors + 1};
constexpr EmuByte kParallaxLayer3X{wram::kLayerScrollFactors + 2};
constexpr EmuByte kParallaxLayer3Y{wram::kLayerScrollFactors + 3};
// Layer 1's x scroll speed: the first of the field's base scroll speeds.
constexpr EmuWord kLayer1ScrollSpeedX{wram::kLayerBaseSpeeds};
// Non-zero while the view follows the camera record instead of the leader.
constexpr EmuByte kViewLock = wram::kNewGameClearD;
// The step's target cell (x low, y high) and the two zero-page scratch bytes.
constexpr EmuByte kTargetX{wram::kScratch1E.address};
constexpr EmuByte kTargetY{wram::kScratch1E.address + 1};
constexpr EmuByte kScratch1B = wram::kCharacterCounter;

constexpr uint32_t kCameraRecord = obj::kCameraRecord;  // 1968: the record after the 48 objects
// Slots in the active list. Its entries are words and its length is in bytes, so NFldMoveObjects
// counts to 48 in steps of 2.
constexpr uint32_t kListSlots = 24;

// Multiplier by speed level. The base factor 0x40 is a quarter pixel, so level 2 makes 4 * 0x40 =
// 0x100, one whole pixel per call. Levels 6 and 7 give no movement.
constexpr uint8_t kSpeedMultipliers[8] = {1, 2, 4, 8, 16, 32, 0, 0};

// Sign and size are kept apart, so the product is formed from unsigned values and negated
// afterwards.
struct DirectionFactor {
    int8_t x;  // sign: the product is negated
    int8_t y;
    uint8_t ax;
    uint8_t ay;
};
// Directions 1-16 (entry 0 unused).
constexpr DirectionFactor kDirectionFactors[17] = {
    {0, 0, 0, 0},
    {0, -1, 0x00, 0x40}, {1, 0, 0x40, 0x00}, {0, 1, 0x00, 0x40}, {-1, 0, 0x40, 0x00},
    {1, -1, 0x40, 0x40}, {1, 1, 0x40, 0x40}, {-1, 1, 0x40, 0x40}, {-1, -1, 0x40, 0x40},
    {1, -1, 0x20, 0x40}, {1, -1, 0x40, 0x20}, {1, 1, 0x40, 0x20}, {1, 1, 0x20, 0x40},
    {-1, 1, 0x20, 0x40}, {-1, 1, 0x40, 0x20}, {-1, -1, 0x40, 0x20}, {-1, -1, 0x20, 0x40},
};

// Tile steps by direction code 0-8.
constexpr int8_t kTileStepX[9] = {0, 0, 1, 0, -1, 1, 1, -1, -1};
constexpr int8_t kTileStepY[9] = {0, -1, 0, 1, 0, -1, 1, 1, -1};

// The counter runs down, so a jump reads these tables from the end: the low one starts at counter
// 15 with height 2 and finishes at counter 1 with height 4.
constexpr uint8_t kLowJumpHeights[15] = {4, 6, 8, 9, 10, 11, 11, 11, 11, 10, 9, 8, 6, 4, 2};
constexpr uint8_t kHighJumpHeights[31] = {9,  14, 17, 21, 24, 27, 30, 32, 34, 36, 38, 39, 40, 41, 41, 41,
                                          41, 40, 39, 38, 36, 34, 32, 30, 27, 24, 21, 17, 14, 9,  5};

// Four walking phases for each facing, indexed by facing * 4 + phase. Facing is the direction less
// one: up, right, down, left.
constexpr uint8_t kSteppedFrames[16] = {0x04, 0x05, 0x04, 0x03, 0x6E, 0x6F, 0x6E, 0x6F,
                                        0x01, 0x02, 0x01, 0x00, 0x2E, 0x2F, 0x2E, 0x2F};
constexpr uint8_t kNormalFrames[16] = {0x04, 0x05, 0x04, 0x03, 0x47, 0x48, 0x47, 0x46,
                                       0x01, 0x02, 0x01, 0x00, 0x07, 0x08, 0x07, 0x06};
// Used from speed level 4 on: each frame fills two phases, so fast objects alternate between two
// frames rather than four.
constexpr uint8_t kFastFrames[16] = {0x05, 0x05, 0x03, 0x03, 0x48, 0x48, 0x46, 0x46,
                                     0x02, 0x02, 0x00, 0x00, 0x08, 0x08, 0x06, 0x06};
constexpr uint8_t kSpecialBaseFrames[8] = {0, 0, 0x32, 0x28, 0, 0, 0, 0};

// Maps with rules of their own.
constexpr uint16_t kMapScrollEdges = 158;
constexpr uint16_t kMapsNoWrapA = 169, kMapsNoWrapB = 253;
constexpr uint16_t kMapWalkMarks = 398;
constexpr uint16_t kMapSlowWalk = 83, kMapTilePatch = 110, kMapRunCap = 117, kMapRedirect = 385;
constexpr uint16_t kMapsNoShoes[3] = {217, 218, 219};
constexpr uint32_t kNoEventScript = 0x087A0000;  // bank 0xFA, address 0

uint32_t g_rangeFaults = 0;
void Fault(const char* what, uint32_t value, uint32_t record) {
    if (g_rangeFaults++ == 0)
        std::fprintf(stderr, "[native] object 0x%04X: %s %u is outside its table (ignored)\n", record, what, value);
}

uint16_t Ones() { return wram::kOnesWord.Get(); }
uint16_t Zero() { return wram::kZeroWord.Get(); }
// Two's complement through the all-ones word in work RAM, which has to hold 0xFFFF: 0xFFC0 becomes
// 0x3F + 1 = 0x40.
uint16_t Negate(uint16_t v) { return static_cast<uint16_t>((v ^ Ones()) + 1); }
uint16_t Map() { return wram::kFieldMapNumber.Get(); }
uint32_t Leader() { return wram::kActiveLeader.Get(); }
// i is a byte offset. The list begins at the leader's word, so offset 0 is the leader.
uint32_t ListWord(uint32_t i) { return EmuMapRead16(wram::kActiveLeader.address + i); }

// A 24-bit position: one byte of fraction followed by the pixel word. A speed is therefore in
// 1/256 pixels.
uint32_t Get24(uint32_t r, uint32_t f) {
    return obj::Get8(r, f) | static_cast<uint32_t>(obj::Get16(r, f + 1)) << 8;
}
void Set24(uint32_t r, uint32_t f, uint32_t v) {
    obj::Set8(r, f, v & 0xFF);
    obj::Set16(r, f + 1, (v >> 8) & 0xFFFF);
}

// One axis of the position: the speed added, or for a negative speed its magnitude taken
// off through the field's all-ones word.
void AdvanceAxis(uint32_t r, uint32_t position, uint32_t speedField) {
    const uint16_t s = obj::Get16(r, speedField);
    uint32_t p = Get24(r, position);
    if ((s & 0x8000) == 0)
        p += s;
    else
        p -= static_cast<uint16_t>((s ^ Ones()) + 1);
    // Kept to 24 bits, so a position that passes either end wraps round. A speed of 0xFFC0 takes
    // 0x40 off: 0x010000 becomes 0x00FFC0.
    Set24(r, position, p & 0xFFFFFF);
}

// Height of a jump counter value; 0 (and logged) outside the two arcs.
uint8_t JumpHeight(uint32_t r, uint8_t c) {
    if (c >= 1 && c <= 15) return kLowJumpHeights[c - 1];
    // Bit 6 selects the high arc and survives the countdown. At 0x40 the low six bits are 0 and
    // the jump is over.
    if (c >= 0x41 && c <= 0x5F) return kHighJumpHeights[c - 0x41];
    Fault("jump counter", c, r);
    return 0;
}

// Walking phase from the moving axis' pixel; -1 when the object stands.
int AxisPhase(uint32_t r) {
    // The phase changes every 8 pixels, and the callers keep two bits of it, so a cycle takes 32
    // pixels. On a diagonal the x axis decides.
    if (obj::Get16(r, obj::kXSpeed) != 0) return obj::Get8(r, obj::kX) >> 3;
    if (obj::Get16(r, obj::kYSpeed) != 0) return obj::Get8(r, obj::kY) >> 3;
    return -1;
}

// Picks the pose from one of three sources: the frame counter for special idle objects, a fixed
// standing frame, or the walking phase. The speeds must still be those of the current movement,
// since a zero speed means standing.
void SelectFrame(uint32_t r) {
    const uint8_t idle = obj::Get8(r, obj::kIdleBits);
    const uint8_t behaviour = obj::Get8(r, obj::kBehaviour);
    if ((idle & 0x20) != 0) {
        const uint32_t v = (wram::kFieldFrameCounterA.Get() >> 2) >> ((behaviour >> 5) & 3);
        uint32_t phase = 0;
        switch (idle & 0x18) {
        // Adding 0x40 gives the mirrored pose, so this variant flips one frame back and forth; the
        // two below step through two or four frames.
        case 0x08: phase = (v & 1) != 0 ? 0x40 : 0; break;
        case 0x10: phase = v & 1; break;
        case 0x18: phase = v & 3; break;
        default: break;
        }
        kScratch1B.Set(phase);
        obj::Set8(r, obj::kPose, kSpecialBaseFrames[idle & 7] + phase);
        return;
    }
    uint32_t facing = obj::Get8(r, obj::kFacing);
    const uint8_t own = wram::kLeaderOwnProperty2.Get();
    // With bit 6 of this property the leader keeps facing 0, up. 0xFF also has that bit, so it is
    // excluded by name.
    if (r == Leader() && own != 0xFF && (own & 0x40) != 0) facing = 0;
    if (facing > 3) {
        Fault("facing", facing, r);
        return;
    }
    const uint32_t b = facing * 4;
    wram::kScratch1A.Set(b);
    const uint8_t speedLevel = obj::Get8(r, obj::kSpeedLevel);
    switch (behaviour & 0x60) {
    case 0x60:
        obj::Set8(r, obj::kPose, kNormalFrames[b]);
        return;
    case 0x20:
    case 0x40: {
        // A standing object of this kind shows phase 0. The default case below leaves the last
        // pose in place instead.
        const int phase = AxisPhase(r);
        obj::Set8(r, obj::kPose, kSteppedFrames[b + ((phase < 0 ? 0 : phase) & 3)]);
        return;
    }
    default: {
        if ((behaviour & 1) == 0) return;
        int phase;
        // With one of these flags set, a diagonal walk is timed by the wave phase and not by the
        // position, at double rate from speed level 4.
        if ((EmuMapRead8(wram::kMaskFlagsB8) & 0xC0) != 0 && obj::Get16(r, obj::kXSpeed) != 0 &&
            obj::Get16(r, obj::kYSpeed) != 0)
            phase = wram::kWavePhase.Get() >> (speedLevel >= 4 ? 1 : 2);
        else
            phase = AxisPhase(r);
        if (phase < 0) return;
        const uint8_t* table = speedLevel < 4 ? kNormalFrames : kFastFrames;
        obj::Set8(r, obj::kPose, table[b + (phase & 3)]);
        return;
    }
    }
}

// Derives both speeds from level and direction. Level 2 in direction 9 gives x 4 * 0x20 = 0x80 and
// y 4 * 0x40 = 0x100 negated, 0xFF00. A bad level counts as multiplier 0, a bad direction clears
// both speeds.
void SetSpeedFromDirection(uint32_t r) {
    const uint8_t level = obj::Get8(r, obj::kSpeedLevel);
    uint32_t m = 0;
    if (level < 8)
        m = kSpeedMultipliers[level];
    else
        Fault("speed index", level, r);
    kScratch1B.Set(m);
    const uint8_t d = obj::Get8(r, obj::kDirection);
    if (d < 1 || d > 16) {
        Fault("direction", d, r);
        obj::Set16(r, obj::kXSpeed, 0);
        obj::Set16(r, obj::kYSpeed, 0);
        return;
    }
    const DirectionFactor& f = kDirectionFactors[d];
    uint16_t vx = static_cast<uint16_t>(m * f.ax), vy = static_cast<uint16_t>(m * f.ay);
    if (f.x < 0) vx = static_cast<uint16_t>((vx ^ 0xFFFF) + 1);
    if (f.y < 0) vy = static_cast<uint16_t>((vy ^ 0xFFFF) + 1);
    obj::Set16(r, obj::kXSpeed, vx);
    obj::Set16(r, obj::kYSpeed, vy);
}

void UpdateTile(uint32_t r) {
    // Tiles are 16 pixels wide. The mask wraps the tile into the map, which repeats at its edges.
    obj::Set8(r, obj::kTileX, ((obj::Get16(r, obj::kX) >> 4) & 0xFF) & wram::kLayer0WidthMask.Get());
    obj::Set8(r, obj::kTileY, ((obj::Get16(r, obj::kY) >> 4) & 0xFF) & wram::kLayer0HeightMask.Get());
}

// Refreshes the object's own tile first, since the target is counted from it. Direction 0 or an
// invalid one leaves the target on that tile. With a width mask of 63, a step left from column 0
// ends on column 63.
void FacingTile(uint32_t r, uint32_t direction) {
    UpdateTile(r);
    int dx = 0, dy = 0;
    if (direction <= 8) {
        dx = kTileStepX[direction];
        dy = kTileStepY[direction];
    } else {
        Fault("tile direction", direction, r);
    }
    kTargetX.Set((obj::Get8(r, obj::kTileX) + dx) & wram::kLayer0WidthMask.Get());
    kTargetY.Set((obj::Get8(r, obj::kTileY) + dy) & wram::kLayer0HeightMask.Get());
}

// The parallax layers' speed on one axis from layer 1's.
void ParallaxAxis(EmuWord layer1, EmuByte factor2, EmuWord layer2, EmuByte factor3, EmuWord layer3) {
    const uint16_t s = layer1.Get();
    const bool negative = (s & 0x8000) != 0;
    // Works on the magnitude, so both directions scroll equally fast. Dividing by 16 here makes
    // the factor count in sixteenths: a speed of 0x100 gives 16, and factor 8 makes it 0x80, half
    // as fast.
    const uint32_t m = ((negative ? Negate(s) : s) >> 4) & 0xFF;
    uint16_t v2 = static_cast<uint16_t>(m * factor2.Get()), v3 = static_cast<uint16_t>(m * factor3.Get());
    if (negative) {
        v2 = Negate(v2);
        v3 = Negate(v3);
    }
    layer2.Set(v2);
    layer3.Set(v3);
}

void SetParallax() {
    ParallaxAxis(kLayer1ScrollSpeedX, kParallaxLayer2X, wram::kLayer2ScrollSpeedX, kParallaxLayer3X,
                 wram::kLayer3ScrollSpeedX);
    ParallaxAxis(wram::kLayer1ScrollSpeedY, kParallaxLayer2Y, wram::kLayer2ScrollSpeedY,
                 kParallaxLayer3Y, wram::kLayer3ScrollSpeedY);
}

// Whether layer 1 follows the leader's speed s on one axis at leader tile p.
bool FollowsAxis(uint16_t s, uint8_t p, uint8_t low, uint8_t high) {
    // For a negative speed the tile about to be entered counts. With limits 8 and 20 the view
    // follows to the right from tiles 8 to 19 and to the left from 9 to 20. Tile 0 less one is
    // 255, which fails the upper limit.
    const uint8_t d = static_cast<uint8_t>((s & 0x8000) != 0 ? p - 1 : p);
    return low <= d && d < high;
}

// Priority bits 4-5 of a sprite attribute: high 3, low 2.
void RaiseHalf(uint32_t r, uint32_t f) { obj::Set8(r, f, obj::Get8(r, f) | 0x30); }
void LowerHalf(uint32_t r, uint32_t f) { obj::Set8(r, f, (obj::Get8(r, f) & 0xEF) | 0x20); }

// v is 2, 4 or 6 from the control bits: 2 raises the upper half alone, 4 raises both, and the rest
// lowers both. In that last pair of cases A is left at the half value less one; with 2 it is not
// touched.
void PriorityFromControl(uint32_t r, uint16_t v) {
    const uint16_t half = v / 2;
    if (half == 1) {
        RaiseHalf(r, obj::kUpperAttribute);
        LowerHalf(r, obj::kLowerAttribute);
        return;
    }
    if (half == 2) {
        RaiseHalf(r, obj::kUpperAttribute);
        RaiseHalf(r, obj::kLowerAttribute);
    } else {
        LowerHalf(r, obj::kUpperAttribute);
        LowerHalf(r, obj::kLowerAttribute);
    }
    EmuSetA(static_cast<uint16_t>(half - 1));
}

// Step 1 of both tile routines: the control bits win when set. Answers whether they did.
bool PriorityOverride(uint32_t r) {
    const uint8_t control = obj::Get8(r, obj::kBehaviour) & 6;
    if (control == 0) return false;
    EmuSetA(control);
    PriorityFromControl(r, control);
    EmuSetY(r);
    return true;
}

uint8_t TileProperty(uint32_t tile) { return EmuMapRead8(wram::kMetatileAttrB + (tile & 0xFF)); }

// Acts on the current object, not on register Y, and can only lower the level.
void CapSpeed(uint32_t n) {
    const uint32_t r = wram::kCurrentObject.Get();
    if (obj::Get8(r, obj::kSpeedLevel) > n) obj::Set8(r, obj::kSpeedLevel, n);
}

bool EventScriptRuns() {
    // The three bytes form a bank and a 16-bit address. Resting on the fixed idle address means
    // that no event is running.
    const uint32_t address = EmuBankToRegionBase(wram::kEventAddressHigh.Get()) +
                             (wram::kEventAddressLow.Get() | wram::kEventAddressMid.Get() << 8);
    return address != kNoEventScript;
}

}  // namespace

extern "C" {

// Room for one held change. The marker is -1 because 0 is a valid record offset.
ObjPendingPriorityChangeRecord ObjPendingPriorityChange = {-1, 0, 0, 0};

void ObjApplyHeldPriorityChange() {
    ObjPendingPriorityChangeRecord& change = ObjPendingPriorityChange;
    if (change.object < 0) return;
    const uint32_t record = static_cast<uint32_t>(change.object);
    const uint8_t f = obj::Get8(record, obj::kY) & 0x0F;  // the vertical position inside the tile
    const bool upward = change.index == 3 || change.index == 5;
    // Waits until the object has crossed the middle of the tile: upwards the pixel must have come
    // down to 8 or less, otherwise it must have reached 9. Until then the change stays held.
    if (upward ? f > 8 : f <= 8) return;
    obj::Set8(record, obj::kLowerAttribute, change.lower);
    obj::Set8(record, obj::kUpperAttribute, change.upper);
    change.object = -1;
}

// Moves the listed objects by the speeds already set, then updates jump height and pose and stops
// those that have arrived on a tile.
void NFldMoveObjects() {
    const uint32_t length = wram::kActiveListLength.Get();
    uint32_t last = 0;
    // Runs through all 24 slots even when the list is shorter, because the deferred graphics get a
    // turn per slot. Empty slots pass the last object handled, or 0 for an empty list.
    for (uint32_t i = 0; i < 2 * kListSlots; i += 2) {
        if (i < length) {
            const uint32_t r = ListWord(i);
            wram::kCurrentObject.Set(r);
            last = r;
            AdvanceAxis(r, obj::kXFraction, obj::kXSpeed);
            AdvanceAxis(r, obj::kYFraction, obj::kYSpeed);
            const uint8_t c = obj::Get8(r, obj::kJump);
            if ((c & 0x3F) != 0) {
                obj::Set8(r, obj::kJump, c - 1);
                // The height belongs to the counter before it was lowered, so the last step still
                // reads entry 1 and the call after it sets 0.
                obj::Set8(r, 8, JumpHeight(r, c));
            } else {
                obj::Set8(r, 8, 0);
            }
            EmuSetY(r);
            // Must come before the speeds are cleared below, or an object arriving on its tile
            // would be taken for a standing one.
            NFldSelectObjectFrame();
            // Both axes must sit exactly on a 16-pixel boundary, fraction included. One tile at
            // speed 0x100 therefore takes 16 calls.
            if (obj::Get8(r, obj::kXFraction) == 0 && (obj::Get8(r, obj::kX) & 0x0F) == 0 &&
                obj::Get8(r, obj::kYFraction) == 0 && (obj::Get8(r, obj::kY) & 0x0F) == 0) {
                obj::Set16(r, obj::kXSpeed, 0);
                obj::Set16(r, obj::kYSpeed, 0);
            }
        }
        ObjApplyDeferredGraphics(static_cast<int>(last));
    }
}

void NFldSelectObjectFrame() { SelectFrame(EmuGetY()); }

void NFldSetObjectSpeedFromDirection() { SetSpeedFromDirection(EmuGetY()); }

void NFldUpdateObjectTile() { UpdateTile(EmuGetY()); }

// Takes the record in Y and the direction in A; the answer is left in the two target bytes.
void NFldGetFacingTile() {
    const uint16_t y = EmuGetY();
    FacingTile(y, EmuGetA() & 0xFF);
    EmuSetY(y);
}

void NFldFollowLeaderScroll() {
    if (kViewLock.Get() != 0) {
        // While the view is locked, calls for other objects change nothing; the scroll speed is
        // taken over when the camera record itself comes up.
        if (EmuGetY() != kCameraRecord) return;
        kLayer1ScrollSpeedX.Set(obj::Get16(kCameraRecord, obj::kXSpeed));
        wram::kLayer1ScrollSpeedY.Set(obj::Get16(kCameraRecord, obj::kYSpeed));
        NFldSetParallaxScrollSpeeds();
        return;
    }
    const uint32_t leader = Leader();
    const uint16_t sx = obj::Get16(leader, obj::kXSpeed), sy = obj::Get16(leader, obj::kYSpeed);
    const uint8_t px = wram::kPartyTileX.Get(), py = wram::kPartyTileY.Get();

    const uint8_t xLow = wram::kFieldScrollLimitLowX.Get(), xHigh = wram::kFieldScrollLimitHighX.Get();
    // An upper limit of 0xFF means the axis has no limits and follows the leader throughout.
    if (xHigh == 0xFF) {
        kLayer1ScrollSpeedX.Set(sx);
    } else {
        bool follow = FollowsAxis(sx, px, xLow, xHigh);
        const uint8_t v = wram::kLayer1TileX.Get();
        // On this map the view may be off the leader's tile. It then follows only towards the edge
        // on the leader's side and stops there: with limits 10 and 30, the view at 20 and the
        // leader at 15, it moves on steps to the left alone.
        if (Map() == kMapScrollEdges && sx != 0 && v != px) {
            const uint8_t e = v > px ? xLow : xHigh;
            const bool left = (sx & 0x8000) != 0;
            follow = v == e ? false : (v > e ? left : !left);
        }
        kLayer1ScrollSpeedX.Set(follow ? sx : Zero());
    }

    const uint8_t yLow = wram::kFieldScrollLimitLowY.Get(), yHigh = wram::kFieldScrollLimitHighY.Get();
    if (yHigh == 0xFF)
        wram::kLayer1ScrollSpeedY.Set(sy);
    else
        wram::kLayer1ScrollSpeedY.Set(FollowsAxis(sy, py, yLow, yHigh) ? sy : Zero());
    // Comes last because the parallax speeds are derived from both of layer 1's.
    NFldSetParallaxScrollSpeeds();
}

void NFldSetParallaxScrollSpeeds() { SetParallax(); }

void NFldSetPriorityFromControl() { PriorityFromControl(EmuGetY(), EmuGetA()); }

void NFldSetPriorityFromCurrentTile() {
    const uint16_t r = EmuGetY();
    // The object's own control bits win over the tile.
    if (PriorityOverride(r)) return;
    const uint32_t cell = obj::Get8(r, obj::kTileX) | obj::Get8(r, obj::kTileY) << 8;
    const uint8_t p = TileProperty(EmuMapRead8(wram::kLayerMap0 + cell));
    if ((p & 0x04) != 0) {
        LowerHalf(r, obj::kUpperAttribute);
        LowerHalf(r, obj::kLowerAttribute);
        return;
    }
    // This routine only raises the halves; lowering for a tile without these bits is done by
    // NFldSetPriorityFromTargetTile when a step begins.
    if ((p & 0x08) != 0) RaiseHalf(r, obj::kUpperAttribute);
    if ((p & 0x10) != 0) RaiseHalf(r, obj::kLowerAttribute);
}

// The counterpart for the tile about to be entered, whose number is in X. It lowers a half the
// tile does not raise, but leaves the raising to the routine for the current tile.
void NFldSetPriorityFromTargetTile() {
    const uint16_t r = EmuGetY();
    if (PriorityOverride(r)) return;
    const uint8_t p = TileProperty(EmuGetX());
    if ((p & 0x04) != 0) {
        LowerHalf(r, obj::kUpperAttribute);
        LowerHalf(r, obj::kLowerAttribute);
        return;
    }
    if ((p & 0x08) == 0) LowerHalf(r, obj::kUpperAttribute);
    if ((p & 0x10) == 0) LowerHalf(r, obj::kLowerAttribute);
}

// Picks one of the four straight directions and starts the step if the target cell is free and its
// ground suits the object. Otherwise the object stands still and keeps its facing.
void NFldTryRandomStep() {
    const uint16_t r = EmuGetY();
    // The index is one byte and wraps from 255 to 0.
    const uint8_t index = static_cast<uint8_t>(wram::kFieldRandomIndex.Get() + 1);
    wram::kFieldRandomIndex.Set(index);
    const uint8_t d = static_cast<uint8_t>((RandomTable[index] & 3) + 1);
    wram::kLeaderStepDirection.Set(d);
    EmuSetA(d);
    NFldGetFacingTile();
    const uint32_t tx = kTargetX.Get(), ty = kTargetY.Get();
    const uint32_t cell = tx | ty << 8;

    // A row past the occupancy map (a 128-row height mask) is no step: its mark would land
    // on the palettes and tile properties behind the map.
    bool ok = cell < wram::kObjectGridSize && (ObjGridGet(cell) & 0x80) != 0;
    uint8_t t = 0;
    if (ok) {
        t = EmuMapRead8(wram::kLayerMap0 + cell);
        const uint8_t kind = TileProperty(t) & 7;
        // The ground kind has to match the object's level: on level 1 kinds 1 and 4 will do,
        // elsewhere just kind 2.
        ok = (EmuMapRead8(wram::kTileProperties2 + t) & 0x80) != 0 &&
             (obj::Get8(r, obj::kGround) == 1 ? (kind == 1 || kind == 4) : kind == 2);
    }
    const uint16_t map = Map();
    if (ok && (map == kMapsNoWrapA || map == kMapsNoWrapB)) {
        // Counted from the full position, because the target bytes are already wrapped and would
        // hide a step over the edge. Row and column 0 are barred too: a step left from column 1
        // gives 0 and is refused.
        const int nx = (obj::Get16(r, obj::kX) >> 4) + kTileStepX[d];
        const int ny = (obj::Get16(r, obj::kY) >> 4) + kTileStepY[d];
        ok = nx >= 1 && nx <= wram::kLayer0WidthMask.Get() && ny >= 1 && ny <= wram::kLayer0HeightMask.Get();
    }
    if (!ok) {
        obj::Set16(r, obj::kXSpeed, 0);
        obj::Set16(r, obj::kYSpeed, 0);
        return;
    }
    // The priority routine expects the target's tile in X and the record in Y.
    EmuSetX(t);
    EmuSetY(r);
    NFldSetPriorityFromTargetTile();
    // Claims the cell at once, so no other object can choose it during the walk. The mark is twice
    // the object number, 94 at most, so bit 7 is clear and the cell reads as taken.
    ObjGridSet(cell, (r / 41) * 2);
    obj::Set8(r, obj::kDirection, d);
    obj::Set8(r, obj::kFacing, d - 1);
    if (map == kMapWalkMarks) {
        // Two script marks set the walking speed here; with another mark the level stays. It has
        // to be settled before the speeds are computed below.
        const uint32_t marker = EmuGetObjectScriptMark();
        if (marker == 0x5758) obj::Set8(r, obj::kSpeedLevel, 1);
        if (marker == 0x5766) obj::Set8(r, obj::kSpeedLevel, 0);
    }
    EmuSetY(r);
    SetSpeedFromDirection(r);
}

// Works on the current object, so the leader must have been made current. The result is a level
// for the multiplier table: 2 is one pixel a call, 3 two and 4 four.
void NFldSetLeaderSpeed() {
    const uint32_t r = wram::kCurrentObject.Get();
    if ((wram::kEventFlags448.Get() & 0x02) != 0) {
        UiDashShoesSetFieldCondition(0);
        obj::Set8(r, obj::kSpeedLevel, 2);
    } else {
        UiDashShoesSetFieldCondition(1);
        const uint32_t run = (wram::kRunSetting.Get() != 0 || (wram::kPadHigh.Get() & 0x80) != 0) ? 1 : 0;
        const uint16_t map = Map();
        const bool shoesBarred = map == kMapsNoShoes[0] || map == kMapsNoShoes[1] || map == kMapsNoShoes[2];
        // Shoes switched on add a level to walking and running. Switched off they hold the leader
        // at 2, even with the run button down. Without shoes, or on the barred maps, running gives
        // 3.
        if ((wram::kEquipFlags.Get() & 0x20) != 0 && !shoesBarred)
            obj::Set8(r, obj::kSpeedLevel, UiDashShoesIsOn() ? 3 + run : 2);
        else
            obj::Set8(r, obj::kSpeedLevel, 2 + run);
    }
    if (Map() == kMapRunCap && EventScriptRuns()) NFldCapObjectSpeed(3);
}

void NFldCapObjectSpeed(int n) { CapSpeed(static_cast<uint32_t>(n)); }

void NFldApplyMapSpeedRules() {
    const uint16_t map = Map();
    if (map == kMapSlowWalk) {
        // One pixel per call at most while an event runs; outside events the level is left alone.
        if (EventScriptRuns()) NFldCapObjectSpeed(2);
    } else if (map == kMapTilePatch) {
        // Column 60, row 20, in both layers: the maps are stored 256 cells to a row. The same
        // values are written again on each call.
        EmuMapWrite8(wram::kLayerMap0 + 20 * 256 + 60, 146);
        EmuMapWrite8(wram::kLayerMap1 + 20 * 256 + 60, 82);
    }
}

void NFldRedirectMap385() {
    if (Map() != kMapRedirect) return;
    wram::kDestinationMap.Set(kMapRedirect);
    // Sets two neighbouring bytes at once, low byte first: 2 for x and 6 for the byte behind it.
    wram::kDestinationTileX.Word().Set(0x0602);
    EmuMapWrite8(wram::kEventVariables, 0);
    wram::kMapEntryFlags.Set(0);
    // Raised last, when the destination is complete.
    wram::kMapLoadPending.Set(1);
}

}  // extern "C"
