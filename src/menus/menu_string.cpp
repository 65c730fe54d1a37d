// The menus' handheld-style text layer and the checked registration of its text and
// font blocks.
#include "menus/menu_string.h"

#include <cstdio>
#include <cstring>

#include "store/settings.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "store/rom_views.h"

namespace {

constexpr uint32_t kVram = 0x06000000;
constexpr uint32_t kScreenBlockBytes = 0x800;
constexpr uint32_t kCharacterBlockBytes = 0x4000;
constexpr int kMapEntries = 1024;
constexpr int kNameBytes = 6;
constexpr int kCommandListHeader = 209;

// Indexed by the kMenu... ids. The slots are filled together or cleared together, and they hold
// the caller's pointers without copying, so the registered data must outlive its use.
MenuTextBlock g_blocks[5] = {};

// A block: 4 bytes of prefix, the magic, then (fonts) the glyph height byte.
bool CheckBlock(const char* what, const uint8_t* block, uint32_t size, const char* magic, int height) {
    // A font needs a ninth byte because its glyph height is read at offset 8; a text block ends
    // its checked part with the magic at bytes 4 to 7.
    const uint32_t need = height > 0 ? 9 : 8;
    if (block == nullptr || size < need) {
        std::fprintf(stderr, "[menu] %s block of %u bytes is too short; no text blocks registered\n", what, size);
        return false;
    }
    if (std::memcmp(block + 4, magic, 4) != 0) {
        std::fprintf(stderr, "[menu] %s block does not carry \"%s\"; no text blocks registered\n", what, magic);
        return false;
    }
    if (height > 0 && block[8] != height) {
        std::fprintf(stderr, "[menu] %s block has glyphs %d pixels high, not %d; no text blocks registered\n", what,
                     block[8], height);
        return false;
    }
    return true;
}

// Missing settings count as language 0, which selects the fixed letter spacing in
// DrawCharacterName.
bool LanguageIsZero() {
    const SettingsBlock* settings = AppGetSettings();
    return settings == nullptr || settings->Language() == 0;
}

}  // namespace

bool MenuSetTextBlocks(const uint8_t* text1, uint32_t text1Size, const uint8_t* text2, uint32_t text2Size,
                       const uint8_t* font8, uint32_t font8Size, const uint8_t* font12, uint32_t font12Size,
                       const uint8_t* font6, uint32_t font6Size) {
    // The checks stop at the first bad block, so one message is printed. The 6-pixel font is
    // tested for height 8, since the 6 is its advance and not its glyph height.
    if (!CheckBlock("first text", text1, text1Size, "TEXT", 0) || !CheckBlock("second text", text2, text2Size, "TEXT", 0) ||
        !CheckBlock("8-pixel font", font8, font8Size, "FONT", 8) ||
        !CheckBlock("12-pixel font", font12, font12Size, "FONT", 12) ||
        !CheckBlock("6-pixel advance font", font6, font6Size, "FONT", 8)) {
        // A failed call also drops blocks registered earlier, which keeps the table all or
        // nothing.
        for (MenuTextBlock& b : g_blocks) b = {nullptr, 0};
        return false;
    }
    g_blocks[kMenuFirstText] = {text1, text1Size};
    g_blocks[kMenuSecondText] = {text2, text2Size};
    g_blocks[kMenuFont8] = {font8, font8Size};
    g_blocks[kMenuFont12] = {font12, font12Size};
    g_blocks[kMenuFont6] = {font6, font6Size};
    return true;
}

// Testing one slot is enough, because MenuSetTextBlocks fills all five or clears all five.
bool MenuTextBlocksRegistered() { return g_blocks[kMenuFirstText].data != nullptr; }

MenuTextBlock MenuGetTextBlock(int id) { return id >= 0 && id < 5 ? g_blocks[id] : MenuTextBlock{nullptr, 0}; }

cMenuString::cMenuString() = default;

