// The battle animation player.
#pragma once

extern "C" {
// Plays every active animation slot frame by frame until none is active.
void BAnimPlay();
// A (8-bit, high byte 0) = angle, byte 0x02000024 = amplitude: A (8-bit) = the signed sine
// of the angle scaled by the amplitude / 256; X = the angle.
void BAnimScaleSineByte();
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

// Colour and layer effects: sub-commands, colour cycling, tints, layer waves
extern "C" {
// X = the sub-command byte x 2 (values above 0x22 act as 0x22), kAnimScriptPtr on the
// sub-command byte: the sub-command run, the pointer left on its last operand.
void BAnimDispatchSubCommand();
// X = a three-byte tint record (bank 0x7E), the tint byte under the script pointer: the
// record set to its intensity (components not selected 0); its levels into direct-page
// 0x14, 0x16, 0x18.
void BAnimSetTint();
// Direct page 0x10 = first colour's byte offset, 0x12 = count, 0x14/0x16/0x18 = levels:
// those base palette colours brightened by the levels (held at 31) into the work palette.
void BAnimBrightenPalette();
// A = a colour: A (and direct page 0x2A) = it brightened by the prepared amounts at direct
// page 0x22/0x24/0x26, each component held at 31, bit 15 clear.
void BAnimBrightenColour();
// X = palette row (bits 4-7 of the cycle command's second operand). Y = 1.
void BAnimLoadCycleRow();
// Direct page 0x22 = first colour, 0x24 = colour count, 0x28 bits 4-7 = row: those colours
// rotated one place up (down), in the work and base palettes alike. X kept, A = 0.
void BAnimRotateColoursUp();
void BAnimRotateColoursDown();
// Direct page 0x24 = amplitude, 0x16 = phase, 0x10 = line table address (bank 0x7E): the
// 32 line words, 4 bytes apart, from the amplitude's wave shape starting at the phase.
void BAnimFillWaveTable();
// The same with each word plus the word at direct page 0x18.
void BAnimFillWaveTableOffset();
}

// Lines and windows: line measurement and set-up, the line stepper, jumps along the line
extern "C" {
// The line block's two points (0x0200611F-0x02006122): each axis's direction (1, 0xFF or 0)
// and distance into 0x02006123-0x02006126. X = 0.
void BAnimMeasureLine();
// The current slot's actor and target figure points into the line block (target y + 4).
void BAnimLoadActorTargetPoints();
// X = slot, words 0x10/0x12 = the point, word 0x26 = steps: the point walked along the slot's
// line (towards its second point, or back), the error term kept in the slot. X kept.
void BAnimStepLineForward();
void BAnimStepLineBackward();
// The shorter axis walked for the two routines above: Y = its coordinate, 0x22/0x24 the
// distances, 0x26 the steps, 0x28 the error term.
void BAnimStepMinorYMinus();
void BAnimStepMinorYPlus();
void BAnimStepMinorXMinus();
void BAnimStepMinorXPlus();
// A low = 0 forward, else back; the pointer on the step count: the slot's monster actor
// walked and lifted on its arc; 0x14 = its drawn y without the arc, 0x28 = the arc; Y = 2k.
void BAnimStepMonsterOnArc();
// The same for the actor's party figure (operands s, b, h under the pointer); A = 0, X = the
// slot, Y = the figure offset.
void BAnimStepFigureOnArc();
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
