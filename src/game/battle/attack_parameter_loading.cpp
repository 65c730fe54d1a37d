// Loading an attack's parameters into the attack data block: from a 30-byte attack
// record with its per-number variants, from an attacker's weapon slot, and the
// attacker's own level and multiplier bytes.
#include "game/battle/attack_data.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "native/battle_native.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;

constexpr uint32_t kAttackDataCleared = 16;
constexpr uint8_t kVariantBase = 0xA3;  // attack numbers from here pick variants by n - base
constexpr uint8_t kFirstWordStatusBit4Attack = 0xAE;
constexpr uint8_t kSecondByteStatusBit2Attack = 0xAF;
constexpr uint8_t kWeaponSwingArgument = 0xEF;
constexpr uint8_t kWeaponNameKind = 6;

// Bytes of a 30-byte record.
enum RecordByte : uint32_t {
    kKindBits = 0,
    kClass = 15,
    kFlags = 19,
    kPower = 20,
    kStatusA = 21,  // also the hit rate of a variant record
    kStatusB = 23,
    kEffect = 27,
};

void SetBits(EmuByte b, uint8_t bits) { b.Set(b.Get() | bits); }
void ClearBits(EmuByte b, uint8_t bits) { b.Set(b.Get() & ~bits); }

// The record's flag byte f, decoded into the flag bytes. The copy is shifted out to the
// left in the direct-page scratch byte, which keeps f's bit 0 in its bit 7.
void DecodeRecordFlags(uint8_t f) {
    // With f = 0x18, bits 4 and 3 are set in turn, leaving kAttackFlags2 with 0x80 added and
    // kAttackFlags3 with 0x01 added, the latter set twice to no further effect.
    dp::kFlagDecode.Set(f);
    for (int bit = 7; bit >= 1; --bit) {
        const bool set = dp::kFlagDecode.Get() & 0x80;
        dp::kFlagDecode.Set(dp::kFlagDecode.Get() << 1);
        if (!set) continue;
        switch (bit) {
        case 7: SetBits(wram::kAttackFlags3, 0x80); break;
        case 5: SetBits(wram::kAttackFlags3, 0x04); break;
        case 4:
            SetBits(wram::kAttackFlags2, 0x80);
            SetBits(wram::kAttackFlags3, 0x01);
            break;
        case 3: SetBits(wram::kAttackFlags3, 0x01); break;
        case 1: SetBits(wram::kAttackFlags1, 0x08); break;
        default: break;  // bits 6 and 2 (and 0) mean nothing here
        }
    }
}

}  // namespace

