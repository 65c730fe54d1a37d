// The opening's picture set-up.
#include "game/demos/opening_picture.h"

#include <cstdint>

#include "bridges/screen_setup.h"
#include "game/demos/demo_bracket.h"
#include "game/demos/title_logo_graphics.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "wram/demos.h"
#include "wram/ending.h"
#include "wram/events.h"
#include "wram/native.h"

using namespace wram::demo;

namespace {

// Picture registers the set-up writes that have no name of their own.
constexpr uint32_t kOamAddress = 0x03007102;
constexpr uint32_t kBg4Sc = 0x0300710A;

// The perspective tables, one 16-bit entry per screen line.
constexpr uint32_t kTableA = 0x02000300;
constexpr uint32_t kTableB = 0x020004C0;
constexpr uint32_t kTableC = 0x02000680;
constexpr uint32_t kTableD = 0x02000840;
// The tables start 0x1C0 bytes apart, exactly 224 words, so one line more in A, B or C would write
// into the table after it.
constexpr uint32_t kMaxLines = 224;

// The mode-7 blocks: 2 KB each from bank 0xE8 plus a 24-bit offset of a 3-byte table.
constexpr uint32_t kOffsetTable = 0x08722BFB;
constexpr uint32_t kTileBase = 0xE8;
constexpr uint32_t kBlockBytes = 0x800;
constexpr uint32_t kTileBlocks = 0x02019800;

constexpr uint32_t kMapSource = 0x02010BC0;
constexpr uint32_t kMapBuffer = 0x0201B800;
constexpr uint32_t kMapRows = 32;
constexpr uint32_t kMapRowBytes = 0x100;  // 128 cells of a word
// Both fields are byte offsets. Destination 0x40 is 32 two-byte cells to the right, so the four
// blocks sit side by side and fill a 128-cell row, with the two source blocks used alternately.
struct MapBlock {
    uint16_t source, destination;
};
constexpr MapBlock kMapBlocks[] = {{0x0000, 0x0000}, {0x0400, 0x0040}, {0x0000, 0x0080}, {0x0400, 0x00C0}};

constexpr EmuWord kBlockDestination = wram::scene::kScratchE0.Word();
// One 2 KB block of ROM bank 0xE8 plus the 24-bit offset at `entry`, to bank 0x7F. An
// offset that leaves the image is not followed; the block stays as it was.
void CopyTileBlock(uint32_t entry, uint32_t extra, uint32_t destination) {
    // The sum may pass 16 bits, and its carry then goes into the bank: offset 0xF900 with extra
    // 0x0800 gives 0x10100, so the copy reads from 0x0100 in the next bank.
    const uint32_t offset = EmuMapRead8(entry) | EmuMapRead8(entry + 1) << 8;
    const uint32_t sum = offset + extra;
    const uint32_t bank = kTileBase + EmuMapRead8(entry + 2) + (sum >> 16);
    if (bank > 0xFF || scene::LongAddress(bank, sum) + kBlockBytes > kEmuRomBase + kEmuRomSize) return;
    DemoCopyLongFrom(bank, sum & 0xFFFF, 0x7F, destination, kBlockBytes);
}

// Divides through the emulated hardware registers. The dividend has 16 bits but the divisor only
// 8, so callers must bring it into 0-255 themselves.
uint32_t Divide(uint32_t dividend, uint32_t divisor) {
    EmuMapWrite16(kEmuDividend, dividend);
    EmuMapWrite8(kEmuDivisor, divisor);
    emu::CallNative(EmuHardwareDivide);
    return EmuMapRead16(kEmuQuotient);
}

}  // namespace

