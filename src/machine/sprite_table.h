// Conversion of the console sprite table into the handheld one, and sprite lists.
//
// The game builds its sprites in the console's format (128 entries of 4 bytes, then 32
// bytes of high bits) and sends them to the sprite port; the conversion writes the
// handheld's sprite table at 0x07000000 (128 entries of 8 bytes), which the renderer
// reads. In battle the table is built from prepared entries and four priority-ordered
// sprite lists instead.
#pragma once

#include <cstdint>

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

extern "C" {
extern uint32_t EmuObjSizeSelect;  // selects one of four priority remaps
extern EmuSpriteListsState EmuSpriteLists;

void EmuConvertOamTable(uint32_t source, uint32_t count);
void EmuResetSpriteLists();
// Answers the pool record taken, or -1 when the pool is full.
int EmuAddSpriteToList(uint32_t attr01, uint32_t attr2, uint32_t chain);
// Answers the number of handheld entries written.
uint32_t EmuEmitSpriteLists(uint32_t first, uint32_t semiTransparent);
}
