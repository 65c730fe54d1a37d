// Fixture of the figure gathering, weapon mode, anchor and text-layer monster tests: the
// effect slot fixture (work RAM cleared, ROM of zeros, the subject and figure-table
// neighbours answered by their memory effects) with animation headers planted in bank 0xE2,
// and the native effect state put back after each test.
#pragma once

#include <cstdint>

#include "battle_effects/effect_slots_fixture.h"
#include "machine/memory_map.h"
#include "render/battle_effect_state.h"

namespace figure_placement_fixture {

inline constexpr uint32_t kAnimBankRom = 0x08620000;  // bank 0xE2
// Figure coordinates: party member i at + 2 i, monster k at + 2 k.
inline constexpr uint32_t kPartyA = 0x02008007, kPartyB = 0x0200800F, kPartyC = 0x02008017;
inline constexpr uint32_t kMonsterA = 0x02007FE3, kMonsterB = 0x02007FEF, kMonsterC = 0x02007FFB;
inline constexpr uint32_t kMonsterPosX = 0x02008097, kMonsterPosY = 0x020080A3;
inline constexpr uint32_t kPartyPosX = 0x0200618A, kPartyPosY = 0x0200618C;  // + 32 i
inline constexpr uint32_t kFigureSide = 0x02007AE3;                           // + figure
inline constexpr uint32_t kMirrorA = 0x020080C7, kMirrorB = 0x02006151;       // + 2 k

class FigurePlacementTest : public effect_slots_fixture::EffectSlotsTest {
protected:
    void SetUp() override {
        EffectSlotsTest::SetUp();
        savedEffectState_ = BattleEffectState;
    }
    void TearDown() override {
        BattleEffectState = savedEffectState_;
        EffectSlotsTest::TearDown();
    }

    // An animation at `address` of bank 0xE2 with header byte 1 = `mode`, named by direct
    // page 0x22-0x24 as the slot set-up names it.
    static void Animation(uint16_t address, uint8_t mode) {
        EmuMapWrite8(kAnimBankRom + address + 1, mode);
        SetW(0x02000022, address);
        SetB(0x02000024, 0xE2);
    }

private:
    BattleEffectStateRecord savedEffectState_{};
};

}  // namespace figure_placement_fixture
