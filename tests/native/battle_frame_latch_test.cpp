// The battle display's per-frame hand-over, in the order of a battle frame: the video
// registers and the mode-7 background, the palette, the effect layers, the sprite upload
// with its object tiles, the frame transfers and the slot reels, observed in emulated
// memory, the display shadow and the large monster picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "native/battle_display.h"
#include "native/battle_effect_hook_state.h"
#include "native/battle_video.h"
#include "render/monster_image.h"
#include "support/memory_snapshot.h"

namespace battle_frame_latch_test {

namespace {

// The phase byte that picks the row or piece a frame handles. The latch calls don't advance it
// here, so a test that spans frames steps it itself.
constexpr uint32_t kPhase = 0x02000098;

// Runs each test on zeroed OAM, video RAM and work RAM with an empty layer cache. That memory is
// one contiguous stretch, saved and written back in a single copy; the display shadow and the host
// records are kept separately. A test that changes anything else, such as ROM, has to restore it
// itself.
class BattleFrameLatch : public ::testing::Test {
protected:
    void SetUp() override {
        block_.assign(EmuMemory::Oam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        shadow_.assign(EmuDisplayShadow::Host(), EmuDisplayShadow::Host() + kEmuDisplayShadowSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        std::memset(EmuMemory::Oam(), 0, kEmuOamSize);
        flags_ = BattleDisplayFlags;
        cache_ = BattleEffectLayerCache;
        ppu_ = EmuPpuRegisters;
        variant_ = NBtlMode7Params[0];
        mode_ = EmuScreenMode;
        BattleDisplayFlags = {};
        BattleEffectLayerCache = {{-1, -1}, {0, 0}};
        BattleVideoState.mode7Dirty = 0;
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(EmuMemory::Oam(), block_.data(), block_.size());
        std::memcpy(EmuDisplayShadow::Host(), shadow_.data(), shadow_.size());
        BattleDisplayFlags = flags_;
        BattleEffectLayerCache = cache_;
        EmuPpuRegisters = ppu_;
        NBtlMode7Params[0] = variant_;
        EmuScreenMode = mode_;
        BattleVideoState.mode7Dirty = 0;
        GfxClearMonsterImageState();
        PendingReset();
    }
    static uint8_t B(uint32_t a) { return EmuMapRead8(a); }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
    static void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
    // Bytes pattern + i at [a, a + n).
    static void Pattern(uint32_t a, uint32_t n, uint32_t pattern) {
        // Values wrap at 256, which is why HasPattern masks its sum, so a longer pattern repeats.
        for (uint32_t i = 0; i < n; ++i) EmuMapWrite8(a + i, pattern + i);
    }
    static bool HasPattern(uint32_t a, uint32_t n, uint32_t pattern) {
        for (uint32_t i = 0; i < n; ++i)
            if (EmuMapRead8(a + i) != ((pattern + i) & 0xFF)) return false;
        return true;
    }
    static bool AllBytes(uint32_t a, uint32_t n, uint8_t v) {
        for (uint32_t i = 0; i < n; ++i)
            if (EmuMapRead8(a + i) != v) return false;
        return true;
    }
    static uint16_t Oam(int entry, int word) { return EmuLoadLe16(EmuMemory::Oam() + 8 * entry + 2 * word); }

    MemorySnapshot block_, shadow_;
    BattleDisplayFlagsState flags_{};
    BattleEffectLayerCacheState cache_{};
    EmuPpuRegistersState ppu_{};
    uint8_t variant_ = 0;
    uint8_t mode_ = 0;
};

// ---- video registers ----------------------------------------------------------------------

TEST_F(BattleFrameLatch, RegistersGoToTheGameBlockAndMode1KeepsTheAffineValues) {
    EmuScreenMode = kScreenModeBattle;
    SetB(0x0200E9CE, 0x0F);
    Pattern(0x02008943, 4, 0x01);  // BG mode 1, then mosaic and two maps
    Pattern(0x0200894F, 4, 0x21);
    Pattern(0x0200895F, 4, 0x31);
    SetW(0x0200E999, 0x1234);  // a mode-7 matrix that mode 1 must not take
    NBtlLatchVideoRegisters();
    EXPECT_EQ(B(0x03007100), 0x0F);
    EXPECT_TRUE(HasPattern(0x03007105, 4, 0x01));
    EXPECT_TRUE(HasPattern(0x03007109, 4, 0x21));
    EXPECT_TRUE(HasPattern(0x0300712A, 4, 0x31));
    // Taken after the latch. Converting the registers once more must leave the shadow as it is,
    // which would fail if the latch had put the mode-7 value 0x1234 over a converted one.
    const MemorySnapshot latched(EmuDisplayShadow::Host(), EmuDisplayShadow::Host() + kEmuDisplayShadowSize);
    EmuConvertPpuRegisters();
    EXPECT_EQ(std::memcmp(latched.data(), EmuDisplayShadow::Host(), kEmuDisplayShadowSize), 0)
        << "mode 1: the shadow is the conversion's alone";
}

// Inputs first, expected shadow values last. pa is unsigned because the shadow is read as 16 raw
// bits: -0x100 appears as 0xFF00.
struct Mode7Case {
    int selector, flip, variant;
    int16_t a, b, c, d, sa, sb;
    uint16_t pa;
    int32_t x, y;
};

TEST_F(BattleFrameLatch, Mode7ReferencePointBySelector) {
    // With a flip, selectors 69 and 107 negate a, so -5 gives 5, and x becomes 0x6000. Selector 99
    // subtracts a multiple of a that depends on the variant: 16, 240 or 120 times 10. For 100, x
    // is 0x8000 - 120a - 60b and y is 0x8000 - 120c - 60d. For 117, sa scales a and sb scales d,
    // so y is 0x8000 - 60 * -3 = 0x8000 + 180.
    const Mode7Case cases[] = {
        {69, 1, 0, 0x0100, 2, 3, 4, 0, 0, 0xFF00, 0x6000, 0},
        {69, 0, 0, 0x0100, 2, 3, 4, 0, 0, 0x0100, (120 - 256) * 256, 0},
        {107, 1, 0, -5, 2, 3, 4, 0, 0, 5, 0x6000, 0},
        {99, 0, 0, 10, 0, 0, 7, 0, 0, 10, -160, 56},
        {99, 0, 1, 10, 0, 0, 7, 0, 0, 10, 0x5000 - 2400, 56},
        {99, 0, 2, 10, 0, 0, 7, 0, 0, 10, 0x2000 - 1200, -56},
        {100, 0, 0, 10, 20, 30, 40, 0, 0, 10, 0x8000 - 1200 - 1200, 0x8000 - 2400 - 3600},
        {117, 0, 0, 10, 0, 0, -3, 50, 60, 10, 0x8000 - 500, 0x8000 + 180},
        {5, 0, 0, 256, 0, 0, 256, -20, 14, 256, -512, 25600},
    };
    for (const Mode7Case& k : cases) {
        SetB(0x02008943, 7);
        SetB(0x02006250, k.selector);
        SetB(0x0300711A, k.flip);
        NBtlMode7Params[0] = static_cast<uint8_t>(k.variant);
        SetW(0x0200E999, k.a);
        SetW(0x0200E99B, k.b);
        SetW(0x0200E99D, k.c);
        SetW(0x0200E99F, k.d);
        SetW(0x0200E9A1, k.sa);
        SetW(0x0200E9A3, k.sb);
        NBtlLatchVideoRegisters();
        EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg2Pa), k.pa) << k.selector;
        EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg2Pb), static_cast<uint16_t>(k.b)) << k.selector;
        EXPECT_EQ(EmuDisplayShadow::Read16(kShadowBg2Pd), static_cast<uint16_t>(k.d)) << k.selector;
        EXPECT_EQ(static_cast<int32_t>(EmuDisplayShadow::Read32(kShadowBg2X)), k.x) << k.selector << " " << k.variant;
        EXPECT_EQ(static_cast<int32_t>(EmuDisplayShadow::Read32(kShadowBg2Y)), k.y) << k.selector << " " << k.variant;
    }
}

