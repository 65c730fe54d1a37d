// The configuration widget.
#include "menus/config_widget.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "store/buttons.h"
#include "store/param_record.h"
#include "menus/config_menu.h"
#include "store/menu_game_data.h"
#include "render/fade_controls.h"
#include "screens/config_album_screens.h"
#include "menus/menu_screen_factories.h"
#include "sound/sound_bridge.h"
#include "store/run_state.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

// What an entry responds to when tapped. None, the default, marks an entry number with no control
// behind it, and Open gives such an entry neither a tap nor an effect screen.
enum class Role : uint8_t { None, Header, Value, LeftArrow, Play, RightArrow };

// Fixed description of one entry. The entry number is the common key of this table, taps_ and
// effects_, so once EntryOfTap has found it, the row, the instance names and the live handles all
// follow from it.
struct EntryInfo {
    Role role = Role::None;
    // Index into kRowHeaders, or -1 for an entry without a control. Rows 0-11 have a value in
    // values_, row 12 is the music list and has none.
    int8_t row = -1;
    int16_t effectId = -1;
    std::string tap;
    std::string image;
    std::string anchor;  // headers and arrows: where the effect screen goes
};

constexpr int kMusicRow = 12;
constexpr int kUnofferedRow = 13;
constexpr int kMusicHeader = 42;
constexpr int kLeftArrow = 43;
constexpr int kPlayEntry = 44;
constexpr int kRightArrow = 45;
constexpr int kUnofferedHeader = 49;
constexpr int kPatternRow = 10;
constexpr int kSizeRow = 11;
constexpr uint32_t kValueTapPriority = 0x800001;
constexpr uint32_t kChosenColour = 0xFFF8D800;
constexpr uint32_t kNormalColour = 0xFFFFFFFF;
constexpr int kFadeFrames = 15;
constexpr int kPlayStatePlaying = 4;

// Header entry of each row (row 13 is never offered).
constexpr int kRowHeaders[14] = {54, 59, 0, 3, 6, 13, 50, 20, 23, 26, 29, 46, kMusicHeader, kUnofferedHeader};
constexpr const char* kHeaderTaps[14] = {"TAP_Ins0123", "TAP_Ins0133", "TAP_Ins0002", "TAP_Ins0012", "TAP_Ins0026",
                                         "TAP_Ins0036", "TAP_Ins0152", "TAP_Ins0042", "TAP_Ins0052", "TAP_Ins0062",
                                         "TAP_Ins0082", "TAP_Ins0102", "TAP_Ins0093", "TAP_Ins0202"};
// The effect anchor suffix of each header ("COMMON_Common_anime_Btn_026_Ins00NN"); row 10
// uses button 027.
constexpr int kHeaderAnchors[13] = {10, 11, 0, 1, 2, 3, 13, 4, 5, 6, 0, 8, 7};

// Builds an instance name from a stem and a number padded to four digits: Ins("TAP", 90) gives
// "TAP_Ins0090". The buffer holds 63 characters, so a stem close to that length would lose its
// number.
std::string Ins(const char* stem, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s_Ins%04d", stem, n);
    return buffer;
}

