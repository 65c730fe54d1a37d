// The battle's blank tiles and video memory routines, on emulated VRAM and work RAM.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/pending_call.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "render/monster_effects.h"
#include "support/memory_snapshot.h"

namespace battle_vram_test {

namespace {

// Checks the routines that fill, blank, save and restore the battle's video memory. Inputs go in
// through the emulated A, X and Y registers, the accumulator width bit and two tile base bytes,
// from which the blank tile words are derived. Results are read back from emulated VRAM and work
// RAM, mostly at the first and last halfword of a region and just past it. The save and restore
// routines also depend on flags in BattleVideoState, which the fixture clears before each test.
constexpr uint32_t kBg12TileBase = 0x02008951, kBg34TileBase = 0x02008952;
constexpr uint32_t kMapBuffer = 0x0201C400;
constexpr uint32_t kVram = 0x06000000;
constexpr uint16_t kAccumulator8 = 0x20;

class BattleVramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The whole emulated memory is saved because the tests overwrite VRAM as well as work RAM.
        // The video state and the object window are host variables and need their own copies.
        saved_.assign(g_emuArena, g_emuArena + kEmuMemorySize);
        savedState_ = BattleVideoState;
        savedWindow_ = EmuObjVramWindow;
        BattleVideoState = {};
        EmuResetCpuState();
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        BattleVideoState = savedState_;
        EmuObjVramWindow = savedWindow_;
        PendingReset();
    }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static void SetWidth8(bool on) {
        uint8_t* widths = EmuRegisterFileHost() + kEmuRegWidthBits;
        widths[0] = on ? kAccumulator8 : 0;
    }
    // Every halfword of [from, from + bytes) equals v.
    static bool AllWords(uint32_t from, uint32_t bytes, uint16_t v) {
        // Reads halfword by halfword, so both the address and the byte count must be even.
        for (uint32_t a = from; a < from + bytes; a += 2)
            if (W(a) != v) return false;
        return true;
    }

    MemorySnapshot saved_;
    BattleVideoStateRecord savedState_{};
    EmuObjVramWindowState savedWindow_{};
};

TEST_F(BattleVramTest, BlankWordsComeFromTheTileBaseBits1To3) {
    struct Case {
        uint8_t tileBase;
        uint16_t word;
    };
    // The index is (tile base >> 1) & 7, and the other bits are ignored: 0xF5 gives 2 and so the
    // same word as 0x04. Indexes 4 and 7, from 0x08 and 0x0E, give 0.
    const Case cases[] = {{0x00, 0x0200}, {0x02, 0x0000}, {0x04, 0x03EE}, {0x06, 0x01EE},
                          {0xF5, 0x03EE}, {0x07, 0x01EE}, {0x08, 0x0000}, {0x0E, 0x0000}};
    for (const Case& c : cases) {
        EmuMapWrite8(kBg12TileBase, c.tileBase);
        // The second tile base stays fixed, so a change of the first must not show in the second
        // word.
        EmuMapWrite8(kBg34TileBase, 0x06);
        NBtlBlankTileWordA();
        EXPECT_EQ(EmuGetA(), c.word) << int{c.tileBase};
        NBtlBlankTileWordB();
        EXPECT_EQ(EmuGetA(), 0x01EE);
    }
}

TEST_F(BattleVramTest, PageFillsUseTheAccumulatorsWidth) {
    EmuMapWrite8(kBg12TileBase, 0x04);
    EmuMapWrite8(kBg34TileBase, 0x06);
    std::memset(EmuMemory::Vram(), 0x55, kEmuVramSize);
    NBtlClearVramPage();
    EXPECT_TRUE(AllWords(kVram, 0x1000, 0x03EE));
    EXPECT_EQ(W(kVram + 0x1000), 0x5555);
    // With an 8-bit accumulator the fills store only the low byte and leave the high byte zero, so
    // 0x03EE lands as 0x00EE in each halfword.
    SetWidth8(true);
    NBtlClearVramPage();
    EXPECT_TRUE(AllWords(kVram, 0x1000, 0x00EE));
    EXPECT_EQ(EmuGetA(), 0x03EE) << "A holds the whole word";
    NBtlFillBgPageA();
    EXPECT_TRUE(AllWords(0x06005000, 0x2000, 0x00EE));
    EXPECT_EQ(W(0x06007000), 0x5555);
    SetWidth8(false);
    NBtlClearBg3Pages();
    EXPECT_TRUE(AllWords(0x06004000, 0x1800, 0));
    EXPECT_TRUE(AllWords(0x0600C000, 0x800, 0x01EE));
    EXPECT_EQ(W(0x0600C800), 0x5555);
}

