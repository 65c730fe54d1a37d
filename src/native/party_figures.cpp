// The party figures of the battle. A member is drawn from its character sheet in texture
// slot 18 + p when one is loaded (one sprite, the sheet draws the whole figure), else from
// emulated tiles as two 16-pixel pieces. Around the figure: its damage numbers, status
// picture, a mirrored copy below it, an afterimage trail and the shadow; in base-figure
// mode the base figure it rides instead.
#include "native/party_figures.h"

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_pointers.h"
#include "native/battle_sprites.h"
#include "native/monster_figures.h"
#include "render/battle_overlays.h"
#include "render/battle_state.h"
#include "render/char_sheets.h"
#include "render/texture_slots.h"
#include "store/run_state.h"
#include "wram/battle.h"
#include "wram/maps.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

// Draws one party member at a time by writing sprite table entries and listing each with its
// texture binding. NBtlDrawPartyFigure takes the member from register A, decides whether it shows
// and runs the parts in a fixed order; the parts read the member from A again. They share the
// emission counter, which gives each sprite its entry, and a 32-byte record per member. The figure
// leaves its pose, variant and entry range behind for the tile word, the status picture and the
// base, so these depend on when it was drawn.
constexpr uint32_t kRecordBytes = 32;
constexpr int kTableEntries = 128;
constexpr uint8_t kHidden = 0xE0;
constexpr int kSheetSlotBase = 18;
constexpr int kBaseSheetSlotBase = 66;
constexpr int kStatusSlotBase = 224;
constexpr int kShadowSlotBase = 229;
constexpr int kTrailEntries = 16;
constexpr uint8_t kPriorityTwoAttribute = 0x30;
constexpr uint8_t kShadowTile = 0x2C;
constexpr uint8_t kDrawnAtRestLand = 0x21;

// 39 rows of four steps. A pose of 0x30 or more is pose - 0x30 with the horizontal flip
// turned.
constexpr int kPoseRows = 39;
// Read as 4 * row + step. The default row 3 holds 0x34, 0x35, 0x36, 0x35, which draw as poses 4,
// 5, 6, 5 with the flip turned.
constexpr uint8_t kPoses[kPoseRows * 4] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x02, 0x34, 0x35, 0x36, 0x35,
    0x04, 0x05, 0x06, 0x05, 0x0E, 0x0F, 0x10, 0x0F, 0x11, 0x11, 0x11, 0x11, 0x12, 0x04, 0x12, 0x04,
    0x13, 0x06, 0x13, 0x06, 0x08, 0x09, 0x08, 0x09, 0x14, 0x14, 0x14, 0x14, 0x15, 0x15, 0x15, 0x15,
    0x16, 0x16, 0x16, 0x16, 0x0A, 0x0A, 0x0A, 0x0A, 0x02, 0x0B, 0x02, 0x0B, 0x35, 0x3D, 0x35, 0x3D,
    0x05, 0x0D, 0x05, 0x0D, 0x32, 0x3C, 0x32, 0x3C, 0x02, 0x0C, 0x02, 0x0C, 0x02, 0x02, 0x17, 0x17,
    0x35, 0x35, 0x37, 0x37, 0x05, 0x05, 0x07, 0x07, 0x0F, 0x0F, 0x18, 0x18, 0x19, 0x19, 0x19, 0x19,
    0x17, 0x17, 0x17, 0x17, 0x37, 0x37, 0x37, 0x37, 0x07, 0x07, 0x07, 0x07, 0x18, 0x18, 0x18, 0x18,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x1E, 0x1F, 0x1E, 0x1F, 0x4E, 0x4F, 0x4E, 0x4F, 0x1D, 0x02, 0x4D, 0x02, 0x1A, 0x1B, 0x1A, 0x1B,
    0x00, 0x00, 0x00, 0x00, 0x17, 0x37, 0x18, 0x07, 0x4A, 0x4A, 0x07, 0x4B,
};
constexpr uint8_t kDefaultRow = 3;
constexpr uint8_t kFlipTurnedPoses = 0x30;
constexpr uint8_t kLoweredPose = 0x07;

// Offsets count from the figure's point, and the attribute is combined by OR with the figure's
// own, so a piece can add bits but not clear them.
struct Piece {
    int8_t dx, dy;
    uint8_t tile, attribute;
};

