// A party member's battle record: HP, MP, status bytes and level from the character
// record, and the effective maximum of a boosted HP or MP field.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/field_rules_internal.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/host.h"

namespace {

using emu::kA;
using emu::kX;
namespace dp = wram::btl;
using btl_rules::kHpCap;
using btl_rules::kMpCap;

constexpr uint32_t kLevel = 8;
constexpr uint32_t kBaseBits = 0x3FFF;
constexpr uint32_t kBoostShift = 14;
// A full restore takes these bits off the record's status word (bytes 20-21): 0x02, 0x10,
// 0x40 and 0x80 of the first status byte.
constexpr uint32_t kRestoredStatusKept = 0xFF2D;
constexpr uint8_t kFirstStatusBit3 = 0x08;
// What the first status byte's bit 3 sets in the battle-wide pair at 0x02003F20.
constexpr uint8_t kBit3PairLow = 0x1D, kBit3PairHigh = 0x83;

// The bonus of each boost code: none, a quarter, a half, an eighth of the base.
uint32_t NoBoost(uint32_t) { return 0; }
uint32_t QuarterBoost(uint32_t base) { return base >> 2; }
uint32_t HalfBoost(uint32_t base) { return base >> 1; }
uint32_t EighthBoost(uint32_t base) { return base >> 3; }
constexpr uint32_t (*kBoosts[4])(uint32_t) = {NoBoost, QuarterBoost, HalfBoost, EighthBoost};

// A = a maximum field: the boosted value, at most `cap`.
uint32_t BoostedMaximum(uint32_t field, uint32_t cap) {
    emu::Put<16>(kA, field);
    BtlSetBoostMaxValue();
    const uint32_t value = emu::Get<16>(kA);
    return value > cap ? cap : value;
}

}  // namespace

extern "C" {

void BtlSetBoostMaxValue() {
    const uint32_t savedX = emu::Get<16>(kX);
    const uint32_t field = emu::Get<16>(kA);
    const uint32_t base = field & kBaseBits;
    dp::kScratchWord.Set(base);
    emu::Put<16>(kA, kBoosts[field >> kBoostShift](base));
    emu::Clc();
    emu::Adc<16>(base);
    emu::Put<16>(kX, savedX);
}

void BtlSetLoadPartyMember() {
    btl::PushStatus();
    const uint32_t x = emu::Get<8>(kX);
    const uint32_t offset = wram::ForCombatant(wram::kCharacterRecordOffset, x).Get();
    emu::Put<16>(emu::kY, offset);
    auto byte = [offset](uint32_t k) { return EmuByte{wram::kGameBlock + offset + k}; };
    auto word = [offset](uint32_t k) { return EmuWord{wram::kGameBlock + offset + k}; };

    const EmuWord currentHp = wram::ForCombatant(wram::kCurrentHp, x);
    const EmuWord currentMp = wram::ForCombatant(wram::kCurrentMp, x);
    currentHp.Set(word(btl_rules::kCurrentHp).Get());
    currentMp.Set(word(btl_rules::kCurrentMp).Get());
    const uint32_t maximumHp = BoostedMaximum(word(btl_rules::kMaxHp).Get(), kHpCap);
    wram::ForCombatant(wram::kMaximumHp, x).Set(maximumHp);
    const uint32_t maximumMp = BoostedMaximum(word(btl_rules::kMaxMp).Get(), kMpCap);
    wram::ForCombatant(wram::kMaximumMp, x).Set(maximumMp);

    // A member the party placement restores enters with full HP and MP, and its record
    // itself loses the restored statuses.
    if ((wram::ForCombatant(wram::kOwnBit, x).Get() & dp::kFullRestoreMask.Get()) != 0) {
        currentHp.Set(maximumHp);
        currentMp.Set(maximumMp);
        const EmuWord status = word(btl_rules::kFirstStatus);
        status.Set(status.Get() & kRestoredStatusKept);
    }

    // The equipment status word: its low byte and bit 0 of its high byte (moved to bit 7)
    // join the record's status bytes in the two status requests.
    const EmuWord equipment = wram::ForCombatant(wram::kMaskWord, x);
    const EmuWord request1 = wram::ForCombatant(wram::kSetRequest1, x);
    const EmuWord request2 = wram::ForCombatant(wram::kSetRequest2, x);
    const uint32_t low = equipment.Low().Get();
    EmuByte{request1.address + 1}.Set(low);
    if (low & 0x01) wram::ClearBits(wram::ForCombatant(wram::kUpdateRequest, x).Low(), 0x10);
    const uint32_t first = byte(btl_rules::kFirstStatus).Get();
    request1.Low().Set(first);
    if (first & kFirstStatusBit3) {
        wram::kRecord1Action.Low().Set(kBit3PairLow);
        EmuByte{wram::kRecord1Action.address + 1}.Set(kBit3PairHigh);
    }
    const uint32_t high = EmuByte{equipment.address + 1}.Get();
    request2.Low().Set(high & 0xFE);
    EmuByte{request2.address + 1}.Set((byte(btl_rules::kSecondStatus).Get() & 0xC0) | (high & 0x01) << 7);

    wram::ForCombatant(wram::kMultiplierByte, x).Set(byte(kLevel).Get());
    emu::Put<16>(kX, x);
    btl::PullStatus();
}

}  // extern "C"
