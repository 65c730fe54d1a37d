// The shared operations of translated code, one per kind of instruction, in an 8-bit
// and a 16-bit form.
#include "machine/cpu_ops.h"

namespace emu {

namespace {

template <int W>
constexpr uint32_t Mask() {
    static_assert(W == 8 || W == 16, "operations are 8 or 16 bits wide");
    return W == 8 ? 0xFFu : 0xFFFFu;
}

template <int W>
constexpr uint32_t TopBit() {
    return W == 8 ? 0x80u : 0x8000u;
}

template <int W>
uint32_t ReadAt(uint32_t address, uint32_t mapped) {
    return W == 8 ? EmuRead8(address, static_cast<int>(mapped)) : EmuRead16(address, static_cast<int>(mapped));
}

template <int W>
void WriteAt(uint32_t address, uint32_t value, uint32_t mapped) {
    if constexpr (W == 8)
        EmuWrite8(address, value, static_cast<int>(mapped));
    else
        EmuWrite16(address, value, static_cast<int>(mapped));
}

// Whether `bytes` at the raw address lie inside the emulated stack storage (the stack
// and the spill bytes below it).
bool InStack(uint32_t address, uint32_t bytes) {
    constexpr uint32_t kStorage = kEmuStackSpillSize + kEmuStackSize;
    return address - EmuStackSpillBase() <= kStorage - bytes;
}

// The operand address StackRel set last, while it is still the operand: a stack-relative
// operand may only reach the stack storage, like a push or a pull. Any other addressing
// helper ends it, and so does any other change of the operand address.
bool g_stackOperand = false;
uint32_t g_stackOperandAddress = 0;

bool IsStackOperand() {
    return g_stackOperand && EmuAddrMapped == 0 && EmuEffectiveAddress == g_stackOperandAddress;
}

// The memory operand at EmuEffectiveAddress/EmuAddrMapped. A stack-relative operand that
// does not lie wholly inside the stack storage is refused as a push or pull outside it
// is: the read answers 0, the write is dropped, and each is counted in EmuStackFaults.
template <int W>
uint32_t ReadOperand() {
    if (IsStackOperand() && !InStack(EmuEffectiveAddress, W / 8)) {
        EmuCountStackFault(EmuEffectiveAddress, W / 8);
        return 0;
    }
    return ReadAt<W>(EmuEffectiveAddress, EmuAddrMapped);
}

template <int W>
void WriteOperand(uint32_t value) {
    if (IsStackOperand() && !InStack(EmuEffectiveAddress, W / 8)) {
        EmuCountStackFault(EmuEffectiveAddress, W / 8);
        return;
    }
    WriteAt<W>(EmuEffectiveAddress, value, EmuAddrMapped);
}

void SetCarry(bool carry) { EmuFlags = (EmuFlags & ~1u) | (carry ? 1u : 0u); }

// The result goes into the register and EmuValue, with negative and zero source.
template <int W>
void Result(Reg r, uint32_t result) {
    result &= Mask<W>();
    Put<W>(r, result);
    EmuValue = result;
    SetNZ<W>(result);
}

// The result goes back to the memory operand, with negative and zero source.
template <int W>
void MemResult(uint32_t result) {
    result &= Mask<W>();
    WriteOperand<W>(result);
    EmuValue = result;
    SetNZ<W>(result);
}

}  // namespace

// ---- addressing ------------------------------------------------------------------

void At(uint32_t address) {
    g_stackOperand = false;
    EmuEffectiveAddress = address;
    EmuAddrMapped = 1;
}

void HostAt(uint32_t address) {
    g_stackOperand = false;
    EmuEffectiveAddress = address;
    EmuAddrMapped = 0;
}

void Indexed(uint32_t base, Reg index) {
    g_stackOperand = false;
    EmuEffectiveAddress = base + Get<16>(index);
    EmuAddrMapped = 1;
}

void StackRel(uint32_t offset) {
    EmuEffectiveAddress = EmuStackPointer + offset;
    EmuAddrMapped = 0;
    g_stackOperand = true;
    g_stackOperandAddress = EmuEffectiveAddress;
}

// ---- registers -------------------------------------------------------------------

// Get, Put and SetNZ are inline in the header.

template <int W>
uint32_t Mem() {
    EmuOperand = ReadOperand<W>();
    return EmuOperand;
}

// ---- loads, stores, transfers ----------------------------------------------------

template <int W>
void LoadImm(Reg r, uint32_t v) {
    EmuDestSelector = r;
    Result<W>(r, v);
}

template <int W>
void Load(Reg r) {
    LoadImm<W>(r, ReadOperand<W>());
}

template <int W>
void Store(Reg r) {
    WriteOperand<W>(Get<W>(r));
}

template <int W>
void Stz() {
    WriteOperand<W>(0);
    EmuValue = 0;
}

template <int W>
void Transfer(Reg from, Reg to) {
    LoadImm<W>(to, Get<W>(from));
}

// ---- logic and arithmetic ----------------------------------------------------------

template <int W>
void And(uint32_t operand) {
    EmuOperand = operand;
    Result<W>(kA, Get<W>(kA) & operand);
}

template <int W>
void Ora(uint32_t operand) {
    EmuOperand = operand;
    Result<W>(kA, Get<W>(kA) | operand);
}

template <int W>
void Eor(uint32_t operand) {
    EmuOperand = operand;
    Result<W>(kA, Get<W>(kA) ^ operand);
}

template <int W>
void Adc(uint32_t operand) {
    EmuOperand = operand;
    EmuCarry = EmuFlags & 1u;
    const uint32_t sum = Get<W>(kA) + (operand & Mask<W>()) + EmuCarry;
    EmuCarry = sum > Mask<W>() ? 1u : 0u;
    SetCarry(EmuCarry);
    Result<W>(kA, sum);
}

template <int W>
void Sbc(uint32_t operand) {
    EmuOperand = operand;
    EmuCarry = EmuFlags & 1u;
    const uint32_t reg = Get<W>(kA);
    const uint32_t subtrahend = (operand & Mask<W>()) + (1u - EmuCarry);
    EmuCarry = reg >= subtrahend ? 1u : 0u;
    SetCarry(EmuCarry);
    Result<W>(kA, reg - subtrahend);
}

template <int W>
void Cmp(Reg r, uint32_t operand) {
    EmuOperand = operand;
    const uint32_t reg = Get<W>(r);
    const uint32_t op = operand & Mask<W>();
    SetCarry(reg >= op);
    SetNZ<W>(reg - op);
}

// ---- increments and shifts -----------------------------------------------------------

template <int W>
void Inc(Reg r) {
    Result<W>(r, Get<W>(r) + 1);
}

template <int W>
void Dec(Reg r) {
    Result<W>(r, Get<W>(r) - 1);
}

template <int W>
void IncMem() {
    MemResult<W>(Mem<W>() + 1);
}

template <int W>
void DecMem() {
    MemResult<W>(Mem<W>() - 1);
}

namespace {

enum ShiftKind { kAsl, kLsr, kRol, kRor };

// One shift or rotate of a W-bit value; `carry` comes in (for the rotates) and goes out.
template <int W>
uint32_t Shifted(uint32_t v, int kind, bool& carry) {
    const bool in = carry;
    switch (kind) {
        case kAsl: carry = (v & TopBit<W>()) != 0; return (v << 1) & Mask<W>();
        case kLsr: carry = (v & 1u) != 0; return v >> 1;
        case kRol: carry = (v & TopBit<W>()) != 0; return ((v << 1) | (in ? 1u : 0u)) & Mask<W>();
        default: carry = (v & 1u) != 0; return (v >> 1) | (in ? TopBit<W>() : 0u);
    }
}

template <int W>
void ShiftReg(Reg r, int kind) {
    bool carry = (EmuFlags & 1u) != 0;
    const uint32_t result = Shifted<W>(Get<W>(r), kind, carry);
    SetCarry(carry);
    Result<W>(r, result);
}

template <int W>
void ShiftMem(int kind) {
    bool carry = (EmuFlags & 1u) != 0;
    const uint32_t result = Shifted<W>(Mem<W>(), kind, carry);
    SetCarry(carry);
    MemResult<W>(result);
}

}  // namespace

template <int W> void Asl(Reg r) { ShiftReg<W>(r, kAsl); }
template <int W> void Lsr(Reg r) { ShiftReg<W>(r, kLsr); }
template <int W> void Rol(Reg r) { ShiftReg<W>(r, kRol); }
template <int W> void Ror(Reg r) { ShiftReg<W>(r, kRor); }
template <int W> void AslMem() { ShiftMem<W>(kAsl); }
template <int W> void LsrMem() { ShiftMem<W>(kLsr); }
template <int W> void RolMem() { ShiftMem<W>(kRol); }
template <int W> void RorMem() { ShiftMem<W>(kRor); }

// ---- flags and branch tests -----------------------------------------------------

void Clc() { EmuFlags &= ~1u; }
void Sec() { EmuFlags |= 1u; }
bool Zero() { return EmuZeroSource == 0; }
bool Carry() { return (EmuFlags & 1u) != 0; }
bool Negative() { return (EmuFlags & 2u) != 0; }

// ---- emulated stack ------------------------------------------------------------------
// S moves on every push and pull, even a refused one, so that a refused push and the
// pull that pairs with it still leave S where the routine expects it.

template <int W>
void Push(uint32_t v) {
    constexpr uint32_t bytes = W / 8;
    EmuStackPointer -= bytes;
    if (InStack(EmuStackPointer, bytes))
        WriteAt<W>(EmuStackPointer, v, 0);
    else
        EmuCountStackFault(EmuStackPointer, bytes);
}

template <int W>
uint32_t PullRaw() {
    constexpr uint32_t bytes = W / 8;
    uint32_t v = 0;
    if (InStack(EmuStackPointer, bytes))
        v = ReadAt<W>(EmuStackPointer, 0);
    else
        EmuCountStackFault(EmuStackPointer, bytes);
    EmuStackPointer += bytes;
    return v;
}

template <int W>
void PushReg(Reg r) {
    Push<W>(Get<W>(r));
}

template <int W>
void Pull(Reg r) {
    LoadImm<W>(r, PullRaw<W>());
}

void Xba() {
    const uint32_t a = EmuRead16(EmuRegisterFilePtr + kA, 0);
    EmuWrite16(EmuRegisterFilePtr + kA, (a >> 8) | (a << 8), 0);
}

// ---- instantiations ----------------------------------------------------------------

#define QX7_CPU_OPS_INSTANTIATE(W)                    \
    template uint32_t Mem<W>();                       \
    template void Load<W>(Reg);                       \
    template void LoadImm<W>(Reg, uint32_t);          \
    template void Store<W>(Reg);                      \
    template void Stz<W>();                           \
    template void Transfer<W>(Reg, Reg);              \
    template void And<W>(uint32_t);                   \
    template void Ora<W>(uint32_t);                   \
    template void Eor<W>(uint32_t);                   \
    template void Adc<W>(uint32_t);                   \
    template void Sbc<W>(uint32_t);                   \
    template void Cmp<W>(Reg, uint32_t);              \
    template void Inc<W>(Reg);                        \
    template void Dec<W>(Reg);                        \
    template void IncMem<W>();                        \
    template void DecMem<W>();                        \
    template void Asl<W>(Reg);                        \
    template void Lsr<W>(Reg);                        \
    template void Rol<W>(Reg);                        \
    template void Ror<W>(Reg);                        \
    template void AslMem<W>();                        \
    template void LsrMem<W>();                        \
    template void RolMem<W>();                        \
    template void RorMem<W>();                        \
    template void Push<W>(uint32_t);                  \
    template uint32_t PullRaw<W>();                   \
    template void PushReg<W>(Reg);                    \
    template void Pull<W>(Reg);

QX7_CPU_OPS_INSTANTIATE(8)
QX7_CPU_OPS_INSTANTIATE(16)

#undef QX7_CPU_OPS_INSTANTIATE

}  // namespace emu
