/*
 * Builds a battle frame in emulated work RAM and reads back the sprites that the battle code lists
 * for it. SetUp saves the work RAM and the state kept outside it, clears them and fills the lookup
 * tables, so the placing methods can leave bytes they don't name at zero. A test places its
 * figures, runs the drawing code and compares ListedSprites, which joins each list item with its
 * table entry. StartFrame empties the list again before a further frame, and TearDown puts the
 * saved state back.
 */
#include "battle_frame_fixture.h"

#include <cstring>

#include "common/pending_call.h"
#include "app/frame_draw.h"
#include "machine/memory_map.h"
#include "native/battle_pointers.h"

namespace battle_frame {

namespace {

uint8_t g_picture[4];

}  // namespace

void Put8(uint32_t address, uint32_t value) { EmuMapWrite8(address, value & 0xFF); }
// Low byte first and one byte at a time, so the many odd addresses work. A negative x arrives as
// its two's complement: -10 is stored as F6 FF.
void Put16(uint32_t address, uint32_t value) {
    Put8(address, value);
    Put8(address + 1, value >> 8);
}
uint8_t Get8(uint32_t address) { return EmuMapRead8(address); }
uint16_t Get16(uint32_t address) { return static_cast<uint16_t>(Get8(address) | Get8(address + 1) << 8); }

std::ostream& operator<<(std::ostream& out, const ListedSprite& s) {
    return out << "{binding " << s.binding << ", entry " << s.entry << ", x " << s.x << ", y " << s.y << ", tile 0x"
               << std::hex << s.tile << ", attribute 0x" << s.attribute << std::dec << "}";
}

// An entry has four bytes in the sprite table and two bits in the high table, of which the lower
// is bit 8 of x. Entry 5 lies at offset 20 with its mark in bit 2 of high byte 1. A marked x byte
// of 0xF0 makes 0x1F0, returned as -16.
ListedSprite TableEntry(int k) {
    const uint32_t at = kSpriteTable + 4u * k;
    const bool marked = (Get8(kHighTable + k / 4) >> (2 * (k % 4))) & 1;
    const int x = Get8(at) | (marked ? 0x100 : 0);
    return {-1, k, x >= 0x100 ? x - 0x200 : x, Get8(at + 1), Get8(at + 2), Get8(at + 3)};
}

std::vector<ListedSprite> ListedSprites() {
    std::vector<ListedSprite> sprites;
    for (int i = 0; i < BattleSpriteList.count; ++i) {
        ListedSprite s = TableEntry(BattleSpriteList.entry[i]);
        s.binding = BattleSpriteList.binding[i];
        sprites.push_back(s);
    }
    return sprites;
}

void BattleFrameTest::SetUp() {
    wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
    list_ = BattleSpriteList;
    positions_ = BattleFigureScreenPos;
    composition_ = BattleComposition;
    std::memcpy(pointers_, BattlePointerSprites, sizeof pointers_);
    priorityOverride_ = figurePriorityOverride;
    displayCounter_ = *BattlePortFrameCounter;
    drawnCounter_ = AppDrawnFrameCounter;
    BattleSpriteList = {};
    BattleFigureScreenPos = {};
    BattleComposition = {};
    figurePriorityOverride = 0;
    *BattlePortFrameCounter = 0;
    AppDrawnFrameCounter = 0;
    PendingReset();
    // The mark tables: entry n's byte n / 4 of the high table, its two bits from 2(n mod 4).
    for (uint32_t n = 0; n < 128; ++n) {
        // Entry 5, for example, gets byte index 1, mark bit 0x04 and pair mask 0x0C.
        EmuMapWrite32(0x0200A154 + 4 * n, n / 4);
        Put8(0x0200A754 + 4 * n, 1u << (2 * (n % 4)));
        Put8(0x0200A554 + 4 * n, 3u << (2 * (n % 4)));
    }
    Put8(0x0200EC8D, 0x21);  // the land where the figures stand at rest
    Put8(0x02007B11, 1);     // own damage numbers shown
    // Needed after the clear: zeroed ranks would name figure 0, while an empty order writes 10 to
    // each of the ten.
    DrawOrder({});
    StartFrame();
    // The party sheets and base sheets the figures may load or point elsewhere.
    for (const int slot : {18, 19, 20, 21, 66, 67, 68, 69}) slots_.emplace_back(slot, *GfxGetTextureSlot(slot));
}

void BattleFrameTest::TearDown() {
    // Backwards, because a slot can be saved twice, by SetUp and again by Picture; the oldest copy
    // must be written last.
    for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) *GfxGetTextureSlot(it->first) = it->second;
    std::memcpy(EmuMemory::WorkRam(), wram_.data(), kEmuWorkRamSize);
    BattleSpriteList = list_;
    BattleFigureScreenPos = positions_;
    BattleComposition = composition_;
    std::memcpy(BattlePointerSprites, pointers_, sizeof pointers_);
    figurePriorityOverride = priorityOverride_;
    *BattlePortFrameCounter = displayCounter_;
    AppDrawnFrameCounter = drawnCounter_;
    PendingReset();
}

