// Screen hooks that are not built yet; see common/pending_call.h.
#include "common/pending_call.h"
#include "screens/battle_switches.h"
#include "screens/field_overlays.h"
#include "screens/field_win.h"
#include "screens/notice.h"
#include "screens/screen_factories.h"
#include "screens/logo.h"
#include "screens/staffroll_flash.h"
#include "screens/ui_icons.h"
#include "screens/virtual_pad_screen.h"

extern "C" {
int UiIsNewBattleLayout() { return static_cast<int>(PendingCall("UiIsNewBattleLayout", 0)); }
void UiEventFlashSetColor(const uint8_t* rgb) {
    PendingCall("UiEventFlashSetColor", 0, {rgb ? rgb[0] : -1, rgb ? rgb[1] : -1, rgb ? rgb[2] : -1});
}
void UiNoticeOpen() { PendingCall("UiNoticeOpen", 0); }
void UiNoticeSetKind(int kind) { PendingCall("UiNoticeSetKind", 0, {kind}); }
int UiNoticeIsConfirmed() { return static_cast<int>(PendingCall("UiNoticeIsConfirmed", 0)); }
void UiNoticeClose() { PendingCall("UiNoticeClose", 0); }
void UiStaffrollFaceClose() { PendingCall("UiStaffrollFaceClose", 0); }
void UiNaviHintOpen() { PendingCall("UiNaviHintOpen", 0); }
void UiNaviHintRequestHide(int hide) { PendingCall("UiNaviHintRequestHide", 0, {hide}); }
void UiNaviHintSetHidden(int hidden) { PendingCall("UiNaviHintSetHidden", 0, {hidden}); }
int UiNaviHintIsPressed() { return static_cast<int>(PendingCall("UiNaviHintIsPressed", 0)); }
void UiNaviHintClearPressed() { PendingCall("UiNaviHintClearPressed", 0); }
int UiNaviMapIsTapped() { return static_cast<int>(PendingCall("UiNaviMapIsTapped", 0)); }
void UiNaviMapClearTapped() { PendingCall("UiNaviMapClearTapped", 0); }
void UiDashShoesHide() { PendingCall("UiDashShoesHide", 0); }
void UiDashShoesSetNoWindow(int flag) { PendingCall("UiDashShoesSetNoWindow", 0, {flag}); }
int UiDashShoesIsTouched() { return static_cast<int>(PendingCall("UiDashShoesIsTouched", 0)); }
void UiDashShoesClearTouched() { PendingCall("UiDashShoesClearTouched", 0); }
int UiFieldMenuIconIsActive() { return static_cast<int>(PendingCall("UiFieldMenuIconIsActive", 0)); }
int UiFieldMenuIconIsTouched() { return static_cast<int>(PendingCall("UiFieldMenuIconIsTouched", 0)); }
void UiFieldMenuIconClearTouch() { PendingCall("UiFieldMenuIconClearTouch", 0); }
int UiPartyChangeGetState() { return static_cast<int>(PendingCall("UiPartyChangeGetState", 0)); }
void UiPartyChangeReset() { PendingCall("UiPartyChangeReset", 0); }
void UiPartyChangeOpen() { PendingCall("UiPartyChangeOpen", 0); }
int UiPartyChangeIsPressed() { return static_cast<int>(PendingCall("UiPartyChangeIsPressed", 0)); }
void UiPartyChangeClearPressed() { PendingCall("UiPartyChangeClearPressed", 0); }
void UiPartyChangeSetAvailable(int available) { PendingCall("UiPartyChangeSetAvailable", 0, {available}); }
void UiPartyChangeSetEnabled(int enabled) { PendingCall("UiPartyChangeSetEnabled", 0, {enabled}); }
void UiPartyChangeStartDelay() { PendingCall("UiPartyChangeStartDelay", 0); }
int UiPartyChangeTakeDelay() { return static_cast<int>(PendingCall("UiPartyChangeTakeDelay", 0)); }
void UiDashShoesSetAvailable(int available) { PendingCall("UiDashShoesSetAvailable", 0, {available}); }
int UiTouchRdIsActive() { return static_cast<int>(PendingCall("UiTouchRdIsActive", 0)); }
void UiTouchRdUpdate() { PendingCall("UiTouchRdUpdate", 0); }
int UiTouchMoveState() { return static_cast<int>(PendingCall("UiTouchMoveState", 0)); }
void UiFieldMenuIconClose() { PendingCall("UiFieldMenuIconClose", 0); }
void UiPartyChangeClose() { PendingCall("UiPartyChangeClose", 0); }
void UiPartyChangeUpdate() { PendingCall("UiPartyChangeUpdate", 0); }
void UiNaviHintClose() { PendingCall("UiNaviHintClose", 0); }
void UiNaviHintReopen() { PendingCall("UiNaviHintReopen", 0); }
void UiDashShoesClose() { PendingCall("UiDashShoesClose", 0); }
void UiNaviHintApplyVisibility() { PendingCall("UiNaviHintApplyVisibility", 0); }
void UiDashShoesOpen() { PendingCall("UiDashShoesOpen", 0); }
void UiDashShoesUpdate() { PendingCall("UiDashShoesUpdate", 0); }
void UiFieldMenuIconOpen() { PendingCall("UiFieldMenuIconOpen", 0); }
void UiFieldMenuIconSetMode(int mode) { PendingCall("UiFieldMenuIconSetMode", 0, {mode}); }
void UiFieldMenuIconKeepEnabled() { PendingCall("UiFieldMenuIconKeepEnabled", 0); }
int UiFieldMenuIconIsPressed() { return static_cast<int>(PendingCall("UiFieldMenuIconIsPressed", 0)); }
void UiFieldMenuIconClearPressed() { PendingCall("UiFieldMenuIconClearPressed", 0); }
void UiPlayTimeUpdate() { PendingCall("UiPlayTimeUpdate", 0); }
int UiNaviHintGetState() { return static_cast<int>(PendingCall("UiNaviHintGetState", 0)); }
void UiPlayTimeClose() { PendingCall("UiPlayTimeClose", 0); }
void UiDashShoesSetFieldCondition(int flag) { PendingCall("UiDashShoesSetFieldCondition", 0, {flag}); }
int UiDashShoesIsOn() { return static_cast<int>(PendingCall("UiDashShoesIsOn", 0)); }
void UiPlayTimeShow(int frames) { PendingCall("UiPlayTimeShow", 0, {frames}); }
void UiLogoOpen() { PendingCall("UiLogoOpen", 0); }
void UiStaffrollFlashOpen(int n, int kind) { PendingCall("UiStaffrollFlashOpen", 0, {n, kind}); }
void UiStaffrollFlashClose() { PendingCall("UiStaffrollFlashClose", 0); }
int UiLogoGetHandle() { return static_cast<int>(PendingCall("UiLogoGetHandle", 0)); }
}

