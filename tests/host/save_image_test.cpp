// The save image: start-up load with its load states, copy selection, imports of the
// older formats and of the handheld edition, and the C interface.
//
// Fixtures in tests/data/saves/ come from tools/make_save_fixtures.py, which computes
// their checksums with Python's zlib.
#include "store/save_image.h"

#include "common/pending_call.h"
#include "store/char_code_map.h"
#include "store/param_record.h"
#include "store/save_device.h"
#include "platform/atomic_file.h"
#include "platform/store_client.h"
#include "support/store_sandbox.h"

#include <gtest/gtest.h>

#include "support/test_paths.h"
#include "store/menu_game_data.h"
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace save_image_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// 147280 bytes: everything up to offset 147216, then a 64-byte tail that begins with the save
// times.
constexpr uint32_t kSize = save::kImageSize;

// Unpacks a gzip fixture into memory. A missing file records a test failure and gives back an
// empty vector; EXPECT is used because ASSERT returns without a value and so cannot stand in a
// function that returns one.
Bytes Fixture(const char* name) {
    const std::string path = std::string(QX7_TEST_DATA) + "/saves/" + name;
    gzFile f = gzopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr) << path;
    Bytes data;
    if (f == nullptr) return data;
    uint8_t chunk[65536];
    // gzread returns 0 at the end of the data and a negative number on an error, and both end the
    // loop.
    int n;
    while ((n = gzread(f, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + n);
    gzclose(f);
    return data;
}

// A missing file reads as an empty vector. Tests rely on this when they compare a copy before and
// after a call: empty on both sides means that no content has appeared there.
Bytes ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders first, so a test can wipe the sandbox with remove_all and write
// straight into it. The stream is a temporary and closes at the end of the statement, so a file
// time set afterwards is not disturbed by a late flush.
void WriteFile(const fs::path& p, const Bytes& data) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
}

// Little-endian, whatever the host's byte order: the bytes 02 02 00 00 give 514. The top byte is
// widened to uint32_t before the shift, since a value of 128 or more shifted by 24 does not fit a
// signed int.
uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Image CRC as the format defines it, computed here with zlib directly.
uint32_t ImageCrc(const Bytes& image) {
    // The sum leaves out image bytes 0-15, the first half of the title. The image must hold at
    // least kSize bytes.
    Bytes copy(image.begin() + 16, image.begin() + kSize);
    // Offset 80 in the copy is offset 96 in the image (16 + 80), the CRC field itself. It counts
    // as zero, so the result does not depend on the value stored there.
    std::memset(copy.data() + 80, 0, 4);
    return static_cast<uint32_t>(crc32(0, copy.data(), static_cast<uInt>(copy.size())));
}
// Call this after the last intended edit. A byte changed later, from offset 16 on, leaves the
// stored CRC wrong, which is how the tests make a damaged copy.
void FixImageCrc(Bytes& image) { Put32(&image[96], ImageCrc(image)); }

bool Same(const uint8_t* a, const uint8_t* b, size_t n) { return std::memcmp(a, b, n) == 0; }
bool AllZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] != 0) return false;
    return true;
}

// Returns a copy of the container's image, so a snapshot taken before a call can be compared with
// the state after it.
Bytes LiveImage() {
    const uint8_t* p = SaveContainer::Instance().Image();
    return Bytes(p, p + kSize);
}

// Entries have a fixed stride, and each is read as a zero-terminated string. The record pointer is
// the start of a parameter record, such as slot + 4624 or global + 9232.
std::string NameEntry(const uint8_t* record, int n) {
    return reinterpret_cast<const char*>(record + kParamNameAreaOffset + kParamNameEntrySize * n);
}

// Gives each test an empty sandbox folder and puts the process-wide state back to a known start.
// The container and the parameter record are singletons, so without this a test would inherit the
// copies, counters and names of the one before it.
class SaveImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox_ = std::make_unique<StoreSandbox>("save_image");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its sandbox.
        ASSERT_TRUE(sandbox_->Ok());
        dir_ = sandbox_->Folder();
        // With kind 1 the tests find the save in one local file, "data", and a second one under
        // remote/. With kind 0 each of the two copies has its own local file.
        SaveDeviceKind = 1;
        AppBuildCharMap();
        cMobileAdditionalParam::GetInstance()->Reset();
        SaveContainer& c = SaveContainer::Instance();
        // These fields hold the outcome of the last load and the copy that is written next. They
        // are set by hand so that each test begins as if no load had run.
        c.loadState = kSaveLoaded;
        c.copyResult[0] = c.copyResult[1] = kCopyDamaged;
        c.nextCopy = 0;
        c.copyFound[0] = c.copyFound[1] = false;
        c.copyFellBack[0] = c.copyFellBack[1] = false;
        // Leaves a fresh image in memory with its counter at 0, so the first write of a test
        // stores counter 1.
        c.Reset(false);
        PendingReset();
    }
    // The device kind and the injected read failure are global settings, and a test that stops
    // early on an ASSERT would otherwise pass them on to the next one.
    void TearDown() override {
        SaveDeviceKind = 1;
        platform::SetReadFailureForTesting("");
        sandbox_.reset();
    }
    fs::path Local(const char* name = "data") const { return fs::path(dir_) / name; }
    // The remote copy lives inside the sandbox folder, so remove_all(dir_) clears both sides at
    // once.
    fs::path Remote(const char* name = "data") const { return fs::path(dir_) / "remote" / name; }

    // A fresh image as written by the first start, checked byte by byte.
    void ExpectFreshImage(const Bytes& image, uint32_t counter) {
        // This ASSERT leaves just the helper, not the calling test. It guards the fixed offsets
        // below against an image that is too short.
        ASSERT_EQ(image.size(), kSize);
        EXPECT_TRUE(Same(image.data(), reinterpret_cast<const uint8_t*>(save::kTitle), 32));
        EXPECT_EQ(Get32(&image[32]), 514u);
        EXPECT_EQ(Get32(&image[68]), counter);
        EXPECT_EQ(Get32(&image[96]), ImageCrc(image));
        // Each slot begins with its own CRC, taken over the 20992 bytes that follow a 16-byte
        // header. Together that is 21008 bytes, the size SaveSlotSize reports.
        for (uint32_t n = 0; n < 5; ++n) {
            const uint8_t* slot = &image[save::SlotOffset(n)];
            EXPECT_EQ(Get32(slot), static_cast<uint32_t>(crc32(0, slot + 16, 20992))) << n;
            // The parameter record follows the header and the three game blocks: 16 + 2560 + 1024
            // + 1024 = 4624.
            EXPECT_EQ(Get32(slot + 4624), 256u) << n;  // reset parameter record
        }
        // The global area is built like a slot, with a CRC first and the data from byte 16. It
        // ends at 105152 + 16 + 25600 = 130768, where the check for zeros below takes over.
        const uint8_t* global = &image[105152];
        EXPECT_EQ(Get32(global), static_cast<uint32_t>(crc32(0, global + 16, 25600)));
        EXPECT_TRUE(AllZero(&image[130768], kSize - 130768));
    }

    std::unique_ptr<StoreSandbox> sandbox_;
    std::string dir_;
};

