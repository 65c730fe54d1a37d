// The results of a won battle. The monsters' experience and money are totalled first, then
// the members able to act receive their share, magic points and learning progress, levels
// and the spells they bring, the abilities taught in the battle, one item reward and the
// money, each announced by a battle message. A wager battle gives only its prize.
#include <cstdint>

#include "game/battle/battle_graphics_command_bridge.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/bestiary_counters.h"
#include "game/battle/main_loop.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/host.h"

namespace {

using namespace wram;
namespace dp = wram::btl;

constexpr int kLastPartySlot = 3;
constexpr uint32_t kMonsterSlots = 6;
constexpr uint32_t kDefeated = 0xC2;          // status byte 1: out of action
constexpr uint32_t kNoExperience = 0x02;      // battle flags 0x020011E4
constexpr uint32_t kMagicPointsEnabled = 0x08; // battle-end flags, and the once flags' bit 3
constexpr uint32_t kMoneyDoubled = 0x10;      // once flags, and the member's effect byte
constexpr uint32_t kDoubleExperience = 0x08;  // member's effect byte
constexpr uint32_t kWornItemChanged = 0x01;   // once flags
constexpr uint32_t kNoBeast = 0x80;           // record byte 30, bit 7
constexpr uint32_t kNotInBattle = 0x80;       // character-to-slot byte, bit 7
constexpr uint32_t kCharactersWithTables = 12;
constexpr uint32_t kRecordBeast = 30;
constexpr uint32_t kBackgroundCharacter = 10;
constexpr uint32_t kAbilitySetSize = 24;
constexpr uint32_t kFirstAbilityRecord = 139;
constexpr uint32_t kReserveCap = 255;

constexpr uint32_t kVictoryDisplay = 8;       // graphics command
constexpr uint32_t kExperienceMessage = 39;
constexpr uint32_t kMagicPointsMessage = 53;
constexpr uint32_t kLevelUpMessage = 46;
constexpr uint32_t kAbilityMessage = 45;
constexpr uint32_t kBackgroundAbilityMessage = 64;
constexpr uint32_t kWornItemMessage = 42;
constexpr uint32_t kMoneyMessage = 38;

// Magic points of formations 0 to 511, one byte each. 0x0879F400
constexpr uint32_t kFormationMagicPoints = 0x0879F400;
constexpr uint32_t kFormationsWithMagicPoints = 0x200;
// The background ability taught on each battle background (bit 7 set: none). 0x0862AAB8
constexpr uint32_t kBackgroundAbilities = 0x0862AAB8;

// The figure display byte of party slot s, read by the native party figure routines.
EmuByte FigureDisplayByte(uint32_t s) { return EmuByte{kDisplayStatusWord1.address + 1 + 2 * s}; }

uint32_t Read24(uint32_t at) { return EmuMapRead8(at) | EmuMapRead8(at + 1) << 8 | EmuMapRead8(at + 2) << 16; }
void Write24(uint32_t at, uint32_t v) {
    EmuMapWrite8(at, v);
    EmuMapWrite8(at + 1, v >> 8);
    EmuMapWrite8(at + 2, v >> 16);
}

void ShowMessage(uint32_t message) {
    emu::LoadImm<8>(emu::kA, message);
    BtlSetShowBattleMessage();
}

uint32_t CharacterId(uint32_t s) { return ForCombatant(kPartySlotId, 2 * s).Get(); }
uint32_t RecordOffset(uint32_t s) { return ForCombatant(kCharacterRecordOffset, 2 * s).Get(); }
uint32_t EffectByte(uint32_t s) { return EmuMapRead8(kStatBits.address + 2 * s + 1); }
bool AbleToAct(uint32_t s) { return (kPartyCounted.Get() & ForCombatant(kOwnBit, 2 * s).Low().Get()) != 0; }

// Record offsets are 16 bits; the index registers hold them whole.
void PutX(uint32_t v) { emu::Put<16>(emu::kX, v); }

// Steps 5 and 6: the battle's magic points and the monsters' totals.
void CountTotals() {
    const uint32_t formation = kRememberedFormation.Get();
    dp::kBattleMagicPoints.Set(formation < kFormationsWithMagicPoints ? EmuMapRead8(kFormationMagicPoints + formation) : 0);
    dp::kResultOnceFlags.Set(0);
    dp::kMagicPointsMessage.Set(kBattleEndFlags.Get() & kMagicPointsEnabled);
    for (int m = kMonsterSlots - 1; m >= 0; --m) {
        const uint32_t x = 8 + 2 * m;
        if ((ForCombatant(kStatusWord1, x).Low().Get() & kDefeated) == 0) continue;
        if ((kBattleByte4.Get() & kNoExperience) == 0)
            Write24(kBattleMessageCells, Read24(kBattleMessageCells) + ForCombatant(kExperienceYield, x).Get());
        Write24(kResultMoney, Read24(kResultMoney) + ForCombatant(kMoneyPool, x).Get());
    }
}

// Step 7: total / members able to act, as a long division of the upper 16 bits and then
// the remainder with the low byte.
void ShareExperience() {
    const uint32_t members = kPartySideCount.Get();
    dp::kShareLowByte.Set(EmuMapRead8(kBattleMessageCells));
    emu::Put<16>(emu::kA, EmuMapRead16(kBattleMessageCells + 1));
    emu::Put<16>(emu::kX, members);
    BtlDivide16by8();
    dp::kShareHighQuotient.Set(emu::Get<16>(emu::kA));
    dp::kShareRemainder.Set(emu::Get<8>(emu::kX));
    emu::Put<16>(emu::kA, dp::kShareRemainder.Get() << 8 | dp::kShareLowByte.Get());
    emu::Put<16>(emu::kX, members);
    BtlDivide16by8();
    const uint32_t low = emu::Get<16>(emu::kA);
    Write24(kBattleMessageCells, (dp::kShareHighQuotient.Get() << 8) + low);
}

// Step 9: money doubling, the reserve, the share and the learning progress.
void FirstMemberPass() {
    for (int s = kLastPartySlot; s >= 0; --s) {
        if (!AbleToAct(s)) continue;
        emu::Put<16>(emu::kY, 2 * s);
        const uint32_t effect = EffectByte(s);
        const uint32_t once = dp::kResultOnceFlags.Get();
        if ((effect & kMoneyDoubled) != 0 && (once & kMoneyDoubled) == 0) {
            dp::kResultOnceFlags.Set(once | kMoneyDoubled);
            Write24(kResultMoney, Read24(kResultMoney) << 1);
        }
        const uint32_t id = CharacterId(s);
        if (id == 0 && dp::kMagicPointsMessage.Get() != 0) {
            dp::kResultOnceFlags.Set(dp::kResultOnceFlags.Get() | kMagicPointsEnabled);
            const uint32_t reserve = kMagicPointReserve.Get() + 2 * dp::kBattleMagicPoints.Get();
            kMagicPointReserve.Set(reserve > kReserveCap ? kReserveCap : reserve);
        }
        PutX(RecordOffset(s));
        BtlSetAddExperience();
        if ((effect & kDoubleExperience) != 0) {
            PutX(RecordOffset(s));
            BtlSetAddExperience();
        }
        if (id >= kCharactersWithTables) continue;
        emu::Put<16>(emu::kA, id);
        BtlSetPointLearnTable();
        PutX(RecordOffset(s));
        BtlSetLearnFromEquipment();
        const uint32_t beast = EmuMapRead8(kGameBlock + RecordOffset(s) + kRecordBeast);
        if ((beast & kNoBeast) == 0) {
            emu::Put<16>(emu::kA, beast);
            BtlSetLearnFromBeast();
        }
    }
}

// Step 11: levels, and the spells they and the progress brought.
void SecondMemberPass() {
    for (int s = kLastPartySlot; s >= 0; --s) {
        if (!AbleToAct(s)) continue;
        emu::Put<16>(emu::kY, 2 * s);
        const uint32_t id = CharacterId(s);
        emu::Put<16>(emu::kA, id);
        BtlSetPointLearnTable();
        PutX(RecordOffset(s));
        kMessageSecondCell.Set(s);
        dp::kPendingLevelMessage.Set(kLevelUpMessage);
        BtlSetApplyLevelUps();
        if (id < kCharactersWithTables) BtlSetAnnounceLearnedSpells();
    }
}

// Step 12: the abilities of the 24-entry set learned in this battle.
void GrantLearnedAbilities() {
    for (int n = kAbilitySetSize - 1; n >= 0; --n) {
        const uint32_t mask = 1u << (n % 8);
        if ((EmuMapRead8(kLearnedThisBattle + n / 8) & mask) == 0) continue;
        EmuMapWrite8(kLearnedAttacks + n / 8, EmuMapRead8(kLearnedAttacks + n / 8) | mask);
        EmuWord{kBattleMessageCells}.Set(kFirstAbilityRecord + n);
        ShowMessage(kAbilityMessage);
    }
}

// Step 13: the ability of the battle background, for character 10.
void GrantBackgroundAbility() {
    if ((EmuMapRead8(kCharacterSlots + kBackgroundCharacter) & kNotInBattle) != 0) return;
    const uint32_t ability = EmuMapRead8(kBackgroundAbilities + kBattleBackground.Get());
    if ((ability & 0x80) != 0) return;
    const uint32_t mask = 1u << (ability & 7);
    const uint32_t learned = kCommand13Kinds.Get();
    kCommand13Kinds.Set(learned | mask);
    if ((learned & mask) == 0) ShowMessage(kBackgroundAbilityMessage);
}

// Step 16: the money, never above the cap.
void GiveMoney() {
    const uint32_t money = Read24(kResultMoney);
    if (money == 0) return;
    Write24(kMessageSecondCell.address, money);
    ShowMessage(kMoneyMessage);
    const uint32_t sum = (Read24(kGold) + money) & 0xFFFFFF;
    Write24(kGold, sum > kGoldMax ? kGoldMax : sum);
}

}  // namespace

