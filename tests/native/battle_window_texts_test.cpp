// The built-in battle window texts: the string lands at 0x020056D6 byte for byte and the
// drawer's position record names it, with no parameter while the touch interface is on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "native/battle_window_hooks.h"
#include "support/command_interface_state.h"

namespace battle_window_texts_test {

namespace {

constexpr uint32_t kText = 0x020056D6, kRecord = 0x020088AB, kIndexPlace = 0x02000010;

class BattleWindowTexts : public ::testing::Test {
protected:
    void SetUp() override {
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        std::memset(EmuMemory::WorkRam(), 0xAA, kEmuWorkRamSize);
        PendingReset();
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
    EXPECT_EQ(Bytes(kText + 53, 4), (std::vector<uint8_t>{1, 5, 12, 0}));
    EXPECT_EQ(EmuMapRead8(kText - 1), 0xAA);
    EXPECT_EQ(EmuMapRead8(0x0200570F), 0xAA);  // no terminator past the string's own 0
    EXPECT_EQ(Bytes(kRecord, 6), (std::vector<uint8_t>{0xD6, 0x56, 0xBE, 0x5D, 12, 0x21}));
}

TEST_F(BattleWindowTexts, RecordPerEntryAndTouchInterface) {
    struct Case {
        uint32_t index;
        bool touch;
        std::vector<uint8_t> record;  // address, destination, parameter, attribute
        std::vector<uint8_t> text;
    };
    const Case cases[] = {
        {4, false, {0xD6, 0x56, 0x5C, 0x58, 32, 0x21}, {255, 255, 4, 33, 13, 0}},
        {4, true, {0xD6, 0x56, 0x5C, 0x58, 0, 0x21}, {255, 255, 4, 33, 13, 0}},
        {0x10E, false, {0xD6, 0x56, 0x06, 0x5C, 4, 0x21}, {7, 1, 0, 0xAA}},  // low byte 14
        {34, false, {0xD6, 0x56, 0x2C, 0x8D, 32, 0x21}, {5, 18, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        std::memset(EmuMemory::WorkRam(), 0xAA, kEmuWorkRamSize);
        cmdui::SetActive(c.touch);
        NBtlLoadWindowText(c.index);
        EXPECT_EQ(Bytes(kRecord, 6), c.record);
        EXPECT_EQ(Bytes(kText, static_cast<uint32_t>(c.text.size())), c.text);
    }
}

TEST_F(BattleWindowTexts, IndexPastTheTableChangesNothing) {
    NBtlLoadWindowText(35);
    NBtlLoadWindowText(255);
    EXPECT_EQ(Bytes(kText, 4), (std::vector<uint8_t>(4, 0xAA)));
    EXPECT_EQ(Bytes(kRecord, 6), (std::vector<uint8_t>(6, 0xAA)));
}

}  // namespace

}  // namespace battle_window_texts_test
