// The ground script of the world map: its run loop and its commands (the party's scripted
// walks and steps, poses and facings, flag tests and changes, the navigation map, the
// hand-over to a field map, waits and the end). The castle commands are in
// castle_commands.cpp.
#include "game/worldmap/ground_script.h"

#include <array>
#include <cstdio>

#include "game/worldmap/ground_travel.h"
#include "game/worldmap/terrain_table.h"
#include "game/worldmap/worldmap_sprites.h"
#include "store/param_record.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "bridges/port_bridges.h"
#include "machine/wram.h"
#include "render/world_scene.h"
#include "screens/field_overlays.h"
#include "wram/worldmap.h"

using namespace wram::wm;

namespace {

constexpr uint8_t kScriptRuns = 0x01, kArrivalDue = 0x02, kRerun = 0x04, kOnRaisedTile = 0x10, kSpriteHidden = 0x20;
constexpr uint32_t kNaviMapClosePoint = 0xFA54A6;
constexpr uint32_t kUiFlagNoIcons = 4;
constexpr uint32_t kMainFlagCount = 1792;
constexpr uint8_t kFlagMasks[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

uint32_t ScriptBase() { return kWmScriptBank.Get() << 16 | kWmScriptPointerWord.Get(); }

// The script byte k places after the current offset (24-bit sum, mapped by the bank rule).
uint32_t ArgByte(uint32_t k) {
    const uint32_t game = (ScriptBase() + kWmScriptOffset.Get() + k) & 0xFFFFFF;
    return EmuMapRead8(EmuLong24ToAddress(game));
}
uint32_t ArgWord(uint32_t k) { return ArgByte(k) | ArgByte(k + 1) << 8; }
void Advance(uint32_t n) { kWmScriptOffset.Set(kWmScriptOffset.Get() + n); }

void SetFlags(uint8_t bits) { kWmScriptFlags.Set(kWmScriptFlags.Get() | bits); }
void ClearFlags(uint8_t bits) { kWmScriptFlags.Set(kWmScriptFlags.Get() & ~bits); }

// A jump to the 3-byte target at the offset; `bankOffset` is added to its bank byte.
void JumpToTarget(uint32_t bankOffset) {
    const uint32_t t0 = ArgByte(0), t1 = ArgByte(1), t2 = ArgByte(2);
    EmuWord{kWmLongPointer}.Set(t0 | t1 << 8);
    kWmScriptPointerWord.Set(EmuWord{kWmLongPointer}.Get());
    kWmScriptBank.Set((t2 + bankOffset) & 0xFF);
    kWmScriptOffset.Set(0);
}
void Jump() { JumpToTarget(kWmScriptBaseBank); }
void SkipTarget() { Advance(3); }

// Routines of the world-map sprite slots run with the index registers 8 bits wide.
void WithByteIndexes(void (*routine)()) {
    emu::Put<16>(emu::kX, emu::Get<8>(emu::kX));
    emu::Put<16>(emu::kY, emu::Get<8>(emu::kY));
    routine();
}

// A velocity component of `m` sixteenths (0-255) in direction `sign`; a negative one is
// the 8-bit complement with the high byte 0xFF. Zero stays zero either way.
uint32_t Velocity(int sign, uint32_t m) {
    m &= 0xFF;
    if (sign >= 0 || m == 0) return sign == 0 ? 0 : m;
    return 0xFF00 | ((0x100 - m) & 0xFF);
}

// A move's tile check: leaving for a tile without the raised bit lowers the party frame.
void TileCheck(int dx, int dy) {
    emu::Put<16>(emu::kX, static_cast<uint32_t>(dx) & 0xFFFF);
    emu::Put<16>(emu::kY, static_cast<uint32_t>(dy) & 0xFFFF);
    WmGetTileProperties();
    if ((emu::Get<16>(emu::kA) & kWmTileRaised) == 0) {
        // A 16-bit AND of the flag bytes: the travel flags after them keep their value.
        const uint32_t w = EmuMapRead16(kWmScriptFlags.address);
        EmuMapWrite16(kWmScriptFlags.address, w & 0xFFEF);
    }
}

struct Move {
    int8_t vx, vy;  // in units of the step speed
    uint8_t facing;
    int8_t dx, dy;
};
void ApplyMove(const Move& m) {
    const uint32_t s = kWmStepSpeed.Get();
    auto component = [&](int units) {
        const uint32_t magnitude = (units == 2 || units == -2) ? (s << 1) & 0xFF : s;
        return Velocity(units, magnitude);
    };
    kWmGroundVelX.Set(component(m.vx));
    kWmGroundVelY.Set(component(m.vy));
    kWmGroundFacing.Set(m.facing);
    TileCheck(m.dx, m.dy);
}

// ---- commands -------------------------------------------------------------------------

uint32_t Opcode() { return kWmScriptOpcode.Get(); }

// 0x00-0x7F: the party sprite with this frame.
bool PartyPose() {
    kWmLeaderSpriteFrame.Set(Opcode());
    WithByteIndexes(WmPlacePartySprite);
    return true;
}

// 0x80-0x9F: a walk of 1 to 8 frames in one of four directions.
bool Walk() {
    static constexpr Move kMoves[4] = {
        {0, -1, 0, 0, -1}, {1, 0, 1, 1, 0}, {0, 1, 2, 0, 1}, {-1, 0, 3, -1, 0}};
    const uint32_t op = Opcode();
    if (kWmScriptCounter.Get() == 0) {
        kWmScriptCounter.Set(((op >> 2) & 7) + 1);
        SetFlags(kRerun);
    }
    ApplyMove(kMoves[op & 3]);
    kWmScriptCounter.Set(kWmScriptCounter.Get() - 1);
    if (kWmScriptCounter.Get() == 0) ClearFlags(kRerun);
    return false;
}

// 0xA0-0xAB: one frame of a diagonal or a knight's-move step.
bool OneFrameStep() {
    static constexpr Move kSteps[12] = {
        {1, -1, 0, 1, -1},  {1, 1, 2, 1, 1},    {-1, 1, 2, -1, 1},  {-1, -1, 0, -1, -1},
        {1, -2, 0, 1, -2},  {2, -1, 1, 2, -1},  {2, 1, 1, 2, 1},    {1, 2, 2, 1, 2},
        {-1, 2, 2, -1, 2},  {-2, 1, 3, -2, 1},  {-2, -1, 3, -2, -1}, {-1, -2, 0, -1, -2}};
    const uint32_t op = Opcode();
    if (op == 0xA1 || op == 0xA3) {
        GfxWorldCastleSetMoving();
        wm_ground::ShowNaviMap();
    }
    ApplyMove(kSteps[op - 0xA0]);
    return false;
}

bool ConditionHolds(uint32_t word) {
    EmuWord{kWmArgs + 2}.Set(word);
    const uint32_t flag = word & 0x7FFF;
    EmuByte{kWmArgs + 4}.Set(kFlagMasks[word & 7]);
    const bool set = (EmuMapRead8(kEmuEventFlags + (flag >> 3)) & EmuByte{kWmArgs + 4}.Get()) != 0;
    return set != ((word & 0x8000) != 0);
}

// 0xAC-0xB7: jump unless all conditions hold; 0xB8-0xBF: jump unless one holds.
bool FlagCondition() {
    const uint32_t op = Opcode();
    const uint32_t n = (op & 7) + 1;
    const bool any = op >= 0xB8;
    const uint32_t first = kWmScriptOffset.Get();
    Advance(2 * n);
    EmuByte{kWmArgs}.Set(n);
    bool decided = false;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t at = (first + 2 * i) & 0xFFFF;
        const uint32_t game = (ScriptBase() + at) & 0xFFFFFF;
        const uint32_t word = EmuMapRead8(EmuLong24ToAddress(game)) |
                              EmuMapRead8(EmuLong24ToAddress((game + 1) & 0xFFFFFF)) << 8;
        EmuByte{kWmArgs}.Set(n - i - 1);
        const bool holds = ConditionHolds(word);
        if (any && holds) {
            SkipTarget();
            decided = true;
            break;
        }
        if (!any && !holds) {
            Jump();
            decided = true;
            break;
        }
    }
    if (!decided) {
        if (any) Jump();
        else SkipTarget();
    }
    return true;
}

bool SpeedFour() {
    kWmStepSpeed.Set(4);
    return true;
}
// 0xC1-0xC4.
bool SpeedClosingIcons() {
    WmCloseMenuIconAndHint();
    kWmStepSpeed.Set(8u << (Opcode() - 0xC1));
    return true;
}

// 0xC5-0xC7.
bool ParkedVehicleTile() {
    kWmAirshipMarkerX.Set(ArgByte(0));
    kWmAirshipMarkerY.Set(ArgByte(1));
    Advance(2);
    return true;
}

// 0xC8 sets, 0xC9 clears an event flag; flags past the 1792 of the store are left alone.
bool ChangeFlag() {
    const uint32_t w = ArgWord(0);
    Advance(2);
    if (w >= kMainFlagCount) {
        std::fprintf(stderr, "[worldmap] ground script: flag word 0x%04X is past the event flags; unchanged\n", w);
        return true;
    }
    const uint32_t at = kEmuEventFlags + (w >> 3);
    const uint8_t mask = kFlagMasks[w & 7];
    const uint8_t v = EmuMapRead8(at);
    EmuMapWrite8(at, Opcode() == 0xC8 ? (v | mask) : (v & ~mask));
    return true;
}

// 0xCA-0xCF: a facing and its walking frame.
bool FaceDirection() {
    const uint32_t op = Opcode();
    kWmGroundFacing.Set(op <= 0xCC ? 0 : op - 0xCC);
    WithByteIndexes(WmUpdatePartyWalkFrame);
    return true;
}

bool ShowSprite() {
    ClearFlags(kSpriteHidden);
    return true;
}
bool HideSprite() {
    SetFlags(kSpriteHidden);
    return true;
}

// 0xD2, 0xD3: ask the world-map loop to leave for a field map.
bool Leave() {
    UiClearFlags(kUiFlagNoIcons);
    const uint32_t destination = ArgWord(0);
    kWmExitMap.Set(destination);
    if (destination & 0x200) {
        wram::kReturnPoint.map.Set(wram::kWmDestinationMap.Get() & 0x1FF);
        wram::kReturnPoint.x.Set(kWmGroundTileX.Get());
        wram::kReturnPoint.y.Set(kWmGroundTileY.Get());
        wram::kReturnPoint.movement.Set(kWmGroundFacing.Get());
        cMobileAdditionalParam::SetExtraByte(static_cast<uint8_t>(kWmGroundFacing.Get() + 1));
    }
    kWmExitPosition.Set(ArgWord(2));
    // The fifth argument and the byte after the command, as one word.
    uint32_t entrance = ArgWord(4);
    if (Opcode() == 0xD3) entrance |= 0x40;
    kWmScriptTimer.Set(entrance);
    Advance(5);
    kWmLeaveRequest.Set(kWmLeaveRequest.Get() - 1);
    const uint32_t base = (ScriptBase() + kWmScriptOffset.Get()) & 0xFFFFFF;
    kWmScriptPointerWord.Set(base & 0xFFFF);
    kWmScriptBank.Set(base >> 16);
    return false;
}

// 0xD4: jump unless A went down this frame.
bool NewAButton() {
    if (wram::kPressedButtons.Low().Get() & 0x80) SkipTarget();
    else Jump();
    return true;
}

// 0xD5: jump (to an absolute target) unless the party faces the given way.
bool FacingCondition() {
    const uint32_t b = ArgByte(0);
    Advance(1);
    if (b == kWmGroundFacing.Get()) SkipTarget();
    else JumpToTarget(0);
    return true;
}

bool BrightnessFull() {
    kWmTargetBrightness.Set(0x0F);
    return true;
}
bool BrightnessOff() {
    kWmTargetBrightness.Set(0);
    return true;
}

// 0xDA-0xDD: the navigation map and the field overlays close.
bool CloseNaviMap() {
    UiNaviMapClose();
    WmCloseMenuIconAndHint();
    kWmStateFlags.Set(kWmStateFlags.Get() | 0x01);
    WmCloseFieldOverlays();
    WmCloseNaviMapMarkers();
    return true;
}

// 0xDE-0xDF.
bool OpenNaviMap() {
    wm_ground::ShowNaviMap();
    kWmStateFlags.Set(kWmStateFlags.Get() & ~0x01);
    WmHideBlowIcon();
    return true;
}

// 0xE0: wait 15 + 4 (n - 1) frames.
bool Wait() {
    if (kWmScriptCounter.Get() == 0) {
        uint32_t n = ArgByte(0);
        // A count of 0 would leave the next frame reading a script byte as a count.
        if (n == 0) n = 1;
        kWmScriptCounter.Set(n);
        Advance(1);
        kWmScriptTimer.Set(15);
        SetFlags(kRerun);
    }
    kWmScriptTimer.Set(kWmScriptTimer.Get() - 1);
    if (kWmScriptTimer.Get() == 0) {
        kWmScriptCounter.Set(kWmScriptCounter.Get() - 1);
        if (kWmScriptCounter.Get() == 0) ClearFlags(kRerun);
        else kWmScriptTimer.Set(4);
    }
    return false;
}

// 0xE1-0xFC: object type 5 draws the party (0xFC opens the navigation map first).
bool PartyObject() {
    if (Opcode() == 0xFC) wm_ground::ShowNaviMap();
    kWmSceneNumber.Set(5);
    return true;
}

bool CastleSinks() { return wm_ground::CastleSinks(); }
bool CastleRises() { return wm_ground::CastleRises(); }

// 0xFF: the end of the script.
bool End() {
    UiClearFlags(kUiFlagNoIcons);
    if (UiNaviMapIsActive() != 0) {
        EmuMapWrite16(kWmStateFlags.address, EmuMapRead16(kWmStateFlags.address) & ~1u);
        UiNaviMapClose();
        UiNaviMapOpen();
        UiNaviMapShow();
        WmUpdateNaviMapMarkers();
    }
    ClearFlags(kScriptRuns | kArrivalDue);
    return false;
}

// The dispatch table, one routine per opcode.
constexpr std::array<wm_ground::Command, 256> MakeTable() {
    std::array<wm_ground::Command, 256> t{};
    for (uint32_t op = 0; op < 256; ++op) {
        wm_ground::Command c = nullptr;
        if (op < 0x80) c = PartyPose;
        else if (op < 0xA0) c = Walk;
        else if (op < 0xAC) c = OneFrameStep;
        else if (op < 0xC0) c = FlagCondition;
        else if (op == 0xC0) c = SpeedFour;
        else if (op < 0xC5) c = SpeedClosingIcons;
        else if (op < 0xC8) c = ParkedVehicleTile;
        else if (op < 0xCA) c = ChangeFlag;
        else if (op < 0xD0) c = FaceDirection;
        else if (op == 0xD0) c = ShowSprite;
        else if (op == 0xD1) c = HideSprite;
        else if (op < 0xD4) c = Leave;
        else if (op == 0xD4) c = NewAButton;
        else if (op == 0xD5) c = FacingCondition;
        else if (op < 0xD9) c = BrightnessFull;
        else if (op == 0xD9) c = BrightnessOff;
        else if (op < 0xDE) c = CloseNaviMap;
        else if (op < 0xE0) c = OpenNaviMap;
        else if (op == 0xE0) c = Wait;
        else if (op < 0xFD) c = PartyObject;
        else if (op == 0xFD) c = CastleSinks;
        else if (op == 0xFE) c = CastleRises;
        else c = End;
        t[op] = c;
    }
    return t;
}
constexpr std::array<wm_ground::Command, 256> kGroundCommands = MakeTable();

}  // namespace

