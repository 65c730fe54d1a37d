// The field's per-line register layout, laid out afresh at every field-map load: eight
// HDMA channels of the emulated machine, the nine line tables and the data blocks their
// entries point at (scroll, layer base, colour maths, fixed colour, windows, screens).
// The channels are programmed, never enabled here.
#include <cstdint>

#include "game/maps/map_loading.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "wram/field.h"
#include "wram/maps.h"
#include "wram/native.h"

namespace {

constexpr uint8_t kWorkRamBank = 0x7E;
constexpr uint32_t kEntries = 27;  // entries 0-26 carry pointers; entry 27 only a count
// An entry is a count byte followed by a 16-bit pointer to the block that supplies the register
// values for those lines.
constexpr uint32_t kEntryBytes = 3;

// Table n's address.
constexpr uint32_t Table(uint32_t n) { return wram::kFieldLineTables + wram::kFieldLineTableBytes * n; }
// Bank-0x7E pointer of a work-RAM address.
constexpr uint32_t Pointer(uint32_t address) { return address - kEmuWorkRamBase; }
constexpr uint32_t Block(uint32_t pointer) { return kEmuWorkRamBase + pointer; }

// Steps over the count byte, so pointers can change without disturbing counts: entry 2's pointer
// starts at byte 7 of its table.
void SetPointer(uint32_t table, uint32_t entry, uint32_t pointer) {
    EmuMapWrite16(Table(table) + kEntryBytes * entry + 1, pointer);
}
void PointAll(uint32_t table, uint32_t pointer) {
    for (uint32_t k = 0; k < kEntries; ++k) SetPointer(table, k, pointer);
}

void SetDataBank(uint8_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = bank; }
// The builders' common ending: data bank and A back to 0.
void Leave() {
    SetDataBank(0);
    EmuSetA(0);
}

// The WRAM data port: the 17-bit address, then one byte a write.
void PortAt(uint32_t pointer) {
    // The address must be set before the first PortPut of a block. The hardware uses only bit 0 of
    // the third byte, and 0x7E has it clear, which selects the lower 64 KB of work RAM.
    EmuMapWrite8(kEmuWramPort + 1, pointer);
    EmuMapWrite8(kEmuWramPort + 2, pointer >> 8);
    EmuMapWrite8(kEmuWramPort + 3, kWorkRamBank);
}
// The port steps to the next address after a byte, so consecutive calls fill a block without a new
// PortAt.
void PortPut(uint32_t byte) {
    EmuMapWrite8(kEmuWramPort, byte);
    EmuWriteWramPort();
}

// The channel's number, transfer mode, first PPU register and line table. Bit 6 in the modes
// selects indirect HDMA. Modes 0x43 and 0x44 move four bytes a line, so their 8-line blocks take
// 32 bytes; mode 0x41 moves two, so its blocks take 16. Table 0 has no channel here.
struct Channel {
    uint8_t number, dmap, bbad;
    uint8_t table;
};
// In the order they are programmed.
constexpr Channel kChannels[8] = {{0, 0x43, 0x0F, 3}, {7, 0x44, 0x06, 1}, {4, 0x43, 0x0D, 2}, {3, 0x43, 0x11, 4},
                                  {2, 0x41, 0x32, 5}, {5, 0x41, 0x28, 6}, {6, 0x41, 0x2C, 7}, {1, 0x41, 0x30, 8}};
constexpr uint32_t kChannelRegisters = 0x03007300;

// Program constants: eight grey colour words, then the fixed-colour ramp and wave.
constexpr uint16_t kGreyColourRamp[8] = {0x4210, 0x4A52, 0x5294, 0x5AD6, 0x6318, 0x6B5A, 0x739C, 0x7BDE};
// COLDATA values: the top three bits select all three colour planes and the low five hold the
// intensity, so this falls from 28 to 1.
constexpr uint8_t kFixedColourRamp[16] = {0xFC, 0xF8, 0xF4, 0xF0, 0xEE, 0xEC, 0xEA, 0xE9,
                                          0xE8, 0xE7, 0xE6, 0xE5, 0xE4, 0xE3, 0xE2, 0xE1};
// One value a line, in runs of 72, 56, 40, 24 and 8 lines that each dip to 0xE0 near the middle.
// These match the nine, seven, five, three and one blocks in the rows of kTable4 in
// field_window_lines.cpp, so the run lengths and order must stay in step with it.
constexpr uint8_t kFixedColourWave[200] = {
    0xE7, 0xE7, 0xE7, 0xE6, 0xE6, 0xE6, 0xE6, 0xE6, 0xE5, 0xE5, 0xE5, 0xE5, 0xE5, 0xE4, 0xE4, 0xE4,
    0xE4, 0xE4, 0xE3, 0xE3, 0xE3, 0xE3, 0xE3, 0xE2, 0xE2, 0xE2, 0xE2, 0xE2, 0xE1, 0xE1, 0xE1, 0xE1,
    0xE1, 0xE0, 0xE0, 0xE0, 0xE0, 0xE0, 0xE1, 0xE1, 0xE1, 0xE1, 0xE1, 0xE2, 0xE2, 0xE2, 0xE2, 0xE2,
    0xE3, 0xE3, 0xE3, 0xE3, 0xE3, 0xE4, 0xE4, 0xE4, 0xE4, 0xE4, 0xE5, 0xE5, 0xE5, 0xE5, 0xE5, 0xE6,
    0xE6, 0xE6, 0xE6, 0xE6, 0xE7, 0xE7, 0xE7, 0xE7, 0xE7, 0xE7, 0xE6, 0xE6, 0xE6, 0xE6, 0xE5, 0xE5,
    0xE5, 0xE5, 0xE4, 0xE4, 0xE4, 0xE4, 0xE3, 0xE3, 0xE3, 0xE3, 0xE2, 0xE2, 0xE2, 0xE2, 0xE1, 0xE1,
    0xE1, 0xE1, 0xE0, 0xE0, 0xE0, 0xE0, 0xE1, 0xE1, 0xE1, 0xE1, 0xE2, 0xE2, 0xE2, 0xE2, 0xE3, 0xE3,
    0xE3, 0xE3, 0xE4, 0xE4, 0xE4, 0xE4, 0xE5, 0xE5, 0xE5, 0xE5, 0xE6, 0xE6, 0xE6, 0xE6, 0xE7, 0xE7,
    0xE7, 0xE6, 0xE6, 0xE6, 0xE5, 0xE5, 0xE5, 0xE4, 0xE4, 0xE4, 0xE3, 0xE3, 0xE3, 0xE2, 0xE2, 0xE2,
    0xE1, 0xE1, 0xE1, 0xE0, 0xE0, 0xE0, 0xE1, 0xE1, 0xE1, 0xE2, 0xE2, 0xE2, 0xE3, 0xE3, 0xE3, 0xE4,
    0xE4, 0xE4, 0xE5, 0xE5, 0xE5, 0xE6, 0xE6, 0xE6, 0xE6, 0xE5, 0xE5, 0xE4, 0xE4, 0xE3, 0xE3, 0xE2,
    0xE2, 0xE1, 0xE1, 0xE0, 0xE0, 0xE1, 0xE1, 0xE2, 0xE2, 0xE3, 0xE3, 0xE4, 0xE4, 0xE5, 0xE5, 0xE6,
    0xE4, 0xE3, 0xE2, 0xE1, 0xE0, 0xE1, 0xE2, 0xE3};

// Vertical-offset runs of the scroll blocks.
uint8_t ScrollOffsetStepA(uint32_t i) { return i < 20 ? 0xFC : i < 35 ? 0xFD : i < 50 ? 0xFE : i < 65 ? 0xFF : 0x00; }
uint8_t ScrollOffsetStepB(uint32_t i) { return i < 22 ? 0xFA : 0x00; }
// Four ramps of 56, 40, 24 and 8 lines, steeper as they get shorter. They fill the seven, five,
// three and one blocks that kTable1 in field_window_lines.cpp uses before the window is fully
// open.
constexpr int8_t kScrollOffsetRamps[128] = {
    -8,  -8,  -7,  -7,  -7,  -7,  -6,  -6,  -6,  -5,  -5,  -5,  -5, -4, -4, -4, -3,  -3,  -3,  -3,  -2,  -2,
    -2,  -1,  -1,  -1,  -1,  0,   0,   1,   1,   1,   1,   2,   2,  2,  3,  3,  3,   3,   4,   4,   4,   5,
    5,   5,   5,   6,   6,   6,   7,   7,   7,   7,   8,   8,   -16, -15, -14, -14, -13, -12, -11, -10, -10, -9,
    -8,  -7,  -6,  -6,  -5,  -4,  -3,  -2,  -2,  -1,  1,   2,   2,  3,  4,  5,  6,   6,   7,   8,   9,   10,
    10,  11,  12,  13,  14,  14,  15,  16,  -24, -22, -20, -18, -16, -14, -12, -10, -8, -6, -4, -2, 2, 4, 6, 8,
    10,  12,  14,  16,  18,  20,  22,  24,  -32, -24, -16, -8,  8,   16,  24,  32};

// CGADSUB of colour-maths blocks 0-24, lines 0-3 and lines 4-7 (1: 0x01, 8: 0x81).
constexpr uint8_t kColourMathHalves[25][2] = {
    {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 8}, {8, 8}, {8, 8}, {8, 8}, {8, 8}, {1, 1}, {1, 1}, {1, 1}, {1, 8},
    {8, 8}, {8, 8}, {8, 8}, {1, 1}, {1, 1}, {1, 8}, {8, 8}, {8, 8}, {1, 1}, {1, 8}, {8, 8}, {1, 8}};
constexpr uint32_t kColourMathBlocks = 0x02008ADC;
// 29 blocks of 16 bytes end at 0x8CAC, exactly where the kept window block begins; one more block
// would run into it.
constexpr uint32_t kColourMathBlockCount = 29;
constexpr uint32_t kMapColourMathBlock = 25, kNoColourMathBlock = 26;

// kTable5 in field_window_lines.cpp puts this same pointer into entries, so the two values must
// agree.
constexpr uint32_t kKeptWindowPointer = 0x8CAC;
constexpr uint32_t kWindowOffPointer = 0x8FFC;

}  // namespace

