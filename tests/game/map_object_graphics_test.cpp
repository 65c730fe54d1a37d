// The objects' graphics on map load: the object graphics reset, the map objects' own
// images and the face portrait as DMA transfers into the object VRAM window, and the
// object grid build.
#include <gtest/gtest.h>

#include <cstdlib>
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

// In these tests this byte counts the map objects from record 16 on, so the last record used minus
// 15 goes here: record 18 gives 3, and 0 means no object is looked at.
constexpr uint32_t kCountByte = 0x0200078F;
constexpr uint32_t kObjVramBytes = 0x8000;

// Object VRAM byte of word `w` of the object window (rows of 256 words, one per KB).
uint32_t ObjByteOfWord(uint32_t w) { return 0x06010000 + ((w - 0x8000) >> 8) * 0x400 + (w & 0xFF) * 2; }

// Returns a copy, so a picture taken before a call stays as it was. Comparing the whole of VRAM
// also catches bytes written outside the expected place.
std::vector<uint8_t> Vram() { return std::vector<uint8_t>(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize); }

// The ROM byte at a 24-bit game address of a bank from 0x80.
uint8_t& RomAt(uint32_t address24) { return RomImageSandbox::At(0x08000000 + ((address24 >> 16) - 0x80) * 0x10000 + (address24 & 0xFFFF)); }

// Each test builds a model of VRAM from a snapshot, changes only what the call under test should
// change, and compares the two in full.
class ObjectGraphics : public ::testing::Test {
protected:
    FieldObjectWorld world_;
    void SetUp() override {
        // 0xAA differs from the zeroes that the loaders write, so a skipped clear and a stray
        // clear both show.
        std::memset(EmuMemory::Vram(), 0xAA, kEmuVramSize);
        // The window covers words 0x8000 to 0x9FFF, with 0xA000 as the exclusive end. It outlives
        // the test object, which is why TearDown has to clear it.
        EmuSetObjVramWindow(0x8000, 0xA000, 1);
    }
    void TearDown() override { EmuClearObjVramWindow(); }
    // `count` bytes of the model going where `words` words from word `w` go.
    static void ModelCopy(std::vector<uint8_t>& model, uint32_t w, const uint8_t* bytes, uint32_t count) {
        // Two bytes go to each word, the even one first. Going through ObjByteOfWord per word
        // matters at a row end: word 0x80FF is at 0x060101FE, but word 0x8100 is at 0x06010400, so
        // the upper 512 bytes of each KB are never touched.
        for (uint32_t i = 0; i < count; ++i) model[ObjByteOfWord(w + i / 2) + (i & 1) - kEmuVramBase] = bytes[i];
    }
};

TEST_F(ObjectGraphics, ResetEmptiesGridAndSlotsZeroesTheFirstHalfAndLoadsTheCommonTiles) {
    // The grid must hold something other than 0xFF first, or the check for an emptied grid would
    // pass without a reset.
    std::memset(EmuMemory::WorkRam() + 0x2000, 0x04, 0x4000);
    EmuMapWrite8(0x02000081, 0x5A);  // a stale fill byte must not reach VRAM
    wram::kFieldMapNumber.Set(0x0185);   // nor the bytes after it
    EmuMapWrite8(0x02000084, 1);
    // Four bytes are planted though only the first three are expected to be cleared; the fourth
    // shows that the clear stops in time.
    for (uint32_t a = 0x02000048; a <= 0x0200004B; ++a) EmuMapWrite8(a, 0x11);
    // These are 50 bytes: 24 slots of two bytes, then two guard bytes from 0x02001127 on.
    for (uint32_t a = 0x020010F7; a < 0x02001129; ++a) EmuMapWrite8(a, 0x33);
    // 0x1C00 bytes are 0xE00 words, which fill the window from word 0x9200 exactly to its end at
    // 0xA000.
    for (uint32_t i = 0; i < 0x1C00; ++i) RomImageSandbox::At(0x086F0000 + i) = static_cast<uint8_t>(i * 7 + 3);
    emu::Put<16>(emu::kA, 0x1234);

    // The snapshot has to be taken before the reset runs; the two copies below then add the
    // expected changes, 0x2000 zero bytes being words 0x8000 to 0x8FFF.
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
    // Word 0x9000 lies in the gap between the zeroed half and the ROM tiles, so it keeps the fill
    // value.
    EXPECT_EQ(EmuMemory::Vram()[ObjByteOfWord(0x9000) - kEmuVramBase], 0xAA);
    // Byte 1 of the tiles is 1 x 7 + 3 = 10, which pins the first transferred word and its byte
    // order.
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
    // The address carries from one bank into the next, 0xF7FFFF to 0xF80000. Without the block
    // number in the sum, bytes 256 apart would be equal; with it byte 0 is 5 and byte 256 is 6, so
    // a row read from the wrong block is noticed.
    for (uint32_t i = 0; i < bytes; ++i, a = (a + 1) & 0xFFFFFF) RomAt(a) = static_cast<uint8_t>(i * 13 + 5 + (i >> 8));
}

