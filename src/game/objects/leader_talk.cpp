// Talking to the object the leader faces: the object on the faced cell when its level can
// be reached from the leader's, or, across a counter (a wall tile), the object on the cell
// beyond. The per-script rules decide whether the talk starts now or only the action
// bubble shows; a started talk turns the object towards the leader, puts both under event
// control and points the event interpreter at the object's script.
#include <algorithm>
#include <iterator>

#include "screens/field_overlay_bridges.h"
#include "game/field/field_events.h"
#include "game/field/field_game.h"
#include "game/objects/leader_actions.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "native/field_mode.h"
#include "native/object_record.h"
#include "screens/field_overlays.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

constexpr uint8_t kFullBrightness = 0xF0;
constexpr uint16_t kActionButton = 0x0080;
constexpr uint8_t kWallTile = 0x07;     // first property byte: bits 0-2 all set
constexpr uint8_t kNotAWall = 0xF7;     // ... except this value
constexpr uint8_t kHighestObjectMark = 0x5E;  // grid bytes above name no object of the table

constexpr int8_t kFacingStepX[4] = {0, 1, 0, -1};
constexpr int8_t kFacingStepY[4] = {-1, 0, 1, 0};
constexpr uint8_t kFacingPoseTable[4] = {0x04, 0x47, 0x01, 0x07};

// The talk of this script hides the leader behind other sprites; starting it puts the
// leader's sprite slot back to normal.
constexpr uint16_t kScriptWithNormalSlot = 0x78D2;
constexpr uint16_t kNormalSpriteSlot = 0x00F8;

// UiFlags bits of the talk.
constexpr uint32_t kUiBubble = 0x01;
constexpr uint32_t kUiPressMarked = 0x08;
constexpr uint32_t kUiTalkPending = 0x10;
constexpr uint32_t kUiApproach = 0x20;
constexpr uint32_t kUiMute = 0x40;

// Per-script rules, keyed by the object's 16-bit event script address.
constexpr uint16_t kNeverTalkScripts[] = {0x5EA9, 0x0000};
constexpr uint16_t kMuteScripts[] = {0x19A5, 0x19DC, 0x1361, 0xAAA9, 0xF6E1};
constexpr uint16_t kPressMarkedScripts[] = {0x19A5, 0x19DC, 0x1361, 0xAAA9};
constexpr uint16_t kApproachScripts[] = {0x4CF0, 0x1F3F, 0x197B, 0x675E, 0x6D87, 0xD6E1, 0x7988};
// Five scripts, each muted by its own flag: 0x743C by 506 ... 0x7488 by 510.
constexpr uint16_t kFlagMutedScripts[] = {0x743C, 0x744F, 0x7462, 0x7475, 0x7488};
constexpr uint32_t kFirstFlagMutingThem = 506;

template <size_t N>
bool In(const uint16_t (&list)[N], uint16_t script) {
    return std::find(std::begin(list), std::end(list), script) != std::end(list);
}

bool Flag(uint32_t n) { return EvtTestFlag(n) != 0; }
bool PortFlag(int n) { return (EvtTestPortFlagMapped(n) & 0xFF) != 0; }

bool Vetoed(uint16_t script) {
    switch (script) {
    case 0x6EF8: return !((Flag(496) && Flag(497)) || Flag(504));
    case 0x6F56: return !Flag(6) || Flag(511);
    case 0x3DC1: return Flag(122) && !Flag(131);
    default: return false;
    }
}

bool MutedByFlags(uint16_t script) {
    switch (script) {
    case 0x7CF7: return !Flag(11);
    case 0x7D09: return !Flag(164);
    case 0x5366: return !Flag(179) && !Flag(180) && !Flag(496);
    case 0x0DA9: return Flag(437);
    case 0x0807: return !PortFlag(104) || !PortFlag(105) || !PortFlag(106);
    case 0x1065: return !PortFlag(109) || !PortFlag(110) || !PortFlag(111);
    default: break;
    }
    for (size_t i = 0; i < std::size(kFlagMutedScripts); ++i)
        if (script == kFlagMutedScripts[i]) return Flag(kFirstFlagMutingThem + i);
    return false;
}

