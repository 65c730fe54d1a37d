// The font holder.
#pragma once

extern "C" {
// Creates the font holder singleton (base size 24).
void UiFontInit();
// Releases the font of the font holder.
void UiFontRelease();
}
