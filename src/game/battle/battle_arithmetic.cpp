// The battle's arithmetic on the emulated multiplier and divider, its bit-set routines, the
// random choices over bit sets, and the monster-script variable read.
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/wram.h"
#include "wram/battle.h"

using emu::kA;
using emu::kX;
using emu::kY;

const uint8_t BtlOptionWeights[20] = {
    0x9E, 0x5F, 0xFF, 0xFF,  // 159, 96, 0, 0
    0x5E, 0x3F, 0xFF, 0x5F,  // 95, 64, 0, 96
    0x5E, 0x3F, 0x5F, 0xFF,  // 95, 64, 96, 0
    0x3E, 0x3F, 0x3F, 0x3F,  // 63, 64, 64, 64
    0x1E, 0x07, 0x07, 0xCF,  // 31, 8, 8, 208
};

namespace {

uint32_t XIndex() { return emu::Get<8>(kX); }
uint32_t YIndex() { return emu::Get<8>(kY); }

// DEX or DEY with 8-bit index registers.
void DecIndex(emu::Reg r) { btl::LoadIndex8(r, emu::Get<8>(r) - 1); }
void IncIndex(emu::Reg r) { btl::LoadIndex8(r, emu::Get<8>(r) + 1); }

// A byte of the weight rows; a row offset past the last row reads weight-0 bytes rather
// than whatever follows the table.
uint8_t WeightByte(uint32_t i) { return i < sizeof BtlOptionWeights ? BtlOptionWeights[i] : 0xFF; }

// X := the set bits of A (W bits wide), shifting them out until a shift leaves A 0
// without shifting out a 1.
template <int W>
void CountBits() {
    btl::LoadIndex8(kX, 0);
    for (;;) {
        emu::Lsr<W>(kA);
        if (emu::Carry())
            IncIndex(kX);
        else if (emu::Get<W>(kA) == 0)
            break;
    }
}

}  // namespace

extern "C" {

void BtlMultiply8x8() {
    btl::PushStatus();
    EmuMapWrite16(kEmuMultiplicandA, EmuGetA());  // multiplicand and multiplier in one store
    EmuMultiplyInline();
    emu::At(kEmuRemainder);
    emu::Load<16>(kA);
    btl::PullStatus();  // the zero flag, never saved, still describes the product
}

void BtlDivide16by8() {
    emu::PushReg<8>(kY);
    btl::PushStatus();
    EmuMapWrite16(kEmuDividend, EmuGetA());
    btl::IndexTo8();
    EmuMapWrite8(kEmuDivisor, XIndex());
    EmuHardwareDivide();
    btl::LoadIndex8(kX, EmuMapRead8(kEmuRemainder));
    emu::At(kEmuQuotient);
    emu::Load<16>(kA);
    btl::PullStatus();
    btl::PullIndex8(kY);
}

void BtlCountBits() { CountBits<16>(); }

void BtlCountBits8() { CountBits<8>(); }

void BtlHighestBitNumber() {
    btl::LoadIndex8(kX, 0);
    emu::Lsr<8>(kA);
    while (!emu::Zero()) {
        IncIndex(kX);
        emu::Lsr<8>(kA);
    }
}

void BtlBitNumberToMask() {
    emu::PushReg<8>(kY);
    emu::PushReg<8>(kA);
    emu::Ror<8>(kA);  // bit 8 comes in from the carry
    emu::Lsr<8>(kA);
    emu::Lsr<8>(kA);
    btl::LoadIndex8(kX, emu::Get<8>(kA));  // n / 8
    emu::Pull<8>(kA);
    emu::And<8>(0x07);
    btl::LoadIndex8(kY, emu::Get<8>(kA));  // n mod 8
    emu::LoadImm<8>(kA, 0);
    emu::Sec();
    do {
        emu::Rol<8>(kA);
        DecIndex(kY);
    } while (!emu::Negative());
    btl::PullIndex8(kY);
}

void BtlBitForIndex() {
    emu::LoadImm<16>(kA, 0);
    emu::Sec();
    do {
        emu::Rol<8>(kA);
        DecIndex(kX);
    } while (!emu::Negative());
}

void BtlFindCombatantByBit() {
    emu::PushReg<8>(kX);
    btl::PushStatus();
    btl::IndexTo8();
    const uint16_t set = EmuGetA();
    btl::LoadIndex8(kX, 18);
    while ((set & wram::ForCombatant(wram::kOwnBit, XIndex()).Get()) == 0) {
        DecIndex(kX);
        DecIndex(kX);
        if (emu::Negative()) break;
    }
    btl::LoadIndex8(kY, XIndex());
    btl::PullStatus();
    btl::PullIndex8(kX);
}

void BtlPickRandomBit() {
    emu::PushReg<8>(kY);
    btl::PushStatus();
    const uint16_t mask = EmuGetA();
    wram::btl::kScratchWord.Set(mask);
    BtlCountBits();
    if (XIndex() != 0) {
        emu::Put<8>(kA, XIndex());  // TXA: A = c
        BtlRandomBelow();
        btl::LoadIndex8(kX, emu::Get<8>(kA));  // the rank k of the bit to take
        emu::LoadImm<16>(kA, 0);
        emu::Sec();
        for (;;) {
            emu::Rol<16>(kA);
            if ((emu::Get<16>(kA) & mask) == 0) continue;
            DecIndex(kX);
            if (emu::Negative()) break;
        }
    }
    btl::PullStatus();
    btl::PullIndex8(kY);
}

void BtlPickWeightedOption() {
    emu::PushReg<16>(kY);
    emu::Xba();  // the allowed options into A.hi
    emu::LoadImm<8>(kA, 0);
    for (int s = 3; s >= 0; --s) {
        emu::Xba();
        emu::Asl<8>(kA);
        emu::Xba();
        if (emu::Carry()) emu::Adc<8>(WeightByte(XIndex()));  // + byte + 1
        EmuMapWrite8(wram::btl::kOptionBounds + s, emu::Get<8>(kA));
        IncIndex(kX);
    }
    emu::LoadImm<8>(kA, EmuMapRead8(wram::btl::kOptionBounds));  // the total
    BtlRandomBelow();
    const uint32_t r = emu::Get<8>(kA);
    btl::LoadIndex8(kX, 3);
    while (r >= EmuMapRead8(wram::btl::kOptionBounds + XIndex())) {
        if (XIndex() == 0) {
            // Only a total of 0 gets here: no option had a weight. The search would run on
            // below the bounds; it stops at option 0.
            static bool said = false;
            btl::LogOnce(said, "a weighted option pick had no weighted option; it took option 0");
            break;
        }
        DecIndex(kX);
    }
    emu::Pull<16>(kY);
}

void BtlLoadScriptVariable() {
    emu::PushReg<8>(kA);
    const uint32_t number = XIndex();
    const uint8_t value = number < wram::kBattleVariableCount ? EmuMapRead8(wram::kBattleVariables + number)
                                                              : wram::ForCombatant(wram::kCombatantVariable, YIndex()).Get();
    wram::btl::kScratchWord.Low().Set(value);
    emu::Pull<8>(kA);
    emu::Clc();
}

}  // extern "C"
