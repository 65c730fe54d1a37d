// The trail: small pieces of sheet 233 appear a little above and beside a point that a
// scene program moves across the screen (the anchor), drift away horizontally, sink and
// shrink (set-up type 21, frame type 22). Ten piece records form two banks of five; each
// frame one bank is aged and handed to special sprite slots 0-4, and the banks alternate.
// The direction bit decides the side the pieces start on, their drift and their sinking.
#include "game/worldmap/sequence_objects.h"
#include "game/worldmap/worldmap_objects.h"
#include "game/worldmap/worldmap_sprites.h"
#include "native/random_table.h"

namespace {

using wmseq::kParams;
using wmseq::kPieceBytes;
using wmseq::kPieces;

constexpr EmuByte kAnchorX{kParams + 0x1};  // placed and moved by the scene program
constexpr EmuByte kAnchorY{kParams + 0x3};
constexpr EmuWord kBank{kParams + 0xC};     // 0 or 40
constexpr EmuWord kDrift{kPieces + 6};      // pixels a step, for every piece
constexpr EmuByte kDriftHigh{kPieces + 7};

// Bit 3: the pieces start left of the anchor, drift right and sink 4 pixels a step;
// clear: right of it, drifting left and sinking 6.
constexpr EmuByte kSceneBits = wram::wm::kWmHdmaFlags;
constexpr uint8_t kRightwards = 0x08;

constexpr EmuByte kRandomIndex = wram::kFieldRandomIndex;  // counted down here, up by the field
constexpr EmuWord kRandomCursor = wmseq::ArgWord(2);
constexpr EmuByte kRandomCursorLow = kRandomCursor.Low();
constexpr EmuByte kRise = wmseq::ArgWord(4).Low();  // 7-14 pixels

constexpr uint32_t kPieceSheetIds = 0xE900;  // sheet 233
constexpr uint32_t kBankBytes = 5 * kPieceBytes;
constexpr uint32_t kFrameRow = 18;           // the trail's row of the piece frame table

EmuByte PieceState(uint32_t off) { return EmuByte{kPieces + off}; }
EmuByte PiecePeriod(uint32_t off) { return EmuByte{kPieces + off + 1}; }
EmuByte PieceTimer(uint32_t off) { return EmuByte{kPieces + off + 2}; }
EmuByte PieceY(uint32_t off) { return EmuByte{kPieces + off + 3}; }
EmuWord PieceX(uint32_t off) { return EmuWord{kPieces + off + 4}; }

uint8_t NextDraw() {
    kRandomCursorLow.Set(kRandomCursorLow.Get() - 1);
    return RandomTable[kRandomCursor.Get() & 0xFF];
}

// Type 22's frame after its saves (type 21 enters here).
void TrailFrame() {
    const bool rightwards = (kSceneBits.Get() & kRightwards) != 0;
    uint32_t off = kBank.Get();
    for (uint32_t s = 0; s < kBankBytes; s += kPieceBytes) {
        if (PieceState(off).Get() != 0) {
            const uint8_t timer = PieceTimer(off).Get() - 1;
            if (timer == 0) {
                uint8_t n = PieceState(off).Get() + 1;
                if (n == 7) n = 0;
                PieceState(off).Set(n);
                PieceTimer(off).Set(PiecePeriod(off).Get());
            } else {
                PieceTimer(off).Set(timer);
            }
        }
        const uint32_t record = s / kPieceBytes;
        wmseq::StageFrame(record).Low().Set(wmseq::PieceFrame(kFrameRow + PieceState(off).Get()));
        PieceY(off).Set(PieceY(off).Get() + (rightwards ? 4 : 6));
        wmseq::StageY(record).Low().Set(PieceY(off).Get());
        const uint16_t x = rightwards ? PieceX(off).Get() + kDrift.Get() : PieceX(off).Get() - kDrift.Get();
        PieceX(off).Set(x);
        wmseq::StageX(record).Set(x);
        off += kPieceBytes;
        WmSetSpecialSprite(static_cast<int>(record), kWmSpecialSpriteKind,
                           kPieceSheetIds + wmseq::StageFrame(record).Low().Get(), wmseq::StageX(record).Get(),
                           wmseq::StageY(record).Low().Get(), 0.0f);
    }

    kRandomIndex.Set(kRandomIndex.Get() - 1);
    kRandomCursor.Set(kRandomIndex.Get());
    const uint32_t first = kBank.Get();
    for (uint32_t p = first; p < first + kBankBytes; p += kPieceBytes) {
        if (PieceState(p).Get() != 0) continue;
        kDrift.Low().Set((NextDraw() & 3) + 5);
        const uint8_t period = (NextDraw() & 1) + 1;
        PiecePeriod(p).Set(period);
        PieceTimer(p).Set(period);
        kRise.Set((NextDraw() & 7) + 7);
        PieceY(p).Set(kAnchorY.Get() - kRise.Get() - 1);
        PieceX(p).Set(rightwards ? kAnchorX.Get() - 8 : kAnchorX.Get() + 8);
        PieceState(p).Set(1);
        break;
    }
    kBank.Low().Set(kBankBytes - kBank.Low().Get());
    wmseq::LeaveWithBank();
}

}  // namespace

extern "C" {

// Type 21: the vehicle's shadow hidden, the work block reset and every piece record
// freed, then type 22's frame in the same call.
void WmStartTrailObject() {
    wmseq::EnterWithBank(0x7E);
    wmseq::kShadowY1.Set(wmseq::kShadowHidden);
    wmseq::kShadowY2.Set(wmseq::kShadowHidden);
    WmFillWorkBlockPattern();
    kBank.Set(0);
    for (uint32_t off = 0; off < wmseq::kPieceRecords * kPieceBytes; off += kPieceBytes) {
        PieceState(off).Set(0);
        EmuByte{kPieces + off + 5}.Set(0);
    }
    // The drift's high byte is written by no step of the trail: bytes another type left
    // there would drift every piece 256 pixels a step.
    kDriftHigh.Set(0);
    wmseq::kListSlot0.Low().Set(22);
    TrailFrame();
}

// Type 22: one frame of the trail.
void WmUpdateTrailObject() {
    wmseq::EnterWithBank(0x7E);
    TrailFrame();
}

}  // extern "C"
