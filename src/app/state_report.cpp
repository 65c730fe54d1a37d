// The state report of end-to-end tests (app/state_report.h).
#include "app/state_report.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/battle_pause_icon.h"
#include "battle_ui/parts/battle_list_window.h"
#include "battle_ui/parts/battle_views.h"
#include "bridges/ui_bridges.h"
#include "game/battle/place_bits.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/run_state.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "menus/equip_menu.h"
#include "menus/item_menu.h"
#include "menus/item_screen.h"
#include "menus/special_menu.h"
#include "menus/special_status_screens.h"
#include "render/fade_controls.h"
#include "store/menu_game_data.h"
#include "store/param_record.h"
#include "screens/config_album_screens.h"
#include "screens/field_menu_top.h"
#include "screens/field_win_screens.h"
#include "screens/shop_screen.h"
#include "screens/shop_widgets.h"
#include "store/rom_views.h"
#include "ui/common_list.h"
#include "ui/flb_shape.h"
#include "ui/list_screen.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/tap_screen.h"
#include "ui/ui_flb_base.h"
#include "ui/ui_mgr.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// Host frames between two reports, unless QX7_STATE_REPORT_EVERY gives another number
// (1 to 60): a reader that checks every frame asks for 1.
constexpr unsigned long kFramesBetweenReports = 6;
// The host frames since the start (counted by AppWriteStateReport).
unsigned long g_hostFrames = 0;
constexpr uint32_t kHeldButtons = 0x02000006;  // the game's button word of this frame
constexpr uint32_t kCombatants = 10;
constexpr uint32_t kDisplayControl = 0x04000000;  // DISPCNT

// Host frames spent in each screen mode since the start; a scene that comes and goes
// between two reports still shows here.
std::array<unsigned long, 256> g_modeFrames{};
// Host frames with a field message window on screen since the start, and the type of the
// last one seen: a message that comes and goes between two reports still shows here.
unsigned long g_messageWindowFrames = 0;
int g_lastMessageWindow = -1;
// The actions a battle took from its queue so far, command and argument ("02:01"), one for
// each change of the performed action word; the last kBattleActionsKept of them.
constexpr size_t kBattleActionsKept = 8;
std::vector<uint16_t> g_battleActions;
int g_lastPerformed = -1;
// The input driver's buttons held in any frame since the last report: a key that a menu
// takes (and clears) in the frame after it went down still shows.
uint32_t g_inputSinceReport = 0;

// The type (0-14) of the field message window on screen now, or -1.
int ShownMessageWindow() {
    for (int type = 0; type < kFieldWinTypeCount; ++type) {
        const auto* screen = dynamic_cast<const cUiFlbBase*>(UiFieldWinGetMsg(type));
        if (screen != nullptr && (screen->flags & kUiScreenShown) != 0) return type;
    }
    return -1;
}

// The layouts of the screens directly under the UI manager's root, in the order they were
// made, by file name without folder and extension ("FieldMenu_Item"): which page of the
// menus is up.
std::string RootScreens(bool shownOnly = false) {
    std::string names;
    const cUiMgr* mgr = UiGetMgr();
    if (mgr == nullptr) return names;
    for (const cUiMgr::sUiControl& record : mgr->Records()) {
        if (record.parentScreen != nullptr || record.screen == nullptr) continue;
        if (shownOnly && (record.screen->flags & kUiScreenShown) == 0) continue;
        std::string path = record.screen->Path();
        if (path.empty()) continue;
        path = path.substr(path.find_last_of('/') + 1);
        // Appended piece by piece: GCC 12 misreads the inlined join of a literal and a
        // temporary string as a copy that overlaps itself.
        names += ' ';
        names.append(path, 0, path.find('.'));
    }
    return names;
}

// The pad cursor: the tap group it moves in now and its entry there, -1 -1 when none
// (which main-menu command or battle list row a key press would decide).
std::string TapGroupCursor() {
    const cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    const int current = groups != nullptr ? groups->GetCurrentGroup() : -1;
    return std::to_string(current) + ' ' + std::to_string(current >= 0 ? groups->GetGroupCursor(current) : -1);
}

