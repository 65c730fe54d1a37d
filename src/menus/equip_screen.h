// The equipment screen of the equip menu: the candidate list, the parameter panel with its
// preview, the character information panel with the six equipment places, three command
// buttons and the arrows to the previous and next character. The screen listens to its
// information panel itself and reports every tap to the equip menu by index.
#pragma once

#include <cstdint>

#include "screens/common_chara_info.h"
#include "screens/common_equ.h"
#include "screens/common_panels.h"
#include "screens/field_menu_screens.h"
#include "ui/tap_screen.h"


class cUiFlbFieldMenuEqu : public cUiFlbTapBase, public cUiFlbCommonCharaInfoEqu::cEventListener {
public:
    static constexpr int kScreenId = 96;
    static constexpr int kTaps = 6;
    // Indexes of the taps: 0 back, 1-3 the buttons, 4 and 5 the arrows; 7 + place for the
    // places of the information panel.
    static constexpr int kOptimumIndex = 2;
    static constexpr int kPlaceIndex = 7;
    static constexpr int kButtonGroup = 0;
    static constexpr int kListGroup = 2;

    class cTapListener {
    public:
        virtual ~cTapListener() = default;
        virtual void OnTapDown(int) {}
        virtual void OnTapUp(int) {}
        virtual void OnTapDecide(int) {}
        virtual void OnTapExtra(int) {}
        virtual void OnTapCancel(int) {}
    };

    void Init(int ownHandle);
    void SetUpList(int visibleRows, int visibleColumns, int rows, int columns);
    // Shows the active picture of button 0-2 alone.
    void SelectButton(int button);
    // The enabled flag of the tap of an index (false outside 0-5).
    bool IsTapEnabled(int index) const;
    // Mode 1 makes the optimum button inert (its taps refused) and restricts the panel.
    void SetMode(int mode);
    virtual void Release();

    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;

    void PlacePressed(int place) override;
    void PlaceReleased(int place) override;
    void PlaceDecided(int place) override;
    void FlashFinished() override;

    cUiFlbCommonEqu* EquipList() const { return list_; }
    cUiFlbCommonParameter* ParameterPanel() const { return parameter_; }
    cUiFlbCommonCharaInfoEqu* CharaInfoPanel() const { return charaInfo_; }
    // The tap id of an index, -1 outside 0-5.
    int TapId(int index) const { return index >= 0 && index < kTaps ? taps_[index] : -1; }
    int Mode() const { return mode_; }

    cTapListener* listener = nullptr;  // not owned

private:
    int IndexOf(int id) const { return UiFieldMenuTapIndex(taps_, kTaps, id); }
    // Whether a tap of this index is refused in the current mode.
    bool Inert(int index) const { return mode_ == 1 && index == kOptimumIndex; }
    static int PlaceIndex(int place) { return place >= 1 && place <= 5 ? kPlaceIndex + place : kPlaceIndex; }
    static bool OnButtonGroup(int32_t user, int code, int index, int screen, int tapId);
    static bool OnListGroup(int32_t user, int code, int index, int screen, int tapId);

    int32_t own_ = -1;
    int32_t background_ = -1;
    int32_t parameterHandle_ = -1;
    int32_t listHandle_ = -1;
    int32_t charaInfoHandle_ = -1;
    int32_t taps_[kTaps] = {-1, -1, -1, -1, -1, -1};
    int32_t effects_[kTaps] = {-1, -1, -1, -1, -1, -1};
    int32_t mode_ = 0;
    cUiFlbCommonEqu* list_ = nullptr;
    cUiFlbCommonParameter* parameter_ = nullptr;
    cUiFlbCommonCharaInfoEqu* charaInfo_ = nullptr;
};
