// Tile animation, sprite priority, layer scroll and tile block commands (0x64, 0x65, 0x68,
// 0x70-0x75), run from assembled scripts.
#include <algorithm>

#include "native/sprite_table.h"
#include "event_test_support.h"
#include "game/events/tile_commands.h"
#include "game/field/field_game.h"
#include "game/maps/map_loading.h"
#include "native/field_mode.h"
#include "native/map_patches.h"
#include "render/bg_layers.h"
#include "render/texture_slots.h"
#include "support/field_map_folder.h"

namespace tile_commands_test {

namespace {

using Tile = EventTest;

constexpr uint32_t kStates = 0x0200055A;

// The renderer with map 175's picture map of 16 x 16 cells a layer (the fixture holds 0 in
// the cells used here), its cells of both layers spoilt at (x, y): the blocks of the tests
// lie where the renderer keeps a replacement of its own, so a notice of a placed block
// shows in the renderer's cells of that layer.
class RendererCells {
public:
    RendererCells(int x, int y) : cell_(16 * y + x) {
        EXPECT_TRUE(folder_.LoadMapSheet(175, "map_picture.bin.gz"));
        for (uint8_t* cells : GfxGetFieldAtlas().pictureMap) cells[cell_] = 0xEE;
    }
    ~RendererCells() { GfxReleaseTextureSlot(FieldMapFolder::kMapSheetSlot); }
    // The layers whose cell the renderer redrew.
    std::vector<int64_t> Redrawn() const {
        std::vector<int64_t> out;
        for (int layer : {0, 1})
            if (GfxGetFieldAtlas().pictureMap[layer][cell_] != 0xEE) out.push_back(layer);
        return out;
    }

private:
    FieldMapFolder folder_;
    int cell_;
};

TEST_F(Tile, SlotPhaseAndSpeedIgnoringSlotsPastTheEighth) {
    const evtasm::Program p = Load("64 02 07\n65 02 85\n65 03 80\n65 04 05\n64 08 03\n65 09 85\nend: FF");
    EmuMapWrite16(0x02001069 + 26, 0xFFFF);
    EmuMapWrite16(0x02001069 + 39 + 2, 0x1234);
    EXPECT_EQ(CallsUntil(p["end"], 2), 1);
    EXPECT_EQ(EmuMapRead16(0x02001069 + 26), 6) << "frame 3 x 2, high byte 0: the first frame shows";
    EXPECT_EQ(EmuMapRead16(0x0200106B + 26), 0xFFB0);
    EXPECT_EQ(EmuMapRead16(0x0200106B + 39), 0) << "a negated zero";
    EXPECT_EQ(EmuMapRead16(0x0200106B + 52), 0x0050);
    // Slots 8 and 9 would lie past the eight records: nothing is written there.
    EXPECT_EQ(EmuMapRead16(0x02001069 + 104), 0);
    EXPECT_EQ(EmuMapRead16(0x0200106B + 117), 0);
}

TEST_F(Tile, LayerSpeedsAreSignedTimesSixteen) {
    const evtasm::Program p = Load("70 80 7F\n71 FF 01\n72 00 81\n68 03\nend: FF");
    EmuObjSizeSelect = 0;
    EvtRunEventScript();
    EXPECT_EQ(EmuMapRead16(0x02000547), 0xF800);
    EXPECT_EQ(EmuMapRead16(0x02000549), 0x07F0);
    EXPECT_EQ(EmuMapRead16(0x0200054B), 0xFFF0);
    EXPECT_EQ(EmuMapRead16(0x0200054D), 0x0010);
    EXPECT_EQ(EmuMapRead16(0x0200054F), 0x0000);
    EXPECT_EQ(EmuMapRead16(0x02000551), 0xF810);
    // 0x68 sets the sprite priority mode and ends the run for this frame.
    EXPECT_EQ(EmuObjSizeSelect, 3u);
    EXPECT_EQ(Pointer(), p["end"]);
}

// 0x74 writes the block and holds the layer's refresh; 0x75 releases it; the interpreter
// waits until the refresh has been built and transferred.
TEST_F(Tile, BlockHoldsTheRefreshUntilReleased) {
    // The block lies at ROM 0x087CB004, whose cells the renderer puts back from the map.
    const RendererCells renderer(5, 7);
    const evtasm::Program p = Load("74 05 47 02 02 10 11 20 21\nD0 00\n75\nafter: D0 01\nend: FF", 0xFCB001);
    wram::kFieldMapNumber.Set(175);
    MapFieldEffectLatch = 0;
    EmuMapWriteByte(kStates, 5);
    EXPECT_EQ(CallsUntil(p["after"], 1), 1);  // 0x74, 0xD0, then 0x75 ends the frame
    EXPECT_EQ(EmuMapReadByte(0x02014705), 0x10);
    EXPECT_EQ(EmuMapReadByte(0x02014806), 0x21);
    EXPECT_EQ(EmuMapReadByte(0x02001E80) & 1, 1);
    EXPECT_EQ(EmuMapReadByte(kStates), 4);
    EXPECT_EQ(EmuMapReadByte(kStates + 1), 4) << "held by 0x74, released by 0x75";
    EXPECT_EQ(EmuMapReadByte(kStates + 2), 0);
    EXPECT_EQ(renderer.Redrawn(), std::vector<int64_t>{1});  // the renderer is told of the block
    EXPECT_EQ(MapFieldEffectLatch, 0);
    // Nothing runs while a refresh is asked or built.
    EmuMapWriteByte(kStates, 0);
    for (uint8_t s : {4, 3, 2, 1}) {
        EmuMapWriteByte(kStates + 1, s);
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), p["after"]) << int{s};
    }
    EmuMapWriteByte(kStates + 1, 0);
    EvtRunEventScript();
    EXPECT_EQ(EmuMapReadByte(0x02001E80) & 2, 2);
    // 5, 3, 5: 4, 3, 4.
    EmuMapWriteByte(kStates, 5);
    EmuMapWriteByte(kStates + 1, 3);
    EmuMapWriteByte(kStates + 2, 5);
    EXPECT_EQ(EvtCmdReleaseLayerRefreshes(), EvtEnd::AdvanceStop);
    EXPECT_EQ(EmuMapReadByte(kStates), 4);
    EXPECT_EQ(EmuMapReadByte(kStates + 1), 3);
    EXPECT_EQ(EmuMapReadByte(kStates + 2), 4);
}