extern "C" {

void BtlSetShowResults() {
    ::btl::PushStatus();
    BtlEndCombatantTurn();
    for (int s = kLastPartySlot; s >= 0; --s) FigureDisplayByte(s).Set(0);
    for (uint32_t i = 0; i < kMessageCellCount; ++i) EmuMapWrite8(kBattleMessageCells + i, 0);
    emu::LoadImm<8>(emu::kA, kVictoryDisplay);
    BtlRunGraphicsCommand();
    BtlSetCloseOutBattle();
    emu::CallNative([] { MenuBestiaryRecordVictory(); });

    if (kSpecialBattleMode.Get() != 0) {
        BtlSetGivePrize();
        ::btl::PullStatus();
        return;
    }

    CountTotals();
    ShareExperience();
    if (Read24(kBattleMessageCells) != 0) ShowMessage(kExperienceMessage);
    FirstMemberPass();
    const uint32_t points = dp::kBattleMagicPoints.Get();
    if ((dp::kMagicPointsMessage.Get() & dp::kResultOnceFlags.Get() & kMagicPointsEnabled) != 0 && points != 0) {
        Write24(kBattleMessageCells, points);
        ShowMessage(kMagicPointsMessage);
    }
    SecondMemberPass();
    GrantLearnedAbilities();
    GrantBackgroundAbility();
    if ((dp::kResultOnceFlags.Get() & kWornItemChanged) != 0) ShowMessage(kWornItemMessage);
    if (!BtlSetGiveFormationReward()) BtlSetGiveMonsterDrops();
    GiveMoney();
    ::btl::PullStatus();
}

}  // extern "C"
