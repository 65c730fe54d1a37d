// Monsters drawn as background tiles: the monsters of a mask become rectangles of map words
// in the battle text layer's map, each with a background palette copied from its sprite
// palette; and the blanking of that map.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "render/battle_effect_state.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

using emu::kA;
using emu::kX;

namespace {

// The text layer's map: 19 rows of 32 map words.
constexpr uint32_t kMap = wram::kBattleTextTileBuffer;
constexpr uint32_t kMapColumns = 32, kMapRows = 19, kRowBytes = 2 * kMapColumns;
constexpr uint32_t kMapWords = kMapColumns * kMapRows;

// Direct page.
constexpr uint32_t kWidth = 0x02000010;    // tiles, then bytes
constexpr uint32_t kHeight = 0x02000012;   // rows
constexpr uint32_t kColumn = 0x02000014;
constexpr uint32_t kRow = 0x02000016;
constexpr uint32_t kMapWord = 0x02000018;  // word
constexpr uint32_t kDestination = 0x0200001A;  // word, in bank 0x7E
constexpr uint32_t kColumnBytes = 0x0200001E;
constexpr uint32_t kMask = 0x02000024;

constexpr uint32_t kMonsters = 6;
constexpr uint32_t kPaletteBytes = 32;
constexpr uint32_t kSpritePalettes = wram::kBtlSpriteColours;           // colours 128 on
constexpr uint32_t kBackgroundSlots = wram::kBattleWorkPalette + 2 * 48;  // colours 48 on
// Per monster: the 16-bit address (data bank) of its image record; byte 2 the first tile.
constexpr uint32_t kMonsterImageRecordPointers = 0x0862019E;
constexpr uint32_t kFirstTileByte = 2;
constexpr uint32_t kSheetColumns = 16;  // tile rows of a picture lie 16 tile numbers apart
constexpr uint16_t kFlipBit = 0x4000;   // the horizontal flip bit of an unconverted map word
constexpr uint32_t kCentreColumn = 16;

constexpr uint32_t kFigureSide = wram::kMemberFacing.address;  // + figure
constexpr EmuByte kCentreFigure = wram::kActingMember;
constexpr uint32_t kShownMasks[] = {wram::kArrangementShown.address, wram::kMonsterFigureMask.address,
                                    wram::kMonsterDisplayMask.address};

bool g_saidOffLayer = false;

uint8_t B(uint32_t a) { return EmuMapRead8(a); }
uint32_t DataBankBase() { return EmuBankToRegionBase(EmuRegisterFileHost()[kEmuRegDataBank]); }
bool CentreFigureFacesRight() { return B(kFigureSide + kCentreFigure.Get()) != 0; }

// A rectangle with no tiles, or one that starts right of or below the map, has no part on
// the layer; drawing it would write past the map.
bool OnLayer() {
    return B(kWidth) != 0 && B(kHeight) != 0 && B(kColumn) < kMapColumns && B(kRow) < kMapRows;
}

uint16_t Converted(uint16_t mapWord) {
    emu::Put<16>(kA, mapWord);
    BFxConvertMapWordAttribute();
    return static_cast<uint16_t>(emu::Get<16>(kA));
}

}  // namespace

