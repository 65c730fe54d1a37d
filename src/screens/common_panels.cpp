/*
 * Fills three text panels by writing numbers, labels, colours and pictures into named instances of
 * a loaded layout. Setters build an instance name, from a constant or from a prefix and an index,
 * and pass it to the base screen, so a layout has to be loaded before they have anything to act
 * on. The parameter panel also asks MenuGameData to compute a character's stats and then reads
 * them from a MenuStatBlock. Writing a value and showing its instance are mostly separate steps,
 * and colour setters overwrite each other, so the last call decides.
 */
#include "screens/common_panels.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "store/menu_game_data.h"
#include "render/picture.h"
#include "screens/common_chara_select.h"
#include "screens/common_item.h"
#include "screens/screen_factories.h"
#include "ui/flb_shape.h"
#include "ui/mes_mgr.h"
#include "ui/ui_icons.h"

namespace {

void WriteNumber(cUiFlbBase* screen, const char* name, int value) {
    // The longest int text, "-2147483648", takes 11 characters and a terminator, so 16 bytes hold
    // any value.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    screen->SetInstanceText(name, text);
}

// The plain text of a message label (empty when it is not there), whole characters only.
std::string MessageText(const char* label) {
    // The zeroed buffer makes the answer empty for an unknown label: the index is then negative
    // and nothing is written into it.
    char text[CFlbShapeRecord::kMaxText + 8] = {};
    const int index = UiMesFindLabel(label);
    if (index >= 0) UiMesGetText(index, text, static_cast<int>(sizeof text));
    return text;
}

// "<prefix>_Ins00NN"
std::string Numbered(const char* prefix, int n) {
    char name[96];
    // The number is padded to four digits: prefix "MES_RC_num" with n = 3 gives
    // "MES_RC_num_Ins0003".
    std::snprintf(name, sizeof name, "%s_Ins%04d", prefix, n);
    return name;
}

// ---- status block
constexpr const char* kJob = "MES_LC_h_job_mes_Ins0000";
constexpr const char* kLevel = "MES_RC_num_lv_Ins0000";
constexpr const char* kStName = "MES_LC_h_cha_mes_Ins0000";
constexpr const char* kStHp = "MES_RC_num_hp_Ins0000";
constexpr const char* kStMaxHp = "MES_RC_num_maxhp_Ins0000";
constexpr const char* kStMp = "MES_RC_num_mp_Ins0000";
constexpr const char* kStMaxMp = "MES_RC_num_maxmp_Ins0000";
constexpr const char* kStSeparators[2] = {"MES_CC_hcamp_str_table557_Ins0000", "MES_CC_hcamp_str_table557_Ins0001"};
constexpr const char* kStLabels[3] = {"MES_LC_hcamp_str_table100_Ins0000", "MES_LC_hcamp_str_table101_Ins0000",
                                      "MES_LC_hcamp_str_table103_Ins0000"};
constexpr const char* kStButton = "IMG_Btn_008_Df_Ins0000";
constexpr const char* kCrystalIconName = "NULL_IMG_Ico_Crystal_00_Ins0000";
constexpr const char* kCrystalName = "MES_LC_h_magna_mes_Ins0000";
constexpr const char* kStar = "NULL_STAR_Ins0000";
// The texts that turn normal or grey together. The captions in kStLabels and the crystal name are
// left out, so greying a block does not touch them.
constexpr const char* kStTexts[9] = {kJob,    kLevel,   kStHp,           kStMaxHp,        kStMp,
                                     kStMaxMp, kStName, kStSeparators[0], kStSeparators[1]};

// ---- parameters
constexpr const char* kUnit6 = "MES_LC_hcamp_str_table576_Ins0000";
constexpr const char* kUnit8 = "MES_LC_hcamp_str_table576_Ins0001";
constexpr const char* kParameterLabels[9] = {
    "MES_LC_hcamp_str_table571_Ins0000", "MES_LC_hcamp_str_table572_Ins0000", "MES_LC_hcamp_str_table573_Ins0000",
    "MES_LC_hcamp_str_table574_Ins0000", "MES_LC_hcamp_str_table594_Ins0000", "MES_LC_hcamp_str_table595_Ins0000",
    "MES_LC_hcamp_str_table596_Ins0000", "MES_LC_hcamp_str_table597_Ins0000", "MES_LC_hcamp_str_table598_Ins0000"};

// ---- item info
constexpr const char* kMagic = "MES_LC_h_magna_mes_Ins0000";
constexpr const char* kMagicRate = "MES_LC_num_Ins0013";
constexpr const char* kMagicLabel = "MES_LC_hcamp_str_table577_Ins0000";
constexpr const char* kResistLabels[3] = {"MES_LC_num_Ins0010", "MES_LC_num_Ins0011", "MES_LC_num_Ins0012"};
constexpr const char* kDescription = "MES_LT_hcamp_str_table776_Ins0000";
constexpr const char* kHeading = "MES_LC_hcamp_str_table_Ins0000";
constexpr const char* kSubHeadings[3] = {"MES_LC_hcamp_str_table773_Ins0000", "MES_LC_hcamp_str_table774_Ins0000",
                                         "MES_LC_hcamp_str_table775_Ins0000"};
// Captions coloured once when the layout loads. The list repeats the heading, the three sub
// headings and the magic caption named above, so a renamed instance has to be changed in both
// places.
constexpr const char* kInfoLabels[17] = {
    "MES_LC_hcamp_str_table571_Ins0000", "MES_LC_hcamp_str_table572_Ins0000", "MES_LC_hcamp_str_table573_Ins0000",
    "MES_LC_hcamp_str_table574_Ins0000", "MES_LC_hcamp_str_table594_Ins0000", "MES_LC_hcamp_str_table595_Ins0000",
    "MES_LC_hcamp_str_table596_Ins0000", "MES_LC_hcamp_str_table597_Ins0000", "MES_LC_hcamp_str_table598_Ins0000",
    "MES_LC_h_com_mes07_Ins0000",        "MES_LC_h_com_mes0b_Ins0000",        "MES_LC_hcamp_str_table769_Ins0000",
    "MES_LC_hcamp_str_table773_Ins0000", "MES_LC_hcamp_str_table774_Ins0000", "MES_LC_hcamp_str_table775_Ins0000",
    "MES_LC_hcamp_str_table577_Ins0000", "MES_LC_hcamp_str_table_Ins0000"};

std::string InfoNumber(int n) { return Numbered("MES_RC_num", n); }
std::string InfoUser(int n) { return Numbered("MES_LC_h_cha_mes", n); }
// Row and element form a two-digit number: row 2, element 5 gives 25 and the name
// "MES_LC_attr_nam00_Ins0025". With eight elements to a row, numbers ending in 8 or 9 do not
// occur.
std::string InfoAttribute(int row, int element) { return Numbered("MES_LC_attr_nam00", row * 10 + element); }

}  // namespace

