// The settings file and the key-mapping store.
#include "store/settings.h"

#include "platform/atomic_file.h"
#include "platform/store_client.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace settings_test {

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

void PutLe32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A block with the given words, as the file holds it.
Bytes BlockBytes(const uint32_t (&words)[16]) {
    Bytes out;
    for (uint32_t w : words) PutLe32(out, w);
    return out;
}

// One 436-byte record as a file holds it, with its pairs given as {key, code} per slot.
Bytes RecordBytes(const char* name, const std::vector<std::pair<int32_t, int32_t>>& current,
                  const std::vector<std::pair<int32_t, int32_t>>& saved, int32_t kind) {
    Bytes out(32, 0);
    std::memcpy(out.data(), name, std::min<size_t>(std::strlen(name), 32));
    for (const auto* set : {&current, &saved}) {
        for (int n = 0; n < 25; ++n) {
            PutLe32(out, static_cast<uint32_t>((*set)[n].first));
            PutLe32(out, static_cast<uint32_t>((*set)[n].second));
        }
    }
    PutLe32(out, static_cast<uint32_t>(kind));
    return out;
}

std::vector<std::pair<int32_t, int32_t>> Pairs(int32_t keyBase, int32_t codeBase) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int n = 0; n < 25; ++n) pairs.push_back({n % 3 == 0 ? -1 : keyBase + n, n % 3 == 0 ? -1 : codeBase + n});
    return pairs;
}

// Words that neither program interprets hold odd values here, bytes 17 to 19 of the
// full-screen word and 53 to 55 of word 13 included, so a round trip shows they survive.
constexpr uint32_t kOddWords[16] = {1920,       1080,       0xDEADBEEF, 0x80000001, 0xA5A5A501, 0x7FFFFFFF,
                                    0xFFFFFFFF, 0x12345678, 0x00000100, 0xCAFEF00D, 3,          0x80000000,
                                    0x01020304, 0x33221100, 2,          4};

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qx7_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        AppGetKeyMapStore()->Clear();
        AppDefaultSettings(&block_);
    }
    void TearDown() override {
        platform::SetReadFailureForTesting("");
        AppGetKeyMapStore()->Clear();
        fs::remove_all(dir_);
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
    SettingsBlock block_;
};

TEST_F(SettingsFileTest, MissingFileKeepsDefaultsAndSavesThe64ByteDefaultBlock) {
    block_.words[0] = 1234;  // a missing file changes nothing
    EXPECT_EQ(AppLoadSettings(&block_, Path("absent.bin").c_str()), 0);
    EXPECT_EQ(block_.words[0], 1234);

    AppDefaultSettings(&block_);
    ASSERT_EQ(AppSaveSettings(&block_, Path("settings.bin").c_str()), 1);
    const Bytes expected = BlockBytes({800, 600, 0, 1, 0, 3, 2, 1, 0, 3, 3, 0, 0, 1, 0, 1});
    EXPECT_EQ(ReadFile(dir_ / "settings.bin"), expected);
    EXPECT_FALSE(fs::exists(dir_ / "settings.bin.tmp"));
}

TEST_F(SettingsFileTest, DefaultsAndAccessors) {
    SettingsBlock* block = AppGetSettings();
    ASSERT_EQ(block, AppGetSettings());
    AppDefaultSettings(block);
    EXPECT_EQ(AppGetWindowWidthSetting(), 800);
    EXPECT_EQ(AppGetWindowHeightSetting(), 600);
    EXPECT_EQ(AppGetFullScreenSetting(), 0);
    EXPECT_EQ(block->Language(), 1);
    block->words[4] = static_cast<int32_t>(0xABCDEF01u);
    EXPECT_EQ(AppGetFullScreenSetting(), 1);  // only the byte at offset 16 counts
    block->SetFullScreen(0);
    EXPECT_EQ(static_cast<uint32_t>(block->words[4]), 0xABCDEF00u);
    AppDefaultSettings(block);
}

