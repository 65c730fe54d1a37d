// The start-up notice shown when the save data was repaired, recreated or not written.
#pragma once

#include <cstdint>

// Kinds 0 and 1 tell of a repaired and a recreated save; kind 2, that the save could not
// be written, stays on screen: nothing the player does confirms it.
inline constexpr int kUiNoticeNotWritten = 2;

extern "C" {
void UiNoticeOpen();
void UiNoticeSetKind(int kind);
// The kind last set.
int UiNoticeGetKind();
int UiNoticeIsConfirmed();
void UiNoticeClose();
}
