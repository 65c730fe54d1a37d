// World-map work block and zero-page copies, and the display reset of a view opening.
#include <gtest/gtest.h>

#include "support/touch_overlay.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "game/worldmap/worldmap_work.h"
#include "machine/cpu_state.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"

namespace worldmap_work_test {

namespace {

uint8_t B(uint32_t a) { return EmuMapRead8(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
// Returns a reference into the emulated register file, so the tests set the bank and read it back
// through the same accessor.
uint8_t& DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }

// Gives each test its own work RAM, line tables, data bank and flags, and puts back what it found.
// Internal RAM is saved and restored too but gets no pattern, so a test that checks registers
// there has to fill them first.
class WorldMapWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        savedTables_ = EmuLineTables;
        // A pattern everywhere, so that untouched bytes are told from cleared ones.
        for (uint32_t i = 0; i < kEmuWorkRamSize; ++i) EmuMemory::WorkRam()[i] = static_cast<uint8_t>(i * 7 + 3);
        PendingReset();
        savedBank_ = DataBank();
        savedFlags_ = EmuFlags;
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), savedWram_.size());
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), savedIram_.size());
        EmuLineTables = savedTables_;
        DataBank() = savedBank_;
        EmuFlags = savedFlags_;
        PendingReset();
    }
    // The bytes are copied out one by one, so a snapshot keeps the old contents as the expected
    // value after the area is overwritten.
    std::vector<uint8_t> Snapshot(uint32_t from, uint32_t count) {
        std::vector<uint8_t> v(count);
        for (uint32_t i = 0; i < count; ++i) v[i] = B(from + i);
        return v;
    }
    std::vector<uint8_t> savedWram_, savedIram_;
    decltype(EmuLineTables) savedTables_{};
    uint8_t savedBank_ = 0;
    uint32_t savedFlags_ = 0;
};

// The block is 1760 (0x6E0) bytes, 0x02000520 to 0x02000BFF, and its copy fills 0x0200F120 to
// 0x0200F7FF. Both routines leave A at 0x06DF, the size less one, with X one past the source and Y
// one past the destination, so X and Y trade values between save and restore.
TEST_F(WorldMapWorkTest, WorkBlockSaveScribbleRestoreIsExactAndKeepsItsNeighbours) {
    const auto block = Snapshot(0x02000520, 1760);
    // These four bytes touch the two areas on either side; a copy that runs one byte too far or
    // starts one too early changes one of them.
    const uint8_t before = B(0x0200051F), after = B(0x02000C00);
    const uint8_t saveBefore = B(0x0200F11F), saveAfter = B(0x0200F800);
    DataBank() = 0x7E;
    EmuFlags = 3;  // carry and negative
    WmSaveWorkBlock();
    EXPECT_EQ(EmuGetA(), 0x06DF);
    EXPECT_EQ(EmuGetX(), 0x0C00);
    EXPECT_EQ(EmuGetY(), 0xF800);
    EXPECT_EQ(Snapshot(0x0200F120, 1760), block);
    // Without this overwrite, a restore that did nothing would still match the snapshot.
    for (uint32_t a = 0x02000520; a < 0x02000C00; ++a) SetB(a, 0xA5);
    EmuFlags = 0;
    WmRestoreWorkBlock();
    EXPECT_EQ(Snapshot(0x02000520, 1760), block);
    EXPECT_EQ(EmuGetA(), 0x06DF);
    EXPECT_EQ(EmuGetX(), 0xF800);
    EXPECT_EQ(EmuGetY(), 0x0C00);
    EXPECT_EQ(B(0x0200051F), before);
    EXPECT_EQ(B(0x02000C00), after);
    EXPECT_EQ(B(0x0200F11F), saveBefore);
    EXPECT_EQ(B(0x0200F800), saveAfter);
    EXPECT_EQ(DataBank(), 0x7E);
    EXPECT_EQ(EmuFlags, 0u);
}

// Whether the compass was still up when the navigation map was closed.

TEST_F(WorldMapWorkTest, RestoreClosesTheOverlaysThenMarkersOneZeroTwo) {
    touchoverlay::Overlay overlay;
    // The compass must really open here, or finding it closed after the restore would prove
    // nothing.
    ASSERT_NE(UiFieldCompassOpen(), nullptr);
    UiNaviMapOpen();
    for (int n = 0; n < 3; ++n) UiNaviMapMarkerOpen(n);
    // Besides copying the block back, the restore takes down the map, the compass and the markers.
    WmRestoreWorkBlock();
    EXPECT_EQ(UiNaviMapIsActive(), 0) << "the map";
    EXPECT_FALSE(overlay.Live(touchoverlay::kCompassRow)) << "the compass";
    for (int row : {237, 238, 239}) EXPECT_FALSE(overlay.Live(row)) << "the markers";
}

