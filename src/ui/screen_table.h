// The screen table: every screen of the program is made from one of its 293 rows, by the
// row's factory, with the row's layout file and id string.
#pragma once

#include <cstdint>

class cUiFlbBase;

using UiScreenFactory = cUiFlbBase* (*)();

struct UiScreenTableRow {
    UiScreenFactory factory;  // answers a new screen of the row's class, or null
    const char* layoutPath;
    const char* id;  // the screen's name, kept in its 32-byte id field
};

inline constexpr int kUiScreenTableSize = 293;
extern const UiScreenTableRow UiScreenTable[kUiScreenTableSize];

// Factories of the touch screen classes of the layout framework.
cUiFlbBase* UiNewTapBase();       // cUiFlbTapBase
cUiFlbBase* UiNewTapExtension();  // cUiFlbTapExtension, listener unset
cUiFlbBase* UiNewFlickControl();  // cUiFlbFlickControl
