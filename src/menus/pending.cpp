// Menu entry points that are not built yet; see common/pending_call.h.
#include <cstdint>

#include "common/pending_call.h"
#include "menus/bestiary_counters.h"
#include "menus/interrupt.h"
#include "menus/menu_config.h"
#include "menus/menu_entry.h"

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
void cInterrupt::DispatchVBlank() { PendingCall("cInterrupt::DispatchVBlank", 0); }

// The menu dispatcher owns this flag once it exists.
uint8_t LoadFromTitleFlag = 0;
