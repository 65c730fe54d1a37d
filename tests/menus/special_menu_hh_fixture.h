// The handheld-style special menu's test fixture: three party members (positions 0-2)
// with their command bytes, texts as glyphs, the ROM image in a sandbox, and the menu
// stepped with keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "menus/special_menu_hh.h"
#include "menus/sprite_objects.h"
#include "menus/text_drawer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"
#include "handheld_keypad.h"
#include "menu_text_font.h"
#include "support/rom_image.h"

namespace special_menu_hh_fixture {

using menu_text_font::Drawn;

constexpr uint32_t kA = 1, kB = 2, kRight = 16, kLeft = 32, kUp = 64, kDown = 128, kR = 256, kL = 512;
constexpr uint32_t kSpells = 0x0862BC34;
constexpr uint32_t kBeastOrder = 0x0862CC40;
constexpr uint32_t kTimer0 = 0x02001188;
constexpr int kSpellTables = 617;

class SpecialMenuHhTest : public HandheldMenuTest<cSpecialMenuHh> {
protected:
    void SetUp() override {
        HandheldMenuTest::SetUp();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = RecordOf(c)[30] = 0xFF;
        static constexpr uint8_t kCommands[3][4] = {{2, 7, 10, 12}, {2, 16, 19, 255}, {2, 255, 255, 255}};
        for (int c = 0; c < 3; ++c) {
            RecordOf(c)[0] = static_cast<uint8_t>(c);
            RecordOf(c)[30] = 255;
            Join(c, c);
            Put16(RecordOf(c) + 11, 100);
            Put16(RecordOf(c) + 9, 100);
            for (int k = 0; k < 4; ++k) RecordOf(c)[22 + k] = kCommands[c][k];
        }
        ASSERT_TRUE(menu_text_font::RegisterTestText(Texts()));
        std::memset(MenuGameData::Get()->CursorMemory(), 0, kMenuCursorMemorySize);
    }
    void TearDown() override {
        HandheldMenuTest::TearDown();
        menu_text_font::UnregisterText();
        MenuSetKeyGlyphMap(nullptr, 0);
    }
    // Each message the tests look for draws one glyph of its own: G(m).
    // Spell s (below 54) is named by message 667 + s, beast b (below 27) by 721 + b.
    static std::vector<int> Messages() {
        std::vector<int> m = {48, 348, 353, 356, 358, 362, 280, 228, 229, 272, 61, 1854, 1855, 2678, 2679, 1039, 1040, 1041};
        for (int s = 0; s < 54; ++s) m.push_back(667 + s);
        for (int b = 0; b < 27; ++b) m.push_back(721 + b);
        m.push_back(2671);
        for (int message : {1484, 1959, 230, 231, 55}) m.push_back(message);  // a beast's bonus 3 and detail labels
        for (int message : {1039 + 254, 1039 + 255}) m.push_back(message);   // the long list's last two names
        for (int message : {213, 225, 1995}) m.push_back(message);           // the target screen's lines
        return m;
    }
    static int G(int message) {
        const std::vector<int> m = Messages();
        for (size_t i = 0; i < m.size(); ++i)
            if (m[i] == message) return 200 + static_cast<int>(i);
        return -1;
    }
    // Message 272 then inserts the drawer's name argument; character c's default name
    // (string 5093 + c) is the one name character 20 + c, so that a notice naming the
    // character by its default name shows apart from one naming it by its record.
    static menu_text_font::Strings Texts() {
        menu_text_font::Strings texts;
        for (int m : Messages()) texts[m] = {static_cast<uint32_t>(G(m))};
        texts[272].push_back(403);
        for (int c = 0; c < 16; ++c) texts[5093 + c] = {menu_text_font::kNameSetBase + 20 + static_cast<uint32_t>(c)};
        return texts;
    }
    // Record bytes 2-7 of character c: a name of six name characters (128 + k stands for
    // character k of the name set, 239 a blank).
    static void NameCodes(int c, const std::vector<uint8_t>& codes) {
        for (int i = 0; i < 6; ++i) RecordOf(c)[2 + i] = i < static_cast<int>(codes.size()) ? codes[i] : 239;
    }
    // The test font's glyphs of those name characters (blanks draw none).
    static std::vector<int> NameGlyphs(const std::vector<uint8_t>& codes) {
        std::vector<int> out;
        for (uint8_t code : codes)
            if (code != 239) out.push_back(static_cast<int>(menu_text_font::kNameSetBase) + code - 128);
        return out;
    }
    // The codes of the glyphs on the row of `code`'s glyph, right of it.
    static std::vector<int> GlyphsAfter(const std::vector<Drawn>& drawn, int code) {
        std::vector<int> out;
        const std::optional<Drawn> first = Find(drawn, code);
        if (!first) return out;
        for (const Drawn& d : drawn)
            if (d.y == first->y && d.x > first->x) out.push_back(d.code);
        return out;
    }
    void Open(uint32_t word = 0) {
        menu_ = std::make_unique<cSpecialMenuHh>(word);
        Frame(0);
    }
    static uint8_t* SpellTable(int actor) { return BlockAt(kSpellTables + 64 * actor); }
    static int LastSound() { return SndGetChannel(2)->soundId; }
    static std::vector<Drawn> Text() { return menu_text_font::ScanGlyphs(MenuHandheldTextTiles(), 32, 21); }
    static std::vector<Drawn> Canvas() {
        return menu_text_font::ScanGlyphs(EmuMemory::Vram() + 0x4000, 32, 10);
    }
    static int ColourOf(const std::vector<Drawn>& drawn, int code) {
        for (const Drawn& d : drawn)
            if (d.code == code) return d.colourSet;
        return -1;
    }
    static std::optional<Drawn> Find(const std::vector<Drawn>& drawn, int code) {
        for (const Drawn& d : drawn)
            if (d.code == code) return d;
        return std::nullopt;
    }
    const cAobAnmSys::Object& Obj(int e) { return M().sprites->objects[e]; }
    // Spell record: field use, MP cost, whole-party bit.
    static void Spell(int id, int cost, bool field = true, bool all = false) {
        RomImageSandbox::At(kSpells + 14u * id) = all ? 0x20 : 0;
        RomImageSandbox::At(kSpells + 14u * id + 3) = field ? 1 : 0;
        RomImageSandbox::At(kSpells + 14u * id + 5) = static_cast<uint8_t>(cost);
    }
    static int Mp(int c) { return RecordOf(c)[13] | RecordOf(c)[14] << 8; }
    static void SetMp(int c, int mp) {
        Put16(RecordOf(c) + 13, static_cast<uint16_t>(mp));
        Put16(RecordOf(c) + 15, 500);
    }
    // From the command list into entry `entry`'s list.
    void OpenEntry(int entry) {
        for (int i = 0; i < entry; ++i) Press(kDown);
        Press(kA);
        Frame(0);
    }

    RomImageSandbox rom_;
};

}  // namespace special_menu_hh_fixture
