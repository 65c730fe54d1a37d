// The menu-mode pass of the frame draw, read back from the drawn frame: the picture is
// drawn every frame but composed and uploaded again only when a byte the composer reads
// changed, or uploaded into a texture just made; forced blank draws nothing; and the
// gradation DMA0 feeds into BLDY darkens its target layer line by line, by the display's
// rule, while a layer in front that is no target keeps its colours.
#include "render/emulated_picture.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "machine/memory_map.h"
#include "render_test_support.h"

namespace emulated_picture_draw_test {

namespace {

using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

constexpr uint16_t Colour15(int r, int g, int b) { return static_cast<uint16_t>(r | g << 5 | b << 10); }
// A 15-bit colour as the frame shows it: each channel c x 255 / 31.
Rgb Shown(int r, int g, int b) { return {r * 255 / 31, g * 255 / 31, b * 255 / 31}; }

constexpr int kFrontR = 3, kFrontG = 25, kFrontB = 12;  // background 0, in front, left half
constexpr int kBackR = 31, kBackG = 20, kBackB = 9;     // background 1, behind, everywhere
constexpr int kBackdropR = 1, kBackdropG = 2, kBackdropB = 4;

// The line table of BLDY DMA0 reads, at the end of work memory.
constexpr uint32_t kTableAddress = 0x0203FE00;
constexpr uint32_t kTableBytes = 2 * 160;

uint8_t* Host(uint32_t address) {
    uint8_t* host = nullptr;
    EmuSpan(address, &host);
    return host;
}
void Put16(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}
void Io16(uint32_t offset, uint32_t value) { Put16(EmuMemory::Io() + offset, value); }
void Io32(uint32_t offset, uint32_t value) {
    Io16(offset, value & 0xFFFF);
    Io16(offset + 2, value >> 16);
}

// DMA0 as the menus' gradation arms it: on, at every HBlank, repeating, 16-bit units, one
// unit a time into BLDY.
void ArmGradation() {
    Io32(0xB0, kTableAddress);
    Io32(0xB4, 0x04000054);
    Io32(0xB8, 0xA2400001);
}

// The picture of every test: mode 0; background 0 (priority 0, screen block 30) shows
// tile 1 in the map's left 15 columns only, background 1 (priority 1, screen block 31)
// tile 2 everywhere; every sprite hidden; DMA0 off. The memories the pass reads and the
// table are put back as they were after each test.
class EmuPictureDraw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        saved_.push_back({EmuMemory::Io(), std::vector<uint8_t>(EmuMemory::Io(), EmuMemory::Io() + kEmuIoHeld)});
        saved_.push_back({EmuMemory::Vram(), std::vector<uint8_t>(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize)});
        saved_.push_back(
            {EmuMemory::Palette(), std::vector<uint8_t>(EmuMemory::Palette(), EmuMemory::Palette() + kEmuPaletteSize)});
        saved_.push_back({EmuMemory::Oam(), std::vector<uint8_t>(EmuMemory::Oam(), EmuMemory::Oam() + kEmuOamSize)});
        saved_.push_back({Host(kTableAddress), std::vector<uint8_t>(Host(kTableAddress), Host(kTableAddress) + kTableBytes)});
        for (const Saved& s : saved_) std::memset(s.at, 0, s.bytes.size());

        Put16(EmuMemory::Palette() + 0, Colour15(kBackdropR, kBackdropG, kBackdropB));
        Put16(EmuMemory::Palette() + 2, Colour15(kFrontR, kFrontG, kFrontB));
        Put16(EmuMemory::Palette() + 4, Colour15(kBackR, kBackG, kBackB));
        for (int p = 0; p < 32; ++p) {
            EmuMemory::Vram()[32 + p] = 0x11;  // tile 1: colour 1
            EmuMemory::Vram()[64 + p] = 0x22;  // tile 2: colour 2
        }
        for (int t = 0; t < 32 * 32; ++t) {
            if (t % 32 < 15) Put16(EmuMemory::Vram() + 30 * 0x800 + 2 * t, 1);
            Put16(EmuMemory::Vram() + 31 * 0x800 + 2 * t, 2);
        }
        for (int i = 0; i < 128; ++i) Put16(EmuMemory::Oam() + 8 * i, 0x0200);
        Io16(0x00, 0x0300);  // mode 0, backgrounds 0 and 1
        Io16(0x08, 0x1E00);
        Io16(0x0A, 0x1F01);
    }
    void TearDown() override {
        for (const Saved& s : saved_) std::memcpy(s.at, s.bytes.data(), s.bytes.size());
    }