TEST_F(Tile, BlockWithRefreshAskedSelectsTheLayer) {
    struct Case {
        uint8_t layerBits;
        uint32_t state, map;
        int notice;
    };
    for (const Case& c : {Case{0x00, 0, 0x02010000, 0}, Case{0x40, 1, 0x02014000, 1}, Case{0x80, 2, 0x02018000, 2},
                          Case{0xC0, 2, 0x02018000, 2}}) {
        SCOPED_TRACE(int{c.layerBits});
        PendingReset();
        wram::kFieldMapNumber.Set(175);
        MapFieldEffectLatch = 0;
        // The block lies at ROM 0x087CB004, whose cells the renderer puts back from the map.
        const RendererCells renderer(9, 3);
        char line[64];
        std::snprintf(line, sizeof line, "73 09 %02X 01 01 5A\nend: FF", 3 | c.layerBits);
        const evtasm::Program p = Load(line, 0xFCB001);
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), p["end"]);
        EXPECT_EQ(EmuMapReadByte(kStates + c.state), 4);
        EXPECT_EQ(EmuMapReadByte(c.map + 3 * 256 + 9), 0x5A);
        EXPECT_EQ(renderer.Redrawn(), c.notice == 2 ? std::vector<int64_t>{} : std::vector<int64_t>{c.notice});
        EXPECT_EQ(MapFieldEffectLatch, c.state == 2 ? 1 : 0) << "a layer-3 block on map 175 sets the latch";
        MapFieldEffectLatch = 0;
        EmuMapWriteByte(kStates + c.state, 0);
        EmuMapWriteByte(c.map + 3 * 256 + 9, 0);
    }
}

