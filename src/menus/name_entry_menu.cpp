#include "menus/name_entry_menu.h"

#include <cstring>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {


constexpr int kSoundMove = 356;
constexpr int kSoundReset = 359;
constexpr uint32_t kGridScroll = 0x04000012;  // BG0 vertical offset
constexpr uint32_t kPageTilesSource = 0x0872D818;
constexpr uint32_t kPageTilesTarget = 0x0600FC00;
constexpr int kPageTilesWords = 88;
constexpr uint32_t kPageColoursSource = 0x0879E196;
constexpr int kPageFirstColour = 224;
constexpr int kLabelColour = 1;

// The grid is drawn into a taller canvas of its own, 32 x 32 tiles.
uint8_t* GridTiles() {
    static uint8_t* const tiles = EmuHostPtr(EmuArenaAlloc(32 * 32 * 32, 4));
    return tiles;
}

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

// ---------------------------------------------------------------------------- menu

cVorarMenu::cVorarMenu(uint32_t word) : record(static_cast<int>(word & 0xFF)) {}

uint8_t* cVorarMenu::Record() const {
    if (data == nullptr || data->Block() == nullptr || record < 0 || record >= kRecords) return nullptr;
    return data->Block() + kRecordOffset + kNameLength * record;
}

void cVorarMenu::Start() {
    BeginScreen();
    if (uint8_t* tiles = MenuHandheldTextTiles()) std::memset(tiles, 0, kMenuTextBufferSize);
    nameCursor = 0;
    stateWord = kVorarEditName;
    windowLayer->Setup(3, 13, 0, 0, true);
    WaitFrame(true);
    for (int i = 0; i < kPageTilesWords; ++i)
        EmuMapWrite16(kPageTilesTarget + 2u * i, static_cast<uint32_t>(MenuRomHalf(kPageTilesSource + 2u * i)));
    for (int i = 0; i < 32; ++i)
        palette[kPageFirstColour + i] = static_cast<uint16_t>(MenuRomHalf(kPageColoursSource + 2u * static_cast<uint32_t>(i)));
    // Only the eight records exist: another number leaves at once, writing nothing.
    const uint8_t* stored = Record();
    if (stored == nullptr) {
        stateWord = kVorarDone;
        return;
    }
    std::memcpy(name, stored, kNameLength);
    strings.Init(MenuHandheldTextTiles(), 15, 2);
    strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    cursorX = 80;
    cursorY = 40;
    StartGradation();
    FadeInPalette();
}

void cVorarMenu::RunState(const MenuKeys& keys) {
    if (drawnState != stateWord && (stateWord == kVorarEditName || stateWord == kVorarChooseChar)) {
        // The header, the name and the grid once per entry into a state.
        drawnState = static_cast<uint8_t>(stateWord);
        strings.DrawHeader(record);
        strings.DrawName(name);
        strings.DrawGrid(GridTiles());
    }
    switch (stateWord) {
    case kVorarEditName: EditName(keys.pressed, keys.repeat); break;
    case kVorarChooseChar: ChooseChar(keys.pressed, keys.repeat, keys.held); break;
    case kVorarScroll: Scroll(); break;
    default: break;
    }
    // The text layer shows what was drawn from the next VBlank on.
    strings.MarkForUpload();
    strings.FlushUpload(&tasks);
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
    cursorX = 80 + 12 * nameCursor;
    cursorY = 40;
}

void cVorarMenu::PlaceGridCursor() {
    const int row = gridCursor / kColumns;
    cursorX = 4 + 32 * (gridCursor % kColumns);
    cursorY = 66 + kRowPixels * (row - firstRow);
}

void cVorarMenu::ChooseChar(uint32_t pressed, uint32_t repeat, uint32_t held) {
    if ((pressed & kMenuKeyA) != 0) {
        SndPlaySoundById(kSoundMove);
        name[nameCursor] = static_cast<uint8_t>(128 + gridCursor);
        nameCursor = (nameCursor + 1) % kNameLength;
        strings.DrawName(name);
        stateWord = kVorarEditName;
        cursorX = 80 + 12 * nameCursor;
        cursorY = 40;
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
    EmuMapWrite16(kGridScroll, static_cast<uint32_t>(scrollY) & 0x1FF);
    if (++scrollFrames % 2 == 0 && firstRow != targetRow) firstRow = static_cast<uint16_t>(firstRow < targetRow ? firstRow + 1 : firstRow - 1);
    if (firstRow == targetRow) {
        scrollY = target;
        scrollFrames = 0;
        stateWord = kVorarChooseChar;
        PlaceGridCursor();
    }
}

uint32_t MenuRunNameEntry(uint32_t word) { return MenuRunToEnd<cVorarMenu>(word); }
