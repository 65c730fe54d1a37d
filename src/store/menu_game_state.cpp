// The game-state operations of the menus' game-data view: inventory, money, play time and
// timers, the party, learned abilities and magic, character records, and the bridges
// to the game's own rules. Values read from a save copy are checked before they index
// anything: entries off 0-15, positions off 0-3 and tables past the block answer neutral.
#include <algorithm>
#include <cstring>

#include "machine/memory_map.h"
#include "machine/wram.h"
#include "store/block_bytes.h"
#include "store/inventory.h"
#include "store/menu_game_data.h"
#include "store/rom_views.h"
#include "wram/battle.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/sound.h"

namespace {

using namespace menu_bytes;

constexpr int kPartyBytes = 592;
constexpr int kGold = 608;
constexpr int kStoredHours = 611;
constexpr int kStoredMinutes = 612;
constexpr int kSteps = 614;
constexpr int kSpellTables = 617;
constexpr int kSpellTableSize = 64;
// Each table takes 64 bytes, but only the first 62 are looked at as spells, so the last two never
// count as learned.
constexpr int kSpellCount = 62;
constexpr int kPartyNumber = 1781;
constexpr int kStateByte1782 = 1782;
constexpr int kLearned1783 = 1783;
constexpr int kLearned1832 = 1832;
constexpr int kSpellAbilities = 1833;
constexpr int kListAbilities = 1836;
constexpr int kListAbilityCount = 256;
constexpr int kLearned1868 = 1868;
constexpr int kFlags2176 = 2176;
constexpr int kFlags2234 = 2234;
constexpr int kOpponentFlag = 2237;
constexpr int kSavedMap = 2404;
// Lies directly behind the 2560-byte game block, so it exists only in the 4 KB buffer of a bound
// save copy. Test IsLiveBlock before using this offset.
constexpr int kSaveFlagBlock = 2560;
constexpr int kSaveFlagBlockSize = 1024;

// Record offsets.
constexpr int kRecActor = 0;
constexpr int kRecPicture = 1;
constexpr int kRecLevel = 8;
constexpr int kRecHp = 9;
constexpr int kRecHpBase = 11;
constexpr int kRecMp = 13;
constexpr int kRecMpBase = 15;
constexpr int kRecExperience = 17;
constexpr int kRecStatus = 20;
constexpr int kRecCommands = 22;
constexpr int kRecBeast = 30;
constexpr int kRecEquipment = 31;

constexpr int kMaxCount = 99;
constexpr uint32_t kMaxGold = 9999999;
constexpr int kMaxLevel = 99;
constexpr int kTimers = 4;
constexpr uint32_t kTimerSize = 6;
constexpr uint32_t kStatBlock = wram::kAttackTargeting.address;  // 0x020011A0


bool ValidPosition(int position) { return position >= 0 && position < kMenuInventorySlots; }
bool ValidEntry(int entry) { return entry >= 0 && entry < kMenuCharacters; }

// Base (bits 0-13) with the boost its selector (bits 14-15) names, capped.
int BoostedMaximum(uint16_t word, int cap) {
    // Example: 0x43E8 has base 1000 and selector 1, which adds a quarter: 1250. With the MP cap
    // the same word gives 999.
    const int base = word & 0x3FFF;
    // The 0 for selector 0 is never divided by, because the sum below tests for that selector
    // first.
    static constexpr int kDivisors[4] = {0, 4, 2, 8};
    const int sel = word >> 14;
    const int value = base + (sel == 0 ? 0 : base / kDivisors[sel]);
    return std::min(value, cap);
}

int AddCapped(int current, int delta, int maximum) {
    // The sum wraps to 16 bits, so 50 - 80 becomes 0xFFE2, has bit 15 set and counts as 0. The
    // maximum is applied last, which means that even a delta of 0 pulls a too high current value
    // down; RefreshCharacter relies on this.
    const uint16_t sum = static_cast<uint16_t>(current + delta);
    const int value = sum & 0x8000 ? 0 : sum;
    return std::min(value, maximum);
}

// Does no range check of its own: callers keep n within 0-3. A timer is a flag byte followed
// directly by its 16-bit count.
uint32_t TimerAt(int n) { return wram::kEventTimers + kTimerSize * static_cast<uint32_t>(n); }

bool BitOf(const uint8_t* block, int offset, int n, int bytes) {
    // A number outside the given span reads as a clear flag. Bits count from the lowest of the
    // first byte, so n 13 is bit 5 of byte 1.
    if (n < 0 || n / 8 >= bytes) return false;
    return block[offset + n / 8] >> (n % 8) & 1;
}

}  // namespace

