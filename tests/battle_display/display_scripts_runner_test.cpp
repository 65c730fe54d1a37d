// The display script runner over the display command interpreter, the real battle frames
// counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/display_scripts_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_display_scripts.h"

namespace display_scripts_runner_test {

constexpr uint32_t kMemberFlags = 0x0200618E;  // + 32 m: cleared by commands 14 and 22-26

class Runner : public display_scripts_test::DisplayScriptsTest {
protected:
    void SetUp() override {
        DisplayScriptsTest::SetUp();
        for (uint32_t m = 0; m < 4; ++m) SetB(kMemberFlags + 32 * m, 0x5A);
    }
};

TEST_F(Runner, AnEmptyScriptCopiesThePaletteResetsAndWaitsFourFrames) {
    for (uint32_t a : {0x0200607Fu, 0x02006277u, 0x02008961u, 0x02007B10u, 0x020062A3u, 0x020062A4u}) SetB(a, 0x99);
    SetB(0x02002D6E, 0xFF);
    for (uint32_t i = 0; i < 512; ++i) SetB(0x02007DD4 + i, i * 7);
    const std::vector<uint8_t> work = Bytes(0x02007DD4, 512);
    BGfxRunDisplayScript();
    EXPECT_EQ(Bytes(0x02007BD4, 512), work) << "the work palette copied";
    for (uint32_t m = 0; m < 4; ++m) EXPECT_EQ(B(kMemberFlags + 32 * m), 0x5A);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(B(0x0200607F), 0);
    EXPECT_EQ(B(0x02006277), 0);
    EXPECT_EQ(B(0x02008961), 0x17);
    EXPECT_EQ(B(0x02007B10), 0);
    EXPECT_EQ(B(0x020062A3), 0);
    EXPECT_EQ(B(0x020062A4), 0);
    EXPECT_EQ(W(0x02000076), 0x2D6E);
    EXPECT_EQ(W(0x02000078), 0x2C6E);
}

TEST_F(Runner, EachCommandFourBytesOnWithClearedWordsAndAHighByteZero) {
    // Clear member 1's flag, step the action record, clear member 3's flag (a high byte left
    // in A would make any of them run nothing).
    const uint8_t script[] = {14, 1, 0, 0, 7, 0xFF, 0xFF, 0xFF, 22, 3, 0, 0, 0xFF};
    for (uint32_t i = 0; i < sizeof script; ++i) SetB(0x02002D6E + i, script[i]);
    SetW(0x02006278, 0xAAAA);
    SetW(0x0200627A, 0xAAAA);
    BGfxRunDisplayScript();
    for (uint32_t m = 0; m < 4; ++m) EXPECT_EQ(B(kMemberFlags + 32 * m), m == 1 || m == 3 ? 0 : 0x5A) << m;
    EXPECT_EQ(W(0x02000078), 0x2C6E + 16);
    EXPECT_EQ(W(0x02006278), 0);
    EXPECT_EQ(W(0x0200627A), 0);
    EXPECT_EQ(W(0x02000076), 0x2D6E + 12) << "left on the end byte";
    EXPECT_EQ(frames, 4);
}

TEST_F(Runner, DuringTheScreenSetUpNoFrameWaits) {
    SetB(0x0200625F, 1);
    SetB(0x02002D6E, 7);
    SetB(0x02002D72, 0xFF);
    BGfxRunDisplayScript();
    EXPECT_EQ(W(0x02000078), 0x2C6E + 16);
    EXPECT_EQ(frames, 0);
}

TEST_F(Runner, AScriptWithoutItsEndByteStopsAfter4096CommandsAndEndsAsAtTheEndByte) {
    // Work RAM zeros from the script on: command 0 for ever.
    for (uint32_t m = 0; m < 4; ++m) SetB(kMemberFlags + 32 * m, 0);
    BGfxRunDisplayScript();
    EXPECT_EQ(W(0x02000076), (0x2D6E + 4 * 4096) & 0xFFFF);
    EXPECT_EQ(frames, 4);
}

}  // namespace display_scripts_runner_test
