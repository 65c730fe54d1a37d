// The field, map, object and palette tables of the program data: files that
// tools/program_field_writer.py writes into a private data folder are read at start-up and
// take effect where the game uses them (a trigger tile starts its event, the animated tiles
// step through their frames, a map loads with its tile writes, objects get their tiles, an
// event's palette program runs, a battle's sprite group starts and shows); missing files
// leave the rows the program carries; damaged files are refused whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/program_data.h"
#include "app_test_support.h"
#include "game/field/field_game.h"
#include "game/maps/map_loading.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/wram.h"
#include "native/battle_sprites.h"
#include "native/field_mode.h"
#include "native/object_sprites.h"
#include "native/sprite_table.h"
#include "render/field_picture.h"
#include "render/palette_effects.h"
#include "store/data_file.h"
#include "store/run_state.h"
#include "support/field_objects.h"
#include "support/program_data_fuzz.h"
#include "support/test_paths.h"

namespace program_data_field_test {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using W = FieldObjectWorld;

const char* const kFiles[] = {"extra_triggers.bin",  "tile_animation_frames.bin", "map_tile_patches.bin",
                              "sprite_tile_sources.bin", "pose_tiles.bin",     "palette_programs.bin",
                              "sprite_groups.bin"};

// One row or record of each table, of values no built-in row has.
constexpr const char* kDescription = R"({
  "extra_triggers": [{"map": 98, "x": 3, "y": 4, "script": "0x4321", "bank": 1},
                     {"map": 420, "x": 9, "y": 12, "script": "0x1234", "bank": 2}],
  "tile_animation_frames": [{"record": 8, "speed": "0x0100", "frames": ["0x0400", "0x0480", "0x0500", "0x0580"]}],
  "map_tile_patches": [{"map": 21, "layer": 1, "x": 5, "y": 6, "tile": 119},
                       {"map": 21, "layer": 3, "x": 200, "y": 63, "tile": 136}],
  "sprite_tile_sources": [{"sheet": 40, "bank": "0xF8", "offset": "0x0400"}],
  "pose_tiles": [{"pose": 9, "offsets": ["0xA0", "0x80", "0x60", "0x40", "0x20", "0x00"]}],
  "palette_programs": [{"map": 50, "a": 7, "b": 7, "c": 0, "d": 3, "e": 9, "kind": 2, "p": [5, 10, 12, -1, -1]}],
  "sprite_groups": [{"y": 40, "list": 1,
                     "parts": [{"dx": 4, "dy": -8, "width": 16, "height": 16, "attr0": 0, "attr1": "0x4000",
                                "attr2": "0x0123"}],
                     "tiles": [{"source": "0x5A5A", "destination": 300, "size": 2, "count": 2, "mode": 255,
                                "stride": 1}]},
                    {"y": 0, "tiles": [{"source": "0x1111", "destination": 310, "size": 1, "count": 1,
                                        "mode": 255, "stride": 0}]}]
})";

