// The configuration, bestiary, summon, album and challenger screens.
#include "screens/config_album_screens.h"

#include <cstdio>
#include <cstring>

#include "store/menu_game_data.h"
#include "screens/common_equ.h"
#include "store/rom_views.h"
#include "screens/screen_factories.h"
#include "render/picture.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

constexpr uint32_t kLabelColour = 0xFF58D8E0;
constexpr const char* kHelpLine = "MES_LT_hcamp_str_table_Ins0000";

// The help groups of the configuration widget's 64 entries: last entry and label.
struct HelpGroup {
    int first, last;
    const char* label;
};
// The ranges follow one another without a gap from 0 to 63, so an option in that span matches
// exactly one group. Keep it so when editing: an option that fell into a gap would leave the old
// label standing and answer -1.
constexpr HelpGroup kHelpGroups[] = {
    {0, 2, "hcamp_str_table862"},   {3, 5, "hcamp_str_table863"},   {6, 12, "hcamp_str_table864"},
    {13, 19, "hcamp_str_table865"}, {20, 22, "hcamp_str_table866"}, {23, 25, "hcamp_str_table867"},
    {26, 28, "hcamp_str_table868"}, {29, 41, "hcamp_str_table869"}, {42, 45, "hcamp_str_table870"},
    {46, 48, "hcamp_str_table871"}, {49, 49, "hcamp_str_table884"}, {50, 53, "hcamp_str_table988"},
    {54, 58, "hcamp_str_table967"}, {59, 63, "hcamp_str_table968"},
};

// Builds the name of a numbered instance: Numbered("TAP", 2) gives "TAP_Ins0002". The result is a
// temporary string, so the c_str() that callers take from it is valid only until the end of that
// statement and must not be kept.
std::string Numbered(const char* stem, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s_Ins%04d", stem, n);
    return buffer;
}

// Sixteen bytes hold any 32-bit int: the longest, -2147483648, needs eleven characters and the
// terminator.
std::string Number(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

// Summon records (14 bytes each) and their teaching records (11 bytes: five pairs of
// learn rate and spell, then the level-up bonus).
constexpr uint32_t kSummonRecords = 0x0862CA34;
constexpr uint32_t kTeachingRecords = 0x0862A480;

}  // namespace

// Each factory makes a fresh object with plain new and hands it over to the caller, who has to
// delete it. Running out of memory throws here instead of giving null.
cUiFlbBase* UiNewFieldMenuConfig() { return new cUiFlbFieldMenuConfig(); }
cUiFlbBase* UiNewFieldMenuMonsterList() { return new cUiFlbFieldMenuMonsterList(); }
cUiFlbBase* UiNewFieldMenuMonsterContents() { return new cUiFlbFieldMenuMonsterContents(); }
cUiFlbBase* UiNewFieldMenuPhantomBeast() { return new cUiFlbFieldMenuPhantomBeast(); }
cUiFlbBase* UiNewFieldMenuEventAlbum() { return new cUiFlbFieldMenuEventAlbum(); }
cUiFlbBase* UiNewFieldMenuSelectChallenger() { return new cUiFlbFieldMenuSelectChallenger(); }

// ---- configuration screen --------------------------------------------------------------

void cUiFlbFieldMenuConfig::Update() {
    // The sheet steps its flick once of its own before the list's update steps it again,
    // so a flicked sheet glides at twice the pace of a plain list.
    CPartsFlick::Update();
    cUiFlbListBase::Update();
    // Runs after both steps, so the linked screen is placed at this frame's scroll and does not
    // trail behind by one. The handle is looked up on each update, so a linked screen that has
    // gone is skipped. The casts cut towards zero: 12.7 gives 12 and -12.7 gives -12.
    if (linkedHandle >= 0 && UiGetScreen(linkedHandle) != nullptr)
        UiSetScreenPos(linkedHandle, static_cast<int>(scrollX), static_cast<int>(scrollY));
}

