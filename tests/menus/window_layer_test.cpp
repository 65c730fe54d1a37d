// The window background layer: composing layout maps into the 32 x 21 buffer, clipping,
// tile and map uploads at once or queued, background control, palettes, colour bars.
#include "menus/window_layer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "machine/memory_map.h"
#include "hh_resource_builder.h"
#include "hh_screen_fixture.h"

namespace window_layer_test {
namespace {

using namespace hh_resource_builder;

// The layer queues its deferred uploads in tasks_, which a test runs by hand. That separates what
// is written at once from what waits for the blank: before tasks_.Run() only the immediate writes
// are in video memory.
class WindowLayerTest : public HhScreenTest {
protected:
    void SetUp() override {
        HhScreenTest::SetUp();
        // In a tile set, every byte of tile n checked here is n + 1, so one byte tells which tile
        // arrived.
        Keep("window_style_3", TileSet(64));
        Keep("window_style_7", TileSet(2));
        // Entries count up from 1 along the rows, so map row r, column c holds 1 + 40 * r + c. The
        // expected cells below are worked out from this.
        Keep("menu_main_save_asc", ScreenMap(40, 25));  // larger than the buffer
        Keep("menu_item_asc", ScreenMap(10, 4, 0, 0x1001));
        layer_ = std::make_unique<MenuWindowLayer>();
        layer_->taskList = &tasks_;
        palette_ = static_cast<uint16_t*>(MenuArenaTake(1024));
        // The palette buffer belongs to the fixture and the layer only points at it, so TearDown
        // gives it back after the layer is gone. Its 1024 bytes hold 512 colours.
        layer_->paletteBuffer = palette_;
        layer_->windowStyle = 3;
    }
    void TearDown() override {
        layer_.reset();
        tasks_.Clear();
        MenuArenaGive(palette_);
        // The list also names data that only some tests register, so that no test's resources are
        // still registered when the next one starts.
        for (const char* n : {"window_style_3", "window_style_7", "menu_main_save_asc", "menu_item_asc", "btl_menu_asc",
                              "col_bar_asc", "col_bar_acg", "col_bar_acl"})
            MenuRegisterProgramData(n, nullptr, 0);
        HhScreenTest::TearDown();
    }
    int Queued() const {
        int n = 0;
        for (cTask* t = tasks_.head; t != nullptr; t = t->next) ++n;
        return n;
    }
    uint16_t Cell(int row, int col) const { return layer_->mapBuffer[32 * row + col]; }

