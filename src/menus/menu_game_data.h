// The menus' game-data view: their one window on the game's state, either the live
// game block (work RAM 0x02001600-0x02001FFF with the live parameter record) or a save
// slot's copy bound for a while. Created on first use, deleted by Release.
#pragma once

#include <cstdint>

class MenuGameData {
public:
    // The view, created and loaded from the live game state on first use; null only
    // when it cannot be made (callers test for null).
    static MenuGameData* Get();
    // When the view exists: copies its cursor memory back to work RAM when that
    // setting is on, then deletes it. Nothing otherwise.
    static void Release();
    // Byte `offset` of the view's record, or -1 when the view does not exist (this
    // call does not create it). The fade controls read byte 787.
    static int PeekByte(int offset);

    // Binds a 2560-byte game block (null: the live block) and a 1552-byte parameter
    // record (null: the live one) and decodes the configuration from them.
    void Load(uint8_t* block, uint8_t* record);

    // The decoded window-colour setting (0 to 31).
    uint8_t GetWindowColour();
    uint32_t GetGold();                 // 24-bit money of the bound block (offsets 608-610)
    uint8_t GetLearnedFlagsAt1783();
    uint8_t GetLearnedFlagsAt1832();
    bool IsListAbilityLearned(int n);   // bit n of the 256-bit set at offset 1836
    bool IsSpellAbilityLearned(int n);  // bit n of the 24-bit set at offset 1833
    bool HasPhantomBeast(int n);
    // Searches inventory positions 287 down to 0 for an item id; false when missing
    // (the position is then the last empty position met, or -1).
    bool FindItem(int item, int* position);
};
