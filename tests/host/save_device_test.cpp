// Save devices: local file and remote copy, newer one read, remote written first,
// files replaced whole.
#include "store/save_device.h"

#include "platform/atomic_file.h"
#include "platform/store_client.h"
#include "support/store_sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace save_device_test {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kLen = 64;  // the device does not care about the image size

// A file that is missing or cannot be opened gives an empty string here, not a failure, because
// reading from an unopened stream ends at once. Callers that compare with "" therefore cannot tell
// an absent file from an empty one, which is why tests that care about absence also ask
// fs::exists.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Missing parent folders are made first, so a remote copy can be planted before anything has
// created the remote folder. The stream is a temporary that is flushed and closed at the end of
// its statement, so a SetTime call that follows is not undone by a late write.
void WriteAll(const fs::path& p, const std::string& data) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
}

// Call this after WriteAll, since writing sets the modification time anew. A failed ASSERT leaves
// just this helper, not the calling test, which goes on with the file's old time.
void SetTime(const fs::path& p, time_t seconds) {
    struct utimbuf times = {seconds, seconds};
    ASSERT_EQ(utime(p.c_str(), &times), 0) << p;
}

std::string Bytes(char c, size_t n = kLen) { return std::string(n, c); }

class SaveDeviceTest : public ::testing::Test {
protected:
    // SaveDeviceKind is a global that the device functions consult, so it is set before each test.
    // Kind 1 keeps its save in "data", the default name in Local() and Remote().
    void SetUp() override {
        sandbox_ = std::make_unique<StoreSandbox>("save_device");
        ASSERT_TRUE(sandbox_->Ok());
        dir_ = sandbox_->Folder();
        SaveDeviceKind = 1;
    }
    // These switches outlive a test object. A kind or a failing path left behind by one test would
    // change what the next one reads.
    void TearDown() override {
        SaveDeviceKind = 1;
        platform::SetReadFailureForTesting("");
        sandbox_.reset();
    }
    fs::path Local(const char* name = "data") const { return fs::path(dir_) / name; }
    // The remote copy lives below dir_, so removing dir_ clears both places at once.
    fs::path Remote(const char* name = "data") const { return fs::path(dir_) / "remote" / name; }

    // Loads copy 0 into a buffer pre-filled with '.'; answers the result and the bytes.
    std::pair<int, std::string> Load(uint32_t length = kLen) {
        // The filler differs from the letters the tests store, so a byte the load did not write
        // still shows as '.'.
        std::string buffer(length, '.');
        int result = AppSaveDeviceLoad(buffer.data(), length, 0);
        return {result, buffer};
    }

    std::unique_ptr<StoreSandbox> sandbox_;
    std::string dir_;
};

TEST_F(SaveDeviceTest, StorageNamesAndPaths) {
    cBackupDeviceLocal local;
    cBackupDeviceSD sd;
    // The local device numbers its file name but not its storage name: copies 0 and 1 share
    // "data". The SD device appends the numbered name to "data", so its copies stay apart.
    EXPECT_EQ(local.MakeFileName(1), "TarnDat1.sav");
    EXPECT_EQ(local.GetStorageName(0), "data");
    EXPECT_EQ(local.GetStorageName(1), "data");
    EXPECT_EQ(sd.GetStorageName(0), "dataTarnDat0.sav");
    EXPECT_EQ(sd.GetStorageName(1), "dataTarnDat1.sav");
    EXPECT_EQ(AppLocalSavePath("data"), dir_ + "/data");
    // With no user there is no folder to put in front, so the bare name comes back and resolves
    // against the working folder.
    store::SetUserAvailable(false);
    EXPECT_EQ(AppLocalSavePath("data"), "data");
}

