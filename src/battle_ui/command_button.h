// One entry of a character menu's list: a command of the slot, a target or a spell of the
// control sub-list. Its model keeps what the entry stands for, its view shows icon, label
// and enabled state, its control starts what a decided entry means.
#pragma once

#include <cstdint>
#include <string>

#include "battle_ui/battle_command.h"

class cBattleCommand::cCommandButton : public cBattleClassAccessor<cBattleCommand::cCharMenu> {
public:
    // What an entry stands for.
    enum Kind { kCommand = 0, kPartyMember = 1, kMonster = 2, kFallenMember = 3, kSubListSpell = 4 };

    class cModel : public cBattleClassAccessor<cCommandButton> {
    public:
        using cBattleClassAccessor<cCommandButton>::cBattleClassAccessor;
        void SetCommand(int command, int value, int targeting);
        void SetPartyMember(int slot, int character);
        void SetMonster(int monster, int monsterId);
        void SetSubEntry(int spell, int value, int targeting);

        int32_t kind = kCommand;
        int32_t icon = 0;
        int32_t label = 6150;
        int32_t targetIndex = 0;
        int32_t savedCursor = -1;
        int32_t id = 255;
        uint8_t value = 0;
        uint8_t targeting = 0;

    private:
        void ChangeKind(int newKind);
        void SetIconAndLabel(int newIcon, int newLabel);
    };

    class cView : public cBattleCommandViewBase<cCommandButton> {
    public:
        using cBattleCommandViewBase<cCommandButton>::cBattleCommandViewBase;
        // The tap style for a list mode (or entry kind) under a target-selection scope.
        void SetTapStyleFor(int mode, int scope);
        void SetIcon(int kind);
        void SetLabel(int message);
        void SetEnabled(bool on);
        void SetShown(bool on);
        void SetVisible(bool on);
        void RequestTapReset() { tapResetPending = 1; }
        void SetIndex(int n) { entryIndex = n; }
        int GetIndex() const { return entryIndex; }
        bool IsEnabled() const { return enabled != 0; }

        ~cView() override;
        // The button screen and its tap (the member button also gets its private focus);
        // false when the screen could not be made.
        bool CreateButton(bool member);
        // The shared focus moves to this button and the slot's list table takes the pad.
        void Focus();
        // The shared focus is shown and anchored to a button of the menu.
        bool IsFocusedIn(const cCharMenu* menu) const;
        bool HasPrivateFocus() const { return privateFocus.handle != -1; }
        void ShowPrivateFocus(bool on);
        const char* FocusAnchorName() const;
        const char* DisabledImageName() const;

        int32_t tapStyle = 0;
        uint8_t tapResetPending = 0;
        uint8_t enabled = 1;
        int32_t entryIndex = 0;
        // The style last registered with the UI manager.
        int32_t registeredStyle = 0;
        cBattleCommandViewBase<cView> privateFocus{this};
    };

    class cControl : public cBattleClassAccessor<cCommandButton> {
    public:
        class TapEvent : public cBattleCommandViewTapEvent::TapEvent {
        public:
            explicit TapEvent(cControl* owner) : owner(owner) {}
            void OnTapDown(int id) override;
            void OnTapUp(int id) override;
            void OnTapCancel(int id) override;
            int OnTapDecide(int id) override;
            cControl* owner;
        };
        explicit cControl(cCommandButton* owner) : cBattleClassAccessor<cCommandButton>(owner), tapEvent(this) {}
        // Starts what the decided entry means.
        void Decide();

        TapEvent tapEvent;
    };

    explicit cCommandButton(cCharMenu* owner);
    ~cCommandButton() override;

    cModel* model;
    cView* view;
    cControl* control;
};

// The focus effect shared by every command button of every menu: its screen handle (-1
// while no button view exists).
int BCmdSharedFocusHandle();
// The shared focus shown where it was last anchored.
void BCmdOpenSharedFocus();

// The style of a button's tap: 0 a button, 1 a toggle (select on the first tap, decide on
// the second); -1 keeps the style as it is.
int BCmdTapStyleFor(int mode, int scope, int formationSide);
// The whole text of a message, read with a buffer that grows to the text, and never cut
// inside a character: a trailing incomplete UTF-8 sequence is dropped.
std::string BCmdMessageText(int message, void (*read)(int, char*, int));
