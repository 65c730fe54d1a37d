/*
 * Draws the handheld form of the special menu as text: command names, beasts, spells, targets and
 * ability lists. Title, help line, MP cost and character header go straight to a canvas in video
 * memory, while the lists are drawn into the buffer tiles_ and marked for upload. The two share
 * the same drawers, so a method that selects the header canvas selects the main one again before
 * it returns. Spell places are looked up in magicOrder, which BuildSpellOrder has to fill first.
 * MP costs read the shared stat block, so the member's stats must be computed before a cost is
 * drawn.
 */
#include <algorithm>
#include <cstring>

#include "machine/memory_map.h"
#include "menus/handheld_menu.h"
#include "store/menu_game_data.h"
#include "menus/menu_utils.h"
#include "menus/special_menu_hh.h"
#include "store/rom_views.h"

namespace {

// The spell groups as {first id, count} runs, and the group order of each option.
struct SpellRun {
    uint8_t first, count;
};
// The three groups together hold ids 0 to 56 once each. The short second runs put 54 and 55 behind
// 0-23, and 56 behind 24-44.
constexpr SpellRun kGroupA[] = {{0, 24}, {54, 2}};
constexpr SpellRun kGroupB[] = {{24, 21}, {56, 1}};
constexpr SpellRun kGroupC[] = {{45, 9}};
struct SpellGroup {
    const SpellRun* runs;
    int count;
};
// The count beside each pointer must equal the length of its run array, since BuildSpellOrder has
// no end mark to stop at.
constexpr SpellGroup kGroups[3] = {{kGroupA, 2}, {kGroupB, 2}, {kGroupC, 1}};
// Each row is a permutation of indexes into kGroups. Row 0 gives 45-53, then 0-23 with 54 and 55,
// then 24-44 with 56. The rows match those of SpecialMagicOrderTable, although the group letters
// there stand for other runs.
constexpr uint8_t kOptionGroups[6][3] = {{2, 0, 1}, {2, 1, 0}, {0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}};

// Message ids used when the menu parameters have no node for a command. The index is the command
// number, 0 to 6, as HasCommand takes it.
constexpr int kCommandNames[7] = {48, 348, 353, 356, 358, 362, 280};
constexpr int kCommandNameY[7] = {16, 32, 64, 76, 88, 100, 112};
// Indexed by state - 4, for states 4 to 8. The ids repeat entries 2 to 6 of kCommandNames.
constexpr int kAbilityTitles[5] = {353, 356, 358, 362, 280};
constexpr int kSpellAbilityFirst = 139;
constexpr int kKeySequenceBytes = 12;
// Fills the places of magicOrder that hold no spell. It lies above kSpellCountLimit, so a single
// test against the limit rejects empty places too.
constexpr int kNoSpell = 255;
constexpr int kSpellCountLimit = 62;

// root->data is read as an array of seven nodes in a row. A null result makes the caller fall back
// on its own message id.
const MenuParamNode* CommandNode(const MenuParamNode* root, int i) {
    if (root == nullptr || root->data == nullptr || i < 0 || i >= 7) return nullptr;
    return static_cast<const MenuParamNode*>(root->data) + i;
}

}  // namespace

// ---------------------------------------------------------------------------- canvases

void cMenuStringSpecialHh::SelectHeaderCanvas() { SetCanvas(EmuMemory::Vram() + (kHeaderCanvas - 0x06000000), 32, 9); }

// Tiles take 32 bytes here, so a row of 32 tiles is 1024 bytes and the 21 rows give a height of
// 168 pixels.
void cMenuStringSpecialHh::SelectMainCanvas() { SetCanvas(tiles_, 32, 21); }

