// Fixture of the effect row, layer and frame tests: work RAM cleared and put back, a ROM
// image of zeros with planted animation headers, frame cell lists and palette rows, and
// the six telling rows of the effect tables registered. Neighbours that are still pending
// get stand-ins that leave in memory what the real routines leave, so the tests observe
// memory alone.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/flb_effects.h"
#include "support/effect_piece_lists.h"
#include "support/rom_image.h"
#include "support/test_paths.h"

namespace effect_frames_fixture {

inline constexpr uint32_t kHeaders = 0x0863E81B;      // 6 bytes an animation
inline constexpr uint32_t kEarlyOffsets = effect_piece_lists::kEarlyOffsets;
inline constexpr uint32_t kPaletteRows = 0x086E6000;   // 16 bytes a row
inline constexpr uint32_t kTilemapA = 0x0201C400;
inline constexpr uint32_t kTilemapB = 0x0201E400;
inline constexpr uint32_t kSprites1 = 0x0200CE14;
inline constexpr uint32_t kSprites2 = 0x0200D894;

// The telling rows: magic 0, 1, 284, 285, 286 and summon 0.
struct TellingRow {
    uint32_t number;
    uint8_t bytes[15];
};
inline constexpr TellingRow kMagicRows[] = {
    {0, {0xC1, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x38, 0x00, 0x00, 0x16, 0x25, 0xFF, 0xFF, 0x10, 0x01}},
    {1, {0xDC, 0x00, 0xDD, 0x80, 0xFF, 0xFF, 0x52, 0x56, 0x00, 0x17, 0x1B, 0xFF, 0xFF, 0x10, 0x02}},
    {284, {0xFF, 0xFF, 0x73, 0x00, 0xFF, 0xFF, 0x00, 0x08, 0x00, 0x01, 0x0F, 0xFF, 0xFF, 0x10, 0x01}},
    {285, {0x75, 0x80, 0x74, 0x00, 0xFF, 0xFF, 0x0C, 0x0C, 0x00, 0x02, 0x11, 0x75, 0x00, 0x10, 0x01}},
    {286, {0x76, 0x80, 0x77, 0x00, 0xFF, 0xFF, 0xC5, 0xC5, 0x00, 0x03, 0x12, 0x76, 0x00, 0x10, 0x01}},
};
inline constexpr TellingRow kSummonRow0 = {0, {0xFD, 0x80, 0xFC, 0x00, 0xFB, 0x00, 0x0A, 0x7B, 0x86, 0x0E, 0x38, 0xFD, 0x80, 0x10, 0x01}};

// Magic rows 0-286 (the untold ones all 0xFF: no animations) and summon row 0.
inline void RegisterTellingRows() {
    std::vector<uint8_t> magic(287 * 15, 0xFF);
    for (const TellingRow& r : kMagicRows) std::copy(std::begin(r.bytes), std::end(r.bytes), magic.begin() + 15 * r.number);
    std::vector<uint8_t> summon(std::begin(kSummonRow0.bytes), std::end(kSummonRow0.bytes));
    BFxSetEffectTableData(magic.data(), magic.size(), summon.data(), summon.size());
}

class EffectFramesTest : public frame_steps_test::FrameStepsRomTest {
protected:
    void SetUp() override {
        FrameStepsRomTest::SetUp();
        RegisterTellingRows();
        MagicLayoutNumber = 0;
        BattleEffectIsSummon = 0;
        BattleEffectLayerBits = 0;
        FlbEffectMirror = 1;
    }
    void TearDown() override {
        GfxEndFlbEffect();
        BFxSetEffectTableData(nullptr, 0, nullptr, 0);
        FrameStepsRomTest::TearDown();
    }
    static void PlantHeader(uint32_t animation, uint8_t count, uint16_t firstFrame, uint8_t x = 0, uint8_t y = 0) {
        const uint32_t a = kHeaders + 6 * (animation & 0x7FFF);
        RomImageSandbox::At(a) = count;
        RomImageSandbox::At(a + 2) = firstFrame & 0xFF;
        RomImageSandbox::At(a + 3) = firstFrame >> 8;
        RomImageSandbox::At(a + 4) = x;
        RomImageSandbox::At(a + 5) = y;
    }
    // Frames first, first + 1, ...: each its list of cells (two bytes each), back to back
    // from bank offset 0x1000 of the frame's bank.
    static void PlantFrames(uint32_t first, const std::vector<std::vector<uint8_t>>& frames) {
        effect_piece_lists::Plant(first, frames, 0x1000);
    }
    static void SetA(uint32_t a) { emu::Put<16>(emu::kA, a); }
    static uint32_t A() { return emu::Get<16>(emu::kA); }
    static uint32_t X() { return emu::Get<16>(emu::kX); }
    static uint32_t Y() { return emu::Get<16>(emu::kY); }
};

// A data folder (obb/) with the layout effect files of one effect, current while it lives.
class EffectLayoutFiles {
public:
    EffectLayoutFiles() : old_(std::filesystem::current_path()) {
        char pattern[] = "/tmp/qx7-effect-files-XXXXXX";
        dir_ = mkdtemp(pattern);
        std::filesystem::create_directories(dir_ / "obb" / "Flb" / "Effect");
        std::filesystem::current_path(dir_);
    }
    ~EffectLayoutFiles() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    EffectLayoutFiles(const EffectLayoutFiles&) = delete;
    EffectLayoutFiles& operator=(const EffectLayoutFiles&) = delete;
    // "Flb/Effect/<kind>_<number>_<layer>.flb.gz" holding the test layout "effect.flb".
    void Put(const char* kind, int number, const char* layer) const {
        std::ifstream in(std::filesystem::path(QX7_TEST_DATA) / "flb" / "layouts" / "effect.flb", std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        char name[96];
        std::snprintf(name, sizeof name, "%s_%03x_%s.flb.gz", kind, number, layer);
        gzFile out = gzopen((dir_ / "obb" / "Flb" / "Effect" / name).c_str(), "wb");
        gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
        gzclose(out);
    }

private:
    std::filesystem::path old_, dir_;
};

}  // namespace effect_frames_fixture
