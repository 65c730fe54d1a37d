/*
 * Checks how a battle animation slot in picture mode publishes its frames to one of two effect
 * layers instead of drawing a sprite. Most tests call a single channel step directly through Step,
 * which sets up the slot, the shared script pointer and the registers as the playback loop would;
 * the others run the whole loop with BAnimPlay and read its per-frame log. A step runs script
 * commands until a frame byte fills the layer's 12-byte request record, or until the end byte or
 * the command budget frees the slot. Channel 1 also reports through the carry flag whether the
 * loop must go on to draw a sprite.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle_player/anim_frame_log.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "render/programmed_effects.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace picture_channels_test {

using anim_frame_log::AnimPlayerTest;
using namespace wram;

// This is the byte offset of slot 6, at 16 bytes per slot, as the X register carries it; the slot
// helpers take the plain index 6 instead.
constexpr uint32_t kSlot = 6 * 16;

class PictureChannels : public AnimPlayerTest {
protected:
    // The channel's step on the script at 0x3000 for slot 6, as the playback loop enters it.
    static void Step(uint32_t channel, const std::vector<uint8_t>& script, uint8_t base) {
        Plant(0x3000, script);
        StartSlot(6, 0x3000);
        // The channel number doubles as the mode bit that selects it: bit 0 for channel 1, bit 1
        // for channel 2.
        SetSlotB(kAnimSlotMode, 6, static_cast<uint8_t>(channel));
        SetSlotB(kAnimSlotFrameBase, 6, base);
        SetSlotW(kAnimSlotX, 6, 0x0040);
        SetSlotW(kAnimSlotOffsetX, 6, 0x0002);
        SetSlotW(kAnimSlotY, 6, 0x0030);
        // 0xFFFF is an offset of -1, so the published y is 0x0030 - 1 = 0x002F, while x is 0x0040
        // + 2 = 0x0042.
        SetSlotW(kAnimSlotOffsetY, 6, 0xFFFF);
        // A direct call bypasses the loop, so the pointer and bank that the step reads must be
        // loaded here as well as in the slot.
        btl::kAnimScriptPtr.Set(0x3000);
        btl::kAnimScriptBank.Set(anim_frame_log::kScriptBank);
        emu::Put<16>(emu::kA, 0);
        emu::Put<16>(emu::kX, kSlot);
        if (channel == 1)
            BAnimStepPictureChannel1();
        else
            BAnimStepPictureChannel2();
    }
};

TEST_F(PictureChannels, FrameBytesPublishTheirBlockAndThePosition) {
    struct Case {
        uint32_t channel;
        uint8_t byte;
        uint8_t base;
        uint16_t source;
    };
    // The frame base is added to the byte and the sum is cut to seven bits: 0x7E + 3 = 0x81
    // becomes frame 1, whose source 0xC600 lies 0x200 past frame 0 at 0xC400. On channel 2, 0x05 +
    // 7 = 0x0C gives 0xFC00, four blocks of 0x200 past frame 8 at 0xF400.
    const Case cases[] = {
        {1, 0x1F, 4, 0xE200}, {1, 0x10, 0x0E, 0x0000}, {1, 0x00, 0, 0xC400}, {1, 0x7E, 3, 0xC600},
        {2, 0x20, 0, 0xF600}, {2, 0x05, 7, 0xFC00},    {2, 0x1F, 4, 0xF600}, {2, 0x08, 0, 0xF400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channel << " byte " << int(c.byte) << " base " << int(c.base));
        const EmuByte request = c.channel == 1 ? kEffectLayer1Request : kEffectLayer2Request;
        const uint32_t record = request.address;
        // Both channels run several cases on the same record, so it is cleared each time;
        // otherwise values left by the previous case could satisfy the checks, and the untouched
        // anchor could not be told apart.
        for (uint32_t i = 0; i < 12; ++i) EmuMapWrite8(record + i, 0);
        Step(c.channel, {c.byte}, c.base);
        EXPECT_EQ(request.Get(), 1);
        // In the record, byte 0 is the request, bytes 5 and 6 the source address, byte 7 its bank,
        // and the words at 8 and 10 the position.
        EXPECT_EQ(EmuMapRead16(record + 5), c.source);
        EXPECT_EQ(EmuMapRead8(record + 7), 0x7F);
        EXPECT_EQ(EmuMapRead16(record + 8), 0x0042);
        EXPECT_EQ(EmuMapRead16(record + 10), 0x002F);
        EXPECT_EQ(btl::kAnimScriptPtr.Get(), 0x3000) << "left on the frame byte";
        EXPECT_EQ(EmuMapRead16(record + 1), 0) << "the anchor is not written";
        if (c.channel == 1) {
            // Carry clear tells the loop that channel 1 has dealt with this step and no sprite is
            // to be drawn.
            EXPECT_FALSE(emu::Carry());
        }
    }
}

TEST_F(PictureChannels, TheEndByteFreesTheSlotAndResetsItsChannelsScroll) {
    EmuMapWrite16(kBtlLayerScrollTable, 0x1234);
    kEffectLayer1OffsetX.Set(0x1234);
    kEffectLayer2OffsetX.Set(0x1234);
    Step(1, {0xFF}, 0);
    EXPECT_EQ(SlotB(kAnimSlotKind, 6), 0);
    EXPECT_FALSE(emu::Carry());
    EXPECT_EQ(EmuMapRead16(kBtlLayerScrollTable), 0x0100);
    EXPECT_EQ(kEffectLayer1OffsetX.Get(), 0x0100);
    EXPECT_EQ(kEffectLayer2OffsetX.Get(), 0x1234);
    EXPECT_EQ(kEffectLayer1Request.Get(), 0);

    // The first half left the rest value 0x0100 in these words, so they are loaded again; only
    // then does the check that channel 2 leaves layer 1 alone prove anything.
    EmuMapWrite16(kBtlLayerScrollTable, 0x1234);
    kEffectLayer1OffsetX.Set(0x1234);
    Step(2, {0xFF}, 0);
    EXPECT_EQ(SlotB(kAnimSlotKind, 6), 0);
    EXPECT_EQ(kEffectLayer2OffsetX.Get(), 0x0100);
    EXPECT_EQ(kEffectLayer1OffsetX.Get(), 0x1234);
    EXPECT_EQ(kEffectLayer2Request.Get(), 0);
}

// 0xEC 00 clears both mode bits: channel 1 returns with carry set and the pointer on the
// next byte, and the playback loop draws that byte as the slot's sprite frame.
TEST_F(PictureChannels, LeavingPictureModeSetsCarryWithThePointerOnTheNextByte) {
    Step(1, {0xEC, 0x00, 0x03}, 2);
    EXPECT_TRUE(emu::Carry());
    EXPECT_EQ(btl::kAnimScriptPtr.Get(), 0x3002);
    EXPECT_EQ(kEffectLayer1Request.Get(), 0);
}

TEST_F(PictureChannels, AfterLeavingPictureModeThePlaybackLoopDrawsTheNextFrameAsASprite) {
    Plant(0x3000, {0xEC, 0x00, 0x03, 0xFF});
    StartSlot(6, 0x3000);
    SetSlotB(kAnimSlotMode, 6, 0x03);  // both bits: channel 1 wins
    SetSlotB(kAnimSlotFrameBase, 6, 2);
    BAnimPlay();
    ASSERT_EQ(frames, 3);
    // The frame base is 2, yet the sprite shows 0x03 and not 0x05: the byte that follows the
    // switch out of picture mode is drawn without the base.
    EXPECT_EQ(Spr(log[0], kAnimSprFrame, 6), 0x03);
    EXPECT_EQ(Spr(log[0], kAnimSprShown, 6), 1);
    EXPECT_EQ(log[0].picture1[0], 0);
    EXPECT_EQ(log[0].picture2[0], 0);
}

// In a picture slot 0x7F is a command (logged as 0xFF); in a sprite slot it is a frame byte.
TEST_F(PictureChannels, SevenFIsACommandOnlyInPictureSlots) {
    for (uint32_t channel : {1u, 2u}) {
        GfxClearEffectCues();
        Step(channel, {0x7F, 0x11, 0x02}, 0);
        EXPECT_TRUE(GfxHasEffectCue(0xFF)) << channel;
    }
    // The picture steps above have logged the cue, so the log is emptied before checking that the
    // sprite slot does not log it.
    GfxClearEffectCues();
    Plant(0x3000, {0x7F, 0xFF});
    StartSlot(6, 0x3000);
    SetSlotB(kAnimSlotMode, 6, 0);
    BAnimPlay();
    EXPECT_FALSE(GfxHasEffectCue(0xFF));
    EXPECT_EQ(Spr(log[0], kAnimSprFrame, 6), 0x7F);
}

// A channel step that jumps to itself is stopped after the command budget and ends the slot
// as the channel's end byte does, scroll words included.
TEST_F(PictureChannels, ARunawayChannelStepEndsLikeTheEndByte) {
    for (uint32_t channel : {1u, 2u}) {
        SCOPED_TRACE(channel);
        EmuMapWrite16(kBtlLayerScrollTable, 0x1234);
        kEffectLayer1OffsetX.Set(0x1234);
        kEffectLayer2OffsetX.Set(0x1234);
        kEffectLayer1Request.Set(0);
        kEffectLayer2Request.Set(0);
        testing::internal::CaptureStderr();
        // The operand is the little-endian address 0x3000, the command's own position, so no frame
        // byte is ever reached.
        Step(channel, {0xFA, 0x00, 0x30}, 0);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(SlotB(kAnimSlotKind, 6), 0);
        EXPECT_EQ(kEffectLayer1Request.Get() | kEffectLayer2Request.Get(), 0);
        EXPECT_NE(said.find("animation slot 6 stopped"), std::string::npos) << said;
        EXPECT_NE(said.find("at 7F:3000"), std::string::npos) << said;
        if (channel == 1) {
            EXPECT_FALSE(emu::Carry());
            EXPECT_EQ(EmuMapRead16(kBtlLayerScrollTable), 0x0100);
            EXPECT_EQ(kEffectLayer1OffsetX.Get(), 0x0100);
            EXPECT_EQ(kEffectLayer2OffsetX.Get(), 0x1234);
        } else {
            EXPECT_EQ(kEffectLayer2OffsetX.Get(), 0x0100);
            EXPECT_EQ(kEffectLayer1OffsetX.Get(), 0x1234);
        }
    }
}

TEST_F(PictureChannels, ThePlaybackLoopPublishesEachStepAndMovesPastTheFrameByte) {
    Plant(0x3000, {0x01, 0x02, 0xFF});
    StartSlot(6, 0x3000);
    SetSlotB(kAnimSlotMode, 6, 0x02);
    // The sprite starts out shown so that the check for 0 below proves that a picture step hides
    // it.
    SetSlotB(kAnimSprShown, 6, 1);
    BAnimPlay();
    // Two frame bytes take a frame each, and the end step and the closing wait add two more.
    ASSERT_EQ(frames, 4);
    EXPECT_EQ(log[0].picture2[0], 1);
    EXPECT_EQ(log[0].picture2[5] | log[0].picture2[6] << 8, 0xE600);
    EXPECT_EQ(log[1].picture2[5] | log[1].picture2[6] << 8, 0xE800);
    EXPECT_EQ(Spr(log[0], kAnimSprShown, 6), 0);
    EXPECT_EQ(log[0].picture1[0], 0);
}

}  // namespace picture_channels_test
