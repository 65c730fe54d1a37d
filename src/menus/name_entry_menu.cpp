#include "menus/name_entry_menu.h"

#include <cstring>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {

constexpr int kSoundMove = 356;
constexpr int kSoundReset = 359;
constexpr uint32_t kGridScroll = 0x04000012;  // BG0 vertical offset
constexpr uint32_t kPageTilesSource = 0x0872D818;
constexpr uint32_t kPageTilesTarget = 0x0600FC00;
// 32-bit words: the eleven tiles 0x1E0-0x1EA of character block 3 that the page row shows.
constexpr int kPageTilesWords = 88;
constexpr uint32_t kPageColoursSource = 0x0879E196;
constexpr int kPageFirstColour = 224;
constexpr int kLabelColour = 1;

// Where the screen stands in video memory. The window layer keeps its usual places: map 3
// in screen block 13 over the 64 window tiles at the start of character block 0, shown by
// background 2 of its control writes. The text layer's set-up names screen block 15 and
// character block 2, but the grid's canvas is 28 tile rows tall (16 rows of 14 pixels)
// and fits in no other block the screen leaves free, so the two trade places: the grid
// takes character block 2 and screen block 15 (tile i, palette 15, as the set-up maps it)
// on background 0, whose vertical offset is the grid's scroll register; the text buffer
// goes right after the window tiles (tile 64 + i of character block 0) and is shown
// through screen block 12, the one block free below the window map, on background 3. The
// page row's tiles (0x1E0 on, from 0x0600FC00) lie in character block 3, which background
// 1 of the window layer's control writes reads through screen block 14. Window 0 shows
// the grid in the band of its four visible rows and nowhere else.
constexpr int kInitScreenBlock = 15, kInitCharacterBlock = 2;  // what the text layer's set-up names
constexpr uint32_t kGridTilesOffset = 0x8000;                  // in video memory: character block 2
constexpr uint32_t kGridMap = 0x06007800;                      // screen block 15
constexpr int kGridMapEntries = 896;                           // 32 x 28
constexpr uint32_t kGridBytes = 32u * kGridMapEntries;
constexpr uint32_t kTextTilesOffset = 0x0800;                  // in video memory: after the window tiles
constexpr int kTextFirstTile = 64;
constexpr uint32_t kTextMap = 0x06006000;                      // screen block 12
constexpr int kTextMapEntries = 672;                           // 32 x 21
constexpr uint32_t kPageMap = 0x06007000;                      // screen block 14
// The page row: ten tiles from column 11 of row 2, between the header line and the name.
constexpr int kPageRow = 2, kPageColumn = 11;
// The grid canvas's top shows at screen line 64 (a row's glyphs 2 lines below its top, on
// the cursor's line 66), so the scroll register holds the canvas line shown there less 64;
// the band of the four visible rows is 56 lines high.
constexpr int kGridTop = 64;
constexpr int kGridBandBottom = kGridTop + cVorarMenu::kVisibleRows * cVorarMenu::kRowPixels;
// Sprite objects: the cursor hand of the sprite slot 0 for both cursors.
constexpr int kGridCursor = 5, kNameCursor = 6, kCursorFrame = 20;
// The name's tiles in the text buffer (rows 3-4, columns 11-19).
constexpr int kNameTileRow = 3, kNameTileRows = 2, kNameTileColumn = 11, kNameTileColumns = 9;

const cReg16SetTask::Record kStartRegisters[] = {
    {0x04000000, 0x3F40},  // mode 0, one-dimensional sprites, backgrounds 0-3, sprites, window 0
    {0x04000008, 0x0F49},  // BG0: the grid, priority 1, character block 2, mosaic, screen block 15
    {0x0400000E, 0x0C41},  // BG3: the texts, priority 1, character block 0, mosaic, screen block 12
    {0x04000010, 0},      {0x04000014, 0},      {0x04000016, 0},      {0x04000018, 0},
    {0x0400001A, 0},      {0x0400001C, 0},      {0x0400001E, 0},      {0x04000050, 0x00C4},
    {0x04000054, 0},      {0x0400004C, 0},
    {0x04000048, 0x3F3F},  // inside window 0 everything
    {0x0400004A, 0x003E},  // outside it everything but the grid
    {0x04000040, 0x00F0},  // window 0: the whole width,
    {0x04000044, static_cast<uint16_t>(kGridTop << 8 | kGridBandBottom)},  // the four rows' band
};

