/*
 * Fills the special menu's screens with names, help lines, costs and target status, and draws the
 * text shared with the handheld form. Each step goes from a party position to a character, then to
 * its record and learn table, and ends in calls on the list, panels or buttons that specialScreen
 * hands out. Spell lists first need BuildMagicOrder, because rows are looked up in magicOrder.
 * Costs and some status icons come from one shared stat block, which holds the character computed
 * last, so the computing call has to precede them. Missing data, records or screen objects are
 * mostly met by returning early.
 */
#include "menus/special_menu_texts.h"

#include <cstdio>
#include <cstring>

#include "machine/memory_map.h"
#include "menus/character_panel.h"
#include "store/menu_game_data.h"
#include "screens/common_chara_info.h"
#include "screens/common_chara_select.h"
#include "screens/common_item.h"
#include "store/rom_views.h"
#include "menus/menu_utils.h"
#include "menus/special_status_screens.h"
#include "ui/mes_mgr.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

// Runs as pairs of first id and count, ended by 255. The pair 54, 0 adds nothing. The letters do
// not match those of the handheld drawing: there the run 45-53 is group C.
constexpr uint8_t kGroupA[] = {45, 9, 54, 0, 255};
constexpr uint8_t kGroupB[] = {0, 24, 54, 2, 255};
constexpr uint8_t kGroupC[] = {24, 21, 56, 1, 255};

constexpr const char* kHelpLine = "MES_LT_help_Ins0000";
constexpr int kSpellCount = 62;
constexpr int kStoredHoursSpell = 153;
// Background palette 15, the text layer's colours.
constexpr uint32_t kTextPaletteOffset = 15 * 32, kTextPaletteBytes = 32;

// Turns a message id into the label that the screen calls take.
const char* Label(int id) { return UiMesLabelById(id, 1); }

}  // namespace

// Picks up to five icon numbers in the order of kMasks and fills the rest with 7. With 0x8041 in
// the status bytes the result is 0, 1, 6, 7, 7. If bit 0x80 of byte 20 is set, the other
// conditions are passed over and the five are 7.
void SpecialStatusIcons(const uint8_t* record, int icons[5]) {
    static constexpr uint16_t kMasks[7] = {0x8000, 0x0040, 0x0020, 0x0010, 0x0004, 0x0002, 0x0001};
    int n = 0;
    if ((record[20] & 0x80) == 0) {
        const int s = record[21] << 8 | record[20];
        // Bit 0 of stat block byte 52 shows icon 0 even without its record bit, so the stats of
        // this same character must have been computed before the call.
        const bool extra = (MenuStatBlock().Byte(52) & 1) != 0;
        // Seven conditions compete for five places; once those are full, the ones later in kMasks
        // are dropped.
        for (int k = 0; k < 7 && n < 5; ++k)
            if ((s & kMasks[k]) != 0 || (k == 0 && extra)) icons[n++] = k;
    }
    while (n < 5) icons[n++] = 7;
}

// Each row is one order of the three groups, by option. GetListSpell's offsets are the group
// starts of row 0.
const uint8_t* const SpecialMagicOrderTable[6][3] = {
    {kGroupA, kGroupB, kGroupC}, {kGroupA, kGroupC, kGroupB}, {kGroupB, kGroupC, kGroupA},
    {kGroupB, kGroupA, kGroupC}, {kGroupC, kGroupA, kGroupB}, {kGroupC, kGroupB, kGroupA},
};

namespace {
// One entry for each state from 4 to 8, so the order here must follow the state numbers.
constexpr SpecialCommandList kCommandLists[5] = {
    {7, 2, 8, 3, 4, 7}, {10, 3, 8, 3, 18, 6}, {12, 4, 24, 8, 11, 3}, {16, 5, 255, 85, 4, 5}, {19, 6, 8, 3, 4, 4},
};
}  // namespace

const SpecialCommandList* SpecialCommandListOf(int state) {
    return state >= 4 && state <= 8 ? &kCommandLists[state - 4] : nullptr;
}

