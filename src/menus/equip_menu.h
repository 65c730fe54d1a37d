// The touch equip menu: the six equipment slots of one party member at a time, by touch
// or pad. A slot is picked on the information panel, the items that fit it are listed
// with a live preview of the nine stats, and a second decide equips or (row 0) removes;
// the optimum and remove-all buttons work on all slots at once, and the arrows, L and R
// or a flick of the panel switch to another member. Stepped once a frame by its runner.
#pragma once

#include <cstdint>

#include "menus/equip_candidates.h"
#include "menus/menu_base.h"
#include "menus/menu_string_equip.h"
#include "menus/equip_screen.h"
#include "ui/tap_screen.h"

class MenuGameData;
class cBaseTexture;

// Step states of the equip menu (bit 15: the menu ends).
enum EquipMenuState : uint16_t {
    kEquipOpen = 1,
    kEquipList = 6,
    kEquipAccessoryList = 7,
    kEquipShowList = 10,
    kEquipShowAccessoryList = 11,
    kEquipLeaveAll = 0x8000,
    kEquipLeaveToMain = 0x8001,
};

class cEquipMenu : public cGradation,
                   public cBackButton,
                   public cMenuStringEquip,
                   public cUiFlbFieldMenuEqu::cTapListener,
                   public cUiFlbFlickControl::cEvent {
public:
    // The low byte of the dispatcher word is the party position to edit.
    explicit cEquipMenu(uint32_t word = 0);
    ~cEquipMenu() override;
    cEquipMenu(const cEquipMenu&) = delete;
    cEquipMenu& operator=(const cEquipMenu&) = delete;

    // One frame: 0x01000000 while the menu runs, ((state & 0x7DFF) | 0x200) << 16 when it
    // ends.
    uint32_t Step();
    // The first frame's set-up, and one frame's work of the current state; Step runs both
    // around its pad handling and frame wait.
    void Start();
    void RunState();

    // Equips the candidate of a list index (0 empties the slot); refusals sound 358.
    void DecideCandidate(int index);
    // The list cursor moved to an index: help line and stat preview.
    void FocusCandidate(int index);
    // To the previous (-1) or next (+1) member that can change equipment.
    void SwitchMember(int direction);

    void OnTapDown(int index) override;
    void OnTapUp(int index) override;
    void OnTapDecide(int index) override;
    // Direction 0: the next member; 1: the previous one.
    void OnFlickPage(int direction) override;
    bool OnFlickSettle(int) override { return false; }
    void OnFlickBegin() override {}
    void OnFlickEnd() override {}

    uint16_t EquipState() const { return auxWord1; }
    void SetEquipState(uint16_t value) { auxWord1 = value; }
    int EquipPosition() const { return position_; }
    int EquipSlot() const { return slot_; }
    int HandMode() const { return handMode_; }
    int CandidateCount() const { return count_; }
    const MenuEquipCandidate* Candidates() const { return candidates_; }
    cUiFlbFieldMenuEqu* EquipScreen() const { return equipScreen_; }

private:
    void Bind();
    void CreateScreen();
    void UpdatePadMode();
    void OpenSlot(bool resetCursor);
    void FollowPad(int index);
    void BuildCandidates();
    void RefillAfterChange(int previousCount);
    void ShowValues();
    void FillAllRows();
    int EditedEntry() const;
    int ComputeHandMode(int entry) const;
    void PutFace();
    cUiFlbCommonEqu* List() const { return equipScreen_ != nullptr ? equipScreen_->EquipList() : nullptr; }

    static void OnListSelect(int code, int item, int rowHandle, int32_t user);
    static void OnListRefill(int slot, int columns, int firstItem, int32_t user);
    static void OnListWindow(int ringBase, int rows, int32_t user);
    static cEquipMenu* OfScreen(int32_t handle);

    MenuGameData* gameData_ = nullptr;
    int32_t screenHandle_ = -1;
    cUiFlbFieldMenuEqu* equipScreen_ = nullptr;
    int position_ = 0;
    int slot_ = 0;
    int handMode_ = 0;
    MenuEquipCandidate candidates_[kMenuEquipListCapacity] = {};
    int count_ = 0;
    int listCursor_ = 0;
    int firstRow_ = 0;
    cBaseTexture* faces_[4] = {};
    cBaseTexture* substituteFace_ = nullptr;
};

extern "C" uint32_t MenuRunEquip(uint32_t word);