TEST_F(BattleVramTest, ChangingTheBlankTileRewritesOnlyTheOldBlanks) {
    EmuMapWrite8(kBg12TileBase, 0x04);  // 0x03EE
    EmuMapWrite16(kMapBuffer, 0x03EE);
    EmuMapWrite16(kMapBuffer + 2, 0x1234);
    EmuMapWrite16(kMapBuffer + 0x1FFE, 0x03EE);
    EmuMapWrite16(kMapBuffer + 0x2000, 0x03EE);  // past the buffer
    // The new tile base is passed by address. The routine replaces the old blank word 0x03EE by
    // 0x01EE through 0x2000 bytes of the map buffer, so +0x1FFE is the last halfword it may touch.
    EmuMapWrite8(0x02000010, 0x06);
    NBtlChangeBlankTile(0x02000010);
    EXPECT_EQ(EmuMapRead8(kBg12TileBase), 0x06);
    EXPECT_EQ(EmuGetA(), 0x01EE);
    EXPECT_EQ(W(kMapBuffer), 0x01EE);
    EXPECT_EQ(W(kMapBuffer + 2), 0x1234);
    EXPECT_EQ(W(kMapBuffer + 0x1FFE), 0x01EE);
    EXPECT_EQ(W(kMapBuffer + 0x2000), 0x03EE);
    // An unchanged tile base rewrites nothing.
    EmuMapWrite16(kMapBuffer + 4, 0x03EE);
    NBtlChangeBlankTile(0x02000010);
    EXPECT_EQ(W(kMapBuffer + 4), 0x03EE);
}

TEST_F(BattleVramTest, FillVramWritesYHalfwordsAndStopsAtTheEndOfVideoRam) {
    std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
    EmuSetA(0xABCD);
    // X counts halfwords, so 0x10 is byte offset 0x20. Three halfwords fill 0x20 to 0x25, and Y
    // ends at 0, which the next call relies on as its count.
    EmuSetX(0x10);
    EmuSetY(3);
    NBtlFillVram();
    EXPECT_EQ(EmuGetY(), 0);
    EXPECT_EQ(W(kVram + 0x1E), 0);
    EXPECT_TRUE(AllWords(kVram + 0x20, 6, 0xABCD));
    EXPECT_EQ(W(kVram + 0x26), 0);
    // Y = 0 writes nothing.
    EmuSetX(0x40);
    NBtlFillVram();
    EXPECT_EQ(W(kVram + 0x80), 0);
    // A fill running past video RAM stops at its end; one starting past it writes nothing.
    const uint64_t strays = EmuStrayWriteCount();
    // Starts four bytes before the end, so only two of the 0xFFFF halfwords fit. The stray write
    // count must not move, which shows that the fill stops instead of writing on outside the
    // memory.
    EmuSetX((kEmuVramSize - 4) / 2);
    EmuSetY(0xFFFF);
    NBtlFillVram();
    EXPECT_EQ(W(kVram + kEmuVramSize - 2), 0xABCD);
    EXPECT_EQ(W(kVram + kEmuVramSize - 6), 0);
    EmuSetX(0xF000);
    EmuSetY(0x100);
    NBtlFillVram();
    EXPECT_EQ(EmuGetY(), 0);
    EXPECT_EQ(EmuStrayWriteCount(), strays);
}

