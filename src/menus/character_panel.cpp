// The character status panel filler.
#include "menus/character_panel.h"

#include <cstdint>

#include "store/menu_game_data.h"
#include "screens/common_panels.h"
#include "store/rom_views.h"
#include "ui/mes_mgr.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

// These three are byte offsets into a character's record.
constexpr int kRecActor = 0;
constexpr int kRecStatus = 20;
constexpr int kRecBeast = 30;
constexpr uint8_t kKnockedOut = 0x80;
constexpr int kNoBeast = 255;
constexpr int kBeastActors = 12;       // actor ids 0-11 may take a phantom beast
constexpr int kBeastOrderPositions = 31;
constexpr int kTaughtSpells = 5;
constexpr int kLearnTableSize = 64;
constexpr int kFullyLearnt = 100;
constexpr int kKnockedOutMessage = 1924;
constexpr int kNoBeastMessage = 5992;
constexpr int kIconSlots = 5;
constexpr int kStatusIcons = 7;
// The status-word bit of each status icon, in the order the icons take the free slots.
constexpr uint16_t kStatusMasks[kStatusIcons] = {0x8000, 0x0040, 0x0020, 0x0010, 0x0004, 0x0002, 0x0001};
constexpr int kStatByteFirstStatus = 52;  // bit 0 shows the first status icon as well

// These four instances form the MP display and are shown or hidden together, depending on whether
// the character can use magic.
constexpr const char* kMpGroup[4] = {"MES_LC_hcamp_str_table103_Ins0000", "MES_RC_num_mp_Ins0000",
                                     "MES_CC_hcamp_str_table557_Ins0001", "MES_RC_num_maxmp_Ins0000"};
constexpr const char* kName = "MES_LC_h_cha_mes_Ins0000";

const char* Label(int messageId) { return UiMesLabelById(messageId, 1); }

void DrawPoints(cUiFlbCommonStatus* panel, const MenuCharacterRef& member) {
    panel->SetHp(member.GetHp(), member.GetMaxHp());
    panel->SetMp(member.GetMp(), member.GetMaxMp());
}

// Places the shown statuses into the free icon slots, at most five; answers how many.
int PlaceStatusIcons(cUiFlbCommonStatus* panel, uint16_t status, int statByte) {
    int placed = 0;
    // Mask order is priority: with seven statuses set, the icons for 0x0002 and 0x0001 find no
    // slot. Status 0x8004 puts icon 0 in slot 0 and icon 4 in slot 1, without a gap.
    for (int i = 0; i < kStatusIcons && placed < kIconSlots; ++i) {
        const bool shown = (status & kStatusMasks[i]) != 0 || (i == 0 && (statByte & 1) != 0);
        if (!shown) continue;
        panel->SetStatusIcon(placed, UiGetPngTexture(UiStatusIconPath(i)));
        panel->ShowStatusIcon(placed++);
    }
    return placed;
}

}  // namespace

bool MenuAnyPhantomBeastOwned() {
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr) return false;
    for (int i = 0; i < kBeastOrderPositions; ++i)
        if (data->HasPhantomBeast(MenuPhantomBeastFromOrder(i))) return true;
    return false;
}

bool MenuBeastFullyTaught(int beast, int entry) {
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr || beast == kNoBeast || entry == kMenuNoCharacter) return false;
    const uint8_t* record = data->Record(entry);
    if (record == nullptr) return false;
    // The learning table is looked up by the actor id from the record, not by the party entry.
    const uint8_t* table = data->GetSpellLearnTable(record[kRecActor]);
    const PhantomBeastDataRef teacher(beast);
    // Spell number 255 is an empty place and is skipped, so a beast with five of them passes. One
    // spell at 99 is enough to answer false.
    for (int i = 0; i < kTaughtSpells; ++i) {
        const int spell = teacher.GetTaughtSpell(i);
        if (spell == 255) continue;
        // A table the block does not hold, or a spell beyond it, has learnt nothing.
        if (table == nullptr || spell >= kLearnTableSize || table[spell] < kFullyLearnt) return false;
    }
    return true;
}