TEST_F(SaveDeviceTest, LoadTakesTheNewerCopy) {
    struct Case {
        const char* what;
        bool local, remote;
        size_t localSize, remoteSize;
        time_t localTime, remoteTime;
        int result;
        char expect;  // 'L' local, 'R' remote, '.' nothing read
    } const cases[] = {
        {"local newer", true, true, kLen, kLen, 2000, 1000, 0, 'L'},
        {"remote newer", true, true, kLen, kLen, 1000, 2000, 0, 'R'},
        {"equal times favour the local file", true, true, kLen, kLen, 1500, 1500, 0, 'L'},
        {"only local", true, false, kLen, 0, 1000, 0, 0, 'L'},
        {"only remote", false, true, 0, kLen, 0, 1000, 0, 'R'},
        {"nothing", false, false, 0, 0, 0, 0, 1, '.'},
        {"remote newer but too small", true, true, kLen, kLen - 1, 1000, 2000, 0, 'L'},
        {"local newer but too small", true, true, kLen - 1, kLen, 2000, 1000, 0, 'R'},
        // A short remote copy is read rather than taken for no copy at all: the caller's
        // checks judge it (and an older format may be that short).
        {"remote too small and nothing local", false, true, 0, kLen - 1, 0, 1000, 0, 'R'},
        // A shorter file (an older format) is still read whole when nothing else counts.
        {"short local file and no remote", true, false, kLen - 9, 0, 1000, 0, 0, 'L'},
    };
    for (const Case& c : cases) {
        // Both places must start empty, or a copy from the previous row would take part in a row
        // that says there is none.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (c.local) {
            WriteAll(Local(), Bytes('L', c.localSize));
            SetTime(Local(), c.localTime);
        }
        if (c.remote) {
            WriteAll(Remote(), Bytes('R', c.remoteSize));
            SetTime(Remote(), c.remoteTime);
        }
        auto [result, bytes] = Load();
        EXPECT_EQ(result, c.result) << c.what;
        // This is how many bytes the load should have filled: the size of the winning copy, or 0
        // when nothing was read. For the short local file that is 64 - 9 = 55 bytes of 'L', and
        // the check on the rest expects nine untouched '.' after them.
        const size_t size = c.expect == 'L' ? c.localSize : c.expect == 'R' ? c.remoteSize : 0;
        EXPECT_EQ(bytes.substr(0, size), Bytes(c.expect, size)) << c.what;
        EXPECT_EQ(bytes.substr(size), Bytes('.', kLen - size)) << c.what;
        // Loading never touches either file.
        if (c.remote) {
            EXPECT_EQ(ReadAll(Remote()), Bytes('R', c.remoteSize)) << c.what;
        }
    }
}

// The judge of these tests: the first byte says what the bytes are.
SaveImageJudgement JudgeByFirstByte(const uint8_t* data, uint32_t) {
    // Letters without a case, such as 'L' and 'R', keep the default verdict, which the tests below
    // rely on as plain acceptance. The first byte is read without looking at the length, so the
    // judge needs at least one byte.
    SaveImageJudgement j;
    switch (data[0]) {
        case 'D': j.verdict = SaveImageVerdict::kRefuseDamaged; break;
        case 'N': j.verdict = SaveImageVerdict::kRefuseNewer; break;
        // The tag ends up in the name of the kept file: "old" gives data.old.bak, or
        // data.remote.old.bak for a remote copy.
        case 'O': j.verdict = SaveImageVerdict::kAcceptOlder; j.tag = "old"; break;
        default: break;
    }
    return j;
}

