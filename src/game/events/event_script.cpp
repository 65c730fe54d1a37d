// The event script interpreter: the call's entry, the checks before every command, the
// fetch, the object commands, the pre-command hook, the dispatch and the shared ends.
#include "game/events/event_script.h"

#include <cstring>

#include "game/events/event_flags.h"
#include "game/events/event_hooks.h"
#include "bridges/port_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "game/events/flow_commands.h"
#include "game/events/touch_rules.h"
#include "game/objects/party_objects.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "screens/field_overlays.h"
#include "wram/events.h"

namespace {

// Runs event script commands one after another until one has to wait, stops the call or restarts
// the map. EvtRunEventScript first counts down a pending wait, then takes each command through
// ReadyForCommand, the position hooks, FetchCommand and RunCommand; the hooks must come before the
// fetch because they may rewrite the bytes it copies. Handlers report back through two channels:
// the EvtEnd value picks how the loop goes on, and the low byte of the emulated A holds the length
// to advance by. The other functions are pointer, arithmetic and object list services built on the
// same work RAM.
constexpr uint32_t kRecordControl = 21;       // low nibble 1 while the action script runs
constexpr uint32_t kRecordSavedControl = 22;
constexpr uint32_t kRecordScriptPointer = 28;  // 24 bits
constexpr uint32_t kRecordScriptWait = 31;
constexpr uint32_t kFirstListCommand = 0x31;  // 0x31-0x34: members of the active object list
// Indices count from command byte 0x35, so 0xFF becomes 202, the last table entry, and 0xFE
// becomes 201.
constexpr uint32_t kStopCommandIndex = 0xFF - kEvtFirstCommand;
constexpr uint32_t kReturnCommandIndex = 0xFE - kEvtFirstCommand;
constexpr uint32_t kFirstRomBank = 0x80;

// Takes a byte offset (41 x record number), not the record number itself.
uint32_t Record(uint32_t offset) { return wram::kFieldObjectRecords + offset; }

// The six script bytes at the pointer go to the command byte copy and the argument
// copies, the last one first; answers the command byte.
uint32_t FetchCommand() {
    const uint32_t pointer = static_cast<uint32_t>(EvtGetScriptPointer());
    // 0xFFFA is the last start that keeps all six bytes in the bank: 0xFFFA + 5 = 0xFFFF.
    if (pointer >= kFirstRomBank << 16 && (pointer & 0xFFFF) <= 0xFFFA) {
        // Inside one bank of the ROM image (banks 0x80-0xFF, 64 KB each): neither range
        // overlaps the other, so one copy gives what six single bytes give.
        const uint8_t* script = EmuMemory::Rom() + (pointer - (kFirstRomBank << 16));
        std::memcpy(EmuMemory::WorkRam() + (wram::kEventCommandByte.address - kEmuWorkRamBase), script, 6);
        return script[0];
    }
    if ((pointer & 0xFFFF) <= 0xFFFA) {
        // All six inside one bank: one address conversion serves them.
        const uint32_t address = EmuLong24ToAddress(pointer);
        for (int i = 5; i >= 0; --i) EmuMapWriteByte(wram::kEventCommandByte.address + i, EmuMapRead8(address + i));
    } else {
        // The command straddles two banks, so each byte needs its own address: from 0xFAFFFD, byte
        // 3 comes from 0xFB0000.
        for (int i = 5; i >= 0; --i) EmuMapWriteByte(wram::kEventCommandByte.address + i, EvtScriptByte(i));
    }
    return wram::kEventCommandByte.Get();
}

// Steps 5 to 8: false when the call must return before the next command.
bool ReadyForCommand() {
    if (wram::kPartyListRebuildPending.Get() != 0) return false;
    for (uint32_t i = 0; i < 3; ++i) {
        const uint8_t state = EmuMapReadByte(wram::kLayerRefreshStates + i);
        if (state != 0 && state != 5) return false;
    }
    EvtSyncLeaderFlags();
    const uint8_t flags = wram::kEventWaitFlags.Get();
    // Only one wait is handled per pass, the highest bit first. With 0xC0 set, a finished object
    // wait leaves 0x40 behind and the next command still runs before that bit is looked at.
    if (flags & 0x80) {
        const uint32_t y = EvtMultiply(wram::kFieldObjectRecordSize, wram::kAwaitedObject.Get());
        emu::Put<16>(emu::kY, y);
        if (EmuMapReadByte(Record(y) + kRecordControl) & 0x0F) return false;
        wram::kEventWaitFlags.Set(flags & 0x7F);
    } else if (flags & 0x40) {
        if (wram::kFadeControl.Get() != 0) return false;
        wram::kEventWaitFlags.Set(flags & 0xBF);
        return false;  // the next command runs in the next call
    } else if (flags & 0x20) {
        auto near = [](uint8_t tile, uint8_t target) {
            // Within one tile counts as arrived. The casts keep the comparison in 8 bits, so a
            // target of 0 accepts 255, 0 and 1.
            return tile == target || tile == static_cast<uint8_t>(target + 1) || tile == static_cast<uint8_t>(target - 1);
        };
        if (!near(wram::kLayer1TileX.Get(), wram::kCameraPanTargetX.Get()) ||
            !near(wram::kLayer1TileY.Get(), wram::kCameraPanTargetY.Get()))
            return false;
        wram::kEventWaitFlags.Set(flags & 0xDF);
        const uint16_t zero = wram::kZeroWord.Get();
        for (uint32_t i = 0; i < 6; ++i) EmuMapWrite16(wram::kLayerExtraSpeeds + 2 * i, zero);
    }
    return true;
}

// Object commands 0x00-0x34: the bytes from pointer + 2 to the command's end become the
// object's action script.
EvtEnd RunObjectCommand() {
    const uint32_t b = wram::kEventCommandByte.Get();
    const uint32_t argument = wram::kEventArgument1.Get();
    // Bit 7 of the argument asks for a wait and is not part of the length. Argument 0x85 gives 5
    // script bytes plus the command and argument bytes, 7 in all.
    const uint32_t length = ((argument & 0x7F) + 2) & 0xFF;
    uint32_t y;
    if (b < kFirstListCommand) {
        y = EvtMultiply(wram::kFieldObjectRecordSize, b);
    } else if (EvtPartyListMember(b - kFirstListCommand, &y)) {
        // The copy now holds the object number instead of the list position, which the wait setup
        // below relies on.
        wram::kEventCommandByte.Set(EvtDivide(y, wram::kFieldObjectRecordSize));
    } else {
        // An absent member is not skipped: the writes below go to the record at kEvtNoObject, and
        // 0x31 in the copy marks the case.
        wram::kEventCommandByte.Set(kFirstListCommand);
        y = kEvtNoObject;
    }
    emu::Put<16>(emu::kY, y);
    const uint32_t record = Record(y);
    // Only the low nibble changes; the high nibble of the control byte belongs to other state and
    // must survive.
    EmuMapWriteByte(record + kRecordControl, (EmuMapReadByte(record + kRecordControl) & 0xF0) | 1);
    EmuMapWriteByte(record + kRecordScriptWait, 0);
    // The action script starts after the command and argument bytes, hence + 2.
    const uint32_t script = (static_cast<uint32_t>(EvtGetScriptPointer()) + 2) & 0xFFFFFF;
    EmuMapWriteByte(record + kRecordScriptPointer, script);
    EmuMapWriteByte(record + kRecordScriptPointer + 1, script >> 8);
    EmuMapWriteByte(record + kRecordScriptPointer + 2, script >> 16);
    if (argument & 0x80) {
        const uint32_t copy = wram::kEventCommandByte.Get();
        uint32_t awaited = copy;
        if (copy >= kFirstListCommand) {
            const uint32_t entry = EmuMapRead16(wram::kActiveLeader.address + 2 * (copy - kFirstListCommand));
            awaited = EvtDivide(entry, wram::kFieldObjectRecordSize);
        }
        wram::kAwaitedObject.Set(awaited);
        // Replaces the whole flag byte, so any other wait bit is dropped. ReadyForCommand then
        // holds the script until the awaited object's low control nibble is 0.
        wram::kEventWaitFlags.Set(0x80);
    }
    // The main loop adds this to the pointer, which carries it over the embedded action script to
    // the next command.
    emu::Put<16>(emu::kA, length);
    return EvtEnd::Advance;
}

// b: the command byte just fetched.
EvtEnd RunCommand(uint32_t b) {
    // Object commands leave here, so neither the touch rules nor the pre-command hook sees them.
    if (b < kEvtFirstCommand) return RunObjectCommand();
    const int index = static_cast<int>(b - kEvtFirstCommand);
    wram::kCommandScratch.Set(0);
    emu::Put<16>(emu::kA, 0);
    EvtApplyTouchRules(index);
    // The fetched command's handler is not run at all in this case; the return takes its place and
    // its end decides how the loop goes on.
    if (EvtBeforeCommandHook(index) == 1) return EvtCmdReturn();
    emu::Put<16>(emu::kA, 0);  // every handler starts with A = 0
    return EvtCommandTable[index]();
}

}  // namespace