void cUiFlbFieldBlow::Bind(int handle) { PendingCall("cUiFlbFieldBlow::Bind", 0, {handle}); }
void cUiFlbFieldBlow::SetParameters(int a, int b, int c, int d) { PendingCall("cUiFlbFieldBlow::SetParameters", 0, {a, b, c, d}); }
void cUiFlbFieldBlow::Reset() { PendingCall("cUiFlbFieldBlow::Reset", 0); }
uint8_t cUiFlbFieldBlow::GetState() { return static_cast<uint8_t>(PendingCall("cUiFlbFieldBlow::GetState", 0)); }
void cUiFlbFieldBlow::SetImage(int n) { PendingCall("cUiFlbFieldBlow::SetImage", 0, {n}); }
int cUiFlbFieldBlow::Commit() { return static_cast<int>(PendingCall("cUiFlbFieldBlow::Commit", 0)); }
void cUiFlbFieldBlow::SetPosition(int x, int y) { PendingCall("cUiFlbFieldBlow::SetPosition", 0, {x, y}); }
void cUiFlbFieldBlow::HideImages(int mode) { PendingCall("cUiFlbFieldBlow::HideImages", 0, {mode}); }
void cUiFlbFieldBlow::ShowType(int type) { PendingCall("cUiFlbFieldBlow::ShowType", 0, {type}); }
void cUiFlbFieldWinName::SetName(const char* text) { PendingCall("cUiFlbFieldWinName::SetName", 0, {text != nullptr}); }

