// cJetHash: a fixed-capacity table from 32-bit keys (as a rule the CRC-32 of a name) to
// opaque values, chained in a prime number of buckets, with every node taken from one
// pool made at set-up and a use count per entry so that the least used can be dropped.
// Also the layout framework's name CRC, UiCrc32.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// CRC-32 (zlib polynomial, reflected, inverted on entry and exit) of `length` bytes
// continued from `seed` (0 for a fresh CRC). Length 0 means up to the terminating zero;
// a null pointer gives the seed back.
uint32_t UiCrc32(uint32_t seed, const void* bytes, uint32_t length);

// The largest of the first 163 primes (2 to 967) that is not above n; 2 for n below 3.
uint32_t UiPrimeForSize(uint32_t n);
}

class cJetHash {
public:
    // Gets the value of each entry that leaves the table, so that its owner can free it.
    using Callback = void (*)(void* value);
    // Gets (present value, new value) on an insert under a present key; answers the value to keep.
    using MergeFunction = void* (*)(void* present, void* value);

    static constexpr uint32_t kUseCountLimit = 0xFFFFFF;

    struct Node {
        int32_t inUse;
        uint32_t key;
        void* value;
        uint32_t useCount;
        Node* next;
    };

    cJetHash() { Init(); }
    cJetHash(const cJetHash&) = delete;
    cJetHash& operator=(const cJetHash&) = delete;
    virtual ~cJetHash();

    virtual void Init();
    virtual void ReleaseAll();
    // Sets up for about n entries: UiPrimeForSize(n / 3) buckets and n nodes.
    virtual void Create(uint32_t expectedEntries);
    virtual void Setup(uint32_t bucketCount, uint32_t nodeCapacity);
    virtual void Release(Callback callback);
    virtual uint32_t Hash(const void* bytes, uint32_t length);
    virtual uint32_t HashCStr(const char* text);
    // Answers the key. When the pool is exhausted a new key is not stored: the failure is
    // written to stderr (once per set-up) and counted in DroppedInserts().
    virtual uint32_t Insert(void* value, uint32_t key, MergeFunction merge);
    virtual uint32_t InsertByName(void* value, const void* name, uint32_t length, MergeFunction merge);
    virtual uint32_t InsertByCName(void* value, const char* name, MergeFunction merge);
    // Counts a use of the entry found.
    virtual void* Find(uint32_t key);
    virtual void* FindByName(const void* name, uint32_t length);
    virtual void* FindByCName(const char* name);
    virtual void* Remove(uint32_t key, Callback callback);
    virtual void* RemoveByCName(const char* name, Callback callback);
    virtual void* RemoveByName(const void* name, uint32_t length, Callback callback);
    // Empties the table and keeps the storage.
    virtual void Clear(Callback callback);
    virtual void EvictLeastUsed(uint32_t n, Callback callback);
    virtual uint32_t CountUsed();

    uint32_t BucketCount() const { return bucketCount_; }
    uint32_t NodeCapacity() const { return nodeCapacity_; }
    uint32_t LastAllocated() const { return lastAllocated_; }
    // New keys refused since the last set-up because every node was in use.
    uint32_t DroppedInserts() const { return droppedInserts_; }
    // The pool node holding a key, or null (no use is counted).
    const Node* PeekNode(uint32_t key) const;
    // Position of a node in the pool.
    uint32_t NodeIndex(const Node* node) const { return static_cast<uint32_t>(node - nodes_); }

private:
    Node* AllocNode();

    uint32_t bucketCount_;
    uint32_t nodeCapacity_;
    uint32_t lastAllocated_;
    Node** buckets_;
    Node* nodes_;
    uint32_t droppedInserts_;
};