    // One frame of the pass over a frame cleared to the backdrop's opposite.
    static void DrawFrame() {
        render_test::BeginScene(0.5f, 0, 0.5f);
        GfxDrawEmulatedPicture();
    }
    // The drawn colour of picture pixel (x, y) (the picture is drawn twice its size).
    static Rgb PicturePixel(int x, int y) { return Pixel(2 * x + 1, 2 * y + 1); }

    // Composes and uploads taken by one frame.
    struct Taken {
        uint64_t composes, uploads;
    };
    static Taken FrameTakes() {
        const EmuPictureDrawCounts before = GfxEmulatedPictureDrawCounts();
        DrawFrame();
        const EmuPictureDrawCounts after = GfxEmulatedPictureDrawCounts();
        return {after.composes - before.composes, after.uploads - before.uploads};
    }

    struct Saved {
        uint8_t* at;
        std::vector<uint8_t> bytes;
    };
    std::vector<Saved> saved_;
};

const Rgb kFront = Shown(kFrontR, kFrontG, kFrontB);
const Rgb kBack = Shown(kBackR, kBackG, kBackB);
const Rgb kCleared = {128, 0, 128};

TEST_F(EmuPictureDraw, UnchangedPictureIsDrawnEveryFrameWithoutComposingOrUploading) {
    ArmGradation();
    DrawFrame();
    EXPECT_TRUE(Near(PicturePixel(50, 10), kFront));
    EXPECT_TRUE(Near(PicturePixel(180, 10), kBack));

    // The menus re-arm DMA0 and rewrite their registers and colours every frame: the same
    // bytes again are no change.
    Io32(0xB8, 0);
    ArmGradation();
    Put16(EmuMemory::Palette() + 2, Colour15(kFrontR, kFrontG, kFrontB));
    Io16(0x08, 0x1E00);
    for (int frame = 0; frame < 2; ++frame) {
        // And the machine runs on between frames: the display status and the line counter
        // follow the beam, the keys and the interrupt flags change; nothing of it is drawn.
        Io16(0x04, frame == 0 ? 0x0009 : 0x250A);  // DISPSTAT: in VBlank, then in HBlank
        Io16(0x06, frame == 0 ? 160 : 37);         // VCOUNT
        Io16(0x130, frame == 0 ? 0x03FE : 0x03BF);  // KEYINPUT: A, then Up held
        Io16(0x202, frame == 0 ? 0x0001 : 0x0006);  // IF: VBlank, then HBlank and VCount
        const Taken taken = FrameTakes();
        EXPECT_EQ(taken.composes, 0u) << "frame " << frame;
        EXPECT_EQ(taken.uploads, 0u) << "frame " << frame;
        EXPECT_TRUE(Near(PicturePixel(50, 10), kFront)) << "frame " << frame;
        EXPECT_TRUE(Near(PicturePixel(180, 159), kBack)) << "frame " << frame;
    }
}

// One byte of each memory the composer reads, at the far end of it where it has one.
TEST_F(EmuPictureDraw, ChangeOfOneByteOfAnySourceComposesAndUploadsAgain) {
    struct Case {
        std::string name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"video memory, last byte", [] { EmuMemory::Vram()[kEmuVramSize - 1] ^= 0x10; }},
        {"video memory, a map entry", [] { EmuMemory::Vram()[30 * 0x800 + 2 * 40] ^= 0x01; }},
        {"palette memory, last byte", [] { EmuMemory::Palette()[kEmuPaletteSize - 1] ^= 0x01; }},
        {"sprite table, last byte", [] { EmuMemory::Oam()[kEmuOamSize - 1] ^= 0x01; }},
        {"DISPCNT, high byte", [] { EmuMemory::Io()[0x01] ^= 0x10; }},
        {"BG1CNT", [] { EmuMemory::Io()[0x0A] ^= 0x40; }},
        {"BG3VOFS", [] { EmuMemory::Io()[0x1E] ^= 0x01; }},
        {"WINOUT", [] { EmuMemory::Io()[0x4A] ^= 0x01; }},
        {"BLDY", [] { EmuMemory::Io()[0x54] ^= 0x01; }},
        {"DMA0 control", [] { EmuMemory::Io()[0xBB] ^= 0x80; }},
        {"DMA0 source", [] { EmuMemory::Io()[0xB0] ^= 0x02; }},
        {"BLDY table, last line", [] { Host(kTableAddress)[kTableBytes - 2] ^= 0x01; }},
    };
    ArmGradation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawFrame();
        ASSERT_EQ(FrameTakes().composes, 0u);
        c.change();
        const Taken taken = FrameTakes();
        EXPECT_EQ(taken.composes, 1u);
        EXPECT_EQ(taken.uploads, 1u);
        c.change();  // back as it was: a change again
        EXPECT_EQ(FrameTakes().composes, 1u);
    }

    // What is composed again reaches the frame.
    DrawFrame();
    Put16(EmuMemory::Palette() + 2, Colour15(31, 0, 0));
    DrawFrame();
    EXPECT_TRUE(Near(PicturePixel(50, 10), Shown(31, 0, 0)));
}

