// The handheld-style special menu's object and command list: the first step, every road
// out and the party's pooled spells, menu id 26, refusals, member change with L and R,
// and the per-member cursor memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "special_menu_hh_fixture.h"

namespace special_menu_hh_test {
namespace {

using namespace special_menu_hh_fixture;

class SpecialMenuHhObjectTest : public SpecialMenuHhTest {};

TEST_F(SpecialMenuHhObjectTest, TheFirstStepShowsTheCommandsAndPoolsThePartysSpells) {
    SpellTable(0)[3] = 255;
    SpellTable(1)[5] = 255;
    SpellTable(1)[7] = 50;  // partly learned: not pooled
    SpellTable(12)[9] = 255;  // stale: cleared first
    Open(0);
    EXPECT_EQ(last_, 0x01000000u);
    EXPECT_EQ(M().stateWord, kSpecialHhCommands);
    EXPECT_EQ(SpellTable(12)[3], 255);
    EXPECT_EQ(SpellTable(12)[5], 255);
    EXPECT_EQ(SpellTable(12)[7], 0);
    EXPECT_EQ(SpellTable(12)[9], 0);
    const auto text = Text();
    for (int m : {48, 348, 353, 356, 358}) EXPECT_EQ(ColourOf(text, G(m)), 0) << m;
    for (int m : {362, 280}) EXPECT_EQ(ColourOf(text, G(m)), 2) << "character 0 lacks command " << m;
    EXPECT_EQ(Io16(0x04000000), 0x1740);
}

TEST_F(SpecialMenuHhObjectTest, EveryRoadOutClearsThePooledSpells) {
    struct Road {
        const char* name;
        uint32_t word;
    };
    for (const Road& road : {Road{"B", 0x02010000u}, Road{"timer", 0x02000000u}}) {
        SCOPED_TRACE(road.name);
        SpellTable(0)[3] = 255;
        Open(0);
        ASSERT_EQ(SpellTable(12)[3], 255);
        if (road.word == 0x02000000u) {
            EmuMapWrite8(kTimer0, 0x10);
            EmuMapWrite16(kTimer0 + 1, 0);
            Frame(0);
        } else {
            Press(kB);
        }
        EXPECT_EQ(last_, road.word);
        for (int s = 0; s < 62; ++s) ASSERT_EQ(SpellTable(12)[s], 0) << s;
        EmuMapWrite8(kTimer0, 0);
    }
}

TEST_F(SpecialMenuHhObjectTest, MenuId26OpensTheSameScreenForItsPosition) {
    Open(0x001A0001);
    EXPECT_EQ(M().stateWord, kSpecialHhCommands);
    EXPECT_EQ(M().ShownCharacter(), 1);
    EXPECT_EQ(ColourOf(Text(), G(280)), 0) << "character 1 has command 19";
    EXPECT_EQ(ColourOf(Text(), G(353)), 2);
    // The command names, each on its own line.
    const std::pair<int, int> names[] = {{48, 16}, {348, 32}, {353, 64}, {356, 76}, {358, 88}, {362, 100}, {280, 112}};
    for (const auto& [message, y] : names) {
        const std::optional<Drawn> name = Find(Text(), G(message));
        ASSERT_TRUE(name.has_value()) << message;
        EXPECT_EQ(name->y, y) << message;
    }
    // The figure of position 1's character, in sprite entry 27.
    EXPECT_EQ(Obj(27).used, 1);
    EXPECT_EQ(Obj(27).x, 88);
    EXPECT_EQ(Obj(27).y, 16);
}

TEST_F(SpecialMenuHhObjectTest, TheCommandListWrapsRefusesGreyedEntriesAndIgnoresTwoKeys) {
    MenuGameData::Get()->CursorMemory()[7 + 6] = 0;
    Open(2);
    Press(kUp);
    EXPECT_EQ(M().CommandCursor(), 6);
    EXPECT_EQ(Obj(5).y, 6 * 12 + 40);
    Press(kDown);
    EXPECT_EQ(M().CommandCursor(), 0);
    EXPECT_EQ(Obj(5).y, 16);
    Press(kDown);
    Press(kDown);
    Press(kA);
    EXPECT_EQ(M().stateWord, kSpecialHhCommands) << "character 2 lacks command 7";
    EXPECT_EQ(LastSound(), 358);
    Press(kA | kB);
    Press(kDown | kR);
    EXPECT_EQ(M().stateWord, kSpecialHhCommands);
    EXPECT_EQ(M().CommandCursor(), 2) << "not even the cursor moves";
    EXPECT_EQ(M().ShownCharacter(), 2);
}

TEST_F(SpecialMenuHhObjectTest, LAndRSkipMembersThatCannotBeShown) {
    struct Case {
        const char* name;
        int offset, value;
        uint32_t key;
        int expected;
    };
    const Case cases[] = {
        {"down", 20, 0x80, kR, 2},       {"status 0x40", 20, 0x40, kR, 2}, {"status 0x02", 20, 0x02, kR, 2},
        {"record id 13", 0, 13, kR, 2},  {"no entries", 23, 0, kR, 2},     {"plain", 21, 0, kR, 1},
        {"backwards", 20, 0x80, kL, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordOf(1)[c.offset] = static_cast<uint8_t>(c.value);
        if (c.offset == 23) RecordOf(1)[22] = RecordOf(1)[24] = 0;  // commands 0, 0, 0, 255
        Open(0);
        Press(c.key);
        EXPECT_EQ(M().ShownCharacter(), c.expected);
        EXPECT_EQ(M().state, 1);
        const uint8_t restore[4] = {2, 16, 19, 255};
        for (int k = 0; k < 4; ++k) RecordOf(1)[22 + k] = restore[k];
        RecordOf(1)[0] = 1;
        RecordOf(1)[20] = 0;
    }
    // Nobody else qualifies: the same member again.
    RecordOf(1)[20] = 0x80;
    RecordOf(2)[20] = 0x40;
    Open(0);
    Press(kR);
    EXPECT_EQ(M().ShownCharacter(), 0);
    EXPECT_EQ(M().stateWord, kSpecialHhCommands);
}

TEST_F(SpecialMenuHhObjectTest, CursorBytesAreAlwaysReadAndWrittenOnlyWithTheOption) {
    for (int option : {0, 1}) {
        SCOPED_TRACE(option);
        MenuGameData* data = MenuGameData::Get();
        data->SetOption(kMenuOptCursorMemory, option);
        data->CursorMemory()[7 + 3] = 3;  // position 1
        Open(1);
        EXPECT_EQ(M().CommandCursor(), 3);
        Press(kDown);
        Press(kB);
        EXPECT_EQ(data->CursorMemory()[7 + 3], option == 1 ? 4 : 3);
    }
}

}  // namespace
}  // namespace special_menu_hh_test