uint32_t UiPreviewColour(int current, int preview) {
    if (preview == current) return kUiValueColour;
    return preview > current ? kUiRaisedColour : kUiGreyColour;
}

// The digits get their space first and the sign takes what is left, so a long sign text is
// shortened before the number is. A null or empty buffer is left alone.
void UiSignedNumberText(char* out, int size, int value, const char* plus, const char* minus) {
    if (out == nullptr || size <= 0) return;
    out[0] = '\0';
    // Stays null for 0, and also when the caller gives no text for that sign; the digits then
    // stand alone.
    const char* sign = value > 0 ? plus : value < 0 ? minus : nullptr;
    // The absolute value in 64 bits: the lowest int has no positive twin in 32.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    char digits[24];
    std::snprintf(digits, sizeof digits, "%lld", magnitude);
    // Whole characters of the sign, then the digits.
    const int digitCount = static_cast<int>(std::strlen(digits));
    std::string text;
    // The room for the sign is the buffer less the terminator and the digits: with size 8 and
    // value -120 it is 8 - 1 - 3 = 4 bytes.
    if (sign != nullptr) text.assign(sign, static_cast<size_t>(UiWholeCharsPrefix(sign, size - 1 - digitCount)));
    text += digits;
    // Keeps one byte free for the terminator, which the copy below includes in its length.
    if (static_cast<int>(text.size()) >= size) text.resize(static_cast<size_t>(size - 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
}

// ---------------------------------------------------------------------------- status block

cUiFlbCommonStatus::~cUiFlbCommonStatus() {
    // Both pointers are still null when no layout was ever loaded, which delete accepts.
    delete crystal_;
    delete star_;
}

// The base load comes first because the instances named below belong to the layout it reads. Both
// pictures start hidden; ShowStar and the crystal setters bring them up.
int32_t cUiFlbCommonStatus::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbTapBase::LoadLayout(file, size, path);
    // A later load of a layout reuses the pictures already held. Loading again over a held pointer
    // would leak it, since only the destructor frees them.
    if (crystal_ == nullptr && star_ == nullptr) {
        crystal_ = GfxLoadPng(UiIconPath(kCrystalIcon));
        star_ = GfxLoadPng(UiIconPath(kStarIcon));
    }
    SetInstanceImage(kCrystalIconName, crystal_);
    SetInstanceImage(kStar, star_);
    HideInstance(kCrystalIconName);
    HideInstance(kStar);
    return result;
}

void cUiFlbCommonStatus::ColourLabels() {
    for (const char* name : kStLabels) SetInstanceTextColour(name, kUiLabelColour);
}
// Also recolours the HP and MP numbers, so a warning colour chosen by SetHp or SetMp is lost until
// they are called again.
void cUiFlbCommonStatus::SetTextsNormal() {
    for (const char* name : kStTexts) SetInstanceTextColour(name, kUiValueColour);
}
// Call this after the number setters: each of them puts its own colour back on the text it writes,
// which would leave a grey block partly coloured.
void cUiFlbCommonStatus::SetTextsGrey() {
    for (const char* name : kStTexts) SetInstanceTextColour(name, kUiGreyColour);
}
void cUiFlbCommonStatus::SetJob(const char* label) { SetInstanceLabel(kJob, label); }
void cUiFlbCommonStatus::SetBeastCrystalName(const char* label) { SetInstanceLabel(kCrystalName, label); }
void cUiFlbCommonStatus::ShowJob() { ShowInstance(kJob); }
void cUiFlbCommonStatus::HideJob() { HideInstance(kJob); }
void cUiFlbCommonStatus::ShowStar() { ShowInstance(kStar); }
void cUiFlbCommonStatus::HideStar() { HideInstance(kStar); }

// Slots run from 0 to 4 and any other index is ignored. Unlike the crystal and star, the picture
// is not kept or deleted by this class.
void cUiFlbCommonStatus::SetStatusIcon(int n, cBaseTexture* picture) {
    if (n >= 0 && n < 5) SetInstanceImage(kUiStatusIconNames[n], picture);
}
void cUiFlbCommonStatus::ShowStatusIcon(int n) {
    if (n >= 0 && n < 5) ShowInstance(kUiStatusIconNames[n]);
}
void cUiFlbCommonStatus::HideStatusIcon(int n) {
    if (n >= 0 && n < 5) HideInstance(kUiStatusIconNames[n]);
}

void cUiFlbCommonStatus::SetLevel(int value) {
    WriteNumber(this, kLevel, value);
    SetInstanceTextColour(kLevel, kUiValueColour);
}
void cUiFlbCommonStatus::SetMaxHp(int value) {
    WriteNumber(this, kStMaxHp, value);
    SetInstanceTextColour(kStMaxHp, kUiValueColour);
}
void cUiFlbCommonStatus::SetMaxMp(int value) {
    WriteNumber(this, kStMaxMp, value);
    SetInstanceTextColour(kStMaxMp, kUiValueColour);
}
// The maximum serves only to choose the colour of the current value; the maximum's own text is
// written by SetMaxHp.
void cUiFlbCommonStatus::SetHp(int value, int maximum) {
    WriteNumber(this, kStHp, value);
    SetInstanceTextColour(kStHp, UiPointsColour(value, maximum));
}
void cUiFlbCommonStatus::SetMp(int value, int maximum) {
    WriteNumber(this, kStMp, value);
    SetInstanceTextColour(kStMp, UiPointsColour(value, maximum));
}

void cUiFlbCommonStatus::SetButtonVisible(bool on) { UiSetInstanceShown(this, kStButton, on); }
void cUiFlbCommonStatus::SetBeastCrystalIconVisible(bool on) { UiSetInstanceShown(this, kCrystalIconName, on); }
// The button is hidden whether the crystal goes on or off, so a caller that wants it visible has
// to call SetButtonVisible afterwards.
void cUiFlbCommonStatus::SetBeastCrystal(bool on) {
    HideInstance(kStButton);
    UiSetInstanceShown(this, kCrystalIconName, on);
    UiSetInstanceShown(this, kCrystalName, on);
}

// ---------------------------------------------------------------------------- parameters

int32_t cUiFlbCommonParameter::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    for (const char* name : kParameterLabels) SetInstanceTextColour(name, kUiLabelColour);
    return result;
}