// Lays the groups out for a list of two columns, with a gap between groups. Unlike
// BuildMagicOrder, which packs them tightly, the places here include empty ones, so the fixed
// offsets of GetListSpell do not fit this order.
void cMenuStringSpecialHh::BuildSpellOrder(int option) {
    std::memset(magicOrder, kNoSpell, sizeof magicOrder);
    // Options 6 and 7 have no row of their own: they order as option 0.
    if (option < 0 || option >= 6) option = 0;
    int at = 0;
    for (int g = 0; g < 3; ++g) {
        const SpellGroup& group = kGroups[kOptionGroups[option][g]];
        for (int r = 0; r < group.count; ++r)
            for (int k = 0; k < group.runs[r].count && at < kOrderBytes; ++k)
                magicOrder[at++] = static_cast<uint8_t>(group.runs[r].first + k);
        // Rounds up to a whole row of two and leaves one more row empty. With option 0 the first
        // group ends at 9, so the next starts at 12; that one ends at 38, and the last starts at
        // 40. The skipped places keep 255 from the memset.
        at = (at + 3) & ~1;
    }
}

// ---------------------------------------------------------------------------- shared lines

void cMenuStringSpecialHh::DrawTitle(int message) {
    // Colour and alignment stay set in the drawer, so both go back to 0 before the canvas is
    // switched back; later text relies on those defaults.
    SelectHeaderCanvas();
    drawer1_.SetAlignment(2);
    drawer1_.SetColor(1);
    drawer1_.DrawMessage(message, 38, 24);
    drawer1_.SetColor(0);
    drawer1_.SetAlignment(0);
    SelectMainCanvas();
}

void cMenuStringSpecialHh::DrawHelpLine(int message) {
    SelectHeaderCanvas();
    drawer1_.DrawMessage(message, 8, 56);
    SelectMainCanvas();
}

void cMenuStringSpecialHh::DrawMpCost(int cost) {
    SelectHeaderCanvas();
    drawer1_.SetColor(1);
    drawer1_.DrawMessage(228, 168, 66);
    drawer1_.SetColor(0);
    // The clamp comes before the cast: a negative cost would otherwise turn into a huge unsigned
    // number.
    drawer3_.DrawNumber(static_cast<uint32_t>(std::max(cost, 0)), 214, 66, 3, false, 1);
    SelectMainCanvas();
}

void cMenuStringSpecialHh::DrawCommandNames(const MenuParamNode* root, int position) {
    const int member = PartyMember(position);
    for (int i = 0; i < 7; ++i) {
        const MenuParamNode* node = CommandNode(root, i);
        const bool has = data_ != nullptr && data_->HasCommand(member, i);
        // A command the member lacks is still drawn, in colour 2, so each name keeps its line.
        drawer1_.SetColor(has ? 0 : 2);
        drawer1_.DrawMessage(node != nullptr ? node->id : kCommandNames[i], 16, kCommandNameY[i]);
    }
    drawer1_.SetColor(0);
    MarkForUpload();
}

void cMenuStringSpecialHh::DrawHeader(int position) {
    const int member = PartyMember(position);
    uint8_t* record = data_ != nullptr ? data_->Record(member) : nullptr;
    // Returning here is fine for the canvas, because the header canvas has not been selected yet.
    // A later return would have to select the main canvas first.
    if (record == nullptr) return;
    SelectHeaderCanvas();
    const int beast = MenuCharacterRef(record).GetPhantomBeast();
    if (beast != 255) drawer1_.DrawMessage(PhantomBeastDataRef(beast).GetNameMessageId(), 88, 6);
    DrawCharacterSummary(member, 126, 16, 136, 26);
    SelectMainCanvas();
}

void cMenuStringSpecialHh::DrawCommandScreen(const MenuParamNode* root, int position) {
    DrawCommandNames(root, position);
    DrawHeader(position);
}

// ---------------------------------------------------------------------------- beasts

