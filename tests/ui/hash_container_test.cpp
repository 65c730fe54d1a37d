/*
 * Checks a hash table that keeps caller pointers under 32-bit keys in a fixed pool of nodes,
 * together with the CRC and the prime lookup it relies on. Create or Setup has to give the table
 * storage first; without it an insert still returns its key but stores nothing. Find raises an
 * entry's use count, which eviction later goes by, so the tests look through PeekNode where the
 * count must not change. Callbacks report the values that leave the table.
 */
#include "ui/hash_container.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

namespace hash_container_test {

namespace {

// Turns a small number into a pointer that serves only as a value to compare; nothing here reads
// through it.
void* V(uintptr_t n) { return reinterpret_cast<void*>(n); }

// Shared by the tests in this file, so each one clears it before the calls it wants to check.
std::vector<void*> g_gone;
void Collect(void* value) { g_gone.push_back(value); }
// Merge callback: gets the stored value first and the new one second, and what it returns is what
// the table keeps.
void* KeepLarger(void* present, void* value) { return present > value ? present : value; }

TEST(JetHashCrc, MatchesZlibAndStopsAtTheTerminatorForLengthZero) {
    const char* text = "MES_LC_h_cha_mes";
    // zlib takes the running CRC as its first argument, so passing the seed there gives the same
    // result as a seeded hash.
    uint32_t zlibValue = static_cast<uint32_t>(crc32(0x35B7A5, reinterpret_cast<const Bytef*>(text), std::strlen(text)));
    EXPECT_EQ(UiCrc32(0x35B7A5, text, 0), zlibValue);
    EXPECT_EQ(UiCrc32(0x35B7A5, text, static_cast<uint32_t>(std::strlen(text))), zlibValue);
    EXPECT_EQ(UiCrc32(0x1234, nullptr, 5), 0x1234u);  // null gives the seed back
    // An explicit length reads past zero bytes.
    const char withZero[4] = {'a', 0, 'b', 0};
    EXPECT_EQ(UiCrc32(0, withZero, 3), static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(withZero), 3)));
    // Length 0 means "up to the terminator", so only the 'a' before the first zero byte is hashed.
    EXPECT_EQ(UiCrc32(0, withZero, 0), UiCrc32(0, "a", 1));
}

TEST(JetHashPrimes, LargestTablePrimeNotAboveN) {
    struct Case {
        // The ends are clamped: 0 has no prime at or below it and gets 2, and anything above 967
        // gets 967.
        uint32_t n, prime;
    } cases[] = {{0, 2}, {2, 2}, {3, 3}, {4, 3}, {100, 97}, {101, 101}, {966, 953}, {967, 967}, {2946, 967},
                 {0xFFFFFFFF, 967}};
    for (const Case& c : cases) EXPECT_EQ(UiPrimeForSize(c.n), c.prime) << c.n;
    // Every n up to the last table prime, against trial division.
    uint32_t largest = 2;
    for (uint32_t n = 2; n <= 967; ++n) {
        bool prime = true;
        // Trial division up to the square root is enough; for 967 the last divisor tried is 31, as
        // 32 * 32 is 1024.
        for (uint32_t d = 2; d * d <= n; ++d) prime = prime && n % d != 0;
        if (prime) largest = n;
        EXPECT_EQ(UiPrimeForSize(n), largest) << n;
    }
}

TEST(JetHashSetup, CreateSizesBucketsFromAThirdOfTheEntries) {
    cJetHash hash;
    hash.Create(8838);
    // 8838 / 3 is 2946, above the largest table prime, so the bucket count is capped at 967 while
    // the pool keeps its full size.
    EXPECT_EQ(hash.BucketCount(), 967u);
    EXPECT_EQ(hash.NodeCapacity(), 8838u);
    hash.Create(2);
    // 2 / 3 rounds down to 0, which the prime lookup raises to 2 buckets.
    EXPECT_EQ(hash.BucketCount(), 2u);
    EXPECT_EQ(hash.NodeCapacity(), 2u);
    hash.ReleaseAll();
    EXPECT_EQ(hash.BucketCount(), 0u);
    EXPECT_EQ(hash.Find(1), nullptr);  // no storage: nothing found, nothing breaks
    EXPECT_EQ(hash.Insert(V(1), 5, nullptr), 5u);
    EXPECT_EQ(hash.CountUsed(), 0u);
}

