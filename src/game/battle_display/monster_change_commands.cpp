// The display commands that change what stands on the battle screen outside an effect: one
// number over a combatant (command 11), a new monster set (18), a monster appearance or
// leaving sequence (19).
#include <cstdint>

#include "game/battle/battle_menu_targets.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_data.h"
#include "game/battle_display/battle_screen_setup.h"
#include "game/battle_display/display_command_record.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "render/battle_overlays.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

using emu::kA;
using emu::kX;
using emu::kY;
using namespace wram;

namespace {

constexpr uint32_t kSlots = 4;
constexpr uint32_t kMonsters = 6;
constexpr uint32_t kTileBytes = 32;
constexpr uint32_t kTileWords = kTileBytes / 2;
constexpr uint32_t kBank7E = 0x02000000;
constexpr uint32_t kBank7F = 0x02010000;

// The four number slots: active byte, combatant, two animation bytes, width.
constexpr uint32_t kNumberActive = btl::kExtraNumberActive;
// Each field is an array of four bytes, one per slot, so slot s keeps its combatant at
// kNumberActive + 4 + s and its width at kNumberActive + 12 + s.
constexpr uint32_t kNumberCombatant = kNumberActive + 4;
constexpr uint32_t kNumberCounter = kNumberActive + 8;
constexpr uint32_t kNumberWidth = kNumberActive + 12;
constexpr uint32_t kNumberOffset = kNumberActive + 16;

// The number tile buffer the frame upload sends: four tiles, the miss mark in tiles 1 and 2.
constexpr uint32_t kBuffer = kObjectRowSource;
constexpr uint32_t kBufferBytes = 4 * kTileBytes;
constexpr uint32_t kMissMark = kMaskBuffer;
constexpr uint32_t kMissMarkBytes = 2 * kTileBytes;

// Both tables hold VRAM word addresses. A step of 0x40 words is 128 bytes, exactly the four-tile
// buffer, so neighbouring slots never overlap; slot 1 is cleared at 0x0D40 and drawn at 0x0C40.
constexpr uint16_t kNumberClearVramTable[kSlots] = {0x0D00, 0x0D40, 0x0D80, 0x0DC0};
constexpr uint16_t kNumberDrawVramTable[kSlots] = {0x0C00, 0x0C40, 0x0C80, 0x0CC0};
constexpr uint16_t kDigitTileTable[10] = {0xBC40, 0xBC60, 0xBC80, 0xBCA0, 0xBCC0,
                                          0xBCE0, 0xBD00, 0xBD20, 0xBD40, 0xBD60};

constexpr uint8_t kClearOnly = 0xFF;
constexpr uint8_t kMissBit = 0x40;
constexpr uint8_t kSecondColour = 0x80;
constexpr uint16_t kValueBits = 0x3FFF;
constexpr uint16_t kLargestShown = 9999;
constexpr uint8_t kSameCombatantWait = 8;
constexpr uint8_t kKeepPicturesSequence = 14;

// The split's digit codes and the kept operand in the battle direct page.
constexpr uint32_t kDigitCodes = btl::kPickSlotCharacters;
constexpr EmuByte kKeptOperand = btl::kEffectRowBase.Low();

// The frame wait belongs to the request: BGfxShowDamageNumber sends blanks and then refills the
// same buffer with digits, so the upload must have had its frame before the buffer changes.
void RequestUpload(uint16_t vramWord) {
    kObjectRowDestination.Set(vramWord);
    kObjectRowRequest.Set(kObjectRowRequest.Get() + 1);
    BGfxWaitFrame();
}

// Tiles of the digits, leading zeros left out, the units always; the width (4 a digit).
uint32_t DrawDigits() {
    // Starting at 3 keeps the units digit when all the others are zero. Codes 0, 0, 4, 2 give
    // first = 2 and a width of 8; 0, 0, 0, 0 give first = 3, one "0" and a width of 4.
    uint32_t first = 3;
    for (uint32_t i = 0; i < 3; ++i) {
        if (EmuMapRead8(kDigitCodes + i) != 0) {
            first = i;
            break;
        }
    }
    // Y is set once. Each copy leaves it 32 bytes further on, so the digits pack from the left
    // edge of the buffer without gaps.
    emu::Put<16>(kY, kBuffer & 0xFFFF);
    for (uint32_t i = first; i < 4; ++i) {
        emu::Put<8>(kA, EmuMapRead8(kDigitCodes + i));
        BGfxCopyDigitToNumberBuffer();
    }
    return 4 * (4 - first);
}

// Bit m stands for monster m. Zeroing the offset gate also decides what BGfxLoadMonsterImages does
// next: a slot whose gate is nonzero gets the shared picture instead of its own.
void ClearMonsterPictureState(uint8_t monsters) {
    for (uint32_t m = 0; m < kMonsters; ++m) {
        if (((monsters >> m) & 1) == 0) continue;
        EmuMapWrite8(kMonsterOffsetGate.address + m, 0);
        EmuMapWrite8(kMonsterFlashed.address + m, 0);
    }
}

void SetOperand(uint32_t y, uint8_t value) { EmuMapWrite8(display_record::Address(y), value); }

}  // namespace

