// Routines that event commands share: object, party and character arguments, the party
// slots and the object slot table, and the service steps of single commands. All but
// ObjStartActionScript are game routines: they work on the emulated registers and work RAM.
#pragma once

#include <cstdint>

// Byte +40 of an object that holds no entry of the object slot table.
inline constexpr uint8_t kEvtNoObjectSlot = 0xFF;

extern "C" {
// ---- arguments ----------------------------------------------------------------------------
// Argument 1 names an object: below 0x31 directly, 0x31 + k the k-th member of the active
// object list. Y := the record offset; for a list member argument 1 := its object number
// (0x31 and Y = 0x07D9 when absent). A low := 41 for a direct argument, else the value
// written to argument 1.
void EvtResolveObjectArgument();
// Argument 1 names a character (0x31 + k: the k-th list member; 17 when absent). Y := the
// character record offset (37 x character), A low := 37; argument 1 unchanged.
void EvtResolveCharacterArgument();
// A low = party number -> A low = the first free party order (0x00, 0x08, 0x10, 0x18).
void EvtFindFreePartyOrder();
// Y = record offset: the party slot holding it and every later slot become empty.
void EvtClearPartySlotsFrom();
// Y = record offset: the object takes the first free entry of the object slot table;
// with none free it takes none (byte +40 := kEvtNoObjectSlot).
void EvtTakeObjectSlot();
// Y = record offset: frees the object's entry of the object slot table; A := 0.
void EvtFreeObjectSlot();
// Starts object n's action script at address + 2 (a carry reaches the bank).
void ObjStartActionScript(int n, uint32_t address);

// ---- service steps ------------------------------------------------------------------------
// A = the running command's length: the pointer moves past the command and becomes the
// loop start of a new call-stack entry; X := the new depth offset. With the stack full the
// event ends instead.
void EvtPushReturnPosition();
// The game-state block 0x02001600-0x02001FFF into its backup at 0x0200AC8E.
void EvtBackupGameState();
// Opens the field message window for the message number at 0x020000D0.
void EvtStartMessageWindow();
// Stops the four screen-effect entries.
void EvtStopScreenEffectEntries();
// The optimum-equipment pick for the character id in 0x02000201, with the party bytes
// stored and the zero page kept; a character outside the current party keeps its
// equipment.
void EvtRunOptimumEquipment();
}
