// The map's property record and the map files: which file each of texture slots
// 146-155 holds, read through the real slot table from a temporary data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "game/maps/map_loading.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/bg_layers.h"
#include "render/field_sprites.h"
#include "render/texture_slots.h"
#include "support/field_map_folder.h"
#include "support/rom_image.h"
#include "wram/maps.h"

namespace map_files_test {

namespace {

std::string FileOf(int slot) { return GfxGetTextureSlot(slot)->fileName; }
bool Loaded(int slot) { return GfxGetTextureSlot(slot)->pixels != nullptr; }

constexpr uint32_t kRecord = wram::kMapPropertyRecord;

class MapFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GfxReleaseAllTextureSlots();  // a battle earlier in the binary may own slots
        GfxInitTextureSlots();
        PendingReset();
        std::memset(EmuMemory::WorkRam() + 0x500, 0, 0x100);
        EmuMapWrite16(0x02000000, 0);
    }
    void TearDown() override {
        GfxReleaseAllTextureSlots();
        GfxInitTextureSlots();
    }
    // Map m entered with its sheet file present.
    void Enter(uint32_t m) {
        wram::kFieldMapNumber.Set(m);
        char sheet[64];
        std::snprintf(sheet, sizeof sheet, "field/map/map%03u.bin.gz", m);
        data_.Put(sheet, "map_plain.bin.gz");
        MapOpenMapFiles();
    }
    void PutPicture(const std::string& name) const { data_.Put(name, "mapanm.bmp.gz"); }
    static void SetRecord(uint32_t offset, uint8_t value) { EmuMapWrite8(kRecord + offset, value); }

    FieldMapFolder data_;
    AtlasPaletteStores stores_;
};

TEST_F(MapFilesTest, RecordComesFromTheRomTableOfTheCurrentMap) {
    RomImageSandbox rom;
    for (uint32_t i = 0; i < 33 * 3; ++i) RomImageSandbox::At(kMapPropertyTable + 33 * 510 + i) = uint8_t(i + 1);
    EmuMapWrite8(kRecord + 33, 0xEE);
    wram::kFieldMapNumber.Set(511);
    MapLoadPropertyRecord();
    for (uint32_t i = 0; i < 33; ++i) EXPECT_EQ(EmuMapRead8(kRecord + i), 33 + i + 1) << i;
    EXPECT_EQ(EmuMapRead8(kRecord + 33), 0xEE);
}

TEST_F(MapFilesTest, RecordBytesNameTheOptionalPictures) {
    for (const char* n : {"field/anime/mapanm0a.bmp.gz", "field/anime/map3anm00.bmp.gz", "field/mask/mapmask07.bmp.gz",
                          "field/mask/mapmask30.bmp.gz", "field/mask/mapmask05.bmp.gz"})
        PutPicture(n);
    data_.Put("field/anime/mappalanm03.bin.gz", "mappalanm.bin.gz");
    data_.Put("field/anime/mappalanm05.bin.gz", "mappalanm.bin.gz");

    SetRecord(0x1B, 0x0A);  // tile animation 10, no layer-3 animation
    SetRecord(0x11, 5);
    SetRecord(0x1A, 4);
    FieldAtlas& atlas = GfxGetFieldAtlas();
    for (FieldAtlasBuffer& b : atlas.buffers) b.rebuild = 0;
    std::memset(atlas.savedPalettes, 0x5A, 16 * 1024);
    Enter(5);
    EXPECT_EQ(FileOf(146), "field/map/map005.bin.gz");
    EXPECT_TRUE(Loaded(146));
    EXPECT_EQ(FileOf(147), "field/anime/mapanm0a.bmp.gz");
    EXPECT_TRUE(Loaded(147));
    EXPECT_FALSE(Loaded(148));
    EXPECT_EQ(FileOf(149), "field/mask/mapmask05.bmp.gz");
    EXPECT_EQ(FileOf(150), "field/anime/mappalanm03.bin.gz");
    EXPECT_TRUE(Loaded(150));
    // A new sheet: both layer textures are built again from it, with its palettes taken.
    for (const FieldAtlasBuffer& b : atlas.buffers) EXPECT_EQ(b.rebuild, 1);
    EXPECT_EQ(std::memcmp(atlas.savedPalettes, GfxFieldWorkingPalettes(), 16 * 1024), 0);
    // The graphics sets follow: with sets 3 and 4 alike the last transfer ends at word 0x2800.
    EXPECT_EQ(EmuMapRead16(kEmuVmadd), 0x2800);

    // 0x1B = 0x27: no tile animation picture, layer-3 animation 1 names file 00.
    SetRecord(0x1B, 0x27);
    SetRecord(0x1A, 6);
    Enter(6);
    EXPECT_FALSE(Loaded(147));
    EXPECT_EQ(FileOf(148), "field/anime/map3anm00.bmp.gz");
    EXPECT_TRUE(Loaded(148));
    EXPECT_EQ(FileOf(150), "field/anime/mappalanm05.bin.gz");
    SetRecord(0x1A, 5);
    Enter(7);
    EXPECT_FALSE(Loaded(150)) << "only 4 and 6 have palette animation files";

    // Masks: map 139 writes 7 into the record; 11, 17, 227 take 0x30; 0 releases.
    SetRecord(0x11, 2);
    Enter(139);
    EXPECT_EQ(EmuMapRead8(kRecord + 0x11), 7);
    EXPECT_EQ(FileOf(149), "field/mask/mapmask07.bmp.gz");
    for (uint32_t m : {11u, 17u, 227u}) {
        SetRecord(0x11, 5);
        Enter(m);
        EXPECT_EQ(FileOf(149), "field/mask/mapmask30.bmp.gz") << m;
        EXPECT_TRUE(Loaded(149));
    }
    SetRecord(0x11, 0);
    Enter(11);
    EXPECT_FALSE(Loaded(149));
}

