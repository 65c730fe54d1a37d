// Per-frame movement of the field picture: layer scrolling with its tile crossings, the
// screen shake, and the four map sprites.
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "render/screen_offsets.h"
#include "wram/field.h"
#include "wram/render.h"

namespace {

// `LayerScrollChannel`: x and y of layers 1 to 3, in the order they are advanced.
struct LayerScrollChannel {
    uint32_t baseSpeed;   // 16-bit, 1/256 pixel per frame; follows the leader
    uint32_t extraSpeed;  // 16-bit, set by events and the leader-step code
    uint32_t position;    // 32-bit: fraction byte, then the pixel word
    uint32_t tileCounter; // 8-bit, tile row or column of the view
    uint32_t stripFlag;   // 1 once a tile boundary was crossed
};

constexpr LayerScrollChannel Channel(uint32_t k, uint32_t stripFlag) {
    return {wram::kLayerBaseSpeeds + 2 * k, wram::kLayerExtraSpeeds + 2 * k, wram::kLayerPositions + 4 * k,
            wram::kLayer1TileX.address + k, stripFlag};
}

// The strip flags of the y channels come before those of the x channels.
constexpr LayerScrollChannel kScrollChannels[6] = {
    Channel(0, 0x02000586),  // layer 1 x
    Channel(1, 0x02000585),  // layer 1 y
    Channel(2, 0x02000588),  // layer 2 x
    Channel(3, 0x02000587),  // layer 2 y
    Channel(4, 0x0200058A),  // layer 3 x
    Channel(5, 0x02000589),  // layer 3 y
};

// Shake amplitudes by intensity, and the random test masks by randomness.
constexpr uint8_t kShakeMask[4] = {0x00, 0x03, 0x06, 0x0C};

constexpr uint32_t kMapSpriteSlotLow = 56;
constexpr uint32_t kMapSpriteSlotHigh = 104;
constexpr uint8_t kHiddenY = 0xEF;

// Fine scroll inside the 16-pixel tile. Scrolling forward by a pixel or more a frame
// counts a boundary as a whole tile (16), so the sprite stays with the map.
uint8_t FineScroll(uint32_t pixelLow, uint32_t speedHigh) {
    const uint8_t p = EmuMapRead8(pixelLow);
    const uint8_t s = EmuMapRead8(speedHigh);
    if (s >= 0x01 && s <= 0x7F) return static_cast<uint8_t>(((p - 1) & 0x0F) + 1);
    return p & 0x0F;
}

void PutSprite(uint32_t slot, uint8_t x, uint8_t y, uint8_t tile, uint8_t attributes) {
    const uint32_t at = wram::kSpriteTable + 4 * slot;
    EmuMapWrite8(at, x);
    EmuMapWrite8(at + 1, y);
    EmuMapWrite8(at + 2, tile);
    EmuMapWrite8(at + 3, attributes);
}

void HideSprite(uint32_t slot) { EmuMapWrite8(wram::kSpriteTable + 4 * slot + 1, kHiddenY); }

}  // namespace

extern "C" {

void FldUpdateLayerScroll() {
    for (const LayerScrollChannel& c : kScrollChannels) {
        const uint16_t v = static_cast<uint16_t>(EmuMapRead16(c.baseSpeed) + EmuMapRead16(c.extraSpeed));
        wram::kScratch1E.Set(v);
        if (v == 0) continue;
        const uint32_t position = EmuMapRead32(c.position);
        // One crossing at most per channel and frame: speeds stay below 16 pixels.
        if ((v & 0x8000) != 0) {
            const uint32_t d = static_cast<uint16_t>(-v);
            if ((position & 0x0FFF) < d) {
                EmuMapWrite8(c.stripFlag, 1);
                EmuMapWrite8(c.tileCounter, EmuMapRead8(c.tileCounter) - 1);
            }
            EmuMapWrite32(c.position, position - d);
        } else {
            if (((position & 0x0FFF) | 0xF000) + v > 0xFFFF) {
                EmuMapWrite8(c.stripFlag, 1);
                EmuMapWrite8(c.tileCounter, EmuMapRead8(c.tileCounter) + 1);
            }
            EmuMapWrite32(c.position, position + v);
        }
    }
    emu::LoadImm<16>(emu::kA, 0);
}

void FldUpdateScreenShake() {
    const EmuWord offsets[4] = {wram::kShakeOffsetLayer1, wram::kShakeOffsetLayer2, wram::kShakeOffsetLayer3,
                                wram::kSpriteShakeOffset};
    if ((wram::kWavePhase.Get() & 1) != 0) {
        // Odd frame: three quarters of the amplitude through the multiplier, no offset.
        EmuMapWrite8(kEmuMultiplicandA, wram::kShakeAmplitude.Get());
        EmuMapWrite8(kEmuMultiplicandB, 0xC0);
        EmuMultiplyInline();
        wram::kShakeAmplitude.Set(EmuMapRead8(kEmuRemainder + 1));
        for (const EmuWord& w : offsets) w.Set(0);
    } else {
        const uint8_t control = wram::kShakeControl.Get();
        const uint8_t intensity = control & 3;
        EmuMapWrite8(wram::kMaxHpQuarter.address, intensity);
        if (intensity != 0) {
            const uint8_t randomness = (control >> 2) & 3;
            if (randomness == 0) {
                wram::kShakeControl.Set(control & 0xFC);  // one jolt
                wram::kShakeAmplitude.Set(kShakeMask[intensity]);
            } else {
                FldRandom();
                if ((EmuGetA() & kShakeMask[randomness]) == 0) {
                    FldRandom();
                    wram::kShakeAmplitude.Set(EmuGetA() & kShakeMask[intensity]);
                }
            }
        }
        const uint8_t amplitude = wram::kShakeAmplitude.Get();
        for (int k = 0; k < 4; ++k) {
            EmuMapWrite8(offsets[k].address + 1, 0);
            if ((control & (0x10 << k)) != 0) EmuMapWrite8(offsets[k].address, amplitude);
        }
    }
    for (int layer = 0; layer < 3; ++layer) {
        const uint16_t w = offsets[layer].Get();
        GfxSetScreenOffset(layer, w >> 8, w & 0xFF);
    }
}

void FldPlaceMapSprites() {
    const LayerScrollChannel& x = kScrollChannels[0];
    const LayerScrollChannel& y = kScrollChannels[1];
    for (uint32_t i = 0; i < 4; ++i) {
        const uint32_t entry = wram::kMapSprites + 4 * i;
        const uint8_t fx = FineScroll(x.position + 1, x.baseSpeed + 1);
        const uint8_t fy = FineScroll(y.position + 1, y.baseSpeed + 1);
        const uint8_t sx = static_cast<uint8_t>(EmuMapRead8(entry) - fx);
        const uint8_t sy =
            static_cast<uint8_t>(EmuMapRead8(entry + 1) - fy - (wram::kSpriteShakeOffset.Get() & 0xFF));
        const uint8_t tile = EmuMapRead8(entry + 2);
        if (tile == 0) continue;
        const uint8_t attributes = EmuMapRead8(entry + 3);
        if ((attributes & 1) != 0) {
            PutSprite(kMapSpriteSlotHigh + i, sx, sy, tile, attributes & 0xCE);
            HideSprite(kMapSpriteSlotLow + i);
        } else {
            PutSprite(kMapSpriteSlotLow + i, sx, sy, tile, attributes & 0xCE);
            HideSprite(kMapSpriteSlotHigh + i);
        }
    }
}

}  // extern "C"
