// ROM image patches on a synthetic 8 MB image: the old bytes planted at every patch place
// are corrected, a differing guard byte leaves its place alone, group record fixes follow
// their offset tables, the port's script pieces fill the empty area, and the nibble
// adjustments apply. The corrections are written out here a second time, in the notation
// of the change list ("+offset old>new"), so that a slip in either copy shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "machine/memory_map.h"
#include "machine/rom_patches.h"
#include "support/rom_image.h"

namespace rom_patches_test {

namespace {

uint8_t* Rom() { return RomImageSandbox::Rom(); }
// Returns a reference into the image, so the tests both plant and read bytes through it, and its
// address serves as a pointer to a run of consecutive bytes for memset and std::copy.
uint8_t& At(uint32_t address) { return RomImageSandbox::At(address); }
std::vector<uint8_t> Hex(const std::string& s) { return RomImageSandbox::Hex(s); }

// "+3 6A>6B; +27 87>8B; +16 86A1>8E8A; +0 >1009": runs of old bytes and their new bytes.
struct RunChange {
    // Counted in bytes from the row's address. It is decimal in the notation, while the byte runs
    // beside it are hex.
    uint32_t offset;
    std::vector<uint8_t> from, to;
};

// Splits a change list at its plus signs. For "+3 6A>6B; +27 87>8B" the first pass finds the space
// at 2, the arrow at 5 and the semicolon at 8, which gives offset 3, old byte 6A and new byte 6B;
// the search then goes on from 8 and meets the next plus at 10. Each change needs its space and
// its arrow, since their positions are used without a test.
std::vector<RunChange> Parse(const std::string& text) {
    std::vector<RunChange> out;
    size_t pos = 0;
    while ((pos = text.find('+', pos)) != std::string::npos) {
        const size_t space = text.find(' ', pos), arrow = text.find('>', pos);
        size_t end = text.find(';', pos);
        // The last change of a list has no semicolon, so it runs to the end of the text; the next
        // search then starts there, finds no plus and ends the loop.
        if (end == std::string::npos) end = text.size();
        RunChange c;
        c.offset = static_cast<uint32_t>(std::stoul(text.substr(pos + 1, space - pos - 1)));
        // With no old bytes, as in "+0 >1009", the arrow follows the space directly and this run
        // comes out empty.
        c.from = Hex(text.substr(space + 1, arrow - space - 1));
        c.to = Hex(text.substr(arrow + 1, end - arrow - 1));
        out.push_back(c);
        pos = end;
    }
    return out;
}

struct GuardedRow {
    int row;
    // The guard is the length in bytes of the stretch from the address that the tests compare as a
    // whole and in which a change is allowed. The runs of a row must fit inside it.
    uint32_t address, guard, write;
    const char* changes;
};

// The old and new run of a change may differ in length: row 36 names 15 old bytes and 14 new ones,
// row 61 names 11 and 7. Rows 39 and 52 name no old bytes at all, so nothing is planted for them
// and they cannot be made to differ.
const GuardedRow kGuarded[] = {
    {1, 0x087E3F66, 30, 30, "+3 6A>6B; +27 87>8B"},
    {2, 0x087E3A29, 12, 12, "+0 D7>DD; +2 D7>DD; +4 D7>DD; +6 D7>DD; +8 D7>DD; +10 D7>DD"},
    {3, 0x087B19CA, 18, 18, "+4 36>37; +6 1C>1D; +8 1C>1D"},
    {4, 0x087B19F6, 17, 17, "+9 37>38; +11 1D>1E; +13 1D>1E"},
    {5, 0x087E3E3E, 16, 14, "+12 1B>1C"},
    {6, 0x087D3523, 15, 11, "+9 1B>1C"},
    {7, 0x087D0615, 14, 14, "+1 6A>6B; +8 6B>6A"},
    {8, 0x087B205F, 45, 45, "+3 6C>65; +10 06>76; +11 06>76; +35 8C>85; +41 2E>2F; +42 06>76; +43 06>76"},
    {9, 0x087DABA6, 16, 3, "+2 08>1E"},
    {10, 0x087D4D62, 70, 70,
     "+0 48A100B0FFB401BCB40149>4BA100B401B401B401B401; +25 48A200B0FFB401BCB40149>4BA200B401B401B401B401; "
     "+59 48A600B0FFB401BCB40149>4BA600B401B401B401B401"},
    {13, 0x087A5720, 12, 9, "+3 00>02"},
    {17, 0x087A91B5, 11, 11, "+5 00>03"},
    {18, 0x087A8FBF, 3, 3, "+1 96>50"},
    {19, 0x087E1C27, 183, 183, "+36 0A>0B; +37 15>16; +153 14>12; +154 15>16"},
    {25, 0x087AEE50, 47, 47, "+31 F1>00; +46 01>F1"},
    {26, 0x087C4B0A, 21, 21, "+1 9382>FF81; +10 9C>98; +18 D493>D2FF"},
    {28, 0x087D1CF9, 21, 21, "+4 01>00"},
    {29, 0x087D1EB9, 21, 21, "+4 01>00"},
    {30, 0x087E31AC, 22, 13, "+11 19>1A"},
    {31, 0x087B0DC2, 12, 12, "+8 DD>DC"},
    {32, 0x087DD555, 22, 22, "+2 8B>AA; +3 CD>9F; +8 87>CD; +9 CD>9F; +13 89>A5; +14 CF>9D; +19 A1>CF; +20 CF>9D"},
    {34, 0x087D44A9, 11, 5, "+2 A1>82"},
    {35, 0x087D4502, 13, 8, "+6 81>85"},
    {36, 0x087A42DE, 19, 14, "+0 318C8A9BE0020FC2DC83C6C80083FF>318C8A9BE002C2DC83C6C80083FF"},
    {37, 0x087AF250, 18, 18, "+6 0A>01; +15 0A>01"},
    {38, 0x087B77B7, 6, 6, "+5 00>80"},
    {39, 0x087DB0AF, 32, 11, "+0 >1009A0A0A0809784CDCDFF"},
    {41, 0x087B918F, 14, 14, "+0 D2>D3; +2 D2>D3; +4 D2>D3"},
    {42, 0x087C3506, 14, 14, "+4 93>9C; +5 35>91; +6 02>04; +8 35>91; +9 02>04"},
    {45, 0x087C11DE, 20, 6, "+1 D0>27; +2 00>01"},
    {47, 0x087CA2B8, 17, 17, "+14 DC>A3"},
    {49, 0x087C6933, 25, 25, "+16 81>85; +17 A1>CE; +18 CE>82; +21 A3>80; +22 83>87"},
    {50, 0x087B0BA4, 5, 5, "+0 78>36"},
    {51, 0x087B0BAA, 3, 3, "+0 78>36"},
    {52, 0x087CFC8F, 24, 12, "+0 >45944B810CC0024001FD02FE"},
    {53, 0x087C12FB, 32, 32, "+5 20>00; +6 22>00; +25 4A>4E"},
    {54, 0x087C144C, 29, 29, "+5 20>00; +8 07>00"},
    {55, 0x087D021E, 8, 8, "+0 6BA2010D10804231>42316BA2010D1080"},
    {56, 0x087C65C6, 34, 34, "+16 86A182A292A18D>8E8A8282828291; +27 A390A080A384>838080808C8C"},
    {57, 0x087C67BB, 8, 8, "+2 86>A1; +3 85>86; +4 A1>89; +5 A0>80"},
    {59, 0x087A4C19, 19, 19, "+9 94>93"},
    {60, 0x087DCA9E, 19, 19, "+9 94>93"},
    {61, 0x087D27BF, 11, 7, "+0 3182CCFF4B0C0C4B0D0CFE>4B0C0C4B0D0CFE"},
    {62, 0x087CCC87, 10, 10, "+4 81>85"},
    {63, 0x087CCDC6, 14, 14, "+3 81>85"},
    {64, 0x087CCE34, 9, 9, "+3 87>8B"},
    {65, 0x087CCEB0, 9, 9, "+3 83>87"},
    {66, 0x087CCF7E, 10, 10, "+4 81>85"},
    {67, 0x087CD056, 14, 14, "+3 81>85"},
    {68, 0x087CD0CD, 13, 13, "+7 83>87"},
    {70, 0x087B0B49, 24, 24, "+5 C4>C3; +8 C5>C3"},
    {72, 0x087B2B94, 18, 18, "+5 B2>31; +6 B4>AB; +14 7F>B2; +15 C0>B4"},
    {74, 0x087B2AE4, 4, 4, "+0 B2A92C01>B2A49204"},
};

// Rows that move bytes: the removed or moved bytes named, the rest taken from the image.
constexpr uint32_t kRow22 = 0x087CFB59, kRow69 = 0x087E2615, kRow71 = 0x087D5A9E, kRow58 = 0x087DE76B;

struct GroupRow {
    int row;
    // The entry holds two 16-bit little-endian offsets one after the other, and the record begins
    // at base plus the first of them. Row 12, for example, has its record at 0x0871D34C + 0x2000 =
    // 0x0871F34C.
    uint32_t entry, base, e0;  // e0: the record offset planted in the test image
    std::function<void(std::vector<uint8_t>&)> change;  // applied to a copy of the record
};

// The rows that share the base 0x0871D34C take record offsets 0x80 apart, from 0x2000 to 0x2380,
// so that no record overlaps its neighbour and each can be compared by itself.
const GroupRow kGroups[] = {
    {12, 0x0871D3E8, 0x0871D34C, 0x2000,
     [](auto& r) {
         // Bit 7 keeps its old value, bits 0, 1, 2 and 4 are set and the others cleared: 0xFF
         // becomes 0x97 and 0x00 becomes 0x17.
         r[31] = (r[31] & 0x97) | 0x17;
         r[32] = (r[32] & 0xE8) | 0x28;
         r[34] &= 0xFC;
         r[35] &= 0xF8;
     }},
    {14, 0x0871D524, 0x0871D34C, 0x2080, [](auto& r) { r[8] &= 0xE7; }},
    {15, 0x0871D3AE, 0x0871D34C, 0x2100, [](auto& r) { r[47] = (r[47] & 0xFB) | 0x08; }},
    {16, 0x0871D4A4, 0x0871D34C, 0x2180, [](auto& r) { r[62] = (r[62] & 0xEF) | 0x08; }},
    {20, 0x0862B3EE, 0x0862B624, 0x0100,
     [](auto& r) {
         r[0] = (r[0] & 0x01) | 0x40;
         r[1] = 0xE8;
     }},
    {21, 0x085F5FDE, 0x085F5F40, 0x0200,
     [](auto& r) {
         // Seven separate bytes go up by one each; the cast makes 0xFF wrap to 0x00.
         for (int d : {20, 70, 80, 81, 10, 11, 0}) r[d] = static_cast<uint8_t>(r[d] + 1);
     }},
    {27, 0x0871D496, 0x0871D34C, 0x2200, [](auto& r) { r[32] = (r[32] & 0xC0) | ((r[32] - 1) & 0x3F); }},
    {33, 0x0871D544, 0x0871D34C, 0x2280, [](auto& r) { r[53] |= 0x18; }},
    {40, 0x0871D624, 0x0871D34C, 0x2300, [](auto& r) { r[5] = (r[5] & 0xC0) | ((r[5] - 1) & 0x3F); }},
    {48, 0x0871D528, 0x0871D34C, 0x2380, [](auto& r) { r[8] |= 0x18; }},
};
// Must stay above 81, the highest record byte that a change names, and must not exceed the spacing
// of the planted offsets, or neighbouring records would run into each other.
constexpr uint32_t kRecordSpan = 0x80;

// 136 bytes: 7 at the head, 14 groups of 9 and 3 at the end. Placed at 0x087E9114 it ends exactly
// where the second large piece begins, so it cannot grow without moving that one.
const char* const kPiece1 =
    "3BF44F92F44F92E1C0A0012491048D00E1C0A1012D91048D01E1C0A4013691048D04E1C0A5013F91048D05E1C0A2014891048D02E1C0AB01"
    "5191048D0BE1C0A6015A91048D06E1C0A9016391048D09E1C0A7016C91048D07E1C0A8017591048D08E1C0A3017E91048D03E1C0AA018791"
    "048D0AE1C0AC019091048D0CE1C0AD019991048D0D923AFE";
// 234 bytes: 7 at the head, 14 groups of 16 and 3 at the end.
const char* const kPiece2 =
    "3BF44F92F44F92E1C0A001B39104DEC0A081B391048D00E1C0A101C39104DEC0A181C391048D01E1C0A401D39104DEC0A481D391048D04E1"
    "C0A501E39104DEC0A581E391048D05E1C0A201F39104DEC0A281F391048D02E1C0AB01039204DEC0AB810392048D0BE1C0A601139204DEC0"
    "A6811392048D06E1C0A901239204DEC0A9812392048D09E1C0A701339204DEC0A7813392048D07E1C0A801439204DEC0A8814392048D08E1"
    "C0A301539204DEC0A3815392048D03E1C0AA01639204DEC0AA816392048D0AE1C0AC01739204DEC0AC817392048D0CE1C0AD01839204DEC0"
    "AD818392048D0D923AFE";

struct Piece {
    uint32_t address;
    std::vector<uint8_t> bytes;
};

// The order matters, because EachPieceTestsOnlyItsOwnArea picks the pieces by index: 0 is the
// first small one, 3 and 4 are the two large ones.
std::vector<Piece> Pieces() {
    return {{0x087E90FC, Hex("17848386CEFFFE")}, {0x087E9104, Hex("18848186CEFFFE")}, {0x087E910C, Hex("600F10FE")},
            {0x087E9114, Hex(kPiece1)},          {0x087E919C, Hex(kPiece2)}};
}
// This place lies behind the last byte of the second large piece, yet within the 512 bytes that
// each large piece tests. Once it is written, neither of those areas counts as empty any more.
constexpr uint32_t kRow73 = 0x087E92A4;
const char* const kRow73Bytes = "B2B22C01B2A92C01FE";
// Zero in a clean image: the port script area and the 512 bytes each large piece tests.
constexpr uint32_t kEmptyStart = 0x087E90FC, kEmptyEnd = 0x087E919C + 512;

class RomPatchesTest : public ::testing::Test {
protected:
    // Background noise everywhere, so that only the named bytes can satisfy a guard.
    void SetUp() override { std::memset(&At(kEmptyStart), 0, kEmptyEnd - kEmptyStart); }

