// Native battle hooks of the battle windows and animation scripts: the built-in window
// texts, the object-window strip and the wait for the B button.
#pragma once

#include <cstdint>

// The object-window strip that an animation opcode starts on a figure (all 0 at start).
struct WindowStripState {
    uint8_t enabled;   // non-zero while the strip runs; the stop opcode clears it
    uint8_t counter;   // 5 at the start, one more per sprite conversion
    uint8_t figure;    // the figure's index (low 7 bits)
    uint8_t isStatic;  // non-zero: one fixed sprite in place of the animated row
};

extern "C" {
extern WindowStripState WindowStrip;
// A = figure index: starts the strip on that figure and copies its tiles to object VRAM.
void NBtlStartWindowStrip();
// Writes the strip into handheld sprite entries first to first + 15 and answers 1, or
// answers 0 and writes nothing while it is off or over.
int NBtlDrawWindowStrip(int first);
// Ends game frames until a frame in which the B button (the logical cancel button) is newly
// pressed; a B already held when the wait begins does not end it.
void NBtlWaitForButtonB();

// Copies built-in battle window text `index` (low byte, 0-34) to 0x020056D6 and fills the
// battle window text drawer's position record; other indexes change nothing.
void NBtlLoadWindowText(uint32_t index);
// NBtlLoadWindowText of the index the battle menu left in 0x02000010.
void NBtlLoadWindowTextFromDp();
}