// Value taps and images of a row: tap numbers and image numbers in value order.
struct RowValues {
    int effectId;
    const char* image;
    // A row with fewer than twelve values leaves the remaining elements zero, and zero is also a
    // genuine tap or image number. Read only the first kConfigValueCounts[row] elements.
    std::array<int, 12> taps;
    std::array<int, 12> images;
};
// The position in a list is the option value, which need not follow the instance numbers. In row
// 0, value 0 uses TAP_Ins0124 and image 3, while value 1 uses TAP_Ins0120 and image 0. ValueLabels
// has to keep the same order, or the highlighted text and the shown picture would name different
// values.
const RowValues kRowValues[kConfigOptionRows] = {
    {180, "IMG_Btn_031_Ac", {124, 120, 121, 122}, {3, 0, 1, 2}},
    {180, "IMG_Btn_031_Ac", {134, 130, 131, 132}, {13, 10, 11, 12}},
    {185, "IMG_Btn_008_Ac", {0, 1}, {0, 1}},
    {185, "IMG_Btn_008_Ac", {10, 11}, {10, 11}},
    {180, "IMG_Btn_028_Ac", {20, 21, 22, 23, 24, 25}, {0, 1, 2, 3, 4, 5}},
    {180, "IMG_Btn_028_Ac", {30, 31, 32, 33, 34, 35}, {10, 11, 12, 13, 14, 15}},
    {185, "IMG_Btn_032_Ac", {150, 151, 153}, {0, 1, 2}},
    {185, "IMG_Btn_008_Ac", {40, 41}, {20, 21}},
    {185, "IMG_Btn_008_Ac", {50, 51}, {30, 31}},
    {185, "IMG_Btn_008_Ac", {60, 61}, {40, 41}},
    {180, "IMG_Btn_028_Ac", {70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81}, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
    {185, "IMG_Btn_008_Ac", {100, 101}, {50, 51}},
};

// The table is built on the first call and shared by every widget afterwards. It holds only
// constant facts; handles and chosen values live in the widget itself.
const std::array<EntryInfo, kConfigEntries>& Entries() {
    static const std::array<EntryInfo, kConfigEntries> table = [] {
        std::array<EntryInfo, kConfigEntries> t;
        for (int row = 0; row < 14; ++row) {
            EntryInfo& h = t[kRowHeaders[row]];
            h.role = Role::Header;
            h.row = static_cast<int8_t>(row);
            h.tap = kHeaderTaps[row];
            // Row 13 gets its role and tap name but no effect, since kHeaderAnchors ends at row
            // 12. Open skips that header, so the missing effect screen is never requested.
            if (row < 13) {
                h.effectId = row == kPatternRow ? 201 : 200;
                h.anchor = row == kPatternRow ? Ins("COMMON_Common_anime_Btn_027", 0)
                                              : Ins("COMMON_Common_anime_Btn_026", kHeaderAnchors[row]);
            }
        }
        for (int row = 0; row < kConfigOptionRows; ++row) {
            for (int v = 0; v < kConfigValueCounts[row]; ++v) {
                // ChooseValue recovers the value by subtracting the row's first entry number, so
                // the entries of a row must be consecutive and in value order.
                EntryInfo& e = t[ConfigOptionValueEntries[row][v]];
                e.role = Role::Value;
                e.row = static_cast<int8_t>(row);
                e.effectId = static_cast<int16_t>(kRowValues[row].effectId);
                e.tap = Ins("TAP", kRowValues[row].taps[v]);
                e.image = Ins(kRowValues[row].image, kRowValues[row].images[v]);
            }
        }
        t[kLeftArrow] = {Role::LeftArrow, kMusicRow, 203, "TAP_Ins0090", "", "COMMON_Common_anime_Btn_Arrow_00_On_Ins0000"};
        t[kPlayEntry] = {Role::Play, kMusicRow, 191, "TAP_Ins0091", "IMG_Btn_014_Ac_Ins0000", ""};
        t[kRightArrow] = {Role::RightArrow, kMusicRow, 203, "TAP_Ins0092", "", "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001"};
        return t;
    }();
    return table;
}

// The value labels of each row, in value order.
std::vector<std::string> ValueLabels(int row) {
    // The same text can appear in several rows, and the instance number tells the copies apart:
    // text 605 is instance 0 in row 4, 1 in row 5 and 3 in row 10.
    auto list = [](std::initializer_list<int> ids, int ins) {
        std::vector<std::string> out;
        for (int id : ids) out.push_back(Ins(("MES_CC_hcamp_str_table" + std::to_string(id)).c_str(), ins));
        return out;
    };
    switch (row) {
    case 0: return list({925, 992, 923, 924}, 0);
    case 1: return list({925, 992, 923, 924}, 1);
    case 2: return list({832, 833}, 0);
    case 3: return list({602, 603}, 0);
    case 4: return list({605, 606, 607, 608, 609, 610}, 0);
    case 5: return list({605, 606, 607, 608, 609, 610}, 1);
    case 6: return list({985, 986, 987}, 0);
    case 7: return list({620, 621}, 0);
    case 8: return list({629, 630}, 0);
    case 9: return list({626, 627}, 0);
    case 10: return list({605, 606, 607, 608, 609, 610, 611, 612, 834, 835, 836, 837}, 3);
    case 11: return list({840, 841}, 0);
    default: return {};
    }
}

// The option of each value row, in the game data's numbering; row 11 (window size) is
// stored only on the wide layout.
constexpr int kRowOptions[kConfigOptionRows] = {kMenuOptMusicVolume, kMenuOptEffectVolume, kMenuOptEightDirections,
                                               kMenuOptBattleMode, kMenuOptBattleSpeed, kMenuOptMessageSpeed,
                                               kMenuOptBattleWindow, kMenuOptTimeGauge, kMenuOptReequip,
                                               kMenuOptCursorMemory, kMenuOptWindowPattern, kMenuOptWindowSize};

// The music list: runs of records whose sound id and label number rise together.
struct MusicRun {
    // Record first + i plays sound + i and is named by label + i, for i below count.
    int first, count, sound, label;
};
// Record 31 falls in the run {29, 6, 31, 30} at offset 2, which gives sound 33 and label
// "h_music_nam32". The runs cover records 0 to 74 without a gap; a gap would leave a record with
// sound 0 and an empty label.
constexpr MusicRun kMusicRuns[] = {
    {0, 26, 1, 0},   {26, 1, 29, 26}, {27, 1, 27, 27}, {28, 1, 28, 28}, {29, 6, 31, 30}, {35, 6, 38, 37},
    {41, 7, 45, 44}, {48, 1, 53, 52}, {49, 1, 55, 54}, {50, 1, 56, 55}, {51, 1, 52, 58}, {52, 1, 54, 59},
    {53, 2, 61, 60}, {55, 7, 65, 64}, {62, 5, 75, 74}, {67, 2, 83, 82}, {69, 4, 88, 87}, {73, 1, 96, 95},
    {74, 1, 99, 96},
};

}  // namespace