TEST_F(BattleFrameLatch, Mode7TilesGoToVramOnceWhenChanged) {
    SetB(0x02008943, 7);
    Pattern(0x02033480, 0x2000, 3);
    // 0x77 over 0x3000 bytes tells three ranges apart after the copy: 0x2000 bytes of tiles, 0x800
    // bytes cleared to 0, and the untouched rest from 0x2800 on.
    std::memset(EmuMemory::Vram(), 0x77, 0x3000);
    NBtlLatchVideoRegisters();
    EXPECT_TRUE(AllBytes(0x06000000, 16, 0x77)) << "nothing while the flag is clear";

    // The flag is a one-time request: the latch copies and then clears it, so later frames skip
    // the 8 KB copy until the tiles change again.
    BattleVideoState.mode7Dirty = 1;
    NBtlLatchVideoRegisters();
    EXPECT_EQ(BattleVideoState.mode7Dirty, 0);
    EXPECT_TRUE(HasPattern(0x06000000, 0x2000, 3));
    EXPECT_TRUE(AllBytes(0x06002000, 0x800, 0));
    EXPECT_EQ(B(0x06002800), 0x77);
}

TEST_F(BattleFrameLatch, PaletteGoesToTheGameColours) {
    Pattern(0x02007DD4, 160, 1);
    Pattern(0x0200EBE6, 96, 2);
    Pattern(0x02007ED4, 256, 3);
    // Three sources fill one run without gaps: 160 + 96 + 256 = 512 bytes. The 0x99 sits just
    // behind it and must survive.
    SetB(0x02021E00 + 0x200, 0x99);
    NBtlLatchFrameBuffers();
    EXPECT_TRUE(HasPattern(0x02021E00, 160, 1));
    EXPECT_TRUE(HasPattern(0x02021EA0, 96, 2));
    EXPECT_TRUE(HasPattern(0x02021F00, 256, 3));
    EXPECT_EQ(B(0x02021E00 + 0x200), 0x99);
}

