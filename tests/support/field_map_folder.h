// The map files of a test: a data folder of its own, the working directory while it lives,
// where fixtures of tests/data/fieldmaps are placed under the names the game asks for (the
// map tile sheet can be loaded into texture slot 146 from there); and the renderer's
// palette stores for tests without a GL context.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "machine/memory_map.h"
#include "render/bg_layers.h"
#include "render/texture_slots.h"
#include "support/test_paths.h"

class FieldMapFolder {
public:
    FieldMapFolder() {
        old_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/qx7-maps-XXXXXX";
        dir_ = mkdtemp(tmpl);
        std::filesystem::current_path(dir_);
    }
    ~FieldMapFolder() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    FieldMapFolder(const FieldMapFolder&) = delete;
    FieldMapFolder& operator=(const FieldMapFolder&) = delete;

    // Places the fixture `fixture` of tests/data/fieldmaps under `name`.
    void Put(const std::string& name, const char* fixture) const {
        const std::filesystem::path to = dir_ / "obb" / name;
        std::filesystem::create_directories(to.parent_path());
        std::filesystem::copy_file(std::filesystem::path(QX7_TEST_DATA) / "fieldmaps" / fixture, to,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void Remove(const std::string& name) const { std::filesystem::remove(dir_ / "obb" / name); }

    // Places the fixture as map m's tile sheet.
    void PutMapSheet(unsigned m, const char* fixture) const {
        char name[64];
        std::snprintf(name, sizeof name, "field/map/map%03u.bin.gz", m);
        Put(name, fixture);
    }
    // Slot 146 holds the fixture as map m's tile sheet, read with the layer sizes of the
    // fixtures (16 x 16 cells, the masks in work RAM that the loader reads); answers
    // whether it has pixels.
    bool LoadMapSheet(unsigned m, const char* fixture) const {
        for (uint32_t mask = 0x02000086; mask < 0x0200008C; ++mask) EmuMapWrite8(mask, 0x0F);
        char name[64];
        std::snprintf(name, sizeof name, "field/map/map%03u.bin.gz", m);
        Put(name, fixture);
        GfxSetTextureSlotName(kMapSheetSlot, name, kSlotKindFieldMap);
        GfxLoadTextureSlot(kMapSheetSlot);
        return GfxGetTextureSlot(kMapSheetSlot)->pixels != nullptr;
    }

    static constexpr int kMapSheetSlot = 146;

private:
    std::filesystem::path old_, dir_;
};

// The renderer's two palette stores (the saved copy of the map sheet's palettes with the
// map picture's palette, and the effect palettes), made for a test without a GL context
// when the atlas has not made them, and freed again at the end.
class AtlasPaletteStores {
public:
    AtlasPaletteStores() {
        FieldAtlas& a = GfxGetFieldAtlas();
        if (a.savedPalettes == nullptr && a.effectPalettes == nullptr) {
            a.savedPalettes = static_cast<uint8_t*>(std::calloc(17, 1024));
            a.effectPalettes = static_cast<uint8_t*>(std::calloc(16, 1024));
            made_ = true;
        }
    }
    ~AtlasPaletteStores() {
        if (made_) GfxFreeBgPaletteBuffers();
    }
    AtlasPaletteStores(const AtlasPaletteStores&) = delete;
    AtlasPaletteStores& operator=(const AtlasPaletteStores&) = delete;

private:
    bool made_ = false;
};
