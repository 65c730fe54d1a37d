// The battle frame update: registers kept, the window positions, the background shake, the
// timer row, the menu close request, the tripled row steps and the order of hand-over and
// rebuild.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/frame_loop_harness.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace frame_loop_update_test {

using Update = frame_loop_harness::FrameLoopTest;

constexpr uint32_t kFramePhase = 0x02000098;
constexpr uint32_t kFrameCounter = 0x0200000E;
constexpr uint32_t kShakeMode = 0x02006258;
constexpr uint32_t kScrollX = 0x02006483, kScrollY = 0x02006485;
constexpr uint32_t kDisplayFlags = 0x0200ECC4;
constexpr uint32_t kTimerWords = 0x02006263;
constexpr uint32_t kTimerVram = kEmuVramBase + 2 * 0x58E4;

TEST_F(Update, KeepsTheCallersRegistersAndAdvancesTheFramePhase) {
    EmuSetA(0xBEEF);
    EmuSetX(0x1234);
    EmuSetY(0x5678);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7F;
    EmuFlags = 3;
    EmuZeroSource = 0;
    SetB(kFramePhase, 0xFF);
    BGfxFrameUpdate();
    EXPECT_EQ(EmuGetA(), 0xBEEFu);
    EXPECT_EQ(EmuGetX(), 0x1234u);
    EXPECT_EQ(EmuGetY(), 0x5678u);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7F);
    EXPECT_EQ(EmuFlags, 3u);
    EXPECT_EQ(EmuZeroSource, 0u);
    EXPECT_EQ(B(kFramePhase), 0x00) << "the phase wraps";
    BGfxFrameUpdate();
    EXPECT_EQ(B(kFramePhase), 0x01);
}

TEST_F(Update, PutsTheFirstWindowOverTheBattleScreenAndTheSecondOff) {
    constexpr uint32_t kWindowPositions = 0x03007126;  // left, right of window 1, then of window 2
    Fill(kWindowPositions, 4, 0x5A);
    BGfxFrameUpdate();
    EXPECT_EQ(Bytes(kWindowPositions, 4), (std::vector<uint8_t>{0x08, 0xF7, 0xFF, 0x00}));
}

TEST_F(Update, ShakesTheBackgroundByTheFrameCounter) {
    // The shake offsets by frame f (0-15); y takes the entry after x's.
    const uint8_t table[17] = {0xFF, 0xFD, 0xFE, 0xFD, 0xFC, 0xFE, 0xFF, 0xFD, 0xFC,
                               0xFE, 0xFD, 0xFF, 0xFD, 0xFE, 0xFF, 0xFE, 0xFF};
    struct Case {
        uint8_t mode;
        bool x, y;
    };
    for (const Case c : {Case{0x00, false, false}, Case{0x80, true, false}, Case{0x01, true, true}}) {
        for (uint32_t start = 0; start < 32; ++start) {
            SetW(kFrameCounter, start);
            SetB(kShakeMode, c.mode);
            SetW(kScrollX, 0x1234);
            SetW(kScrollY, 0x5678);
            BGfxFrameUpdate();
            // The counters move before the shake reads them.
            const uint32_t f = W(kFrameCounter) & 0x0F;
            EXPECT_EQ(W(kScrollX), c.x ? 0xFF00u | table[f] : 0x1234u) << int(c.mode) << " f " << f;
            EXPECT_EQ(W(kScrollY), c.y ? 0xFF00u | table[f + 1] : 0x5678u) << int(c.mode) << " f " << f;
        }
    }
}

TEST_F(Update, SendsTheTimerRowOnlyWhileItShows) {
    for (const bool shown : {false, true}) {
        Fill(kTimerVram, 10, 0xAA);
        SetB(kDisplayFlags, shown ? 0x40 : 0xBF);
        for (uint32_t i = 0; i < 5; ++i) SetW(kTimerWords + 2 * i, 0x0100 + i);
        BGfxFrameUpdate();
        for (uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(W(kTimerVram + 2 * i), shown ? 0x0100 + i : 0xAAAAu) << shown << " word " << i;
        EXPECT_EQ(W(kTimerVram + 10), 0u) << "five words only";
    }
}

TEST_F(Update, AsksTheOpenMenuToCloseWhenItsMemberLeftTheQueue) {
    struct Case {
        uint8_t open, ready;
        uint8_t request;
    };
    for (const Case c : {Case{1, 0xFF, 1}, Case{1, 0x00, 0}, Case{0, 0xFF, 0}}) {
        SetB(0x02007B9D, c.open);
        SetW(0x0200629D, 2);
        Fill(0x02004001, 4, 0xFF);
        SetB(0x02004003, c.ready);
        SetB(0x02007B9E, 0);
        BGfxFrameUpdate();
        EXPECT_EQ(B(0x02007B9E), c.request) << int(c.open) << " " << int(c.ready);
    }
}

TEST_F(Update, TheTripleStepFlagRunsTheRowMovesAgainInTheSamePass) {
    // A row move held for one pass by its hold byte runs in the second pair of steps.
    for (const bool triple : {false, true}) {
        SetB(0x02007B58, triple);
        SetB(0x02007BB1, 1);
        SetB(0x02007BC2, 1);
        BGfxFrameUpdate();
        EXPECT_EQ(B(0x02007BB1), triple ? 0 : 1) << triple;
        EXPECT_EQ(B(0x02007BC2), 0) << triple;
    }
}

TEST_F(Update, HandsTheSpriteTableToThePictureBeforeRebuildingIt) {
    // Sprite 20 of the game's table: shown in the picture from this pass, hidden in the
    // table rebuilt for the next.
    const uint32_t sprite = 0x02000300 + 4 * 20;
    SetB(sprite, 0x40);
    SetB(sprite + 1, 0x50);
    Fill(0x02000300 + 4 * 21, 4 * 100, 0xE0);
    BGfxFrameUpdate();
    EXPECT_EQ(B(sprite + 1), 0xE0) << "rebuilt";
    const std::vector<uint8_t> shown = Bytes(kEmuOamBase + 8 * 20, 8);
    BGfxFrameUpdate();
    EXPECT_NE(Bytes(kEmuOamBase + 8 * 20, 8), shown) << "the picture had the sprite one pass longer";
    EXPECT_EQ(B(0x02000071), 0x10) << "the rebuild starts at sprite 16";
}

}  // namespace frame_loop_update_test
