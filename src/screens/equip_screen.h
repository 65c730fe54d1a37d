// The equipment screen of the equip menu and the widgets it carries, as the equip
// screen's texts reach them: the candidate list, the parameter panel with its preview,
// the character information panel with the six equipment places.
#pragma once

#include "ui/common_list.h"
#include "ui/tap_screen.h"

// The list of equipment candidates (a row per list index).
class cUiFlbCommonEqu : public cUiFlbCommonListBase {
public:
    // 0 name and count, 1 and 2 the fixed label of the remove row.
    void SetRowKind(int n, int kind);
    void SetRowNormal(int n);
    void SetRowDisabled(int n);
};

// Current values of the nine stats and the preview beside them.
class cUiFlbCommonParameter : public cUiFlbBase {
public:
    void SetCharacter(int character);
    void SetPreview(int character, int n, int value);
    void SetPreviewVisible(bool on);
};

// The six equipment places of a character.
class cUiFlbCommonCharaInfoEqu : public cUiFlbFlickControl {
public:
    void SetPlaceName(int place, const char* label);
    void SetPlaceNameVisible(int place, bool on);
};

class cUiFlbFieldMenuEqu : public cUiFlbTapBase {
public:
    cUiFlbCommonEqu* EquipList() const;
    cUiFlbCommonParameter* ParameterPanel() const;
    cUiFlbCommonCharaInfoEqu* CharaInfoPanel() const;
};
