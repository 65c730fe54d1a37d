// The field's small per-frame display duties: fade step and palette copy, backdrop
// lightening, occupancy map, fixed sprite tiles and the sprite upload.
#include "native/field_display.h"

#include <algorithm>
#include <cstring>

#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/screen_mode.h"
#include "native/sprite_table.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "native/priority_strips.h"
#include "render/bg_layers.h"
#include "render/field_sprites.h"
#include "render/palette_effects.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kFieldPalettesBytes = 512;  // 128 background then 128 sprite colours
constexpr uint32_t kObjTileBase = 0x06010000;
constexpr uint32_t kFirstMaskTile = 848;
constexpr uint32_t kMaxMaskImages = 4;
constexpr uint32_t kTileBytes = 32;
constexpr uint32_t kLineEffectBits = 0x3C;  // bits of the map's effect byte that pick line effects

// The field's fixed sprite palette (sprite palette 14) and the one 16 x 16 picture the
// field mode places in object tiles 784/785 above 816/817, 4 bits a pixel.
constexpr uint32_t kFixedSpritePalette = 0x050003C0;
constexpr uint16_t kFixedSpriteColours[16] = {0x0260, 0x7FFF, 0x739C, 0x5EF7, 0x3DEF, 0x2529, 0x0000, 0x27E9,
                                              0x18DF, 0x6B5A, 0x6739, 0x56B5, 0x4E73, 0x7BDE, 0x7C1F, 0x7C1F};
constexpr uint32_t kFixedTilesUpper = 0x06016200;  // tiles 784, 785
constexpr uint8_t kFixedTilesUpperBytes[64] = {
    0x00, 0x30, 0x11, 0x32, 0x00, 0x11, 0x52, 0x22, 0x10, 0x11, 0x66, 0x26, 0x13, 0x51, 0x26, 0x56,
    0x21, 0x64, 0x13, 0x64, 0x21, 0x66, 0x21, 0x62, 0x22, 0x66, 0x66, 0x66, 0x23, 0x66, 0x11, 0x62,
    0x00, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0x92, 0x00, 0x00, 0x00, 0x22, 0x03, 0x00, 0x00,
    0x24, 0x0A, 0x00, 0x00, 0x26, 0x6A, 0x00, 0x00, 0x26, 0x63, 0x00, 0x00, 0x96, 0x64, 0x00, 0x00};
constexpr uint32_t kFixedTilesLower = 0x06016600;  // tiles 816, 817
constexpr uint8_t kFixedTilesLowerBytes[64] = {
    0x30, 0x66, 0x21, 0x62, 0x00, 0x23, 0x22, 0x92, 0x00, 0xB0, 0xAA, 0x43, 0x00, 0x00, 0x60, 0x66,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x36, 0x06, 0x00, 0x00, 0x63, 0x06, 0x00, 0x00, 0x66, 0x00, 0x00, 0x00,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
static_assert(sizeof(kFixedTilesLowerBytes) == 64);

}  // namespace

