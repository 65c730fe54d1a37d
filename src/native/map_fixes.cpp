// Corrections of a freshly built field map: fixed tile writes per map, cells of the
// renderer's high-resolution layers, tile blocks that depend on event flags, metatile flag
// planes, open doors above the party leaders, and where the backdrop colour comes from.
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "machine/memory_map.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "native/field_mode.h"
#include "native/map_patches.h"
#include "render/bg_layers.h"
#include "render/palette_effects.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kLayerMaps[3] = {wram::kLayerMap0, wram::kLayerMap1, wram::kLayerMap2};
constexpr uint32_t kFormationTables[2] = {wram::kQuadrantTileTables, wram::kQuadrantTileTables1};
// A quadrant's table holds 256 metatiles of one 16-bit word each, hence 0x200 bytes. The word for
// quadrant q of metatile m lies at q * 0x200 + 2 * m.
constexpr uint32_t kQuadrantTableBytes = 0x200;
constexpr uint32_t kLayer1FlagPlanes = wram::kTileFlagBytes;
constexpr uint32_t kLayer2FlagPlanes = wram::kMetatilePriority1;
constexpr uint32_t kMapRows = 64;

// Keeps the low nine bits, so the result is 0-511. NFldPatchMetatileFlagsLate and the map
// comparison in NFldRestoreLeaderDoorBlocks use the whole stored value instead.
uint32_t MaskedMap() { return wram::kFieldMapNumber.Get() & 0x1FF; }

struct TileWrite {
    uint8_t layer;  // 1-3
    uint8_t x, y, tile;
};

// The layer counts from 1 and is not checked here: a layer of 0 or 4 would index outside
// kLayerMaps. Registered rows are range-checked before they are stored. For {3, 39, 15, 0} the
// write goes to kLayerMap2 + 15 * 256 + 39, which is offset 3879.
void Apply(const TileWrite& w) { EmuMapWrite8(kLayerMaps[w.layer - 1] + w.y * 256u + w.x, w.tile); }
void Apply(std::initializer_list<TileWrite> list) {
    for (const TileWrite& w : list) Apply(w);
}
// One row of equal writes, columns `from` to `to`.
void Row(uint8_t layer, uint8_t y, uint8_t from, uint8_t to, uint8_t tile) {
    // The counter is wider than the columns so that the loop still ends when `to` is 255; a
    // uint8_t would wrap to 0 and never pass it.
    for (uint32_t x = from; x <= to; ++x) Apply(TileWrite{layer, static_cast<uint8_t>(x), y, tile});
}

// Wraps one value in the block form GfxWriteMapCells takes: width, height, cells. The layer counts
// from 0 here, while a TileWrite counts from 1.
void OneCell(int layer, int x, int y, uint8_t value) {
    const uint8_t block[3] = {1, 1, value};
    GfxWriteMapCells(layer, x, y, block);
}

// ---- the tile writes the program carries for the other maps -----------------------------

// Maps with a list of writes; the lists of the maps below whose writes are built here, or
// that share another map's list, are not registered.
constexpr uint16_t kPatchedMaps[] = {19,  20,  21,  57,  59,  60,  70,  73,  76,  78,  90,  98,  100, 113, 116, 117,
                                     119, 120, 123, 126, 147, 154, 168, 169, 175, 187, 188, 189, 195, 196, 197, 198,
                                     206, 217, 219, 237, 242, 250, 253, 262, 269, 270, 271, 281, 288, 296, 297, 300,
                                     305, 306, 323, 329, 330, 334, 343, 346, 351, 384, 385, 397, 410, 417, 420, 421};
constexpr uint16_t kBuiltMaps[] = {19, 20, 120, 169, 281, 296, 330, 351};
constexpr uint16_t kSharingMaps[] = {73, 90, 189};  // lists of 70, 70 and 188
// Upper limit on the rows one map may register; the 77th row is taken and a 78th refuses the whole
// call.
constexpr int kMostWritesInAList = 77;

bool In(uint32_t v, std::initializer_list<uint16_t> list) {
    for (uint16_t x : list) if (x == v) return true;
    return false;
}
template <size_t N>
bool In(uint32_t v, const uint16_t (&list)[N]) {
    for (uint16_t x : list) if (x == v) return true;
    return false;
}

