// The battle line tables' start contents, the strip and exchange set-ups and the
// per-frame strip and exchange steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/window_geometry_support.h"
#include "game/battle/battle_window_geometry.h"
#include "machine/cpu_ops.h"

namespace window_geometry_lines_test {

using namespace window_geometry;

// ---- start contents ------------------------------------------------------------------------

// Line table 3's second value of record n as the battle starts.
uint16_t Line3(uint32_t n) {
    if (n < 151) return 0;
    // Three steps of eight records: 155 to 162 hold 0x6C, 163 to 170 hold 0x74 and 171 to 178 hold
    // 0x7C.
    if (n >= 155 && n <= 178) return 0x6C + 8 * ((n - 155) / 8);
    if (n >= 179 && n <= 194) return 0x84;
    // Covers two runs, records 151 to 154 and 195 to 223. The value falls by one per record:
    // 0xFF66 at 151, 0xFF63 at 154, 0xFF3A at 195.
    return static_cast<uint16_t>(0xFF66 - (n - 151));
}

// What one table should hold after the start routine. A record is two 16-bit words, and each
// function maps a record number to one of them; as plain function pointers they accept only
// lambdas without captures.
struct Expected {
    uint32_t table, records;
    uint16_t (*first)(uint32_t);
    uint16_t (*second)(uint32_t);
};
uint16_t Zero(uint32_t) { return 0; }
uint16_t Hundred(uint32_t) { return 0x100; }

// The copies are stated through Line3 because they repeat its records from 151 on, with 0x40 or
// 0x80 added in records 4 to 51. Record 4 of the first copy is thus 0x6C + 0x40 = 0xAC.
const Expected kStartContents[] = {
    {kBandA, 60, Hundred, [](uint32_t n) -> uint16_t { return 0x6C + 8 * (n / 8); }},
    {kLine1, 224, Zero, Zero},
    {kLine2, 224, Zero,
     [](uint32_t n) -> uint16_t {
         if (n < 151) return 0;
         if (n <= 214) return 0x68;
         return static_cast<uint16_t>(0xFFA9 - (n - 151));
     }},
    {kLine3, 224, Zero, Line3},
    {kCopy1, 64, Zero, [](uint32_t r) -> uint16_t { return Line3(151 + r) + (r >= 4 && r <= 51 ? 0x40 : 0); }},
    {kCopy2, 72, Zero,
     [](uint32_t r) -> uint16_t {
         if (r >= 68) return 0xFFF8;
         return Line3(151 + r) + (r >= 4 && r <= 51 ? 0x80 : 0);
     }},
    {kCopy3, 80, Zero,
     [](uint32_t r) -> uint16_t {
         if (r <= 3 || (r >= 52 && r <= 59)) return Line3(151 + r) - 8;
         if (r <= 51) return Line3(151 + r) + 0x80;
         if (r <= 72) return Line3(151 + r);
         // Record 73 starts again at line table 3's record 151, so the final seven records repeat
         // 151 to 157.
         return Line3(78 + r);
     }},
    {kBandB, 64, [](uint32_t r) -> uint16_t { return r < 56 ? 0x100 : 0; },
     [](uint32_t r) -> uint16_t {
         if (r >= 56) return 0;
         return 0x68 + 8 * (r < 16 ? 0 : (r - 8) / 8);
     }},
    {kFixed, 40, Zero, [](uint32_t) -> uint16_t { return 0x148; }},
    {kBandC, 48, Hundred, [](uint32_t r) -> uint16_t { return r < 12 ? 0xEC : 0xF4; }},
};

class LineTableStart : public WindowGeometryTest {
protected:
    // Noise makes a record that the start routine misses fail, where cleared memory could pass for
    // a correct zero.
    void FillWithNoise() {
        for (uint32_t a = 0x02004306; a < 0x02005536; ++a) SetB(a, 0xA5 ^ a);
        for (uint32_t a = 0x02005F7E; a < 0x02005FFE; ++a) SetB(a, 0x5A);
    }
};

TEST_F(LineTableStart, EveryRecordGetsItsStartValueAndTheSavedRowsStay) {
    FillWithNoise();
    emu::Put<16>(emu::kA, 0x1234);
    BMenuInitLineTables();
    EXPECT_EQ(emu::Get<16>(emu::kA), 0);
    for (const Expected& t : kStartContents)
        for (uint32_t n = 0; n < t.records; ++n) {
            ASSERT_EQ(First(t.table, n), t.first(n)) << std::hex << t.table << " record " << std::dec << n;
            ASSERT_EQ(Second(t.table, n), t.second(n)) << std::hex << t.table << " record " << std::dec << n;
        }
    for (uint32_t a = 0x02005F7E; a < 0x02005FFE; ++a) ASSERT_EQ(B(a), 0) << std::hex << a;
    for (uint32_t a = kSaved; a < kFixed; ++a) ASSERT_EQ(B(a), uint8_t(0xA5 ^ a)) << std::hex << a;
    EXPECT_EQ(B(0x02005F7D), 0);  // nothing before the cleared stretch
    EXPECT_EQ(B(0x02005FFE), 0);
}

TEST_F(LineTableStart, TheRunsThatCrossStepsAndTablesComeOutWhole) {
    BMenuInitLineTables();
    for (uint32_t n = 179; n <= 194; ++n) EXPECT_EQ(Second(kLine3, n), 0x84) << n;
    for (uint32_t r = 73; r <= 79; ++r) EXPECT_EQ(Second(kCopy3, r), Second(kLine3, 78 + r)) << r;
    EXPECT_EQ(Second(kCopy3, 73), 0xFF66);
    EXPECT_EQ(Second(kCopy3, 79), 0x6C);
    for (uint32_t r = 68; r <= 71; ++r) EXPECT_EQ(Second(kCopy2, r), 0xFFF8) << r;
    EXPECT_EQ(Second(kBandC, 11), 0xEC);
    EXPECT_EQ(Second(kBandC, 12), 0xF4);
    EXPECT_EQ(Second(kBandC, 47), 0xF4);
}

TEST_F(LineTableStart, ASecondRunGivesTheSameBytes) {
    FillWithNoise();
    BMenuInitLineTables();
    // If a copy were built by adding its 0x40 or 0x80 to what it already held, the second run
    // would differ from this.
    const std::vector<uint8_t> once = Bytes(0x02004306, 0x02005FFE - 0x02004306);
    BMenuInitLineTables();
    EXPECT_EQ(Bytes(0x02004306, 0x02005FFE - 0x02004306), once);
}

// ---- set-ups -------------------------------------------------------------------------------

class StripSetUp : public WindowGeometryTest {
protected:
    // The record number goes in A's low byte; 0xFF above it shows that the high byte is ignored.
    // The order travels separately, in the word at 0x02000010, which the exchange set-up uses too.
    static void SetUpStrips(uint32_t record, uint32_t order) {
        SetW(0x02000010, order);
        emu::Put<16>(emu::kA, 0xFF00 | record);
        BMenuSetUpScrollStrips();
    }
    static void SetUpExchange(uint32_t record, uint32_t order) {
        SetW(0x02000010, order);
        emu::Put<8>(emu::kA, record);
        BMenuSetUpBandExchange();
    }
    // The set-up only fills in the request. This helper raises the flag byte, as a caller would,
    // and runs one frame step.
    static void RunStrips() {
        SetB(0x02007BA5, 1);
        BMenuDrawScrollStrips();
    }
    static void RunExchange() {
        SetB(0x02007BB1, 1);
        BMenuRunBandExchange();
    }
};

// A strip is 16 bytes, four records. With order 0 the downward strips start at 0x284, 0x274, 0x264
// and the upward ones at 0x294, 0x2A4, 0x2B4, spreading from the middle. Order 1 starts at 0x2B4
// and 0x264 and closes inward over the same 96 bytes. Offset 0x264 is record 153, and the strip at
// 0x2B4 ends with record 176.
TEST_F(StripSetUp, BothOrdersOfRecord5CoverRecords153To176OfLineTable2) {
    struct Case {
        uint32_t order;
        uint16_t down, up;
    };
    for (const Case& c : {Case{0, 0x284, 0x294}, Case{1, 0x2B4, 0x264}}) {
        SCOPED_TRACE(c.order);
        ClearMachine();
        SetW(0x02007BAF, 0x0101);
        SetUpStrips(5, c.order);
        EXPECT_EQ(W(0x02007BAB), c.down);
        EXPECT_EQ(W(0x02007BAD), c.up);
        EXPECT_EQ(B(0x02007BAA), 3);
        EXPECT_EQ(W(0x02007BA6), 0x0100);
        EXPECT_EQ(W(0x02007BA8), 0x0128);
        EXPECT_EQ(W(0x02007BAF), 0);  // line table 2
        EXPECT_EQ(emu::Get<16>(emu::kA), 0);
        EXPECT_EQ(B(0x02007BA5), 0);  // the flag is the caller's
        RunStrips();
        for (uint32_t n = 0; n < 224; ++n) {
            const bool in = n >= 153 && n <= 176;
            ASSERT_EQ(First(kLine2, n), in ? 0x0100 : 0) << n;
            ASSERT_EQ(Second(kLine2, n), in ? 0x0128 : 0) << n;
            ASSERT_EQ(W(kLine1 + 4 * n), 0) << n;
        }
    }
}

TEST_F(StripSetUp, ExchangeRecordsFillTheRequest) {
    // Both bytes start set because the set-up must clear them; 0x02007BC2 left at 1 would hold the
    // new exchange back a frame.
    SetB(0x02007BC2, 1);
    SetB(0x02007BBF, 1);
    SetUpExchange(3, 0);
    EXPECT_EQ(B(0x02007BBA), 4);
    EXPECT_EQ(W(0x02007BC0), 0x7F);
    EXPECT_EQ(B(0x02007BBF), 0);
    EXPECT_EQ(B(0x02007BC2), 0);

    SetUpExchange(6, 0);
    // The two addresses of each pair are 0x224 apart, as in 0x4FC6 - 0x4DA2 and 0x4FD6 - 0x4DB2,
    // so the same rows of both areas meet.
    EXPECT_EQ(W(0x02007BB2), 0x4FC6);
    EXPECT_EQ(W(0x02007BB4), 0x4DA2);
    EXPECT_EQ(W(0x02007BB6), 0x4FD6);
    EXPECT_EQ(W(0x02007BB8), 0x4DB2);
    EXPECT_EQ(W(0x02007BBB), 0x4F96);
    EXPECT_EQ(W(0x02007BBD), 0x4D72);

    SetUpExchange(6, 1);  // close order: the runs are walked from their ends inward
    EXPECT_EQ(W(0x02007BB6), 0x4F96);
    EXPECT_EQ(W(0x02007BB8), 0x4D72);
    EXPECT_EQ(W(0x02007BB2), 0x4F86 + 32 * 5 - 32);
    EXPECT_EQ(W(0x02007BB4), 0x4D62 + 32 * 5 - 32);
}

TEST_F(StripSetUp, Exchange3SwapsLineTable3Records155To186WithTheFixedTable) {
    BMenuInitLineTables();
    const std::vector<uint8_t> line3 = Bytes(kLine3, 896), fixed = Bytes(kFixed, 160);
    SetUpExchange(3, 0);
    RunExchange();
    EXPECT_EQ(Bytes(kLine3 + 4 * 155, 128), std::vector<uint8_t>(fixed.begin() + 16, fixed.begin() + 144));
    EXPECT_EQ(Bytes(kFixed + 16, 128), std::vector<uint8_t>(line3.begin() + 4 * 155, line3.begin() + 4 * 187));
    // Everything else of both stays.
    EXPECT_EQ(Bytes(kLine3, 4 * 155), std::vector<uint8_t>(line3.begin(), line3.begin() + 4 * 155));
    EXPECT_EQ(Bytes(kLine3 + 4 * 187, 4 * 37), std::vector<uint8_t>(line3.begin() + 4 * 187, line3.end()));
    EXPECT_EQ(Bytes(kFixed, 16), std::vector<uint8_t>(fixed.begin(), fixed.begin() + 16));
    EXPECT_EQ(B(0x02007BB1), 0);
}

TEST_F(StripSetUp, EveryExchangeRunTwiceInEitherOrderPutsBothAreasBack) {
    for (uint32_t record = 0; record <= 10; ++record)
        for (uint32_t orders = 0; orders < 4; ++orders) {
            SCOPED_TRACE(testing::Message() << "record " << record << " orders " << orders);
            BMenuInitLineTables();
            // Start values repeat over many records, and swapping equal rows would change nothing.
            // Mixing in the address makes misplaced rows show.
            for (uint32_t a = 0x02004306; a < 0x02005536; ++a) SetB(a, B(a) ^ (a * 7));  // all rows differ
            const std::vector<uint8_t> before = Bytes(0x02004306, 0x02005536 - 0x02004306);
            // Bit 0 of orders picks the first run's order and bit 1 the second's, which covers the
            // four combinations.
            SetUpExchange(record, orders & 1);
            RunExchange();
            // Without this check an exchange that did nothing would pass the final comparison.
            EXPECT_NE(Bytes(0x02004306, 0x02005536 - 0x02004306), before);
            SetUpExchange(record, orders >> 1);
            RunExchange();
            EXPECT_EQ(Bytes(0x02004306, 0x02005536 - 0x02004306), before);
        }
}

TEST_F(StripSetUp, TheLowerLinePairWritesLineTable1Records163To210Only) {
    for (uint32_t a = kLine1; a < kLine1 + 896; ++a) SetB(a, 0xEE);
    emu::Put<16>(emu::kX, 0x0100);
    emu::Put<16>(emu::kY, 0x004C);
    BMenuSetLowerLinePair();
    // 0x34C is 4 * 211, the byte offset just past the last written record, 210.
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x34C);
    for (uint32_t n = 0; n < 224; ++n) {
        const bool in = n >= 163 && n <= 210;
        ASSERT_EQ(First(kLine1, n), in ? 0x0100 : 0xEEEE) << n;
        ASSERT_EQ(Second(kLine1, n), in ? 0x004C : 0xEEEE) << n;
    }
    EXPECT_EQ(B(0x020043F5), 0);
    EXPECT_EQ(B(kLine2), 0);
}

