// The program data loader: files of obb/program/ read once and handed to their
// registrations, each plain or gzip-compressed as NAME.gz; missing files named together,
// refused ones named with their reason, and the bytes a registration keeps alive for the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/program_data.h"
#include "bridges/ui_bridges.h"
#include "host/app_test_support.h"
#include "store/data_file.h"
#include "support/gzip_member.h"
#include "support/test_paths.h"

namespace program_data_test {
namespace {

namespace fs = std::filesystem;

// What the fake registrations saw and kept.
struct Seen {
    std::vector<std::string> contents;  // one text per call: the files' bytes joined by '|'
    const uint8_t* kept = nullptr;      // the first file's bytes of the last taken call
    uint32_t keptSize = 0;
};
Seen g_seen;

std::string Joined(const AppProgramBytes* files, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += '|';
        text += files[i].data == nullptr ? std::string("<none>")
                                         : std::string(reinterpret_cast<const char*>(files[i].data), files[i].size);
    }
    return text;
}

// Takes any bytes that do not begin with "bad"; keeps a pointer to the first file.
bool TakeKeeping(const AppProgramBytes* files, std::string* problem) {
    g_seen.contents.push_back(Joined(files, 2));
    if (files[0].size >= 3 && std::string(reinterpret_cast<const char*>(files[0].data), 3) == "bad")
        return *problem = "its header is bad", false;
    g_seen.kept = files[0].data;
    g_seen.keptSize = files[0].size;
    return true;
}

bool TakeCopying(const AppProgramBytes* files, std::string* problem) {
    g_seen.contents.push_back(Joined(files, 1));
    (void)problem;
    return true;
}

const AppProgramEntry kEntries[] = {
    {{"pair_a.bin", "?pair_b.bin"}, true, TakeKeeping},
    {{"copied.bin"}, false, TakeCopying},
    {{"absent_one.bin", "absent_two.bin"}, true, TakeKeeping},
};
const AppProgramGroup kGroup = {"the test tables", kEntries, std::size(kEntries)};
const AppProgramGroup* const kGroups[] = {&kGroup};

class ProgramDataLoader : public testing::Test {
protected:
    void SetUp() override {
        g_seen = {};
        fs::create_directories(dir_.Path() / "obb" / "program");
        cwd_ = std::make_unique<apptest::ScopedCwd>(dir_.Path());
    }
    void Put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_.Path() / "obb" / "program" / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    void Remove(const std::string& name) { fs::remove(dir_.Path() / "obb" / "program" / name); }
    AppProgramLoadReport Load(std::string* err) {
        testing::internal::CaptureStderr();
        AppProgramLoadReport report = AppLoadProgramGroups(kGroups, std::size(kGroups));
        *err = testing::internal::GetCapturedStderr();
        return report;
    }

    apptest::TempDir dir_;
    std::unique_ptr<apptest::ScopedCwd> cwd_;
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(ProgramDataLoader, MissingFilesAreNamedTogetherInOneLineAndTheOthersAreTaken) {
    Put("pair_a.bin", "first");
    std::string err;
    const AppProgramLoadReport report = Load(&err);
    EXPECT_EQ(report.taken, 1);
    EXPECT_EQ(report.missing, (std::vector<std::string>{"copied.bin", "absent_one.bin", "absent_two.bin"}));
    EXPECT_TRUE(report.refused.empty());
    // The optional second file comes as no data; the entry with missing files never runs.
    EXPECT_EQ(g_seen.contents, (std::vector<std::string>{"first|<none>"}));
    EXPECT_EQ(Count(err, "\n"), 1u) << err;
    EXPECT_NE(err.find("copied.bin, absent_one.bin, absent_two.bin"), std::string::npos) << err;
}

TEST_F(ProgramDataLoader, EveryFileOfAnEntryComesInItsOrder) {
    Put("pair_a.bin", "one");
    Put("pair_b.bin", "two");
    Put("copied.bin", "");
    std::string err;
    const AppProgramLoadReport report = Load(&err);
    EXPECT_EQ(report.taken, 2);
    EXPECT_EQ(g_seen.contents, (std::vector<std::string>{"one|two", "<none>"}));
}

// A refused file is named with the reason, and the bytes of the earlier read that the
// registration still points into stay as they were.
TEST_F(ProgramDataLoader, ARefusedFileIsNamedWithItsReasonAndTheKeptBytesStay) {
    Put("pair_a.bin", "good bytes");
    std::string err;
    ASSERT_EQ(Load(&err).taken, 1);
    const uint8_t* kept = g_seen.kept;
    const size_t held = AppProgramDataHeldBytes();

    Put("pair_a.bin", "bad bytes!");
    Put("pair_b.bin", "second");
    const AppProgramLoadReport report = Load(&err);
    EXPECT_EQ(report.taken, 0);
    EXPECT_EQ(report.refused, (std::vector<std::string>{"pair_a.bin", "pair_b.bin"}));
    EXPECT_NE(err.find("obb/program/pair_a.bin, obb/program/pair_b.bin refused (its header is bad)"),
              std::string::npos)
        << err;
    EXPECT_EQ(g_seen.kept, kept);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept), g_seen.keptSize), "good bytes");
    EXPECT_EQ(AppProgramDataHeldBytes(), held);
}

