// The share screen's music player.
#include "menus/share_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "machine/text_tables.h"
#include "sound/sound_bridge.h"

// Runs a full-screen music player on the emulated picture: a scrolling list of titles, a ticker
// with the title last started, channel meters and a mirrored level graph. Init fills video memory
// and queues the first uploads; Main then turns one key action per frame into a list, sound or
// ticker change and runs the step methods before waiting for the frame. Those methods write into
// buffers carved from one storage block and append copy tasks to a shared list. The channel level
// table is only read here, by the meters and the graphs.
uint8_t MenuShareChannelLevels[12][64] = {};

namespace {

constexpr int kScreenWidth = 136;  // pixels a row title may take
constexpr int kDotCode = 46;       // special code of the dot that ends a cut title
constexpr int kMaxCodes = 128;     // code points read of one title
constexpr uint32_t kRowTileBytes = 32 * cQXShareMP::kRowTiles;
constexpr uint32_t kTickerTileBytes = 32 * cQXShareMP::kTickerTiles;
constexpr uint32_t kGraphBytes = 480;

// The uploadable buffers, one arena block.
constexpr uint32_t kRowMapBytes = 2 * cQXShareMP::kRowTiles;
// The sum must equal what the constructor hands out through its take lambda, which only advances a
// pointer; a new buffer needs its bytes added in both places. The 24 bytes are the ticker map, of
// which 22 are uploaded.
constexpr uint32_t kStorageBytes = cQXShareMP::kVisibleRows * (kRowTileBytes + kRowMapBytes) + kTickerTileBytes + 24 +
                                   cQXShareMP::kMeters * 16 + kGraphBytes;

// The control values put maps and tiles where the code below writes them: 0x1E08 gives background
// 1 tiles at 0x06008000 and a map at 0x0600F000, and 0x1D09 gives background 2 the same tiles and
// a map at 0x0600E800. Window 0 spans x 8 to 88 and y 16 to 24, and 0x003B leaves background 2 out
// beyond it, so the ticker shows only in those ten tiles.
constexpr cReg16SetTask::Record kRegisters[20] = {
    {0x04000008, 0x1F03}, {0x04000010, 0}, {0x04000012, 0}, {0x0400000A, 0x1E08}, {0x04000014, 0},
    {0x04000016, 0},      {0x0400000C, 0x1D09}, {0x04000018, 0}, {0x0400001A, 0}, {0x0400000E, 0x1C08},
    {0x0400001C, 0},      {0x0400001E, 0},      {0x04000050, 0}, {0x04000052, 0}, {0x04000054, 0},
    {0x04000040, 0x0858}, {0x04000044, 0x1018}, {0x04000048, 0x003F}, {0x0400004A, 0x003B}, {0x04000000, 0x3700},
};

uint8_t* Vram(uint32_t address) { return EmuMemory::Vram() + (address - kEmuVramBase); }

// The code points of a title (text table 0, language 0) up to the font's terminator.
int ReadTitle(const GlyphFont& font, int message, uint32_t* codes) {
    const EmuTextTableBlob table = EmuTextTableData(0);
    TextTableReader reader;
    reader.Bind(table.data, table.size);
    // A message that cannot be selected counts as an empty title, which leaves the row or ticker
    // blank.
    if (reader.Select(message, 0) == 0) return 0;
    const uint32_t terminator = font.GetSpecialCode(0);
    int n = 0;
    while (n < kMaxCodes) {
        // Asked before the read, so a character taken from an already exhausted text is dropped
        // instead of joining the title.
        const bool last = reader.Exhausted();
        const uint32_t c = reader.NextChar(true);
        if (c == terminator || last) break;
        codes[n++] = c;
    }
    return n;
}

void Store16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Copies a registered resource's elements straight into video memory.
void CopyToVram(const uint8_t* from, uint32_t bytes, uint32_t address) {
    const uint32_t offset = address - kEmuVramBase;
    // An address below video memory wraps to a huge unsigned offset and, like one past the end,
    // copies nothing. A resource that would run over the end is cut there.
    bytes = std::min(bytes, offset < kEmuVramSize ? kEmuVramSize - offset : 0u);
    if (from != nullptr && bytes != 0) std::memcpy(EmuMemory::Vram() + offset, from, bytes);
}

}  // namespace

