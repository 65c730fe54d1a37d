// The native battle display: what it hands the emulated machine and the renderer each
// battle frame, its entry and its pause, and the host state of the battle display that the
// entry returns to a known start.
//
// The register routines take no host arguments, read and leave their values in A, X and
// Y, and never touch the emulated flags.
#pragma once

#include <cstdint>

// Flag bytes of the battle display, kept on the host side; the battle display's game code
// and the native routines set them directly, the entry clears them.
struct BattleDisplayFlagsState {
    uint16_t messageKind;      // 2 asks the battle message for its second index range
    uint8_t effectFlagA;       // effect commands and the animation player
    uint8_t animationFlagA;    // animation opcodes
    uint8_t animationFlagB;    // animation opcodes and effect commands
    uint8_t animationFlagC;    // animation opcodes
    uint16_t effectWord;       // effect routines
    uint8_t objectWindowMask;  // layers shown inside the object window
    uint8_t window0Request;    // non-zero: window 0 in the battle area
    uint8_t splitActive;       // non-zero: the priority split of the battle area
    uint8_t splitLine;         // screen line + 24 below which the split applies
    uint8_t bottomArea;        // non-zero: the bottom area hides BG0; the slot reels show
    uint16_t defaultBlendAlpha;
};

// Per effect layer (0: the BG1 layer, 1: the BG3 layer) the last frame key drawn
// (0x02010000 + the frame's VRAM address, -1 none) and the last mode.
struct BattleEffectLayerCacheState {
    int32_t key[2];
    int32_t mode[2];
};

// A 3072-byte copy waiting for the next display update (emulated addresses).
struct BattlePendingTransferState {
    uint32_t source;
    uint32_t destination;
    uint8_t armed;
};

// One handheld sprite entry prepared on the host side.
struct BattlePointerSprite {
    uint16_t attr0;  // bits 0-7 y
    uint16_t attr1;  // bits 0-8 x, bit 12 / 13 flips, bits 14-15 size
    uint16_t attr2;  // tile, priority, palette
    uint16_t attr3;
};
inline constexpr int kBattlePointerSpriteCount = 16;

extern "C" {
extern BattleDisplayFlagsState BattleDisplayFlags;
extern BattleEffectLayerCacheState BattleEffectLayerCache;
extern BattlePendingTransferState BattlePendingTransfer;
// The 16 entries the sprite conversion copies to the front of the handheld sprite table
// (arena storage: they are filled and copied by raw host address).
extern BattlePointerSprite* const BattlePointerSprites;
// The figure whose outline the object-window sprites take: 0 none, 1-4 party slot 0-3,
// 5-10 monster 0-5.
extern uint8_t FigureOverlaySelection;
// Non-zero: party figures take priority 3 and monster pieces priority 2. An animation
// script sets it (opcode 0xA7); the battle display's entry clears it.
extern uint8_t figurePriorityOverride;

// ---- once a battle frame ----------------------------------------------------------------
// The shadow video registers into the game's register block, their conversion, and in BG
// mode 7 the rotating background's matrix and reference point.
void NBtlLatchVideoRegisters();
// The battle palette into the game's colours.
void NBtlLatchFrameBuffers();
// Places both effect layers (offsets, large monster picture, flb layer element 0).
void NBtlUpdateEffectLayers();
// Redraws an effect layer on request, once per changed frame or mode.
void NBtlRefreshEffectLayers();
// The game's sprite table into OAM and the animated object tiles into object VRAM.
void NBtlConvertBattleSprites();
// The tile animations, the map transfer, the gauge and marker rows and the object rows.
void NBtlServeFrameTransfers();
void NBtlRunPendingTransfer();
// The slot reels in the 16 handheld entries from `first` (entries past 127 are not
// written); answers 1, or 0 without writing while the bottom area is off.
int NBtlDrawSlotReels(int first);

// ---- entry and pause ----------------------------------------------------------------
// Puts the machine into the battle screen mode and every piece of native battle display
// state back to its start.
void NBtlEnterBattleDisplay();
// While the touch command interface holds the battle paused, runs host frames (sound
// channels suspended, except in its tutorial) until it lets go.
void NBtlWaitWhilePaused();
}