TEST(JetHashInsert, SameKeyReplacesOrMerges) {
    cJetHash hash;
    hash.Create(30);
    hash.Insert(V(10), 42, nullptr);
    hash.Insert(V(20), 42, nullptr);
    EXPECT_EQ(hash.Find(42), V(20));
    EXPECT_EQ(hash.CountUsed(), 1u);
    // The merge keeps 20 over 5 here and takes 30 over 20 below; without a callback the new value
    // simply replaces the old one.
    hash.Insert(V(5), 42, KeepLarger);
    EXPECT_EQ(hash.Find(42), V(20));
    hash.Insert(V(30), 42, KeepLarger);
    EXPECT_EQ(hash.Find(42), V(30));
    EXPECT_EQ(hash.CountUsed(), 1u);
}

TEST(JetHashInsert, ChainsShareABucketAndNamesHashFromSeedZero) {
    cJetHash hash;
    hash.Setup(3, 10);
    // 1, 4 and 7 share bucket 1.
    hash.Insert(V(1), 1, nullptr);
    hash.Insert(V(4), 4, nullptr);
    hash.Insert(V(7), 7, nullptr);
    // 4 was inserted between the other two, so it sits mid-chain whichever end new nodes join, and
    // removing it must link its neighbours together.
    EXPECT_EQ(hash.Remove(4, nullptr), V(4));
    EXPECT_EQ(hash.Find(1), V(1));
    EXPECT_EQ(hash.Find(7), V(7));
    EXPECT_EQ(hash.Find(4), nullptr);

    hash.InsertByCName(V(99), "TITLE", nullptr);
    EXPECT_EQ(hash.Find(UiCrc32(0, "TITLE", 5)), V(99));
    EXPECT_EQ(hash.FindByName("TITLE", 5), V(99));
    EXPECT_EQ(hash.RemoveByCName("TITLE", nullptr), V(99));
    EXPECT_EQ(hash.FindByCName("TITLE"), nullptr);
}

TEST(JetHashPool, FullPoolStoresNothingAndSaysSo) {
    cJetHash hash;
    hash.Setup(5, 2);
    hash.Insert(V(1), 1, nullptr);
    hash.Insert(V(2), 2, nullptr);
    EXPECT_EQ(hash.DroppedInserts(), 0u);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(hash.Insert(V(3), 3, nullptr), 3u);  // the key is still the answer
    EXPECT_EQ(hash.Insert(V(4), 4, nullptr), 4u);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("all 2 nodes are in use"), std::string::npos) << said;
    EXPECT_EQ(said.find("00000004"), std::string::npos) << "one line for the first refusal only";
    EXPECT_EQ(hash.DroppedInserts(), 2u);
    EXPECT_EQ(hash.Find(3), nullptr);
    EXPECT_EQ(hash.CountUsed(), 2u);
    // Replacing a value reuses the node the key already has, so a full pool does not matter.
    hash.Insert(V(22), 2, nullptr);  // a present key still takes a new value
    EXPECT_EQ(hash.Find(2), V(22));
    EXPECT_EQ(hash.DroppedInserts(), 2u);
    hash.Remove(1, nullptr);  // room again
    hash.Insert(V(3), 3, nullptr);
    EXPECT_EQ(hash.Find(3), V(3));
    // The counter is a running total: making room does not lower it, and the insert that now
    // succeeds does not raise it.
    EXPECT_EQ(hash.DroppedInserts(), 2u);
    hash.Setup(5, 2);  // a new set-up starts counting afresh
    EXPECT_EQ(hash.DroppedInserts(), 0u);

    cJetHash none;  // no storage at all
    EXPECT_EQ(none.Insert(V(1), 9, nullptr), 9u);
    EXPECT_EQ(none.DroppedInserts(), 1u);
}

