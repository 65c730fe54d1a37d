// The equipment screen of the equip menu and the widgets it carries, as the equip
// screen's texts reach them: the candidate list, the parameter panel with its preview,
// the character information panel with the six equipment places.
#pragma once

#include "screens/common_chara_info.h"
#include "screens/common_equ.h"
#include "screens/common_panels.h"
#include "ui/tap_screen.h"

class cUiFlbFieldMenuEqu : public cUiFlbTapBase {
public:
    cUiFlbCommonEqu* EquipList() const;
    cUiFlbCommonParameter* ParameterPanel() const;
    cUiFlbCommonCharaInfoEqu* CharaInfoPanel() const;
};