// The words a routine changed in [first, first + bytes), after the area was filled with
// 0xEE, as addresses of 16-bit words.
std::vector<uint32_t> ChangedWords(uint32_t first, uint32_t bytes) {
    std::vector<uint32_t> out;
    // A word rewritten with 0xEEEE would look untouched, so the routines under test must write
    // other values; here these are 0x0060 or 0x0200 + n.
    for (uint32_t a = first; a < first + bytes; a += 2)
        if (W(a) != 0xEEEE) out.push_back(a);
    return out;
}

// Restore takes the second words from band table A, while reset writes 0x0060. Restore covers 60
// direct records, as many as band table A has, and reset covers 64.
TEST_F(StripSetUp, RestoreAndResetWriteExactlyTheirWords) {
    struct Case {
        void (*routine)();
        uint32_t directRecords;
        bool fromBandA;
    };
    for (const Case& c : {Case{BMenuRestoreWindowLineTable, 60, true}, Case{BMenuResetWindowLineTable, 64, false}}) {
        ClearMachine();
        for (uint32_t a = 0x02000100; a < 0x02000200; ++a) SetB(a, 0xEE);
        for (uint32_t a = kBandB; a < kBandB + 256; ++a) SetB(a, 0xEE);
        for (uint32_t n = 0; n < 60; ++n) SetW(kBandA + 4 * n + 2, 0x0200 + n);
        emu::Put<16>(emu::kA, 0x1234);
        emu::Put<16>(emu::kX, 0x5678);
        emu::Put<16>(emu::kY, 0x9ABC);
        c.routine();
        EXPECT_EQ(emu::Get<16>(emu::kA), 0);
        EXPECT_EQ(B(0x02007AD0), 4);
        std::vector<uint32_t> want;
        for (uint32_t n = 0; n < c.directRecords; ++n) want.push_back(kDirect + 4 * n + 2);
        EXPECT_EQ(ChangedWords(0x02000100, 256), want);
        want.clear();
        // Band table B changes in the second words of records 4 to 51. Its record 4 takes the same
        // value as direct record 0, so a restore leaves 0x0200 there and 0x022F in record 51.
        for (uint32_t i = 0; i < 48; ++i) want.push_back(kBandB + 4 * (4 + i) + 2);
        EXPECT_EQ(ChangedWords(kBandB, 256), want);
        for (uint32_t n = 0; n < c.directRecords; ++n)
            ASSERT_EQ(Second(kDirect, n), c.fromBandA ? 0x0200 + n : 0x0060) << n;
        for (uint32_t i = 0; i < 48; ++i) ASSERT_EQ(Second(kBandB, 4 + i), c.fromBandA ? 0x0200 + i : 0x0060) << i;
        if (!c.fromBandA) {
            EXPECT_EQ(emu::Get<16>(emu::kX), 0);
            EXPECT_EQ(emu::Get<16>(emu::kY), 0x00BC);
        }
    }
}

