// The event script interpreter: the field's byte-coded event scripts in ROM banks
// 0xFA-0xFF, run one call per field frame from the event script pointer.
//
// Every command ends in one of five shared ways (EvtEnd). Command bytes 0x00-0x34 start an
// object's action script; 0x35-0xFF select one of 203 handlers (byte - 0x35).
#pragma once

#include <array>
#include <cstdint>

#include "game/events/event_flags.h"
#include "machine/memory_map.h"
#include "machine/wram.h"

// How a command ends.
enum class EvtEnd : uint8_t {
    Advance,      // the pointer moves on by A's low byte; then the wait check
    WaitCheck,    // the pointer is set; the next command runs now unless a wait counts down
    AdvanceStop,  // the pointer moves on by A's low byte; the run ends for this frame
    StopInPlace,  // the run ends; the same command runs again at the next call
    Restart,      // the run ends with -1: the field restarts its map cycle
};
using EvtHandler = EvtEnd (*)();

inline constexpr int kEvtCommandCount = 203;  // bytes 0x35-0xFF
inline constexpr uint32_t kEvtFirstCommand = 0x35;
// The call stack holds 15 entries; a 16th would overlap the first one's loop start.
inline constexpr uint32_t kEvtStackEntries = 15;
// A script that never waits would keep one call from returning to the frame: a call
// returns after this many commands, far more than any frame of the game runs.
inline constexpr uint32_t kEvtMaxCommandsPerCall = 100000;
inline constexpr uint16_t kEvtNoSceneWaitCode = 0xFFFF;

// The handlers, in command order.
extern const std::array<EvtHandler, kEvtCommandCount> EvtCommandTable;

extern "C" {
// One call: 0, or -1 when the field must restart its map cycle.
int EvtRunEventScript();
// Set by an event command once the new game's start has run; cleared on an event restart.
extern uint8_t EvtGameStartDone;
// The event script pointer as bank x 0x10000 + high x 0x100 + low. Inline, as the two
// below: the interpreter reads and moves the pointer several times a command.
inline int EvtGetScriptPointer() {
    return wram::kEventAddressHigh.Get() << 16 | wram::kEventAddressMid.Get() << 8 | wram::kEventAddressLow.Get();
}
// The pre-command hook for command index 0-202: 1 when the command is replaced by the
// pop of the call stack.
int EvtBeforeCommandHook(int index);
// Host pointer to byte +1 of object record n, as a mapped access resolves it.
uint8_t* EvtGetObjectByte1Pointer(int n);
// Handlers of commands that later work builds; each logs its byte and stops in place.
EvtEnd EvtPendingCommand();
// The scene wait code that command 0xF9 passes on to the real-time scene wait, then
// clears; kEvtNoSceneWaitCode when none is pending.
extern uint16_t PortSceneWaitCode;
// The touch-control rules of the port, run before every command of 0x35-0xFF.
void EvtApplyTouchRules(int index);
}

// ---- services of the command handlers ------------------------------------------------------

inline void EvtSetScriptPointer(uint32_t address) {  // 24 bits
    wram::kEventAddressLow.Set(address);
    wram::kEventAddressMid.Set(address >> 8);
    wram::kEventAddressHigh.Set(address >> 16);
}
// The 24-bit add of the pointer: the carry runs into the high byte and the bank.
inline void EvtAdvanceScriptPointer(uint32_t length) {
    EvtSetScriptPointer((static_cast<uint32_t>(EvtGetScriptPointer()) + (length & 0xFF)) & 0xFFFFFF);
}
// A script target (low, high, bank number): the bank byte is number + 0xFA in 8 bits; only
// banks 0xFA-0xFF hold scripts.
inline uint32_t EvtTargetAddress(uint32_t low, uint32_t high, uint32_t bankNumber) {
    return ((bankNumber + 0xFA) & 0xFF) << 16 | (high & 0xFF) << 8 | (low & 0xFF);
}
inline bool EvtIsScriptAddress(uint32_t address) { return (address >> 16) >= 0xFA && (address >> 16) <= 0xFF; }
// The byte at the pointer + offset (the 24-bit sum through the bank rule).
uint8_t EvtScriptByte(uint32_t offset);
// Ends the running event at once, as its last return would: the pointer at the idle
// position, the call stack empty, the leader's control byte restored. Used where a script
// would leave the script banks or overrun or underrun the call stack.
EvtEnd EvtEndEvent();
// The pop of the call stack (command 0xFE).
EvtEnd EvtPopCallStack();
// 41 x n and 37 x n through the emulated multiplier; quotient through the divider.
uint32_t EvtMultiply(uint32_t multiplicand, uint32_t n);
uint32_t EvtDivide(uint32_t dividend, uint32_t divisor);
// Record offset of entry k of the active object list when it names an object of the current
// party; otherwise (an empty entry, or an offset that is not a record) no value.
bool EvtPartyListMember(uint32_t k, uint32_t* offset);

