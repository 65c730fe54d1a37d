// The maker logo the program shows at start.
#pragma once

// Frames at full brightness between the fade in and the fade out.
inline constexpr int kEmuStartLogoHoldFrames = 180;

extern "C" {
// The maker logo: fades in to full brightness, holds 180 frames, fades out, one more
// frame; each step is one EmuEndFrame.
void EmuRunStartLogo();
}
