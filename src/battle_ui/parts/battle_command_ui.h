// The one screen class behind every view of the battle command tree: a tap screen whose
// show, hide and input switches act only when the state really changes, and which hands
// its five tap callbacks to one listener object, so that the tree's models, views and
// controls can react to taps without being screens themselves.
#pragma once

#include "ui/tap_screen.h"

class cBattleCommandViewTapEvent {
public:
    // The tap listener of a battle screen; every operation takes the tap id and does
    // nothing unless a subclass overrides it.
    class TapEvent {
    public:
        virtual ~TapEvent() = default;
        virtual void OnTapDown(int id) { (void)id; }
        virtual void OnTapUp(int id) { (void)id; }
        virtual void OnTapCancel(int id) { (void)id; }
        virtual int OnTapDecide(int id) {
            (void)id;
            return 0;
        }
        virtual void OnTapExtra(int id) { (void)id; }
    };

    virtual ~cBattleCommandViewTapEvent() = default;

    TapEvent* listener = nullptr;  // not owned
};

class cBattleCommandUi : public cUiFlbTapBase, public cBattleCommandViewTapEvent {
public:
    // Show and hide only on a change; an already shown (hidden) screen answers true.
    bool Show() override;
    bool Hide() override;
    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;
    void OnTapExtra(int id) override;
    void OnTapCancel(int id) override;

    bool IsShownWithInput() const { return (flags & 3) == 3; }
    void Open();
    void Close();
    // Input on or off only on a change.
    bool EnableInputOnce();
    bool DisableInputOnce();
    // What the listener answered for the last decide (0 without a listener).
    int LastDecideResult() const { return lastDecide_; }

private:
    int lastDecide_ = 0;
};

// Screens of their own class for the screen table; they add nothing.
class cUiFlbBattleMotalSwordSelectUi : public cBattleCommandUi {};
class cUiFlbBattleMotalSwordWaitUi : public cBattleCommandUi {};
class cUiFlbBattlePauseIconUi : public cBattleCommandUi {};
