// Graphics of the handheld-style screens in the handheld's own formats: tile sets,
// palettes, screen maps and sprite frame lists (compressed or not), the player of a
// frame list's animations, and the sprite attribute buffer with its priority-sorted
// request list.
//
// Every element a resource hands out is checked against the data it is bound to (the
// unpacked copy, or the given data up to its length or the end of its storage): an index
// or offset outside it gives no element (null), never a read past the data.
#pragma once

#include <cstdint>

// ---- storage the BIOS service and the VBlank tasks reach -----------------------------

// Blocks of raw-addressable (arena) storage for the menus' buffers that transfers read
// or write: one fixed region taken once, blocks reused after they are given back. Null
// (with a message) when the region cannot hold the request.
void* MenuArenaTake(uint32_t bytes);
void MenuArenaGive(void* block);

// The first task of a pool that is not queued; null, with a message, when all are (the
// transfer is then skipped).
void MenuReportPoolExhausted(const char* pool, int tasks);
template <typename Task, int N>
Task* MenuFirstIdleTask(Task (&pool)[N], const char* name) {
    for (Task& task : pool)
        if (!task.IsQueued()) return &task;
    MenuReportPoolExhausted(name, N);
    return nullptr;
}

// ---- program data ------------------------------------------------------------------

// Storage of the program data for the whole run, apart from the arena of the menus'
// buffers, which it never competes with. It is raw-addressable (the unpacker and the
// VBlank transfers read it by raw address), so each block comes from the emulated memory
// arena; a block given back serves a later take it can hold, so registering the same data
// again costs nothing more. Blocks start on 16-byte boundaries; null when the arena has no
// more.
uint8_t* MenuProgramStorageTake(uint32_t bytes);
void MenuProgramStorageGive(const void* block);

// Graphics and tables that the program carries in its read-only data: registered by
// name (copied into raw-addressable storage of their own for the run, apart from the
// arena of the menus' buffers; an earlier copy of the name is replaced), looked up by the
// screens. 0 registers nothing and removes the name. Answers false when the data cannot
// be kept.
bool MenuRegisterProgramData(const char* name, const void* data, uint32_t bytes);
// The registered data of a name, or null; `bytes` receives its length. A name not yet
// registered is read from the data folder the first time it is asked for, once the
// folder is looked up (program_data_folder.h).
const uint8_t* MenuProgramData(const char* name, uint32_t* bytes = nullptr);

// ---- resources ---------------------------------------------------------------------

class cIsCharacter {
public:
    // Bound "to the end of its storage": a registered program datum's length, a menu
    // arena buffer's block, the region of the memory block, else the arena.
    static constexpr uint32_t kToStorageEnd = 0;

    cIsCharacter() = default;
    cIsCharacter(const cIsCharacter&) = delete;
    cIsCharacter& operator=(const cIsCharacter&) = delete;
    virtual ~cIsCharacter() { Destruct(); }

    // Frees the previous copy; unpacks compressed data into the menu heap. `bytes` bounds
    // data that is used as it stands.
    virtual void Load(const void* data, uint32_t bytes = kToStorageEnd);
    // Frees the unpacked copy.
    void Destruct();

    uint8_t* ownedCopy = nullptr;

protected:
    // Binds `data` as the base load does and answers the usable address and its length.
    const uint8_t* Bind(const void* data, uint32_t bytes, uint32_t* usable);
};

// A resource with usable data and its length.
class cIsResource : public cIsCharacter {
public:
    void Load(const void* data, uint32_t bytes = kToStorageEnd) override;

    // The 16-bit word at a byte offset, or 0 outside the data.
    uint16_t Word(uint32_t offset) const;
    uint8_t Byte(uint32_t offset) const;
    // Whether `count` bytes at `offset` lie inside the data.
    bool Holds(uint64_t offset, uint64_t count) const;

    const uint8_t* data = nullptr;
    uint32_t dataBytes = 0;
};

class cAcg : public cIsResource {
public:
    explicit cAcg(const void* source = nullptr, uint32_t bytes = kToStorageEnd) { Load(source, bytes); }
    uint16_t Count() const { return Word(4); }
    uint32_t TileBytes() const { return Byte(6) == 0 ? 32u : Byte(6) == 1 ? 64u : 0u; }
    const uint8_t* GetTile(uint32_t n) const;
    // Bytes of n tiles (0: the header's count), never more than the data holds.
    uint32_t GetSize(uint32_t n) const;
};