extern "C" {

// Points the whole table at one 32-byte block: eight colour words, then the ramp packed low byte
// first, so its first word is 0xF8FC.
void MapBuildLineTable0() {
    SetDataBank(kWorkRamBank);
    PointAll(0, Pointer(wram::kFieldLineDataArea));
    for (uint32_t i = 0; i < 8; ++i) EmuMapWrite16(wram::kFieldLineDataArea + 2 * i, kGreyColourRamp[i]);
    for (uint32_t i = 0; i < 8; ++i)
        EmuMapWrite16(wram::kFieldLineDataArea + 16 + 2 * i, kFixedColourRamp[2 * i] | kFixedColourRamp[2 * i + 1] << 8);
    Leave();
}

// Each line of a scroll block is a horizontal word followed by a vertical word. Entry 0 of tables
// 2 to 4 is not pointed here, and the blocks from 0x827C to 0x831B that the other entries use are
// not filled here.
void MapBuildScrollLineData() {
    SetDataBank(kWorkRamBank);
    // Thirteen passes cover entries 1 to 26 in pairs: x = 6 gives entries 3 and 4. Alternating two
    // 32-byte blocks makes the pattern repeat every 16 lines.
    for (uint32_t x = 0; x <= 0x48; x += 6) {
        const uint32_t odd = x / 3 + 1, even = odd + 1;
        SetPointer(2, odd, 0x827C);
        SetPointer(2, even, 0x829C);
        SetPointer(3, odd, 0x82BC);
        SetPointer(3, even, 0x82DC);
        SetPointer(4, odd, 0x82FC);
        SetPointer(4, even, 0x82FC);
    }
    // Must come before the ramps, which write only vertical words into this range. The first 32
    // bytes stay zero and serve as the block for the fully open window.
    for (uint32_t a = 0x0200831C; a < 0x0200853C; a += 2) EmuMapWrite16(a, 0);
    // The cast keeps the high byte zero: -8 is stored as 0x00F8, not 0xFFF8.
    for (uint32_t i = 0; i < 128; ++i) EmuMapWrite16(0x0200833E + 4 * i, static_cast<uint8_t>(kScrollOffsetRamps[i]));
    // Nine blocks, 0x85FC to 0x871B: the vertical word is 0xFC for 20 lines, then 0xFD, 0xFE and
    // 0xFF for 15 each, and 0 for the last 7.
    for (uint32_t i = 0; i < 72; ++i) {
        EmuMapWrite16(0x020085FC + 4 * i, 0);
        EmuMapWrite16(0x020085FE + 4 * i, ScrollOffsetStepA(i));
    }
    for (uint32_t i = 0; i < 32; ++i) {
        EmuMapWrite16(0x0200857C + 4 * i, 0);
        EmuMapWrite16(0x0200857E + 4 * i, ScrollOffsetStepB(i));
    }
    for (uint32_t a = 0x0200853C; a < 0x0200855C; a += 2) EmuMapWrite16(a, 0);
    for (uint32_t i = 0; i < 8; ++i) {
        EmuMapWrite16(0x0200855C + 4 * i, 0);
        EmuMapWrite16(0x0200855E + 4 * i, 0x0028);
    }
    for (uint32_t i = 0; i < 8; ++i) {
        EmuMapWrite16(0x0200871E + 4 * i, 0x00B0);
        EmuMapWrite16(0x0200871C + 4 * i, 0);
    }
    for (uint32_t i = 0; i < 8; ++i) {
        EmuMapWrite16(0x0200873E + 4 * i, 0x00B8);
        EmuMapWrite16(0x0200873C + 4 * i, 0);
    }
    Leave();
}

void MapBuildLayerBaseLineData() {
    SetDataBank(kWorkRamBank);
    PointAll(1, Pointer(wram::kMosaicLineBytes));
    // MOSAIC, BG1SC, BG2SC (-1: not written), BG3SC of the six blocks.
    constexpr int kBlocks[6][4] = {{0x00, 0x50, -1, 0x54},   {0x00, 0x58, 0x60, 0x54}, {0x0F, 0x50, -1, 0x54},
                                   {0x00, 0x58, 0x60, 0x68}, {0x0F, 0x58, 0x60, 0x68}, {0x00, 0x58, 0x60, 0x54}};
    // Each line holds four bytes for four consecutive registers. A -1 leaves the BG2SC byte as it
    // was in memory, so blocks 0 and 2 keep its earlier content.
    for (uint32_t line = 0; line < 8; ++line)
        for (uint32_t b = 0; b < 6; ++b)
            for (uint32_t k = 0; k < 4; ++k)
                if (kBlocks[b][k] >= 0) EmuMapWrite8(0x020081BC + 32 * b + 4 * line + k, kBlocks[b][k]);
    Leave();
}

void MapPointColourMathLineTable() {
    SetDataBank(kWorkRamBank);
    PointAll(8, Pointer(kColourMathBlocks + 16 * kMapColourMathBlock));
    Leave();
}

// Each line is a CGWSEL byte followed by a CGADSUB byte. The first loop fills the map's own two
// blocks completely and the CGWSEL bytes of the others; the second adds the CGADSUB bytes of those
// others. The map's colour-maths bytes must be loaded before this runs.
void MapBuildColourMathLineData() {
    SetDataBank(kWorkRamBank);
    const uint8_t control = wram::kColourMathB.Get(), layers = wram::kColourMathA.Get();
    for (uint32_t j = 0; j < 8; ++j) {
        for (uint32_t b = 0; b < kColourMathBlockCount; ++b) {
            const uint32_t unit = kColourMathBlocks + 16 * b + 2 * j;
            if (b == kMapColourMathBlock || b == kNoColourMathBlock) {
                EmuMapWrite8(unit, control);
                EmuMapWrite8(unit + 1, b == kMapColourMathBlock ? layers : 0);
            } else {
                EmuMapWrite8(unit, 0x20);
            }
        }
    }
    for (uint32_t j = 0; j < 4; ++j) {
        for (uint32_t b = 0; b < kColourMathBlockCount; ++b) {
            if (b == kMapColourMathBlock || b == kNoColourMathBlock) continue;
            const uint32_t unit = kColourMathBlocks + 16 * b;
            uint8_t first, second;
            if (b < 25) {
                first = kColourMathHalves[b][0] == 8 ? 0x81 : 0x01;
                second = kColourMathHalves[b][1] == 8 ? 0x81 : 0x01;
            } else {
                first = second = b == 27 ? 0x1F : 0x9F;
            }
            EmuMapWrite8(unit + 2 * j + 1, first);
            EmuMapWrite8(unit + 2 * (j + 4) + 1, second);
        }
    }
    Leave();
}

// Entries 1 to 26 walk through the selected buffer 16 bytes at a time, so entry 3 starts 32 bytes
// in. The test reads the old pointers, so nothing may overwrite them earlier in the load.
void MapPointWindowLineTable() {
    SetDataBank(kWorkRamBank);
    const uint32_t buffer = Pointer(wram::SelectedFieldWindowBuffer());
    for (uint32_t k = 1; k < kEntries; ++k) {
        const uint32_t at = Table(6) + kEntryBytes * k + 1;
        // An entry that shows the whole-line window keeps it across map loads.
        if (EmuMapRead16(at) != kKeptWindowPointer) EmuMapWrite16(at, buffer + 16 * (k - 1));
    }
    SetPointer(6, 0, kWindowOffPointer);
    Leave();
}

void MapBuildWindowLineData() {
    SetDataBank(kWorkRamBank);
    // The low byte is the left edge and the high byte the right. 0x00FF puts left at 255 and right
    // at 0, an empty window; 0xFF00 spans 0 to 255, the whole line.
    for (uint32_t i = 0; i < 8; ++i) {
        EmuMapWrite16(Block(kWindowOffPointer) + 2 * i, 0x00FF);
        EmuMapWrite16(Block(kKeptWindowPointer) + 2 * i, 0xFF00);
    }
    for (uint32_t i = 0; i < wram::kFieldWindowLines; ++i) {
        EmuMapWrite16(wram::kFieldWindowBufferA + 2 * i, 0xFF00);
        EmuMapWrite16(wram::kFieldWindowBufferB + 2 * i, 0xFF00);
    }
    Leave();
}

void MapPointScreenLineTable() {
    SetDataBank(kWorkRamBank);
    PointAll(7, 0x816C);
    // Has to follow PointAll, which also sets entry 0. The all-zero block turns off the layers of
    // both screens for the first seven lines.
    SetPointer(7, 0, 0x817C);
    Leave();
}

void MapBuildScreenLineData() {
    PortAt(0x817C);
    for (uint32_t i = 0; i < 16; ++i) PortPut(0);
    PortAt(0x818C);
    for (uint32_t i = 0; i < 8; ++i) PortPut(0x05), PortPut(0x00);
    PortAt(0x819C);
    for (uint32_t i = 0; i < 8; ++i) PortPut(0x1F), PortPut(0x00);
    PortAt(0x816C);
    const uint8_t main = wram::kColourMathC.Get(), sub = wram::kColourMathD.Get();
    // The live registers get the same values as the map's block, in addition to the line data.
    ppu::kTs.Set(sub);
    ppu::kTm.Set(main);
    for (uint32_t i = 0; i < 8; ++i) PortPut(main), PortPut(sub);
    PortAt(0x81AC);
    for (uint32_t i = 0; i < 8; ++i) PortPut(0x04), PortPut(0x00);
    EmuSetA(0);
}

void MapPointFixedColourLineTable() {
    SetDataBank(kWorkRamBank);
    PointAll(5, 0x875C);
    Leave();
}

// Sets up channels and counts, then runs the builders and fills the fixed-colour blocks. Only
// count bytes of the tables are written before the builders, which lets MapPointWindowLineTable
// still find the pointers of the previous map.
void MapSetUpFieldHdma() {
    for (const Channel& c : kChannels) {
        const uint32_t r = kChannelRegisters + 16 * c.number;
        EmuMapWrite8(r + 0, c.dmap);
        EmuMapWrite8(r + 1, c.bbad);
        EmuMapWrite16(r + 2, Pointer(Table(c.table)));
        EmuMapWrite8(r + 4, kWorkRamBank);
        EmuMapWrite8(r + 7, kWorkRamBank);
    }
    SetDataBank(kWorkRamBank);
    for (uint32_t x = 0; x <= 0x4E; x += kEntryBytes)
        for (uint32_t n = 0; n < wram::kFieldLineTableCount; ++n) EmuMapWrite8(Table(n) + x, 0x88);
    // Overrides the 0x88 just written: entry 0 covers 7 lines and entries 1 to 26 cover 8 each,
    // 215 in all. Bit 7 makes the channel transfer on every line.
    for (uint32_t n = 0; n < wram::kFieldLineTableCount; ++n) EmuMapWrite8(Table(n), 0x87);
    for (uint32_t n = 0; n < wram::kFieldLineTableCount; ++n) EmuMapWrite8(Table(n) + 0x51, 0x80);
    SetDataBank(0);

    MapBuildLineTable0();
    MapBuildScrollLineData();
    MapBuildLayerBaseLineData();
    MapPointColourMathLineTable();
    MapBuildColourMathLineData();
    MapPointWindowLineTable();
    MapBuildWindowLineData();
    MapPointScreenLineTable();
    MapBuildScreenLineData();
    MapPointFixedColourLineTable();

    // The block MapPointFixedColourLineTable points at is filled here; 0xE0 sets all three planes
    // to intensity 0.
    PortAt(0x875C);
    for (uint32_t i = 0; i < 8; ++i) PortPut(0xE0), PortPut(0x00);
    PortAt(0x894C);
    // 200 values written twice take 400 bytes and end at 0x8ADC, where the colour-maths blocks
    // begin.
    for (uint8_t v : kFixedColourWave) PortPut(v), PortPut(v);
    PortAt(0x890C);
    for (uint8_t v : kFixedColourRamp) PortPut(v), PortPut(v);
    PortAt(0x892C);
    // The same ramp backwards, rising from 0xE1 to 0xFC.
    for (int i = 15; i >= 0; --i) PortPut(kFixedColourRamp[i]), PortPut(kFixedColourRamp[i]);
    SetDataBank(0);
}

}  // extern "C"
