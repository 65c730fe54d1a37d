// Colour and shape effects on the monster pictures' grid meshes (texture slots 4 to 9):
// fades that end in the monster vanishing, tints and flashes, and the per-effect
// distortions (shear, wave, checkerboard split, swing, sink).
//
// The three word addresses name little-endian halfwords in emulated memory holding one
// component each of a 15-bit colour (red, green, blue at their own bit positions).
#pragma once

#include <cstdint>

extern "C" {
// Slot cores: slots other than 4 to 9 do nothing and answer 0. The fade and the darkening
// answer 1 when the monster vanished.
int NBtlFadeSlot(int slot, uint32_t redWord, uint32_t greenWord, uint32_t blueWord);
void NBtlTintSlot(int slot, uint32_t redWord, uint32_t greenWord, uint32_t blueWord);
int NBtlDarkenSlot(int slot, uint32_t redWord, uint32_t greenWord, uint32_t blueWord);

// The same on the effect's target (nothing without one).
void NBtlFadeTarget(uint32_t redWord, uint32_t greenWord, uint32_t blueWord);
void NBtlTintTarget(uint32_t redWord, uint32_t greenWord, uint32_t blueWord);
void NBtlDarkenTarget(uint32_t redWord, uint32_t greenWord, uint32_t blueWord);

void NBtlFadeAllMonsters(uint32_t redWord, uint32_t greenWord, uint32_t blueWord);
void NBtlTintAllMonsters(uint32_t redWord, uint32_t greenWord, uint32_t blueWord);
void NBtlFlashFlaggedMonstersRed();
void NBtlTintFlaggedMonsters();
void NBtlDimFlaggedMonsters();
void NBtlClearMonsterTints();

// Effects on the target, each only under its own effect numbers.
void NBtlResetTargetTint();
void NBtlTintTargetFromPalette();
void NBtlShearTarget();
// (0, 1, 4): a vertical wave 4 degrees a call; (1, 0, 30): horizontal, 30 degrees a call.
void NBtlWaveTarget(int moveX, int moveY, int step);
void NBtlSplitTarget();
void NBtlSwingTarget();
void NBtlStepTargetOverlay();
// monsterOffset: 2 x monster number.
void NBtlSinkMonster(int monsterOffset);
void NBtlStepAnimatedMonsterImage();
// The number of the monster picture file ("battle/monster/mon%03x.tga.gz") for a monster
// graphics number.
int NBtlMonsterImageNumber(int graphicsNumber);
}