// ---- pointer and arithmetic services --------------------------------------------------------

uint8_t EvtScriptByte(uint32_t offset) {
    const uint32_t address = (static_cast<uint32_t>(EvtGetScriptPointer()) + offset) & 0xFFFFFF;
    return EmuMapRead8(EmuLong24ToAddress(address));
}

// The product is read from the remainder register because the SNES hardware delivers both results
// there. Both factors are bytes, so the product fits 16 bits: 41 x 49 = 2009.
uint32_t EvtMultiply(uint32_t multiplicand, uint32_t n) {
    EmuMapWrite8(kEmuMultiplicandA, multiplicand);
    EmuMapWrite8(kEmuMultiplicandB, n);
    EmuMultiplyInline();
    return EmuMapRead16(kEmuRemainder);
}

uint32_t EvtDivide(uint32_t dividend, uint32_t divisor) {
    EmuMapWrite16(kEmuDividend, dividend);
    EmuMapWrite8(kEmuDivisor, divisor);
    EmuHardwareDivide();
    return EmuMapRead16(kEmuQuotient);
}

// On failure *offset is left unwritten, so callers must supply their own fallback. The largest
// offset accepted is 2009, record 49.
bool EvtPartyListMember(uint32_t k, uint32_t* offset) {
    const uint32_t y = EmuMapRead16(wram::kActiveLeader.address + 2 * k);
    if (y == kEvtEmptyEntry) return false;
    // Only a record's offset names an object; anything else would be written through.
    if (y % wram::kFieldObjectRecordSize != 0 || y / wram::kFieldObjectRecordSize > 49) return false;
    // The low three bits of a record's first byte are its party number.
    if ((EmuMapReadByte(Record(y)) & 7) != wram::kCurrentParty.Get()) return false;
    *offset = y;
    return true;
}

