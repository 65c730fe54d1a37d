// List row scrolling through the ring of five row slots, the item list redraw state, the
// charge gauge's cells and the list position marker.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/window_cells.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace window_text_scroll_test {

using window_cells::CellRow;
using window_cells::Row;

constexpr uint32_t kSlot = 0x02007AD0;
constexpr uint32_t kUploadRequest = 0x02007B7C;
constexpr uint32_t kUploadAddress = 0x02007B7D;
constexpr uint32_t kSteps = 0x02007B7B;
constexpr uint32_t kQueue = 0x02007B95;
constexpr uint32_t kMarkerY = 0x02007B84;

class ListScrolling : public window_cells::WindowCellsTest {
protected:
    // Item row r's first entry gets id r (below 0xFF), count 1.
    static void NumberItemRows() {
        for (uint32_t r = 0; r < 144; ++r) {
            const uint32_t at = EmuGetWorkArea() + 10 * r;
            EmuWrite8(at, r & 0x7F, 0), EmuWrite8(at + 3, 1, 0);
        }
    }
    static uint8_t DrawnItemId() { return EmuMapRead8(0x02005756 + 5); }
    static void Run(void (*routine)(), uint32_t a) {
        emu::Put<16>(emu::kA, a);
        routine();
    }
};

TEST_F(ListScrolling, ForwardDrawsTheNewBottomRowIntoTheOffScreenSlot) {
    NumberItemRows();
    EmuMapWrite8(kSlot, 4);
    EmuMapWrite8(kSteps, 9);
    EmuMapWrite16(kMarkerY, 100);
    Run(BMenuScrollDown10, 140);
    EXPECT_EQ(DrawnItemId(), 143 & 0x7F) << "row 143, the last of the list";
    EXPECT_EQ(EmuMapRead16(kUploadAddress), 0x5D00) << "slot 4's VRAM row";
    EXPECT_EQ(EmuMapRead8(kUploadRequest), 1);
    EXPECT_EQ(EmuMapRead8(kSlot), 0) << "slot 4 forward wraps to 0";
    EXPECT_EQ(EmuMapRead8(kQueue), 23);
    EXPECT_EQ(EmuMapRead8(kQueue + 1), 10);
    EXPECT_EQ(EmuMapRead8(kSteps), 3);
    EXPECT_EQ(EmuMapRead16(kMarkerY), 98);
}

TEST_F(ListScrolling, BackDrawsTheNewTopRow) {
    NumberItemRows();
    EmuMapWrite8(kSlot, 0);
    EmuMapWrite16(kMarkerY, 100);
    Run(BMenuScrollUp10, 7);
    EXPECT_EQ(DrawnItemId(), 7);
    EXPECT_EQ(EmuMapRead16(kUploadAddress), 0x5C00);
    EXPECT_EQ(EmuMapRead8(kSlot), 4) << "slot 0 back wraps to 4";
    EXPECT_EQ(EmuMapRead8(kQueue), 24);
    EXPECT_EQ(EmuMapRead16(kMarkerY), 102);
    // Forward then back returns the slot.
    Run(BMenuScrollDown10, 8);
    Run(BMenuScrollUp10, 7);
    EXPECT_EQ(EmuMapRead8(kSlot), 4);
}

TEST_F(ListScrolling, EveryListQueuesItsOwnStateAfterTheScroll) {
    struct Case { void (*forward)(); void (*back)(); void (*prepare)(); uint8_t state; };
    for (const Case& c : {Case{BMenuScrollDown27, BMenuScrollUp27, BMenuScrollPrepare27, 27},
                          Case{BMenuScrollDown48, BMenuScrollUp48, BMenuScrollPrepare48, 48},
                          Case{BMenuScrollDown14, BMenuScrollUp14, BMenuScrollPrepare14, 14},
                          Case{BMenuScrollDown30, BMenuScrollUp30, BMenuScrollPrepare30, 30},
                          Case{BMenuScrollDown45, BMenuScrollUp45, BMenuScrollPrepare45, 45},
                          Case{BMenuScrollDown10, BMenuScrollUp10, BMenuScrollPrepare10, 10}}) {
        EmuMapWrite16(kMarkerY, 50);
        for (void (*step)() : {c.forward, c.back, c.prepare}) {
            EmuMapWrite8(kSteps, 0);
            EmuMapWrite8(kQueue + 1, 99);
            Run(step, 1);
            EXPECT_EQ(EmuMapRead8(kSteps), 3) << int(c.state);
            EXPECT_EQ(EmuMapRead8(kQueue + 1), c.state);
        }
        if (c.state != 10) {
            EXPECT_EQ(EmuMapRead16(kMarkerY), 50) << "only the item list moves the held marker";
        }
    }
}

// A damaged slot byte would index past the five VRAM rows.
TEST_F(ListScrolling, ASlotPastTheRingCountsAsSlotZero) {
    EmuMapWrite8(kSlot, 9);
    Run(BMenuScrollDown27, 0);
    EXPECT_EQ(EmuMapRead16(kUploadAddress), 0x5C00);
    EXPECT_EQ(EmuMapRead8(kSlot), 1);
    EmuMapWrite8(kSlot, 200);
    BMenuQueueListRowUpload();
    EXPECT_EQ(emu::Get<16>(emu::kX), 0u);
}

