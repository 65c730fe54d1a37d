// The battle screen's per-line effects, rebuilt natively once a battle frame into the
// machine's line tables: the display-control lines, the layer words and scrolls the
// game's line transfers fed, the window shapes, and the window and blend modes
// (fade, wave window, half blend, window split). Also the set-up of the battle screen's
// lines and the small routines the game calls to switch the modes.
//
// Register routines take no host arguments, read A, and never touch the emulated flags;
// the routines with arguments take the emulated addresses of the direct-page bytes that
// hold their values.
#pragma once

#include <cstdint>

// The window and blend modes; all zero at program start. The battle animation code writes the wave
// fields directly.
struct BattleLineEffectStateRecord {
    uint8_t fadeByte;     // bit 7: fade mode on; bits 0-4: brightness level 0-16
    uint8_t waveFlags;    // bit 7: wave window on; bit 0: the window runs from the edge right
    uint8_t halfBlend;    // non-zero: half-blend mode
    uint8_t windowSplit;  // non-zero: window-split mode
    int32_t waveBaseX;       // x of the window edge on the centre line
    int32_t waveCentreLine;  // the line the edge passes through
    int32_t waveAngle;       // 0-255, 256 steps a turn
    int32_t wavePhase;       // phase of the edge's wobble; +2400 a frame while the wave is on
};

extern BattleLineEffectStateRecord BattleLineEffectState;

// The host's colour-effect override that a battle effect can set: blend mode, coefficient
// word (first in the low byte) and layer value. All zero at program start.
struct BattleColourEffectOverrideRecord {
    uint8_t mode;
    uint16_t coefficients;
    uint8_t layer;
};

extern BattleColourEffectOverrideRecord BattleColourEffectOverride;

extern "C" {
// ---- once a battle frame ----------------------------------------------------------------
// The scroll tables that the game's line transfers read (before the line builder).
void NBtlBuildScrollTables();
// Window, display-control, layer and scroll lines of the current buffers; BG1 then also
// shows on lines 117 and 118.
void NBtlBuildBattleLines();
void NBtlBuildWindowLines();
void NBtlBuildDisplayLines();
void NBtlBuildLayerLines();
void NBtlBuildScrollLines();
// The wave window's edge on line j; clears the priority of *layerWord.
void NBtlWaveWindowLine(int line, uint16_t* layerWord);
// Scrolls of BG1 (group 0) or BG2 (group 1) from the scroll scratch, with the static run
// from firstStatic over count lines; the BG3 form writes BG0 and BG3.
void NBtlWriteScrollLines(int group, int firstStatic, int count);
void NBtlWriteScrollLinesBg3(int firstStatic, int count);
// Forgets the static runs written, so that the next frame writes all scroll lines.
void NBtlInvalidateScrollCaches();

// ---- set-up -------------------------------------------------------------------------------
void NBtlSetUpBattleVideo();
void NBtlFillBattleLineTables();

// ---- switches the game calls ----------------------------------------------------------------
void NBtlSetFadeLevel();
void NBtlStepFadeLevel();
void NBtlSetWaveMode();
void NBtlRaiseWaveAngle();
void NBtlLowerWaveAngle();
void NBtlSetHalfBlendMode();
void NBtlSetWindowSplitMode();
void NBtlSetLayerPrioritiesA();
void NBtlSetLayerPrioritiesB();
void NBtlSetLayerPrioritiesC();
// priorityByte: BG1 in bits 6-7, BG2 4-5, BG3 2-3, BG0 0-1.
void NBtlSetLayerPriorities(uint32_t priorityByte);
void NBtlSetColourMath(uint32_t controlByte, uint32_t layersByte);
void NBtlResetBlendAlpha();
void NBtlFillWindowShape(uint32_t leftByte, uint32_t rightByte);
// The colour-effect override := mode 2, coefficients 1 and 1, layer value 3.
void NBtlSetBlendPresetB();
}