// Keeps the linked handle for Update and packs the other arguments into the list's setup record.
// Three screens may be involved: the one whose area is touched, the one that holds the cells and
// the one that holds the scroll bar. A linked handle of -1 leaves the list scrolling alone.
void cUiFlbFieldMenuConfig::SetUpLinkedList(int linked, int parent, const char* listArea, int listScreen,
                                            const char* area, int barOwner, const char* barImage,
                                            const char* barArea, int visibleRows, int visibleColumns, int rows,
                                            int columns) {
    linkedHandle = linked;
    UiCommonListSetup setup{};
    setup.hitScreen = parent;
    setup.hitName = listArea;
    setup.cellScreen = listScreen;
    setup.cellName = area;
    setup.barScreen = barOwner;
    setup.thumbName = barImage;
    setup.trackName = barArea;
    setup.visibleRows = visibleRows;
    setup.visibleColumns = visibleColumns;
    setup.totalRows = rows;
    setup.totalColumns = columns;
    SetupFromRecord(setup);
}

// The line is shown before the comparison, so a hidden line comes back even when its label is the
// same as before.
void cUiFlbFieldMenuConfig::ShowHelpLabel(const char* label) {
    ShowInstance(kHelpLine);
    // The stored copy holds 31 characters and the terminator. A label longer than that would
    // differ from its cut copy and be set again on each call; the group labels have 18 characters.
    if (std::strncmp(label, shownLabel_, sizeof shownLabel_) == 0) return;
    SetInstanceLabel(kHelpLine, label);
    std::snprintf(shownLabel_, sizeof shownLabel_, "%s", label);
}

// The answer is the group's first option, not the one asked for: option 31 falls in the group 29
// to 41, shows that group's label and answers 29.
int cUiFlbFieldMenuConfig::ShowHelpForOption(int option) {
    for (const HelpGroup& g : kHelpGroups)
        if (option >= g.first && option <= g.last) {
            ShowHelpLabel(g.label);
            return g.first;
        }
    // Above the last group the text is emptied. A negative option matches no group either, but
    // leaves the text as it was; both answer -1.
    if (option > 63) ShowHelpLabel("");
    return -1;
}

void cUiFlbFieldMenuConfig::ShowHelpForRow(const uint8_t* bytes, int row) {
    // The option byte each row reads; -1 for the rows with a fixed label.
    static constexpr int kRowBytes[15] = {11, 0, 1, 2, 4, 5, 6, 10, -1, 12, -1, 13, -2, -1, 15};
    // Row 12, marked -2, returns here and leaves the help line untouched.
    if (row < 0 || row > 14 || kRowBytes[row] == -2) return;
    // The three rows marked -1 have to return inside this switch. If one fell through, the lookup
    // below would read bytes[-1]. A new row with a fixed label therefore needs both the -1 in the
    // table and a case here.
    switch (row) {
    case 8: ShowHelpLabel("hcamp_str_table870"); return;
    case 10: ShowHelpLabel("hcamp_str_table884"); return;
    case 13: ShowHelpLabel("hcamp_str_table967"); return;
    default: break;
    }
    // Two lookups in turn: row 4 reads bytes[4], and a value of 24 there shows the label of the
    // group 23 to 25. The highest index in the table is 15, so the caller must supply at least 16
    // bytes.
    if (bytes != nullptr) ShowHelpForOption(bytes[kRowBytes[row]]);
}

// ---- summon screen ------------------------------------------------------------------------

