/*
 * Reads one monster's data from the ROM image, turns it into numbers and message ids, and shows
 * them on a set of UI screens whose contents part scrolls. Data runs one way: the grid's selection
 * gives the monster number, MenuMonsterReadDetail fills the record, MenuMonsterDetailTexts derives
 * the texts from it, and the Load and Show methods write both to the screens. Init has to build
 * the screens before Load fills them. Stepping through the list runs Load again, while ChangeForm
 * reloads without leaving the list entry. Hide takes the page off the display; Release frees what
 * Init and the loads made.
 */
#include "menus/monster_detail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "menus/monster_grid.h"
#include "menus/monster_library_tables.h"
#include "native/monster_tints.h"
#include "render/picture.h"
#include "store/rom_views.h"
#include "screens/screen_panels.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

// 0x087379A6: the monster records; 0x0871BB9C: the item quadruples.
constexpr uint32_t kMonsterRecords = 0x087379A6;
constexpr uint32_t kMonsterRecordBytes = 32;
constexpr uint32_t kItemQuads = 0x0871BB9C;
// Marks an empty place in an item quadruple. The replacement items below are numbered from 256 up,
// so none of them can be mistaken for it.
constexpr int kNoItem = 255;

constexpr int kRootRow = 101;
constexpr int kContentsRow = 57;
constexpr int kPictureRow = 58;
constexpr int kArrowRow = 203;
constexpr int kNamePlateRow = 264;
constexpr int kMarkerRow = 215;
constexpr uint32_t kTitleColour = 0xFF58D8E0;
constexpr uint32_t kLabelColour = 0xFFF8D800;
constexpr const char* kTitle = "MES_CC_hcamp_str_table741_Ins0000";
constexpr const char* kArrowAnchors[4] = {
    "COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001",
    "COMMON_Common_anime_Btn_Arrow_00_On_Ins0002", "COMMON_Common_anime_Btn_Arrow_00_On_Ins0003"};
constexpr const char* kArrowTaps[4] = {"TAP_Ins0001", "TAP_Ins0002", "TAP_Ins0003", "TAP_Ins0004"};
constexpr const char* kBackgroundFormat = "Graphic/Ui/Monster_BG/Monster_BG_Land%03d.png";
constexpr const char* kBackgroundFallback = "Graphic/Ui/Monster_BG/Monster_BG_Land000.png";
constexpr const char* kExtensionFormat = "Graphic/Ui/Monster_Extension/mon%03x_ex.tga.gz";
constexpr const char* kBattleFormat = "battle/monster/mon%03x.tga.gz";
constexpr const char* kPictureFallback = "Graphic/Ui/Monster_Extension/mon999_ex.tga.gz";
constexpr const char* kBgInstance = "NULL_BG_BATTLE_Ins0000";
constexpr const char* kPictInstance = "NULL_PICT_MONS_Ins0000";
constexpr int kNameMessageBase = 1039;

// Monsters whose second drop the page shows as another item.
struct ItemReplacement {
    int monster, item;
};
constexpr ItemReplacement kItem2Replacements[] = {{386, 264}, {397, 259}, {404, 266}, {407, 256},
                                                  {408, 262}, {409, 257}, {410, 268}, {411, 260},
                                                  {412, 261}, {413, 258}, {414, 265}};
// Status bits 0-20 and the text of each (0 nothing).
constexpr int kStatusTexts[21] = {2502, 0, 2503, 0, 0, 2504, 2505, 2506, 0, 0, 0,
                                  2507, 2508, 2509, 0, 2510, 0, 0, 2511, 0, 2512};

// A byte of the ROM image through the memory map; 0 outside the image.
int RomByte(uint32_t address) {
    // Callers pass computed addresses, so a monster number far out of range reads zeros here
    // instead of leaving the image.
    if (address < kEmuRomBase || address >= kEmuRomBase + kEmuRomSize) return 0;
    return static_cast<int>(EmuMapRead8(address));
}

// Little-endian: bytes 0x34, 0x12 give 0x1234. Each byte passes the range check by itself, so a
// pair across the end of the image keeps its low byte.
int RomHalf(uint32_t address) { return RomByte(address) | RomByte(address + 1) << 8; }

