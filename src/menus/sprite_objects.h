// The sprite layer of the handheld-style screens: objects placed on graphics slots,
// animated, blinking or cycling on shared timers, the walking figures of the characters,
// and the once-a-frame build of the sprite attribute table with its upload queued for
// the next VBlank.
#pragma once

#include <cstdint>

#include "menus/handheld_graphics.h"
#include "menus/vblank_tasks.h"

// The 16 x 24 walking figures of the characters, from the tile sheets of the ROM image.
class cJobObj {
public:
    static constexpr int kFigureSlots = 22;

    cJobObj();
    virtual ~cJobObj() = default;
    cJobObj(const cJobObj&) = delete;
    cJobObj& operator=(const cJobObj&) = delete;

    // Copies the figure's twelve tiles into sprite tile memory as set `set`.
    void UploadTileSet(int figureSlot, int set);
    // The six figure palettes (program data "figure_palette", 96 colours) into the sprite
    // half of a 512-colour palette (null: the emulated palette memory).
    void LoadPalettes(uint16_t* palette);
    void Draw(OamBuffer& buffer, int figureSlot, int frame, int x, int y, uint32_t flags);

    int32_t jobSet[kFigureSlots];
    uint16_t jobTileBase = 512;
    uint8_t jobPaletteBase = 10;
};

// One row of the slot table: the resources of a graphics slot.
struct SpriteSlotRow {
    const uint8_t* frames;
    const uint8_t* tiles;
    const uint8_t* palette;
    uint32_t word;
};

class cAobAnmSys : public cJobObj {
public:
    static constexpr int kSlots = 48;
    static constexpr int kObjects = 128;
    static constexpr int kTableSlots = 27;
    static constexpr int kFirstFigureSlot = 27;
    static constexpr int kPoolTasks = 5;

    // Display bits of an object's play flags.
    static constexpr uint16_t kBlink = 0x04;
    static constexpr uint16_t kWalk = 0x08;
    static constexpr uint16_t kCycle2 = 0x10;
    static constexpr uint16_t kCycle4 = 0x20;
    static constexpr uint16_t kCycle8 = 0x40;

    struct Slot {
        OamObject object;
        cAcg slotTiles;
        cAcl slotPalette;
        uint8_t tileBlock = 0;
    };
    struct Object {
        cAobAnm player;
        int16_t x = 0;
        int16_t y = 0;
        uint16_t baseFrame = 0;
        uint16_t startAnimation = 0;
        uint8_t used = 0;
        uint32_t slot = 0;
        uint8_t tileBlock = 0;
        uint8_t paletteNo = 0;
        uint32_t objFlags = 0;
        uint8_t affineOffset = 0;
    };

    cAobAnmSys();
    ~cAobAnmSys() override = default;

    // The default slot table: program data "sprite_slot_NN_frames", "sprite_slot_NN_tiles"
    // and "sprite_slot_NN_palette" (NN = 00 to 26), looked up when the system is made.
    static void DefaultSlotTable(SpriteSlotRow (&rows)[kTableSlots]);

    void ClearObjects();
    void SetObject(int entry, int slot, int baseFrame, int animation, int palette);
    void LoadObjectGraphics(int slot, int tileBlock, int paletteNo, bool immediate);
    void BuildOam(int frameCounter);

    cDma16CpyTask* GetCopyTaskA();
    cDma16CpyTask* GetCopyTaskB();
    cDma32ClrTask* GetClearTask();

    SpriteSlotRow defaultRows[kTableSlots];
    const SpriteSlotRow* slotTable = defaultRows;
    uint16_t slotCount = kTableSlots;
    OamBuffer oam;
    cDma32CpyTask oamTask;
    cDma16CpyTask copyPoolA[kPoolTasks];
    cDma16CpyTask copyPoolB[kPoolTasks];
    cDma32ClrTask clearPool[kPoolTasks];
    Slot slots[kSlots];
    Object objects[kObjects];
    cTaskList* taskList = nullptr;
    uint16_t* paletteBuffer = nullptr;  // 512 colours, raw-addressable
    uint16_t timestamps[5] = {};
    uint8_t phase = 0;

private:
    void Queue(cTask* task);
    uint8_t CycleOffset(uint16_t flags) const;
};
