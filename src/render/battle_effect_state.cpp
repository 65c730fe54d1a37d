// The battle effect state and the small hooks that set, query and reset it.
#include "render/battle_effect_state.h"

#include "store/pacing.h"
#include "machine/cpu_state.h"
#include "render/battle_bg.h"
#include "render/battle_overlays.h"
#include "render/programmed_effects.h"
#include "render/quads.h"
#include "render/sketch.h"
#include "render/texture_slots.h"
#include "wram/battle.h"
#include "wram/native.h"

// The values are positional and must follow the record's field order. Type and summon number use
// -1 for none, and NBtlResetMonsterImages returns to the same values.
BattleEffectStateRecord BattleEffectState = {-1, -1, kNoTargetSlot, 0, 0, {}, {}};

namespace {

constexpr int kTargetMaskBits = 12;  // monsters 0-5 and the six bits above them
constexpr int kNoOverlayAlpha = 0, kHalfAlpha = 128;

// Effects whose frames must all be shown.
bool IsPacedEffect(int type) { return type == 89 || type == 176 || type == 234 || type == 251; }
constexpr int kPacingInterval = 3;

// The effect that copies its target's image instead of selecting it.
constexpr int kImageCopyEffect = 300;
// Effects that never select a target.
bool IsTargetlessEffect(int type) { return type >= 337 && type <= 359; }
// Effects that draw their target a second time, as an overlay.
bool IsOverlayEffect(int type) { return type == 13 || type == 140 || type == 247; }
// Effects that carry a parameter for the renderer.
bool IsParameterEffect(int type) { return type == 13 || type == 140 || type == 229; }
bool IsTargetOffsetEffect(int type) { return type == 218 || type == 241; }

constexpr int kAllProgrammedEffects = -1;

// The lowest of bits 0-11 of the mask, -1 when none is set.
int LowestTargetBit(int mask) {
    // Scanning upwards makes the lowest bit win: mask 0x28 has bits 3 and 5 and answers 3.
    for (int i = 0; i < kTargetMaskBits; ++i)
        if (mask & (1 << i)) return i;
    return -1;
}

bool SlotHoldsPicture(int slot) {
    const TextureSlot* s = GfxGetTextureSlot(slot);
    return s != nullptr && s->pixels != nullptr;
}

// The target is half-transparent when every one of the five masks has its bit.
int OverlayAlpha(int slot) {
    // The first monster slot gives 0x01. A slot eight or more past it shifts out of the byte and
    // leaves 0, so its overlay gets alpha 0.
    const uint8_t bit = static_cast<uint8_t>(1u << (slot - kFirstMonsterTextureSlot));
    const uint8_t all = wram::kMonsterPhaseMask.Get() & wram::kMonsterDisplayMask.Get() &
                        wram::kMonsterFigureMask.Get() & wram::kArrangementShown.Get() &
                        wram::kMonsterEffectMask.Get();
    return (all & bit) ? kHalfAlpha : kNoOverlayAlpha;
}

// Reads the bank that the next latch will overwrite, so positions lag one latch behind. A number
// outside the monsters answers 0.
int ReadBank(const uint16_t (&positions)[2][kBattleMonsterCount], int n) {
    if (n < 0 || n >= kBattleMonsterCount) return 0;
    return positions[BattleEffectState.positionBank][n];
}

}  // namespace

// Rebuilds the slot's mesh as a single cell, index 0, with uniform colours and all four corner
// values at 0. The allocation comes before the calls that fill the mesh.
void NBtlFreshMonsterMesh(int slot) {
    GfxSetSlotMeshUserValue(slot, 0);
    GfxAllocSlotMesh(slot, 1, 1);
    GfxFillSlotMeshColorA(slot, 255, 255, 255, 255);
    GfxFillSlotMeshColorB(slot, 0, 0, 0, 0);
    for (int corner = 0; corner < 4; ++corner) GfxSetSlotMeshCorner(slot, 0, corner, 0, 0);
}

