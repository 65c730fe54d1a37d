/*
 * Runs the shop as a blocking loop: MenuRunShop opens the touch screen, then steps a cShopMenu
 * until the returned word carries 2 in its high byte. The first Step takes over the interrupt,
 * clears video memory and sets the touch guard; it and the later ones each pass a frame and then
 * ask the screen for a result. Finish hands the interrupt back and closes the screen before the
 * object is deleted. Titles are registered separately, ahead of the run.
 */
#include "menus/shop_menu.h"

#include <cstring>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "menus/window_layer.h"
#include "render/fade_controls.h"
#include "screens/screen_hooks.h"
#include "ui/mes_override.h"

namespace {

constexpr uint32_t kRunning = 0x01000000;
constexpr uint32_t kLeaveMenus = 0x02000000;

// The display set-up of the shop's frames: mode 0 with BG0 and objects, BG0 at char
// block 2 / screen block 15, both front layers unscrolled, the blend over BG2 and BG3 at
// brightness 0, no mosaic.
const cReg16SetTask::Record kDisplayRecords[9] = {
    {0x04000000, 0x1740}, {0x04000008, 0x0F49}, {0x04000010, 0}, {0x04000012, 0}, {0x04000014, 0},
    {0x04000016, 0},      {0x04000050, 0x00C4}, {0x04000054, 0}, {0x0400004C, 0},
};

struct TitleTableStore {
    uint8_t bytes[cShopMenu::kTitleEntries * cShopMenu::kTitleEntryBytes] = {};
    bool present = false;
};

// Built on first use, so a table can be registered while other static objects are still being set
// up. The menu holds a raw pointer into the store, which stays valid because the store lasts as
// long as the program.
TitleTableStore& Titles() {
    static TitleTableStore store;
    return store;
}

}  // namespace

extern "C" int MenuSetShopTitleTable(const uint8_t* table, int entries) {
    TitleTableStore& titles = Titles();
    // Cleared before the check, so a refused call also drops the table registered earlier.
    titles.present = false;
    if (table == nullptr || entries != cShopMenu::kTitleEntries) return 0;
    std::memcpy(titles.bytes, table, sizeof titles.bytes);
    titles.present = true;
    return 1;
}

cShopMenu::cShopMenu(uint32_t word)
    : cGradation(1), shopNumber(static_cast<uint8_t>(word)), textTiles(new uint8_t[kTextTileBytes]()) {}

cShopMenu::~cShopMenu() {
    // After Finish the previous owner is already back and the test fails; it matters when the menu
    // is deleted before that.
    if (cInterrupt::Current() == this) cInterrupt::SetCurrent(previousInterrupt);
    windowLayer.reset();
    layoutMapCopy.Unlink();
    for (cDma32CpyTask& copy : layoutCopies) copy.Unlink();
    layoutRegisters.Unlink();
}

const uint8_t* cShopMenu::TitleTable() const { return static_cast<const uint8_t*>(optionTree); }

uint32_t cShopMenu::Step(const void* paramRecord) {
    if (setupDone == 0) {
        previousInterrupt = cInterrupt::SetCurrent(this);
        GfxDisableBrightnessOverlay();
        GfxCancelFade();
        optionTree = const_cast<void*>(paramRecord);
        UiShopSetData(this);
        std::memset(EmuMemory::Vram(), 0, EmuMemory::Size(EmuRegion::Vram));
        std::memset(EmuMemory::Palette(), 0, EmuMemory::Size(EmuRegion::Palette));
        std::memset(textTiles.get(), 0, kTextTileBytes);
        cursor = 0;
        state = 1;
        SetTouchGuard(UiShopHandle(), "AREA_Ins0000");
        regTask.records = kDisplayRecords;
        regTask.count = 9;
        if (!regTask.IsQueued()) tasks.Append(&regTask);
        MenuShopActiveFlag = 1;
        MenuScreenFailed(UiShopHandle(), "shop");
        setupDone = 1;
    }
    AppUpdateKeyRepeat();
    MenuKeyFlags();
    WaitFrame(true);
    if (MenuGameData::IsTimerExpired(0)) {
        // Time is up for the whole game: the shop closes without a result.
        FadeOutScreen(0, 16);
        GfxEnableBrightnessOverlay();
        return Finish();
    }
    // Without its screen no result could ever come: the shop closes as its back would.
    if (UiShopGetResult() == 0 && UiShopHandle() >= 0) return kRunning;
    return Finish();
}

uint32_t cShopMenu::Finish() {
    WaitSoundEffects(false);
    StopGradation();
    GfxEnableBrightnessOverlay();
    RemoveTouchGuard();
    cInterrupt::SetCurrent(previousInterrupt);
    MenuShopActiveFlag = 0;
    UiShopClose();
    return kLeaveMenus | auxWord0;
}

extern "C" uint32_t MenuRunShop(uint32_t word) {
    UiShopOpen(static_cast<int>(word & 0xFF));
    cShopMenu* menu = new cShopMenu(word);
    // The menu's parameter record: the shop's title table.
    const TitleTableStore& titles = Titles();
    const void* record = titles.present ? titles.bytes : nullptr;
    uint32_t next = 0;
    do {
        // The running word 0x01000000 lies below the tested range and asks for another frame;
        // 0x02000000 with auxWord0 in its low bits ends the loop.
        next = menu->Step(record);
    } while (next < 0x02000000 || next > 0x02FFFFFF);
    delete menu;
    return next;
}
