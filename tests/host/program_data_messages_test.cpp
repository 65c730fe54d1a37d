// The message texts and the UI bridges' tables read from the data folder's program/ at
// start-up: the files the tools write (the data set's messages, tables of our own rows) are
// read by AppLoadProgramData and reach the message manager made before them, the battle
// interface, the field message, the navigation hint and the progress flags; a missing file
// is named and leaves what is built in; a cut or changed file is refused whole, or read
// within its bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "app/program_data.h"
#include "app_test_support.h"
#include "battle_ui/command_button.h"
#include "battle_ui/parts/battle_views.h"
#include "bridges/ui_bridges.h"
#include "machine/memory_map.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "screens/field_navigation.h"
#include "store/param_record.h"
#include "store/rom_views.h"
#include "support/field_message_sandbox.h"
#include "support/navigation_screens.h"
#include "support/program_data_fuzz.h"
#include "support/shown_label.h"
#include "support/test_paths.h"
#include "ui/mes_data.h"
#include "ui/mes_line_buffer.h"
#include "ui/mes_mgr.h"
#include "ui/mes_test_support.h"
#include "wram/events.h"
#include "wram/field.h"

namespace program_data_messages_test {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The bridges' tables of these tests: a hint (row 60) that progress flag 0x40 starts, one
// (row 61) that album row 5 starts, whose code is progress flag 0x42, and message 300
// marking progress flag 0x41. The rows the program knows are added by the writer.
constexpr char kTables[] = R"({
  "album_conditions": {"5": {"label": "DL_A00005", "codes": ["0x8042"]}},
  "navigation_hints": {"60": {"label": "navi_mes050", "start": "0x8040", "place": [12, 34]},
                       "61": {"label": "navi_mes051", "start": 5, "place": [56, 78]}},
  "message_progress": [[300, "0x8041"]]
})";
constexpr int kHintFlag = 0x8040, kProgressFlag = 0x8041, kAlbumFlag = 0x8042;
constexpr int kProgressMessage = 300;

// The data set's message files (tools/e2e_dataset_program_messages.py) with two overrides
// in place of its empty table, and the tables above (tools/program_messages_writer.py).
constexpr char kWriter[] =
    "import json, sys; sys.path.insert(0, sys.argv[1]); "
    "import e2e_dataset_program_messages as m, program_messages_writer as w, mes_writer; "
    "m.write(sys.argv[2]); w.write(json.load(open(sys.argv[3])), sys.argv[2] + '/program'); "
    "open(sys.argv[2] + '/program/mes_overrides.bin', 'wb').write(mes_writer.overrides({'overrides': ["
    "{'index': 6151, 'text': 'Covered'}, {'index': 6153, 'language': 3, 'text': 'Nur hier'}]}))";

const char* const kFileNames[] = {"mes_block.bin",        "mes_labels.bin",       "mes_game_ids.bin",
                                  "mes_menu_ids.bin",     "mes_overrides.bin",    "album_conditions.bin",
                                  "navigation_hints.bin", "message_progress.bin"};

// The files, written once for all tests.
const std::map<std::string, Bytes>& Written() {
    static const std::map<std::string, Bytes> files = [] {
        std::map<std::string, Bytes> out;
        apptest::TempDir dir;
        const fs::path obb = dir.Path() / "obb", json = dir.Path() / "tables.json";
        std::ofstream(json) << kTables;
        const fs::path tools = fs::path(QX7_TEST_DATA) / ".." / ".." / "tools";
        const std::string command = "'" + std::string(qx7_test::Python()) + "' -c \"" + kWriter + "\" '" +
                                    tools.string() + "' '" + obb.string() + "' '" + json.string() + "'";
        if (std::system(command.c_str()) != 0) return out;
        for (const char* name : kFileNames) out[name] = apptest::ReadFile((obb / "program" / name).string());
        return out;
    }();
    return files;
}

