// The configuration menu of the touch interface, as the configuration widget reaches it:
// the pad cursor group over the option rows, owned by the menu.
#pragma once

class cConfigMenu;
class cTapGroupFinger;

// A new cursor group of the configuration menu, or null when it cannot be made.
cTapGroupFinger* UiNewTapGroupConfig(int columns, int orientation);
// The menu the group reports its row changes to.
void ConfigTapGroupSetOwner(cTapGroupFinger* group, cConfigMenu* owner);
