// Graphics routines of the ending's scenes.
#include "game/ending/ending_scene_graphics.h"

#include "bridges/screen_setup.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/ending/ending_backdrop.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/ending.h"
#include "wram/events.h"

using namespace wram::end;

namespace {

// The routines' operands in the scene scratch.
constexpr EmuWord kSource = wram::scene::kScratchE7;  // bank byte at E9
constexpr EmuByte kSourceBank = wram::scene::kScratchE9.Low();
constexpr EmuWord kByteCount = wram::scene::kScratchEB;
constexpr EmuWord kAddend = wram::scene::kScratchED;
// EndFillMapRun's.
constexpr EmuWord kRunValue = wram::scene::kScratchE0.Word();
// This shares 0xE7 with kSource, and the run base shares 0xEB and 0xED with kByteCount and
// kAddend. A map run therefore overwrites the tile operands, so each routine has to load its own
// set just before use.
constexpr EmuWord kRunEnd = wram::scene::kScratchE7;
constexpr EmuWord kRunBase = wram::scene::kScratchEB;  // bank byte at ED
constexpr EmuByte kRunBaseBank = wram::scene::kScratchED.Low();

constexpr uint32_t kSpriteTiles = 0x0200D7BA;
constexpr uint32_t kSpriteTileBytes = 0x580;
constexpr uint32_t kSpriteTileVramWord = 0x6C00;

constexpr uint32_t kTwoBitSource = 0x0200C000;
constexpr uint32_t kExpandedTiles = 0x0200C400;
constexpr uint32_t kExpandedCount = 64;
constexpr uint32_t kTwoBitTileBytes = 16;

// The end offset is left out of the run: 0x5A0 to 0x5AC is 12 bytes and gives six entries.
void FillRun(uint32_t start, uint32_t end, uint32_t first) {
    kRunValue.Set(first);
    kRunBase.Set(kEndStreamedMap & 0xFFFF);
    kRunBaseBank.Set(0x7E);
    kRunEnd.Set(end);
    EmuSetY(start);
    EndFillMapRun();
}

}  // namespace

extern "C" {

void EndDrawMode7BlocksA() { EndBuildMapHalfFrom(&EndSelectMapTable4, 0x0200FC1A); }
void EndDrawMode7BlocksB() { EndBuildMapHalfFrom(&EndSelectMapTable3, 0x0201041A); }
void EndDrawMode7BlocksC() { EndBuildMapHalfFrom(&EndSelectMapTable1, 0x02012CFA); }

void EndLoadSpriteTileBlock() {
    kSource.Set(kSpriteTiles & 0xFFFF);
    kSourceBank.Set(0x7E);
    kByteCount.Set(kSpriteTileBytes);
    kAddend.Set(0);
    emu::CallNative([] { EmuConvertPlanarTiles(kSpriteTiles, kSpriteTileBytes); });
    EmuSetY(kSpriteTileVramWord);
    EndWriteObjectTiles();
}

// The mask keeps the index within 256 entries, so A = 0x140 reads entry 0x40. The cast stores a
// negative entry as its 16-bit two's complement, -1 as 0xFFFF.
void EndSine() { EmuSetA(static_cast<uint16_t>(SineTable16[EmuGetA() & 0xFF])); }

void EndExpandTwoBitTiles() {
    const uint8_t saved = scene::DataBank();
    scene::SetDataBank(0x7E);
    uint32_t out = kExpandedTiles;
    for (uint32_t n = 0; n < kExpandedCount; ++n) {
        // List byte 3 reads from 0x0200C030. Numbers have to stay below 64, because 64 * 16 bytes
        // reach 0x0200C400, where the output of this same loop begins.
        const uint32_t from = kTwoBitSource + kTwoBitTileBytes * EmuMapRead8(kEndTileIndexList + n);
        for (uint32_t i = 0; i < kTwoBitTileBytes; ++i) EmuMapWrite8(out++, EmuMapRead8(from + i));
        // A 4-bit tile keeps its planes 2 and 3 in its second 16 bytes. Zeros there leave the
        // pixels with their colours 0 to 3.
        for (uint32_t i = 0; i < kTwoBitTileBytes; ++i) EmuMapWrite8(out++, 0);
    }
    scene::SetDataBank(saved);
}

void EndSetTileSourceC000() {
    kSource.Set(0xC000);
    kSourceBank.Set(0x7E);
}

void EndDrawStreamedBlock() {
    FillRun(0x5A0, 0x5AC, 0x8010);
    // This run starts 0x40 bytes, or 32 entries, after the first, and its values are 0x20 higher.
    FillRun(0x5E0, 0x5EC, 0x8030);
}

// A run ends at the first offset not below its end, so that an odd distance or an end
// below the start cannot run on through the bank.
void EndFillMapRun() {
    uint32_t value = kRunValue.Get();
    uint32_t y = EmuGetY();
    for (; y < kRunEnd.Get(); y += 2, ++value)
        EmuMapWrite16(scene::LongAddress(kRunBaseBank.Get(), kRunBase.Get() + y), value);
    // Y is left at the first offset not written. A start of 0 and an end of 3 write at 0 and 2 and
    // leave 4.
    EmuSetY(y);
}

}  // extern "C"
