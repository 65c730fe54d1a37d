// The handheld-style bestiary: a list of the 384 bestiary rows with each row's defeats,
// and for a defeated monster three detail pages beside its picture in front of its
// battle background. Everything is drawn into emulated video, palette and sprite memory.
//
// Its sprite graphics, their palettes, the frame set of its marks and arrows and the
// frame map of its two screens are program data, registered by name
// (MenuRegisterProgramData): "bestiary_sprite_acg0", "bestiary_sprite_acg1",
// "bestiary_sprite_acl0", "bestiary_sprite_acl1", "bestiary_sprite_aob" and
// "bestiary_frame_asc". Without them the screen shows no marks and no frame.
#pragma once

#include <cstdint>

#include "menus/bestiary_picture.h"
#include "menus/handheld_graphics.h"
#include "menus/menu_base.h"
#include "menus/menu_string.h"
#include "menus/vblank_tasks.h"

// The list's and detail pages' marks and arrows: nine entries, three still frames of the
// frame set (which keeps its unpacked copy while the screen runs) and six animations.
struct MenuBestiarySprites {
    static constexpr int kEntries = 9;
    cAob frames;
    OamObject objects[kEntries];
    bool shown[kEntries] = {};
    cAobAnm animations[6];
};

class cMonsterLib : public cGradation, public cBackButton, public cMenuString {
public:
    static constexpr int kVisibleRows = 9;
    static constexpr int kLastTop = 375;
    static constexpr uint16_t kNoSound = 0xFFFF;

    explicit cMonsterLib(uint16_t music);
    ~cMonsterLib() override;

    void Init();
    void Main();
    void Cleanup();

    // One frame's logic: page entry or the page's keys, then sounds and sprites.
    void LogicStep(uint32_t repeating, uint32_t pressed);
    void DrawStep();
    void SoundStep();

    // The completion shown on the list: percent (at least 1 once anything is seen) and
    // the tenths digit.
    static void Completion(int seen, int* percent, int* tenths);

    // The text tiles the list and pages are drawn into.
    const uint8_t* Canvas() const { return canvas_; }

    cAobAnm newMark;
    MenuBestiarySprites sprites;
    OamBuffer oam;
    cDma32CpyTask oamCopy;
    cReg16SetTask displayTask;
    cCpu16CpyTask frameMapCopy;
    uint16_t savedRegisters[5] = {};
    uint16_t entryMusic;
    uint16_t wantedMusic;
    uint16_t currentMusic;
    uint8_t switchingMusic = 0;
    uint16_t pendingSound = kNoSound;
    MenuBestiaryPicture picture;
    cDma16ClrTask listClear;
    cDma16CpyTask listMapCopy;
    cReg16SetTask layoutTask;
    int page = 0;
    int previousPage = 5;
    int running = 1;
    uint16_t cursor = 0;
    uint16_t top = 0;
    uint8_t redraw = 0;
    uint8_t layoutMode = 0;
    uint8_t shownLayoutMode = 0xFF;
    int seenCount = 0;
    uint16_t rowCache[kVisibleRows] = {};

private:
    void EnterList();
    void EnterDetail();
    void ListInput(uint32_t repeating, uint32_t pressed);
    void DetailInput(uint32_t repeating, uint32_t pressed);
    void MoveCursor(int delta);
    void RefreshRowCache();
    void QueueLayout();
    void PlaceSprites();
    void UpdateSprites();
    void DrawList();
    void DrawRow(int i);
    void DrawDetail();
    void DrawPage1(uint32_t flags);
    void DrawPage2(uint32_t flags);
    void DrawPage3(uint32_t flags);
    void ClearText(int firstRow, int rows);
    void ChooseRow(int row);
    void Queue(cTask* task);

    cReg16SetTask::Record displayRecords_[14] = {};
    cReg16SetTask::Record layoutRecords_[7] = {};
    uint8_t* canvas_ = nullptr;  // the text tiles, raw-addressable
};

extern "C" uint32_t MenuRunMonsterLibHh(int mode, int music);
