// Handheld-format resources: element addresses inside their data only, unpacking into the
// menu heap, the animation clock, and the sprite attribute buffer with its request list.
#include "menus/handheld_graphics.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "machine/memory_map.h"
#include "menus/menu_entry.h"
#include "support/lz77_encoder.h"
#include "hh_resource_builder.h"

namespace handheld_graphics_test {
namespace {

using namespace hh_resource_builder;

// Gives each test an empty menu heap of 0x4000 bytes carved from the arena, since unpacking
// compressed resources allocates from that heap. Objects built in a test body are destroyed before
// TearDown runs, so their copies go back while the heap still exists.
class HhResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        heap_ = MenuArenaTake(0x4000);
        // A fatal failure here skips the test body, but TearDown still runs, which is why heap_
        // starts out null.
        ASSERT_NE(heap_, nullptr);
        MenuHeapInit(heap_, 0x4000);
    }
    void TearDown() override {
        // The heap is detached before its block goes back to the arena, so the menu heap never
        // points at memory it no longer owns.
        MenuHeapInit(nullptr, 0);
        MenuArenaGive(heap_);
    }
    void* heap_ = nullptr;
};

// Puts the value together byte by byte, so it works at odd addresses and on a host of either byte
// order.
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

TEST_F(HhResourceTest, ElementsLieInsideTheDataAndSizesNeverRunPastIt) {
    // Three tiles of 64 bytes behind an 8-byte header, so tile 2 starts at 8 + 2 * 64. The builder
    // fills tile n with n + 1, hence the 3 read back below.
    cAcg tiles(Keep("t_acg", TileSet(3, 1)));
    ASSERT_NE(tiles.data, nullptr);
    EXPECT_EQ(tiles.ownedCopy, nullptr) << "plain data is used as it stands";
    EXPECT_EQ(tiles.GetTile(2), tiles.data + 8 + 128);
    EXPECT_EQ(tiles.GetTile(2)[0], 3);
    EXPECT_EQ(tiles.GetTile(3), nullptr);
    // A count of 0 asks for everything present: 3 * 64 = 192 bytes.
    EXPECT_EQ(tiles.GetSize(0), 192u);
    EXPECT_EQ(tiles.GetSize(10), 192u) << "clipped to the tiles present";

    // A header that claims more than the data holds.
    Bytes lying = TileSet(2);
    // The header now claims 400, but only two 32-byte tiles follow, so the size must come out as
    // 64.
    PutLe16(lying, 4, 400);
    cAcg liar(Keep("liar_acg", lying));
    EXPECT_EQ(liar.GetSize(0), 64u);

    cAcl palette(Keep("p_acl", Palette({0x1F, 0x3E0, 0x7C00})));
    EXPECT_EQ(Le16(palette.GetColour(2)), 0x7C00);
    EXPECT_EQ(palette.GetColour(3), nullptr);
    EXPECT_EQ(palette.GetSize(0), 6u);

    // 4 x 2 entries holding 1 to 8, two bytes each; entry 7 is the last. The affine map below uses
    // one byte per entry, so the same dimensions take 8 bytes instead of 16.
    cAsc wide(Keep("m_asc", ScreenMap(4, 2)));
    EXPECT_EQ(Le16(wide.GetMapEntry(7)), 8);
    EXPECT_EQ(wide.GetMapEntry(8), nullptr);
    cAsc affine(Keep("a_asc", ScreenMap(4, 2, 2)));
    EXPECT_EQ(*affine.GetMapEntry(5), 6);
    EXPECT_EQ(affine.GetSize(0), 8u);

    // An explicit length bounds data that would otherwise run to the end of its storage.
    cAcl shortened(MenuProgramData("p_acl"), 12);
    EXPECT_NE(shortened.GetColour(1), nullptr);
    EXPECT_EQ(shortened.GetColour(2), nullptr);
}

