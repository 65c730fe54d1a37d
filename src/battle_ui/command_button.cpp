// Command buttons of the character menus: what an entry shows and what deciding it starts.
#include "battle_ui/command_button.h"

#include <cstring>
#include <vector>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_views.h"
#include "battle_ui/char_menu.h"
#include "host/buttons.h"
#include "host/param_record.h"
#include "menus/menu_game_data.h"
#include "ui/mes_mgr.h"

namespace {

using Button = cBattleCommand::cCommandButton;

constexpr int kAllSelectRegion = 4;
constexpr int kNoTarget = 0xFFFF;
constexpr int kMemberCommand = 240;
constexpr int kPartyLabels = 6086;
constexpr int kMonsterLabels = 6844;
constexpr int kSpellLabels = 6472;
constexpr int kNoIcon = 7;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0xFF808080;
constexpr const char* kCommandLabel = "MES_LC_h_com_mes_Ins0000";
constexpr const char* kNameLabel = "MES_CC_h_mon_mes_Ins0000";
constexpr const char* kDisabledImage = "IMG_Btn_022_Off_Ins0000";
constexpr size_t kLongestText = 4096;

constexpr const char* kIcons[8] = {
    "IMG_Ico_BattleCom_Fight_00_Ins0000",   "IMG_Ico_BattleCom_Original_00_Ins0000",
    "IMG_Ico_BattleCom_Magic_00_Ins0000",   "IMG_Ico_BattleCom_Item_00_Ins0000",
    "IMG_Ico_BattleCom_Defense_00_Ins0000", "IMG_Ico_BattleCom_Equip_00_Ins0000",
    "IMG_Ico_BattleCom_Change_00_Ins0000",  "IMG_ErasingParts_Ins0000",
};

bool AutoBattle() { return cMobileAdditionalParam::GetInstance()->Options().IsAutoBattle(); }

int Scope(const cBattleCommand& tree) {
    const cBattleCommand::cSelectTarget* target = tree.model->selectTarget;
    return target != nullptr ? target->Scope() : 0;
}

// How a decided command of the slot is handled.
enum class Handling { kTarget, kTargetSelf, kPalette, kSword, kIssue, kMember, kNone };

Handling HandlingOf(int command) {
    switch (command) {
        case 0: case 5: case 6: case 13: case 14: case 17: case 18: case 22: case 24: case 25: case 26: case 27:
        case 28: return Handling::kTarget;
        case 3: case 4: case 11: return Handling::kTargetSelf;
        case 1: case 2: case 8: case 9: case 10: case 12: case 15: case 16: case 19: case 23: case 29:
        case 30: return Handling::kPalette;
        case 7: return Handling::kSword;
        case 20: case 21: return Handling::kIssue;
        case kMemberCommand: return Handling::kMember;
        default: return Handling::kNone;
    }
}

// The next ready member takes the list, its cursors restored.
void ChangeMember(cBattleCommand& tree) {
    cBattleCommand::cModel& m = *tree.model;
    m.ProcessReadyQueue();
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
    if (length > continuation + 1) text.resize(lead - 1);
}

}  // namespace

std::string BCmdMessageText(int message, void (*read)(int, char*, int)) {
    std::vector<char> buffer(64);
    for (;;) {
        buffer.assign(buffer.size(), '\0');
        read(message, buffer.data(), static_cast<int>(buffer.size()));
        buffer.back() = '\0';
        const size_t length = std::strlen(buffer.data());
        // A text that filled the buffer may have been cut: read again with room to spare.
        if (length + 1 < buffer.size() || buffer.size() >= kLongestText) {
            std::string text(buffer.data(), length);
            DropIncompleteTail(text);
            return text;
        }
        buffer.resize(buffer.size() * 2);
    }
}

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

void Button::cModel::ChangeKind(int newKind) {
    if (kind != newKind) owner->view->SetTapStyleFor(newKind, Scope(*owner->owner->owner));
    kind = newKind;
}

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
    ChangeKind(BCmdIsFallenTarget(slot) ? kFallenMember : kPartyMember);
    SetIconAndLabel(kNoIcon, BCmdKind1MessageId(character));
    targetIndex = slot;
    id = character;
}

void Button::cModel::SetMonster(int monster, int monsterId) {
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
    for (int i = 0; i < 8; ++i) {
        if (i == kind) {
            s->IncludeInstance(kIcons[i]);
            s->ShowInstance(kIcons[i]);
        } else {
            s->HideInstance(kIcons[i]);
            s->ExcludeInstance(kIcons[i]);
        }
    }
}

void Button::cView::SetLabel(int message) {
    cBattleCommandUi* s = Screen();
    if (s == nullptr) return;
    std::string text = BCmdMessageText(message, UiMesGetText);
    const int kind = BCmdMessageKind(message);
    const int member = message - kPartyLabels;
    if (kind == 1 && member < 16) {
        if (MenuGameData* data = MenuGameData::Get()) {
            for (int e = 0; e < 16; ++e) {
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
    s->SetInstanceTextColour(shown, enabled != 0 ? kWhite : kGrey);
}

void Button::cView::SetEnabled(bool on) {
    if (on == IsEnabled()) return;
    if (on && AutoBattle()) return;
    enabled = on ? 1 : 0;
    cBattleCommandUi* s = Screen();
    if (s == nullptr) return;
    s->SetInstanceTextColour(kCommandLabel, on ? kWhite : kGrey);
    s->SetInstanceTextColour(kNameLabel, on ? kWhite : kGrey);
    if (on) s->HideInstance(kDisabledImage);
    else s->ShowInstance(kDisabledImage);
}

void Button::cView::SetShown(bool on) {
    cBattleCommandUi* s = Screen();
    if (s == nullptr) return;
    if (on) s->Open();
    else s->Close();
}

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
    if (!menu.IsSlotReady()) {
        if (entry.kind == kCommand && entry.id == kMemberCommand) ChangeMember(tree);
        return;
    }
    m.tapRegions[kAllSelectRegion]->view->Open();
    tree.UpdateTapRegions(true);
    m.palette->CloseAll(false);
    cBattleCommand::cSelectTarget& target = *m.selectTarget;
    if (entry.kind != kCommand && entry.kind != kSubListSpell) {
        target.DecideTarget(entry.id);
        return;
    }
    if (entry.kind == kSubListSpell) {
        target.SetPendingCommand(2, entry.id);
        target.StartForCommand(slot, entry.targeting, kNoTarget);
        return;
    }
    const int command = entry.id;
    switch (HandlingOf(command)) {
        case Handling::kTarget:
        case Handling::kTargetSelf:
            target.SetPendingCommand(command, 0);
            target.StartForCommand(slot, entry.targeting, HandlingOf(command) == Handling::kTargetSelf ? slot : kNoTarget);
            break;
        case Handling::kPalette:
            m.palette->OpenSubWindow(command, slot, menu.character, 0);
            for (cBattleCommand::cCharMenu* other : m.charMenus) {
                if (other->character != 255) other->SetAreaMode(1);
                other->RemoveFieldAreas();
            }
            m.palette->openSlot = static_cast<int16_t>(slot);
            m.palette->openCommand = command;
            break;
        case Handling::kSword:
            target.SetPendingCommand(command, 0);
            m.palette->OpenSwordSelect(slot);
            break;
        case Handling::kIssue: BCmdIssueCommand(1, 1, slot, command, 0, 0, 0, 0); break;
        case Handling::kMember: ChangeMember(tree); break;
        case Handling::kNone: break;
    }
}
