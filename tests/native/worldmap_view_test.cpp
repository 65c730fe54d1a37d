// The world map's view: scale tables and the sine table, the aerial and ground cameras
// with their line records, the display shadow of a frame, the screen flash and the data
// transfers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bridges/scene_floor.h"
#include "common/pending_call.h"
#include "store/pacing.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "native/field_mode.h"
#include "native/worldmap_view.h"
#include "render/blend.h"
#include "render/fade_controls.h"
#include "render/world3d_scene.h"
#include "render/world_scene.h"
#include "support/lzss_encoder.h"
#include "support/memory_snapshot.h"
#include "support/rom_image.h"

namespace worldmap_view_test {

namespace {

// The three tables sit back to back: 224 halfwords are 448 bytes (0x1C0), so the entry after PA's
// last one is PB's first, and all three end at 0x02000840. A write past a table's end would
// therefore land in the next table.
constexpr uint32_t kPa = 0x02000300, kPb = 0x020004C0, kPc = 0x02000680;

uint16_t W(uint32_t a) { return EmuMapRead16(a); }
void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

// Each test starts with zeroed memory below the ROM and ends with the machine state put back.
// Tests that plant ROM bytes also hold a RomImageSandbox, because the copy taken here stops at
// kEmuRomOffset.
class WorldMapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuRomOffset);
        std::memset(g_emuArena, 0, kEmuRomOffset);
        savedTables_ = EmuLineTables;
        savedPpu_ = EmuPpuRegisters;
        savedMode_ = EmuScreenMode;
        EmuLineTables.selector = 0;
        EmuInitLineTables();
        // A record of 46 bytes holds 23 halfword fields. The tests read up to field 19, the upper
        // half of the 32-bit value at field 18. World map set-up later changes the size to 40
        // bytes, which ends exactly after field 19.
        ASSERT_EQ(EmuSetLineRecordSize(46), 1);
        EmuDisplayShadow::Clear();
        WmFlashActive = WmDisplayOverride = WmHideArmed = WmEntryCountdown = 0;
        // These are the two control words the aerial tests expect in fields 1 and 3 of a line
        // record. They are planted because those tests call the camera directly, without the
        // refresh that would also set them.
        WmSkyBg1Cnt = 0x1109;
        WmSkyBg3Cnt = 0xB28D;
        PendingReset();
        // The count is cleared last, so what TearDown checks belongs to the test body and not to
        // the set-up above.
        EmuResetStrayCounts();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        EmuLineTables = savedTables_;
        EmuPpuRegisters = savedPpu_;
        EmuScreenMode = savedMode_;
        EmuDisplayShadow::Clear();
        // The flash sets the white fade, which lies outside the saved copies and so needs its own
        // reset.
        EmuSetWhiteFade(0, 0);
        WmFlashActive = WmDisplayOverride = WmHideArmed = WmEntryCountdown = 0;
        EXPECT_EQ(EmuStrayWriteCount(), 0u);
    }

    static uint16_t Primary(uint32_t line, uint32_t field) {
        return W(EmuLineTables.scrollBuffer + line * EmuLineTables.recordSize + 2 * field);
    }
    // The low halfword comes first. Both halves are widened to unsigned before the shift, so a
    // negative origin is rebuilt bit by bit and gets its sign only from the final cast.
    static int32_t Primary32(uint32_t line, uint32_t field) {
        return static_cast<int32_t>(uint32_t{Primary(line, field)} | uint32_t{Primary(line, field + 1)} << 16);
    }
    // Window records have a fixed size, independent of EmuSetLineRecordSize. Their fields follow
    // the GBA registers from WIN0H on: 0 and 1 are the window spans, 4 and 5 the inside and
    // outside masks, 6 mosaic, 8 the blend control and 10 the brightness step.
    static uint16_t Secondary(uint32_t line, uint32_t field) {
        return W(EmuLineTables.windowBuffer + line * kEmuWindowRecordSize + 2 * field);
    }
    static uint16_t LineDispcnt(uint32_t line) { return W(EmuLineTables.dispcntBuffer + 2 * line); }

    // Scale tables whose entries tell their table and line.
    static void PlantScales() {
        // Entry 10, for example, holds PA 210, PB -30 (stored as 0xFFE2) and PC 71. The different
        // slopes make a swapped table or an entry off by one show up as a wrong number.
        for (uint32_t i = 0; i < 224; ++i) {
            SetW(kPa + 2 * i, 200 + i);
            SetW(kPb + 2 * i, static_cast<uint16_t>(-(int)(3 * i)));
            SetW(kPc + 2 * i, 7 * i + 1);
        }
    }
    static void PlantLatches() {
        // The value has bit 10 set, so a camera that forgets to wrap the scroll to 10 bits gets a
        // different origin.
        EmuPpuRegisters.scroll[2] = 0x0412;  // mode-7 scroll X
        EmuPpuRegisters.scroll[3] = 0x0030;
        EmuPpuRegisters.scroll[5] = 5;  // background 2's vertical scroll: the sky
        EmuPpuRegisters.centreX = 0x0480;
        EmuPpuRegisters.centreY = 0x0010;
    }
    // The origin is centre minus full scroll, plus the scroll wrapped to 10 bits, in 1/256 pixels.
    // Here that is (0x6E + 0x12) * 256 = 128 * 256 = 32768.
    static int32_t XBase() { return (static_cast<int16_t>(0x0480 - 0x0412) + (0x0412 & 0x3FF)) * 256; }
    // The vertical scroll is already below 0x400, so it cancels out: (-32 + 48) * 256 = 4096,
    // which is the centre 0x10 in 1/256 pixels.
    static int32_t YBase() { return (static_cast<int16_t>(0x0010 - 0x0030) + (0x0030 & 0x3FF)) * 256; }

    MemorySnapshot saved_;
    EmuLineTablesState savedTables_{};
    EmuPpuRegistersState savedPpu_{};
    uint8_t savedMode_ = 0;
};

// ---- scale tables -------------------------------------------------------------------

struct RangeCase {
    uint16_t t, start, end, horizon;
};

TEST_F(WorldMapViewTest, SineTableHoldsTheFloorOfSineAndAbsoluteCosine) {
    // One table serves both functions: sine for 0 to 179 degrees, four zero bytes, then the
    // absolute cosine from index 184. Since neither half holds a sign, the user must supply it
    // from the quadrant.
    const uint8_t* s = WmSineTable();
    for (int i = 0; i < 180; ++i) {
        const double r = i * M_PI / 180.0;
        EXPECT_EQ(s[i], static_cast<int>(std::floor(255.0 * std::sin(r)))) << i;
        EXPECT_EQ(s[184 + i], static_cast<int>(std::floor(255.0 * std::fabs(std::cos(r))))) << i;
    }
    // 255 * sin 30 is 127.5 and 255 * cos 30 is about 220.8, so these two show that values are cut
    // down and not rounded.
    EXPECT_EQ(s[30], 127);
    EXPECT_EQ(s[184 + 30], 220);
    EXPECT_EQ(s[90], 255);
    EXPECT_EQ(s[184 + 90], 0);
    for (int i = 180; i < 184; ++i) EXPECT_EQ(s[i], 0);
}

