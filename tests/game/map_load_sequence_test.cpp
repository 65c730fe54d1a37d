// The field map load: its steps in their fixed order for a map change, a same-map reload
// and the first load after a saved game, and the bytes it leaves for the field loop. The
// steps show in memory, and in what each of the load's two frame ends finds.
#include <memory>
#include <vector>

#include "native/sprite_table.h"
#include "field_test_support.h"
#include "game/maps/map_loading.h"
#include "machine/display_regs.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "native/overlap_sprites.h"
#include "render/bg_layers.h"
#include "render/texture_slots.h"
#include "support/field_map_folder.h"
#include "support/map_data_set.h"
#include "support/rom_image.h"
#include "wram/native.h"

namespace map_load_sequence_test {

namespace {

using namespace fieldtest;

constexpr uint32_t kPropertyTable = 0x086E1880;

// Map 0x0010's tile sheet is the fixture with a map picture of 16 x 16 cells a layer:
// layer 0 holds 5 at cell (2, 3), layer 1 holds 7 at cell (4, 1).
constexpr uint16_t kPictureMap = 0x0010;
constexpr int kLayer0Cell = 3 * 16 + 2, kLayer1Cell = 1 * 16 + 4;

// What a frame end of the load finds: the map in use, the fade control, and the cells of
// the renderer's two layers that the picture map sets.
struct FrameEnd {
    uint16_t map;
    uint8_t fade;
    uint8_t cell0, cell1;
    bool operator==(const FrameEnd&) const = default;
};
std::vector<FrameEnd> g_frameEnds;

void RecordFrameEnd() {
    const FieldAtlas& a = GfxGetFieldAtlas();
    g_frameEnds.push_back(
        {R16(0x02000082), R8(0x0200004A), a.pictureMap[0][kLayer0Cell], a.pictureMap[1][kLayer1Cell]});
}

// The renderer's cells before a load: neither the map's picture nor empty.
void SpoilRendererCells() {
    FieldAtlas& a = GfxGetFieldAtlas();
    a.pictureMap[0][kLayer0Cell] = a.pictureMap[1][kLayer1Cell] = 0xEE;
}

// The fixed-colour ramp the line set-up of every load writes into work RAM (each step
// twice), and the interpreter call counter, which the four sprite tile upload passes
// leave at 3.
constexpr uint32_t kFixedColourRamp = 0x0200890C;
constexpr uint32_t kEventCallCounter = 0x02000047;

// Plants values the load must overwrite in the ramp and the call counter.
void SpoilLoadMarks() {
    for (uint32_t i = 0; i < 4; ++i) W8(kFixedColourRamp + i, 0);
    W8(kEventCallCounter, 0x40);
}

// The line set-up ran and the four upload passes ran.
void ExpectLoadMarks() {
    EXPECT_EQ(Read(kFixedColourRamp, 4), (Bytes{0xFC, 0xFC, 0xF8, 0xF8})) << "the line data were set up";
    EXPECT_EQ(R8(kEventCallCounter), 3) << "the sprite tiles were uploaded in four passes";
}

// A byte of the last map-object record, which the map-object set-up of a map change
// clears with every other map-object record; a reload keeps it.
constexpr uint32_t kMapObjectByte = 0x02000867 + 41 * 47 + 36;
// A cell of the object grid no object of these tests stands on: the object graphics reset
// of every load empties the grid before it is built.
constexpr uint32_t kFarGridCell = 0x02002000 + 0x2A35;

class MapLoadTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        rom_ = std::make_unique<RomImageSandbox>();
        RomImageSandbox::At(0x087A0000) = 0xFF;  // the idle script stops in place
        SaveLoadPending = 0;
        MapFieldEffectLatch = 0;
        NFldSnapshotEnable = 0;
        // The load reads the sheet itself, with the layer sizes of the map's record.
        for (int s = 146; s <= 155; ++s) GfxReleaseTextureSlot(s);
        maps_.PutMapSheet(kPictureMap, "map_picture.bin.gz");
        g_frameEnds.clear();
        g_onFrame = RecordFrameEnd;
    }
    void TearDown() override {
        SaveLoadPending = 0;
        for (int s = 146; s <= 155; ++s) GfxReleaseTextureSlot(s);
        rom_.reset();
        FieldTest::TearDown();
    }
    static void RequestMap(uint16_t destination, uint8_t options = 0, bool reload = false) {
        W16(0x02001F64, destination);
        W8(0x020011FA, options);
        W8(0x02000058, reload ? 1 : 0);
        W8(0x02000084, 1);
    }
    static void PlantRecord(uint16_t map, uint32_t offset, uint8_t value) {
        RomImageSandbox::At(kPropertyTable + 33u * map + offset) = value;
    }
    std::unique_ptr<RomImageSandbox> rom_;
    FieldMapFolder maps_;
};

