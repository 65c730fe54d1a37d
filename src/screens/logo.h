// The maker-logo screen shown by the start logo.
#pragma once

extern "C" {
// Creates the maker-logo screen under the root and keeps its handle.
void UiLogoOpen();
// The handle UiLogoOpen kept (the start logo destroys that screen).
int UiLogoGetHandle();
}
