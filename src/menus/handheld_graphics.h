// Handheld-format graphics resources (tile sets, palettes, sprite frame lists and their
// animation player) and the sprite object they are drawn through: only what the title
// logo uses of them.
#pragma once

#include <cstdint>

// A tile set, palette or frame list: `data` is the usable resource (an unpacked copy in
// the menu heap, or the given data), null without one.
class cIsCharacter {
public:
    virtual ~cIsCharacter();
    virtual void Load(const void* source);
    void* ownedCopy = nullptr;
};

class cAcg : public cIsCharacter {
public:
    // Bytes of n tiles (n 0: all of them).
    uint32_t GetSize(int n) const;
    const uint8_t* data = nullptr;
};

class cAcl : public cIsCharacter {
public:
    // Bytes of n colours (n 0: all of them).
    uint32_t GetSize(int n) const;
    const uint8_t* data = nullptr;
};

class cAob : public cIsCharacter {
public:
    // The sprite list of frame i.
    const uint8_t* GetFrame(int i) const;
    const uint8_t* data = nullptr;
};

class cAobAnm : public cAob {
public:
    // The sprite list to show; moves the animation on by its speed.
    const uint8_t* Advance();
    int GetFrame() const { return frame; }
    uint16_t frame = 0;
    uint16_t playFlags = 0;  // bit 0 playing, bit 1 loop
};

// What one sprite request puts into the sprite attribute buffer.
struct OamObject {
    int16_t x = 0;
    int16_t y = 0;
    uint8_t affineOffset = 0;
    uint8_t paletteOffset = 0;
    uint16_t tileBase = 0;
    uint32_t objFlags = 0;  // bits 0-1 priority, 8-12 attribute-0 bits, 28/29 mirror
    const uint8_t* sprites = nullptr;
};
