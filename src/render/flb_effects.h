// The battle's flb effect player as the host frame drives it.
#pragma once

extern "C" {
// Once a host frame, in this order, before the battle drawers' update.
void GfxUpdateFlbEffectSprites();
void GfxUpdateFlbEffect();
}