// ---- equipment encoding ----------------------------------------------------------------------

int MenuEquipByteToItem(int stored) {
    stored &= 0xFF;
    // Stored 231 becomes item 256 and 254 becomes 279, while 255 stays the empty mark and must not
    // be shifted.
    return stored >= 231 && stored <= 254 ? stored + 25 : stored;
}

// The reverse of MenuEquipByteToItem for ids 0-230, 255 and 256-279: item 256 is stored as 231,
// item 279 as 254.
int MenuItemToEquipByte(int item) { return item >= 256 ? (item - 25) & 0xFF : item & 0xFF; }

// ---- character records -----------------------------------------------------------------------

int MenuCharacterRef::GetActor() const { return record_[kRecActor]; }
int MenuCharacterRef::GetGraphicIndex() const { return record_[kRecActor] == 1 ? 1 : record_[kRecPicture]; }
int MenuCharacterRef::GetLevel() const { return record_[kRecLevel]; }
int MenuCharacterRef::GetHp() const { return Half(record_ + kRecHp); }
int MenuCharacterRef::GetMp() const { return Half(record_ + kRecMp); }
int MenuCharacterRef::GetMaxHp() const { return BoostedMaximum(Half(record_ + kRecHpBase), 9999); }
int MenuCharacterRef::GetMaxMp() const { return BoostedMaximum(Half(record_ + kRecMpBase), 999); }
// The maximum is worked out from the record at each call. Only the HP half-word is written; the
// status bits stay as they are, even when the result is 0.
void MenuCharacterRef::AddHp(int delta) {
    SetHalf(record_ + kRecHp, static_cast<uint16_t>(AddCapped(GetHp(), delta, GetMaxHp())));
}
void MenuCharacterRef::AddMp(int delta) {
    SetHalf(record_ + kRecMp, static_cast<uint16_t>(AddCapped(GetMp(), delta, GetMaxMp())));
}
uint16_t MenuCharacterRef::GetStatusWord() const { return Half(record_ + kRecStatus); }
void MenuCharacterRef::SetStatusWord(uint16_t status) { SetHalf(record_ + kRecStatus, status); }
int MenuCharacterRef::GetCommand(int i) const { return i >= 0 && i < 4 ? record_[kRecCommands + i] : 255; }
int MenuCharacterRef::GetPhantomBeast() const { return record_[kRecBeast]; }
int MenuCharacterRef::GetEquip(int type) const {
    return type >= 0 && type < 6 ? MenuEquipByteToItem(record_[kRecEquipment + type]) : kMenuEmptyItem;
}
// Writes the slot byte and nothing else. The inventory is not touched, so the caller has to move
// the items, as UnequipSlot does.
void MenuCharacterRef::SetEquip(int type, int item) {
    if (type >= 0 && type < 6) record_[kRecEquipment + type] = static_cast<uint8_t>(MenuItemToEquipByte(item));
}

// ---- computed stats --------------------------------------------------------------------------

MenuStatBlock::MenuStatBlock() = default;

// Reads work RAM at each call and keeps no copy. The values belong to the character computed last,
// so ComputeCharacterStats must run first, and running it for another character changes what an
// existing MenuStatBlock answers.
int MenuStatBlock::Byte(int offset) const { return EmuMapRead8(kStatBlock + static_cast<uint32_t>(offset)); }

