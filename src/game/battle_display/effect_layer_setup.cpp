// The layers of a started magic or summon row: the target animation's sprite frames, the
// two background layers' tilemap frames, the fixed sprite animations, the palette rows,
// the target mask and the facing; each layer's position, file loading and mirroring are
// handed to the layout effect that runs beside it.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/flb_effects.h"
#include "render/monster_image.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kTargetCode = 0x02000012;
constexpr uint32_t kMirrorColumns = 0x02000028;
constexpr uint32_t kActionRecord = 0x02000078;  // pointer to the current action display record

constexpr uint32_t kNoAnimation = 0xFFFF;
// These two layouts load their sprite and layer 1 files even while the files are held.
constexpr int32_t kLayoutsWithOwnFiles[] = {0x58, 0x5B};
// Layer 1 animations that face the effect's target rather than its subject.
constexpr uint32_t kTargetFacingAnimations[] = {0x0225, 0x003C, 0x0216, 0x003B};
constexpr uint32_t kSubjectFacingAttribute = 0x2C;
constexpr uint32_t kTargetFacingAttribute = 0x2E;

bool LoadsLayerFiles() {
    for (int32_t n : kLayoutsWithOwnFiles)
        if (MagicLayoutNumber == n) return true;
    return wram::kFlbLayerFilesHeld.Get() == 0;
}

// The header of an animation through X; answers its position word.
uint32_t LoadHeader(uint32_t animation) {
    emu::Put<16>(emu::kX, animation);
    BAnimLoadEffectMapRecord();
    return wram::kAnimPosition.Get();
}

void PlaceLayoutLayer(int layer, uint32_t position) {
    emu::CallNative([&] { GfxSetFlbEffectLayerOffset(layer, position & 0xFF, position >> 8); });
}

void LoadLayoutLayer(int layer) {
    emu::CallNative([&] { GfxLoadFlbEffectLayer(layer); });
}

bool IsTargetFacing(uint32_t animation) {
    for (uint32_t a : kTargetFacingAnimations)
        if (animation == a) return true;
    return false;
}

// The header of a layer's animation (none: false), its position kept and handed to the
// layout layer, and that layer's files loaded when `loads`.
bool StartLayer(EmuWord animation, EmuWord kept, int layer, bool loads) {
    const uint32_t number = animation.Get();
    if (number == kNoAnimation) return false;
    const uint32_t position = LoadHeader(number);
    kept.Set(position);
    PlaceLayoutLayer(layer, position);
    if (loads) LoadLayoutLayer(layer);
    return true;
}

void SetUpTargetAnimation() {
    if (StartLayer(wram::kEffectTargetAnimation, wram::kTargetLayerPosition, 0, LoadsLayerFiles())) BFxBuildEffectSpriteTables();
}

void SetUpLayer1() {
    if (!StartLayer(wram::kEffectLayer1Animation, wram::kLayer1Position, 1, LoadsLayerFiles())) return;
    uint32_t attribute = kSubjectFacingAttribute;
    if (IsTargetFacing(wram::kEffectLayer1Animation.Get())) {
        BFxChooseEffectFacing();
        attribute = kTargetFacingAttribute;
    } else {
        BAnimSubjectMirror();
        emu::CallNative([] { GfxSetFlbEffectDirection(1, 0, FlbEffectMirror, 1); });
    }
    emu::Put<8>(emu::kA, attribute);
    BFxBuildEffectTilemap();
    BFxPlaceEffectLayer1();
}

void SetUpLayer2() {
    // No exempt layouts here: held files are never loaded for layer 2.
    if (!StartLayer(wram::kEffectLayer2Animation, wram::kLayer2Position, 2, wram::kFlbLayerFilesHeld.Get() == 0)) return;
    BAnimBuildEffectTileMap();
    BAnimEffectLayerScroll();
}

}  // namespace

extern "C" {

void BFxSetUpEffectLayers() {
    wram::kEffectRowByte9Copy.Set(wram::kEffectRowByte9.Get());
    BFxClearAnimSlots();
    SetUpTargetAnimation();
    BFxCloseMessageWindow();
    SetUpLayer1();
    SetUpLayer2();
    const uint32_t group = wram::kEffectSpriteGroupAnimation.Get();
    if (group != kNoAnimation) wram::kSpriteGroupPosition.Set(LoadHeader(group));
    BFxBuildFixedSprites0And6();
    emu::Put<8>(emu::kA, wram::kEffectSpritePaletteRow.Get());
    BAnimLoadEffectPaletteHigh();
    wram::kEffectPaletteNumber.Set(wram::kEffectRowPalette.Get());
    emu::Put<8>(emu::kA, wram::kEffectLayerPaletteRow.Get());
    BAnimLoadEffectPaletteLow();
    BFxSetEffectTargetMask();
    // The effect's large picture (a summoned creature) faces the same way.
    emu::CallNative([] { GfxSetMonsterImageMirror(FlbEffectMirror); });
}

void BFxClearAnimSlots() {
    for (uint32_t x = 0; x < wram::kAnimSlotPlaneBytes; ++x) {
        EmuMapWrite8(wram::kAnimSlotPlaneB + x, 0);
        EmuMapWrite8(wram::kAnimSlotPlaneC + x, 0);
        EmuMapWrite8(wram::kAnimSlotPlaneD + x, 0);
        EmuMapWrite8(wram::kAnimSlotPlaneA + x, 0);
    }
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, wram::kAnimSlotPlaneBytes);
}

void BFxChooseEffectFacing() {
    BAnimCurrentSubject();
    BAnimSelectEffectSide();
    BAnimSetMirror(BAnimFigureMirrored(EmuMapRead8(kTargetCode)));
}

void BFxPlaceEffectLayer1() {
    const uint32_t position = wram::kLayer1Position.Get();
    const uint32_t x = (position & 0xFF) * 8;
    wram::kEffectLayer1ReferenceX.Set((EmuMapRead8(kMirrorColumns) == 0 ? x : 0x100 - x) & 0xFFFF);
    wram::kEffectLayer1ReferenceY.Set((position >> 8) * 8);
    emu::Put<16>(emu::kA, 0);
}

void BFxSetEffectTargetMask() {
    uint32_t mask = 0;
    if (wram::kFollowUpEffect.Get() == 0) {
        const uint32_t record = 0x02000000 + EmuMapRead16(kActionRecord);
        for (uint32_t y = 10; y <= 13; ++y) {
            if (EmuMapRead8(record + y) != 0) mask |= 0x10;
            mask >>= 1;
        }
    }
    wram::kEffectTargetMask.Set(mask);
    wram::kEffectTargetMaskHigh.Set(0);
}

}  // extern "C"
