/*
 * Turns the bytes of an flb file into records that no longer need those bytes. CFlbData::Load
 * checks the header, then hands the item sections to their managers and the root timeline to
 * CFlbAnimData; a manager creates one record per distinct offset and lets that record read itself.
 * Readers check a range against the file before reading it, and charge their record arrays to a
 * budget before allocating them. Budget and failure text are file-scope state set up by
 * CFlbData::Load, so two loads must not overlap. kFlbDamaged travels up and refuses the whole
 * file, while -1 from an item's record only leaves that item empty.
 */
#include "ui/flb_data.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

#include "ui/crc_sha.h"
#include "ui/flb_draw_interface.h"

namespace {

// Why the file being read was refused; read by CFlbData::Load. Main thread only.
std::string g_problem;

// What the file being read may still allocate for its parsed records. A layout's records
// may share bytes of the file (offset tables repeating an offset, records overlapping, a
// 4-byte timeline asking for 32767 frames), so what they ask is bounded by the file size
// rather than by their own counts. Unlimited outside CFlbData::Load.
uint64_t g_loadBudget = UINT64_MAX;
// The full allowance of the current load, kept for the message because Charge shrinks g_loadBudget
// itself.
uint64_t g_loadBudgetTotal = 0;
// Remembers a refused charge. CFlbDoActionData::Keep returns null both for an empty field and for
// a refusal, and this flag lets Parse tell the two apart.
bool g_overBudget = false;
size_t g_loadFileSize = 0;

// Formats the reason into g_problem and returns kFlbDamaged, so a reader can report and leave in
// one statement. Text beyond 255 characters is cut by vsnprintf. The arguments must match the
// format exactly, since they pass through varargs unchecked.
int Damaged(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_problem = text;  // the failure being reported, as the readers return at once
    return kFlbDamaged;
}

// Takes `bytes` from the budget before they are allocated: 0, or kFlbDamaged with the
// reason when the file would make the layout too large.
int Charge(uint64_t bytes) {
    // Comparing before subtracting keeps the unsigned budget from wrapping. A request equal to the
    // remainder passes and leaves 0; a refused one leaves the budget as it was.
    if (bytes <= g_loadBudget) {
        g_loadBudget -= bytes;
        return 0;
    }
    g_overBudget = true;
    return Damaged("the layout would need more than %llu bytes of memory for a file of %zu bytes",
                   static_cast<unsigned long long>(g_loadBudgetTotal), g_loadFileSize);
}

bool StartsWith(const std::string& text, const char* prefix) {
    // compare clamps the range to the text's length, so a text shorter than the prefix simply
    // compares unequal.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------- pictures

CFlbImageData::~CFlbImageData() {
    // -1 marks a picture that never got a slot. The manager may already be gone at this point, in
    // which case there is nothing to give back.
    if (textureSlot != -1) {
        if (CFlbTexManager* manager = CFlbTexManager::Instance()) manager->ReleaseTexture(textureSlot);
    }
}

// Works out pitch, palette and pixel position from the format, checks the range, then asks the
// texture manager for a slot. Slot and size are stored only once that succeeds. A -1 here costs
// the layout just this picture, whereas a range failure refuses the file.
int CFlbImageData::Load(FlbSpan record) {
    if (!record.Has(0, kFlbImageHeaderSize)) return Damaged("picture record cut short");
    id = record.U16(20);
    uint32_t format = record.U8(22);
    uint32_t w = record.U16(24);
    uint32_t h = record.U16(26);
    uint64_t pitch;
    size_t pixelsAt;
    const uint8_t* palette = nullptr;
    switch (format) {
    case 0:
        // The row pitch travels as 16 bits.
        if (w > 16383) return -1;
        // Four bytes per pixel: the widest accepted row, 16383 pixels, takes 65532 bytes and still
        // fits 16 bits; 16384 would give 65536 and be cut to 0.
        pitch = w * 4;
        pixelsAt = kFlbImageHeaderSize;
        break;
    case 1:
        // Two pixels share a byte, with an odd width rounded up: 5 pixels take 3 bytes. The pixels
        // follow a 64-byte palette.
        pitch = (w + 1) / 2;
        pixelsAt = kFlbImageHeaderSize + 64;
        palette = record.data + kFlbImageHeaderSize;
        break;
    case 2:
        // One byte per pixel, after a 1024-byte palette.
        pitch = w;
        pixelsAt = kFlbImageHeaderSize + 1024;
        palette = record.data + kFlbImageHeaderSize;
        break;
    default:
        return -1;
    }
    // The palette lies between the header and pixelsAt, so this one check covers it too. The
    // product is 64-bit and cannot wrap for 16-bit sizes.
    if (!record.Has(pixelsAt, pitch * h)) return Damaged("picture %u: its pixels run past the end of the file", id);

    FlbTextureDesc desc{format, static_cast<uint16_t>(w), static_cast<uint16_t>(h), static_cast<uint16_t>(pitch),
                        record.data + pixelsAt, palette, pitch * h};
    CFlbTexManager* manager = CFlbTexManager::Instance();
    if (manager == nullptr) return -1;
    // The start of the record serves as the texture key here, where AcquireRuntime passes a SHA-1
    // digest instead.
    int32_t slot = manager->AcquireTexture(desc, record.data, 1);
    if (slot < 0) return -1;
    textureSlot = slot;
    width = static_cast<uint16_t>(w);
    height = static_cast<uint16_t>(h);
    return 0;
}

namespace {

// Common end of LoadRgba and LoadRgbaSized: hashes the pixels into a key and gets a slot for them.
// The pixels must be readable for digestLength bytes, which is also the byte length given in the
// texture description.
int AcquireRuntime(CFlbImageData& image, const uint8_t* pixels, int width, int height, uint16_t pitch,
                   uint64_t digestLength) {
    uint8_t key[20];
    UiSha1State sha;
    UiSha1Init(&sha);
    UiSha1Update(&sha, pixels, digestLength);
    UiSha1Final(&sha, key);
    FlbTextureDesc desc{0, static_cast<uint16_t>(width), static_cast<uint16_t>(height), pitch, pixels, nullptr,
                        digestLength};
    CFlbTexManager* manager = CFlbTexManager::Instance();
    if (manager == nullptr) return -1;
    int32_t slot = manager->AcquireTexture(desc, key, 0);
    if (slot < 0) return -1;
    // The old slot is released only after the new one is held, so a failure above leaves the
    // picture with its previous texture and size.
    if (image.textureSlot != -1) manager->ReleaseTexture(image.textureSlot);
    image.textureSlot = slot;
    image.width = static_cast<uint16_t>(width);
    image.height = static_cast<uint16_t>(height);
    return 0;
}

}  // namespace

int CFlbImageData::LoadRgba(const uint8_t* pixels, int width, int height) {
    // Width, height and pitch travel as 16 bits.
    if (pixels == nullptr || width < 0 || height < 0 || width > 16383 || height > 0xFFFF) return -1;
    // The width limit above keeps this within 16 bits. A 100 x 50 picture gets a pitch of 400 and
    // a digest over 20000 bytes.
    uint16_t pitch = static_cast<uint16_t>(width * 4);
    return AcquireRuntime(*this, pixels, width, height, pitch, uint64_t{pitch} * static_cast<uint64_t>(height));
}

int CFlbImageData::LoadRgbaSized(const uint8_t* pixels, int width, int height, int64_t byteLength) {
    // Width may go up to 0xFFFF here because no pitch is derived from it; 0 is passed instead. The
    // sign of byteLength is tested before the cast, which would turn a negative length into a huge
    // one.
    if (pixels == nullptr || width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF || byteLength < 0) {
        return -1;
    }
    return AcquireRuntime(*this, pixels, width, height, 0, static_cast<uint64_t>(byteLength));
}

// ---------------------------------------------------------------------------- shapes

int CFlbShapeData::Load(FlbSpan record) {
    if (!record.Has(0, 8)) return Damaged("shape record cut short");
    id = record.U16(0);
    uint32_t count = record.U32(4);
    // The count comes straight from the file, so the product is taken in 64 bits; in 32 bits a
    // large count could wrap to a small size and pass.
    if (!record.Has(8, uint64_t{count} * kFlbShapeEntrySize)) {
        return Damaged("shape %u: %u entries run past the end of the file", id, count);
    }
    // Charged by the size in memory, which is what reserve allocates, not by the size of an entry
    // in the file.
    if (Charge(uint64_t{count} * sizeof(FlbShapeEntryData)) < 0) return kFlbDamaged;
    entries.clear();
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        size_t o = 8 + i * kFlbShapeEntrySize;
        FlbShapeEntryData e;
        e.fillKind = record.U16(o);
        e.pictureId = record.U16(o + 2);
        // File order R, G, B, A; kept as A, R, G, B.
        e.red = record.U8(o + 4);
        e.green = record.U8(o + 5);
        e.blue = record.U8(o + 6);
        e.alpha = record.U8(o + 7);
        e.matrix = record.Matrix(o + 8);
        // Eight 32-bit values starting 36 bytes into the entry, right after the matrix. For entry
        // 0, where o is 8, they occupy bytes 44 to 75 of the record.
        for (int v = 0; v < 8; ++v) e.vertices[v] = record.I32(o + 36 + 4 * v);
        entries.push_back(e);
    }
    return 0;
}

// ---------------------------------------------------------------------------- actions

const char* CFlbDoActionData::Keep(const uint8_t* field) {
    // strnlen stops at the field's end, so a field filled without a terminator is still read
    // within bounds. The caller must have checked that the whole field lies in the file.
    size_t length = strnlen(reinterpret_cast<const char*>(field), kFlbUrlFieldSize);
    if (length == 0) return nullptr;
    if (Charge(length + 1 + sizeof(std::unique_ptr<char[]>)) < 0) return nullptr;
    auto text = std::make_unique<char[]>(length + 1);
    std::memcpy(text.get(), field, length);
    text[length] = '\0';
    // Each string has its own heap block, so the pointers kept in actions stay valid when strings_
    // grows and moves its elements.
    strings_.push_back(std::move(text));
    return strings_.back().get();
}

// Walks the actions up to the end record, filling a local list that is appended only when
// everything has succeeded. The returned byte count lets the caller find what follows: one goto
// action and the end record give 8.
int CFlbDoActionData::Parse(FlbSpan list, uint16_t* index) {
    if (index == nullptr || list.data == nullptr) return -1;
    FlbParsedActionList parsed;
    size_t pos = 0;
    uint32_t seen = 0;
    for (;;) {
        // Four bytes are enough to read the code and are the full size of every action but
        // kFlbActionGetUrl, whose longer record is checked again below once the code is known.
        if (!list.Has(pos, 4)) return Damaged("action list runs past the end of the file");
        uint8_t code = list.U8(pos);
        if (code == kFlbActionEnd) {
            pos += 4;
            break;
        }
        size_t length = code == kFlbActionGetUrl ? kFlbUrlActionSize : 4;
        if (!list.Has(pos, length)) return Damaged("action list runs past the end of the file");
        // Actions beyond the maximum are not stored but still stepped over, since the position of
        // the end record decides where the next data begins.
        if (seen < kFlbMaxActions) {
            FlbAction& a = parsed.actions[seen];
            a.code = code;
            a.frame = 0;
            a.url = nullptr;
            a.target = nullptr;
            if (code == kFlbActionGotoFrame) a.frame = list.U16(pos + 2);
            if (code == kFlbActionGetUrl) {
                // The two fixed-size text fields follow the code byte directly, url first.
                a.url = Keep(list.data + pos + 1);
                a.target = Keep(list.data + pos + 1 + kFlbUrlFieldSize);
            }
        }
        ++seen;
        pos += length;
    }
    parsed.count = static_cast<uint8_t>(seen < kFlbMaxActions ? seen : kFlbMaxActions);
    // GetList refuses indices with bit 15 set, so the last usable index is 0x7FFF and a store
    // holds at most 32768 lists.
    if (lists_.size() >= 0x8000) return Damaged("too many action lists");
    if (g_overBudget) return kFlbDamaged;  // a string above was refused
    // A list has a fixed size with room for the maximum number of actions, so even an empty one
    // costs the full amount.
    if (Charge(sizeof(FlbParsedActionList)) < 0) return kFlbDamaged;
    *index = static_cast<uint16_t>(lists_.size());
    lists_.push_back(parsed);
    return static_cast<int>(pos);
}

// The pointer leads into lists_ and is no longer valid once a later Parse makes the vector grow or
// Clear runs.
const FlbParsedActionList* CFlbDoActionData::GetList(uint32_t index) const {
    if (index & 0x8000) return nullptr;
    if (index >= lists_.size()) return nullptr;
    return &lists_[index];
}

void CFlbDoActionData::Clear() {
    // Stored actions point into strings_, so both are emptied together.
    lists_.clear();
    strings_.clear();
}

// ---------------------------------------------------------------------------- timelines

void CFlbAnimData::Clear() {
    // Everything goes at once because the parts refer to each other: placements point at the text
    // in names and hold indices into matrices and colours.
    frameCount = 0;
    depthCount = 0;
    colours.clear();
    matrices.clear();
    names.clear();
    placements.clear();
    removals.clear();
    actions.Clear();
    frameTags.clear();
    depthTable.clear();
    scissorGroups.clear();
}

// Reads the sub-blocks in ascending position, which later ones rely on: placements look up names,
// and frame tags need the frame count. For a sprite, a -1 leaves just that sprite out; for the
// root timeline it refuses the file.
int CFlbAnimData::Load(FlbSpan block) {
    Clear();
    if (!block.Has(0, 12)) return Damaged("timeline block cut short");
    uint32_t base = block.U32(4);
    uint32_t count = block.U32(8);
    if (count > kFlbMaxSubBlocks) {
        Damaged("timeline block with %u sub-blocks (at most 9)", count);
        return -1;
    }
    if (!block.Has(12, uint64_t{count} * 4)) return Damaged("timeline offset table runs past the end of the file");
    for (uint32_t i = 0; i < count; ++i) {
        // Offsets count from the start of the block, after adding the base: base 48 and entry 16
        // give byte 64. The 64-bit sum of two 32-bit values cannot wrap.
        uint64_t at = uint64_t{base} + block.U32(12 + 4 * i);
        if (!block.Has(at, 0)) return Damaged("timeline sub-block %u lies past the end of the file", i);
        int result = LoadSubBlock(i, block.From(at));
        if (result < 0) return result;
    }
    return 0;
}

// The position alone decides what a sub-block holds. Position 0 is the pair of frame and depth
// counts; the others start with a 32-bit record count, with their data from byte 4.
int CFlbAnimData::LoadSubBlock(uint32_t position, FlbSpan sub) {
    if (position == 0) {
        if (!sub.Has(0, 4)) return Damaged("timeline counts cut short");
        uint16_t frames = sub.U16(0);
        uint16_t depths = sub.U16(2);
        // Both counts are stored as int16_t, so anything above 32767 would turn negative.
        if (frames > 0x7FFF || depths > 0x7FFF) {
            return Damaged("timeline with %u frames and %u depths", frames, depths);
        }
        frameCount = static_cast<int16_t>(frames);
        depthCount = static_cast<int16_t>(depths);
        return 0;
    }
    if (!sub.Has(0, 4)) return Damaged("timeline sub-block %u cut short", position);
    uint32_t count = sub.U32(0);
    // Widened to 64 bits before multiplying: 0x40000000 records of 4 bytes would otherwise come to
    // 0 and seem to fit.
    auto fits = [&](size_t recordSize) { return sub.Has(4, uint64_t{count} * recordSize); };
    // Takes what `count` records of `bytes` each keep in memory from the load budget.
    auto keep = [&](size_t bytes) { return Charge(uint64_t{count} * bytes) == 0; };
    switch (position) {
    case 1:
        if (!fits(kFlbMatrixSize)) return Damaged("%u matrices run past the end of the file", count);
        if (!keep(sizeof(FlbMatrix))) return kFlbDamaged;
        matrices.reserve(count);
        for (uint32_t i = 0; i < count; ++i) matrices.push_back(sub.Matrix(4 + i * kFlbMatrixSize));
        return 0;
    case 2:
        if (!fits(kFlbColourSize)) return Damaged("%u colour transforms run past the end of the file", count);
        if (!keep(sizeof(FlbColourTransform))) return kFlbDamaged;
        colours.reserve(count);
        for (uint32_t i = 0; i < count; ++i) colours.push_back(sub.Colour(4 + i * kFlbColourSize));
        return 0;
    case 3:
        if (!fits(kFlbNameRecordSize)) return Damaged("%u instance names run past the end of the file", count);
        // Each name is charged at its full field size, whatever its length, to cover text the
        // string may place on the heap.
        if (!keep(sizeof(FlbNameRecord) + kFlbNameFieldSize)) return kFlbDamaged;
        names.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* record = sub.data + 4 + i * kFlbNameRecordSize;
            // At most one character less than the field is kept, so a field without a terminator
            // loses its last byte.
            size_t length = strnlen(reinterpret_cast<const char*>(record), kFlbNameFieldSize - 1);
            names.push_back(FlbNameRecord{std::string(reinterpret_cast<const char*>(record), length),
                                          sub.U32(4 + i * kFlbNameRecordSize + kFlbNameFieldSize)});
        }
        // Groups depend on the order of the names, so they are built once the list is complete.
        BuildScissorGroups();
        return 0;
    case 4:
        if (!fits(kFlbPlacementSize)) return Damaged("%u placements run past the end of the file", count);
        if (!keep(sizeof(FlbPlacement))) return kFlbDamaged;
        placements.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            size_t o = 4 + i * kFlbPlacementSize;
            FlbPlacement p;
            p.flags = sub.U16(o);
            p.character = sub.U16(o + 2);
            p.depth = sub.U16(o + 4);
            p.clipDepth = sub.U16(o + 6);
            p.matrixIndex = sub.U16(o + 8);
            p.colourIndex = sub.U16(o + 10);
            int16_t nameIndex = sub.I16(o + 12);
            p.blend = sub.U8(o + 14);
            p.name = nullptr;
            p.nameKey = 0;
            // A negative index means the placement has no name; the defaults set above then stand.
            if (nameIndex >= 0) {
                if (static_cast<size_t>(nameIndex) >= names.size()) {
                    return Damaged("placement %u names instance %d of %zu", i, nameIndex, names.size());
                }
                // Points into the string held by names, which must not be changed or moved while
                // placements are in use: a short text may be stored inside the string object
                // itself.
                p.name = names[nameIndex].name.c_str();
                p.nameKey = names[nameIndex].key;
            }
            placements.push_back(p);
        }
        return 0;
    case 5:
        if (!fits(4)) return Damaged("%u removals run past the end of the file", count);
        if (!keep(sizeof(uint16_t))) return kFlbDamaged;
        removals.reserve(count);
        // A removal takes 32 bits in the file but only the low 16 are kept: 0x00030005 becomes 5.
        for (uint32_t i = 0; i < count; ++i) removals.push_back(static_cast<uint16_t>(sub.U32(4 + 4 * i)));
        return 0;
    case 6: {
        size_t pos = 4;
        for (uint32_t i = 0; i < count; ++i) {
            // The lists lie end to end without an offset table, so each start is known only from
            // the length of the one before. If the first takes 8 bytes, the second starts at byte
            // 12.
            uint16_t index;
            int used = actions.Parse(sub.From(pos), &index);
            if (used < 0) return used == kFlbDamaged ? used : Damaged("action list %u unreadable", i);
            pos += static_cast<size_t>(used);
        }
        return 0;
    }
    case 7: {
        if (!fits(4)) return Damaged("%u frame tags run past the end of the file", count);
        // Every frame costs a vector even without tags, so the frame count is charged as well as
        // the tags; a tiny file can declare 32767 frames.
        if (Charge(uint64_t{static_cast<uint16_t>(frameCount)} * sizeof(std::vector<uint32_t>) +
                   uint64_t{count} * sizeof(uint32_t)) < 0) {
            return kFlbDamaged;
        }
        // Gives each frame an empty list, so GetFrameTags returns null only for a frame outside
        // the timeline, not for one without tags.
        frameTags.assign(static_cast<size_t>(frameCount), {});
        int frame = 0;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t tag = sub.U32(4 + 4 * i);
            // The low 16 bits select the kind of tag; the stored value keeps all 32.
            uint16_t code = static_cast<uint16_t>(tag);
            if (code == kFlbTagShowFrame) {
                // Ends the current frame. With the tags place, show, show, remove, frame 0 gets
                // the place, frame 1 stays empty and frame 2 gets the remove. Counting stops at
                // frameCount + 1, so a long run of these tags cannot overflow the int.
                if (frame <= frameCount) ++frame;
                continue;
            }
            if (code != kFlbTagDoAction && code != kFlbTagPlaceObject2 && code != kFlbTagPlaceObject3 &&
                code != kFlbTagRemoveObject2) {
                continue;
            }
            // Tested only for tags that are kept, so surplus show-frame tags at the end do no
            // harm, while a kept tag there would index past frameTags.
            if (frame >= frameCount) {
                return Damaged("frame tags open frame %d of a timeline of %d frames", frame + 1, frameCount);
            }
            if (frameTags[frame].size() >= kFlbMaxFrameTags) {
                return Damaged("frame %d holds more than %u tags", frame, kFlbMaxFrameTags);
            }
            frameTags[frame].push_back(tag);
        }
        return 0;
    }
    case 8:
        if (!fits(2)) return Damaged("frame-by-depth table of %u entries runs past the end of the file", count);
        if (!keep(sizeof(uint16_t))) return kFlbDamaged;
        depthTable.reserve(count);
        for (uint32_t i = 0; i < count; ++i) depthTable.push_back(sub.U16(4 + 2 * i));
        return 0;
    }
    return 0;
}

