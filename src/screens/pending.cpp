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
void UiFieldWinNextPage() { PendingCall("UiFieldWinNextPage", 0); }
void UiFieldWinShowFrame() { PendingCall("UiFieldWinShowFrame", 0); }
void UiFieldWinShowCursor() { PendingCall("UiFieldWinShowCursor", 0); }
void UiFieldWinSetFace(int n) { PendingCall("UiFieldWinSetFace", 0, {n}); }
int UiFieldWinPeekChoice() { return static_cast<int>(PendingCall("UiFieldWinPeekChoice", -1)); }
int UiFieldWinTakeChoice() { return static_cast<int>(PendingCall("UiFieldWinTakeChoice", -1)); }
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
void UiFieldWinResetPages() { PendingCall("UiFieldWinResetPages", 0); }
void UiFieldWinCloseAll() { PendingCall("UiFieldWinCloseAll", 0); }
void UiFieldWinClose() { PendingCall("UiFieldWinClose", 0); }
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
cUiFlbBase* UiNewCommonBuyDef() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonBuyDef", 0))); }
cUiFlbBase* UiNewCommonBuyItem() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonBuyItem", 0))); }
cUiFlbBase* UiNewCommonCharaInfoEqu() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonCharaInfoEqu", 0))); }
cUiFlbBase* UiNewCommonCharaInfoSpecial() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonCharaInfoSpecial", 0))); }
cUiFlbBase* UiNewCommonCharaList() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonCharaList", 0))); }
cUiFlbBase* UiNewCommonCharaSelect() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonCharaSelect", 0))); }
cUiFlbBase* UiNewCommonCharaSelectStatus() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonCharaSelectStatus", 0))); }
cUiFlbBase* UiNewCommonCurYubi() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonCurYubi", 0))); }
cUiFlbBase* UiNewCommonEqu() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonEqu", 0))); }
cUiFlbBase* UiNewCommonEventAlbum() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonEventAlbum", 0))); }
cUiFlbBase* UiNewCommonFieldMenuCommand() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldMenuCommand", 0))); }
cUiFlbBase* UiNewCommonFieldMenuTop() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldMenuTop", 0))); }
cUiFlbBase* UiNewCommonFieldWin_1Line_2Select() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_1Line_2Select", 0))); }
cUiFlbBase* UiNewCommonFieldWin_1Line_2Select_direct() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_1Line_2Select_direct", 0))); }
cUiFlbBase* UiNewCommonFieldWin_1Line_2Select_face() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_1Line_2Select_face", 0))); }
cUiFlbBase* UiNewCommonFieldWin_1Line_3Select() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_1Line_3Select", 0))); }
cUiFlbBase* UiNewCommonFieldWin_2Line_2Select() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_2Line_2Select", 0))); }
cUiFlbBase* UiNewCommonFieldWin_2Line_2Select_direct() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_2Line_2Select_direct", 0))); }
cUiFlbBase* UiNewCommonFieldWin_2Select() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_2Select", 0))); }
cUiFlbBase* UiNewCommonFieldWin_3Line() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_3Line", 0))); }
cUiFlbBase* UiNewCommonFieldWin_3Line_face() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_3Line_face", 0))); }
cUiFlbBase* UiNewCommonFieldWin_3Select() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_3Select", 0))); }
cUiFlbBase* UiNewCommonFieldWin_4Line() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_4Line", 0))); }
cUiFlbBase* UiNewCommonFieldWin_4Line_direct() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_4Line_direct", 0))); }
cUiFlbBase* UiNewCommonFieldWin_4Line_face() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_4Line_face", 0))); }
cUiFlbBase* UiNewCommonFieldWin_4Select() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_4Select", 0))); }
cUiFlbBase* UiNewCommonFieldWin_6Select() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_6Select", 0))); }
cUiFlbBase* UiNewCommonFieldWin_ClearData() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonFieldWin_ClearData", 0))); }
cUiFlbBase* UiNewCommonItem() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonItem", 0))); }
cUiFlbBase* UiNewCommonItemInfo() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonItemInfo", 0))); }
cUiFlbBase* UiNewCommonMonsterContents() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonMonsterContents", 0))); }
cUiFlbBase* UiNewCommonMonsterListLarge() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonMonsterListLarge", 0))); }
cUiFlbBase* UiNewCommonMonsterListMiddle() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonMonsterListMiddle", 0))); }
cUiFlbBase* UiNewCommonMonsterListSmall() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonMonsterListSmall", 0))); }
cUiFlbBase* UiNewCommonMonsterPicture() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonMonsterPicture", 0))); }
cUiFlbBase* UiNewCommonMultiFlickItem() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonMultiFlickItem", 0))); }
cUiFlbBase* UiNewCommonNaviMapPoint() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonNaviMapPoint", 0))); }
cUiFlbBase* UiNewCommonNumselect() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonNumselect", 0))); }
cUiFlbBase* UiNewCommonParameter() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonParameter", 0))); }
cUiFlbBase* UiNewCommonPartyEditChara() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonPartyEditChara", 0))); }
cUiFlbBase* UiNewCommonPartyOrder() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonPartyOrder", 0))); }
cUiFlbBase* UiNewCommonPartySet() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonPartySet", 0))); }
cUiFlbBase* UiNewCommonPhantomBeast() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonPhantomBeast", 0))); }
cUiFlbBase* UiNewCommonPhantomBeastChange() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonPhantomBeastChange", 0))); }
cUiFlbBase* UiNewCommonProgress() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonProgress", 0))); }
cUiFlbBase* UiNewCommonQuestion() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonQuestion", 0))); }
cUiFlbBase* UiNewCommonSaveDataDamage() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonSaveDataDamage", 0))); }
cUiFlbBase* UiNewCommonSellDef() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonSellDef", 0))); }
cUiFlbBase* UiNewCommonSellItem() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonSellItem", 0))); }
cUiFlbBase* UiNewCommonSlot() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonSlot", 0))); }
cUiFlbBase* UiNewCommonStatus() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonStatus", 0))); }
cUiFlbBase* UiNewCommonTopPanel() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonTopPanel", 0))); }
cUiFlbBase* UiNewCommonTutorialPartyEdit() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewCommonTutorialPartyEdit", 0))); }
cUiFlbBase* UiNewDebugEditorBg() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewDebugEditorBg", 0))); }
cUiFlbBase* UiNewFieldBlow() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldBlow", 0))); }
cUiFlbBase* UiNewFieldCompass() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldCompass", 0))); }
cUiFlbBase* UiNewFieldDashoes() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldDashoes", 0))); }
cUiFlbBase* UiNewFieldMenuEqu() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldMenuEqu", 0))); }
cUiFlbBase* UiNewFieldMenuFace() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewFieldMenuFace", 0))); }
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
cUiFlbBase* UiNewInput() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewInput", 0))); }
cUiFlbBase* UiNewKORVLogo() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewKORVLogo", 0))); }
cUiFlbBase* UiNewLoadSave() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewLoadSave", 0))); }
cUiFlbBase* UiNewLoadSaveCloud() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewLoadSaveCloud", 0))); }
cUiFlbBase* UiNewPartyEdit() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewPartyEdit", 0))); }
cUiFlbBase* UiNewShop() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewShop", 0))); }
cUiFlbBase* UiNewStaffrollFace() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewStaffrollFace", 0))); }
cUiFlbBase* UiNewStaffrollFont() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewStaffrollFont", 0))); }
cUiFlbBase* UiNewTitleMenu() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewTitleMenu", 0))); }
cUiFlbBase* UiNewTitleRightBottomCorner() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewTitleRightBottomCorner", 0))); }
cUiFlbBase* UiNewTitleRightTopCorner() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("UiNewTitleRightTopCorner", 0))); }

