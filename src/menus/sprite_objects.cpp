// Sprite objects and character figures of the handheld-style screens.
#include "menus/sprite_objects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "machine/bios.h"
#include "machine/memory_map.h"
#include "store/rom_views.h"

namespace {

constexpr uint32_t kSpriteTiles = 0x06010000u;
constexpr uint32_t kSpriteTileBytes = 0x8000u;  // 64 blocks of 512 bytes, 1024 tiles
constexpr uint32_t kSpritePalette = 0x05000200u;
constexpr int kPaletteColours = 512;
constexpr int kSpriteColours = 256;

// The characters' figure tiles and palettes in the ROM image, 800 and 32 bytes each.
constexpr uint32_t kFigureTileBytes = 800;
constexpr uint32_t kFigurePaletteBytes = 32;

// Sheet k of the walking figures.
uint32_t FigureSheet(int k) { return k < 17 ? 0x08760000u + 0x16A0u * k : 0x08777F60u + 0x1560u * (k - 17); }

// The sheet tiles of a figure: frame 0, then frame 1.
constexpr uint8_t kFigureSheetTiles[12] = {30, 31, 40, 41, 42, 43, 30, 51, 52, 53, 54, 55};
// Draw adds these to jobPaletteBase. They run from 0 to 5, so with the default base of 10 the
// figures use sprite palettes 10 to 15, the six that LoadPalettes fills.
constexpr uint8_t kFigurePaletteOffset[cJobObj::kFigureSlots] = {2, 1, 4, 4, 0, 0, 0, 3, 3, 4, 5, 3, 3, 5, 1, 0, 0, 3, 2, 1, 0, 2};

// A 16 x 16 sprite over a 16 x 8 one, tiles 0-3 and 4-5.
constexpr uint8_t kFigureSprites[] = {2, 0, 0x00, 0x00, 0x00, 0x40, 0, 0, 16, 0x40, 0x00, 0x00, 4, 0};

uint8_t* Host(uint32_t emulated) { return EmuResolveMapped(emulated); }

}  // namespace

// ---- figures -----------------------------------------------------------------------

cJobObj::cJobObj() { std::fill(std::begin(jobSet), std::end(jobSet), -1); }

// A set is twelve tiles, six per frame, counted from jobTileBase. With the default base of 512,
// set 41 ends at tile 1016 and fits into the 1024; set 42 would end at 1028 and is refused, and
// jobSet keeps its former value.
void cJobObj::UploadTileSet(int figureSlot, int set) {
    if (figureSlot < 0 || figureSlot >= kFigureSlots || set < 0) return;
    const uint32_t first = jobTileBase + 12u * static_cast<uint32_t>(set);
    if (32 * (first + 12) > kSpriteTileBytes) {
        std::fprintf(stderr, "[menu] figure set %d lies outside the sprite tiles; not uploaded\n", set);
        return;
    }
    // Source and destination are emulated addresses, so the flag is raised for the copies and then
    // put back to what the caller had.
    const uint32_t mapped = EmuBiosAddrMapped;
    EmuBiosAddrMapped = 1;
    // One pass moves eight words, a 32-byte tile. Entries 0 and 6 both name sheet tile 30; it is
    // copied twice so that a frame stays six consecutive tiles.
    for (int i = 0; i < 12; ++i)
        EmuBiosCpuSet(FigureSheet(figureSlot) + 32u * kFigureSheetTiles[i], kSpriteTiles + 32 * (first + i), 0x4000008);
    EmuBiosAddrMapped = mapped;
    jobSet[figureSlot] = set;
}

