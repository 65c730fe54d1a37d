// The palette and tint commands: palette steps over a range (0x50-0x53), the fixed-colour
// tint (0x54-0x57), a palette row from the ROM image (0x60) and grey colours (0x61). Each
// palette command also hands the renderer a record of what it did.
#include "bridges/port_bridges.h"
#include "game/events/command_operands.h"
#include "game/events/palette_commands.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "render/blend.h"
#include "render/field_picture.h"
#include "render/palette_queue.h"
#include "wram/events.h"
#include "wram/field.h"

namespace {

using Operation = void (*)();

// By operation index: 0 and 7 restore the reference half.
constexpr Operation kFirstHalfOperations[8] = {
    EvtPaletteRestoreReference, EvtPaletteRaiseToTarget,   EvtPaletteFillWhite,        EvtPaletteLowerToReference,
    EvtPaletteLowerToTarget,    EvtPaletteSubtractTarget,  EvtPaletteRaiseToReference, EvtPaletteRestoreReference,
};
constexpr Operation kSecondHalfOperations[8] = {
    EvtPaletteRestoreReferenceSecondHalf, EvtPaletteRaiseToTargetSecondHalf,
    EvtPaletteFillWhiteSecondHalf,        EvtPaletteLowerToReferenceSecondHalf,
    EvtPaletteLowerToTargetSecondHalf,    EvtPaletteSubtractTargetSecondHalf,
    EvtPaletteRaiseToReferenceSecondHalf, EvtPaletteRestoreReferenceSecondHalf,
};

constexpr uint32_t kCurrentPalette = wram::kPaletteBufferB;
constexpr uint32_t kReferencePalette = wram::kPaletteBufferA;
constexpr uint32_t kPaletteBytes = 512;
constexpr EmuWord kGreyMask = wram::kMaxHpHalf;
constexpr EmuWord kGreyWork = wram::kScratch1E;
constexpr EmuWord kRowCounter = wram::kScratch1E;

// Component masks of the grey command: bit 0 of the index keeps red, bit 1 green, bit 2 blue.
constexpr uint16_t kGreyMasks[8] = {0x0000, 0x001F, 0x03E0, 0x03FF, 0x7C00, 0x7C1F, 0x7FE0, 0x7FFF};

using evtcmd::Argument;

EvtEnd Finish(uint32_t length, EvtEnd end) {
    emu::Put<16>(emu::kA, length);
    return end;
}

// The colour byte's fields as the renderer records take them.
struct ColourFields {
    int index, components, level;
};
ColourFields Fields(uint8_t colour) { return {colour >> 5, (colour >> 2) & 7, colour & 3}; }

void SetRange(uint32_t start, uint32_t end) {
    wram::kPaletteRangeStart.Set(start);
    wram::kPaletteRangeEnd.Set(end);
}

// Start and end of a range command: colours argument 2 to argument 3 of the half.
void SetArgumentRange() { SetRange((Argument(2) * 2u) & 0xFF, ((Argument(3) + 1u) * 2u) & 0xFF); }

uint32_t DecodeColour() {
    EvtDecodeColourArgument();
    return emu::Get<16>(emu::kA) & 7;
}

// Operations 1, 3, 4 and 6 of command 0x50 leave the emulated palette as it was: the step
// is worked out on the palette and then carried by a blend entry of the port's screen.
void StepWithBlend(uint32_t index) {
    const Operation operation = kFirstHalfOperations[index];
    const bool raises = index == 1 || index == 6;
    const bool adds = index == 1 || index == 4;
    EmuSavePaletteBuffer(kCurrentPalette);
    operation();
    int red = 0, green = 0, blue = 0;
    if (adds) {
        EmuCopyPaletteAside(kCurrentPalette);
        EmuGetTintDirections(&red, &green, &blue);
    }
    EmuRestorePaletteBuffer(kCurrentPalette);
    if (!adds) {
        if (raises) EmuRemoveSubtractiveBlend();
        else EmuRemoveAdditiveBlend();
        return;
    }
    if (index == 1) {
        EmuAddAdditiveBlend(red == 1, green == 1, blue == 1, nullptr);
        return;
    }
    uint16_t lineTable[kPaletteBytes / 2];
    for (uint32_t i = 0; i < kPaletteBytes / 2; ++i) lineTable[i] = EmuMapRead16(kCurrentPalette + 2 * i);
    EmuAddSubtractiveBlend(red == 2, green == 2, blue == 2, lineTable);
}

}  // namespace

EvtEnd EvtCmdPaletteStep() {
    SetRange(0x08, 0xF0);
    const ColourFields f = Fields(Argument(1));
    GfxQueueFieldPaletteEffect(f.index, f.components, f.level);
    const uint32_t index = DecodeColour();
    if (index == 1 || index == 3 || index == 4 || index == 6) StepWithBlend(index);
    else kFirstHalfOperations[index]();
    return Finish(2, EvtEnd::AdvanceStop);
}

