// The special monster's tile picture: its packed tile map and two tile sources in the ROM
// image turned into 256 game tiles in work RAM, and those tiles turned into one pixel byte
// per pixel for the rotating background.
#include <cinttypes>
#include <cstdio>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/bank.h"
#include "machine/bios.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint16_t kSpecialMonster = 0x0106;

// Bank 0xDD of the image: the monster's record (+0 tile source A, +2 tile source B, +3 tile
// map), the tile map offsets, the tile sources (offset, bank from 0xE8).
constexpr uint32_t kPackedBank = 0x085D0000;
constexpr uint16_t kRecordOffset = 300;  // 0xDD012C
constexpr uint32_t kTileMapOffsets = 0x085D1848;
constexpr uint32_t kTileSources = 0x085D1650;
constexpr uint8_t kFirstSourceBank = 0xE8;

// The map is 256 words; a longer stream would run over the pictures behind it.
constexpr uint32_t kMapBytes = 512;
constexpr uint32_t kMapEntries = 256;
constexpr uint16_t kTileOfMap = 0x01FF;
constexpr uint16_t kSourceATiles = 0x0100;
constexpr uint16_t kSourceBFirst = 0x0080;
constexpr uint32_t kTileBytes = 32;
constexpr uint32_t kSourceA = 4, kSourceB = 0;  // long pointers in the parameter block

// ---- pixel bytes ----
constexpr uint32_t kPixelWords = 0x0201C400;
constexpr uint8_t kWorkBank = 0x7F;
constexpr uint8_t kPixelBase = 0x30;
constexpr EmuWord kSourcePointer{0x02000010};  // offset; bank byte at + 2
constexpr EmuByte kSourceBank{0x02000012};

bool cutSaid = false;
bool outsideSaid = false;

void SetParam(uint32_t at, uint8_t low, uint8_t high, uint8_t bank) {
    EmuNativeParamBlock[at] = low;
    EmuNativeParamBlock[at + 1] = high;
    EmuNativeParamBlock[at + 2] = bank;
}

// The tile source of the record byte at `field` into the long pointer at `at`.
void SetTileSource(uint32_t field, uint32_t at) {
    const uint8_t v = EmuMapRead8(kPackedBank + kRecordOffset + field) & 0x7F;
    wram::btl::kScratch22.Set(v);
    const uint32_t x = static_cast<uint8_t>(3 * v);
    SetParam(at, EmuMapRead8(kTileSources + x), EmuMapRead8(kTileSources + x + 1),
             static_cast<uint8_t>((EmuMapRead8(kTileSources + x + 2) & 0x7F) + kFirstSourceBank));
}

// One 32-byte tile; a tile that is not wholly in the image (a source bank that wrapped past
// the image's last bank) comes out as zeros.
void CopyTile(uint32_t from, uint32_t to) {
    const bool inImage = from >= kEmuRomBase && from + kTileBytes <= kEmuRomBase + kEmuRomSize;
    if (!inImage)
        btl::LogOnce(outsideSaid, "a tile of the special monster's picture lies outside the image; it is left blank");
    for (uint32_t i = 0; i < kTileBytes; i += 2) EmuMapWrite16(to + i, inImage ? EmuMapRead16(from + i) : 0);
}

}  // namespace