extern "C" {

// A holds the attack number, X the attacker, and the carry asks for the attacker's level and
// multiplier. A, X and the flags come back unchanged, so the carry can be tested again by the
// caller.
void BtlActLoadAttackRecord() {
    emu::PushReg<8>(kX);
    btl::PushStatus();
    emu::PushReg<16>(kA);
    const bool withStats = emu::Carry();
    const uint32_t x = emu::Get<8>(kX);
    const uint8_t n = emu::Get<8>(kA);
    BtlActLoadingAttacker = static_cast<uint8_t>(x);

    for (int i = kAttackDataCleared - 1; i >= 0; --i) EmuMapWrite8(wram::kAttackTargeting.address + i, 0);
    wram::kAttackFlags1.Set(0x21);
    wram::kAttackFlags2.Set(0x22);
    wram::kAttackFlags3.Set(0x20);
    if (withStats) {
        wram::kAttackLevel.Set(ActorByte(wram::kLevelByte, x));
        BtlActLoadAttackerMultiplier();
    }

    // The number goes in as 16 bits so that a stale high byte of A cannot reach the
    // multiplication: 0xA3 gives offset 163 x 30 = 4890. The record address uses X only after the
    // native call.
    emu::Put<16>(kA, n);
    BtlMultiplyBy30();
    emu::Transfer<16>(kA, kX);
    emu::CallNative(NBtlActiveItemOffset);
    const uint32_t record = kAttackRecords30 + emu::Get<16>(kX);
    auto byte = [record](uint32_t i) { return EmuMapRead8(record + i); };

    wram::kAttackPower.Set(byte(kPower));
    wram::kAttackClass.Set(byte(kClass));
    if (!withStats) {
        // BtlActCalcPhysicalDamage tests this bit and hands the attack to BtlActCalcMagicDamage
        // when it is clear.
        ClearBits(wram::kAttackFlags1, 0x01);  // the magic formula
        const uint8_t e = byte(kEffect);
        // The sum wraps at 8 bits: e = 0x0E gives 0xAC, and e = 0x38 gives 0x00. From 0x80 up the
        // effect byte is not written here.
        if (e < 0x80) wram::kAttackEffect.Set((0x90 + 2 * e) & 0xFF);
        wram::kAttackStatusA.Set(EmuMapRead16(record + kStatusA));
        wram::kAttackStatusB.Set(EmuMapRead16(record + kStatusB));
        DecodeRecordFlags(byte(kFlags));
        if (wram::kAttackStatusA.Low().Get() & 0x80) SetBits(wram::kAttackFlags1, 0x0C);
    }
    // These two bits are added after the record's status words are stored, since storing the words
    // later would wipe them out.
    if (n == kFirstWordStatusBit4Attack) SetBits(wram::kAttackStatusA.Low(), 0x10);
    if (n == kSecondByteStatusBit2Attack) SetBits(EmuByte{wram::kAttackStatusA.address + 1}, 0x04);
    if ((byte(kKindBits) & 0x07) == 0) {
        ClearBits(wram::kAttackFlags1, 0x20);
        ClearBits(wram::kAttackFlags3, 0x20);
        wram::kAttackHitRate.Set(byte(kStatusA));
        // The index wraps at eight and is doubled: 0xA6 gives variant 3 and X = 6, while 0xAB
        // comes round to variant 0.
        emu::Put<16>(kX, 2 * ((n - kVariantBase) & 7));
        BtlActApplyRecordVariant();
    }

    emu::Pull<16>(kA);
    btl::PullStatus();
    btl::PullIndex8(kX);
}

// X is twice the variant number. The loader has already cleared bit 0x20 of kAttackFlags1, and
// variants 3 and 5 put it back, so this must run after that clearing.
void BtlActApplyRecordVariant() {
    const EmuByte statusAHigh{wram::kAttackStatusA.address + 1};
    switch (emu::Get<16>(kX) / 2) {
    case 0: statusAHigh.Set(0x20); break;
    case 3:
        BtlRandom();
        if ((emu::Get<8>(kA) & 0x03) == 0) {
            dp::kActionArgument.Set(8);
            wram::kAttackPower.Set(0);
            SetBits(wram::kAttackStatusA.Low(), 0x80);
            wram::kAttackFlags3.Set(0x10);
            SetBits(wram::kAttackFlags1, 0x02);
        }
        // Set whichever way the random test went.
        SetBits(wram::kAttackFlags1, 0x20);
        break;
    case 4: wram::kAttackEffect.Set(0xAC); break;
    case 5: SetBits(wram::kAttackFlags1, 0x20); break;
    case 6: wram::kAttackEffect.Set(0xAE); break;
    case 7: SetBits(wram::kAttackFlags1, 0x40); break;
    default: break;  // 1 and 2 change nothing
    }
}

// X is the attacker and the carry picks the weapon slot, set for the second. The flags are saved
// at once because the carry must survive until the rotation below. A slot without power leaves
// kAttackPower at 0, which ends the repeat in ReloadWeapon.
void BtlActPrepareWeaponAttack() {
    btl::PushStatus();  // the slot choice
    const uint32_t x = emu::Get<8>(kX);
    wram::kAttackLevel.Set(ActorByte(wram::kLevelByte, x));
    BtlActLoadAttackerMultiplier();
    if (ActorByte(wram::kAbilityBits2, x) & 0x10) SetBits(wram::kAttackFlags3, 0x20);
    // This test needs the argument as given; the rotation below turns 0xEF into 0xF7 or 0x77.
    if (dp::kActionArgument.Get() == kWeaponSwingArgument && !(ActorByte(wram::kStatusWord1.Low(), x) & 0x20))
        wram::kAttackNameKind.Set(kWeaponNameKind);

    btl::PullStatus();
    emu::PushReg<8>(kX);
    // The argument's bit 7 becomes the slot choice; its bit 0 goes to the carry.
    emu::At(dp::kActionArgument.address);
    emu::RorMem<8>();
    // Combatant indices go in steps of two, so the odd index x + 1 reaches the second slot's byte.
    const uint32_t s = (dp::kActionArgument.Get() & 0x80) ? x + 1 : x;
    btl::LoadIndex8(kX, s);

    wram::kAttackPower.Set(ActorByte(wram::kSlotPower, s));
    const uint8_t slotFlags = ActorByte(wram::kCommandBits.Low(), s);
    // Bit 0x20 follows the slot's bit and bit 0x40 is its inverse, while 0x02 ends up set: slot
    // bits 0x00 leave 0x42, and 0x60 leave 0x22. With 0x40 clear, BtlActCalcPhysicalDamage raises
    // the scaled power to about 1.75 times.
    dp::kActionFlagsB3.Set((dp::kActionFlagsB3.Get() | 0x62) & ~((slotFlags & 0x60) ^ 0x20));
    wram::kAttackClass.Set(ActorByte(wram::kSlotClass, s));
    wram::kAttackHitRate.Set(ActorByte(wram::kSlotHitRate, s));
    wram::kFollowUpAttack.Set(ActorByte(wram::kSlotFollowUp, s));
    // The high four bits become an even number from 0 to 0x1E: 0x90 gives 0x12.
    wram::kAttackEffect.Set((ActorByte(wram::kSlotEffect, s) & 0xF0) >> 3);
    dp::kActionArgument2.Set(ActorByte(wram::kSlotWeaponModel, s) + 1);
    btl::PullIndex8(kX);

    // This follows the slot loading because it discards the follow-up just read. The 0x02 bit also
    // keeps BtlActPickSubstituteTarget from choosing a substitute.
    if (ActorByte(wram::kStatBits.Low(), x) & 0x01) {
        SetBits(wram::kAttackFlags3, 0x20);
        SetBits(dp::kTargetingFlags, 0x40);
        SetBits(dp::kActionFlagsB2, 0x02);
        wram::kFollowUpAttack.Set(0);
    }
    // A power of 0 is left alone, so an empty slot still stops the repeat instead of striking with
    // power 1.
    if (wram::kAttackPower.Get() != 0 && x >= 8 && (ActorByte(wram::kStatusWord1.Low(), x) & 0x20) &&
        !(ActorByte(wram::kPowerKeepBits, x) & 0x40))
        wram::kAttackPower.Set(1);
}

void BtlActLoadAttackerStats() {
    const uint32_t x = emu::Get<8>(kX);
    const bool physical = wram::kAttackFlags1.Get() & 0x01;
    wram::kAttackLevel.Set(ActorByte(physical ? wram::kLevelByte : wram::kMagicLevelByte, x));
    wram::kFollowUpAttack.Set(0);
    BtlActLoadAttackerMultiplier();
}

// An override with bit 7 clear is itself the combatant index: 8 reads combatant 8's multiplier
// whatever X holds. The level is not redirected here. A also receives the multiplier.
void BtlActLoadAttackerMultiplier() {
    const uint8_t override = wram::kStatsOverride.Get();
    const uint32_t i = (override & 0x80) ? emu::Get<8>(kX) : override;
    const uint8_t multiplier = ActorByte(wram::kMultiplierByte, i);
    emu::LoadImm<8>(kA, multiplier);
    wram::kAttackMultiplier.Set(multiplier);
}

// With both at 0 the product in BtlActCalcMagicDamage vanishes, and the amount is the power alone,
// or four times it with the carry set.
void BtlActClearAttackerStats() {
    wram::kAttackMultiplier.Set(0);
    wram::kAttackLevel.Set(0);
}

}  // extern "C"