TEST_F(SaveDeviceTest, WhenThePreferredPlaceFailsTheOtherIsRead) {
    // The newer local file cannot be read: the remote copy is read instead, by the plain
    // load too, and the plain load moves or closes nothing.
    WriteAll(Local(), Bytes('L'));
    // The times make the local file the preferred one, so getting 'R' back proves a fallback
    // rather than an ordinary choice.
    SetTime(Local(), 2000);
    WriteAll(Remote(), Bytes('R'));
    SetTime(Remote(), 1000);
    // The failure is tied to one path, which must be spelled as the device builds it. An empty
    // string switches it off.
    platform::SetReadFailureForTesting(Local().string());
    EXPECT_EQ(Load(), std::make_pair(0, Bytes('R')));
    platform::SetReadFailureForTesting("");
    EXPECT_EQ(ReadAll(Local()), Bytes('L'));
    // The newer remote copy cannot be fetched: the local file is read.
    SetTime(Remote(), 3000);
    // The remote copy is now at 3000 against 2000 for the local file, so it is the one tried
    // first.
    store::SetRemoteReadsFail(true);
    EXPECT_EQ(Load(), std::make_pair(0, Bytes('L')));
}

TEST_F(SaveDeviceTest, JudgedLoadKeepsWhatItCannotUse) {
    struct Case {
        const char* what;
        // A "?" copy is written with ordinary bytes, and its reading is made to fail later. This
        // lets the test compare the kept file with the contents the load could not read.
        std::string local, remote;  // "" none, "?" unreadable, "/" a folder
        bool remoteNewer;
        int result;
        char used;  // first byte of the bytes handed back, '.' none
        bool fellBack, closed;
        const char* keptName;  // file kept beside the local one, with the bytes of ...
        char keptFrom;         // ... 'L' the local or 'R' the remote copy
    } const cases[] = {
        {"damaged local newer than a good remote", Bytes('D'), Bytes('R'), false, 0, 'R', true, false, "data.damaged.bak", 'L'},
        {"unreadable local newer than a good remote", "?", Bytes('R'), false, 0, 'R', true, false, "data.unreadable.bak", 'L'},
        {"unreadable local alone", "?", "", false, 1, '.', false, false, "data.unreadable.bak", 'L'},
        {"damaged remote newer than a good local", Bytes('L'), Bytes('D'), true, 0, 'L', true, false, "data.remote.damaged.bak", 'R'},
        {"damaged alone", Bytes('D'), "", false, 0, 'D', false, false, "data.damaged.bak", 'L'},
        {"older format", Bytes('O'), "", false, 0, 'O', false, false, "data.old.bak", 'L'},
        {"older format remote", "", Bytes('O'), true, 0, 'O', false, false, "data.remote.old.bak", 'R'},
        {"unreadable remote newer than a good local", Bytes('L'), "?", true, 0, 'L', true, true, nullptr, ' '},
        {"a folder in the local file's place", "/", "", false, 1, '.', false, true, nullptr, ' '},
        {"newer format", Bytes('N'), "", false, 0, 'N', false, true, nullptr, ' '},
        {"good local", Bytes('L'), Bytes('D'), false, 0, 'L', false, false, nullptr, ' '},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ + "/remote");
        // Both switches may still be on from the previous row and would make this row's good
        // copies unreadable.
        platform::SetReadFailureForTesting("");
        store::SetRemoteReadsFail(false);
        auto make = [&](const fs::path& p, const std::string& what, time_t time) {
            if (what.empty()) return;
            if (what == "/") {
                fs::create_directory(p);
                return;
            }
            // An unreadable copy gets 'L' or 'R' by its place, so the bytes found in a kept file
            // show where they came from.
            WriteAll(p, what == "?" ? Bytes(p == Local() ? 'L' : 'R') : what);
            SetTime(p, time);
        };
        // The pair of times is 1000 and 2000 either way round, so the two copies never tie and
        // remoteNewer alone decides which is preferred.
        make(Local(), c.local, c.remoteNewer ? 1000 : 2000);
        make(Remote(), c.remote, c.remoteNewer ? 2000 : 1000);
        // The contents are taken before the load, as the reference for both the kept file and the
        // refused save. A folder has no bytes to read, so it stands as "".
        const std::string localBefore = c.local == "/" ? "" : ReadAll(Local()), remoteBefore = ReadAll(Remote());
        if (c.local == "?") platform::SetReadFailureForTesting(Local().string());
        // Unlike the local switch, this one names no path: it makes remote reads fail as a whole.
        if (c.remote == "?") store::SetRemoteReadsFail(true);

        std::string buffer(kLen, '.');
        SaveDeviceLoadReport report;
        // A result of 0 means that bytes were handed back, not that they are good. A damaged copy
        // with no alternative still gives 0 with 'D' in the buffer, while an unreadable one alone
        // gives 1.
        EXPECT_EQ(AppSaveDeviceLoadJudged(buffer.data(), kLen, 0, &JudgeByFirstByte, &report), c.result) << c.what;
        EXPECT_EQ(buffer[0], c.used) << c.what;
        // This holds in the rows that return 1 too: found says that something stands in one of the
        // places, even if it could not be read.
        EXPECT_TRUE(report.found) << c.what;
        EXPECT_EQ(report.fellBack, c.fellBack) << c.what;
        EXPECT_EQ(report.closed, c.closed) << c.what;
        if (c.keptName != nullptr) {
            // This must be an ASSERT, since the next line indexes the list. A failure here ends
            // the whole test, so the later rows are not run.
            ASSERT_EQ(report.keptAside.size(), 1u) << c.what;
            // Kept files go beside the local file even when the bytes came from the remote copy.
            // The name then carries "remote." before the reason, as in data.remote.damaged.bak.
            EXPECT_EQ(report.keptAside[0], dir_ + "/" + c.keptName) << c.what;
            platform::SetReadFailureForTesting("");
            EXPECT_EQ(ReadAll(report.keptAside[0]), c.keptFrom == 'L' ? localBefore : remoteBefore) << c.what;
        } else {
            EXPECT_TRUE(report.keptAside.empty()) << c.what;
        }

        // A save afterwards: refused for a closed copy, which keeps both places as they
        // were; otherwise both places take the new bytes.
        platform::SetReadFailureForTesting("");
        const std::string data = Bytes('n');
        // The refusal comes from state the judged load left behind, as the save call itself is
        // given no report. A damaged copy does not close the slot once its bytes are kept aside,
        // but a newer format does.
        EXPECT_EQ(AppSaveDeviceSave(data.data(), kLen, 0), c.closed ? 1 : 0) << c.what;
        if (c.closed) {
            EXPECT_EQ(ReadAll(Remote()), remoteBefore) << c.what;
            if (c.local != "/") {
                EXPECT_EQ(ReadAll(Local()), localBefore) << c.what;
            }
        } else {
            EXPECT_EQ(ReadAll(Local()), data) << c.what;
            EXPECT_EQ(ReadAll(Remote()), data) << c.what;
        }
    }
    // A new judged load that finds the copy usable opens it again.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // A newer format closes the copy. Passing no report is allowed and does not weaken this, as
    // the refused save below shows.
    WriteAll(Local(), Bytes('N'));
    std::string buffer(kLen, '.');
    AppSaveDeviceLoadJudged(buffer.data(), kLen, 0, &JudgeByFirstByte, nullptr);
    EXPECT_EQ(AppSaveDeviceSave(buffer.data(), kLen, 0), 1);
    WriteAll(Local(), Bytes('L'));
    // The usable file now in place lifts the closure, so the same save call that returned 1
    // returns 0.
    EXPECT_EQ(AppSaveDeviceLoadJudged(buffer.data(), kLen, 0, &JudgeByFirstByte, nullptr), 0);
    EXPECT_EQ(AppSaveDeviceSave(buffer.data(), kLen, 0), 0);
}

