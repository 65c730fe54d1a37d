// The name entry menu drawn the handheld way: one of the eight six-character name
// records of the game state edited with a pad-driven grid of 112 characters.
#pragma once

#include <cstdint>

#include "menus/handheld_menu.h"
#include "store/menu_game_data.h"
#include "menus/menu_string.h"

// The menu's texts: header, record number, the name, the hints, the command's name and
// the character grid.
class cMenuStringVorar : public cMenuStringUse {
public:
    static constexpr int kHeaderText = 50;
    void DrawHeader(int record);
    // The name in place of the one drawn before.
    void DrawName(const uint8_t name[6]);
    void DrawGrid(uint8_t* canvas);
    // The tile buffer's upload goes to `destination` (video memory) instead of the
    // character block Init named.
    void UploadTo(uint8_t* destination);
};

enum VorarState : uint16_t {
    kVorarEditName = 1,
    kVorarChooseChar = 2,
    kVorarScroll = 3,
    kVorarDone = 0x8001,
    kVorarLeaveAll = 0x8000,
};

class cVorarMenu : public cHandheldMenu {
public:
    static constexpr int kNameLength = 6;
    static constexpr int kColumns = 7;
    static constexpr int kRows = 16;
    static constexpr int kVisibleRows = 4;
    static constexpr int kRecords = 8;
    static constexpr int kRecordOffset = 1784;
    static constexpr uint8_t kBlankCode = 0x6F;
    static constexpr int kRowPixels = 14;
    static constexpr int kScrollPixels = 7;

    explicit cVorarMenu(uint32_t word);

    int32_t record = 0;
    uint8_t name[kNameLength] = {};
    int32_t nameCursor = 0;
    uint16_t gridCursor = 0;
    uint16_t previousCursor = 0;
    uint16_t firstRow = 0;
    uint16_t targetRow = 0;
    int32_t scrollFrames = 0;
    int32_t scrollY = 0;  // pixels of the grid's vertical scroll
    uint8_t drawnState = 0;

    cMenuStringVorar strings;
    cDma32CpyTask gridUpload;
    cReg16SetTask scrollTask;
    cReg16SetTask::Record scrollRecord = {};

protected:
    void Start() override;
    void RunState(const MenuKeys& keys) override;

private:
    void EditName(uint32_t pressed, uint32_t repeat);
    void ChooseChar(uint32_t pressed, uint32_t repeat, uint32_t held);
    void Scroll();
    void StoreName();
    uint8_t* Record() const;
    void PlaceGridCursor();
    // The grid's vertical scroll register, set from scrollY at the next VBlank.
    void QueueScroll();
};