void Put(const fs::path& program, const std::string& name, const Bytes& bytes) {
    fs::create_directories(program);
    std::ofstream(program / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void PutAll(const fs::path& program) {
    for (const auto& [name, bytes] : Written()) Put(program, name, bytes);
}

bool Names(const std::vector<std::string>& list, const std::string& name) {
    for (const std::string& n : list)
        if (n == name) return true;
    return false;
}

// The start-up read, with what it says on standard error.
AppProgramLoadReport Load(std::string* err) {
    testing::internal::CaptureStderr();
    AppProgramLoadReport report = AppLoadProgramData();
    *err = testing::internal::GetCapturedStderr();
    return report;
}

std::string Text(int index) {
    char text[256] = "";
    UiMesGetText(index, text, sizeof text);
    return text;
}
std::string TextOfLabel(const char* label) { return Text(UiMesFindLabel(label)); }

MobileFlagView& Flags() { return cMobileAdditionalParam::GetInstance()->Flags(); }

// English, a fresh parameter record, and every registration of the group undone after.
class ProgramMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Written().size(), std::size(kFileNames)) << "the writers did not run";
        for (const auto& [name, bytes] : Written()) ASSERT_FALSE(bytes.empty()) << name;
        mes_test::SetLanguage(1);
        cMobileAdditionalParam::GetInstance()->Reset();
    }
    void TearDown() override {
        UiMesMgrShutdown();
        mes_test::Unregister();
        EmuSetAlbumConditionTable(nullptr, 0);
        EmuSetNavigationHintTable(nullptr, 0);
        EmuSetMessageProgressTable(nullptr, 0);
        cMobileAdditionalParam::GetInstance()->Reset();
    }
};

// A working folder of its own for a test without screens.
class Folder {
public:
    Folder() : cwd_(dir_.Path()) {}
    fs::path Program() const { return dir_.Path() / "obb" / "program"; }

private:
    apptest::TempDir dir_;
    apptest::ScopedCwd cwd_;
};

// ---- the data set's texts ------------------------------------------------------------------

// The message manager is made before the program data is read (game init): it takes the
// labels and texts then. Every label the data set's title menu names resolves to its text,
// the battle interface's command and spell names read theirs, and an override covers its
// message in every language it names.
TEST_F(ProgramMessagesTest, TheDataSetsTextsReachTheMessageManagerMadeBeforeThem) {
    Folder folder;
    PutAll(folder.Program());
    UiMesMgrInit();
    EXPECT_EQ(UiMesCheckLabel("MES_CC_hcamp2_str_table2"), kUiMesUnknownLabel) << "nothing registered yet";
    std::string err;
    const AppProgramLoadReport report = Load(&err);
    for (const char* name : kFileNames) {
        EXPECT_FALSE(Names(report.missing, name)) << name << err;
        EXPECT_FALSE(Names(report.refused, name)) << name << err;
    }

    // The title menu's entries as its screen puts them in (entry 3's instance and label
    // differ) and its footer.
    for (const char* label : {"hcamp2_str_table1", "hcamp2_str_table2", "hcamp2_str_table3", "hcamp2_str_table9",
                              "hcamp2_str_table10", "hcamp_str_table857"}) {
        EXPECT_EQ(UiMesCheckLabel((std::string("MES_CC_") + label).c_str()), 0) << label;
        EXPECT_FALSE(TextOfLabel(label).empty()) << label;
    }
    EXPECT_EQ(TextOfLabel("hcamp2_str_table2"), "New Game");
    EXPECT_EQ(TextOfLabel("hcamp_str_table857"), "QX7 synthetic data set");
    // Labels whose instances the screens fill in are known, with nothing of their own.
    for (const char* label : {"S000M", "h_mon_mes", "h_com_mes", "mp", "maxmp", "h_itm_mes"}) {
        EXPECT_GE(UiMesFindLabel(label), 0) << label;
        EXPECT_EQ(TextOfLabel(label), "") << label;
    }

    // The battle interface's names: commands by label index, spells also by name id.
    EXPECT_EQ(BCmdMessageText(BCmdCommandLabelMessage(0), UiMesGetText), "Fight");
    EXPECT_EQ(BCmdMessageText(BCmdCommandLabelMessage(2), UiMesGetText), "Magic");
    EXPECT_EQ(BCmdMessageText(BCmdKind4MessageId(1), UiMesGetText), "Spell One");
    EXPECT_EQ(BCmdMessageText(BCmdKind2MessageId(0), UiMesGetText), "Test Monster");
    for (int spell : {1, 2}) {
        const int index = UiMesRemapId(SpellDataRef(spell).GetNameMessageId(), 1);
        EXPECT_EQ(index, BCmdKind4MessageId(spell)) << spell;
        EXPECT_EQ(Text(index), spell == 1 ? "Spell One" : "Spell Two");
    }
    // Menu ids the set does not name lead to the empty message, not to a text of their own
    // index.
    EXPECT_EQ(UiMesRemapId(1, 1), kUiMesEmptyMessage);

    EXPECT_EQ(Text(6151), "Covered") << "the override for every language";
    EXPECT_EQ(Text(6153), "") << "the override for German only";
}

