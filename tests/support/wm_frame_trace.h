// A frame trace of the world map's object walk: runs the walk for n frames and keeps, at
// the frames a test names, the special sprites the objects placed, the staging records,
// the object work areas and the object list.
//
// Sprite placements are read from the special sprite table. Slot numbers of pieces that
// follow the tracked object sprite are relative to it: ask for `ObjectIndex() + 1 + k`.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "game/worldmap/worldmap_objects.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

struct WmPlacedSprite {
    int32_t id;  // sheet * 256 + frame
    int32_t x, y;
    bool operator==(const WmPlacedSprite&) const = default;
};

struct WmTraceFrame {
    int frame = 0;  // 1 for the first frame the trace ran
    std::array<WmSpecialSpriteSlotRecord, 8> slots{};
    int32_t objectIndex = -1, partyIndex = -1;
    std::array<uint8_t, 64> stage{};    // the eight staging records
    std::array<uint8_t, 16> params{};   // the object parameter words
    std::array<uint8_t, 128> pieces{};  // the sixteen piece records
    std::array<uint16_t, 4> list{};

    uint8_t StageFrame(uint32_t record) const { return stage[8 * record]; }
    uint16_t StageX(uint32_t record) const { return static_cast<uint16_t>(stage[8 * record + 2] | stage[8 * record + 3] << 8); }
    uint8_t StageY(uint32_t record) const { return stage[8 * record + 4]; }
    uint8_t Piece(uint32_t offset) const { return pieces[offset]; }
    uint16_t PieceWord(uint32_t offset) const { return static_cast<uint16_t>(pieces[offset] | pieces[offset + 1] << 8); }
    uint16_t ParamWord(uint32_t offset) const { return static_cast<uint16_t>(params[offset] | params[offset + 1] << 8); }

    // The slot the object sprite holds (-1 while it holds none).
    int32_t ObjectIndex() const { return objectIndex; }

    // The sprite the frame left in special slot `slot`.
    std::optional<WmPlacedSprite> Slot(int slot) const {
        if (slot < 0 || slot > 7) return std::nullopt;
        const WmSpecialSpriteSlotRecord& s = slots[slot];
        if (s.kind != kWmSpecialSpriteKind) return std::nullopt;
        return WmPlacedSprite{s.spriteId, s.x, s.y};
    }

    // The tracked object sprite of the frame (its last placement).
    std::optional<WmPlacedSprite> ObjectSprite() const {
        if (objectIndex < 0 || objectIndex > 7) return std::nullopt;
        const WmSpecialSpriteSlotRecord& s = slots[objectIndex];
        return WmPlacedSprite{s.spriteId, s.x, s.y};
    }
};

class WmFrameTrace {
public:
    using Walk = void (*)();
    // The walk run once a frame: the object list's own walk unless a test names another.
    explicit WmFrameTrace(Walk walk = WmUpdateObjects) : walk_(walk) {}

    // Runs `frames` frames and answers the frames named in `checkpoints` (1-based, in
    // the order the trace reaches them).
    std::vector<WmTraceFrame> Run(int frames, std::initializer_list<int> checkpoints) {
        std::vector<WmTraceFrame> out;
        for (int f = 1; f <= frames; ++f) {
            walk_();
            ++ran_;
            bool wanted = false;
            for (int c : checkpoints) wanted |= c == f;
            if (wanted) out.push_back(Capture());
        }
        return out;
    }

    // Runs one frame and answers it.
    WmTraceFrame Step() {
        walk_();
        ++ran_;
        return Capture();
    }

    int FramesRun() const { return ran_; }

private:
    WmTraceFrame Capture() const {
        WmTraceFrame t;
        t.frame = ran_;
        for (int i = 0; i < 8; ++i) t.slots[i] = WmSpecialSpriteSlot[i];
        t.objectIndex = WmObjectSpriteIndex;
        t.partyIndex = WmPartySpriteIndex;
        for (uint32_t i = 0; i < t.stage.size(); ++i) t.stage[i] = EmuMapRead8(0x0200B5D0 + i);
        for (uint32_t i = 0; i < t.params.size(); ++i) t.params[i] = EmuMapRead8(0x0200B650 + i);
        for (uint32_t i = 0; i < t.pieces.size(); ++i) t.pieces[i] = EmuMapRead8(0x0200B660 + i);
        for (uint32_t i = 0; i < 4; ++i) t.list[i] = EmuMapRead16(kWmObjectSlots + 2 * i);
        return t;
    }

    Walk walk_;
    int ran_ = 0;
};
