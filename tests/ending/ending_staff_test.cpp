// The ending's staff-roll credit screens: which ending arguments open them, the text
// colours they set, and closing without screens.
#include "game/ending/ending_staff.h"

#include "demos/demo_test_support.h"

namespace ending_staff_test {

namespace {

using namespace demotest;

// Drives cEndingStaff by writing the ending's command and argument bytes into work RAM, calling
// Open, and reading back the two colour words it leaves there. The words are cleared before an
// Open that is checked, so a match can't be left over from an earlier one. TearDown closes the
// staff ahead of the base fixture's own teardown, so no test ends with the screens still open.
class EndStaffTest : public DemoTest {
protected:
    void TearDown() override {
        cEndingStaff::Close();
        DemoTest::TearDown();
    }
    // Reads two neighbouring words at once, low word first: 0x598CFFFF means 0xFFFF at 0x02021D02
    // and 0x598C at 0x02021D04.
    static uint32_t Colours() { return EmuMapRead32(0x02021D02); }
    static void Ending(uint32_t command, uint32_t argument) {
        W8(0x020000EA, command);
        W8(0x020000EB, argument);
    }
};

TEST_F(EndStaffTest, OnlyTheCreditArgumentsOfTheEndingCommandOpenTheScreens) {
    struct Case {
        uint32_t command, argument;
        bool opens;
    };
    const Case cases[] = {{0xBA, 5, true},  {0xBA, 9, true},   {0xBA, 12, true}, {0xBA, 16, true},
                          {0xBA, 20, true}, {0xBA, 24, true},  {0xBA, 28, true}, {0xBA, 7, false},
                          {0xBA, 0, false}, {0xBA, 29, false}, {0xB9, 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.argument);
        cEndingStaff::Close();
        W16(0x02021D02, 0), W16(0x02021D04, 0);
        Ending(c.command, c.argument);
        cEndingStaff::Open();
        EXPECT_EQ(Colours(), c.opens ? 0x598CFFFFu : 0u);
    }
}

TEST_F(EndStaffTest, ASecondOpenReselectsAndCloseWithoutScreensDoesNothing) {
    cEndingStaff::Close();  // never opened
    Ending(0xBA, 12);
    cEndingStaff::Open();
    // Clears just the first word. The second still holds 0x598C from the first Open, so the check
    // below rests on 0xFFFF coming back.
    W16(0x02021D02, 0);
    Ending(0xBA, 20);
    cEndingStaff::Open();
    EXPECT_EQ(Colours(), 0x598CFFFFu) << "the colours are written again";
    cEndingStaff::Close();
    cEndingStaff::Close();
    Ending(0xBA, 3);  // another argument closes the flag without creating anything
    cEndingStaff::Open();
    cEndingStaff::Close();
}

}  // namespace

}  // namespace ending_staff_test
