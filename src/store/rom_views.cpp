// The menus' views over the ROM image's constant tables and the message-id rules.
#include "store/rom_views.h"

#include "machine/memory_map.h"

namespace {

constexpr uint32_t kItemRecords = 0x0862CC64;
constexpr uint32_t kSpellRecords = 0x0862BC34;
constexpr uint32_t kBeastRecords = 0x0862CA34;
constexpr uint32_t kBeastTeaching = 0x0862A480;
constexpr uint32_t kActorRecords = 0x0862ACAC;
constexpr uint32_t kShopRecords = 0x0862A000;
constexpr uint32_t kColosseumRecords = 0x0862A618;
constexpr uint32_t kBeastOrder = 0x0862CC40;
constexpr int kBeastOrderCount = 33;
constexpr uint32_t kCommandRecords = 0x0862A5D8;

// By a character's picture index: the class title shown for it.
constexpr uint8_t kMenuClassTitleTable[23] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                              12, 13, 17, 16, 15, 14, 16, 16, 16, 16, 16};

// Item 2 lies at 0x0862CC64 + 60 = 0x0862CCA0. Negative ids must be caught before this, since the
// cast would make them huge.
uint32_t At(uint32_t table, uint32_t size, int id) { return table + size * static_cast<uint32_t>(id); }

}  // namespace

MenuRomRecord::MenuRomRecord(uint32_t address, uint32_t size) {
    // Only records lying whole inside the image are read.
    if (address < kEmuRomBase || address - kEmuRomBase > kEmuRomSize || kEmuRomSize - (address - kEmuRomBase) < size) return;
    bytes_ = EmuMemory::Rom() + (address - kEmuRomBase);
    size_ = size;
}

// A refused record and an offset past its end both read as 0, so the callers need no check of
// their own.
int MenuRomRecord::Byte(uint32_t offset) const { return bytes_ != nullptr && offset < size_ ? bytes_[offset] : 0; }

int MenuRomByte(uint32_t address) { return MenuRomRecord(address, 1).Byte(0); }
int MenuRomHalf(uint32_t address) {
    const MenuRomRecord r(address, 2);
    return r.Byte(0) | r.Byte(1) << 8;
}

ItemDataRef::ItemDataRef(int id) : id_(id), record_(id < 0 ? 0 : At(kItemRecords, 30, id), 30) {}

// The low two bits must be exactly 1, so a value of 3 fails even with bit 0x40 set in byte 19.
bool ItemDataRef::IsTwoHandable() const { return (record_.Byte(0) & 3) == 1 && (record_.Byte(19) & 0x40) != 0; }

SpellDataRef::SpellDataRef(int id) : id_(id), record_(id < 0 ? 0 : At(kSpellRecords, 14, id), 14) {}

// The names lie in three message runs: spell 53 gives 720, 54 gives 2648, 138 gives 2732 and 139
// gives 2010.
int SpellDataRef::GetNameMessageId() const {
    if (id_ < 54) return id_ + 667;
    return id_ <= 138 ? id_ + 2594 : id_ + 1871;
}

int SpellDataRef::GetHelpMessageId() const {
    if (id_ < 54) return id_ + 1800;
    return id_ <= 138 ? id_ + 2601 : id_ + 1366;
}

int SpellDataRef::GetExtraMessageId() const {
    switch (id_) {
    case 34: return 1992;
    case 35: return 1993;
    case 44: return 1994;
    // Spell 45 gives 1995, following on from the three cases above; 0 means no message.
    default: return id_ >= 45 ? id_ + 1950 : 0;
    }
}

PhantomBeastDataRef::PhantomBeastDataRef(int id)
    : id_(id), record_(id < 0 ? 0 : At(kBeastRecords, 14, id), 14), teaching_(id < 0 ? 0 : At(kBeastTeaching, 11, id), 11) {}

int PhantomBeastDataRef::GetNameMessageId() const { return id_ < 27 ? id_ + 721 : id_ + 2624; }

int PhantomBeastDataRef::GetHelpMessageId() const {
    if (id_ >= 27) return id_ + 2631;
    // These texts follow the display order, not the id: an order byte of 5 gives 4, so message
    // 1896.
    return 1892 + MenuPhantomBeastAtOrder(id_ < 0 ? 0 : id_);
}

ActorDataRef::ActorDataRef(int actor) : record_(actor < 0 ? 0 : At(kActorRecords, 22, actor), 22) {}

// The mask keeps the number in 0 to 255, so no test for negatives is needed.
ShopDataRef::ShopDataRef(int shop) : record_(At(kShopRecords, 9, shop & 0xFF), 9) {}

ColosseumEntryRef::ColosseumEntryRef(int id) : id_(id), record_(id < 0 ? 0 : At(kColosseumRecords, 4, id), 4) {}

// From id 256 on, byte 1 carries the high bits of two numbers, its upper half for the opponent and
// its lower half for the prize. Bytes 0x2C and 0x10 give opponent 0x12C, 300.
int ColosseumEntryRef::GetOpponent() const {
    if (id_ < 256) return record_.Byte(0);
    return record_.Byte(0) | (record_.Byte(1) >> 4) << 8;
}

int ColosseumEntryRef::GetPrize() const {
    if (id_ < 256) return record_.Byte(2);
    return record_.Byte(2) | (record_.Byte(1) & 15) << 8;
}

// The table holds numbers plus one. A number not found answers 0, the same as a match in first
// place.
int MenuPhantomBeastFromOrder(int n) {
    for (int i = 0; i < kBeastOrderCount; ++i)
        if (MenuRomByte(kBeastOrder + static_cast<uint32_t>(i)) == n + 1) return i;
    return 0;
}

int MenuPhantomBeastAtOrder(int i) {
    if (i < 0 || i >= kBeastOrderCount) return -1;
    return MenuRomByte(kBeastOrder + static_cast<uint32_t>(i)) - 1;
}

// 2 to 5 share message 1464, and 6 goes on with 1465.
int MenuLevelTextMessageId(int n) {
    if (n <= 2) return n + 1462;
    return n <= 5 ? 1464 : n + 1459;
}

int MenuClassTitleMessageId(int g) {
    // A picture index outside the table gets the first title, message 649.
    if (g < 0 || g >= static_cast<int>(sizeof kMenuClassTitleTable)) return kMenuClassTitleTable[0] + 649;
    return kMenuClassTitleTable[g] + 649;
}

int MenuCommandFlag(int c) {
    if (c < 0 || c >= 32) return 0;
    return MenuRomByte(kCommandRecords + 2u * static_cast<uint32_t>(c)) & 1;
}

uint32_t RomText12Ref::GetText(int n) {
    const uint32_t address = 0x0862AB3C + 12u * static_cast<uint32_t>(n & 0xFF);
    // The answer is an address in the ROM image, not a host pointer, and 0 when the 12 bytes do
    // not fit inside.
    return MenuRomRecord(address, 12).Valid() ? address : 0;
}