// Without the files the game goes on: the missing ones are named in one line (the
// override table may be absent), no text is known and the built-in rows stay.
TEST_F(ProgramMessagesTest, MissingFilesAreNamedAndTheBuiltInRowsStay) {
    Folder folder;
    UiMesMgrInit();
    std::string err;
    const AppProgramLoadReport report = Load(&err);
    for (const char* name : kFileNames) {
        EXPECT_EQ(Names(report.missing, name), std::string(name) != "mes_overrides.bin") << name;
        EXPECT_FALSE(Names(report.refused, name)) << name;
        if (std::string(name) != "mes_overrides.bin") {
            EXPECT_NE(err.find(name), std::string::npos) << err;
        }
    }
    EXPECT_EQ(UiMesCheckLabel("MES_CC_hcamp2_str_table2"), kUiMesUnknownLabel);
    EXPECT_EQ(Text(6150), "");
    Flags().SetEventFlag(kHintFlag, true);
    EXPECT_EQ(EmuSelectNavigationHint(nullptr), nullptr);
    Flags().SetEventFlag(0x8083, true);
    EXPECT_STREQ(EmuSelectNavigationHint(nullptr), "navi_mes001") << "the known row";

    // A set without its override table is taken.
    PutAll(folder.Program());
    fs::remove(folder.Program() / "mes_overrides.bin");
    const AppProgramLoadReport second = Load(&err);
    EXPECT_FALSE(Names(second.missing, "mes_overrides.bin"));
    EXPECT_FALSE(Names(second.refused, "mes_block.bin")) << err;
    EXPECT_EQ(Text(6150), "Fight");
    EXPECT_EQ(Text(6151), "") << "no override";
}

// A damaged file is refused with its name and what was registered before stays: the
// texts, the hints, the album rows and the progress pairs.
TEST_F(ProgramMessagesTest, ARefusedFileLeavesWhatWasRegistered) {
    Folder folder;
    PutAll(folder.Program());
    UiMesMgrInit();
    std::string err;
    Load(&err);
    ASSERT_EQ(Text(6150), "Fight") << err;
    Flags().SetEventFlag(kHintFlag, true);
    ASSERT_STREQ(EmuSelectNavigationHint(nullptr), "navi_mes050");

    for (const char* name : {"mes_block.bin", "mes_labels.bin", "mes_game_ids.bin", "mes_menu_ids.bin",
                             "mes_overrides.bin", "album_conditions.bin", "navigation_hints.bin",
                             "message_progress.bin"}) {
        Bytes half = Written().at(name);
        half.resize(half.size() / 2);
        Put(folder.Program(), name, half);
        const AppProgramLoadReport report = Load(&err);
        EXPECT_TRUE(Names(report.refused, name)) << name << ": " << err;
        EXPECT_NE(err.find(std::string("obb/program/") + name), std::string::npos) << err;
        EXPECT_NE(err.find("stay as they were"), std::string::npos) << err;
        Put(folder.Program(), name, Written().at(name));

        EXPECT_EQ(Text(6150), "Fight") << name;
        EXPECT_EQ(Text(6151), "Covered") << name;
        EXPECT_EQ(TextOfLabel("hcamp2_str_table2"), "New Game") << name;
        EXPECT_STREQ(EmuSelectNavigationHint(nullptr), "navi_mes050") << name;
        Flags().SetEventFlag(kAlbumFlag, true);
        EXPECT_STREQ(EmuSelectNavigationHint(nullptr), "navi_mes051") << name << ": album row 5 starts row 61";
        Flags().SetEventFlag(kAlbumFlag, false);
        Flags().SetEventFlag(kProgressFlag, false);
        EmuMarkProgressForMessage(kProgressMessage);
        EXPECT_EQ(Flags().TestEventFlag(kProgressFlag), 1) << name;
    }
}

