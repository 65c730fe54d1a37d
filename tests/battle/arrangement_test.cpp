// The arrangement applied to the party: row bits from behind and surrounded, the
// first-strike roll of the normal and side arrangements, and the display's row bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "battle_fixture.h"
#include "game/battle/battle_setup.h"

namespace arrangement_test {

namespace {

using battletest::IndexBefore;

constexpr uint32_t kCode = 0x0200201F;
// One byte per combatant at even offsets: party slot s is at 2 * s, while its display block is 32
// bytes further on per slot.
constexpr uint32_t kFlags2 = 0x02003AA1;     // + X
constexpr uint32_t kDisplayRow = 0x02002EC5;  // + 32 s
constexpr uint32_t kRequestFlags = 0x020011E4;
constexpr uint32_t kBattleFlags = 0x020000B0, kBattleFlags2 = 0x020000B1;
constexpr uint32_t kFormationFlags3 = 0x02002F4B;
constexpr uint32_t kPartyEffects = 0x02003A6D;
constexpr uint32_t kRandomIndex = 0x020000BE;

// Each test plants row bytes and flags, runs the arrangement step through Apply, then reads back
// what it wrote to memory.
class Arrangement : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Bit 0x04 of this byte suppresses the first-strike roll, so it starts clear and only the
        // last test sets it.
        SetB(kFormationFlags3, 0);
    }
    void Apply(uint8_t code) {
        SetB(kCode, code);
        BtlSetApplyArrangement();
    }
    static void SetRows(std::initializer_list<uint8_t> rows) {
        uint32_t x = 0;
        // The comma keeps both steps in the loop body: x moves by 2 for each row, so the third
        // value lands at offset 4.
        for (uint8_t r : rows) SetB(kFlags2 + x, r), x += 2;
    }
};

TEST_F(Arrangement, FromBehindFlipsEveryRowBit) {
    SetRows({0x20, 0x00, 0x01, 0x21});
    // Both low bits start set, to show that only bit 0 is dropped.
    SetB(kRequestFlags, 0x03);
    Apply(1);
    const uint8_t rows[4] = {0x00, 0x20, 0x21, 0x01};
    for (uint32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(B(kFlags2 + 2 * s), rows[s]) << s;
        // The display byte takes bit 0x20 alone: 0x21 in the flags shows as 0x20, and 0x01 as 0.
        EXPECT_EQ(B(kDisplayRow + 32 * s), rows[s] & 0x20) << s;
    }
    EXPECT_EQ(B(kBattleFlags2), 0x20);
    EXPECT_EQ(B(kRequestFlags), 0x02) << "no guest but in a normal arrangement";
    EXPECT_EQ(B(kBattleFlags), 0) << "no first-strike roll";
}

TEST_F(Arrangement, SurroundedClearsEveryRowBitAndNothingElse) {
    // 0xFF must become 0xDF, which proves that only bit 0x20 is cleared.
    SetRows({0x20, 0xFF, 0x01, 0x21});
    SetB(kRandomIndex, 7);
    Apply(2);
    const uint8_t rows[4] = {0x00, 0xDF, 0x01, 0x01};
    for (uint32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(B(kFlags2 + 2 * s), rows[s]) << s;
        EXPECT_EQ(B(kDisplayRow + 32 * s), 0) << s;
    }
    EXPECT_EQ(B(kBattleFlags2), 0x20);
    EXPECT_EQ(B(kRandomIndex), 7) << "no draw";
}

TEST_F(Arrangement, TheFirstStrikeNeedsADrawBelowTheThreshold) {
    struct Case {
        uint8_t code, effects, draw;
        bool strike;
    };
    // A draw strikes when it is below the threshold: 32 for code 0, 56 for code 3. Bit 0 of the
    // effects byte doubles these to 64 and 112, and the pairs sit on either side of each limit.
    const Case cases[] = {{0, 0, 31, true},  {0, 0, 32, false},  {3, 0, 55, true},   {3, 0, 56, false},
                          {0, 1, 63, true},  {0, 1, 64, false},  {3, 1, 111, true},  {3, 1, 112, false},
                          {4, 0, 31, true},  {4, 0, 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " effects " << int(c.effects) << " draw "
                                        << int(c.draw));
        // Cleared per case, or the 0x40 left by an earlier strike would show up in a case that
        // expects none.
        SetB(kBattleFlags, 0);
        SetB(kPartyEffects, c.effects);
        SetB(kRequestFlags, 0x01);
        SetRows({0x20, 0, 0, 0x20});
        SetB(kRandomIndex, IndexBefore(c.draw));
        Apply(c.code);
        EXPECT_EQ(B(kBattleFlags), c.strike ? 0x40 : 0);
        // The cast wraps the expected index from 255 to 0, as the byte in memory does.
        EXPECT_EQ(B(kRandomIndex), static_cast<uint8_t>(IndexBefore(c.draw) + 1)) << "one draw";
        EXPECT_EQ(B(kRequestFlags), c.code == 0 ? 1 : 0);
        EXPECT_EQ(B(kDisplayRow), 0x20) << "rows unchanged";
        EXPECT_EQ(B(kDisplayRow + 32), 0);
    }
}

TEST_F(Arrangement, NoRollWhenTheFormationOrTheBattleForbidsIt) {
    // Either flag alone must stop the roll, so each pair sets just one.
    for (const auto& [formation, flags2] : {std::pair{0x04, 0x00}, std::pair{0x00, 0x80}}) {
        SetB(kFormationFlags3, formation);
        SetB(kBattleFlags2, flags2);
        SetB(kBattleFlags, 0);
        // A draw of 0 is below every threshold, so a roll made by mistake would strike as well as
        // move the index.
        SetB(kRandomIndex, IndexBefore(0));
        Apply(0);
        EXPECT_EQ(B(kBattleFlags), 0);
        EXPECT_EQ(B(kRandomIndex), IndexBefore(0)) << "no draw";
    }
}

}  // namespace

}  // namespace arrangement_test