// ---- per-frame steps -----------------------------------------------------------------------

TEST_F(StripSetUp, APendingWindowTransferHoldsBothStepsUntilItHasGone) {
    BMenuInitLineTables();
    SetUpStrips(3, 0);
    SetUpExchange(2, 0);
    SetB(0x02007BA5, 1);
    SetB(0x02007BB1, 1);
    // While this byte is set, both steps must leave the tables and their own request flags alone,
    // so that the work is still due once the transfer has gone.
    SetB(0x02007B8E, 1);
    const std::vector<uint8_t> before = Bytes(0x02004306, 0x02005536 - 0x02004306);
    BMenuDrawScrollStrips();
    BMenuRunBandExchange();
    EXPECT_EQ(Bytes(0x02004306, 0x02005536 - 0x02004306), before);
    EXPECT_EQ(B(0x02007BA5), 1);
    EXPECT_EQ(B(0x02007BB1), 1);

    SetB(0x02007B8E, 0);
    BMenuDrawScrollStrips();
    BMenuRunBandExchange();
    EXPECT_EQ(B(0x02007BA5), 0);
    EXPECT_EQ(B(0x02007BB1), 0);
    EXPECT_EQ(Second(kLine2, 151), 0x0128);
    EXPECT_EQ(Second(kLine3, 155), 0x68);  // band table B's record 4
    EXPECT_EQ(Second(kBandB, 4), 0x6C);    // line table 3's record 155
}

