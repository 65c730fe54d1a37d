// Event flag set and clear commands: 0xD0-0xDD one set and one clear per page of the main
// flags, 0xE5 and 0xE6 on the port flags; four of them carry port exceptions.
#include "game/events/flag_commands.h"

#include "game/events/event_script.h"
#include "machine/cpu_ops.h"
#include "store/event_flags.h"
#include "screens/staffroll_flash.h"
#include "wram/events.h"

namespace {

// Each command takes its flag index from event argument 1, leaves the byte offset in Y and the bit
// in X, rewrites one bit of a flag byte, and returns Advance with 2 in A. Change is the common
// body for the main pages. The commands with exceptions spell out the same steps so they can act
// or hold back between the split and the write, and the port pair does so to mask its index.
constexpr uint8_t kSetMasks[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
constexpr uint8_t kClearMasks[8] = {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F};

constexpr uint32_t kStaffrollFaceFlag = 0xC6;   // page 1
constexpr uint32_t kKeptFlag = 0xDA;            // page 2: never set by a script
constexpr uint32_t kObject27Flag = 0x5E;        // page 3, at one command address
constexpr uint32_t kObject27Command = 0xFADA3B;
constexpr uint32_t kObject27PartyByte = 0x02000CBA;  // byte +0 of object record 27
constexpr uint32_t kGuardedFlag = 0x99;         // page 6, at one map position
constexpr uint32_t kGuardedMap = 0x16E;

uint32_t Index() { return wram::kEventArgument1.Get(); }

// The index split of game code: Y = byte offset, X = bit.
void Split(uint32_t i) {
    emu::Put<16>(emu::kY, i >> 3);
    emu::Put<16>(emu::kX, i & 7);
}

// Index 0x5E is byte 11, bit 6: a set ORs in 0x40, a clear ANDs with 0xBF, and the other seven
// flags of the byte survive.
[[gnu::always_inline]] inline void Write(uint32_t base, uint32_t i, bool set) {
    const uint32_t at = base + (i >> 3);
    const uint8_t byte = EmuMapReadByte(at);
    EmuMapWriteByte(at, set ? byte | kSetMasks[i & 7] : byte & kClearMasks[i & 7]);
}

EvtEnd Done() {
    emu::Put<16>(emu::kA, 2);
    return EvtEnd::Advance;
}

EvtEnd Change(uint32_t page, bool set) {
    const uint32_t i = Index();
    Split(i);
    Write(EvtFlagPageBase(page), i, set);
    return Done();
}

}  // namespace

EvtEnd EvtCmdSetFlagPage0() { return Change(0, true); }
EvtEnd EvtCmdClearFlagPage0() { return Change(0, false); }
EvtEnd EvtCmdSetFlagPage1() { return Change(1, true); }

EvtEnd EvtCmdClearFlagPage1() {
    const uint32_t i = Index();
    Split(i);
    // The close runs before the flag is cleared, and whether or not it was set.
    if (i == kStaffrollFaceFlag) UiStaffrollFaceClose();
    Write(EvtFlagPageBase(1), i, false);
    return Done();
}

EvtEnd EvtCmdSetFlagPage2() {
    const uint32_t i = Index();
    Split(i);
    // Only the write is skipped: the registers and the advance stay as for any other flag.
    if (i != kKeptFlag) Write(EvtFlagPageBase(2), i, true);
    return Done();
}

EvtEnd EvtCmdClearFlagPage2() { return Change(2, false); }
EvtEnd EvtCmdSetFlagPage3() { return Change(3, true); }

EvtEnd EvtCmdClearFlagPage3() {
    const uint32_t i = Index();
    Split(i);
    // The address test limits this to one command; clearing the same flag elsewhere leaves the
    // record alone. The mask drops bit 7 along with the tested bit 6, so 0xC1 becomes 0x01.
    if (static_cast<uint32_t>(EvtGetScriptPointer()) == kObject27Command && i == kObject27Flag &&
        (EmuMapReadByte(kObject27PartyByte) & 0x40))
        EmuMapWriteByte(kObject27PartyByte, EmuMapReadByte(kObject27PartyByte) & 0x3F);
    Write(EvtFlagPageBase(3), i, false);
    return Done();
}

EvtEnd EvtCmdSetFlagPage4() { return Change(4, true); }
EvtEnd EvtCmdClearFlagPage4() { return Change(4, false); }
EvtEnd EvtCmdSetFlagPage5() { return Change(5, true); }
EvtEnd EvtCmdClearFlagPage5() { return Change(5, false); }

EvtEnd EvtCmdSetFlagPage6() {
    const uint32_t i = Index();
    Split(i);
    // All four conditions must hold; the flag then keeps its old value and the script goes on.
    const bool guarded = i == kGuardedFlag && wram::kFieldMapNumber.Get() == kGuardedMap && wram::kPartyTileX.Get() == 7 &&
                         wram::kPartyTileY.Get() == 8;
    if (!guarded) Write(EvtFlagPageBase(6), i, true);
    return Done();
}

EvtEnd EvtCmdClearFlagPage6() { return Change(6, false); }

EvtEnd EvtCmdSetPortFlag() {
    // The mask keeps the write within 16 bytes: argument 0x85 acts on flag 5. The clear command
    // must mask alike to reach the same flag.
    const uint32_t i = Index() & 0x7F;
    Split(i);
    Write(kEmuPortFlagArray, i, true);
    return Done();
}

EvtEnd EvtCmdClearPortFlag() {
    const uint32_t i = Index() & 0x7F;
    Split(i);
    Write(kEmuPortFlagArray, i, false);
    return Done();
}
