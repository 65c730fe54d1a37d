// The effect routines: each effect number prepares the screen for its effect with a short
// fixed list of steps (colour math, effect window, figure layers and afterimages, the
// large picture and its palette row, sprite priorities); four effects run longer sequences.
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "game/battle/battle_regs.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "native/battle_line_effects.h"
#include "native/battle_video.h"
#include "render/monster_image.h"
#include "render/sketch.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

// The table has rows 0 to 133. An index of 134 or more takes the default path in
// BGfxRunEffectRoutine, so this count is both the array size and the range check.
constexpr uint32_t kEffectRoutineCount = 134;

// The row to run arrives as an argument, not through this byte. The steps here only clear its top
// bit, in SubjectLayerTakeOver and ShowMonsterAlone.
constexpr EmuByte kEffectNumber = wram::kBtlMode7Selector;
constexpr EmuByte kBgMode = wram::kBtlShadowBgMode;
constexpr EmuByte kMainLayers = wram::kBtlShadowMainLayers;
constexpr EmuByte kTileBases = wram::kBattleBg12TileBase;
constexpr EmuByte kWindowMode = wram::kBtlWindowRequest;
constexpr EmuByte kFigureEffectCounter = wram::kFigureEffectCounter;
constexpr EmuByte kPictureChoice = wram::kEffectRowByte9Copy;  // effect 121: the row's byte 9
// The target loop shifts this word away bit by bit, so the playback code saves it beforehand and
// puts it back before the routine runs. For a follow-up effect it is 0xFFFF.
constexpr EmuWord kTargetMask = wram::kEffectSecondMask;
constexpr EmuWord kSpareMask = wram::kEffectThirdMask;
constexpr EmuByte kSide = wram::kArrangementCode;

constexpr uint32_t kPartyAttribute = wram::kPartyFigureShadowAttribute;  // + 32 p
constexpr uint32_t kPartyPalettes = wram::kMemberSpritePalette;         // + 32 p: rows 12-15
constexpr uint32_t kWorkPalette = wram::kBattleWorkPalette;
// ROM_PAL writes a row into both the work palette and this copy, while PartyPaletteToRow3 writes
// the work palette alone.
constexpr uint32_t kPaletteCopy = wram::kBattleSavedPalette;
constexpr uint32_t kRowBytes = 32;
// The slots' control, motion and extra records (16 bytes a slot in each).
constexpr uint32_t kSlotA = wram::kAnimSlotPlaneB, kSlotB = wram::kAnimSlotPlaneC, kSlotC = wram::kAnimSlotPlaneD;
// Eight slots of 16 bytes, so combatant c starts at 0x80 * c. Ten combatants take 0x000 to 0x4FF,
// and the extra slots begin right behind them at 0x500.
constexpr uint32_t kFigureSlots = 0x80;  // the eight slots of one combatant
constexpr uint32_t kSlotBytes = 16;
constexpr uint32_t kExtraSlots = 0x500;    // slot 80
constexpr uint32_t kEffectSprite = 0x520;  // slot 82

// Direct page.
constexpr uint32_t kColourMathWord = 0x02000010;
// This is the same address as kColourMathWord. A colour math step therefore destroys the subject
// code, and whatever needs the subject has to fetch it again after one.
constexpr uint32_t kSubject = 0x02000010;
constexpr uint32_t kTarget = 0x02000012;
constexpr uint32_t kMoveX = 0x02000014, kMoveY = 0x02000016;
constexpr uint32_t kLag = 0x02000026;

// ROM: the palettes and tiles the summon effects load themselves.
constexpr uint32_t RomAt(uint32_t gameAddress) { return 0x08000000 + (gameAddress - 0x800000); }
// RomAt maps a game address into the 0x08000000 area: 0xF9E896 - 0x800000 = 0x79E896, giving
// 0x0879E896.
constexpr uint32_t kOwnPaletteOf110 = RomAt(0xF9E896);
// The table uses these three addresses as palettes: the ROM_PAL steps of effects 129, 130 and 132
// each copy 32 bytes from here. The tiles themselves come from the SummonTiles steps beside them.
constexpr uint32_t kSummonTilesA = RomAt(0xEFA866), kSummonTilesB = RomAt(0xEFC8A6), kSummonTilesC = RomAt(0xEFD8C6);
// The tiles are given as an offset within a bank because the transfer takes bank and offset apart,
// while the palette is a full address. 0xA886 plus the 0x1000 bytes transferred is 0xB886, so the
// palette lies directly behind the tiles.
constexpr uint32_t kTilesOf133 = 0xA886, kPaletteOf133 = RomAt(0xEFB886);
constexpr uint8_t kTilesOf133Bank = 0xEF;

// Accepts plain functions without arguments. Calls that need arguments go to emu::CallNative with
// a lambda instead.
void Native(void (*fn)()) { emu::CallNative(fn); }

// ---- the steps ------------------------------------------------------------------------

enum class Op : uint8_t {
    // Must stay the default of Step::op: the places a row leaves unfilled are value-initialised to
    // it, and that is what ends a short row.
    kEnd,
    kColourMath,     // a = word, b = sub-screen byte
    kLines,          // the effect window tables reset
    kWindowMask12,   // a -> $2123
    kWindowMask34,   // a -> $2124
    kWindowMode,     // a
    kLayers,         // a = layers of every figure
    kAfterimages,    // a = lag, b = copies
    kPictureLow,     // a = picture to VRAM word 0x2400
    kPictureHigh,    // a = picture to VRAM word 0x4000
    kPaletteRow11,   // the picture's palette into row 11
    kPaletteRow3,    // the picture's palette into row 3
    kRaisePriority,  // every figure at the raised sprite priority
    kSubject,        // the current subject into direct page 0x10
    kLowerFromSubject,
    kLowerBelow,     // a = threshold
    kLowerFromTarget,
    kBgModeAnd,      // a
    kBgModeOr,       // a
    kIncrement,      // a = WRAM byte
    kStore,          // a = WRAM byte, b = value
    kWait,
    kMaskTiles,
    kCall,           // fn
    kCallA,          // fn with A = a
    kCallX,          // fn with X = a
    kCallXY,         // fn with X = a, Y = b
    kDefault,        // the default path
    kRomPalette,     // a = ROM palette, b = row of the work palette and its copy
    kMonsterMask,    // a = direct page byte holding the code of the monster to show alone
};

// One instruction of a row. The meaning of a and b depends on op, as listed in the enum, and fn is
// set for the four call forms alone. Everything is constant, so a value known only at run time has
// to be read inside the step.
struct Step {
    Op op = Op::kEnd;
    uint32_t a = 0;
    uint32_t b = 0;
    void (*fn)() = nullptr;
};

