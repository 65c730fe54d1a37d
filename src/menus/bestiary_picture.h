// The monster picture of the handheld-style bestiary's detail screen: the monster (or its
// parts) as sprites built from the game's battle graphics in the ROM image, in front of
// its battle background, with the copies into video and palette memory queued for the
// next VBlank. It also keeps the data of the shown entry that the detail pages print.
#pragma once

#include <cstdint>

#include "menus/handheld_graphics.h"
#include "menus/vblank_tasks.h"

class MenuBestiaryPicture {
public:
    static constexpr uint16_t kNoRow = 0xFFFF;
    static constexpr uint8_t kNoBackground = 0xFF;
    static constexpr uint32_t kBackgroundBytes = 0x3800;
    static constexpr uint32_t kStaging = 0x06005C00;       // sprite tiles built here
    static constexpr uint32_t kBackgroundStage = 0x06014800;
    static constexpr int kParts = 4;

    struct PictureSlice {
        uint16_t graphics;
        int8_t dx, dy;
        uint8_t priority;
        uint8_t palette;
    };
    struct PartSet {
        PictureSlice parts[3];
        uint8_t count;
        uint16_t highlighted;  // 0xFFFF: all at full brightness
    };
    struct Position {
        int16_t x, y, shiftX, shiftY;  // 0x7FFF: keep
    };

    MenuBestiaryPicture();
    ~MenuBestiaryPicture();
    MenuBestiaryPicture(const MenuBestiaryPicture&) = delete;
    MenuBestiaryPicture& operator=(const MenuBestiaryPicture&) = delete;

    static uint16_t GraphicsOf(uint16_t monster) { return monster < 384 ? monster : static_cast<uint16_t>(monster + 36); }

    int SelectRow(uint16_t row);
    int ChangeForm(int delta);
    void LoadBackground(int background, uint32_t destination);
    void AddSprites(OamBuffer& oam) const;

    uint16_t row = kNoRow;
    uint16_t form = 0;
    uint8_t formCount = 1;
    uint8_t background = kNoBackground;
    cTaskList* taskList = nullptr;
    uint16_t* paletteBuffer = nullptr;  // 512 colours, raw-addressable

    cCpu32CpyTask backgroundCopy;
    cCpu32CpyTask backgroundPaletteCopy;
    cCpu16CpyTask spriteTileCopy;
    cCpu32CpyTask spritePaletteCopy;
    cReg16SetTask::Record scrollRecords[2] = {};
    cReg16SetTask scrollTask;

    OamObject parts[kParts];
    uint8_t partCount = 0;
    int16_t originX = 0;
    int16_t originY = 0;
    bool markerShown = false;
    uint8_t markerX = 0;
    uint8_t markerY = 0;

    // The shown entry: the monster's 32-byte record and its four items (255 none).
    uint16_t entryMonster = 0;
    uint8_t record[32] = {};
    uint16_t items[4] = {};

private:
    void BuildPicture();
    void BuildPart(uint16_t graphics, int index);
    void BuildFromBackground50(uint16_t graphics);
    void LoadEntryData();
    void PlaceAndQueue(uint32_t flags);
    void CopyMonsterPalette(uint16_t graphics, int paletteRow);
    void Queue(cTask* task);

    uint8_t* buffer_;  // the 0x3800-byte unpack buffer, raw-addressable
    int tiles_ = 0;
    int palettes_ = 0;
};
