// The battle's flb effect player as the host frame drives it.
#pragma once

extern "C" {
// Once a host frame, in this order, before the battle drawers' update.
void GfxUpdateFlbEffectSprites();
void GfxUpdateFlbEffect();
// True while a magic effect numbered 262 to 267 plays.
int GfxIsFlbMagic262To267();
}

extern "C" {
// The pending priority of element `element` of flb effect layer `layer`.
void GfxSetFlbEffectPriority(int layer, int element, int priority);
// "EffectDrawer": element 0 of layers 1 and 2 at drawer priority p.
void GfxDrawFlbEffectLayers(int priority);
// Layer-0 element bound to emulated sprite `sprite`, at drawer priority p.
void GfxDrawFlbEffectObjects(int sprite, int priority);
}
