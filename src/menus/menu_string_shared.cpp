// The string providers' shared texts: money, steps, location, play time and countdown, a
// character's condition, numbers and summary, and the stat list.
#include <algorithm>
#include <cstdio>

#include "store/settings.h"
#include "store/menu_game_data.h"
#include "menus/menu_string.h"
#include "store/rom_views.h"

namespace {

// Draws the texts that the string providers have in common, from the game data in data_ onto the
// menu canvas. Labels and messages go through drawer1_ and numbers through drawer3_, with the
// language deciding which of the two draws separators. The drawers' colour is shared state:
// DrawLabel leaves drawer1_ at colour 0, so callers that want grey text set it after their labels.
// Character methods return without drawing when the entry has no record. Those that read the stat
// block first call ComputeCharacterStats, because the block holds the latest result only.
constexpr int kTimeLabel = 8, kTimeSeparator = 9, kStepsLabel = 10, kMoneyLabel = 11;
constexpr int kLevelLabel = 12, kHpLabel = 13, kMpLabel = 14, kSlash = 42;
constexpr int kKnockedOut = 1924, kLocationNames = 2034, kTitleTexts = 649;
// The title text of each picture index.
constexpr uint8_t kTitleByPicture[23] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 16, 15, 14, 16, 16, 16, 16, 16};
// Bit 0x80 of this record byte is what greys a character's texts and selects the knocked-out
// message.
constexpr int kStatusByte = 20;
constexpr int kLabelColours = 1, kGreyed = 2;

bool LanguageIsZero() {
    const SettingsBlock* settings = AppGetSettings();
    // Missing settings count as language 0.
    return settings == nullptr || settings->Language() == 0;
}

// Low byte first, so the bytes 0x2C and 0x01 read as 300.
int Read16(const uint8_t* p) { return p[0] | p[1] << 8; }

constexpr int kEquipmentRows = 6;
uint16_t EquipmentRowLabels[kEquipmentRows];
// While this is false, DrawEquipmentBlock draws item names without row labels.
bool EquipmentRowLabelsSet = false;

}  // namespace

// A null pointer with count 0 clears the labels. Any other null pointer or wrong count is refused
// and the labels in force stay. The ids are copied, so the caller's array need not outlive the
// call.
bool MenuSetEquipmentRowLabels(const uint16_t* ids, int count) {
    if (ids == nullptr && count == 0) {
        EquipmentRowLabelsSet = false;
        return true;
    }
    if (ids == nullptr || count != kEquipmentRows) {
        std::fprintf(stderr, "[menu] equipment row labels refused: %d given, %d expected\n", count, kEquipmentRows);
        return false;
    }
    std::copy(ids, ids + kEquipmentRows, EquipmentRowLabels);
    EquipmentRowLabelsSet = true;
    return true;
}

void cMenuString::DrawLabel(int id, int x, int y) {
    drawer1_.SetColor(kLabelColours);
    drawer1_.DrawMessage(id, x, y);
    // Goes to 0 and not to the previous colour, so a grey set before a label is lost.
    drawer1_.SetColor(0);
}

void cMenuString::DrawSeparator(int id, int x, int y) {
    if (LanguageIsZero())
        drawer3_.DrawMessage(id, x, y);
    else
        drawer1_.DrawMessage(id, x, y);
}

void cMenuString::DrawValue(uint32_t value, int x, int y, int digits, bool zeroPad) {
    drawer3_.DrawNumber(value, x, y, digits, zeroPad, 1);
}

void cMenuString::DrawGold(int x, int y) {
    if (data_ == nullptr) return;
    DrawLabel(kMoneyLabel, x, y);
    DrawValue(data_->GetGold(), x + 32, y, 7);
}

void cMenuString::DrawSteps(int x, int y) {
    if (data_ == nullptr) return;
    DrawLabel(kStepsLabel, x, y);
    // Only the low 24 bits are the step count.
    DrawValue(data_->GetSteps() & 0xFFFFFF, x + 32, y, 7);
}

void cMenuString::DrawLocationName(int x, int y) {
    if (data_ != nullptr) drawer1_.DrawMessage(kLocationNames + data_->GetMapId(), x, y);
}

