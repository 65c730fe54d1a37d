// The dismount of the ground-level mount: the party leader jumps down beside the mount,
// the riderless mount stands while its cry plays and then runs off out of the bottom of
// the view (type 10); type 11 is the end state that shows nothing of the scene.
//
// The scene uses the first two piece records as plain variables: the mount's y, frame
// index and 8.8 x, the rider's vertical speed, y and x, and the scene's frame counter.
#include "game/worldmap/sequence_objects.h"
#include "game/worldmap/worldmap_objects.h"
#include "machine/cpu_ops.h"
#include "sound/sound_bridge.h"
#include "wram/sound.h"

namespace {

using wmseq::kPieces;

constexpr EmuWord kMountY{kPieces + 0x0};
constexpr EmuByte kMountYByte{kPieces + 0x0};
constexpr EmuWord kMountFrameIndex{kPieces + 0x2};
constexpr EmuWord kRiderSpeed{kPieces + 0x6};  // signed pixels a frame
constexpr EmuWord kRiderY{kPieces + 0x8};
constexpr EmuWord kRiderX{kPieces + 0xA};
constexpr EmuWord kCounter{kPieces + 0xC};
constexpr EmuWord kMountX{kPieces + 0xE};      // 8.8
constexpr EmuByte kMountPixelX{kPieces + 0xF};

// The rider's character frame, which is also the party's frame on foot.
constexpr EmuByte kRiderFrame = wram::wm::kWmLeaderSpriteFrame;
constexpr EmuByte kLeaderSheet = wram::kWmLeaderGraphics;
constexpr EmuByte kLeaderPalette = wram::kWmLeaderPalette;  // bits 0-2

// The sound ports and their work-RAM copies.
constexpr uint32_t kSoundPorts = kEmuSoundPortsBase;
constexpr uint32_t kSoundShadows = wram::kSoundCommand.address;

// Sprite palette 0 of the world map's palette work copy, and the ROM's sprite palettes.
constexpr uint32_t kSpritePalette0 = wmseq::SpritePalette(0);
constexpr uint32_t kRomSpritePalettes = 0x086FD8E6;

constexpr uint8_t kMountFrames[5] = {0x49, 0x4A, 0x49, 0x4B, 0x4C};  // 73, 74, 73, 75, 76
constexpr uint32_t kMountSheetIds = 253 * 256;
constexpr uint16_t kRiderGround = 0xB8;  // the rider stops once at or below y 184
constexpr uint16_t kOutOfView = 0xF0;
constexpr uint8_t kCryCounter = 40;

// Whether a character frame is a mirrored image, and whether it lifts the figure: the
// walking poses' tables (frames 64 and up are the mirror images of 0 to 63).
uint8_t Mirrored(uint8_t f) { return f >= 64 && f < 128 ? 1 : 0; }
uint8_t Lifted(uint8_t f) { return (f == 2 || f == 5 || (f >= 64 && f <= 66) || f == 68 || (f >= 70 && f < 128)) ? 1 : 0; }

// Sound effect 217 through the ports, as the game writes them: volume, argument, command.
void PlayMountCry() {
    const uint8_t bytes[3][2] = {{2, 0x80}, {1, 0xD9}, {0, 0x18}};
    for (const auto& b : bytes) {
        EmuMapWrite8(kSoundPorts + b[0], b[1]);
        EmuMapWrite8(kSoundShadows + b[0], b[1]);
    }
    emu::CallNative([] { SndProcessSoundCommand(); });
}

}  // namespace

extern "C" {

// Type 10: one frame of the dismount.
void WmUpdateDismountObject() {
    fld::PushStatus();
    fld::PushDataBank();
    const uint16_t c = kCounter.Get();
    if ((c & 0xFF) == kCryCounter) PlayMountCry();

    if (c >= 0x30) {
        kMountFrameIndex.Set((kMountFrameIndex.Get() + 1) & 3);
        kMountX.Set(kMountX.Get() + 0x60);
        kMountY.Set(kMountY.Get() + 2);
        if (((kMountY.Get() - kOutOfView) & 0x8000) == 0)
            wmseq::kListSlot0.Set(11);  // from the next walk; this frame still finishes
    } else if (c >= 0x20) {
        kMountFrameIndex.Set(4);
    }

    if (kRiderY.Get() < kRiderGround) {
        kRiderY.Set(kRiderY.Get() + kRiderSpeed.Get());
        kRiderSpeed.Set(kRiderSpeed.Get() + 1);
        kRiderX.Set(kRiderX.Get() - 1);
    }

    const uint8_t f = c < 9 ? 15 : c < 16 ? 9 : 1;
    kRiderFrame.Set(f);

    wmseq::StageY(0).Low().Set(kMountYByte.Get());
    wmseq::StageX(0).Low().Set(kMountPixelX.Get());
    const uint8_t index = kMountFrameIndex.Low().Get();
    // The index is 0-4 while this type runs; another value shows no mount.
    wmseq::StageFrame(0).Low().Set(index < sizeof kMountFrames ? kMountFrames[index] : 0);
    wmseq::StageX(1).Low().Set(kRiderX.Low().Get());
    wmseq::StageY(1).Low().Set(kRiderY.Low().Get());
    wmseq::StageFrame(1).Low().Set(38 + 2 * Mirrored(f) + Lifted(f));
    kCounter.Set(c + 1);

    const uint32_t palette = kRomSpritePalettes + 32 * (kLeaderPalette.Get() & 7);
    for (uint32_t k = 0; k < 32; k += 2) EmuMapWrite16(kSpritePalette0 + k, EmuMapRead16(palette + k));

    fld::PullDataBank();
    fld::PullStatus();
    WmSetSpecialSprite(0, kWmSpecialSpriteKind, kMountSheetIds + wmseq::StageFrame(0).Low().Get(),
                       wmseq::StageX(0).Get(), wmseq::StageY(0).Low().Get(), 0.0f);
    WmSetSpecialSprite(1, kWmSpecialSpriteKind, kLeaderSheet.Get() * 256 + kRiderFrame.Get(), wmseq::StageX(1).Get(),
                       wmseq::StageY(1).Low().Get() - 16, 0.0f);
}

// Type 11: the end of the dismount; records 0 and 1 show nothing any more.
void WmEndDismountObject() {
    fld::PushStatus();
    wmseq::StageFrame(0).Set(0);
    wmseq::StageFrame(1).Set(0);
    fld::PullStatus();
}

}  // extern "C"
