#include "ui/hash_container.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ui/crc_sha.h"

namespace {

// The first 163 primes.
constexpr uint32_t kPrimes[163] = {
    2,   3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,  67,  71,  73,
    79,  83,  89,  97,  101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173, 179, 181,
    191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251, 257, 263, 269, 271, 277, 281, 283, 293, 307,
    311, 313, 317, 331, 337, 347, 349, 353, 359, 367, 373, 379, 383, 389, 397, 401, 409, 419, 421, 431, 433,
    439, 443, 449, 457, 461, 463, 467, 479, 487, 491, 499, 503, 509, 521, 523, 541, 547, 557, 563, 569, 571,
    577, 587, 593, 599, 601, 607, 613, 617, 619, 631, 641, 643, 647, 653, 659, 661, 673, 677, 683, 691, 701,
    709, 719, 727, 733, 739, 743, 751, 757, 761, 769, 773, 787, 797, 809, 811, 821, 823, 827, 829, 839, 853,
    857, 859, 863, 877, 881, 883, 887, 907, 911, 919, 929, 937, 941, 947, 953, 967};

}  // namespace

extern "C" uint32_t UiCrc32(uint32_t seed, const void* bytes, uint32_t length) {
    if (bytes == nullptr) return seed;
    size_t n = length != 0 ? length : std::strlen(static_cast<const char*>(bytes));
    return UiCrc32Seeded(seed, bytes, n);
}