TEST_F(SaveImageTest, Crc32IsTheStandardOne) {
    // 0xCBF43926 is the published check value of CRC-32 for the digits 1 to 9. It ties the
    // program's own routine to the zlib one that the other tests use to build their images.
    EXPECT_EQ(AppComputeCrc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(AppComputeCrc32("", 0), 0u);
}

// ---- load states --------------------------------------------------------------------

TEST_F(SaveImageTest, FirstStartWritesAFreshImageEverywhere) {
    // The sandbox is still empty here, so the load finds neither a local nor a remote copy.
    SaveLoad();
    EXPECT_EQ(SaveGetLoadState(), kSaveNew);
    const Bytes local = ReadFile(Local());
    EXPECT_EQ(local.size(), 147280u);
    // A counter of 2 with nextCopy back at 0 matches one write for each of the two copies,
    // starting from a counter of 0.
    ExpectFreshImage(local, 2);
    EXPECT_EQ(ReadFile(Remote()), local);
    EXPECT_EQ(LiveImage(), local);
    EXPECT_EQ(SaveGetContainer()->nextCopy, 0);
    // The check calls return 0 for an area in use with a good CRC, 1 for an empty one and 2 for
    // one whose CRC does not fit or whose index is out of range.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(SaveCheckSlot(n), 1) << n;
    EXPECT_EQ(SaveCheckGlobal(), 1);
}

TEST_F(SaveImageTest, CurrentImageLoadsUnchanged) {
    const Bytes fixture = Fixture("v514.bin.gz");
    WriteFile(Local(), fixture);
    SaveLoad();
    EXPECT_EQ(SaveGetLoadState(), kSaveLoaded);
    // The comparison takes in the counter and the CRC, so a plain load must not touch even those.
    EXPECT_EQ(LiveImage(), fixture);
    EXPECT_EQ(ReadFile(Local()), fixture);  // nothing written
    EXPECT_FALSE(fs::exists(Remote()));
    EXPECT_EQ(SaveCheckSlot(0), 1);
    EXPECT_EQ(SaveCheckSlot(1), 0);
    EXPECT_EQ(SaveCheckGlobal(), 0);
    // The newer remote copy wins over the local file.
    Bytes remote = fixture;
    // Offset 130900 lies past the slots and the global area, which end at 130768. A mark there
    // tells two copies apart without upsetting any slot or global CRC; just the image CRC has to
    // be renewed.
    remote[130900] = 0x42;
    FixImageCrc(remote);
    WriteFile(Remote(), remote);
    const auto now = fs::file_time_type::clock::now();
    // The times are set an hour apart because two files written one after the other may get the
    // same time stamp, and the choice between local and remote goes by time.
    fs::last_write_time(Local(), now - std::chrono::hours(1));
    fs::last_write_time(Remote(), now);
    SaveLoad();
    EXPECT_EQ(SaveGetLoadState(), kSaveLoaded);
    EXPECT_EQ(LiveImage(), remote);
}

TEST_F(SaveImageTest, DamagedCopiesAreRecreated) {
    const Bytes good = Fixture("v514.bin.gz");
    Bytes badCrc = good;
    // One flipped bit with no new CRC: title, version and length stay right, so the image CRC
    // alone can give this copy away.
    badCrc[50000] ^= 1;
    Bytes title = good;  // bytes 16-31 still match: the whole title is compared
    std::memcpy(title.data(), "XXXXXXXXXXXXXXXX", 16);
    // The 16 bytes just replaced lie outside the CRC, so the image CRC still holds and the title
    // comparison has to reject this copy.
    FixImageCrc(title);
    Bytes truncated(good.begin(), good.begin() + 100000);
    struct Case {
        const char* what;
        Bytes file;
    } const cases[] = {
        {"bad image CRC", badCrc},
        {"foreign title", title},
        {"truncated", truncated},
        {"no save at all", Bytes(kSize, 0x5A)},
    };
    for (const Case& c : cases) {
        // Also removes the remote copy and the .bak file of the previous case, so each case starts
        // from a single bad local file.
        fs::remove_all(dir_);
        WriteFile(Local(), c.file);
        SaveLoad();
        EXPECT_EQ(SaveGetLoadState(), kSaveRecreated) << c.what;
        ExpectFreshImage(ReadFile(Local()), 2);
        EXPECT_EQ(ReadFile(Remote()), ReadFile(Local())) << c.what;
        // The damaged file is kept whole beside the fresh one.
        EXPECT_EQ(ReadFile(Local("data.damaged.bak")), c.file) << c.what;
    }
}

TEST_F(SaveImageTest, AnUnusableNewerLocalFileNeverCostsTheGoodRemoteCopy) {
    Bytes good = Fixture("v514.bin.gz");
    // The mark is what later proves that the image in use came from the remote copy and not from
    // the local one.
    good[130900] = 0x42;  // tells the remote copy apart
    FixImageCrc(good);
    Bytes damaged = Fixture("v514.bin.gz");
    damaged[50000] ^= 1;
    struct Case {
        const char* what;
        bool unreadable;
        const char* kept;
    } const cases[] = {
        {"read error on the local file", true, "data.unreadable.bak"},
        {"damaged local file", false, "data.damaged.bak"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        // The unreadable case uses a perfectly valid file, so its outcome can come from nothing
        // but the injected read failure.
        const Bytes local = c.unreadable ? Fixture("v514.bin.gz") : damaged;
        WriteFile(Local(), local);
        WriteFile(Remote(), good);
        const auto now = fs::file_time_type::clock::now();
        fs::last_write_time(Remote(), now - std::chrono::hours(1));
        fs::last_write_time(Local(), now);  // the local file is the one chosen by time
        // Set by path and after both files are in place, so the failure hits the local file during
        // the load and leaves the remote copy readable.
        if (c.unreadable) platform::SetReadFailureForTesting(Local().string());
        SaveLoad();
        platform::SetReadFailureForTesting("");
        EXPECT_EQ(SaveGetLoadState(), kSaveRepaired) << c.what;  // the player is told
        EXPECT_EQ(LiveImage()[130900], 0x42) << c.what;          // the remote copy's game
        // Slot 1 is in use in the fixture. In a fresh image it would give 1, so 0 shows that a
        // real game was loaded.
        EXPECT_EQ(SaveCheckSlot(1), 0) << c.what;
        EXPECT_EQ(ReadFile(Local(c.kept)), local) << c.what;     // kept whole
        EXPECT_EQ(ReadFile(Local()), LiveImage()) << c.what;     // repaired from it
        EXPECT_EQ(ReadFile(Remote()), LiveImage()) << c.what;
    }
}

TEST_F(SaveImageTest, CopiesThatCannotBeReadAreNeverWrittenOver) {
    const Bytes good = Fixture("v514.bin.gz");
    struct Case {
        const char* what;
        // localUnreadable and remoteUnreadable make reads fail, localFolder puts a directory where
        // the file belongs, and remoteGood adds a valid and newer remote copy.
        bool localUnreadable, localFolder, remoteUnreadable, remoteGood;
        int loadState;
    } const cases[] = {
        // Moved aside whole (no read is needed for that), then a fresh image.
        {"unreadable local file alone", true, false, false, false, kSaveRecreated},
        // Neither can be kept aside: nothing is written in this run.
        {"a folder in the local file's place", false, true, false, false, kSaveWriteFailed},
        {"unreadable newer remote copy", false, false, true, true, kSaveWriteFailed},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        // remove_all deleted the sandbox folder itself, and create_directory below makes just one
        // level, so the parent has to exist again.
        fs::create_directories(dir_);
        const auto now = fs::file_time_type::clock::now();
        if (c.localFolder) {
            fs::create_directory(Local());
        } else {
            WriteFile(Local(), good);
            fs::last_write_time(Local(), now - std::chrono::hours(1));
        }
        if (c.remoteGood) {
            Bytes remote = good;
            remote[130900] = 0x42;
            FixImageCrc(remote);
            WriteFile(Remote(), remote);
            fs::last_write_time(Remote(), now);
        }
        // A folder has no bytes to compare; that case is checked with is_directory instead.
        const Bytes localBefore = c.localFolder ? Bytes() : ReadFile(Local());
        const Bytes remoteBefore = ReadFile(Remote());
        if (c.localUnreadable) platform::SetReadFailureForTesting(Local().string());
        // Remote failures have a switch of their own that is not tied to a path. It must be off
        // again before the next case loads.
        store::SetRemoteReadsFail(c.remoteUnreadable);
        SaveLoad();
        platform::SetReadFailureForTesting("");
        store::SetRemoteReadsFail(false);
        EXPECT_EQ(SaveGetLoadState(), c.loadState) << c.what;
        if (c.localUnreadable) {
            EXPECT_EQ(ReadFile(Local("data.unreadable.bak")), localBefore) << c.what;
            ExpectFreshImage(ReadFile(Local()), 2);
            // Here the bad file could be moved aside, so writing went ahead. The checks for
            // refused writes below do not apply to this case.
            continue;
        }
        // The comparison starts at 100 to step over the counter at 68 and the image CRC at 96-99,
        // which may both have changed in memory.
        if (!c.localFolder) {
            // The older local save is played (its counter moved with the refused repair).
            EXPECT_TRUE(Same(&LiveImage()[100], &localBefore[100], kSize - 100)) << c.what;
        }
        // Later saves in this run are refused as well.
        EXPECT_EQ(SaveWrite(), 2) << c.what;
        EXPECT_EQ(SaveWriteSlot(0), 2) << c.what;
        if (c.localFolder) {
            EXPECT_TRUE(fs::is_directory(Local())) << c.what;
        } else {
            EXPECT_EQ(ReadFile(Local()), localBefore) << c.what;
        }
        // In the folder case there is no remote copy, so both sides are empty and the check shows
        // that no remote content was written.
        EXPECT_EQ(ReadFile(Remote()), remoteBefore) << c.what;
    }
}

TEST_F(SaveImageTest, FailedRewriteIsReportedAndKeepsTheOldFile) {
    Bytes damaged = Fixture("v514.bin.gz");
    damaged[60000] ^= 1;
    WriteFile(Local(), damaged);
    // The new content goes to "data.tmp" before it replaces "data". A directory with that name
    // blocks this step, so the old file has to survive.
    fs::create_directories(dir_ + "/data.tmp");  // the local file cannot be replaced
    SaveLoad();
    EXPECT_EQ(SaveGetLoadState(), kSaveWriteFailed);
    EXPECT_EQ(ReadFile(Local()), damaged);
    // The image stays usable and later writes are tried again.
    fs::remove(dir_ + "/data.tmp");
    // The counter moves on failed writes too: the two attempts during the load took it to 2, so
    // the first write that succeeds stores 3.
    EXPECT_EQ(SaveWrite(), 0);
    ExpectFreshImage(ReadFile(Local()), 3);

    // First start on a folder that cannot take the file.
    fs::remove_all(dir_);
    // The same obstacle with no earlier save present: the load must report the failure, and no
    // file may appear under the real name.
    fs::create_directories(dir_ + "/data.tmp");
    SaveLoad();
    EXPECT_EQ(SaveGetLoadState(), kSaveWriteFailed);
    EXPECT_FALSE(fs::exists(Local()));
}

TEST_F(SaveImageTest, DamagedCopyIsRepairedFromTheValidOne) {
    SaveDeviceKind = 0;  // a device with one file per copy
    const Bytes good = Fixture("v514.bin.gz");
    Bytes damaged = good;
    // Both files come from one fixture and carry the same counter, so the CRC alone decides which
    // of them is usable.
    damaged[70000] ^= 1;
    WriteFile(Local("dataTarnDat0.sav"), good);
    WriteFile(Local("dataTarnDat1.sav"), damaged);
    SaveLoad();
    EXPECT_EQ(SaveGetLoadState(), kSaveRepaired);
    // nextCopy points at the copy that did not win the load. It still does so after the repair,
    // which wrote that same copy.
    EXPECT_EQ(SaveGetContainer()->nextCopy, 1);
    Bytes expected = good;
    // The fixture's counter is 7 and the repair adds one. The valid file is not rewritten and
    // keeps 7, as the last check shows.
    Put32(&expected[68], 8);
    FixImageCrc(expected);
    EXPECT_EQ(LiveImage(), expected);
    EXPECT_EQ(ReadFile(Local("dataTarnDat1.sav")), expected);
    EXPECT_EQ(ReadFile(Local("dataTarnDat0.sav")), good);
}

// Two copies (one file each) with the given counters; 'D' damaged, 'M' missing.
struct CopySetup {
    char kind;  // 'V' valid, 'D' damaged, 'M' missing
    // A damaged copy carries its counter too, to show that a high number does not help it: 9 in a
    // damaged copy 0 loses to 2 in a valid copy 1. For a missing copy the value is unused.
    uint32_t counter;
};

TEST_F(SaveImageTest, CopySelection) {
    struct Case {
        const char* what;
        CopySetup copy[2];
        // Index of the copy that must be loaded. The counters wrap, so 0 counts as newer than
        // 0xFFFFFFFF. With equal counters copy 1 wins.
        int winner;
        int loadState;
    } const cases[] = {
        {"higher counter in copy 0", {{'V', 7}, {'V', 3}}, 0, kSaveLoaded},
        {"higher counter in copy 1", {{'V', 3}, {'V', 7}}, 1, kSaveLoaded},
        {"equal counters go to copy 1", {{'V', 5}, {'V', 5}}, 1, kSaveLoaded},
        {"wrapped counter in copy 1", {{'V', 0xFFFFFFFF}, {'V', 0}}, 1, kSaveLoaded},
        {"wrapped counter in copy 0", {{'V', 0}, {'V', 0xFFFFFFFF}}, 0, kSaveLoaded},
        {"lone valid copy 0 at the top", {{'V', 0xFFFFFFFF}, {'D', 0}}, 0, kSaveRepaired},
        {"lone valid copy 1 at the top", {{'M', 0}, {'V', 0xFFFFFFFF}}, 1, kSaveRepaired},
        {"lone valid copy 1", {{'D', 9}, {'V', 2}}, 1, kSaveRepaired},
    };
    SaveDeviceKind = 0;
    const Bytes base = Fixture("v514.bin.gz");
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        SaveContainer& container = SaveContainer::Instance();
        // The container outlives each pass of the loop, so the value left by the previous case has
        // to be cleared.
        container.nextCopy = 0;
        Bytes files[2];
        for (int k = 0; k < 2; ++k) {
            files[k] = base;
            files[k][130900] = uint8_t(0xA0 + k);  // tells the copies apart
            Put32(&files[k][68], c.copy[k].counter);
            // The order matters: mark and counter first, then the CRC over them, then the damage.
            // A bit flipped before this line would be covered by the new CRC and the copy would
            // count as valid.
            FixImageCrc(files[k]);
            if (c.copy[k].kind == 'D') files[k][90000] ^= 1;
            if (c.copy[k].kind != 'M') WriteFile(Local(k == 0 ? "dataTarnDat0.sav" : "dataTarnDat1.sav"), files[k]);
        }
        SaveLoad();
        EXPECT_EQ(SaveGetLoadState(), c.loadState) << c.what;
        EXPECT_EQ(LiveImage()[130900], 0xA0 + c.winner) << c.what;
        // The next write goes to the copy that lost, so the file just loaded stays intact until
        // the other one is written.
        EXPECT_EQ(container.nextCopy, (c.winner + 1) % 2) << c.what;
        // A repair writes the image once and so adds one. The sum is unsigned and may wrap: a lone
        // copy at 0xFFFFFFFF is expected to end at 0.
        const uint32_t counter = c.copy[c.winner].counter + (c.loadState == kSaveRepaired ? 1 : 0);
        EXPECT_EQ(Get32(&LiveImage()[68]), counter) << c.what;
        EXPECT_TRUE(container.ImageCrcGood()) << c.what;
    }
}

// ---- imports ------------------------------------------------------------------------------

TEST_F(SaveImageTest, Version513IsMigrated) {
    const Bytes src = Fixture("v513.bin.gz");
    // 130992 is 130928 + 64: the old format has the same 64-byte tail, but it sits 16288 bytes
    // lower than in the current image.
    ASSERT_EQ(src.size(), 130992u);
    WriteFile(Local(), src);
    SaveLoad();
    EXPECT_EQ(SaveGetLoadState(), kSaveLoaded);
    const Bytes img = LiveImage();
    EXPECT_EQ(Get32(&img[32]), 514u);
    EXPECT_EQ(Get32(&img[96]), ImageCrc(img));
    EXPECT_TRUE(Same(&img[0], &src[0], 32));
    // The header is compared in two pieces, leaving out the version at 32-35 and the image CRC at
    // 96-99, which the migration has to change.
    EXPECT_TRUE(Same(&img[36], &src[36], 96 - 36));
    EXPECT_TRUE(Same(&img[100], &src[100], 130829 - 100));
    EXPECT_TRUE(AllZero(&img[130829], 147216 - 130829));  // 130832-130927 are dropped
    EXPECT_TRUE(Same(&img[147216], &src[130928], 64));   // save times and tail
    // The last byte carried over, 130828, is not zero in the fixture. A copy that stopped one byte
    // short would show up here.
    EXPECT_EQ(img[130828], 0x5A);
    EXPECT_EQ(SaveCheckSlot(1), 0);
    EXPECT_EQ(SaveCheckGlobal(), 0);
}

TEST_F(SaveImageTest, Version512IsMigrated) {
    const Bytes src = Fixture("v512.bin.gz");
    ASSERT_EQ(src.size(), 130968u);
    WriteFile(Local(), src);
    SaveLoad();
    EXPECT_EQ(SaveGetLoadState(), kSaveLoaded);
    const Bytes img = LiveImage();
    EXPECT_EQ(Get32(&img[32]), 514u);
    EXPECT_EQ(Get32(&img[96]), ImageCrc(img));
    EXPECT_TRUE(Same(&img[36], &src[36], 96 - 36));
    EXPECT_TRUE(Same(&img[100], &src[100], 130829 - 100));
    // These 65 bytes are kept from version 512, while the same range is dropped from version 513.
    // The two migrations cannot share one copy step here.
    EXPECT_TRUE(Same(&img[130832], &src[130832], 130897 - 130832));
    EXPECT_TRUE(AllZero(&img[130897], 147216 - 130897));
    // The tail moves from 130904 to 147216. 130904 + 64 gives the old file size of 130968.
    EXPECT_TRUE(Same(&img[147216], &src[130904], 64));
    EXPECT_EQ(SaveCheckSlot(3), 0);
}

TEST_F(SaveImageTest, OlderVersionMovesUpBy16) {
    const Bytes src = Fixture("v258.bin.gz");
    WriteFile(Local(), src);
    SaveLoad();
    EXPECT_EQ(SaveGetLoadState(), kSaveLoaded);
    const Bytes img = LiveImage();
    EXPECT_EQ(Get32(&img[32]), 514u);
    // Still the file's own number: the load alone writes nothing, so the counter has not moved.
    EXPECT_EQ(Get32(&img[68]), 13u);  // the counter is carried
    EXPECT_EQ(Get32(&img[96]), ImageCrc(img));
    EXPECT_TRUE(AllZero(&img[100], 12));
    EXPECT_TRUE(Same(&img[36], &src[36], 96 - 36));
    // What began at 96 in this format now begins at 112, and 130813 moves to 130829. The 12 bytes
    // at 100-111 have no source and stay zero, as checked above.
    EXPECT_TRUE(Same(&img[112], &src[96], 130813 - 96));
    EXPECT_TRUE(AllZero(&img[130829], 3));
    EXPECT_TRUE(Same(&img[130832], &src[130816], 130881 - 130816));
    EXPECT_TRUE(AllZero(&img[130897], kSize - 130897));  // no save times
    EXPECT_EQ(SaveCheckSlot(1), 0);
    EXPECT_EQ(SaveCheckSlot(3), 0);
    EXPECT_EQ(SaveCheckGlobal(), 0);
}

TEST_F(SaveImageTest, OlderFormatsAreMigratedThenCheckedAndKeptWhole) {
    // An older file is taken by migrating it; its slots and global area keep their own
    // CRCs, so a damaged slot shows as damaged and the rest of the save stays playable.
    Bytes bad513 = Fixture("v513.bin.gz");
    // The CRC of slot 1 is left as it was and no longer fits, while slot 3 is untouched.
    bad513[save::SlotOffset(1) + 100] ^= 0x10;
    struct Case {
        const char* what;
        Bytes file;
        const char* kept;
        // damagedSlot is -1 where no slot is expected to be bad. goodSlot is one in use that must
        // still load.
        int damagedSlot, goodSlot;
    } const cases[] = {
        {"version 513 with a changed byte in slot 1", bad513, "data.v513.bak", 1, 3},
        {"version 258 with a bad slot 3", Fixture("v258_bad_slot.bin.gz"), "data.v258.bak", 3, 1},
        {"version 512", Fixture("v512.bin.gz"), "data.v512.bak", -1, 3},
        {"handheld edition", Fixture("handheld.bin.gz"), "data.handheld.bak", -1, 0},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_);
        WriteFile(Local(), c.file);
        SaveLoad();
        EXPECT_EQ(SaveGetLoadState(), kSaveLoaded) << c.what;
        EXPECT_EQ(Get32(&LiveImage()[32]), 514u) << c.what;
        if (c.damagedSlot >= 0) {
            EXPECT_EQ(SaveCheckSlot(c.damagedSlot), 2) << c.what;
        }
        EXPECT_EQ(SaveCheckSlot(c.goodSlot), 0) << c.what;
        // Before anything is written over the older file, its bytes are kept beside it.
        EXPECT_EQ(ReadFile(Local(c.kept)), c.file) << c.what;
        // Loading keeps a second copy but leaves the older file in place; the SaveWrite that
        // follows is what replaces it.
        EXPECT_EQ(ReadFile(Local()), c.file) << c.what;
        EXPECT_EQ(SaveWrite(), 0) << c.what;
        EXPECT_EQ(Get32(&ReadFile(Local())[32]), 514u) << c.what;
        EXPECT_EQ(ReadFile(Local(c.kept)), c.file) << c.what;
        // The next start finds the current format: nothing more is kept.
        SaveLoad();
        EXPECT_EQ(SaveGetLoadState(), kSaveLoaded) << c.what;
        // Exactly three entries: a second start that made another backup would leave a fourth.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3) << c.what;  // data, kept, remote/
    }

    // When the older file cannot be kept, it is not written over in this run.
    fs::remove_all(dir_);
    const Bytes v513 = Fixture("v513.bin.gz");
    WriteFile(Local(), v513);
    // The backup is written through a temporary name as well, so a directory there makes keeping
    // the old file fail.
    fs::create_directories(dir_ + "/data.v513.bak.tmp");
    SaveLoad();
    EXPECT_EQ(SaveGetLoadState(), kSaveLoaded);  // still played
    EXPECT_EQ(SaveWrite(), 2);
    EXPECT_EQ(SaveWriteSlot(1), 2);
    EXPECT_EQ(ReadFile(Local()), v513);
    // The refusal covers the remote side too, although no older file is at risk there.
    EXPECT_FALSE(fs::exists(Remote()));
}

