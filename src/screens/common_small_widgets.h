// Widget screens whose behaviour is their base class's: the monster library's list cells
// (which name the instances their owner fills, so one owner routine drives all three
// sizes), its contents and picture panels, and the party and phantom beast panels.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

class cUiFlbCommonMonsterListBase : public cUiFlbTapBase {
public:
    virtual const char* TapName() const { return "TAP_Ins0000"; }
    virtual const char* AreaName() const { return "AREA_Ins0000"; }
    virtual const char* NewBadgeName() const { return "NULL_IMG_Ico_New_00_Ins0000"; }
    virtual const char* MedalIconName() const { return "NULL_IMG_Ico_Medal_Ins0000"; }
    virtual const char* MedalFrameName() const { return "NULL_IMG_Frame_Medal_Ins0000"; }
    virtual const char* NumberName() const { return "MES_CC_num_Ins0000"; }
    virtual const char* MonsterIconName() const { return "NULL_ICON_MONS_Ins0000"; }
    // The anchor of the press effect; none in the base.
    virtual const char* EffectAnchorName() const { return nullptr; }

    int32_t owner = -1;  // for the owner's use
};

class cUiFlbCommonMonsterListSmall : public cUiFlbCommonMonsterListBase {
public:
    const char* EffectAnchorName() const override { return "COMMON_Common_anime_Btn_FieldMenu_MonsterList_S_On_Ins0000"; }
};

class cUiFlbCommonMonsterListMiddle : public cUiFlbCommonMonsterListBase {
public:
    const char* EffectAnchorName() const override { return "COMMON_Common_anime_Btn_FieldMenu_MonsterList_M_On_Ins0000"; }
};

class cUiFlbCommonMonsterListLarge : public cUiFlbCommonMonsterListBase {
public:
    const char* EffectAnchorName() const override { return "COMMON_Common_anime_Btn_FieldMenu_MonsterList_L_On_Ins0000"; }
};

class cUiFlbCommonMonsterContents : public cUiFlbTapBase {
public:
    int32_t owner = -1;
};

class cUiFlbCommonMonsterPicture : public cUiFlbTapBase {
public:
    int32_t owner = -1;
};

class cUiFlbCommonPartyEditChara : public cUiFlbTapBase {};
class cUiFlbCommonPartyOrder : public cUiFlbBase {};
class cUiFlbCommonPartySet : public cUiFlbBase {};

class cUiFlbCommonPhantomBeast : public cUiFlbTapBase {
public:
    int32_t owner = -1;
};

class cUiFlbCommonPhantomBeastChange : public cUiFlbTapBase {
public:
    int32_t owner = -1;
};

class cUiFlbCommonTutorialPartyEdit : public cUiFlbTapBase {};