TEST_F(HhResourceTest, CompressedDataIsUnpackedIntoTheHeapAndFreedOnReloadAndDestruction) {
    const Bytes plain = Palette({1, 2, 3, 4});
    const uint8_t* packed = Keep("packed_acl", Lz77Encode(plain));
    // Allocating and freeing at once reveals the address an empty heap hands out first. The same
    // request at the end must get it again, which a leaked copy at the heap's start would prevent.
    void* firstFree = MenuHeapAlloc(4);
    MenuHeapFree(firstFree);
    {
        cAcl palette(packed);
        ASSERT_NE(palette.ownedCopy, nullptr);
        EXPECT_EQ(palette.data, palette.ownedCopy);
        EXPECT_EQ(palette.dataBytes, plain.size());
        EXPECT_EQ(Le16(palette.GetColour(3)), 4);
        // Loading null releases the unpacked copy and leaves the object empty; the load after it
        // gives the destructor a copy to free as well.
        palette.Load(nullptr);
        EXPECT_EQ(palette.data, nullptr);
        EXPECT_EQ(palette.ownedCopy, nullptr);
        palette.Load(packed);
    }
    void* again = MenuHeapAlloc(4);
    EXPECT_EQ(again, firstFree) << "every unpacked copy went back to the heap";
    MenuHeapFree(again);
}

TEST_F(HhResourceTest, FramesAndAnimationsOutsideTheDataGiveNothing) {
    Bytes b = FrameList({{{0, 0, 1}}, {{0, 0, 2}, {0, 0, 3}}}, {{{1, 4}}});
    cAob frames(Keep("f_aob", b));
    ASSERT_NE(frames.GetFrame(1), nullptr);
    EXPECT_EQ(Le16(frames.GetFrame(1)), 2);
    // A frame is a 16-bit sprite count followed by 6-byte sprites. Skipping 2 + 6 reaches the
    // second sprite, and 4 more its third attribute.
    EXPECT_EQ(Le16(frames.GetFrame(1) + 2 + 6 + 4), 3);
    EXPECT_NE(frames.GetAnimation(0), nullptr);

    // A frame whose sprite count runs past the data, a table index beyond the data.
    Bytes broken = b;
    // Offsets in this format count 16-bit units, hence the doubling. The value at byte 8 leads to
    // the frame table, whose first entry leads to frame 0, and its sprite count becomes 500, or
    // 3000 bytes of sprites.
    PutLe16(broken, 2 * Le16(broken.data() + 2 * Le16(broken.data() + 8)), 500);
    cAob bad(Keep("bad_aob", broken));
    EXPECT_EQ(bad.GetFrame(0), nullptr);
    // Bounds are checked for each frame on its own, so the damaged frame 0 does not take frame 1
    // with it.
    EXPECT_NE(bad.GetFrame(1), nullptr);
    EXPECT_EQ(bad.GetFrame(4000), nullptr);
    EXPECT_EQ(bad.GetAnimation(4000), nullptr);
}

// ---- animation ------------------------------------------------------------------------

struct AnimationCase {
    const char* name;
    uint16_t flags;
    std::vector<Step> steps;
    // Per call of Advance: the step after it and the frame it showed.
    std::vector<std::pair<int, int>> calls;
    bool playingAfter;
};

TEST_F(HhResourceTest, AnimationStepsOnAtTheirDurationsAndShowsTheChangeFromTheNextCall) {
    const std::vector<AnimationCase> cases = {
        {"looping 2, 3", cAobAnm::kPlaying | cAobAnm::kLoop, {{0, 2}, {1, 3}},
         {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}}, true},
        {"once 2, 3", cAobAnm::kPlaying, {{0, 2}, {1, 3}},
         {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 1}}, false},
        {"duration 0 holds", cAobAnm::kPlaying | cAobAnm::kLoop, {{1, 0}, {0, 1}}, {{0, 1}, {0, 1}, {0, 1}}, true},
        {"not playing", cAobAnm::kLoop, {{1, 1}, {0, 1}}, {{0, 1}, {0, 1}}, false},
    };
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint8_t* data = Keep("anim_aob", FrameList({{{0, 0, 10}}, {{0, 0, 11}}}, {c.steps}));
        cAobAnm player(data);
        player.Play(0, c.flags);
        EXPECT_EQ(player.frame, 0);
        for (size_t i = 0; i < c.calls.size(); ++i) {
            // Advance returns the frame that was current before it moves the clock. With durations
            // 2 and 3, call 2 already moves to step 1 but still shows frame 0; frame 1 appears
            // from call 3. Without looping, the end returns step to 0 while frame 1 stays on show.
            const uint8_t* shown = player.Advance();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(player.step, c.calls[i].first) << "call " << i + 1;
            // Offset 6 is the first sprite's third attribute: 2 bytes of count plus two
            // attributes. The frames carry 10 and 11 there, so the value tells which one was
            // shown.
            EXPECT_EQ(Le16(shown + 6), 10 + c.calls[i].second) << "call " << i + 1;
        }
        EXPECT_EQ((player.playFlags & cAobAnm::kPlaying) != 0, c.playingAfter);
    }
}