void cMenuStringSpecialHh::DrawBeastNameAt(int place, int y, uint32_t mask) {
    // There are 33 places, 0 to 32, in eleven rows of three. The fifth row drawn near the end of
    // the list can pass them, and those places are skipped.
    if (place < 0 || place > 32) return;
    const int beast = MenuPhantomBeastFromOrder(place);
    // Only beasts 0-31 are owned and have a bit of the mask.
    if (beast < 0 || beast >= 32 || data_ == nullptr || !data_->HasPhantomBeast(beast)) return;
    // A set bit for this beast in the mask draws its name in colour 2 instead of 0. The range
    // check above also keeps the shift below 32.
    drawer1_.SetColor((mask >> beast & 1) != 0 ? 2 : 0);
    drawer1_.DrawMessage(PhantomBeastDataRef(beast).GetNameMessageId(), 16 + 76 * (place % 3), y);
    drawer1_.SetColor(0);
}

void cMenuStringSpecialHh::DrawBeastNames(int top, uint32_t mask) {
    // The list starts on a line that depends on top modulo 4, so that a scrolled-in row can be
    // added without redrawing the rest. With top 6 the base is 4, and rows 6 to 10 land at y 88 to
    // 136. DrawSummonRow has to use the same positions.
    const int base = 4 * (top / 4);
    for (int row = top; row < top + 5; ++row)
        for (int c = 0; c < 3; ++c) DrawBeastNameAt(3 * row + c, 12 * (row - base) + 64, mask);
    MarkForUpload();
}

void cMenuStringSpecialHh::DrawBeastHelp(int cursor) {
    // A cursor outside the 33 places falls back to beast 0 rather than reading past the order.
    const int beast = cursor >= 0 && cursor <= 32 ? MenuPhantomBeastFromOrder(cursor) : 0;
    const bool owned = beast < 32 && data_ != nullptr && data_->HasPhantomBeast(beast);
    int cost = 0;
    if (owned) {
        DrawHelpLine(PhantomBeastDataRef(beast).GetHelpMessageId());
        cost = PhantomBeastDataRef(beast).GetMpCost();
        // The flags belong to the member whose stats were computed last. 0x40 wins over 0x20: it
        // makes the cost 1, while 0x20 halves it and rounds up, so 7 becomes 4.
        const int flags = MenuStatBlock().Byte(55);
        if (flags & 0x40)
            cost = 1;
        else if (flags & 0x20)
            cost = (cost + 1) / 2;
    }
    DrawMpCost(cost);
}

void cMenuStringSpecialHh::DrawBeastListScreen(int position, int cursor, int top, uint32_t mask) {
    DrawTitle(48);
    DrawHeader(position);
    // Has to come before DrawBeastHelp, which takes the cost flags from the stat block without
    // computing it.
    if (data_ != nullptr) data_->ComputeCharacterStats(PartyMember(position));
    DrawBeastHelp(cursor);
    DrawBeastNames(top, mask);
}

void cMenuStringSpecialHh::DrawBeastScrollRow(int top, int direction, uint32_t mask, int cursor) {
    DrawSummonRow(top, direction, mask);
    DrawBeastHelp(cursor);
}

// Row 0 is the beast itself, rows 1 to 5 its taught spells and row 6 its bonus. The costs come
// from methods that compute the member's stats first. An empty spell slot returns with the help
// line and cost untouched, and the bonus row draws no cost.
void cMenuStringSpecialHh::DrawBeastDetailHelp(int position, int beast, int row) {
    if (beast < 0 || beast >= 32) return;
    const PhantomBeastDataRef ref(beast);
    if (row == 0) {
        DrawHelpLine(ref.GetHelpMessageId());
        DrawMpCost(GetSummonMpCost(PartyMember(position), beast));
    } else if (row >= 1 && row <= 5) {
        const int spell = ref.GetTaughtSpell(row - 1);
        if (spell >= kSpellCountLimit) return;
        DrawHelpLine(SpellDataRef(spell).GetHelpMessageId());
        DrawMpCost(GetCasterMpCost(PartyMember(position), spell));
    } else if (row == 6 && ref.GetBonus() != 255) {
        DrawHelpLine(ref.GetBonusMessageId());
    }
}