TEST_F(SaveDeviceTest, ACopyThatCannotBeKeptAsideIsNotWrittenOver) {
    WriteAll(Local(), Bytes('D'));
    // A folder occupies the temporary name that the kept file is written under, so keeping the
    // damaged bytes aside must fail.
    fs::create_directories(dir_ + "/data.damaged.bak.tmp");  // the kept file cannot be made
    std::string buffer(kLen, '.');
    SaveDeviceLoadReport report;
    EXPECT_EQ(AppSaveDeviceLoadJudged(buffer.data(), kLen, 0, &JudgeByFirstByte, &report), 0);
    EXPECT_TRUE(report.closed);
    EXPECT_TRUE(report.keptAside.empty());
    // The refusal comes before either place is written: the local file keeps its damaged bytes and
    // no remote copy appears.
    EXPECT_EQ(AppSaveDeviceSave(Bytes('n').data(), kLen, 0), 1);
    EXPECT_EQ(ReadAll(Local()), Bytes('D'));
    EXPECT_FALSE(fs::exists(Remote()));
    // An earlier kept file is never replaced: the next free name is used.
    fs::remove(dir_ + "/data.damaged.bak.tmp");
    WriteAll(dir_ + "/data.damaged.bak", "an earlier damaged save");
    EXPECT_EQ(AppSaveDeviceLoadJudged(buffer.data(), kLen, 0, &JudgeByFirstByte, &report), 0);
    ASSERT_EQ(report.keptAside.size(), 1u);
    // With data.damaged.bak taken, a number goes in before the ending.
    EXPECT_EQ(report.keptAside[0], dir_ + "/data.damaged.1.bak");
    EXPECT_EQ(ReadAll(dir_ + "/data.damaged.bak"), "an earlier damaged save");
    // The damaged bytes are now held elsewhere, so the copy is open again and may be written over.
    EXPECT_EQ(AppSaveDeviceSave(Bytes('n').data(), kLen, 0), 0);
}

