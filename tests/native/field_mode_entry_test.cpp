// Entering field display mode from a state other modes left behind: every value it resets,
// what it keeps, the fixed sprite graphics it places, and the field sprite tiles of map set-up.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "native/sprite_table.h"
#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "native/priority_strips.h"
#include "render/bg_layers.h"
#include "render/palette_effects.h"
#include "support/memory_snapshot.h"
#include "wram/field.h"
#include "wram/native.h"

namespace field_mode_entry_test {

namespace {

// Checks two setup calls, NFldEnterFieldMode and NFldLoadFieldSpriteTiles, by starting from memory
// and globals filled with wrong values and reading back what each call leaves. The fixture copies
// the low part of the emulated arena and a set of display globals before a test and puts them back
// afterwards, so the tests may overwrite them freely. The first test drives a table of rows
// through one entry call, while the other two compare palette, video and work memory at fixed
// addresses. The filler has to be written before the call under test, because bytes that still
// hold it afterwards show where the writing stopped.
class FieldModeEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the arena below kEmuArenaFreeOffset is copied; bytes from that offset on are not
        // restored, so a test that changes them must clean up itself.
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        modes_ = FieldDisplayModes;
        transition_ = FieldTransitionState;
        lines_ = EmuLineTables;
        window_ = EmuObjVramWindow;
        defaults_ = EmuDisplayDefaults;
        queue_ = PriorityStripQueue;
        offset_ = BackdropColourOffset;
        sizeSelect_ = EmuObjSizeSelect;
        PendingReset();
    }
    void TearDown() override {
        // The length comes from the copy itself, so save and restore cover the same range. A new
        // global that a test dirties outside this range needs its own saved member and a line
        // here.
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        FieldDisplayModes = modes_;
        FieldTransitionState = transition_;
        EmuLineTables = lines_;
        EmuObjVramWindow = window_;
        EmuDisplayDefaults = defaults_;
        PriorityStripQueue = queue_;
        BackdropColourOffset = offset_;
        EmuObjSizeSelect = sizeSelect_;
        // These globals have no saved copy: they are set to zero rather than to the value they had
        // before the test.
        MosaicLatch = MessageBandMode = FieldMessageOpen = 0;
        std::memset(MessageWindowFlags, 0, sizeof MessageWindowFlags);
        FldMapJustLoaded = 0;
        PendingReset();
    }
    MemorySnapshot saved_;
    FieldDisplayModesState modes_{};
    FieldTransitionStateBytes transition_{};
    EmuLineTablesState lines_{};
    EmuObjVramWindowState window_{};
    EmuDisplayDefaultsState defaults_{};
    PriorityStripQueueState queue_{};
    int32_t offset_ = 0;
    uint32_t sizeSelect_ = 0;
};

// One row of the state the entry sets: how a test dirties it and what it must read after.
struct StateRow {
    const char* what;
    // Must write something other than the expected value, or the row would pass even if the entry
    // did nothing. The "stays" rows are the exception: they write the expected value itself, so a
    // reset would show as a mismatch.
    std::function<void()> dirty;
    // Widened to 64 bits so one comparison serves every row. The object VRAM window needs the
    // room: its start of 0x8000 shifted left by 20 is 2 to the power 35. Its end of 0xA000 shifted
    // by 4 is 0xA0000, which stays below bit 20, so start, end and the exclusive flag do not
    // overlap.
    std::function<int64_t()> read;
    int64_t expected;
};