// ---- effect layers ------------------------------------------------------------------------

TEST_F(BattleFrameLatch, EffectLayersTrackTheirRecords) {
    // The layer position is a difference: 100 - 30 = 70 across and 50 - (-10) = 60 down. The
    // monster picture moves by twice the offsets, 2 * 30 = 60 and 2 * -10 = -20. For kind 5 the
    // BG3 value is 7 - 3 = 4.
    SetB(0x02007AE8, 1);
    SetW(0x02007AE9, 100);
    SetW(0x02007AEB, 50);
    SetW(0x02007AF0, 30);
    SetW(0x02007AF2, static_cast<uint16_t>(-10));
    SetB(0x02007AF4, 1);
    SetW(0x02007AF5, 7);
    SetW(0x02007AFC, 3);
    SetB(0x02007FE2, 0x84);  // kind 4: the BG3 layer stays
    GfxAddMonsterImageState(8);
    SetW(0x02007AED, 0xC400);  // frame 0: below the picture's limit of 1
    // Hidden beforehand, so the visible flag checked below must come from the update.
    GfxHideMonsterImage();
    NBtlUpdateEffectLayers();
    EXPECT_EQ(W(0x02006487), 70);
    EXPECT_EQ(W(0x02006489), 60);
    EXPECT_EQ(W(0x02004AF6), 0) << "the BG3 layer only for kind 5";
    EXPECT_EQ(GfxMonsterImageState().x, 60);
    EXPECT_EQ(GfxMonsterImageState().y, -20);
    EXPECT_EQ(GfxMonsterImageState().visible, 1);

    SetB(0x02007FE2, 0x85);
    SetW(0x02007AED, 0xC400 + 512);  // frame 1: the picture hides
    NBtlUpdateEffectLayers();
    EXPECT_EQ(W(0x02004AF6), 4);
    EXPECT_EQ(GfxMonsterImageState().visible, 0);
}

