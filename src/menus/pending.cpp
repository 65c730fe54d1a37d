// Menu entry points that are not built yet; see common/pending_call.h.
#include <cstdint>

#include "common/pending_call.h"
#include "menus/interrupt.h"
#include "menus/menu_config.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"

extern "C" {
void MenuUpdateParamEventBits() { PendingCall("MenuUpdateParamEventBits", 0); }
}

// The shop menu owns this flag once it exists; until then nothing sets it.
uint8_t MenuShopActiveFlag = 0;

// The menu dispatcher's runners that are not built yet (a pending runner answers 0:
// the call of the menu system ends).
extern "C" {
uint32_t MenuRunMain(int previousId) { return static_cast<uint32_t>(PendingCall("MenuRunMain", 0, {previousId})); }
uint32_t MenuRunColosseum() { return static_cast<uint32_t>(PendingCall("MenuRunColosseum", 0)); }
uint32_t MenuRunRename(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunRename", 0, {word})); }
uint32_t MenuRunShop(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunShop", 0, {word})); }
uint32_t MenuRunParty(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunParty", 0, {word})); }
uint32_t MenuRunEventAlbum() { return static_cast<uint32_t>(PendingCall("MenuRunEventAlbum", 0)); }
uint32_t MenuRunCloudSave() { return static_cast<uint32_t>(PendingCall("MenuRunCloudSave", 0)); }
uint32_t MenuRunSpecialHh(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunSpecialHh", 0, {word})); }
}

// Equipment, item and abilities screens: the menus their pad callbacks reach
// Touch shop: the shop menu's record
#include "menus/shop_menu.h"
const uint8_t* cShopMenu::TitleTable() const {
    return reinterpret_cast<const uint8_t*>(static_cast<intptr_t>(PendingCall("cShopMenu::TitleTable", 0)));
}
// Handheld-style item menu: the target screen's party panels of the handheld special menu
#include "menus/special_menu_hh.h"
void cMenuStringSpecialHh::DrawTargetPanels(int count) { PendingCall("cMenuStringSpecialHh::DrawTargetPanels", 0, {count}); }
