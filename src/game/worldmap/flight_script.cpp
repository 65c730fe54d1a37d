// The flight script: a byte-coded script of the ROM image that flies the vehicle in the
// perspective views by simulated buttons, sets flight variables, tests and changes event
// flags, starts battles and scene programs and asks to leave the world map.
#include <array>
#include <cstdio>

#include "game/field/field_regs.h"
#include "game/worldmap/flight_travel.h"
#include "game/worldmap/scene_programs.h"
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_graphics.h"
#include "game/worldmap/worldmap_script_common.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "bridges/port_bridges.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "render/event_effects.h"
#include "screens/field_overlays.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/sound.h"
#include "wram/worldmap.h"

namespace {

namespace wm = wram::wm;
using wmscript::Advance;
using wmscript::ScriptByte;
using wmscript::ScriptWord;

constexpr uint32_t kBattleFormationTable = 0x087FF88E;  // two formation words an entry
constexpr uint32_t kGraphicsSetPointer = 0x0873AED7;    // 3-byte source of the 0xF4 set
constexpr uint32_t kGraphicsSetPalette = 0x0871D24C;    // 32 bytes
constexpr uint32_t kSpritePalette0 = wram::wm::kWmPaletteWork + 0x100;
constexpr uint32_t kNaviMapScriptPlace = 0xFC3F5E;      // game address of ROM 0x087C3F5E
constexpr uint32_t kDisplayControl = 0x03007100;

void WarnOnce(bool& said, const char* text, uint32_t value) {
    if (said) return;
    said = true;
    std::fprintf(stderr, text, static_cast<unsigned>(value));
}

uint32_t Flags() { return wm::kWmScriptFlags.Get(); }
void SetFlags(uint32_t bits) { wm::kWmScriptFlags.Set(Flags() | bits); }
void ClearFlags(uint32_t bits) { wm::kWmScriptFlags.Set(Flags() & ~bits); }

// A command answers true when it ends the frame, false when the next command follows.
using Command = bool (*)(uint32_t op);
constexpr bool kEnd = true, kContinue = false;

// ---- movement ------------------------------------------------------------------------

// Holds the opcode's buttons for count + 1 frames.
bool Movement(uint32_t op) {
    if ((Flags() & 4) == 0) {
        wm::kWmScriptCounter.Set(ScriptByte(0));
        Advance(1);
        SetFlags(4);
    }
    uint32_t pad = 0;
    if (op & 0x01) pad |= 0x0030;
    if (op & 0x02) pad |= 0x8000;
    if (op & 0x04) pad |= 0x0080;
    pad |= ((op >> 3) & 0x0F) << 8;
    wm::kWmScriptPad.Set(pad);
    if (wm::kWmScriptCounter.Get() != 0) {
        wm::kWmScriptCounter.Set(wm::kWmScriptCounter.Get() - 1);
    } else {
        ClearFlags(4);
    }
    return kEnd;
}

// ---- conditional jumps -----------------------------------------------------------------

// 0x80-0xB7 jump unless all conditions hold; 0xB8-0xBF jump unless one holds.
bool ConditionalJump(uint32_t op) {
    const uint32_t n = (op & 7) + 1;
    const bool all = op < 0xB8;
    bool jump = all ? false : true;
    for (uint32_t i = 0; i < n; ++i) {
        const bool holds = wmscript::ConditionHolds(ScriptWord(2 * i));
        if (all && !holds) {
            jump = true;
            break;
        }
        if (!all && holds) {
            jump = false;
            break;
        }
    }
    Advance(2 * n);
    if (jump) {
        wmscript::Jump();
    } else {
        Advance(3);
    }
    return kContinue;
}

// ---- stores and flags ------------------------------------------------------------------

bool StoreTravelLocks(uint32_t) {
    wm::kWmViewFlags.Set(ScriptByte(0));
    Advance(1);
    return kContinue;
}

// 0xC1-0xC7: a word to its place, one byte at a time.
bool StoreWord(uint32_t op) {
    static constexpr uint32_t kTargets[] = {
        wm::kWmViewHeading.address, wm::kWmMoveHeading.address, wm::kWmBankValue.address,
        wm::kWmPitchValue.address,  wm::kWmAltitude.address,    wm::kWmSpeed.address,
        wm::kWmParkedVehicleTile.address,
    };
    const uint32_t at = kTargets[op - 0xC1];
    EmuMapWrite8(at, ScriptByte(0));
    EmuMapWrite8(at + 1, ScriptByte(1));
    Advance(2);
    return kContinue;
}

// 0xC8 sets, 0xC9 clears an event flag. Only the flags of the 224-byte area change: the
// whole word would otherwise reach up to 8 KB past it.
bool ChangeEventFlag(uint32_t op) {
    const uint32_t w = ScriptWord(0);
    Advance(2);
    if (w >= wmscript::kEventFlagCount) {
        static bool said = false;
        WarnOnce(said, "[worldmap] flight script names event flag %u, past the flag area; nothing changed\n", w);
        return kContinue;
    }
    const uint32_t at = wmscript::kEventFlagArea + (w >> 3), mask = 1u << (w & 7);
    EmuMapWrite8(at, op == 0xC8 ? (EmuMapRead8(at) | mask) : (EmuMapRead8(at) & ~mask));
    return kContinue;
}

bool Battle(uint32_t) {
    const uint32_t b1 = ScriptByte(0), b2 = ScriptByte(1);
    Advance(2);
    const uint32_t index = b1 * 4 + (wram::kPlayTimeClockFrames.Get() >= 45 ? 2 : 0);
    wram::kFormationNumber.Set(EmuMapRead16(kBattleFormationTable + index));
    wram::kBattleBackground.Word().Set(b2);
    wram::kBattleByte4.Set(0);
    wm::kWmStateFlags.Set(wm::kWmStateFlags.Get() | 0x02);
    return kEnd;
}

bool ClearBit5(uint32_t) {
    ClearFlags(0x20);
    return kContinue;
}

bool SetBit5(uint32_t) {
    SetFlags(0x20);
    return kContinue;
}

// 0xD2, 0xD3: leave for a field map. The third word takes the byte after the command as
// its high byte.
bool Leave(uint32_t op) {
    const uint32_t destination = ScriptWord(0);
    wm::kWmExitMap.Set(destination);
    if (destination & 0x200) {
        wram::kReturnPoint.map.Set(wram::kDestinationMap.Get() & 0x1FF);
        const uint32_t column = (wm::kWmPositionX.Get() >> 4) & 0xFF, row = (wm::kWmPositionY.Get() >> 4) & 0xFF;
        wram::kReturnPoint.x.Word().Set(row << 8 | column);
    }
    wm::kWmExitPosition.Set(ScriptWord(2));
    uint32_t entrance = ScriptWord(4);
    if (op == 0xD3) entrance |= 0x40;
    wm::kWmExitVehicleState.Word().Set(entrance);
    Advance(5);
    wm::kWmExitRequest.Word().Set(wm::kWmExitRequest.Word().Get() - 1);
    // The pointer alone names the next command from now on.
    const uint32_t p = wm::kWmScriptPointer;
    const uint32_t pointer = EmuMapRead8(p) | EmuMapRead8(p + 1) << 8 | EmuMapRead8(p + 2) << 16;
    const uint32_t folded = pointer + wm::kWmScriptOffset.Get();
    EmuMapWrite8(p, folded);
    EmuMapWrite8(p + 1, folded >> 8);
    EmuMapWrite8(p + 2, folded >> 16);
    return kEnd;
}

bool BrightnessFull(uint32_t) {
    wm::kWmTargetBrightness.Set(0x0F);
    return kContinue;
}

bool BrightnessOff(uint32_t) {
    wm::kWmTargetBrightness.Set(0);
    return kContinue;
}

bool OpenSelector(uint32_t) {
    UiLrSelectOpen();
    wm::kWmGroundRequests.Set(wm::kWmGroundRequests.Get() | 0x06);
    EmuMapWrite8(wm::kWmEffectPiece, 0);
    return kContinue;
}

bool ClearSelectorMode(uint32_t) {
    wm::kWmGroundRequests.Set(wm::kWmGroundRequests.Get() & ~0x04u);
    return kContinue;
}

bool ClearSelectorBit1(uint32_t) {
    wm::kWmGroundRequests.Set(wm::kWmGroundRequests.Get() & ~0x02u);
    return kContinue;
}

bool CloseNaviMap(uint32_t) {
    UiNaviMapClose();
    wm::kWmStateFlags.Set(wm::kWmStateFlags.Get() | 0x01);
    WmCloseFieldOverlays();
    WmCloseNaviMapMarkers();
    return kEnd;
}

bool StoreOrigins(uint32_t) {
    wm::kWmScreenOriginX.Low().Set(ScriptByte(0));
    wm::kWmScreenOriginY.Low().Set(ScriptByte(1));
    Advance(2);
    return kContinue;
}

void OpenNaviMap() {
    UiNaviMapOpen();
    UiNaviMapSetSize(1);
    UiNaviMapRefresh();
    UiNaviMapShow();
}

bool ShowNaviMap(uint32_t) {
    OpenNaviMap();
    wm::kWmStateFlags.Set(wm::kWmStateFlags.Get() & ~0x01u);
    WmHideBlowIcon();
    return kContinue;
}

// Lasts 15 + 4 (n - 1) frames. A count of 0 counts as 1: left 0, the next frame would
// read a script byte as a new count.
bool Wait(uint32_t) {
    if (wm::kWmScriptCounter.Get() == 0) {
        uint32_t n = ScriptByte(0);
        if (n == 0) {
            static bool said = false;
            WarnOnce(said, "[worldmap] flight script wait of %u frames counts as 1\n", n);
            n = 1;
        }
        wm::kWmScriptCounter.Set(n);
        Advance(1);
        wm::kWmScriptTimer.Set(15);
        SetFlags(4);
    }
    wm::kWmScriptTimer.Set(wm::kWmScriptTimer.Get() - 1);
    if (wm::kWmScriptTimer.Get() != 0) return kEnd;
    wm::kWmScriptCounter.Set(wm::kWmScriptCounter.Get() - 1);
    if (wm::kWmScriptCounter.Get() == 0) {
        ClearFlags(4);
    } else {
        wm::kWmScriptTimer.Set(4);
    }
    return kEnd;
}

// ---- scene programs --------------------------------------------------------------------

// Status and data bank kept around the program (and a zero word for those that take
// one); the program starts with X = opcode x 2.
void HandOff(uint32_t op, void (*program)(), bool zeroWord = false) {
    fld::PushStatus();
    fld::PushDataBank();
    if (zeroWord) emu::Push<16>(0);
    EmuSetX(op * 2);
    program();
    if (zeroWord) emu::PullRaw<16>();
    fld::PullDataBank();
    fld::PullStatus();
}

bool Flyby(uint32_t op) {
    HandOff(op, WmRunFlybyScene);
    return kContinue;
}

bool ShakeWithBit3(uint32_t op) {
    wm::kWmHdmaFlags.Set(wm::kWmHdmaFlags.Get() | 0x08);
    GfxStartLightBarEffect(1);
    HandOff(op, WmRunShakeScene);
    GfxStopEventEffect();
    return kEnd;
}

bool ShakeWithoutBit3(uint32_t op) {
    wm::kWmHdmaFlags.Set(wm::kWmHdmaFlags.Get() & ~0x08u);
    GfxStartLightBarEffect(0);
    HandOff(op, WmRunShakeSceneEntry);
    GfxStopEventEffect();
    return kEnd;
}

// 0xF4: the second vehicle's sprite tiles and palette, then one world-map frame.
bool GraphicsSet(uint32_t) {
    WmSetVehicleVariantFlag(1);
    fld::PushStatus();
    fld::PushDataBank();
    EmuMapWrite8(kEmuNmitimen, 0);
    cpureg::kHdmaEnable.Set(0);
    EmuMapWrite8(kDisplayControl, 0x80);
    EmuNativeParamBlock[0] = 0x00;
    EmuNativeParamBlock[1] = 0x20;
    EmuNativeParamBlock[2] = 0x7E;
    for (uint32_t i = 0; i < 3; ++i) EmuNativeParamBlock[4 + i] = EmuMapRead8(kGraphicsSetPointer + i);
    WmDecompressRelocatedData();
    EmuMapWrite8(kEmuVmain, 0x80);
    EmuMapWrite16(kEmuVmadd, 0x6400);
    EmuMapWrite8(kEmuDmaChannels + 0, 0x01);
    EmuMapWrite8(kEmuDmaChannels + 1, 0x18);
    EmuMapWrite16(kEmuDmaChannels + 2, 0x2000);
    EmuMapWrite8(kEmuDmaChannels + 4, 0x7E);
    EmuMapWrite16(kEmuDmaChannels + 5, 0x1800);
    EmuMapWrite8(kEmuMdmaen, 1);
    emu::CallNative(EmuRunDmaChannels);
    for (uint32_t i = 0; i < 32; ++i) EmuMapWrite8(kSpritePalette0 + i, EmuMapRead8(kGraphicsSetPalette + i));
    EmuMapWrite8(kEmuNmitimen, 0xB1);
    // A tick counted before the interrupts were on does not end the wait.
    wm::kWmFrameTick.Set(0);
    WmWaitFrameTick(nullptr, 1, false, kWmGraphicsSetFrameLimit);
    fld::PullDataBank();
    fld::PullStatus();
    return kEnd;
}

bool SplitPalette(uint32_t op) {
    HandOff(op, WmSplitPaletteColoursEntry);
    return kContinue;
}

bool NaviMapAtOnePlace(uint32_t) {
    if (static_cast<uint32_t>(WmGetScriptAddress()) == kNaviMapScriptPlace) OpenNaviMap();
    wm::kWmSceneNumber.Set(18);
    return kContinue;
}

bool Dome(uint32_t op) {
    HandOff(op, WmRunDomeScene);
    return kContinue;
}

bool Circle(uint32_t op) {
    HandOff(op, WmRunCircleScene);
    return kContinue;
}

bool Cruise(uint32_t op) {
    HandOff(op, WmRunCruiseScene);
    return kContinue;
}

bool ObjectType16(uint32_t) {
    fld::PushStatus();
    fld::PushDataBank();
    wm::kWmSceneNumber.Set(16);
    fld::PullDataBank();
    fld::PullStatus();
    return kContinue;
}

bool PathScene(uint32_t op) {
    wm::kWmSceneNumber.Set(1);
    HandOff(op, WmRunPathScene, true);
    return kContinue;
}

bool ObjectType12(uint32_t) {
    wm::kWmSceneNumber.Set(12);
    return kContinue;
}

bool Beam(uint32_t op) {
    HandOff(op, WmRunBeamScene, true);
    return kContinue;
}

// The end: a navigation map that is up is built again; the vehicle control takes over.
bool EndOfScript(uint32_t) {
    if (UiNaviMapIsActive()) {
        UiNaviMapClose();
        UiNaviMapOpen();
        UiNaviMapShow();
    }
    ClearFlags(0x03);
    return kEnd;
}

// The command table, in opcode order.
constexpr auto kCommands = [] {
    std::array<Command, 256> t{};
    for (uint32_t op = 0x00; op <= 0x7F; ++op) t[op] = Movement;
    for (uint32_t op = 0x80; op <= 0xBF; ++op) t[op] = ConditionalJump;
    t[0xC0] = StoreTravelLocks;
    for (uint32_t op = 0xC1; op <= 0xC7; ++op) t[op] = StoreWord;
    t[0xC8] = t[0xC9] = ChangeEventFlag;
    for (uint32_t op = 0xCA; op <= 0xCF; ++op) t[op] = Battle;
    t[0xD0] = ClearBit5;
    t[0xD1] = SetBit5;
    t[0xD2] = t[0xD3] = Leave;
    for (uint32_t op = 0xD4; op <= 0xD8; ++op) t[op] = BrightnessFull;
    t[0xD9] = BrightnessOff;
    t[0xDA] = OpenSelector;
    t[0xDB] = ClearSelectorMode;
    t[0xDC] = ClearSelectorBit1;
    t[0xDD] = CloseNaviMap;
    t[0xDE] = StoreOrigins;
    t[0xDF] = ShowNaviMap;
    t[0xE0] = Wait;
    for (uint32_t op = 0xE1; op <= 0xF2; ++op) t[op] = Flyby;
    t[0xF3] = ShakeWithBit3;
    t[0xF4] = GraphicsSet;
    t[0xF5] = ShakeWithoutBit3;
    t[0xF6] = SplitPalette;
    t[0xF7] = NaviMapAtOnePlace;
    t[0xF8] = Dome;
    t[0xF9] = Circle;
    t[0xFA] = Cruise;
    t[0xFB] = ObjectType16;
    t[0xFC] = PathScene;
    t[0xFD] = ObjectType12;
    t[0xFE] = Beam;
    t[0xFF] = EndOfScript;
    return t;
}();

uint32_t Read16(uint32_t a) { return EmuMapRead16(a); }

}  // namespace

