// The frame waits: A frames with X kept, and the message hold of the configured setting,
// none when the message asked for none.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_effects/display_commands_fixture.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace message_waits_test {

using Waits = display_commands_fixture::DisplayCommandsTest;

constexpr uint32_t kSettings = 0x02001D4D, kSkipHold = 0x0200E9CA;

// The count is A's low byte alone: the high byte 0x42 must add nothing, so 0x4201 ends one frame.
// A count of 0 must end none, which a loop that counts down before it tests would get wrong.
TEST_F(Waits, FrameWaitEndsAFrameForEachCountAndKeepsX) {
    for (uint16_t n : {0, 1, 255}) {
        SCOPED_TRACE(n);
        frames = 0;
        EmuSetA(0x4200 | n);
        EmuSetX(0xBEEF);
        BFxWaitFrames();
        EXPECT_EQ(frames, n);
        EXPECT_EQ(EmuGetA() & 0xFF, 0);
        EXPECT_EQ(EmuGetX(), 0xBEEF);
    }
}

TEST_F(Waits, MessageHoldFollowsBitsFourToSixOnly) {
    struct Case {
        uint8_t settings;
        int frames;
    };
    // Bits 4 to 6 give a number s from 0 to 7, and the hold is 17 + 8 s frames: 0x5A has s = 5, so
    // 17 + 40 = 57. 0x8F has every other bit set and still holds the shortest 17.
    const Case cases[] = {{0x00, 17}, {0x10, 25}, {0x30, 41}, {0x70, 73}, {0x8F, 17}, {0xFF, 73}, {0x5A, 57}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        frames = 0;
        SetB(kSettings, c.settings);
        BFxWaitMessageDelay();
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(EmuGetA() & 0xFF, 0);
    }
}

TEST_F(Waits, AMessageThatAskedForNoHoldGetsNone) {
    // This setting alone would hold 73 frames, so a count of 0 can come only from the skip byte.
    SetB(kSettings, 0x70);
    SetB(kSkipHold, 1);
    BFxWaitMessageDelay();
    EXPECT_EQ(frames, 0);
}

}  // namespace message_waits_test
