// Battle messages and small effect routines: the message wait with nothing to show, the
// message tile buffer cleared and sent whole, the magic effect start that does not play,
// the head action record cleared, and the empty native hook.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/attack_step_trace.h"
#include "battle_effects/display_commands_fixture.h"
#include "battle_effects/effect_frames_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace battle_message_routines_test {

using namespace attack_step_trace;
using display_commands_fixture::Vram;

constexpr uint32_t kTileBuffer = 0x0200E314, kTileBufferBytes = 1024;
constexpr uint32_t kUploadAddress = 0x0200E994, kTransferCount = 0x02000036;
constexpr uint32_t kHoldSkip = 0x0200E9CA, kLayoutByte = 0x0200007A;
constexpr uint32_t kEffectRow = 0x02006246, kEffectNumber = 0x0200623D;

using MessageRoutines = AttackStepTrace;

TEST_F(MessageRoutines, AMessageWithNothingToShowStillWaitsTwoFramesAndClearsTheSkip) {
    SetB(kHoldSkip, 1);
    SetB(kLayoutByte, 0x40);
    static std::vector<uint8_t> skipAtFrames;
    skipAtFrames.clear();
    // One value is logged per frame, so two entries mean two frames were waited, and a 0 in the
    // first means the skip byte was cleared before the wait began.
    insideFrame = [] { skipAtFrames.push_back(B(kHoldSkip)); };
    const uint32_t values = EmuValueStackIndex();
    emu::Put<16>(emu::kA, 0x1234);
    BFxShowBattleMessage();
    EXPECT_EQ(skipAtFrames, (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(B(kLayoutByte), 0);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0);
    // The value stack must be back at its earlier index, so whatever the routine pushes it also
    // takes off.
    EXPECT_EQ(EmuValueStackIndex(), values);
}

TEST_F(MessageRoutines, TheTileBufferIsClearedAndSentAsExactly1024Bytes) {
    // Two guard bytes on each side of the buffer make up the extra 4; they must keep 0x5A, which
    // catches a clear that starts early or ends late.
    Fill(kTileBuffer - 2, kTileBufferBytes + 4, 0x5A);
    emu::Put<16>(emu::kA, 0xFFFF);
    BFxClearMessageTileBuffer();
    EXPECT_EQ(Bytes(kTileBuffer, kTileBufferBytes), std::vector<uint8_t>(kTileBufferBytes, 0));
    EXPECT_EQ(Bytes(kTileBuffer - 2, 2), (std::vector<uint8_t>{0x5A, 0x5A}));
    EXPECT_EQ(Bytes(kTileBuffer + kTileBufferBytes, 2), (std::vector<uint8_t>{0x5A, 0x5A}));
    EXPECT_EQ(emu::Get<16>(emu::kA), 0);
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x0100);

    // Whatever part holds text, the whole buffer goes to the word address at 0x0200E994.
    for (uint32_t i = 0; i < kTileBufferBytes; ++i) SetB(kTileBuffer + i, static_cast<uint8_t>(i * 7 + 1));
    // The target is filled two bytes past the transfer length, so the 0xEE after the copy shows
    // that it stopped at 1024 bytes.
    Fill(Vram(0x5000), kTileBufferBytes + 2, 0xEE);
    SetW(kUploadAddress, 0x5000);
    BFxUploadMessageTileBuffer();
    // Neighbouring source bytes differ by 7, so a copy shifted by a byte would not compare equal.
    EXPECT_EQ(Bytes(Vram(0x5000), kTileBufferBytes), Bytes(kTileBuffer, kTileBufferBytes));
    EXPECT_EQ(B(Vram(0x5000) + kTileBufferBytes), 0xEE);
    EXPECT_EQ(W(kTransferCount), 0x0400);
    // The upload is complete on return without any frame having been waited for.
    EXPECT_EQ(frames, 0);
}

TEST_F(MessageRoutines, AMagicEffectStartsFromTheBaseWithoutPlaying) {
    // The base is a byte offset into the magic table: 285 * 15 = 4275, which divided by 15 gives
    // layout number 285 again.
    for (const uint16_t base : {uint16_t{0}, uint16_t{285 * 15}}) {
        SCOPED_TRACE(base);
        Plant(3, 0, 0, {0x00, 1, 0x01, 0x00});
        SetB(kStepActive, 4);
        SetB(kEffectNumber, 0x77);
        SetW(kEffectBase, base);
        // A is nonzero on purpose: the effect number must still become 0, and the layout must come
        // from the base alone.
        emu::Put<16>(emu::kA, 0x0505);
        BFxStartMagicEffect();
        EXPECT_EQ(B(kStepActive), 0);
        EXPECT_EQ(MagicLayoutNumber, base / 15) << "row 0 of the base";
        EXPECT_EQ(B(kEffectNumber), 0);
        // The expected row starts as 0xFF, the filler of the registered table, and is replaced
        // when the fixture lists that row. Only the first 14 of a row's 15 bytes are compared.
        std::vector<uint8_t> row(14, 0xFF);
        for (const auto& r : effect_frames_fixture::kMagicRows)
            if (r.number == base / 15) row.assign(r.bytes, r.bytes + 14);
        EXPECT_EQ(Bytes(kEffectRow, 14), row);
        EXPECT_FALSE(ActiveSlots().empty()) << "set up";
        // The player callback is what fills `plays`, so an empty log beside active slots shows
        // that the effect was prepared but not handed on.
        EXPECT_TRUE(plays.empty()) << "not played";
    }
}

TEST_F(MessageRoutines, OnlyTheHeadActionRecordIsCleared) {
    // The fill covers the 16-byte head record and the 32 bytes behind it, which must keep 0x66.
    Fill(kRecord, 48, 0x66);
    emu::Put<16>(emu::kA, 0x1234);
    BFxClearActionDisplayRecord();
    EXPECT_EQ(Bytes(kRecord, 16), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(Bytes(kRecord + 16, 32), std::vector<uint8_t>(32, 0x66));
    EXPECT_EQ(emu::Get<16>(emu::kA), 0);
    EXPECT_EQ(emu::Get<16>(emu::kX), 16);
}

TEST_F(MessageRoutines, TheEmptyNativeHookLeavesRegistersFlagsAndStacks) {
    emu::Put<16>(emu::kA, 0x1357);
    emu::Put<16>(emu::kX, 0x2468);
    emu::Sec();
    // The snapshot has to follow the register and carry set-up, because those calls may themselves
    // change the flags being compared.
    const uint32_t flags = EmuFlags, zero = EmuZeroSource, stack = EmuStackPointer, values = EmuValueStackIndex();
    BFxEmptyNativeHook();
    EXPECT_EQ(EmuFlags, flags);
    EXPECT_EQ(EmuZeroSource, zero);
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(EmuValueStackIndex(), values);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0x1357);
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x2468);
}

}  // namespace battle_message_routines_test