const cQXShareMP::Track cQXShareMP::kTrackTable[kTracks] = {
    {1, 2516}, {2, 2517}, {3, 2518}, {4, 2519}, {5, 2520}, {6, 2521},
    {7, 2522}, {8, 2523}, {9, 2524}, {10, 2525}, {11, 2526}, {12, 2527},
    {13, 2528}, {14, 2529}, {15, 2530}, {16, 2531}, {17, 2532}, {18, 2533},
    {19, 2534}, {20, 2535}, {21, 2536}, {22, 2537}, {23, 2538}, {24, 2539},
    {25, 2540}, {26, 2541}, {59, 2542}, {27, 2543}, {28, 2544}, {31, 2546},
    {32, 2547}, {33, 2548}, {34, 2549}, {35, 2550}, {36, 2551}, {38, 2553},
    {39, 2554}, {40, 2555}, {41, 2556}, {42, 2557}, {43, 2558}, {45, 2560},
    {46, 2561}, {47, 2562}, {48, 2563}, {49, 2564}, {50, 2565}, {51, 2566},
    {53, 2568}, {55, 2570}, {56, 2571}, {52, 2574}, {54, 2575}, {61, 2576},
    {62, 2577}, {65, 2580}, {66, 2581}, {67, 2582}, {68, 2583}, {69, 2584},
    {70, 2585}, {71, 2586}, {75, 2590}, {76, 2591}, {77, 2592}, {78, 2593},
    {79, 2594}, {83, 2598}, {84, 2599}, {88, 2603}, {89, 2604}, {90, 2605},
    {91, 2606}, {96, 2611}, {99, 2612},
};

cQXShareMP::cQXShareMP() {
    storage_ = static_cast<uint8_t*>(MenuArenaTake(kStorageBytes));
    // Without room in the arena the block comes from the vector. An empty fallback_ is later the
    // destructor's sign that the block must go back to the arena.
    if (storage_ == nullptr) {
        fallback_.assign(kStorageBytes, 0);
        storage_ = fallback_.data();
    }
    uint8_t* at = storage_;
    // Every size handed out is even, so the maps cast to 16-bit pointers stay aligned as long as
    // the block itself is.
    auto take = [&](uint32_t bytes) {
        uint8_t* p = at;
        at += bytes;
        return p;
    };
    for (int s = 0; s < kVisibleRows; ++s) {
        rows[s].tiles = take(kRowTileBytes);
        rows[s].map = reinterpret_cast<uint16_t*>(take(kRowMapBytes));
    }
    ticker.tiles = take(kTickerTileBytes);
    ticker.map = reinterpret_cast<uint16_t*>(take(24));
    for (Meter& m : meters) m.map = reinterpret_cast<uint16_t*>(take(16));
    graphBuffer = take(kGraphBytes);
    // The task points at a record inside this object, which lets TickerStep rewrite it in place; a
    // copied or moved screen would leave the pointer on the old object.
    ticker.scrollTask.records = &ticker.scrollRecord;
    ticker.scrollTask.count = 1;
    registerTask.records = kRegisters;
    registerTask.count = 20;
}

cQXShareMP::~cQXShareMP() {
    if (fallback_.empty()) MenuArenaGive(storage_);
}