namespace wm_ground {
void ShowNaviMap() {
    UiNaviMapOpen();
    UiNaviMapSetSize(1);
    UiNaviMapRefresh();
    UiNaviMapShow();
}
}  // namespace wm_ground

extern "C" {

void WmRunGroundScript() {
    emu::Push<8>(EmuFlags);
    kWmGroundVelX.Set(0);
    kWmGroundVelY.Set(0);
    bool rerun = (kWmScriptFlags.Get() & kRerun) != 0;
    for (uint32_t dispatched = 0;; ++dispatched) {
        if (dispatched == kWmGroundScriptCommandLimit) {
            // A script that never ends a frame would hold the game here for good.
            std::fprintf(stderr, "[worldmap] ground script at %06X ran %u commands in one frame; it is ended\n",
                         ScriptBase(), kWmGroundScriptCommandLimit);
            ClearFlags(kScriptRuns | kArrivalDue);
            break;
        }
        uint32_t op;
        if (rerun) {
            op = kWmScriptOpcode.Get();
            rerun = false;
        } else {
            op = ArgByte(0);
            kWmScriptOpcode.Set(op);
            Advance(1);
        }
        emu::Put<16>(emu::kA, op * 2);
        emu::Put<16>(emu::kX, op * 2);
        if (op == 0xFF || op == 0xD3) EmuAllowVirtualPad();
        else EmuSuppressVirtualPad();
        UiNaviMapRefresh();
        const uint32_t next = (kWmScriptBank.Get() << 16) + kWmScriptOffset.Get() + kWmScriptPointerWord.Get();
        if (next == kNaviMapClosePoint) UiNaviMapClose();
        if (!kGroundCommands[op]()) break;
    }
    EmuFlags = emu::PullRaw<8>() & 3;
}

// Keeps the field menu icon and the navigation hint closed until the UI flag 4 is cleared.
void WmCloseMenuIconAndHint() {
    if (UiTestFlags(kUiFlagNoIcons) != 0) return;
    UiSetFlags(kUiFlagNoIcons);
    UiFieldMenuIconClose();
    UiNaviHintClose();
}

}  // extern "C"
