// The battle sprite composition: the frame-start clear, the animation slot sprites with
// their clip, marks and list entries, the slot counts, the order of the composition and
// the party figures' screen x.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_sprites.h"
#include "native/flb_effects.h"
#include "render/monster_image.h"
#include "support/memory_snapshot.h"

namespace battle_sprite_composition_test {

namespace {

// Runs the battle sprite routines on emulated work RAM and checks what they leave behind. Tests
// write slot records, cell records and control bytes, pass a slot offset in X where a routine
// needs one, and call the native code. Results are read back from a table of 128 four-byte
// entries, from the two-bit marks behind it, and from BattleSpriteList, which holds emitted entry
// numbers in order. Emitting starts at entry 16, where the fixture sets the counter.
constexpr uint32_t kTable = 0x02000300, kHigh = 0x02000500, kCounter = 0x02000071;
constexpr uint32_t kSlots = 0x020064B1, kCells = 0x0200CE14, kAltCells = 0x0200D894;

void W8(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
void W16(uint32_t a, uint32_t v) {
    W8(a, v & 0xFF);
    W8(a + 1, v >> 8);
}
uint8_t R8(uint32_t a) { return EmuMapRead8(a); }
uint16_t R16(uint32_t a) { return static_cast<uint16_t>(R8(a) | R8(a + 1) << 8); }

class BattleSpriteCompositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        list_ = BattleSpriteList;
        composition_ = BattleComposition;
        BattleSpriteList = {};
        BattleComposition = {};
        PendingReset();
        // The mark tables as the battle display set-up fills them.
        for (uint32_t n = 0; n < 128; ++n) {
            // Entry n has its two mark bits in byte n / 4 at shift 2 * (n % 4). For n = 22 that is
            // byte 5, with 0x10 for x bit 8 and 0x30 for the whole pair.
            EmuMapWrite32(0x0200A154 + 4 * n, n / 4);
            W8(0x0200A754 + 4 * n, 1u << (2 * (n % 4)));
            W8(0x0200A554 + 4 * n, 3u << (2 * (n % 4)));
        }
        for (uint32_t a = 0x02006115; a < 0x02006115 + 10; ++a) W8(a, 0);
        // 0x560 bytes are 86 slots of 16 bytes: ten groups of eight, then the single slots from
        // 0x500 on. The array at 0x02006F59 uses the same offsets.
        for (uint32_t a = kSlots; a < kSlots + 0x560; ++a) W8(a, 0);
        for (uint32_t a = 0x02006F59; a < 0x02006F59 + 0x560; ++a) W8(a, 0);
        for (const uint32_t a : {0x020062A4u, 0x0200607Bu, 0x02006283u, 0x02006290u, 0x02007ADFu, 0x02006282u,
                                 0x0200617Eu, 0x0200201Eu})
            W8(a, 0);
        // Every draw-order rank empty; cell 0 of both tables is a plain sprite.
        for (uint32_t i = 0; i < 10; ++i) W16(0x02007A1A + 4 * i + 2, 10);
        for (const uint32_t t : {kCells, kAltCells})
            for (uint32_t b = 0; b < 4; ++b) W8(t + b, 0);
        W8(kCounter, 16);
        // Runs last so that entries from 16 on start hidden at y 0xE0, which shows when an entry
        // was never written.
        NBtlClearBattleSprites();
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), kEmuWorkRamSize);
        BattleSpriteList = list_;
        BattleComposition = composition_;
        PendingReset();
    }
    // An active slot at the offset: position, cell, tile base, attribute word, layer.
    static void Slot(uint32_t offset, int x, int y, int tile, int cell = 0, int attributes = 0, int layer = 0) {
        const uint32_t s = kSlots + offset;
        W8(s, 1);
        W16(s + 1, static_cast<uint16_t>(x));
        W16(s + 3, static_cast<uint16_t>(y));
        W8(s + 5, cell);
        W8(s + 6, tile);
        W16(s + 7, attributes);
        W8(s + 9, layer);
    }
    static void Emit(uint32_t offset) {
        EmuSetX(offset);
        NBtlEmitAnimSlotSprite();
    }
    // The tile numbers of the listed entries, in list order.
    static std::vector<int> ListedTiles() {
        std::vector<int> tiles;
        // Cell 0 adds nothing to the tile, so slots given different tiles can be recognised here
        // along with their order.
        for (int i = 0; i < BattleSpriteList.count; ++i) tiles.push_back(R8(kTable + 4 * BattleSpriteList.entry[i] + 2));
        return tiles;
    }

    MemorySnapshot wram_;
    BattleSpriteListState list_{};
    BattleCompositionState composition_{};
};