TEST_F(HhResourceTest, SetStepClampsToTheLastStep) {
    cAobAnm player(Keep("anim_aob", FrameList({{{0, 0, 10}}, {{0, 0, 11}}}, {{{0, 2}, {1, 3}}})));
    player.Play(0, cAobAnm::kPlaying);
    // A nonzero clock makes the reset by SetStep visible.
    player.time = 0x12345;
    player.SetStep(9);
    EXPECT_EQ(player.step, 1);
    EXPECT_EQ(player.time, 0u);
    EXPECT_EQ(player.GetFrame(), 1);
    // Unlike Advance, SetStep switches the frame data at once, with no further call needed.
    EXPECT_EQ(Le16(player.frameData + 6), 11);
}

// ---- sprite attribute buffer -------------------------------------------------------

struct SpriteCase {
    const char* name;
    uint32_t flags;
    Sprite sprite;
    uint32_t word0, attr2;
};

TEST(MenuArenaTest, BlocksHoldTheirWholeRequestWithoutOverlapping) {
    const uint32_t sizes[] = {1, 17, 16, 33, 15};
    // All blocks are held together until the end, so no request can be served from one just given
    // back.
    uint8_t* blocks[std::size(sizes)] = {};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        blocks[i] = static_cast<uint8_t*>(MenuArenaTake(sizes[i]));
        ASSERT_NE(blocks[i], nullptr) << sizes[i];
    }
    for (size_t i = 0; i < std::size(sizes); ++i) {
        for (size_t j = 0; j < std::size(sizes); ++j) {
            if (i != j) {
                // Blocks may come in any order, so either one may lie below the other; touching
                // ends are allowed.
                EXPECT_TRUE(blocks[i] + sizes[i] <= blocks[j] || blocks[j] + sizes[j] <= blocks[i]) << i << " " << j;
            }
        }
    }
    for (uint8_t* b : blocks) MenuArenaGive(b);
}

// The arena lives as long as the process and reuses freed blocks whole, so in a shard the
// earlier tests' free blocks would serve these requests; a process of its own starts from
// an empty arena, where blocks are laid out one after the other in 16-byte steps.
// Answers 0, or which request broke the layout.
int TakeFromAFreshArena() {
    const uint32_t sizes[] = {17, 1, 16, 33, 15};
    // Each distance is the preceding request rounded up to 16: 17 gives 32, 1 and 16 give 16, and
    // 33 gives 48. The last request has no successor to measure it by.
    const std::ptrdiff_t steps[] = {32, 16, 16, 48};
    uint8_t* previous = static_cast<uint8_t*>(MenuArenaTake(sizes[0]));
    if (previous == nullptr) return 1;
    for (size_t i = 1; i < std::size(sizes); ++i) {
        uint8_t* block = static_cast<uint8_t*>(MenuArenaTake(sizes[i]));
        if (block == nullptr || block - previous != steps[i - 1]) return 1 + static_cast<int>(i);
        previous = block;
    }
    return 0;
}

TEST(MenuArenaDeathTest, AFreshArenaRoundsEachRequestUpToSixteenBytes) {
    // The threadsafe style runs the test program anew for the child instead of only forking, so
    // the child does not inherit an arena already used by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(TakeFromAFreshArena()), ::testing::ExitedWithCode(0), "");
}

