// The battle effects' and the menus' tables read from the data folder's program/ at
// start-up, in files the writer made: a spell's effect start copies the registered row, a
// weapon swing shows the registered pictures, the shop shows its registered title, the
// equipment rows their registered labels and the title its registered graphics; a missing
// file leaves what is built in, a cut or changed one is refused whole, never read past its
// end, and what was registered before stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/program_data.h"
#include "app_test_support.h"
#include "battle_effects/effect_frames_fixture.h"
#include "battle_effects/main_attack_fixture.h"
#include "game/battle_display/battle_effects.h"
#include "machine/memory_map.h"
#include "menus/menu_fixture.h"
#include "menus/menu_frame_driver.h"
#include "menus/menu_runners.h"
#include "menus/menu_text_font.h"
#include "menus/shop_menu.h"
#include "menus/title_logo.h"
#include "render/opening_layers.h"
#include "store/buttons.h"
#include "store/menu_game_data.h"
#include "support/program_data_fuzz.h"
#include "support/rom_image.h"
#include "support/shop_screens.h"
#include "support/shown_label.h"
#include "support/test_paths.h"
#include "support/title_screens.h"
#include "ui/mes_test_support.h"

namespace program_data_battle_test {
namespace {

namespace fs = std::filesystem;
// Not `Bytes`: the battle fixtures read memory through a method of that name.
using FileBytes = std::vector<uint8_t>;

// What the tests register, in the writer's description. Expected values below follow the
// tables' byte layouts: effect row bytes 0-13 go to work RAM 0x02006246 and byte 14 is the
// layer bits; a weapon record holds the two swing pictures, the palette entry, the hit
// picture, the palette number, the mode and the hit parameter.
constexpr const char* kDescription = R"({
 "magic_effects": {"rows": {
   "1": {"sprite_palette_row": 3, "effect_palette": 4, "layer_palette_row": 5, "byte_9": 6,
         "effect_number": 35, "target_delay": 8, "layer_bits": 3},
   "405": [255, 255, 255, 255, 255, 255, 0, 9, 0, 7, 15, 255, 255, 16, 1]}},
 "summon_effects": {"rows": {"34": {"effect_palette": 12, "byte_9": 2, "effect_number": 56, "layer_bits": 2}}},
 "weapon_effects": {"new_weapon": {"2": {"swing": 66, "swing_other_hand": 67, "hit": 9, "palette": 48}},
                    "weapon": {"5": {"swing": 100, "hit": 12, "palette": 49}},
                    "attack2": {"7": {"swing": 65, "hit": 96, "palette": 50}}},
 "shop_titles": [401, 402, 403, 404, 405],
 "equipment_row_labels": [600, 601, 602, 603, 604, 605],
 "title_graphics": {"set_a_tiles": [{"tiles": [17, 18]}, {"tiles": [19]}],
                    "set_a_palettes": [{"colours": [1, 2, 3]}, {"colours": [4, 5]}],
                    "set_b_tiles": {"depth": 1, "tiles": [20]},
                    "cursor_tiles": {"tiles": [21]},
                    "cursor_palette": {"colours": [6, 7, 8, 9]},
                    "cursor_frames": {"frames": [[], [], [], [], [], [], [], [], [], [], [], [], [], [], [], [], [], [], [], [],
                                                 [[20, 2, 3]]],
                                      "animations": [[[20, 4]]]}}
})";

// The files the writer makes of the description, made once.
const std::map<std::string, FileBytes>& WrittenFiles() {
    static const std::map<std::string, FileBytes> files = [] {
        std::map<std::string, FileBytes> out;
        apptest::TempDir dir;
        std::ofstream(dir / "description.json") << kDescription;
        const fs::path writer = fs::path(QX7_TEST_DATA) / ".." / ".." / "tools" / "program_battle_writer.py";
        const std::string command = "'" + std::string(qx7_test::Python()) + "' '" + writer.string() + "' '" +
                                    (dir / "description.json") + "' '" + (dir / "out") + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        for (const auto& entry : fs::directory_iterator(dir.Path() / "out")) {
            std::ifstream in(entry.path(), std::ios::binary);
            out[entry.path().filename().string()] = FileBytes(std::istreambuf_iterator<char>(in), {});
        }
        return out;
    }();
    return files;
}
const FileBytes& File(const std::string& name) {
    static const FileBytes none;
    const auto it = WrittenFiles().find(name);
    EXPECT_NE(it, WrittenFiles().end()) << name << " was not written";
    return it == WrittenFiles().end() ? none : it->second;
}