// The cache pairs a frame key with a mode, and a request draws only if one of them is new. The key
// is 0x02010000 plus the record's 0xC800; mode byte 0xF9 is cached as 1, so the later 0x01 counts
// as equal. A redraw shows as x = 2 * 12 = 24, which is why the picture is moved to 0 in between.
TEST_F(BattleFrameLatch, RefreshRedrawsOncePerFrameAndMode) {
    GfxAddMonsterImageState(8);
    SetW(0x02007AF0, 12);
    SetW(0x02007AED, 0xC800);
    auto request = [](uint32_t mode) {
        EmuMapWrite8(0x02007AE8, 1);
        EmuMapWrite8(0x0200629B, mode);
    };
    request(0xF9);
    NBtlRefreshEffectLayers();
    EXPECT_EQ(GfxMonsterImageState().x, 24) << "the first request draws";
    EXPECT_EQ(B(0x02007AE8), 0);
    EXPECT_EQ(B(0x0200629B), 0);
    EXPECT_EQ(BattleEffectLayerCache.key[0], 0x0201C800);
    EXPECT_EQ(BattleEffectLayerCache.mode[0], 1);

    GfxSetMonsterImagePos(0, 0);
    request(0x01);
    NBtlRefreshEffectLayers();
    EXPECT_EQ(GfxMonsterImageState().x, 0) << "the same frame and mode: no redraw";
    request(0x02);
    NBtlRefreshEffectLayers();
    EXPECT_EQ(GfxMonsterImageState().x, 24) << "a new mode redraws";

    GfxSetMonsterImagePos(0, 0);
    request(0x02);
    SetB(0x02006078, 1);
    NBtlRefreshEffectLayers();
    EXPECT_EQ(BattleEffectLayerCache.key[0], -1) << "suppressed: forgotten, not drawn";
    EXPECT_EQ(GfxMonsterImageState().x, 0);
    SetB(0x02006078, 0);
    // The same mode 2 as before, yet it draws, because the suppressed frame left the key at -1.
    request(0x02);
    NBtlRefreshEffectLayers();
    EXPECT_EQ(GfxMonsterImageState().x, 24);
    NBtlRefreshEffectLayers();
    EXPECT_EQ(BattleEffectLayerCache.key[0], -1) << "no request: forgotten";
}

// ---- sprites and object tiles --------------------------------------------------------------

TEST_F(BattleFrameLatch, SpriteUploadCopiesTheAnimatedObjectTiles) {
    EmuScreenMode = kScreenModeBattle;
    SetB(kPhase, 0xEB);  // p = 11: e 1, f 1, g 1
    Pattern(0x0201A400 + 1024 + 512 + 128, 128, 5);
    // These object tiles go out in half rows: the 0x400 source bytes split into two pieces of
    // 0x200 that land 0x400 apart.
    Pattern(0x0201A000, 0x400, 9);
    NBtlConvertBattleSprites();
    EXPECT_TRUE(HasPattern(0x06010C80, 128, 5));
    EXPECT_TRUE(HasPattern(0x06010000, 0x200, 9));
    EXPECT_TRUE(HasPattern(0x06010400, 0x200, 9 + 0x200));
    EXPECT_EQ(B(0x02007B80), 0xFF);

    std::memset(EmuMemory::Vram() + 0x10000, 0, 0x8000);
    SetB(0x02006290, 1);  // frames off
    SetB(0x02007B80, 0);
    NBtlConvertBattleSprites();
    EXPECT_TRUE(AllBytes(0x06010000, 0x1000, 0));
    EXPECT_EQ(B(0x02007B80), 0);
}

