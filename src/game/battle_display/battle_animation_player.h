// The battle animation player.
#pragma once

extern "C" {
// Plays every active animation slot frame by frame until none is active.
void BAnimPlay();
// A (8-bit, high byte 0) = angle, byte 0x02000024 = amplitude: A (8-bit) = the signed sine
// of the angle scaled by the amplitude / 256; X = the angle.
void BAnimScaledSineByte();
// Start x and line, end x and line at 0x0200611F-0x02006122: the x and line directions
// (0, 1 or 0xFF) and |dx|, |dy| into 0x02006123-0x02006126. X = 0.
void BAnimSetUpLine();
}

// Used by the colour fade opcode.
extern "C" {
// X = a three-byte tint record (bank 0x7E), the control byte under the script pointer: the
// selected levels stepped up or down, clamped to 0-31; all three levels into direct-page
// 0x14, 0x16, 0x18.
void BAnimStepTint();
}
