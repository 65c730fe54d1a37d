// Text overrides and key-name placeholders.
#include "ui/mes_override.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "store/param_record.h"
#include "store/settings.h"

namespace {

// Set by the first bind. The text is read from the registered block, which a later
// registration may move.
bool g_fetchBound = false;

constexpr int kShopOnlyMessage = 5670;
constexpr int kCommandHelpMessage = 6078;
// The lines are parted by "\r\n" because the walk over a text breaks a line at that pair alone; a
// single '\n' would end up in the line as a character.
constexpr char kTabModeHelp[] =
    "In Tab mode, you can switch to another\r\ncharacter whose turn gauge is full\r\nby selecting the Switch Command.";

// A keyBit must also stand in kLogicalInputs, otherwise UiMesKeyName searches the key map for
// input -1.
struct Placeholder {
    int keyBit;
    const char* text;
};
constexpr Placeholder kPlaceholders[13] = {
    {1, "[%A]"},          {2, "[%B]"},          {4, "[%X]"},         {8, "[%Y]"},       {8192, "[%back]"},
    {4096, "[%guide]"},   {1024, "[%start]"},   {256, "[%r1]"},      {512, "[%l1]"},    {16, "[%up]"},
    {32, "[%down]"},      {64, "[%left]"},      {128, "[%right]"},
};
// {logical input, key bit}.
constexpr int kLogicalInputs[13][2] = {{0, 1},    {1, 2},   {2, 4},   {3, 8},   {4, 8192}, {5, 4096}, {6, 1024},
                                       {9, 256},  {10, 512}, {11, 16}, {12, 32}, {13, 64},  {14, 128}};

void CopyBounded(char* destination, int size, const char* text) {
    if (destination == nullptr || size <= 0) return;
    // One byte is kept for the terminating zero, then the cut moves back to a character boundary.
    // With size 3 and "a" followed by a two-byte letter, n starts at 2, text[2] is a continuation
    // byte, and just "a" is copied.
    size_t n = std::min(std::strlen(text), size_t(size) - 1);
    while (n > 0 && n < std::strlen(text) && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(destination, text, n);
    destination[n] = '\0';
}

}  // namespace

// Only whether the block is non-null is kept, not the pointer. Once bound, a call without `force`
// changes nothing, so a null block unbinds only together with `force`.
void UiMesBindFetch(const uint8_t* block, bool force) {
    if (!g_fetchBound || force) g_fetchBound = block != nullptr;
}

extern "C" {

uint8_t MenuShopActiveFlag = 0;

int UiGetLanguageSetting() {
    const int language = AppGetSettings()->Language();
    return std::clamp(language, 0, SettingsBlock::kLanguageCount - 1);
}

const uint8_t* UiMesFetchText(int index, int offset, int start, int* length) {
    const uint8_t* block = mesdata::Block();
    if (!g_fetchBound || block == nullptr) return nullptr;
    const int language = UiGetLanguageSetting();
    int count = 0;
    UiMesOverrideEntry* entries = mesdata::Overrides(&count);
    for (int i = 0; i < count; ++i) {
        UiMesOverrideEntry& e = entries[i];
        if (e.index != index || (e.language != language && e.language != -1)) continue;
        // Outside the shop the search goes on past the entry, and with no other match the block's
        // own text is returned.
        if (index == kShopOnlyMessage && !MenuShopActiveFlag) continue;
        if (e.expand) {
            // The help switch must come before the expansion: expanding clears the flag that leads
            // here, so the text and key names settled at this fetch stay for the later ones.
            UiMesPrepareOverride(index);
            UiMesExpandKeyNames(&e);
        }
        if (length) *length = e.length;
        return reinterpret_cast<const uint8_t*>(e.text) + std::clamp(start, 0, kUiMesOverrideTextSize);
    }
    return block + offset + start;
}

void UiMesKeyName(int keyBit, char* destination, int size) {
    int input = -1;
    for (const auto& row : kLogicalInputs)
        if (row[1] == keyBit) input = row[0];
    const KeyPair pair = AppGetKeyMapStore()->FindFirstOfKind(input);
    if (pair.key == -1) return CopyBounded(destination, size, "(Not bound)");
    char name[512];
    // If no name is found the destination is left untouched; UiMesExpandKeyNames relies on that to
    // see its marker again.
    if (KeyMapStore::GetKeyName(pair.code, UiGetLanguageSetting(), name, sizeof name))
        CopyBounded(destination, size, name);
}

void UiMesExpandKeyNames(UiMesOverrideEntry* entry) {
    if (entry == nullptr || !entry->expand) return;
    std::string text(entry->text, size_t(std::clamp(entry->length, 0, kUiMesOverrideTextSize)));
    for (const Placeholder& p : kPlaceholders) {
        char name[64] = {};
        bool named = false;
        // The search resumes behind the inserted name, so a name that contains its own placeholder
        // cannot loop for ever. Replacing the four bytes of "[%A]" by a five-letter name moves
        // `at` on by 5.
        for (size_t at = text.find(p.text); at != std::string::npos; at = text.find(p.text, at)) {
            if (!named) {
                name[0] = '\x01';  // marks "no name for the bound key": the placeholder stays
                UiMesKeyName(p.keyBit, name, sizeof name);
                named = true;
            }
            if (name[0] == '\x01') break;
            text.replace(at, std::strlen(p.text), name);
            at += std::strlen(name);
        }
    }
    // The result must fit the entry with a terminating zero: cut it at a character
    // boundary and keep its length.
    size_t n = std::min(text.size(), size_t(kUiMesOverrideTextSize - 1));
    if (n < text.size())
        while (n > 0 && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;
    std::memset(entry->text, 0, sizeof entry->text);
    std::memcpy(entry->text, text.data(), n);
    entry->length = static_cast<int32_t>(n);
    // Clearing the flag makes this a one-time step: the placeholders are gone from the text, so a
    // later change of key binding has nothing left to replace.
    entry->expand = 0;
}

void UiMesPrepareOverride(int index) {
    if (index != kCommandHelpMessage) return;
    if (cMobileAdditionalParam::GetInstance()->Options().GetCommandLayout() == 0) return;
    int count = 0;
    UiMesOverrideEntry* entries = mesdata::Overrides(&count);
    for (int i = 0; i < count; ++i) {
        UiMesOverrideEntry& e = entries[i];
        // Only the first entry of language 1 is rewritten; other languages keep their text
        // whatever the command layout is.
        if (e.index != kCommandHelpMessage || e.language != 1) continue;
        std::memcpy(e.text, kTabModeHelp, sizeof kTabModeHelp);
        e.length = std::max<int32_t>(e.length, static_cast<int32_t>(sizeof kTabModeHelp - 1));
        return;
    }
}

}  // extern "C"
