// The cloud save menu (menu id 28, after the title logo's result 32): Upload and Download
// of the whole save data between this computer and the player's remote storage, each
// behind a confirmation; it always returns to the title logo (menu id 23) after a fade
// to black. Achievement reports are held back while it runs.
//
// Upload writes the save image as both copies to remote storage and reports success only
// when every write succeeded. Download reads the remote copies, takes the newest one the
// save container accepts, and writes it as both local copies; anything else writes
// nothing. A failure shows "Save failed." in place of the success text.
#pragma once

#include <cstdint>

#include "menus/menu_base.h"

class cUiFlbLoadSaveCloud;

enum CloudSaveState : uint16_t {
    kCloudConnect = 0,
    kCloudOffer = 1,
    kCloudChoice = 2,
    kCloudUploadConfirm = 3,
    kCloudUploadAsk = 4,
    kCloudUploaded = 5,
    kCloudUploadedAgain = 6,
    kCloudUploadDone = 7,
    kCloudUnused = 8,
    kCloudDownloadConfirm = 9,
    kCloudDownloadAsk = 10,
    kCloudDownloadDone = 11,
    kCloudToTitle = 0x8017,
};

class cCloudSaveMenu : public cGradation, public cBackButton {
public:
    static constexpr uint32_t kPriority = 0x800000;
    static constexpr int kFadeFrames = 16;

    cCloudSaveMenu();
    ~cCloudSaveMenu() override;

    // Re-arms the gradation and runs the queued tasks during a frame wait; no frame
    // count, timers or play time.
    void OnVBlank() override;

    // One frame: 0x01000000 while the menu runs, 0x02170000 (the title logo) when done.
    uint32_t Step(const void* paramRecord);

    cUiFlbLoadSaveCloud* cloud = nullptr;
    int32_t cloudHandle = -1;
    int32_t background = -1;
    int32_t buttonTaps[2] = {-1, -1};
    int32_t backTap = -1;
    int32_t buttonEffects[2] = {-1, -1};
    int32_t backScreen = -1;
    int32_t connectAnimation = -1;
    int32_t phase = 0;  // 0 running, 1 start the fade, 2 wait for it, 3 faded
    uint8_t shownScreen = 0;
    const char* resultLabel = nullptr;  // the last result page's title line, null before one

private:
    void BuildScreens();
    void Teardown();
    // One state handler; the entry handlers of 0, 3 and 9 run the next state's at once.
    void RunState();
    // The decided tap of this frame on the cloud screen: 0 or 1 a button, 2 Back, -1 none.
    int DecidedButton() const;
    void ApplySoundRule();
    void ShowResultPage(const char* successLabel, bool succeeded, uint16_t next);
    void SelectButtons(int cursor);
    void SetEntries(bool first, bool second);
    bool Upload();
    bool Download();
};

// The title line shown when an upload or a download failed.
inline constexpr const char* kCloudFailureLabel = "hcamp_str_table687";
