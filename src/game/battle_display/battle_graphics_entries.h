// Battle graphics entries and loaders: the party's graphics sequences run from the frame
// wait and the display commands.
#pragma once

extern "C" {
// When a party event is pending, runs its display sequence over several battle frames
// (ending in the name list redraw); otherwise returns at once.
void BGfxRunPendingPartyEffect();
}  // extern "C"
