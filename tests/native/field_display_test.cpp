// The field's per-frame display duties on synthetic memory: the fade with its hold and
// palette copy, the backdrop lightening, the line-table latch, the mask tiles and the
// sprite upload, and the sprite and occupancy resets.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/bios.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "render/palette_effects.h"
#include "support/memory_snapshot.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace field_display_test {

namespace {

// The per-frame functions run on zeroed memory, and their results are read from the brightness,
// palette, sprite and tile memory. Where a test steps several frames, each call builds on the
// state the last one left. The mask-image count and the message band are set to 0 rather than
// saved, and BackdropColourOffset is restored by the test that changes it.
class FieldDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        modes_ = FieldDisplayModes;
        transition_ = FieldTransitionState;
        lines_ = EmuLineTables;
        FieldTransitionState = {};
        FieldDisplayModes.fadeHoldFrames = 0;
        MaskImageCount = 0;
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        FieldDisplayModes = modes_;
        FieldTransitionState = transition_;
        EmuLineTables = lines_;
        MaskImageCount = 0;
        MessageBandOff = 0;
    }
    MemorySnapshot saved_;
    FieldDisplayModesState modes_{};
    FieldTransitionStateBytes transition_{};
    EmuLineTablesState lines_{};
};

// In the control byte bit 7 means darken and the low bits are the step, so 0x9F darkens by 0x1F.
// hold is signed to allow a negative count.
struct FadeCase {
    const char* what;
    uint8_t control, level;
    int8_t hold;
    // level and control after each frame
    std::vector<std::pair<uint8_t, uint8_t>> frames;
};

// The level is clamped to 0x00 or 0xF0, and the control is cleared a frame later, when the fade
// finds the level already at its end. Brightening 0xE8 by 0x10 would give 0xF8, so the first frame
// shows 0xF0 with the control still 0x10 and the second clears it. A hold of 3 steps on its third
// frame.
TEST_F(FieldDisplayTest, FadeStepsHoldsSaturatesAndEnds) {
    const FadeCase cases[] = {
        {"brighten by 0 never ends below the top", 0x00, 0x80, 0, {{0x80, 0x00}, {0x80, 0x00}}},
        {"darken by 0 never ends above 0", 0x80, 0x40, 0, {{0x40, 0x80}, {0x40, 0x80}}},
        {"step 0 at the end stops", 0x00, 0xF3, 0, {{0xF3, 0x00}}},
        {"0xE8 + 0x10 stops at full, then ends", 0x10, 0xE8, 0, {{0xF0, 0x10}, {0xF0, 0x00}, {0xF0, 0x00}}},
        {"brightening saturates at full", 0x1F, 0xEF, 0, {{0xF0, 0x1F}, {0xF0, 0x00}}},
        {"an odd step ends at full too", 0x07, 0xEE, 0, {{0xF0, 0x07}, {0xF0, 0x00}}},
        {"darkening saturates", 0x9F, 0x05, 0, {{0x00, 0x9F}, {0x00, 0x00}}},
        {"hold 3 waits two frames", 0x10, 0x00, 3, {{0x00, 0x10}, {0x00, 0x10}, {0x10, 0x10}, {0x20, 0x10}}},
        {"a negative hold steps at once", 0x10, 0x00, -5, {{0x10, 0x10}}},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.what);
        wram::kFadeControl.Set(c.control);
        wram::kBrightness.Set(c.level);
        FieldDisplayModes.fadeHoldFrames = c.hold;
        for (const auto& [level, control] : c.frames) {
            NFldStepFieldFade();
            EXPECT_EQ(wram::kBrightness.Get(), level);
            EXPECT_EQ(wram::kFadeControl.Get(), control);
        }
        EXPECT_EQ(FieldDisplayModes.fadeHoldFrames, 0);
    }
}

TEST_F(FieldDisplayTest, DarkeningFromFullRunsInidispDownOverFifteenFrames) {
    // 0x90 darkens by 0x10, so 0xF0 takes 15 frames to reach 0. INIDISP gets the level's high
    // nibble, 14 after the first frame, and the forced-blank bit preset below goes with that first
    // write.
    wram::kFadeControl.Set(0x90);
    wram::kBrightness.Set(0xF0);
    ppu::kInidisp.Set(0x80);
    for (int frame = 1; frame <= 15; ++frame) {
        NFldStepFieldFade();
        EXPECT_EQ(ppu::kInidisp.Get(), 15 - frame);
        EXPECT_EQ(wram::kFadeControl.Get(), 0x90);
    }
    NFldStepFieldFade();
    EXPECT_EQ(wram::kFadeControl.Get(), 0);
    EXPECT_EQ(ppu::kInidisp.Get(), 0);
}

