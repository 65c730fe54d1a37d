// The colour arithmetic of the palette and tint commands: one step of a palette range
// toward a target colour, white or the reference palette, and the start of the fixed-colour
// tint that the field's screen fade then raises and lowers.
#include <algorithm>

#include "game/events/palette_commands.h"
#include "machine/cpu_ops.h"
#include "wram/events.h"
#include "wram/field.h"

namespace {

// Target components in the units they have in a colour word: red 0-0x1F of the low byte,
// blue 0-0x7C of the high byte, green 0-0x3E0 of the word.
constexpr EmuByte kTargetRed = wram::kScratch1A;
constexpr EmuByte kTargetBlue = wram::kCharacterCounter;
constexpr EmuWord kTargetGreen = wram::kMaxHpHalf;
// The new red (low byte) and blue (high byte) of the colour in hand.
constexpr EmuWord kNewRedBlue = wram::kScratch1E;

constexpr uint32_t kReferenceHalves[2] = {wram::kPaletteBufferA, wram::kPaletteBufferA + 0x100};
constexpr uint32_t kCurrentHalves[2] = {wram::kPaletteBufferB, wram::kPaletteBufferB + 0x100};

// Level tables, indexed by the colour byte's bits 0-1.
constexpr uint16_t kRedLevels[4] = {0x0004, 0x0008, 0x0010, 0x001F};
constexpr uint16_t kBlueLevels[4] = {0x0010, 0x0020, 0x0040, 0x007C};
constexpr uint16_t kGreenLevels[4] = {0x0080, 0x0100, 0x0200, 0x03E0};
// Tint speeds by bits 3-4 of the tint byte: rising, 1, 2, 4 or 4 a frame.
constexpr uint8_t kTintSpeeds[4] = {0x81, 0x82, 0x84, 0x84};

struct Component {
    uint32_t max;
    uint32_t step;
};
constexpr Component kRed{0x1F, 1};
constexpr Component kBlue{0x7C, 4};
constexpr Component kGreen{0x3E0, 0x20};

enum class Rule { RaiseToTarget, FillWhite, LowerToReference, LowerToTarget, SubtractTarget, RaiseToReference };

// The new value of one component. A component on the far side of its reference (above it
// while rising, below it while lowering) is left as it is.
template <Rule rule>
uint32_t Stepped(const Component& k, uint32_t c, uint32_t t, uint32_t r) {
    if constexpr (rule == Rule::RaiseToTarget) return c < t ? c + k.step : c;
    if constexpr (rule == Rule::FillWhite) return c + t > k.max ? k.max : c + t;
    if constexpr (rule == Rule::LowerToReference) return c > r ? c - k.step : c;
    if constexpr (rule == Rule::LowerToTarget) return c > t ? c - k.step : c;
    if constexpr (rule == Rule::SubtractTarget) return c > t ? c - t : 0;
    if constexpr (rule == Rule::RaiseToReference) return c < r ? c + k.step : c;
}

// The range loop: from the start offset in steps of 2 (8-bit) until the end offset. The
// range bytes are zero-page bytes that other code borrows: an odd start would split colours
// and reach a byte past the half, so it is taken as the colour it falls in; an odd end is
// never met, so one pass handles at most the 128 colours of a half. Both halves lie in work
// RAM, so the loop works on its host bytes.
template <Rule rule>
void StepRange(int half) {
    if constexpr (rule == Rule::FillWhite) {
        kTargetRed.Set(kRed.max);
        kTargetBlue.Set(kBlue.max);
        kTargetGreen.Set(kGreen.max);
    } else if constexpr (rule == Rule::SubtractTarget) {
        kTargetRed.Set(kTargetRed.Get() + 4 * kRed.step);
        kTargetBlue.Set(kTargetBlue.Get() + 4 * kBlue.step);
        kTargetGreen.Set(kTargetGreen.Get() + 4 * kGreen.step);
    }
    const uint32_t tRed = kTargetRed.Get(), tBlue = kTargetBlue.Get(), tGreen = kTargetGreen.Get();
    uint8_t* const current = EmuResolveRun<1>(kCurrentHalves[half]);
    const uint8_t* const reference = EmuResolveRun<1>(kReferenceHalves[half]);
    const uint32_t end = wram::kPaletteRangeEnd.Get();
    const uint32_t start = wram::kPaletteRangeStart.Get() & 0xFE;
    // Colours until the offset meets the end: an even distance of 0 is the whole half.
    const uint32_t distance = (end - start) & 0xFF;
    const uint32_t count = (distance & 1) != 0 || distance == 0 ? 128 : distance / 2;
    // The 8-bit offset wraps to 0 at the end of the half: two runs of adjacent colours.
    const uint32_t firstRun = std::min(count, (0x100 - start) / 2);
    // Each run is stepped in plain arrays and written back.
    auto run = [&](uint32_t offset, uint32_t colours) {
        uint16_t c[128], r[128];
        for (uint32_t k = 0; k < colours; ++k) {
            c[k] = EmuLoadLe16(current + offset + 2 * k);
            r[k] = EmuLoadLe16(reference + offset + 2 * k);
        }
        for (uint32_t k = 0; k < colours; ++k) {
            const uint32_t red = Stepped<rule>(kRed, c[k] & 0x1Fu, tRed, r[k] & 0x1Fu);
            const uint32_t blue = Stepped<rule>(kBlue, (c[k] >> 8) & 0x7Cu, tBlue, (r[k] >> 8) & 0x7Cu);
            const uint32_t green = Stepped<rule>(kGreen, c[k] & 0x3E0u, tGreen, r[k] & 0x3E0u);
            c[k] = static_cast<uint16_t>(green | red | blue << 8);
        }
        for (uint32_t k = 0; k < colours; ++k) EmuStoreLe16(current + offset + 2 * k, c[k]);
    };
    run(start, firstRun);
    run(0, count - firstRun);
    const uint32_t last = EmuLoadLe16(current + ((start + 2 * (count - 1)) & 0xFF));
    kNewRedBlue.Set(last & 0x7C1F);  // as the last colour left them
    emu::Put<16>(emu::kY, (start + 2 * count) & 0xFF);
}

// Both halves of the reference palette are 256 bytes; the whole half is copied.
void RestoreReference(int half) {
    for (uint32_t i = 0; i < 0x100; i += 2)
        EmuMapWrite16(kCurrentHalves[half] + i, EmuMapRead16(kReferenceHalves[half] + i));
    emu::Put<16>(emu::kY, 0);
}

void SaveTintModes() {
    wram::kColourMathAFinal.Set(wram::kColourMathA.Get());
    wram::kColourMathDFinal.Set(wram::kColourMathD.Get());
}

}  // namespace