extern "C" {

// Restarting the counter makes the first paced step of the new effect reset the frame pacing at
// once. The summon setter restarts the same counter.
void NBtlSetEffectType(int number) {
    BattleEffectState.effectType = number;
    BattleEffectState.effectFrameCounter = 0;
}

void NBtlSetSummonNumber(int number) {
    BattleEffectState.summonNumber = number;
    BattleEffectState.effectFrameCounter = 0;
}

int32_t NBtlGetEffectType() { return BattleEffectState.effectType; }

// Resets the pacing on counts 0, 3, 6 and so on. The counter stands still during effects that are
// not paced.
void NBtlStepEffectPacing() {
    if (!IsPacedEffect(BattleEffectState.effectType)) return;
    if (BattleEffectState.effectFrameCounter % kPacingInterval == 0) AppResetFramePacing();
    ++BattleEffectState.effectFrameCounter;
}

// The effect type must be set before this call, as it decides what the mask does. The old target
// is dropped first, so each early return leaves none selected.
void NBtlPickEffectTarget(int mask) {
    BattleEffectState.targetSlot = kNoTargetSlot;
    const int type = BattleEffectState.effectType;
    const int bit = LowestTargetBit(mask);
    // This effect passes the bare bit number to the sketch code and keeps no target slot.
    if (type == kImageCopyEffect) {
        if (bit >= 0) GfxSetSketchTarget(bit);
        return;
    }
    if (IsTargetlessEffect(type)) return;
    // Bits 6 to 11 are accepted too and give slots past the six monsters.
    if (bit >= 0) BattleEffectState.targetSlot = static_cast<int8_t>(kFirstMonsterTextureSlot + bit);
}

// Picks the target first, then gives it an overlay when the effect calls for one. The overlay is
// created before its colour is set, with the alpha taken from the monster masks.
void NBtlSelectEffectTarget(int mask) {
    NBtlPickEffectTarget(mask);
    const int slot = BattleEffectState.targetSlot;
    if (slot <= 0 || !IsOverlayEffect(BattleEffectState.effectType)) return;
    GfxCreateMeshOverlay(slot);
    GfxSetMeshOverlayColor(255, 255, 255, OverlayAlpha(slot));
}

void NBtlForgetTargetSlot(int slot) {
    if (BattleEffectState.targetSlot == slot) BattleEffectState.targetSlot = kNoTargetSlot;
}

// The overlay goes before the meshes are rebuilt, and slots without pixels are left alone. The
// frame counter is not touched here, since setting a new number clears it.
void NBtlResetMonsterImages() {
    GfxDestroyMeshOverlay();
    for (int slot = kFirstMonsterTextureSlot; slot < kFirstMonsterTextureSlot + kBattleMonsterCount; ++slot) {
        if (!SlotHoldsPicture(slot)) continue;
        NBtlFreshMonsterMesh(slot);
    }
    BattleEffectState.targetSlot = kNoTargetSlot;
    BattleEffectState.effectType = -1;
    BattleEffectState.summonNumber = -1;
}

void NBtlBeginEffect() {
    if (BattleEffectState.effectType == kImageCopyEffect) GfxResetSketch();
}

// Runs the same way for every effect type, so nothing depends on the type still being set.
void NBtlEndEffect() {
    GfxEndBattleBgTransition();
    GfxDeleteProgrammedEffect(kAllProgrammedEffects);
}

// The parameter is read from the emulated A register at the moment of the call, so A must still
// hold it.
void NBtlSetEffectParameter() {
    const int type = BattleEffectState.effectType;
    if (IsParameterEffect(type)) GfxStartMovingCopy(EmuGetAWidth(), type);
}

int NBtlIsTargetOffsetEffect() { return IsTargetOffsetEffect(BattleEffectState.effectType) ? 1 : 0; }

// Both banks are zeroed, so position reads answer 0 until the second latch after this call.
void NBtlClearMonsterPositions() {
    BattleEffectState.positionBank = 0;
    for (auto& bank : BattleEffectState.monsterX)
        for (uint16_t& x : bank) x = 0;
    for (auto& bank : BattleEffectState.monsterY)
        for (uint16_t& y : bank) y = 0;
}

// Writes one bank and then flips, so readers get the other one. Starting from bank 0, the first
// latch fills bank 0 and reads use bank 1; the second fills bank 1 and reads return the first
// latch's values.
void NBtlLatchMonsterPositions() {
    const int bank = BattleEffectState.positionBank;
    for (int n = 0; n < kBattleMonsterCount; ++n) {
        BattleEffectState.monsterX[bank][n] = EmuMapRead16(wram::kMonsterScreenX + 2 * n);
        BattleEffectState.monsterY[bank][n] = EmuMapRead16(wram::kMonsterScreenY + 2 * n);
    }
    BattleEffectState.positionBank = 1 - bank;
}

int NBtlMonsterScreenX(int n) { return ReadBank(BattleEffectState.monsterX, n); }
int NBtlMonsterScreenY(int n) { return ReadBank(BattleEffectState.monsterY, n); }

}  // extern "C"
