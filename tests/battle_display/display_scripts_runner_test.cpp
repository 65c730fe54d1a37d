// The display script runner, with the display command interpreter answered by the test and
// the real battle frames counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/display_scripts_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_display_scripts.h"

namespace display_scripts_runner_test {

struct Seen {
    uint32_t a, x, pointer, words;
};
std::vector<Seen> seen;

void RunCommand() {
    seen.push_back({emu::Get<16>(emu::kA), emu::Get<16>(emu::kX), EmuMapRead16(0x02000076),
                    static_cast<uint32_t>(EmuMapRead16(0x02006278) | EmuMapRead16(0x0200627A))});
    // A command that reads more or leaves state behind: the runner still moves by four.
    EmuMapWrite16(0x02006278, 0x1234);
    EmuMapWrite16(0x0200627A, 0x5678);
    emu::Put<16>(emu::kA, 0xFFFF);
    emu::Put<16>(emu::kX, 0x7777);
}

class Runner : public display_scripts_test::DisplayScriptsTest {
protected:
    void SetUp() override {
        DisplayScriptsTest::SetUp();
        seen.clear();
        PendingSetAction("BGfxRunDisplayCommand", RunCommand);
    }
};

TEST_F(Runner, AnEmptyScriptCopiesThePaletteResetsAndWaitsFourFrames) {
    for (uint32_t a : {0x0200607Fu, 0x02006277u, 0x02008961u, 0x02007B10u, 0x020062A3u, 0x020062A4u}) SetB(a, 0x99);
    SetB(0x02002D6E, 0xFF);
    for (uint32_t i = 0; i < 512; ++i) SetB(0x02007DD4 + i, i * 7);
    const std::vector<uint8_t> work = Bytes(0x02007DD4, 512);
    BGfxRunDisplayScript();
    EXPECT_EQ(Bytes(0x02007BD4, 512), work) << "the work palette copied";
    EXPECT_TRUE(seen.empty());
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
    const uint8_t script[] = {15, 1, 0, 0, 4, 0xFF, 0xFF, 0xFF, 0x20, 0, 0, 0, 0xFF};
    for (uint32_t i = 0; i < sizeof script; ++i) SetB(0x02002D6E + i, script[i]);
    SetW(0x02006278, 0xAAAA);
    BGfxRunDisplayScript();
    ASSERT_EQ(seen.size(), 3u);
    const uint32_t commands[] = {15, 4, 0x20};
    for (uint32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seen[k].a, commands[k]) << "the command byte with the high byte 0";
        EXPECT_EQ(seen[k].x, 0u);
        EXPECT_EQ(seen[k].pointer, 0x2D6E + 4 * k);
        EXPECT_EQ(seen[k].words, 0u);
    }
    EXPECT_EQ(W(0x02000076), 0x2D6E + 12) << "left on the end byte";
    EXPECT_EQ(frames, 4);
}

TEST_F(Runner, DuringTheScreenSetUpNoFrameWaits) {
    SetB(0x0200625F, 1);
    SetB(0x02002D6E, 3);
    SetB(0x02002D72, 0xFF);
    BGfxRunDisplayScript();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(frames, 0);
}

TEST_F(Runner, AScriptWithoutItsEndByteStopsAfter4096CommandsAndEndsAsAtTheEndByte) {
    // Work RAM all zeros: command 0 for ever, the 16-bit pointer wrapping in the data bank.
    BGfxRunDisplayScript();
    EXPECT_EQ(seen.size(), 4096u);
    EXPECT_EQ(frames, 4);
}

}  // namespace display_scripts_runner_test
