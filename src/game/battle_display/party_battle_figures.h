// The party's battle figures: their sheets of poses in the second work-RAM bank, the pose
// staged for the sprite tiles each frame (with a row wipe from the previous look), the
// sheet update that follows a member's graphic and status, the tint and status colours,
// the figures' placement and facing at set-up, and the fades of the party's palettes.
//
// Translated routines: no host arguments, values in the emulated registers and work RAM.
#pragma once

extern "C" {
// ---- sheets and pose staging ---------------------------------------------------------------
// A (8-bit) = figure n, X = 32 x n, byte 0x02000037 = pose, word 0x0200003A = the figure's
// wipe countdown: the pose into the figure's staging tiles (wiping while the countdown
// runs), then the overlay strip when the figure has one.
void BGfxStageFigurePose();
// X = wipe phase x 2, byte 0x0200003C = figure, 0x02000037 = pose, 0x0200003A = countdown:
// the pose with one strip split between the new and the previous look. A = 0.
void BGfxStagePoseWithWipe();
// X = the strip in the figure's sheet, Y = its staging place (bank-7F offsets), word
// 0x0200003A = countdown, word 0x0200003C = previous-look distance. X = the next strip in
// the previous-look sheet, Y + 16, 0x0200003A = countdown AND 7 on return.
void BGfxCopySplitStrip();
// The sheet of figure (0x02007B4B AND 3) into the previous-look sheet. Keeps X and Y.
void BGfxSaveFigureSheet();
// A (8-bit) = battle graphic number, Y = figure: rebuilds the sheet of figure
// (0x02007B4B AND 3) for that member. Keeps X and Y.
void BGfxReloadFigureSheet();
// A (8-bit) = battle graphic number (0xFF: nothing), X = bank-7F offset of the sheet,
// byte 0x02000010 = member: the member's sheet from the graphic's tiles, its base colours,
// and its staged pose marked stale.
void BGfxBuildFigureSheet();

// ---- sheet update ------------------------------------------------------------------------------
// Figure (0x02007B4B AND 3), then the counter moves on: the sheet of the graphic the status
// asks for, a hide or show wipe when the lock is free, the pose and the status mark, and
// the status bytes as last shown. Left alone while its wipe runs.
void BGfxUpdateFigureSheet();
// X = 32 x figure: the pose the member's status picks (or the override, or standing).
void BGfxChooseFigurePose();
// X = 32 x figure: the status mark 0-6 the member's status picks.
void BGfxChooseFigureStatusMark();

// ---- set-up -----------------------------------------------------------------------------------
// The four figures' rows, home x, flips and facing from the arrangement code, the renderer's
// and the emulated sheets, the sprite fields, the special status's colours and sheets, and
// the facing inversions. The second name is the same routine.
void BGfxLoadPartyFigures();
void BGfxLoadPartyFiguresEntry();
// The loader, the screen x of the figures, then four passes of the status look and the
// sheet update. Byte 0x02000098 = 3 after.
void BGfxSetUpPartyFigures();
// Four 512-byte tables at 0x0200A154 of 128 groups of four equal bytes: the byte of 2-bit
// pixel c and the masks of its field.
void BGfxBuildPixelMaskTables();

// ---- party fades ------------------------------------------------------------------------------
// A (8-bit) = value: into the four figures' sprite priority bytes (0x02006190 + 32 x n).
void BGfxClearFigureFirstBytes();
// Four battle frames; A kept.
void BGfxWaitFourFrames();
// 32 steps of four frames: the party rows from the palette copy down to black, the
// renderer's sheets to alpha 0. A = 0x20.
void BGfxFadeOutPartyPalettes();
// The party rows from black back up to one step below the copy in 31 steps, the renderer's
// sheets back without an override and with grey palettes; 129 frames.
void BGfxFadeInPartyPalettes();

// ---- tint and status colours (Y = 32 x figure) -----------------------------------------------
// A = tint colour index 0-7, byte 0x0200002C = pulse phase: colour 1 of the figure, darkened
// along a triangle wave of the phase, to the renderer and the figure's palette row. A = the
// colour.
void BGfxApplyFigureTint();
// A = tint colour index: the tint pulsing with the battle frame counter.
void BGfxTintFigureByFrame();
// A = tint colour index: the tint pulsing with the figure's wipe countdown.
void BGfxTintFigureByWipe();
// A = status colour kind 0-2: the kind's colour pair to the renderer and into colours 6
// and 7 of the figure's palette row. A = 0.
void BGfxSetFigureStatusColours();
}  // extern "C"