void cUiFlbFieldVirtualPad::SetMode(int mode) { PendingCall("cUiFlbFieldVirtualPad::SetMode", 0, {mode}); }
int32_t cUiFlbFieldVirtualPad::GetMode() { return static_cast<int32_t>(PendingCall("cUiFlbFieldVirtualPad::GetMode", 0)); }

extern "C" void UiFieldWinCreate(int type) { PendingCall("UiFieldWinCreate", 0, {type}); }
extern "C" {
void UiFieldMenuIconCountFrame() { PendingCall("UiFieldMenuIconCountFrame", 0); }
void UiNaviHintCountFrame() { PendingCall("UiNaviHintCountFrame", 0); }
void UiSetBattleTutorialRequest(int flag) { PendingCall("UiSetBattleTutorialRequest", 0, {flag}); }
void UiEventFlashOpen() { PendingCall("UiEventFlashOpen", 0); }
void UiEventFlashClose() { PendingCall("UiEventFlashClose", 0); }
}
extern "C" void UiFieldWinBegin(int message) { PendingCall("UiFieldWinBegin", 0, {message}); }
extern "C" void UiFieldWinSetupPage() { PendingCall("UiFieldWinSetupPage", 0); }
extern "C" void UiFieldWinFillPage() { PendingCall("UiFieldWinFillPage", 0); }
extern "C" void UiFieldWinSetChoiceTapSounds() { PendingCall("UiFieldWinSetChoiceTapSounds", 0); }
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

