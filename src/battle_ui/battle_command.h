// The touch battle command tree: one object, cBattleCommand, built by the manager when a
// battle starts and deleted when it ends. Every element of it (character menus, target
// selection, buttons, palette, windows, tap regions, pause icon) keeps a model (state), a
// view (screens and taps) and a control (tap handling); each part points at its owner.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "battle_ui/parts/battle_command_ui.h"
#include "ui/ui_mgr.h"

class cBaseTexture;
class cUiFlbBattlePauseIcon;
class cBattleCommandActionWindow;
class cBattleCommandEventWindow;
class cUiFlbBattleTutorial;

// ---- base templates ----------------------------------------------------------------------

template <class T>
class cBattleClassAccessor {
public:
    explicit cBattleClassAccessor(T* owner = nullptr) : owner(owner) {}
    virtual ~cBattleClassAccessor() = default;
    cBattleClassAccessor(const cBattleClassAccessor&) = delete;
    cBattleClassAccessor& operator=(const cBattleClassAccessor&) = delete;

    T* owner;
};

// A view: one screen with at most one tap. The screen is looked up by its handle on every
// use, so a screen that went with its parent is simply missing.
template <class T>
class cBattleCommandViewBase : public cBattleClassAccessor<T> {
public:
    explicit cBattleCommandViewBase(T* owner = nullptr) : cBattleClassAccessor<T>(owner) {}
    ~cBattleCommandViewBase() override {
        if (handle == -1) return;
        if (tapId != -1) UiRemoveTap(handle, tapId);
        UiDestroyScreen(handle);
    }

    virtual bool Create() { return true; }
    // Input on, then shown; the tap enabled.
    virtual void Open() {
        cBattleCommandUi* s = Screen();
        if (s == nullptr) return;
        s->EnableInputOnce();
        s->Show();
        if (tapId != -1) s->EnableTap(tapId);
    }
    // The tap's press effects hidden and the tap disabled; input off, then hidden.
    virtual void Close() {
        cBattleCommandUi* s = Screen();
        if (s == nullptr) return;
        if (tapId != -1) {
            s->HideTapEffectsById(tapId);
            s->DisableTap(tapId);
        }
        s->DisableInputOnce();
        s->Hide();
    }
    virtual int DisableInput() {
        cBattleCommandUi* s = Screen();
        return s != nullptr ? s->DisableInputOnce() : 0;
    }
    virtual int EnableInput() {
        cBattleCommandUi* s = Screen();
        return s != nullptr ? s->EnableInputOnce() : 0;
    }

    cBattleCommandUi* Screen() const {
        return handle == -1 ? nullptr : dynamic_cast<cBattleCommandUi*>(UiGetScreen(handle));
    }
    bool IsShownWithInput() const {
        const cBattleCommandUi* s = Screen();
        return s != nullptr && s->IsShownWithInput();
    }
    // Creates screen `row` and keeps it; false when it could not be made.
    bool CreateScreen(int row, int parent, const char* anchor, uint32_t priority) {
        const int h = UiCreateScreen(row, parent, anchor, priority);
        cBattleCommandUi* s = h > 0 ? dynamic_cast<cBattleCommandUi*>(UiGetScreen(h)) : nullptr;
        if (s == nullptr) {
            if (h > 0) UiDestroyScreen(h);
            return false;
        }
        handle = h;
        screen = s;
        return true;
    }

    cBattleCommandUi* screen = nullptr;  // as created; use Screen()
    int32_t handle = -1;
    int32_t tapId = -1;
};

// ---- remembered commands -------------------------------------------------------------------

// A character's remembered command: five words as kept in the option area.
struct BCmdCommandRecord {
    int command = 254;
    int argument = 0;
    int mask = 0;
    int value = 0;
    int extra = 0;
    bool operator==(const BCmdCommandRecord&) const = default;
};
// Two {kind, scope} pairs: bytes 0-1 for (argument, mask), bytes 2-3 for (value, extra).
using BCmdTargetFlags = std::array<uint8_t, 4>;

