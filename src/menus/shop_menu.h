// The shop menu (menu id 14) as the touch shop screen sees its record.
#pragma once

#include <cstdint>

class cShopMenu {
public:
    // The shop's title table: entries 12 bytes apart, the first 16-bit word of each a
    // message id; null when the menu has none.
    const uint8_t* TitleTable() const;
};
