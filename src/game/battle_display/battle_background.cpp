// The battle background once a battle frame: one slice of its two images streamed to VRAM,
// and its palette copy and animation (colour rotations, drifts, jitter, wobble).
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

// ---- stream ----
struct Slice {
    // For phases 0-3 the image starts at 0xAE14 in bank 0x7E, and the source steps down by 0x800 a
    // phase from 0xC614.
    uint8_t bank;
    uint16_t source;
    // Counted in words, so a 0x800-byte slice covers 0x400 of them and neighbouring slices lie
    // 0x400 apart.
    uint16_t vramWord;
};
// By frame phase: the four 2 KB quarters of each image, the work-RAM image's last quarter
// first.
constexpr Slice kSlices[8] = {
    {0x7E, 0xC614, 0x3C00}, {0x7E, 0xBE14, 0x3800}, {0x7E, 0xB614, 0x3400}, {0x7E, 0xAE14, 0x3000},
    {0x7F, 0xDC00, 0x0C00}, {0x7F, 0xD400, 0x0800}, {0x7F, 0xCC00, 0x0400}, {0x7F, 0xC400, 0x0000},
};
constexpr uint32_t kSliceBytes = 0x0800;
constexpr uint32_t kDmaChannel7 = kEmuDmaChannels + 16 * 7;
constexpr uint8_t kDmaToVramMode = 0x01, kVramDataPort = 0x18, kStartChannel7 = 0x80;

// ---- animation ----
constexpr uint32_t kPaletteBytes = 32;
constexpr uint32_t kWorkPalette5 = wram::kBattleWorkPalette + 5 * kPaletteBytes;
constexpr uint32_t kShownPalette5 = wram::kBtlShownPalettes5To7;
constexpr uint32_t kShownPalette7 = wram::kBtlShownPalettes5To7 + 2 * kPaletteBytes;
constexpr uint32_t kAnimatedPalettes = 3;
constexpr uint32_t kCases = 56;

uint16_t Frame() { return wram::btl::kFrameCounter.Word().Get(); }

// The sum wraps at 16 bits, so adding -4 to 2 gives 0xFFFE.
void AddTo(EmuWord w, int delta) { w.Set(static_cast<uint16_t>(w.Get() + delta)); }

// A group of `count` colours from `first` laid twice into the ring at `ring`, then read back
// from position p.
void Rotate(uint32_t first, uint32_t count, uint32_t ring, uint32_t p) {
    // The whole group goes into the ring before any colour is written back, because the group is
    // both source and destination.
    for (uint32_t j = 0; j < count; ++j) {
        const uint16_t c = EmuMapRead16(first + 2 * j);
        EmuMapWrite16(ring + 2 * j, c);
        EmuMapWrite16(ring + 2 * (count + j), c);
    }
    // With count 4 and p 1, colours a b c d become b c d a. The second copy in the ring spares a
    // wrap test, as long as p is not above count.
    for (uint32_t j = 0; j < count; ++j) EmuMapWrite16(first + 2 * j, EmuMapRead16(ring + 2 * (p + j)));
}

constexpr uint32_t Colour(uint32_t palette, uint32_t n) { return palette + 2 * n; }

void DriftDown() { AddTo(wram::kBtlBackScrollY, 6); }
void DriftLeft() { AddTo(wram::kBtlBackScrollX, -4); }

void RotateTwoFours() {
    // p runs 3, 2, 1, 0, one step every 8 frames, so the colours move towards higher numbers.
    const uint32_t p = 3 - ((Frame() >> 3) & 3);
    Rotate(Colour(kShownPalette5, 1), 4, wram::kRotationRing, p);
    // The first ring takes 2 x 4 colours of 2 bytes, so the second starts 16 bytes on.
    Rotate(Colour(kShownPalette5, 5), 4, wram::kRotationRing + 16, p);
    emu::Put<16>(emu::kA, 0);
}

