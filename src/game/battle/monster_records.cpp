// The monsters of a battle: which of the six slots hold one, and each one's battle values
// loaded from the ROM monster tables.
#include <cstring>

#include "game/battle/action_queue.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/combatant_state.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "render/battle_state.h"
#include "render/texture_slots.h"
#include "wram/battle.h"

using emu::kA;
using emu::kX;
using emu::kY;

namespace {

namespace dp = wram::btl;

// ROM tables by monster id. Ids are 16 bits and so are the index sums (32 x id, 8 x id,
// ...): every read stays inside its table's 64 KB window of the image.
constexpr uint32_t kMonsterRecords = 0x087379A6;  // 32 bytes
constexpr uint32_t kGroupRecords = 0x08722C94;    // 8 bytes: four words
constexpr uint32_t kAttackChoices = 0x0871BB9C;   // 4 bytes: a word at +0
constexpr uint32_t kSideBytes = 0x0871C238;       // 1 byte
constexpr uint32_t kScriptOffsets = 0x08727FD8;   // 2 bytes
constexpr uint32_t kScriptArea = 0x08728326;

// While this formation is remembered, BtlLoadMonsterRecord starts a monster with the carried HP
// instead of the record's, unless the carried value is 0.
constexpr uint16_t kCarryOverFormation = 0x01CF;
// The texture slot of combatant Y's sheet is this plus Y / 2.
constexpr int kFirstSheetSlot = 18;

// The product wraps at 16 bits: 32 x 0x0801 is 0x10020 and gives 0x0020.
uint32_t Index16(uint32_t scale, uint32_t id) { return (scale * id) & 0xFFFF; }
uint32_t YIndex() { return emu::Get<16>(kY); }

template <typename Handle>
Handle Of(Handle base, uint32_t y) { return wram::ForCombatant(base, y); }

// The odd byte of a word array: its high byte.
EmuByte HighOf(EmuWord base, uint32_t y) { return EmuByte{base.address + y + 1}; }

bool SheetIsKeptCharacter(uint32_t y) {
    const TextureSlot* slot = GfxGetTextureSlot(kFirstSheetSlot + static_cast<int>(y / 2));
    if (!slot) return false;
    // One zeroed byte more than the field holds, so the search stops even when the file name fills
    // its whole array.
    char name[sizeof slot->fileName + 1] = {};
    std::memcpy(name, slot->fileName, sizeof slot->fileName);
    return std::strstr(name, "char0b.bmp") != nullptr;
}

// The result falls as v rises and is never 0: 0x10 gives 0xE0, 0x7F gives 0x02, and everything
// from 0x80 gives 0x01.
uint8_t DoubleAndNegate(uint8_t v) { return v == 0 ? 0xFF : v >= 0x80 ? 0x01 : static_cast<uint8_t>(0x100 - 2 * v); }
uint8_t ScaleByOneAndHalf(uint8_t v) {
    // Summed in 32 bits so that the carry shows: 0xAA gives exactly 0xFF, while 0xAB reaches 0x100
    // and is capped.
    const uint32_t s = v + (v >> 1);
    return s > 0xFF ? 0xFF : static_cast<uint8_t>(s);
}

// The group id: the highest monster from 18 down whose group record equals the one in the
// direct page. Monsters whose id word has bit 15 set take no part.
void FindGroup(uint32_t y) {
    // The direct page copy and the monster's own id must be in place first. An id without bit 15
    // then matches at its own slot at the latest, so lower slots, which a refresh has not reloaded
    // yet, are not consulted. Without a match the group id keeps what the caller stored.
    for (uint32_t other = 18; other >= 8; other -= 2) {
        const uint16_t id = Of(wram::kMonsterId, other).Get();
        if (id & 0x8000) continue;
        const uint32_t record = kGroupRecords + Index16(8, id);
        bool equal = true;
        for (uint32_t i = 0; i < 8 && equal; i += 2)
            equal = EmuMapRead16(record + i) == EmuMapRead16(dp::kGroupRecordCopy + i);
        if (equal) {
            Of(wram::kGroupId, y).Set(id);
            return;
        }
    }
}

}  // namespace