void cMenuString::DrawTime(int hours, int minutes, int x, int y, bool plain) {
    DrawLabel(kTimeLabel, x, y);
    // A running timer replaces the passed time, unless the caller asks for the plain one.
    if (MenuIsTimerActive(0) != 0 && !plain) {
        // The count is in sixtieths of a second: 5430 gives 90 seconds. From here hours holds
        // minutes and minutes holds seconds, so the display reads 1:30.
        const int seconds = MenuGameData::GetTimerCount(0) / 60;
        hours = seconds / 60;
        minutes = seconds % 60;
    }
    DrawValue(static_cast<uint32_t>(hours), x + 44, y, 2);
    DrawSeparator(kTimeSeparator, x + 56, y);
    // Zero-padded, so five past one reads 1:05.
    DrawValue(static_cast<uint32_t>(minutes), x + 62, y, 2, true);
}

void cMenuString::DrawPlayTime(int x, int y, bool plain) {
    DrawTime(MenuGameData::GetLiveHours(), MenuGameData::GetLiveMinutes(), x, y, plain);
}

void cMenuString::DrawSavedPlayTime(int x, int y, bool plain) {
    if (data_ != nullptr) DrawTime(data_->GetStoredHours(), data_->GetStoredMinutes(), x, y, plain);
}

// Shows the knocked-out message or the title belonging to the character's picture. With
// showKnockedOut false, a knocked-out character goes on to the title checks like the others.
void cMenuString::DrawCharacterCondition(int entry, int x, int y, bool showKnockedOut) {
    if (data_ == nullptr || data_->Record(entry) == nullptr) return;
    const MenuCharacterRef member(data_->Record(entry));
    if ((data_->Record(entry)[kStatusByte] & 0x80) != 0 && showKnockedOut) {
        // The colour is put back afterwards because DrawCharacterSummary calls this with grey
        // already set.
        const uint8_t colour = drawer1_.colourSet;
        drawer1_.SetColor(kGreyed);
        drawer1_.DrawMessage(kKnockedOut, x, y);
        drawer1_.SetColor(colour);
        return;
    }
    data_->ComputeCharacterStats(entry);
    // One of these conditions is enough to leave the title out. Within the low byte only bit 0x08
    // is let through; bit 0 of stat block byte 52 counts as well.
    if ((member.GetStatusWord() & 0x80F7) != 0 || (MenuStatBlock().Byte(52) & 1) != 0) return;
    const int picture = member.GetGraphicIndex();
    // Picture 14 maps to 17 and so to message 666. A picture outside the table draws nothing.
    if (picture >= 0 && picture < 23) drawer1_.DrawMessage(kTitleTexts + kTitleByPicture[picture], x, y);
}

void cMenuString::DrawCharacterNumbers(int entry, int x, int y) {
    if (data_ == nullptr || data_->Record(entry) == nullptr) return;
    const uint8_t* record = data_->Record(entry);
    const MenuCharacterRef member(data_->Record(entry));
    const bool magic = data_->CanUseMagic(entry);
    DrawLabel(kLevelLabel, x, y);
    DrawLabel(kHpLabel, x, y + 8);
    if (magic) DrawLabel(kMpLabel, x, y + 16);
    // Only the number drawer's colour is saved; drawer1_ ends at 0, as it does after a label.
    const uint8_t colours = drawer3_.colourSet;
    // Comes after the labels, since DrawLabel would set drawer1_ back to 0. Both drawers turn grey
    // because the slash may come from either one.
    if ((record[kStatusByte] & 0x80) != 0) {
        drawer1_.SetColor(kGreyed);
        drawer3_.SetColor(kGreyed);
    }
    DrawValue(record[8], x + 26, y, 2);
    // The current values are read straight from the record, HP at bytes 9 and 10 and MP at 13 and
    // 14; the maxima come from the member reference.
    DrawValue(static_cast<uint32_t>(Read16(record + 9)), x + 20, y + 8, 4);
    DrawSeparator(kSlash, x + 44, y + 8);
    DrawValue(static_cast<uint32_t>(member.GetMaxHp()), x + 50, y + 8, 4);
    if (magic) {
        DrawValue(static_cast<uint32_t>(Read16(record + 13)), x + 26, y + 16, 3);
        DrawSeparator(kSlash, x + 44, y + 16);
        DrawValue(static_cast<uint32_t>(member.GetMaxMp()), x + 56, y + 16, 3);
    }
    drawer1_.SetColor(0);
    drawer3_.SetColor(colours);
}

void cMenuString::DrawCharacterSummary(int entry, int nameX, int nameY, int numbersX, int numbersY) {
    if (data_ == nullptr || data_->Record(entry) == nullptr) return;
    const bool greyed = (data_->Record(entry)[kStatusByte] & 0x80) != 0;
    if (greyed) drawer1_.SetColor(kGreyed);
    DrawCharacterName(entry, nameX, nameY);
    DrawCharacterCondition(entry, nameX + 50, nameY, true);
    drawer1_.SetColor(0);
    DrawCharacterNumbers(entry, numbersX, numbersY);
}

