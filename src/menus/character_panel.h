// The character status panel as the touch menus fill it: one routine writes a party
// member's level, points, class or status icons and phantom-beast row from the game-data
// view, so that every menu showing the panel agrees.
#pragma once

class cUiFlbCommonStatus;

class cCommonMenu {
public:
    virtual ~cCommonMenu() = default;

    // Fills the panel for character entry `entry`; nothing when the panel is null or the
    // entry has no record. The beast button is shown only when `showButton` is set.
    void MenuFillCharacterPanel(cUiFlbCommonStatus* panel, int entry, bool showButton);
};

// The same for the panel screen behind a UI-manager handle (nothing for an unknown handle
// or a screen of another kind), for callers without a menu of their own.
void MenuFillCharacterPanelOnce(int handle, int entry, bool showButton);

// Whether the party owns any phantom beast of the album order; false without game data.
bool MenuAnyPhantomBeastOwned();

// Whether the character has learnt every spell the beast teaches to the full (a beast
// that teaches nothing counts as taught); false without game data or for beast or entry
// 255.
bool MenuBeastFullyTaught(int beast, int entry);