void cUiFlbFieldMenuPhantomBeast::HideDetail() {
    // Hides everything that ShowSummary and ShowLearnList can show, including all five spell rows.
    // An instance added to either of those has to be added here too, or it stays on screen once
    // the detail is closed.
    if (ownHandle < 0) return;
    for (const char* name :
         {"MES_LC_h_magna_mes_Ins0000", "MES_RC_hcamp_str_table743_Ins0000", "MES_RC_num_mp_Ins0000",
          "MES_LT_h_genj_mes_Ins0000", "IMG_PhantomBeast_BG_00_Ins000", "MES_LC_hcamp_str_table564_Ins0000",
          "MES_CC_hcamp_str_table745_Ins0000", "MES_RC_hcamp_str_table746_Ins0000",
          "MES_LC_hcamp_str_table570_Ins0000", "MES_LC_h_bon2_mes_Ins0000"})
        UiHideInstance(ownHandle, name);
    for (int r = 0; r < 5; ++r)
        for (const char* stem : {"MES_LC_h_magna", "MES_LC_hcamp_str_table577", "MES_LC_num_speed",
                                 "MES_RC_num_percent", "MES_RC_hcamp_str_table576"})
            UiHideInstance(ownHandle, Numbered(stem, r).c_str());
}

// Takes a position in the menu's order and turns it into the beast's own number before reading the
// record. The flags come from MenuStatBlock() and not from a parameter, so that block must hold
// the right character's stats before the call.
int cUiFlbFieldMenuPhantomBeast::GetMpCost(int order) {
    const int beast = MenuPhantomBeastFromOrder(order);
    // Beast 3's record starts 42 bytes in, at 0x0862CA5E, and its cost is the byte at 0x0862CA63.
    const int cost = MenuRomByte(kSummonRecords + 14u * static_cast<uint32_t>(beast) + 5);
    const int flags = MenuStatBlock().Byte(55);
    // This flag is tested first, so it wins when both are set.
    if (flags & 0x40) return 1;
    // The half is rounded up: a cost of 7 becomes 4, and a cost of 1 stays 1 instead of dropping
    // to 0.
    if (flags & 0x20) return (cost + 1) / 2;
    return cost;
}

// Sets all the texts first and shows the four instances at the end, so none appears with the
// previous beast's text.
void cUiFlbFieldMenuPhantomBeast::ShowSummary(int order) {
    if (ownHandle < 0) return;
    const PhantomBeastDataRef beast(MenuPhantomBeastFromOrder(order));
    UiSetInstanceLabel(ownHandle, "MES_LC_h_magna_mes_Ins0000", UiMesLabelById(beast.GetNameMessageId(), 1));
    UiSetInstanceLabel(ownHandle, "MES_RC_hcamp_str_table743_Ins0000", UiMesLabelById(228, 1));
    UiSetInstanceTextColour(ownHandle, "MES_RC_hcamp_str_table743_Ins0000", kLabelColour);
    // GetMpCost translates the order itself, so it gets the order here and not the beast's number,
    // which would be translated twice.
    UiSetInstanceText(ownHandle, "MES_RC_num_mp_Ins0000", Number(GetMpCost(order)).c_str());
    UiSetInstanceLabel(ownHandle, "MES_LT_h_genj_mes_Ins0000", UiMesLabelById(beast.GetHelpMessageId(), 1));
    for (const char* name : {"MES_LC_h_magna_mes_Ins0000", "MES_RC_hcamp_str_table743_Ins0000",
                             "MES_RC_num_mp_Ins0000", "MES_LT_h_genj_mes_Ins0000"})
        UiShowInstance(ownHandle, name);
}