// The set bits of a mask from bit 0 upward, each with its text, into `out` (n places):
// none gives the empty text; marked unknown, the unknown text alone.
void FillBitList(int* out, int n, uint32_t mask, int bits, int (*textOf)(int), bool unknown) {
    // Places after the last text stay 0, which ShowGroup takes as "hide", so texts of the previous
    // monster do not linger.
    for (int i = 0; i < n; ++i) out[i] = 0;
    if (unknown) {
        out[0] = MonsterDetailTexts::kUnknownText;
        return;
    }
    // `next` moves only when a text is stored, so the list has no gaps. A status mask of 0x7 gives
    // 2502, 2503: bit 1 has text 0 and is passed over. A mask of 0x2 alone stores nothing and ends
    // as the empty text.
    int next = 0;
    for (int bit = 0; bit < bits && next < n; ++bit) {
        if ((mask >> bit & 1) == 0) continue;
        const int text = textOf(bit);
        if (text != 0) out[next++] = text;
    }
    if (next == 0) out[0] = MonsterDetailTexts::kEmptyText;
}

// Ids run downward as bits run upward: bit 0 is 2496, bit 7 is 2489.
int ElementText(int bit) { return 2496 - bit; }
int FlagText(int bit) { return bit == 0 ? 2500 : 2499; }
int StatusText(int bit) { return bit < 21 ? kStatusTexts[bit] : 0; }

// Takes the pointer by reference so that the owner's slot is null afterwards; the slots are
// deleted again by later loads and by Release.
void DeleteTexture(cBaseTexture*& texture) {
    delete texture;
    texture = nullptr;
}

// A message without a label becomes an empty string, so the callers can pass the result on without
// a null test.
const char* Label(int id) {
    const char* label = UiMesLabelById(id, 1);
    return label != nullptr ? label : "";
}

}  // namespace

// Builds the whole record by value and touches no screen. A negative number is read as monster 0;
// the item corrections further down depend on their order.
MonsterDetailRecord MenuMonsterReadDetail(int monster) {
    MonsterDetailRecord r;
    if (monster < 0) monster = 0;
    // Monster 10 starts at 0x087379A6 + 320 = 0x08737AE6.
    const uint32_t base = kMonsterRecords + kMonsterRecordBytes * static_cast<uint32_t>(monster);
    r.byte1 = RomByte(base + 1);
    r.byte3 = RomByte(base + 3);
    r.byte4 = RomByte(base + 4);
    r.byte5 = RomByte(base + 5);
    r.byte6 = RomByte(base + 6);
    r.byte7 = RomByte(base + 7);
    r.hp = RomHalf(base + 8);
    r.mp = RomHalf(base + 10);
    r.word12 = RomHalf(base + 12);
    r.word14 = RomHalf(base + 14);
    r.level = RomByte(base + 16);
    const int flags = RomByte(base + 18);
    // Packs two scattered bits together: bit 7 becomes bit 0 and bit 4 becomes bit 1, so 0x90
    // gives 3 and 0x10 gives 2. FlagText counts on this numbering.
    r.flagMask = (flags >> 7 & 1) | (flags >> 4 & 1) << 1;
    r.statusMask = RomByte(base + 20) | RomByte(base + 21) << 8 | RomByte(base + 22) << 16;
    const int a = RomByte(base + 23), b = RomByte(base + 24), c = RomByte(base + 25);
    // An element is listed once at most, with A before B before C. For a = 0x03, b = 0x06, c =
    // 0x0C the lists keep 0x03, 0x04 and 0x08.
    r.elementsA = a;
    r.elementsB = b & ~a;
    r.elementsC = c & ~(a | b);

    const uint32_t quad = kItemQuads + 4 * static_cast<uint32_t>(monster);
    int* items = r.items;
    for (int i = 0; i < 4; ++i) items[i] = RomByte(quad + static_cast<uint32_t>(i));
    // The four places are two pairs. A repeated item is dropped from the second place of its pair,
    // then a lone second item moves to the first: 5, 5, 255, 7 becomes 5, 255, 7, 255.
    // MenuMonsterDetailTexts relies on this, as it writes the empty text only for first places.
    if (items[0] == items[1]) items[1] = kNoItem;
    if (items[2] == items[3]) items[3] = kNoItem;
    for (int pair = 0; pair < 4; pair += 2) {
        if (items[pair] == kNoItem && items[pair + 1] != kNoItem) {
            items[pair] = items[pair + 1];
            items[pair + 1] = kNoItem;
        }
    }
    // Runs after the pairs are tidied, so a replacement stays in the first place of the second
    // pair whatever the ROM held there. Its number would not fit in a byte of the quadruple.
    for (const ItemReplacement& rep : kItem2Replacements)
        if (rep.monster == monster) items[2] = rep.item;
    if (monster == 319 || monster == 320) items[2] = items[3] = kNoItem;

    r.defeatCount = MenuMonsterDefeatCount(monster);
    // Both numbers count, because ChangeForm reads the record again under the other number and the
    // form arrows must survive that.
    r.twoForms = monster == 286 || monster == 328;
    r.sharedPicture = MenuMonsterIsSharedPicture(monster);
    r.unknown = monster == 298 || monster == 415;
    r.elementsUnknown = monster == 266 || monster == 312 || monster == 358;
    r.mirrored = MenuMonsterIsMirrored(monster);
    return r;
}