extern "C" uint32_t UiPrimeForSize(uint32_t n) {
    if (n < 3) return 2;
    // Binary search for the last prime not above n.
    uint32_t lo = 0, hi = 163;  // answer in [lo, hi)
    while (hi - lo > 1) {
        uint32_t mid = (lo + hi) / 2;
        if (kPrimes[mid] <= n) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return kPrimes[lo];
}

cJetHash::~cJetHash() { Release(nullptr); }

void cJetHash::Init() {
    bucketCount_ = 0;
    nodeCapacity_ = 0;
    lastAllocated_ = 0;
    buckets_ = nullptr;
    nodes_ = nullptr;
    droppedInserts_ = 0;
}

void cJetHash::ReleaseAll() { Release(nullptr); }

void cJetHash::Create(uint32_t expectedEntries) { Setup(UiPrimeForSize(expectedEntries / 3), expectedEntries); }

void cJetHash::Setup(uint32_t bucketCount, uint32_t nodeCapacity) {
    Release(nullptr);
    // A table without buckets could not place any key.
    if (bucketCount == 0) bucketCount = 1;
    bucketCount_ = bucketCount;
    nodeCapacity_ = nodeCapacity;
    buckets_ = new Node*[bucketCount]();
    nodes_ = nodeCapacity > 0 ? new Node[nodeCapacity] : nullptr;
    for (uint32_t i = 0; i < nodeCapacity; ++i) nodes_[i] = Node{0, 0, nullptr, 0, nullptr};
    lastAllocated_ = 0;
    droppedInserts_ = 0;
}

void cJetHash::Release(Callback callback) {
    Clear(callback);
    delete[] buckets_;
    delete[] nodes_;
    buckets_ = nullptr;
    nodes_ = nullptr;
    bucketCount_ = 0;
    nodeCapacity_ = 0;
    lastAllocated_ = 0;
    droppedInserts_ = 0;
}

uint32_t cJetHash::Hash(const void* bytes, uint32_t length) { return UiCrc32(0, bytes, length); }

uint32_t cJetHash::HashCStr(const char* text) {
    return Hash(text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

cJetHash::Node* cJetHash::AllocNode() {
    if (nodeCapacity_ == 0) return nullptr;
    uint32_t index = lastAllocated_;
    for (uint32_t n = 0; n < nodeCapacity_; ++n) {
        index = (index + 1) % nodeCapacity_;
        Node& node = nodes_[index];
        if (!node.inUse) {
            node.inUse = 1;
            node.key = 0;
            node.value = nullptr;
            node.next = nullptr;
            lastAllocated_ = index;
            return &node;
        }
    }
    return nullptr;
}

uint32_t cJetHash::Insert(void* value, uint32_t key, MergeFunction merge) {
    if (buckets_ == nullptr) {
        // No storage set up yet: nothing can be stored.
        if (droppedInserts_ < UINT32_MAX) ++droppedInserts_;
        return key;
    }
    Node** link = &buckets_[key % bucketCount_];
    for (Node* node = *link; node != nullptr; node = node->next) {
        if (node->key == key) {
            node->value = merge ? merge(node->value, value) : value;
            return key;
        }
        link = &node->next;
    }
    Node* node = AllocNode();
    if (node == nullptr) {
        // Pool exhausted: nothing is stored, and the owner must be able to tell.
        if (droppedInserts_ == 0) {
            std::fprintf(stderr, "hash: all %u nodes are in use; key %08x and later new keys are not stored\n",
                         nodeCapacity_, key);
        }
        if (droppedInserts_ < UINT32_MAX) ++droppedInserts_;
        return key;
    }
    node->key = key;
    node->value = value;
    node->next = nullptr;
    node->useCount = 0;
    *link = node;
    return key;
}

uint32_t cJetHash::InsertByName(void* value, const void* name, uint32_t length, MergeFunction merge) {
    return Insert(value, Hash(name, length), merge);
}

uint32_t cJetHash::InsertByCName(void* value, const char* name, MergeFunction merge) {
    return InsertByName(value, name, name ? static_cast<uint32_t>(std::strlen(name)) : 0, merge);
}

void* cJetHash::Find(uint32_t key) {
    if (buckets_ == nullptr) return nullptr;
    for (Node* node = buckets_[key % bucketCount_]; node != nullptr; node = node->next) {
        if (node->key == key) {
            if (node->useCount < kUseCountLimit) ++node->useCount;
            return node->value;
        }
    }
    return nullptr;
}

const cJetHash::Node* cJetHash::PeekNode(uint32_t key) const {
    if (buckets_ == nullptr) return nullptr;
    for (Node* node = buckets_[key % bucketCount_]; node != nullptr; node = node->next) {
        if (node->key == key) return node;
    }
    return nullptr;
}

void* cJetHash::FindByName(const void* name, uint32_t length) { return Find(Hash(name, length)); }

void* cJetHash::FindByCName(const char* name) { return Find(HashCStr(name)); }

void* cJetHash::Remove(uint32_t key, Callback callback) {
    if (buckets_ == nullptr) return nullptr;
    Node** link = &buckets_[key % bucketCount_];
    for (Node* node = *link; node != nullptr; node = node->next) {
        if (node->key == key) {
            *link = node->next;
            void* value = node->value;
            if (callback) callback(value);
            node->inUse = 0;
            node->useCount = 0;
            node->next = nullptr;
            return value;
        }
        link = &node->next;
    }
    return nullptr;
}

void* cJetHash::RemoveByCName(const char* name, Callback callback) {
    return RemoveByName(name, name ? static_cast<uint32_t>(std::strlen(name)) : 0, callback);
}

void* cJetHash::RemoveByName(const void* name, uint32_t length, Callback callback) {
    return Remove(Hash(name, length), callback);
}

void cJetHash::Clear(Callback callback) {
    for (uint32_t i = 0; i < bucketCount_ && buckets_ != nullptr; ++i) buckets_[i] = nullptr;
    for (uint32_t i = 0; i < nodeCapacity_; ++i) {
        Node& node = nodes_[i];
        if (!node.inUse) continue;
        if (callback) callback(node.value);
        node.inUse = 0;
        node.useCount = 0;
        node.next = nullptr;
    }
}

void cJetHash::EvictLeastUsed(uint32_t n, Callback callback) {
    uint32_t used = CountUsed();
    if (n >= nodeCapacity_ || n >= used) {
        Clear(callback);
        return;
    }
    std::vector<Node*> list;
    list.reserve(used);
    for (uint32_t i = 0; i < nodeCapacity_; ++i) {
        if (nodes_[i].inUse) list.push_back(&nodes_[i]);
    }
    // Comb sort by use count, ascending.
    size_t gap = list.size();
    bool swapped = true;
    while (gap > 1 || swapped) {
        gap = (gap * 10 + 3) / 13;
        if (gap == 9 || gap == 10) gap = 11;
        if (gap < 1) gap = 1;
        swapped = false;
        for (size_t i = 0; i + gap < list.size(); ++i) {
            if (list[i + gap]->useCount < list[i]->useCount) {
                std::swap(list[i], list[i + gap]);
                swapped = true;
            }
        }
    }
    std::vector<uint32_t> keys;
    keys.reserve(n);
    for (uint32_t i = 0; i < n; ++i) keys.push_back(list[i]->key);
    for (uint32_t key : keys) Remove(key, callback);
}

uint32_t cJetHash::CountUsed() {
    uint32_t count = 0;
    for (uint32_t i = 0; i < nodeCapacity_; ++i) count += nodes_[i].inUse ? 1 : 0;
    return count;
}
