// Script flow: the end of a frame's run (0xFB, 0xFD), the pop of the call stack (0xFE),
// loops, calls, the choice jump and the state bits (0xB0-0xB3, 0xB6-0xB9, 0xBC).
#include "game/events/flow_commands.h"

#include "bridges/port_bridges.h"
#include "game/events/command_operands.h"
#include "game/events/event_flags.h"
#include "game/events/event_script.h"
#include "game/events/event_services.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "store/event_flags.h"
#include "wram/events.h"

namespace {

// Runs the script's control flow on a call stack in work RAM, made of parallel tables indexed by
// one depth offset that moves in steps of 3. A push at depth d stores its loop start and repeat
// count at d + 3, but a call's return address at d, so pops must read them in that order. Calls
// and counted loops share the entries. Commands that set the script pointer themselves return
// WaitCheck, the others advance by their own length, and an unusable depth ends the event.
constexpr uint32_t kLastDepth = 3 * kEvtStackEntries;
constexpr uint32_t kPartyRuleTarget = 0xFCEAC7;
constexpr uint32_t kRealTimeMap = 236;

// Addresses are stored low byte first: C7 EA FC reads as 0xFCEAC7.
[[gnu::always_inline]] inline uint32_t ReadAddress(uint32_t at) {
    return EmuMapReadByte(at + 2) << 16 | EmuMapReadByte(at + 1) << 8 | EmuMapReadByte(at);
}

[[gnu::always_inline]] inline void WriteAddress(uint32_t at, uint32_t address) {
    EmuMapWriteByte(at, address);
    EmuMapWriteByte(at + 1, address >> 8);
    EmuMapWriteByte(at + 2, address >> 16);
}

// A depth offset that names an entry: 3 to 45, a multiple of 3.
bool HoldsEntry(uint32_t depth) { return depth != 0 && depth <= kLastDepth && depth % 3 == 0; }

using evtcmd::AdvanceBy;
using evtcmd::Argument;

// The bit number in A through the field's split: Y = n >> 3, X = n & 7, A = n & 7.
void SplitBitIndex(uint32_t n) {
    emu::Put<16>(emu::kA, n);
    FldSplitBitIndex();
}

uint8_t BitMask(uint32_t n) { return static_cast<uint8_t>(1u << (n & 7)); }

}  // namespace

EvtEnd EvtCmdStopInPlace() { return EvtEnd::StopInPlace; }

EvtEnd EvtCmdEndFrame() {
    emu::Put<16>(emu::kA, 1);
    return EvtEnd::AdvanceStop;
}

EvtEnd EvtPopCallStack() {
    uint32_t depth = wram::kEventDepthOffset.Get();
    if (!HoldsEntry(depth)) return EvtEndEvent();  // nothing to return to
    const uint32_t countAt = wram::kEventRepeatCounts + depth;
    // The count drops before it is tested, so a stored 3 gives three passes in all; a stored 0
    // wraps to 255 and gives 256.
    const uint8_t count = static_cast<uint8_t>(EmuMapReadByte(countAt) - 1);
    EmuMapWriteByte(countAt, count);
    if (count != 0) {
        EvtSetScriptPointer(ReadAddress(wram::kEventLoopStarts + depth));
        return EvtEnd::WaitCheck;
    }
    // The return address lies one step below the entry's loop start and count, so the depth must
    // drop before it is read: an entry at 6 returns through offset 3.
    depth -= 3;
    wram::kEventDepthOffset.Set(depth);
    EvtSetScriptPointer(ReadAddress(wram::kEventReturnAddresses + depth));
    // The depth is compared with a work RAM word, not a constant; while that word is 0, this
    // matches when the last entry has been popped. Byte 22 of the leader's object record then goes
    // back into byte 21.
    if (depth == wram::kZeroWord.Get()) {
        const uint32_t leader = wram::kFieldObjectRecords + wram::kActiveLeader.Get();
        EmuMapWriteByte(leader + 21, EmuMapReadByte(leader + 22));
    }
    return EvtEnd::WaitCheck;
}

EvtEnd EvtCmdReturn() { return EvtPopCallStack(); }

bool EvtPushLoopStart(uint32_t length) {
    const uint32_t depth = wram::kEventDepthOffset.Get();
    // A push needs room for depth + 3, so 42 is the last depth accepted and 45 is full. Depth 0,
    // the empty stack, is valid here, though not for a pop.
    if (depth >= kLastDepth || depth % 3 != 0) {
        EvtEndEvent();
        return false;
    }
    emu::Put<16>(emu::kX, depth);
    // The pointer moves first because the loop start is the advanced position; if that fails, no
    // entry is written and the depth is not raised.
    if (!EvtAdvanceScriptPointer(length)) return false;
    WriteAddress(wram::kEventLoopStarts + depth + 3, static_cast<uint32_t>(EvtGetScriptPointer()));
    emu::Put<16>(emu::kX, depth + 3);
    wram::kEventDepthOffset.Set(depth + 3);
    return true;
}

EvtEnd EvtCmdLoopStart() {
    const uint8_t repeat = Argument(1);
    if (wram::kFieldMapNumber.Get() == kRealTimeMap) EmuStartSceneTimer();
    const uint32_t depth = wram::kEventDepthOffset.Get();
    // A carries the command's length, opcode and count, so that the loop body starts right after
    // them.
    emu::Put<8>(emu::kA, 2);
    EvtPushReturnPosition();
    if (wram::kEventDepthOffset.Get() != depth + 3) return EvtEnd::StopInPlace;  // the push ended the event
    // The push leaves the count to its caller, which stores it at the new entry's offset, taken
    // from X.
    EmuMapWriteByte(wram::kEventRepeatCounts + emu::Get<16>(emu::kX), repeat);
    return EvtEnd::WaitCheck;
}

