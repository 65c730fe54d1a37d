// The 3-D scene library's scene, as the host reaches it through the scene's singleton
// slot (pause on focus loss, resume on focus regain).
#pragma once

#include <cstdint>

class cTsScene {
public:
    // Sets the paused byte: a paused scene does not update its models.
    void SetPaused(uint8_t paused);
};

// The scene in its singleton slot; null when no scene exists.
cTsScene* GfxGetTsScene();
