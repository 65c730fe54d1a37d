// The built-in battle window texts: the string lands at 0x020056D6 byte for byte and the
// drawer's position record names it, with no parameter while the touch interface is on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "native/battle_window_hooks.h"
#include "support/command_interface_state.h"

namespace battle_window_texts_test {

namespace {

// Checks the loader that copies a built-in text into work RAM and fills in the six-byte record for
// the drawer. A text is chosen by index, either passed directly or read from a byte at
// kIndexPlace. The tests compare the copied bytes and the record, which holds the text address,
// the destination, a parameter and an attribute. Work RAM is filled with 0xAA beforehand, so a
// byte the loader should not touch can be recognised.
constexpr uint32_t kText = 0x020056D6, kRecord = 0x020088AB, kIndexPlace = 0x02000010;

class BattleWindowTexts : public ::testing::Test {
protected:
    void SetUp() override {
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        std::memset(EmuMemory::WorkRam(), 0xAA, kEmuWorkRamSize);
        PendingReset();
        // With the touch interface off, the record carries the table's own parameter instead of 0.
        cmdui::SetActive(false);
    }
    void TearDown() override {
        cmdui::Reset();
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), kEmuWorkRamSize);
        PendingReset();
    }
    static std::vector<uint8_t> Bytes(uint32_t a, uint32_t n) {
        std::vector<uint8_t> out;
        for (uint32_t i = 0; i < n; ++i) out.push_back(EmuMapRead8(a + i));
        return out;
    }
    std::vector<uint8_t> wram_;
};

TEST_F(BattleWindowTexts, LongestTextChangesOnlyItsOwnBytes) {
    EmuMapWrite8(kIndexPlace, 30);
    NBtlLoadWindowTextFromDp();
    const std::vector<uint8_t> head{255, 255, 4, 33, 84, 4, 33, 85};
    EXPECT_EQ(Bytes(kText, 8), head);
    // The text is 57 bytes long, so its last four start at +53 and the first byte after it is
    // 0x0200570F.
    EXPECT_EQ(Bytes(kText + 53, 4), (std::vector<uint8_t>{1, 5, 12, 0}));
    EXPECT_EQ(EmuMapRead8(kText - 1), 0xAA);
    EXPECT_EQ(EmuMapRead8(0x0200570F), 0xAA);  // no terminator past the string's own 0
    // Both addresses are stored low byte first: 0x56D6 for the text and 0x5DBE for the
    // destination, then parameter 12 and attribute 0x21.
    EXPECT_EQ(Bytes(kRecord, 6), (std::vector<uint8_t>{0xD6, 0x56, 0xBE, 0x5D, 12, 0x21}));
}

