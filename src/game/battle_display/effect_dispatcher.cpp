// The effect command: prepares the battle screen for one effect, normally or on a cleared
// screen, then runs the effect routine its number selects.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_video.h"
#include "wram/battle.h"
#include "wram/native.h"

extern "C" {
uint8_t BattleMonsterFlipFlag = 0;
uint8_t BattleEffectBg1SizeFlag = 0;
}

namespace {

constexpr EmuByte kEffectNumber = wram::kBtlMode7Selector;  // the started row's byte 10
constexpr EmuByte kBgMode = wram::kBtlShadowBgMode;
constexpr EmuByte kBg1Map = wram::kBtlShadowBg1Map;
constexpr EmuByte kBg3Map = wram::kBtlShadowBg3Map;
constexpr EmuByte kFiguresOnBackground = wram::kShownMaskRule;
constexpr EmuByte kShownMonsterFilter = wram::kMonsterMaskC;
constexpr EmuByte kMonsterLayers = wram::kMonsterSlotCount;
constexpr EmuByte kPartyLayers = wram::kPartySlotCount;
constexpr EmuWord kLayerOffsets[] = {wram::kEffectLayer1OffsetX, wram::kEffectLayer1OffsetY,
                                     wram::kEffectLayer2OffsetX, wram::kEffectLayer2OffsetY};

constexpr uint32_t kColourMathWord = 0x02000010;  // direct page

void CallNative(void (*fn)()) { emu::CallNative(fn); }

void ClearAndUploadTextBuffers() {
    BFxClearTextBuffers();
    BGfxClearTextBufferB();
    BGfxUploadTextBuffer();
}

void ClearLayerOffsets() {
    for (EmuWord w : kLayerOffsets) w.Set(0);
}

void NormalPreparation() {
    emu::Put<8>(emu::kA, wram::kEffectPaletteNumber.Get());
    BAnimLoadEffectPalette();
    CallNative(NBtlSaveAndBlankMaps);
    ClearAndUploadTextBuffers();
    ClearLayerOffsets();
    kBg1Map.Set((kBg1Map.Get() & 0xFC) | BattleEffectLayerBits);
    kBg3Map.Set((kBg3Map.Get() & 0xFC) | BattleEffectLayerBits);
    kBgMode.Set(kBgMode.Get() | 0x50);
    BGfxLowerSubjectPriorities();
}

// The effect's picture takes the whole screen: the figures and the BG1 map are blanked
// over two frames and redrawn on the cleared layers.
void ClearedScreenPreparation() {
    BAnimRaiseSpritePriority();
    kFiguresOnBackground.Set(0);
    kBgMode.Set((kBgMode.Get() & 0xEF) | 0x40);
    kShownMonsterFilter.Set(0xFF);
    CallNative(NBtlSaveAndBlankMaps);
    emu::Put<16>(emu::kY, 0);
    BGfxBlankVramBlock();
    BGfxWaitFrame();
    ClearAndUploadTextBuffers();
    ClearLayerOffsets();
    BGfxWaitFrame();
    BGfxRedrawMonsterMaps();
    BGfxUploadTextBufferLow();
    kBg1Map.Set(BattleEffectLayerBits);
    kBg3Map.Set(0x60 | BattleEffectLayerBits);
    kFiguresOnBackground.Set(1);
    kMonsterLayers.Set(1);
    kPartyLayers.Set(1);
}

}  // namespace

extern "C" {

void BGfxRunEffectCommand() {
    CallNative(NBtlCopyObjectTilesToBg);
    const uint32_t number = kEffectNumber.Get();
    if (BattleEffectIsSummon == 0 && (number & 0x80))
        ClearedScreenPreparation();
    else
        NormalPreparation();
    // Bit 7 asks only for the cleared screen, except in summons, whose numbers go past 127.
    BGfxRunEffectRoutine(number & (BattleEffectIsSummon == 1 ? 0xFF : 0x7F));
}

// Effects without a routine of their own: the layers outside the effect window and the
// colour math at their effect defaults.
void BGfxEffectDefaultPath() {
    BattleDisplayFlags.objectWindowMask = 0x3A;  // the layers shown outside the effect window
    EmuMapWrite16(kColourMathWord, 0x1002);
    emu::Put<8>(emu::kA, 0x04);
    BGfxSetColourMath();
}

}  // extern "C"