// Call this after MenuSetTextBlocks: the drawers receive the pointers held at this moment, and a
// later registration changes only the table. Block numbers are masked, so character block 5 acts
// as 1 and uploads to offset 0x4000 of video memory.
void cMenuString::Init(uint8_t* tiles, int screenBlock, int characterBlock) {
    uploadPending_ = 0;
    const MenuTextBlock* b = g_blocks;
    drawer1_.Init(b[kMenuFirstText].data, b[kMenuFirstText].size, b[kMenuFont8].data, b[kMenuFont8].size, 8);
    drawer2_.Init(b[kMenuSecondText].data, b[kMenuSecondText].size, b[kMenuFont12].data, b[kMenuFont12].size, 12);
    drawer3_.Init(b[kMenuFirstText].data, b[kMenuFirstText].size, b[kMenuFont6].data, b[kMenuFont6].size, 6);
    size_ = static_cast<uint16_t>(kMenuTextBufferSize);
    tiles_ = tiles;
    // The upload runs through the BIOS copy with raw addresses: the buffer must be arena
    // storage to reach video memory.
    upload_.Set(EmuMemory::Vram() + kCharacterBlockBytes * static_cast<uint32_t>(characterBlock & 3), tiles,
                kMenuTextBufferSize);
    // The buffer's tiles in reading order, palette 15.
    const uint32_t map = kVram + kScreenBlockBytes * static_cast<uint32_t>(screenBlock & 31);
    // The low ten bits of an entry are the tile and the top four the palette: entry 5 becomes
    // 0xF005. The last, 1023, gives 0xF3FF and so stays clear of the flip bits.
    for (int i = 0; i < kMapEntries; ++i) EmuMapWrite16(map + 2u * static_cast<uint32_t>(i), static_cast<uint32_t>(i + 0xF000));
    drawer1_.SetCanvas(tiles, 32, 22, kMenuTextBufferSize);
    drawer2_.SetCanvas(tiles, 32, 21, kMenuTextBufferSize);
    drawer3_.SetCanvas(tiles, 32, 21, kMenuTextBufferSize);
    // The pointer is kept for later drawing, so the view must not be released while this object
    // still draws; after a release, Init has to fetch it again.
    data_ = MenuGameData::Get();
    drawer2_.SetLanguage(data_ != nullptr ? data_->GetOption(kMenuOptMessageScript) : 0);
    drawer1_.SetLanguage(0);
}

void cMenuString::SetCanvas(uint8_t* tiles, int width, int rows) {
    // The first drawer keeps 22 rows as its own; the buffer holds `rows`.
    const uint32_t bytes = static_cast<uint32_t>(width > 0 && rows > 0 ? width * rows * 32 : 0);
    // A tile takes 32 bytes, so 32 by 4 tiles give 4096. That byte count is passed beside the
    // fixed 22 rows to tell the drawer the real buffer size; a zero or negative dimension gives it
    // no buffer at all.
    drawer1_.SetCanvas(bytes != 0 ? tiles : nullptr, width, 22, bytes);
    drawer2_.SetCanvas(tiles, width, rows);
    drawer3_.SetCanvas(tiles, width, rows);
}

void cMenuString::SetWindowColors(uint8_t* palette) {
    if (palette == nullptr) return;
    static constexpr uint16_t kFrame[15] = {0,      0x0000, 0x41F0, 0x7360, 0x0000, 0x41F0, 0x41F0, 0x0000,
                                            0x41F0, 0x03DF, 0x0000, 0x41F0, 0x41F0, 0x3C00, 0x41F0};
    // Bank 15 starts at byte 480 and matches the palette number Init writes into the map. Its
    // colour 0 is left untouched.
    uint8_t* bank = palette + 15 * 32;
    for (int k = 1; k <= 15; ++k) {
        // Colour 1 is the player's text colour, or white without a view. The others are shifted by
        // one: colour 10 takes kFrame[9], 0x03DF, stored low byte first as 0xDF, 0x03.
        const uint16_t colour = k == 1 ? (data_ != nullptr ? data_->GetTextColour() : 0x7FFF) : kFrame[k - 1];
        bank[2 * k] = static_cast<uint8_t>(colour);
        bank[2 * k + 1] = static_cast<uint8_t>(colour >> 8);
    }
}