TEST_F(BattleFrameLatch, RomTilePiecesOnlyFromTheirTables) {
    EmuScreenMode = kScreenModeBattle;
    SetB(0x02006290, 1);
    // The test overwrites ROM, which TearDown doesn't restore, so it keeps these 4 KB and puts
    // them back at its end.
    const MemorySnapshot rom(EmuMemory::Rom() + 0x6F1000, EmuMemory::Rom() + 0x6F2000);
    Pattern(0x086F1000, 0x1000, 0x40);
    SetB(0x0200648E, 1);
    SetB(0x0200648F, 5);  // S = 0
    SetB(0x02006497, 0);  // D = 0x10C0
    NBtlConvertBattleSprites();
    EXPECT_EQ(B(0x0200648E), 0);
    // D is split into bytes: the high one counts rows of 1024 bytes, the low one halfwords, so
    // 0x10C0 gives 0x4000 + 0x180. The four rows take their source from offsets 0, 0x200, 0x80 and
    // 0x280, in that order.
    const uint32_t row = 0x06010000 + 0x10 * 1024 + 0xC0 * 2;
    EXPECT_TRUE(HasPattern(row, 128, 0x40));
    EXPECT_TRUE(HasPattern(row + 1024, 128, 0x40 + 0x200));
    EXPECT_TRUE(HasPattern(row + 2048, 128, 0x40 + 0x80));
    EXPECT_TRUE(HasPattern(row + 3072, 128, 0x40 + 0x280));

    // Index pairs outside the tables, with each index also tried alone: the request is still
    // cleared, so it doesn't come back every frame, but no tile byte is written.
    for (auto [i, j] : {std::pair{4, 0}, std::pair{0, 6}, std::pair{255, 255}}) {
        std::memset(EmuMemory::Vram() + 0x10000, 0, 0x8000);
        SetB(0x0200648E, 1);
        SetB(0x0200648F, j);
        SetB(0x02006497, i);
        NBtlConvertBattleSprites();
        EXPECT_EQ(B(0x0200648E), 0) << i << " " << j;
        EXPECT_TRUE(AllBytes(0x06010000, 0x8000, 0)) << i << " " << j;
    }
    std::memcpy(EmuMemory::Rom() + 0x6F1000, rom.data(), rom.size());
}

// ---- frame transfers ----------------------------------------------------------------------

TEST_F(BattleFrameLatch, TileAnimationRunsItsCountOfFrames) {
    // A counter of 0 stands for the full cycle of 8 frames. A frame copies the 64-byte row phase &
    // 7: from phase 6, three frames copy rows 6, 7 and 0, and eight frames end at row (6 + 8 - 1)
    // & 7 = 5.
    for (auto [counter, frames] : {std::pair{0, 8}, std::pair{3, 3}}) {
        std::memset(EmuMemory::Vram() + 0xD280, 0, 512);
        Pattern(0x02008FE8, 512, 0x10);
        SetB(0x0200648B, 0x81);  // source 1
        SetB(0x0200648C, counter);
        SetB(kPhase, 0x06);
        SetB(0x02006258, 0x80);  // rows held
        int ran = 0;
        // The bound of 20 turns a request that never clears into a failed check instead of an
        // endless loop.
        while (B(0x0200648B) != 0 && ran < 20) {
            NBtlServeFrameTransfers();
            SetB(kPhase, B(kPhase) + 1);
            ++ran;
        }
        EXPECT_EQ(ran, frames) << counter;
        EXPECT_TRUE(HasPattern(0x0600D280 + 64 * 6, 64, 0x10 + 64 * 6)) << counter;
        EXPECT_TRUE(HasPattern(0x0600D280 + 64 * ((6 + frames - 1) & 7), 64, 0x10 + 64 * ((6 + frames - 1) & 7)))
            << counter;
    }
}

TEST_F(BattleFrameLatch, TransfersPastVideoRamAreSkippedAndStillCount) {
    SetB(0x02006258, 0x80);
    std::memset(EmuMemory::Vram(), 0x33, kEmuVramSize);
    Pattern(0x02005E4E, 128, 1);
    SetB(0x02007B8E, 1);
    SetB(0x0200627D, 2);
    // Video addresses count halfwords, so they double into byte offsets. 0x17FE0 + 64 = 0x18020
    // passes the end at 0x18000, and 0xC000 below is that end itself.
    SetW(0x02007B91, 0xBFF0);  // byte 0x17FE0: the piece would end past 96 KB
    SetB(0x02007B7C, 1);
    SetW(0x02007B7D, 0xC000);
    SetB(0x020062E9, 1);
    SetW(0x020062EA, 0x2000);  // row 32 of object VRAM: past its end
    NBtlServeFrameTransfers();
    EXPECT_TRUE(AllBytes(0x06000000, kEmuVramSize, 0x33));
    // Skipped pieces still count down, from 2 to 1 here and to the end on the next call; otherwise
    // the request would stay open for good.
    EXPECT_EQ(B(0x0200627D), 1);
    EXPECT_EQ(B(0x02007B7C), 0);
    EXPECT_EQ(B(0x020062E9), 0);
    NBtlServeFrameTransfers();
    EXPECT_EQ(B(0x02007B8E), 0);

    // In range the same requests land.
    SetB(0x02007B8E, 1);
    SetB(0x0200627D, 1);
    SetW(0x02007B93, 0x5E4E);
    SetW(0x02007B91, 0x0100);
    // Phase 1 selects the second 64-byte piece, hence the offset of 64 in both the source and the
    // target below.
    SetB(kPhase, 1);
    NBtlServeFrameTransfers();
    EXPECT_TRUE(HasPattern(0x06000200 + 64, 64, 1 + 64));
    SetB(0x02007B7C, 1);
    SetW(0x02007B7D, 0xBFC0);  // the last 128 bytes of video RAM
    NBtlServeFrameTransfers();
    EXPECT_TRUE(HasPattern(0x06017F80, 128, 1));
}

