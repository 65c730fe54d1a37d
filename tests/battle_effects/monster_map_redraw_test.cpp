// The monster maps drawn again: only the slots every mask keeps, the flip byte cleared, the
// line table reset first.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_effects/display_commands_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/memory_map.h"

namespace monster_map_redraw_test {

using MonsterMapRedraw = display_commands_fixture::DisplayCommandsTest;

TEST_F(MonsterMapRedraw, OnlySlotsInEveryMaskAreDrawnUnflipped) {
    constexpr uint32_t kSlotFlags = 0x020080C8, kLineTable = 0x020043F8;
    for (uint32_t s = 0; s < 6; ++s) SetB(kSlotFlags + 2 * s, s < 4 ? 0x01 : 0x00);
    SetB(0x0200201E, 0x0F);  // set up
    SetB(0x0200617E, 0x0D);  // alive: slot 1 gone
    SetB(0x0200E9BB, 0x3F);
    SetB(0x02006164, 0x07);  // slot 3 off screen
    for (uint32_t r = 0; r < 151; ++r) SetW(kLineTable + 4 * r, 0x1234);
    BattleMonsterFlipFlag = 1;
    BGfxRedrawMonsterMaps();
    EXPECT_EQ(EmuMapRead8(0x02000024), 0x05);
    EXPECT_EQ(BattleMonsterFlipFlag, 0);
    for (uint32_t r = 0; r < 151; ++r) ASSERT_EQ(EmuMapRead16(kLineTable + 4 * r), 0xFFFF) << r;
}

}  // namespace monster_map_redraw_test