int MenuStatBlock::GetBattlePower() const {
    const int right = Byte(12), left = Byte(13);
    // With this bit set, a two-handable item in one hand and nothing in the other doubles the
    // power of the hand in use: right 120 and left 10 give 240 instead of 130. Bytes 38 and 39
    // hold equipment in its stored form and need decoding before the item lookup.
    if (Byte(56) & 0x08) {
        const int first = Byte(38), second = Byte(39);
        const bool firstTwo = ItemDataRef(MenuEquipByteToItem(first)).IsTwoHandable();
        if (firstTwo && second == 255) return 2 * right;
        if (!firstTwo && ItemDataRef(MenuEquipByteToItem(second)).IsTwoHandable() && first == 255) return 2 * left;
    }
    return right + left;
}

int MenuStatBlock::GetStat(int i) const {
    // The -1 marks stat 4, which has no byte of its own here and is worked out by GetBattlePower.
    static constexpr int kOffsets[9] = {6, 4, 2, 0, -1, 26, 8, 27, 10};
    if (i < 0 || i >= 9) return 0;
    return kOffsets[i] < 0 ? GetBattlePower() : Byte(kOffsets[i]);
}

// ---- inventory -------------------------------------------------------------------------------

int InventorySlotRef::GetItemId() const { return ValidPosition(position_) ? AppGetInventoryItem(position_) : kMenuEmptyItem; }
int InventorySlotRef::GetCount() const { return ValidPosition(position_) ? AppGetInventoryCount(position_) : 0; }
void InventorySlotRef::SetItemId(int item) {
    // An entry is written as id and count together, so the half that should stay is read back and
    // passed along.
    if (ValidPosition(position_)) AppSetInventoryEntry(position_, item, AppGetInventoryCount(position_));
}
void InventorySlotRef::SetCount(int count) {
    if (ValidPosition(position_)) AppSetInventoryEntry(position_, AppGetInventoryItem(position_), count);
}

bool MenuGameData::FindItemSlot(int item, int* position) {
    int empty = 0xFFFF;
    // The walk cannot stop at an empty position, since the item may still turn up lower down.
    // Going downward also leaves the lowest empty position in the variable at the end.
    for (int p = kMenuInventorySlots - 1; p >= 0; --p) {
        const int held = AppGetInventoryItem(p);
        if (held == item) {
            if (position) *position = p;
            return true;
        }
        if (held == kMenuEmptyItem) empty = p;
    }
    if (position) *position = empty;
    return false;
}

int MenuGameData::AddItem(int item, int n) {
    if (item == kMenuEmptyItem) return 0;  // an empty slot given back
    int p = 0;
    const bool found = FindItemSlot(item, &p);
    if (!found && p == 0xFFFF) return -1;
    // An empty position counts as 0, whatever count is stored there.
    const int sum = (found ? AppGetInventoryCount(p) : 0) + n;
    // The slot is still filled up to 99 although the answer is -1: 98 + 3 stores 99 and drops 2. A
    // caller that sees -1 must not assume that the inventory is unchanged.
    if (sum > kMaxCount) {
        AppSetInventoryEntry(p, item, kMaxCount);
        return -1;
    }
    // Taking away the last one frees the position. A negative n for an item that is not held
    // writes nothing and still answers 0, provided an empty position exists.
    if (sum <= 0) {
        if (found) AppSetInventoryEntry(p, kMenuEmptyItem, 0);
        return 0;
    }
    AppSetInventoryEntry(p, item, sum);
    return 0;
}

int MenuGameData::GetItemCount(int item) {
    if (item == kMenuEmptyItem) return 0;
    // Answers the count of the lowest position that holds the item with a count above 0; further
    // positions with the same id are not added in. FindItemSlot searches from the other end.
    for (int p = 0; p < kMenuInventorySlots; ++p)
        if (AppGetInventoryItem(p) == item && AppGetInventoryCount(p) != 0) return AppGetInventoryCount(p);
    return 0;
}