void BattleFrameTest::StartFrame() {
    NBtlClearBattleSprites();
    Put8(kEmissionCounter, 16);
    BattleSpriteList.count = 0;
}

void BattleFrameTest::PartyMember(int p, int x, int groundY, int timer) {
    const uint8_t bit = static_cast<uint8_t>(1u << p);
    // The bits are or-ed in, so members add up over several calls.
    Put8(0x0200617F, Get8(0x0200617F) | bit);
    Put8(0x0200201D, Get8(0x0200201D) | bit);
    Put8(kPartyRecords + 32u * p, p);
    const uint32_t figure = kPartyFigures + 32u * p;
    Put16(figure, x);
    Put16(figure + 2, groundY);
    Put8(figure + 11, timer);
}

void BattleFrameTest::PartyAnchor(int p, int x, int y) {
    Put16(0x02008007 + 2u * p, x);
    Put8(0x02008017 + 2u * p, y);
}

void BattleFrameTest::Monster(int m, int x, int y, std::initializer_list<std::pair<int, int>> pieces) {
    const uint8_t bit = static_cast<uint8_t>(1u << m);
    for (const uint32_t mask : {0x0200617Eu, 0x0200201Eu, 0x02006164u, 0x0200E9BBu, 0x020088A5u})
        Put8(mask, Get8(mask) | bit);
    Put8(0x020080BC + 2u * m, 0xFF);  // priority mask
    Put16(0x02008097 + 2u * m, x);
    Put16(0x020080A3 + 2u * m, y);
    Put8(0x0200888D + m, static_cast<uint32_t>(pieces.size()));
    // A monster has 68 bytes of 4-byte pieces, room for 17; more would run into the next
    // monster's. Bytes 0 and 1 of a piece keep the zero from SetUp.
    uint32_t at = 0x0200822D + 68u * m;
    for (const auto& [tile, attribute] : pieces) {
        Put8(at + 2, tile);
        Put8(at + 3, attribute);
        at += 4;
    }
}

void BattleFrameTest::AnimSlot(uint32_t offset, int x, int y, int tile, int layer) {
    const uint32_t s = 0x020064B1 + offset;
    Put8(s, 1);
    Put16(s + 1, x);
    Put16(s + 3, y);
    Put8(s + 6, tile);
    Put8(s + 9, layer);
}

void BattleFrameTest::DrawOrder(std::initializer_list<int> figures) {
    uint32_t rank = 0;
    for (const int figure : figures) Put16(0x02007A1A + 4 * rank++ + 2, figure);
    for (; rank < 10; ++rank) Put16(0x02007A1A + 4 * rank + 2, 10);
}

void BattleFrameTest::Picture(int slot, const char* fileName) {
    TextureSlot* s = GfxGetTextureSlot(slot);
    ASSERT_NE(s, nullptr);
    // Saved before the change, for TearDown to put back. The allocation is set to null because the
    // pixels are a static array that must not be freed.
    slots_.emplace_back(slot, *s);
    s->pixels = g_picture;
    s->allocation = nullptr;
    std::strncpy(s->fileName, fileName, sizeof s->fileName - 1);
}

}  // namespace battle_frame
