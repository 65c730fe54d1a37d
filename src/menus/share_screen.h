// The share screen: a music player drawn the handheld way. A window of ten rows lists
// the 75 music tracks by title, A plays the chosen one and shows its title in a ticker
// that scrolls when wide, channel meters and two level graphs sit beside the list, and B
// stops the music and leaves.
//
// The frame picture and the cursor are program data, registered as "share_frame_acl",
// "share_frame_acg", "share_frame_asc", "share_cursor_acl", "share_cursor_acg" and
// "share_cursor_aob"; the titles come from text table 0 in glyph font 0.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/glyph_blitter.h"
#include "menus/handheld_graphics.h"
#include "menus/presentation.h"
#include "menus/vblank_tasks.h"

// The channel level records the meters and graphs read: byte 0 non-zero active, bytes 2
// and 3 two levels, a 32-bit rate at byte 32. Nothing in the system writes them.
extern uint8_t MenuShareChannelLevels[12][64];

// The cursor sprite of the share screen.
class cQXSTObj {
public:
    virtual ~cQXSTObj() = default;

    cAobAnm animation;
    OamObject object;
    uint8_t visible = 0;
    int32_t x = 0;  // 8 fractional bits
    int32_t y = 0;
    uint32_t objFlags = 0;
    uint16_t tileBase = 0;
    uint8_t paletteOffset = 0;
    uint8_t enabled = 0;
};

class cQXShareMP : public cMPBase {
public:
    static constexpr int kTracks = 75;
    static constexpr int kVisibleRows = 10;
    static constexpr int kScrollRange = 66;
    static constexpr int kRowTiles = 18;
    static constexpr int kTickerTiles = 33;
    static constexpr int kMeters = 12;

    struct Track {
        uint16_t sound;
        uint16_t title;
    };
    static const Track kTrackTable[kTracks];

    struct Row {
        uint8_t slot = 0;
        uint8_t position = 0;
        uint8_t dirty = 0;  // bit 0 text, bit 1 map, bit 2 tiles
        uint16_t* map = nullptr;    // 18 entries
        uint8_t* tiles = nullptr;   // 18 tiles
        cDma16CpyTask mapTask;
        cDma16CpyTask tileTask;
    };
    struct Ticker {
        uint8_t dirty = 0;  // bit 0 map, bit 1 tiles, bit 2 scroll
        uint16_t tileBaseNumber = 352;
        uint8_t* tiles = nullptr;  // 33 tiles, the last one blank
        uint16_t* map = nullptr;   // 11 entries
        uint8_t background = 2;
        uint16_t period = 3;
        uint16_t counter = 3;
        uint32_t scroll = 0;
        uint32_t pause = 16;
        int width = 0;  // in tiles
        cReg16SetTask::Record scrollRecord = {};
        cReg16SetTask scrollTask;
        cDma16CpyTask tileTask;
        cDma16CpyTask mapTask;
    };
    struct Meter {
        uint8_t shown[2] = {};
        uint8_t target[2] = {};
        uint32_t mapAddress = 0;
        uint16_t* map = nullptr;  // 8 entries
        cDma16CpyTask mapTask;
        const uint8_t* levels = nullptr;
    };
    struct Graph {
        uint8_t first = 0;
        uint8_t last = 0;
        uint8_t samples[38] = {};
    };

    cQXShareMP();
    ~cQXShareMP() override;

    void Init() override;
    void Main() override;
    void Cleanup() override {}
    void OnFadeStep(int, int) override {}

    int Selected() const { return top + cursor; }
    void CursorUp(bool refresh);
    void CursorDown(bool refresh);
    void Page(int delta);
    void RefreshList();
    void Play();
    void SetTickerText(int message);
    void TickerStep();
    void MetersStep();
    void GraphsStep();
    void CursorStep();

    uint8_t running = 0;
    cReg16SetTask registerTask;
    const GlyphFont* font = nullptr;
    Row rows[kVisibleRows];
    int top = 0;
    int cursor = 0;
    Ticker ticker;
    Meter meters[kMeters];
    uint8_t* graphBuffer = nullptr;  // 480 bytes: 5 x 3 tiles
    Graph graphs[2];
    cDma32CpyTask graphTask;
    cDma32CpyTask spriteTask;
    OamBuffer oam;
    OamRequestList requests;
    cQXSTObj cursorObject;

private:
    void RowText(Row& row, int track);
    void RowTileUpload(Row& row);
    void RowMapUpload(Row& row);
    void MoveRows(int step);

    uint8_t* storage_ = nullptr;  // the uploadable buffers, raw-addressable
    std::vector<uint8_t> fallback_;  // when the arena has no room: nothing is uploaded
};
