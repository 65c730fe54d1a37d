// The map entrance event: the short script written at 0x0201F800, the pushed call frame,
// the run loop with the real event interpreter, and the program's extra scripts.
#include <memory>

#include "../../tools/event_script_asm.h"
#include "field_test_support.h"
#include "game/maps/map_loading.h"
#include "support/rom_image.h"

namespace map_entrance_event_test {

namespace {

using namespace fieldtest;

constexpr uint32_t kEntranceTable = 0x08710B90;
constexpr uint32_t kBuffer = 0x0201F800;
constexpr uint8_t kEntryRunsEvent = 0x80;

bool Flag(uint32_t n) { return (R8(0x02001E80 + n / 8) >> (n & 7)) & 1; }

class EntranceEventTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        rom_ = std::make_unique<RomImageSandbox>();
        RomImageSandbox::At(0x087A0000) = 0xFF;  // the idle script stops in place
        SaveLoadPending = 0;
        std::memset(EmuMemory::WorkRam() + (kBuffer - kEmuWorkRamBase), 0xEE, 16);
    }
    void TearDown() override {
        rom_.reset();
        FieldTest::TearDown();
    }
    // A clean image and work RAM for the next case of a table.
    void Fresh() {
        std::memset(RomImageSandbox::Rom(), 0, kEmuRomSize);
        RomImageSandbox::At(0x087A0000) = 0xFF;
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::WorkRam() + (kBuffer - kEmuWorkRamBase), 0xEE, 16);
        SetIdleEvent();
        PendingReset();
    }
    // Map m's own entrance script at 0xFA0000 + offset.
    static void OwnScript(uint16_t m, uint32_t offset, std::string_view listing) {
        RomImageSandbox::At(kEntranceTable + 3u * m) = offset & 0xFF;
        RomImageSandbox::At(kEntranceTable + 3u * m + 1) = (offset >> 8) & 0xFF;
        RomImageSandbox::At(kEntranceTable + 3u * m + 2) = (offset >> 16) & 0xFF;
        Script(0xFA0000 + offset, listing);
    }
    static void Script(uint32_t address, std::string_view listing) { evtasm::AssembleAndPlant(address, listing); }
    static void Enter(uint16_t m) {
        W16(0x02001F64, m);
        W8(0x020011FA, kEntryRunsEvent);
        W8(0x02000058, 0);
        W8(0x02000084, 1);
        MapLoadFieldMap();
    }
    std::unique_ptr<RomImageSandbox> rom_;
};

