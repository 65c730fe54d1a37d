// The battle screen's per-line effects on the machine's real line tables: the window
// shapes, the display-control lines, the layer words with the window and blend modes and their
// precedence, the wave window's edge (also at the angles where its slope has no
// quotient), the scroll lines from the game's line-transfer tables with their cache, the
// set-up bands, the colour maths, the scroll tables and the small switches.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_line_effects.h"
#include "support/memory_snapshot.h"
#include "ui/mes_line_buffer.h"

namespace battle_line_effects_test {

namespace {

// Layer record fields (halfwords) and window record fields.
enum : uint32_t { kBg0Cnt = 0, kBg1Cnt = 1, kBg2Cnt = 2, kBg3Cnt = 3, kBg0X = 4, kBg0Y = 5, kBg1X = 6, kBg1Y = 7 };
enum : uint32_t { kBg2X = 8, kBg2Y = 9, kBg3X = 10, kBg3Y = 11 };
// Window records are also 24 bytes long, but the named fields leave gaps at indices 1, 3, 7 and
// 11. A new name must therefore take its true index, not simply the next number.
enum : uint32_t { kWin0H = 0, kWin0V = 2, kWinIn = 4, kWinOut = 5, kMosaic = 6, kBldCnt = 8, kBldAlpha = 9, kBldY = 10 };

// Four bytes a line: the left edge in byte 0 and the right edge in byte 1. The other two bytes are
// not part of the shape, so a writer has to step by 4 and leave them alone.
constexpr uint32_t kShapes = 0x02009F76;
constexpr uint32_t kChannelTable = 0x0200C000;  // bank 0x7E, offset 0xC000
// Runs name this data by its 16-bit offset 0xC400, with the bank byte 0x7E that Channel stores
// beside the table's own bank.
constexpr uint32_t kChannelData = 0x0200C400;

// Runs the battle line builders on the machine's global memory and registers. SetUp keeps a copy
// of that state, clears the memory and puts the effect switches in an idle state; TearDown puts
// the copies back, so one test's leftovers do not reach the next. A test then pokes game
// variables, calls a builder and reads the line records through Layer, Win and Display. Since the
// tables start as noise, a field that a builder skips does not pass for a written zero.
class BattleLineEffects : public ::testing::Test {
protected:
    void SetUp() override {
        // One snapshot runs from the start of internal RAM to the end of work RAM, so it relies on
        // work RAM lying above internal RAM in the same host block. TearDown copies the whole
        // length back from the same start.
        memory_.assign(EmuMemory::InternalRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        shadow_.assign(EmuDisplayShadow::Host(), EmuDisplayShadow::Host() + kEmuDisplayShadowSize);
        lines_ = EmuLineTables;
        defaults_ = EmuDisplayDefaults;
        ppu_ = EmuPpuRegisters;
        flags_ = BattleDisplayFlags;
        a_ = EmuGetA();
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        EmuInitLineTables();
        // Has to follow both the clearing and EmuInitLineTables, so that the tables still hold
        // noise when the test body starts.
        Noise();
        BattleDisplayFlags = {};
        BattleDisplayFlags.defaultBlendAlpha = 0x1F1F;
        BattleLineEffectState = {};
        // 255 stands for no sliding window: with it and the other modes off, the outside word
        // stays at its plain 0x003F.
        EmuSlidingWindowKind = 255;
        UiMesWindowSetKind(0);
        NBtlSetLayerPrioritiesC();
        // The scroll caches remember which run a buffer already holds. Without this call a run
        // left from an earlier test could count as present, and the builder would leave the noise
        // in place.
        NBtlInvalidateScrollCaches();
    }
    void TearDown() override {
        std::memcpy(EmuMemory::InternalRam(), memory_.data(), memory_.size());
        std::memcpy(EmuDisplayShadow::Host(), shadow_.data(), shadow_.size());
        EmuLineTables = lines_;
        EmuDisplayDefaults = defaults_;
        EmuPpuRegisters = ppu_;
        BattleDisplayFlags = flags_;
        // These effect states are set to idle values instead of being restored from a copy, so the
        // fixture does not preserve a value set before SetUp.
        BattleLineEffectState = {};
        EmuSlidingWindowKind = 255;
        UiMesWindowSetKind(0);
        // The table memory has just been replaced under the caches, so what they remember no
        // longer describes it.
        NBtlInvalidateScrollCaches();
        EmuSetA(a_);
    }
    // Both buffers of every table filled with noise, so that an unwritten field shows.
    static void Noise() {
        // The fixed seed makes each call write the same bytes. A test can thus call Noise again
        // and compare with a noise value it read earlier, as the empty scroll table test does.
        std::mt19937 noise(11);
        // One sweep from the start of table A to the end of table B, sized by the largest scroll
        // record. It needs A to lie below B, and it fills whatever is between them too.
        for (uint32_t a = kEmuScrollTableA; a < kEmuScrollTableB + kEmuLineCount * kEmuScrollRecordMax; ++a)
            EmuMapWrite8(a, noise());
        // The window tables and the display-control tables are covered in one sweep as well,
        // ending after table B's 2 bytes for each line.
        for (uint32_t a = kEmuWindowTableA; a < kEmuDispcntTableB + 2 * kEmuLineCount; ++a) EmuMapWrite8(a, noise());
    }
    // A default argument is evaluated at each call, so after EmuSwapLineTables the same call reads
    // the other buffer. Pass a table address to look at a fixed buffer.
    static uint16_t Layer(uint32_t line, uint32_t field, uint32_t buffer = EmuLineTables.scrollBuffer) {
        return EmuMapRead16(buffer + 24 * line + 2 * field);
    }
    static uint16_t Win(uint32_t line, uint32_t field, uint32_t buffer = EmuLineTables.windowBuffer) {
        return EmuMapRead16(buffer + 24 * line + 2 * field);
    }
    static uint16_t Display(uint32_t line, uint32_t buffer = EmuLineTables.dispcntBuffer) {
        return EmuMapRead16(buffer + 2 * line);
    }
    static void SetA(uint32_t a) { EmuSetA(a); }
    // Takes raw game edges; the subtraction of 8 that turns them into screen positions happens in
    // NBtlBuildWindowLines.
    static void Shape(uint32_t line, uint8_t left, uint8_t right) {
        EmuMapWrite8(kShapes + 4 * line, left);
        EmuMapWrite8(kShapes + 4 * line + 1, right);
    }
    // Channel n reads the table at kChannelTable + 0x100 n (entries: count, data offset)
    // and writes register `target`.
    struct Run {
        uint8_t count;
        uint16_t dataOffset;
    };
    // Tables lie 0x100 apart from offset 0xC000, so n has to stay below 4: channel 4's table would
    // start on the data at 0xC400. A run's count has bit 7 set when each line takes its own 4-byte
    // entry, and clear when one entry serves the whole run.
    static void Channel(uint32_t n, uint8_t target, std::initializer_list<Run> runs) {
        const uint32_t d = 0x03007300 + 16 * n;
        const uint32_t table = kChannelTable + 0x100 * n;
        EmuMapWrite8(d + 1, target);
        EmuMapWrite16(d + 2, table & 0xFFFF);
        EmuMapWrite8(d + 4, 0x7E);
        EmuMapWrite8(d + 7, 0x7E);
        uint32_t at = table;
        for (const Run& r : runs) {
            EmuMapWrite8(at, r.count);
            EmuMapWrite16(at + 1, r.dataOffset);
            // An entry is 3 bytes, one for the count and two for the offset, so the offsets often
            // sit at odd addresses.
            at += 3;
        }
        // A zero count ends the table. With an empty run list this is the first byte, which gives
        // a channel that is on but has no lines.
        EmuMapWrite8(at, 0);
        // Adds this channel's bit and keeps the others, so earlier channels stay on. A test that
        // wants one off has to write the mask itself.
        EmuMapWrite8(0x0300720C, EmuMapRead8(0x0300720C) | 1u << n);
    }
    // The per-line data: entry i of kChannelData is (1000 + i, 2000 + i).
    static void ChannelData() {
        // Horizontal and vertical values differ by 1000 and rise by 1 an entry, so a result tells
        // both which entry was read and which half of it.
        for (uint32_t i = 0; i < 256; ++i) {
            EmuMapWrite16(kChannelData + 4 * i, 1000 + i);
            EmuMapWrite16(kChannelData + 4 * i + 2, 2000 + i);
        }
    }

    MemorySnapshot memory_, shadow_;
    EmuLineTablesState lines_{};
    EmuDisplayDefaultsState defaults_{};
    EmuPpuRegistersState ppu_{};
    BattleDisplayFlagsState flags_{};
    uint16_t a_ = 0;
};

// ---- window and display-control lines ------------------------------------------------------------

TEST_F(BattleLineEffects, WindowShapesMasksAndMosaic) {
    struct Case {
        uint8_t left, right;
        uint16_t win0h;
    };
    // Both edges lose 8 on the way to the screen: 40 and 200 become 32 and 192, giving 0x20C0, and
    // 8 and 9 become 0 and 1. Equal or reversed edges give 0, an empty window.
    const Case cases[] = {{40, 40, 0}, {40, 200, 0x20C0}, {200, 40, 0}, {8, 9, 0x0001}};
    for (uint32_t i = 0; i < 4; ++i) Shape(i, cases[i].left, cases[i].right);
    EmuMapWrite8(0x03007123, 0x8C);  // BG1: bit 3 and 2 (outside); BG2: bit 3 (inside)
    EmuMapWrite8(0x03007124, 0x08);  // BG3 inside
    EmuMapWrite8(0x03007125, 0x04);  // objects: bit 3 clear, nothing
    EmuMapWrite8(0x03007106, 0x53);  // size 5
    BattleDisplayFlags.objectWindowMask = 0x12;
    NBtlBuildWindowLines();
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Win(i, kWin0H), cases[i].win0h) << i;
    // The first, a middle and the last line of the battle area, which ends at 118.
    for (uint32_t line : {0u, 60u, 118u}) {
        EXPECT_EQ(Win(line, kWin0V), 0x00FF);
        // BG2 and BG3, bits 2 and 3, are taken out of the inside word, while BG1, bit 1, is taken
        // out of the outside word. The high byte of the outside word is the object window mask
        // 0x12.
        EXPECT_EQ(Win(line, kWinIn), 0x003F ^ 4 ^ 8);
        EXPECT_EQ(Win(line, kWinOut), 0x123F ^ 2);
        // The size in the upper nibble of 0x53 goes into both nibbles of the field; the lower
        // nibble 3 does not show.
        EXPECT_EQ(Win(line, kMosaic), 0x55);
    }
    const uint16_t untouched = Win(119, kWinIn);
    NBtlBuildWindowLines();
    EXPECT_EQ(Win(119, kWinIn), untouched) << "the bottom area keeps its window records";
}

TEST_F(BattleLineEffects, DisplayLinesInMode7WithTheMessageAndTheBottomArea) {
    EmuMapWrite8(0x02008943, 7);
    EmuMapWrite8(0x02008961, 0x17);  // BG1-BG3 and objects
    NBtlBuildBattleLines();
    for (uint32_t line = 0; line <= 116; ++line) ASSERT_EQ(Display(line), 0x8802 | 0x1000) << line;
    EXPECT_EQ(Display(117), 0x1700 | 0x0200);
    EXPECT_EQ(Display(118), 0x1700 | 0x0200);
    EXPECT_EQ(Display(154), 0x1700);
    EXPECT_EQ(Display(155), 0x1600) << "the edge lines show only with their flag";

    EmuMapWrite8(0x02008943, 1);
    EmuMapWrite8(0x020064A8, 1);
    UiMesWindowSetKind(3);
    BattleDisplayFlags.window0Request = 1;  // not with a message
    NBtlBuildBattleLines();
    for (uint32_t line = 0; line < 24; ++line) ASSERT_EQ(Display(line), 0x1F00) << line;
    // The layer bits of 0x17 move up one place: bits 0 to 2 become BG1 to BG3, or 0x0E00, and the
    // object bit gives 0x1000. With 0x8000 that makes 0x9E00, and window 0's 0x2000 stays out
    // while a message is up.
    EXPECT_EQ(Display(24), 0x9E00);
    EXPECT_EQ(Display(118), 0x9E00 | 0x0200);
    EXPECT_EQ(Display(119), 0x1700);
    EXPECT_EQ(Display(159), 0x1700);

    UiMesWindowSetKind(0);
    BattleDisplayFlags.bottomArea = 1;
    NBtlBuildBattleLines();
    EXPECT_EQ(Display(0), 0xBE00) << "window 0 over the battle area";
    EXPECT_EQ(Display(119), 0x1600);
    EXPECT_EQ(Display(159), 0x1600) << "the bottom area hides the edge lines too";
}

TEST_F(BattleLineEffects, EachWindowRequestTurnsWindow0On) {
    NBtlBuildDisplayLines();
    EXPECT_EQ(Display(30), 0x8000);
    // Each pass rewrites all four sources, so exactly one asks for the window. For the wave it is
    // bit 7 of waveFlags that counts; the 0x01 of the other passes does not.
    for (int which = 0; which < 4; ++which) {
        BattleDisplayFlags.window0Request = which == 0;
        EmuMapWrite8(0x020095F0, which == 1);
        EmuMapWrite8(0x0200616A, which == 2);
        BattleLineEffectState.waveFlags = which == 3 ? 0x80 : 0x01;
        NBtlBuildDisplayLines();
        EXPECT_EQ(Display(30), 0xA000) << which;
    }
}

// ---- layer words and the window and blend modes ------------------------------------------------------------

TEST_F(BattleLineEffects, LayerWordsOfTheBandAndTheBattleArea) {
    EmuMapWrite8(0x02008945, 0x5D);  // BG1 map: size 1, base 23
    EmuMapWrite8(0x02008946, 0x22);  // BG2 map: size 2, base 8
    EmuMapWrite8(0x0200894F, 0x30);  // BG3 map: base 12
    EmuMapWrite8(0x02008951, 0xA6);  // BG1 tiles 3, BG2 tiles 5
    EmuMapWrite8(0x02008952, 0x04);  // BG3 tiles 2
    EmuMapWrite8(0x02008955, 0x0A);  // alternate BG1 tiles 5
    NBtlSetLayerPrioritiesA();       // BG1 1, BG2 3, BG3 2
    // Size goes to bits 14 and 15, map base to bits 8 up, tiles to bits 2 up and priority to bits
    // 0 and 1. For BG1, 0x5D splits into size 1 and 0x5D >> 2 = 23, and the tile nibble 6 of 0xA6
    // is halved to 3.
    const uint16_t bg1 = 0x4000 | 23 << 8 | 3 << 2 | 1;
    const uint16_t bg2 = 0x8000 | 8 << 8 | 5 << 2 | 0x40 | 3;
    const uint16_t bg3 = 12 << 8 | 2 << 2 | 2;
    NBtlBuildLayerLines();
    // In the band BG0 repeats BG3's word with the priority cleared to 0.
    EXPECT_EQ(Layer(0, kBg0Cnt), bg3 & ~3);
    EXPECT_EQ(Layer(0, kBg1Cnt), bg1);
    EXPECT_EQ(Layer(23, kBg2Cnt), bg2) << "BG2 with its mosaic bit";
    EXPECT_EQ(Layer(23, kBg3Cnt), bg3);
    EXPECT_EQ(Layer(118, kBg1Cnt), bg1);
    EXPECT_EQ(Layer(118, kBg2Cnt), bg2);
    EXPECT_EQ(Layer(118, kBg3Cnt), bg3);
    const uint16_t bg0Below = Layer(24, kBg0Cnt);
    const uint16_t bottom = Layer(119, kBg1Cnt);
    NBtlBuildLayerLines();
    EXPECT_EQ(Layer(24, kBg0Cnt), bg0Below) << "BG0 of the battle area stays as set up";
    EXPECT_EQ(Layer(119, kBg1Cnt), bottom);

    UiMesWindowSetKind(1);
    EmuMapWrite8(0x02008943, 7);
    BattleLineEffectState.fadeByte = 0x88;  // the message band wins over the fade
    NBtlBuildLayerLines();
    EXPECT_EQ(Layer(5, kBg1Cnt), 0x4000 | 23 << 8 | 5 << 2) << "the alternate tiles, priority 0";
    EXPECT_EQ(Layer(5, kBg3Cnt), 0xC280);
    EXPECT_EQ(Layer(5, kBg0Cnt), 0xC280);
    EXPECT_EQ(Win(5, kBldCnt), 0x00C2);
    EXPECT_EQ(Win(5, kBldY), 1);
    EXPECT_EQ(Win(23, kBldY), 5);
    EXPECT_EQ(Win(24, kBldCnt), 0x00C5) << "the fade below the band";
}

// Each mode's marks on a battle-area line; the first mode that is on decides.
TEST_F(BattleLineEffects, ModesTakeFadeWaveHalfBlendSplitSlidingInThatOrder) {
    struct Marks {
        uint16_t inside, outside, blend, alpha, brightness, bg1Low;
    };
    // Noise is written afresh so that marks of the previous mode cannot pass for new ones. The
    // window lines are built before the layer lines because the sliding mode adds to the outside
    // word it finds, 0x003F becoming 0x3D3F; in the other order the later builder would write over
    // the marks.
    auto build = [&]() {
        Noise();
        Shape(60, 0, 0);
        NBtlBuildWindowLines();
        NBtlBuildLayerLines();
        return Marks{Win(60, kWinIn), Win(60, kWinOut), static_cast<uint16_t>(Win(60, kBldCnt) & 0x3FFF),
                     Win(60, kBldAlpha), Win(60, kBldY), static_cast<uint16_t>(Layer(60, kBg1Cnt) & 3)};
    };
    BattleLineEffectStateRecord& st = BattleLineEffectState;
    // Every mode starts switched on, then the winning one is taken away step by step. The marks
    // that appear next show which mode is second, third and so on.
    EmuSlidingWindowKind = 2;
    st.windowSplit = 1;
    st.halfBlend = 1;
    st.waveFlags = 0x80;
    st.waveAngle = 64;
    st.fadeByte = 0x8C;
    Marks m = build();
    EXPECT_EQ(m.inside, 0x3737);
    EXPECT_EQ(m.outside, 0x1717);
    EXPECT_EQ(m.blend, 0x00C5);
    // Bit 7 of 0x8C switches the fade on and the rest, 0x0C, is the level 12.
    EXPECT_EQ(m.brightness, 12);
    EXPECT_EQ(m.bg1Low, 1);

    st.fadeByte = 0x0C;  // level kept, mode off
    m = build();
    EXPECT_EQ(m.inside, 0x003F);
    // 0x1D is 0x3F without bits 1 and 5, so outside the wave window BG1 and the colour effects are
    // off.
    EXPECT_EQ(m.outside, 0x001D);
    EXPECT_EQ(m.blend & 0x3F02, 0x3F02);
    EXPECT_EQ(m.bg1Low, 0) << "the wave clears BG1's priority";

    st.waveFlags = 0x01;
    m = build();
    EXPECT_EQ(m.inside, 0x3D3D);
    EXPECT_EQ(m.outside, 0x3737);
    EXPECT_EQ(m.alpha, 0x0808);
    EXPECT_EQ(m.bg1Low, 2) << "half blend: BG1 to priority 2 (bit 0 cleared, bit 1 set)";

    st.halfBlend = 0;
    m = build();
    EXPECT_EQ(m.inside, 0x3D3D);
    EXPECT_EQ(m.outside, 0x3737);
    // The split uses the same two window words as half blend, so the alpha and BG1's untouched
    // priority 1 are what tell the two modes apart.
    EXPECT_NE(m.alpha, 0x0808);
    EXPECT_EQ(m.bg1Low, 1);

    st.windowSplit = 0;
    m = build();
    EXPECT_EQ(m.outside, 0x3D3F) << "the sliding window adds to the outside word";
    EXPECT_EQ(Win(10, kWinOut), 0x143F) << "the band adds less";

    EmuSlidingWindowKind = 255;
    m = build();
    EXPECT_EQ(m.outside, 0x003F);
    EXPECT_EQ(m.inside, 0x003F);
}

TEST_F(BattleLineEffects, PrioritySplitLowersBothLayersBelowItsLine) {
    BattleDisplayFlags.splitActive = 1;
    BattleDisplayFlags.splitLine = 24 + 50;
    NBtlSetLayerPrioritiesA();  // BG1 1, BG2 3
    NBtlBuildLayerLines();
    EXPECT_EQ(Layer(50, kBg1Cnt) & 3, 1);
    EXPECT_EQ(Layer(50, kBg2Cnt) & 3, 3);
    EXPECT_EQ(Layer(51, kBg1Cnt) & 3, 0);
    EXPECT_EQ(Layer(51, kBg2Cnt) & 3, 2);
    EXPECT_EQ(Layer(118, kBg2Cnt) & 0x40, 0x40) << "the mosaic bit stays";

    uint8_t b = 0x0C;  // BG1 0, BG2 0: no split at all
    EmuMapWrite8(0x02000010, b);
    NBtlSetLayerPriorities(0x02000010);
    NBtlBuildLayerLines();
    EXPECT_EQ(Layer(60, kBg2Cnt) & 3, 0);
    b = 0x1C;  // BG1 0, BG2 1: BG1 cannot go below 0
    EmuMapWrite8(0x02000010, b);
    NBtlSetLayerPriorities(0x02000010);
    NBtlBuildLayerLines();
    EXPECT_EQ(Layer(60, kBg1Cnt) & 3, 0);
    EXPECT_EQ(Layer(60, kBg2Cnt) & 3, 0);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[3], 3);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[0], 0);
}

