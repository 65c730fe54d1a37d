// Effect frames expanded from their cell lists into work RAM before an effect plays: the
// background layers' frames into a tilemap buffer (a 16 x 16-entry block a frame), the
// sprite layer's into two sprite tables (an 84-byte block a frame, the second mirrored),
// and the seven fixed sprite animations into their own blocks.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/flb_effects.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// Direct-page places of the builders.
constexpr uint32_t kCellPointer = 0x02000010;  // long: start offset, bank
constexpr uint32_t kTargetBank = 0x02000016;
constexpr uint32_t kTarget = 0x02000014;       // tilemap and sprite table 1 target offset
constexpr uint32_t kOrigin = 0x02000018;       // sprite X0, Y0
constexpr uint32_t kCellEnd = 0x0200001A;
constexpr uint32_t kTarget2 = 0x0200001C;      // sprite table 2 target offset
constexpr uint32_t kColumnOffset = 0x02000022;
constexpr uint32_t kMirrorColumns = 0x02000028;  // 0 or 0x10
constexpr uint32_t kMirrorFlip = 0x02000029;     // 0 or 0x40
constexpr uint32_t kAttribute = 0x0200002A;
constexpr uint32_t kFixedIndex = 0x02000012;

// Frame cell lists: 16-bit offsets into their bank, one per frame.
constexpr uint32_t kFirstLateFrame = 0x0B84;
constexpr uint32_t kEarlyFrameOffsets = 0x0863F7F9;  // E3:F7F9
constexpr uint32_t kEarlyCellBank = 0x08630000;
constexpr uint32_t kLateFrameOffsets = 0x0867EED2;   // E7:EED2
constexpr uint32_t kLateCellBank = 0x08670000;

constexpr uint32_t kBank7F = 0x02010000;
constexpr uint32_t kTilemapABase = wram::kBattleMapBuffer & 0xFFFF;  // 0xC400
constexpr uint32_t kTilemapBBase = wram::kEffectTilemapB & 0xFFFF;   // 0xE400
constexpr uint32_t kTilemapFrameBytes = 0x200;
// Buffer A runs on into buffer B's cleared area; nothing is built past its end.
constexpr uint32_t kTilemapEnd = kTilemapBBase + 0x1400;
constexpr uint32_t kTilemapFrameCells = 256;

constexpr uint32_t kSpriteTable1 = wram::kAnimCellTable & 0xFFFF;     // 0xCE14
constexpr uint32_t kSpriteTable2 = wram::kAnimCellTableAlt & 0xFFFF;  // 0xD894
constexpr uint32_t kSpriteTableBytes = 0xA80;
constexpr uint32_t kSpriteFrameBytes = 0x54;
constexpr uint32_t kSpriteFrameCells = 20;
constexpr uint32_t kFixedSpritesStart = 0xD5F4;  // the target animation's 24 blocks end here

struct FixedSprites {
    uint16_t animation;
    uint16_t table1;
    uint16_t table2;
};
constexpr FixedSprites kFixedSprites[7] = {
    {0x0042, 0xD798, 0xE218}, {0x0043, 0xD5F4, 0xE074}, {0x0044, 0xD648, 0xE0C8}, {0x0045, 0xD69C, 0xE11C},
    {0x0046, 0xD6F0, 0xE170}, {0x0047, 0xD744, 0xE1C4}, {0x0048, 0xD7EC, 0xE26C},
};

// The column offset of column c in a frame block, normal (index 0-15) or mirrored (16-31).
constexpr uint8_t ColumnOffset(uint32_t index) {
    index &= 0x1F;
    return static_cast<uint8_t>(index < 16 ? 2 * index : 30 - 2 * (index - 16));
}

uint32_t Word(uint32_t address) { return EmuMapRead16(address); }
uint32_t Byte(uint32_t address) { return EmuMapRead8(address); }

// Points the direct-page cell pointer and end offset at the frame's cell list; answers the
// bank base of its cells.
uint32_t LookUpFrame(uint32_t frame) {
    const bool late = frame >= kFirstLateFrame;
    const uint32_t entry = (late ? kLateFrameOffsets + 2 * (frame - kFirstLateFrame) : kEarlyFrameOffsets + 2 * frame);
    const uint32_t bank = late ? kLateCellBank : kEarlyCellBank;
    EmuMapWrite16(kCellPointer, Word(entry));
    EmuMapWrite8(kCellPointer + 2, late ? 0xE7 : 0xE3);
    EmuMapWrite16(kCellEnd, Word(entry + 2));
    return bank;
}

