// The colour and layer effect commands run as the player's fetch runs them: the command's
// bytes planted in work-RAM bank 0x7F, A = the command byte, X = the slot, then
// BAnimRunCommand; the pointer is then on the command's last byte. Beside it: palettes whose
// every colour tells its number, wave shapes whose every word tells its table and index, and
// texture slot 4 holding a small paletted picture (or none) for the colour-cycle phase.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "battle_anim/anim_command_driver.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "render/battle_bg.h"
#include "render/texture_slots.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace colour_effects_fixture {

inline constexpr uint32_t kScript = 0x1000;
inline constexpr uint32_t kSlot = 0x0230;  // slot 35

inline constexpr uint32_t WorkColour(uint32_t n) { return wram::kBattleWorkPalette + 2 * n; }
inline constexpr uint32_t BaseColour(uint32_t n) { return wram::kBattleSavedPalette + 2 * n; }
// The colour that marks colour n of the palettes.
inline constexpr uint16_t Mark(uint32_t n) { return static_cast<uint16_t>(0x1000 + n); }

// Word i of wave shape table n, as the fixture fills the shapes.
inline constexpr uint16_t ShapeWord(uint32_t table, uint32_t i) { return static_cast<uint16_t>(table << 8 | i); }

class ColourEffectsTest : public anim_command_driver::AnimOpcodeTest {
protected:
    void SetUp() override {
        AnimOpcodeTest::SetUp();
        savedBg_ = *GfxGetBattleBgManager();
        savedPicture_ = *GfxGetTextureSlot(4);
        *GfxGetTextureSlot(4) = TextureSlot{};
        GfxGetTextureSlot(4)->number = 4;
        GfxGetTextureSlot(4)->texture = -1;
    }
    void TearDown() override {
        std::free(palette_);
        palette_ = nullptr;
        *GfxGetTextureSlot(4) = savedPicture_;
        *GfxGetBattleBgManager() = savedBg_;
        AnimOpcodeTest::TearDown();
    }

    // The command at kScript run for `slot`; answers how many bytes past the command byte the
    // pointer ended (the command's operand count).
    static uint32_t Run(const std::vector<uint8_t>& bytes, uint32_t slot = kSlot) {
        anim_command_driver::PlaceScript(kScript, bytes);
        anim_command_driver::SetPointer(kScript);
        EmuRegisterFileHost()[kEmuRegWidthBits] = 0;
        EmuRegisterFileHost()[kEmuRegWidthBits + 1] = 0;
        emu::Put<16>(emu::kA, bytes[0]);
        emu::Put<16>(emu::kX, slot);
        BAnimRunCommand();
        EXPECT_EQ(emu::Get<16>(emu::kX), slot) << "X = the slot on return";
        return anim_command_driver::PointerOffset() - kScript;
    }

    static void MarkPalettes() {
        for (uint32_t n = 0; n < 256; ++n) {
            EmuMapWrite16(WorkColour(n), Mark(n));
            EmuMapWrite16(BaseColour(n), Mark(n));
        }
    }
    // Colours n of the work palette from `first`, `count` of them.
    static std::vector<uint16_t> Work(uint32_t first, uint32_t count) {
        std::vector<uint16_t> out;
        for (uint32_t n = first; n < first + count; ++n) out.push_back(EmuMapRead16(WorkColour(n)));
        return out;
    }
    static std::vector<uint16_t> Base(uint32_t first, uint32_t count) {
        std::vector<uint16_t> out;
        for (uint32_t n = first; n < first + count; ++n) out.push_back(EmuMapRead16(BaseColour(n)));
        return out;
    }
    static std::vector<uint16_t> Marks(std::initializer_list<uint32_t> colours) {
        std::vector<uint16_t> out;
        for (uint32_t n : colours) out.push_back(Mark(n));
        return out;
    }

    static void FillWaveShapes() {
        for (uint32_t table = 0; table < 8; ++table)
            for (uint32_t i = 0; i < 32; ++i) EmuMapWrite16(wram::kStandardWaveTables + 64 * table + 2 * i, ShapeWord(table, i));
    }

    // Texture slot 4 holds a 2 x 2 paletted picture with a working palette of 256 entries.
    void GivePictureAPalette() {
        palette_ = static_cast<uint8_t*>(std::calloc(1024, 1));
        GfxGetTextureSlot(4)->workingPalette = palette_;
        GfxGetTextureSlot(4)->width = 2;
        GfxGetTextureSlot(4)->height = 2;
    }
    const uint8_t* PictureColour(uint32_t n) const { return palette_ + 4 * n; }

private:
    BattleBgManager savedBg_{};
    TextureSlot savedPicture_{};
    uint8_t* palette_ = nullptr;
};

}  // namespace colour_effects_fixture
