// Action targeting set-up and attack records.
#pragma once

extern "C" {
// A (16 bits) := low byte of A x 30, the offset of a 30-byte attack or item record.
void BtlMultiplyBy30();
// A (16 bits) = action word (command, argument): rewrites the word for the commands that
// take another command's targeting; writes 0x020000B6 then. X, Y kept.
void BtlRemapActionCommand();
// A (16 bits) = action word, X = actor: fills the targeting bytes 0x020000BA/0x020000BB
// and loads the attack record; carry set when only an item was noted.
void BtlSetupActionTargeting();
// Y = party member: A = the argument of command 0x13 for the member's kind. X kept.
void BtlPickArgForCommand13();
// Y = party member: A = the argument of command 0x10 for the member's kind. X kept.
void BtlPickArgForCommand10();
}
