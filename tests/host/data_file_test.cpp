// Game data files: archive name index, the obb/ folder and whole-member gzip.
// Fixtures: tests/data/files (see make_fixtures.sh there).
#include "store/data_file.h"
#include "support/gzip_member.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace data_file_test {

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const fs::path kFixtures = fs::path(QX7_TEST_DATA) / "files";

// Sizes and CRC-32 values of the fixture payloads (printed by make_fixtures.sh).
constexpr uint32_t kImageSize = 21600;
constexpr uint32_t kImageCrc = 0x5A8D2795;
constexpr uint32_t kImageGzSize = 2085;
constexpr uint32_t kEntrySize = 5500;
constexpr uint32_t kEntryCrc = 0xB41997C4;
constexpr uint32_t kSeed = 0x1234ABCD;

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint32_t Crc(const Bytes& bytes) {
    return static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

void PutLe32(Bytes& bytes, size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Makes the file `size` bytes long without writing the bytes between (a sparse file: no
// disk is taken) and ends it with the four bytes it ended with before.
void StretchKeepingItsTrailer(const fs::path& path, uint64_t size) {
    const Bytes before = ReadFile(path);
    fs::resize_file(path, size);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(size - 4));
    file.write(reinterpret_cast<const char*>(before.data() + before.size() - 4), 4);
}

// Unscrambling stand-in for the tests: fixture archives are stored unscrambled. It
// records the runs it is handed.
std::vector<std::pair<uint64_t, size_t>> gRuns;
std::vector<uint32_t> gStatesSeen;
void IdentityStep(uint8_t*, size_t count, uint64_t position, uint32_t* state) {
    gRuns.push_back({position, count});
    gStatesSeen.push_back(*state);
    *state += static_cast<uint32_t>(count);
}

// Each test runs in its own working folder holding a copy of the fixture obb/ folder.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("qx7_data_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(kFixtures / "obb", dir_ / "obb", fs::copy_options::recursive);
        fs::current_path(dir_);
        AppCloseArchive();
        Tarn::SetEntryDescrambler(nullptr);
        gRuns.clear();
        gStatesSeen.clear();
    }
    void TearDown() override {
        AppCloseArchive();
        Tarn::SetEntryDescrambler(nullptr);
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    void UseArchive(const char* fixture) { fs::copy_file(kFixtures / "archives" / fixture, dir_ / "main.obb"); }

    // Reads a whole file through the C entry points; empty and false when it fails.
    static bool ReadWhole(const char* name, Bytes* out) {
        Tarn::File* file = AppFileOpen(name);
        if (!file) return false;
        const int64_t size = AppFileSize(file);
        out->assign(static_cast<size_t>(size), 0);
        const int64_t got = AppFileRead(file, out->data(), size);
        AppFileClose(file);
        return got >= 0;
    }

    fs::path old_;
    fs::path dir_;
};

// ---- the folder -----------------------------------------------------------------------------

TEST_F(DataFileTest, PlainFileFromTheFolder) {
    Tarn::File file;
    ASSERT_TRUE(file.Open("misc/ten.bin"));
    EXPECT_FALSE(file.IsGzip());
    EXPECT_EQ(file.Size(), 10);
    char buffer[100] = {};
    EXPECT_EQ(file.Read(buffer, 100), 10);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(file.Seek(-3, 2), 7);  // the C library's meaning for plain files
    EXPECT_EQ(file.Read(buffer, 100), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(file.Seek(2, 0), 2);
    EXPECT_EQ(file.Seek(1, 1), 3);
    EXPECT_EQ(file.Seek(-1, 0), -1);
}

TEST_F(DataFileTest, GzipFileInflatesWholeIntoABufferOfItsTrailerSize) {
    Tarn::File* file = AppFileOpen("misc/rom.bin.gz");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(AppFileSize(file), kImageSize);
    Bytes image(kImageSize);
    EXPECT_EQ(AppFileRead(file, image.data(), kImageSize), kImageGzSize);  // compressed bytes read
    EXPECT_EQ(Crc(image), kImageCrc);
    // Read again: the whole member once more.
    std::fill(image.begin(), image.end(), 0);
    EXPECT_EQ(AppFileRead(file, image.data(), kImageSize), kImageGzSize);
    EXPECT_EQ(Crc(image), kImageCrc);
    AppFileClose(file);

    Bytes empty;
    ASSERT_TRUE(ReadWhole("misc/empty.bin.gz", &empty));
    EXPECT_TRUE(empty.empty());
}

TEST_F(DataFileTest, MissingNamesAndNullFiles) {
    EXPECT_EQ(AppFileOpen("misc/none.bin"), nullptr);
    EXPECT_EQ(AppFileOpen("misc/none.bin.gz"), nullptr);
    EXPECT_EQ(AppFileOpen(""), nullptr);
    EXPECT_EQ(AppFileOpen(nullptr), nullptr);
    char buffer[4];
    EXPECT_EQ(AppFileSize(nullptr), -1);
    EXPECT_EQ(AppFileRead(nullptr, buffer, 4), -1);
    AppFileClose(nullptr);

    Tarn::File closed;
    EXPECT_EQ(closed.Read(buffer, 4), -1);
    EXPECT_EQ(closed.Seek(0, 0), -1);
    EXPECT_EQ(closed.Size(), 0);
}

// Damaged gzip files fail with -1 (or do not open when their trailer cannot be true);
// the sanitizer build shows that nothing is written past the buffer.
TEST_F(DataFileTest, DamagedGzipFilesFail) {
    const struct {
        const char* name;
        bool opens;
    } cases[] = {
        {"misc/bad_crc.bin.gz", true},       // CRC-32 in the trailer does not match
        {"misc/short_isize.bin.gz", true},   // trailer understates the size
        {"misc/long_isize.bin.gz", true},    // trailer overstates the size
        {"misc/corrupt_body.bin.gz", true},  // a byte of the deflate data changed
        {"misc/huge_isize.bin.gz", false},   // trailer claims more than deflate can give
        {"misc/tiny.bin.gz", false},         // too short for a gzip member
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tarn::File file;
        ASSERT_EQ(file.Open(c.name), c.opens);
        if (!c.opens) continue;
        Bytes buffer(static_cast<size_t>(file.Size()));
        EXPECT_EQ(file.Read(buffer.data(), static_cast<int64_t>(buffer.size())), -1);
    }
}

// A file far larger than any gzip member of its trailer's size is refused at the open,
// before a byte past its trailer is read, and says so by its name: here a whole member,
// 256 MB of nothing and its trailer again, which was read whole and taken. A file that
// grows so after the open is refused at the read.
TEST_F(DataFileTest, AGzipFileLargerThanAnyMemberOfItsTrailerSizeIsRefusedBeforeItIsRead) {
    const Bytes member = GzipMember(Bytes(1000, 'a'));
    const uint64_t huge = uint64_t{256} << 20;
    const fs::path path = dir_ / "obb/misc/padded.bin.gz";
    WriteFile(path, member);
    StretchKeepingItsTrailer(path, huge);

    Tarn::File file;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.Open("misc/padded.bin.gz"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(file.Problem().find("268435456 bytes"), std::string::npos) << file.Problem();
    EXPECT_NE(file.Problem().find("the 1000 bytes its trailer gives"), std::string::npos) << file.Problem();
    EXPECT_NE(err.find("data: misc/padded.bin.gz: " + file.Problem()), std::string::npos) << err;

    WriteFile(path, member);
    ASSERT_TRUE(file.Open("misc/padded.bin.gz"));
    StretchKeepingItsTrailer(path, huge);
    Bytes out(1000);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(file.Read(out.data(), 1000), -1);
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(file.Problem().find("268435456 bytes"), std::string::npos) << file.Problem();
}

// The bound leaves room for what a compressor writes at its worst: every byte a 9-bit
// literal of the fixed codes (no match found in a small window), and a header carrying an
// extra field at its largest, a long name and a comment, and its own CRC.
TEST_F(DataFileTest, AGzipMemberAsLargeAsACompressorWritesIsTaken) {
    std::mt19937 random(9);
    Bytes data(2u << 20);
    for (uint8_t& b : data) b = static_cast<uint8_t>(144 + random() % 112);  // the literals with 9-bit codes
    Bytes extra(65535, 'x');
    std::string name(4095, 'n');
    std::string comment(16384, 'c');
    gz_header header{};
    header.extra = extra.data();
    header.extra_len = static_cast<uInt>(extra.size());
    header.name = reinterpret_cast<Bytef*>(name.data());
    header.comment = reinterpret_cast<Bytef*>(comment.data());
    header.hcrc = 1;
    const Bytes member = GzipMember(data, 1, 9, Z_FIXED, &header);
    ASSERT_GT(member.size(), data.size() + data.size() / 9 + extra.size() + name.size() + comment.size());
    WriteFile(dir_ / "obb/misc/worst.bin.gz", member);

    Bytes out;
    ASSERT_TRUE(ReadWhole("misc/worst.bin.gz", &out));
    EXPECT_EQ(out, data);
}

TEST_F(DataFileTest, GzipReadRefusesABufferSmallerThanTheSize) {
    Tarn::File file;
    ASSERT_TRUE(file.Open("misc/rom.bin.gz"));
    Bytes small(kImageSize - 1);
    EXPECT_EQ(file.Read(small.data(), static_cast<int64_t>(small.size())), -1);
}

TEST(GzipTest, InflateIntoOwnedOutputAndFailureFreesIt) {
    const Bytes good = ReadFile(kFixtures / "obb/misc/rom.bin.gz");
    Vok::Gzip gzip;
    gzip.SetSource(good.data(), good.size());
    EXPECT_EQ(gzip.OutputSize(), kImageSize);
    ASSERT_TRUE(gzip.Inflate(nullptr));
    ASSERT_NE(gzip.Output(), nullptr);
    EXPECT_EQ(crc32(0, gzip.Output(), kImageSize), kImageCrc);

    const Bytes bad = ReadFile(kFixtures / "obb/misc/bad_crc.bin.gz");
    gzip.SetSource(bad.data(), bad.size());
    EXPECT_FALSE(gzip.Inflate(nullptr));
    EXPECT_EQ(gzip.Output(), nullptr);
    EXPECT_NE(gzip.Error(), "");

    gzip.Reset();
    EXPECT_FALSE(gzip.Inflate(nullptr));
}

// A member whose bytes stop before its end says so, whatever its last four bytes read as a
// size, even 0, when there is no room for a byte; one that is whole says it inflates to
// more than its trailer gives.
TEST(GzipTest, ACutShortMemberSaysItEndsEarlyWhateverItsLastFourBytesRead) {
    const Bytes empty = GzipMember(Bytes());
    const Bytes zeros = GzipMember(Bytes(1000, 0), 0);  // stored: header, block head, the zeros, trailer
    Bytes understated = zeros;
    PutLe32(understated, understated.size() - 4, 0);
    Bytes oneShort = zeros;
    PutLe32(oneShort, oneShort.size() - 4, 999);
    const struct {
        const char* what;
        Bytes bytes;
        uint32_t trailer;
        const char* error;
    } cases[] = {
        {"an empty member cut inside its trailer", Bytes(empty.begin(), empty.end() - 2), 0,
         "it ends before its compressed data does"},
        {"cut among stored zeros", Bytes(zeros.begin(), zeros.begin() + 500), 0, "it ends before its compressed data does"},
        {"whole, its trailer saying 0", understated, 0, "inflates to more than the 0 bytes its trailer gives"},
        {"whole, its trailer one byte short", oneShort, 999, "inflates to more than the 999 bytes its trailer gives"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Vok::Gzip gzip;
        gzip.SetSource(c.bytes.data(), c.bytes.size());
        ASSERT_EQ(gzip.OutputSize(), c.trailer);
        EXPECT_FALSE(gzip.Inflate(nullptr));
        EXPECT_EQ(gzip.Error(), c.error);
    }
}

// Telling a cut member from one with more to give costs decoding past the full output, and
// that stops 64 MB on: a member cut after more than that says only that it gives more.
TEST(GzipTest, DecodingPastAFullOutputStopsAfter64MB) {
    z_stream stream{};
    ASSERT_EQ(deflateInit2(&stream, 1, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY), Z_OK);
    const Bytes zeros(1u << 20, 0);
    Bytes member(1u << 20);
    for (int mb = 0; mb < 65; ++mb) {
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(zeros.size());
        stream.next_out = member.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(member.size() - stream.total_out);
        ASSERT_EQ(deflate(&stream, mb == 64 ? Z_SYNC_FLUSH : Z_NO_FLUSH), Z_OK);
        ASSERT_GT(stream.avail_out, 0u);
    }
    member.resize(stream.total_out);
    deflateEnd(&stream);
    // Then a stored block's head cut inside its lengths: the last four bytes read 0.
    member.insert(member.end(), 4, 0);

    Vok::Gzip gzip;
    gzip.SetSource(member.data(), member.size());
    ASSERT_EQ(gzip.OutputSize(), 0u);
    EXPECT_FALSE(gzip.Inflate(nullptr));
    EXPECT_EQ(gzip.Error(), "inflates to more than the 0 bytes its trailer gives");

    member.erase(member.begin() + 100, member.end() - 4);  // cut after a few bytes instead
    gzip.SetSource(member.data(), member.size());
    EXPECT_FALSE(gzip.Inflate(nullptr));
    EXPECT_EQ(gzip.Error(), "it ends before its compressed data does");
}

// ---- the name index -----------------------------------------------------------------------

// Hashes worked out by tools/obb_pack.py (`obb_pack.py hash`, and its name_hash on raw
// bytes for the names that are not UTF-8).
TEST(XbbTest, NameHash) {
    const struct {
        const char* name;
        uint32_t seed;
        uint32_t hash;
    } cases[] = {
        {"", kSeed, 0},
        {"a", kSeed, 0x2469585C},
        {"misc/rom.bin.gz", kSeed, 0x3ECED8CD},
        {"misc/rom.bin.gz", 0, 0xDDD1DED3},
        {"\xC3\xA9/\xC3\xBC.bin", kSeed, 0x3706B405},
        {"\xFF\x80\xC3\xA9zz\xFE\x7F", kSeed, 0xBC852FB6},
        {"Graphic/Event/acl_B34200.bmp.gz", 0x9E3779B9, 0xEF2B646F},
        {"\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80"
         "\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80",
         0xFFFFFFFF, 0xFFFFEBD8},
        {"c/x10079", kSeed, 0xEE1D13C4},
        {"c/x17900", kSeed, 0xEE1D13C4},
    };
    for (const auto& c : cases) EXPECT_EQ(Vok::Xbb::HashName(c.name, c.seed), c.hash) << c.name;
}

// An index with the given hashes (entry n has hash hashes[n], data offset 1000 + n,
// size n), its table sorted as an archive writer sorts it.
Bytes MakeIndex(const std::vector<uint32_t>& hashes, uint32_t kind) {
    const uint32_t count = static_cast<uint32_t>(hashes.size());
    Bytes index(32 + 24 * count, 0);
    std::memcpy(index.data(), "XBB\x01", 4);
    PutLe32(index, 4, count);
    PutLe32(index, 8, kind);
    PutLe32(index, 12, kSeed);
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (uint32_t n = 0; n < count; ++n) {
        PutLe32(index, 32 + 16 * n, 1000 + n);
        PutLe32(index, 32 + 16 * n + 4, n);
        PutLe32(index, 32 + 16 * n + 12, hashes[n]);
        pairs.push_back({hashes[n], n});
    }
    std::sort(pairs.begin(), pairs.end());
    for (uint32_t n = 0; n < count; ++n) {
        PutLe32(index, 32 + 16 * count + 8 * n, pairs[n].first);
        PutLe32(index, 32 + 16 * count + 8 * n + 4, pairs[n].second);
    }
    return index;
}

TEST(XbbTest, LookupFindsEveryHashAndNothingElseAtEverySize) {
    for (uint32_t kind : {0u, 1u, 2u}) {
        for (uint32_t count = 1; count <= 40; ++count) {
            std::vector<uint32_t> hashes;
            for (uint32_t n = 0; n < count; ++n) hashes.push_back(((n + 1) * 0x9E3779B1u) << 1);  // distinct, even, unsorted
            const Bytes index = MakeIndex(hashes, kind);
            Vok::Xbb xbb;
            ASSERT_TRUE(xbb.Attach(index.data(), index.size()));
            for (uint32_t n = 0; n < count; ++n) {
                EXPECT_EQ(xbb.Lookup(hashes[n]), static_cast<int32_t>(n)) << kind << "/" << count;
                EXPECT_EQ(xbb.Lookup(hashes[n] + 1), -1) << kind << "/" << count;  // odd: never present
                EXPECT_EQ(xbb.Lookup(hashes[n] - 1), -1) << kind << "/" << count;
            }
            EXPECT_EQ(xbb.Lookup(0), -1);
            EXPECT_EQ(xbb.Lookup(0xFFFFFFFF), -1);
        }
    }
}

TEST(XbbTest, EmptyAndBrokenIndexes) {
    const Bytes empty = MakeIndex({}, 0);
    Vok::Xbb xbb;
    ASSERT_TRUE(xbb.Attach(empty.data(), empty.size()));
    EXPECT_EQ(xbb.Count(), 0u);
    EXPECT_EQ(xbb.Lookup(0), -1);
    EXPECT_FALSE(xbb.Contains(""));  // the empty name hashes to 0
    EXPECT_EQ(xbb.EntryOffset(0), 0u);
    EXPECT_EQ(xbb.EntrySize(0), 0u);

    Bytes index = MakeIndex({0x100, 0x200}, 0);
    ASSERT_TRUE(xbb.Attach(index.data(), index.size()));
    EXPECT_EQ(xbb.EntryOffset(1), 1001u);
    EXPECT_EQ(xbb.EntrySize(1), 1u);
    EXPECT_EQ(xbb.EntryOffset(2), 0u);
    std::string problem;
    EXPECT_TRUE(xbb.Validate(1002, &problem));
    EXPECT_FALSE(xbb.Validate(1001, &problem));  // entry 1 ends past the file
    EXPECT_NE(problem, "");

    Bytes badPair = index;
    PutLe32(badPair, 32 + 32 + 8 + 4, 2);  // second pair names entry 2 of 2
    ASSERT_TRUE(xbb.Attach(badPair.data(), badPair.size()));
    EXPECT_FALSE(xbb.Validate(5000, nullptr));
    EXPECT_EQ(xbb.Lookup(0x200), -1);

    EXPECT_FALSE(xbb.Attach(index.data(), index.size() - 1));  // count needs more bytes
    Bytes huge = index;
    PutLe32(huge, 4, 0xFFFFFFFF);
    EXPECT_FALSE(xbb.Attach(huge.data(), huge.size()));
    Bytes magic = index;
    magic[3] = 2;
    EXPECT_FALSE(xbb.Attach(magic.data(), magic.size()));
    EXPECT_FALSE(xbb.Attach(index.data(), 31));
}

TEST(XbbTest, FixtureArchiveIndex) {
    for (const char* fixture : {"main.obb", "main_linear.obb"}) {
        SCOPED_TRACE(fixture);
        const Bytes archive = ReadFile(kFixtures / "archives" / fixture);
        Vok::Xbb xbb;
        ASSERT_TRUE(xbb.Attach(archive.data(), archive.size()));
        EXPECT_TRUE(xbb.Validate(archive.size(), nullptr));
        ASSERT_EQ(xbb.Count(), 3u);
        EXPECT_EQ(xbb.Seed(), kSeed);
        EXPECT_EQ(xbb.Find("misc/arc.bin.gz"), 0);
        EXPECT_EQ(xbb.Find("misc/plain.bin"), 1);
        EXPECT_EQ(xbb.Find("misc/both.bin"), 2);
        EXPECT_TRUE(xbb.Contains("misc/plain.bin"));
        EXPECT_FALSE(xbb.Contains("misc/ten.bin"));
        EXPECT_EQ(xbb.EntryOffset(0), 32u + 24u * 3u);
        EXPECT_EQ(xbb.EntrySize(1), 64u);
    }
}

// ---- the archive ------------------------------------------------------------------------------

// Without the unscrambling step no entry is read: names in the archive are served from
// the folder, and names only in the archive are not found.
TEST_F(DataFileTest, WithoutTheUnscramblingStepEverythingComesFromTheFolder) {
    UseArchive("main.obb");
    AppOpenArchive();
    Tarn::File file;
    EXPECT_FALSE(file.Open("misc/arc.bin.gz"));
    EXPECT_EQ(file.LastError(), Tarn::kFileErrorEntryUnreadable);

    ASSERT_TRUE(file.Open("misc/both.bin"));
    EXPECT_FALSE(file.IsArchiveEntry());
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 6);
    EXPECT_EQ(std::string(buffer, 6), "FOLDER");

    ASSERT_TRUE(file.Open("misc/ten.bin"));
    EXPECT_EQ(file.LastError(), Tarn::kFileErrorNotInIndex);
    EXPECT_TRUE(gRuns.empty());
}

// The missing step is said once, in one message naming the archive and the folder, when
// the index is loaded; later opens of archive names stay quiet.
TEST_F(DataFileTest, MissingUnscramblingStepIsReportedOnce) {
    UseArchive("main.obb");
    ::testing::internal::CaptureStderr();
    AppOpenArchive();
    const std::string first = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(first.find("main.obb"), std::string::npos) << first;
    EXPECT_NE(first.find("cannot be read"), std::string::npos) << first;
    EXPECT_NE(first.find("obb/"), std::string::npos) << first;
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1) << first;

    ::testing::internal::CaptureStderr();
    Tarn::File file;
    ASSERT_TRUE(file.Open("misc/both.bin"));
    EXPECT_FALSE(file.Open("misc/plain.bin"));  // only in the archive
    AppOpenArchive();
    EXPECT_EQ(file.LastError(), Tarn::kFileErrorEntryUnreadable);
    const std::string later = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(later.find("unscramble"), std::string::npos) << later;
}

TEST_F(DataFileTest, ArchiveEntriesWithAnUnscramblingStep) {
    UseArchive("main.obb");
    Tarn::SetEntryDescrambler(IdentityStep);
    AppOpenArchive();

    Bytes entry;
    ASSERT_TRUE(ReadWhole("misc/arc.bin.gz", &entry));
    EXPECT_EQ(entry.size(), kEntrySize);
    EXPECT_EQ(Crc(entry), kEntryCrc);

    Tarn::File file;
    ASSERT_TRUE(file.Open("misc/both.bin"));
    EXPECT_TRUE(file.IsArchiveEntry());
    char text[16] = {};
    EXPECT_EQ(file.Read(text, sizeof(text)), 7);
    EXPECT_EQ(std::string(text, 7), "ARCHIVE");

    ASSERT_TRUE(file.Open("misc/plain.bin"));
    EXPECT_EQ(file.Size(), 64);
    uint8_t bytes[100] = {};
    EXPECT_EQ(file.Seek(4, 2), 60);  // whence 2 counts back from the end
    EXPECT_EQ(file.Read(bytes, 10), 4);
    EXPECT_EQ(bytes[0], 60);
    EXPECT_EQ(bytes[3], 63);
    EXPECT_EQ(file.Read(bytes, 10), 0);
    EXPECT_EQ(file.Seek(0, 0), 0);
    EXPECT_EQ(file.Seek(10, 1), 10);
    EXPECT_EQ(file.Read(bytes, 100), 54);
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[53], 63);
    EXPECT_EQ(file.Seek(-1, 0), -1);
    EXPECT_EQ(file.Seek(65, 0), -1);
    EXPECT_EQ(file.Seek(0, 3), -1);
    EXPECT_EQ(file.Seek(0, 1), 64);  // a refused seek leaves the position

    // The step restarts at each open and sees the runs in order.
    gRuns.clear();
    gStatesSeen.clear();
    ASSERT_TRUE(file.Open("misc/plain.bin"));
    file.Read(bytes, 10);
    file.Read(bytes, 10);
    ASSERT_TRUE(file.Open("misc/plain.bin"));
    file.Read(bytes, 5);
    const std::vector<std::pair<uint64_t, size_t>> runs = {{0, 10}, {10, 10}, {0, 5}};
    EXPECT_EQ(gRuns, runs);
    EXPECT_EQ(gStatesSeen, (std::vector<uint32_t>{0, 10, 0}));
}

// An archive of the named entries, stored as they are (the tests' unscrambling step leaves
// bytes as they are), after an index of hash-table kind 0.
Bytes MakeArchive(const std::vector<std::pair<std::string, Bytes>>& entries) {
    std::vector<uint32_t> hashes;
    for (const auto& [name, bytes] : entries) hashes.push_back(Vok::Xbb::HashName(name.c_str(), kSeed));
    Bytes archive = MakeIndex(hashes, 0);
    for (size_t n = 0; n < entries.size(); ++n) {
        PutLe32(archive, 32 + 16 * n, static_cast<uint32_t>(archive.size()));
        PutLe32(archive, 32 + 16 * n + 4, static_cast<uint32_t>(entries[n].second.size()));
        archive.insert(archive.end(), entries[n].second.begin(), entries[n].second.end());
    }
    return archive;
}

// A program file found in the archive whose data is cut short there (the archive shrank
// after its index was loaded) is refused with the reason, gzip or plain, and never called
// missing; whole, the same entries are taken.
TEST_F(DataFileTest, AProgramFileFoundInTheArchiveButCutShortIsRefusedNotMissing) {
    const Bytes text(3000, 't');
    const Bytes packed = GzipMember(text);
    const Bytes plain(64, 'p');
    const Bytes archive = MakeArchive({{"program/packed.bin.gz", packed}, {"program/plain.bin", plain}});
    WriteFile(dir_ / "main.obb", archive);
    Tarn::SetEntryDescrambler(IdentityStep);
    AppOpenArchive();

    const struct {
        const char* file;
        bool gzip;
        Bytes bytes;
        const char* problem;
    } cases[] = {
        {"packed.bin", true, text, "its data in main.obb is cut short"},
        {"plain.bin", false, plain, "it cannot be read whole"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        AppProgramFile out;
        std::string problem;
        ASSERT_EQ(AppReadProgramFile(c.file, 1 << 20, &out, &problem), AppProgramRead::kTaken) << problem;
        EXPECT_EQ(out.gzip, c.gzip);
        EXPECT_EQ(Bytes(out.bytes.get(), out.bytes.get() + out.size), c.bytes);
    }

    fs::resize_file(dir_ / "main.obb", archive.size() - plain.size() - packed.size() / 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        AppProgramFile out;
        std::string problem;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(AppReadProgramFile(c.file, 1 << 20, &out, &problem), AppProgramRead::kUnreadable);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(out.gzip, c.gzip);
        EXPECT_EQ(problem, c.problem);
    }
}

TEST_F(DataFileTest, LinearScanIndexFindsNames) {
    UseArchive("main_linear.obb");
    Tarn::SetEntryDescrambler(IdentityStep);
    AppOpenArchive();
    Tarn::File file;
    ASSERT_TRUE(file.Open("misc/plain.bin"));
    EXPECT_TRUE(file.IsArchiveEntry());
    EXPECT_EQ(file.Size(), 64);
}

// The index stores hashes, not names: entries sharing a hash are refused rather than one
// of them being handed out for both names.
TEST_F(DataFileTest, EntriesSharingAHashAreNotOpened) {
    UseArchive("main_collide.obb");
    Tarn::SetEntryDescrambler(IdentityStep);
    AppOpenArchive();
    Tarn::File file;
    EXPECT_FALSE(file.Open("c/x10079"));
    EXPECT_EQ(file.LastError(), Tarn::kFileErrorEntryUnreadable);

    WriteFile(dir_ / "obb/c/x17900", Bytes{'o', 'k'});
    ASSERT_TRUE(file.Open("c/x17900"));
    EXPECT_FALSE(file.IsArchiveEntry());
    EXPECT_EQ(file.Size(), 2);
}

// A damaged index is reported once and the folder serves every name.
TEST_F(DataFileTest, DamagedIndexesFallBackToTheFolder) {
    const Bytes good = ReadFile(kFixtures / "archives/main.obb");
    const uint32_t count = 3;
    const size_t entries = 32;
    const size_t table = 32 + 16 * count;
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"count 0", 4, 0},
        {"count beyond the file", 4, 0x10000000},
        {"count that wraps 32-bit sizes", 4, 0xAAAAAAAB},
        {"entry data beyond the file", entries + 16 * 2, static_cast<uint32_t>(good.size())},
        {"entry size beyond the file", entries + 16 * 2 + 4, 0xFFFFFFF0},
        {"hash-table pair past the count", table + 8 * 1 + 4, 3},
        {"wrong magic", 0, 0x02424258},
    };
    Tarn::SetEntryDescrambler(IdentityStep);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes archive = good;
        PutLe32(archive, c.offset, c.value);
        WriteFile(dir_ / "main.obb", archive);
        AppCloseArchive();
        AppOpenArchive();
        Bytes content;
        ASSERT_TRUE(ReadWhole("misc/both.bin", &content));
        EXPECT_EQ(std::string(content.begin(), content.end()), "FOLDER");
        EXPECT_EQ(AppFileOpen("misc/arc.bin.gz"), nullptr);
    }

    WriteFile(dir_ / "main.obb", Bytes(good.begin(), good.begin() + 20));  // shorter than the header
    AppCloseArchive();
    AppOpenArchive();
    Bytes content;
    ASSERT_TRUE(ReadWhole("misc/both.bin", &content));
    EXPECT_EQ(std::string(content.begin(), content.end()), "FOLDER");
}

TEST_F(DataFileTest, ArchiveAppearingLaterIsLoadedOnTheNextOpen) {
    Tarn::SetEntryDescrambler(IdentityStep);
    AppOpenArchive();
    Bytes content;
    ASSERT_TRUE(ReadWhole("misc/both.bin", &content));
    EXPECT_EQ(std::string(content.begin(), content.end()), "FOLDER");

    UseArchive("main.obb");
    ASSERT_TRUE(ReadWhole("misc/both.bin", &content));
    EXPECT_EQ(std::string(content.begin(), content.end()), "ARCHIVE");
}

TEST_F(DataFileTest, NoArchiveBeforeItIsOpened) {
    UseArchive("main.obb");
    Tarn::SetEntryDescrambler(IdentityStep);
    Bytes content;
    ASSERT_TRUE(ReadWhole("misc/both.bin", &content));
    EXPECT_EQ(std::string(content.begin(), content.end()), "FOLDER");
}

}  // namespace

}  // namespace data_file_test
