// The amount of an attack for one target: the standard and the fraction formulas, the
// direction (damage or healing) with the reversal and class reactions, the attacker-HP
// scaling of effect 4, and the booking.
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/target_outcome.h"

using namespace btl_state;

namespace {

namespace dp = wram::btl;
using emu::kA;

// Combatant indexes are byte offsets into tables of words, so the party has 0, 2, 4 and 6.
constexpr uint32_t kFirstMonster = 8;
constexpr uint32_t kMpWords = 20;  // the MP words lie 20 bytes above the HP words
constexpr uint8_t kEffectAttackerHp = 4;
constexpr uint8_t kEvenSlotDefence = 63;  // a filled evade slot acts as a defence of 192
constexpr uint8_t kProtectiveFactor = 170;
constexpr uint16_t kStrongFrom = 501, kStrongerFrom = 1001;
constexpr uint8_t kStrongDisplay = 91, kStrongerDisplay = 92;

// The amount and its direction (bit 0 set: it heals the target).
const EmuWord kAmount = dp::kPassShift;
const EmuByte kDirection{dp::kResumePointer.address};
const EmuByte kModifierSwitch{wram::kTargetMemoryMode.address};
const EmuByte kReversalBits = wram::kPowerKeepBits;
const EmuByte kPhysicalDefence = wram::kStatWord05.Low();

// The factor goes in through kProduct0, where the multiplication expects it.
void Scale(uint8_t factor) {
    dp::kProduct0.Set(factor);
    BtlActScaleDamage();
}

// Rounds down and adds nothing back, so an amount of 1 becomes 0, unlike in BtlActScaleDamage.
void Halve() { kAmount.Set(kAmount.Get() >> 1); }

// The direction and the amount after the reversal and class rules; false when the target
// takes nothing at all.
bool SettleDirection(uint32_t y) {
    kDirection.Set(0);
    // This status zeroes the amount but answers true, so a hit of 0 is still booked.
    if (Of(wram::kStatusWord1, y).Get() & 0x0040) {
        kAmount.Set(0);
        return true;
    }
    // The whole flag byte is copied, but only bit 0 gives the direction; the flips below touch
    // that bit alone.
    kDirection.Set(wram::kAttackFlags3.Get());
    if (wram::kAttackFlags1.Get() & 0x08) {
        bool drainRule = false;
        if (Of(kReversalBits, y).Get() & 0x80) {
            // Answering false skips the booking altogether, which is not the same as booking 0.
            if (wram::kAttackStatusA.Get() & 0x82) return false;
            kDirection.Set(0);
            drainRule = true;
        } else if (Of(wram::kStatusWord1, y).Get() & 0x0002) {
            drainRule = true;
        }
        // With flags 0x02, either rule turns the direction to healing. With 0x03 they part: the
        // reversal bit has cleared the direction, so the flip gives healing, while the status
        // alone flips bit 0 off and gives damage.
        if (drainRule && (wram::kAttackFlags3.Get() & 0x02)) kDirection.Set(kDirection.Get() ^ 0x01);
    }
    const uint8_t classes = wram::kAttackClass.Get();
    if (classes == 0) return true;
    // Zero only when every class of the attack is cancelled. With classes 0x03 and 0x01 cancelled
    // the attack goes on, and the tests below use the full 0x03.
    if ((classes & ~wram::kCancelledClasses.Get() & 0xFF) == 0) {
        kAmount.Set(0);
        return true;
    }
    // The first match wins: absorb, nullify, halve, double. Absorbing flips the direction, so a
    // healing attack would then do damage. Doubling is left out from 0x8000 up, where the result
    // would not fit in 16 bits.
    if (Of(wram::kAbsorbNullifyClasses.Low(), y).Get() & classes) {
        kDirection.Set(kDirection.Get() ^ 0x01);
    } else if (Of(wram::kNullifyClasses, y).Get() & classes) {
        kAmount.Set(0);
    } else if (Of(wram::kHalveClasses, y).Get() & classes) {
        Halve();
    } else if ((Of(wram::kDoubleClasses, y).Get() & classes) && kAmount.Get() < 0x8000) {
        kAmount.Set(kAmount.Get() << 1);
    }
    return true;
}

}  // namespace

