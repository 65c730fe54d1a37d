// The world map's forced way out to the field and the event colour of world map 0.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/navigation_screens.h"
#include "common/pending_call.h"
#include "game/worldmap/worldmap_exit.h"
#include "game/worldmap/worldmap_work.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace worldmap_exit_test {

namespace {

uint8_t B(uint32_t a) { return EmuMapRead8(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
uint16_t W(uint32_t a) { return EmuMapRead16(a); }
void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

// Tests here write to fixed addresses in the emulated memory, so the fixture copies both RAM areas
// and the data bank before each test and puts them back afterwards. Only work RAM is zeroed:
// internal RAM keeps its earlier contents, so a test must set the bytes there that it relies on.
class WorldMapExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        savedBank_ = EmuRegisterFileHost()[kEmuRegDataBank];
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        // Reset before and after each test, so that nothing left pending passes from one test to
        // the next.
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), savedWram_.size());
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), savedIram_.size());
        EmuRegisterFileHost()[kEmuRegDataBank] = savedBank_;
        PendingReset();
    }
    std::vector<uint8_t> savedWram_, savedIram_;
    uint8_t savedBank_ = 0;
};

TEST_F(WorldMapExitTest, ExitAsksForMapThreeAfterTheRestoreAndClearsOnlyTheBattleBit) {
    // The saved work block holds other values for the places the exit writes, were they in it.
    for (uint32_t a = 0x0200F120; a < 0x0200F800; ++a) SetB(a, 0x77);
    SetW(0x02001F64, 0x0001);
    // With all bits set beforehand, 0xFD afterwards proves that bit 1 alone was cleared.
    SetB(0x020011F6, 0xFF);
    // This byte, the next one and the data bank start non-zero, so the zeros expected below can
    // only come from the exit.
    SetB(0x03007200, 0x81);
    SetB(0x0300720C, 0xF2);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    navscreens::Screens screens;
    UiNaviMapOpen();
    // Opened first, since a marker that was never open would also read as null at the end.
    UiNaviMapMarkerOpen(1);
    WmExitToFieldMap();
    EXPECT_EQ(B(0x03007100), 0x80);
    EXPECT_EQ(B(0x03007200), 0x00);
    EXPECT_EQ(B(0x0300720C), 0x00);
    EXPECT_EQ(B(0x02000520), 0x77);  // the work block came back
    EXPECT_EQ(W(0x02001F64), 0x0003);
    EXPECT_EQ(B(0x020011FD), 0x2E);
    EXPECT_EQ(B(0x020011FE), 0x00);
    EXPECT_EQ(B(0x020011FF), 0xFA);
    EXPECT_EQ(B(0x020011F6), 0xFD);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x00);
    EXPECT_EQ(screens.Marker(1), nullptr) << "the markers closed";
}

// When both conditions hold, colours 214 to 216 take the value of colour 209: colour 215 goes from
// 0x10D7 to 0x10D1.
TEST_F(WorldMapExitTest, EventColourOnlyOnWorldMapZeroWithFlag158) {
    struct Case {
        uint32_t map;
        bool flag;
        bool copied;
    };
    const Case cases[] = {{0, true, true}, {0, false, false}, {1, true, false}, {1, false, false}};
    for (const Case& c : cases) {
        // Refilled for each case because a copy changes the palette; distinct values reveal a
        // wrong source index.
        for (uint32_t k = 0; k < 256; ++k) SetW(0x0200E000 + 2 * k, 0x1000 + k);
        SetW(0x02001F64, c.map);
        // The clear case sets every bit except 6, so testing the wrong bit would fail.
        SetB(0x02001E93, c.flag ? 0x40 : 0xBF);  // bit 6 is event flag 158
        WmCopyEventPaletteColour();
        for (uint32_t k = 0; k < 256; ++k) {
            const bool target = k >= 214 && k <= 216;
            const uint16_t want = (target && c.copied) ? 0x1000 + 209 : 0x1000 + k;
            ASSERT_EQ(W(0x0200E000 + 2 * k), want) << "map " << c.map << " flag " << c.flag << " colour " << k;
        }
    }
}

}  // namespace

}  // namespace worldmap_exit_test