// ---- the wave window ---------------------------------------------------------------------------------

TEST_F(BattleLineEffects, WaveEdgeFollowsTheSlopeAndItsLimits) {
    BattleLineEffectStateRecord& st = BattleLineEffectState;
    st.waveBaseX = 100;
    st.waveCentreLine = 60;
    st.waveFlags = 0x81;  // from the edge to the right border
    st.waveAngle = 32;    // 45 degrees: the edge moves one pixel a line away from the centre
    // Chosen so that the build's step of 2400 ends on 0, which makes the advance easy to check.
    st.wavePhase = -2400;
    NBtlBuildLayerLines();
    EXPECT_EQ(st.wavePhase, 0) << "the phase moves 2400 a frame";
    // Each x within the wobble (-2 to +1) of its place.
    struct Expect {
        uint32_t line;
        int x;
    };
    for (const Expect& e : {Expect{60, 100}, Expect{0, 160}, Expect{80, 120}, Expect{118, 158}}) {
        const int x = Win(e.line, kWin0H) >> 8;
        EXPECT_GE(x, e.x - 2) << e.line;
        EXPECT_LE(x, e.x + 1) << e.line;
        EXPECT_EQ(Win(e.line, kWin0H) & 0xFF, 255);
        EXPECT_EQ(Win(e.line, kWin0V), 0x00FF);
        EXPECT_EQ(Win(e.line, kWinIn), 0x003F);
        EXPECT_EQ(Win(e.line, kWinOut), 0x001D);
    }
    st.waveBaseX = 200;
    NBtlBuildLayerLines();
    // 200 + 60 would be 260, so the limit applies.
    EXPECT_EQ(Win(0, kWin0H) >> 8, 240) << "at most 240";
    st.waveFlags = 0x80;  // from the left border to the edge
    st.waveBaseX = 30;
    NBtlBuildLayerLines();
    // With bit 0 clear the edge runs the other way, base minus distance: 30 - 60 = -30 is held at
    // 0.
    EXPECT_EQ(Win(0, kWin0H), 0) << "at least 0";
    const int left = Win(40, kWin0H);
    EXPECT_GE(left, 30 - 20 - 1);
    EXPECT_LE(left, 30 - 20 + 2);

    // Upright (64, 192) and level (0, 128) edges have no quotient: a sound edge instead.
    st.waveBaseX = 100;
    // An upright edge keeps the base x on every line, whatever the distance from the centre.
    for (int angle : {64, 192}) {
        st.waveAngle = angle;
        NBtlBuildLayerLines();
        for (uint32_t line : {0u, 60u, 118u}) {
            const int x = Win(line, kWin0H);
            EXPECT_GE(x, 100 - 1) << angle << " line " << line;
            EXPECT_LE(x, 100 + 2) << angle << " line " << line;
        }
    }
    for (int angle : {0, 128}) {
        st.waveAngle = angle;
        st.waveFlags = 0x81;
        NBtlBuildLayerLines();
        EXPECT_EQ(Win(10, kWin0H), 240 << 8 | 255) << angle << ": above the centre line the limit 240";
        // The left side is 0 and the right 255, so the window spans the full width. Above the
        // centre it is just the strip from 240 on.
        EXPECT_EQ(Win(100, kWin0H), 255) << angle << ": below it 0";
        const int x = Win(60, kWin0H) >> 8;
        EXPECT_GE(x, 98);
        EXPECT_LE(x, 101);
        st.waveFlags = 0x80;
        NBtlBuildLayerLines();
        // The edge stands at the same places as with 0x81, 240 above and 0 below, but now forms
        // the window's right side.
        EXPECT_EQ(Win(10, kWin0H), 240);
        EXPECT_EQ(Win(100, kWin0H), 0);
    }
}

