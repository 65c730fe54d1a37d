// Battle numbers and party overlays drawn over the party's sheets.
#pragma once

extern "C" {
// The counter canvas of member 0..3 over its sheet.
void GfxDrawMemberCounter(int member, int x, int y, int depth, int flip);
// The half-transparent moving copy of the member's sheet cell.
void GfxDrawMovingCopy(int member, int x, int y, int flip);
}
