// Shared pieces of the world map's sequence objects: the vehicle's lift-off and landing,
// the dismount, the flyers, the rising and emerging figures, the fly-away, the shaking
// vehicle and the trail. Each object type is one translated routine run by the object
// walk; these helpers keep their saves of the status register and the data bank, their
// work areas and the piece frame table in one place.
#pragma once

#include <cstdint>

#include "game/field/field_regs.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/worldmap.h"

namespace wmseq {

// ---- the object work areas ----------------------------------------------------------------
// Staging records of 8 bytes (frame word, x word, y word, spare word) for the world-map
// sprite builders.
inline constexpr uint32_t kStage = wram::wm::kWmSceneSpriteList;
inline constexpr uint32_t kStageBytes = 8;
// Eight parameter words whose meaning belongs to the type that runs.
inline constexpr uint32_t kParams = wram::wm::kWmObjectParams;
// Sixteen 8-byte piece records; some types use the first ones as plain work words.
inline constexpr uint32_t kPieces = wram::wm::kWmEffectPiece;
inline constexpr uint32_t kPieceBytes = wram::wm::kWmEffectPieceBytes;
inline constexpr uint32_t kPieceRecords = wram::wm::kWmEffectPieces;
// Slot 0 of the object list (a set-up type writes its successor's number here).
inline constexpr EmuWord kListSlot0 = wram::wm::kWmObjectSlot0;
// The y bytes of the sprite-table entries 2 and 3, the vehicle's shadow; 0xE0 hides them.
inline constexpr EmuByte kShadowY1{wram::wm::kWmSpriteTableBuffer + 4 * 2 + 1};
inline constexpr EmuByte kShadowY2{wram::wm::kWmSpriteTableBuffer + 4 * 3 + 1};
// Sprite palettes n of the world map's palette work copy, 32 bytes each.
inline constexpr uint32_t SpritePalette(uint32_t n) { return wram::wm::kWmPaletteWork + 0x100 + 32 * n; }
// The flight views' speed word's high byte.
inline constexpr EmuByte kSpeedHigh{wram::wm::kWmSpeed.address + 1};
// Argument bytes of the zero page, in the meaning each type gives them.
inline constexpr EmuWord ArgWord(uint32_t offset) { return EmuWord{wram::wm::kWmArgs + offset}; }
inline constexpr uint8_t kShadowHidden = 0xE0;

// A staging record's fields.
inline EmuWord StageFrame(uint32_t record) { return EmuWord{kStage + kStageBytes * record}; }
inline EmuWord StageX(uint32_t record) { return EmuWord{kStage + kStageBytes * record + 2}; }
inline EmuWord StageY(uint32_t record) { return EmuWord{kStage + kStageBytes * record + 4}; }

// ---- the piece frame table ----------------------------------------------------------------
// Seven rows of six frames, each row starting with 0. The families read it at
// state + row offset; every lookup is bounded to the table: a state left by another
// family (the shaking vehicle keeps frames 91-94 in the same byte) or a figure below the
// horizon rows would index past it, and reads frame 0 (nothing drawn) there.
inline constexpr uint8_t kPieceFrameTable[42] = {
    0, 0,    0,    0,    0,    0,     //
    0, 0x56, 0x56, 0x56, 0x56, 0x56,  //
    0, 0x57, 0x57, 0x56, 0x56, 0x56,  //
    0, 0x59, 0x58, 0x57, 0x56, 0x56,  //
    0, 0x58, 0x57, 0x57, 0x56, 0x56,  //
    0, 0x57, 0x57, 0x56, 0x56, 0x56,  //
    0, 0x57, 0x56, 0x56, 0x56, 0x56,  //
};
inline uint8_t PieceFrame(uint32_t index) { return index < sizeof kPieceFrameTable ? kPieceFrameTable[index] : 0; }

// ---- saves of the status register and the data bank ---------------------------------------
inline void SetDataBank(uint8_t bank) { EmuHostWrite8(EmuRegisterFilePtr + kEmuRegDataBank, bank); }

// PHP; PHB (and the new data bank).
inline void EnterWithBank(uint8_t bank) {
    fld::PushStatus();
    fld::PushDataBank();
    SetDataBank(bank);
}
// PLB; PLP.
inline void LeaveWithBank() {
    fld::PullDataBank();
    fld::PullStatus();
}

// ---- the multiplier -------------------------------------------------------------------------
// The 16-bit product of two bytes through the emulated multiplier registers.
inline uint16_t Multiply(uint8_t a, uint8_t b) {
    EmuMapWrite8(kEmuMultiplicandA, a);
    EmuMapWrite8(kEmuMultiplicandB, b);
    EmuMultiplyInline();
    return EmuMapRead16(kEmuRemainder);
}

}  // namespace wmseq