TEST_F(FieldModeEntryTest, EveryStateRowTakesItsFieldValueAndTheFadeHoldAndLayer2StripsStay) {
    const std::vector<StateRow> rows = {
        {"screen mode", [] { EmuScreenMode = kScreenModeBattle; }, [] { return int64_t{EmuScreenMode}; }, kScreenModeField},
        {"transition bytes",
         [] { std::memset(&FieldTransitionState, 0x5A, sizeof FieldTransitionState); },
         [] {
             int64_t sum = 0;
             // The bytes are unsigned, so the sum is zero only if all twelve are zero; one left at
             // 0x5A would already give 90.
             for (uint8_t b : reinterpret_cast<const uint8_t(&)[12]>(FieldTransitionState)) sum += b;
             return sum;
         },
         0},
        {"mosaic latch", [] { MosaicLatch = 3; }, [] { return int64_t{MosaicLatch}; }, 0},
        {"layer-1 column strip", [] { PriorityStripQueue.layer1Column.pending = 2; },
         [] { return int64_t{PriorityStripQueue.layer1Column.pending}; }, 0},
        {"layer-1 row strip", [] { PriorityStripQueue.layer1Row.pending = 2; },
         [] { return int64_t{PriorityStripQueue.layer1Row.pending}; }, 0},
        {"layer-2 column strip stays", [] { PriorityStripQueue.layer2Column.pending = 2; },
         [] { return int64_t{PriorityStripQueue.layer2Column.pending}; }, 2},
        {"layer-2 row strip stays", [] { PriorityStripQueue.layer2Row.pending = 2; },
         [] { return int64_t{PriorityStripQueue.layer2Row.pending}; }, 2},
        {"message band mode", [] { MessageBandMode = 4; }, [] { return int64_t{MessageBandMode}; }, 0},
        {"message open", [] { FieldMessageOpen = 1; }, [] { return int64_t{FieldMessageOpen}; }, 0},
        {"message window flags", [] { std::memset(MessageWindowFlags, 1, 3); },
         [] { return int64_t{MessageWindowFlags[0] + MessageWindowFlags[1] + MessageWindowFlags[2]}; }, 0},
        {"sprite priority mode", [] { EmuObjSizeSelect = 3; }, [] { return int64_t{EmuObjSizeSelect}; }, 0},
        {"forced layer bits", [] { EmuDisplayDefaults.dispcntExtraBits = 0; },
         [] { return int64_t{EmuDisplayDefaults.dispcntExtraBits}; }, 1},
        {"BLDCNT", [] { EmuDisplayShadow::Write16(kShadowBldCnt, 0x2440); },
         [] { return int64_t{EmuDisplayShadow::Read16(kShadowBldCnt)}; }, 0},
        {"layer-1 priority", [] { FieldDisplayModes.layer1PriorityOn = 0; },
         [] { return int64_t{FieldDisplayModes.layer1PriorityOn}; }, 1},
        {"layer-2 priority", [] { FieldDisplayModes.layer2PriorityOn = 0; },
         [] { return int64_t{FieldDisplayModes.layer2PriorityOn}; }, 1},
        {"drop under empty", [] { FieldDisplayModes.dropLayer2UnderEmpty = 1; },
         [] { return int64_t{FieldDisplayModes.dropLayer2UnderEmpty}; }, 0},
        {"separate maps", [] { FieldDisplayModes.separatePriorityMaps = 1; },
         [] { return int64_t{FieldDisplayModes.separatePriorityMaps}; }, 0},
        {"row below", [] { FieldDisplayModes.priorityMapWithRowBelow = 1; },
         [] { return int64_t{FieldDisplayModes.priorityMapWithRowBelow}; }, 0},
        {"sprite fix type", [] { FieldDisplayModes.fieldSpriteFixType = 29; },
         [] { return int64_t{FieldDisplayModes.fieldSpriteFixType}; }, 1},
        {"window sprites", [] { FieldDisplayModes.fieldWindowSpritesOn = 0; },
         [] { return int64_t{FieldDisplayModes.fieldWindowSpritesOn}; }, 1},
        {"fade hold stays", [] { FieldDisplayModes.fadeHoldFrames = 4; },
         [] { return int64_t{FieldDisplayModes.fadeHoldFrames}; }, 4},
        {"backdrop offset", [] { BackdropColourOffset = 0x40; }, [] { return int64_t{BackdropColourOffset}; }, 0},
        {"pad word", [] { wram::kHeldButtons.Set(0x8080); }, [] { return int64_t{wram::kHeldButtons.Get()}; }, 0},
        {"top loop's map-load flag", [] { FldMapJustLoaded = 1; }, [] { return int64_t{FldMapJustLoaded}; }, 0},
        {"event-battle marker", [] { BtlEventBattleFlag = 1; }, [] { return int64_t{BtlEventBattleFlag}; }, 0},
        {"line table record size", [] { EmuSetLineRecordSize(46); }, [] { return int64_t{EmuLineTables.recordSize}; }, 24},
        {"line table switches",
         [] { EmuLineTables.scrollPresent = EmuLineTables.windowPresent = EmuLineTables.dispcntPresent = 1; },
         [] { return int64_t{EmuLineTables.scrollPresent + EmuLineTables.windowPresent + EmuLineTables.dispcntPresent}; },
         0},
        {"object VRAM window", [] { EmuSetObjVramWindow(0x6000, 0x8000, 0); },
         [] { return int64_t{EmuObjVramWindow.start} << 20 | int64_t{EmuObjVramWindow.end} << 4 | EmuObjVramWindow.exclusive; },
         int64_t{0x8000} << 20 | int64_t{0xA000} << 4 | 1},
        {"both layer pictures composed again",
         [] {
             for (FieldAtlasBuffer& b : GfxGetFieldAtlas().buffers) b.stripForce = 0;
         },
         [] {
             // With flags of 0 or 1, a sum of 2 needs both buffers marked; marking just one layer
             // would read 1.
             const FieldAtlas& a = GfxGetFieldAtlas();
             return int64_t{a.buffers[0].stripForce + a.buffers[1].stripForce};
         },
         2},
    };
    // All rows are dirtied before the single entry call, so a new row must not undo what an
    // earlier row wrote.
    for (const StateRow& row : rows) row.dirty();
    NFldEnterFieldMode();
    // EXPECT rather than ASSERT lets the remaining rows report too, each under its own name.
    for (const StateRow& row : rows) EXPECT_EQ(row.read(), row.expected) << row.what;
}