const char* const kOurFiles[] = {"magic_effects.bin",        "summon_effects.bin", "weapon_effects.bin", "shop_titles.bin",
                                 "equipment_row_labels.bin", "title_graphics.bin"};

// Puts a file into the program/ of the data folder the test works in.
void Put(const std::string& name, const FileBytes& bytes) {
    const fs::path path = fs::current_path() / "obb" / "program" / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void PutWritten(const std::string& name) { Put(name, File(name)); }
FileBytes Cut(const FileBytes& whole, size_t n) { return FileBytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)); }

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The start-up read, with what it says on standard error.
AppProgramLoadReport Load(std::string* err = nullptr) {
    testing::internal::CaptureStderr();
    AppProgramLoadReport report = AppLoadProgramData();
    const std::string said = testing::internal::GetCapturedStderr();
    if (err != nullptr) *err = said;
    return report;
}

// The entry that reads `file`, and the file's place among its files.
const AppProgramEntry* EntryOf(const std::string& file, size_t* place) {
    for (size_t e = 0; e < kAppProgramBattle.count; ++e)
        for (int f = 0; f < kAppProgramMaxFiles && kAppProgramBattle.entries[e].files[f] != nullptr; ++f)
            if (file == kAppProgramBattle.entries[e].files[f]) {
                *place = size_t(f);
                return &kAppProgramBattle.entries[e];
            }
    return nullptr;
}

using Changed = programfuzz::ChangedFiles;

// Random changes to the written `file` (its entry's other files as written), each taken
// on copies of the files' exact sizes; every changed file taken is handed to `use`, the
// routine that reads its table. Answers how many were taken; a refusal gives a reason.
int ChangeAndUse(const std::string& file, const programfuzz::Rounds& rounds, uint32_t seed,
                 const std::function<void(const Changed&)>& use) {
    size_t place = 0;
    const AppProgramEntry* entry = EntryOf(file, &place);
    EXPECT_NE(entry, nullptr) << file;
    if (entry == nullptr) return 0;
    std::mt19937 random(seed);
    testing::internal::CaptureStderr();  // the registrations' word on what they refuse
    const programfuzz::Outcome outcome =
        programfuzz::ChangeAndTake(*entry, programfuzz::FilesOf(*entry, WrittenFiles()), place, rounds, random, use);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.silent, 0) << file << " refused without a reason";
    return outcome.taken;
}

// Every registration of the group back to what is built in.
void ForgetRegistrations() {
    BFxSetEffectTableData(nullptr, 0, nullptr, 0);
    BFxSetWeaponEffectTables(nullptr, 0);
    MenuSetShopTitleTable(nullptr, 0);
    MenuSetEquipmentRowLabels(nullptr, 0);
    MenuSetTitleGraphics(nullptr);
}

// A data folder of its own, current while it lives.
class Folder {
public:
    Folder() : cwd_(dir_.Path()) { fs::create_directories(dir_.Path() / "obb" / "program"); }

private:
    apptest::TempDir dir_;
    apptest::ScopedCwd cwd_;
};

// ---- effect rows ---------------------------------------------------------------------

class EffectRows : public effect_frames_fixture::EffectFramesTest {
protected:
    void SetUp() override {
        EffectFramesTest::SetUp();
        ForgetRegistrations();
    }
    void TearDown() override {
        ForgetRegistrations();
        EffectFramesTest::TearDown();
    }
    // The row copy and layer bits after a start of the row at byte offset `base` + 15 `row`.
    FileBytes Start(bool summon, uint32_t base, uint32_t row) {
        SetW(0x0200001E, base);
        SetA(row);
        summon ? BFxStartSummonLayout() : BFxStartMagicLayout();
        FileBytes seen = Bytes(0x02006246, 14);
        seen.push_back(BattleEffectLayerBits);
        return seen;
    }
    Folder folder_;
};