bool SpecialIsCommandEntryLearned(int state, int n) {
    const SpecialCommandList* list = SpecialCommandListOf(state);
    MenuGameData* data = MenuGameData::Get();
    // The range check also protects the shifts below, where n is used as a bit number.
    if (list == nullptr || data == nullptr || n < 0 || n >= list->entries) return false;
    switch (list->command) {
    case 7: return (data->GetLearnedFlagsAt1783() >> n & 1) != 0;
    case 10: return (data->GetLearnedFlagsAt1832() >> n & 1) != 0;
    case 12: return data->IsSpellAbilityLearned(n);
    case 16: return data->IsListAbilityLearned(n);
    default: return (data->GetLearnedFlagsAt1868() >> n & 1) != 0;
    }
}

cMenuStringSpecial::cMenuStringSpecial() {
    std::memset(magicOrder, kNoSpell, sizeof magicOrder);
    // Index 7 is the picture that SpecialStatusIcons uses for unused places, so eight are loaded
    // for seven conditions.
    for (int n = 0; n < 8; ++n) statusIcons[n] = UiGetPngTexture(UiStatusIconPath(n));
}

// Gives kMenuNoCharacter for a position outside 0 to 3 or when there is no game data; callers then
// look for a record before using the result.
int cMenuStringSpecial::PartyMember(int position) const {
    return data_ != nullptr && position >= 0 && position < 4 ? data_->GetPartyMember(position) : kMenuNoCharacter;
}

cUiFlbCommonItem* cMenuStringSpecial::List() const { return specialScreen != nullptr ? specialScreen->List() : nullptr; }

cUiFlbCommonCharaSelect* cMenuStringSpecial::Panel(int which) const {
    return specialScreen != nullptr ? specialScreen->CharaSelect(which) : nullptr;
}

// ---------------------------------------------------------------------------- order and cost

void cMenuStringSpecial::BuildMagicOrder(int row) {
    std::memset(magicOrder, kNoSpell, sizeof magicOrder);
    if (row < 0 || row >= 6) row = 0;
    int at = 0;
    for (const uint8_t* group : SpecialMagicOrderTable[row])
        for (int p = 0; group[p] != 255; p += 2)
            for (int k = 0; k < group[p + 1] && at < kOrderBytes; ++k) magicOrder[at++] = static_cast<uint8_t>(group[p] + k);
}

int cMenuStringSpecial::GetOrderEntry(int n) const { return n >= 0 && n < kOrderBytes ? magicOrder[n] : kNoSpell; }

int cMenuStringSpecial::GetListSpell(int position, int kind) const {
    // 9 is the length of the first group in row 0, and 35 is 9 plus the 26 spells of the second.
    // Kind 1 starts at 0. The position is not checked against the group's length, so a position
    // too large reads on into the next group; FillMagicRows limits it with kSpecialKindEntries.
    const int offset = kind == 0 ? 9 : kind == 2 ? 35 : 0;
    return position >= 0 ? GetOrderEntry(position + offset) : kNoSpell;
}

// Uses the flags in the stat block as they stand, so the caster's stats must be current.
// GetCasterMpCost computes them first.
int cMenuStringSpecial::GetSpellMpCost(int spell) const {
    int cost = SpellDataRef(spell).GetMpCost();
    if (spell == kStoredHoursSpell && data_ != nullptr)
        cost = 2 * data_->GetStoredHours() + (data_->GetStoredMinutes() >= 30 ? 1 : 0);
    const int flags = MenuStatBlock().Byte(55);
    // Tested before 0x20, so with both flags set the cost is 1, not half.
    if (flags & 0x40) return 1;
    if (flags & 0x20) return (cost + 1) / 2;
    return cost;
}

int cMenuStringSpecial::GetCasterMpCost(int character, int spell) {
    if (data_ != nullptr) data_->ComputeCharacterStats(character);
    return GetSpellMpCost(spell);
}

// ---------------------------------------------------------------------------- help line