void cQXShareMP::Init() {
    std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
    font = &EmuGlyphFont(0);

    // The frame picture, straight into memory: it is on screen before the fade-in.
    uint32_t bytes = 0;
    const cAcl framePalette(MenuProgramData("share_frame_acl", &bytes), bytes);
    const uint32_t colours = std::min(framePalette.GetSize(80), 160u);
    if (colours != 0) std::memcpy(targetPalette, framePalette.GetColour(0), colours);
    const cAcg frameTiles(MenuProgramData("share_frame_acg", &bytes), bytes);
    CopyToVram(frameTiles.GetTile(0), frameTiles.GetSize(0), 0x06000000);
    const cAsc frameMap(MenuProgramData("share_frame_asc", &bytes), bytes);
    CopyToVram(frameMap.GetMapEntry(0), frameMap.GetSize(0), 0x0600F800);

    top = 0;
    cursor = 0;
    for (int s = 0; s < kVisibleRows; ++s) {
        Row& row = rows[s];
        // The slot fixes the row's tile area in video memory, while position, its line on screen,
        // changes as the list scrolls. In dirty, bit 1 asks for new text, 2 for the map and 4 for
        // the tiles.
        row.slot = static_cast<uint8_t>(s);
        row.position = static_cast<uint8_t>(s);
        row.dirty = 7;
        std::memset(row.map, 0, kRowMapBytes);
        std::memset(row.tiles, 0, kRowTileBytes);
        RowText(row, s);
        RowTileUpload(row);
        RowMapUpload(row);
    }

    for (int i = 0; i < kMeters; ++i) {
        Meter& m = meters[i];
        m.shown[0] = m.shown[1] = m.target[0] = m.target[1] = 0;
        std::memset(m.map, 0, 16);
        if (i < 10) {
            m.mapAddress = 0x0600FA46 + 64u * i;
            m.levels = MenuShareChannelLevels[i];
        }
    }

    graphs[0] = {0, 2, {}};
    graphs[1] = {3, 8, {}};
    // The graph picture: two tile rows of the graph buffer shown four times, mirrored.
    uint8_t* graphMap = Vram(0x0600F902);
    // Tile 26 is address 0x06000340, where the graph buffer is copied, five tiles to a row. Going
    // down, the left half shows tiles 36-40 and 31-35 flipped vertically, then 31-35 and 36-40
    // upright; the right half mirrors it. High samples thus lie far from the centre line and the
    // newest ones meet in the middle. The buffer's first row, tiles 26-30, is not shown.
    for (int r = 1; r <= 2; ++r)
        for (int c = 0; c < 5; ++c) {
            Store16(graphMap + 64 * (r - 1) + 2 * c, static_cast<uint16_t>((26 + 15 - 5 * r + c) | 0x0800 | 0x1000));
            Store16(graphMap + 64 * (r + 1) + 2 * c, static_cast<uint16_t>((26 + 5 * r + c) | 0x1000));
            Store16(graphMap + 64 * (r - 1) + 2 * (c + 5), static_cast<uint16_t>((26 + 19 - 5 * r - c) | 0x0C00 | 0x1000));
            Store16(graphMap + 64 * (r + 1) + 2 * (c + 5), static_cast<uint16_t>((26 + 4 + 5 * r - c) | 0x0400 | 0x1000));
        }

    ticker.background = 2;
    // Tile 352 counted from 0x06008000 lies at 0x06008000 + 352 * 32 = 0x0600AC00, the address
    // TickerStep copies to, so the two must change together.
    ticker.tileBaseNumber = 352;
    ticker.period = 3;
    ticker.counter = 3;
    ticker.scroll = 0;
    ticker.pause = 16;
    ticker.width = 0;
    std::memset(ticker.tiles, 0, kTickerTileBytes);
    std::memset(ticker.map, 0, 22);
    // The bits differ from those of the rows: here 1 is the map, 2 the tiles and 4 the scroll
    // position.
    ticker.dirty = 7;
    TickerStep();

    std::memset(graphBuffer, 0, kGraphBytes);
    graphTask.Set(Vram(0x06000340), graphBuffer, kGraphBytes);
    tasks.Append(&graphTask);

    const cAcl cursorPalette(MenuProgramData("share_cursor_acl", &bytes), bytes);
    const uint32_t cursorColours = std::min(cursorPalette.GetSize(0), 512u);
    if (cursorColours != 0) std::memcpy(targetPalette + 256, cursorPalette.GetColour(0), cursorColours);
    const cAcg cursorTiles(MenuProgramData("share_cursor_acg", &bytes), bytes);
    CopyToVram(cursorTiles.GetTile(0), cursorTiles.GetSize(0), 0x06010000);
    cursorObject.x = cursorObject.y = 0;
    cursorObject.objFlags = 2;
    cursorObject.tileBase = 0;
    cursorObject.paletteOffset = 0;
    cursorObject.visible = 1;
    cursorObject.enabled = 1;
    cursorObject.animation.Load(MenuProgramData("share_cursor_aob", &bytes), bytes);
    cursorObject.animation.Play(0, cAobAnm::kPlaying | cAobAnm::kLoop);

    CursorStep();
    WaitFrame(true);
    // Appended after the frame wait, so the display registers are queued behind the first uploads
    // and not among them.
    tasks.Append(&registerTask);
    SndPauseAllChannels();
    running = 1;
}

