// The battle menu's sequencer: work area, states, list opening and scrolling.
#pragma once

extern "C" {
// The 64 cells of the strip buffer 0x02005E4E become 0x01FF; A = 0.
void BMenuFillTilemap();
}
