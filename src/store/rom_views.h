// Small views over the game's constant tables in the ROM image (items, spells, phantom
// beasts, actors, shops, the colosseum) and the rules that turn a game id into the
// message id of its name or help line. A view resolves its record once; a record that
// does not lie whole inside the image reads as zeros.
#pragma once

#include <cstdint>

// A record of `size` bytes at an emulated ROM address.
class MenuRomRecord {
public:
    MenuRomRecord(uint32_t address, uint32_t size);
    int Byte(uint32_t offset) const;  // 0 beyond the record or when it is not in the image
    bool Valid() const { return bytes_ != nullptr; }

private:
    const uint8_t* bytes_ = nullptr;
    uint32_t size_ = 0;
};

// 0x0862CC64 + 30 id
class ItemDataRef {
public:
    explicit ItemDataRef(int id);
    int GetKind() const { return record_.Byte(0) & 15; }  // equip slot kind (bits 0-3)
    int GetMask() const { return record_.Byte(1) | record_.Byte(2) << 8; }
    int GetRating() const { return record_.Byte(20); }
    int GetFlags19() const { return record_.Byte(19); }
    int GetByte21() const { return record_.Byte(21); }
    int GetByte26() const { return record_.Byte(26); }
    // Any byte of the record (the battle lists read their flags and target byte here).
    int GetByte(int offset) const { return offset >= 0 ? record_.Byte(static_cast<uint32_t>(offset)) : 0; }
    bool IsTwoHandable() const;
    bool IsWeaponLike() const { return (record_.Byte(0) & 3) == 1; }
    int GetPrice() const { return record_.Byte(28) | record_.Byte(29) << 8; }  // the base price
    int GetNameMessageId() const { return id_ + 378; }
    int GetHelpMessageId() const { return id_ + 1529; }
    // The item's text of the handheld-style item menu.
    int GetMenuMessageId() const {
        return id_ < 239 ? id_ + 1742 : id_ < 250 ? id_ + 1741 : id_ < 252 ? id_ + 1739 : id_ + 1737;
    }

private:
    int id_;
    MenuRomRecord record_;
};

// 0x0862AB3C + 12 n: the 12-character texts of the ability lists.
class RomText12Ref {
public:
    // The address of text record n (its 12 bytes lie in the ROM image), or 0 outside it.
    static uint32_t GetText(int n);
};

// 0x0862BC34 + 14 id
class SpellDataRef {
public:
    explicit SpellDataRef(int id);
    bool IsUsableInField() const { return record_.Byte(3) & 1; }
    int GetMpCost() const { return record_.Byte(5); }
    // Byte 0 bit 0x20: the spell may target the whole party.
    bool CanTargetAll() const { return (record_.Byte(0) & 0x20) != 0; }
    int GetNameMessageId() const;
    int GetHelpMessageId() const;
    int GetExtraMessageId() const;

private:
    int id_;
    MenuRomRecord record_;
};

// 0x0862CA34 + 14 id, teaching record 0x0862A480 + 11 id
class PhantomBeastDataRef {
public:
    explicit PhantomBeastDataRef(int id);
    // Spell i (0-4) the beast teaches, 255 none.
    int GetTaughtSpell(int i) const { return teaching_.Valid() ? teaching_.Byte(1 + 2 * i) : 255; }
    // The learn rate of taught spell i (0-4).
    int GetTeachRate(int i) const { return i >= 0 && i < 5 ? teaching_.Byte(2 * i) : 0; }
    int GetBonus() const { return teaching_.Valid() ? teaching_.Byte(10) : 255; }
    int GetMpCost() const { return record_.Byte(5); }
    int GetNameMessageId() const;
    int GetHelpMessageId() const;
    int GetBonusMessageId() const { return teaching_.Byte(10) + 1481; }
    int GetBonusNameMessageId() const { return teaching_.Byte(10) + 1956; }

private:
    int id_;
    MenuRomRecord record_;
    MenuRomRecord teaching_;
};

// 0x0862ACAC + 22 actor
class ActorDataRef {
public:
    explicit ActorDataRef(int actor);
    int GetDefaultCommand(int i) const { return record_.Byte(2 + i); }

private:
    MenuRomRecord record_;
};

// 0x0862A000 + 9 shop
class ShopDataRef {
public:
    explicit ShopDataRef(int shop);
    int GetKind() const { return record_.Byte(0); }
    int GetItem(int i) const { return i >= 0 && i < 8 ? record_.Byte(1 + i) : 255; }

private:
    MenuRomRecord record_;
};

// 0x0862A618 + 4 id (the wagered item)
class ColosseumEntryRef {
public:
    explicit ColosseumEntryRef(int id);
    int GetOpponent() const;
    int GetPrize() const;
    int IsPrizeHidden() const { return record_.Byte(3); }

private:
    int id_;
    MenuRomRecord record_;
};

// A node of a constant parameter tree of the menus.
struct MenuParamNode {
    MenuParamNode(uint16_t nodeId, const void* nodeData) : id(nodeId), data(nodeData) {}
    uint16_t id;
    const void* data;
    uint32_t index = 0;
};

inline constexpr uint32_t kMenuWindowPalettes = 0x086ED1B0;
inline constexpr uint32_t kMenuExperienceTable = 0x0862ABC8;
inline constexpr uint32_t kMenuCommandsReplaced = 0x08710B80;
inline constexpr uint32_t kMenuCommandReplacements = 0x08710B85;
inline constexpr uint32_t kMenuOptimumExcludedItems = 0x0862AB9C;
inline constexpr uint32_t kMenuCharacterMasks = 0x08710984;

int MenuPhantomBeastFromOrder(int n);
int MenuPhantomBeastAtOrder(int i);
inline int MenuCommandNameId(int c) { return c + 346; }
inline int MenuAbilityNameMessageId1854(int n) { return n + 1854; }
inline int MenuAbilityHelpMessageId1862(int n) { return n + 1862; }
inline int MenuMessageId1870(int n) { return n + 1870; }
int MenuLevelTextMessageId(int n);
int MenuClassTitleMessageId(int g);
int MenuCommandFlag(int c);
inline uint32_t MenuPortraitTiles(int p) { return 0x085FE83E + 800u * static_cast<uint32_t>(p); }
inline uint32_t MenuPortraitPalette(int p) { return 0x085FE55E + 32u * static_cast<uint32_t>(p); }
inline uint32_t MenuWindowPalette(int s) { return kMenuWindowPalettes + 32u * static_cast<uint32_t>(s); }
// A byte or a little-endian halfword of the ROM image; 0 outside it.
int MenuRomByte(uint32_t address);
int MenuRomHalf(uint32_t address);
