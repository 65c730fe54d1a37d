// Fixture of the effect picture and colour tests: work RAM, internal RAM and video memory
// cleared and put back, battle frames counted, a ROM image of zeros with a writer for the
// effect map records, their piece lists (banks E3 and E7) and the palette blocks; opcodes
// are called as the interpreter calls them. The tint step, still pending, gets a stand-in
// that leaves in memory what the real one leaves, so the tests observe memory alone.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "battle_display/frame_loop_harness.h"
#include "battle_display/frame_steps_fixture.h"
#include "battle_display/member_sheet_keeper.h"
#include "common/pending_call.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/random_table.h"
#include "render/char_sheets.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "support/effect_piece_lists.h"
#include "support/memory_snapshot.h"
#include "support/rom_image.h"

namespace effect_colour_fixture {

inline constexpr uint32_t kWork = 0x02007DD4;  // colour n at + 2 n
inline constexpr uint32_t kCopy = 0x02007BD4;
inline constexpr uint32_t WorkColour(uint32_t n) { return kWork + 2 * n; }
inline constexpr uint32_t CopyColour(uint32_t n) { return kCopy + 2 * n; }

inline constexpr uint32_t kMapRecords = 0x0863E81B;
inline constexpr uint32_t kEffectPalettes = 0x086E6000;
inline constexpr uint32_t kPictureBaseWord = 0x086E7002;
inline constexpr uint32_t kPicturePalettes = 0x086E7004;
inline constexpr uint32_t kTileMapB = 0x0201E400;
inline constexpr uint32_t kMaskTiles = 0x0201C400;
inline constexpr uint32_t kVram = 0x06000000;
inline constexpr uint32_t Vram(uint32_t word) { return kVram + 2 * word; }

// Scripts are laid in ROM bank 0xC0 from offset 0x8000; the current slot is slot 3.
inline constexpr uint32_t kScriptBank = 0xC0;
inline constexpr uint32_t kScriptOffset = 0x8000;
inline constexpr uint32_t kScript = 0x08400000 + kScriptOffset;
inline constexpr uint32_t kSlot = 0x30;
inline constexpr uint32_t kSlotFigure = 0x02006A0B;        // + slot offset
inline constexpr uint32_t kSlotTargetFigure = 0x02006A0C;  // + slot offset
inline constexpr uint32_t kHeadRecord = 0x02002C6E;        // the first action display record

// ---- ROM writer ----------------------------------------------------------------------

// Effect map record n: row count, first piece list, layer position (column, row).
inline void PlantMapRecord(uint32_t n, uint16_t rows, uint16_t firstList, uint8_t column = 0, uint8_t row = 0) {
    const uint32_t a = kMapRecords + 6 * n;
    const uint8_t bytes[6] = {static_cast<uint8_t>(rows), static_cast<uint8_t>(rows >> 8), static_cast<uint8_t>(firstList),
                              static_cast<uint8_t>(firstList >> 8), column, row};
    for (uint32_t i = 0; i < 6; ++i) RomImageSandbox::At(a + i) = bytes[i];
}

// Piece lists first, first + 1, ...: back to back from bank offset 0x2000 of the list's bank.
inline void PlantPieceLists(uint32_t first, const std::vector<std::vector<uint8_t>>& lists) {
    effect_piece_lists::Plant(first, lists, 0x2000);
}

// Effect palette entry n: colours `first`, first + 1, ... first + 7.
inline void PlantEffectPalette(uint32_t n, uint16_t first) {
    for (uint32_t j = 0; j < 8; ++j) {
        RomImageSandbox::At(kEffectPalettes + 16 * n + 2 * j) = (first + j) & 0xFF;
        RomImageSandbox::At(kEffectPalettes + 16 * n + 2 * j + 1) = ((first + j) >> 8) & 0xFF;
    }
}

// The picture palette block: the base word at EE:7002 and `count` bytes b, b + 1, ... at
// EE:7004 + `offset` (`at` names another block start, such as EE:7024).
inline void PlantPictureBytes(uint16_t baseWord, uint32_t offset, uint32_t count, uint8_t b,
                              uint32_t at = kPicturePalettes) {
    RomImageSandbox::At(kPictureBaseWord) = baseWord & 0xFF;
    RomImageSandbox::At(kPictureBaseWord + 1) = baseWord >> 8;
    for (uint32_t i = 0; i < count; ++i) RomImageSandbox::At(at + offset + i) = static_cast<uint8_t>(b + i);
}

// ---- random numbers ---------------------------------------------------------------------

// The random index whose next number is `value`.
inline uint8_t IndexGiving(uint8_t value) {
    for (uint32_t i = 0; i < 256; ++i)
        if (RandomTable[i] == value) return static_cast<uint8_t>(i);
    return 0;
}

// While it lives, the six monster picture slots (4-9) and the party sheets (18-21) hold a
// picture: a monster's mesh and a member's add colour show the tints and fades.
class FigurePictures {
public:
    FigurePictures() {
        for (int slot = 4; slot <= 9; ++slot) {
            monsters_[slot - 4] = *GfxGetTextureSlot(slot);
            GfxGetTextureSlot(slot)->pixels = pixels_;
            GfxGetTextureSlot(slot)->blockSize = 0;
            GfxFreeSlotMesh(slot);
            GfxAllocSlotMesh(slot, 1, 1);
            GfxSetSlotMeshUserValue(slot, 0);
        }
        for (int m = 0; m < 4; ++m) {
            sheets_[m] = *GfxGetTextureSlot(18 + m);
            GfxGetTextureSlot(18 + m)->pixels = pixels_;
        }
    }
    ~FigurePictures() {
        for (int slot = 4; slot <= 9; ++slot) {
            GfxFreeSlotMesh(slot);
            *GfxGetTextureSlot(slot) = monsters_[slot - 4];
        }
        for (int m = 0; m < 4; ++m) *GfxGetTextureSlot(18 + m) = sheets_[m];
        GfxDestroyMeshOverlay();
    }
    FigurePictures(const FigurePictures&) = delete;
    FigurePictures& operator=(const FigurePictures&) = delete;