// Bytes a registration keeps are held for the run, a newer taken read replaces them, and
// bytes a registration copies are not held at all.
TEST_F(ProgramDataLoader, OnlyTheBytesARegistrationKeepsAreHeld) {
    Put("pair_a.bin", "1234");
    Put("copied.bin", std::string(1000, 'c'));
    std::string err;
    ASSERT_EQ(Load(&err).taken, 2);
    const size_t held = AppProgramDataHeldBytes();
    Put("pair_a.bin", "123456");
    Put("copied.bin", std::string(5000, 'c'));
    ASSERT_EQ(Load(&err).taken, 2);
    EXPECT_EQ(AppProgramDataHeldBytes(), held + 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_seen.kept), g_seen.keptSize), "123456");
}

// A file given only gzip-compressed, as NAME.gz, is read through the same reader and
// handed over as the plain file would be: inflated, in storage of its inflated size, kept
// or copied as its registration asks; a file is named missing only when neither form is there.
TEST_F(ProgramDataLoader, AFileGivenOnlyGzipCompressedIsTakenAsThePlainOneWouldBe) {
    Put("pair_a.bin.gz", GzipMember("first file, packed"));
    Put("copied.bin.gz", GzipMember(""));  // inflates to nothing: an empty file
    Put("absent_one.bin.gz", GzipMember("one of two"));
    std::string err;
    const AppProgramLoadReport report = Load(&err);
    EXPECT_EQ(report.taken, 2) << err;
    EXPECT_TRUE(report.refused.empty()) << err;
    EXPECT_EQ(report.missing, (std::vector<std::string>{"absent_two.bin"})) << err;
    EXPECT_EQ(g_seen.contents, (std::vector<std::string>{"first file, packed|<none>", "<none>"}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_seen.kept), g_seen.keptSize), "first file, packed");
    EXPECT_EQ(Count(err, "\n"), 1u) << err;
    EXPECT_NE(err.find("absent_two.bin"), std::string::npos) << err;
    EXPECT_EQ(err.find("absent_one"), std::string::npos) << err;
}

// Where both forms are there, the plain file is read and the gzip one is not looked at.
TEST_F(ProgramDataLoader, APlainFileWinsOverItsGzipForm) {
    Put("pair_a.bin", "plain");
    Put("pair_a.bin.gz", GzipMember("packed"));
    Put("pair_b.bin", "second");
    Put("pair_b.bin.gz", "not gzip at all, and never read");
    std::string err;
    const AppProgramLoadReport report = Load(&err);
    EXPECT_TRUE(report.refused.empty()) << err;
    EXPECT_EQ(g_seen.contents, (std::vector<std::string>{"plain|second"}));
}

