// What a menu's drawn frame shows of the emulated picture, for the menu tests.
//
// - `Window`: a 480 x 320 window of the program's own making, so that a virtual-screen
//   unit is one pixel; while it is open every host frame of a menu draws for real (the
//   picture is unfrozen for its life). Video, palette and sprite memory, the fade layer's
//   switch and the freeze are given back when it closes. Open it after the frame driver's
//   set-up (tests/menus/menu_frame_driver.h), run the menu through its steps, then read
//   the frame drawn last with `FramePixel` or `EmulatedPixelIs`.
// - Without a window, `ComposedPixel` answers what the emulated picture shows now at an
//   emulated pixel, composed from the emulated memories as the frame draw composes it.
//
// Emulated pixel (x, y) of the 240 x 160 picture is the 2 x 2 block at (2x, 2y) of the
// virtual screen.
#pragma once

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "machine/memory_map.h"
#include "render/emulated_picture.h"
#include "render/fade_controls.h"
#include "support/memory_snapshot.h"

namespace drawn_frame {

using Rgb = std::array<int, 3>;

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    ::testing::AssertionResult Open() {
        vram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        palette_.assign(EmuMemory::Palette(), EmuMemory::Palette() + kEmuPaletteSize);
        oam_.assign(EmuMemory::Oam(), EmuMemory::Oam() + kEmuOamSize);
        fadeLayer_ = GfxIsFadeLayerEnabled();
        frozen_ = GfxIsScreenFrozen();
        GfxUnfreezeScreen();
        open_ = true;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (AppInitSdl() != 0) return ::testing::AssertionFailure() << "no X display: " << SDL_GetError();
        if (AppCreateWindow("menu picture", 480, 320, 0) != 1)
            return ::testing::AssertionFailure() << "no window: " << SDL_GetError();
        testing::internal::CaptureStdout();
        AppSetupDisplay();
        testing::internal::GetCapturedStdout();
        return ::testing::AssertionSuccess();
    }
    ~Window() {
        if (!open_) return;
        AppDestroyWindow();
        std::memcpy(EmuMemory::Vram(), vram_.data(), vram_.size());
        std::memcpy(EmuMemory::Palette(), palette_.data(), palette_.size());
        std::memcpy(EmuMemory::Oam(), oam_.data(), oam_.size());
        if (fadeLayer_ != 0)
            GfxEnableFadeLayer();
        else
            GfxDisableFadeLayer();
        if (frozen_ != 0) GfxFreezeScreen();
    }

private:
    MemorySnapshot vram_, palette_, oam_;
    int fadeLayer_ = 0;
    int frozen_ = 0;
    bool open_ = false;
};

// The colour of virtual-screen point (x, y) of the frame drawn last (the back buffer).
inline Rgb FramePixel(int x, int y) {
    glFinish();
    uint8_t p[4] = {};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, 319 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// A 15-bit colour as the picture shows it: each channel c x 255 / 31.
inline Rgb Shown(uint16_t c) { return {(c & 31) * 255 / 31, (c >> 5 & 31) * 255 / 31, (c >> 10 & 31) * 255 / 31}; }

// Palette memory entry n (0-255 backgrounds, 256-511 sprites) as the picture shows it.
inline Rgb PaletteRgb(int n) {
    return Shown(static_cast<uint16_t>(EmuMemory::Palette()[2 * n] | EmuMemory::Palette()[2 * n + 1] << 8));
}

// The drawn frame shows emulated pixel (x, y) in `want`: its whole 2 x 2 block.
inline ::testing::AssertionResult EmulatedPixelIs(int x, int y, const Rgb& want) {
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const Rgb got = FramePixel(2 * x + dx, 2 * y + dy);
            if (got != want)
                return ::testing::AssertionFailure() << "virtual (" << 2 * x + dx << ", " << 2 * y + dy << ") is ("
                                                     << got[0] << ", " << got[1] << ", " << got[2] << "), want ("
                                                     << want[0] << ", " << want[1] << ", " << want[2] << ")";
        }
    return ::testing::AssertionSuccess();
}

// Emulated pixel (x, y) of the picture composed from the emulated memories now; -1s when
// the picture draws nothing (forced blank, or no layer switched on).
inline Rgb ComposedPixel(int x, int y) {
    static std::vector<uint8_t> rgba(kEmuPictureBytes);
    if (GfxComposeEmulatedPicture(GfxCurrentPictureSources(), rgba.data()) == 0) return {-1, -1, -1};
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * kEmuPictureWidth + x) * 4];
    return {p[0], p[1], p[2]};
}

}  // namespace drawn_frame
