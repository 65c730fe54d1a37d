// The world map's frame interrupt (WmRunFrameInterrupt is declared in worldmap_core.h).
#pragma once

extern "C" {
// One pass of the frame interrupt: 1 the line pass, 0 the VBlank pass, other values
// nothing. The state is X / 2; X above 11 does nothing.
void WmFrameTransfers(int pass);
}
