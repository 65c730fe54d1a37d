// Item, gold, phantom beast and character status commands 0x80, 0x81 and 0x83-0x8B.
#pragma once

#include "game/events/command_end.h"

EvtEnd EvtCmdAddItem();        // 0x80: one of item argument 1
EvtEnd EvtCmdRemoveItem();     // 0x81: one of item argument 1 from slots 0-255
EvtEnd EvtCmdAddWideItem();    // 0x83: one of the 9-bit item of arguments 1-2
EvtEnd EvtCmdAddGold();        // 0x84
EvtEnd EvtCmdTakeGold();       // 0x85: or sets the shortage flag
EvtEnd EvtCmdGiveBeast();      // 0x86: beast 15 also jumps
EvtEnd EvtCmdTakeBeast();      // 0x87: and unequips it everywhere
EvtEnd EvtCmdAndStatus();      // 0x88
EvtEnd EvtCmdOrStatus();       // 0x89
EvtEnd EvtCmdXorStatus();      // 0x8A
EvtEnd EvtCmdChangeHp();       // 0x8B