uint32_t Mode(uint32_t r) { return obj::Get8(r, obj::kControl) & 0x0F; }

// The record offset of the object a grid byte names, or -1 for none. Grid bytes are twice
// the object number; the table has 49 words, so a byte past the last map object names none.
int32_t ObjectOfGridByte(uint8_t g) {
    if ((g & 0x80) != 0 || g > kHighestObjectMark) return -1;
    return EmuMapRead16(wram::kObjectRecordOffsetTable + 2u * (g >> 1));
}

// Whether the leader on its level can talk to an object standing on ground v.
bool LevelAllows(uint8_t v) {
    const uint8_t c = EmuMapRead8(wram::kMaskFlagsB8) & 7;
    const uint8_t level = EmuMapRead8(wram::kMaskFlagB2);
    switch (c) {
    case 1: return (v & 7) != 2;
    case 2: return (v & 2) != 0;
    case 3: return (v & 4) == 0;
    default: return level == v || (level == 1 && (v & 4) != 0);
    }
}

// The faced cell as NFldGetFacingTile left it: column in the low byte, row in the high.
uint32_t FacedCell() { return wram::kScratch1E.Get(); }

// Across a counter: the object on the cell beyond the faced wall tile, or -1.
int32_t TargetAcrossCounter(uint32_t leader) {
    const uint32_t cell = FacedCell();
    const uint8_t tile = EmuMapRead8(wram::kLayerMap0 + cell);
    const uint8_t p = EmuMapRead8(wram::kMetatileAttrB + tile);
    if (p == kNotAWall || (p & kWallTile) != kWallTile) return -1;
    const uint32_t facing = obj::Get8(leader, obj::kFacing) & 3;
    const uint8_t column = static_cast<uint8_t>((cell & 0xFF) + kFacingStepX[facing]) & wram::kLayer0WidthMask.Get();
    const uint8_t row = static_cast<uint8_t>((cell >> 8) + kFacingStepY[facing]) & wram::kLayer0HeightMask.Get();
    wram::kScratch1E.Set(static_cast<uint16_t>(row << 8 | column));
    return ObjectOfGridByte(ObjGridGet(static_cast<uint32_t>(row) << 8 | column));
}

bool Pressed() { return EmuWasTapped() != 0 || (wram::kHeldButtons.Get() & kActionButton) != 0; }

}  // namespace

