// The party side rebuilt after a background stage change: the start state and record first
// (the party list sees the record's slot mask), the party's values copied with the battle let
// go, the staging map cleared and its window regions sent, the figure base words, the
// member flags and the cursor owners; the battle left held.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_display/figure_rom_fixture.h"
#include "battle_display/frame_loop_harness.h"
#include "battle_display/member_sheet_keeper.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/memory_map.h"
#include "render/char_sheets.h"
#include "support/rom_image.h"

namespace stage_rebuild_test {

constexpr uint32_t kRecords = 0x02002EAE;
constexpr uint32_t kHold = 0x0200E9C4;
constexpr uint32_t kTransfer = 0x02007B8E;
constexpr uint32_t kStagingMap = 0x02005856;
constexpr uint32_t kFigureBases = 0x02008017;
constexpr uint32_t kSlotList = 0x020064A9;
constexpr uint32_t kPartyStatusWord = 0x02002E78 + 40;  // + 2 x slot: the status word latched last
constexpr uint32_t kCharacterFlags = 0x0862ACC1;        // + 22 x identity

class StageRebuild : public frame_loop_harness::FrameLoopTestOn<figure_rom_fixture::FigureRomTest> {
protected:
    void SetUp() override {
        FrameLoopTestOn::SetUp();
        GfxResetBattleSheets();
        for (int s = 66; s < 70; ++s) savedParams_[s - 66] = GfxGetSheetState(s)->paramKey;
        const uint8_t identities[] = {0x01, 0x02, 0x2F, 0x04};
        for (uint32_t n = 0; n < 4; ++n) {
            SetB(kRecords + 32 * n, n + 1);
            SetB(kRecords + 32 * n + 24, identities[n]);
        }
        SetB(0x02002F4B, 0x80);  // the music left alone
    }
    void TearDown() override {
        for (int s = 66; s < 70; ++s) GfxGetSheetState(s)->paramKey = savedParams_[s - 66];
        GfxResetBattleSheets();
        FrameLoopTestOn::TearDown();
    }

private:
    MemberSheetKeeper memberSheets_;
    int32_t savedParams_[4]{};
};

TEST_F(StageRebuild, RebuildsThePartySideAndLeavesTheBattleHeld) {
    RomImageSandbox::At(kCharacterFlags + 22 * 0x04) = 0x1F;
    Fill(kStagingMap, 0x280, 0xA5);
    Fill(kFigureBases, 8, 0x77);
    SetB(kHold, 3);
    SetW(kPartyStatusWord, 0x0102);
    SetW(0x02006185, 0);
    SetB(0x02006270, 0x33);

    BGfxRebuildStageScreen();

    EXPECT_EQ(B(kHold), 1) << "lowered for the copy, raised once";
    EXPECT_EQ(W(kRecords + 17), 0x0102u) << "the status word copied whole: the battle was let go meanwhile";
    EXPECT_EQ(W(0x02006185), 0xFFFFu) << "the start state reset";
    EXPECT_EQ(B(0x02006270), 0xFF) << "and the start record applied";
    EXPECT_EQ(B(0x02006165), 0xFB) << "slot 2 holds a guest";
    EXPECT_EQ(Bytes(kSlotList, 4), (std::vector<uint8_t>{0, 1, 3, 0xFF})) << "the party list without the guest";
    EXPECT_EQ(B(kTransfer), 1) << "the window transfer asked for once";
    EXPECT_EQ(W(0x02007B93), 0x5856u) << "of the staging map";
    EXPECT_EQ(W(kStagingMap), 0x01EEu) << "the staging map cleared";
    EXPECT_EQ(W(kStagingMap + 0x27E), 0x01EEu);
    const uint16_t bases[] = {0x5400, 0x6600, 0x7800, 0x8A00};
    for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(W(kFigureBases + 2 * s), bases[s]) << s;
    for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(B(0x02006259 + s), s == 3 ? 0x10 : 0x00) << "member flag " << s;
    for (uint32_t s = 0; s < 4; ++s)
        EXPECT_EQ(B(0x0200893F + s), B(kRecords + 32 * s + 24)) << "cursor owner " << s;
    EXPECT_EQ(frames, 0) << "no frame waited with no transfer pending";
}

}  // namespace stage_rebuild_test
