// Combatant flags and target sets: what the combatants' statuses imply for their partner
// links, pools and the battle-wide sets, and the sets and counts of combatants that still
// count on each side. A combatant is fallen when the low byte of its first status word
// has any of the bits 0xC2.
#include <initializer_list>

#include "game/battle/action_queue.h"
#include "game/battle/action_records_and_party_display_copy.h"
#include "game/battle/combatant_state.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/frame_step.h"
#include "render/battle_state.h"

using namespace btl_state;

namespace {

constexpr uint8_t kFallenBits = 0xC2;

uint8_t StatusLow(uint32_t x) { return Of(wram::kStatusWord1, x).Get() & 0xFFu; }
// Taking the high byte shifts the bit numbers: 0x04 here is bit 10 of the word and 0x10 is bit 12.
EmuByte StatusHigh2(uint32_t x) { return EmuByte{Of(wram::kStatusWord2, x).address + 1}; }

void QueueAction(uint8_t command, uint32_t argument) {
    // X carries the argument into the queue routine, so the caller's combatant index is put back
    // afterwards. A is not restored.
    const uint32_t x = EmuGetX();
    SetA8(command);
    SetX(argument);
    BtlQueueAction();
    EmuSetX(x);
}

// Clears a partner pair: the forward byte of x and the back byte of y become none.
void ClearPair(void (*clear)(), uint32_t x, uint32_t y) {
    const uint32_t savedX = EmuGetX();
    SetX(x);
    SetY(y);
    clear();
    EmuSetX(savedX);
}

void EndLink(uint32_t holder, uint32_t partner) {
    SetX(holder);
    SetY(partner);
    BtlEndLink();
}

}  // namespace

