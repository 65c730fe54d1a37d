// Layer waves: commands 0xAC (set the amplitude and speed of a layer's two waves), 0xAE
// (move the waves one step and redraw their line offsets from the wave shapes) and 0xAD
// (choose the line table a line-effect channel reads). Layer 1's waves are handed to the
// renderer's wave controls and the target monster's mesh as they move.
#include <algorithm>
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/monster_tints.h"
#include "render/battle_bg.h"
#include "render/char_sheets.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

using anim_script::Operand;

// Table and shape addresses are held as 16-bit words, and adding this base turns them back into
// emulated memory addresses.
constexpr uint32_t kDirectPage = 0x02000000;
constexpr EmuWord kLineTableBase{0x02000010};
constexpr EmuWord kEntriesLeft{0x02000012};
constexpr EmuByte kWaveSpeed{0x02000014};
constexpr EmuWord kWavePhase{0x02000016};
constexpr EmuWord kWaveOffset{0x02000018};
constexpr EmuWord kShapeAddress{0x02000022};
constexpr EmuByte kWaveAmplitude{0x02000024};

constexpr uint32_t kLayers = 3;
constexpr uint32_t kRecordBytes = 6;
constexpr uint32_t kLineEntries = 32;
constexpr uint32_t kEntryBytes = 4;
constexpr uint32_t kShapeBytes = 64;
constexpr uint32_t kShapeWordMask = 0x3F;
constexpr uint8_t kShapeSelect = 0x0E;  // amplitude bits 1-3: one of the eight shapes

// A layer's wave record: amplitudes, phases and speeds of wave 1 and wave 2.
enum Field : uint32_t { kAmplitude = 0, kPhase = 2, kSpeed = 4 };
// Layers and waves both count from 1. Layer 2's wave 1 speed, for example, lies at 6 * 1 + 4 + 0 =
// byte 10 of the records.
uint32_t WaveByte(uint32_t layer, uint32_t wave, Field f) {
    return wram::kAnimationFigureWords + kRecordBytes * (layer - 1) + f + (wave - 1);
}

// Wave 1's words of each layer's line table; wave 2's are the next word of every entry.
constexpr uint32_t kLineTables[kLayers] = {wram::kBtlLayerScrollSource, wram::kBtlBackScrollSource,
                                           wram::kEffectLayer2OffsetX.address};
constexpr uint32_t kWave2Word = 2;

constexpr int kRasterSpeedScale = 4;
constexpr int kRasterHeightScale = 4;
constexpr int kRasterHeightBase = 10;
constexpr int kLayer2HeightMost = 8;
constexpr int kLayer1HandOffScale = 5;

// The height the renderer's raster gets for an amplitude.
int Wave2Height(uint32_t layer, int amplitude) {
    // Integer arithmetic: amplitude 3 gives 7, and from 4 upwards the height stays at 8.
    if (layer == 2) return std::min(kLayer2HeightMost, amplitude * 5 / 2);
    return amplitude * kRasterHeightScale + kRasterHeightBase;
}
// Amplitude 0 flattens wave 1 to height 0, where Wave2Height still gives the base of 10 on layers
// 1 and 3.
int Wave1Height(int amplitude) { return amplitude == 0 ? 0 : amplitude * kRasterHeightScale + kRasterHeightBase; }

// Takes its input from the direct-page words, so amplitude, phase and table base must be set
// before the call, and the offset too when it is used. Writes one word in each four-byte entry,
// leaving the other wave's word alone.
void FillLines(bool withOffset) {
    // Amplitude 6 gives shape 3, 192 bytes into the wave tables. Bit 0 and bits 4-5 have no effect
    // here, so 6 and 7 draw the same lines.
    const uint32_t shape = (kWaveAmplitude.Get() & kShapeSelect) / 2;
    kShapeAddress.Set((wram::kStandardWaveTables + kShapeBytes * shape) & 0xFFFF);
    // The phase counts words, and the mask wraps it within the 64-byte shape: phase 30 starts at
    // byte 60, reads two words and goes on from byte 0.
    uint32_t y = ((kWavePhase.Get() & 0xFF) * 2) & kShapeWordMask;
    uint32_t x = kLineTableBase.Get();
    const uint16_t offset = withOffset ? kWaveOffset.Get() : 0;
    for (kEntriesLeft.Set(kLineEntries); kEntriesLeft.Get() != 0; kEntriesLeft.Set(kEntriesLeft.Get() - 1)) {
        const uint16_t word = EmuMapRead16(kDirectPage + ((kShapeAddress.Get() + y) & 0xFFFF));
        EmuMapWrite16(kDirectPage + (x & 0xFFFF), static_cast<uint16_t>(word + offset));
        x += kEntryBytes;
        y = (y + 2) & kShapeWordMask;
    }
    emu::Put<16>(emu::kX, x & 0xFFFF);
    emu::Put<16>(emu::kY, y);
}

// Layer 3's lines follow the second picture channel: its anchor less its position.
uint16_t PictureChannel2Offset(uint32_t wave) {
    // A negative difference wraps to 16 bits, which still adds correctly to the shape words.
    if (wave == 2) return static_cast<uint16_t>(wram::kEffectLayer2ReferenceY.Get() - wram::kEffectLayer2ScreenY.Get());
    return static_cast<uint16_t>(wram::kEffectLayer2ReferenceX.Get() - wram::kEffectLayer2ScreenX.Get());
}

