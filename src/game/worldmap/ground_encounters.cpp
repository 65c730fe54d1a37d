// Random encounters of the world map's ground view: the rate by region and terrain, the
// danger counter shared with the field, the formation by region group, and the battle
// background by terrain. The check runs on the field's zero page.
#include <cstdio>

#include "game/field/field_game.h"
#include "game/worldmap/ground_travel.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/sound.h"
#include "wram/worldmap.h"

using namespace wram::wm;

namespace {

// Scratch of the check on the field's zero page (so they end up in its backup).
constexpr EmuByte kRateClass = wram::kScratch1A;  // then the chosen seen-formation byte
constexpr EmuWord kRegionBase = wram::kScratch1E;  // world * 256 + region * 4, then the formation base
constexpr EmuByte kRegionWorld{0x0200001F};
constexpr EmuWord kGroupSelector{0x02000020};
constexpr EmuWord kRateSelector{0x02000022};
constexpr EmuByte kRegionGroup{0x02000024};

constexpr EmuByte kBattleFlags = wram::kBattleByte4;
constexpr uint32_t kSeenFormationGroup = 0xFF;

// Battle background by world * 8 + terrain.
constexpr uint8_t WmBattleBackgroundTable[16] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,  // world 0
    0x00, 0x01, 0x2F, 0x03, 0x05, 0x05, 0x06, 0x07,  // world 1
};
// The two selectors into the region tables by terrain.
constexpr uint8_t kRateSubFieldSelector[8] = {3, 2, 1, 2, 3, 0, 3, 3};
constexpr uint8_t kGroupSubTableSelector[8] = {0, 1, 2, 1, 0, 3, 0, 0};
// Counter increments by (equipment bits & 3) * 4 + rate class; 0: no encounter.
constexpr uint16_t WmEncounterRateTable[16] = {
    0x00C0, 0x0060, 0x0180, 0, 0x0060, 0x0030, 0x00C0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
constexpr uint8_t kBitMasks[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

uint32_t RandomA() {
    FldRandomWithOffsetA();
    return emu::Get<8>(emu::kA);
}
uint32_t RandomB() {
    FldRandomWithOffsetB();
    return emu::Get<8>(emu::kA);
}

// The common end: the zero page back into the field's backup, A kept.
void Answer(uint32_t a) {
    emu::Put<8>(emu::kA, a);
    emu::PushReg<16>(emu::kA);
    FldSaveZeroPage();
    emu::Pull<16>(emu::kA);
}

}  // namespace

extern "C" {

void WmCheckRandomEncounter() {
    emu::Put<16>(emu::kA, 0);
    FldRestoreZeroPage();
    WmSetBattleBackground();

    kRegionWorld.Set(wram::kWmDestinationMap.Low().Get());
    kRegionBase.Low().Set((EmuByte{wram::kWmWorldPosition.address + 1}.Get() & 0xE0) | ((wram::kWmWorldPosition.Low().Get() >> 3) & 0x1C));
    const uint32_t base = kRegionBase.Get();

    const uint32_t group = EmuMapRead8(kWmEncounterRegionTable + (base | kGroupSelector.Get()));
    kRegionGroup.Set(group);
    if (group == kSeenFormationGroup) kBattleFlags.Set(0x0F);

    uint32_t rateClass = EmuMapRead8(kWmEncounterRateMap + (base >> 2));
    for (uint32_t s = kRateSelector.Get() & 0xFFFF; s != 0; --s) rateClass >>= 2;
    rateClass &= 3;
    kRateClass.Set(rateClass);
    if (rateClass == 3) return Answer(0);

    const uint32_t increment = WmEncounterRateTable[((wram::kEquipFlags.Get() & 3) << 2) | rateClass];
    if (increment == 0) return Answer(0);
    const uint32_t sum = wram::kWmEncounterCounter.Get() + increment;
    wram::kWmEncounterCounter.Set(sum > 0xFFFF ? 0xFF00 : sum);

    if (RandomA() >= (wram::kWmEncounterCounter.Get() >> 8)) return Answer(0);
    wram::kWmEncounterCounter.Set(0);

    if (group == kSeenFormationGroup) return WmPickSeenFormation();

    const uint32_t r = RandomB();
    const uint32_t slot = r < 0x50 ? 0 : r < 0xA0 ? 1 : r < 0xF0 ? 2 : 3;
    wram::kFormationNumber.Set(EmuMapRead16(kWmFormationTable + group * 8 + slot * 2));
    kBattleFlags.Set((wram::kEventFlags696.Get() & 0x10) >> 1);
    Answer(1);
}

void WmSetBattleBackground() {
    // Only worlds 0 and 1 have rows; any other world byte reads world 1's.
    const uint32_t world = wram::kWmDestinationMap.Low().Get() != 0 ? 1 : 0;
    const uint32_t i = (world << 3) | (wram::kWmEncounterTerrain.Get() & 7);
    wram::kBattleBackground.Set(WmBattleBackgroundTable[i]);
    wram::kBattleByte3.Set(0);
    const uint32_t t = i & 7;
    kRateSelector.Set(kRateSubFieldSelector[t]);
    kGroupSelector.Set(kGroupSubTableSelector[t]);
}

void WmPickSeenFormation() {
    wram::kWmSeenFormationCursor.Set(wram::kWmSeenFormationCursor.Get() + 1);
    uint32_t b = wram::kWmSeenFormationCursor.Get() & 0x3F;
    uint32_t bits = 0;
    for (int tries = 0; tries < 64; ++tries, b = (b + 1) & 0x3F) {
        bits = EmuMapRead8(wram::kWmSeenFormationBits + b);
        if (bits != 0) break;
    }
    if (bits == 0) {
        // No formation was ever fought: no battle.
        static bool said = false;
        if (!said) {
            said = true;
            std::fprintf(stderr, "[worldmap] a seen-formation encounter found no fought formation; no battle\n");
        }
        return Answer(0);
    }
    kRateClass.Set(bits);
    wram::kWmSeenFormationCursor.Set(b);
    kRegionBase.Set(b * 8);
    uint32_t k = RandomB() & 7;
    while ((bits & kBitMasks[k]) == 0) k = (k + 1) & 7;
    wram::kFormationNumber.Set(b * 8 + k);
    Answer(1);
}

}  // extern "C"