TEST_F(EffectRows, ASpellsEffectStartCopiesTheRegisteredRowAndARefusedFileKeepsIt) {
    PutWritten("magic_effects.bin");
    PutWritten("summon_effects.bin");
    const AppProgramLoadReport report = Load();
    EXPECT_FALSE(Has(report.missing, "magic_effects.bin"));
    EXPECT_FALSE(Has(report.refused, "magic_effects.bin"));

    const FileBytes row1 = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 3, 4, 5, 6, 35, 0xFF, 0xFF, 8, 3};
    const FileBytes row405 = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 9, 0, 7, 15, 0xFF, 0xFF, 16, 1};
    const FileBytes plain = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 13, 0xFF, 0xFF, 0, 0};
    const FileBytes summon34 = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 12, 0, 2, 56, 0xFF, 0xFF, 0, 2};
    EXPECT_EQ(Start(false, 0, 1), row1) << "row 1 by number, in place of the built-in row";
    EXPECT_EQ(B(0x0200613A), 4) << "the layer set-up took the registered palette number";
    EXPECT_EQ(B(0x0200E9BC), 6) << "and byte 9";
    EXPECT_EQ(Start(false, 15 * 405, 0), row405) << "the last row, by offset";
    EXPECT_EQ(Start(false, 15 * 284, 0), plain) << "a row the file holds plain, in place of the built-in row";
    EXPECT_EQ(Start(true, 0, 34), summon34) << "the last summon row";
    EXPECT_EQ(B(0x0200613A), 12);

    // Half a magic table: refused with its name, the rows taken before stay.
    Put("magic_effects.bin", Cut(File("magic_effects.bin"), 3045));
    std::string err;
    const AppProgramLoadReport cut = Load(&err);
    EXPECT_TRUE(Has(cut.refused, "magic_effects.bin"));
    EXPECT_NE(err.find("obb/program/magic_effects.bin"), std::string::npos) << err;
    EXPECT_NE(err.find("3045 bytes"), std::string::npos) << err;
    EXPECT_EQ(Start(false, 0, 1), row1);
}

// Changed rows that are taken start as the game starts them: each row a change fell in
// copies its bytes, the changed ones too, and takes its layer bits.
TEST_F(EffectRows, ChangedRowsThatAreTakenStartWithTheirBytes) {
    for (const char* file : {"magic_effects.bin", "summon_effects.bin"}) {
        SCOPED_TRACE(file);
        const bool summon = std::string(file) == "summon_effects.bin";
        const int taken = ChangeAndUse(file, {.count = 100}, summon ? 35 : 406, [&](const Changed& changed) {
            for (uint32_t at : changed.at) {
                const uint32_t row = at / kBFxEffectRowBytes;
                const uint8_t* bytes = changed.Data(changed.file) + kBFxEffectRowBytes * row;
                EXPECT_EQ(summon ? Start(true, 0, row) : Start(false, kBFxEffectRowBytes * row, 0),
                          FileBytes(bytes, bytes + kBFxEffectRowBytes))
                    << "row " << row;
            }
        });
        EXPECT_GT(taken, 0) << "changes inside the rows leave a usable table";
    }
}

TEST_F(EffectRows, WithoutTheFilesTheBuiltInRowsPlayAndTheMissingFilesAreNamed) {
    PutWritten("summon_effects.bin");
    const AppProgramLoadReport report = Load();
    EXPECT_TRUE(Has(report.missing, "magic_effects.bin"));
    EXPECT_FALSE(Has(report.missing, "summon_effects.bin"));
    EXPECT_FALSE(Has(report.refused, "summon_effects.bin")) << "the pair is not read without its magic table";
    // Magic row 1 and summon row 0 as the tables' description gives them; row 2 is inert.
    EXPECT_EQ(Start(false, 0, 1), FileBytes({0xDC, 0x00, 0xDD, 0x80, 0xFF, 0xFF, 0x52, 0x56, 0x00, 0x17, 0x1B, 0xFF, 0xFF, 0x10, 0x02}));
    EXPECT_EQ(Start(true, 0, 0), FileBytes({0xFD, 0x80, 0xFC, 0x00, 0xFB, 0x00, 0x0A, 0x7B, 0x86, 0x0E, 0x38, 0xFD, 0x80, 0x10, 0x01}));
    EXPECT_EQ(Start(false, 0, 2)[10], 13) << "a row neither registered nor built in starts inert";
}

