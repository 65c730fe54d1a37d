// The battle flow as the field starts it.
#pragma once

extern "C" {
// Runs one battle with the formation in 0x020011E0; returns when it has ended.
void BtlRunBattle();
}