void MenuGameData::RemoveItemAt(int position, int n) {
    if (!ValidPosition(position) || AppGetInventoryItem(position) == kMenuEmptyItem) return;
    // Removing as many as are there, or more, empties the position: n 5 from a count of 3 leaves
    // item 255 with count 0.
    const int count = AppGetInventoryCount(position);
    if (n < count)
        AppSetInventoryEntry(position, AppGetInventoryItem(position), count - n);
    else
        AppSetInventoryEntry(position, kMenuEmptyItem, 0);
}

void MenuGameData::ClearItemSlot(int position) {
    if (ValidPosition(position)) AppSetInventoryEntry(position, kMenuEmptyItem, 0);
}

void MenuGameData::SwapInventorySlots(int p, int q) {
    if (!ValidPosition(p) || !ValidPosition(q)) return;
    // Position p is read out before it is overwritten, since its old content has to go to q
    // afterwards.
    const int item = AppGetInventoryItem(p), count = AppGetInventoryCount(p);
    AppSetInventoryEntry(p, AppGetInventoryItem(q), AppGetInventoryCount(q));
    AppSetInventoryEntry(q, item, count);
}

// ---- money, time, timers -----------------------------------------------------------------------

uint32_t MenuGameData::GetGold() { return Read24(block_ + kGold); }
void MenuGameData::AddGold(uint32_t n) {
    // Adding in 64 bits keeps a huge n from wrapping round before the cap is applied. The cap of
    // 9999999 fits the 24-bit field.
    Write24(block_ + kGold, static_cast<uint32_t>(std::min<uint64_t>(uint64_t{GetGold()} + n, kMaxGold)));
}
void MenuGameData::SubtractGold(uint32_t n) {
    const uint32_t gold = GetGold();
    // The comparison comes first because the unsigned difference would wrap to a huge amount. The
    // cap also brings down a stored amount that was already above the limit.
    Write24(block_ + kGold, n > gold ? 0 : std::min(gold - n, kMaxGold));
}
int MenuGameData::GetStoredHours() const { return block_[kStoredHours]; }
int MenuGameData::GetStoredMinutes() const { return block_[kStoredMinutes]; }
uint32_t MenuGameData::GetSteps() const { return Read24(block_ + kSteps); }
// Reads the running clock in work RAM, whichever block is bound; the stored time above comes from
// the bound block instead.
int MenuGameData::GetLiveHours() { return wram::kPlayTimeClockHours.Get(); }
int MenuGameData::GetLiveMinutes() { return wram::kPlayTimeClockMinutes.Get(); }

void MenuGameData::TickPlayTime() {
    // One call counts one frame, and 60 frames make a second. Each carry goes on to the next unit
    // only when the lower one is full, so most calls write just the frame cell.
    int frames = wram::kPlayTimeClockFrames.Get() + 1;
    if (frames >= 60) {
        frames = 0;
        int seconds = wram::kPlayTimeClockSeconds.Get() + 1;
        if (seconds >= 60) {
            seconds = 0;
            int hours = wram::kPlayTimeClockHours.Get();
            // At 99 hours the minutes no longer advance, while frames and seconds go on cycling. A
            // clock that runs up to the limit therefore stays at 99:00.
            if (hours < 99) {
                int minutes = wram::kPlayTimeClockMinutes.Get() + 1;
                if (minutes >= 60) {
                    minutes = 0;
                    wram::kPlayTimeClockHours.Set(++hours);
                }
                wram::kPlayTimeClockMinutes.Set(minutes);
            }
        }
        wram::kPlayTimeClockSeconds.Set(seconds);
    }
    wram::kPlayTimeClockFrames.Set(frames);
}

void MenuGameData::TickTimers() {
    for (int n = 0; n < kTimers; ++n) {
        const uint32_t t = TimerAt(n);
        const uint16_t count = EmuMapRead16(t + 1);
        // Only a timer with bit 4 set counts down. The test for 0 stops the count from wrapping to
        // 0xFFFF, and the flag stays set at 0, which is how IsTimerExpired can tell an elapsed
        // timer from an inactive one.
        if ((EmuMapRead8(t) & 0x10) && count != 0) EmuMapWrite16(t + 1, count - 1);
    }
}

