// The shop menu (menu id 14): a thin frame around the touch shop screen. It opens the
// screen with the shop number, hands it the menu's record (through which the screen
// finds the shop's title table), keeps the menu system's frames running until the screen
// reports a result or the game's countdown timer 0 runs out, then closes the screen and
// leaves the menu system.
#pragma once

#include <cstdint>
#include <memory>

#include "menus/menu_base.h"
#include "menus/menu_string.h"
#include "menus/vblank_tasks.h"

class MenuWindowLayer;

// The shop's string provider: it draws nothing of its own.
class cMenuStringShop : public cMenuStringUse {};

class cShopMenu : public cGradation, public cBackButton {
public:
    static constexpr uint32_t kTextTileBytes = 0x5400;
    static constexpr int kTitleEntries = 5;      // one per shop kind 1 to 5
    static constexpr int kTitleEntryBytes = 12;  // the first 16-bit word a message id

    explicit cShopMenu(uint32_t word);
    ~cShopMenu() override;

    // One frame: 0x01000000 while the shop runs, 0x02000000 when it has closed. The
    // first call takes the menu's parameter record, the shop's title table (or null).
    uint32_t Step(const void* paramRecord);

    // The shop's title table: entries 12 bytes apart, the first 16-bit word of each a
    // message id; null when the menu has none.
    const uint8_t* TitleTable() const;

    uint8_t shopNumber = 0;
    uint8_t ready = 1;
    uint16_t listMarks[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    uint16_t cursor = 0;

    // What the handheld-style shop layout would use; the touch shop only owns them.
    cMenuStringShop strings;
    std::unique_ptr<uint8_t[]> textTiles;
    cReg16SetTask layoutRegisters;
    cDma32CpyTask layoutCopies[2];
    cDma16CpyTask layoutMapCopy;
    std::unique_ptr<MenuWindowLayer> windowLayer;

private:
    uint32_t Finish();
};

extern "C" {
// Registers the shop's title table: five entries of 12 bytes (the first 16-bit word of
// each the message id of the title of shop kinds 1 to 5), copied. A null table or a
// count other than five clears it; until one is registered the shop shows no title.
// Answers 1 when a table was taken.
int MenuSetShopTitleTable(const uint8_t* table, int entries);
}
