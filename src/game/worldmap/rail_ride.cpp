// The rail ride: track records streamed into the rings, their commands, and the picture
// geometry built from the rings every ride frame.
#include "game/worldmap/rail_ride.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/random_table.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/sound.h"
#include "wram/worldmap.h"

extern "C" {
WmRailSegmentRecord WmRailSegment[kWmRailSegments] = {};
WmRailObjectRecord WmRailObject[kWmRailObjects] = {};
// Its low two bits are the quarter step within a ring position: new records load only when they
// are 0, and the ring position moves on when they return to 0, so a position lasts four frames.
uint32_t WmRailFrameCounter = 0;
}

namespace {

// What the ride variables mean while the ride runs (the world map's zero page).
constexpr EmuWord kNextRecord = wram::wm::kWmPositionX;
// Only bit 5 is used by the loader: 0 fills ring positions 0-31 and 0x20 fills positions 32-63.
constexpr EmuWord kHalf = wram::wm::kWmScratch;
constexpr EmuWord kBlockTimes32 = wram::wm::kWmMoveUp.Word();
constexpr EmuWord kRideEnding = wram::wm::kWmLeaveRequest;

constexpr uint32_t kDepthScalesBlock = 26, kDepthWeightsBlock = 27;
constexpr uint8_t kEndOfRide = 0xFF;

// Nearest depth first.
constexpr uint8_t kWmRailDepthWeights[24] = {0xFF, 0xE0, 0xC0, 0xB0, 0xA0, 0x90, 0x80, 0x80, 0x70, 0x70, 0x65, 0x65,
                                             0x59, 0x59, 0x59, 0x59, 0x45, 0x45, 0x45, 0x45, 0x45, 0x45, 0x38, 0x38};
constexpr uint8_t kWmRailDepthScales[24] = {0xFF, 0xE0, 0xC0, 0xB0, 0xA0, 0x90, 0x80, 0x76, 0x70, 0x6A, 0x65, 0x5E,
                                            0x59, 0x52, 0x4C, 0x48, 0x45, 0x42, 0x3F, 0x3D, 0x3B, 0x39, 0x38, 0x37};
constexpr uint8_t kHeadingValues[8] = {2, 4, 6, 30, 45, 60, 75, 90};

// The offsets dx and dy are added to an entry's position before it is projected. A row with
// picture 0 yields no object.
struct SpriteMapRow {
    uint16_t id;
    int16_t dx, dy;
    uint8_t picture;
};
constexpr SpriteMapRow kWmRailSpriteMap[] = {
    {0x0000, -8, 12, 1},   {0x0090, -1, -26, 2},  {0x00D8, 0, -8, 3},    {0x0108, -5, -16, 4},
    {0x0120, 0, -16, 5},   {0x0138, -8, -26, 6},  {0x0198, 2, 12, 7},    {0x0228, 1, -26, 8},
    {0x0270, 0, -8, 9},    {0x02A0, 5, -16, 10},  {0x02B8, 8, 12, 11},   {0x0078, -1, -29, 12},
    {0x00A8, -1, -14, 13}, {0x0210, 1, -29, 14},  {0x0240, 1, -14, 15},  {0xFFFF, 0, 0, 0},
};

// The constant block of the ride: curve blocks (with the depth tables in blocks 26 and
// 27, the weights stored farthest first), the kind records and the track.
struct RideData {
    std::array<uint8_t, kWmRailCurveBlocks * kWmRailCurveBlockBytes> blocks{};
    std::array<uint8_t, kWmRailKinds * kWmRailKindRecordBytes> kinds{};
    std::vector<uint8_t> track;
};

// The geometry code reads the two constant arrays directly; these copies are only seen by a record
// that selects block 26 or 27. The weights start 8 bytes in, so the 24 of them end exactly at the
// block's last byte.
void PutDepthTables(RideData& d) {
    uint8_t* scales = d.blocks.data() + kDepthScalesBlock * kWmRailCurveBlockBytes;
    uint8_t* weights = d.blocks.data() + kDepthWeightsBlock * kWmRailCurveBlockBytes + 8;
    std::memcpy(scales, kWmRailDepthScales, 24);
    for (int k = 0; k < 24; ++k) weights[k] = kWmRailDepthWeights[23 - k];
}

// An entry is four bytes: x, y, then the id with its low byte first. With 12 entries to a 48-byte
// record, e must stay below 12 and kind below 20, as nothing here checks them.
void PutKindEntry(RideData& d, uint32_t kind, uint32_t e, uint8_t x, uint8_t y, uint16_t id) {
    uint8_t* p = d.kinds.data() + kind * kWmRailKindRecordBytes + 4 * e;
    p[0] = x, p[1] = y, p[2] = static_cast<uint8_t>(id), p[3] = static_cast<uint8_t>(id >> 8);
}

// The rows of the ride that the program carries itself; everything else reads as empty
// (curve blocks of zeros, kinds without entries, plain track) until a whole ride is
// registered.
constexpr uint32_t kBuiltInTrackRecords = 41;  // record 37 ends the ride; the track goes on to 40
struct BuiltInTrackRecord {
    uint32_t record;
    uint8_t bytes[kWmRailRecordBytes];
};
constexpr BuiltInTrackRecord kBuiltInTrack[] = {
    {0, {0x01, 0, 0, 0, 0}},          {3, {0, 0, 0x01, 0, 0xE0}},       {9, {0x05, 0, 0x01, 0, 0xE1}},
    {35, {0x02, 0x01, 0x02, 0, 0xE2}}, {37, {0x04, 0x01, 0x01, 0, 0xFF}},
};
// Only 0x2B8 has a row in the sprite map (picture 11); the other four ids find the closing row and
// so produce no object.
constexpr uint16_t kKindOneFarSideIds[5] = {0x2B8, 0x1B0, 0x1C8, 0x1E0, 0x1F8};

RideData MakeBuiltInRide() {
    RideData d;
    PutDepthTables(d);
    PutKindEntry(d, 0, 11, 0x40, 0x68, 0x150);
    for (uint32_t kind : {1u, 19u}) {
        for (uint32_t j = 0; j < 5; ++j)
            PutKindEntry(d, kind, j, 0x1C, static_cast<uint8_t>(0x20 + 0x10 * j), static_cast<uint16_t>(0x18 * j));
        PutKindEntry(d, kind, 11, 0x40, 0x68, 0x168);
    }
    for (uint32_t j = 0; j < 5; ++j)
        PutKindEntry(d, 1, 5 + j, 0x64, static_cast<uint8_t>(0x20 + 0x10 * j), kKindOneFarSideIds[j]);
    // Entry 10 carries the rail point, moving right by 4 with each kind, from 0x44 for kind 6 to
    // 0x74 for kind 18. Entry 11 is the fallback that the geometry takes under its own conditions.
    for (uint32_t kind = 6; kind <= 18; ++kind) {
        PutKindEntry(d, kind, 10, static_cast<uint8_t>(0x44 + 4 * (kind - 6)), 0x68, 0x150);
        PutKindEntry(d, kind, 11, 0x40, 0x68, 0x168);
    }
    // Records not listed in the table stay all zero: block choice 0 in every group and no command.
    d.track.assign(kBuiltInTrackRecords * kWmRailRecordBytes, 0);
    for (const BuiltInTrackRecord& r : kBuiltInTrack)
        std::memcpy(d.track.data() + r.record * kWmRailRecordBytes, r.bytes, kWmRailRecordBytes);
    return d;
}
RideData g_ride = MakeBuiltInRide();

struct KindEntry {
    uint8_t x, y;
    uint16_t id;
};
KindEntry Entry(uint32_t kind, uint32_t e) {
    const uint8_t* p = g_ride.kinds.data() + kind * kWmRailKindRecordBytes + 4 * e;
    return {p[0], p[1], static_cast<uint16_t>(p[2] | p[3] << 8)};
}

// A ring value as a kind; a value past the 20 records counts as kind 0.
uint32_t KindAt(uint32_t position) {
    // The range check matters because Entry indexes the kind records without one.
    const uint32_t k = EmuMapRead8(kWmRailKindRing + position);
    return k < kWmRailKinds ? k : 0;
}

// The block number must be below 37. Registration checks the record fields so that the sums formed
// by the loader stay within that.
void CopyBlock(uint32_t block, uint32_t destination) {
    const uint8_t* from = g_ride.blocks.data() + block * kWmRailCurveBlockBytes;
    for (uint32_t i = 0; i < kWmRailCurveBlockBytes; ++i) EmuMapWrite8(destination + i, from[i]);
}

// ---- Commands -------------------------------------------------------------------------

void StartBattle(uint32_t group, bool randomPick) {
    // A group holds two 16-bit formation numbers, so the second one lies 2 bytes further on.
    uint32_t offset = 4 * group;
    uint8_t flags = 0;
    if (randomPick) {
        const uint8_t index = wram::kFieldRandomIndex.Get();
        const uint8_t r = RandomTable[index];
        wram::kFieldRandomIndex.Set(static_cast<uint8_t>(index + 1));
        // Table values 0xC0-0xFF take the second formation of the pair and lower ones the first.
        // The index moves on by one per draw and wraps at 256.
        if (r >= 0xC0) offset += 2;
        flags = 8;
    }
    const uint32_t formation = kWmRailFormationGroups + offset;
    wram::kFormationNumber.Set(EmuMapRead8(formation) | EmuMapRead8(formation + 1) << 8);
    wram::kBattleBackground.Set(0x2C);
    wram::kBattleByte3.Set(0);
    wram::kBattleByte4.Set(flags);
    // Bit 1 is what the ride's frame loop tests to leave the loop and run the battle.
    wram::wm::kWmStateFlags.Set(wram::wm::kWmStateFlags.Get() | 2);
}

// Runs on every ride frame, but a command acts once because the event is cleared at the end.
// Values with no meaning return early and stay in place, harmlessly, until the next record
// overwrites them.
void RunCommand() {
    const uint32_t c = wram::wm::kWmRailTrackEvent.Get();
    if (c == 0 || (c >= 0xC0 && c <= 0xDF) || (c >= 0xE3 && c <= 0xFE)) return;
    if (c <= 0x3F) {
        // The caller has already stepped kNextRecord past the current record, so the skip counts
        // from the following one: c = 1 passes over exactly one record. It depends on bit 0 of the
        // script flags, unlike the next range.
        if (wram::wm::kWmScriptFlags.Get() & 1) kNextRecord.Set(kNextRecord.Get() + kWmRailRecordBytes * c);
    } else if (c <= 0x7F) {
        // Unconditional skip of 1 record (0x40) up to 64 records (0x7F).
        kNextRecord.Set(kNextRecord.Get() + kWmRailRecordBytes * (c - 0x3F));
    } else if (c <= 0x9F) {
        // The low two bits give a turn of 1 to 4 and the next three a heading of 2 to 16 in steps
        // of 2. For example, 0x85 gives turn 2 and heading 4.
        wram::wm::kWmTurn.Set((c & 3) + 1);
        EmuMapWrite8(wram::wm::kWmViewHeading.address, (((c >> 2) & 7) + 1) * 2);
    } else if (c <= 0xBF) {
        // The negative counterpart as a 16-bit word: low bits 0 to 3 become 0xFFFF to 0xFFFC, that
        // is -1 to -4. The heading comes from the table, so 0xB0 gives turn -1 and heading 45.
        wram::wm::kWmTurn.Set(0xFF00 | ((c & 3) ^ 0xFF));
        EmuMapWrite8(wram::wm::kWmViewHeading.address, kHeadingValues[(c >> 2) & 7]);
    } else if (c == 0xE0) {
        StartBattle(0x29, true);
    } else if (c == 0xE1) {
        StartBattle(0x90, true);
    } else if (c == 0xE2) {
        StartBattle(0x49, false);
    } else {  // 0xFF
        // Nothing stops here: the fade target and the leave request are set, and the ride keeps
        // building frames while the picture darkens.
        wram::wm::kWmTargetBrightness.Set(0);
        kRideEnding.Set(kRideEnding.Get() + 1);
    }
    wram::wm::kWmRailTrackEvent.Set(0);
}

// ---- Geometry -------------------------------------------------------------------------

uint16_t g_row[64];
// Both lines are indexed by ring position and hold 8 fraction bits. Each frame refreshes only the
// 24 positions from the current one onwards.
uint16_t g_col[64];

// Moves v, a coordinate with 8 fraction bits, towards target by the share scale / 0x10000. For
// example, v 0x4000, target 0x68 and scale 0x8000 give 0x5400, half of the 40 units. A scale above
// 0x10000 goes past the target. The difference uses the whole part of v only.
uint32_t Pull(uint32_t v, uint32_t target, uint32_t scale) {
    const uint32_t h = v >> 8 & 0xFF;
    if (h <= target) return (v + ((target - h) * scale >> 8)) & 0xFFFF;
    return (v - ((h - target) * scale >> 8)) & 0xFFFF;
}

// Each row is the view height plus 40, corrected by depth weight times (10 - height), less the
// rise since position p. The nearest weight is almost 1, so the nearest row stays near 50: height
// 20 gives 60 - 9.96, height 0 gives 40 + 9.96.
void BuildElevationLine(uint32_t p) {
    const auto hv = static_cast<int8_t>(EmuMapRead8(kWmRailViewHeightRing + p));
    const uint32_t base = static_cast<uint32_t>((hv + 40) * 256) & 0xFFFF;
    const uint32_t f = static_cast<uint32_t>(hv > 10 ? hv - 10 : 10 - hv);
    const bool negative = hv > 10;
    uint32_t ref = EmuMapRead8(kWmRailElevationRing + p);
    for (uint32_t k = 0; k < 24; ++k) {
        const uint32_t i = (p + k) & 0x3F;
        uint32_t w = (kWmRailDepthWeights[k] * f) & 0xFFFF;
        if (negative) w = (0x10000 - w) & 0xFFFF;
        const uint32_t d = (EmuMapRead8(kWmRailElevationRing + i) - ref) & 0xFFFF;
        g_row[i] = static_cast<uint16_t>(w - 256 * d + base);
        // Each 32-byte block has its own zero level. At a block edge the reference is moved so
        // that the new block starts at the rise just reached: with d = 30 and a next byte of 0,
        // ref becomes -30 and the next d is 30 again. Without it the track would jump at the seam.
        const uint32_t next = (p + k + 1) & 0x3F;
        if (next == 0 || next == 32) ref = (EmuMapRead8(kWmRailElevationRing + next) - d) & 0xFFFF;
    }
}

void BuildBendLine(uint32_t p) {
    const auto b = static_cast<int8_t>(EmuMapRead8(kWmRailBendRing + p));
    const uint32_t m = static_cast<uint32_t>(b < 0 ? -b : b);
    bool flip = b < 0;
    for (uint32_t j = 0; j < 24; ++j) {
        const auto q = static_cast<int8_t>(EmuMapRead8(kWmRailBendProfile + j));
        // A negative profile byte reverses the side for itself and for every later depth, until
        // another negative one reverses it back. With bend 2 and profile 1, -2, 3 the columns are
        // 0x4002, 0x3FFC and 0x3FFA.
        if (q < 0) flip = !flip;
        const uint32_t v = static_cast<uint32_t>(q < 0 ? -q : q) * m;
        g_col[(p + j) & 0x3F] = static_cast<uint16_t>(flip ? 0x4000 - v : 0x4000 + v);
    }
}

// An id without a row ends at the closing 0xFFFF row, whose picture is 0, so the result is always
// a valid reference.
const SpriteMapRow& FindSprite(uint16_t id) {
    for (const SpriteMapRow& row : kWmRailSpriteMap)
        if (row.id == id || row.id == 0xFFFF) return row;
    return kWmRailSpriteMap[std::size(kWmRailSpriteMap) - 1];
}

// Works from near to far from ring position p, with t (0-3) as the quarter step. The two lines
// must be built first, since every point is pulled from them.
void BuildGeometry(uint32_t p, uint32_t t) {
    BuildElevationLine(p);
    BuildBendLine(p);
    uint32_t objects = 0;
    bool hadAnchor = false, kind19Seen = false;
    uint16_t lastId = 0;
    uint8_t remembered = 0;
    for (uint32_t s = 0; s < kWmRailSegments; ++s) {
        const uint32_t idx = (p + s) & 0x3F;
        const uint32_t x = g_col[idx], y = g_row[idx];
        // A segment slides from its own depth scale towards the next nearer one: segment 1 at t =
        // 2 lies between 0xE000 and 0xFF00, at 0xEF80. When p then advances, the segment takes
        // over the nearer slot without a jump. Segment 0 has no nearer table entry and uses
        // 0x14800.
        const uint32_t nearScale = s == 0 ? 0x14800 : uint32_t{kWmRailDepthScales[s - 1]} << 8;
        const uint32_t farScale = uint32_t{kWmRailDepthScales[s]} << 8;
        const uint32_t scale = farScale + (((nearScale - farScale) * t) >> 2);
        WmRailSegmentRecord& seg = WmRailSegment[s];
        seg.scale = scale;
        seg.centreX = static_cast<uint16_t>(Pull(x, 0x40, scale));
        seg.centreY = static_cast<uint16_t>(Pull(y, 0x68, scale));

        const uint32_t kind = KindAt(idx);
        if (kind == 19) kind19Seen = true;
        const KindEntry e10 = Entry(kind, 10), e11 = Entry(kind, 11);
        const KindEntry* anchor = nullptr;
        // Entry 10 wins whenever it has id 0x150. Entry 11 serves only if the segment before had
        // no rail point and no kind 19 has appeared up to and including this segment.
        if (e10.id == 0x150)
            anchor = &e10;
        else if (e11.id == 0x168 && !hadAnchor && !kind19Seen)
            anchor = &e11;
        if (anchor == nullptr) {
            hadAnchor = false;
            // Only the y is cleared, as it alone marks a missing rail point; railX keeps an older
            // value.
            seg.railY = 0;
        } else {
            hadAnchor = true;
            uint8_t a = anchor->x;
            // When the rail x equals that of the segment before, it is moved halfway to entry 10
            // of the next position: 0x44 before 0x48 becomes 0x46.
            if (s > 0 && a == remembered) {
                const int n = Entry(KindAt((idx + 1) & 0x3F), 10).x;
                a = static_cast<uint8_t>(a + (n - a) / 2);
            }
            seg.railX = static_cast<uint16_t>(Pull(x, a, scale));
            seg.railY = static_cast<uint16_t>(Pull(y, anchor->y, scale));
        }
        // Keeps the x as it was before the halfway step, so the next comparison is between table
        // values.
        remembered = anchor != nullptr ? anchor->x : e10.x;

        // Entry 11 is left out, as it serves only as a rail point. Once 64 objects are filled, the
        // farther ones are dropped because segments run from near to far.
        for (int e = 10; e >= 0 && objects < kWmRailObjects; --e) {
            const KindEntry entry = Entry(kind, static_cast<uint32_t>(e));
            if (entry.x == 0) continue;
            const SpriteMapRow& row = FindSprite(entry.id);
            // Of consecutive entries with id 0x138 only the first is drawn. The last id carries
            // over from one segment to the next and is also updated by ids that have no picture.
            const bool repeat = entry.id == 0x138 && lastId == 0x138;
            lastId = entry.id;
            if (row.picture == 0 || repeat) continue;
            WmRailObjectRecord& o = WmRailObject[objects++];
            o.picture = row.picture;
            o.segment = static_cast<uint8_t>(s);
            o.scale = scale;
            o.x = static_cast<uint16_t>(Pull(x, (entry.x + row.dx) & 0xFF, scale));
            o.y = static_cast<uint16_t>(Pull(y, (entry.y + row.dy) & 0xFF, scale));
        }
    }
    // Clears what a fuller frame may have left, so that the drawer meets no stale objects.
    for (uint32_t o = objects; o < kWmRailObjects; ++o) WmRailObject[o].picture = 0;
}

bool g_pastTrackLogged = false;

}  // namespace