constexpr Step CM(uint32_t word, uint32_t sub) { return {Op::kColourMath, word, sub}; }
constexpr Step LINES{Op::kLines};
constexpr Step W1(uint32_t v) { return {Op::kWindowMask12, v}; }
constexpr Step W2(uint32_t v) { return {Op::kWindowMask34, v}; }
constexpr Step WIN(uint32_t m) { return {Op::kWindowMode, m}; }
constexpr Step LAYERS(uint32_t n) { return {Op::kLayers, n}; }
// Each row that uses this follows it with LAYERS of one more than the copies, counting the figure
// itself: AFTER(8, 5) goes with LAYERS(6). Seven copies make eight layers, which fills the eight
// slots of a combatant.
constexpr Step AFTER(uint32_t lag, uint32_t copies) { return {Op::kAfterimages, lag, copies}; }
// A picture in the low VRAM place is paired with palette row 11 (PAL_H), one in the high place
// with row 3 (PAL_L). The L and H of the two names therefore cross over on purpose in the rows.
constexpr Step IMG_L(uint32_t p) { return {Op::kPictureLow, p}; }
constexpr Step IMG_H(uint32_t p) { return {Op::kPictureHigh, p}; }
// The palette steps name no picture, so a row puts each one behind the picture it belongs to.
// Effect 116 loads two low pictures in turn and repeats this step after each.
constexpr Step PAL_H{Op::kPaletteRow11};
constexpr Step PAL_L{Op::kPaletteRow3};
constexpr Step PRI_UP{Op::kRaisePriority};
constexpr Step SUBJ{Op::kSubject};
constexpr Step PRI_DOWN_SUBJECT{Op::kLowerFromSubject};
constexpr Step PRI_BELOW(uint32_t t) { return {Op::kLowerBelow, t}; }
// Unlike PRI_DOWN_SUBJECT, this passes no code in A and does not read the subject byte itself, so
// the rows using it need no SUBJ step in front.
constexpr Step SUBJ_PRI{Op::kLowerFromTarget};
constexpr Step BGM_AND(uint32_t m) { return {Op::kBgModeAnd, m}; }
constexpr Step BGM_OR(uint32_t m) { return {Op::kBgModeOr, m}; }
// Counts up a single byte at a full address; 0xFF wraps to 0 without a carry into the next byte.
constexpr Step INC(uint32_t a) { return {Op::kIncrement, a}; }
constexpr Step SET(uint32_t a, uint32_t v) { return {Op::kStore, a, v}; }
constexpr Step WAIT{Op::kWait};
constexpr Step MASK_TILES{Op::kMaskTiles};
// Sets no register, so the function finds in A, X and Y whatever the steps before it left there. A
// function that takes an input needs one of the three forms below.
constexpr Step CALL(void (*fn)()) { return {Op::kCall, 0, 0, fn}; }
constexpr Step CALL_A(void (*fn)(), uint32_t a) { return {Op::kCallA, a, 0, fn}; }
constexpr Step CALL_X(void (*fn)(), uint32_t x) { return {Op::kCallX, x, 0, fn}; }
constexpr Step CALL_XY(void (*fn)(), uint32_t x, uint32_t y) { return {Op::kCallXY, x, y, fn}; }
constexpr Step DEFAULT{Op::kDefault};
// The row is a palette row number, not a byte offset: row 11 starts at byte 11 * 32 = 0x160.
constexpr Step ROM_PAL(uint32_t rom, uint32_t row) { return {Op::kRomPalette, rom, row}; }
// Takes the address of the code, not the code, because the table is constant. The row has to fill
// that byte first: effect 6 through BFxPickEffectTarget, effect 98 through SUBJ.
constexpr Step MONSTER_MASK(uint32_t dp) { return {Op::kMonsterMask, dp}; }

// Counters and bytes the rows write by address.
constexpr uint32_t kSlotCountAlternates = wram::kSlotCountAlternates.address;
// The same byte as kFigureEffectCounter, in the address form that INC and SET need.
constexpr uint32_t kEffectCounter = wram::kFigureEffectCounter.address;
constexpr uint32_t kLayer2Held = wram::kLayer2SlotsHeld.address;
constexpr uint32_t kSingleSlot = wram::kSingleSlotAfterFigures.address;
constexpr uint32_t kHoldNormalSlots = wram::btl::kAnimHoldNormalSlots.address;
constexpr uint32_t kMonsterLayerCount = wram::kMonsterSlotCount.address;
constexpr uint32_t kPartyLayerCount = wram::kPartySlotCount.address;
constexpr uint32_t kFiguresOnBg = wram::kShownMaskRule.address;
constexpr uint32_t kFlashRowPalette = 11, kTextRowPalette = 1;
// Byte 7 of a slot's control record, taken here for slot 82. SlotFanOut sets the same byte in the
// figures' slots to stagger their starts.
constexpr uint32_t kEffectSpriteWait = kSlotA + kEffectSprite + 7;  // slots 82, 83, 84: + 16 each

// ---- steps that are single effects' own -------------------------------------------------

uint32_t Subject() { return EmuMapRead8(kSubject); }

// The subject's own sprite at the raised priority (effect 4).
void RaiseSubjectSprite() { EmuMapWrite8(kPartyAttribute + 32 * (Subject() & 3), 0x30); }

// The layer counts of every figure (through the two-layer form for 2).
void Layers(uint32_t n) {
    // Two layers have a routine of their own that takes no count. Every other number goes to the
    // general routine in A.
    if (n == 2) {
        BGfxSetTwoFigureLayers();
        return;
    }
    emu::Put<8>(emu::kA, n);
    BGfxSetFigureLayerCount();
}

// Stores a 16-bit value low byte first, as two byte writes: 0x0120 becomes 0x20, then 0x01.
// Callers whose arithmetic can go below zero mask the value to 16 bits first.
void WordsAt(uint32_t address, uint32_t value) {
    EmuMapWrite8(address, value & 0xFF);
    EmuMapWrite8(address + 1, value >> 8);
}

void ClearLayer2Offsets() {
    wram::kEffectLayer2OffsetX.Set(0);
    wram::kEffectLayer2OffsetY.Set(0);
}

// Effects 17 and 18 write the subject's copy slots at the offset of its second slot; the
// offset table covers the twelve figures only, so another subject writes nothing there.
bool SubjectCopyOffset() {
    // This has to run before the check and before the callers' stores: they take the slot offset
    // from X right after it, with the subject code read from the direct page.
    BGfxSubjectFirstCopyOffset();
    if (Subject() > 11) {
        static bool said = false;
        btl::LogOnce(said, "effect subject outside the figure slot table: its copy slots left alone");
        return false;
    }
    return true;
}

// The addresses in the lists are those for offset 0; x moves the whole set to the slots of one
// figure.
void SlotBytes(uint32_t x, std::initializer_list<std::pair<uint32_t, uint32_t>> stores) {
    for (const auto& [address, value] : stores) EmuMapWrite8(address + x, value);
}