// Entries are 12 bytes apart with the message id in the first two, so the table must hold at least
// 12 * 8 + 2 = 98 bytes.
void cMenuString::DrawStatLabels(const uint8_t* table, int x, int y) {
    if (table == nullptr) return;
    for (int i = 0; i < 9; ++i) DrawLabel(Read16(table + 12 * i), x, y + 8 * i);
}

void cMenuString::DrawStatValues(int entry, int x, int y) {
    if (data_ == nullptr || data_->Record(entry) == nullptr) return;
    // Needed before the block is built, or the values would belong to the character computed
    // before.
    data_->ComputeCharacterStats(entry);
    const MenuStatBlock stats;
    for (int i = 0; i < 9; ++i) DrawValue(static_cast<uint32_t>(stats.GetStat(i)), x, y + 8 * i, 3);
}

void cMenuString::DrawStatList(const uint8_t* table, int labelX, int labelY, int entry, int valueX, int valueY) {
    DrawStatLabels(table, labelX, labelY);
    DrawStatValues(entry, valueX, valueY);
}

void cMenuString::DrawExperience(int entry, int x, int y) {
    constexpr int kExperienceLabel = 84, kNextLevelLabel = 85;
    if (data_ == nullptr || data_->Record(entry) == nullptr) return;
    const uint8_t* record = data_->Record(entry);
    DrawLabel(kExperienceLabel, x, y);
    // Three bytes, lowest first: 0x10, 0x27, 0x00 is 10000.
    DrawValue(static_cast<uint32_t>(record[17] | record[18] << 8 | record[19] << 16), x + 100, y, 7);
    DrawLabel(kNextLevelLabel, x, y + 8);
    DrawValue(data_->GetExpToNextLevel(record), x + 100, y + 8, 7);
}

void cMenuString::DrawStatTable(const MenuParamNode* root, int entry, int labelX, int labelY, int valueX, int valueY) {
    const auto children = [](const MenuParamNode* node) {
        return node != nullptr ? static_cast<const MenuParamNode*>(node->data) : nullptr;
    };
    const MenuParamNode* top = children(root);
    // Follows the tree from the root's fifth child to that node's first child, whose children are
    // the nine labels. The nodes carry no count here, so the tree must have that shape. If a link
    // is null, the labels are left out and the values are still drawn.
    const MenuParamNode* labels = top != nullptr ? children(children(top + 4)) : nullptr;
    for (int i = 0; labels != nullptr && i < 9; ++i) DrawLabel(labels[i].id, labelX, labelY + 8 * i);
    DrawStatValues(entry, valueX, valueY);
}

// Six item rows stand 10 apart, with the phantom beast on a seventh at y + 60. An empty slot keeps
// its label but gets no name, while a beast of 255 leaves out the whole row.
void cMenuString::DrawEquipmentBlock(int entry, int x, int y) {
    constexpr int kBeastLabel = 211, kRowHeight = 10, kNameOffset = 52;
    if (data_ == nullptr || data_->Record(entry) == nullptr) return;
    const MenuCharacterRef member(data_->Record(entry));
    for (int i = 0; i < kEquipmentRows; ++i) {
        const int rowY = y + kRowHeight * i;
        if (EquipmentRowLabelsSet) DrawLabel(EquipmentRowLabels[i], x, rowY);
        const int item = member.GetEquip(i);
        if (item != kMenuEmptyItem) drawer1_.DrawMessage(ItemDataRef(item).GetNameMessageId(), x + kNameOffset, rowY);
    }
    const int beast = member.GetPhantomBeast();
    if (beast == 255) return;
    const int rowY = y + kRowHeight * kEquipmentRows;
    DrawLabel(kBeastLabel, x, rowY);
    drawer1_.DrawMessage(PhantomBeastDataRef(beast).GetNameMessageId(), x + kNameOffset, rowY);
}

// Given the same y as DrawStatValues, whose rows are 8 apart, the marks fall on rows 6 and 8
// counted from zero.
void cMenuString::DrawStatRowMarks(int x, int y) {
    constexpr int kMark = 61;
    cTDMsgMng& drawer = LanguageIsZero() ? drawer3_ : drawer1_;
    drawer.DrawMessage(kMark, x + 18, y + 48);
    drawer.DrawMessage(kMark, x + 18, y + 64);
}
