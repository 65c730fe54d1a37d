// A battle frame for the battle sprite tests: work RAM cleared with the mark tables as the
// battle display set-up fills them, party members, monsters and animation slots placed
// through their records, the draw order, pictures in texture slots, and a dump of the
// sprite list with the table entries it names, to compare with frames worked out by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "native/battle_display.h"
#include "native/battle_sprites.h"
#include "render/texture_slots.h"
#include "support/memory_snapshot.h"

namespace battle_frame {

inline constexpr uint32_t kSpriteTable = 0x02000300, kHighTable = 0x02000500, kEmissionCounter = 0x02000071;
inline constexpr uint32_t kPartyFigures = 0x0200618A, kPartyRecords = 0x02002EAE;

void Put8(uint32_t address, uint32_t value);
void Put16(uint32_t address, uint32_t value);
uint8_t Get8(uint32_t address);
uint16_t Get16(uint32_t address);

// One listed sprite as the sprite conversion takes it: the binding, the table entry and
// the entry's bytes, x with its high-table mark as bit 8 and read back as -256 to 255.
struct ListedSprite {
    int binding;
    int entry;
    int x, y, tile, attribute;
    bool operator==(const ListedSprite&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ListedSprite& sprite);

// The listed sprites in list order.
std::vector<ListedSprite> ListedSprites();
// Table entry k as a listed sprite would show it (binding -1).
ListedSprite TableEntry(int k);

class BattleFrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The frame start of the battle graphics update: the clear, the counter at 16, an
    // empty list.
    static void StartFrame();
    // Party member p present, shown and standing at rest: figure at screen x and ground y,
    // its timer, its damage number anchor at (x, y).
    static void PartyMember(int p, int x, int groundY, int timer = 0);
    static void PartyAnchor(int p, int x, int y);
    // Monster m present and drawn at (x, y) with the tiles and attributes of its pieces.
    static void Monster(int m, int x, int y, std::initializer_list<std::pair<int, int>> pieces);
    // An active animation slot at the offset (cell 0 of the cell table: no offset).
    static void AnimSlot(uint32_t offset, int x, int y, int tile, int layer = 0);
    // The figures of the draw order, first drawn first; the other ranks name nothing.
    static void DrawOrder(std::initializer_list<int> figures);
    // Lets texture slot `slot` hold a picture (named `fileName`) for this test.
    void Picture(int slot, const char* fileName = "");

private:
    MemorySnapshot wram_;
    BattleSpriteListState list_{};
    BattleFigureScreenPosState positions_{};
    BattleCompositionState composition_{};
    BattlePointerSprite pointers_[kBattlePointerSpriteCount]{};
    uint8_t priorityOverride_ = 0;
    uint16_t displayCounter_ = 0;
    uint32_t drawnCounter_ = 0;
    std::vector<std::pair<int, TextureSlot>> slots_;
};

}  // namespace battle_frame