TEST_F(BattleFrameLatch, GaugeAndMarkerRowsGoToAllThreeMaps) {
    // Gauge rows lie 24 bytes apart with 12 copied, marker rows 16 apart with 8 copied. In the
    // maps a row step is 128 bytes, so row 2 lands at 256 and row 3 at 384.
    Pattern(0x02005C52 + 24 * 2, 12, 0x50);
    Pattern(0x02005C0E + 16 * 3, 8, 0x70);
    SetB(0x02007B6D, 3);  // row 2
    SetB(0x02007B6F, 1);
    SetB(0x02007B70, 7);  // row 3
    SetB(0x02007B54, 1);
    NBtlServeFrameTransfers();
    for (uint32_t map : {0x0600B072u, 0x0600B272u, 0x0600B472u}) EXPECT_TRUE(HasPattern(map + 256, 12, 0x50)) << map;
    for (uint32_t map : {0x0600B06Au, 0x0600B26Au, 0x0600B46Au}) EXPECT_TRUE(HasPattern(map + 384, 8, 0x70)) << map;
    EXPECT_EQ(B(0x02007B6F), 0);
    EXPECT_EQ(B(0x02007B54), 0);

    // After a tile animation B frame the row follows the phase.
    Pattern(0x02005C52 + 24 * 3, 12, 0x90);
    SetB(0x0200626E, 1);
    // The requested row is still 2, but with the byte at 0x0200626E set, phase 7 leads to row 3,
    // at offset 384.
    SetB(kPhase, 7);
    NBtlServeFrameTransfers();
    EXPECT_TRUE(HasPattern(0x0600B072 + 384, 12, 0x90));
    EXPECT_EQ(B(0x0200626E), 0);
}

TEST_F(BattleFrameLatch, ObjectRowsAndThePendingTransfer) {
    Pattern(0x02006084, 128, 0x21);
    SetB(0x02006258, 0x80);
    SetB(0x020062E9, 1);
    // 0x00F0 halfwords make byte 0x1E0, and the half row ends at 0x200: 32 of the 128 bytes fit
    // there and 96 continue at 0x400.
    SetW(0x020062EA, 0x00F0);  // 32 bytes before the half row's end: the rest goes a KB on
    NBtlServeFrameTransfers();
    EXPECT_TRUE(HasPattern(0x06010000 + 0x1E0, 32, 0x21));
    EXPECT_TRUE(HasPattern(0x06010000 + 0x400, 96, 0x21 + 32));
    EXPECT_EQ(B(0x06010000 + 0x200), 0);

    Pattern(0x02010000, 3072, 4);
    // Source and destination alone start nothing; armed decides. A run clears the record, so the
    // transfer happens once.
    BattlePendingTransfer = {0x02010000, 0x06004000, 0};
    NBtlRunPendingTransfer();
    EXPECT_EQ(B(0x06004000), 0) << "not armed";
    BattlePendingTransfer.armed = 1;
    NBtlRunPendingTransfer();
    EXPECT_TRUE(HasPattern(0x06004000, 3072, 4));
    EXPECT_EQ(B(0x06004000 + 3072), 0);
    EXPECT_EQ(BattlePendingTransfer.source, 0u);
    EXPECT_EQ(BattlePendingTransfer.armed, 0);
}

