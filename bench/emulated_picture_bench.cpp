// Cost of composing the emulated picture of menu mode (240 x 160 pixels), each against a
// baseline in the same run: a plain loop that looks up one palette colour for each pixel
// of the picture and stores it as the composer stores its pixels (RGBA, each 5-bit
// channel as c x 255 / 31).
// - BM_MenuPicture: the handheld main menu's picture after its set-up, its memories made
//   by the menu's own first frames over small registered graphics (the menu tests' kind);
// - BM_FullPicture: four text backgrounds full of tiles, both windows, alpha blending, and
//   128 sprites (16 x 16, some half-transparent); BM_FullPictureNoSprites: the same with
//   the sprites switched off.
// The menu's picture should stay within 3x of the baseline. After the benchmarks, prints
// "BM_MenuPicture: <ratio>x baseline" and the same for the full pictures.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "collecting_reporter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "menus/main_menu_hh.h"
#include "render/emulated_picture.h"
#include "store/buttons.h"
#include "store/inventory.h"
#include "store/menu_game_data.h"
#include "store/param_record.h"
#include "../tests/menus/hh_resource_builder.h"
#include "../tests/menus/menu_text_font.h"

namespace {

// The memories of one picture, held apart from the emulated ones.
struct Memories {
    std::vector<uint8_t> io = std::vector<uint8_t>(0x400, 0);
    std::vector<uint8_t> vram = std::vector<uint8_t>(kEmuVramSize, 0);
    std::vector<uint8_t> palette = std::vector<uint8_t>(kEmuPaletteSize, 0);
    std::vector<uint8_t> oam = std::vector<uint8_t>(kEmuOamSize, 0);
    std::vector<uint8_t> lineBldy;

    EmuPictureSources Sources() const {
        EmuPictureSources s;
        s.io = io.data();
        s.vram = vram.data();
        s.palette = palette.data();
        s.oam = oam.data();
        if (!lineBldy.empty()) {
            s.lineBldy = lineBldy.data();
            s.lineBldyCount = static_cast<int>(lineBldy.size() / 2);
        }
        return s;
    }
    void Put16(std::vector<uint8_t>& v, uint32_t at, uint32_t value) {
        v[at] = static_cast<uint8_t>(value);
        v[at + 1] = static_cast<uint8_t>(value >> 8);
    }
};

// ---- the handheld main menu ---------------------------------------------------------------

using hh_resource_builder::Bytes;

Bytes SolidTiles(int count, int firstColour, int colours) {
    Bytes b(8, 0);
    hh_resource_builder::PutLe16(b, 4, static_cast<uint32_t>(count));
    for (int t = 0; t < count; ++t) b.insert(b.end(), 32, static_cast<uint8_t>(0x11 * (firstColour + t % colours)));
    return b;
}

Bytes Layout(int layout) {
    Bytes b(12, 0);
    constexpr int kWidth = 32, kHeight = 60;
    hh_resource_builder::PutLe16(b, 4, kWidth * kHeight);
    b[8] = kWidth;
    b[9] = kHeight;
    for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c) hh_resource_builder::PushLe16(b, static_cast<uint32_t>(1 + (r + 7 * layout) % 60));
    return b;
}

Bytes SpriteFrames(int frames, int animations) {
    std::vector<std::vector<hh_resource_builder::Sprite>> list;
    for (int f = 0; f < frames; ++f) list.push_back({{0, 0, static_cast<uint16_t>(f)}});
    std::vector<std::vector<hh_resource_builder::Step>> anims;
    for (int a = 0; a < animations; ++a) anims.push_back({{static_cast<uint16_t>(a), 0}});
    Bytes b = hh_resource_builder::FrameList(list, anims);
    hh_resource_builder::PutLe16(b, 6, 1);
    return b;
}

Bytes Colours(uint16_t step) {
    std::vector<uint16_t> c;
    for (int i = 0; i < 16; ++i) c.push_back(static_cast<uint16_t>(step * (i + 1)));
    return hh_resource_builder::Palette(c);
}

bool Keep(const char* name, const Bytes& b) { return MenuRegisterProgramData(name, b.data(), static_cast<uint32_t>(b.size())); }

uint8_t* Record(int c) { return EmuMemory::WorkRam() + (0x02001600 - kEmuWorkRamBase) + kMenuRecordSize * c; }

