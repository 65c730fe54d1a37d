// Paletted picture uploads: palette + indices expanded to RGBA on the CPU.
#include "render/gl_palette.h"

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "render/picture.h"

// Turns a palette followed by 8-bit indices into a plain RGBA texture: the upload checks the data
// size, expands into a temporary buffer and passes that to glTexImage2D.
void GfxExpandPalette8(const uint8_t* palette, const uint8_t* indices, size_t count, uint8_t* rgba) {
    for (size_t i = 0; i < count; ++i) std::memcpy(rgba + 4 * i, palette + 4 * size_t{indices[i]}, 4);
}

bool GfxUploadPalette8Texture(uint32_t target, int level, int width, int height, const void* data, size_t size) {
    if (data == nullptr || width <= 0 || height <= 0) return false;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Subtracting only after the first test keeps the unsigned size from wrapping.
    if (size < kPicturePaletteBytes || size - kPicturePaletteBytes < pixels) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> rgba(pixels * 4);
    GfxExpandPalette8(bytes, bytes + kPicturePaletteBytes, pixels, rgba.data());
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Rows are width x 4 bytes, so alignment 4 adds no padding; 8 would for odd widths.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(target, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return true;
}