extern "C" {

// Takes the attacker in X and the target in Y. One of the two formulas leaves its result in
// kAmount, SettleDirection adjusts it, and only then is it booked. Power 0 books nothing.
void BtlActResolveTargetDamage() {
    btl::PushStatus();
    const uint16_t x = EmuGetX(), y = EmuGetY();
    if (wram::kAttackPower.Get() != 0) {
        if (wram::kAttackFlags3.Get() & 0x80)
            BtlActComputeFractionDamage();
        else
            BtlActModifyDamage();
        if (SettleDirection(y & 0xFF)) {
            if (wram::kAttackEffect.Get() == kEffectAttackerHp) BtlActScaleByAttackerHp();
            EmuSetX(x);
            EmuSetY(y);
            BtlActRecordDamage();
        }
    }
    EmuSetX(x);
    EmuSetY(y);
    btl::PullStatus();
}

// Multiplies the amount by m / 64 and adds 1, where m is the multiplier times the attacker's HP
// share, taken from the high bytes. HP 1000 of 2000 with multiplier 50 gives 4 x 50 / 8 = 25, so
// an amount of 300 becomes 7500 / 64 + 1 = 118.
void BtlActScaleByAttackerHp() {
    btl::PushStatus();
    const uint16_t x = EmuGetX(), y = EmuGetY();
    const uint32_t a = x & 0xFF;
    const uint32_t hp = (Of(wram::kCurrentHp, a).Get() >> 8) + 1;
    // The 1 added keeps the divisor from being 0 when the maximum is below 256.
    const uint32_t maxHp = (Of(wram::kMaximumHp, a).Get() >> 8) + 1;
    emu::Put<16>(kA, (hp & 0xFF) | Of(wram::kMultiplierByte, a).Get() << 8);
    BtlMultiply8x8();
    SetX(maxHp & 0xFF);
    BtlDivide16by8();
    const uint8_t m = emu::Get<16>(kA) & 0xFF;
    dp::kProduct0.Set(m);
    emu::Put<16>(kA, kAmount.Get());
    BtlActMultiply16By8();
    // All three product bytes are needed, since the shift by 6 brings bits from above bit 15 into
    // the result.
    const uint32_t product = dp::kProduct0.Word().Get() | dp::kProduct2.Get() << 16;
    const uint16_t amount = ((product >> 6) + 1) & 0xFFFF;
    kAmount.Set(amount);
    if (amount >= kStrongFrom) {
        // 500 leaves the display alone, 501 to 1000 selects 91, and 1001 or more selects 92.
        dp::kActionArgument2.Set(amount >= kStrongerFrom ? kStrongerDisplay : kStrongDisplay);
        BtlActRewriteActionDisplay();
    }
    EmuSetX(x);
    EmuSetY(y);
    btl::PullStatus();
}

void BtlActRewriteActionDisplay() {
    BtlActCopyActionDisplayWords();
    BtlActRewriteReservedDisplayEntry();
}

// Points the script offset at the reserved entry for one write, then puts it back so that later
// entries continue where the script had stopped.
void BtlActRewriteReservedDisplayEntry() {
    btl::PushStatus();
    const uint8_t offset = wram::kDisplayScriptOffset.Get();
    wram::kDisplayScriptOffset.Set(wram::kReservedDisplayOffset.Get());
    BtlActQueueDisplayEntry();
    wram::kDisplayScriptOffset.Set(offset);
    btl::PullStatus();
}

void BtlActModifyDamage() {
    btl::PushStatus();
    const uint16_t x = EmuGetX(), y16 = EmuGetY();
    const uint32_t y = y16 & 0xFF;
    // Starts from the common attack amount for each target, so one target's reductions do not
    // reach the next. With the switch at 0 this amount stands unchanged.
    kAmount.Set(wram::kAttackAmount.Get());
    if (kModifierSwitch.Get() != 0) {
        BtlRandom();
        // Setting the top three bits limits the random factor to 224 to 255.
        Scale(emu::Get<8>(kA) | 0xE0);
        // An attack on MP (bit 7 of flags 2) never counts as physical, whatever flags 1 says.
        const bool physical = !(wram::kAttackFlags2.Get() & 0x80) && (wram::kAttackFlags1.Get() & 0x01);
        if (!(wram::kAttackFlags1.Get() & 0x20)) {
            const uint8_t defence = Of(physical ? kPhysicalDefence : wram::kOtherDefence, y).Get();
            // Defence 255 gives factor 0 and is tested before the evade slot. Otherwise a filled
            // slot gives 63 whatever the defence is, and defence 100 gives 155.
            Scale(defence == 0xFF ? 0 : BtlActEvadeSlotFilled() ? kEvenSlotDefence : 0xFF - defence);
            const uint16_t status2 = Of(wram::kStatusWord2, y).Get();
            if (status2 & (physical ? 0x0040 : 0x0020)) Scale(kProtectiveFactor);
            if (physical) {
                const uint8_t flags2 = Of(wram::kCombatantFlags2, y).Get();
                // The two halvings add up: with both bits set, 400 becomes 100.
                if (flags2 & 0x02) Halve();
                if (flags2 & 0x20) Halve();
            } else if (status2 & 0x0800) {
                Halve();
            }
        }
        // Party members hurting each other or themselves do half; healing, marked by bit 0, is not
        // reduced.
        if (!(wram::kAttackFlags3.Get() & 0x01) && y < kFirstMonster && (x & 0xFF) < kFirstMonster) Halve();
        emu::Put<16>(kA, kAmount.Get());
        BtlActApplyBoostSteps();
        kAmount.Set(emu::Get<16>(kA));
    }
    EmuSetX(x);
    EmuSetY(y16);
    btl::PullStatus();
}

void BtlActComputeFractionDamage() {
    btl::PushStatus();
    const uint16_t x = EmuGetX(), y = EmuGetY();
    // Read before Y moves to the MP words, because the pending damage is looked up by the plain
    // target index. 0xFFFF stands for nothing booked yet.
    uint16_t booked = Of(wram::kPendingDamage, y & 0xFF).Get();
    if (booked == 0xFFFF) booked = 0;
    BtlActSelectMpIndexes();
    const uint32_t i = Y();
    dp::kProduct0.Set(wram::kAttackPower.Get());
    uint16_t base;
    if (dp::kActionCommand.Get() == 1 || (wram::kAttackFlags1.Get() & 0x04)) {
        base = Of(wram::kMaximumHp, i).Get();
    } else {
        const uint16_t current = Of(wram::kCurrentHp, i).Get();
        // Counts damage already pending: 800 current with 300 booked leaves 500, and 900 booked
        // leaves 0 instead of wrapping around.
        base = booked > current ? 0 : current - booked;
    }
    dp::kScratchWord.Set(base);
    emu::Put<16>(kA, base);
    BtlActScaleBySixteenths();
    const uint16_t amount = emu::Get<16>(kA);
    // A fraction that comes to 0 still does 1.
    kAmount.Set(amount == 0 ? 1 : amount);
    EmuSetX(x);
    EmuSetY(y);
    btl::PullStatus();
}

void BtlActScaleDamage() {
    btl::PushStatus();
    emu::Put<16>(kA, kAmount.Get());
    BtlActMultiply16By8();
    // The 1 added keeps a product that comes out as 0 from ending the attack's amount.
    kAmount.Set(emu::Get<16>(kA) + 1);
    btl::PullStatus();
}

// For an attack on MP, moves both indexes so that the HP tables yield MP words: index 6 becomes
// 26. X and Y stay changed, so the caller has to save and restore them.
void BtlActSelectMpIndexes() {
    if (!(wram::kAttackFlags2.Get() & 0x80)) return;
    SetX(X() + kMpWords);
    SetY(Y() + kMpWords);
}

}  // extern "C"
