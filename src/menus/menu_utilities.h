// Small helpers the handheld-style menus share.
#pragma once

#include <cstdint>

// Moves a cursor through a list of `total` entries shown `columns` a row by `deltaRows`
// whole rows; answers 1 when the index changed.
int MenuPageListCursor(uint16_t* index, uint8_t* rememberedRow, uint8_t* row, int total, int deltaRows, int columns);

// The six name codes of the default name of name record n.
void MenuBuildNameCodes(uint8_t* name, int n);