TEST_F(SaveImageTest, HandheldSaveIsImported) {
    const Bytes src = Fixture("handheld.bin.gz");
    WriteFile(Local(), src);
    SaveLoad();
    EXPECT_EQ(SaveGetLoadState(), kSaveLoaded);
    SaveContainer& c = SaveContainer::Instance();
    // The handheld file groups its data by kind, not by slot: three 2560-byte game blocks from 0,
    // three 1024-byte blocks from 8192 and three more from 11264. The import gathers the parts of
    // each slot. For slot 1 they come from 2560, 9216 and 12288.
    for (uint32_t n = 0; n < 3; ++n) {
        const uint8_t* slot = c.Slot(n);
        EXPECT_TRUE(Same(slot + 16, &src[2560 * n], 2560)) << n;
        EXPECT_TRUE(Same(slot + 2576, &src[8192 + 1024 * n], 1024)) << n;
        EXPECT_TRUE(Same(slot + 3600, &src[11264 + 1024 * n], 1024)) << n;
        EXPECT_EQ(Get32(slot + 4624), 256u) << n;
        EXPECT_TRUE(c.SlotCrcGood(n)) << n;
    }
    EXPECT_EQ(SaveCheckSlot(0), 0);
    EXPECT_EQ(SaveCheckSlot(1), 0);
    // Slot 2 has a place in the handheld file but holds no game there. Slots 3 and 4 have no
    // source at all, and all three must read as empty, not as damaged.
    EXPECT_EQ(SaveCheckSlot(2), 1);
    EXPECT_EQ(SaveCheckSlot(3), 1);
    EXPECT_EQ(SaveCheckSlot(4), 1);
    EXPECT_EQ(NameEntry(c.Slot(0) + 4624, 0), "あか");
    EXPECT_EQ(NameEntry(c.Slot(0) + 4624, 1), "０１");
    EXPECT_EQ(NameEntry(c.Slot(1) + 4624, 0), "ア〆ああああ");  // 6 codes at most
    // The global block starts where the last group ends, 11264 + 3 * 1024 = 14336. Its parameter
    // record follows the 9216 bytes in the image, at 16 + 9216 = 9232.
    EXPECT_TRUE(Same(c.Global() + 16, &src[14336], 9216));
    EXPECT_EQ(NameEntry(c.Global() + 9232, 0), "は");
    EXPECT_EQ(SaveCheckGlobal(), 0);
    // The 32 bytes just before offset 8192 become the marker block at image offset 36, which
    // SaveGetMarkerBlock reads.
    EXPECT_TRUE(Same(c.Image() + 36, &src[8160], 32));
    EXPECT_EQ(c.Counter(), 0u);
    EXPECT_TRUE(c.ImageCrcGood());
}