// Describes one object that brings its own images, both for planting its record and for working
// out where its images should land.
struct ImageObject {
    uint32_t record;
    uint8_t sheet;
    uint8_t slot;      // +34
    bool large;        // +21 bit 5
    uint32_t images;   // 1-4
};

// Writes the record fields the image loader reads. The image count is stored less one in bits 3-4
// of +37, so four images give 0x18. Bit 4 of +21 starts clear because the loader is expected to
// set it.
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
    // A large image is 4 rows of 0x80 bytes, 0x200 in all; a small one is 2 rows of 0x40, 0x80 in
    // all. The step counts words, not bytes: 0x40 words are 0x80 bytes, so neighbouring images
    // touch without overlapping.
    const uint32_t rows = o.large ? 4 : 2, rowBytes = o.large ? 0x80 : 0x40, step = o.large ? 0x40 : 0x20;
    uint32_t source = address24;
    for (uint32_t i = 0; i < o.images; ++i)
        for (uint32_t j = 0; j < rows; ++j, source += rowBytes) {
            // Only the low seven bits of the slot choose the place: slot 0x85 gives 0x9000 + 32 x
            // 5 = 0x90A0.
            const uint32_t w = 0x9000 + 32 * (o.slot & 0x7F) + step * i + 0x100 * j;
            // A row that would end past the window is dropped whole, while the loop still moves
            // the source on, so later rows keep their own data. For slot 0x70 the rows of image 0
            // start at 0x9E00, 0x9F00, 0xA000 and 0xA100, and only the first two land.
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
    // Each case gives an object and the 24-bit address its sheet number should lead to.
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
        // The records are 41 bytes each and 50 are cleared, so no object of the previous case is
        // left to be uploaded.
        std::memset(EmuMemory::WorkRam() + 0x867, 0, 41 * 50);
        // 0x800 bytes are enough for the largest case, four large images of 0x200 each.
        PlantSheet(c.address, 0x800);
        MakeImageObject(c.o);
        EmuMapWrite8(kCountByte, c.o.record - 15);
        std::vector<uint8_t> model = Vram();
        ModelImages(model, c.o, c.address);
        MapLoadObjectSprites();
        EXPECT_TRUE(Vram() == model);
        // The loader marks an object whose images it has loaded with bit 4 of +21.
        EXPECT_EQ(W::Get(c.o.record, 21) & 0x10, 0x10);
        // Bit 7 of the slot takes no part in the VRAM address; it ends up in bit 0 of +1, so slot
        // 0x85 gives 1 and slot 0x02 gives 0.
        EXPECT_EQ(W::Get(c.o.record, 1) & 1, c.o.slot >> 7);
        // The long pointer ends past the last row read (0xF7FEE0 + 0x800 is in bank 0xF8).
        const uint32_t bytes = c.o.images * (c.o.large ? 0x200 : 0x80);
        // The pointer is put together low byte first. In the bank boundary case it ends at
        // 0xF7FEE0 + 0x800 = 0xF806E0, so the carry must reach the bank byte.
        EXPECT_EQ(EmuMapRead8(0x0200002A) | EmuMapRead8(0x0200002B) << 8 | EmuMapRead8(0x0200002C) << 16, c.address + bytes);
    }
}