TEST_F(WorldMapViewTest, FlatScalesFollowTheDivisionRuleAndPointTheLineTables) {
    // The inputs are packed halfwords at odd addresses: the dividend at 0x8B, the distance of the
    // first line at 0x8D, the end distance at 0x8F and the horizon at 0x87.
    SetW(0x0200008B, 0x9000);
    SetW(0x0200008D, 0x8FFF);
    SetW(0x0200008F, 0xFFFF);
    SetW(0x02000087, 224);
    SetW(kPb, 0x5555);
    NFldBuildFlatScales();
    // The distance starts at 0x8FFF and grows by (0xFFFF - 0x8FFF) / 224 = 128 a line. Its high
    // bytes run 0x8F, 0x90, 0x90, 0x91, and 36864 divided by 143, 144, 144 and 145 gives 257, 256,
    // 256 and 254.
    EXPECT_EQ(W(kPa), 257);
    EXPECT_EQ(W(kPa + 2), 256);
    EXPECT_EQ(W(kPa + 4), 256);
    EXPECT_EQ(W(kPa + 6), 254);
    uint16_t o = 0x8FFF;
    for (uint32_t i = 0; i < 224; ++i) {
        ASSERT_EQ(W(kPa + 2 * i), 0x9000 / (o >> 8)) << i;
        ASSERT_EQ(W(kPc + 2 * i), 0) << i;
        o = static_cast<uint16_t>(o + 128);
    }
    EXPECT_EQ(W(kPb), 0x5555);  // PB is not written
    // The pointers are the tables' offsets in work RAM: 768 is 0x300, the PA table, and 0x4C0 +
    // 448 is 0x680, the PC table. The second pointer of each pair lies 248 bytes, or 124 entries,
    // further on.
    EXPECT_EQ(W(0x020000A0), 768);
    EXPECT_EQ(W(0x020000A3), 768 + 248);
    EXPECT_EQ(W(0x020000AE), 0x4C0 + 448);
    EXPECT_EQ(W(0x020000B1), 0x4C0 + 448 + 248);
    EXPECT_EQ(W(0x020000A7), 0);  // M7B and M7D keep their pointers
    EXPECT_EQ(W(0x020000B5), 0);

    // Horizon 225: 223 lines, pointers of line 192.
    SetW(0x02000087, 225);
    // Entry 223 is the first one past the 223 lines, so this mark must survive.
    SetW(kPa + 2 * 223, 0x1234);
    NFldBuildFlatScales();
    // The flat builder falls back to 2 * 192 + 320 = 704 here, whereas the perspective builder
    // keeps 768 for the same horizon.
    EXPECT_EQ(W(0x020000A0), 2 * 192 + 320);
    EXPECT_EQ(W(kPa + 2 * 223), 0x1234);
}

TEST_F(WorldMapViewTest, PerspectiveScalesTurnWithTheHeadingQuadrant) {
    SetW(0x0200008B, 0x9000);
    SetW(0x0200008D, 0x8FFF);
    SetW(0x0200008F, 0xFFFF);
    SetW(0x02000087, 225);
    // Horizon 225 gives 223 lines, so the last entry of the table is a guard and must stay through
    // all four headings.
    SetW(kPa + 2 * 223, 0x4321);
    const struct {
        uint16_t heading;
        int sa, sb, sc;  // which of C or S, with sign: PA = sa C, PB = sb S, PC = sc S
    } cases[] = {{30, 1, 1, -1}, {90, -1, 1, -1}, {180, -1, -1, 1}, {300, 1, -1, 1}};
    for (const auto& c : cases) {
        SetW(0x02000073, c.heading);
        NFldBuildPerspectiveScales();
        // The table covers half a turn, so heading 300 reads index 120 (sine 220, cosine 127) and
        // the signs of the case list supply the rest. Its first line becomes PA 127, PB -220 and
        // PC 220.
        const uint32_t idx = c.heading % 180;
        const uint32_t m = WmSineTable()[idx], u = WmSineTable()[184 + idx];
        uint16_t o = 0x8FFF;
        // 28672 / 223 is 128.57 and is cut to 128, so the distance falls slightly short of its end
        // value on the last line.
        const uint16_t step = static_cast<uint16_t>((0xFFFF - 0x8FFF) / 223);
        for (uint32_t i = 0; i < 223; ++i) {
            const uint32_t q = 0x9000 / (o >> 8);
            // The sign is applied after the shift, and the order matters: 127 * 257 >> 8 is 127
            // and negates to -127, while shifting the negative product would give -128.
            const int s = static_cast<int>((m * q) >> 8), cc = static_cast<int>((u * q) >> 8);
            ASSERT_EQ(W(kPa + 2 * i), static_cast<uint16_t>(c.sa * cc)) << c.heading << " " << i;
            ASSERT_EQ(W(kPb + 2 * i), static_cast<uint16_t>(c.sb * s)) << c.heading << " " << i;
            ASSERT_EQ(W(kPc + 2 * i), static_cast<uint16_t>(c.sc * s)) << c.heading << " " << i;
            o = static_cast<uint16_t>(o + step);
        }
        EXPECT_EQ(W(kPa + 2 * 223), 0x4321);
    }
    // Heading 90: PA 0, PB = (255 q) >> 8; pointers of line 224 for all four tables.
    SetW(0x02000073, 90);
    NFldBuildPerspectiveScales();
    EXPECT_EQ(W(kPa), 0);
    // 0x9000 / 0x8F is 257 and 255 * 257 is 65535, so the entry is 255.
    EXPECT_EQ(W(kPb), (255u * (0x9000 / 0x8F)) >> 8);
    EXPECT_EQ(W(0x020000A0), 768);
    EXPECT_EQ(W(0x020000B5), 768);
    EXPECT_EQ(W(0x020000B8), 768 + 248);
    EXPECT_EQ(W(0x020000A7), 0x300 + 448);
    EXPECT_EQ(W(0x020000AA), 0x300 + 448 + 248);
    EXPECT_EQ(W(0x020000AE), 0x4C0 + 448);
}

TEST_F(WorldMapViewTest, AReversedRangeShrinksTheDistanceLineByLine) {
    SetW(0x0200008B, 0x9000);
    SetW(0x0200008D, 0xF000);
    SetW(0x0200008F, 0x3000);
    SetW(0x02000087, 100);
    NFldBuildFlatScales();
    uint16_t o = 0xF000;
    // The difference is negative: -49152 / 100 is cut to -491 and stored as 0xFE15. Adding that in
    // 16 bits wraps around and so lowers the distance by 491 a line.
    const uint16_t step = static_cast<uint16_t>((0x3000 - 0xF000) / 100);
    for (uint32_t i = 0; i < 100; ++i) {
        ASSERT_EQ(W(kPa + 2 * i), 0x9000 / (o >> 8)) << i;
        o = static_cast<uint16_t>(o + step);
    }
    // PA grows from 36864 / 240 = 153 on the first line to 36864 / 50 = 737 on the last, where the
    // distance is 12831.
    EXPECT_GT(W(kPa + 2 * 99), W(kPa));
}