TEST_F(EmuPictureDraw, NewTextureIsUploadedWithoutComposing) {
    DrawFrame();
    ASSERT_EQ(FrameTakes().uploads, 0u);

    // The texture lost in its context.
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    ASSERT_NE(texture, 0);
    const GLuint name = static_cast<GLuint>(texture);
    glDeleteTextures(1, &name);
    Taken taken = FrameTakes();
    EXPECT_EQ(taken.composes, 0u);
    EXPECT_EQ(taken.uploads, 1u);
    EXPECT_TRUE(Near(PicturePixel(50, 10), kFront));

    // A new context.
    SDL_GLContext second = SDL_GL_CreateContext(render_test::g_window);
    ASSERT_NE(second, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_GL_MakeCurrent(render_test::g_window, second), 0);
    taken = FrameTakes();
    EXPECT_EQ(taken.composes, 0u);
    EXPECT_EQ(taken.uploads, 1u);
    EXPECT_TRUE(Near(PicturePixel(180, 100), kBack));
    EXPECT_EQ(FrameTakes().uploads, 0u);
    SDL_GL_MakeCurrent(render_test::g_window, render_test::g_context);
    SDL_GL_DeleteContext(second);
    taken = FrameTakes();
    EXPECT_EQ(taken.composes, 0u);
    EXPECT_EQ(taken.uploads, 1u);
    EXPECT_TRUE(Near(PicturePixel(50, 10), kFront));
}

TEST_F(EmuPictureDraw, ForcedBlankOrNothingSwitchedOnDrawsNothingFrameAfterFrame) {
    const struct {
        const char* name;
        uint16_t dispcnt;
    } cases[] = {{"forced blank", 0x0380}, {"no background, no sprites", 0x0000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Io16(0x00, 0x0300);
        DrawFrame();
        Io16(0x00, c.dispcnt);
        Taken taken = FrameTakes();
        EXPECT_EQ(taken.composes, 1u);
        EXPECT_EQ(taken.uploads, 0u);
        EXPECT_TRUE(Near(PicturePixel(50, 10), kCleared));
        taken = FrameTakes();
        EXPECT_EQ(taken.composes, 0u);
        EXPECT_TRUE(Near(PicturePixel(50, 10), kCleared));
        EXPECT_TRUE(Near(PicturePixel(180, 100), kCleared));
    }
    Io16(0x00, 0x0300);
    DrawFrame();
    EXPECT_TRUE(Near(PicturePixel(50, 10), kFront));
}

// Each 5-bit channel darkened by the display's rule: v - (v * evy >> 4), evy at most 16.
Rgb Darkened(int r, int g, int b, int bldy) {
    const int evy = std::min(16, bldy & 31);
    const auto d = [evy](int v) { return v - ((v * evy) >> 4); };
    return Shown(d(r), d(g), d(b));
}

TEST_F(EmuPictureDraw, GradationDarkensItsTargetLayerLineByLine) {
    // Background 1 is the first target of darkening; background 0 in front of it is none.
    Io16(0x50, 0x00C2);
    Io16(0x54, 2);  // the register's own value, which the table replaces on every line
    const struct {
        int line, bldy;
    } lines[] = {{0, 0}, {1, 1}, {37, 4}, {80, 8}, {121, 12}, {158, 15}, {159, 20}};
    for (const auto& l : lines) Put16(Host(kTableAddress) + 2 * l.line, static_cast<uint32_t>(l.bldy));
    ArmGradation();
    DrawFrame();
    for (const auto& l : lines) {
        SCOPED_TRACE("line " + std::to_string(l.line) + ", BLDY " + std::to_string(l.bldy));
        EXPECT_TRUE(Near(PicturePixel(180, l.line), Darkened(kBackR, kBackG, kBackB, l.bldy), 1));
        EXPECT_TRUE(Near(PicturePixel(239, l.line), Darkened(kBackR, kBackG, kBackB, l.bldy), 1));
        EXPECT_TRUE(Near(PicturePixel(50, l.line), kFront, 1));
    }
    // Without the table the register's value holds on every line.
    Io32(0xB8, 0);
    DrawFrame();
    EXPECT_TRUE(Near(PicturePixel(180, 0), Darkened(kBackR, kBackG, kBackB, 2), 1));
    EXPECT_TRUE(Near(PicturePixel(180, 159), Darkened(kBackR, kBackG, kBackB, 2), 1));
}

}  // namespace

}  // namespace emulated_picture_draw_test
