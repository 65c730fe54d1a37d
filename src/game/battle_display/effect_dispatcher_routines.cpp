// Small routines the effect routines share: the colour-math setting, sprite priorities
// lowered behind an effect, and the monster effect without the monster flip.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kDrawOrderFigures = wram::kFigureDrawOrder + 2;  // + 4k: entry k's figure
constexpr uint32_t kDrawOrderEntries = 10;
constexpr uint32_t kPartyAttribute = wram::kPartyFigureShadowAttribute;  // + 32 n
constexpr uint32_t kMonsterAttribute = wram::kMonsterAttribute;         // + 2 m
constexpr uint32_t kPartyPriorityWords = wram::kFigureDepthKey;         // + 2 n
constexpr uint32_t kMonsterPriorityWords = wram::kMonsterAnchorY;       // + 2 m
constexpr uint32_t kPartyLowered = 0x20;
constexpr uint32_t kMonsterLowered = 0x21;

// Direct page.
constexpr uint32_t kThreshold = 0x02000010;
constexpr uint32_t kTarget = 0x02000012;

void LowerFigure(uint32_t f) {
    if (f < 4)
        EmuMapWrite8(kPartyAttribute + 32 * f, kPartyLowered);
    else
        EmuMapWrite8(kMonsterAttribute + 2 * ((f - 4) & 7), kMonsterLowered);
}

}  // namespace

extern "C" {

void BGfxSetColourMath() {
    const uint32_t a = emu::Get<16>(emu::kA);
    BAnimInitFigureTables();
    emu::Put<16>(emu::kA, a);
}

void BGfxLowerPrioritiesFrom() {
    const uint32_t v = emu::Get<8>(emu::kA) & 0x7F;
    uint32_t k = 0;
    while (k < kDrawOrderEntries && EmuMapRead8(kDrawOrderFigures + 4 * k) != v) ++k;
    // The figure and every figure drawn after it go behind the effect.
    for (; k < kDrawOrderEntries; ++k) LowerFigure(EmuMapRead8(kDrawOrderFigures + 4 * k));
}

void BGfxLowerSubjectPriorities() {
    BFxPickEffectTarget();
    emu::Put<8>(emu::kA, EmuMapRead8(kTarget));
    BGfxLowerPrioritiesFrom();
}

void BGfxLowerPrioritiesBelow() {
    const uint32_t t = emu::Get<16>(emu::kX);
    EmuMapWrite16(kThreshold, t);
    for (uint32_t n = 0; n < 4; ++n)
        if (EmuMapRead16(kPartyPriorityWords + 2 * n) < t) EmuMapWrite8(kPartyAttribute + 32 * n, kPartyLowered);
    for (uint32_t m = 0; m < 6; ++m)
        if (EmuMapRead16(kMonsterPriorityWords + 2 * m) < t) EmuMapWrite8(kMonsterAttribute + 2 * m, kMonsterLowered);
}

void BGfxMonsterEffectNoFlip() {
    BattleMonsterFlipFlag = 0;
    BFxDrawMaskedMonsterImages();
}

}  // extern "C"