bool MenuGameData::IsTimerExpired(int n) { return MenuIsTimerActive(n) && GetTimerCount(n) == 0; }
int MenuGameData::GetTimerCount(int n) { return n >= 0 && n < kTimers ? EmuMapRead16(TimerAt(n) + 1) : 0; }

// ---- party -----------------------------------------------------------------------------------

const uint8_t* MenuGameData::GetPartyBytes() const { return block_ + kPartyBytes; }
// Changes only which party GetPartyMembers picks out; the characters' own party bytes keep their
// numbers.
void MenuGameData::SetPartyNumber(int p) { block_[kPartyNumber] = static_cast<uint8_t>(p); }

int MenuGameData::GetPartyMembers(uint8_t out[4]) {
    std::memset(out, kMenuNoCharacter, 4);
    int count = 0;
    const int party = block_[kPartyNumber];
    for (int c = 0; c < kMenuCharacters; ++c) {
        const int b = block_[kPartyBytes + c];
        // Party byte: bits 0-2 party number, bits 3-4 position, bit 5 row, bit 6 must be set for
        // the character to count. Example: 0x51 is party 1, position 2.
        int number = b & 7;
        // Number 4 is treated as party 3, so characters stored with either number appear together.
        if (number == 4) number = 3;
        if (!(b & 0x40) || number != party) continue;
        const int position = b >> 3 & 3;
        // If two characters claim the same position, the later one replaces the earlier in the
        // list and the position is counted once.
        if (out[position] == kMenuNoCharacter) ++count;
        out[position] = static_cast<uint8_t>(c);
    }
    return count;
}

int MenuGameData::GetPartyMember(int position) {
    if (position < 0 || position > 3) return kMenuNoCharacter;
    uint8_t members[4];
    GetPartyMembers(members);
    return members[position];
}

void MenuGameData::SwapPartyPositions(int p, int q) {
    if (p < 0 || p > 3 || q < 0 || q > 3) return;
    uint8_t members[4];
    // Both members are looked up before either byte changes. A lookup after the first move would
    // find two characters on the same position.
    GetPartyMembers(members);
    auto place = [&](int c, int position) {
        if (c == kMenuNoCharacter) return;
        uint8_t& b = block_[kPartyBytes + c];
        // Only the position bits are replaced, so party number and row move along with the
        // character: 0x51 put on position 0 becomes 0x41. An empty position needs no write, which
        // lets a member move to a free place.
        b = static_cast<uint8_t>((b & ~0x18) | position << 3);
    };
    place(members[p], q);
    place(members[q], p);
    // The cursor memory keeps three bytes per position from byte 7 on, so position 2 has bytes
    // 13-15. They are exchanged too, so that each character keeps its own remembered cursor.
    for (int i = 0; i < 3; ++i) std::swap(cursorMemory_[7 + 3 * p + i], cursorMemory_[7 + 3 * q + i]);
}

void MenuGameData::ToggleRow(int position) {
    const int c = GetPartyMember(position);
    if (c != kMenuNoCharacter) block_[kPartyBytes + c] ^= 0x20;
}

int MenuGameData::FindPartySlotWithStatus(int mask) {
    uint8_t members[4];
    GetPartyMembers(members);
    int lowest = kMenuNoCharacter;
    for (int position = 0; position < 4; ++position) {
        if (members[position] == kMenuNoCharacter) continue;
        if (lowest == kMenuNoCharacter) lowest = position;
        const int status = MenuCharacterRef(Record(members[position])).GetStatusWord();
        // A member with status bit 7 is passed over unless the mask asks for that bit, even if
        // another wanted status is present.
        if ((status & 0x80) && !(mask & 0x80)) continue;
        if (status & mask) return position;
    }
    // Without a match the answer is the lowest occupied position, or 255 for an empty party. The
    // caller cannot tell this fallback from a real match.
    return lowest;
}

