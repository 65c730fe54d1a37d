// Command buttons of the character menus: what an entry shows and what deciding it starts.
#include "battle_ui/command_button.h"

#include <cstring>
#include <vector>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/parts/battle_views.h"
#include "battle_ui/parts/command_sub_windows.h"
#include "store/buttons.h"
#include "store/param_record.h"
#include "battle_ui/char_menu_tables.h"
#include "store/menu_game_data.h"
#include "sound/sound_bridge.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"

namespace {

using Button = cBattleCommand::cCommandButton;

// Index into tapRegions of the region that Decide opens when an entry is decided in a ready slot.
constexpr int kAllSelectRegion = 4;
// Handed to StartForCommand in place of a slot when the command has no target set beforehand; the
// kTargetSelf commands pass the acting slot instead.
constexpr int kNoTarget = 0xFFFF;
constexpr int kMemberCommand = 240;
// Message number of the first party label: subtracting it gives the member number, so message 6090
// is member 4. SetLabel looks up numbers below 16 in the game data.
constexpr int kPartyLabels = 6086;
constexpr int kMonsterLabels = 6844;
constexpr int kSpellLabels = 6472;
// Still a valid index into kIcons, so choosing it shows the instance at place 7 and hides the
// other eight. Target entries use it.
constexpr int kNoIcon = 7;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0xFF808080;
constexpr const char* kCommandLabel = "MES_LC_h_com_mes_Ins0000";
constexpr const char* kNameLabel = "MES_CC_h_mon_mes_Ins0000";
constexpr const char* kDisabledImage = "IMG_Btn_022_Off_Ins0000";
// Ceiling for the buffer in BCmdMessageText. Starting from 64 and doubling, the size reaches
// exactly 4096 after six steps, and the text read then is accepted whatever its length.
constexpr size_t kLongestText = 4096;

constexpr int kMemberIcon = 8;
// Indexed by icon kind: SetIcon shows the matching instance and hides the rest, so the order must
// agree with the kinds that the model passes, kNoIcon at 7 and kMemberIcon at 8 included.
constexpr const char* kIcons[9] = {
    "IMG_Ico_BattleCom_Fight_00_Ins0000",   "IMG_Ico_BattleCom_Original_00_Ins0000",
    "IMG_Ico_BattleCom_Magic_00_Ins0000",   "IMG_Ico_BattleCom_Item_00_Ins0000",
    "IMG_Ico_BattleCom_Defense_00_Ins0000", "IMG_Ico_BattleCom_Equip_00_Ins0000",
    "IMG_Ico_BattleCom_Change_00_Ins0000",  "IMG_ErasingParts_Ins0000",
    "IMG_Ico_BattleCom_Menber_00_Ins0000",
};

bool AutoBattle() { return cMobileAdditionalParam::GetInstance()->Options().IsAutoBattle(); }

bool NewLayout(const cBattleCommand::cCharMenu& menu) { return menu.owner->newLayout != 0; }

// Without a target selection the scope is 0, which BCmdTapStyleFor treats like any scope outside 1
// to 3.
int Scope(const cBattleCommand& tree) {
    const cBattleCommand::cSelectTarget* target = tree.model->selectTarget;
    return target != nullptr ? target->Scope() : 0;
}

// How a decided command of the slot is handled; the palette's sub-windows of the sword
// techniques, the special move and the slot reels are left with the return button.
enum class Handling { kTarget, kTargetSelf, kPalette, kPaletteWithReturn, kIssue, kMember, kNone };

// Decide switches on this result, so a new command number has to be listed here to have any
// effect: unlisted ones fall to kNone and start nothing.
Handling HandlingOf(int command) {
    switch (command) {
        case 0: case 5: case 6: case 13: case 14: case 17: case 18: case 22: case 24: case 25: case 26: case 27:
        case 28: return Handling::kTarget;
        case 3: case 4: case 11: return Handling::kTargetSelf;
        case 1: case 2: case 8: case 9: case 12: case 16: case 19: case 23: case 29: case 30: return Handling::kPalette;
        case 7: case 10: case 15: return Handling::kPaletteWithReturn;
        case 20: case 21: return Handling::kIssue;
        case kMemberCommand: return Handling::kMember;
        default: return Handling::kNone;
    }
}

// The next ready member takes the list, its cursors restored.
void ChangeMember(cBattleCommand& tree) {
    cBattleCommand::cModel& m = *tree.model;
    m.ProcessReadyQueue();
    // A negative front means that no member is waiting after the queue was processed; the list
    // then stays as it is.
    const int front = m.QueueFront();
    if (front >= 0) m.RestoreCursors(front, AppIsKeyInputMode() != 0);
}

// Drops a trailing UTF-8 sequence that lost its end bytes.
void DropIncompleteTail(std::string& text) {
    size_t lead = text.size();
    int continuation = 0;
    while (lead > 0 && (static_cast<uint8_t>(text[lead - 1]) & 0xC0) == 0x80 && continuation < 3) --lead, ++continuation;
    if (lead == 0) return;
    const uint8_t first = static_cast<uint8_t>(text[lead - 1]);
    const int length = first < 0x80 ? 1 : (first & 0xE0) == 0xC0 ? 2 : (first & 0xF0) == 0xE0 ? 3 : (first & 0xF8) == 0xF0 ? 4 : 1;
    // Here lead is one past the lead byte, so cutting to lead - 1 removes the lead byte together
    // with its continuation bytes.
    if (length > continuation + 1) text.resize(lead - 1);
}

}  // namespace