// Tile-drawn figures: two pieces per variant (variant / 8), tiles added to 4p.
constexpr Piece kFigurePieces[8][2] = {
    {{0, -8, 0, 0x00}, {0, 8, 2, 0x00}},    {{-4, 8, 0, 0x00}, {12, 8, 2, 0x00}},
    {{0, -8, 0, 0x40}, {0, 8, 2, 0x40}},    {{-6, 8, 0, 0x40}, {-22, 8, 2, 0x40}},
    {{0, 0, 2, 0x80}, {0, 16, 0, 0x80}},    {{-4, 8, 0, 0x80}, {12, 8, 2, 0x80}},
    {{0, 0, 2, 0xC0}, {0, 16, 0, 0xC0}},    {{4, 8, 0, 0xC0}, {-12, 8, 2, 0xC0}},
};
constexpr uint8_t kSittingVariant = 8;
constexpr int kSittingSourceY = 96;

constexpr int8_t kFloatBob[8] = {-5, -6, -7, -8, -8, -7, -6, -5};

// Status pictures by kind 1 to 7: standing, and on poses 0x14 / 0x44 (lying down).
constexpr int kStatusKinds = 7;
constexpr Piece kStatusPieces[kStatusKinds][2] = {
    {{0, -8, 0x20, 0x0A}, {0, -3, 0x20, 0x0A}},   {{0, -8, 0x22, 0x0A}, {0, -3, 0x22, 0x0A}},
    {{-1, -6, 0x24, 0x08}, {-1, -1, 0x24, 0x08}}, {{0, -8, 0x26, 0x0C}, {0, -3, 0x26, 0x0C}},
    {{-8, -8, 0x28, 0x08}, {-8, -3, 0x28, 0x08}}, {{-16, -8, 0x2A, 0x08}, {-16, -3, 0x2A, 0x08}},
    {{0, 16, 0x2C, 0x0C}, {0, 16, 0x2C, 0x0C}},
};
// Added to x when the picture is turned, where the piece's dx is also negated: kind 5 sits at -8
// normally and at 16 + 8 = 24 when turned.
constexpr int8_t kStatusFlipShift[kStatusKinds] = {0, 0, 2, 0, 16, 32, 0};
constexpr uint8_t kLyingPose = 0x14, kLyingPoseTurned = 0x44;

// Base-figure tables by row (0x0200649F + p) and step.
constexpr int kBaseRows = 4;
constexpr uint8_t kBaseValues[kBaseRows][4] = {{0, 0, 0, 0}, {0, 1, 0, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}};
constexpr uint8_t kBaseCells[kBaseRows][4] = {{7, 7, 7, 7}, {7, 6, 7, 8}, {7, 7, 7, 7}, {7, 7, 7, 7}};
constexpr int kBaseCellSize = 64;
constexpr int kBaseCellColumns = 8;
constexpr int kRiderLiftOnPose7 = -10, kRiderLift = -11;

// The entries the last party figure took, so that the base lifts its own rider only.
struct RiderEntries {
    int slot = -1;
    int first = 0, end = 0;
};
// Valid only between a figure and the base drawn right after it; the base clears it so that no
// later base moves these entries again.
RiderEntries g_rider;

