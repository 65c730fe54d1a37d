// The field's battle transition frame by frame: level, size, phase, white fade, swirl,
// backdrop level, the window polygon and its 160 window records, the answers; map 156;
// an open message closing first; the extra sprites cleared.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "render/battle_swirl.h"
#include "support/memory_snapshot.h"

namespace battle_transition_test {

namespace {

class BattleTransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        lines_ = EmuLineTables;
        polygon_ = EmuPolygonWindow;
        fade_ = EmuFadeControl;
        EmuInitLineTables();
        EmuResetPolygonWindow();
        for (uint32_t i = 0; i < 160; ++i) {
            EmuMapWrite16(EmuLineTables.windowBuffer + 24 * i + 8, 0x1234);
            EmuMapWrite16(EmuLineTables.windowBuffer + 24 * i + 10, 0x5678);
        }
        wram::kFieldMapNumber.Set(20);
        GfxStopBattleSwirl();
        FieldTransitionState = {};
        FieldMessageOpen = 0;
        PendingReset();
    }
    void TearDown() override {
        GfxStopBattleSwirl();
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        EmuLineTables = lines_;
        EmuPolygonWindow = polygon_;
        EmuFadeControl = fade_;
        FieldTransitionState = {};
        FieldMessageOpen = 0;
        for (uint8_t& f : MessageWindowFlags) f = 0;
    }
    MemorySnapshot saved_;
    EmuLineTablesState lines_{};
    EmuPolygonWindowState polygon_{};
    uint16_t fade_ = 0;
};

struct Frame {
    int answer, phase, level, size, spin, backdrop;
    bool whiteOn;
    int whiteLevel;
};

TEST_F(BattleTransitionTest, FrameByFrame) {
    NFldStartBattleTransition();
    const FieldTransitionStateBytes start = FieldTransitionState;
    EXPECT_EQ(start.active, 1);
    EXPECT_EQ(start.levelStep, 3);
    EXPECT_EQ(start.size, 255);
    EXPECT_EQ(start.backdropLevelStep, 15);

    std::vector<Frame> frames;
    std::vector<bool> windowsWritten;
    std::vector<bool> swirl;
    for (int f = 0; f < 90; ++f) {
        PendingReset();
        const int answer = NFldStepBattleTransition();
        const FieldTransitionStateBytes& t = FieldTransitionState;
        frames.push_back({answer, t.phase, t.level, t.size, t.spinCounter, t.backdropLevel, (EmuFadeControl & 0xFF) != 0,
                          EmuFadeControl >> 8});
        windowsWritten.push_back(EmuMapRead16(EmuLineTables.windowBuffer + 24 * 159 + 8) == 0x2F);
        swirl.push_back(GfxIsBattleSwirlActive() != 0);
        if (answer == 0) break;
    }
    ASSERT_EQ(frames.size(), 81u);
    // Two flashes: 3 to 15, wrap, 3 to 15, then level 15 and phase 1 with the window on.
    const int phase0[12] = {3, 6, 9, 12, 15, 0, 3, 6, 9, 12, 15, 15};
    for (int f = 0; f < 12; ++f) {
        EXPECT_EQ(frames[f].level, phase0[f]) << f;
        EXPECT_EQ(frames[f].whiteLevel, phase0[f]) << f;
        EXPECT_EQ(windowsWritten[f], f == 11) << f;
    }
    EXPECT_EQ(frames[10].phase, 0);
    EXPECT_EQ(frames[11].phase, 1);
    for (int f = 0; f < 80; ++f) EXPECT_EQ(frames[f].backdrop, f < 78 ? 15 : 0) << f;  // phase 4 clears it
    // Phase 1: down by 3 while the polygon falls by 24.
    const int sizes1[6] = {231, 207, 183, 159, 135, 111};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(frames[12 + k].size, sizes1[k]) << k;
    EXPECT_EQ(frames[16].level, 0);
    EXPECT_EQ(frames[16].whiteLevel, 0);
    EXPECT_EQ(frames[17].phase, 2);
    EXPECT_FALSE(frames[17].whiteOn);
    // Phase 2: by 12, the spin from below 97, then phase 3 with the size kept.
    const int sizes2[8] = {99, 87, 75, 63, 51, 39, 27, 27};
    const int spins2[8] = {0, 0, 1, 2, 3, 4, 5, 5};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(frames[18 + k].size, sizes2[k]) << k;
        EXPECT_EQ(frames[18 + k].spin, spins2[k]) << k;
        EXPECT_EQ(frames[18 + k].whiteLevel, (k + 1) / 4) << k;
    }
    EXPECT_EQ(frames[25].phase, 3);
    // Phase 3: level by 1 up to 60, the size down by 1 on even spins.
    EXPECT_EQ(frames[26].size, 26);
    EXPECT_EQ(frames[27].size, 26);
    EXPECT_EQ(frames[78].phase, 4);
    EXPECT_EQ(frames[78].level, 60);
    EXPECT_EQ(frames[78].whiteLevel, 15);
    EXPECT_EQ(frames[78].size, 0);
    // Phase 4 then 5: the answer 1 on entering 5, 0 on the next frame.
    EXPECT_EQ(frames[79].phase, 5);
    EXPECT_EQ(frames[79].answer, 1);
    EXPECT_FALSE(frames[79].whiteOn);
    EXPECT_EQ(frames[80].answer, 0);
    for (int f = 0; f < 80; ++f) EXPECT_EQ(swirl[f], f >= 17) << f;  // from the end of the fade back
    EXPECT_FALSE(swirl[80]);
    EXPECT_EQ(EmuLineTables.windowPresent, 1);
    EXPECT_EQ(EmuMapRead16(EmuLineTables.windowBuffer + 24 * 3 + 4), 0x00FFu);
    EXPECT_EQ(EmuMapRead16(EmuLineTables.windowBuffer + 24 * 3 + 10), 0u);
    EXPECT_EQ(EmuMapRead32(0x02030500 + 4 * 63), 0x00008000u);
}