// Screen classes of the game: no factory can make one yet.
cUiFlbBase* UiNewCommonBg() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonBg", 0))); }
cUiFlbBase* UiNewCommonBtmPanel() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonBtmPanel", 0))); }
cUiFlbBase* UiNewCommonBtmPanelS() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonBtmPanelS", 0))); }
cUiFlbBase* UiNewCommonCurYubi() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonCurYubi", 0))); }
cUiFlbBase* UiNewCommonMultiFlickItem() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonMultiFlickItem", 0))); }
cUiFlbBase* UiNewCommonNaviMapPoint() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonNaviMapPoint", 0))); }
cUiFlbBase* UiNewCommonProgress() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonProgress", 0))); }
cUiFlbBase* UiNewCommonQuestion() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonQuestion", 0))); }
cUiFlbBase* UiNewCommonSaveDataDamage() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonSaveDataDamage", 0))); }
cUiFlbBase* UiNewCommonSlot() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonSlot", 0))); }
cUiFlbBase* UiNewCommonTopPanel() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonTopPanel", 0))); }
cUiFlbBase* UiNewFieldBlow() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldBlow", 0))); }
cUiFlbBase* UiNewFieldCompass() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldCompass", 0))); }
cUiFlbBase* UiNewFieldDashoes() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldDashoes", 0))); }
cUiFlbBase* UiNewFieldMenuEqu() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldMenuEqu", 0))); }
cUiFlbBase* UiNewFieldMenuIcon() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldMenuIcon", 0))); }
cUiFlbBase* UiNewFieldMenuItem() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldMenuItem", 0))); }
cUiFlbBase* UiNewFieldMenuSpecial() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldMenuSpecial", 0))); }
cUiFlbBase* UiNewFieldMenuStatus() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldMenuStatus", 0))); }
cUiFlbBase* UiNewFieldMenuStatusZire() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldMenuStatusZire", 0))); }
cUiFlbBase* UiNewFieldNaviMap() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldNaviMap", 0))); }
cUiFlbBase* UiNewFieldPartyChange() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldPartyChange", 0))); }
cUiFlbBase* UiNewFieldQuestion() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldQuestion", 0))); }
cUiFlbBase* UiNewFieldRd() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldRd", 0))); }
cUiFlbBase* UiNewFieldSnake() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldSnake", 0))); }
cUiFlbBase* UiNewFieldTime() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldTime", 0))); }
cUiFlbBase* UiNewFieldVirtualPad() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldVirtualPad", 0))); }
cUiFlbBase* UiNewFieldWinName() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldWinName", 0))); }
cUiFlbBase* UiNewStaffrollFace() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewStaffrollFace", 0))); }
cUiFlbBase* UiNewStaffrollFont() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewStaffrollFont", 0))); }
cUiFlbBase* UiNewTitleRightTopCorner() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewTitleRightTopCorner", 0))); }

void cUiFlbFieldVirtualPad::SetMode(int mode) { PendingCall("cUiFlbFieldVirtualPad::SetMode", 0, {mode}); }
int32_t cUiFlbFieldVirtualPad::GetMode() { return static_cast<int32_t>(PendingCall("cUiFlbFieldVirtualPad::GetMode", 0)); }

