// The texture slot table: loads by kind, palette files, conversion through the working
// palette, rectangle uploads, double buffering, copies, fills and release.
#include "render/texture_slots.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "store/data_file.h"
#include "machine/memory_map.h"
#include "render/char_sheets.h"
#include "render/field_sprites.h"
#include "render/gl_palette.h"
#include "render/monster_effects.h"
#include "render/picture.h"
#include "render/quads.h"
#include "render/sheet_upload.h"

// Keeps a fixed table of picture records addressed by slot number. A load, copy or blank creation
// first releases the slot and then fills a pixel block, for indexed pictures together with a
// separate working palette. Conversion looks the indices up in that working palette, writes RGBA
// cells to a scratch buffer and uploads them to the slot's GL texture, so edits to pixels or
// palette reach the texture through a later refresh. The table must be initialised before use,
// because -1 and not 0 marks a missing texture, and a slot needs its name and kind before a load.
TextureSlot g_textureSlots[kTextureSlotCount];

namespace {

// 256 entries of 4 bytes, RGBA.
constexpr uint32_t kWorkingPaletteBytes = 1024;
constexpr int kDefaultCell = 32;
constexpr int kFirstAddTextureSlot = 4;
constexpr int kLastAddTextureSlot = 10;
constexpr int kPictureSlot = 17;
constexpr uint32_t kMapSide = 512;
constexpr uint32_t kMapPicture = kMapSide * kMapSide;

// GL names of the add textures of slots 4 to 10.
int32_t g_addTextures[kLastAddTextureSlot - kFirstAddTextureSlot + 1];

bool IsSheetSlot(int slot) { return slot >= kFirstSheetSlot && slot <= kLastSheetSlot; }

// Every operation takes its slot number through here: numbers outside 0..236 (from
// data or a faulty caller) do nothing instead of touching memory beside the table.
TextureSlot* SlotAt(int slot) { return slot >= 0 && slot < kTextureSlotCount ? &g_textureSlots[slot] : nullptr; }

bool IsPaletted(const TextureSlot& s) { return s.kind == kSlotKindBmp8 || s.kind == kSlotKindTgaMapped; }
// Other kinds, such as true-colour TGA and field maps, get no working palette from their loaders,
// and the conversion, upload, copy and fill functions turn them away.
bool IsConvertible(const TextureSlot& s) { return IsPaletted(s) || s.kind == kSlotKindExpanded; }

// The pixel block holds the index picture behind its palette (paletted kinds) or the
// RGBA picture (kind 7): guards every operation that walks pixels.
bool HasWholePicture(const TextureSlot& s) {
    if (s.pixels == nullptr) return false;
    // Computed in 64 bits so that large sides cannot wrap. A 256 x 256 indexed picture with a
    // 1024-byte palette needs 1024 + 65536 = 66560 bytes; the same picture expanded needs 262144.
    const uint64_t area = uint64_t{s.width} * s.height;
    if (IsPaletted(s)) return uint64_t{s.paletteBytes} + area <= s.blockSize;
    if (s.kind == kSlotKindExpanded) return area * 4 <= s.blockSize;
    return false;
}

uint8_t* IndexRow(TextureSlot& s, int y) { return s.pixels + s.paletteBytes + size_t(y) * s.width; }
// An expanded block has no palette in front, so paletteBytes must not be added here, although the
// field keeps its old value after the expansion.
uint8_t* RgbaRow(TextureSlot& s, int y) { return s.pixels + size_t(y) * s.width * 4; }

// Resetting the name to -1 makes a second call on the same field do nothing. The pointer itself
// must not be null.
void DeleteTexture(int32_t* name) {
    if (*name != -1) {
        const GLuint id = static_cast<GLuint>(*name);
        glDeleteTextures(1, &id);
        *name = -1;
    }
}

// Gives the texture `id` zero-filled RGBA storage of the picture size and leaves it bound.
void SpecifyBlankTexture(GLuint id, int width, int height) {
    glBindTexture(GL_TEXTURE_2D, id);
    std::vector<uint8_t> zeros(size_t(width) * height * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
}

int32_t NewBlankTexture(int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    SpecifyBlankTexture(id, width, height);
    return static_cast<int32_t>(id);
}

// A working palette holding the first 1024 bytes of the block (zeros past a short block).
uint8_t* NewWorkingPalette(const uint8_t* block, uint32_t blockSize) {
    auto* palette = static_cast<uint8_t*>(std::calloc(kWorkingPaletteBytes, 1));
    // The minimum keeps a block shorter than 1024 bytes from being read past its end; calloc has
    // already zeroed the remainder.
    if (palette && block) std::memcpy(palette, block, std::min(blockSize, kWorkingPaletteBytes));
    return palette;
}

void SlotError(int slot, const char* path, const std::string& message) {
    GfxSetLastPictureError("texture slot " + std::to_string(slot) + " \"" + (path ? path : "") + "\": " + message);
}

// Does not free what the slot held before, so callers release the slot or free its allocation
// first. pixels is what gets read, allocation is what gets freed; they differ for the ROM slot.
void TakeBlock(TextureSlot& s, uint8_t* block, uint32_t blockSize) {
    s.pixels = block;
    s.allocation = block;
    s.blockSize = blockSize;
}

// ---- loads by kind -----------------------------------------------------------------------

void LoadBmp(int slot, TextureSlot& s, const uint8_t* file, uint32_t size) {
    GfxBmp8Info info;
    std::string error;
    if (!GfxParseBmp8(file, size, &info, &error)) return SlotError(slot, s.fileName, error);
    // The palette comes first and the indices follow: 128 x 128 with 1024 palette bytes makes
    // 17408.
    const uint32_t blockSize = uint32_t{info.width} * info.height + info.paletteBytes;
    auto* block = static_cast<uint8_t*>(std::calloc(blockSize, 1));
    auto* palette = static_cast<uint8_t*>(std::calloc(kWorkingPaletteBytes, 1));
    // Both buffers are obtained before the slot is touched, so a failure leaves it in its released
    // state. Freeing the null one of the pair is harmless.
    if (block == nullptr || palette == nullptr) {
        std::free(block);
        std::free(palette);
        return SlotError(slot, s.fileName, "out of memory");
    }
    GfxDecodeBmp8(file, info, block);
    // Done before the copy below, so that the block's palette and the working palette start out
    // equal. The size test skips a picture without even one entry.
    if (info.paletteBytes >= 4) GfxMakePaletteEntryClear(block, 0);
    std::memcpy(palette, block, std::min(blockSize, kWorkingPaletteBytes));
    s.width = info.width;
    s.height = info.height;
    s.paletteBytes = info.paletteBytes;
    TakeBlock(s, block, blockSize);
    s.workingPalette = palette;
}

// The image is read into a buffer first, so that a missing, damaged or oversized file
// leaves the ROM region as it was.
void LoadRom(int slot, TextureSlot& s) {
    auto* buffer = static_cast<uint8_t*>(std::malloc(kEmuRomSize));
    if (buffer == nullptr) return SlotError(slot, s.fileName, "out of memory");
    uint32_t size = 0;
    if (GfxReadWholeFile(s.fileName, buffer, &size, kEmuRomSize) == nullptr) {
        std::free(buffer);
        return SlotError(slot, s.fileName, "cannot read the file into the 8 MB ROM region (missing, damaged or too large)");
    }
    // An empty image would leave the game running on a ROM region of zeros.
    if (size == 0) {
        std::free(buffer);
        return SlotError(slot, s.fileName, "the ROM image holds no bytes");
    }
    // Copies just the bytes read; the region past them keeps its earlier contents, while blockSize
    // below still covers the whole region.
    std::memcpy(EmuMemory::Rom(), buffer, size);
    std::free(buffer);
    s.pixels = EmuMemory::Rom();
    // The ROM region does not belong to the slot: with a null allocation, a release forgets the
    // pointer and frees nothing.
    s.allocation = nullptr;
    s.blockSize = kEmuRomSize;
}

void LoadMappedTga(int slot, TextureSlot& s, const uint8_t* file, uint32_t size) {
    GfxTgaInfo info;
    std::string error;
    if (!GfxParseTgaColourMapped(file, size, &info, &error)) return SlotError(slot, s.fileName, error);
    const uint32_t paletteBytes = 4u * info.colourMapLength;
    const uint32_t blockSize = uint32_t{info.width} * info.height + paletteBytes;
    auto* block = static_cast<uint8_t*>(std::calloc(blockSize, 1));
    if (block == nullptr) return SlotError(slot, s.fileName, "out of memory");
    GfxDecodeTgaColourMap(file, info, block);
    GfxDecodeTgaIndices(file, info, block + paletteBytes);
    // Taken while the block still begins with the palette; the expansion at the end replaces the
    // block with pure RGBA.
    uint8_t* palette = NewWorkingPalette(block, blockSize);
    if (palette == nullptr) {
        std::free(block);
        return SlotError(slot, s.fileName, "out of memory");
    }
    s.width = info.width;
    s.height = info.height;
    s.paletteBytes = static_cast<uint16_t>(paletteBytes);
    TakeBlock(s, block, blockSize);
    s.workingPalette = palette;
    // Must come last, since it reads the size, palette length, block and working palette set
    // above. It also changes the slot's kind to the expanded one, which GfxLoadTextureSlot does
    // not load, so the kind has to be set again before a reload.
    GfxExpandSlotToRgba(slot);
}

void LoadTrueColourTga(int slot, TextureSlot& s, const uint8_t* file, uint32_t size) {
    GfxTgaInfo info;
    std::string error;
    if (!GfxParseTgaTrueColour(file, size, &info, &error)) return SlotError(slot, s.fileName, error);
    // Four bytes per pixel with no palette in front. No working palette is made either, and the
    // kind stays as it was.
    const uint32_t blockSize = uint32_t{info.width} * info.height * 4;
    auto* block = static_cast<uint8_t*>(std::malloc(blockSize));
    if (block == nullptr) return SlotError(slot, s.fileName, "out of memory");
    GfxDecodeTgaTrueColour(file, info, block);
    s.width = info.width;
    s.height = info.height;
    s.paletteBytes = 0;
    TakeBlock(s, block, blockSize);
}

// 512 rows of 512 index bytes, bottom row first in the file, top row first in the block.
void FlipMapPicture(const uint8_t* source, uint8_t* dest) {
    for (uint32_t y = 0; y < kMapSide; ++y)
        std::memcpy(dest + size_t(kMapSide - 1 - y) * kMapSide, source + size_t(y) * kMapSide, kMapSide);
}

void LoadFieldMap(int slot, TextureSlot& s, const uint8_t* file, uint32_t size) {
    // The cell-data length comes from the sizes of the map's two layers in work RAM.
    const uint8_t* wram = EmuMemory::WorkRam();
    // The work RAM bytes hold each side minus one. Values 63, 63, 31 and 31 give 64 * 64 + 32 * 32
    // = 5120 cells of one byte. The map's sizes must therefore be in work RAM before its file is
    // loaded.
    const uint32_t cellBytes = (wram[0x86] + 1u) * (wram[0x87] + 1u) + (wram[0x88] + 1u) * (wram[0x89] + 1u);
    // Any size other than the base size selects the longer layout, so a truncated base file is
    // also measured against that layout, in the test below.
    const bool withExtra = size != kFieldMapBaseSize;
    const uint32_t blockSize = withExtra ? cellBytes + kFieldMapExtraFixed : kFieldMapBaseSize;
    if (size < blockSize) {
        return SlotError(slot, s.fileName,
                         "field map file of " + std::to_string(size) + " bytes is shorter than the " +
                             std::to_string(blockSize) + " bytes its layout needs");
    }
    // extraLength has 16 bits, while two layers of 256 x 256 cells would come to 131072.
    if (withExtra && cellBytes > 0xFFFF) {
        return SlotError(slot, s.fileName,
                         "map cell data of " + std::to_string(cellBytes) + " bytes is more than a slot records");
    }
    auto* block = static_cast<uint8_t*>(std::malloc(blockSize));
    if (block == nullptr) return SlotError(slot, s.fileName, "out of memory");

    // The first palette bytes of the block are still unset after this; they are filled from the
    // converted colour table further down.
    FlipMapPicture(file + kPicturePaletteBytes, block + kPicturePaletteBytes);
    for (uint32_t i = 0; i < 4096; ++i) {
        const uint8_t* bgrx = file + kFieldMapColourTable + 4 * i;
        uint8_t* rgba = block + kFieldMapColourTable + 4 * i;
        rgba[0] = bgrx[2];
        rgba[1] = bgrx[1];
        rgba[2] = bgrx[0];
        // The table is treated as rows of 16 colours whose first entry is transparent: entries 0,
        // 16, 32 and so on get alpha 0.
        rgba[3] = i % 16 == 0 ? 0 : 255;
    }
    // Copies from the block and not from the file, so it has to follow the loop that put the
    // colours into RGBA order.
    std::memcpy(block, block + kFieldMapColourTable, kPicturePaletteBytes);

    // A release clears the pointer but not the length, so a map without extra data must reset the
    // length here.
    s.extra = nullptr;
    s.extraLength = 0;
    if (withExtra) {
        // Extra data follows the base part inside the same block: cell bytes, a palette, then two
        // map pictures. The slot's extra pointer is thus a view into the block and must not be
        // freed by itself.
        uint8_t* extra = block + kFieldMapBaseSize;
        std::memcpy(extra, file + kFieldMapBaseSize, cellBytes);
        const uint8_t* filePalette = file + kFieldMapBaseSize + cellBytes;
        uint8_t* palette = extra + cellBytes;
        for (uint32_t i = 0; i < 256; ++i) {
            palette[4 * i + 0] = filePalette[4 * i + 2];
            palette[4 * i + 1] = filePalette[4 * i + 1];
            palette[4 * i + 2] = filePalette[4 * i + 0];
            // Here entry 0 alone is transparent, unlike the table above with its transparent entry
            // in every row of 16.
            palette[4 * i + 3] = i == 0 ? 0 : 255;
        }
        const uint8_t* filePictures = filePalette + kPicturePaletteBytes;
        uint8_t* pictures = palette + kPicturePaletteBytes;
        FlipMapPicture(filePictures, pictures);
        FlipMapPicture(filePictures + kMapPicture, pictures + kMapPicture);
        s.extra = extra;
        s.extraLength = static_cast<uint16_t>(cellBytes);
    }
    s.width = kMapSide;
    s.height = kMapSide;
    s.paletteBytes = kPicturePaletteBytes;
    TakeBlock(s, block, blockSize);
}

}  // namespace

TextureSlot* GfxGetTextureSlot(int slot) {
    return slot >= 0 && slot < kTextureSlotCount ? &g_textureSlots[slot] : nullptr;
}

// With a null buffer the result is a malloc block that the caller must free; otherwise the bytes
// go to the caller's buffer, limited by capacity. A null path or a failed open leaves outSize
// unwritten, so callers preset their size to 0.
uint8_t* GfxReadWholeFile(const char* path, uint8_t* buffer, uint32_t* outSize, size_t capacity) {
    if (path == nullptr) return nullptr;
    Tarn::File* file = AppFileOpen(path);
    if (file == nullptr) return nullptr;
    const int64_t size = AppFileSize(file);
    if (outSize) *outSize = 0;
    // Capacity counts only for a caller's buffer. The upper limit exists because outSize has 32
    // bits.
    if (size < 0 || size > int64_t{UINT32_MAX} || (buffer && uint64_t(size) > capacity)) {
        AppFileClose(file);
        return nullptr;
    }
    // An empty file still gets one byte, so that a null result keeps meaning failure.
    uint8_t* target = buffer ? buffer : static_cast<uint8_t*>(std::malloc(size > 0 ? size_t(size) : 1));
    if (target == nullptr) {
        AppFileClose(file);
        return nullptr;
    }
    // A gzip member is inflated even when its trailer says 0 bytes: only the inflate
    // finds out that a cut-short member's last four bytes are no trailer at all.
    const int64_t read = size > 0 || file->IsGzip() ? AppFileRead(file, target, size) : 0;
    // A plain file must deliver exactly its size, whereas for gzip a negative result is what
    // counts as failure.
    const bool complete = file->IsGzip() ? read >= 0 : read == size;
    AppFileClose(file);
    if (!complete) {
        // A buffer passed in belongs to the caller and is left alone, though it may already be
        // partly overwritten.
        if (target != buffer) std::free(target);
        return nullptr;
    }
    if (outSize) *outSize = static_cast<uint32_t>(size);
    return target;
}

extern "C" {

void GfxInitTextureSlots() {
    // Wipes the records without freeing anything. Calling this on slots in use would lose their
    // blocks and textures, so release them first.
    std::memset(g_textureSlots, 0, sizeof g_textureSlots);
    for (int i = 0; i < kTextureSlotCount; ++i) {
        TextureSlot& s = g_textureSlots[i];
        s.number = static_cast<uint16_t>(i);
        s.texture = -1;
        s.bufferTexture[0] = s.bufferTexture[1] = -1;
        s.bufferFlags = 0;
    }
    for (int i = kFirstSheetSlot; i <= kLastSheetSlot; ++i) GfxClearSheetPending(i);
    for (int32_t& name : g_addTextures) name = -1;
}

void GfxSetTextureSlotName(int slot, const char* path, int kind) {
    TextureSlot* record = SlotAt(slot);
    if (record == nullptr) return;
    TextureSlot& s = *record;
    // A longer path is cut to fit the field, with the terminator kept. Pixels already in the slot
    // stay until the next load or release.
    std::snprintf(s.fileName, sizeof s.fileName, "%s", path ? path : "");
    s.kind = static_cast<uint16_t>(kind);
}

int GfxSetTextureSlotSource(int slot, const char* path, int kind) {
    TextureSlot* record = SlotAt(slot);
    if (record == nullptr) return 1;
    TextureSlot& s = *record;
    // Returns 0 when the slot already holds pixels under this path. The kind is not compared, so
    // the same path with another kind leaves the slot unchanged. A path that was cut to fit does
    // not match its stored name and gives 1 again.
    if (path && std::strcmp(s.fileName, path) == 0 && s.pixels != nullptr) return 0;
    GfxSetTextureSlotName(slot, path, kind);
    return 1;
}

void GfxLoadTextureSlot(int slot) {
    // Runs before the kind is checked, so an unsupported kind leaves the slot empty. The release
    // keeps the file name and kind that the load reads next.
    GfxReleaseTextureSlot(slot);
    TextureSlot* record = SlotAt(slot);
    if (record == nullptr) return;
    TextureSlot& s = *record;
    const uint16_t kind = s.kind;
    if (kind != kSlotKindBmp8 && kind != kSlotKindRom && kind != kSlotKindTgaMapped && kind != kSlotKindTgaRgba &&
        kind != kSlotKindFieldMap && kind != kSlotKindRaw)
        return;
    // Handled ahead of the common read because this loader reads the file itself, with the size of
    // the ROM region as its limit.
    if (kind == kSlotKindRom) return LoadRom(slot, s);
    uint32_t size = 0;
    uint8_t* file = GfxReadWholeFile(s.fileName, nullptr, &size);
    if (file == nullptr) return SlotError(slot, s.fileName, "cannot open or read the file");
    switch (kind) {
        case kSlotKindBmp8: LoadBmp(slot, s, file, size); break;
        case kSlotKindTgaMapped: LoadMappedTga(slot, s, file, size); break;
        case kSlotKindTgaRgba: LoadTrueColourTga(slot, s, file, size); break;
        case kSlotKindFieldMap: LoadFieldMap(slot, s, file, size); break;
        // Ownership of the file buffer passes to the slot, so this case must return before the
        // free below.
        case kSlotKindRaw:
            TakeBlock(s, file, size);
            return;  // the file buffer is the block
    }
    std::free(file);
}

int GfxLoadRomImageSlot() {
    GfxSetTextureSlotName(1, "misc/rom.bin.gz", kSlotKindRom);
    GfxLoadTextureSlot(1);
    // Since the load begins with a release, non-null pixels here mean that this load succeeded.
    return g_textureSlots[1].pixels != nullptr ? 1 : 0;
}

int GfxLoadPaletteFile(uint8_t* out, const char* path) {
    if (out == nullptr || path == nullptr) return 0;
    // Looks for the extension anywhere in the path, in all lower or all upper case. A path with
    // neither extension returns 1 and leaves out untouched, so 1 alone does not prove that colours
    // were read.
    const bool bmp = std::strstr(path, ".bmp") || std::strstr(path, ".BMP");
    const bool tga = std::strstr(path, ".tga") || std::strstr(path, ".TGA");
    if (!bmp && !tga) return 1;
    uint32_t size = 0;
    uint8_t* file = GfxReadWholeFile(path, nullptr, &size);
    if (file == nullptr) {
        GfxSetLastPictureError(std::string("palette \"") + path + "\": cannot open or read the file");
        return 0;
    }
    // 256 entries are always taken, whatever the file's colour count.
    const uint32_t start = bmp ? 54 : 18;
    // Byte 7 of a TGA header gives the bits per colour map entry. At 24 bits the file needs 18 +
    // 256 * 3 = 786 bytes; a BMP needs 54 + 256 * 4 = 1078.
    const uint32_t step = bmp ? 4 : (size > 7 && file[7] == 24 ? 3 : 4);
    if (size < start + 256 * step) {
        GfxSetLastPictureError(std::string("palette \"") + path + "\": file of " + std::to_string(size) +
                               " bytes is too short for 256 palette entries");
        std::free(file);
        return 0;
    }
    for (uint32_t i = 0; i < 256; ++i) {
        const uint8_t* bgr = file + start + step * i;
        out[4 * i + 0] = bgr[2];
        out[4 * i + 1] = bgr[1];
        out[4 * i + 2] = bgr[0];
        // Only 32-bit TGA entries supply their own alpha; the others become opaque.
        out[4 * i + 3] = bmp || step == 3 ? 255 : bgr[3];
    }
    // After the loop, so that entry 0 ends as transparent black whatever the file says.
    std::memset(out, 0, 4);
    std::free(file);
    return 1;
}

void GfxSetSlotCellSize(int slot, int w, int h) {
    TextureSlot* record = SlotAt(slot);
    if (record == nullptr) return;
    TextureSlot& s = *record;
    // The old buffer goes first, so a rejected size or a failed allocation leaves none, and the
    // next refresh falls back to 32 x 32 cells. The sizes are set only once a buffer exists; the
    // refresh loops step by them and would not advance at 0.
    std::free(s.cellBuffer);
    s.cellBuffer = nullptr;
    s.cellWidth = s.cellHeight = 0;
    if (w <= 0 || h <= 0 || w > 0x7FFF || h > 0x7FFF) return;
    s.cellBuffer = static_cast<uint8_t*>(std::calloc(size_t(w) * h * 4, 1));
    if (s.cellBuffer == nullptr) return;
    s.cellWidth = static_cast<int16_t>(w);
    s.cellHeight = static_cast<int16_t>(h);
}

void GfxConvertSlotCell(int slot, int x, int y, int w, int h) {
    TextureSlot* record = SlotAt(slot);
    if (record == nullptr) return;
    TextureSlot& s = *record;
    if (s.workingPalette == nullptr || s.cellBuffer == nullptr || !HasWholePicture(s)) return;
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > s.width || y + h > s.height) return;
    // Compares areas, not sides, because rows are packed without gaps: a 16 x 64 rectangle fits a
    // 32 x 32 buffer.
    if (int64_t{w} * h > int64_t{s.cellWidth} * s.cellHeight) return;
    uint8_t* out = s.cellBuffer;
    for (int row = 0; row < h; ++row) {
        if (s.kind == kSlotKindExpanded) {
            // Expanded pixels already are colours, so a later change to the working palette does
            // not show in them.
            std::memcpy(out, RgbaRow(s, y + row) + size_t(x) * 4, size_t(w) * 4);
            out += size_t(w) * 4;
        } else {
            const uint8_t* indices = IndexRow(s, y + row) + x;
            // Index 5 copies palette bytes 20 to 23.
            for (int col = 0; col < w; ++col, out += 4) std::memcpy(out, s.workingPalette + 4 * indices[col], 4);
        }
    }
}

void GfxRefreshTextureSlotRect(int slot, int x, int y, int w, int h) {
    TextureSlot* record = SlotAt(slot);
    if (record == nullptr) return;
    TextureSlot& s = *record;
    if (!IsConvertible(s) || s.blockSize == 0 || !HasWholePicture(s) || s.texture == -1) return;
    if (s.cellBuffer == nullptr) GfxSetSlotCellSize(slot, kDefaultCell, kDefaultCell);
    if (s.cellBuffer == nullptr) return;

    const int width = s.width, height = s.height;
    // A negative x or y moves to 0 without shortening the rectangle: x = -10 with w = 30 covers
    // columns 0 to 29.
    x = std::clamp(x, 0, width);
    y = std::max(y, 0);
    h = std::min(h, height);
    // A width or height of 0 or less means up to the edge, and an overhang is cut: width 100, x =
    // 80 and w = 40 give w = 20. A start beyond the picture yields nothing and returns below.
    if (w <= 0 || x + w >= width) w = width - x;
    if (h <= 0 || y + h >= height) h = height - y;
    if (w <= 0 || h <= 0) return;

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.texture));
    // RGBA rows are multiples of 4 bytes, so an alignment of 4 matches the packed buffer. The
    // previous value is put back at the end because this setting also affects uploads made
    // elsewhere.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (int cy = y; cy < y + h; cy += s.cellHeight) {
        const int ch = std::min<int>(s.cellHeight, y + h - cy);
        for (int cx = x; cx < x + w; cx += s.cellWidth) {
            // Cells at the right edge shrink: 80 columns with 32-wide cells go up as 32, 32 and
            // 16.
            const int cw = std::min<int>(s.cellWidth, x + w - cx);
            GfxConvertSlotCell(slot, cx, cy, cw, ch);
            glTexSubImage2D(GL_TEXTURE_2D, 0, cx, cy, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, s.cellBuffer);
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void GfxUploadTextureSlot(int slot) {
    TextureSlot* record = SlotAt(slot);
    if (record == nullptr) return;
    TextureSlot& s = *record;
    if (!IsConvertible(s) || s.pixels == nullptr || s.blockSize == 0 || s.width == 0 || s.height == 0) return;
    // A slot that already has a texture keeps its name and gets fresh storage: a new
    // name would lose the old one, and in a double-buffered slot the current texture is
    // also one of the buffers, which must stay valid.
    if (s.texture == -1)
        s.texture = NewBlankTexture(s.width, s.height);
    else
        SpecifyBlankTexture(static_cast<GLuint>(s.texture), s.width, s.height);
    // The storage made above is blank; this call converts the picture and fills it.
    GfxRefreshTextureSlotRect(slot, 0, 0, s.width, s.height);
}

void GfxExpandSlotToRgba(int slot) {
    TextureSlot* record = SlotAt(slot);
    if (record == nullptr) return;
    TextureSlot& s = *record;
    if (!IsPaletted(s) || s.workingPalette == nullptr || !HasWholePicture(s)) return;
    // Has to precede the expansion, which writes the palette's colours into the pixels.
    GfxMakePaletteEntryClear(s.workingPalette, 255);
    const uint32_t pixels = uint32_t{s.width} * s.height;
    auto* block = static_cast<uint8_t*>(std::malloc(size_t(pixels) * 4));
    if (block == nullptr) return;
    GfxExpandPalette8(s.workingPalette, s.pixels + s.paletteBytes, pixels, block);
    // The old block is the source of the expansion, so it can be freed only now. If the allocation
    // above fails, the slot keeps its indexed picture and kind.
    std::free(s.allocation);
    TakeBlock(s, block, pixels * 4);
    s.kind = kSlotKindExpanded;
}

void GfxSwapSlotTexture(int slot) {
    TextureSlot* record = SlotAt(slot);
    if (record == nullptr) return;
    TextureSlot& s = *record;
    if (s.pixels == nullptr) return;
    // Bit 0 picks the current buffer and bit 1 records that the slot has swapped. From 0 the first
    // call gives 3, buffer 1, and further calls change nothing until GfxClearSlotSwapFlags; the
    // next swap then goes from 1 to 2, buffer 0.
    if ((s.bufferFlags & 2u) == 0) s.bufferFlags = (s.bufferFlags ^ 1u) | 2u;
    const int b = static_cast<int>(s.bufferFlags & 1u);
    if (s.bufferTexture[b] == -1) {
        if (s.bufferTexture[0] == -1) {
            // The texture in use so far becomes buffer 0 and is refreshed while s.texture still
            // names it.
            s.bufferTexture[0] = s.texture;
            GfxRefreshTextureSlotRect(slot, 0, 0, s.width, s.height);
        }
        if (b == 1 && s.width > 0 && s.height > 0) {
            s.bufferTexture[1] = NewBlankTexture(s.width, s.height);
            // Set before the refresh, because the refresh uploads to whatever s.texture names.
            // Once both buffers exist, a swap changes the name alone and uploads nothing.
            s.texture = s.bufferTexture[1];
            GfxRefreshTextureSlotRect(slot, 0, 0, s.width, s.height);
        }
    }
    s.texture = s.bufferTexture[b];
}

void GfxClearSlotSwapFlags() {
    // Bit 0 stays, so the next swap still knows which buffer was current.
    for (TextureSlot& s : g_textureSlots) s.bufferFlags &= ~2u;
}

void GfxCopyTextureSlot(int destination, int source) {
    // Precedes the checks, so a refused source leaves the destination empty. The copy gets no GL
    // texture and has to be uploaded separately.
    GfxReleaseTextureSlot(destination);
    TextureSlot* destinationRecord = SlotAt(destination);
    TextureSlot* sourceRecord = SlotAt(source);
    if (destinationRecord == nullptr || sourceRecord == nullptr) return;
    TextureSlot& d = *destinationRecord;
    const TextureSlot& s = *sourceRecord;
    if (destination == source || !IsConvertible(s) || s.pixels == nullptr) return;
    auto* block = static_cast<uint8_t*>(std::malloc(s.blockSize ? s.blockSize : 1));
    if (block == nullptr) return;
    std::memcpy(block, s.pixels, s.blockSize);
    // An RGBA slot's colours are in its working palette, not at the start of its pixels.
    const bool rgbaWithPalette = s.kind == kSlotKindExpanded && s.workingPalette != nullptr;
    // For an indexed source the palette is rebuilt from the block, so changes made only to the
    // source's working palette are not carried over.
    uint8_t* palette = rgbaWithPalette ? NewWorkingPalette(s.workingPalette, kWorkingPaletteBytes)
                                       : NewWorkingPalette(block, s.blockSize);
    if (palette == nullptr) {
        std::free(block);
        return;
    }
    std::memcpy(d.fileName, s.fileName, sizeof d.fileName);
    d.kind = s.kind;
    d.width = s.width;
    d.height = s.height;
    d.paletteBytes = s.paletteBytes;
    TakeBlock(d, block, s.blockSize);
    d.drawOffsetX = s.drawOffsetX;
    d.drawOffsetY = s.drawOffsetY;
    d.sourceX = s.sourceX;
    d.sourceY = s.sourceY;
    d.drawWidth = s.drawWidth;
    d.drawHeight = s.drawHeight;
    d.workingPalette = palette;
}

void GfxCopySlotPalette(int destination, int source, int withBlockPalette) {
    TextureSlot* destinationRecord = SlotAt(destination);
    TextureSlot* sourceRecord = SlotAt(source);
    if (destinationRecord == nullptr || sourceRecord == nullptr) return;
    TextureSlot& d = *destinationRecord;
    const TextureSlot& s = *sourceRecord;
    if (!IsConvertible(d) || !IsConvertible(s)) return;
    // The destination's palette length sets the amount: a 16-colour destination takes 64 bytes and
    // leaves the remainder of its working palette as it was.
    const uint32_t bytes = std::min<uint32_t>(d.paletteBytes, kWorkingPaletteBytes);
    if (d.workingPalette && s.workingPalette) std::memmove(d.workingPalette, s.workingPalette, bytes);
    if (withBlockPalette && d.pixels && s.pixels) {
        // Limited by both blocks as well, so that neither is overrun.
        const uint32_t blockBytes = std::min<uint32_t>({d.paletteBytes, d.blockSize, s.blockSize});
        std::memmove(d.pixels, s.pixels, blockBytes);
    }
}

void GfxCopySlotRect(int destination, int dx, int dy, int source, int sx, int sy, int w, int h, int withPalette) {
    TextureSlot* destinationRecord = SlotAt(destination);
    TextureSlot* sourceRecord = SlotAt(source);
    if (destinationRecord == nullptr || sourceRecord == nullptr) return;
    TextureSlot& d = *destinationRecord;
    TextureSlot& s = *sourceRecord;
    const bool paletted = IsPaletted(d) && IsPaletted(s);
    const bool rgba = d.kind == kSlotKindExpanded && s.kind == kSlotKindExpanded;
    // Rows are moved without conversion, so both slots must hold indices or both must hold RGBA.
    if (!paletted && !rgba) return;
    if (!HasWholePicture(d) || !HasWholePicture(s)) return;
    if (dx < 0 || dy < 0 || sx < 0 || sy < 0 || dx >= d.width || dy >= d.height || sx >= s.width || sy >= s.height)
        return;
    // Negative starts were refused above, while overhang is clipped on both sides: a destination
    // 256 wide with dx = 240 reduces w = 32 to 16.
    w = std::min({w, d.width - dx, s.width - sx});
    h = std::min({h, d.height - dy, s.height - sy});
    if (w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row) {
        if (paletted)
            std::memmove(IndexRow(d, dy + row) + dx, IndexRow(s, sy + row) + sx, size_t(w));
        else
            std::memmove(RgbaRow(d, dy + row) + size_t(dx) * 4, RgbaRow(s, sy + row) + size_t(sx) * 4, size_t(w) * 4);
    }
    if (withPalette) {
        const uint32_t bytes = std::min<uint32_t>(d.paletteBytes, kWorkingPaletteBytes);
        // Only an indexed block begins with a palette; in an expanded one these bytes are pixels.
        if (paletted) {
            const uint32_t blockBytes = std::min<uint32_t>({d.paletteBytes, d.blockSize, s.blockSize});
            std::memmove(d.pixels, s.pixels, blockBytes);
        }
        if (d.workingPalette && s.workingPalette) std::memmove(d.workingPalette, s.workingPalette, bytes);
    }
    // Copied whether or not the palette is, but not when an earlier check has returned.
    d.depthTest = s.depthTest;
}

void GfxFillSlotRect(int slot, int x, int y, int w, int h, int index) {
    TextureSlot* record = SlotAt(slot);
    if (record == nullptr) return;
    TextureSlot& s = *record;
    if (!IsConvertible(s) || !HasWholePicture(s)) return;
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
    w = std::min(w, s.width - x);
    h = std::min(h, s.height - y);
    if (w <= 0 || h <= 0) return;
    // Keeps the low byte, so index 259 fills with 3.
    const uint8_t value = static_cast<uint8_t>(index);
    if (s.kind == kSlotKindExpanded) {
        if (s.workingPalette == nullptr) return;
        // An expanded slot stores the colour as it is now, while an indexed slot stores the index
        // and follows later palette changes.
        const uint8_t* colour = s.workingPalette + 4 * value;
        for (int row = 0; row < h; ++row) {
            uint8_t* p = RgbaRow(s, y + row) + size_t(x) * 4;
            for (int col = 0; col < w; ++col, p += 4) std::memcpy(p, colour, 4);
        }
    } else {
        for (int row = 0; row < h; ++row) std::memset(IndexRow(s, y + row) + x, value, size_t(w));
    }
}

void GfxCreateBlankSlot(int slot, int w, int h) {
    GfxReleaseTextureSlot(slot);
    TextureSlot* record = SlotAt(slot);
    if (record == nullptr) return;
    TextureSlot& s = *record;
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return;
    // Always a paletted picture: a blank picture is indices behind a palette.
    const uint32_t blockSize = uint32_t(w) * uint32_t(h) + kPicturePaletteBytes;
    auto* block = static_cast<uint8_t*>(std::calloc(blockSize, 1));
    // Null also when the block failed, so one test covers both allocations.
    uint8_t* palette = block ? NewWorkingPalette(block, blockSize) : nullptr;
    if (palette == nullptr) {
        std::free(block);
        return;
    }
    s.kind = kSlotKindBmp8;
    s.width = static_cast<uint16_t>(w);
    s.height = static_cast<uint16_t>(h);
    s.paletteBytes = kPicturePaletteBytes;
    TakeBlock(s, block, blockSize);
    s.drawOffsetX = s.drawOffsetY = 0;
    s.sourceX = s.sourceY = 0;
    s.drawWidth = static_cast<int16_t>(w);
    s.drawHeight = static_cast<int16_t>(h);
    // With the old name left in place, GfxSetTextureSlotSource would take the blank picture for
    // that file and report it as present.
    s.fileName[0] = '\0';
    s.workingPalette = palette;
    s.depthTest = 0;
}

// Leaves the name, kind, size and blockSize in the record, which is why other functions test
// pixels before trusting them. Released fields are reset, so releasing twice is harmless.
void GfxReleaseTextureSlot(int slot) {
    TextureSlot* record = SlotAt(slot);
    if (record == nullptr) return;
    TextureSlot& s = *record;
    std::free(s.allocation);
    s.allocation = nullptr;
    s.pixels = nullptr;
    // In a double-buffered slot the current texture is also one of the buffers. It is deleted
    // through the buffer fields and merely forgotten here, or its name would be deleted twice.
    if (s.bufferTexture[0] != -1) {
        DeleteTexture(&s.bufferTexture[0]);
        s.texture = -1;
    } else {
        DeleteTexture(&s.texture);
    }
    DeleteTexture(&s.bufferTexture[1]);
    if (IsSheetSlot(slot)) GfxClearSheetPending(slot);
    if (slot >= 4 && slot <= 9) {
        DeleteTexture(GfxSlotAddTexture(slot));
        GfxReleaseMonsterAttachment(slot);
        GfxFreeSlotMesh(slot);
    }
    // Slot 10 has an add texture like slots 4 to 9, but its attachment and mesh are not handled
    // here.
    if (slot == 10) DeleteTexture(GfxSlotAddTexture(slot));
    if (slot == kPictureSlot) GfxFreePictureMesh();
    std::free(s.workingPalette);
    s.workingPalette = nullptr;
    std::free(s.cellBuffer);
    s.cellBuffer = nullptr;
    s.markFlag = 0;
    if (IsSheetSlot(slot)) GfxResetSheetState(slot);
    // Pointed into the block freed above.
    s.extra = nullptr;
    s.depthTest = 0;
}

void GfxReleaseAllTextureSlots() {
    for (int i = 0; i < kTextureSlotCount; ++i) GfxReleaseTextureSlot(i);
}

void GfxReleaseMonsterImageSlot(int slot) {
    GfxReleaseTextureSlot(slot);
    GfxEndMonsterDissolve(slot);
}

uint16_t GfxGetMapId() {
    const uint8_t* wram = EmuMemory::WorkRam();
    // Stored low byte first: 0x34 at 0x82 and 0x12 at 0x83 give 0x1234.
    return static_cast<uint16_t>((wram[0x83] << 8) | wram[0x82]);
}

int32_t* GfxSlotAddTexture(int slot) {
    // Callers get the address of the stored name, so they can replace or delete it in place. Slots
    // outside 4 to 10 give null, which DeleteTexture does not accept.
    if (slot < kFirstAddTextureSlot || slot > kLastAddTextureSlot) return nullptr;
    return &g_addTextures[slot - kFirstAddTextureSlot];
}

}  // extern "C"