void cQXShareMP::Main() {
    while (running != 0) {
        const uint32_t repeating = AppUpdateKeyRepeat();
        const KeyRepeatState* keys = AppGetKeyRepeatState();
        const uint32_t pressed = keys != nullptr ? keys->pressed : 0;
        // One action per frame, and the earlier test wins: an Up repeat in the same frame as A
        // moves the cursor and starts no track. Playing and leaving read pressed, not repeating,
        // so key repeat does not trigger them again.
        if ((repeating & 0x040) != 0) {
            CursorUp(true);
        } else if ((repeating & 0x080) != 0) {
            CursorDown(true);
        } else if ((pressed & 0x001) != 0) {
            Play();
        } else if ((pressed & 0x002) != 0) {
            // The rest of this frame, steps and wait included, still runs before the loop ends.
            running = 0;
            SndPauseAllChannels();
        } else if ((repeating & 0x200) != 0) {
            Page(-9);
        } else if ((repeating & 0x100) != 0) {
            Page(9);
        }
        MetersStep();
        GraphsStep();
        TickerStep();
        CursorStep();
        WaitFrame(true);
    }
}

// ---- the track list ----------------------------------------------------------------

void cQXShareMP::RowText(Row& row, int track) {
    std::memset(row.tiles, 0, kRowTileBytes);
    // Marked before the early return, so a row without a track is uploaded blank instead of
    // keeping its former title.
    row.dirty = static_cast<uint8_t>((row.dirty & ~1) | 4);
    if (font == nullptr || track < 0 || track >= kTracks) return;
    uint32_t codes[kMaxCodes];
    const int n = ReadTitle(*font, kTrackTable[track].title, codes);
    const uint32_t dot = font->GetSpecialCode(kDotCode);
    const int limit = kScreenWidth - 3 * font->GetGlyphWidth(dot);
    // The code points whose right edge stays within the room left for three dots; the
    // whole title when it fits the row.
    int right = 1, fitting = 0;
    for (int i = 0; i < n; ++i) {
        right += font->GetGlyphWidth(codes[i]);
        // Counting stops at the first code point past the limit, even if a later one is narrow.
        // With a dot 2 pixels wide the limit is 136 - 6 = 130: a title ending at 134 is drawn
        // whole, while one ending at 140 is cut at 130 or before and gets the dots.
        if (right <= limit && fitting == i) ++fitting;
    }
    const bool cut = right > kScreenWidth;
    int x = 1;
    for (int i = 0; i < (cut ? fitting : n); ++i) x += font->DrawGlyph(row.tiles, kRowTileBytes, kRowTiles, codes[i], x, 0, 0);
    if (cut)
        for (int d = 0; d < 3; ++d) x += font->DrawGlyph(row.tiles, kRowTileBytes, kRowTiles, dot, x, 0, 0);
}

void cQXShareMP::RowTileUpload(Row& row) {
    row.tileTask.Set(Vram(0x06008020 + kRowTileBytes * row.slot), row.tiles, kRowTileBytes);
    tasks.Append(&row.tileTask);
    row.dirty &= static_cast<uint8_t>(~4);
}

void cQXShareMP::RowMapUpload(Row& row) {
    for (int c = 0; c < kRowTiles; ++c) row.map[c] = static_cast<uint16_t>((kRowTiles * row.slot + c) | 0x2000);
    row.mapTask.Set(Vram(0x0600F256 + 64u * row.position), row.map, kRowMapBytes);
    tasks.Append(&row.mapTask);
    row.dirty &= static_cast<uint8_t>(~2);
}

