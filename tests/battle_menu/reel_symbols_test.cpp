// The symbol lookups of the three reels.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_menu/menu_frame_driver.h"
#include "game/battle/battle_menu_dispatch.h"
#include "machine/cpu_state.h"

namespace reel_symbols_test {

class ReelSymbols : public menutest::MenuTest {};

// Only the high four bits of a position choose the symbol, so 0x30 and 0x3F agree on all three
// reels. The lookup leaves twice that number in X: position 0x6C gives 6 and X = 12.
TEST_F(ReelSymbols, PositionsNameTheStripEntryOfEachReel) {
    void (*const lookups[3])() = {BMenuReelSymbol1, BMenuReelSymbol2, BMenuReelSymbol3};
    const struct {
        uint8_t position;
        uint8_t symbols[3];
    } cases[] = {
        {0x00, {0, 0, 0}}, {0xF0, {1, 5, 5}}, {0x30, {3, 5, 4}}, {0x3F, {3, 5, 4}},
        {0x10, {4, 4, 1}}, {0x6C, {2, 1, 4}}, {0xA4, {5, 2, 4}}, {0xFF, {1, 5, 5}},
    };
    for (const auto& c : cases)
        for (int reel = 0; reel < 3; ++reel) {
            EmuSetA(c.position);
            // X starts with a value no lookup can produce, so a pass proves it was written; Y must
            // come back untouched.
            EmuSetX(0x1234);
            EmuSetY(0x5678);
            lookups[reel]();
            const auto where = ::testing::Message() << "reel " << reel + 1 << " position " << int(c.position);
            EXPECT_EQ(EmuGetA(), c.symbols[reel]) << where;
            EXPECT_EQ(EmuGetX(), 2 * (c.position >> 4)) << where;
            EXPECT_EQ(EmuGetY(), 0x5678) << where;
        }
}

}  // namespace reel_symbols_test
