// The event window's opening and closing on the line tables, and the name plate put away.
#include <gtest/gtest.h>

#include <algorithm>

#include "native/sprite_table.h"
#include "field_rules_support.h"
#include "game/field/field_game.h"
#include "machine/line_tables.h"
#include "native/field_mode.h"

namespace field_window_lines_test {

namespace {

// Checks how line-table pointers are redirected frame by frame while an event window opens and
// closes. The fixture fills eight tables of three-byte entries, a count byte followed by a pointer
// word, with recognizable values. The tests write the state byte at 0x020000BA (1 opens, 0x80 or
// 0xC0 closes) and call FldStepWindowLineTables once per frame, with the step count kept at
// 0x020000BB. Opening copies the old pointers to a second area, and closing brings them back. The
// last test drives FldRestoreWindowLineTables, which restores from that same area.
constexpr uint32_t Entry(uint32_t k, uint32_t e) { return 0x02007B9D + 0x5C * k + 3 * e; }
// The saved tables lie 0x5A bytes apart, room for 30 entries, while the live ones lie 0x5C apart.
// Both helpers address the pointer word: entry 2 of live table 1 is 0x02007B9D + 0x5C + 6 =
// 0x02007BFF, with its count byte one below.
constexpr uint32_t Saved(uint32_t k, uint32_t e) { return 0x02007E7D + 0x5A * k + 3 * e; }
// The value differs for each table and entry, such as 0x4005 for table 3 entry 5, so a pointer put
// back in the wrong place shows up.
constexpr uint16_t Original(uint32_t k, uint32_t e) { return static_cast<uint16_t>(0x1000 * (k + 1) + e); }
constexpr uint32_t kFirst = 3;  // the window's first entry

class WindowLinesTest : public FieldRulesTest {
protected:
    void SetUp() override {
        FieldRulesTest::SetUp();
        for (uint32_t k = 0; k < 8; ++k)
            for (uint32_t e = 0; e < 20; ++e) {
                SetB(Entry(k, e) - 1, 0x10 + e);  // the line counts stay as they are
                SetW(Entry(k, e), Original(k, e));
            }
        // The stepping code takes the first entry from this byte, so a fully open window covers
        // entries 3 to 11.
        SetB(0x020000BC, kFirst);
    }
    // Copies the live tables and the saved area as one span, so comparing two copies also catches
    // a stray write to the saved pointers.
    static std::vector<uint8_t> Tables() {
        const uint8_t* w = EmuMemory::WorkRam();
        return {w + 0x7B9C, w + 0x7E7D + 0x5A * 8};
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) FldStepWindowLineTables();
    }
    static void ExpectOriginal(std::initializer_list<uint32_t> tables) {
        for (uint32_t k : tables)
            for (uint32_t e = 0; e < 20; ++e) EXPECT_EQ(W(Entry(k, e)), Original(k, e)) << "table " << k << " entry " << e;
    }
};

TEST_F(WindowLinesTest, OpensInFiveFramesFromTheMiddleAndClosesInSix) {
    SetB(0x020000BA, 1);
    FldStepWindowLineTables();
    EXPECT_EQ(B(0x020000BB), 1);
    // The first step covers just the middle of the nine entries, 3 + 4 = 7; the entry before it
    // still has its original pointer.
    EXPECT_EQ(W(Entry(1, kFirst + 4)), 0x851C);
    EXPECT_EQ(W(Entry(1, kFirst + 3)), Original(1, kFirst + 3));
    FldStepWindowLineTables();
    // The second step widens to three entries and rewrites the middle one too: table 1 starts at
    // 0x84BC and climbs by 0x20, so the middle goes from 0x851C to 0x84DC.
    EXPECT_EQ(W(Entry(1, kFirst + 3)), 0x84BC);
    EXPECT_EQ(W(Entry(1, kFirst + 4)), 0x84DC);
    EXPECT_EQ(W(Entry(1, kFirst + 5)), 0x84FC);
    EXPECT_EQ(W(Entry(7, kFirst + 4)), 0x8C3C);
    Steps(3);
    EXPECT_EQ(B(0x020000BB), 5);
    for (uint32_t j = 0; j < 9; ++j) {
        const uint32_t e = kFirst + j;
        SCOPED_TRACE(j);
        EXPECT_EQ(W(Entry(1, e)), 0x831C);
        EXPECT_EQ(W(Entry(3, e)), 0x85FC + 0x20 * j);
        EXPECT_EQ(W(Entry(5, e)), 0x8CAC);
        EXPECT_EQ(W(Entry(7, e)), 0x8ADC + 0x10 * j);
        EXPECT_EQ(W(Entry(0, e)), 0x81BC);
        EXPECT_EQ(W(Entry(4, e)), 0x894C + 0x10 * j);
        EXPECT_EQ(W(Entry(6, e)), 0x818C);
        // The middle entry has been rewritten on each of the five steps, so finding the original
        // here shows that later steps don't save the window's own pointers over it.
        for (uint32_t k : {0u, 1u, 3u, 4u, 5u, 6u, 7u}) EXPECT_EQ(W(Saved(k, e)), Original(k, e)) << k;
        EXPECT_EQ(B(Entry(1, e) - 1), 0x10 + e);
    }
    ExpectOriginal({2});
    for (uint32_t k : {0u, 1u, 3u, 4u, 5u, 6u, 7u}) {
        // Entries 2 and 12 border the covered range and must keep their pointers.
        EXPECT_EQ(W(Entry(k, kFirst - 1)), Original(k, kFirst - 1));
        EXPECT_EQ(W(Entry(k, kFirst + 9)), Original(k, kFirst + 9));
    }
    const std::vector<uint8_t> open = Tables();
    FldStepWindowLineTables();  // open: nothing more happens
    EXPECT_TRUE(Tables() == open);
    EXPECT_EQ(B(0x020000BA), 1);

    SetB(0x020000BA, 0x80);
    Steps(5);
    EXPECT_EQ(B(0x020000BB), 0);
    // Undoing the last step and clearing the state take separate calls: the step count is already
    // 0 here, but the state byte stays until the next call.
    EXPECT_EQ(B(0x020000BA), 0x80);
    ExpectOriginal({0, 1, 2, 3, 4, 5, 6, 7});
    FldStepWindowLineTables();
    EXPECT_EQ(B(0x020000BA), 0);
}

TEST_F(WindowLinesTest, EachOpeningStepPointsItsEntriesAtItsRow) {
    // Step s covers the entries 4 - s to 4 + s of the nine; a row's pointers start at its
    // base and climb by its stride from entry to entry.
    struct Table {
        uint32_t k;
        uint16_t base[5], stride[5];
    } const tables[] = {
        {1, {0x851C, 0x84BC, 0x841C, 0x833C, 0x831C}, {0, 0x20, 0x20, 0x20, 0}},
        {3, {0x85FC, 0x85FC, 0x85FC, 0x85FC, 0x85FC}, {0, 0, 0, 0, 0x20}},
        {5, {0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC}, {0, 0, 0, 0, 0}},
        {7, {0x8C5C, 0x8C2C, 0x8BDC, 0x8B6C, 0x8ADC}, {0x10, 0x10, 0x10, 0x10, 0x10}},
        {0, {0x81BC, 0x81BC, 0x81BC, 0x81BC, 0x81BC}, {0, 0, 0, 0, 0}},
        {4, {0x8ACC, 0x8A9C, 0x8A4C, 0x89DC, 0x894C}, {0x10, 0x10, 0x10, 0x10, 0x10}},
        {6, {0x818C, 0x818C, 0x818C, 0x818C, 0x818C}, {0, 0, 0, 0, 0}},
    };
    SetB(0x020000BA, 1);
    for (uint32_t step = 0; step < 5; ++step) {
        FldStepWindowLineTables();
        // For table 1, step 2 covers entries 2 to 6, so entry 5 must hold 0x841C + 0x20 * 3 =
        // 0x847C.
        for (const Table& t : tables)
            for (uint32_t j = 4 - step; j <= 4 + step; ++j)
                EXPECT_EQ(W(Entry(t.k, kFirst + j)), t.base[step] + t.stride[step] * (j - (4 - step)))
                    << "step " << step << " table " << t.k << " entry " << j;
    }
    ExpectOriginal({2});
}

TEST_F(WindowLinesTest, ClosingMidwayUndoesOnlyTheStepsTaken) {
    SetB(0x020000BA, 1);
    Steps(3);
    EXPECT_EQ(W(Entry(3, kFirst + 1)), Original(3, kFirst + 1));  // not yet covered
    SetB(0x020000BA, 0xC0);
    FldStepWindowLineTables();  // undoes step 2: entries 2 and 6 come back
    EXPECT_EQ(W(Entry(1, kFirst + 2)), Original(1, kFirst + 2));
    EXPECT_EQ(W(Entry(1, kFirst + 6)), Original(1, kFirst + 6));
    // This is 0x841C + 0x20 * 2, as step 2 wrote it. Undoing a step gives back its two outer
    // entries and does not return the inner ones to the row before.
    EXPECT_EQ(W(Entry(1, kFirst + 4)), 0x845C);  // still covered: the last pointer written
    Steps(2);
    ExpectOriginal({0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(B(0x020000BA), 0xC0);
    FldStepWindowLineTables();
    EXPECT_EQ(B(0x020000BA), 0);

    // A window that never opened only clears its state.
    const std::vector<uint8_t> before = Tables();
    SetB(0x020000BA, 0x80);
    FldStepWindowLineTables();
    EXPECT_EQ(B(0x020000BA), 0);
    EXPECT_TRUE(Tables() == before);
}

TEST_F(WindowLinesTest, TheVariantWithAndWithoutFlag704) {
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "flag 704 set" : "flag 704 clear");
        // Flag 704 is bit 0 of this byte. The clear case sets the other seven bits, so a test of
        // the wrong bit would pick the wrong pointers.
        SetB(0x02001ED8, flag ? 0x01 : 0xFE);
        // The value 1 selects the variant's rows, where table 0 points at 0x81DC instead of
        // 0x81BC.
        SetB(0x02000564, 1);
        SetB(0x020000BA, 1);
        SetB(0x020000BB, 0);
        Steps(5);
        for (uint32_t j = 0; j < 9; ++j) {
            const uint32_t e = kFirst + j;
            EXPECT_EQ(W(Entry(3, e)), 0x85FC + 0x20 * j) << j;
            EXPECT_EQ(W(Entry(5, e)), 0x8CAC) << j;
            EXPECT_EQ(W(Entry(0, e)), 0x81DC) << j;
            EXPECT_EQ(W(Entry(6, e)), flag ? 0x81AC : 0x819C) << j;
            // With the flag set, table 7 keeps its own pointers, yet they are still copied to the
            // saved area, as the next loop checks.
            EXPECT_EQ(W(Entry(7, e)), flag ? Original(7, e) : 0x8C7C) << j;
            for (uint32_t k : {0u, 3u, 5u, 6u, 7u}) EXPECT_EQ(W(Saved(k, e)), Original(k, e)) << k;
            EXPECT_EQ(W(Saved(1, e)), 0) << j;  // tables 1 and 4 are not saved
        }
        ExpectOriginal({1, 2, 4});
        SetB(0x020000BA, 0x80);
        Steps(6);
        EXPECT_EQ(B(0x020000BA), 0);
        ExpectOriginal({0, 1, 2, 3, 4, 5, 6, 7});
    }
}

TEST_F(WindowLinesTest, AStepPastTheTablesCountsAsFullyOpen) {
    SetB(0x020000BA, 1);
    SetB(0x020000BB, 9);
    const std::vector<uint8_t> before = Tables();
    FldStepWindowLineTables();
    EXPECT_TRUE(Tables() == before);
    SetB(0x020000BA, 0x80);
    FldStepWindowLineTables();
    EXPECT_EQ(B(0x020000BB), 4);  // closing goes on from the last row
    // Four calls take the step count from 4 to 0 and the fifth clears the state byte.
    Steps(5);
    EXPECT_EQ(B(0x020000BA), 0);
}

TEST_F(WindowLinesTest, TheNamePlateRestoresEntriesOneToFourOfEveryTableButTwo) {
    // Entries 0 and 5 get saved values as well, so restoring one entry too many at either end
    // would show.
    for (uint32_t k = 0; k < 8; ++k)
        for (uint32_t e = 0; e < 6; ++e) SetW(Saved(k, e), 0xA000 + 0x10 * k + e);
    SetB(0x02000745, 8);
    SetW(0x02000567, 0x0164);
    SetB(0x020000CC, 0);
    MessageBandOff = 8;
    // The call must leave EmuFlags and EmuZeroSource as it found them; nonzero values make a reset
    // visible.
    EmuFlags = 1;
    EmuZeroSource = 7;

    EmuObjSizeSelect = 5;
    EmuLineTables.dispcntPresent = 1;
    FldRestoreWindowLineTables();

    for (uint32_t k = 0; k < 8; ++k)
        for (uint32_t e = 0; e < 6; ++e) {
            const bool restored = k != 2 && e >= 1 && e <= 4;
            EXPECT_EQ(W(Entry(k, e)), restored ? 0xA000 + 0x10 * k + e : Original(k, e)) << k << "/" << e;
        }
    EXPECT_EQ(B(0x02000745), 0);
    EXPECT_EQ(MessageBandOff, 0);
    EXPECT_EQ(W(0x02000567), 0);
    EXPECT_EQ(B(0x020000CC), 9);
    EXPECT_EQ(EmuHostRead8(EmuRegisterFilePtr + kEmuRegDataBank), 0);
    EXPECT_EQ(EmuObjSizeSelect, 0u) << "the window end refreshed the display modes";
    EXPECT_EQ(EmuLineTables.dispcntPresent, 0) << "the window end dropped the per-line screen writes";
    EXPECT_EQ(EmuFlags, 1u);
    EXPECT_EQ(EmuZeroSource, 7u);

    // Twice is harmless: the plate is down already.
    const std::vector<uint8_t> before = Tables();
    // A second window end would turn these three markers into 9, 0 and 0.
    SetB(0x020000CC, 3);
    EmuObjSizeSelect = 5;
    EmuLineTables.dispcntPresent = 1;
    FldRestoreWindowLineTables();
    EXPECT_TRUE(Tables() == before);
    EXPECT_EQ(B(0x020000CC), 3);
    EXPECT_EQ(EmuObjSizeSelect, 5u) << "no second window end";
    EXPECT_EQ(EmuLineTables.dispcntPresent, 1);
    // Both are globals outside work RAM, so the planted values are cleared rather than left for
    // later tests.
    EmuObjSizeSelect = 0;
    EmuLineTables.dispcntPresent = 0;
}

}  // namespace

}  // namespace field_window_lines_test