struct RegisteredWrite {
    uint16_t map;
    TileWrite write;
};
// Rows of all maps in one list, in the order they were handed over. It is empty until
// NFldSetMapTilePatches accepts a list, and a later accepted call replaces it whole.
std::vector<RegisteredWrite> g_registered;

// Walks the whole list in order, so when two rows of a map name the same cell the later one wins.
// A map without rows changes nothing.
void ApplyRegistered(uint32_t map) {
    for (const RegisteredWrite& r : g_registered)
        if (r.map == map) Apply(r.write);
}

// Gives false so a check can log and leave in one statement; NFldSetMapTilePatches passes it on as
// 0.
bool Refuse(int row, const char* why) {
    std::fprintf(stderr, "[field] map tile writes refused: row %d %s; none taken\n", row, why);
    return false;
}

}  // namespace

extern "C" {

// Takes `count` rows of five values: map, layer, x, y, tile. The rows are checked and copied into
// a local list first, so one bad row leaves the earlier registration as it was. The caller's array
// is not needed after the call. Answers 1 when the list is taken; a count of 0 is valid and
// empties the registration.
int NFldSetMapTilePatches(const uint16_t* rows, int count) {
    if (count < 0 || (count > 0 && rows == nullptr)) return Refuse(0, "list missing or count negative");
    std::vector<RegisteredWrite> taken;
    int perMap[512] = {};
    for (int i = 0; i < count; ++i) {
        const uint16_t* r = rows + 5 * i;
        const uint32_t map = r[0], layer = r[1], x = r[2], y = r[3], tile = r[4];
        if (map >= 512 || !In(map, kPatchedMaps)) return Refuse(i, "names a map that has no tile writes");
        // These maps are in kPatchedMaps too, so they pass the test above. They are refused
        // separately because NFldPatchMapTiles never looks up rows under their own numbers.
        if (In(map, kBuiltMaps) || In(map, kSharingMaps)) return Refuse(i, "names a map whose list is not registered");
        if (layer < 1 || layer > 3) return Refuse(i, "has a layer other than 1-3");
        // The row limit is 64, not 256: the last cell allowed is 63 * 256 + 255, offset 16383 of
        // the layer's map.
        if (x > 255 || y >= kMapRows) return Refuse(i, "lies outside the 256 x 64 map");
        if (tile > 255) return Refuse(i, "has a tile above 255");
        if (++perMap[map] > kMostWritesInAList) return Refuse(i, "makes its map's list longer than any the program has");
        taken.push_back({static_cast<uint16_t>(map),
                         {static_cast<uint8_t>(layer), static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                          static_cast<uint8_t>(tile)}});
    }
    // The only place where the live list changes, reached after every row has passed.
    g_registered = std::move(taken);
    return 1;
}

// Chooses by map between writes built in here, the list of another map, and the map's own
// registered list. A map with built-in writes gets no registered rows, so adding a case here also
// means adding the map to kBuiltMaps or kSharingMaps if it is in kPatchedMaps.
void NFldPatchMapTiles() {
    const uint32_t map = MaskedMap();
    const std::initializer_list<TileWrite> map19 = {{3, 39, 15, 0}, {3, 38, 15, 71}};
    switch (map) {
    case 19:
        Apply(map19);
        break;
    case 20:
        Apply({{1, 30, 60, 31}, {1, 28, 60, 31}});
        Apply(map19);
        break;
    case 120:
        Apply(TileWrite{2, 48, 53, 253});
        break;
    case 169: {
        // The three column ranges cover 4 + 6 + 3 = 13 columns of row 5, with one write on each of
        // the three layers. NFldPatchMapCells walks the same ranges for the renderer's cells, so
        // the two lists have to stay equal.
        for (auto [from, to] : {std::pair{1, 4}, std::pair{20, 25}, std::pair{28, 30}})
            for (int x = from; x <= to; ++x) {
                const uint8_t c = static_cast<uint8_t>(x);
                Apply({{1, c, 5, 186}, {2, c, 5, 93}, {3, c, 5, 7}});
            }
        Apply({{3, 5, 5, 7}, {3, 8, 9, 7}, {3, 10, 8, 7}, {3, 18, 5, 7}, {3, 19, 5, 7}, {3, 26, 5, 7}, {3, 27, 5, 7}});
        Apply({{1, 4, 15, 224}, {1, 5, 15, 224}, {1, 20, 8, 224}, {1, 23, 12, 224}, {1, 28, 12, 224}, {1, 29, 12, 224}});
        Apply({{1, 23, 37, 78}, {1, 6, 8, 56}, {1, 6, 9, 56}, {1, 18, 9, 242}, {1, 19, 9, 243}});
        Apply({{2, 18, 9, 93}, {2, 19, 9, 93}});
        break;
    }
    case 281:
        Apply(TileWrite{2, 41, 58, 146});
        break;
    case 296:
        Apply(TileWrite{3, 37, 22, 0});
        break;
    case 330:
        Apply(TileWrite{2, 18, 13, 0});
        // The renderer's cell lies one row below the tile write and on the first layer, not the
        // second.
        OneCell(0, 18, 14, 0);
        break;
    case 351:
        // The tile repeats every three rows: rows 51 to 56 get 1, 2, 3, 1, 2, 3.
        for (uint8_t y = 51; y <= 56; ++y) Row(3, y, 1, 7, static_cast<uint8_t>(1 + (y - 51) % 3));
        Row(3, 40, 40, 52, 2);
        Apply({{3, 49, 22, 3}, {3, 43, 22, 3}});
        Row(3, 23, 40, 51, 2);
        Apply(TileWrite{3, 45, 7, 3});
        Row(3, 5, 42, 48, 3);
        break;
    case 73:
    case 90:
        ApplyRegistered(70);
        break;
    case 189:
        ApplyRegistered(188);
        break;
    case 123:
        // Map 123 takes two lists, its own first, so on a shared cell the row of map 126 wins.
        ApplyRegistered(123);
        ApplyRegistered(126);
        break;
    default:
        ApplyRegistered(map);
        break;
    }
}

// Each write here goes through OneCell to the renderer's cells, with layers counted from 0. Map
// 173 has cells here although it is not among the maps with tile writes, so neither list can be
// derived from the other.
void NFldPatchMapCells() {
    switch (MaskedMap()) {
    case 117: OneCell(0, 40, 33, 87); break;
    case 168: OneCell(0, 7, 16, 0); break;
    case 169:
        for (auto [from, to] : {std::pair{1, 4}, std::pair{20, 25}, std::pair{28, 30}})
            for (int x = from; x <= to; ++x) {
                OneCell(0, x, 5, 0);
                OneCell(1, x, 5, 196);
            }
        break;
    case 173:
        OneCell(0, 87, 42, 0);
        OneCell(1, 87, 42, 231);
        break;
    case 175: OneCell(0, 49, 38, 0); break;
    case 187:
        OneCell(0, 20, 21, 205);
        OneCell(0, 26, 22, 223);
        break;
    case 188:
    case 189:
        for (auto [x, y] : {std::pair{20, 16}, std::pair{21, 16}, std::pair{25, 17}, std::pair{27, 17}, std::pair{29, 26}})
            OneCell(0, x, y, 171);
        break;
    case 195: OneCell(0, 42, 58, 0); break;
    case 300: OneCell(0, 73, 11, 0); break;
    default: break;
    }
}

// Copies the four formation words of a metatile, one per quadrant; the flag planes of the metatile
// are not copied. Metatile numbers are cut to eight bits, and a layer other than 1 or 2 does
// nothing, since only those two have a formation table. For metatile 241 the words lie at byte 482
// of each quadrant's table.
void NFldCopyMetatile(int toLayer, int to, int fromLayer, int from) {
    if (toLayer < 1 || toLayer > 2 || fromLayer < 1 || fromLayer > 2) return;
    for (uint32_t q = 0; q < 4; ++q) {
        const uint32_t word = EmuMapRead16(kFormationTables[fromLayer - 1] + q * kQuadrantTableBytes + 2u * (from & 0xFF));
        EmuMapWrite16(kFormationTables[toLayer - 1] + q * kQuadrantTableBytes + 2u * (to & 0xFF), word);
    }
}

namespace {
// Plane q of metatile m of layer 1 (planes) or layer 2 (planes2).
void Plane(uint32_t planes, uint32_t q, uint32_t m, uint8_t v) { EmuMapWrite8(planes + q * 256 + m, v); }
void Layer1Plane(uint32_t q, uint32_t m, uint8_t v) { Plane(kLayer1FlagPlanes, q, m, v); }
}  // namespace

// The tests form one chain, so a map gets the writes of the first branch that names it and no
// other. A flag write hits one byte: plane 1 of metatile 0x2E is offset 0x12E, plane 3 of 0x8E is
// offset 0x38E.
void NFldPatchMetatileFlags() {
    const uint32_t map = MaskedMap();
    if (map == 157) {
        for (uint32_t t : {0x8A, 0x8C, 0x9A, 0x9C}) EmuMapWrite8(wram::kTileProperties2 + t, 0x8F);
    } else if (map == 175) {
        NFldCopyMetatile(2, 241, 1, 241);
    } else if (In(map, {243, 269, 292, 329, 337})) {
        Layer1Plane(1, 0x2E, 0), Layer1Plane(2, 0x2E, 0), Layer1Plane(0, 0x8E, 0), Layer1Plane(3, 0x8E, 0);
    } else if (In(map, {263, 296, 410})) {
        Layer1Plane(1, 0x2E, 0), Layer1Plane(2, 0x2E, 0), Layer1Plane(1, 0x63, 0), Layer1Plane(2, 0x63, 0);
        Layer1Plane(0, 0x8E, 0), Layer1Plane(3, 0x8E, 0);
    } else if (map == 305) {
        Layer1Plane(2, 0xAB, 1), Layer1Plane(0, 0xAC, 1), Layer1Plane(3, 0xAD, 1);
        Layer1Plane(0, 0x9A, 1), Layer1Plane(2, 0x9A, 1), Layer1Plane(1, 0xBC, 1);
    } else if (map == 306) {
        Layer1Plane(1, 0x1E, 0), Layer1Plane(3, 0x1E, 0), Layer1Plane(0, 0xAC, 1), Layer1Plane(1, 0xBC, 1);
    } else if (In(map, {359, 360, 361, 363, 364})) {
        // Replaces the lower two quadrant tables' words of metatile 0x13 on layer 2, at offsets
        // 0x426 and 0x626. Read the way NFldFindBackdropColour splits a word, 0x1001 is tile 1
        // with palette 1.
        for (uint32_t q : {2, 3}) EmuMapWrite16(wram::kQuadrantTileTables1 + q * kQuadrantTableBytes + 2 * 0x13, 0x1001);
    }
}

// Compares the unmasked map number, so a value with bits above the ninth matches no case. Map 329
// is also handled in NFldPatchMetatileFlags, but there on layer 1 planes and here on layer 2
// planes.
void NFldPatchMetatileFlagsLate() {
    switch (wram::kFieldMapNumber.Get()) {
    case 110: for (uint32_t q = 0; q < 4; ++q) Plane(kLayer2FlagPlanes, q, 0x52, 1); break;
    case 221: Plane(kLayer2FlagPlanes, 1, 0x37, 0); break;
    case 329: for (uint32_t q = 0; q < 4; ++q) Plane(kLayer2FlagPlanes, q, 0xF0, 0); break;
    case 420:
        Layer1Plane(0, 0x6D, 1), Layer1Plane(1, 0x6D, 1), Layer1Plane(2, 0x6D, 0), Layer1Plane(3, 0x6D, 0);
        break;
    default: break;
    }
}

namespace {
// Turns a machine address into a host pointer. The address must lie in work RAM, as the offset is
// taken without a bounds check.
uint8_t* LayerMapHost(uint32_t layerMap) { return EmuMemory::WorkRam() + (layerMap - kEmuWorkRamBase); }
// The list is width, height, then width * height cells row by row. EvtCopyTileBlock trusts the
// first two values, so a list with fewer cells would be read past its end.
void Block(uint32_t layerMap, std::initializer_list<uint8_t> block, int x, int y) {
    const std::vector<uint8_t> bytes(block);
    EvtCopyTileBlock(LayerMapHost(layerMap), bytes.data(), x, y);
}
bool EntryAt(uint32_t x, uint32_t y) {
    return wram::kDestinationTileX.Get() == x && wram::kDestinationTileY.Get() == y;
}
constexpr uint32_t L1 = wram::kLayerMap0, L2 = wram::kLayerMap1;
}  // namespace

void NFldPlaceFlaggedTileBlocks() {
    switch (MaskedMap()) {
    case 32:
        if (EvtTestFlag(496)) {
            Block(L1, {3, 3, 0xF6, 0xF7, 0xD2, 0x52, 0x00, 0xF8, 0x62, 0x00, 0x61}, 14, 54);
            Block(L2, {3, 3, 0xDB, 0xDB, 0x01, 0xDB, 0xDB, 0xDB, 0xDB, 0xFB, 0xF0}, 14, 54);
        }
        break;
    case 144:
        for (auto [x, y] : {std::pair{8, 6}, std::pair{9, 6}, std::pair{10, 6}, std::pair{8, 8}, std::pair{9, 8},
                            std::pair{10, 8}})
            Block(L1, {1, 1, 0x13}, x, y);
        // At most one of the two blocks is placed, and the first condition wins when both hold.
        // The blocks cover columns 13-14 or 14-15 of row 7; both put 0x2B in column 14 and 0x12 on
        // the outer side.
        if ((EvtTestFlag(504) && EntryAt(13, 8)) || EvtTestFlag(382))
            Block(L1, {2, 1, 0x12, 0x2B}, 13, 7);
        else if ((EvtTestFlag(504) && EntryAt(15, 8)) || EvtTestFlag(384))
            Block(L1, {2, 1, 0x2B, 0x12}, 14, 7);
        break;
    case 209:
        if (EvtTestFlag(586)) Block(L1, {1, 1, 0x21}, 116, 16);
        break;
    case 337:
        if (EvtTestFlag(208))
            for (int x : {14, 2}) {
                Block(L1, {1, 2, 0x05, 0x15}, x, 4);
                Block(L2, {1, 1, 0x01}, x, 4);
            }
        break;
    case 355:
        // The four flags of this map are tested independently, so their blocks can add up. Flag
        // 113 fills rows 10-18 of columns 38-40 and flag 103 rows 3-8 of the same columns; no cell
        // is written by both.
        if (EvtTestFlag(113)) {
            Block(L1, {3, 5, 0x44, 0x62, 0x45, 0x44, 0x52, 0x45, 0xE2, 0x62, 0xE2, 0x02, 0x52, 0x02, 0x02, 0x62, 0x02}, 38, 14);
            Block(L2, {3, 5, 0x11, 0x00, 0x11, 0x21, 0x00, 0x21, 0xBE, 0x00, 0xBF, 0xCE, 0x00, 0xCF, 0xDE, 0x00, 0xDF}, 38, 14);
            Block(L1, {3, 4, 0x1C, 0x62, 0x19, 0x44, 0x52, 0x45, 0x44, 0x62, 0x45, 0x44, 0x52, 0x45}, 38, 10);
            Block(L2, {3, 4, 0x11, 0x21, 0x11, 0x21, 0x00, 0x21, 0x11, 0x00, 0x11, 0x21, 0x00, 0x21}, 38, 10);
        }
        if (EvtTestFlag(103)) {
            Block(L1, {3, 3, 0x45, 0x37, 0x74, 0x55, 0x37, 0x54, 0x65, 0x37, 0x64}, 38, 6);
            Block(L2, {3, 3, 0xDD, 0x01, 0x14, 0xED, 0x01, 0xFC, 0xDD, 0xDC, 0xDC}, 38, 6);
            Block(L1, {3, 3, 0x08, 0x05, 0x06, 0x19, 0x15, 0x1C, 0x45, 0x37, 0x44}, 38, 3);
            Block(L2, {3, 3, 0xDD, 0x00, 0xAD, 0xED, 0x00, 0xAD, 0xFD, 0x01, 0xBD}, 38, 3);
        }
        if (EvtTestFlag(101)) {
            Block(L1, {1, 3, 0x45, 0x45, 0x45}, 36, 7);
            Block(L2, {1, 1, 0x11}, 36, 9);
        }
        if (EvtTestFlag(102)) {
            Block(L1, {1, 3, 0x44, 0x44, 0x44}, 42, 7);
            Block(L2, {1, 1, 0x11}, 42, 9);
        }
        break;
    case 384:
        if (EvtTestFlag(504)) Block(L1, {1, 1, 0x12}, 100, 13);
        break;
    default: break;
    }
}

// Works in two passes: the first picks one record per party, the second looks at the tile each
// picked leader stands on and, if it is a doorway tile, puts the matching open-door block there
// through EvtPatchMapBlock. Nothing happens unless flag 462 is set.
void NFldRestoreLeaderDoorBlocks() {
    if (!EvtTestFlag(462)) return;
    // Each party's leader: the character record of the party with the lowest order value;
    // a record of party 5-7 belongs to none of the four.
    int32_t leader[5] = {-1, -1, -1, -1, -1};
    // One more than the highest two-bit order, so any order from 0 to 3 beats it. The strict
    // comparison below keeps the earlier record on a tie.
    uint32_t best[5] = {4, 4, 4, 4, 4};
    for (uint32_t n = 0; n < wram::kCharacterRecords; ++n) {
        const uint32_t record = wram::kFieldObjectRecords + wram::kFieldObjectRecordSize * n;
        const uint32_t b = EmuMapRead8(record);
        if ((b & 0xC0) != 0xC0) continue;
        // For b = 0xD2 both top bits are set, the party is 2 and the order is (0xD2 >> 3) & 3 = 2.
        const uint32_t party = b & 7, order = (b >> 3) & 3;
        // The party range must be tested before best[party] is read: three bits reach 7, but the
        // array ends at 4.
        if (party < 1 || party > 4 || order >= best[party]) continue;
        best[party] = order;
        leader[party] = static_cast<int32_t>(record);
    }
    for (uint32_t p = 1; p <= 4; ++p) {
        if (leader[p] < 0) continue;
        const uint32_t record = static_cast<uint32_t>(leader[p]);
        if (EmuMapRead16(record + 38) != wram::kFieldMapNumber.Get()) continue;
        // A position divided by 16 gives the tile, so 312 becomes column 19; the mask then folds
        // it into the layer's size.
        const uint32_t x = (EmuMapRead16(record + 3) >> 4) & wram::kLayer0WidthMask.Get();
        const uint32_t y = (EmuMapRead16(record + 6) >> 4) & wram::kLayer0HeightMask.Get();
        const uint32_t t = EmuMapRead8(wram::kLayerMap0 + y * 256 + x);
        int kind = -1, dx = 0;
        if (t == 21) kind = 0;
        else if (t == 23) kind = 1;
        else if (t == 28) kind = 2, dx = -1;
        if (kind < 0) continue;
        const uint32_t property = EmuMapRead8(wram::kMetatileAttrB + t);
        // 0xF7 has bit 0x20 set as well, so it needs its own test to be left out.
        if (property == 0xF7 || (property & 0x20) == 0) continue;
        // The door sits on the row above (and for tile 28 a column to the left); a leader
        // on the map's first row or column has no such place.
        if (y == 0 || static_cast<int>(x) + dx < 0) continue;
        // Each block is two rows high, covering the row above the leader and the leader's own row.
        // The last argument 0 keeps the door silent.
        EvtPatchMapBlock(static_cast<int>(x) + dx, static_cast<int>(y) - 1, kind, 0);
    }
}

// Searches the formation words for the first that shows tile 1, takes its palette, and combines it
// with a pixel of that tile. Without a match palette 8 stands.
void NFldFindBackdropColour() {
    uint32_t palette = 8;
    for (uint32_t i = 0; i < 2048; ++i) {
        const uint32_t word = EmuMapRead16(wram::kQuadrantTileTables + 2 * i);
        if ((word & 0x3FF) == 1) {
            palette = word >> 12;
            break;
        }
    }
    // A 16-colour tile takes 32 bytes, so this byte at 0x20 of video memory opens tile 1, and its
    // low four bits are the first pixel.
    const uint32_t colour = EmuMapRead8(0x06000020) & 0x0F;
    // Sixteen colours per palette, two bytes per colour: palette 3 and colour 5 give (48 + 5) * 2
    // = 106.
    BackdropColourOffset = static_cast<int32_t>((palette * 16 + colour) * 2);
}

}  // extern "C"
