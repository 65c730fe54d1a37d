// After an effect: the battle screen back to its resting state (the moving copy of a party
// member gone), and for the three fading effects the monster fade-out, each named monster
// sinking into a wave while it darkens.
#include <cstdint>
#include <initializer_list>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "native/battle_video.h"
#include "native/monster_tints.h"
#include "render/battle_overlays.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr EmuByte kEffectNumber = wram::kBtlMode7Selector;  // the started row's byte 10
constexpr EmuByte kShownMonsterFilter = wram::kMonsterMaskC;
constexpr EmuByte kFiguresOnBackground = wram::kShownMaskRule;
constexpr EmuByte kDisplayLayers = wram::kBtlShadowMainLayers;
constexpr EmuByte kTileBases = wram::kBattleBg12TileBase;
constexpr EmuByte kBgMode = wram::kBtlShadowBgMode;
constexpr EmuByte kLayerScrollMode = wram::kBtlLayerScrollMode;
constexpr EmuByte kPresentMonsters = wram::kArrangementShown;
constexpr EmuByte kDisplayedMonsters = wram::kMonsterFigureMask;
constexpr EmuByte kFadeIndex = wram::kEffectSecondMask.Low();
constexpr EmuByte kFadeMask{wram::kEffectSecondMask.address + 1};
constexpr uint32_t kFadePalette = wram::kBattleWorkPalette + 3 * 32;  // colours 48-63
constexpr uint32_t kWaveOffsets = wram::kBtlLayerScrollSource;       // + 4k
constexpr uint32_t kWaveComplements = wram::kBtlLayerScrollSource + 0x40;
constexpr uint32_t kPartyAttribute = wram::kPartyFigureShadowAttribute;  // + 32 p
constexpr EmuWord kLayerOffsets[] = {wram::kEffectLayer1OffsetX, wram::kEffectLayer1OffsetY,
                                     wram::kEffectLayer2OffsetX, wram::kEffectLayer2OffsetY};

constexpr uint32_t kFadeSound = 0xBE;
constexpr uint32_t kWaveAngleEnd = 64;

// Direct page.
constexpr uint32_t kSubject = 0x02000010;
constexpr uint32_t kColourMathWord = 0x02000010;
constexpr uint32_t kBlendRed = 0x02000014;
constexpr uint32_t kBlendGreen = 0x02000016;
constexpr uint32_t kBlendBlue = 0x02000018;
constexpr uint32_t kStepRed = 0x02000022;
constexpr uint32_t kStepGreen = 0x02000024;
constexpr uint32_t kStepBlue = 0x02000026;
constexpr uint32_t kSineFactor = 0x02000024;
constexpr uint32_t kWaveOffset = 0x02000028;
constexpr uint32_t kRecordPointer = 0x02000078;  // word, in the data bank

void ClearFigureTables() {
    EmuMapWrite16(kColourMathWord, 0);
    emu::Put<16>(emu::kA, 0);
    BAnimInitFigureTables();
}

// The action record's monster bits of its second combatant mask.
uint32_t RecordMonsterMask() {
    const uint32_t record = EmuMapRead16(kRecordPointer);
    return EmuMapRead8(EmuLongToAddress((record + 5) & 0xFFFF, EmuRegisterFileHost()[kEmuRegDataBank]));
}

void WaveOut(uint32_t bit) {
    BattleMonsterFlipFlag = 0;
    emu::Put<8>(emu::kA, bit);
    BFxDrawMaskedMonsterImages();
    BFxResetSubjectSprite();
    BGfxUploadTextBufferLow();
    BGfxWaitFrame();
    wram::kFadeWaveAngle.Set(0);
    EmuMapWrite8(kSubject, 0x80);
    emu::Put<8>(emu::kA, kFadeSound);
    BAnimRequestSoundEffect();
    while (wram::kFadeWaveAngle.Get() < kWaveAngleEnd) {
        BGfxWaitFrame();
        EmuMapWrite16(kSineFactor, 0x0010);
        emu::Put<8>(emu::kA, wram::kFadeWaveAngle.Get());
        BAnimScaledSine();
        BFxSetWaveLineOffsets();
        BFxDarkenFadePalette();
        emu::CallNative(NBtlShearTarget);
        wram::kFadeWaveAngle.Set(wram::kFadeWaveAngle.Get() + 2);
    }
    EmuMapWrite16(kWaveOffset, 0);
    BFxSetWaveLineOffsets();
    kPresentMonsters.Set(kPresentMonsters.Get() & kDisplayedMonsters.Get() & kShownMonsterFilter.Get());
    BFxClearTextBuffers();
}

}  // namespace

