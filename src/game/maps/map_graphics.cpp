// The map's background graphics from the ROM image: the four graphics sets of layers 1
// and 2 and the layer-3 graphics in video memory, the formation tables of both layers
// and the tile property table.
#include <bitset>
#include <cstdio>

#include "bridges/ui_bridges.h"
#include "game/maps/map_loading.h"
#include "game/maps/map_transfers.h"
#include "machine/bios.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/maps.h"

namespace {

// ROM tables of the loaders.
constexpr uint32_t kGraphicsSetTable = 0x08722B9E;   // 3 bytes a set: offset word, bank byte
constexpr uint32_t kGraphicsSetBankBase = 0xE8;      // ROM 0x08680000
constexpr uint32_t kBg3GraphicsTable = 0x08799300;   // 3 bytes a number, the low word used
constexpr uint32_t kBg3GraphicsBank = 0xF9;
constexpr uint32_t kBg3GraphicsBase = 0x3000;
constexpr uint32_t kFormationSetTable = 0x0853B3E8;  // 3 bytes a set: offset word, bank byte
constexpr uint32_t kFormationSetBankBase = 0xD2;     // ROM 0x08520000
constexpr uint32_t kTilePropertyTable = 0x085F589A;  // 2 bytes a set
constexpr uint32_t kTilePropertyBank = 0xF5;
constexpr uint32_t kTilePropertyBase = 0xBDFC;

constexpr uint32_t kGraphicsSetBytes = 0x2000;
constexpr uint32_t kFormationWords = 1024;
constexpr uint32_t kBg3PaletteHead = 64;
constexpr uint32_t kBg3GraphicsWordAddress = 0x3000;
// The most that fits before the next table: the formation set is 1024 low then 1024 high
// bytes; the property table ends where the sprite lookups start (0x02007800).
constexpr uint32_t kFormationSetCapacity = 0x800;
constexpr uint32_t kTilePropertyCapacity = 0x200;

constexpr uint32_t kUnpackBank = 0x7F;
constexpr uint32_t kFormationTables[2] = {wram::kQuadrantTileTables, wram::kQuadrantTileTables1};

// The game's 8-bit multiply by 3 in the accumulator's low byte.
uint32_t Times3(uint32_t n) { return (n * 3) & 0xFF; }

// The packed block named by the parameter block, unpacked with the value-stack bracket of
// the translated wrapper, at most `capacity` bytes. Answers the bytes unpacked.
uint32_t UnpackWithin(uint32_t capacity, const char* what) {
    uint32_t n = 0;
    emu::CallNative([&] { n = NFldDecompressLzssWithin(capacity, what); });
    return n;
}

// Formation sets already reported as short (each once).
std::bitset<128> g_shortFormationSets;

uint32_t SwapBytes(uint32_t v) { return ((v & 0xFF) << 8) | ((v >> 8) & 0xFF); }

void LoadFormationSet(uint32_t set, uint32_t table) {
    wram::kScratch1A.Set(set);
    const uint32_t x = Times3(set);
    const uint32_t offset = EmuMapRead16(kFormationSetTable + x);
    const uint32_t bank = (kFormationSetBankBase + EmuMapRead8(kFormationSetTable + 2 + x)) & 0xFF;
    maps::SetLongPointer(4, bank, offset);
    maps::SetLongPointer(0, kUnpackBank, wram::kMapUnpackBuffer & 0xFFFF);
    // The unpack buffer is shared with other screens (a battle leaves its own bytes there):
    // a block shorter than the table must not hand those on as tile words, so the rest of
    // the table reads as zeros, as on a machine just started.
    const uint32_t unpacked = UnpackWithin(kFormationSetCapacity, "formation set");
    if (unpacked < kFormationSetCapacity) {
        if (!g_shortFormationSets.test(set & 0x7F)) {
            g_shortFormationSets.set(set & 0x7F);
            std::fprintf(stderr, "[map] formation set %u unpacks to %u of its %u bytes; the rest of its tiles read as 0\n", set,
                         unpacked, kFormationSetCapacity);
        }
        EmuFillBytes(wram::kMapUnpackBuffer + unpacked, kFormationSetCapacity - unpacked, 0);
    }
    // The block holds the 1024 low bytes, then the 1024 high bytes; the port lays words.
    maps::PointWramPort(table);
    for (uint32_t i = 0; i < kFormationWords; ++i) {
        maps::WramPortWrite(EmuMapRead8(wram::kMapUnpackBuffer + i));
        maps::WramPortWrite(EmuMapRead8(wram::kMapUnpackBufferHighBytes + i));
    }
}

}  // namespace

