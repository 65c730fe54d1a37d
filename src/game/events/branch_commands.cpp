// Branch commands: the random branch (0xBD), the conditional call from a list (0xBE), the
// world-map scene (0xBF), and the flag-condition branches 0xC0-0xC7 (every condition
// holds) and 0xC8-0xCF (some condition holds). The first family also carries the port's
// behaviour around the event blow icon and the virtual pad.
#include "game/events/branch_commands.h"

#include <initializer_list>

#include "bridges/port_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "game/events/command_operands.h"
#include "game/events/event_flags.h"
#include "game/events/event_script.h"
#include "game/events/flow_commands.h"
#include "game/events/touch_rules.h"
#include "game/field/field_game.h"
#include "game/worldmap/worldmap_draw.h"
#include "machine/cpu_ops.h"
#include "native/field_mode.h"
#include "render/mosaic.h"
#include "render/sheet_upload.h"
#include "screens/field_overlays.h"
#include "wram/events.h"

namespace {

constexpr uint32_t kPartyMembershipFlags = 0x1A0;  // flag of selection bit 0
constexpr int kSceneMarkSeconds = 218;
constexpr uint32_t kBlowIconFlag = 0x1B4;

using evtcmd::Argument;

// The pointer moved on by a command's own length (up to 767 bytes): a 24-bit add, the
// carry into the bank; past the last bank the event ends.
EvtEnd Skip(uint32_t length) {
    if (!EvtAdvanceScriptPointer(length)) return EvtEnd::StopInPlace;
    return EvtEnd::WaitCheck;
}

// The flag test of game code: A = flag number; answers the low byte it leaves in A.
uint8_t TestFlag(uint32_t n) {
    emu::Put<16>(emu::kA, n);
    EvtTestFlagOrPortFlag();
    return static_cast<uint8_t>(emu::Get<8>(emu::kA));
}

// ---- the port's virtual-pad places of the all-conditions branch -------------------------------

enum class PadAction : uint8_t { Suppress, SkipOnceB, SuppressSkipOnceA };
struct PadPlace {
    uint16_t map;
    uint8_t x0, x1, y0, y1;  // inclusive ranges
    PadAction action;
};
constexpr PadAction S = PadAction::Suppress;
constexpr PadPlace kPadPlaces[] = {
    {0x05A, 0x2F, 0x2F, 0x1D, 0x1D, S}, {0x05A, 0x2F, 0x2F, 0x19, 0x19, S},
    {0x075, 0x24, 0x24, 0x03, 0x03, S}, {0x075, 0x25, 0x25, 0x1B, 0x1B, S}, {0x075, 0x26, 0x26, 0x1C, 0x1C, S},
    {0x075, 0x25, 0x25, 0x1D, 0x1D, S}, {0x075, 0x24, 0x24, 0x1C, 0x1C, S}, {0x075, 0x12, 0x12, 0x1E, 0x1E, S},
    {0x077, 0x0A, 0x0A, 0x16, 0x16, PadAction::SkipOnceB}, {0x077, 0x09, 0x09, 0x15, 0x15, PadAction::SkipOnceB},
    {0x077, 0x0A, 0x0A, 0x0A, 0x0A, PadAction::SkipOnceB},
    {0x077, 0x18, 0x18, 0x1C, 0x1F, S}, {0x077, 0x24, 0x24, 0x16, 0x16, S},
    {0x07B, 0x04, 0x04, 0x22, 0x22, PadAction::SuppressSkipOnceA},
    {0x07C, 0x1F, 0x1F, 0x1D, 0x1D, PadAction::SkipOnceB},
    {0x085, 0x03, 0x03, 0x0C, 0x0C, S},
    {0x090, 0x0C, 0x0F, 0x08, 0x08, S}, {0x090, 0x0D, 0x0D, 0x09, 0x09, S}, {0x090, 0x0F, 0x0F, 0x09, 0x09, S},
    {0x09C, 0x09, 0x11, 0x0C, 0x0C, S},
    {0x0BB, 0x11, 0x11, 0x04, 0x04, S},
    {0x0C3, 0x0D, 0x0D, 0x38, 0x38, S},
    {0x0CF, 0x6B, 0x6B, 0x38, 0x38, S},
    {0x106, 0x04, 0x04, 0x16, 0x16, S}, {0x106, 0x09, 0x09, 0x16, 0x16, S}, {0x106, 0x13, 0x13, 0x19, 0x19, S},
    {0x106, 0x15, 0x15, 0x19, 0x19, S}, {0x106, 0x15, 0x15, 0x1B, 0x1B, S},
    {0x112, 0x14, 0x14, 0x0D, 0x0D, S},
    {0x118, 0x0E, 0x0E, 0x36, 0x36, S}, {0x118, 0x0A, 0x0A, 0x36, 0x36, S}, {0x118, 0x08, 0x08, 0x34, 0x34, S},
    {0x118, 0x08, 0x08, 0x2E, 0x2E, S}, {0x118, 0x0A, 0x0A, 0x30, 0x30, S}, {0x118, 0x06, 0x06, 0x30, 0x30, S},
    {0x118, 0x01, 0x01, 0x34, 0x34, S}, {0x118, 0x01, 0x01, 0x30, 0x30, S}, {0x118, 0x02, 0x02, 0x36, 0x36, S},
    {0x118, 0x06, 0x06, 0x36, 0x36, S},
    {0x163, 0x40, 0x40, 0x0A, 0x0A, S}, {0x163, 0x40, 0x40, 0x08, 0x08, S},
    {0x199, 0x08, 0x08, 0x0B, 0x0B, S}, {0x199, 0x08, 0x08, 0x09, 0x09, S}, {0x199, 0x05, 0x05, 0x0C, 0x0C, S},
    {0x199, 0x05, 0x05, 0x0A, 0x0A, S},
    {0x19A, 0x08, 0x08, 0x0E, 0x0E, S}, {0x19A, 0x2B, 0x2B, 0x17, 0x17, S},
    {0x049, 0x2F, 0x2F, 0x21, 0x21, S},
    {0x05E, 0x50, 0x50, 0x24, 0x24, S},
};

void ApplyPadPlaces() {
    const uint32_t map = wram::kFieldMapNumber.Get(), x = wram::kPartyTileX.Get(), y = wram::kPartyTileY.Get();
    for (const PadPlace& p : kPadPlaces) {
        if (p.map != map || x < p.x0 || x > p.x1 || y < p.y0 || y > p.y1) continue;
        switch (p.action) {
        case PadAction::Suppress: EmuSuppressVirtualPad(); break;
        case PadAction::SkipOnceB: VirtualPadSkipOnceB = 1; break;
        case PadAction::SuppressSkipOnceA:
            EmuSuppressVirtualPad();
            VirtualPadSkipOnceA = 1;
            break;
        }
        return;  // at most one place matches
    }
}

bool OneOf(uint32_t v, std::initializer_list<uint32_t> list) {
    for (uint32_t e : list)
        if (v == e) return true;
    return false;
}

// The jump of both flag families: the target after the conditions. The all-conditions
// family marks the party members after jumping from three fixed commands.
EvtEnd ConditionJump(uint32_t end, uint32_t commandAddress, bool all) {
    const uint8_t low = EvtScriptByte(end), high = EvtScriptByte(end + 1), bank = EvtScriptByte(end + 2);
    wram::kCommandScratch.Set(high << 8 | low);
    const EvtEnd result = EvtJumpTo(EvtTargetAddress(low, high, bank));
    if (result == EvtEnd::WaitCheck && all && OneOf(commandAddress, {0xFE7F24, 0xFE7F8D, 0xFE39CA}))
        ObjMarkPartyMembers();
    return result;
}

EvtEnd FlagBranch(bool all) {
    const uint32_t command = wram::kEventCommandByte.Get();
    const uint32_t commandAddress = static_cast<uint32_t>(EvtGetScriptPointer());
    const uint32_t k = command - (all ? 0xBF : 0xC7);
    const uint32_t end = 2 * k + 1;
    if (all && UiTestFlags(0x20) == 0) EmuSetBlowIconMode(0);
    for (uint32_t offset = 1; offset != end; offset += 2) {
        wram::kScratch1E.Set(offset);
        const uint32_t w = EvtScriptByte(offset) | EvtScriptByte(offset + 1) << 8;
        bool holds;
        if (w & 0x8000) {
            holds = TestFlag(w & 0x7FFF) == 0;
        } else {
            holds = TestFlag(w) != 0;
            // The blow icon flag shows as the icon's mode instead of deciding.
            if (all && (w & 0x3FFF) == kBlowIconFlag && !(UiTestFlags(0x20) != 0 && UiTestFlags(0x02) != 0)) {
                EmuSetBlowIconMode(holds ? 1 : 2);
                holds = true;
            }
        }
        if (all && !holds) return ConditionJump(end, commandAddress, all);
        if (!all && holds) return Skip(2 * k + 4);
    }
    if (!all) return ConditionJump(end, commandAddress, all);
    if (UiTestFlags(0x20) == 0) {
        if (EmuGetBlowIconMode() == 2) {
            if (UiTestFlags(0x40) == 0) {
                UiSetFlags(0x02);
                EmuRequestEventBlowIcon(1);
            }
            return ConditionJump(end, commandAddress, all);
        }
        UiClearFlags(0x10);
    }
    ApplyPadPlaces();
    if (wram::kFieldMapNumber.Get() == 0x139 && OneOf(commandAddress, {0xFD3C1A, 0xFD3CC0, 0xFD3D02}))
        GfxResetSheetSelection();
    return Skip(2 * k + 4);
}

}  // namespace

