// The fight commands: command 0 may turn into a party member's special attack, once per
// battle and by chance; command 6 is the plain fight, weapon swings that resolution
// repeats, except for the one character who picks among four ways of fighting.
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/command_handlers.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;
using emu::kY;
using wram::ClearBits;
using wram::SetBits;

constexpr uint32_t kFirstMonster = 8;
constexpr uint8_t kSpecialCommand = 2;
constexpr uint8_t kChooserCharacter = 13;
constexpr uint8_t kPartnerRecord = 0xC6, kSpecialRecord = 0xC5;
constexpr uint8_t kPartnerCommand = 0x24, kPowerCommand = 0x23;
constexpr uint8_t kOptionOneArgument = 0x54;
constexpr uint8_t kPartnerStatusBits = 0xA0;  // in the high byte of status word 1
constexpr uint8_t kTakenOutMark = 0x20;       // in the high byte of status word 2

EmuByte High(EmuWord w) { return EmuByte{w.address + 1}; }
uint8_t Character(uint32_t x) { return wram::ForCombatant(wram::kPartySlotId, x).Get(); }
uint8_t PartyBit(uint32_t x) { return wram::ForCombatant(wram::kOwnBit, x).Low().Get(); }

// The whole 16-bit register is written, so no stale high byte stays in X for routines that index
// by it.
void SetX(uint32_t x) { emu::Put<16>(kX, x & 0xFF); }

void PlainFight(uint32_t y) {
    // A combatant with bit 0x01 of kStatBits starts the counter at 7, any other at 1.
    wram::kRepeatCounter.Set((wram::ForCombatant(wram::kStatBits, y).Low().Get() & 0x01) ? 7 : 1);
    SetX(y);
    BtlDropUntargetable();
    BtlActSwapTargetMemory();
    ClearBits(dp::kActionFlagsB2, 0x02);
    wram::kWeaponRepeatCommand.Set(dp::kActionCommand.Get());
    // X is loaded again so that resolution starts from y whatever the calls above left there.
    SetX(y);
    BtlActResolveAttack();
}

void PowerAttack(uint32_t y) {
    SetX(y);
    BtlActPrepareWeaponPowerAttack();
    SetBits(wram::kAttackFlags1, 0x20);
    ClearBits(dp::kActionFlagsB2, 0x02);
    dp::kActionCommand.Set(kPowerCommand);
    SetX(y);
    BtlActResolveAttack();
}

// Takes the same path as the special attack of command 0, as command 2, but with the fixed
// argument 0x54.
void OptionOne() {
    EmuByte{wram::kTargetMemoryMode.address + 1}.Set(0);
    dp::kActionArgument.Set(kOptionOneArgument);
    dp::kActionCommand.Set(kSpecialCommand);
    BtlActRunCommandAttackPlain();
}

void PartnerAttack(uint32_t y) {
    SetX(y);
    BtlActPrepareWeaponPowerAttack();
    // With the fighter's own bit set in kPartyCounted, the XOR takes it out and leaves the other
    // members.
    uint8_t candidates = wram::kPartyCounted.Get() ^ PartyBit(y);
    for (int x = 6; x >= 0; x -= 2) {
        const uint8_t bit = PartyBit(x);
        if (!(candidates & bit)) continue;
        if (High(wram::ForCombatant(wram::kStatusWord2, x)).Get() & kTakenOutMark) {
            candidates &= ~bit;
        } else if (High(wram::ForCombatant(wram::kStatusWord1, x)).Get() & kPartnerStatusBits) {
            // Narrowing to one bit makes the loop skip the lower places, so the highest marked
            // member wins. If places 2, 4 and 6 are candidates and only 4 has a bit of 0xA0, place
            // 4 alone remains.
            candidates = bit;
        }
    }
    // BtlActCommand6 only checks that another member is counted; all of them may have been dropped
    // here for kTakenOutMark.
    if (candidates == 0) {
        PowerAttack(y);
        return;
    }
    emu::Put<16>(kA, candidates);
    BtlPickRandomBit();
    BtlFindCombatantByBit();
    const uint32_t p = emu::Get<8>(kY);
    SetX(p);
    if (Character(p) == 10) ClearBits(dp::kActionFlagsB3, 0x02);
    // The sum is held at 255 both before and after the attack power joins it. Entries 100 and 60
    // for character 10 give 161; with an attack power of 120 that makes 281, stored as 255.
    const uint32_t t = wram::ForCombatant(wram::kSlotPower, p).Get() + wram::ForCombatant(wram::kSlotPower, p + 1).Get() +
                       (Character(p) >= 10 ? 1 : 0);
    const uint32_t power = t > 0xFF ? 0xFF : t + wram::kAttackPower.Get();
    wram::kAttackPower.Set(power > 0xFF ? 0xFF : power);
    dp::kActionCommand.Set(kPartnerCommand);
    SetBits(wram::kAttackFlags1, 0x20);
    ClearBits(dp::kActionFlagsB2, 0x02);
    SetBits(dp::kTargetingFlags, 0x01);
    // Only those bits of 0xA0 that the partner really has are requested to be cleared.
    const uint8_t status = High(wram::ForCombatant(wram::kStatusWord1, p)).Get() & kPartnerStatusBits;
    SetBits(High(wram::ForCombatant(wram::kClearRequest1, p)), status);
    // From here the partner's place, not y, is in both X and Y, so resolution runs for the
    // partner.
    SetX(p);
    emu::Put<16>(kY, p);
    BtlActResolveAttack();
}