TEST_F(BattleLineEffects, WaveWobbleMovesTheEdgeAtMostOnePixelRightAndTwoLeft) {
    BattleLineEffectStateRecord& st = BattleLineEffectState;
    st.waveBaseX = 100;
    st.waveCentreLine = 200;  // every line above the centre
    st.waveAngle = 64;        // upright: the edge is the base x plus the wobble
    st.waveFlags = 0x81;
    // Both start at 0, so the test has to see each extreme for itself; the 120 frames move the
    // phase far enough to reach them.
    int low = 0, high = 0;
    for (int frame = 0; frame < 120; ++frame) {
        NBtlBuildLayerLines();
        for (uint32_t line = 0; line < 119; ++line) {
            const int wob = (Win(line, kWin0H) >> 8) - 100;
            low = std::min(low, wob);
            high = std::max(high, wob);
        }
    }
    // (3 s) >> 8 with s from -127 to 127, shifted arithmetically.
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, -2);
}

// ---- scroll lines ---------------------------------------------------------------------------------------

TEST_F(BattleLineEffects, FirstCountZeroWritesNoScrollLines) {
    ChannelData();
    Channel(0, 13, {{0x80 | 100, 0xC400}});
    NBtlBuildScrollLines();  // the scratch now holds values that a write would show
    Noise();
    const uint16_t x = Layer(40, kBg1X), y = Layer(40, kBg1Y);
    // Without this the cache could be the reason that nothing is written, and the empty table
    // would not be what is tested.
    NBtlInvalidateScrollCaches();
    Channel(0, 13, {});
    NBtlBuildScrollLines();
    EXPECT_EQ(Layer(40, kBg1X), x);
    EXPECT_EQ(Layer(40, kBg1Y), y);
}