TEST_F(FieldDisplayTest, EveryFadeFrameCopiesTheFieldPalettesEvenWhileHolding) {
    for (uint32_t i = 0; i < 256; ++i) EmuMapWrite16(wram::kPaletteBufferB + 2 * i, 0x100 + i);
    EmuMapWrite16(kEmuGameColours + 512, 0xBEEF);  // past the field palettes: untouched
    // One call can't use up a hold of 5, so the palettes are copied here on a frame without a
    // step.
    FieldDisplayModes.fadeHoldFrames = 5;
    ppu::kInidisp.Set(0x0F);
    NFldStepFieldFade();
    EXPECT_EQ(ppu::kInidisp.Get(), 0x0F) << "a holding fade leaves the brightness alone";
    for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(EmuMapRead16(kEmuGameColours + 2 * i), 0x100 + i) << i;
    EXPECT_EQ(EmuMapRead16(kEmuGameColours + 512), 0xBEEF);
}

TEST_F(FieldDisplayTest, BackdropLightensByTheClampedTransitionLevel) {
    constexpr uint16_t kColour = 0x0000 | 10 << 10 | 31 << 5 | 1;  // blue 10, green 31, red 1
    // A channel c moves to c + (31 - c) * level / 15 with the fraction dropped. At level 7 blue
    // goes from 10 to 10 + 147 / 15 = 19 and red from 1 to 15, while green is already at 31.
    struct Case {
        uint8_t active;
        int8_t level;
        uint16_t expected;
    } cases[] = {
        {0, 15, kColour},                                // no transition: nothing
        {1, -1, kColour},                                // below 0 counts as 0
        {1, 0, kColour},
        {1, 7, (10 + 21 * 7 / 15) << 10 | 31 << 5 | (1 + 30 * 7 / 15)},
        {1, 15, 0x7FFF},
        {1, 16, 0x7FFF},                                 // above 15 counts as 15
    };
    for (const Case& c : cases) {
        // Bit 15 shows whether the entry was rewritten: a running transition stores the colour
        // without it, even at level 0, and with none the entry keeps it.
        EmuMapWrite16(kEmuPaletteBase, kColour | 0x8000);
        FieldTransitionState.active = c.active;
        FieldTransitionState.backdropLevel = c.level;
        NFldBrightenBackdrop();
        const uint16_t want = c.active ? c.expected : (kColour | 0x8000);
        EXPECT_EQ(EmuMapRead16(kEmuPaletteBase), want) << int(c.level);
    }
}

TEST_F(FieldDisplayTest, FrameEndCopiesOverlapPalettesThenLoadsAndLightensTheBackdrop) {
    const int32_t savedOffset = BackdropColourOffset;
    EmuMapWrite16(kEmuPaletteBase + 0x20, 0x0421);  // red 1, green 1, blue 1
    FieldTransitionState.active = 1;
    FieldTransitionState.backdropLevel = 15;
    // Background palette 8 + 3 stands in sprite palette 12 for the overlap sprites.
    EmuMapWrite8(wram::kOverlapPaletteMap + 3, 12);
    for (int32_t offset : {0x20, -2, 0x3FF, 0x400}) {
        SCOPED_TRACE(offset);
        for (uint32_t i = 0; i < 16; ++i) {
            // Background palette 11 lies at 11 * 32 = 0x160 and sprite palette 12 at 0x200 + 12 *
            // 32 = 0x380. Mixing the offset into the colours gives each pass its own values.
            EmuMapWrite16(kEmuPaletteBase + 0x160 + 2 * i, 0x0100 + i + offset);
            EmuMapWrite16(kEmuPaletteBase + 0x380 + 2 * i, 0);
        }
        EmuMapWrite16(kEmuPaletteBase, 0x1234);
        BackdropColourOffset = offset;
        // Level 0 lets the 0x0421 loaded from offset 0x20 show unchanged; the other passes lighten
        // entry 0 fully to 0x7FFF.
        FieldTransitionState.backdropLevel = offset == 0x20 ? 0 : 15;
        NFldRunFieldFrameEnd();
        for (uint32_t i = 0; i < 16; ++i)
            ASSERT_EQ(EmuMapRead16(kEmuPaletteBase + 0x380 + 2 * i), (0x0100 + i + offset) & 0xFFFF) << i;
        // Offsets outside palette memory keep entry 0 as it was.
        EXPECT_EQ(EmuMapRead16(kEmuPaletteBase), offset == 0x20 ? 0x0421 : 0x7FFF);
    }
    BackdropColourOffset = savedOffset;
}

