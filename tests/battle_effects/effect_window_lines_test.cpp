// The effect window line tables: the reset that closes every line and switches the effect
// window on, and the opening of the first lines.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_effects/effect_frames_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "native/battle_display.h"

namespace effect_window_lines_test {

// A line is four bytes in kLines and kShown but two in kShapes, hence the steps of 4 * n and 2 * n
// below. The low word of a line holds its left edge in byte 0 and its right edge in byte 1: 0x00FF
// puts left past right, so the line is closed, and 0xF700 opens it from 0 to 0xF7.
constexpr uint32_t kLines = 0x020099F6;
constexpr uint32_t kShown = 0x02009EF6;
constexpr uint32_t kShapes = 0x020095F4;
constexpr uint32_t kChanged = 0x0200616A;

class EffectWindowLines : public effect_frames_fixture::EffectFramesTest {
protected:
    // The request is in a host variable, outside work RAM, so clearing work RAM would leave a
    // reset's 1 standing.
    void TearDown() override {
        BattleDisplayFlags.window0Request = 0;
        EffectFramesTest::TearDown();
    }
};

TEST_F(EffectWindowLines, TheResetClosesEveryLineAndCopiesByte0OfAll152) {
    for (uint32_t n = 0; n < 152; ++n) {
        SetW(kLines + 4 * n, 0x4030), SetW(kLines + 4 * n + 2, 0x2211);
        SetW(kShown + 4 * n, 0x6655);
    }
    SetB(kShapes + 2 * 151, 0x77);
    SetB(kChanged, 0xFF);
    // Both entry points run on the same tables without planting them again. Each adds one to the
    // counter, so 0xFF goes to 0x00 and then 0x01. The request is zeroed per pass, so each entry
    // must raise it itself.
    for (auto reset : {BGfxResetWindowTables, BGfxResetWindowTablesLong}) {
        BattleDisplayFlags.window0Request = 0;
        reset();
        for (uint32_t n = 0; n < 151; ++n) {
            ASSERT_EQ(W(kLines + 4 * n), 0x00FF) << n;
            ASSERT_EQ(W(kLines + 4 * n + 2), 0x2211) << "bytes 2 and 3 kept, line " << n;
            ASSERT_EQ(W(kShapes + 2 * n), 0x00FF) << n;
            ASSERT_EQ(B(kShown + 4 * n), 0xFF) << n;
            ASSERT_EQ(B(kShown + 4 * n + 1), 0x66) << "byte 1 of the shown copy kept, line " << n;
        }
        EXPECT_EQ(W(kLines + 4 * 151), 0x4030) << "line 151 is not reset";
        EXPECT_EQ(B(kShown + 4 * 151), 0x30) << "but its byte 0 is copied as it stands";
        EXPECT_EQ(B(kShapes + 2 * 151), 0x77);
        EXPECT_EQ(BattleDisplayFlags.window0Request, 1);
    }
    EXPECT_EQ(B(kChanged), 0x01) << "the change counter wraps from 0xFF";
}

TEST_F(EffectWindowLines, Opening0x120OpensLines0To71Only) {
    for (uint32_t n = 0; n < 151; ++n) SetW(kLines + 4 * n, 0x00FF), SetW(kLines + 4 * n + 2, 0x2211);
    SetB(kChanged, 3);
    emu::Put<16>(emu::kX, 0x120);
    BGfxOpenWindowLines();
    for (uint32_t n = 0; n < 72; ++n) ASSERT_EQ(W(kLines + 4 * n), 0xF700) << n;
    for (uint32_t n = 72; n < 151; ++n) ASSERT_EQ(W(kLines + 4 * n), 0x00FF) << n;
    EXPECT_EQ(W(kLines + 2), 0x2211);
    EXPECT_EQ(W(0x02000010), 0x120);
    EXPECT_EQ(B(kChanged), 4);
}

TEST_F(EffectWindowLines, AnEndOutsideTheTableOpensNothing) {
    for (uint32_t end : {0x121u, 0x260u, 0xFFFEu}) {
        SetB(kChanged, 0);
        emu::Put<16>(emu::kX, end);
        BGfxOpenWindowLines();  // an end the loop never meets would run on through work RAM
        EXPECT_EQ(W(kLines), 0) << end;
        EXPECT_EQ(B(kChanged), 0) << end;
    }
    emu::Put<16>(emu::kX, 604);
    BGfxOpenWindowLines();
    EXPECT_EQ(W(kLines + 4 * 150), 0xF700) << "the whole table";
    EXPECT_EQ(W(kLines + 4 * 151), 0);
}

}  // namespace effect_window_lines_test
