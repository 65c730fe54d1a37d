// Map exits on exit tables planted in a synthetic ROM image: which entry is taken, every
// byte an exit writes for the map loading and its map-change request, the return
// point, and what keeps exits from being taken.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "field_frame_test_support.h"
#include "store/param_record.h"
#include "support/field_exit_tables.h"
#include "support/rom_image.h"

namespace field_exits_test {

namespace {

using field_frame_test::FieldTest;
using field_frame_test::kLeaderRecord;
using field_frame_test::PlaceLeader;

using Changes = std::map<uint32_t, uint8_t>;

// The map change an exit asks for starts the fade-out at full brightness.
constexpr uint32_t kFadeControl = 0x0200004A;
constexpr uint32_t kBrightness = 0x0200004C;
// The stored tile of the leader's character (2): the character positions were stored.
constexpr uint32_t kLeaderStoredTile = 0x02001FD3 + 2 * (field_frame_test::kLeaderOffset / 41);

constexpr uint16_t kMap = 5;
constexpr uint16_t kLastMap = 8;

class FieldExitsTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        cMobileAdditionalParam::GetInstance()->Reset();
        wram::kFieldMapNumber.Set(kMap);
        PlaceLeader(10, 7);
        PlantShortExits(kLastMap, {});
        PlantLongExits(kLastMap, {});
    }
    void TearDown() override {
        cMobileAdditionalParam::GetInstance()->Reset();
        FieldTest::TearDown();
    }

    void Snapshot() { before_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize); }
    // Work-RAM bytes that differ from the snapshot.
    Changes Changed() const {
        Changes out;
        const uint8_t* now = EmuMemory::WorkRam();
        for (uint32_t i = 0; i < kEmuWorkRamSize; ++i)
            if (now[i] != before_[i]) out[kEmuWorkRamBase + i] = now[i];
        return out;
    }
    // Runs the check from a fresh snapshot and answers what it wrote.
    Changes Check() {
        PendingReset();
        Snapshot();
        FldCheckTileExits();
        return Changed();
    }

    // Zeroes every place an exit writes, so that a check's changes are its writes.
    static void ClearExitOutputs() {
        for (uint32_t a : {0x02001F64u, 0x02001FC0u, 0x02001F60u, 0x02001F66u, 0x0200001Au, 0x02000026u, 0x02000028u})
            EmuMapWrite16(a, 0);
        for (uint32_t a : {0x02000743u, 0x02000744u, 0x02000745u, 0x020011FAu, 0x02000084u, 0x0200078Eu, kFadeControl,
                           kBrightness})
            EmuMapWrite8(a, 0);
        EmuMapWrite16(kLeaderStoredTile, 0);
    }

    RomImageSandbox rom_;
    std::vector<uint8_t> before_;
};

Changes Word(uint32_t address, uint16_t v) { return {{address, uint8_t(v)}, {address + 1, uint8_t(v >> 8)}}; }
// The writes of the map-change request and of the stored character positions.
Changes MapChangeAsked() { return {{kFadeControl, 0x90}, {kBrightness, 0xF0}}; }
Changes PositionsStored(uint8_t x, uint8_t y) { return {{kLeaderStoredTile, x}, {kLeaderStoredTile + 1, y}}; }
// The expected writes from zeroed places (a zero written there is no change).
Changes Merge(std::initializer_list<Changes> parts) {
    Changes out;
    for (const Changes& p : parts)
        for (const auto& [a, v] : p)
            if (v != 0) out[a] = v;
    return out;
}

TEST_F(FieldExitsTest, AMapWithoutExitsWritesNothing) {
    EmuSetA(0x5555);
    EXPECT_TRUE(Check().empty());
    EXPECT_TRUE(PendingCallLog().empty());
    EXPECT_EQ(EmuGetA(), 0);
}