// ---- the three modes ----------------------------------------------------------------------------

TEST_F(MapLoadTest, AMapChangeRunsEveryStepInOrder) {
    for (uint32_t n = 0; n < 16; ++n) W8(Obj(41 * n, 16), 0x47);  // the characters' poses
    W8(kMapObjectByte, 0x5A);
    W8(kFarGridCell, 0x12);
    SpoilLoadMarks();
    SpoilRendererCells();
    // An overlap sprite and image of the map before: the load's overlap reset drops them.
    W16(wram::kOverlapSpriteList, 0x0040);
    EmuMapWrite32(wram::kOverlapImageTable + 4 * 9, 0x40000210);
    RequestMap(kPictureMap);
    MapLoadFieldMap();
    ExpectLoadMarks();
    // Two frames end: the blank, before anything of the new map is in place, and the one
    // after the map's set-up, before the fade-in is asked for. By then the renderer holds
    // the map file's layer cells.
    EXPECT_EQ(g_frameEnds, (std::vector<FrameEnd>{{0x0000, 0x00, 0xEE, 0xEE}, {kPictureMap, 0x00, 5, 7}}));
    EXPECT_EQ(R16(wram::kOverlapSpriteList), 0x8000);
    EXPECT_EQ(EmuMapRead32(wram::kOverlapImageTable + 4 * 9), kOverlapNoImage);
    EXPECT_EQ(R8(kMapObjectByte), 0) << "the map objects were set up anew";
    EXPECT_EQ(R8(kFarGridCell), 0xFF) << "the grid was emptied before it was built";
    // Each listed object's frame is selected anew (the planted pose is replaced) and its
    // shown pose settled from it.
    const uint32_t listed = R8(0x020000DD) / 2;
    ASSERT_GE(listed, 1u);
    EXPECT_EQ(R8(0x020000DC), R8(0x020000DD));
    for (uint32_t i = 0; i < listed; ++i) {
        const uint32_t o = R16(0x02000803 + 2 * i);
        EXPECT_NE(R8(Obj(o, 16)), 0x47) << "the frame of object " << o << " was selected";
        EXPECT_EQ(R8(Obj(o, 15)), R8(Obj(o, 16))) << "shown pose := pose";
    }
    EXPECT_EQ(R16(0x02000082), kPictureMap);
}

TEST_F(MapLoadTest, AReloadSkipsTheMapChangeSteps) {
    W16(0x02000082, kPictureMap);
    W8(kMapObjectByte, 0x5A);
    SpoilLoadMarks();
    SpoilRendererCells();
    RequestMap(0x0020, 0, true);
    MapLoadFieldMap();
    ExpectLoadMarks();
    // The same fixed chain runs, with its two frame ends; the map change's own steps (the
    // destination taken as the current map, the map-object set-up) do not.
    EXPECT_EQ(g_frameEnds, (std::vector<FrameEnd>{{kPictureMap, 0x00, 0xEE, 0xEE}, {kPictureMap, 0x00, 5, 7}}));
    EXPECT_EQ(R16(0x02000082), kPictureMap);
    EXPECT_EQ(R8(kMapObjectByte), 0x5A);
}

TEST_F(MapLoadTest, APendingSavedGameIsUnpackedAndTheGridAndSlotsAreRebuiltAfterIt) {
    SaveLoadPending = 1;
    W8(kFarGridCell, 0x12);
    SpoilLoadMarks();
    RequestMap(0x0010);
    MapLoadFieldMap();
    ExpectLoadMarks();
    EXPECT_EQ(g_frameEnds.size(), 2u) << "the unpacking ends no frame of its own";
    EXPECT_EQ(SaveLoadPending, 0) << "the last piece clears the flag";
    EXPECT_EQ(R8(kFarGridCell), 0xFF) << "the object grid holds nothing but the objects' marks";
}