// The 256-byte backup at 0x02000A00 lies inside the work block (0x02000520 to 0x02000BFF), so a
// work block restore made between these two calls would replace it with the bytes of the older
// block save.
TEST_F(WorldMapWorkTest, ZeroPageSaveScribbleRestoreIsExact) {
    const auto page = Snapshot(0x02000000, 256);
    const uint8_t pageNext = B(0x02000100), backupNext = B(0x02000B00);
    DataBank() = 0x12;
    EmuFlags = 2;
    // Only the low byte of Y survives the save: 0x1234 comes back as 0x0034.
    EmuSetY(0x1234);
    WmSaveZeroPage();
    EXPECT_EQ(Snapshot(0x02000A00, 256), page);
    EXPECT_EQ(EmuGetA(), 0x0100);
    EXPECT_EQ(EmuGetX(), 0x00F0);
    EXPECT_EQ(EmuGetY(), 0x0034);
    for (uint32_t a = 0x02000000; a < 0x02000100; ++a) SetB(a, 0x5A);
    WmRestoreZeroPage();
    EXPECT_EQ(Snapshot(0x02000000, 256), page);
    EXPECT_EQ(B(0x02000100), pageNext);
    EXPECT_EQ(B(0x02000B00), backupNext);
    EXPECT_EQ(DataBank(), 0x12);
    EXPECT_EQ(EmuFlags, 2u);
}

TEST_F(WorldMapWorkTest, ResetWritesTheRegisterTableAndClearsTheViewAreas) {
    // 0x99 is not among the expected values below, so a register still holding it was not written.
    for (uint32_t a = 0x03007100; a < 0x03007134; ++a) SetB(a, 0x99);
    for (uint32_t a = 0x03007200; a < 0x0300720D; ++a) SetB(a, 0x99);
    // The reset leaves the bank at 0, unlike the copy routines, which keep the caller's; starting
    // from a nonzero bank makes that visible.
    DataBank() = 0x7E;
    WmResetVideoRegisters();
    struct Case {
        uint32_t address;
        uint8_t value;
    };
    const Case cases[] = {
        {0x0300720C, 0x00}, {0x03007101, 0x03}, {0x03007102, 0x00}, {0x03007103, 0x00}, {0x03007105, 0x07},
        {0x03007106, 0x00}, {0x03007107, 0x40}, {0x03007108, 0x45}, {0x03007109, 0x4C}, {0x0300710A, 0x00},
        {0x0300710B, 0x55}, {0x0300710C, 0x00}, {0x03007111, 0x00}, {0x03007112, 0x00}, {0x03007115, 0x80},
        {0x0300711A, 0x00}, {0x03007123, 0x33}, {0x03007124, 0x00}, {0x03007125, 0x33}, {0x03007126, 0x08},
        {0x03007127, 0xF7}, {0x03007128, 0x00}, {0x0300712B, 0x00}, {0x0300712C, 0x13}, {0x0300712D, 0x10},
        {0x0300712E, 0x13}, {0x0300712F, 0x10}, {0x03007130, 0x02}, {0x03007131, 0x23}, {0x03007132, 0xE0},
        {0x03007133, 0x00}, {0x03007200, 0x00}, {0x03007201, 0xFF}, {0x03007202, 0x00}, {0x03007207, 0x00},
        {0x0300720B, 0x00},
    };
    for (const Case& c : cases) EXPECT_EQ(B(c.address), c.value) << std::hex << c.address;
    // Registers outside the table keep their values: BG1 scroll and the mode-7 matrix.
    EXPECT_EQ(B(0x0300710D), 0x99);
    EXPECT_EQ(B(0x0300711B), 0x99);
    EXPECT_EQ(B(0x02000018), static_cast<uint8_t>(0x18 * 7 + 3));
    // The clear starts at 0x19, so 0x18 still holds its pattern value 0xAB (24 * 7 + 3 = 171).
    // ASSERT stops at the first byte that is not zero instead of reporting up to 231 of them.
    for (uint32_t a = 0x02000019; a <= 0x020000FF; ++a) ASSERT_EQ(B(a), 0) << std::hex << a;
    EXPECT_EQ(B(0x02000100), static_cast<uint8_t>(0x100 * 7 + 3));
    EXPECT_EQ(B(0x0200B5CF), static_cast<uint8_t>(0xB5CF * 7 + 3));
    // The second cleared area is 384 bytes long; the bytes just outside it keep their patterns,
    // 0xAC below and 0x33 above, both distinct from a cleared 0.
    for (uint32_t a = 0x0200B5D0; a <= 0x0200B74F; ++a) ASSERT_EQ(B(a), 0) << std::hex << a;
    EXPECT_EQ(B(0x0200B750), static_cast<uint8_t>(0xB750 * 7 + 3));
    EXPECT_EQ(DataBank(), 0x00);
    EXPECT_EQ(EmuGetX(), 0x0100);
    EXPECT_EQ(EmuGetA(), 0x007E);
}

}  // namespace

}  // namespace worldmap_work_test
