// Menu entry points that are not built yet; see common/pending_call.h.
#include <cstdint>

#include "common/pending_call.h"
#include "menus/bestiary_counters.h"
#include "menus/interrupt.h"
#include "menus/menu_config.h"
#include "menus/menu_entry.h"
#include "menus/text_drawer.h"

extern "C" {
void MenuResetConfig(int which) { PendingCall("MenuResetConfig", 0, {which}); }
void MenuDispatch(int firstId, int operand) { PendingCall("MenuDispatch", 0, {firstId, operand}); }
void MenuUpdateParamEventBits() { PendingCall("MenuUpdateParamEventBits", 0); }
void MenuBestiaryRecordVictory() { PendingCall("MenuBestiaryRecordVictory", 0); }
void MenuBestiaryRecordSpecialEnd() { PendingCall("MenuBestiaryRecordSpecialEnd", 0); }
}

// The shop menu owns this flag once it exists; until then nothing sets it.
uint8_t MenuShopActiveFlag = 0;

cInterrupt* cInterrupt::SetCurrent(cInterrupt* object) {
    return reinterpret_cast<cInterrupt*>(static_cast<intptr_t>(PendingCall("cInterrupt::SetCurrent", 0, {reinterpret_cast<intptr_t>(object)})));
}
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
void cTaskList::Append(cDma32CpyTask* task) { PendingCall("cTaskList::Append", 0, {reinterpret_cast<intptr_t>(task)}); }

void cInterrupt::DispatchVBlank() { PendingCall("cInterrupt::DispatchVBlank", 0); }

// The menu dispatcher owns this flag once it exists.
uint8_t LoadFromTitleFlag = 0;

// Configuration widget (issue 114): the configuration menu's cursor group
#include "menus/config_menu.h"
cTapGroupFinger* UiNewTapGroupConfig(int columns, int orientation) {
    return reinterpret_cast<cTapGroupFinger*>(static_cast<intptr_t>(PendingCall("UiNewTapGroupConfig", 0, {columns, orientation})));
}
void ConfigTapGroupSetOwner(cTapGroupFinger* group, cConfigMenu* owner) {
    PendingCall("ConfigTapGroupSetOwner", 0, {reinterpret_cast<intptr_t>(group), reinterpret_cast<intptr_t>(owner)});
}
