// The picture path tables: a path per number, none for the gaps and outside the ranges.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/ui_icons.h"

namespace picture_paths_test {

namespace {

using PathFn = const char* (*)(int);

// A null path becomes the text "(none)", so gaps and real paths can go through one string
// comparison. Building a std::string straight from a null pointer would be undefined behaviour.
std::string Path(PathFn fn, int n) {
    const char* p = fn(n);
    return p ? p : "(none)";
}

TEST(PicturePaths, NamedCases) {
    // One call and its expected text. Each table is probed by its own function, so the same number
    // can have a path in one table and none in another: 22 has a large face but no small one.
    struct Case {
        PathFn fn;
        int n;
        const char* path;
    } const cases[] = {
        {UiFacePathL, 0, "Graphic/Ui/Face_L/F_00000.png"},
        {UiFacePathL, 14, "Graphic/Ui/Face_L/F_0e000.png"},
        {UiFacePathL, 15, "Graphic/Ui/Face_L/F_13000.png"},  // from 15 on, not in number order
        {UiFacePathL, 17, "Graphic/Ui/Face_L/F_0f000.png"},
        {UiFacePathL, 22, "Graphic/Ui/Face_L/F_16000.png"},
        {UiFacePathL, 23, "(none)"},
        {UiFacePathM, 20, "Graphic/Ui/Face_M/F_11000_M.png"},
        {UiFacePathM, 18, "(none)"},
        {UiFacePathS, 16, "Graphic/Ui/Face_S/F_12000_S.png"},
        {UiFacePathS, 22, "(none)"},
        {UiSdCharaPath, 11, "Graphic/Ui/SdChara/SdChara_0b000.png"},
        {UiSdCharaPath, 14, "(none)"},
        {UiSdCharaSidePath, 11, "Graphic/Ui/SdChara_Side/Common_anime_chara_11_00.png"},
        {UiSdCharaSidePath, 13, "Graphic/Ui/SdChara_Side/Common_anime_chara_13_00.png"},
        {UiSdCharaSidePath, 14, "(none)"},
        {UiSummonPicturePath, 0, "Graphic/Ui/Beast/G000_mon180.png"},
        {UiSummonPicturePath, 24, "Graphic/Ui/Beast/G024_magic046.png"},
        {UiSummonPicturePath, 30, "Graphic/Ui/Beast/G030_mon1a2.png"},
        {UiSummonPicturePath, 31, "(none)"},
        {UiIconPath, 0, "Graphic/Ui/ICON/ICON_HOLY.png"},
        {UiIconPath, 23, "Graphic/Ui/ICON/ICON_RING.png"},
        {UiIconPath, 24, "(none)"},
        {UiIconPath, 25, "Graphic/Ui/ICON/ICON_BMGC.png"},
        {UiIconPath, 47, "Graphic/Ui/ICON/Ico_Medal_b_00.png"},
        {UiIconPath, 48, "(none)"},
        {UiStatusIconPath, 3, "Graphic/Ui/Ico_Status/Ico_Status_Limpidity_00.png"},
        {UiStatusIconPath, 8, "(none)"},
        {UiOtherPicturePath, 9, "Graphic/Ui/Other/Tutorial_PartyEdit_10.png"},
        {UiOtherPicturePath, 15, "(none)"},
        {UiPadArrowPath4, 3, "Graphic/Ui/Other/_padArrow_a_4_03.png"},
        {UiPadArrowPath4, 4, "(none)"},
        {UiPadArrowPath8, 7, "Graphic/Ui/Other/_padArrow_a_07.png"},
        {UiPadArrowPath8, 8, "(none)"},
    };
    // Path returns a std::string, so this compares the characters and not the addresses. A failure
    // prints the number beside the two texts.
    for (const Case& c : cases) EXPECT_EQ(Path(c.fn, c.n), c.path) << c.n;
}

TEST(PicturePaths, EveryTableHasItsCountOfDistinctPathsAndNoneBelowZero) {
    // The expected shape of one table. A table that gains or loses pictures needs its row changed
    // here: UiFacePathM has range 23 with 4 missing, so the loop below must find 23 - 4 = 19
    // different paths.
    struct Table {
        PathFn fn;
        int range;   // numbers 0 .. range - 1
        int missing; // of them without a picture
    } const tables[] = {
        {UiFacePathL, 23, 0},  {UiFacePathM, 23, 4},         {UiFacePathS, 23, 4},        {UiSdCharaPath, 23, 9},
        {UiSdCharaSidePath, 23, 9}, {UiSummonPicturePath, 31, 0}, {UiIconPath, 48, 1},      {UiStatusIconPath, 8, 0},
        {UiOtherPicturePath, 15, 0}, {UiPadArrowPath4, 4, 0},     {UiPadArrowPath8, 8, 0},
    };
    for (const Table& t : tables) {
        // A set drops duplicates, so two numbers that share a path leave it smaller than the
        // number of pictures found.
        std::set<std::string> paths;
        int missing = 0;
        for (int n = 0; n < t.range; ++n) {
            const char* p = t.fn(n);
            // Gaps are counted and skipped before the insert, which would otherwise build a string
            // from null.
            if (p == nullptr) {
                ++missing;
                continue;
            }
            paths.insert(p);
            // Both sides are const char*, so this compares addresses: a function that built its
            // path in a fresh buffer for each call would fail even with equal text.
            EXPECT_EQ(t.fn(n), p) << "the same pointer on every call";
        }
        EXPECT_EQ(missing, t.missing) << t.range;
        EXPECT_EQ(paths.size(), static_cast<size_t>(t.range - t.missing)) << t.range;
        EXPECT_EQ(t.fn(-1), nullptr);
        // The range is also the first number past the end, so a table that grew without its row
        // being updated fails here.
        EXPECT_EQ(t.fn(t.range), nullptr);
    }
}

}  // namespace

}  // namespace picture_paths_test