// The list kind open in the touch battle interface's list window (0 the magic list), -1
// when none is.
int BattleListKind() {
    const cBattleCommand* tree = BCmdGetCommand();
    if (tree == nullptr || tree->model == nullptr || tree->model->palette == nullptr) return -1;
    const cUiFlbBattleCommonWindowList* list = tree->model->palette->listWindow;
    return list != nullptr ? list->kind : -1;
}

// The battle's pause: paused or not, the pause icon taking input, the pause screen up.
std::string BattlePause() {
    const cBattleCommand* tree = BCmdGetCommand();
    const cUiFlbBattlePauseIcon* icon = tree != nullptr && tree->model != nullptr ? tree->model->pauseIcon : nullptr;
    const auto* screen = icon != nullptr && icon->pauseHandle != -1
                             ? dynamic_cast<const cBattleCommandUi*>(UiGetScreen(icon->pauseHandle))
                             : nullptr;
    return std::to_string(BCmdIsPaused()) + ' ' + (icon != nullptr && icon->IsIconShownWithInput() ? '1' : '0') + ' ' +
           (screen != nullptr && screen->IsShownWithInput() ? '1' : '0');
}

// ---- where the keys are

constexpr int kScreenWidth = 480, kScreenHeight = 320;

// Whether a tap's top and bottom lie inside its screen's clip (a screen without one
// clips nothing).
struct ClipOfScreen : cUiFlbTapBase {
    static bool Inside(const cUiFlbTapBase& screen, int top, int bottom) {
        return (screen.*(&ClipOfScreen::InsideClip))(top, bottom);
    }
};

// Whether a button is one the player sees: 1 when its screen is shown and the tap's middle
// lies on the screen and, for a clipped tap, inside the screen's clip (a list row scrolled
// out of its window is clipped away); -1 for a tap whose layout has no instance of its
// name (the data lacks the button: nothing to see; its registration answered an error
// code, which the group keeps); else 0. A disabled tap shown on its screen is shown: the
// player sees the button (an active tab, a greyed command), and the arrows move on from it.
int ButtonShown(int handle, int tapId) {
    if (tapId < -1) return -1;
    const auto* screen = handle >= 0 ? dynamic_cast<const cUiFlbTapBase*>(UiGetScreen(handle)) : nullptr;
    const UiTapArea* area = screen != nullptr ? screen->FindTapArea(tapId) : nullptr;
    if (area == nullptr || (screen->flags & kUiScreenShown) == 0) return 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!screen->GetTapBounds(tapId, &left, &top, &right, &bottom)) return -1;
    const int x = (left + right) / 2, y = (top + bottom) / 2;
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return 0;
    return (area->state & kUiTapClipped) == 0 || ClipOfScreen::Inside(*screen, top, bottom) ? 1 : 0;
}

// The screen a screen was made under, or null.
const cUiFlbBase* ParentOf(const cUiFlbBase* screen) {
    const cUiMgr* mgr = UiGetMgr();
    if (mgr == nullptr) return nullptr;
    for (const cUiMgr::sUiControl& record : mgr->Records())
        if (record.screen == screen) return record.parentScreen;
    return nullptr;
}

// The list whose window shows a screen's buttons: the screen itself when it is a list with
// a window (its touch area), the list a row screen belongs to, or the nearest such list
// among the screens it was made under; null for a button outside any list.
const cUiFlbListBase* ListShowing(const cUiFlbBase* screen) {
    for (int depth = 0; screen != nullptr && depth < 8; ++depth, screen = ParentOf(screen)) {
        if (const auto* row = dynamic_cast<const cUiFlbCommonListBase*>(screen); row != nullptr && row->OwnerList() != nullptr)
            return row->OwnerList();
        const auto* list = dynamic_cast<const cUiFlbListBase*>(screen);
        if (list != nullptr && list->hitWidth > 0 && list->hitHeight > 0) return list;
    }
    return nullptr;
}