TEST_F(StripSetUp, TheSkipByteHoldsAnExchangeOneFrameAndClearsItself) {
    BMenuInitLineTables();
    SetUpExchange(2, 1);
    // Has to come after the set-up, which clears this byte.
    SetB(0x02007BC2, 1);
    SetB(0x02007BB1, 1);
    BMenuRunBandExchange();
    EXPECT_EQ(B(0x02007BC2), 0);
    EXPECT_EQ(B(0x02007BB1), 1);
    // The first call only used up the skip byte, so record 155 still has its start value. The
    // exchange happens on the second call.
    EXPECT_EQ(Second(kLine3, 155), 0x6C);
    BMenuRunBandExchange();
    EXPECT_EQ(B(0x02007BB1), 0);
    EXPECT_EQ(Second(kLine3, 155), 0x68);
}

TEST_F(StripSetUp, ThreePairsWriteSixStripsOutwardFromTheStartOffsets) {
    SetW(0x02007BA6, 0x1111);
    SetW(0x02007BA8, 0x2222);
    SetB(0x02007BAA, 3);
    SetW(0x02007BAB, 0x100);
    SetW(0x02007BAD, 0x200);
    SetW(0x02007BAF, 1);  // line table 1
    RunStrips();
    // The downward strips were 0x100, 0xF0 and 0xE0, records 56 to 67; the upward ones 0x200,
    // 0x210 and 0x220, records 128 to 139. Each offset finishes three strips, 48 bytes, from its
    // start.
    EXPECT_EQ(W(0x02007BAB), 0x100 - 48);
    EXPECT_EQ(W(0x02007BAD), 0x200 + 48);
    EXPECT_EQ(B(0x02007BAA), 0);
    std::vector<uint32_t> written;
    for (uint32_t n = 0; n < 224; ++n)
        if (First(kLine1, n) == 0x1111 && Second(kLine1, n) == 0x2222) written.push_back(n);
    std::vector<uint32_t> want;
    for (uint32_t n = 0x100 / 4 - 8; n < 0x100 / 4 + 4; ++n) want.push_back(n);
    for (uint32_t n = 0x200 / 4; n < 0x200 / 4 + 12; ++n) want.push_back(n);
    EXPECT_EQ(written, want);
    EXPECT_EQ(W(kLine2), 0);
}