void cJobObj::LoadPalettes(uint16_t* palette) {
    uint32_t bytes = 0;
    cAcl colours(MenuProgramData("figure_palette", &bytes), bytes);
    const int first = kSpriteColours + 16 * jobPaletteBase;
    // The size is held to what is left of the 512 colours: base 10 starts at colour 416 and leaves
    // 96 colours, 192 bytes. A base above 15 leaves nothing, and the method returns.
    const uint32_t size = std::min<uint32_t>({colours.GetSize(96), 2u * static_cast<uint32_t>(std::max(0, kPaletteColours - first))});
    if (size == 0) return;
    uint8_t* destination = palette != nullptr ? reinterpret_cast<uint8_t*>(palette + first) : EmuMemory::Palette() + 2 * first;
    MenuHostCpuSet(EmuHostAddress(colours.GetColour(0)), EmuHostAddress(destination), size / 2);
}

void cJobObj::Draw(OamBuffer& buffer, int figureSlot, int frame, int x, int y, uint32_t flags) {
    if (figureSlot < 0 || figureSlot >= kFigureSlots || jobSet[figureSlot] == -1) return;
    OamObject o;
    o.x = static_cast<int16_t>(x);
    o.y = static_cast<int16_t>(y);
    // Set 3, frame 1 starts at tile 512 + 36 + 6 = 554. The frame is not checked here; it has to
    // be 0 or 1 to stay inside the set.
    o.tileBase = static_cast<uint16_t>(jobTileBase + 12 * jobSet[figureSlot] + 6 * frame);
    o.paletteOffset = static_cast<uint8_t>(kFigurePaletteOffset[figureSlot] + jobPaletteBase);
    o.objFlags = flags;
    o.sprites = kFigureSprites;
    buffer.AddSprites(o);
}

// ---- sprite objects ----------------------------------------------------------------

void cAobAnmSys::DefaultSlotTable(SpriteSlotRow (&rows)[kTableSlots]) {
    for (int s = 0; s < kTableSlots; ++s) {
        char name[40];
        std::snprintf(name, sizeof name, "sprite_slot_%02d_frames", s);
        rows[s].frames = MenuProgramData(name);
        std::snprintf(name, sizeof name, "sprite_slot_%02d_tiles", s);
        rows[s].tiles = MenuProgramData(name);
        std::snprintf(name, sizeof name, "sprite_slot_%02d_palette", s);
        rows[s].palette = MenuProgramData(name);
        rows[s].word = 0;
    }
}

cAobAnmSys::cAobAnmSys() {
    DefaultSlotTable(defaultRows);
    // The hidden table reaches the screen at once.
    MenuHostCpuSet(EmuHostAddress(oam.Entries()), EmuHostAddress(EmuMemory::Oam()), 0x4000000u | OamBuffer::kBytes / 4);
}

void cAobAnmSys::Queue(cTask* task) {
    if (taskList != nullptr && task != nullptr) taskList->Append(task);
}

// The three pools hold five tasks each. A deferred LoadObjectGraphics takes at most one from each
// and skips that transfer when the getter returns null.
cDma16CpyTask* cAobAnmSys::GetCopyTaskA() { return MenuFirstIdleTask(copyPoolA, "sprite tile copy"); }
cDma16CpyTask* cAobAnmSys::GetCopyTaskB() { return MenuFirstIdleTask(copyPoolB, "sprite palette copy"); }
cDma32ClrTask* cAobAnmSys::GetClearTask() { return MenuFirstIdleTask(clearPool, "sprite tile clear"); }

// Entries from 85 upwards keep their state. Clearing used does not stop an animation: BuildOam
// still advances a playing one and merely adds no sprites for it.
void cAobAnmSys::ClearObjects() {
    for (int i = 0; i < 85; ++i) objects[i].used = 0;
}

