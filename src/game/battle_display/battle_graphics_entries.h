// Battle graphics entries and loaders: the party's graphics sequences run from the frame
// wait and the display commands.
#pragma once

extern "C" {
// When a party event is pending, runs its display sequence over several battle frames
// (ending in the name list redraw); otherwise returns at once.
void BGfxRunPendingPartyEffect();
// The battle screen set-up that starts every battle's display (after the display mode entry).
void BGfxSetUpScreen();
// The six figure tables and the figure byte back to their start values.
void BGfxResetFigureTables();
}  // extern "C"
