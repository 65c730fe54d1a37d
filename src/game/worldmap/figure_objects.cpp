// The large figure of sheet 239 and its spray pieces (sheet 235): the rising figure that
// hovers and climbs away (set-up type 23, frame type 24), the emerging figure that rises
// from behind a horizon line (set-up type 14, frame type 15), and the fly-away that
// takes over from the emerging figure (type 20).
//
// Pieces live in two banks of five piece records (records 0-4 and 5-9); each frame one
// bank is aged, staged in staging records 0-4 and refilled with at most one new piece,
// and the banks alternate. All pieces drift by one shared word (bytes +6, +7 of piece 0).
#include "game/worldmap/sequence_objects.h"
#include "game/worldmap/worldmap_objects.h"
#include "game/worldmap/worldmap_sprites.h"
#include "native/random_table.h"
#include "native/worldmap_view.h"

namespace {

using wmseq::kParams;
using wmseq::kPieceBytes;
using wmseq::kPieces;

// ---- the family's parameter words -----------------------------------------------------------
constexpr EmuWord kFigureX{kParams + 0x0};  // 8.8 (the fly-away: low word of the x accumulator)
constexpr EmuByte kFigurePixelX{kParams + 0x1};
constexpr EmuWord kFigureY{kParams + 0x2};  // 8.8
constexpr EmuByte kFigurePixelY{kParams + 0x3};
constexpr EmuWord kVelocityX{kParams + 0x4};      // rising figure; fly-away x speed
constexpr EmuByte kHorizonFrame{kParams + 0x4};   // emerging figure
constexpr EmuWord kVelocityY{kParams + 0x6};      // rising figure; fly-away y speed
constexpr EmuByte kRowOffset{kParams + 0x6};      // emerging figure: 6 x row of the frame table
constexpr EmuByte kPieceOffsetX{kParams + 0x8};   // x of new pieces from the figure
constexpr EmuWord kFigureXHigh{kParams + 0x8};    // fly-away: high word of the x accumulator
constexpr EmuByte kPhase{kParams + 0xA};          // 0 or 2
constexpr EmuByte kPhaseCountdown{kParams + 0xB};
constexpr EmuWord kBank{kParams + 0xC};           // 0 or 40: the piece records of this frame
constexpr EmuWord kAngle{kParams + 0xC};          // fly-away: 0-180 degrees
constexpr EmuWord kCounter{kParams + 0xE};        // rising figure: frames so far

constexpr EmuWord kDrift{kPieces + 6};  // added to every piece's x each processed frame
constexpr EmuByte kDriftHigh{kPieces + 7};

constexpr EmuWord kVehicleSpeed = wram::wm::kWmSpeed;
constexpr EmuByte kRandomIndex = wram::kFieldRandomIndex;  // shared with the field's random source
constexpr EmuWord kRandomCursor = wmseq::ArgWord(2);
constexpr EmuByte kRandomCursorLow = kRandomCursor.Low();
constexpr EmuWord kScratch = wram::wm::kWmScratch;

const EmuByte kFigureFrame = wmseq::StageFrame(6).Low();
const EmuWord kFigureStageX = wmseq::StageX(6);
const EmuByte kFigureStageY = wmseq::StageY(6).Low();
const EmuByte kHorizonStageFrame = wmseq::StageFrame(5).Low();

constexpr uint32_t kFigureSheet = 239;
constexpr uint32_t kPieceSheetIds = 0xEB00;  // sheet 235
constexpr uint32_t kPiecesPerBank = 5;
constexpr uint32_t kBankBytes = kPiecesPerBank * kPieceBytes;  // 40
constexpr uint16_t kFinalHeight = 0x7800;  // the emerging figure stops at pixel y 120
constexpr uint16_t kFlyAwayAngle = 180;

EmuByte PieceState(uint32_t off) { return EmuByte{kPieces + off}; }
EmuByte PiecePeriod(uint32_t off) { return EmuByte{kPieces + off + 1}; }
EmuByte PieceTimer(uint32_t off) { return EmuByte{kPieces + off + 2}; }
EmuByte PieceY(uint32_t off) { return EmuByte{kPieces + off + 3}; }
EmuWord PieceX(uint32_t off) { return EmuWord{kPieces + off + 4}; }

// The set-ups free every piece record. They also clear the high bytes of the pieces' x
// words and of the drift, which no step of the families writes: bytes left there by
// another type would put every piece 256 pixels off or drift it 256 pixels a step.
void FreePieces() {
    for (uint32_t off = 0; off < wmseq::kPieceRecords * kPieceBytes; off += kPieceBytes) {
        PieceState(off).Set(0);
        EmuByte{kPieces + off + 5}.Set(0);
    }
    kDriftHigh.Set(0);
}

void HideVehicleShadow() {
    wmseq::kShadowY1.Set(wmseq::kShadowHidden);
    wmseq::kShadowY2.Set(wmseq::kShadowHidden);
}

// Ages, moves, stages and places the five pieces of this frame's bank. A piece's frame is
// the frame table at its state plus `rowOffset`.
void StepPieces(uint32_t rowOffset) {
    uint32_t off = kBank.Get();
    for (uint32_t s = 0; s < kBankBytes; s += kPieceBytes, off += kPieceBytes) {
        uint8_t state = PieceState(off).Get();
        if (state != 0) {
            uint8_t timer = PieceTimer(off).Get() - 1;
            if (timer == 0) {
                state = state + 1;
                if (state == 7) state = 0;
                PieceState(off).Set(state);
                timer = PiecePeriod(off).Get();
            }
            PieceTimer(off).Set(timer);
        }
        const uint32_t record = s / kPieceBytes;
        wmseq::StageFrame(record).Low().Set(wmseq::PieceFrame(state + rowOffset));
        wmseq::StageY(record).Low().Set(PieceY(off).Get());
        const uint16_t x = static_cast<uint16_t>(PieceX(off).Get() + kDrift.Get());
        PieceX(off).Set(x);
        wmseq::StageX(record).Set(x);
        const uint32_t slot = static_cast<uint32_t>(WmObjectSpriteIndex + 1) + record;
        if (slot <= 7) {
            WmSetSpecialSprite(static_cast<int>(slot), kWmSpecialSpriteKind,
                               kPieceSheetIds + wmseq::StageFrame(record).Low().Get(), wmseq::StageX(record).Get(),
                               wmseq::StageY(record).Low().Get(), 0.0f);
        }
    }
}

// The next value of the frame's random draws: the cursor's low byte up by one, then the
// random table there.
uint8_t NextDraw() {
    kRandomCursorLow.Set(kRandomCursorLow.Get() + 1);
    return RandomTable[kRandomCursor.Get() & 0xFF];
}

// Starts a piece in the first free record of this frame's bank (none when all are busy):
// drift 6-9 pixels, 1 or 2 frames a state, y 140-147, x beside the figure.
void SpawnPiece() {
    kRandomIndex.Set(kRandomIndex.Get() + 1);
    kRandomCursor.Set(kRandomIndex.Get());
    const uint32_t first = kBank.Get();
    for (uint32_t off = first; off < first + kBankBytes; off += kPieceBytes) {
        if (PieceState(off).Get() != 0) continue;
        kDrift.Low().Set((NextDraw() & 3) + 6);
        const uint8_t period = (NextDraw() & 1) + 1;
        PiecePeriod(off).Set(period);
        PieceTimer(off).Set(period);
        PieceY(off).Set((NextDraw() & 7) + 140);
        PieceX(off).Low().Set(kFigurePixelX.Get() + kPieceOffsetX.Get());
        PieceState(off).Set(1);
        return;
    }
}

void SwitchBank() { kBank.Low().Set(kBankBytes - kBank.Low().Get()); }

// ---- the rising figure -----------------------------------------------------------------------

// Type 24's frame after its saves (type 23 enters here).
void RisingFigureFrame() {
    wmseq::SetDataBank(0x7E);
    const uint16_t counter = kCounter.Get() + 1;
    kCounter.Set(counter);
    if (counter >= 0x98 && counter < 0xB8) kVehicleSpeed.Set((counter - 0x98) * 32 + 0x400);

    const uint8_t n = kPhaseCountdown.Get() - 1;
    if (n != 0) {
        kPhaseCountdown.Set(n);
    } else {
        kPhase.Set((kPhase.Get() + 2) & 2);
        kPhaseCountdown.Set(counter >= 0x98 ? 2 : 4);
    }

    kFigureStageX.Low().Set(kFigurePixelX.Get());
    kFigureStageY.Set(kFigurePixelY.Get());
    kFigureFrame.Set(100 + kPhase.Get());
    WmSetObjectSprite(kFigureSheet, 0, kFigureStageX.Get(), kFigureStageY.Get(), 0.0f);
    WmSpriteBackFlag = 1;

    kFigureX.Set(kFigureX.Get() + kVelocityX.Get());
    kFigureY.Set(kFigureY.Get() + kVelocityY.Get());
    kVelocityX.Set(kVelocityX.Get() - 1);
    if (counter >= 0x78) {
        kVelocityX.Set(kVelocityX.Get() - 3);  // climb away to the upper left
        kVelocityY.Set(kVelocityY.Get() - 6);
    } else if (kFigureY.Get() >= 0x8000) {
        kVelocityY.Set(kVelocityY.Get() - 2);  // bob about pixel line 128
    } else {
        kVelocityY.Set(kVelocityY.Get() + 5);
    }

    // The rising figure's pieces read the frame table at the state alone.
    StepPieces(0);
    SpawnPiece();
    SwitchBank();
    emu::Put<16>(emu::kA, kFigureY.Get());
    wmseq::LeaveWithBank();
}

// ---- the emerging figure ---------------------------------------------------------------------

// Type 15's frame after its saves (type 14 enters here).
void EmergingFigureFrame() {
    wmseq::SetDataBank(0x7E);
    uint8_t n = kPhaseCountdown.Get() - 1;
    if (n == 0) {
        kPhase.Set((kPhase.Get() + 2) & 2);
        n = 4;
    }
    kPhaseCountdown.Set(n);

    kFigureStageX.Low().Set(kFigurePixelX.Get());
    kFigureStageY.Set(kFigurePixelY.Get());
    kFigureFrame.Set(100 + kPhase.Get());

    uint16_t y = static_cast<uint16_t>(kFigureY.Get() - 0x20);  // one pixel every 8 frames
    if (y < kFinalHeight) y = kFinalHeight;
    kFigureY.Set(y);

    const uint8_t v = kFigurePixelY.Get();
    kHorizonFrame.Set(v < 144 ? 0 : 103 + ((v - 144) >> 3));
    const uint8_t w = (v - 120) & 0xF8;
    EmuByte{kScratch.address}.Set(w >> 1);
    kRowOffset.Set((w >> 2) + (w >> 1));
    // 167 - v, then 20 less with the borrow of the first subtraction.
    kPieceOffsetX.Set(167 - v - 20 - (v > 167 ? 1 : 0));

    wmseq::StageX(5).Low().Set(kFigurePixelX.Get());
    wmseq::StageY(5).Low().Set(144);
    kHorizonStageFrame.Set(kHorizonFrame.Get());
    // The figure takes the horizon frame: frames 103-105 cut it at the horizon line.
    WmSetObjectSprite(kFigureSheet, kHorizonStageFrame.Get(), kFigureStageX.Get(), kFigureStageY.Get(), 0.0f);

    StepPieces(kRowOffset.Get());
    SpawnPiece();
    SwitchBank();

    if (kFigureY.Get() == kFinalHeight) {
        kBank.Set(0);
        EmuWord{kHorizonFrame.address}.Set(0);
        EmuWord{kRowOffset.address}.Set(0);
        EmuWord{kPieceOffsetX.address}.Set(0);
        wmseq::kListSlot0.Set(20);
    }
    wmseq::LeaveWithBank();
}

}  // namespace