extern "C" {

void DemoSetOpeningVideoRegisters() {
    DemoWithDataBankZero([] {
        ppu::kObsel.Set(3);
        EmuMapWrite8(kOamAddress, wram::kZeroWord.Get() & 0xFF);
        EmuMapWrite8(kOamAddress + 1, wram::kZeroWord.Get() >> 8);
        ppu::kBgMode.Set(7);
        ppu::kBg1Sc.Set(0x78);
        ppu::kBg2Sc.Set(0x7C);
        // The upper six bits of a map register count blocks of 0x400 words, so 0x74 puts the maps
        // of layers 3 and 4 at word 0x7400.
        ppu::kBg3Sc.Set(0x74);
        EmuMapWrite8(kBg4Sc, 0x74);
        ppu::kBg12Nba.Set(0x22);
        ppu::kBg34Nba.Set(0x77);
        ppu::kM7Sel.Set(0);
    });
}

void DemoClearOpeningBuffer() {
    for (uint32_t i = 0; i < 0x280; ++i) EmuMapWrite8(kDemoOpeningBuffer + i, 0);
}

void DemoInitOpeningMode7() {
    kDemoViewCentreX.Set(0x0100);
    kDemoViewCentreY.Set(0x0080);
    EmuMapWrite16(kEmuDemoScrollWords, 0x0080);
    EmuMapWrite16(kEmuDemoScrollWords + 2, 0);
    for (uint32_t i = 0; i < 3; ++i) EmuMapWrite8(kDemoOpeningClear + i, 0);
    kDemoPerspectiveInput.Set(0x00E0);
    kDemoPerspectiveDividend.Set(0x4000);
    kDemoPerspectiveStart.Set(0);
    kDemoPerspectiveEnd.Set(0xFFFF);
    DemoClearOpeningBuffer();
    // Word 0x7440 is 64 entries into the map at 0x7400, the start of its third row; 0x280 bytes
    // are 320 entries, ten rows. The source buffer is cleared before the block is described, so
    // those rows are sent empty.
    kDemoVramAddress.Set(0x7440);
    kDemoVramSource.Set(kDemoOpeningBuffer & 0xFFFF);
    kDemoVramSourceBank.Set(0x7E);
    kDemoVramCount.Set(0x0280);
}

void DemoSetOpeningScreenLayers() {
    DemoWithDataBankZero([] {
        ppu::kTm.Set(0x17);
        ppu::kTs.Set(0x02);
        // Bits 5 to 7 select all three colour channels and the low five bits are the intensity, so
        // one write sets the whole fixed colour to 0.
        ppu::kColdata.Set(0xE0);
    });
}

// Mode 7 keeps map cells in the low bytes of video words and tile pixels in the high bytes, hence
// the step of 2. From destination 0x40, row 1, column 2 lands at 0x144; the mask keeps writes
// inside the 16 KB buffer. Y is left 1024 past its starting value, so the caller reloads it for
// every block.
void DemoCopyMode7MapBlock() {
    uint32_t y = EmuGetY();
    uint32_t destination = kBlockDestination.Get();
    for (uint32_t row = 0; row < kMapRows; ++row, destination += kMapRowBytes)
        for (uint32_t column = 0; column < 32; ++column, ++y)
            EmuMapWrite8(kMapBuffer + ((destination + 2 * column) & 0x3FFF), EmuMapRead8(kMapSource + (y & 0xFFFF)));
    EmuSetY(y & 0xFFFF);
}

void DemoBuildOpeningMode7Map() {
    const uint32_t x = EmuGetX();
    for (const MapBlock& block : kMapBlocks) {
        EmuSetY(block.source);
        kBlockDestination.Set(block.destination);
        DemoCopyMode7MapBlock();
        EmuSetX(x);
    }
}

// The three tile blocks must lie one after another at kTileBlocks before the conversion, which is
// given just that start address. The map cells are then written anew before each of the two
// uploads.
void DemoLoadOpeningMode7Graphics() {
    DemoLoadOpeningLogoGraphics();
    CopyTileBlock(kOffsetTable + 9, 0, kTileBlocks & 0xFFFF);
    CopyTileBlock(kOffsetTable, 0x0800, (kTileBlocks + 0x800) & 0xFFFF);
    CopyTileBlock(kOffsetTable + 3, 0, (kTileBlocks + 0x1000) & 0xFFFF);
    emu::CallNative([] { EmuConvertTilesTo8bppTable(kTileBlocks); });
    DemoBuildOpeningMode7Map();
    emu::CallNative(EmuUploadMode7MapA);
    DemoBuildOpeningMode7Map();
    emu::CallNative(EmuUploadMode7MapB);
    EmuSetA(0);
}

void DemoComputeOpeningPerspective() {
    const uint32_t input = kDemoPerspectiveInput.Get();
    // Counts above 224 are mirrored about it: input 0x100 gives 0x1C0 - 0x100 = 192 lines.
    uint32_t lines = input < 0xE1 ? input : (0x01C0 - input) & 0xFFFF;
    // The tables hold one screen of lines: a count outside 1-224 would run past them.
    if (lines == 0 || lines > kMaxLines) lines = lines == 0 ? 1 : kMaxLines;
    kDemoPerspectiveLines.Set(lines);

    const uint32_t start = kDemoPerspectiveStart.Get();
    const int32_t difference = static_cast<int32_t>(kDemoPerspectiveEnd.Get()) - static_cast<int32_t>(start);
    const uint32_t magnitude = static_cast<uint32_t>(difference < 0 ? -difference : difference);
    const uint32_t quotient = Divide(magnitude & 0xFFFF, lines & 0xFF);
    // A falling range uses the two's complement of the quotient, so the 16-bit addition below
    // counts down.
    const uint32_t step = difference < 0 ? (0x10000 - quotient) & 0xFFFF : quotient;

    uint32_t accumulator = start;
    for (uint32_t line = 0; line < lines; ++line) {
        const uint32_t value = Divide(kDemoPerspectiveDividend.Get(), accumulator >> 8);
        // A and D carry the same scale and B and C are 0: the picture is scaled equally both ways
        // and not rotated.
        EmuMapWrite16(kTableA + 2 * line, value);
        EmuMapWrite16(kTableD + 2 * line, value);
        EmuMapWrite16(kTableB + 2 * line, 0);
        EmuMapWrite16(kTableC + 2 * line, 0);
        accumulator = (accumulator + step) & 0xFFFF;
    }

    // The camera stands where the mode-7 view is centred.
    wram::wm::kWmGroundX.Set(kDemoViewCentreX.Get());
    wram::wm::kWmGroundY.Set(kDemoViewCentreY.Get());
    emu::CallNative(NFldSetGroundCamera);
}

}  // extern "C"
