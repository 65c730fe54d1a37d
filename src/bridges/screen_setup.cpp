// Screen-mode set-ups and the scene routines around them.
#include "bridges/screen_setup.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "bridges/ui_bridges.h"
#include "common/hook.h"
#include "store/buttons.h"
#include "store/param_record.h"
#include "machine/bank.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/text_tables.h"
#include "machine/vblank.h"
#include "bridges/screen_services.h"

namespace {

// A scroll record of 40 bytes: the last register offset 46.
constexpr uint32_t kWideScrollRecords = 46;

constexpr uint32_t kObjWindowStart = 0x6000;
constexpr uint32_t kObjWindowEnd = 0x8000;
constexpr uint32_t kOpeningObjWindowEnd = 0x7000;

constexpr uint32_t kMenuHeapBytes = 0x10000;

constexpr uint32_t kTileBytes = 32;
constexpr uint32_t k2bppTileBytes = 16;
constexpr uint32_t kTiles8bppCount = 256;
constexpr uint32_t kTiles8bppSourceBytes = 8192;
constexpr uint32_t kTiles8bppDestination = 0x06004000;

constexpr uint32_t kMode7MapStagingBytes = 16384;

constexpr uint32_t kDisplayFlag = 0x04000002;

// Display defaults of the set-ups: priorities of backgrounds 0-3.
void SetPriorities(uint8_t bg0, uint8_t bg1, uint8_t bg2, uint8_t bg3) {
    EmuDisplayDefaults.bgPriority[0] = bg0;
    EmuDisplayDefaults.bgPriority[1] = bg1;
    EmuDisplayDefaults.bgPriority[2] = bg2;
    EmuDisplayDefaults.bgPriority[3] = bg3;
}

// Host bytes of a run from an emulated address, clamped to its region; null when none.
uint8_t* Span(uint32_t address, uint32_t wanted, uint32_t* got) {
    uint8_t* p = nullptr;
    const uint32_t room = EmuSpan(address, &p);
    *got = p != nullptr ? std::min(wanted, room) : 0;
    return p;
}

// One 32-byte tile from the console's planar layout (rows of plane 0/1 pairs in bytes
// 0-15, plane 2/3 pairs in bytes 16-31) to packed pixels, 4 bytes a row.
void PlanarTileToPacked(uint8_t* tile) {
    uint8_t out[kTileBytes];
    for (int row = 0; row < 8; ++row) {
        const uint8_t p0 = tile[2 * row], p1 = tile[2 * row + 1];
        const uint8_t p2 = tile[16 + 2 * row], p3 = tile[16 + 2 * row + 1];
        for (int pair = 0; pair < 4; ++pair) {
            uint8_t b = 0;
            for (int half = 0; half < 2; ++half) {
                const int bit = 7 - (2 * pair + half);  // pixel 0 is the planes' high bit
                const uint8_t v = static_cast<uint8_t>((p0 >> bit & 1) | (p1 >> bit & 1) << 1 |
                                                       (p2 >> bit & 1) << 2 | (p3 >> bit & 1) << 3);
                b |= static_cast<uint8_t>(v << (4 * half));
            }
            out[4 * row + pair] = b;
        }
    }
    std::copy(out, out + kTileBytes, tile);
}

// 256 packed tiles at the source to 8-bit tiles at VRAM 0x06004000, each pixel ORed
// with the tile's row bits (or added to them: the row bits never overlap the nibble).
template <typename RowOf>
void ExpandTilesTo8bpp(uint32_t source, RowOf rowOf) {
    uint32_t sourceBytes = 0;
    const uint8_t* src = Span(source, kTiles8bppCount * kTileBytes, &sourceBytes);
    uint8_t* dst = EmuMemory::Vram() + (kTiles8bppDestination - kEmuVramBase);
    if (src == nullptr) return;
    for (uint32_t tile = 0; tile < kTiles8bppCount && (tile + 1) * kTileBytes <= sourceBytes; ++tile) {
        const uint8_t rowBits = rowOf(tile);
        const uint8_t* s = src + tile * kTileBytes;
        uint8_t* d = dst + tile * 2 * kTileBytes;
        for (uint32_t i = 0; i < kTileBytes; ++i) {
            d[2 * i] = static_cast<uint8_t>((s[i] & 0x0F) | rowBits);
            d[2 * i + 1] = static_cast<uint8_t>((s[i] >> 4) | rowBits);
        }
    }
}

// One VRAM word written as game code's transfers do: inside the object window it is
// re-laid into object VRAM (rows of 256 words, one row per KB) and, unless the window is
// exclusive, also written to its plain place.
void PutVramWord(uint32_t word, uint16_t value) {
    auto put = [](uint32_t offset, uint16_t v) {
        uint8_t* vram = EmuMemory::Vram();
        vram[offset % kEmuVramSize] = static_cast<uint8_t>(v);
        vram[(offset + 1) % kEmuVramSize] = static_cast<uint8_t>(v >> 8);
    };
    word &= 0xFFFF;
    const EmuObjVramWindowState& w = EmuObjVramWindow;
    if (word >= w.start && word < w.end) {
        const uint32_t i = word - w.start;
        put(kEmuObjVram - kEmuVramBase + (i >> 8) * 1024 + (i & 0xFF) * 2, value);
        if (!w.exclusive) put(2 * word, value);
    } else {
        put(2 * word, value);
    }
}

enum class TileBits { Bank, Offset, Plain };

void ConvertMapEntries(uint32_t address, uint32_t bytes, TileBits mode, uint32_t extra) {
    uint32_t got = 0;
    uint8_t* p = Span(address, bytes & ~1u, &got);
    if (p == nullptr) return;
    for (uint32_t i = 0; i + 1 < got; i += 2) {
        const uint16_t e = static_cast<uint16_t>(p[i] | p[i + 1] << 8);
        uint32_t tile;
        switch (mode) {
            case TileBits::Bank: tile = (e & 0xFF) | (extra >> 16 & 3) << 8; break;
            case TileBits::Offset: tile = ((e & 0x3FF) + extra) & 0x3FF; break;
            default: tile = e & 0x3FF; break;
        }
        const uint32_t palette = 8 + (e >> 10 & 7);
        const uint16_t out = static_cast<uint16_t>(tile | (e >> 14 & 1) << 10 | (e >> 15 & 1) << 11 | palette << 12);
        p[i] = static_cast<uint8_t>(out);
        p[i + 1] = static_cast<uint8_t>(out >> 8);
    }
}

// The program's row table of EmuConvertTilesTo8bppTable (all 0 until registered).
constexpr uint32_t kTileRowTableSize = 256;
constexpr uint32_t kPlanarTilesOffset = 6144;  // the tiles still in planar form
constexpr uint32_t kPlanarTilesBytes = 2048;
std::array<uint8_t, kTileRowTableSize> g_tileRows{};

// Arena storage (raw-addressable), taken once at start-up: the menu heap and the code
// string of the credit name.
uint32_t g_menuHeap = 0;
uint32_t g_nameCodes = 0;
constexpr uint32_t kNameCodesCapacity = kEmuCreditNameLength + 1;

[[maybe_unused]] const bool g_storageReady = [] {
    g_menuHeap = EmuArenaAlloc(kMenuHeapBytes, 64);
    g_nameCodes = EmuArenaAlloc(2 * kNameCodesCapacity, 4);
    return true;
}();

// The menu system, filled by the menus at start-up.
constinit Hook<void(void* heap, uint32_t bytes)> g_menuRun{"EmuSetMenuRun"};
const HookList kMenuRunHook{g_menuRun};

void RunMenus(void* heap, uint32_t bytes) { g_menuRun(heap, bytes); }

}  // namespace

