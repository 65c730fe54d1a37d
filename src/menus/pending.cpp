// Menu entry points that are not built yet; see common/pending_call.h.
#include <cstdint>

#include "common/pending_call.h"
#include "menus/bestiary_counters.h"
#include "menus/interrupt.h"
#include "menus/menu_config.h"
#include "menus/menu_entry.h"
#include "menus/menu_game_data.h"

extern "C" {
void MenuResetConfig(int which) { PendingCall("MenuResetConfig", 0, {which}); }
int MenuGameDataConfigByte(int n) { return static_cast<int>(PendingCall("MenuGameDataConfigByte", -1, {n})); }
void MenuHeapInit(void* buffer, uint32_t bytes) { PendingCall("MenuHeapInit", 0, {reinterpret_cast<intptr_t>(buffer), bytes}); }
void MenuRun() { PendingCall("MenuRun", 0); }
int MenuIsTimerActive(int n) { return static_cast<int>(PendingCall("MenuIsTimerActive", 0, {n})); }
void MenuUpdateParamEventBits() { PendingCall("MenuUpdateParamEventBits", 0); }
int MenuGetBattleMessageSpeed() { return static_cast<int>(PendingCall("MenuGetBattleMessageSpeed", 0)); }
void MenuBestiaryRecordVictory() { PendingCall("MenuBestiaryRecordVictory", 0); }
void MenuBestiaryRecordSpecialEnd() { PendingCall("MenuBestiaryRecordSpecialEnd", 0); }
}

// The shop menu owns this flag once it exists; until then nothing sets it.
uint8_t MenuShopActiveFlag = 0;

// The game-data view answers null until it is built (a test may answer the address of
// a view object of its own), so its callers take their "no view" paths.
MenuGameData* MenuGameData::Get() { return reinterpret_cast<MenuGameData*>(static_cast<intptr_t>(PendingCall("MenuGameData::Get", 0))); }
void MenuGameData::Release() { PendingCall("MenuGameData::Release", 0); }
int MenuGameData::PeekByte(int offset) { return static_cast<int>(PendingCall("MenuGameData::PeekByte", -1, {offset})); }
void MenuGameData::Load(uint8_t* block, uint8_t* record) { PendingCall("MenuGameData::Load", 0, {reinterpret_cast<intptr_t>(block), reinterpret_cast<intptr_t>(record)}); }
uint8_t MenuGameData::GetWindowColour() { return static_cast<uint8_t>(PendingCall("MenuGameData::GetWindowColour", 0)); }
uint32_t MenuGameData::GetGold() { return static_cast<uint32_t>(PendingCall("MenuGameData::GetGold", 0)); }
uint8_t MenuGameData::GetLearnedFlagsAt1783() { return static_cast<uint8_t>(PendingCall("MenuGameData::GetLearnedFlagsAt1783", 0)); }
uint8_t MenuGameData::GetLearnedFlagsAt1832() { return static_cast<uint8_t>(PendingCall("MenuGameData::GetLearnedFlagsAt1832", 0)); }
bool MenuGameData::IsListAbilityLearned(int n) { return PendingCall("MenuGameData::IsListAbilityLearned", 0, {n}) != 0; }
bool MenuGameData::IsSpellAbilityLearned(int n) { return PendingCall("MenuGameData::IsSpellAbilityLearned", 0, {n}) != 0; }
bool MenuGameData::HasPhantomBeast(int n) { return PendingCall("MenuGameData::HasPhantomBeast", 0, {n}) != 0; }
bool MenuGameData::FindItem(int item, int* position) { if (position) *position = -1; return PendingCall("MenuGameData::FindItem", 0, {item}) != 0; }

void cInterrupt::DispatchVBlank() { PendingCall("cInterrupt::DispatchVBlank", 0); }

// The menu dispatcher owns this flag once it exists.
uint8_t LoadFromTitleFlag = 0;
