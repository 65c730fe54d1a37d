// Handheld-format graphics resources, their animation player and the sprite attribute
// buffer.
#include "menus/handheld_graphics.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "machine/memory_map.h"
#include "menus/menu_entry.h"
#include "menus/program_data_folder.h"

namespace {

// ---- arena blocks --------------------------------------------------------------------

constexpr uint32_t kArenaRegionBytes = 160 * 1024;
constexpr int kArenaBlocks = 96;

struct ArenaBlock {
    uint32_t offset;
    uint32_t bytes;
    bool used;
};

// Blocks lie back to back from offset 0 up to top. They are not split, merged or handed back to
// the region, so top and blockCount only grow, and a block keeps its offset and size for the whole
// run.
struct ArenaRegion {
    uint8_t* base = nullptr;
    uint32_t top = 0;
    int blockCount = 0;
    ArenaBlock blocks[kArenaBlocks] = {};
};

ArenaRegion& Region() {
    static ArenaRegion region = [] {
        ArenaRegion r;
        r.base = EmuHostPtr(EmuArenaAlloc(kArenaRegionBytes, 64));
        return r;
    }();
    return region;
}

// ---- program data --------------------------------------------------------------------

struct ProgramData {
    std::string name;
    uint8_t* block;
    uint32_t bytes;
};

std::vector<ProgramData>& Registry() {
    static std::vector<ProgramData> registry;
    return registry;
}

// Reads byte by byte, so the address needs no alignment and the result is little-endian on any
// host.
uint32_t Le16(const uint8_t* p) { return p[0] | uint32_t{p[1]} << 8; }

// Bytes from a host pointer to the end of its storage: registered program data ends with
// its length, an arena buffer of the menus with its block, a place in the memory block
// with its region, other arena storage with the arena; 0 outside the arena.
uint32_t StorageLeft(const void* p) {
    const uint8_t* at = static_cast<const uint8_t*>(p);
    // Registered data is checked first because its exact length ends the span, not the rounded-up
    // capacity of the storage block under it.
    for (const ProgramData& d : Registry())
        if (at >= d.block && at < d.block + d.bytes) return static_cast<uint32_t>(d.block + d.bytes - at);
    const ArenaRegion& r = Region();
    if (r.base != nullptr && at >= r.base && at < r.base + r.top)
        for (int i = 0; i < r.blockCount; ++i) {
            const uint8_t* b = r.base + r.blocks[i].offset;
            if (at >= b && at < b + r.blocks[i].bytes) return static_cast<uint32_t>(b + r.blocks[i].bytes - at);
        }
    uint8_t* host = nullptr;
    const uint32_t raw = EmuHostAddress(p);
    return raw == 0 ? 0 : EmuHostSpan(raw, &host);
}

// Sprite heights by shape (rows) and size (columns).
constexpr int kSpriteHeight[4][4] = {{8, 16, 32, 64}, {8, 8, 16, 32}, {16, 32, 32, 64}, {8, 16, 32, 64}};

// The storage of the program data, apart from the arena region above.
struct StoreBlock {
    uint8_t* base;
    uint32_t capacity;
    bool used;
};

std::vector<StoreBlock>& Store() {
    static std::vector<StoreBlock> store;
    return store;
}

}  // namespace

// Best fit: the free block with the smallest sufficient capacity is taken whole, and new storage
// is taken only when none fits.
uint8_t* MenuProgramStorageTake(uint32_t bytes) {
    StoreBlock* best = nullptr;
    for (StoreBlock& b : Store())
        if (!b.used && b.capacity >= bytes && (best == nullptr || b.capacity < best->capacity)) best = &b;
    if (best == nullptr) {
        const uint32_t capacity = (bytes + 15u) & ~15u;
        // Rounding up can wrap for a request near 4 GB (0xFFFFFFF8 becomes 0); the comparison
        // turns that into a null result.
        uint8_t* base = capacity >= bytes ? EmuHostPtr(EmuArenaAlloc(capacity, 16)) : nullptr;
        if (base == nullptr) return nullptr;
        Store().push_back({base, capacity, false});
        // The pointer is fetched only after push_back, which may move the vector's elements.
        best = &Store().back();
    }
    best->used = true;
    return best->base;
}

// Only the exact start address of a block matches; any other pointer changes nothing.
void MenuProgramStorageGive(const void* block) {
    for (StoreBlock& b : Store())
        if (b.base == block) b.used = false;
}

