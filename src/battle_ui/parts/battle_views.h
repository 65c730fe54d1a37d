// The touch command interface's views of the battle: small accessors that read the battle
// logic's work area in emulated work RAM every time they are asked (the interface keeps no
// copy of the battle), and the hand-off that puts a chosen command into the game's own
// command ring. Party slots are 0-3, monsters 0-5, combatants 0-9 (party slots, then
// monsters as 4-9); an index outside its range answers the neutral value (255 for a
// character or byte id, 0 for a number or a test, 0xFFFF for a monster or target search,
// the default entry for a lookup) and writes nothing.
//
// The accessors that the battle code calls are declared in battle_ui/battle_cmd.h.
#pragma once

#include <array>
#include <cstdint>

// A command or sub-list entry: the command (or id) and its parameter.
struct BCmdEntry {
    int command = 255;
    int param = 0;
    bool operator==(const BCmdEntry&) const = default;
};

struct BCmdPoint {
    int x = 0;
    int y = 0;
    bool operator==(const BCmdPoint&) const = default;
};

// What a command's or spell's target byte allows.
struct BCmdTargetRule {
    int rule = 0;
    int kind = 0;
    int selectAll = 0;  // 1 when all targets may be chosen at once
    int scope = 0;
};

using BCmdMagicEntry = std::array<uint8_t, 4>;  // spell id, a byte, flags, MP cost
using BCmdSpellRecordBytes = std::array<uint8_t, 14>;

// ---- party slots -------------------------------------------------------------------------
int BCmdSlotHp(int slot);
int BCmdSlotMaxHp(int slot);
int BCmdSlotMp(int slot);
int BCmdSlotMaxMp(int slot);
int BCmdSlotGauge(int slot);
// The gauge still runs: below 255.
bool BCmdIsGaugeFilling(int slot);
// Character 0's extra gauge byte, 0 for every other character.
int BCmdSlotSubGauge(int slot);
bool BCmdIsSlotReady(int slot);
bool BCmdIsSlotStatusOut(int slot);
bool BCmdSlotStatusA1(int slot);
bool BCmdSlotStatusA5(int slot);
bool BCmdSlotStatusA6(int slot);
bool BCmdSlotStatusA7(int slot);
bool BCmdSlotStatusB3(int slot);
bool BCmdSlotStatusB4(int slot);
bool BCmdSlotStatusB5(int slot);
bool BCmdSlotStatusB7(int slot);
bool BCmdSlotByteEC0Is20(int slot);
// Entries 0-3 from the slot's command list; 4, 5 and 6 the fixed defend, change-row and
// equip entries (not for characters from 13 on, and no equip entry above 13).
BCmdEntry BCmdSlotCommandEntry(int slot, int e);
BCmdEntry BCmdSlotSubListEntry(int slot, int e);
BCmdMagicEntry BCmdSlotMagicEntry(int slot, int spell);
int BCmdSlotPendingValue(int slot, int id);
bool BCmdSlotHasPendingId(int slot, int id);
bool BCmdSlotMemoryFlag(int slot);
bool BCmdClearSlotMemoryWord(int slot);
int BCmdSlotControlByte(int slot);
int BCmdTableByte261E(int n);
BCmdPoint BCmdPartyPosition(int slot);
bool BCmdIsPartyNotMasked(int slot);

// ---- combatants and monsters -------------------------------------------------------------
int BCmdCombatantFlags(int combatant);
bool BCmdTestCombatantFlag(int combatant, int bit);
bool BCmdIsCombatantFlag1Clear(int combatant);
int BCmdStatusWord2(int combatant);
bool BCmdTestStatusWord2(int combatant, int bit);
int BCmdStatusWord3(int combatant);
bool BCmdStatusWord3Bit0(int combatant);
int BCmdCombatantMp(int combatant);
bool BCmdCombatantPairBit1(int combatant);
bool BCmdCombatantPairBit7(int combatant);
int BCmdMonsterId(int monster);
BCmdPoint BCmdMonsterPosition(int monster);
BCmdPoint BCmdMonsterSize(int monster);  // in pixels
bool BCmdIsMonsterExcluded(int monster);
bool BCmdMonsterGroup(int monster);
bool BCmdIsMonsterTargetable(int monster);
bool BCmdIsPartyTargetable(int slot, bool checkWord3);
bool BCmdIsFallenTarget(int slot);
int BCmdNearestMonsterTarget();
int BCmdFirstMonsterTarget();
int BCmdFirstMonsterInMask();
int BCmdFirstFreePartyTarget();
int BCmdDefaultPartyTarget();
BCmdPoint BCmdScreenPoint(int x, int y);
void BCmdMonsterCursorAnchor(int w, int h, int& x, int& y);
bool BCmdFormationTargetRule(int monster);
void BCmdDecodeTargetByte(int t, BCmdTargetRule& out);
BCmdPoint BCmdPartyCursorOffset();

// ---- the battle as a whole -----------------------------------------------------------------
int BCmdFormationSide();
int BCmdIsActionMessage();
int BCmdIsEventWindowRequested();
bool BCmdMustResetAutoBattle();
bool BCmdIsSpecialFormation();
bool BCmdIsCornerBlocked();
int BCmdLearnedTechniqueCount();
bool BCmdIsByte1CF6High();
bool BCmdAnyByte1860();
bool BCmdIsByte3EE2Set();
bool BCmdIsPendingTargetSlot(int slot);
bool BCmdIsBattleGfxIdle();

// ---- items, spells, messages ---------------------------------------------------------------
// Entries of the battle item list in the host work area (5 bytes each); a shared default
// entry {0xFF, 0, 0, 0, 0} for n outside 0-287 or an id not found.
const uint8_t* BCmdItemEntry(int n);
const uint8_t* BCmdFindItem(int id);
int BCmdItemId(const uint8_t* entry);
BCmdSpellRecordBytes BCmdSpellRecord(int id);
int BCmdCommandLabelMessage(int command);
int BCmdCommandIconKind(int command);
int BCmdKind1MessageId(int a);
int BCmdKind2MessageId(int a);
int BCmdKind4MessageId(int a);
int BCmdKind4IconKind(int a);
int BCmdMessageKind(int messageId);
int BCmdCommand29TargetByte(int slot, int n);

// ---- command hand-off ----------------------------------------------------------------------
// Puts one command into the game's command ring (see command_handoff.cpp).
void BCmdPushCommand(int slot, int command, int argument, int mask, int value, int extra);
void BCmdResetCommandQueue();
// Keeps the game's escape buttons held for this frame.
void BCmdSetEscapeHeld();
void BCmdWriteBusy(int busy);
// Writes commands that waited for a free ring record (the manager's update calls it).
void BCmdFlushPendingCommands();
// Commands waiting in the host for a free ring record.
int BCmdPendingCommandCount();