TEST(OamBufferTest, PlacesSpritesByObjectPositionFlagsTileBaseAndPalette) {
    // Object at (100, 50), tile base 5, palette offset 3, affine offset 2.
    const std::vector<SpriteCase> cases = {
        // 16 x 16 (shape 0, size 1) at offset (0, 0), own priority bits 3 dropped.
        {"plain", 0x0402, {0x0300, 0x4000, 0x1C07}, (0x0700u | 0x0032) | (0x4000u | 100) << 16, 0x480Cu},
        {"mirrored x: -12 - 16 - 0", OamObject::kMirrorX, {0x0000, 0x4000, 0x0001}, 0x0032u | (0x5000u | 72) << 16, 0x3006u},
        {"mirrored y: -(4 + 16)", OamObject::kMirrorY, {0x0004, 0x4000, 0x0001}, 0x001Eu | (0x6000u | 100) << 16, 0x3006u},
        // 16 x 8 (shape 1, size 0): h = 8; affine and mode bits of a0 dropped, objFlags' kept.
        {"mirrored x, 16 x 8", OamObject::kMirrorX | 0x0800, {0x4300, 0x0002, 0}, (0x4800u | 0x32) | (0x1000u | 78) << 16, 0x3005u},
        {"affine: index + 2", 0x0100, {0x0000, 0x4000 | 3 << 9, 0}, (0x0100u | 0x32) | (0x4000u | 5 << 9 | 100) << 16, 0x3005u},
        {"offsets wrap to 8 and 9 bits", 0, {0x00F0, 0x01F0, 0}, 0x0022u | 84u << 16, 0x3005u},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes list;
        PushLe16(list, 1);
        PushLe16(list, c.sprite.a0);
        PushLe16(list, c.sprite.a1);
        PushLe16(list, c.sprite.a2);
        OamBuffer oam;
        OamObject o;
        o.x = 100;
        o.y = 50;
        o.tileBase = 5;
        o.paletteOffset = 3;
        o.affineOffset = 2;
        o.objFlags = c.flags;
        o.sprites = list.data();
        // The result is the number of entries still free, 128 - 1. Each case has a fresh buffer,
        // so its sprite lands in entry 0.
        EXPECT_EQ(oam.AddSprites(o), 127);
        EXPECT_EQ(oam.Entries()[0], c.word0);
        EXPECT_EQ(oam.Entries()[1] & 0xFFFF, c.attr2);
    }
}

TEST(OamBufferTest, FillsToTheLastEntryThenRefusesAndHidesOnlyDroppedEntries) {
    Bytes list;
    PushLe16(list, 100);
    for (int i = 0; i < 100; ++i) {
        PushLe16(list, 0);
        PushLe16(list, static_cast<uint32_t>(i));
        PushLe16(list, 0);
    }
    OamObject o;
    o.sprites = list.data();
    OamBuffer oam;
    EXPECT_EQ(oam.previousCount, 128);
    EXPECT_EQ(oam.Entries()[0], 0x0200u) << "constructed hidden";
    // Both calls pass 100 sprites: the first leaves 28 entries and the second fills those and
    // drops its remaining 72. Only a call that finds the buffer already full answers -1.
    EXPECT_EQ(oam.AddSprites(o), 28);
    EXPECT_EQ(oam.AddSprites(o), 0) << "filled to 128";
    EXPECT_EQ(oam.count, 128);
    EXPECT_EQ(oam.AddSprites(o), -1);
    // Each sprite's x is its index in the list, so 27 in the last entry shows which sprite got
    // there.
    EXPECT_EQ(oam.Entries()[2 * 127] >> 16, 27u) << "the second list stopped at sprite 28";
    // Finish answers the bytes to transfer: 8 for each entry, over the larger of this frame's
    // count and the previous one's. It then makes this count the previous one and starts again
    // from 0.
    EXPECT_EQ(oam.Finish(), 1024u);

    Bytes three;
    PushLe16(three, 3);
    for (int i = 0; i < 3; ++i) {
        PushLe16(three, 0x10);
        PushLe16(three, 0x20);
        PushLe16(three, 0);
    }
    o.sprites = three.data();
    EXPECT_EQ(oam.AddSprites(o), 125);
    // Only 3 entries are in use, but the 125 left from the last frame must be sent too, now
    // hidden, or their old sprites would stay on screen.
    EXPECT_EQ(oam.Finish(), 1024u) << "the previous frame's 128 entries";
    EXPECT_EQ(oam.Entries()[2 * 2], 0x00200010u);
    for (int i = 3; i < 128; ++i) ASSERT_EQ(oam.Entries()[2 * i], 0x0200u) << i;
    EXPECT_EQ(oam.previousCount, 3);
    EXPECT_EQ(oam.count, 0);
    // Nothing was added, so just the 3 entries of the frame before need hiding: 3 * 8 bytes. After
    // that both counts are 0 and there is nothing to send.
    EXPECT_EQ(oam.Finish(), 24u);
    EXPECT_EQ(oam.Finish(), 0u);

    o.sprites = nullptr;
    EXPECT_EQ(oam.AddSprites(o), 128) << "an empty list adds nothing";
}