void* MenuArenaTake(uint32_t bytes) {
    ArenaRegion& r = Region();
    if (r.base == nullptr || bytes == 0) return nullptr;
    const uint32_t size = (bytes + 15u) & ~15u;
    // The smallest free block that holds the request is reused whole.
    ArenaBlock* best = nullptr;
    for (int i = 0; i < r.blockCount; ++i) {
        ArenaBlock& b = r.blocks[i];
        if (!b.used && b.bytes >= size && (best == nullptr || b.bytes < best->bytes)) best = &b;
    }
    // The subtraction cannot wrap: top grows only by sizes that passed this test, so it stays
    // within the region.
    if (best == nullptr && r.blockCount < kArenaBlocks && size <= kArenaRegionBytes - r.top) {
        best = &r.blocks[r.blockCount++];
        *best = {r.top, size, false};
        r.top += size;
    }
    if (best == nullptr) {
        std::fprintf(stderr, "[menu] no arena storage left for a buffer of %u bytes\n", bytes);
        return nullptr;
    }
    best->used = true;
    // Clears the block's full size rather than the requested bytes, so a larger reused block shows
    // nothing of its previous user.
    std::memset(r.base + best->offset, 0, best->bytes);
    return r.base + best->offset;
}

void MenuArenaGive(void* block) {
    if (block == nullptr) return;
    ArenaRegion& r = Region();
    for (int i = 0; i < r.blockCount; ++i)
        if (r.base + r.blocks[i].offset == block) {
            r.blocks[i].used = false;
            return;
        }
    std::fprintf(stderr, "[menu] an arena buffer given back that the menus did not hand out; ignored\n");
}

void MenuReportPoolExhausted(const char* pool, int tasks) {
    std::fprintf(stderr, "[menu] all %d %s transfer tasks are queued; the transfer is skipped\n", tasks, pool);
}

// The old copy goes first, even when the call then fails, so after a false answer for a valid name
// nothing is registered under it. Giving its block back before taking a new one lets data of the
// same size reuse storage. Pointers obtained earlier for that name must not be used afterwards.
bool MenuRegisterProgramData(const char* name, const void* data, uint32_t bytes) {
    if (name == nullptr) return false;
    auto& registry = Registry();
    auto it = std::find_if(registry.begin(), registry.end(), [&](const ProgramData& d) { return d.name == name; });
    if (it != registry.end()) {
        MenuProgramStorageGive(it->block);
        registry.erase(it);
    }
    if (data == nullptr || bytes == 0) return bytes == 0;
    uint8_t* block = MenuProgramStorageTake(bytes);
    if (block == nullptr) {
        std::fprintf(stderr, "[menu] no storage left for the %u bytes of program data \"%s\"\n", bytes, name);
        return false;
    }
    std::memcpy(block, data, bytes);
    registry.push_back({name, block, bytes});
    return true;
}

const uint8_t* MenuProgramData(const char* name, uint32_t* bytes) {
    if (bytes != nullptr) *bytes = 0;
    if (name == nullptr) return nullptr;
    for (const ProgramData& d : Registry())
        if (d.name == name) {
            if (bytes != nullptr) *bytes = d.bytes;
            return d.block;
        }
    // A name asked for the first time may be a file of the data folder.
    return MenuFetchProgramData(name) ? MenuProgramData(name, bytes) : nullptr;
}

// ---- resources ---------------------------------------------------------------------

void cIsCharacter::Destruct() {
    MenuHeapFree(ownedCopy);
    ownedCopy = nullptr;
}

const uint8_t* cIsCharacter::Bind(const void* source, uint32_t bytes, uint32_t* usable) {
    Destruct();
    *usable = 0;
    if (source == nullptr) return nullptr;
    ownedCopy = static_cast<uint8_t*>(MenuDecompressToHeap(source));
    if (ownedCopy != nullptr) {
        // The unpacked length is the 24-bit little-endian number after the header's first byte: 00
        // 08 00 gives 0x000800, or 2048 bytes.
        const uint8_t* s = static_cast<const uint8_t*>(source);
        *usable = s[1] | uint32_t{s[2]} << 8 | uint32_t{s[3]} << 16;
        return ownedCopy;
    }
    // Data used as it stands is not copied, so it must outlive this object. The caller's length
    // can only shorten the span: outside the arena StorageLeft is 0, and cIsResource::Load then
    // drops the data.
    const uint32_t left = StorageLeft(source);
    *usable = bytes == kToStorageEnd ? left : std::min(bytes, left);
    return static_cast<const uint8_t*>(source);
}