extern "C" {

void BFxClearTextBufferA() {
    emu::CallNative(NBtlBlankTileWordA);
    const uint32_t blank = emu::Get<16>(kA);
    for (uint32_t n = 0; n < kMapWords; ++n) EmuMapWrite16(kMap + 2 * n, blank);
    emu::LoadImm<16>(kA, 0);
}

void BFxClearTextBuffers() {
    BFxClearTextBufferA();
    BGfxUploadTextBufferLow();
}

void BFxConvertMapWordAttribute() {
    const uint32_t word = emu::Get<16>(kA);
    emu::Put<16>(kA, word >> 8);
    BAnimConvertTileAttribute();
    emu::Put<16>(kA, (emu::Get<8>(kA) << 8) | (word & 0xFF));
}

// The sums are taken whole rather than in bytes, so that no width can wrap a sum below the
// edge and let a row run past the map.
void BFxClipMonsterRect() {
    const uint32_t width = B(kWidth), column = B(kColumn), row = B(kRow);
    uint32_t height = B(kHeight);
    const uint32_t columns = column + width >= kMapColumns ? kMapColumns - column : width;
    if (row + height >= kMapRows) height = kMapRows - row;
    EmuMapWrite16(kHeight, height & 0xFF);
    EmuMapWrite16(kDestination, (kMap + kRowBytes * row + 2 * column) & 0xFFFF);
    EmuMapWrite16(kWidth, (2 * width) & 0xFF);
    EmuMapWrite16(kColumnBytes, (2 * columns) & 0xFF);
}

void BFxDrawMonsterTileMap() {
    if (!OnLayer()) {
        btl::LogOnce(g_saidOffLayer, "text layer monster: empty rectangle or one outside the map; not drawn");
        emu::LoadImm<16>(kA, 0);
        return;
    }
    const uint32_t x = emu::Get<16>(kX);
    const uint32_t tiles = B(kWidth);
    BFxClipMonsterRect();
    bool mirrored;
    if (BattleMonsterFlipFlag)
        mirrored = !CentreFigureFacesRight();
    else
        mirrored = ((B(wram::btl::kMonsterFlipA + x) ^ B(wram::kMonsterFlip + x)) & 1) != 0;

    uint16_t mapWord = EmuMapRead16(kMapWord);
    if (mirrored) mapWord = static_cast<uint16_t>(mapWord + tiles - 1) | kFlipBit;
    const int step = mirrored ? -1 : 1;
    const uint32_t columns = B(kColumnBytes) / 2;
    uint32_t destination = DataBankBase() + EmuMapRead16(kDestination);
    for (uint32_t r = B(kHeight); r > 0; --r) {
        const uint16_t v = Converted(mapWord);
        for (uint32_t c = 0; c < columns; ++c)
            EmuMapWrite16(destination + 2 * c, static_cast<uint16_t>(v + step * static_cast<int>(c)));
        mapWord = static_cast<uint16_t>(mapWord + kSheetColumns);
        destination += kRowBytes;
    }
    emu::Put<16>(kX, x);
    emu::LoadImm<16>(kA, 0);
}

void BFxDrawMonsterImages() {
    const uint32_t mask = B(kMask);
    uint32_t slot = 0;
    for (uint32_t k = 0; k < kMonsters; ++k) {
        if (!(mask & (1u << k))) continue;
        EmuMapWrite8(wram::kMonsterPaletteSlot + 2 * k, slot);
        const uint32_t palette = (B(wram::kMonsterDisplayFlags + 2 * k) >> 1) & 7;
        for (uint32_t j = 0; j < kPaletteBytes; ++j)
            EmuMapWrite8(kBackgroundSlots + kPaletteBytes * slot + j, B(kSpritePalettes + kPaletteBytes * palette + j));
        ++slot;
    }
    for (uint32_t k = 0; k < kMonsters; ++k) {
        if (!(mask & (1u << k))) continue;
        const uint32_t two = 2 * k;
        const uint32_t width = B(wram::kMonsterWidthCells + two);
        uint32_t column = B(wram::kMonsterScreenX + two) >> 3, row = B(wram::kMonsterScreenY + two) >> 3;
        const uint32_t attribute =
            B(wram::kMonsterMapAttrBase + two) | (((B(wram::kMonsterPaletteSlot + two) + 3) * 4) & 0xFF) | 3;
        const uint32_t record = EmuMapRead16(kMonsterImageRecordPointers + two);
        const uint32_t tile = B(DataBankBase() + ((record + kFirstTileByte) & 0xFFFF));
        if (BattleMonsterFlipFlag) {
            row = 0;
            column = CentreFigureFacesRight() ? kCentreColumn : (kCentreColumn - width) & 0xFF;
        }
        EmuMapWrite16(kWidth, width);
        EmuMapWrite16(kHeight, B(wram::kMonsterHeightCells + two));
        EmuMapWrite16(kColumn, column);
        EmuMapWrite16(kRow, row);
        EmuMapWrite16(kMapWord, tile | attribute << 8);
        emu::Put<16>(kX, two);
        BFxDrawMonsterTileMap();
    }
}

void BFxDrawMaskedMonsterImages() {
    const uint32_t kept = emu::Get<16>(kA);
    BFxResetLineWordTable();
    BFxClearTextBufferA();
    uint32_t mask = kept & 0xFF;
    for (uint32_t shown : kShownMasks) mask &= B(shown);
    EmuMapWrite8(kMask, mask);
    emu::Put<8>(kA, mask);
    emu::CallNative([mask] { NBtlSelectEffectTarget(static_cast<int>(mask)); });
    BFxDrawMonsterImages();
}

}  // extern "C"