MonsterDetailTexts MenuMonsterDetailTexts(const MonsterDetailRecord& r) {
    MonsterDetailTexts t;
    // The position in this array is the number of the text instance ShowTexts writes to, so the
    // order belongs to the screen layout. Note that word14 comes before word12.
    const int values[MonsterDetailTexts::kNumbers] = {r.defeatCount, r.level, r.hp, r.mp, r.word14, r.word12,
                                                      r.byte1, r.byte5, r.byte3, r.byte7, r.byte6, r.byte4};
    // The defeat count at index 0 stays visible for an unknown monster; the other eleven become
    // -1, which ShowTexts turns into the unknown text.
    for (int i = 0; i < MonsterDetailTexts::kNumbers; ++i) t.numbers[i] = i == 0 || !r.unknown ? values[i] : -1;
    for (int slot = 0; slot < 4; ++slot) {
        // Only the first place of a pair says "empty" or "unknown"; its second place is hidden, so
        // the message appears once a pair.
        const bool first = slot % 2 == 0;
        if (r.unknown)
            t.items[slot] = first ? MonsterDetailTexts::kUnknownText : 0;
        else if (r.items[slot] != kNoItem)
            t.items[slot] = ItemDataRef(r.items[slot]).GetNameMessageId();
        else
            t.items[slot] = first ? MonsterDetailTexts::kEmptyText : 0;
    }
    const bool elementsUnknown = r.unknown || r.elementsUnknown;
    FillBitList(t.elementsB, 8, static_cast<uint32_t>(r.elementsB), 8, ElementText, elementsUnknown);
    FillBitList(t.elementsC, 8, static_cast<uint32_t>(r.elementsC), 8, ElementText, elementsUnknown);
    FillBitList(t.elementsA, 8, static_cast<uint32_t>(r.elementsA), 8, ElementText, elementsUnknown);
    FillBitList(t.flags, 2, static_cast<uint32_t>(r.flagMask), 2, FlagText, r.unknown);
    // Eleven of the 21 status bits have a text, which is exactly the number of places; a further
    // text in the table needs a larger array here and in ShowTexts.
    FillBitList(t.statuses, 11, static_cast<uint32_t>(r.statusMask), 21, StatusText, r.unknown);
    return t;
}

// ---------------------------------------------------------------------------- page

cMonsterDetail::~cMonsterDetail() { Release(); }

// The grid is borrowed: Release does not delete it. Load and HandleTap do nothing until it is set.
void cMonsterDetail::SetList(cMonsterList* list) { grid = list; }