// ---- weapon layout records -----------------------------------------------------------

class WeaponRecords : public main_attack_fixture::MainAttackTest {
protected:
    void SetUp() override {
        MainAttackTest::SetUp();
        ForgetRegistrations();
    }
    void TearDown() override {
        ForgetRegistrations();
        MainAttackTest::TearDown();
    }
    // A swing of effect number `number`: the swing and hit pictures' map origins it placed.
    std::pair<uint16_t, uint16_t> Swing(uint8_t number, uint8_t select = 0, uint8_t alt = 0) {
        NewCase();
        SetB(0x02000010, 0);
        SetB(0x02007AC7, select);
        SetB(0x0200615D, alt);
        emu::Put<8>(emu::kA, number);
        BFxSetUpWeaponEffect();
        return {W(0x02007B00), W(0x02007B02)};
    }
    // Map record n was planted with origin column n & 0xFF, row 0x10 + (n >> 8).
    static uint16_t Origin(uint32_t n) { return static_cast<uint16_t>((n & 0xFF) | (0x10 + (n >> 8)) << 8); }
    Folder folder_;
};

TEST_F(WeaponRecords, AWeaponSwingShowsTheRegisteredPicturesOfItsTable) {
    PutWritten("weapon_effects.bin");
    const AppProgramLoadReport report = Load();
    EXPECT_FALSE(Has(report.missing, "weapon_effects.bin"));
    EXPECT_FALSE(Has(report.refused, "weapon_effects.bin"));
    struct Case {
        uint8_t number, select, alt;
        uint32_t swing, hit;
        uint8_t palette;
    } const cases[] = {
        {234, 0, 0, 66, 9, 48},       // "new_weapon" record 2
        {234, 0x80, 0, 67, 9, 48},    // the other hand
        {5, 0, 0, 100, 12, 49},       // "weapon" record 5
        {7, 0, 1, 65, 0x260, 50},     // "attack2" record 7, its hit picture 0x60 raised
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.number) << " select " << int(c.select) << " alt " << int(c.alt));
        EXPECT_EQ(Swing(c.number, c.select, c.alt), std::make_pair(Origin(c.swing), Origin(c.hit)));
        EXPECT_EQ(GfxFlbEffectLayer(0).offsetX, 16 * int(c.swing & 0xFF)) << "the swing picture on the object layer";
        EXPECT_EQ(B(0x0200613A), c.palette);
    }
}

// Changed records that are taken are swung as the game swings them: the record a change
// fell in, by its effect number (new weapons from 0xE8, the attack records with the
// alternate set), places its swing picture.
TEST_F(WeaponRecords, ChangedRecordsThatAreTakenSwingTheirPictures) {
    const int taken = ChangeAndUse("weapon_effects.bin", {.count = 100}, 1144, [&](const Changed& changed) {
        for (uint32_t at : changed.at) {
            const uint32_t record = at / kBFxWeaponEffectRecordBytes;
            const uint8_t swing = changed.Data(0)[kBFxWeaponEffectRecordBytes * record];
            const auto [number, alt] = record < 15    ? std::pair<uint32_t, uint8_t>{0xE8 + record, 0}
                                       : record < 108 ? std::pair<uint32_t, uint8_t>{record - 15, 0}
                                                      : std::pair<uint32_t, uint8_t>{record - 108, 1};
            EXPECT_EQ(Swing(static_cast<uint8_t>(number), 0, alt).first, Origin(swing)) << "record " << record;
        }
    });
    EXPECT_GT(taken, 0);
}

