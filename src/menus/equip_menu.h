// The touch equip menu, as its equipment screen reaches it.
#pragma once

#include "screens/equip_screen.h"

class cEquipMenu : public cUiFlbFieldMenuEqu::cTapListener {
public:
    // Equips the candidate of a list index (0 empties the slot).
    void DecideCandidate(int index);
};