TEST_F(FieldExitsTest, ShortExitToAFieldMapWritesItsArrivalAndAsksForTheMapChange) {
    // Map 0x010, facing 2, arrival flag, mode 2, bits 14-15 kept in the destination word.
    PlantShortExits(kLastMap, {{kMap, {{3, 3, 0x0004, 1, 1}, {10, 7, 0xEC10, 0x21, 0x22}}}});
    const Changes got = Check();
    EXPECT_EQ(got, Merge({Word(0x0200078E, 1), Word(0x02001F64, 0xEC10), Word(0x02001FC0, 0x2221),
                          {{0x02000743, 2}, {0x02000745, 0x08}, {0x02000744, 2}, {0x020011FA, 0x80}, {0x02000084, 1}},
                          MapChangeAsked(), PositionsStored(10, 7)}));

    // Mode 1 without bit 10, facing from bits 12-13, no flag without bit 11.
    wram::kMapLoadPending.Set(0);
    PlantShortExits(kLastMap, {{kMap, {{10, 7, 0x1003, 4, 5}}}});
    Check();
    EXPECT_EQ(wram::kDestinationMap.Get(), 0x1003);
    EXPECT_EQ(wram::kArrivalFacing.Get(), 1);
    EXPECT_EQ(wram::kArrivalMode.Get(), 1);
    EXPECT_EQ(wram::kMapNameRequest.Get(), 0);  // the 0x08 of the first exit cleared
}

TEST_F(FieldExitsTest, ShortExitToTheWorldMapWritesTheWorldArrival) {
    PlantShortExits(kLastMap, {{kMap, {{10, 7, 0x0802, 0x40, 0x41}}}});
    EXPECT_EQ(Check(), Merge({Word(0x0200078E, 1), Word(0x02001F64, 0x0802), Word(0x02001F60, 0x4140),
                              {{0x02000084, 1}}, MapChangeAsked(), PositionsStored(10, 7)}));
}

TEST_F(FieldExitsTest, LongExitsWriteTheSameFieldsInTheirOwnOrder) {
    EmuMapWrite8(0x0200078F, 0xAA);  // a long exit writes the marker's low byte only
    PlantLongExits(kLastMap, {{kMap, {{8, 7, 0x04, 0x2410, 0x21, 0x22}}}});
    const Changes field = Check();
    EXPECT_EQ(field, Merge({{{0x0200078E, 1}}, Word(0x02001F64, 0x2410), Word(0x02001FC0, 0x2221),
                            {{0x02000743, 2}, {0x02000744, 2}, {0x020011FA, 0x80}, {0x02000084, 1},
                             {0x0200001A, 4}, {0x02000026, 2}},
                            MapChangeAsked(), PositionsStored(10, 7)}));

    ClearExitOutputs();
    PlantLongExits(kLastMap, {{kMap, {{10, 5, 0x83, 0x0001, 0x30, 0x31}}}});
    const Changes world = Check();
    EXPECT_EQ(world, Merge({{{0x0200078E, 1}}, Word(0x02001F64, 0x0001), Word(0x02001F60, 0x3130),
                            {{0x02000084, 1}, {0x0200001A, 3}, {0x02000026, 0}, {0x02000028, 2}},
                            MapChangeAsked(), PositionsStored(10, 7)}));
    EXPECT_EQ(EmuMapRead8(0x0200078F), 0xAA);
}

TEST_F(FieldExitsTest, TheFirstMatchingShortEntryWins) {
    PlantShortExits(kLastMap, {{kMap - 1, {{10, 7, 0x0011, 0, 0}}},
                               {kMap, {{7, 10, 0x0012, 0, 0}, {10, 7, 0x0013, 0, 0}, {10, 7, 0x0014, 0, 0}}},
                               {kMap + 1, {{10, 7, 0x0015, 0, 0}}}});
    Check();
    EXPECT_EQ(wram::kDestinationMap.Get(), 0x0013);
    EXPECT_EQ(EmuMapRead8(kFadeControl), 0x90) << "the map change is asked for";
}