extern "C" {

void BtlRefreshCombatantFlags() {
    // The index is unsigned: after 0 it wraps to a huge value, which fails the test against 0x80
    // and ends the loop.
    for (uint32_t x = 18; x < 0x80; x -= 2) {
        SetX(x);
        if ((Of(wram::kCombatantFlags, x).Get() & 0x01) == 0) continue;
        if (Of(wram::kOwnBit, x).Get() & wram::kSetAsideSet.Get()) continue;
        BtlMarkLinksIfStatus();
        SetX(x);
        // The mask is narrower than the fallen one: a combatant with only bit 6 (0x40) is fallen
        // but keeps its HP.
        if (StatusLow(x) & 0x82) Of(wram::kCurrentHp, x).Set(0);
        if (StatusLow(x) & kFallenBits) {
            const EmuByte fallen = wram::kFallenMonsters.Low();
            fallen.Set(fallen.Get() | OwnHigh(x));
            BtlDropCombatantPartners();
        }
        if ((StatusLow(x) & 0x80) == 0) continue;
        if (x < 8 && Of(wram::kPartySlotId, x).Get() == 0x0E) wram::kSlotIdMark.Set(6);
        BtlClearSuspendedStatus();
        // The status is read afresh for each test because these calls can clear bit 7. A low byte
        // of 0x82 becomes 0x02 here, so command 0x26 is not queued; 0x80 stays and can go on.
        if (StatusLow(x) & 0x02) BtlClearStatusBit7();
        if ((StatusLow(x) & 0x80) != 0 && (StatusHigh2(x).Get() & 0x04) != 0) {
            SetA8(StatusHigh2(x).Get());
            BtlQueueCommand26();
        }
    }
    // Links are ended in a second pass, once the first has placed its marks. It visits absent
    // combatants too, since either end of a link may carry the mark.
    for (uint32_t x = 18; x < 0x80; x -= 2) {
        SetX(x);
        BtlEndMarkedLinks();
    }
    BtlCopyPartyDisplayValues();
}

void BtlMarkLinksIfStatus() {
    const uint32_t x = X();
    if (LacksStatus(x, 0xB0E2, 0x0311)) return;
    // Bit 7 marks a link for BtlEndMarkedLinks: partner 0x04 becomes 0x84. An empty byte, 0xFF, is
    // unchanged by the OR and so stays empty.
    for (const EmuByte link : {Of(wram::kLinkedMonster, x), Of(wram::kLinkedMember, x)}) link.Set(link.Get() | 0x80);
}

void BtlDropCombatantPartners() {
    const KeepX keepX;
    const uint32_t x = X();
    if (x == wram::kWatchedCombatant.Get()) {
        // The watched combatant's fall turns two actions against the skipped one.
        const uint32_t skipped = wram::kSkippedCombatant.Get();
        const EmuWord mask = wram::btl::kTargetMask;
        mask.Set(OwnHigh(skipped) << 8 | 0x04);
        QueueAction(0x24, 0);
        // The second action keeps the skipped combatant's bit in the high byte and changes only
        // the low byte, from 4 to 2.
        mask.Set((mask.Get() & 0xFF00) | 0x02);
        QueueAction(0x24, 8);
        wram::kSkippedCombatant.Set(0xFF);
        wram::kWatchedCombatant.Set(0xFF);
        SetX(x);
    }
    struct Pair {
        EmuByte forward, back;
        void (*clear)();
    };
    // The falling combatant can be at either end of a pair, so both directions are followed. If x
    // is 2 and its forward byte is 10, the forward byte of 2 and the back byte of 10 are cleared;
    // a byte with bit 7 set names no one.
    for (const Pair& p : {Pair{wram::kPairBForward, wram::kPairBBack, BtlClearPartnerPairB},
                          Pair{wram::kPairCForward, wram::kPairCBack, BtlClearPartnerPairC}}) {
        const uint8_t partner = Of(p.forward, x).Get();
        if ((partner & 0x80) == 0) ClearPair(p.clear, x, partner);
        const uint8_t holder = Of(p.back, x).Get();
        if ((holder & 0x80) == 0) ClearPair(p.clear, holder, x);
    }
    if (x == wram::kSpecialCombatant.Get()) {
        wram::kSpecialCombatant.Set(0xFF);
        wram::kSpecialTurnCount.Set(0xFF);
    }
}

void BtlEndMarkedLinks() {
    const KeepX keepX;
    const uint32_t x = X();
    const uint8_t partner = Of(wram::kLinkedMember, x).Get();
    // 0xFF has bit 7 set as well, so it must be ruled out before the mark is tested. A marked 0x8A
    // gives partner 10.
    if (partner != 0xFF && (partner & 0x80) != 0) EndLink(x, partner & 0x7F);
    // This is read only after the first link has ended. Ending a link empties both of its bytes,
    // so a link marked at both ends is not ended again when the other end is visited.
    const uint8_t holder = Of(wram::kLinkedMonster, x).Get();
    if (holder != 0xFF && (holder & 0x80) != 0) EndLink(holder & 0x7F, x);
}

void BtlEndLink() {
    const uint32_t x = X(), y = Y();
    // A link the party display holds on to stays: the member with party byte 8 keeps it
    // while its hold state is on.
    const int k = GfxFindMemberByCharacter(8);
    // Returning here leaves the marks in the link bytes, so the next refresh tries again.
    if (k != -1 && GfxGetPairedCombatantA(k) != 0 && GfxGetMemberFlag(k) != 0) return;
    StatusHigh2(y).Set(StatusHigh2(y).Get() & 0xEF);
    Of(wram::kLinkedMember, x).Set(0xFF);
    Of(wram::kLinkedMonster, y).Set(0xFF);
    wram::kLinkHolders.Set(wram::kLinkHolders.Get() & ~OwnHigh(x));
    // X still names the holder here; the second call does the same for the partner.
    BtlMarkLinkEnded();
    SetX(y);
    BtlMarkLinkEnded();
}

void BtlMarkLinkEnded() {
    const uint32_t x = X();
    SetA8(0x40);
    BtlOrCombatantFlags2();
    const EmuByte request = Of(wram::kUpdateRequest.Low(), x);
    request.Set(request.Get() | 0x40);
    // X is loaded again because the AND routine takes its index from there. Mask 0x7F then drops
    // bit 7 of the flag byte.
    SetX(x);
    SetA8(0x7F);
    BtlAndCombatantFlags();
}

void BtlAndCombatantFlags() { AndIntoCombatantByte(wram::kCombatantFlags); }

void BtlAndCombatantFlags16() {
    // The word spans both flag bytes, so the mask must keep the bits of the second one: clearing
    // only bit 0 of the first takes 0xFFFE, not 0x00FE.
    const EmuWord flags = Of(wram::kCombatantFlags.Word(), X());
    flags.Set(flags.Get() & EmuGetA());
    EmuSetA(flags.Get());
    emu::SetNZ<16>(flags.Get());
}

void BtlClearPartnerPairB() {
    Of(wram::kPairBForward, X()).Set(0xFF);
    Of(wram::kPairBBack, Y()).Set(0xFF);
}

void BtlClearPartnerPairC() {
    Of(wram::kPairCForward, X()).Set(0xFF);
    Of(wram::kPairCBack, Y()).Set(0xFF);
}

void BtlClearStatusBit7() {
    const uint32_t x = X();
    const EmuByte status = Of(wram::kStatusWord1, x).Low();
    status.Set(status.Get() & 0x7F);
    const EmuByte request = Of(wram::kUpdateRequest.Low(), x);
    // Bit 6 of the update request is withdrawn together with the status bit.
    request.Set(request.Get() & 0xBF);
}

void BtlClearSuspendedStatus() {
    const uint32_t x = X();
    if ((Of(wram::kOwnBit, x).Get() & wram::kSuspendedSet.Get()) == 0) return;
    BtlClearStatusBit7();
    const EmuByte request = Of(wram::kSecondRequest, x);
    request.Set(request.Get() & 0xFB);
}

void BtlQueueCommand26() {
    const uint32_t x = X();
    // The new byte comes from A, not from memory, so the caller must load the current status byte
    // first. Clearing 0x04 also stops the next refresh from queueing the command again for the
    // same status.
    StatusHigh2(x).Set(EmuGetA() & 0xFB);
    const EmuByte monsters = wram::kMonsterBitSet.Low();
    monsters.Set(monsters.Get() & ~OwnHigh(x));
    wram::btl::kTargetMask.Low().Set(0x30);
    QueueAction(0x26, x);
}

void BtlRefreshTargetSets() {
    // Removed combatants leave the set-aside set first, because that set then seeds the in-battle
    // set.
    const uint16_t setAside = wram::kSetAsideSet.Get() & ~wram::kRemovedSet.Get();
    wram::kSetAsideSet.Set(setAside);
    wram::kInBattleSet.Set(setAside);
    wram::kPartyCounted.Word().Set(0);             // and the monsters counted
    wram::kPartyCountedForMonsters.Word().Set(0);  // a word store: the byte after it too

    const EmuByte inBattleParty = wram::kInBattleSet.Low();
    for (uint32_t x = 6; x < 0x80; x -= 2) {
        const uint8_t b = static_cast<uint8_t>(OwnLow(x));
        if (b & wram::kRemovedSet.Low().Get()) continue;
        // A set-aside member skips the presence and fallen tests: it is already in the in-battle
        // set and needs only the may-count bit.
        if ((b & wram::kSetAsideSet.Low().Get()) == 0) {
            if ((Of(wram::kCombatantFlags, x).Get() & 0x01) == 0) continue;
            inBattleParty.Set(inBattleParty.Get() | b);
            if (StatusLow(x) & kFallenBits) continue;
        }
        const uint8_t c = b & wram::kMayCount.Low().Get();
        wram::kPartyCounted.Set(wram::kPartyCounted.Get() | c);
        // A member on the opposing side moves from one set to the other, so it is counted once.
        // With bit 0x04 in both the may-count and opposing sets, it ends up only in the monsters'
        // party set.
        const uint8_t d = c & wram::kOpposingParty.Get();
        wram::kPartyCountedForMonsters.Set(wram::kPartyCountedForMonsters.Get() | d);
        wram::kPartyCounted.Set(wram::kPartyCounted.Get() & ~d);
    }

    const EmuByte inBattleMonsters{wram::kInBattleSet.address + 1};
    const EmuByte removedMonsters{wram::kRemovedSet.address + 1};
    const EmuByte setAsideMonsters{wram::kSetAsideSet.address + 1};
    const EmuByte mayCountMonsters{wram::kMayCount.address + 1};
    for (uint32_t x = 18; x >= 8; x -= 2) {
        const uint8_t b = static_cast<uint8_t>(OwnHigh(x));
        if (b & removedMonsters.Get()) continue;
        if ((b & setAsideMonsters.Get()) == 0) {
            if ((Of(wram::kCombatantFlags, x).Get() & 0x01) == 0) continue;
            inBattleMonsters.Set(inBattleMonsters.Get() | b);
            // A monster also counts as fallen through the set that BtlRefreshCombatantFlags fills,
            // even if its own status bits have since been cleared.
            if ((b & wram::kFallenMonsters.Low().Get()) != 0 || (StatusLow(x) & kFallenBits) != 0) continue;
        }
        wram::kMonstersCounted.Set(wram::kMonstersCounted.Get() | (b & mayCountMonsters.Get()));
    }

    EmuSetA(wram::kPartyCounted.Get());
    BtlCountBits8();
    wram::kPartySideCount.Set(X());
    // Monsters go in the high byte and opposing party members in the low one, so one count covers
    // that side: three monsters and one such member make 4.
    EmuSetA(wram::kMonstersCounted.Get() << 8 | wram::kPartyCountedForMonsters.Get());
    BtlCountBits();
    wram::kMonsterSideCount.Set(X());
}

}  // extern "C"