// With two static runs the first entry serves the whole screen: all 160 lines expect entry 7, and
// entry 9, which would give 1017, does not appear. The added 8 and 32 are the columns and lines
// cut off at the left and top.
TEST_F(BattleLineEffects, TwoStaticRunsFillTheScreenAndTheCacheKeepsThem) {
    ChannelData();
    Channel(1, 15, {{112, 0xC400 + 4 * 7}, {112, 0xC400 + 4 * 9}});  // BG2
    NBtlBuildScrollLines();
    for (uint32_t line = 0; line < 160; ++line) {
        ASSERT_EQ(Layer(line, kBg2X), 1007 + 8) << line;
        ASSERT_EQ(Layer(line, kBg2Y), 2007 + 32) << line;
    }
    EmuMapWrite16(EmuLineTables.scrollBuffer + 24 * 70 + 16, 0xABCD);
    NBtlBuildScrollLines();
    EXPECT_EQ(Layer(70, kBg2X), 0xABCD) << "the same run is not written again";

    EmuSwapLineTables();
    NBtlBuildScrollLines();
    EXPECT_EQ(Layer(70, kBg2X), 1015) << "the other buffer has its own cache";
    // Back in the first buffer the marker is still there, so building the other buffer did not
    // drop this one's cache.
    EmuSwapLineTables();
    NBtlBuildScrollLines();
    EXPECT_EQ(Layer(70, kBg2X), 0xABCD);

    NBtlInvalidateScrollCaches();
    NBtlBuildScrollLines();
    EXPECT_EQ(Layer(70, kBg2X), 1015);
}