// The one chance of command 0: every test in order, the first failing one ends it.
bool TakesSpecialFight(uint32_t y) {
    if (y >= kFirstMonster) return false;
    // The counter must have reached 0x0300, which is 768 clock steps of BtlRunFrameStep.
    if (High(wram::kBattleStepCounter).Get() < 3) return false;
    const uint16_t status = wram::ForCombatant(wram::kStatusWord1, y).Get();
    // Bit 0x0200 is required and each bit of 0x2412 forbids: 0x0200 passes, 0x0202 does not.
    if (!(status & 0x0200) || (status & 0x2412)) return false;
    if (EmuByte{dp::kTargetMask.address + 1}.Get() == 0) return false;
    // A random number is drawn only once the tests above have passed; its low four bits must then
    // be 0, one value in 16.
    BtlRandom();
    if (emu::Get<8>(kA) & 0x0F) return false;
    const uint8_t bit = PartyBit(y);
    const uint8_t used = wram::kSpecialFightUsed.Get();
    // The chance is marked as used before the character is tested, so character 11 or 13 spends it
    // without a special attack.
    wram::kSpecialFightUsed.Set(used | bit);
    if (used & bit) return false;
    const uint8_t c = Character(y);
    return c <= 10 || c == 12;
}

}  // namespace

extern "C" {

void BtlActCommand0() {
    const uint32_t y = emu::Get<8>(kY);
    if (!TakesSpecialFight(y)) {
        emu::Put<16>(kY, y);
        BtlActCommand6();
        return;
    }
    const uint8_t c = Character(y);
    // Characters 0-10 give 0xF0-0xFA; character 12 takes 0xFB, which is free because
    // TakesSpecialFight refuses character 11.
    dp::kActionArgument.Set(0xF0 | (c == 12 ? 11 : c));
    ClearBits(dp::kBattleFlags, 0x10);
    dp::kActionCommand.Set(kSpecialCommand);
    emu::Put<16>(kY, y);
    BtlActRunCommandAttackPlain();
}

void BtlActCommand6() {
    const uint32_t y = emu::Get<8>(kY);
    // The place is tested first, so the party table is read only for places below 8.
    if (y >= kFirstMonster || Character(y) != kChooserCharacter) {
        PlainFight(y);
        return;
    }
    uint8_t mask = 0;
    const uint8_t r1 = wram::ForCombatant(wram::kFightRecord1, y).Get();
    const uint8_t r2 = wram::ForCombatant(wram::kFightRecord2, y).Get();
    if ((r1 == kPartnerRecord || r2 == kPartnerRecord) && (wram::kPartyCounted.Get() ^ PartyBit(y)) != 0) mask |= 0x04;
    if (r1 == kSpecialRecord || r2 == kSpecialRecord) mask |= 0x08;
    dp::kFlagDecode.Set(mask);
    emu::Put<16>(kX, mask);
    // Bits 0x10 to 0x80 allow options 0 to 3. Options 2 and 3 are always allowed through 0x30;
    // 0x04 adds option 0 and 0x08 option 1. A mask of 0x04 gives 0xD0: options 0, 2 and 3,
    // weighted by the row at 4 that X selects.
    emu::Put<16>(kA, ((mask | 0x30) << 2) & 0xFF);
    BtlPickWeightedOption();
    emu::Put<16>(kY, y);
    switch (emu::Get<8>(kX)) {
        case 0: PartnerAttack(y); break;
        case 1: OptionOne(); break;
        case 3: PlainFight(y); break;
        default: PowerAttack(y); break;
    }
}

}  // extern "C"
