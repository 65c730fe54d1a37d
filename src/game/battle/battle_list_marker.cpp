// The charge gauge's cells and the list position marker of the battle menu's lists.
#include <cstdint>

#include "game/battle/battle_window_text.h"
#include "game/battle/battle_window_text_internal.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using namespace btl::window;
namespace dp = wram::btl;

constexpr uint32_t kBattleGaugeRow = wram::kTileRowsB;
constexpr uint8_t kGaugeCellAttribute = 0x21;

// Y is the byte offset into the row and ends two bytes on, so repeated calls lay cells side by
// side from the offset the caller set.
void PutGaugeCell(uint32_t tile) {
    EmuMapWrite8(kBattleGaugeRow + Y(), tile);
    EmuMapWrite8(kBattleGaugeRow + Y() + 1, kGaugeCellAttribute);
    SetY(Y() + 2);
}

constexpr uint32_t kMarkerX = 240;
constexpr uint32_t kMarkerTopY = 153;
const EmuByte kMarkerShown{wram::kListMarkerRecord};
const EmuByte kMarkerX8{wram::kListMarkerRecord + 1};
const EmuByte kMarkerY{wram::kListMarkerRecord + 2};
const EmuByte kMarkerShape{wram::kListMarkerRecord + 3};

}  // namespace

extern "C" {

void BMenuFillGaugeHalf() {
    const uint32_t tile = ALow();
    dp::kDmaByteCount.Low().Set(tile);
    for (uint32_t k = 0; k < 4; ++k) PutGaugeCell(tile);
    SetX(X() + 4);
}

void BMenuDrawGaugeHalf() {
    // Bit 7 and the low two bits are dropped: 0x56 gives p = 21 and leaves X at 88.
    const uint32_t p = (ALow() & 0x7F) >> 2;
    for (uint32_t k = 0; k < 4; ++k) PutGaugeCell(GaugeFillTile(p, k));
    SetX(4 * p + 4);
}

// Shift and add over the low eight bits of factor A, using up both factors. For 3 x 0x9000 the
// first pass adds 0x9000, the second 0x2000 with 1 shifted out: product word 0xB000, high part 1.
void BMenuMultiply8x16() {
    dp::kMenuProduct.Set(0);
    dp::kMenuProductHigh.Set(0);
    dp::kMenuShiftedOut.Set(0);
    for (SetX(8); X() != 0; SetX(X() - 1)) {
        const uint32_t multiplier = dp::kMenuFactorA.Get();
        dp::kMenuFactorA.Set(multiplier >> 1);
        if (multiplier & 1) {
            const uint32_t sum = dp::kMenuProduct.Get() + dp::kMenuFactorB.Get();
            dp::kMenuProduct.Set(sum);
            dp::kMenuProductHigh.Set(dp::kMenuProductHigh.Get() + dp::kMenuShiftedOut.Get() + (sum >> 16));
        }
        const uint32_t multiplicand = dp::kMenuFactorB.Get();
        dp::kMenuFactorB.Set(multiplicand << 1);
        dp::kMenuShiftedOut.Set(dp::kMenuShiftedOut.Get() << 1 | multiplicand >> 15);
    }
}

void BMenuPlaceListMarker() {
    const uint32_t top = ALow();
    dp::kMenuFactorA.Low().Set(top);
    // Zero is tested first, so shape 1 wins when the last position is 0 too.
    const uint32_t shape = top == 0 ? 1 : top == dp::kDmaByteCount.Low().Get() ? 2 : 0;
    kMarkerShape.Set(shape);
    EmuMapWrite8(dp::kMenuFactorA.address + 1, 0);
    BMenuMultiply8x16();
    SetA(0);
    // Factor B, set by the caller, is the step per row in 1/256 units: top 3 with 0x0280 gives
    // 0x0780, so y = 153 + 7 = 160.
    SetALow(EmuMapRead8(dp::kMenuProduct.address + 1) + kMarkerTopY);
    kMarkerY.Set(ALow());
    kMarkerX8.Set(kMarkerX);
    kMarkerShown.Set(kMarkerShown.Get() + 1);
}

}  // extern "C"
