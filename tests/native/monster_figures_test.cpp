// Monster pieces and the bouncing damage numbers, observed in the game's sprite table, its
// high-table marks, the sprite list and the number bytes in work RAM.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_sprites.h"
#include "native/monster_figures.h"
#include "support/memory_snapshot.h"

namespace monster_figures_test {

namespace {

constexpr uint32_t kEmit = 0x02000071, kTable = 0x02000300, kHigh = 0x02000500;
constexpr uint32_t kOwnShown = 0x02007B11, kOwnActive = 0x02007B12, kExtraActive = 0x020062ED;

void Put8(uint32_t a, uint8_t v) { EmuMapWrite8(a, v); }
uint8_t Get8(uint32_t a) { return EmuMapRead8(a); }

class MonsterFigures : public ::testing::Test {
protected:
    void SetUp() override {
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        list_ = BattleSpriteList;
        pos_ = BattleFigureScreenPos;
        Frame();
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), wram_.size());
        BattleSpriteList = list_;
        BattleFigureScreenPos = pos_;
        PendingReset();
    }
    static void Frame() {
        Put8(kEmit, 16);
        BattleSpriteList.count = 0;
    }
    static void Numbers(uint8_t code) {
        EmuSetA(code);
        NBtlDrawDamageNumbers();
    }
    static void PresentMonster(int m) {
        Put8(0x0200617E, Get8(0x0200617E) | (1u << m));
        Put8(0x0200201E, Get8(0x0200201E) | (1u << m));
    }
    static uint8_t EntryByte(int k, int b) { return Get8(kTable + 4 * k + b); }

    MemorySnapshot wram_;
    BattleSpriteListState list_;
    BattleFigureScreenPosState pos_;
};

// A fresh number rises along the bounce, rests 12 frames and is gone on the 33rd call.
TEST_F(MonsterFigures, OwnNumberBouncesRestsAndEnds) {
    Put8(0x0200201D, 1);
    Put8(0x0200617F, 1);
    EmuMapWrite16(0x02008007, 100);
    Put8(0x02008017, 120);
    Put8(kOwnShown, 1);
    Put8(kOwnActive, 0x81);
    std::vector<int> raised;
    for (int call = 1; call <= 32; ++call) {
        Frame();
        Numbers(0x80);
        ASSERT_EQ(BattleSpriteList.count, 2) << call;
        ASSERT_EQ(Get8(kEmit), 18);
        raised.push_back(120 - EntryByte(16, 1));
        EXPECT_EQ(EntryByte(16, 0), 100);
        EXPECT_EQ(EntryByte(17, 0), 116);
        EXPECT_EQ(EntryByte(16, 2), 0x60);
        EXPECT_EQ(EntryByte(17, 2), 0x62);
        EXPECT_EQ(EntryByte(17, 3), 0x3A);
    }
    std::vector<int> expected = {3, 8, 11, 14, 15, 16, 16, 15, 14, 11, 8, 3, 3, 5, 7, 8, 7, 6, 4, 0};
    expected.resize(32, 0);
    EXPECT_EQ(raised, expected);
    Frame();
    Numbers(0x80);
    EXPECT_EQ(BattleSpriteList.count, 0);
    EXPECT_EQ(Get8(kOwnActive), 0);
    EXPECT_EQ(Get8(kOwnActive + 10), 0);
}

TEST_F(MonsterFigures, OwnNumbersStayWhileNotShown) {
    PresentMonster(0);
    Put8(kOwnActive + 4, 1);
    Put8(kOwnActive + 14, 6);
    Numbers(0);
    EXPECT_EQ(BattleSpriteList.count, 0);
    EXPECT_EQ(Get8(kOwnActive + 4), 1);
    EXPECT_EQ(Get8(kOwnActive + 14), 6);
}

TEST_F(MonsterFigures, ExtraNumberOfAnAbsentOwnerIsCleared) {
    Put8(kExtraActive + 2, 1);
    Put8(kExtraActive + 6, 5);   // owner: monster 1
    Put8(kExtraActive + 10, 8);  // counter
    Numbers(1);
    EXPECT_EQ(BattleSpriteList.count, 0);
    EXPECT_EQ(Get8(kExtraActive + 2), 0);
    EXPECT_EQ(Get8(kExtraActive + 10), 0);
}

// A monster's extra number: anchor y capped at 139, the monster's priority mask, and only
// the right half past x 255 carries the x mark.
TEST_F(MonsterFigures, ExtraNumberOnAMonsterAtTheRightEdge) {
    PresentMonster(0);
    EmuMapWrite16(0x02007FE3, 250);
    Put8(0x02007FFB, 200);
    Put8(0x020080BC, 0x2F);
    Put8(kExtraActive + 1, 1);
    Put8(kExtraActive + 5, 4);
    Put8(kExtraActive + 13, 0);
    for (int k : {16, 17}) {
        Put8(0x0200A154 + 4 * k, 4);
        Put8(0x0200A754 + 4 * k, k == 16 ? 0x01 : 0x04);
    }
    Numbers(0);
    ASSERT_EQ(BattleSpriteList.count, 2);
    EXPECT_EQ(EntryByte(16, 0), 250);
    EXPECT_EQ(EntryByte(17, 0), 266 & 0xFF);
    EXPECT_EQ(Get8(kHigh + 4), 0x04);
    EXPECT_EQ(EntryByte(16, 1), 139 - 3);
    EXPECT_EQ(EntryByte(16, 2), 0xC4);
    EXPECT_EQ(EntryByte(17, 2), 0xC6);
    EXPECT_EQ(EntryByte(16, 3), 0x38 & 0x2F);
    EXPECT_EQ(Get8(kExtraActive + 9), 2);
}

