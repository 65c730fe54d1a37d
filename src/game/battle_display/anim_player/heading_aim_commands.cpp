// The heading and distance between two screen points, worked out on a 32 x 32 grid of 8 x 8
// cells (one table of angles, one of distances), and the aim of a slot from them.
#include <array>
#include <cmath>
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/motion_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace {

using namespace anim_motion;

constexpr uint32_t kGrid = 32;
constexpr uint32_t kHalfTurn = 0x80;

// Row r, column c: atan2(r, c) in 256ths of a turn, 0 to 0x40; (0, 0) counts as straight
// down. Three rows keep the values the scripts were tuned with (each within a step).
struct PinnedRow {
    uint32_t row;
    uint32_t firstColumn;
    std::array<uint8_t, 8> values;
    uint32_t count;
};
constexpr PinnedRow kPinnedRows[] = {
    {1, 0, {0x40, 0x20, 0x12, 0x0D, 0x0A, 0x08, 0x06, 0x06}, 8},
    {3, 0, {0x40, 0x32, 0x28, 0x20, 0x1A, 0x15, 0x12, 0x10}, 8},
    {31, 30, {0x20, 0x20}, 2},
};

const std::array<uint8_t, kGrid * kGrid>& AtanTableArray() {
    static const std::array<uint8_t, kGrid * kGrid> table = [] {
        std::array<uint8_t, kGrid * kGrid> t{};
        for (uint32_t row = 0; row < kGrid; ++row)
            for (uint32_t column = 0; column < kGrid; ++column) {
                const double turns = (row == 0 && column == 0) ? 0.25 : std::atan2(row, column) / (2 * 3.14159265358979323846);
                t[row * kGrid + column] = static_cast<uint8_t>(std::lround(turns * 256));
            }
        for (const PinnedRow& p : kPinnedRows)
            for (uint32_t i = 0; i < p.count; ++i) t[p.row * kGrid + p.firstColumn + i] = p.values[i];
        return t;
    }();
    return table;
}

// One axis: the low byte of first - second, its sign byte (0xFF when first < second) and
// the size of the difference.
uint32_t Difference(uint32_t first, uint32_t second, EmuByte diff, EmuByte sign) {
    const uint32_t low = (first - second) & 0xFF;
    const uint32_t s = first < second ? 0xFF : 0x00;
    diff.Set(low);
    sign.Set(s);
    return ((low ^ s) - s) & 0xFF;
}

}  // namespace

const uint8_t* anim_motion::AnimAtanTable() { return AtanTableArray().data(); }

extern "C" {

void BAnimComputeHeading() {
    const uint32_t x1 = wram::btl::kMotionStartX.Get(), y1 = wram::btl::kMotionStartY.Get();
    const uint32_t x2 = wram::btl::kMotionEndX.Get(), y2 = wram::btl::kMotionEndY.Get();
    const uint32_t spanX = Difference(x1, x2, kDiffX, kSignX);
    kSpanX.Set(spanX);
    const uint32_t spanY = Difference(y1, y2, kDiffY, kSignY);
    kSpanY.Set(spanY);
    kDistance.Set(spanX >> 3);
    const uint32_t cell = (spanY & 0xF8) * 4 + (spanX >> 3);
    kCell.Set(cell);
    kDistance.Set(EmuMapRead16(wram::kAnimDistanceTable + 2 * cell));
    const uint32_t t = anim_motion::AnimAtanTable()[cell];
    uint32_t heading;
    if (x1 < x2)
        heading = y1 < y2 ? t : 0 - t;
    else
        heading = y1 < y2 ? kHalfTurn - t : kHalfTurn + t;
    wram::btl::kMotionHeading.Set(heading & 0xFF);
    emu::Put<16>(emu::kX, cell);
}

void BAnimAimSlot() {
    BAnimComputeHeading();
    SetSlotByte(wram::kAnimSlotVarAA, kSpanX.Get());
    SetSlotByte(wram::kAnimSlotVarAE, wram::btl::kMotionHeading.Get());
    SetSlotWord(wram::kAnimSlotVarAF, kDistance.Get());
    anim_script::Advance(-1);
    SetSlotWord(wram::kAnimSlotVarAC, 0);
    Leave(true);
}

// 0x8D x2 y2: aim from the from-point at (x2, y2).
void BAnimCommand8D() {
    wram::btl::kMotionStartX.Set(ScreenByte(SlotWord(wram::kAnimSlotFromX)));
    wram::btl::kMotionStartY.Set(ScreenByte(SlotWord(wram::kAnimSlotFromY)));
    wram::btl::kMotionEndX.Set(anim_script::Operand(0));
    wram::btl::kMotionEndY.Set(anim_script::Operand(1));
    BAnimAimSlot();
    anim_script::Advance(2);
}

}  // extern "C"