// A gzip form that is damaged, cut short or inflates past the largest file is refused by
// its own name with the reason, never read as missing, and the bytes taken before stay.
TEST_F(ProgramDataLoader, ADamagedGzipFormIsRefusedByNameWithItsReasonAndTheKeptBytesStay) {
    Put("pair_a.bin", "good bytes");
    std::string err;
    ASSERT_EQ(Load(&err).taken, 1) << err;
    const uint8_t* kept = g_seen.kept;
    const size_t held = AppProgramDataHeldBytes();
    Remove("pair_a.bin");

    const std::string text(4000, 'q');
    const std::string stored = GzipMember(text, 0);  // header, block heads, the text, then the trailer
    const size_t at = stored.find(text);
    ASSERT_NE(at, std::string::npos);
    // Incompressible bytes make a member large enough to claim past the largest file (64 MB)
    // with a trailer that could be true of it.
    std::mt19937 random(64);
    std::string noise(80 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string boasting = GzipMember(noise, 0);
    const uint32_t overLargest = 64u * 1024 * 1024 + 1;
    for (int i = 0; i < 4; ++i) boasting[boasting.size() - 4 + i] = static_cast<char>(overLargest >> (8 * i));

    std::string changed = stored;
    changed[at + 100] ^= 0x20;
    // A whole member, then more bytes than any member of its size could need, then its
    // trailer again: refused before those bytes are read.
    const std::string small = GzipMember("x");
    const std::string padded = small + std::string(400 * 1024, '\0') + small.substr(small.size() - 4);
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"cut inside its data, the trailer kept", stored.substr(0, at + 1000) + stored.substr(stored.size() - 8),
         "ends before its compressed data does"},
        {"a byte of its data changed", changed, "incorrect data check"},
        {"cut to 12 bytes", stored.substr(0, 12), "too short"},
        {"no trailer", stored.substr(0, stored.size() - 8), "more than"},
        {"a trailer past the largest file", boasting, "over 64 MB"},
        {"not gzip at all", std::string("plain bytes named .gz\x0a\0\0\0", 25), "incorrect header check"},
        {"far larger than a member of its trailer's size", padded,
         "more than a gzip member inflating to the 1 bytes its trailer gives can take"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put("pair_a.bin.gz", c.bytes);
        const AppProgramLoadReport report = Load(&err);
        EXPECT_EQ(report.taken, 0);
        EXPECT_EQ(report.refused, (std::vector<std::string>{"pair_a.bin.gz"})) << err;
        EXPECT_EQ(std::find(report.missing.begin(), report.missing.end(), "pair_a.bin"), report.missing.end()) << err;
        const size_t line = err.find("[program data] obb/program/pair_a.bin.gz refused (pair_a.bin.gz: ");
        ASSERT_NE(line, std::string::npos) << err;
        EXPECT_NE(err.substr(line, err.find('\n', line) - line).find(c.reason), std::string::npos) << err;
        EXPECT_EQ(g_seen.kept, kept);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept), g_seen.keptSize), "good bytes");
        EXPECT_EQ(AppProgramDataHeldBytes(), held);
    }
}

// What a writer makes under --gzip is what the start-up reads: the message group's tables
// written compressed reach the navigation hints and the album as the plain files do.
TEST(ProgramDataWriters, TablesWrittenUnderGzipAreTakenAtStartUp) {
    apptest::TempDir dir;
    const fs::path program = dir.Path() / "obb" / "program", json = dir.Path() / "tables.json";
    std::ofstream(json) << R"({
      "album_conditions": {"5": {"label": "DL_A00005", "codes": ["0x8042"]}},
      "navigation_hints": {"60": {"label": "navi_mes050", "start": "0x8040", "place": [12, 34]}},
      "message_progress": [[300, "0x8041"]]
    })";
    const fs::path writer = fs::path(QX7_TEST_DATA) / ".." / ".." / "tools" / "program_messages_writer.py";
    const std::string command = "'" + std::string(qx7_test::Python()) + "' '" + writer.string() + "' '" +
                                json.string() + "' '" + program.string() + "' --gzip";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : {"album_conditions.bin", "navigation_hints.bin", "message_progress.bin"}) {
        EXPECT_TRUE(fs::exists(program / (std::string(name) + ".gz"))) << name;
        EXPECT_FALSE(fs::exists(program / name)) << name;
    }

    apptest::ScopedCwd cwd(dir.Path());
    const AppProgramGroup* const groups[] = {&kAppProgramMessages};
    testing::internal::CaptureStderr();
    const AppProgramLoadReport report = AppLoadProgramGroups(groups, std::size(groups));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report.taken, 3) << err;
    EXPECT_TRUE(report.refused.empty()) << err;
    const EmuNavigationHint* hint = EmuNavigationHintRow(60);
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(hint->label ? hint->label : "", "navi_mes050");
    EXPECT_EQ(hint->placeX, 12);
    EXPECT_EQ(hint->placeY, 34);
    EXPECT_NE(EmuEvalAlbumEntryConditions(5), -1) << "row 5 has a condition";

    EmuSetAlbumConditionTable(nullptr, 0);
    EmuSetNavigationHintTable(nullptr, 0);
    EmuSetMessageProgressTable(nullptr, 0);
}

}  // namespace
}  // namespace program_data_test