TEST_F(WeaponRecords, WithoutTheFileMostSwingsShowPictureZeroAndTheToldRecordsStay) {
    const AppProgramLoadReport report = Load();
    EXPECT_TRUE(Has(report.missing, "weapon_effects.bin"));
    EXPECT_EQ(Swing(5), std::make_pair(Origin(0), Origin(0)));
    EXPECT_EQ(Swing(0).first, Origin(0x24)) << "weapon record 0 as the tables' description gives it";
    EXPECT_EQ(Swing(3, 0, 1).first, Origin(0x41)) << "every attack record swings picture 0x41";
}

// ---- shop titles ---------------------------------------------------------------------

constexpr uint32_t kShops = 0x0862A000;  // 9 bytes a shop, byte 0 its kind
constexpr int kShop = 3;
const char* const kTitleInstance = "MES_CC_h_map_mes01_Ins0000";

std::string g_shownTitle;
bool g_sawShop = false;

// Each frame with the shop up: its title, then a finger on the back tap.
void ShopFrame() {
    cUiFlbShop* shop = shopscreens::OpenShop();
    if (shop == nullptr) return;
    g_sawShop = true;
    g_shownTitle = shownlabel::ShownLabel(shop, kTitleInstance);
    shopscreens::TapBack();
}

class ShopTitles : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        ForgetRegistrations();
        mes_test::SetLanguage(1);
        ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
        UiMesMgrInit();
        // The shop screen's layout with its title line.
        auto rows = shopscreens::LayoutRows();
        for (auto& [id, instances] : rows)
            if (id == cUiFlbShop::kScreenId) instances.push_back({kTitleInstance});
        ASSERT_TRUE(screenlayout::WriteRows(screens_.folder, rows));
        AppSetKeyInputMode(0);
        g_shownTitle.clear();
        g_sawShop = false;
        SetFrameAction(ShopFrame);
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        ForgetRegistrations();
        UiMesMgrShutdown();
        mes_test::Unregister();
        MenuFrameTest::TearDown();
    }
    // The title the shop of kind `kind` showed.
    std::string Title(uint8_t kind) {
        RomImageSandbox::At(kShops + 9 * kShop) = kind;
        g_sawShop = false;
        g_shownTitle = "(none)";
        MenuRunShop(0x0E0000 | kShop);
        EXPECT_TRUE(g_sawShop);
        return g_shownTitle;
    }
    static std::string LabelOf(int message) {
        const char* label = UiMesLabelById(message, 1);
        return label != nullptr ? label : "";
    }
    RomImageSandbox rom_;
    shopscreens::Screens screens_;
};

TEST_F(ShopTitles, TheShopShowsTheRegisteredTitleOfItsKind) {
    PutWritten("shop_titles.bin");
    const AppProgramLoadReport report = Load();
    EXPECT_FALSE(Has(report.missing, "shop_titles.bin"));
    EXPECT_FALSE(Has(report.refused, "shop_titles.bin"));
    ASSERT_NE(LabelOf(403), LabelOf(401)) << "the messages have labels of their own";
    EXPECT_EQ(Title(3), LabelOf(403)) << "kind 3: entry 2";
    EXPECT_EQ(Title(0x15), LabelOf(405)) << "kind 5 (low three bits): entry 4";
    EXPECT_EQ(Title(6), LabelOf(401)) << "any other kind: entry 0";

    // A table one entry short is refused; the registered titles stay.
    Put("shop_titles.bin", Cut(File("shop_titles.bin"), 48));
    EXPECT_TRUE(Has(Load().refused, "shop_titles.bin"));
    EXPECT_EQ(Title(3), LabelOf(403));
}

// A changed title that is taken is shown by the shop of its kind (a few: each shop is a
// whole menu run).
TEST_F(ShopTitles, AChangedTitleThatIsTakenIsShown) {
    // Kind 3's entry is entry 2: the low byte of its message id (403) at byte 24.
    const programfuzz::Rounds rounds = {.count = 3, .changes = 1, .from = 24, .to = 25};
    const int taken = ChangeAndUse("shop_titles.bin", rounds, 60, [&](const Changed& changed) {
        const int message = static_cast<int>(AppProgramLe16(changed.Data(0) + 24));
        const std::string label = LabelOf(message), shown = Title(3);
        if (!label.empty()) {
            EXPECT_EQ(shown, label) << "message " << message;
        }
    });
    EXPECT_EQ(taken, 3);
}

