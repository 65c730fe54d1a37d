// Field event triggers: the registered extra list, the fixed trigger, the ROM table, the
// idle checks and the event-start classes.
#include "native/sprite_table.h"
#include "screens/field_overlay_bridges.h"
#include "field_test_support.h"
#include "machine/line_tables.h"
#include "render/mosaic.h"
#include "support/rom_image.h"

namespace field_triggers_test {

namespace {

using namespace fieldtest;

// The ROM trigger table opens with one 16-bit offset per map, counted from this address. A map's
// entries run from its own offset up to the next map's offset, so two equal offsets mean the map
// has none.
constexpr uint32_t kTable = 0x085F5EF0;

// The bank is a small number counted from event bank 0xFA: 2 starts the script in bank 0xFC.
// Entries meant for the ROM table leave map at 0, because PlantTable takes the map as its own
// argument.
struct Row {
    uint16_t map;
    uint8_t x, y;
    uint16_t script;
    uint8_t bank;
};
// Packs rows the way FldSetExtraTriggerList takes them: eight bytes each, words low byte first,
// ending in a zero byte. The registration test below relies on these byte positions.
Bytes Rows(std::initializer_list<Row> rows) {
    Bytes out;
    for (const Row& r : rows)
        out.insert(out.end(), {uint8_t(r.map), uint8_t(r.map >> 8), r.x, r.y, uint8_t(r.script), uint8_t(r.script >> 8),
                               r.bank, 0});
    return out;
}

// Every test starts with a leader standing exactly on tile (7, 6) of map 98 and an idle event
// pointer, so a matching row is all that is missing for a start. The values planted in SetUp give
// ExpectStarted something to see change.
class TriggerTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        rom_ = std::make_unique<RomImageSandbox>();
        // The transition key lives outside work RAM, so it is dropped here; otherwise a key from
        // an earlier list trigger could show up where a test expects 0.
        GfxSetMosaicEventKey(nullptr);
        PlaceLeader(41, 7, 6);
        W16(0x02000082, 98);
        W8(0x02000745, 1);  // the map's name plate is up until a script starts
        W16(0x02000073, 0x5555);  // layer-1 scroll speeds, until the view follows the leader
        W16(0x02000075, 0x5555);
        W8(0x0200062D, 0xFF);  // no scroll limits
        W8(0x0200062F, 0xFF);
        EmuObjSizeSelect = 5;  // both cleared by the window end a starting script runs
        EmuLineTables.dispcntPresent = 1;
    }
    void TearDown() override {
        // These two are globals outside work RAM, and a test in which nothing starts leaves them
        // as SetUp planted them, so they are put back by hand.
        EmuObjSizeSelect = 0;
        EmuLineTables.dispcntPresent = 0;
        rom_.reset();
        FieldTest::TearDown();
    }
    // The ROM table: map m's entries (x, y, script, bank byte), with a directory that
    // gives every other map none.
    static void PlantTable(uint16_t map, std::initializer_list<Row> entries) {
        // The directory takes 416 words, 0x340 bytes, so entries placed at 0x400 do not overlap
        // it.
        const uint32_t first = 0x400;
        for (uint32_t m = 0; m <= 415; ++m) {
            // Maps up to and including the planted one start at 0x400, later ones behind its
            // entries. With two entries for map 98, words 0 to 98 hold 0x400 and words 99 to 415
            // hold 0x40A, so only map 98 has a range that isn't empty. Map 415 has no later word
            // here, so its test writes word 416 itself.
            const uint32_t offset = first + (m > map ? 5 * static_cast<uint32_t>(entries.size()) : 0);
            RomImageSandbox::At(kTable + 2 * m) = uint8_t(offset);
            RomImageSandbox::At(kTable + 2 * m + 1) = uint8_t(offset >> 8);
        }
        uint32_t at = kTable + first;
        for (const Row& e : entries) {
            // A ROM entry is five bytes, without the map and the closing zero that a list row has.
            const uint8_t bytes[5] = {e.x, e.y, uint8_t(e.script), uint8_t(e.script >> 8), e.bank};
            for (uint8_t b : bytes) RomImageSandbox::At(at++) = b;
        }
    }
    // Takes the full event bank (0xFA plus the row's number). Beyond the event pointer and its
    // copy, it checks that the leader is held (control 4) with both speeds at 0. It reads object
    // 41, so the test must have placed the leader there.
    static void ExpectStarted(uint16_t script, uint8_t bank) {
        EXPECT_EQ(R16(0x020000E5), script);
        EXPECT_EQ(R8(0x020000E7), bank);
        EXPECT_EQ(R16(0x020005F4), script);
        EXPECT_EQ(R8(0x020005F6), bank);
        EXPECT_EQ(R16(0x02000594), 0);
        EXPECT_EQ(R8(0x02000596), 0xFA);
        EXPECT_EQ(R8(0x020005C7), 1);
        EXPECT_EQ(R16(0x020000E8), 3);
        EXPECT_EQ(R8(0x0200078E), 1);
        EXPECT_EQ(R8(Obj(41, 22)), 2);
        EXPECT_EQ(R8(Obj(41, 21)), 4);
        EXPECT_EQ(R8(Obj(41, 23)), 0);
        EXPECT_EQ(R16(Obj(41, 10)), 0);
        EXPECT_EQ(R16(Obj(41, 12)), 0);
        // The view followed the stopped leader: the layer-1 speeds are the leader's 0.
        EXPECT_EQ(R16(0x02000073), 0);
        EXPECT_EQ(R16(0x02000075), 0);
        // The window line tables were restored: the name plate went.
        EXPECT_EQ(R8(0x02000745), 0);
        EXPECT_EQ(EmuObjSizeSelect, 0u) << "the window end refreshed the display modes";
        EXPECT_EQ(EmuLineTables.dispcntPresent, 0) << "the window end dropped the per-line screen writes";
    }
    // The idle event pointer is 0xFA:0000. The name plate must have been planted as 1 beforehand,
    // so a test that wipes work RAM has to set it again before calling this.
    static void ExpectNothingStarted() {
        EXPECT_EQ(R8(0x020000E7), 0xFA);
        EXPECT_EQ(R16(0x020000E5), 0);
        EXPECT_EQ(R8(0x0200078E), 0);
        EXPECT_EQ(R8(0x02000745), 1) << "the name plate stays";
    }
    std::unique_ptr<RomImageSandbox> rom_;
};

