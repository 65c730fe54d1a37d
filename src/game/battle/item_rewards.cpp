// Item rewards of a won battle: the prize of a wager battle, the fixed item of a few
// formations, or else what the defeated monsters drop. Each item received is built into an
// item list entry and handed to the battle item list, which the write-back later makes
// the inventory.
#include <cstdint>

#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_setup.h"
#include "game/battle/frame_step.h"
#include "game/battle/place_bits.h"
#include "store/achievements.h"
#include "machine/cpu_ops.h"
#include "machine/item_scratch.h"
#include "wram/battle.h"

namespace {

using namespace wram;
namespace dp = wram::btl;

constexpr uint32_t kNoItem = 0xFF;
constexpr uint32_t kMonsterSlots = 6;
constexpr uint32_t kDefeated = 0xC2;        // status byte 1: out of action
constexpr uint32_t kHighIdBit = 0x80;       // count byte: bit 8 of the item id
constexpr uint32_t kAppendEntry = 5;        // graphics command: queue the built entry
constexpr uint32_t kTakeQueuedEntries = 10; // graphics command: the list takes the queue
constexpr uint32_t kOneItemMessage = 32;
constexpr uint32_t kItemsMessage = 33;

// Monster item records in the ROM image, four bytes per monster id; byte 2 the rare drop
// (a draw below 32), byte 3 the common one. 0x0871BB9C
constexpr uint32_t kMonsterDrops = 0x0871BB9E;
constexpr uint32_t kRareDropChance = 32;

// Formations that give one fixed item and no drops, ended by formation 0.
struct FormationReward {
    uint16_t formation;
    uint16_t item;
};
constexpr FormationReward FormationRewardTable[] = {
    {0x0271, 0x0103}, {0x0272, 0x0108}, {0x0273, 0x010A}, {0x0275, 0x0100},
    {0x0276, 0x0106}, {0x0277, 0x0101}, {0x0278, 0x010C}, {0x0279, 0x0104},
    {0x027A, 0x0105}, {0x027B, 0x0102}, {0x027C, 0x0109}, {0x0000, 0x0000},
};

// The received item in the cells the message shows and in ItemIdScratch; the entry built.
void BuildReceivedItem(uint32_t item) {
    ItemIdScratch().Set(item);
    EmuWord{kBattleMessageCells}.Set(item);
    BtlBuildItemListEntry();
}

void AnnounceReceived(uint32_t message) {
    BtlSetQueueRewardItem();
    emu::LoadImm<8>(emu::kA, message);
    BtlSetShowBattleMessage();
}

bool Defeated(uint32_t slot) { return (ForCombatant(kStatusWord1, 8 + 2 * slot).Low().Get() & kDefeated) != 0; }

EmuByte DropItem(uint32_t slot) { return EmuByte{dp::kDropItems + slot}; }
EmuByte DropCount(uint32_t slot) { return EmuByte{dp::kDropCounts + slot}; }

}  // namespace

extern "C" {

void BtlSetQueueRewardItem() {
    emu::LoadImm<8>(emu::kA, kAppendEntry);
    BtlRunGraphicsCommand();
    emu::LoadImm<8>(emu::kA, kTakeQueuedEntries);
    BtlRunGraphicsCommand();
}

}  // extern "C"

void BtlSetGivePrize() {
    AppAchievementCountBattle();
    kItemListCount.Set(1);
    BuildReceivedItem(kPrizeItemLow.Get() | kPrizeItemHigh.Get() << 8);
    AnnounceReceived(kOneItemMessage);
}

bool BtlSetGiveFormationReward() {
    const uint32_t formation = kRememberedFormation.Get();
    for (const FormationReward* row = FormationRewardTable; row->formation != 0; ++row) {
        if (row->formation != formation) continue;
        EmuWord{dp::kDropCounts}.Set(1);
        BuildReceivedItem(row->item);
        kMessageSecondCell.Set(1);
        // Every item of the table is one of 256 and above.
        kItemListCount.Set(1 | kHighIdBit);
        AnnounceReceived(kOneItemMessage);
        return true;
    }
    return false;
}

void BtlSetGiveMonsterDrops() {
    for (uint32_t s = 0; s < kMonsterSlots; ++s) {
        DropItem(s).Set(kNoItem);
        DropCount(s).Set(0);
    }
    for (int m = kMonsterSlots - 1; m >= 0; --m) {
        if (!Defeated(m)) continue;
        BtlRandom();
        const uint32_t common = emu::Get<8>(emu::kA) >= kRareDropChance ? 1 : 0;
        const uint32_t monster = EmuWord{kMonsterPictureWords + 2 * m}.Get();
        const uint32_t index = (4 * monster + common) & 0xFFFF;
        const uint32_t item = EmuMapRead8(kMonsterDrops + index);
        if (item == kNoItem) continue;
        for (int s = kMonsterSlots - 1; s >= 0; --s) {
            const uint32_t held = DropItem(s).Get();
            if (held != item && held != kNoItem) continue;
            DropItem(s).Set(item);
            DropCount(s).Set(DropCount(s).Get() + 1);
            break;
        }
    }
    for (int s = kMonsterSlots - 1; s >= 0; --s) {
        const uint32_t item = DropItem(s).Get();
        if (item == kNoItem) continue;
        const uint32_t count = DropCount(s).Get();
        BuildReceivedItem(item);
        kMessageSecondCell.Set(count);
        kItemListCount.Set(count);
        AnnounceReceived(count == 1 ? kOneItemMessage : kItemsMessage);
    }
}
