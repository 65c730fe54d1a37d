// The objects' graphics on map load: the object graphics reset, the map objects' own
// images and the face portrait as DMA transfers into the object VRAM window, and the
// object grid build.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/maps/map_loading.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "screens/staffroll_screens.h"
#include "support/field_objects.h"
#include "support/hook_screens.h"

namespace map_object_graphics_test {

namespace {

using W = FieldObjectWorld;

constexpr uint32_t kCountByte = 0x0200078F;
constexpr uint32_t kObjVramBytes = 0x8000;

// Object VRAM byte of word `w` of the object window (rows of 256 words, one per KB).
uint32_t ObjByteOfWord(uint32_t w) { return 0x06010000 + ((w - 0x8000) >> 8) * 0x400 + (w & 0xFF) * 2; }

std::vector<uint8_t> Vram() { return std::vector<uint8_t>(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize); }

// The ROM byte at a 24-bit game address of a bank from 0x80.
uint8_t& RomAt(uint32_t address24) { return RomImageSandbox::At(0x08000000 + ((address24 >> 16) - 0x80) * 0x10000 + (address24 & 0xFFFF)); }

class ObjectGraphics : public ::testing::Test {
protected:
    FieldObjectWorld world_;
    void SetUp() override {
        std::memset(EmuMemory::Vram(), 0xAA, kEmuVramSize);
        EmuSetObjVramWindow(0x8000, 0xA000, 1);
    }
    void TearDown() override { EmuClearObjVramWindow(); }
    // `count` bytes of the model going where `words` words from word `w` go.
    static void ModelCopy(std::vector<uint8_t>& model, uint32_t w, const uint8_t* bytes, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) model[ObjByteOfWord(w + i / 2) + (i & 1) - kEmuVramBase] = bytes[i];
    }
};

TEST_F(ObjectGraphics, ResetEmptiesGridAndSlotsZeroesTheFirstHalfAndLoadsTheCommonTiles) {
    std::memset(EmuMemory::WorkRam() + 0x2000, 0x04, 0x4000);
    EmuMapWrite8(0x02000081, 0x5A);  // a stale fill byte must not reach VRAM
    wram::kFieldMapNumber.Set(0x0185);   // nor the bytes after it
    EmuMapWrite8(0x02000084, 1);
    for (uint32_t a = 0x02000048; a <= 0x0200004B; ++a) EmuMapWrite8(a, 0x11);
    for (uint32_t a = 0x020010F7; a < 0x02001129; ++a) EmuMapWrite8(a, 0x33);
    for (uint32_t i = 0; i < 0x1C00; ++i) RomImageSandbox::At(0x086F0000 + i) = static_cast<uint8_t>(i * 7 + 3);
    emu::Put<16>(emu::kA, 0x1234);

    std::vector<uint8_t> model = Vram();
    std::vector<uint8_t> zeros(0x2000, 0);
    ModelCopy(model, 0x8000, zeros.data(), 0x2000);
    ModelCopy(model, 0x9200, &RomImageSandbox::At(0x086F0000), 0x1C00);

    MapResetObjectGraphics();

    for (uint32_t i = 0; i < 0x4000; ++i) ASSERT_EQ(EmuMapRead8(0x02002000 + i), 0xFF) << i;
    EXPECT_EQ(EmuMapRead8(0x02006000), 0x00) << "past the grid";
    const std::vector<uint8_t> after = Vram();
    for (uint32_t i = 0; i < kEmuVramSize; ++i)
        ASSERT_EQ(after[i], model[i]) << "VRAM byte 0x" << std::hex << i
                                      << ": words 0x8000-0x8FFF zero, 0x9200-0x9FFF the ROM tiles, the rest untouched";
    EXPECT_EQ(EmuMemory::Vram()[ObjByteOfWord(0x9000) - kEmuVramBase], 0xAA);
    EXPECT_EQ(EmuMemory::Vram()[ObjByteOfWord(0x9200) + 1 - kEmuVramBase], 3 + 7);
    for (uint32_t k = 0; k < 24; ++k) EXPECT_EQ(EmuMapRead16(0x020010F7 + 2 * k), 0x07B0) << k;
    EXPECT_EQ(EmuMapRead8(0x02001127), 0x33);
    EXPECT_EQ(EmuMapRead16(0x02000048), 0);
    EXPECT_EQ(EmuMapRead8(0x0200004A), 0) << "no fade runs";
    EXPECT_EQ(EmuMapRead8(0x0200004B), 0x11);
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(wram::kFieldMapNumber.Get(), 0x0185);
    EXPECT_EQ(EmuMapRead8(0x02000084), 1);
}

// A sheet planted at its table address; byte i of the sheet is i * 13 + 5 (low byte)
// mixed with its 256-byte block so that images and rows differ.
void PlantSheet(uint32_t address24, uint32_t bytes) {
    uint32_t a = address24;
    for (uint32_t i = 0; i < bytes; ++i, a = (a + 1) & 0xFFFFFF) RomAt(a) = static_cast<uint8_t>(i * 13 + 5 + (i >> 8));
}

struct ImageObject {
    uint32_t record;
    uint8_t sheet;
    uint8_t slot;      // +34
    bool large;        // +21 bit 5
    uint32_t images;   // 1-4
};

void MakeImageObject(const ImageObject& o) {
    W::Set(o.record, 1, 0x80);
    W::Set(o.record, 18, o.sheet);
    W::Set(o.record, 21, o.large ? 0x20 : 0x00);
    W::Set(o.record, 34, o.slot);
    W::Set(o.record, 37, (o.images - 1) << 3);
}

// Where the images of an object land, by the rule of the image layout: image i at
// 0x9000 + 32 x slot + (0x40 or 0x20) i, its rows 0x100 words apart.
void ModelImages(std::vector<uint8_t>& model, const ImageObject& o, uint32_t address24) {
    const uint32_t rows = o.large ? 4 : 2, rowBytes = o.large ? 0x80 : 0x40, step = o.large ? 0x40 : 0x20;
    uint32_t source = address24;
    for (uint32_t i = 0; i < o.images; ++i)
        for (uint32_t j = 0; j < rows; ++j, source += rowBytes) {
            const uint32_t w = 0x9000 + 32 * (o.slot & 0x7F) + step * i + 0x100 * j;
            if (w + rowBytes / 2 > 0xA000) continue;
            for (uint32_t b = 0; b < rowBytes; ++b) model[ObjByteOfWord(w + b / 2) + (b & 1) - kEmuVramBase] = RomAt(source + b);
        }
}

TEST_F(ObjectGraphics, ObjectImagesLandRowByRowInTheSecondHalfOfTheWindow) {
    struct Case {
        const char* what;
        ImageObject o;
        uint32_t address;
    };
    const Case cases[] = {
        {"four 32 x 32 images: 16 rows of 0x80", {16, 3, 0x02, true, 4}, 0xF643E0},
        {"four 16 x 16 images: 8 rows of 0x40", {16, 3, 0x02, false, 4}, 0xF643E0},
        {"slot 0x85 starts at word 0x90A0", {17, 64, 0x85, false, 1}, 0xF8D520},
        {"a sheet across a bank boundary", {16, 25, 0x10, true, 4}, 0xF7FEE0},
        {"the last sheet", {16, 164, 0x00, false, 2}, 0xF92F00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(EmuMemory::Vram(), 0xAA, kEmuVramSize);
        std::memset(EmuMemory::WorkRam() + 0x867, 0, 41 * 50);
        PlantSheet(c.address, 0x800);
        MakeImageObject(c.o);
        EmuMapWrite8(kCountByte, c.o.record - 15);
        std::vector<uint8_t> model = Vram();
        ModelImages(model, c.o, c.address);
        MapLoadObjectSprites();
        EXPECT_TRUE(Vram() == model);
        EXPECT_EQ(W::Get(c.o.record, 21) & 0x10, 0x10);
        EXPECT_EQ(W::Get(c.o.record, 1) & 1, c.o.slot >> 7);
        // The long pointer ends past the last row read (0xF7FEE0 + 0x800 is in bank 0xF8).
        const uint32_t bytes = c.o.images * (c.o.large ? 0x200 : 0x80);
        EXPECT_EQ(EmuMapRead8(0x0200002A) | EmuMapRead8(0x0200002B) << 8 | EmuMapRead8(0x0200002C) << 16, c.address + bytes);
    }
}

TEST_F(ObjectGraphics, EverySheetNumberReadsFromItsTableAddress) {
    // clang-format off
    const uint32_t table[165] = {
        0xF60000, 0xF616A0, 0xF62D40, 0xF643E0, 0xF65A80, 0xF67120, 0xF687C0, 0xF69E60, 0xF6B500, 0xF6CBA0, 0xF6E240,
        0xF6F8E0, 0xF70F80, 0xF72620, 0xF73CC0, 0xF75360, 0xF76A00, 0xF77F60, 0xF794C0, 0xF7AA20, 0xF7BF80, 0xF7D4E0,
        0xF7EA40, 0xF7F120, 0xF7F800, 0xF7FEE0, 0xF805C0, 0xF80CC0, 0xF813C0, 0xF81AC0, 0xF82080, 0xF82640, 0xF82C00,
        0xF831C0, 0xF83780, 0xF83D40, 0xF84300, 0xF848C0, 0xF84E80, 0xF85440, 0xF85A00, 0xF85FC0, 0xF86580, 0xF86B40,
        0xF87100, 0xF876C0, 0xF87C80, 0xF88240, 0xF88800, 0xF88DC0, 0xF892C0, 0xF897C0, 0xF89CC0, 0xF8A1C0, 0xF8A6C0,
        0xF8ABC0, 0xF8B0C0, 0xF8B5C0, 0xF8BAC0, 0xF8BFC0, 0xF8C4C0, 0xF8C9C0, 0xF8CEC0, 0xF8D3C0, 0xF8D520, 0xF8D660,
        0xF8D720, 0xF8D7E0, 0xF8D8A0, 0xF8D960, 0xF8DA20, 0xF8DAE0, 0xF8DBA0, 0xF8DC60, 0xF8DD20, 0xF8DDE0, 0xF8DEA0,
        0xF8DF60, 0xF8E020, 0xF8E0E0, 0xF8E1A0, 0xF8E260, 0xF8E320, 0xF8E3E0, 0xF8E4A0, 0xF8E560, 0xF8E620, 0xF8E6E0,
        0xF8E780, 0xF8E820, 0xF8E8C0, 0xF8E960, 0xF8EA00, 0xF8EAA0, 0xF8EB40, 0xF8EBE0, 0xF8EC80, 0xF8ED20, 0xF8EDC0,
        0xF8EE60, 0xF8EF00, 0xF8EFA0, 0xF8F040, 0xF8F160, 0xF8F280, 0xF8F3A0, 0xF8F4C0, 0xF8F5E0, 0xF8F700, 0xF8F820,
        0xF8F940, 0xF8FA60, 0xF8FC80, 0xF8FEA0, 0xF900C0, 0xF902E0, 0xF90500, 0xF90580, 0xF90600, 0xF90680, 0xF90700,
        0xF90900, 0xF90980, 0xF90A00, 0xF90A80, 0xF90B00, 0xF90B80, 0xF90C00, 0xF90C80, 0xF90D00, 0xF90D80, 0xF90E00,
        0xF90E80, 0xF90F00, 0xF91100, 0xF91300, 0xF91380, 0xF91400, 0xF91480, 0xF91500, 0xF91580, 0xF91600, 0xF91680,
        0xF91700, 0xF91900, 0xF91980, 0xF91A00, 0xF91A80, 0xF91B00, 0xF91D00, 0xF91F00, 0xF91F80, 0xF92000, 0xF92100,
        0xF92300, 0xF92500, 0xF92700, 0xF92900, 0xF92B00, 0xF92B80, 0xF92C00, 0xF92C80, 0xF92D00, 0xF92E00, 0xF92F00,
    };
    // clang-format on
    // One 16 x 16 image: the long pointer ends 0x80 bytes past the sheet's address.
    for (uint32_t g = 0; g < 165; ++g) {
        std::memset(EmuMemory::WorkRam() + 0x867, 0, 41 * 50);
        MakeImageObject({16, static_cast<uint8_t>(g), 0x00, false, 1});
        EmuMapWrite8(kCountByte, 1);
        MapLoadObjectSprites();
        EXPECT_EQ(EmuMapRead8(0x0200002A) | EmuMapRead8(0x0200002B) << 8 | EmuMapRead8(0x0200002C) << 16,
                  table[g] + 0x80)
            << "sheet " << g;
    }
}

TEST_F(ObjectGraphics, OnlyObjectsWithTheirOwnImagesAreUploaded) {
    PlantSheet(0xF643E0, 0x800);
    MakeImageObject({16, 3, 0x00, false, 1});
    MakeImageObject({17, 3, 0x08, false, 1});
    MakeImageObject({18, 3, 0x10, false, 1});
    W::Set(16, 1, 0xA0);
    W::Set(17, 1, 0x00);
    W::Set(16, 21, 0x00);
    EmuMapWrite8(kCountByte, 3);
    std::vector<uint8_t> model = Vram();
    ModelImages(model, {18, 3, 0x10, false, 1}, 0xF643E0);
    MapLoadObjectSprites();
    EXPECT_TRUE(Vram() == model);
    EXPECT_EQ(W::Get(16, 21) & 0x10, 0) << "+21 bit 4 stays as it was";
    EXPECT_EQ(W::Get(17, 21) & 0x10, 0);

    // No map objects: nothing changes.
    MakeImageObject({16, 3, 0x00, false, 1});
    EmuMapWrite8(kCountByte, 0);
    const std::vector<uint8_t> before = Vram();
    MapLoadObjectSprites();
    EXPECT_TRUE(Vram() == before);
    EXPECT_EQ(W::Get(16, 21) & 0x10, 0);
}

TEST_F(ObjectGraphics, LaterObjectsOverwriteEarlierImagesAndAIsLeftZero) {
    PlantSheet(0xF643E0, 0x800);
    PlantSheet(0xF8D520, 0x200);
    MakeImageObject({16, 3, 0x04, false, 2});
    MakeImageObject({17, 64, 0x05, false, 1});
    EmuMapWrite8(kCountByte, 2);
    std::vector<uint8_t> model = Vram();
    ModelImages(model, {16, 3, 0x04, false, 2}, 0xF643E0);
    ModelImages(model, {17, 64, 0x05, false, 1}, 0xF8D520);
    MapLoadObjectSprites();
    EXPECT_TRUE(Vram() == model);
    emu::Put<16>(emu::kY, 16 * 41);
    emu::Put<16>(emu::kA, 0x5555);
    MapLoadObjectImages();
    EXPECT_EQ(EmuGetA(), 0);
}

TEST_F(ObjectGraphics, ImagesOutsideTheTableOrTheWindowAreLeftOut) {
    PlantSheet(0xF643E0, 0x800);
    // Sheet 165 lies past the table.
    MakeImageObject({16, 165, 0x00, true, 4});
    EmuMapWrite8(kCountByte, 1);
    std::vector<uint8_t> before = Vram();
    testing::internal::CaptureStderr();
    MapLoadObjectSprites();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Vram() == before);
    EXPECT_NE(err.find("sheet"), std::string::npos) << err;

    // Slot 0x70: rows from word 0xA000 on would leave the window; the rows inside land.
    MakeImageObject({16, 3, 0x70, true, 4});
    std::vector<uint8_t> model = Vram();
    ModelImages(model, {16, 3, 0x70, true, 4}, 0xF643E0);
    testing::internal::CaptureStderr();
    MapLoadObjectSprites();
    err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Vram() == model);
    EXPECT_NE(model[ObjByteOfWord(0x9F00) - kEmuVramBase], 0xAA) << "a row inside the window is written";
    EXPECT_NE(err.find("object window"), std::string::npos) << err;
}