// The grid is drawn into a taller canvas of its own, 32 x 32 tiles.
uint8_t* GridTiles() {
    static uint8_t* const tiles = EmuHostPtr(EmuArenaAlloc(32 * 32 * 32, 4));
    return tiles;
}

uint8_t* Vram(uint32_t offset) { return EmuMemory::Vram() + offset; }

}  // namespace

// ---------------------------------------------------------------------------- texts

void cMenuStringVorar::DrawHeader(int record) {
    drawer1_.SetColor(kLabelColour);
    drawer1_.SetAlignment(2);
    drawer1_.DrawMessage(kHeaderText, 38, 24);
    drawer1_.SetAlignment(0);
    drawer1_.DrawMessage(kHeaderText, 88, 6);
    drawer1_.SetColor(0);
    drawer1_.DrawNumber(record + 1, 144, 6, 1, 0, 0);
    drawer1_.DrawMessage(222, 184, 17);
    drawer1_.DrawMessage(227, 184, 37);
    drawer1_.DrawMessage(MenuCommandNameId(record), 8, 136);
}

void cMenuStringVorar::DrawName(const uint8_t name[6]) {
    // Glyphs only set their pixels: the name drawn before goes first.
    for (int r = 0; tiles_ != nullptr && r < kNameTileRows; ++r)
        std::memset(tiles_ + ((kNameTileRow + r) * 32 + kNameTileColumn) * 32, 0, 32 * kNameTileColumns);
    for (int i = 0; i < 6; ++i) {
        // A blank position is not drawn.
        if (name[i] == cVorarMenu::kBlankCode) continue;
        drawer2_.DrawNameChar(name[i], 88 + 12 * i, 28);
    }
}

void cMenuStringVorar::DrawGrid(uint8_t* canvas) {
    drawer2_.SetCanvas(canvas, 32, 32);
    for (int i = 0; i < cVorarMenu::kColumns * cVorarMenu::kRows; ++i)
        drawer2_.DrawNameChar(128 + i, 20 + 32 * (i % cVorarMenu::kColumns), 2 + 14 * (i / cVorarMenu::kColumns));
    drawer2_.SetCanvas(tiles_, 32, 21);
}

void cMenuStringVorar::UploadTo(uint8_t* destination) { upload_.Set(destination, tiles_, size_); }

// ---------------------------------------------------------------------------- menu

cVorarMenu::cVorarMenu(uint32_t word) : record(static_cast<int>(word & 0xFF)) {}

uint8_t* cVorarMenu::Record() const {
    if (data == nullptr || data->Block() == nullptr || record < 0 || record >= kRecords) return nullptr;
    return data->Block() + kRecordOffset + kNameLength * record;
}

