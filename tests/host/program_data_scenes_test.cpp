// The world map, rail ride, scene and credit data that the program reads from the data
// folder's program/ at start-up: each file, written by tools/program_scenes_writer.py,
// reaches the routine that reads its table; a missing file leaves the rows the program
// carries itself; a cut or changed file is refused whole without a read past its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/program_data.h"
#include "bridges/port_bridges.h"
#include "bridges/scene_floor.h"
#include "bridges/screen_setup.h"
#include "game/worldmap/rail_ride.h"
#include "game/worldmap/worldmap_graphics.h"
#include "game/worldmap/worldmap_sprites.h"
#include "app_test_support.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "store/data_file.h"
#include "store/run_state.h"
#include "support/memory_snapshot.h"
#include "support/paced_machine.h"
#include "support/program_data_fuzz.h"
#include "support/rom_image.h"
#include "support/test_paths.h"
#include "ui/mes_mgr.h"
#include "ui/opening_credits.h"
#include "wram/worldmap.h"

namespace program_data_scenes_test {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// What the fixture set holds, and what each routine shows of it:
// - the rail ride: record 0 streams curve block 3 and trackside kind block 34 (every
//   position kind 3) and skips two records (0x41), so the next load is record 3, which
//   streams block 5 and ends the ride (0xFF); kind 3 has one trackside entry, sprite 0x90
//   (picture 2).
// - scene metasprite 5: two pieces around its point.
// - character graphic 7 at offset 0x100 of bank 0xF8, pose row 2 with its tiles out of
//   order.
// - credit pages of two lines and one line.
// - the tile rows: tile 3 on row 0x30, tile 5 on row 0x10.
// - the final picture: eight bytes 1 to 8 for the picture's tiles, 64 bytes A5 5A for the
//   object tiles.
constexpr char kDescription[] = R"({
  "rail_ride": {
    "curve_blocks": {"3": "404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f",
                     "5": "606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f",
                     "34": "0303030303030303030303030303030303030303030303030303030303030303"},
    "kinds": {"3": [[0, 48, 80, 144]]},
    "track": [[3, 0, 2, 0, 65], [0, 0, 0, 0, 0], [0, 0, 0, 0, 0], [5, 0, 0, 0, 255]]
  },
  "scene_metasprites": {"5": [[-4, -8, 33, 48], [4, -8, 34, 49]]},
  "character_graphics": {"graphics": {"7": [256, 248]}, "poses": {"2": [0, 64, 32, 96, 160, 128]}},
  "credit_pages": [[101, 102], [103]],
  "tile_rows": {"3": 48, "5": 16},
  "final_picture": ["0102030405060708", {"repeat": [165, 90], "length": 64}]
})";

// The files the writer made of kDescription, by name (empty when it failed).
const std::map<std::string, Bytes>& FixtureFiles() {
    static const std::map<std::string, Bytes> files = [] {
        std::map<std::string, Bytes> made;
        apptest::TempDir dir;
        std::ofstream(dir / "description.json") << kDescription;
        const fs::path writer = fs::path(QX7_TEST_DATA) / ".." / ".." / "tools" / "program_scenes_writer.py";
        const std::string command = "'" + std::string(qx7_test::Python()) + "' '" + writer.string() + "' '" +
                                    (dir / "description.json") + "' '" + (dir / "out") + "'";
        if (std::system(command.c_str()) != 0) return made;
        for (const auto& entry : fs::directory_iterator(dir.Path() / "out"))
            made[entry.path().filename().string()] = apptest::ReadFile(entry.path().string());
        return made;
    }();
    return files;
}