TEST_F(BattleTransitionTest, Map156HasNoTransition) {
    wram::kFieldMapNumber.Set(156);
    NFldStartBattleTransition();
    const FieldTransitionStateBytes before = FieldTransitionState;
    EmuFadeControl = 0;
    EXPECT_EQ(NFldStepBattleTransition(), 0);
    EXPECT_EQ(std::memcmp(&before, &FieldTransitionState, sizeof before), 0);
    EXPECT_EQ(EmuFadeControl, 0);
    EXPECT_FALSE(GfxIsBattleSwirlActive());
    EXPECT_EQ(EmuMapRead16(EmuLineTables.windowBuffer + 8), 0x1234u);
}

TEST_F(BattleTransitionTest, AnOpenMessageClosesFirst) {
    FieldMessageOpen = 1;
    MessageWindowFlags[0] = MessageWindowFlags[1] = MessageWindowFlags[2] = 1;
    FieldDisplayModes.fieldLayerPriority[3] = 9;
    NFldStartBattleTransition();
    EXPECT_EQ(FieldMessageOpen, 0);
    EXPECT_EQ(MessageWindowFlags[0], 0);
    EXPECT_EQ(MessageWindowFlags[1], 0);
    EXPECT_EQ(MessageWindowFlags[2], 0);  // the window end clears all three
    // The window end's refresh of the map's display modes starts from the default layer
    // priorities (layer 0 at 1).
    EXPECT_EQ(FieldDisplayModes.fieldLayerPriority[3], 1);
    PendingReset();
    NFldStartBattleTransition();  // nothing open: nothing closed
}

TEST_F(BattleTransitionTest, ExtraSpritesAreMarkedFree) {
    for (uint32_t i = 0; i < 260; ++i) EmuMapWrite8(0x02030500 + i, 0x5A);
    NFldClearExtraSprites();
    for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(EmuMapRead32(0x02030500 + 4 * i), 0x00008000u) << i;
    EXPECT_EQ(EmuMapRead8(0x02030600), 0x5A);
}

}  // namespace

}  // namespace battle_transition_test