TEST_F(ObjectGraphics, FacePortraitWithFlag1C6) {
    hookscreens::Screens screens;
    for (uint32_t i = 0; i < 32 * 8; ++i) RomImageSandbox::At(0x085FE55E + i) = static_cast<uint8_t>(0x40 + i);
    std::memset(EmuMemory::WorkRam() + 0x7400, 0x77, 0x200);
    EmuMapWrite8(0x02000795, 3);
    EmuMapWrite16(0x02000002, 0x9988);  // after the zero word: not part of the fill

    const std::vector<uint8_t> before = Vram();
    MapSetUpFacePortrait();
    EXPECT_TRUE(Vram() == before) << "flag clear: nothing";
    EXPECT_EQ(EmuMapRead8(0x020075E0), 0x77);
    EXPECT_FALSE(screens.Live(hookscreens::kStaffrollFaceRow)) << "no portrait opened";

    EmuMapWrite8(0x02001EB8, 0x40);
    std::vector<uint8_t> model = Vram();
    std::vector<uint8_t> zeros(0x1000, 0);
    ModelCopy(model, 0x9000, zeros.data(), 0x1000);
    MapSetUpFacePortrait();
    for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(EmuMapRead8(0x020075E0 + i), 0x40 + 96 + i) << i;
    EXPECT_EQ(EmuMapRead8(0x020075DF), 0x77) << "colours below 0xF0 stay";
    EXPECT_EQ(EmuMapRead8(0x02007600), 0x00);
    EXPECT_TRUE(Vram() == model) << "words 0x9000-0x97FF zero";
    ASSERT_TRUE(screens.Live(hookscreens::kStaffrollFaceRow)) << "the portrait opens";
    EXPECT_NE(dynamic_cast<cUiFlbStaffrollFace*>(screens.All(UiScreenTable[hookscreens::kStaffrollFaceRow].id).front()),
              nullptr)
        << "the portrait is the face screen";
    EXPECT_EQ(EmuMapRead16(0x02000002), 0x9988);
    EXPECT_EQ(EmuHostRead8(EmuRegisterFilePtr + kEmuRegDataBank), 0);
}