uint8_t B(uint32_t a) { return EmuMapRead8(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

// ---- what each routine shows of the fixture set ----------------------------------------------

// The ride from its first frame at position 0 (the record loads into the upper half),
// through 128 frames to position 32, where the next record loads into the lower half.
bool RideStreamsTheFixtureTrack() {
    WmRailFrameCounter = 0;
    SetB(0x02000036, 0);   // ring position
    SetW(0x02000034, 0);   // the next record's offset
    SetW(0x02000019, 0);   // the ride's end counter
    WmUpdateRailRide();
    bool seen = true;
    for (uint32_t i = 0; i < 32; ++i) seen = seen && B(kWmRailElevationRing + 32 + i) == 0x40 + i;
    for (int frame = 1; frame < 129; ++frame) WmUpdateRailRide();
    for (uint32_t i = 0; i < 32; ++i) seen = seen && B(kWmRailElevationRing + i) == 0x60 + i;
    // One trackside object on each of the 23 segments.
    return seen && EmuMapRead16(0x02000019) == 1 && WmRailObject[0].picture == 2 && WmRailObject[22].picture == 2 &&
           WmRailObject[22].segment == 22 && WmRailObject[23].picture == 0;
}

// Screen sprite record 0 showing metasprite 5 at (0x80, 0x60) in the flight view's table.
bool SceneSpritesShowTheFixtureMetasprite() {
    WmLoadSceneMetasprites();
    for (uint32_t i = 0; i < kWmScreenSpriteRecords; ++i) SetW(WmScreenSpriteRecord(i), 0);
    SetW(WmScreenSpriteRecord(0), 5);
    SetW(WmScreenSpriteRecord(0) + 2, 0x80);
    SetW(WmScreenSpriteRecord(0) + 4, 0x60);
    WmBuildScreenSprites();
    const uint8_t expected[8] = {0x7C, 0x58, 0x21, 0x30, 0x84, 0x58, 0x22, 0x31};
    for (uint32_t i = 0; i < 8; ++i)
        if (B(wram::wm::kWmSpriteTableBuffer + 0x50 + i) != expected[i]) return false;
    return true;
}

// Pose row 2 of graphic 7 to VRAM word 0x1000.
bool PoseUploadTakesTheFixtureGraphic() {
    RomImageSandbox rom;
    auto romByte = [](uint32_t offset) { return static_cast<uint8_t>(0x80 | (offset * 5 & 0x7F)); };
    for (uint32_t o = 0x100; o < 0x200; ++o) RomImageSandbox::At(0x08780000 + o) = romByte(o);
    std::fill_n(EmuMemory::Vram() + 0x2000, 6 * 32, 0);
    SetB(0x020011FB, 7);
    emu::Put<16>(emu::kA, 2);
    emu::Put<16>(emu::kX, 0x1000);
    WmUploadCharacterPoseTiles();
    const uint32_t tiles[6] = {0x000, 0x040, 0x020, 0x060, 0x0A0, 0x080};
    for (uint32_t k = 0; k < 6; ++k)
        for (uint32_t b = 0; b < 32; ++b)
            if (EmuMemory::Vram()[0x2000 + 32 * k + b] != romByte(0x100 + tiles[k] + b)) return false;
    return true;
}

// The opening's credits from their start to their end: the lines each page hands to the
// credits layer, and the frames they run.
bool CreditsRunTheFixturePages() {
    UiMesMgrInit();
    EmuResetCreditsText();
    std::vector<int> lines;
    int page = -1, frames = 0;
    while (EmuRunCreditsText() != 0 && frames < 5000) {
        ++frames;
        const OpeningCreditsView v = GfxGetOpeningCreditsView();
        if (v.exists && v.page != page) {
            page = v.page;
            lines.push_back(static_cast<int>(std::count_if(v.handle, v.handle + 4, [](int h) { return h != -1; })));
        }
    }
    GfxDestroyOpeningCredits();
    UiMesMgrShutdown();
    EmuResetCreditsText();
    // Each page 16 frames in, 160 held, 16 out.
    return lines == std::vector<int>{2, 1} && frames == 2 * (16 + 160 + 16);
}

// Tiles 3 and 5 (packed pixels 1 and 2) widened to 8-bit pixels.
bool WidenedTilesTakeTheFixtureRows() {
    uint8_t* tiles = EmuMemory::WorkRam() + 0x10000;
    std::fill_n(tiles, 8192, 0);
    tiles[3 * 32] = 0x21;
    tiles[5 * 32] = 0x21;
    EmuConvertTilesTo8bppTable(0x02010000);
    const uint8_t* v = EmuMemory::Vram() + 0x4000;
    return v[64 * 3] == 0xB1 && v[64 * 3 + 1] == 0xB2 && v[64 * 5] == 0x91 && v[64 * 5 + 1] == 0x92;
}

// The final picture, left after its first frame (the host stops).
bool FinalPictureShowsTheFixtureBlocks() {
    std::fill_n(EmuMemory::Vram(), 16, 0xEE);
    std::fill_n(EmuMemory::Vram() + 0x10000, 72, 0xEE);
    EmuResetPortBridgeState();  // no time mark: the picture does not wait
    AppRunningFlag = 0;
    EmuRunFinalScreen();
    AppRunningFlag = 1;
    const uint8_t* v = EmuMemory::Vram();
    for (int i = 0; i < 8; ++i)
        if (v[i] != i + 1) return false;
    for (int i = 0; i < 64; ++i)
        if (v[0x10000 + i] != (i % 2 == 0 ? 0xA5 : 0x5A)) return false;
    return v[8] == 0xEE && v[0x10000 + 64] == 0xEE;
}

// ---- every row, for the changed files ---------------------------------------------------------

// Every metasprite, eight records at a time, in the flight view's table.
void BuildEveryMetasprite() {
    WmLoadSceneMetasprites();
    for (uint32_t first = 0; first < wram::wm::kWmMetaspriteCount; first += 8) {
        for (uint32_t i = 0; i < kWmScreenSpriteRecords; ++i) SetW(WmScreenSpriteRecord(i), 0);
        for (uint32_t i = 0; i < 8 && first + i < wram::wm::kWmMetaspriteCount; ++i) {
            SetW(WmScreenSpriteRecord(i), first + i);
            SetW(WmScreenSpriteRecord(i) + 2, 0x80);
            SetW(WmScreenSpriteRecord(i) + 4, 0x60);
        }
        WmBuildScreenSprites();
    }
}

// Every graphic in a pose row of its own, and every pose row of graphic 7.
void UploadEveryGraphicAndPose() {
    for (uint32_t g = 0; g < kWmCharacterGraphics + kWmPoseRows; ++g) {
        SetB(0x020011FB, g < kWmCharacterGraphics ? g : 7);
        emu::Put<16>(emu::kA, g < kWmCharacterGraphics ? g % kWmPoseRows : g - kWmCharacterGraphics);
        emu::Put<16>(emu::kX, 0x1000);
        WmUploadCharacterPoseTiles();
    }
}

// Each entry of the group: its files, what shows that its data is in effect, what reads
// every row of a changed file besides (null where the first already does), and the
// bits a changed byte may take (a tile row stays a multiple of 16, or the table is refused).
struct EntryCase {
    std::vector<std::string> files;
    bool (*inEffect)();
    void (*readEveryRow)();
    uint8_t changedBits = 0xFF;
};
const std::vector<EntryCase>& Entries() {
    static const std::vector<EntryCase> entries = {
        {{"rail_ride.bin"}, &RideStreamsTheFixtureTrack, nullptr},
        {{"scene_metasprite_index.bin", "scene_metasprite_data.bin"}, &SceneSpritesShowTheFixtureMetasprite,
         &BuildEveryMetasprite},
        {{"world_character_offsets.bin", "world_character_banks.bin", "world_character_poses.bin"},
         &PoseUploadTakesTheFixtureGraphic, &UploadEveryGraphicAndPose},
        {{"credit_pages.bin"}, &CreditsRunTheFixturePages, nullptr},
        {{"tile_row_table.bin"}, &WidenedTilesTakeTheFixtureRows, nullptr, 0xF0},
        {{"final_picture.bin"}, &FinalPictureShowsTheFixtureBlocks, nullptr},
    };
    return entries;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The rows the program carries itself, as at start-up.
void PutBackBuiltInRows() {
    WmForgetRailRide();
    WmRegisterSceneMetasprites(nullptr, 0, nullptr, 0);
    WmRestoreBuiltInCharacterGraphics();
    EmuSetCreditPageData(nullptr, 0);
    EmuSetTileRowTableData(nullptr, 0);
    for (int b = 0; b < kEmuFinalBlockCount; ++b) EmuSetFinalScreenData(b, nullptr, 0);
}

// Each test in a data folder of its own, the emulated memory and the built-in rows put
// back after it.
class ProgramDataScenesTest : public pacedmachine::PacedMachineTest {
protected:
    void SetUp() override {
        PacedMachineTest::SetUp();
        ASSERT_EQ(FixtureFiles().size(), 9u) << "the writer did not make the fixture set";
        memory_.assign(g_emuArena, g_emuArena + kEmuRomOffset);
        railCounter_ = WmRailFrameCounter;
        cwd_ = std::make_unique<apptest::ScopedCwd>(dir_.Path());
        AppCloseArchive();
        PutBackBuiltInRows();
    }
    void TearDown() override {
        PutBackBuiltInRows();
        cwd_.reset();
        WmRailFrameCounter = railCounter_;
        std::copy(memory_.data(), memory_.data() + memory_.size(), g_emuArena);
        PacedMachineTest::TearDown();
    }

    void Put(const std::string& name, const Bytes& bytes) { apptest::WriteFile(dir_ / ("obb/program/" + name), bytes); }
    void PutAll() {
        for (const auto& [name, bytes] : FixtureFiles()) Put(name, bytes);
    }
    static AppProgramLoadReport Load() {
        testing::internal::CaptureStderr();
        AppProgramLoadReport report = AppLoadProgramData();
        testing::internal::GetCapturedStderr();
        return report;
    }

    apptest::TempDir dir_;
    std::unique_ptr<apptest::ScopedCwd> cwd_;
    MemorySnapshot memory_;
    uint32_t railCounter_ = 0;
};

TEST_F(ProgramDataScenesTest, EveryFileReachesTheRoutineThatReadsIt) {
    for (const EntryCase& entry : Entries()) EXPECT_FALSE(entry.inEffect()) << entry.files[0] << " before the load";
    PutAll();
    const AppProgramLoadReport report = Load();
    for (const EntryCase& entry : Entries()) {
        for (const std::string& file : entry.files) {
            EXPECT_FALSE(Has(report.missing, file)) << file;
            EXPECT_FALSE(Has(report.refused, file)) << file;
        }
        EXPECT_TRUE(entry.inEffect()) << entry.files[0];
    }
}

TEST_F(ProgramDataScenesTest, AMissingFileIsNamedAndItsRoutineKeepsTheBuiltInRows) {
    for (const EntryCase& entry : Entries()) {
        for (const std::string& gone : entry.files) {
            PutBackBuiltInRows();
            PutAll();
            fs::remove(dir_ / ("obb/program/" + gone));
            const AppProgramLoadReport report = Load();
            EXPECT_TRUE(Has(report.missing, gone)) << gone;
            EXPECT_FALSE(entry.inEffect()) << gone << " missing";
        }
    }
}

// A file cut in half is refused and named; what was registered before stays.
TEST_F(ProgramDataScenesTest, ARefusedFileIsNamedAndTheDataBeforeItStays) {
    PutAll();
    Load();
    for (const EntryCase& entry : Entries()) {
        for (const std::string& file : entry.files) {
            PutAll();
            const Bytes& whole = FixtureFiles().at(file);
            Put(file, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));
            const AppProgramLoadReport report = Load();
            EXPECT_TRUE(Has(report.refused, file)) << file;
            EXPECT_TRUE(entry.inEffect()) << file << " refused";
        }
    }
}

// The entries' own reading path, on buffers of the files' exact sizes, so that
// AddressSanitizer sees any read past a file's end.
class Take {
public:
    explicit Take(size_t entry) : entry_(kAppProgramScenes.entries[entry]) {}
    // Takes the files, `file` replaced by `bytes`; answers whether it was taken.
    bool With(const std::vector<std::string>& names, size_t file, const Bytes& bytes, std::string* problem) const {
        std::vector<std::unique_ptr<uint8_t[]>> held;
        std::vector<AppProgramBytes> files;
        for (size_t f = 0; f < names.size(); ++f) {
            const Bytes& b = f == file ? bytes : FixtureFiles().at(names[f]);
            held.push_back(std::make_unique<uint8_t[]>(b.size()));
            std::copy(b.begin(), b.end(), held.back().get());
            files.push_back({b.empty() ? nullptr : held.back().get(), static_cast<uint32_t>(b.size())});
        }
        return entry_.take(files.data(), problem);
    }

private:
    const AppProgramEntry& entry_;
};

// A changed file that is taken is read once by its routine, over every row where that is
// cheap: a table that passed its checks is read within its bytes too.
TEST_F(ProgramDataScenesTest, CutOrChangedFilesAreRefusedWithoutAReadPastTheirEnd) {
    ASSERT_EQ(kAppProgramScenes.count, Entries().size());
    testing::internal::CaptureStderr();  // the registrations' word on each refusal
    std::mt19937 random(2718);
    for (size_t e = 0; e < Entries().size(); ++e) {
        const std::vector<std::string>& names = Entries()[e].files;
        ASSERT_TRUE(std::equal(names.begin(), names.end(), kAppProgramScenes.entries[e].files)) << names[0];
        const Take take(e);
        for (size_t f = 0; f < names.size(); ++f) {
            const Bytes& whole = FixtureFiles().at(names[f]);
            for (size_t n = 0; n < whole.size(); ++n) {
                std::string problem;
                EXPECT_FALSE(take.With(names, f, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)),
                                       &problem))
                    << names[f] << " cut to " << n << " bytes";
                EXPECT_FALSE(problem.empty()) << names[f] << " cut to " << n << " bytes";
            }
            std::string problem;
            EXPECT_TRUE(take.With(names, f, whole, &problem)) << names[f] << ": " << problem;
        }
        const EntryCase& entry = Entries()[e];
        EXPECT_TRUE(entry.inEffect()) << names[0] << " as written";
        const auto use = [&entry](const programfuzz::ChangedFiles&) {
            entry.inEffect();
            if (entry.readEveryRow != nullptr) entry.readEveryRow();
        };
        for (size_t f = 0; f < names.size(); ++f) {
            const programfuzz::Outcome outcome = programfuzz::ChangeAndTake(
                kAppProgramScenes.entries[e], programfuzz::FilesOf(kAppProgramScenes.entries[e], FixtureFiles()), f,
                {.count = static_cast<int>(300 / names.size()), .mask = entry.changedBits}, random, use);
            EXPECT_EQ(outcome.silent, 0) << names[f] << " refused without a reason";
        }
    }
    testing::internal::GetCapturedStderr();
}

