// Object, party and character commands: waiting for an object, object record bits, the
// party slots and party membership (0x35-0x3F); character set-up from the start data,
// showing and hiding objects, party number and rebuild (0x40-0x47); levels, maps, the
// marked party, placing the party and names (0x77-0x7F, 0x82); a character's MP and the
// return of its equipment to the inventory (0x8C, 0x8D).
#pragma once

#include <cstdint>

#include "game/events/command_end.h"

// 0x35-0x3F.
EvtEnd EvtCmdWaitForObject();          // 0x35: the next command waits for its action script
EvtEnd EvtCmdClearObjectHold();        // 0x36: control byte bit 4 off
EvtEnd EvtCmdSetObjectAndCharacterByte();  // 0x37: object +18 and character +1
EvtEnd EvtCmdRaiseMapStateByte();      // 0x38: 0x02000559 := 1
EvtEnd EvtCmdLowerMapStateByte();      // 0x39: 0x02000559 := 0
EvtEnd EvtCmdLeaderControl2();         // 0x3A
EvtEnd EvtCmdLeaderControl1();         // 0x3B
EvtEnd EvtCmdSetPartySlots();          // 0x3C: up to four objects, then the party rebuild
EvtEnd EvtCmdMakeObjectPresent();      // 0x3D
EvtEnd EvtCmdRemoveObject();           // 0x3E: from the party, the slot table and the map
EvtEnd EvtCmdMoveObjectToParty();      // 0x3F

// 0x40-0x47.
EvtEnd EvtCmdSetUpCharacter();         // 0x40: from start data, at the party's level
EvtEnd EvtCmdShowObject();             // 0x41
EvtEnd EvtCmdHideObject();             // 0x42
EvtEnd EvtCmdSetObjectPalette();       // 0x43: bits 1-3 of both graphics bytes
EvtEnd EvtCmdSetObjectKind();          // 0x44: bits 5-7 of +1
EvtEnd EvtCmdRequestPartyRebuild();    // 0x45
EvtEnd EvtCmdSetCurrentParty();        // 0x46: and empties the party slots
EvtEnd EvtCmdRefreshPartyObjects();    // 0x47

// 0x77-0x7F, 0x82.
EvtEnd EvtCmdRaiseToAverageLevel();    // 0x77
EvtEnd EvtCmdSetObjectHold();          // 0x78: control byte bit 4 on
EvtEnd EvtCmdSetPartyMap();            // 0x79: the map word of a party's characters
EvtEnd EvtCmdSetObjectEventBytes();    // 0x7A: +34, +35, +36
EvtEnd EvtCmdReturnToMarkedParty();    // 0x7B
EvtEnd EvtCmdSetObjectBit6();          // 0x7C
EvtEnd EvtCmdClearObjectBit6();        // 0x7D
EvtEnd EvtCmdPlacePartyOnTile();       // 0x7E: ends the run
EvtEnd EvtCmdNameCharacter();          // 0x7F: from the name table
EvtEnd EvtCmdMarkFirstParty();         // 0x82: the marked party := 1

// 0x8C, 0x8D.
EvtEnd EvtCmdChangeMp();               // 0x8C
EvtEnd EvtCmdTakeOffEquipment();       // 0x8D

// ROM image table the name command reads (game data): 6-byte entries.
inline constexpr uint32_t kEvtNameTable = 0x08799E8E;
inline constexpr uint32_t kEvtNameSize = 6;
