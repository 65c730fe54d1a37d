// The slot reload that keeps the levels the characters have reached: a save slot is
// loaded from the field, and every character that is still the same character gets its
// level and experience back, with the HP and MP that the levels gained are worth.
#include "game/events/character_levels.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "wram/field.h"
#include "wram/host.h"

namespace {

constexpr uint32_t kRecordId = 0;
constexpr uint32_t kRecordLevel = 8;
constexpr uint32_t kRecordMaxHp = 11;
constexpr uint32_t kRecordMaxMp = 15;
constexpr uint32_t kRecordExperience = 17;
constexpr uint32_t kCharacters = 16;
constexpr uint16_t kMaxHpCap = 9999;
constexpr uint16_t kMaxMpCap = 999;

// The growth range and sum share the zero-page words of the maximum-HP parts.
const EmuWord& kFirstIndex = wram::kMaxHpHalf;
const EmuWord& kEndIndex = wram::kMaxHpQuarter;
const EmuWord& kSum = wram::kScratch1E;

// The loop counts the index up until it meets the end. An end below the first index (a
// loaded level above the one kept) would run it through every 16-bit value and read far
// past the table; nothing is added then.
void AddLevelGain(uint32_t field, uint32_t table, uint16_t cap) {
    const uint32_t word = wram::kGameBlock + emu::Get<16>(emu::kY) + field;
    kSum.Set(EmuMapRead16(word) & 0x3FFF);
    uint32_t x = kFirstIndex.Get();
    const uint32_t end = kEndIndex.Get();
    if (end >= x)
        for (; x != end; ++x) kSum.Set(kSum.Get() + EmuMapReadByte(table + x));
    emu::Put<16>(emu::kX, x);
    if (kSum.Get() > cap) kSum.Set(cap);
    EmuMapWrite16(word, kSum.Get());
    emu::LoadImm<16>(emu::kA, 0);
}

uint32_t Character(uint32_t i) { return wram::kGameBlock + wram::kCharacterRecordSize * i; }

}  // namespace

extern "C" {

void FldAddLevelHpGain() { AddLevelGain(kRecordMaxHp, kEvtHpGainTable, kMaxHpCap); }

void FldAddLevelMpGain() { AddLevelGain(kRecordMaxMp, kEvtMpGainTable, kMaxMpCap); }

int FldLoadSlotKeepingLevels() {
    for (uint32_t i = 0; i < kCharacters; ++i) {
        EmuMapWriteByte(wram::kKeptCharacterIds + i, EmuMapReadByte(Character(i) + kRecordId));
        EmuMapWriteByte(wram::kKeptLevels + i, EmuMapReadByte(Character(i) + kRecordLevel));
        for (uint32_t b = 0; b < 3; ++b)
            EmuMapWriteByte(wram::kKeptExperience + wram::kKeptTableSize * b + i,
                            EmuMapReadByte(Character(i) + kRecordExperience + b));
    }

    FldSaveZeroPage();
    const uint32_t dataBank = EmuRegisterFilePtr + kEmuRegDataBank;
    const uint8_t bank = EmuRead8(dataBank, 0);
    EmuWrite8(dataBank, 0, 0);
    FldLoadChosenGame();
    EmuWrite8(dataBank, bank, 0);
    FldRestoreZeroPage();
    FldLoadCharacterMapWords();
    if (wram::kMenuExitCode.Get() != 0) return -1;

    for (uint32_t i = 0; i < kCharacters; ++i) {
        const uint32_t record = Character(i);
        if (EmuMapReadByte(record + kRecordId) != EmuMapReadByte(wram::kKeptCharacterIds + i)) continue;
        const uint8_t kept = EmuMapReadByte(wram::kKeptLevels + i);
        kFirstIndex.Set(static_cast<uint8_t>(EmuMapReadByte(record + kRecordLevel) - 1));
        EmuMapWriteByte(record + kRecordLevel, kept);
        kEndIndex.Set(static_cast<uint8_t>(kept - 1));
        emu::Put<16>(emu::kY, wram::kCharacterRecordSize * i);
        FldAddLevelHpGain();
        FldAddLevelMpGain();
        for (uint32_t b = 0; b < 3; ++b)
            EmuMapWriteByte(record + kRecordExperience + b,
                            EmuMapReadByte(wram::kKeptExperience + wram::kKeptTableSize * b + i));
        FldLearnLevelAbilities();
    }
    FldUpdatePartyEquipFlags();
    return 0;
}

}  // extern "C"