void CFlbAnimData::BuildScissorGroups() {
    // A "SCISSOR_" name opens a group and the next one closes it; the names between are
    // its members. A group that no name closes is left out.
    std::optional<FlbScissorGroup> open;
    for (const FlbNameRecord& record : names) {
        if (StartsWith(record.name, "SCISSOR_")) {
            if (!open) {
                open = FlbScissorGroup{record.key, 0, {}};
            } else {
                // The closing name gives only its key; it neither becomes a member nor opens the
                // next group. SCISSOR_A, x, y, SCISSOR_B, z yields one group with members x and y,
                // and z belongs to none.
                open->endKey = record.key;
                scissorGroups.push_back(std::move(*open));
                open.reset();
            }
        } else if (open) {
            // Hashed with the fixed seed rather than taken from record.key, which depends on the
            // file's seed. FindScissorGroup must use the same seed to match.
            open->members.push_back(UiCrc32Seeded(FlbFixedNameSeed, record.name.data(), record.name.size()));
        }
    }
}

const std::vector<uint32_t>* CFlbAnimData::GetFrameTags(int frame) const {
    // The negative test comes first, as the cast would turn -1 into a very large index.
    if (frame < 0 || static_cast<size_t>(frame) >= frameTags.size()) return nullptr;
    return &frameTags[frame];
}

