/*
 * Edits the loaded ROM image in place, byte by byte through the memory map. Most edits end in
 * Guarded, which compares old bytes before it stores new ones; Changes, Replace and RemoveAtStart
 * just prepare its expectation list and its edit. Piece instead demands an all-zero area, and
 * GroupFix follows an offset table to a record and alters it without comparing. A skipped edit is
 * silent. Record increments, decrements and nibble additions accumulate, so the two editing entry
 * points must each run once per freshly loaded image.
 */
#include "machine/rom_patches.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "machine/memory_map.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Two digits make one byte, high nibble first: "6A" gives 6 << 4 | 10 = 0x6A. An odd last digit is
// dropped and no character is checked, so the literals must hold hex digits alone, without blanks.
Bytes Hex(std::string_view text) {
    auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    Bytes out;
    for (size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(static_cast<uint8_t>(digit(text[i]) << 4 | digit(text[i + 1])));
    return out;
}

// An address the map does not hold reads as 0, which a guard or an empty-area test then treats
// like a stored 0.
Bytes ReadBytes(uint32_t address, uint32_t count) {
    Bytes b(count);
    for (uint32_t i = 0; i < count; ++i) b[i] = EmuMapRead8(address + i);
    return b;
}

void WriteBytes(uint32_t address, const Bytes& bytes, uint32_t count) {
    for (uint32_t i = 0; i < count && i < bytes.size(); ++i) EmuMapWrite8(address + i, bytes[i]);
}

// ---- guarded replaces ---------------------------------------------------------------------
//
// A guarded replace compares the `guard` bytes at its address with what it expects and,
// when they match, writes the first `write` bytes of the corrected run; the guarded bytes
// behind those keep their values. The comparison covers every byte whose old value the
// correction names (the bytes it changes, and the bytes it moves or removes).

struct ByteChange {
    // Counted from the guarded address, not from the start of the ROM.
    uint16_t offset;
    uint8_t from, to;  // from == to: compared only
};

using Build = std::function<void(Bytes&)>;

// All or nothing: one differing byte leaves the image untouched. `build` gets all `guard` bytes,
// so it can move bytes from behind the written part into it; a change it makes at or past `write`
// is lost.
void Guarded(uint32_t address, uint32_t guard, uint32_t write, const std::vector<ByteChange>& expect, const Build& build) {
    Bytes bytes = ReadBytes(address, guard);
    // The range test must come first, as it keeps the index inside the vector. It also lets
    // Changes store at these same offsets without testing them again.
    for (const ByteChange& e : expect)
        if (e.offset >= guard || bytes[e.offset] != e.from) return;
    build(bytes);
    WriteBytes(address, bytes, write);
}

// Byte changes "+offset old>new".
void Changes(uint32_t address, uint32_t guard, uint32_t write, const std::vector<ByteChange>& changes) {
    // The list serves twice, as expectation and as edit. Where `from` and `to` differ, a second
    // pass no longer matches and changes nothing.
    Guarded(address, guard, write, changes, [&](Bytes& b) {
        for (const ByteChange& c : changes) b[c.offset] = c.to;
    });
}

// Byte changes of a run at an offset, from the old and the new bytes of that run.
std::vector<ByteChange> Run(uint16_t offset, std::string_view from, std::string_view to) {
    // `to` must have at least as many bytes as `from`, whose length drives the loop. Run(1,
    // "9382", "FF81") gives {1, 0x93, 0xFF} and {2, 0x82, 0x81}.
    const Bytes f = Hex(from), t = Hex(to);
    std::vector<ByteChange> out;
    for (size_t i = 0; i < f.size(); ++i) out.push_back({static_cast<uint16_t>(offset + i), f[i], t[i]});
    return out;
}

// Joined parts share one guard, so they are applied together or not at all.
std::vector<ByteChange> Join(std::initializer_list<std::vector<ByteChange>> parts) {
    std::vector<ByteChange> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The whole written run replaced: `from` are the old bytes from the address on (as far as
// the correction names them), `to` the `write` new bytes.
void Replace(uint32_t address, uint32_t guard, uint32_t write, std::string_view from, std::string_view to) {
    const Bytes f = Hex(from), t = Hex(to);
    std::vector<ByteChange> expect;
    // Old and new are the same here because the entries only compare; the new bytes come from `t`,
    // which may be shorter than `from` and must fit in `guard`.
    for (size_t i = 0; i < f.size(); ++i) expect.push_back({static_cast<uint16_t>(i), f[i], f[i]});
    Guarded(address, guard, write, expect, [&](Bytes& b) { std::copy(t.begin(), t.end(), b.begin()); });
}

// Removes `removed` bytes at +0: the following `write` bytes move to +0.
void RemoveAtStart(uint32_t address, uint32_t guard, uint32_t write, std::string_view removed) {
    const Bytes r = Hex(removed);
    std::vector<ByteChange> expect;
    for (size_t i = 0; i < r.size(); ++i) expect.push_back({static_cast<uint16_t>(i), r[i], r[i]});
    // The source reaches `removed` + `write` bytes, which must not exceed `guard`. The last bytes
    // of the old run stay where they were, behind the moved ones.
    Guarded(address, guard, write, expect, [&](Bytes& b) {
        const Bytes old = b;
        for (uint32_t i = 0; i < write; ++i) b[i] = old[r.size() + i];
    });
}

// ---- empty-space pieces --------------------------------------------------------------------

void Piece(uint32_t address, uint32_t zeroLength, std::string_view bytes) {
    // The tested area may be longer than the piece. Anything already placed in it, even past the
    // piece's own end, blocks the write, so pieces with overlapping areas depend on their order.
    const Bytes area = ReadBytes(address, zeroLength);
    if (std::any_of(area.begin(), area.end(), [](uint8_t b) { return b != 0; })) return;
    const Bytes p = Hex(bytes);
    WriteBytes(address, p, static_cast<uint32_t>(p.size()));
}

// ---- group record fixes --------------------------------------------------------------------

struct RecordChange {
    // Decrement6 counts down in the low six bits and keeps the top two.
    enum Kind : uint8_t { AndOr, Increment, Decrement6 } kind;
    uint16_t offset;
    uint8_t andMask = 0xFF, orMask = 0;
};

RecordChange Or(uint16_t d, uint8_t m) { return {RecordChange::AndOr, d, 0xFF, m}; }
RecordChange And(uint16_t d, uint8_t m) { return {RecordChange::AndOr, d, m, 0}; }
RecordChange AndOr(uint16_t d, uint8_t a, uint8_t o) { return {RecordChange::AndOr, d, a, o}; }
// An AND mask of 0 discards the old byte, so the OR mask becomes the value.
RecordChange Set(uint16_t d, uint8_t v) { return {RecordChange::AndOr, d, 0, v}; }
RecordChange Inc(uint16_t d) { return {RecordChange::Increment, d}; }
RecordChange Dec6(uint16_t d) { return {RecordChange::Decrement6, d}; }

// The offset table holds e0 at `entry` and e1 behind it; a group with records (e0 != e1)
// has its first record changed at base + e0.
void GroupFix(uint32_t entry, uint32_t base, std::initializer_list<RecordChange> changes) {
    const uint32_t e0 = EmuMapRead16(entry), e1 = EmuMapRead16(entry + 2);
    // With equal offsets the group is empty, and base + e0 would name whatever follows it.
    if (e0 == e1) return;
    for (const RecordChange& c : changes) {
        const uint32_t at = base + e0 + c.offset;
        // Read afresh for each change, so two changes at one offset would build on each other.
        const uint32_t b = EmuMapRead8(at);
        switch (c.kind) {
            case RecordChange::AndOr:
                EmuMapWrite8(at, (b & c.andMask) | c.orMask);
                break;
            case RecordChange::Increment:
                EmuMapWrite8(at, b + 1);
                break;
            case RecordChange::Decrement6:
                // The borrow stays inside the six bits: 0x45 becomes 0x44, and 0x80 becomes 0xBF.
                EmuMapWrite8(at, (b & 0xC0) | ((b - 1) & 0x3F));
                break;
        }
    }
}

// ---- the port's script pieces ----------------------------------------------------------------

constexpr std::string_view kPiece1 =
    "3BF44F92F44F92E1C0A0012491048D00E1C0A1012D91048D01E1C0A4013691048D04E1C0A5013F91048D05E1C0A2014891048D02E1C0AB01"
    "5191048D0BE1C0A6015A91048D06E1C0A9016391048D09E1C0A7016C91048D07E1C0A8017591048D08E1C0A3017E91048D03E1C0AA018791"
    "048D0AE1C0AC019091048D0CE1C0AD019991048D0D923AFE";
constexpr std::string_view kPiece2 =
    "3BF44F92F44F92E1C0A001B39104DEC0A081B391048D00E1C0A101C39104DEC0A181C391048D01E1C0A401D39104DEC0A481D391048D04E1"
    "C0A501E39104DEC0A581E391048D05E1C0A201F39104DEC0A281F391048D02E1C0AB01039204DEC0AB810392048D0BE1C0A601139204DEC0"
    "A6811392048D06E1C0A901239204DEC0A9812392048D09E1C0A701339204DEC0A7813392048D07E1C0A801439204DEC0A8814392048D08E1"
    "C0A301539204DEC0A3815392048D03E1C0AA01639204DEC0AA816392048D0AE1C0AC01739204DEC0AC817392048D0CE1C0AD01839204DEC0"
    "AD818392048D0D923AFE";
// The lengths fix the layout: 0x087E9114 + 136 is 0x087E919C, where the second piece starts. A
// longer first piece would occupy the second one's area and make its zero test fail.
static_assert(kPiece1.size() == 2 * 136);
static_assert(kPiece2.size() == 2 * 234);

// The starts are 8 bytes apart. A and B take 7 bytes each, and the 8 bytes tested for C end at
// 0x087E9113, just before kPiece1.
constexpr uint32_t kPieceA = 0x087E90FC, kPieceB = 0x087E9104, kPieceC = 0x087E910C;

// Three lists of 14 entries {16-bit script offset, value byte} behind each BE0E marker,
// put in ascending order of the value byte (equal values keep their order).
void SortValueLists(Bytes& b) {
    // The lists fill +9 to +50, +65 to +106 and +128 to +169, so the caller must guard at least
    // 170 bytes.
    for (uint32_t marker : {7u, 63u, 126u}) {
        const uint32_t start = marker + 2;
        std::array<std::array<uint8_t, 3>, 14> entries;
        for (uint32_t i = 0; i < 14; ++i)
            for (uint32_t k = 0; k < 3; ++k) entries[i][k] = b[start + 3 * i + k];
        // Whole entries move, so each script offset stays with its value byte. Sorting a sorted
        // list changes nothing.
        std::stable_sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) { return x[2] < y[2]; });
        for (uint32_t i = 0; i < 14; ++i)
            for (uint32_t k = 0; k < 3; ++k) b[start + 3 * i + k] = entries[i][k];
    }
}

}  // namespace