// ---- damaged files through the entries' own reading ------------------------------------------

// A byte of heap storage no read may reach: AddressSanitizer stops a read of it.
void Forbid(uint8_t* byte) {
#if defined(__SANITIZE_ADDRESS__)
    __asan_poison_memory_region(byte, 1);
#else
    (void)byte;
#endif
}
void Allow(uint8_t* bytes, size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    __asan_unpoison_memory_region(bytes, size);
#else
    (void)bytes;
    (void)size;
#endif
}

// What the game reads of each entry's tables, used once: the texts through the message
// manager (every one after a change of the block, every label after a change of the
// labels, the text each pair or override names after a change of its table); each
// album row's conditions; the hint the navigation scan chooses, with and without a start
// that holds; the progress flag of each message the pairs name. Each answers what it
// shows of the fixture's files.
std::string ReadTexts(const programfuzz::ChangedFiles& files) {
    char text[256];
    if (files.file == 0) {
        for (int i = 0; i < kUiMesMessageCount; ++i) UiMesGetText(i, text, sizeof text);
    } else if (files.file == 4) {
        const uint32_t entries = AppProgramLe32(files.Data(4));
        for (uint32_t k = 0; k < entries; ++k)
            UiMesGetText(static_cast<int>(AppProgramLe32(files.Data(4) + 4 + sizeof(UiMesOverrideEntry) * k)), text,
                         sizeof text);
    } else if (files.file == 1) {
        for (int i = 0; i < kUiMesMessageCount; ++i)
            if (const char* label = UiMesLabelByIndex(i)) UiMesFindLabel(label);
    } else {
        const int flag = files.file == 2 ? 0 : 1;
        const uint8_t* pairs = files.Data(files.file);
        for (uint32_t at = 0; at + 4 <= files.Size(files.file); at += 4)
            UiMesGetText(UiMesRemapId(static_cast<int16_t>(pairs[at] | pairs[at + 1] << 8), flag), text, sizeof text);
    }
    return TextOfLabel("hcamp2_str_table2");
}
std::string ChooseByAlbumRows(const programfuzz::ChangedFiles&) {
    for (int row = 0; row < kEmuAlbumRowCount; ++row) EmuEvalAlbumEntryConditions(row);
    Flags().SetEventFlag(kHintFlag, false);
    Flags().SetEventFlag(kAlbumFlag, true);
    EmuSelectNavigationHint(nullptr);
    const int row5 = EmuEvalAlbumEntryConditions(5);
    Flags().SetEventFlag(kAlbumFlag, false);
    return "album row 5: " + std::to_string(row5);
}
std::string ChooseAHint(const programfuzz::ChangedFiles&) {
    for (int row = 0; row < kEmuNavigationHintCount; ++row) EmuNavigationHintRow(row);
    EmuSelectNavigationHint(nullptr);
    Flags().SetEventFlag(kHintFlag, true);
    const char* hint = EmuSelectNavigationHint(nullptr);
    Flags().SetEventFlag(kHintFlag, false);
    return hint != nullptr ? hint : "";
}
std::string MarkEveryPairsMessage(const programfuzz::ChangedFiles& files) {
    Flags().SetEventFlag(kProgressFlag, false);
    for (uint32_t at = 8; at + 8 <= files.Size(0); at += 8) {
        const int32_t id = static_cast<int32_t>(AppProgramLe32(files.Data(0) + at));
        if (id == -1) break;
        EmuMarkProgressForMessage(id);
    }
    return std::to_string(Flags().TestEventFlag(kProgressFlag));
}
struct FirstUse {
    std::string (*use)(const programfuzz::ChangedFiles&);
    const char* shows;  // on the files as written
};
const FirstUse kFirstUses[] = {
    {&ReadTexts, "New Game"},
    {&ChooseByAlbumRows, "album row 5: 1"},
    {&ChooseAHint, "navi_mes050"},
    {&MarkEveryPairsMessage, "1"},
};

