// Remote storage of the store client: a flat folder <user folder>/remote.
#include "platform/store_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace store_remote_test {

namespace fs = std::filesystem;

namespace {

// Checks remote storage from two sides: through the pointer the client hands out, and directly on
// the files under user/remote, so that an error in writing cannot be hidden by a matching error in
// reading. The availability and failure switches and the user folder belong to the store client
// and not to the fixture. They therefore carry over from test to test unless set up and teardown
// put them back.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StoreRemoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qx7_store_remote_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Only the parent folder exists now. The tests never create user or user/remote
        // themselves, so a first write has to succeed without them.
        store::SetUserDataFolderOverride(dir_ + "/user");
        store::SetUserAvailable(true);
        store::SetRemoteAvailable(true);
        store::SetRemoteWritesFail(false);
        store::SetRemoteReadsFail(false);
    }
    void TearDown() override {
        // A failed ASSERT leaves a test early, so the switches are put back here and not left to
        // the tests.
        store::SetRemoteAvailable(true);
        store::SetRemoteWritesFail(false);
        store::SetRemoteReadsFail(false);
        store::SetUserDataFolderOverride("");
        fs::remove_all(dir_);
    }
    std::string RemoteFolder() const { return dir_ + "/user/remote"; }
    std::string dir_;
};

TEST_F(StoreRemoteTest, AvailabilityFollowsTheSwitch) {
    EXPECT_NE(store::Remote(), nullptr);
    // Availability is read by asking Remote() again: it gives null while the switch is off and a
    // usable pointer once it is back on.
    store::SetRemoteAvailable(false);
    EXPECT_EQ(store::Remote(), nullptr);
    store::SetRemoteAvailable(true);
    EXPECT_NE(store::Remote(), nullptr);
}

TEST_F(StoreRemoteTest, WrittenFileIsReadBackWithItsSizeAndTime) {
    store::RemoteStorage* remote = store::Remote();
    ASSERT_NE(remote, nullptr);
    const std::string data = "remote save bytes";
    ASSERT_TRUE(remote->FileWrite("data", data.data(), static_cast<int32_t>(data.size())));

    EXPECT_EQ(ReadAll(RemoteFolder() + "/data"), data);
    // No temporary file may stay behind, since the folder is flat and it would sit beside the real
    // files.
    EXPECT_FALSE(fs::exists(RemoteFolder() + "/data.tmp"));
    EXPECT_TRUE(remote->FileExists("data"));
    EXPECT_EQ(remote->GetFileSize("data"), static_cast<int32_t>(data.size()));

    // A fixed time in the past allows an exact comparison and shows that the timestamp is the
    // file's modification time in seconds.
    struct utimbuf times = {1234567890, 1234567890};
    ASSERT_EQ(utime((RemoteFolder() + "/data").c_str(), &times), 0);
    EXPECT_EQ(remote->GetFileTimestamp("data"), 1234567890);

    std::vector<char> buffer(64, '#');
    EXPECT_EQ(remote->FileRead("data", buffer.data(), 64), static_cast<int32_t>(data.size()));
    EXPECT_EQ(std::string(buffer.data(), data.size()), data);
    // The data is 17 bytes long, and the byte after it is untouched: a read adds no terminator, so
    // the returned count is the only mark of the end.
    EXPECT_EQ(buffer[data.size()], '#');
    // A smaller buffer takes the first bytes.
    EXPECT_EQ(remote->FileRead("data", buffer.data(), 6), 6);
    EXPECT_EQ(std::string(buffer.data(), 6), "remote");
}

TEST_F(StoreRemoteTest, MissingFileAnswersNothing) {
    store::RemoteStorage* remote = store::Remote();
    char buffer[8];
    EXPECT_FALSE(remote->FileExists("data"));
    // Size 0 is also what an empty file would have, so only FileExists settles whether the file is
    // there.
    EXPECT_EQ(remote->GetFileSize("data"), 0);
    EXPECT_EQ(remote->GetFileTimestamp("data"), 0);
    EXPECT_EQ(remote->FileRead("data", buffer, 8), 0);
}

TEST_F(StoreRemoteTest, RewriteReplacesTheWholeFile) {
    store::RemoteStorage* remote = store::Remote();
    ASSERT_TRUE(remote->FileWrite("data", "a long first version", 20));
    // Writing 5 bytes over the old 20 without cutting the file would leave "shortg first version".
    ASSERT_TRUE(remote->FileWrite("data", "short", 5));
    EXPECT_EQ(ReadAll(RemoteFolder() + "/data"), "short");
    EXPECT_EQ(remote->GetFileSize("data"), 5);
}

TEST_F(StoreRemoteTest, FailingWritesLeaveThePreviousFile) {
    store::RemoteStorage* remote = store::Remote();
    ASSERT_TRUE(remote->FileWrite("data", "kept", 4));
    store::SetRemoteWritesFail(true);
    // Both texts are 4 bytes long, so only the content can show which of them is on disk.
    EXPECT_FALSE(remote->FileWrite("data", "lost", 4));
    EXPECT_EQ(ReadAll(RemoteFolder() + "/data"), "kept");
}

TEST_F(StoreRemoteTest, FailingReadsStillShowTheFile) {
    // A file that is there but cannot be fetched: it exists, with its size, and a read
    // brings nothing (the caller must not mistake it for a missing file).
    store::RemoteStorage* remote = store::Remote();
    ASSERT_TRUE(remote->FileWrite("data", "kept", 4));
    store::SetRemoteReadsFail(true);
    char buffer[8] = {};
    EXPECT_TRUE(remote->FileExists("data"));
    EXPECT_EQ(remote->GetFileSize("data"), 4);
    // A size of 4 with 0 bytes read is how a caller recognises a failed fetch.
    EXPECT_EQ(remote->FileRead("data", buffer, 8), 0);
    store::SetRemoteReadsFail(false);
    // The failure is not remembered: the same pointer reads the file as soon as the switch is off.
    EXPECT_EQ(remote->FileRead("data", buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "kept");
}

TEST_F(StoreRemoteTest, NamesCannotLeaveTheFolder) {
    store::RemoteStorage* remote = store::Remote();
    // A backslash is an ordinary character in Linux file names, yet it is refused just like the
    // forward slash.
    for (const char* name : {"", ".", "..", "../escape", "sub/file", "..\\escape"}) {
        EXPECT_FALSE(remote->FileWrite(name, "x", 1)) << name;
        EXPECT_FALSE(remote->FileExists(name)) << name;
    }
    // From user/remote, the name "../escape" would land here, one level up.
    EXPECT_FALSE(fs::exists(dir_ + "/user/escape"));
    EXPECT_FALSE(fs::exists(RemoteFolder() + "/sub"));
}

}  // namespace

}  // namespace store_remote_test