// Runs the main menu's first frames (its set-up, the texts drawn, the fades settled) and
// takes the memories the display then reads. Empty on failure.
Memories MainMenuPicture() {
    std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
    std::memset(EmuMemory::Io(), 0, EmuMemory::Size(EmuRegion::Io));
    for (int p = 0; p < kMenuInventorySlots; ++p) AppSetInventoryEntry(p, kMenuEmptyItem, 0);
    cMobileAdditionalParam::GetInstance()->Reset();
    PendingReset();
    EmuResetCpuState();
    EmuSaveContext();
    AppResetKeyRepeat();
    EmuScreenMode = 16;
    EmuMapWrite16(0x04000208, 1);       // IME
    EmuMapWrite16(0x04000200, 0x2001);  // IE
    EmuMapWrite16(0x04000004, 8);       // DISPSTAT
    EmuMapWrite16(0x04000130, 0x3FF);   // no key held

    bool ok = Keep("window_style_0", SolidTiles(64, 1, 7)) && Keep("menu_main_asc", Layout(1)) &&
              Keep("sprite_slot_00_frames", SpriteFrames(32, 8)) && Keep("sprite_slot_00_tiles", SolidTiles(32, 1, 15)) &&
              Keep("sprite_slot_00_palette", Colours(0x0421)) && Keep("sprite_slot_01_frames", SpriteFrames(8, 0)) &&
              Keep("sprite_slot_01_tiles", SolidTiles(8, 1, 15)) && Keep("sprite_slot_01_palette", Colours(0x0401));
    std::vector<uint16_t> figureColours;
    for (int i = 0; i < 96; ++i) figureColours.push_back(static_cast<uint16_t>(0x0842 + i));
    ok = ok && Keep("figure_palette", hh_resource_builder::Palette(figureColours));
    static constexpr uint16_t kWindowColours[7] = {0x0C63, 0x1084, 0x14A5, 0x18C6, 0x1CE7, 0x2108, 0x2529};
    for (int k = 0; k < 7; ++k) MenuGameData::Get()->SetWindowSetColour(0, k, kWindowColours[k]);

    for (int c = 0; c < 16; ++c) Record(c)[0] = 0xFF;
    for (int c = 0; c < 3; ++c) {
        Record(c)[0] = static_cast<uint8_t>(c);
        Record(c)[22] = 2;
        EmuMemory::WorkRam()[0x02001600 - kEmuWorkRamBase + 592 + c] = static_cast<uint8_t>(0x40 | c << 3);
    }
    menu_text_font::Strings texts;
    static constexpr int kLabels[9] = {1, 2, 3, 4, 5, 40, 6, 161, 7};
    for (int i = 0; i < 9; ++i) texts[kLabels[i]] = {200u + static_cast<uint32_t>(i)};
    ok = ok && menu_text_font::RegisterTestText(texts);
    if (!ok) return {};

    auto menu = std::make_unique<cMainMenuHh>();
    for (int frame = 0; frame < 30; ++frame)
        if ((menu->Step() & 0xFF000000u) != 0x01000000u) return {};

    Memories m;
    std::memcpy(m.io.data(), EmuMemory::Io(), m.io.size());
    std::memcpy(m.vram.data(), EmuMemory::Vram(), m.vram.size());
    std::memcpy(m.palette.data(), EmuMemory::Palette(), m.palette.size());
    std::memcpy(m.oam.data(), EmuMemory::Oam(), m.oam.size());
    int entries = 0;
    if (const uint8_t* table = GfxHBlankBldyTable(EmuMemory::Io(), &entries))
        m.lineBldy.assign(table, table + 2 * entries);
    menu.reset();
    return m;
}

// ---- the full picture -----------------------------------------------------------------------

