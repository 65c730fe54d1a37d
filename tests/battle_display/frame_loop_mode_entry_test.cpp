// The battle display mode entry: register values, the cleared ranges and what lies just
// outside them, the data bank and the busy word.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_display/frame_loop_harness.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/battle_display_state.h"

namespace frame_loop_mode_entry_test {

// The entry sets the host's display state too: put back after the test.
class ModeEntry : public frame_loop_harness::FrameLoopTest {
    BattleDisplayStateKeeper displayState_;
};

// Both fills reach past what the entry clears, so the same run shows what it zeroes and where it
// stops.
TEST_F(ModeEntry, SetsTheBattleRegistersAndClearsTheDisplaysWorkRam) {
    // The fixture leaves work RAM at zero, which would hide a missing clear. 0xA5 is not among the
    // values expected below, so a zero was written by the entry and a remaining 0xA5 was left
    // alone.
    Fill(0x02000000, 0x10000, 0xA5);
    Fill(0x03007100, 0x200, 0xA5);
    // Starts from a bank and a busy word unlike the expected 0x7E and 0, so the last checks can
    // fail.
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x00;
    BattleGfxBusyWord = 1;
    BGfxEnterDisplayMode();
    EXPECT_EQ(EmuScreenMode, 6) << "the battle screen";

    struct Value {
        uint32_t address;
        uint8_t value;
    };
    for (const Value v : {Value{0x03007200, 0x00}, Value{0x03007100, 0x80}, Value{0x03007101, 0x61},
                          Value{0x0300710B, 0x14}, Value{0x03007108, 0x73}, Value{0x03007115, 0x80},
                          Value{0x03007106, 0x00}, Value{0x0300710D, 0x00}, Value{0x03007112, 0x00},
                          Value{0x03007113, 0x00}, Value{0x03007114, 0x00}, Value{0x0300712E, 0x00},
                          Value{0x0300712F, 0x00}, Value{0x0300720B, 0x00}, Value{0x0300720C, 0x00},
                          Value{0x03007131, 0x00}, Value{0x03007133, 0x00}, Value{0x03007130, 0x00},
                          Value{0x03007128, 0x00}, Value{0x03007129, 0x00}, Value{0x02001500, 0x5C},
                          Value{0x02001504, 0x5C}, Value{0x0300720D, 0x01}, Value{0x03007123, 0x33},
                          Value{0x03007124, 0x33}, Value{0x03007125, 0x33}})
        EXPECT_EQ(B(v.address), v.value) << std::hex << v.address;

    // ASSERT stops at the first wrong byte; the second range alone is 0x2B9D (11165) bytes long.
    for (uint32_t a = 0x02000000; a <= 0x0200009B; ++a) ASSERT_EQ(B(a), 0) << std::hex << a;
    for (uint32_t a = 0x0200614B; a <= 0x02008CE7; ++a) ASSERT_EQ(B(a), 0) << std::hex << a;
    // One byte past the first range, then one before and one past the second.
    EXPECT_EQ(B(0x0200009C), 0xA5);
    EXPECT_EQ(B(0x0200614A), 0xA5);
    EXPECT_EQ(B(0x02008CE8), 0xA5);
    // The queue lies between the two cleared ranges.
    for (uint32_t m = 0; m < 4; ++m) EXPECT_EQ(B(0x02004001 + m), 0xA5) << "the ready queue is kept";
    EXPECT_EQ(B(0x02007B9D), 0) << "no menu open";
    EXPECT_EQ(B(0x02007B8E), 0) << "no window transfer";
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);
    EXPECT_EQ(EmuGetA(), 0u);
    EXPECT_EQ(BattleGfxBusyWord, 0u);
}

}  // namespace frame_loop_mode_entry_test