TEST_F(WorldMapViewTest, ScaleTablesWithoutLinesOrDistanceOrSineEntryAreKept) {
    // 0x540 bytes cover the three tables exactly, so an entry that is still 0xBEEF was not
    // written.
    for (uint32_t i = 0; i < 0x540; i += 2) SetW(kPa + i, 0xBEEF);
    SetW(0x0200008B, 0x9000);
    SetW(0x0200008D, 0x8FFF);
    SetW(0x0200008F, 0xFFFF);
    // The line-table pointers (0x9F-0xBA) and the three tables.
    auto kept = [] {
        const uint8_t* w = EmuMemory::WorkRam();
        return std::vector<uint8_t>(w + 0x9F, w + 0xBB) == std::vector<uint8_t>(0xBB - 0x9F, 0) &&
               W(kPa) == 0xBEEF && W(kPc + 2 * 223) == 0xBEEF && W(kPb + 100) == 0xBEEF;
    };
    // Horizon 0 has no lines to divide the range by. Above 224 the count shrinks again: 225 leaves
    // 448 - 225 = 223 lines and 448 leaves none. Both builders must then return before they touch
    // the pointers.
    for (uint16_t horizon : {0, 448, 500, 0xFFFF}) {
        SetW(0x02000087, horizon);
        NFldBuildFlatScales();
        NFldBuildPerspectiveScales();
        ASSERT_TRUE(kept()) << horizon;
    }
    SetW(0x02000087, 100);
    // Horizon 100 is valid, so it is the heading alone that stops this build. 360 is not wrapped
    // to 0, although 360 % 180 would be a usable index.
    SetW(0x02000073, 360);
    NFldBuildPerspectiveScales();
    EXPECT_TRUE(kept());

    // A distance below 256 skips its lines and keeps their entries.
    SetW(0x02000073, 0);
    SetW(0x0200008D, 0x0000);
    SetW(0x0200008F, 0x0400);  // step 10: lines 0-25 have o >> 8 == 0
    NFldBuildFlatScales();
    EXPECT_EQ(W(kPa), 0xBEEF);
    EXPECT_EQ(W(kPa + 2 * 25), 0xBEEF);
    EXPECT_EQ(W(kPa + 2 * 26), 0x9000 / 1);
    // The sine of heading 0 is 0, so a PB entry that was written reads 0 and can be told from the
    // skipped ones.
    NFldBuildPerspectiveScales();
    EXPECT_EQ(W(kPb), 0xBEEF);
    EXPECT_EQ(W(kPb + 2 * 26), 0);
}

// ---- aerial camera ----------------------------------------------------------------

TEST_F(WorldMapViewTest, AerialCameraWithoutSkyWritesEveryLineAsFloor) {
    PlantScales();
    PlantLatches();
    EmuScreenMode = kScreenModeWorldScene9;
    // The number of sky lines is 190 minus the low byte of this word. 190 gives none, so screen
    // line m is also ground line m and uses scale entry m.
    SetW(0x02000087, 0x0200 | 190);  // only the low byte counts
    EmuMapWrite8(0x03007106, 0x30);
    NFldSetAerialCamera();
    for (uint32_t m = 0; m < 160; ++m) {
        const int32_t pa = static_cast<int16_t>(200 + m), pb = static_cast<int16_t>(-(int)(3 * m)),
                      pc = static_cast<int16_t>(7 * m + 1);
        const int32_t l = 64 + static_cast<int32_t>(m);
        ASSERT_EQ(Primary(m, 12), static_cast<uint16_t>(pa)) << m;
        ASSERT_EQ(Primary(m, 15), static_cast<uint16_t>(pa)) << m;
        ASSERT_EQ(Primary(m, 13), static_cast<uint16_t>(pb)) << m;
        ASSERT_EQ(Primary(m, 14), static_cast<uint16_t>(pc)) << m;
        ASSERT_EQ(Primary(m, 3), 0xB28D) << m;
        const int32_t x = pa * -124 + pb * (l - 192) + XBase(), y = pc * -124 + pa * (l - 192) + YBase();
        ASSERT_EQ(Primary32(m, 16), x) << m;
        ASSERT_EQ(Primary32(m, 18), y) << m;
        // The mosaic size is the high nibble of the byte at 0x03007106, so 0x30 gives 3.
        ASSERT_EQ(Secondary(m, 6), 3) << m;
        // The floor-line list must hold the same matrix and origin as the scroll records; if one
        // changed without the other, the two descriptions of the floor would no longer agree.
        const EmuFloorLine& f = EmuFloorLines()[m];
        ASSERT_EQ(static_cast<uint16_t>(f.pa), static_cast<uint16_t>(pa));
        ASSERT_EQ(static_cast<uint16_t>(f.pb), static_cast<uint16_t>(pb));
        ASSERT_EQ(f.x, x);
        ASSERT_EQ(f.y, y);
    }
}

TEST_F(WorldMapViewTest, AerialCameraPlacesTheSceneCamera) {
    GfxSetWorld3dMode(4);
    EmuScreenMode = kScreenModeWorldFlight;
    // Each position is 24 bits wide: a low byte at 0x33 or 0x37 under the halfword that follows
    // it. They make 0x012380 and 0x0F0040 here.
    EmuMapWrite8(0x02000033, 0x80);
    SetW(0x02000034, 0x0123);
    EmuMapWrite8(0x02000037, 0x40);
    SetW(0x02000038, 0x0F00);
    EmuMapWrite8(0x02000030, 64);
    SetW(0x02000073, 135);
    SetW(0x02000026, 0x0300);
    SetW(0x02000029, static_cast<uint16_t>(-40));
    SetW(0x02000087, 190);
    NFldSetAerialCamera();
    WorldMapScene& scene = GfxWorldMapScene();
    // The height byte 64 becomes 64 / -128 * 20 = -10. The target then lies at height -20, and the
    // distance grows by 10 * 24 / 20 = 12 over its base.
    const float px = 0x012380, py = 0x0F0040, h = 64 * (-1.0f / 128.0f) * 20.0f;
    const float* t = scene.Camera().target;
    const float expected[3] = {3.0f - px * 6 / 4096, h - 10, -(py * 6 / 4096)};
    // The target is kept as the scene stores it: either the values or their negation.
    const float sign = std::fabs(t[0] - expected[0]) < 1e-3f ? 1.0f : -1.0f;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(t[k], sign * expected[k], 1e-3f) << k;
    EXPECT_NEAR(scene.currentDistance, scene.baseDistance - h * 24.0f / 20.0f, 1e-3f);
    EXPECT_NEAR(scene.currentYaw, scene.baseYaw - 135.0f, 1e-3f);
    // The fixture does not undo the 3D mode, so the test leaves it itself.
    GfxLeaveWorld3d();
}