EvtEnd EvtCmdRandomBranch() {
    FldRandom();
    if (emu::Get<8>(emu::kA) >= 0x80) return EvtJumpTo(EvtTargetAddress(Argument(1), Argument(2), Argument(3)));
    return Skip(4);
}

// Entries are tested exactly n times (none for n = 0), so a count past the list's end
// never runs the search on through the script; the length is 3n + 2 in 16 bits.
EvtEnd EvtCmdCallFirstMember() {
    const uint32_t n = Argument(1);
    const uint32_t length = 3 * n + 2;
    wram::kScratch1E.Set(length);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t y = 2 + 3 * i;
        const uint8_t low = EvtScriptByte(y), high = EvtScriptByte(y + 1), bank = EvtScriptByte(y + 2);
        wram::kCommandScratch.Set(high << 8 | low);
        EmuMapWriteByte(wram::kCommandScratch.address + 2, bank);
        emu::Put<16>(emu::kY, y + 3);
        const uint8_t set = TestFlag((bank >> 4) + kPartyMembershipFlags);
        emu::Put<16>(emu::kY, y + 3);
        if (set != 0) return EvtCallScript(length, EvtTargetAddress(low, high, bank & 0x0F), 1, false);
    }
    return Skip(length);
}

EvtEnd EvtCmdWorldMapScene() {
    EmuWaitSinceMark(kSceneMarkSeconds);
    FldSaveZeroPage();
    FldBlankScreenAndStopInterrupts();
    uint8_t* registers = EmuRegisterFileHost();
    emu::Push<16>(0);
    emu::Push<8>(registers[kEmuRegDataBank]);
    emu::Push<8>(EmuFlags & 0xFF);
    WmRunSceneFromEvent();
    emu::CallNative(NFldEnterFieldMode);
    EmuFlags = emu::PullRaw<8>();
    registers[kEmuRegDataBank] = static_cast<uint8_t>(emu::PullRaw<8>());
    emu::PullRaw<16>();
    emu::Put<16>(emu::kA, 0);
    FldRestoreZeroPage();
    FldBlankScreenAndStopInterrupts();
    NFldWaitVBlankAndLatchDisplay();
    GfxDestroyMode7Floor();
    emu::Put<16>(emu::kA, 1);
    return EvtEnd::Advance;
}

EvtEnd EvtCmdBranchIfAll() { return FlagBranch(true); }
EvtEnd EvtCmdBranchIfAny() { return FlagBranch(false); }