// An index outside the list yields record 0, so callers always get a usable reference. The records
// are expanded from kMusicRuns once, on the first call.
const ConfigMusicRecord& ConfigMusicRecordAt(int n) {
    static const std::array<ConfigMusicRecord, kConfigMusicRecords> records = [] {
        std::array<ConfigMusicRecord, kConfigMusicRecords> r{};
        for (const MusicRun& run : kMusicRuns)
            for (int i = 0; i < run.count; ++i) {
                r[run.first + i].sound = run.sound + i;
                std::snprintf(r[run.first + i].label, sizeof r[0].label, "h_music_nam%02d", run.label + i);
            }
        return r;
    }();
    return records[static_cast<size_t>(n < 0 || n >= kConfigMusicRecords ? 0 : n)];
}

cUiFlbBase* UiNewCommonConfig() { return new cUiFlbCommonConfig(); }

cUiFlbCommonConfig::cUiFlbCommonConfig() {
    // -1 means no tap or no effect screen. EntryOfTap, ShowEffect, HideEffect and Close all test
    // for it, so they pass over entries that Open has not filled.
    for (int e = 0; e < kConfigEntries; ++e) taps_[e] = effects_[e] = -1;
}

cUiFlbCommonConfig::~cUiFlbCommonConfig() = default;

// Takes the music playing when the menu opens. Setting all three ids alike leaves UpdateMusic with
// nothing to do until Play is tapped, and fieldMusic_ remembers what RestoreMusic must bring back.
// Music that is not in the list leaves the display on record 0.
void cUiFlbCommonConfig::SetMusic(int music) {
    musicCount_ = kConfigMusicRecords;
    fieldMusic_ = selectedMusic_ = playingMusic_ = static_cast<uint16_t>(music);
    musicRecord_ = 0;
    for (int n = 0; n < kConfigMusicRecords; ++n)
        if (ConfigMusicRecordAt(n).sound == music) musicRecord_ = n;
}

// Creates the two pages, which must exist before Open, because Open attaches its taps and effect
// screens to them. The kind selects the bottom page's layout, screen 3 + kind.
void cUiFlbCommonConfig::CreatePages(int kind) {
    kind_ = kind;
    const uint32_t own = priority + 1;
    topPage_ = UiCreateScreen(2, handle, "COMMON_Common_Config_Top_Ins0000", own);
    bottomPage_ = UiCreateScreen(3 + kind, handle, "COMMON_Common_Config_Bottom_Ins0000", own);
    for (int page : {topPage_, bottomPage_}) {
        UiSetScreenScissor(page, scissorParent, "SCISSOR_Ins0000", scissorParent, "SCISSOR_Ins0001");
        // Taps on either page are reported to this widget's OnTapEvent through the listener.
        if (auto* screen = dynamic_cast<cUiFlbTapExtension*>(UiGetScreen(page))) screen->listener = this;
    }
    for (const char* name : {"MES_LC_hcamp_str_table883_Ins0000", "IMG_Btn_026_Df_Ins0009",
                             "COMMON_Common_anime_Btn_026_Ins0009"})
        UiHideInstance(bottomPage_, name);
}

