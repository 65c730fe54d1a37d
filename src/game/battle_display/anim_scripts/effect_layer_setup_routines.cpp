// The pictures behind a battle effect: the layout effect's layers, the effect map records
// and the facing their tile maps are built with, the blank mask tile buffers and the
// effect's 8-colour palettes.
#include <cstdint>

#include "game/battle_display/anim_scripts/palette_opcode_support.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/bios.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "native/flb_effects.h"
#include "render/char_sheets.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using palette_opcodes::CopyColour;
using palette_opcodes::CopyEffectPalette;
using palette_opcodes::WorkColour;

constexpr uint32_t kEffectMapRecords = 0x0863E81B;  // E3:E81B, 6 bytes a record
constexpr uint32_t kEffectMapRecordBytes = 6;

// Direct-page places of the mirror state and of the tile map builder.
constexpr uint32_t kSubjectCode = 0x02000010;
constexpr uint32_t kMirrorColumns = 0x02000028;  // 0 or 0x10: added to a piece's column
constexpr uint32_t kMirrorFlip = 0x02000029;     // 0 or 0x40: the horizontal flip toggled
constexpr uint32_t kDestination = 0x02000014;    // offset of the map entry's block
constexpr uint32_t kTileMapBank = 0xE400;        // buffer B: its tiles lie 0x80 further on

constexpr uint32_t kMaskTileBytes = 0x2000;      // four buffers of 2048 bytes
constexpr uint32_t kEffectTileMapBytes = 0x1400;
constexpr uint32_t kEffectMapVramWord = 0x6000;
constexpr uint32_t kEffectMapVramWords = 0x400;

// Direct-page words of the grey routine: first and end (exclusive) byte offsets.
constexpr uint32_t kGreyFrom = 0x02000018;
constexpr uint32_t kGreyEnd = 0x0200001A;

// The work palette's colours from `first` up to `end` turned grey.
void Grey(uint32_t first, uint32_t end) {
    EmuMapWrite16(kGreyFrom, 2 * first);
    EmuMapWrite16(kGreyEnd, 2 * end);
    BAnimScalePalette();
}

bool Monochrome() { return wram::kMonochrome.Get() != 0; }

// The entry in A (its low byte: the table has 256 entries) into 8 colours of both palettes
// from each of the first colours given.
template <int N>
void LoadEffectColours(const uint32_t (&firsts)[N]) {
    const uint32_t entry = emu::Get<8>(emu::kA);
    for (uint32_t first : firsts) {
        CopyEffectPalette(entry, WorkColour(first));
        CopyEffectPalette(entry, CopyColour(first));
    }
}

void LoadLayoutLayer(int layer) {
    emu::CallNative([layer] { GfxLoadFlbEffectLayer(layer); });
}

}  // namespace

bool BAnimFigureMirrored(uint32_t code) {
    code &= 0xFF;
    if ((code & 0x80) == 0) return EmuMapRead8(wram::btl::kPartyNumberFlip + code) != 0;
    // Monster m: its two facing bytes agree in bit 0 when it faces the party.
    const uint32_t m = ((code & 0x7F) - 4) & 0xFF;
    return ((EmuMapRead8(wram::btl::kMonsterFlipA + 2 * m) ^ EmuMapRead8(wram::kMonsterFlip + 2 * m)) & 1) == 0;
}

void BAnimSetMirror(bool mirrored) {
    EmuMapWrite8(kMirrorColumns, mirrored ? 0x10 : 0);
    EmuMapWrite8(kMirrorFlip, mirrored ? 0x40 : 0);
    FlbEffectMirror = mirrored ? -1 : 1;
}

extern "C" {

int32_t FlbEffectMirror = 1;

void BAnimLoadFlbLayerObj() { LoadLayoutLayer(0); }
void BAnimLoadFlbLayerBg1() { LoadLayoutLayer(1); }
void BAnimLoadFlbLayerBg3() { LoadLayoutLayer(2); }

void BAnimLoadEffectMapRecord() {
    const uint32_t record = kEffectMapRecords + kEffectMapRecordBytes * (emu::Get<16>(emu::kX) & 0x7FFF);
    palette_opcodes::CopyBytes(record, wram::kAnimFrameCount.address, kEffectMapRecordBytes);
    emu::Put<16>(emu::kA, 0);
}

void BAnimSubjectMirror() {
    BAnimCurrentSubject();
    BAnimSetMirror(BAnimFigureMirrored(EmuMapRead8(kSubjectCode)));
}

void BAnimEffectLayerScroll() {
    const uint32_t position = wram::kLayer2Position.Get();
    const uint32_t x = (position & 0xFF) * 8;
    wram::kEffectLayer2ReferenceX.Set((EmuMapRead8(kMirrorColumns) == 0 ? x : 0x100 - x) & 0xFFFF);
    wram::kEffectLayer2ReferenceY.Set((position >> 8) * 8);
    emu::Put<16>(emu::kA, 0);
}

void BAnimEffectTileNumber() {
    if (EmuMapRead16(kDestination) >= kTileMapBank) emu::Put<8>(emu::kA, (emu::Get<8>(emu::kA) + 0x80) & 0xFF);
}

void BAnimConvertTileAttribute() {
    const uint32_t a = emu::Get<8>(emu::kA);
    const uint32_t palette = (a >> 2) & 7, vertical = a >> 7, horizontal = (a >> 6) & 1;
    emu::Put<8>(emu::kA, 0x80 | palette << 4 | vertical << 3 | horizontal << 2 | (a & 3));
}

void BAnimBuildMaskTiles() {
    emu::CallNative(NBtlBlankTileWordA);
    const uint32_t blank = emu::Get<16>(emu::kA);
    emu::CallNative([] { GfxBindSheetAnimation(-1, 0); });
    for (uint32_t i = 0; i < kMaskTileBytes; i += 2) EmuMapWrite16(wram::kBattleMapBuffer + i, blank);
    emu::Put<16>(emu::kA, 0);
}

void BAnimClearEffectTileMap() {
    emu::CallNative(NBtlBlankTileWordB);
    emu::Put<16>(emu::kX, kEffectTileMapBytes);
    EmuFillWithA(wram::kEffectTilemapB);
    emu::Put<16>(emu::kX, kEffectMapVramWord);
    emu::Put<16>(emu::kY, kEffectMapVramWords);
    BAnimClearVramWords();
}

void BAnimClearVramWords() {
    emu::Put<16>(emu::kA, 0);
    emu::CallNative(NBtlFillVram);
    emu::Put<16>(emu::kA, 0);
}

void BAnimLoadEffectPalette() {
    LoadEffectColours({48, 56, 64, 72});
    if (Monochrome()) Grey(48, 64);
}

void BAnimLoadEffectPaletteLow() {
    LoadEffectColours({16});
    BAnimMonochromeEffectColours();
}

void BAnimMonochromeEffectColours() {
    if (Monochrome()) Grey(16, 20);
}

void BAnimLoadEffectPaletteHigh() {
    LoadEffectColours({176, 184});
    if (Monochrome()) Grey(176, 192);
}

}  // extern "C"
