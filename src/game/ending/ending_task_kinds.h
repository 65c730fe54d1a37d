// The kinds of ending task the scenes start: brightness ramps, rising credit names,
// bobbing, drifting and sparkling pictures, the credit pictures that rise in stages, the
// arc flyer, the pad script with the camera it steers, the floor drift and the tile
// blinkers. Creators answer X = the new slot (0xFFFF when none was free: nothing is
// written then); task bodies follow the contract of ending_tasks.h.
// Translated routines: registers and work RAM in and out.
#pragma once

extern "C" {
// Creators.
// Y = script (bank 0x7E): a rising credit at the credit position, 420 frames; the fade
// latch is cleared first.
void EndSpawnCredit();
// A bobbing picture in group 2 (script bank 0xF0); A and B also set the script 0x0526 or
// 0x0579.
void EndSpawnBobber();
void EndSpawnBobberA();
void EndSpawnBobberB();
// An EndDrifterTask in group 3 (script bank 0xF0).
void EndSpawnDrifter();
// An EndSparkleTask in group 1 (script bank 0xF0).
void EndSpawnSparkle();
// On every fourth tick: a sparkle up and right from column 126, row 124, 24 frames.
void EndSpawnSparkleEvery4();
// A staged riser in group 1 (script bank 0xF0).
void EndSpawnStagedRiser();
// The two staged risers of the credit index's picture entry, at row 192.
void EndSpawnCreditPicturePair();
// A = script bank, Y = script: the pad script in group 1.
void EndStartPadScript();
// The camera driver in group 0.
void EndStartCameraDriver();
// The two ships of the sea shot, from column 248, row 80.
void EndSpawnShipPair();
// The credit rows take colour set B from now on.
void EndSelectCreditPaletteB();

// Task bodies.
// Brightness 1 up to 15 over 15 frames, then 15; ends.
void EndBrightnessUpTask();
// Brightness 15 down by one each frame until the scene wait is 0, then forced blank.
void EndBrightnessDownTask();
// Rises 32 pixels in 64 frames, fades the credit rows in (first of a group) and out (at
// 128 frames left), ends after 420 frames.
void EndRisingCreditTask();
// Bobs around its row and files its picture.
void EndBobbingPictureTask();
// Moves and files its picture.
void EndDrifterTask();
// Moves for its timer's frames and files its picture; ends.
void EndSparkleTask();
// Bobs and showers sparkles in the first 56 of every 256 frames.
void EndBobbingSpawnerTask();
// Waits, rises 150 frames, rests 240, rises 300, ends; ends at once while risers stop.
void EndStagedRiserTask();
// Runs along a quarter circle until its column is below 8.
void EndArcFlyerTask();
// Plays its script's frame values into the script pad.
void EndPadScriptTask();
// Steers the floor camera by the script pad.
void EndCameraDriverTask();
// The floor drifts down half a pixel a frame.
void EndFloorDriftTask();
// The ending's tile blinks (one place, or both places).
void EndBlinkTilesTaskA();
void EndBlinkTilesTaskB();
}