// Fills values_ from the game data. Call it before Open, whose Refresh draws these values. The
// range check also matters later, because values_[row] indexes ConfigOptionValueEntries directly.
void cUiFlbCommonConfig::LoadValues(MenuGameData* data) {
    if (data == nullptr) return;
    for (int row = 0; row < kConfigOptionRows; ++row) {
        // The window size is neither read here nor written by StoreSettings unless the layout is
        // wide, so the stored size survives a visit in the other layout.
        if (row == kSizeRow && wide != 1) continue;
        const int value = data->GetOption(kRowOptions[row]);
        // A value outside the row's choices (a damaged save) shows and keeps the first.
        values_[row] = value >= 0 && value < kConfigValueCounts[row] ? value : 0;
    }
}

// Writes the choices back. Until this runs, a tapped value exists only in values_, although the
// two volumes are already audible.
void cUiFlbCommonConfig::StoreSettings(MenuGameData* data) const {
    if (data == nullptr) return;
    for (int row = 0; row < kConfigOptionRows; ++row) {
        if (row == kSizeRow && wide != 1) continue;
        data->SetOption(kRowOptions[row], values_[row]);
    }
}

bool cUiFlbCommonConfig::IsHeaderEntry(int entry) {
    return entry >= 0 && entry < kConfigEntries && Entries()[static_cast<size_t>(entry)].role == Role::Header;
}

// Entries 29 to 49 belong to the bottom page, which holds rows 10 and up; ColourValueLabels makes
// the same split by row number. After Close both page handles are -1.
int cUiFlbCommonConfig::PageOfEntry(int entry) const {
    if (entry < 0 || entry >= kConfigEntries) return -1;
    return entry >= 29 && entry <= 49 ? bottomPage_ : topPage_;
}

int cUiFlbCommonConfig::EntryOfTap(int page, int tapId) const {
    for (int e = 0; e < kConfigEntries; ++e)
        if (taps_[e] == tapId && tapId >= 0 && PageOfEntry(e) == page) return e;
    return -1;
}

