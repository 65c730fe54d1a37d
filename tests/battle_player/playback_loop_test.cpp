/*
 * Runs the battle animation player's whole loop over planted scripts and checks what each
 * displayed frame contains and how many frames pass. StartSlot arms a slot with a script address
 * and, where given, its reload and current wait; BAnimPlay then counts waits down, runs the steps
 * that are due and waits a frame, until no counted slot is left. The fixture logs the sprite and
 * picture records of each frame, with log[0] belonging to the first, and the inside hook looks at
 * live state while frames holds the current number. Hold flags, the layer records and the scroll
 * words are shared by the slots, so several tests load them beforehand and check what the run
 * leaves.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle_player/anim_frame_log.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace playback_loop_test {

using anim_frame_log::AnimPlayerTest;
using anim_frame_log::LogBytes;
using namespace wram;

class PlaybackLoop : public AnimPlayerTest {};

TEST_F(PlaybackLoop, AnEndInTheFirstStepCostsTwoFrameWaits) {
    Plant(0x1000, {0xFF});
    StartSlot(5, 0x1000);
    SetSlotB(kAnimSprShown, 5, 1);
    BAnimPlay();
    // The slot is still counted in the pass that ends it, which costs one frame; the next pass
    // finds nothing running and waits once more before the player returns.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(SlotB(kAnimSlotKind, 5), 0);
    EXPECT_EQ(SlotB(kAnimSprShown, 5), 0);
    EXPECT_EQ(SlotW(kAnimSlotScriptAddr, 5), 0x1000) << "an end writes nothing back";
}

TEST_F(PlaybackLoop, WaitZeroCountsAs256BeforeTheFirstStep) {
    Plant(0x1000, {0x05, 0xFF});
    StartSlot(0, 0x1000, 1, 0);
    BAnimPlay();
    // The wait of 0 wraps through 255, so the first step falls in frame 256. The end step in frame
    // 257 and the closing wait bring the total to 258.
    ASSERT_EQ(frames, 258);
    EXPECT_EQ(Spr(log[254], kAnimSprShown, 0), 0);
    EXPECT_EQ(Spr(log[255], kAnimSprShown, 0), 1) << "first step in frame 256";
    EXPECT_EQ(Spr(log[255], kAnimSprFrame, 0), 0x05);
}

TEST_F(PlaybackLoop, FrameBytesFillTheSpriteRecordAndTheBaseShiftsAllBut1F) {
    Plant(0x2000, {0x1F, 0x7E, 0x10, 0xFF});
    StartSlot(84, 0x2000);
    SetSlotB(kAnimSlotFrameBase, 84, 5);
    SetSlotB(kAnimSlotTileBase, 84, 0x40);
    SetSlotW(kAnimSlotX, 84, 0x0100);
    SetSlotW(kAnimSlotOffsetX, 84, 0xFFF0);
    SetSlotW(kAnimSlotY, 84, 0x0050);
    SetSlotW(kAnimSlotOffsetY, 84, 0x0003);
    SetSlotB(kAnimSlotFlip, 84, 0x40);
    SetSlotB(kAnimSlotMode, 84, 0x34);  // priority bits 4-5 and a bit that is not copied
    SetSlotB(kAnimSlotPalette, 84, 0x06);
    BAnimPlay();
    ASSERT_EQ(frames, 5);
    // With a base of 5, 0x1F stays as it is, 0x7E + 5 = 0x83 loses its top bit and becomes 0x03,
    // and 0x10 becomes 0x15.
    const std::vector<uint8_t> shown = {0x1F, 0x03, 0x15};
    for (uint32_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Spr(log[i], kAnimSprFrame, 84), shown[i]);
        EXPECT_EQ(Spr(log[i], kAnimSprShown, 84), 1);
    }
    EXPECT_EQ(Spr(log[0], kAnimSprTileBase, 84), 0x40);
    // The offset 0xFFF0 acts as -16: 0x0100 + 0xFFF0 wraps in 16 bits to 0x00F0.
    EXPECT_EQ(SprW(log[0], kAnimSprX, 84), 0x00F0);
    EXPECT_EQ(SprW(log[0], kAnimSprY, 84), 0x0053);
    EXPECT_EQ(Spr(log[0], kAnimSprFlip, 84), 0x40);
    // The priority bits 0x30 from the mode and the palette value 0x06 share this byte, which gives
    // 0x36.
    EXPECT_EQ(Spr(log[0], kAnimSprPrioPal, 84), 0x36);
}

TEST_F(PlaybackLoop, WriteBackMovesTheAddressPastTheFrameByteAndNeverTheBank) {
    // The frame byte sits on the last address of the bank, so the script goes on at 0x0000 of the
    // same bank, where the end byte is planted. A carry into the bank would make the player read
    // elsewhere.
    Plant(0xFFFF, {0x02});
    Plant(0x0000, {0xFF});
    StartSlot(1, 0xFFFF);
    inside = [] {
        if (frames == 1) {
            EXPECT_EQ(SlotW(kAnimSlotScriptAddr, 1), 0x0000);
            EXPECT_EQ(SlotB(kAnimSlotScriptBank, 1), anim_frame_log::kScriptBank);
        }
    };
    BAnimPlay();
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(SlotB(kAnimSlotKind, 1), 0);
}

TEST_F(PlaybackLoop, HeldNormalSlotsAreNeitherCountedNorCountedDown) {
    Plant(0x1000, {0x01, 0x01, 0xFF});
    // Both slots have a wait of 5. Finding it unchanged shows that the hold skips the countdown
    // altogether and does not merely suppress the step.
    StartSlot(3, 0x1000, 1, 5);
    StartSlot(79, 0x1000, 1, 5);
    Plant(0x1100, {0xFF});
    StartSlot(81, 0x1100);
    btl::kAnimHoldNormalSlots.Set(1);
    BAnimPlay();
    // Only slot 81 is counted, and its end in the first step costs the usual two frames. Had the
    // held slots counted, the run could not finish while they are still in use.
    EXPECT_EQ(frames, 2);
    for (uint32_t n : {3u, 79u}) {
        EXPECT_EQ(SlotB(kAnimSlotWait, n), 5) << n;
        EXPECT_EQ(SlotB(kAnimSlotKind, n), 1) << n;
    }
    EXPECT_EQ(SlotB(kAnimSlotKind, 81), 0);

    // The flag is set again so that the second run does not depend on what the first one left in
    // it. Slots 3 and 79 are still in use here, yet they do not keep the player running.
    btl::kAnimHoldNormalSlots.Set(1);
    frames = 0;
    BAnimPlay();
    EXPECT_EQ(frames, 1) << "no priority slot running: one frame";
}

TEST_F(PlaybackLoop, AHeldPictureSlotCountsReloadsHidesAndKeepsItsPointer) {
    Plant(0x1000, {0x03, 0xFF});
    for (uint32_t channel : {1u, 2u}) {
        SCOPED_TRACE(channel);
        log.clear();
        frames = 0;
        // The reload is 3 and the current wait 1, so the step falls due in the first frame and the
        // reload can be seen as 3.
        StartSlot(10, 0x1000, 3, 1);
        SetSlotB(kAnimSlotMode, 10, static_cast<uint8_t>(channel));
        SetSlotB(kAnimSprShown, 10, 1);
        (channel == 1 ? kFigureEffectCounter : kLayer2SlotsHeld).Set(1);
        inside = [] {
            if (frames == 1) {
                EXPECT_EQ(SlotB(kAnimSlotWait, 10), 3) << "reloaded";
                EXPECT_EQ(SlotB(kAnimSprShown, 10), 0);
                EXPECT_EQ(SlotW(kAnimSlotScriptAddr, 10), 0x1000);
                EXPECT_EQ(kAnimActiveCount.Get(), 1) << "counted";
                EXPECT_EQ(kEffectLayer1Request.Get() | kEffectLayer2Request.Get(), 0);
                // A held picture slot stays counted and its pointer never moves on, so the hook
                // must free it or the loop would not end.
                SetSlotB(kAnimSlotKind, 10, 0);
            }
        };
        BAnimPlay();
        EXPECT_EQ(frames, 2);
        kFigureEffectCounter.Set(0);
        kLayer2SlotsHeld.Set(0);
    }
}

TEST_F(PlaybackLoop, TheEndPutsPicturesScrollWordsAndEffectSwitchesAtRest) {
    Plant(0x1000, {0xFF});
    StartSlot(0, 0x1000);
    // Filling the whole 12-byte records with nonzero bytes shows that the end clears every byte,
    // not just the request.
    for (uint32_t i = 0; i < 12; ++i) {
        EmuMapWrite8(kEffectLayer1Request.address + i, 0xAA);
        EmuMapWrite8(kEffectLayer2Request.address + i, 0xBB);
    }
    EmuMapWrite16(kBtlLayerScrollTable, 0x1234);
    kEffectLayer1OffsetX.Set(0x1234);
    kEffectLayer1OffsetY.Set(0x1234);
    kEffectLayer2OffsetX.Set(0x1234);
    kEffectLayer2OffsetY.Set(0x1234);
    kAnimKeepFigureOrder.Set(1);
    kMonstersAlwaysDrawn.Set(1);
    BattleDisplayFlags.window0Request = 1;
    BattleDisplayFlags.effectFlagA = 1;
    const uint32_t values = EmuValueStackIndex();
    BAnimPlay();
    EXPECT_EQ(LogBytes(kEffectLayer1Request.address, 12), std::vector<uint8_t>(12, 0));
    EXPECT_EQ(LogBytes(kEffectLayer2Request.address, 12), std::vector<uint8_t>(12, 0));
    // The x words come to rest at 0x0100 and the y words at 0.
    EXPECT_EQ(EmuMapRead16(kBtlLayerScrollTable), 0x0100);
    EXPECT_EQ(kEffectLayer1OffsetX.Get(), 0x0100);
    EXPECT_EQ(kEffectLayer2OffsetX.Get(), 0x0100);
    EXPECT_EQ(kEffectLayer1OffsetY.Get(), 0);
    EXPECT_EQ(kEffectLayer2OffsetY.Get(), 0);
    EXPECT_EQ(kAnimKeepFigureOrder.Get(), 0);
    EXPECT_EQ(kMonstersAlwaysDrawn.Get(), 0);
    EXPECT_EQ(BattleDisplayFlags.window0Request, 0);
    EXPECT_EQ(BattleDisplayFlags.effectFlagA, 0);
    EXPECT_EQ(EmuValueStackIndex(), values) << "native hooks leave the value stack as found";
}

// The start's native hook leaves the flags and the value stack as it found them: the first
// frame, with no slot running, sees them unchanged.
TEST_F(PlaybackLoop, TheStartsNativeHookLeavesFlagsAndValueStackAsFound) {
    EmuFlags = 0x03;
    EmuZeroSource = 0x5A;
    // The hook's lambda captures nothing, so a local it reads has to be static.
    static uint32_t values;
    values = EmuValueStackIndex();
    inside = [] {
        if (frames == 1) {
            EXPECT_EQ(EmuFlags, 0x03u);
            EXPECT_EQ(EmuZeroSource, 0x5Au);
            EXPECT_EQ(EmuValueStackIndex(), values);
        }
    };
    BAnimPlay();
    EXPECT_EQ(frames, 1);
}

// The start takes the figures' attribute snapshot that the tint opcodes restore from: the
// four party attribute bytes, then the monster display flag bytes.
TEST_F(PlaybackLoop, TheStartSnapshotsTheFigureAttributes) {
    // The filler 0xEE differs from all the expected values, so a byte the snapshot misses shows
    // up.
    for (uint32_t k = 0; k < 14; ++k) EmuMapWrite8(kFigureAttributeSnapshot + k, 0xEE);
    for (uint32_t p = 0; p < 4; ++p) EmuMapWrite8(kMemberStatus + 32 * p, 0x20 + p);
    // Monster flags lie two bytes apart and party attributes 32 apart; the snapshot packs both
    // into 4 + 10 = 14 consecutive bytes.
    for (uint32_t k = 0; k < 10; ++k) EmuMapWrite8(kMonsterDisplayFlags + 2 * k, 0x30 + k);
    BAnimPlay();
    EXPECT_EQ(LogBytes(kFigureAttributeSnapshot, 14),
              (std::vector<uint8_t>{0x20, 0x21, 0x22, 0x23, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39}));
}

// 0x9D ends the step through the yield byte with its first frame for a target facing the
// normal way: the command leaves the pointer on that operand, one byte further back than
// an ordinary command, so the step's two increments land after both operands.
TEST_F(PlaybackLoop, AYieldedFrameEndsTheStepOneByteFurtherBack) {
    Plant(0x1000, {0x9D, 0x12, 0x34, 0x05, 0xFF});
    StartSlot(2, 0x1000);
    SetSlotB(kAnimSlotFrameBase, 2, 1);
    SetSlotB(kAnimSlotTarget, 2, 0x01);
    inside = [] {
        if (frames == 1) {
            // The command leaves the pointer at 0x1001, and the two increments bring it to 0x1003,
            // the byte 0x05. The unused operand 0x34 is therefore never taken for a frame.
            EXPECT_EQ(SlotW(kAnimSlotScriptAddr, 2), 0x1003);
            EXPECT_EQ(btl::kAnimYieldFlag.Get(), 0);
        }
    };
    BAnimPlay();
    ASSERT_EQ(frames, 4);
    // The base applies to a yielded frame too: 0x12 + 1 = 0x13, just as the ordinary byte 0x05
    // becomes 0x06 in the next frame.
    EXPECT_EQ(Spr(log[0], kAnimSprFrame, 2), 0x13);
    EXPECT_EQ(Spr(log[0], kAnimSprShown, 2), 1);
    EXPECT_EQ(Spr(log[1], kAnimSprFrame, 2), 0x06);
}

// A jump to itself never reaches a frame byte: the step is stopped after the command budget,
// the slot ended as the end byte ends it, and the stop reported with slot and address.
TEST_F(PlaybackLoop, AStepThatNeverReachesAFrameByteIsEndedAsTheEndByteEndsIt) {
    PlantScript(0x1000, {"self: cmd FA @self"});
    StartSlot(7, 0x1000);
    SetSlotB(kAnimSprShown, 7, 1);
    testing::internal::CaptureStderr();
    BAnimPlay();
    const std::string said = testing::internal::GetCapturedStderr();
    // Two frames is the same cost as a real end byte in the first step, so the forced stop does
    // not prolong the run.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(SlotB(kAnimSlotKind, 7), 0);
    EXPECT_EQ(Spr(log[0], kAnimSprShown, 7), 0);
    EXPECT_NE(said.find("animation slot 7 stopped"), std::string::npos) << said;
    EXPECT_NE(said.find("at 7F:1000"), std::string::npos) << said;
}

}  // namespace playback_loop_test
