// The battle effect state the native battle routines keep outside emulated memory: the
// running effect and summon, the texture slot of the effect's target, a frame counter of
// the effect, and the six monsters' screen positions, double-buffered so that the
// renderer always draws a complete set.
//
// The register hooks here read A, X and Y and never touch the emulated flags; the
// renderer and the sprite conversion call the readers as plain host functions.
#pragma once

#include <cstdint>

inline constexpr int kBattleMonsterCount = 6;
inline constexpr int kFirstMonsterTextureSlot = 4;  // monster n is drawn from slot 4 + n
inline constexpr int8_t kNoTargetSlot = -1;         // 255 as a byte

struct BattleEffectStateRecord {
    int32_t effectType;    // offset of the effect's 15-byte record / 15; -1 none
    int32_t summonNumber;  // the same for summons; -1 none
    int8_t targetSlot;     // 4 + monster bit of the effect's target; 0 or below: none
    int32_t effectFrameCounter;
    int32_t positionBank;  // the bank the next latch writes; readers read the other
    uint16_t monsterX[2][kBattleMonsterCount];
    uint16_t monsterY[2][kBattleMonsterCount];
};

extern BattleEffectStateRecord BattleEffectState;

// Gives a monster picture's slot a fresh single white cell: user value 0, multiply colour
// white, no add colour, no corner offsets. The allocation keeps a grid of the same size as
// it is, so a picture that already had one cell is set back here.
void NBtlFreshMonsterMesh(int slot);

extern "C" {
void NBtlSetEffectType(int number);
void NBtlSetSummonNumber(int number);
int32_t NBtlGetEffectType();
// Keeps the host from skipping frames of the few effects that must show every frame.
void NBtlStepEffectPacing();
void NBtlPickEffectTarget(int mask);
// Picks the target from the lowest of mask bits 0-11 (0: none) and, for the effects that
// draw it twice, lays the target's overlay over it.
void NBtlSelectEffectTarget(int mask);
void NBtlForgetTargetSlot(int slot);
// Resets the monster meshes, the target and the effect and summon numbers.
void NBtlResetMonsterImages();
void NBtlBeginEffect();
void NBtlEndEffect();
// A (width-masked): the parameter of the effects that carry one (13, 140, 229).
void NBtlSetEffectParameter();
// 1 while the effect shifts its target's picture by the words at 0x02007AF0/2 (218, 241).
int NBtlIsTargetOffsetEffect();
void NBtlClearMonsterPositions();
void NBtlLatchMonsterPositions();
// Screen position of monster n (0 to 5) as the latch before the latest one took it; the
// renderer draws the monster at (x - 8, y - 31).
int NBtlMonsterScreenX(int n);
int NBtlMonsterScreenY(int n);
}