void TrailOfCopies() {
    if (!SubjectCopyOffset()) return;
    // Six copies, one for each 16-byte step of the first addresses (0x6A08 to 0x6A58). They are
    // set in pairs: the values 1, 9 and 0x11 rise by 8 from pair to pair. Effect 17 then sets
    // seven party layers, the figure and its six copies.
    SlotBytes(emu::Get<16>(emu::kX),
              {{0x02006A08, 1}, {0x02006A18, 1}, {0x02006A28, 9}, {0x02006A38, 9}, {0x02006A48, 0x11},
               {0x02006A58, 0x11}, {0x02006F7F, 1}, {0x02006F8F, 1}, {0x02006F9F, 2}, {0x02006FAF, 2},
               {0x020074BB, 0x80}, {0x020074DB, 0x80}, {0x020074FB, 0x80}, {0x020074AC, 0}, {0x020074CC, 0},
               {0x020074EC, 0}, {0x020074BC, 0xFF}, {0x020074DC, 0xFF}, {0x020074FC, 0xFF}});
}

void ThreeFoldCopies() {
    if (!SubjectCopyOffset()) return;
    // Three copies whose last bytes are 0, 0x55 and 0xAA, that is 0, 85 and 170: thirds of a
    // 256-step range. Effect 18 sets four party layers to match, the figure and three copies.
    SlotBytes(emu::Get<16>(emu::kX), {{0x02006A08, 1},
                                      {0x02006A18, 1},
                                      {0x02006A28, 1},
                                      {0x020074AB, 0},
                                      {0x020074BB, 0x55},
                                      {0x020074CB, 0xAA}});
}

// Effect 59: the large picture drawn at BG3's priority only.
void PictureAtThirdLayer() {
    // Cleared first so that 0x40 is added to an empty state and not to what loading the picture
    // may have set. The row therefore runs this after its picture step.
    Native(GfxClearMonsterImageState);
    emu::CallNative([] { GfxAddMonsterImageState(0x40); });
}

void PictureStateCleared() { Native(GfxClearMonsterImageState); }

void SetWindowFlag() { BattleDisplayFlags.window0Request = 1; }

// Three effect sprite slots started 8 frames apart (effects 92, 95).
void StaggerEffectSprites() {
    // Waits of 8, 16 and 24 for slots 82, 83 and 84. Both rows run this after
    // BGfxCopyEffectSpriteSlot, so the waits written here are the ones that stand.
    EmuMapWrite8(kEffectSpriteWait, 8);
    EmuMapWrite8(kEffectSpriteWait + kSlotBytes, 0x10);
    EmuMapWrite8(kEffectSpriteWait + 2 * kSlotBytes, 0x18);
}

void PartyTilesToBg() {
    Native(NBtlClearVramPage);
    // Passes the address of the subject byte, not the code in it. The caller must have the right
    // code at 0x10 before this runs, which is why SubjectOntoBackground overwrites that byte for a
    // monster's target.
    emu::CallNative([] { NBtlCopyVramTileBlock(kSubject); });
}

// Party member v's palette into row 3 of the work palette.
void PartyPaletteToRow3(uint32_t v) {
    // Copies the 32 bytes of one palette row. The number is cut to two bits, so a code outside 0
    // to 3 still reads one of the four members' rows.
    for (uint32_t i = 0; i < kRowBytes; ++i)
        EmuMapWrite8(kWorkPalette + 3 * kRowBytes + i, EmuMapRead8(kPartyPalettes + kRowBytes * (v & 3) + i));
}

void MainLayerBg1Off() { kMainLayers.Set(kMainLayers.Get() & 0xFE); }

// Effect 75: a party subject, or a monster whose effect target is a party member, takes
// that member's tiles and palette onto the background (one frame for them to show).
void SubjectOntoBackground() {
    BAnimCurrentSubject();
    // Bit 7 of a code marks a monster; with it clear the code is a party member's.
    bool party = (Subject() & 0x80) == 0;
    if (!party) {
        BFxPickEffectTarget();
        const uint32_t target = EmuMapRead8(kTarget);
        if ((target & 0x80) == 0) {
            // The target takes the subject's place in the direct page, because both the tile copy
            // and the palette copy below read the code from there.
            EmuMapWrite8(kSubject, target);
            party = true;
        }
    }
    // Runs in every case, so the page is cleared even for a monster aiming at a monster. The
    // palette row and the extra frame are then left out.
    PartyTilesToBg();
    if (party) {
        PartyPaletteToRow3(Subject());
        BGfxWaitFrame();
    }
}

// Effect 98: when the spare mask covers every target, the animation scripts drop BG1's
// map size bits.
void Bg1SizeWhenAllSpared() {
    if ((kTargetMask.Get() & ~kSpareMask.Get() & 0xFFFF) == 0) BattleEffectBg1SizeFlag = 1;
}

// Effect 112: for a party target marked in its status row the extra slots 80 and 81 end.
void IdleMarkedPartyTarget() {
    BFxPickEffectTarget();
    const uint32_t target = EmuMapRead8(kTarget);
    // The monster test has to come first. Cutting a monster's code to two bits would name a party
    // row all the same: 0x85 & 3 is 1, and member 1's status would decide.
    if ((target & 0x80) == 0 && (EmuMapRead8(wram::kPartyStatusRowBitsA + 32 * (target & 3)) & 0x80)) {
        EmuMapWrite8(kSlotA + kExtraSlots, 0);
        EmuMapWrite8(kSlotA + kExtraSlots + kSlotBytes, 0);
    }
}

// Effect 119: the subject's tiles and palette onto BG1, the BG1 blank tile changed.
void SubjectLayerTakeOver() {
    BAnimCurrentSubject();
    // The subject code is kept on the stack because 0x10 is used below as a parameter byte. It is
    // pulled again for the palette copy, so the steps in between must leave the stack level.
    emu::PushReg<8>(emu::kA);
    const uint32_t main = kMainLayers.Get();
    // BG1 is taken off the main screen while its mode and the text buffers change, and the earlier
    // layer byte is put back afterwards.
    kMainLayers.Set(main & 0xFE);
    // Clears bits 3 and 4, then sets bits 4 and 6, leaving the others as they were: 0x09 becomes
    // 0x01 and then 0x51.
    kBgMode.Set((kBgMode.Get() & 0xE7) | 0x50);
    BFxClearTextBuffers();
    kMainLayers.Set(main);
    // The blank tile call takes the address of its parameter, so 0x12 goes through direct page
    // 0x10 and the subject code there is lost.
    EmuMapWrite8(kSubject, 0x12);
    emu::CallNative([] { NBtlChangeBlankTile(kSubject); });
    Native(NBtlClearVramPage);
    Native(NBtlCopyVramTileBlocks);
    PartyPaletteToRow3(emu::PullRaw<8>());
    kEffectNumber.Set(kEffectNumber.Get() & 0x7F);
}

// Effect 121: one of five pictures chosen by the row's byte 9. The rows keep sound numbers
// there, so a byte past the five shows no picture rather than one read beyond the list.
void ChosenPicture() {
    static constexpr uint16_t kPictures[] = {0x182, 0x191, 0x187, 0x193, 0x184};
    // The byte was copied from the effect row when the layers were set up. As an example, 2
    // chooses picture 0x187.
    const uint32_t entry = kPictureChoice.Get();
    if (entry >= std::size(kPictures)) {
        static bool said = false;
        btl::LogOnce(said, "effect picture choice outside its five pictures: none shown");
        return;
    }
    // The same pairing as IMG_H with PAL_L in the table. It is written out here because the
    // picture number is known only when the effect runs.
    emu::Put<16>(emu::kX, kPictures[entry]);
    BGfxLoadLargeMonsterMode8();
    BGfxLoadPicturePaletteRow3();
}