void cIsCharacter::Load(const void* source, uint32_t bytes) {
    uint32_t usable = 0;
    Bind(source, bytes, &usable);
}

void cIsResource::Load(const void* source, uint32_t bytes) {
    data = Bind(source, bytes, &dataBytes);
    if (dataBytes == 0) data = nullptr;
}

// The sum is made in 64 bits, so a large 32-bit index or offset cannot wrap round to a small
// position and pass the test.
bool cIsResource::Holds(uint64_t offset, uint64_t count) const {
    return data != nullptr && offset + count <= dataBytes;
}

uint16_t cIsResource::Word(uint32_t offset) const {
    return Holds(offset, 2) ? static_cast<uint16_t>(Le16(data + offset)) : 0;
}

uint8_t cIsResource::Byte(uint32_t offset) const { return Holds(offset, 1) ? data[offset] : 0; }

const uint8_t* cAcg::GetTile(uint32_t n) const {
    // Tiles follow an 8-byte header: with 32-byte tiles, tile 3 starts at 8 + 3 * 32 = 104. A tile
    // format with size 0 gives null.
    const uint64_t at = 8 + uint64_t{n} * TileBytes();
    return TileBytes() != 0 && Holds(at, TileBytes()) ? data + at : nullptr;
}

uint32_t cAcg::GetSize(uint32_t n) const {
    const uint64_t want = uint64_t{TileBytes()} * (n == 0 ? Count() : n);
    return dataBytes <= 8 ? 0 : static_cast<uint32_t>(std::min<uint64_t>(want, dataBytes - 8));
}

const uint8_t* cAcl::GetColour(uint32_t n) const {
    const uint64_t at = 8 + 2 * uint64_t{n};
    return Holds(at, 2) ? data + at : nullptr;
}

uint32_t cAcl::GetSize(uint32_t n) const {
    const uint64_t want = 2 * uint64_t{n == 0 ? Count() : n};
    return dataBytes <= 8 ? 0 : static_cast<uint32_t>(std::min<uint64_t>(want, dataBytes - 8));
}

uint32_t cAsc::EntryBytes() const {
    switch (Kind()) {
        case 0:
        case 1:
            return 2;
        case 2:
            return 1;
        default:
            return 0;
    }
}

const uint8_t* cAsc::GetMapEntry(uint32_t n) const {
    // The header is 12 bytes here, not 8, because the map's width and height bytes sit at offsets
    // 8 and 9.
    const uint64_t at = 12 + uint64_t{n} * EntryBytes();
    return EntryBytes() != 0 && Holds(at, EntryBytes()) ? data + at : nullptr;
}

uint32_t cAsc::GetSize(uint32_t n) const {
    const uint64_t want = uint64_t{EntryBytes()} * (n == 0 ? Count() : n);
    return dataBytes <= 12 ? 0 : static_cast<uint32_t>(std::min<uint64_t>(want, dataBytes - 12));
}

// Two lookups, both counted in 16-bit words from the start of the data. If word 4 holds 6, entry 2
// lies at byte 2 * (6 + 2) = 16; if that entry holds 20, the element starts at byte 40. Only the
// element's first word is checked here, so the callers check the rest.
const uint8_t* cAob::Indexed(uint32_t tableWord, uint32_t i) const {
    const uint64_t slot = 2 * (uint64_t{Word(2 * tableWord)} + i);
    if (!Holds(slot, 2)) return nullptr;
    const uint64_t at = 2 * uint64_t{Word(static_cast<uint32_t>(slot))};
    return Holds(at, 2) ? data + at : nullptr;
}

const uint8_t* cAob::GetFrame(uint32_t i) const {
    const uint8_t* frame = Indexed(4, i);
    if (frame == nullptr) return nullptr;
    return Holds(static_cast<uint64_t>(frame - data), 2 + 6 * uint64_t{Le16(frame)}) ? frame : nullptr;
}

const uint8_t* cAob::GetAnimation(uint32_t i) const {
    const uint8_t* animation = Indexed(5, i);
    // The six header bytes must be inside the data before the step count at offset 4 can be read
    // to size the whole record.
    if (animation == nullptr || !Holds(static_cast<uint64_t>(animation - data), 6)) return nullptr;
    return Holds(static_cast<uint64_t>(animation - data), 6 + 4 * uint64_t{Le16(animation + 4)}) ? animation : nullptr;
}

