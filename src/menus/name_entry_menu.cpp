#include "menus/name_entry_menu.h"

#include <cstring>

#include "host/buttons.h"
#include "machine/memory_map.h"
#include "menus/menu_runners.h"
#include "menus/menu_utilities.h"
#include "menus/rom_views.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "sound/sound_bridge.h"

namespace {

constexpr uint32_t kKeyA = 1, kKeyB = 2, kKeySelect = 4, kKeyStart = 8;
constexpr uint32_t kKeyRight = 16, kKeyLeft = 32, kKeyUp = 64, kKeyDown = 128;
constexpr uint32_t kKeyR = 256, kKeyL = 512;

constexpr int kSoundMove = 356;
constexpr int kSoundReset = 359;
constexpr uint32_t kGridScroll = 0x04000012;  // BG0 vertical offset
constexpr uint32_t kPageTilesSource = 0x0872D818;
constexpr uint32_t kPageTilesTarget = 0x0600FC00;
constexpr int kPageTilesWords = 88;
constexpr uint32_t kPageColoursSource = 0x0879E196;
constexpr int kPageFirstColour = 224;
constexpr int kRunning = 0x01000000;
constexpr int kLabelColour = 1;

// The tile buffer of the texts: arena storage (the upload copies it with raw addresses).
uint8_t* TextTiles() {
    static uint8_t* const tiles = EmuHostPtr(EmuArenaAlloc(kMenuTextBufferSize, 4));
    return tiles;
}
// The grid is drawn into a taller canvas of its own, 32 x 32 tiles.
uint8_t* GridTiles() {
    static uint8_t* const tiles = EmuHostPtr(EmuArenaAlloc(32 * 32 * 32, 4));
    return tiles;
}

int SetOfPattern(int pattern) { return pattern >= 0 && pattern < 8 ? pattern : 0; }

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

cVorarMenu::cVorarMenu(uint32_t word) : cGradation(0), record(static_cast<int>(word & 0xFF)) {}

cVorarMenu::~cVorarMenu() {
    delete windowLayer;
    delete sprites;
}

uint8_t* cVorarMenu::Record() const {
    if (data == nullptr || data->Block() == nullptr || record < 0 || record >= kRecords) return nullptr;
    return data->Block() + kRecordOffset + kNameLength * record;
}

void cVorarMenu::Start() {
    previousInterrupt = cInterrupt::SetCurrent(this);
    std::memset(EmuMemory::Vram(), 0, 96 * 1024);
    std::memset(EmuMemory::Palette(), 0, 1024);
    if (uint8_t* tiles = TextTiles()) std::memset(tiles, 0, kMenuTextBufferSize);
    nameCursor = 0;
    stateWord = kVorarEditName;
    windowLayer = new MenuWindowLayer();
    sprites = new cAobAnmSys();
    windowLayer->taskList = sprites->taskList = &tasks;
    windowLayer->paletteBuffer = sprites->paletteBuffer = palette;
    data = MenuGameData::Get();
    const int set = SetOfPattern(data != nullptr ? data->GetOption(kMenuOptWindowPattern) : 0);
    for (int k = 0; k < 7; ++k) palette[1 + k] = data != nullptr ? data->GetWindowSetColour(set, k) : 0;
    windowLayer->windowStyle = static_cast<uint8_t>(set);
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
    strings.Init(TextTiles(), 15, 2);
    strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    cursorX = 80;
    cursorY = 40;
    StartGradation();
    FadeInPalette();
}

void cVorarMenu::Cleanup() {
    FadeOutPalette();
    StopGradation();
    if (sprites != nullptr) {
        sprites->ClearObjects();
        sprites->taskList = nullptr;
        sprites->paletteBuffer = nullptr;
    }
    if (windowLayer != nullptr) {
        windowLayer->taskList = nullptr;
        windowLayer->paletteBuffer = nullptr;
    }
    cInterrupt::SetCurrent(previousInterrupt);
}

uint32_t cVorarMenu::Step() {
    if (started == 0) {
        started = 1;
        Start();
    }
    const uint32_t repeat = AppUpdateKeyRepeat();
    const KeyRepeatState* keys = AppGetKeyRepeatState();
    const uint32_t pressed = keys != nullptr ? keys->pressed : 0;
    const uint32_t held = keys != nullptr ? keys->held : 0;
    if (drawnState != stateWord && (stateWord == kVorarEditName || stateWord == kVorarChooseChar)) {
        // The header, the name and the grid once per entry into a state.
        drawnState = static_cast<uint8_t>(stateWord);
        strings.DrawHeader(record);
        strings.DrawName(name);
        strings.DrawGrid(GridTiles());
    }
    switch (stateWord) {
    case kVorarEditName: EditName(pressed, repeat); break;
    case kVorarChooseChar: ChooseChar(pressed, repeat, held); break;
    case kVorarScroll: Scroll(); break;
    default: break;
    }
    WaitFrame(true);
    if (MenuGameData::IsTimerExpired(0)) stateWord = kVorarLeaveAll;
    if ((stateWord & 0x8000) == 0) return kRunning;
    Cleanup();
    return (static_cast<uint32_t>((stateWord & 0x7DFF) | 0x200) << 16) | operand;
}

void cVorarMenu::StoreName() {
    if (uint8_t* stored = Record()) std::memcpy(stored, name, kNameLength);
}

void cVorarMenu::EditName(uint32_t pressed, uint32_t repeat) {
    if ((repeat & kKeyLeft) != 0 || (repeat & kKeyRight) != 0) {
        SndPlaySoundById(kSoundMove);
        nameCursor = ((repeat & kKeyRight) != 0 ? nameCursor + 1 : nameCursor + kNameLength - 1) % kNameLength;
    } else if ((pressed & kKeyA) != 0) {
        SndPlaySoundById(kSoundMove);
        stateWord = kVorarChooseChar;
        PlaceGridCursor();
        return;
    } else if ((pressed & kKeySelect) != 0) {
        MenuBuildNameCodes(name, record);
        SndPlaySoundById(kSoundReset);
        nameCursor = 0;
        strings.DrawName(name);
    } else if ((pressed & kKeyStart) != 0) {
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
    if ((pressed & kKeyA) != 0) {
        SndPlaySoundById(kSoundMove);
        name[nameCursor] = static_cast<uint8_t>(128 + gridCursor);
        nameCursor = (nameCursor + 1) % kNameLength;
        strings.DrawName(name);
        stateWord = kVorarEditName;
        cursorX = 80 + 12 * nameCursor;
        cursorY = 40;
        return;
    }
    if ((pressed & kKeyB) != 0) {
        SndPlaySoundById(kSoundMove);
        stateWord = kVorarEditName;
        return;
    }
    if ((pressed & kKeyStart) != 0) {
        SndPlaySoundById(kSoundMove);
        StoreName();
        stateWord = kVorarDone;
        return;
    }
    int row = gridCursor / kColumns;
    int column = gridCursor % kColumns;
    previousCursor = gridCursor;
    if ((repeat & (kKeyLeft | kKeyRight)) != 0) {
        SndPlaySoundById(kSoundMove);
        column = ((repeat & kKeyRight) != 0 ? column + 1 : column + kColumns - 1) % kColumns;
    } else if ((repeat & (kKeyUp | kKeyDown)) != 0) {
        const int next = (repeat & kKeyDown) != 0 ? row + 1 : row - 1;
        if (next >= 0 && next < kRows) {
            SndPlaySoundById(kSoundMove);
            row = next;
        }
    } else if ((pressed & (kKeyR | kKeyL)) != 0 && (held & (kKeyR | kKeyL)) != (kKeyR | kKeyL)) {
        const uint8_t before = firstRow;
        uint8_t rememberedRow = firstRow;
        if (MenuPageListCursor(&gridCursor, &rememberedRow, &targetRow, kColumns * kRows,
                               (pressed & kKeyR) != 0 ? kVisibleRows : -kVisibleRows, kColumns) != 0) {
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
        targetRow = static_cast<uint8_t>(row < firstRow ? firstRow - kVisibleRows : firstRow + kVisibleRows);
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
    if (++scrollFrames % 2 == 0 && firstRow != targetRow) firstRow = static_cast<uint8_t>(firstRow < targetRow ? firstRow + 1 : firstRow - 1);
    if (firstRow == targetRow) {
        scrollY = target;
        scrollFrames = 0;
        stateWord = kVorarChooseChar;
        PlaceGridCursor();
    }
}

uint32_t MenuRunNameEntry(uint32_t word) {
    auto* menu = new cVorarMenu(word);
    uint32_t result = 0;
    do {
        result = menu->Step();
    } while ((result & 0xFF000000u) != 0x02000000u);
    delete menu;
    return result;
}