extern "C" {

void BGfxBuildSpecialMonsterPicture() {
    const uint16_t monster = EmuMapRead16(wram::kMonsterPictureWords + emu::Get<16>(emu::kX));
    emu::Put<16>(emu::kX, monster);
    emu::Put<16>(emu::kA, 0);
    if (monster != kSpecialMonster) return;

    wram::btl::kRecordOffset.Set(kRecordOffset);
    const uint32_t m = static_cast<uint8_t>(2 * EmuMapRead8(kPackedBank + kRecordOffset + 3));
    const uint16_t mapOffset = EmuMapRead16(kTileMapOffsets + m);
    SetParam(4, mapOffset & 0xFF, mapOffset >> 8, 0);
    SetParam(0, wram::kBattleMapBuffer & 0xFF, wram::kBattleMapBuffer >> 8 & 0xFF, kWorkBank);
    // Decoded apart with one byte to spare, so that a stream longer than the map shows.
    static const uint32_t scratch = EmuArenaAlloc(kMapBytes + 1, 4);
    const uint32_t written = EmuLzssDecode(kPackedBank + mapOffset, scratch, kMapBytes + 1);
    for (uint32_t i = 0; i < written && i < kMapBytes; ++i)
        EmuMapWrite8(wram::kBattleMapBuffer + i, EmuMapRead8(scratch + i));
    if (written > kMapBytes && !cutSaid) {
        cutSaid = true;
        std::fprintf(stderr, "[battle] special monster tile map at 0x%08" PRIX32 ": unpacked data kept to its %" PRIu32
                             " bytes\n", kPackedBank + mapOffset, kMapBytes);
    }

    SetTileSource(0, kSourceA);
    SetTileSource(2, kSourceB);
    const uint32_t sourceA = EmuNativeParamAddress(kSourceA), sourceB = EmuNativeParamAddress(kSourceB);
    uint32_t out = 0;
    for (uint32_t n = 0; n < kMapEntries; ++n) {
        const uint16_t t = EmuMapRead16(wram::kBattleMapBuffer + 2 * n) & kTileOfMap;
        uint32_t from;
        if (t >= kSourceATiles)
            from = sourceA + (t & 0xFF) * kTileBytes;
        else
            from = sourceB + (static_cast<uint16_t>((t - kSourceBFirst) * kTileBytes));
        CopyTile(from, wram::kMode7Unpack + out);
        out += kTileBytes;
    }
    wram::btl::kSlotArgument.Word().Set(out);
    wram::btl::kWordCounter.Set(0);
    emu::Put<16>(emu::kX, 2 * kMapEntries);
    emu::Put<16>(emu::kA, 0);
}

void BGfxConvertTilesToPixelBytes() {
    kSourceBank.Set(emu::Get<8>(emu::kA));
    kSourcePointer.Set(emu::Get<16>(emu::kX));
    uint8_t* const registers = EmuRegisterFileHost();
    const uint8_t dataBank = registers[kEmuRegDataBank];
    registers[kEmuRegDataBank] = kWorkBank;
    const uint32_t base = EmuBankToRegionBase(kSourceBank.Get());
    uint32_t x = 0;
    do {
        wram::btl::kRowCount.Set(8);
        do {
            const uint16_t row = kSourcePointer.Get();
            wram::btl::kPlanes01.Set(EmuMapRead16(base + row));
            wram::btl::kPlanes23.Set(EmuMapRead16(base + static_cast<uint16_t>(row + 16)));
            uint32_t p3 = wram::btl::kPlanes23.Get() >> 8, p2 = wram::btl::kPlanes23.Get() & 0xFF;
            uint32_t p1 = wram::btl::kPlanes01.Get() >> 8, p0 = wram::btl::kPlanes01.Get() & 0xFF;
            for (int pixel = 0; pixel < 8; ++pixel) {
                uint8_t c = static_cast<uint8_t>((p3 >> 7 & 1) << 3 | (p2 >> 7 & 1) << 2 | (p1 >> 7 & 1) << 1 | (p0 >> 7 & 1));
                p3 = p3 << 1 & 0xFF, p2 = p2 << 1 & 0xFF, p1 = p1 << 1 & 0xFF, p0 = p0 << 1 & 0xFF;
                if (c != 0) c |= kPixelBase;
                EmuMapWrite8(kPixelWords + 1 + x, c);
                x += 2;
            }
            // The planes as the shifts leave them.
            wram::btl::kPlanes23.Set(p3 << 8 | p2);
            wram::btl::kPlanes01.Set(p1 << 8 | p0);
            kSourcePointer.Set(row + 2);
            wram::btl::kRowCount.Set(wram::btl::kRowCount.Get() - 1);
        } while (wram::btl::kRowCount.Get() != 0);
        // Past the tile's plane 2/3 half.
        kSourcePointer.Set(kSourcePointer.Get() + 0x10);
        wram::btl::kTileCount.Set(wram::btl::kTileCount.Get() - 1);
    } while (wram::btl::kTileCount.Get() != 0);
    emu::Put<8>(emu::kA, 0);
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, 0);
    registers[kEmuRegDataBank] = dataBank;
}

}  // extern "C"
