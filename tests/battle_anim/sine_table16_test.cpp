// The battle display's 16-bit sine table: the quarter points, the symmetry of a sine, and the
// entries that the game stores one away from the rounded value (waves built from the table
// must reproduce those exact words).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"

namespace sine_table16_test {

TEST(SineTable16, QuarterPointsAndStoredDeviations) {
    EXPECT_EQ(SineTable16[0], 0);
    EXPECT_EQ(SineTable16[64], 32767);
    EXPECT_EQ(SineTable16[128], 0);
    EXPECT_EQ(SineTable16[192], -32767);

    struct Stored { int index; int16_t value; };
    const Stored stored[] = {
        {25, 18867},   {99, 21402},   {103, 18867},  {111, 13278},  {120, 6392},
        {131, -2411},  {139, -8740},  {141, -10279}, {144, -12540}, {147, -14733},
        {152, -18205}, {161, -23732}, {163, -24812}, {206, -30851}, {218, -26318},
        {222, -24278}, {227, -21402}, {231, -18867}, {234, -16845}, {235, -16150},
        {238, -14009}, {239, -13278}, {241, -11792}, {242, -11038}, {244, -9511},
        {246, -7961},  {248, -6392},  {249, -5601},  {250, -4807},  {252, -3211},
        {254, -1607},
    };
    bool deviates[256] = {};
    for (const Stored& s : stored) {
        EXPECT_EQ(SineTable16[s.index], s.value) << "entry " << s.index;
        deviates[s.index] = true;
    }
    // Every other entry is the rounded sine.
    for (int i = 0; i < 256; ++i) {
        if (deviates[i]) continue;
        const long rounded = std::lround(32767.0 * std::sin(2.0 * M_PI * i / 256.0));
        EXPECT_EQ(SineTable16[i], rounded) << "entry " << i;
    }
}

}  // namespace sine_table16_test
