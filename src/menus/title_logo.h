// The title screen as a presentation: the title music, the title menu screen over a
// black picture, key navigation between its tap groups, and the attract time-out. Its
// one-byte result (0 time-out, 4, 1 or 2 by the decided entry) outlives the object.
#pragma once

#include <cstdint>
#include <string>

#include "menus/handheld_graphics.h"
#include "menus/presentation.h"
#include "menus/vblank_tasks.h"

// One sprite object drawn from a frame list.
class cObjPack {
public:
    virtual ~cObjPack() = default;
    // A frame list whose length is given is bound to exactly that many bytes; without one
    // it is bound as the resources bind their data (to the end of its storage).
    virtual void Setup(const void* frameList, int frame, uint32_t frameListBytes = cIsCharacter::kToStorageEnd);
    // Loops when `loop` is set, else plays once; the other arguments are not used.
    virtual void Play(int first, int loop, int third);
    // Moves the animation on and answers the object with its current frame.
    virtual const OamObject* GetOamObject();
    virtual bool IsPinned() const { return pinned != 0; }
    virtual void SetX(int x) { object.x = static_cast<int16_t>(x); }
    virtual void SetY(int y) { object.y = static_cast<int16_t>(y); }
    virtual void Pin() { pinned = 1; }
    virtual void Unpin() { pinned = 0; }
    virtual void SetPaletteOffset(int n) { object.paletteOffset = static_cast<uint8_t>(n); }
    virtual void SetTileBase(int n) { object.tileBase = static_cast<uint16_t>(n); }
    virtual void SetAffineOffset(int n) { object.affineOffset = static_cast<uint8_t>(n); }
    virtual void SetObjFlags(uint16_t flags) { object.objFlags = flags; }
    virtual void PlayOnce() { animation.playFlags = 1; }
    virtual void PlayLoop() { animation.playFlags = 3; }

    cAcg tiles;
    cAcl palette;
    cAob frames;
    cAobAnm animation;
    uint8_t pinned = 0;
    OamObject object;
};

// The common cursor: kinds of cursor frames, pinned to its kind's first frame, blinking.
class cCommonObj : public cObjPack {
public:
    // Shows its frame without animating it; while blinking only every second call.
    const OamObject* GetOamObject() override;
    virtual void SetKind(int kind);
    // The cursor tiles at sprite tile 928 and its palette into sprite bank 15 of
    // `targetPalette` (512 colours), or straight into the emulated palette without one.
    virtual void LoadGraphics(uint16_t* targetPalette);
    virtual void EnableBlink() { blink = 1; }
    virtual void DisableBlink() { blink = 0; }

    uint8_t kind = 0;
    uint8_t blink = 0;
    uint8_t blinkPhase = 0;
};

// The title's help link: kept, never set or read.
class KORVHelpUrl {
public:
    struct Record {
        std::string text;
        uint32_t value = 0;
    };
    KORVHelpUrl() : record(new Record) {}
    virtual ~KORVHelpUrl() { delete record; }
    KORVHelpUrl(const KORVHelpUrl&) = delete;
    KORVHelpUrl& operator=(const KORVHelpUrl&) = delete;
    Record* record;
};

// One handheld-format resource of the title, unpacked: its bytes and how many there are.
// No bytes (null or 0): none.
struct MenuTitleResource {
    const void* data = nullptr;
    uint32_t bytes = 0;
};
// Handheld-format graphics of the title and of the common cursor (program data).
struct MenuTitleGraphics {
    MenuTitleResource setATiles[2];
    MenuTitleResource setAPalettes[2];
    MenuTitleResource setBTiles;
    MenuTitleResource cursorTiles;
    MenuTitleResource cursorPalette;
    MenuTitleResource cursorFrames;
};
// Registers them (null: none), copied into the program data's raw-addressable storage
// (the tile uploads go through the transfer service); the block of an earlier
// registration is given back to it: register before a title runs. Each resource is read
// only within its length. False, with a message and the earlier graphics kept, when the
// storage cannot be had.
bool MenuSetTitleGraphics(const MenuTitleGraphics* graphics);

extern "C" {
// The last title's result: 0 time-out, 4, 1 or 2 for entries 0, 1 and 2.
extern uint8_t MenuTitleResult;
}

class cQX7TitleLogo : public cMPBase {
public:
    cQX7TitleLogo();
    ~cQX7TitleLogo() override;

    void Init() override;
    void Main() override;
    void Cleanup() override;

    cAcg setATiles[2];
    cAcl setAPalettes[2];
    cAcg setBTiles;
    cDma32CpyTask setAUploads[2];
    cDma32CpyTask setBUpload;
    cCommonObj cursor;
    uint8_t state = 1;  // 1 title menu, 4 time-out fade
    uint8_t running = 1;
    uint32_t frameCounter = 0;
    uint32_t fadeInStep = 0;  // 0 none, 1 to start, 2 running
    KORVHelpUrl helpLink;

    // One frame's key input of the title menu: key mode switched on by a direction, the
    // first tap group selected, left and right moving between groups with entries.
    void NavigateGroups();

private:
    void StartMusic();
    void Decide();
};
