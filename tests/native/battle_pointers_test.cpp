// The target roulette and the battle's pointer entries, observed in the game's sprite table,
// the sprite list, the host pointer entries and the touch interface's free target cursor.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "battle_ui/battle_cmd.h"
#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_pointers.h"
#include "native/battle_sprites.h"
#include "native/random_table.h"
#include "support/command_interface_state.h"
#include "support/memory_snapshot.h"

namespace battle_pointers_test {

namespace {

constexpr uint32_t kFrame = 0x0200000E, kEmit = 0x02000071, kRandomIndex = 0x02000072;
constexpr uint32_t kMonsters = 0x02000092, kRoulette = 0x02006288, kResults = 0x02002F42;
constexpr uint32_t kPartyMasks[] = {0x02006166, 0x02006180, 0x0200617F, 0x0200201D};
constexpr uint32_t kPartyFlags = 0x02002EBD, kMonsterX = 0x02008037, kPartyX = 0x0200805B;
constexpr uint32_t kSpriteTable = 0x02000300;
enum RouletteByte { kActive, kStarted, kCountdown, kRover, kStopping, kDelay, kPartyMask, kMonsterMask };

void Put8(uint32_t a, uint8_t v) { EmuMapWrite8(a, v); }
uint8_t Get8(uint32_t a) { return EmuMapRead8(a); }

class BattlePointers : public ::testing::Test {
protected:
    void SetUp() override {
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memcpy(pointers_, BattlePointerSprites, sizeof pointers_);
        std::memset(BattlePointerSprites, 0, sizeof pointers_);
        list_ = BattleSpriteList;
        BattleSpriteList.count = 0;
        counter_ = *BattlePortFrameCounter;
        *BattlePortFrameCounter = 0;
        PendingReset();
        // A command tree without screens: its target selection keeps the free cursor's target.
        cmdui::BuildTree()->model->selectTarget->Create();
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), wram_.size());
        std::memcpy(BattlePointerSprites, pointers_, sizeof pointers_);
        BattleSpriteList = list_;
        *BattlePortFrameCounter = counter_;
        cmdui::Reset();
        PendingReset();
    }
    static int FreeCursor() { return BCmdGetCommand()->model->selectTarget->FreeCursorTarget(); }

    static void Target(uint32_t table, int i, uint8_t x, uint8_t y, bool flipped = false, bool off = false) {
        Put8(table + 2 * i, x);
        Put8(table + 2 * i + 12, y);
        Put8(table + 2 * i + 13, off ? 1 : 0);
        Put8(table + 2 * i + 24, flipped ? 1 : 0);
    }
    static void PartyCandidates(uint8_t mask) {
        for (uint32_t a : kPartyMasks) Put8(a, mask);
    }
    static void StartRoulette(uint8_t delay, uint8_t rover = 0) {
        Put8(kRoulette + kActive, 1);
        Put8(kRoulette + kDelay, delay);
        Put8(kRoulette + kRover, rover);
    }

    // What one battle frame of the roulette drew.
    struct Frame {
        bool drawn = false;
        uint8_t x = 0, y = 0, tile = 0, attribute = 0;
        int cursor = -1;
    };
    // One battle frame: the frame-start state, the roulette step, then both counters move.
    Frame Step() {
        Put8(kEmit, 16);
        BattleSpriteList.count = 0;
        BCmdTargetCursorClose();  // what the frame moves the cursor to, or -1
        NBtlUpdateTargetRoulette();
        Frame f;
        if (BattleSpriteList.count == 1) {
            EXPECT_EQ(BattleSpriteList.entry[0], 16);
            EXPECT_EQ(BattleSpriteList.binding[0], -1);
            EXPECT_EQ(Get8(kEmit), 17);
            f = {true, Get8(kSpriteTable + 64), Get8(kSpriteTable + 65), Get8(kSpriteTable + 66),
                 Get8(kSpriteTable + 67)};
        }
        f.cursor = FreeCursor();
        Put8(kFrame, Get8(kFrame) + 1);
        ++*BattlePortFrameCounter;
        return f;
    }

