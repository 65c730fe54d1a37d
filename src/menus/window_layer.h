// The window background layer of the handheld-style menus and screens: a menu layout's
// screen map composed into a 32 x 21 map buffer, the window tiles of the chosen window
// style, and their uploads into emulated video and palette memory, at once or as VBlank
// tasks; also the colour bars of the configuration menu.
//
// Layout maps, window-style tiles and the bar graphics are program data, registered under
// the layout names ("base_asc" ... "col_bar_asc"), "col_bar_acg" and "col_bar_acl" for the
// bar tiles and palette, and "window_style_0" ... "window_style_7" for the style tiles.
#pragma once

#include <cstdint>

#include "menus/handheld_graphics.h"
#include "menus/vblank_tasks.h"

class MenuWindowLayer {
public:
    static constexpr int kColumns = 32;
    static constexpr int kRows = 21;
    static constexpr uint32_t kMapBytes = 2 * kColumns * kRows;  // 1344
    static constexpr int kLayouts = 17;
    static constexpr int kColourBarLayout = 16;

    struct Layout {
        const char* map;
        const char* tiles;    // null: window-style tile set 0
        const char* palette;  // null: none
    };

    MenuWindowLayer();
    ~MenuWindowLayer();
    MenuWindowLayer(const MenuWindowLayer&) = delete;
    MenuWindowLayer& operator=(const MenuWindowLayer&) = delete;

    // The tile-set data of a window style (8 to 11 use style 7's; above 11: none).
    static const uint8_t* GetStyleTiles(int style);

    void Setup(int layout, int screenBlock, int charOffset, int palette, bool immediate);
    void BlitLayout(int layout, int palette);
    void ComposeMap(int layout, int firstRow, int size);
    void UploadWindowTiles(int firstRow, int size, bool skip);
    // Rows of layout `layout` from the layer's source row into map-buffer rows from
    // `bufferRow`, queued to screen-map rows from `screenRow` of the layer's screen block;
    // rows = rowCode / 1024, or the rest of the buffer for 0. The second argument is not
    // read.
    void DrawMapRows(int layout, int unused, int bufferRow, int screenRow, int rowCode);
    void SetupOffsetLayout(int layout, int charBlock, int firstTile, bool skipTiles);
    void SetPalette(const void* source, int bytes, int firstColour, bool immediate);
    void QueueBgControl();

    void SetupColourBarPalette(int palette, bool immediate);
    void SetupColourBars(int x, int y, int palette, bool immediate);
    void DrawColourBar(int component, int level, bool immediate);

    uint16_t* MapBuffer() { return mapBuffer; }

    cDma32CpyTask tileTask;
    cDma32CpyTask barTileTask;
    cDma32CpyTask colourBarTileTask;
    cDma16CpyTask mapPool[4];
    cDma16CpyTask paletteTask;
    cReg16SetTask::Record bgRecords[2] = {};
    cReg16SetTask bgTask;
    const Layout* layoutTable;
    uint16_t layoutCount = kLayouts;
    uint16_t* mapBuffer;  // 32 x 21 entries, raw-addressable
    cAsc layoutMap;
    cAcg windowTiles;
    cAcl layoutPalette;
    cAsc barMap;
    cAcg barTiles;
    cAcl barPalette;
    cTaskList* taskList = nullptr;
    uint16_t* paletteBuffer = nullptr;  // 512 colours, raw-addressable
    uint8_t windowStyle = 0;
    uint8_t scrollX = 0;
    uint8_t scrollY = 0;
    uint8_t barColumn = 0;
    uint8_t barRow = 0;
    uint8_t screenBlock = 0;
    uint8_t charOffset = 0;

private:
    bool LoadLayoutMap(int layout);
    void LoadBarSet();
    // Rows of the layout map from (sx, sy), `width` x `rows` asked, that lie inside the map
    // data; the width is cut to the map row and the buffer.
    int ClipRect(int sx, int sy, int* width, int rows) const;
    void QueueMapUpload(const uint16_t* from, uint32_t vramOffset, uint32_t bytes);
    void CopyTiles(cDma32CpyTask& task, const cAcg& tiles, uint32_t vramOffset, bool immediate);

    uint16_t fallback_[kColumns * kRows];
};