class cAcl : public cIsResource {
public:
    explicit cAcl(const void* source = nullptr, uint32_t bytes = kToStorageEnd) { Load(source, bytes); }
    uint16_t Count() const { return Word(4); }
    const uint8_t* GetColour(uint32_t n) const;
    uint32_t GetSize(uint32_t n) const;
};

class cAsc : public cIsResource {
public:
    explicit cAsc(const void* source = nullptr, uint32_t bytes = kToStorageEnd) { Load(source, bytes); }
    uint16_t Count() const { return Word(4); }
    uint8_t Kind() const { return Byte(6); }
    uint8_t Width() const { return Byte(8); }
    uint8_t Height() const { return Byte(9); }
    // Bytes per entry: 2 for kinds 0 and 1, 1 for kind 2, 0 for a kind without entries.
    uint32_t EntryBytes() const;
    const uint8_t* GetMapEntry(uint32_t n) const;
    uint32_t GetSize(uint32_t n) const;
};

class cAob : public cIsResource {
public:
    explicit cAob(const void* source = nullptr, uint32_t bytes = kToStorageEnd) { Load(source, bytes); }
    // A frame's sprite list (count, then three attribute words per sprite), whole inside
    // the data, or null.
    const uint8_t* GetFrame(uint32_t i) const;
    // An animation (two words, step count, then frame and duration per step), whole
    // inside the data, or null.
    const uint8_t* GetAnimation(uint32_t i) const;

private:
    const uint8_t* Indexed(uint32_t tableWord, uint32_t i) const;
};

class cAobAnm : public cAob {
public:
    static constexpr uint16_t kPlaying = 0x01;
    static constexpr uint16_t kLoop = 0x02;

    explicit cAobAnm(const void* source = nullptr) : cAob(source) {}

    void Play(uint16_t animationNo, uint16_t flags);
    void SetStep(uint32_t n);
    // The sprite list to show this call; moves the clock on.
    const uint8_t* Advance();
    uint16_t GetFrame() const { return frame; }

    uint16_t animation = 0;
    uint16_t frame = 0;
    const uint8_t* animRecord = nullptr;
    const uint8_t* frameData = nullptr;
    uint16_t playFlags = 0;
    uint16_t step = 0;
    uint32_t time = 0;
    uint32_t speed = 0;

private:
    uint16_t StepCount() const;
    uint16_t StepWord(uint32_t n, int which) const;
    void ShowStep();
};

// ---- sprite attribute buffer -------------------------------------------------------

struct OamObject {
    static constexpr uint32_t kMirrorX = 1u << 28;
    static constexpr uint32_t kMirrorY = 1u << 29;

    int16_t x = 0;
    int16_t y = 0;
    uint8_t affineOffset = 0;
    uint8_t paletteOffset = 0;
    uint16_t tileBase = 0;
    uint32_t objFlags = 0;
    const uint8_t* sprites = nullptr;
};

class OamBuffer {
public:
    static constexpr int kEntries = 128;
    static constexpr uint32_t kBytes = 8 * kEntries;

    OamBuffer();
    ~OamBuffer();
    OamBuffer(const OamBuffer&) = delete;
    OamBuffer& operator=(const OamBuffer&) = delete;

    // Free entries after the object's sprites, or -1 when the buffer was full already.
    int AddSprites(const OamObject& object);
    // Hides the entries the previous frame used and this one did not; answers the bytes
    // to upload.
    uint32_t Finish();

    // Entry n: word 0 attributes 0 and 1, word 1 attribute 2 and the affine word.
    uint32_t* Entries() { return entries_; }
    const uint32_t* Entries() const { return entries_; }

    uint8_t count = 0;
    uint8_t previousCount = kEntries;
    uint8_t affineGroups = 0;

private:
    uint32_t* entries_;  // arena storage, so that a task can upload it
    uint32_t fallback_[2 * kEntries];
};

class OamRequestList {
public:
    static constexpr int kNodes = 128;

    OamRequestList() { Clear(); }
    bool Add(const OamObject& object, uint32_t key);
    void Flush(OamBuffer& buffer);
    void Clear();

private:
    struct Node {
        uint32_t key;
        OamObject object;
        int16_t next;
    };
    Node nodes_[kNodes];
    int16_t heads_[4];
    int16_t free_;
};