// Fills up to five rows with the spells a beast teaches and the character's progress in each, then
// the bonus line. Without a screen or game data it changes nothing.
void cUiFlbFieldMenuPhantomBeast::ShowLearnList(MenuGameData* data, int order, int character) {
    if (ownHandle < 0 || data == nullptr) return;
    const int beast = MenuPhantomBeastFromOrder(order);
    const uint32_t teaching = kTeachingRecords + 11u * static_cast<uint32_t>(beast);
    const uint8_t* progressTable = data->GetSpellLearnTable(character);
    int row = 0;
    for (int pair = 0; pair < 5; ++pair) {
        // The pairs lie back to back: pair 2 has its rate in byte 4 and its spell in byte 5.
        const int rate = MenuRomByte(teaching + 2u * static_cast<uint32_t>(pair));
        const int spell = MenuRomByte(teaching + 2u * static_cast<uint32_t>(pair) + 1);
        // An empty pair does not advance the row, so the list has no holes: if only pairs 0 and 2
        // are filled, they appear in rows 0 and 1.
        if (spell == 255) continue;
        // A character without a progress table counts as 0 in every spell. Spell numbers from 64
        // up also give 0, without reading the table.
        int progress = progressTable != nullptr && spell < 64 ? progressTable[spell] : 0;
        // Values of 100 and more all show as 100, so a stored 255 reads 100 and not 255.
        if (progress > 99) progress = 100;
        UiSetInstanceLabel(ownHandle, Numbered("MES_LC_h_magna", row).c_str(),
                           UiMesLabelById(SpellDataRef(spell).GetNameMessageId(), 1));
        UiSetInstanceText(ownHandle, Numbered("MES_LC_num_speed", row).c_str(), Number(rate).c_str());
        UiSetInstanceText(ownHandle, Numbered("MES_RC_num_percent", row).c_str(), Number(progress).c_str());
        for (const char* stem : {"MES_LC_h_magna", "MES_LC_hcamp_str_table577", "MES_LC_num_speed",
                                 "MES_RC_num_percent", "MES_RC_hcamp_str_table576"})
            UiShowInstance(ownHandle, Numbered(stem, row).c_str());
        ++row;
    }
    // The beast shown before may have filled more rows. With two spells now, rows 2, 3 and 4 are
    // hidden.
    for (; row < 5; ++row)
        for (const char* stem : {"MES_LC_h_magna", "MES_LC_hcamp_str_table577", "MES_LC_num_speed",
                                 "MES_RC_num_percent", "MES_RC_hcamp_str_table576"})
            UiHideInstance(ownHandle, Numbered(stem, row).c_str());
    // Byte 10 follows the five pairs. A value of 255 means there is no bonus, and then the caption
    // goes away together with the text.
    const int bonus = MenuRomByte(teaching + 10);
    if (bonus == 255) {
        UiHideInstance(ownHandle, "MES_LC_hcamp_str_table570_Ins0000");
        UiHideInstance(ownHandle, "MES_LC_h_bon2_mes_Ins0000");
    } else {
        UiSetInstanceLabel(ownHandle, "MES_LC_h_bon2_mes_Ins0000",
                           UiMesLabelById(PhantomBeastDataRef(beast).GetBonusMessageId(), 1));
        UiShowInstance(ownHandle, "MES_LC_hcamp_str_table570_Ins0000");
        UiShowInstance(ownHandle, "MES_LC_h_bon2_mes_Ins0000");
    }
    // These belong to the list as a whole, so they are shown even when no pair holds a spell.
    for (const char* name : {"IMG_PhantomBeast_BG_00_Ins000", "MES_LC_hcamp_str_table564_Ins0000",
                             "MES_CC_hcamp_str_table745_Ins0000", "MES_RC_hcamp_str_table746_Ins0000"})
        UiShowInstance(ownHandle, name);
}

// ---- event album screen -------------------------------------------------------------------

void cUiFlbFieldMenuEventAlbum::Init(int ownHandle) {
    own_ = ownHandle;
    // The priorities of the child screens are offsets from this screen's own. The value is
    // unsigned, so it must be at least 3 or the background's would wrap round to a huge number.
    const uint32_t p = priority;
    background_ = UiCreateScreen(UiGetBackgroundScreenId(), own_, "COMMON_Common_Bg_Ins0000", p - 3);
    listHandle_ = UiCreateScreen(51, own_, "COMMON_Common_EventAlbum_Ins0000", p + 16);
    // The cast gives null when the list screen could not be made or is of another type. SetUpList
    // then does nothing and Release skips the list.
    list_ = dynamic_cast<cUiFlbCommonEventAlbum*>(UiGetScreen(listHandle_));
    SetInstanceTextColour("MES_CC_hcamp_str_table814_Ins0000", kLabelColour);
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SetGroup(7, UiNewTapPassiveButton(own_, backTap_, 0x2));
}