extern "C" {

// Type 23: the rising figure starts to the right of the centre, bobbing, then type 24's
// frame in the same call.
void WmStartRisingFigureObject() {
    wmseq::EnterWithBank(0x7E);
    HideVehicleShadow();
    WmFillWorkBlockPattern();
    kFigureX.Set(0xC000);
    kFigureY.Set(0x8000);
    kVelocityX.Set(0x0060);
    kVelocityY.Set(0xFF00);
    EmuWord{kPhase.address}.Set(0x0100);
    kBank.Set(0);
    kCounter.Set(0);
    FreePieces();
    wmseq::kListSlot0.Low().Set(24);
    RisingFigureFrame();
}

// Type 24: one frame of the rising figure.
void WmUpdateRisingFigureObject() {
    fld::PushStatus();
    fld::PushDataBank();
    RisingFigureFrame();
}

// Type 14: the emerging figure starts fully hidden below the horizon, then type 15's
// frame in the same call.
void WmStartEmergingFigureObject() {
    wmseq::EnterWithBank(0x7E);
    HideVehicleShadow();
    WmFillWorkBlockPattern();
    kFigureX.Set(0x8000);
    kFigureY.Set(0xA700);
    EmuWord{kPhase.address}.Set(0x0100);
    kBank.Set(0);
    FreePieces();
    wmseq::kListSlot0.Low().Set(15);
    EmergingFigureFrame();
}

// Type 15: one frame of the emerging figure; it hands over to the fly-away (type 20) on
// the frame it reaches pixel y 120.
void WmUpdateEmergingFigureObject() {
    fld::PushStatus();
    fld::PushDataBank();
    EmergingFigureFrame();
}

// Type 20: for 90 frames the figure glides right with a half-sine speed, then flies off
// to the upper left with speeds growing every frame.
void WmUpdateFlyAwayObject() {
    wmseq::EnterWithBank(0x7E);
    emu::Put<16>(emu::kA, 0);
    uint16_t a = kAngle.Get();
    if (a < kFlyAwayAngle) {
        a = static_cast<uint16_t>(a + 2);
        kAngle.Set(a);
    }
    // The angle is 0-180 once it has started; the half-sine table holds those entries.
    const uint8_t v = a <= kFlyAwayAngle ? WmSineTable()[a] : 0;
    kScratch.Set(wmseq::Multiply(v, 0xC0) >> 8);

    uint32_t x = static_cast<uint32_t>(kFigureXHigh.Get()) << 16 | kFigureX.Get();
    x += kScratch.Get();
    if (a == kFlyAwayAngle) {
        const uint32_t speedX = kVelocityX.Get();
        const bool borrowX = x < speedX;
        x -= speedX;
        kVelocityX.Set(speedX + 16 + (borrowX ? 0 : 1));
        const uint16_t y = kFigureY.Get(), speedY = kVelocityY.Get();
        kFigureY.Set(y - speedY);
        kVelocityY.Set(speedY + 4 + (y < speedY ? 0 : 1));
    }
    kFigureX.Set(x & 0xFFFF);
    kFigureXHigh.Set(x >> 16);

    const uint8_t n = kPhaseCountdown.Get() - 1;
    if (n != 0) {
        kPhaseCountdown.Set(n);
    } else {
        kPhase.Set((kPhase.Get() + 2) & 2);
        kPhaseCountdown.Set(kAngle.Low().Get() != kFlyAwayAngle ? 6 : 2);
    }
    kFigureStageX.Low().Set(kFigurePixelX.Get());
    EmuByte{kFigureStageX.address + 1}.Set(kFigureXHigh.Low().Get());
    kFigureStageY.Set(kFigurePixelY.Get());
    kFigureFrame.Set(100 + kPhase.Get());
    wmseq::LeaveWithBank();
    WmSetObjectSprite(kFigureSheet, kFigureFrame.Get(), kFigureStageX.Get(), kFigureStageY.Get(), 0.0f);
}

}  // extern "C"
