// The message manager.
#include "ui/mes_mgr.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render/fade_controls.h"
#include "store/default_names.h"
#include "ui/flb_shape.h"
#include "ui/hash_container.h"
#include "ui/mes_data.h"
#include "ui/mes_override.h"
#include "ui/mes_text.h"

namespace {

constexpr int kDefaultFontSize = 19;
constexpr uint32_t kMaxHandle = 0xFFFFFE;
constexpr size_t kLayoutNameMinimum = 7;

// A hash table value. Labels that share a hash are linked through `next`, and FindLabel tells them
// apart by comparing text.
struct UiMesLabelRecord {
    int32_t index;
    UiMesLabelRecord* next;
};

// Chooses what a record draws: the text of its label, its own literal string, or its label's
// message with another message inserted.
enum RecordKind : int32_t { kKindIndex = 0, kKindLiteral = 1, kKindInserted = 2 };

// One live text behind a handle. The message sits in its own allocation, so its address stays the
// same while the vector grows or DropOldest reorders the records; the record itself does move.
struct UiMessageRecord {
    int32_t handle = 0;
    int32_t kind = kKindIndex;
    std::unique_ptr<cSpMessage> message;
    int32_t colour = -1;
    double lastUse = 0;
    std::string literal;   // kind 1
    int32_t inserted = -1;  // kind 2
    int32_t label = -1;
};

// Owns the live texts and, through its hash base, the lookup from label to index. The table stores
// pointers into `labels`, so that vector must not be resized outside HashLabels.
class cUiMesMgr : public cJetHash {
public:
    cUiMesMgr();
    ~cUiMesMgr() override;

    void HashLabels();
    int FindLabel(const char* label);
    UiMessageRecord* FindRecord(int handle);
    int Add(int kind, int label, const char* literal, int inserted, int colour);
    void DropOldest(size_t n);
    int Destroy(int handle);

