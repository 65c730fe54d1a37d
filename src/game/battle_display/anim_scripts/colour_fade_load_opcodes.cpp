// Opcodes that fade colours and load pictures while an animation plays: a stepped fade of
// three sprite palettes with the monster images and its red reset, the background's two
// colour sets, and three loaders of tiles and colours.
#include <cstdint>

#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/anim_scripts/palette_opcode_support.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "native/monster_tints.h"
#include "render/battle_bg.h"
#include "wram/battle.h"

namespace {

using anim_script::Advance;
using anim_script::Operand;
using palette_opcodes::WorkColour;

// Arguments of the palette blend and the amounts it leaves prepared.
constexpr uint32_t kBlendOffset = 0x02000010;  // low byte, then the high byte
constexpr uint32_t kBlendCount = 0x02000012;
constexpr uint32_t kPreparedRed = 0x02000022, kPreparedGreen = 0x02000024, kPreparedBlue = 0x02000026;

// The sprite colour groups the fade darkens: colours 128, 144 and 160 on.
constexpr uint8_t kFadeGroups[3] = {0x00, 0x20, 0x40};

// The background's two colour sets, colours 80-127.
constexpr uint16_t kBackgroundSetA[48] = {
    0x0000, 0x31AD, 0x190A, 0x1D2B, 0x296B, 0x2129, 0x1D08, 0x1CE7, 0x18E7, 0x18A5, 0x0823, 0x0C64,
    0x294A, 0x18C6, 0x0CA9, 0x0866, 0x3800, 0x4AF8, 0x3A96, 0x2A34, 0x1DD2, 0x112E, 0x0CA9, 0x0866,
    0x0823, 0x25D4, 0x14ED, 0x10A8, 0x0865, 0x0443, 0x2946, 0x2107, 0x3800, 0x09D3, 0x0CB2, 0x11CB,
    0x1D70, 0x14EC, 0x10A8, 0x0C84, 0x0823, 0x420E, 0x296A, 0x1D70, 0x5273, 0x09D3, 0x0CB2, 0x11CB,
};
constexpr uint16_t kBackgroundSetB[48] = {
    0x0000, 0x0C84, 0x0C44, 0x0C64, 0x1084, 0x0C43, 0x0C62, 0x0C42, 0x0C42, 0x0C43, 0x0823, 0x0823,
    0x0C63, 0x0C43, 0x0823, 0x0823, 0x3800, 0x112E, 0x0CA9, 0x18A7, 0x1485, 0x1444, 0x1443, 0x1023,
    0x0823, 0x0823, 0x1046, 0x0845, 0x0824, 0x0823, 0x7FD4, 0x0823, 0x3800, 0x5230, 0x4914, 0x3DEB,
    0x0C64, 0x0845, 0x0824, 0x0823, 0x0823, 0x0C64, 0x0C44, 0x65B0, 0x1065, 0x0863, 0x0844, 0x0C62,
};

// The fixed tile block and its palette (EF:C8C6, EF:D8C6).
constexpr uint32_t kFixedTilesBank = 0xEF;
constexpr uint32_t kFixedTiles = 0xC8C6;
constexpr uint32_t kFixedTilesBytes = 0x1000;
constexpr uint32_t kFixedTilesVram = 0x2800;
constexpr uint32_t kFixedPalette = 0x086FD8C6;
constexpr uint32_t kDmaCount = 0x02000036;

constexpr uint32_t kEffectGraphicsSet = 0x01A3;

// With the pointer on operand 1: operands 2 (count n) and 3 (start o) as one run of the
// group at A: n colours from byte offset 0x100 + (o + A) mod 256 darkened.
void BAnimBlendSpriteRun() {
    EmuMapWrite8(kBlendOffset, (Operand(2) + emu::Get<8>(emu::kA)) & 0xFF);
    EmuMapWrite8(kBlendOffset + 1, 1);
    EmuMapWrite8(kBlendCount, Operand(1));
    BAnimBlendPalette();
}

void ShowBackgroundSet(int variant, const uint16_t (&set)[48]) {
    emu::CallNative([variant] { GfxShowBattleBgOverlay(variant); });
    for (uint32_t i = 0; i < 48; ++i) EmuMapWrite16(WorkColour(80 + i), set[i]);
}

void BAnimSetBackgroundPalette() {
    Advance(1);
    const uint32_t choice = Operand(0);
    if (choice == 0) {
        ShowBackgroundSet(0, kBackgroundSetA);
        return;
    }
    if (choice >= 2) {
        BAnimRandom();
        if ((emu::Get<8>(emu::kA) & 7) != 0) return;  // one run in eight
    }
    ShowBackgroundSet(1, kBackgroundSetB);
}

}  // namespace

extern "C" {

// 0x80 c n o: the blend levels stepped by c, then n colours at o of the three sprite
// colour groups and the monster images darkened by them.
void BAnimOpcode80() {
    Advance(1);
    emu::Put<16>(emu::kX, wram::kBattleBlendLevels & 0xFFFF);
    BAnimStepTint();
    for (uint8_t group : kFadeGroups) {
        emu::Put<16>(emu::kA, group);
        BAnimBlendSpriteRun();
    }
    emu::CallNative([] { NBtlFadeAllMonsters(kPreparedRed, kPreparedGreen, kPreparedBlue); });
    Advance(2);
}

// 0x81: the fade's red level back to 0.
void BAnimOpcode81() { EmuMapWrite8(wram::kBattleBlendLevels, 0); }

// 0x85 v: the background's colour set: A (v = 0), B (v = 1), or B one run in eight.
void BAnimOpcode85() { BAnimSetBackgroundPalette(); }

// 0x93: the effect graphics set and the large picture's palette.
void BAnimOpcode93() {
    emu::Put<16>(emu::kX, kEffectGraphicsSet);
    BGfxLoadLargeMonsterMode8();
    BGfxLoadPicturePaletteRow3();
}

// 0x94: the fixed tile block to VRAM word 0x2800 and its 16 colours into colours 16-31.
void BAnimOpcode94() {
    emu::CallNative(EmuClearObjVramWindow);
    EmuMapWrite16(kDmaCount, kFixedTilesBytes);
    emu::Put<16>(emu::kX, kFixedTiles);
    emu::Put<16>(emu::kY, kFixedTilesVram);
    emu::Put<8>(emu::kA, kFixedTilesBank);
    BGfxDmaToVram();
    emu::CallNative(NBtlVramWindowOn);
    palette_opcodes::CopyRowToBothPalettes(kFixedPalette, 16);
}

// 0xA8: the monster images reloaded and their tiles sent, the VRAM window off around it.
void BAnimOpcodeA8() {
    emu::CallNative(NBtlVramWindowOff);
    BGfxLoadMonsterImages();
    BGfxUploadMonsterTiles();
    emu::CallNative(NBtlVramWindowOn);
}

}  // extern "C"