void cMenuStringSpecial::ShowHelp(int messageId) {
    if (specialScreen == nullptr) return;
    // The label is set before the line is shown, so the previous text does not appear.
    specialScreen->SetInstanceLabel(kHelpLine, Label(messageId));
    specialScreen->ShowInstance(kHelpLine);
}

void cMenuStringSpecial::HideHelp() {
    if (specialScreen != nullptr) specialScreen->HideInstance(kHelpLine);
}

void cMenuStringSpecial::ShowMagicHelp(int position, int kind) {
    const int spell = GetListSpell(position, kind);
    // An empty place leaves the help line as it was. Whether the spell is learned is not asked
    // here; ShowMagicHelpIfLearned does that.
    if (spell != kNoSpell) ShowHelp(SpellDataRef(spell).GetHelpMessageId());
}

void cMenuStringSpecial::ShowMagicHelpIfLearned(int characterPosition, int position, int kind) {
    const int member = PartyMember(characterPosition);
    if (data_ == nullptr || data_->Record(member) == nullptr) return;
    data_->ComputeCharacterStats(member);
    const int spell = GetListSpell(position, kind);
    const uint8_t* table = data_->GetSpellLearnTable(MenuCharacterRef(data_->Record(member)).GetActor());
    // Any progress above 0 is enough, so a spell still being learned shows its help. The bound on
    // spell comes before the table read.
    if (spell != kNoSpell && spell < kSpellCount && table != nullptr && table[spell] != 0)
        ShowHelp(SpellDataRef(spell).GetHelpMessageId());
}

void cMenuStringSpecial::ShowMagicList(int characterPosition, int position, int kind) {
    ShowMagicHelpIfLearned(characterPosition, position, kind);
    FillMagicRows(characterPosition, kind);
}

// ---------------------------------------------------------------------------- rows

void cMenuStringSpecial::FillMagicRows(int characterPosition, int kind) {
    cUiFlbCommonItem* list = List();
    if (list == nullptr || kind < 0 || kind > 2) return;
    const int member = PartyMember(characterPosition);
    // 26 is the size of the largest kind, 24 + 2 spells. Shorter kinds go through the remaining
    // rows as well, to switch off what a longer list left there.
    for (int i = 0; i < 26; ++i) {
        const int spell = GetListSpell(i, kind);
        const int u = data_ != nullptr && data_->Record(member) != nullptr ? data_->GetSpellUsability(member, spell) : 3;
        if (u == 3 || i >= kSpecialKindEntries[kind]) {
            list->SetRowInputEnabled(i, false);
            list->SetItemEnabled(i, false);
            continue;
        }
        list->SetRowItemName(i, Label(SpellDataRef(spell).GetNameMessageId()));
        list->SetRowInputEnabled(i, true);
        list->SetItemEnabled(i, true);
        // A spell still being learned shows its percentage in place of a cost, and the loop goes
        // on before the cost code is reached.
        if (u == 2) {
            const uint8_t* table = data_->GetSpellLearnTable(MenuCharacterRef(data_->Record(member)).GetActor());
            list->SetRowPercent(i, table != nullptr ? table[spell] : 0);
            list->SetRowMarked(i);
            list->SetRowTextsVisible(kUiItemTextFixedLabel, i, false);
            list->SetRowTapSounds(i, 356, 358);
            continue;
        }
        // The usability test computed this member's stats: the cost is the member's.
        list->SetRowNumber(i, GetSpellMpCost(spell));
        if (u == 0)
            list->SetRowNormal(i);
        else
            list->SetRowDisabled(i);
        list->SetRowTextsVisible(kUiItemTextFixedLabel, i, true);
        // The second sound differs when the spell cannot be used now: 358 instead of 356.
        list->SetRowTapSounds(i, 356, u == 0 ? 356 : 358);
    }
}