// Needs Init to have run, since the list is created there. The area and scroll bar are looked up
// on the album screen itself, while the rows belong to the separate list screen.
void cUiFlbFieldMenuEventAlbum::SetUpList(int visibleRows, int visibleColumns, int rows, int columns) {
    if (list_ == nullptr) return;
    UiCommonItemSetup setup;
    setup.areaScreen = own_;
    setup.barScreen = own_;
    setup.rowName = "COMMON_Common_EventAlbum_Ins0000";
    setup.visibleRows = visibleRows;
    setup.visibleColumns = visibleColumns;
    setup.rows = rows;
    setup.columns = columns;
    list_->SetUpList(this, listHandle_, setup);
    for (int i = 0; i < rows * columns; ++i) list_->SetItemEnabled(i, true);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    cTapGroupListTable* group = UiNewTapGroupListTable(1, 1);
    if (ctrl == nullptr || group == nullptr) return;
    group->rowInstanceName = "TAP_Ins0000";
    group->BindList(list_);
    // The pad only moves along the album: each step already shows its entry, and no
    // button decides a row.
    group->SetDecideMask(0);
    // The group goes into the slot only once it is bound to the list. It is then selected and
    // refreshed at the list's own cursor, so the pad starts from the row the list already stands
    // on.
    ctrl->SetGroup(0, group);
    ctrl->SelectGroup(0, list_->cursorIndex);
    ctrl->RefreshGroup(0, list_->cursorIndex, true);
    group->AttachFinger(listHandle_, "TAP_Ins0000", priority + 32);
}

void cUiFlbFieldMenuEventAlbum::SetBackEnabled(int index, bool on) {
    if (index != 0 || backTap_ < 0) return;
    if (on)
        EnableTap(backTap_);
    else
        DisableTap(backTap_);
}

bool cUiFlbFieldMenuEventAlbum::IsBackEnabled(int index) const { return index == 0 && backTap_ >= 0 && IsTapEnabled(backTap_); }

void cUiFlbFieldMenuEventAlbum::ShowPage(int number, const char* title, const char* content, cBaseTexture* picture) {
    char digits[4];
    // Pads to two digits, so 7 shows as 07. The buffer has room for three digits; a fourth would
    // be cut off.
    std::snprintf(digits, sizeof digits, "%02d", number);
    SetInstanceText("MES_LC_num_Ins0000", digits);
    SetInstanceLabel("MES_LC_albumtitle_mes_Ins0000", title);
    SetInstanceLabel("MES_LT_albumcontent_mes_Ins0000", content);
    if (picture != nullptr) {
        SetInstanceImage("NULL_SS_Ins0000", picture);
        ShowInstance("NULL_SS_Ins0000");
    } else {
        // Without this an entry that has no picture would still show the one of the entry before.
        HideInstance("NULL_SS_Ins0000");
    }
}

void cUiFlbFieldMenuEventAlbum::Release() {
    // Empties all the slots of the shared controller, not just those this screen filled. It comes
    // first because group 0 is bound to the list whose items are removed next.
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
    if (list_ != nullptr) list_->RemoveAllItems();
    if (backTap_ >= 0) RemoveTapArea(backTap_);
    backTap_ = -1;
}