extern "C" {

void BtlDoubleAndNegate() { emu::Put<8>(kA, DoubleAndNegate(static_cast<uint8_t>(emu::Get<8>(kA)))); }
void BtlScaleByOneAndHalf() { emu::Put<8>(kA, ScaleByOneAndHalf(static_cast<uint8_t>(emu::Get<8>(kA)))); }

void BtlRefreshMonsterRecords() {
    btl::PushStatus();
    const uint8_t filled = wram::kMonsterSlotsFilled.Get();
    // This replaces the whole flag byte, leaving just the present bit. It has to come before the
    // loads, because BtlQueueImmediateTurn tests that bit and adds 0x08 to the same byte.
    for (int s = 5; s >= 0; --s) Of(wram::kCombatantFlags, 8u + 2u * s).Set((filled >> s) & 1);
    // Shifted by 2, slot 5's bit sits in bit 7, where each pass takes the top bit and moves the
    // next one up: 0x20 becomes 0x80, so slot 5 gets h = 1.
    dp::kScratchWord.Low().Set(static_cast<uint8_t>(wram::kMonsterSlotHighBits.Get() << 2));
    for (int s = 5; s >= 0; --s) {
        const uint32_t y = 8u + 2u * static_cast<uint32_t>(s);
        // The shift comes before any skip, so skipped slots use up a bit too. After six passes bit
        // s tells whether slot s was loaded; slots 5 and 0 alone leave 100001 in the low six bits.
        wram::kLoadedSlots.Set(static_cast<uint8_t>(wram::kLoadedSlots.Get() << 1));
        const uint8_t highBits = dp::kScratchWord.Low().Get();
        dp::kScratchWord.Low().Set(static_cast<uint8_t>(highBits << 1));
        const uint32_t h = highBits >> 7;
        uint32_t id;
        if ((wram::kSpecialBattleMode.Get() & 0x80) == 0) {
            const uint8_t lo = EmuMapRead8(wram::kMonsterSlotIds + static_cast<uint32_t>(s));
            // Only 0x1FF means empty; 0xFF with a clear high bit is monster 255.
            if (lo == 0xFF && h) continue;  // an empty slot keeps what it held
            id = lo + 256 * h;
        } else {
            // Here the high bit alone marks an empty slot, and all the others get the same id.
            if (h) continue;
            id = wram::kAlternativeIdLow.Get() + 256u * wram::kAlternativeIdHigh.Get();
        }
        emu::Put<16>(kA, id);
        emu::Put<16>(kY, y);
        BtlLoadMonsterRecord();
        wram::kLoadedSlots.Set(wram::kLoadedSlots.Get() + 1);
    }
    btl::PullStatus();
}

void BtlLoadMonsterRecord() {
    emu::PushReg<16>(kX);
    btl::PushStatus();
    const uint16_t id = static_cast<uint16_t>(emu::Get<16>(kA));
    const uint32_t y = YIndex();
    Of(wram::kMonsterId, y).Set(id);
    Of(wram::kModelNumber.Word(), y).Set(id);
    // Runs while A and Y still hold the id and the combatant it expects.
    BtlLoadMonsterScript();
    Of(wram::kAttackChoice, y).Set(EmuMapRead16(kAttackChoices + Index16(4, id)));
    // The monster's own id is the default group, which FindGroup replaces when it finds a match.
    Of(wram::kGroupId, y).Set(id);
    const uint32_t group = kGroupRecords + Index16(8, id);
    for (uint32_t i = 0; i < 8; i += 2) EmuMapWrite16(dp::kGroupRecordCopy + i, EmuMapRead16(group + i));
    FindGroup(y);

    const uint32_t r = kMonsterRecords + Index16(32, id);
    auto byte = [r](uint32_t field) { return EmuMapRead8(r + field); };
    auto word = [r](uint32_t field) { return EmuMapRead16(r + field); };
    Of(wram::kStatWord05, y).Set(word(0x05));
    Of(wram::kExperienceYield, y).Set(word(0x0C));
    Of(wram::kMoneyPool, y).Set(word(0x0E));
    // With bit 15 set, HP and MP stay as they are, maximums included, while the rest of the record
    // is still loaded.
    if ((wram::kTurnControl.Word().Get() & 0x8000) == 0) {
        Of(wram::kCurrentMp, y).Set(word(0x0A));
        Of(wram::kMaximumMp, y).Set(word(0x0A));
        Of(wram::kCurrentHp, y).Set(word(0x08));
        Of(wram::kMaximumHp, y).Set(word(0x08));
        if (wram::kRememberedFormation.Get() == kCarryOverFormation) {
            wram::kFormationMonster.Set(y);
            // Only the current HP changes; the maximum stays the record's.
            if (wram::kCarriedFirstPool.Get() != 0) Of(wram::kCurrentHp, y).Set(wram::kCarriedFirstPool.Get());
        }
    }
    // Taken from the maximum HP, so it must follow the block above. The result runs from 0x10 to
    // 0x28: 10000 HP is 0x2710, and 0x27 halved is 0x13, giving 0x23; from 0x3000 HP on the cap
    // holds.
    const uint8_t scale = HighOf(wram::kMaximumHp, y).Get() >> 1;
    Of(wram::kResistance, y).Set(0x10 + (scale < 0x18 ? scale : 0x18));
    Of(wram::kSlotPower, y).Set(byte(0x01));
    Of(wram::kSlotWeaponModel, y).Set(byte(0x1A));
    Of(wram::kPhysicalEvasion, y).Set(DoubleAndNegate(byte(0x03)));
    Of(wram::kMagicEvasion, y).Set(DoubleAndNegate(byte(0x04)));
    Of(wram::kSlotHitRate, y).Set(byte(0x02));
    Of(wram::kMultiplierByte, y).Set(byte(0x10));
    Of(wram::kSpeedByte, y).Set(byte(0x00));
    emu::Put<8>(kA, byte(0x07));
    BtlScaleByOneAndHalf();
    Of(wram::kMagicLevelByte, y).Set(emu::Get<8>(kA));
    Of(wram::kTurnFlags, y).Set(Of(wram::kTurnFlags, y).Get() | (byte(0x1E) & 0x82));
    // Must be stored before the immediate turn is considered, since bit 1 of this byte is what
    // asks for it.
    Of(wram::kRecordFlags, y).Set(byte(0x13));

    emu::Put<16>(kX, Index16(32, id));
    BtlApplyMonsterStatusFields();
    Of(wram::kModelByte, y).Set(EmuMapRead8(kSideBytes + id));

    // The calls below take the combatant in 8-bit index registers; PullStatus brings the old width
    // back before the 16-bit X is pulled.
    btl::IndexTo8();
    BtlQueueImmediateTurnY();
    // The carry says whether a turn was queued, so it is read before the next call can change it.
    if (emu::Carry()) dp::kBattleFlags2.Set(dp::kBattleFlags2.Get() | 0x80);
    BtlRandom();
    // A random level from 56 to 63.
    Of(wram::kLevelByte, y).Set(0x38 + (emu::Get<8>(kA) & 7));
    btl::LoadIndex8(kX, y);
    // Comes after the status fields, because it tests the narrowed first status set and the merged
    // absorb and nullify classes.
    BtlMarkStatusWord();
    btl::PullStatus();
    emu::Pull<16>(kX);
}

void BtlApplyMonsterStatusFields() {
    btl::PushStatus();
    const uint32_t y = YIndex();
    const uint32_t r = kMonsterRecords + (emu::Get<16>(kX) & 0xFFFF);
    auto byte = [r](uint32_t field) { return EmuMapRead8(r + field); };
    auto word = [r](uint32_t field) { return EmuMapRead16(r + field); };
    // The kept character's own status sets are put aside before a record narrows them, and
    // given back when its statuses are recalculated.
    if (SheetIsKeptCharacter(y)) {
        GfxLatchStatus(0, wram::ForCombatant(wram::kStatusSet1, y).Get());
        GfxLatchStatus(1, Of(wram::kStatusSet2, y).Get());
    }
    Of(wram::kRecordByte1F, y).Set(byte(0x1F));
    Of(wram::kDoubleClasses, y).Set(Of(wram::kDoubleClasses, y).Get() | byte(0x19));
    const EmuByte set2Low = Of(wram::kStatusSet2, y).Low();
    // The record names the bits to take away, so what an earlier step already removed stays
    // removed.
    set2Low.Set(set2Low.Get() & ~byte(0x16));
    Of(wram::kSetRequest1, y).Set(word(0x1B));
    const uint16_t w = word(0x1D);
    // Bit 0 moves to bit 15, and bit 8 goes to the stat bits instead: 0x0103 gives 0x8002 here and
    // sets stat bit 0x40 below.
    Of(wram::kSetRequest2, y).Set((w & 0x84FE) | ((w & 1u) << 15));
    if (w & 0x0100) Of(wram::kStatBits, y).Set(Of(wram::kStatBits, y).Get() | 0x0040);
    // This word straddles the two requests: its low byte is the high byte of the first, its high
    // byte the low byte of the second. BtlMaskStatusSets lines the status sets up the same way
    // when it applies the mask.
    Of(wram::kMaskWord, y).Set(Of(wram::kMaskWord, y).Get() | word(0x1C));
    const EmuWord set1 = wram::ForCombatant(wram::kStatusSet1, y);
    set1.Set(set1.Get() & ~word(0x14));
    Of(wram::kAbsorbNullifyClasses, y).Set(Of(wram::kAbsorbNullifyClasses, y).Get() | word(0x17));
    Of(wram::kRecordWord11, y).Set(word(0x11));
    btl::PullStatus();
}

void BtlLoadMonsterScript() {
    emu::PushReg<16>(kA);
    emu::PushReg<16>(kX);
    btl::PushStatus();
    const uint32_t id = emu::Get<16>(kA);
    const uint32_t y = YIndex();
    const uint16_t start = EmuMapRead16(kScriptOffsets + Index16(2, id));
    Of(wram::kTurnScript, y).Set(start);
    // Skip the turn script's sections. A script area that never closes the turn script
    // ends the search after one pass over the area, as if there were no second part.
    uint16_t offset = start;
    // Enough to read each 16-bit offset once.
    uint32_t budget = 0x10000;
    uint8_t marker;
    // Marker 0xFE ends a section and the scan goes on; 0xFF closes the turn script, and 0 means
    // the budget is spent.
    do marker = BtlScanSection(offset, budget);
    while (marker == 0xFE);
    // The offset now lies just past the closing marker, where the reaction script starts. A second
    // 0xFF there means there is none.
    if (marker == 0xFF && EmuMapRead8(kScriptArea + offset) != 0xFF) Of(wram::kReactionScript, y).Set(offset);
    btl::PullStatus();
    emu::Pull<16>(kX);
    emu::Pull<16>(kA);
}

void BtlQueueImmediateTurnY() {
    emu::PushReg<8>(kX);
    btl::LoadIndex8(kX, emu::Get<8>(kY));
    BtlQueueImmediateTurn();
    btl::PullIndex8(kX);
}

void BtlQueueImmediateTurn() {
    // Cleared first so that the early return answers "not queued"; it is set only after the
    // append, whatever that leaves in the carry.
    emu::Clc();
    const uint32_t x = emu::Get<8>(kX);
    const EmuByte flags = Of(wram::kCombatantFlags, x);
    if ((Of(wram::kRecordFlags, x).Get() & 0x02) == 0 || (flags.Get() & 0x01) == 0) return;
    flags.Set(flags.Get() | 0x08);
    Of(wram::kTurnGaugeHigh, x).Set(0);
    Of(wram::kWaitGaugeHigh, x).Set(0xFF);
    BtlAppendRingA();
    emu::Sec();
}

}  // extern "C"
