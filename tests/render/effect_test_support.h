// Shared pieces of the effect-layer tests: the ImageMagick fixtures of
// tests/data/effects/ placed under the data folder's names, and small GL read-backs.
#pragma once

#include <GL/glew.h>

#include <filesystem>
#include <string>

#include "render_test_support.h"
#include "support/test_paths.h"

namespace effect_test {

inline const std::filesystem::path kFixtures = std::filesystem::path(QX7_TEST_DATA) / "effects";

// Copies fixture `file` (e.g. "halves_rgba.png") to obb/<name> of the data folder.
inline void Place(const render_test::DataFolder& folder, const std::string& file, const std::string& name) {
    render_test::WriteFile(folder.Path(name), render_test::ReadFile(kFixtures / file));
}

// The depth buffer at virtual-screen point (x, y) as the z the scene projection maps
// there (BeginScene: z 0 near, 255.1 far).
inline float DepthAt(int x, int y) {
    glFinish();
    float d = 0;
    glReadPixels(x, render_test::kHeight - 1 - y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d * 255.1f;
}

// The alpha channel at (x, y).
inline int AlphaAt(int x, int y) {
    glFinish();
    uint8_t p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, render_test::kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return p[3];
}

}  // namespace effect_test