TEST_F(BattleSpriteCompositionTest, TheFrameStartClearHidesEmittedAndHostEntriesAndClearsMarks) {
    for (uint32_t a = kHigh; a < kHigh + 32; ++a) W8(a, 0x55);
    for (uint32_t a = kTable; a < kHigh; ++a) W8(a, 0x11);
    BattlePointerSprites[3] = {0x0040, 0x0123, 7, 0};
    NBtlClearBattleSprites();
    EXPECT_EQ(R8(kHigh), 0x55);  // entries 0-3 are not the emitters'
    // Bytes 1 to 0x1B cover entries 4 to 111. In the next byte, 0x80 is the upper mark bit of
    // entry 115 alone.
    for (uint32_t a = kHigh + 1; a <= kHigh + 0x1B; ++a) EXPECT_EQ(R8(a), 0) << std::hex << a;
    EXPECT_EQ(R8(kHigh + 0x1C), 0x80);
    EXPECT_EQ(R8(kHigh + 0x1D), 0x55);
    EXPECT_EQ(R8(kTable + 4 * 15 + 3), 0x11);
    for (uint32_t a = kTable + 64; a < kHigh; ++a) ASSERT_EQ(R8(a), 0xE0) << std::hex << a;
    for (int i = 0; i < kBattlePointerSpriteCount; ++i) {
        EXPECT_EQ(BattlePointerSprites[i].attr0, 0x00E0);
        EXPECT_EQ(BattlePointerSprites[i].attr1, 0);
    }
    EXPECT_EQ(BattlePointerSprites[3].attr2, 7);
}

// A clipped sprite is still emitted with its y replaced by 0xE0, so all seven cases use up an
// entry, 16 to 22. The cell's offsets are added before the clip: y 140 with dy 12 gives 152 and is
// hidden, while 151 is kept. dx is a signed byte, so 0xF8 moves x 4 to -4.
TEST_F(BattleSpriteCompositionTest, ASlotSpriteTakesItsCellAndIsClippedAndMarked) {
    struct Case {
        int x, y, dx, dy, expectX, expectY;
        bool marked;
    };
    const Case cases[] = {
        {100, -33, 0, 0, 100, 0xE0, false},  // above the clip
        {100, -32, 0, 0, 100, 0xE0, false},  // kept: its own low byte
        {100, -40, 0, 8, 100, 0xE0, false},
        {100, 151, 0, 0, 100, 151, false},
        {100, 140, 0, 12, 100, 0xE0, false},  // the cell's dy takes it below
        {0xF8, 10, 0x10, 0, 0x08, 10, true},  // x 264: bit 8 marked
        {4, 10, 0xF8, 0, 0xFC, 10, true},     // x -4
    };
    int k = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(k);
        W8(kCells, c.dx);
        W8(kCells + 1, c.dy);
        Slot(0x200, c.x, c.y, 0x20);
        Emit(0x200);
        EXPECT_EQ(R8(kTable + 4 * k + 1), c.expectY);
        EXPECT_EQ(R8(kTable + 4 * k), c.expectX);
        // The pair must be exactly 1: the low bit carries x bit 8 and the upper bit stays clear.
        // Entry 21, at x 264, is read from byte 5 at shift 2.
        EXPECT_EQ((R8(kHigh + k / 4) >> (2 * (k % 4))) & 3, c.marked ? 1 : 0);
        ++k;
    }
    EXPECT_EQ(R8(kCounter), k);
    ASSERT_EQ(BattleSpriteList.count, 7);
    EXPECT_EQ(BattleSpriteList.entry[6], 22);
    EXPECT_EQ(BattleSpriteList.binding[6], -1) << "no flb effect draws these sprites from a character sheet";
}