namespace {

// Writes the texts of one learned entry. Command 12 entries are spells from id 139 on, and their
// cost needs the member's stats in the stat block; ShowCommandList sees to that.
void FillCommandRow(cMenuStringSpecial& s, cUiFlbCommonItem* list, int command, int n) {
    switch (command) {
    case 7: list->SetRowRareName(n, Label(2678 + n)); break;
    case 10:
        list->SetRowItemName(n, Label(2670 + n));
        // Looked up by index, not by message id as the other labels here are.
        list->SetRowSecondLabel(n, UiMesLabelByIndex(6017 + n));
        break;
    case 12:
        list->SetRowItemName(n, Label(SpellDataRef(139 + n).GetNameMessageId()));
        list->SetRowNumber(n, s.GetSpellMpCost(139 + n));
        break;
    case 16: list->SetRowRareName(n, Label(1039 + n)); break;
    default: list->SetRowRareName(n, Label(2002 + n)); break;
    }
}

}  // namespace

void cMenuStringSpecial::FillCommandRows(int state) {
    const SpecialCommandList* table = SpecialCommandListOf(state);
    cUiFlbCommonItem* list = List();
    if (table == nullptr || list == nullptr) return;
    int count = table->entries;
    // The long list re-uses its rows as a ring: only the entries with a row now.
    if (table->command == 16 && list->RowCount() < count) count = list->RowCount();
    for (int n = 0; n < count; ++n) {
        const bool learned = SpecialIsCommandEntryLearned(state, n);
        // Both switches are set for unlearned entries too, so a row left on by an earlier list is
        // turned off.
        list->SetRowInputEnabled(n, learned);
        list->SetItemEnabled(n, learned);
        if (learned) FillCommandRow(*this, list, table->command, n);
    }
}

void cMenuStringSpecial::RefreshCommand16Rows(int first) {
    cUiFlbCommonItem* list = List();
    if (list == nullptr) return;
    // Handles three entries from first on, for rows that the ring has just given new entries. The
    // ends of the list are skipped one by one, so first may be negative: -2 refreshes entry 0
    // alone.
    for (int n = first; n < first + 3; ++n) {
        if (n < 0 || n >= 255) continue;
        const bool learned = SpecialIsCommandEntryLearned(7, n);
        list->SetRowInputEnabled(n, learned);
        list->SetItemEnabled(n, learned);
        if (learned) FillCommandRow(*this, list, 16, n);
    }
}

void cMenuStringSpecial::ShowCommandHelp(int state, int characterPosition, int entry) {
    const SpecialCommandList* table = SpecialCommandListOf(state);
    // For an entry not yet learned the help line is left as it is, neither changed nor hidden.
    if (table == nullptr || !SpecialIsCommandEntryLearned(state, entry)) return;
    switch (table->command) {
    case 7: ShowHelp(1854 + entry); break;
    case 10: ShowHelp(MenuAbilityHelpMessageId1862(entry)); break;
    case 12:
        if (data_ != nullptr) data_->ComputeCharacterStats(PartyMember(characterPosition));
        ShowHelp(SpellDataRef(139 + entry).GetHelpMessageId());
        break;
    case 19: ShowHelp(2662 + entry); break;
    default: break;  // the long list has no help line
    }
}

void cMenuStringSpecial::ShowCommandList(int state, int characterPosition, int position) {
    const SpecialCommandList* table = SpecialCommandListOf(state);
    if (table == nullptr) return;
    // The command-12 rows show the member's MP costs.
    if (table->command == 12 && data_ != nullptr) data_->ComputeCharacterStats(PartyMember(characterPosition));
    ShowCommandHelp(state, characterPosition, position);
    FillCommandRows(state);
}

// ---------------------------------------------------------------------------- panels

