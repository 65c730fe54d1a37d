// The message manager.
#pragma once

#include <cstdint>

extern "C" {
void UiMesMgrReloadTextures();
}
