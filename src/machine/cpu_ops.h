// Shared operations that express the emulated CPU's instructions in translated code.
//
// Widths are settled at translation: every operation comes in an 8-bit and a 16-bit
// form, chosen by the template argument W (8 or 16). An 8-bit operation on a register
// touches its low byte only; the high byte (the hidden B half of A, the high byte of
// X or Y) keeps its value.
//
// Memory operands: an addressing helper (At, HostAt, Indexed, StackRel) sets
// EmuEffectiveAddress and EmuAddrMapped; the operation then reads or writes there.
// Every operation sets exactly the state its instruction sets (register, EmuValue,
// EmuOperand, EmuFlags bits 0/1, EmuZeroSource) and nothing else, so that a routine
// leaves what its callers rely on.
//
// A translated routine reads like its steps:
//
//   emu::At(0x020000BE); emu::Load<8>(emu::kA);      // LDA $BE
//   emu::Clc(); emu::AdcImm<8>(1);                    // CLC; ADC #1
//   emu::At(0x020000BE); emu::Store<8>(emu::kA);     // STA $BE
//   if (emu::Zero()) return;                          // BEQ
#pragma once

#include <cstdint>

#include "machine/cpu_state.h"

namespace emu {

enum Reg : uint32_t { kA = kEmuRegA, kX = kEmuRegX, kY = kEmuRegY };

// ---- addressing ------------------------------------------------------------------
void At(uint32_t address);                     // emulated address, mapped 1
void HostAt(uint32_t address);                 // raw host address, mapped 0
void Indexed(uint32_t base, Reg index);        // base + 16-bit X or Y, mapped 1
void StackRel(uint32_t offset);                // S + offset, mapped 0; see below
// A stack-relative operand is bounded by the 512 bytes of stack storage as pushes and
// pulls are: an operand access that does not lie wholly inside it reads 0 or drops the
// write, and counts in EmuStackFaults.

// ---- registers -------------------------------------------------------------------
// Inline: translated code and the event interpreter set registers around nearly every
// step, and a call per register access would cost more than the access.
template <int W>  // low byte or whole 16-bit register
inline uint32_t Get(Reg r) {
    static_assert(W == 8 || W == 16, "operations are 8 or 16 bits wide");
    return W == 8 ? EmuRead8(EmuRegisterFilePtr + r, 0) : EmuRead16(EmuRegisterFilePtr + r, 0);
}
template <int W>  // keeps the high byte for W == 8
inline void Put(Reg r, uint32_t v) {
    static_assert(W == 8 || W == 16, "operations are 8 or 16 bits wide");
    if constexpr (W == 8)
        EmuWrite8(EmuRegisterFilePtr + r, v, 0);
    else
        EmuWrite16(EmuRegisterFilePtr + r, v, 0);
}
template <int W>  // negative from the top bit, zero source = masked
inline void SetNZ(uint32_t result) {
    static_assert(W == 8 || W == 16, "operations are 8 or 16 bits wide");
    const uint32_t masked = result & (W == 8 ? 0xFFu : 0xFFFFu);
    EmuFlags = (EmuFlags & ~2u) | ((masked & (W == 8 ? 0x80u : 0x8000u)) ? 2u : 0u);
    EmuZeroSource = masked;
}

// Reads the operand at EmuEffectiveAddress/EmuAddrMapped into EmuOperand and answers it.
template <int W> uint32_t Mem();

// ---- loads, stores, transfers ----------------------------------------------------
template <int W> void Load(Reg r);                 // LDA/LDX/LDY from memory
template <int W> void LoadImm(Reg r, uint32_t v);  // LDA/LDX/LDY #imm
template <int W> void Store(Reg r);                // STA/STX/STY (no flags)
template <int W> void Stz();                       // STZ (EmuValue = 0, no flags)
template <int W> void Transfer(Reg from, Reg to);  // TAX, TXA, TAY, TYX, ...

// ---- logic and arithmetic (on A) ---------------------------------------------------
template <int W> void And(uint32_t operand);
template <int W> void Ora(uint32_t operand);
template <int W> void Eor(uint32_t operand);
template <int W> void Adc(uint32_t operand);       // carry in from EmuFlags bit 0
template <int W> void Sbc(uint32_t operand);       // borrow = NOT carry
template <int W> void Cmp(Reg r, uint32_t operand);  // CMP/CPX/CPY: register unchanged

// ---- increments and shifts -----------------------------------------------------------
template <int W> void Inc(Reg r);                  // carry unchanged
template <int W> void Dec(Reg r);
template <int W> void IncMem();                    // on the memory operand
template <int W> void DecMem();
template <int W> void Asl(Reg r);
template <int W> void Lsr(Reg r);
template <int W> void Rol(Reg r);
template <int W> void Ror(Reg r);
template <int W> void AslMem();
template <int W> void LsrMem();
template <int W> void RolMem();
template <int W> void RorMem();

// ---- flags and branches tests -----------------------------------------------------
void Clc();
void Sec();
bool Zero();      // BEQ taken
bool Carry();     // BCS taken
bool Negative();  // BMI taken

// ---- emulated stack ------------------------------------------------------------------
// Pushes and pulls outside the 512 bytes of stack storage are dropped (a pull reads 0)
// and counted in EmuStackFaults.
template <int W> void Push(uint32_t v);            // PEA, and the body of PHA/PHX/...
template <int W> uint32_t PullRaw();               // the bytes at S, S += W / 8
template <int W> void PushReg(Reg r);              // PHA, PHX, PHY
template <int W> void Pull(Reg r);                 // PLA, PLX, PLY: then flags as a load
void Xba();                                        // swap bytes 0 and 1 of the register file

}  // namespace emu

// Counts one refused emulated-stack access (`bytes` at `address`) in EmuStackFaults and
// reports the first on stderr.
void EmuCountStackFault(uint32_t address, uint32_t bytes);

namespace emu {

// ---- calls of native services ----------------------------------------------------
// Keeps the zero source and the flags around the call on the value stack.
template <typename F>
inline void CallNative(F&& fn) {
    EmuPushValue(static_cast<int32_t>(EmuZeroSource));
    EmuPushValue(static_cast<int32_t>(EmuFlags));
    fn();
    EmuFlags = static_cast<uint32_t>(EmuPopValue());
    EmuZeroSource = static_cast<uint32_t>(EmuPopValue());
}

}  // namespace emu
