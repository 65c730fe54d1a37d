// CRC-32 and SHA-1 against values made by zlib (Python's zlib.crc32) and sha1sum; see
// tests/data/flb/make_fixtures.sh.
#include "ui/crc_sha.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "flb_test_support.h"

namespace flb_crc_sha_test {

namespace {

using flbtest::kFlbData;

// Names a file under vectors, except for pattern100000, which is computed here: byte i is the low
// eight bits of i * 31 + 7, so it starts 7, 38, 69. The expected values listed for that name hold
// only while this formula stays the same.
std::vector<uint8_t> Vector(const std::string& name) {
    if (name == "pattern100000") {
        std::vector<uint8_t> bytes(100000);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i * 31 + 7) & 255);
        return bytes;
    }
    return flbtest::ReadFile(kFlbData / "vectors" / name);
}

std::string Hex(const uint8_t* bytes, size_t n) {
    std::string out;
    // Two hex digits and the terminating null that snprintf writes.
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    return out;
}

// Splits of a buffer into consecutive pieces: whole, byte by byte (short inputs), odd sizes.
std::vector<std::vector<size_t>> Splits(size_t size) {
    std::vector<std::vector<size_t>> splits = {{size}};
    // For size 0 this and the loop below add lists without pieces, so the hash is finished with no
    // update at all, while the first split makes one update of length 0.
    if (size < 300) splits.push_back(std::vector<size_t>(size, 1));
    // SHA-1 works on blocks of 64 bytes: 63 leaves a block one byte short, 64 fills it exactly and
    // 65 runs over into the next.
    for (size_t piece : {3u, 63u, 64u, 65u, 1000u}) {
        std::vector<size_t> s;
        // The last piece is whatever remains: 100 bytes in pieces of 63 give 63 and 37.
        for (size_t left = size; left > 0; left -= std::min(left, piece)) s.push_back(std::min(left, piece));
        splits.push_back(s);
    }
    return splits;
}

TEST(FlbCrcSha, SeededCrcMatchesZlibForEverySplit) {
    std::ifstream in(kFlbData / "vectors" / "crc32.txt");
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        uint32_t seed, expected;
        // std::hex stays set on the stream, so both numbers are read as hexadecimal.
        fields >> name >> std::hex >> seed >> expected;
        std::vector<uint8_t> bytes = Vector(name);
        for (const auto& split : Splits(bytes.size())) {
            uint32_t crc = seed;
            size_t at = 0;
            for (size_t piece : split) {
                // The result of one piece is the seed of the next.
                crc = UiCrc32Seeded(crc, bytes.data() + at, piece);
                at += piece;
            }
            ASSERT_EQ(crc, expected) << name << " seed " << std::hex << seed << " in " << split.size() << " pieces";
        }
        ++checked;
    }
    // A list that cannot be opened would run the loop zero times and pass; the count catches that.
    EXPECT_EQ(checked, 24);
}

TEST(FlbCrcSha, Sha1MatchesSha1sumForEverySplit) {
    std::ifstream in(kFlbData / "vectors" / "sha1sums.txt");
    std::string digest, name;
    int checked = 0;
    while (in >> digest >> name) {
        std::vector<uint8_t> bytes = Vector(name);
        for (const auto& split : Splits(bytes.size())) {
            UiSha1State state;
            UiSha1Init(&state);
            size_t at = 0;
            for (size_t piece : split) {
                UiSha1Update(&state, bytes.data() + at, piece);
                at += piece;
            }
            uint8_t out[20];
            UiSha1Final(&state, out);
            ASSERT_EQ(Hex(out, 20), digest) << name << " in " << split.size() << " pieces";
        }
        ++checked;
    }
    EXPECT_EQ(checked, 6);
}

TEST(FlbCrcSha, Sha1OfEmptyInputWhateverTheUpdates) {
    UiSha1State state;
    UiSha1Init(&state);
    UiSha1Update(&state, "", 0);
    UiSha1Update(&state, nullptr, 0);
    UiSha1Update(&state, "x", 0);
    uint8_t out[20];
    UiSha1Final(&state, out);
    EXPECT_EQ(Hex(out, 20), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

}  // namespace

}  // namespace flb_crc_sha_test
