// The battle logic's single bridge into the battle display.
#pragma once

extern "C" {
// A (8-bit) = display command 0 to 13; some commands take a party slot in the direct-page
// byte 0x02000010 or a display script in 0x02002D6E-0x02002D72. Runs the command in the
// battle display with A's high byte 0. Command 2 is skipped while bit 7 of 0x020000B1 is
// set; A then holds that byte. Keeps X and Y (16 bits) and the status register; A is as
// the display leaves it.
void BtlRunGraphicsCommand();
}
