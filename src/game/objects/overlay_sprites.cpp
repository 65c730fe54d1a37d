// Map tiles drawn over the party leader: up to four tiles around it whose overlay sprite is
// shown at the tile's place, so that the leader walks behind scenery (stair rails, arches,
// two-level floors). Written as four 4-byte sprite entries through the work-RAM port, with
// the mask mode the character-sheet upload reads.
#include "game/objects/leader_steps.h"
#include "game/objects/object_motion.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/object_record.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

constexpr uint8_t kNoOverlay = 0xFF;
constexpr uint8_t kNoTile = 0xF7;
constexpr uint32_t kOverlayTileTable = wram::kMetatileAttrA;  // one byte per layer-1 tile
constexpr uint32_t kOverlaySprites = wram::kMapSprites;
// The high bytes of the layer-1 follow-scroll speeds (x at 0x02000073, y at 0x02000075).
constexpr uint32_t kScrollSpeedXHigh = 0x02000074;
constexpr uint32_t kScrollSpeedYHigh = 0x02000076;

struct Offset {
    uint8_t dx;
    uint8_t dy;
    uint8_t s;  // index in the leader's neighbour tiles
};

// Entries 0-2 of the triple case: row 0 for direction 0, rows 1-4 for directions 5-8.
constexpr Offset kOverlayTripleTable[5][3] = {
    {{0, 0, 7}, {16, 0xF0, 5}, {16, 0, 8}},
    {{16, 0, 5}, {0, 16, 7}, {16, 16, 8}},
    {{0, 0, 7}, {0, 16, 10}, {16, 16, 11}},
    {{16, 0, 7}, {16, 16, 10}, {0, 16, 9}},
    {{16, 16, 7}, {0, 0, 3}, {0, 16, 6}},
};

// Entries 2 and 3 of the pair case, by the byte offset of OverlayPairRowIndex. The game's
// table ends after direction 4; a diagonal (5-8) reaches the pair case on a tile without
// stair bits or on a two-level stair, and takes rows of its own here whose entries are
// empty (at the positions of row 0), so that nothing beyond the table is ever read.
constexpr uint8_t kOverlayPairRowIndex[10] = {0, 0, 6, 12, 18, 24, 30, 36, 42, 48};
constexpr uint32_t kFirstEmptyPairRow = 24;
constexpr Offset kOverlayPairTable[8][2] = {
    {{0, 0xF0, 4}, {0, 0xE0, 1}},
    {{16, 0, 8}, {16, 0xF0, 5}},
    {{0, 16, 10}, {0, 0, 7}},
    {{0xF0, 0, 6}, {0xF0, 0xF0, 3}},
    {{0, 0xF0, 4}, {0, 0xE0, 1}},
    {{0, 0xF0, 4}, {0, 0xE0, 1}},
    {{0, 0xF0, 4}, {0, 0xE0, 1}},
    {{0, 0xF0, 4}, {0, 0xE0, 1}},
};

// Every place the routine reads lies in work RAM (tile numbers and the leader's record
// offset are bounded), so its reads resolve the region once.
uint8_t Ram(uint32_t address) { return EmuMemory::WorkRam()[address - kEmuWorkRamBase]; }
uint16_t Ram16(uint32_t address) { return static_cast<uint16_t>(Ram(address) | Ram(address + 1) << 8); }
uint8_t Property1(uint8_t tile) { return Ram(wram::kMetatileAttrB + tile); }
uint8_t NeighbourTile(int index) { return Ram(wram::kLeaderNeighbourTiles + index); }

struct Entry {
    uint8_t tile;
    uint8_t attribute;
};
constexpr Entry kEmpty{0, 1};

// The overlay sprite of tile t, with b in bit 0 of the attribute (which sprite list).
Entry Take(uint8_t t, uint8_t b) {
    const uint8_t o = Ram(kOverlayTileTable + t);
    if (o == kNoOverlay) return kEmpty;
    return {static_cast<uint8_t>((o & 0x3F) + 0xC0), static_cast<uint8_t>((o & 0xC0) + b)};
}

// The work-RAM data port, latched at bank 0x7E, offset of the first entry.
void OpenPort() {
    EmuMapWrite16(kEmuWramPort + 1, kOverlaySprites & 0xFFFF);
    EmuMapWrite8(kEmuWramPort + 3, 0x7E);
    EmuLatchWramPortAddress();
}

// The sixteen bytes in the order the port takes them.
class Output {
public:
    void Put(uint8_t byte) { bytes_[count_++ & 15] = byte; }
    void PutEntry(uint8_t x, uint8_t y, Entry e) {
        Put(x);
        Put(y);
        Put(e.tile);
        Put(e.attribute);
    }
    void Send() const { EmuWriteWramPortBytes(bytes_, sizeof bytes_); }

private:
    uint8_t bytes_[16] = {};
    uint32_t count_ = 0;
};

// Entry 1 against its lower tile (the leader's own tile, property p), entry 3 against the
// tile of entry 2: whether the tile above shows over the leader.
bool AboveShows(uint8_t below, uint8_t above) {
    switch (below & 3) {
    case 2: return (above & 7) != 1;
    case 3: return above == kNoTile || (above & 2) != 0;
    default: return above == kNoTile || (above & 7) == 1;
    }
}

}  // namespace