TEST_F(WorldMapViewTest, AerialMode11SkyLinesAndGroundBlend) {
    PlantScales();
    PlantLatches();
    EmuScreenMode = kScreenModeWorldScene11;
    SetW(0x02000087, 150);  // 40 sky lines
    EmuMapWrite8(0x03007100, 15);
    EmuDisplayShadow::Write16(kShadowBg2Cnt, 0x1C0B);
    for (uint32_t m = 0; m < 40; ++m) {
        // Each sky line has four bytes, two for each window. The first pair keeps its byte order
        // as a halfword; the second is swapped, so bytes 3 and 9 come out as 0x0309, left edge 3
        // and right edge 9.
        EmuMapWrite8(0x0200627E + 4 * m, 0x90);
        EmuMapWrite8(0x0200627F + 4 * m, 0x10 + m);
        EmuMapWrite8(0x02006280 + 4 * m, 3);
        EmuMapWrite8(0x02006281 + 4 * m, 9);
    }
    for (uint32_t m = 0; m < 120; ++m) EmuMapWrite8(0x020060A4 + 2 * m, 0x20 | m);
    NFldSetAerialCamera();
    for (uint32_t m = 0; m < 40; ++m) {
        ASSERT_EQ(Primary(m, 1), 0x1109);
        ASSERT_EQ(Primary(m, 6), 8);
        ASSERT_EQ(Primary(m, 7), 40);
        ASSERT_EQ(Secondary(m, 0), (0x10 + m) << 8 | 0x90) << m;
        ASSERT_EQ(Secondary(m, 1), 0x0309);
        ASSERT_EQ(Secondary(m, 4), 0x3F3F);
        ASSERT_EQ(Secondary(m, 5), 0x001F);
        ASSERT_EQ(Secondary(m, 8), 0x0082);
        ASSERT_EQ(Secondary(m, 10), 2);
        ASSERT_EQ(Secondary(m, 6), 0);  // no mosaic on mode-11 sky lines
    }
    for (uint32_t m = 0; m < 120; ++m) {
        // The two low bits of BG2CNT are the priority. The shadow's 3 becomes 2 and the other bits
        // are carried over.
        ASSERT_EQ(Primary(40 + m, 2), 0x1C0A);
        ASSERT_EQ(Primary(40 + m, 12), 200 + m);  // entry 0 on the first ground line
        ASSERT_EQ(Secondary(40 + m, 0), 0x00F0);
        ASSERT_EQ(Secondary(40 + m, 5), 0x003F);
        ASSERT_EQ(Secondary(40 + m, 8), 0x00C6);
        // Just the low five bits of the table byte count: for m = 33 the byte is 0x21, which gives
        // 1 + 2 = 3.
        ASSERT_EQ(Secondary(40 + m, 10), (m & 31) + 2) << m;
    }
    EXPECT_EQ(Primary32(40, 16), 200 * -124 + -0 * (104 - 192) + XBase());
    for (uint32_t k = 0; k < 160; ++k) ASSERT_EQ(LineDispcnt(k), 0x7601);
}

TEST_F(WorldMapViewTest, AerialMode13WindowsCountFromTheTopAndMosaicFromTheSky) {
    PlantScales();
    EmuScreenMode = kScreenModeWorldScene13;
    SetW(0x02000087, 170);  // 20 sky lines
    EmuMapWrite8(0x03007106, 0x50);
    EmuMapWrite8(0x03007100, 10);
    EmuMapWrite8(0x03007132, 25);  // blend 20 + 25 - 30 = 15
    SetW(0x020062CE, 0x4040);       // equal bytes: a one-pixel window
    SetW(0x020062CE + 4, 0x00FF);   // off
    SetW(0x020062CE + 8, 0x2080);   // reversed pair
    NFldSetAerialCamera();
    // The right edge of a GBA window is exclusive, so it is raised by one to make the pair 0x40,
    // 0x40 cover pixel 0x40.
    EXPECT_EQ(Secondary(0, 1), 0x4041);
    EXPECT_EQ(Secondary(0, 4), 0x3F00);
    EXPECT_EQ(Secondary(0, 8), 0x0086);
    EXPECT_EQ(Secondary(0, 10), 15);
    EXPECT_EQ(Secondary(1, 1), 0x00F0);
    // Bit 5 of a window mask enables the colour effect. It is clear here (0x1F, not 0x3F), so the
    // layers stay visible across the full width of 240 without blending.
    EXPECT_EQ(Secondary(1, 4), 0x1F00);
    EXPECT_EQ(Secondary(1, 8), 0);  // blend untouched
    EXPECT_EQ(Secondary(2, 1), 0x2080);
    for (uint32_t k = 0; k < 160; ++k) {
        ASSERT_EQ(Secondary(k, 6), 5) << k;  // sky lines and ground lines sky + m
        ASSERT_EQ(LineDispcnt(k), 0x5401);
    }
    EXPECT_EQ(Primary(20, 2), 2);
}

TEST_F(WorldMapViewTest, AerialMode14ClampsTheLeftEdge) {
    PlantScales();
    EmuScreenMode = kScreenModeWorldScene14;
    SetW(0x02000087, 190);
    EmuMapWrite8(0x03007100, 0x0B);  // blend ((11 >> 1) & 7) + 4 = 9
    SetW(0x02006212, 0xF8FC);
    SetW(0x02006214, 0x00FF);
    SetW(0x02006216, 0x00FF);
    SetW(0x02006218, 0x1030);
    NFldSetAerialCamera();
    // The left edge 0xF8 (248) lies beyond the screen and is held at 240, or 0xF0, while the right
    // edge keeps 0xFC. The other pair of this line, 0x00FF, means off and becomes an empty span.
    EXPECT_EQ(Secondary(0, 0), 0xF0FC);
    EXPECT_EQ(Secondary(0, 1), 0);
    EXPECT_EQ(Secondary(0, 4), 0x003F);
    EXPECT_EQ(Secondary(1, 0), 0);
    EXPECT_EQ(Secondary(1, 1), 0x1030);
    EXPECT_EQ(Secondary(1, 4), 0x3FFF);
    EXPECT_EQ(Secondary(1, 10), 9);
    EXPECT_EQ(LineDispcnt(159), 0x6401);
}

TEST_F(WorldMapViewTest, AerialMode15LowersTheFloorPriorityAtTheHundredthGroundLine) {
    PlantScales();
    EmuScreenMode = kScreenModeWorldScene15;
    SetW(0x02000087, 180);  // 10 sky lines
    NFldSetAerialCamera();
    EXPECT_EQ(Primary(10 + 99, 2) & 3, 2);
    EXPECT_EQ(Primary(10 + 100, 2) & 3, 1);

    // Any other mode keeps the shadow's BG2CNT and leaves the display-control table.
    EmuScreenMode = kScreenModeWorldFlight;
    EmuDisplayShadow::Write16(kShadowBg2Cnt, 0x1C0B);
    SetW(EmuLineTables.dispcntBuffer + 2 * 7, 0x1234);
    NFldSetAerialCamera();
    EXPECT_EQ(Primary(10, 2), 0x1C0B);
    EXPECT_EQ(Primary(159, 2), 0x1C0B);
    EXPECT_EQ(Primary(3, 3), 0xB28D);
    EXPECT_EQ(Primary(159, 12), 200 + 149);
    EXPECT_EQ(LineDispcnt(7), 0x1234);
}

