// The VRAM transfer queue: pieces of at most 1024 bytes, one a battle frame, served by the
// frame update; a pending request waited out first; the record left one piece past.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/display_commands_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace vram_transfer_queue_test {

using display_commands_fixture::Vram;

constexpr uint32_t kFlag = 0x02007FD4, kSource = 0x02007FD5, kBank = 0x02007FD7;
constexpr uint32_t kDestination = 0x02007FD8, kLength = 0x02007FDA, kRemaining = 0x02007FDC;
// Bank 7F starts here in the flat memory, so 7F:1000 given to Send is compared with kBank7F +
// 0x1000.
constexpr uint32_t kBank7F = 0x02010000;
constexpr uint32_t kByteCount = 0x02000010;

class Queue : public display_commands_fixture::DisplayCommandsTest {
protected:
    void SetUp() override {
        DisplayCommandsTest::SetUp();
        pieces.clear();
        // The length is noted only while the flag is set, so a frame without a request adds no
        // entry and pieces.size() counts the frames that had one waiting.
        insideFrame = [] {
            if (B(kFlag) != 0) pieces.push_back(W(kLength));
        };
        // Adding i / 256 breaks the 256-byte period: offset 0 holds 0 but offset 1024 holds 4, so
        // a piece read from the wrong place can't compare equal by chance.
        for (uint32_t i = 0; i < 0x2400; ++i) SetB(kBank7F + 0x1000 + i, static_cast<uint8_t>(i * 7 + i / 256));
    }
    static void Send(uint32_t source, uint32_t count, uint32_t vramWord) {
        SetW(kByteCount, count);
        emu::Put<8>(emu::kA, 0x7F);
        emu::Put<16>(emu::kX, source);
        emu::Put<16>(emu::kY, vramWord);
        BGfxQueueVramTransfer();
    }
    static inline std::vector<uint16_t> pieces;  // length of the piece waiting at each frame end
};

TEST_F(Queue, BlocksGoOnePieceOfAtMost1024BytesAFrame) {
    struct Case {
        uint32_t count;
        std::vector<uint16_t> pieces;
    };
    const Case cases[] = {
        {1024, {1024}},
        {1025, {1024, 1}},
        {5104, {1024, 1024, 1024, 1024, 1008}},
        {8192, {1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        frames = 0;
        pieces.clear();
        Fill(Vram(0x0800), 0x2400, 0);
        // The high byte must be non-zero here, or the 16-bit check for A = 1 on exit would not
        // show that it was cleared.
        EmuSetA(0xABCD);
        Send(0x1000, c.count, 0x0800);
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(frames, static_cast<int>(c.pieces.size()));
        EXPECT_EQ(Bytes(Vram(0x0800), c.count), Bytes(kBank7F + 0x1000, c.count));
        EXPECT_EQ(B(Vram(0x0800) + c.count), 0);
        // Exit: X and Y as given, A = 1, the record one piece past the block.
        EXPECT_EQ(EmuGetA(), 1);
        EXPECT_EQ(EmuGetX(), 0x1000);
        EXPECT_EQ(EmuGetY(), 0x0800);
        EXPECT_EQ(B(kFlag), 0);
        EXPECT_EQ(B(kBank), 0x7F);
        const uint32_t n = static_cast<uint32_t>(c.pieces.size());
        EXPECT_EQ(W(kSource), 0x1000 + 0x400 * n);
        EXPECT_EQ(W(kDestination), 0x0800 + 0x200 * n);
        // The remainder wraps below zero when the last piece is short: 1025 bytes take two pieces,
        // and 1025 - 2048 leaves 0xFC01. The destination advances by 0x200 a piece because it
        // counts words.
        EXPECT_EQ(W(kRemaining), (c.count - 0x400 * n) & 0xFFFF);
    }
}

TEST_F(Queue, APendingRequestIsSentBeforeTheNewBlockStarts) {
    // An earlier caller's piece: 16 bytes from 7F:3000 to word 0x7000.
    SetB(kFlag, 1);
    SetW(kSource, 0x3000);
    SetB(kBank, 0x7F);
    SetW(kDestination, 0x7000);
    SetW(kLength, 16);
    Send(0x1000, 1500, 0x6000);
    // The pending 16 bytes take a frame of their own and are not merged with the new block, which
    // then splits as 1024 + 476.
    EXPECT_EQ(pieces, (std::vector<uint16_t>{16, 1024, 476}));
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(Bytes(Vram(0x7000), 16), Bytes(kBank7F + 0x3000, 16));
    EXPECT_EQ(Bytes(Vram(0x6000), 1500), Bytes(kBank7F + 0x1000, 1500));
}

TEST_F(Queue, APieceThatPassesTheBankEndStartsAgainInTheSameBank) {
    Fill(kBank7F + 0xFC00, 0x400, 0x11);
    Fill(kBank7F, 0x400, 0x22);
    // The source is 16 bits wide: 0xFC00 + 0x400 wraps to 0 and the bank stays 7F, so the second
    // piece reads the 0x22 bytes.
    Send(0xFC00, 0x800, 0x6000);
    EXPECT_EQ(Bytes(Vram(0x6000), 0x400), std::vector<uint8_t>(0x400, 0x11));
    EXPECT_EQ(Bytes(Vram(0x6200), 0x400), std::vector<uint8_t>(0x400, 0x22));
}

TEST_F(Queue, TheServiceDoesNothingWithoutARequest) {
    Fill(Vram(0x6000), 16, 0);
    // The whole record is valid except for the flag, so the flag alone decides whether the first
    // call copies.
    SetW(kLength, 16);
    SetW(kSource, 0x1000);
    SetB(kBank, 0x7F);
    SetW(kDestination, 0x6000);
    BGfxServeVramTransfer();
    EXPECT_EQ(Bytes(Vram(0x6000), 16), std::vector<uint8_t>(16, 0));
    SetB(kFlag, 1);
    BGfxServeVramTransfer();
    EXPECT_EQ(Bytes(Vram(0x6000), 16), Bytes(kBank7F + 0x1000, 16));
    EXPECT_EQ(B(kFlag), 0);
}

}  // namespace vram_transfer_queue_test
