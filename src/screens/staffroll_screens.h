// The staff roll's screens: pages of centred credit lines that fade in, hold and fade out
// in step with the layout's timeline, scene by scene, and the large face picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_flb_base.h"

class cBaseTexture;

// One credit page: frames to wait before it shows, page type, message id of its text,
// frames it holds fully shown.
struct StaffrollItem {
    uint32_t delay;
    uint32_t type;
    uint32_t message;
    uint32_t hold;
};

// The lines of a page's text: split at each line feed, carriage returns dropped, each
// line at most 255 bytes (cut between characters), at most 25 lines.
std::vector<std::string> UiStaffrollSplitLines(const char* text);

class cUiFlbStaffrollFont : public cUiFlbBase {
public:
    static constexpr int kScreenId = 221;
    static constexpr int kPageTypes = 4;
    static constexpr int kMaxLines = 25;
    static constexpr int kScenes = 7;
    static constexpr int kLineBytes = 255;
    enum State : int32_t { kWaiting = 0, kFadingIn = 1, kHolding = 2, kFadingOut = 3, kFinished = 4 };

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void Update() override;

    // Scene 0-6 becomes current from its first page; another value keeps the current one.
    void StartScene(int scene);
    // Every line fully transparent, the screen placed at (1, 1).
    void Reset();
    // The instance of a line of the current page type, null beyond its count.
    const char* GetLineName(int line) const;
    // 10, 13, 21 or 25 for page types 0-3, else 0.
    int GetLineCount() const;
    static int LineCountOf(int type);

    int32_t state = kFinished;
    int32_t frameCount = 0;
    int32_t itemCount = 0;
    int32_t currentItem = 0;
    int32_t lineCount = 13;
    uint32_t textColour = 0xFFFFFF;
    int32_t pageType = 1;
    const StaffrollItem* items = nullptr;
    uint32_t shownColour = 0;  // the colour last given to the shown lines

protected:
    // The layout's root timeline; a test can script it.
    virtual int TimelineFrame() const { return GetCurrentFrame(); }
    virtual int TimelineFrames() const { return GetFrameCount(); }
    virtual void PauseTimeline(bool paused) { SetPaused(paused); }
    virtual void RewindTimeline() { SetNextFrame(0); }

private:
    void ShowPage(uint32_t message);
    void HideAllLines();
    void ColourShownLines(uint32_t colour);
    // The fade alpha after c frames of a half timeline of h frames, at most 255.
    static uint32_t FadeAlpha(int c, int h);

    std::vector<std::string> lineNames_[kPageTypes];
};

class cUiFlbStaffrollFace : public cUiFlbBase {
public:
    static constexpr int kScreenId = 144;

    // The large face of that number into the given screen.
    void SetFace(int screenHandle, int face);

    cBaseTexture* face = nullptr;  // the manager's cached picture
};