TEST_F(SaveImageTest, NewerFormatIsNeverWrittenOver) {
    Bytes newer = Fixture("v514.bin.gz");
    // One above the current version, with a good CRC, so the version number is the sole reason to
    // refuse this file.
    Put32(&newer[32], 515);
    FixImageCrc(newer);
    WriteFile(Local(), newer);
    WriteFile(Remote(), newer);
    SaveLoad();
    EXPECT_EQ(SaveGetLoadState(), kSaveWriteFailed);
    EXPECT_EQ(SaveCheckTitle(1), 1);  // the live image is a fresh one
    // The refusal outlasts the load: later writes in the same run have to leave both newer files
    // alone.
    EXPECT_EQ(SaveWrite(), 2);
    EXPECT_EQ(SaveWriteSlot(0), 2);
    EXPECT_EQ(ReadFile(Local()), newer);
    EXPECT_EQ(ReadFile(Remote()), newer);

    // Offered as an import it is refused and the live image stays.
    const Bytes before = LiveImage();
    EXPECT_EQ(SaveImportImage(newer.data()), 0);
    EXPECT_EQ(LiveImage(), before);
}

TEST_F(SaveImageTest, ImportImage) {
    const Bytes before = LiveImage();
    // The import reports 1 for success and 0 for refusal, unlike the put, get and write calls,
    // where 0 is success and 2 is failure.
    EXPECT_EQ(SaveImportImage(nullptr), 0);
    EXPECT_EQ(LiveImage(), before);

    Bytes corrupt = Fixture("v514.bin.gz");
    corrupt[40000] ^= 4;
    EXPECT_EQ(SaveImportImage(corrupt.data()), 0);
    EXPECT_EQ(LiveImage(), before);

    const Bytes good = Fixture("v514.bin.gz");
    // The call takes no length, so the buffer has to hold a whole image of the format it claims to
    // be.
    EXPECT_EQ(SaveImportImage(good.data()), 1);
    EXPECT_EQ(LiveImage(), good);
    EXPECT_FALSE(fs::exists(Local()));  // an import alone writes nothing
}

