// The event script interpreter as the field engine drives it.
#pragma once

#include <cstdint>

extern "C" {
// Runs the script at the event pointer 0x020000E5-0x020000E7 for this frame; -1 only when
// the whole game must restart, else 0.
int EvtRunEventScript();
void EvtSetFlag(int n);
void EvtClearFlag(int n);
// 1 when (x, y) is one of the byte pairs of the list (ended by 0xFF 0xFF), else 0.
int EvtFindMapPosition(const uint8_t* list, int x, int y);
// Set by an event command once the new game's start has run; cleared on an event restart.
extern uint8_t EvtGameStartDone;
}