TEST_F(BattleSpriteCompositionTest, ASlotSpriteCombinesTileAndAttributeAndDxFFEmitsNothing) {
    // Cell 3 of the second table (attribute bit 6): tile offset 5, attribute bits 0x02.
    const uint32_t cell = kAltCells + 84 * 3;
    W8(cell, 0);
    W8(cell + 1, 0);
    W8(cell + 2, 5);
    W8(cell + 3, 0x02);
    // Bit 6 of the word 0x3040 picks the second cell table. The high byte 0x30 joins the cell's
    // 0x02 to give 0x32, and tile 0x40 plus 5 gives 0x45.
    Slot(0x10, 50, 60, 0x40, 3, 0x3040);
    Emit(0x10);
    EXPECT_EQ(R8(kTable + 64 + 2), 0x45);
    EXPECT_EQ(R8(kTable + 64 + 3), 0x32);
    // A dx of 0xFF marks a cell without a sprite and is not taken as -1, so the counter stays at
    // 17 and entry 17 stays hidden.
    W8(kAltCells + 84 * 4, 0xFF);
    Slot(0x20, 50, 60, 0x40, 4, 0x0040);
    Emit(0x20);
    EXPECT_EQ(R8(kCounter), 17);
    EXPECT_EQ(BattleSpriteList.count, 1);
    EXPECT_EQ(R8(kTable + 68 + 1), 0xE0);
}

// While an flb effect runs, the layer-0 element of each emitted sprite faces left when
// the sprite is flipped horizontally; a vertical flip alone leaves it facing right.
TEST_F(BattleSpriteCompositionTest, ARunningFlbEffectFollowsTheSlotSpritesFlip) {
    GfxSetFlbEffectActor(-1, 0, 0);
    GfxStartFlbEffect(0x30, "magic");
    struct Case {
        int attributes, direction;
    };
    int k = 16;
    // The flips sit in the high byte, 0x4000 horizontal and 0x8000 vertical, apart from the cell
    // table bit 0x0040.
    for (const Case c : {Case{0x0000, 1}, Case{0x4000, -1}, Case{0x8000, 1}, Case{0xC000, -1}}) {
        SCOPED_TRACE(c.attributes);
        Slot(0x10, 50, 60, 0x40, 0, c.attributes);
        Emit(0x10);
        // Effect elements are indexed by sprite table entry, so the first emitted sprite is
        // element 16.
        const FlbEffectElement& e = GfxFlbEffectLayer(0).elements[k++];
        EXPECT_EQ(e.pendingDirX, c.direction);
    }
    GfxEndFlbEffect();
}

TEST_F(BattleSpriteCompositionTest, NothingIsEmittedPastTheLastTableEntry) {
    Slot(0, 10, 10, 0x33);
    W8(kCounter, 127);
    Emit(0);
    EXPECT_EQ(R8(kTable + 4 * 127 + 2), 0x33);
    EXPECT_EQ(R8(kCounter), 128);
    const uint8_t high = R8(kHigh);
    // Entry 127 was still written and raised the counter to 128; from there a call must change
    // neither counter nor list.
    Emit(0);
    EXPECT_EQ(R8(kCounter), 128);
    EXPECT_EQ(R8(kHigh), high);
    EXPECT_EQ(BattleSpriteList.count, 1);
}

