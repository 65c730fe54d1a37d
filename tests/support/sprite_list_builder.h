// Test support for the field sprite list: entries written straight into FieldOamBuffer,
// and bound-image sprites whose texture slot carries the name of a character sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/text_tables.h"
#include "native/sprite_list.h"
#include "render/field_sprites.h"
#include "render/texture_slots.h"
#include "wram/native.h"

namespace sprite_test {

// One entry as a row of a test table.
struct Sprite {
    int x = 0, y = 0, priority = 0;
    int tile = 0;           // tile number; for a bound sprite the binding index
    bool bound = false;     // shape and size 3
    bool excluded = false;  // attr3 bit 15
    int palette = 0;
    uint16_t flips = 0;     // attr1 bits 12-13
    uint16_t mode = 0;      // attr0 bits 10-11 (0x0800 = window sprite)

    FieldOamEntry Entry() const {
        FieldOamEntry e{};
        e.attr0 = static_cast<uint16_t>((y & 0xFF) | mode | (bound ? 0xC000 : 0));
        e.attr1 = static_cast<uint16_t>((x & 0x1FF) | flips | (bound ? 0xC000 : 0));
        e.attr2 = static_cast<uint16_t>((tile & 0x3FF) | (priority & 3) << 10 | (palette & 15) << 12);
        e.attr3 = excluded ? kFieldOamExcluded : 0;
        return e;
    }
};

// Writes the sprites from entry `first` of FieldOamBuffer on; answers the end address.
inline uint32_t WriteList(const std::vector<Sprite>& sprites, uint32_t first = 0) {
    uint32_t at = wram::kFieldOamBuffer + 8 * first;
    for (const Sprite& s : sprites) {
        *FieldOamAt(at) = s.Entry();
        at += 8;
    }
    return at;
}

inline FieldOamEntry& EntryAt(uint32_t index) { return *FieldOamAt(wram::kFieldOamBuffer + 8 * index); }
inline int PriorityAt(uint32_t index) { return OamPriority(EntryAt(index)); }

inline std::string SheetPath(int sheet, int variant) {
    char path[64];
    EmuCharacterSheetPath(path, sizeof path, sheet, variant);
    return path;
}

// Binding `index` bound to texture `slot`, whose name is sheet `sheet` variant `variant`
// (sheet -1: the slot is named `name`). `v` is the binding's source y.
inline void Bind(int index, int slot, int sheet, int variant, int v = 0, const char* name = nullptr) {
    GfxSetObjTileImage(index, slot, 0, 0, 0, 0, 0, v, 16, 16, 0);
    const std::string path = sheet >= 0 ? SheetPath(sheet, variant) : std::string(name ? name : "");
    GfxSetTextureSlotName(slot, path.c_str(), 0);
}

// Saves the bindings, block tags and slot names and gives them back.
class BindingGuard {
public:
    BindingGuard() {
        std::memcpy(images_, g_objTileImages, sizeof images_);
        for (int s = 0; s < kTextureSlotCount; ++s) names_[s] = g_textureSlots[s].fileName;
        for (int b = 0; b < 32; ++b) tags_[b] = GfxGetObjBlockTag(b);
        GfxResetObjTileImages();
    }
    ~BindingGuard() {
        std::memcpy(g_objTileImages, images_, sizeof images_);
        for (int s = 0; s < kTextureSlotCount; ++s)
            GfxSetTextureSlotName(s, names_[s].c_str(), g_textureSlots[s].kind);
        for (int b = 0; b < 32; ++b) GfxSetObjBlockTag(b * 1024, tags_[b]);
    }

private:
    ObjTileImage images_[kObjTileImageCount];
    std::string names_[kTextureSlotCount];
    int tags_[32];
};

}  // namespace sprite_test
