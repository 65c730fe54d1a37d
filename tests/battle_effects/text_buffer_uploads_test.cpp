// The battle text buffer and the monster canvas: blank fills of exactly their bytes, the
// queued uploads to their VRAM places, the immediate blank, the bit masks and the line
// word table reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/display_commands_fixture.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"

namespace text_buffer_uploads_test {

using display_commands_fixture::kBlankWordB;
using display_commands_fixture::Vram;

// The buffer is 0x4C0 bytes, or 0x260 words. Since the canvas follows with no gap, a fill that
// runs too long would damage the canvas.
constexpr uint32_t kTextBuffer = 0x0200A954, kTextBufferEnd = 0x0200AE14;  // the canvas starts there
constexpr uint32_t kCanvas = 0x0200AE14;
constexpr uint32_t kShadowA = 0x02008951;
constexpr uint16_t kBlankWordA = 0x01EE;  // shadow byte 6: entry 3

using Buffers = display_commands_fixture::DisplayCommandsTest;

// Low byte first, as the words lie in memory; count is in words, so the result is twice as many
// bytes.
std::vector<uint8_t> Words(uint16_t word, uint32_t count) {
    std::vector<uint8_t> out;
    for (uint32_t i = 0; i < count; ++i) {
        out.push_back(static_cast<uint8_t>(word));
        out.push_back(static_cast<uint8_t>(word >> 8));
    }
    return out;
}

TEST_F(Buffers, TheTextBufferFillCoversExactlyTheBuffer) {
    // The fill leaves 16 guard bytes on each side of the buffer, which the checks below expect to
    // find unchanged.
    Fill(kTextBuffer - 16, 0x4C0 + 32, 0x5A);
    EmuSetA(0x1234);
    BGfxClearTextBufferB();
    EXPECT_EQ(Bytes(kTextBuffer, 0x4C0), Words(kBlankWordB, 0x260));
    EXPECT_EQ(Bytes(kTextBuffer - 16, 16), std::vector<uint8_t>(16, 0x5A));
    EXPECT_EQ(Bytes(kTextBufferEnd, 16), std::vector<uint8_t>(16, 0x5A));
    EXPECT_EQ(EmuGetA(), 0);  // a clear high byte for what follows
}

TEST_F(Buffers, UploadsGoToTheirPlacesInTheirNumberOfFrames) {
    struct Case {
        void (*upload)();
        uint32_t source, bytes, vramWord;
        int frames;
    };
    // The frame counts fit pieces of at most 0x400 bytes a frame: 0x4C0 needs two frames and
    // 0x2000 needs eight.
    const Case cases[] = {
        {BGfxUploadTextBuffer, kTextBuffer, 0x4C0, 0x6000, 2},
        {BGfxUploadTextBufferLow, kTextBuffer, 0x4C0, 0x0000, 2},
        {BGfxUploadMonsterCanvas, kCanvas, 0x2000, 0x3000, 8},
    };
    // One run covers the buffer and the canvas behind it. Because 13 is odd, the pattern repeats
    // only after 256 bytes, so data shifted by less than that does not match.
    for (uint32_t i = 0; i < 0x2000 + 0x4C0; ++i) SetB(kTextBuffer + i, static_cast<uint8_t>(i * 13 + 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vramWord);
        frames = 0;
        c.upload();
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(Bytes(Vram(c.vramWord), c.bytes), Bytes(c.source, c.bytes));
    }
}

TEST_F(Buffers, ClearAndUploadSendsTheBlankBuffer) {
    BGfxClearAndUploadTextBuffer();
    EXPECT_EQ(Bytes(Vram(0x6000), 0x4C0), Words(kBlankWordB, 0x260));
}

TEST_F(Buffers, TheCanvasHeadIsBlankedIntoVramAtOnce) {
    SetB(kShadowA, 6);
    Fill(kCanvas, 0x900, 0x5A);
    // Y carries the destination as a VRAM word address. The shadow byte set above selects the
    // blank word, and zero frames means the block does not wait for a queued upload.
    emu::Put<16>(emu::kY, 0x5000);
    BGfxBlankVramBlock();
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(Bytes(kCanvas, 0x800), Words(kBlankWordA, 0x400));
    EXPECT_EQ(Bytes(kCanvas + 0x800, 16), std::vector<uint8_t>(16, 0x5A));
    EXPECT_EQ(Bytes(Vram(0x5000), 0x800), Words(kBlankWordA, 0x400));
    EXPECT_EQ(W(0x02000036), 0x0800);
    EXPECT_EQ(B(kEmuDmaChannels + 7 * 16 + 4), 0x7E) << "channel 7's source bank";
}

// The mask comes back in the low byte of A, so 5 gives 0x20, and X keeps the number that was
// passed in.
TEST_F(Buffers, BitMasksOfBitNumbersAndNoneOutsideTheTable) {
    for (uint16_t n = 0; n < 8; ++n) {
        EmuSetA(n);
        BGfxBitMaskOf();
        EXPECT_EQ(EmuGetA() & 0xFF, 1u << n);
        EXPECT_EQ(EmuGetX(), n);
    }
    // Party codes of the monster masks: no monster bit.
    for (uint16_t n : {0x08, 0xFC, 0xFF}) {
        // 0xFC and 0xFF are 0 - 4 and 3 - 4 in one byte. They must give an empty mask, while X
        // still returns the number unchanged.
        EmuSetA(n);
        BGfxBitMaskOf();
        EXPECT_EQ(EmuGetA() & 0xFF, 0u) << n;
        EXPECT_EQ(EmuGetX(), n);
    }
}

TEST_F(Buffers, TheLineWordResetTouchesOnlyTheFirstWordOfEachRecord) {
    constexpr uint32_t kTable = 0x020043F8;
    // The table is 151 records of 4 bytes, 604 in all; the 4 extra bytes show whether the reset
    // runs past its end.
    Fill(kTable, 604 + 4, 0x5A);
    BFxResetLineWordTable();
    for (uint32_t k = 0; k < 151; ++k) {
        EXPECT_EQ(W(kTable + 4 * k), 0xFFFF) << k;
        EXPECT_EQ(W(kTable + 4 * k + 2), 0x5A5A) << k;
    }
    EXPECT_EQ(W(kTable + 604), 0x5A5A);
    // 0x025C is 604, the offset just behind the last record.
    EXPECT_EQ(EmuGetX(), 0x025C);
    EXPECT_EQ(EmuGetA(), 0);
}

}  // namespace text_buffer_uploads_test