TEST_F(SettingsFileTest, RoundTripsByteForByte) {
    uint32_t words[16];
    std::memcpy(words, kOddWords, sizeof(words));
    words[14] = 3;
    Bytes file = BlockBytes(words);
    const Bytes keyboard = RecordBytes(kKeyboardRecordName, Pairs(40, 0x100), Pairs(40, 0x100), 0);
    const Bytes pad = RecordBytes("Some Pad (Wireless) \xC3\xA9", Pairs(0, -50), Pairs(0, -50), 1);
    // A name field with bytes after its terminator, and a kind neither program uses:
    // both go back to the file as they came.
    Bytes odd = RecordBytes("Old", Pairs(7, 9), Pairs(7, 9), 5);
    std::memcpy(odd.data() + 4, "\x01junk\xFF", 6);
    odd[31] = 'z';
    file.insert(file.end(), keyboard.begin(), keyboard.end());
    file.insert(file.end(), pad.begin(), pad.end());
    file.insert(file.end(), odd.begin(), odd.end());
    ASSERT_EQ(file.size(), 64u + 3 * 436u);
    WriteFile(dir_ / "in.bin", file);

    ASSERT_EQ(AppLoadSettings(&block_, Path("in.bin").c_str()), 1);
    KeyMapStore* store = AppGetKeyMapStore();
    ASSERT_EQ(store->Count(), 3u);
    EXPECT_EQ(store->Record(0).Name(), kKeyboardRecordName);
    EXPECT_EQ(store->Record(0).kind, 0);
    EXPECT_EQ(store->Record(1).kind, 1);
    EXPECT_EQ(store->GetPair(kKeyboardRecordName, 1).key, 41);
    EXPECT_EQ(store->GetPair(kKeyboardRecordName, 1).code, 0x101);
    EXPECT_EQ(store->GetPair("Some Pad (Wireless) \xC3\xA9", 3).key, -1);

    ASSERT_EQ(AppSaveSettings(&block_, Path("out.bin").c_str()), 1);
    EXPECT_EQ(ReadFile(dir_ / "out.bin"), file);
}

TEST_F(SettingsFileTest, LoadTakesCurrentPairsAsSavedToo) {
    Bytes file = BlockBytes({800, 600, 0, 1, 0, 3, 2, 1, 0, 3, 3, 0, 0, 1, 1, 1});
    const Bytes keyboard = RecordBytes(kKeyboardRecordName, Pairs(40, 0x100), Pairs(90, 0x200), 0);
    file.insert(file.end(), keyboard.begin(), keyboard.end());
    WriteFile(dir_ / "in.bin", file);

    ASSERT_EQ(AppLoadSettings(&block_, Path("in.bin").c_str()), 1);
    const KeyMapRecord& record = AppGetKeyMapStore()->Record(0);
    for (int n = 0; n < kKeyMapSlotCount; ++n) {
        EXPECT_EQ(record.saved[n].key, record.current[n].key) << n;
        EXPECT_EQ(record.saved[n].code, record.current[n].code) << n;
    }
}

TEST_F(SettingsFileTest, AppendsToTheStoreAndSaveCountsItsRecords) {
    KeyMapStore* store = AppGetKeyMapStore();
    store->AddRecord("Pad A", kKeyMapKindController);
    Bytes file = BlockBytes({800, 600, 0, 1, 0, 3, 2, 1, 0, 3, 3, 0, 0, 1, 1, 1});
    const Bytes keyboard = RecordBytes(kKeyboardRecordName, Pairs(40, 0x100), Pairs(40, 0x100), 0);
    file.insert(file.end(), keyboard.begin(), keyboard.end());
    WriteFile(dir_ / "in.bin", file);

    ASSERT_EQ(AppLoadSettings(&block_, Path("in.bin").c_str()), 1);
    ASSERT_EQ(store->Count(), 2u);
    EXPECT_EQ(store->Record(0).Name(), "Pad A");
    EXPECT_EQ(store->Record(1).Name(), kKeyboardRecordName);

    store->AddRecord("Pad B", kKeyMapKindController);
    ASSERT_EQ(AppSaveSettings(&block_, Path("out.bin").c_str()), 1);
    EXPECT_EQ(block_.words[SettingsBlock::kRecordCountWord], 3);
    EXPECT_EQ(ReadFile(dir_ / "out.bin").size(), 64u + 3 * 436u);
}

// A settings file keeps a device's name as its first 32 bytes, with no terminating zero
// when the name is 32 bytes or longer. Such a record is the device's own: its mapping is
// found, no second default record is added, and it goes back to the file as it came.
TEST_F(SettingsFileTest, ARecordOfAFull32ByteNameIsTheDevicesOwn) {
    const std::string exact = "Wireless Controller Thirty-Two B";  // 32 bytes
    const std::string longer = "Wireless Controller For A Long Name 40 b";
    const std::string split = std::string(31, 'P') + "\xC3\xA9 Pad";  // byte 32 inside a character
    ASSERT_EQ(exact.size(), 32u);
    for (const std::string& name : {exact, longer, split}) {
        SCOPED_TRACE(name);
        AppGetKeyMapStore()->Clear();
        Bytes file = BlockBytes({800, 600, 0, 1, 0, 3, 2, 1, 0, 3, 3, 0, 0, 1, 2, 1});
        const Bytes keyboard = RecordBytes(kKeyboardRecordName, Pairs(40, 0x100), Pairs(40, 0x100), 0);
        const Bytes pad = RecordBytes(name.c_str(), Pairs(3, -1), Pairs(3, -1), 1);  // the first 32 bytes
        file.insert(file.end(), keyboard.begin(), keyboard.end());
        file.insert(file.end(), pad.begin(), pad.end());
        WriteFile(dir_ / "in.bin", file);

        ASSERT_EQ(AppLoadSettings(&block_, Path("in.bin").c_str()), 1);
        KeyMapStore* store = AppGetKeyMapStore();
        EXPECT_TRUE(store->Contains(name.c_str()));
        EXPECT_FALSE(store->AddRecord(name.c_str(), kKeyMapKindController));
        EXPECT_EQ(store->Count(), 2u) << "no second record for the device";
        EXPECT_EQ(store->GetPair(name.c_str(), 1).key, 4) << "the stored mapping";

        ASSERT_EQ(AppSaveSettings(&block_, Path("out.bin").c_str()), 1);
        EXPECT_EQ(ReadFile(dir_ / "out.bin"), file);
    }
}

