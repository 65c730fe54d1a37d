// The battle's flb effect player: magic, summons and weapon strikes played as pre-made
// flb layouts (one effect at a time) that follow the values the game writes for its
// sprites and backgrounds.
//
// Layers: 0 "obj" (128 elements, each bound to an emulated sprite), 1 "bg1" and 2 "bg3"
// (one element each). Callers pass plain integers; a layer outside 0..2, an element
// outside the layer, or a call while no effect runs does nothing.
#pragma once

#include <cstdint>

class CFlb;
class CFlbData;
class CFlbDrawer;

struct FlbEffectLayer;

// One element: the game writes pending values, the player copies them to the applied
// values once a frame.
struct FlbEffectElement {
    int32_t x, y, pendingX, pendingY;
    int32_t priority, pendingPriority;       // 0..3, -1 none
    int32_t dirX, dirY, pendingDirX, pendingDirY;
    int32_t rawDirX;                         // the last direction given, before corrections
    int32_t animation, pendingAnimation;     // -1 none
    int32_t sourceRecord;                    // sprite-list record converted for it, -1 none
    int32_t target;                          // element that takes its state, -1 none
    uint8_t awaitingSprite, defaultObject, referenceObject;
    int8_t objectIndex;                      // default object its layout came from, -1 none
    CFlb* flb;                               // its layout, or null
    CFlbDrawer* drawer;                      // its own drawer, made with its first layout
    FlbEffectLayer* layer;
};

struct FlbEffectLayer {
    int32_t offsetX, offsetY;  // virtual-screen points
    int32_t elementCount;
    FlbEffectElement* elements;
    int32_t animationCount;    // animations at or above it are dropped
    uint8_t full;              // the "_full" file was loaded
    int32_t alpha;             // 0..255
    uint8_t alphaDirty;
    int32_t countdown;         // -1 off
    uint8_t defaultMode;
    CFlbData* data;            // the layer file, or null
};

// Binding of a party member's weapon sprites (tile 18 + member).
struct FlbEffectSpriteBinding {
    int32_t sprite;    // lowest sprite index, -1 none
    int32_t priority;  // that sprite's OAM priority
};

// Reading the player's state (for the battle code's checks and for tests).
int GfxFlbEffectNumber();                        // -1 when no effect plays
const char* GfxFlbEffectKind();                  // null when none
const FlbEffectLayer& GfxFlbEffectLayer(int layer);
const FlbEffectSpriteBinding& GfxFlbEffectBinding(int member);
int GfxFlbEffectFrameCounter();
int GfxFlbEffectHandAlternator();
// The acting member, its facing and the second facing byte as last set, so that a caller
// can change one of them and keep the others.
struct FlbEffectActorState {
    int member, facing, secondFacing;
};
FlbEffectActorState GfxFlbEffectActor();

// Every element's drawer comes from this factory (a null answer: the element draws
// nothing). The default makes the layout library's GL drawer; tests install their own.
using FlbEffectDrawerFactory = CFlbDrawer* (*)();
void GfxSetFlbEffectDrawerFactory(FlbEffectDrawerFactory factory);
// The default: the layout library's GL drawer with room for 128 primitives.
CFlbDrawer* GfxMakeFlbEffectDrawer();

extern "C" {
void GfxStartFlbEffect(int number, const char* kind);
void GfxEndFlbEffect();
// Loads the layer's file ("_full" first) and, into layer 0, the default and reference
// objects.
void GfxLoadFlbEffectLayer(int layer);
void GfxSetFlbEffectPosition(int layer, int element, int x, int y);
void GfxSetFlbEffectDirection(int layer, int element, int direction, int verticalDirection);
void GfxPlayFlbEffectAnimation(int layer, int element, int animation);
// The pending priority of element `element` of flb effect layer `layer`.
void GfxSetFlbEffectPriority(int layer, int element, int priority);
// x and y in 8-pixel units of the handheld screen.
void GfxSetFlbEffectLayerOffset(int layer, int x, int y);
void GfxSetFlbEffectLayerShade(int layer, int r, int g, int b);
void GfxSetFlbEffectLayerLight(int layer, int r, int g, int b);
// Any value but 64 switches layer 0 into default-object mode.
void GfxSetFlbEffectObjectMode(int value);
// The attack sequencer's acting party member (0..3, else -1), its facing, and the second
// facing byte.
void GfxSetFlbEffectActor(int member, int facing, int secondFacing);
// The sprite-table conversion: the sprite-list record converted for an element that
// awaits a sprite (answers 1 when the element took it, else 0), and the sprite index at
// which that record lands.
int GfxNoteFlbEffectSprite(int layer, int element, int spriteRecord);
void GfxPlaceFlbEffectSprite(int layer, int spriteRecord, int spriteIndex);
// A new conversion begins: the records noted for the last one are forgotten (a full
// sprite table leaves some unplaced, and the next conversion numbers its records anew).
void GfxClearFlbEffectSpriteRecords();

// Once a host frame, in this order, before the battle drawers' update.
void GfxUpdateFlbEffectSprites();
void GfxUpdateFlbEffect();
// "EffectDrawer": element 0 of layers 1 and 2 at drawer priority p.
void GfxDrawFlbEffectLayers(int priority);
// Layer-0 element bound to emulated sprite `sprite`, at drawer priority p.
void GfxDrawFlbEffectObjects(int sprite, int priority);
// True while a magic effect numbered 262 to 267 plays.
int GfxIsFlbMagic262To267();
// For effect 324: the character sheet slot of the character in the acting party slot
// (characters 3 and 12), else -1.
int GfxFindCharacterSheetSlot();
}

// Hands the player's part of the battle drawing to the battle drawers (the effect layers,
// the layer-0 elements at their sprites, the layers' priorities) and its magic check to
// the monster picture: the program does it when it starts.
void RegisterFlbEffects();
