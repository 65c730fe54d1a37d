// Built-in battle window texts: short strings in the battle window text format that some
// battle windows take from the program instead of the game data. The battle window text
// drawer reads the string from 0x020056D6 through its position record.
#include <cstdint>
#include <span>

#include "machine/memory_map.h"
#include "native/battle_command_port.h"
#include "native/battle_window_hooks.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// Holds a table of fixed strings, each with the destination and parameter that go with it, and
// copies one of them on request into the shared text buffer in work RAM. NBtlLoadWindowText checks
// the index, writes the bytes, then fills the position record with the destination, the buffer's
// address, the parameter and the attribute. Nothing is drawn here: the drawer has to run
// afterwards, and since there is one buffer and one record, a second load replaces the first.
// NBtlLoadWindowTextFromDp is the same path with the index taken from work RAM.
struct WindowTextTemplate {
    // Takes its length from the array, so the zeros inside a string do not cut it short.
    std::span<const uint8_t> text;
    uint16_t destination;
    // Goes into the record only while the touch command interface is inactive.
    uint8_t parameter;
};

constexpr uint8_t kText0[] = {11, 0, 255, 12, 0, 255, 255, 1, 11, 1, 255, 12, 1, 255, 255, 1,
                              11, 2, 255, 12, 2, 255, 255, 1, 11, 3, 255, 12, 3, 255, 255, 0};
constexpr uint8_t kText1[] = {7, 0, 255, 1, 8, 0, 255, 1, 9, 0, 255, 1, 10, 0, 255, 0};
constexpr uint8_t kText2[] = {7, 1, 1, 8, 1, 1, 9, 1, 1, 10, 1, 0};
constexpr uint8_t kText3[] = {7, 2, 1, 8, 2, 1, 9, 2, 1, 10, 2, 0};
constexpr uint8_t kText4[] = {255, 255, 4, 33, 13, 0, 255, 1, 255, 255, 4, 33, 13, 0, 255, 1,
                              255, 255, 4, 33, 13, 0, 255, 1, 255, 255, 4, 33, 13, 0, 255, 0};
constexpr uint8_t kText5[] = {255, 255, 4, 33, 27, 0, 255, 1, 255, 255, 4, 33, 27, 0, 255, 1,
                              255, 255, 4, 33, 27, 0, 255, 1, 255, 255, 4, 33, 27, 0, 255, 0};
constexpr uint8_t kText6[] = {5, 4, 159, 45, 133, 5, 11, 99, 63, 169, 133, 0};
constexpr uint8_t kText7[] = {7, 3, 3, 21, 7, 4, 1, 8, 3, 3, 21, 8, 4, 1,
                              9, 3, 3, 21, 9, 4, 1, 10, 3, 3, 21, 10, 4, 0};
constexpr uint8_t kText8[] = {255, 255, 128, 202, 184, 54, 255, 0};
constexpr uint8_t kText9[] = {255, 255, 41, 137, 45, 195, 255, 0};
// Texts 10-13 are the four groups of text 7 one at a time, each closed by 0. Their destinations
// start at text 7's 0x5CA6 and rise by 0x1C, four times their parameter 7.
constexpr uint8_t kText10[] = {7, 3, 3, 21, 7, 4, 0};
constexpr uint8_t kText11[] = {8, 3, 3, 21, 8, 4, 0};
constexpr uint8_t kText12[] = {9, 3, 3, 21, 9, 4, 0};
constexpr uint8_t kText13[] = {10, 3, 3, 21, 10, 4, 0};
// Texts 14-17 split text 2 in the same way: from 0x5C06 in steps of 0x10, four times the parameter
// 4.
constexpr uint8_t kText14[] = {7, 1, 0};
constexpr uint8_t kText15[] = {8, 1, 0};
constexpr uint8_t kText16[] = {9, 1, 0};
constexpr uint8_t kText17[] = {10, 1, 0};
constexpr uint8_t kText18[] = {7, 2, 0};
constexpr uint8_t kText19[] = {8, 2, 0};
constexpr uint8_t kText20[] = {9, 2, 0};
constexpr uint8_t kText21[] = {10, 2, 0};
// Texts 22-25 and 26-29 reuse the destinations and the parameter of texts 18-21, so loading one of
// them aims at the same place as its counterpart there.
constexpr uint8_t kText22[] = {4, 57, 7, 5, 0};
constexpr uint8_t kText23[] = {4, 57, 8, 5, 0};
constexpr uint8_t kText24[] = {4, 57, 9, 5, 0};
constexpr uint8_t kText25[] = {4, 57, 10, 5, 0};
constexpr uint8_t kText26[] = {4, 61, 7, 6, 0};
constexpr uint8_t kText27[] = {4, 61, 8, 6, 0};
constexpr uint8_t kText28[] = {4, 61, 9, 6, 0};
constexpr uint8_t kText29[] = {4, 61, 10, 6, 0};
constexpr uint8_t kText30[] = {255, 255, 4, 33, 84, 4, 33, 85, 4, 33, 86, 4, 33, 87, 4, 33, 88,
                               4, 33, 89, 4, 33, 90, 4, 33, 91, 255, 255, 1, 4, 53, 255, 3, 25,
                               3, 16, 3, 16, 3, 16, 3, 16, 3, 16, 3, 16, 3, 16, 3, 16, 3, 26,
                               255, 1, 5, 12, 0};