// Whether a button lies in the window of the list that shows it: 1 when its middle lies in
// the list's window, 0 when it lies outside (the list shows another page), -1 for a button
// outside any list.
int OnListPage(int handle, int tapId) {
    const auto* screen = handle >= 0 ? dynamic_cast<const cUiFlbTapBase*>(UiGetScreen(handle)) : nullptr;
    const cUiFlbListBase* list = screen != nullptr ? ListShowing(screen) : nullptr;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (list == nullptr || !screen->GetTapBounds(tapId, &left, &top, &right, &bottom)) return -1;
    const int x = (left + right) / 2, y = (top + bottom) / 2;
    return x >= list->hitX && x < list->hitX + list->hitWidth && y >= list->hitY && y < list->hitY + list->hitHeight ? 1 : 0;
}

// The entry of a table that shows a cursor position (a list table counts items, each
// shown by the row screen that holds it now).
struct EntryOfTable : cTapGroupTable {
    static int Of(const cTapGroupTable& table, int position) { return (table.*(&EntryOfTable::EntryOf))(position); }
};

int EntryShowing(const cTapGroupCtrl::cTapGroup& group, int cursor) {
    const auto* table = dynamic_cast<const cTapGroupTable*>(&group);
    return table != nullptr ? EntryOfTable::Of(*table, cursor) : cursor;
}

// "keys 11 1 0 2 2 1 1": the pad cursor's current group, whether it is enabled, whether it
// is passive, its cursor, the entry that shows the cursor, whether that entry can be
// chosen, whether its button is shown (ButtonShown: 1, 0 or -1) and whether it lies on the
// page of the list that shows it (OnListPage: 1, 0 or -1); "-1 0 0 -1 -1 0 0 -1" without
// one.
// Then "passive_keys 1": the enabled passive buttons whose button is shown, which a key
// presses whatever group is current.
std::string KeysText() {
    const cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    const int current = groups != nullptr ? groups->GetCurrentGroup() : -1;
    const cTapGroupCtrl::cTapGroup* group = groups != nullptr ? groups->Group(current) : nullptr;
    char text[160];
    if (group == nullptr) {
        std::snprintf(text, sizeof text, "keys %d 0 0 -1 -1 0 0 -1\n", current);
    } else {
        const int cursor = group->GetCursor();
        const int entry = cursor >= 0 ? EntryShowing(*group, cursor) : -1;
        const bool selectable = cursor >= 0 && group->IsEntrySelectable(cursor);
        const bool inside = group->Inside(entry);
        const int shown = inside ? ButtonShown(group->entries[entry].screen, group->entries[entry].tapId) : 0;
        const int page = inside ? OnListPage(group->entries[entry].screen, group->entries[entry].tapId) : -1;
        std::snprintf(text, sizeof text, "keys %d %d %d %d %d %d %d %d\n", current, group->IsEnabled() ? 1 : 0,
                      group->IsPassive() != 0 ? 1 : 0, cursor, entry, selectable ? 1 : 0, shown, page);
    }
    int passive = 0;
    for (int slot = 0; groups != nullptr && slot < groups->SlotCount(); ++slot) {
        const cTapGroupCtrl::cTapGroup* g = groups->Group(slot);
        if (g == nullptr || !g->IsEnabled() || g->IsPassive() == 0 || g->GetEntryCount() == 0) continue;
        if (ButtonShown(g->entries[0].screen, g->entries[0].tapId) == 1) ++passive;
    }
    std::string keys = text;
    std::snprintf(text, sizeof text, "passive_keys %d\n", passive);
    return keys + text;
}

// "list 7 3 5 1 12": for a current group bound to a common list, its cursor's item, the
// list's top shown row, the rows it shows, its columns and its item count; "list -1" else.
std::string ListText() {
    const cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    const auto* table = groups != nullptr ? dynamic_cast<const cTapGroupListTable*>(groups->Group(groups->GetCurrentGroup())) : nullptr;
    const cUiFlbCommonListBase* list = table != nullptr ? table->List() : nullptr;
    if (list == nullptr) return "list -1\n";
    char text[96];
    std::snprintf(text, sizeof text, "list %d %d %d %d %d\n", table->GetCursor(), list->windowTop + 2,
                  static_cast<int>(list->visibleRows), static_cast<int>(table->columns), static_cast<int>(list->itemCount));
    return text;
}

