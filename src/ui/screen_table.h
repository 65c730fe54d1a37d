// The screen table: every screen of the program is made from one of its 293 rows, by the
// row's factory, with the row's layout file and id string. The layout framework's own
// screen classes stand in the table; the rows of the classes of the folders above it
// (the game's screens, the battle command interface) hold no factory until that folder
// registers its factories at start (RegisterScreens, RegisterBattleScreens).
#pragma once

#include <cstdint>

class cUiFlbBase;

using UiScreenFactory = cUiFlbBase* (*)();

struct UiScreenTableRow {
    UiScreenFactory factory;  // answers a new screen of the row's class, or null; null: registered
    const char* layoutPath;
    const char* id;  // the screen's name, kept in its 32-byte id field
};

inline constexpr int kUiScreenTableSize = 293;
extern const UiScreenTableRow UiScreenTable[kUiScreenTableSize];

// Gives a row the factory of its screen class; false (nothing changes) for a row outside
// the table.
bool UiRegisterScreenFactory(int row, UiScreenFactory factory);
// The factory a row makes its screen with: the registered one, else the table's own; null
// for a row outside the table or one without either.
UiScreenFactory UiScreenFactoryOf(int row);

// Factories of the touch screen classes of the layout framework.
cUiFlbBase* UiNewTapBase();       // cUiFlbTapBase
cUiFlbBase* UiNewTapExtension();  // cUiFlbTapExtension, listener unset
cUiFlbBase* UiNewFlickControl();  // cUiFlbFlickControl