void cUiFlbFieldMenuEventAlbum::OnTapDown(int id) {
    cUiFlbTapBase::OnTapDown(id);
    // The listener is also called for taps that are not the back button, with index -1, so it has
    // to cope with that value.
    if (listener != nullptr) listener->OnTapDown(IndexOf(id));
}
void cUiFlbFieldMenuEventAlbum::OnTapUp(int id) {
    cUiFlbTapBase::OnTapUp(id);
    if (listener != nullptr) listener->OnTapUp(IndexOf(id));
}
void cUiFlbFieldMenuEventAlbum::OnTapDecide(int id) {
    lastDecided_ = IndexOf(id);
    if (listener != nullptr) listener->OnTapDecide(lastDecided_);
}
void cUiFlbFieldMenuEventAlbum::OnTapExtra(int id) {
    if (listener != nullptr) listener->OnTapExtra(IndexOf(id));
}
void cUiFlbFieldMenuEventAlbum::OnTapCancel(int id) {
    if (listener != nullptr) listener->OnTapCancel(IndexOf(id));
}

// ---- challenger screen --------------------------------------------------------------------

void cUiFlbFieldMenuSelectChallenger::Init(int ownHandle) {
    own_ = ownHandle;
    const uint32_t p = priority;
    for (int i = 0; i < kEntries; ++i) {
        // Each entry has its own effect screen, hidden until SelectEntry shows it.
        effects_[i] = UiCreateScreen(223, own_, Numbered("COMMON_Common_anime_Btn_Colosseum_00_On", i).c_str(), p + 1);
        UiHideScreen(effects_[i]);
        taps_[i] = UiAddTapEx(own_, 0, Numbered("TAP", i).c_str(), -1, -1, -1, nullptr, 0);
        UiSetTapPriority(own_, taps_[i], 0x800010);
    }
    panel_ = UiCreateScreen(173, own_, "COMMON_Common_Colosseum_Ins0000", p - 2);
    background_ = UiCreateScreen(UiGetBackgroundScreenId(), own_, "COMMON_Common_Bg_Ins0000", p - 3);
    UiSetInstanceText(panel_, "MES_CC_h_cha_mes_Ins0001", "");
    lastDecided_ = 0;
    // Must be zero before the entries are set: SetEntry takes zero to mean that no entry has been
    // filled yet and puts the cursor on the one it is filling.
    filled_ = 0;

    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    cTapGroupTable* group = UiNewTapGroupTable(4, 1);
    if (ctrl == nullptr || group == nullptr) return;
    // The taps are added in entry order, so the index the group reports is the entry's index.
    // OnGroup relies on this when it turns an index back into a tap.
    for (int i = 0; i < kEntries; ++i) group->AddEntry(own_, taps_[i]);
    // All entries start disabled and SetEntry enables the occupied ones, which keeps the empty
    // places out of the pad's reach.
    for (int i = 0; i < kEntries; ++i) group->SetEntryEnabled(i, false);
    group->SetButtonMasks(0, 0, kUiLineStepBack, kUiLineStepOn);
    group->callback = OnGroup;
    // The callback gets the screen's handle and not a pointer, so that OnGroup can look it up and
    // refuse an event for a screen that has gone.
    group->callbackUser = static_cast<int32_t>(own_);
    group_ = group;
    ctrl->SetGroup(0, group);
    ctrl->SelectGroup(0, -1);
}

// A character of -1, missing game data and a missing record all end the same way: the entry is
// emptied and can be neither tapped nor reached. With the characters -1, 4, 7, -1 the cursor goes
// to entry 1, two entries count as filled, and entries 0 and 3 are disabled.
void cUiFlbFieldMenuSelectChallenger::SetEntry(int entry, int character) {
    if (entry < 0 || entry >= kEntries) return;
    MenuGameData* data = MenuGameData::Get();
    const uint8_t* record = character >= 0 && data != nullptr ? data->Record(character) : nullptr;
    if (record != nullptr) {
        UiEnableTap(own_, taps_[entry]);
        const char* path = UiSdCharaPath(MenuCharacterRef(const_cast<uint8_t*>(record)).GetGraphicIndex());
        const std::string picture = Numbered("NULL_SDCHARA", entry);
        if (path != nullptr) SetInstanceImage(picture.c_str(), UiGetPngTexture(path));
        ShowInstance(picture.c_str());
        if (filled_ == 0 && group_ != nullptr) group_->SetCursor(entry);
        // The count only goes up, so fill each entry once after Init. OnGroup uses it to tell a
        // single challenger from several.
        ++filled_;
        if (group_ != nullptr) group_->SetEntryEnabled(entry, true);
    } else {
        UiDisableTap(own_, taps_[entry]);
        HideInstance(Numbered("NULL_SDCHARA", entry).c_str());
        HideInstance(Numbered("IMG_Btn_Colosseum_00_Df", entry).c_str());
        UiHideScreen(effects_[entry]);
        if (group_ != nullptr) group_->SetEntryEnabled(entry, false);
    }
}