// The open field message window's choices and whether they take input now (a page still
// typing keeps them off): "message_choices 2 1"; "message_choices 0 0" without a window.
std::string MessageChoicesText() {
    const int type = ShownMessageWindow();
    const IUiFlbCommonFieldWin_Msg* window = type >= 0 ? UiFieldWinGetMsg(type) : nullptr;
    const int choices = window != nullptr ? window->ChoiceCount() : 0;
    return "message_choices " + std::to_string(choices) + ' ' + std::to_string(choices > 0 && EmuGetMessageChoiceInput() != 0 ? 1 : 0) + '\n';
}

// ---- what a help line or detail panel shows

// What a text instance of a screen shows now: "hidden" when the instance or its screen is
// hidden, "label NAME" for a message by its label, "text \"...\"" for a literal text;
// "absent" when the screen's layout does not lay the instance out (the data lacks it).
std::string ShownText(const cUiFlbBase* screen, const char* name) {
    CFlb* layout = screen != nullptr ? screen->Layout() : nullptr;
    if (layout == nullptr) return "absent";
    CFlbObjectManager& objects = layout->GetObjectManager();
    const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name));
    if (object == nullptr) return "absent";
    const CFlbShapeRecord* record = screen->FindInstance(name);
    if ((screen->flags & kUiScreenShown) == 0 || object->overrides.visible == 0 || record == nullptr) return "hidden";
    if (record->kind == kFlbRecordText)
        return std::string("text \"") + (record->instanceName + FlbMesLabelStart(record->instanceName)) + '"';
    std::string shown = "label ";
    return shown.append(record->label + FlbMesLabelStart(record->label));
}

// The cursor of a screen's pad group, -1 without one.
int GroupCursor(const cTapGroupCtrl& groups, int group) {
    const cTapGroupCtrl::cTapGroup* g = groups.Group(group);
    return g != nullptr ? g->GetCursor() : -1;
}

// The item and count of an inventory position ("232 3"), "-1 0" outside the inventory.
std::string InventoryEntry(int position) {
    if (position < 0 || position >= kMenuInventorySlots) return "-1 0";
    const InventorySlotRef slot(position);
    return std::to_string(slot.GetItemId()) + ' ' + std::to_string(slot.GetCount());
}

// The shop: on the Buy tab the buy detail panel describes the ware under the buy list's
// cursor (group 1: its entry 0-7 and the item the shop sells there), on the Sell tab the
// sale detail panel the inventory position under the sale list's cursor (group 0).
std::string ShopHelp(const cUiFlbShop& shop, const cTapGroupCtrl& groups) {
    constexpr const char* kDetailLine = "MES_LT_h_itm2_mes_Ins0000";
    if (shop.mode == 0) {
        const cUiFlbCommonBuyItem* list = shop.BuyList();
        const cTapGroupCtrl::cTapGroup* group = groups.Group(1);
        const int cursor = group != nullptr ? group->GetCursor() : -1;
        const int entry = list != nullptr && group != nullptr && group->Inside(cursor)
                              ? list->EntryOfTap(group->entries[cursor].tapId)
                              : -1;
        const int item = entry >= 0 ? ShopDataRef(list->shopNumber).GetItem(entry) : -1;
        return "buy " + std::to_string(entry) + ' ' + std::to_string(item) + " | " + ShownText(shop.BuyDetail(), kDetailLine);
    }
    const int slot = GroupCursor(groups, 0);
    return "sell " + std::to_string(slot) + ' ' + InventoryEntry(slot) + " | " + ShownText(shop.SellDetail(), kDetailLine);
}