    // Plants the old bytes of every row; `spoil` changes the first named old byte of
    // every guarded row, and `equalEntries` makes every group's two offsets equal.
    static void Plant(bool spoil, bool equalEntries) {
        for (const GuardedRow& r : kGuarded) {
            bool first = true;
            for (const RunChange& c : Parse(r.changes))
                for (size_t i = 0; i < c.from.size(); ++i) {
                    At(r.address + c.offset + i) = c.from[i];
                    // The flag is shared by all runs of the row, so one byte differs and the rest
                    // still match. A row without old bytes never gets here and stays as it is.
                    if (spoil && first) At(r.address + c.offset + i) ^= 0x01, first = false;
                }
        }
        // Row 22 starts from C1 B4 01 27 and ends up as C0 27; row 69 loses its six bytes; the
        // four of row 71 move behind the 122 bytes that follow them.
        const std::vector<uint8_t> r22 = Hex("C1B40127"), r69 = Hex("C0B001611303"), r71 = Hex("B2E55C03");
        std::copy(r22.begin(), r22.end(), &At(kRow22));
        std::copy(r69.begin(), r69.end(), &At(kRow69));
        std::copy(r71.begin(), r71.end(), &At(kRow71));
        // The two bytes BE 0E head each of the three lists of row 58. The list entries behind them
        // are left as noise, which gives the sort something to order.
        for (uint32_t m : {7u, 63u, 126u}) At(kRow58 + m) = 0xBE, At(kRow58 + m + 1) = 0x0E;
        if (spoil) At(kRow22 + 1) ^= 1, At(kRow69 + 5) ^= 1, At(kRow71 + 3) ^= 1, At(kRow58 + 127) ^= 1;
        for (const GroupRow& g : kGroups) {
            At(g.entry) = static_cast<uint8_t>(g.e0), At(g.entry + 1) = static_cast<uint8_t>(g.e0 >> 8);
            // Two differing offsets let a group row apply, and equal ones hold it back. The
            // distance of 3 only has to be something other than zero.
            const uint32_t e1 = equalEntries ? g.e0 : g.e0 + 3;
            At(g.entry + 2) = static_cast<uint8_t>(e1), At(g.entry + 3) = static_cast<uint8_t>(e1 >> 8);
        }
    }