extern "C" {
void UiFieldMenuIconCountFrame() { PendingCall("UiFieldMenuIconCountFrame", 0); }
void UiNaviHintCountFrame() { PendingCall("UiNaviHintCountFrame", 0); }
void UiSetBattleTutorialRequest(int flag) { PendingCall("UiSetBattleTutorialRequest", 0, {flag}); }
void UiEventFlashOpen() { PendingCall("UiEventFlashOpen", 0); }
void UiEventFlashClose() { PendingCall("UiEventFlashClose", 0); }
}
extern "C" void UiEventFlashSetPos(int x, int y) { PendingCall("UiEventFlashSetPos", 0, {x, y}); }
extern "C" void UiStaffrollFaceOpen(int face) { PendingCall("UiStaffrollFaceOpen", 0, {face}); }
extern "C" {
int UiNaviMapGetSize() { return static_cast<int>(PendingCall("UiNaviMapGetSize", 0)); }
void UiNaviMapMarkerOpen(int n) { PendingCall("UiNaviMapMarkerOpen", 0, {n}); }
void UiNaviMapMarkerClose(int n) { PendingCall("UiNaviMapMarkerClose", 0, {n}); }
void UiNaviMapMarkerSetPos(int n, int x, int y) { PendingCall("UiNaviMapMarkerSetPos", 0, {n, x, y}); }
void UiNaviMapMarkerSetHeading(int angle) { PendingCall("UiNaviMapMarkerSetHeading", 0, {angle}); }
int UiNaviMapPlaceX() { return static_cast<int>(PendingCall("UiNaviMapPlaceX", 0)); }
int UiNaviMapPlaceY() { return static_cast<int>(PendingCall("UiNaviMapPlaceY", 0)); }
void UiNaviMapClose() { PendingCall("UiNaviMapClose", 0); }
void UiFieldCompassClose() { PendingCall("UiFieldCompassClose", 0); }
}
extern "C" {
void UiNaviMapOpen() { PendingCall("UiNaviMapOpen", 0); }
void UiNaviMapSetSize(int sizeIndex) { PendingCall("UiNaviMapSetSize", 0, {sizeIndex}); }
void UiNaviMapRefresh() { PendingCall("UiNaviMapRefresh", 0); }
void UiNaviMapShow() { PendingCall("UiNaviMapShow", 0); }
int UiNaviMapIsActive() { return static_cast<int>(PendingCall("UiNaviMapIsActive", 0)); }
void UiNaviHintRefresh() { PendingCall("UiNaviHintRefresh", 0); }
void UiFieldMenuIconEnable() { PendingCall("UiFieldMenuIconEnable", 0); }
void UiFieldMenuIconDisable() { PendingCall("UiFieldMenuIconDisable", 0); }
int UiFieldMenuIconPoll() { return static_cast<int>(PendingCall("UiFieldMenuIconPoll", 0)); }
void UiTouchMoveOpen() { PendingCall("UiTouchMoveOpen", 0); }
int UiTouchMoveClose() { return static_cast<int>(PendingCall("UiTouchMoveClose", 0)); }
int UiTouchHoldUpdate() { return static_cast<int>(PendingCall("UiTouchHoldUpdate", 0)); }
int UiTouchRdIsPressed() { return static_cast<int>(PendingCall("UiTouchRdIsPressed", 0)); }
int UiTouchRdIsHeld() { return static_cast<int>(PendingCall("UiTouchRdIsHeld", 0)); }
void UiTouchBlowSetHeight(int altitudeByte) { PendingCall("UiTouchBlowSetHeight", 0, {altitudeByte}); }
int UiTouchBlowQuery() { return static_cast<int>(PendingCall("UiTouchBlowQuery", 0)); }
void UiGroundArrowShow() { PendingCall("UiGroundArrowShow", 0); }
void UiGroundArrowHide() { PendingCall("UiGroundArrowHide", 0); }
void UiFieldCompassSetHeading(int degrees) { PendingCall("UiFieldCompassSetHeading", 0, {degrees}); }
void UiLrSelectOpen() { PendingCall("UiLrSelectOpen", 0); }
int UiLrSelectResult() { return static_cast<int>(PendingCall("UiLrSelectResult", 1)); }
void UiLrSelectUpdate() { PendingCall("UiLrSelectUpdate", 0); }
void UiLrSelectClose() { PendingCall("UiLrSelectClose", 0); }
}
extern "C" {
cUiFlbBase* UiFieldCompassOpen() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiFieldCompassOpen", 0))); }
}