TEST_F(SaveDeviceTest, WithoutRemoteStorageOnlyTheLocalFileCounts) {
    WriteAll(Remote(), Bytes('R'));
    SetTime(Remote(), 2000);
    // The remote file still exists and is the newer one, but without the service it counts as
    // absent. The load first fails, then takes the older local file.
    store::SetRemoteAvailable(false);
    EXPECT_EQ(Load().first, 1);
    WriteAll(Local(), Bytes('L'));
    SetTime(Local(), 1000);
    EXPECT_EQ(Load(), std::make_pair(0, Bytes('L')));
}

TEST_F(SaveDeviceTest, ReadsThatBringNothingFail) {
    // An empty file, and a "file" that cannot be read at all.
    WriteAll(Local(), "");
    // An empty file exists but yields no bytes, which is a failure and not a successful load of
    // nothing.
    EXPECT_EQ(Load().first, 1);
    fs::remove(Local());
    fs::create_directory(Local());
    EXPECT_EQ(Load().first, 1);
    EXPECT_EQ(Load(0).first, 1);  // nothing asked, nothing to succeed with
}

TEST_F(SaveDeviceTest, SaveWritesBothCopiesWhole) {
    // The old files are longer than the new data on purpose. Overwriting in place without cutting
    // the file would leave 200 - 64 = 136 old bytes at the end, and the comparisons would fail.
    WriteAll(Local(), Bytes('o', 200));
    WriteAll(Remote(), Bytes('o', 200));
    const std::string data = Bytes('n');
    EXPECT_EQ(AppSaveDeviceSave(data.data(), kLen, 0), 0);
    EXPECT_EQ(ReadAll(Local()), data);
    EXPECT_EQ(ReadAll(Remote()), data);
    EXPECT_FALSE(fs::exists(dir_ + "/data.tmp"));
    EXPECT_FALSE(fs::exists(dir_ + "/remote/data.tmp"));
    // The remote copy is written first, so the local file is never older.
    EXPECT_LE(fs::last_write_time(Remote()), fs::last_write_time(Local()));
    // ... and the next load picks the local file, the same bytes.
    EXPECT_EQ(Load(), std::make_pair(0, data));
}

