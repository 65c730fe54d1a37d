// The ending's scene machine: one step per ending frame runs the handler of the current
// scene (0 to 138; any other index runs scene 0's). A handler waits while the scene wait
// runs, or does its scene's work and sets the next scene and the next wait; the scenes
// form chains that end when a handler stores 0xFF.
#pragma once

#include <cstdint>

inline constexpr uint32_t kEndSceneCount = 139;
inline constexpr uint8_t kEndSceneOver = 0xFF;

extern "C" {
// X = scene index x 2.
void EndRunScene();
}