// A damaged file gives the defaults, leaves the store as it was, is moved aside whole,
// and answers 0 so the caller writes a fresh file.
TEST_F(SettingsFileTest, DamagedFilesGiveTheDefaultsAndAreKeptAside) {
    const Bytes keyboard = RecordBytes(kKeyboardRecordName, Pairs(40, 0x100), Pairs(40, 0x100), 0);
    auto withCount = [&](uint32_t count, size_t records, size_t extraBytes) {
        uint32_t words[16] = {1920, 1080, 0, 1, 1, 3, 2, 1, 0, 3, 3, 0, 0, 1, 0, 4};
        words[14] = count;
        Bytes file = BlockBytes(words);
        for (size_t r = 0; r < records; ++r) file.insert(file.end(), keyboard.begin(), keyboard.end());
        file.insert(file.end(), keyboard.begin(), keyboard.begin() + static_cast<long>(extraBytes));
        return file;
    };
    Bytes shortBlock = BlockBytes(kOddWords);
    shortBlock.resize(63);
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"block cut short", shortBlock},
        {"count beyond the records present", withCount(2, 1, 0)},
        {"last record cut short", withCount(2, 1, 435)},
        {"negative count", withCount(0xFFFFFFFF, 1, 0)},
        {"huge count", withCount(0x7FFFFFFF, 1, 0)},
        {"count that overflows 32-bit sizes", withCount(0x0965FEA6, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyMapStore* store = AppGetKeyMapStore();
        store->Clear();
        store->AddRecord("Kept", kKeyMapKindController);
        WriteFile(dir_ / "bad.bin", c.file);
        fs::remove(dir_ / "bad.bin.damaged.bak");
        block_.words[0] = 4321;

        EXPECT_EQ(AppLoadSettings(&block_, Path("bad.bin").c_str()), 0);
        SettingsBlock defaults;
        AppDefaultSettings(&defaults);
        EXPECT_EQ(std::memcmp(&block_, &defaults, sizeof(defaults)), 0);
        ASSERT_EQ(store->Count(), 1u);
        EXPECT_EQ(store->Record(0).Name(), "Kept");
        EXPECT_FALSE(fs::exists(dir_ / "bad.bin"));
        EXPECT_EQ(ReadFile(dir_ / "bad.bin.damaged.bak"), c.file);
        EXPECT_EQ(AppSaveSettings(&block_, Path("bad.bin").c_str()), 1);
    }
}

// A second damaged file does not replace the first one kept; when no name is free the
// damaged file stays where it is and is not written over in this run.
TEST_F(SettingsFileTest, DamagedFilesNeverReplaceEachOtherOrGetLost) {
    const std::string path = Path("settings.bin");
    const Bytes first(10, 0x11);
    const Bytes second(20, 0x22);
    WriteFile(path, first);
    EXPECT_EQ(AppLoadSettings(&block_, path.c_str()), 0);
    WriteFile(path, second);
    EXPECT_EQ(AppLoadSettings(&block_, path.c_str()), 0);
    EXPECT_EQ(ReadFile(dir_ / "settings.bin.damaged.bak"), first);
    EXPECT_EQ(ReadFile(dir_ / "settings.bin.damaged.1.bak"), second);

    for (int n = 2; n < 100; ++n) WriteFile(dir_ / ("settings.bin.damaged." + std::to_string(n) + ".bak"), {});
    const Bytes third(30, 0x33);
    WriteFile(path, third);
    testing::internal::CaptureStderr();
    EXPECT_EQ(AppLoadSettings(&block_, path.c_str()), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("could not be kept aside"), std::string::npos) << said;
    EXPECT_EQ(block_.words[0], 800);
    EXPECT_EQ(AppSaveSettings(&block_, path.c_str()), 0);
    EXPECT_EQ(ReadFile(path), third);
}

