// Palette animation of the field: two records rotate, pulse or step through frames of a
// colour table over a range of the current palette, once per field frame.
#include <algorithm>
#include <cstring>

#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "wram/events.h"
#include "wram/field.h"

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

// The records and the palettes lie in work RAM; the routines work on their host bytes.
// A range reaches at most offset 0xFF + 2 x 127 of the 512-byte palette.
uint8_t* RecordBytes(uint32_t y) { return EmuResolveRun<1>(wram::kPaletteAnimRecords + (y & 0xFF)); }
uint8_t* CurrentBytes() { return EmuResolveRun<1>(kCurrentPalette); }
const uint8_t* ReferenceBytes() { return EmuResolveRun<1>(kReferencePalette); }

// The range holds span / 2 + 1 colours; an odd span would never meet the end of the game's
// loops and run over work RAM, so the count is bounded to the 128 colours of a half.
uint32_t ColourCount(const uint8_t* record) { return std::min<uint32_t>(record[kSpan] / 2u + 1u, kMaxColours); }

// The routines' bodies; each answers what it leaves in A.
uint32_t StepCycle(uint8_t* record) {
    if (++record[kFrameCounter] != record[kPeriod]) return 1;
    record[kFrameCounter] = 0;
    if (++record[kStep] != (record[kControl] & 0x0F)) return 1;
    record[kStep] = 0;
    return 0;
}

void Rotate(const uint8_t* record) {
    const uint32_t first = record[kFirst];
    const uint32_t end = first + 2 * (ColourCount(record) - 1);
    kEndOffset.Set(end);
    uint8_t* const palette = CurrentBytes();
    const uint32_t saved = EmuLoadLe16(palette + first);
    kSavedColour.Set(saved);
    std::memmove(palette + first, palette + first + 2, end - first);
    EmuStoreLe16(palette + end, saved);
}

// Each component of the reference colour times the step's brightness / 256, each one
// product of the emulated multiplier (operand x brightness, high byte). Answers the last
// colour's index, which the routine leaves in Y.
uint32_t Pulse(const uint8_t* record) {
    // A step limit of 0 lets the step run past the table; the last entry holds then.
    const uint32_t m = kPulseBrightnessTable[std::min<uint32_t>(record[kStep], sizeof kPulseBrightnessTable - 1)];
    const uint32_t first = record[kFirst];
    const uint32_t count = ColourCount(record);
    const uint8_t* const reference = ReferenceBytes() + first;
    uint8_t* const current = CurrentBytes() + first;
    uint32_t operand = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t s = EmuLoadLe16(reference + 2 * k);
        const uint32_t red = ((s & 0x1F) * m >> 8) & 0x1F;
        const uint32_t blue = (((s >> 8) & 0x7C) * m >> 8) & 0x7C;
        operand = (s & 0x03E0) >> 2;
        const uint32_t green = ((operand * m >> 8) & 0xF8) << 2;
        EmuStoreLe16(current + 2 * k, red | green | blue << 8);
    }
    // The registers as the last product (the last colour's green) left them.
    EmuMapWrite8(kEmuMultiplicandA, m);
    EmuMapWrite8(kEmuMultiplicandB, operand);
    EmuMultiplyInline();
    return count - 1;
}

// One 16-colour frame of the colour table per step. Answers the last colour's index.
uint32_t CopyFrame(const uint8_t* record) {
    const uint32_t first = record[kFirst];
    kFramePointer.Set(0x7400 + first);
    EmuMapWrite8(kFramePointer.address + 2, 0x7E);
    const uint32_t tableOffset = EmuLoadLe16(record + kTableOffset);
    const uint32_t source = (record[kStep] * 32u + tableOffset) & 0xFFFF;
    const uint32_t count = ColourCount(record);
    std::memcpy(CurrentBytes() + first, EmuResolveRun<1>(wram::kPaletteAnimColours + source), 2 * count);
    return count - 1;
}

uint8_t* RecordInY() { return RecordBytes(emu::Get<16>(emu::kY)); }

}  // namespace

extern "C" {

void FldAnimatePalettes() {
    if (wram::kPaletteAnimMode.Get() == 0) return;
    for (uint32_t y : {0u, wram::kPaletteAnimRecordSize}) {
        const uint8_t control = RecordBytes(y)[kControl];
        if ((control & kRecordOff) != 0) continue;
        const uint32_t kind = (control >> 4) & 7;
        if (kind > 3) continue;
        emu::Put<16>(emu::kY, y);
        FldStepPaletteCycle();
        if (kind == 1 && emu::Get<16>(emu::kA) == 0) FldRotatePaletteRange();
        if (kind == 2) FldCopyPaletteFrame();
        if (kind == 3) FldPulsePaletteRange();
    }
    // Y holds the last record's offset (saved around the routines that count with it).
    emu::Put<16>(emu::kY, wram::kPaletteAnimRecordSize);
}

void FldStepPaletteCycle() { emu::Put<16>(emu::kA, StepCycle(RecordInY())); }

void FldRotatePaletteRange() {
    Rotate(RecordInY());
    emu::Put<16>(emu::kA, 0);
}

void FldPulsePaletteRange() {
    emu::Put<16>(emu::kY, Pulse(RecordInY()));
    emu::Put<16>(emu::kA, 0);
}

void FldCopyPaletteFrame() {
    emu::Put<16>(emu::kY, CopyFrame(RecordInY()));
    emu::Put<16>(emu::kA, 0);
}

}  // extern "C"