// The four buffer forms, and which scripts ran: map 0x0010 has no row of the program's
// table, map 0x00B's row calls 0xFCED9A, map 0x163 always calls 0xFE910C.
TEST_F(EntranceEventTest, TheBufferCallsTheScriptsThatRun) {
    struct Case {
        const char* name;
        uint16_t map;
        const char* own;
        Bytes buffer;
        bool ownRan, rowRan;
    } const cases[] = {
        {"no row", 0x010, "D2 10\nFE", {0xB2, 0x00, 0x10, 0x00, 0xD3, 0xCF, 0xFD, 0xFE, 0xEE}, true, false},
        {"row after the map's own", 0x00B, "D2 10\nFE",
         {0xB2, 0x00, 0x10, 0x00, 0xB2, 0x9A, 0xED, 0x02, 0xD3, 0xCF, 0xFD, 0xFE, 0xEE}, true, true},
        {"row replacing a script that only returns", 0x00B, "FE",
         {0xB2, 0x9A, 0xED, 0x02, 0xD3, 0xCF, 0xFD, 0xFE, 0xEE}, false, true},
        {"map 0x163", 0x163, "D2 10\nFE", {0xB2, 0x0C, 0x91, 0x04, 0xD3, 0xCF, 0xFD, 0xFE, 0xEE}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        OwnScript(c.map, 0x001000, c.own);
        Script(0xFCED9A, "D2 11\nFE");
        Script(0xFE910C, "D2 12\nFE");
        Enter(c.map);
        EXPECT_EQ(Read(kBuffer, static_cast<uint32_t>(c.buffer.size())), c.buffer);
        EXPECT_EQ(Flag(0x110), c.ownRan);
        EXPECT_EQ(Flag(0x111), c.rowRan);
        EXPECT_EQ(Flag(0x112), c.map == 0x163);
        EXPECT_FALSE(Flag(0x1CF)) << "the buffer's D3 CF ran";
        EXPECT_EQ(R16(0x020000E5), 0) << "back on the idle script";
        EXPECT_EQ(R8(0x020000E7), 0xFA);
        EXPECT_EQ(R16(0x020000E8), 0) << "the pushed frame was popped";
    }
}

TEST_F(EntranceEventTest, NothingRunsWhenTheTestedScriptOnlyReturns) {
    struct Case {
        const char* name;
        uint16_t map;
        const char* own;
        const char* row;
        Bytes buffer;
    } const cases[] = {
        {"own script, no row", 0x010, "FE", "D2 11\nFE", {0xB2, 0x00, 0x10, 0x00, 0xEE}},
        {"the row's script", 0x00B, "D2 10\nFE", "FE", {0xB2, 0x00, 0x10, 0x00, 0xB2, 0x9A, 0xED, 0x02, 0xEE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        OwnScript(c.map, 0x001000, c.own);
        Script(0xFCED9A, c.row);
        Enter(c.map);
        EXPECT_EQ(Read(kBuffer, static_cast<uint32_t>(c.buffer.size())), c.buffer);
        EXPECT_FALSE(Flag(0x110));
        EXPECT_FALSE(Flag(0x111));
        EXPECT_FALSE(Flag(0x1CF));
        EXPECT_EQ(R16(0x020000E8), 0) << "no frame pushed";
        EXPECT_EQ(R16(0x020000E5), 0) << "no run loop: the interpreter never entered the buffer";
        EXPECT_EQ(R8(0x020000E7), 0xFA);
    }
}

TEST_F(EntranceEventTest, WithoutTheEntryBitNoEventRuns) {
    OwnScript(0x010, 0x001000, "D2 10\nFE");
    W16(0x02001F64, 0x010);
    W8(0x02000084, 1);
    MapLoadFieldMap();
    EXPECT_FALSE(Flag(0x110));
    EXPECT_EQ(Read(kBuffer, 1), Bytes{0xEE});
}

// The loop runs objects, mover and interpreter while flag 0x1CF is set: a script that ends
// its run three times keeps it going until it returns into the buffer's D3 CF, each run
// setting a flag of its own.
TEST_F(EntranceEventTest, TheRunLoopGoesOnWhileTheRunningFlagIsSet) {
    OwnScript(0x010, 0x001000, "D2 10\nFD\nD2 11\nFD\nD2 12\nFD\nD2 13\nFE");
    Enter(0x010);
    for (uint32_t n : {0x110u, 0x111u, 0x112u, 0x113u}) EXPECT_TRUE(Flag(n)) << std::hex << n;
    EXPECT_FALSE(Flag(0x1CF));
    EXPECT_EQ(R8(Obj(R16(0x02000803), 22)), R8(Obj(R16(0x02000803), 21))) << "the leader's control saved";
}

// A map change made by a running event: the frame returns into that event, and the final
// 0xFE of the buffer is left for the field frame's interpreter.
TEST_F(EntranceEventTest, AfterAnEventsMapChangeTheReturnIsLeftPending) {
    OwnScript(0x010, 0x001000, "D2 10\nFE");
    W16(0x02000594, 0x5555);  // below the frame pushed here
    W16(0x020000E5, 0x2345);  // the event that asked for the map is at 0xFB2345
    W8(0x020000E7, 0xFB);
    Enter(0x010);
    EXPECT_TRUE(Flag(0x110));
    EXPECT_FALSE(Flag(0x1CF));
    EXPECT_EQ(R16(0x020000E8), 3) << "the pushed frame stays";
    EXPECT_EQ(Read(0x02000594, 3), (Bytes{0x45, 0x23, 0xFB}));
    EXPECT_EQ(Read(0x020005F4, 3), (Bytes{0x00, 0xF8, 0x7F}));
    EXPECT_EQ(R8(0x020005C7), 1);
    EXPECT_EQ(R16(0x020000E5), 0xF807) << "on the buffer's last byte";
    EXPECT_EQ(R8(0x020000E7), 0x7F);
    EXPECT_EQ(R8(0x0201F807), 0xFE);
}

// A script that never clears the running flag would hold the process for ever: the loop
// gives up after a bound no real script reaches, clears the flag and goes on.
TEST_F(EntranceEventTest, AStuckEntranceScriptIsStoppedAfterItsBound) {
    OwnScript(0x010, 0x001000, "FF");
    testing::internal::CaptureStderr();
    Enter(0x010);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("entrance event of map 0x010"), std::string::npos) << log;
    EXPECT_NE(log.find("0xFA1000"), std::string::npos) << log;
    EXPECT_FALSE(Flag(0x1CF));
    EXPECT_NE(log.find("after 1048576 passes"), std::string::npos) << log;
    EXPECT_EQ(R8(0x02000084), 0) << "the load went on to its end";
    EXPECT_EQ(R8(0x0200004A), 0x10);
}

TEST(ExtraEntranceScriptTable, HoldsItsRowsInSearchOrder) {
    uint64_t h = 0;
    size_t rows = 0;
    for (const MapExtraEntranceScript* r = ExtraEntranceScriptTable; r->map != 0; ++r, ++rows) {
        h = h * 31 + r->map;
        h = h * 31 + r->offset;
        for (const MapExtraEntranceScript* s = ExtraEntranceScriptTable; s != r; ++s)
            EXPECT_NE(s->map, r->map) << "each map in one row only";
        EXPECT_NE(r->map, 0x163) << "map 0x163 has its own rule";
    }
    EXPECT_EQ(rows, 73u);
    EXPECT_EQ(h, 0x15D6599247372158u) << "the rows, folded in order";
    EXPECT_EQ(ExtraEntranceScriptTable[0].map, 0x00B);
    EXPECT_EQ(ExtraEntranceScriptTable[0].offset, 0x02ED9Au);
    EXPECT_EQ(ExtraEntranceScriptTable[72].map, 0x15D);
    EXPECT_EQ(ExtraEntranceScriptTable[72].offset, 0x04876Cu);
}

// The routine itself: Y in and out, X kept, the scratch pointer moved to the row's script.
TEST(MapAddExtraEntranceScripts, KeepsXAndAnswersTheWritePositionInY) {
    RomImageSandbox rom;
    EmuResetCpuState();
    W16(0x0200001E, 0x0C6);  // a row: 0x0313EA
    W16(0x0200002A, 0x1000);
    W8(0x0200002C, 0xFA);
    RomImageSandbox::At(0x087A1000) = 0xD2;
    EmuSetX(0x1234);
    EmuSetY(4);
    MapAddExtraEntranceScripts();
    EXPECT_EQ(EmuGetY(), 8);
    EXPECT_EQ(EmuGetX(), 0x1234);
    EXPECT_EQ(Read(0x0201F804, 4), (Bytes{0xB2, 0xEA, 0x13, 0x03}));
    EXPECT_EQ(Read(0x0200002A, 3), (Bytes{0xEA, 0x13, 0xFD}));

    W16(0x0200001E, 0x0C5);  // no row
    EmuSetY(4);
    MapAddExtraEntranceScripts();
    EXPECT_EQ(EmuGetY(), 4);
    EXPECT_EQ(Read(0x0200002A, 3), (Bytes{0xEA, 0x13, 0xFD}));
}

}  // namespace

}  // namespace map_entrance_event_test