void cQXShareMP::RefreshList() {
    for (Row& row : rows) {
        if ((row.dirty & 2) != 0) RowMapUpload(row);
        // Must come before the tile test: RowText clears bit 1 and sets bit 4, so the new picture
        // goes out in the same pass.
        if ((row.dirty & 1) != 0) RowText(row, top + row.position);
        if ((row.dirty & 4) != 0) RowTileUpload(row);
    }
}

// Rows move one position (+1 down, -1 up); the one that wraps gets a new text.
void cQXShareMP::MoveRows(int step) {
    for (Row& row : rows) {
        const int p = row.position + step;
        if (p < 0 || p >= kVisibleRows) {
            // The wrapped row needs text, map and tiles; the others keep their title and need only
            // the map. The text is chosen later from top + position, so several moves may precede
            // one RefreshList.
            row.position = static_cast<uint8_t>(p < 0 ? kVisibleRows - 1 : 0);
            row.dirty |= 7;
        } else {
            row.position = static_cast<uint8_t>(p);
            row.dirty |= 2;
        }
    }
}

void cQXShareMP::CursorUp(bool refresh) {
    if (--cursor >= 0) return;
    cursor = 0;
    // At the first track the step is undone and the rows stay as they are; the list does not wrap
    // round. CursorDown does the same at kScrollRange - 1.
    if (--top < 0) {
        top = 0;
        return;
    }
    MoveRows(1);
    if (refresh) RefreshList();
}

void cQXShareMP::CursorDown(bool refresh) {
    if (++cursor < kVisibleRows) return;
    cursor = kVisibleRows - 1;
    if (++top >= kScrollRange) {
        top = kScrollRange - 1;
        return;
    }
    MoveRows(-1);
    if (refresh) RefreshList();
}

void cQXShareMP::Page(int delta) {
    const int target = Selected() + delta;
    if (target >= top && target < top + kVisibleRows) {
        cursor = target - top;
        return;
    }
    // The count is taken once, before the steps change the selection. Single steps stop at the
    // ends of the list by themselves, and refreshing only afterwards draws and uploads a row once
    // even if it wrapped several times.
    for (int n = std::abs(Selected() - target); n > 0; --n) {
        if (delta > 0)
            CursorDown(false);
        else
            CursorUp(false);
    }
    RefreshList();
}

void cQXShareMP::Play() {
    const Track& track = kTrackTable[Selected()];
    SndPauseAllChannels();
    if (SoundChannel* music = SndGetChannel(0)) {
        music->soundId = track.sound;
        SndPlayChannel(music, SndSoundEntryOf(track.sound));
        SndSetChannelVolume(music, 256);
    }
    SetTickerText(track.title);
}

// ---- the ticker --------------------------------------------------------------------

void cQXShareMP::SetTickerText(int message) {
    std::memset(ticker.tiles, 0, kTickerTileBytes);
    int x = 1;
    if (font != nullptr) {
        uint32_t codes[kMaxCodes];
        const int n = ReadTitle(*font, message, codes);
        // Tile 32 stays blank: a title wider than 32 tiles stops there.
        for (int i = 0; i < n && x < 8 * 32; ++i) x += font->DrawGlyph(ticker.tiles, 32 * 32, 32, codes[i], x, 0, 0);
    }
    // Rounds the end position up to whole tiles: a title ending at x = 101 takes 108 / 8 = 13. An
    // empty one still counts as 1.
    ticker.width = std::min((x + 7) / 8, 32);
    ticker.dirty = 7;
    ticker.scroll = 0;
    ticker.pause = 16;
    // Lets the next TickerStep act at once; it then spends the 16 pause counts, one every third
    // call, before the title moves.
    ticker.counter = ticker.period;
}