TEST_F(ShopTitles, WithoutTheFileTheShopShowsNoTitle) {
    EXPECT_TRUE(Has(Load().missing, "shop_titles.bin"));
    EXPECT_EQ(Title(3), "h_map_mes01") << "the title line keeps the layout's own label";
}

// ---- equipment row labels ------------------------------------------------------------

class EquipmentRowLabels : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        ForgetRegistrations();
        // Messages 600-605 (the labels) draw glyphs 60-65, message 378 + 7 (item 7's name) glyph 70.
        ASSERT_TRUE(menu_text_font::RegisterTestText(
            {{600, {60}}, {601, {61}}, {602, {62}}, {603, {63}}, {604, {64}}, {605, {65}}, {378 + 7, {70}}}));
        strings_.Init(tiles_.data(), 30, 2);
        MenuCharacterRef member(RecordOf(2));
        for (int k = 0; k < 6; ++k) member.SetEquip(k, kMenuEmptyItem);
        member.SetEquip(0, 7);
        RecordOf(2)[30] = 255;  // no phantom beast
    }
    void TearDown() override {
        ForgetRegistrations();
        menu_text_font::UnregisterText();
        MenuTest::TearDown();
    }
    // The glyphs the equipment block of character 2 draws at (8, 20).
    std::vector<menu_text_font::Drawn> Block() {
        tiles_.assign(tiles_.size(), 0);
        strings_.DrawEquipmentBlock(2, 8, 20);
        return menu_text_font::ScanGlyphs(tiles_.data(), 32, 21);
    }
    cMenuStringMain strings_;
    FileBytes tiles_ = FileBytes(kMenuTextBufferSize);
    menu_text_font::LanguageWord language_{0};
    Folder folder_;
};

TEST_F(EquipmentRowLabels, TheEquipmentRowsShowTheRegisteredLabels) {
    PutWritten("equipment_row_labels.bin");
    EXPECT_FALSE(Has(Load().refused, "equipment_row_labels.bin"));
    const std::vector<menu_text_font::Drawn> drawn = Block();
    // Six rows 10 pixels apart, each label in the label colour; item 7 beside the first.
    for (int row = 0; row < 6; ++row)
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), menu_text_font::Drawn{8, 20 + 10 * row, 60 + row, 1}), drawn.end())
            << "row " << row;
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), menu_text_font::Drawn{60, 20, 70, 0}), drawn.end());
}

// Changed labels that are taken are drawn by the equipment block.
TEST_F(EquipmentRowLabels, ChangedLabelsThatAreTakenAreDrawn) {
    const int taken = ChangeAndUse("equipment_row_labels.bin", {.count = 300}, 20, [&](const Changed& changed) {
        const std::vector<menu_text_font::Drawn> drawn = Block();
        // Rows whose label is one of the test's messages show its glyph.
        for (int row = 0; row < 6; ++row) {
            const uint32_t id = AppProgramLe16(changed.Data(0) + 8 + 2 * row);
            if (id < 600 || id > 605) continue;
            EXPECT_NE(std::find(drawn.begin(), drawn.end(),
                                menu_text_font::Drawn{8, 20 + 10 * row, static_cast<int>(id - 540), 1}),
                      drawn.end())
                << "row " << row;
        }
    });
    EXPECT_GT(taken, 0);
}

TEST_F(EquipmentRowLabels, WithoutTheFileOnlyTheItemNamesShow) {
    EXPECT_TRUE(Has(Load().missing, "equipment_row_labels.bin"));
    EXPECT_EQ(Block(), (std::vector<menu_text_font::Drawn>{{60, 20, 70, 0}}));
}

// ---- title graphics ------------------------------------------------------------------

