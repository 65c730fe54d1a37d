// Party figure poses: the per-frame refresh that turns a changed pose request into a load,
// and the pose tiles and sheet cell the loader's tile path hands over.
#include <cstring>

#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/party_battle_figures.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "render/texture_slots.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kPartySlots = 4;
constexpr uint32_t kFigureRecordBytes = 32;
// Poses from 0x30 on are the same poses, held differently by the scripts.
constexpr uint8_t kHeldPoses = 0x30;

// Loader parameters in the direct page.
constexpr EmuByte kLoaderScratch{wram::btl::kPoseLoaderParams};
constexpr EmuByte kPoseNumber{wram::btl::kPoseLoaderParams + 1};
constexpr EmuWord kStagingDestination{wram::btl::kPoseLoaderParams + 2};
constexpr EmuWord kFigureMode{wram::btl::kPoseLoaderParams + 4};  // the byte, high byte 0
constexpr EmuByte kFigureSlot{wram::btl::kPoseLoaderParams + 6};

// ---- pose tiles ----
// Pose tiles of figure slot s at 0x2000 x s in the second work-RAM bank, 256 bytes a pose;
// the sprite tile staging area at 0xA000 in the same bank, a 4 x 2-tile block per slot.
constexpr uint32_t kBank7F = 0x02010000;
constexpr uint16_t kStagingBySlot[kPartySlots] = {0xA000, 0xA080, 0xA100, 0xA180};
constexpr uint16_t kPoseTilesBySlot[kPartySlots] = {0x0000, 0x2000, 0x4000, 0x6000};
constexpr uint32_t kPieceBytes = 64;
// Lower-left, upper-right and lower-right pieces after the upper-left one.
constexpr uint16_t kLowerRow = 0x200, kRightHalf = 0x40;

// ---- sheet cells ----
constexpr int kFirstSheetTextureSlot = 18;
constexpr char kShortSheet[] = "character/char16.bmp.gz";
constexpr uint32_t kCellPoses = 32;
constexpr uint8_t kCellsA[kCellPoses] = {23, 0,  1,  2,  6,  7,  8,  15, 16, 17, 38, 21, 22, 35, 3,  4,
                                         5,  12, 13, 14, 9,  10, 11, 24, 25, 49, 18, 31, 27, 34, 37, 36};
constexpr uint8_t kCellsB[kCellPoses] = {12, 0,  1,  2,  6,  7,  8,  49, 49, 49, 49, 49, 49, 49, 3,  4,
                                         5,  49, 49, 49, 49, 49, 49, 49, 49, 12, 49, 49, 49, 49, 49, 49};
constexpr uint8_t kStandingCell = 23;
constexpr int kCellSize = 48, kCellsPerRow = 10, kShortHeight = 32;

uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
void SetDataBank(uint8_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = bank; }

// Block move of one 64-byte piece inside the second bank: from X to Y, both advancing.
void MovePiece(uint32_t destination) {
    emu::Put<16>(emu::kY, destination);
    emu::Put<16>(emu::kA, kPieceBytes - 1);
    EmuBlockMove(kBank7F, kBank7F);
}

}  // namespace

extern "C" {

void BGfxRefreshPartyPoses() {
    for (uint32_t s = 0; s < kPartySlots; ++s) {
        const uint32_t x = kFigureRecordBytes * s;
        wram::btl::kScratch2C.Low().Set(s);
        emu::Put<16>(emu::kX, x);
        if (EmuMapRead8(wram::kFigurePoseHold + x) != 0) continue;
        const uint8_t kind = EmuMapRead8(wram::kPartyFigureTimer + x);
        const uint8_t requested = EmuMapRead8(wram::kPartyFigurePose + x);
        const bool everyFrame = ((kind - 1) & 7) == 0;
        if (!everyFrame && requested == EmuMapRead8(wram::kFigurePoseLoaded + x)) continue;
        EmuMapWrite8(wram::kFigurePoseLoaded + x, requested);
        kPoseNumber.Set(requested >= kHeldPoses ? requested - kHeldPoses : requested);
        kFigureMode.Set(EmuMapRead8(wram::kFigureModeByte + x));
        emu::Put<16>(emu::kA, s);
        BGfxStageFigurePose();
    }
    wram::btl::kScratch2C.Low().Set(kPartySlots);
    emu::Put<16>(emu::kA, kFigureRecordBytes * kPartySlots);
}

void BGfxLoadPoseTiles() {
    BGfxSetFigurePoseCell(kFigureSlot.Get(), kPoseNumber.Get());
    const uint32_t slot = kFigureSlot.Get();
    const uint8_t bank = DataBank();
    kLoaderScratch.Set(0);
    // The slot comes from work RAM and the tables have four rows: no other slot has tiles.
    if (slot >= kPartySlots) {
        emu::Put<16>(emu::kA, 0);
        return;
    }
    const uint16_t destination = kStagingBySlot[slot];
    kStagingDestination.Set(destination);
    // The scratch byte below the pose number makes the word pose x 256.
    emu::Put<16>(emu::kX, static_cast<uint16_t>(kPoseTilesBySlot[slot] + kLoaderScratch.Word().Get()));
    MovePiece(destination);
    MovePiece(destination + kLowerRow);
    MovePiece(destination + kRightHalf);
    // A short figure has no lower-right piece.
    if (wram::kMovingCopyTall.Get() == 0) MovePiece(destination + kLowerRow + kRightHalf);
    emu::Put<16>(emu::kA, 0);
    SetDataBank(bank);
}

void BGfxSetFigurePoseCell(uint8_t slot, uint8_t pose) {
    // The renderer keeps four party sheets.
    if (slot >= kPartySlots) return;
    TextureSlot* t = GfxGetTextureSlot(kFirstSheetTextureSlot + slot);
    if (!t) return;
    const uint8_t* cells = std::strcmp(t->fileName, kShortSheet) == 0 ? kCellsB : kCellsA;
    const int v = cells[pose < kCellPoses ? pose : 0];
    const bool shortFigure = wram::kMovingCopyTall.Get() != 0;
    t->sourceX = static_cast<int16_t>(v % kCellsPerRow * kCellSize);
    t->sourceY = static_cast<int16_t>(v / kCellsPerRow * kCellSize);
    t->drawWidth = kCellSize;
    if (v == kStandingCell) {
        t->drawOffsetX = 0;
        t->drawOffsetY = shortFigure ? -12 : -8;
        t->drawHeight = kCellSize;
    } else {
        t->drawOffsetX = -4;
        t->drawOffsetY = 8;
        t->drawHeight = shortFigure ? kShortHeight : kCellSize;
    }
}

}  // extern "C"