// Creates the screens under one root, registers the arrow taps, measures the scroll range and
// leaves the page hidden. A screen that cannot be made leaves -1 in its member and the rest is
// still built.
void cMonsterDetail::Init(int parent) {
    (void)parent;
    const auto make = [](int row, int under, const char* anchor, uint32_t priority) {
        const int h = UiCreateScreen(row, under, anchor, priority);
        if (h < 0 || UiGetScreen(h) == nullptr) return -1;
        UiGetScreen(h)->Update();
        return h;
    };
    root = make(kRootRow, -1, nullptr, 0x800005);
    UiSetInstanceTextColour(root, kTitle, kTitleColour);
    background = make(UiGetBackgroundScreenId(), root, "COMMON_Common_Bg_Ins0000", 0x800002);
    contents = make(kContentsRow, root, "COMMON_Common_MonsterList_Ins0000", 0x800006);
    picture = make(kPictureRow, root, "COMMON_Common_MonsterPicture_Ins0000", 0x800003);
    // Previous monster, next monster, previous form, next form: the same order as kArrowAnchors
    // and kArrowTaps, and as the key groups set up in Load.
    int32_t* taps[4] = {&previousMonsterTap, &nextMonsterTap, &previousFormTap, &nextFormTap};
    for (int i = 0; i < 4; ++i) {
        const int h = UiCreateScreen(kArrowRow, root, kArrowAnchors[i], 0x800006);
        arrows[i] = h >= 0 && UiGetScreen(h) != nullptr ? h : -1;
        if (arrows[i] != -1) UiHideScreen(arrows[i]);
        const int tap = root != -1 ? UiAddTapEx(root, 2, kArrowTaps[i], arrows[i], -1, -1, nullptr, 0) : -1;
        *taps[i] = tap >= 0 ? tap : -1;
    }
    namePlate = make(kNamePlateRow, root, "COMMON_Common_MonsterContents_Name_Ins0000", 0x800007);
    // The cast gives null when the plate was not created, and the listener is then left out.
    // Otherwise the plate reports its flicks to this object through OnFlickPage and its
    // companions.
    if (auto* plate = dynamic_cast<cUiFlbFlickControl*>(UiGetScreen(namePlate))) {
        plate->listener = this;
        for (int32_t* tap : taps)
            if (*tap != -1) plate->AddGuardedTap(root, *tap);
    }
    int l = 0, t = 0, r = 0, b = 0;
    int h = 0;
    if (UiGetInstanceBounds(root, "AREA_Ins0000", &l, &t, &r, &b) == 0) {
        hitX = l;
        hitY = t;
        hitWidth = r - l;
        hitHeight = h = b - t;
    }
    int w = 0, hc = 0;
    if (UiGetInstanceBounds(contents, "AREA_Ins0000", &l, &t, &r, &b) == 0) {
        w = r - l;
        hc = b - t;
    }
    // The scroll range is the part of the contents that does not fit: contents 600 high in an area
    // of 400 leave 200.
    SetBounds(0, 0, w, hc - h);
    int barArea = 0;
    if (UiGetInstanceBounds(root, "AREA_Ins0001", &l, &t, &r, &b) == 0) barArea = b - t;
    // The bar shrinks with the share of the contents in view: a bar area of 396 and contents of
    // 800 give 400 / 800 = 0.5. Contents of height 0 would divide by zero, hence the full bar.
    // ScrollContents uses the same ratio to move it.
    scrollBarRatio = hc > 0 ? static_cast<float>(barArea + 4) / static_cast<float>(hc) : 1.0f;
    if (scrollBarRatio < 0.0f) scrollBarRatio = 0.1f;
    if (scrollBarRatio > 1.0f) scrollBarRatio = 1.0f;
    UiSetInstanceScale(root, "IMG_Scrollbar_00_Ins0000", 1.0f, scrollBarRatio);
    ScrollContents();
    bound = 1;
    Hide();
}

// Shows the monster now selected in the grid, starting with its first form and scrolled to the
// top. ReadMonsterData has to precede the picture, texts and arrows, which all read `record` or
// `texts`.
void cMonsterDetail::Load() {
    form = 0;
    if (grid == nullptr) return;
    listPosition = grid->selected;
    monster = grid->SelectedMonster();
    MenuMonsterSetViewed(monster, 1);
    // The cell worked out its badge when it was filled, so marking the monster as viewed does not
    // change the cell by itself.
    if (cMonsterListItem* cell = grid->Cell(listPosition)) cell->HideNewMark();
    ReadMonsterData(monster);
    LoadBackground();
    LoadPicture();
    ShowNamePlate();
    ShowTexts();
    scrollX = scrollY = 0.0f;
    ScrollContents();
    if (cTapGroupCtrl* groups = UiGetTapGroupCtrl()) {
        const struct {
            int tap;
            uint32_t mask;
        } keys[4] = {{previousMonsterTap, 0x200}, {nextMonsterTap, 0x100}, {previousFormTap, 0x40}, {nextFormTap, 0x80}};
        // Group i belongs to tap i of the table. UpdateArrows switches groups 2 and 3 by number
        // and Hide deletes 0 to 3, so the order must stay.
        for (int i = 0; i < 4; ++i) groups->SetGroup(i, UiNewTapPassiveButton(root, keys[i].tap, keys[i].mask));
    }
    // Comes after the groups exist, since it also enables or disables the form keys.
    UpdateArrows();
}