EvtEnd EvtJumpTo(uint32_t target) {
    if (!EvtIsScriptAddress(target)) return EvtEndEvent();
    EvtSetScriptPointer(target);
    // The pointer is already at its target, so the loop must not add a length; it still honours
    // the wait counter.
    return EvtEnd::WaitCheck;
}

EvtEnd EvtEndEvent() {
    EvtSetScriptPointer(kEvtIdlePosition);
    wram::kEventDepthOffset.Set(0);
    const uint32_t leader = Record(wram::kActiveLeader.Get());
    EmuMapWriteByte(leader + kRecordControl, EmuMapReadByte(leader + kRecordSavedControl));
    // Advancing here would move the pointer off the idle position just set.
    return EvtEnd::StopInPlace;
}

uint8_t* EvtGetObjectByte1Pointer(int n) {
    return EmuResolve(wram::kFieldObjectRecords + 1 + wram::kFieldObjectRecordSize * static_cast<uint32_t>(n));
}

// ---- the pre-command hook -------------------------------------------------------------------

int EvtBeforeCommandHook(int index) {
    if (index == static_cast<int>(kStopCommandIndex)) {
        // Flag 0x80 is set by every other command below, so this cleanup runs once after such
        // commands and is skipped while the stop command repeats.
        if (UiTestFlags(0x80) != 0) {
            for (uint32_t mask : {0x80u, 0x08u, 0x10u, 0x20u, 0x40u}) UiClearFlags(mask);
            EmuSetBlowIconMode(0);
        }
        return 0;
    }
    UiSetFlags(0x80);
    UiClearFlags(0x04);
    // Indices 0x8B-0xAA are command bytes 0xC0-0xDF. They and the return command are never
    // replaced, and they leave flags 0x10, 0x20 and 0x02 as they are.
    if ((index >= 0x8B && index <= 0xAA) || index == static_cast<int>(kReturnCommandIndex)) return 0;
    if (UiTestFlags(0x20) != 0) {
        if (EmuGetBlowIconMode() == 2) {
            UiSetFlags(0x02);
            EmuRequestEventBlowIcon(1);
            // Makes RunCommand perform a return instead of the command.
            return 1;
        }
        UiClearFlags(0x02);
    }
    UiClearFlags(0x10);
    return 0;
}

