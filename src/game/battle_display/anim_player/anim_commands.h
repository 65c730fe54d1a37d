// The battle animation player's command routines, one per command byte 0x80-0xFE.
//
// Every routine is entered as the command fetch leaves it: X = (command byte AND 0x7F) x 2,
// A = X, Y = the address part of kAnimScriptPtr, kAnimScriptPtr on the first operand byte,
// kAnimCurrentSlot the slot. A command with n operand bytes leaves the pointer on its last
// operand (one without operands moves it back one byte); every routine returns with X =
// kAnimCurrentSlot.
#pragma once

extern "C" {
// A low byte = the script byte under kAnimScriptPtr (0x7F or 0x80-0xFE), X = slot: that
// command run.
void BAnimRunCommand();

// One routine per command byte 0x80-0xFE.
void BAnimCommand80(); void BAnimCommand81(); void BAnimCommand82(); void BAnimCommand83();
void BAnimCommand84(); void BAnimCommand85(); void BAnimCommand86(); void BAnimCommand87();
void BAnimCommand88(); void BAnimCommand89(); void BAnimCommand8A(); void BAnimCommand8B();
void BAnimCommand8C(); void BAnimCommand8D(); void BAnimCommand8E(); void BAnimCommand8F();
void BAnimCommand90(); void BAnimCommand91(); void BAnimCommand92(); void BAnimCommand93();
void BAnimCommand94(); void BAnimCommand95(); void BAnimCommand96(); void BAnimCommand97();
void BAnimCommand98(); void BAnimCommand99(); void BAnimCommand9A(); void BAnimCommand9B();
void BAnimCommand9C(); void BAnimCommand9D(); void BAnimCommand9E(); void BAnimCommand9F();
void BAnimCommandA0(); void BAnimCommandA1(); void BAnimCommandA2(); void BAnimCommandA3();
void BAnimCommandA4(); void BAnimCommandA5(); void BAnimCommandA6(); void BAnimCommandA7();
void BAnimCommandA8(); void BAnimCommandA9(); void BAnimCommandAA(); void BAnimCommandAB();
void BAnimCommandAC(); void BAnimCommandAD(); void BAnimCommandAE(); void BAnimCommandAF();
void BAnimCommandB0(); void BAnimCommandB1(); void BAnimCommandB2(); void BAnimCommandB3();
void BAnimCommandB4(); void BAnimCommandB5(); void BAnimCommandB6(); void BAnimCommandB7();
void BAnimCommandB8(); void BAnimCommandB9(); void BAnimCommandBA(); void BAnimCommandBB();
void BAnimCommandBC(); void BAnimCommandBD(); void BAnimCommandBE(); void BAnimCommandBF();
void BAnimCommandC0(); void BAnimCommandC1(); void BAnimCommandC2(); void BAnimCommandC3();
void BAnimCommandC4(); void BAnimCommandC5(); void BAnimCommandC6(); void BAnimCommandC7();
void BAnimCommandC8(); void BAnimCommandC9(); void BAnimCommandCA(); void BAnimCommandCB();
void BAnimCommandCC(); void BAnimCommandCD(); void BAnimCommandCE(); void BAnimCommandCF();
void BAnimCommandD0(); void BAnimCommandD1(); void BAnimCommandD2(); void BAnimCommandD3();
void BAnimCommandD4(); void BAnimCommandD5(); void BAnimCommandD6(); void BAnimCommandD7();
void BAnimCommandD8(); void BAnimCommandD9(); void BAnimCommandDA(); void BAnimCommandDB();
void BAnimCommandDC(); void BAnimCommandDD(); void BAnimCommandDE(); void BAnimCommandDF();
void BAnimCommandE0(); void BAnimCommandE1(); void BAnimCommandE2(); void BAnimCommandE3();
void BAnimCommandE4(); void BAnimCommandE5(); void BAnimCommandE6(); void BAnimCommandE7();
void BAnimCommandE8(); void BAnimCommandE9(); void BAnimCommandEA(); void BAnimCommandEB();
void BAnimCommandEC(); void BAnimCommandED(); void BAnimCommandEE(); void BAnimCommandEF();
void BAnimCommandF0(); void BAnimCommandF1(); void BAnimCommandF2(); void BAnimCommandF3();
void BAnimCommandF4(); void BAnimCommandF5(); void BAnimCommandF6(); void BAnimCommandF7();
void BAnimCommandF8(); void BAnimCommandF9(); void BAnimCommandFA(); void BAnimCommandFB();
void BAnimCommandFC(); void BAnimCommandFD(); void BAnimCommandFE();
}
