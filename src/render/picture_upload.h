// Level 0 of a decoded picture as RGBA, whatever layout its reader left it in.
//
// Readers keep pictures as they decode them (cBaseTexture, render/picture.h): RGBA bytes,
// three-byte pixels in blue, green, red order, 16-bit RGBA 4444 texels, or a 1024-byte
// palette followed by 8-bit indices. Effect layers want plain RGBA, both for their
// uploads and for copies they build from the pixels; these helpers give them that
// without ever reading past the level's bytes.
#pragma once

#include <cstdint>
#include <vector>

class cBaseTexture;

// Width x height x 4 RGBA bytes of level 0 into `out` (resized; its storage is reused by
// later calls). False, leaving `out` empty, when the picture is null, has no level 0 or
// its level is shorter than its size and layout say.
bool GfxPictureToRgba(const cBaseTexture* picture, std::vector<uint8_t>& out);

// Uploads level 0 to the bound GL_TEXTURE_2D as GL_RGBA / GL_UNSIGNED_BYTE (RGBA pictures
// straight from their bytes, the others through GfxPictureToRgba). False, uploading
// nothing, under the conditions of GfxPictureToRgba.
bool GfxUploadPictureRgba(const cBaseTexture* picture);