TEST_F(TriggerTest, AListEntryWinsOverTheRomTableAndHandsItsKeyToTheTransition) {
    // The ROM entry sits on the leader's tile too, so script 0x1111 would start if the ROM table
    // were asked first.
    PlantTable(98, {{0, 7, 6, 0x1111, 0}});
    // Map 98 in two groups; the second group's row matches.
    const Bytes rows = Rows({{98, 10, 32, 0x3958, 3}, {143, 7, 6, 0x2222, 2}, {98, 7, 6, 0xBEEF, 4}});
    ASSERT_EQ(FldSetExtraTriggerList(rows.data(), 3), 0);
    // The leader gets speeds in both directions, so the zeros ExpectStarted finds there come from
    // the trigger stopping it.
    W16(Obj(41, 10), 0x0100);
    W16(Obj(41, 12), 0xFF00);
    EmuSetA(0x1234);
    UiFlags = 0x16A;
    FldCheckEventTriggers();
    ExpectStarted(0xBEEF, 0xFE);
    // The key holds the row's bank number above the 16-bit script: bank 4 and script 0xBEEF give
    // 0x0004BEEF, while the event pointer gets bank 0xFE.
    EXPECT_EQ(GfxGetMosaicView().eventKey, 0x0004BEEFu);
    // Only the classification's clears (0x02, 0x20, 0x40, 0x100), not mask 8; then 0x10.
    EXPECT_EQ(UiFlags & ~0x40u, 0x18u);
}

