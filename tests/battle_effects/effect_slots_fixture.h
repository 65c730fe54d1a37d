// Fixture of the effect slot, target and closing tests: the battle frame harness on a ROM of
// zeros and the effect host bytes back at their start.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "battle_display/frame_loop_harness.h"
#include "battle_display/frame_steps_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "wram/native.h"

namespace effect_slots_fixture {

inline constexpr uint32_t kBlockP = 0x020064B1, kBlockA = 0x02006A01, kBlockB = 0x02006F51, kBlockC = 0x020074A1;
inline constexpr uint32_t kBlocksEnd = kBlockC + 1360;
inline constexpr uint32_t kQueue = 0x02002C6E;  // the first action display record
inline constexpr uint32_t kScriptTable = 0x08000000 + (0xE207B2 - 0x800000);
// The battle text buffer and its two places in video memory (VRAM words 0x6000 and 0). Its
// 1216 bytes go through the transfer queue as two pieces: two battle frames an upload.
inline constexpr uint32_t kTextBuffer = 0x0200A954, kTextBytes = 1216;
inline constexpr uint32_t kTextVram = 0x0600C000, kTextVramLow = 0x06000000;
inline constexpr int kTextUploadFrames = 2;

class EffectSlotsTest : public frame_loop_harness::FrameLoopTestOn<frame_steps_test::FrameStepsRomTest> {
protected:
    void SetUp() override {
        FrameLoopTestOn::SetUp();
        savedFlags_ = BattleDisplayFlags;
        onAnimPlay = nullptr;
        insideFrame = &SeeAnimPlay;
        Restart();
    }
    void TearDown() override {
        onAnimPlay = nullptr;
        BattleDisplayFlags = savedFlags_;
        FrameLoopTestOn::TearDown();
    }
    // `see` runs in the first frame of every play of the animation player (the slots stepped
    // once, or none running); the slots are freed after it, so the player ends with the next
    // frame. A play is told by the animation figure flag, which the player zeroes as it
    // starts: the fixture keeps a mark in it between plays (no script here raises it).
    static void OnAnimPlay(void (*see)()) {
        onAnimPlay = see;
        ArmPlayMark();
    }
    static void SeeAnimPlay() {
        if (onAnimPlay == nullptr || seeing || wram::kAnimationFigureFlag.Get() == kPlayMarkArmed) return;
        seeing = true;
        onAnimPlay();
        for (uint32_t x = 0; x <= 0x540; x += 16) EmuMapWrite8(0x02006A01 + x, 0);
        ArmPlayMark();
        seeing = false;
    }
    static void ArmPlayMark() { wram::kAnimationFigureFlag.Set(kPlayMarkArmed); }
    static constexpr uint8_t kPlayMarkArmed = 0xA5;
    static inline void (*onAnimPlay)() = nullptr;
    static inline bool seeing = false;
    // Work RAM cleared and the host bytes back at their start, for the next case of a table.
    void Restart() {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        BattleDisplayFlags = savedFlags_;
        BattleEffectIsSummon = 0;
        BattleEffectLayerBits = 0;
        BattleMonsterFlipFlag = 0;
        BattleEffectBg1SizeFlag = 0;
        MagicLayoutNumber = 0;
        EffectSubjectCode = 0;
        FlbEffectAnchors = {};
        SetW(0x02000078, 0x2C6E);
        ArmPlayMark();
    }

    // Animation m's table entry points at `address` in bank 0xE2, whose byte 0 is `head`.
    static void PlantScript(uint32_t m, uint16_t address, uint8_t head) {
        PlantWord(kScriptTable + 2 * m, address);
        EmuMapWrite8(0x08000000 + (0xE20000 - 0x800000) + address, head);
    }
    static void PlantWord(uint32_t a, uint16_t v) {
        EmuMapWrite8(a, v & 0xFF);
        EmuMapWrite8(a + 1, v >> 8);
    }
    static uint8_t SlotA(uint32_t x, uint32_t k) { return B(kBlockA + x + k); }
    static uint8_t SlotB(uint32_t x, uint32_t k) { return B(kBlockB + x + k); }
    static uint8_t SlotC(uint32_t x, uint32_t k) { return B(kBlockC + x + k); }
    static uint16_t SlotAW(uint32_t x, uint32_t k) { return W(kBlockA + x + k); }
    static uint16_t SlotBW(uint32_t x, uint32_t k) { return W(kBlockB + x + k); }
    // The offsets of the slots whose state byte is set.
    static std::vector<uint32_t> ActiveSlots() {
        std::vector<uint32_t> out;
        for (uint32_t x = 0; x <= 0x540; x += 16)
            if (B(kBlockA + x)) out.push_back(x);
        return out;
    }
    static void At(uint32_t x) { emu::Put<16>(emu::kX, x); }
    // Video memory at `vram` marked, so that only an upload of the text buffer matches it.
    static void MarkTextVram(uint32_t vram) { Fill(vram, kTextBytes, 0x5A); }
    static bool TextBufferIn(uint32_t vram) {
        const std::vector<uint8_t> text = Bytes(kTextBuffer, kTextBytes);
        return text != std::vector<uint8_t>(kTextBytes, 0x5A) && Bytes(vram, kTextBytes) == text;
    }

private:
    BattleDisplayFlagsState savedFlags_{};
};

}  // namespace effect_slots_fixture
