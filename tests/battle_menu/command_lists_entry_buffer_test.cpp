/*
 * Steps the two menu states that filter the host item list into a buffer of 3-byte entries. A test
 * writes 5-byte records into the host work area, sets the state byte through Start and runs
 * frames: the first four copy the matching records, the next four open the list window. The two
 * builds look for different flag bits and lead to different lists, but fill the same buffer, so
 * work RAM is cleared before the second one runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/command_lists_fixture.h"
#include "game/battle/battle_menu.h"

namespace command_lists_entry_buffer_test {

using namespace cmdlists;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSlot = 1;
constexpr uint32_t kEntryBuffer = 0x02004006;
constexpr uint32_t kBandTableA = 0x02004306;
constexpr uint32_t kStep = 0x02007B71, kReadOffset = 0x02007B74, kWriteOffset = 0x02007B72;
constexpr uint32_t kNextRow = 0x02007B79;
constexpr uint32_t kRowRequests = 0x02007B7C;
constexpr uint32_t kRowBuffer = 0x02005E4E;
constexpr uint32_t kRecords = 288;

// tops is the base of one byte per slot, the remembered scroll top; mode and list are the window
// mode and queued state expected after the eighth frame.
struct Build {
    uint8_t state;
    uint8_t mask, otherBit;
    uint32_t tops;
    uint8_t mode, list;
};
constexpr Build kLong{43, 0x20, 0x40, 0x02008927, 29, 45};
constexpr Build kShort{46, 0x40, 0x20, 0x02008933, 32, 48};

class EntryBuffer : public CommandListsTest {
protected:
    // An entry takes bytes 0, 3 and 2 of its record, in that order: id, count, kind.
    static void Record(uint32_t i, uint8_t id, uint8_t flags, uint8_t kind, uint8_t count) {
        SetHost(5 * i, id);
        SetHost(5 * i + 1, flags);
        SetHost(5 * i + 2, kind);
        SetHost(5 * i + 3, count);
    }
    static Bytes Entry(uint32_t k) { return {B(kEntryBuffer + 3 * k), B(kEntryBuffer + 3 * k + 1), B(kEntryBuffer + 3 * k + 2)}; }
    // One battle frame of the menu's state step; the state written as the dispatch does.
    static void Frame() { BMenuRunState(); }
    static void Start(const Build& b) {
        Member(kSlot);
        SetB(kStateByte, b.state);
    }
};

TEST_F(EntryBuffer, FourChunkFramesThenFourOpeningFrames) {
    for (const Build* b : {&kLong, &kShort}) {
        ClearWorkRam();
        SetB(b->tops + kSlot, 7);
        Start(*b);
        // Three chunks of 64 records and a last one of 96, at 5 bytes each: 64 x 5 = 320, and 960
        // + 96 x 5 = 1440, the end of record 287.
        const uint16_t reads[] = {320, 640, 960, 1440};
        for (int f = 0; f < 4; ++f) {
            Frame();
            EXPECT_EQ(W(kReadOffset), reads[f]) << int(b->state) << " frame " << f;
            EXPECT_EQ(B(kStep), f + 1);
            EXPECT_EQ(B(kStateByte), b->state);
        }
        EXPECT_EQ(B(kRowRequests), 0);
        Frame();
        EXPECT_EQ(B(kNextRow), 8);  // the first row drawn was the remembered top, 7
        bool drawn = false;  // the row went into the row buffer that the fill had blanked
        for (uint32_t i = 0; i < 0x80; i += 2) drawn = drawn || W(kRowBuffer + i) != 0x01FF;
        EXPECT_TRUE(drawn);
        for (int f = 1; f < 3; ++f) Frame();
        EXPECT_EQ(B(kStateByte), b->state);
        Frame();
        EXPECT_EQ(B(kRowRequests), 4);
        EXPECT_EQ(B(kStep), 0);
        EXPECT_EQ(B(kWindowMode), b->mode);
        EXPECT_EQ(StateQueue(), (Bytes{1, b->list, 0, 0, 0, 0, 0, 0}));
    }
}

TEST_F(EntryBuffer, NoMatchingRecordLeaves256EmptyEntries) {
    for (uint32_t k = 0; k < 256; ++k) SetB(kEntryBuffer + 3 * k + 1, 0x55);
    // 0x9F has neither 0x20 nor 0x40, so no record qualifies for either build.
    for (uint32_t i = 0; i < kRecords; ++i) Record(i, i & 0x7F, 0x9F, 1, 2);
    Start(kLong);
    for (int f = 0; f < 4; ++f) Frame();
    for (uint32_t k = 0; k < 256; ++k) {
        EXPECT_EQ(B(kEntryBuffer + 3 * k), 0xFF) << k;
        EXPECT_EQ(B(kEntryBuffer + 3 * k + 1), 0) << k;
    }
    EXPECT_EQ(W(kWriteOffset), 0);
}

TEST_F(EntryBuffer, EachBuildTakesItsBitInRecordOrder) {
    // The records are spread over the four chunks: 3, 70 and 130 in the first three, 200 and 287
    // in the last.
    Record(3, 0x10, 0x20, 0x41, 5);
    Record(70, 0x11, 0x40, 0x42, 6);
    Record(130, 0x12, 0x60, 0x43, 0x87);
    Record(200, 0xFF, 0x20, 0x00, 0);  // an empty record with the bit is copied
    Record(287, 0x14, 0x60, 0x44, 9);
    Start(kLong);
    for (int f = 0; f < 4; ++f) Frame();
    EXPECT_EQ(Entry(0), (Bytes{0x10, 5, 0x41}));
    EXPECT_EQ(Entry(1), (Bytes{0x12, 0x87, 0x43}));
    EXPECT_EQ(Entry(2), (Bytes{0xFF, 0, 0}));
    EXPECT_EQ(Entry(3), (Bytes{0x14, 9, 0x44}));
    EXPECT_EQ(B(kEntryBuffer + 3 * 4), 0xFF);

    ClearWorkRam();
    // ClearWorkRam leaves the host area alone, so the same records serve the build that takes
    // 0x40: 70, 130 and 287.
    Start(kShort);
    for (int f = 0; f < 4; ++f) Frame();
    EXPECT_EQ(Entry(0), (Bytes{0x11, 6, 0x42}));
    EXPECT_EQ(Entry(1), (Bytes{0x12, 0x87, 0x43}));
    EXPECT_EQ(Entry(2), (Bytes{0x14, 9, 0x44}));
    EXPECT_EQ(B(kEntryBuffer + 3 * 3), 0xFF);
}

TEST_F(EntryBuffer, MoreThan256MatchingRecordsStopAtTheBuffersEnd) {
    for (uint32_t i = 0; i < kRecords; ++i) Record(i, i & 0xFF, 0x20, 0x40, 1);
    // The band table begins where the buffer ends, 256 x 3 = 0x300 bytes on. The 32 records too
    // many would write 96 bytes from there.
    for (uint32_t a = kBandTableA; a < kBandTableA + 64; ++a) SetB(a, 0xA5);
    Start(kLong);
    for (int f = 0; f < 4; ++f) Frame();
    EXPECT_EQ(Entry(255), (Bytes{0xFF, 1, 0x40}));  // record 255
    EXPECT_EQ(W(kWriteOffset), 0x300);
    for (uint32_t a = kBandTableA; a < kBandTableA + 64; ++a) ASSERT_EQ(B(a), 0xA5) << std::hex << a;
    for (int f = 0; f < 4; ++f) Frame();
    EXPECT_EQ(B(kWindowMode), 29);
}

}  // namespace command_lists_entry_buffer_test