void cUiFlbFieldMenuSelectChallenger::SetEntries(const int characters[kEntries]) {
    for (int i = 0; i < kEntries; ++i) SetEntry(i, characters[i]);
}

// When the character has no record, the panel keeps the picture and name it had.
void cUiFlbFieldMenuSelectChallenger::SetCharacterPicture(int character, const char* instance, bool mirrored,
                                                          const char* nameInstance) {
    MenuGameData* data = MenuGameData::Get();
    uint8_t* record = character >= 0 && data != nullptr ? data->Record(character) : nullptr;
    if (record == nullptr) return;
    if (const char* path = UiSdCharaSidePath(MenuCharacterRef(record).GetGraphicIndex()))
        UiSetInstanceTexture(panel_, instance, UiGetPngTexture(path));
    // A horizontal scale of -1 flips the picture. It is not set back to 1 for an unmirrored one,
    // which works because the left instance is not mirrored by any caller and the right one is by
    // its only caller.
    if (mirrored) UiSetInstanceScale(panel_, instance, -1.0f, 1.0f);
    UiSetInstanceText(panel_, nameInstance, data->Name(character));
}

void cUiFlbFieldMenuSelectChallenger::SetLeftCharacter(int character) {
    SetCharacterPicture(character, "NULL_SDCHARA_LEFT_Ins0000", false, "MES_CC_h_cha_mes_Ins0001");
}

// Writes its name to the same text instance as SetMonster, so whichever is called last decides the
// name on the right.
void cUiFlbFieldMenuSelectChallenger::SetRightCharacter(int character) {
    SetCharacterPicture(character, "NULL_SDCHARA_RIGHT_Ins0000", true, "MES_CC_h_cha_mes_Ins0000");
}

void cUiFlbFieldMenuSelectChallenger::SetMonster(int monster) {
    char path[64];
    // The number is written as three hex digits: monster 26 gives mon01a.tga.gz. The mask keeps
    // larger values from making a longer name.
    std::snprintf(path, sizeof path, "battle/monster/mon%03x.tga.gz", monster & 0xFFF);
    if (cBaseTexture* picture = UiGetTgaTexture(path)) {
        UiSetInstanceImageFrame(panel_, "NULL_PICT_MONS_Ins0000", picture);
        const auto width = static_cast<float>(picture->GetWidth(0));
        const auto height = static_cast<float>(picture->GetHeight(0));
        // Puts the middle of the picture's lower edge on the instance's origin, so monsters of
        // different sizes stand on the same spot. A picture of 64 by 48 goes to -32, -48.
        UiSetInstancePos(panel_, "NULL_PICT_MONS_Ins0000", -width / 2.0f, -height);
    }
    UiSetInstanceLabel(panel_, "MES_CC_h_cha_mes_Ins0000", UiMesLabelByIndex(6844 + monster));
}

// A prize of 0xFFFF is not an item number: it takes message 6102, since adding it to the base
// would ask for message 71718.
void cUiFlbFieldMenuSelectChallenger::SetPrizeLabels(int item, int prize) {
    UiSetInstanceLabel(panel_, "MES_CC_h_itm_mes_Ins0000", UiMesLabelByIndex(6183 + item));
    UiSetInstanceLabel(panel_, "MES_CC_h_itm_mes_Ins0001",
                       UiMesLabelByIndex(prize == 0xFFFF ? 6102 : 6183 + prize));
}