// Adds the taps and effect screens to the pages, draws the current state and then sets up pad
// control. The priority parameter hides the member of the same name that CreatePages uses.
void cUiFlbCommonConfig::Open(int parent, uint32_t priority, cConfigMenu* owner) {
    parent_ = parent;
    const auto& entries = Entries();
    for (int e = 0; e < kConfigEntries; ++e) {
        const EntryInfo& info = entries[static_cast<size_t>(e)];
        const int page = PageOfEntry(e);
        if (e == kUnofferedHeader || info.role == Role::None) continue;
        if (info.role == Role::Header || info.role == Role::LeftArrow || info.role == Role::RightArrow) {
            // The effect screen comes first because the tap is registered with its handle. It
            // starts hidden and is shown when its row gets the focus.
            effects_[e] = UiCreateScreen(info.effectId, page, info.anchor.c_str(), priority);
            UiHideScreen(effects_[e]);
            UiSetScreenScissor(effects_[e], scissorParent, "SCISSOR_Ins0000", scissorParent, "SCISSOR_Ins0001");
            taps_[e] = UiAddTap(page, info.tap.c_str(), effects_[e], -1);
        } else if (info.role == Role::Play) {
            taps_[e] = UiAddTapPlain(page, info.tap.c_str());
            UiSetTapSounds(page, taps_[e], kUiNoSound, kUiNoSound, kUiNoSound);
        } else {
            taps_[e] = UiAddTapPlain(page, info.tap.c_str());
            UiSetTapPriority(page, taps_[e], kValueTapPriority);
        }
    }
    // Without the wide layout the window size row is taken off the page. ShowChosenImages skips
    // the row under the same condition, so its pictures are not shown again.
    if (wide == 0)
        for (const char* name : {"IMG_Btn_008_Flame_Ins0050", "IMG_Btn_008_Flame_Ins0051", "IMG_Btn_026_Df_Ins0008",
                                 "IMG_Btn_008_Ac_Ins0050", "IMG_Btn_008_Ac_Ins0051", "MES_LC_hcamp_str_table839_Ins0000",
                                 "MES_CC_hcamp_str_table840_Ins0000", "MES_CC_hcamp_str_table841_Ins0000"})
            UiHideInstance(bottomPage_, name);
    open_ = 1;
    Refresh();

    // The pad cursor over the row headers, and the arrow buttons for Left and Right.
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    cTapGroupFinger* group = UiNewTapGroupConfig(1, 1);
    // Without a controller or a group the widget still works by touch: it is already marked open,
    // so Close will release what was created above.
    if (ctrl == nullptr || group == nullptr) return;
    for (int row = 0; row <= kMusicRow; ++row) {
        // Leaving out row 11 shifts the music row from list index 12 to 11. RowOfListIndex undoes
        // that shift, so the two must change together.
        if (row == kSizeRow && wide == 0) continue;
        const int header = kRowHeaders[row];
        group->AddEntry(PageOfEntry(header), taps_[header]);
    }
    ConfigTapGroupSetOwner(group, owner);
    group->AttachFinger(handle, nullptr, priority + 512);
    int l = 0, t = 0, r = 0, b = 0;
    // The clip area runs from the header of row 0 to the header of row 4, with 30 added to each
    // edge: a left bound of 100 becomes 130. If the bounds of a tap cannot be read, the group
    // keeps its own values for that corner.
    if (UiGetTapBounds(PageOfEntry(54), taps_[54], &l, &t, &r, &b) != 0) {
        group->clipLeft = l + 30;
        group->clipTop = t + 30;
    }
    if (UiGetTapBounds(PageOfEntry(6), taps_[6], &l, &t, &r, &b) != 0) {
        group->clipRight = r + 30;
        group->clipBottom = b + 30;
    }
    ctrl->SetGroup(0, group);
    ctrl->SelectGroup(0, 0);
    ctrl->SetGroup(2, UiNewTapPassiveButton(PageOfEntry(kRightArrow), taps_[kRightArrow], 0x80));
    ctrl->SetGroup(1, UiNewTapPassiveButton(PageOfEntry(kLeftArrow), taps_[kLeftArrow], 0x40));
}

// Hides every value picture before showing one per row, so the previous choice needs no tracking.
// It relies on values_ being in range.
void cUiFlbCommonConfig::ShowChosenImages() {
    const auto& entries = Entries();
    for (int e = 0; e < kConfigEntries; ++e)
        if (entries[static_cast<size_t>(e)].role == Role::Value)
            UiHideInstance(PageOfEntry(e), entries[static_cast<size_t>(e)].image.c_str());
    for (int row = 0; row < kConfigOptionRows; ++row) {
        if (row == kSizeRow && wide == 0) continue;
        const int e = ConfigOptionValueEntries[row][values_[row]];
        UiShowInstance(PageOfEntry(e), entries[static_cast<size_t>(e)].image.c_str());
    }
    UiHideInstance(PageOfEntry(kPlayEntry), entries[kPlayEntry].image.c_str());
}

void cUiFlbCommonConfig::ColourValueLabels(int row) {
    const std::vector<std::string> labels = ValueLabels(row);
    const int page = row >= kPatternRow ? bottomPage_ : topPage_;
    for (size_t v = 0; v < labels.size(); ++v)
        UiSetInstanceTextColour(page, labels[v].c_str(),
                                static_cast<int>(v) == values_[row] ? kChosenColour : kNormalColour);
}

void cUiFlbCommonConfig::WriteMusicName() {
    UiSetInstanceLabel(bottomPage_, "MES_CC_h_music_nam_Ins0000", ConfigMusicRecordAt(musicRecord_).label);
}

void cUiFlbCommonConfig::HideAllEffects() {
    for (int e = 0; e < kConfigEntries; ++e) HideEffect(e);
}
void cUiFlbCommonConfig::ShowEffect(int entry) {
    if (entry >= 0 && entry < kConfigEntries && effects_[entry] >= 0) UiShowScreen(effects_[entry]);
}
void cUiFlbCommonConfig::HideEffect(int entry) {
    if (entry >= 0 && entry < kConfigEntries && effects_[entry] >= 0) UiHideScreen(effects_[entry]);
}

