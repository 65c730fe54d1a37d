// The effect's single target taken over onto background layer 1: a party member's sprite
// tiles and palette become BG tiles and palette row 3, a monster's maps are drawn alone for
// the layer. The unspared form does it only while the effect has a target its spare mask
// leaves, and ends with the target's sprite raised.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "native/monster_tints.h"
#include "render/battle_effect_state.h"
#include "render/char_sheets.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// Direct page.
constexpr uint32_t kTileBaseArgument = 0x02000010;
constexpr uint32_t kSide = 0x02000012;  // from the effect's target pick
constexpr uint32_t kMonsterBit = 0x02000014;
constexpr uint32_t kUnspared = 0x02000022;  // word

constexpr uint32_t kPartyTileBase = 0x12;
constexpr uint32_t kMonsterTileBase = 0x10;
constexpr uint32_t kRowBytes = 32;
constexpr uint32_t kLayerRow3 = wram::kBattleWorkPalette + 3 * kRowBytes;
constexpr uint32_t kPartyRaised = 0x30;
constexpr uint32_t kMonsterRaised = 0x31;

enum class Form { kSpared, kUnspared };

void ClearMainBg1() { wram::kBtlShadowMainLayers.Set(wram::kBtlShadowMainLayers.Get() & 0xFE); }

// The party member's sprite tiles into the BG tiles of the new tile base, its palette into
// work palette row 3 (the copy keeps its row).
void PartyTilesAndPalette(uint32_t p, Form form) {
    EmuMapWrite8(kTileBaseArgument, kPartyTileBase);
    emu::CallNative([] { NBtlChangeBlankTile(kTileBaseArgument); });
    emu::CallNative(NBtlClearVramPage);
    emu::CallNative(NBtlCopyVramTileBlocks);
    emu::Put<16>(emu::kX, kRowBytes * p);
    emu::Put<16>(emu::kY, 0);
    if (form == Form::kSpared) {
        emu::CallNative([p] { GfxBindSheetAnimation(static_cast<int>(p), 1); });
    } else {
        emu::Put<8>(emu::kA, p);
        emu::CallNative(NBtlSetEffectParameter);
    }
    for (uint32_t i = 0; i < kRowBytes; ++i)
        EmuMapWrite8(kLayerRow3 + i, EmuMapRead8(wram::kMemberSpritePalette + kRowBytes * p + i));
}

// Answers the monster's bit (0 for a side byte that names no monster).
uint32_t MonsterBit(uint32_t side) {
    emu::Put<16>(emu::kA, ((side & 0x7F) - 4) & 0xFF);
    BGfxBitMaskOf();
    return emu::Get<8>(emu::kA);
}

void DrawMonsterAlone(uint32_t bit) {
    wram::kBattleBg12TileBase.Set(kMonsterTileBase);
    emu::Put<8>(emu::kA, bit);
    BGfxMonsterEffectNoFlip();
    emu::CallNative(NBtlClearVramPage);
    BGfxUploadTextBufferLow();
}

void ClearEffectNumberBit7() { wram::kBtlMode7Selector.Set(wram::kBtlMode7Selector.Get() & 0x7F); }

}  // namespace

extern "C" {

void BGfxTakeOverTargetLayer() {
    wram::kShownMaskRule.Set(0);
    BAnimRaiseSpritePriority();
    BGfxWaitFrame();
    BGfxClearAndUploadTextBuffer();
    BFxPickEffectTarget();
    const uint32_t side = EmuMapRead8(kSide);
    const uint32_t main = wram::kBtlShadowMainLayers.Get();
    if ((side & 0x80) == 0) {
        ClearMainBg1();
        wram::kBtlShadowBgMode.Set((wram::kBtlShadowBgMode.Get() & 0xE7) | 0x50);
        BFxClearTextBuffers();
        wram::kBtlShadowMainLayers.Set(main);
        PartyTilesAndPalette(side & 3, Form::kSpared);
    } else {
        const uint32_t bit = MonsterBit(side);
        EmuMapWrite8(kMonsterBit, bit);
        ClearMainBg1();
        DrawMonsterAlone(bit);
        BGfxLowerSubjectPriorities();
        BGfxWaitFrame();
        wram::kBtlShadowBgMode.Set(wram::kBtlShadowBgMode.Get() & 0xE7);
        wram::kBtlShadowMainLayers.Set(main);
        emu::Put<8>(emu::kA, bit ^ 0xFF);
        emu::CallNative(NBtlResetTargetTint);
        BGfxWaitFrame();
    }
    ClearEffectNumberBit7();
    BGfxBlendPreset01x04();
}

void BGfxTakeOverUnsparedTargetLayer() {
    const uint32_t unspared = ~wram::kEffectThirdMask.Get() & 0xFFFF;
    EmuMapWrite16(kUnspared, unspared);
    if ((wram::kEffectSecondMask.Get() & unspared) == 0) return;
    wram::kShownMaskRule.Set(0);
    BAnimRaiseSpritePriority();
    BGfxWaitFrame();
    BGfxLowerSubjectPriorities();
    BGfxClearAndUploadTextBuffer();
    BFxPickEffectTarget();
    const uint32_t side = EmuMapRead8(kSide);
    if ((side & 0x80) == 0) {
        PartyTilesAndPalette(side & 3, Form::kUnspared);
    } else {
        DrawMonsterAlone(MonsterBit(side));
        BGfxWaitFrame();
    }
    ClearEffectNumberBit7();
    BGfxRaiseTargetPriority();
    BGfxWaitFrame();
    wram::kBtlShadowBgMode.Set((wram::kBtlShadowBgMode.Get() & 0xF7) | 0x40);
    BGfxBlendPreset01x12();
}

void BGfxRaiseTargetPriority() {
    BFxPickEffectTarget();
    const uint32_t side = EmuMapRead8(kSide);
    if ((side & 0x80) == 0) {
        emu::Put<16>(emu::kY, (side & 3) * 32);
        EmuMapWrite8(wram::kPartyFigureShadowAttribute + emu::Get<16>(emu::kY), kPartyRaised);
    } else {
        emu::Put<16>(emu::kY, (((side & 0x0F) - 4) * 2) & 0xFFFF);
        EmuMapWrite8(wram::kMonsterAttribute + emu::Get<16>(emu::kY), kMonsterRaised);
    }
}

}  // extern "C"
