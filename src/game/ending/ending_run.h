// The ending as the event commands start it.
#pragma once

extern "C" {
// Runs the ending sequence for the ending number in 0x02000201; returns when it is over.
void EndRunEnding();
}
