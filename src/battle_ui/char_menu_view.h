// The view of a character menu: the menu window with portrait, HP, MP and the action gauge,
// which slides down while the gauge fills (the New layout's window stays and shows its state
// with tab pieces and a blinking frame instead), and the list's touch areas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle_ui/battle_command.h"

class cBattleCommand::cCharMenu::cView : public cBattleCommandViewBase<cBattleCommand::cCharMenu> {
public:
    explicit cView(cCharMenu* owner);
    ~cView() override;

    // Window, gauge, portrait, then the window's tap; false when the tap could not be made.
    bool Create() override;
    void SetHp(int hp, int max);
    void SetMaxHp(int max);
    void SetMp(int mp, int max);
    void SetMaxMp(int max);
    virtual void SetGauge(int value);
    void SetSubGauge(int value);
    void SetSlideOffset(float offset) { slideOffset = offset; }
    virtual void SetTabActive(bool active) { (void)active; }
    virtual void SetTabOpen(bool open) { (void)open; }
    virtual bool IsBlinking() const { return true; }
    void SetGaugeStyle(int style);
    void SetFlag() { flag = 1; }

    virtual const char* GetButtonAreaName() const { return "SCISSOR_Ins0000"; }
    const char* GetButtonAnchorName() const { return GetButtonAreaName(); }
    virtual const char* GetTouchAreaName() const { return "AREA_Ins0002"; }
    virtual const char* GetScrollBarName() const { return "IMG_Scrollbar_00_Ins0000"; }
    virtual const char* GetScrollAreaName() const { return "AREA_Ins0001"; }
    virtual const char* GetWaitGaugeName(int n) const;

    virtual bool CreateWindow();
    virtual bool CreateGauge();
    bool ShowPortrait();
    bool RegisterTap();
    virtual void ClearGauge() {}
    void SetGaugeFrame(int n);
    virtual void SetSubGaugeFrame(int n) { SetGaugeFrame(n); }
    virtual void ResetGaugeFrame() {}

    cBattleCommandViewBase<cView> gauge{this};
    float slideOffset = 0.0f;
    int32_t flag = 0;
    int32_t shownHp = -1, shownMaxHp = -1, shownMp = -1, shownMaxMp = -1;
    int32_t gaugeStyle = 0;

protected:
    int Slot() const { return this->owner->slot; }
    int Character() const { return this->owner->character; }
    // The handle of the screen that carries the gauge style instances.
    virtual int GaugeStyleScreen() const { return gauge.handle; }
    void MoveWindow(int y);
    void ShowMpGroup(bool shown);
    void ApplyNumber(const char* instance, int value, int max, bool colour);
};

class cBattleCommand::cCharMenu::cViewNew : public cBattleCommand::cCharMenu::cView {
public:
    using cView::cView;
    ~cViewNew() override;

    void Close() override;
    void SetGauge(int value) override;
    void SetTabActive(bool active) override;
    void SetTabOpen(bool open) override;
    bool IsBlinking() const override;
    const char* GetButtonAreaName() const override;
    const char* GetTouchAreaName() const override { return nullptr; }
    const char* GetScrollBarName() const override { return nullptr; }
    const char* GetScrollAreaName() const override { return nullptr; }
    const char* GetWaitGaugeName(int n) const override;
    bool CreateWindow() override;
    bool CreateGauge() override;
    void ClearGauge() override { SetGaugeFrame(0); }
    void SetSubGaugeFrame(int n) override;
    void ResetGaugeFrame() override { SetGaugeFrame(0); }

    int32_t tabHandle = -1;
    uint8_t open = 0;
    int32_t blinkHandle = -1;
    int32_t swordGaugeHandle = -1;

protected:
    int GaugeStyleScreen() const override { return swordGaugeHandle; }
};

// The list's touch areas: a flick of the list starts only inside one of them. Areas are
// visited in a rotating order, each visited one moved to the back.
struct BCmdTouchArea {
    int32_t screen = -1;
    const char* name = nullptr;
};
class BCmdTouchAreas {
public:
    BCmdTouchAreas() { areas_.reserve(8); }
    void Add(const BCmdTouchArea* area);
    // True when the area was in the set.
    bool Remove(const BCmdTouchArea* area);
    bool Contains(const BCmdTouchArea* area) const;
    size_t Count() const { return areas_.size(); }
    // Whether the point lies in any area's instance bounds, edges included.
    bool HitTest(int x, int y);

private:
    std::vector<const BCmdTouchArea*> areas_;
};

// The window name pieces of the New tab window for slot k.
std::string BCmdTabPieceName(const char* slot0Name, int slot);