// Works out everything the panel depends on first and then writes it. Panels are refilled for
// other members, so each branch must also undo what an earlier filling may have shown.
void cCommonMenu::MenuFillCharacterPanel(cUiFlbCommonStatus* panel, int entry, bool showButton) {
    if (panel == nullptr) return;
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr) return;
    uint8_t* record = data->Record(entry);
    if (record == nullptr) return;
    const MenuCharacterRef member(record);

    data->ComputeCharacterStats(entry);
    // Read straight after ComputeCharacterStats for this entry: MenuStatBlock() takes no entry, so
    // the order of the calls is what ties this byte to the right member.
    const int statByte = MenuStatBlock().Byte(kStatByteFirstStatus);
    const bool magic = data->CanUseMagic(entry);
    const bool beastOwned = MenuAnyPhantomBeastOwned();
    const bool beastActor = record[kRecActor] < kBeastActors;
    const int beast = record[kRecBeast];
    const bool fullyTaught = MenuBeastFullyTaught(beast, entry);

    panel->ColourLabels();
    panel->SetLevel(member.GetLevel());
    DrawPoints(panel, member);
    panel->SetMaxHp(member.GetMaxHp());
    panel->SetMaxMp(member.GetMaxMp());
    for (const char* name : kMpGroup) {
        if (magic) {
            panel->ShowInstance(name);
        } else {
            panel->HideInstance(name);
        }
    }
    panel->SetInstanceText(kName, data->Name(entry));

    // Being knocked out replaces the class title with its own message and greys the texts. The
    // title is shown explicitly in both cases, because an earlier filling may have hidden it in
    // favour of icons.
    const bool knockedOut = (record[kRecStatus] & kKnockedOut) != 0;
    if (knockedOut) {
        panel->SetJob(Label(kKnockedOutMessage));
        panel->SetTextsGrey();
        panel->ShowJob();
    } else {
        panel->SetJob(Label(MenuClassTitleMessageId(member.GetGraphicIndex())));
        panel->SetTextsNormal();
        panel->ShowJob();
        DrawPoints(panel, member);  // the white texts cover the points' own colours
    }

    // A knocked-out member shows no status icons: the slots are emptied either way, so
    // that a panel filled earlier for a living member keeps none of its icons.
    for (int n = 0; n < kIconSlots; ++n) panel->HideStatusIcon(n);
    // Status icons and class title exclude each other: the title is hidden once the icons are
    // placed and comes back when none was needed. Status 0 with bit 0 of statByte clear therefore
    // shows the title.
    if (!knockedOut) {
        const int placed = PlaceStatusIcons(panel, member.GetStatusWord(), statByte);
        panel->HideJob();
        if (placed == 0) panel->ShowJob();
    }

    // Three cases: a member with a beast shows its name; one without, but with an actor id below
    // 12 in a party that owns a beast, shows the row with the "none" message and no icon;
    // otherwise the row is hidden.
    if (beast != kNoBeast) {
        panel->SetBeastCrystal(true);
        panel->SetBeastCrystalName(Label(PhantomBeastDataRef(beast).GetNameMessageId()));
    } else if (beastOwned && beastActor) {
        panel->SetBeastCrystal(true);
        panel->SetBeastCrystalIconVisible(false);
        panel->SetBeastCrystalName(Label(kNoBeastMessage));
    } else {
        panel->SetBeastCrystal(false);
        panel->SetBeastCrystalName(Label(kNoBeastMessage));
        // With the row hidden the button goes too, whatever showButton says, and the early return
        // keeps the code below from showing it again.
        panel->SetButtonVisible(false);
        panel->HideStar();
        if (fullyTaught) panel->ShowStar();
        return;
    }
    panel->SetButtonVisible(showButton);
    panel->HideStar();
    if (fullyTaught) panel->ShowStar();
}

void MenuFillCharacterPanelOnce(int handle, int entry, bool showButton) {
    // cCommonMenu has no data of its own, so a temporary one will do. The cast yields null for a
    // missing screen or one of another type, and the filler returns at once on null.
    cCommonMenu menu;
    menu.MenuFillCharacterPanel(dynamic_cast<cUiFlbCommonStatus*>(UiGetScreen(handle)), entry, showButton);
}