TEST_F(WorldMapViewTest, AerialMode5DarkensBelowTheSkyAndStaysInsideTheScreen) {
    EmuScreenMode = kScreenModeWorldSmallMap;
    EmuDisplayShadow::Write16(kShadowDispcnt, 0x1F41);
    SetW(0x02000087, 190 - 112);
    NFldSetAerialCamera();
    for (uint32_t k = 0; k < 160; ++k) {
        ASSERT_EQ(Secondary(k, 8), 0x00E4);
        ASSERT_EQ(Secondary(k, 10), k < 112 ? 16 : 12 - (k - 112) / 4) << k;
        ASSERT_EQ(LineDispcnt(k), k < 112 ? 0x1000 : 0x1F41);
    }
    SetW(0x02000087, 190 - 20);
    NFldSetAerialCamera();
    EXPECT_EQ(Secondary(20 + 47, 10), 1);
    EXPECT_EQ(Secondary(20 + 48, 10), 0);
    EXPECT_EQ(Secondary(159, 10), 0);

    // A horizon byte below 30 asks for more sky than the screen has: nothing past line 159.
    const uint32_t otherScroll = EmuLineTables.scrollBuffer == kEmuScrollTableA ? kEmuScrollTableB : kEmuScrollTableA;
    const uint32_t otherWindow = EmuLineTables.windowBuffer == kEmuWindowTableA ? kEmuWindowTableB : kEmuWindowTableA;
    // A horizon byte of 10 asks for 190 - 10 = 180 sky lines where 160 records exist. The pattern
    // at the start of the buffers not in use shows a write that runs over into them.
    EmuFill(0x5A5A5A5A, otherScroll, 64);
    EmuFill(0x5A5A5A5A, otherWindow, 64);
    SetW(0x02000087, 10);
    NFldSetAerialCamera();
    EXPECT_EQ(EmuMapRead32(otherScroll), 0x5A5A5A5Au);
    EXPECT_EQ(EmuMapRead32(otherWindow), 0x5A5A5A5Au);
    EXPECT_EQ(Secondary(159, 10), 16);
    EXPECT_EQ(LineDispcnt(159), 0x1000);
}

// ---- ground camera, matrix, refresh, set-up --------------------------------------

TEST_F(WorldMapViewTest, GroundCameraReadsEntries32To191) {
    PlantScales();
    PlantLatches();
    EmuDisplayShadow::Write16(kShadowBg2Cnt, 0x0281);
    const uint32_t record = EmuLineTables.scrollBuffer;
    // The ground camera leaves field 13 alone and uses PC where the aerial camera uses PB, so this
    // mark has to survive.
    SetW(record + 13 * 2, 0x7777);  // PB of line 0 is kept
    NFldSetGroundCamera();
    for (uint32_t i = 0; i < 160; ++i) {
        const int32_t a = 200 + 32 + i, c = 7 * (32 + i) + 1, l = static_cast<int32_t>(i);
        // 0x0281 gains 0x40, the mosaic bit of BG2CNT.
        ASSERT_EQ(Primary(i, 2), 0x02C1);
        ASSERT_EQ(Primary(i, 12), a);
        ASSERT_EQ(Primary(i, 14), c);
        ASSERT_EQ(Primary32(i, 16), c * l - a * 124 - c * 80 + XBase()) << i;
        ASSERT_EQ(Primary32(i, 18), a * l - c * 124 - a * 80 + YBase()) << i;
    }
    EXPECT_EQ(Primary(0, 13), 0x7777);
}

TEST_F(WorldMapViewTest, MatrixTurnsByTheRotationAngle) {
    EmuScreenMode = kScreenModeWorldFlight;
    EmuMapWrite8(0x03007106, 0x70);
    SetW(0x02000070, 0xFE10);  // low 9 bits 0x010
    EmuMapWrite8(0x02000085, 0x90);
    NFldUpdateMode7Matrix();
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowDispcnt), 0x1C02);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg2Pa), 255);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg2Pb), 0);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg2Pc), 0);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg2Pd), 255);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBldCnt), 0x2440);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowMosaic), 7);
    // The matrix turns about screen point (124, 77), which is subtracted at scale 255. X is 96 *
    // 256 - 31620 = -7044, and Y is (61 + 80) * 256 - 19635 = 16461.
    const int32_t x = (0x10 + 80) * 256 - 124 * 255, y = (((0x90 - 83) & 0x1FF) + 80) * 256 - 77 * 255;
    EXPECT_EQ(static_cast<int32_t>(EmuDisplayShadow::Read32(kShadowBg2X)), x);
    EXPECT_EQ(static_cast<int32_t>(EmuDisplayShadow::Read32(kShadowBg2Y)), y);
    // Unlike the perspective cameras, this one has a single origin for the whole screen, so the
    // first and last floor lines carry the plain values.
    EXPECT_EQ(EmuFloorLines()[0].x, x);
    EXPECT_EQ(EmuFloorLines()[159].y, y);

    // w = 120: a = -30, so the sine is mirrored: PB = -127, PC = 127.
    SetW(0x02000083, 120);
    NFldUpdateMode7Matrix();
    EXPECT_EQ(static_cast<int16_t>(EmuDisplayShadow::Read16(kShadowBg2Pb)), -127);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg2Pc), 127);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg2Pa), 220);
    // w = -120: a = 30.
    SetW(0x02000083, static_cast<uint16_t>(-120));
    NFldUpdateMode7Matrix();
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg2Pb), 127);

    // Outside the sine table the converted matrix stays.
    SetW(0x02000083, 720);
    EmuPpuRegisters.pa = 0x0123;
    NFldUpdateMode7Matrix();
    const uint16_t converted = EmuDisplayShadow::Read16(kShadowBg2Pa);
    EXPECT_NE(converted, 255);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowDispcnt), 0x1C02);
}

TEST_F(WorldMapViewTest, MatrixOverridesAndEntryCountdown) {
    EmuScreenMode = kScreenModeWorldRiding;
    WmDisplayOverride = 24;
    NFldUpdateMode7Matrix();
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowDispcnt), 0x1402);
    // The override is still 24 here, so the changed value shows that the flash takes precedence
    // over it.
    WmFlashActive = 1;
    NFldUpdateMode7Matrix();
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowDispcnt), 0x0401);

    WmFlashActive = 0;
    WmDisplayOverride = 0;
    EmuScreenMode = kScreenModeWorldRailRide;
    // Rail ride replaces the scale in the latches themselves as well as in the shadow, so the
    // planted 0x100 must disappear from both.
    EmuPpuRegisters.pa = 0x100;
    EmuPpuRegisters.pd = 0x100;
    NFldUpdateMode7Matrix();
    EXPECT_EQ(EmuPpuRegisters.pa, 0x042F);
    EXPECT_EQ(EmuPpuRegisters.pd, 0x042F);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg2Pa), 0x042F);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg2Pd), 0x042F);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowDispcnt), 0x0401);

    NFldSetUpWorldMapDisplay();
    EXPECT_EQ(WmEntryCountdown, 8);
    // Each matrix update takes one off the countdown: seven calls leave 1, the eighth reaches 0,
    // and a further call must stay at 0.
    for (int i = 0; i < 7; ++i) NFldUpdateMode7Matrix();
    EXPECT_EQ(WmEntryCountdown, 1);
    NFldUpdateMode7Matrix();
    EXPECT_EQ(WmEntryCountdown, 0);
    NFldUpdateMode7Matrix();
    EXPECT_EQ(WmEntryCountdown, 0);
}