// The writer's files for a description, by name (empty when the writer failed).
std::map<std::string, Bytes> WriterFiles(const apptest::TempDir& dir, const std::string& description) {
    const fs::path json = dir.Path() / "description.json";
    std::ofstream(json) << description;
    const fs::path out = dir.Path() / "written";
    const fs::path writer = fs::path(QX7_TEST_DATA) / ".." / ".." / "tools" / "program_field_writer.py";
    const std::string command = "'" + std::string(qx7_test::Python()) + "' '" + writer.string() + "' '" +
                                json.string() + "' '" + out.string() + "'";
    std::map<std::string, Bytes> files;
    if (std::system(command.c_str()) != 0) return files;
    for (const char* name : kFiles) {
        std::ifstream in(out / name, std::ios::binary);
        if (in) files[name] = Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The tables as the program starts.
void ResetTables() {
    FldRestoreBuiltInExtraTriggers();
    MapResetTileAnimationFrames();
    NFldSetMapTilePatches(nullptr, 0);
    NFldResetSpriteTileTables();
    GfxRegisterPaletteProgramTable(nullptr, 0);
    EmuSetSpriteGroupTable(nullptr, 0);
}

bool Names(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The leader standing on tile (x, y) of `map` under the player's control, no event
// running; then the field frame's trigger check. Answers the event script pointer.
uint32_t StepOnto(uint16_t map, uint8_t x, uint8_t y) {
    W::List({W::Offset(0)});
    W::Place(0, x, y, 0xC1, obj::kModePlayer);
    wram::kPartyTileX.Set(x);
    wram::kPartyTileY.Set(y);
    wram::kFieldMapNumber.Set(map);
    W::StartEvent(0xFA0000);
    FldCheckEventTriggers();
    return wram::kEventAddressHigh.Get() << 16 | EmuMapRead16(wram::kEventAddressLow.address);
}

// The battle's sprite conversion of the sprite table, with the screen mode and the count
// of entries in use put back afterwards.
void ConvertBattleSprites() {
    const uint8_t mode = EmuScreenMode;
    const uint32_t inUse = EmuOamEntriesInUse;
    EmuScreenMode = kScreenModeBattle;
    BattleSpriteList.count = 0;
    EmuResetSpriteLists();
    EmuConvertOamTable(0x02000300, kEmuConsoleOamSize);
    EmuScreenMode = mode;
    EmuOamEntriesInUse = inUse;
}

// The command (7, 7, 0, 3, 9) on map 50 through the field's palette queue, over working
// colours of 200 and saved colours of 0: the working palettes after it.
std::vector<uint8_t> RunMap50PaletteCommand() {
    PaletteCommand stale;
    while (GfxTakePaletteCommand(GfxFieldPaletteQueue(), stale)) {
    }
    std::vector<uint8_t> working(16 * 1024, 200), effect(16 * 1024, 200), saved(17 * 1024, 0);
    wram::kFieldMapNumber.Set(50);
    GfxQueueFieldPaletteProgram(7, 7, 0, 3, 9);
    EXPECT_EQ(GfxRunFieldPaletteQueue(working.data(), effect.data(), saved.data()), 1);
    GfxResetColorEffects();
    return working;
}

// A field with the synthetic ROM image, the data folder the game starts in, and the tables
// put back afterwards.
class ProgramDataField : public ::testing::Test {
protected:
    void SetUp() override {
        AppCloseArchive();
        fs::create_directories(folder_.Path() / "obb" / "program");
        AppFocusState = kAppFocusHeld;
        ResetTables();
    }
    void TearDown() override { ResetTables(); }

    void Put(const std::map<std::string, Bytes>& files) {
        for (const auto& [name, bytes] : files) {
            std::ofstream out(folder_.Path() / "obb" / "program" / name, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    AppProgramLoadReport Load() {
        apptest::ScopedCwd cwd(folder_.Path());
        testing::internal::CaptureStderr();
        AppProgramLoadReport report = AppLoadProgramData();
        said_ = testing::internal::GetCapturedStderr();
        return report;
    }

    W world_;
    apptest::TempDir folder_;
    std::string said_;
};

// Every table of the group from the writer's files, each seen where the game reads it.
TEST_F(ProgramDataField, WrittenTablesTakeEffectWhereTheGameUsesThem) {
    apptest::TempDir work;
    const auto files = WriterFiles(work, kDescription);
    ASSERT_EQ(files.size(), std::size(kFiles)) << "the writer made every file";
    Put(files);
    const AppProgramLoadReport report = Load();
    for (const char* name : kFiles) {
        EXPECT_FALSE(Names(report.missing, name)) << name;
        EXPECT_FALSE(Names(report.refused, name)) << name << ": " << said_;
    }

    // The extra trigger list: a row of a map past the ROM table's end fires; the list
    // replaced the rows the program carries, so the first of them no longer does.
    EXPECT_EQ(StepOnto(420, 9, 12), 0xFC1234u);
    EXPECT_EQ(StepOnto(98, 3, 4), 0xFB4321u);
    EXPECT_EQ(StepOnto(98, 10, 32), 0xFA0000u) << "a row the program carries, not in the file";
    EXPECT_EQ(StepOnto(420, 9, 11), 0xFA0000u);

    // Tile animation set 1 begins at record 8: its first frame goes up with the map, and the
    // field frames step it on at its speed (0x100 a call, a new frame every second call).
    for (uint32_t a = 0x08540400; a < 0x08540600; ++a) RomImageSandbox::At(a) = static_cast<uint8_t>(a >> 7);
    EmuClearObjVramWindow();
    EmuMapWrite16(0x02000002, 0xFFFF);
    EmuMapWrite8(0x02000520 + 0x1B, 1);
    MapLoadTileAnimation();
    const uint8_t* tiles = EmuMemory::Vram() + 0x5000;
    EXPECT_EQ(tiles[0], 0x08) << "frame 1 at 0x0400";
    EmuMapWrite8(0x02000045, 0);
    NFldAnimateMapTiles();
    NFldAnimateMapTiles();
    EXPECT_EQ(tiles[0], 0x09) << "frame 2 at 0x0480";
    EXPECT_EQ(tiles[127], 0x09);

    // The map tile writes of map 21 (a map whose writes the program does not carry).
    wram::kFieldMapNumber.Set(21);
    NFldPatchMapTiles();
    EXPECT_EQ(EmuMapRead8(0x02010000 + 6 * 256 + 5), 119);
    EXPECT_EQ(EmuMapRead8(0x02018000 + 63 * 256 + 200), 136);

    // Object tiles of sheet 40, pose 9: the six tiles from the registered source and offsets.
    for (uint32_t i = 0; i < 6 * 32; ++i) RomImageSandbox::At(0x08780400 + i) = static_cast<uint8_t>(0x40 + i / 32);
    EmuMapWrite16(0x020010F7, W::Offset(16));  // object VRAM slot 0, upload group 0
    W::Set(16, 18, 40);
    W::Set(16, 15, 9);
    EmuMapWrite8(0x02000047, 0);
    NFldUploadObjectSprites();
    const uint8_t* slot = EmuMemory::Vram() + 0x10000;
    // T, T+1, T+2, T+3 take offsets 0-1 and 4-5 (tiles 5, 4, 1, 0); T+16, T+17 offsets 2-3.
    const uint8_t expected[6] = {0x45, 0x44, 0x41, 0x40, 0x43, 0x42};
    const uint32_t places[6] = {0, 32, 64, 96, 1024, 1056};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(slot[places[i] + 31], expected[i]) << "tile " << i;

    // The palette program of map 50: op 7 puts colours 10-12 of row 5 back to the saved ones.
    const std::vector<uint8_t> working = RunMap50PaletteCommand();
    EXPECT_EQ(working[5 * 1024 + 4 * 9], 200);
    EXPECT_EQ(working[5 * 1024 + 4 * 11], 0);
    EXPECT_EQ(working[5 * 1024 + 4 * 13], 200);

    // The battle's sprite groups: a start loads the group's object tiles, and the battle's
    // sprite conversion shows its part, placed from the slot's base x and the group's y.
    EmuMapWrite16(wram::kAnimCurrentSlot.address, 0x30);
    EmuMapWrite16(wram::kSlotBaseXWord + 0x30, 100);
    EmuSetA(1);
    EmuStartSpriteGroup();
    EXPECT_EQ(EmuMapRead16(0x06010000 + 32 * 310), 0x1111);
    EmuSetA(0x80);  // mirrored
    EmuStartSpriteGroup();
    EXPECT_EQ(EmuMapRead16(0x06010000 + 32 * 300), 0x5A5A);
    EXPECT_EQ(EmuMapRead16(0x06010000 + 32 * 302 + 30), 0x5A5A) << "the second run of two tiles, one tile on";
    EXPECT_EQ(EmuMapRead16(0x06010000 + 32 * 303), 0);
    ConvertBattleSprites();
    const uint8_t* entry = EmuMemory::Oam() + 8 * 16;
    EXPECT_EQ(entry[0] | entry[1] << 8, 40 - 8) << "y";
    // Mirrored, the 16-wide part keeps its 4 pixels from the origin on the other side.
    EXPECT_EQ(entry[2] | entry[3] << 8, 0x4000 | 0x1000 | (92 - 4 - 16)) << "size, flip and x";
    EXPECT_EQ(entry[4] | entry[5] << 8, 0x0123);
    EmuSetA(255);
    EmuMoveSpriteGroup();
}

// Tables of the full size the game's have are taken: 328 triggers, 144 frame records, the
// longest list of writes for each of the 53 maps whose writes are not built in, 165 tile
// sources, 64 poses, 172 palette programs and 128 sprite groups; their last rows work.
TEST_F(ProgramDataField, FullSizeTablesAreTaken) {
    // The maps with tile writes, less those built in (19, 20, 120, 169, 281, 296, 330, 351)
    // and those sharing another's (73, 90, 189).
    const int patchMaps[] = {21,  57,  59,  60,  70,  76,  78,  98,  100, 113, 116, 117, 119, 123,
                             126, 147, 154, 168, 175, 187, 188, 195, 196, 197, 198, 206, 217, 219,
                             237, 242, 250, 253, 262, 269, 270, 271, 288, 297, 300, 305, 306, 323,
                             329, 334, 343, 346, 384, 385, 397, 410, 417, 420, 421};
    ASSERT_EQ(std::size(patchMaps), 53u);
    std::string d = "{\"extra_triggers\": [";
    for (int i = 0; i < 328; ++i)
        d += (i ? "," : "") + std::string("{\"map\": ") + std::to_string(1 + i) + ", \"x\": " + std::to_string(i % 64) +
             ", \"y\": 7, \"script\": " + std::to_string(0x100 + i) + ", \"bank\": " + std::to_string(i % 6) + "}";
    d += "], \"tile_animation_frames\": [";
    for (int i = 0; i < 144; ++i)
        d += (i ? "," : "") + std::string("{\"record\": ") + std::to_string(i) +
             ", \"speed\": 1024, \"frames\": [0, 128, 256, 384]}";
    d += "], \"map_tile_patches\": [";
    for (size_t m = 0; m < std::size(patchMaps); ++m)
        for (int w = 0; w < 77; ++w)
            d += (m || w ? "," : "") + std::string("{\"map\": ") + std::to_string(patchMaps[m]) + ", \"layer\": " +
                 std::to_string(1 + w % 3) + ", \"x\": " + std::to_string(w) + ", \"y\": 63, \"tile\": 9}";
    d += "], \"sprite_tile_sources\": [";
    for (int s = 0; s < 165; ++s)
        d += (s ? "," : "") + std::string("{\"sheet\": ") + std::to_string(s) + ", \"bank\": 246, \"offset\": 0}";
    d += "], \"pose_tiles\": [";
    for (int p = 0; p < 64; ++p)
        d += (p ? "," : "") + std::string("{\"pose\": ") + std::to_string(p) + ", \"offsets\": [0, 32, 64, 96, 128, 160]}";
    d += "], \"palette_programs\": [";
    for (int r = 0; r < 172; ++r)
        d += (r ? "," : "") + std::string("{\"map\": 60, \"a\": 1, \"b\": 7, \"c\": 0, \"d\": ") + std::to_string(r) +
             ", \"e\": 0, \"kind\": " + std::to_string(r % 10 - 1) + "}";  // kinds -1 to 8
    d += "], \"sprite_groups\": [";
    for (int g = 0; g < 128; ++g)
        d += (g ? "," : "") + std::string("{\"y\": 10, \"tiles\": [{\"source\": ") + std::to_string(g) +
             ", \"destination\": 400, \"size\": 1, \"count\": 1, \"mode\": 255, \"stride\": 0}]}";
    d += "]}";

    apptest::TempDir work;
    const auto files = WriterFiles(work, d);
    ASSERT_EQ(files.size(), std::size(kFiles));
    Put(files);
    const AppProgramLoadReport report = Load();
    EXPECT_TRUE(report.refused.empty()) << said_;
    EXPECT_EQ(StepOnto(328, 327 % 64, 7), (0xFAu + 327 % 6) << 16 | (0x100 + 327)) << "the last trigger row";
    EmuMapWrite16(wram::kAnimCurrentSlot.address, 0x30);
    EmuSetA(127);
    EmuStartSpriteGroup();
    EXPECT_EQ(EmuMapRead16(0x06010000 + 32 * 400), 127) << "the last group";
    EmuSetA(255);
    EmuMoveSpriteGroup();
}

// Without the files the game runs on the rows it carries, and the missing files are named.
TEST_F(ProgramDataField, MissingFilesAreNamedAndTheCarriedRowsStay) {
    const AppProgramLoadReport report = Load();
    for (const char* name : kFiles) EXPECT_TRUE(Names(report.missing, name)) << name;
    for (const char* name : kFiles) EXPECT_NE(said_.find(name), std::string::npos) << name;
    EXPECT_EQ(StepOnto(415, 5, 9), 0xFCEEC3u) << "the first row of map 415";
    EXPECT_EQ(StepOnto(81, 28, 9), 0xFE8B84u) << "the list's last row";
}

// A damaged file is refused with its name and a reason, and what was registered before
// stays whole: the trigger list, the palette programs and the sprite groups taken from an
// earlier good set. Each damaged file also differs from the earlier one in a row before
// its damage, and that row is not taken either.
TEST_F(ProgramDataField, ARefusedFileLeavesTheEarlierTablesAsTheyWere) {
    apptest::TempDir work;
    auto files = WriterFiles(work, kDescription);
    ASSERT_EQ(files.size(), std::size(kFiles));
    Put(files);
    ASSERT_TRUE(Load().refused.empty()) << said_;

    auto put32 = [](Bytes& b, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    };
    Bytes& triggers = files["extra_triggers.bin"];
    triggers[2] = 5;                          // row 0 on tile (5, 4) of map 98
    triggers[8 + 6] = 6;                      // row 1's script past the event script banks
    Bytes& programs = files["palette_programs.bin"];
    put32(programs, 28, 20);                  // record 0 on colours 20-22
    put32(programs, 32, 22);
    put32(programs, 44, 50);                  // record 1, of map 50, has kind 9
    programs[48] = 2;
    put32(programs, 64, 9);
    Bytes& groups = files["sprite_groups.bin"];
    groups[64 + 8] = groups[64 + 9] = 0x22;   // group 1's tiles from source 0x2222
    groups[16 + 16 + 13] = 1;                 // group 1 does not end with three 0 bytes
    Put({{"extra_triggers.bin", triggers}, {"palette_programs.bin", programs}, {"sprite_groups.bin", groups}});
    const AppProgramLoadReport report = Load();
    for (const char* name : {"extra_triggers.bin", "palette_programs.bin", "sprite_groups.bin"}) {
        EXPECT_TRUE(Names(report.refused, name)) << name;
        EXPECT_NE(said_.find(std::string("obb/program/") + name + " refused ("), std::string::npos) << said_;
    }
    for (const char* reason : {"row 1 has bank byte 6", "record 1 has kind 9",
                               "group 1 does not end with three 0 bytes"})
        EXPECT_NE(said_.find(reason), std::string::npos) << said_;

    EXPECT_EQ(StepOnto(98, 3, 4), 0xFB4321u) << "row 0 taken before";
    EXPECT_EQ(StepOnto(98, 5, 4), 0xFA0000u) << "row 0 of the refused list";
    EXPECT_EQ(StepOnto(420, 9, 12), 0xFC1234u) << "row 1 taken before";

    // The program of map 50 puts colours 10-12 of row 5 back to the saved ones, not 20-22.
    const std::vector<uint8_t> working = RunMap50PaletteCommand();
    EXPECT_EQ(working[5 * 1024 + 4 * 11], 0) << "the program taken before";
    EXPECT_EQ(working[5 * 1024 + 4 * 21], 200) << "the refused file's record 0";

    EmuMapWrite16(wram::kAnimCurrentSlot.address, 0x30);
    EmuSetA(1);
    EmuStartSpriteGroup();
    EXPECT_EQ(EmuMapRead16(0x06010000 + 32 * 310), 0x1111) << "the sprite groups taken before";
    EmuSetA(255);
    EmuMoveSpriteGroup();
}

// Each rule of the readers refuses the file it is broken in, for its own reason.
TEST_F(ProgramDataField, EachDamageIsRefusedForItsReason) {
    apptest::TempDir work;
    const auto files = WriterFiles(work, kDescription);
    ASSERT_EQ(files.size(), std::size(kFiles));
    auto put32 = [](Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    struct Case {
        const char* file;
        std::function<void(Bytes&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"extra_triggers.bin", [](Bytes& b) { b[7] = 1; }, "row 0 does not end with a 0 byte"},
        {"extra_triggers.bin", [](Bytes& b) { b[8 + 6] = 6; }, "row 1 has bank byte 6"},
        {"extra_triggers.bin", [](Bytes& b) { b[3 * 8 + 5] = 1; }, "the rows after the end row"},
        {"extra_triggers.bin", [](Bytes& b) { for (size_t r = 2; r <= 328; ++r) b[8 * r] = 1; },
         "its last row is not the end row"},
        {"tile_animation_frames.bin", [](Bytes& b) { b[80] = 3; }, "speed"},
        {"map_tile_patches.bin", [](Bytes& b) { b[0] = 'X'; }, "does not begin with \"TPAT\""},
        {"map_tile_patches.bin", [&](Bytes& b) { put32(b, 4, 3); }, "rows take"},
        {"map_tile_patches.bin", [](Bytes& b) { b[8] = 22; }, "names a map without such writes"},
        {"sprite_tile_sources.bin", [&](Bytes& b) { put32(b, 4, 166); }, "more than the 165"},
        {"sprite_tile_sources.bin", [](Bytes& b) { b[9] = 0x7F; }, "a bank below 0x80"},
        {"pose_tiles.bin", [](Bytes& b) { b[9] = 1; }, "a byte other than 0 after its pose"},
        {"pose_tiles.bin", [](Bytes& b) { b[8] = 64; }, "a pose past 63"},
        {"palette_programs.bin", [&](Bytes& b) { put32(b, 0, 512); }, "record 0 names map 512"},
        {"palette_programs.bin", [](Bytes& b) { b[4] = 3; }, "a command of type 3"},
        {"palette_programs.bin", [&](Bytes& b) { put32(b, 20, 9); }, "record 0 has kind 9"},
        {"palette_programs.bin", [&](Bytes& b) { put32(b, 20, static_cast<uint32_t>(-2)); }, "record 0 has kind -2"},
        {"sprite_groups.bin", [&](Bytes& b) { put32(b, 4, 0); }, "0 groups"},
        {"sprite_groups.bin", [&](Bytes& b) { put32(b, 4, 129); }, "129 groups"},
        {"sprite_groups.bin", [](Bytes& b) { b[16 + 6] = 2; }, "group 0's parts run past"},
        {"sprite_groups.bin", [](Bytes& b) { b[16 + 16 + 10] = 2; }, "group 1's tile records run past"},
        {"sprite_groups.bin", [](Bytes& b) { b[16 + 15] = 1; }, "group 0 does not end with three 0 bytes"},
        {"sprite_groups.bin", [](Bytes& b) { b[16 + 32 + 15] = 1; }, "part 0 does not end with 0"},
    };
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        const AppProgramEntry* entry = nullptr;
        for (size_t e = 0; e < kAppProgramField.count; ++e)
            if (std::string(kAppProgramField.entries[e].files[0]) == c.file) entry = &kAppProgramField.entries[e];
        ASSERT_NE(entry, nullptr) << c.file;
        Bytes bytes = files.at(c.file);
        c.damage(bytes);
        const AppProgramBytes file{bytes.data(), static_cast<uint32_t>(bytes.size())};
        std::string problem;
        EXPECT_FALSE(entry->take(&file, &problem)) << c.file << ": " << c.reason;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.file << ": " << problem;
    }
    testing::internal::GetCapturedStderr();
}

// The routine that reads each table, run once on the rows a file holds (the first rows,
// where most changes fall); each answers what it shows of the writer's files.

// Trigger rows 0 and 1: the leader steps onto their tiles, and the trigger scan runs.
uint32_t ScanTheTriggerRows(const uint8_t* rows) {
    StepOnto(static_cast<uint16_t>(AppProgramLe16(rows + 8)), rows[10], rows[11]);
    return StepOnto(static_cast<uint16_t>(AppProgramLe16(rows)), rows[2], rows[3]);
}
// Every tile animation set is loaded, set 1 (records 8 on) last, which the field frames
// then step on twice.
uint32_t AnimateEveryTileSet(const uint8_t*) {
    EmuMapWrite16(0x02000002, 0xFFFF);
    for (int set = 23; set >= 0; --set) {
        if (set == 1) continue;
        EmuMapWrite8(0x02000520 + 0x1B, static_cast<uint8_t>(set));
        MapLoadTileAnimation();
    }
    EmuMapWrite8(0x02000520 + 0x1B, 1);
    MapLoadTileAnimation();
    EmuMapWrite8(0x02000045, 0);
    NFldAnimateMapTiles();
    NFldAnimateMapTiles();
    return EmuMemory::Vram()[0x5000];
}
// The tile writes of each row's map, then of map 21: the first write's tile.
uint32_t PatchTheRowsMaps(const uint8_t* file) {
    const uint32_t rows = AppProgramLe32(file + 4);
    for (uint32_t r = 0; r < rows; ++r) {
        wram::kFieldMapNumber.Set(static_cast<uint16_t>(AppProgramLe16(file + 8 + 6 * r)));
        NFldPatchMapTiles();
    }
    wram::kFieldMapNumber.Set(21);
    NFldPatchMapTiles();
    return EmuMapRead8(0x02010000 + 6 * 256 + 5);
}
// Object 16 of sheet `sheet` in pose `pose` uploaded to object VRAM slot 0: the last
// byte of its first tile.
uint32_t UploadObjectTiles(uint8_t sheet, uint8_t pose) {
    EmuMapWrite16(0x020010F7, W::Offset(16));  // object VRAM slot 0, upload group 0
    W::Set(16, 18, sheet);
    W::Set(16, 15, pose);
    EmuMapWrite8(0x02000047, 0);
    NFldUploadObjectSprites();
    return EmuMemory::Vram()[0x10000 + 31];
}
uint32_t UploadTheFirstRowsSheet(const uint8_t* file) { return UploadObjectTiles(file[8], 9); }
uint32_t UploadTheFirstRowsPose(const uint8_t* file) { return UploadObjectTiles(40, file[8]); }
// The command of palette program 0 on its map, through the field's palette queue: colour
// 11 of row 5 (saved 0, working 200).
uint32_t RunTheFirstPaletteProgram(const uint8_t* r) {
    PaletteCommand stale;
    while (GfxTakePaletteCommand(GfxFieldPaletteQueue(), stale)) {
    }
    std::vector<uint8_t> working(16 * 1024, 200), effect(16 * 1024, 200), saved(17 * 1024, 0);
    wram::kFieldMapNumber.Set(static_cast<uint16_t>(AppProgramLe32(r)));
    GfxQueueFieldPaletteProgram(r[8], r[9], r[10], r[12], r[13]);
    GfxRunFieldPaletteQueue(working.data(), effect.data(), saved.data());
    GfxResetColorEffects();
    return working[5 * 1024 + 4 * 11];
}
// Every group started and shown by the battle's sprite conversion, then group 1 again:
// the first word of its object tiles.
uint32_t StartEveryGroup(const uint8_t* file) {
    const uint32_t groups = AppProgramLe32(file + 4);
    EmuMapWrite16(wram::kAnimCurrentSlot.address, 0x30);
    EmuMapWrite16(wram::kSlotBaseXWord + 0x30, 100);
    for (uint32_t g = 0; g < groups; ++g)
        for (uint32_t mirror : {0u, 0x80u}) {
            EmuSetA(g | mirror);
            EmuStartSpriteGroup();
            ConvertBattleSprites();
        }
    EmuSetA(1);
    EmuStartSpriteGroup();
    const uint32_t word = EmuMapRead16(0x06010000 + 32 * 310);
    EmuSetA(255);
    EmuMoveSpriteGroup();
    return word;
}

struct FirstUse {
    uint32_t (*use)(const uint8_t* file);
    uint32_t shows;  // on the writer's file
    // Changes besides those of every file: the trigger list takes a change inside its two
    // rows and the end row, the frame table one inside record 8, far more often than
    // elsewhere (its other rows and records are 0, and must stay so).
    programfuzz::Rounds rows;
};
// In the order of the group's entries.
const FirstUse kFirstUses[] = {
    {&ScanTheTriggerRows, 0xFB4321, {.count = 100, .changes = 1, .to = 24}},
    {&AnimateEveryTileSet, 0x09, {.count = 100, .changes = 2, .from = 80, .to = 90}},
    {&PatchTheRowsMaps, 119, {.count = 0}},
    {&UploadTheFirstRowsSheet, 0x45, {.count = 0}},
    {&UploadTheFirstRowsPose, 0x45, {.count = 0}},
    {&RunTheFirstPaletteProgram, 0, {.count = 0}},
    {&StartEveryGroup, 0x1111, {.count = 0}},
};

// Every cut of each valid file is refused and only the whole one taken; bytes changed at
// random are taken or refused with a reason, and no check reads past the file (each is
// handed over in a buffer of its exact length, which the address checker guards). A
// changed file that is taken is read once by the routine that reads its table.
TEST_F(ProgramDataField, CutOrChangedFilesAreRefusedWithoutAReadPastTheirEnd) {
    apptest::TempDir work;
    const auto files = WriterFiles(work, kDescription);
    ASSERT_EQ(files.size(), std::size(kFiles));
    ASSERT_EQ(kAppProgramField.count, std::size(kFiles));
    ASSERT_EQ(std::size(kFirstUses), std::size(kFiles));
    auto take = [](const AppProgramEntry& entry, const Bytes& bytes, size_t n, std::string* problem) {
        const auto exact = std::make_unique<uint8_t[]>(n);
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), exact.get());
        const AppProgramBytes file{n > 0 ? exact.get() : nullptr, static_cast<uint32_t>(n)};
        return entry.take(&file, problem);
    };
    // What the uses read of the ROM image: tile frames at 0x08540400 on (each byte its
    // address / 128), the tiles of sheet 40 at 0x08780400 (tile k all 0x40 + k).
    for (uint32_t a = 0x08540400; a < 0x08540600; ++a) RomImageSandbox::At(a) = static_cast<uint8_t>(a >> 7);
    for (uint32_t i = 0; i < 6 * 32; ++i) RomImageSandbox::At(0x08780400 + i) = static_cast<uint8_t>(0x40 + i / 32);
    EmuClearObjVramWindow();
    std::string problem;
    for (size_t e = 0; e < kAppProgramField.count; ++e) {
        const Bytes& whole = files.at(kAppProgramField.entries[e].files[0]);
        ASSERT_TRUE(take(kAppProgramField.entries[e], whole, whole.size(), &problem)) << problem;
    }

    std::mt19937 random(2632);
    int taken = 0;
    testing::internal::CaptureStderr();  // the registrations' word on what they refuse
    for (size_t e = 0; e < kAppProgramField.count; ++e) {
        const AppProgramEntry& entry = kAppProgramField.entries[e];
        ASSERT_TRUE(files.count(entry.files[0])) << entry.files[0];
        const Bytes& whole = files.at(entry.files[0]);
        for (size_t n = 0; n <= whole.size(); ++n) {
            problem.clear();
            const bool took = take(entry, whole, n, &problem);
            EXPECT_EQ(took, n == whole.size()) << entry.files[0] << " cut to " << n << " bytes";
            if (!took) {
                EXPECT_FALSE(problem.empty()) << entry.files[0] << " cut to " << n << " bytes";
            }
        }
        EXPECT_EQ(kFirstUses[e].use(whole.data()), kFirstUses[e].shows) << entry.files[0];
        // Changes in the first 64 bytes reach the heads and the first rows of every file.
        const programfuzz::Rounds heads = {.count = 300, .changes = 2, .head = 64};
        for (const programfuzz::Rounds& rounds : {heads, kFirstUses[e].rows}) {
            const programfuzz::Outcome outcome = programfuzz::ChangeAndTake(
                entry, {&whole}, 0, rounds, random,
                [&](const programfuzz::ChangedFiles& changed) { kFirstUses[e].use(changed.Data(0)); });
            EXPECT_EQ(outcome.silent, 0) << entry.files[0] << " refused without a reason";
            taken += outcome.taken;
        }
        // The writer's table again, for the uses of the entries after it.
        EXPECT_TRUE(take(entry, whole, whole.size(), &problem)) << problem;
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(taken, 0) << "changes inside the rows leave usable tables";
}

}  // namespace

}  // namespace program_data_field_test