// ---- learned abilities and magic ---------------------------------------------------------------

const uint8_t* MenuGameData::GetSpellLearnTable(int actor) const {
    // Only the end of the block is checked. Actor 29's table ends at 2537 and still fits; actor
    // 30's would end at 2601 and gives null.
    if (actor < 0 || kSpellTables + kSpellTableSize * (actor + 1) > kMenuGameBlockSize) return nullptr;
    return block_ + kSpellTables + kSpellTableSize * actor;
}

int MenuGameData::GetSpellUsability(int entry, int spell) {
    // Answers: 3 not learned or invalid, 2 partly learned (a table value other than 0 and 255), 1
    // learned but not castable now, 0 castable.
    if (!ValidEntry(entry) || spell < 0 || spell >= kSpellCount) return 3;
    MenuCharacterRef member(Record(entry));
    const uint8_t* table = GetSpellLearnTable(member.GetActor());
    if (table == nullptr || table[spell] == 0) return 3;
    if (table[spell] != 255) return 2;
    const SpellDataRef data(spell);
    const int status = member.Record()[kRecStatus];
    if (!data.IsUsableInField()) return 1;
    // Any of the status bits 0xC2 rules out every spell; bit 0x20 rules out all but spell 35.
    if ((status & 0xC2) || ((status & 0x20) && spell != 35)) return 1;
    if (spell == 42 && TestRequestFlags(0x02) == 0) return 1;
    int cost = data.GetMpCost();
    // Byte 55 below is valid only after this call. It also leaves the shared stat block filled for
    // this character, so stats read earlier for another one are gone.
    ComputeCharacterStats(entry);
    const MenuStatBlock stats;
    // Bit 6 wins over bit 5: it makes the cost 1, while bit 5 alone halves it rounding up, so 25
    // becomes 13.
    if (stats.Byte(55) & 0x40)
        cost = 1;
    else if (stats.Byte(55) & 0x20)
        cost = (cost + 1) / 2;
    return member.GetMp() < cost ? 1 : 0;
}

bool MenuGameData::CanUseMagic(int entry) {
    if (!ValidEntry(entry)) return false;
    const int actor = MenuCharacterRef(Record(entry)).GetActor();
    // Actors above 13 are refused before anything else. For the others one fully learned spell
    // (255) is enough, or any of the 32 phantom beasts, whichever character is asked about; actor
    // 12 passes even without these.
    if (actor > 13) return false;
    const uint8_t* table = GetSpellLearnTable(actor);
    if (table != nullptr && std::find(table, table + kSpellCount, 255) != table + kSpellCount) return true;
    for (int n = 0; n < 32; ++n)
        if (HasPhantomBeast(n)) return true;
    return actor == 12;
}

bool MenuGameData::HasPhantomBeast(int n) {
    if (n < 0 || n / 8 >= kSaveFlagBlockSize) return false;
    // The live bits have their own place in work RAM outside the game block, while a save copy
    // carries them in the flag block behind it. Beast 9 is bit 1 of byte 1 in both.
    if (IsLiveBlock()) return EmuMapRead8(wram::kPhantomBeastBits + static_cast<uint32_t>(n / 8)) >> (n % 8) & 1;
    return block_[kSaveFlagBlock + n / 8] >> (n % 8) & 1;
}

uint8_t MenuGameData::GetLearnedFlagsAt1783() { return block_[kLearned1783]; }
uint8_t MenuGameData::GetLearnedFlagsAt1832() { return block_[kLearned1832]; }
uint8_t MenuGameData::GetLearnedFlagsAt1868() { return block_[kLearned1868]; }
uint8_t MenuGameData::GetStateByte1782() const { return block_[kStateByte1782]; }

bool MenuGameData::IsSpellAbilityLearned(int n) {
    n &= 0xFF;
    return block_[kSpellAbilities + ((n >> 3) & 31)] >> (n & 7) & 1;
}