// Redraws everything from values_ and musicRecord_. The effects are hidden before the two headers
// are lit, otherwise an earlier focus would stay visible.
void cUiFlbCommonConfig::Refresh() {
    WriteMusicName();
    ShowChosenImages();
    for (int row = 0; row < kConfigOptionRows; ++row) ColourValueLabels(row);
    HideAllEffects();
    ShowEffect(0);
    ShowEffect(54);
}

// Returns the value a step away, wrapping at both ends, without changing anything. With 4 values,
// value 0 and step -1, the remainder is -1, adding 4 gives 3, and the result is 3. Rows without
// values, such as the music row, give -1.
int cUiFlbCommonConfig::CycleValue(int row, int step) const {
    if (row < 0 || row >= kConfigOptionRows) return -1;
    const int count = kConfigValueCounts[row];
    return ((values_[row] + step) % count + count) % count;
}

// Turns a position in the pad's header list into a row. Without the wide layout, index 10 stays
// row 10 and index 11 becomes row 12, the music list.
int cUiFlbCommonConfig::RowOfListIndex(int index) const { return index > 10 && wide == 0 ? index + 1 : index; }

// Feeds an entry through the same handler as a real touch, so pad and touch input behave alike.
// Before Open the entry has no tap id, and OnTapEvent finds nothing to act on.
void cUiFlbCommonConfig::SendTap(int event, int entry) {
    if (entry < 0 || entry >= kConfigEntries) return;
    OnTapEvent(event, PageOfEntry(entry), taps_[entry]);
}

void cUiFlbCommonConfig::FocusHeader(int entry) {
    if (IsHeaderEntry(entry) && taps_[entry] >= 0) SendTap(0, entry);
}

// Takes the new value and recolours the row's labels; the pictures are left to the caller, as
// OnTapEvent does with ShowChosenImages. An entry that is not a value is ignored.
void cUiFlbCommonConfig::ChooseValue(int entry) {
    if (entry < 0 || entry >= kConfigEntries) return;
    const EntryInfo& info = Entries()[static_cast<size_t>(entry)];
    if (info.role != Role::Value) return;
    const int row = info.row;
    // The old values are kept so that tapping the value already chosen starts no fade.
    const int patternBefore = values_[kPatternRow];
    const int sizeBefore = values_[kSizeRow];
    ShowEffect(kRowHeaders[row]);
    // The third entry of a row is 2 above its first, so it selects value 2.
    values_[row] = entry - ConfigOptionValueEntries[row][0];
    ColourValueLabels(row);
    // A new pattern starts a fade-out and raises patternChanged for the code that runs the widget;
    // nothing is reloaded here. While the menu is closing, the value is taken without the fade.
    if (values_[kPatternRow] != patternBefore && closing == 0) {
        AppAckMenuRequest(1);
        GfxFadeOut(0, kFadeFrames);
        patternChanged = 1;
    }
    if (values_[kSizeRow] != sizeBefore) {
        AppAckMenuRequest(1);
        GfxFadeOut(0, kFadeFrames);
        sizeChanged = 1;
    }
}