// Fetches a message of unknown length by reading into a growing buffer. With 64 bytes, a text of
// 62 is accepted, while one of 63 leaves no spare byte and is read again with 128. The reader must
// respect the size it is given.
std::string BCmdMessageText(int message, void (*read)(int, char*, int)) {
    std::vector<char> buffer(64);
    for (;;) {
        buffer.assign(buffer.size(), '\0');
        read(message, buffer.data(), static_cast<int>(buffer.size()));
        // Forces a terminator whatever the reader wrote, so strlen below cannot run past the
        // buffer.
        buffer.back() = '\0';
        const size_t length = std::strlen(buffer.data());
        // A text that filled the buffer may have been cut: read again with room to spare.
        if (length + 1 < buffer.size() || buffer.size() >= kLongestText) {
            std::string text(buffer.data(), length);
            // A text cut by the size limit may end in the middle of a character, and that fragment
            // must not reach the label.
            DropIncompleteTail(text);
            return text;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Returns 0 or 1, or -1 for an unknown mode, which makes SetTapStyleFor keep the present style.
// Scopes 1 to 3 normally give 0 and others 1, but one formation side turns scope 1 into 1: in mode
// 1, scope 1 gives 1 on side 3 and 0 on side 2; in modes 2 and 3 it is side 2 that gives 1.
int BCmdTapStyleFor(int mode, int scope, int formationSide) {
    const int byScope = scope >= 1 && scope <= 3 ? 0 : 1;
    switch (mode) {
        case 0:
        case 4: return 0;
        case 1: return formationSide == 3 && scope == 1 ? 1 : byScope;
        case 2:
        case 3: return formationSide == 2 && scope == 1 ? 1 : byScope;
        case 5: return byScope;
        default: return -1;
    }
}

// ---- the button ----------------------------------------------------------------------------

Button::cCommandButton(cCharMenu* owner)
    : cBattleClassAccessor<cCharMenu>(owner), model(new cModel(this)), view(new cView(this)), control(new cControl(this)) {}

Button::~cCommandButton() {
    delete model;
    delete control;
    delete view;
}

// The tap style depends on the kind and on the target scope at this moment, and is worked out
// again when the kind changes. The setters call this before they store the entry's own values.
void Button::cModel::ChangeKind(int newKind) {
    if (kind != newKind) owner->view->SetTapStyleFor(newKind, Scope(*owner->owner->owner));
    kind = newKind;
}

// Compares with the last values shown so that refilling a list with the same entries does not
// touch the screen or read the message text again.
void Button::cModel::SetIconAndLabel(int newIcon, int newLabel) {
    if (newIcon != icon) owner->view->SetIcon(newIcon);
    if (newLabel != label) owner->view->SetLabel(newLabel);
    icon = newIcon;
    label = newLabel;
}

void Button::cModel::SetCommand(int command, int v, int t) {
    if (kind == kCommand && id == command) return;
    ChangeKind(kCommand);
    SetIconAndLabel(BCmdCommandIconKind(command), BCmdCommandLabelMessage(command));
    id = command;
    value = static_cast<uint8_t>(v);
    targeting = static_cast<uint8_t>(t);
}

void Button::cModel::SetPartyMember(int slot, int character) {
    if (kind == kPartyMember && id == character) return;
    // A fallen member gets a kind of its own, which affects the tap style and lets OnTapCancel
    // address it under a different target kind from a standing member.
    ChangeKind(BCmdIsFallenTarget(slot) ? kFallenMember : kPartyMember);
    SetIconAndLabel(kNoIcon, BCmdKind1MessageId(character));
    targetIndex = slot;
    id = character;
}

void Button::cModel::SetMonster(int monster, int monsterId) {
    // The index is compared as well as the id, since two monsters in a battle can share an id and
    // still be different targets.
    if (kind == kMonster && id == monsterId && targetIndex == monster) return;
    ChangeKind(kMonster);
    SetIconAndLabel(kNoIcon, BCmdKind2MessageId(monsterId));
    targetIndex = monster;
    id = monsterId;
}

void Button::cModel::SetSubEntry(int spell, int v, int t) {
    if (kind == kSubListSpell && id == spell) return;
    ChangeKind(kSubListSpell);
    SetIconAndLabel(BCmdKind4IconKind(spell), BCmdKind4MessageId(spell));
    id = spell;
    value = static_cast<uint8_t>(v);
    targeting = static_cast<uint8_t>(t);
}

// ---- the view ------------------------------------------------------------------------------

void Button::cView::SetTapStyleFor(int mode, int scope) {
    const int style = BCmdTapStyleFor(mode, scope, BCmdFormationSide());
    if (style >= 0) tapStyle = style;
}

void Button::cView::SetIcon(int kind) {
    cBattleCommandUi* s = Screen();
    if (s == nullptr) return;
    // Visits all nine instances on each call, so no earlier icon is left showing. A kind outside 0
    // to 8 matches none and hides them all.
    for (int i = 0; i < 9; ++i) {
        if (i == kind) {
            s->IncludeInstance(kIcons[i]);
            s->ShowInstance(kIcons[i]);
        } else {
            s->HideInstance(kIcons[i]);
            s->ExcludeInstance(kIcons[i]);
        }
    }
    // The New layout's member button shows its icon in place of the command label.
    if (!NewLayout(*owner->owner)) return;
    if (kind == kMemberIcon) s->HideInstance(kCommandLabel);
    else s->ShowInstance(kCommandLabel);
}

// The message's kind picks one of two text instances, and the other is hidden so that a reused
// button does not show both. Party labels are replaced by the name held in the game data when
// there is one; otherwise the message text stays.
void Button::cView::SetLabel(int message) {
    cBattleCommandUi* s = Screen();
    if (s == nullptr) return;
    std::string text = BCmdMessageText(message, UiMesGetText);
    const int kind = BCmdMessageKind(message);
    const int member = message - kPartyLabels;
    if (kind == 1 && member < 16) {
        if (MenuGameData* data = MenuGameData::Get()) {
            for (int e = 0; e < 16; ++e) {
                // The first byte of a record holds the member number, so records are searched for
                // it rather than indexed by it. The search ends at the first match, even if that
                // record yields no name.
                const uint8_t* record = data->Record(e);
                if (record == nullptr || record[0] != member) continue;
                if (const char* name = data->Name(e)) text = name;
                break;
            }
        }
    }
    const char* shown = kind == 0 ? kCommandLabel : kNameLabel;
    s->HideInstance(kind == 0 ? kNameLabel : kCommandLabel);
    s->ShowInstance(shown);
    s->SetInstanceText(shown, text.c_str());
    // The colour follows the current state, so a disabled button that gets a new label remains
    // grey.
    s->SetInstanceTextColour(shown, enabled != 0 ? kWhite : kGrey);
}

void Button::cView::SetEnabled(bool on) {
    if (on == IsEnabled()) return;
    // During auto battle a button can be disabled but not enabled; the stored state stays off as
    // well, so a later call is not mistaken for a repeat.
    if (on && AutoBattle()) return;
    enabled = on ? 1 : 0;
    cBattleCommandUi* s = Screen();
    if (s == nullptr) return;
    s->SetInstanceTextColour(kCommandLabel, on ? kWhite : kGrey);
    s->SetInstanceTextColour(kNameLabel, on ? kWhite : kGrey);
    if (on) s->HideInstance(DisabledImageName());
    else s->ShowInstance(DisabledImageName());
    // Buttons without a private focus keep their tap while disabled, so OnTapDecide still runs for
    // them and can answer with the refused sound.
    if (!HasPrivateFocus()) return;
    // The member button's tap follows its state, and so does its table's special entry.
    if (on) s->EnableTap(tapId);
    else s->DisableTap(tapId);
    if (auto* table = dynamic_cast<cTapGroupNewCharaMenuListTable*>(owner->owner->model->Table()))
        table->SetSpecialEnabled(on);
}

void Button::cView::SetShown(bool on) {
    cBattleCommandUi* s = Screen();
    if (s == nullptr) return;
    if (on) s->Open();
    else s->Close();
}

// Input is switched together with visibility, so a hidden button does not go on taking input.
void Button::cView::SetVisible(bool on) {
    cBattleCommandUi* s = Screen();
    if (s == nullptr) return;
    if (on) {
        s->EnableInputOnce();
        s->Show();
    } else {
        s->DisableInputOnce();
        s->Hide();
    }
}

// ---- the control ---------------------------------------------------------------------------

void Button::cControl::Decide() {
    cCommandButton& button = *owner;
    cBattleCommand::cCharMenu& menu = *button.owner;
    cBattleCommand& tree = *menu.owner;
    cBattleCommand::cModel& m = *tree.model;
    const cModel& entry = *button.model;
    const int slot = menu.slot;
    // A slot that is not ready cannot issue anything, but its member button still works, so the
    // player can pass the list on to the next ready member.
    if (!menu.IsSlotReady()) {
        if (entry.kind == kCommand && entry.id == kMemberCommand) ChangeMember(tree);
        return;
    }
    // Common to all entries of a ready slot: the region is opened and the palette's windows closed
    // before the branches below, so a sub-window opened by a palette command comes after the
    // closing and is not shut by it.
    m.tapRegions[kAllSelectRegion]->view->Open();
    tree.UpdateTapRegions(true);
    m.palette->CloseAll(false);
    cBattleCommand::cSelectTarget& target = *m.selectTarget;
    // What remains here are the target entries. They complete a choice begun earlier, so the
    // entry's id goes to the target selection and no new command is started.
    if (entry.kind != kCommand && entry.kind != kSubListSpell) {
        target.DecideTarget(entry.id);
        return;
    }
    if (entry.kind == kSubListSpell) {
        // The entry's id is a spell, not a command number, so it must not reach HandlingOf. It
        // becomes the argument of command 2, and target selection starts for it.
        target.SetPendingCommand(2, entry.id);
        target.StartForCommand(slot, entry.targeting, kNoTarget);
        return;
    }
    const int command = entry.id;
    switch (HandlingOf(command)) {
        case Handling::kTarget:
        case Handling::kTargetSelf:
            target.SetPendingCommand(command, 0);
            // The last argument separates the two cases: kTargetSelf passes the acting slot, for
            // example 1 for slot 1, and kTarget passes kNoTarget.
            target.StartForCommand(slot, entry.targeting, HandlingOf(command) == Handling::kTargetSelf ? slot : kNoTarget);
            break;
        case Handling::kPaletteWithReturn:
            // The palette issues the command itself (the sword technique as command 7); the
            // return button backs out of this command's sub-window, not of what target
            // selection last had pending (after a two-spell cast, the spell list again).
            target.SetPendingCommand(command, 0);
            [[fallthrough]];
        case Handling::kPalette:
            // The return button backs out to this slot's menu, not to the one that chose a
            // target last.
            target.SetActingSlot(slot);
            // A list opened from the menu starts afresh: no pick of a two-spell cast is
            // pending, and the cursor goes where cursor memory says.
            m.palette->OpenSubWindow(command, slot, menu.character, 1);
            // While the sub-window is open no menu keeps its field areas; Focus adds them again
            // later. A menu whose character is 255 skips the area mode but still gives up its
            // areas.
            for (cBattleCommand::cCharMenu* other : m.charMenus) {
                if (other->character != 255) other->SetAreaMode(1);
                other->RemoveFieldAreas();
            }
            // Records which slot and command the open sub-window belongs to.
            m.palette->openSlot = static_cast<int16_t>(slot);
            m.palette->openCommand = command;
            break;
        case Handling::kIssue: BCmdIssueCommand(1, 1, slot, command, 0, 0, 0, 0); break;
        case Handling::kMember: ChangeMember(tree); break;
        case Handling::kNone: break;
    }
}

// ---- screens, the shared focus and taps ----------------------------------------------------

namespace {

constexpr int kButtonRow = 106;
constexpr int kNewButtonRow = 147;
constexpr int kFocusRow = 122;
constexpr int kNewFocusRow = 150;
constexpr uint32_t kButtonPriority = 0x800190;
constexpr uint32_t kFocusPriority = 0x800191;
constexpr uint32_t kTapPriority = 0x800180;
constexpr uint32_t kYellow = 0xFFF8D800;
constexpr int kSoundDecide = 356;
constexpr int kSoundRefused = 358;
constexpr int kFirstCharMenuGroup = 11;
constexpr int kMemberEntry = 7;

using SharedFocus = cBattleCommandViewBase<Button::cView>;
// One focus frame serves the buttons of all menus. The first CreateButton makes it, g_viewCount
// counts the buttons using it, and the last view to go deletes it.
SharedFocus* g_sharedFocus = nullptr;
int g_viewCount = 0;
// The menu whose button the shared focus was last anchored to.
const cBattleCommand::cCharMenu* g_focusMenu = nullptr;

bool ListWindowOpen(const cBattleCommand& tree) {
    const cBattleCommand::cCommandPallete* palette = tree.model->palette;
    return palette != nullptr && palette->listWindow != nullptr && palette->listWindow->IsOpen();
}

}  // namespace

int BCmdSharedFocusHandle() { return g_sharedFocus != nullptr ? g_sharedFocus->handle : -1; }

void BCmdOpenSharedFocus() {
    if (g_sharedFocus != nullptr) g_sharedFocus->Open();
}

Button::cView::~cView() {
    if (g_sharedFocus == nullptr) return;
    // When the last user goes, the pointer, the anchored menu and the count are all reset, so the
    // next CreateButton builds a new focus and no stale menu pointer is compared in IsFocusedIn.
    if (--g_viewCount <= 0) {
        delete g_sharedFocus;
        g_sharedFocus = nullptr;
        g_focusMenu = nullptr;
        g_viewCount = 0;
    }
}

const char* Button::cView::FocusAnchorName() const {
    return NewLayout(*owner->owner) ? "COMMON_Common_anime_Btn_030_On_Ins0000" : "COMMON_Common_anime_Btn_022_On_Ins0000";
}

const char* Button::cView::DisabledImageName() const {
    return NewLayout(*owner->owner) ? "IMG_Btn_030_Off_Ins0000" : kDisabledImage;
}

// Needs the menu's window to exist already, because both the button and the shared focus attach to
// its handle. A false return means the button's own screen could not be made; a failed tap leaves
// tapId unset and does not fail the call.
bool Button::cView::CreateButton(bool member) {
    cCharMenu& menu = *owner->owner;
    const bool fresh = NewLayout(menu);
    const int window = menu.view->handle;
    const char* anchor = menu.view->GetButtonAnchorName();
    if (g_sharedFocus == nullptr) {
        auto* focus = new SharedFocus(this);
        if (focus->CreateScreen(fresh ? kNewFocusRow : kFocusRow, window, fresh ? anchor : nullptr, kFocusPriority)) {
            focus->Screen()->Update();
            focus->Screen()->Close();
        }
        // Stored even when its screen could not be created, so later buttons do not try again;
        // users of the focus therefore check Screen() before using it.
        g_sharedFocus = focus;
        g_viewCount = 0;
    }
    ++g_viewCount;
    if (!CreateScreen(fresh ? kNewButtonRow : kButtonRow, window, anchor, kButtonPriority)) return false;
    cBattleCommandUi* s = Screen();
    if (fresh && member) {
        // Attached to this button's own screen rather than the menu window, so it stays with the
        // member button while the shared focus moves among the others.
        if (privateFocus.CreateScreen(kNewFocusRow, handle, "COMMON_Common_anime_Btn_030_On_Ins0000", kFocusPriority)) {
            cBattleCommandUi* f = privateFocus.Screen();
            f->Update();
            f->Close();
            f->SetFlag200(false);
        }
        tapStyle = 2;
    }
    s->Update();
    // Comes after the private focus is created and tapStyle is settled, since both are handed over
    // at registration.
    const int id = UiAddTapEx(handle, tapStyle, "TAP_Ins0000", privateFocus.handle, -1, handle, kNameLabel, kYellow);
    if (id >= 0) {
        UiSetTapPriority(handle, id, kTapPriority);
        UiSetTapSounds(handle, id, kUiNoSound, kUiNoSound, kUiNoSound);
        tapId = id;
    }
    // Keeps the style the tap was registered with, because SetTapStyleFor can change tapStyle
    // afterwards without touching the tap.
    registeredStyle = tapStyle;
    s->ClearInstanceAlphaFlag(kCommandLabel);
    s->ClearInstanceAlphaFlag(kNameLabel);
    s->listener = &owner->control->tapEvent;
    SetIcon(0);
    SetLabel(kMonsterLabels);
    SetLabel(6150);
    SetEnabled(false);
    SetVisible(false);
    if (!fresh) {
        s->SetScissor(window, "SCISSOR_Ins0000", window, "SCISSOR_Ins0001", 0, 0);
        // A tap that scrolled the list does not fire.
        if (tapId >= 0) s->SetTapScrollLink(tapId, &menu.model->list, kUiTapWatchScroll);
    }
    return true;
}

// The shared focus being visible is not enough, as it may sit on another menu's button;
// g_focusMenu tells which menu it was last moved to.
bool Button::cView::IsFocusedIn(const cCharMenu* menu) const {
    return g_sharedFocus != nullptr && g_sharedFocus->IsShownWithInput() && g_focusMenu == menu;
}

void Button::cView::ShowPrivateFocus(bool on) {
    if (cBattleCommandUi* f = privateFocus.Screen()) {
        if (on) f->Open();
        else f->Close();
    }
}

// Moves the shared focus onto this button and brings the tap groups and touch areas into line with
// it. Does nothing during auto battle, while the sword selection is open, or for a New layout
// button that has a focus of its own.
void Button::cView::Focus() {
    cCharMenu& menu = *owner->owner;
    cBattleCommand& tree = *menu.owner;
    if (AutoBattle()) return;
    if (tree.model->palette != nullptr && tree.model->palette->IsSwordSelectionOpen()) return;
    if (NewLayout(menu) && HasPrivateFocus()) return;
    if (g_sharedFocus != nullptr) {
        g_sharedFocus->Open();
        if (cBattleCommandUi* f = g_sharedFocus->Screen()) {
            f->AnchorTo(Screen(), FocusAnchorName());
            const int window = menu.view->handle;
            // Clips the focus to the menu window's scissor instances; set on each move because the
            // frame may come from another menu's window.
            f->SetScissor(window, "SCISSOR_Ins0000", window, "SCISSOR_Ins0001", 0, 0);
        }
        g_focusMenu = &menu;
    }
    // Each slot has its own tap group, counted from 11, so slot 2 uses group 13.
    const int group = kFirstCharMenuGroup + menu.slot;
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    if (groups != nullptr) groups->SetGroupCursor(group, entryIndex);
    // With a list window open, the cursor of this menu's group is still remembered, but the
    // current group is left alone so that input is not taken from the list.
    if (!ListWindowOpen(tree)) {
        if (groups != nullptr) groups->SetCurrentGroup(group);
        menu.ShowWaitingFocus();
    }
    // Every menu takes the others' areas first, then the focused menu adds its own field area.
    for (cCharMenu* m : tree.model->charMenus) m->model->AddOtherMenuAreas();
    menu.model->AddFieldArea();
}

void cBattleCommand::CloseCommandButtonFocus() {
    if (g_sharedFocus != nullptr) g_sharedFocus->Close();
}

// Stops both the input and the screen of the shared focus; unlike closing it, this keeps its place
// for when the pause ends.
void cBattleCommand::SetCommandButtonFocusPaused(bool paused) {
    if (g_sharedFocus == nullptr) return;
    if (paused) g_sharedFocus->DisableInput();
    else g_sharedFocus->EnableInput();
    if (cBattleCommandUi* f = g_sharedFocus->Screen()) f->SetPaused(paused);
}

bool cBattleCommand::IsCommandButtonFocusShown() const {
    return g_sharedFocus != nullptr && g_sharedFocus->IsShownWithInput();
}

// ---- taps ----------------------------------------------------------------------------------

void Button::cControl::TapEvent::OnTapDown(int) {
    cCommandButton& button = *owner->owner;
    cCharMenu& menu = *button.owner;
    if (!menu.IsSlotReady() || !BCmdIsBattleGfxIdle() || AutoBattle()) return;
    int entry = 0;
    // The tap event knows its button but not its place in the list, and SelectEntry needs the
    // place, so it is searched for here.
    for (int i = 0; i < static_cast<int>(menu.model->buttons.size()); ++i)
        if (menu.model->ButtonAt(i) == &button) {
            entry = i;
            break;
        }
    // In the New layout the member button's private focus is separate from the shared one, so it
    // has to be put out when another button is pressed, or two frames would show.
    if (NewLayout(menu) && !button.view->HasPrivateFocus())
        if (cCommandButton* member = menu.model->ButtonAt(menu.PositionOf(kMemberEntry))) member->view->ShowPrivateFocus(false);
    menu.control->SelectEntry(entry);
}

// Returns the cursor to the entry held in savedCursor if that button is still shown and takes
// input. The shared focus is closed first, then the cursor is set and the earlier button focused.
void Button::cControl::TapEvent::OnTapUp(int) {
    cCommandButton& button = *owner->owner;
    cCharMenu& menu = *button.owner;
    if (button.view->HasPrivateFocus()) return;
    const int saved = button.model->savedCursor;
    if (saved < 0 || saved > 10) return;
    cCommandButton* before = menu.model->ButtonAt(saved);
    if (before == nullptr || !before->view->IsShownWithInput()) return;
    menu.owner->CloseCommandButtonFocus();
    menu.model->SetCursorClamped(saved);
    before->view->Focus();
}

void Button::cControl::TapEvent::OnTapCancel(int) {
    if (AutoBattle()) return;
    cCommandButton& button = *owner->owner;
    cBattleCommand::cSelectTarget* target = button.owner->owner->model->selectTarget;
    // Translates the button's kind into the target selection's numbering: 0 for a standing member,
    // 2 for a fallen one, 1 for anything else. Kind 1 indices begin at 4, so the monster with
    // targetIndex 2 becomes index 6.
    const int kind = button.model->kind == kPartyMember ? 0 : button.model->kind == kFallenMember ? 2 : 1;
    const int index = button.model->targetIndex + (kind == 1 ? 4 : 0);
    // The sound plays when MoveTo reports success, so a refused move stays silent.
    if (target != nullptr && target->MoveTo(target->Scope(), kind, index))
        SndPlaySoundById(kSoundDecide);
}

int Button::cControl::TapEvent::OnTapDecide(int) {
    if (AutoBattle()) return 0;
    cCommandButton& button = *owner->owner;
    cCharMenu& menu = *button.owner;
    // Both states are read before Decide runs, because deciding can change the slot's readiness
    // and the button, and the sound has to match the state at the moment of the tap.
    const bool audible = menu.IsSlotReady() && BCmdIsBattleGfxIdle();
    const bool enabled = button.view->IsEnabled();
    if (enabled) owner->Decide();
    if (audible) SndPlaySoundById(enabled ? kSoundDecide : kSoundRefused);
    return 0;
}
