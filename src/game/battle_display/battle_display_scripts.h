// Display scripts: the runner of the 4-byte display command lists the battle logic writes,
// and the player of the action display scripts in ROM bank E7 with their message and party
// change codes.
//
// Translated routines: they work on the emulated registers.
#pragma once

extern "C" {
// Plays the display script at 0x02002D6E from its start through the display command
// interpreter, then (outside the screen set-up) four full battle frames.
void BGfxRunDisplayScript();

// Display command 15: plays the action display script that byte 1 of the display command
// names (A's high byte 0), holding the battle logic step; leaves the hold 0.
void BGfxPlayActionScript();
// X = code x 2, action script pointer (0x0200008F) on the code byte: runs the record and
// leaves the pointer on its last byte.
void BGfxRunActionScriptCode();
// X = party member 0-3, word 0x02000024 = effect data offset in bank E7: the member's effect
// set up in animation slot X.
void BGfxStartMemberEffect();

// Codes 0 and 1: the message the operand names, in the message frame or with the touch
// interface's message window; each leaves the pointer on the operand.
void BGfxShowActionMessage();
void BGfxShowActionMenuMessage();
// The native message request: kind 7, number = the operand; pointer + 1; A = 0, Y = 1.
void BGfxSetActionMessageNumber();

// The member whose display record holds the operand's character byte (bits 0-6): carry set,
// X = 32 i and 0x02000012 = i; none: carry clear, X = 0x80 and 0x02000012 = 4. Y = 1.
void BGfxFindPartyMember();
// Codes 19 and 20: the member marked in a party bit set of the battle logic (operand bit 7
// picks the set and closes its command menu); the member added to or removed from the party
// slot list. Each leaves the pointer on the operand.
void BGfxMarkPartyMember();
void BGfxChangePartySlotList();
}  // extern "C"
