// Opcodes that change the battle screen's video set-up: bytes of the shadow registers the
// battle frame latches, two picture unit registers written at once, the rotation and scale
// terms stepped by signed operands, and a ramp stretched over the effect layer's line table.
#include <cstdint>

#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using anim_script::Advance;
using anim_script::Operand;

constexpr uint32_t kLineTable = wram::kBtlLayerScrollTable;  // entry k: first, second word at + 4k
constexpr uint32_t kLines = 151;
constexpr uint32_t kStretchRestart = 0x0080;

void StoreOperand(EmuByte place) {
    place.Set(Operand(1));
    Advance(1);
}

// The word plus the operand byte taken as signed.
void AddSigned(EmuWord word, uint32_t k) {
    word.Set((word.Get() + static_cast<uint32_t>(static_cast<int8_t>(Operand(k)))) & 0xFFFF);
}

// With n lines left: lines 0 to n - 1 ramp from v + n down to v + 1, the rest hold v, and
// every first word is u; the next ramp is a line shorter. A count above 150 ramps the whole
// table; a count of 0 ramps nothing. Either way the count steps on as it always does.
void BuildLineStretch() {
    const uint32_t n = wram::kLineStretchCount.Get();
    const uint32_t u = wram::kEffectLayer1OffsetX.Get();
    const uint32_t v = wram::kEffectLayer1OffsetY.Get();
    for (uint32_t k = 0; k < kLines; ++k) {
        const uint32_t second = k < n ? v + n - k : v;
        EmuMapWrite16(kLineTable + 4 * k + 2, second & 0xFFFF);
        EmuMapWrite16(kLineTable + 4 * k, u);
    }
    wram::kLineStretchCount.Set((n - 1) & 0xFFFF);
}

}  // namespace

extern "C" {

void BAnimOpcode38() { wram::kBtlShadowBgMode.Set(wram::kBtlShadowBgMode.Get() | 0x08); }

void BAnimOpcode3E() { StoreOperand(wram::kBtlShadowMainLayers); }

// The operand's bits are all ORed in over the kept bits 3-7.
void BAnimOpcode40() {
    wram::kBtlShadowBgMode.Set((wram::kBtlShadowBgMode.Get() & 0xF8) | Operand(1));
    Advance(1);
}

// The two diagonal terms, then the centre.
void BAnimOpcode41() {
    AddSigned(wram::kBtlMode7MatrixA, 1);
    AddSigned(wram::kBtlMode7MatrixD, 2);
    AddSigned(wram::kBtlMode7ScaleA, 3);
    AddSigned(wram::kBtlMode7ScaleB, 4);
    Advance(4);
}

void BAnimOpcode42() { StoreOperand(ppu::kM7Sel); }

void BAnimOpcode43() {
    if (Operand(1) == 0)
        wram::kLineStretchCount.Set(kStretchRestart);
    else
        BuildLineStretch();
    Advance(1);
}

void BAnimOpcode45() { StoreOperand(ppu::kW12Sel); }

void BAnimOpcode46() { StoreOperand(wram::kBtlShadowBg1Map); }

// The tile base, the copy the message window restores it from, and its low nibble.
void BAnimOpcode47() {
    const uint8_t b = Operand(1);
    wram::kBattleBg12TileBase.Set(b);
    wram::kSavedTileBase.Set(b);
    wram::kBtlLayerScrollFromBack.Set(b & 0x0F);
    Advance(1);
}

}  // extern "C"