void cMenuStringSpecial::SetupCommandButtons(const MenuParamNode* params, int characterPosition) {
    const int member = PartyMember(characterPosition);
    const auto* nodes = params != nullptr ? static_cast<const MenuParamNode*>(params->data) : nullptr;
    int used = 0;
    for (int i = 2; i <= 6 && used < 3; ++i) {
        if (data_ == nullptr || !data_->HasCommand(member, i)) continue;
        const int button = 4 + used;
        if (specialScreen != nullptr) {
            specialScreen->EnableButton(button);
            specialScreen->SetCommandButton(button, true);
            // The label is addressed by slot, 0 to 2, while the button calls take 4 + slot; the
            // node is chosen by command number.
            if (nodes != nullptr) specialScreen->SetCommandLabel(used, Label(nodes[i].id));
        }
        commandSlots[used++] = i;
    }
    for (; used < 3; ++used) {
        if (specialScreen != nullptr) {
            specialScreen->DisableButton(4 + used);
            specialScreen->SetCommandButton(4 + used, false);
        }
        // -1 marks a slot without a command, so a number left from the previous member cannot be
        // taken for this one's.
        commandSlots[used] = -1;
    }
}

void cMenuStringSpecial::ShowCharacter(const MenuParamNode* params, int characterPosition) {
    SetupCommandButtons(params, characterPosition);
    const int member = PartyMember(characterPosition);
    uint8_t* record = data_ != nullptr ? data_->Record(member) : nullptr;
    // A record can exist and still be empty: its first byte is then kMenuNoCharacter. The buttons
    // have been set by this point either way.
    if (record == nullptr || record[0] == kMenuNoCharacter) return;
    cUiFlbCommonCharaInfoSpecial* info = specialScreen != nullptr ? specialScreen->CharaInfo() : nullptr;
    if (info != nullptr) cCommonMenu().MenuFillCharacterPanel(info->Status(), member, false);
}

void cMenuStringSpecial::FillTargetStatus(int character, int entry) {
    if (character == kMenuNoCharacter || data_ == nullptr || data_->Record(character) == nullptr) return;
    const bool magic = data_->CanUseMagic(character);
    // Must run before SpecialStatusIcons, which reads the stat block for icon 0.
    data_->ComputeCharacterStats(character);
    const MenuCharacterRef member(data_->Record(character));
    const uint8_t* record = member.Record();
    int icons[5];
    SpecialStatusIcons(record, icons);
    // Names, HP and MP go to both panels, but the status icons to one of them, chosen further
    // down.
    for (int which = 0; which < 2; ++which) {
        cUiFlbCommonCharaSelect* panel = Panel(which);
        if (panel == nullptr) continue;
        cUiFlbCommonCharaSelectStatus* status = entry >= 0 && entry < 4 ? panel->Panel(entry) : nullptr;
        if (status != nullptr) status->SetName(data_->Name(character));
        panel->SetMaxHp(entry, member.GetMaxHp());
        panel->SetHp(entry, member.GetHp(), member.GetMaxHp());
        // Without magic the MP values are not written, and the MP display is hidden below.
        if (magic) {
            panel->SetMaxMp(entry, member.GetMaxMp());
            panel->SetMp(entry, member.GetMp(), member.GetMaxMp());
        }
        if (status == nullptr) continue;
        status->SetMpVisible(magic);
        status->SetDisabled((record[20] & 0x80) != 0 ? 1 : 0);
        // The icons belong to panel 0 when targetPanelFlag is set and to panel 1 when it is 0.
        if (panel != Panel(targetPanelFlag != 0 ? 0 : 1)) continue;
        for (int n = 0; n < 5; ++n) {
            status->SetStatusIcon(n, statusIcons[icons[n]]);
            status->SetStatusIconVisible(n, true);
        }
    }
}

// 0 to 3 refreshes one member and 4 refreshes the whole party; other values do nothing.
void cMenuStringSpecial::FillTargetStatuses(int n) {
    if (n >= 0 && n < 4) {
        FillTargetStatus(PartyMember(n), n);
        return;
    }
    if (n == 4)
        for (int p = 0; p < 4; ++p) FillTargetStatus(PartyMember(p), p);
}