// Effect 133: its tiles straight into video memory while no transfer is re-laid into
// object memory.
void TilesOf133() {
    // The window is turned off for this one transfer and on again at the end. Leaving it off would
    // change how later transfers are handled.
    Native(EmuClearObjVramWindow);
    // The transfer takes its length from this word, so it must be set before the call. The source
    // bank goes in A, the source offset in X and the VRAM address in Y.
    wram::btl::kDmaByteCount.Set(0x1000);
    emu::Put<16>(emu::kX, kTilesOf133);
    emu::Put<16>(emu::kY, 0x2800);
    emu::Put<8>(emu::kA, kTilesOf133Bank);
    BGfxDmaToVram();
    Native(NBtlVramWindowOn);
}

void SummonTilesA() { Native(NBtlLoadObjectTilesA); }
void SummonTilesB() { Native(NBtlLoadObjectTilesB); }
void SummonTilesC() { Native(NBtlLoadObjectTilesC); }
void BlendPresetB() { Native(NBtlSetBlendPresetB); }

// ---- the four longer sequences ---------------------------------------------------------

// Effect 47: the targeted monster's picture beside the acting member, drawn alone on BG1.
void MonsterPictureSequence() {
    // The blanking of video memory is bracketed by turning the object window off and on, as in
    // TilesOf133.
    Native(EmuClearObjVramWindow);
    emu::Put<16>(emu::kY, 0);
    BGfxBlankVramBlock();
    Native(NBtlVramWindowOn);
    // No targets, so there is no picture to show. Each way out of this sequence ends by setting
    // the two figure layers.
    if (kTargetMask.Get() == 0) return Layers(2);
    BattleMonsterFlipFlag = 1;
    BAnimSelectEffectSide();
    // A party target has no monster picture, so the sequence stops at the figure layers.
    if ((EmuMapRead8(kTarget) & 0x80) == 0) return Layers(2);
    kMainLayers.Set(kMainLayers.Get() & 0xFE);
    // The record operand is an index into a list of 16-bit picture words, with 0xFF standing for
    // no picture.
    const uint32_t b = display_record::Operand(3);
    if (b == 0xFF) return Layers(2);
    emu::CallNative([] { GfxRegisterSketchDrawer(); });
    emu::Put<16>(emu::kX, EmuMapRead16(wram::kMonsterPictureWords + 2 * b));
    emu::Put<16>(emu::kA, 0);
    BGfxLoadMappedLargeMonsterMode8();
    // The side is selected again after the picture is loaded, so that the target byte read next is
    // fresh and does not depend on the loader leaving 0x12 alone.
    BAnimSelectEffectSide();
    // Monster codes count on from the four party members: 0x84 gives 0, the first monster, and
    // 0x89 gives 5. The number is then turned into a bit for the masked drawing.
    emu::Put<16>(emu::kA, ((EmuMapRead8(kTarget) & 0x7F) - 4) & 0xFF);
    BGfxBitMaskOf();
    kTileBases.Set(0x10);
    BFxDrawMaskedMonsterImages();
    Native(NBtlClearVramPage);
    BattleMonsterFlipFlag = 0;
    // The order matters: the video page is cleared, the buffer with the drawn picture is sent, and
    // one frame passes before the figure layers change.
    BGfxUploadTextBufferLow();
    BGfxWaitFrame();
    Layers(2);
}

// Effect 89: the party figures back in place, then by the side of the formation: mirrored
// when no shown monster stands in the first group (side 2), or two figures' layers raised
// (side 3).
void FormationSideSequence() {
    BGfxResetPartyFigurePositions();
    const uint32_t side = kSide.Get();
    // Any side other than 2 or 3 gets the position reset alone.
    if (side == 2) {
        // A monster counts only if its bit is set in all three masks. Shown 0x07, figures 0x06 and
        // group 0x01 have no common bit, so f is 1 and the party is mirrored; group 0x03 would
        // leave 0x02 and f is 0.
        const uint32_t f = (wram::kArrangementShown.Get() & wram::kMonsterFigureMask.Get() &
                            wram::kArrangementGroup1.Get()) == 0;
        for (uint32_t p = 0; p < 4; ++p) {
            // The mirroring is kept in three places, the member's first slot, its shadow flip bit
            // and its facing. They are written together so that they agree, also when f is 0 and
            // clears them.
            EmuMapWrite8(kSlotB + 9 + kFigureSlots * p, f);
            EmuMapWrite8(wram::kMemberShadowFlip.address + 32 * p, f ? 0x40 : 0);
            // The facing handed to the layout effect was read from this array before the routine
            // ran, so this write does not alter it.
            EmuMapWrite8(wram::kMemberFacing.address + p, f);
        }
    } else if (side == 3) {
        // Members 2 and 3 only. Their slot byte 9, the one the branch above sets to 0 or 1, is
        // counted up by one and not replaced.
        for (uint32_t p : {2u, 3u}) {
            const uint32_t a = kSlotB + 9 + kFigureSlots * p;
            EmuMapWrite8(a, EmuMapRead8(a) + 1);
        }
    }
}

// Effect 99: slot 82 started in the first two slots of the six figures, 6 frames apart.
void SlotFanOut() {
    BGfxSetUpMode7Layer();
    emu::Put<16>(emu::kX, 0x800);
    emu::Put<16>(emu::kY, 0);
    BGfxLoadMode7EffectPicture();
    // Copies slot 82's three records into slots 0 and 1 of combatants 0 to 5. The offset i runs
    // over 32 bytes while i % 16 reads the 16-byte source twice. The last byte written is at
    // 0x29F, well below the source at 0x520, so the source is not overwritten on the way.
    for (uint32_t c = 0; c < 6; ++c)
        for (uint32_t block : {kSlotA, kSlotB, kSlotC})
            for (uint32_t i = 0; i < 2 * kSlotBytes; i += 2)
                WordsAt(block + kFigureSlots * c + i, EmuMapRead16(block + kEffectSprite + i % kSlotBytes));
    // The wait runs on through all twelve slots: combatant 0 gets 6 and 12, combatant 1 gets 18
    // and 24, and combatant 5 ends with 66 and 72.
    uint32_t t = 0;
    for (uint32_t c = 0; c < 6; ++c) {
        const uint32_t first = kSlotA + kFigureSlots * c;
        t += 6;
        EmuMapWrite8(first + 7, t);
        t += 6;
        EmuMapWrite8(first + kSlotBytes + 7, t);
        // Counted up in the first slot of each pair only. Both slots were copied from the same
        // source, so this makes them differ by one in this byte.
        EmuMapWrite8(first + 8, EmuMapRead8(first + 8) + 1);
    }
    // Leaves the last wait, 72, in direct page 0x10, over any subject code held there.
    WordsAt(kColourMathWord, t);
}