// The item page: in the Use list (and the colosseum's wager list) the help line describes
// the inventory position under the list's cursor (group 0); in the Rare list the rare
// item at that place of the list, which holds the rare items the party has in the order
// of their flags (the flags given in hex, bit n for rare item n).
std::string ItemHelp(const cUiFlbFieldMenuItem& screen, const cTapGroupCtrl& groups) {
    constexpr const char* kHelpLine = "MES_LT_h_itm2_mes_Ins0000";
    const auto* menu = dynamic_cast<const cItemMenu*>(screen.listener);
    const int cursor = GroupCursor(groups, cUiFlbFieldMenuItem::kListGroup);
    if (menu != nullptr && menu->StateWord() == kItemMenuRareList) {
        unsigned flags = 0;
        if (MenuGameData* data = MenuGameData::Get())
            for (int j = 0; j < 30; ++j) flags |= data->TestFlagAt2234(j) ? 1u << j : 0u;
        char text[48];
        std::snprintf(text, sizeof text, "rare %d %X | ", cursor, flags);
        return text + ShownText(&screen, kHelpLine);
    }
    return "item " + std::to_string(cursor) + ' ' + InventoryEntry(cursor) + " | " + ShownText(&screen, kHelpLine);
}

// The equip page: the help line describes the candidate under the list's cursor (group
// 2; entry 0 is the row that empties the slot), with the slot being edited.
std::string EquipHelp(const cUiFlbFieldMenuEqu& screen, const cTapGroupCtrl& groups) {
    const auto* menu = dynamic_cast<const cEquipMenu*>(screen.listener);
    const int index = GroupCursor(groups, cUiFlbFieldMenuEqu::kListGroup);
    const int item = menu != nullptr && index >= 1 && index <= menu->CandidateCount() ? menu->Candidates()[index - 1].item : -1;
    return "equip " + std::to_string(menu != nullptr ? menu->EquipSlot() : -1) + ' ' + std::to_string(index) + ' ' +
           std::to_string(item) + " | " + ShownText(&screen, "MES_LT_h_itm2_mes_Ins0000");
}

// The Magic page: the help line describes the entry under the list's cursor (group 0) of
// the magic list of the tab shown (kind 0-2) or of a command's ability list (states 4-8).
std::string SpecialHelp(const cUiFlbFieldMenuSpecial& screen, const cTapGroupCtrl& groups) {
    const auto* menu = dynamic_cast<const cSpecialMenu*>(screen.listener);
    const int state = menu != nullptr ? menu->menuState : -1;
    const int cursor = GroupCursor(groups, cUiFlbFieldMenuSpecial::kListGroup);
    std::string about;
    if (state >= kSpecialMagicView0 && state <= kSpecialMagicView0 + 2)
        about = "magic " + std::to_string(state - kSpecialMagicView0);
    else if (state >= 4 && state <= 8)
        about = "ability " + std::to_string(state);
    else
        about = "special " + std::to_string(state);
    return about + ' ' + std::to_string(cursor) + " | " + ShownText(&screen, "MES_LT_help_Ins0000");
}

// "help item 5 232 3 | label L8201": the help line or detail panel of the page that is up
// and what it should describe: the page, the entry under the cursor of the page's list (as
// the game data knows it: an inventory position with its item and count, a ware with its
// item, a candidate with its item...), then what the line shows now (ShownText). "help -"
// when no such page is up. The pages are menus: outside the menus no screen is looked at.
std::string HelpText() {
    const cUiMgr* mgr = UiGetMgr();
    const cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    if (EmuScreenMode != kScreenModeMenus || mgr == nullptr || groups == nullptr) return "help -\n";
    for (const cUiMgr::sUiControl& record : mgr->Records()) {
        const cUiFlbBase* screen = record.screen;
        if (record.parentScreen != nullptr || screen == nullptr || (screen->flags & kUiScreenShown) == 0) continue;
        std::string help;
        if (const auto* shop = dynamic_cast<const cUiFlbShop*>(screen))
            help = ShopHelp(*shop, *groups);
        else if (const auto* item = dynamic_cast<const cUiFlbFieldMenuItem*>(screen))
            help = ItemHelp(*item, *groups);
        else if (const auto* equip = dynamic_cast<const cUiFlbFieldMenuEqu*>(screen))
            help = EquipHelp(*equip, *groups);
        else if (const auto* special = dynamic_cast<const cUiFlbFieldMenuSpecial*>(screen))
            help = SpecialHelp(*special, *groups);
        else if (dynamic_cast<const cUiFlbFieldMenuConfig*>(screen) != nullptr)
            // The configuration sheet: the option row under the row cursor (group 0).
            help = "config " + std::to_string(GroupCursor(*groups, 0)) + " | " +
                   ShownText(screen, "MES_LT_hcamp_str_table_Ins0000");
        else if (dynamic_cast<const cUiFlbCommonFieldMenuTop*>(screen) != nullptr)
            // The main menu: the command under the command list's cursor (group 0).
            help = "main " + std::to_string(GroupCursor(*groups, 0)) + " | " + ShownText(screen, "MES_CC_hcamp_str_Ins0000");
        if (!help.empty()) return "help " + help + '\n';
    }
    return "help -\n";
}