TEST_F(FieldExitsTest, LongRowsAndColumnsCoverTheirTiles) {
    struct Case {
        uint8_t span;
        uint8_t leaderX, leaderY;
        bool taken;
    } const cases[] = {
        {0x03, 9, 7, false}, {0x03, 10, 7, true}, {0x03, 13, 7, true}, {0x03, 14, 7, false}, {0x03, 12, 8, false},
        {0x00, 10, 7, true}, {0x00, 11, 7, false},
        {0x82, 10, 6, false}, {0x82, 10, 7, true}, {0x82, 10, 9, true}, {0x82, 10, 10, false}, {0x82, 11, 8, false},
    };
    for (const Case& c : cases) {
        wram::kMapLoadPending.Set(0);
        wram::kDestinationMap.Set(0);
        PlantLongExits(kLastMap, {{kMap, {{10, 7, c.span, 0x0020, 0, 0}}}});
        PlaceLeader(c.leaderX, c.leaderY);
        Check();
        EXPECT_EQ(wram::kDestinationMap.Get() == 0x0020, c.taken)
            << "span " << std::hex << int(c.span) << std::dec << " at " << int(c.leaderX) << "," << int(c.leaderY);
    }
}

TEST_F(FieldExitsTest, ALongExitRunsFirstAndTheShortScanStillRuns) {
    PlantLongExits(kLastMap, {{kMap, {{9, 7, 0x02, 0x0030, 1, 1}}}});
    PlantShortExits(kLastMap, {{kMap, {{10, 7, 0x0031, 2, 2}}}});
    const Changes got = Check();
    // Both exits ask for the map change and store the positions; the short one's arrival wins.
    EXPECT_EQ(got.at(kFadeControl), 0x90);
    EXPECT_EQ(got.at(kLeaderStoredTile), 10);
    EXPECT_EQ(wram::kDestinationMap.Get(), 0x0031);
    EXPECT_EQ(EmuMapRead16(0x02001FC0), 0x0202);
}

TEST_F(FieldExitsTest, NothingIsTakenWhileTheFieldIsNotReady) {
    PlantShortExits(kLastMap, {{kMap, {{10, 7, 0x0040, 0, 0}}}});
    PlantLongExits(kLastMap, {{kMap, {{10, 7, 0x00, 0x0041, 0, 0}}}});
    struct Case {
        const char* what;
        uint32_t address;
        uint8_t value;
    } const cases[] = {
        {"exit latch", 0x02000084, 1},          {"main menu request", 0x02000059, 1},
        {"exit block", 0x02000085, 1},          {"battle request", 0x02000056, 1},
        {"x between tiles", kLeaderRecord + 3, 0xA8},  {"y between tiles", kLeaderRecord + 6, 0x71},
        {"script offset low", 0x020000E5, 1},  {"script offset high", 0x020000E6, 1},
        {"script bank", 0x020000E7, 0xFB},
    };
    for (const Case& c : cases) {
        PlaceLeader(10, 7);
        wram::kEventAddressHigh.Set(0xFA);
        const uint8_t saved = EmuMapRead8(c.address);
        EmuMapWrite8(c.address, c.value);
        EmuSetA(0x7777);
        const Changes got = Check();
        EXPECT_TRUE(got.empty()) << c.what;
        EXPECT_TRUE(PendingCallLog().empty()) << c.what;
        EXPECT_EQ(EmuGetA(), 0) << c.what;
        EmuMapWrite8(c.address, saved);
    }

    // With bit 2 of 0x020000B8 set, exits work only while 0x020000B2 is 1.
    EmuMapWrite8(0x020000B8, 0x04);
    EmuMapWrite8(0x020000B2, 2);
    EXPECT_TRUE(Check().empty());
    EmuMapWrite8(0x020000B2, 1);
    Check();
    EXPECT_EQ(wram::kDestinationMap.Get(), 0x0040);
}