// Writes the current column only. Preview values and their colours stay as they were for the
// previous character until SetPreview is called for each parameter.
void cUiFlbCommonParameter::SetCharacter(int character) {
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr) return;
    data->ComputeCharacterStats(character);
    // The block is built without naming the character, so it must come after the computation
    // above, whose result it reads.
    const MenuStatBlock stats;
    for (int n = 0; n < kParameters; ++n) WriteNumber(this, Numbered("MES_RC_num_def", n).c_str(), stats.GetStat(n));
}

// Stats are computed again on each call, so the comparison does not depend on an earlier
// SetCharacter. With a current value of 40, a preview of 45 takes the raised colour and 35 the
// grey one. Visibility is left to SetPreviewVisible.
void cUiFlbCommonParameter::SetPreview(int character, int n, int value) {
    if (n < 0 || n >= kParameters) return;
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr) return;
    data->ComputeCharacterStats(character);
    const uint32_t colour = UiPreviewColour(MenuStatBlock().GetStat(n), value);
    const std::string name = Numbered("MES_RC_num_cha", n);
    WriteNumber(this, name.c_str(), value);
    SetInstanceTextColour(name.c_str(), colour);
    if (n == 6) SetInstanceTextColour(kUnit6, colour);
    if (n == 8) SetInstanceTextColour(kUnit8, colour);
}