TEST_F(BattleVramTest, SavesKeepTheFirstCopyUntilTheRestore) {
    EmuMapWrite8(kBg12TileBase, 0x04);
    EmuMapWrite8(kBg34TileBase, 0x00);
    EmuMapWrite16(0x06000800, 0x1111);
    EmuMapWrite16(0x0600CFFE, 0x2222);
    SetWidth8(true);  // the saved maps are blanked with the whole table words
    NBtlSaveAndBlankMaps();
    EXPECT_TRUE(AllWords(0x06000800, 0x800, 0x03EE));
    EXPECT_TRUE(AllWords(0x0600C800, 0x800, 0x0200));
    EmuMapWrite16(0x06000800, 0x3333);
    // A second copy would replace the saved maps with the blanked ones, so the save must be
    // skipped until a restore has taken place.
    NBtlSaveAndBlankMaps();
    EXPECT_EQ(W(0x06000800), 0x3333) << "a second save does nothing";
    NBtlRestoreMaps();
    EXPECT_EQ(W(0x06000800), 0x1111);
    EXPECT_EQ(W(0x0600CFFE), 0x2222);
    EmuMapWrite16(0x06000800, 0x4444);
    NBtlRestoreMaps();
    EXPECT_EQ(W(0x06000800), 0x4444) << "a restore without a save does nothing";

    EmuMapWrite16(0x06001000, 0x5555);
    EmuMapWrite16(0x06010000, 0x6565);
    EmuMapWrite16(0x060107FE, 0x6666);
    NBtlSaveTiles();
    EmuMapWrite16(0x06001000, 0x7777);
    EmuMapWrite16(0x06010000, 0x7777);
    EmuMapWrite16(0x060107FE, 0x7777);
    NBtlSaveTiles();
    NBtlRestoreTiles();
    EXPECT_EQ(W(0x06001000), 0x5555);
    EXPECT_EQ(W(0x06010000), 0x6565);
    EXPECT_EQ(W(0x060107FE), 0x6666);
    // The restore has to drop the flag, or the next save would be skipped.
    EXPECT_EQ(BattleVideoState.tilesSaved, 0);
}

TEST_F(BattleVramTest, TheMaskBufferIsSavedAndClearedOrBroughtBack) {
    // The buffer is 0x800 bytes, up to 0x0201C3FF, and the map buffer follows directly. Its copy
    // goes to 0x0202B900.
    EmuMapWrite16(0x0201BC00, 0x1234);
    EmuMapWrite16(0x0201C3FE, 0x5678);
    ASSERT_EQ(GfxDissolveState().slot, -1);
    const int steps = GfxDissolveState().counter;
    // The busy word and the dissolve counter are not covered by the fixture, so this test puts
    // them back itself.
    const uint32_t busy = BattleGfxBusyWord;
    EmuSetA(0x0130);
    NBtlSaveMaskBuffer();
    EXPECT_EQ(W(0x0201BC00), 0);
    EXPECT_EQ(W(0x0201C3FE), 0);
    EXPECT_EQ(W(0x0202B900), 0x1234);
    EmuSetA(0x0001);
    NBtlSaveMaskBuffer();
    EXPECT_EQ(W(0x0201BC00), 0x1234);
    EXPECT_EQ(W(0x0201C3FE), 0x5678);
    EXPECT_EQ(GfxDissolveState().counter, steps + 2) << "the monster picture's dissolve stepped each time";
    GfxEndMonsterDissolve(-1);  // no picture was dissolving: only its step count goes back
    BattleGfxBusyWord = busy;
}

TEST_F(BattleVramTest, ClearingTheBattleVramFillsEachRegionToItsEnd) {
    std::memset(EmuMemory::Vram(), 0x55, kEmuVramSize);
    NBtlClearBattleVram();
    // Each region is checked against its neighbour: the first map ends at 0x7FF with zeros behind
    // it, and the zeros from 0xC000 stop before 0x10000, where the filler remains.
    EXPECT_TRUE(AllWords(kVram, 0x800, 0x00BF));
    EXPECT_EQ(W(0x06000800), 0);
    EXPECT_TRUE(AllWords(0x0600A000, 0x1000, 0x00BF));
    EXPECT_TRUE(AllWords(0x0600B000, 0x1000, 0x01EE));
    EXPECT_EQ(W(0x0600C000), 0);
    EXPECT_EQ(W(0x0600FFFE), 0);
    EXPECT_EQ(W(0x06010000), 0x5555);
    std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
    NBtlFillMapA000();
    // This routine fills only 0x800 bytes, half of what the full clear writes at 0xA000.
    EXPECT_TRUE(AllWords(0x0600A000, 0x800, 0x00BF));
    EXPECT_EQ(W(0x0600A800), 0);
}

TEST_F(BattleVramTest, TheObjectWindowCoversWords2000To4000) {
    NBtlVramWindowOn();
    EXPECT_EQ(EmuObjVramWindow.start, 0x2000);
    EXPECT_EQ(EmuObjVramWindow.end, 0x4000);
    EXPECT_EQ(EmuObjVramWindow.exclusive, 1);
    NBtlVramWindowOff();
    // Switching off clears only the exclusive flag; the bounds stay as they were set.
    EXPECT_EQ(EmuObjVramWindow.exclusive, 0);
    EXPECT_EQ(EmuObjVramWindow.start, 0x2000);
}

}  // namespace

}  // namespace battle_vram_test