    int language = 0;
    int defaultFontSize = kDefaultFontSize;
    uint32_t handleCounter = 0;
    std::vector<UiMesLabelRecord> labels;
    std::vector<UiMessageRecord> records;
    cSpMessage defaultMessage;
    UiMesIconSet icons;
};

cUiMesMgr* g_mgr = nullptr;

// Keeps the present record as the value and appends the new one to its chain.
void* AppendToChain(void* present, void* value) {
    // Walking to the tail keeps a chain in insertion order. HashLabels inserts by rising index, so
    // if two labels are identical FindLabel answers the lower index.
    auto* record = static_cast<UiMesLabelRecord*>(present);
    while (record->next) record = record->next;
    record->next = static_cast<UiMesLabelRecord*>(value);
    return present;
}

cUiMesMgr::cUiMesMgr() {
    HashLabels();
    records.reserve(kUiMesMaxLive + 1);
    defaultMessage.Bind(mesdata::Block());
    defaultMessage.SetFontSize(kDefaultFontSize);
    icons.Load();
    language = UiGetLanguageSetting();
    defaultMessage.SetLanguage(language);
}

cUiMesMgr::~cUiMesMgr() { Release(nullptr); }

void cUiMesMgr::HashLabels() {
    Create(kUiMesMessageCount);
    // Gives every record a null `next` again. Links left from an earlier registration would
    // otherwise be followed by AppendToChain and mix old chains with new ones.
    labels.assign(kUiMesMessageCount, UiMesLabelRecord{0, nullptr});
    for (int i = 0; i < kUiMesMessageCount; ++i) {
        labels[size_t(i)].index = i;
        const char* label = mesdata::Label(i);
        if (label == nullptr) continue;  // no data registered: no label is known
        // FindLabel must hash with the same arguments, or no label would be found.
        Insert(&labels[size_t(i)], UiCrc32(0, label, 0), AppendToChain);
    }
}

int cUiMesMgr::FindLabel(const char* label) {
    if (label == nullptr) return -1;
    auto* record = static_cast<UiMesLabelRecord*>(Find(UiCrc32(0, label, 0)));
    for (; record; record = record->next) {
        // Equal hashes do not prove equal labels, so the text decides and the chain is searched
        // further on a mismatch.
        const char* candidate = mesdata::Label(record->index);
        if (candidate && std::strcmp(candidate, label) == 0) return record->index;
    }
    return -1;
}

// Looking a record up counts as using it: the new time protects it in DropOldest. The pointer is
// good until the next Add or Destroy, which can move or remove records.
UiMessageRecord* cUiMesMgr::FindRecord(int handle) {
    for (UiMessageRecord& r : records) {
        if (r.handle == handle) {
            r.lastUse = GfxGetFrameClock();
            return &r;
        }
    }
    return nullptr;
}

void cUiMesMgr::DropOldest(size_t n) {
    // Newest first, so cutting the tail removes the least recently used: times 5, 9, 7 with n = 1
    // become 9, 7, 5 and the 5 goes. Handles of dropped records are unknown from then on. The min
    // keeps the new size from going below zero.
    std::stable_sort(records.begin(), records.end(),
                     [](const UiMessageRecord& a, const UiMessageRecord& b) { return a.lastUse > b.lastUse; });
    records.resize(records.size() - std::min(n, records.size()));
}

int cUiMesMgr::Add(int kind, int label, const char* literal, int inserted, int colour) {
    UiMessageRecord record;
    record.message = std::make_unique<cSpMessage>();
    record.message->Bind(mesdata::Block());
    record.message->SetLanguage(language);
    record.message->SetFontSize(kDefaultFontSize);
    record.message->SetColour(colour);
    record.message->SetIcons(&icons);
    record.colour = colour;
    record.lastUse = GfxGetFrameClock();
    // Room is made before the new record joins, so it cannot be dropped itself, and before a
    // handle is picked, so the handles just freed no longer block the search.
    if (records.size() > kUiMesMaxLive - 1) DropOldest(kUiMesDropBatch);
    // A wrapped counter must not hand out a handle that is still live.
    do {
        // Handles run from 0 to 0xFFFFFE and are never negative. The counter moves before use: the
        // first handle is 1, and after 0xFFFFFE comes 0.
        handleCounter = handleCounter + 1 > kMaxHandle ? 0 : handleCounter + 1;
    } while (std::any_of(records.begin(), records.end(),
                         [&](const UiMessageRecord& r) { return r.handle == int32_t(handleCounter); }));
    record.handle = static_cast<int32_t>(handleCounter);
    record.kind = kind;
    record.label = label;
    record.inserted = inserted;
    if (kind == kKindLiteral) {
        record.literal = literal ? literal : "";
        // A literal takes the font size of the message it stands in for; without a label it keeps
        // the default 19.
        if (label >= 0) record.message->SetFontSize(record.message->GetFontSize(label));
        record.message->SetText(record.literal.c_str());
    }
    records.push_back(std::move(record));
    return records.back().handle;
}

int cUiMesMgr::Destroy(int handle) {
    for (auto it = records.begin(); it != records.end(); ++it) {
        if (it->handle == handle) {
            records.erase(it);
            return 0;
        }
    }
    return kUiMesUnknownHandle;
}

// The label part of a layout text name, or null when the name is not one.
const char* LayoutLabel(const char* name) {
    // Needs the "MES" prefix and at least 7 characters, so "MES_AB" with 6 is refused. The result
    // points into `name` and lives as long as it does.
    if (name == nullptr || std::strlen(name) < kLayoutNameMinimum || std::strncmp(name, "MES", 3) != 0) return nullptr;
    return name + FlbMesLabelStart(name);
}

// Relies on the strictly ascending ids that CheckIds enforces. Among ids 3, 8, 12 a search for 12
// tries 8, moves low to 2 and hits. An empty table makes high -1, so its possibly null pointer is
// not read.
int BinarySearch(const UiMesIdPair* table, int count, int id) {
    int low = 0, high = count - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (table[middle].id == id) return table[middle].index;
        if (table[middle].id < id) low = middle + 1;
        else high = middle - 1;
    }
    return -1;
}

int DrawRecord(UiMessageRecord& r, int x, int y, int z, int sx, int sy, int sw, int sh, float red, float green,
               float blue, float alpha, int fontSize) {
    cSpMessage& m = *r.message;
    switch (r.kind) {
    case kKindIndex:
        m.Draw(r.label, x, y, z, sx, sy, sw, sh, red, green, blue, alpha, fontSize);
        break;
    case kKindLiteral:
        // A negative size asks for the message's own, but a literal without a label has no message
        // to take it from, so the size now set on m is passed instead.
        m.DrawTextForMessage(r.label, r.literal.c_str(), x, y, z, sx, sy, sw, sh, red, green, blue, alpha,
                             fontSize < 0 && r.label < 0 ? m.FontSize() : fontSize);
        break;
    default:
        m.DrawWithMessage(r.label, r.inserted, x, y, z, sx, sy, sw, sh, red, green, blue, alpha, fontSize);
        break;
    }
    return 0;
}

}  // namespace

// Runs after each successful registration or clearing. The block has a new address or is null, so
// the default message and every live one must be bound again; handles and label indexes stay as
// they were.
void UiMesMgrRehashLabels() {
    if (g_mgr == nullptr) return;
    g_mgr->HashLabels();
    g_mgr->defaultMessage.Bind(mesdata::Block());
    for (UiMessageRecord& r : g_mgr->records) r.message->Bind(mesdata::Block());
}

