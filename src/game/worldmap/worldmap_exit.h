// The world map's forced way out to the field, and the event colour of world map 0.
#pragma once

extern "C" {
// Blanks the screen, stops the interrupts, restores the work block and asks the field
// for map 3 with the event script at 0xFA:002E; clears the pending-battle bit of the
// kept state flags. Leaves the data bank at 0.
void WmExitToFieldMap();
// On world map 0 once event flag 158 is set: colour 209 of the palette work copy goes
// into colours 214-216.
void WmCopyEventPaletteColour();
}
