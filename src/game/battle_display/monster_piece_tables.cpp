// The six monster slots' piece lists, in four mirror variants, and their piece counts.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/memory_map.h"
#include "wram/native.h"

namespace {

// Four tables of six 68-byte blocks: as built, x mirrored, y mirrored, both mirrored.
constexpr uint32_t kPieceTables[] = {wram::btl::kMonsterPieceLists, 0x020083C5, 0x0200855D, 0x020086F5};
constexpr uint32_t kTableBytes = 408;
constexpr uint32_t kBlockBytes = 68;
constexpr uint32_t kRecordBytes = 4;
constexpr uint32_t kMaxPieces = 16;
constexpr uint32_t kPieceCounts = wram::btl::kMonsterPieceCounts;
constexpr uint32_t kMonsterSlots = 6;
constexpr uint32_t kMonsterWidth = wram::kMonsterWidthCells;  // height at the next byte, 2 bytes a slot
constexpr uint32_t kFormationLayout = 0x02002000;

constexpr uint32_t kDataBank = 0x02000000;  // bank 7E
constexpr uint32_t kListBank = 0x08620000;  // bank E2
constexpr uint32_t kLayoutLists = 0x086201CE;
constexpr uint32_t kCountedBlocks = 0x0862019E;
constexpr uint8_t kEndByte = 0xFF;

// Direct-page scratch.
constexpr uint32_t kFactor = 0x02000022;
constexpr uint32_t kMultiplicand = 0x02000024;
constexpr uint32_t kProduct = 0x02000026;
constexpr uint32_t kOriginX = 0x02000018;
constexpr uint32_t kOriginY = 0x02000019;

// Piece k of the 4 x 4 grid of 32-pixel pieces.
struct GridPiece {
    uint8_t x, y, tile, attribute;
};
constexpr GridPiece Grid(uint32_t k) {
    return {static_cast<uint8_t>(32 * (k % 4)), static_cast<uint8_t>(32 * (k / 4)),
            static_cast<uint8_t>(4 * (k % 4) + 64 * (k / 4)), 0x01};
}

uint32_t InBank(uint32_t bank, uint32_t address) { return bank + (address & 0xFFFF); }

// One slot's list into its block of table 0: a piece number past the grid is left out,
// and a list never runs past the 16 records a block has room for.
void BuildBlock(uint32_t slot, uint32_t block) {
    static bool saidBadPiece = false, saidLongList = false;
    EmuMapWrite16(kFactor, EmuMapRead8(kFormationLayout));
    EmuMapWrite16(kMultiplicand, 12);
    BGfxMultiply8x8();
    const uint32_t entry = (EmuMapRead8(kProduct) + 2 * slot) & 0xFF;
    uint32_t list = EmuMapRead16(kLayoutLists + entry);
    const uint8_t x0 = EmuMapRead8(InBank(kListBank, list));
    const uint8_t y0 = EmuMapRead8(InBank(kListBank, list + 1));
    EmuMapWrite8(kOriginX, x0);
    EmuMapWrite8(kOriginY, y0);
    list += 2;
    uint32_t y = 0;
    uint8_t b = EmuMapRead8(InBank(kListBank, list));
    for (; !(b & 0x80); b = EmuMapRead8(InBank(kListBank, ++list))) {
        if (b >= kMaxPieces) {
            btl::LogOnce(saidBadPiece, "monster piece list names a piece past the 4 x 4 grid; left out");
            continue;
        }
        if (y == kRecordBytes * kMaxPieces) {
            btl::LogOnce(saidLongList, "monster piece list longer than 16 pieces; cut at 16");
            b = kEndByte;
            break;
        }
        const GridPiece p = Grid(b);
        const uint32_t at = InBank(kDataBank, block + y);
        EmuMapWrite8(at, (p.x - x0) & 0xFF);
        EmuMapWrite8(InBank(kDataBank, block + y + 1), (p.y - y0) & 0xFF);
        EmuMapWrite8(InBank(kDataBank, block + y + 2), p.tile);
        EmuMapWrite8(InBank(kDataBank, block + y + 3), p.attribute);
        y += kRecordBytes;
    }
    EmuMapWrite8(InBank(kDataBank, block + y), b);
}

// Byte `field` of every record position of table 0 mirrored about the slot's size into the
// two tables that mirror that axis; end bytes stay.
void Mirror(uint32_t field, uint32_t firstTable, uint32_t secondTable) {
    for (uint32_t x = 0; x < kTableBytes; x += kRecordBytes) {
        const uint32_t slot = x / kBlockBytes;
        const uint8_t base = static_cast<uint8_t>(8 * EmuMapRead8(kMonsterWidth + 2 * slot + field));
        uint8_t a = EmuMapRead8(kPieceTables[0] + x + field);
        if (a != kEndByte) a = static_cast<uint8_t>(base - a - 32);
        EmuMapWrite8(firstTable + x + field, a);
        EmuMapWrite8(secondTable + x + field, a);
    }
}

}  // namespace

extern "C" {

void BGfxBuildMonsterPieceTables() {
    for (uint32_t table : kPieceTables)
        for (uint32_t x = 0; x < kTableBytes; ++x) EmuMapWrite8(table + x, 0);
    for (uint32_t s = 0; s < kMonsterSlots; ++s) BuildBlock(s, (kPieceTables[0] + kBlockBytes * s) & 0xFFFF);
    for (uint32_t x = 0; x < kTableBytes; ++x) {
        const uint8_t v = EmuMapRead8(kPieceTables[0] + x);
        for (uint32_t t = 1; t < 4; ++t) EmuMapWrite8(kPieceTables[t] + x, v);
    }
    Mirror(0, kPieceTables[1], kPieceTables[3]);
    Mirror(1, kPieceTables[2], kPieceTables[3]);
    for (uint32_t s = 0; s < kMonsterSlots; ++s) {
        uint32_t block = EmuMapRead16(kCountedBlocks + 2 * s);
        EmuMapWrite8(kPieceCounts + s, 0);
        for (uint32_t n = 0; n <= kMaxPieces; ++n, block += kRecordBytes) {
            if (EmuMapRead8(InBank(kDataBank, block)) == kEndByte) break;
            EmuMapWrite8(kPieceCounts + s, EmuMapRead8(kPieceCounts + s) + 1);
        }
    }
}

}  // extern "C"