bool MenuGameData::IsListAbilityLearned(int n) {
    // Masking turns a negative number into a large one, which BitOf then rejects: -1 becomes 65535
    // and answers false.
    return BitOf(block_, kListAbilities, n & 0xFFFF, kListAbilityCount / 8);
}
// The limit is the end of the block, not the start of the next field: n 464 here is the same bit
// as n 0 of TestFlagAt2234.
bool MenuGameData::TestFlagAt2176(int n) { return BitOf(block_, kFlags2176, n, kMenuGameBlockSize - kFlags2176); }
bool MenuGameData::TestFlagAt2234(int n) { return BitOf(block_, kFlags2234, n, kMenuGameBlockSize - kFlags2234); }

bool MenuGameData::HasCommand(int entry, int b) {
    // Indices 0 and 1 both look for command 2; they differ only for entry 12, which index 0
    // refuses.
    static constexpr uint8_t kCommands[8] = {2, 2, 7, 10, 12, 16, 19, 0};
    if (!ValidEntry(entry) || b < 0 || b >= 8) return false;
    if (b == 0 && entry == 12) return false;
    const MenuCharacterRef member(Record(entry));
    for (int i = 0; i < 4; ++i)
        if (member.GetCommand(i) == kCommands[b]) return true;
    return false;
}

int MenuGameData::GetEffectiveCommand(int entry, int command) {
    if (!ValidEntry(entry)) return 255;
    // First a command whose condition fails turns into 255, then equipment-dependent replacements
    // are applied to the result. Commands without a case are available at all times.
    bool available = true;
    switch (command) {
    case 2: available = CanUseMagic(entry); break;
    case 3: available = (wram::kBattleTimerStatus.Get() & 0x04) != 0; break;
    case 17: available = (wram::kBattleByte4.Get() & 0x04) != 0; break;
    case 19: available = GetLearnedFlagsAt1868() != 0; break;
    default: break;
    }
    if (!available) command = 255;
    ComputeCharacterStats(entry);
    const int bits = MenuStatBlock().Byte(54);
    for (int i = 0; i < 5; ++i) {
        // Bits 6 down to 2 of stat byte 54 switch on table rows 0 to 4. The loop ends at the first
        // row that fits, so a replacement is not itself replaced by a later row.
        if (!(bits >> (6 - i) & 1)) continue;
        if (command == MenuRomByte(kMenuCommandsReplaced + static_cast<uint32_t>(i))) {
            command = MenuRomByte(kMenuCommandReplacements + static_cast<uint32_t>(i));
            break;
        }
    }
    return command;
}

// ---- characters and the game's rules ---------------------------------------------------------

uint32_t MenuGameData::GetExpToNextLevel(const uint8_t* record) {
    if (record == nullptr) return 0;
    const int level = record[kRecLevel];
    if (level >= kMaxLevel) return 0;
    // The table holds the step for each level divided by 8, so the total for the next level is
    // eight times the sum of the first `level` entries. If those add up to 100, 800 is needed, and
    // a character with 650 lacks 150.
    uint32_t sum = 0;
    for (int i = 0; i < level; ++i) sum += static_cast<uint32_t>(MenuRomHalf(kMenuExperienceTable + 2u * static_cast<uint32_t>(i)));
    const uint32_t need = 8 * sum;
    const uint32_t exp = Read24(record + kRecExperience);
    // Experience already at or beyond the need answers 0 instead of wrapping below zero.
    return need > exp ? need - exp : 0;
}

// Only id 41 can answer true. The bit tested is the same one that TestFlagAt2234 reads for n 31.
bool MenuGameData::IsCharacterOpponent(int id) const { return id == 41 && (block_[kOpponentFlag] & 0x80) != 0; }

int MenuGameData::GetMapId() const {
    if (IsLiveBlock()) return wram::kFieldMapNumber.Get() & 0x1FF;
    // The map number has nine bits: the low byte first, then bit 0 of the next byte as bit 8.
    // Bytes 0x2C and 0x01 give 300.
    return block_[kSavedMap] | (block_[kSavedMap + 1] & 1) << 8;
}