TEST(OamRequestListTest, FlushesByPriorityThenDescendingKeyNewerLastAmongEqualKeys) {
    // Queued objects point into these bytes, so the lists must outlive the flush.
    std::vector<Bytes> lists;
    OamRequestList requests;
    struct Req {
        uint32_t priority, key;
    };
    const std::vector<Req> order = {{2, 5}, {0, 1}, {0, 9}, {1, 3}, {0, 9}, {0, 4}};
    for (size_t i = 0; i < order.size(); ++i) {
        Bytes l;
        PushLe16(l, 1);
        PushLe16(l, 0);
        PushLe16(l, static_cast<uint32_t>(i));  // x = request number
        PushLe16(l, 0);
        lists.push_back(l);
    }
    for (size_t i = 0; i < order.size(); ++i) {
        OamObject o;
        // The priority reaches the list through the low bits of the object's flags; only the key
        // is passed separately.
        o.objFlags = order[i].priority;
        o.sprites = lists[i].data();
        ASSERT_TRUE(requests.Add(o, order[i].key));
    }
    OamBuffer oam;
    requests.Flush(oam);
    ASSERT_EQ(oam.count, 6);
    // Priority 0 comes first with keys 9, 9, 4, 1, which are requests 2, 4, 5, 1; then priority 1
    // with request 3 and priority 2 with request 0.
    const int expected[] = {2, 4, 5, 1, 3, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(oam.Entries()[2 * i] >> 16 & 0x1FF, static_cast<uint32_t>(expected[i])) << i;

    OamBuffer again;
    requests.Flush(again);
    EXPECT_EQ(again.count, 0) << "flushing empties the list";

    OamObject o;
    // Taking the full capacity right after a flush also shows that the six flushed nodes became
    // available again.
    for (int i = 0; i < OamRequestList::kNodes; ++i) ASSERT_TRUE(requests.Add(o, 0));
    EXPECT_FALSE(requests.Add(o, 0));
    requests.Clear();
    EXPECT_TRUE(requests.Add(o, 0));
}

TEST(MenuProgramDataTest, KeepsACopyByNameReplacesItAndRemovesIt) {
    const Bytes first = {1, 2, 3};
    ASSERT_TRUE(MenuRegisterProgramData("menu_test_data", first.data(), 3));
    uint32_t bytes = 0;
    const uint8_t* kept = MenuProgramData("menu_test_data", &bytes);
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(EmuHostAddress(kept), 0u) << "raw-addressable";
    EXPECT_EQ(bytes, 3u);
    const Bytes second = {9, 8, 7, 6, 5};
    ASSERT_TRUE(MenuRegisterProgramData("menu_test_data", second.data(), 5));
    // The pointer is fetched again because the one from before the replacement must not be relied
    // on.
    kept = MenuProgramData("menu_test_data", &bytes);
    EXPECT_EQ(bytes, 5u);
    EXPECT_EQ(kept[4], 5);
    // Null data with length 0 removes the name and counts as success; a later lookup answers null
    // and sets the size to 0.
    EXPECT_TRUE(MenuRegisterProgramData("menu_test_data", nullptr, 0));
    EXPECT_EQ(MenuProgramData("menu_test_data", &bytes), nullptr);
    EXPECT_EQ(bytes, 0u);
}

}  // namespace
}  // namespace handheld_graphics_test