// The slot's tile block, and its palette when 255 is passed, are copied at this moment. Load the
// slot's graphics first, and place the object again after they move. Position, objFlags and
// affineOffset keep their former values. Slots from 27 up load no frames, as their figures come
// from jobSet.
void cAobAnmSys::SetObject(int entry, int slot, int baseFrame, int animation, int palette) {
    if (entry < 0 || entry >= kObjects || slot < 0 || slot >= kSlots) return;
    Object& o = objects[entry];
    o.baseFrame = static_cast<uint16_t>(baseFrame);
    o.startAnimation = static_cast<uint16_t>(animation);
    if (slot < kTableSlots && slot < slotCount) {
        o.player.Load(slotTable[slot].frames);
        if (o.player.Word(6) > 0) o.player.Play(o.startAnimation, o.player.playFlags);
    }
    o.used = 1;
    o.slot = static_cast<uint32_t>(slot);
    o.tileBlock = slots[slot].tileBlock;
    o.paletteNo = palette == 255 ? slots[slot].object.paletteOffset : static_cast<uint8_t>(palette);
}

// An immediate load copies at once and puts the colours in paletteBuffer; a deferred one queues
// tasks that write sprite tile and palette memory. Slots 4 to 26 take tiles and colours from the
// portraits 0 to 22 in the ROM image, the others from the slot table.
void cAobAnmSys::LoadObjectGraphics(int s, int block, int p, bool immediate) {
    if (s < 0 || s >= kTableSlots || s >= slotCount) return;
    if (block < 0 || block > 63 || p < 0 || p > 15) {
        std::fprintf(stderr, "[menu] sprite graphics for block %d, palette %d lie outside sprite memory; refused\n", block, p);
        return;
    }
    Slot& slot = slots[s];
    slot.slotTiles.Load(slotTable[s].tiles);
    slot.slotPalette.Load(slotTable[s].palette);
    const bool figure = s >= 4 && s <= 26;

    const uint8_t* tiles = figure ? Host(MenuPortraitTiles(s - 4)) : slot.slotTiles.GetTile(0);
    const uint32_t room = kSpriteTileBytes - 512u * block;
    const uint32_t tileBytes = tiles == nullptr ? 0 : std::min(figure ? kFigureTileBytes : slot.slotTiles.GetSize(0), room);
    // The cleared size is rounded up to whole 512-byte blocks: 800 bytes of tiles clear 1024, so
    // no old pixels remain behind the new ones. Both sizes stop at the end of sprite tile memory.
    const uint32_t cleared = std::min((tileBytes + 511u) & ~511u, room);
    uint8_t* destination = Host(kSpriteTiles + 512u * block);
    if (immediate) {
        // The fill reads this one zero word over and over (fixed source, 32-bit units), so it has
        // to lie where the copy routine can address it.
        static const uint32_t zero = EmuArenaAlloc(4, 4);
        if (cleared != 0) MenuHostCpuSet(zero, EmuHostAddress(destination), 0x5000000u | cleared / 4);
        if (tileBytes != 0) MenuHostCpuSet(EmuHostAddress(tiles), EmuHostAddress(destination), tileBytes / 2);
    } else if (tileBytes != 0) {
        // The clear is appended ahead of the copy; run after it, it would wipe the new tiles.
        if (cDma32ClrTask* clear = GetClearTask()) {
            clear->Set(EmuHostAddress(destination), 0, cleared);
            Queue(clear);
        }
        if (cDma16CpyTask* copy = GetCopyTaskA()) {
            copy->Set(destination, tiles, tileBytes);
            Queue(copy);
        }
    }
    slot.tileBlock = static_cast<uint8_t>(block);

    const uint8_t* colours = figure ? Host(MenuPortraitPalette(s - 4)) : slot.slotPalette.GetColour(0);
    const uint32_t paletteRoom = 32u * (16 - p);
    const uint32_t colourBytes = colours == nullptr ? 0 : std::min(figure ? kFigurePaletteBytes : slot.slotPalette.GetSize(0), paletteRoom);
    if (colourBytes != 0) {
        if (immediate) {
            if (paletteBuffer != nullptr)
                MenuHostCpuSet(EmuHostAddress(colours), EmuHostAddress(paletteBuffer + kSpriteColours + 16 * p), colourBytes / 2);
        } else if (cDma16CpyTask* copy = GetCopyTaskB()) {
            copy->Set(Host(kSpritePalette + 32u * p), colours, colourBytes);
            Queue(copy);
        }
    }
    slot.object.paletteOffset = static_cast<uint8_t>(p);
}