// Equip screen texts (issue 114): the equipment screen
#include "screens/equip_screen.h"
cUiFlbCommonEqu* cUiFlbFieldMenuEqu::EquipList() const {
    return reinterpret_cast<cUiFlbCommonEqu*>(static_cast<intptr_t>(PendingCall("cUiFlbFieldMenuEqu::EquipList", 0)));
}
cUiFlbCommonParameter* cUiFlbFieldMenuEqu::ParameterPanel() const {
    return reinterpret_cast<cUiFlbCommonParameter*>(static_cast<intptr_t>(PendingCall("cUiFlbFieldMenuEqu::ParameterPanel", 0)));
}
cUiFlbCommonCharaInfoEqu* cUiFlbFieldMenuEqu::CharaInfoPanel() const {
    return reinterpret_cast<cUiFlbCommonCharaInfoEqu*>(static_cast<intptr_t>(PendingCall("cUiFlbFieldMenuEqu::CharaInfoPanel", 0)));
}

// Item menu strings (issue 114): the item screen and its widgets
#include "screens/item_screen.h"
namespace {
template <class T>
T* PendingObject(const char* name, std::initializer_list<int64_t> args = {}) {
    return reinterpret_cast<T*>(static_cast<intptr_t>(PendingCall(name, 0, args)));
}
}  // namespace
cUiFlbCommonItem* cUiFlbFieldMenuItem::ItemList() const { return PendingObject<cUiFlbCommonItem>("cUiFlbFieldMenuItem::ItemList"); }
cUiFlbCommonItemInfo* cUiFlbFieldMenuItem::ItemInfo() const { return PendingObject<cUiFlbCommonItemInfo>("cUiFlbFieldMenuItem::ItemInfo"); }
cUiFlbCommonCharaSelect* cUiFlbFieldMenuItem::CharaSelect(int which) const {
    return PendingObject<cUiFlbCommonCharaSelect>("cUiFlbFieldMenuItem::CharaSelect", {which});
}

// Field message windows: the overlay icons they hide and show again
extern "C" {
void UiNaviHintHide() { PendingCall("UiNaviHintHide", 0); }
void UiNaviHintShow() { PendingCall("UiNaviHintShow", 0); }
void UiPartyChangeHide() { PendingCall("UiPartyChangeHide", 0); }
void UiPartyChangeShow() { PendingCall("UiPartyChangeShow", 0); }
void UiFieldMenuIconHide() { PendingCall("UiFieldMenuIconHide", 0); }
void UiFieldMenuIconShow() { PendingCall("UiFieldMenuIconShow", 0); }
}
// The title menu and its corner buttons as the title-logo presentation reaches them.
extern "C" {
void UiTitleOpen() { PendingCall("UiTitleOpen", 0); }
void UiTitleClose() { PendingCall("UiTitleClose", 0); }
int UiTitleGetState() { return static_cast<int>(PendingCall("UiTitleGetState", 0)); }
int UiTitleGetChoice() { return static_cast<int>(PendingCall("UiTitleGetChoice", 0)); }
void UiTitleCornerSetButton(int enabled, int index) { PendingCall("UiTitleCornerSetButton", 0, {enabled, index}); }
int UiTitleCornerIsFirst() { return static_cast<int>(PendingCall("UiTitleCornerIsFirst", 0)); }
int UiTitleCornerIsSecond() { return static_cast<int>(PendingCall("UiTitleCornerIsSecond", 0)); }
void UiTitleCornerClearSelection() { PendingCall("UiTitleCornerClearSelection", 0); }
}
