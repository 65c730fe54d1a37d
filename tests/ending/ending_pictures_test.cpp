// Picture requests of the ending's objects: the first free record, the full table, the
// duplicate test's 5-pixel reach per key, and a table no pass has emptied yet.
#include "game/ending/ending_pictures.h"

#include <gtest/gtest.h>

namespace ending_pictures_test {

namespace {

class EndPicturesTest : public ::testing::Test {
protected:
    void SetUp() override { Empty(); }
    void TearDown() override { Empty(); }
    static void Empty() {
        for (EndPictureRecord& r : EndPictureRecords) r = {kEndPictureFree, kEndPictureFree, 0, 0, -1, -1, {}};
    }
    static int Stored() {
        int n = 0;
        for (const EndPictureRecord& r : EndPictureRecords) n += r.kind != kEndPictureFree;
        return n;
    }
};

TEST_F(EndPicturesTest, ARequestTakesTheFirstFreeRecordWithAllSixValues) {
    EndPictureRecords[0].kind = 162;
    EndPictureRecords[0].key = 0x40;
    EXPECT_EQ(EndRegisterPicture(162, 0x22, 9, 3, 100, 60), 1);
    const EndPictureRecord& r = EndPictureRecords[1];
    EXPECT_EQ(r.kind, 162);
    EXPECT_EQ(r.key, 0x22);
    EXPECT_EQ(r.object, 9);
    EXPECT_EQ(r.frame, 3);
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 60);
}

TEST_F(EndPicturesTest, TheSameKeyWithinFivePixelsIsDroppedOtherKeysAndFartherPlacesKept) {
    struct Case {
        int32_t key, dx, dy;
        int stored;
    };
    const Case cases[] = {{7, 5, 5, 1}, {7, -5, -5, 1}, {7, 6, 0, 2}, {7, 0, -6, 2}, {8, 0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.dx << " " << c.dy);
        Empty();
        EndRegisterPicture(162, 7, 1, 0, 50, 50);
        EXPECT_EQ(EndRegisterPicture(162, c.key, 1, 0, 50 + c.dx, 50 + c.dy), 1);
        EXPECT_EQ(Stored(), c.stored);
    }
}

TEST_F(EndPicturesTest, AFullTableDropsTheNextRequest) {
    for (int i = 0; i < kEndPictureRecordCount; ++i) EndRegisterPicture(162, i, 1, 0, 0, 0);
    EXPECT_EQ(Stored(), 32);
    EXPECT_EQ(EndRegisterPicture(162, 99, 1, 0, 0, 0), 1);
    for (const EndPictureRecord& r : EndPictureRecords) EXPECT_NE(r.key, 99);
}

TEST_F(EndPicturesTest, BeforeTheFirstPassNoRecordIsFree) {
    for (EndPictureRecord& r : EndPictureRecords) r = {};
    EXPECT_EQ(EndRegisterPicture(162, 5, 1, 0, 80, 80), 1);
    for (const EndPictureRecord& r : EndPictureRecords) EXPECT_EQ(r.kind, 0);
}

}  // namespace

}  // namespace ending_pictures_test
