// The battle menu's work area, state machine and window-mode queue: what the window
// handlers use of them.
#pragma once

#include <cstdint>

extern "C" {
// 1 while the list caption strip shows (the state at the head of the state queue is 14
// or 27); kept outside emulated memory.
extern uint8_t BMenuListCaptionFlag;

// The endings of a window mode. Each raises the line-strip and band-exchange requests,
// clears the triple-step flag and puts a wait mode at the head of the window-mode queue:
// mode 2 (close), mode 1 (open); the transfer ending first raises the window transfer
// flag.
void BMenuRequestStepsAndWait();
void BMenuRequestStepsAndRelease();
void BMenuRequestTransferAndSteps();
}