BCmdCommandRecord BCmdRememberedCommand(int character);
BCmdTargetFlags BCmdRememberedFlags(int character);
void BCmdStoreRememberedCommand(int character, const BCmdCommandRecord& record);
// The reel result of a draw r (1-100) over the weights 1, 1, 3, 5, 12, 20, 25, 33.
int BCmdReelIndex(int r);

// ---- the tree ------------------------------------------------------------------------------

class cBattleCommand {
public:
    class cModel;
    class cView;
    class cControl;
    class cCharMenu;
    class cSelectTarget;
    class cCommandButton;
    class cCommandPallete;
    class cButtonAuto;
    class cButtonEscape;
    class cButtonReturn;
    class cButtonCmdPltBack;
    class cButtonSelectAll;
    class cTapRegion;
    class cRegionSelect;
    class cBackGroundTapControl;

    explicit cBattleCommand(bool newLayout);
    virtual ~cBattleCommand();
    cBattleCommand(const cBattleCommand&) = delete;
    cBattleCommand& operator=(const cBattleCommand&) = delete;

    // Once after the root view's Create; false when an element could not be made.
    bool SetUp();
    void Update();
    void Pause();
    void Resume();
    void Back();
    void SetScissor(bool on);
    bool IsBusy() const;
    bool RemoveAllFieldAreas();
    void ResetListFocuses();
    void CloseAllCharMenus();
    void ReopenCharMenus();
    // Once per frame while nothing else has them to itself: when the keys rest where no
    // menu takes them (a closed list parks them on the escape button's group, a message
    // switches the menus' tables off, a menu's turn ended while the graphics were busy),
    // they go to the menu whose turn it is, so that its arrows and confirm work.
    void ReturnKeysToMenus();
    // The short tap on the battle field's background.
    void ShortBackgroundTap();

    // ---- the ready queue and auto-battle (kept by the ready-queue code)
    void UpdateTapRegions(bool allSelectShown);
    void PruneReadyQueue();
    void CancelAll();
    void MenuDone(int slot);
    void ResetMenuToFirstCommand(int slot);
    void MakeFirstReadySlotActive();
    void UpkeepActiveMenu();
    // Repeats the slot's remembered command when its command button is enabled; answers
    // whether it was.
    bool RepeatRememberedCommand(int slot);
    // The command buttons' shared focus screen.
    void CloseCommandButtonFocus();
    void SetCommandButtonFocusPaused(bool paused);
    bool IsCommandButtonFocusShown() const;

    int newLayout;
    // Set by a character menu's list table that took the pad in this frame; cleared at
    // the start of every update so that one press moves or decides in one table only.
    uint8_t padConsumed = 0;
    cModel* model = nullptr;
    cView* view = nullptr;
    cControl* control = nullptr;
};

// A character menu (built by the character menus' code; its operations are declared here
// so that the tree can drive it).
class cBattleCommand::cCharMenu : public cBattleClassAccessor<cBattleCommand> {
public:
    class cModel;
    class cView;
    class cViewNew;
    class cControl;

    cCharMenu(cBattleCommand* owner, int slot);
    ~cCharMenu() override;