TEST_F(SaveDeviceTest, SaveOfNothingFailsAndKeepsTheSave) {
    WriteAll(Local(), Bytes('o'));
    WriteAll(Remote(), Bytes('o'));
    const std::string data = Bytes('n');
    // Both refusals must come before the remote write, which goes first in a normal save.
    // Otherwise the remote copy would already be lost when the error is returned.
    EXPECT_EQ(AppSaveDeviceSave(data.data(), 0, 0), 1);
    EXPECT_EQ(AppSaveDeviceSave(nullptr, kLen, 0), 1);
    EXPECT_EQ(ReadAll(Local()), Bytes('o'));
    EXPECT_EQ(ReadAll(Remote()), Bytes('o'));
}

TEST_F(SaveDeviceTest, FailedLocalWriteLeavesThePreviousFileWhole) {
    WriteAll(Local(), Bytes('o'));
    fs::create_directory(dir_ + "/data.tmp");  // the temporary file cannot be made
    const std::string data = Bytes('n');
    // The result follows the local file: it is 1 although the remote write went through. Until a
    // later save succeeds, the two places hold different data.
    EXPECT_EQ(AppSaveDeviceSave(data.data(), kLen, 0), 1);
    EXPECT_EQ(ReadAll(Local()), Bytes('o'));
    // The remote copy went first and holds the new data.
    EXPECT_EQ(ReadAll(Remote()), data);
}

TEST_F(SaveDeviceTest, LeftoverTemporaryFileIsHarmless) {
    WriteAll(Local(), Bytes('o'));
    // The load must not take the temporary file for a save, and the next save must be able to
    // reuse its name.
    WriteAll(dir_ + "/data.tmp", "half a save from a crash");
    EXPECT_EQ(Load(), std::make_pair(0, Bytes('o')));
    const std::string data = Bytes('n');
    EXPECT_EQ(AppSaveDeviceSave(data.data(), kLen, 0), 0);
    EXPECT_EQ(ReadAll(Local()), data);
    EXPECT_FALSE(fs::exists(dir_ + "/data.tmp"));
}

TEST_F(SaveDeviceTest, RemoteFailuresDoNotStopTheLocalSave) {
    const std::string data = Bytes('n');
    store::SetRemoteWritesFail(true);
    // This is the reverse of a failed local write: a lost remote copy is not reported, and the
    // save still counts as done.
    EXPECT_EQ(AppSaveDeviceSave(data.data(), kLen, 0), 0);
    EXPECT_EQ(ReadAll(Local()), data);
    EXPECT_FALSE(fs::exists(Remote()));
    store::SetRemoteWritesFail(false);
    store::SetRemoteAvailable(false);
    EXPECT_EQ(AppSaveDeviceSave(data.data(), kLen, 0), 0);
    EXPECT_FALSE(fs::exists(Remote()));
}

TEST_F(SaveDeviceTest, WithoutTheUserInterfaceTheWorkingFolderIsUsed) {
    // The working folder belongs to the whole process, so it is remembered here and put back
    // before the test ends. The checks in between are EXPECTs, which do not leave the test early
    // and skip that step.
    const fs::path before = fs::current_path();
    fs::create_directory(dir_ + "/work");
    fs::current_path(dir_ + "/work");
    store::SetUserAvailable(false);
    const std::string data = Bytes('n');
    EXPECT_EQ(AppSaveDeviceSave(data.data(), kLen, 0), 0);
    EXPECT_EQ(Load(), std::make_pair(0, data));
    fs::current_path(before);
    // The absolute path finds the file after the working folder has been restored.
    EXPECT_EQ(ReadAll(dir_ + "/work/data"), data);
    EXPECT_FALSE(fs::exists(Local()));
}