TEST_F(BattleLineEffects, PerLineRunsAroundAStaticRun) {
    ChannelData();
    // Lines 0-39 per line from entry 0, lines 40-139 static (entry 100), then per line from
    // entry 140 on: the screen shows game lines 32 on.
    Channel(0, 17, {{0x80 | 40, 0xC400}, {100, 0xC400 + 4 * 100}, {0x80 | 60, 0xC400 + 4 * 140}});  // BG3
    NBtlBuildScrollLines();
    struct Expect {
        uint32_t line;
        uint16_t x;
    };
    for (const Expect& e : {Expect{0, 1032}, Expect{7, 1039}, Expect{8, 1100}, Expect{107, 1100}, Expect{108, 1140},
                            Expect{159, 1191}}) {
        EXPECT_EQ(Layer(e.line, kBg3X), e.x + 8) << e.line;
        EXPECT_EQ(Layer(e.line, kBg0X), e.x + 8) << "BG0 repeats BG3, line " << e.line;
        EXPECT_EQ(Layer(e.line, kBg3Y), e.x + 1000 + 32) << e.line;
        EXPECT_EQ(Layer(e.line, kBg0Y), e.x + 1000 + 32) << e.line;
    }
}

// Targets 13 and 14 both lead to BG1, 15 to BG2 and 17 to BG3; 19 leads to none, so the noise in
// BG2 and BG3 stays.
TEST_F(BattleLineEffects, TargetRegisterPicksTheLayer) {
    ChannelData();
    const uint16_t bg2 = Layer(80, kBg2X), bg3 = Layer(80, kBg3X);
    Channel(2, 14, {{100, 0xC400}, {100, 0xC404}});
    Channel(0, 19, {{100, 0xC400}});  // no layer of ours
    NBtlBuildScrollLines();
    EXPECT_EQ(Layer(80, kBg1X), 1008);
    EXPECT_EQ(Layer(80, kBg2X), bg2);
    EXPECT_EQ(Layer(80, kBg3X), bg3);
    // Channel just adds bits to the mask, so channel 2 has to be switched off by hand before
    // channel 0 is given a new target.
    EmuMapWrite8(0x0300720C, 0x01);  // channel 2 off
    Channel(0, 15, {{100, 0xC400}, {100, 0xC404}});
    NBtlBuildScrollLines();
    EXPECT_EQ(Layer(80, kBg2X), 1008);
}

