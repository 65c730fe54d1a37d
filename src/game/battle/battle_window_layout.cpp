// The battle window frames: drawn once per battle into the layout buffer and sent to nine
// VRAM blocks, each holding one arrangement of frames, with three snapshots kept for the
// block whose contents switch during the battle.
#include <cstdint>
#include <initializer_list>
#include <iterator>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_text.h"
#include "game/battle/battle_window_text_internal.h"
#include "game/battle_display/battle_display_services.h"
#include "machine/cpu_ops.h"
#include "native/battle_command_port.h"
#include "wram/battle.h"

namespace {

using namespace btl::window;
namespace dp = wram::btl;

// Pointer to the first cell of the row being drawn (bank 0x7E).
constexpr EmuWord kRowPointer = dp::kSlotArgument.Word();

// Sizes count tiles, edges included; topLeft is a bank 0x7E offset in a map of 2-byte cells and
// 64-byte rows. Window 0 (12 by 5 at 0x8CEA) has its right column 22 bytes in and its bottom row
// at 0x8DEA.
struct WindowLayout {
    uint8_t width, height;
    uint16_t topLeft;
};
// By window index.
constexpr WindowLayout kBattleWindowLayoutTable[15] = {
    {12, 5, 0x8CEA}, {18, 5, 0x8D02}, {9, 5, 0x8CEE},  {30, 5, 0x8CEA}, {30, 5, 0x8CEA},
    {9, 5, 0x8D14},  {30, 5, 0x8CEA}, {21, 5, 0x8CEA}, {30, 3, 0x8CEA}, {7, 2, 0x8CE8},
    {12, 4, 0x8CE8}, {30, 3, 0xAA56}, {30, 3, 0xAA56}, {17, 4, 0x8CEE}, {11, 5, 0x8CEE},
};

// Frame tiles before the 0x80 base: four interior pattern rows, top and bottom edges,
// corners, left and right edges.
constexpr uint8_t kBattleWindowFrameTiles[36] = {
    0x23, 0x20, 0x21, 0x22, 0x27, 0x24, 0x25, 0x26, 0x2B, 0x28, 0x29, 0x2A, 0x2F, 0x2C, 0x2D, 0x2E,
    0x32, 0x31, 0x32, 0x31, 0x3A, 0x39, 0x3A, 0x39, 0x30, 0x33, 0x38, 0x3B, 0x36, 0x34, 0x36, 0x34,
    0x37, 0x35, 0x37, 0x35,
};
// Offsets into kBattleWindowFrameTiles; the four corners between them, entries 24 to 27, are read
// directly.
constexpr uint32_t kTopEdge = 16, kBottomEdge = 20, kLeftEdge = 28, kRightEdge = 32;
constexpr uint8_t kFlatBottom = 0x3D, kFlatBottomLeft = 0x3C, kFlatBottomRight = 0x3E;

// Indexed by the transfer number that BMenuSendWindowBuffer takes.
constexpr uint16_t kBattleWindowVramTable[9] = {0x6800, 0x6940, 0x6E00, 0x6B00, 0x6C00,
                                                0x6D00, 0x6F00, 0x5000, 0x5100};

// The buffer is 12 rows of 64 bytes, of which a transfer sends the first 8.
constexpr uint32_t kLayoutBytes = 0x300;
constexpr uint32_t kSentBytes = 0x200;
constexpr uint16_t kLayoutBlank = 0x00BF;

// The kind chooses the attribute, and only Plain records the window index.
enum class FrameKind { Plain, Alt, Effect };

void SetPattern(const uint8_t* tiles, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) EmuMapWrite8(dp::kFramePattern + k, tiles[k]);
}

// Goes by the recorded index, so an Alt or Effect frame takes its bottom style from the last plain
// one.
bool FlatBottom() {
    const uint32_t index = wram::kWindowFrameIndex.Get();
    return index == 10 || index == 11;
}

void PutFrameTile(uint32_t tile) { CallWithALow(BMenuPutFrameCell, tile); }

