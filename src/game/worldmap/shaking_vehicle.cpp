// The shaking vehicle: the flying vehicle near the centre of the view jitters by a random
// offset every 3 frames and sinks one pixel every 24, while pieces of sheet 232 break off
// it and fall away (set-up type 16, frame type 17). Up to five pieces live in piece
// records 0-4; which staging record, and so which special sprite slot, each one takes
// rotates by one every frame.
#include "game/worldmap/sequence_objects.h"
#include "game/worldmap/worldmap_objects.h"
#include "native/random_table.h"

namespace {

using wmseq::kParams;
using wmseq::kPieceBytes;
using wmseq::kPieces;

constexpr EmuByte kFrameToggle{kParams + 0x0};
constexpr EmuByte kToggleCountdown{kParams + 0x2};
constexpr EmuWord kRandomIndex{kParams + 0x4};  // advanced by 2 at each jitter step
constexpr EmuByte kJitterCountdown{kParams + 0x6};
constexpr EmuByte kJitterX{kParams + 0x8};      // signed, -1 to 2
constexpr EmuByte kJitterY{kParams + 0x9};
constexpr EmuWord kSink{kParams + 0xA};         // its high byte is the base y
constexpr EmuByte kBaseY{kParams + 0xB};
constexpr EmuWord kFirstPiece{kParams + 0xC};   // piece record staged first: 0, 8, ..., 32
constexpr EmuWord kScratch = wram::wm::kWmScratch;

constexpr uint32_t kSpritePalette2 = wmseq::SpritePalette(2);
constexpr uint32_t kSpritePalette6 = wmseq::SpritePalette(6);

const EmuByte kVehicleFrame = wmseq::StageFrame(6).Low();
const EmuWord kVehicleX = wmseq::StageX(6);
const EmuByte kVehicleY = wmseq::StageY(6).Low();

constexpr uint32_t kPieceSheetIds = 0xE800;  // sheet 232
constexpr uint32_t kLivePieces = 5;
constexpr uint32_t kRing = kLivePieces * kPieceBytes;  // 40
constexpr uint8_t kFirstPieceFrame = 91, kPastLastPieceFrame = 95;
constexpr uint8_t kSpawnChance = 0x20;  // draws below this start nothing

EmuByte PieceFrame(uint32_t off) { return EmuByte{kPieces + off}; }
EmuByte PiecePeriod(uint32_t off) { return EmuByte{kPieces + off + 1}; }
EmuByte PieceTimer(uint32_t off) { return EmuByte{kPieces + off + 2}; }
EmuWord PieceSpeed(uint32_t off) { return EmuWord{kPieces + off + 3}; }
EmuWord PieceX(uint32_t off) { return EmuWord{kPieces + off + 5}; }
EmuByte PiecePixelX(uint32_t off) { return EmuByte{kPieces + off + 6}; }
EmuByte PieceY(uint32_t off) { return EmuByte{kPieces + off + 7}; }

// The random table at the index and the entry after it. The index word grows without end
// and only its low byte is reset by the set-up, so both reads wrap inside the table.
uint8_t Random(uint32_t i) { return RandomTable[i & 0xFF]; }

uint32_t NextOffset(uint32_t off) { return off + kPieceBytes == kRing ? 0 : off + kPieceBytes; }

// Type 17's frame after its saves (type 16 enters here).
void ShakingVehicleFrame() {
    wmseq::SetDataBank(0x7E);
    const uint8_t jitter = kJitterCountdown.Get() - 1;
    if (jitter != 0) {
        kJitterCountdown.Set(jitter);
    } else {
        kSink.Set(kSink.Get() + 0x20);
        const uint16_t i = kRandomIndex.Get();
        kRandomIndex.Set(i + 2);
        kJitterX.Set((Random(i) & 3) - 1);
        kJitterY.Set((Random(i + 1) & 3) - 1);
        kJitterCountdown.Set(3);
    }

    const uint8_t toggle = kToggleCountdown.Get() - 1;
    if (toggle != 0) {
        kToggleCountdown.Set(toggle);
    } else {
        kFrameToggle.Set(kFrameToggle.Get() - 1);
        kToggleCountdown.Set(8);
    }

    kVehicleFrame.Set((kFrameToggle.Get() & 1) + 1);
    kVehicleX.Low().Set(kJitterX.Get() + 0x80);
    kVehicleY.Set(kJitterY.Get() + kBaseY.Get());
    WmSetObjectSprite(WmSelectVehicleSheet(), kVehicleFrame.Get(), kVehicleX.Get(), kVehicleY.Get(), 0.0f);

    uint32_t off = kFirstPiece.Get();
    for (uint32_t s = 0; s < kRing; s += kPieceBytes) {
        if (PieceFrame(off).Get() != 0) {
            const uint8_t timer = PieceTimer(off).Get() - 1;
            if (timer == 0) {
                uint8_t f = PieceFrame(off).Get() + 1;
                if (f >= kPastLastPieceFrame) f = 0;
                PieceFrame(off).Set(f);
                PieceTimer(off).Set(PiecePeriod(off).Get());
            } else {
                PieceTimer(off).Set(timer);
            }
        }
        const uint32_t record = s / kPieceBytes;
        wmseq::StageFrame(record).Low().Set(PieceFrame(off).Get());
        PieceY(off).Set(PieceY(off).Get() + 3);
        wmseq::StageY(record).Low().Set(PieceY(off).Get());
        PieceX(off).Set(PieceX(off).Get() + PieceSpeed(off).Get());
        wmseq::StageX(record).Low().Set(PiecePixelX(off).Get());
        const uint32_t slot = record + static_cast<uint32_t>(WmObjectSpriteIndex + 1);
        if (slot <= 7) {
            WmSetSpecialSprite(static_cast<int>(slot), kWmSpecialSpriteKind,
                               static_cast<int>(kPieceSheetIds + wmseq::StageFrame(record).Get()),
                               wmseq::StageX(record).Get(), wmseq::StageY(record).Low().Get(), 0.0f);
        }
        off = NextOffset(off);
    }

    uint32_t first = kFirstPiece.Get() + kPieceBytes;
    if (first == kRing) first = 0;
    kFirstPiece.Set(first);

    // The piece record two behind the new first one gets the next piece, when it is free
    // and the draw passes the chance gate.
    uint16_t t = static_cast<uint16_t>(first - 16);
    if (t & 0x8000) t = 32;
    if (PieceFrame(t).Get() == 0) {
        const uint16_t i = kRandomIndex.Get();
        const uint8_t r = Random(i);
        if (r >= kSpawnChance) {
            PieceFrame(t).Set(kFirstPieceFrame);
            PiecePeriod(t).Set((r & 3) + 1);
            PieceTimer(t).Set((r & 3) + 1);
            const uint16_t w = static_cast<uint16_t>(Random(i) | Random(i + 1) << 8);
            kScratch.Set(w & 0x1FF);
            PieceSpeed(t).Set(0x100 - (w & 0x1FF));
            PieceX(t).Set(0x8400);
            PieceY(t).Set(kVehicleY.Get());
        }
    }
    wmseq::LeaveWithBank();
}

}  // namespace

extern "C" {

// Type 16: sprite palette 6 into palette 2, the effect's start values, the pieces freed,
// then type 17's frame in the same call.
void WmStartShakingVehicleObject() {
    wmseq::EnterWithBank(0x7E);
    for (uint32_t k = 0; k < 32; k += 2) EmuMapWrite16(kSpritePalette2 + k, EmuMapRead16(kSpritePalette6 + k));
    kFirstPiece.Set(0);
    kToggleCountdown.Set(10);
    kJitterX.Set(0);
    kJitterY.Set(0);
    kRandomIndex.Low().Set(0);
    kJitterCountdown.Set(2);
    kBaseY.Set(89);
    for (uint32_t off = 0; off <= kRing; off += kPieceBytes) PieceFrame(off).Set(0);
    wmseq::kListSlot0.Low().Set(17);
    ShakingVehicleFrame();
}

// Type 17: one frame of the shaking vehicle.
void WmUpdateShakingVehicleObject() {
    fld::PushStatus();
    fld::PushDataBank();
    ShakingVehicleFrame();
}

}  // extern "C"
