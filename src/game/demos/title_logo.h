// The title-logo cinematic: the logo's layout screen with music 2, ended by the layout's
// last frame, a touch or A, then a 15-frame fade. The entry is DemoRunTitleLogo (demos.h).
// Translated routines.
#pragma once

extern "C" {
// Registers, frame state, cleared video memory, tasks and the logo graphics.
void DemoSetupTitleLogo();
// A (low byte) = volume: music 2 at that volume.
void DemoPlayTitleMusic();
// The layout screen, the music, the polling loop and the fade-out.
void DemoRunTitleLogoLoop();
}
