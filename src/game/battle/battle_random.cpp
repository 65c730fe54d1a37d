// The battle's random draws: one index byte over the random table, advanced before every
// draw. There is no other generator state; the set-up seeds the index and the main loop
// moves it once a pass.
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "machine/cpu_ops.h"
#include "native/random_table.h"
#include "wram/battle.h"

namespace {

// LDX index; INX; STX index; LDA table,X: the next entry into A.lo.
void DrawIntoA() {
    const uint8_t i = static_cast<uint8_t>(wram::btl::kBtlRandomIndex.Get() + 1);
    wram::btl::kBtlRandomIndex.Set(i);
    btl::LoadIndex8(emu::kX, i);
    emu::LoadImm<8>(emu::kA, RandomTable[i]);
}

}  // namespace

extern "C" {

void BtlRandom() {
    emu::PushReg<8>(emu::kX);
    DrawIntoA();
    btl::PullIndex8(emu::kX);
}

void BtlRandomCarry() {
    emu::PushReg<8>(emu::kA);
    BtlRandom();
    emu::Lsr<8>(emu::kA);  // the bit shifted out is the answer
    emu::Pull<8>(emu::kA);
}

void BtlRandomBelow() {
    emu::PushReg<8>(emu::kX);
    btl::PushStatus();
    btl::IndexTo8();
    emu::Xba();  // A.hi = N; A.lo = the caller's high byte, kept on the stack
    emu::PushReg<8>(emu::kA);
    DrawIntoA();  // A = N x 256 + r
    BtlMultiply8x8();
    emu::Pull<8>(emu::kA);  // the caller's high byte under the product's high byte
    emu::Xba();
    btl::PullStatus();
    btl::PullIndex8(emu::kX);
}

}  // extern "C"