// Each parameter has two instances in the preview column, the value and a companion text; the two
// unit texts are separate instances and have to follow them.
void cUiFlbCommonParameter::SetPreviewVisible(bool on) {
    for (int n = 0; n < kParameters; ++n) {
        UiSetInstanceShown(this, Numbered("MES_CC_hcamp_str_table829", n).c_str(), on);
        UiSetInstanceShown(this, Numbered("MES_RC_num_cha", n).c_str(), on);
    }
    UiSetInstanceShown(this, kUnit6, on);
    UiSetInstanceShown(this, kUnit8, on);
}

// ---------------------------------------------------------------------------- item info

int32_t cUiFlbCommonItemInfo::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    for (int n = 0; n < kUsers; ++n) HideInstance(InfoUser(n).c_str());
    for (int r = 0; r < kAttributeRows; ++r) {
        for (int e = 0; e < kAttributeElements; ++e) HideInstance(InfoAttribute(r, e).c_str());
    }
    for (const char* name : kInfoLabels) SetInstanceTextColour(name, kUiLabelColour);
    return result;
}

// Prepares the panel for another item: numbers 0 to 7 are shown and the attribute grid is cleared,
// to be filled again by SetAttribute. User names, magic and description keep their state, so the
// caller has to set or hide them.
void cUiFlbCommonItemInfo::Reset() {
    EnableInput(false);
    Show();
    // Applies the stored mode again, so the heading chosen earlier survives a reset.
    SetHeadingMode(headingMode);
    for (int n = 0; n < 8; ++n) ShowInstance(InfoNumber(n).c_str());  // number 8 keeps its state
    for (int r = 0; r < kAttributeRows; ++r) {
        for (int e = 0; e < kAttributeElements; ++e) HideInstance(InfoAttribute(r, e).c_str());
    }
}

// Only mode 1 has the sub headings and its own heading text; any other value behaves like 0. The
// mode is stored as given, for Reset to use.
void cUiFlbCommonItemInfo::SetHeadingMode(int mode) {
    headingMode = mode;
    SetInstanceLabel(kHeading, mode == 1 ? "hcamp_str_table772" : "hcamp_str_table768");
    for (const char* name : kSubHeadings) UiSetInstanceShown(this, name, mode == 1);
    SetInstanceTextColour(kHeading, kUiLabelColour);
    ShowInstance(kHeading);
}