TEST_F(MapFilesTest, LayerThreeBackgroundsAndScreenPictures) {
    struct Bg {
        uint16_t v;
        const char* name;
    } const bgs[] = {{98, "field/bg/map3bg00.bmp.gz"},
                     {200, "field/bg/map3bg03.bmp.gz"},
                     {282, "field/bg/map3bg04.bmp.gz"},
                     {258, "field/bg/map3bg05.bmp.gz"},
                     {296, "field/bg/map3bg06.bmp.gz"}};
    SetRecord(0x1B, 7);
    uint32_t m = 20;
    for (const Bg& b : bgs) {
        EmuMapWrite16(kRecord + 0x0F, b.v << 4 | 0xF);  // the low nibble belongs to layer 2
        Enter(m++);
        EXPECT_EQ(FileOf(151), b.name);
    }
    EmuMapWrite16(kRecord + 0x0F, 99 << 4);
    GfxCreateBlankSlot(151, 4, 4);
    Enter(m++);
    EXPECT_FALSE(Loaded(151));

    struct Screens {
        uint32_t map;
        const char* names[3];  // slots 152-154; null: released
    } const cases[] = {
        {71, {"field/screen/mapscreen071_1.bmp.gz", nullptr, nullptr}},
        {98, {"field/screen/mapscreen098_1.bmp.gz", "field/screen/mapscreen098_2.bmp.gz", nullptr}},
        {334,
         {"field/screen/mapscreen334_1.bmp.gz", "field/screen/mapscreen334_2.bmp.gz",
          "field/screen/mapscreen334_ex.bmp.gz"}},
        {393, {"field/screen/mapscreen393_1_0.bmp.gz", nullptr, "field/screen/mapscreen393_1_1.bmp.gz"}},
        {70, {nullptr, nullptr, nullptr}},
    };
    for (const Screens& c : cases)
        for (const char* n : c.names)
            if (n) PutPicture(n);
    for (const Screens& c : cases) {
        for (int s = 152; s <= 155; ++s) GfxCreateBlankSlot(s, 4, 4);  // something to release
        Enter(c.map);
        for (int k = 0; k < 3; ++k) {
            if (c.names[k]) {
                EXPECT_EQ(FileOf(152 + k), c.names[k]) << c.map;
                EXPECT_TRUE(Loaded(152 + k)) << c.map;
            } else {
                EXPECT_FALSE(Loaded(152 + k)) << c.map << " slot " << 152 + k;
            }
        }
        EXPECT_FALSE(Loaded(155)) << c.map;
    }

    // Every map of each group loads its group's pictures.
    struct Group {
        std::vector<uint32_t> maps;
        const char* patterns[3];  // slots 152-154, each formatted with the map number
    } const groups[] = {
        {{71, 95, 96, 97, 99, 108, 176, 178, 357}, {"field/screen/mapscreen%03u_1.bmp.gz", nullptr, nullptr}},
        {{98, 261, 372, 381}, {"field/screen/mapscreen%03u_1.bmp.gz", "field/screen/mapscreen%03u_2.bmp.gz", nullptr}},
        {{287, 293, 294, 295, 303, 334, 338, 339},
         {"field/screen/mapscreen%03u_1.bmp.gz", "field/screen/mapscreen%03u_2.bmp.gz",
          "field/screen/mapscreen%03u_ex.bmp.gz"}},
        {{393, 394}, {"field/screen/mapscreen%03u_1_0.bmp.gz", nullptr, "field/screen/mapscreen%03u_1_1.bmp.gz"}},
    };
    for (const Group& g : groups) {
        for (uint32_t map : g.maps) {
            std::string names[3];
            for (int k = 0; k < 3; ++k) {
                if (!g.patterns[k]) continue;
                char name[64];
                std::snprintf(name, sizeof name, g.patterns[k], map);
                names[k] = name;
                PutPicture(name);
            }
            Enter(map);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(Loaded(152 + k), !names[k].empty()) << map << " slot " << 152 + k;
                if (!names[k].empty()) { EXPECT_EQ(FileOf(152 + k), names[k]) << map; }
            }
        }
    }
}

