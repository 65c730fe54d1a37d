// The menus the dispatcher runs, one runner per menu: each builds its menu object, runs
// it to its end on the calling thread and answers the next request word (bits 16-22 the
// menu id, bits 0-15 the operand).
#pragma once

#include <cstdint>

extern "C" {
// Touch menus.
uint32_t MenuRunMain(int previousId);
uint32_t MenuRunItem(int mode);
uint32_t MenuRunSpecial(uint32_t word);
uint32_t MenuRunEquip(uint32_t word);
uint32_t MenuRunAccessory(uint32_t word);
uint32_t MenuRunStatus(uint32_t word);
uint32_t MenuRunConfig(int mode);
uint32_t MenuRunSave(int mode);
uint32_t MenuRunColosseum();
uint32_t MenuRunRename(uint32_t word);
uint32_t MenuRunShop(uint32_t word);
uint32_t MenuRunNameEntry(uint32_t word);
uint32_t MenuRunParty(uint32_t word);
uint32_t MenuRunMonsterLibrary();
uint32_t MenuRunShareScreen();
// The title logo: 0 time-out, else the decided entry (one byte).
uint8_t MenuRunTitleLogo(uint32_t word);
uint32_t MenuRunPhantomBeast(int operand);
uint32_t MenuRunEventAlbum();
uint32_t MenuRunCloudSave();

// Handheld-style menus (menus opened by the menu key).
uint32_t MenuRunMainHh();
uint32_t MenuRunItemHh(int mode);
uint32_t MenuRunSpecialHh(uint32_t word);
uint32_t MenuRunEquipHh(uint32_t word);
uint32_t MenuRunStatusHh(uint32_t word);
uint32_t MenuRunConfigHh(int mode);
uint32_t MenuRunSaveHh(int mode);
uint32_t MenuRunPartyHh(uint32_t word);
uint32_t MenuRunMonsterLibHh(int mode, int operand);
}

// Handheld-style item menu: the colosseum opponent's monster picture on background 1,
// and its help line rows (the 1.5 KB of video memory at 0x06005400) cleared.
extern "C" void MenuDrawMonsterPicture(int picture);
extern "C" void MenuClearVram5400();