TEST_F(WorldMapViewTest, RefreshFillsBothBuffersAndSetUpResetsTheDisplayState) {
    WmFlashActive = 1;
    WmDisplayOverride = 24;
    BtlEventBattleFlag = 1;
    SetW(0x02000004, 0x1234);
    NFldSetUpWorldMapDisplay();
    EXPECT_EQ(WmFlashActive, 0);
    EXPECT_EQ(BtlEventBattleFlag, 0) << "a battle of the world map is no event battle";
    EXPECT_EQ(WmDisplayOverride, 0);
    EXPECT_EQ(WmHideArmed, 1);
    EXPECT_EQ(EmuLineTables.recordSize, 40);
    EXPECT_EQ(W(0x02000004), 0);
    // This is the last of 128 four-byte sprite entries (0x02006B30 + 4 * 127). Its second byte,
    // 0xE0, is the vertical position 224, below the 160 lines of the screen.
    EXPECT_EQ(W(0x02006D2C), 0xE000);

    EmuScreenMode = kScreenModeWorldGround;
    EmuLineTables.windowPresent = 0;
    WmSkyBg1Cnt = WmSkyBg3Cnt = 0;
    NFldRefreshMode7Lines();
    EXPECT_EQ(EmuLineTables.windowPresent, 0);
    EXPECT_EQ(EmuLineTables.scrollPresent, 1);
    EXPECT_EQ(WmSkyBg1Cnt, 0x1109);
    EXPECT_EQ(WmSkyBg3Cnt, 0xB28D);
    // Both window buffers must hold the blend control at byte 16 (field 8), because either may be
    // the one shown next.
    for (uint32_t buffer : {kEmuWindowTableA, kEmuWindowTableB})
        for (uint32_t k = 0; k < 160; ++k) ASSERT_EQ(W(buffer + 24 * k + 16), 0x2440) << k;
    // The same refresh leaves the window table absent in ground mode and marks it present in
    // flight mode.
    EmuScreenMode = kScreenModeWorldFlight;
    NFldRefreshMode7Lines();
    EXPECT_EQ(EmuLineTables.windowPresent, 1);
}

TEST_F(WorldMapViewTest, WaitForVBlankReturnsWithoutADisplayStatus) {
    // With the display status at 0 the vertical blank bit does not come on, so the wait has to end
    // by itself instead of looping forever. It still clears the byte at 0x03007100.
    SetW(0x04000004, 0);
    EmuMapWrite8(0x03007100, 0x0F);
    NFldWaitForVBlank();
    EXPECT_EQ(EmuMapRead8(0x03007100), 0);
}

// ---- screen flash -------------------------------------------------------------------

TEST_F(WorldMapViewTest, FlashRunsItsThirtyStepsAndStaysActive) {
    // The zoom subtracts up to 1400 from an entry, so 0x4000 leaves enough room to avoid wrapping
    // below zero.
    for (uint32_t k = 0; k < 224; ++k) SetW(kPa + 2 * k, 0x4000);
    GfxDestroyFadeManager();
    GfxCreateFadeObjects();
    GfxAllowFadeCancel();
    cFadeMgr* fades = GfxGetFadeManager();
    ASSERT_NE(fades, nullptr);
    WorldMapScene& scene = GfxWorldMapScene();
    scene.currentDistance = 50.0f;
    NFldStartScreenFlash();
    EXPECT_EQ(WmFlashActive, 1);
    std::vector<int> levels, results, cues;
    for (int call = 0; call < 30; ++call) {
        // The fade state is cleared before each step, so a cue recorded afterwards belongs to this
        // call and not to a fade still running from an earlier one.
        fades->active = 0;
        fades->frameCount = 0;
        results.push_back(NFldStepScreenFlash());
        // The low byte says whether a level is set and the high byte holds it. -1 marks no level,
        // which keeps it apart from a level of 0.
        levels.push_back((EmuFadeControl & 0xFF) ? EmuFadeControl >> 8 : -1);
        // A started fade: + frames out, - frames in.
        cues.push_back(fades->active ? (fades->direction ? fades->frameCount : -fades->frameCount) : 0);
    }
    GfxDestroyFadeManager();
    // Cues: the first call and the one after the first overflow (white out, 2 frames), the
    // fall from 15 (in, 2), the zoom frame that starts with counter 8 (out, 8); the
    // closing state's cancel (call 28) is not counted here.
    for (int call = 0; call < 30; ++call) {
        const int expected = call == 0 || call == 4 ? 2 : call == 8 ? -2 : call == 20 ? 8 : 0;
        if (call != 27) {
            EXPECT_EQ(cues[call], expected) << call;
        }
    }
    // Fourteen zoom steps of the camera.
    EXPECT_NEAR(scene.currentDistance, 50.0f * std::pow(0.95f, 14.0f), 1e-2f);
    // The level rises by 4 and overflows at 16. The first time it restarts at 0; the second time
    // it is held at 15 and falls by 4 until it is switched off. The later rise goes by 2 and stops
    // at 12.
    const std::vector<int> expected = {4, 8, 12, 0, 4, 8, 12, 15, 11, 7, 3, -1, 0, 0, 0, 0, 0, 0, 0, 0,
                                       2, 4, 6, 8, 10, 12, 12, 12, -1, -1};
    EXPECT_EQ(levels, expected);
    for (int call = 0; call < 29; ++call) EXPECT_EQ(results[call], 1) << call;
    EXPECT_EQ(results[29], 0);
    EXPECT_EQ(NFldStepScreenFlash(), 0);
    // The last step reports the end but does not clear the flag; NFldSetUpWorldMapDisplay is what
    // resets it.
    EXPECT_EQ(WmFlashActive, 1);
    EXPECT_EQ(W(0x0200E000), 0x7FFF);
    EXPECT_EQ(EmuMapRead8(0x03007100), 0);
    // Fourteen zoom frames took sum(((160 - k) >> 2) + 8 c) from the shown PA entries.
    for (uint32_t k : {0u, 77u, 159u}) {
        uint32_t take = 0;
        for (uint32_t c = 1; c <= 14; ++c) take += ((160 - k) >> 2) + 8 * c;
        EXPECT_EQ(W(kPa + 64 + 2 * k), static_cast<uint16_t>(0x4000 - take)) << k;
    }
    EXPECT_EQ(W(kPa + 62), 0x4000);
}

// ---- transfers ----------------------------------------------------------------------

void SetSource(uint32_t address) {
    // A game pointer naming `address` (ROM banks 0x80 +).
    const uint32_t o = address - kEmuRomBase;
    // Bytes 4 to 7 hold the pointer low byte first. 0x08400000 is ROM offset 0x400000 and becomes
    // 00 00 C0 00.
    EmuNativeParamBlock[4] = static_cast<uint8_t>(o);
    EmuNativeParamBlock[5] = static_cast<uint8_t>(o >> 8);
    EmuNativeParamBlock[6] = static_cast<uint8_t>(0x80 + (o >> 16));
    EmuNativeParamBlock[7] = 0;
}