// ---- C interface ---------------------------------------------------------------------------

TEST_F(SaveImageTest, BadArgumentsChangeNothing) {
    // Longer than the largest length passed below, 9217, and filled with a value that would show
    // any byte written by a refused get.
    Bytes buffer(10000, 0xEE);
    const Bytes before = LiveImage();
    struct Case {
        const char* what;
        // The calls run while the table is being built, so all of them are done before the first
        // check. The image and buffer comparisons after the loop therefore cover the whole set.
        int result;
    } const cases[] = {
        {"get game slot 5", SaveGetSlotGame(5, buffer.data(), 2560)},
        {"get game slot -1", SaveGetSlotGame(-1, buffer.data(), 2560)},
        {"get game short", SaveGetSlotGame(0, buffer.data(), 2559)},
        {"get game null", SaveGetSlotGame(0, nullptr, 2560)},
        {"get ext1 short", SaveGetSlotExt1(0, buffer.data(), 1023)},
        {"get ext2 slot 7", SaveGetSlotExt2(7, buffer.data(), 1024)},
        {"get params short", SaveGetSlotParams(0, buffer.data(), 1551)},
        {"get global long", SaveGetGlobal(buffer.data(), 9217)},
        {"get global negative", SaveGetGlobal(buffer.data(), -1)},
        {"get global null", SaveGetGlobal(nullptr, 16)},
        {"get marker long", SaveGetMarkerBlock(buffer.data(), 33)},
        {"get marker null", SaveGetMarkerBlock(nullptr, 4)},
        {"put game long", SavePutSlotGame(0, buffer.data(), 2561)},
        {"put game negative", SavePutSlotGame(0, buffer.data(), -5)},
        {"put game slot 5", SavePutSlotGame(5, buffer.data(), 16)},
        {"put ext1 long", SavePutSlotExt1(0, buffer.data(), 1025)},
        {"put ext2 null", SavePutSlotExt2(0, nullptr, 16)},
        {"put marker long", SavePutMarkerBlock(buffer.data(), 33)},
        {"put marker null", SavePutMarkerBlock(nullptr, 4)},
        {"put global long", SavePutGlobal(buffer.data(), 9217)},
        {"put global null", SavePutGlobal(nullptr, 16)},
        {"write slot 5", SaveWriteSlot(5)},
        {"clear slot 5", SaveClearSlot(5, 1)},
        {"check slot 5", SaveCheckSlot(5)},
        {"load params slot 5", SaveLoadSlotParams(5)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, 2) << c.what;
    EXPECT_EQ(LiveImage(), before);
    EXPECT_EQ(buffer, Bytes(10000, 0xEE));
    EXPECT_FALSE(fs::exists(Local()));  // nothing written
}

TEST_F(SaveImageTest, PutsNeedTheirWriteBeforeAGet) {
    Bytes game(2560), ext(1024);
    for (size_t i = 0; i < game.size(); ++i) game[i] = uint8_t(i * 3);
    for (size_t i = 0; i < ext.size(); ++i) ext[i] = uint8_t(i ^ 0x5A);
    ext[1020] = 'G';
    ext[1021] = 'M';
    ASSERT_EQ(SavePutSlotGame(2, game.data(), 2560), 0);
    ASSERT_EQ(SavePutSlotExt1(2, ext.data(), 1024), 0);
    Bytes out(4096);
    // The put changed the slot's data but not its CRC, so the slot counts as damaged until
    // SaveWriteSlot brings the CRC up to date.
    EXPECT_EQ(SaveGetSlotGame(2, out.data(), 4096), 2);
    EXPECT_EQ(SaveCheckSlot(2), 2);

    // The name is set in the live parameter record only. Finding it in the slot below shows that
    // SaveWriteSlot copies that record in.
    cMobileAdditionalParam::GetInstance()->Names().SetName(0, "Mira", 27);
    // Taken before the write, so the stored time cannot be smaller. It is cut to 32 bits to match
    // the low word that is compared.
    const uint64_t before = static_cast<uint32_t>(std::time(nullptr));
    EXPECT_EQ(SaveWriteSlot(2), 0);
    EXPECT_EQ(SaveCheckSlot(2), 0);
    EXPECT_EQ(SaveGetSlotGame(2, out.data(), 4096), 0);
    EXPECT_TRUE(Same(out.data(), game.data(), 2560));
    EXPECT_EQ(out[2560], 0);  // the block size is copied, not the buffer length
    EXPECT_EQ(SaveGetSlotExt1(2, out.data(), 1024), 0);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 1024), ext);
    EXPECT_EQ(SaveGetSlotParams(2, out.data(), 1552), 0);
    EXPECT_EQ(NameEntry(out.data(), 0), "Mira");
    // Save times start at 147216 with 8 bytes for each slot, so slot 2 is at + 16. The pointer
    // goes into the live image and follows later changes, which the check after the clear depends
    // on.
    const uint8_t* time = SaveContainer::Instance().Image() + 147216 + 16;
    EXPECT_GE(Get32(time), before);
    EXPECT_EQ(Get32(time + 4), 0u);

    // The write went to disk with a fresh counter; the next goes to the other copy.
    const Bytes file = ReadFile(Local());
    EXPECT_EQ(file, LiveImage());
    EXPECT_EQ(Get32(&file[68]), 1u);
    EXPECT_EQ(SaveGetContainer()->nextCopy, 1);

    // Clearing zeroes the slot and its time and keeps the CRC good.
    EXPECT_EQ(SaveClearSlot(2, 0), 0);
    EXPECT_EQ(SaveCheckSlot(2), 1);
    EXPECT_EQ(Get32(time), 0u);
    EXPECT_EQ(ReadFile(Local()), file);  // not written without the flag
}