uint8_t Read8(uint32_t a) { return EmuMapRead8(a); }
void Write8(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
int16_t Read16(uint32_t a) { return static_cast<int16_t>(EmuMapRead16(a)); }

int Slot() { return EmuGetA() & 3; }

bool SlotHoldsPicture(int slot) {
    const TextureSlot* s = GfxGetTextureSlot(slot);
    return s != nullptr && s->pixels != nullptr;
}

// Writes sprite table entry k (low x byte with its mark from `markTable` when bit 8 is set,
// y clipped to -32..151) and appends it to the list. Past the table's last entry or a full
// list nothing is written: false.
bool EmitEntry(int k, int binding, int x, int y, uint8_t tile, uint8_t attribute, uint32_t markTable) {
    if (k < 0 || k >= kTableEntries || BattleSpriteList.count >= kTableEntries) return false;
    const uint32_t at = wram::btl::kSpriteTable + 4u * k;
    Write8(at, x & 0xFF);
    // The unsigned cast does both limits in one compare: y = 152 gives 184, and y = -33 wraps to
    // 65535, so both are hidden.
    Write8(at + 1, static_cast<uint16_t>(y + 32) > 183 ? kHidden : y & 0xFF);
    Write8(at + 2, tile);
    Write8(at + 3, attribute);
    // Bit 8 is set for x from 256 to 511 and also for small negative x such as -8. The mark is
    // merged by OR because the byte may already hold other bits.
    if (x & 0x100) {
        const int32_t offset = static_cast<int32_t>(EmuMapRead32(wram::kSpriteMarkOffsets + 4u * k));
        const uint32_t high = wram::btl::kSpriteHighTable + static_cast<uint32_t>(offset);
        Write8(high, Read8(high) | Read8(markTable + 4u * k));
    }
    BattleSpriteList.binding[BattleSpriteList.count] = static_cast<int16_t>(binding);
    BattleSpriteList.entry[BattleSpriteList.count] = static_cast<uint8_t>(k);
    ++BattleSpriteList.count;
    return true;
}

// Takes the next entry for a sprite; false (counter unchanged) when none is left.
bool EmitNext(int binding, int x, int y, uint8_t tile, uint8_t attribute, uint32_t markTable) {
    const int k = wram::kSpriteEmissionCounter.Get();
    if (!EmitEntry(k, binding, x, y, tile, attribute, markTable)) return false;
    wram::kSpriteEmissionCounter.Set(k + 1);
    return true;
}

// The figure's point before lift, height and the second image's shift.
int BaseX(uint32_t at) {
    return Read16(wram::kPartyFigureRecord + at) + Read16(wram::kPartyFigureOffsetX + at) +
           Read16(wram::kPartyFigureSecondX + at);
}
int GroundY(uint32_t at) { return Read16(wram::kPartyFigureGroundY + at) + Read16(wram::kPartyFigureOffsetY + at); }

// True when any one condition holds. When false, NBtlEmitPartyFigure ignores the fixed pose and
// both row fields and animates the default row.
bool UsesStatusRows(int p) {
    const uint32_t at = kRecordBytes * p;
    const uint8_t bit = static_cast<uint8_t>(1u << p);
    return wram::kStatusRowsForAll.Get() != 0 ||
           (wram::kBattleLand.Get() != kDrawnAtRestLand && wram::kEscapeRequest.Get() == 0) ||
           Read8(wram::kPartyStatusRowsB + p) != 0 || Read8(wram::kPartyStatusRowsA + p) != 0 ||
           (wram::kPartyOnMonsterSide.Get() & bit) != 0 || (Read8(wram::kPartyStatusRowBitsA + at) & 0xC2) != 0 ||
           (Read8(wram::kSlotChoiceFlags.address + at) & 0x80) != 0 ||
           (Read8(wram::kPartyStatusRowBitsC + at) & 0x10) != 0 || (Read8(wram::kPartyStatusRowBitsD + at) & 0x02) != 0;
}

int AnimationStep(int t) {
    // The slower rate needs both flags here, while BaseStep needs only the second. At t = 16 the
    // normal step is 0 and the slow one 2.
    return (wram::kMovingCopyTall.Get() != 0 && wram::kSlowFigureAnimation.Get() != 0) ? (t >> 3) & 3 : (t >> 2) & 3;
}

int BaseStep(uint16_t counter) {
    return wram::kSlowFigureAnimation.Get() != 0 ? (counter >> 3) & 3 : (counter >> 2) & 3;
}

// A row outside the base tables counts as row 0: no lift, the resting cell.
int BaseRow(int p) {
    const uint8_t row = Read8(wram::kBaseFigureRows + p);
    return row < kBaseRows ? row : 0;
}

uint8_t FlipBits(uint32_t at) { return Read8(wram::kMemberShadowFlip.address + at) & 0xC0; }

}  // namespace