TEST_F(FieldExitsTest, ReversedOrRaggedRangesEnd) {
    // Reversed: no exits. Ragged (one byte short of a second entry): the whole entry only.
    exit_tables::PlantDirectoryWord(kPlantedShortExitTable, kMap, 0x0100);
    exit_tables::PlantDirectoryWord(kPlantedShortExitTable, kMap + 1, 0x00F0);
    RomImageSandbox::Plant(kPlantedShortExitTable + 0x00F0, "0a0710000000");  // inside the reversed range
    exit_tables::PlantDirectoryWord(kPlantedLongExitTable, kMap, 0x0200);
    exit_tables::PlantDirectoryWord(kPlantedLongExitTable, kMap + 1, 0x0200 + 7 + 6);
    RomImageSandbox::Plant(kPlantedLongExitTable + 0x0200, "01070000010000");  // row at (1, 7): not reached
    RomImageSandbox::Plant(kPlantedLongExitTable + 0x0207, "0a070000060000");  // would match, but is cut
    EXPECT_EQ(Check(), (Changes{{0x02000026, 9}}));  // only the scan's scratch of the first entry
    EXPECT_TRUE(PendingCallLog().empty());

    // Offsets at the end of the 16-bit range stay inside the image and end too.
    exit_tables::PlantDirectoryWord(kPlantedShortExitTable, kMap, 0xFFFA);
    exit_tables::PlantDirectoryWord(kPlantedShortExitTable, kMap + 1, 0xFFFF);
    Check();
    EXPECT_TRUE(PendingCallLog().empty());
}

TEST_F(FieldExitsTest, SavingTheReturnPointAndGoingBackToIt) {
    // Leave map 5 at (10, 7), moving with byte +23 = 1, through an exit that saves the place.
    EmuMapWrite8(kLeaderRecord + 23, 0x01);
    PlantShortExits(kLastMap, {{kMap, {{10, 7, 0x0210, 3, 4}}}});
    Check();
    EXPECT_EQ(wram::kReturnPoint.map.Get(), kMap);
    EXPECT_EQ(wram::kReturnPoint.x.Get(), 10);
    EXPECT_EQ(wram::kReturnPoint.y.Get(), 7);
    EXPECT_EQ(wram::kReturnPoint.movement.Get(), 1);
    EXPECT_EQ(cMobileAdditionalParam::GetExtraByte(), 2);
    EXPECT_EQ(wram::kDestinationMap.Get(), 0x0210);

    // On map 7 an exit to 0x1FF goes back: facing away (0x83), one tile left of the saved x.
    ClearExitOutputs();
    wram::kFieldMapNumber.Set(7);
    PlaceLeader(1, 1);
    PlantShortExits(kLastMap, {{7, {{1, 1, 0xC9FF, 0x55, 0x55}}}});
    const Changes got = Check();
    EXPECT_EQ(got, Merge({{{0x0200078E, 1}}, Word(0x02001F64, 0xC805), {{0x02001F68, 0x83}}, {{0x02001F6B, 9}},
                          {{0x02000743, 0x83}, {0x02000745, 0x08}}, Word(0x02001F66, 0x0709),
                          {{0x020011FA, 0x80}, {0x02000084, 1}}, MapChangeAsked(), PositionsStored(1, 1)}));
}

TEST_F(FieldExitsTest, ALongExitBackToAFieldMapTakesTheShortExitsSteps) {
    wram::kReturnPoint.map.Set(0x0033);
    wram::kReturnPoint.x.Set(20);
    wram::kReturnPoint.y.Set(21);
    wram::kReturnPoint.movement.Set(0x02);
    cMobileAdditionalParam::SetExtraByte(3);  // one tile up
    PlantLongExits(kLastMap, {{kMap, {{10, 7, 0x00, 0x09FF, 0, 0}}}});
    EXPECT_EQ(Check(), Merge({{{0x0200078E, 1}, {0x02001F68, 0x80}, {0x02001F6C, 20}, {0x02000743, 0x80},
                               {0x02000745, 0x08}, {0x020011FA, 0x80}, {0x02000084, 1}},
                              Word(0x02001F64, 0x0833), Word(0x02001F66, 20 | 20 << 8), MapChangeAsked(),
                              PositionsStored(10, 7)}));

    // The latch keeps the next frame from taking the exit again.
    EXPECT_TRUE(Check().empty());
}