    // Party slot, character and slide offset; HP and maximum 9999, gauge 0xFFFF.
    void Prepare(int character, int slideOffset);
    bool Create();
    void Update();
    void UpdateView();
    // The cursor on entry 0, or on the remembered command while cursor memory is on.
    void PlaceFirstCursor();
    // After a cancelled target choice: list mode 0, the cursor on the remembered entry,
    // and for the active menu its list refreshed and focused.
    void ReturnToRememberedCommand(bool active);
    bool IsViewShownWithInput() const;
    void ResetListFocus();
    // The finger of the list tap table hidden (alpha 0), its flag and the table kept: the
    // table still takes the keys and shows its finger again once the cursor rests.
    void HideListFocus();
    void ReapplyListFocus();
    void Open(int slot);
    void SetMode(int mode);
    void SetHp(int v);
    void SetMaxHp(int v);
    void SetMp(int v);
    void SetMaxMp(int v);
    void SetGauge(int v);
    void SetSubGauge(int v);
    void OpenView();
    void CloseView();
    void OpenButtons();
    void CloseButtons();
    void SetListShown(bool shown);
    void ClearList();
    bool IsUsable() const;
    bool RemoveFieldAreas();
    void AddFieldArea();
    int RememberedRow() const;
    bool IsListScrolling() const;
    bool IsSwordChargeRunning() const;
    void SetScissor(bool on);
    // Used by the ready queue.
    bool IsSlotAble() const;
    bool IsSlotBlocked() const;
    bool IsCommandUsable(int command) const;
    int CursorEntry() const;
    int RememberedEntry() const;
    // The entry the menu's focus goes to when its slot comes to the front of the queue.
    int FrontEntry() const;
    // The entry when its list shows a button there, else the first entry shown: in a
    // controlled monster's spell list (where the grid's member button counts too) and in
    // the command lists; in the target lists the entry.
    int ShownStart(int entry) const;
    // Whether the list of the menu's mode (its commands or the controlled monster's spells)
    // shows a button for command or sub-list entry j.
    bool ListShowsEntry(int j) const;
    void FocusEntry(int entry, bool keep);
    void DecideEntry(int entry);
    void ResetList();
    int PositionOf(int entry) const;
    void SetCursor(int entry, bool force);
    void SetRememberedFlags(const BCmdTargetFlags& flags);
    // The list tap table shows its waiting focus: flag set, focus alpha 255, enabled.
    void ShowWaitingFocus();
    // The command button of an entry takes the shared focus.
    void FocusButton(int entry);
    void ShowListFocus();
    bool HasViewScreen() const;
    void SetTabActive(bool active);
    void SetTabOpen(bool open);
    // Used by the command palette.
    void SetAreaMode(int mode);
    // Focuses, without deciding, the first command entry holding the command (entry 0 when
    // none does).
    void FocusCommandEntry(int command);
    // The list tap table on the cursor with its focus shown.
    void ShowListFocusAt(int cursor);
    void ResetListFlick();
    // The menu view's screen and the anchor of a sword charge beside its row.
    int ViewHandle() const;
    const char* ChargeAnchor() const;

    // Slot ready for a command (combatant flags 0-3 set, 5 clear, or a sword charge runs).
    bool IsSlotReady() const;

    int slot;
    int character = 255;
    cModel* model;
    cView* view = nullptr;
    cControl* control = nullptr;
    int buttonCount = 10;
};

// Target selection: the acting slot's command needs a target; cursors mark the chosen
// targets on the battle picture, tap regions lie over every target, and the acting menu's
// list shows the candidates. Confirming issues the command with the marks' target mask.
class cBattleCommand::cSelectTarget : public cBattleClassAccessor<cBattleCommand> {
public:
    class cTargetCursor;
    class cTargetTap;

    explicit cSelectTarget(cBattleCommand* owner);
    ~cSelectTarget() override;

