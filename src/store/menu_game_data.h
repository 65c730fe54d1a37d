// The menus' game-data view: their one window on the game's state, either the live
// game block (work RAM 0x02001600-0x02001FFF with the live parameter record) or a save
// slot's copy bound for a while. Created on first use, deleted by Release.
//
// Game-state block offsets (the same in the live block and in a save copy):
//      0 + 37 c  character record c (c 0-15)      592 + c  party byte of character c
//    608  money (24-bit)     611, 612  stored play time    614  steps (24-bit)
//    617 + 64 a  spell-learning table of actor a            1781  current party number
//   1783, 1832, 1868  learned flags of three eight-entry ability lists
//   1833  24-bit learned set      1836  256-bit learned set
//   1869-1871, 1876  configuration bytes 0-3     1877  text colour    1879  window colours
//   1991  extra configuration byte    2176, 2234  flag arrays    2237  opponent flag
//   2404, 2405  a save copy's map number; 2560 a save copy's flag block
// Character record: 0 actor, 1 picture, 2-7 name, 8 level, 9-10 HP, 11-12 HP base and
// boost, 13-14 MP, 15-16 MP base and boost, 17-19 experience, 20-21 status, 22-25
// commands, 30 phantom beast, 31-36 the six equipment slots.
#pragma once

#include <cstdint>

#include "common/hook.h"

inline constexpr int kMenuCharacters = 16;
inline constexpr int kMenuRecordSize = 37;
inline constexpr int kMenuGameBlockSize = 2560;
inline constexpr int kMenuOptionCount = 16;
inline constexpr int kMenuCursorMemorySize = 31;
inline constexpr int kMenuResultWords = 16;
inline constexpr int kMenuInventorySlots = 288;
inline constexpr int kMenuEmptyItem = 255;
inline constexpr int kMenuNoCharacter = 255;

// Configuration options (`MenuGameData` option numbers).
enum MenuOption : int {
    kMenuOptBattleMode = 0,
    kMenuOptBattleSpeed = 1,
    kMenuOptMessageSpeed = 2,
    kMenuOptCommandSettings = 3,
    kMenuOptTimeGauge = 4,
    kMenuOptReequip = 5,
    kMenuOptCursorMemory = 6,
    kMenuOptAutoDash = 7,
    kMenuOptMessageScript = 8,
    kMenuOptMagicOrder = 9,
    kMenuOptWindowPattern = 10,
    kMenuOptEightDirections = 11,
    kMenuOptWindowSize = 12,
    kMenuOptBattleWindow = 13,
    kMenuOptMusicVolume = 14,
    kMenuOptEffectVolume = 15,
};

// Equipment bytes: 255 empty; stored 0-230 are items 0-230, 231-254 items 256-279.
int MenuEquipByteToItem(int stored);
int MenuItemToEquipByte(int item);

// One character record of the bound block.
class MenuCharacterRef {
public:
    explicit MenuCharacterRef(uint8_t* record) : record_(record) {}
    uint8_t* Record() const { return record_; }
    int GetActor() const;
    const uint8_t* GetName() const { return record_ + 2; }  // the six name codes
    int GetGraphicIndex() const;  // 1 for actor 1, else the picture byte
    int GetLevel() const;
    int GetHp() const;
    int GetMp() const;
    int GetMaxHp() const;  // base and boost, at most 9999
    int GetMaxMp() const;  // at most 999
    // Current + delta in 16 bits; a result with bit 15 set is 0; capped at the maximum.
    void AddHp(int delta);
    void AddMp(int delta);
    uint16_t GetStatusWord() const;
    void SetStatusWord(uint16_t status);
    int GetCommand(int i) const;  // command byte i (0-3)
    int GetPhantomBeast() const;  // 255 none
    // Slot types 0-5 (bytes 31-36) as item ids (255 empty); the setters encode.
    int GetEquip(int type) const;
    void SetEquip(int type, int item);
    int GetEquip0() const { return GetEquip(0); }
    int GetEquip1() const { return GetEquip(1); }
    int GetEquip2() const { return GetEquip(2); }
    int GetEquip3() const { return GetEquip(3); }
    int GetAccessory0() const { return GetEquip(4); }
    int GetAccessory1() const { return GetEquip(5); }
    void SetEquip0(int item) { SetEquip(0, item); }
    void SetEquip1(int item) { SetEquip(1, item); }
    void SetEquip2(int item) { SetEquip(2, item); }
    void SetEquip3(int item) { SetEquip(3, item); }
    void SetAccessory0(int item) { SetEquip(4, item); }
    void SetAccessory1(int item) { SetEquip(5, item); }

private:
    uint8_t* record_;
};

