// The action records for the battle display and the party display block.
#include "game/battle/action_records_and_party_display_copy.h"

#include "game/battle/battle_regs.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;

constexpr uint32_t kRecordSize = 16;

// Flag byte of a record.
constexpr uint8_t kActorIsMonster = 0x80;
constexpr uint8_t kNoPartyTarget = 0x40;
constexpr uint8_t kFirstRecord = 0x10;
constexpr uint8_t kRepeated = 0x02;
// Bits added to the targeting flags.
constexpr uint8_t kOtherSide = 0x02;
constexpr uint8_t kRepeatedTargeting = 0x60;
// Bit 4 of the battle flags: an action has begun and has shown no record yet.
constexpr uint8_t kActionBegun = 0x10;

constexpr uint32_t kMonsterSlots = 4;  // actor slots 4 and up are monsters

}  // namespace

extern "C" {

void BtlClearActionRecord() {
    for (uint32_t i = 0; i < kRecordSize; i += 2) EmuMapWrite16(dp::kActionRecord + i, 0);
}

void BtlSetActionRecordFlags() {
    btl::PushStatus();
    const uint32_t slot = emu::Get<8>(emu::kX) >> 1;
    EmuMapWrite8(dp::kActionRecord + 1, slot);
    uint8_t flags = slot >= kMonsterSlots ? kActorIsMonster : 0;
    const uint16_t targets = dp::kTargetMask.Get();
    EmuMapWrite16(dp::kActionRecord + 2, targets);
    EmuMapWrite16(dp::kActionRecord + 4, targets);
    if ((targets & 0xFF) == 0) flags |= kNoPartyTarget;
    // A monster on the party, or a party member on no party member: the other side.
    if (((flags & kActorIsMonster) != 0) != ((flags & kNoPartyTarget) != 0))
        dp::kTargetingFlags.Set(dp::kTargetingFlags.Get() | kOtherSide);
    const uint8_t battleFlags = dp::kBattleFlags.Get();
    dp::kBattleFlags.Set(battleFlags & ~kActionBegun);
    if ((battleFlags & kActionBegun) == 0) flags |= kFirstRecord;
    if (wram::kRepeatCounter.Get() != 0 && wram::kRepeatGrants.Get() != 0) {
        flags |= kRepeated;
        dp::kTargetingFlags.Set(dp::kTargetingFlags.Get() | kRepeatedTargeting);
    }
    EmuMapWrite8(dp::kActionRecord, flags);
    btl::PullStatus();
}

void BtlQueueActionRecord() {
    const uint8_t offset = wram::kActionRecordOffset.Get();
    const uint32_t at = wram::kBattleActionDisplayQueue + offset;
    // The display walks the queue with a pointer of its own and leaves a record it has played
    // in its slot, so each action, which starts the offset over, writes over records already
    // shown: the queue's normal use. Sixteen records without a reset wrap to the first.
    for (uint32_t i = 0; i < kRecordSize; ++i) EmuMapWrite8(at + i, EmuMapRead8(dp::kActionRecord + i));
    wram::kActionRecordOffset.Set(offset + kRecordSize);
}

void BtlCopyPartyDisplayValues() {
    constexpr struct {
        EmuWord to, from;
    } kCopies[] = {
        {wram::kDisplayCurrentHp, wram::kCurrentHp},     {wram::kDisplayMaximumHp, wram::kMaximumHp},
        {wram::kDisplayCurrentMp, wram::kCurrentMp},     {wram::kDisplayMaximumMp, wram::kMaximumMp},
        {wram::kDisplayStatusWord1, wram::kStatusWord1}, {wram::kDisplayStatusWord2, wram::kStatusWord2},
    };
    for (int y = 6; y >= 0; y -= 2)
        for (const auto& c : kCopies) EmuMapWrite16(c.to.address + y, EmuMapRead16(c.from.address + y));
}

}  // extern "C"