TEST_F(TriggerTest, MapsWithRomTriggersOnly) {
    // The first entry is for another tile, so the walk has to step five bytes on to reach the
    // match.
    PlantTable(98, {{0, 3, 3, 0x1111, 0}, {0, 7, 6, 0x2B2A, 2}});
    // Both planted bits, 0x20 and 0x40, are cleared by the classification; 8 for this script and
    // 16 for any start then make 0x18.
    UiFlags = 0x60;
    FldCheckEventTriggers();
    ExpectStarted(0x2B2A, 0xFC);
    EXPECT_EQ(UiFlags, 0x18u) << "a class-8 script from the ROM table";
    EXPECT_EQ(GfxGetMosaicView().eventKey, 0u) << "ROM triggers set no transition key";
}

TEST_F(TriggerTest, TheFixedTriggerOnMap385WinsOverTheRomTable) {
    W16(0x02000082, 385);
    PlantTable(385, {{0, 7, 6, 0x1111, 0}});
    FldCheckEventTriggers();
    ExpectStarted(0x2DC8, 0xFB);

    // Without ROM triggers on the map the fixed one is not reached.
    PendingReset();
    // The first half started an event and held the leader, and either would stop the next check.
    // Wiping the RAM means the idle event, leader, map and name plate all have to be set again.
    std::memset(EmuMemory::WorkRam(), 0, 0x2000);
    SetIdleEvent();
    PlaceLeader(41, 7, 6);
    W16(0x02000082, 385);
    W8(0x02000745, 1);
    // With the entry given to map 384, words 385 and 386 both hold 0x405, so map 385 has an empty
    // range although an entry lies just before it.
    PlantTable(384, {{0, 7, 6, 0x1111, 0}});
    FldCheckEventTriggers();
    ExpectNothingStarted();
}

// Calls the fixed check directly with map and tile. The misses come first, while the event pointer
// is still 0, so a wrong start would show in it.
TEST_F(TriggerTest, FixedTriggerMatchesOnlyItsTile) {
    EXPECT_EQ(FldCheckExtraTrigger(385, 7, 5), 0);
    EXPECT_EQ(FldCheckExtraTrigger(384, 7, 6), 0);
    EXPECT_EQ(R16(0x020000E5), 0);
    EXPECT_EQ(FldCheckExtraTrigger(385, 7, 6), 1);
    EXPECT_EQ(R16(0x020000E5), 0x2DC8);
    EXPECT_EQ(R8(0x020000E7), 0xFB);
}

TEST_F(TriggerTest, MapsFrom415UseTheListOnly) {
    W16(0x02000082, 415);
    PlantTable(415, {{0, 7, 6, 0x1111, 0}});
    // Even a directory word past map 415 that gives it a matching entry is not read.
    RomImageSandbox::At(kTable + 2 * 416) = uint8_t(0x400 + 5);
    // Word 416 becomes 0x405 while word 415 is 0x400, which would give map 415 exactly the one
    // planted entry if the directory were read that far.
    RomImageSandbox::At(kTable + 2 * 416 + 1) = uint8_t((0x400 + 5) >> 8);
    UiFlags = 0x7B;
    FldCheckEventTriggers();
    ExpectNothingStarted();
    EXPECT_EQ(UiFlags, 0x73u) << "no list match clears mask 8 only";

    const Bytes rows = Rows({{415, 7, 6, 0xEEC3, 2}});
    ASSERT_EQ(FldSetExtraTriggerList(rows.data(), 1), 0);
    FldCheckEventTriggers();
    ExpectStarted(0xEEC3, 0xFC);
}