// The computed-stat block at 0x020011A0 that the game's stat rule fills for one character.
class MenuStatBlock {
public:
    MenuStatBlock();
    int Byte(int offset) const;
    // The nine displayed stats (i 0-8); 4 is the battle power of both hands.
    int GetStat(int i) const;
    int GetBattlePower() const;
};

// One inventory position (0-287).
class InventorySlotRef {
public:
    explicit InventorySlotRef(int position) : position_(position) {}
    int GetItemId() const;
    int GetCount() const;
    void SetItemId(int item);
    void SetCount(int count);

private:
    int position_;
};

// Readers of the live configuration bytes for code outside the menus.
class MenuConfigRef {
public:
    static int GetOption0Bit();     // battle mode: bit 3 of configuration byte 0
    static bool IsCursorMemoryOn(); // bit 6 of byte 1
    static bool IsTimeGaugeHidden(); // bit 7 of byte 1
    static int GetWallpaper();      // bits 0-4 of byte 1
};

class MenuGameData {
public:
    // The view, created and loaded from the live game state on first use; null only
    // when it cannot be made (callers test for null).
    static MenuGameData* Get();
    // When the view exists: copies its cursor memory back to work RAM when that
    // setting is on, then deletes it. Nothing otherwise.
    static void Release();
    // Byte `offset` of the view as the game laid it out (its option bytes are 776-791,
    // so 787 is option 11), or -1 when the view does not exist or the offset is not an
    // option byte (this call does not create the view).
    static int PeekByte(int offset);

    // Binds a 2560-byte game block (null: the live block) and a 1552-byte parameter
    // record (null: the live one) and decodes the configuration from them. A bound save
    // copy is a 4 KB buffer: the block, then the slot's flag block.
    void Load(uint8_t* block, uint8_t* record);
    bool IsLiveBlock() const;
    uint8_t* Block() const { return block_; }

    // ---- request and result --------------------------------------------------------------
    // Clears the result area, reads the request type at 0x02000200 and answers its operand.
    int ReadRequest(int* operand);
    void WriteResult(int type);
    int TestRequestFlags(int mask);
    void SetRequestFlag();
    uint16_t GetResultWord(int i) const;
    void SetResultWord(int i, uint16_t value);

    // ---- configuration ---------------------------------------------------------------------
    int GetOption(int n) const;  // -1 for n outside 0-15
    void SetOption(int n, int value);
    uint8_t GetWindowColour();  // option 10, the window pattern (0-31)
    uint16_t GetTextColour() const { return textColour_; }
    uint16_t GetWindowSetColour(int set, int k) const;  // set 0-7, colour 0-6
    // Kept until StoreConfig writes them back.
    void SetTextColour(uint16_t colour) { textColour_ = colour; }
    void SetWindowSetColour(int set, int k, uint16_t colour);  // nothing outside set 0-7, colour 0-6
    // The look of a file without data: window pattern 0, white text, the seven colours
    // of window set 0 as given.
    void SetPlainWindowLook(const uint16_t* set0Colours);
    void SetDefaultConfig();
    void StoreConfig();
    void ResetCursorMemory();
    uint8_t* CursorMemory() { return cursorMemory_; }

    // ---- characters ----------------------------------------------------------------------
    // The record of entry e (0-15), or null for any other entry.
    uint8_t* Record(int entry) const;
    const char* Name(int entry) const;
    void SaveBackup(int entry);
    void RestoreBackup(int entry);

    // ---- inventory -----------------------------------------------------------------------
    // Positions 287 down to 0: the first holding the id (found), else the lowest empty
    // position (not found), or 0xFFFF when there is none.
    bool FindItemSlot(int item, int* position);
    // Adds n (signed) of an item: 0, or -1 when no slot could take it or the count was
    // capped at 99. Id 255 (an empty slot given back) changes nothing and answers 0.
    int AddItem(int item, int n);
    int GetItemCount(int item);
    void RemoveItemAt(int position, int n);
    void ClearItemSlot(int position);
    // Exchanges item id and count of two inventory positions (nothing for one outside).
    void SwapInventorySlots(int p, int q);

    // ---- money, time, timers ---------------------------------------------------------------
    uint32_t GetGold();
    void AddGold(uint32_t n);
    void SubtractGold(uint32_t n);
    int GetStoredHours() const;
    int GetStoredMinutes() const;
    uint32_t GetSteps() const;
    static int GetLiveHours();
    static int GetLiveMinutes();
    static void TickPlayTime();
    static void TickTimers();
    static bool IsTimerExpired(int n);
    static int GetTimerCount(int n);