// Expects the ROM image to be in the memory block already. The order of the calls matters where
// the empty-space areas overlap, near 0x087E9114.
void EmuApplyRomPatches() {
    constexpr uint32_t kRecords = 0x0871D34C;  // base of most group records

    // Reads 30 bytes, requires 0x6A at +3 and 0x87 at +27, then writes all 30 back with those two
    // changed.
    Changes(0x087E3F66, 30, 30, {{3, 0x6A, 0x6B}, {27, 0x87, 0x8B}});
    Changes(0x087E3A29, 12, 12, {{0, 0xD7, 0xDD}, {2, 0xD7, 0xDD}, {4, 0xD7, 0xDD}, {6, 0xD7, 0xDD}, {8, 0xD7, 0xDD}, {10, 0xD7, 0xDD}});
    Changes(0x087B19CA, 18, 18, {{4, 0x36, 0x37}, {6, 0x1C, 0x1D}, {8, 0x1C, 0x1D}});
    Changes(0x087B19F6, 17, 17, {{9, 0x37, 0x38}, {11, 0x1D, 0x1E}, {13, 0x1D, 0x1E}});
    Changes(0x087E3E3E, 16, 14, {{12, 0x1B, 0x1C}});
    Changes(0x087D3523, 15, 11, {{9, 0x1B, 0x1C}});
    Changes(0x087D0615, 14, 14, {{1, 0x6A, 0x6B}, {8, 0x6B, 0x6A}});
    Changes(0x087B205F, 45, 45,
            {{3, 0x6C, 0x65}, {10, 0x06, 0x76}, {11, 0x06, 0x76}, {35, 0x8C, 0x85}, {41, 0x2E, 0x2F}, {42, 0x06, 0x76}, {43, 0x06, 0x76}});
    Changes(0x087DABA6, 16, 3, {{2, 0x08, 0x1E}});
    // Three runs of 11 bytes, at +0, +25 and +59; the last ends at +69, the final guarded byte. A
    // mismatch in one leaves all three as they are.
    Changes(0x087D4D62, 70, 70,
            Join({Run(0, "48A100B0FFB401BCB40149", "4BA100B401B401B401B401"),
                  Run(25, "48A200B0FFB401BCB40149", "4BA200B401B401B401B401"),
                  Run(59, "48A600B0FFB401BCB40149", "4BA600B401B401B401B401")}));
    // Sets bit 2 without a guard; repeating it has no further effect.
    EmuMapWrite8(0x0871E5C6, EmuMapRead8(0x0871E5C6) | 0x04);
    // AndOr(31, 0x97, 0x17) keeps bit 7 and forces the other bits to 0x17: 0xE8 & 0x97 is 0x80,
    // and the OR gives 0x97.
    GroupFix(0x0871D3E8, kRecords, {AndOr(31, 0x97, 0x17), AndOr(32, 0xE8, 0x28), And(34, 0xFC), And(35, 0xF8)});
    Changes(0x087A5720, 12, 9, {{3, 0x00, 0x02}});
    // 0xE7 clears bits 3 and 4 of byte 8; the later change through entry 0x0871D528 sets the same
    // two bits.
    GroupFix(0x0871D524, kRecords, {And(8, 0xE7)});
    GroupFix(0x0871D3AE, kRecords, {AndOr(47, 0xFB, 0x08)});
    GroupFix(0x0871D4A4, kRecords, {AndOr(62, 0xEF, 0x08)});
    Changes(0x087A91B5, 11, 11, {{5, 0x00, 0x03}});
    Changes(0x087A8FBF, 3, 3, {{1, 0x96, 0x50}});
    Changes(0x087E1C27, 183, 183, {{36, 0x0A, 0x0B}, {37, 0x15, 0x16}, {153, 0x14, 0x12}, {154, 0x15, 0x16}});
    GroupFix(0x0862B3EE, 0x0862B624, {AndOr(0, 0x01, 0x40), Set(1, 0xE8)});
    // Each run adds one again, and 0xFF wraps to 0, since nothing checks the old values.
    GroupFix(0x085F5FDE, 0x085F5F40, {Inc(20), Inc(70), Inc(80), Inc(81), Inc(10), Inc(11), Inc(0)});
    // The four compared bytes shrink to two, and the eight behind them move down from +4 to +2.
    // The old bytes at +10 and +11 stay in place, as only 10 are written.
    Guarded(0x087CFB59, 12, 10, Run(0, "C1B40127", "C1B40127"), [](Bytes& b) {
        const Bytes old = b;
        b[0] = 0xC0;
        b[1] = 0x27;
        for (uint32_t i = 0; i < 8; ++i) b[2 + i] = old[4 + i];
    });
    Piece(kPieceA, 7, "17848386CEFFFE");
    Piece(kPieceB, 7, "18848186CEFFFE");
    Changes(0x087AEE50, 47, 47, {{31, 0xF1, 0x00}, {46, 0x01, 0xF1}});
    Changes(0x087C4B0A, 21, 21, Join({Run(1, "9382", "FF81"), Run(10, "9C", "98"), Run(18, "D493", "D2FF")}));
    GroupFix(0x0871D496, kRecords, {Dec6(32)});
    Changes(0x087D1CF9, 21, 21, {{4, 0x01, 0x00}});
    Changes(0x087D1EB9, 21, 21, {{4, 0x01, 0x00}});
    Changes(0x087E31AC, 22, 13, {{11, 0x19, 0x1A}});
    Changes(0x087B0DC2, 12, 12, {{8, 0xDD, 0xDC}});
    Changes(0x087DD555, 22, 22,
            {{2, 0x8B, 0xAA}, {3, 0xCD, 0x9F}, {8, 0x87, 0xCD}, {9, 0xCD, 0x9F}, {13, 0x89, 0xA5}, {14, 0xCF, 0x9D}, {19, 0xA1, 0xCF}, {20, 0xCF, 0x9D}});
    GroupFix(0x0871D544, kRecords, {Or(53, 0x18)});
    Changes(0x087D44A9, 11, 5, {{2, 0xA1, 0x82}});
    Changes(0x087D4502, 13, 8, {{6, 0x81, 0x85}});
    // Drops the 0x0F at +6 and moves the eight bytes behind it down by one. The fifteenth byte,
    // 0xFF, is compared but not written, so the run ends in 0xFF twice.
    Replace(0x087A42DE, 19, 14, "318C8A9BE0020FC2DC83C6C80083FF", "318C8A9BE002C2DC83C6C80083FF");
    Changes(0x087AF250, 18, 18, {{6, 0x0A, 0x01}, {15, 0x0A, 0x01}});
    Changes(0x087B77B7, 6, 6, {{5, 0x00, 0x80}});
    Replace(0x087DB0AF, 32, 11, "", "1009A0A0A0809784CDCDFF");
    GroupFix(0x0871D624, kRecords, {Dec6(5)});
    Changes(0x087B918F, 14, 14, {{0, 0xD2, 0xD3}, {2, 0xD2, 0xD3}, {4, 0xD2, 0xD3}});
    Changes(0x087C3506, 14, 14, {{4, 0x93, 0x9C}, {5, 0x35, 0x91}, {6, 0x02, 0x04}, {8, 0x35, 0x91}, {9, 0x02, 0x04}});
    // Must precede the next piece: its 512 tested bytes reach 0x087E9313 and include the place of
    // kPiece2.
    Piece(0x087E9114, 512, kPiece1);
    Piece(0x087E919C, 512, kPiece2);
    Changes(0x087C11DE, 20, 6, {{1, 0xD0, 0x27}, {2, 0x00, 0x01}});
    Piece(kPieceC, 8, "600F10FE");
    Changes(0x087CA2B8, 17, 17, {{14, 0xDC, 0xA3}});
    GroupFix(0x0871D528, kRecords, {Or(8, 0x18)});
    Changes(0x087C6933, 25, 25, {{16, 0x81, 0x85}, {17, 0xA1, 0xCE}, {18, 0xCE, 0x82}, {21, 0xA3, 0x80}, {22, 0x83, 0x87}});
    Changes(0x087B0BA4, 5, 5, {{0, 0x78, 0x36}});
    Changes(0x087B0BAA, 3, 3, {{0, 0x78, 0x36}});
    Replace(0x087CFC8F, 24, 12, "", "45944B810CC0024001FD02FE");
    Changes(0x087C12FB, 32, 32, {{5, 0x20, 0x00}, {6, 0x22, 0x00}, {25, 0x4A, 0x4E}});
    Changes(0x087C144C, 29, 29, {{5, 0x20, 0x00}, {8, 0x07, 0x00}});
    // The last two bytes move to the front and the other six follow; the length stays the same.
    Replace(0x087D021E, 8, 8, "6BA2010D10804231", "42316BA2010D1080");
    Changes(0x087C65C6, 34, 34, Join({Run(16, "86A182A292A18D", "8E8A8282828291"), Run(27, "A390A080A384", "838080808C8C")}));
    Changes(0x087C67BB, 8, 8, {{2, 0x86, 0xA1}, {3, 0x85, 0x86}, {4, 0xA1, 0x89}, {5, 0xA0, 0x80}});
    // Just the three markers are compared, so the lists are sorted whatever entries they hold.
    Guarded(0x087DE76B, 170, 170, Join({Run(7, "BE0E", "BE0E"), Run(63, "BE0E", "BE0E"), Run(126, "BE0E", "BE0E")}),
            SortValueLists);
    Changes(0x087A4C19, 19, 19, {{9, 0x94, 0x93}});
    Changes(0x087DCA9E, 19, 19, {{9, 0x94, 0x93}});
    Replace(0x087D27BF, 11, 7, "3182CCFF4B0C0C4B0D0CFE", "4B0C0C4B0D0CFE");
    Changes(0x087CCC87, 10, 10, {{4, 0x81, 0x85}});
    Changes(0x087CCDC6, 14, 14, {{3, 0x81, 0x85}});
    Changes(0x087CCE34, 9, 9, {{3, 0x87, 0x8B}});
    Changes(0x087CCEB0, 9, 9, {{3, 0x83, 0x87}});
    Changes(0x087CCF7E, 10, 10, {{4, 0x81, 0x85}});
    Changes(0x087CD056, 14, 14, {{3, 0x81, 0x85}});
    Changes(0x087CD0CD, 13, 13, {{7, 0x83, 0x87}});
    // 6 removed bytes plus 23 moved ones make exactly the 29 guarded. The old bytes at +23 to +28
    // remain.
    RemoveAtStart(0x087E2615, 29, 23, "C0B001611303");
    Changes(0x087B0B49, 24, 24, {{5, 0xC4, 0xC3}, {8, 0xC5, 0xC3}});
    // Rotates the first 126 bytes left by four: +4 to +125 move to the start, and the compared
    // four bytes land at +122. The last eight guarded bytes are written back unchanged.
    Guarded(0x087D5A9E, 134, 134, Run(0, "B2E55C03", "B2E55C03"), [](Bytes& b) {
        const Bytes old = b;
        for (uint32_t i = 0; i < 122; ++i) b[i] = old[4 + i];
        for (uint32_t i = 0; i < 4; ++i) b[122 + i] = old[i];
    });
    Changes(0x087B2B94, 18, 18, {{5, 0xB2, 0x31}, {6, 0xB4, 0xAB}, {14, 0x7F, 0xB2}, {15, 0xC0, 0xB4}});
    // Written without a test, and it must stay behind both large pieces: it lies in the 512 bytes
    // each of them requires to be zero. The four bytes that the next call expects and replaces are
    // repeated here at +4.
    WriteBytes(0x087E92A4, Hex("B2B22C01B2A92C01FE"), 9);
    Replace(0x087B2AE4, 4, 4, "B2A92C01", "B2A49204");
}

