// The map's colours and the state of its three animations: background and sprite
// palettes into both field palette copies, the animated tiles' records and first frames,
// the layer-3 animation record and graphics, and the two palette animation records.
#include <cstdio>
#include <cstring>

#include "game/maps/map_loading.h"
#include "game/maps/map_transfers.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "render/char_sheets.h"
#include "render/sheet_upload.h"
#include "wram/field.h"
#include "wram/maps.h"

namespace {

constexpr uint32_t kBgPalettes = 0x0873AEDE;      // 256 bytes a palette number
constexpr uint32_t kSpritePalette = 0x086FD8E6;   // 256 bytes, every map
constexpr uint32_t kTileFrameBank = 0x08540000;   // frames of the animated tiles
constexpr uint32_t kTileFrameBankByte = 0xD4;
constexpr uint32_t kBg3AnimationTable = 0x0875B888;  // 3 bytes a number, the low word used
constexpr uint32_t kBg3AnimationBank = 0xF5;
constexpr uint32_t kBg3AnimationBase = 0x9000;

constexpr uint32_t kPaletteBytes = 256;
constexpr uint32_t kTileAnimationRecords = 8;
constexpr uint32_t kTileAnimationRecordSize = 13;
constexpr uint32_t kFirstFrameTiles = 16;
constexpr uint32_t kTileBytes = 128;
constexpr uint32_t kTileAnimationWordAddress = 0x2800;
constexpr uint32_t kTileAnimationSetCount = 24;
constexpr uint32_t kBg3AnimationCount = 6;
constexpr uint32_t kPaletteAnimationCount = 10;
constexpr uint8_t kEmptyPaletteRecord = 0x80;

// The program's animation tables, one block in the order the loaders' offsets assume: a
// tile animation set may run past its own records into the tables after them (set 20
// starts where the records end, and sixteen records are read for the first frames). Each
// table below is named by its offset in the block.
constexpr uint32_t kTileAnimationFrames = 0;
constexpr uint32_t kTileAnimationFramesBytes = 1440;  // 144 records of five halfwords
constexpr uint32_t kBg3AnimationSets = kTileAnimationFrames + kTileAnimationFramesBytes;
constexpr uint32_t kBg3AnimationFrames = kBg3AnimationSets + 16;
constexpr uint32_t kPaletteAnimationSets = kBg3AnimationFrames + 6 * 20;
constexpr uint32_t kAnimationTablesBytes = kPaletteAnimationSets + 10 * 12;

constexpr uint16_t kTileAnimationSets[kTileAnimationSetCount] = {
    0, 80, 160, 240, 320, 400, 480, 560, 580, 660, 740, 820, 820, 900, 1060, 1170, 1250, 820, 1360, 820, 1440, 0, 0, 0};

struct AnimationTables {
    uint8_t bytes[kAnimationTablesBytes];
};

// The records of the frame table the program carries itself; the others stay 0 until a
// full table is given: set 0's first record, a still tile, and one that runs backwards.
void PutKnownTileAnimationRecords(AnimationTables& t) {
    struct Record {
        uint32_t number;
        uint16_t words[5];  // speed, frames 1-4
    };
    constexpr Record kKnown[] = {{0, {0x0100, 0x0000, 0x0080, 0x0100, 0x0180}},
                                 {32, {0x0400, 0x1B00, 0x1B00, 0x1B00, 0x1B00}},
                                 {108, {0x0080, 0x7980, 0x7900, 0x7880, 0x7800}}};
    for (const Record& r : kKnown)
        for (uint32_t i = 0; i < 5; ++i) {
            const uint32_t at = kTileAnimationFrames + 10 * r.number + 2 * i;
            t.bytes[at] = static_cast<uint8_t>(r.words[i]);
            t.bytes[at + 1] = static_cast<uint8_t>(r.words[i] >> 8);
        }
}

AnimationTables MakeAnimationTables() {
    AnimationTables t{};
    PutKnownTileAnimationRecords(t);
    const uint16_t bg3Sets[8] = {0, 20, 40, 60, 80, 100, 120, 0};
    const uint16_t bg3Frames[6][10] = {
        {0x0100, 0x0700, 0x0000, 0x0700, 0x0E00, 0x1500, 0x0000, 0x0700, 0x0E00, 0x1500},
        {0x0100, 0x0300, 0x0000, 0x0300, 0x0600, 0x0900, 0x0000, 0x0300, 0x0600, 0x0900},
        {0x0100, 0x0180, 0x0000, 0x0180, 0x0300, 0x0480, 0x0600, 0x0780, 0x0900, 0x0A80},
        {0x0200, 0x0500, 0x0000, 0x0500, 0x0000, 0x0500, 0x0000, 0x0500, 0x0000, 0x0500},
        {0x0040, 0x0300, 0x0000, 0x0300, 0x0600, 0x0900, 0x0C00, 0x0F00, 0x1200, 0x1500},
        {0x0080, 0x0780, 0x0000, 0x0780, 0x0F00, 0x1680, 0x0000, 0x0780, 0x0F00, 0x1680},
    };
    const uint8_t paletteSets[10][12] = {
        {0x14, 0x04, 0x02, 0x0A, 0x00, 0x00, 0x14, 0x04, 0x8E, 0x0A, 0x00, 0x00},
        {0x14, 0x10, 0xC2, 0x0E, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x14, 0x10, 0x62, 0x04, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x28, 0x10, 0xC0, 0x1E, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x24, 0x30, 0xA0, 0x1E, 0x00, 0x01, 0x24, 0x30, 0xE0, 0x0E, 0x80, 0x01},
        {0x14, 0x10, 0x02, 0x06, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x3F, 0x04, 0xBA, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x3F, 0x10, 0xA2, 0x10, 0x00, 0x00, 0x3F, 0x08, 0x22, 0x00, 0x00, 0x00},
        {0x3F, 0x10, 0x3E, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00},
    };
    auto put16 = [&](uint32_t at, uint16_t v) {
        t.bytes[at] = static_cast<uint8_t>(v);
        t.bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    for (uint32_t i = 0; i < 8; ++i) put16(kBg3AnimationSets + 2 * i, bg3Sets[i]);
    for (uint32_t r = 0; r < 6; ++r)
        for (uint32_t i = 0; i < 10; ++i) put16(kBg3AnimationFrames + 20 * r + 2 * i, bg3Frames[r][i]);
    std::memcpy(t.bytes + kPaletteAnimationSets, paletteSets, sizeof paletteSets);
    return t;
}

AnimationTables g_animationTables = MakeAnimationTables();

uint32_t Table16(uint32_t at) { return g_animationTables.bytes[at] | g_animationTables.bytes[at + 1] << 8; }

// Numbers past the program's tables read other data as records; such a map gets no
// animation of that kind, and says so once per number.
void NoteNoAnimation(const char* kind, uint32_t number) {
    static uint32_t s_said[3] = {~0u, ~0u, ~0u};
    const int k = kind[0] == 't' ? 0 : kind[0] == 'l' ? 1 : 2;
    if (s_said[k] == number) return;
    s_said[k] = number;
    std::fprintf(stderr, "[field] %s animation %u is not in the program's tables; the map has none\n", kind, number);
}

constexpr int32_t kNoRecord = -1;

// Record k of the animated tiles from the table record at `source` (kNoRecord: all 0).
void WriteTileAnimationRecord(uint32_t k, int32_t source) {
    const uint32_t at = wram::kTileAnimGroups + kTileAnimationRecordSize * k;
    auto word = [&](uint32_t i) { return source == kNoRecord ? 0 : Table16(kTileAnimationFrames + static_cast<uint32_t>(source) + 2 * i); };
    EmuMapWrite8(at + 4, kTileFrameBankByte);
    EmuMapWrite16(at + 0, 0);
    EmuMapWrite16(at + 2, word(0));
    for (uint32_t f = 0; f < 4; ++f) EmuMapWrite16(at + 5 + 2 * f, word(1 + f));
}

void WritePaletteRecord(uint32_t k, const uint8_t t[6]) {
    const uint32_t at = wram::kPaletteAnimRecords + wram::kPaletteAnimRecordSize * k;
    const uint8_t bytes[8] = {0, t[1], 0, t[0], t[2], t[3], t[4], t[5]};
    for (uint32_t i = 0; i < 8; ++i) EmuMapWrite8(at + i, bytes[i]);
}

}  // namespace

extern "C" {

int MapSetTileAnimationFrames(const uint8_t* records, uint32_t size) {
    if (records == nullptr || size != kTileAnimationFramesBytes) {
        std::fprintf(stderr, "[field] tile animation frames refused: %u bytes given, %u expected\n",
                     records ? size : 0, kTileAnimationFramesBytes);
        return 0;
    }
    for (uint32_t r = 0; r < size / 10; ++r) {
        const uint32_t speed = records[10 * r] | records[10 * r + 1] << 8;
        bool allZero = true;
        for (uint32_t i = 0; i < 10; ++i) allZero = allZero && records[10 * r + i] == 0;
        const bool known = speed == 0x0001 || speed == 0x0080 || speed == 0x0100 || speed == 0x0200 || speed == 0x0400;
        if (!known && !allZero) {
            std::fprintf(stderr, "[field] tile animation frames refused: record %u has speed 0x%04X\n", r, speed);
            return 0;
        }
    }
    std::memcpy(g_animationTables.bytes + kTileAnimationFrames, records, size);
    return 1;
}

void MapResetTileAnimationFrames() {
    std::memset(g_animationTables.bytes + kTileAnimationFrames, 0, kTileAnimationFramesBytes);
    PutKnownTileAnimationRecords(g_animationTables);
}

void MapLoadBgPalette() {
    // The number goes into the accumulator's high byte; the low byte is its old high byte.
    const uint32_t x0 = maprec::Byte(maprec::kBgPalette) << 8 | EmuGetA() >> 8;
    maps::SetDataBank(0x7E);
    for (uint32_t y = 0; y < kPaletteBytes; ++y) {
        const uint32_t b = EmuMapRead8(kBgPalettes + ((x0 + y) & 0xFFFF));
        EmuMapWrite8(wram::kPaletteBufferA + y, b);
        EmuMapWrite8(wram::kPaletteBufferB + y, b);
    }
    EmuSetX((x0 + kPaletteBytes) & 0xFFFF);
    EmuSetY(kPaletteBytes);
    // Colour 0, the backdrop, is black in both copies.
    EmuMapWrite16(wram::kPaletteBufferA, 0);
    EmuMapWrite16(wram::kPaletteBufferB, 0);
    EmuSetA(0);
    maps::SetDataBank(0x00);
}

void MapLoadSpritePalette() {
    for (uint32_t x = 0; x < kPaletteBytes; ++x) {
        const uint32_t b = EmuMapRead8(kSpritePalette + x);
        EmuMapWrite8(wram::kPaletteBufferA + kPaletteBytes + x, b);
        EmuMapWrite8(wram::kPaletteBufferB + kPaletteBytes + x, b);
    }
    GfxRestoreAllSheetPalettes();
    GfxReloadCharacterPalettes();
}

void MapLoadTileAnimation() {
    const uint32_t a = maprec::Byte(maprec::kAnimations) & 0x1F;
    if (a >= kTileAnimationSetCount) {
        NoteNoAnimation("tile", a);
        for (uint32_t k = 0; k < kTileAnimationRecords; ++k) WriteTileAnimationRecord(k, kNoRecord);
        return;
    }
    const uint32_t r = kTileAnimationSets[a];
    for (uint32_t k = 0; k < kTileAnimationRecords; ++k) WriteTileAnimationRecord(k, static_cast<int32_t>(r + 10 * k));

    // The first frames of sixteen records (short sets take the records that follow).
    maps::PointWramPort(wram::kTileAnimationFirstFrames);
    for (uint32_t j = 0; j < kFirstFrameTiles; ++j) {
        wram::kScratch1A.Set(kFirstFrameTiles - j);
        const uint32_t frame = Table16(kTileAnimationFrames + r + 10 * j + 2);
        for (uint32_t i = 0; i < kTileBytes; ++i) {
            wram::kCharacterCounter.Set(kTileBytes - i);
            maps::WramPortWrite(EmuMapRead8(kTileFrameBank + ((frame + i) & 0xFFFF)));
        }
        wram::kCharacterCounter.Set(0);
    }
    wram::kScratch1A.Set(0);

    cpureg::kHdmaEnable.Set(0);
    maps::PrepareVramChannel(kTileAnimationWordAddress);
    maps::SetChannelSource(0x7E, wram::kTileAnimationFirstFrames & 0xFFFF);
    maps::RunChannel0(kFirstFrameTiles * kTileBytes);
    EmuMapWrite8(kEmuMdmaen, 0);
}

void MapLoadBgAnimations() {
    MapLoadTileAnimation();
    const uint32_t b = maprec::Byte(maprec::kAnimations) >> 5;
    if (b == 0) return;
    if (b > kBg3AnimationCount) {
        NoteNoAnimation("layer-3", b);
        return;
    }
    const uint32_t r = kBg3AnimationFrames + Table16(kBg3AnimationSets + 2 * (b - 1));
    wram::kStripSelector.Set(0);
    for (uint32_t i = 0; i < 10; ++i) EmuMapWrite16(wram::kBg3AnimationFrameWords + 2 * i, Table16(r + 2 * i));

    wram::kScratch1A.Set(b - 1);
    const uint32_t address = (kBg3AnimationBase + EmuMapRead16(kBg3AnimationTable + (b - 1) * 3)) & 0xFFFF;
    maps::SetLongPointer(4, kBg3AnimationBank, address);
    maps::SetLongPointer(0, 0x7E, wram::kBg3AnimationGraphics & 0xFFFF);
    emu::CallNative(NFldDecompressBgAnimation);
}

void MapLoadPaletteAnimation() {
    const uint32_t p = maprec::Byte(maprec::kPaletteAnimation);
    if (p == 0) return;
    if (p > kPaletteAnimationCount) {
        NoteNoAnimation("palette", p);
        const uint8_t empty[6] = {kEmptyPaletteRecord, 0, 0, 0, 0, 0};
        WritePaletteRecord(0, empty);
        WritePaletteRecord(1, empty);
        return;
    }
    EmuMapWrite8(kEmuMultiplicandA, p - 1);
    EmuMapWrite8(kEmuMultiplicandB, 12);
    EmuMultiplyInline();
    uint32_t x = EmuMapRead16(kEmuRemainder);
    for (uint32_t k = 0; k < 2; ++k, x += 6) WritePaletteRecord(k, g_animationTables.bytes + kPaletteAnimationSets + x);
    EmuSetX(x);
    EmuSetY(16);
}

}  // extern "C"