TEST_F(SettingsFileTest, BytesBeyondTheRecordsAreIgnored) {
    uint32_t words[16] = {1024, 768, 0, 1, 0, 3, 2, 1, 0, 3, 3, 0, 0, 1, 1, 6};
    Bytes file = BlockBytes(words);
    const Bytes keyboard = RecordBytes(kKeyboardRecordName, Pairs(40, 0x100), Pairs(40, 0x100), 0);
    file.insert(file.end(), keyboard.begin(), keyboard.end());
    file.insert(file.end(), 100, 0xEE);
    WriteFile(dir_ / "in.bin", file);
    ASSERT_EQ(AppLoadSettings(&block_, Path("in.bin").c_str()), 1);
    EXPECT_EQ(block_.words[0], 1024);
    EXPECT_EQ(block_.Language(), 6);
    EXPECT_EQ(AppGetKeyMapStore()->Count(), 1u);
}

TEST_F(SettingsFileTest, LanguageOutsideZeroToTwelveFallsBackToTheDefault) {
    const struct {
        uint32_t stored;
        int32_t used;
    } cases[] = {{0, 0}, {12, 12}, {13, 1}, {0xFFFFFFFF, 1}, {0x80000000, 1}, {0x100, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        uint32_t words[16];
        std::memcpy(words, kOddWords, sizeof(words));
        words[14] = 0;
        words[15] = c.stored;
        WriteFile(dir_ / "in.bin", BlockBytes(words));
        ASSERT_EQ(AppLoadSettings(&block_, Path("in.bin").c_str()), 1);
        EXPECT_EQ(block_.Language(), c.used);
        EXPECT_EQ(static_cast<uint32_t>(block_.words[2]), 0xDEADBEEFu);  // the rest is kept
        EXPECT_EQ(block_.words[0], 1920);
    }
}

TEST_F(SettingsFileTest, FailedSaveLeavesTheOldFileWhole) {
    const std::string path = Path("settings.bin");
    AppGetKeyMapStore()->AddRecord(kKeyboardRecordName, kKeyMapKindKeyboard);
    ASSERT_EQ(AppSaveSettings(&block_, path.c_str()), 1);
    const Bytes before = ReadFile(path);

    // The temporary file cannot be made: nothing is replaced.
    fs::create_directory(dir_ / "settings.bin.tmp");
    AppGetKeyMapStore()->AddRecord("Pad", kKeyMapKindController);
    EXPECT_EQ(AppSaveSettings(&block_, path.c_str()), 0);
    EXPECT_EQ(ReadFile(path), before);

    // A folder that does not exist.
    EXPECT_EQ(AppSaveSettings(&block_, Path("no/such/folder/settings.bin").c_str()), 0);
    EXPECT_FALSE(fs::exists(dir_ / "no"));

    // A save over an existing file replaces it and leaves no temporary file behind.
    fs::remove(dir_ / "settings.bin.tmp");
    ASSERT_EQ(AppSaveSettings(&block_, path.c_str()), 1);
    EXPECT_EQ(ReadFile(path).size(), 64u + 2 * 436u);
    EXPECT_FALSE(fs::exists(dir_ / "settings.bin.tmp"));
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsNeverReplacedWithTheDefaults) {
    // The player's file, whole on disk, but the disk reports an error when it is read.
    const std::string path = Path("settings.bin");
    Bytes file = BlockBytes(kOddWords);
    file[56] = 0;  // no records
    file[60] = 4;
    WriteFile(path, file);
    platform::SetReadFailureForTesting(path);
    block_.words[0] = 1234;
    EXPECT_EQ(AppLoadSettings(&block_, path.c_str()), 0);
    EXPECT_EQ(block_.words[0], 800);  // the defaults are used for this run
    // The program writes a fresh file when the load answers 0, and again at quit: both
    // are refused, and the player's file stays as it was.
    EXPECT_EQ(AppSaveSettings(&block_, path.c_str()), 0);
    AppGetKeyMapStore()->AddRecord(kKeyboardRecordName, kKeyMapKindKeyboard);
    EXPECT_EQ(AppSaveSettings(&block_, path.c_str()), 0);
    EXPECT_EQ(ReadFile(path), file);
    // Other files are written as usual.
    EXPECT_EQ(AppSaveSettings(&block_, Path("other.bin").c_str()), 1);

    // Once the file reads again, it loads and may be written.
    platform::SetReadFailureForTesting("");
    AppGetKeyMapStore()->Clear();
    EXPECT_EQ(AppLoadSettings(&block_, path.c_str()), 1);
    EXPECT_EQ(block_.words[0], 1920);
    EXPECT_EQ(AppSaveSettings(&block_, path.c_str()), 1);

    // A folder in the file's place is no settings file either, and is left alone.
    const std::string folder = Path("folder.bin");
    fs::create_directory(folder);
    EXPECT_EQ(AppLoadSettings(&block_, folder.c_str()), 0);
    EXPECT_EQ(AppSaveSettings(&block_, folder.c_str()), 0);
    EXPECT_TRUE(fs::is_directory(folder));
}

// The settings file lives in the user's data folder; whenever that cannot be, in the
// working folder, never under a path cut to fit.
TEST(SettingsPathTest, UserFolderOrWorkingFolder) {
    const fs::path base = fs::temp_directory_path() / ("qx7_settings_path_" + std::to_string(getpid()));
    // A folder whose name makes the whole path exactly `length` bytes long.
    auto folderFor = [&](size_t length) {
        std::string folder = base.string();
        const size_t want = length - std::strlen("/settings.bin");
        while (folder.size() < want) folder += "/" + std::string(std::min<size_t>(200, want - folder.size() - 1), 'd');
        return folder;
    };
    const std::string shortFolder = (base / "QX7").string();
    const struct {
        const char* label;
        bool userAvailable;
        std::string folder;
        std::string path;
    } cases[] = {
        {"user folder", true, shortFolder, shortFolder + "/settings.bin"},
        {"no user", false, shortFolder, "settings.bin"},
        {"1023 bytes fit", true, folderFor(1023), folderFor(1023) + "/settings.bin"},
        {"1024 bytes do not", true, folderFor(1024), "settings.bin"},
        {"folder cannot be made", true, "/proc/qx7-no-such-folder", "settings.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        store::SetUserAvailable(c.userAvailable);
        store::SetUserDataFolderOverride(c.folder);
        EXPECT_EQ(AppBuildSettingsPath(), c.path);
    }
    store::SetUserAvailable(true);
    store::SetUserDataFolderOverride("");
    fs::remove_all(base);
}

// The launcher links this code into a program without SDL or OpenGL: the settings
// files, and every header of this code base they include, name no such header.
TEST(SettingsPortabilityTest, IncludesNoSdlOpenGlOrQtHeader) {
    const fs::path src = fs::path(QX7_TEST_DATA) / ".." / ".." / "src";
    std::vector<std::string> pending = {"store/settings.h", "store/settings.cpp"};
    std::vector<std::string> seen;
    while (!pending.empty()) {
        const std::string file = pending.back();
        pending.pop_back();
        if (std::find(seen.begin(), seen.end(), file) != seen.end()) continue;
        seen.push_back(file);
        std::ifstream in(src / file);
        ASSERT_TRUE(in.good()) << file;
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find("#include");
            if (at == std::string::npos) continue;
            const size_t open = line.find_first_of("<\"", at);
            const size_t close = open == std::string::npos ? open : line.find_first_of(">\"", open + 1);
            ASSERT_NE(close, std::string::npos) << file << ": " << line;
            const std::string header = line.substr(open + 1, close - open - 1);
            for (const char* banned : {"SDL", "GL/", "GLES", "glew", "FTGL", "Qt", "QtCore", "QtGui"}) {
                EXPECT_EQ(header.find(banned), std::string::npos) << file << " includes " << header;
            }
            if (line[open] == '"' && fs::exists(src / header)) {
                pending.push_back(header);
                // A header's own source file travels with it into the launcher.
                const fs::path cpp = fs::path(header).replace_extension(".cpp");
                if (fs::exists(src / cpp)) pending.push_back(cpp.string());
            }
        }
    }
    EXPECT_GE(seen.size(), 4u);  // settings.h, settings.cpp and the atomic file writer
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// ---- key-mapping store -------------------------------------------------------------------

class KeyMapStoreTest : public ::testing::Test {
protected:
    KeyMapStore store_;
};

TEST_F(KeyMapStoreTest, AddRecordMakesTheIdentityMappingOnceAndOnlySetsKindAfterwards) {
    EXPECT_FALSE(store_.Contains("Pad"));
    EXPECT_TRUE(store_.AddRecord("Pad", kKeyMapKindController));
    EXPECT_TRUE(store_.Contains("Pad"));
    const KeyMapRecord& record = store_.Record(0);
    for (int n = 0; n < kKeyMapSlotCount; ++n) {
        EXPECT_EQ(record.current[n].key, n);
        EXPECT_EQ(record.current[n].code, -1);
        EXPECT_EQ(record.saved[n].key, n);
        EXPECT_EQ(record.saved[n].code, -1);
    }
    for (int i = 4; i < kKeyMapNameLength; ++i) EXPECT_EQ(record.name[i], 0) << i;

    ASSERT_TRUE(store_.SetKeyPair("Pad", 0, 7, -1, false));
    EXPECT_FALSE(store_.AddRecord("Pad", kKeyMapKindKeyboard));
    ASSERT_EQ(store_.Count(), 1u);
    EXPECT_EQ(store_.Record(0).kind, kKeyMapKindKeyboard);
    EXPECT_EQ(store_.GetPair("Pad", 0).key, 7);  // mapping untouched
}

TEST_F(KeyMapStoreTest, AssigningAKeyTakesItFromItsOtherSlot) {
    store_.AddRecord(kKeyboardRecordName, kKeyMapKindKeyboard);
    ASSERT_TRUE(store_.SetKeyPair(kKeyboardRecordName, 0, 40, 0x1C, false));  // Return -> slot 0
    ASSERT_TRUE(store_.SetKeyPair(kKeyboardRecordName, 4, 40, 0x1C, false));  // Return -> slot 4
    EXPECT_EQ(store_.GetPair(kKeyboardRecordName, 0).key, -1);
    EXPECT_EQ(store_.GetPair(kKeyboardRecordName, 0).code, -1);
    EXPECT_EQ(store_.GetPair(kKeyboardRecordName, 4).key, 40);
    EXPECT_EQ(store_.GetPair(kKeyboardRecordName, 4).code, 0x1C);

    // Swapping two keys: each assignment clears the key's previous slot.
    ASSERT_TRUE(store_.SetKeyPair(kKeyboardRecordName, 1, 42, 0x0E, false));  // Backspace -> 1
    ASSERT_TRUE(store_.SetKeyPair(kKeyboardRecordName, 1, 40, 0x1C, true));   // Return -> 1
    ASSERT_TRUE(store_.SetKeyPair(kKeyboardRecordName, 4, 42, 0x0E, true));   // Backspace -> 4
    EXPECT_EQ(store_.GetPair(kKeyboardRecordName, 1).key, 40);
    EXPECT_EQ(store_.GetPair(kKeyboardRecordName, 4).key, 42);
    int holdingReturn = 0;
    for (int n = 0; n < kKeyMapSlotCount; ++n) holdingReturn += store_.GetPair(kKeyboardRecordName, n).key == 40;
    EXPECT_EQ(holdingReturn, 1);

    // keepSaved leaves the saved mapping alone; the clearing touches only current pairs.
    const KeyMapRecord& record = store_.Record(0);
    EXPECT_EQ(record.saved[1].key, 42);
    EXPECT_EQ(record.saved[4].key, 40);
}

TEST_F(KeyMapStoreTest, UnknownNamesAndSlotsAnswerMinusOne) {
    EXPECT_FALSE(store_.SetKeyPair("nobody", 0, 1, 1, false));
    EXPECT_EQ(store_.GetPair("nobody", 0).key, -1);
    EXPECT_EQ(store_.FindFirstOfKind(0).key, -1);
    store_.AddRecord("Pad", kKeyMapKindController);
    EXPECT_FALSE(store_.SetKeyPair("Pad", 25, 1, 1, false));
    EXPECT_FALSE(store_.SetKeyPair("Pad", -1, 1, 1, false));
    EXPECT_EQ(store_.GetPair("Pad", 25).key, -1);
    EXPECT_EQ(store_.GetPair(nullptr, 0).key, -1);
}

TEST_F(KeyMapStoreTest, FindFirstOfKindReadsTheFirstKeyboardRecord) {
    store_.AddRecord("Pad", kKeyMapKindController);
    store_.AddRecord(kKeyboardRecordName, kKeyMapKindKeyboard);
    store_.AddRecord("Second keyboard-kind", kKeyMapKindKeyboard);
    store_.SetKeyPair(kKeyboardRecordName, 11, 82, 0x148, false);
    store_.SetKeyPair("Second keyboard-kind", 11, 99, 0x99, false);
    EXPECT_EQ(store_.FindFirstOfKind(11).key, 82);
    EXPECT_EQ(store_.FindFirstOfKind(11).code, 0x148);
}

TEST_F(KeyMapStoreTest, SetKindReachesEveryRecordOfTheName) {
    KeyMapRecord twin = KeyMapStore::NewRecord("Twin", kKeyMapKindKeyboard);
    store_.Append(twin);
    store_.Append(twin);
    store_.Append(KeyMapStore::NewRecord("Other", kKeyMapKindKeyboard));
    store_.SetKind("Twin", kKeyMapKindController);
    EXPECT_EQ(store_.Record(0).kind, 1);
    EXPECT_EQ(store_.Record(1).kind, 1);
    EXPECT_EQ(store_.Record(2).kind, 0);
}

// A name keeps its first 32 bytes, whatever they are, and the same cut makes later
// lookups find the record.
TEST_F(KeyMapStoreTest, LongControllerNamesKeepTheirFirst32Bytes) {
    const std::string ascii32(32, 'a');
    const struct {
        std::string name;
        std::string stored;
    } cases[] = {
        {std::string(31, 'a'), std::string(31, 'a')},
        {ascii32, ascii32},
        {ascii32 + "b", ascii32},
        {std::string(31, 'a') + "\xC3\xA9" + "tail", std::string(31, 'a') + "\xC3"},  // 2-byte char at 31..32
        {std::string(30, 'a') + "\xC3\xA9" + "tail", std::string(30, 'a') + "\xC3\xA9"},  // fits exactly
        {"Pad " + Repeat("\xE6\x89\x8B", 10), "Pad " + Repeat("\xE6\x89\x8B", 9) + "\xE6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyMapStore store;
        ASSERT_TRUE(store.AddRecord(c.name.c_str(), kKeyMapKindController));
        EXPECT_EQ(store.Record(0).Name(), c.stored);
        EXPECT_TRUE(store.Contains(c.name.c_str()));
        EXPECT_FALSE(store.AddRecord(c.name.c_str(), kKeyMapKindController));
        EXPECT_EQ(store.Count(), 1u);
        EXPECT_TRUE(store.SetKeyPair(c.name.c_str(), 2, 5, -1, false));
        EXPECT_EQ(store.GetPair(c.stored.c_str(), 2).key, 5);
    }
}

TEST_F(KeyMapStoreTest, SnapshotAndRevertCopyBetweenThePairSetsOfEveryRecord) {
    store_.AddRecord(kKeyboardRecordName, kKeyMapKindKeyboard);
    store_.AddRecord("Pad", kKeyMapKindController);
    const std::vector<KeyMapRecord> start = store_.Records();

    // Edits of the current pairs only; a revert takes every record back.
    store_.SetKeyPair(kKeyboardRecordName, 0, 41, 0x01, true);
    store_.SetKeyPair("Pad", 3, 1, -1, true);
    store_.RevertToSaved();
    ASSERT_EQ(store_.Count(), 2u);
    for (size_t r = 0; r < 2; ++r) EXPECT_EQ(std::memcmp(&store_.Record(r), &start[r], sizeof(KeyMapRecord)), 0) << r;

    // A snapshot makes the edits the ones to return to; a revert right after changes nothing.
    store_.SetKeyPair(kKeyboardRecordName, 0, 41, 0x01, true);
    store_.SetKeyPair("Pad", 3, 1, -1, true);
    store_.SnapshotCurrent();
    const std::vector<KeyMapRecord> snapshot = store_.Records();
    store_.RevertToSaved();
    for (size_t r = 0; r < 2; ++r) {
        EXPECT_EQ(std::memcmp(&store_.Record(r), &snapshot[r], sizeof(KeyMapRecord)), 0) << r;
        EXPECT_EQ(std::memcmp(store_.Record(r).saved, store_.Record(r).current, sizeof(store_.Record(r).saved)), 0);
        EXPECT_EQ(store_.Record(r).Name(), start[r].Name());
        EXPECT_EQ(store_.Record(r).kind, start[r].kind);
    }
    EXPECT_EQ(store_.GetPair("Pad", 3).key, 1);
}

TEST_F(KeyMapStoreTest, ResetDeviceGivesControllersTheIdentityAndTheKeyboardNothing) {
    // Two records of one name, both edited in their current pairs only, and the keyboard.
    KeyMapRecord twin = KeyMapStore::NewRecord("Twin", kKeyMapKindController);
    twin.current[0] = {7, -1};
    twin.current[7] = {-1, -1};
    store_.Append(twin);
    store_.Append(twin);
    store_.AddRecord(kKeyboardRecordName, kKeyMapKindKeyboard);
    AppSetDefaultKeyboardKeys(&store_, false);
    const std::vector<KeyMapRecord> before = store_.Records();

    store_.ResetDevice("nobody");
    for (size_t r = 0; r < before.size(); ++r) EXPECT_EQ(std::memcmp(&store_.Record(r), &before[r], sizeof(KeyMapRecord)), 0);

    store_.ResetDevice("Twin");
    for (size_t r = 0; r < 2; ++r) {
        for (int n = 0; n < kKeyMapSlotCount; ++n) {
            EXPECT_EQ(store_.Record(r).current[n].key, n);
            EXPECT_EQ(store_.Record(r).current[n].code, -1);
        }
        EXPECT_EQ(std::memcmp(store_.Record(r).saved, before[r].saved, sizeof(before[r].saved)), 0);
    }

    store_.ResetDevice(kKeyboardRecordName);
    for (int n = 0; n < kKeyMapSlotCount; ++n) {
        EXPECT_EQ(store_.Record(2).current[n].key, -1);
        EXPECT_EQ(store_.Record(2).current[n].code, -1);
    }
    EXPECT_EQ(std::memcmp(store_.Record(2).saved, before[2].saved, sizeof(before[2].saved)), 0);
    EXPECT_EQ(store_.Record(2).kind, kKeyMapKindKeyboard);

    // The defaults back into the current pairs alone leave the saved ones as they were.
    store_.SetKeyPair(kKeyboardRecordName, 5, 99, 0x99, false);
    AppSetDefaultKeyboardKeys(&store_, true);
    EXPECT_EQ(store_.GetPair(kKeyboardRecordName, 0).key, 40);
    EXPECT_EQ(store_.Record(2).saved[5].key, 99);
}

TEST_F(KeyMapStoreTest, NamesCompareOverTheWholeField) {
    // A record read from a file may hold bytes after the zero; it then matches no name.
    KeyMapRecord record = KeyMapStore::NewRecord("Pad", kKeyMapKindController);
    record.name[10] = 'x';
    store_.Append(record);
    EXPECT_FALSE(store_.Contains("Pad"));
    EXPECT_EQ(store_.Record(0).Name(), "Pad");
}

// ---- key names -----------------------------------------------------------------------------

TEST(KeyMapKeyNameTest, NamesByLanguage) {
    const struct {
        int32_t code;
        int32_t language;
        const char* name;
    } cases[] = {
        {1, 1, "Esc"},          {1, 4, "Echap"},        {2, 4, "&"},           {50, 4, ","},
        {50, 1, "M"},           {58, 4, "Verr.maj"},    {347, 4, "Windows gauche"},
        {58, 3, "Feststell"},   {57, 3, "Leer"},   {58, 5, "Bloc maius"},  {58, 6, "Bloq mayus"}, {58, 12, "Capslock"},
        {347, 12, "Windows esquerda"}, {58, 1, "Caps Lock"}, {58, 0, "Caps Lock"}, {58, 7, "Caps Lock"},
        {58, 13, "Caps Lock"},  {58, -1, "Caps Lock"},  {17, 1, "W"},          {17, 4, "Z"},
        {16, 1, "Q"},           {18, 1, "E"},           {88, 1, "F12"},        {87, 1, "F11"},
        {284, 1, "Num Enter"},  {328, 1, "Up"},         {328, 4, "Haut"},      {328, 11, "Вверх"},
        {347, 1, "Left Windows"}, {43, 1, "\\"},        {42, 1, "Left Shift"}, {40, 1, "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " / " + std::to_string(c.language));
        char out[64];
        std::memset(out, 0x7F, sizeof(out));
        ASSERT_EQ(KeyMapStore::GetKeyName(c.code, c.language, out, sizeof(out)), 1);
        EXPECT_STREQ(out, c.name);
    }
}

TEST(KeyMapKeyNameTest, UnknownCodesAnswerZeroAndWriteNothing) {
    for (int32_t code : {0, 41, 84, 86, 89, 283, 330, 340, 348, -1, 0x7FFFFFFF}) {
        char out[8] = "keep";
        EXPECT_EQ(KeyMapStore::GetKeyName(code, 1, out, sizeof(out)), 0) << code;
        EXPECT_STREQ(out, "keep");
    }
}

// Every one of the 99 codes has a name of at most 24 bytes of whole UTF-8 characters in
// every language.
TEST(KeyMapKeyNameTest, EveryCodeHasAShortNameInEveryLanguage) {
    std::vector<int32_t> codes;
    for (int32_t c = 1; c <= 40; ++c) codes.push_back(c);
    for (int32_t c = 42; c <= 83; ++c) codes.push_back(c);
    for (int32_t c : {87, 88, 284, 285, 309, 327, 328, 329, 331, 333, 335, 336, 337, 338, 339, 347}) codes.push_back(c);
    ASSERT_EQ(codes.size(), 98u);  // code 17 holds two of the 99 rows
    for (int32_t language = 0; language <= 12; ++language) {
        for (int32_t code : codes) {
            char out[64] = {};
            ASSERT_EQ(KeyMapStore::GetKeyName(code, language, out, sizeof(out)), 1) << code;
            const size_t length = std::strlen(out);
            EXPECT_GT(length, 0u) << code;
            EXPECT_LE(length, 24u) << code << " " << language;
            for (size_t i = 0; i < length;) {  // well-formed UTF-8
                const auto lead = static_cast<uint8_t>(out[i]);
                const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
                ASSERT_NE(n, 0u) << code << " " << language;
                ASSERT_LE(i + n, length);
                for (size_t k = 1; k < n; ++k) ASSERT_EQ(static_cast<uint8_t>(out[i + k]) & 0xC0, 0x80);
                i += n;
            }
        }
    }
}

TEST(KeyMapKeyNameTest, NamesAreCutToTheBufferAtCharacterBoundaries) {
    char out[8];
    std::memset(out, 0x7F, sizeof(out));
    ASSERT_EQ(KeyMapStore::GetKeyName(347, 4, out, 4), 1);
    EXPECT_STREQ(out, "Win");
    EXPECT_EQ(out[4], 0x7F);  // nothing past the given size

    ASSERT_EQ(KeyMapStore::GetKeyName(328, 11, out, 4), 1);  // "Вверх": two bytes a letter
    EXPECT_STREQ(out, "\xD0\x92");

    out[0] = 'z';
    EXPECT_EQ(KeyMapStore::GetKeyName(328, 1, out, 0), 1);
    EXPECT_EQ(out[0], 'z');
}

}  // namespace

}  // namespace settings_test