TEST_F(SaveImageTest, GlobalArea) {
    Bytes block(9216);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 5 + 1);
    block[3580] = 'G';
    block[3581] = 'M';
    cMobileAdditionalParam::GetInstance()->Names().SetName(3, "Quill", 27);
    // Unlike a slot put, this one updates the CRC and writes to disk by itself: the area is valid
    // at once and the file has counter 1.
    EXPECT_EQ(SavePutGlobal(block.data(), 9216), 0);
    EXPECT_EQ(SaveCheckGlobal(), 0);
    EXPECT_EQ(Get32(&ReadFile(Local())[68]), 1u);

    // Empties the live record, so the name found after the get can come from nowhere but the saved
    // global area.
    cMobileAdditionalParam::GetInstance()->Reset();
    // The 8 extra bytes are a guard: byte 9216 must keep its fill value after a get of the full
    // block.
    Bytes out(9216 + 8, 0xEE);
    EXPECT_EQ(SaveGetGlobal(out.data(), 9216), 0);
    EXPECT_TRUE(Same(out.data(), block.data(), 9216));
    EXPECT_EQ(out[9216], 0xEE);
    EXPECT_STREQ(cMobileAdditionalParam::GetInstance()->Names().GetName(3), "Quill");

    // Too long: nothing copied, the live record is left alone, nothing written.
    cMobileAdditionalParam::GetInstance()->Reset();
    Bytes untouched(9300, 0xEE);
    EXPECT_EQ(SaveGetGlobal(untouched.data(), 9217), 2);
    EXPECT_EQ(untouched, Bytes(9300, 0xEE));
    EXPECT_STREQ(cMobileAdditionalParam::GetInstance()->Names().GetName(3), "");
    const Bytes before = LiveImage();
    EXPECT_EQ(SavePutGlobal(untouched.data(), 9217), 2);
    EXPECT_EQ(LiveImage(), before);
    // The counter on disk is still 1, so the refused put did not start a write.
    EXPECT_EQ(Get32(&ReadFile(Local())[68]), 1u);

    // A shorter get copies just that much.
    Bytes some(100, 0xEE);
    EXPECT_EQ(SaveGetGlobal(some.data(), 10), 0);
    EXPECT_TRUE(Same(some.data(), block.data(), 10));
    EXPECT_EQ(some[10], 0xEE);

    EXPECT_EQ(SaveClearGlobal(0), 0);
    EXPECT_EQ(SaveCheckGlobal(), 1);
    // Changes the image in memory without renewing the CRC, which turns the area from empty into
    // damaged, and a get must then refuse it.
    SaveContainer::Instance().Global()[100] ^= 1;
    EXPECT_EQ(SaveCheckGlobal(), 2);
    EXPECT_EQ(SaveGetGlobal(some.data(), 10), 2);
}