extern "C" {

void NBtlDrawPartyFigure() {
    const uint8_t code = EmuGetA() & 0xFF;
    const int p = code & 3;
    const uint32_t at = kRecordBytes * p;
    const uint8_t bit = static_cast<uint8_t>(1u << p);
    wram::kScratch2C.Set(bit);
    const bool present = (Read8(wram::kBattleSheetShown) & wram::kPartyPresent.Get() & bit) != 0;
    // A member that is not present is still drawn while its sheet is animated.
    if (!present && GfxIsMemberSheetAnimated(p) == 0) return;
    if (Read8(wram::kPartySlotRecord.address + at) == 0xFF || (Read8(wram::kPartyFigureStatusA + at) & 0x20)) return;
    EmuSetA(code);
    NBtlDrawDamageNumbers();
    // A is set again so that the Slot() calls below find this member, whatever the number routine
    // left there.
    EmuSetA(code);
    if (BattleComposition.hideValue != 0) {
        EmuSetA(static_cast<uint32_t>(BattleComposition.hideValue));
        return;
    }
    // The base must follow its rider with no sprite between them, because it lifts the rider only
    // if the rider's entries end at the current counter. The tile word takes no entry, so it may
    // stand between.
    if (wram::kMovingCopyTall.Get() != 0) {
        NBtlEmitPartyFigure();
        NBtlSetPartyTileWord();
        NBtlEmitBaseFigure();
        return;
    }
    NBtlEmitStatusIcon();
    NBtlEmitPartyFigure();
    if (wram::kPartyMirrorBits.Get() & bit) {
        const uint32_t groundY = wram::kPartyFigureGroundY + at, attribute = wram::kPartyFigureShadowAttribute + at;
        const uint16_t keptY = EmuMapRead16(groundY), keptAttribute = EmuMapRead16(attribute);
        // The copy is made by altering the record, drawing the figure once more 24 pixels lower,
        // and putting both fields back. The shadow reads the same two fields afterwards, so it
        // would move and turn too if they were not restored.
        EmuMapWrite16(groundY, keptY + 24);
        EmuMapWrite16(attribute, (keptAttribute & ~0x10u) | 0xA0);  // priority 2, turned upside down
        NBtlEmitPartyFigure();
        EmuMapWrite16(groundY, keptY);
        EmuMapWrite16(attribute, keptAttribute);
    }
    NBtlSetPartyTileWord();
    // The trail records the last entry emitted, so it has to run before the shadow takes the next
    // one.
    NBtlEmitFigureTrail();
    NBtlEmitPartyShadow();
    EmuSetA(code);
}

void NBtlEmitPartyFigure() {
    const int p = Slot();
    const uint32_t at = kRecordBytes * p;
    const bool secondImage = wram::kSecondImageFlag.Get() != 0;
    const uint32_t timer = wram::kPartyFigureTimer + at;
    // The step back cancels the increment below, so a second image uses the previous count and
    // leaves the timer unchanged overall.
    if (secondImage) Write8(timer, Read8(timer) - 1);
    const uint8_t ownAttribute = Read8(wram::kMemberStatus + at);
    // With the override on, both bits of 0x30 are set and the record's shadow attribute is left
    // out.
    uint8_t a = figurePriorityOverride != 0 ? ownAttribute | kPriorityTwoAttribute
                                            : ownAttribute | Read8(wram::kPartyFigureShadowAttribute + at);

    const bool statusRows = UsesStatusRows(p);
    const uint8_t fixedPose = Read8(wram::kPartyFigureFixedPose + at);
    uint8_t pose = fixedPose;
    int lower = 0;
    if (!statusRows || fixedPose == 0) {
        int row = kDefaultRow, t = Read8(timer);
        if (statusRows) {
            row = Read8(wram::kPartyFigureRowB + at);
            if (row == 0) row = Read8(wram::kPartyFigureRowA + at);
            // Status rows run at half speed unless the record asks for full: a timer of 9 gives
            // step 2 at full speed, but 9 >> 1 = 4 gives step 1.
            if (Read8(wram::kPartyFigureFullSpeed + at) == 0) t >>= 1;
        }
        // A row past the table names no pose: the resting one.
        pose = row < kPoseRows ? kPoses[4 * row + AnimationStep(t)] : 0;
        lower = (pose & 0x1F) == kLoweredPose ? 1 : 0;
    }
    // Stored before the 0x30 is taken off, since the status picture and the base test it for the
    // turned flip. It also has to precede the lift, which compares this field with pose 0x07.
    Write8(wram::kPartyFigurePose + at, pose);
    uint8_t toggle = 0;
    if (pose >= kFlipTurnedPoses) {
        pose = static_cast<uint8_t>(pose - kFlipTurnedPoses);
        toggle = 0x40;
    }

    const TextureSlot* sheet = GfxGetTextureSlot(kSheetSlotBase + p);
    uint8_t variant = (pose == 0 && sheet != nullptr && sheet->sourceY == kSittingSourceY) ? kSittingVariant : 0;
    a |= FlipBits(at) ^ toggle;
    // The flips move from bits 6 and 7 to bits 4 and 5, beside the sitting bit 3. Sitting and
    // flipped horizontally gives 0x18, which picks row 3 of the pieces.
    variant |= (a >> 2) & 0x30;
    wram::kPartyFigureVariant.Set(variant);

    const int x0 = secondImage ? ((a & 0x40) ? -8 : 8) : 0;
    // The lift reads the timer for the bob, so it comes before the increment and uses the same
    // count as the pose.
    const int lift = NBtlPartyFigureLift(static_cast<int>(at));
    Write8(timer, Read8(timer) + 1);
    const int x = x0 + BaseX(at);
    const int y = lift + GroundY(at) + Read16(wram::kPartyFigureHeight + at) - lower;
    // NBtlDrawWindowStrip places its strip by this x and mirrors it by the flip bits of this
    // attribute. A mirrored copy drawn afterwards overwrites all three values.
    BattleFigureScreenPos.x[p] = static_cast<int16_t>(x);
    BattleFigureScreenPos.y[p] = static_cast<int16_t>(y);
    BattleFigureScreenPos.attribute[p] = a;

    const int binding = SlotHoldsPicture(kSheetSlotBase + p) ? kSheetSlotBase + p : -1;
    const int first = wram::kSpriteEmissionCounter.Get();
    for (const Piece& piece : kFigurePieces[variant >> 3]) {
        const uint8_t attribute = piece.attribute | a;
        // When no entry is left the remaining pieces are skipped, and the range kept for the rider
        // covers only those written.
        if (!EmitNext(binding, x + piece.dx, y + piece.dy, static_cast<uint8_t>(piece.tile + 4 * p), attribute,
                      wram::kSpriteMarkXMasks)) {
            break;
        }
        GfxSetSheetParam(kSheetSlotBase + p, (attribute >> 1) & 7);
        if (binding != -1) break;  // the sheet draws the whole figure
    }
    g_rider = {p, first, wram::kSpriteEmissionCounter.Get()};
}

int16_t NBtlPartyFigureLift(int recordOffset) {
    // The mask keeps the offset on one of the four records, 0, 32, 64 or 96.
    const uint32_t at = static_cast<uint32_t>(recordOffset) & (3 * kRecordBytes);
    // For a pose from the table, the figure takes one more pixel off y on pose 0x07, so -10 - 1
    // equals the usual -11 and the rider stays level.
    if (wram::kMovingCopyTall.Get() != 0)
        return Read8(wram::kPartyFigurePose + at) == kLoweredPose ? kRiderLiftOnPose7 : kRiderLift;
    if ((Read8(wram::kPartyStatusRowBitsD + at) & 0x80) && Read8(wram::kPartyFigureNoBob + at) == 0 &&
        Read8(wram::kPartyFigureFixedPose + at) == 0) {
        // Each height lasts eight timer counts, so the bob repeats after 64; a timer of 20 gives
        // index 2, which is -7.
        return kFloatBob[(Read8(wram::kPartyFigureTimer + at) >> 3) & 7];
    }
    return 0;
}

void NBtlSetPartyTileWord() {
    const int p = Slot();
    // Uses the variant left by the figure just drawn: member 2 turned horizontally gets 0xC200 +
    // 128 + 0x100 = 0xC380.
    const uint16_t turned = (wram::kPartyFigureVariant.Get() & 0x10) ? 0x100 : 0;
    EmuMapWrite16(wram::kPartyTileWords + 2u * p, 0xC200 + 64 * p + turned);
}

void NBtlEmitPartyShadow() {
    const int p = Slot();
    const uint32_t at = kRecordBytes * p;
    // Neither lift nor height enters the position, so the shadow stays on the ground while the
    // figure floats or jumps.
    EmitNext(kShadowSlotBase + p, BaseX(at), GroundY(at) + 16, kShadowTile,
             Read8(wram::kPartyFigureShadowAttribute + at) | 0x0C, wram::kSpriteMarkXMasks);
}

void NBtlEmitStatusIcon() {
    const int p = Slot();
    const uint32_t at = kRecordBytes * p;
    const int kind = Read8(wram::kPartyFigureStatusKind + at);
    // Kinds past the table have no picture.
    if (kind == 0 || kind > kStatusKinds) return;
    // The picture is drawn before the figure, so this is the pose stored by the figure's previous
    // drawing.
    const uint8_t lastPose = Read8(wram::kPartyFigurePose + at);
    const uint8_t toggle = lastPose >= kFlipTurnedPoses ? 0x40 : 0;
    const Piece& piece = kStatusPieces[kind - 1][(lastPose == kLyingPose || lastPose == kLyingPoseTurned) ? 1 : 0];
    const uint8_t a = (FlipBits(at) ^ toggle) | Read8(wram::kPartyFigureShadowAttribute + at);
    const bool turned = (a & 0x40) != 0;
    const int lift = NBtlPartyFigureLift(static_cast<int>(at));
    const int x = BaseX(at) + (turned ? kStatusFlipShift[kind - 1] : 0);
    const int y = lift + GroundY(at) + Read16(wram::kPartyFigureHeight + at);
    const int k = wram::kSpriteEmissionCounter.Get();
    if (k >= kTableEntries) return;
    // The entry number is used up even if EmitEntry then finds the list full, unlike in EmitNext,
    // where the counter stays.
    wram::kSpriteEmissionCounter.Set(k + 1);
    GfxSetMemberStatusIcon(p, kind - 1, wram::btl::kBattleFramePhase.Get());
    EmitEntry(k, kStatusSlotBase + p, x + (turned ? -piece.dx : piece.dx), y + piece.dy, piece.tile,
              piece.attribute | a, wram::kSpriteMarkXMasks);
}

void NBtlEmitFigureTrail() {
    const int p = Slot();
    if (p != wram::kTrailSlot.Get() || wram::kTrailOn.Get() == 0) return;
    // A new sample is taken only when none of the hold bits is set in the frame counter; hold bits
    // of 3 give one sample in four frames.
    if ((wram::btl::kFrameCounter.Get() & wram::kTrailHoldBits.Get()) == 0) {
        // Copying runs from the top down, so each byte is moved on before it is overwritten, and
        // the oldest entry drops out.
        for (uint32_t b = 4 * kTrailEntries - 1; b >= 4; --b) Write8(wram::kTrailHistory + b, Read8(wram::kTrailHistory + b - 4));
        const int last = wram::kSpriteEmissionCounter.Get() - 1;
        if (last >= 0 && last < kTableEntries)
            for (uint32_t b = 0; b < 4; ++b) Write8(wram::kTrailHistory + b, Read8(wram::btl::kSpriteTable + 4u * last + b));
    }
    for (uint32_t i = 0; i < 4; ++i) {
        // Even drawn frames show history entries 0, 2, 4, 6 and odd ones 1, 3, 5, 7, so the trail
        // alternates and the older eight entries are not drawn.
        const uint32_t h = wram::kTrailHistory + 4 * (2 * i + (AppDrawnFrameCounter & 1));
        const uint8_t x = Read8(h), y = Read8(h + 1);
        // An entry of zeros counts as unfilled, and one hidden when it was recorded stays hidden.
        if ((x == 0 && y == 0) || y == kHidden) continue;
        const int k = wram::kSpriteEmissionCounter.Get();
        if (k >= kTableEntries || BattleSpriteList.count >= kTableEntries) return;
        for (uint32_t b = 0; b < 4; ++b) Write8(wram::btl::kSpriteTable + 4u * k + b, Read8(h + b));
        BattleSpriteList.binding[BattleSpriteList.count] = static_cast<int16_t>(kSheetSlotBase + p);
        BattleSpriteList.entry[BattleSpriteList.count] = static_cast<uint8_t>(k);
        ++BattleSpriteList.count;
        wram::kSpriteEmissionCounter.Set(k + 1);
    }
}

void NBtlEmitBaseFigure() {
    const uint32_t given = EmuGetA();
    const int p = Slot();
    const uint32_t at = kRecordBytes * p;
    // Runs before the lift is read, so a change made on this frame already applies to the rider
    // and is not a frame late.
    NBtlUpdateBaseLift();
    const uint8_t lift = Read8(wram::kBaseRiderLift + p);
    const uint8_t toggle = Read8(wram::kPartyFigurePose + at) >= kFlipTurnedPoses ? 0x40 : 0;
    // The mask 0xF1 clears the palette bits 1 to 3 gathered from the record, making room for the
    // base's own palette; flips and priority stay.
    const uint8_t a = static_cast<uint8_t>(
        ((((Read8(wram::kMemberShadowFlip.address + at) & 0xCE) ^ toggle) | Read8(wram::kPartyFigureShadowAttribute + at)) &
         0xF1) |
        wram::kBaseFigurePalette.Get());
    const int k = wram::kSpriteEmissionCounter.Get();
    // The rider was emitted just before; its one or two entries rise with the base.
    if (g_rider.slot == p && g_rider.end == k) {
        for (int e = g_rider.first; e < g_rider.end; ++e) {
            const uint32_t y = wram::btl::kSpriteTable + 4u * e + 1;
            // The lift is 0 or 1 and is added to y, so it moves the rider by at most one pixel.
            Write8(y, Read8(y) + lift);
        }
    }
    if (k >= kTableEntries) return;
    wram::kSpriteEmissionCounter.Set(k + 1);
    const int slot = kBaseSheetSlotBase + p;
    GfxLoadCharacterSheetById(slot, 0xFF, 1);
    GfxSetSheetParam(slot, (a >> 1) & 7);
    const bool picture = SlotHoldsPicture(slot);
    if (picture) NBtlSetBaseFigureCell(p);
    EmitEntry(k, picture ? slot : -1, BaseX(at) - 9, GroundY(at) + Read16(wram::kPartyFigureHeight + at) - 4,
              static_cast<uint8_t>(0x0C + 0x40 * p), 0x01 | a, wram::kSpriteMarkXSizeMasks);
    g_rider = {};
    // A is restored because NBtlStepBaseFigure finds its member there.
    EmuSetA(given);
    NBtlStepBaseFigure();
}

void NBtlStepBaseFigure() {
    const int p = Slot();
    const uint16_t counter = *BattlePortFrameCounter;
    // Each member gets one frame in four, and on the others A is left alone. Counter 13 serves
    // member 1 at normal speed with step 3; in row 1 that gives value 2, which is also left in A.
    if ((counter & 3) != p) return;
    const uint8_t v = kBaseValues[BaseRow(p)][BaseStep(counter)];
    wram::kBaseStepCount.Set(wram::kBaseStepCount.Get() + 1);
    wram::kBaseStepSlot.Set(p);
    wram::kBaseStepValue.Set(v);
    EmuSetA(v & 3);
}

void NBtlUpdateBaseLift() {
    const uint16_t counter = *BattlePortFrameCounter;
    const int s = counter & 3;
    // The member updated follows the frame counter, not the figure being drawn, so a lift holds
    // its value between its member's turns.
    if (s != wram::btl::kBaseLiftSlot.Get()) return;
    Write8(wram::kBaseRiderLift + s, kBaseValues[BaseRow(s)][BaseStep(counter)] != 0 ? 1 : 0);
}

void NBtlSetBaseFigureCell(int slot) {
    const int p = slot & 3;
    const int cell = kBaseCells[BaseRow(p)][BaseStep(*BattlePortFrameCounter)];
    TextureSlot* s = GfxGetTextureSlot(kBaseSheetSlotBase + p);
    if (s == nullptr) return;
    // Cells are numbered along rows of eight: cell 7 starts at (448, 0) and cell 8 at (0, 64).
    s->sourceX = static_cast<int16_t>((cell % kBaseCellColumns) * kBaseCellSize);
    s->sourceY = static_cast<int16_t>((cell / kBaseCellColumns) * kBaseCellSize);
    s->drawWidth = kBaseCellSize;
    s->drawHeight = kBaseCellSize;
}

}  // extern "C"