TEST_F(ObjectGraphics, GridBuildCases) {
    constexpr uint32_t kMap = 0x0123;
    struct Obj {
        uint32_t n, x, y;
        uint8_t status = 0x80;
        uint32_t map = kMap;
        uint8_t control = 0, behaviour = 0, idle = 0;
    };
    struct Case {
        const char* what;
        std::vector<Obj> objects;
        uint32_t leader;                // object number
        bool leaderUpper;               // property bit 2 under the leader and level 2
        std::vector<std::pair<std::pair<uint32_t, uint32_t>, uint8_t>> cells;  // (x, y) -> byte
    };
    const Case cases[] = {
        {"two objects on one cell: the later record", {{20, 3, 4}, {18, 3, 4}, {0, 9, 9}}, 0, false,
         {{{3, 4}, 40}, {{9, 9}, 0}}},
        {"the leader overwrites an object in its cell", {{2, 5, 5}, {30, 5, 5}}, 2, false, {{{5, 5}, 4}}},
        {"another map's object stays out", {{21, 6, 2, 0x80, 0x0124}, {0, 1, 1}}, 0, false, {{{6, 2}, 0xFF}}},
        {"the leader on the upper level leaves the object below", {{22, 7, 7}, {1, 7, 7}}, 1, true,
         {{{7, 7}, 44}}},
        {"the leader on the upper level alone", {{1, 8, 8}}, 1, true, {{{8, 8}, 0xFF}}},
        {"object 47 writes 0x5E", {{47, 10, 10}, {0, 1, 1}}, 0, false, {{{10, 10}, 0x5E}}},
        {"hidden, ghost, own images and +37 bits 6-7 stay out",
         {{23, 11, 1, 0x40}, {24, 12, 1, 0x80, kMap, 0x80}, {25, 13, 1, 0x80, kMap, 0, 0x80}, {26, 14, 1, 0x80, kMap, 0, 0, 0x40},
          {27, 15, 1, 0x80, kMap, 0, 0xA0}, {0, 1, 1}},
         0, false, {{{11, 1}, 0xFF}, {{12, 1}, 0xFF}, {{13, 1}, 0xFF}, {{14, 1}, 0xFF}, {{15, 1}, 54}}},
        {"the camera object is never entered", {{48, 2, 3}, {0, 1, 1}}, 0, false, {{{2, 3}, 0xFF}}},
        {"a cell past the grid is refused", {{28, 4, 0x40}, {0, 1, 1}}, 0, false, {{{4, 0}, 0xFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(EmuMemory::WorkRam() + 0x867, 0, 41 * 50);
        std::memset(EmuMemory::WorkRam() + 0x2000, 0xFF, 0x4000);
        PendingReset();
        // Masks wide enough that the tile update keeps every planted row, the one past
        // the grid too.
        wram::kLayer0WidthMask.Set(0xFF);
        wram::kLayer0HeightMask.Set(0xFF);
        wram::kFieldMapNumber.Set(kMap);
        for (const Obj& o : c.objects) {
            W::Place(o.n, o.x, o.y, o.status, o.control);
            W::Set16(o.n, 38, o.map);
            W::Set(o.n, 1, o.behaviour);
            W::Set(o.n, 37, o.idle);
        }
        wram::kActiveLeader.Set(41 * c.leader);
        EmuMapWrite8(0x020000B8, c.leaderUpper ? 0x04 : 0x00);
        EmuMapWrite8(0x020000B2, c.leaderUpper ? 2 : 1);
        MapBuildObjectGrid();
        for (const auto& [cell, value] : c.cells)
            EXPECT_EQ(W::Grid(cell.first, cell.second), value) << cell.first << "," << cell.second;
    }

    // Only entered objects and the leader have their tile brought up to date from their
    // pixel position: a stale tile stays on the hidden object.
    std::memset(EmuMemory::WorkRam() + 0x867, 0, 41 * 50);
    PendingReset();
    W::Place(23, 11, 1, 0x40);
    W::Set16(23, 38, kMap);
    W::Place(24, 12, 1, 0x80);
    W::Set16(24, 38, kMap);
    W::Place(5, 1, 1, 0x80);
    for (const uint32_t n : {23u, 24u, 5u}) {
        W::Set(n, obj::kTileX, 0x3E);
        W::Set(n, obj::kTileY, 0x3D);
    }
    wram::kActiveLeader.Set(41 * 5);
    MapBuildObjectGrid();
    EXPECT_EQ(W::Get(23, obj::kTileX), 0x3E) << "the hidden object keeps its stale tile";
    EXPECT_EQ(W::Get(23, obj::kTileY), 0x3D);
    EXPECT_EQ(W::Get(24, obj::kTileX), 12);
    EXPECT_EQ(W::Get(24, obj::kTileY), 1);
    EXPECT_EQ(W::Get(5, obj::kTileX), 1) << "the leader's tile";
    EXPECT_EQ(W::Get(5, obj::kTileY), 1);
}

}  // namespace

}  // namespace map_object_graphics_test