// ---- set-up and colour maths ----------------------------------------------------------------------------

TEST_F(BattleLineEffects, SetUpWritesTheThreeBandsInBothBuffers) {
    EmuMapWrite8(0x02008943, 0x09);  // mode 1 (bit 3 dropped)
    EmuMapWrite8(0x02008945, 0x04);
    EmuMapWrite8(0x02008946, 0x08);
    EmuMapWrite8(0x02008949, 0x0C);
    EmuMapWrite8(0x0200894A, 0x10);
    EmuMapWrite8(0x0200894F, 0x14);
    EmuMapWrite8(0x02008951, 0x22);  // BG1 tiles 1, BG2 tiles 1
    EmuMapWrite8(0x02008952, 0x04);  // BG3 tiles 2
    EmuMapWrite8(0x02008953, 0x18);
    EmuMapWrite8(0x02008955, 0x66);  // alternate BG1 tiles 3, bottom BG2 tiles 3
    EmuMapWrite8(0x02008956, 0x08);  // bottom BG0 tiles 4
    EmuMapWrite8(0x02008961, 0x13);
    // Sets priorities other than the ones expected below, which shows that the set-up installs its
    // own: 1, 2, 0 and 3, the same as set C.
    NBtlSetLayerPrioritiesA();
    EmuPpuRegisters.scroll[3] = 77;
    NBtlSetUpBattleVideo();
    EXPECT_EQ(EmuMapRead8(0x03007105), 1);
    EXPECT_EQ(EmuMapRead8(0x0300712C), 0x13);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[1], 1);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[2], 2);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[3], 0);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[0], 3);
    EXPECT_EQ(EmuPpuRegisters.scroll[3], 0);
    // 0x100 is 1.0 in the register's 8.8 fixed point, so no scaling.
    EXPECT_EQ(EmuPpuRegisters.pd, 0x100);
    EXPECT_EQ(EmuDisplayShadow::Read16(kShadowWin0H), 0xFF00);
    EXPECT_TRUE(EmuLineTables.scrollPresent && EmuLineTables.windowPresent && EmuLineTables.dispcntPresent);

    const uint16_t bg1 = 1 << 8 | 1 << 2 | 1, bg2 = 2 << 8 | 1 << 2 | 2, bg3 = 5 << 8 | 2 << 2;
    const uint16_t bottomBg0 = 6 << 8 | 4 << 2;
    for (uint32_t buffer : {0u, 1u}) {
        const uint32_t layer = buffer ? kEmuScrollTableB : kEmuScrollTableA;
        const uint32_t window = buffer ? kEmuWindowTableB : kEmuWindowTableA;
        SCOPED_TRACE(buffer);
        EXPECT_EQ(Layer(0, kBg0Cnt, layer), bottomBg0);
        EXPECT_EQ(Layer(23, kBg1Cnt, layer), 1 << 8 | 3 << 2 | 1) << "the alternate tiles, BG1's priority";
        EXPECT_EQ(Layer(23, kBg2Cnt, layer), bg2) << "no mosaic bit";
        EXPECT_EQ(Layer(23, kBg3Cnt, layer), bg3);
        EXPECT_EQ(Layer(24, kBg0Cnt, layer), bg3);
        EXPECT_EQ(Layer(118, kBg1Cnt, layer), bg1);
        EXPECT_EQ(Layer(118, kBg2Cnt, layer), bg2);
        EXPECT_EQ(Layer(119, kBg0Cnt, layer), bottomBg0);
        EXPECT_EQ(Layer(159, kBg3Cnt, layer), bottomBg0);
        EXPECT_EQ(Layer(119, kBg1Cnt, layer), 3 << 8 | 3 << 2);
        EXPECT_EQ(Layer(159, kBg2Cnt, layer), 4 << 8 | 3 << 2);
        EXPECT_EQ(Layer(40, kBg1X, layer), 8) << "the scrolls of the register values";
        EXPECT_EQ(Win(119, kBldCnt, window), 0x00C4);
        EXPECT_EQ(Win(119, kBldY, window), 0);
        EXPECT_EQ(Win(159, kBldY, window), 10);
        EXPECT_NE(Win(118, kBldCnt, window), 0x00C4);
    }
}