void cMenuStringSpecial::BindTextLayer(cTaskList* tasks, const uint16_t* palette) {
    // Kept even when the palette is null, because DrawFieldMessage flushes its upload through this
    // task list.
    textTasks_ = tasks;
    if (tasks == nullptr || palette == nullptr) return;
    // The offset counts bytes, but palette points to 16-bit colours, so it is halved: byte 480 is
    // colour 240, the first of palette 15.
    colourUpload_.Set(EmuMemory::Palette() + kTextPaletteOffset, palette + kTextPaletteOffset / 2, kTextPaletteBytes);
    // The upload task is a member object and may still be in the list, so it is not appended a
    // second time.
    if (!colourUpload_.IsQueued()) tasks->Append(&colourUpload_);
}

void cMenuStringSpecial::DrawFieldMessage(int spell) {
    if (spell == kNoSpell) return;
    const int id = SpellDataRef(spell).GetExtraMessageId();
    // Spells without an extra message return before the layer is cleared, so what was drawn there
    // stays.
    if (id == 0) return;
    // The glyphs only set their own pixels: the message of an earlier cast goes first, so
    // that the two do not run into each other. Nothing else of this menu is on the layer.
    if (tiles_ != nullptr) std::memset(tiles_, 0, size_);
    drawer1_.DrawMessage(id, 160, 64);
    MarkForUpload();
    FlushUpload(textTasks_);
}

void cMenuStringSpecial::ShowTargets(int, int position, int kind) {
    FillTargetStatuses(4);
    DrawFieldMessage(GetListSpell(position, kind));
}

void cMenuStringSpecial::RefreshTargets(int characterPosition, int savedPosition, int kind) {
    const int member = PartyMember(characterPosition);
    uint8_t* record = data_ != nullptr ? data_->Record(member) : nullptr;
    cUiFlbCommonCharaInfoSpecial* info = specialScreen != nullptr ? specialScreen->CharaInfo() : nullptr;
    if (record != nullptr && record[0] != kMenuNoCharacter && info != nullptr)
        cCommonMenu().MenuFillCharacterPanel(info->Status(), member, false);
    FillTargetStatuses(4);
    // The spell of the list that was cast from: the kind's offset applies here as well.
    DrawFieldMessage(GetListSpell(savedPosition, kind));
}

// ---------------------------------------------------------------------------- handheld drawing

int cMenuStringSpecial::GetSummonMpCost(int character, int beast) {
    if (data_ != nullptr) data_->ComputeCharacterStats(character);
    const int cost = PhantomBeastDataRef(beast).GetMpCost();
    const int flags = MenuStatBlock().Byte(55);
    if (flags & 0x40) return 1;
    if (flags & 0x20) return (cost + 1) / 2;
    return cost;
}

void cMenuStringSpecial::DrawSummonRow(int row, int direction, uint32_t mask) {
    // The list shows five rows, so scrolling down adds the row after them and scrolling up the one
    // before. Row 5 going down covers places 30 to 32.
    const int first = direction > 0 ? 3 * (row + 5) : 3 * (row - 1);
    for (int place = first; place < first + 3; ++place) {
        if (place < 0 || place > 32) continue;
        // The beast that stands at this place of the order, as the whole list has it.
        const int beast = MenuPhantomBeastFromOrder(place);
        if (beast < 0 || beast >= 32 || data_ == nullptr || !data_->HasPhantomBeast(beast)) continue;
        const int line = direction > 0 ? (row % 4) + (place - 3 * row) / 3 : (row % 4) - 1;
        drawer1_.SetColor((mask >> beast & 1) != 0 ? 2 : 0);
        drawer1_.DrawMessage(PhantomBeastDataRef(beast).GetNameMessageId(), 16 + 76 * (place % 3), 64 + 12 * line);
    }
    drawer1_.SetColor(0);
    MarkForUpload();
}