int MenuGameData::GetLibrarySlot() {
    const int slot = wram::kCurrentMusic.Get();
    return slot == 255 ? 0xFFFF : slot;
}

void MenuGameData::ComputeCharacterStats(int entry) {
    if (!ValidEntry(entry)) return;
    // The hook overwrites the one shared stat block, so read it before computing another
    // character.
    MenuGameDataGetHooks().calcStats(entry);
}

void MenuGameData::CastSpellInField(int caster, int target, int spell, int extra) {
    if (!ValidEntry(caster) || !ValidEntry(target)) return;
    // Must come first: it fills the stat block from which the next line copies, and would
    // otherwise leave another character's stats in place. The castSpell hook receives only target
    // and spell, so the caster counts through this block. GetSpellUsability is not consulted here.
    ComputeCharacterStats(caster);
    EmuMapWrite8(kStatBlock + 14, EmuMapRead8(kStatBlock));
    EmuMapWrite8(kStatBlock + 15, Record(caster)[kRecLevel]);
    // The target's status is split: its low byte goes to the first byte of one copy, its high byte
    // to the second byte of the other. Both must be in place before the hook runs.
    EmuMapWrite8(wram::btl::kStatusCopy1.address, Record(target)[kRecStatus]);
    EmuMapWrite8(wram::btl::kStatusCopy2.address + 1, Record(target)[kRecStatus + 1]);
    wram::btl::kSplitFlag.Set(extra);
    MenuGameDataGetHooks().castSpell(target, spell);
}

void MenuGameData::RefreshCharacter(int entry) {
    if (!ValidEntry(entry)) return;
    ComputeCharacterStats(entry);
    const MenuStatBlock stats;
    MenuCharacterRef member(Record(entry));
    uint16_t status = member.GetStatusWord();
    // Of the bits in stat byte 50 only 0, 2 and 5 can clear a status here.
    status = static_cast<uint16_t>(status & ~(stats.Byte(50) & 0x25));
    // With bit 0 of stat byte 52 set, status bits 9-13 are cleared and bits 8 and 15 set. Without
    // it, a status that still has bit 8 loses bits 8-13 and 15: 0x8104 becomes 0x0004.
    if (stats.Byte(52) & 1)
        status = static_cast<uint16_t>((status & 0xC1FF) | 0x8100);
    else if (status & 0x100)
        status &= 0x40FF;
    member.SetStatusWord(status);
    // Adding 0 still applies the cap, so 1300 HP with a maximum of 1250 become 1250.
    member.AddHp(0);
    member.AddMp(0);
}

int MenuGameData::UnequipSlot(int entry, int type) {
    if (!ValidEntry(entry) || type < 0 || type > 5) return 0;
    MenuCharacterRef member(Record(entry));
    const int item = member.GetEquip(type);
    if (item == kMenuEmptyItem) return 0;
    // An item the inventory cannot take stays worn rather than being lost.
    if (AddItem(item, 1) != 0) return 0;
    // The slot is emptied only after the inventory has taken the item. With 99 already held,
    // AddItem answers -1 and leaves the count at 99, so the item stays worn. Stats and status are
    // not renewed here; that is RefreshCharacter's work.
    member.SetEquip(type, kMenuEmptyItem);
    return 1;
}

extern "C" {

int MenuIsTimerActive(int n) { return n >= 0 && n < kTimers ? EmuMapRead8(TimerAt(n)) >> 4 & 1 : 0; }

int MenuTestCharacterFlag(int n) { return n >= 0 && n < 14 ? wram::kStoredCharacterMaskA.Get() >> n & 1 : 0; }

// Unlike CastSpellInField, this computes no stats before calling the hook, and an invalid target
// does nothing.
void MenuUseItemInField(int target, int item) {
    if (!ValidEntry(target)) return;
    MenuGameDataGetHooks().useItem(target, item);
}

}  // extern "C"
