// Damage number fixture: the display command fixture with the glyph tiles in work RAM told
// apart (every byte of digit d's tile is 0xD0 + d, the miss mark's 0xEE), and readers for
// the tiles a number row or buffer holds.
#pragma once

#include <cstdint>
#include <vector>

#include "battle_effects/display_commands_fixture.h"
#include "machine/memory_map.h"

namespace damage_numbers_fixture {

inline constexpr uint32_t kMissMark = 0x0201BC00, kDigits = 0x0201BC40;
inline constexpr uint8_t kMissByte = 0xEE;
inline constexpr uint8_t Digit(uint8_t d) { return 0xD0 + d; }
// A party member's current HP, which the figure number hook copies beside the member's
// number when it is called: the proof of the call.
inline constexpr uint32_t kCurrentHp = 0x02003BF4, kNumberCopy = 0x02002EB5;
inline constexpr uint16_t kHpMark = 0x4321;

class DamageNumbersTest : public display_commands_fixture::DisplayCommandsTest {
protected:
    void SetUp() override {
        DisplayCommandsTest::SetUp();
        for (uint32_t i = 0; i < 64; ++i) SetB(kMissMark + i, kMissByte);
        for (uint8_t d = 0; d < 10; ++d)
            for (uint32_t i = 0; i < 32; ++i) SetB(kDigits + 32 * d + i, Digit(d));
        for (uint32_t m = 0; m < 4; ++m) SetW(kCurrentHp + 2 * m, kHpMark);
    }
    // The glyph byte of each 32-byte tile from `at` (0 for an empty tile); a tile that is
    // not one glyph throughout shows as 0x01.
    static std::vector<uint8_t> Tiles(uint32_t at, uint32_t count) {
        std::vector<uint8_t> tiles;
        for (uint32_t t = 0; t < count; ++t) {
            const uint8_t first = EmuMapRead8(at + 32 * t);
            bool whole = true;
            for (uint32_t i = 1; i < 32; ++i) whole = whole && EmuMapRead8(at + 32 * t + i) == first;
            tiles.push_back(whole ? first : 0x01);
        }
        return tiles;
    }
    static bool HookCalledFor(uint32_t member) { return W(kNumberCopy + 32 * member) == kHpMark; }
};

}  // namespace damage_numbers_fixture
