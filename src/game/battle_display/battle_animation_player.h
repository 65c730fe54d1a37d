// The battle animation player.
#pragma once

extern "C" {
// Plays every active animation slot frame by frame until none is active.
void BAnimPlay();
// A (8-bit, high byte 0) = angle, byte 0x02000024 = amplitude: A (8-bit) = the signed sine
// of the angle scaled by the amplitude / 256; X = the angle.
void BAnimScaleSineByte();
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

// Used by the slot motion and figure opcodes.
extern "C" {
// X = the current slot, Y = (its actor's figure code x 32) mod 256, also kept in 0x02007ACB.
void BAnimLoadActorFigureOffset();
// A (8-bit) = angle, byte 0x24 = amplitude: word 0x22 = the signed sine scaled by the
// amplitude / 256, sign-extended; X = the angle.
void BAnimScaleSineWord();
// The current slot's offsets on the circle of its radius (low byte) at its direction; A = 0,
// X = the slot.
void BAnimSetCircleOffsets();
// X = slot: its actor's figure and its offsets placed along its direction at its radius.
void BAnimPlaceFigureOnRay();
}

// Slot placement, wave, figure and party opcodes
extern "C" {
// From the slot's actor figure to the low bytes of its to-point: the heading into direct
// page 0x02000085 (and the distance words after it); the slot is not written.
void BAnimAimActorAtToPoint();
// From direct page 0x0200007D/7E to 0x0200007F/80: the slot's distance, heading and radius
// limit set, its radius 0; the script pointer's low word one byte back; A = 0.
void BAnimAimSlot();
}

// Command fetch and dispatch, figure lookup
extern "C" {
// Same effect as BAnimLoadActorFigureOffset (the command routines name one or the other).
void BAnimGetActorFigure();
// The current slot's kAnimSlotX/Y moved by the distance in direct page 0x10-0x11 in the
// eight-way direction of bits 5-7 of direct page 0x12.
void BAnimMoveSlot();
// The animation sub-commands: byte 0x7F, command 0xC7, and a dispatch value above 0xFE.
void BAnimRunSubCommand();
}

// Playback loop and picture channels
extern "C" {
// X = a picture-channel-1 slot at its step, kAnimScriptPtr on its script: commands run up to
// a frame byte, which is published in the channel's record. Carry set: the slot left picture
// mode, the pointer on its next unprocessed byte.
void BAnimStepPictureChannel1();
// The same for channel 2, which never leaves picture mode.
void BAnimStepPictureChannel2();
}

// Display, figure and sound switches
extern "C" {
// The 64 bytes of the after-image history set to 0; A = 0, Y = 0x40, X kept.
void BAnimClearAfterimageHistory();
}

// Battle animation motion: steps, heading, circles, leaps, flights and orbits
extern "C" {
// A (8-bit) = figure number, direct page 0x10 = distance, bits 5-7 of 0x12 = eight-way
// direction: the figure and the slot point at kAnimPointSelect (0 from, 4 to) stepped.
// X = the slot.
void BAnimMoveFigure();
// The same for the slot's actor and its from-point.
void BAnimMoveActorFigure();
// Direct page 0x7D-0x80 = two screen points: 0x81-0x8C their differences, spans and cell,
// 0x86 the distance, 0x85 the heading from the first to the second. X = the cell.
void BAnimComputeHeading();
// The slot's radius grown and shrunk along a sine of its arc phase, offsets placed on the
// circle with a vertical sway. A = 0, X = the slot.
void BAnimStepArcMotion();
// The slot's from- and to-point as screen bytes into direct page 0x7D-0x80.
void BAnimLoadMotionPoints();
// A (8-bit) = the heading from the slot's from-point to its to-point.
void BAnimGetMotionAngle();
// Direct page 0x12 + signed 0x10: A = the sum when it lies in -8..247, else 0xF8; 0x14 = its
// low byte.
void BAnimAddClampedOffset();
// X = slot, 0x85 = wanted heading, 0x24 = ramp mask: 0x22 = this step's turn, at most
// kAnimTurnLimit, which grows while below 16.
void BAnimComputeTurnStep();
}