// Takes the window index in A. Full-width rows go down first, then the side columns over their
// ends, then the corners over both, so the order of these passes matters.
void DrawFrame(FrameKind kind) {
    static bool saidIndex = false;
    const uint32_t index = ALow();
    uint32_t attribute = 0x2A;
    if (kind == FrameKind::Plain) wram::kWindowFrameIndex.Set(index);
    if (kind == FrameKind::Alt) attribute = 0x0A;
    if (kind == FrameKind::Effect) attribute = 0x28;
    dp::kFrameTileOffset.Set(0);
    SetX(4 * A());
    // By this point the tile offset, X and, for a plain frame, the recorded index are already set;
    // only the drawing is skipped.
    if (BCmdPort().isActive() != 0) return;
    if (index >= std::size(kBattleWindowLayoutTable)) {
        btl::LogOnce(saidIndex, "battle window frame: window index above 14; nothing drawn");
        return;
    }
    wram::kFrameAttribute.Set(attribute);
    const WindowLayout& w = kBattleWindowLayoutTable[index];
    wram::kBattleWindowRecord.Set(w.width);
    EmuMapWrite8(wram::kBattleWindowRecord.address + 1, w.height);
    wram::kBattleWindowTopLeft.Set(w.topLeft);

    kRowPointer.Set(w.topLeft);
    dp::kFieldCounter.Set(0);
    // Top and bottom edges are drawn separately, so a window two rows high, such as window 9,
    // skips the interior loop.
    dp::kFrameRowsLeft.Set(w.height - 2);
    SetPattern(kBattleWindowFrameTiles + kTopEdge, 4);
    dp::kFrameCellsLeft.Set(w.width);
    BMenuDrawFrameRow();
    // BMenuAdvanceRowPointer clears A, so the row stride is loaded again before each call.
    SetA(0x40);
    BMenuAdvanceRowPointer();
    while (dp::kFrameRowsLeft.Get() != 0) {
        // The counter grows by 4 a row and wraps at 16, so a fifth interior row would repeat the
        // first pattern.
        SetPattern(kBattleWindowFrameTiles + (dp::kFieldCounter.Get() & 0x0F), 4);
        // BMenuDrawFrameRow leaves this count at 0, so it is set again for each row.
        dp::kFrameCellsLeft.Set(w.width);
        BMenuDrawFrameRow();
        dp::kFieldCounter.Set(dp::kFieldCounter.Get() + 4);
        SetA(0x40);
        BMenuAdvanceRowPointer();
        dp::kFrameRowsLeft.Set(dp::kFrameRowsLeft.Get() - 1);
    }
    const uint8_t flat[4] = {kFlatBottom, kFlatBottom, kFlatBottom, kFlatBottom};
    SetPattern(FlatBottom() ? flat : kBattleWindowFrameTiles + kBottomEdge, 4);
    dp::kFrameCellsLeft.Set(w.width);
    BMenuDrawFrameRow();

    for (uint32_t side : {kLeftEdge, kRightEdge}) {
        kRowPointer.Set(w.topLeft);
        dp::kFrameCellsLeft.Set(w.height);
        // Two tiles are enough, as BMenuDrawFrameColumn alternates between the first two pattern
        // cells.
        SetPattern(kBattleWindowFrameTiles + side, 2);
        SetY(side == kLeftEdge ? 0 : 2 * (w.width - 1));
        BMenuDrawFrameColumn();
    }
    kRowPointer.Set(w.topLeft);
    SetY(0);
    PutFrameTile(kBattleWindowFrameTiles[24]);
    // Y is set for each corner because BMenuPutFrameCell moves it on by one cell.
    SetY(2 * (w.width - 1));
    PutFrameTile(kBattleWindowFrameTiles[25]);
    kRowPointer.Set(64 * (w.height - 1) + w.topLeft);
    SetY(0);
    PutFrameTile(FlatBottom() ? kFlatBottomLeft : kBattleWindowFrameTiles[26]);
    SetY(2 * (w.width - 1));
    PutFrameTile(FlatBottom() ? kFlatBottomRight : kBattleWindowFrameTiles[27]);
}

void Frame(uint32_t index) { CallWithALow(BMenuDrawWindowFrame, index); }
void Send(uint32_t transfer) { CallWithALow(BMenuSendWindowBuffer, transfer); }

// The starting offset is the word at 0x02000000, and the loop ends only on equality: that word
// must be even and no larger than `bytes`. From 0, the whole length is copied.
void CopyLayout(uint32_t destination, uint32_t bytes) {
    for (uint32_t x = EmuMapRead16(0x02000000); x != bytes; x += 2)
        EmuMapWrite16(destination + x, EmuMapRead16(wram::kBattleFrameLayoutBuffer + x));
    SetA(0);
}

}  // namespace

