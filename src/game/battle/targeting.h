// Turn start, automatic commands and arguments, action preparation and target choice.
#pragma once

extern "C" {
// Y = party member: A = the argument of command 0x13 for the member's kind. X kept.
void BtlPickArgForCommand13();
// Y = party member: A = the argument of command 0x10 for the member's kind. X kept.
void BtlPickArgForCommand10();
}