// The frame count of the header, rewritten as its low six bits; a count of 0 would run the
// builders through 255 frames, so it builds nothing.
uint32_t TakeFrameCount() {
    const uint32_t count = wram::kAnimFrameCount.Get() & 0x3F;
    wram::kAnimFrameCount.Set(count);
    if (count == 0) {
        static bool said = false;
        btl::LogOnce(said, "effect animation header with no frames: nothing built");
    }
    return count;
}

// One frame done: the header's first frame moves on and its count down.
void NextFrame() {
    wram::kAnimFirstFrame.Set((wram::kAnimFirstFrame.Get() + 1) & 0xFFFF);
    wram::kAnimFrameCount.Set((wram::kAnimFrameCount.Get() - 1) & 0xFF);
}

// The frames of a header past the space left: the count is used up as a full run uses it.
void SkipFrames(uint32_t left, bool& said, const char* what) {
    btl::LogOnce(said, what);
    wram::kAnimFirstFrame.Set((wram::kAnimFirstFrame.Get() + left) & 0xFFFF);
    wram::kAnimFrameCount.Set(0);
}

// The tilemap body: the header's frames from the target in direct-page word 0x14, with
// the attribute in 0x2A and the facing in 0x28/0x29.
void BuildTilemapFrames() {
    uint32_t left = TakeFrameCount();
    const uint32_t columns = Byte(kMirrorColumns);
    const uint32_t flip = Byte(kMirrorFlip);
    const uint32_t attribute = Byte(kAttribute);
    const uint32_t targetBank = Byte(kTargetBank) == 0x7F ? kBank7F : 0x02000000;
    while (left != 0) {
        const uint32_t target = Word(kTarget);
        if (target < kTilemapABase || target + kTilemapFrameBytes > kTilemapEnd) {
            static bool said = false;
            SkipFrames(left, said, "effect tilemap frames past the tilemap buffers: not built");
            break;
        }
        const uint32_t bank = LookUpFrame(wram::kAnimFirstFrame.Get());
        uint32_t cell = Word(kCellPointer);
        const uint32_t end = Word(kCellEnd);
        for (uint32_t n = 0; n < kTilemapFrameCells && cell != end; ++n, cell = (cell + 2) & 0xFFFF) {
            const uint32_t place = Byte(bank + cell);
            const uint32_t source = Byte(bank + ((cell + 1) & 0xFFFF));
            if (place == 0xFF && source == 0xFF) break;
            const uint32_t column = ColumnOffset((place >> 4) + columns);
            EmuMapWrite16(kColumnOffset, column);
            const uint32_t entry = targetBank + target + (place & 0x0F) * 32 + column;
            emu::Put<8>(emu::kA, ((source & 0x38) << 2) + (source & 7) * 2);
            BAnimEffectTileNumber();
            EmuMapWrite8(entry, emu::Get<8>(emu::kA));
            emu::Put<8>(emu::kA, ((source & 0xC0) ^ flip) | attribute);
            BAnimConvertTileAttribute();
            EmuMapWrite8(entry + 1, emu::Get<8>(emu::kA));
        }
        EmuMapWrite16(kTarget, (target + kTilemapFrameBytes) & 0xFFFF);
        NextFrame();
        --left;
    }
    emu::Put<16>(emu::kA, 0);
}

// How many sprite frames fit from a table-1 target: the target animation's blocks run up
// to the fixed animations' area, a fixed animation has one block.
uint32_t SpriteFramesThatFit(uint32_t target) {
    if (target >= kSpriteTable1 && target < kFixedSpritesStart) return (kFixedSpritesStart - target) / kSpriteFrameBytes;
    if (target >= kFixedSpritesStart && target + kSpriteFrameBytes <= kSpriteTable1 + kSpriteTableBytes) return 1;
    return 0;
}

