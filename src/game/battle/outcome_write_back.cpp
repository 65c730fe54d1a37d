// The battle's outcome written back into the game state: the party's character records
// and party bytes, the item inventory, a wagered item, the battle-shared event bytes and
// the formations seen.
#include <cstdint>

#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/field_rules_internal.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/item_scratch.h"
#include "wram/battle.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/worldmap.h"

namespace {

using namespace wram;

constexpr uint8_t kOutOfAction = 0xC2;  // status byte 1
constexpr uint8_t kEmptySlot = 0x80;    // a party slot's character id
constexpr uint8_t kGuestA = 16, kGuestB = 17;
constexpr uint8_t kKeptStatusBits4 = 0xC0;
constexpr uint8_t kNoItem = 0xFF;
constexpr uint8_t kNoWager = 0xFF;

// The battle item list: 5-byte records, record r for inventory slot r; byte 0 the item's
// low eight bits, byte 3 its count with bit 8 of the item in bit 7.
constexpr uint32_t kItemRecordBytes = 5;
constexpr uint32_t kRecordCount = 3;
constexpr uint8_t kItemBit8 = 0x80;   // of a count byte
constexpr uint8_t kCountBits = 0x7F;

constexpr uint8_t kNoFormationSeen = 0x02;  // the formation's fourth flag byte
constexpr uint16_t kSeenFormations = 0x200;  // formations the seen list has bits for
constexpr uint8_t kNoTrackedCombatant = 0x80;

bool saidNoCharacter = false;

void SetX(uint32_t x) { ::btl::LoadIndex8(emu::kX, x); }

// Statuses, HP and MP of the party members into their records; a guest out of action and
// the members an effect took out for good leave the party first.
void WriteBackParty() {
    for (uint32_t x = 6;; x -= 2) {
        SetX(x);
        const uint8_t id = ForCombatant(kPartySlotId, x).Get();
        if ((id & kEmptySlot) == 0) {
            const uint8_t status1 = ForCombatant(kStatusWord1, x).Low().Get();
            const uint8_t status4 = EmuByte{ForCombatant(kStatusWord2, x).address + 1}.Get();
            const bool guestOut = (id == kGuestA || id == kGuestB) && (status1 & kOutOfAction) != 0;
            if (guestOut || (ForCombatant(kOwnBit, x).Low().Get() & kTakenOutByEffect.Get()) != 0)
                BtlSetRemoveFromParty();

            const uint32_t record = btl_rules::kFirstRecord + ForCombatant(kCharacterRecordOffset, x).Get();
            btl_rules::RecordByte(record, btl_rules::kFirstStatus).Set(status1);
            btl_rules::RecordByte(record, btl_rules::kSecondStatus).Set(status4 & kKeptStatusBits4);
            btl_rules::RecordWord(record, btl_rules::kCurrentHp).Set(ForCombatant(kCurrentHp, x).Get());
            // A member without magic points keeps what its record holds.
            if (ForCombatant(kMaximumMp, x).Get() != 0)
                btl_rules::RecordWord(record, btl_rules::kCurrentMp).Set(ForCombatant(kCurrentMp, x).Get());
        }
        if (x == 0) break;
    }
}

// The battle item list replaces the inventory, slot by slot.
void WriteBackInventory() {
    const uint32_t list = EmuGetWorkArea();
    for (uint32_t slot = kInventorySlots; slot-- > 0;) {
        const uint32_t record = list + kItemRecordBytes * slot;
        const uint8_t id = EmuRead8(record, 0);
        EmuMapWrite8(kInventoryItems + slot, id);
        EmuMapWrite8(kInventoryCounts + slot, id == kNoItem ? 0 : EmuRead8(record + kRecordCount, 0));
    }
}

// A special battle takes one of the wagered item from every slot that holds it. The wager is
// then marked taken, so that a second write-back of the same battle (each set-up of a
// chained battle writes back) takes nothing more.
void TakeWager() {
    if (kSpecialBattleMode.Get() == 0 || kMenuExitCode.Get() == kNoWager) return;
    ItemIdScratch().Set(kMenuResult6.Get() << 8 | kMenuExitCode.Get());
    const uint32_t wager = ItemIdScratch().Get();
    for (uint32_t slot = kInventorySlots; slot-- > 0;) {
        const EmuByte idByte{kInventoryItems + slot};
        const EmuByte countByte{kInventoryCounts + slot};
        const uint8_t count = countByte.Get();
        const uint32_t item = idByte.Get() | ((count & kItemBit8) != 0 ? 0x100u : 0u);
        if (item != wager) continue;
        const uint8_t left = static_cast<uint8_t>(count - 1);
        if ((left & kCountBits) != 0) {
            countByte.Set(left);
        } else {
            idByte.Set(kNoItem);
            countByte.Set(0);
        }
    }
    kMenuExitCode.Set(kNoWager);
}

// The formation is marked seen when one of its monsters has an id below 256.
void MarkFormationSeen() {
    if ((EmuByte{kFormationFlags2.address + 1}.Get() & kNoFormationSeen) != 0) return;
    bool found = false;
    for (uint32_t x = 18; x >= 8 && !found; x -= 2) found = EmuByte{ForCombatant(kMonsterId, x).address + 1}.Get() == 0;
    if (!found) return;
    const uint16_t formation = kRememberedFormation.Get();
    if (formation >= kSeenFormations) return;
    emu::LoadImm<8>(emu::kA, formation & 0xFF);
    if ((formation & 0x100) != 0)
        emu::Sec();
    else
        emu::Clc();
    BtlBitNumberToMask();
    SetBits(EmuByte{kWmSeenFormationBits + emu::Get<8>(emu::kX)}, emu::Get<8>(emu::kA));
}

}  // namespace

extern "C" {

void BtlSetWriteBackResults() {
    WriteBackParty();
    WriteBackInventory();
    TakeWager();

    const uint8_t tracked = kFormationMonster.Low().Get();
    if ((tracked & kNoTrackedCombatant) == 0) kCarriedFirstPool.Set(ForCombatant(kCurrentHp, tracked).Get());

    for (uint32_t i = kBattleEventCount; i-- > 0;) EmuMapWrite8(kStateBits + i, EmuMapRead8(kBattleEventCopy + i));

    MarkFormationSeen();
}

void BtlSetRemoveFromParty() {
    const ::btl::CombatantInX x;
    const uint8_t number = ForCombatant(kCharacterByte, x).Get();
    // Only the 16 characters have party bytes; the byte after them belongs to other data.
    if (number < btl_rules::kCharacters)
        EmuMapWrite8(kCharacterStatusCopy + number, 0);
    else
        ::btl::LogOnce(saidNoCharacter, "a party slot without a character left the party: nothing written");
}

}  // extern "C"
