// The title logo's graphics loaders.
#include "game/demos/title_logo_graphics.h"

#include <cstdint>

#include "bridges/screen_setup.h"
#include "game/demos/demo_bracket.h"
#include "game/demos/scene_vram_writers.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"

namespace {

// Unpacks a packed block into work RAM, converts its pieces there and writes them to video memory
// in one of two arrangements. Both loaders start with the same unpacking, then address the pieces
// by their offset in the block. Map fills and block writes overlap on purpose in places, so the
// order of the calls decides what is finally visible. Fills continue from the current video
// address, which must be set first.
constexpr uint32_t kBlockBank = 0x7F;
constexpr uint32_t kBlock = 0x02010000;
constexpr uint32_t kPackedBank = 0xF4;
constexpr uint32_t kPackedOffset = 0x69F0;

// The 24-bit pointer of the logo's sprite-less tile block: an address word, then a bank
// byte counted from bank 0xE8.
constexpr uint32_t kTilePointer = 0x08722C7F;
constexpr uint32_t kPointerBankBase = 0xE8;

constexpr uint32_t kTitleMapWord = 0x1387;
constexpr uint32_t kTitleMapWords = 1024;
constexpr uint32_t kOpeningMapWord = 0xF287;
constexpr uint32_t kOpeningMapWords = 544;

void WriteBackground(uint32_t offset, uint32_t bytes, uint32_t vramWord, uint32_t addend) {
    SceneWriteVramBlock(kBlockBank, offset, bytes, vramWord, addend);
}

void WriteSprites(uint32_t offset, uint32_t bytes, uint32_t vramWord) {
    SceneWriteObjVramBlock(kBlockBank, offset, bytes, vramWord);
}

void SetVramAddress(uint32_t word) {
    EmuMapWrite16(kEmuVmadd, word);
    emu::CallNative(EmuVramAddressToBytes);
}

// A is reloaded on each pass, so the fill does not depend on what the port call leaves in it.
void FillWords(uint32_t value, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        EmuSetA(value);
        EmuMapWrite16(kEmuVmdata, value);
        emu::CallNative(EmuWriteVramPort);
    }
}

// Step 5 of the title logo: a ROM block through a stored pointer. A pointer whose bank
// runs past the last bank of the image names nothing; the block is left out.
void WriteStoredPointerBlock() {
    const uint32_t address = EmuMapRead16(kTilePointer);
    const uint32_t bank = kPointerBankBase + EmuMapRead8(kTilePointer + 2);
    // A stored bank byte of 0x17 gives 0xFF, the last bank; 0x18 gives 0x100 and writes nothing.
    if (bank > 0xFF) return;
    SceneWriteVramBlock(bank, address, 0x2000, 0x4000, 0);
}

}  // namespace

extern "C" {

void DemoUnpackLogoGraphics() {
    DemoUnpackToBank7F(kPackedBank, kPackedOffset);

    // Sizes and offsets here must match the writes in the two loaders, which send these ranges in
    // converted form.
    emu::CallNative([] {
        EmuConvertPlanarTiles(kBlock + 0x0000, 0x940);
        EmuConvertPlanarTiles(kBlock + 0x33C0, 0x4200);
        EmuConvertTiles2bpp(kBlock + 0x7AF0, 0x6B0, 0x2000, 1);
        EmuConvertPlanarTiles(kBlock + 0x8360, 0x800);
        EmuConvertPlanarTiles(kBlock + 0x8CE0, 0xC00);
        EmuConvertPlanarTiles(kBlock + 0x98E0, 0x1160);
        EmuConvertMapEntriesPlain(kBlock + 0x1BC0, 0x1800);
        EmuConvertMapEntries(kBlock + 0x7930, 0x1C0);
        EmuConvertMapEntries(kBlock + 0x81A0, 0x1C0);
        EmuConvertMapEntriesPlain(kBlock + 0x8B60, 0x180);
    });
}

void DemoFillMapWords() { FillWords(kTitleMapWord, kTitleMapWords); }

// Each fill covers 0x400 words, so these reach 0x0400-0x07FF and 0x0C00-0x0FFF; the map at
// 0x0800-0x0BFF between them is untouched.
void DemoFillTitleLogoMaps() {
    SetVramAddress(0x0400);
    DemoFillMapWords();
    SetVramAddress(0x0C00);
    DemoFillMapWords();
}

void DemoFillOpeningLogoMap() {
    SetVramAddress(0x7C00);
    FillWords(kOpeningMapWord, kOpeningMapWords);
}

void DemoLoadTitleLogoGraphics() {
    DemoUnpackLogoGraphics();
    WriteBackground(0x7930, 0x1C0, 0x1900, 0x1000);
    WriteBackground(0x81A0, 0x1C0, 0x1100, 0x0080);
    // These 0xC00 words cover 0x0000-0x0BFF, and the fill below later replaces the part from
    // 0x0400 to 0x07FF.
    WriteBackground(0x1BC0, 0x1800, 0x0000, 0);
    WriteBackground(0x33C0, 0x4200, 0x5000, 0);
    WriteStoredPointerBlock();
    WriteBackground(0x8360, 0x800, 0x2800, 0);
    DemoFillTitleLogoMaps();
    // Must follow the fill, because its 160 words from 0x0500 lie inside the filled range. The
    // addend brings an entry of 0x0007 to 0x1387, the fill word itself.
    WriteBackground(0x8B60, 0x140, 0x0500, 0x1380);
    emu::CallNative(EmuClearObjVramWindow);
    WriteBackground(0x8CE0, 0xC00, 0x7800, 0);
    // The sprite writer addresses memory relative to the sprite window, so the window is set
    // before the sprites go out.
    emu::CallNative(EmuSetupDemoObjWindow);
    WriteSprites(0x98E0, 0x1160, 0x7000);
}

void DemoLoadOpeningLogoGraphics() {
    DemoUnpackLogoGraphics();
    // The range 0x0940-0x0D3F is not among the conversions, so this copy still holds planar tiles.
    DemoCopyLongFrom(kBlockBank, 0x0940, kBlockBank, 0xB000, 0x400);
    WriteSprites(0x0000, 0x940, 0x6400);
    // Takes the last 0x2200 bytes of the 0x4200 converted from 0x33C0 on: 0x53C0 + 0x2200 =
    // 0x75C0, the end of that range.
    WriteBackground(0x53C0, 0x2200, 0x4000, 0);
    WriteBackground(0x23C0, 0x800, 0x7C00, 0);
    // Must come after the map write, which covers 0x7C00-0x7FFF. The fill replaces its first 544
    // words, up to 0x7E1F, and leaves the last 480.
    DemoFillOpeningLogoMap();
}

}  // extern "C"