void cMenuStringSpecialHh::DrawBeastTaken(int character) {
    // The holder as the player named it: the record's six stored name bytes, not the
    // character's default name.
    uint8_t* record = data_ != nullptr ? data_->Record(character) : nullptr;
    // The codes are set before the message is drawn because both go through drawer1_.
    if (record != nullptr) drawer1_.SetNameCodes(MenuCharacterRef(record).GetName());
    DrawHelpLine(272);
}

// ---------------------------------------------------------------------------- magic

void cMenuStringSpecialHh::DrawSpellAt(int member, int place, int y) {
    const int spell = GetOrderEntry(place);
    if (spell >= kSpellCountLimit || data_ == nullptr) return;
    // 0 draws the name in colour 0, 1 in colour 2, and 2 in colour 4 with the learning progress
    // beside it. From 3 on nothing is drawn and the place stays blank.
    const int u = data_->GetSpellUsability(member, spell);
    if (u >= 3) return;
    const int x = place % 2 == 0 ? 20 : 140;
    const int colour = u == 0 ? 0 : u == 1 ? 2 : 4;
    drawer1_.SetColor(colour);
    drawer1_.DrawMessage(SpellDataRef(spell).GetNameMessageId(), x, y);
    drawer1_.SetColor(0);
    if (u == 2) {
        uint8_t* record = data_->Record(member);
        const uint8_t* table = record != nullptr ? data_->GetSpellLearnTable(MenuCharacterRef(record).GetActor()) : nullptr;
        drawer3_.SetColor(4);
        drawer3_.DrawNumber(table != nullptr ? table[spell] : 0, x + 72, y, 2, false, 1);
        drawer3_.DrawMessage(61, x + 84, y);
        drawer3_.SetColor(0);
    }
}

void cMenuStringSpecialHh::DrawMagicNames(int position, int top) {
    const int member = PartyMember(position);
    // Same layout as the beast list, with two columns: top 3 has base 0, so its five rows stand at
    // y 100 to 148. DrawSpellPair adds rows on this grid.
    const int base = 4 * (top / 4);
    for (int row = top; row < top + 5; ++row)
        for (int c = 0; c < 2; ++c) DrawSpellAt(member, 2 * row + c, 12 * (row - base) + 64);
    MarkForUpload();
}

void cMenuStringSpecialHh::DrawMagicHelp(int position, int cursor) {
    const int spell = GetOrderEntry(cursor);
    uint8_t* record = data_ != nullptr ? data_->Record(PartyMember(position)) : nullptr;
    const uint8_t* table = record != nullptr ? data_->GetSpellLearnTable(MenuCharacterRef(record).GetActor()) : nullptr;
    // A spell still being learned counts too, since a value other than 0 is enough. Otherwise the
    // cost is drawn as 0 and the help line is not touched.
    if (spell < kSpellCountLimit && table != nullptr && table[spell] != 0) {
        DrawHelpLine(SpellDataRef(spell).GetHelpMessageId());
        DrawMpCost(GetSpellMpCost(spell));
        return;
    }
    DrawMpCost(0);
}

void cMenuStringSpecialHh::DrawMagicScreen(int position, int cursor, int top) {
    DrawTitle(348);
    DrawHeader(position);
    // DrawMagicHelp uses GetSpellMpCost, which does not compute stats itself, so they must be
    // ready by then.
    if (data_ != nullptr) data_->ComputeCharacterStats(PartyMember(position));
    DrawMagicHelp(position, cursor);
    DrawMagicNames(position, top);
}

void cMenuStringSpecialHh::DrawMagicScrollRow(int position, int top, int direction, int cursor) {
    DrawSpellPair(position, top, direction);
    DrawMagicHelp(position, cursor);
}

// ---------------------------------------------------------------------------- target screen