TEST(JetHashPool, FreedNodeComesBackOnlyWhenTheCursorReachesIt) {
    cJetHash hash;
    hash.Setup(7, 4);
    // The cursor starts after node 0: nodes 1, 2, 3, then 0.
    hash.Insert(V(1), 10, nullptr);
    EXPECT_EQ(hash.NodeIndex(hash.PeekNode(10)), 1u);
    hash.Insert(V(2), 11, nullptr);
    EXPECT_EQ(hash.NodeIndex(hash.PeekNode(11)), 2u);
    hash.Remove(10, nullptr);  // node 1 is free again
    // The search goes on from the last node handed out, 2, so it takes 3 and passes over node 1,
    // though that one is free.
    hash.Insert(V(3), 12, nullptr);
    EXPECT_EQ(hash.NodeIndex(hash.PeekNode(12)), 3u);
    hash.Insert(V(4), 13, nullptr);
    EXPECT_EQ(hash.NodeIndex(hash.PeekNode(13)), 0u);
    // The cursor has wrapped from 3 to 0, so the next node it comes to is 1, freed earlier.
    hash.Insert(V(5), 14, nullptr);
    EXPECT_EQ(hash.NodeIndex(hash.PeekNode(14)), 1u);
    EXPECT_EQ(hash.LastAllocated(), 1u);
}

TEST(JetHashRemove, CallbacksSeeEveryValueThatLeaves) {
    cJetHash hash;
    hash.Create(30);
    for (uintptr_t k = 1; k <= 4; ++k) hash.Insert(V(k * 100), static_cast<uint32_t>(k), nullptr);
    g_gone.clear();
    hash.Remove(2, Collect);
    EXPECT_EQ(g_gone, std::vector<void*>{V(200)});
    EXPECT_EQ(hash.Remove(2, Collect), nullptr);
    g_gone.clear();
    hash.Clear(Collect);
    // Four entries less the one already removed.
    EXPECT_EQ(g_gone.size(), 3u);
    EXPECT_EQ(hash.CountUsed(), 0u);
    EXPECT_EQ(hash.Find(1), nullptr);
    hash.Insert(V(7), 1, nullptr);  // the storage stays usable
    EXPECT_EQ(hash.Find(1), V(7));
}

TEST(JetHashEvict, DropsTheLeastUsedEntries) {
    cJetHash hash;
    hash.Create(60);
    // Key k is found k times (0 to 19), in a scrambled insert order.
    for (uint32_t i = 0; i < 20; ++i) {
        // 7 and 20 share no factor, so i * 7 modulo 20 gives each key from 0 to 19 once: 0, 7, 14,
        // 1, 8 and so on.
        uint32_t k = (i * 7) % 20;
        // The value is k + 1 so that key 0 does not store a null pointer, which would look like a
        // failed lookup.
        hash.Insert(V(k + 1), k, nullptr);
        for (uint32_t n = 0; n < k; ++n) hash.Find(k);
    }
    g_gone.clear();
    hash.EvictLeastUsed(5, Collect);
    EXPECT_EQ(hash.CountUsed(), 15u);
    // Keys 0 to 4 have the five lowest use counts, so they are the ones to go.
    for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(hash.PeekNode(k), nullptr) << k;
    for (uint32_t k = 5; k < 20; ++k) EXPECT_NE(hash.PeekNode(k), nullptr) << k;
    EXPECT_EQ(g_gone.size(), 5u);

    hash.EvictLeastUsed(0, Collect);
    EXPECT_EQ(hash.CountUsed(), 15u);
    hash.EvictLeastUsed(15, Collect);
    EXPECT_EQ(hash.CountUsed(), 0u);
}

TEST(JetHashEvict, UseCountStopsAtItsLimit) {
    cJetHash hash;
    hash.Create(6);
    hash.Insert(V(1), 1, nullptr);
    for (int i = 0; i < 3; ++i) hash.Find(1);
    EXPECT_EQ(hash.PeekNode(1)->useCount, 3u);
    // PeekNode returns a const node, hence the cast. Starting one below the limit, the first Find
    // reaches it and the second must leave it there.
    const_cast<cJetHash::Node*>(hash.PeekNode(1))->useCount = cJetHash::kUseCountLimit - 1;
    hash.Find(1);
    hash.Find(1);
    EXPECT_EQ(hash.PeekNode(1)->useCount, cJetHash::kUseCountLimit);
}

}  // namespace

}  // namespace hash_container_test