// Like the getters below, hands out a pointer into the timeline's own vector, valid until the
// timeline is loaded again or destroyed.
const FlbMatrix* CFlbAnimData::GetMatrix(uint32_t index) const {
    return index < matrices.size() ? &matrices[index] : nullptr;
}

const FlbColourTransform* CFlbAnimData::GetColourTransform(uint32_t index) const {
    return index < colours.size() ? &colours[index] : nullptr;
}

const FlbPlacement* CFlbAnimData::GetPlacement(uint32_t index) const {
    return index < placements.size() ? &placements[index] : nullptr;
}

const uint16_t* CFlbAnimData::GetRemoval(uint32_t index) const {
    return index < removals.size() ? &removals[index] : nullptr;
}

const FlbPlacement* CFlbAnimData::GetPlacementAt(int frame, int depth) const {
    if (depth == 0 || frame < 0 || depth < 0) return nullptr;
    // The table has one row of depthCount entries per frame, and depths start at 1. With 10
    // depths, frame 2 and depth 3 lead to entry 22.
    int64_t entry = int64_t{depthCount} * frame + depth - 1;
    if (entry < 0 || static_cast<uint64_t>(entry) >= depthTable.size()) return nullptr;
    // The stored value is an index into placements and was not checked while loading; GetPlacement
    // returns null if it is out of range.
    return GetPlacement(depthTable[static_cast<size_t>(entry)]);
}