    // Cursors and tap regions; their tap handlers.
    bool Create();
    // The per-frame model update, cursors following their targets, the roulette.
    void Update();
    bool IsSelecting() const { return active != 0; }
    int ActingSlot() const { return actingSlot; }
    int PendingCommand() const { return command; }
    // Ends selection and shows the background region again.
    void Cancel();
    // Ends selection: corner buttons usable again, cursors and regions closed.
    void End();
    void DisableViewInput();
    void EnableViewInput();
    int Scope() const { return scope; }
    int Kind() const { return kind; }
    int Rule() const { return rule; }
    void SetCurrent(int target) { current = static_cast<uint16_t>(target); }
    // Used by the command palette: the command and argument that target selection will
    // issue, and the start of selection for them (initial target 0xFFFF for the default).
    void SetPendingCommand(int command, int argument);
    // The slot choosing outside a target selection (a sword technique), whose menu the
    // return button backs out to.
    void SetActingSlot(int slot) { actingSlot = static_cast<uint16_t>(slot); }
    void StartForCommand(int slot, int targetByte, int initialTarget);
    bool Start(int slot, bool allowAll, int rule, int scope, int kind, int initial);
    // Moves the mark: validated against the rule, the acting menu put into its target list.
    bool MoveTo(int scope, int kind, int target);
    // Shows the cursors of a mark and builds its mask.
    bool Mark(int scope, int kind, int target, bool updateList);
    // Confirms the marked targets (a target entry's id is not needed: the mask holds them).
    void DecideTarget(int id);
    // The select-all button's screen and tap made, its icon back on one target.
    void ResetSelectAll();
    // One target becomes all of them and all become one, on the same kind and target;
    // false when the target byte does not allow it or nothing is being selected.
    bool SwitchScope();
    void UpdateModel();
    void UpdateRoulette();
    // Marking cursors follow their targets; then the delayed roulettes.
    void UpdateView();
    // Cursor 10 onto target 0-9 without opening it.
    void MoveFreeCursor(int target);
    void OpenFreeCursor();
    // The target cursor 10 was last moved to since it was closed; -1 none.
    int FreeCursorTarget() const;
    void CloseFreeCursor();
    bool IsCursorShown(int index) const;
    // The slot whose roulette waits to be drawn: which 0 for character 7, 1 for 12; -1 none.
    int DelayedSlot(int which) const;
    // Arms the delayed roulette entry `which` for the slot and its one target (a mask).
    void ArmDelayedRoulette(int which, int slot, int mask);
    // One frame of both delayed roulettes: the mark steps over the targets, slowing down,
    // rests, and the command goes into the ring with the target it rests on.
    void UpdateDelayedTargets();
    // The cursor of a delayed roulette shown on target 0-9 (party slots, then 4 + monster),
    // and closed.
    void ShowDelayedCursor(int which, int target);
    void CloseDelayedCursor(int which);

    // A delayed roulette: 4 idle, 0 armed, 1 running, 2 resting, 3 closing.
    struct DelayedRoulette {
        int32_t slot = -1;
        int32_t target = -1;
        int32_t state = 4;
        int32_t counter = 0;
        int32_t threshold = 3;
        int32_t current = -1;
    };
    std::array<DelayedRoulette, 2> delayed;

    uint8_t active = 0;
    uint16_t mask = 0;
    uint16_t actingSlot = 0;
    int32_t command = 255;
    uint16_t argument = 0;
    uint8_t selectAllAllowed = 0;
    int32_t rule = -1;
    int32_t scope = -1;
    int32_t kind = -1;
    uint16_t current = 0;
    uint16_t savedArgument = 0;
    uint16_t savedMask = 0;
    // The corner button that switches between one target and all (owned).
    cButtonSelectAll* selectAll = nullptr;
    int32_t rouletteCounter = -1;
    // Cursors 0-9 mark targets 0-9, cursor 10 is the battle code's; two more serve the
    // delayed roulettes. Regions 0-9 lie over the targets.
    std::vector<cTargetCursor*> cursors;
    std::array<cTargetCursor*, 2> delayedCursors = {};
    std::vector<cTapRegion*> regions;
    std::vector<cTargetTap*> taps;
    // One per formation side type 0-3; the current side's is open while selection runs.
    std::array<cRegionSelect*, 4> regionSelects = {};

private:
    // The default target of a kind (0xFFFF none); kind 1 may become 2.
    int DefaultTarget(int& kind, bool markRules) const;
    bool RuleAllows(int scope, int kind, bool markRules) const;
    void ShowCursor(int target);
    // Cursor 0-10 closed; -1 closes all eleven.
    void CloseCursor(int index);
    void MarkTarget(int target, bool updateList);
    void PlaceRegion(int target);
    void CloseRegion(int target);
    void ShowBackground();
    void SetCornerButtons(bool selecting);
    // The own view: opening shows the region select of the current formation side;
    // closing closes every cursor, target region and region select.
    void OpenView();
    void CloseView();
};