// The height here is amplitude * 5, replacing the one 0xAC gave the raster: amplitude 4 was set as
// 26 and becomes 20 on the first step. The speed scale is the same in both.
void HandOffLayer1(uint32_t wave, int amplitude, int speed) {
    if (wave == 2) {
        emu::CallNative([] { NBtlWaveTarget(0, 1, 4); });
        GfxWaveSheetAnimations(1, 0, amplitude, 60);
        GfxSetBattleBgRasterB(1, amplitude * kLayer1HandOffScale, speed * kRasterSpeedScale);
        return;
    }
    emu::CallNative([] { NBtlWaveTarget(1, 0, 30); });
    GfxWaveSheetAnimations(1, 0, amplitude, 30);
    GfxSetBattleBgRasterA(1, amplitude * kLayer1HandOffScale, speed * kRasterSpeedScale);
    emu::CallNative(NBtlTintTargetFromPalette);
}

// Draws with the stored phase and only then moves it on, so the first step shows the starting
// phase.
void StepWave(uint32_t layer, uint32_t wave) {
    const uint8_t amplitude = EmuMapRead8(WaveByte(layer, wave, kAmplitude));
    const uint8_t speed = EmuMapRead8(WaveByte(layer, wave, kSpeed));
    const uint8_t phase = EmuMapRead8(WaveByte(layer, wave, kPhase));
    kWaveAmplitude.Set(amplitude);
    kWaveSpeed.Set(speed);
    // Only the low byte is written; FillLines masks off the high one.
    kWavePhase.Low().Set(phase);
    kLineTableBase.Set((kLineTables[layer - 1] + (wave == 2 ? kWave2Word : 0)) & 0xFFFF);
    if (layer == 3) {
        kWaveOffset.Set(PictureChannel2Offset(wave));
        emu::Put<16>(emu::kA, 0);
        BAnimFillWaveTableOffset();
    } else {
        BAnimFillWaveTable();
    }
    if (layer == 1) HandOffLayer1(wave, amplitude, speed);
    // The sum wraps at 256, a whole number of 32-word shapes, so the wave runs on without a jump:
    // 250 + 10 is stored as 4, and both 260 and 4 start at byte 8.
    EmuMapWrite8(WaveByte(layer, wave, kPhase), phase + speed);
}

// Filling a line table leaves X just past its last entry, so the slot has to be put back before a
// command ends.
void ReturnWithSlotInX() { emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get()); }

}  // namespace

extern "C" {

void BAnimFillWaveTable() { FillLines(false); }
void BAnimFillWaveTableOffset() { FillLines(true); }

// The first operand holds the layers in bits 7-5 and the speed below them; the second holds wave 2
// in bit 7, wave 1 in bit 6 and the amplitude below. 0xA3 0xC4 gives both waves of layers 1 and 3
// speed 3 and amplitude 4. Phases are not touched, so a running wave changes without restarting.
void BAnimCommandAC() {
    const uint8_t b0 = Operand(0);
    const uint8_t b1 = Operand(1);
    const uint8_t amplitude = b1 & 0x3F;
    const uint8_t speed = b0 & 0x1F;
    for (uint32_t layer = 1; layer <= kLayers; ++layer) {
        if ((b0 & (0x80 >> (layer - 1))) == 0) continue;
        if (b1 & 0x80) {
            EmuMapWrite8(WaveByte(layer, 2, kAmplitude), amplitude);
            EmuMapWrite8(WaveByte(layer, 2, kSpeed), speed);
            GfxSetBattleBgRasterB(static_cast<int>(layer), Wave2Height(layer, amplitude), speed * kRasterSpeedScale);
        }
        if (b1 & 0x40) {
            EmuMapWrite8(WaveByte(layer, 1, kAmplitude), amplitude);
            EmuMapWrite8(WaveByte(layer, 1, kSpeed), speed);
            GfxSetBattleBgRasterA(static_cast<int>(layer), Wave1Height(amplitude), speed * kRasterSpeedScale);
        }
    }
    // Passes one of the two operands; the player's step skips the other.
    anim_script::Advance(1);
    ReturnWithSlotInX();
}

void BAnimCommandAD() {
    ReturnWithSlotInX();
    const uint8_t op = Operand(0);
    const uint8_t table = op & 0x3F;
    // The top two bits pick the channel and the low six the table: 0x45 puts table 5 on the second
    // channel. Values 2 and 3 both reach the default.
    switch (op >> 6) {
    case 0:
        wram::kBtlLayerScrollMode.Set(table);
        emu::CallNative(NBtlResetTargetTint);
        break;
    case 1:
        wram::kHdmaTableRequest1.Set(table);
        break;
    default:
        wram::kBtlEffectLayerKind.Set(table);
        break;
    }
}

// Here the layers are bits 2-0, with layer 1 the highest, unlike 0xAC. 0xC5 steps both waves of
// layers 1 and 3, wave 2 before wave 1.
void BAnimCommandAE() {
    const uint8_t op = Operand(0);
    for (uint32_t layer = 1; layer <= kLayers; ++layer) {
        if ((op & (4 >> (layer - 1))) == 0) continue;
        if (op & 0x80) StepWave(layer, 2);
        if (op & 0x40) StepWave(layer, 1);
    }
    ReturnWithSlotInX();
    // Runs on every 0xAE, even when the operand selects no layer.
    emu::CallNative(NBtlSplitTarget);
}

}  // extern "C"
