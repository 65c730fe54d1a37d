// Monster figures and the bouncing damage numbers. A monster is one sprite bound to its
// picture when one is loaded, else its tile pieces; a number is two sprites whose digits the
// renderer draws from its number pictures, raised along the bounce table and then removed.
#include "native/monster_figures.h"

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_sprites.h"
#include "render/battle_overlays.h"
#include "render/texture_slots.h"
#include "wram/battle.h"
#include "wram/maps.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using namespace wram::btl;

constexpr int kMonsters = 6;
constexpr int kFigures = 10;
constexpr int kExtraNumbers = 4;
// Seventeen pieces of four bytes make the 68-byte stride between lists in NBtlEmitMonsterPieces.
constexpr int kPiecesPerList = 17;
constexpr int kTableEntries = 128;
// As a signed byte this is -32, the same height GfxSetBattleNumberPos is given for a clipped
// number.
constexpr uint8_t kHidden = 0xE0;
// The counters go up by 2 per draw, so from 0 a number is drawn 32 times, at 0 to 62, before it is
// removed. The limit also keeps the counter inside kBounce.
constexpr uint8_t kCounterDone = 0x40;
constexpr int kMonsterAnchorYMax = 139;
constexpr int kExtraPictureBase = 10;
constexpr int kMonsterSlotBase = 4;

// Height above the anchor by counter: a first bounce up to 16, a second up to 8. Entries from 38
// on are zero, so the number rests at the anchor until its counter runs out.
constexpr uint8_t kBounce[64] = {3, 6, 8,  10, 11, 13, 14, 15, 15, 16, 16, 16, 16, 16, 15, 15,
                                 14, 13, 11, 10, 8, 6, 3, 0,  3,  4,  5,  6,  7,  7,  8,  8,
                                 7, 7, 6,  5,  4,  3};
constexpr uint8_t kOwnTileBase[kFigures] = {0x60, 0x64, 0x68, 0x6C, 0x80, 0x84, 0x88, 0x8C, 0xA0, 0xA4};

uint8_t Read8(uint32_t a) { return EmuMapRead8(a); }
void Write8(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }

bool MonsterPresent(int m) {
    return ((wram::kMonsterFigureMask.Get() & wram::kArrangementShown.Get()) >> m) & 1;
}

bool SlotHoldsPicture(int slot) {
    const TextureSlot* s = GfxGetTextureSlot(slot);
    return s != nullptr && s->pixels != nullptr;
}

// Writes sprite table entry k and appends it to the list; false (nothing written) when the
// table or the list is full.
bool Emit(int k, int16_t binding, uint16_t x, uint8_t y, uint8_t tile, uint8_t attribute, uint32_t markTable) {
    if (k < 0 || k >= kTableEntries || BattleSpriteList.count >= kTableEntries) return false;
    const uint32_t at = kSpriteTable + 4u * k;
    Write8(at, x & 0xFF);
    Write8(at + 1, y);
    Write8(at + 2, tile);
    Write8(at + 3, attribute);
    // The table entry holds only eight bits of x. The ninth goes to the high table, at a signed
    // offset and with a mask looked up per entry. The mask is only ORed in, so a mark that is
    // already set stays set.
    if (x & 0x100) {
        const int8_t offset = static_cast<int8_t>(Read8(wram::kSpriteMarkOffsets + 4u * k));
        const uint32_t high = kSpriteHighTable + offset;
        Write8(high, Read8(high) | Read8(markTable + 4u * k));
    }
    BattleSpriteList.binding[BattleSpriteList.count] = binding;
    BattleSpriteList.entry[BattleSpriteList.count] = static_cast<uint8_t>(k);
    ++BattleSpriteList.count;
    return true;
}

// One number's two sprites: picture's slots bound, x mark per half, the y given.
void EmitNumber(int picture, uint16_t x, uint8_t y, uint8_t tile, uint8_t attribute) {
    const int k = wram::kSpriteEmissionCounter.Get();
    const int list = BattleSpriteList.count;
    if (!Emit(k, -1, x, y, tile, attribute, wram::kSpriteMarkXMasks)) return;
    wram::kSpriteEmissionCounter.Set(k + 1);
    if (!Emit(k + 1, -1, static_cast<uint16_t>(x + 16), y, static_cast<uint8_t>(tile + 2), attribute, wram::kSpriteMarkXMasks)) {
        return;
    }
    wram::kSpriteEmissionCounter.Set(k + 2);
    GfxGetBattleNumberTiles(reinterpret_cast<uint16_t*>(BattleSpriteList.binding), list, picture);
}

}  // namespace