// Counts down as the pop does, but a finished loop drops its entry and goes on past this one-byte
// command without reading a return address. With a count of 2, the first pass jumps back and the
// second falls through.
EvtEnd EvtCmdLoopEnd() {
    const uint32_t depth = wram::kEventDepthOffset.Get();
    if (!HoldsEntry(depth)) return EvtEndEvent();
    const uint32_t countAt = wram::kEventRepeatCounts + depth;
    const uint8_t count = static_cast<uint8_t>(EmuMapReadByte(countAt) - 1);
    EmuMapWriteByte(countAt, count);
    if (count != 0) {
        EvtSetScriptPointer(ReadAddress(wram::kEventLoopStarts + depth));
        return EvtEnd::WaitCheck;
    }
    wram::kEventDepthOffset.Set(depth - 3);
    return AdvanceBy(1);
}

EvtEnd EvtCallScript(uint32_t length, uint32_t target, uint32_t repeat, bool partyRule) {
    const uint32_t depth = wram::kEventDepthOffset.Get();
    // A return address past the last bank would wrap to bank 0x00, work RAM: such a call
    // ends the event as a target outside the script banks does.
    if (!EvtIsScriptAddress(target) || EvtPassesLastBank(length) || depth >= kLastDepth || depth % 3 != 0)
        return EvtEndEvent();
    emu::Put<16>(emu::kX, depth);
    // The return address must be taken before the pointer is replaced: a 4-byte call at 0xFADA3B
    // returns to 0xFADA3F.
    const uint32_t back = static_cast<uint32_t>(EvtGetScriptPointer()) + length;
    WriteAddress(wram::kEventReturnAddresses + depth, back);
    EvtSetScriptPointer(target);
    // The target doubles as the loop start, so each pop with passes left runs the called script
    // again before the return address is used.
    WriteAddress(wram::kEventLoopStarts + depth + 3, target);
    if (partyRule && target == kPartyRuleTarget) ObjMarkPartyMembers();
    emu::Put<16>(emu::kX, depth + 3);
    wram::kEventDepthOffset.Set(depth + 3);
    EmuMapWriteByte(wram::kEventRepeatCounts + depth + 3, repeat);
    return EvtEnd::WaitCheck;
}

// A repeat count of 1 makes the first pop return to the caller.
EvtEnd EvtCmdCall() { return EvtCallScript(4, EvtTargetAddress(Argument(1), Argument(2), Argument(3)), 1, true); }

EvtEnd EvtCmdCallRepeat() {
    return EvtCallScript(5, EvtTargetAddress(Argument(2), Argument(3), Argument(4)), Argument(1), false);
}

EvtEnd EvtCmdChoiceJump() {
    // The targets are 3-byte addresses right after the opcode: choice 0 reads from offset 1,
    // choice 2 from offset 7. The offset is kept to 8 bits.
    const uint32_t y = (3u * wram::kMessageChoice.Get() + 1) & 0xFF;
    const uint8_t low = EvtScriptByte(y), high = EvtScriptByte(y + 1), bank = EvtScriptByte(y + 2);
    wram::kScratch1E.Set(high << 8 | low);
    // Cleared only after the offset has been taken from it, so the next choice starts from 0.
    wram::kMessageChoice.Set(0);
    return EvtJumpTo(EvtTargetAddress(low, high, bank));
}

EvtEnd EvtCmdStateBitBranch() {
    const uint32_t n = Argument(1);
    SplitBitIndex(n);
    // A set bit falls through past the 5 bytes; a clear bit takes the jump. For n = 13 the test is
    // mask 0x20 in byte 1.
    if (EmuMapReadByte(wram::kStateBits + (n >> 3)) & BitMask(n)) return AdvanceBy(5);
    return EvtJumpTo(EvtTargetAddress(Argument(2), Argument(3), Argument(4)));
}

EvtEnd EvtCmdSetStateBit() {
    const uint32_t n = Argument(1);
    SplitBitIndex(n);
    const uint32_t at = wram::kStateBits + (n >> 3);
    EmuMapWriteByte(at, EmuMapReadByte(at) | BitMask(n));
    return AdvanceBy(2);
}

EvtEnd EvtCmdClearStateBit() {
    const uint32_t n = Argument(1);
    SplitBitIndex(n);
    const uint32_t at = wram::kStateBits + (n >> 3);
    // The complement is computed as an int, so the cast cuts it back to a byte mask.
    EmuMapWriteByte(at, EmuMapReadByte(at) & static_cast<uint8_t>(~BitMask(n)));
    return AdvanceBy(2);
}

EvtEnd EvtCmdFlagLoopEnd() {
    // The flag number is a word over arguments 1 and 2, which makes the command 3 bytes long.
    const uint32_t n = wram::kEventArgument1.Word().Get();
    SplitBitIndex(n);
    const uint32_t depth = wram::kEventDepthOffset.Get();
    if (!HoldsEntry(depth)) return EvtEndEvent();
    // The flag alone ends this loop: while it is clear the script jumps back, and the entry's
    // repeat count is neither read nor changed.
    if (EvtTestFlag(n) != 0) {
        wram::kEventDepthOffset.Set(depth - 3);
        return AdvanceBy(3);
    }
    EvtSetScriptPointer(ReadAddress(wram::kEventLoopStarts + depth));
    return EvtEnd::WaitCheck;
}
