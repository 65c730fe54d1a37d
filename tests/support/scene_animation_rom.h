// Animation scripts and sprite frames of the scene task engines, planted in a synthetic
// ROM image (support/rom_image.h): a script is a list of {frame address, time} records,
// a frame a piece count and four bytes a piece. Also the call of a task creator with its
// register arguments.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/cpu_state.h"
#include "support/rom_image.h"

namespace scenerom {

// The emulated address of bank:offset in the ROM image (banks 0x80-0xFF).
inline uint32_t RomAt(uint32_t bank, uint32_t offset) { return kEmuRomBase + (bank - 0x80) * 0x10000 + offset; }

struct Piece {
    uint8_t x, y, tile, attr;
    bool large = false;
};
struct Record {
    uint16_t frame;  // address in the script's bank
    uint8_t time;    // 1-0xFD frames, 0 skipped, 0xFE for good, 0xFF restart
};

inline void PlantFrame(uint32_t bank, uint16_t offset, const std::vector<Piece>& pieces) {
    uint8_t* at = &RomImageSandbox::At(RomAt(bank, offset));
    *at++ = static_cast<uint8_t>(pieces.size());
    for (const Piece& p : pieces) {
        *at++ = static_cast<uint8_t>((p.x & 0x7F) | (p.large ? 0x80 : 0));
        *at++ = p.y;
        *at++ = p.tile;
        *at++ = p.attr;
    }
}

inline void PlantScript(uint32_t bank, uint16_t offset, const std::vector<Record>& records) {
    uint8_t* at = &RomImageSandbox::At(RomAt(bank, offset));
    for (const Record& r : records) {
        *at++ = static_cast<uint8_t>(r.frame);
        *at++ = static_cast<uint8_t>(r.frame >> 8);
        *at++ = r.time;
    }
}

// A frame at `offset` and a script at offset + 0x300 showing it for good; answers the
// script's address.
inline uint16_t PlantStill(uint32_t bank, uint16_t offset, const std::vector<Piece>& pieces) {
    PlantFrame(bank, offset, pieces);
    const uint16_t script = static_cast<uint16_t>(offset + 0x300);
    PlantScript(bank, script, {{offset, 0xFE}});
    return script;
}

// Calls a task creator (EndCreateTask, DemoCreateTask) with A = group, Y = tag and the
// body; answers the X it leaves.
inline uint32_t CreateTask(void (*creator)(), uint32_t group, EmuRoutine body, uint32_t tag) {
    EmuSetA(group);
    EmuSetY(tag);
    EmuContinuation = body;
    creator();
    return EmuGetX();
}

// `count` pieces 8 pixels apart on one row, tile = index.
inline std::vector<Piece> Row(int count) {
    std::vector<Piece> pieces;
    for (int i = 0; i < count; ++i) pieces.push_back({static_cast<uint8_t>((8 * i) & 0x7F), 0, static_cast<uint8_t>(i), 0});
    return pieces;
}

}  // namespace scenerom