extern "C" {

FieldDisplayModesState FieldDisplayModes = {{0, 0, 0, 0}, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0};
FieldTransitionStateBytes FieldTransitionState = {};
uint8_t MaskImageCount = 0;
uint8_t MosaicLatch = 0;
uint8_t MessageBandMode = 0;
uint8_t FieldMessageOpen = 0;
uint8_t MessageWindowFlags[3] = {};
uint8_t FldMapJustLoaded = 0;
uint8_t BtlEventBattleFlag = 0;

void NFldEnterFieldMode() {
    FieldTransitionState = {};
    EmuScreenMode = kScreenModeField;
    MosaicLatch = 0;
    // Only layer 1's strips: the layer-2 entries keep what they hold.
    PriorityStripQueue.layer1Column.pending = 0;
    PriorityStripQueue.layer1Row.pending = 0;
    MessageBandMode = 0;
    FieldMessageOpen = 0;
    for (uint8_t& flag : MessageWindowFlags) flag = 0;
    EmuObjSizeSelect = 0;
    EmuDisplayDefaults.dispcntExtraBits = 1;  // BG0 always enabled
    EmuDisplayShadow::Write16(kShadowBldCnt, 0);
    FieldDisplayModes.layer1PriorityOn = 1;
    FieldDisplayModes.layer2PriorityOn = 1;
    FieldDisplayModes.dropLayer2UnderEmpty = 0;
    FieldDisplayModes.separatePriorityMaps = 0;
    FieldDisplayModes.priorityMapWithRowBelow = 0;
    FieldDisplayModes.fieldSpriteFixType = 1;
    FieldDisplayModes.fieldWindowSpritesOn = 1;
    BackdropColourOffset = 0;
    wram::kHeldButtons.Set(0);
    FldMapJustLoaded = 0;
    BtlEventBattleFlag = 0;

    NFldResetFieldSprites();
    EmuInitLineTables();
    EmuSetObjVramWindow(0x8000, 0xA000, 1);
    for (uint32_t i = 0; i < 16; ++i) EmuMapWrite16(kFixedSpritePalette + 2 * i, kFixedSpriteColours[i]);
    for (uint32_t i = 0; i < 64; ++i) {
        EmuMapWrite8(kFixedTilesUpper + i, kFixedTilesUpperBytes[i]);
        EmuMapWrite8(kFixedTilesLower + i, kFixedTilesLowerBytes[i]);
    }
    FieldTransitionState.active = 0;
    // Both layer pictures are composed again at the next draw.
    GfxForceStripAnimRefresh();
}

void NFldStepFieldFade() {
    int hold = FieldDisplayModes.fadeHoldFrames - 1;
    if (hold < 0) hold = 0;
    FieldDisplayModes.fadeHoldFrames = static_cast<int8_t>(hold);
    if (hold == 0) {
        uint32_t control = wram::kFadeControl.Get();
        int level = wram::kBrightness.Get();
        const int step = control & 0x1F;
        // A step that would pass the end stops at it, so the screen never wraps from
        // bright to dark or back; the next frame then ends the fade. Brightening ends at
        // exactly 0xF0, the full level the leader's talk waits for, whatever the step.
        if ((control & 0x80) == 0) {
            if ((level & 0xF0) == 0xF0) control = 0;
            else level = std::min(level + step, 0xF0);
        } else {
            if (level == 0) control = 0;
            else level = std::max(level - step, 0);
        }
        wram::kBrightness.Set(level);
        wram::kFadeControl.Set(control);
        ppu::kInidisp.Set(level >> 4);
    }
    EmuCopy(wram::kPaletteBufferB, kEmuGameColours, kFieldPalettesBytes);
}

void NFldBrightenBackdrop() {
    if (FieldTransitionState.active == 0) return;
    const int level = std::clamp<int>(FieldTransitionState.backdropLevel, 0, 15);
    const uint32_t colour = EmuMapRead16(kEmuPaletteBase);
    uint32_t out = 0;
    for (int shift = 0; shift <= 10; shift += 5) {
        const int c = (colour >> shift) & 0x1F;
        out |= static_cast<uint32_t>(c + (31 - c) * level / 15) << shift;
    }
    EmuMapWrite16(kEmuPaletteBase, out);
}

void NFldLoadBackdropColour() {
    // The offset is a host value other routines set; a colour outside palette memory
    // would be read from whatever the map puts there, so such an offset keeps entry 0.
    const int64_t offset = BackdropColourOffset;
    if (offset < 0 || offset > int64_t(kEmuPaletteSize) - 2) return;
    EmuMapWrite16(kEmuPaletteBase, EmuMapRead16(kEmuPaletteBase + uint32_t(offset)));
}

void NFldRunFieldFrameEnd() {
    NFldCopyOverlapPalettes();
    NFldLoadBackdropColour();
    NFldBrightenBackdrop();
}

void NFldClearOccupancyMap() { EmuFill(0xFFFFFFFF, wram::kObjectGrid, 0x4000); }

void NFldResetFieldSprites() {
    EmuFill(0x0000EFEF, wram::kSpriteTable, 512);
    EmuFill(0, wram::kSpriteTable + 512, 32);
    GfxClearObjTileImages();
}

void NFldLoadFieldSpriteTiles() {
    EmuCopy(0x0879E196, 0x02022000, 8);
    for (uint32_t vram : {0x06015800u, 0x06015C00u, 0x06016000u, 0x06016400u}) EmuFill(0, vram, 512);
    for (uint32_t i = 0; i < 8; ++i) EmuCopy(0x0872E078 + kTileBytes * i, 0x06015800 + 64 * i, kTileBytes);
    for (uint32_t i = 0; i < 2; ++i) EmuCopy(0x0872E178 + kTileBytes * i, 0x06016000 + 64 * i, kTileBytes);
    EmuCopy(0x0872EFF8, 0x06016080, kTileBytes);
}

void NFldUploadMaskTiles() {
    // The count is a byte another routine fills; only four images have room in the
    // mask area and in the object tiles set aside for them.
    const uint32_t count = std::min<uint32_t>(MaskImageCount, kMaxMaskImages);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t tile = kFirstMaskTile + 2 * i;
        const uint8_t* image = SpriteMaskImages[i];
        const uint32_t targets[4] = {tile, tile + 1, tile + 32, tile + 33};
        for (uint32_t q = 0; q < 4; ++q) {
            std::memcpy(EmuMemory::Vram() + (kObjTileBase - kEmuVramBase) + kTileBytes * targets[q], image + kTileBytes * q,
                        kTileBytes);
        }
    }
}

void NFldUploadSpriteTable() {
    NFldUploadMaskTiles();
    EmuBiosCpuFastSet(wram::kFieldOamBuffer, kEmuOamBase, 256);
}

uint8_t MessageBandOff = 0;

void NFldWaitVBlankAndLatchDisplay() {
    EmuEnableJoypadRead();
    // The machine's interrupt set-up keeps the display status nonzero, so its wait ends
    // at once; with a zero status it would never end, so there is no wait here at all.
    ppu::kInidisp.Set(0);
    const uint8_t effects = wram::kWaveMode.Get() & kLineEffectBits;
    EmuLineTables.scrollPresent = effects;
    if (wram::kMessageWindowState.Get() != 0) {
        EmuLineTables.windowPresent = 1;
        EmuLineTables.scrollPresent = effects | 1;
    }
    MessageBandOff = wram::kMapNameRequest.Get();
}

}  // extern "C"
