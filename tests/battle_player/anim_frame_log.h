// The animation player's frame wait seen from the test: every emulated frame end logs the
// sprite records and both picture channel records as they stand, and may run a host-side
// step inside the frame. Scripts are planted in work-RAM bank 0x7F below its picture blocks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "../../tools/anim_script_asm.h"
#include "battle_display/frame_loop_harness.h"
#include "machine/bank.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace anim_frame_log {

inline constexpr uint32_t kScriptBank = 0x7F;

struct FrameRecord {
    std::vector<uint8_t> sprites;   // the sprite plane, 85 x 16 bytes
    std::vector<uint8_t> picture1;  // 12 bytes
    std::vector<uint8_t> picture2;
    std::vector<uint8_t> kinds;     // kAnimSlotKind of every slot
};

inline std::vector<uint8_t> LogBytes(uint32_t address, uint32_t count, uint32_t stride = 1) {
    std::vector<uint8_t> out;
    for (uint32_t i = 0; i < count; ++i) out.push_back(EmuMapRead8(address + i * stride));
    return out;
}

class AnimPlayerTest : public frame_loop_harness::FrameLoopTestOn<frame_steps_test::FrameStepsTest> {
protected:
    void SetUp() override {
        FrameLoopTestOn::SetUp();
        log.clear();
        inside = nullptr;
        insideFrame = &Record;
    }

    static void Record() {
        log.push_back({LogBytes(wram::kAnimSlotPlaneA, wram::kAnimSlotPlaneBytes),
                       LogBytes(wram::kEffectLayer1Request.address, 12), LogBytes(wram::kEffectLayer2Request.address, 12),
                       LogBytes(wram::kAnimSlotKind, wram::kAnimSlotCount, 16)});
        if (inside != nullptr) inside();
    }

    static uint32_t At(uint32_t offset) { return EmuBankToRegionBase(kScriptBank) + (offset & 0xFFFF); }
    static void Plant(uint32_t offset, const std::vector<uint8_t>& bytes) {
        animasm::PlantBytes(kScriptBank, offset, bytes);
    }
    // A player script assembled at `offset` of the script bank (labels are its addresses)
    // and planted; a refused script throws, naming its line.
    static animasm::Program PlantScript(uint32_t offset, std::initializer_list<std::string_view> lines) {
        return animasm::AssembleAndPlant(kScriptBank, offset, lines);
    }
    // Slot n running the script at `offset`, stepping every `frameTime` frames, first after
    // `wait` frames.
    static void StartSlot(uint32_t n, uint32_t offset, uint8_t frameTime = 1, uint8_t wait = 1) {
        const uint32_t x = n * 16;
        EmuMapWrite8(wram::kAnimSlotKind + x, 1);
        EmuMapWrite16(wram::kAnimSlotScriptAddr + x, offset & 0xFFFF);
        EmuMapWrite8(wram::kAnimSlotScriptBank + x, kScriptBank);
        EmuMapWrite8(wram::kAnimSlotFrameTime + x, frameTime);
        EmuMapWrite8(wram::kAnimSlotWait + x, wait);
    }
    static uint8_t SlotB(uint32_t field, uint32_t n) { return EmuMapRead8(field + n * 16); }
    static uint16_t SlotW(uint32_t field, uint32_t n) { return EmuMapRead16(field + n * 16); }
    static void SetSlotB(uint32_t field, uint32_t n, uint8_t v) { EmuMapWrite8(field + n * 16, v); }
    static void SetSlotW(uint32_t field, uint32_t n, uint16_t v) { EmuMapWrite16(field + n * 16, v); }
    // A sprite-record byte of slot n in a logged frame.
    static uint8_t Spr(const FrameRecord& r, uint32_t field, uint32_t n) {
        return r.sprites[field - wram::kAnimSlotPlaneA + n * 16];
    }
    static uint16_t SprW(const FrameRecord& r, uint32_t field, uint32_t n) {
        return static_cast<uint16_t>(Spr(r, field, n) | Spr(r, field + 1, n) << 8);
    }

    static inline std::vector<FrameRecord> log;
    static inline void (*inside)() = nullptr;
};

}  // namespace anim_frame_log