TEST_F(FieldModeEntryTest, PlacesTheFixedPaletteAndPictureAndParksEverySprite) {
    std::memset(EmuMemory::Palette(), 0x77, kEmuPaletteSize);
    std::memset(EmuMemory::Vram() + 0x16000, 0x77, 0x1000);
    // 0x220 bytes cover the 512-byte sprite table at 0x02000300 and the 32 bytes of the high table
    // right after it, at 0x02000500.
    std::memset(EmuMemory::WorkRam() + 0x300, 0x55, 0x220);
    NFldEnterFieldMode();

    const uint16_t colours[16] = {0x0260, 0x7FFF, 0x739C, 0x5EF7, 0x3DEF, 0x2529, 0x0000, 0x27E9,
                                  0x18DF, 0x6B5A, 0x6739, 0x56B5, 0x4E73, 0x7BDE, 0x7C1F, 0x7C1F};
    // Offset 0x3C0 is 0x1C0 past the start of the object palettes at 0x200; at 32 bytes a palette
    // that is object palette 14. The colour just below it, at 0x3BE, is the last one of palette
    // 13.
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(EmuMapRead16(0x050003C0 + 2 * i), colours[i]) << i;
    EXPECT_EQ(EmuMapRead16(0x050003BE), 0x7777) << "palette 13 untouched";
    // The picture: tiles 784/785 and 816/817, byte for byte.
    const char* upper =
        "00 30 11 32 00 11 52 22 10 11 66 26 13 51 26 56 21 64 13 64 21 66 21 62 22 66 66 66 23 66 11 62 "
        "00 00 00 00 09 00 00 00 92 00 00 00 22 03 00 00 24 0A 00 00 26 6A 00 00 26 63 00 00 96 64 00 00";
    const char* lower =
        "30 66 21 62 00 23 22 92 00 B0 AA 43 00 00 60 66 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
        "36 06 00 00 63 06 00 00 66 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    // Each byte takes three characters in the text, two hex digits and a space, so byte i starts
    // at 3 * i. The two halves lie 0x400 bytes apart, which is 32 tiles of 32 bytes: tile 784 sits
    // directly above tile 816.
    for (uint32_t i = 0; i < 64; ++i) {
        EXPECT_EQ(EmuMapRead8(0x06016200 + i), std::stoul(std::string(upper + 3 * i, 2), nullptr, 16)) << i;
        EXPECT_EQ(EmuMapRead8(0x06016600 + i), std::stoul(std::string(lower + 3 * i, 2), nullptr, 16)) << i;
    }
    EXPECT_EQ(EmuMapRead8(0x06016240), 0x77) << "nothing past the 64 bytes";
    EXPECT_EQ(EmuMapRead8(0x06016640), 0x77);
    // An empty sprite table: every entry off screen, the high table clear.
    for (uint32_t i = 0; i < 512; i += 4) ASSERT_EQ(EmuMapRead32(0x02000300 + i), 0x0000EFEFu) << i;
    for (uint32_t i = 0; i < 32; ++i) ASSERT_EQ(EmuMapRead8(0x02000500 + i), 0) << i;
}

