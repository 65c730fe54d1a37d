// Field display state of the native field routines and the small per-frame display
// duties of the field: fade, backdrop, occupancy map, fixed sprite tiles, sprite upload.
#pragma once

#include <cstdint>

// How the field is drawn on the current map; map set-up chooses these.
struct FieldDisplayModesState {
    uint8_t fieldLayerPriority[4];  // priorities of BG1, BG2, BG3, BG0
    uint8_t fieldSpriteFixType;     // per-map sprite fix, 0-49
    uint8_t separatePriorityMaps;
    uint8_t layer1PriorityOn;
    uint8_t layer2PriorityOn;
    uint8_t dropLayer2UnderEmpty;
    uint8_t priorityMapWithRowBelow;
    uint8_t fieldWindowSpritesOn;
    int8_t fadeHoldFrames;  // frames the screen fade waits before it steps
    uint8_t map262JumpState;
    uint8_t fieldSpriteShiftFlag;
};

// The field battle transition, byte for byte.
struct FieldTransitionStateBytes {
    uint8_t active;
    uint8_t phase;
    int8_t level;
    int8_t levelStep;
    uint8_t flashCount;
    uint8_t windowShapeOn;
    uint8_t angle;
    int8_t angleStep;
    uint8_t size;
    uint8_t spinCounter;
    int8_t backdropLevel;  // how far the backdrop colour is lightened, 0-15
    uint8_t backdropLevelStep;
};
static_assert(sizeof(FieldTransitionStateBytes) == 12);

extern "C" {
extern FieldDisplayModesState FieldDisplayModes;
extern FieldTransitionStateBytes FieldTransitionState;
// Sprite mask images waiting in SpriteMaskImages (at most four are uploaded).
extern uint8_t MaskImageCount;
// Display state of the line effects and the field message window that the field mode
// entry resets: the mosaic latch, the message band's mode, the message-open flag (1 from
// the opening of a field message to its end) and the three flags the message text
// routines set while a field message shows.
extern uint8_t MosaicLatch;
extern uint8_t MessageBandMode;
extern uint8_t FieldMessageOpen;
extern uint8_t MessageWindowFlags[3];
// 1 for the frame in which a map was loaded: the game's top loop sets it and clears it
// after the frame; the field mode entry clears it too.
extern uint8_t FldMapJustLoaded;

// Lightens palette entry 0 towards white by the transition's backdrop level while the
// battle transition runs.
void NFldBrightenBackdrop();
// Palette entry 0 := the colour BackdropColourOffset bytes into palette memory.
void NFldLoadBackdropColour();
// Every cell of the object occupancy map free (0xFF).
void NFldClearOccupancyMap();
// The game's sprite table parked off screen, its high table cleared, the bound object
// tile images dropped.
void NFldResetFieldSprites();
// The fixed sprite tiles and colours of the field (map set-up).
void NFldLoadFieldSpriteTiles();
// The mask images into object tiles 848 + 2i.
void NFldUploadMaskTiles();
}

// The four 16 x 16 sprite mask images (four 32-byte tiles each: top-left, top-right,
// bottom-left, bottom-right), built with the sprite list and uploaded by NFldUploadMaskTiles.
extern uint8_t SpriteMaskImages[4][128];
