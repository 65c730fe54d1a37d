// The handheld-style menus' graphics read from the data folder's program/ when a menu
// first asks for them: a missing file named once, a damaged one refused with its name and
// never read past its end. (Their texts and fonts come in at start-up with the program's
// other texts: tests/host/program_data_texts_test.cpp.)
#include "menus/program_data_folder.h"
#include "support/gzip_member.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "machine/memory_map.h"
#include "menus/handheld_graphics.h"
#include "menus/window_layer.h"
#include "hh_resource_builder.h"
#include "hh_screen_fixture.h"
#include "support/lz77_encoder.h"

namespace program_data_folder_test {
namespace {

namespace fs = std::filesystem;
using namespace hh_resource_builder;

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A working folder of its own with an obb/program/ to put files into; the start-up step
// looks the folder up from here on.
class ProgramDataFolderTest : public HhScreenTest {
protected:
    void SetUp() override {
        HhScreenTest::SetUp();
        old_ = fs::current_path();
        char pattern[] = "/tmp/qx7-program-data-XXXXXX";
        dir_ = mkdtemp(pattern);
        fs::create_directories(dir_ / "obb" / "program");
        fs::current_path(dir_);
    }
    void TearDown() override {
        for (const std::string& name : names_) MenuRegisterProgramData(name.c_str(), nullptr, 0);
        fs::current_path(old_);
        std::error_code error;
        fs::remove_all(dir_, error);
        HhScreenTest::TearDown();
    }

    void Put(const std::string& file, const Bytes& bytes) {
        std::ofstream(dir_ / "obb" / "program" / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void PutResource(const std::string& name, const Bytes& bytes) {
        names_.push_back(name);
        Put(name + ".bin", bytes);
    }
    // The start-up step, with what it says on standard error (nothing: it reads no file).
    static void StartUp(std::string* err) {
        testing::internal::CaptureStderr();
        MenuLookUpProgramDataFolder();
        *err = testing::internal::GetCapturedStderr();
    }
    const uint8_t* LookUp(const std::string& name, std::string* err) {
        names_.push_back(name);
        testing::internal::CaptureStderr();
        const uint8_t* data = MenuProgramData(name.c_str());
        *err += testing::internal::GetCapturedStderr();
        return data;
    }

    fs::path old_, dir_;
    std::vector<std::string> names_;
};

// The window layer asks for its layout map and its style's tiles by name: both come from
// the folder, the map packed as the program data mostly is, and reach video memory.
TEST_F(ProgramDataFolderTest, TheWindowLayerTakesItsMapAndTilesFromTheFolder) {
    PutResource("window_style_3", TileSet(64));
    PutResource("menu_main_save_asc", Lz77Encode(ScreenMap(10, 4)));
    std::string err;
    StartUp(&err);

    cTaskList tasks;
    MenuWindowLayer layer;
    layer.taskList = &tasks;
    layer.windowStyle = 3;
    testing::internal::CaptureStderr();
    layer.Setup(8, 13, 3, 2, true);
    tasks.Run();
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("[program data]"), std::string::npos) << err;
    // The 64 tiles of style 3 (tile n filled with n + 1) at 1024 x 3.
    EXPECT_EQ(Vram(0x06000000 + 3072)[0], 1);
    EXPECT_EQ(Vram(0x06000000 + 3072 + 32 * 63)[31], 64);
    // The 10 x 4 map (entry (r, c) = 1 + 10r + c) with palette 2 at screen block 13.
    const uint32_t map = 0x06000000 + 2048 * 13;
    EXPECT_EQ(Vram16(map), 0x2001);
    EXPECT_EQ(Vram16(map + 2 * 9), 0x2001 + 9);
    EXPECT_EQ(Vram16(map + 2 * (32 * 3)), 0x2001 + 30);
    EXPECT_EQ(Vram16(map + 2 * (32 * 4)), 0) << "below the map";
}

// Without its files the menus go on as before: each missing file is named once, however
// often it is asked for.
TEST_F(ProgramDataFolderTest, AMissingFileIsNamedOnceAndGivesNoData) {
    std::string err;
    StartUp(&err);
    EXPECT_EQ(err, "") << "nothing is read before a menu asks";
    EXPECT_EQ(LookUp("base_asc", &err), nullptr);
    EXPECT_EQ(LookUp("base_asc", &err), nullptr);
    EXPECT_EQ(MenuWindowLayer::GetStyleTiles(0), nullptr);
    EXPECT_EQ(MenuWindowLayer::GetStyleTiles(0), nullptr);
    EXPECT_EQ(Occurrences(err, "obb/program/base_asc.bin is missing"), 1u) << err;
    names_.push_back("window_style_0");
}

// A file whose header announces more than it holds is refused with its name, and the
// menus see no data under that name.
TEST_F(ProgramDataFolderTest, ADamagedGraphicsFileIsRefusedWithItsName) {
    Bytes shortTiles = TileSet(64);
    shortTiles.resize(8 + 32 * 10);
    Bytes deepTiles = TileSet(2);
    deepTiles[6] = 2;
    Bytes shortPalette = Palette(std::vector<uint16_t>(16, 0x7FFF));
    shortPalette.resize(8 + 2 * 8);
    Bytes shortMap = ScreenMap(30, 20);
    shortMap.resize(shortMap.size() - 2);
    Bytes oddMap = ScreenMap(2, 2);
    oddMap[6] = 3;
    Bytes cutStream = Lz77Encode(ScreenMap(30, 20));
    cutStream.resize(cutStream.size() - 3);
    Bytes packedShortMap = Lz77Encode(shortMap);
    const Bytes boastingStream = {0x10, 0xFF, 0xFF, 0xFF, 0x00, 1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* name;
        Bytes bytes;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"window_style_1", shortTiles, "its 64 tiles need 2056 bytes"},
        {"col_bar_acg", deepTiles, "tile depth byte is 2"},
        {"col_bar_acl", shortPalette, "its 16 colours need 40 bytes"},
        {"menu_item_asc", shortMap, "its 600 entries need 1212 bytes"},
        {"menu_party_asc", oddMap, "map kind byte is 3"},
        {"bestiary_frame_asc", cutStream, "packed stream stops short"},
        {"menu_status_asc", packedShortMap, "its 600 entries need 1212 bytes"},
        {"menu_config_asc", boastingStream, "claims 16777215 unpacked bytes"},
        {"bestiary_sprite_aob", Bytes(6, 0), "shorter than a sprite frame list's 12-byte header"},
        {"share_frame_acl", Bytes{}, "empty"},
    };
    for (const Case& c : cases) PutResource(c.name, c.bytes);
    std::string err;
    StartUp(&err);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        err.clear();
        EXPECT_EQ(LookUp(c.name, &err), nullptr);
        EXPECT_NE(err.find(std::string("obb/program/") + c.name + ".bin is damaged"), std::string::npos) << err;
        EXPECT_NE(err.find(c.why), std::string::npos) << err;
    }
}

// A resource given only gzip-compressed, as NAME.bin.gz, is taken as the plain file would
// be; one refused, whether it cannot be inflated or inflates to a damaged resource, is
// named by its .gz name with the reason, and the menus see no data under its name.
TEST_F(ProgramDataFolderTest, AResourceGivenOnlyAsGzipIsTakenOrRefusedByItsGzipName) {
    const Bytes tiles = GzipMember(TileSet(64));
    Bytes shortPalette = Palette(std::vector<uint16_t>(16, 0x7FFF));
    shortPalette.resize(8 + 2 * 8);
    names_.push_back("window_style_3");
    Put("window_style_3.bin.gz", tiles);
    Bytes badCheck = tiles;
    badCheck[badCheck.size() - 8] ^= 0xFF;  // the trailer's CRC-32
    Put("window_style_1.bin.gz", badCheck);
    Put("col_bar_acl.bin.gz", GzipMember(shortPalette));
    std::string err;
    StartUp(&err);

    uint32_t size = 0;
    testing::internal::CaptureStderr();
    const uint8_t* taken = MenuProgramData("window_style_3", &size);
    err = testing::internal::GetCapturedStderr();
    ASSERT_NE(taken, nullptr) << err;
    EXPECT_EQ(Bytes(taken, taken + size), TileSet(64));
    EXPECT_EQ(err.find("[program data]"), std::string::npos) << err;

    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"window_style_1", "[program data] obb/program/window_style_1.bin.gz cannot be used (damaged gzip data "
                           "(incorrect data check))"},
        {"col_bar_acl", "[program data] obb/program/col_bar_acl.bin.gz is damaged (its 16 colours need 40 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        err.clear();
        EXPECT_EQ(LookUp(c.name, &err), nullptr);
        EXPECT_NE(err.find(c.line), std::string::npos) << err;
    }
}