uint16_t cAobAnm::StepCount() const { return animRecord == nullptr ? 0 : static_cast<uint16_t>(Le16(animRecord + 4)); }

// which 0: the frame number, 1: the duration.
uint16_t cAobAnm::StepWord(uint32_t n, int which) const {
    // Steps are 4 bytes each after the 6-byte header, so the duration of step 2 is at 6 + 8 + 2 =
    // 16.
    return n < StepCount() ? static_cast<uint16_t>(Le16(animRecord + 6 + 4 * n + 2 * which)) : 0;
}

void cAobAnm::ShowStep() {
    frame = StepWord(step, 0);
    // The qualified call is needed because cAobAnm's own GetFrame hides the base one. Without
    // steps the frame number reads 0, which must not select frame 0, hence the null.
    frameData = StepCount() == 0 ? nullptr : cAob::GetFrame(frame);
}

void cAobAnm::Play(uint16_t animationNo, uint16_t flags) {
    animation = animationNo;
    animRecord = GetAnimation(animationNo);
    step = 0;
    ShowStep();
    // frameData already holds the first step's list, but GetFrame answers 0 until Advance (while
    // playing) or SetStep runs ShowStep again.
    frame = 0;
    playFlags = flags;
    time = 0;
    // Time is 16.16 fixed point: 0x10000 moves the clock by one duration unit per Advance.
    speed = 0x10000;
}

void cAobAnm::SetStep(uint32_t n) {
    const uint16_t steps = StepCount();
    if (steps == 0) return;
    step = static_cast<uint16_t>(std::min<uint32_t>(n, steps - 1u));
    time = 0;
    ShowStep();
}

const uint8_t* cAobAnm::Advance() {
    if ((playFlags & kPlaying) == 0) return frameData;
    // The step is shown before the clock moves, so a step change appears on the next call. At
    // normal speed a duration of 2 is returned by two calls; the second brings time to 0x20000 and
    // moves step on.
    ShowStep();
    time += speed;
    const uint16_t steps = StepCount();
    // A high speed may pass several steps in one call, and the remainder carries over. A duration
    // of 0 ends the loop and holds its step.
    for (uint32_t d = StepWord(step, 1); steps != 0 && d != 0 && time >= d << 16; d = StepWord(step, 1)) {
        time -= d << 16;
        if (++step < steps) continue;
        step = 0;
        // Without kLoop, playing stops with step back at 0, while frameData keeps the list shown
        // in this call, so later calls go on returning it.
        if ((playFlags & kLoop) == 0) {
            time = 0;
            playFlags &= static_cast<uint16_t>(~kPlaying);
            break;
        }
    }
    return frameData;
}

// ---- sprite attribute buffer -------------------------------------------------------

OamBuffer::OamBuffer() : fallback_{} {
    entries_ = static_cast<uint32_t*>(MenuArenaTake(kBytes));
    if (entries_ == nullptr) entries_ = fallback_;
    for (int i = 0; i < kEntries; ++i) {
        // Attribute 0 with only bit 9 set hides a sprite. All entries start hidden.
        entries_[2 * i] = 0x0200;
        entries_[2 * i + 1] = 0;
    }
}

OamBuffer::~OamBuffer() {
    if (entries_ != fallback_) MenuArenaGive(entries_);
}