void cMenuStringSpecialHh::DrawTargetPanels(int count) {
    if (data_ == nullptr) return;
    for (int p = 0; p < 4; ++p) {
        // Despite its name, count is a choice: 4 draws the four panels, and 0 to 3 draws just the
        // panel at that position.
        if (count != 4 && p != count) continue;
        const int member = PartyMember(p);
        if (data_->Record(member) == nullptr) continue;
        DrawCharacterSummary(member, 47, 38 * p + 6, 58, 38 * p + 15);
    }
    MarkForUpload();
}

void cMenuStringSpecialHh::ClearTargetPanel(int position) {
    if (tiles_ == nullptr || position < 0 || position > 3) return;
    // Panels stand 38 pixels apart but are cleared in bands of five tile rows, 40 pixels. Position
    // 2 clears rows 10 to 14, y 80 to 119, which holds its lines at 82 and 91. In each row, 192
    // skips 6 tiles and 416 clears 13.
    for (int r = 5 * position; r < 5 * position + 5 && r < 21; ++r) std::memset(tiles_ + r * 1024 + 192, 0, 416);
}

void cMenuStringSpecialHh::DrawTargetScreen(int position, int spell) {
    const int caster = PartyMember(position);
    drawer1_.SetAlignment(2);
    drawer1_.SetColor(1);
    drawer1_.DrawMessage(229, 196, 8);
    drawer1_.SetColor(0);
    drawer1_.SetAlignment(0);
    DrawCharacterName(caster, 160, 32);
    if (spell < kSpellCountLimit) {
        const SpellDataRef ref(spell);
        drawer1_.DrawMessage(ref.GetNameMessageId(), 160, 40);
        if (ref.GetExtraMessageId() != 0) drawer1_.DrawMessage(ref.GetExtraMessageId(), 160, 64);
        drawer1_.SetColor(1);
        drawer1_.DrawMessage(228, 160, 104);
        drawer1_.SetColor(0);
        drawer3_.DrawNumber(static_cast<uint32_t>(GetCasterMpCost(caster, spell)), 214, 104, 3, false, 1);
    }
    drawer1_.DrawMessage(213, 174, 129);
    drawer1_.DrawMessage(225, 174, 145);
    DrawTargetPanels(4);
}

// ---------------------------------------------------------------------------- ability lists

void cMenuStringSpecialHh::DrawTechniqueName(int i, int x, int y) {
    const uint8_t* name = data_ != nullptr ? data_->GetTechniqueName(i) : nullptr;
    if (name == nullptr) return;
    // Names have six codes, and each draw returns the x where the next one starts.
    for (int k = 0; k < 6; ++k) x = drawer2_.DrawNameChar(name[k], x, y);
}

void cMenuStringSpecialHh::DrawKeySequence(int i, int x, int y) {
    const uint32_t address = RomText12Ref::GetText(i);
    if (address == 0) return;
    for (int k = 0; k < kKeySequenceBytes; ++k) {
        const int code = EmuMapRead8(address + static_cast<uint32_t>(k));
        // Code 0 or 1 ends the sequence early; without either, it stops after twelve bytes.
        if (code == 0 || code == 1) break;
        x = drawer1_.DrawKeyGlyph(code, x, y);
    }
}

void cMenuStringSpecialHh::DrawAbilityName(int state, int n, int y) {
    // This long list shows all 256 entries of its learned set.
    const bool learned = state == 7 ? data_ != nullptr && n >= 0 && n < 256 && data_->IsListAbilityLearned(n)
                                    : SpecialIsCommandEntryLearned(state, n);
    if (!learned) return;
    switch (state) {
    case 4: {
        const int x = 32 + 104 * (n % 2);
        // Language 0 draws the stored technique name; other languages use a message.
        if (MenuLanguage() != 0)
            drawer1_.DrawMessage(2678 + n, x, y);
        else
            DrawTechniqueName(n, x, y);
        break;
    }
    case 5: {
        const int x = 24 + 112 * (n % 2);
        drawer1_.DrawMessage(2670 + n, x, y);
        DrawKeySequence(n, x + 8, y + 8);
        break;
    }
    case 6: drawer1_.DrawMessage(SpellDataRef(kSpellAbilityFirst + n).GetNameMessageId(), 16 + 76 * (n % 3), y); break;
    case 7: drawer1_.DrawMessage(1039 + n, 32 + 104 * (n % 2), y); break;
    case 8: drawer1_.DrawMessage(2002 + n, 32 + 104 * (n % 2), y); break;
    default: break;
    }
}