// ---- the commands a battle sends

// What the command ring held at the end of the last host frame, and the totals since the
// start: each record the touch interface writes into the ring (or keeps waiting for room)
// counts once, and is checked against the keys the player pressed since the command before.
struct CommandCount {
    bool watching = false;
    int filled = 0;          // records in the ring
    int pending = 0;         // those and the commands waiting for room
    int readPosition = 0;
    unsigned long sent = 0;
    unsigned long withoutKey = 0;   // sent with no key pressed since the command before
    unsigned long automatic = 0;    // sent with no key while auto-battle was on
    unsigned long lastWithoutKey = 0;  // the host frame of the last of those
    unsigned long keysSinceCommand = 0;
};
CommandCount g_commands;
uint32_t g_lastHeld = 0;

int RingRecordsFilled() {
    int n = 0;
    for (uint32_t w = 0; w < 4; ++w) n += EmuMapRead8(wram::kCommandInputQueue + 8 * w) != 0xFF ? 1 : 0;
    return n;
}

bool AutoBattleOn() { return BCmdTurnSteps() == 4; }

void CountCommands(unsigned long hostFrame, uint32_t newlyPressed) {
    // Only while the rounds run under the touch interface: the battle's set-up fills and
    // clears the ring as it pleases.
    const BattleCommandManager* manager = EmuScreenMode == kScreenModeBattle ? BCmdManagerGet() : nullptr;
    if (manager == nullptr || manager->state != 3) {
        g_commands.watching = false;
        return;
    }
    // Only keys pressed while the rounds run decide the battle's commands.
    if (!g_commands.watching) g_commands.keysSinceCommand = 0;
    for (uint32_t bits = newlyPressed; bits != 0; bits &= bits - 1) ++g_commands.keysSinceCommand;
    const int filled = RingRecordsFilled();
    const int pending = filled + BCmdPendingCommandCount();
    const int read = wram::kInputReadPosition.Get();
    const bool watching = g_commands.watching;
    const int filledBefore = g_commands.filled, pendingBefore = g_commands.pending, readBefore = g_commands.readPosition;
    g_commands.watching = true;
    g_commands.filled = filled;
    g_commands.pending = pending;
    g_commands.readPosition = read;
    // The first frame of the rounds takes the ring as it finds it.
    if (!watching) return;
    // Between two host frames the battle logic takes every filled record, moving its read
    // position on by a record for each; all four taken bring it round to where it was.
    int taken = ((read - readBefore) / 8) & 3;
    if (taken == 0 && filledBefore == 4 && filled < 4) taken = 4;
    const int sent = pending - (pendingBefore - taken);
    for (int i = 0; i < sent; ++i) {
        ++g_commands.sent;
        if (g_commands.keysSinceCommand == 0) {
            if (AutoBattleOn()) {
                ++g_commands.automatic;
            } else {
                ++g_commands.withoutKey;
                g_commands.lastWithoutKey = hostFrame;
            }
        }
        g_commands.keysSinceCommand = 0;
    }
}