extern "C" {

// Called by the leader movement on its field frames.
void ObjLeaderTalk() {
    if (wram::kBrightness.Get() != kFullBrightness) return;
    if (wram::kMainMenuRequest.Get() != 0 || wram::kMapLoadPending.Get() != 0) return;
    if (!fld::EventIsIdle()) return;
    const uint32_t leader = wram::kActiveLeader.Get();
    if (Mode(leader) != obj::kModePlayer) return;
    if (wram::kWindowAnimState.Get() != 0) return;  // a field effect runs
    const uint32_t q = ObjNumberOf(leader);

    const int pressed = Pressed() ? 1 : 0;

    emu::Put<16>(emu::kA, obj::Get8(leader, obj::kFacing) + 1);
    EmuSetY(leader);
    NFldGetFacingTile();

    // The object on the faced cell, if its level is reachable; the leader's own grid mark
    // counts as an empty cell.
    int32_t target = -1;
    const uint8_t g = ObjGridGet(FacedCell());
    const int32_t direct = (g >> 1) == q ? -1 : ObjectOfGridByte(g);
    if (direct >= 0) {
        if ((obj::Get8(direct, obj::kControl) & 0x40) != 0) return;  // touched, never talked to
        if (LevelAllows(obj::Get8(direct, obj::kGround))) target = direct;
    }
    if (target < 0) target = TargetAcrossCounter(leader);
    if (target < 0) return;
    const uint32_t t = static_cast<uint32_t>(target);

    if (Mode(t) == obj::kModeHeld) return;  // still coming back from an event
    obj::Set8(t, obj::kSavedControl, Mode(t));

    const uint32_t visited = wram::kCurrentObject.Get();
    const uint8_t f = (obj::Get8(visited, obj::kFacing) + 2) & 3;  // towards the leader
    wram::kScratch1A.Set(f);
    const uint8_t oldFacing8 = static_cast<uint8_t>(obj::Get8(t, obj::kFacing) << 3);
    EmuMapWrite8(wram::kScratch1A.address + 1, oldFacing8);
    obj::Set8(t, obj::kBehaviour, (obj::Get8(t, obj::kBehaviour) & 0xE7) | oldFacing8);

    if (ObjTalkScriptRules(obj::Get16(t, obj::kEventAddress), pressed) != 0) return;
    if (ObjTalkPrompt(pressed) != 0) return;

    const bool keepsFacing = (obj::Get8(t, obj::kControl) & 0x20) != 0 ||
                             (UiTestFlags(kUiApproach) != 0 && EmuGetBlowIconMode() == 2);
    if (!keepsFacing) {
        obj::Set8(t, obj::kFacing, f);
        obj::Set8(t, obj::kPose, kFacingPoseTable[f]);
    }

    EmuClearTapped();
    obj::Set8(t, obj::kControl, (obj::Get8(t, obj::kControl) & 0xF0) | obj::kModeHeld);

    const uint16_t script = obj::Get16(t, obj::kEventAddress);
    const uint8_t bank = static_cast<uint8_t>(fld::EventScriptBank() + obj::Get8(t, obj::kEventAddress + 2));
    fld::SetEventPointer(script, bank);
    wram::kEventLoopStartOffset1.Set(script);
    wram::kEventLoopStartBank1.Set(bank);
    if (script == kScriptWithNormalSlot && bank == fld::EventScriptBank())
        wram::kLeaderSpriteSlot.Set(kNormalSpriteSlot);
    fld::ArmEventCallStack();

    obj::Set8(visited, obj::kSavedControl, obj::Get8(visited, obj::kControl));
    obj::Set8(visited, obj::kControl, obj::kModeHeld);

    FldRestoreWindowLineTables();  // closes the map name
}

int ObjTalkScriptRules(int scriptArg, int pressed) {
    const uint16_t script = static_cast<uint16_t>(scriptArg);
    if (In(kNeverTalkScripts, script)) return 1;
    if (Vetoed(script)) return 1;

    UiClearFlags(kUiMute);
    bool marked = false;
    if (MutedByFlags(script) || In(kMuteScripts, script)) {
        UiSetFlags(kUiMute);
        marked = true;
    }
    UiClearFlags(kUiPressMarked);
    if (pressed == 1 && In(kPressMarkedScripts, script)) {
        UiSetFlags(kUiPressMarked);
        marked = true;
    }
    UiClearFlags(kUiApproach);
    if (!marked && In(kApproachScripts, script)) {
        UiSetFlags(kUiApproach);
        EmuSetBlowIconMode(0);
    }
    UiSetFlags(kUiTalkPending);
    return 0;
}

int ObjTalkPrompt(int pressed) {
    if (UiTestFlags(kUiApproach) != 0) {
        EmuSetBlowIconMode(pressed == 1 ? 1 : 2);
        return 0;
    }
    if (pressed == 1) return 0;
    if (UiTestFlags(kUiMute) == 0) {
        UiSetFlags(kUiBubble);
        EmuRequestEventBlowIcon(1);
    }
    UiClearFlags(kUiTalkPending);
    return 1;
}

}  // extern "C"