TEST_F(FieldDisplayTest, LatchSetsTheLineTableSwitchesFromTheMapAndTheMessageWindow) {
    for (bool message : {false, true}) {
        SCOPED_TRACE(message);
        // With every bit on beforehand the result shows what is cleared: bits 0xC2 go in both
        // passes, and bit 0 stays just with the message window open.
        EmuLineTables.scrollPresent = 0xFF;
        EmuLineTables.windowPresent = 0;
        ppu::kInidisp.Set(0x8F);
        wram::kWaveMode.Set(0xFF);
        wram::kMessageWindowState.Set(message ? 2 : 0);
        wram::kMapNameRequest.Set(0x41);
        NFldWaitVBlankAndLatchDisplay();  // returns although nothing set the display status
        EXPECT_EQ(ppu::kInidisp.Get(), 0);
        EXPECT_EQ(EmuLineTables.scrollPresent, message ? 0x3D : 0x3C);
        EXPECT_EQ(EmuLineTables.windowPresent, message ? 1 : 0);
        EXPECT_EQ(MessageBandOff, 0x41);
    }
}

uint8_t ObjTileByte(uint32_t tile, uint32_t offset) { return EmuMapRead8(0x06010000 + 32 * tile + offset); }

TEST_F(FieldDisplayTest, SpriteUploadPutsAtMostFourMaskImagesThenTheSpriteList) {
    // The four images have their own bytes, apart from the sprite list (filled differently).
    for (uint32_t i = 0; i < 1024 + 256; ++i) EmuMapWrite8(wram::kMaskImages + i, i * 5 + 1);
    for (uint32_t i = 0; i < 512; ++i) SpriteMaskImages[i / 128][i % 128] = static_cast<uint8_t>(i * 7 + 3);
    for (uint8_t count : {0, 2, 4, 200}) {
        SCOPED_TRACE(int(count));
        std::memset(EmuMemory::Oam(), 0, kEmuOamSize);
        // Tiles 840 to 899 cover the five image places checked below, so an untouched one reads 0.
        EmuFill(0, 0x06010000 + 32 * 840, 32 * 60);
        MaskImageCount = count;
        NFldUploadSpriteTable();
        for (uint32_t i = 0; i < 1024; ++i)
            ASSERT_EQ(EmuMemory::Oam()[i], EmuMapRead8(wram::kFieldOamBuffer + i)) << i;
        // The count is capped at 4, so 200 uploads the same as 4. The fifth turn of the loop
        // checks the place after the last image.
        const uint32_t uploaded = count > 4 ? 4 : count;
        for (uint32_t image = 0; image < 5; ++image) {
            const uint32_t t = 848 + 2 * image;
            // An image is two tiles wide and two high, and the next tile row is 32 tiles on. Image
            // 1 lands on 850, 851, 882 and 883, while its bytes come in sequence from the source.
            const uint32_t tiles[4] = {t, t + 1, t + 32, t + 33};
            for (uint32_t q = 0; q < 4; ++q)
                for (uint32_t b : {0u, 13u, 31u}) {
                    // The comparison guards the array: uploaded is at most 4, so image 4 takes the
                    // 0 and is not used as an index.
                    const uint8_t want = image < uploaded ? SpriteMaskImages[image][32 * q + b] : 0;
                    EXPECT_EQ(ObjTileByte(tiles[q], b), want) << image << "/" << q << "/" << b;
                }
        }
    }
}

TEST_F(FieldDisplayTest, ResetsParkTheSpriteTableAndFreeEveryOccupancyCell) {
    // 0x224 bytes are the table's 512 and 32 plus 4 more, so the byte at 544 tells whether the
    // reset runs over.
    std::memset(EmuMemory::WorkRam() + 0x300, 0x55, 0x224);
    std::memset(EmuMemory::WorkRam() + 0x1FFF, 0x11, 0x4002);
    NFldResetFieldSprites();
    NFldClearOccupancyMap();
    // As bytes this is 0xEF, 0xEF, 0, 0: a y of 239 puts the sprite below the 224 visible lines.
    for (uint32_t i = 0; i < 512; i += 4) ASSERT_EQ(EmuMapRead32(wram::kSpriteTable + i), 0x0000EFEFu) << i;
    for (uint32_t i = 0; i < 32; ++i) ASSERT_EQ(EmuMapRead8(wram::kSpriteTable + 512 + i), 0) << i;
    EXPECT_EQ(EmuMapRead8(wram::kSpriteTable + 544), 0x55);
    for (uint32_t i = 0; i < 0x4000; ++i) ASSERT_EQ(EmuMapRead8(wram::kObjectGrid + i), 0xFF) << i;
    EXPECT_EQ(EmuMapRead8(wram::kObjectGrid - 1), 0x11);
    EXPECT_EQ(EmuMapRead8(wram::kObjectGrid + 0x4000), 0x11);
}

}  // namespace

}  // namespace field_display_test
