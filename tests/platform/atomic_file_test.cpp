// File reads that tell a missing file from one that cannot be read, and keeping a file
// aside whole before it is written over.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace atomic_file_test {

namespace fs = std::filesystem;
using platform::FileRead;

namespace {

// Runs the platform file helpers on real files in a temporary folder made anew for each test. One
// test reads a file, a folder, a pipe and absent paths and compares the status that comes back.
// The other two set files aside as kept copies, then read those copies back through plain streams,
// so the helpers are not used to check their own work.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const std::string& data) { std::ofstream(p, std::ios::binary) << data; }

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing X's in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/qx7_atomic_file_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        platform::SetReadFailureForTesting("");
        fs::remove_all(dir_);
    }
    std::string Path(const char* name) const { return dir_ + "/" + name; }
    std::string dir_;
};

TEST_F(AtomicFileTest, ReadsTellMissingFromUnreadable) {
    WriteAll(Path("file"), "0123456789");
    fs::create_directory(Path("folder"));
    // Opening a pipe for reading normally blocks until a writer appears, and no writer ever comes
    // here.
    ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
    std::vector<uint8_t> bytes;
    int64_t size = 0;

    // Four of the ten bytes are asked for, but size still reports the full 10, so a caller can
    // tell that the data was cut short.
    EXPECT_EQ(platform::ReadFileStart(Path("file"), 4, &bytes, &size), FileRead::kRead);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123");
    EXPECT_EQ(size, 10);
    // A limit beyond the end is no error: asking for 100 brings the 10 bytes there are.
    EXPECT_EQ(platform::ReadFileStart(Path("file"), 100, &bytes, &size), FileRead::kRead);
    EXPECT_EQ(bytes.size(), 10u);

    struct Case {
        const char* what;
        std::string path;
        FileRead expect;
    } const cases[] = {
        {"nothing there", Path("absent"), FileRead::kMissing},
        {"under a missing folder", Path("absent/file"), FileRead::kMissing},
        {"a folder", Path("folder"), FileRead::kUnreadable},
        {"a pipe (must not hang)", Path("pipe"), FileRead::kUnreadable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ReadFileStart(c.path, 100, &bytes, &size), c.expect) << c.what;
        // The vector still holds ten bytes from the read above when the first case runs, so a
        // failed read has to clear it.
        EXPECT_TRUE(bytes.empty()) << c.what;
    }

    // A disk error on a regular file.
    platform::SetReadFailureForTesting(Path("file"));
    EXPECT_EQ(platform::ReadFileStart(Path("file"), 100, &bytes, &size), FileRead::kUnreadable);
    // A file that cannot be read still counts as existing, so it is not taken for an absent one.
    EXPECT_TRUE(platform::PathExists(Path("file")));
    EXPECT_FALSE(platform::PathExists(Path("absent")));
}

TEST_F(AtomicFileTest, MoveAsideKeepsTheFileUnderAFreeName) {
    WriteAll(Path("data"), "first");
    EXPECT_EQ(platform::MoveAside(Path("data"), Path("data.unreadable.bak")), Path("data.unreadable.bak"));
    EXPECT_FALSE(fs::exists(Path("data")));
    WriteAll(Path("data"), "second");
    // An earlier kept file is never replaced.
    EXPECT_EQ(platform::MoveAside(Path("data"), Path("data.unreadable.bak")), Path("data.unreadable.1.bak"));
    EXPECT_EQ(ReadAll(Path("data.unreadable.bak")), "first");
    EXPECT_EQ(ReadAll(Path("data.unreadable.1.bak")), "second");
    EXPECT_EQ(platform::MoveAside(Path("absent"), Path("x.bak")), "");
}

TEST_F(AtomicFileTest, WriteAsideNeverReplacesAnotherKeptFile) {
    EXPECT_EQ(platform::WriteAside(Path("data.v513.bak"), "old", 3), Path("data.v513.bak"));
    // The same bytes again: the kept copy is already there.
    EXPECT_EQ(platform::WriteAside(Path("data.v513.bak"), "old", 3), Path("data.v513.bak"));
    // Other content under a taken name goes to a numbered name, with the number placed before the
    // last extension: data.v513.bak becomes data.v513.1.bak.
    EXPECT_EQ(platform::WriteAside(Path("data.v513.bak"), "other", 5), Path("data.v513.1.bak"));
    EXPECT_EQ(ReadAll(Path("data.v513.bak")), "old");
    EXPECT_EQ(ReadAll(Path("data.v513.1.bak")), "other");
    EXPECT_FALSE(fs::exists(Path("data.v513.bak.tmp")));
    EXPECT_EQ(platform::WriteAside(Path("absent/data.bak"), "x", 1), "");
}

}  // namespace

}  // namespace atomic_file_test