// A block of no width or height writes nothing, moves the pointer on by 5 and still tells
// the renderer; a block crossing a 64 KB boundary carries into the bank.
TEST_F(Tile, BlockPointerEdges) {
    {
        std::memset(EmuMemory::WorkRam() + 0x10000, 0xAA, 0x10000);
        // The block lies at ROM 0x087D9203, for which the renderer writes a 15 x 15 block of
        // its own.
        const RendererCells renderer(1, 1);
        const evtasm::Program p = Load("74 01 01 00 07\nend: FF", 0xFD9200);
        EvtRunEventScript();
        EXPECT_EQ(Pointer(), p["end"]);
        for (uint32_t a = 0x02010000; a < 0x02020000; ++a)
            if (EmuMapReadByte(a) != 0xAA) FAIL() << std::hex << a;
        EXPECT_EQ(renderer.Redrawn(), std::vector<int64_t>{0});
        EXPECT_EQ(EmuMapReadByte(kStates), 5);
    }
    {
        PendingReset();
        EmuMapWriteByte(kStates, 0);
        const evtasm::Program p = Load("74 10 02 02 03 01 02 03 04 05 06\nD0 05\nend: FF", 0xFAFFF8);
        EXPECT_EQ(p["end"], 0xFB0005u);
        EXPECT_EQ(CallsUntil(p["end"], 1), 1);
        EXPECT_EQ(EmuMapReadByte(0x02010210), 1);
        EXPECT_EQ(EmuMapReadByte(0x02010211), 2);
        EXPECT_EQ(EmuMapReadByte(0x02010410), 5);
        EXPECT_EQ(EmuMapReadByte(0x02010411), 6);
        EXPECT_EQ(EmuMapReadByte(0x02001E80) & 0x20, 0x20) << "the next command came from the next bank";
    }
}

}  // namespace

namespace {

// ---- map block patches --------------------------------------------------------------------

TEST_F(Tile, CopyTileBlockWrapsBothWays) {
    std::vector<uint8_t> map(65536, 0xEE);
    const uint8_t block[] = {3, 2, 1, 2, 3, 4, 5, 6};
    EvtCopyTileBlock(map.data(), block, 255, 255);
    EXPECT_EQ(map[255 * 256 + 255], 1);
    EXPECT_EQ(map[255 * 256 + 0], 2);
    EXPECT_EQ(map[255 * 256 + 1], 3);
    EXPECT_EQ(map[0 * 256 + 255], 4);
    EXPECT_EQ(map[0], 5);
    EXPECT_EQ(map[1], 6);
    EXPECT_EQ(std::count(map.begin(), map.end(), 0xEE), 65536 - 6);
    EvtCopyTileBlock(nullptr, block, 0, 0);
    EvtCopyTileBlock(map.data(), nullptr, 0, 0);
    EXPECT_EQ(map[2], 0xEE);
}

TEST_F(Tile, PatchMapBlockWritesTheBuiltInBlockAndPostsItsSound) {
    EvtPatchMapBlock(27, 38, 2, 0);
    const uint8_t top[] = {0x08, 0x09, 0x0A}, bottom[] = {0x18, 0x19, 0x1A};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(EmuMapReadByte(0x0201261B + i), top[i]);
        EXPECT_EQ(EmuMapReadByte(0x0201271B + i), bottom[i]);
    }
    EXPECT_EQ(EmuMapReadByte(0x0201261A), 0);
    EXPECT_EQ(EmuMapReadByte(0x02001301), 0) << "no sound";
    // Type 3 writes no cell but still plays the effect.
    std::vector<uint8_t> before(EmuMemory::WorkRam() + 0x10000, EmuMemory::WorkRam() + 0x20000);
    EvtPatchMapBlock(27, 38, 3, 1);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), EmuMemory::WorkRam() + 0x10000));
    EXPECT_EQ(EmuMapReadByte(0x02001301), 0x2C);
    EXPECT_EQ(EmuMapReadByte(0x02001302), 0x80);
    EvtPatchMapBlock(0, 0, 0, 0);
    EvtPatchMapBlock(5, 0, 1, 0);
    EXPECT_EQ(EmuMapReadByte(0x02010000), 0x04);
    EXPECT_EQ(EmuMapReadByte(0x02010100), 0x14);
    EXPECT_EQ(EmuMapReadByte(0x02010105), 0x16);
}

}  // namespace

}  // namespace tile_commands_test
