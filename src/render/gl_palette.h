// Uploads of paletted pictures.
//
// Paletted pictures are kept in memory as a 1024-byte palette (256 entries R, G, B, A)
// followed by width x height 8-bit indices, top row first: the layout of a
// GL_PALETTE8_RGBA8_OES compressed texture. Desktop GL has no paletted compressed
// textures, so the one upload helper below expands palette + indices to RGBA on the CPU
// and hands that to glTexImage2D. The 8-bit picture and its palette stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes `count` RGBA pixels to `rgba`: pixel i is palette entry indices[i].
void GfxExpandPalette8(const uint8_t* palette, const uint8_t* indices, size_t count, uint8_t* rgba);

// Stands for glCompressedTexImage2D(target, level, GL_PALETTE8_RGBA8_OES, width, height,
// 0, size, data) on the bound texture: expands and uploads as GL_RGBA / GL_UNSIGNED_BYTE
// (internal format GL_RGBA). False, uploading nothing, when width or height is not
// positive or `size` is below 1024 + width x height.
bool GfxUploadPalette8Texture(uint32_t target, int level, int width, int height, const void* data, size_t size);