void cVorarMenu::Start() {
    BeginScreen();
    if (uint8_t* tiles = MenuHandheldTextTiles()) std::memset(tiles, 0, kMenuTextBufferSize);
    std::memset(GridTiles(), 0, 32 * 32 * 32);
    nameCursor = 0;
    stateWord = kVorarEditName;
    windowLayer->Setup(3, 13, 0, 0, true);
    WaitFrame(true);
    windowLayer->QueueBgControl();
    for (uint32_t i = 0; i < kPageTilesWords; ++i) EmuMapWrite32(kPageTilesTarget + 4 * i, EmuMapRead32(kPageTilesSource + 4 * i));
    for (int i = 0; i < 32; ++i)
        palette[kPageFirstColour + i] = static_cast<uint16_t>(MenuRomHalf(kPageColoursSource + 2u * static_cast<uint32_t>(i)));
    // Only the eight records exist: another number leaves at once, writing nothing.
    const uint8_t* stored = Record();
    if (stored == nullptr) {
        stateWord = kVorarDone;
        return;
    }
    // The page row: full tiles up to position n + 1, empty ones beyond it, palette 14.
    for (int p = 0; p < 10; ++p) {
        const int tile = p == 0 ? 0x1E9 : p == 9 ? 0x1EA : p <= record + 1 ? 0x1E8 : 0x1E0;
        EmuMapWrite16(kPageMap + 2u * static_cast<uint32_t>(kPageRow * 32 + kPageColumn + p), static_cast<uint32_t>(tile | 0xE000));
    }
    std::memcpy(name, stored, kNameLength);
    sprites->LoadObjectGraphics(0, 0, 0, true);
    sprites->SetObject(kGridCursor, 0, kCursorFrame, 0, 255);
    sprites->SetObject(kNameCursor, 0, kCursorFrame, 0, 255);
    HideObject(kGridCursor);
    PlaceObject(kNameCursor, 80, 40);
    for (uint32_t i = 0; i < kTextMapEntries; ++i) EmuMapWrite16(kTextMap + 2 * i, (kTextFirstTile + i) | 0xF000);
    strings.Init(MenuHandheldTextTiles(), kInitScreenBlock, kInitCharacterBlock);
    // Init maps the whole block; past the grid's 28 rows it shows nothing.
    for (uint32_t i = 0; i < 1024; ++i) EmuMapWrite16(kGridMap + 2 * i, i < kGridMapEntries ? i | 0xF000 : 0);
    strings.UploadTo(Vram(kTextTilesOffset));
    strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    gridUpload.Set(Vram(kGridTilesOffset), GridTiles(), kGridBytes);
    scrollY = 0;
    QueueScroll();
    StartScreen(kStartRegisters, sizeof kStartRegisters / sizeof kStartRegisters[0]);
}

void cVorarMenu::RunState(const MenuKeys& keys) {
    if (drawnState != stateWord && (stateWord == kVorarEditName || stateWord == kVorarChooseChar)) {
        // The header, the name and the grid once per entry into a state.
        drawnState = static_cast<uint8_t>(stateWord);
        strings.DrawHeader(record);
        strings.DrawName(name);
        strings.DrawGrid(GridTiles());
        if (!gridUpload.IsQueued()) tasks.Append(&gridUpload);
    }
    switch (stateWord) {
    case kVorarEditName: EditName(keys.pressed, keys.repeat); break;
    case kVorarChooseChar: ChooseChar(keys.pressed, keys.repeat, keys.held); break;
    case kVorarScroll: Scroll(); break;
    default: break;
    }
    // The name cursor always shows; the grid's only while a character is chosen.
    PlaceObject(kNameCursor, 80 + 12 * nameCursor, 40);
    if (stateWord == kVorarEditName) HideObject(kGridCursor);
    // What was drawn shows from the next VBlank on.
    strings.MarkForUpload();
    strings.FlushUpload(&tasks);
    if (sprites != nullptr) sprites->BuildOam(frameCount);
}

void cVorarMenu::QueueScroll() {
    scrollRecord = {kGridScroll, static_cast<uint16_t>((scrollY - kGridTop) & 0x1FF)};
    scrollTask.records = &scrollRecord;
    scrollTask.count = 1;
    if (!scrollTask.IsQueued()) tasks.Append(&scrollTask);
}

void cVorarMenu::StoreName() {
    if (uint8_t* stored = Record()) std::memcpy(stored, name, kNameLength);
}

void cVorarMenu::EditName(uint32_t pressed, uint32_t repeat) {
    if ((repeat & kMenuKeyLeft) != 0 || (repeat & kMenuKeyRight) != 0) {
        SndPlaySoundById(kSoundMove);
        nameCursor = ((repeat & kMenuKeyRight) != 0 ? nameCursor + 1 : nameCursor + kNameLength - 1) % kNameLength;
    } else if ((pressed & kMenuKeyA) != 0) {
        SndPlaySoundById(kSoundMove);
        stateWord = kVorarChooseChar;
        PlaceGridCursor();
        return;
    } else if ((pressed & kMenuKeySelect) != 0) {
        MenuBuildNameCodes(name, record);
        SndPlaySoundById(kSoundReset);
        nameCursor = 0;
        strings.DrawName(name);
    } else if ((pressed & kMenuKeyStart) != 0) {
        SndPlaySoundById(kSoundMove);
        StoreName();
        stateWord = kVorarDone;
        return;
    }
}