// Record and texts are replaced together; a change to one alone would leave the page showing
// another monster's values.
void cMonsterDetail::ReadMonsterData(int number) {
    record = MenuMonsterReadDetail(number);
    texts = MenuMonsterDetailTexts(record);
}

// Two slots take turns. The slot freed here holds the picture from two loads ago, so the one still
// set on the screen stays alive until the new one has taken its place.
void cMonsterDetail::LoadBackground() {
    DeleteTexture(backgrounds[nextBackground]);
    // Goes by list position, not monster number, so both forms of one entry share a background.
    // Without an entry number 0 is used; 7 would give Monster_BG_Land007.png.
    const MonsterLibraryEntry* entry = grid != nullptr ? MenuMonsterLibraryEntry(grid->listId, listPosition) : nullptr;
    char path[256];
    std::snprintf(path, sizeof path, kBackgroundFormat, entry != nullptr ? entry->background : 0);
    cBaseTexture* texture = GfxLoadPng(path);
    if (texture == nullptr) texture = GfxLoadPng(kBackgroundFallback);
    backgrounds[nextBackground] = texture;
    UiSetInstanceTexture(picture, kBgInstance, texture);
    UiShowInstance(picture, kBgInstance);
    nextBackground ^= 1;
}

// Uses the same two-slot exchange as LoadBackground. A shared picture leaves early with the
// instance hidden and the slot index unchanged; UpdateArrows then puts a marker on the screen
// instead.
void cMonsterDetail::LoadPicture() {
    DeleteTexture(pictures[nextPicture]);
    UiHideInstance(picture, kPictInstance);
    pictureShown = 0;
    if (record.sharedPicture) return;
    const MonsterLibraryEntry* entry = grid != nullptr ? MenuMonsterLibraryEntry(grid->listId, listPosition) : nullptr;
    char path[256];
    // An extension number of 0 or more selects the extension picture; a negative one falls back on
    // the battle picture. Numbers are written in hexadecimal, so image 26 is mon01a.
    if (entry != nullptr && entry->extension >= 0)
        std::snprintf(path, sizeof path, kExtensionFormat, NBtlMonsterImageNumber(entry->extension));
    else
        std::snprintf(path, sizeof path, kBattleFormat, NBtlMonsterImageNumber(monster));
    cTga* texture = GfxLoadTgaRgba(path);
    if (texture == nullptr) texture = GfxLoadTgaRgba(kPictureFallback);
    pictures[nextPicture] = texture;
    pictureScale = record.mirrored ? -1 : 1;
    if (texture != nullptr) {
        UiSetInstanceImageFrame(picture, kPictInstance, texture);
        UiShowInstance(picture, kPictInstance);
        pictureShown = 1;
    }
    UiSetInstanceScale(picture, kPictInstance, static_cast<float>(pictureScale), 1.0f);
    const int w = texture != nullptr ? texture->GetUsedWidth() : 0;
    const int h = texture != nullptr ? texture->GetUsedHeight() : 0;
    // The entry holds the picture's centre. With x 100 and width 64 a normal picture starts at 68;
    // a mirrored one is placed at 132 and drawn leftward, covering the same 68 to 132.
    pictureX = (entry != nullptr ? entry->pictureX : 0) - pictureScale * (w / 2);
    if (record.twoForms && form == 1) pictureX += 3;
    pictureY = (entry != nullptr ? entry->pictureY : 0) - h / 2;
    UiSetInstancePos(picture, kPictInstance, static_cast<float>(pictureX), static_cast<float>(pictureY));
    nextPicture ^= 1;
}

void cMonsterDetail::ShowNamePlate() {
    UiSetInstanceLabel(namePlate, "MES_LC_h_mon_mes000_Ins0000", Label(kNameMessageBase + monster));
    char number[16];
    // This is the place in the list counted from 1, not the monster number; changing the form
    // keeps it.
    std::snprintf(number, sizeof number, "%03d", listPosition + 1);
    UiSetInstanceText(namePlate, "MES_LC_num_Ins0000", number);
}

// Writes ids[i] to the instance numbered firstInstance + i. Shown instances are switched on
// explicitly because an earlier monster may have hidden them.
void cMonsterDetail::ShowGroup(const char* format, int firstInstance, const int* ids, int n) {
    char name[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, format, firstInstance + i);
        if (ids[i] == 0) {
            UiHideInstance(contents, name);
            continue;
        }
        UiSetInstanceLabel(contents, name, Label(ids[i]));
        UiShowInstance(contents, name);
    }
}

