// The message program data: checked once when registered, then read without checks.
#include "ui/mes_data.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "ui/mes_mgr.h"

namespace {

// One complete registration. It is filled and checked on the side and then replaces g_data in one
// move, so readers never meet a mix of old and new tables. ids[0] holds the game ids and ids[1]
// the menu ids.
struct Data {
    std::vector<uint8_t> block;
    std::vector<uint32_t> labelStarts;  // offset of each label in `labels`
    std::vector<char> labels;
    std::vector<UiMesIdPair> ids[2];
    std::vector<UiMesOverrideEntry> overrides;
};

Data g_data;

// Assembles the value byte by byte, so the pointer needs no alignment and the host's byte order
// does not matter: 86 22 00 00 reads as 0x2286, which is 8838.
uint32_t Read32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// 24 + 4 * 54 = 240. The offset table of 8838 * 13 entries follows, so the first text can start at
// 240 + 459576 = 459816.
constexpr uint64_t kOffsetTable = kUiMesBlockHeader + 4ull * kUiMesRangeCount;
constexpr uint64_t kFirstText = kOffsetTable + 4ull * kUiMesMessageCount * kUiMesLanguageCount;

// The header and the font-size ranges: a cut block fails here, before the offsets are read.
bool CheckBlockHead(const uint8_t* b, size_t size, const char** why) {
    // This bound covers every fixed-position read below and the whole table walk in
    // CheckBlockOffsets, which is why it has to come first.
    if (size < kFirstText) return *why = "text block too short", false;
    if (std::memcmp(b + 4, "TXET", 4) != 0) return *why = "text block magic is not TXET", false;
    if (Read32(b + 8) != kUiMesLanguageCount) return *why = "text block language count is not 13", false;
    if (Read32(b + 12) != kUiMesMessageCount) return *why = "text block message count is not 8838", false;
    if (Read32(b + 16) != size) return *why = "text block size field differs from its length", false;
    if (Read32(b + 20) != kUiMesRangeCount) return *why = "text block range count is not 54", false;
    uint32_t last = 0;
    for (int i = 0; i < kUiMesRangeCount; ++i) {
        // Bit 31 is a flag and not part of the index: 0x80000064 starts at message 100. Equal
        // neighbouring starts are accepted.
        const uint32_t start = Read32(b + kUiMesBlockHeader + 4 * i) & 0x7FFFFFFFu;
        if (start < last || start > kUiMesMessageCount) return *why = "font-size ranges out of order or range", false;
        last = start;
    }
    // The last entry closes the list by naming the message count itself.
    if (last != kUiMesMessageCount) return *why = "font-size ranges do not end with 8838", false;
    return true;
}

// Requires CheckBlockHead to have passed. Starting from kFirstText keeps texts out of the tables,
// and equal offsets are allowed because they describe an empty text. TextSpan subtracts
// neighbouring offsets unsigned and depends on this order.
bool CheckBlockOffsets(const uint8_t* b, size_t size, const char** why) {
    uint64_t previous = kFirstText;
    for (int i = 0; i < kUiMesMessageCount * kUiMesLanguageCount; ++i) {
        const uint32_t offset = Read32(b + kOffsetTable + 4ull * i);
        if (offset < previous || offset > size) return *why = "text offsets decrease or lie outside the block", false;
        previous = offset;
    }
    return true;
}

bool CheckLabels(const char* p, size_t size, std::vector<uint32_t>* starts, const char** why) {
    starts->clear();
    // Most cuts end inside a label: refused before the walk.
    if (size == 0 || p[size - 1] != '\0') return *why = "the labels do not end with a terminated label", false;
    starts->reserve(kUiMesMessageCount);
    size_t at = 0;
    for (int i = 0; i < kUiMesMessageCount; ++i) {
        // The test on `at` stops the search once the data is used up, when a label is still
        // expected but no bytes remain. For "AB", NUL, "C", NUL the starts are 0 and 3, and `at`
        // ends at 5.
        const void* end = at < size ? std::memchr(p + at, 0, size - at) : nullptr;
        if (end == nullptr) return *why = "fewer than 8838 terminated labels", false;
        starts->push_back(static_cast<uint32_t>(at));
        at = static_cast<size_t>(static_cast<const char*>(end) - p) + 1;
    }
    if (at != size) return *why = "bytes after the 8838th label", false;
    return true;
}

bool CheckIds(const void* p, size_t size, std::vector<UiMesIdPair>* out) {
    out->clear();
    if (size % 4 != 0) return false;
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t at = 0; at < size; at += 4) {
        // Both halves are signed little-endian 16-bit values, so FF FF becomes -1. An empty table
        // passes with no pairs.
        const UiMesIdPair pair{static_cast<int16_t>(b[at] | b[at + 1] << 8),
                               static_cast<int16_t>(b[at + 2] | b[at + 3] << 8)};
        if (!out->empty() && pair.id <= out->back().id) return false;  // the lookup is a binary search
        out->push_back(pair);
    }
    return true;
}