// The title with a look at video and palette memory at its first blank after the fade-in.
class SeenTitle : public cQX7TitleLogo {
public:
    void OnVBlank() override {
        cQX7TitleLogo::OnVBlank();
        if (!inMain || !vram.empty()) return;
        vram.assign(EmuMemory::Vram(), EmuMemory::Vram() + EmuMemory::Size(EmuRegion::Vram));
        palette.assign(EmuMemory::Palette(), EmuMemory::Palette() + EmuMemory::Size(EmuRegion::Palette));
    }
    void Main() override {
        inMain = true;
        cQX7TitleLogo::Main();
        inMain = false;
    }
    bool inMain = false;
    FileBytes vram, palette;
};

class TitleGraphics : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        ForgetRegistrations();
        ASSERT_EQ(AppCreateInputObjects(), 1);
        AppSetKeyInputMode(0);
        EmuMapWrite8(0x02000201, 3);
        titlescreens::DecideState(1);
        SetFrameAction(titlescreens::AnswerTitle);
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        ForgetRegistrations();
        GfxUnfreezeScreen();
        GfxDisableTapToAdvance();
        GfxClearOpeningFromTitle();
        MenuFrameTest::TearDown();
    }
    static uint16_t Colour(const FileBytes& palette, int n) { return static_cast<uint16_t>(palette[2 * n] | palette[2 * n + 1] << 8); }
    titlescreens::Screens screens_;
};