    std::unique_ptr<MenuWindowLayer> layer_;
    cTaskList tasks_;
    uint16_t* palette_ = nullptr;
};

TEST_F(WindowLayerTest, SetupCutsTheLayoutToTheBufferAndUploadsMapAndStyleTiles) {
    // The filler marks cells nobody wrote: it shows that the map has not arrived before the task
    // runs, and afterwards where the upload stopped.
    std::memset(Vram(0x06000000 + 2048 * 13), 0xEE, 2048);
    layer_->Setup(8, 13, 3, 2, true);
    // At once: the 64 tiles of style 3 at 1024 x 3.
    EXPECT_EQ(Vram(0x06000000 + 3072)[0], 1);
    EXPECT_EQ(Vram(0x06000000 + 3072 + 32 * 63)[31], 64);
    EXPECT_EQ(Vram(0x06000000 + 3072 + 32 * 64)[0], 0);
    // The map always goes through a task.
    ASSERT_EQ(Queued(), 1);
    EXPECT_EQ(Vram16(0x06000000 + 2048 * 13), 0xEEEE);
    tasks_.Run();
    const uint32_t map = 0x06000000 + 2048 * 13;
    EXPECT_EQ(Vram16(map), 0x2001) << "entry 1 with palette 2";
    EXPECT_EQ(Vram16(map + 2 * 31), 0x2000 + 32) << "column 31 of row 0";
    // The eight columns beyond the buffer's 32 are skipped, not wrapped: row 1 begins with entry 1
    // + 40 = 41, where a plain linear copy would give 33.
    EXPECT_EQ(Vram16(map + 64), 0x2000 + 41) << "row 1 starts at map column 0 of map row 1";
    EXPECT_EQ(Vram16(map + 2 * (32 * 20 + 31)), 0x2000 + 1 + 20 * 40 + 31);
    EXPECT_EQ(Vram16(map + 1344), 0xEEEE) << "1344 bytes";
    EXPECT_EQ(layer_->screenBlock, 13);
    EXPECT_EQ(layer_->charOffset, 3);

    // A narrower map leaves the rest of the buffer cleared.
    layer_->Setup(2, 14, 0, 0, false);
    // The 10 x 4 map covers columns 0 to 9 of rows 0 to 3. The cells beyond it were filled by the
    // 40-wide layout before, so they read 0 only if Setup clears the buffer first.
    EXPECT_EQ(Cell(0, 9), 0x1001 + 9);
    EXPECT_EQ(Cell(0, 10), 0);
    EXPECT_EQ(Cell(3, 0), 0x1001 + 30);
    EXPECT_EQ(Cell(4, 0), 0);
    EXPECT_EQ(Queued(), 2) << "map and tile tasks";
}

TEST_F(WindowLayerTest, AffineLayoutsStopAfterLoadingAndBadLayoutsDoNothing) {
    Keep("btl_menu_asc", ScreenMap(4, 4, 2));
    layer_->Setup(14, 13, 0, 0, false);
    // The style tiles are loaded, but nothing is composed or queued for this kind of layout.
    EXPECT_NE(layer_->windowTiles.data, nullptr);
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(Cell(0, 0), 0);

    layer_->Setup(17, 13, 0, 0, false);
    layer_->ComposeMap(17, 0, 0);
    layer_->windowStyle = 12;
    layer_->Setup(8, 13, 0, 0, false);
    // The style is made valid again so that the zero layout count is the only reason left for the
    // next Setup to do nothing.
    layer_->windowStyle = 3;
    layer_->layoutCount = 0;
    layer_->Setup(8, 13, 0, 0, false);
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(layer_->screenBlock, 13) << "untouched";

    EXPECT_EQ(MenuWindowLayer::GetStyleTiles(11), MenuProgramData("window_style_7"));
    EXPECT_EQ(MenuWindowLayer::GetStyleTiles(12), nullptr);
}

TEST_F(WindowLayerTest, UploadsBetweenFrameWaitsTakeDifferentMapTasks) {
    layer_->Setup(8, 13, 0, 0, false);
    layer_->UploadWindowTiles(5, 4 << 10, false);
    // The second argument carries the row count from bit 10 up, so 4 << 10 asks for four rows.
    // Setup had queued one map and one tile task; this call adds only a map task.
    ASSERT_EQ(Queued(), 3) << "a second map task; the tile task is queued already";
    EXPECT_TRUE(layer_->mapPool[0].IsQueued());
    EXPECT_TRUE(layer_->mapPool[1].IsQueued());
    layer_->UploadWindowTiles(0, 0, false);
    layer_->UploadWindowTiles(0, 0, false);
    layer_->UploadWindowTiles(0, 0, false);
    EXPECT_EQ(Queued(), 5) << "four map tasks; the fifth upload finds none idle";
    layer_->UploadWindowTiles(0, 0, true);
    EXPECT_EQ(Queued(), 5) << "skipped";
    // Dropping the queue makes the pool's map tasks idle again. Without this the next upload would
    // find none and write no map.
    tasks_.Clear();

    std::memset(Vram(0x06000000), 0xEE, 0x8000);
    layer_->UploadWindowTiles(5, 4 << 10, false);
    tasks_.Run();
    const uint32_t map = 0x06000000 + 2048 * 13;
    EXPECT_EQ(Vram16(map + 64 * 4), 0xEEEE);
    // A map row takes 64 bytes, so four rows from row 5 fill bytes 320 to 575 of the block. The
    // rows on either side, 4 and 9, must keep the filler.
    EXPECT_EQ(Vram16(map + 64 * 5), Cell(5, 0));
    EXPECT_EQ(Vram16(map + 64 * 9 - 2), Cell(8, 31));
    EXPECT_EQ(Vram16(map + 64 * 9), 0xEEEE) << "four rows";
}

TEST_F(WindowLayerTest, ComposedRowsAreCutToTheBufferWidthAndItsLastRow) {
    layer_->ComposeMap(8, 15, 0);  // 20 - 15 rows of a 40-wide map
    EXPECT_EQ(Cell(15, 0), 1);
    EXPECT_EQ(Cell(15, 31), 32);
    EXPECT_EQ(Cell(16, 0), 41) << "the next map row, not the cut-off columns";
    EXPECT_EQ(Cell(19, 0), 1 + 4 * 40);
    EXPECT_EQ(Cell(20, 0), 0);
    // A row code of 0 stops at row 19, one short of the buffer's last row. A count given
    // explicitly, as in the next call, may reach row 20.
    layer_->ComposeMap(8, 18, 8 << 10);  // eight rows asked, three fit
    EXPECT_EQ(Cell(20, 31), 1 + 2 * 40 + 31);

    // The offset layout: eleven rows, tile + 160, palette + 2, tiles queued.
    layer_->SetupOffsetLayout(2, 1, 16, false);
    // The map's first entry 0x1001 gets 160 added to its tile and 2 to its palette, giving 0x30A1.
    EXPECT_EQ(Cell(0, 0), 0x3001 + 160);
    EXPECT_EQ(Cell(3, 9), 0x3001 + 39 + 160);
    ASSERT_TRUE(layer_->barTileTask.IsQueued());
    tasks_.Run();
    EXPECT_EQ(Vram(0x06000000 + (512 + 16) * 32)[0], 1);
}

TEST_F(WindowLayerTest, MapRowsComeFromTheSourceRowAndGoToTheirScreenRows) {
    layer_->screenBlock = 13;
    layer_->scrollY = 3;
    // Three row positions are involved: reading starts at map row 0 + scrollY = 3, composing at
    // buffer row 2 and uploading at screen row 5. The last argument asks for four rows, so buffer
    // rows 2 to 5 land on screen rows 5 to 8.
    layer_->DrawMapRows(8, 0, 2, 5, 4 << 10);
    EXPECT_EQ(Cell(2, 0), 1 + 3 * 40);
    EXPECT_EQ(Cell(5, 31), 1 + 6 * 40 + 31);
    EXPECT_EQ(Cell(6, 0), 0);
    ASSERT_EQ(Queued(), 1);
    tasks_.Run();
    const uint32_t block = 0x06000000 + 2048 * 13;
    EXPECT_EQ(Vram16(block + 64 * 5), 1 + 3 * 40);
    EXPECT_EQ(Vram16(block + 64 * 8 + 62), 1 + 6 * 40 + 31);
    EXPECT_EQ(Vram16(block + 64 * 9), 0);
    // Row code 0: the rest of the buffer from the first row.
    layer_->scrollY = 0;
    layer_->DrawMapRows(8, 0, 19, 0, 0);
    // Unlike in ComposeMap, row code 0 includes the buffer's last row here: row 19 takes map row 0
    // and row 20 takes map row 1, which starts with 41.
    EXPECT_EQ(Cell(20, 0), 41);
}

TEST_F(WindowLayerTest, BackgroundControlAndPalettes) {
    layer_->QueueBgControl();
    tasks_.Run();
    // Bits 8 to 12 of a background control register select the screen block: 13 in the first value
    // and 14 in the second.
    EXPECT_EQ(EmuMapRead16(0x0400000C), 0x0D43);
    EXPECT_EQ(EmuMapRead16(0x0400000A), 0x0E4E);

    const uint8_t* colours = Keep("col_bar_acl", Palette({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    layer_->SetPalette(colours + 8, 6, 510, true);
    // Entry 510 takes colour 1 and entry 511 colour 2. Whatever follows would lie past the end of
    // the 512-colour buffer.
    EXPECT_EQ(palette_[511], 2) << "cut at the last colour";
    layer_->SetPalette(colours + 8, 4, 3, false);
    tasks_.Run();
    EXPECT_EQ(PaletteColour(4), 2);

    Keep("col_bar_acg", TileSet(2));
    layer_->SetupColourBarPalette(5, true);
    // Palette 5 starts at entry 5 * 16 = 80. The data has 17 colours, and the last one must not
    // spill into palette 6.
    EXPECT_EQ(palette_[80], 1);
    EXPECT_EQ(palette_[95], 16);
    EXPECT_EQ(palette_[96], 0) << "sixteen colours";
    EXPECT_EQ(Vram(0x0600E800)[63], 2);
}

TEST_F(WindowLayerTest, ColourBarsShowTheirLevelInEightCells) {
    Bytes bar = ScreenMap(3, 1, 0, 0);  // entries 0, 1, 2 (0 is left out)
    // The map's entries start at byte 12 and take two bytes each, so this replaces entry 1.
    PutLe16(bar, 12 + 2, 0x0401);         // a flipped cell
    Keep("col_bar_asc", bar);
    layer_->screenBlock = 2;
    layer_->SetupColourBars(16, 8, 4, true);
    // The position is given in pixels and kept in 8-pixel cells: 16 / 8 = 2 and 8 / 8 = 1.
    EXPECT_EQ(layer_->barColumn, 2);
    EXPECT_EQ(layer_->barRow, 1);
    EXPECT_EQ(Cell(1, 2), 0);
    // A bar cell is the map entry with 0x140 added to its tile and the palette, here 4, in the top
    // four bits. The flip bit of the entry survives. An entry of 0 leaves its cell alone, as
    // checked just before.
    EXPECT_EQ(Cell(1, 3), 0x4000 | 0x0400 | 0x141);
    EXPECT_EQ(Cell(1, 4), 0x4000 | 0x142);
    EXPECT_EQ(Vram16(0x06000000 + 4096 + 2 * 36), 0x4000 | 0x142) << "uploaded at once";

    struct Case {
        int component, level;
        std::vector<int> tiles;
    };
    // Each cell stands for four levels. A full cell shows 0x14D + 4 * component, an empty one
    // 0x149, and the cell between them 0x149 + 4 * component + the remainder. Level 9 of component
    // 2 is two full cells (0x155), one with remainder 1 (0x152) and five empty ones; level 31 is
    // seven full cells and a remainder of 3.
    const std::vector<Case> cases = {
        {0, 0, {0x149, 0x149, 0x149, 0x149, 0x149, 0x149, 0x149, 0x149}},
        {1, 31, {0x151, 0x151, 0x151, 0x151, 0x151, 0x151, 0x151, 0x14D + 3}},
        {2, 9, {0x155, 0x155, 0x151 + 1, 0x149, 0x149, 0x149, 0x149, 0x149}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Palette bits are put in the bar's first cell beforehand, so that drawing can be seen to
        // change the tile number and leave them. The bars lie three rows apart, in rows 1, 4 and
        // 7.
        layer_->mapBuffer[32 * (1 + 3 * c.component) + 2] = 0x7000;
        layer_->DrawColourBar(c.component, c.level, false);
        for (int cell = 0; cell < 8; ++cell) EXPECT_EQ(Cell(1 + 3 * c.component, 2 + cell) & 0x3FF, c.tiles[cell]) << cell;
        EXPECT_EQ(Cell(1 + 3 * c.component, 2) & 0xF000, 0x7000) << "the cell keeps its palette";
    }
    layer_->DrawColourBar(0, 31, true);
    // The 0x7000 set above is only in the buffer. The cell in video memory was uploaded as 0 and
    // is expected without those palette bits, so the buffer's cell is not simply copied there.
    EXPECT_EQ(Vram16(0x06000000 + 4096 + 2 * (32 + 2)), 0x14D);
}

}  // namespace
}  // namespace window_layer_test
