// Menu entry points that are not built yet; see common/pending_call.h.
#include <cstdint>

#include "common/pending_call.h"
#include "menus/bestiary_counters.h"
#include "menus/interrupt.h"
#include "menus/menu_config.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"

extern "C" {
void MenuResetConfig(int which) { PendingCall("MenuResetConfig", 0, {which}); }
void MenuUpdateParamEventBits() { PendingCall("MenuUpdateParamEventBits", 0); }
void MenuBestiaryRecordVictory() { PendingCall("MenuBestiaryRecordVictory", 0); }
void MenuBestiaryRecordSpecialEnd() { PendingCall("MenuBestiaryRecordSpecialEnd", 0); }
}

// The shop menu owns this flag once it exists; until then nothing sets it.
uint8_t MenuShopActiveFlag = 0;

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
uint32_t MenuRunRename(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunRename", 0, {word})); }
uint32_t MenuRunShop(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunShop", 0, {word})); }
uint32_t MenuRunParty(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunParty", 0, {word})); }
uint32_t MenuRunMonsterLibrary() { return static_cast<uint32_t>(PendingCall("MenuRunMonsterLibrary", 0)); }
uint32_t MenuRunShareScreen() { return static_cast<uint32_t>(PendingCall("MenuRunShareScreen", 0)); }
uint32_t MenuRunPhantomBeast(int operand) { return static_cast<uint32_t>(PendingCall("MenuRunPhantomBeast", 0, {operand})); }
uint32_t MenuRunEventAlbum() { return static_cast<uint32_t>(PendingCall("MenuRunEventAlbum", 0)); }
uint32_t MenuRunCloudSave() { return static_cast<uint32_t>(PendingCall("MenuRunCloudSave", 0)); }
uint32_t MenuRunMainHh() { return static_cast<uint32_t>(PendingCall("MenuRunMainHh", 0)); }
uint32_t MenuRunItemHh(int mode) { return static_cast<uint32_t>(PendingCall("MenuRunItemHh", 0, {mode})); }
uint32_t MenuRunSpecialHh(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunSpecialHh", 0, {word})); }
uint32_t MenuRunEquipHh(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunEquipHh", 0, {word})); }
uint32_t MenuRunStatusHh(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunStatusHh", 0, {word})); }
uint32_t MenuRunSaveHh(int mode) { return static_cast<uint32_t>(PendingCall("MenuRunSaveHh", 0, {mode})); }
uint32_t MenuRunPartyHh(uint32_t word) { return static_cast<uint32_t>(PendingCall("MenuRunPartyHh", 0, {word})); }
uint32_t MenuRunMonsterLibHh(int mode, int operand) {
    return static_cast<uint32_t>(PendingCall("MenuRunMonsterLibHh", 0, {mode, operand}));
}
}

// Configuration widget (issue 114): the configuration menu's cursor group
#include "menus/config_menu.h"
cTapGroupFinger* UiNewTapGroupConfig(int columns, int orientation) {
    return reinterpret_cast<cTapGroupFinger*>(static_cast<intptr_t>(PendingCall("UiNewTapGroupConfig", 0, {columns, orientation})));
}
void ConfigTapGroupSetOwner(cTapGroupFinger* group, cConfigMenu* owner) {
    PendingCall("ConfigTapGroupSetOwner", 0, {reinterpret_cast<intptr_t>(group), reinterpret_cast<intptr_t>(owner)});
}

// Touch shop: the shop menu's record
#include "menus/shop_menu.h"
const uint8_t* cShopMenu::TitleTable() const {
    return reinterpret_cast<const uint8_t*>(static_cast<intptr_t>(PendingCall("cShopMenu::TitleTable", 0)));
}

// Handheld-style configuration menu: the window layer and sprite objects
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
MenuWindowLayer::MenuWindowLayer() { PendingCall("MenuWindowLayer::MenuWindowLayer", 0); }
MenuWindowLayer::~MenuWindowLayer() { PendingCall("MenuWindowLayer::~MenuWindowLayer", 0); }
void MenuWindowLayer::Setup(int layout, int screenBlock, int charOffset, int palette, bool immediate) {
    PendingCall("MenuWindowLayer::Setup", 0, {layout, screenBlock, charOffset, palette, immediate});
}
void MenuWindowLayer::SetPalette(const void* source, int bytes, int firstColour, bool immediate) {
    PendingCall("MenuWindowLayer::SetPalette", 0, {reinterpret_cast<intptr_t>(source), bytes, firstColour, immediate});
}
void MenuWindowLayer::ComposeMap(int layout, int firstRow, int size) {
    PendingCall("MenuWindowLayer::ComposeMap", 0, {layout, firstRow, size});
}
void MenuWindowLayer::UploadWindowTiles(int firstRow, int size, bool skip) {
    PendingCall("MenuWindowLayer::UploadWindowTiles", 0, {firstRow, size, skip});
}
void MenuWindowLayer::QueueBgControl() { PendingCall("MenuWindowLayer::QueueBgControl", 0); }
cAobAnmSys::cAobAnmSys() { PendingCall("cAobAnmSys::cAobAnmSys", 0); }
cAobAnmSys::~cAobAnmSys() { PendingCall("cAobAnmSys::~cAobAnmSys", 0); }
void cAobAnmSys::ClearObjects() { PendingCall("cAobAnmSys::ClearObjects", 0); }
void cAobAnmSys::BuildOam(int frame) { PendingCall("cAobAnmSys::BuildOam", 0, {frame}); }

// Handheld-format graphics resources (issue 116, built elsewhere): what the title logo uses
#include "menus/handheld_graphics.h"
cIsCharacter::~cIsCharacter() { PendingCall("cIsCharacter::~cIsCharacter", 0); }
void cIsCharacter::Load(const void* source) { PendingCall("cIsCharacter::Load", 0, {reinterpret_cast<intptr_t>(source)}); }
uint32_t cAcg::GetSize(int n) const { return static_cast<uint32_t>(PendingCall("cAcg::GetSize", 0, {n})); }
uint32_t cAcl::GetSize(int n) const { return static_cast<uint32_t>(PendingCall("cAcl::GetSize", 0, {n})); }
const uint8_t* cAob::GetFrame(int i) const {
    return reinterpret_cast<const uint8_t*>(static_cast<intptr_t>(PendingCall("cAob::GetFrame", 0, {i})));
}
const uint8_t* cAobAnm::Advance() {
    return reinterpret_cast<const uint8_t*>(static_cast<intptr_t>(PendingCall("cAobAnm::Advance", 0)));
}
