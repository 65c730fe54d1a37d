// A small rail ride for tests and benchmarks: curve blocks that tell their number, the
// kind records the tests need, and a track with every kind of command.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct RailRideFixture {
    std::array<uint8_t, 37 * 32> blocks{};
    std::array<uint8_t, 20 * 48> kinds{};
    std::vector<uint8_t> track;

    // The kind each kind block (32 + b2) holds at every position.
    static constexpr uint8_t kKindOfBlock[5] = {0, 1, 2, 6, 19};

    void SetEntry(uint32_t kind, uint32_t e, uint8_t x, uint8_t y, uint16_t id) {
        uint8_t* p = kinds.data() + 48 * kind + 4 * e;
        p[0] = x, p[1] = y, p[2] = static_cast<uint8_t>(id), p[3] = static_cast<uint8_t>(id >> 8);
    }

    RailRideFixture() {
        for (uint32_t n = 0; n < 37; ++n)
            for (uint32_t i = 0; i < 32; ++i)
                blocks[32 * n + i] = n >= 32 ? kKindOfBlock[n - 32] : static_cast<uint8_t>(n + i);
        SetEntry(0, 11, 0x40, 0x68, 0x150);
        for (uint32_t kind : {1u, 19u}) {
            for (uint32_t j = 0; j < 5; ++j) SetEntry(kind, j, 0x1C, static_cast<uint8_t>(0x20 + 0x10 * j), static_cast<uint16_t>(0x18 * j));
            SetEntry(kind, 11, 0x40, 0x68, 0x168);
        }
        const uint16_t ids[5] = {0x2B8, 0x1B0, 0x1C8, 0x1E0, 0x1F8};
        for (uint32_t j = 0; j < 5; ++j) SetEntry(1, 5 + j, 0x64, static_cast<uint8_t>(0x20 + 0x10 * j), ids[j]);
        // Kind 2: the same picture twice in a row, another, then the first again.
        SetEntry(2, 9, 0x30, 0x50, 0x138);
        SetEntry(2, 8, 0x28, 0x50, 0x138);
        SetEntry(2, 7, 0x20, 0x40, 0x090);
        SetEntry(2, 6, 0x18, 0x40, 0x138);
        SetEntry(2, 5, 0x18, 0x40, 0x777);  // not in the sprite map: no picture
        // Kind 3: eleven objects.
        for (uint32_t e = 0; e <= 10; ++e) SetEntry(3, e, static_cast<uint8_t>(0x10 + e), 0x30, 0x120);
        for (uint32_t k = 6; k <= 18; ++k) {
            SetEntry(k, 10, static_cast<uint8_t>(0x44 + 4 * (k - 6)), 0x68, 0x150);
            SetEntry(k, 11, 0x40, 0x68, 0x168);
        }
        // Records 0-19: b0, b1, b2, b3, command.
        const uint8_t records[20][5] = {
            {0x01, 0, 0, 0, 0x00}, {0x00, 0, 1, 0, 0x8B}, {0x02, 1, 2, 1, 0xBE}, {0x00, 0, 1, 0, 0xE0},
            {0x05, 0, 1, 0, 0xE1}, {0x02, 1, 2, 0, 0xE2}, {0x03, 2, 3, 2, 0xC5}, {0x04, 0, 0, 0, 0x05},
            {0x06, 3, 4, 3, 0x00}, {0x07, 4, 0, 4, 0x00}, {0x08, 5, 1, 5, 0x45}, {0x09, 6, 2, 6, 0x00},
            {0x0A, 7, 3, 7, 0x00}, {0x0B, 0, 4, 8, 0x00}, {0x0C, 1, 0, 0, 0x00}, {0x0D, 2, 1, 0, 0x00},
            {0x0E, 3, 2, 0, 0x00}, {0x17, 4, 3, 0, 0x00}, {0x10, 5, 4, 0, 0x00}, {0x04, 1, 1, 0, 0xFF},
        };
        for (const auto& r : records) track.insert(track.end(), r, r + 5);
    }
};
