// The battle windows' fixed texts, drawn once into their window buffers when the battle
// screen is set up: the name list, the status window's columns, the two side windows and
// the eight-mark row.
#include <cstdint>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_images.h"
#include "game/battle/battle_window_images_internal.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace {

constexpr uint32_t kNameListTemplate = 0;
constexpr uint32_t kSideWindowTemplateA = 8;
constexpr uint32_t kSideWindowTemplateB = 9;
constexpr uint32_t kMarkRowTemplate = 30;

constexpr uint32_t kSideWindowWords = 35;
constexpr uint16_t kBlankTile = 0x01FF;

// The marks' attributes: the row shows marks 7 - n to 14 - n of this strip for setting n,
// so the first n + 1 marks are lit.
constexpr uint8_t kMarkAttributes[15] = {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
                                         0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
constexpr uint8_t kUnlitMark = 0x11;
constexpr uint32_t kHighestSetting = 7;
// The set-up's count of known techniques less one, taken in a byte: none known.
constexpr uint32_t kNoneKnown = 0xFF;
constexpr uint32_t kMarkCount = 8;
// In the loaded template 30 each mark is {0x04, attribute, mark}, the first after two blanks.
constexpr uint32_t kFirstMarkAttribute = btl::kTemplateCopy + 3;
constexpr uint32_t kMarkStride = 3;

// The eight-mark row with as many marks lit as the setting says. The first mark shown, 7 - n,
// is worked out in a byte: with no technique known (n = 0xFF) that is mark 8, so the row
// shows the unlit marks and one place past the strip, which is unlit too.
void DrawMarkRow() {
    emu::LoadImm<8>(emu::kA, kMarkRowTemplate);
    BMenuLoadTextTemplate();
    const uint32_t setting = wram::kCommand07Bound.Get();
    if (setting > kHighestSetting && setting != kNoneKnown) {
        // The set-up writes no other value: one from elsewhere reads past the strip too.
        static bool said = false;
        btl::LogOnce(said, "eight-mark row: a setting of 8 to 254, which no count of techniques gives, shown unlit");
    }
    const uint32_t first = (kHighestSetting - setting) & 0xFF;
    for (uint32_t i = 0; i < kMarkCount; ++i) {
        const uint32_t entry = first + i;
        const uint8_t attribute = entry < sizeof kMarkAttributes ? kMarkAttributes[entry] : kUnlitMark;
        EmuMapWrite8(kFirstMarkAttribute + kMarkStride * i, attribute);
    }
    BMenuDrawText();
}

}  // namespace

extern "C" {

void BMenuDrawTemplate1() { btl::DrawTextTemplate(1); }
void BMenuDrawTemplate2() { btl::DrawTextTemplate(2); }
void BMenuDrawTemplate3() { btl::DrawTextTemplate(3); }
void BMenuDrawTemplate7() { btl::DrawTextTemplate(7); }

void BMenuResetSideWindows() {
    for (uint32_t i = 0; i < kSideWindowWords; ++i) {
        EmuMapWrite16(wram::kSideWindowBufferA + 2 * i, kBlankTile);
        EmuMapWrite16(wram::kSideWindowBufferB + 2 * i, kBlankTile);
    }
    btl::DrawTextTemplate(kSideWindowTemplateA);
    btl::DrawTextTemplate(kSideWindowTemplateB);
}

void BMenuDrawSetUpTexts() {
    btl::DrawTextTemplate(kNameListTemplate);
    BMenuDrawTemplate1();
    BMenuDrawTemplate2();
    BMenuDrawTemplate7();
    BMenuResetSideWindows();
    DrawMarkRow();
    BMenuDrawTemplate3();
}

}  // extern "C"
