// The configuration reset: the live configuration bytes and the record's option bytes
// take the defaults, and the view is released.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/param_record.h"
#include "machine/memory_map.h"
#include "menus/menu_config.h"
#include "menus/menu_game_data.h"
#include "menu_fixture.h"

namespace config_menu_test {
namespace {

using ConfigResetTest = MenuTest;

TEST_F(ConfigResetTest, TheDefaultsReachTheLiveBytesAndTheRecord) {
    EmuMapWrite8(0x02001D4D, 0x85);  // Active, battle speed 5, message speed 0
    EmuMapWrite8(0x02001D4E, 0xBF);  // gauge off, remove all, pattern 31
    EmuMapWrite8(0x02001D4F, 0x01);  // 4 directions
    cMobileAdditionalParam::GetInstance()->Options().SetMusicVolume(2);
    MenuResetConfig(-1);
    EXPECT_EQ(MenuGameData::PeekByte(787), -1) << "the view is released";
    // Wait, battle speed 2, message speed 2; remember; 8 directions.
    EXPECT_EQ(EmuMapRead8(0x02001D4D) & 0x7F, 0x2A);
    EXPECT_EQ(EmuMapRead8(0x02001D4E), 0x40);
    EXPECT_EQ(EmuMapRead8(0x02001D4F) & 0x80, 0x80);
    EXPECT_EQ(cMobileAdditionalParam::GetInstance()->Options().GetMusicVolume(), 0);
}

}  // namespace
}  // namespace config_menu_test
