#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/menu_frame_driver.h"
#include "game/battle/battle_menu.h"

namespace battle_menu_scroll_test {

using menutest::MenuTest;
using Values = std::vector<uint16_t>;

constexpr uint32_t kLineTable = 0x02000100;
constexpr uint32_t kDisplayCopy = 0x02004D64;
constexpr uint32_t kCounter = 0x02007B7B;
constexpr uint32_t kMarkerShown = 0x02007B82, kMarkerY = 0x02007B84;
constexpr uint32_t kPadHeld = 0x02000006, kPadHigh = 0x02000005, kPadDirections = 0x0200000B;
constexpr uint32_t kWindowMode = 0x02007BC4;

class ListScroll : public MenuTest {
protected:
    // Rows 0 to 15 at 0x60 + 4r, each row's four line values equal; the first words of the
    // records hold a mark that no step may change.
    void SetUp() override {
        MenuTest::SetUp();
        FillLineTable();
    }
    // A fresh start within one test.
    void Restart() {
        ClearWorkRam();
        FillLineTable();
    }
    void FillLineTable() {
        for (uint32_t r = 0; r < 16; ++r)
            for (uint32_t k = 0; k < 4; ++k) {
                SetW(kLineTable + 16 * r + 4 * k, 0xABCD);
                SetW(kLineTable + 16 * r + 4 * k + 2, 0x60 + 4 * r);
            }
    }
    // Row r's value, after checking that its four line values agree.
    uint16_t Row(uint32_t r) {
        const uint16_t v = W(kLineTable + 16 * r + 2);
        for (uint32_t k = 1; k < 4; ++k) EXPECT_EQ(W(kLineTable + 16 * r + 4 * k + 2), v) << "row " << r;
        return v;
    }
    Values Rows(uint32_t n) {
        Values out;
        for (uint32_t r = 0; r < n; ++r) out.push_back(Row(r));
        return out;
    }
    void ExpectCopiedToTheDisplay() {
        for (uint32_t r = 0; r < 12; ++r)
            for (uint32_t k = 0; k < 4; ++k)
                EXPECT_EQ(W(kDisplayCopy + 16 * r + 4 * k), W(kLineTable + 16 * r + 4 * k + 2)) << r << "," << k;
        EXPECT_EQ(W(kDisplayCopy + 16 * 12), 0);  // rows 12 to 15 are never copied
    }
    // A scroll as a starter leaves it: the state, the list state behind it, counter 3.
    void StartScroll(uint8_t state, uint8_t then = 18) {
        SetStateQueue({state, then});
        SetB(kCounter, 3);
    }
};

TEST_F(ListScroll, NormalStepsTurnTheRingOneRowAFrame) {
    StartScroll(23);
    BMenuRunState();
    EXPECT_EQ(Rows(10), (Values{0x68, 0x6C, 0x70, 0x74, 0x78, 0x7C, 0x80, 0x84, 0x88, 0x3C}));
    EXPECT_EQ(B(kCounter), 2);
    EXPECT_EQ(StateQueue()[0], 23);
    ExpectCopiedToTheDisplay();
    BMenuRunState();
    EXPECT_EQ(Rows(10), (Values{0x70, 0x74, 0x78, 0x7C, 0x80, 0x84, 0x88, 0x8C, 0x40, 0x44}));
    EXPECT_EQ(Rows(16)[10], 0x88);  // rows 10 to 15 are left alone
    ExpectCopiedToTheDisplay();
    EXPECT_EQ(W(kLineTable), 0xABCD);

    Restart();
    StartScroll(24);
    BMenuRunState();
    EXPECT_EQ(Rows(10), (Values{0xA8, 0x5C, 0x60, 0x64, 0x68, 0x6C, 0x70, 0x74, 0x78, 0x7C}));
    ExpectCopiedToTheDisplay();
}

TEST_F(ListScroll, QuickStepsTurnTheRingTwoRowsInOneFrame) {
    const struct {
        uint8_t state;
        Values rows;
    } cases[] = {
        {23, {0x70, 0x70, 0x78, 0x78, 0x80, 0x80, 0x88, 0x88, 0x40, 0x40}},
        {24, {0xA0, 0xA0, 0x58, 0x58, 0x60, 0x60, 0x68, 0x68, 0x70, 0x70}},
    };
    for (const auto& c : cases) {
        Restart();
        StartScroll(c.state);
        SetB(kPadHeld, 0x10);
        SetB(kPadDirections, 0xF4);
        SetB(kPadHigh, 0xA9);
        BMenuRunState();
        EXPECT_EQ(Rows(10), c.rows) << "state " << int(c.state);
        ExpectCopiedToTheDisplay();
        EXPECT_EQ(B(kCounter), 0);
        EXPECT_EQ(B(kPadHigh), 0xA4);  // the held direction counts as pressed
        EXPECT_EQ(B(0x02000036), 0x04);
        EXPECT_EQ(B(kWindowMode), 8);  // the list state ran in the same frame
    }
}

// A quick scroll needs the first frame of a scroll (counter 3).
TEST_F(ListScroll, TheQuickScrollOnlyStartsAScroll) {
    StartScroll(23);
    SetB(kCounter, 2);
    SetB(kPadHeld, 0x10);
    BMenuRunState();
    EXPECT_EQ(Rows(2), (Values{0x68, 0x6C}));
    EXPECT_EQ(B(kCounter), 0);
}

TEST_F(ListScroll, TheSixteenRowRingTurnsWithoutAQuickScroll) {
    StartScroll(62);
    SetB(kPadHeld, 0x10);
    BMenuRunState();
    Values expected;
    for (uint32_t r = 0; r < 15; ++r) expected.push_back(0x68 + 4 * r);
    expected.push_back(0x60 - 0x3C);
    EXPECT_EQ(Rows(16), expected);
    EXPECT_EQ(B(kCounter), 2);
    ExpectCopiedToTheDisplay();
}

TEST_F(ListScroll, TheHeldMarkerMovesWithTheRowsOnlyWhenShown) {
    const struct {
        uint8_t state;
        bool quick;
        int move;
    } cases[] = {{23, false, -6}, {24, false, 6}, {62, false, -8}, {23, true, -6}, {24, true, 6}};
    for (const auto& c : cases) {
        for (uint8_t shown : {0, 1}) {
            Restart();
            StartScroll(c.state);
            SetB(kPadHeld, c.quick ? 0x10 : 0);
            SetB(kMarkerShown, shown);
            SetW(kMarkerY, 0x100);
            BMenuRunState();
            BMenuRunState();  // runs state 1 after a quick scroll, which leaves the marker
            EXPECT_EQ(W(kMarkerY), shown ? 0x100 + c.move : 0x100) << "state " << int(c.state);
        }
    }
}

// The step that ends the scroll pops and runs the list state at once.
TEST_F(ListScroll, TheLastStepRunsTheListStateInTheSameFrame) {
    StartScroll(24, 18);
    SetB(kCounter, 2);
    BMenuRunState();
    EXPECT_EQ(B(kCounter), 0);
    EXPECT_EQ(B(kWindowMode), 8);  // state 18 ran
    EXPECT_EQ(StateQueue()[0], 1);
    EXPECT_EQ(BMenuListCaptionFlag, 0);

    Restart();
    StartScroll(23, 23);  // a popped scroll state runs in the same frame too
    SetB(kCounter, 2);
    BMenuRunState();
    EXPECT_EQ(StateQueue()[0], 23);
    EXPECT_EQ(B(kCounter), 0xFF);  // the second step found the counter at 0
}

}  // namespace battle_menu_scroll_test