// Appends at count and stops at 128 entries, so an object that does not fit whole is cut short. A
// null sprite list adds nothing.
int OamBuffer::AddSprites(const OamObject& o) {
    if (count >= kEntries) return -1;
    const uint8_t* list = o.sprites;
    const uint32_t sprites = list == nullptr ? 0 : Le16(list);
    const bool mirrored = (o.objFlags & (OamObject::kMirrorX | OamObject::kMirrorY)) != 0;
    const bool affine = (o.objFlags & 0x300) != 0;
    for (uint32_t k = 0; k < sprites && count < kEntries; ++k) {
        const uint8_t* s = list + 2 + 6 * k;
        uint32_t a0 = Le16(s), a1 = Le16(s + 2);
        const uint32_t a2 = Le16(s + 4);
        int yOffset = static_cast<int8_t>(a0 & 0xFF);
        // The x offset is a signed 9-bit number: 0x1F0 is 496 - 512 = -16.
        int xOffset = static_cast<int>(a1 & 0x1FF) - ((a1 & 0x100) != 0 ? 0x200 : 0);
        // The object's priority replaces the one in the sprite data. Tile numbers wrap at 1024 and
        // palettes at 16: palette 14 with offset 3 becomes 1.
        const uint32_t attr2 = ((a2 + o.tileBase) & 0x3FF) | (o.objFlags & 3) << 10 | (((a2 >> 12) + o.paletteOffset) & 15) << 12;
        if (mirrored) {
            const int h = kSpriteHeight[a0 >> 14][a1 >> 14];
            if ((o.objFlags & OamObject::kMirrorY) != 0) {
                // Reflects the sprite about the object's origin by its far edge: offset -20 with
                // height 16 becomes 4.
                yOffset = -(yOffset + h);
                // The flip bit is toggled, not set, so a sprite already flipped in the data turns
                // back.
                a1 ^= 0x2000;
            }
            if ((o.objFlags & OamObject::kMirrorX) != 0) {
                xOffset = -12 - h - xOffset;
                a1 ^= 0x1000;
            }
            // Mirroring wins over the affine flags: bits 8 and 9 are cleared, so the flip bits in
            // attribute 1 keep their meaning.
            a0 = (a0 & 0xE000) | (o.objFlags & 0x1C00);
            a1 &= 0xF000;
        } else if (affine) {
            a0 = (a0 & 0xE000) | (o.objFlags & 0x1F00);
            // For an affine sprite bits 9 to 13 of attribute 1 are the matrix number, not flips.
            // The object's offset is added and wraps at 32.
            a1 = (a1 & 0xC000) | (((a1 >> 9) + o.affineOffset) & 31) << 9;
        } else {
            a0 = (a0 & 0xE300) | (o.objFlags & 0x1C00);
            a1 &= 0xFE00;
        }
        // Positions wrap into the 8-bit y and 9-bit x fields: y -8 is stored as 248, x -16 as 496.
        a0 |= static_cast<uint32_t>(o.y + yOffset) & 0xFF;
        a1 |= static_cast<uint32_t>(o.x + xOffset) & 0x1FF;
        uint32_t* e = entries_ + 2 * count;
        e[0] = a0 | a1 << 16;
        // The upper half holds an affine parameter that belongs to a matrix, not to this sprite,
        // so it is kept.
        e[1] = (e[1] & 0xFFFF0000u) | attr2;
        ++count;
    }
    return kEntries - count;
}

uint32_t OamBuffer::Finish() {
    // Entries past previousCount are hidden already. After 10 sprites, a frame with 6 hides
    // entries 6 to 9 and still uploads 10 entries (80 bytes), so that the hiding reaches the
    // hardware.
    for (int i = count; i < previousCount; ++i) entries_[2 * i] = 0x0200;
    // One matrix spreads its four parameters over four entries, so three groups need at least 12
    // entries uploaded even with fewer sprites.
    const uint32_t used = std::max<uint32_t>(std::max(count, previousCount), 4u * affineGroups);
    previousCount = count;
    count = 0;
    affineGroups = 0;
    return 8 * used;
}

// Takes a node from the free chain and links it into the list of the object's priority, larger
// keys first and equal keys in order of arrival: keys 5, 9, 5 come out as 9, first 5, second 5.
// The object is copied but its sprite list is not, so that must stay valid until Flush. False
// means all nodes are in use.
bool OamRequestList::Add(const OamObject& object, uint32_t key) {
    if (free_ < 0) return false;
    const int16_t n = free_;
    free_ = nodes_[n].next;
    nodes_[n].key = key;
    nodes_[n].object = object;
    int16_t* link = &heads_[object.objFlags & 3];
    while (*link >= 0 && nodes_[*link].key >= key) link = &nodes_[*link].next;
    nodes_[n].next = *link;
    *link = n;
    return true;
}

// Lists go out from priority 0 to 3, so when the buffer fills up it is the later priorities and
// smaller keys that are lost.
void OamRequestList::Flush(OamBuffer& buffer) {
    for (int16_t head : heads_)
        for (int16_t n = head; n >= 0; n = nodes_[n].next) buffer.AddSprites(nodes_[n].object);
    Clear();
}

// Chains every node into the free list, ending in -1, and empties the four lists. The constructor
// relies on this, as the nodes and heads have no initial values.
void OamRequestList::Clear() {
    for (int i = 0; i < kNodes; ++i) nodes_[i].next = static_cast<int16_t>(i + 1 < kNodes ? i + 1 : -1);
    free_ = 0;
    for (int16_t& h : heads_) h = -1;
}
