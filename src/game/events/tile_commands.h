// Tile animation, sprite priority, layer scroll and tile block commands: 0x64, 0x65,
// 0x68 and 0x70-0x75.
#pragma once

#include "game/events/command_end.h"

EvtEnd EvtCmdSetTileAnimPhase();        // 0x64
EvtEnd EvtCmdSetTileAnimSpeed();        // 0x65
EvtEnd EvtCmdSetSpritePriorityMode();   // 0x68
EvtEnd EvtCmdSetLayer1Scroll();         // 0x70
EvtEnd EvtCmdSetLayer2Scroll();         // 0x71
EvtEnd EvtCmdSetLayer3Scroll();         // 0x72
EvtEnd EvtCmdPutTileBlockRefresh();     // 0x73
EvtEnd EvtCmdPutTileBlock();            // 0x74
EvtEnd EvtCmdReleaseLayerRefreshes();   // 0x75