TEST_F(TitleGraphics, TheTitleUploadsTheRegisteredTilesAndColours) {
    PutWritten("title_graphics.bin");
    EXPECT_FALSE(Has(Load().refused, "title_graphics.bin"));
    SeenTitle title;
    title.Run();
    ASSERT_FALSE(title.vram.empty());
    const auto tile = [&](uint32_t at, uint32_t bytes, uint8_t fill) {
        return std::all_of(title.vram.begin() + at, title.vram.begin() + at + bytes, [&](uint8_t b) { return b == fill; });
    };
    // Set A's two tile sets one after the other from the first sprite tile, set B's and the
    // cursor's at their places.
    EXPECT_TRUE(tile(0x10000, 32, 17));
    EXPECT_TRUE(tile(0x10020, 32, 18));
    EXPECT_TRUE(tile(0x10040, 32, 19));
    EXPECT_TRUE(tile(0x12800, 64, 20));
    EXPECT_TRUE(tile(0x17400, 32, 21));
    EXPECT_EQ(title.vram[0x10060], 0) << "nothing past the tiles";
    // Set A's palettes in sprite banks 0 and 1, the cursor's in bank 15.
    EXPECT_EQ((std::vector<uint16_t>{Colour(title.palette, 256), Colour(title.palette, 257), Colour(title.palette, 258)}),
              (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_EQ(Colour(title.palette, 259), 0);
    EXPECT_EQ(Colour(title.palette, 272), 4);
    EXPECT_EQ(Colour(title.palette, 273), 5);
    EXPECT_EQ(Colour(title.palette, 496), 6);
    EXPECT_EQ(Colour(title.palette, 499), 9);
    // The cursor (kind 10) set up on frame 20 of the registered frame list.
    ASSERT_NE(title.cursor.object.sprites, nullptr);
    EXPECT_EQ(title.cursor.object.sprites[0] | title.cursor.object.sprites[1] << 8, 1) << "one sprite";
    EXPECT_EQ(title.cursor.object.sprites[2] | title.cursor.object.sprites[3] << 8, 20);
}

// The title's cursor on the registered graphics: its tiles and colours loaded, and each of
// the 26 kinds set up and shown. Answers the sprite count of kind 10's frame and the
// first word of its sprite.
std::pair<int, int> SetUpTheCursor() {
    cCommonObj cursor;
    cursor.LoadGraphics(nullptr);
    for (int kind = 0; kind < 26; ++kind) {
        cursor.SetKind(kind);
        cursor.GetOamObject();
    }
    cursor.SetKind(10);
    const uint8_t* sprites = cursor.GetOamObject()->sprites;
    if (sprites == nullptr) return {-1, -1};
    return {sprites[0] | sprites[1] << 8, sprites[2] | sprites[3] << 8};
}

// Changed graphics that are taken set up the title's cursor (the title itself is run on the
// written graphics above).
TEST_F(TitleGraphics, ChangedGraphicsThatAreTakenSetUpTheCursor) {
    PutWritten("title_graphics.bin");
    Load();
    EXPECT_EQ(SetUpTheCursor(), std::make_pair(1, 20)) << "frame 20: one sprite of tile 20";
    const int taken = ChangeAndUse("title_graphics.bin", {.count = 300}, 88, [](const Changed&) { SetUpTheCursor(); });
    EXPECT_GT(taken, 0);
}

TEST_F(TitleGraphics, WithoutTheFileTheTitleUploadsNothing) {
    EXPECT_TRUE(Has(Load().missing, "title_graphics.bin"));
    SeenTitle title;
    title.Run();
    ASSERT_FALSE(title.vram.empty());
    EXPECT_TRUE(std::all_of(title.vram.begin(), title.vram.end(), [](uint8_t b) { return b == 0; }));
}

// ---- damaged files ---------------------------------------------------------------------

class DamagedFiles : public ::testing::Test {
protected:
    void TearDown() override { ForgetRegistrations(); }
    // The entry's take on the written files with `file` replaced by `bytes`, each file in
    // storage of exactly its size; the problem it gives.
    static bool Take(const std::string& file, const FileBytes& bytes, std::string* problem) {
        size_t place = 0;
        const AppProgramEntry* entry = EntryOf(file, &place);
        EXPECT_NE(entry, nullptr) << file;
        if (entry == nullptr) return false;
        std::vector<std::unique_ptr<uint8_t[]>> storage;
        std::vector<AppProgramBytes> files;
        for (int f = 0; f < kAppProgramMaxFiles && entry->files[f] != nullptr; ++f) {
            const FileBytes& b = size_t(f) == place ? bytes : File(entry->files[f]);
            storage.push_back(std::make_unique<uint8_t[]>(b.size()));
            std::copy(b.begin(), b.end(), storage.back().get());
            files.push_back({b.empty() ? nullptr : storage.back().get(), static_cast<uint32_t>(b.size())});
        }
        problem->clear();
        const bool taken = entry->take(files.data(), problem);
        // Each take starts from what is built in.
        ForgetRegistrations();
        return taken;
    }
};

// Random changes to each file are taken or refused where its table's routine runs (the
// tests "Changed..." of each table above).
TEST_F(DamagedFiles, EveryCutIsRefusedAndNeverReadPastTheEnd) {
    for (const char* name : kOurFiles) {
        SCOPED_TRACE(name);
        const FileBytes& whole = File(name);
        std::string problem;
        ASSERT_TRUE(Take(name, whole, &problem)) << problem;
        for (size_t n = 0; n < whole.size(); ++n) {
            EXPECT_FALSE(Take(name, Cut(whole, n), &problem)) << "cut to " << n << " bytes";
            EXPECT_FALSE(problem.empty()) << "cut to " << n << " bytes";
        }
        FileBytes longer = whole;
        longer.push_back(0);
        EXPECT_FALSE(Take(name, longer, &problem)) << "a byte too many";
    }
}

TEST_F(DamagedFiles, OursAreRefusedForTheirMagicCountOrAPackedResource) {
    struct Case {
        const char* file;
        size_t at;
        uint8_t value;
        const char* reason;
    } const cases[] = {
        {"equipment_row_labels.bin", 0, 'X', "does not begin with \"EQRL\""},
        {"equipment_row_labels.bin", 4, 5, "counts 5 entries, not 6"},
        {"title_graphics.bin", 3, 'X', "does not begin with \"TTLG\""},
        {"title_graphics.bin", 4, 9, "counts 9 entries, not 8"},
        {"title_graphics.bin", 40, 0x10, "title_set_a_tiles0 cannot be used (it is packed)"},  // its first byte
        {"title_graphics.bin", 44, 3, "title_set_a_tiles0 cannot be used"},                     // a third tile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " byte " << c.at);
        FileBytes changed = File(c.file);
        changed.at(c.at) = c.value;
        std::string problem;
        EXPECT_FALSE(Take(c.file, changed, &problem));
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace program_data_battle_test