EvtEnd EvtCmdPaletteRangeStep() {
    SetArgumentRange();
    const ColourFields f = Fields(Argument(1));
    GfxQueueFieldPaletteProgram(f.index, f.components, f.level, wram::kPaletteRangeStart.Get() >> 1,
                                wram::kPaletteRangeEnd.Get() >> 1);
    kFirstHalfOperations[DecodeColour()]();
    return Finish(4, EvtEnd::AdvanceStop);
}

EvtEnd EvtCmdSecondHalfStep() {
    SetRange(0, 0);
    const ColourFields f = Fields(Argument(1));
    GfxQueueSheetPaletteEffect(f.index, f.components, f.level);
    kSecondHalfOperations[DecodeColour()]();
    return Finish(2, EvtEnd::AdvanceStop);
}

EvtEnd EvtCmdSecondHalfRangeStep() {
    SetArgumentRange();
    const ColourFields f = Fields(Argument(1));
    GfxQueueSheetPaletteRangeEffect(f.index, f.components, f.level, wram::kPaletteRangeStart.Get() >> 1,
                                    wram::kPaletteRangeEnd.Get() >> 1);
    kSecondHalfOperations[DecodeColour()]();
    return Finish(4, EvtEnd::AdvanceStop);
}

EvtEnd EvtCmdEndTint() {
    GfxResetColorEffects();
    wram::kColourFadeLevel.Set(0);
    wram::kColourFadeControl.Set(0);
    wram::kColourMathA.Set(wram::kColourMathAFinal.Get());
    wram::kColourMathD.Set(wram::kColourMathDFinal.Get());
    return Finish(1, EvtEnd::Advance);
}

EvtEnd EvtCmdFlashTint() {
    if (wram::kColourFadeLevel.Get() == 0) {
        wram::kColourMathAFinal.Set(wram::kColourMathA.Get());
        wram::kColourMathDFinal.Set(wram::kColourMathD.Get());
    }
    wram::kColourFadeTarget.Set(Argument(1) & 0xE0);
    wram::kColourFadeLevel.Set(0xF8);
    wram::kColourFadeControl.Set(8);  // falling, 8 a frame
    return Finish(2, EvtEnd::Advance);
}

namespace {
// With a tint showing, the command lets it fall instead of starting a new one.
EvtEnd StartOrLowerTint(void (*start)()) {
    if (wram::kColourFadeLevel.Get() == 0) {
        emu::Put<16>(emu::kA, Argument(1));
        start();
    } else {
        wram::kColourFadeControl.Set(wram::kColourFadeControl.Get() & 0x7F);
    }
    return Finish(2, EvtEnd::Advance);
}
}  // namespace

EvtEnd EvtCmdTintAdd() { return StartOrLowerTint(EvtStartTintAdd); }
EvtEnd EvtCmdTintSubtract() { return StartOrLowerTint(EvtStartTintSubtract); }

EvtEnd EvtCmdLoadPaletteRow() {
    const uint32_t row = Argument(1);
    const uint32_t entry = Argument(2);
    // A row past the 16 of the palettes would be written over the work RAM behind them.
    if (row > 15) return Finish(3, EvtEnd::Advance);
    GfxQueueFieldPaletteLoad(row, entry);
    uint32_t y = row * 32;
    uint32_t x = entry * 32;
    for (kRowCounter.Set(16); kRowCounter.Get() != 0; kRowCounter.Set(kRowCounter.Get() - 1)) {
        const uint16_t colour = EmuMapRead16(wram::kPaletteTable + x);
        EmuMapWrite16(kReferencePalette + y, colour);
        EmuMapWrite16(kCurrentPalette + y, colour);
        x += 2;
        y += 2;
    }
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, y);
    return Finish(3, EvtEnd::Advance);
}

EvtEnd EvtCmdGreyPaletteRange() {
    const uint32_t maskIndex = Argument(1);
    const uint32_t first = Argument(2);
    const uint32_t last = Argument(3);
    // Only colours first to last, 1 to 255 of them: an empty, reversed or too long range
    // would run past the palettes.
    const uint32_t count = last + 1 - first;
    if (first > last || count > 255) return Finish(4, EvtEnd::Advance);
    const uint16_t mask = kGreyMasks[maskIndex & 7];
    GfxQueueFieldPaletteGrey(maskIndex, first, last);
    kGreyMask.Set(mask);
    uint32_t x = first * 2;
    for (uint32_t n = count; n != 0; --n) {
        const uint32_t colour = EmuMapRead16(kReferencePalette + x);
        const uint32_t red = colour & 0x1F;
        const uint32_t blue = (colour >> 10) & 0x1F;
        kGreyWork.Set((red + blue) & 0xFF);
        const uint32_t green = (colour >> 5) & 0x1F;
        EmuMapWrite16(kEmuDividend, green + kGreyWork.Get());
        EmuMapWrite8(kEmuDivisor, 3);
        EmuHardwareDivide();
        const uint32_t grey = EmuMapRead8(kEmuQuotient);
        x += 2;
        kGreyWork.Set(((grey * 4) & 0xFF) << 8 | grey);
        const uint32_t value = (grey << 5 | kGreyWork.Get()) & kGreyMask.Get();
        EmuMapWrite16(kCurrentPalette + x - 2, value);
    }
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, 0);
    return Finish(4, EvtEnd::Advance);
}
