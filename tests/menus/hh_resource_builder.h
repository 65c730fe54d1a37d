// Handheld-format graphics resources for the menu tests: tile sets, palettes, screen
// maps and sprite frame lists with animations, laid out as the readers expect them, and
// registered as program data so that they live in raw-addressable storage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menus/handheld_graphics.h"

namespace hh_resource_builder {

using Bytes = std::vector<uint8_t>;

inline void PutLe16(Bytes& b, size_t at, uint32_t v) {
    if (b.size() < at + 2) b.resize(at + 2);
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void PushLe16(Bytes& b, uint32_t v) { PutLe16(b, b.size(), v); }

// A tile set of `count` tiles at depth 0 (32 bytes) or 1 (64); tile n is filled with n + 1.
inline Bytes TileSet(int count, int depth = 0) {
    Bytes b(8, 0);
    PutLe16(b, 4, static_cast<uint32_t>(count));
    b[6] = static_cast<uint8_t>(depth);
    for (int n = 0; n < count; ++n) b.insert(b.end(), static_cast<size_t>(32 << depth), static_cast<uint8_t>(n + 1));
    return b;
}

inline Bytes Palette(const std::vector<uint16_t>& colours) {
    Bytes b(8, 0);
    PutLe16(b, 4, static_cast<uint32_t>(colours.size()));
    for (uint16_t c : colours) PushLe16(b, c);
    return b;
}

// A screen map of kind 0 or 1 (16-bit entries), `width` x `height`, entry (r, c) = `first`
// + r x width + c, or kind 2 (bytes).
inline Bytes ScreenMap(int width, int height, int kind = 0, uint16_t first = 1) {
    Bytes b(12, 0);
    PutLe16(b, 4, static_cast<uint32_t>(width * height));
    b[6] = static_cast<uint8_t>(kind);
    b[8] = static_cast<uint8_t>(width);
    b[9] = static_cast<uint8_t>(height);
    for (int i = 0; i < width * height; ++i) {
        if (kind == 2)
            b.push_back(static_cast<uint8_t>(first + i));
        else
            PushLe16(b, static_cast<uint16_t>(first + i));
    }
    return b;
}

struct Sprite {
    uint16_t a0, a1, a2;
};
struct Step {
    uint16_t frame, duration;
};

// A sprite-frames resource: frames (sprite lists) and animations (steps).
inline Bytes FrameList(const std::vector<std::vector<Sprite>>& frames, const std::vector<std::vector<Step>>& animations) {
    Bytes b(12, 0);
    const size_t frameTable = b.size() / 2;
    const size_t animTable = frameTable + frames.size();
    PutLe16(b, 8, static_cast<uint32_t>(frameTable));
    PutLe16(b, 10, static_cast<uint32_t>(animTable));
    b.resize(2 * (animTable + animations.size()));
    for (size_t i = 0; i < frames.size(); ++i) {
        PutLe16(b, 2 * (frameTable + i), static_cast<uint32_t>(b.size() / 2));
        PushLe16(b, static_cast<uint32_t>(frames[i].size()));
        for (const Sprite& s : frames[i]) {
            PushLe16(b, s.a0);
            PushLe16(b, s.a1);
            PushLe16(b, s.a2);
        }
    }
    for (size_t i = 0; i < animations.size(); ++i) {
        PutLe16(b, 2 * (animTable + i), static_cast<uint32_t>(b.size() / 2));
        PushLe16(b, 0);
        PushLe16(b, 0);
        PushLe16(b, static_cast<uint32_t>(animations[i].size()));
        for (const Step& s : animations[i]) {
            PushLe16(b, s.frame);
            PushLe16(b, s.duration);
        }
    }
    return b;
}

// Registers the bytes under a name and answers where they now are.
inline const uint8_t* Keep(const std::string& name, const Bytes& b) {
    MenuRegisterProgramData(name.c_str(), b.data(), static_cast<uint32_t>(b.size()));
    return MenuProgramData(name.c_str());
}

}  // namespace hh_resource_builder
