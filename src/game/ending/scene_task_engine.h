// The machinery the ending's and the cinematics' task engines share: the two engines are
// twins over their own work-RAM arrays and direct-page places, differing in slot count,
// group size, what ending a task clears and how a piece's attributes are formed.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace scene {

// Where one engine keeps its slots and its drawer's state.
struct TaskEngine {
    const char* name;  // for the refusal message
    // Parallel arrays of words, indexed by slot offset.
    uint32_t tag, script, posX, posY, state, animIndex, attr;
    uint32_t slotsEnd;     // first slot offset past the last slot
    uint32_t groupStride;  // slot offsets per group
    uint32_t clearedOnEnd[4];  // arrays zeroed when a task ends
    EmuWord spriteCursor, highCursor, currentTask, liveTasks, freeSprites;
    EmuByte highSlot, highBits;
    uint32_t layerOneScroll;  // the scroll word that flag bit 0 subtracts
};

// The slot search of a creator: A = group, Y = tag, EmuContinuation = body. Answers the
// slot offset, or -1 when the group is 8 or more or its slots are all live (reported).
int FindFreeSlot(const TaskEngine& e);
// The run loop over every live slot and the hiding of the unfilled entries.
void RunTaskSlots(const TaskEngine& e);
// Hides the sprite entries from `firstEntry` and clears the size bits.
void ClearSpriteTable(uint32_t firstEntry);
// The animation's first record (script bank and address go to the script pointer).
void StartAnimation(const TaskEngine& e, uint32_t slot, uint32_t bank);
void StepAnimation(const TaskEngine& e, uint32_t slot, uint32_t bank);

// How a drawer forms a piece's attributes and where a piece goes.
struct PieceRules {
    uint32_t (*sizeBit)(uint32_t position);                        // position 3 .. 0
    uint32_t (*attributes)(uint32_t attr, uint32_t flags, uint32_t override);
    bool (*handOff)(uint32_t slot);  // true: the piece went elsewhere, no entry is written
};
// Draws the frame of the record at the slot's animation index (script pointer loaded).
void DrawFrame(const TaskEngine& e, uint32_t slot, uint32_t bank, const PieceRules& rules);

}  // namespace scene