bool CheckOverrides(const void* p, size_t size, std::vector<UiMesOverrideEntry>* out) {
    out->clear();
    if (size == 0) return true;
    const auto* b = static_cast<const uint8_t*>(p);
    if (size < 4) return false;
    const uint32_t count = Read32(b);
    // The division bounds count by the bytes present, then the exact size is compared: 2 entries
    // need 4 + 2 * 1040 = 2084 bytes, and one byte more or less is refused.
    if (count > (size - 4) / sizeof(UiMesOverrideEntry) || 4 + uint64_t{count} * sizeof(UiMesOverrideEntry) != size)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = b + 4 + size_t{i} * sizeof(UiMesOverrideEntry);
        UiMesOverrideEntry entry;
        entry.index = static_cast<int32_t>(Read32(e));
        entry.length = static_cast<int32_t>(Read32(e + 4));
        entry.language = static_cast<int32_t>(Read32(e + 8));
        entry.expand = static_cast<int32_t>(Read32(e + 12));
        // The text may fill all 1024 bytes without a terminator, so its extent comes from length,
        // checked just below.
        std::memcpy(entry.text, e + 16, sizeof entry.text);
        if (entry.length < 0 || entry.length > kUiMesOverrideTextSize) return false;
        if (entry.language < -1 || entry.language >= kUiMesLanguageCount) return false;
        if (entry.index < 0 || entry.index >= kUiMesMessageCount) return false;
        out->push_back(entry);
    }
    return true;
}

}  // namespace