// Compares hashes, not text, and the first group with a match wins. Either output may be null, and
// both are left untouched when nothing is found.
bool CFlbAnimData::FindScissorGroup(const char* name, uint32_t* startKey, uint32_t* endKey) const {
    if (name == nullptr) return false;
    uint32_t key = UiCrc32Seeded(FlbFixedNameSeed, name, std::strlen(name));
    for (const FlbScissorGroup& group : scissorGroups) {
        for (uint32_t member : group.members) {
            if (member == key) {
                if (startKey) *startKey = group.startKey;
                if (endKey) *endKey = group.endKey;
                return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------- sprites and buttons

int CFlbSpriteData::Load(FlbSpan record) {
    // The first 4 bytes hold the id; the rest is a timeline block whose offsets count from byte 4
    // of the record.
    if (!record.Has(0, 4)) return Damaged("sprite record cut short");
    id = record.U16(0);
    int result = anim.Load(record.From(4));
    return result < 0 ? result : 0;
}

// Reads 16 fixed bytes, n states, a 32-bit condition count, then the conditions. A condition has
// no fixed size, since an action list follows its 4 bytes, so they have to be read in order.
int CFlbButtonData::Load(FlbSpan record) {
    if (!record.Has(0, 16)) return Damaged("button record cut short");
    id = record.U16(0);
    left = record.I16(4);
    right = record.I16(6);
    top = record.I16(8);
    bottom = record.I16(10);
    uint32_t n = record.U32(12);
    uint64_t statesEnd = 16 + uint64_t{n} * kFlbButtonStateSize;
    // Also makes sure the condition count behind the states can be read.
    if (!record.Has(16, uint64_t{n} * kFlbButtonStateSize) || !record.Has(statesEnd, 4)) {
        return Damaged("button %u: %u states run past the end of the file", id, n);
    }
    if (Charge(uint64_t{n} * sizeof(FlbButtonStateData)) < 0) return kFlbDamaged;
    states.clear();
    states.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        size_t o = 16 + i * kFlbButtonStateSize;
        states.push_back(FlbButtonStateData{record.U8(o), record.U16(o + 2), record.U16(o + 4), record.Colour(o + 6),
                                            record.Matrix(o + 22)});
    }
    uint32_t m = record.U32(static_cast<size_t>(statesEnd));
    conditions.clear();
    actions.Clear();
    uint64_t pos = statesEnd + 4;
    for (uint32_t i = 0; i < m; ++i) {
        if (!record.Has(pos, 4)) return Damaged("button %u: condition %u runs past the end of the file", id, i);
        // The number of conditions cannot be checked against the file in advance, so they are
        // charged one at a time. Each takes at least 8 bytes of the file, 4 of its own and a
        // 4-byte end record, so an excessive count soon meets the range check.
        if (Charge(sizeof(FlbButtonCondition)) < 0) return kFlbDamaged;
        FlbButtonCondition c{record.U16(static_cast<size_t>(pos)), record.U8(static_cast<size_t>(pos) + 2), 0};
        int used = actions.Parse(record.From(pos + 4), &c.listIndex);
        if (used < 0) return used;
        conditions.push_back(c);
        // Steps over the condition's 4 bytes and the list that Parse has just measured.
        pos += 4 + static_cast<uint64_t>(used);
    }
    return 0;
}

// ---------------------------------------------------------------------------- managers

int CFlbDataManager::LoadSection(FlbSpan section) {
    if (section.data == nullptr) return -1;
    if (!section.Has(0, 12)) return Damaged("section table cut short");
    uint32_t base = section.U32(4);
    uint32_t count = section.U32(8);
    if (!section.Has(12, uint64_t{count} * 4)) {
        return Damaged("section of %u items: its offset table runs past the end of the file", count);
    }
    // Items whose offsets are equal share one record, read once.
    std::vector<std::pair<uint64_t, uint32_t>> order;  // (record position, item)
    // Covers three arrays of one element per item: the pointers in records_, order and first.
    if (Charge(uint64_t{count} * (sizeof(CFlbDataObject*) + sizeof order[0] + sizeof(uint32_t))) < 0) {
        return kFlbDamaged;
    }
    order.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t at = uint64_t{base} + section.U32(12 + 4 * i);
        if (!section.Has(at, 0)) return Damaged("item %u of a section lies past the end of the file", i);
        order.emplace_back(at, i);
    }
    // Pairs sort by position and then by item, so items with the same offset become neighbours
    // with the lowest item in front.
    std::sort(order.begin(), order.end());
    // first[i]: the lowest item at item i's offset, whose record item i shares.
    std::vector<uint32_t> first(count);
    uint32_t distinct = 0;
    // With item offsets 40, 90, 40, 40 the sorted items are 0, 2, 3, 1. Items 2 and 3 take over
    // item 0 from their neighbour, giving first = 0, 1, 0, 0 and two distinct records.
    for (size_t k = 0; k < order.size(); ++k) {
        bool repeat = k > 0 && order[k].first == order[k - 1].first;
        first[order[k].second] = repeat ? first[order[k - 1].second] : order[k].second;
        distinct += repeat ? 0 : 1;
    }
    // Has to come before ReserveRecords, which may allocate all the records at once.
    if (Charge(uint64_t{distinct} * RecordBytes()) < 0) return kFlbDamaged;

    // Null is the state of a refused item, so entries are filled in only on success. Old pointers
    // are dropped before ReserveRecords may free the records behind them.
    records_.assign(count, nullptr);
    ReserveRecords(distinct);
    for (uint32_t i = 0; i < count; ++i) {
        if (first[i] != i) {
            // first[i] is lower than i, so that item is already settled. If its record was
            // refused, this item becomes null as well.
            records_[i] = records_[first[i]];
            continue;
        }
        CFlbDataObject* record = CreateRecord();
        if (record == nullptr) continue;
        int result = record->Load(section.From(uint64_t{base} + section.U32(12 + 4 * i)));
        // A damaged record ends the load, while any other failure leaves the item null and goes on
        // to the next.
        if (result == kFlbDamaged) return result;
        if (result == 0) records_[i] = record;
    }
    return 0;
}

CFlbDataObject* CFlbDataManager::FindRecord(uint32_t id) const {
    for (CFlbDataObject* record : records_) {
        // Records store 16-bit ids, so the upper half of the argument is ignored: 0x10005 finds id
        // 5. Refused items are null and passed over.
        if (record != nullptr && record->id == (id & 0xFFFF)) return record;
    }
    return nullptr;
}

CFlbDataObject* CFlbButtonManager::CreateRecord() {
    // Owned through a pointer so that the record keeps its address when made_ grows; records_
    // holds bare pointers to it.
    made_.push_back(std::make_unique<CFlbButtonData>());
    return made_.back().get();
}

// ---------------------------------------------------------------------------- file

int CFlbData::Load(const uint8_t* image, size_t size) {
    g_problem.clear();
    error_.clear();
    // Parsed records may take 64 times the file and 32 MiB besides; a layout of ordinary
    // shape stays far below that.
    g_loadFileSize = size;
    // A file of 1 MiB may use 32 + 64 = 96 MiB, or 100663296 bytes. The factors are 64-bit so the
    // shift and product are not done in 32 bits.
    g_loadBudgetTotal = (uint64_t{32} << 20) + uint64_t{64} * size;
    g_loadBudget = g_loadBudgetTotal;
    g_overBudget = false;
    // Lifts the limit on every way out of the function. Otherwise a used-up budget or a set
    // g_overBudget would make action lists parsed outside a load fail.
    struct Unlimit {
        ~Unlimit() {
            g_loadBudget = UINT64_MAX;
            g_overBudget = false;
        }
    } unlimit;
    // A null `why` means that a reader has already left its reason in g_problem. The general text
    // covers a failure that returned -1 without giving one.
    auto fail = [&](const char* why) {
        error_ = why ? why : g_problem;
        if (error_.empty()) error_ = "unreadable layout";
        std::fprintf(stderr, "flb: layout refused: %s\n", error_.c_str());
        return -1;
    };
    if (image == nullptr) return fail("no file image");
    FlbSpan file{image, size};
    if (!file.Has(0, kFlbHeaderSize)) return fail("the header is cut short");
    // Magic and version are checked before any offset or count is used, as the layout of the
    // remaining fields depends on them.
    if (file.U32(0) != kFlbMagic) return fail("not an flb file (wrong magic)");
    if (file.U32(4) != kFlbVersion) return fail("unknown flb version");
    uint32_t base = file.U32(8);
    uint32_t count = file.U32(12);
    nameSeed = file.U32(16);
    if (!file.Has(kFlbHeaderSize, uint64_t{count} * 4)) return fail("the section offsets run past the end of the file");

    for (uint32_t i = 0; i < count; ++i) {
        if (i > kFlbSectionTimeline) break;  // later sections are skipped
        // Section offsets count from the start of the file after adding the base, again summed in
        // 64 bits.
        uint64_t at = uint64_t{base} + file.U32(kFlbHeaderSize + 4 * i);
        if (!file.Has(at, 0)) {
            Damaged("section %u lies past the end of the file", i);
            return fail(nullptr);
        }
        FlbSpan section = file.From(at);
        int result = 0;
        switch (i) {
        case kFlbSectionPictures: result = images.LoadSection(section); break;
        case kFlbSectionShapes: result = shapes.LoadSection(section); break;
        case kFlbSectionSprites: result = sprites.LoadSection(section); break;
        case kFlbSectionButtons: result = buttons.LoadSection(section); break;
        case kFlbSectionTimeline: result = root.Load(section); break;
        }
        // Item managers have already absorbed a single refused record, so a negative result here
        // concerns the section or the root timeline as a whole and ends the load.
        if (result < 0) return fail(nullptr);
    }
    return 0;
}

uint32_t CFlbData::HashName(const char* name) const {
    if (name == nullptr || *name == '\0') return 0;
    // Uses the seed read from the file header, so the result can be compared with the keys stored
    // in the file, but not with scissor group members. Load must have run first.
    return UiCrc32Seeded(nameSeed, name, std::strlen(name));
}

uint32_t CFlbData::HashBytes(const void* bytes, int64_t length) const {
    // The length is signed, and a negative one must be caught before the cast to size_t makes it
    // enormous.
    if (bytes == nullptr || length <= 0) return 0;
    return UiCrc32Seeded(nameSeed, bytes, static_cast<size_t>(length));
}