// What a reload keeps and a map change resets; both set flag 0x1B6 while loading.
TEST_F(MapLoadTest, AReloadKeepsWhatAMapChangeResets) {
    const EmuDisplayDefaultsState defaults = EmuDisplayDefaults;
    const FieldDisplayModesState modes = FieldDisplayModes;
    const uint32_t sizeSelect = EmuObjSizeSelect;
    for (const bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "reload" : "map change");
        PendingReset();
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        W16(0x020000E5, 0);
        W8(0x020000E7, 0xFB);  // an event runs: the party refresh stays out of the picture
        W16(0x02000082, 0x0020);
        W8(0x02000520, 0x77);              // the record of the map the party is on
        PlantRecord(0x30, 0, 0x11);        // and of the destination
        W8(0x02001FD3 + 2, 9);             // character 1's saved tile
        W16(Obj(41, 3), 0x0999);
        W16(0x02001127, 2);                // one opened door
        W8(0x0200078B, 0x12);
        W16(0x0200078C, 0x3456);
        W16(0x02001EBE, 0xA5A5);           // event flags 0x1F0-0x1FF
        W8(0x02000743, 1);                 // enter facing right
        W8(kMapObjectByte, 0x5A);
        EmuDisplayDefaults.dispcntExtraBits = 0;  // the field display flags, changed since
        FieldDisplayModes.layer1PriorityOn = FieldDisplayModes.layer2PriorityOn = 0;
        EmuObjSizeSelect = 3;
        RequestMap(0x0030, 0, reload);
        MapLoadFieldMap();
        EXPECT_EQ(EmuDisplayDefaults.dispcntExtraBits, reload ? 0 : 1);
        // The map's own display set-up, which every load runs, sets these again either way.
        EXPECT_EQ(FieldDisplayModes.layer1PriorityOn, 1);
        EXPECT_EQ(FieldDisplayModes.layer2PriorityOn, 1);
        EXPECT_EQ(EmuObjSizeSelect, 0u);
        EXPECT_EQ(R16(0x02000082), reload ? 0x0020 : 0x0030);
        EXPECT_EQ(R8(0x02000520), reload ? 0x77 : 0x11);
        EXPECT_EQ(R16(Obj(41, 3)), reload ? 0x0999 : 9 * 16);
        EXPECT_EQ(R16(0x02001127), reload ? 2 : 0);
        EXPECT_EQ(R8(0x0200078B), reload ? 0x12 : 0);
        EXPECT_EQ(R16(0x0200078C), reload ? 0x3456 : 0);
        EXPECT_EQ(R16(0x02001EBE), reload ? 0xA5A5 : 0);
        EXPECT_EQ(R8(0x02000085), reload ? 0 : 1);
        EXPECT_EQ(R8(kMapObjectByte), reload ? 0x5A : 0) << "the map-object set-up";
        EXPECT_EQ(R8(0x02001EB6) & 0x40, reload ? 0x40 : 0) << "flag 0x1B6";
        const uint16_t leader = R16(0x02000803);
        EXPECT_EQ(R8(Obj(leader, 24)), reload ? 0 : 1) << "the leader's facing";
    }
    EmuDisplayDefaults = defaults;
    FieldDisplayModes = modes;
    EmuObjSizeSelect = sizeSelect;
}

TEST_F(MapLoadTest, APendingLoadKeepsTheSavedDoorsAndFlags) {
    SaveLoadPending = 1;
    W16(0x02001127, 2);
    W16(0x02001129, 0x0504);  // a door at (4, 5)
    W16(0x02001EBE, 0x5A5A);
    W8(0x0200053C, 7);        // the map has music; the saved music is restored instead
    RequestMap(0x0010);
    PlantRecord(0x10, 28, 7);
    MapLoadFieldMap();
    EXPECT_EQ(R8(0x02010504), 0x08) << "the saved door was replayed";
    EXPECT_EQ(R8(0x02001300), 0) << "no music command of the map";
    EXPECT_EQ(R8(0x02001F80), 0);
}

