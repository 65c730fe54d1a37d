// The object pass of a field frame and the routines around it. Translated routines: they
// take the record offset in the emulated Y register where they take one.
#pragma once

#include <cstdint>

extern "C" {
// Y = record offset: posts a party contact when a character stands next to a map object
// that has control bit 6.
void ObjCheckPartyContact();
// Y = record offset: ground +33 and the priority bits of +25/+26 from the tile under the
// object (tile +19/+20 as it stands).
void ObjSetPriorityFromTile();
// Y = record offset: the action-script pointer +28..+30 advanced by one byte.
void ObjAdvanceScriptPointer();
// The player control of the party leader (record offset in 0x020000DA).
void ObjMoveLeader();
// The number of commands one visit may run before it is cut short.
inline constexpr int kObjMaxCommandsPerVisit = 256;
}