TEST_F(ObjectGraphics, EverySheetNumberLoadsTheImageAtItsSheetAddress) {
    // The sheet addresses by number, eleven a line (bank first, hexadecimal).
    const char* const lines[] = {
        "F60000 F616A0 F62D40 F643E0 F65A80 F67120 F687C0 F69E60 F6B500 F6CBA0 F6E240",  // 0-10
        "F6F8E0 F70F80 F72620 F73CC0 F75360 F76A00 F77F60 F794C0 F7AA20 F7BF80 F7D4E0",  // 11-21
        "F7EA40 F7F120 F7F800 F7FEE0 F805C0 F80CC0 F813C0 F81AC0 F82080 F82640 F82C00",  // 22-32
        "F831C0 F83780 F83D40 F84300 F848C0 F84E80 F85440 F85A00 F85FC0 F86580 F86B40",  // 33-43
        "F87100 F876C0 F87C80 F88240 F88800 F88DC0 F892C0 F897C0 F89CC0 F8A1C0 F8A6C0",  // 44-54
        "F8ABC0 F8B0C0 F8B5C0 F8BAC0 F8BFC0 F8C4C0 F8C9C0 F8CEC0 F8D3C0 F8D520 F8D660",  // 55-65
        "F8D720 F8D7E0 F8D8A0 F8D960 F8DA20 F8DAE0 F8DBA0 F8DC60 F8DD20 F8DDE0 F8DEA0",  // 66-76
        "F8DF60 F8E020 F8E0E0 F8E1A0 F8E260 F8E320 F8E3E0 F8E4A0 F8E560 F8E620 F8E6E0",  // 77-87
        "F8E780 F8E820 F8E8C0 F8E960 F8EA00 F8EAA0 F8EB40 F8EBE0 F8EC80 F8ED20 F8EDC0",  // 88-98
        "F8EE60 F8EF00 F8EFA0 F8F040 F8F160 F8F280 F8F3A0 F8F4C0 F8F5E0 F8F700 F8F820",  // 99-109
        "F8F940 F8FA60 F8FC80 F8FEA0 F900C0 F902E0 F90500 F90580 F90600 F90680 F90700",  // 110-120
        "F90900 F90980 F90A00 F90A80 F90B00 F90B80 F90C00 F90C80 F90D00 F90D80 F90E00",  // 121-131
        "F90E80 F90F00 F91100 F91300 F91380 F91400 F91480 F91500 F91580 F91600 F91680",  // 132-142
        "F91700 F91900 F91980 F91A00 F91A80 F91B00 F91D00 F91F00 F91F80 F92000 F92100",  // 143-153
        "F92300 F92500 F92700 F92900 F92B00 F92B80 F92C00 F92C80 F92D00 F92E00 F92F00",  // 154-164
    };
    std::vector<uint32_t> sheets;
    for (const char* line : lines)
        for (const char* p = line; *p != '\0';) {
            // strtoul skips the leading blank and leaves end behind the last digit, which moves p
            // on. Each line has to end in a digit: with only a blank left nothing would be parsed
            // and p would stay where it is.
            char* end = nullptr;
            sheets.push_back(static_cast<uint32_t>(std::strtoul(p, &end, 16)));
            p = end;
        }
    // The position in the list is the sheet number, so one address too many or too few would shift
    // all those after it.
    ASSERT_EQ(sheets.size(), 165u);
    // The sheet banks hold bytes without a pattern, so an image read from any other
    // address shows.
    for (uint32_t a = 0xF60000; a < 0xF93000; ++a) RomAt(a) = static_cast<uint8_t>((a * 0x9E3779B1u) >> 24);
    // VRAM is not refilled between sheets. The model starts from the image of the previous sheet,
    // so a sheet that fails to load leaves the old image and fails the comparison.
    for (uint32_t g = 0; g < sheets.size(); ++g) {
        std::memset(EmuMemory::WorkRam() + 0x867, 0, 41 * 50);
        const ImageObject o{16, static_cast<uint8_t>(g), 0x00, false, 1};
        MakeImageObject(o);
        EmuMapWrite8(kCountByte, 1);
        std::vector<uint8_t> model = Vram();
        ModelImages(model, o, sheets[g]);
        MapLoadObjectSprites();
        EXPECT_TRUE(Vram() == model) << "sheet " << g;
    }
}

TEST_F(ObjectGraphics, OnlyObjectsWithTheirOwnImagesAreUploaded) {
    PlantSheet(0xF643E0, 0x800);
    MakeImageObject({16, 3, 0x00, false, 1});
    MakeImageObject({17, 3, 0x08, false, 1});
    MakeImageObject({18, 3, 0x10, false, 1});
    // Bit 7 of +1 alone asks for an upload. Object 16 also has bit 5 set and object 17 has bit 7
    // clear, so both are passed over and only object 18 loads.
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
    // Record 16 would qualify for an upload now, so the count of zero alone must keep it out.
    EmuMapWrite8(kCountByte, 0);
    const std::vector<uint8_t> before = Vram();
    MapLoadObjectSprites();
    EXPECT_TRUE(Vram() == before);
    EXPECT_EQ(W::Get(16, 21) & 0x10, 0);
}

TEST_F(ObjectGraphics, LaterObjectsOverwriteEarlierImagesAndAIsLeftZero) {
    PlantSheet(0xF643E0, 0x800);
    PlantSheet(0xF8D520, 0x200);
    // Its two small images start at words 0x9080 and 0x90A0. Object 17 with slot 5 also starts at
    // 0x90A0 and replaces the second one.
    MakeImageObject({16, 3, 0x04, false, 2});
    MakeImageObject({17, 64, 0x05, false, 1});
    EmuMapWrite8(kCountByte, 2);
    std::vector<uint8_t> model = Vram();
    // The model has to apply the objects in record order, since the overlap is decided by the last
    // write.
    ModelImages(model, {16, 3, 0x04, false, 2}, 0xF643E0);
    ModelImages(model, {17, 64, 0x05, false, 1}, 0xF8D520);
    MapLoadObjectSprites();
    EXPECT_TRUE(Vram() == model);
    // Called directly, the image loader takes its record from Y as a byte offset, here record 16
    // times 41 bytes. A is filled first so that the zero afterwards must come from the call.
    emu::Put<16>(emu::kY, 16 * 41);
    emu::Put<16>(emu::kA, 0x5555);
    MapLoadObjectImages();
    EXPECT_EQ(EmuGetA(), 0);
}

