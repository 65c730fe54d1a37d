// Battle figures: their derived positions and back-to-front draw order, the party status
// copies into the display records, small monster figure set-ups, and the object-window
// sprites that take one figure's outline.
//
// The routines take no host arguments, read and leave their values in A, X and Y, and
// never touch the emulated flags.
#pragma once

#include "native/battle_sprites.h"  // BattleFigureScreenPos

extern "C" {
// Number anchors, centres, depth keys and pointer places of the ten figures; a party member
// shown on the monsters' side stands in as monster 5.
void NBtlUpdateFigureAnchors();
// The ten figures by descending depth key into the draw order; counts one new order.
void NBtlSortFigureOrder();
// Clears the animation figure state, sorts when no order is waiting, and snapshots the
// figures' attribute bytes.
void NBtlResetAnimationFigures();
// The party's status words into the display records and the party shown mask.
void NBtlCopyPartyStatus();
// Every monster figure 8 pixels up.
void NBtlRaiseMonsterFigures();
// Attribute and horizontal flip bytes of the six monster figures.
void NBtlSetMonsterAttributes();
// Picks the animated figure whose outline the object window takes (A low byte 0: none).
void NBtlSelectFigureOverlay();
// The object-window sprites of the picked figure into pointer sprite entries 12-15, or
// those entries hidden.
void NBtlBuildFigureOverlay();
}