// Issues a chosen command for a party slot: with push it goes into the command ring, with
// advance the slot's menu moves on; the command is remembered either way.
void BCmdIssueCommand(int push, int advance, int slot, int command, int argument, int mask, int value, int extra);

// The command palette: the element that owns the sub-windows of commands needing a second
// choice (a spell or item list, a sword technique, the slot reels, a special-move input),
// opens one for the acting slot, watches it every frame and turns its result into target
// selection or an issued command.
class cUiFlbBattleCommonWindowList;
class cUiFlbBattleSpecialMove;
class cUiFlbBattleSlot;
class cUiFlbBattleMotalSwordSelect;
class cUiFlbBattleMotalSwordWait;

class cBattleCommand::cCommandPallete : public cBattleClassAccessor<cBattleCommand> {
public:
    explicit cCommandPallete(cBattleCommand* owner);
    ~cCommandPallete() override;

    // The list, special-move and slot screens; true only when all three exist.
    bool CreateSubScreens();
    void Update();
    void Pause();
    void Resume();
    // Some sub-window is open.
    bool IsSubWindowOpen() const;
    bool IsOpenForSlot(int slot) const;
    bool IsSwordSelectionOpen() const;
    // Opens the sub-window of a command for the slot; false when the command has none or
    // its window does not exist.
    bool OpenSubWindow(int command, int slot, int character, int fresh);
    // The key-mode back inside a magic or equipment list; true when the back stops here.
    bool BackFromList();
    // Closes for the palette-back and return paths; the low byte is 1 when the command's
    // sub-window was opened again (the caller leaves the menus alone).
    int CloseSubWindow(int command, int slot, int character, bool reopen);
    int OpenCommand() const { return openCommand; }
    int OpenSlot() const { return openSlot; }
    void CloseAll(bool resetSlot);
    // The list window takes its current row as decided, or the sword selection stops
    // waiting; answers whether the list's current row can be chosen (-1 no list open).
    int DecideFromBackground();
    void SelectSlotGroup(int cursor);
    void OpenSwordSelect(int slot);
    void StartSwordTechnique(int slot, int technique);
    bool StartSwordCharge(int slot, int technique);
    void DropSwordCharges();
    void DropSwordCharge(int slot);
    void PauseSwordCharge(int slot, bool on);
    // Inventory bookkeeping of an issued command: an item used, a thrown item, a summon.
    void NoteIssuedCommand(int slot, int command, int argument);

    // The command a decided list entry becomes: kind 0 gives 23 while repeating, 25 on the
    // summon tab (mode 3), else 2; -1 for kind 6, which issues nothing; 0 for no kind.
    static int ListKindCommand(int kind, int repeat, int mode);
    // The list kind a command opens (-1 none; commands 7, 10 and 15 open other windows).
    static int CommandListKind(int command);

    cUiFlbBattleCommonWindowList* listWindow = nullptr;
    cUiFlbBattleSpecialMove* specialMove = nullptr;
    cUiFlbBattleSlot* slotReel = nullptr;
    cUiFlbBattleMotalSwordSelect* swordSelect = nullptr;
    std::array<cUiFlbBattleMotalSwordWait*, 4> swordWait = {};
    int32_t rememberedTechnique = -1;
    uint8_t active = 0;
    int16_t openSlot = -1;
    int32_t openCommand = 255;
    uint8_t reelPaused = 0;

private:
    int32_t listHandle = -1;
    int32_t specialHandle = -1;
    int32_t slotHandle = -1;
    void CloseSwordSelect();
    void HandOffList();
    void HandOffSword();
    void UpdateSwordCharges();
};