Memories FullPicture() {
    Memories m;
    uint32_t seed = 0x13579BDF;
    const auto next = [&seed] {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        return seed;
    };
    m.Put16(m.io, 0x00, 0x7F40);  // mode 0, four backgrounds, sprites, windows 0 and 1, 1-D
    for (int b = 0; b < 4; ++b) {
        m.Put16(m.io, 0x08 + 2 * b, b | b << 2 | (28 + b) << 8);  // character block b, screen block 28 + b
        m.Put16(m.io, 0x10 + 4 * b, 3 * b);
        m.Put16(m.io, 0x12 + 4 * b, 5 * b);
        for (int t = 0; t < 1024; ++t)  // every map entry a tile with some transparent pixels
            m.Put16(m.vram, 0x800u * (28 + b) + 2u * t, (1 + next() % 200) | (next() % 16) << 12 | (next() & 0xC00));
    }
    for (uint32_t i = 0; i < 0xE000; ++i) m.vram[i] = static_cast<uint8_t>(next() & 0x77);
    for (uint32_t i = 0x10000; i < 0x18000; ++i) m.vram[i] = static_cast<uint8_t>(next());
    for (uint32_t i = 0; i < 512; ++i) m.Put16(m.palette, 2 * i, next() & 0x7FFF);
    m.Put16(m.io, 0x40, 0x10A0);  // window 0: x 16-159, y 8-119
    m.Put16(m.io, 0x44, 0x0878);
    m.Put16(m.io, 0x42, 0x50F0);  // window 1: x 80-239, y 40-159
    m.Put16(m.io, 0x46, 0x28A0);
    m.Put16(m.io, 0x48, 0x3B3F);
    m.Put16(m.io, 0x4A, 0x0037);
    m.Put16(m.io, 0x50, 0x3C41);  // alpha: background 0 over backgrounds 2, 3, sprites, backdrop
    m.Put16(m.io, 0x52, 0x0A06);
    for (int i = 0; i < 128; ++i) {  // 16 x 16 sprites over the screen, every eighth half-transparent
        const uint16_t mode = i % 8 == 0 ? 0x0400 : 0;
        m.Put16(m.oam, 8u * i, (next() % 150) | mode);
        m.Put16(m.oam, 8u * i + 2, (next() % 232) | 1 << 14);
        m.Put16(m.oam, 8u * i + 4, (4 * i) | (i % 4) << 10 | (i % 16) << 12);
    }
    return m;
}

// ---- the benchmarks ------------------------------------------------------------------------

const Memories& MenuMemories() {
    static const Memories m = MainMenuPicture();
    return m;
}
const Memories& FullMemories() {
    static const Memories m = FullPicture();
    return m;
}
const Memories& FullMemoriesNoSprites() {
    static const Memories m = [] {
        Memories without = FullPicture();
        without.io[1] &= ~0x10;
        return without;
    }();
    return m;
}

void Compose(benchmark::State& state, const Memories& m) {
    if (m.io.empty()) {
        state.SkipWithError("the menu did not set its picture up");
        return;
    }
    const EmuPictureSources sources = m.Sources();
    std::vector<uint8_t> rgba(kEmuPictureBytes);
    if (GfxComposeEmulatedPicture(sources, rgba.data()) != 1) {
        state.SkipWithError("nothing to compose");
        return;
    }
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        benchmark::DoNotOptimize(GfxComposeEmulatedPicture(sources, rgba.data()));
        benchmark::ClobberMemory();
        allocations += g_allocations.load() - before;
    }
    state.counters["allocations/picture"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_MenuPicture(benchmark::State& state) { Compose(state, MenuMemories()); }
void BM_FullPicture(benchmark::State& state) { Compose(state, FullMemories()); }
void BM_FullPictureNoSprites(benchmark::State& state) { Compose(state, FullMemoriesNoSprites()); }

// The floor: one palette colour looked up and stored for each pixel.
void BM_PaletteLookupBaseline(benchmark::State& state) {
    const Memories& m = FullMemories();
    std::vector<uint8_t> indices(static_cast<size_t>(kEmuPictureWidth) * kEmuPictureHeight);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = m.vram[i];
    std::vector<uint8_t> rgba(kEmuPictureBytes);
    const uint8_t* palette = m.palette.data();
    for (auto _ : state) {
        for (size_t i = 0; i < indices.size(); ++i) {
            const uint32_t at = 2u * indices[i];
            const uint16_t c = static_cast<uint16_t>(palette[at] | palette[at + 1] << 8);
            uint8_t* out = &rgba[4 * i];
            out[0] = static_cast<uint8_t>((c & 31) * 255 / 31);
            out[1] = static_cast<uint8_t>((c >> 5 & 31) * 255 / 31);
            out[2] = static_cast<uint8_t>((c >> 10 & 31) * 255 / 31);
            out[3] = 255;
        }
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_PaletteLookupBaseline);
BENCHMARK(BM_MenuPicture);
BENCHMARK(BM_FullPicture);
BENCHMARK(BM_FullPictureNoSprites);

int main(int argc, char** argv) {
    MenuMemories();
    FullMemories();
    FullMemoriesNoSprites();
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("BM_MenuPicture", "BM_MenuPicture", "BM_PaletteLookupBaseline");
    reporter.PrintRatio("BM_FullPicture", "BM_FullPicture", "BM_PaletteLookupBaseline");
    reporter.PrintRatio("BM_FullPictureNoSprites", "BM_FullPictureNoSprites", "BM_PaletteLookupBaseline");
    return 0;
}