    MemorySnapshot wram_;
    BattlePointerSprite pointers_[kBattlePointerSpriteCount];
    BattleSpriteListState list_;
    uint16_t counter_ = 0;
};

// A lone monster keeps the hand and the cursor through the whole roulette; the phases last
// as long as the delay, the drawn countdown and the 32 stopping steps say.
TEST_F(BattlePointers, RouletteOnOneMonsterRunsItsPhasesAndStoresTheResult) {
    Put8(kMonsters, 0x04);
    Target(kMonsterX, 2, 120, 70);
    StartRoulette(5);
    Put8(kRandomIndex, 9);
    const int countdown = (RandomTable[9] & 7) + 8;

    std::vector<Frame> frames;
    for (int i = 0; i < 400 && Get8(kRoulette + kActive) != 0; ++i) frames.push_back(Step());
    ASSERT_EQ(Get8(kRoulette + kActive), 0);
    EXPECT_EQ(Get8(kResults), 0);
    EXPECT_EQ(Get8(kResults + 1), 0x04);
    EXPECT_EQ(Get8(kRandomIndex), 10);

    // Delay phase: frames 0-5 (the sixth starts it); the countdown drops on frames 8, 16, ...
    const size_t stopsAt = 8u * countdown;
    ASSERT_EQ(frames.size(), stopsAt + 64);
    for (size_t i = 0; i < frames.size(); ++i) {
        const bool stopping = i > stopsAt;
        SCOPED_TRACE(i);
        if (i + 1 == frames.size()) {
            EXPECT_FALSE(frames[i].drawn);  // the last step stores the result instead
        } else if (stopping && (i % 2) == 0) {
            EXPECT_FALSE(frames[i].drawn);
            EXPECT_EQ(frames[i].cursor, -1);
        } else {
            ASSERT_TRUE(frames[i].drawn);
            EXPECT_EQ(frames[i].x, 120);
            EXPECT_EQ(frames[i].y, 70);
            EXPECT_EQ(frames[i].tile, 0xE0);
            EXPECT_EQ(frames[i].attribute, 0x38);
            EXPECT_EQ(frames[i].cursor, 6);
        }
    }
}

// The rover visits monster bits 0-7, then party bits 0-7: hops every 4 frames while the
// delay runs, flipped party targets take the flipped hand.
TEST_F(BattlePointers, RouletteHopsOverMonstersThenParty) {
    Put8(kMonsters, 0x03);
    PartyCandidates(0x05);
    Put8(kPartyFlags + 64, 0x80);  // party slot 2 excluded
    Target(kMonsterX, 0, 10, 20);
    Target(kMonsterX, 1, 30, 40);
    Target(kPartyX, 0, 200, 60, true);
    StartRoulette(40);
    std::vector<int> cursors;
    for (int i = 0; i < 24; ++i) {
        const Frame f = Step();
        ASSERT_TRUE(f.drawn);
        cursors.push_back(f.cursor);
        if (f.cursor == 0) {
            EXPECT_EQ(f.attribute, 0x78);
            EXPECT_EQ(f.x, 200);
        }
    }
    const std::vector<int> expected = {5, 5, 5, 5, 0, 0, 0, 0, 4, 4, 4, 4, 5, 5, 5, 5, 0, 0, 0, 0, 4, 4, 4, 4};
    EXPECT_EQ(cursors, expected);
}

TEST_F(BattlePointers, RouletteWithoutCandidatesOrActivityDrawsNothing) {
    PartyCandidates(0x03);
    Put8(kPartyFlags, 0x80);
    Put8(kPartyFlags + 32, 0x80);
    StartRoulette(3);
    EXPECT_FALSE(Step().drawn);
    EXPECT_EQ(Get8(kRoulette + kDelay), 3);  // no step taken
    EXPECT_EQ(FreeCursor(), -1) << "the free cursor was not moved";

    Put8(kRoulette + kActive, 0);
    Put8(kMonsters, 1);
    EXPECT_FALSE(Step().drawn);
    EXPECT_EQ(Get8(kEmit), 16);
}

