// Experience and level-ups in a won battle's results: a member's share added to its
// character record, the levels that experience buys with their HP and MP growth, and the
// extra growth of the phantom beast the member has equipped.
#include <cstdint>

#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/field_rules_internal.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;
using emu::kY;

constexpr uint32_t kExperienceSteps = 0x0862ABC6;   // + 2 L: experience / 8 from level L to L + 1
constexpr uint32_t kHpGains = 0x0862EC26;           // + L: HP gained on reaching level L
constexpr uint32_t kMpGains = 0x0862AA52;           // + L: MP gained on reaching level L
constexpr uint32_t kBonusByte = 10;                 // of a teaching record

// The bytes of a character record these routines use.
enum RecordField : uint32_t {
    kCharacterId = 0,
    kLevel = 8,
    kExperience = 17,  // 24 bits, least significant byte first
    kFirstStat = 26,   // four stats
    kBeast = 30,       // bit 7 set: none
};

// Experience stops at 15 000 000, kept as three bytes, least significant first.
constexpr uint8_t kExperienceCap[3] = {0xC0, 0xE1, 0xE4};
constexpr uint32_t kExperienceCapValue =
    kExperienceCap[0] | static_cast<uint32_t>(kExperienceCap[1]) << 8 | static_cast<uint32_t>(kExperienceCap[2]) << 16;
static_assert(kExperienceCapValue == 15000000);
constexpr uint32_t kTopLevel = 99;
constexpr uint32_t kBaseBits = 0x3FFF;      // of a maximum word; bits 14-15 select a boost
constexpr uint32_t kSelectorBits = 0xC000;
constexpr uint32_t kStatCap = 128;
constexpr uint32_t kNone = 0x80;            // bit 7 of the beast byte and of the bonus number

// Byte k of the character record whose offset from 0x02001600 is `record`.
EmuByte RecordByteAt(uint32_t record, uint32_t k) { return btl_rules::RecordByte(btl_rules::kFirstRecord + record, k); }
uint32_t ExperienceAt(uint32_t record) { return RecordByteAt(record, kExperience).address; }

uint32_t Read24(uint32_t at) { return EmuMapRead16(at) | static_cast<uint32_t>(EmuMapRead8(at + 2)) << 16; }
void Write24(uint32_t at, uint32_t v) {
    EmuMapWrite16(at, v);
    EmuMapWrite8(at + 2, v >> 16);
}

// The experience a character of `level` needs for the next level: eight times the steps
// of levels 1 to `level`, the 16-bit sum counting its carries in a third byte. The times
// eight is three shifts of those 24 bits, so what rises above bit 23 is lost (it goes to
// the overflow byte, which nothing reads).
uint32_t ExperienceToRise(uint32_t level) {
    uint32_t sum = 0;
    uint32_t carries = 0;
    for (uint32_t k = level; k >= 1; --k) {
        sum += EmuMapRead16(kExperienceSteps + 2 * k);
        if (sum > 0xFFFF) {
            sum &= 0xFFFF;
            carries = (carries + 1) & 0xFF;
        }
    }
    uint32_t value = carries << 16 | sum;
    uint32_t over = 0;
    for (int shift = 0; shift < 3; ++shift) {
        over = (over << 1 | value >> 23) & 0xFF;
        value = (value << 1) & 0xFFFFFF;
    }
    Write24(dp::kExperienceWork, value);
    dp::kExperienceOverflow.Set(over);
    return value;
}

// A maximum HP or MP word raised by `gain` in its 14-bit base, which stops at `cap`; the
// boost selector bits stay as they were.
void RaiseMaximum(EmuWord maximum, uint32_t gain, uint32_t cap) {
    const uint32_t word = maximum.Get();
    dp::kLevelScratch.Set(word & kSelectorBits);
    uint32_t base = (word & kBaseBits) + gain;
    if (base > cap) base = cap;
    maximum.Set(base | dp::kLevelScratch.Get());
}

// ---- level-up bonuses -------------------------------------------------------------------

// The gain plus max(1, floor(factor x g / 256)), g the gain byte before the bonus.
void AddShare(EmuWord gain, uint32_t factor) {
    emu::Put<16>(kA, factor << 8 | gain.Low().Get());
    BtlMultiply8x8();
    uint32_t more = emu::Get<16>(kA) >> 8;
    if (more == 0) more = 1;
    gain.Set(gain.Get() + more);
}

// A stat of the record in Y raised, to 128 at most.
void RaiseStat(uint32_t stat, uint32_t by) {
    const EmuByte at = RecordByteAt(emu::Get<16>(kY), kFirstStat + stat);
    const uint32_t raised = at.Get() + by;
    at.Set(raised > kStatCap ? kStatCap : raised);
}