// Bit 1 of the first byte chooses the sub-screen as the second source; when clear, the fixed
// colour becomes a brightness level, here 9 from the low bits of 0xE9. In the half case 0x41 names
// BG1 and the sub-screen byte 0x02 names BG2, giving 0x0442, and the alpha drops from 0x1F1F to
// 0x1F08.
TEST_F(BattleLineEffects, ColourMathWithTheSubScreenOrTheFixedColour) {
    struct Case {
        uint8_t a, b, sub;
        uint16_t control, alpha;
        bool brightness;
    };
    BattleDisplayFlags.defaultBlendAlpha = 0x0A06;
    EmuMapWrite8(0x0200896B, 0xE9);
    const Case cases[] = {
        {0x02, 0x00, 0x13, 0, 0, false},                         // no layer takes part
        {0x02, 0x02, 0x03, 0x0644, 0x1F1F, false},               // BG2 without sub-screen objects
        {0x02, 0x02, 0x11, 0x1644, 0x0A06, false},               // BG2 over sub-screen objects
        {0x02, 0x41, 0x02, 0x0442, 0x1F08, false},               // half
        {0x00, 0x81, 0x00, 0x00C2, 0x1F1F, true},                // fixed colour, subtract
        {0x00, 0x00, 0x00, 0, 0, true},
    };
    for (const Case& c : cases) {
        Noise();
        EmuMapWrite8(0x02008962, c.sub);
        EmuMapWrite8(0x02000010, c.a);
        EmuMapWrite8(0x02000011, c.b);
        NBtlSetColourMath(0x02000010, 0x02000011);
        SCOPED_TRACE(testing::Message() << "a " << int(c.a) << " b " << int(c.b));
        EXPECT_EQ(EmuMapRead8(0x03007130), c.a);
        EXPECT_EQ(EmuMapRead8(0x03007131), c.b);
        for (uint32_t window : {kEmuWindowTableA, kEmuWindowTableB}) {
            for (uint32_t line : {0u, 118u}) {
                EXPECT_EQ(Win(line, kBldCnt, window), c.control);
                EXPECT_EQ(Win(line, kBldAlpha, window), c.alpha);
                if (c.brightness) {
                    EXPECT_EQ(Win(line, kBldY, window), 9);
                }
            }
            EXPECT_NE(Win(119, kBldCnt, window), c.control);
        }
    }
    // The last case left the alpha at 0, so the default value found afterwards can come from this
    // call alone.
    NBtlResetBlendAlpha();
    EXPECT_EQ(Win(0, kBldAlpha, kEmuWindowTableA), 0x0A06);
    EXPECT_EQ(Win(118, kBldAlpha, kEmuWindowTableB), 0x0A06);
}

// ---- scroll tables --------------------------------------------------------------------------------------

TEST_F(BattleLineEffects, ScrollTablesCopyShiftAndWave) {
    // Byte i holds i, so a halfword read at offset n is n | (n + 1) << 8 and shows exactly where
    // it was read.
    for (uint32_t i = 0; i < 0x100; ++i) EmuMapWrite8(0x02006303 + i, i);
    for (uint32_t i = 0; i < 0x300; ++i) EmuMapWrite8(0x020099F6 + i, 0x80 + i * 7);
    EmuMapWrite16(0x02006483, 0x100);
    EmuMapWrite16(0x02006485, 0x200);
    EmuMapWrite16(0x02006487, 0x300);
    EmuMapWrite16(0x02006489, 0x400);
    EmuMapWrite8(0x0200616A, 1);
    EmuMapWrite8(0x02007FE0, 0x86);  // two groups, bit 7 allowed
    NBtlBuildScrollTables();
    // The copy moves entries of 4 bytes from 0x020099F6 to 0x02009EF6. The next check is entry
    // 114, as 0x1C8 / 4 = 114.
    EXPECT_EQ(EmuMapRead16(0x02009EF6 + 4 * 37), EmuMapRead16(0x020099F6 + 4 * 37));
    EXPECT_EQ(EmuMapRead16(0x0200A0BE), EmuMapRead16(0x02009BBE));
    EXPECT_EQ(EmuMapRead16(0x0200A0BE + 2), 0) << "only the halfword at each 4 bytes";
    // The effect layer: entry n of group i from 0x02006383 + 32 i + 4 n, plus its offsets.
    EXPECT_EQ(EmuMapRead16(0x020043F6), (0x80 | 0x81 << 8) + 0x300);
    // The vertical value is read one byte after the horizontal one, so the two overlap. Its offset
    // counts one less, 0x400 - 1 = 0x3FF.
    EXPECT_EQ(EmuMapRead16(0x020043F8), (0x81 | 0x82 << 8) + 0x3FF);
    // Group 1, entry 15: 0x80 + 32 + 60 = 0xDC. Groups start 32 bytes apart in the source but 64
    // in the result, where each has 16 entries of 4 bytes.
    EXPECT_EQ(EmuMapRead16(0x020043F6 + 64 + 4 * 15), (0xDC | 0xDD << 8) + 0x300);
    EXPECT_EQ(EmuMapRead16(0x020043F6 + 128), 0) << "a third group only for the other kind";
    // The background: from 0x02006303 with its own offsets.
    EXPECT_EQ(EmuMapRead16(0x02004776 + 4), (0x04 | 0x05 << 8) + 0x100);
    EXPECT_EQ(EmuMapRead16(0x02004778 + 64), (0x21 | 0x22 << 8) + 0x200);

    EmuMapWrite8(0x02007FE0, 0x08);
    EmuMapWrite8(0x0200627C, 1);
    EmuMapWrite8(0x02006294, 1);
    NBtlBuildScrollTables();
    // Group 2, entry 1: 0x80 + 64 + 4 = 0xC4. With these settings the offset added is the 0x100 of
    // 0x02006483, no longer 0x300.
    EXPECT_EQ(EmuMapRead16(0x020043F6 + 128 + 4), (0xC4 | 0xC5 << 8) + 0x100);
    EXPECT_EQ(EmuMapRead16(0x02004776 + 4), 0x04 | 0x05 << 8) << "a still background";

    EmuMapWrite16(0x020043F6 + 128 + 4, 0xEEEE);
    EmuMapWrite8(0x02007FE0, 0x88);
    NBtlBuildScrollTables();
    EXPECT_EQ(EmuMapRead16(0x020043F6 + 128 + 4), 0xEEEE) << "the four groups need bit 7 clear";
}

TEST_F(BattleLineEffects, ScrollTableWaveByBackground) {
    for (uint32_t i = 0; i < 32; ++i) {
        EmuMapWrite16(0x0200E7D4 + 2 * i, 0x100 + i);
        EmuMapWrite16(0x0200E814 + 2 * i, 0x200 + i);
    }
    EmuMapWrite8(0x02006256, 1);
    EmuMapWrite8(0x0200000E, 0x7C);  // f = 31
    struct Case {
        uint8_t land;
        uint16_t x0, y0, y1;
    };
    for (const Case& c : {Case{46, 0x7777, 0x21F, 0x200}, Case{55, 0x7777, 0x11F, 0x100}, Case{52, 0x11F, 0x11F, 0x100}}) {
        EmuMapWrite16(0x02004776, 0x7777);
        EmuMapWrite8(0x0200EC8D, c.land);
        NBtlBuildScrollTables();
        EXPECT_EQ(EmuMapRead16(0x02004776), c.x0) << int(c.land);
        EXPECT_EQ(EmuMapRead16(0x02004778), c.y0) << int(c.land);
        EXPECT_EQ(EmuMapRead16(0x02004778 + 4), c.y1) << int(c.land);
    }
}