void BuildSpriteFrames(uint32_t fits) {
    uint32_t left = TakeFrameCount();
    const uint32_t x0 = (wram::kAnimPosition.Get() & 0xFF) * 8 & 0xFF;
    const uint32_t y0 = (wram::kAnimPosition.Get() >> 8) * 8 & 0xFF;
    EmuMapWrite8(kOrigin, x0);
    EmuMapWrite8(kOrigin + 1, y0);
    while (left != 0) {
        if (fits == 0) {
            static bool said = false;
            SkipFrames(left, said, "effect sprite frames past their table blocks: not built");
            break;
        }
        const uint32_t table1 = 0x02000000 + Word(kTarget);
        const uint32_t table2 = 0x02000000 + Word(kTarget2);
        const uint32_t bank = LookUpFrame(wram::kAnimFirstFrame.Get());
        uint32_t cell = Word(kCellPointer);
        const uint32_t end = Word(kCellEnd);
        uint32_t y = 0;
        for (; cell != end; cell = (cell + 2) & 0xFFFF) {
            const uint32_t place = Byte(bank + cell);
            const uint32_t source = Byte(bank + ((cell + 1) & 0xFFFF));
            if (place == 0xFF && source == 0xFF) break;
            if (y == 4 * kSpriteFrameCells) {
                static bool said = false;
                btl::LogOnce(said, "effect sprite frame with more than 20 cells: the rest dropped");
                break;
            }
            const uint32_t x = (place >> 4) * 16;
            const uint32_t row = ((place & 0x0F) * 16 - y0) & 0xFF;
            const uint32_t tile = ((source & 0x38) << 2) + (source & 7) * 2;
            const uint32_t flips = source & 0xC0;
            EmuMapWrite8(table1 + y, (x - x0) & 0xFF);
            EmuMapWrite8(table1 + y + 1, row);
            EmuMapWrite8(table1 + y + 2, tile);
            EmuMapWrite8(table1 + y + 3, flips);
            EmuMapWrite8(table2 + y, (x0 - x - 16) & 0xFF);
            EmuMapWrite8(table2 + y + 1, row);
            EmuMapWrite8(table2 + y + 2, tile);
            EmuMapWrite8(table2 + y + 3, flips ^ 0x40);
            y += 4;
        }
        EmuMapWrite8(table1 + y, 0xFF);
        EmuMapWrite8(table2 + y, 0xFF);
        EmuMapWrite16(kTarget, (Word(kTarget) + kSpriteFrameBytes) & 0xFFFF);
        EmuMapWrite16(kTarget2, (Word(kTarget2) + kSpriteFrameBytes) & 0xFFFF);
        NextFrame();
        --left;
        --fits;
    }
    emu::Put<16>(emu::kA, 0);
}

}  // namespace

extern "C" {

void BFxBuildEffectTilemap() {
    const uint32_t attribute = emu::Get<8>(emu::kA);
    BAnimBuildMaskTiles();
    EmuMapWrite8(kTargetBank, 0x7F);
    EmuMapWrite8(kAttribute, attribute);
    EmuMapWrite16(kTarget, kTilemapABase);
    BuildTilemapFrames();
}

void BAnimBuildEffectTileMap() {
    BAnimSubjectMirror();
    emu::CallNative([] { GfxSetFlbEffectDirection(2, 0, FlbEffectMirror, 1); });
    BAnimClearEffectTileMap();
    EmuMapWrite8(kTargetBank, 0x7F);
    EmuMapWrite8(kAttribute, 0x24);
    EmuMapWrite16(kTarget, kTilemapBBase);
    BuildTilemapFrames();
}

void BFxClearSpriteTables() {
    for (uint32_t x = 0; x < kSpriteTableBytes; x += 2) {
        EmuMapWrite16(wram::kAnimCellTable + x, 0xFFFF);
        EmuMapWrite16(wram::kAnimCellTableAlt + x, 0xFFFF);
    }
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, kSpriteTableBytes);
}

void BFxBuildEffectSpriteTables() {
    BFxClearSpriteTables();
    EmuMapWrite16(kTarget, kSpriteTable1);
    EmuMapWrite16(kTarget2, kSpriteTable2);
    BFxBuildSpriteTableEntries();
}

void BFxBuildSpriteTableEntries() { BuildSpriteFrames(SpriteFramesThatFit(Word(kTarget))); }

void BFxBuildFixedSprites() {
    const uint32_t a = emu::Get<16>(emu::kA);
    const uint32_t index = a & 0xFF;
    if (index >= 7) {
        static bool said = false;
        btl::LogOnce(said, "fixed sprite animation index past the seven: nothing built");
        return;
    }
    EmuMapWrite8(kFixedIndex, 2 * index);
    const FixedSprites& row = kFixedSprites[index];
    emu::Put<16>(emu::kX, row.animation);
    EmuMapWrite16(kTarget, row.table1);
    EmuMapWrite16(kTarget2, row.table2);
    emu::Put<16>(emu::kA, 0);
    BAnimLoadEffectMapRecord();
    BuildSpriteFrames(SpriteFramesThatFit(row.table1));
    emu::Put<16>(emu::kA, a);
}

void BFxBuildFixedSprites0And6() {
    emu::Put<16>(emu::kA, 0);
    BFxBuildFixedSprites();
    emu::Put<16>(emu::kA, 6);
    BFxBuildFixedSprites();
}

void BFxBuildFixedSprites1To6() {
    for (uint32_t a = 1; a != 7; ++a) {
        emu::Put<16>(emu::kA, a);
        BFxBuildFixedSprites();
    }
}

}  // extern "C"