void RotateEightAndDrift() {
    // Here p rises every 4 frames, so the colours move towards lower numbers and come round after
    // 32 frames.
    Rotate(Colour(kShownPalette5, 1), 8, wram::kRotationRing, (Frame() >> 2) & 7);
    emu::Put<16>(emu::kA, 0);
    DriftDown();
}

constexpr uint16_t kJitter[4] = {0x0000, 0xFFFF, 0xFFFE, 0xFFFD};
void DriftAndJitter() {
    AddTo(wram::kBtlBackScrollX, -8);
    BAnimRandom();
    // The scroll is set outright to 0, -1, -2 or -3, so the jitter never accumulates.
    wram::kBtlBackScrollY.Set(kJitter[emu::Get<8>(emu::kA) & 3]);
}

void RotateTwoEights() {
    const uint32_t p = (Frame() >> 3) & 7;
    Rotate(Colour(kShownPalette5, 1), 8, wram::kRotationRing, p);
    Rotate(Colour(kShownPalette7, 1), 8, wram::kRotationRing + 32, p);
    emu::Put<16>(emu::kA, 0);
}

void Lowered() { wram::kBtlBackScrollY.Set(0xFFE8); }

constexpr uint16_t kWobble[8] = {1, 2, 1, 0, 1, 2, 1, 2};
void Wobble() {
    if (wram::btl::kStreamRequest.Word().Get() == 0) return;
    const uint16_t t = kWobble[Frame() & 7];
    // Both positions follow t together: t = 0 gives -16 and 16, t = 2 gives -14 and 18.
    wram::kEffectLayer1OffsetX.Set(static_cast<uint16_t>(t - 16));
    EmuMapWrite16(wram::kMonsterScreenX, t + 16);
    emu::Put<16>(emu::kA, 0);
}

// By background number (bits 0-5); the numbers without an animation have none.
using Animation = void (*)();
constexpr auto kAnimations = [] {
    struct Table {
        Animation at[kCases] = {};
    } t;
    t.at[7] = DriftDown;
    t.at[13] = RotateTwoFours;
    t.at[15] = DriftLeft;
    t.at[31] = RotateEightAndDrift;
    t.at[33] = DriftLeft;
    t.at[44] = DriftAndJitter;
    t.at[46] = RotateTwoEights;
    t.at[51] = Lowered;
    t.at[54] = Wobble;
    return t;
}();

}  // namespace

extern "C" {

// One slice goes out per call, so a full refresh needs all eight phases of the counter with the
// request set.
void BGfxStreamBackgroundVram() {
    if (wram::btl::kStreamRequest.Get() == 0) return;
    const Slice& s = kSlices[wram::btl::kFrameCounter.Get() & 7];
    EmuMapWrite8(kDmaChannel7 + 4, s.bank);
    EmuMapWrite16(kEmuVmadd, s.vramWord);
    EmuMapWrite16(kDmaChannel7 + 2, s.source);
    EmuMapWrite16(kDmaChannel7 + 5, kSliceBytes);
    EmuMapWrite8(kDmaChannel7 + 0, kDmaToVramMode);
    EmuMapWrite8(kDmaChannel7 + 1, kVramDataPort);
    // The start bit comes last, since the transfer uses the address, source, size and mode set
    // above.
    EmuMapWrite8(kEmuMdmaen, kStartChannel7);
    emu::Put<8>(emu::kA, kStartChannel7);
    emu::CallNative(EmuRunDmaChannels);
}

void BGfxAnimateBackground() {
    // The fresh copy undoes the previous rotation. The rotations take their position from the
    // frame counter, so without it they would compound.
    for (uint32_t x = 0; x < kAnimatedPalettes * kPaletteBytes; x += 2)
        EmuMapWrite16(kShownPalette5 + x, EmuMapRead16(kWorkPalette5 + x));
    const uint32_t k = wram::kBattleLand.Word().Get() & 0x3F;
    // Six bits reach 63 but the table ends at 55, so the range test must come before the lookup;
    // entries not filled in are null.
    if (k < kCases && kAnimations.at[k]) kAnimations.at[k]();
}

}  // extern "C"
