// The signed sines of the battle animations: amplitude x sin(angle) / 256 from a table of
// signed bytes and the 8 x 8 multiplier, the result's high byte only. A negative entry is
// multiplied as its one's complement, so the negative half comes out one step smaller.
#include <array>
#include <cmath>
#include <cstdint>

#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace {

constexpr EmuByte kAmplitude{0x02000024};
constexpr EmuByte kSignByte{0x02000067};
constexpr EmuWord kSineWord{0x02000022};
// The multiplier's operands and product ($4202, $4203, $4216-$4217).
constexpr uint32_t kMultiplicand = 0x03007202;
constexpr uint32_t kMultiplier = 0x03007203;
constexpr uint32_t kProduct = 0x03007216;

// round(127 x sin(2 pi i / 256)).
const std::array<int8_t, 256>& AnimSineTable() {
    static const std::array<int8_t, 256> table = [] {
        std::array<int8_t, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[i] = static_cast<int8_t>(std::lround(127.0 * std::sin(2.0 * 3.14159265358979323846 * i / 256.0)));
        return t;
    }();
    return table;
}

uint32_t MultiplyHigh(uint32_t a, uint32_t b) {
    EmuMapWrite8(kMultiplicand, a);
    EmuMapWrite8(kMultiplier, b);
    const uint32_t product = a * b;
    EmuMapWrite16(kProduct, product);
    return product >> 8;
}

}  // namespace

extern "C" {

// Only the angle's low byte indexes the 256 entries: a high byte left in A would read past
// the table.
void BAnimScaleSineByte() {
    const uint32_t a = emu::Get<16>(emu::kA);
    emu::Put<16>(emu::kX, a);
    const int8_t s = AnimSineTable()[a & 0xFF];
    uint32_t result;
    if (s >= 0) {
        result = MultiplyHigh(static_cast<uint32_t>(s), kAmplitude.Get());
        kSignByte.Set(0x00);
    } else {
        result = (MultiplyHigh(static_cast<uint8_t>(s) ^ 0xFF, kAmplitude.Get()) ^ 0xFF) + 1;
        kSignByte.Set(0xFF);
    }
    emu::LoadImm<8>(emu::kA, result & 0xFF);
}

void BAnimScaleSineWord() {
    BAnimScaleSineByte();
    const uint32_t low = emu::Get<8>(emu::kA);
    kSineWord.Set(low | (emu::Negative() ? 0xFF00 : 0));
}

}  // extern "C"
