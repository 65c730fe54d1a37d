// The actor figure lookup: (combatant index x 32) mod 256 in Y and the figure offset word.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_anim/anim_command_driver.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace figure_fields_test {

constexpr uint32_t kSlot = 0x0510;  // slot 81

class FigureFieldsTest : public anim_command_driver::AnimOpcodeTest {
protected:
    // The lookup `lookup` for the slot's actor `actor`, entered with A = `a` and X = 0.
    static uint32_t Lookup(void (*lookup)(), uint32_t actor, uint32_t a = 0) {
        EmuRegisterFileHost()[kEmuRegWidthBits] = 0;
        EmuRegisterFileHost()[kEmuRegWidthBits + 1] = 0;
        wram::kAnimCurrentSlot.Set(kSlot);
        EmuMapWrite8(wram::kAnimSlotActor + kSlot, actor);
        emu::Put<16>(emu::kA, a);
        emu::Put<16>(emu::kX, 0);
        lookup();
        EXPECT_EQ(emu::Get<16>(emu::kX), kSlot);
        EXPECT_EQ(wram::kAnimCurrentFigureOffset.Get(), emu::Get<16>(emu::kY));
        return emu::Get<16>(emu::kY);
    }
};

struct LookupCase {
    uint32_t actor, offset;
};

// Bit 7 is not tested: monster actors 0x84-0x89 wrap through the party offsets.
TEST_F(FigureFieldsTest, BothLookupsGiveTheActorsFigureOffset) {
    for (void (*lookup)() : {BAnimLoadActorFigureOffset, BAnimGetActorFigure}) {
        for (const LookupCase& c : {LookupCase{9, 0x20}, {2, 0x40}, {0, 0}, {0x84, 0x80}, {0x85, 0xA0},
                                    {0x86, 0xC0}, {0x87, 0xE0}, {0x88, 0x00}, {0x89, 0x20}}) {
            SCOPED_TRACE(c.actor);
            EXPECT_EQ(Lookup(lookup, c.actor), c.offset);
        }
    }
}

// Only the low byte is computed; the caller's high byte goes into the offset.
TEST_F(FigureFieldsTest, TheAccumulatorsHighByteGoesIntoTheOffset) {
    EXPECT_EQ(Lookup(BAnimLoadActorFigureOffset, 9, 0x01FF), 0x0120u);
}

}  // namespace figure_fields_test
