// The settings file and the key-mapping store; see settings.h.
#include "store/settings.h"

#include "platform/atomic_file.h"
#include "platform/store_client.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace {

// ---- little-endian words ------------------------------------------------------------

int32_t ReadLe32(const uint8_t* p) {
    // Each byte is widened to uint32_t before its shift: as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit. The bytes FF FF FF FF come back as -1, the value an
    // unbound key or code has.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void WriteLe32(uint8_t* p, int32_t value) {
    // Shifting the unsigned copy keeps negative values well defined, so -1 is stored as four FF
    // bytes. Writing byte by byte also keeps the file the same whatever the byte order of the
    // machine.
    const uint32_t v = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Record field offsets in the file.
constexpr size_t kRecordCurrentOffset = 32;
// The 200 bytes from 32 to 232, and again from 232 to 432, hold 25 pairs of 8 bytes. A slot count
// above 25 would make the current pairs run into the saved ones, and these into the kind, so the
// offsets and the count must change together.
constexpr size_t kRecordSavedOffset = 232;
constexpr size_t kRecordKindOffset = 432;

// Serves both as the language in the default block and as the replacement when a loaded file names
// a language out of range.
constexpr int32_t kDefaultLanguage = 1;

// Largest prefix of `text` (of `length` bytes) no longer than `limit` that does not end
// inside a UTF-8 sequence.
size_t Utf8Cut(const char* text, size_t length, size_t limit) {
    if (length <= limit) return length;
    // text[cut] is the first byte left out, so a continuation byte there means the cut would split
    // a character. "Rücktaste" with limit 2 has the second byte of "ü" at index 2; the cut moves
    // back to 1 and keeps "R". With limit 3 the next byte is "c" and "Rü" stays whole.
    size_t cut = limit;
    // Step back over continuation bytes (10xxxxxx) to the lead byte of the cut character.
    while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

void EncodeRecord(const KeyMapRecord& record, uint8_t* out) {
    // The name goes out as the raw 32-byte field, zero padding included, because lookups after a
    // load compare all of these bytes.
    std::memcpy(out, record.name, kKeyMapNameLength);
    for (int n = 0; n < kKeyMapSlotCount; ++n) {
        // Pair n takes 8 bytes, key first and code 4 bytes later. For slot 2 the current key lands
        // at 48 and its code at 52, the saved key at 248 and its code at 252.
        WriteLe32(out + kRecordCurrentOffset + 8 * n, record.current[n].key);
        WriteLe32(out + kRecordCurrentOffset + 8 * n + 4, record.current[n].code);
        WriteLe32(out + kRecordSavedOffset + 8 * n, record.saved[n].key);
        WriteLe32(out + kRecordSavedOffset + 8 * n + 4, record.saved[n].code);
    }
    WriteLe32(out + kRecordKindOffset, record.kind);
}

// A record as loaded: the file's current pairs become both mappings; the file's saved
// pairs are not used.
KeyMapRecord DecodeRecord(const uint8_t* in) {
    // The empty name and the keyboard kind are placeholders: the name, each pair and the kind are
    // replaced from the file below.
    KeyMapRecord record = KeyMapStore::NewRecord("", kKeyMapKindKeyboard);
    std::memcpy(record.name, in, kKeyMapNameLength);
    for (int n = 0; n < kKeyMapSlotCount; ++n) {
        record.current[n].key = ReadLe32(in + kRecordCurrentOffset + 8 * n);
        record.current[n].code = ReadLe32(in + kRecordCurrentOffset + 8 * n + 4);
        // After a load, RevertToSaved therefore returns to the mapping the file held as current,
        // even if the two mappings differed when the file was written.
        record.saved[n] = record.current[n];
    }
    record.kind = ReadLe32(in + kRecordKindOffset);
    return record;
}

// ---- key-name tables ------------------------------------------------------------------

constexpr int kKeyNameRows = 99;

// FindKeyNameRow halves its way through these rows, so a row placed out of code order can become
// unreachable. kKeyNameRows has to match the number of rows written: a spare row would be filled
// with code 0 and a null name, which breaks the order and gives BuildTable a null name to pass on.
struct KeyNameRow {
    int32_t code;
    const char* name;
};

// Sorted by code; code 17 occupies two rows.
constexpr KeyNameRow kEnglishKeyNames[kKeyNameRows] = {
    {1, "Esc"},          {2, "1"},           {3, "2"},         {4, "3"},
    {5, "4"},            {6, "5"},           {7, "6"},         {8, "7"},
    {9, "8"},            {10, "9"},          {11, "0"},        {12, "-"},
    {13, "="},           {14, "Backspace"},  {15, "Tab"},      {16, "Q"},
    {17, "W"},           {17, "W"},          {18, "E"},        {19, "R"},
    {20, "T"},           {21, "Y"},          {22, "U"},        {23, "I"},
    {24, "O"},           {25, "P"},          {26, "["},        {27, "]"},
    {28, "Enter"},       {29, "Ctrl"},       {30, "A"},        {31, "S"},
    {32, "D"},           {33, "F"},          {34, "G"},        {35, "H"},
    {36, "J"},           {37, "K"},          {38, "L"},        {39, ";"},
    {40, "'"},           {42, "Left Shift"}, {43, "\\"},       {44, "Z"},
    {45, "X"},           {46, "C"},          {47, "V"},        {48, "B"},
    {49, "N"},           {50, "M"},          {51, ","},        {52, "."},
    {53, "/"},           {54, "Right Shift"}, {55, "Num *"},   {56, "Alt"},
    {57, "Space"},       {58, "Caps Lock"},  {59, "F1"},       {60, "F2"},
    {61, "F3"},          {62, "F4"},         {63, "F5"},       {64, "F6"},
    {65, "F7"},          {66, "F8"},         {67, "F9"},       {68, "F10"},
    {69, "Pause"},       {70, "Scroll Lock"}, {71, "Num 7"},   {72, "Num 8"},
    {73, "Num 9"},       {74, "Num -"},      {75, "Num 4"},    {76, "Num 5"},
    {77, "Num 6"},       {78, "Num +"},      {79, "Num 1"},    {80, "Num 2"},
    {81, "Num 3"},       {82, "Num 0"},      {83, "Num Del"},  {87, "F11"},
    {88, "F12"},         {284, "Num Enter"}, {285, "Right Ctrl"}, {309, "Num /"},
    {327, "Home"},       {328, "Up"},        {329, "Page Up"}, {331, "Left"},
    {333, "Right"},      {335, "End"},       {336, "Down"},    {337, "Page Down"},
    {338, "Insert"},     {339, "Delete"},    {347, "Left Windows"},
};

// Localised names differ from the English ones only in the rows listed; every listed
// code applies to all rows of that code.
struct KeyNameOverride {
    int32_t code;
    const char* name;
};

// German (QWERTZ labels).
constexpr KeyNameOverride kGermanKeyNames[] = {
    {12, "ß"}, {13, "´"}, {14, "Rücktaste"}, {21, "Z"}, {26, "Ü"}, {27, "+"},
    {28, "Eingabe"}, {29, "Strg"}, {39, "Ö"}, {40, "Ä"}, {42, "Umschalt links"},
    {43, "#"}, {44, "Y"}, {53, "-"}, {54, "Umschalt rechts"}, {57, "Leer"},
    {58, "Feststell"}, {70, "Rollen"}, {83, "Num Entf"}, {284, "Num Eingabe"},
    {285, "Strg rechts"}, {327, "Pos1"}, {328, "Nach oben"}, {329, "Bild auf"},
    {331, "Nach links"}, {333, "Nach rechts"}, {335, "Ende"}, {336, "Nach unten"},
    {337, "Bild ab"}, {338, "Einfg"}, {339, "Entf"}, {347, "Windows links"},
};

// French (AZERTY labels).
constexpr KeyNameOverride kFrenchKeyNames[] = {
    {1, "Echap"}, {2, "&"}, {3, "é"}, {4, "\""}, {5, "'"}, {6, "("}, {7, "-"},
    {8, "è"}, {9, "_"}, {10, "ç"}, {11, "à"}, {12, ")"}, {14, "Retour arrière"},
    {16, "A"}, {17, "Z"}, {26, "^"}, {27, "$"}, {28, "Entrée"}, {30, "Q"},
    {39, "M"}, {40, "ù"}, {42, "Maj gauche"}, {43, "*"}, {44, "W"}, {50, ","},
    {51, ";"}, {52, ":"}, {53, "!"}, {54, "Maj droite"}, {57, "Espace"},
    {58, "Verr.maj"}, {70, "Arrêt défil"}, {83, "Num Suppr"}, {284, "Num Entrée"},
    {285, "Ctrl droite"}, {327, "Origine"}, {328, "Haut"}, {329, "Page préc"},
    {331, "Gauche"}, {333, "Droite"}, {335, "Fin"}, {336, "Bas"},
    {337, "Page suiv"}, {338, "Inser"}, {339, "Suppr"}, {347, "Windows gauche"},
};

// Italian.
constexpr KeyNameOverride kItalianKeyNames[] = {
    {28, "Invio"}, {42, "Maiusc sinistro"}, {54, "Maiusc destro"}, {57, "Spazio"},
    {58, "Bloc maius"}, {69, "Pausa"}, {70, "Bloc scorr"}, {83, "Num Canc"},
    {284, "Num Invio"}, {285, "Ctrl destro"}, {328, "Su"}, {329, "Pag su"},
    {331, "Sinistra"}, {333, "Destra"}, {335, "Fine"}, {336, "Giù"},
    {337, "Pag giù"}, {338, "Ins"}, {339, "Canc"}, {347, "Windows sinistro"},
};

// Spanish.
constexpr KeyNameOverride kSpanishKeyNames[] = {
    {14, "Retroceso"}, {28, "Intro"}, {42, "Mayús izq."}, {54, "Mayús der."},
    {57, "Espacio"}, {58, "Bloq mayus"}, {69, "Pausa"}, {70, "Bloq despl"},
    {83, "Num Supr"}, {284, "Num Intro"}, {285, "Ctrl der."}, {327, "Inicio"},
    {328, "Arriba"}, {329, "Re Pág"}, {331, "Izquierda"}, {333, "Derecha"},
    {335, "Fin"}, {336, "Abajo"}, {337, "Av Pág"}, {339, "Supr"},
    {347, "Windows izq."},
};

// Russian.
constexpr KeyNameOverride kRussianKeyNames[] = {
    {14, "Возврат"}, {28, "Ввод"}, {42, "Левый Shift"}, {54, "Правый Shift"},
    {57, "Пробел"}, {69, "Пауза"}, {285, "Правый Ctrl"}, {328, "Вверх"},
    {331, "Влево"}, {333, "Вправо"}, {336, "Вниз"}, {347, "Левый Windows"},
};

// Brazilian Portuguese.
constexpr KeyNameOverride kPortugueseKeyNames[] = {
    {42, "Shift esquerdo"}, {54, "Shift direito"}, {57, "Espaço"}, {58, "Capslock"},
    {285, "Ctrl direito"}, {328, "Cima"}, {331, "Esquerda"}, {333, "Direita"},
    {336, "Baixo"}, {347, "Windows esquerda"},
};

using KeyNameTable = std::array<const char*, kKeyNameRows>;

// Builds a full table with the same row numbers as the English one, so a row found by
// FindKeyNameRow can index the table of whichever language is wanted. The entries are pointers to
// string literals, which live as long as the program, so copying the table copies no text.
template <size_t N>
KeyNameTable BuildTable(const KeyNameOverride (&overrides)[N]) {
    KeyNameTable table{};
    for (int row = 0; row < kKeyNameRows; ++row) {
        // The English name goes in first and stays when no override has this code; French code 31,
        // for instance, remains "S".
        table[row] = kEnglishKeyNames[row].name;
        for (const KeyNameOverride& o : overrides) {
            // Matching by code rather than by row is what fills both rows of code 17: French puts
            // "Z" in rows 16 and 17. The loop does not stop at a match, so if a code were listed
            // twice the later entry would win.
            if (o.code == kEnglishKeyNames[row].code) table[row] = o.name;
        }
    }
    return table;
}

// All seven tables are built on the first call, whichever language is asked for, and the reference
// returned stays valid for the rest of the run. The language numbers used here are the ones stored
// in the settings block's language word.
const KeyNameTable& TableForLanguage(int32_t language) {
    static const KeyNameTable english = [] {
        KeyNameTable t{};
        for (int row = 0; row < kKeyNameRows; ++row) t[row] = kEnglishKeyNames[row].name;
        return t;
    }();
    static const KeyNameTable german = BuildTable(kGermanKeyNames);
    static const KeyNameTable french = BuildTable(kFrenchKeyNames);
    static const KeyNameTable italian = BuildTable(kItalianKeyNames);
    static const KeyNameTable spanish = BuildTable(kSpanishKeyNames);
    static const KeyNameTable russian = BuildTable(kRussianKeyNames);
    static const KeyNameTable portuguese = BuildTable(kPortugueseKeyNames);
    switch (language) {
        case 3: return german;
        case 4: return french;
        case 5: return italian;
        case 6: return spanish;
        case 11: return russian;
        case 12: return portuguese;
        // The default language 1 ends up here, as does a number with no table of its own, so the
        // caller gets a usable table for whatever number it passes.
        default: return english;
    }
}

// The row of a key code, or -1: the shortcut for the middle row's code, then a binary
// search that settles on whichever row of a repeated code it meets first.
int FindKeyNameRow(int32_t code) {
    constexpr int kShortcutRow = 49;
    // Row 49 is also the first row the search below would probe, (0 + 98) / 2, and holds code 50.
    // The shortcut therefore gives the same answer as the search and must move if the row count
    // changes.
    if (code == kEnglishKeyNames[kShortcutRow].code) return kShortcutRow;
    int low = 0;
    int high = kKeyNameRows - 1;
    while (low <= high) {
        // Code 17 probes rows 49, 24, 11 and then 17, so the second of its two rows is the one
        // returned. Code 41, which has no row, narrows the range down to rows 40 and 41 (codes 40
        // and 42) until low passes high, and the answer is -1.
        const int middle = (low + high) / 2;
        const int32_t at = kEnglishKeyNames[middle].code;
        if (at == code) return middle;
        if (at < code) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return -1;
}

}  // namespace

// ---- KeyMapRecord / KeyMapStore ---------------------------------------------------------

std::string KeyMapRecord::Name() const {
    // A name that fills all 32 bytes has no terminator. The bounded search then finds no zero and
    // the whole field is taken, where strlen would run on past the field.
    const void* zero = std::memchr(name, 0, kKeyMapNameLength);
    const size_t length = zero ? static_cast<size_t>(static_cast<const char*>(zero) - name) : kKeyMapNameLength;
    return std::string(name, length);
}

// Gives a device name the fixed form under which records are stored and compared. Two names that
// agree in their first 32 bytes yield the same field and so share one record.
void KeyMapStore::MakeNameField(const char* name, char field[kKeyMapNameLength]) {
    // The padding must be zero because lookups use memcmp over the full 32 bytes; leftover bytes
    // after a short name would make equal names differ. A null name leaves the field all zero, the
    // same as an empty name.
    std::memset(field, 0, kKeyMapNameLength);
    if (!name) return;
    // The first 32 bytes as they come, as settings files hold them: a cut anywhere else
    // (shorter, or at a character boundary) would miss the record a file keeps for a
    // device with a long name.
    std::memcpy(field, name, std::min(std::strlen(name), static_cast<size_t>(kKeyMapNameLength)));
}

// Starts each slot n on key n with code -1, so slot 3 holds {3, -1}, in both mappings alike. The
// keyboard needs other starting values, which AppInstallDefaultKeyboardMap puts in afterwards.
KeyMapRecord KeyMapStore::NewRecord(const char* name, int32_t kind) {
    KeyMapRecord record;
    MakeNameField(name, record.name);
    for (int n = 0; n < kKeyMapSlotCount; ++n) {
        record.current[n] = {n, -1};
        record.saved[n] = {n, -1};
    }
    record.kind = kind;
    return record;
}

KeyMapRecord* KeyMapStore::FindRecord(const char* name) {
    // Shares the const search below; the cast only takes off the const added for that call, since
    // this overload is reached through a non-const store.
    return const_cast<KeyMapRecord*>(static_cast<const KeyMapStore*>(this)->FindRecord(name));
}

// Returns the first record whose field matches. If several records had the same name, SetKeyPair
// and GetPair would work on this first one alone, while SetKind and ResetDevice change each match.
const KeyMapRecord* KeyMapStore::FindRecord(const char* name) const {
    char field[kKeyMapNameLength];
    MakeNameField(name, field);
    for (const KeyMapRecord& record : records_) {
        if (std::memcmp(record.name, field, kKeyMapNameLength) == 0) return &record;
    }
    return nullptr;
}

bool KeyMapStore::Contains(const char* name) const { return FindRecord(name) != nullptr; }

// False means the device was already known, not that the call failed: its mappings are kept and
// only its kind is updated. This keeps a player's mapping when a device that has a record is added
// again.
bool KeyMapStore::AddRecord(const char* name, int32_t kind) {
    if (Contains(name)) {
        SetKind(name, kind);
        return false;
    }
    records_.push_back(NewRecord(name, kind));
    return true;
}

// A name without a record changes nothing and gives no sign of it.
void KeyMapStore::SetKind(const char* name, int32_t kind) {
    char field[kKeyMapNameLength];
    MakeNameField(name, field);
    for (KeyMapRecord& record : records_) {
        if (std::memcmp(record.name, field, kKeyMapNameLength) == 0) record.kind = kind;
    }
}

bool KeyMapStore::SetKeyPair(const char* name, int slot, int32_t key, int32_t code, bool keepSaved) {
    KeyMapRecord* record = FindRecord(name);
    // Checked before anything is cleared, so a refused call leaves the mapping as it was.
    if (!record || slot < 0 || slot >= kKeyMapSlotCount) return false;
    // A key drives at most one slot.
    for (KeyPair& pair : record->current) {
        // If key 30 is bound to slot 2 and is now given to slot 5, slot 2 becomes {-1, -1}. Only
        // the current mapping is searched; the saved one keeps its pair for slot 2.
        if (pair.key == key) pair = {-1, -1};
    }
    // This has to follow the clearing loop, which would otherwise wipe the pair just stored, as it
    // carries the same key.
    record->current[slot] = {key, code};
    // With keepSaved set, the change is provisional: RevertToSaved can still bring back the
    // earlier pair until SnapshotCurrent is called.
    if (!keepSaved) record->saved[slot] = {key, code};
    return true;
}

KeyPair KeyMapStore::GetPair(const char* name, int slot) const {
    const KeyMapRecord* record = FindRecord(name);
    // An unbound slot can hold the same {-1, -1}, so the caller cannot tell an unknown device or a
    // bad slot number from a slot with no key.
    if (!record || slot < 0 || slot >= kKeyMapSlotCount) return {-1, -1};
    return record->current[slot];
}

// The kind is fixed to the keyboard; the argument only picks the slot. The first keyboard record
// decides, even when its slot is unbound, and later keyboard records are not consulted.
KeyPair KeyMapStore::FindFirstOfKind(int slot) const {
    if (slot < 0 || slot >= kKeyMapSlotCount) return {-1, -1};
    for (const KeyMapRecord& record : records_) {
        if (record.kind == kKeyMapKindKeyboard) return record.current[slot];
    }
    return {-1, -1};
}

// Makes the present mappings of all devices the state that RevertToSaved returns to. It works in
// memory only; the file changes when AppSaveSettings runs.
void KeyMapStore::SnapshotCurrent() {
    for (KeyMapRecord& record : records_) std::memcpy(record.saved, record.current, sizeof(record.saved));
}

// Drops changes made to the current mappings since the last snapshot or load, for all devices at
// once, except where SetKeyPair also stored the pair as saved.
void KeyMapStore::RevertToSaved() {
    for (KeyMapRecord& record : records_) std::memcpy(record.current, record.saved, sizeof(record.current));
}

void KeyMapStore::ResetDevice(const char* name) {
    char field[kKeyMapNameLength];
    MakeNameField(name, field);
    const bool keyboard = std::memcmp(field, kKeyboardRecordName, sizeof(kKeyboardRecordName)) == 0;
    for (KeyMapRecord& record : records_) {
        if (std::memcmp(record.name, field, kKeyMapNameLength) != 0) continue;
        // The keyboard's slots become {-1, -1}, while another device's slot n goes back to {n, -1}
        // as in NewRecord. The keyboard's default keys are not put back here; that takes a call to
        // AppSetDefaultKeyboardKeys. The saved mapping is untouched, so RevertToSaved can undo the
        // reset.
        for (int n = 0; n < kKeyMapSlotCount; ++n) record.current[n] = {keyboard ? -1 : n, -1};
    }
}

// Answers whether the code has a name, so 1 comes back even when `out` is null, `size` is 0 or the
// name had to be cut. For an unknown code the answer is 0 and `out` is left as it was.
int KeyMapStore::GetKeyName(int32_t code, int32_t language, char* out, size_t size) {
    const int row = FindKeyNameRow(code);
    if (row < 0) return 0;
    if (out && size > 0) {
        const char* name = TableForLanguage(language)[row];
        // One byte is held back for the terminator, and the check on size above keeps size - 1
        // from wrapping. With size 2 the German "Ü", two bytes long, does not fit and the result
        // is an empty string, not half a character.
        const size_t keep = Utf8Cut(name, std::strlen(name), size - 1);
        std::memcpy(out, name, keep);
        out[keep] = '\0';
    }
    return 1;
}

// ---- the keyboard record ----------------------------------------------------------------

void AppSetDefaultKeyboardKeys(KeyMapStore* store, bool currentOnly) {
    // The keyboard record must already exist, since SetKeyPair refuses an unknown name and that
    // result is not looked at here. currentOnly is handed on as keepSaved, so true leaves the
    // saved mapping for RevertToSaved.
    for (const DefaultKeyboardKey& k : DefaultKeyboardKeys) {
        store->SetKeyPair(kKeyboardRecordName, k.slot, k.key, k.scanCode, currentOnly);
    }
}

// A keyboard record that is already in the store, such as one read from the settings file, keeps
// its mapping and only has its kind set. Defaults go in only when there is none.
void AppInstallDefaultKeyboardMap() {
    KeyMapStore* store = AppGetKeyMapStore();
    if (store->Contains(kKeyboardRecordName)) {
        store->SetKind(kKeyboardRecordName, kKeyMapKindKeyboard);
        return;
    }
    store->AddRecord(kKeyboardRecordName, kKeyMapKindKeyboard);
    // AddRecord has just put key n on slot n. Both mappings are emptied before the defaults go in,
    // or a slot without a default would stay bound to the key that happens to have its number.
    for (int slot = 0; slot < kKeyMapSlotCount; ++slot) store->SetKeyPair(kKeyboardRecordName, slot, -1, -1, false);
    AppSetDefaultKeyboardKeys(store, false);
}

// ---- singletons -----------------------------------------------------------------------

extern "C" SettingsBlock* AppGetSettings() {
    // The one shared block is filled with defaults on the first call and is not read from disk
    // here, so callers see the defaults until AppLoadSettings has been run on it.
    static SettingsBlock* block = [] {
        static SettingsBlock storage;
        AppDefaultSettings(&storage);
        return &storage;
    }();
    return block;
}

// Resets the settings words only. The key-mapping store is left alone, so after a failed load it
// still holds the records it had.
extern "C" void AppDefaultSettings(SettingsBlock* block) {
    if (!block) return;
    static constexpr int32_t kDefaults[SettingsBlock::kWordCount] = {
        800, 600, 0, 1, 0, 3, 2, 1, 0, 3, 3, 0, 0, 1, 0, kDefaultLanguage};
    std::memset(block, 0, sizeof(*block));
    std::memcpy(block->words, kDefaults, sizeof(kDefaults));
}

// These three read the shared block afresh on each call, so a load or a reset of that block shows
// in the next answer.
extern "C" int32_t AppGetWindowWidthSetting() { return AppGetSettings()->words[SettingsBlock::kWidthWord]; }
extern "C" int32_t AppGetWindowHeightSetting() { return AppGetSettings()->words[SettingsBlock::kHeightWord]; }
extern "C" int32_t AppGetFullScreenSetting() { return AppGetSettings()->FullScreen(); }

// The store is made on first use and lives until the program ends; AppLoadSettings and
// AppSaveSettings both work on it without being handed it.
extern "C" KeyMapStore* AppGetKeyMapStore() {
    static KeyMapStore store;
    return &store;
}

// ---- the file -------------------------------------------------------------------------

std::string AppBuildSettingsPath() {
    static constexpr char kFileName[] = "settings.bin";
    static constexpr size_t kPathLimit = 1024;
    // Without a user or a folder the bare file name is returned, which is relative and so refers
    // to the working directory of the process.
    if (!store::UserAvailable()) return kFileName;
    const std::string folder = store::UserDataFolder();
    if (folder.empty()) return kFileName;
    std::string path = folder + "/" + kFileName;
    // The limit leaves a byte for a terminator in a 1024-byte buffer: a path of 1023 bytes is
    // accepted, one of 1024 falls back to the bare name.
    return path.size() < kPathLimit ? path : std::string(kFileName);
}

namespace {

// A settings file bigger than this is not one this code wrote (about 4000 devices).
constexpr size_t kMaxSettingsFileSize = SettingsBlock::kFileSize + 4096 * KeyMapRecord::kFileSize;

// Settings files that are not written over in this run: ones that were there but could
// not be read, and damaged ones that could not be kept aside. They stay so until a later
// load reads them: the player's settings may be whole (or mendable), and a read error is
// no reason to replace them with the defaults.
std::mutex g_heldMutex;
// Paths are compared as text. The load and the save must be given the same spelling, or a held
// file would not be recognised.
std::set<std::string> g_heldPaths;

// Setting or lifting a hold twice has no further effect, so callers need not know the present
// state.
void HoldBack(const std::string& path, bool held) {
    std::lock_guard<std::mutex> lock(g_heldMutex);
    if (held) {
        g_heldPaths.insert(path);
    } else {
        g_heldPaths.erase(path);
    }
}

bool IsHeldBack(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_heldMutex);
    return g_heldPaths.count(path) != 0;
}

}  // namespace

// Answers 1 only when the file was taken. A missing file leaves the block exactly as the caller
// passed it, whereas an unreadable or damaged one sets it to the defaults.
extern "C" int AppLoadSettings(SettingsBlock* block, const char* path) {
    if (!block || !path) return 0;
    std::vector<uint8_t> bytes;
    int64_t fileSize = -1;
    const platform::FileRead read = platform::ReadFileStart(path, kMaxSettingsFileSize, &bytes, &fileSize);
    if (read == platform::FileRead::kMissing) return 0;
    if (read == platform::FileRead::kUnreadable) {
        std::fprintf(stderr, "settings: %s could not be read; using the defaults and leaving the file as it is\n",
                     path);
        HoldBack(path, true);
        AppDefaultSettings(block);
        return 0;
    }
    // The file could be read this time, so a hold from an earlier attempt ends. It is set again
    // below if the contents turn out damaged and cannot be moved aside.
    HoldBack(path, false);

    // Everything is checked before anything is taken, so a damaged file never leaves a
    // half-loaded block or store behind.
    SettingsBlock loaded;
    std::vector<KeyMapRecord> records;
    const char* problem = nullptr;
    if (bytes.size() < static_cast<size_t>(SettingsBlock::kFileSize)) {
        problem = "shorter than its 64-byte block";
    } else {
        for (int w = 0; w < SettingsBlock::kWordCount; ++w) loaded.words[w] = ReadLe32(bytes.data() + 4 * w);
        const int32_t count = loaded.words[SettingsBlock::kRecordCountWord];
        // The size check above keeps this subtraction from wrapping. The division counts whole
        // records only: with two records and a few odd bytes after the block, room is 2, so a
        // count of 3 is refused while 2 is accepted and the tail ignored.
        const size_t room = (bytes.size() - SettingsBlock::kFileSize) / KeyMapRecord::kFileSize;
        if (count < 0 || static_cast<size_t>(count) > room) {
            problem = "record count larger than the file holds";
        } else {
            // Reserved only after the count has been checked against the file's real size, so a
            // wild number in the file cannot ask for a huge allocation.
            records.reserve(static_cast<size_t>(count));
            for (int32_t r = 0; r < count; ++r) {
                records.push_back(DecodeRecord(bytes.data() + SettingsBlock::kFileSize + r * KeyMapRecord::kFileSize));
            }
        }
    }

    if (problem) {
        // The damaged file is moved aside whole before the caller writes the defaults in
        // its place, so whatever it still holds can be looked at or mended by hand. When
        // it cannot be kept, it is not written over in this run either.
        const std::string kept = platform::MoveAside(path, std::string(path) + ".damaged.bak");
        if (kept.empty()) {
            std::fprintf(stderr,
                         "settings: %s is damaged (%s) and could not be kept aside; using the defaults and "
                         "leaving the file as it is\n",
                         path, problem);
            HoldBack(path, true);
        } else {
            std::fprintf(stderr, "settings: %s is damaged (%s); kept as %s, using the defaults\n", path, problem,
                         kept.c_str());
        }
        // Records gathered so far are dropped with the local vector, and the store is not touched.
        AppDefaultSettings(block);
        return 0;
    }
    const int32_t language = loaded.words[SettingsBlock::kLanguageWord];
    // A bad language number does not count as damage: only this word is replaced, and the other
    // settings and the key mappings are kept. Left in place, it would go on into the live block
    // and back to the file at the next save.
    if (language < 0 || language >= SettingsBlock::kLanguageCount) {
        std::fprintf(stderr, "settings: %s names language %d, which does not exist; using %d\n", path,
                     static_cast<int>(language), static_cast<int>(kDefaultLanguage));
        loaded.words[SettingsBlock::kLanguageWord] = kDefaultLanguage;
    }
    *block = loaded;
    KeyMapStore* store = AppGetKeyMapStore();
    for (const KeyMapRecord& record : records) store->Append(record);
    return 1;
}

// Writes the given block together with the key mappings of the shared store, so the mappings are
// saved whichever block is passed.
extern "C" int AppSaveSettings(SettingsBlock* block, const char* path) {
    if (!block || !path || !*path) return 0;
    // Asked before the block is changed, so a refused save has no effect on either the block or
    // the file.
    if (IsHeldBack(path)) {
        std::fprintf(stderr, "settings: %s could not be read or kept aside at start; it is not written over in this run\n",
                     path);
        return 0;
    }
    const KeyMapStore* store = AppGetKeyMapStore();
    // The count is taken from the store at this moment, because records may have been added since
    // the load, and AppLoadSettings uses it to know how many records follow the block. It is
    // written into the caller's block and stays there even if the write fails.
    block->words[SettingsBlock::kRecordCountWord] = static_cast<int32_t>(store->Count());

    // Sized for the block plus one fixed-size record per device and filled with zeros. With an
    // empty store the file is just the 64-byte block, which the load accepts with a count of 0.
    std::vector<uint8_t> bytes(SettingsBlock::kFileSize + store->Count() * KeyMapRecord::kFileSize);
    for (int w = 0; w < SettingsBlock::kWordCount; ++w) WriteLe32(bytes.data() + 4 * w, block->words[w]);
    for (size_t r = 0; r < store->Count(); ++r) {
        EncodeRecord(store->Record(r), bytes.data() + SettingsBlock::kFileSize + r * KeyMapRecord::kFileSize);
    }

    // Written in full beside the old file and renamed over it, so the old file stays
    // whole until the new one is.
    if (!platform::WriteFileAtomically(path, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "settings: writing %s failed; the previous file is unchanged\n", path);
        return 0;
    }
    return 1;
}
