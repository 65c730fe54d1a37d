// The start-up notice shown when the save data was repaired, recreated or not written.
#pragma once

#include <cstdint>

extern "C" {
void UiNoticeOpen();
void UiNoticeSetKind(int kind);
int UiNoticeIsConfirmed();
void UiNoticeClose();
}