extern "C" {

void BFxFinishEffectDisplay() {
    // The half-transparent copy of a party member that the effect's layer take-over started
    // (effect types 13, 140 and 229) drifts only while that effect plays: it ends here,
    // where every effect ends, with the figures going back to their own priorities.
    GfxResetMovingCopy();
    kShownMonsterFilter.Set(0xFF);
    BAnimRaiseSpritePriority();
    kFiguresOnBackground.Set(0);
    BGfxWaitFrame();
    kDisplayLayers.Set(0x12);
    BGfxWaitFrame();
    kTileBases.Set(0x14);
    wram::kBtlLayerScrollFromBack.Set(0);
    wram::kBtlShadowBg1Map.Set(0x00);
    wram::kBtlShadowBg3Map.Set(0x60);
    BFxClearTextBuffers();
    BGfxClearTextBufferB();
    BGfxUploadTextBuffer();
    wram::kEffectLayer1OffsetX.Set(0);
    wram::kEffectLayer1OffsetY.Set(0);
    kDisplayLayers.Set(0x17);
    kBgMode.Set((kBgMode.Get() & 0xAF) | 0x08);
    emu::CallNative(NBtlRestoreMaps);
    BGfxWaitFrame();
    for (EmuWord w : kLayerOffsets) w.Set(0);
    ClearFigureTables();
    // The native display's effect window state at its battle-entry values: no layers
    // outside the window, the full window word, BG1 keeping its size bits.
    BattleDisplayFlags.objectWindowMask = 0;
    BattleDisplayFlags.defaultBlendAlpha = 0x1F1F;
    BattleEffectBg1SizeFlag = 0;
    ppu::kW12Sel.Set(0x33);
    ppu::kW34Sel.Set(0x33);
    wram::kBtlWindowRequest.Set(0);
    BGfxResetWindowTablesLong();
    kShownMonsterFilter.Set(0xFF);
    const uint32_t number = kEffectNumber.Get();
    if (number == 0x6B || number == 0x45 || number == 0x0B) BFxFadeOutMonsters();
    BattleDisplayFlags.window0Request = 0;  // the effect window no longer asked for
    kTileBases.Set(0x14);
    kDisplayLayers.Set(0x17);
    emu::Put<8>(emu::kA, 0x17);
}

void BFxFadeOutMonsters() {
    BGfxBlendPresetEightLayersLong();
    kTileBases.Set(0x10);
    kLayerScrollMode.Set(6);
    emu::Put<16>(emu::kA, 0);
    emu::CallNative(NBtlClearVramPage);
    kFadeMask.Set(RecordMonsterMask());
    kFadeIndex.Set(0);
    kFiguresOnBackground.Set(0);
    BGfxWaitFrame();
    for (uint32_t i = 0; i < 6; kFadeIndex.Set(++i)) {
        BGfxWaitFrame();
        const uint32_t bit = kFadeMask.Get() & (1u << i);
        if (bit) WaveOut(bit);
    }
    BGfxWaitFrame();
    BFxClearTextBuffers();
    wram::kEffectLayer1OffsetX.Set(0);
    wram::kEffectLayer1OffsetY.Set(0);
    ClearFigureTables();
    kLayerScrollMode.Set(3);
}

void BFxDarkenFadePalette() {
    // An amount of 1 for each field: only the low five bits count.
    for (uint32_t a : {kBlendRed, kBlendGreen, kBlendBlue}) EmuMapWrite16(a, 0x00E1);
    BAnimPrepareBlend();
    for (uint32_t c = 0; c < 16; ++c) {
        emu::Put<16>(emu::kA, EmuMapRead16(kFadePalette + 2 * c));
        BAnimBlendColour();
        EmuMapWrite16(kFadePalette + 2 * c, emu::Get<16>(emu::kA));
    }
    emu::CallNative([] { NBtlDarkenTarget(kStepRed, kStepGreen, kStepBlue); });
}

void BFxSetWaveLineOffsets() {
    const uint32_t w = EmuMapRead16(kWaveOffset);
    for (uint32_t k = 0; k < 16; ++k) {
        EmuMapWrite16(kWaveOffsets + 4 * k, w);
        EmuMapWrite16(kWaveComplements + 4 * k, w ^ 0xFFFF);
    }
}

void BFxResetSubjectSprite() {
    BAnimCurrentSubject();
    const uint32_t subject = EmuMapRead8(kSubject);
    if (!(subject & 0x80)) EmuMapWrite8(kPartyAttribute + 32 * subject, 0x30);
}

}  // extern "C"