// Every cut of a packed map and of a plain tile set is refused, and only the whole one is
// taken; bytes changed at random are taken or refused without a read past the data (each
// is checked from a buffer of its exact length, which the address checker guards).
TEST(ProgramDataCheck, CutOrChangedResourcesAreRefusedWithoutAReadPastTheirEnd) {
    const Bytes packed = Lz77Encode(ScreenMap(30, 20));
    const Bytes tiles = TileSet(4);
    for (const auto& [name, whole] : {std::pair<std::string, Bytes>{"menu_main_asc", packed}, {"window_style_2", tiles}})
        for (size_t n = 1; n <= whole.size(); ++n) {
            const auto cut = std::make_unique<uint8_t[]>(n);
            std::copy(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n), cut.get());
            EXPECT_EQ(MenuCheckProgramData(name, cut.get(), static_cast<uint32_t>(n), nullptr), n == whole.size())
                << name << " cut to " << n << " bytes";
        }

    std::mt19937 random(172);
    int taken = 0;
    testing::internal::CaptureStderr();  // the unpacker's word on each broken stream
    for (int i = 0; i < 400; ++i) {
        Bytes changed = packed;
        for (int k = 0; k < 3; ++k) changed[random() % changed.size()] = static_cast<uint8_t>(random());
        const auto exact = std::make_unique<uint8_t[]>(changed.size());
        std::copy(changed.begin(), changed.end(), exact.get());
        std::string problem;
        if (MenuCheckProgramData("menu_main_asc", exact.get(), static_cast<uint32_t>(changed.size()), &problem))
            ++taken;
        else
            EXPECT_FALSE(problem.empty());
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(taken, 0) << "changes inside the entries leave a usable map";
}

}  // namespace
}  // namespace program_data_folder_test