void EmuSetMenuRun(EmuMenuRunFn run) { g_menuRun = run; }

extern "C" {

// ---- screen-mode set-ups ------------------------------------------------------------

void EmuSetupEndingScreen() {
    EmuScreenMode = kScreenModeNone;
    EmuInitLineTables();
    EmuSetLineRecordSize(kWideScrollRecords);
    EmuSetObjVramWindow(kObjWindowStart, kObjWindowEnd, 1);
    // The start scene: the current-scene byte still holds what the field left there.
    if (EmuMapRead8(wram::kMenuOperand.address) >= 40)
        SetPriorities(1, 2, 1, 0);
    else
        SetPriorities(1, 1, 2, 0);
    EmuObjSizeSelect = 0;
    EmuDisplayDefaults.mode7Backdrop = 1;
}

void EmuSetupDemoScreen() {
    EmuScreenMode = kScreenModeNone;
    EmuDisplayDefaults.dispcntExtraBits = 0;
    EmuInitLineTables();
    EmuSetObjVramWindow(kObjWindowStart, kObjWindowEnd, 1);
    SetPriorities(1, 2, 2, 3);
    EmuDisplayDefaults.mode7Backdrop = 0;
}

void EmuSetupOpeningScreen() {
    EmuScreenMode = kScreenModeOpening;
    EmuInitLineTables();
    EmuSetLineRecordSize(kWideScrollRecords);
    EmuFill(0, 0x0600E000, 4096);
    EmuFill(0, 0x0600C000, 8192);
    EmuSetObjVramWindow(kObjWindowStart, kOpeningObjWindowEnd, 1);
    SetPriorities(1, 2, 2, 0);
    EmuDisplayDefaults.mode7Backdrop = 0;
}

void EmuSetupTitleDemoScreen() {
    EmuScreenMode = kScreenModeTitleDemo;
    EmuDisplayDefaults.dispcntExtraBits = 1;
    EmuInitLineTables();
    EmuSetObjVramWindow(kObjWindowStart, kObjWindowEnd, 1);
    SetPriorities(1, 2, 2, 3);
    EmuFill(0x10630063, 0x02003000, 1024);
    EmuFill(0x10630063, kEmuGameColours, 1024);
    EmuDisplayDefaults.mode7Backdrop = 1;
}

void EmuEnterMenuMode() {
    EmuClosePlayTime();
    EmuScreenMode = kScreenModeMenus;
    EmuInitLineTables();
    // A heap of its own: the menus' blocks never land on game data in work RAM.
    RunMenus(EmuHostPtr(g_menuHeap), kMenuHeapBytes);
}

void EmuSetupDemoObjWindow() { EmuSetObjVramWindow(kObjWindowStart, kObjWindowEnd, 1); }

// ---- scenes and state resets ----------------------------------------------------------

void EmuResetNewGameState() {
    EmuFillBytes(0x0200022B, 31, 0);
    for (uint32_t a : {0x02000237u, 0x02000239u, 0x0200023Bu, 0x0200023Du}) EmuMapWrite8(a, 1);
    EmuMapWrite16(0x02001D55, 0x7FFF);
    EmuMapWrite32(0x02001D50, 0x06563412);
    EmuMapWrite16(0x02001D4D, 42);
    EmuMapWrite8(0x02001D4F, 1);
    EmuMapWrite8(0x02001D54, 0);
    EmuMapWrite16(0x02001DC7, 0);
    EmuFillBytes(0x02001860, 9, 0);
    EmuMapWrite32(0x0200021B, 0);
    EmuCopyStartRecords();
    EmuMapWrite8(0x0200021F, 0);
    AppResetParam();
    AppSetConfirmStyle(-1);
    EmuResetMenuConfig();
}

void EmuCopyStartRecords() {
    for (uint32_t i = 0; i < 8; ++i) EmuCopy(0x086ED2B2 + 32 * i, 0x02001F57 + 14 * i, 14);
}

uint32_t EmuWaitDisplayFlag() {
    // Nothing in this program writes the halfword, and everything runs on this thread:
    // a zero could never change while we waited, so the value is answered as it is.
    return EmuMapRead16(kDisplayFlag);
}

// ---- graphics converters ----------------------------------------------------------------

void EmuConvertPlanarTiles(uint32_t address, uint32_t bytes) {
    uint32_t got = 0;
    uint8_t* p = Span(address, bytes, &got);
    if (p == nullptr) return;
    for (uint32_t off = 0; off + kTileBytes <= got; off += kTileBytes) PlanarTileToPacked(p + off);
}

void EmuConvertTilesTo8bpp() {
    EmuConvertPlanarTiles(wram::kTiles8bppSource, kTiles8bppSourceBytes);
    const uint32_t table = EmuReadLongPointer(wram::kTileRowTablePointer);
    ExpandTilesTo8bpp(wram::kTiles8bppSource, [table](uint32_t tile) {
        return static_cast<uint8_t>(16 * (8 + (EmuMapRead8(table + tile) & 7)));
    });
}

void EmuConvertTilesTo8bppRow8() {
    EmuConvertPlanarTiles(wram::kTiles8bppSource, kTiles8bppSourceBytes);
    ExpandTilesTo8bpp(wram::kTiles8bppSource, [](uint32_t) { return static_cast<uint8_t>(0x80); });
}

void EmuConvertTiles2bpp(uint32_t source, uint32_t bytes, uint32_t vramWord, uint32_t palette) {
    uint32_t got = 0;
    const uint8_t* src = Span(source, bytes, &got);
    if (src == nullptr) return;
    const uint8_t group = static_cast<uint8_t>((palette & 3) << 2);
    uint32_t word = vramWord;
    for (uint32_t off = 0; off + k2bppTileBytes <= got; off += k2bppTileBytes) {
        for (int row = 0; row < 8; ++row) {
            const uint8_t p0 = src[off + 2 * row], p1 = src[off + 2 * row + 1];
            uint8_t packed[4];
            for (int pair = 0; pair < 4; ++pair) {
                uint8_t b = 0;
                for (int half = 0; half < 2; ++half) {
                    const int bit = 7 - (2 * pair + half);
                    uint8_t v = static_cast<uint8_t>((p0 >> bit & 1) | (p1 >> bit & 1) << 1);
                    if (v != 0) v |= group;  // colour 0 stays transparent
                    b |= static_cast<uint8_t>(v << (4 * half));
                }
                packed[pair] = b;
            }
            PutVramWord(word++, static_cast<uint16_t>(packed[0] | packed[1] << 8));
            PutVramWord(word++, static_cast<uint16_t>(packed[2] | packed[3] << 8));
        }
    }
}

void EmuConvertMapEntries(uint32_t address, uint32_t bytesAndBank) {
    ConvertMapEntries(address, bytesAndBank & 0xFFFF, TileBits::Bank, bytesAndBank);
}

void EmuConvertMapEntriesOffset(uint32_t address, uint32_t bytes, uint32_t tileOffset) {
    ConvertMapEntries(address, bytes, TileBits::Offset, tileOffset);
}

void EmuConvertMapEntriesPlain(uint32_t address, uint32_t bytes) {
    ConvertMapEntries(address, bytes, TileBits::Plain, 0);
}

void EmuPackMode7Map(uint32_t source, uint32_t bytes, uint32_t destination) {
    uint32_t sourceBytes = 0, destinationBytes = 0;
    const uint8_t* s = Span(source, bytes, &sourceBytes);
    uint8_t* d = Span(destination, bytes / 2, &destinationBytes);
    if (s == nullptr || d == nullptr) return;
    for (uint32_t i = 0; i + 4 <= sourceBytes && 2 * (i / 4) + 2 <= destinationBytes; i += 4) {
        d[i / 2] = s[i];
        d[i / 2 + 1] = s[i + 2];
    }
}

void EmuUploadMode7MapA() { EmuPackMode7Map(wram::kMode7MapStaging, kMode7MapStagingBytes, 0x06000000); }
void EmuUploadMode7MapB() { EmuPackMode7Map(wram::kMode7MapStaging, kMode7MapStagingBytes, 0x06002000); }

void EmuConvertTilesTo8bppTable(uint32_t address) {
    EmuConvertPlanarTiles(address + kPlanarTilesOffset, kPlanarTilesBytes);
    ExpandTilesTo8bpp(address, [](uint32_t tile) { return static_cast<uint8_t>(0x80 | g_tileRows[tile]); });
}

void EmuClearVram() { EmuFill(0, kEmuVramBase, kEmuVramSize); }

void EmuLoadDemoGraphics() {
    EmuCopy(0x086F8E46, 0x06006000, 5120);
    EmuFill(0, 0x06006000, 32);
    EmuCopy(0x086FA246, kEmuGameColours, 32);
    EmuFill(0x01000100, 0x06007800, 2048);
}

void EmuLightenBackdropRow() {
    const uint16_t first = EmuMapRead16(0x02003000);
    EmuLightenPalette(0x02003000, 0x02003000, 14, 32);
    EmuMapWrite16(0x02003000, first);
}

void EmuSetEndingMapTiles(uint32_t flag) {
    const bool odd = (EmuMapRead8(kEmuEndingFrameTick) & 1) != 0;
    if (flag != 0) {
        EmuMapWrite16(0x06000892, odd ? 12120 : 12084);
    } else {
        EmuMapWrite16(0x06000282, odd ? 20816 : 22864);
        EmuMapWrite16(0x06000206, odd ? 12111 : 12122);
    }
}

// ---- text routines of the ending ---------------------------------------------------------

void EmuTrimName() {
    uint32_t length = kEmuCreditNameLength;
    while (length > 0 && EmuMapRead8(kEmuCreditName + length - 1) == 0xFF) --length;
    EmuSetY(length);
    EmuCopy(kEmuCreditName, kEmuCreditNameCopy, length);
    EmuMapWrite8(kEmuCreditNameCopy + length, 0xFF);
}

void EmuDrawNameToVram(uint32_t vramWord, uint32_t length) {
    // The name is 6 bytes: a longer count would read past it and past the code string.
    const uint32_t n = std::min(length, kEmuCreditNameLength);
    const uint16_t space = static_cast<uint16_t>(EmuGetFontSpaceCode());
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t b = EmuMapRead8(kEmuCreditName + i);
        const uint16_t code = b == 0xFF ? space : EmuMapRead16(kEmuNameCodeTable + 2 * b);
        EmuHostWrite8(g_nameCodes + 2 * i, code);
        EmuHostWrite8(g_nameCodes + 2 * i + 1, code >> 8);
    }
    const uint16_t end = EmuGlyphFont(0).GetSpecialCode(0);
    EmuHostWrite8(g_nameCodes + 2 * n, end);
    EmuHostWrite8(g_nameCodes + 2 * n + 1, end >> 8);

    int x = 0;
    EmuDrawCodes(g_nameCodes, &x, 0, 0);
    EmuCopy(kEmuGlyphTileBuffer, kEmuVramBase + 2 * (vramWord & 0xFFFF), 1024);
}

}  // extern "C"

int EmuSetTileRowTableData(const uint8_t* data, uint32_t size) {
    if (data == nullptr) {
        g_tileRows.fill(0);
        return 1;
    }
    if (size != kTileRowTableSize) {
        std::fprintf(stderr, "[emu] tile row table of %u bytes refused (%u expected)\n", size, kTileRowTableSize);
        return 0;
    }
    // Only the row bits: a stray low nibble would change the pixel values themselves.
    for (uint32_t i = 0; i < kTileRowTableSize; ++i) g_tileRows[i] = static_cast<uint8_t>(data[i] & 0x70);
    return 1;
}

// ---- the menus' configuration ---------------------------------------------------------

namespace {
constinit Hook<void()> g_menuConfigReset{"EmuSetMenuConfigReset"};
const HookList kMenuConfigResetHook{g_menuConfigReset};
}  // namespace

void EmuSetMenuConfigReset(EmuMenuConfigResetFn reset) { g_menuConfigReset = reset; }

void EmuResetMenuConfig() { g_menuConfigReset(); }