int UiMesLiveCount() { return g_mgr ? static_cast<int>(g_mgr->records.size()) : 0; }

// Unlike FindRecord this leaves lastUse alone, so peeking does not keep a text from being dropped.
cSpMessage* UiMesPeekMessage(int handle) {
    if (g_mgr == nullptr) return nullptr;
    for (UiMessageRecord& r : g_mgr->records)
        if (r.handle == handle) return r.message.get();
    return nullptr;
}

int UiMesFindLabel(const char* label) { return g_mgr ? g_mgr->FindLabel(label) : -1; }

// The next text gets the number after this one, or a later one if that is live: 0xFFFFFE leads to
// handle 0.
void UiMesSetHandleCounter(uint32_t value) {
    if (g_mgr) g_mgr->handleCounter = value;
}

extern "C" {

void UiMesMgrInit() {
    // A second call keeps the present manager and its texts. If the allocation fails, g_mgr stays
    // null and the text source is not set.
    if (g_mgr == nullptr) g_mgr = new (std::nothrow) cUiMesMgr();
    if (g_mgr != nullptr) ParamSetMessageTextSource(UiMesGetText);
}

void UiMesMgrShutdown() {
    // The source is withdrawn before the manager it reads from is deleted.
    ParamSetMessageTextSource(nullptr);
    delete g_mgr;
    g_mgr = nullptr;
}

void UiMesUploadIcons() {
    if (g_mgr) g_mgr->icons.Upload();
}

int UiMesRemapId(int id, int flag) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    int count = 0;
    const UiMesIdPair* table = mesdata::IdTable(flag, &count);
    const int found = BinarySearch(table, count, id);
    // CheckIds tests the order of ids but not the label indexes, so the range is tested here. With
    // a pair {5, 120}, id 5 gives 120; an unlisted 300 gives 300, and an unlisted 9000 gives -1.
    if (found >= 0 && found < kUiMesMessageCount) return found;
    return id >= 0 && id < kUiMesMessageCount ? id : -1;
}

const char* UiMesLabelById(int id, int flag) {
    if (g_mgr == nullptr) return nullptr;
    return mesdata::Label(UiMesRemapId(id, flag));
}

const char* UiMesLabelByIndex(int index) { return g_mgr ? mesdata::Label(index) : nullptr; }

int UiMesCheckLabel(const char* name) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    const char* label = LayoutLabel(name);
    return label && g_mgr->FindLabel(label) >= 0 ? 0 : kUiMesUnknownLabel;
}

int UiMesLanguage() { return g_mgr ? g_mgr->language : kUiMesNoManager; }

const uint8_t* UiMesGetTextBlock() { return g_mgr ? mesdata::Block() : nullptr; }

int UiMesCreateByIndex(int index) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    return g_mgr->Add(kKindIndex, index, nullptr, -1, -1);
}

int UiMesCreateById(int id) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    int count = 0;
    // Table 0 is the game's. An id such as -7 that is not listed still yields a live record, with
    // label -1.
    const UiMesIdPair* table = mesdata::IdTable(0, &count);
    const int found = BinarySearch(table, count, id);
    // An id the table does not hold is its own label index; a negative one names nothing.
    const int index = found >= 0 ? found : id >= 0 ? id : -1;
    return g_mgr->Add(kKindIndex, index, nullptr, -1, -1);
}

namespace {
// Texts made for a label the message data does not know, since the start.
unsigned long g_notFoundLabels = 0;
// Gives the caller an ordinary handle to a fixed text, so a bad label shows up on screen rather
// than as an error code. Callers have already made sure that g_mgr exists.
int NotFoundLabel() {
    ++g_notFoundLabels;
    return g_mgr->Add(kKindLiteral, -1, kUiMesNotFoundLabel, -1, -1);
}
}  // namespace

unsigned long UiMesNotFoundLabels() { return g_notFoundLabels; }

int UiMesCreateByLabel(const char* name) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    const char* label = LayoutLabel(name);
    const int index = label ? g_mgr->FindLabel(label) : -1;
    if (index < 0) return NotFoundLabel();
    return g_mgr->Add(kKindIndex, index, nullptr, -1, -1);
}

int UiMesCreateByLabelText(const char* name, const char* text) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    const char* label = LayoutLabel(name);
    if (label == nullptr) return NotFoundLabel();
    // A well-formed name with an unknown label still shows `text`, at the default size, because
    // FindLabel's -1 is stored as "no label". Only a malformed name gets the not-found text.
    return g_mgr->Add(kKindLiteral, g_mgr->FindLabel(label), text, -1, -1);
}