// Both refusals must leave a message on stderr besides leaving VRAM alone, so each call is wrapped
// in its own capture.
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
    // Guards the model itself: word 0x9F00 takes byte 0x80 of the sheet, whose value is 0x85 and
    // not the 0xAA fill.
    EXPECT_NE(model[ObjByteOfWord(0x9F00) - kEmuVramBase], 0xAA) << "a row inside the window is written";
    EXPECT_NE(err.find("object window"), std::string::npos) << err;
}

TEST_F(ObjectGraphics, FacePortraitWithFlag1C6) {
    hookscreens::Screens screens;
    // Eight sets of 32 bytes, one per portrait number. Number 3 starts at byte 96, so its first
    // byte is 0x40 + 96 = 0xA0.
    for (uint32_t i = 0; i < 32 * 8; ++i) RomImageSandbox::At(0x085FE55E + i) = static_cast<uint8_t>(0x40 + i);
    // The marker covers the colours up to 0x020075FF, so a palette copy that starts too early is
    // seen.
    std::memset(EmuMemory::WorkRam() + 0x7400, 0x77, 0x200);
    EmuMapWrite8(0x02000795, 3);
    EmuMapWrite16(0x02000002, 0x9988);  // after the zero word: not part of the fill

    const std::vector<uint8_t> before = Vram();
    MapSetUpFacePortrait();
    EXPECT_TRUE(Vram() == before) << "flag clear: nothing";
    EXPECT_EQ(EmuMapRead8(0x020075E0), 0x77);
    EXPECT_FALSE(screens.Live(hookscreens::kStaffrollFaceRow)) << "no portrait opened";

    // Flag 0x1C6 is 0x38 x 8 + 6, hence bit 6, the value 0x40, in this byte.
    EmuMapWrite8(0x02001EB8, 0x40);
    std::vector<uint8_t> model = Vram();
    std::vector<uint8_t> zeros(0x1000, 0);
    ModelCopy(model, 0x9000, zeros.data(), 0x1000);
    MapSetUpFacePortrait();
    // 0x020075E0 is 0x1E0 bytes into the colours at 0x02007400, which is colour 0xF0; 32 bytes
    // fill the last sixteen.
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
    // The defaults give a visible object on the current map that belongs in the grid; each case
    // changes only the field it is about. control goes in through Place, behaviour is +1, idle is
    // +37 and map is the word at +38.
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
    // A grid byte is twice the object number, so object 20 gives 40 and object 47 gives 0x5E.
    // Object 0 gives 0, which is why an empty cell is 0xFF. Object 27 with 0xA0 in +1 is entered
    // as 54, while object 25 with 0x80 is not: bit 5 makes the difference, as it does for the
    // uploads.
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
        // The grid is emptied here, so a value checked below was written by this case and not by
        // an earlier one.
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
        // The leader is held as a byte offset into the records, 41 per object, not as an object
        // number.
        wram::kActiveLeader.Set(41 * c.leader);
        // The leader counts as being on the upper level through two values together, the property
        // bit here and the level number in the next line.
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
    // The stale tiles are planted after Place, and they differ from every position used here, so
    // an updated tile can be told from one left alone.
    for (const uint32_t n : {23u, 24u, 5u}) {
        W::Set(n, obj::kTileX, 0x3E);
        W::Set(n, obj::kTileY, 0x3D);
    }
    wram::kActiveLeader.Set(41 * 5);
    MapBuildObjectGrid();
    EXPECT_EQ(W::Get(23, obj::kTileX), 0x3E) << "the hidden object keeps its stale tile";
    EXPECT_EQ(W::Get(23, obj::kTileY), 0x3D);
    // Object 24 is visible and on this map, so it is entered and its tile goes from 0x3E back to
    // 12.
    EXPECT_EQ(W::Get(24, obj::kTileX), 12);
    EXPECT_EQ(W::Get(24, obj::kTileY), 1);
    EXPECT_EQ(W::Get(5, obj::kTileX), 1) << "the leader's tile";
    EXPECT_EQ(W::Get(5, obj::kTileY), 1);
}

}  // namespace

}  // namespace map_object_graphics_test