// "battle_ui 3 0 1 0 -1 01 0 01 01": the command manager's state, the pause, whether the
// battle graphics are idle, whether the command tree is busy (target selection or a list
// open), the active character menu's slot, the ready slots (bit n: party slot n), whether
// auto-battle is on, the character menus shown with input and those of them usable.
std::string BattleUiText() {
    const BattleCommandManager* manager = BCmdManagerGet();
    const cBattleCommand* tree = BCmdGetCommand();
    int ready = 0, open = 0, usable = 0;
    for (int slot = 0; slot < 4; ++slot) {
        ready |= BCmdIsSlotReady(slot) ? 1 << slot : 0;
        const cBattleCommand::cCharMenu* menu =
            tree != nullptr && tree->model != nullptr ? tree->model->charMenus[static_cast<size_t>(slot)] : nullptr;
        if (menu == nullptr || !menu->IsViewShownWithInput()) continue;
        open |= 1 << slot;
        usable |= menu->IsUsable() ? 1 << slot : 0;
    }
    char text[128];
    std::snprintf(text, sizeof text, "battle_ui %d %d %d %d %d %02X %d %02X %02X\n", manager != nullptr ? manager->state : -1,
                  BCmdIsPaused(), BCmdIsBattleGfxIdle() ? 1 : 0, tree != nullptr && tree->IsBusy() ? 1 : 0,
                  tree != nullptr && tree->model != nullptr ? tree->model->activeSlot : -1, ready, AutoBattleOn() ? 1 : 0,
                  open, usable);
    return text;
}

unsigned long FramesBetweenReports() {
    static const unsigned long every = [] {
        const char* text = std::getenv("QX7_STATE_REPORT_EVERY");
        const long n = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
        return n >= 1 && n <= 60 ? static_cast<unsigned long>(n) : kFramesBetweenReports;
    }();
    return every;
}

const char* ReportPath() {
    static const char* path = [] {
        const char* p = std::getenv("QX7_STATE_REPORT");
        return p != nullptr && *p != '\0' ? p : nullptr;
    }();
    return path;
}

}  // namespace

std::string AppStateReportText(unsigned long hostFrames) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "frames %lu\nemu_frames %u\nscreen_mode %u\nmap %u\nleader_tile %u %u\nevent %02X%02X%02X\nbuttons %04X\n",
                  hostFrames, static_cast<unsigned>(EmuFrameCounter), static_cast<unsigned>(EmuScreenMode),
                  static_cast<unsigned>(wram::kFieldMapNumber.Get()), static_cast<unsigned>(wram::kPartyTileX.Get()),
                  static_cast<unsigned>(wram::kPartyTileY.Get()), static_cast<unsigned>(wram::kEventAddressHigh.Get()),
                  static_cast<unsigned>(wram::kEventAddressMid.Get()),
                  static_cast<unsigned>(wram::kEventAddressLow.Get()), static_cast<unsigned>(EmuMapRead16(kHeldButtons)));
    std::string report = text;
    std::snprintf(text, sizeof text, "input %X\nfocus %d\n", static_cast<unsigned>(g_inputSinceReport),
                  static_cast<int>(AppFocusState));
    report += text;
    std::snprintf(text, sizeof text, "world_position %u %u\nmodes", static_cast<unsigned>(wram::wm::kWmPositionX.Get()),
                  static_cast<unsigned>(wram::wm::kWmPositionY.Get()));
    report += text;
    for (size_t mode = 0; mode < g_modeFrames.size(); ++mode) {
        if (g_modeFrames[mode] == 0) continue;
        std::snprintf(text, sizeof text, " %zu:%lu", mode, g_modeFrames[mode]);
        report += text;
    }
    std::snprintf(text, sizeof text, "\nmessage_window %d %lu %d\n", ShownMessageWindow(), g_messageWindowFrames,
                  g_lastMessageWindow);
    report += text;
    report += "screens" + RootScreens() + "\n";
    report += "shown_screens" + RootScreens(true) + "\n";
    report += "not_found_labels " + std::to_string(UiMesNotFoundLabels()) + "\n";
    report += "tap_group " + TapGroupCursor() + "\n";
    report += KeysText();
    report += ListText();
    report += MessageChoicesText();
    report += HelpText();
    std::snprintf(text, sizeof text, "fade %d\n", GfxIsFadeCovering() != 0 ? 1 : 0);
    report += text;
    std::snprintf(text, sizeof text, "commands %lu %lu %lu %lu\n", g_commands.sent, g_commands.withoutKey,
                  g_commands.automatic, g_commands.lastWithoutKey);
    report += text;
    // The battle-command layout setting and the cursor-memory option as the game reads them.
    std::snprintf(text, sizeof text, "options %d %d\n",
                  static_cast<int>(cMobileAdditionalParam::GetInstance()->Options().GetCommandLayout()),
                  MenuConfigRef::IsCursorMemoryOn() ? 1 : 0);
    report += text;
    // Whether a handheld-style menu runs (it reads its keys from the key register), and
    // the display control it has set: which of its screens is up.
    std::snprintf(text, sizeof text, "handheld_menu %d %04X\n", AppIsMenuKeyRegister(),
                  static_cast<unsigned>(EmuMapRead16(kDisplayControl)));
    report += text;
    if (EmuScreenMode == kScreenModeBattle) {
        // The ten combatants (party slots 0-3, then monster slots 0-5): current HP, current
        // MP and turn gauge; the monster slots in use, the battle menu's state, the list
        // open in the touch interface and the actions taken so far.
        report += "battle_hp";
        for (uint32_t x = 0; x < kCombatants; ++x)
            (report += ' ') += std::to_string(wram::ForCombatant(wram::kCurrentHp, 2 * x).Get());
        report += "\nbattle_mp";
        for (uint32_t x = 0; x < kCombatants; ++x)
            (report += ' ') += std::to_string(wram::ForCombatant(wram::kCurrentMp, 2 * x).Get());
        report += "\nbattle_gauge";
        for (uint32_t x = 0; x < kCombatants; ++x)
            (report += ' ') += std::to_string(wram::ForCombatant(wram::kTurnGauge, 2 * x).Get());
        std::snprintf(text, sizeof text, "\nbattle_monsters %02X\nbattle_menu_state %u\nbattle_list %d\n",
                      static_cast<unsigned>(wram::kMonsterSlotsFilled.Get()), static_cast<unsigned>(wram::kBMenuStateByte.Get()),
                      BattleListKind());
        report += text;
        report += "battle_pause " + BattlePause() + "\n";
        report += BattleUiText();
        // The effect row the last magic or summon effect started with, as copied into
        // work RAM: which row of the tables played.
        report += "battle_effect_row ";
        for (uint32_t i = 0; i < wram::kEffectRowCopied; ++i) {
            std::snprintf(text, sizeof text, "%02X", EmuMapRead8(wram::kEffectTargetAnimation.address + i));
            report += text;
        }
        report += "\nbattle_actions";
        for (const uint16_t action : g_battleActions) {
            std::snprintf(text, sizeof text, " %02X:%02X", action & 0xFF, action >> 8);
            report += text;
        }
        report += '\n';
    }
    return report;
}

