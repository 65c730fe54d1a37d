// The event album (menu id 27): a gallery of 74 story scenes. An entry unlocks when the
// game has reached its point (event flags tested through the album condition table of
// the emulated machine); an unlocked entry shows its number, title and a face in the
// list, and its picture and text in the detail area, with a "new" mark until the player
// has looked at it and moved on. Two conditions are latched during battle frames so
// that they stay met after the event flags they rest on change.
#pragma once

#include <cstdint>

#include "menus/menu_base.h"
#include "menus/menu_string.h"
#include "screens/config_album_screens.h"

class cEventAlbumMenu : public cGradation, public cBackButton, public cUiFlbFieldMenuEventAlbum::cTapListener {
public:
    static constexpr int kEntries = 74;
    static constexpr int kScreenId = 99;  // UI_FIELDMENU_EVENT_ALBUM
    static constexpr int kVisibleRows = 8;

    cEventAlbumMenu();
    ~cEventAlbumMenu() override;

    // One frame: 0x01000000 while the album is open; 0x02010000 (back to the main menu)
    // or 0x02000000 (countdown timer 0 ran out) when it closes.
    uint32_t Step(const void* paramRecord);

    // List row i (entry i + 1) locked or with its number, title, face and new mark.
    void FillRow(int index);
    // Entry i + 1 in the detail area; the entry shown before counts as viewed. An index
    // with bit 15 set, or beyond the last entry, is ignored.
    void ShowEntry(int index);

    // The screen's reports: slot 3 with index 0 is its back tap.
    void OnTapDown(int) override {}
    void OnTapUp(int) override {}
    void OnTapDecide(int) override {}
    void OnTapExtra(int index) override;
    void OnTapCancel(int) override {}

    int32_t screenHandle = -1;
    cUiFlbFieldMenuEventAlbum* screen = nullptr;
    int32_t shownIndex = -1;  // the unlocked entry in the detail area, -1 none
    cMenuStringUse strings;

private:
    void Init();
    void SetupScreens();
    void MarkViewed(int index);
};

extern "C" {
// Whether entry n (1..74) is unlocked: its first condition, then its second.
int MenuAlbumEntryUnlocked(int n);
// Condition c: 0xFFFF never; 91 and 292 through the latch byte and event flags 164 and
// 763; any other a row of the album condition table.
int MenuAlbumConditionHolds(int condition);
// Whether event flag n is set in emulated memory.
int MenuTestEventFlag(int n);
// Battle frames: latches conditions 91 (either flag) and 292 (both flags); bits are
// never cleared here.
void MenuAlbumLatchFlags();
// The album list's callbacks: a press (flag 0) shows the entry; a row to fill.
void MenuEventAlbumSelect(int flag, int index);
void MenuEventAlbumFillRow(int index);
// The latch byte in the parameter record's flag area.
uint8_t* MenuAlbumLatchByte();
}