extern "C" {

int32_t ObjLeaderMaskMode = 0;

void ObjBuildLeaderOverlaySprites() {
    ObjLeaderMaskMode = 0;
    const uint32_t leader = Ram16(wram::kActiveLeader.address);
    if ((Ram(obj::Field(leader, obj::kControl)) & 0x0F) != obj::kModePlayer) return;

    uint16_t x0 = static_cast<uint16_t>(Ram16(obj::Field(leader, obj::kX)) - Ram16(wram::kLayer0ScrollX.address) + 8);
    uint16_t y0 = static_cast<uint16_t>(Ram16(obj::Field(leader, obj::kY)) - Ram16(wram::kLayer0ScrollY.address) - 1);
    wram::kScratch26.Set(x0);
    wram::kExitDeltaY.Set(y0);
    OpenPort();
    Output out;

    const uint8_t p = Ram(wram::kMaskFlagsB8);
    const bool levelOne = Ram(wram::kMaskFlagB2) == 1;
    // Directions above 8 (left by action-script moves) have no rows: taken as no movement.
    uint8_t d = Ram(obj::Field(leader, obj::kDirection));
    if (d > 8) d = 0;

    if ((p & 0xC0) != 0 && (p & 0x04) == 0) {
        ObjLeaderMaskMode = 1;
        if (d < 1 || d > 4) {
            const uint32_t k = d == 0 ? 0 : d - 4u;
            wram::kScratch1A.Set(9 * k);
            for (const Offset& e : kOverlayTripleTable[k]) {
                const uint8_t t = NeighbourTile(e.s);
                const uint8_t o = Ram(kOverlayTileTable + t);
                const bool hidden = ((Property1(t) & 0x04) != 0 && levelOne) || o == kNoOverlay;
                const Entry entry{hidden ? uint8_t(0) : static_cast<uint8_t>((o & 0x3F) + 0xC0),
                                  static_cast<uint8_t>(o & 0xC0)};
                out.PutEntry(static_cast<uint8_t>(x0 + e.dx), static_cast<uint8_t>(y0 + e.dy), entry);
            }
            for (int i = 0; i < 4; ++i) out.Put(0xEF);
            out.Send();
            return;
        }
        ObjLeaderMaskMode = 0;
    } else if ((p & 0xC0) != 0) {
        if (levelOne) ObjLeaderMaskMode = 2;
    }

    // Entry 0: the leader's own tile.
    const bool twoLevel = (p & 0x04) != 0;
    const uint8_t t0 = NeighbourTile(7);
    const Entry e0 = !twoLevel ? Take(t0, 0) : levelOne ? kEmpty : Take(t0, 1);
    // A scroll to the left or up moves the picture under the leader by a tile.
    if ((Ram(kScrollSpeedXHigh) & 0x80) != 0) {
        x0 = static_cast<uint16_t>((x0 & 0xFF00) | ((x0 + 16) & 0xFF));
        wram::kScratch26.Low().Set(x0);
    }
    if ((Ram(kScrollSpeedYHigh) & 0x80) != 0) {
        y0 = static_cast<uint16_t>((y0 & 0xFF00) | ((y0 + 16) & 0xFF));
        wram::kExitDeltaY.Low().Set(y0);
    }
    out.PutEntry(static_cast<uint8_t>(x0), static_cast<uint8_t>(y0), e0);

    // Entry 1: the tile above.
    const uint8_t t1 = NeighbourTile(4);
    const uint8_t q = Ram(wram::kLeaderAboveProperty1.address);
    Entry e1 = kEmpty;
    if (twoLevel)
        e1 = levelOne ? kEmpty : Take(t1, 1);
    else if (AboveShows(p, q))
        e1 = Take(t1, 0);
    out.PutEntry(static_cast<uint8_t>(x0), static_cast<uint8_t>(y0 - 16), e1);

    // Entries 2 and 3: the tile ahead and the one above it.
    const uint32_t row = kOverlayPairRowIndex[d];
    wram::kCommandScratch.Set(row);
    const Offset& a = kOverlayPairTable[row / 6][0];
    const Offset& b = kOverlayPairTable[row / 6][1];
    const bool none = d == 0 || row >= kFirstEmptyPairRow;
    Entry e2 = kEmpty, e3 = kEmpty;
    if (!none) {
        const uint8_t t2 = NeighbourTile(a.s);
        const uint8_t q2 = Property1(t2);
        wram::kScratch1E.Low().Set(q2);
        if ((q2 & 0x04) != 0) {
            const bool hidden = twoLevel ? levelOne : (p & 3) == 1;
            e2 = hidden ? kEmpty : Take(t2, 1);
        } else {
            e2 = Take(t2, 0);
        }
        const uint8_t t3 = NeighbourTile(b.s);
        const uint8_t q3 = Property1(t3);
        if ((q2 & 0x04) != 0) {
            switch (p & 7) {
            case 1: break;
            case 2: e3 = Take(t3, 1); break;
            default: e3 = levelOne ? kEmpty : Take(t3, 1); break;
            }
        } else if (AboveShows(q2, q3)) {
            e3 = Take(t3, 0);
        }
    }
    out.PutEntry(static_cast<uint8_t>(x0 + a.dx), static_cast<uint8_t>(y0 + a.dy), e2);
    out.PutEntry(static_cast<uint8_t>(x0 + b.dx), static_cast<uint8_t>(y0 + b.dy), e3);
    out.Send();
}

}  // extern "C"