    // Colours A (multiply) and B (add) of monster m's mesh; a member's add colour.
    static std::vector<uint8_t> MonsterA(int m) { return Colour(GfxGetSlotMeshColorA(4 + m, 0)); }
    static std::vector<uint8_t> MonsterB(int m) { return Colour(GfxGetSlotMeshColorB(4 + m, 0)); }
    static std::vector<uint8_t> MemberAdd(int member) { return Colour(GfxGetSheetState(18 + member)->addColor); }

private:
    static std::vector<uint8_t> Colour(const uint8_t* c) { return c ? std::vector<uint8_t>(c, c + 4) : std::vector<uint8_t>{}; }
    MemberSheetKeeper keeper_;
    TextureSlot monsters_[6]{};
    TextureSlot sheets_[4]{};
    uint8_t pixels_[16]{};
};

class EffectColourTest : public frame_loop_harness::FrameLoopTestOn<frame_steps_test::FrameStepsRomTest> {
protected:
    void SetUp() override {
        FrameLoopTestOn::SetUp();
        savedVram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
    }
    void TearDown() override {
        std::memcpy(EmuMemory::Vram(), savedVram_.data(), kEmuVramSize);
        FrameLoopTestOn::TearDown();
    }

    // Runs `handler` as the interpreter does for `opcode` with its operand bytes laid after
    // it in the script, for the slot at offset `slot`; answers how far the script pointer
    // moved.
    static uint32_t RunOpcode(void (*handler)(), uint8_t opcode, std::initializer_list<uint8_t> operands = {},
                              uint32_t slot = kSlot) {
        RomImageSandbox::At(kScript) = opcode;
        uint32_t k = 1;
        for (uint8_t b : operands) RomImageSandbox::At(kScript + k++) = b;
        EmuMapWrite16(0x0200005B, kScriptOffset);
        EmuMapWrite8(0x0200005D, kScriptBank);
        EmuMapWrite16(0x02007AC9, slot);
        emu::Put<16>(emu::kX, 2u * opcode);
        emu::Put<16>(emu::kA, 0);
        emu::Put<16>(emu::kY, 1);
        handler();
        EXPECT_EQ(EmuMapRead8(0x0200005D), kScriptBank) << "the bank stays";
        return (EmuMapRead16(0x0200005B) - kScriptOffset) & 0xFFFF;
    }

    // Every colour of both palettes set to a value that tells it apart (n + 0x1000).
    static void MarkPalettes() {
        for (uint32_t n = 0; n < 256; ++n) {
            EmuMapWrite16(WorkColour(n), n + 0x1000);
            EmuMapWrite16(CopyColour(n), n + 0x1000);
        }
    }
    // The colours of a palette from `first` to `last` that no longer hold their mark.
    static std::vector<uint32_t> Changed(uint32_t base, uint32_t first = 0, uint32_t last = 255) {
        std::vector<uint32_t> out;
        for (uint32_t n = first; n <= last; ++n)
            if (EmuMapRead16(base + 2 * n) != n + 0x1000) out.push_back(n);
        return out;
    }
    static std::vector<uint32_t> Range(uint32_t first, uint32_t last) {
        std::vector<uint32_t> out;
        for (uint32_t n = first; n <= last; ++n) out.push_back(n);
        return out;
    }
    static uint32_t A() { return emu::Get<16>(emu::kA); }
    static uint32_t X() { return emu::Get<16>(emu::kX); }
    static uint32_t Y() { return emu::Get<16>(emu::kY); }

private:
    MemorySnapshot savedVram_;
};

}  // namespace effect_colour_fixture
