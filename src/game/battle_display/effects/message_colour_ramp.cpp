// The top 40 lines of the battle picture around the battle message window: neutral colour
// bytes with the figures drawn above the window while it is shown, and a colour ramp under
// lines 8-39 with the figures lowered again once it is gone.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;

constexpr uint32_t kLineBytes = 4;
constexpr uint32_t kColourByte = 2;
constexpr uint32_t kTopLines = 40;
constexpr uint32_t kFirstRampLine = 8;
constexpr uint8_t kNeutralColour = 0xE0;  // all three components, intensity 0
// Window and colour-math setting bytes of a ramp line (bytes 0 and 1 of its entry).
constexpr uint16_t kRampLineSettings = 0x8102;
constexpr uint8_t kLinesPerStep = 2;

// Scratch of the ramp: the colour byte being written and the lines written with it.
constexpr EmuByte kRampColour = dp::kSlotArgument;
constexpr EmuByte kRampPairCount = dp::kPlanes23.Low();

uint32_t Line(uint32_t k) { return wram::kColourLineTable + kLineBytes * k; }

}  // namespace

extern "C" {

void BFxClearTopColourRamp() {
    for (uint32_t k = 0; k < kTopLines; ++k) EmuMapWrite8(Line(k) + kColourByte, kNeutralColour);
    BAnimRaiseSpritePriority();
}

void BFxSetTopColourRamp() {
    kRampColour.Set(kNeutralColour);
    kRampPairCount.Set(0);
    for (uint32_t k = kFirstRampLine; k < kTopLines; ++k) {
        EmuMapWrite16(Line(k), kRampLineSettings);
        EmuMapWrite8(Line(k) + kColourByte, kRampColour.Get());
        kRampPairCount.Set(kRampPairCount.Get() + 1);
        if (kRampPairCount.Get() == kLinesPerStep) {
            kRampPairCount.Set(0);
            kRampColour.Set(kRampColour.Get() + 1);
        }
    }
    BAnimLowerSpritePriority();
}

}  // extern "C"
