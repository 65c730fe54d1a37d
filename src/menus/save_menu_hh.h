// The key-driven, handheld-style save menu: drawn on the emulated picture (a window
// layer, sprites and a text canvas). The dispatcher reaches two of its modes: 4, the
// new-game question over a quicksave, and 5, the choice of the file whose bestiary is
// shown. `cMenuStringSave` draws its texts.
#pragma once

#include <cstdint>

#include "menus/menu_base.h"
#include "menus/menu_string.h"
#include "menus/sprite_objects.h"
#include "menus/vblank_tasks.h"
#include "menus/window_layer.h"

class MenuGameData;

// The colours 1-7 of the first window palette, the look the save menus give a file
// without data.
void MenuSaveDefaultColours(uint16_t colours[7]);

// The save menus' VBlank work: the frame count, the play time, the gradation and, during
// a frame wait, the tasks; the game's countdown timers stand still while a save menu is
// open.
void MenuSaveMenuVBlank(cGradation& menu);

// Says on standard error that a save menu closes without showing the files, for want of
// the storage for `what` ("texts", "file image"): without the file image every file would
// look empty, and one holding a game could be written over as empty.
void MenuSaveReportNoStorage(const char* what);

// The save menus' string provider: every text of the handheld-style save menu, drawn by
// the 8-pixel drawer.
class cMenuStringSave : public cMenuStringUse {
public:
    void DrawFileLine(int row, int file);
    void DrawPanel(int kind, int file);
    void DrawTitle(int kind);
    void DrawQuestion(int kind, int flags, int file);
    void DrawConfirm(int kind, int flags, int file);
    void DrawDamaged(int kind, int flags, int file);
    void DrawDone(int kind, int flags, int file);
    void DrawFileHeader(int kind, int judgement, int file);
    void DrawFileUpdate(int judgement, int file);

    // The main message of a page: its id and line; 0 for a kind without one.
    static int MainMessage(int kind, int flags, int* y);

private:
    void DrawMain(int kind, int flags);
    void DrawMessage(int id, int x, int y) { drawer1_.DrawMessage(id, x, y); }
};

class cSaveMenuHh : public cGradation, public cBackButton {
public:
    static constexpr uint32_t kImageBytes = 5376;
    static constexpr uint32_t kRunning = 0x01000000;
    static constexpr uint16_t kFinished = 0x8000;

    explicit cSaveMenuHh(int mode);
    ~cSaveMenuHh() override;

    void OnVBlank() override { MenuSaveMenuVBlank(*this); }

    // One frame; 0x01000000 while it runs, then the exit word.
    uint32_t Step(void* parameters);
    // 1 valid, 0 empty, 2 damaged; binds the game-data view to a valid file's image.
    int JudgeSlot(int file, int kind);

    // The process-wide file image buffer (game block, then the first extension block).
    static uint8_t* ImageBuffer();
    // Gives the buffer back to the arena; the next ImageBuffer asks for it anew. For tests
    // that must start before any menu has taken it.
    static void ReleaseImageBufferForTest();

    int mode;
    uint16_t cursorFile = 0;
    uint16_t previousState = 0;
    uint8_t judgement = 0;
    uint8_t yesNo = 1;  // 0 Yes, 1 No
    int8_t lastMove = 0;
    uint8_t layerStyle = 0;
    uint8_t savedStyle = 0;
    uint16_t savedColours[7] = {};
    uint8_t shownState = 0xFF;
    MenuWindowLayer* layer = nullptr;
    cAobAnmSys* sprites = nullptr;
    cTaskList* previousLayerList = nullptr;
    cTaskList* previousSpriteList = nullptr;
    MenuGameData* data = nullptr;
    cMenuStringSave strings;
    uint8_t* canvas = nullptr;     // 0x5400 bytes, raw-addressable
    uint16_t* scratch = nullptr;   // colours handed to the layer, raw-addressable
    cDma32CpyTask canvasTask;
    cDma32CpyTask mapCopyTask;
    cDma32CpyTask frameMapTask;

private:
    void Setup();
    void Enter();
    void Teardown();
    uint16_t HandleState(uint16_t state, uint32_t pressed, uint32_t directions);
    void Show(uint16_t state);
    void Arrange(uint16_t state);
    // Empties `columns` tiles from `column` in `rows` rows from `row` of the text canvas.
    void ClearCanvasTiles(int row, int rows, int column, int columns);
    void DrawWindow(uint16_t state);
    void PlaceFinger();
    void PlacePartySprites();
    void PlaceStar(uint16_t state);
    void QueueFrame();
    void Refuse();
};