void cUiFlbCommonItemInfo::SetNumber(int n, int value) {
    if (n >= 0 && n < kNumbers) WriteNumber(this, InfoNumber(n).c_str(), value);
}

void cUiFlbCommonItemInfo::SetSignedNumber(int n, int value) {
    if (n < 0 || n >= kNumbers) return;
    char text[CFlbShapeRecord::kMaxText + 1];
    // The two message strings are temporaries, but they live until the end of this whole call, so
    // their c_str pointers stay valid while the text is built.
    UiSignedNumberText(text, static_cast<int>(sizeof text), value, MessageText("hcamp_str_table575").c_str(),
                       MessageText("hcamp_str_table556").c_str());
    SetInstanceText(InfoNumber(n).c_str(), text);
}

// Puts a fixed message in the number's place; a later SetNumber or SetSignedNumber replaces it.
void cUiFlbCommonItemInfo::SetNumberNone(int n) {
    if (n >= 0 && n < kNumbers) SetInstanceLabel(InfoNumber(n).c_str(), "hcamp_str_table790");
}

void cUiFlbCommonItemInfo::SetUserName(int n, const char* text) {
    if (n >= 0 && n < kUsers) SetInstanceText(InfoUser(n).c_str(), text);
}

void cUiFlbCommonItemInfo::SetAttribute(int row, int element, int value) {
    if (row < 0 || row >= kAttributeRows || element < 0 || element >= kAttributeElements) return;
    // A value out of range returns before anything is touched, so the place keeps its former text
    // and visibility.
    if (value < 0 || value > 8) return;
    char label[16];
    if (value == 8) {
        std::snprintf(label, sizeof label, "SNONE");
    } else {
        // Value 3 gives the label "attr_nam03".
        std::snprintf(label, sizeof label, "attr_nam%02d", value);
    }
    const std::string name = InfoAttribute(row, element);
    SetInstanceLabel(name.c_str(), label);
    // Needed because LoadLayout and Reset hide the whole grid.
    ShowInstance(name.c_str());
}

void cUiFlbCommonItemInfo::SetMagic(const char* label, int rate) {
    SetInstanceLabel(kMagic, label);
    WriteNumber(this, kMagicRate, rate);
}

// Includes the caption beside the rate, which SetMagic does not write.
void cUiFlbCommonItemInfo::SetMagicVisible(bool on) {
    for (const char* name : {kMagic, kMagicRate, kMagicLabel}) UiSetInstanceShown(this, name, on);
}

// The label for a set flag is the same message that SetSignedNumber uses as its minus text.
void cUiFlbCommonItemInfo::SetResistLabel(int n, bool flag) {
    if (n >= 0 && n < 3) SetInstanceLabel(kResistLabels[n], flag ? "hcamp_str_table556" : "hcamp_str_table771");
}

// Takes a message number, where the other label setters here take a label name.
void cUiFlbCommonItemInfo::SetDescription(int messageId) {
    SetInstanceLabelValue(kDescription, messageId);
    SetInstanceTextColour(kDescription, kUiLabelColour);
}

// The three choices are independent, so one call can change up to three instances: (-1, 3, -1, -1,
// true) shows user 3 alone. An attribute needs both its row and its element in range.
void cUiFlbCommonItemInfo::SetVisible(int number, int user, int attributeRow, int attributeElement, bool on) {
    if (number >= 0 && number < kNumbers) UiSetInstanceShown(this, InfoNumber(number).c_str(), on);
    if (user >= 0 && user < kUsers) UiSetInstanceShown(this, InfoUser(user).c_str(), on);
    if (attributeRow >= 0 && attributeRow < kAttributeRows && attributeElement >= 0 &&
        attributeElement < kAttributeElements) {
        UiSetInstanceShown(this, InfoAttribute(attributeRow, attributeElement).c_str(), on);
    }
}

// The objects come without a layout; LoadLayout has to run before their setters are used. The
// receiver owns them.
cUiFlbBase* UiNewCommonStatus() { return new cUiFlbCommonStatus(); }
cUiFlbBase* UiNewCommonParameter() { return new cUiFlbCommonParameter(); }
cUiFlbBase* UiNewCommonItemInfo() { return new cUiFlbCommonItemInfo(); }
