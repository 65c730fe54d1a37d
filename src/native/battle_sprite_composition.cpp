// The battle's sprites, rebuilt every battle frame: the frame-start clear, the composition
// of the figures in draw order with their animation slots, and the slot sprites.
#include <initializer_list>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "native/battle_sprites.h"
#include "native/flb_effects.h"
#include "native/monster_figures.h"
#include "render/battle_effect_state.h"
#include "render/monster_image.h"
#include "store/run_state.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

// Rebuilds the battle's sprite entries once a frame. NBtlComposeBattleSprites walks the draw order
// and calls a routine per figure, passing arguments through emulated state: X holds a slot or
// group offset, A a figure code or party slot, kSlotGroupCount the slots to visit. EmitAnimSlot
// takes its entry from kSpriteEmissionCounter and logs it in BattleSpriteList, so the order of
// calls is the order of the sprites. NBtlClearBattleSprites has to run before the composition, or
// it would wipe what was just emitted. BattleComposition carries the hide state from one frame to
// the next.
BattleSpriteListState BattleSpriteList = {};
BattleFigureScreenPosState BattleFigureScreenPos = {};
BattleCompositionState BattleComposition = {};

namespace {

constexpr int kSpriteEntries = 128;
// Two bits per entry (x bit 8, size) after the 128 four-byte entries.
constexpr uint32_t kHighTable = wram::kSpriteTable + 4 * kSpriteEntries;
constexpr int kFirstEmittedEntry = 16;
// A kept y of -32 becomes this same byte, so the table alone cannot tell it from a hidden entry.
constexpr uint8_t kHiddenY = 0xE0;
constexpr int kFigures = 10;
constexpr int kPartySlots = 4;
constexpr uint32_t kPartyRecordBytes = 32;
constexpr uint32_t kSlotBytes = 16, kSlotGroupBytes = 128;
// Ten groups of 0x80 bytes end at 0x500, so these single 16-byte slots lie past every figure's
// group.
constexpr uint32_t kFirstSingleSlot = 0x520, kSecondSingleSlot = 0x530, kThirdSingleSlot = 0x540;
constexpr uint32_t kCellRecordBytes = 84;
constexpr uint8_t kNoCell = 0xFF;

uint8_t Byte(uint32_t a) { return EmuMapRead8(a); }
void SetByte(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
// Many of these tables keep 16-bit values at odd addresses: byte by byte.
uint16_t Half(uint32_t a) { return static_cast<uint16_t>(Byte(a) | Byte(a + 1) << 8); }
void SetHalf(uint32_t a, uint32_t v) {
    SetByte(a, v & 0xFF);
    SetByte(a + 1, (v >> 8) & 0xFF);
}

// Sets entry k's x-bit-8 mark in the high table.
void MarkSpriteX(int k) {
    // The offset is signed and counts from the start of the high table. The mask is only ORed in,
    // so a mark stays until its byte is cleared.
    const int32_t offset = static_cast<int32_t>(EmuMapRead32(wram::kSpriteMarkOffsets + 4u * k));
    const uint32_t at = kHighTable + static_cast<uint32_t>(offset);
    SetByte(at, Byte(at) | Byte(wram::kSpriteMarkXMasks + 4u * k));
}

// y from -32 to 151 is kept; anything else hides the entry.
uint8_t ClipY(int y) { return static_cast<uint16_t>(y + 32) > 183 ? kHiddenY : static_cast<uint8_t>(y); }

void AppendToList(int binding, int entry) {
    BattleSpriteListState& list = BattleSpriteList;
    if (list.count >= kSpriteEntries) return;
    list.binding[list.count] = static_cast<int16_t>(binding);
    list.entry[list.count] = static_cast<uint8_t>(entry);
    ++list.count;
}

// The slot count of a group call.
int SlotCount() {
    // The alternating mode overrides the stored count on odd frames. Otherwise bit 7 of the count
    // means no slots, and the low four bits allow at most 15.
    if (wram::kSlotCountAlternates.Get() != 0 && (wram::btl::kFrameCounter.Get() & 1)) return 2;
    const uint8_t count = wram::kSlotGroupCount.Get();
    return (count & 0x80) ? 0 : count & 0x0F;
}

void EmitAnimSlot(uint32_t offset) {
    const int k = wram::kSpriteEmissionCounter.Get();
    // Past the last table entry lie the high table and the end of the list: nothing more.
    if (k >= kSpriteEntries) return;
    const uint32_t slot = wram::kAnimSlotPlaneA + offset;
    const int x = static_cast<int16_t>(Half(slot + 1));
    const int y = static_cast<int16_t>(Half(slot + 3));
    const uint8_t cell = Byte(slot + 5);
    const uint8_t tileBase = Byte(slot + 6);
    // Bit 6 of the low byte picks the cell table; the high byte goes into the sprite's attribute
    // byte.
    const uint16_t attributes = Half(slot + 7);
    const uint32_t record =
        ((attributes & 0x40) ? wram::kAnimCellTableAlt : wram::kAnimCellTable) + kCellRecordBytes * cell;
    const uint8_t dx = Byte(record);
    // Leaves without using up the entry, so the next slot takes it. As 0xFF is the marker, a cell
    // cannot have an x offset of -1.
    if (dx == kNoCell) return;
    const int spriteX = x + static_cast<int8_t>(dx);
    const int spriteY = y + static_cast<int8_t>(Byte(record + 1));
    // The entry has room for the low eight bits only: an x of -8 is stored as 0xF8 plus the mark,
    // 300 as 0x2C plus the mark.
    if (spriteX & 0x100) MarkSpriteX(k);
    const uint8_t attribute = static_cast<uint8_t>((attributes >> 8) | Byte(record + 3));
    const uint32_t entry = wram::kSpriteTable + 4u * k;
    SetByte(entry, spriteX & 0xFF);
    SetByte(entry + 1, ClipY(spriteY));
    SetByte(entry + 2, (tileBase + Byte(record + 2)) & 0xFF);
    SetByte(entry + 3, attribute);
    // The picture follows the slot's own x and y, without the cell's offsets, and is tied to entry
    // k. pictureLink limits this to the first single slot.
    if (BattleComposition.pictureLink == 1 && (GfxGetMonsterImageState() & 1)) {
        GfxSetMonsterImagePos(x, y);
        GfxSetMonsterImageSprite(k);
        GfxShowMonsterImage();
    }
    GfxSetFlbEffectDirection(0, k, (attribute & 0x40) ? -1 : 1, (attribute & 0x80) ? -1 : 1);
    GfxPlayFlbEffectAnimation(0, k, cell);
    GfxSetFlbEffectPosition(0, k, x, y);
    AppendToList(GfxFindCharacterSheetSlot(), k);
    wram::kSpriteEmissionCounter.Set(k + 1);
}

template <bool kFront>
void DrawSlotGroup(uint32_t group) {
    const int count = SlotCount();
    for (int i = 0; i < count; ++i) {
        const uint32_t offset = group + kSlotBytes * i;
        const uint32_t slot = wram::kAnimSlotPlaneA + offset;
        if (Byte(slot) == 0) continue;
        const bool back = Byte(slot + 9) != 0;
        // A slot with byte 9 clear but either of the low two mode bits set is drawn by neither
        // pass.
        if (kFront ? (!back && (Byte(wram::kAnimSlotMode + offset) & 3) == 0) : back) {
            EmuSetX(offset);
            NBtlEmitAnimSlotSprite();
        }
    }
}

// The group routine of the side, with X = the group offset.
template <bool kFront>
void RunSlotGroup(uint32_t group) {
    EmuSetX(group);
    if (kFront)
        NBtlDrawAnimSlotGroupFront();
    else
        NBtlDrawAnimSlotGroupBack();
}

template <bool kFront>
void DrawFigureSlots(uint32_t group) {
    // With owners in use the group argument is ignored: each of the ten groups whose owner equals
    // kFigureCode is drawn, which may be none or several. kFigureCode must therefore be set before
    // this call.
    if (wram::kSlotGroupsByOwner.Get() == 0) {
        RunSlotGroup<kFront>(group);
        return;
    }
    for (uint32_t g = 0; g < kFigures; ++g)
        if (Byte(wram::kSlotGroupOwners + g) == wram::kFigureCode.Get()) RunSlotGroup<kFront>(kSlotGroupBytes * g);
}

void DrawFirstSingleSlot() {
    wram::kSlotGroupCount.Set(1);
    BattleComposition.pictureLink = 1;
    RunSlotGroup<true>(kFirstSingleSlot);
    BattleComposition.pictureLink = 0;
}

void UpdateHideValue() {
    const int32_t current = wram::kFigureHideValue.Get();
    // Hiding starts only once the value has been the same for two frames, but while hidden any
    // change counts at once. With 0, 5, 5, 0 on successive frames, hideValue is 0, 0, 5, 0.
    if (BattleComposition.hideValue != 0 || BattleComposition.hidePrevious == current)
        BattleComposition.hideValue = current;
    BattleComposition.hidePrevious = current;
}

void DrawPartyRank(int slot) {
    const uint32_t group = kSlotGroupBytes * slot;
    // Party codes carry bit 7, so slot 2 is 0x82; the owner search compares against this full
    // code.
    wram::kFigureCode.Set(0x80 + slot);
    wram::kSlotGroupCount.Set(wram::kPartySlotCount.Get());
    // NBtlDrawPartyFigure reads the code from A, though the front slots are drawn in between; they
    // take their argument in X.
    EmuSetA(wram::kFigureCode.Get());
    DrawFigureSlots<true>(group);
    NBtlDrawPartyFigure();
    const int shown = EmuGetA() & 0x7F;
    // The second image appears on every other drawn frame, with even and odd slots taking turns.
    if ((shown & 1) == (AppDrawnFrameCounter & 1)) {
        wram::kSecondImageSlot.Set(shown);
        NBtlDrawSecondImage();
    }
    DrawFigureSlots<false>(group);
}

void DrawMonsterRank(int monster) {
    wram::kDrawnMonster.Set(monster);
    const uint8_t bit = static_cast<uint8_t>(1u << monster);
    // The always-drawn mask is enough by itself; otherwise the monster must be in both the figure
    // mask and the shown arrangement.
    const bool shown = (wram::kMonstersAlwaysDrawn.Get() & bit) ||
                       (wram::kMonsterFigureMask.Get() & wram::kArrangementShown.Get() & bit);
    if (shown) NBtlDrawMonsterFigure();
}

}  // namespace

extern "C" {

void NBtlClearBattleSprites() {
    for (uint32_t a = kHighTable + 1; a <= kHighTable + 0x1B; ++a) SetByte(a, 0);
    SetByte(kHighTable + 0x1C, 0x80);
    // Fills all four bytes of entries 16 to 127, not just y; the entries below 16 are left as they
    // are.
    for (uint32_t a = wram::kSpriteTable + 4u * kFirstEmittedEntry; a < kHighTable; ++a)
        SetByte(a, kHiddenY);
    for (int i = 0; i < kBattlePointerSpriteCount; ++i) {
        BattlePointerSprites[i].attr0 = kHiddenY;
        BattlePointerSprites[i].attr1 = 0;
    }
}

void NBtlComposeBattleSprites() {
    // Comes first because the party figures drawn below depend on hideValue.
    UpdateHideValue();
    // A new order is taken over only here, between frames' compositions, so it cannot change
    // halfway through the figures.
    if (wram::kDrawOrdersWaiting.Get() != 0) {
        wram::kDrawOrdersWaiting.Set(0);
        for (uint32_t i = 0; i < 4u * kFigures; ++i) SetByte(wram::kDrawOrder + i, Byte(wram::kFigureDrawOrder + i));
    }
    NBtlScalePartyFigureX();
    if (wram::kSingleSlotAfterFigures.Get() == 0) DrawFirstSingleSlot();
    for (const uint32_t single : {kSecondSingleSlot, kThirdSingleSlot}) {
        wram::kSlotGroupCount.Set(1);
        RunSlotGroup<true>(single);
    }
    for (uint32_t rank = 0; rank < kFigures; ++rank) {
        // Set again for each rank, since DrawPartyRank replaces it with the party's count.
        wram::kSlotGroupCount.Set(wram::kMonsterSlotCount.Get());
        // Each order record is four bytes with the figure in byte 2: 0 to 3 is a party slot, 4 to
        // 9 a monster, and anything higher leaves the rank empty.
        const int figure = Byte(wram::kDrawOrder + 2 + 4 * rank);
        if (figure < kPartySlots)
            DrawPartyRank(figure);
        else if (figure < kFigures)
            DrawMonsterRank(figure - kPartySlots);
    }
    if (wram::kSingleSlotAfterFigures.Get() != 0) DrawFirstSingleSlot();
    NBtlLatchMonsterPositions();
}

void NBtlScalePartyFigureX() {
    for (uint32_t p = 0; p < kPartySlots; ++p) {
        const uint32_t at = kPartyRecordBytes * p;
        const uint16_t source = Half(wram::kPartyFigureSourceX + at);
        // Works only on a changed source x, so a new ground y alone does not move the figure.
        if (source == Half(wram::kPartyFigureLastSourceX + at)) continue;
        SetHalf(wram::kPartyFigureLastSourceX + at, source);
        const int spread = (Byte(wram::kPartyFigureGroundY + at) + 104) & 0xFF;
        // Scales the distance from 256 around screen x 120. With source 296 and ground y 88 the
        // spread is 192, and 40 * 192 / 256 gives 30, so x is 150.
        SetHalf(wram::kPartyFigureRecord + at, ((((source & 0x1FF) - 256) * spread) >> 8) + 120);
    }
}

void NBtlDrawAnimSlotsFront() { DrawFigureSlots<true>(EmuGetX()); }
void NBtlDrawAnimSlotsBack() { DrawFigureSlots<false>(EmuGetX()); }
void NBtlDrawAnimSlotGroupFront() { DrawSlotGroup<true>(EmuGetX()); }
void NBtlDrawAnimSlotGroupBack() { DrawSlotGroup<false>(EmuGetX()); }
void NBtlEmitAnimSlotSprite() { EmitAnimSlot(EmuGetX()); }

void NBtlDrawSecondImage() {
    const uint32_t p = wram::kSecondImageSlot.Get();
    // The slot check also guards the 1 << p mask and the record offsets below, as the value comes
    // from what NBtlDrawPartyFigure left in A.
    if (wram::kFigureHideValue.Get() != 0 || p >= kPartySlots) return;
    const uint8_t bit = static_cast<uint8_t>(1u << p);
    const uint32_t at = kPartyRecordBytes * p;
    if (!(wram::kPartyPresent.Get() & Byte(wram::kBattleSheetShown) & bit)) return;
    if (Byte(wram::kPartySlotRecord.address + at) == 0xFF) return;
    if (Byte(wram::kPartyFigureStatusA + at) & 0x20) return;
    if (!(Byte(wram::kSlotChoiceFlags.address + at) & 0x04)) return;
    // The flag is up only during this one emission, so the ordinary figures are emitted with it at
    // 0.
    wram::kSecondImageFlag.Set(1);
    EmuSetA(p);
    NBtlEmitPartyFigure();
    wram::kSecondImageFlag.Set(0);
}

}  // extern "C"