void AppCountStateReportFrame() {
    if (EmuScreenMode == kScreenModeBattle) {
        const uint16_t performed = wram::kPerformedCommand.Word().Get();
        // A battle's first frame takes the word as it finds it; each change is an action.
        if (g_lastPerformed < 0) {
            g_battleActions.clear();
        } else if (performed != g_lastPerformed) {
            if (g_battleActions.size() == kBattleActionsKept) g_battleActions.erase(g_battleActions.begin());
            g_battleActions.push_back(performed);
        }
        g_lastPerformed = performed;
    } else {
        g_lastPerformed = -1;
    }
    ++g_modeFrames[EmuScreenMode];
    const Vok::SmartPhone::Input* input = AppGetInputObject();
    const uint32_t held = input != nullptr ? input->Held() : 0;
    g_inputSinceReport |= held;
    CountCommands(g_hostFrames, held & ~g_lastHeld);
    g_lastHeld = held;
    if (const int window = ShownMessageWindow(); window >= 0) {
        ++g_messageWindowFrames;
        g_lastMessageWindow = window;
    }
}

void AppWriteStateReport() {
    const unsigned long frames = ++g_hostFrames;
    const char* path = ReportPath();
    if (path == nullptr) return;
    AppCountStateReportFrame();
    if (frames % FramesBetweenReports() != 0) return;
    const std::string temporary = std::string(path) + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "w");
    if (f == nullptr) return;
    const std::string text = AppStateReportText(frames);
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) == 0 && written) std::rename(temporary.c_str(), path);
    g_inputSinceReport = 0;
}
