// Party figure poses: which frames load a pose and what the loader is handed, the pose
// tiles in the sprite tile staging area, and the sheet cell of a pose.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/cpu_ops.h"
#include "render/texture_slots.h"

namespace party_poses_test {

using frame_steps_test::FrameStepsTest;

// Follows a pose number from the request to what is drawn. The refresh compares each figure's
// request with the pose last loaded and, on a change or for a kind that reloads every frame, has
// the pose's tiles copied from the figure's sheet to the staging area. A separate call picks the
// cell of the character image for a pose. The first fixture judges the refresh by which pose's
// tiles arrive; the second calls the tile loader and the cell chooser directly.
constexpr uint32_t kKind = 0x02006195, kRequest = 0x02006196, kLoaded = 0x02006197;
// These are the bytes the figure sheet update uses as wipe countdown and busy flag, so a wipe
// there affects pose loading here.
constexpr uint32_t kMode = 0x020061A0, kHold = 0x020061A1;

// Pose tiles of every figure's sheet and of the previous look: no 64 bytes alike.
uint8_t Mark(uint32_t o) { return static_cast<uint8_t>(o * 3 + (o >> 8) * 5 + (o >> 13)); }

class PartyPoses : public FrameStepsTest {
protected:
    void SetUp() override {
        FrameStepsTest::SetUp();
        // Four sheets of 0x2000 bytes plus the previous look make 0xA000. One pose further on, o
        // grows by 0x100 and the mark by 5, so slot 0's pose 5 begins with 25 and its pose 7 with
        // 35.
        for (uint32_t o = 0; o < 0xA000; ++o) SetB(0x02010000 + o, Mark(o));
        Fill(0x0201A000, 0x400, 0xEE);
        // Every figure: a change-only pose, loaded already.
        for (uint32_t s = 0; s < 4; ++s) SetB(kKind + 32 * s, 2);
    }
    // The pose whose first strip stands in the figure's staging tiles, or -1 for none.
    int Staged(uint32_t s) const {
        // The first 64 of a pose's 256 bytes are enough: the 32 poses of a sheet all start with
        // different marks, and a plain 0xEE fill cannot match bytes that rise by 3.
        const std::vector<uint8_t> shown = Bytes(0x0201A000 + 0x80 * s, 64);
        for (uint32_t p = 0; p < 32; ++p)
            if (shown == Bytes(0x02010000 + 0x2000 * s + 0x100 * p, 64)) return static_cast<int>(p);
        return -1;
    }
    std::vector<int> AllStaged() const { return {Staged(0), Staged(1), Staged(2), Staged(3)}; }
};

TEST_F(PartyPoses, KindOneLoadsEveryFrameOtherKindsOnlyOnAChange) {
    SetB(kKind + 32, 1);
    // Kind 9 loads on both frames just as kind 1 does, while kinds 0 and 2 wait for a change.
    SetB(kKind + 64, 9);
    SetB(kKind + 96, 0);
    SetB(kRequest + 96, 4);
    BGfxRefreshPartyPoses();
    EXPECT_EQ(AllStaged(), (std::vector<int>{-1, 0, 0, 4}));
    // Refilling erases the first frame's result, so what shows next was loaded by the second
    // frame. Figure 3's pose 4 is the loaded one by now and stays out.
    Fill(0x0201A000, 0x400, 0xEE);
    BGfxRefreshPartyPoses();
    EXPECT_EQ(AllStaged(), (std::vector<int>{-1, 0, 0, -1}));
}

TEST_F(PartyPoses, HeldPoseNumbersAreRememberedWholeAndStagedLess0x30) {
    SetB(kRequest + 64, 0x35);
    SetB(kMode + 64, 0x12);
    // This byte would keep 0x77 if the countdown were stored as a single byte; for a countdown of
    // 0x12 the whole word must read 2.
    SetB(0x0200003B, 0x77);
    BGfxRefreshPartyPoses();
    EXPECT_EQ(B(kLoaded + 64), 0x35);
    EXPECT_EQ(AllStaged(), (std::vector<int>{-1, -1, 5, -1}));
    // The countdown went over as a word with its high byte 0: its rows below the boundary.
    EXPECT_EQ(W(0x0200003A), 2);
    Fill(0x0201A000, 0x400, 0xEE);
    // 0x35 and 0x05 stage the same tiles, but whole numbers are compared, so this is a change and
    // loads again.
    SetB(kRequest + 64, 0x05);
    BGfxRefreshPartyPoses();
    EXPECT_EQ(AllStaged(), (std::vector<int>{-1, -1, 5, -1}));
    EXPECT_EQ(B(kLoaded + 64), 0x05);
}

TEST_F(PartyPoses, AHeldFigureLoadsItsChangeOnceReleased) {
    SetB(kRequest, 7);
    SetB(kHold, 1);
    BGfxRefreshPartyPoses();
    EXPECT_EQ(AllStaged(), (std::vector<int>{-1, -1, -1, -1}));
    // The loaded number must not move while the figure is held. If 7 were noted already, the
    // release would find no change and the pose would never load.
    EXPECT_EQ(B(kLoaded), 0);
    SetB(kHold, 0);
    BGfxRefreshPartyPoses();
    EXPECT_EQ(AllStaged(), (std::vector<int>{7, -1, -1, -1}));
}

// ---- pose tiles and sheet cells ----

class PoseTiles : public FrameStepsTest {
protected:
    void SetUp() override {
        FrameStepsTest::SetUp();
        // Texture slots 18 to 21, one per figure, are global render state, so TearDown has to put
        // them back for other tests.
        for (int s = 0; s < 4; ++s) std::memcpy(&saved_[s], GfxGetTextureSlot(18 + s), sizeof(TextureSlot));
        // Pose tiles of every slot: byte i of the bank's first 32 KB is (i >> 6) ^ i.
        for (uint32_t i = 0; i < 0x8000; ++i) SetB(0x02010000 + i, (i >> 6) ^ i);
    }
    void TearDown() override {
        for (int s = 0; s < 4; ++s) std::memcpy(GfxGetTextureSlot(18 + s), &saved_[s], sizeof(TextureSlot));
        FrameStepsTest::TearDown();
    }
    static void Name(int slot, const char* name) {
        TextureSlot* t = GfxGetTextureSlot(18 + slot);
        // strncpy pads with zeros, so no tail of a longer earlier name is left to spoil the name
        // match.
        std::strncpy(t->fileName, name, sizeof t->fileName - 1);
    }
    struct Cell {
        int ox, oy, x, y, w, h;
        bool operator==(const Cell&) const = default;
    };
    static Cell CellOf(int slot) {
        const TextureSlot* t = GfxGetTextureSlot(18 + slot);
        return {t->drawOffsetX, t->drawOffsetY, t->sourceX, t->sourceY, t->drawWidth, t->drawHeight};
    }
    static void LoadPose(uint8_t slot, uint8_t pose) {
        SetB(0x0200003C, slot);
        // This is the high byte of the word at 0x02000036, so pose 5 reads there as 0x0500, its
        // byte offset in a sheet of 256 bytes a pose.
        SetB(0x02000037, pose);
        emu::Put<16>(emu::kA, 0);
        BGfxLoadPoseTiles();
    }

private:
    std::array<TextureSlot, 4> saved_;
};

TEST_F(PoseTiles, PoseFiveOfSlotOneFillsItsFourPieces) {
    Fill(0x0201A000, 0x400, 0xEE);
    LoadPose(1, 5);
    const std::vector<uint8_t> source = Bytes(0x02012500, 256);
    // The source is read down before across: the second piece goes 0x200 after the first, the row
    // below, and the third 0x40 after the first, beside it. Slot 1 starts 0x80 into the area.
    const uint32_t pieces[4] = {0x0201A080, 0x0201A280, 0x0201A0C0, 0x0201A2C0};
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(Bytes(pieces[p], 64), std::vector<uint8_t>(source.begin() + 64 * p, source.begin() + 64 * p + 64))
            << p;
    // Nothing else of the staging area moved.
    EXPECT_EQ(Bytes(0x0201A000, 0x80), std::vector<uint8_t>(0x80, 0xEE));
    EXPECT_EQ(Bytes(0x0201A100, 0x100), std::vector<uint8_t>(0x100, 0xEE));
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(W(0x02000036), 0x0500);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);
}