void cVorarMenu::PlaceGridCursor() {
    const int row = gridCursor / kColumns;
    PlaceObject(kGridCursor, 4 + 32 * (gridCursor % kColumns), 66 + kRowPixels * (row - firstRow));
}

void cVorarMenu::ChooseChar(uint32_t pressed, uint32_t repeat, uint32_t held) {
    if ((pressed & kMenuKeyA) != 0) {
        SndPlaySoundById(kSoundMove);
        name[nameCursor] = static_cast<uint8_t>(128 + gridCursor);
        nameCursor = (nameCursor + 1) % kNameLength;
        strings.DrawName(name);
        stateWord = kVorarEditName;
        return;
    }
    if ((pressed & kMenuKeyB) != 0) {
        SndPlaySoundById(kSoundMove);
        stateWord = kVorarEditName;
        return;
    }
    if ((pressed & kMenuKeyStart) != 0) {
        SndPlaySoundById(kSoundMove);
        StoreName();
        stateWord = kVorarDone;
        return;
    }
    int row = gridCursor / kColumns;
    int column = gridCursor % kColumns;
    previousCursor = gridCursor;
    if ((repeat & (kMenuKeyLeft | kMenuKeyRight)) != 0) {
        SndPlaySoundById(kSoundMove);
        column = ((repeat & kMenuKeyRight) != 0 ? column + 1 : column + kColumns - 1) % kColumns;
    } else if ((repeat & (kMenuKeyUp | kMenuKeyDown)) != 0) {
        const int next = (repeat & kMenuKeyDown) != 0 ? row + 1 : row - 1;
        if (next >= 0 && next < kRows) {
            SndPlaySoundById(kSoundMove);
            row = next;
        }
    } else if ((pressed & (kMenuKeyR | kMenuKeyL)) != 0 && (held & (kMenuKeyR | kMenuKeyL)) != (kMenuKeyR | kMenuKeyL)) {
        const uint16_t before = firstRow;
        uint16_t rememberedRow = firstRow;
        if (MenuPageListCursor(&gridCursor, &rememberedRow, &targetRow, kColumns * kRows,
                               (pressed & kMenuKeyR) != 0 ? kVisibleRows : -kVisibleRows, kColumns) != 0) {
            SndPlaySoundById(kSoundMove);
            if (targetRow != before) {
                stateWord = kVorarScroll;
                return;
            }
        }
        PlaceGridCursor();
        return;
    }
    gridCursor = static_cast<uint16_t>(kColumns * row + column);
    if (row < firstRow || row >= firstRow + kVisibleRows) {
        // Out of the four visible rows: the grid scrolls by a page.
        targetRow = static_cast<uint16_t>(row < firstRow ? firstRow - kVisibleRows : firstRow + kVisibleRows);
        scrollFrames = 0;
        stateWord = kVorarScroll;
        return;
    }
    PlaceGridCursor();
}

void cVorarMenu::Scroll() {
    const int target = kRowPixels * targetRow;
    scrollY += scrollY < target ? kScrollPixels : -kScrollPixels;
    if (++scrollFrames % 2 == 0 && firstRow != targetRow) firstRow = static_cast<uint16_t>(firstRow < targetRow ? firstRow + 1 : firstRow - 1);
    if (firstRow == targetRow) scrollY = target;
    QueueScroll();
    if (firstRow == targetRow) {
        scrollFrames = 0;
        stateWord = kVorarChooseChar;
        PlaceGridCursor();
    }
}

uint32_t MenuRunNameEntry(uint32_t word) { return MenuRunToEnd<cVorarMenu>(word); }