extern "C" {

int WmGetScriptAddress() {
    const uint32_t p = wm::kWmScriptPointer;
    return static_cast<int>((uint32_t{EmuMapRead8(p + 2)} << 16) + Read16(p) + wm::kWmScriptOffset.Get());
}

void WmRunFlightScript() {
    fld::PushStatus();
    bool rerun = (Flags() & 4) != 0;
    for (uint32_t run = 0;; ++run) {
        if (run == kWmFlightScriptCommandLimit) {
            // A script that never ends a frame would hang the game here.
            static bool said = false;
            WarnOnce(said, "[worldmap] flight script ran %u commands without ending a frame; script ended\n",
                     kWmFlightScriptCommandLimit);
            ClearFlags(0x03);
            break;
        }
        uint32_t op;
        if (rerun) {
            op = wm::kWmScriptOpcode.Get();
            rerun = false;
        } else {
            op = ScriptByte(0);
            wm::kWmScriptOpcode.Set(op);
            Advance(1);
        }
        EmuSetA(op * 2);
        EmuSetX(op * 2);
        if (op == 0xFF) {
            emu::CallNative(EmuAllowVirtualPad);
        } else {
            emu::CallNative(EmuSuppressVirtualPad);
        }
        emu::CallNative(UiNaviMapRefresh);
        if (kCommands[op](op)) break;
    }
    fld::PullStatus();
}

void WmApplyScriptPad() {
    const uint32_t pad = wm::kWmScriptPad.Get();
    const uint32_t rateAt = wm::kWmTurnRate;
    auto addRate = [&](uint32_t delta, bool up) {
        const uint32_t w = Read16(rateAt), high = wm::kWmTurnRateHigh.Get();
        if (up) {
            EmuMapWrite16(rateAt, w + delta);
            wm::kWmTurnRateHigh.Set(high + ((w + delta) >> 16));
        } else {
            EmuMapWrite16(rateAt, w - delta);
            wm::kWmTurnRateHigh.Set(high - (w < delta ? 1 : 0));
        }
    };
    // Turn rate: Right wins over Left; with neither it returns toward 0.
    if (pad & 0x0100) {
        addRate(0x20, false);
        if (((0xFE00 - Read16(rateAt)) & 0x8000) == 0) EmuMapWrite16(rateAt, 0xFE00);
    } else if (pad & 0x0200) {
        addRate(0x20, true);
        if (((0x201 - Read16(rateAt)) & 0x8000) != 0) EmuMapWrite16(rateAt, 0x200);
    } else if (Read16(rateAt) != 0) {
        addRate(0x10, (Read16(rateAt) & 0x8000) != 0);
    }
    // Speed: A adds, B brakes; both run when both are held.
    if (pad & 0x0080) {
        const uint32_t s = (wm::kWmSpeed.Get() + 0x40) & 0xFFFF;
        if (s < 0x801) wm::kWmSpeed.Set(s);
    }
    if (pad & 0x8000) {
        const uint32_t s = (wm::kWmSpeed.Get() - 0x80) & 0xFFFF;
        wm::kWmSpeed.Set((s & 0x8000) ? 0 : s);
    }
    // Climb rate.
    const uint32_t climb = wm::kWmClimbRate.Get();
    if (pad & 0x0800) {
        const uint32_t c = (climb - 0x20) & 0xFFFF;
        if (((c - 0xFE00) & 0x8000) == 0) wm::kWmClimbRate.Set(c);
    } else if (pad & 0x0400) {
        const uint32_t c = (climb + 0x20) & 0xFFFF;
        if (((c - 0x201) & 0x8000) != 0) wm::kWmClimbRate.Set(c);
    } else if (climb & 0x8000) {
        wm::kWmClimbRate.Set(climb + 0x10);
    } else if (climb >= 0x10) {
        wm::kWmClimbRate.Set(climb - 0x10);
    }
    // Heading turned directly by L+Left and R+Right.
    if ((pad & 0x0220) == 0x0220) {
        uint32_t h = (wm::kWmViewHeading.Get() + 2) & 0xFFFF;
        if (h >= 360) h -= 360;
        wm::kWmViewHeading.Set(h);
    }
    if ((pad & 0x0110) == 0x0110) {
        uint32_t h = (wm::kWmViewHeading.Get() - 2) & 0xFFFF;
        if (h & 0x8000) h += 360;
        wm::kWmViewHeading.Set(h);
    }
}

}  // extern "C"