TEST_F(BattlePointers, OffScreenTargetHidesTheHandButMovesTheCursor) {
    Put8(kMonsters, 0x08);
    Target(kMonsterX, 3, 50, 60, false, true);
    StartRoulette(9);
    const Frame f = Step();
    ASSERT_TRUE(f.drawn);
    EXPECT_EQ(f.x, 0xE0);
    EXPECT_EQ(f.y, 0xE0);
    EXPECT_EQ(f.cursor, 7);
}

TEST_F(BattlePointers, LowestBitIndex) {
    EXPECT_EQ(NBtlLowestBitIndex(0), 8);
    EXPECT_EQ(NBtlLowestBitIndex(1), 0);
    EXPECT_EQ(NBtlLowestBitIndex(0x80), 7);
    EXPECT_EQ(NBtlLowestBitIndex(0x6C), 2);
}

// Pointer request 1 shows for v from its top up to 183; records become 16 x 16 entries with
// flips from attribute bits 6-7 and the palette from bits 1-3.
TEST_F(BattlePointers, PointerRequestsBecomeHostEntries) {
    Put8(0x02007B82, 1);
    Put8(0x02007B83, 100);
    EmuMapWrite16(0x02007B86, 40);
    Put8(0x020088BE, 0xC6);  // record 1's attribute
    Put8(0x02007A43, 0x25);  // record 1's tile
    struct Case {
        uint16_t v;
        bool shown;
    };
    for (const Case c : {Case{183, true}, Case{184, false}, Case{40, true}, Case{39, false}}) {
        SCOPED_TRACE(c.v);
        EmuMapWrite16(0x02007B84, c.v);
        NBtlBuildPointerSprites();
        const BattlePointerSprite& e = BattlePointerSprites[9];
        if (c.shown) {
            EXPECT_EQ(e.attr0, static_cast<uint16_t>(c.v - 31));
            EXPECT_EQ(e.attr1, 0x7000 | 92);
            EXPECT_EQ(e.attr2, 0x3000 | 0x45);
        } else {
            EXPECT_EQ(e.attr0, 0xE0);
            EXPECT_EQ(e.attr1, 0xE0);
        }
    }
    // Record 2 follows its request; record 0 was never shown.
    Put8(0x02007B88, 1);
    Put8(0x02007B89, 8);
    Put8(0x02007B8A, 31);
    NBtlBuildPointerSprites();
    EXPECT_EQ(BattlePointerSprites[10].attr0, 0);
    EXPECT_EQ(BattlePointerSprites[10].attr1, 0x4000);
    EXPECT_EQ(BattlePointerSprites[8].attr0, 0xE0);
    EXPECT_EQ(BattlePointerSprites[7].attr0, 0);  // nobody writes entry 7
}

TEST_F(BattlePointers, BlinkingPointerByKindAndPhase) {
    Put8(0x020088C3, 1);  // record 3: shown, x, y, kind
    Put8(0x020088C4, 108);
    Put8(0x020088C5, 61);
    struct Case {
        uint8_t kind, frame;
        uint16_t tile, flip;
    };
    for (const Case c : {Case{0, 0, 0x1C2, 0}, Case{0, 0x10, 0x1C2, 0x1000}, Case{1, 0x1F, 0x1C4, 0x2000},
                         Case{2, 0x10, 0x1C4, 0}, Case{2, 0x0F, 0x1C2, 0}}) {
        SCOPED_TRACE(c.kind * 256 + c.frame);
        Put8(0x020088C6, c.kind);
        Put8(kFrame, c.frame);
        NBtlBuildPointerSprites();
        const BattlePointerSprite& e = BattlePointerSprites[11];
        EXPECT_EQ(e.attr0, 30);
        EXPECT_EQ(e.attr1, c.flip | 100 | 0x4000);
        EXPECT_EQ(e.attr2, 0x4000 | c.tile);
    }
}