// Handles event 0 as focus, 1 as the end of an arrow's highlight and 2 as the action itself. Taps
// that do not belong to this widget are dropped at the lookup.
void cUiFlbCommonConfig::OnTapEvent(int event, int screenHandle, int tapId) {
    const int entry = EntryOfTap(screenHandle, tapId);
    if (entry < 0) return;
    const EntryInfo& info = Entries()[static_cast<size_t>(entry)];
    const bool arrow = info.role == Role::LeftArrow || info.role == Role::RightArrow;
    const int header = info.row >= 0 ? kRowHeaders[info.row] : -1;
    switch (event) {
    case 0:
        // Clearing all effects first leaves just the focused row's header lit, plus the arrow if
        // one was touched.
        HideAllEffects();
        if (auto* screen = dynamic_cast<cUiFlbFieldMenuConfig*>(UiGetScreen(configScreen)))
            screen->ShowHelpForOption(entry);
        ShowEffect(header);
        if (header >= 0 && effects_[header] >= 0)
            if (cUiFlbBase* effect = UiGetScreen(effects_[header])) effect->Update();
        focusedRow_ = info.row;
        if (arrow) ShowEffect(entry);
        break;
    case 1:
        if (arrow) HideEffect(entry);
        break;
    case 2:
        // No action is taken while a fade covers the screen, such as one started by ChooseValue,
        // or once the configuration screen is gone. Focus events still pass.
        if (GfxIsFadeCovering() != 0 || UiGetScreen(configScreen) == nullptr) return;
        if (info.role == Role::Header) {
            ShowEffect(entry);
        } else if (arrow) {
            const int step = info.role == Role::LeftArrow ? -1 : 1;
            // The list wraps: stepping left from record 0 reaches the last one. This changes only
            // the name on display; the music stays as it is until Play is tapped.
            musicRecord_ = ((musicRecord_ + step) % kConfigMusicRecords + kConfigMusicRecords) % kConfigMusicRecords;
            HideEffect(entry);
            ShowEffect(kMusicHeader);
            WriteMusicName();
        } else if (info.role == Role::Play) {
            const auto sound = static_cast<uint16_t>(ConfigMusicRecordAt(musicRecord_).sound);
            // Play acts as a toggle. If the displayed record is not the selected sound, it becomes
            // the selection; if it is, the selection is cleared. UpdateMusic then carries out the
            // change.
            if (sound != selectedMusic_) {
                selectedMusic_ = sound;
                UiShowInstance(PageOfEntry(kPlayEntry), info.image.c_str());
                AppSetPlayState(kPlayStatePlaying);
            } else {
                AppSetPlayState(0);
                UiHideInstance(PageOfEntry(kPlayEntry), info.image.c_str());
                selectedMusic_ = kConfigNoMusic;
            }
        } else if (info.role == Role::Value) {
            ChooseValue(entry);
            ShowChosenImages();
            // Volumes take effect at once so that the choice can be heard.
            if (info.row == 0) SndSetMusicVolume(AppVolumeFactor(values_[0]));
            if (info.row == 1) SndSetEffectVolume(AppVolumeFactor(values_[1]));
        }
        break;
    default:
        break;
    }
}

void cUiFlbCommonConfig::Update() {
    cUiFlbTapBase::Update();
    UpdateMusic();
}

// Brings the playing music in line with the selection over two updates. Going from sound 5 to 8,
// the first call pauses 5 and the next one starts 8.
void cUiFlbCommonConfig::UpdateMusic() {
    // The pending flag must be tested too: if the selection returns to the old sound after it was
    // paused, the ids match but the sound still has to be started again.
    if (selectedMusic_ == playingMusic_ && switchPending_ == 0) return;
    if (selectedMusic_ == kConfigNoMusic) {
        if (playingMusic_ != kConfigNoMusic) SndPauseSoundById(playingMusic_);
        playingMusic_ = kConfigNoMusic;
        switchPending_ = 0;
        return;
    }
    if (switchPending_ == 0) {
        if (playingMusic_ != kConfigNoMusic) SndPauseSoundById(playingMusic_);
        switchPending_ = 1;
        return;
    }
    SndPlaySoundById(selectedMusic_);
    playingMusic_ = selectedMusic_;
    switchPending_ = 0;
}

// Ends any listening and returns to the field's music. Both ids are set to it, so a later
// UpdateMusic sees no difference to act on.
void cUiFlbCommonConfig::RestoreMusic() {
    if (playingMusic_ == fieldMusic_) return;
    AppSetPlayState(0);
    if (playingMusic_ != kConfigNoMusic) SndPauseSoundById(playingMusic_);
    playingMusic_ = fieldMusic_;
    selectedMusic_ = fieldMusic_;
    if (fieldMusic_ != kConfigNoMusic) SndPlaySoundById(fieldMusic_);
}

// Releases what Open and CreatePages made; a second call does nothing. Taps go first, because
// PageOfEntry needs the page handles, then the effect screens placed on the pages, and the pages
// last.
void cUiFlbCommonConfig::Close() {
    if (open_ == 0) return;
    RestoreMusic();
    for (int e = 0; e < kConfigEntries; ++e) {
        if (taps_[e] >= 0) UiRemoveTap(PageOfEntry(e), taps_[e]);
        taps_[e] = -1;
    }
    for (int e = 0; e < kConfigEntries; ++e) {
        if (effects_[e] >= 0) UiDestroyScreen(effects_[e]);
        effects_[e] = -1;
    }
    for (int32_t* page : {&topPage_, &bottomPage_}) {
        if (*page >= 0) UiDestroyScreen(*page);
        *page = -1;
    }
    open_ = 0;
}
