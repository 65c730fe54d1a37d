// Tile blocks: a rectangle of tile numbers (width, height, then the cells row by row)
// written into one of the three layer maps of work-RAM bank 0x7F. Columns and rows wrap in
// 8 bits, so a block past column 255 continues at column 0 of the same row.
#include "bridges/port_bridges.h"
#include "game/field/field_game.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "wram/events.h"
#include "wram/field.h"

extern "C" {

// The layer offset's high byte comes in at 0x0200002B (0x00, 0x40 or 0x80).
void FldPutTileBlock() {
    EmuFixMap280Tiles();
    wram::kLayerCellPointerBank.Set(0x7F);
    const uint8_t x = wram::kTileBlockX.Get();
    const uint8_t page = static_cast<uint8_t>(wram::kTileBlockY.Get() + wram::kLayerWorkRow.Get());
    wram::kCommandScratch.Set(static_cast<uint16_t>(page << 8 | x));
    wram::kLayerCellPointerHigh.Set(page);
    const uint32_t block = wram::kTileBlockAddress.Get() | static_cast<uint32_t>(wram::kTileBlockBank.Get()) << 16;
    auto blockByte = [block](uint32_t i) {
        return EmuMapRead8(EmuLong24ToAddress((block + i) & 0xFFFFFF));  // [dp],Y carries into the bank
    };
    const uint8_t width = blockByte(0), height = blockByte(1);
    wram::kScratch26.Set(width);   // the width as 16 bits, 0x02000026
    wram::kExitDeltaY.Set(height);  // the height; its rows-left byte ends at 0
    // A block of no width or no height writes no cell: the game's loops, which count down
    // after each cell and each row, would otherwise run 256 times and rewrite up to 64 KB
    // of bank 0x7F (the maps, the quadrant tables, strips and images).
    if (width != 0 && height != 0) {
        uint32_t i = 2;
        uint8_t row = page;
        for (uint32_t rows = height; rows != 0; --rows) {
            uint8_t column = x;
            for (uint32_t cells = width; cells != 0; --cells) {
                wram::kScratch2D.Low().Set(column);
                EmuMapWrite8(EmuLongToAddress(static_cast<uint32_t>(row) << 8 | column, 0x7F), blockByte(i++));
                column = static_cast<uint8_t>(column + 1);
            }
            row = static_cast<uint8_t>(row + 1);
            wram::kLayerCellPointerHigh.Set(row);
        }
    }
    wram::kCommandScratch.Set(wram::kCommandScratch.Get() & 0x3FFF);
    emu::LoadImm<16>(emu::kA, 0);
}

}  // extern "C"