void HpTenth() { AddShare(dp::kHpGain, 26); }
void HpThird() { AddShare(dp::kHpGain, 78); }
void HpHalf() { AddShare(dp::kHpGain, 128); }
void MpTenth() { AddShare(dp::kMpGain, 26); }
void MpThird() { AddShare(dp::kMpGain, 78); }
void MpHalf() { AddShare(dp::kMpGain, 128); }
void HpDouble() { dp::kHpGain.Set(dp::kHpGain.Get() << 1); }
void NoBonus() {}
void Stat1Plus1() { RaiseStat(0, 1); }
void Stat1Plus2() { RaiseStat(0, 2); }
void Stat2Plus1() { RaiseStat(1, 1); }
void Stat2Plus2() { RaiseStat(1, 2); }
void Stat3Plus1() { RaiseStat(2, 1); }
void Stat3Plus2() { RaiseStat(2, 2); }
void Stat4Plus1() { RaiseStat(3, 1); }
void Stat4Plus2() { RaiseStat(3, 2); }

// By bonus number; numbers past the table act as bonus 3.
constexpr void (*kBeastBonuses[])() = {
    HpTenth,    HpThird,    HpHalf,     MpTenth,    MpThird,    MpHalf,
    HpDouble,   NoBonus,    NoBonus,    Stat1Plus1, Stat1Plus2, Stat2Plus1,
    Stat2Plus2, Stat3Plus1, Stat3Plus2, Stat4Plus1, Stat4Plus2,
};
constexpr uint32_t kBeastBonusCount = sizeof(kBeastBonuses) / sizeof(kBeastBonuses[0]);
constexpr uint32_t kFallbackBonus = 3;

}  // namespace

extern "C" {

void BtlSetAddExperience() {
    btl::PushStatus();
    const uint32_t record = emu::Get<16>(kX);
    const uint32_t at = ExperienceAt(record);
    const uint32_t have = Read24(at);
    const uint32_t share = Read24(wram::kBattleMessageCells);
    // The low 16 bits carry into the top byte, which wraps by itself.
    const uint32_t low = (have & 0xFFFF) + (share & 0xFFFF);
    const uint32_t top = ((have >> 16) + (share >> 16) + (low >> 16)) & 0xFF;
    uint32_t sum = top << 16 | (low & 0xFFFF);
    // Byte by byte from the top: the first byte that differs decides.
    for (int i = 2; i >= 0; --i) {
        const uint32_t mine = sum >> (8 * i) & 0xFF;
        if (mine == kExperienceCap[i]) continue;
        if (mine > kExperienceCap[i]) sum = kExperienceCapValue;
        break;
    }
    Write24(dp::kExperienceWork, sum);
    Write24(at, sum);
    btl::PullStatus();
}

void BtlSetApplyLevelUps() {
    const uint32_t record = emu::Get<16>(kX);
    for (;;) {
        if (RecordByteAt(record, kLevel).Get() >= kTopLevel) return;
        // The upper 16 bits compared first, then the low byte: a 24-bit comparison.
        if (Read24(ExperienceAt(record)) < ExperienceToRise(RecordByteAt(record, kLevel).Get())) return;
        const uint32_t message = dp::kPendingLevelMessage.Get();
        if (message != 0) {
            dp::kPendingLevelMessage.Set(0);
            emu::Put<8>(kA, message);
            BtlSetShowBattleMessage();
        }
        emu::Put<16>(kX, record);
        BtlSetLevelUp();
        emu::Put<16>(kA, RecordByteAt(record, kLevel).Get() << 8 | RecordByteAt(record, kCharacterId).Get());
        BtlSetLearnAtLevel();
        emu::Put<16>(kX, record);
    }
}

void BtlSetLevelUp() {
    btl::PushStatus();
    const uint32_t record = emu::Get<16>(kX);
    const uint32_t y = emu::Get<16>(kY);
    const EmuByte levelByte = RecordByteAt(record, kLevel);
    const uint32_t level = (levelByte.Get() + 1) & 0xFF;
    levelByte.Set(level);
    dp::kHpGain.Set(EmuMapRead8(kHpGains + level));
    dp::kMpGain.Set(EmuMapRead8(kMpGains + level));

    const uint32_t beast = RecordByteAt(record, kBeast).Get();
    if (!(beast & kNone)) {
        emu::Put<8>(kA, beast);
        BtlSetBeastRecordOffset();
        const uint32_t bonus = EmuMapRead8(wram::kBeastTeachingRecords + emu::Get<16>(kX) + kBonusByte);
        if (!(bonus & kNone)) {
            emu::Put<16>(kX, 2 * bonus);
            emu::Put<16>(kY, record);
            BtlSetApplyBeastBonus();
        }
        emu::Put<16>(kX, record);
        emu::Put<16>(kY, y);
    }

    RaiseMaximum(RecordByteAt(record, btl_rules::kMaxHp).Word(), dp::kHpGain.Get(), btl_rules::kHpCap);
    RaiseMaximum(RecordByteAt(record, btl_rules::kMaxMp).Word(), dp::kMpGain.Get(), btl_rules::kMpCap);
    btl::PullStatus();
}

void BtlSetApplyBeastBonus() {
    const uint32_t bonus = emu::Get<16>(kX) / 2;
    kBeastBonuses[bonus < kBeastBonusCount ? bonus : kFallbackBonus]();
}

void BtlSetBeastRecordOffset() {
    emu::Put<16>(kA, wram::kBeastTeachingRecordSize << 8 | emu::Get<8>(kA));
    BtlMultiply8x8();
    emu::Put<16>(kX, emu::Get<16>(kA));
}

}  // extern "C"