// Damage that keeps a file's size: each is refused with a reason.
TEST_F(ProgramDataScenesTest, DamagedFilesOfTheirRightSizeAreRefused) {
    struct Damage {
        size_t entry, file;
        std::vector<std::pair<size_t, uint8_t>> bytes;  // offset, new value
        const char* what;
    };
    const Damage damages[] = {
        {0, 0, {{0, 'X'}}, "a rail ride without its magic"},
        {0, 0, {{4, 5}}, "a track count that disagrees with the size"},
        {0, 0, {{2152, 24}}, "a record whose elevation block is past 23"},
        {0, 0, {{8 + 34 * 32, 20}}, "a trackside kind past 19"},
        {1, 0, {{10, 0xFF}, {11, 0x13}}, "a metasprite offset past the records"},
        {2, 0, {{14, 0x10}}, "a graphic offset that is not a multiple of 32"},
        {2, 1, {{14, 0xF5}}, "a graphic bank below 0xF6"},
        {2, 1, {{1, 0x21}}, "a bank entry without the tile size"},
        {2, 2, {{24, 0x08}}, "a pose tile offset that is not a multiple of 32"},
        {3, 0, {{0, 'X'}}, "credit pages without their magic"},
        {3, 0, {{8, 5}}, "a credit page of five lines"},
        {4, 0, {{3, 0x31}}, "a tile row that is not a multiple of 16"},
        {5, 0, {{4, 3}}, "a final picture of three blocks"},
        {5, 0, {{16, 0}}, "a final picture block whose stream says another length"},
    };
    testing::internal::CaptureStderr();
    for (const Damage& d : damages) {
        const std::vector<std::string>& names = Entries()[d.entry].files;
        Bytes damaged = FixtureFiles().at(names[d.file]);
        for (const auto& [offset, value] : d.bytes) damaged.at(offset) = value;
        std::string problem;
        EXPECT_FALSE(Take(d.entry).With(names, d.file, damaged, &problem)) << d.what;
        EXPECT_FALSE(problem.empty()) << d.what;
    }
    testing::internal::GetCapturedStderr();
}