void cUiFlbFieldMenuSelectChallenger::SelectEntry(int entry) {
    if (entry < 0 || entry >= kEntries) return;
    // Hiding comes before showing, so choosing the entry that is already selected leaves its
    // effect visible.
    if (selected_ >= 0 && selected_ < kEntries) UiHideScreen(effects_[selected_]);
    UiShowScreen(effects_[entry]);
    selected_ = entry;
}

void cUiFlbFieldMenuSelectChallenger::Release() {
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
    // The controller has just deleted the group, so the pointer is dropped. SetEntry tests it
    // before each use.
    group_ = nullptr;
    for (int32_t& tap : taps_) {
        if (tap >= 0) UiRemoveTap(own_, tap);
        // With the id cleared, a second Release does not remove the tap again.
        tap = -1;
    }
}

int cUiFlbFieldMenuSelectChallenger::IndexOf(int id) const {
    // Removed taps hold -1, so an id of -1 would match one of them if it were not ruled out.
    for (int i = 0; i < kEntries; ++i)
        if (taps_[i] == id && id >= 0) return i;
    return -1;
}

void cUiFlbFieldMenuSelectChallenger::OnTapDown(int id) {
    cUiFlbTapBase::OnTapDown(id);
    const int index = IndexOf(id);
    // The effect moves as soon as an entry is pressed, before any decide. Taps that are not
    // entries leave the selection alone but still reach the listener, with -1.
    if (index >= 0) SelectEntry(index);
    if (listener != nullptr) listener->OnTapDown(index);
}

void cUiFlbFieldMenuSelectChallenger::OnTapUp(int id) {
    cUiFlbTapBase::OnTapUp(id);
    if (listener != nullptr) listener->OnTapUp(IndexOf(id));
}

void cUiFlbFieldMenuSelectChallenger::OnTapDecide(int id) {
    cUiFlbTapBase::OnTapDecide(id);
    const int index = IndexOf(id);
    // A first decide of another entry than the last one only selects it.
    if (index == lastDecided_ && listener != nullptr) listener->OnTapDecide(id, index);
    // Init sets this to 0, so entry 0 passes on its first decide. Entry 2 needs two in a row: the
    // first only stores 2 here, the second matches it.
    lastDecided_ = index;
}

void cUiFlbFieldMenuSelectChallenger::OnTapExtra(int id) {
    if (listener != nullptr) listener->OnTapExtra(IndexOf(id));
}
void cUiFlbFieldMenuSelectChallenger::OnTapCancel(int id) {
    if (listener != nullptr) listener->OnTapCancel(IndexOf(id));
}

bool cUiFlbFieldMenuSelectChallenger::OnGroup(int32_t user, int code, int index, int screen, int tapId) {
    auto* self = dynamic_cast<cUiFlbFieldMenuSelectChallenger*>(UiGetScreen(user));
    if (self == nullptr) return false;
    if (code == 0) {
        // Only with a single challenger does the code below put the focus on the tap itself and
        // answer true.
        if (self->filled_ > 1) return false;
        // The mute is saved and put back instead of simply being cleared, so the focus makes no
        // sound and a mute that was already on stays on.
        const uint8_t mute = UiGetTapSoundMute();
        UiSetTapSoundMute(1);
        if (cUiMgr* mgr = UiGetMgr()) mgr->FocusTap(screen, tapId);
        UiSetTapSoundMute(mute);
        return true;
    }
    // A decide from the pad goes straight to the listener, without the second decide that
    // OnTapDecide asks of a touch.
    if (code == 2 && self->listener != nullptr) self->listener->OnTapDecide(self->TapId(index), index);
    return false;
}