TEST_F(BattleSpriteCompositionTest, TheGroupCountAndLayersChooseTheSlots) {
    for (uint32_t i = 0; i < 8; ++i) Slot(0x80 + 16 * i, 10, 10, i);
    W8(kSlots + 0x80 + 16 * 1 + 9, 1);  // back layer
    // Slot 2 then shows up in neither pass, because its layer byte 0 keeps it out of the back pass
    // too.
    W8(0x02006F59 + 0x80 + 16 * 2, 2);  // kept out of the front pass
    struct Case {
        int count;
        bool alternate;
        std::vector<int> front, back;
    };
    // Bit 7 of the count suppresses the group, so 0x85 draws nothing. Bit 5 is ignored: 0x25 means
    // slots 0 to 4, of which 1 goes to the back and 2 is held out, leaving 0, 3 and 4 in front.
    const Case cases[] = {
        {0x85, false, {}, {}},
        {0x25, false, {0, 3, 4}, {1}},
        {0x00, false, {}, {}},
        {0x08, true, {0}, {1}},  // alternate frames: two slots
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        BattleSpriteList.count = 0;
        W8(kCounter, 16);
        W8(0x02007AE0, c.count);
        W8(0x0200607B, c.alternate ? 1 : 0);
        W8(0x0200000E, c.alternate ? 1 : 0);
        EmuSetX(0x80);
        NBtlDrawAnimSlotGroupFront();
        EXPECT_EQ(ListedTiles(), c.front);
        BattleSpriteList.count = 0;
        EmuSetX(0x80);
        NBtlDrawAnimSlotGroupBack();
        EXPECT_EQ(ListedTiles(), c.back);
    }
}

TEST_F(BattleSpriteCompositionTest, OwnedSlotGroupsFollowTheFigureCode) {
    Slot(128 * 2, 10, 10, 2);
    Slot(128 * 7, 10, 10, 7);
    Slot(128 * 5, 10, 10, 5);
    W8(0x02006115 + 2, 0x81);
    W8(0x02006115 + 7, 0x81);
    W8(0x02006115 + 5, 0x03);
    W8(0x020062A4, 1);
    // The wanted code is 0x81. X points at group 5, whose code is 0x03, yet groups 2 and 7 are
    // drawn: the codes at 0x02006115 choose the groups, not X. The count 1 limits each to its
    // first slot.
    W8(0x0200007B, 0x81);
    W8(0x02007AE0, 1);
    EmuSetX(128 * 5);
    NBtlDrawAnimSlotsFront();
    EXPECT_EQ(ListedTiles(), (std::vector<int>{2, 7}));
}

// Single slots come in the order 0x520, 0x530, 0x540, whatever order they were set up in, then the
// figures by rank, front slot before back slot. A nonzero 0x02006283 moves 0x520 behind the
// figures.
TEST_F(BattleSpriteCompositionTest, TheCompositionOrdersSingleSlotsAndFigures) {
    Slot(0x530, 10, 10, 0x53);
    Slot(0x540, 10, 10, 0x54);
    Slot(0x520, 10, 10, 0x52);
    Slot(128 * 1, 10, 10, 0x01);  // party slot 1's front slot
    Slot(128 * 1 + 16, 10, 10, 0x81, 0, 0, 1);  // and its back slot
    // Rank 0 names nothing (12), rank 1 party slot 1.
    W16(0x02007A1A + 2, 12);
    W16(0x02007A1A + 4 + 2, 1);
    W8(0x02007AE1, 0);
    W8(0x02007AE2, 2);
    NBtlComposeBattleSprites();
    EXPECT_EQ(ListedTiles(), (std::vector<int>{0x52, 0x53, 0x54, 0x01, 0x81}));
    EXPECT_EQ(R8(0x0200007B), 0x81);

    BattleSpriteList.count = 0;
    W8(kCounter, 16);
    W8(0x02006283, 1);
    NBtlComposeBattleSprites();
    EXPECT_EQ(ListedTiles(), (std::vector<int>{0x53, 0x54, 0x01, 0x81, 0x52}));
}

