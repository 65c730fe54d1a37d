// The battle animation player.
#pragma once

extern "C" {
// Plays every active animation slot frame by frame until none is active.
void BAnimPlay();
}
