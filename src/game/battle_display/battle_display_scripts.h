// Display scripts: the runner of the 4-byte display command lists the battle logic writes,
// and the player of the action display scripts in ROM bank E7 with their message and party
// change codes.
//
// Translated routines: they work on the emulated registers.
#pragma once

extern "C" {
// Plays the display script at 0x02002D6E from its start through the display command
// interpreter, then (outside the screen set-up) four full battle frames.
void BGfxRunDisplayScript();
}  // extern "C"
