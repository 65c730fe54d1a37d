// Menu entry points that are not built yet; see common/pending_call.h.
#include <cstdint>

#include "common/pending_call.h"
#include "menus/bestiary_counters.h"
#include "menus/interrupt.h"
#include "menus/menu_config.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"
#include "menus/text_drawer.h"

extern "C" {
void MenuResetConfig(int which) { PendingCall("MenuResetConfig", 0, {which}); }
void MenuUpdateParamEventBits() { PendingCall("MenuUpdateParamEventBits", 0); }
void MenuBestiaryRecordVictory() { PendingCall("MenuBestiaryRecordVictory", 0); }
void MenuBestiaryRecordSpecialEnd() { PendingCall("MenuBestiaryRecordSpecialEnd", 0); }
}

// The shop menu owns this flag once it exists; until then nothing sets it.
uint8_t MenuShopActiveFlag = 0;

void cTDMsgMng::SetFont(const uint8_t* text, const uint8_t* font, int advance) {
    PendingCall("cTDMsgMng::SetFont", 0, {reinterpret_cast<intptr_t>(text), reinterpret_cast<intptr_t>(font), advance});
}
void cTDMsgMng::SetReaderSelector(int value) { PendingCall("cTDMsgMng::SetReaderSelector", 0, {value}); }
void cTDMsgMng::SetCanvas(uint8_t* tiles, int width, int rows) {
    PendingCall("cTDMsgMng::SetCanvas", 0, {reinterpret_cast<intptr_t>(tiles), width, rows});
}
void cTDMsgMng::DrawMessage(int textId, int x, int y) { PendingCall("cTDMsgMng::DrawMessage", 0, {textId, x, y}); }
int cTDMsgMng::DrawGlyph(int code, int x, int y) { return static_cast<int>(PendingCall("cTDMsgMng::DrawGlyph", x, {code, x, y})); }
void cTDMsgMng::DrawNumber(int value, int x, int y, int digits, int padMode, int digitMode) {
    PendingCall("cTDMsgMng::DrawNumber", 0, {value, x, y, digits, padMode, digitMode});
}
void cTDMsgMng::SetColor(int set) { PendingCall("cTDMsgMng::SetColor", 0, {set}); }
void cTDMsgMng::SetAlignment(int alignment) { PendingCall("cTDMsgMng::SetAlignment", 0, {alignment}); }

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
uint8_t MenuRunTitleLogo(uint32_t word) { return static_cast<uint8_t>(PendingCall("MenuRunTitleLogo", 0, {word})); }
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

// Handheld-style configuration menu: the menu base, window layer and sprite objects
#include "menus/menu_base.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
cGradation::cGradation(int request) { PendingCall("cGradation::cGradation", 0, {request}); }
cGradation::~cGradation() { PendingCall("cGradation::~cGradation", 0); }
void cGradation::OnVBlank() { PendingCall("cGradation::OnVBlank", 0); }
void cGradation::StartGradation() { PendingCall("cGradation::StartGradation", 0); }
void cGradation::StopGradation() { PendingCall("cGradation::StopGradation", 0); }
void cGradation::FadeInPalette() { PendingCall("cGradation::FadeInPalette", 0); }
void cGradation::FadeOutPalette() { PendingCall("cGradation::FadeOutPalette", 0); }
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

// Name entry menu: the name drawer and the shared helpers it uses
#include "menus/menu_utilities.h"
int cTDMsgMng::DrawNameChar(int code, int x, int y) { return static_cast<int>(PendingCall("cTDMsgMng::DrawNameChar", x, {code, x, y})); }
int MenuPageListCursor(uint16_t* index, uint8_t* rememberedRow, uint8_t* row, int total, int deltaRows, int columns) {
    return static_cast<int>(PendingCall("MenuPageListCursor", 0,
                                        {index ? *index : -1, rememberedRow ? *rememberedRow : -1, row ? *row : -1, total,
                                         deltaRows, columns}));
}
void MenuBuildNameCodes(uint8_t* name, int n) { PendingCall("MenuBuildNameCodes", 0, {name != nullptr, n}); }