TEST_F(WorldMapViewTest, RelocatedReadsTakeTheDataBelowThePointer) {
    RomImageSandbox rom;
    // The data lies 0xE81B2 bytes below the place the pointer names, at 0x08317E4E. The pattern
    // written there starts with 1, so copied data can be told from cleared memory.
    const uint32_t named = 0x08400000, data = named - 0xE81B2;
    for (uint32_t i = 0; i < 512; ++i) EmuMemory::Rom()[data - kEmuRomBase + i] = static_cast<uint8_t>(i * 7 + 1);
    SetSource(named);
    NFldLoadRelocatedPalette(0);
    // The argument picks the copy: 0 moves 256 bytes to 0x0200E000, 1 moves 32 bytes to
    // 0x0200E140, and 2 must change nothing at all. The zero byte after each block shows that the
    // copy stops in time.
    EXPECT_EQ(EmuMapRead8(0x0200E000), 1);
    EXPECT_EQ(EmuMapRead8(0x0200E0FF), static_cast<uint8_t>(255 * 7 + 1));
    EXPECT_EQ(EmuMapRead8(0x0200E100), 0);
    NFldLoadRelocatedPalette(1);
    EXPECT_EQ(EmuMapRead8(0x0200E140), 1);
    EXPECT_EQ(EmuMapRead8(0x0200E160), 0);
    const std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    NFldLoadRelocatedPalette(2);
    EXPECT_EQ(std::memcmp(before.data(), EmuMemory::WorkRam(), kEmuWorkRamSize), 0);

    // The full palette through the record at 0x0200006A.
    EmuMapWrite8(0x0200006A, 0x00);
    EmuMapWrite8(0x0200006B, 0x00);
    EmuMapWrite8(0x0200006C, 0xC0);
    EXPECT_EQ(NFldReadRelocatedPointer(0x0200006A), data);
    NFldLoadRelocatedFullPalette();
    // The full palette of 512 bytes goes to two places, so the last byte is checked in one and a
    // byte past 256 in the other.
    EXPECT_EQ(EmuMapRead8(0x02021E00 + 511), static_cast<uint8_t>(511 * 7 + 1));
    EXPECT_EQ(EmuMapRead8(0x0200E000 + 300), static_cast<uint8_t>(300 * 7 + 1));

    // The source record becomes the relocated place in ROM pointer form.
    NFldRelocateSourcePointer();
    const uint32_t o = data - kEmuRomBase;
    // Offset 0x317E4E is written back as 4E 7E B1 00, the bank being 0x80 + 0x31.
    EXPECT_EQ(EmuNativeParamBlock[4], o & 0xFF);
    EXPECT_EQ(EmuNativeParamBlock[5], (o >> 8) & 0xFF);
    EXPECT_EQ(EmuNativeParamBlock[6], 0x80 + (o >> 16));
    EXPECT_EQ(EmuNativeParamBlock[7], 0);

    // Relocated decode into a work-RAM destination (bank 0x7F, not relocated).
    const std::vector<uint8_t> plain = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 9, 9, 9, 9, 9, 9};
    const std::vector<uint8_t> packed = LzssEncode(plain);
    std::memcpy(EmuMemory::Rom() + (data - kEmuRomBase), packed.data(), packed.size());
    // The source has to be set again, because the relocation above already rewrote it and a second
    // subtraction would read from the wrong place.
    SetSource(named);
    EmuNativeParamBlock[0] = 0x00;
    EmuNativeParamBlock[1] = 0x40;
    EmuNativeParamBlock[2] = 0x7F;
    NFldDecompressRelocatedLzss();
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(EmuMapRead8(0x02014000 + i), plain[i]) << i;
}

TEST_F(WorldMapViewTest, PointersBelowTheRelocationOrOutsideRomRelocateNothing) {
    // The ROM is filled with noise so that a copy made by mistake would change work RAM and be
    // seen in the comparison.
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    const std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    // The second pointer has offset 0xE81B1, one less than the relocation, so the subtraction
    // would land just before the start of the ROM.
    for (uint32_t named : {0x08000000u, 0x080E81B1u}) {
        SetSource(named);
        const uint8_t block[4] = {EmuNativeParamBlock[4], EmuNativeParamBlock[5], EmuNativeParamBlock[6], 0};
        NFldLoadRelocatedPalette(0);
        NFldRelocateSourcePointer();
        EXPECT_EQ(std::memcmp(block, EmuNativeParamBlock + 4, 4), 0);
    }
    // A work-RAM pointer (bank 0x7E) is not ROM either.
    EmuNativeParamBlock[4] = 0x00, EmuNativeParamBlock[5] = 0x80, EmuNativeParamBlock[6] = 0x7E;
    NFldLoadRelocatedPalette(1);
    EmuMapWrite8(0x0200006A, 0), EmuMapWrite8(0x0200006B, 0), EmuMapWrite8(0x0200006C, 0x80);
    EXPECT_EQ(NFldReadRelocatedPointer(0x0200006A), 0u);
    // The record itself lies in the compared range: put it back before comparing.
    EmuMapWrite8(0x0200006C, 0);
    NFldLoadRelocatedFullPalette();
    EXPECT_EQ(std::memcmp(before.data(), EmuMemory::WorkRam(), kEmuWorkRamSize), 0);
}

TEST_F(WorldMapViewTest, TilesAreExpandedAndDoubledForTheVramLayout) {
    for (uint32_t i = 0; i < 8192; ++i) EmuMapWrite8(0x02002000 + i, static_cast<uint8_t>(i * 13));
    NFldExpandWorldTiles();
    // The first 32 source bytes make one tile of 64 pixels, which stays at colour 0, transparent
    // on the GBA.
    for (uint32_t i = 0; i < 32; ++i) ASSERT_EQ(W(0x0600C000 + 2 * i), 0);
    for (uint32_t i = 32; i < 8192; ++i) {
        const uint8_t b = static_cast<uint8_t>(i * 13);
        // Each byte holds two pixels, and the low nibble becomes the first one. Setting 0x80 moves
        // them to colours 128 and up: byte 33 is 0xAD and becomes 0x8A8D.
        ASSERT_EQ(W(0x0600C000 + 2 * i), ((b >> 4) | 0x80) << 8 | ((b & 15) | 0x80)) << i;
    }
    EmuFill(0x11111111, 0x06009000, 0x2000);
    NFldBuildDoubledTileBlocks();
    for (uint32_t t = 0; t < 64; ++t)
        for (uint32_t j = 0; j < 32; ++j) {
            const uint32_t at = 64 * t + j;
            // A block keeps the even bytes of its 64 source bytes and stores these 32 twice in a
            // row. For t = 1 and j = 3 the source offset is 70, its value 0x8E, and it lands at
            // 0x06009043 and 0x06009063.
            const uint8_t b = static_cast<uint8_t>((64 * t + 2 * j) * 13);
            if (at + 0x9000 >= 0x9380 && at + 0x9000 < 0x9400) continue;  // cleared afterwards
            if (at + 0x9000 >= 0x9800) continue;
            ASSERT_EQ(EmuMapRead8(0x06009000 + at), b) << t << " " << j;
            if (at + 0x9020 < 0x9380 || (at + 0x9020 >= 0x9400 && at + 0x9020 < 0x9800)) {
                ASSERT_EQ(EmuMapRead8(0x06009020 + at), b) << t << " " << j;
            }
        }
    for (uint32_t a = 0x06009380; a < 0x06009400; ++a) ASSERT_EQ(EmuMapRead8(a), 0);
    for (uint32_t a = 0x06009800; a < 0x0600A000; ++a) ASSERT_EQ(EmuMapRead8(a), 0);
    EXPECT_EQ(EmuMapRead8(0x0600A000), 0x11);
}