// The program carries the list's telling rows itself: with nothing registered they fire,
// ahead of the ROM table, with their transition key.
TEST_F(TriggerTest, TheListsOwnRowsFireWithNothingRegistered) {
    struct Case {
        uint16_t map;
        uint8_t x, y;
        uint16_t script;
        uint8_t bank;
    };
    const Case cases[] = {{98, 10, 32, 0x3958, 0xFD}, {415, 5, 9, 0xEEC3, 0xFC}, {81, 28, 9, 0x8B84, 0xFE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        PendingReset();
        std::memset(EmuMemory::WorkRam(), 0, 0x2000);
        SetIdleEvent();
        GfxSetMosaicEventKey(nullptr);
        // Puts the program's own rows back in place of whatever list was registered before, so the
        // test does not depend on what ran earlier.
        FldRestoreBuiltInExtraTriggers();
        PlaceLeader(41, c.x, c.y);
        W16(0x02000082, c.map);
        W8(0x02000745, 1);
        // Where the map can have ROM triggers, a rival entry on the same tile shows that the
        // built-in row is asked first.
        if (c.map < 415) PlantTable(c.map, {{0, c.x, c.y, 0x1111, 0}});
        FldCheckEventTriggers();
        ExpectStarted(c.script, c.bank);
        // The expected bank is the full one, so 0xFA is taken off again for the key: 0xFD and
        // script 0x3958 give 0x00033958.
        EXPECT_EQ(GfxGetMosaicView().eventKey, uint32_t{c.script} | uint32_t{c.bank - 0xFAu} << 16);
    }
    EXPECT_EQ(FldExtraTriggerCount(), 3);
}

TEST_F(TriggerTest, EachIdleCheckAloneStopsTheTrigger) {
    const Bytes rows = Rows({{98, 7, 6, 0x3958, 3}});
    // Each case changes one byte of a state that would otherwise fire. Tile (7, 6) is pixel (0x70,
    // 0x60), so x 0x71 is one pixel off and y 0x68 half a tile; the fraction bytes must be zero as
    // well. For control only the low nibble counts, and it must be 2.
    struct Case {
        const char* what;
        uint32_t address;
        uint8_t value;
    } const cases[] = {
        {"map load pending", 0x02000084, 1}, {"main menu request", 0x02000059, 1},
        {"x pixel", Obj(41, 3), 0x71},       {"x fraction", Obj(41, 2), 0x80},
        {"y pixel", Obj(41, 6), 0x68},       {"y fraction", Obj(41, 5), 1},
        {"event offset", 0x020000E5, 3},     {"event bank", 0x020000E7, 0xFB},
        {"control held", Obj(41, 21), 4},    {"control other", Obj(41, 21), 0x13},
    };
    for (const Case& c : cases) {
        PendingReset();
        std::memset(EmuMemory::WorkRam(), 0, 0x2000);
        SetIdleEvent();
        PlaceLeader(41, 7, 6);
        W16(0x02000082, 98);
        ASSERT_EQ(FldSetExtraTriggerList(rows.data(), 1), 0);
        W8(c.address, c.value);
        // Taken after the case's byte is planted, so the comparison shows the refused check writes
        // nothing in these 8 KB, while A goes from 0x1234 to 0.
        const Bytes before = Read(0x02000000, 0x2000);
        EmuSetA(0x1234);
        FldCheckEventTriggers();
        EXPECT_EQ(Read(0x02000000, 0x2000), before) << c.what;
        EXPECT_EQ(EmuGetA(), 0) << c.what;
        EXPECT_TRUE(PendingCallLog().empty()) << c.what;
    }
    // A control byte whose low nibble is 2 still counts as player control.
    PendingReset();
    std::memset(EmuMemory::WorkRam(), 0, 0x2000);
    SetIdleEvent();
    PlaceLeader(41, 7, 6);
    W16(0x02000082, 98);
    W8(Obj(41, 21), 0x52);
    // The row registered in the loop's last round still applies, as the list is not kept in the
    // wiped work RAM.
    FldCheckEventTriggers();
    EXPECT_EQ(R16(0x020000E5), 0x3958);
}

TEST_F(TriggerTest, NothingFiresWithoutTheFocus) {
    const Bytes rows = Rows({{98, 7, 6, 0x3958, 3}});
    ASSERT_EQ(FldSetExtraTriggerList(rows.data(), 1), 0);
    AppFocusState = kAppFocusLost;
    FldCheckEventTriggers();
    ExpectNothingStarted();
    EXPECT_TRUE(PendingCallLog().empty());
}

// From 0x400 the steps reach 0x405 and then 0x40A, passing the end 0x407 without meeting it, so
// the walk has to stop on reaching or passing the end, not on equality alone. The last pair holds
// three entries ending at 0xFFFF, the top of the 16-bit offsets.
TEST_F(TriggerTest, ADamagedDirectoryStopsAtTheEndOffset) {
    // Entries that never land on the end offset (7 bytes from 5-byte steps), and an end
    // before the start: both stop without running through the image.
    for (auto [start, end] : {std::pair<uint16_t, uint16_t>{0x0400, 0x0407}, {0x0500, 0x0410}, {0xFFF0, 0xFFFF}}) {
        PendingReset();
        SetIdleEvent();
        RomImageSandbox::At(kTable + 2 * 98) = uint8_t(start);
        RomImageSandbox::At(kTable + 2 * 98 + 1) = uint8_t(start >> 8);
        RomImageSandbox::At(kTable + 2 * 99) = uint8_t(end);
        RomImageSandbox::At(kTable + 2 * 99 + 1) = uint8_t(end >> 8);
        FldCheckEventTriggers();
        ExpectNothingStarted();
        // The end offset is left in work RAM even when no entry matched.
        EXPECT_EQ(R16(0x0200001E), end);
    }
}

TEST_F(TriggerTest, TheListRegistrationChecksItsRows) {
    Bytes rows = Rows({{98, 7, 6, 0x3958, 3}, {20, 1, 1, 0x1234, 2}});
    EXPECT_EQ(FldSetExtraTriggerList(rows.data(), 2), 0);
    EXPECT_EQ(FldExtraTriggerCount(), 2);
    Bytes badEnd = rows;
    // Byte 15 is the closing byte of the second row, and bytes 8 and 9 below are that row's map.
    // Damaging the second row shows the check goes past the first.
    badEnd[15] = 1;
    EXPECT_EQ(FldSetExtraTriggerList(badEnd.data(), 2), -1);
    Bytes zeroMap = rows;
    zeroMap[8] = zeroMap[9] = 0;
    EXPECT_EQ(FldSetExtraTriggerList(zeroMap.data(), 2), -1);
    EXPECT_EQ(FldSetExtraTriggerList(nullptr, 3), -1);
    EXPECT_EQ(FldSetExtraTriggerList(rows.data(), -1), -1);
    EXPECT_EQ(FldSetExtraTriggerList(rows.data(), kFldExtraTriggerCapacity + 1), -1);
    EXPECT_EQ(FldExtraTriggerCount(), 2) << "a refused list changes nothing";
    // A null pointer is accepted only with a count of 0, which empties the list; with a count of 3
    // it was refused above.
    EXPECT_EQ(FldSetExtraTriggerList(nullptr, 0), 0);
    EXPECT_EQ(FldExtraTriggerCount(), 0);
}

// ---- event-start classes ---------------------------------------------------------------------------

void SetFlag(uint32_t n) { W8(0x02001E80 + n / 8, R8(0x02001E80 + n / 8) | 1 << (n & 7)); }
// Same bit layout as SetFlag in a separate area: flag 63 is bit 7 of byte 7. ClassifyEventStart
// clears 16 bytes here, so only flags 0 to 127 start clean in each case.
void SetPortFlag(uint32_t n) { W8(0x02039250 + n / 8, R8(0x02039250 + n / 8) | 1 << (n & 7)); }

// Rows that share a script vary the flags around its condition. Script 0x0021 goes without mask 64
// only while flag 18 is set and neither 363 nor 24 is; 0x75EC works the other way and gets it only
// with flag 627. Mask 16 is expected for every script.
TEST_F(TriggerTest, ClassifyEventStart) {
    struct Case {
        uint16_t script;
        std::vector<uint32_t> flags, portFlags;
        std::vector<int64_t> set;
    } const cases[] = {
        {0x30C5, {}, {}, {32, 16}},
        {0x4889, {}, {}, {32, 16}},
        {0x9213, {}, {}, {8, 16}},
        {0x497D, {}, {}, {8, 16}},
        {0xF0F2, {}, {}, {256, 16}},
        {0x1234, {}, {}, {16}},
        {0x0021, {18}, {}, {16}},
        {0x0021, {}, {}, {64, 16}},
        {0x0021, {18, 363}, {}, {64, 16}},
        {0x0021, {18, 24}, {}, {64, 16}},
        {0x046B, {432}, {}, {16}},
        {0x046B, {432}, {63}, {64, 16}},
        {0x046B, {}, {}, {64, 16}},
        {0x4DBC, {432, 595}, {}, {16}},
        {0x4DBC, {432, 595, 576}, {}, {64, 16}},
        {0x75EC, {}, {}, {16}},
        {0x75EC, {627}, {}, {64, 16}},
        {0xB129, {432, 32, 25}, {}, {16}},
        {0xB129, {432, 32, 107}, {}, {64, 16}},
        {0xB129, {432}, {}, {64, 16}},
        {0xB129, {432, 496, 32, 25}, {}, {64, 16}},
        {0xF528, {}, {}, {64, 16}},
        {0xF528, {122}, {}, {64, 16}},
        {0xF528, {122, 157}, {}, {16}},
        {0xF528, {367}, {}, {16}},
    };
    for (const Case& c : cases) {
        PendingReset();
        std::memset(EmuMemory::WorkRam() + 0x1E80, 0, 0x80);
        std::memset(EmuMemory::WorkRam() + 0x39250, 0, 16);
        for (uint32_t f : c.flags) SetFlag(f);
        for (uint32_t f : c.portFlags) SetPortFlag(f);
        EmuSetBlowIconMode(3);
        // 32, 64, 2 and 256 are cleared first; 0x01 and 0x200 are not the classification's.
        UiFlags = 0x363;
        FldClassifyEventStart(c.script);
        // 0x363 less the cleared 0x162 leaves 0x201. Script 0x30C5 then adds 32 and 16, giving
        // 0x231.
        uint32_t expected = 0x201;
        for (int64_t bit : c.set) expected |= static_cast<uint32_t>(bit);
        EXPECT_EQ(UiFlags, expected) << std::hex << c.script;
    }
    // Every listed script: its class mask, and no condition row is looked at.
    const uint16_t class32[] = {0x30C5, 0x30E3, 0x3101, 0x311F, 0x47A4, 0x4889};
    const uint16_t class8[] = {0x13AF, 0x2B2A, 0x2AC0, 0x2BA8, 0x2DB1, 0x2C4D, 0x2DC8, 0x2ADE, 0x2C64, 0x2D14, 0x2D8D,
                               0x2C82, 0x91E6, 0x9262, 0x9213, 0x9240, 0x7749, 0x772B, 0x7767, 0x7647, 0x7655, 0x75B1,
                               0x75BF, 0x755B, 0x7569, 0x7577, 0x13BC, 0x138E, 0x49A1, 0x49C5, 0x497D};
    // Starting from 0 makes the comparison exact: a stray 64 from a condition row would fail it.
    auto check = [](const auto& list, uint32_t mask) {
        for (uint16_t script : list) {
            UiFlags = 0;
            FldClassifyEventStart(script);
            EXPECT_EQ(UiFlags, mask | 16) << std::hex << script;
        }
    };
    check(class32, 32);
    check(class8, 8);
    UiFlags = 0;
}

}  // namespace

}  // namespace field_triggers_test