// ---- switches -------------------------------------------------------------------------------------------

TEST_F(BattleLineEffects, FadeSwitches) {
    struct Case {
        uint8_t fade;
        uint16_t a;
        uint8_t after;
    };
    // The low byte of A is a signed step and the level stays within 0 to 16. 14 + 5 = 19 stops at
    // 16, giving 0x90; 0xF0 is -16 and 0xF2 is -14, and both end at 0, where bit 7 goes off too. A
    // step up from 0x03 switches the fade on: 0x85.
    for (const Case& c : {Case{0x8E, 0x05, 0x90}, Case{0x8E, 0xF0, 0x00}, Case{0x8E, 0xF2, 0x00}, Case{0x8E, 0xFF01, 0x8F},
                          Case{0x03, 0x02, 0x85}, Case{0x90, 0xFF, 0x8F}}) {
        BattleLineEffectState.fadeByte = c.fade;
        SetA(c.a);
        NBtlStepFadeLevel();
        EXPECT_EQ(BattleLineEffectState.fadeByte, c.after) << std::hex << int(c.fade) << " + " << c.a;
    }
    SetA(0x1207);
    const uint32_t flags = EmuFlags;
    EmuFlags = 3;
    NBtlSetFadeLevel();
    NBtlStepFadeLevel();
    // Setting takes the low byte 7 as the level, and stepping by the same 7 gives 14 with bit 7
    // on.
    EXPECT_EQ(BattleLineEffectState.fadeByte, 0x8E);
    EXPECT_EQ(EmuGetA(), 0x1207) << "A is left as it was";
    EXPECT_EQ(EmuFlags, 3u) << "and the flags";
    // The fixture does not keep EmuFlags, so the test puts it back itself.
    EmuFlags = flags;
}

TEST_F(BattleLineEffects, WaveAngleAndModeSwitches) {
    BattleLineEffectStateRecord& st = BattleLineEffectState;
    struct Case {
        bool raise;
        int32_t angle;
        uint16_t a;
        int32_t after;
    };
    // Lowering stops at 1: 10 - 10 gives 1, not 0. Raising reaches 255 without wrapping, and a
    // step of 0x100 has a low byte of 0, so the angle stays at 0.
    for (const Case& c : {Case{false, 10, 10, 1}, Case{false, 11, 10, 1}, Case{false, 30, 10, 20}, Case{true, 100, 10, 110},
                          Case{true, 245, 10, 255}, Case{true, 244, 10, 254}, Case{true, 0, 0x100, 0}}) {
        st.waveAngle = c.angle;
        SetA(c.a);
        c.raise ? NBtlRaiseWaveAngle() : NBtlLowerWaveAngle();
        EXPECT_EQ(st.waveAngle, c.after) << (c.raise ? "raise " : "lower ") << c.angle << " by " << c.a;
    }
    st.waveFlags = 0x01;
    SetA(0x0100);  // only the low byte counts: 0 switches on
    NBtlSetWaveMode();
    NBtlSetHalfBlendMode();
    NBtlSetWindowSplitMode();
    // Just bit 7 changes; bit 0, which picks the side of the wave window, is kept both when
    // switching on and when switching off.
    EXPECT_EQ(st.waveFlags, 0x81);
    EXPECT_EQ(st.halfBlend, 1);
    EXPECT_EQ(st.windowSplit, 1);
    SetA(1);
    NBtlSetWaveMode();
    NBtlSetHalfBlendMode();
    NBtlSetWindowSplitMode();
    EXPECT_EQ(st.waveFlags, 0x01);
    EXPECT_EQ(st.halfBlend, 0);
    EXPECT_EQ(st.windowSplit, 0);
}

TEST_F(BattleLineEffects, PrioritySetsAndWindowShapeFill) {
    struct Case {
        void (*set)();
        uint8_t bg1, bg2, bg3, bg0;
    };
    for (const Case& c : {Case{NBtlSetLayerPrioritiesA, 1, 3, 2, 3}, Case{NBtlSetLayerPrioritiesB, 2, 1, 1, 3},
                          Case{NBtlSetLayerPrioritiesC, 1, 2, 0, 3}}) {
        c.set();
        const uint8_t* p = EmuDisplayDefaults.bgPriority;
        EXPECT_EQ(p[1], c.bg1);
        EXPECT_EQ(p[2], c.bg2);
        EXPECT_EQ(p[3], c.bg3);
        EXPECT_EQ(p[0], c.bg0);
    }
    // Two bits a layer: 0x9E is 10 01 11 10 in binary. BG2 is bits 4 and 5, BG3 is bits 2 and 3,
    // and the outer pairs, both 2 here, go to BG1 and BG0.
    EmuMapWrite8(0x02000010, 0x9E);  // 2, 1, 3, 2
    NBtlSetLayerPriorities(0x02000010);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[1], 2);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[2], 1);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[3], 3);
    EXPECT_EQ(EmuDisplayDefaults.bgPriority[0], 2);

    EmuMapWrite8(0x02000010, 30);
    EmuMapWrite8(0x02000011, 90);
    EmuMapWrite8(kShapes + 4 * 119, 0x55);
    NBtlFillWindowShape(0x02000010, 0x02000011);
    EXPECT_EQ(EmuMapRead16(kShapes), 30 | 90 << 8);
    EXPECT_EQ(EmuMapRead16(kShapes + 4 * 118), 30 | 90 << 8);
    EXPECT_EQ(EmuMapRead16(kShapes + 4 * 118 + 2), 0) << "the other two bytes are not the shape's";
    EXPECT_EQ(EmuMapRead8(kShapes + 4 * 119), 0x55);
}

}  // namespace

}  // namespace battle_line_effects_test