extern "C" {

// All checks run before anything is stored, so a refusal leaves the current ride untouched. The
// three tables are copied, and the caller may release them afterwards.
int WmRegisterRailRide(const uint8_t* curveBlocks, const uint8_t* kindRecords, const uint8_t* track,
                       uint32_t trackBytes) {
    auto refuse = [](const char* why, uint32_t at) {
        std::fprintf(stderr, "WmRegisterRailRide: refused: %s (%u)\n", why, at);
        return 0;
    };
    if (curveBlocks == nullptr || kindRecords == nullptr || track == nullptr) return refuse("a table is missing", 0);
    // Record positions are byte offsets held in 16-bit words, hence the upper limit on the size.
    if (trackBytes == 0 || trackBytes % kWmRailRecordBytes != 0 || trackBytes > 0xFFFF)
        return refuse("the track is not a whole number of records", trackBytes);
    for (uint32_t i = 32 * kWmRailCurveBlockBytes; i < 37 * kWmRailCurveBlockBytes; ++i)
        if (curveBlocks[i] >= kWmRailKinds) return refuse("a kind past 19 in a kind block", i);
    const uint32_t records = trackBytes / kWmRailRecordBytes;
    for (uint32_t r = 0; r < records; ++r) {
        const uint8_t* rec = track + kWmRailRecordBytes * r;
        // These limits keep every block number the loader forms at 36 or less: 13 + 23, 29 + 7, 32
        // + 4 and 28 + 8.
        if (rec[0] > 23 || rec[1] > 7 || rec[2] > 4 || rec[3] > 8) return refuse("a block number out of range", r);
        const uint32_t c = rec[4];
        uint32_t skip = 0;
        if (c >= 0x01 && c <= 0x3F) skip = c;
        if (c >= 0x40 && c <= 0x7F) skip = c - 0x3F;
        // A skip counts from the record after r: a skip of 3 in record 10 lands on record 14, so
        // at least 15 records are needed.
        if (skip != 0 && r + 1 + skip >= records) return refuse("a skip past the end of the track", r);
    }
    bool ends = false;
    for (uint32_t r = 0; r < records && !ends; ++r) ends = track[kWmRailRecordBytes * r + 4] == kEndOfRide;
    if (!ends) return refuse("no record ends the ride", records);
    RideData d;
    std::memcpy(d.blocks.data(), curveBlocks, d.blocks.size());
    // Must follow the copy of the curve blocks, which would otherwise overwrite the depth tables.
    PutDepthTables(d);
    std::memcpy(d.kinds.data(), kindRecords, d.kinds.size());
    d.track.assign(track, track + trackBytes);
    g_ride = std::move(d);
    g_pastTrackLogged = false;
    return 1;
}

void WmForgetRailRide() { g_ride = MakeBuiltInRide(); }

// Expects a byte offset, not a record number, in the record argument and the ring half in the
// scratch word. It fills that half of the four rings but replaces the bend profile whole, so a new
// profile affects all depths at once.
void WmLoadRailTrackRecord() {
    const uint32_t offset = wram::wm::kWmRailRecordArg.Get();
    const uint32_t half = kHalf.Get() & 0x20;
    // Past the track a record ends the ride.
    uint8_t rec[kWmRailRecordBytes] = {0, 0, 0, 0, kEndOfRide};
    if (offset + kWmRailRecordBytes <= g_ride.track.size()) {
        std::memcpy(rec, g_ride.track.data() + offset, kWmRailRecordBytes);
    } else if (!g_ride.track.empty() && !g_pastTrackLogged) {
        g_pastTrackLogged = true;
        std::fprintf(stderr, "[worldmap] rail track read at %u past its %zu bytes: the ride ends\n", offset,
                     g_ride.track.size());
    }
    kBlockTimes32.Set(rec[0] * 32u);
    CopyBlock(rec[0], kWmRailElevationRing + half);
    CopyBlock(13u + rec[0], kWmRailViewHeightRing + half);
    CopyBlock(29u + rec[1], kWmRailBendRing + half);
    CopyBlock(32u + rec[2], kWmRailKindRing + half);
    CopyBlock(28u + rec[3], kWmRailBendProfile);
    wram::wm::kWmRailTrackEvent.Set(rec[4]);
    // What the block moves leave in the registers.
    emu::Put<16>(emu::kA, 0xFFFF);
    emu::Put<16>(emu::kX, (28u + rec[3] + 1) * kWmRailCurveBlockBytes);
    emu::Put<16>(emu::kY, (kWmRailBendProfile + kWmRailCurveBlockBytes) & 0xFFFF);
}

void WmUpdateRailRide() {
    const uint32_t p = wram::wm::kWmRailProgress.Low().Get() & 0x3F;
    // The record goes into the half that p is not in. At p = 0 the view reaches position 23, so
    // positions 32-63 can change unseen; at p = 32 the same holds for 0-31. The counter test keeps
    // the load to the first of the position's four frames.
    if ((p == 0 || p == 32) && (WmRailFrameCounter & 3) == 0) {
        kHalf.Set(0x20 - p);
        wram::wm::kWmRailRecordArg.Set(kNextRecord.Get());
        WmLoadRailTrackRecord();
        kNextRecord.Set(kNextRecord.Get() + kWmRailRecordBytes);
    }
    // Has to follow the step of kNextRecord above, because skips are added to it, and comes before
    // the geometry of the same frame.
    RunCommand();
    BuildGeometry(p, WmRailFrameCounter & 3);
    ++WmRailFrameCounter;
    if ((WmRailFrameCounter & 3) == 0) wram::wm::kWmRailProgress.Low().Set((p + 1) & 0x3F);
}

}  // extern "C"