// Effect 126: every figure's first slot moves towards the party member marked 0x0D,
// keeping its old position for the way back.
void MoveToMarkedMember() {
    // Counted up even when no member carries the mark and nothing moves.
    kFigureEffectCounter.Set(kFigureEffectCounter.Get() + 1);
    uint32_t n = 0;
    while (n < 4 && EmuMapRead8(wram::kMemberCharacter.address + 32 * n) != 0x0D) ++n;
    // With no such member in the party, the slots and the trim flag stay as they are.
    if (n == 4) return;
    WordsAt(kSubject, n);
    // Both coordinates are the member's point less 8. A point below 8 wraps in 16 bits, so 5
    // becomes 0xFFFD, which is -3.
    WordsAt(kMoveX, (EmuMapRead16(wram::kPartyAnchorX + 2 * n) - 8) & 0xFFFF);
    WordsAt(kMoveY, (EmuMapRead16(wram::kPartyCentreY + 2 * n) - 8) & 0xFFFF);
    for (uint32_t c = 0; c < 10; ++c) {
        const uint32_t a = kSlotA + kFigureSlots * c, b = kSlotB + kFigureSlots * c;
        // Bytes 10 and 11 form a pair, new and old value. The old one has to be saved before n
        // replaces it.
        EmuMapWrite8(a + 11, EmuMapRead8(a + 10));
        EmuMapWrite8(a + 10, n);
        // The position at bytes 0 to 3 is copied to bytes 4 to 7 before the new one is written.
        // Reversing the order would lose the way back.
        WordsAt(b + 4, EmuMapRead16(b));
        WordsAt(b + 6, EmuMapRead16(b + 2));
        WordsAt(b, EmuMapRead16(kMoveX));
        WordsAt(b + 2, EmuMapRead16(kMoveY));
    }
    // The playback code sets this to 0 just before the routine runs, so it becomes 1 here.
    wram::kSkipSlotTrim.Set(wram::kSkipSlotTrim.Get() + 1);
}

// ---- the table ---------------------------------------------------------------------------

constexpr uint32_t kMostSteps = 16;
// The longest row, effect 116, uses 13 of the 16 places. A row with more than 16 steps does not
// compile until kMostSteps is raised.
struct Row {
    Step steps[kMostSteps];
};

