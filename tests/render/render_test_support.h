// Shared support of the renderer tests.
//
// - One real X window with a legacy GL context for the whole test binary: small scenes
//   on the 480 x 320 virtual screen, read back with glReadPixels, and GL textures read
//   back with glGetTexImage. The tests run under an X server (scripts/with-xvfb);
//   SDL_VIDEODRIVER is forced to x11 so that a missing display fails loudly instead of
//   falling back to an off-screen driver. The window is opened once and never closed
//   before the process ends, so suites may run in any order in one process.
// - A private working folder with an "obb/" data folder (optionally holding a copy of
//   the committed picture fixtures under "obb/pic/", see tests/data/pictures/), and
//   writers of the small picture files the loaders read.
// - The colours of the picture fixtures' source pictures, as make_fixtures.sh draws them.
#pragma once

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "machine/memory_map.h"
#include "render/battle_effect_state.h"
#include "render/texture_slots.h"
#include "support/gzip_member.h"
#include "support/test_paths.h"

namespace render_test {

// Every monster at the battle's screen position (x, y), as the renderer reads it after
// the per-frame latches.
inline void PlaceMonsters(int x, int y) {
    for (int n = 0; n < kBattleMonsterCount; ++n) {
        EmuMapWrite16(0x02008097 + 2 * n, static_cast<uint32_t>(x));
        EmuMapWrite16(0x020080A3 + 2 * n, static_cast<uint32_t>(y));
    }
    NBtlClearMonsterPositions();
    NBtlLatchMonsterPositions();
    NBtlLatchMonsterPositions();
}

// ---- the GL window -------------------------------------------------------------------------

inline constexpr int kWidth = 480;
inline constexpr int kHeight = 320;

inline SDL_Window* g_window = nullptr;
inline SDL_GLContext g_context = nullptr;

// Every test program of a run shares one X display, and a window another program opens
// under the pointer takes the focus from this one. The loss would reach the host frame
// of whatever test runs then: outside the menus and battle it makes paused frames, which
// pace on the window swap rather than on a test's clock, and a test waiting for a frame
// count waits for ever. No test of a binary with this window is about the focus.
inline int SDLCALL DropFocusLoss(void*, SDL_Event* e) {
    return !(e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_FOCUS_LOST);
}

// Opens the window once for the test binary (it lives until the process ends) and
// makes its context current.
inline ::testing::AssertionResult Open() {
    if (g_context) {
        SDL_GL_MakeCurrent(g_window, g_context);
        return ::testing::AssertionSuccess();
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return ::testing::AssertionFailure() << "no X display (run under scripts/with-xvfb): " << SDL_GetError();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return ::testing::AssertionFailure() << "video driver is " << (driver ? driver : "none") << ", not x11";
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    g_window = SDL_CreateWindow("render tests", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                SDL_WINDOW_OPENGL);
    if (!g_window) return ::testing::AssertionFailure() << "window: " << SDL_GetError();
    SDL_SetEventFilter(DropFocusLoss, nullptr);
    g_context = SDL_GL_CreateContext(g_window);
    if (!g_context) return ::testing::AssertionFailure() << "context: " << SDL_GetError();
    glewExperimental = GL_TRUE;
    glewInit();
    return ::testing::AssertionSuccess();
}

// The fixed state the program sets up at display set-up and again for every frame's
// scene (culling and lighting off: a 3-D scene leaves them on), textures modulated by
// the colour as in a fresh context (an added-colour draw leaves GL_ADD behind), an
// orthographic 480 x 320 projection (y down, depth 0 near to 255 far) and a frame
// cleared to `clear`.
inline void BeginScene(float r = 0, float g = 0, float b = 0) {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, 0, -255.1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.1f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

using Rgb = std::array<int, 3>;

// The colour at virtual-screen point (x, y) (y grows downward).
inline Rgb Pixel(int x, int y) {
    glFinish();
    uint8_t p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

inline ::testing::AssertionResult Near(const Rgb& got, const Rgb& want, int tolerance = 2) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure() << "got (" << got[0] << ", " << got[1] << ", " << got[2]
                                                 << "), want (" << want[0] << ", " << want[1] << ", " << want[2]
                                                 << ")";
    return ::testing::AssertionSuccess();
}

inline std::string Describe(const Rgb& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// Reads the RGBA texels of level 0 of a GL texture.
inline std::vector<uint8_t> TextureTexels(int texture, int width, int height) {
    std::vector<uint8_t> texels(size_t(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

inline std::array<int, 4> Texel(const std::vector<uint8_t>& texels, int width, int x, int y) {
    const uint8_t* p = &texels[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// ---- colours -------------------------------------------------------------------------------

using Bytes = std::vector<uint8_t>;

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
inline Rgba At(const uint8_t* p) { return {p[0], p[1], p[2], p[3]}; }
inline Bytes ToBytes(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

// The source pictures of the committed fixtures (tests/data/pictures/make_fixtures.sh).
// src: 7 x 5, 19 colours; with alpha 127 where (x + y) mod 3 = 0.
inline constexpr int kSrcW = 7, kSrcH = 5;
inline Rgba SrcColour(int x, int y) {
    const int i = (x + 3 * y) % 20;
    return {uint8_t(i * 37 % 256), uint8_t((i * 91 + 40) % 256), uint8_t((255 - i * 13) % 256), 255};
}
inline uint8_t SrcAlpha(int x, int y) { return (x + y) % 3 == 0 ? 127 : 255; }
inline Rgba SrcColourAlpha(int x, int y) {
    Rgba c = SrcColour(x, y);
    c.a = SrcAlpha(x, y);
    return c;
}
// c256: 16 x 16, 256 colours.
inline Rgba C256Colour(int x, int y) { return {uint8_t(16 * x), uint8_t(16 * y), uint8_t((x ^ y) * 16 + 8), 255}; }

// ---- files ---------------------------------------------------------------------------------

// The committed picture fixtures, loaded by names such as "pic/src_bmp8.bmp".
inline const std::filesystem::path kFixturePictures = std::filesystem::path(QX7_TEST_DATA) / "pictures" / "obb" / "pic";

inline Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
// The bytes of a committed fixture, by file name ("src_cmap.tga").
inline Bytes Fixture(const std::string& name) { return ReadFile(kFixturePictures / name); }

// Little-endian fields.
inline void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v);
    Put16(b, at + 2, v >> 16);
}

// An 8-bit BMP: palette of R, G, B triples (256 entries written), index rows top row
// first (width a multiple of 4, so rows need no padding).
inline Bytes Bmp8(int width, int height, const std::vector<std::array<uint8_t, 3>>& palette, const Bytes& indices) {
    const uint32_t offset = 54 + 1024;
    Bytes b(offset + size_t(width) * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, offset);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(width));
    Put32(b, 22, static_cast<uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, 8);
    Put32(b, 46, 256);
    for (size_t i = 0; i < palette.size() && i < 256; ++i) {
        b[54 + 4 * i] = palette[i][2];
        b[54 + 4 * i + 1] = palette[i][1];
        b[54 + 4 * i + 2] = palette[i][0];
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(&b[offset + size_t(height - 1 - y) * width], &indices[size_t(y) * width], width);
    return b;
}

// An uncompressed colour-mapped TGA with a 256-entry 24-bit colour map, bottom row
// first in the file; indices given top row first.
inline Bytes Tga8(int width, int height, const std::vector<std::array<uint8_t, 3>>& palette, const Bytes& indices) {
    Bytes b(18 + 256 * 3 + size_t(width) * height, 0);
    b[1] = 1;
    b[2] = 1;
    Put16(b, 5, 256);
    b[7] = 24;
    Put16(b, 12, static_cast<uint32_t>(width));
    Put16(b, 14, static_cast<uint32_t>(height));
    b[16] = 8;
    for (size_t i = 0; i < palette.size() && i < 256; ++i) {
        b[18 + 3 * i] = palette[i][2];
        b[18 + 3 * i + 1] = palette[i][1];
        b[18 + 3 * i + 2] = palette[i][0];
    }
    const size_t rows = 18 + 256 * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(&b[rows + size_t(height - 1 - y) * width], &indices[size_t(y) * width], width);
    return b;
}

// The gzip member DataFolder::Write makes of a ".gz" file's bytes.
inline Bytes GzipLayer(const Bytes& data) { return GzipMember(data, 9); }

// A private working folder with an obb/ folder for the data-file layer, made current
// for the object's lifetime. With `withFixtures` the committed picture fixtures are
// copied to obb/pic/.
class DataFolder {
public:
    explicit DataFolder(bool withFixtures = false) {
        namespace fs = std::filesystem;
        old_ = fs::current_path();
        char tmpl[] = "/tmp/qx7-render-XXXXXX";
        dir_ = mkdtemp(tmpl);
        fs::create_directories(dir_ / "obb");
        if (withFixtures) fs::copy(kFixturePictures, dir_ / "obb" / "pic", fs::copy_options::recursive);
        fs::current_path(dir_);
    }
    ~DataFolder() {
        namespace fs = std::filesystem;
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // The path of obb/<name>.
    std::filesystem::path Path(const std::string& name) const { return dir_ / "obb" / name; }
    // Writes obb/<name>, gzip-compressed (GzipLayer) when the name ends in ".gz".
    void Write(const std::string& name, const Bytes& data) const {
        const bool gz = name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0;
        WriteFile(Path(name), gz ? GzipLayer(data) : data);
    }
    void Remove(const std::string& name) const { std::filesystem::remove(Path(name)); }

private:
    std::filesystem::path old_, dir_;
};

// A paletted picture made in a slot without any file: kind 0, palette entries as given
// (alpha 255), indices top row first; the working palette copied from the block.
inline void MakePalettedSlot(int slot, int width, int height, const std::vector<std::array<uint8_t, 4>>& palette,
                             const Bytes& indices) {
    GfxCreateBlankSlot(slot, width, height);
    TextureSlot* s = GfxGetTextureSlot(slot);
    for (size_t i = 0; i < palette.size() && i < 256; ++i) std::memcpy(s->pixels + 4 * i, palette[i].data(), 4);
    std::memcpy(s->pixels + 1024, indices.data(), std::min<size_t>(indices.size(), size_t(width) * height));
    std::memcpy(s->workingPalette, s->pixels, 1024);
}

}  // namespace render_test