TEST_F(PoseTiles, AShortFigureKeepsItsLowerRightPiece) {
    Fill(0x0201A000, 0x400, 0xEE);
    // 1 marks a short figure: the last 64 bytes of the pose are not copied and the staging tiles
    // keep what they held.
    SetB(0x0200648D, 1);
    LoadPose(0, 2);
    EXPECT_EQ(Bytes(0x0201A000, 64), Bytes(0x02010200, 64));
    EXPECT_EQ(Bytes(0x0201A200, 64), Bytes(0x02010240, 64));
    EXPECT_EQ(Bytes(0x0201A040, 64), Bytes(0x02010280, 64));
    EXPECT_EQ(Bytes(0x0201A240, 64), std::vector<uint8_t>(64, 0xEE));
}

TEST_F(PoseTiles, SheetCellsByTableAndHeight) {
    Name(0, "character/char03.bmp.gz");
    Name(1, "character/char16.bmp.gz");
    Name(2, "character/char16.bmp.gz.old");
    struct Case {
        // Goes to 0x0200648D, where 1 means a short figure: pose 1 gets a height of 32 instead of
        // 48.
        uint8_t slot, pose, tall;
        Cell cell;
    };
    // Source positions are multiples of 48: pose 7 of char16 is at 432, 192, which is column 9 of
    // row 4. The name ending in .old does not count as char16, so there pose 7 lands at 240, 48.
    // Pose 40, past the 32 poses of a sheet, gets pose 0's cell.
    const Case cases[] = {
        {0, 0, 0, {0, -8, 144, 96, 48, 48}},   {0, 0, 1, {0, -12, 144, 96, 48, 48}},
        {0, 1, 0, {-4, 8, 0, 0, 48, 48}},      {0, 1, 1, {-4, 8, 0, 0, 48, 32}},
        {0, 40, 0, {0, -8, 144, 96, 48, 48}},  {1, 7, 0, {-4, 8, 432, 192, 48, 48}},
        {1, 24, 0, {-4, 8, 432, 192, 48, 48}}, {1, 25, 0, {-4, 8, 96, 48, 48, 48}},
        {1, 0, 0, {-4, 8, 96, 48, 48, 48}},    {2, 7, 0, {-4, 8, 240, 48, 48, 48}},
        {1, 21, 0, {-4, 8, 432, 192, 48, 48}}, {1, 31, 0, {-4, 8, 432, 192, 48, 48}},
        {0, 8, 0, {-4, 8, 288, 48, 48, 48}},   {0, 31, 0, {-4, 8, 288, 144, 48, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.slot) << " pose " << int(c.pose) << " short " << int(c.tall));
        SetB(0x0200648D, c.tall);
        BGfxSetFigurePoseCell(c.slot, c.pose);
        EXPECT_EQ(CellOf(c.slot), c.cell);
    }
}

TEST_F(PoseTiles, ASlotPastTheFourSheetsDoesNothing) {
    // Texture slot 22 is the one that 18 + 4 would reach without a range check.
    const TextureSlot before = *GfxGetTextureSlot(22);
    Fill(0x0201A000, 0x400, 0xEE);
    LoadPose(4, 1);
    EXPECT_EQ(std::memcmp(&before, GfxGetTextureSlot(22), sizeof before), 0);
    EXPECT_EQ(Bytes(0x0201A000, 0x400), std::vector<uint8_t>(0x400, 0xEE));
}

}  // namespace party_poses_test