constexpr uint8_t kText31[] = {5, 6, 4, 33, 13, 0, 5, 5, 1, 255, 255, 4, 33, 13, 0, 22, 22, 22, 255, 255,
                               4, 33, 13, 0, 255, 1, 22, 5, 6, 4, 33, 13, 0, 5, 5, 1, 5, 17, 0};
constexpr uint8_t kText32[] = {255, 255, 4, 33, 17, 0, 255, 1, 255, 255, 4, 33, 17, 0, 255, 1,
                               255, 255, 4, 33, 17, 0, 255, 1, 255, 255, 4, 33, 17, 0, 255, 0};
constexpr uint8_t kText33[] = {16, 0, 1, 16, 1, 1, 16, 2, 1, 16, 3, 0};
constexpr uint8_t kText34[] = {5, 18, 1, 5, 18, 1, 5, 18, 1, 5, 18, 0};

// The position in this table is the index callers pass, so entries must keep their order and new
// ones belong at the end.
constexpr WindowTextTemplate kWindowTexts[] = {
    {kText0, 0x5AD6, 12},  {kText1, 0x5B96, 7},   {kText2, 0x5C06, 4},   {kText3, 0x5C46, 6},
    {kText4, 0x585C, 32},  {kText5, 0x8D36, 32},  {kText6, 0x5E4E, 32},  {kText7, 0x5CA6, 7},
    {kText8, 0x5D40, 7},   {kText9, 0x5D86, 7},   {kText10, 0x5CA6, 7},  {kText11, 0x5CC2, 7},
    {kText12, 0x5CDE, 7},  {kText13, 0x5CFA, 7},  {kText14, 0x5C06, 4},  {kText15, 0x5C16, 4},
    {kText16, 0x5C26, 4},  {kText17, 0x5C36, 4},  {kText18, 0x5C46, 6},  {kText19, 0x5C5E, 6},
    {kText20, 0x5C76, 6},  {kText21, 0x5C8E, 6},  {kText22, 0x5C46, 6},  {kText23, 0x5C5E, 6},
    {kText24, 0x5C76, 6},  {kText25, 0x5C8E, 6},  {kText26, 0x5C46, 6},  {kText27, 0x5C5E, 6},
    {kText28, 0x5C76, 6},  {kText29, 0x5C8E, 6},  {kText30, 0x5DBE, 12}, {kText31, 0x585C, 32},
    {kText32, 0x585C, 32}, {kText33, 0x5ECE, 7},  {kText34, 0x8D2C, 32},
};

// The text's address as the drawer sees it, in the game's data bank.
constexpr uint16_t kTextBankAddress = 0x56D6;
constexpr uint8_t kTextAttribute = 0x21;

}  // namespace

extern "C" {

// Bytes past the copied string keep their old contents: text 14 (3 bytes) loaded after text 2 (12
// bytes) leaves the last 9 bytes of text 2 behind its own final 0.
void NBtlLoadWindowText(uint32_t index) {
    // Higher bits are dropped before the range check, so 0x0102 loads text 2.
    const uint32_t i = index & 0xFF;
    // The battle menu passes only table indexes; anything past the table is ignored rather
    // than read beyond it.
    if (i >= std::size(kWindowTexts)) return;
    const WindowTextTemplate& entry = kWindowTexts[i];
    for (size_t k = 0; k < entry.text.size(); ++k) EmuMapWrite8(wram::kBtlWindowText + k, entry.text[k]);
    wram::kBtlWindowTextDestination.Set(entry.destination);
    wram::kBtlWindowTextAddress.Set(kTextBankAddress);
    // The touch command interface draws its own command windows: no parameter for the drawer.
    if (BCmdPort().isActive()) {
        // 0x21 << 8 is 0x2100: a single 16-bit write that puts 0 in the parameter byte and the
        // attribute in the byte above it.
        wram::kBtlWindowTextParameter.Word().Set(kTextAttribute << 8);
    } else {
        wram::kBtlWindowTextParameter.Set(entry.parameter);
        wram::kBtlWindowTextAttribute.Set(kTextAttribute);
    }
}

void NBtlLoadWindowTextFromDp() { NBtlLoadWindowText(wram::btl::kSlotArgument.Get()); }
}