TEST_F(SaveDeviceTest, DeviceKindSelectsTheFiles) {
    const std::string zero = Bytes('0'), one = Bytes('1');
    // Kind 0 gives each copy number its own file, so saving copy 1 leaves copy 0 intact.
    SaveDeviceKind = 0;
    EXPECT_EQ(AppSaveDeviceSave(zero.data(), kLen, 0), 0);
    EXPECT_EQ(AppSaveDeviceSave(one.data(), kLen, 1), 0);
    EXPECT_EQ(ReadAll(Local("dataTarnDat0.sav")), zero);
    EXPECT_EQ(ReadAll(Remote("dataTarnDat1.sav")), one);
    std::string buffer(kLen, '.');
    EXPECT_EQ(AppSaveDeviceLoad(buffer.data(), kLen, 1), 0);
    EXPECT_EQ(buffer, one);

    // The shipped device keeps both copies in one file.
    SaveDeviceKind = 1;
    EXPECT_EQ(AppSaveDeviceSave(zero.data(), kLen, 0), 0);
    // Copy 1 goes into the same "data" file and replaces copy 0, so the bytes of the last save
    // remain.
    EXPECT_EQ(AppSaveDeviceSave(one.data(), kLen, 1), 0);
    EXPECT_EQ(ReadAll(Local()), one);

    // An unknown kind must fail in both directions and leave the existing file alone.
    SaveDeviceKind = 7;  // no such device
    EXPECT_EQ(AppSaveDeviceSave(zero.data(), kLen, 0), 1);
    EXPECT_EQ(AppSaveDeviceLoad(buffer.data(), kLen, 0), 1);
    EXPECT_EQ(ReadAll(Local()), one);
}

TEST_F(SaveDeviceTest, LocalFileQueries) {
    EXPECT_EQ(AppLocalFileSize(Local().string()), -1);
    EXPECT_EQ(AppLocalFileTime(Local().string()), -1);
    WriteAll(Local(), Bytes('x', 10));
    SetTime(Local(), 1600000000);
    EXPECT_EQ(AppLocalFileSize(Local().string()), 10);
    EXPECT_EQ(AppLocalFileTime(Local().string()), 1600000000);
    // A folder gives the same -1 as a missing path, for size and for time.
    EXPECT_EQ(AppLocalFileSize(dir_), -1);  // a folder
    EXPECT_EQ(AppLocalFileTime(dir_), -1);
}

TEST_F(SaveDeviceTest, CloudWrappersWithoutRemoteStorage) {
    WriteAll(Remote(), Bytes('R'));
    store::SetRemoteAvailable(false);
    char buffer[kLen];
    // The answers for "nothing there" differ: the time is -1, while the size and the count of
    // bytes read are 0. A caller cannot test them all in the same way.
    EXPECT_EQ(AppCloudFileTime("data"), -1);
    EXPECT_EQ(AppCloudFileSize("data"), 0);
    EXPECT_EQ(AppCloudRead("data", buffer, kLen), 0);
    store::SetRemoteAvailable(true);
    EXPECT_EQ(AppCloudFileTime("missing"), -1);
    EXPECT_EQ(AppCloudFileSize("data"), static_cast<int32_t>(kLen));
}

TEST_F(SaveDeviceTest, CloudSaveOperationStart) {
    CloudSaveOperation& op = CloudSaveOperation::Instance();
    // The slot is filled by hand so that its fate shows whether Start accepted the call: a refused
    // Start leaves the pointer, an accepted one clears it to null.
    op.buffers[2] = std::malloc(16);
    op.Start(5);  // ignored
    EXPECT_EQ(op.state, 0);
    EXPECT_NE(op.buffers[2], nullptr);
    op.Start(1);
    EXPECT_EQ(op.state, 1);
    // An accepted Start sets the result to -1, so a value from an earlier operation cannot be
    // mistaken for this one's.
    EXPECT_EQ(op.result, -1);
    EXPECT_EQ(op.operation, 1);
    EXPECT_EQ(op.buffers[2], nullptr);
}

}  // namespace

}  // namespace save_device_test