// ---- the call -------------------------------------------------------------------------------

int EvtRunEventScript() {
    EmuCountSceneFrame();
    wram::kEventCallCounter.Set(wram::kEventCallCounter.Get() + 1);
    // The rebuild comes before the wait check, so it goes on while the script waits: on every call
    // when kAfterBattle is nonzero, otherwise on every fourth, and not while a map load is
    // pending.
    if (wram::kMapLoadPending.Get() == 0 &&
        (wram::kAfterBattle.Get() != 0 || (wram::kEventCallCounter.Get() & 3) == 0))
        ObjRebuildPartyObjectList();
    const uint16_t wait = wram::kEventWaitCounter.Get();
    if (wait != 0) {
        wram::kEventWaitCounter.Set(wait - 1);
        return 0;
    }
    // Reaching the limit loses nothing: the pointer stands at the next command, and the next call
    // resumes there.
    for (uint32_t run = 0; run < kEvtMaxCommandsPerCall; ++run) {
        if (!ReadyForCommand()) return 0;
        const uint32_t pointer = static_cast<uint32_t>(EvtGetScriptPointer());
        if (EmuMayDispatchHooks(pointer)) EmuDispatchHooks(pointer);
        switch (RunCommand(FetchCommand())) {
        case EvtEnd::Advance:
            if (!EvtAdvanceScriptPointer(emu::Get<8>(emu::kA))) return 0;  // the event ended
            [[fallthrough]];
        case EvtEnd::WaitCheck: {
            const uint16_t counter = wram::kEventWaitCounter.Get();
            if (counter == 0) continue;
            // The current call counts as the first of the wait. A command that sets 3 leaves 2
            // here, the next two calls count to 0, and the third runs the next command.
            wram::kEventWaitCounter.Set(counter - 1);
            return 0;
        }
        case EvtEnd::AdvanceStop:
            // The result can be ignored because the call returns either way; if the event ended,
            // the pointer is already at the idle position.
            EvtAdvanceScriptPointer(emu::Get<8>(emu::kA));
            return 0;
        case EvtEnd::StopInPlace:
            return 0;
        case EvtEnd::Restart:
            return -1;
        }
    }
    return 0;
}