// Equip screen texts (issue 114): the equipment screen and its widgets
#include "screens/equip_screen.h"
void cUiFlbCommonEqu::SetRowKind(int n, int kind) { PendingCall("cUiFlbCommonEqu::SetRowKind", 0, {n, kind}); }
void cUiFlbCommonEqu::SetRowNormal(int n) { PendingCall("cUiFlbCommonEqu::SetRowNormal", 0, {n}); }
void cUiFlbCommonEqu::SetRowDisabled(int n) { PendingCall("cUiFlbCommonEqu::SetRowDisabled", 0, {n}); }
void cUiFlbCommonParameter::SetCharacter(int character) { PendingCall("cUiFlbCommonParameter::SetCharacter", 0, {character}); }
void cUiFlbCommonParameter::SetPreview(int character, int n, int value) {
    PendingCall("cUiFlbCommonParameter::SetPreview", 0, {character, n, value});
}
void cUiFlbCommonParameter::SetPreviewVisible(bool on) { PendingCall("cUiFlbCommonParameter::SetPreviewVisible", 0, {on}); }
void cUiFlbCommonCharaInfoEqu::SetPlaceName(int place, const char* label) {
    PendingCall("cUiFlbCommonCharaInfoEqu::SetPlaceName", 0, {place, label != nullptr});
}
void cUiFlbCommonCharaInfoEqu::SetPlaceNameVisible(int place, bool on) {
    PendingCall("cUiFlbCommonCharaInfoEqu::SetPlaceNameVisible", 0, {place, on});
}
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
void cUiFlbCommonItem::SetRowItemName(int n, const char* label) { PendingCall("cUiFlbCommonItem::SetRowItemName", 0, {n, label != nullptr}); }
void cUiFlbCommonItem::SetRowNumber(int n, int value) { PendingCall("cUiFlbCommonItem::SetRowNumber", 0, {n, value}); }
void cUiFlbCommonItem::SetRowNormal(int n) { PendingCall("cUiFlbCommonItem::SetRowNormal", 0, {n}); }
void cUiFlbCommonItem::SetRowDisabled(int n) { PendingCall("cUiFlbCommonItem::SetRowDisabled", 0, {n}); }
void cUiFlbCommonItem::SetAllRowsNormal() { PendingCall("cUiFlbCommonItem::SetAllRowsNormal", 0); }
void cUiFlbCommonItemInfo::Reset() { PendingCall("cUiFlbCommonItemInfo::Reset", 0); }
void cUiFlbCommonItemInfo::SetHeadingMode(int mode) { PendingCall("cUiFlbCommonItemInfo::SetHeadingMode", 0, {mode}); }
void cUiFlbCommonItemInfo::SetNumber(int n, int value) { PendingCall("cUiFlbCommonItemInfo::SetNumber", 0, {n, value}); }
void cUiFlbCommonItemInfo::SetSignedNumber(int n, int value) { PendingCall("cUiFlbCommonItemInfo::SetSignedNumber", 0, {n, value}); }
void cUiFlbCommonItemInfo::SetNumberNone(int n) { PendingCall("cUiFlbCommonItemInfo::SetNumberNone", 0, {n}); }
void cUiFlbCommonItemInfo::SetUserName(int n, const char* text) { PendingCall("cUiFlbCommonItemInfo::SetUserName", 0, {n, text != nullptr}); }
void cUiFlbCommonItemInfo::SetAttribute(int row, int element, int value) {
    PendingCall("cUiFlbCommonItemInfo::SetAttribute", 0, {row, element, value});
}
void cUiFlbCommonItemInfo::SetMagic(const char* label, int rate) { PendingCall("cUiFlbCommonItemInfo::SetMagic", 0, {label != nullptr, rate}); }
void cUiFlbCommonItemInfo::SetMagicVisible(bool on) { PendingCall("cUiFlbCommonItemInfo::SetMagicVisible", 0, {on}); }
void cUiFlbCommonItemInfo::SetResistLabel(int n, bool flag) { PendingCall("cUiFlbCommonItemInfo::SetResistLabel", 0, {n, flag}); }
void cUiFlbCommonItemInfo::SetDescription(int messageId) { PendingCall("cUiFlbCommonItemInfo::SetDescription", 0, {messageId}); }
void cUiFlbCommonItemInfo::SetVisible(int number, int user, int row, int element, bool on) {
    PendingCall("cUiFlbCommonItemInfo::SetVisible", 0, {number, user, row, element, on});
}
void cUiFlbCommonCharaSelectStatus::SetName(const char* text) { PendingCall("cUiFlbCommonCharaSelectStatus::SetName", 0, {text != nullptr}); }
void cUiFlbCommonCharaSelectStatus::SetHp(int value, int maximum) { PendingCall("cUiFlbCommonCharaSelectStatus::SetHp", 0, {value, maximum}); }
void cUiFlbCommonCharaSelectStatus::SetMaxHp(int value) { PendingCall("cUiFlbCommonCharaSelectStatus::SetMaxHp", 0, {value}); }
void cUiFlbCommonCharaSelectStatus::SetMp(int value, int maximum) { PendingCall("cUiFlbCommonCharaSelectStatus::SetMp", 0, {value, maximum}); }
void cUiFlbCommonCharaSelectStatus::SetMaxMp(int value) { PendingCall("cUiFlbCommonCharaSelectStatus::SetMaxMp", 0, {value}); }
void cUiFlbCommonCharaSelectStatus::SetMpVisible(bool on) { PendingCall("cUiFlbCommonCharaSelectStatus::SetMpVisible", 0, {on}); }
void cUiFlbCommonCharaSelectStatus::SetDisabled(int state) { PendingCall("cUiFlbCommonCharaSelectStatus::SetDisabled", 0, {state}); }
void cUiFlbCommonCharaSelectStatus::SetStatusIcon(int slot, cBaseTexture* picture) {
    PendingCall("cUiFlbCommonCharaSelectStatus::SetStatusIcon", 0, {slot, reinterpret_cast<intptr_t>(picture)});
}
void cUiFlbCommonCharaSelectStatus::SetStatusIconVisible(int slot, bool on) {
    PendingCall("cUiFlbCommonCharaSelectStatus::SetStatusIconVisible", 0, {slot, on});
}
cUiFlbCommonCharaSelectStatus* cUiFlbCommonCharaSelect::Panel(int i) const {
    return PendingObject<cUiFlbCommonCharaSelectStatus>("cUiFlbCommonCharaSelect::Panel", {i});
}
cUiFlbCommonItem* cUiFlbFieldMenuItem::ItemList() const { return PendingObject<cUiFlbCommonItem>("cUiFlbFieldMenuItem::ItemList"); }
cUiFlbCommonItemInfo* cUiFlbFieldMenuItem::ItemInfo() const { return PendingObject<cUiFlbCommonItemInfo>("cUiFlbFieldMenuItem::ItemInfo"); }
cUiFlbCommonCharaSelect* cUiFlbFieldMenuItem::CharaSelect(int which) const {
    return PendingObject<cUiFlbCommonCharaSelect>("cUiFlbFieldMenuItem::CharaSelect", {which});
}

// Field-menu screens (issue 114): the event album list
#include "screens/event_album_list.h"
void cUiFlbCommonEventAlbum::SetUpList(cUiFlbBase* parent, int listHandle, const UiCommonListSetup& setup) {
    PendingCall("cUiFlbCommonEventAlbum::SetUpList", 0, {parent != nullptr, listHandle, setup.visibleRows, setup.totalRows});
}
// The title menu as the menu dispatcher reaches it.
extern "C" {
void UiTitleMenuSetChoice(int choice) { PendingCall("UiTitleMenuSetChoice", 0, {choice}); }
}