extern "C" {

// Bit 7 of the code selects a party member (low two bits, figures 0-3); otherwise the code is a
// monster (figures 4-9). Code 0x82 gives figure 2, code 3 gives figure 7. Answers 0 when the
// figure is there, else 1 with only the index filled in, which NBtlDrawDamageNumbers needs to
// clear the numbers of an absent figure.
int NBtlLocateFigureAnchor(uint8_t code, FigureAnchor* anchor) {
    if (code & 0x80) {
        const int p = code & 3;
        anchor->figureIndex = p;
        if (!((wram::kPartyPresent.Get() & Read8(wram::kBattleSheetShown)) >> p & 1)) return 1;
        wram::kScratch2C.Set(Read8(kPartyNumberFlip + p));
        anchor->x = static_cast<int16_t>(EmuMapRead16(wram::kPartyAnchorX + 2u * p));
        anchor->y = Read8(wram::kPartyAnchorX + 16 + 2u * p);
        return 0;
    }
    const int m = code;
    anchor->figureIndex = m + 4;
    if (m >= kMonsters || !MonsterPresent(m)) return 1;
    anchor->x = static_cast<int16_t>(EmuMapRead16(wram::kMonsterAnchorX + 2u * m));
    const uint8_t y = Read8(wram::kMonsterAnchorY + 2u * m);
    anchor->y = y > kMonsterAnchorYMax ? kMonsterAnchorYMax : y;
    // Gives 1 when bit 0 of the two flip bytes is equal, the reverse of the exclusive OR that
    // NBtlEmitMonsterPieces draws with.
    wram::kScratch2C.Set((~Read8(wram::kMonsterFlip + 2u * m) ^ Read8(kMonsterFlipA + 2u * m)) & 1);
    return 0;
}

// Expects the figure code in the A register. It first serves the four extra numbers, each of which
// names its figure, then the figure's own number. Each drawn number uses its current counter for
// the height and stores the counter plus 2 for the next draw.
void NBtlDrawDamageNumbers() {
    const uint8_t code = EmuGetA() & 0xFF;
    FigureAnchor anchor{};
    const bool present = NBtlLocateFigureAnchor(code, &anchor) == 0;
    const int f = anchor.figureIndex;
    // A monster code above 5 gives an index of 10 or more and stops here, before it could index
    // the per-figure tables.
    if (f < 0 || f >= kFigures) return;
    const bool monster = !(code & 0x80);
    for (int i = 0; i < kExtraNumbers; ++i) {
        // Parallel arrays of four bytes each: active, figure at +4, counter at +8, signed x offset
        // at +12. In the active byte the low seven bits mean in use and bit 7 selects attribute
        // 0x3A over 0x38.
        const uint32_t active = kExtraNumberActive + i, counter = active + 8;
        if (!(Read8(active) & 0x7F) || Read8(active + 4) != f) continue;
        if (!present) {
            Write8(active, 0);
            Write8(counter, 0);
            continue;
        }
        const uint8_t c = Read8(counter);
        if (c >= kCounterDone) {
            GfxResetBattleNumber(kExtraPictureBase + i);
            Write8(active, 0);
            Write8(counter, 0);
            continue;
        }
        Write8(counter, c + 2);
        const uint16_t x = static_cast<uint16_t>(anchor.x - static_cast<int8_t>(Read8(active + 12)));
        const uint8_t y = static_cast<uint8_t>(anchor.y - kBounce[c]);
        const uint8_t mask = monster ? Read8(wram::kMonsterPriorityMask + 2u * code) : 0xFF;
        const uint8_t attribute = ((Read8(active) & 0x80) ? 0x3A : 0x38) & mask;
        // The height is a byte, so a number raised past the top wraps and is caught as well:
        // anchor 5 less bounce 16 is 245.
        const bool clipped = y > 151;
        EmitNumber(kExtraPictureBase + i, x, clipped ? kHidden : y, static_cast<uint8_t>(0xC0 + 4 * i), attribute);
        GfxSetBattleNumberPos(f, static_cast<int16_t>(x), clipped ? -32 : y, i);
    }
    if (!present || kOwnNumbersShown.Get() == 0) return;
    // The same layout as the extra numbers, but with ten entries per array, one for each figure.
    const uint32_t active = kOwnNumberActive + f, counter = active + 10;
    const uint8_t c = Read8(counter);
    if (!(Read8(active) & 0x7F) || c >= kCounterDone) {
        GfxResetBattleNumber(f);
        Write8(counter, 0);
        Write8(active, 0);
        return;
    }
    Write8(counter, c + 2);
    const uint16_t x = static_cast<uint16_t>(anchor.x - static_cast<int8_t>(Read8(active + 20)));
    const uint8_t y = static_cast<uint8_t>(anchor.y - kBounce[c]);
    EmitNumber(f, x, y, kOwnTileBase[f], (Read8(active) & 0x80) ? 0x3A : 0x38);
    GfxSetBattleNumberPos(f, static_cast<int16_t>(x), y, -1);
}

void NBtlEmitMonsterPieces() {
    const int m = wram::kDrawnMonster.Get();
    if (m >= kMonsters) return;
    const uint32_t two = 2u * m;
    uint8_t a = (Read8(wram::kMonsterAttribute + two) | Read8(wram::kMonsterDisplayFlags + two)) & Read8(wram::kMonsterPriorityMask + two);
    const int flip = (Read8(wram::kMonsterFlip + two) ^ Read8(kMonsterFlipA + two)) & 3;
    // Moves the two flip bits to bits 6 and 7 of the attribute, toggling what is there: flip 2
    // toggles 0x80.
    a ^= static_cast<uint8_t>(flip << 6);
    if (figurePriorityOverride != 0) a = (a & 0xEF) | 0x20;
    const int16_t x = static_cast<int16_t>(EmuMapRead16(wram::kMonsterScreenX + two));
    const int16_t y = static_cast<int16_t>(EmuMapRead16(wram::kMonsterScreenY + two));
    BattleFigureScreenPos.x[4 + m] = x;
    BattleFigureScreenPos.y[4 + m] = y;
    BattleFigureScreenPos.attribute[4 + m] = a;
    int k = kPieceEntry.Get();
    int count = Read8(kMonsterPieceCounts + m);
    if (count > kPiecesPerList) count = kPiecesPerList;  // the list holds no more
    // The lists are grouped by flip, six monsters to a group: monster 2 with flip 1 uses list 8,
    // at byte 544.
    const uint32_t list = kMonsterPieceLists + 68u * (m + 6 * flip);
    const int16_t binding = SlotHoldsPicture(kMonsterSlotBase + m) ? kMonsterSlotBase + m : -1;
    // A monster keeps its pieces as far above the screen as below it: the clip looks at
    // the distance |y|, so a monster lifted past the top edge stays drawn.
    const int distance = y < 0 ? -y : y;
    // Hidden means more than 151 lines from the top edge either way. At y = -40 the sum is 72, so
    // the sprite stays and its height is stored as 0xD8.
    const uint8_t shownY = static_cast<uint16_t>(distance + 32) > 183 ? kHidden : static_cast<uint8_t>(y);
    for (int j = 0; j < count; ++j) {
        const uint32_t piece = list + 4u * j;
        if (!Emit(k, binding, static_cast<uint16_t>(x), shownY, Read8(piece + 2), Read8(piece + 3) | a, wram::kSpriteMarkXSizeMasks)) {
            break;
        }
        ++k;
        if (binding != -1) break;  // the picture draws the whole monster
    }
    // Leaves the next free entry for a second call or for NBtlDrawMonsterFigure to take over.
    kPieceEntry.Set(k);
}

// Draws the parts in a fixed order: front animation slots, damage numbers, monster, back slots.
// They share one run of sprite table entries, so the emission counter is handed to kPieceEntry
// after the numbers and taken back before the back slots; otherwise parts would overwrite each
// other's entries.
void NBtlDrawMonsterFigure() {
    const int m = wram::kDrawnMonster.Get();
    if (m >= kMonsters) return;
    wram::kFigureCode.Set(m);
    EmuSetX(128 * (m + 4));
    NBtlDrawAnimSlotsFront();
    EmuSetA(m);
    NBtlDrawDamageNumbers();
    kPieceEntry.Set(wram::kSpriteEmissionCounter.Get());
    const uint8_t bit = static_cast<uint8_t>(1u << m);
    // The monster must be set in all five masks; the numbers and animation slots are handled even
    // when it is not.
    const uint8_t drawn = wram::kMonsterPhaseMask.Get() & wram::kMonsterDisplayMask.Get() & wram::kMonsterFigureMask.Get() &
                          wram::kArrangementShown.Get() & wram::kMonsterEffectMask.Get();
    if (drawn & bit) {
        NBtlEmitMonsterPieces();
        // The second image reuses NBtlEmitMonsterPieces by changing the monster's stored values
        // for one call and then restoring them. It lies one figure height lower, at 8 lines per
        // cell: y 60 with 5 cells gives 100.
        if (kMonsterSecondImage.Get() & bit) {
            const uint32_t two = 2u * m;
            const uint16_t keptY = EmuMapRead16(wram::kMonsterScreenY + two);
            const uint8_t keptAttr = Read8(wram::kMonsterAttribute + two), keptFlip = Read8(kMonsterFlipA + two);
            EmuMapWrite16(wram::kMonsterScreenY + two, keptY + 8 * Read8(wram::kMonsterHeightCells + two));
            Write8(kMonsterFlipA + two, (keptFlip ^ Read8(wram::kMonsterFlip + two)) | 2);
            Write8(wram::kMonsterAttribute + two, (keptAttr & 0xEF) | 0x20);
            NBtlEmitMonsterPieces();
            EmuMapWrite16(wram::kMonsterScreenY + two, keptY);
            Write8(wram::kMonsterAttribute + two, keptAttr);
            Write8(kMonsterFlipA + two, keptFlip);
        }
    }
    wram::kSpriteEmissionCounter.Set(kPieceEntry.Get());
    EmuSetX(128 * (m + 4));
    NBtlDrawAnimSlotsBack();
}
}
