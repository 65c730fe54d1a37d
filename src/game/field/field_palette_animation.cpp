// Palette animation of the field: two records rotate, pulse or step through frames of a
// colour table over a range of the current palette, once per field frame.
#include <algorithm>

#include "game/field/field_game.h"
#include "game/field/wram.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"

namespace {

constexpr uint32_t kReferencePalette = wram::kPaletteBufferA;
constexpr uint32_t kCurrentPalette = wram::kPaletteBufferB;
// Work words of the routines (the field's zero-page scratch).
constexpr EmuWord kSavedColour = wram::kScratch1E;
constexpr EmuWord kEndOffset = wram::kMaxHpHalf;
constexpr EmuWord kFramePointer = wram::kCommandScratch;  // the bank byte follows it

// Byte offsets within a record.
enum : uint32_t { kFrameCounter = 0, kPeriod, kStep, kControl, kFirst, kSpan, kTableOffset };
constexpr uint8_t kRecordOff = 0x80;
constexpr uint32_t kMaxColours = 128;

// Brightness by step.
constexpr uint8_t kPulseBrightnessTable[18] = {0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0,
                                               0xE0, 0xD0, 0xC0, 0xB0, 0xA0, 0x90, 0x80, 0x70, 0x60};

uint32_t RecordOffset() { return emu::Get<16>(emu::kY) & 0xFF; }
uint32_t Field(uint32_t field) { return wram::kPaletteAnimRecords + RecordOffset() + field; }
uint8_t Get(uint32_t field) { return EmuMapRead8(Field(field)); }
void Put(uint32_t field, uint32_t v) { EmuMapWrite8(Field(field), v); }

// The range holds span / 2 + 1 colours; an odd span would never meet the end of the game's
// loops and run over work RAM, so the count is bounded to the 128 colours of a half.
uint32_t ColourCount() { return std::min<uint32_t>(Get(kSpan) / 2u + 1u, kMaxColours); }

// One component through the emulated multiplier: the high byte of operand x multiplicand.
uint32_t ScaledHighByte(uint32_t operand) {
    EmuMapWrite8(kEmuMultiplicandB, operand);
    EmuMultiplyInline();
    return EmuMapRead8(kEmuRemainder + 1);
}

}  // namespace

extern "C" {

void FldAnimatePalettes() {
    if (wram::kPaletteAnimMode.Get() == 0) return;
    for (uint32_t y : {0u, wram::kPaletteAnimRecordSize}) {
        emu::Put<16>(emu::kY, y);
        const uint8_t control = Get(kControl);
        if ((control & kRecordOff) != 0) continue;
        switch ((control >> 4) & 7) {
        case 0:
            FldStepPaletteCycle();
            break;
        case 1:
            FldStepPaletteCycle();
            if (emu::Get<16>(emu::kA) == 0) FldRotatePaletteRange();
            break;
        case 2:
            FldStepPaletteCycle();
            FldCopyPaletteFrame();
            break;
        case 3:
            FldStepPaletteCycle();
            FldPulsePaletteRange();
            break;
        default:
            break;
        }
        emu::Put<16>(emu::kY, y);  // the pulse and the copy count with Y
    }
}

void FldStepPaletteCycle() {
    const uint8_t frames = static_cast<uint8_t>(Get(kFrameCounter) + 1);
    Put(kFrameCounter, frames);
    if (frames != Get(kPeriod)) {
        emu::Put<16>(emu::kA, 1);
        return;
    }
    Put(kFrameCounter, 0);
    const uint8_t step = static_cast<uint8_t>(Get(kStep) + 1);
    Put(kStep, step);
    if (step != (Get(kControl) & 0x0F)) {
        emu::Put<16>(emu::kA, 1);
        return;
    }
    Put(kStep, 0);
    emu::Put<16>(emu::kA, 0);
}

// towards lower addresses; the first colour moves to the end.
void FldRotatePaletteRange() {
    const uint32_t first = Get(kFirst);
    const uint32_t count = ColourCount();
    const uint32_t end = first + 2 * (count - 1);
    kEndOffset.Set(end);
    kSavedColour.Set(EmuMapRead16(kCurrentPalette + first));
    for (uint32_t o = first; o != end; o += 2)
        EmuMapWrite16(kCurrentPalette + o, EmuMapRead16(kCurrentPalette + o + 2));
    EmuMapWrite16(kCurrentPalette + end, kSavedColour.Get());
    emu::Put<16>(emu::kA, 0);
}

// each component of the reference colour times the step's brightness / 256.
void FldPulsePaletteRange() {
    // A step limit of 0 lets the step run past the table; the last entry holds then.
    const uint32_t step = std::min<uint32_t>(Get(kStep), sizeof kPulseBrightnessTable - 1);
    EmuMapWrite8(kEmuMultiplicandA, kPulseBrightnessTable[step]);
    const uint32_t first = Get(kFirst);
    const uint32_t count = ColourCount();
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t offset = first + 2 * k;
        const uint32_t s = EmuMapRead16(kReferencePalette + offset);
        const uint32_t red = ScaledHighByte(s & 0x1F) & 0x1F;
        const uint32_t blue = ScaledHighByte((s >> 8) & 0x7C) & 0x7C;
        const uint32_t green = (ScaledHighByte((s & 0x03E0) >> 2) & 0xF8) << 2;
        EmuMapWrite16(kCurrentPalette + offset, red | green | blue << 8);
        emu::Put<16>(emu::kY, k);
    }
    emu::Put<16>(emu::kA, 0);
}

// one 16-colour frame of the colour table per step.
void FldCopyPaletteFrame() {
    const uint32_t first = Get(kFirst);
    kFramePointer.Set(0x7400 + first);
    EmuMapWrite8(kFramePointer.address + 2, 0x7E);
    const uint32_t tableOffset = EmuMapRead16(Field(kTableOffset));
    const uint32_t source = (Get(kStep) * 32u + tableOffset) & 0xFFFF;
    const uint32_t count = ColourCount();
    for (uint32_t k = 0; k < count; ++k) {
        EmuMapWrite16(kCurrentPalette + first + 2 * k, EmuMapRead16(wram::kPaletteAnimColours + source + 2 * k));
        emu::Put<16>(emu::kY, k);
    }
    emu::Put<16>(emu::kA, 0);
}

}  // extern "C"
