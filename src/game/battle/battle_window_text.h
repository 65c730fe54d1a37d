// Battle window texts: the text drawers of the battle windows.
#pragma once

extern "C" {
// Draws the loaded text template into its window buffer.
void BMenuDrawText();
}