void cQXShareMP::TickerStep() {
    Ticker& t = ticker;
    if ((t.dirty & 2) != 0) {
        t.tileTask.Set(Vram(0x0600AC00), t.tiles, kTickerTileBytes);
        tasks.Append(&t.tileTask);
        t.dirty &= static_cast<uint8_t>(~2);
    }
    if ((t.dirty & 1) != 0) {
        const int c = static_cast<int>(t.scroll / 8), b = t.width;
        // Eleven entries for ten visible tiles: the extra one fills the strip that the fine scroll
        // uncovers at the right.
        for (int i = 0; i <= 10; ++i) {
            int tile = 32;
            // The title is followed by ten blank tiles and then its own start. With width 13, at
            // scroll 104 tile 0 waits just right of the window, and at 184 entry i holds tile i,
            // the same picture as scroll 0, so the restart does not jump.
            if (c < b)
                tile = c + i < b ? c + i : 32;
            else if (i + c - b > 9)
                tile = i + c - b - 10;
            t.map[i] = static_cast<uint16_t>((tile + t.tileBaseNumber) | 0x2000);
        }
        if (!t.mapTask.IsQueued()) {
            t.mapTask.Set(Vram(0x0600E882), t.map, 22);
            tasks.Append(&t.mapTask);
        }
        // A title of up to ten tiles never scrolls and needs its map only once; a longer one keeps
        // the bit and is rebuilt on each call.
        if (t.width <= 10) t.dirty &= static_cast<uint8_t>(~1);
    }
    if ((t.dirty & 4) != 0) {
        // Taken before the scroll advances, to match the map built above. Otherwise the picture
        // would be a tile off whenever the scroll crosses a multiple of 8.
        uint32_t shown = t.scroll;
        if (t.width > 10 && ++t.counter >= t.period) {
            t.counter = 0;
            if (t.scroll >= 8u * t.width + 80) {
                t.pause = 120;
                t.scroll = 0;
            }
            shown = t.scroll;
            if (t.pause > 0)
                --t.pause;
            else
                ++t.scroll;
        }
        t.scrollRecord = {0x04000010u + 4u * t.background, static_cast<uint16_t>(shown & 7)};
        if (!t.scrollTask.IsQueued()) tasks.Append(&t.scrollTask);
    }
}

// ---- meters and graphs -------------------------------------------------------------

void cQXShareMP::MetersStep() {
    for (int i = 0; i < 10; ++i) {
        Meter& m = meters[i];
        const bool active = m.levels != nullptr && m.levels[0] != 0;
        for (int j = 0; j < 2; ++j) {
            // Compares with the target of the previous call. The bar falls by 3 per call, or
            // straight to the target when less than 3 remains (20 towards 18 gives 18), while a
            // higher new level is taken at once below.
            if (m.shown[j] > m.target[j]) m.shown[j] = m.shown[j] - m.target[j] < 3 ? m.target[j] : static_cast<uint8_t>(m.shown[j] - 3);
            m.target[j] = active ? m.levels[j == 0 ? 3 : 2] : 0;
            if (m.shown[j] < m.target[j]) m.shown[j] = m.target[j];
        }
        const int ua = std::min(m.shown[0] / 4, 31), ub = std::min(m.shown[1] / 4, 31);
        for (int e = 0; e < 8; ++e) {
            const int a = std::clamp(ua - 4 * e, 0, 4), b = std::clamp(ub - 4 * e, 0, 4);
            // Each tile shows 0-4 steps of both bars, so tiles 1-25 cover the 25 pairs and end
            // just before the graph's tile 26. Shown levels 40 and 20 give 10 and 5 steps, hence
            // tiles 25, 22, 11 and then 1.
            m.map[e] = static_cast<uint16_t>(1 + b + 5 * a);
        }
        if (!m.mapTask.IsQueued()) {
            m.mapTask.Set(Vram(m.mapAddress), m.map, 16);
            tasks.Append(&m.mapTask);
        }
    }
}