// Handlers of the flow, loop and flag commands.
EvtEnd EvtCmdStopInPlace();
EvtEnd EvtCmdEndFrame();   // 0xFB, 0xFD
EvtEnd EvtCmdReturn();     // 0xFE
EvtEnd EvtCmdLoopStart();  // 0xB0
EvtEnd EvtCmdLoopEnd();    // 0xB1
EvtEnd EvtCmdCall();       // 0xB2
EvtEnd EvtCmdCallRepeat(); // 0xB3
EvtEnd EvtCmdChoiceJump(); // 0xB6
EvtEnd EvtCmdStateBitBranch();  // 0xB7
EvtEnd EvtCmdSetStateBit();     // 0xB8
EvtEnd EvtCmdClearStateBit();   // 0xB9
EvtEnd EvtCmdFlagLoopEnd();     // 0xBC
// The call body: the return address is the pointer + length, the target (24 bits) becomes
// the pointer and the loop start of a new entry with the repeat count. `partyRule`: the
// body of 0xB2 (which command 0x4B enters too) rebuilds the party-membership bytes for
// one target.
EvtEnd EvtCallScript(uint32_t length, uint32_t target, uint32_t repeat, bool partyRule);
// Pushes the pointer advanced by `length` as the loop start of a new entry (the entry's
// count is the caller's). False, with the event ended, when the stack is full.
bool EvtPushLoopStart(uint32_t length);
// 0xD0-0xDD, 0xE5, 0xE6.
EvtEnd EvtCmdSetFlagPage0();
EvtEnd EvtCmdClearFlagPage0();
EvtEnd EvtCmdSetFlagPage1();
EvtEnd EvtCmdClearFlagPage1();
EvtEnd EvtCmdSetFlagPage2();
EvtEnd EvtCmdClearFlagPage2();
EvtEnd EvtCmdSetFlagPage3();
EvtEnd EvtCmdClearFlagPage3();
EvtEnd EvtCmdSetFlagPage4();
EvtEnd EvtCmdClearFlagPage4();
EvtEnd EvtCmdSetFlagPage5();
EvtEnd EvtCmdClearFlagPage5();
EvtEnd EvtCmdSetFlagPage6();
EvtEnd EvtCmdClearFlagPage6();
EvtEnd EvtCmdSetPortFlag();
EvtEnd EvtCmdClearPortFlag();

// Tile animation, sprite priority, layer scroll and tile block commands.
EvtEnd EvtCmdSetTileAnimPhase();        // 0x64
EvtEnd EvtCmdSetTileAnimSpeed();        // 0x65
EvtEnd EvtCmdSetSpritePriorityMode();   // 0x68
EvtEnd EvtCmdSetLayer1Scroll();         // 0x70
EvtEnd EvtCmdSetLayer2Scroll();         // 0x71
EvtEnd EvtCmdSetLayer3Scroll();         // 0x72
EvtEnd EvtCmdPutTileBlockRefresh();     // 0x73
EvtEnd EvtCmdPutTileBlock();            // 0x74
EvtEnd EvtCmdReleaseLayerRefreshes();   // 0x75

// Map block patches (native, integer arguments).
extern "C" {
// Copies the block (width, height, rows of cells) into the 256 x 256 byte map at
// `destination` with its top-left cell at (x, y), wrapping at 256 both ways; nothing when
// either is missing.
void EvtCopyTileBlock(uint8_t* destination, const uint8_t* block, int x, int y);
// Writes built-in block `type` (0-2; others write nothing) into the layer map at
// 0x02010000 and zeroes the renderer's cells under it; sound effect 0x2C when `sound` is set.
void EvtPatchMapBlock(int x, int y, int type, int sound);
}
// 0xBD-0xBF and the flag-condition branches 0xC0-0xC7 (all hold), 0xC8-0xCF (some holds).
EvtEnd EvtCmdRandomBranch();
EvtEnd EvtCmdCallFirstMember();
EvtEnd EvtCmdWorldMapScene();
EvtEnd EvtCmdBranchIfAll();
EvtEnd EvtCmdBranchIfAny();
// 0xDE-0xE4 (party-membership mask), 0xE7, 0xE8-0xEB (event variables).
EvtEnd EvtCmdMarkPartyObjects();
EvtEnd EvtCmdMarkPresentObjects();
EvtEnd EvtCmdLoadStoredMaskA();
EvtEnd EvtCmdLoadStoredMaskB();
EvtEnd EvtCmdMarkPartyLeader();
EvtEnd EvtCmdMarkGroupedObjects();
EvtEnd EvtCmdMarkPartyNumber();
EvtEnd EvtCmdSetMapSetupByte();
EvtEnd EvtCmdSetVariable();
EvtEnd EvtCmdAddToVariable();
EvtEnd EvtCmdSubtractFromVariable();
EvtEnd EvtCmdCompareVariable();
// 0xEF-0xFA: music, sound effects, raw sound commands and the timed waits.
EvtEnd EvtCmdStartSong();
EvtEnd EvtCmdStartSongFull();
EvtEnd EvtCmdStartSongRising();
EvtEnd EvtCmdFadeOutMusic();
EvtEnd EvtCmdResumeRememberedSong();
EvtEnd EvtCmdPlayEffect();
EvtEnd EvtCmdPlayEffectWithParameters();
EvtEnd EvtCmdSoundCommand();
EvtEnd EvtCmdSoundNoAction();
EvtEnd EvtCmdNothing();
EvtEnd EvtCmdWaitForMusic();
EvtEnd EvtCmdLongWait();
// How the sound commands hand the sound command bytes over (EmuPostSoundCommand; tests may
// record the posts instead). Null restores the default.
using EvtPostFn = void (*)();
void EvtSetSoundPost(EvtPostFn post);
