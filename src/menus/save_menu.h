// The touch save and load menu: saving into one of five files, the quicksave and quit,
// loading a file, resuming from the quicksave, a new game over a quicksave and the
// clear-data save. It never unpacks a saved game: a load or a resume only hands the file
// number back through `slotResult`; a save writes at once through the save functions.
// Its screen is the LoadSave layout with five file buttons, a preview of the cursor file
// (progress panel, four party panels with faces), stars, three message lines and the
// Yes, No and Back buttons.
#pragma once

#include <cstdint>

#include "store/param_record.h"
#include "menus/menu_base.h"
#include "menus/save_menu_hh.h"

class MenuGameData;
class cBaseTexture;

// The save functions the menu calls. The menu reaches them through this table only, so
// that a test can see which writes a choice makes, and in what order.
struct SaveMenuStore {
    int (*checkGlobal)();                                   // 1 data, 0 empty, -1 damaged
    int (*readSlotParams)(int file, uint8_t* image, uint8_t* record, int size);  // 1, 0, -1
    int (*lastSavedFile)();                                 // marker block: file + 1, 0 none
    int (*clearGlobal)();                                   // 0 written
    int (*clearSlot)(int file);                             // 0 written
    int (*saveToSlot)(int file);                            // 0 written
    int (*packGlobal)();                                    // 0 written
};
// The real save functions.
SaveMenuStore SaveMenuRealStore();
// What the menu calls; the real functions unless a test put others here.
extern SaveMenuStore MenuSaveStore;

class cSaveMenu : public cGradation, public cBackButton {
public:
    static constexpr uint32_t kRunning = 0x01000000;
    static constexpr uint16_t kLeave = 0x8000;     // leave the menu system
    static constexpr uint16_t kToMain = 0x8001;    // back to the main menu
    static constexpr int kFailureFrames = 180;

    enum State : uint16_t {
        kFileSave = 1,
        kQuicksave = 2,
        kFileLoad = 3,
        kContinue = 4,
        kNewGame = 5,
        kFileLoadAlt = 6,
        kClearDataSave = 7,
        kDamaged = 8,
        kFailed = 9,
        kDone = 11,
    };

    explicit cSaveMenu(int mode);
    ~cSaveMenu() override;

    void OnVBlank() override { MenuSaveMenuVBlank(*this); }

    // One frame: 0x01000000 while the menu runs, then the exit word.
    uint32_t Step(void* parameters);
    // 0 empty, 1 valid, 2 damaged. Kinds 2, 4 and 5 judge the quicksave, where an empty
    // one counts as valid. A valid file binds the game-data view to its image.
    int JudgeSlot(int file, int kind);

    // Screen side.
    void BuildScreens();
    void ShowPreview();
    void RefreshPreview();
    void ShowStars();
    void SetYesButton(bool on);
    void SetNoButton(bool on);

    int mode;
    uint16_t cursorFile = 0;
    uint16_t previousState = 0;
    uint8_t judgement = 0;
    uint8_t fileChanged = 0;
    uint8_t savedHere = 0;     // a save succeeded in this run of the clear-data save
    uint8_t deleteFailed = 0;  // the failure page shows a delete that was not written
    uint8_t entering = 0;      // during the first Enter, which has just built the panels
    uint8_t shownBefore = 0xFF;  // the arrangement shown before the present one
    int32_t failureFrames = 0;
    int32_t phase = 0;
    int32_t outcome = 0;       // 0 none, 1 confirmed, 2 declined
    int32_t fadeFrames = 0;
    MenuGameData* data = nullptr;

    int32_t loadSave = -1;
    int32_t background = -1;
    int32_t backButton = -1;
    int32_t yesEffect = -1;
    int32_t noEffect = -1;
    int32_t progress = -1;
    int32_t status[4] = {-1, -1, -1, -1};
    int32_t clearData = -1;
    cBaseTexture* stars[5] = {};
    int32_t yesTap = -1;
    int32_t noTap = -1;
    int32_t backTap = -1;
    int32_t fileTaps[5] = {-1, -1, -1, -1, -1};

    cMenuStringSave strings;
    cMobileAdditionalParam params;  // the record of the file read last
    uint8_t record[kParamRecordSize] = {};

    // The settle counter of the closing sounds: one for the process, as the game has it.
    static int32_t settleCounter;

private:
    void Setup();
    void Enter();
    void Teardown();
    void ReleaseTaps();
    void UpdateCursorGroups();
    uint16_t HandleState(uint16_t state);
    uint16_t HandleClearData(uint16_t state, int handle, int tap);
    uint16_t HandleFileTap(uint16_t state, int file);
    uint16_t HandleYes(uint16_t state);
    uint16_t HandleNo(uint16_t state, bool back);
    void KeyCursorRule();
    void Show(uint16_t state);
    void Arrange(uint16_t state);
    void ArrangeDone();
    void SelectFilesInKeyMode();
    void SetMessages(const char* line1, const char* line2, const char* line3);
    void SetStateText(const char* label);
    void DestroyPanels();
    void PassTitleChoice();
    void Leave(uint16_t result);
    // Closes a menu whose screen could not be put up, with no file chosen.
    void CloseUnopened();
    int FileOfTap(int tap) const;
    bool QuickState(uint16_t state) const { return state == kQuicksave || state == kContinue || state == kNewGame; }
};
