// The action scripts of field objects and the step start they share with the object pass.
// Internal to the objects: translated routines on the record at 0x020000DA (also in Y).
#pragma once

#include <cstdint>

extern "C" {
// The mode-1 branch of a visit: counts the wait down or runs commands until one ends the
// visit (at most kObjMaxCommandsPerVisit of them).
void ObjRunActionScript();
// The step start of a move under way: reserves the target cell and sets the speeds, or
// stops the object when the cell is taken (the step is tried again on its next visit).
void ObjStartObjectStep();
// Non-zero while an event runs (the event script pointer is not 0xFA0000).
int ObjEventRuns();
}