// Every cut length of every file is refused with a reason, the file's bytes past the cut
// never read (they are forbidden to AddressSanitizer one by one as the cut shortens); an
// empty override table reads as an absent one. Random changes are taken or refused, read
// within the file, and what is taken is used once where the game reads it. The texts of
// the set registered before stay through every refusal.
TEST_F(ProgramMessagesTest, EveryCutOfAFileIsRefusedAndChangedBytesAreReadWithinTheirFile) {
    ASSERT_NE(kAppProgramMessages.entries, nullptr);
    ASSERT_EQ(kAppProgramMessages.count, std::size(kFirstUses));
    UiMesMgrInit();
    std::mt19937 random(2043);
    for (size_t e = 0; e < kAppProgramMessages.count; ++e) {
        const AppProgramEntry& entry = kAppProgramMessages.entries[e];
        std::vector<std::unique_ptr<uint8_t[]>> storage;
        std::vector<uint32_t> sizes;
        AppProgramBytes files[kAppProgramMaxFiles] = {};
        int count = 0;
        for (; count < kAppProgramMaxFiles && entry.files[count] != nullptr; ++count) {
            const char* name = entry.files[count][0] == '?' ? entry.files[count] + 1 : entry.files[count];
            const Bytes& whole = Written().at(name);
            storage.push_back(std::make_unique<uint8_t[]>(whole.size()));
            std::memcpy(storage.back().get(), whole.data(), whole.size());
            sizes.push_back(static_cast<uint32_t>(whole.size()));
            files[count] = {storage.back().get(), sizes.back()};
        }
        std::string problem;
        ASSERT_TRUE(entry.take(files, &problem)) << entry.files[0] << ": " << problem;

        for (int f = 0; f < count; ++f) {
            const bool optional = entry.files[f][0] == '?';
            uint8_t* bytes = storage[size_t(f)].get();
            uint32_t taken = 0, silent = 0, firstTaken = 0;
            for (uint32_t n = sizes[size_t(f)]; n-- > 0;) {
                Forbid(bytes + n);
                if (optional && n == 0) continue;
                files[f] = {n > 0 ? bytes : nullptr, n};
                problem.clear();
                if (entry.take(files, &problem)) {
                    if (taken++ == 0) firstTaken = n;
                } else if (problem.empty()) {
                    ++silent;
                }
            }
            Allow(bytes, sizes[size_t(f)]);
            files[f] = {bytes, sizes[size_t(f)]};
            EXPECT_EQ(taken, 0u) << entry.files[f] << " taken when cut, first at " << firstTaken << " bytes";
            EXPECT_EQ(silent, 0u) << entry.files[f] << " refused without a reason";
        }
        EXPECT_EQ(Text(6150), "Fight") << entry.files[0] << ": the set taken before stays";

        // The use shows the files as written, then reads every changed set taken.
        const std::vector<const Bytes*> whole = programfuzz::FilesOf(entry, Written());
        const programfuzz::ChangedFiles asWritten(whole, 0);
        EXPECT_EQ(kFirstUses[e].use(asWritten), kFirstUses[e].shows) << entry.files[0];
        testing::internal::CaptureStderr();  // the bridges' word on each refused table
        for (int f = 0; f < count; ++f) {
            const std::string name = entry.files[f];
            // A pair of the progress table stays valid under one change far more often.
            std::vector<programfuzz::Rounds> runs = {{.count = 60, .changes = name == "message_progress.bin" ? 1 : 3}};
            // Changes in the block's offsets are refused (they no longer ascend); its texts
            // take any bytes.
            if (name == "mes_block.bin")
                runs.push_back(
                    {.count = 15, .from = AppProgramLe32(storage[0].get() + kUiMesBlockHeader + 4 * kUiMesRangeCount)});
            for (const programfuzz::Rounds& rounds : runs) {
                const programfuzz::Outcome outcome = programfuzz::ChangeAndTake(
                    entry, whole, size_t(f), rounds, random,
                    [&](const programfuzz::ChangedFiles& changed) { kFirstUses[e].use(changed); });
                EXPECT_EQ(outcome.silent, 0) << name << " refused without a reason";
            }
        }
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(entry.take(files, &problem)) << entry.files[0] << ": " << problem;
    }
}