// A row's position is its effect number; the numbers in the comments are not checked, so a row put
// in the middle shifts every effect after it. A missing row would leave an empty one at the end
// without an error. Steps run from left to right and later ones override earlier ones: effect 41
// opens the target window, then replaces its mode with 6 and sets the counter to 0.
constexpr Row kRows[kEffectRoutineCount] = {
    /* 0 */ {{CALL(BGfxBlendPreset03x10)}},
    /* 1 */ {{INC(kEffectCounter), SET(kPartyLayerCount, 2), CALL(BGfxBlendPreset01x12)}},
    /* 2 */ {{LAYERS(6), CALL(BGfxBlendPreset03x10)}},
    /* 3 */ {{CALL(BGfxBlendPreset04x13), LINES, W2(0xCC), WIN(1), LAYERS(2)}},
    /* 4 */ {{CALL(BGfxBlendPreset04x13), LINES, W1(0x3C), WIN(0), PRI_UP, SUBJ, PRI_DOWN_SUBJECT,
              CALL(RaiseSubjectSprite), LAYERS(2)}},
    /* 5 */ {{INC(kSlotCountAlternates), SET(kMonsterLayerCount, 6), SET(kPartyLayerCount, 2)}},
    /* 6 */ {{PRI_UP, SET(kFiguresOnBg, 0), WAIT, SUBJ_PRI, BGM_AND(0xEF), CALL(BFxPickEffectTarget),
              MONSTER_MASK(kTarget)}},
    /* 7 */ {{SET(kLag, 8), CALL(BGfxBlendPreset41x12)}},
    /* 8 */ {{CALL(BGfxTakeOverTargetLayer), CM(0x8402, 0x13), LINES, W2(0xCC), WIN(0),
              CALL(BGfxClearAndUploadTextBuffer), BGM_OR(0x48), CALL(ClearLayer2Offsets), INC(kLayer2Held)}},
    /* 9 */ {{CALL(BGfxBlendPresetEightLayers)}},
    /* 10 */ {{CALL(BGfxBlendPreset04x13), INC(kEffectCounter), LAYERS(2)}},
    /* 11 */ {{INC(kEffectCounter), SET(kPartyLayerCount, 2), CALL(BGfxBlendPreset01x12)}},
    /* 12 */ {{CALL(BGfxBlendPreset04x13), LINES, W2(0xCC), WIN(0), INC(kEffectCounter), INC(kLayer2Held), LAYERS(2)}},
    /* 13 */ {{DEFAULT}},
    /* 14 */ {{CALL(BGfxSpotlightSubject)}},
    /* 15 */ {{CALL(BGfxHighlightSubject)}},
    /* 16 */ {{LAYERS(2)}},
    /* 17 */ {{CALL(TrailOfCopies), CALL(BGfxHighlightSubject), SET(kPartyLayerCount, 7)}},
    /* 18 */ {{CALL(ThreeFoldCopies), CALL(BGfxBlendPreset03x10), SET(kPartyLayerCount, 4)}},
    /* 19 */ {{CALL(BGfxBlendPreset01x12), LINES, W1(0x3C), WIN(0), PRI_UP, SUBJ, PRI_DOWN_SUBJECT, LAYERS(2)}},
    /* 20 */ {{CALL(BGfxAddAfterimages5Lag6)}},
    /* 21 */ {{CALL(BGfxBlendPreset04x13), AFTER(8, 5), LAYERS(6)}},
    /* 22 */ {{CALL(BGfxOpenWindowMode3)}},
    /* 23 */ {{CALL(BGfxBlendPreset01x12), AFTER(0x28, 1), LAYERS(2)}},
    /* 24 */ {{CALL(BGfxBlendPreset01x10), LINES, W1(0x3C), WIN(0), INC(kEffectCounter), AFTER(3, 5), LAYERS(6)}},
    /* 25 */ {{CALL(BGfxBlendPreset41x10), LINES, W1(0x3C), WIN(0), LAYERS(2)}},
    /* 26 */ {{AFTER(8, 5), LAYERS(6), CALL(BGfxBlendPreset04x13), LINES, W2(0xCC), WIN(0)}},
    /* 27 */ {{CALL(BGfxBlendPreset01x12)}},
    /* 28 */ {{CALL(BGfxAddAfterimages3NoLag)}},
    /* 29 */ {{CALL(BGfxTakeOverTargetLayer)}},
    /* 30 */ {{AFTER(8, 5), LAYERS(6), CALL(BGfxBlendPreset01x12), LINES, W1(0x3C), WIN(4), INC(kEffectCounter)}},
    /* 31 */ {{CALL(BGfxOpenTargetWindow)}},
    /* 32 */ {{AFTER(8, 5), LAYERS(6), CALL(BGfxBlendPreset04x11), LINES, W1(0x3C), W2(0xCC), WIN(0)}},
    /* 33 */ {{AFTER(8, 5), LAYERS(6), CALL(BGfxBlendPreset01x10), LINES, W1(0x3C), WIN(5), INC(kEffectCounter)}},
    /* 34 */ {{CALL(BGfxAddAfterimages5NoLag)}},
    /* 35 */ {{CALL(BGfxBlendPreset04x13)}},
    /* 36 */ {{CALL(BGfxAddAfterimages5Lag6), DEFAULT}},
    /* 37 */ {{CALL(BGfxBlendPreset03x10), AFTER(8, 2), LAYERS(3)}},
    /* 38 */ {{BGM_AND(0xF7), CALL(BGfxBlendPreset01x04)}},
    /* 39 */ {{CALL(BGfxTakeOverUnsparedTargetLayer)}},
    /* 40 */ {{CALL(BGfxBlendPreset04x11), LINES, W1(0x3C), W2(0xCC), CALL(BGfxAddAfterimagesByTargetsLag8)}},
    /* 41 */ {{CALL(BGfxOpenTargetWindow), WIN(6), SET(kEffectCounter, 0)}},
    /* 42 */ {{CALL(BGfxOpenWindowMode2Masked)}},
    /* 43 */ {{CALL(BGfxBlendPreset41x12), LAYERS(2)}},
    /* 44 */ {{CALL(BGfxBlendPreset01x12), W2(0xCC), LINES, WIN(0)}},
    /* 45 */ {{INC(kEffectCounter), INC(kLayer2Held), CALL(BGfxBlendPreset04x13)}},
    /* 46 */ {{AFTER(8, 5), LAYERS(6), CALL(BGfxBlendPreset01x12), INC(kEffectCounter)}},
    /* 47 */ {{CALL(MonsterPictureSequence)}},
    /* 48 */ {{AFTER(0, 7), LAYERS(8), LINES, W1(0x3C), WIN(0), CALL(BGfxBlendPreset01x10)}},
    /* 49 */ {{AFTER(0, 2), LAYERS(3), BGM_AND(0xF7), CALL(BGfxBlendPreset02x04), INC(kEffectCounter)}},
    /* 50 */ {{CALL(BGfxBlendPreset41x14), LINES, W1(0x3C), W2(0xCC), WIN(7), BGM_AND(0xF7)}},
    /* 51 */ {{IMG_L(0x181), PAL_H, CALL(BGfxBlendPreset01x10), LAYERS(2)}},
    /* 52 */ {{IMG_L(0x185), PAL_H, INC(kSingleSlot)}},
    /* 53 */ {{WIN(6), LINES, W1(0x3C), W2(0x3C), IMG_L(0x184), PAL_H, CALL(BGfxBlendPreset04x12), LAYERS(2)}},
    /* 54 */ {{WIN(0), LINES, W2(0xCC), IMG_L(0x187), PAL_H, CALL(BGfxBlendPreset01x12), LAYERS(2)}},
    /* 55 */ {{IMG_H(0x192), PAL_L, CALL(BGfxBlendPreset02x10), LAYERS(2)}},
    /* 56 */ {{IMG_L(0x180), PAL_H, CALL(BGfxBlendPreset02x10), LAYERS(2)}},
    /* 57 */ {{IMG_L(0x182), PAL_H, W1(0x38), CALL(SetWindowFlag), LAYERS(2)}},
    /* 58 */ {{SET(0x02006280, 0), SET(0x02006281, 0), CALL(BGfxAddAfterimagesByTargetsLag8), IMG_H(0x183), PAL_L,
               CALL(BGfxBlendPreset04x11)}},
    /* 59 */ {{IMG_H(0x18E), CALL(PictureAtThirdLayer), PAL_L, CALL(BGfxBlendPreset04x13), PRI_UP, PRI_BELOW(0x100),
               CALL(BGfxCopyEffectSpriteSlot), BGM_AND(0xF7), LAYERS(2)}},
    /* 60 */ {{IMG_L(0x193), PAL_H, LAYERS(2)}},
    /* 61 */ {{IMG_L(0x191), PAL_H, CALL(BGfxBlendPreset01x10), LINES, W1(0x3C), WIN(4), LAYERS(2)}},
    /* 62 */ {{IMG_L(0x197), PAL_H, CALL(BGfxBlendPreset01x14), LINES, W1(0x3C), WIN(0), BGM_AND(0xF7), LAYERS(2)}},
    /* 63 */ {{IMG_L(0x19A), PAL_H, CALL(BGfxBlendPreset04x12), LAYERS(2)}},
    /* 64 */ {{IMG_H(0x195), PAL_L, CALL(BGfxAddAfterimages3NoLag), CALL(BGfxBlendPreset04x13)}},
    /* 65 */ {{IMG_L(0x199), PAL_H, CALL(BGfxBlendPreset01x12), LAYERS(2)}},
    /* 66 */ {{CALL_A(BGfxAddAfterimagesByTargets, 2), IMG_H(0x18D), PAL_L, LINES, W2(0xCC), WIN(0)}},
    /* 67 */ {{IMG_L(0x186), PAL_H, CALL(BGfxBlendPreset01x12), LINES, W2(0xCC), WIN(0), LAYERS(2)}},
    /* 68 */ {{IMG_H(0x189), PAL_L, CALL(BGfxResetPartyFigurePositions)}},
    /* 69 */ {{CALL(BGfxSetUpMode7Layer), CALL_X(BGfxShowMode7Monster, 0x18B), PAL_L, MASK_TILES, IMG_L(0x18B), PAL_H,
               INC(kSingleSlot)}},
    /* 70 */ {{IMG_H(0x198), PAL_L, LAYERS(2)}},
    /* 71 */ {{CALL(BGfxAddAfterimages3Lag3)}},
    /* 72 */ {{CALL_A(BGfxAddAfterimagesByTargets, 0x10), PRI_UP, PRI_BELOW(0x60)}},
    /* 73 */ {{CALL(BGfxBlendPreset01x02), PRI_UP}},
    /* 74 */ {{CALL(BGfxAddAfterimages7Lag1)}},
    /* 75 */ {{CALL(BGfxAddAfterimages7Lag1), CALL(SubjectOntoBackground), CALL(BGfxBlendPreset41x12)}},
    /* 76 */ {{CALL(BGfxOpenWindowMode3), AFTER(6, 7), LAYERS(8), CALL(BGfxBlendPreset01x10)}},
    /* 77 */ {{AFTER(0x10, 2), LAYERS(3)}},
    /* 78 */ {{INC(kHoldNormalSlots), INC(kLayer2Held), CALL(BGfxBlendPreset05x12), AFTER(8, 2), LAYERS(3)}},
    /* 79 */ {{CALL(BGfxBlendPreset02x10)}},
    /* 80 */ {{CALL(BGfxBlendPreset01x02), PRI_UP, LINES, W1(0x3C), WIN(6)}},
    /* 81 */ {{CALL(BGfxBlendPreset05x12)}},
    /* 82 */ {{CALL(BGfxBlendPreset01x12), LINES, W1(0x3C), WIN(1)}},
    /* 83 */ {{CALL(BGfxBlendPreset41x12), INC(kEffectCounter), CALL_A(BGfxAddAfterimages5, 2)}},
    /* 84 */ {{CALL(BGfxBlendPreset45x12), LINES, W2(0xCC), WIN(0), BGM_AND(0xEF)}},
    /* 85 */ {{CALL(BGfxTakeOverTargetLayer), LINES, W2(0xCC), WIN(3), BGM_OR(0x08), CALL_A(BGfxAddAfterimages5, 2),
               CALL(BGfxBlendPreset04x13)}},
    /* 86 */ {{AFTER(7, 2), LAYERS(3), CALL(BGfxBlendPreset01x12)}},
    /* 87 */ {{CALL_A(BGfxAddAfterimages3, 0x10)}},
    /* 88 */ {{CALL(BGfxTakeOverTargetLayer), BGM_OR(0x08), CALL(BGfxBlendPreset04x13)}},
    /* 89 */ {{CALL(FormationSideSequence)}},
    /* 90 */ {{CALL(BGfxSpotlightSubject), CALL(BGfxBlendPreset01x12), WIN(8)}},
    /* 91 */ {{CALL(BGfxCopyEffectSpriteSlot), LAYERS(3), LINES, W1(0x3C), WIN(0), CALL(BGfxBlendPreset01x12)}},
    /* 92 */ {{LINES, W1(0x3C), CALL_X(BGfxOpenWindowLines, 0x120), CALL(BGfxCopyEffectSpriteSlot),
               CALL(StaggerEffectSprites), CALL(BGfxBlendPreset01x12)}},
    /* 93 */ {{WIN(0), LINES, W2(0xCC), CALL(BGfxBlendPreset05x12)}},
    /* 94 */ {{CALL(BGfxBlendPreset01x12), AFTER(4, 1), LAYERS(2)}},
    /* 95 */ {{CALL(BGfxCopyEffectSpriteSlot), CALL(StaggerEffectSprites), CALL(BGfxBlendPreset05x12)}},
    /* 96 */ {{LINES, WIN(0), LAYERS(2)}},
    /* 97 */ {{CALL(BGfxBlendPreset04x01), LINES, W1(0x3C), W2(0xCC), LAYERS(2)}},
    /* 98 */ {{PRI_UP, SET(kFiguresOnBg, 0), WAIT, SUBJ_PRI, BGM_AND(0xEF), CALL(Bg1SizeWhenAllSpared), SUBJ,
               MONSTER_MASK(kSubject)}},
    /* 99 */ {{CALL(SlotFanOut)}},
    /* 100 */ {{CALL(BGfxSetUpMode7Layer), CALL_XY(BGfxLoadMode7EffectPicture, 0, 0x400)}},
    /* 101 */ {{LINES, WIN(6), W2(0xCC)}},
    /* 102 */ {{CALL(BGfxTakeOverTargetLayer), INC(kEffectCounter)}},
    /* 103 */ {{CALL_A(BGfxAddAfterimages3, 8), CALL(BGfxBlendPreset41x12)}},
    /* 104 */ {{IMG_H(0x188), PAL_L, CALL(BGfxAddAfterimages3NoLag)}},
    /* 105 */ {{IMG_H(0x196), PAL_L, AFTER(8, 5), LAYERS(6)}},
    /* 106 */ {{IMG_H(0x190), CALL(PictureStateCleared), PAL_L, LAYERS(2)}},
    /* 107 */ {{CALL(BGfxSetUpMode7Layer), CALL_X(BGfxShowMode7Monster, 0x18C), PAL_L, MASK_TILES, IMG_L(0x18C), PAL_H,
                INC(kSingleSlot)}},
    /* 108 */ {{IMG_L(0x18A), PAL_H, CALL(BGfxBlendPreset05x12), LAYERS(2)}},
    /* 109 */ {{IMG_H(0x194), PAL_L, CALL(BGfxBlendPreset04x13), LINES, W2(0xCC), WIN(1), LAYERS(2)}},
    /* 110 */ {{CALL_X(BGfxLoadLargeMonsterMode1, 0x19B), ROM_PAL(kOwnPaletteOf110, kFlashRowPalette),
                CALL(BGfxBlendPreset01x02), LAYERS(2)}},
    /* 111 */ {{CALL(BGfxAddAfterimages3Lag3), DEFAULT}},
    /* 112 */ {{CALL(BGfxAddAfterimages5NoLag), CALL(BGfxTakeOverTargetLayer), SET(kEffectCounter, 0),
                CALL(IdleMarkedPartyTarget)}},
    /* 113 */ {{CALL(BGfxBlendPreset02x10), CALL_A(BGfxAddAfterimages5, 0x10)}},
    /* 114 */ {{CALL(BGfxAddAfterimages5NoLag), SET(kEffectCounter, 0), CALL(BGfxBlendPreset41x14), LINES, W1(0x3C),
                W2(0xCC), WIN(7), BGM_AND(0xF7)}},
    /* 115 */ {{CALL(BGfxTakeOverUnsparedTargetLayer), INC(kEffectCounter), CALL_A(BGfxAddAfterimages3, 0)}},
    /* 116 */ {{CALL(BGfxSetUpMode7Layer), CALL_X(BGfxShowFoldedMode7Monster, 0x18F), PAL_L, MASK_TILES, IMG_L(0x18F),
                PAL_H, IMG_L(0x19C), PAL_H, CALL(BGfxCopyEffectSpriteSlot), LINES, WIN(0), W2(0xCC), LAYERS(1)}},
    /* 117 */ {{CALL(BGfxSetUpMode7Layer), CALL_XY(BGfxLoadMode7EffectPicture, 0x1000, 0x800), AFTER(3, 2), LAYERS(3)}},
    /* 118 */ {{LINES, W1(0x3C), WIN(0), CALL(BGfxBlendPreset01x12)}},
    /* 119 */ {{SET(kFiguresOnBg, 0), PRI_UP, WAIT, CALL(BGfxClearAndUploadTextBuffer), CALL(SubjectLayerTakeOver),
                CALL(BGfxBlendPreset01x12)}},
    /* 120 */ {{AFTER(3, 3), LAYERS(4)}},
    /* 121 */ {{CALL(ChosenPicture)}},
    /* 122 */ {{CALL(BGfxOpenWindowMode2Masked), AFTER(4, 7), LAYERS(8), INC(kLayer2Held)}},
    /* 123 */ {{CALL(MainLayerBg1Off), CALL(BGfxTakeOverTargetLayer), BGM_OR(0x08)}},
    /* 124 */ {{CALL(BGfxTakeOverTargetLayer), BGM_OR(0x08)}},
    /* 125 */ {{AFTER(5, 2), LAYERS(3), CALL(BGfxBlendPreset02x10)}},
    /* 126 */ {{CALL(MoveToMarkedMember)}},
    /* 127 */ {{CALL(BlendPresetB), CM(0x0202, 0x05)}},
    /* 128 */ {{AFTER(6, 6), LAYERS(7), IMG_H(0x4C), PAL_L}},
    /* 129 */ {{AFTER(3, 7), LAYERS(8), IMG_H(0x1A1), PAL_L, CALL(SummonTilesA), ROM_PAL(kSummonTilesA, kFlashRowPalette)}},
    /* 130 */ {{AFTER(8, 5), LAYERS(6), IMG_H(0x1A2), PAL_L, CALL(SummonTilesB), ROM_PAL(kSummonTilesB, kFlashRowPalette)}},
    /* 131 */ {{IMG_H(0x1A3), PAL_L}},
    /* 132 */ {{AFTER(8, 5), LAYERS(6), IMG_H(0x1A0), PAL_L, LINES, W1(0x3C), W2(0xCC), WIN(2), CALL(SummonTilesC),
                ROM_PAL(kSummonTilesC, kFlashRowPalette)}},
    /* 133 */ {{AFTER(3, 7), LAYERS(8), IMG_H(0x19F), PAL_L, CALL(TilesOf133), ROM_PAL(kPaletteOf133, kTextRowPalette)}},
};