// ---- buttons -------------------------------------------------------------------------------

// The corner buttons and the palette-back button: the button screen with its tap, and a
// focus-effect screen shown while pressed.
struct BCmdButtonLayout {
    int buttonRow;
    uint32_t buttonPriority;
    int focusRow;
    uint32_t focusPriority;
    const char* anchor;  // of the press effect
    int group;
    uint32_t keyMask;
    // The focus effect doubles as the tap's press effect (else the button shows it itself).
    bool pressEffect = true;
};

class cBattleCommandButton : public cBattleClassAccessor<cBattleCommand> {
public:
    class cView : public cBattleCommandViewBase<cBattleCommandButton> {
    public:
        using cBattleCommandViewBase<cBattleCommandButton>::cBattleCommandViewBase;
        bool Create() override;
        cBattleCommandViewBase<cView> focus{this};
    };
    class cControl : public cBattleClassAccessor<cBattleCommandButton> {
    public:
        class cTapEvent : public cBattleCommandViewTapEvent::TapEvent {
        public:
            explicit cTapEvent(cControl* owner) : owner(owner) {}
            void OnTapDown(int id) override;
            void OnTapUp(int id) override;
            int OnTapDecide(int id) override;
            cControl* owner;
        };
        using cBattleClassAccessor<cBattleCommandButton>::cBattleClassAccessor;
        cTapEvent tapEvent{this};
    };

    cBattleCommandButton(cBattleCommand* owner, const BCmdButtonLayout& layout);
    ~cBattleCommandButton() override;

    // The tap group of the button on or off.
    void SetGroupEnabled(bool on) const;
    // Usable or not (the return and palette-back buttons): the active flag, the tap group,
    // and the button shown with input or hidden.
    void SetActive(bool on);
    // Shows the "on" or "off" icon.
    virtual void ShowIcon(bool on);
    // What a decided tap does.
    virtual void Decide() {}
    // What a press does: by default, while the battle is paused, the press is released at
    // once (when the button says so).
    virtual void Press(int id);
    // What the end of a press does.
    virtual void Release() {}
    // Whether a press while paused is released at once.
    virtual bool ReleasesWhilePaused() const { return true; }
    // Instances of the other button of the same corner, hidden on this button's screen.
    virtual void HideOtherInstances() {}
    // Places the focus effect after creation.
    virtual void PlaceFocus() {}

    const BCmdButtonLayout layout;
    uint8_t on = 0;
    uint8_t available = 0;
    uint8_t active = 0;
    cView* view;
    cControl* control;
};

class cBattleCommand::cButtonAuto : public cBattleCommandButton {
public:
    explicit cButtonAuto(cBattleCommand* owner);
    void ShowIcon(bool on) override;
    void Decide() override;
    void HideOtherInstances() override;
    void PlaceFocus() override;
};

class cBattleCommand::cButtonEscape : public cBattleCommandButton {
public:
    explicit cButtonEscape(cBattleCommand* owner);
    void ShowIcon(bool on) override;
    void Decide() override;
    void HideOtherInstances() override;
    void PlaceFocus() override;
    // Flips escape and shows its icon (a decided tap, or a long swipe).
    void Toggle();
};

class cBattleCommand::cButtonReturn : public cBattleCommandButton {
public:
    explicit cButtonReturn(cBattleCommand* owner);
    void Decide() override;
    void HideOtherInstances() override;
};

class cBattleCommand::cButtonCmdPltBack : public cBattleCommandButton {
public:
    explicit cButtonCmdPltBack(cBattleCommand* owner);
    void Decide() override;
    bool ReleasesWhilePaused() const override { return false; }
    void PlaceFocus() override;
};