TEST_F(SaveImageTest, MarkerBlock) {
    const uint8_t marker[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                17, 18, 19, 20, 21, 22, 23, 24, 0x1B, 0xE4, 0x1B, 0xE4, 0x1B, 0xE4, 0x1B, 0xE4};
    EXPECT_EQ(SavePutMarkerBlock(marker, 32), 0);
    EXPECT_TRUE(Same(SaveContainer::Instance().Image() + 36, marker, 32));
    uint8_t out[32] = {};
    // A shorter get is allowed here. Byte 17 of the marker is 18, so a zero in out[17] shows that
    // the copy stopped at the length asked for.
    EXPECT_EQ(SaveGetMarkerBlock(out, 17), 0);
    EXPECT_TRUE(Same(out, marker, 17));
    EXPECT_EQ(out[17], 0);
}

TEST_F(SaveImageTest, SlotParamsReachTheLiveRecord) {
    SaveContainer& c = SaveContainer::Instance();
    cMobileAdditionalParam::GetInstance()->Names().SetName(0, "Tarn", 27);
    // Stores the live record, with its name, in slot 1. The reset after it makes sure that the
    // name can come back through the load alone.
    ASSERT_EQ(SaveWriteSlot(1), 0);
    cMobileAdditionalParam::GetInstance()->Reset();
    PendingReset();
    // Opens the view that SaveLoadSlotParams has to release. PeekByte gives -1 once no view is
    // held.
    ASSERT_NE(MenuGameData::Get(), nullptr);
    EXPECT_EQ(SaveLoadSlotParams(1), 0);
    EXPECT_STREQ(cMobileAdditionalParam::GetInstance()->Names().GetName(0), "Tarn");
    EXPECT_EQ(MenuGameData::PeekByte(776), -1) << "the view is released";

    c.Slot(1)[5000] ^= 1;  // bad CRC: refused, the view is released all the same
    // Cleared again, so that an empty name after the refused load shows that nothing from the bad
    // slot reached the live record.
    cMobileAdditionalParam::GetInstance()->Reset();
    ASSERT_NE(MenuGameData::Get(), nullptr);
    EXPECT_EQ(SaveLoadSlotParams(1), 2);
    EXPECT_STREQ(cMobileAdditionalParam::GetInstance()->Names().GetName(0), "");
    EXPECT_EQ(MenuGameData::PeekByte(776), -1);
    Bytes out(2560);
    EXPECT_EQ(SaveGetSlotGame(1, out.data(), 2560), 2);
}