TEST_F(StripSetUp, ACountOfZeroWritesNothingAndAStripOffTheTableIsSkipped) {
    // No pairs: nothing written, the request consumed.
    SetW(0x02007BA6, 0x1111);
    // The count has to be tested before the first strip, since taking one from a zero byte would
    // wrap to 255.
    SetB(0x02007BAA, 0);
    SetW(0x02007BAB, 0x100);
    SetW(0x02007BAD, 0x110);
    RunStrips();
    EXPECT_EQ(B(0x02007BA5), 0);
    for (uint32_t a = kLine1; a < kBandB; a += 2) ASSERT_EQ(W(a), 0) << std::hex << a;

    // Two pairs from the table's last strip: the strips past its end are dropped.
    SetB(0x02007BAA, 2);
    // The downward strips are 0x10 and 0, records 4 to 7 and 0 to 3. The upward one at 880 fills
    // records 220 to 223; the next offset, 896, is the table's size, and a write there would spill
    // into line table 3.
    SetW(0x02007BAB, 0x10);
    SetW(0x02007BAD, 896 - 16);
    RunStrips();
    EXPECT_EQ(First(kLine2, 223), 0x1111);
    EXPECT_EQ(First(kLine2, 4), 0x1111);
    EXPECT_EQ(First(kLine2, 0), 0x1111);
    EXPECT_EQ(W(kLine3), 0);  // the strip after the last one
    EXPECT_EQ(W(kLine3 + 14), 0);

    // An exchange without steps exchanges nothing.
    BMenuInitLineTables();
    SetUpExchange(2, 0);
    // Set after the set-up, which fills in this count itself. The flag must still clear, or the
    // empty request would stay pending.
    SetB(0x02007BBA, 0);
    const std::vector<uint8_t> before = Bytes(0x02004306, 0x02005536 - 0x02004306);
    RunExchange();
    EXPECT_EQ(B(0x02007BB1), 0);
    EXPECT_EQ(Bytes(0x02004306, 0x02005536 - 0x02004306), before);
}

}  // namespace window_geometry_lines_test