// ---- the tables where the game reads them -----------------------------------------------------

// The navigation hint shows the label of the row the registered table selects, which the
// rows known here never could; a row started by an album row shows once the album row's
// code holds; the navigation map's place marker takes the row's place.
TEST_F(ProgramMessagesTest, TheRegisteredHintAndAlbumRowsChooseTheHintShown) {
    navscreens::Screens screens;
    Flags().area[kFlagHintTextMode] = 0;  // the hint shows its text
    Flags().SetEventFlag(kHintFlag, true);
    const auto shown = [&screens] {
        UiNaviHintClose();
        UiNaviHintOpen();
        return shownlabel::ShownLabel(screens.Hint(), "MES_LC_navi_mes_Ins0000");
    };
    EXPECT_NE(shown(), "navi_mes050") << "the rows known here";

    PutAll(screens.folder.Path("program"));
    UiMesMgrInit();
    std::string err;
    Load(&err);
    EXPECT_EQ(shown(), "navi_mes050") << err;
    EXPECT_EQ(UiNaviMapPlaceX(), 12);
    EXPECT_EQ(UiNaviMapPlaceY(), 34);
    Flags().SetEventFlag(kAlbumFlag, true);
    EXPECT_EQ(shown(), "navi_mes051");
    EXPECT_EQ(UiNaviMapPlaceX(), 56);
    UiNaviHintClose();
}

// The field message routine shows the data set's message on the object's talk (message
// 1, a field text of its own index), and a message the registered progress table names
// sets its progress flag when it is shown.
class FieldMessageTest : public ProgramMessagesTest {
protected:
    void SetUp() override {
        ProgramMessagesTest::SetUp();
        sandbox_.Start();
    }
    void TearDown() override {
        sandbox_.Stop();
        ProgramMessagesTest::TearDown();
    }
    void Open(int message) {
        UiMesWindowClose();
        wram::kMessageNumber.Set(static_cast<uint16_t>(message));
        NFldOpenFieldMessage();
    }
    FieldMessageSandbox sandbox_;
};

TEST_F(FieldMessageTest, TheDataSetsFieldMessageShowsAndARegisteredMessageMarksItsProgress) {
    fieldwin::Screens screens;
    UiMesMgrInit();
    Open(kProgressMessage);
    EXPECT_EQ(Flags().TestEventFlag(kProgressFlag), 0) << "the pair known here names another message";

    PutAll(screens.folder.Path("program"));
    std::string err;
    Load(&err);
    Open(kProgressMessage);
    EXPECT_EQ(Flags().TestEventFlag(kProgressFlag), 1) << err;

    Open(1);
    const std::string first = "Welcome to the QX7 test field.";
    for (int step = 0; step < 200 && EmuGetMessageLine(0) != first; ++step) UiMesWindowUpdate(0);
    EXPECT_EQ(std::string(EmuGetMessageLine(0)), first);
    const std::string last = "data in program/.";
    for (int step = 0; step < 200 && EmuGetMessageLine(2) != last; ++step) UiMesWindowUpdate(0);
    EXPECT_EQ(std::string(EmuGetMessageLine(1)), "These words come from the message");
    EXPECT_EQ(std::string(EmuGetMessageLine(2)), last);
}

}  // namespace

}  // namespace program_data_messages_test
