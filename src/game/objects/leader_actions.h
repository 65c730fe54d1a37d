// What the party leader does besides walking: talking to the object it faces (or across a
// counter), the rules that decide whether a talk starts or only the action bubble shows,
// and opening the treasure it faces.
#pragma once

#include <cstdint>

#include "game/objects/treasure_records.h"

extern "C" {
// Per leader-movement frame: starts the talk with the faced object when the rules allow it.
void ObjLeaderTalk();
// Per leader-movement frame, after the talk: prompts for or opens the faced treasure.
void ObjOpenTreasure();

// 1: the talk attempt ends without any prompt; 0: go on. Sets or clears UiFlags 0x08, 0x10,
// 0x20 and 0x40 and the blow icon mode for the object's event script address.
int ObjTalkScriptRules(int script, int pressed);
// 1: the talk must not start this frame (the bubble is shown or suppressed); 0: it starts.
int ObjTalkPrompt(int pressed);

// The number the next message prints (money found).
extern uint16_t MessageNumberArg;
// MessageNumberArg := Y (16 bits), also the amount the message window prints; returns
// with A = 0.
void ObjSetMessageNumber();
}
