// The map's property record and the port's map files: the high-resolution tile sheet
// of the map and its optional pictures, held in texture slots 146-155.
#include <cstdio>
#include <string>

#include "game/maps/map_loading.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/bg_layers.h"
#include "render/field_picture.h"
#include "render/field_sprites.h"
#include "render/palette_effects.h"
#include "render/texture_slots.h"
#include "wram/maps.h"
#include "wram/render.h"

namespace {

// The sheet slot decides for the rest: slots 147 to 155 are loaded or released anew only when slot
// 146 takes a different file.
constexpr int kSheetSlot = 146;
constexpr int kTileAnimSlot = 147;
constexpr int kBg3AnimSlot = 148;
constexpr int kMaskSlot = 149;
constexpr int kPaletteAnimSlot = 150;
constexpr int kBg3PictureSlot = 151;
constexpr int kFirstScreenSlot = 152;
constexpr int kLastScreenSlot = 155;
// Compared with the low five bits of the animation flags. 7 stands for none, so 0 is a real number
// and loads mapanm00.
constexpr int kNoTileAnimation = 7;

bool HasPixels(int slot) {
    const TextureSlot* s = GfxGetTextureSlot(slot);
    return s != nullptr && s->pixels != nullptr;
}

// Loads `slot` from `name` unless it already holds that file; answers whether it read.
bool LoadSlot(int slot, const char* name, int kind) {
    // The answer comes from the change of source, not from the load, so true does not promise
    // pixels; MapOpenMapFiles asks HasPixels for that.
    if (GfxSetTextureSlotSource(slot, name, kind) != 1) return false;
    GfxLoadTextureSlot(slot);
    return true;
}

template <typename... Args>
std::string Name(const char* format, Args... args) {
    // A longer name would be cut at 63 characters. The longest built here, such as
    // field/screen/mapscreen393_1_0.bmp.gz, has 36.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

bool IsOneOf(uint32_t m, std::initializer_list<uint32_t> list) {
    for (uint32_t v : list)
        if (v == m) return true;
    return false;
}

// The screen pictures of the maps that have them; every slot not named is released.
void LoadScreenPictures(uint32_t m) {
    // Entry i belongs to slot 152 + i, and an empty entry means release. Map 393 fills entries 0
    // and 2, so slots 152 and 154 load while 153 and 155 are freed.
    std::string names[4];  // slots 152-155
    if (IsOneOf(m, {71, 95, 96, 97, 99, 108, 176, 178, 357})) {
        names[0] = Name("field/screen/mapscreen%03u_%d.bmp.gz", m, 1);
    } else if (IsOneOf(m, {98, 261, 372, 381})) {
        names[0] = Name("field/screen/mapscreen%03u_%d.bmp.gz", m, 1);
        names[1] = Name("field/screen/mapscreen%03u_%d.bmp.gz", m, 2);
    } else if (IsOneOf(m, {287, 293, 294, 295, 303, 334, 338, 339})) {
        names[0] = Name("field/screen/mapscreen%03u_%d.bmp.gz", m, 1);
        names[1] = Name("field/screen/mapscreen%03u_%d.bmp.gz", m, 2);
        names[2] = Name("field/screen/mapscreen%03u_ex.bmp.gz", m);
    } else if (IsOneOf(m, {393, 394})) {
        names[0] = Name("field/screen/mapscreen%03u_%d_0.bmp.gz", m, 1);
        names[2] = Name("field/screen/mapscreen%03u_%d_1.bmp.gz", m, 1);
    }
    for (int s = kFirstScreenSlot; s <= kLastScreenSlot; ++s)
        if (!names[s - kFirstScreenSlot].empty()) LoadSlot(s, names[s - kFirstScreenSlot].c_str(), kSlotKindBmp8);
    for (int s = kFirstScreenSlot; s <= kLastScreenSlot; ++s)
        if (names[s - kFirstScreenSlot].empty()) GfxReleaseTextureSlot(s);
}

const char* Bg3PictureName(uint32_t v) {
    switch (v) {
        case 98: return "field/bg/map3bg00.bmp.gz";
        case 200: return "field/bg/map3bg03.bmp.gz";
        case 282: return "field/bg/map3bg04.bmp.gz";
        case 258: return "field/bg/map3bg05.bmp.gz";
        case 296: return "field/bg/map3bg06.bmp.gz";
        default: return nullptr;
    }
}

// The optional pictures named by the record, after a fresh map sheet.
void LoadOptionalPictures(uint32_t m) {
    // Two numbers share this value. With 0x43 the low five bits give 3, so mapanm03; the bits
    // above give 2, and as they count from one with 0 for none, that is map3anm01.
    const uint32_t anim = wram::kTileAnimFlags.Get();
    if ((anim & 0x1F) == kNoTileAnimation)
        GfxReleaseTextureSlot(kTileAnimSlot);
    else
        LoadSlot(kTileAnimSlot, Name("field/anime/mapanm%02x.bmp.gz", anim & 0x1F).c_str(), kSlotKindBmp8);

    if ((anim >> 5) == 0)
        GfxReleaseTextureSlot(kBg3AnimSlot);
    else
        LoadSlot(kBg3AnimSlot, Name("field/anime/map3anm%02x.bmp.gz", (anim >> 5) - 1).c_str(), kSlotKindBmp8);

    uint32_t mask = wram::kMapMaskPicture.Get();
    // Map 139 writes its mask number back to WRAM, so later readers see 7 too. The change to 0x30
    // further down stays local: it picks the file only, and only when the record names a mask at
    // all.
    if (wram::kFieldMapNumber.Get() == 139) {
        mask = 7;
        wram::kMapMaskPicture.Set(mask);
    }
    if (mask == 0) {
        GfxReleaseTextureSlot(kMaskSlot);
    } else {
        if (m == 11 || m == 17 || m == 227) mask = 0x30;
        LoadSlot(kMaskSlot, Name("field/mask/mapmask%02x.bmp.gz", mask).c_str(), kSlotKindBmp8);
    }

    const uint32_t palAnim = wram::kPaletteAnimMode.Get();
    if (palAnim == 4)
        LoadSlot(kPaletteAnimSlot, "field/anime/mappalanm03.bin.gz", kSlotKindRaw);
    else if (palAnim == 6)
        LoadSlot(kPaletteAnimSlot, "field/anime/mappalanm05.bin.gz", kSlotKindRaw);
    else
        GfxReleaseTextureSlot(kPaletteAnimSlot);

    // The low four bits of the word are dropped before the lookup: 0x0620 to 0x062F all give 98
    // and so map3bg00.
    if (const char* bg = Bg3PictureName(wram::kMapLayer3MapWord.Get() >> 4)) {
        // Uploaded only when the slot took a new file; a picture kept from the previous map is
        // left as it is.
        if (LoadSlot(kBg3PictureSlot, bg, kSlotKindBmp8)) GfxUploadTextureSlot(kBg3PictureSlot);
    } else {
        GfxReleaseTextureSlot(kBg3PictureSlot);
    }

    LoadScreenPictures(m);
}

// A missing map file leaves a blank map; its name is said once, not at every entry.
void NoteMissingSheet(const char* name) {
    // Only the latest name is remembered, so missing maps entered in the order 5, 6, 5 give three
    // messages.
    static std::string s_lastMissing;
    if (s_lastMissing == name) return;
    s_lastMissing = name;
    std::fprintf(stderr, "[field] map file %s could not be read; the map is drawn without its tiles\n", name);
}

}  // namespace

extern "C" {

void MapLoadPropertyRecord() {
    const uint32_t m = wram::kFieldMapNumber.Get();
    // Records are 33 bytes apart and the offset stays within 16 bits: map 300 starts at 9900, and
    // map 1986 would wrap round to 2.
    const uint32_t source = kMapPropertyTable + ((m * 33) & 0xFFFF);
    // The index starts from the word at 0x02000000, not from 0. The whole record is copied only
    // when that word is 0; bytes below the start keep their old values.
    for (uint32_t y = EmuMapRead16(0x02000000); y < wram::kMapPropertyRecordSize; ++y)
        EmuMapWrite8(wram::kMapPropertyRecord + y, EmuMapRead8(source + y));
}

// The property record must be in place first, because the graphics sets are chosen from it. The
// sheet's file name tells a new map from a re-entry, where the optional pictures stay loaded.
void MapOpenMapFiles() {
    const uint32_t m = wram::kFieldMapNumber.Get();
    const std::string sheet = Name("field/map/map%03u.bin.gz", m);
    if (!LoadSlot(kSheetSlot, sheet.c_str(), kSlotKindFieldMap)) {
        // The same sheet: its palettes back as they were taken, everything using them
        // composed again.
        FieldAtlas& atlas = GfxGetFieldAtlas();
        GfxResetMapPalettes(GfxFieldWorkingPalettes(), GfxHasMapPicture() ? atlas.effectPalettes : nullptr,
                            atlas.savedPalettes);
    } else {
        GfxResetFieldAtlas();
        // Taken once per fresh sheet; the branch above goes back to this copy on each re-entry.
        GfxSaveMapPalettes();
        if (HasPixels(kSheetSlot))
            LoadOptionalPictures(m);
        else
            NoteMissingSheet(sheet.c_str());
    }

    GfxResetObjTileImages();
    // Done on re-entry as well, but never for a sheet without pixels, so no block is tagged with
    // an empty slot.
    if (HasPixels(kSheetSlot))
        for (int offset : {0x7800, 0x5800, 0x6000, 0x6800}) GfxSetObjBlockTag(offset, kSheetSlot);
    GfxResetColorEffects();

    // Runs on both paths and even when the sheet is missing, since these sets come from the ROM
    // tables and not from the map files.
    MapLoadBgGraphicsSets();
}

}  // extern "C"
