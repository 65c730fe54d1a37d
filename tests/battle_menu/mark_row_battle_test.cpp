// The eight-mark row of a battle as its set-up leaves it: the set-up counts the character's
// first learned-ability set, and the battle screen's set-up draws the row lit by that count.
// A character who knows no technique yet is the usual state: the row then shows no mark lit
// and the battle says nothing about it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle_display/screen_setup_fixture.h"
#include "battle_menu/window_cells.h"
#include "game/battle/battle_setup.h"
#include "game/battle_display/battle_screen_setup.h"
#include "machine/memory_map.h"

namespace mark_row_battle_test {

using window_cells::Row;

constexpr uint32_t kSetA = 0x02001CF7;
// The row's marks: the lower row of its window's first text line (rows of 12 cells), from
// its third cell.
constexpr uint32_t kMarks = 0x02005DBE + 2 * 12 + 2 * 2;
constexpr uint8_t kLit = 0x01, kUnlit = 0x11;

class MarkRowBattle : public screen_setup_fixture::ScreenSetUpTest {
protected:
    // The eight marks, glyphs 0x54 to 0x5B, the first `lit` of them lit.
    static Row Marks(uint32_t lit) {
        Row out;
        for (uint32_t i = 0; i < 8; ++i)
            out.push_back(static_cast<uint16_t>(window_cells::CellAttribute(i < lit ? kLit : kUnlit) << 8 | (0x54 + i)));
        return out;
    }
};

TEST_F(MarkRowBattle, ACharacterWhoKnowsNoTechniqueSeesNoMarkLitAndNothingIsSaid) {
    struct Case {
        uint8_t set;
        uint32_t lit;
    };
    for (const Case& c : {Case{0x00, 0}, Case{0x24, 2}, Case{0xFF, 8}}) {
        SCOPED_TRACE(static_cast<int>(c.set));
        SetB(kSetA, c.set);
        BtlSetBuildAbilityLists();
        testing::internal::CaptureStderr();
        BGfxSetUpScreen();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(window_cells::CellRow(kMarks, 8), Marks(c.lit));
        // The zero data of the test machine has its own complaints; none is about the row.
        EXPECT_EQ(err.find("eight-mark row"), std::string::npos) << err;
    }
}

}  // namespace mark_row_battle_test