// A final picture block of size 0 is none: it takes the place of the block registered
// before. A block larger than the 16 KB staging area is refused, even when the file
// agrees with itself.
TEST_F(ProgramDataScenesTest, AFinalPictureBlockOfSizeZeroIsNoneAndAnOversizedOneIsRefused) {
    PutAll();
    Load();
    const Bytes& whole = FixtureFiles().at("final_picture.bin");
    const uint32_t first = whole[8] | whole[9] << 8;
    auto file = [](uint32_t size0, uint32_t size1, const Bytes& blocks) {
        Bytes f = {'F', 'I', 'N', 'P', 2, 0, 0, 0};
        for (uint32_t v : {size0, size1})
            for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
        f.insert(f.end(), blocks.begin(), blocks.end());
        return f;
    };
    std::string problem;
    EXPECT_TRUE(Take(5).With({"final_picture.bin"}, 0,
                             file(first, 0, Bytes(whole.begin() + 16, whole.begin() + 16 + first)), &problem))
        << problem;
    std::fill_n(EmuMemory::Vram() + 0x10000, 64, 0xEE);
    EmuResetPortBridgeState();
    AppRunningFlag = 0;
    EmuRunFinalScreen();
    AppRunningFlag = 1;
    EXPECT_EQ(EmuMemory::Vram()[7], 8);
    EXPECT_EQ(EmuMemory::Vram()[0x10000], 0xEE);  // no object tiles any more

    Bytes big(0x4001, 0xFF);
    big[0] = 0x01;
    big[1] = 0x40;  // the stream counts its 16385 bytes
    problem.clear();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Take(5).With({"final_picture.bin"}, 0, file(0x4001, 0, big), &problem));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(problem.empty());
}

}  // namespace

}  // namespace program_data_scenes_test
