// The window background layer of the handheld-style menus.
#include "menus/window_layer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "machine/memory_map.h"
#include "menus/menu_utils.h"

namespace {

// The position is the layout number callers pass, so the order must stay; the colour bar set has
// to remain at index 16, kColourBarLayout.
constexpr MenuWindowLayer::Layout kLayoutTable[MenuWindowLayer::kLayouts] = {
    {"base_asc", nullptr, nullptr},
    {"menu_main_asc", nullptr, nullptr},
    {"menu_item_asc", nullptr, nullptr},
    {"menu_tokushu_asc", nullptr, nullptr},
    {"menu_soubi_asc", nullptr, nullptr},
    {"menu_accessory_asc", nullptr, nullptr},
    {"menu_status_asc", nullptr, nullptr},
    {"menu_config_asc", nullptr, nullptr},
    {"menu_main_save_asc", nullptr, nullptr},
    {"menu_shop_asc", nullptr, nullptr},
    {"menu_namechange_asc", nullptr, nullptr},
    {"menu_party_asc", nullptr, nullptr},
    {"mes_set_asc", nullptr, nullptr},
    {"mesWin_asc", nullptr, nullptr},
    {"btl_menu_asc", nullptr, nullptr},
    {"menu_soubi_kakunin_asc", nullptr, nullptr},
    {"col_bar_asc", "col_bar_acg", "col_bar_acl"},
};

constexpr const char* kStyleTiles[8] = {"window_style_0", "window_style_1", "window_style_2", "window_style_3",
                                        "window_style_4", "window_style_5", "window_style_6", "window_style_7"};

// Counted from character block 3 (0xC000), this is tile 0x140: 0xC000 + 0x140 * 32 = 0xE800.
// SetupColourBars adds the same 0x140 to its map entries, so the two must change together.
constexpr uint32_t kColourBarTiles = 0xE800;  // video memory offset of the bar tiles
constexpr int kPaletteColours = 512;

// Bytes of video memory from an offset to its end.
uint32_t VramRoom(uint64_t offset) { return offset < kEmuVramSize ? static_cast<uint32_t>(kEmuVramSize - offset) : 0; }

// Valid only for maps with 16-bit entries; the callers run ClipRect first, which answers 0 rows
// for other maps.
const uint16_t* Entries(const cAsc& map) { return reinterpret_cast<const uint16_t*>(map.GetMapEntry(0)); }

uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void Store16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

MenuWindowLayer::MenuWindowLayer() : layoutTable(kLayoutTable), fallback_{} {
    mapBuffer = static_cast<uint16_t*>(MenuArenaTake(kMapBytes));
    // Composing still works in the fallback, but an upload needs arena storage, as a transfer from
    // a pointer outside it does nothing.
    if (mapBuffer == nullptr) mapBuffer = fallback_;
}

MenuWindowLayer::~MenuWindowLayer() {
    // The fallback is part of this object and must not go back to the arena.
    if (mapBuffer != fallback_) MenuArenaGive(mapBuffer);
}

const uint8_t* MenuWindowLayer::GetStyleTiles(int style) {
    if (style < 0 || style > 11) return nullptr;
    return MenuProgramData(kStyleTiles[std::min(style, 7)]);
}

bool MenuWindowLayer::LoadLayoutMap(int layout) {
    // layoutCount is a public field that can be changed, so the fixed table size is checked as
    // well.
    if (layout < 0 || layout >= layoutCount || layout >= kLayouts) return false;
    layoutMap.Load(MenuProgramData(layoutTable[layout].map));
    return layoutMap.data != nullptr;
}

void MenuWindowLayer::LoadBarSet() {
    const Layout& bar = layoutTable[kColourBarLayout];
    barMap.Load(MenuProgramData(bar.map));
    barTiles.Load(MenuProgramData(bar.tiles));
    barPalette.Load(MenuProgramData(bar.palette));
}

// Narrows *width in place and returns the rows to copy, 0 for nothing. A complete 40 x 30 map read
// from (10, 15) with 40 x 21 asked gives width 30 and 15 rows. The later blits do no clipping of
// their own here, so each caller relies on this result.
int MenuWindowLayer::ClipRect(int sx, int sy, int* width, int rows) const {
    const int pitch = layoutMap.Width();
    if (layoutMap.EntryBytes() != 2 || pitch == 0 || sx >= pitch || sy >= layoutMap.Height()) return 0;
    *width = std::min({*width, pitch - sx, kColumns});
    rows = std::min({rows, layoutMap.Height() - sy, kRows});
    // Every entry read must lie in the map data.
    const int64_t held = (static_cast<int64_t>(layoutMap.dataBytes) - 12) / 2;
    while (rows > 0 && static_cast<int64_t>(sy + rows - 1) * pitch + sx + *width > held) --rows;
    return *width > 0 ? std::max(rows, 0) : 0;
}

void MenuWindowLayer::QueueMapUpload(const uint16_t* from, uint32_t vramOffset, uint32_t bytes) {
    bytes = std::min(bytes, VramRoom(vramOffset));
    if (bytes == 0 || taskList == nullptr) return;
    // The pool holds four tasks, so at most four map uploads can wait for one pass; with none
    // idle, nothing is queued. A task keeps the address, not a copy, so changes made to the buffer
    // before the list runs are uploaded too.
    if (cDma16CpyTask* task = MenuFirstIdleTask(mapPool, "window map")) {
        task->Set(EmuMemory::Vram() + vramOffset, from, bytes);
        taskList->Append(task);
    }
}

void MenuWindowLayer::CopyTiles(cDma32CpyTask& task, const cAcg& tiles, uint32_t vramOffset, bool immediate) {
    // The copy counts 32-bit words, so the size is rounded down to a multiple of 4 after being cut
    // to the room left.
    const uint32_t bytes = std::min(tiles.GetSize(0), VramRoom(vramOffset)) & ~3u;
    if (bytes == 0) return;
    uint8_t* destination = EmuMemory::Vram() + vramOffset;
    if (immediate) {
        // Bit 26 selects 32-bit units, as in cCpu32CpyTask: 4096 bytes give 0x4000400.
        MenuHostCpuSet(EmuHostAddress(tiles.GetTile(0)), EmuHostAddress(destination), 0x4000000u | bytes / 4);
    } else if (taskList != nullptr) {
        // If the task is still queued, Set redirects it and Append refuses the second link, so
        // only the latest copy runs. This is why window, offset-layout and bar tiles each have
        // their own task.
        task.Set(destination, tiles.GetTile(0), bytes);
        taskList->Append(&task);
    }
}

void MenuWindowLayer::Setup(int layout, int block, int offset, int palette, bool immediate) {
    // A style above 11 lies outside the style list: no layer at all.
    if (layoutCount == 0 || layout < 0 || layout >= layoutCount || windowStyle > 11) return;
    screenBlock = static_cast<uint8_t>(block);
    charOffset = static_cast<uint8_t>(offset);
    // Loaded here only so that the map kind can be tested before the buffer is cleared; BlitLayout
    // loads it again.
    LoadLayoutMap(layout);
    windowTiles.Load(GetStyleTiles(windowStyle));
    // A map of kind 2 leaves the buffer as it was and uploads neither map nor tiles.
    if (layoutMap.Kind() == 2) return;
    // Cells the layout does not cover must hold entry 0, not remains of the previous layout.
    std::memset(mapBuffer, 0, kMapBytes);
    BlitLayout(layout, palette);
    // A screen block is 2048 bytes, so block 13 starts at 0x6800. The map is queued even when
    // `immediate` is set; only the tiles then go at once.
    QueueMapUpload(mapBuffer, 2048u * screenBlock, kMapBytes);
    CopyTiles(tileTask, windowTiles, 1024u * charOffset, immediate);
}

void MenuWindowLayer::BlitLayout(int layout, int palette) {
    if (!LoadLayoutMap(layout)) return;
    int width = layoutMap.Width();
    const int rows = ClipRect(scrollX, scrollY, &width, kRows);
    if (rows > 0)
        MenuBlitMapEntries(mapBuffer, 0, 0, kColumns, Entries(layoutMap), scrollX, scrollY, layoutMap.Width(), width, rows, 0,
                           palette);
}

// Changes only the buffer; a later call such as UploadWindowTiles has to bring the rows to the
// screen.
void MenuWindowLayer::ComposeMap(int layout, int firstRow, int size) {
    if (firstRow < 0 || firstRow >= kRows || !LoadLayoutMap(layout)) return;
    int width = layoutMap.Width();
    // Size 0x1400 asks for 5 rows. Size 0 composes through row 19 and leaves the last of the 21
    // buffer rows alone.
    const int asked = size != 0 ? (size >> 10) : 20 - firstRow;
    const int rows = ClipRect(scrollX, scrollY, &width, std::min(asked, kRows - firstRow));
    if (rows > 0)
        MenuCopyMapRect(mapBuffer, 0, firstRow, kColumns, Entries(layoutMap), scrollX, scrollY, layoutMap.Width(), width, rows);
}

void MenuWindowLayer::DrawMapRows(int layout, int, int bufferRow, int screenRow, int rowCode) {
    if (bufferRow < 0 || bufferRow >= kRows || screenRow < 0 || screenRow >= 32 || !LoadLayoutMap(layout)) return;
    const int asked = std::min(rowCode != 0 ? (rowCode >> 10) : kRows - bufferRow, kRows - bufferRow);
    if (asked <= 0) return;
    int width = layoutMap.Width();
    const int rows = ClipRect(scrollX, scrollY, &width, asked);
    if (rows > 0)
        MenuCopyMapRect(mapBuffer, 0, bufferRow, kColumns, Entries(layoutMap), scrollX, scrollY, layoutMap.Width(), width, rows);
    // All rows asked for are sent, not just those the layout filled, so uncovered rows show what
    // the buffer held before. In screen block 13, screen row 4 lies at 0x6800 + 4 * 64 = 0x6900.
    QueueMapUpload(mapBuffer + kColumns * bufferRow, 2048u * screenBlock + 64u * static_cast<uint32_t>(screenRow),
                   64u * static_cast<uint32_t>(asked));
}

void MenuWindowLayer::UploadWindowTiles(int firstRow, int size, bool skip) {
    if (skip || firstRow < 0 || firstRow >= kRows) return;
    windowTiles.Load(GetStyleTiles(windowStyle));
    CopyTiles(tileTask, windowTiles, 1024u * charOffset, false);
    // Here size 0 means every row from firstRow to the end of the buffer, one more than ComposeMap
    // fills for it.
    const int rows = std::min(size != 0 ? (size >> 10) : kRows - firstRow, kRows - firstRow);
    if (rows > 0) QueueMapUpload(mapBuffer + kColumns * firstRow, 2048u * screenBlock + 64u * firstRow, 64u * rows);
}

void MenuWindowLayer::SetupOffsetLayout(int layout, int charBlock, int firstTile, bool skipTiles) {
    if (!LoadLayoutMap(layout)) return;
    int width = layoutMap.Width();
    // Only the top 11 buffer rows can change, and no map upload is queued here.
    const int rows = ClipRect(scrollX, scrollY, &width, 11);
    if (rows > 0)
        MenuBlitMapEntries(mapBuffer, 0, 0, kColumns, Entries(layoutMap), scrollX, scrollY, layoutMap.Width(), width, rows, 160,
                           2);
    if (skipTiles) return;
    windowTiles.Load(GetStyleTiles(windowStyle));
    // A character block is 512 tiles of 32 bytes: block 1, tile 160 gives (512 + 160) * 32 =
    // 0x5400.
    CopyTiles(barTileTask, windowTiles, (512u * charBlock + firstTile) * 32u, false);
}

void MenuWindowLayer::SetPalette(const void* source, int byteCount, int firstColour, bool immediate) {
    if (source == nullptr || byteCount <= 0 || firstColour < 0 || firstColour >= kPaletteColours) return;
    // Cut at colour 512 and to whole colours: 64 bytes from colour 496 become 32.
    const uint32_t bytes = std::min<uint32_t>(static_cast<uint32_t>(byteCount), 2u * (kPaletteColours - firstColour)) & ~1u;
    if (bytes == 0) return;
    if (immediate) {
        // The immediate path writes the caller's palette buffer, not palette memory, and does
        // nothing without one. The queued path goes straight to palette memory, and `source` must
        // stay valid until the task has run.
        if (paletteBuffer != nullptr)
            MenuHostCpuSet(EmuHostAddress(source), EmuHostAddress(paletteBuffer + firstColour), bytes / 2);
    } else if (taskList != nullptr) {
        paletteTask.Set(EmuMemory::Palette() + 2 * firstColour, source, bytes);
        taskList->Append(&paletteTask);
    }
}

void MenuWindowLayer::QueueBgControl() {
    bgRecords[0] = {0x0400000C, 0x0D43};  // BG2: priority 3, characters 0, screen 13, mosaic
    bgRecords[1] = {0x0400000A, 0x0E4E};  // BG1: priority 2, characters 3, screen 14, mosaic
    // The records are members because bgTask keeps only a pointer to them and reads them when the
    // list runs.
    bgTask.records = bgRecords;
    bgTask.count = 2;
    if (taskList != nullptr) taskList->Append(&bgTask);
}

void MenuWindowLayer::SetupColourBarPalette(int palette, bool immediate) {
    // 32 banks of 16 colours make up the 512; bank 18, for example, starts at colour 288.
    if (palette < 0 || palette > 31) return;
    LoadBarSet();
    SetPalette(barPalette.GetColour(0), static_cast<int>(std::min(32u, barPalette.GetSize(0))), 16 * palette, immediate);
    CopyTiles(colourBarTileTask, barTiles, kColourBarTiles, immediate);
}

void MenuWindowLayer::SetupColourBars(int x, int y, int palette, bool immediate) {
    LoadBarSet();
    barColumn = static_cast<uint8_t>(x / 8);
    // Pixels become whole cells, so 20 gives 2. The row is kept for DrawColourBar; the map below
    // is placed by barColumn alone.
    barRow = static_cast<uint8_t>(y / 8);
    std::memset(mapBuffer, 0, kMapBytes);
    const uint32_t width = barMap.Width();
    const uint32_t stride = barMap.Kind() == 0 ? 32 : 64;
    const uint32_t entryBytes = barMap.EntryBytes();
    // A zero width would divide by zero below, so the loop does not start then.
    for (uint32_t n = 0; width != 0 && entryBytes != 0; ++n) {
        const uint8_t* at = barMap.GetMapEntry(n);
        if (at == nullptr || n >= barMap.Count()) break;
        const uint16_t e = entryBytes == 2 ? Load16(at) : *at;
        // The map begins one row down. With width 20, stride 32 and barColumn 2, entry 25 lands in
        // cell 2 * 32 + 5 + 2 = 71.
        const uint32_t cell = (n / width + 1) * stride + n % width + barColumn;
        if (e == 0 || cell >= static_cast<uint32_t>(kColumns * kRows)) continue;
        // Moves the tile number to the bar tiles, keeps the two flip bits and replaces the
        // palette: entry 0x0405 with palette 18 becomes 0x2545, since only the low four bits of
        // the palette fit.
        mapBuffer[cell] = static_cast<uint16_t>(((e + 0x140) & 0x3FF) | (e & 0x0C00) | (palette & 15) << 12);
    }
    const uint32_t offset = 2048u * screenBlock;
    if (immediate) {
        const uint32_t bytes = std::min(kMapBytes, VramRoom(offset));
        if (bytes != 0) MenuHostCpuSet(EmuHostAddress(mapBuffer), EmuHostAddress(EmuMemory::Vram() + offset), bytes / 2);
    } else {
        QueueMapUpload(mapBuffer, offset, kMapBytes);
    }
}

void MenuWindowLayer::DrawColourBar(int component, int level, bool immediate) {
    if (component < 0 || level < 0) return;
    // Each component's bar lies three rows below the previous one, from the row SetupColourBars
    // stored, so that call has to come first.
    const int row = barRow + 3 * component;
    for (int c = 0; c < 8; ++c) {
        const int cell = row * kColumns + barColumn + c;
        if (cell >= kColumns * kRows) break;
        // Eight cells of four steps show levels up to 32. Component 1 at level 14 gets three full
        // cells (0x151), one partial cell (0x14F) and four empty ones (0x149).
        int tile = 0x149;
        if (c < level / 4)
            tile = 0x14D + 4 * component;
        else if (c == level / 4 && level % 4 != 0)
            tile = 0x149 + 4 * component + level % 4;
        uint8_t* vram = EmuMemory::Vram() + 2048u * screenBlock + 2u * cell;
        if (immediate) {
            if (2048u * screenBlock + 2u * cell + 2 > kEmuVramSize) break;
            // The palette bits already in the entry are kept, so the bar map must be in video
            // memory before this runs; mapBuffer is not updated.
            Store16(vram, static_cast<uint16_t>((Load16(vram) & 0xF000) | tile));
        } else {
            // Changes the buffer only and queues nothing, so a map upload must follow before the
            // bar shows.
            mapBuffer[cell] = static_cast<uint16_t>((mapBuffer[cell] & 0xF000) | tile);
        }
    }
}
