// The corner-cutting rules: leaving a corner tile, triggers on the straight neighbours and
// the cells where a map refuses diagonal steps.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/field/field_game.h"
#include "game/objects/leader_steps.h"
#include "support/field_objects.h"

namespace diagonal_steps_test {

namespace {

using W = FieldObjectWorld;

constexpr uint32_t kTriggerTable = 0x085F5EF0;

class DiagonalSteps : public ::testing::Test {
protected:
    FieldObjectWorld world_;

    DiagonalSteps() {
        W::List({W::Offset(0)});
        StandAt(10, 10);
    }
    ~DiagonalSteps() override { FldSetExtraTriggerList(nullptr, 0); }

    static void StandAt(uint8_t x, uint8_t y) {
        W::Place(0, x, y, 0xC1, obj::kModePlayer);
        W::Set(0, obj::kXFraction, 0);
        W::Set(0, obj::kYFraction, 0);
        wram::kPartyTileX.Set(x);
        wram::kPartyTileY.Set(y);
    }
    static void SetNeighbour(int index, uint8_t tile) { EmuMapWrite8(wram::kLeaderNeighbourTiles + index, tile); }
    // Map m's ROM triggers at the table offset `at`: the directory entries m and m + 1.
    static void RomTriggers(uint16_t map, uint16_t at, std::initializer_list<std::array<uint8_t, 2>> cells,
                            uint16_t endPad = 0) {
        uint16_t k = at;
        for (const auto& c : cells) {
            RomImageSandbox::At(kTriggerTable + k) = c[0];
            RomImageSandbox::At(kTriggerTable + k + 1) = c[1];
            k += 5;
        }
        k += endPad;
        RomImageSandbox::At(kTriggerTable + 2 * map) = at & 0xFF;
        RomImageSandbox::At(kTriggerTable + 2 * map + 1) = at >> 8;
        RomImageSandbox::At(kTriggerTable + 2 * map + 2) = k & 0xFF;
        RomImageSandbox::At(kTriggerTable + 2 * map + 3) = k >> 8;
    }
};

TEST_F(DiagonalSteps, CornerTileMustOfferEveryExitBitOfTheDirection) {
    struct Case {
        int position, direction, index;
        uint8_t exits;
        int expect;
    };
    const Case cases[] = {
        {1, 2, 4, 0xF1, 1},   // above, leaving right: other bits do not matter
        {1, 2, 4, 0x0E, 0},   // above, no right exit
        {2, 1, 8, 0x08, 1},   // right, leaving up
        {4, 3, 6, 0x04, 1},   // left, leaving down
        {3, 4, 10, 0x01, 0},  // below, leaving left needs 0x02
        {5, 5, 5, 0x01, 0},   // a diagonal direction needs both of its bits
        {5, 5, 5, 0x09, 1},
        {8, 8, 3, 0x0A, 1},
        {0, 1, 7, 0x08, 1},   // position 0: the leader's own tile
    };
    for (const Case& c : cases) {
        SetNeighbour(c.index, 0x40 + c.index);
        W::SetProperty(0x40 + c.index, 0, c.exits);
        EXPECT_EQ(ObjCanLeaveNeighbour(c.position, c.direction), c.expect)
            << "position " << c.position << " direction " << c.direction;
    }
    // Codes outside the direction range refuse rather than read beside the tables.
    W::SetProperty(0x47, 0, 0xFF);
    SetNeighbour(7, 0x47);
    EXPECT_EQ(ObjCanLeaveNeighbour(0, 0), 0);
    EXPECT_EQ(ObjCanLeaveNeighbour(9, 1), 0);
    EXPECT_EQ(ObjCanLeaveNeighbour(-1, 1), 0);
    EXPECT_EQ(ObjCanLeaveNeighbour(1, 9), 0);
}

TEST_F(DiagonalSteps, ListedCellsRefuseADiagonalStep) {
    struct Case {
        uint16_t map;
        uint8_t x, y;
        int dx, dy;
        int expect;
    };
    const Case cases[] = {
        {33, 29, 12, 1, -1, 0},       // target (30, 11)
        {33, 32, 13, 1, -1, 1},       // target (33, 12)
        {33 | 0x200, 29, 12, 1, -1, 0},  // looked up by the low nine bits
        {34, 29, 12, 1, -1, 1},       // a map without cells
        {58, 107, 48, 1, -1, 1},      // (108, 47) is not listed, (107, 47) is
        {58, 107, 47, 1, -1, 0},      // target (108, 46)
        {269, 49, 28, 1, 1, 0},       // every column 50-52 with rows 15, 16, 29, 30, 43, 44
        {269, 51, 42, 1, 1, 0},
        {269, 52, 43, 1, 1, 1},       // (53, 44): outside the columns
        {269, 50, 17, 1, 1, 1},       // (51, 18): outside the rows
        {340, 26, 9, 1, 1, 0},        // (27, 10)
        {344, 26, 9, 1, 1, 0},        // map 344 refuses map 340's cells
        {344, 27, 8, 1, 1, 1},        // (28, 9): not the whole column 28
        {344, 25, 9, 1, 1, 1},        // (26, 10): not the whole row 10
        {410, 5, 22, -1, 1, 0},       // (4, 23)
        {30, 0, 31, -1, -1, 1},       // the column wraps to 255 in 8 bits
    };
    for (const Case& c : cases) {
        wram::kFieldMapNumber.Set(c.map);
        StandAt(c.x, c.y);
        const uint8_t tx = static_cast<uint8_t>(c.x + c.dx), ty = static_cast<uint8_t>(c.y + c.dy);
        EXPECT_EQ(ObjIsDiagonalAllowedAt(c.dx, c.dy), c.expect)
            << "map " << c.map << " target (" << int(tx) << ", " << int(ty) << ")";
    }
    // Arguments are taken modulo 256.
    wram::kFieldMapNumber.Set(33);
    StandAt(29, 12);
    EXPECT_EQ(ObjIsDiagonalAllowedAt(257, 255), 0);
}

TEST_F(DiagonalSteps, TriggerOnTheStraightNeighbourOnlyWhileTheLeaderStandsUnderPlayerControl) {
    wram::kFieldMapNumber.Set(5);
    RomTriggers(5, 0x400, {{{1, 1}}, {{10, 9}}});
    EmuSetY(0x1234);
    EmuSetA(0x77);
    EXPECT_EQ(ObjHasTriggerAt(0, -1), 1);
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(EmuGetY(), 0x1234) << "Y is kept";
    EXPECT_EQ(ObjHasTriggerAt(1, 0), 0);
    EXPECT_EQ(ObjHasTriggerAt(0, 0), 0);

    struct Hold {
        const char* what;
        uint32_t field;
        uint8_t value;
    };
    const Hold holds[] = {
        {"x pixel between tiles", obj::kX, 0xA4},
        {"x fraction", obj::kXFraction, 0x80},
        {"y pixel between tiles", obj::kY, 0xA8},
        {"y fraction", obj::kYFraction, 0x01},
        {"control mode held", obj::kControl, obj::kModeHeld},
        {"control mode script", obj::kControl, obj::kModeScript | 0x20},
    };
    for (const Hold& h : holds) {
        StandAt(10, 10);
        W::Set(0, h.field, h.value);
        EXPECT_EQ(ObjHasTriggerAt(0, -1), 0) << h.what;
    }
    StandAt(10, 10);
    W::Set(0, obj::kControl, 0x52);  // only the low bits are the mode
    EXPECT_EQ(ObjHasTriggerAt(0, -1), 1);
    W::StartEvent(0xFA0010);
    EXPECT_EQ(ObjHasTriggerAt(0, -1), 0) << "an event runs";
    W::StartEvent(0xFB0000);
    EXPECT_EQ(ObjHasTriggerAt(0, -1), 0) << "an event runs in another bank";
}

TEST_F(DiagonalSteps, ExtraTriggerListIsSearchedOnEveryMapTheRomTableOnlyBelowItsEnd) {
    const uint8_t rows[] = {
        0x05, 0x00, 11, 10, 0x10, 0x20, 1, 0,  // map 5, (11, 10)
        0xA0, 0x01, 10, 11, 0x10, 0x20, 1, 0,  // map 0x1A0, (10, 11)
    };
    ASSERT_EQ(FldSetExtraTriggerList(rows, 2), 0);
    wram::kFieldMapNumber.Set(5);
    EXPECT_EQ(ObjHasTriggerAt(1, 0), 1);
    EXPECT_EQ(ObjHasTriggerAt(0, 1), 0) << "that row is another map's";

    wram::kFieldMapNumber.Set(0x1A0);
    EXPECT_EQ(ObjHasTriggerAt(0, 1), 1);
    // A ROM directory slot of a map past the table's end is not read.
    RomTriggers(0x19F, 0x400, {{{10, 9}}});
    wram::kFieldMapNumber.Set(0x19F);
    EXPECT_EQ(ObjHasTriggerAt(0, -1), 0);
    wram::kFieldMapNumber.Set(0x19E);
    RomTriggers(0x19E, 0x400, {{{10, 9}}});
    EXPECT_EQ(ObjHasTriggerAt(0, -1), 1);
}

TEST_F(DiagonalSteps, DamagedDirectoryScansOnlyWholeEntriesBeforeTheNextMap) {
    wram::kFieldMapNumber.Set(7);
    // An entry cut short by the next map's offset is not an entry; the scan stops there
    // instead of stepping over the end offset and on through the image.
    RomTriggers(7, 0x400, {{{3, 3}}}, 0);
    RomImageSandbox::At(kTriggerTable + 0x405) = 10;
    RomImageSandbox::At(kTriggerTable + 0x406) = 9;
    RomImageSandbox::At(kTriggerTable + 2 * 8) = 0x07;  // end 0x407: two bytes past the entry
    RomImageSandbox::At(kTriggerTable + 2 * 8 + 1) = 0x04;
    EXPECT_EQ(ObjHasTriggerAt(0, -1), 0);
    // An end before the start finds nothing.
    RomTriggers(7, 0x400, {{{10, 9}}});
    RomImageSandbox::At(kTriggerTable + 2 * 8) = 0x00;
    RomImageSandbox::At(kTriggerTable + 2 * 8 + 1) = 0x03;
    EXPECT_EQ(ObjHasTriggerAt(0, -1), 0);
}

// The refused cells as listed for the maps, written out independently of the code's table;
// map 344 shares map 340's four cells.
TEST_F(DiagonalSteps, EveryListedCellAndNoOtherIsRefused) {
    struct Cells {
        uint16_t map;
        std::vector<std::pair<int, int>> cells;
    };
    std::vector<std::pair<int, int>> map269;
    for (int x : {50, 51, 52})
        for (int y : {15, 16, 29, 30, 43, 44}) map269.emplace_back(x, y);
    const std::vector<Cells> maps = {
        {30, {{63, 30}, {64, 31}, {114, 16}, {115, 15}}},
        {33, {{30, 11}, {30, 12}, {31, 11}, {31, 12}}},
        {58, {{96, 46}, {97, 47}, {99, 41}, {99, 43}, {99, 46}, {100, 42}, {100, 43}, {100, 47}, {101, 42},
              {102, 43}, {103, 42}, {104, 42}, {104, 43}, {104, 47}, {105, 41}, {105, 43}, {105, 46}, {107, 47},
              {108, 46}}},
        {74, {{40, 26}, {41, 25}, {43, 23}, {44, 24}, {45, 23}, {51, 36}, {52, 37}}},
        {75, {{40, 26}, {41, 25}, {43, 23}, {44, 24}, {45, 23}, {51, 36}, {52, 37}}},
        {81, {{33, 12}, {34, 13}}},
        {123, {{5, 9}, {6, 8}, {7, 9}, {9, 9}, {10, 8}, {11, 9}, {45, 51}, {46, 50}, {47, 51}, {49, 51}, {50, 50},
               {51, 51}, {53, 51}, {54, 50}, {55, 51}}},
        {169, {{12, 34}, {13, 33}}},
        {200, {{9, 25}, {10, 24}}},
        {206, {{10, 40}, {10, 44}, {11, 39}, {11, 43}, {12, 40}, {12, 44}, {14, 40}, {14, 44}, {15, 39}, {15, 43},
               {16, 40}, {16, 44}}},
        {208, {{80, 17}, {81, 16}}},
        {209, {{112, 12}, {113, 11}}},
        {217, {{50, 43}, {51, 42}}},
        {219, {{30, 13}, {31, 12}, {32, 13}}},
        {234, {{10, 40}, {11, 39}}},
        {245, {{3, 49}, {4, 48}, {10, 53}, {10, 54}, {11, 53}, {11, 54}, {15, 49}, {16, 48}, {17, 48}, {18, 49}}},
        {250, {{111, 50}, {112, 51}, {113, 50}}},
        {252, {{36, 51}, {37, 52}, {37, 53}, {37, 56}, {38, 55}, {39, 56}, {40, 55}, {41, 56}}},
        {269, map269},
        {288, {{42, 41}, {43, 40}, {44, 41}, {46, 41}, {47, 40}, {48, 41}}},
        {305, {{10, 14}, {11, 13}, {12, 14}, {15, 18}, {16, 17}, {17, 18}}},
        {330, {{17, 14}, {18, 13}, {18, 14}, {19, 14}}},
        {340, {{27, 10}, {27, 11}, {28, 10}, {28, 11}}},
        {344, {{27, 10}, {27, 11}, {28, 10}, {28, 11}}},
        {410, {{4, 22}, {4, 23}, {5, 21}, {5, 22}}},
    };
    // Every listed cell is refused; every cell around one that is not listed is allowed, on
    // its own map and on the maps next to it.
    for (const Cells& m : maps) {
        const auto listed = [&m](int x, int y) {
            for (const auto& c : m.cells)
                if (c.first == x && c.second == y) return true;
            return false;
        };
        for (const auto& [x, y] : m.cells) {
            EXPECT_TRUE(obj::IsNoDiagonalCell(m.map, x, y)) << m.map << " " << x << "," << y;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (!listed(x + dx, y + dy)) {
                        EXPECT_FALSE(obj::IsNoDiagonalCell(m.map, x + dx, y + dy)) << m.map << " " << x + dx << "," << y + dy;
                    }
            const bool twin = m.map == 74 || m.map == 75;
            if (!twin) {
                EXPECT_FALSE(obj::IsNoDiagonalCell(m.map + 1, x, y)) << m.map + 1;
            }
        }
    }
}

TEST_F(DiagonalSteps, TriggerTestKeepsTheWidthBitsAndTheDataBank) {
    wram::kFieldMapNumber.Set(5);
    RomTriggers(5, 0x400, {{{10, 9}}});
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7F;
    EmuWrite16(kEmuRegisterFileAddress + kEmuRegWidthBits, 0x30, 0);
    EXPECT_EQ(ObjHasTriggerAt(0, -1), 1);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7F);
    EXPECT_EQ(EmuRead16(kEmuRegisterFileAddress + kEmuRegWidthBits, 0), 0x30);
}

}  // namespace

}  // namespace diagonal_steps_test