TEST_F(WorldMapViewTest, SpritesAreHiddenFromTheFreeOffsetAndOnceAtTheScriptMark) {
    const struct {
        // The word is the byte offset of the first free sprite entry. Filling runs from there to
        // 512, so an offset of 512 or more hides nothing, and the 64 bytes after the entries must
        // stay untouched.
        uint16_t w;
        uint32_t first;
    } cases[] = {{0, 0}, {100, 100}, {511, 511}, {512, 512}, {0xF000, 512}};
    for (const auto& c : cases) {
        EmuFill(0, 0x02006B30, 0x240);
        SetW(0x0200005C, c.w);
        NFldHideSpritesFrom();
        for (uint32_t i = 0; i < 0x240; ++i)
            ASSERT_EQ(EmuMapRead8(0x02006B30 + i), (i >= c.first && i < 512) ? 0xE0 : 0) << c.w << " " << i;
    }

    EmuFill(0, 0x02006B30, 0x240);
    EmuMapWrite8(0x020000EA, 0x4F), EmuMapWrite8(0x020000EB, 0x29), EmuMapWrite8(0x020000EC, 0xFB);
    EmuSetY(0x43);
    // The script bytes and Y already match, so it is the missing arming that holds the call back.
    NFldHideSpritesAtScriptMark();  // not armed
    EXPECT_EQ(EmuMapRead8(0x02006B30), 0);
    NFldSetUpWorldMapDisplay();
    // Set-up hides the sprites itself, so the entries are cleared again to make the next call's
    // effect visible.
    EmuFill(0, 0x02006B30, 0x240);
    EmuSetY(0x42);
    NFldHideSpritesAtScriptMark();
    EXPECT_EQ(WmHideArmed, 1);
    EmuSetY(0x43);
    NFldHideSpritesAtScriptMark();
    EXPECT_EQ(WmHideArmed, 0);
    EXPECT_EQ(WmDisplayOverride, 24);
    for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(W(0x02006B30 + 4 * i), 0xE000) << i;
    EXPECT_EQ(W(0x02006B30 + 512), 0);
    EmuFill(0, 0x02006B30, 0x240);
    // The first hit disarmed the mark, so the same place in the script does not hide the sprites a
    // second time.
    NFldHideSpritesAtScriptMark();
    EXPECT_EQ(W(0x02006B30), 0);
}

TEST_F(WorldMapViewTest, LeaderPaletteComesFromThePartysFirstMember) {
    RomImageSandbox rom;
    for (uint32_t i = 0; i < 256; ++i) EmuMemory::Rom()[0x6FD8E6 + i] = static_cast<uint8_t>(i);
    EmuMapWrite8(0x02001CF5, 2);
    // Bit 0x40 marks a usable character, bits 3 and 4 hold the order and the low bits the party.
    // In party 2, character 0 has order 3 and characters 1 and 4 both have order 1, so the lower
    // index, 1, wins.
    const uint8_t party[16] = {0x40 | 0x18 | 2, 0x40 | 0x08 | 2, 0x40 | 0x00 | 1, 0x00 | 0x00 | 2,
                               0x40 | 0x08 | 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint32_t c = 0; c < 16; ++c) {
        EmuMapWrite8(0x02001850 + c, party[c]);
        // The byte is twice the palette row. Character 1 has 2, which selects row 1, ROM bytes 32
        // to 63.
        EmuMapWrite8(0x02001F70 + c, static_cast<uint8_t>(2 * c));
    }
    NFldLoadLeaderPalette();  // character 1 (order 1, first of equals): row 1
    EXPECT_EQ(EmuMapRead8(0x0200E100), 32);
    EXPECT_EQ(EmuMapRead8(0x0200E11F), 63);
    EXPECT_EQ(EmuMapRead8(0x03007131) & 0x40, 0x40);
    EmuMapWrite8(0x02001CF5, 5);  // nobody: character 0, row 0
    NFldLoadLeaderPalette();
    EXPECT_EQ(EmuMapRead8(0x0200E100), 0);
}

TEST_F(WorldMapViewTest, ScreenModeAndFixedCopies) {
    RomImageSandbox rom;
    EmuMemory::Rom()[0x7FF144] = 0xAB;
    // Offset 695 is the last byte of the 696 that must arrive.
    EmuMemory::Rom()[0x7FF144 + 695] = 0xCD;
    NFldCopyFixedRomBlock();
    EXPECT_EQ(EmuMapRead8(0x02010800), 0xAB);
    EXPECT_EQ(EmuMapRead8(0x02010800 + 695), 0xCD);
    EmuMapWrite8(0x0200E0FF, 0x77);
    NFldCopyPaletteBlock();
    EXPECT_EQ(EmuMapRead8(0x02021DFF), 0x77);
    EmuMapWrite8(0x06005100, 1), EmuMapWrite8(0x060055FF - 0x80, 2);
    NFldSaveVramPatches();
    EXPECT_EQ(EmuMapRead8(0x0200B750), 1);
    // The VRAM byte is wiped between saving and restoring, so the 1 read back can come only from
    // the saved copy.
    EmuMapWrite8(0x06005100, 0);
    NFldRestoreVramPatches();
    EXPECT_EQ(EmuMapRead8(0x06005100), 1);
    // The source rows are 256 bytes apart and the VRAM rows 128. Byte 79 of row 77 moves from
    // 0x0201E367 to 0x060033E7, so a wrong stride at either end would miss it.
    EmuMapWrite8(0x02019618 + 256 * 77 + 79, 0x99);
    NFldCopyMapRowsToVram();
    EXPECT_EQ(EmuMapRead8(0x06000D18 + 128 * 77 + 79), 0x99);

    NFldSetScreenMode(kScreenModeWorldFlight);
    EXPECT_EQ(EmuScreenMode, kScreenModeWorldFlight);
    // Setting the mode also has to reach the scene and the frame pacing: flight runs at 30 frames
    // a second and ground at 60, so the rate must be chosen again at every change.
    EXPECT_EQ(GfxWorldMapScene().mode, kScreenModeWorldFlight);
    EXPECT_EQ(AppGetFramePacing().rateIndex, kAppFrameRate30);
    NFldSetScreenMode(kScreenModeWorldGround);
    EXPECT_EQ(EmuScreenMode, kScreenModeWorldGround);
    EXPECT_EQ(AppGetFramePacing().rateIndex, kAppFrameRate60);
    GfxLeaveWorld3d();
}

}  // namespace

}  // namespace worldmap_view_test