    // ---- party -----------------------------------------------------------------------------
    const uint8_t* GetPartyBytes() const;
    void SetPartyNumber(int p);
    int GetPartyMembers(uint8_t out[4]);
    int GetPartyMember(int position);
    void SwapPartyPositions(int p, int q);
    void ToggleRow(int position);
    int FindPartySlotWithStatus(int mask);

    // ---- learned abilities and magic -------------------------------------------------------
    // The 64-byte table of an actor (0-28), null beyond the block.
    const uint8_t* GetSpellLearnTable(int actor) const;
    int GetSpellUsability(int entry, int spell);
    bool CanUseMagic(int entry);
    bool HasPhantomBeast(int n);
    uint8_t GetLearnedFlagsAt1783();
    // The 6-byte stored name of technique i (0-7), null outside.
    const uint8_t* GetTechniqueName(int i) const { return i >= 0 && i < 8 && block_ != nullptr ? block_ + 1784 + 6 * i : nullptr; }
    uint8_t GetLearnedFlagsAt1832();
    uint8_t GetLearnedFlagsAt1868();
    bool IsSpellAbilityLearned(int n);
    bool IsListAbilityLearned(int n);
    bool TestFlagAt2176(int n);
    bool TestFlagAt2234(int n);
    bool HasCommand(int entry, int b);
    int GetEffectiveCommand(int entry, int command);
    uint8_t GetStateByte1782() const;

    // ---- characters and the game's rules ---------------------------------------------------
    uint32_t GetExpToNextLevel(const uint8_t* record);
    bool IsCharacterOpponent(int id) const;
    int GetMapId() const;
    static int GetLibrarySlot();
    void ComputeCharacterStats(int entry);
    void CastSpellInField(int caster, int target, int spell, int extra);
    void RefreshCharacter(int entry);
    // 1 when the slot held an item that went back to the inventory and the slot is now
    // empty; 0 when it was empty, the type is above 5, or the inventory cannot take the
    // item (the slot then keeps it).
    int UnequipSlot(int entry, int type);

private:
    MenuGameData() = default;

    struct Entry {
        uint8_t* record = nullptr;
        const char* name = nullptr;
        uint8_t backup[kMenuRecordSize] = {};
    };

    uint8_t* block_ = nullptr;
    uint8_t* param_ = nullptr;  // the bound parameter record (1552 bytes)
    Entry entries_[kMenuCharacters];
    uint8_t options_[kMenuOptionCount] = {};
    uint16_t textColour_ = 0;
    uint16_t windowColours_[8][7] = {};
    uint8_t extraByte_ = 0;
    uint16_t result_[kMenuResultWords] = {};
    uint8_t cursorMemory_[kMenuCursorMemorySize] = {};
};

// What the view asks of the layers above the store: the sound's volumes, the renderer's
// frozen screen and the game's rules on a character. RegisterMenuHooks fills them at
// start-up (as every test program does before its tests).
struct MenuGameDataHooks {
    // The music and effect volume factors of the bound parameter record.
    Hook<void(float music, float effects)> setVolumes{"MenuGameDataHooks.setVolumes"};
    // Lets the screen frozen under a menu show again.
    Hook<void()> unfreezeScreen{"MenuGameDataHooks.unfreezeScreen"};
    // The game's rules through their bridges: the computed-stat block of character
    // `entry`; item `item` used on character `target` outside battle; spell `spell` cast
    // on character `target` (the caster's stats already computed).
    Hook<void(int entry)> calcStats{"MenuGameDataHooks.calcStats"};
    Hook<void(int target, int item)> useItem{"MenuGameDataHooks.useItem"};
    Hook<void(int target, int spell)> castSpell{"MenuGameDataHooks.castSpell"};
};
void MenuGameDataSetHooks(const MenuGameDataHooks& hooks);
const MenuGameDataHooks& MenuGameDataGetHooks();

extern "C" {
// Option n of the game-data view, -1 when there is none (this call does not create it).
int MenuGameDataConfigByte(int n);
// The type byte of the last menu request, copied by ReadRequest; the field's automatic
// save point reads and clears it.
extern uint8_t FldLastMenuType;
// Bit 4 of countdown timer n's flag byte.
int MenuIsTimerActive(int n);
// Bit n of the character flag word at 0x02001EDC for n below 14.
int MenuTestCharacterFlag(int n);
// The item-use rule outside battle on a character.
void MenuUseItemInField(int target, int item);
}