TEST_F(ListScrolling, RedrawStateFillsTheFourVisibleSlotsOneAFrame) {
    NumberItemRows();
    EmuMapWrite8(0x02007B78, 4);
    EmuMapWrite8(0x02007B79, 3);
    EmuMapWrite8(0x02007B7A, 20);
    EmuMapWrite8(kQueue, 49);
    const uint16_t slots[4] = {0x5CC0, 0x5D00, 0x5C00, 0x5C40};
    for (int frame = 0; frame < 4; ++frame) {
        EmuMapWrite8(kUploadRequest, 0);  // the frame's upload took the row
        BMenuRedrawItemListRows();
        EXPECT_EQ(DrawnItemId(), 20 + frame);
        EXPECT_EQ(EmuMapRead16(kUploadAddress), slots[frame]) << frame;
        EXPECT_EQ(EmuMapRead8(kUploadRequest), 1);
        EXPECT_EQ(EmuMapRead8(kQueue), frame < 3 ? 49 : 2) << frame;
    }
}

class ChargeGauge : public window_cells::WindowCellsTest {};

// The state 55 handler's use: both halves from the charge value, Y from 0.
TEST_F(ChargeGauge, HalvesFromTheChargeValue) {
    auto gauge = [](uint32_t v) {
        emu::Put<16>(emu::kY, 0);
        emu::Put<16>(emu::kA, v);
        if (v < 0x80) {
            BMenuDrawGaugeHalf();
            emu::Put<16>(emu::kA, 0x10);
            BMenuFillGaugeHalf();
        } else {
            emu::Put<16>(emu::kA, 0x18);
            BMenuFillGaugeHalf();
            emu::Put<16>(emu::kA, v);
            BMenuDrawGaugeHalf();
        }
        return CellRow(0x02007A46, 8);
    };
    auto cells = [](std::vector<uint8_t> tiles) {
        Row r;
        for (uint8_t t : tiles) r.push_back(static_cast<uint16_t>(0x2100 | t));
        return r;
    };
    EXPECT_EQ(gauge(0), cells({0x11, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10}));
    EXPECT_EQ(gauge(0x7F), cells({0x18, 0x18, 0x18, 0x18, 0x10, 0x10, 0x10, 0x10}));
    EXPECT_EQ(gauge(0x80), cells({0x18, 0x18, 0x18, 0x18, 0x11, 0x10, 0x10, 0x10}));
    EXPECT_EQ(gauge(0xFF), cells({0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18}));
    EXPECT_EQ(gauge(0x2C), cells({0x18, 0x14, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10}));
    EXPECT_EQ(emu::Get<16>(emu::kY), 16u);
    EXPECT_EQ(emu::Get<16>(emu::kX), 4u * 11 + 4 + 4) << "pattern 11, then the fill half adds 4";
}

class ListMarker : public window_cells::WindowCellsTest {
protected:
    static void Place(uint32_t top, uint32_t last, uint32_t scale) {
        EmuMapWrite8(0x02000036, last);
        EmuMapWrite16(0x0200002E, scale);
        emu::Put<16>(emu::kA, top);
        BMenuPlaceListMarker();
    }
    static std::vector<uint8_t> Record() {
        return {EmuMapRead8(0x020088C3), EmuMapRead8(0x020088C4), EmuMapRead8(0x020088C5), EmuMapRead8(0x020088C6)};
    }
};

TEST_F(ListMarker, HeightAndShapeFromTheTopRow) {
    struct Case { uint8_t top, last; uint16_t scale; uint8_t y, shape; };
    for (const Case& c : {Case{0, 140, 0x2B, 153, 1}, Case{140, 140, 0x2B, 176, 2}, Case{8, 8, 0x300, 177, 2},
                          Case{16, 16, 0x180, 177, 2}, Case{124, 124, 0x31, 176, 2}, Case{70, 140, 0x2B, 164, 0},
                          Case{0, 0, 0x2B, 153, 1}}) {
        EmuMapWrite8(0x020088C3, 0);
        Place(c.top, c.last, c.scale);
        EXPECT_EQ(Record(), (std::vector<uint8_t>{1, 240, c.y, c.shape})) << int(c.top) << " of " << int(c.last);
    }
    Place(3, 8, 0x300);
    EXPECT_EQ(Record()[0], 2) << "a second placement counts on";
}

TEST_F(ListMarker, SixteenBitMultiply) {
    EmuMapWrite16(0x0200002C, 0x00FF);
    EmuMapWrite16(0x0200002E, 0xFFFF);
    BMenuMultiply8x16();
    EXPECT_EQ(EmuMapRead16(0x02000030) | EmuMapRead16(0x02000032) << 16, 0xFFu * 0xFFFFu);
    EXPECT_EQ(emu::Get<16>(emu::kX), 0u);
    EXPECT_EQ(EmuMapRead16(0x0200002E), 0xFF00);
    EXPECT_EQ(EmuMapRead16(0x02000034), 0x00FF);
}

}  // namespace window_text_scroll_test
