// Every touch menu whose screen cannot be made (no layout exists here) gives up within a
// few frames and answers what its cancel would, changing nothing, rather than wait for
// ever for a tap on a screen that does not exist.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "touch_menu_fixture.h"

namespace missing_screen_test {
namespace {

constexpr int kFrameLimit = 120;
constexpr int kNoCheck = -1;
constexpr uint16_t kUntouched = 0x1234;  // a result word no runner writes

// Thrown out of a runner that is still running past the frame limit.
struct StillWaiting {};
int g_frames = 0;

void CountFrame() {
    // Fades end as drawn frames would end them, so that only a wait for a tap holds a
    // runner past the limit.
    if (cFadeMgr* f = GfxGetFadeManager(); f != nullptr && f->active != 0) {
        f->currentFrame = f->frameCount;
        f->finishCounter = 2;
    }
    if (++g_frames > kFrameLimit) throw StillWaiting{};
}

class MissingScreenTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        SetFrameAction(CountFrame);
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        MenuTouchTest::TearDown();
    }
};

TEST_F(MissingScreenTest, EachRunnerWithoutItsScreenLeavesAtOnceWithItsCancelResult) {
    struct Case {
        const char* what;
        std::function<uint32_t()> run;
        uint32_t word;
        int result0;  // result word 0 after, kNoCheck: not written
    } const cases[] = {
        {"main menu", [] { return MenuRunMain(1); }, 0x02000000, kNoCheck},
        {"item", [] { return MenuRunItem(0); }, 0x02010000, kNoCheck},
        {"item: colosseum wager", [] { return MenuRunItem(1); }, 0x02FF0000, 255},
        {"special", [] { return MenuRunSpecial(0x030000); }, 0x02010000, kNoCheck},
        {"equipment", [] { return MenuRunEquip(0x040000); }, 0x02010000, kNoCheck},
        {"status", [] { return MenuRunStatus(0x060000); }, 0x02010000, kNoCheck},
        {"configuration", [] { return MenuRunConfig(0); }, 0x02010000, kNoCheck},
        {"configuration prompt", [] { return MenuRunConfig(1); }, 0x02FF0000, 255},
        {"save", [] { return MenuRunSave(0); }, 0x02010000, 255},
        {"quicksave", [] { return MenuRunSave(1); }, 0x02010000, 255},
        {"load", [] { return MenuRunSave(2); }, 0x02000000, 255},
        {"continue", [] { return MenuRunSave(3); }, 0x02000000, 255},
        {"new game", [] { return MenuRunSave(4); }, 0x02000000, 255},
        {"clear-data save", [] { return MenuRunSave(6); }, 0x02000000, 255},
        {"colosseum", [] { return MenuRunColosseum(); }, 0x02000000, kNoCheck},
        {"rename", [] { return MenuRunRename(0x0D0000); }, 0x02000000, kNoCheck},
        {"rename from the item menu", [] { return MenuRunRename(0x0D0080); }, 0x02010000, kNoCheck},
        {"shop", [] { return MenuRunShop(0x0E0003); }, 0x02000000, kNoCheck},
        {"parties", [] { return MenuRunParty(0x100001); }, 0x02000000, kNoCheck},
        {"party order", [] { return MenuRunParty(3); }, 0x02000000, kNoCheck},
        {"monster library", [] { return MenuRunMonsterLibrary(); }, 0x02010000, kNoCheck},
        {"phantom beast", [] { return MenuRunPhantomBeast(0); }, 0x02010000, kNoCheck},
        {"event album", [] { return MenuRunEventAlbum(); }, 0x02010000, kNoCheck},
        {"cloud save", [] { return MenuRunCloudSave(); }, 0x02170000, kNoCheck},
    };
    // Character 2 in the third party: the two-party menu, had it written its unseen
    // arrangement back, would have taken it out of there.
    *BlockAt(592 + 2) = 0x40 | 1 << 3 | 3;
    uint8_t parties[16];
    std::memcpy(parties, BlockAt(592), sizeof parties);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuGameData::Get()->SetResultWord(0, kUntouched);
        g_frames = 0;
        uint32_t word = 0;
        try {
            word = c.run();
        } catch (const StillWaiting&) {
            // What the runner left behind is not fit for the next one.
            FAIL() << "still waiting after " << kFrameLimit << " frames";
        }
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), c.result0 == kNoCheck ? kUntouched : c.result0);
        EXPECT_EQ(std::memcmp(parties, BlockAt(592), sizeof parties), 0) << "the parties changed";
        EXPECT_EQ(mgr->Records().size(), 0u) << "a screen was left behind";
    }
}

}  // namespace
}  // namespace missing_screen_test
