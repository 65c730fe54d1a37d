// Colour commands of event scripts: palette colour steps toward a target or the reference
// palette, the fixed-colour tint, palette rows and grey ranges, fades, layer scroll speeds
// and the transition and circle-mask effects.
#pragma once

#include "game/events/command_end.h"

extern "C" {
// Colour byte (argument 1 at 0x020000EB) -> targets red 0x0200001A, blue 0x0200001B (high
// byte units), green 0x02000020 (word units); A = colour byte >> 5, the operation index.
void EvtDecodeColourArgument();
// One step of every colour in the range 0x020000DF (start) to 0x020000E0 (end, exclusive;
// start = end covers the whole half) of the first half of the current palette (colours
// 0-127); the ...SecondHalf forms work on colours 128-255.
void EvtPaletteRaiseToTarget();
void EvtPaletteFillWhite();
void EvtPaletteLowerToReference();
void EvtPaletteLowerToTarget();
void EvtPaletteSubtractTarget();
void EvtPaletteRaiseToReference();
void EvtPaletteRestoreReference();  // the whole half; the range is ignored
void EvtPaletteRaiseToTargetSecondHalf();
void EvtPaletteFillWhiteSecondHalf();
void EvtPaletteLowerToReferenceSecondHalf();
void EvtPaletteLowerToTargetSecondHalf();
void EvtPaletteSubtractTargetSecondHalf();
void EvtPaletteRaiseToReferenceSecondHalf();
void EvtPaletteRestoreReferenceSecondHalf();
// A (low byte) = tint byte: bits 5-7 components, bits 3-4 speed, bits 0-2 intensity.
void EvtSetUpTintTarget();
void EvtStartTintAdd();
void EvtStartTintSubtract();
}

// Command handlers.
EvtEnd EvtCmdPaletteStep();            // 0x50
EvtEnd EvtCmdPaletteRangeStep();       // 0x51
EvtEnd EvtCmdSecondHalfStep();         // 0x52
EvtEnd EvtCmdSecondHalfRangeStep();    // 0x53
EvtEnd EvtCmdEndTint();                // 0x54
EvtEnd EvtCmdFlashTint();              // 0x55
EvtEnd EvtCmdTintAdd();                // 0x56
EvtEnd EvtCmdTintSubtract();           // 0x57
EvtEnd EvtCmdLoadPaletteRow();         // 0x60
EvtEnd EvtCmdGreyPaletteRange();       // 0x61
EvtEnd EvtCmdSetFieldEffect();         // 0x58
EvtEnd EvtCmdFadeIn();                 // 0x59
EvtEnd EvtCmdFadeOut();                // 0x5A
EvtEnd EvtCmdStopFade();               // 0x5B
EvtEnd EvtCmdWaitForFade();            // 0x5C
EvtEnd EvtCmdLayer1ScrollSpeed();      // 0x5D
EvtEnd EvtCmdLayer2ScrollSpeed();      // 0x5E
EvtEnd EvtCmdLayer3ScrollSpeed();      // 0x5F
EvtEnd EvtCmdStartTransitionEffect();  // 0x62
EvtEnd EvtCmdStartCircleMask();        // 0x63
