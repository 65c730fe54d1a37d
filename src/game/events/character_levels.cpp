// A character's level and the values that fit it. The routines read the level from the
// record; the tables cover levels 1-99 only, so a level outside that range (0, or above 99
// from a damaged record) is read as the nearest of the two.
#include "game/events/character_levels.h"

#include "game/events/event_script.h"
#include "machine/cpu_ops.h"
#include "wram/events.h"

namespace {

constexpr uint32_t kRecordStartIndex = 0;
constexpr uint32_t kRecordLevel = 8;
constexpr uint32_t kRecordHpBase = 11;
constexpr uint32_t kRecordMpBase = 15;
constexpr uint32_t kRecordExperience = 17;
constexpr uint32_t kMaskedCharacters = 14;  // characters 0-13 have a mask bit
constexpr uint8_t kNoneAverage = 3;
constexpr uint8_t kTopLevel = 99;
constexpr uint16_t kMaxMpCap = 999;

// The work places: the mask copy shares the word of half the base.
const EmuWord& kMaskCopy = wram::kMaxHpHalf;
const EmuWord& kSum = wram::kScratch1E;
const EmuByte& kCount = wram::kCharacterCounter;
constexpr uint32_t kExperienceSum = 0x0200002A;  // 24 bits; the command scratch word and one byte

uint32_t Record() { return wram::kGameBlock + emu::Get<16>(emu::kY); }

uint8_t ClampedLevel(uint32_t record) {
    const uint8_t level = EmuMapReadByte(record + kRecordLevel);
    if (level < 1) return 1;
    return level > kTopLevel ? kTopLevel : level;
}

// Start-data byte `startByte` plus one growth entry per level step below the level.
void SetBaseForLevel(uint32_t startByte, uint32_t growth, uint32_t destination) {
    const uint32_t record = Record();
    const uint32_t start = kEvtStartData + kEvtStartDataSize * EmuMapReadByte(record + kRecordStartIndex);
    uint16_t value = EmuMapReadByte(start + startByte);
    for (uint32_t k = 0; k + 1 < ClampedLevel(record); ++k) value = static_cast<uint16_t>(value + EmuMapReadByte(growth + k));
    EmuMapWrite16(record + destination, value);
}

}  // namespace

extern "C" {

void EvtAverageCharacterLevel() {
    kMaskCopy.Set(wram::kStoredCharacterMaskB.Get());
    kSum.Set(0);
    kCount.Set(0);
    uint32_t x = 0;
    for (uint32_t c = 0; c < kMaskedCharacters; ++c, x += wram::kCharacterRecordSize) {
        const uint16_t mask = kMaskCopy.Get();
        kMaskCopy.Set(mask >> 1);
        if ((mask & 1) == 0) continue;
        kSum.Set(kSum.Get() + EmuMapReadByte(wram::kGameBlock + x + kRecordLevel));
        kCount.Set(kCount.Get() + 1);
    }
    emu::Put<16>(emu::kX, x - wram::kCharacterRecordSize);
    uint32_t average = kNoneAverage;
    if (kCount.Get() != 0) average = EvtDivide(kSum.Get(), kCount.Get()) & 0xFF;
    if (average >= kTopLevel) average = kTopLevel;
    emu::LoadImm<16>(emu::kA, average);
}

void EvtSetExperienceForLevel() {
    const uint32_t record = Record();
    uint32_t sum = 0;
    for (uint32_t k = 0; k + 1 < ClampedLevel(record); ++k) sum = (sum + EmuMapRead16(kEvtExperienceTable + 2 * k)) & 0xFFFFFF;
    sum = (sum << 3) & 0xFFFFFF;
    for (uint32_t i = 0; i < 3; ++i) {
        EmuMapWriteByte(kExperienceSum + i, sum >> (8 * i));
        EmuMapWriteByte(record + kRecordExperience + i, sum >> (8 * i));
    }
}

void EvtSetBaseHpForLevel() { SetBaseForLevel(0, kEvtHpGainTable, kRecordHpBase); }

void EvtSetBaseMpForLevel() { SetBaseForLevel(1, kEvtMpGainTable, kRecordMpBase); }

void EvtComputeMaxMp() {
    emu::PushReg<16>(emu::kX);
    const uint32_t record = Record();
    const uint16_t word = EmuMapRead16(record + kRecordMpBase);
    const uint16_t base = word & 0x3FFF;
    kSum.Set(base);
    wram::kMaxHpHalf.Set(base >> 1);
    wram::kMaxHpQuarter.Set(base >> 2);
    wram::kMaxHpEighth.Set(base >> 3);
    switch (word >> 14) {
        case 1: kSum.Set(kSum.Get() + wram::kMaxHpQuarter.Get()); break;
        case 2: kSum.Set(kSum.Get() + wram::kMaxHpHalf.Get()); break;
        case 3: kSum.Set(kSum.Get() + wram::kMaxHpEighth.Get()); break;
        default: break;
    }
    if (kSum.Get() > kMaxMpCap) kSum.Set(kMaxMpCap);
    emu::Pull<16>(emu::kX);
}

}  // extern "C"