int UiMesCreateByLabelValue(const char* name, int index) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    const char* label = LayoutLabel(name);
    const int found = label ? g_mgr->FindLabel(label) : -1;
    if (found < 0) return NotFoundLabel();
    // Two messages are involved: `found` is the outer one and `index` the one inserted into it.
    return g_mgr->Add(kKindInserted, found, nullptr, index, -1);
}

int UiMesDestroy(int handle) { return g_mgr ? g_mgr->Destroy(handle) : kUiMesNoManager; }

int UiMesPushTextArg(int handle, const char* text) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    UiMessageRecord* r = g_mgr->FindRecord(handle);
    if (r == nullptr) return kUiMesUnknownHandle;
    r->message->PushTextArg(text);
    return 0;
}

int UiMesPushMessageArg(int handle, int index) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    UiMessageRecord* r = g_mgr->FindRecord(handle);
    if (r == nullptr) return kUiMesUnknownHandle;
    r->message->PushMessageArg(index);
    return 0;
}

int UiMesClearArgs(int handle) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    UiMessageRecord* r = g_mgr->FindRecord(handle);
    if (r == nullptr) return kUiMesUnknownHandle;
    r->message->ClearArgs();
    return 0;
}

int UiMesSetColour(int handle, int colour) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    UiMessageRecord* r = g_mgr->FindRecord(handle);
    if (r == nullptr) return kUiMesUnknownHandle;
    r->colour = colour;
    r->message->SetColour(colour);
    return 0;
}

int UiMesDrawAt(int handle, int x, int y, int z) {
    // The -1 font size makes DrawRecord use the current size for a literal without a label; other
    // records pass it on unchanged.
    return UiMesDrawEx(handle, x, y, z, 0, 0, 0, 0, -1, -1, -1, -1, -1);
}

int UiMesDrawEx(int handle, int x, int y, int z, int stripX, int stripY, int stripWidth, int stripHeight, float red,
                float green, float blue, float alpha, int fontSize) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    UiMessageRecord* r = g_mgr->FindRecord(handle);
    // Drawing has its own code for an unknown handle, different from the one the other calls
    // answer, so callers must not compare against kUiMesUnknownHandle here.
    if (r == nullptr) return kUiMesDrawUnknownHandle;
    return DrawRecord(*r, x, y, z, stripX, stripY, stripWidth, stripHeight, red, green, blue, alpha, fontSize);
}

int UiMesDraw(int handle) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    UiMessageRecord* r = g_mgr->FindRecord(handle);
    if (r == nullptr) return kUiMesUnknownHandle;
    // Nothing is drawn here: the call refreshes the record's time of use and puts the font size
    // back to that of its label. Records with an inserted message or no label keep their size.
    if (r->kind != kKindInserted && r->label >= 0) r->message->SetFontSize(r->message->GetFontSize(r->label));
    return 0;
}

int UiMesGetSizeEx(int handle, int* width, int* height, int fontSize) {
    if (g_mgr == nullptr) return kUiMesNoManager;
    UiMessageRecord* r = g_mgr->FindRecord(handle);
    if (r == nullptr) {
        // Sizes are zeroed for an unknown handle, so a caller that ignores the answer lays out an
        // empty text. Without a manager they are left untouched.
        if (width) *width = 0;
        if (height) *height = 0;
        return kUiMesUnknownHandle;
    }
    cSpMessage& m = *r->message;
    switch (r->kind) {
    case kKindIndex:
        m.Measure(r->label, width, height, fontSize);
        break;
    case kKindLiteral:
        // The size stays set on the message after measuring. A literal without a label measured at
        // 24 is therefore also drawn at 24 by a later UiMesDrawAt.
        if (fontSize >= 0) m.SetFontSize(fontSize);
        m.MeasureText(r->literal.c_str(), width, height);
        break;
    default:
        m.MeasureWithMessage(r->label, r->inserted, width, height, fontSize);
        break;
    }
    return 0;
}

int UiMesGetSize(int handle, int* width, int* height) { return UiMesGetSizeEx(handle, width, height, -1); }

void UiMesGetText(int index, char* buffer, int size) {
    // Reads through the shared default message, so no handle is needed and no live text is
    // touched. Without a manager the buffer keeps its old contents, so callers should set it
    // beforehand.
    if (g_mgr) g_mgr->defaultMessage.GetPlainText(index, buffer, size, true);
}

void UiMesGetTextLines(int index, char* buffer, int size) {
    if (g_mgr) g_mgr->defaultMessage.GetPlainText(index, buffer, size, false);
}

void UiMesGetTextLine(int index, char* buffer, int size, int line) {
    if (g_mgr) g_mgr->defaultMessage.GetTextLine(index, buffer, size, line);
}

}  // extern "C"
