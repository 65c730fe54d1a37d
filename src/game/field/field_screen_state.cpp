// Pieces of screen state the field frame owns: the map-change fade, the leader on the
// entry tile, window colours and the message window, the colour-maths fade, the poison
// flash, and the LZSS call of translated code.
#include "game/field/field_game.h"
#include "game/objects/object_motion.h"
#include "machine/cpu_ops.h"
#include "screens/field_overlay_bridges.h"
#include "native/field_mode.h"
#include "render/fade_controls.h"
#include "render/mosaic.h"
#include "render/sheet_upload.h"
#include "screens/field_win.h"
#include "wram/events.h"
#include "wram/field.h"

namespace {

// Mosaic register values by the high byte of the flash level: the mosaic grows to its
// largest at 15 and shrinks again; the high nibble is the size, the low the layers.
constexpr uint8_t kFlashMosaic[32] = {
    0x0F, 0x1F, 0x2F, 0x3F, 0x4F, 0x5F, 0x6F, 0x7F, 0x8F, 0x9F, 0xAF, 0xBF, 0xCF, 0xDF, 0xEF, 0xFF,
    0xEF, 0xDF, 0xCF, 0xBF, 0xAF, 0x9F, 0x8F, 0x7F, 0x6F, 0x5F, 0x4F, 0x3F, 0x2F, 0x1F, 0x0F, 0x00,
};

constexpr uint16_t kWindowShadowColour = 0x7210;

void SetPaletteColour(uint32_t index, uint32_t colour) {
    EmuMapWrite16(wram::kPaletteBufferA + 2 * index, colour);
    EmuMapWrite16(wram::kPaletteBufferB + 2 * index, colour);
}

}  // namespace

extern "C" {

void FldRequestMapChange() {
    wram::kFadeControl.Set(0x90);  // fade out, step 16
    wram::kBrightness.Set(0xF0);
    if ((wram::kMessageWindowState.Get() & 0x7F) != 0) {
        NFldEndFieldWindow();
        UiFieldWinClose();
        EmuCloseNamePlate();
        wram::kMessageWindowState.Set(0x80);
    }
}

void FldPlaceLeaderAtEntry() {
    LeaderLastStepDirection = -1;
    const uint32_t leader = wram::kFieldObjectRecords + wram::kActiveLeader.Get();
    EmuMapWrite16(leader + 3, uint32_t{wram::kDestinationTileX.Get()} * 16);
    EmuMapWrite16(leader + 6, uint32_t{wram::kDestinationTileY.Get()} * 16);
    GfxEnableSheetSelection();
    emu::LoadImm<16>(emu::kA, 0);
}

void FldUpdateWindowState() {
    SetPaletteColour(2, 0x0000);
    SetPaletteColour(1, wram::kWindowColour.Get());
    SetPaletteColour(3, kWindowShadowColour);

    if (const uint8_t timer = wram::kMapNameTimer.Get(); timer != 0) {
        wram::kMapNameTimer.Set(timer - 1);
        EmuHideNamePlate(0);
        if (timer == 1) FldRestoreWindowLineTables();
    }

    const uint8_t state = wram::kMessageWindowState.Get();
    if (state == 0) return;
    if (const uint8_t delay = wram::kMessageWindowDelay.Get(); delay != 0) {
        wram::kMessageWindowDelay.Set(delay - 1);
    } else if ((state & 0x80) != 0) {
        wram::kWindowAnimState.Set(state);
        wram::kMessageWindowState.Set(0);
    } else {
        NFldStepFieldMessage();
        emu::LoadImm<16>(emu::kA, 0);
    }
}

void FldUpdateColourFade() {
    const uint8_t control = wram::kColourFadeControl.Get();
    uint8_t level = wram::kColourFadeLevel.Get();
    if ((control & 0x80) != 0) {
        level = static_cast<uint8_t>(level + (control & 0x7F));
        if ((wram::kColourFadeTarget.Get() & 0x1F) * 8 < level) level &= 0xF8;
        wram::kColourFadeLevel.Set(level);
    } else if (level != 0) {
        // A step that does not divide the level wraps below zero and keeps falling.
        level = static_cast<uint8_t>(level - control);
        wram::kColourFadeLevel.Set(level);
    } else {
        wram::kColourMathA.Set(wram::kColourMathAFinal.Get());
        wram::kColourMathD.Set(wram::kColourMathDFinal.Get());
        wram::kColourFadeControl.Set(0);
    }
    const uint8_t intensity = level >> 3;
    wram::kFadeIntensity.Set(intensity);
    const uint8_t channels = wram::kColourFadeTarget.Get() & 0xE0;
    // The renderer's fixed-colour tint reads the fixed colour and the colour-maths control
    // byte; it keeps the window select and the two screen-layer bytes without reading them.
    GfxSetColourMathB(intensity != 0 && channels != 0 ? intensity | channels : 0xE0);
    GfxSetColourMathA(wram::kColourMathA.Get());
    GfxSetUnreadByte1(wram::kColourMathB.Get());
    GfxSetUnreadByte2(wram::kColourMathC.Get());
    GfxSetUnreadByte3(wram::kColourMathD.Get());
}

void FldUpdatePoisonFlash() {
    GfxUpdateMosaicEffect();
    uint8_t value = 0;
    if (const uint8_t speed = wram::kFlashSpeed.Get(); speed != 0) {
        const uint32_t decrement = (uint32_t{speed} + 1) * 16;
        wram::kFlashDecrement.Set(decrement);
        uint16_t level = static_cast<uint16_t>(wram::kFlashLevel.Get() - decrement);
        if ((level & 0x8000) != 0) {
            level = 0;
            wram::kFlashSpeed.Word().Set(0);
        }
        wram::kFlashLevel.Set(level);
        // The level comes from work RAM: anything past the table's end takes its last entry.
        const uint32_t row = level >> 8;
        value = kFlashMosaic[row < 32 ? row : 31];
        ppu::kMosaic.Set(value);
        NFldApplyMosaicLayers();
    }
    emu::LoadImm<8>(emu::kA, value);
    for (uint32_t k = 0; k < 8; ++k) EmuMapWrite8(wram::kMosaicLineBytes + 4 * k, value);
}

void FldDecompressLzssBlock() { emu::CallNative(NFldDecompressLzss); }

}  // extern "C"
