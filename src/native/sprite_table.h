// Conversion of the console sprite table into the handheld one, and sprite lists.
//
// The game builds its sprites in the console's format (128 entries of 4 bytes, then 32
// bytes of high bits) and sends them to the sprite port; the conversion writes the
// handheld's sprite table at 0x07000000 (128 entries of 8 bytes), which the renderer
// reads. In battle the table is built from prepared entries and four priority-ordered
// sprite lists instead.
#pragma once

#include <cstdint>

#include "machine/display_regs.h"  // EmuObjSizeSelect

inline constexpr uint32_t kEmuConsoleOamSize = 544;
inline constexpr uint32_t kEmuSpriteListPoolSize = 128;
inline constexpr uint32_t kEmuSpriteListChains = 4;
inline constexpr uint32_t kEmuSpriteListNone = 0xFF;

struct EmuSpriteListRecord {
    uint32_t attr01;  // attribute 0 in the low half, attribute 1 in the high half
    uint16_t attr2;
    uint8_t flag;  // semi-transparent when the emitter asks for it
    uint8_t next;  // 255 = end of chain
};

struct EmuSpriteListsState {
    EmuSpriteListRecord pool[kEmuSpriteListPoolSize];
    uint8_t count;  // records used; full at 128
    uint8_t head[kEmuSpriteListChains];
    uint8_t tail[kEmuSpriteListChains];
};

// ---- the battle's special sprite group -------------------------------------------------------
//
// A sprite group is a small picture made of several sprites that the battle animation code
// starts, moves step by step and ends through the emulated registers; each battle frame the
// conversion places it and adds its parts to the sprite lists.

// One run of object tiles to load: mode 255 fills `count` runs of `size` x 32 bytes of object
// VRAM from tile `destination` with `source` doubled into a 32-bit pattern; any other mode
// copies them from background VRAM tile `source` (0x06004000 + 32 x source). After each run
// the source moves on by mode x 32 bytes and the destination by stride x 32 bytes.
struct EmuObjTileRecord {
    uint16_t source;
    uint16_t destination;
    uint8_t size;  // 32-byte units per run
    uint8_t count;
    uint8_t mode;
    uint8_t stride;
};
inline constexpr uint8_t kEmuObjTileFill = 255;

// One sprite of a group, in handheld attributes with its place relative to the group origin.
// The y and x bits of attributes 0 and 1 are ignored: the placement writes them.
struct EmuSpriteGroupPart {
    int16_t dx, dy;         // top-left corner relative to the group origin (unmirrored)
    uint16_t width, height; // screen pixels, for the clipping and the mirroring
    uint16_t attr0;         // shape and mode flags
    uint16_t attr1;         // size and flips
    uint16_t attr2;         // tile, priority, palette
};

// One entry of the group table.
struct EmuSpriteGroup {
    const EmuSpriteGroupPart* parts;
    uint32_t partCount;
    uint32_t chain;  // sprite list the parts join (0-3; above 3: chain 1, semi-transparent)
    int32_t y;       // screen y of the group origin; the base x comes from the animation slot
    const EmuObjTileRecord* tiles;  // object tiles loaded when the group starts
    uint32_t tileCount;
};

inline constexpr uint8_t kEmuSpriteGroupNone = 0xFF;

// The running group. kind is kEmuSpriteGroupNone while no group runs.
struct EmuSpriteGroupState {
    uint8_t kind;       // group kind = entry of the group table
    uint8_t mirror;     // 1: mirrored horizontally
    uint8_t slotFlags;  // bits 6 and 7 of the starting slot's flag byte, kept as they were
    int32_t offset;     // the step counter: grows by each move step
    int32_t baseX;      // screen x of the group origin
    int32_t fadeFrames; // frames the bound picture has faded in a special battle
};

// Installs the group table (kept by reference; null or 0 entries: no groups). The table
// is the caller's data and must outlive its use.
void EmuSetSpriteGroupTable(const EmuSpriteGroup* table, uint32_t count);

extern "C" {
extern EmuSpriteListsState EmuSpriteLists;
// Handheld entries the battle conversion filled in its last run; the next run hides the
// ones it does not fill again up to there.
extern uint32_t EmuOamEntriesInUse;

void EmuConvertOamTable(uint32_t source, uint32_t count);
void EmuResetSpriteLists();
// Answers the pool record taken, or -1 when the pool is full.
int EmuAddSpriteToList(uint32_t attr01, uint32_t attr2, uint32_t chain);
// Answers the number of handheld entries written. Each record's entry is handed to the
// flb effect player, which binds the layer-0 element that took the record to it.
uint32_t EmuEmitSpriteLists(uint32_t first, uint32_t semiTransparent);

extern EmuSpriteGroupState EmuSpriteGroupRun;
// A (low byte): bit 7 mirror, bits 0-6 group kind. Starts that group for the current
// animation slot and loads its object tiles.
void EmuStartSpriteGroup();
// A (low byte): 255 ends the group; any other value is added to its offset.
void EmuMoveSpriteGroup();
// Adds the parts of the group that show on the 240 x 160 screen, its origin at (x, y), to
// the sprite lists; answers the number of parts added.
uint32_t EmuAddSpriteGroup(const EmuSpriteGroup* group, int32_t x, int32_t y, uint32_t mirror);
void EmuLoadObjTiles(const EmuObjTileRecord* records, uint32_t count);
// The animation scripts call the two register routines by the names of their special effects.
void EmuStartSpecialEffect();
void EmuStepSpecialEffect();
}