extern "C" {

// Moves bits 2-4 to 4-6 and bits 6-7 to 2-3, and sets bit 7. Bits 0, 1 and 5 are dropped, so 0x2A,
// 0x0A and 0x28 all give 0xA0.
void BMenuConvertFrameAttribute() {
    const uint32_t a = ALow();
    SetALow(0x80 | (a & 0x1C) << 2 | (a & 0xC0) >> 4);
}

// BMenuPutFrameCell adds this base itself; a tile passed through both would get it twice.
void BMenuAddTileBase() { SetALow(ALow() + 0x80); }

// Takes the tile in A and the cell's byte offset from the row pointer in Y. Tile 0x32 is stored as
// 0xB2, with the converted attribute in the next byte; Y ends on the next cell and A's low byte
// holds the attribute.
void BMenuPutFrameCell() {
    const uint32_t tile = (ALow() + dp::kFrameTileOffset.Get() + 0x80) & 0xFF;
    EmuMapWrite8(InBank7E(kRowPointer.Get(), Y()), tile);
    CallWithALow(BMenuConvertFrameAttribute, wram::kFrameAttribute.Get());
    EmuMapWrite8(InBank7E(kRowPointer.Get(), Y() + 1), ALow());
    SetY(Y() + 2);
}

// The four-tile pattern repeats along the row: 12 cells take it three times, 30 cells stop after
// its second tile.
void BMenuDrawFrameRow() {
    SetX(0);
    SetY(0);
    for (uint32_t n = dp::kFrameCellsLeft.Get(); n != 0; --n) {
        PutFrameTile(EmuMapRead8(dp::kFramePattern + X()));
        SetX((X() + 1) & 3);
    }
    dp::kFrameCellsLeft.Set(0);
}

// Y is the caller's choice of column. Each cell already moves Y by 2, so 0x3E more makes one
// 64-byte row.
void BMenuDrawFrameColumn() {
    SetX(0);
    for (uint32_t n = dp::kFrameCellsLeft.Get(); n != 0; --n) {
        PutFrameTile(EmuMapRead8(dp::kFramePattern + X()));
        SetY(Y() + 0x3E);
        SetX((X() + 1) & 1);
    }
    dp::kFrameCellsLeft.Set(0);
}

void BMenuAdvanceRowPointer() {
    kRowPointer.Set(kRowPointer.Get() + A());
    SetA(0);
}

void BMenuDrawWindowFrame() { DrawFrame(FrameKind::Plain); }
void BMenuDrawWindowFrameAlt() { DrawFrame(FrameKind::Alt); }
void BMenuDrawWindowFrameEffect() { DrawFrame(FrameKind::Effect); }

// Starts and stops as CopyLayout does, with the same condition on the word at 0x02000000.
void BMenuClearWindowBuffer() {
    for (uint32_t x = EmuMapRead16(0x02000000); x != kLayoutBytes; x += 2)
        EmuMapWrite16(wram::kBattleFrameLayoutBuffer + x, kLayoutBlank);
    SetX(kLayoutBytes);
    SetA(0);
}

// The transfer number wraps at nine, so 9 would select entry 0. The source is the start of the
// layout buffer each time, so an arrangement must be complete before its send.
void BMenuSendWindowBuffer() {
    const uint32_t transfer = A();
    SetY(kBattleWindowVramTable[transfer % std::size(kBattleWindowVramTable)]);
    SetX(wram::kBattleFrameLayoutBuffer & 0xFFFF);
    SetALow(0x7E);
    dp::kDmaByteCount.Set(kSentBytes);
    BGfxDmaToVram();
}

// Writes the word in A to one row, X bytes down, of three blocks four cells wide with one
// untouched cell between them.
void BMenuFillBlockRow() {
    const uint32_t row = X();
    for (uint32_t cell : {0x8D3Au, 0x8D44u, 0x8D4Eu, 0x8D3Cu, 0x8D46u, 0x8D50u, 0x8D3Eu, 0x8D48u, 0x8D52u, 0x8D40u,
                          0x8D4Au, 0x8D54u})
        EmuMapWrite16(InBank7E(cell, row), A());
}

// Bit 15 flips a tile vertically, so the last two rows mirror the second and first.
void BMenuFillWindowBlocks() {
    constexpr struct {
        uint16_t row, cell;
    } kBlocks[6] = {{0x0000, 0x2A68}, {0x0040, 0x2A78}, {0x0080, 0x2A6C},
                    {0x00C0, 0x2A7C}, {0x0100, 0xAA78}, {0x0140, 0xAA68}};
    for (const auto& b : kBlocks) {
        SetX(b.row);
        SetA(b.cell);
        BMenuFillBlockRow();
    }
    SetA(0);
}

// Snapshot B must be taken first, while window 2 is still in the buffer. Windows 0 and 1 are then
// redrawn before 14 and again before 13, to cover the frame that the previous arrangement laid
// over them.
void BMenuBuildWindowSnapshots() {
    CopyLayout(wram::kLayoutSnapshotB, 0x180);
    for (uint32_t index : {0u, 1u, 14u}) Frame(index);
    CopyLayout(wram::kLayoutSnapshotC, kSentBytes);
    for (uint32_t index : {0u, 1u, 13u}) Frame(index);
    CopyLayout(wram::kLayoutSnapshotA, kSentBytes);
}

void BMenuLayOutWindows() {
    BMenuClearWindowBuffer();
    Frame(0);
    Frame(1);
    Send(0);
    Frame(2);
    BMenuBuildWindowSnapshots();
    // The buffer now holds the last snapshot's arrangement, windows 0, 1 and 13; window 2 remains
    // only in snapshot B.
    Send(1);
    Frame(3);
    // Must follow window 3, whose frame would overwrite the blocks' upper four rows.
    BMenuFillWindowBlocks();
    Send(2);
    Frame(4);
    Send(3);
    // Windows 7 and 5 stand side by side, 21 + 9 = 30 columns, and so cover window 4 without a
    // clear.
    Frame(7);
    CallWithALow(BMenuDrawWindowFrameAlt, 5);
    Send(4);
    Frame(6);
    Send(5);
    Frame(8);
    Send(6);
    // Window 9 is only 7 by 2 and would leave the earlier frames showing around it.
    BMenuClearWindowBuffer();
    Frame(9);
    Send(7);
    BMenuClearWindowBuffer();
    Frame(10);
    Send(8);
}

}  // extern "C"
