// Menu entry points that are not built yet; see common/pending_call.h.
#include <cstdint>

#include "common/pending_call.h"
#include "menus/interrupt.h"
#include "menus/menu_config.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"

// The menu dispatcher's runners that are not built yet (a pending runner answers 0:
// the call of the menu system ends).
extern "C" {
uint32_t MenuRunMain(int previousId) { return static_cast<uint32_t>(PendingCall("MenuRunMain", 0, {previousId})); }
uint32_t MenuRunItem(int mode) { return static_cast<uint32_t>(PendingCall("MenuRunItem", 0, {mode})); }
uint32_t MenuRunSpecial(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunSpecial", 0, {word})); }
uint32_t MenuRunEquip(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunEquip", 0, {word})); }
uint32_t MenuRunStatus(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunStatus", 0, {word})); }
uint32_t MenuRunConfig(int mode) { return static_cast<uint32_t>(PendingCall("MenuRunConfig", 0, {mode})); }
uint32_t MenuRunSave(int mode) { return static_cast<uint32_t>(PendingCall("MenuRunSave", 0, {mode})); }
uint32_t MenuRunColosseum() { return static_cast<uint32_t>(PendingCall("MenuRunColosseum", 0)); }
uint32_t MenuRunParty(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunParty", 0, {word})); }
uint32_t MenuRunMonsterLibrary() { return static_cast<uint32_t>(PendingCall("MenuRunMonsterLibrary", 0)); }
uint32_t MenuRunPhantomBeast(int operand) { return static_cast<uint32_t>(PendingCall("MenuRunPhantomBeast", 0, {operand})); }
uint32_t MenuRunSpecialHh(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunSpecialHh", 0, {word})); }
uint32_t MenuRunEquipHh(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunEquipHh", 0, {word})); }
uint32_t MenuRunStatusHh(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunStatusHh", 0, {word})); }
uint32_t MenuRunPartyHh(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunPartyHh", 0, {word})); }
uint32_t MenuRunMonsterLibHh(int mode, int operand) {
    return static_cast<uint32_t>(PendingCall("MenuRunMonsterLibHh", 0, {mode, operand}));
}
}

// Configuration widget: the configuration menu's cursor group
#include "menus/config_menu.h"
cTapGroupFinger* UiNewTapGroupConfig(int columns, int orientation) {
    return reinterpret_cast<cTapGroupFinger*>(static_cast<intptr_t>(PendingCall("UiNewTapGroupConfig", 0, {columns, orientation})));
}
void ConfigTapGroupSetOwner(cTapGroupFinger* group, cConfigMenu* owner) {
    PendingCall("ConfigTapGroupSetOwner", 0, {reinterpret_cast<intptr_t>(group), reinterpret_cast<intptr_t>(owner)});
}

// Equipment, item and abilities screens: the menus their pad callbacks reach
#include "menus/equip_menu.h"
#include "menus/item_menu.h"
void cEquipMenu::DecideCandidate(int index) { PendingCall("cEquipMenu::DecideCandidate", 0, {index}); }
void cItemMenu::OnRowDecided(int index) { PendingCall("cItemMenu::OnRowDecided", 0, {index}); }
void cItemMenu::OnRowFocused(int index) { PendingCall("cItemMenu::OnRowFocused", 0, {index}); }
#include "menus/special_menu.h"
bool cSpecialMenu::CanUseEntry(int index) { return PendingCall("cSpecialMenu::CanUseEntry", 0, {index}) != 0; }
void cSpecialMenu::OnMagicDecide(int index) { PendingCall("cSpecialMenu::OnMagicDecide", 0, {index}); }
// Handheld-style item menu: the target screen's party panels of the handheld special menu
#include "menus/special_menu_hh.h"
void cMenuStringSpecialHh::DrawTargetPanels(int count) { PendingCall("cMenuStringSpecialHh::DrawTargetPanels", 0, {count}); }
extern "C" void MenuDrawMonsterPicture(int picture) { PendingCall("MenuDrawMonsterPicture", 0, {picture}); }