extern "C" {

void EvtDecodeColourArgument() {
    const uint8_t colour = wram::kEventArgument1.Get();
    kTargetRed.Set(0);
    kTargetBlue.Set(0);
    kTargetGreen.Set(0);
    const uint32_t level = colour & 3;
    emu::Put<16>(emu::kX, level * 2);
    if (colour & 0x10) kTargetRed.Set(kRedLevels[level]);
    if (colour & 0x08) kTargetGreen.Set(kGreenLevels[level]);
    if (colour & 0x04) kTargetBlue.Set(kBlueLevels[level]);
    if (colour & 0x80) {
        const uint32_t ones = wram::kOnesWord.Get();
        kTargetRed.Set((kTargetRed.Get() ^ ones) & 0x1F);
        kTargetBlue.Set((kTargetBlue.Get() ^ ones) & 0x7C);
        kTargetGreen.Set((kTargetGreen.Get() ^ ones) & 0x3E0);
    }
    emu::Put<16>(emu::kA, colour >> 5);
}

void EvtPaletteRaiseToTarget() { StepRange<Rule::RaiseToTarget>(0); }
void EvtPaletteFillWhite() { StepRange<Rule::FillWhite>(0); }
void EvtPaletteLowerToReference() { StepRange<Rule::LowerToReference>(0); }
void EvtPaletteLowerToTarget() { StepRange<Rule::LowerToTarget>(0); }
void EvtPaletteSubtractTarget() { StepRange<Rule::SubtractTarget>(0); }
void EvtPaletteRaiseToReference() { StepRange<Rule::RaiseToReference>(0); }
void EvtPaletteRestoreReference() { RestoreReference(0); }
void EvtPaletteRaiseToTargetSecondHalf() { StepRange<Rule::RaiseToTarget>(1); }
void EvtPaletteFillWhiteSecondHalf() { StepRange<Rule::FillWhite>(1); }
void EvtPaletteLowerToReferenceSecondHalf() { StepRange<Rule::LowerToReference>(1); }
void EvtPaletteLowerToTargetSecondHalf() { StepRange<Rule::LowerToTarget>(1); }
void EvtPaletteSubtractTargetSecondHalf() { StepRange<Rule::SubtractTarget>(1); }
void EvtPaletteRaiseToReferenceSecondHalf() { StepRange<Rule::RaiseToReference>(1); }
void EvtPaletteRestoreReferenceSecondHalf() { RestoreReference(1); }

void EvtSetUpTintTarget() {
    const uint32_t tint = emu::Get<8>(emu::kA);
    wram::kColourFadeTarget.Set((tint & 0xE0) | ((tint & 7) * 4 + 3));
    wram::kColourFadeControl.Set(kTintSpeeds[(tint >> 3) & 3]);
}

void EvtStartTintAdd() {
    SaveTintModes();
    EvtSetUpTintTarget();
    wram::kColourFadeLevel.Set(0);
}

void EvtStartTintSubtract() {
    SaveTintModes();
    wram::kColourMathA.Set(wram::kColourMathA.Get() | 0x80);
    EvtSetUpTintTarget();
    wram::kColourFadeLevel.Set(0);
}

}  // extern "C"