// Each check writes into `next`, and g_data changes only after the last one passes. A null block
// clears everything, whatever the other arguments are.
extern "C" int UiMesRegisterData(const void* block, size_t blockSize, const void* labels, size_t labelsSize,
                                 const void* gameIds, size_t gameIdsSize, const void* menuIds, size_t menuIdsSize,
                                 const void* overrides, size_t overridesSize, const char** why) {
    const auto refuse = [why](int code, const char* what) {
        if (why != nullptr)
            *why = what;
        else
            std::fprintf(stderr, "[mes] message data refused: %s\n", what);
        return code;
    };
    if (block == nullptr) {
        g_data = Data{};
        UiMesMgrRehashLabels();
        return 0;
    }
    Data next;
    const char* reason = "";
    // The cheap checks first (sizes, counts, the labels' end): a cut file is mostly refused
    // before any table is walked.
    if (!CheckBlockHead(static_cast<const uint8_t*>(block), blockSize, &reason))
        return refuse(kUiMesDataBadBlock, reason);
    // A null table is acceptable with size zero, and CheckOverrides then returns before touching
    // the pointer. A size without a pointer is refused.
    if ((overridesSize && !overrides) || !CheckOverrides(overrides, overridesSize, &next.overrides))
        return refuse(kUiMesDataBadOverrides, "override table damaged (count, length, language or index)");
    if (labels == nullptr || !CheckLabels(static_cast<const char*>(labels), labelsSize, &next.labelStarts, &reason))
        return refuse(kUiMesDataBadLabels, labels ? reason : "no labels");
    if ((gameIdsSize && !gameIds) || !CheckIds(gameIds, gameIdsSize, &next.ids[0]))
        return refuse(kUiMesDataBadIdTable, "game id table is not ascending pairs");
    if ((menuIdsSize && !menuIds) || !CheckIds(menuIds, menuIdsSize, &next.ids[1]))
        return refuse(kUiMesDataBadIdTable, "menu id table is not ascending pairs");
    // Left until last because it walks 114894 offsets.
    if (!CheckBlockOffsets(static_cast<const uint8_t*>(block), blockSize, &reason))
        return refuse(kUiMesDataBadBlock, reason);
    const auto* b = static_cast<const uint8_t*>(block);
    // The block and labels are copied, so the caller may release its buffers after the call.
    next.block.assign(b, b + blockSize);
    const auto* l = static_cast<const char*>(labels);
    next.labels.assign(l, l + labelsSize);
    // Pointers handed out earlier by Block, Label, IdTable or Overrides end with the old data. The
    // manager binds its messages to the block's address, so the call below must follow at once.
    g_data = std::move(next);
    UiMesMgrRehashLabels();
    return 0;
}

namespace mesdata {

bool HasBlock() { return !g_data.block.empty(); }
const uint8_t* Block() { return g_data.block.empty() ? nullptr : g_data.block.data(); }
uint32_t BlockSize() { return static_cast<uint32_t>(g_data.block.size()); }

void TextSpan(int index, int language, uint32_t* offset, uint32_t* length) {
    *offset = 0;
    *length = 0;
    if (g_data.block.empty() || index < 0 || index >= kUiMesMessageCount) return;
    if (language < 0) language = 0;
    if (language >= kUiMesLanguageCount) language = kUiMesLanguageCount - 1;
    const uint8_t* table = g_data.block.data() + kUiMesBlockHeader + 4 * kUiMesRangeCount;
    // Entries run through the languages of one message before the next: message 2, language 3 is
    // entry 2 * 13 + 3 = 29. A text ends where the next entry starts, and the very last one ends
    // with the block.
    const size_t entry = size_t(index) * kUiMesLanguageCount + size_t(language);
    const uint32_t start = Read32(table + 4 * entry);
    const uint32_t end = entry + 1 < size_t(kUiMesMessageCount) * kUiMesLanguageCount ? Read32(table + 4 * (entry + 1))
                                                                                     : BlockSize();
    *offset = start;
    *length = end - start;  // non-decreasing offsets were checked at registration
}

const char* Label(int index) {
    if (g_data.labelStarts.empty() || index < 0 || index >= kUiMesMessageCount) return nullptr;
    return g_data.labels.data() + g_data.labelStarts[size_t(index)];
}

// Hands back the raw entry, flag bit included; a caller that needs the index masks bit 31 off.
uint32_t Range(int i) {
    if (g_data.block.empty() || i < 0 || i >= kUiMesRangeCount) return 0;
    return Read32(g_data.block.data() + kUiMesBlockHeader + 4 * i);
}

const UiMesIdPair* IdTable(int flag, int* count) {
    const auto& table = g_data.ids[flag ? 1 : 0];
    *count = static_cast<int>(table.size());
    // May be null for an empty table, so the count has to be looked at first.
    return table.data();
}

// The entries are writable and belong to the live table: a change made through this pointer is
// seen by later readers and lasts until the next registration.
UiMesOverrideEntry* Overrides(int* count) {
    *count = static_cast<int>(g_data.overrides.size());
    return g_data.overrides.data();
}

}  // namespace mesdata
