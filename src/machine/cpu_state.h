// The emulated CPU's state: the register file, the global latches every translated
// routine works on, the emulated stack, the host value stack and the machine reset.
//
// Translated routines take no arguments and return nothing: callers rely on what a
// routine leaves in A (both halves), X, Y, the carry and the emulated stack. The
// shared operations of cpu_ops.h express the CPU's instructions on this state.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "machine/wram.h"

// ---- register file ---------------------------------------------------------------
// 80 bytes of arena storage; translated code addresses registers by byte offset from
// EmuRegisterFilePtr, so the offsets are part of the contract.
inline constexpr uint32_t kEmuRegA = 0;             // u16; an 8-bit op touches byte 0 only
inline constexpr uint32_t kEmuRegX = 4;             // u16
inline constexpr uint32_t kEmuRegY = 6;             // u16
inline constexpr uint32_t kEmuRegDataBank = 8;      // u8
inline constexpr uint32_t kEmuRegMode7Multiplicand = 32;  // u16
inline constexpr uint32_t kEmuRegWidthBits = 34;    // u16: 0x20 A 8-bit, 0x10 X/Y 8-bit
inline constexpr uint32_t kEmuRegWramPortAddress = 64;    // u32
inline constexpr uint32_t kEmuRegPpuBlock = 72;     // u32: 0x03007100 after reset
inline constexpr uint32_t kEmuRegCpuBlock = 76;     // u32: 0x03007200 after reset

// Raw host address of the register file (directly behind the memory block).
inline constexpr uint32_t kEmuRegisterFileAddress = kEmuArenaBase + kEmuRegisterFileOffset;

// The screen-mode byte: what the host frame draws and where input goes.
inline uint8_t& EmuScreenMode = g_emuArena[kEmuScreenModeOffset];

// Host pointer to the register file, for native code.
inline uint8_t* EmuRegisterFileHost() { return g_emuArena + kEmuRegisterFileOffset; }

inline constexpr uint32_t kEmuStackSize = 256;       // the emulated stack
inline constexpr uint32_t kEmuStackSpillSize = 256;  // cleared storage below it
inline constexpr uint32_t kEmuValueStackEntries = 512;
inline constexpr uint32_t kEmuWorkAreaSize = 1480;
inline constexpr uint32_t kEmuWorkAreaRecordTable = 1460;

using EmuRoutine = void (*)();

extern "C" {

// ---- CPU state globals -----------------------------------------------------------
extern uint32_t EmuFlags;             // bit 0 carry, bit 1 negative; nothing else
extern uint32_t EmuZeroSource;        // last result at its width; zero flag = (== 0)
extern uint32_t EmuValue;             // value latch of the current operation
extern uint32_t EmuOperand;           // second-operand latch
extern uint32_t EmuCarry;             // carry scratch; Y index of the indirect operand services
extern uint32_t EmuDestSelector;      // register the operation works on: 0 A, 4 X, 6 Y
extern uint32_t EmuEffectiveAddress;  // operand address
extern uint32_t EmuAddrMapped;        // 1: EmuEffectiveAddress goes through the map
extern uint32_t EmuRegisterFilePtr;   // raw address of the register file
extern uint32_t EmuStackPointer;      // raw address of S
extern uint32_t EmuStackBase;         // raw address of the 256-byte emulated stack
extern EmuRoutine EmuContinuation;    // routine the ending's task engine resumes next frame

struct EmuSavedContextRecord {
    uint32_t effectiveAddress;
    uint32_t stackBase;
    uint32_t registerFilePtr;
    uint32_t stackPointer;
};
extern EmuSavedContextRecord EmuSavedContext;

// ---- registers -------------------------------------------------------------------
uint16_t EmuGetA();
uint16_t EmuGetX();
uint16_t EmuGetY();
uint16_t EmuGetAWidth();
uint16_t EmuGetXWidth();
uint16_t EmuGetYWidth();
uint32_t EmuSetA(uint32_t value);
uint32_t EmuSetX(uint32_t value);
uint32_t EmuSetY(uint32_t value);

// ---- value stack -----------------------------------------------------------------
// 512 entries; the index is 512 when empty. An overflow or underflow never writes
// outside the stack: it is reported once on stderr, counted, and the push is dropped
// (the pop answers 0).
int32_t EmuPushValue(int32_t value);
int32_t EmuPopValue();

void EmuSaveContext();
void EmuRestoreContext();
void EmuResetStack();

// Value of a string of '0' and '1' digits: stops at the first other character or
// after 64 digits.
uint64_t EmuParseBinary(const char* text);

uint32_t EmuGetWorkArea();                      // raw address of the 1480-byte work area
uint32_t EmuGetWorkAreaRecord(uint32_t index);  // 5-byte record `index` (low 8 bits) at +1460

// Machine reset and start of the game; does not return during play.
void EmuReset();

}  // extern "C"

// Raw addresses of the emulated stack storage.
uint32_t EmuStackStorageBase();   // the 256-byte stack (S starts at base + 256)
uint32_t EmuStackSpillBase();     // the 256 cleared bytes below it

// Value stack state, for diagnostics and tests.
uint32_t EmuValueStackIndex();
uint64_t EmuValueStackFaults();
uint64_t EmuStackFaults();         // pushes, pulls and stack-relative operands outside the stack storage
void EmuResetFaultCounts();

// The CPU-state part of the reset (steps 1, 2, 4's work-area clear and 6), without
// the calls into other subsystems; EmuReset calls it, tests use it to start clean.
void EmuResetCpuState();