TEST_F(MonsterFigures, NumbersOfUnknownFiguresDrawNothing) {
    Put8(kOwnShown, 1);
    Numbers(7);
    Numbers(0x7F);
    EXPECT_EQ(BattleSpriteList.count, 0);
}

// Without a picture every piece is one entry at the monster's position; the x mark comes
// from the x-and-size masks, the flip picks the list and flips the attribute. The pieces
// are hidden only when |y| + 32 passes 183, above the screen as below it.
TEST_F(MonsterFigures, PiecesWithoutAPicture) {
    constexpr int m = 2;
    EmuMapWrite16(0x02008097 + 2 * m, 0x120);
    Put8(0x020080AF + 2 * m, 0x02);
    Put8(0x020080B0 + 2 * m, 0x30);
    Put8(0x020080BC + 2 * m, 0xFF);
    Put8(0x020080C7 + 2 * m, 1);  // horizontal flip: list m + 6
    Put8(0x0200888D + m, 3);
    Put8(0x02000060, 20);
    Put8(0x020088A6, m);
    for (int j = 0; j < 3; ++j) {
        Put8(0x0200822D + 68 * (m + 6) + 4 * j + 2, 0x10 + j);
        Put8(0x0200822D + 68 * (m + 6) + 4 * j + 3, 0x01);
        Put8(0x0200A154 + 4 * (20 + j), 5);
        Put8(0x0200A554 + 4 * (20 + j), 0x03 << (2 * j));
    }
    struct Case {
        int16_t y;
        uint8_t shown;
    };
    for (const Case c : {Case{151, 151}, Case{152, 0xE0}, Case{-31, 0xE1}, Case{-33, 0xDF}, Case{-151, 0x69},
                        Case{-152, 0xE0}}) {
        SCOPED_TRACE(c.y);
        Frame();
        Put8(0x02000060, 20);
        EmuMapWrite16(0x020080A3 + 2 * m, static_cast<uint16_t>(c.y));
        NBtlEmitMonsterPieces();
        ASSERT_EQ(Get8(0x02000060), 23);
        ASSERT_EQ(BattleSpriteList.count, 3);
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(BattleSpriteList.entry[j], 20 + j);
            EXPECT_EQ(BattleSpriteList.binding[j], -1);
            EXPECT_EQ(EntryByte(20 + j, 0), 0x20);
            EXPECT_EQ(EntryByte(20 + j, 1), c.shown);
            EXPECT_EQ(EntryByte(20 + j, 2), 0x10 + j);
            EXPECT_EQ(EntryByte(20 + j, 3), 0x73);
        }
    }
    EXPECT_EQ(Get8(kHigh + 5), 0x3F);
    EXPECT_EQ(BattleFigureScreenPos.x[4 + m], 0x120);
    EXPECT_EQ(BattleFigureScreenPos.attribute[4 + m], 0x72);
}

// The second image: the pieces again lower and flipped vertically at priority 2, and the
// monster's bytes as they were afterwards.
TEST_F(MonsterFigures, SecondImageLeavesTheMonsterAsItWas) {
    constexpr int m = 1;
    PresentMonster(m);
    for (uint32_t a : {0x02006164u, 0x0200E9BBu, 0x020088A5u, 0x02006170u}) Put8(a, 1u << m);
    Put8(0x020088A6, m);
    Put8(0x02000071, 30);
    EmuMapWrite16(0x020080A3 + 2 * m, 40);
    Put8(0x020080B0 + 2 * m, 0x10);
    Put8(0x020080BC + 2 * m, 0xFF);
    Put8(0x02008104 + 2 * m, 3);
    Put8(0x0200888D + m, 2);
    NBtlDrawMonsterFigure();
    EXPECT_EQ(Get8(kEmit), 34);
    ASSERT_EQ(BattleSpriteList.count, 4);
    EXPECT_EQ(EntryByte(30, 1), 40);
    EXPECT_EQ(EntryByte(32, 1), 64);
    EXPECT_EQ(EntryByte(30, 3), 0x10);
    EXPECT_EQ(EntryByte(32, 3), 0xA0);  // vertical flip, priority 2
    EXPECT_EQ(EmuMapRead16(0x020080A3 + 2 * m), 40);
    EXPECT_EQ(Get8(0x020080B0 + 2 * m), 0x10);
    EXPECT_EQ(Get8(0x020080C7 + 2 * m), 0);
    EXPECT_EQ(Get8(0x0200007B), m);
}

}  // namespace

}  // namespace monster_figures_test