extern "C" {

// Takes the digit code in A and the destination offset in Y, and copies one tile from bank 7F to
// bank 7E. Y returns just past the tile, which DrawDigits relies on; X returns the advanced
// source. Both offsets wrap at 16 bits and so stay in their bank.
void BGfxCopyDigitToNumberBuffer() {
    // Codes past 9 have no tile; the callers draw at most 9999.
    const uint32_t code = emu::Get<8>(kA) > 9 ? 9 : emu::Get<8>(kA);
    uint32_t from = kDigitTileTable[code];
    uint32_t to = emu::Get<16>(kY);
    for (uint32_t i = 0; i < kTileWords; ++i) {
        btl::kWordCounter.Set(kTileWords - i);
        EmuMapWrite16(kBank7E + to, EmuMapRead16(kBank7F + from));
        from = (from + 2) & 0xFFFF;
        to = (to + 2) & 0xFFFF;
    }
    btl::kWordCounter.Set(0);
    emu::Put<16>(kX, from);
    emu::Put<16>(kY, to);
}

// Slots are taken in rotation from the low two bits of kNextNumberSlot, so a fifth number reuses
// the slot of the first. The slot is switched off and given a frame before its tiles are wiped, so
// that a number still running there is not animated over changing tiles.
void BGfxShowDamageNumber() {
    const uint8_t combatant = display_record::Operand(1);
    const uint8_t flags = display_record::Operand(3);
    uint32_t slot = kNextNumberSlot.Get() & 3;
    EmuMapWrite8(kNumberActive + slot, 0);
    EmuMapWrite8(kNumberCounter + slot, 0);
    BGfxWaitFrame();
    // The chosen slot is already inactive and cannot match here. A match means another slot still
    // shows a number over this combatant, and the new one is held back eight frames, once at most.
    for (uint32_t k = 0; k < kSlots; ++k) {
        if (EmuMapRead8(kNumberActive + k) == 0 || EmuMapRead8(kNumberCombatant + k) != combatant) continue;
        emu::Put<8>(kA, kSameCombatantWait);
        BFxWaitFrames();
        break;
    }
    for (uint32_t i = 0; i < kBufferBytes; i += 2) EmuMapWrite16(kBuffer + i, 0);
    RequestUpload(kNumberClearVramTable[slot]);
    // 0xFF also contains the miss bit, so this test has to come before that one. Leaving here
    // keeps the slot inactive and does not advance the rotation.
    if (flags == kClearOnly) return;
    kKeptOperand.Set(flags);
    // These starting values are the ones a miss keeps: -1 in place of an amount, and 8 for the two
    // tiles of the mark.
    int value = -1;
    uint32_t width = 8;
    if ((flags & kMissBit) == 0) {
        const uint16_t whole = display_record::OperandWord(2);
        // Values past four digits have no tiles: they show as the largest four-digit one.
        const uint16_t shown = (whole & kValueBits) > kLargestShown ? kLargestShown : whole & kValueBits;
        // The top two bits survive the clamp. A word of 0xAEE0 holds 12000 with bit 15 set; the
        // amount becomes 9999 and the value passed on is 0xA70F.
        value = (whole & ~kValueBits) | shown;
        btl::kZeroGlyph.Set(0);
        emu::Put<16>(kX, shown);
        BGfxSplitDecimal();
        width = DrawDigits();
    } else {
        for (uint32_t i = 0; i < kMissMarkBytes; i += 2)
            EmuMapWrite16(kBuffer + kTileBytes + i, EmuMapRead16(kMissMark + i));
    }
    // Frames have passed since the first reading, so the slot is taken from the counter again, and
    // all the writes below use this reading.
    slot = kNextNumberSlot.Get() & 3;
    EmuMapWrite8(kNumberCombatant + slot, combatant);
    emu::CallNative([&] { GfxShowBattleNumber(combatant, value, static_cast<int>(slot)); });
    EmuMapWrite8(kNumberWidth + slot, width);
    EmuMapWrite8(kNumberOffset + slot, 0);
    EmuMapWrite8(kNumberCounter + slot, 0);
    // Set after the slot's other fields, so an active slot never carries the previous number's
    // width or counters. The byte is 0x01, or 0x81 with the second colour.
    EmuMapWrite8(kNumberActive + slot, 1 | (flags & kSecondColour));
    RequestUpload(kNumberDrawVramTable[slot]);
    kNextNumberSlot.Set(kNextNumberSlot.Get() + 1);
}

// Runs the same sequence routine twice, rewriting the command record in between: first with the
// monsters now shown in operand 2 and none in operand 3, then with none in operand 2 and the new
// ones in operand 3. The arriving mask must be saved before operand 3 is zeroed.
void BGfxChangeMonsterSet() {
    if (display_record::Operand(1) & 0x80) {
        SetOperand(1, display_record::Operand(1) & 0x7F);
        BGfxChangeBackground();
    }
    SetOperand(2, kArrangementShown.Get());
    const uint8_t arriving = display_record::Operand(3);
    SetOperand(3, 0);
    BGfxShowActionSequence();
    ClearMonsterPictureState(0x3F);
    kArrangementShown.Set(0);
    kMonsterFigureMask.Set(0);
    kMonsterBitSet.Low().Set(0);
    kMonsterPhaseMask.Set(0xFF);
    // The order matters: loading the images fills in the palette numbers that the palette
    // assignment reads and measures the occupied slots, and the piece tables are mirrored about
    // those sizes.
    BGfxSetUpFormationLayout();
    BGfxLoadMonsterImages();
    BGfxAssignMonsterPalettes();
    BGfxBuildMonsterPieceTables();
    BMenuSetUpTargets();
    BGfxUploadMonsterCanvas();
    SetOperand(2, 0);
    SetOperand(3, arriving);
    kMonsterBitSet.Low().Set(arriving);
    kMonsterFigureMask.Set(arriving);
    SetOperand(1, kFormationFlags1.Low().Get() & 0x0F);
    BGfxShowActionSequence();
    kArrangementShown.Set(arriving);
}

void BGfxShowMonsterSequence() {
    const uint8_t cleared = display_record::Operand(3);
    if (cleared == 0) {
        // Plays if at least one monster named in operand 2 is both shown and has its figure. Shown
        // 0x07, figures 0x05 and operand 0x02 give 0, so nothing happens.
        if ((kArrangementShown.Get() & kMonsterFigureMask.Get() & display_record::Operand(2)) == 0) return;
        BGfxShowActionSequence();
        return;
    }
    ClearMonsterPictureState(cleared);
    // The reload covers all six slots, not just the cleared ones, and must follow the clearing
    // because the loader reads the gates.
    if (display_record::Operand(1) != kKeepPicturesSequence && kMovingCopyTall.Get() == 0) {
        BGfxLoadMonsterImages();
        BGfxUploadMonsterCanvas();
    }
    BGfxShowActionSequence();
}

}  // extern "C"