// Touches no byte that EmuApplyRomPatches edits, so the two may run in either order.
void EmuAdjustRomNibbles() {
    auto adjust = [](uint32_t address, uint32_t high, uint32_t low) {
        const uint32_t b = EmuMapRead8(address);
        // Each nibble is added modulo 16 without a carry between them: 0x1E with high 1 and low 2
        // becomes 0x20, where plain addition of 0x12 would give 0x30.
        EmuMapWrite8(address, ((((b >> 4) + high) << 4) & 0xF0) | ((b + low) & 0x0F));
    };
    adjust(0x0861DC69, 0, 3);
    adjust(0x0861D307, 1, 2);
    adjust(0x0861D5AC, 0, 2);
    adjust(0x0861DFBE, 2, 2);
    adjust(0x0861D92E, 0, 2);
    adjust(0x0861E162, 0, 1);
    // The source byte is not among those adjusted above, so its stored value is copied as it is.
    EmuMapWrite8(0x0861E82E, EmuMapRead8(0x0861D901));
}

// Keeps the low 20 bits and puts 0xF above them: 0x087E90FC becomes 0xFE90FC. ROM addresses a
// megabyte apart give the same result.
uint32_t EmuRomToScriptAddress(uint32_t romAddress) { return (romAddress & 0xFFFFF) | 0xF00000; }

// These three answer fixed addresses, whether or not Piece found the area empty and stored the
// bytes.
uint32_t EmuPortPieceA() { return EmuRomToScriptAddress(kPieceA); }
uint32_t EmuPortPieceB() { return EmuRomToScriptAddress(kPieceB); }
uint32_t EmuPortPieceC() { return EmuRomToScriptAddress(kPieceC); }
