// Effect sound substitution: armed sequences become one replacement sound.
#include <gtest/gtest.h>

#include <vector>

#include "sound/effect_sound.h"

namespace effect_sound_test {

namespace {

// Feeds request ids through an armed row and compares what comes back: the first id of the row's
// sequence yields the replacement, later matching ones yield 0, and a completed row disarms
// itself. The armed row and its position outlive a single call and the fixture object, so they are
// reset around each test and Play keeps the requests in order.
class EffectSound : public ::testing::Test {
protected:
    void SetUp() override { GfxResetEffectSounds(); }
    void TearDown() override { GfxResetEffectSounds(); }
    std::vector<int> Play(const std::vector<int>& ids) {
        std::vector<int> out;
        for (int id : ids) out.push_back(GfxSubstituteEffectSound(id));
        return out;
    }
};

TEST_F(EffectSound, UnarmedIdsPassUnchanged) {
    EXPECT_EQ(Play({131, 195, 0, -5, 170}), (std::vector<int>{131, 195, 0, -5, 170}));
    GfxArmEffectSoundsKind1(55);  // key 55 is a kind-0 row only
    EXPECT_EQ(Play({131}), (std::vector<int>{131}));
    // A key without a row arms nothing, so 131 still passes.
    GfxArmEffectSoundsKind0(999);
    EXPECT_EQ(Play({131}), (std::vector<int>{131}));
}

TEST_F(EffectSound, SequencesBecomeTheirReplacement) {
    struct Case {
        int kind, key;
        // played[i] answers requests[i]. With key 54, the first 195 gives 373, 7 passes, the
        // second 195 gives 0 and completes the row, so the third passes.
        std::vector<int> requests, played;
    } cases[] = {
        // One id: replaced, then disarmed.
        {0, 55, {131, 131}, {374, 131}},
        // Other ids in between pass and keep the position.
        {0, 54, {195, 7, 195, 195}, {373, 7, 0, 195}},
        {1, 28, {170, 303, 303, 303, 303, 303, 303, 303, 303}, {375, 0, 0, 0, 0, 0, 0, 0, 303}},
        {1, 33, {170, 303, 287, 166, 166, 223, 223}, {372, 0, 0, 0, 0, 0, 223}},
        {1, 27, {139, 139, 163, 139, 355, 139}, {377, 0, 0, 0, 0, 139}},
        {1, 29, {170, 303, 303, 150, 166, 170}, {378, 0, 0, 0, 0, 170}},
        {1, 31, {303, 170, 303, 287, 303, 303, 303, 170}, {303, 371, 0, 0, 0, 0, 0, 170}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.key));
        // Arming is ignored while a row is armed, so one left unfinished would block the next
        // case.
        GfxResetEffectSounds();
        if (c.kind == 0) GfxArmEffectSoundsKind0(c.key);
        else GfxArmEffectSoundsKind1(c.key);
        EXPECT_EQ(Play(c.requests), c.played);
    }
}

TEST_F(EffectSound, DropAllRowSilencesUntilReset) {
    GfxArmEffectSoundsKind1(34);
    // 5 does not start the row; 170 does and gives 376. After that even unrelated ids such as 1
    // give 0.
    EXPECT_EQ(Play({5, 170, 170, 303, 1, 376}), (std::vector<int>{5, 376, 0, 0, 0, 0}));
    GfxResetEffectSounds();
    EXPECT_EQ(Play({170, 303}), (std::vector<int>{170, 303}));
}

TEST_F(EffectSound, ArmingWhileArmedDoesNothing) {
    GfxArmEffectSoundsKind0(55);
    GfxArmEffectSoundsKind0(54);  // ignored: 55 stays armed
    // Had key 54 taken over, the first 195 would give 373. 131 completes row 55.
    EXPECT_EQ(Play({195, 131, 195}), (std::vector<int>{195, 374, 195}));
    // Once disarmed, arming works again.
    GfxArmEffectSoundsKind0(54);
    EXPECT_EQ(Play({195}), (std::vector<int>{373}));
}

}  // namespace

}  // namespace effect_sound_test