// Switches target selection between one target and all targets, where the command allows
// it; its refused face greys the button out and answers a tap with the refusal sound.
class cBattleCommand::cButtonSelectAll : public cBattleCommandButton {
public:
    explicit cButtonSelectAll(cBattleCommand* owner);
    // The icon of all targets (true) or one (false), kept as the mode.
    void ShowIcon(bool all) override;
    // The allowed or refused face: input and tap, the grey cover and the decide sound.
    void ShowAllowed(bool allowed);
    bool IsFocusShown() const { return view->focus.IsShownWithInput(); }
    void Press(int id) override;
    void Release() override;
    void Decide() override;
    bool ReleasesWhilePaused() const override { return false; }
    void HideOtherInstances() override;

    // 0 one target, 1 all targets.
    uint8_t mode = 0;

private:
    void CloseFocus();
};

// Per-frame visibility of the auto and escape buttons under the corner-button block.
void BCmdUpdateCornerButton(cBattleCommandButton& button);
void BCmdUpdateBackButton(cBattleCommandButton& button);

// ---- tap regions and background taps -------------------------------------------------------

class cBattleCommand::cTapRegion : public cBattleClassAccessor<cBattleCommand> {
public:
    class cView : public cBattleCommandViewBase<cTapRegion> {
    public:
        cView(cTapRegion* owner, int priorityValue) : cBattleCommandViewBase<cTapRegion>(owner), priorityValue(priorityValue) {}
        bool Create() override;
        int32_t priorityValue;
        int32_t layoutIndex = -1;
    };

    cTapRegion(cBattleCommand* owner, int priorityValue);
    ~cTapRegion() override;

    cBattleClassAccessor<cTapRegion>* model;
    cView* view;
    cBattleClassAccessor<cTapRegion>* control;
};

// The fixed areas over the party half and the monster half of the battle picture for one
// formation side type: open while target selection runs, so that a tap on either half
// that misses every target region is taken here and goes nowhere.
class cBattleCommand::cRegionSelect : public cBattleCommandViewBase<cBattleCommand> {
public:
    class TapEventBackGround : public cBattleCommandViewTapEvent::TapEvent {
    public:
        explicit TapEventBackGround(cRegionSelect* owner) : owner(owner) {}
        cRegionSelect* owner;
    };

    cRegionSelect(cBattleCommand* owner, int sideType) : cBattleCommandViewBase<cBattleCommand>(owner), sideType(sideType) {}
    // Its area taps go before the screen.
    ~cRegionSelect() override;
    // The side's screen at the root, its areas registered without sounds and their frames
    // hidden; left closed. False when the screen could not be made.
    bool Create() override;

    std::vector<int32_t> partyTaps;
    std::vector<int32_t> monsterTaps;
    TapEventBackGround tapEvent{this};
    int32_t sideType;
};

class cBattleCommand::cBackGroundTapControl : public cBattleCommandViewTapEvent::TapEvent,
                                              public cBattleClassAccessor<cBattleCommand> {
public:
    explicit cBackGroundTapControl(cBattleCommand* owner) : cBattleClassAccessor<cBattleCommand>(owner) {}
    void OnTapDown(int id) override;
    int OnTapDecide(int id) override;
    virtual void TrackDrag();
    virtual void CheckTouchCount();

    uint8_t swipeEnabled = 1;
    uint8_t singleTouch = 1;
    int32_t startX = 0, startY = 0;
    float greatestMeasure = 0.0f;
};

// ---- the root's model, view and control ----------------------------------------------------

class cBattleCommand::cModel : public cBattleClassAccessor<cBattleCommand> {
public:
    explicit cModel(cBattleCommand* owner);
    ~cModel() override;

