// The ending's drawing pass.
#pragma once

extern "C" {
// Draws the ending's object pictures (screen mode 17, after the fog layers).
void EndDrawObjectPictures();
}
