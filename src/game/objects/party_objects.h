// Party objects of the field.
#pragma once

#include <cstdint>

extern "C" {
// Steps the current party number at 0x02001CF5 on to the next party, makes that party's
// lead character the leader object and, when that party stands on another map, requests a
// change to its map and position.
void ObjSwitchActiveParty();
// Per field frame: the action scripts of the active objects.
void ObjRunObjectScripts();
// Per field frame: takes up a posted party contact once the leader stands on a tile (pans
// the camera to the character, makes its party current and starts the object's event).
void ObjStartPartyContactEvent();
// Re-creates the character objects of the active party at the leader's position.
void ObjRefreshPartyObjects();
// Rebuilds the party slots 0x020007FB-0x02000802 and the active object list at 0x02000803,
// then clears the party rebuild request 0x02000798.
void ObjRebuildPartyObjectList();
}