TEST_F(FieldExitsTest, ReturnsToTheWorldMap) {
    for (bool isLong : {false, true}) {
        ClearExitOutputs();
        wram::kReturnPoint.facing.Set(0);
        wram::kReturnPoint.map.Set(0x0001);
        wram::kReturnPoint.x.Set(0x40);
        wram::kReturnPoint.y.Set(0x41);
        wram::kReturnPoint.movement.Set(0x00);
        cMobileAdditionalParam::SetExtraByte(1);
        if (isLong) {
            PlantShortExits(kLastMap, {});
            PlantLongExits(kLastMap, {{kMap, {{10, 7, 0x00, 0x05FF, 0, 0}}}});
        } else {
            PlantLongExits(kLastMap, {});
            PlantShortExits(kLastMap, {{kMap, {{10, 7, 0x05FF, 0, 0}}}});
        }
        // Facing away from direction 0, one tile down, and the world arrival from there.
        // Only the long exit stores the character positions.
        EXPECT_EQ(Check(), Merge({{{0x0200078E, 1}, {0x02001F68, 0x82}, {0x02001F6C, 0x42}, {0x02000084, 1}},
                                  Word(0x02001F64, 0x0401), Word(0x02001F60, 0x4240), MapChangeAsked(),
                                  isLong ? PositionsStored(10, 7) : Changes{}}))
            << (isLong ? "long" : "short");
    }
}

TEST_F(FieldExitsTest, ArrivalStepsByTheStoredValue) {
    struct Case {
        uint8_t stored;
        int dx, dy;
    } const cases[] = {{0, 0, 0},  {1, 0, 1},   {2, -1, 0}, {3, 0, -1}, {4, 1, 0}, {5, -1, 1},
                       {6, -1, -1}, {7, 1, -1}, {8, 1, 1},  {9, 0, 0},  {200, 0, 0}, {255, 0, 0}};
    for (const Case& c : cases) {
        wram::kReturnPoint.x.Set(0);  // wraps below 0
        wram::kReturnPoint.y.Set(255);
        wram::kReturnPoint.movement.Set(0x07);
        cMobileAdditionalParam::SetExtraByte(c.stored);
        EmuSetX(0xABCD);
        FldSetArrivalFacing();
        EXPECT_EQ(wram::kReturnPoint.x.Get(), uint8_t(0 + c.dx)) << int(c.stored);
        EXPECT_EQ(wram::kReturnPoint.y.Get(), uint8_t(255 + c.dy)) << int(c.stored);
        EXPECT_EQ(wram::kReturnPoint.facing.Get(), 0x81);  // direction 3 reversed
        EXPECT_EQ(EmuGetX(), 0xABCD);
        EXPECT_EQ(cMobileAdditionalParam::GetExtraByte(), c.stored);  // stored as it was
    }
}

TEST_F(FieldExitsTest, SaveReturnPointStoresTheMovementBytePlusOneUnmasked) {
    wram::kFieldMapNumber.Set(0x1234);
    PlaceLeader(3, 4);
    EmuMapWrite8(kLeaderRecord + 23, 0xFF);
    FldSaveReturnPoint();
    EXPECT_EQ(wram::kReturnPoint.map.Get(), 0x0034);
    EXPECT_EQ(EmuMapRead16(0x02001F6B), 0x0403);
    EXPECT_EQ(wram::kReturnPoint.movement.Get(), 0xFF);
    EXPECT_EQ(cMobileAdditionalParam::GetExtraByte(), 0);
    EXPECT_EQ(EmuGetA() & 0xFF, 0xFF);

    EmuMapWrite8(kLeaderRecord + 23, 0x10);
    FldSaveReturnPoint();
    EXPECT_EQ(cMobileAdditionalParam::GetExtraByte(), 0x11);
}

}  // namespace

}  // namespace field_exits_test