void cQXShareMP::GraphsStep() {
    std::memset(graphBuffer, 0, kGraphBytes);
    auto plot = [&](int x, int y, int colour) {
        // Finds the 4-byte pixel line within tiles stored one after another, five to a row. For x
        // = 10, y = 9 it is 8 + 1 + 40 = 49, so the byte is 196 + 1 = 197; an even x takes the low
        // half.
        const int word = (x - x % 8) + y % 8 + 5 * (y - y % 8);
        uint8_t* p = graphBuffer + 4 * word + (x % 8) / 2;
        const int shift = (x % 2) * 4;
        *p = static_cast<uint8_t>((*p & ~(15 << shift)) | colour << shift);
    };
    for (Graph& g : graphs) {
        const int first = std::clamp<int>(g.first, 0, 11), last = std::clamp<int>(g.last, 0, 11);
        const int n = last - first + 1;
        uint32_t s = 0, total = 0;
        for (int c = first; c <= last; ++c) {
            const uint8_t* r = MenuShareChannelLevels[c];
            // Inactive channels add nothing but still count in n, so one active channel of the
            // second graph's six gives a sixth of its level.
            if (r[0] == 0) continue;
            s += r[2] + r[3];
            total += r[32] | uint32_t{r[33]} << 8 | uint32_t{r[34]} << 16 | uint32_t{r[35]} << 24;
        }
        // Scales the average to 0-255, with 18157 and above as full height: a total of 18157 over
        // three channels averages 6052 and gives 84.
        const uint32_t newest = std::min<uint32_t>(total / n, 18157) * 255 / 18157;
        g.samples[37] = static_cast<uint8_t>(newest);
        // The weight of the older neighbour in the smoothing below, against 200 for the sample
        // itself. It starts at 50 and grows with the newest sample and the channels' levels.
        const uint32_t k = 50 + 3 * newest / 255 + 19 * (s / (2 * n)) / 255;
        for (int t = 0; t <= 36; ++t) {
            // Two walks share this loop: one shifts samples down from the start, the other smooths
            // from the end. Past the middle each works on entries the other has changed, so
            // splitting the loop would give a different curve.
            g.samples[t] = g.samples[t + 1];
            g.samples[37 - t] = static_cast<uint8_t>((k * g.samples[36 - t] + 200u * g.samples[37 - t]) / 255);
        }
        for (int t = 0; t < 38; ++t) {
            // Samples below 94 give y 0-7, in the tile row Init leaves out of the picture; 94
            // gives 2068 / 256 = 8, the first line shown.
            const int x = t + 2, y = 22 * g.samples[t] / 256;
            // The colour number rises towards the newest sample: 0 at t = 0, 7 at t = 19 and 15 at
            // t = 37.
            const int colour = std::min(255 * t / 38 / 16, 15);
            plot(x, y, colour);
            plot(x, std::max(y - 1, 0), std::min(colour + 3, 15));
        }
    }
    if (!graphTask.IsQueued()) {
        graphTask.Set(Vram(0x06000340), graphBuffer, kGraphBytes);
        tasks.Append(&graphTask);
    }
}

// ---- the cursor --------------------------------------------------------------------

void cQXShareMP::CursorStep() {
    requests.Clear();
    cQXSTObj& c = cursorObject;
    c.x = 104 * 256;
    // Positions are in 1/256 pixel. The 9 is the map line of the list's first row, so it must
    // change together with the address in RowMapUpload.
    c.y = (cursor + 9) * 8 * 256;
    if (c.enabled != 0 && c.visible != 0) {
        c.object.x = static_cast<int16_t>(c.x >> 8);
        c.object.y = static_cast<int16_t>(c.y >> 8);
        c.object.paletteOffset = c.paletteOffset;
        c.object.tileBase = c.tileBase;
        c.object.objFlags = c.objFlags;
        c.object.sprites = c.animation.Advance();
        requests.Add(c.object, static_cast<uint32_t>(c.y));
    }
    requests.Flush(oam);
    const uint32_t bytes = oam.Finish();
    if (bytes != 0 && !spriteTask.IsQueued()) {
        spriteTask.Set(EmuMemory::Oam(), oam.Entries(), bytes);
        tasks.Append(&spriteTask);
    }
}

extern "C" uint32_t MenuRunShareScreen() {
    cQXShareMP* screen = new cQXShareMP();
    screen->Run();
    delete screen;
    return 0;
}