TEST_F(MapLoadTest, TheDestinationIsMaskedTo9BitsOnAMapChange) {
    PlantRecord(5, 0, 0x42);
    RequestMap(0x0E05);
    MapLoadFieldMap();
    EXPECT_EQ(R16(0x02001F64), 0x0005);
    EXPECT_EQ(R16(0x02000082), 0x0005);
    EXPECT_EQ(R8(0x02000520), 0x42) << "map 5's record";
}

TEST_F(MapLoadTest, EntryOptionsSkipTheFadeInOrKeepTheScroll) {
    struct Case {
        uint8_t options;
        uint8_t fade, brightness;
        bool scrollKept;
    } const cases[] = {{0x00, 0x10, 0x10, false}, {0x40, 0x00, 0x00, false}, {0x20, 0x10, 0x10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        PendingReset();
        W8(0x0200004A, 0);  // the fade-out has ended
        W8(0x0200004C, 0xF0);
        W8(0x0200005B, 0x77);       // fraction byte of layer 1's x position
        W16(0x02000547, 0x1234);    // layer 1's x rate
        W8(0x02000585, 3);          // a strip state
        for (uint32_t a = 0x02000086; a < 0x0200008C; ++a) W8(a, 0x55);  // the layer size masks
        RequestMap(0x0010, c.options);
        MapLoadFieldMap();
        EXPECT_EQ(R8(0x0200004A), c.fade);
        EXPECT_EQ(R8(0x0200004C), c.brightness);
        EXPECT_EQ(R8(0x0200005B), c.scrollKept ? 0x77 : 0);
        EXPECT_EQ(R16(0x02000547), c.scrollKept ? 0x1234 : 0);
        // The initial screen's strips are taken by its flushes, whatever the scroll did.
        EXPECT_EQ(R8(0x02000585), 0);
        // The scroll reset sets the layer sizes from the map's record (zero: 16 x 16).
        EXPECT_EQ(Read(0x02000086, 6), Bytes(6, c.scrollKept ? 0x55 : 0x0F));
        EXPECT_EQ(R8(0x020011FA), 0);
    }
}

// The party gathers on the leader only while no event runs.
TEST_F(MapLoadTest, ThePartyIsRefreshedOnlyAtTheIdleScriptPointer) {
    struct Case {
        uint16_t low;
        uint8_t bank;
        bool refreshed;
    } const cases[] = {{0x0000, 0xFA, true}, {0x0001, 0xFA, false}, {0x0000, 0xFB, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low + c.bank * 0x10000);
        W16(0x020000E5, c.low);
        W8(0x020000E7, c.bank);
        W8(0x02001FC0, 3);          // the leader enters at (3, 4)
        W8(0x02001FC1, 4);
        W16(Obj(5 * 41, 3), 0x0999);  // character 5 stands elsewhere
        RequestMap(0x0010, 0, true);
        MapLoadFieldMap();
        EXPECT_EQ(R16(Obj(5 * 41, 3)), c.refreshed ? 0x30 : 0x0999);
    }
}

TEST_F(MapLoadTest, TheFlagAreaIsCopiedOnTheFirstEntryToMap0x150OfACycle) {
    for (uint32_t i = 0; i < 288; ++i) W8(0x02001E40 + i, i);
    RequestMap(0x0150);
    MapLoadFieldMap();
    EXPECT_EQ(MapFlagAreaCopied, 1);
    const Bytes first = Read(0x02001E40, 288);
    EXPECT_EQ(Bytes(SaveFlagCopy, SaveFlagCopy + 288), first);

    W8(0x02001E40, 0xEE);
    RequestMap(0x0150);
    MapLoadFieldMap();
    EXPECT_EQ(SaveFlagCopy[0], first[0]) << "a second entry copies nothing";

    MapFlagAreaCopied = 0;  // the map cycle restarted
    RequestMap(0x0150);
    MapLoadFieldMap();
    EXPECT_EQ(SaveFlagCopy[0], 0xEE);

    MapFlagAreaCopied = 0;
    RequestMap(0x0151);
    W8(0x02001E40, 0x11);
    MapLoadFieldMap();
    EXPECT_EQ(MapFlagAreaCopied, 0) << "other maps copy nothing";
    EXPECT_EQ(SaveFlagCopy[0], 0xEE);
}

TEST_F(MapLoadTest, TheBytesLeftForTheFieldLoop) {
    for (const uint8_t before : {0x00, 0xFF}) {
        for (const uint32_t a : {0x02000057u, 0x02000056u, 0x0200055Eu, 0x02000567u, 0x0200005Au, 0x0200055Au,
                                 0x0200055Bu, 0x0200055Cu, 0x020000BBu, 0x020000BAu, 0x0200077Bu})
            W8(a, 0x33);
        W8(0x02001F55, before);
        W8(0x02001FC0, 0x21);  // the entry tile, taken as the camera tile (no scroll limits)
        W8(0x02001FC1, 0x13);
        MapFieldEffectLatch = 1;
        const uint8_t mode = EmuScreenMode;
        RequestMap(0x0010, 0x20);
        MapLoadFieldMap();
        EXPECT_EQ(R8(0x02001F55) & 0x80, 0x80) << "event flag 0x6AF";
        EXPECT_EQ(MapFieldEffectLatch, 0);
        for (const uint32_t a : {0x02000084u, 0x02000058u, 0x020011FAu, 0x02000057u, 0x02000056u, 0x0200055Eu,
                                 0x02000567u, 0x0200005Au, 0x0200055Au, 0x0200055Bu, 0x0200055Cu, 0x020000BBu,
                                 0x020000BAu, 0x0200077Bu})
            EXPECT_EQ(R8(a), 0) << std::hex << a;
        // The load asks for a party rebuild; a map change's object set-up rebuilds the party
        // list at once and takes the request.
        EXPECT_EQ(R8(0x02000798), 0);
        EXPECT_EQ(R8(0x02000047), 3);
        EXPECT_EQ(R8(0x02000541), 0x21);
        EXPECT_EQ(R8(0x02000542), 0x13);
        EXPECT_EQ(Read(0x0200058B, 6), (Bytes{0x00, 0x58, 0x00, 0x60, 0x00, 0x68}));
        EXPECT_EQ(R8(0x03007100), 0x80) << "forced blank";
        EXPECT_EQ(R8(0x03007200), 0x00) << "interrupts off";
        EXPECT_EQ(EmuScreenMode, mode) << "the screen mode is the caller's";
    }
}

// ---- end to end on the one-map data set ------------------------------------------------------------

// The data set's map entered through an exit, then reloaded as after a battle. The layer
// sizes and the camera tile come from the map's record and the entry tile; the map's two
// objects from the object table, their flag set.
TEST_F(MapLoadTest, TheDataSetsMapIsEnteredAndReloaded) {
    mapdata::PlantRom();
    mapdata::PlantParty();
    mapdata::PlantMapObjects();
    W8(0x02001FC0, 12);  // the entry tile
    W8(0x02001FC1, 20);
    W8(0x02000743, 2);   // facing down
    W8(Obj(0, 16), 0x33);
    RequestMap(mapdata::kMap, 0x80);  // as a map exit asks
    MapLoadFieldMap();

    EXPECT_EQ(R16(0x02000082), mapdata::kMap);
    EXPECT_EQ(R8(0x02000520), 0x05) << "the map's property record";
    EXPECT_EQ(Read(0x02000086, 6), (Bytes{0x1F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F})) << "the record's layer sizes";
    EXPECT_EQ(Read(0x02001F66, 2), (Bytes{12, 20})) << "the entry tile, inside the scroll area";
    // The party stands on the entry tile, facing down, listed before the camera and the
    // map's objects; every object in use has a slot.
    EXPECT_EQ(R16(0x02000803), 0);
    EXPECT_EQ(R16(Obj(0, 3)), 12 * 16);
    EXPECT_EQ(R16(Obj(0, 6)), 20 * 16);
    EXPECT_EQ(R16(Obj(41, 3)), 12 * 16) << "the party gathered on its leader";
    EXPECT_EQ(R16(Obj(41, 6)), 20 * 16);
    EXPECT_EQ(R8(Obj(0, 24)), 2);
    EXPECT_EQ(R8(Obj(0, 16)), 0x01);
    EXPECT_EQ(R8(0x020000DD), 10);
    EXPECT_EQ(Read(0x02000803, 10), (Bytes{0, 0, 41, 0, 0xB0, 0x07, 0x90, 0x02, 0xB9, 0x02}));
    EXPECT_EQ(Read(0x020010F7, 8), (Bytes{0, 0, 41, 0, 0x90, 0x02, 0xB9, 0x02}));
    EXPECT_EQ(R8(Obj(16 * 41, 40)), 4);
    // The entrance script ran; the layer maps were unpacked, layer 3 cleared.
    EXPECT_TRUE(R8(0x02001EA4) & 0x01) << "event flag 0x120";
    const Bytes one = mapdata::LayerCells(mapdata::kLayer1Width, 1), two = mapdata::LayerCells(16, 100);
    for (uint32_t row : {0u, 63u}) {
        EXPECT_EQ(Read(0x02010000 + 256 * row, 32), Bytes(one.begin() + 32 * row, one.begin() + 32 * row + 32));
        EXPECT_EQ(Read(0x02014000 + 256 * row, 16), Bytes(two.begin() + 16 * row, two.begin() + 16 * row + 16));
        // The renderer keeps the layer maps as loaded, to tell the cells changed since.
        const uint8_t* kept0 = GfxMetatileSnapshot(0) + 256 * row;
        const uint8_t* kept1 = GfxMetatileSnapshot(1) + 256 * row;
        EXPECT_EQ(Bytes(kept0, kept0 + 32), Bytes(one.begin() + 32 * row, one.begin() + 32 * row + 32));
        EXPECT_EQ(Bytes(kept1, kept1 + 16), Bytes(two.begin() + 16 * row, two.begin() + 16 * row + 16));
    }
    // The data set has no formation sets: the tile words read as 0 (with the priority bit
    // the load sets), not as layer 2's map, the last block unpacked before them.
    for (uint32_t i = 0; i < 2048; ++i) ASSERT_EQ(R16(0x0201C000 + 2 * i), 0x8000) << "formation word " << i;
    EXPECT_EQ(Read(0x0201D040, 0x800), Bytes(0x800, 0));
    EXPECT_EQ(R8(0x02018000), 0);
    // Colour maths of row 17, the scroll row, music, and the fade-in.
    EXPECT_EQ(R8(0x0200004F), 0x86);
    EXPECT_EQ(Read(0x02000553, 4), (Bytes{0x10, 0x08, 0x10, 0x00}));
    EXPECT_EQ(R16(0x0200054B), 0x0010);
    EXPECT_EQ(R16(0x0200054F), 0xFFF0);
    EXPECT_EQ(R8(0x02001F80), mapdata::kSong);
    EXPECT_EQ(R16(0x0200005C), (12 - 7) * 16);
    EXPECT_EQ(R8(0x0200004A), 0x10);
    EXPECT_EQ(R8(0x0200004C), 0x10);
    EXPECT_EQ(R8(0x02000084), 0);
    EXPECT_EQ(R16(Obj(16 * 41, 34)), 0x1361) << "the first map object from the object table";

    // Back from a battle: the same map again, without a new object set-up.
    PendingReset();
    W8(0x0200004A, 0);
    W8(0x02001EA4, 0);
    W16(Obj(0, 3), 0x0155);
    W8(Obj(17 * 41, 36), 0x5A);  // a map object's byte: no new object set-up clears it
    for (uint32_t row : {0u, 63u}) W8(0x02010000 + 256 * row, 0xEE);
    RequestMap(mapdata::kMap, 0, true);
    MapLoadFieldMap();
    EXPECT_EQ(R16(0x02000082), mapdata::kMap);
    EXPECT_EQ(R16(Obj(0, 3)), 12 * 16) << "the leader on the entry tile again";
    EXPECT_EQ(R8(Obj(17 * 41, 36)), 0x5A) << "no new object set-up";
    for (uint32_t row : {0u, 63u})
        EXPECT_EQ(R8(0x02010000 + 256 * row), one[32 * row]) << "the layer maps are rebuilt";
    EXPECT_FALSE(R8(0x02001EA4) & 0x01) << "no entrance event this time";
    EXPECT_EQ(R8(0x0200004A), 0x10);
    EXPECT_EQ(R8(0x02000058), 0);
}

}  // namespace

}  // namespace map_load_sequence_test