TEST_F(BattleWindowTexts, RecordPerEntryAndTouchInterface) {
    struct Case {
        uint32_t index;
        bool touch;
        std::vector<uint8_t> record;  // address, destination, parameter, attribute
        std::vector<uint8_t> text;
    };
    // The touch interface changes only the parameter, 32 to 0 for index 4. Only the low byte of
    // the index counts: 0x10E loads entry 14, whose three bytes leave the next one at 0xAA.
    const Case cases[] = {
        {4, false, {0xD6, 0x56, 0x5C, 0x58, 32, 0x21}, {255, 255, 4, 33, 13, 0}},
        {4, true, {0xD6, 0x56, 0x5C, 0x58, 0, 0x21}, {255, 255, 4, 33, 13, 0}},
        {0x10E, false, {0xD6, 0x56, 0x06, 0x5C, 4, 0x21}, {7, 1, 0, 0xAA}},  // low byte 14
        {34, false, {0xD6, 0x56, 0x2C, 0x8D, 32, 0x21}, {5, 18, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Refilled for each case, since index 4 runs twice and the first text would otherwise hide
        // a missing second copy.
        std::memset(EmuMemory::WorkRam(), 0xAA, kEmuWorkRamSize);
        cmdui::SetActive(c.touch);
        NBtlLoadWindowText(c.index);
        EXPECT_EQ(Bytes(kRecord, 6), c.record);
        EXPECT_EQ(Bytes(kText, static_cast<uint32_t>(c.text.size())), c.text);
    }
}

TEST_F(BattleWindowTexts, EveryEntryGivesItsStringDestinationAndParameter) {
    struct Entry {
        uint16_t destination;
        uint8_t parameter;
        // Many texts contain 0 in the middle, as entry 0 does in its second byte, so a 0 does not
        // mark the end and the bytes are spelled out as numbers.
        const char* bytes;  // decimal, space-separated
    };
    // The position in this array is the text's index. Where one text is split over four entries,
    // the destinations step by four times the parameter: entries 10 to 13 have parameter 7 and lie
    // 0x1C apart.
    const Entry entries[35] = {
        {0x5AD6, 12, "11 0 255 12 0 255 255 1 11 1 255 12 1 255 255 1 11 2 255 12 2 255 255 1 11 3 255 12 3 255 255 0"},
        {0x5B96, 7, "7 0 255 1 8 0 255 1 9 0 255 1 10 0 255 0"},
        {0x5C06, 4, "7 1 1 8 1 1 9 1 1 10 1 0"},
        {0x5C46, 6, "7 2 1 8 2 1 9 2 1 10 2 0"},
        {0x585C, 32, "255 255 4 33 13 0 255 1 255 255 4 33 13 0 255 1 255 255 4 33 13 0 255 1 255 255 4 33 13 0 255 0"},
        {0x8D36, 32, "255 255 4 33 27 0 255 1 255 255 4 33 27 0 255 1 255 255 4 33 27 0 255 1 255 255 4 33 27 0 255 0"},
        {0x5E4E, 32, "5 4 159 45 133 5 11 99 63 169 133 0"},
        {0x5CA6, 7, "7 3 3 21 7 4 1 8 3 3 21 8 4 1 9 3 3 21 9 4 1 10 3 3 21 10 4 0"},
        {0x5D40, 7, "255 255 128 202 184 54 255 0"},
        {0x5D86, 7, "255 255 41 137 45 195 255 0"},
        {0x5CA6, 7, "7 3 3 21 7 4 0"},
        {0x5CC2, 7, "8 3 3 21 8 4 0"},
        {0x5CDE, 7, "9 3 3 21 9 4 0"},
        {0x5CFA, 7, "10 3 3 21 10 4 0"},
        {0x5C06, 4, "7 1 0"},
        {0x5C16, 4, "8 1 0"},
        {0x5C26, 4, "9 1 0"},
        {0x5C36, 4, "10 1 0"},
        {0x5C46, 6, "7 2 0"},
        {0x5C5E, 6, "8 2 0"},
        {0x5C76, 6, "9 2 0"},
        {0x5C8E, 6, "10 2 0"},
        {0x5C46, 6, "4 57 7 5 0"},
        {0x5C5E, 6, "4 57 8 5 0"},
        {0x5C76, 6, "4 57 9 5 0"},
        {0x5C8E, 6, "4 57 10 5 0"},
        {0x5C46, 6, "4 61 7 6 0"},
        {0x5C5E, 6, "4 61 8 6 0"},
        {0x5C76, 6, "4 61 9 6 0"},
        {0x5C8E, 6, "4 61 10 6 0"},
        {0x5DBE, 12, "255 255 4 33 84 4 33 85 4 33 86 4 33 87 4 33 88 4 33 89 4 33 90 4 33 91 255 255 1 4 53 255 3 25 3 16 3 16 3 16 3 16 3 16 3 16 3 16 3 16 3 26 255 1 5 12 0"},
        {0x585C, 32, "5 6 4 33 13 0 5 5 1 255 255 4 33 13 0 22 22 22 255 255 4 33 13 0 255 1 22 5 6 4 33 13 0 5 5 1 5 17 0"},
        {0x585C, 32, "255 255 4 33 17 0 255 1 255 255 4 33 17 0 255 1 255 255 4 33 17 0 255 1 255 255 4 33 17 0 255 0"},
        {0x5ECE, 7, "16 0 1 16 1 1 16 2 1 16 3 0"},
        {0x8D2C, 32, "5 18 1 5 18 1 5 18 1 5 18 0"},
    };
    for (uint32_t index = 0; index < 35; ++index) {
        SCOPED_TRACE(index);
        const Entry& e = entries[index];
        std::vector<uint8_t> text;
        // strtoul skips the leading space and moves p behind each number. The strings must not end
        // in a space, because then nothing would be converted and p would stop advancing.
        for (const char* p = e.bytes; *p != 0;) {
            char* end = nullptr;
            text.push_back(static_cast<uint8_t>(std::strtoul(p, &end, 10)));
            p = end;
        }
        std::memset(EmuMemory::WorkRam(), 0xAA, kEmuWorkRamSize);
        NBtlLoadWindowText(index);
        EXPECT_EQ(Bytes(kText, static_cast<uint32_t>(text.size())), text);
        // Compares only destination and parameter, bytes 2 to 4 of the record; the text address
        // and the attribute are checked in the tests above.
        EXPECT_EQ(Bytes(kRecord + 2, 3), (std::vector<uint8_t>{static_cast<uint8_t>(e.destination & 0xFF),
                                                                static_cast<uint8_t>(e.destination >> 8), e.parameter}));
    }
}

TEST_F(BattleWindowTexts, IndexPastTheTableChangesNothing) {
    // The last entry is 34, so 35 is the first index past the table and 255 the largest a low byte
    // can hold. Neither may write the text or the record.
    NBtlLoadWindowText(35);
    NBtlLoadWindowText(255);
    EXPECT_EQ(Bytes(kText, 4), (std::vector<uint8_t>(4, 0xAA)));
    EXPECT_EQ(Bytes(kRecord, 6), (std::vector<uint8_t>(6, 0xAA)));
}

}  // namespace

}  // namespace battle_window_texts_test