void cMonsterDetail::ShowTexts() {
    char name[64];
    char value[16];
    for (int i = 0; i < MonsterDetailTexts::kNumbers; ++i) {
        std::snprintf(name, sizeof name, "MES_RC_num_Ins%04d", i);
        if (texts.numbers[i] < 0) {
            UiSetInstanceLabel(contents, name, Label(MonsterDetailTexts::kUnknownText));
        } else {
            std::snprintf(value, sizeof value, "%d", texts.numbers[i]);
            UiSetInstanceText(contents, name, value);
        }
    }
    // The five groups after the items share one name format and are kept apart by their first
    // number: 0-7, 10-17, 20-27, 30-31 and 40-50.
    ShowGroup("MES_LC_h_itm_mes_Ins%04d", 0, texts.items, 4);
    ShowGroup("MES_LC_h_zukan_mes_Ins%04d", 0, texts.elementsB, 8);
    ShowGroup("MES_LC_h_zukan_mes_Ins%04d", 10, texts.elementsC, 8);
    ShowGroup("MES_LC_h_zukan_mes_Ins%04d", 20, texts.elementsA, 8);
    ShowGroup("MES_LC_h_zukan_mes_Ins%04d", 30, texts.flags, 2);
    ShowGroup("MES_LC_h_zukan_mes_Ins%04d", 40, texts.statuses, 11);
    for (int n = 1; n <= 14; ++n) {
        std::snprintf(name, sizeof name, "MES_LC_h_zukan_mes%02d_Ins0000", n);
        UiSetInstanceTextColour(contents, name, kLabelColour);
    }
    for (int n : {17, 30, 33}) {
        std::snprintf(name, sizeof name, "MES_LC_h_zukan_mes%02d_Ins0000", n);
        UiSetInstanceTextColour(contents, name, kLabelColour);
    }
}

// Makes the page visible again after Hide and matches the form arrows, their taps and their keys
// to the current form.
void cMonsterDetail::UpdateArrows() {
    UiShowScreen(root);
    UiShowScreen(contents);
    UiShowScreen(background);
    UiEnableTap(root, previousMonsterTap);
    UiEnableTap(root, nextMonsterTap);
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    // Form 1 can only go back and form 0 only forward; a monster without two forms gets neither
    // arrow.
    const bool left = record.twoForms && form == 1;
    const bool right = record.twoForms && form == 0;
    const auto set = [&](const char* image, int tap, int group, bool on) {
        if (on) {
            UiShowInstance(root, image);
            UiEnableTap(root, tap);
        } else {
            UiHideInstance(root, image);
            UiDisableTap(root, tap);
        }
        if (groups != nullptr) groups->SetGroupEnabled(group, on);
    };
    set("IMG_Btn_Arrow_Left_00_Ins0001", previousFormTap, 2, left);
    set("IMG_Btn_Arrow_Right_00_Ins0001", nextFormTap, 3, right);
    // The cursor marker points at the place of a monster that shares its picture.
    if (marker != -1) UiDestroyScreen(marker);
    marker = -1;
    markerPlace = -1;
    if (record.sharedPicture) {
        // Picks the anchor on the picture screen: monster 345 gives Ins0002. The place is kept in
        // markerPlace even when the marker screen could not be made.
        const int k = monster - 343;
        char anchor[64];
        std::snprintf(anchor, sizeof anchor, "COMMON_Common_anime_Cur_M_Ins%04d", k);
        const int h = UiCreateScreen(kMarkerRow, picture, anchor, 0x800006);
        if (h >= 0 && UiGetScreen(h) != nullptr) {
            marker = h;
            if (auto* cursor = dynamic_cast<cUiFlbCommonCurYubi*>(UiGetScreen(h))) cursor->SetDirection(1);
        }
        markerPlace = k;
    }
}

void cMonsterDetail::HandleTap(int screen, int tapId) {
    if (screen != root || tapId == -1 || grid == nullptr) return;
    if (tapId == previousMonsterTap || tapId == nextMonsterTap) {
        // StepSelection also answers true when it comes round to the same entry, so a list with
        // one defeated monster simply loads it again.
        if (grid->StepSelection(tapId == previousMonsterTap ? -1 : 1)) {
            Load();
            scrollY = 0.0f;
        }
    } else if (tapId == previousFormTap) {
        ChangeForm(-1);
    } else if (tapId == nextFormTap) {
        ChangeForm(1);
    }
}