extern "C" {

void MapLoadBgGraphicsSets() {
    const uint32_t packed = wram::kMapPropertyRecord + maprec::kGraphicsNumbers;
    // Set 1 goes into the low byte only; the high byte is what the loader left in A.
    EmuSetY(0x0000);
    EmuSetA((EmuGetA() & 0xFF00) | (EmuMapRead8(packed) & 0x7F));
    MapLoadBgGraphicsSet();

    EmuSetY(0x1000);
    EmuSetA(SwapBytes((EmuMapRead16(packed) << 1) & 0x7F00));
    MapLoadBgGraphicsSet();

    EmuSetY(0x1800);
    EmuSetA(SwapBytes((EmuMapRead16(packed + 1) << 2) & 0x7F00));
    wram::kCharacterCounter.Set(EmuGetA() & 0xFF);  // set 3, for the comparison with set 4
    MapLoadBgGraphicsSet();

    EmuSetY(0x2000);
    EmuSetA(SwapBytes((EmuMapRead16(packed + 2) << 3) & 0x7F00));
    if ((EmuGetA() & 0xFF) != wram::kCharacterCounter.Get()) MapLoadBgGraphicsSet();
}

void MapLoadBgGraphicsSet() {
    EmuMapWrite16(kEmuVmadd, EmuGetY());
    const uint32_t a = EmuGetA();
    wram::kScratch1A.Set(a & 0xFF);
    const uint32_t x = (a & 0xFF00) | Times3(a & 0xFF);
    EmuSetA(x);
    EmuSetX(x);

    maps::PrepareVramChannel(EmuGetY());
    const uint32_t offset = EmuMapRead16(kGraphicsSetTable + x);
    const uint32_t bank = (EmuMapRead8(kGraphicsSetTable + 2 + x) + kGraphicsSetBankBase) & 0xFF;
    wram::kCommandScratch.Set(offset);
    wram::kScratch2C.Set(bank);
    maps::SetChannelSource(bank, offset);

    const uint32_t toBankEnd = 0x10000 - offset;
    if (offset == 0 || toBankEnd >= kGraphicsSetBytes) {
        maps::RunChannel0(kGraphicsSetBytes);
        return;
    }
    // The set runs past the end of its bank: the rest comes from the start of the next;
    // the VRAM address goes on where the first part ended.
    wram::kScratch1E.Set(kGraphicsSetBytes - toBankEnd);
    maps::RunChannel0(toBankEnd);
    maps::SetChannelSource((bank + 1) & 0xFF, 0);
    maps::RunChannel0(wram::kScratch1E.Get());
}

void MapLoadBg3Graphics() {
    const uint32_t n = (maprec::Word(0x0A) >> 4) & 0x3F;
    wram::kScratch1A.Set(n);
    const uint32_t x = Times3(n);
    EmuSetX(x);
    maps::SetLongPointer(4, kBg3GraphicsBank, (kBg3GraphicsBase + EmuMapRead16(kBg3GraphicsTable + x)) & 0xFFFF);
    maps::SetLongPointer(0, kUnpackBank, wram::kMapUnpackBuffer & 0xFFFF);
    // The palette head and the 8 KB of tiles are copied whole from the shared unpack
    // buffer, where a battle leaves its own bytes: a block shorter than that must leave
    // zeros behind it, not those.
    EmuFillBytes(wram::kMapUnpackBuffer, kNFldBg3GraphicsCapacity, 0);
    emu::CallNative(NFldDecompressBg3Graphics);

    maps::SetDataBank(0x7F);
    for (uint32_t i = 0; i < kBg3PaletteHead; ++i)
        EmuMapWrite8(wram::kLayer3AttributeTable + i, EmuMapRead8(wram::kMapUnpackBuffer + i));
    maps::SetDataBank(0x00);

    maps::PrepareVramChannel(kBg3GraphicsWordAddress);
    maps::SetChannelSource(kUnpackBank, wram::kBg3GraphicsTiles & 0xFFFF);
    maps::RunChannel0(kGraphicsSetBytes);
    EmuSetA(0);
}

void MapLoadFormationTables() {
    LoadFormationSet((maprec::Word(0x0B) >> 2) & 0x7F, kFormationTables[0]);
    LoadFormationSet((maprec::Byte(0x0C) >> 1) & 0x7F, kFormationTables[1]);
    EmuMarkTileFlags();
}

void MapLoadTileProperties() {
    EmuSetA(0);
    const uint32_t set = maprec::Byte(maprec::kTilePropertySet);
    EmuSetA(set);
    const uint32_t x = (set * 2) & 0xFF;
    EmuSetX(x);
    maps::SetLongPointer(4, kTilePropertyBank, (kTilePropertyBase + EmuMapRead16(kTilePropertyTable + x)) & 0xFFFF);
    maps::SetLongPointer(0, 0x7E, wram::kMetatileAttrB & 0xFFFF);
    UnpackWithin(kTilePropertyCapacity, "tile property table");
}

}  // extern "C"
