// Opening a document: the path reaches the desktop's opener as one argument, whatever
// it holds, and a missing opener is reported.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/shell_open.h"

namespace {

namespace fs = std::filesystem;

class ShellOpenTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qx7-shell-open-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The stand-in opener writes each argument on a line of its own, then renames the
        // file into place so that it is seen whole.
        const fs::path opener = dir_ / "bin" / "xdg-open";
        fs::create_directories(opener.parent_path());
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << Record() << ".part\" && mv \"" << Record()
                              << ".part\" \"" << Record() << "\"\n";
        fs::permissions(opener, fs::perms::owner_all);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    std::string Record() const { return (dir_ / "record").string(); }
    void UseOpenerFolder(bool withOpener) {
        const std::string path = withOpener ? (dir_ / "bin").string() + ":/bin:/usr/bin" : (dir_ / "empty").string();
        setenv("PATH", path.c_str(), 1);
    }
    // The record once the opener has written it, or "" after a generous deadline.
    std::string WaitForRecord() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(Record()) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(Record());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path dir_;
    std::string oldPath_;
};

TEST_F(ShellOpenTest, ThePathIsOneArgumentWhateverItHolds) {
    UseOpenerFolder(true);
    const std::string path = "/tmp/A Manual; rm -rf ~ $(echo x) `id` 'quoted' \"double\".pdf";
    ASSERT_TRUE(platform::ShellOpen(path));
    EXPECT_EQ(WaitForRecord(), "1\n" + path + "\n");
}

TEST_F(ShellOpenTest, AMissingOpenerIsReported) {
    UseOpenerFolder(false);
    EXPECT_FALSE(platform::ShellOpen("/tmp/manual.pdf"));
}

}  // namespace