TEST_F(BattleSpriteCompositionTest, OnlyTheFirstSingleSlotCarriesTheLargePicture) {
    GfxResetMonsterImage();
    GfxAddMonsterImageState(1);
    W8(kCells, 4);  // dx 4: the picture takes the slot's point, not the cell's
    Slot(0x530, 30, 40, 0x53);
    Slot(0x520, 60, 70, 0x52);
    // Slot 0x530 is emitted second and must not take the picture over. The picture's position is
    // double the slot's: x 60 gives 120, where adding the cell's dx first would give 128.
    NBtlComposeBattleSprites();
    const MonsterImageState& image = GfxMonsterImageState();
    EXPECT_EQ(image.sprite, 16);  // 0x520 is emitted first
    EXPECT_EQ(image.x, 2 * 60);
    EXPECT_EQ(image.y, 2 * 70);
    EXPECT_EQ(image.visible, 1);
    GfxResetMonsterImage();
}

TEST_F(BattleSpriteCompositionTest, AWaitingDrawOrderIsTakenOnce) {
    for (uint32_t i = 0; i < 40; ++i) W8(0x020079F2 + i, i);
    W8(0x02007ADF, 1);
    NBtlComposeBattleSprites();
    EXPECT_EQ(R8(0x02007ADF), 0);
    for (uint32_t i = 0; i < 40; ++i) ASSERT_EQ(R8(0x02007A1A + i), i);
    // The flag is 0 by now, so this change must not reach the order in use.
    W8(0x020079F2, 0x77);
    NBtlComposeBattleSprites();
    EXPECT_EQ(R8(0x02007A1A), 0);
}

TEST_F(BattleSpriteCompositionTest, TheHideValueIsTakenOnTheSecondEqualReading) {
    const int readings[] = {0, 5, 5, 5, 0, 3, 4, 4};
    // A value counts only when two successive readings agree. A differing reading gives 0 at once
    // instead of holding the old value, as the single 3 and the first 4 show.
    const int hidden[] = {0, 0, 5, 5, 0, 0, 0, 4};
    for (size_t i = 0; i < std::size(readings); ++i) {
        W8(0x02006290, readings[i]);
        NBtlComposeBattleSprites();
        EXPECT_EQ(BattleComposition.hideValue, hidden[i]) << i;
    }
}

// The expected value is (((source & 0x1FF) - 256) * ((ground y + 104) & 0xFF) >> 8) + 120. Source
// 0x1C0 with ground y 24 gives 192 * 128 >> 8 = 96, and so 216.
TEST_F(BattleSpriteCompositionTest, PartyScreenXSpreadsByGroundY) {
    struct Case {
        int source, groundY, screenX;
    };
    const Case cases[] = {
        {0x1C0, 24, 216},   // (192 x 128) >> 8 + 120
        {0x040, 24, 24},    // (-192 x 128) >> 8 + 120
        {0x3C0, 24, 216},   // only 9 bits of the source
        {0x0BF, 152, 120},  // 152 + 104 wraps to 0
        {0x17F, 25, 183},   // (127 x 129) >> 8 = 63
    };
    // Each figure has a 32-byte record with the source at 0x0200619C, the last source used right
    // after it and the result at 0x0200618A. Where the two sources are equal, the 0xAAAA must
    // survive.
    for (uint32_t p = 0; p < 4; ++p) {
        W16(0x0200619C + 32 * p, 0);
        W16(0x0200619E + 32 * p, 0);
        W16(0x0200618A + 32 * p, 0xAAAA);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // 0xFFFF differs from every source in the table, which forces each case to be computed.
        W16(0x0200619E + 32 * 2, 0xFFFF);
        W16(0x0200619C + 32 * 2, c.source);
        W8(0x0200618C + 32 * 2, c.groundY);
        NBtlScalePartyFigureX();
        EXPECT_EQ(R16(0x0200618A + 32 * 2), static_cast<uint16_t>(c.screenX));
        EXPECT_EQ(R16(0x0200619E + 32 * 2), c.source);
    }
    EXPECT_EQ(R16(0x0200618A), 0xAAAA);  // an unchanged source is not recomputed
    W8(0x0200618C + 32 * 2, 152);        // nor is a changed ground y alone
    NBtlScalePartyFigureX();
    // Ground y 152 would have given 120; 183 is still the last case's result.
    EXPECT_EQ(R16(0x0200618A + 32 * 2), 183);
}

}  // namespace

}  // namespace battle_sprite_composition_test