void cMenuString::FlushUpload(cTaskList* tasks) {
    // A null list leaves the flag set, so a later call can still queue the upload.
    if (uploadPending_ != 1 || tasks == nullptr) return;
    tasks->Append(&upload_);
    uploadPending_ = 0;
}

void cMenuString::DrawCharacterName(int entry, int x, int y) {
    if (!MenuTextBlocksRegistered() || data_ == nullptr || data_->Record(entry) == nullptr) return;
    const uint8_t* name = MenuCharacterRef(data_->Record(entry)).GetName();
    const bool fixed = LanguageIsZero();
    // All six bytes are drawn with no test for a terminator. In language 0 the third letter lands
    // at x + 16 whatever its width; otherwise each letter starts where the previous one ended.
    for (int i = 0; i < kNameBytes; ++i) {
        const int after = drawer1_.DrawAsciiChar(name[i], x, y);
        x = fixed ? x + 8 : after;
    }
}

void cMenuString::DrawCharacterNameColoured(int entry, int x, int y) {
    // Byte 20 of the record is read below, before DrawCharacterName makes its own checks.
    if (data_ == nullptr || data_->Record(entry) == nullptr) return;
    const bool out = (data_->Record(entry)[20] & 0x80) != 0;
    if (out) {
        drawer1_.SetColor(2);
        drawer3_.SetColor(2);
    }
    DrawCharacterName(entry, x, y);
    if (out) {
        drawer1_.SetColor(0);
        drawer3_.SetColor(0);
    }
}

void cMenuString::DrawCommand(int entry, int command, bool asIs, int x, int y) {
    if (!MenuTextBlocksRegistered() || data_ == nullptr || data_->Record(entry) == nullptr) return;
    if (!asIs) command = data_->GetEffectiveCommand(entry, command);
    // Tested after the translation, so a command that translates to 255 draws nothing either.
    if (command == 255) return;
    int set = 0;
    if (command == 7 || command == 11) {
        // Weapon-bound: greyed unless a hand holds a weapon that enables it.
        const int bit = command == 7 ? 0x02 : 0x80;
        const MenuCharacterRef member(data_->Record(entry));
        bool enabled = false;
        for (int hand = 0; hand < 2; ++hand) {
            const int item = member.GetEquip(hand);
            if (item == kMenuEmptyItem) continue;
            const ItemDataRef data(item);
            // One matching hand is enough. For command 11, flags 0x80 give the normal colour,
            // while 0x02 alone leaves it grey.
            if ((data.GetKind() & 3) == 1 && (data.GetFlags19() & bit)) enabled = true;
        }
        set = enabled ? 0 : 2;
    }
    drawer1_.SetColor(set);
    drawer1_.DrawMessage(MenuCommandNameId(command), x, y);
    // Colour 0 is restored because later text from this drawer would otherwise keep the grey.
    drawer1_.SetColor(0);
}

void cMenuString::DrawCommandList(int entry, int x, int y) {
    if (!MenuTextBlocksRegistered()) return;
    drawer1_.SetColor(1);
    drawer1_.DrawMessage(kCommandListHeader, x, y);
    drawer1_.SetColor(0);
    if (data_ == nullptr || data_->Record(entry) == nullptr) return;
    const MenuCharacterRef member(data_->Record(entry));
    // The row follows the slot number, so an empty slot leaves a gap: with y = 40 the rows are 53,
    // 61, 69 and 77.
    for (int i = 0; i < 4; ++i)
        if (member.GetCommand(i) != 255) DrawCommand(entry, member.GetCommand(i), false, x + 8, y + 13 + 8 * i);
}