// A step beyond 0..1 leaves the form as it was, though the page is still reloaded. The list
// position and scroll offset are kept, unlike in Load.
void cMonsterDetail::ChangeForm(int delta) {
    const int next = form + delta;
    if (next >= 0 && next <= 1) form = next;
    monster = form == 0 ? 286 : 328;
    ReadMonsterData(monster);
    LoadBackground();
    LoadPicture();
    ShowNamePlate();
    ShowTexts();
    UpdateArrows();
}

// Pressing an arrow halts a scroll that is still running, so the contents do not glide on under
// the press.
void cMonsterDetail::StopOnPress(int screen, int tapId) {
    if (screen != root) return;
    if (tapId == previousMonsterTap || tapId == nextMonsterTap || tapId == previousFormTap || tapId == nextFormTap) {
        speed = 0.0f;
        dragDistance = 0.0f;
    }
}

// The base class handles touch first; ScrollContents then adds the keys, clamps the sum and moves
// the screens in the same frame.
void cMonsterDetail::Update() {
    CPartsFlick::Update();
    ScrollContents();
}

void cMonsterDetail::ScrollContents() {
    const ButtonState* b = AppGetButtonState();
    if ((b->held & 0x10) != 0) scrollY += 4.0f;
    if ((b->held & 0x20) != 0) scrollY -= 4.0f;
    // Clamping after the key steps keeps a held key from pushing the contents past either end.
    ClampScroll();
    if (contents != -1) UiSetScreenPos(contents, 0, static_cast<int>(scrollY));
    // scrollY goes negative as the contents move up, so the sign is turned: -100 at ratio 0.5 puts
    // the bar at 50.
    if (root != -1) UiSetInstancePos(root, "IMG_Scrollbar_00_Ins0000", 0.0f, -scrollBarRatio * scrollY);
}

// The marker and key groups are removed rather than hidden, so showing the page again takes a
// Load, which makes them anew.
void cMonsterDetail::Hide() {
    if (marker != -1) UiDestroyScreen(marker);
    marker = -1;
    UiHideScreen(root);
    UiHideScreen(contents);
    UiHideScreen(background);
    for (int tap : {previousMonsterTap, nextMonsterTap, previousFormTap, nextFormTap})
        if (tap != -1) UiDisableTap(root, tap);
    if (cTapGroupCtrl* groups = UiGetTapGroupCtrl())
        for (int i = 0; i < 4; ++i) groups->DeleteGroup(i);
}

void cMonsterDetail::Release() {
    // Makes a second call harmless, as when the destructor follows an explicit Release.
    if (bound == 0) return;
    // The UI manager may already be gone. Handles are then just forgotten, while the textures,
    // which this object owns, are deleted in either case.
    const bool ui = UiGetMgr() != nullptr;
    if (ui && marker != -1) UiDestroyScreen(marker);
    marker = -1;
    for (int i = 0; i < 2; ++i) {
        DeleteTexture(backgrounds[i]);
        DeleteTexture(pictures[i]);
    }
    if (ui) {
        // Taps live on the root screen, so they go before it does; the root is also last in the
        // list of screens because the others hang under it.
        for (int32_t* tap : {&previousMonsterTap, &nextMonsterTap, &previousFormTap, &nextFormTap})
            if (*tap != -1) UiRemoveTap(root, *tap);
        for (int32_t& arrow : arrows)
            if (arrow != -1) UiDestroyScreen(arrow);
        for (int h : {namePlate, background, picture, contents, root})
            if (h != -1) UiDestroyScreen(h);
    }
    previousMonsterTap = nextMonsterTap = previousFormTap = nextFormTap = -1;
    for (int32_t& arrow : arrows) arrow = -1;
    namePlate = background = picture = contents = root = -1;
    bound = 0;
}

// The flick callbacks only record what happened: plateEvent becomes 1 for a page, 2 for settling,
// 3 for the start and 4 for the end. A later event overwrites an earlier one.
void cMonsterDetail::OnFlickPage(int direction) {
    plateEvent = 1;
    flickDirection = direction;
}

bool cMonsterDetail::OnFlickSettle(int direction) {
    (void)direction;
    plateEvent = 2;
    return false;
}

void cMonsterDetail::OnFlickBegin() { plateEvent = 3; }

void cMonsterDetail::OnFlickEnd() { plateEvent = 4; }