void cMenuStringSpecialHh::DrawAbilityNames(int state, int top) {
    const SpecialHhListGeometry* g = SpecialHhGeometryOf(state);
    if (g == nullptr) return;
    if (state == 4 || state == 5 || state == 8) {
        for (int n = 0; n < g->entries; ++n) {
            const int row = n / 2;
            // These states show their whole list at once, so top plays no part. The line spacing
            // must leave room for what DrawAbilityName draws; state 5 takes 20 pixels because its
            // key sequence stands 8 below the name.
            const int y = state == 4 ? 16 * row + 62 : state == 5 ? 20 * row + 64 : 16 * row + 64;
            DrawAbilityName(state, n, y);
        }
    } else {
        const int base = 4 * (top / 4);
        for (int row = top; row < top + g->visibleRows; ++row)
            for (int c = 0; c < g->columns; ++c) {
                const int n = row * g->columns + c;
                // The last row may be partly filled, so entries past the end are skipped.
                if (n < g->entries) DrawAbilityName(state, n, 12 * (row - base) + 64);
            }
    }
    MarkForUpload();
}

void cMenuStringSpecialHh::DrawAbilityRow(int state, int top, int direction) {
    const SpecialHhListGeometry* g = SpecialHhGeometryOf(state);
    if (g == nullptr || (state != 6 && state != 7)) return;
    const int row = direction > 0 ? top + 5 : top - 1;
    // Must hit the line DrawAbilityNames would use. With top 6, scrolling down draws row 11 at 12
    // * 7 + 64 = 148, and scrolling up draws row 5 at 76. The lowest case, top % 4 = 3, gives y
    // 160, still inside the 168 pixels.
    const int y = direction > 0 ? 12 * ((top % 4) + 5) + 64 : 12 * ((top % 4) - 1) + 64;
    for (int c = 0; c < g->columns; ++c) {
        const int n = row * g->columns + c;
        if (row >= 0 && n < g->entries) DrawAbilityName(state, n, y);
    }
    MarkForUpload();
}

void cMenuStringSpecialHh::DrawAbilityHelp(int state, int cursor) {
    const bool learned = SpecialIsCommandEntryLearned(state, cursor);
    switch (state) {
    case 4:
        if (learned) DrawHelpLine(MenuAbilityNameMessageId1854(cursor));
        break;
    case 5:
        if (learned) DrawHelpLine(MenuAbilityHelpMessageId1862(cursor));
        break;
    case 6:
        if (learned) {
            DrawHelpLine(SpellDataRef(kSpellAbilityFirst + cursor).GetHelpMessageId());
            DrawMpCost(GetSpellMpCost(kSpellAbilityFirst + cursor));
        } else {
            DrawMpCost(0);
        }
        break;
    case 8:
        if (learned) DrawHelpLine(2662 + cursor);
        break;
    default: break;  // the long list has no help line
    }
}

void cMenuStringSpecialHh::DrawAbilityScreen(int state, int position, int cursor, int top) {
    if (state < 4 || state > 8) return;
    DrawTitle(kAbilityTitles[state - 4]);
    // State 6 is the one ability list with MP costs, so the stats are computed for it alone,
    // before the help is drawn.
    if (state == 6 && data_ != nullptr) data_->ComputeCharacterStats(PartyMember(position));
    DrawAbilityHelp(state, cursor);
    DrawAbilityNames(state, top);
}