// The monster of the code in `dp` drawn alone on BG1 with the blank tile base
// of the monster layer; a party code gives no bit, so no monster is drawn.
void ShowMonsterAlone(uint32_t dp) {
    // Code 0x86 gives 2, the third monster. Party code 2 gives (2 - 4) & 0xFF = 0xFE, far past the
    // monsters.
    emu::Put<16>(emu::kA, ((EmuMapRead8(dp) & 0x7F) - 4) & 0xFF);
    BGfxBitMaskOf();
    kTileBases.Set(0x10);
    BGfxMonsterEffectNoFlip();
    BGfxRaiseSubjectPriority();
    // As in effect 47, the page is cleared before the picture is sent, and a frame passes before
    // the layers are set.
    Native(NBtlClearVramPage);
    BGfxUploadTextBufferLow();
    BGfxWaitFrame();
    kEffectNumber.Set(kEffectNumber.Get() & 0x7F);
    Layers(2);
}

// Carries out one step. Inputs go into the registers or direct-page bytes immediately before the
// call, since the routines called take them from there and earlier steps may have changed them.
void RunStep(const Step& s) {
    // There is no default case, so a new Op without a case here would be passed over silently.
    switch (s.op) {
    case Op::kEnd: break;
    case Op::kColourMath:
        // Writes over the subject code, which shares this address.
        EmuMapWrite16(kColourMathWord, s.a);
        emu::Put<8>(emu::kA, s.b);
        BGfxSetColourMath();
        break;
    case Op::kLines: BGfxResetWindowTables(); break;
    case Op::kWindowMask12: ppu::kW12Sel.Set(s.a); break;
    case Op::kWindowMask34: ppu::kW34Sel.Set(s.a); break;
    case Op::kWindowMode: kWindowMode.Set(s.a); break;
    case Op::kLayers: Layers(s.a); break;
    case Op::kAfterimages:
        // The lag goes through the direct page and the number of copies through A. Effect 7 writes
        // the lag byte alone, with a SET and no afterimage step.
        EmuMapWrite8(kLag, s.a);
        emu::Put<8>(emu::kA, s.b);
        BGfxMakeFigureAfterimages();
        break;
    case Op::kPictureLow:
        emu::Put<16>(emu::kX, s.a);
        BGfxLoadLargeMonsterMode1();
        break;
    case Op::kPictureHigh:
        emu::Put<16>(emu::kX, s.a);
        BGfxLoadLargeMonsterMode8();
        break;
    case Op::kPaletteRow11: BGfxLoadPicturePaletteRow11(); break;
    case Op::kPaletteRow3: BGfxLoadPicturePaletteRow3(); break;
    case Op::kRaisePriority: BAnimRaiseSpritePriority(); break;
    case Op::kSubject: BAnimCurrentSubject(); break;
    case Op::kLowerFromSubject:
        // Reads the subject byte when the step runs. Effects 4 and 19 raise every figure, fetch
        // the subject with SUBJ and then come here, so this lowering works on the raised
        // priorities.
        emu::Put<8>(emu::kA, Subject());
        BGfxLowerPrioritiesFrom();
        break;
    case Op::kLowerBelow:
        emu::Put<16>(emu::kX, s.a);
        BGfxLowerPrioritiesBelow();
        break;
    case Op::kLowerFromTarget: BGfxLowerSubjectPriorities(); break;
    case Op::kBgModeAnd: kBgMode.Set(kBgMode.Get() & s.a); break;
    case Op::kBgModeOr: kBgMode.Set(kBgMode.Get() | s.a); break;
    case Op::kIncrement: EmuMapWrite8(s.a, (EmuMapRead8(s.a) + 1) & 0xFF); break;
    case Op::kStore: EmuMapWrite8(s.a, s.b); break;
    case Op::kWait: BGfxWaitFrame(); break;
    case Op::kMaskTiles: BAnimBuildMaskTiles(); break;
    case Op::kCall: s.fn(); break;
    case Op::kCallA:
        emu::Put<8>(emu::kA, s.a);
        s.fn();
        break;
    case Op::kCallX:
        emu::Put<16>(emu::kX, s.a);
        s.fn();
        break;
    case Op::kCallXY:
        emu::Put<16>(emu::kX, s.a);
        emu::Put<16>(emu::kY, s.b);
        s.fn();
        break;
    case Op::kDefault: BGfxEffectDefaultPath(); break;
    case Op::kRomPalette:
        // Each pass moves one byte, half of a two-byte colour, so 32 passes copy 16 colours.
        // Writing both palettes keeps the row the same in the work palette and in its copy.
        for (uint32_t i = 0; i < kRowBytes; ++i) {
            const uint8_t colour = EmuMapRead8(s.a + i);
            EmuMapWrite8(kWorkPalette + kRowBytes * s.b + i, colour);
            EmuMapWrite8(kPaletteCopy + kRowBytes * s.b + i, colour);
        }
        break;
    case Op::kMonsterMask: ShowMonsterAlone(s.a); break;
    }
}

}  // namespace

extern "C" {

void BGfxRunEffectRoutine(uint32_t index) {
    // Numbers past the table are treated like effect 13, whose row is just the default path. The
    // index is unsigned, so a negative number passed in ends up here too.
    if (index >= kEffectRoutineCount) {
        BGfxEffectDefaultPath();
        return;
    }
    // Stops at the first unfilled place: effect 5 runs its three steps and ends at the fourth. A
    // row with all 16 places filled would end with the array, without needing a kEnd.
    for (const Step& s : kRows[index].steps) {
        if (s.op == Op::kEnd) break;
        RunStep(s);
    }
}

}  // extern "C"
