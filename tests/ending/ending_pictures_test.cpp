// Picture requests of the ending's objects: the first free record, the full table, the
// duplicate test's 5-pixel reach per key, a table no pass has emptied yet, and the picture
// files the pass loads.
#include "game/ending/ending_pictures.h"

#include <gtest/gtest.h>

#include "game/ending/ending_draw.h"
#include "render/texture_slots.h"

namespace ending_pictures_test {

namespace {

// The record table is global and outlives a test, so it is emptied before and after each one. A
// record is free when its kind is the free mark; a kind of 0 is not free.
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
    // Setting the kind is enough to make record 0 taken, so the request moves on to record 1.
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
    // Both distances must be within 5, the limit included, for a request to be dropped: (5, 5)
    // goes, while 6 on one axis is enough to keep it. The return value is 1 either way, so it does
    // not tell a caller which happened.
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
    // The keys differ, because requests of one key at one place would fold into a single record.
    for (int i = 0; i < kEndPictureRecordCount; ++i) EndRegisterPicture(162, i, 1, 0, 0, 0);
    EXPECT_EQ(Stored(), 32);
    EXPECT_EQ(EndRegisterPicture(162, 99, 1, 0, 0, 0), 1);
    for (const EndPictureRecord& r : EndPictureRecords) EXPECT_NE(r.key, 99);
}

// Zeroed records have kind 0, which is not the free mark, so the request finds no place and is
// dropped, yet the call still returns 1.
TEST_F(EndPicturesTest, BeforeTheFirstPassNoRecordIsFree) {
    for (EndPictureRecord& r : EndPictureRecords) r = {};
    EXPECT_EQ(EndRegisterPicture(162, 5, 1, 0, 80, 80), 1);
    for (const EndPictureRecord& r : EndPictureRecords) EXPECT_EQ(r.kind, 0);
}

// The quad lists the picture number, whether it is drawn, x, y, size, u, z and mirroring. The
// position is doubled first, and then a picture may have its own offset, such as -16 on both axes
// for object 1.
struct Plan {
    int object, frame;
    EndPictureQuad quad;  // for x 50, y 60: X 100, Y 120
};

TEST_F(EndPicturesTest, ThePassPlansEachPictureByItsNumber) {
    // Object and picture numbers can differ: 13 shows picture 5 and 14 shows picture 11, both
    // mirrored. The u values are multiples of 64, and for object 6 a frame of -1 gives -64 instead
    // of being held at 0.
    const Plan plans[] = {
        {0, 6, {0, true, 100, 80, 64, 128, 240, false}},    {9, 5, {9, true, 100, 80, 64, 64, 240, false}},
        {1, 3, {1, true, 84, 104, 64, 0, 230, false}},      {2, 3, {2, true, 84, 104, 64, 0, 240, false}},
        {3, 7, {3, true, 100, 120, 64, 192, 220, false}},   {5, 3, {5, true, 100, 80, 64, 64, 200, false}},
        {13, 2, {5, true, 100, 40, 64, 0, 200, true}},      {6, -1, {6, true, 124, 112, 64, -64, 235, false}},
        {10, 9, {10, true, 84, 90, 256, 0, 235, false}},    {14, 6, {11, true, 74, 96, 64, 128, 200, true}},
        {12, 1, {12, true, 100, 120, 64, 64, 240, false}},  {4, 0, {4, false, 0, 0, 0, 0, 0, false}},
        {15, 0, {15, false, 0, 0, 0, 0, 0, false}},
    };
    for (const Plan& p : plans) {
        SCOPED_TRACE(p.object);
        // Starts at 0 for every plan, so the facing left by one object cannot reach the next.
        int mirror = 0;
        const EndPictureRecord r{162, 1, p.object, p.frame, 50, 60, {}};
        const EndPictureQuad q = EndPlanPicture(r, &mirror);
        EXPECT_EQ(q.picture, p.quad.picture);
        EXPECT_EQ(q.drawn, p.quad.drawn);
        if (!q.drawn) continue;
        EXPECT_EQ(q.x, p.quad.x);
        EXPECT_EQ(q.y, p.quad.y);
        EXPECT_EQ(q.size, p.quad.size);
        EXPECT_EQ(q.u, p.quad.u);
        EXPECT_EQ(q.z, p.quad.z);
        EXPECT_EQ(q.mirrored, p.quad.mirrored);
    }
}

// Object 11 has no facing of its own: it takes it from the int that the caller carries through a
// pass. 13 and 14 set it and 5 clears it, so the result depends on the order of the records.
TEST_F(EndPicturesTest, ObjectElevenFacesAsTheLastFiveThirteenOrFourteenOfThePass) {
    const EndPictureRecord eleven{162, 1, 11, 0, 50, 60, {}};
    int mirror = 0;
    EndPictureQuad q = EndPlanPicture(eleven, &mirror);
    EXPECT_FALSE(q.mirrored);
    EXPECT_EQ(q.x, 64);
    EndPlanPicture({162, 2, 13, 0, 0, 0, {}}, &mirror);
    EXPECT_TRUE(EndPlanPicture(eleven, &mirror).mirrored);
    EndPlanPicture({162, 2, 5, 0, 0, 0, {}}, &mirror);
    EXPECT_FALSE(EndPlanPicture(eleven, &mirror).mirrored);
    EndPlanPicture({162, 2, 14, 0, 0, 0, {}}, &mirror);
    EXPECT_TRUE(EndPlanPicture(eleven, &mirror).mirrored);
}

TEST_F(EndPicturesTest, AfterThePassEveryRecordIsFreeAndKeepsObjectAndFrame) {
    // Every other record gets kind 7, to show that the clearing does not depend on the kind.
    for (int i = 0; i < kEndPictureRecordCount; ++i) EndPictureRecords[i] = {i % 2 ? 162 : 7, i, 99, 3, 10, 20, {}};
    EndClearPictureRecords();
    for (const EndPictureRecord& r : EndPictureRecords) {
        EXPECT_EQ(r.kind, -1);
        EXPECT_EQ(r.key, -1);
        EXPECT_EQ(r.x, -1);
        EXPECT_EQ(r.y, -1);
        EXPECT_EQ(r.object, 99);
        EXPECT_EQ(r.frame, 3);
    }
    EXPECT_EQ(EndRegisterPicture(162, 4, 1, 0, 0, 0), 1);
    EXPECT_EQ(EndPictureRecords[0].key, 4) << "the next frame's requests find room";
}

// The texture slot is 162 plus the record's index, and the file is named after the picture, not
// the object. The two requests have different keys, so both are kept, in records 0 and 1.
TEST_F(EndPicturesTest, ThePassLoadsEachRecordsPictureFileIntoTheRecordsSlot) {
    EndRegisterPicture(162, 1, 13, 0, 50, 60);  // object 13 shows picture 5
    EndRegisterPicture(162, 2, 9, 0, 90, 60);
    EndDrawObjectPictures();
    ASSERT_NE(GfxGetTextureSlot(162), nullptr);
    EXPECT_STREQ(GfxGetTextureSlot(162)->fileName, "ending/endobj05.bmp.gz");
    EXPECT_STREQ(GfxGetTextureSlot(163)->fileName, "ending/endobj09.bmp.gz");
}

}  // namespace

}  // namespace ending_pictures_test