// The three counters share phase: bits 5-7, bits 3-4 and bit 2. When several flags are set, the
// longest cycle wins.
uint8_t cAobAnmSys::CycleOffset(uint16_t flags) const {
    if ((flags & kCycle8) != 0) return phase >> 5 & 7;
    if ((flags & kCycle4) != 0) return phase >> 3 & 3;
    if ((flags & kCycle2) != 0) return phase >> 2 & 1;
    return 0;
}

// Objects are drawn with the phase left by the previous call; the timers move on only at the end,
// so all objects of a frame agree.
void cAobAnmSys::BuildOam(int frameCounter) {
    const uint16_t f = static_cast<uint16_t>(frameCounter);
    const bool blinkShown = (phase & 1) != 0;
    for (Object& e : objects) {
        if (e.slot >= kSlots) continue;
        Slot& slot = slots[e.slot];
        const uint16_t flags = e.player.playFlags;
        if (e.slot >= kFirstFigureSlot) {
            if (e.used != 1) continue;
            slot.object.objFlags = e.objFlags;
            int frame = e.baseFrame;
            int y = e.y;
            // While bit 1 of phase is clear the figure shows frame 1 raised by one pixel,
            // otherwise frame 0 on its own line. This replaces baseFrame.
            if ((flags & kWalk) != 0) {
                const bool up = (phase & 2) == 0;
                frame = up ? 1 : 0;
                y -= up ? 1 : 0;
            }
            Draw(oam, static_cast<int>(e.slot) - kFirstFigureSlot, frame, e.x, y, e.objFlags);
            continue;
        }
        const bool playing = (flags & cAobAnm::kPlaying) != 0;
        if (playing) slot.object.sprites = e.player.Advance();
        if (e.used == 0) continue;
        OamObject temporary;
        OamObject* o = &slot.object;
        // A still object is built in a temporary, leaving the slot's shared sprites alone. Its
        // frame is baseFrame plus the cycle step: base 10 at step 2 shows frame 12.
        if (!playing) {
            temporary.sprites = e.player.cAob::GetFrame(e.baseFrame + CycleOffset(flags));
            o = &temporary;
        }
        o->x = e.x;
        o->y = e.y;
        o->affineOffset = e.affineOffset;
        o->paletteOffset = e.paletteNo;
        // A block of 512 bytes is sixteen 32-byte tiles, so block 5 starts at tile 80.
        o->tileBase = static_cast<uint16_t>(16 * e.tileBlock);
        o->objFlags = e.objFlags;
        if ((flags & kBlink) == 0 || blinkShown) oam.AddSprites(*o);
    }

    if (oam.Finish() != 0) {
        oamTask.Set(EmuMemory::Oam(), oam.Entries(), OamBuffer::kBytes);
        Queue(&oamTask);
    }

    // The difference is taken in 16 bits and survives the counter's wrap: frame 2 against stamp
    // 65534 gives 4. A limit of 3 fires every fourth frame when the method runs once a frame;
    // after a longer gap the timer still makes a single step.
    auto due = [&](int timer, uint16_t limit) {
        if (static_cast<uint16_t>(f - timestamps[timer]) <= limit) return false;
        timestamps[timer] = f;
        return true;
    };
    if (due(0, 3)) phase ^= 1;
    if (due(1, 15)) phase ^= 2;
    if (due(2, 12)) phase ^= 4;
    // The two-bit counter goes 0, 1, 2, 3, 0 without touching its neighbours in phase.
    if (due(3, 10)) phase = static_cast<uint8_t>((phase & ~0x18) | (((phase >> 3) + 1) & 3) << 3);
    if (due(4, 6)) phase = static_cast<uint8_t>((phase & ~0xE0) | (((phase >> 5) + 1) & 7) << 5);
}