// ---- slot reels ---------------------------------------------------------------------------

TEST_F(BattleFrameLatch, SlotReels) {
    // A position holds the place on the reel in its high four bits and a shift in lines in its low
    // four.
    for (uint32_t k = 0; k < 3; ++k) SetB(0x02007B5F + k, 0x10);
    std::memset(EmuMemory::Oam(), 0x55, kEmuOamSize);
    EXPECT_EQ(NBtlDrawSlotReels(16), 0) << "bottom area off";
    EXPECT_EQ(Oam(16, 0), 0x5555);

    BattleDisplayFlags.bottomArea = 1;
    EXPECT_EQ(NBtlDrawSlotReels(16), 1);
    EXPECT_EQ(Oam(16, 0), 0x407C);
    EXPECT_EQ(Oam(16, 1), 0x4000 + 64);
    EXPECT_EQ(Oam(16, 2), 0x9610 + 32);
    EXPECT_EQ(Oam(17, 0), 0x4084);
    EXPECT_EQ(Oam(17, 1), 0x8000 + 64);
    EXPECT_EQ(Oam(17, 2), 0x9650);  // symbol 4
    EXPECT_EQ(Oam(19, 0), 0x40A4);
    EXPECT_EQ(Oam(21, 2), 0x9650);  // reel 1's second symbol, 4
    EXPECT_EQ(Oam(20, 1), 0x4000 + 104);
    EXPECT_EQ(Oam(24, 1), 0x4000 + 144);
    EXPECT_EQ(Oam(28, 0), 0x00E0);
    EXPECT_EQ(Oam(31, 1), 0);
    EXPECT_EQ(Oam(31, 3), 0);

    SetB(0x02007B5F, 0x13);
    NBtlDrawSlotReels(16);
    EXPECT_EQ(Oam(16, 0), 0x00E0) << "between symbols the top entry hides";
    EXPECT_EQ(Oam(16, 1), 0);
    EXPECT_EQ(Oam(17, 0), 0x4084 - 3);
    EXPECT_EQ(Oam(18, 0), 0x4094 - 3);

    // Every symbol of the three reels, at the top entry of each reel.
    const uint8_t reels[3][16] = {
        {0, 4, 5, 3, 4, 5, 2, 5, 1, 4, 5, 3, 5, 2, 3, 1},
        {0, 4, 1, 5, 3, 4, 1, 5, 4, 3, 2, 5, 4, 3, 2, 5},
        {0, 1, 3, 4, 2, 5, 4, 3, 1, 5, 4, 3, 2, 5, 4, 5},
    };
    // Indexed by symbol number: symbol 4 leads to 0x9650, as entry 17 showed above. The top entry
    // of a reel adds 32 to this value.
    const uint16_t tiles[6] = {0x9610, 0x9614, 0x9618, 0x961C, 0x9650, 0x9654};
    for (uint32_t hi = 0; hi < 16; ++hi) {
        // The top entry shows the symbol one place behind the position: 0x10 shows element 0. For
        // element 15 the sum 0x100 wraps to 0.
        for (uint32_t k = 0; k < 3; ++k) SetB(0x02007B5F + k, (16 + 16 * hi) & 0xFF);
        NBtlDrawSlotReels(16);
        for (uint32_t k = 0; k < 3; ++k)
            EXPECT_EQ(Oam(16 + 4 * k, 2), tiles[reels[k][hi]] + 32) << "reel " << k << " position " << hi;
    }

    std::memset(EmuMemory::Oam(), 0x55, kEmuOamSize);
    std::memset(EmuMemory::Vram(), 0x66, 64);
    // Sixteen entries from 118 would reach 133, but OAM ends with entry 127, so the drawing has to
    // stop there.
    NBtlDrawSlotReels(118);
    EXPECT_EQ(Oam(117, 0), 0x5555);
    EXPECT_NE(Oam(118, 0), 0x5555);
    EXPECT_EQ(Oam(127, 3), 0);
    EXPECT_TRUE(AllBytes(0x06000000, 64, 0x66)) << "nothing past entry 127";
}

}  // namespace

}  // namespace battle_frame_latch_test