    std::array<int32_t, 4> slotCharacter = {255, 255, 255, 255};
    std::array<cCharMenu*, 4> charMenus = {};
    cSelectTarget* selectTarget = nullptr;
    cBattleCommandActionWindow* actionWindow = nullptr;
    cBattleCommandEventWindow* eventWindow = nullptr;
    cCommandPallete* palette = nullptr;
    cButtonEscape* escapeButton = nullptr;
    cButtonAuto* autoButton = nullptr;
    cButtonReturn* returnButton = nullptr;
    cButtonCmdPltBack* paletteBackButton = nullptr;
    cUiFlbBattlePauseIcon* pauseIcon = nullptr;
    std::array<cBackGroundTapControl*, 5> backgroundTaps = {};
    std::array<cTapRegion*, 5> tapRegions = {};
    cBaseTexture* autoIconTexture = nullptr;
    cBaseTexture* escapeIconTexture = nullptr;
    uint8_t gfxIdleLast = 0;
    std::array<uint8_t, 4> statusOutLast = {};
    std::array<uint8_t, 4> removedOnce = {};
    std::deque<int32_t> readyQueue;
    int32_t tappedSlot = -1;
    int32_t activeSlot = -1;

    // ---- the ready queue and auto-battle
    int QueueFront() const;
    void QueueRemove(int slot);
    void QueueAppend(int slot);
    void QueueEnsure(int slot);
    void QueueToFront(int slot);
    void OnMenuDone(int slot);
    void ActivateNext(bool autoIssue);
    void SetActiveSlot(int slot);
    void ProcessReadyQueue();
    void ActivateReadyOrAuto();
    void PruneReadyQueue();
    bool AllMenusNotUsable() const;
    bool NoQueuedMenuUsable() const;
    void RestoreCursors(int slot, bool keyMode);
    // Repairs a copy of the slot's remembered command; with fix stores it back. False for
    // the commands 7, 15 and 255, which are never issued automatically.
    bool ValidateRememberedCommand(int slot, BCmdCommandRecord& record, bool fix);
    void RepairTargetWord(int slot, int which, BCmdCommandRecord& record, BCmdTargetFlags& flags);
    void DefaultTargetMask(int slot, BCmdCommandRecord& record, const BCmdTargetFlags& flags);
    BCmdTargetFlags FillTargetFlags(int slot, const BCmdCommandRecord& record) const;
    bool IsArgumentValid(int slot, const BCmdCommandRecord& record) const;
    int ReelResult() const;

private:
    bool Command14Branch(int slot, BCmdCommandRecord& record, bool fix);
    int TargetWord(int slot, int word, int kind, int scope) const;
    void StoreFlags(int slot, const BCmdTargetFlags& flags);
    void AutoIssue(int slot);
};

class cBattleCommand::cView : public cBattleCommandViewBase<cBattleCommand> {
public:
    using cBattleCommandViewBase<cBattleCommand>::cBattleCommandViewBase;
    ~cView() override;
    // Screen 104 at the root and the character portraits; answers true.
    bool Create() override;

    std::vector<cBaseTexture*> portraits;
};

class cBattleCommand::cControl : public cBattleClassAccessor<cBattleCommand> {
public:
    using cBattleClassAccessor<cBattleCommand>::cBattleClassAccessor;
    // Target selection given up (built with target selection).
    void CancelTargetSelection();
};

// ---- manager -------------------------------------------------------------------------------

struct BattleCommandManager {
    cBattleCommand* command = nullptr;
    uint8_t hasRun = 0;
    int32_t mode = 0;
    int32_t state = 0;
    cUiFlbBattleTutorial* tutorialScreen = nullptr;
    int32_t tutorialHandle = -1;
    uint8_t paused = 0;
    uint8_t pausedLastFrame = 0;
    uint8_t firstReadyDone = 0;
    uint8_t pauseRequested = 0;
    uint8_t actionFlag = 0;
    uint8_t cornerOverride = 0;
};

BattleCommandManager* BCmdManagerGet();
cBattleCommand* BCmdGetCommand();
void BCmdRequestPause();
int BCmdIsResumeBlocked();
void BCmdSetTutorialRequest(int on);
int BCmdGetTutorialRequest();
void BCmdAddPauseExclusion(int handle);
void BCmdRemovePauseExclusion(int handle);
// The remembered commands of the party cleared (command 254) and auto-battle off.
void BCmdResetRememberedCommands();