TEST_F(MapFilesTest, SameMapReadsNothingAndMissingSheetLeavesTheOptionalSlots) {
    PutPicture("field/anime/mapanm01.bmp.gz");
    SetRecord(0x1B, 1);
    Enter(40);
    ASSERT_TRUE(Loaded(147));
    EXPECT_EQ(GfxGetObjBlockTag(0x7800 / 1024), 146);
    for (int off : {0x5800, 0x6000, 0x6800}) EXPECT_EQ(GfxGetObjBlockTag(off / 1024), 146);
    EXPECT_EQ(GfxGetObjBlockTag(0), -1);

    // The same map again: its files are removed, yet nothing is read or released. The
    // sheet's palettes go back to the ones taken at its load (an effect had changed one),
    // and everything drawn through them is marked for composing again.
    const uint8_t* sheet = GfxGetTextureSlot(146)->pixels;
    FieldAtlas& atlas = GfxGetFieldAtlas();
    uint8_t* working = GfxFieldWorkingPalettes();
    const uint8_t taken = atlas.savedPalettes[4 * 7];
    working[4 * 7] = static_cast<uint8_t>(taken ^ 0xFF);
    for (FieldAtlasBuffer& b : atlas.buffers) {
        b.rebuild = 0;
        b.metatileDirty[5] = 0;
    }
    data_.Remove("field/map/map040.bin.gz");
    data_.Remove("field/anime/mapanm01.bmp.gz");
    SetRecord(0x1B, 7);
    PendingReset();
    MapOpenMapFiles();
    EXPECT_EQ(GfxGetTextureSlot(146)->pixels, sheet);
    EXPECT_TRUE(Loaded(147));
    EXPECT_EQ(working[4 * 7], taken);
    for (const FieldAtlasBuffer& b : atlas.buffers) {
        EXPECT_EQ(b.rebuild, 0) << "the layer textures are kept";
        EXPECT_EQ(b.metatileDirty[5], 1);
    }

    // A map without its file: a blank map, the optional slots and the record untouched,
    // no block tagged; the load goes on.
    wram::kFieldMapNumber.Set(139);
    SetRecord(0x11, 2);
    PendingReset();
    EmuMapWrite16(kEmuVmadd, 0);
    MapOpenMapFiles();
    EXPECT_FALSE(Loaded(146));
    EXPECT_TRUE(Loaded(147));
    EXPECT_EQ(EmuMapRead8(kRecord + 0x11), 2);
    EXPECT_EQ(GfxGetObjBlockTag(0x7800 / 1024), -1);
    EXPECT_EQ(EmuMapRead16(kEmuVmadd), 0x2800);  // the graphics sets are still loaded
}

}  // namespace

}  // namespace map_files_test
