// The program data loader: files of obb/program/ read once and handed to their
// registrations; missing files named together, refused ones named with their reason, and
// the bytes a registration keeps alive for the run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/program_data.h"
#include "host/app_test_support.h"
#include "store/data_file.h"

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
        std::ofstream(dir_.Path() / "obb" / "program" / name, std::ios::binary) << bytes;
    }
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

}  // namespace
}  // namespace program_data_test