TEST_F(SaveImageTest, TitleCheck) {
    SaveContainer& c = SaveContainer::Instance();
    // A title that matches returns 1, and no file is written even though the flag asks for it.
    EXPECT_EQ(SaveCheckTitle(1), 1);
    EXPECT_FALSE(fs::exists(Local()));
    c.Image()[20] = 'z';
    // A second change outside the title. Slot 0 reading as empty afterwards shows that a wrong
    // title resets the whole image, not just the title bytes.
    c.Slot(0)[100] = 1;
    EXPECT_EQ(SaveCheckTitle(0), 0);
    EXPECT_EQ(c.Image()[20], save::kTitle[20]);
    EXPECT_EQ(SaveCheckSlot(0), 1);
    EXPECT_FALSE(fs::exists(Local()));
    c.Image()[0] = 'z';
    // The same repair with the flag set also writes the image. It is the first write since SetUp,
    // hence counter 1.
    EXPECT_EQ(SaveCheckTitle(1), 0);
    ExpectFreshImage(ReadFile(Local()), 1);
}

TEST_F(SaveImageTest, WriteAlternatesCopies) {
    SaveDeviceKind = 0;
    SaveContainer& c = SaveContainer::Instance();
    EXPECT_EQ(SaveWrite(), 0);
    EXPECT_EQ(SaveWrite(), 0);
    EXPECT_EQ(Get32(&ReadFile(Local("dataTarnDat0.sav"))[68]), 1u);
    EXPECT_EQ(Get32(&ReadFile(Local("dataTarnDat1.sav"))[68]), 2u);
    // Two writes have brought the turn back to copy 0, and the directory blocks that file alone.
    fs::create_directories(dir_ + "/dataTarnDat0.sav.tmp");
    EXPECT_EQ(SaveWrite(), 2);
    EXPECT_EQ(c.nextCopy, 1);  // advanced whatever the outcome
    EXPECT_EQ(Get32(&ReadFile(Local("dataTarnDat0.sav"))[68]), 1u);
    EXPECT_EQ(SaveWrite(), 0);
    // The failed attempt used up 3 and passed the turn on, so copy 1 goes from 2 straight to 4
    // while copy 0 keeps its old content.
    EXPECT_EQ(Get32(&ReadFile(Local("dataTarnDat1.sav"))[68]), 4u);
    // The 16-byte slot header plus 20992 bytes of data.
    EXPECT_EQ(SaveSlotSize(), 21008);
}

}  // namespace

}  // namespace save_image_test