void cMenuStringSpecial::DrawSummonSpells(int characterPosition, int beast) {
    const PhantomBeastDataRef ref(beast);
    const int member = PartyMember(characterPosition);
    uint8_t* record = data_ != nullptr ? data_->Record(member) : nullptr;
    const uint8_t* table = record != nullptr ? data_->GetSpellLearnTable(MenuCharacterRef(record).GetActor()) : nullptr;
    for (int i = 0; i < 5; ++i) {
        const int spell = ref.GetTaughtSpell(i);
        if (spell == kNoSpell) continue;
        const int y = 72 + 8 * i;
        drawer1_.DrawMessage(SpellDataRef(spell).GetNameMessageId(), 28, y);
        drawer1_.DrawMessage(9, 80, y);
        drawer1_.DrawMessage(62, 108, y);
        // Numbers in the small font; the percent mark too, in language 0.
        drawer3_.DrawNumber(static_cast<uint32_t>(ref.GetTeachRate(i)), 118, y, 2, false, 1);
        // The learn table is read only for ids below kSpellCount; without a table or for a higher
        // id the progress is 0.
        int progress = table != nullptr && spell < kSpellCount ? table[spell] : 0;
        // 255 in the table stands for a learned spell and is shown as 100 percent.
        if (progress == 255) progress = 100;
        drawer3_.DrawNumber(static_cast<uint32_t>(progress), 180, y, 3, false, 1);
        (MenuLanguage() == 0 ? drawer3_ : drawer1_).DrawMessage(61, 198, y + 1);
    }
    MarkForUpload();
}

void cMenuStringSpecial::DrawSummonDetail(int characterPosition, int beast) {
    if (beast == kNoSpell) return;
    const PhantomBeastDataRef ref(beast);
    drawer1_.DrawMessage(ref.GetNameMessageId(), 20, 64);
    drawer1_.DrawMessage(230, 100, 64);
    drawer1_.DrawMessage(231, 172, 64);
    DrawSummonSpells(characterPosition, beast);
    // 255 means the beast has no bonus, and the bonus lines are then left out.
    if (ref.GetBonus() != 255) {
        drawer1_.DrawMessage(55, 28, 114);
        drawer1_.DrawMessage(ref.GetBonusNameMessageId(), 116, 114);
    }
    MarkForUpload();
}

void cMenuStringSpecial::DrawSpellPair(int characterPosition, int row, int direction) {
    const int member = PartyMember(characterPosition);
    uint8_t* record = data_ != nullptr ? data_->Record(member) : nullptr;
    if (record == nullptr) return;
    const uint8_t* table = data_->GetSpellLearnTable(MenuCharacterRef(record).GetActor());
    // Two spells make a row. For row 3, scrolling down draws places 16 and 17, and scrolling up
    // places 4 and 5.
    const int first = direction > 0 ? 2 * row + 10 : 2 * row - 2;
    for (int place = first; place < first + 2; ++place) {
        const int spell = GetOrderEntry(place);
        const int u = data_->GetSpellUsability(member, spell);
        if (u == 3) continue;
        const int x = 20 + 120 * (place % 2);
        // Keeps to the grid of DrawMagicNames. Row 3 going down gives 64 + 12 * (3 + 8 - 3) = 160,
        // and going up 64 + 12 * 2 = 88.
        const int y = direction > 0 ? 64 + 12 * ((row % 4) + place / 2 - row) : 64 + 12 * ((row % 4) - 1);
        drawer1_.SetColor(u == 0 ? 0 : u == 1 ? 2 : 4);
        drawer1_.DrawMessage(SpellDataRef(spell).GetNameMessageId(), x, y);
        if (u == 2) {
            // The progress and its mark in the small font, as the whole list draws them.
            drawer3_.SetColor(4);
            drawer3_.DrawNumber(static_cast<uint32_t>(table != nullptr ? table[spell] : 0), x + 72, y, 2, false, 1);
            drawer3_.DrawMessage(61, x + 84, y);
            drawer3_.SetColor(0);
        }
    }
    drawer1_.SetColor(0);
    MarkForUpload();
}

extern "C" void MenuClearVram5C00() {
    // 768 words of four bytes are 0xC00 bytes, so the clearing ends just before 0x06006800.
    for (uint32_t i = 0; i < 768; ++i) EmuMapWrite32(0x06005C00 + 4 * i, 0);
}