TEST_F(FieldModeEntryTest, FieldSpriteTilesComeFromTheRomImageEverySecondTile) {
    // Multiplying by 3 gives 256 different values in any 256 bytes in a row, so a copy from a
    // slightly wrong source address shows up.
    for (uint32_t i = 0; i < 0x1000; ++i) EmuMapWrite8(0x0872E000 + i, static_cast<uint8_t>(i * 3 + 1));
    for (uint32_t i = 0; i < 8; ++i) EmuMapWrite8(0x0879E196 + i, static_cast<uint8_t>(0xA0 + i));
    std::memset(EmuMemory::Vram() + 0x15000, 0x77, 0x2000);
    // A guard on the ninth byte: the copy to 0x02022000 must stop after eight.
    EmuMapWrite8(0x02022008, 0x77);
    NFldLoadFieldSpriteTiles();
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(EmuMapRead8(0x02022000 + i), 0xA0 + i);
    EXPECT_EQ(EmuMapRead8(0x02022008), 0x77);
    const auto rom = [](uint32_t a) { return static_cast<uint8_t>((a - 0x0872E000) * 3 + 1); };
    // Source tiles are packed 32 bytes apart but land 64 apart. For i = 1, the tile at 0x0872E098
    // goes to 0x06015840, and the tile at 0x06015860 must be zero. One byte inside each tile, at
    // offset 5, stands for the whole.
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(EmuMapRead8(0x06015800 + 64 * i + 5), rom(0x0872E078 + 32 * i + 5)) << i;
        EXPECT_EQ(EmuMapRead8(0x06015800 + 64 * i + 32 + 5), 0) << "the odd tiles are cleared " << i;
    }
    // This source starts where the first eight tiles end: 0x078 + 8 * 32 = 0x178. The last byte of
    // its second tile is checked, at the doubled spacing.
    EXPECT_EQ(EmuMapRead8(0x06016000 + 64 + 31), rom(0x0872E178 + 32 + 31));
    // The patterned source ends at 0x0872EFFF, only eight bytes after this address, so just the
    // first byte of the tile is compared.
    EXPECT_EQ(EmuMapRead8(0x06016080), rom(0x0872EFF8));
    EXPECT_EQ(EmuMapRead8(0x060160A0), 0);
    // Last byte of the 512 that begin at 0x06015C00; the next byte must still hold the filler.
    EXPECT_EQ(EmuMapRead8(0x06015DFF), 0);
    EXPECT_EQ(EmuMapRead8(0x06015E00), 0x77) << "512 bytes a block";
    EXPECT_EQ(EmuMapRead8(0x06016600), 0x77) << "past the last cleared block";
}

}  // namespace

}  // namespace field_mode_entry_test