    // Marks the bytes a row may change (its guard range, records, pieces).
    static std::vector<bool> PatchRanges() {
        std::vector<bool> mark(kEmuRomSize, false);
        auto range = [&](uint32_t a, uint32_t n) {
            for (uint32_t i = 0; i < n; ++i) mark[a - kEmuRomBase + i] = true;
        };
        for (const GuardedRow& r : kGuarded) range(r.address, r.guard);
        // The lengths follow from the moves: 29 is 6 removed bytes plus 23 that close up, and 170
        // reaches the end of the last list, 126 + 2 + 14 x 3.
        range(kRow22, 12), range(kRow69, 29), range(kRow71, 134), range(kRow58, 170);
        for (const GroupRow& g : kGroups) range(g.base + g.e0, kRecordSpan);
        range(kEmptyStart, kEmptyEnd - kEmptyStart);
        range(0x0871E5C6, 1);
        return mark;
    }

    // Built with the fixture, before SetUp runs, so the noise is laid first and the empty area is
    // then cut out of it.
    RomImageSandbox image_{RomImageSandbox::Fill::Noise};
};

TEST_F(RomPatchesTest, EveryPatchLandsOnAnImageWithTheOldBytes) {
    Plant(false, false);
    // Has to be taken after planting and before patching, since each expected value below is
    // worked out from this copy.
    const std::vector<uint8_t> before(Rom(), Rom() + kEmuRomSize);
    auto old = [&](uint32_t a) { return before[a - kEmuRomBase]; };
    EmuApplyRomPatches();

    for (const GuardedRow& r : kGuarded) {
        std::vector<uint8_t> want(before.begin() + (r.address - kEmuRomBase), before.begin() + (r.address - kEmuRomBase) + r.guard);
        // Only as many bytes as the new run has are replaced. In row 61 seven new bytes cover
        // eleven old ones, so the old bytes at +7 to +10 are expected to remain.
        for (const RunChange& c : Parse(r.changes))
            for (size_t i = 0; i < c.to.size(); ++i) want[c.offset + i] = c.to[i];
        for (uint32_t i = 0; i < r.guard; ++i) EXPECT_EQ(At(r.address + i), want[i]) << "row " << r.row << " +" << i;
    }

    // Moves: row 22 drops two bytes, row 69 six, row 71 moves its call behind the run.
    EXPECT_EQ(At(kRow22), 0xC0);
    EXPECT_EQ(At(kRow22 + 1), 0x27);
    // The eight bytes from +4 close up to +2. The last two of them also stay at +10 and +11,
    // because the row keeps its length and nothing is pulled in from behind it.
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(At(kRow22 + 2 + i), old(kRow22 + 4 + i)) << i;
    EXPECT_EQ(At(kRow22 + 10), old(kRow22 + 10));
    EXPECT_EQ(At(kRow22 + 11), old(kRow22 + 11));
    for (uint32_t i = 0; i < 23; ++i) EXPECT_EQ(At(kRow69 + i), old(kRow69 + 6 + i)) << i;
    for (uint32_t i = 23; i < 29; ++i) EXPECT_EQ(At(kRow69 + i), old(kRow69 + i)) << i << ": the old tail stays";
    // The 122 bytes from +4 slide to the start, which leaves +122 to +125 for the four moved
    // bytes; from +126 on nothing changes.
    for (uint32_t i = 0; i < 122; ++i) EXPECT_EQ(At(kRow71 + i), old(kRow71 + 4 + i)) << i;
    EXPECT_EQ(At(kRow71 + 122), 0xB2);
    EXPECT_EQ(At(kRow71 + 125), 0x03);
    for (uint32_t i = 126; i < 134; ++i) EXPECT_EQ(At(kRow71 + i), old(kRow71 + i)) << i;

    // Row 58: each list sorted by its value byte, the entries kept whole.
    for (uint32_t m : {7u, 63u, 126u}) {
        std::vector<std::vector<uint8_t>> was, now;
        for (uint32_t k = 0; k < 14; ++k) {
            const uint32_t e = kRow58 + m + 2 + 3 * k;
            was.push_back({old(e), old(e + 1), old(e + 2)});
            now.push_back({At(e), At(e + 1), At(e + 2)});
        }
        // A stable sort, so entries with the same value byte must also keep their old order in the
        // patched image.
        std::stable_sort(was.begin(), was.end(), [](const auto& a, const auto& b) { return a[2] < b[2]; });
        EXPECT_EQ(now, was) << "list at +" << m;
    }

    for (const GroupRow& g : kGroups) {
        std::vector<uint8_t> want(before.begin() + (g.base + g.e0 - kEmuRomBase),
                                  before.begin() + (g.base + g.e0 - kEmuRomBase) + kRecordSpan);
        // The change works on a copy of the whole old record, so the comparison also shows a bit
        // or byte that was altered without being named.
        g.change(want);
        for (uint32_t d = 0; d < kRecordSpan; ++d) EXPECT_EQ(At(g.base + g.e0 + d), want[d]) << "row " << g.row << " +" << d;
    }

    // One bit is set and the other seven are kept; this holds whether or not the noise already had
    // that bit.
    EXPECT_EQ(At(0x0871E5C6), old(0x0871E5C6) | 0x04);
    for (const Piece& p : Pieces())
        for (size_t i = 0; i < p.bytes.size(); ++i) EXPECT_EQ(At(p.address + i), p.bytes[i]) << std::hex << p.address << " +" << i;
    const std::vector<uint8_t> r73 = Hex(kRow73Bytes);
    for (size_t i = 0; i < r73.size(); ++i) EXPECT_EQ(At(kRow73 + i), r73[i]) << i;

    // Nothing outside the patch places moved.
    const std::vector<bool> mark = PatchRanges();
    for (uint32_t i = 0; i < kEmuRomSize; ++i)
        if (!mark[i]) {
            // ASSERT stops at the first stray byte, where EXPECT could print a message for
            // millions of them.
            ASSERT_EQ(Rom()[i], before[i]) << std::hex << "unexpected change at 0x" << kEmuRomBase + i;
        }
}

TEST_F(RomPatchesTest, DifferingGuardsEqualEntriesAndAUsedAreaChangeNothing) {
    Plant(true, true);
    // Any non-zero value makes the area count as used, so the five pieces that test for emptiness
    // must stay out.
    std::memset(&At(kEmptyStart), 0x11, kEmptyEnd - kEmptyStart);
    const std::vector<uint8_t> before(Rom(), Rom() + kEmuRomSize);
    EmuApplyRomPatches();

    // Only the unconditional rows and the two rows that name no old bytes write.
    std::vector<bool> allowed(kEmuRomSize, false);
    auto allow = [&](uint32_t a, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) allowed[a - kEmuRomBase + i] = true;
    };
    allow(0x0871E5C6, 1);
    allow(kRow73, 9);
    // Rows 39 and 52 are let through with the 11 and 12 bytes they write, not with their longer
    // guards, so a write past those bytes still fails.
    allow(0x087DB0AF, 11);
    allow(0x087CFC8F, 12);
    for (uint32_t i = 0; i < kEmuRomSize; ++i)
        if (!allowed[i]) {
            ASSERT_EQ(Rom()[i], before[i]) << std::hex << "changed at 0x" << kEmuRomBase + i;
        }
    const std::vector<uint8_t> r73 = Hex(kRow73Bytes);
    for (size_t i = 0; i < r73.size(); ++i) EXPECT_EQ(At(kRow73 + i), r73[i]) << "the last piece is written whatever the area holds";
}

TEST_F(RomPatchesTest, OneDifferingByteStopsOnlyItsOwnRow) {
    Plant(false, false);
    // This is already the corrected value, so the row looks half done. Its other change, at +1,
    // must still not be made.
    At(0x087D0615 + 8) = 0x6A;  // row 7 expects 6B there
    EmuApplyRomPatches();
    EXPECT_EQ(At(0x087D0615 + 1), 0x6A) << "row 7 left alone";
    EXPECT_EQ(At(0x087D0615 + 8), 0x6A);
    EXPECT_EQ(At(0x087B205F + 3), 0x65) << "row 8 still lands";
    EXPECT_EQ(At(0x087D3523 + 9), 0x1C) << "row 6 still lands";
}

TEST_F(RomPatchesTest, EveryNamedOldByteIsPartOfItsGuard) {
    // One named old byte at a time differs: its row is left alone, whichever byte it is.
    struct Place {
        int row;
        uint32_t address, guard, spoiled;
    };
    // Collects one entry for each named old byte, and each of them later gets a full round of
    // planting and patching.
    std::vector<Place> places;
    for (const GuardedRow& r : kGuarded)
        for (const RunChange& c : Parse(r.changes))
            for (uint32_t i = 0; i < c.from.size(); ++i) places.push_back({r.row, r.address, r.guard, c.offset + i});
    for (uint32_t i = 0; i < 4; ++i) places.push_back({22, kRow22, 12, i});
    for (uint32_t i = 0; i < 6; ++i) places.push_back({69, kRow69, 29, i});
    for (uint32_t i = 0; i < 4; ++i) places.push_back({71, kRow71, 134, i});
    // These are the head bytes of the three lists. A difference in one of them must leave all 170
    // bytes alone, the other two lists included.
    for (uint32_t m : {7u, 8u, 63u, 64u, 126u, 127u}) places.push_back({58, kRow58, 170, m});

    for (const Place& p : places) {
        // Planting again undoes both the byte spoiled in the round before and the corrections
        // which that round made in the other rows.
        Plant(false, false);
        At(p.address + p.spoiled) ^= 0x01;
        const std::vector<uint8_t> before = RomImageSandbox::Read(p.address, p.guard);
        EmuApplyRomPatches();
        EXPECT_EQ(RomImageSandbox::Read(p.address, p.guard), before) << "row " << p.row << " +" << p.spoiled;
    }
}

// Group records are left out of the comparison, because changes such as the plus one of row 21 do
// not give the same result when made twice.
TEST_F(RomPatchesTest, AnAlreadyCorrectedImageKeepsItsGuardedPlaces) {
    Plant(false, false);
    EmuApplyRomPatches();
    const std::vector<uint8_t> once(Rom(), Rom() + kEmuRomSize);
    EmuApplyRomPatches();
    for (const GuardedRow& r : kGuarded)
        for (uint32_t i = 0; i < r.guard; ++i) ASSERT_EQ(At(r.address + i), once[r.address - kEmuRomBase + i]) << "row " << r.row;
    for (uint32_t a : {kRow22, kRow69, kRow71, kRow58})
        for (uint32_t i = 0; i < 12; ++i) ASSERT_EQ(At(a + i), once[a - kEmuRomBase + i]) << std::hex << a;
    for (const Piece& p : Pieces())
        for (size_t i = 0; i < p.bytes.size(); ++i) ASSERT_EQ(At(p.address + i), p.bytes[i]);
}

TEST_F(RomPatchesTest, EachPieceTestsOnlyItsOwnArea) {
    struct Case {
        uint32_t used;  // one non-zero byte there
        bool small, first, second;
    };
    // The first large area runs from 0x087E9114 to 0x087E9313 and the second from 0x087E919C to
    // 0x087E939B. The rows that expect both pieces also show an order: the areas must be tested
    // before the second large piece and the nine last bytes are written, as these fall inside
    // them.
    const Case cases[] = {
        {0x087E939B, true, true, false},   // behind the first large piece's area only
        {0x087E9300, true, false, false},  // inside both large areas
        {0x087E9100, false, true, true},   // inside the first small piece: only that one stays out
        {0x087E92A4, true, false, false},  // the last piece's own place counts for both areas
    };
    const std::vector<Piece> pieces = Pieces();
    for (const Case& c : cases) {
        // The round before has written into the area, so it is emptied again before the one used
        // byte is set.
        std::memset(&At(kEmptyStart), 0, kEmptyEnd - kEmptyStart);
        At(c.used) = 0x01;
        EmuApplyRomPatches();
        EXPECT_EQ(At(pieces[0].address) == pieces[0].bytes[0], c.small) << std::hex << c.used;
        // The last byte of the piece, 0xFE, tells written from unwritten because the area held
        // zero there; the same goes for +233 in the second large piece.
        EXPECT_EQ(At(pieces[3].address + 135) == pieces[3].bytes[135], c.first) << std::hex << c.used;
        EXPECT_EQ(At(pieces[4].address + 233) == pieces[4].bytes[233], c.second) << std::hex << c.used;
    }
}

TEST_F(RomPatchesTest, NibbleAdjustments) {
    struct Case {
        uint32_t address;
        uint8_t before, after;
    };
    // Some places keep their high nibble, as in 3E to 31 and FF to F0, while others lose it, as in
    // F0 to 02 and EF to 01.
    const Case cases[] = {
        {0x0861DC69, 0x3E, 0x31}, {0x0861D307, 0xF0, 0x02}, {0x0861D5AC, 0x0F, 0x01}, {0x0861DFBE, 0xEF, 0x01},
        {0x0861D92E, 0x00, 0x02}, {0x0861E162, 0xFF, 0xF0}, {0x0861E82E, 0x00, 0x5A},
    };
    for (const Case& c : cases) At(c.address) = c.before;
    // The last case takes its new value from this byte, so it must be planted before the call.
    At(0x0861D901) = 0x5A;
    EmuAdjustRomNibbles();
    for (const Case& c : cases) EXPECT_EQ(At(c.address), c.after) << std::hex << c.address;
}

TEST_F(RomPatchesTest, ScriptAddressesOfThePortPieces) {
    // Both pairs differ by 0x07800000: 0x087A0000 less that is 0xFA0000. The three small pieces
    // below follow the same rule from their places in Pieces().
    EXPECT_EQ(EmuRomToScriptAddress(0x087A0000), 0xFA0000u);
    EXPECT_EQ(EmuRomToScriptAddress(0x087E928C), 0xFE928Cu);
    EXPECT_EQ(EmuPortPieceA(), 0xFE90FCu);
    EXPECT_EQ(EmuPortPieceB(), 0xFE9104u);
    EXPECT_EQ(EmuPortPieceC(), 0xFE910Cu);
}

}  // namespace

}  // namespace rom_patches_test