// The list position marker shows only on frames in which a list placed it: the list
// states clear its show count, and a cleared count hides the entry wherever the record
// last put it.
TEST_F(BattlePointers, BlinkingPointerHiddenWhileItsRecordIsNotShown) {
    Put8(0x020088C3, 1);
    Put8(0x020088C4, 240);
    Put8(0x020088C5, 153);
    NBtlBuildPointerSprites();
    EXPECT_EQ(BattlePointerSprites[11].attr0, 153 - 31);
    Put8(0x020088C3, 0);
    NBtlClearBattleSprites();
    NBtlBuildPointerSprites();
    EXPECT_EQ(BattlePointerSprites[11].attr0, 0xE0);
    EXPECT_EQ(BattlePointerSprites[11].attr1, 0xE0);
}

TEST_F(BattlePointers, TurnMarkerFollowsTheEnteringSlotAndItsLift) {
    Put8(0x02006302, 1);
    Put8(0x0200629D, 2);
    Put8(0x02008007 + 4, 10);   // x
    Put8(0x0200800F + 4, 100);  // y
    Put8(0x0200648D, 1);  // base-figure mode: the rider stands 11 pixels up
    NBtlBuildPointerSprites();
    const BattlePointerSprite& e = BattlePointerSprites[6];
    EXPECT_EQ(e.attr0, 34);
    EXPECT_EQ(e.attr1, ((10 - 16) & 0x1FF) | 0x4000);
    EXPECT_EQ(e.attr2, 0x444E);
    for (const uint32_t hide : {0x02008008u + 4, 0x02008010u + 4, 0x02006290u, 0x02006291u}) {
        SCOPED_TRACE(hide);
        Put8(hide, 1);
        NBtlBuildPointerSprites();
        EXPECT_EQ(e.attr0, 0xE0);
        EXPECT_EQ(e.attr1, 0xE0);
        Put8(hide, 0);
    }
}

// Target hands: the requested side's targets that are candidates, on screen and above
// line 160; both sides alternate by the display frame.
TEST_F(BattlePointers, TargetHandsOnTheRequestedSide) {
    Put8(kMonsters, 0x3F);
    Put8(0x02007B51, 0x27);
    Target(kMonsterX, 0, 40, 50, true);
    Target(kMonsterX, 1, 60, 70);
    Target(kMonsterX, 2, 80, 160);
    Target(kMonsterX, 5, 90, 90, false, true);
    PartyCandidates(0x0F);
    Target(kPartyX, 3, 200, 100);
    NBtlBuildPointerSprites();
    EXPECT_EQ(BattlePointerSprites[0].attr0, 50 - 31);
    EXPECT_EQ(BattlePointerSprites[0].attr1, 0x5000 | 32);  // horizontal flip from attribute 0x78
    EXPECT_EQ(BattlePointerSprites[0].attr2, 0x41C0);
    EXPECT_EQ(BattlePointerSprites[1].attr0, 70 - 31);
    EXPECT_EQ(BattlePointerSprites[1].attr2, 0x41C0);
    for (int i : {2, 3, 4, 5}) EXPECT_EQ(BattlePointerSprites[i].attr0, 0xE0) << i;  // masked, low, off

    Put8(0x02007B50, 0x08);
    NBtlBuildPointerSprites();
    EXPECT_EQ(BattlePointerSprites[3].attr0, 100 - 31);
    EXPECT_EQ(BattlePointerSprites[0].attr0, 0xE0);

    Put8(0x02007B52, 1);
    *BattlePortFrameCounter = 1;
    NBtlBuildPointerSprites();
    EXPECT_EQ(BattlePointerSprites[0].attr0, 50 - 31);
    EXPECT_EQ(BattlePointerSprites[3].attr0, 0xE0);
}

}  // namespace

}  // namespace battle_pointers_test
