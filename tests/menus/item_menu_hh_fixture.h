// The handheld-style item menu's test fixture: three party members (positions 0, 1
// and 3, 100 HP each), item names as glyphs, the ROM image in a sandbox, and the menu
// stepped with keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/save/save_packing.h"
#include "machine/memory_map.h"
#include "menus/item_menu_hh.h"
#include "menus/sprite_objects.h"
#include "handheld_keypad.h"
#include "menu_text_font.h"
#include "store/rom_views.h"
#include "support/rom_image.h"

namespace item_menu_hh_fixture {

using menu_text_font::Drawn;

// One bit per key, in the order of the GBA key register; Select (4) and Start (8) are left out.
constexpr uint32_t kA = 1, kB = 2, kRight = 16, kLeft = 32, kUp = 64, kDown = 128, kR = 256, kL = 512;
constexpr uint32_t kItems = 0x0862CC64;
constexpr uint32_t kColosseum = 0x0862A618;
// The tests set this byte to allow or refuse request items; confirming a wager overwrites it with
// 0, or 1 for a character opponent.
constexpr uint32_t kRequestOperand = 0x02000201;
constexpr uint32_t kBg0vofs = 0x04000012;

// The name of item i is glyph NameGlyph(i).
inline int NameGlyph(int item) { return 20 + item % 300; }

class ItemMenuHhTest : public HandheldMenuTest<cItemMenuHh> {
protected:
    void SetUp() override {
        HandheldMenuTest::SetUp();
        // Byte 0 holds the actor, so all 16 records are blanked before three get one.
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        for (int c = 0; c < 3; ++c) {
            RecordOf(c)[0] = static_cast<uint8_t>(c);
            // Leaves position 2 as a gap that member cursors must skip: Left from 0 lands on 3.
            Join(c, c == 2 ? 3 : c);  // positions 0, 1 and 3
            Put16(RecordOf(c) + 11, 100);  // maximum HP 100
            Put16(RecordOf(c) + 9, 100);
        }
        menu_text_font::Strings texts = {{275, {275}}, {298, {298}}, {9, {9}}};
        // Names take glyphs 20 to 319, so the picture tests' labels start at 320.
        for (int i = 0; i < 300; ++i) texts[ItemDataRef(i).GetNameMessageId()] = {static_cast<uint32_t>(NameGlyph(i))};
        ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
    }
    void TearDown() override {
        HandheldMenuTest::TearDown();
        menu_text_font::UnregisterText();
    }
    // Item records are 30 bytes apart: item 100 starts 3000 bytes past kItems.
    static void Item(int id, int byte0) { RomImageSandbox::At(kItems + 30u * id) = static_cast<uint8_t>(byte0); }
    static void ItemByte(int id, int k, int v) { RomImageSandbox::At(kItems + 30u * id + k) = static_cast<uint8_t>(v); }
    // Operand 0 opens the item list, 1 the wager list. Set inventory and ROM bytes first, because
    // the opening frame already draws from them.
    void Open(int operand = 0) {
        menu_ = std::make_unique<cItemMenuHh>(operand);
        Frame(0);
    }
    static std::vector<Drawn> Text() { return menu_text_font::ScanGlyphs(MenuHandheldTextTiles(), 32, 21); }
    static std::vector<Drawn> Header() { return menu_text_font::ScanGlyphs(cMenuStringItemHh::HeaderCanvas(), 32, 5); }
    // Needs the exact position; -1 means not drawn there, since 0 is a valid colour set.
    static int ColourAt(const std::vector<Drawn>& drawn, int code, int x, int y) {
        for (const Drawn& d : drawn)
            if (d.code == code && d.x == x && d.y == y) return d.colourSet;
        return -1;
    }
    static bool Has(const std::vector<Drawn>& drawn, int code) {
        for (const Drawn& d : drawn)
            if (d.code == code) return true;
        return false;
    }
    // Refers to the live object, so call it only after Open.
    const cAobAnmSys::Object& Obj(int e) { return M().sprites->objects[e]; }

    RomImageSandbox rom_;
};

}  // namespace item_menu_hh_fixture
