// The button-sequence command: the pad words recorded since its input opened are compared
// with the eight sequence patterns of the game data, from the first recorded word on; the
// first pattern they match, closed by the confirm button, is the command's argument.
#include <cstdint>

#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_regs.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace {

using emu::kA;
using emu::kX;
using emu::kY;
namespace dp = wram::btl;

// 0xE2AB3C: eight patterns of 12 bytes: ten input codes, one unused byte, the length.
constexpr uint32_t kSequencePatterns = 0x0862AB3C;
constexpr uint8_t kPatternOffsets[8] = {0, 12, 24, 36, 48, 60, 72, 84};
constexpr uint32_t kPatternCount = 8;
constexpr uint32_t kLengthByte = 11;

// The pad inputs each input code accepts: any input, the buttons, the directions alone
// or by twos, never.
constexpr uint16_t kInputCodeMasks[16] = {
    0xFFFF, 0x0080, 0x8000, 0x0040, 0x4000, 0x0020, 0x0010, 0x0600,
    0x0400, 0x0500, 0x0100, 0x0900, 0x0800, 0x0A00, 0x0200, 0x0000,
};
constexpr uint16_t kConfirmButton = 0x0080;
constexpr uint8_t kNoMatch = 0xFF;

// The length counts the confirm and one more input; the compare walks two bytes an input
// and stops on equality, so only an even length from 4 to 22 keeps it within the sixteen
// recorded words and the ten masks.
constexpr uint32_t kShortestLength = 4;
constexpr uint32_t kLongestLength = 22;

// Direct-page scratch: the pattern under test and the number of bytes to compare.
constexpr EmuByte kPatternNumber{dp::kBMenuListCursorFrame};
constexpr EmuWord kCompareBytes{dp::kBMenuListCursorFrame + 2};

uint16_t Recorded(uint32_t word) { return EmuMapRead16(wram::kBMenuPadSequenceRing + 2 * word); }
uint16_t Mask(uint32_t word) { return EmuMapRead16(wram::kSequenceMasks + 2 * word); }

// A code beyond the table accepts nothing; only the codes within the length are compared.
uint16_t CodeMask(uint8_t code) { return code < 16 ? kInputCodeMasks[code] : 0; }

bool Matches(uint32_t pattern) {
    const uint32_t record = kSequencePatterns + kPatternOffsets[pattern];
    emu::Put<16>(kX, kPatternOffsets[pattern]);
    const uint32_t length = EmuMapRead8(record + kLengthByte);
    kCompareBytes.Set(static_cast<uint8_t>(length - 2));
    for (uint32_t k = 0; k < wram::kSequenceMaskWords; ++k)
        EmuMapWrite16(wram::kSequenceMasks + 2 * k, CodeMask(EmuMapRead8(record + k)));

    if (length % 2 != 0 || length < kShortestLength || length > kLongestLength) {
        static bool said = false;
        btl::LogOnce(said, "button sequences: a pattern length that is odd or not 4-22 never matches");
        return false;
    }
    const uint32_t compared = kCompareBytes.Get();
    uint32_t y = 0;
    do {
        if ((Mask(y / 2) & Recorded(y / 2)) == 0) return false;
        y += 2;
        emu::Put<16>(kY, y);
    } while (y != compared);
    return (Recorded(compared / 2 - 1) & kConfirmButton) != 0 || (Recorded(compared / 2) & kConfirmButton) != 0;
}

}  // namespace

extern "C" {

void BMenuMatchInputSequence() {
    for (uint32_t pattern = 0; pattern < kPatternCount; ++pattern) {
        kPatternNumber.Set(pattern);
        if (Matches(pattern)) {
            emu::LoadImm<16>(kA, pattern);
            return;
        }
    }
    emu::LoadImm<16>(kA, kNoMatch);
}

}  // extern "C"
