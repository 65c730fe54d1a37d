// Tile animation, layer scroll and tile block commands: 0x64 and 0x65 set an animated-tile
// slot's phase and speed, 0x68 the sprite priority mode, 0x70-0x72 the extra scroll speeds
// of the three layers, 0x73 and 0x74 write a tile block from the script into a layer map
// (asking for, or holding, the layer's whole-map refresh), 0x75 releases held refreshes.
#include "game/events/tile_commands.h"

#include "native/sprite_table.h"
#include "game/events/event_script.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "native/field_mode.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/render.h"

namespace {

constexpr uint8_t kRefreshAsked = 4;
constexpr uint8_t kRefreshHeld = 5;
// The animated-tile slots: eight records; a larger slot number would reach the work RAM
// after them, as far as the saved game state, so it is ignored.
constexpr uint32_t kTileAnimSlots = 8;

uint8_t Argument(uint32_t n) { return EmuMapRead8(wram::kEventArgument1.address + n - 1); }

EvtEnd Advance(uint32_t length, EvtEnd end = EvtEnd::Advance) {
    emu::Put<16>(emu::kA, length);
    return end;
}

// Signed 8-bit s as the 16-bit word s x 16: a negative byte is negated in 8 bits (0x80
// stays 0x80, read as 128), multiplied and negated again in 16 bits.
uint16_t LayerSpeed(uint8_t s) {
    if ((s & 0x80) == 0) return static_cast<uint16_t>(s * 16);
    const uint8_t magnitude = static_cast<uint8_t>(-s);
    return static_cast<uint16_t>(-(magnitude * 16));
}

EvtEnd SetLayerSpeeds(uint32_t k) {
    EmuMapWrite16(wram::kLayerExtraSpeeds + 4 * k, LayerSpeed(Argument(1)));
    EmuMapWrite16(wram::kLayerExtraSpeeds + 4 * k + 2, LayerSpeed(Argument(2)));
    return Advance(3);
}

// Layer of a tile block by argument 2's bits 6-7: 0 layer 1, 0x40 layer 2, 0x80 and 0xC0 layer 3.
uint32_t BlockLayer() {
    const uint8_t bits = Argument(2) & 0xC0;
    return bits == 0 ? 0 : bits == 0x40 ? 1 : 2;
}

EvtEnd PutScriptBlock() {
    const uint32_t k = BlockLayer();
    if (k == 2) emu::CallNative(NFldLatchMap175);
    const uint32_t state = wram::kLayerRefreshStates + k;
    if (EmuMapRead8(state) != kRefreshAsked) EmuMapWrite8(state, kRefreshHeld);
    wram::kTileBlockX.Set(Argument(1));
    wram::kTileBlockY.Set(Argument(2) & 0x3F);
    // The block starts at argument 3 (its width byte); the bank takes the carry.
    const uint32_t pointer = static_cast<uint32_t>(EvtGetScriptPointer());
    const uint32_t blockLow = (pointer & 0xFFFF) + 3;
    wram::kTileBlockAddress.Set(blockLow);
    wram::kTileBlockBank.Set((pointer >> 16) + (blockLow >> 16));
    const uint32_t size = EvtMultiply(Argument(3), Argument(4));
    const uint32_t nextLow = size + 2 + wram::kTileBlockAddress.Get();
    EvtSetScriptPointer(((wram::kTileBlockBank.Get() + (nextLow >> 16)) & 0xFF) << 16 | (nextLow & 0xFFFF));
    emu::Put<16>(emu::kA, 0);
    static constexpr uint16_t kLayerOffsets[3] = {0x0000, 0x4000, 0x8000};
    emu::Put<16>(emu::kX, kLayerOffsets[k]);
    wram::kCommandScratch.Set(kLayerOffsets[k]);
    const int notice = static_cast<int>(k);
    emu::CallNative([notice] { NFldNotifyTileBlockPlaced(notice); });
    FldPutTileBlock();
    return EvtEnd::WaitCheck;
}

}  // namespace

// 0x64: the slot's phase becomes frame x 2 with a zero high byte, so the slot shows its
// first frame right away.
EvtEnd EvtCmdSetTileAnimPhase() {
    const uint32_t n = Argument(1);
    if (n < kTileAnimSlots) {
        const uint32_t slot = wram::kTileAnimGroups + EvtMultiply(n, wram::kTileAnimGroupStride);
        EmuMapWrite8(slot, (Argument(2) & 3) * 2);
        EmuMapWrite8(slot + 1, 0);
    }
    return Advance(3);
}

// 0x65: sign and magnitude: bits 0-6 x 16, negated when bit 7 is set.
EvtEnd EvtCmdSetTileAnimSpeed() {
    const uint32_t n = Argument(1);
    if (n < kTileAnimSlots) {
        const uint32_t slot = wram::kTileAnimGroups + EvtMultiply(n, wram::kTileAnimGroupStride);
        const uint8_t s = Argument(2);
        uint16_t speed = static_cast<uint16_t>((s & 0x7F) * 16);
        if (s & 0x80) speed = static_cast<uint16_t>(-speed);
        EmuMapWrite16(slot + 2, speed);
    }
    return Advance(3);
}

// 0x68.
EvtEnd EvtCmdSetSpritePriorityMode() {
    EmuObjSizeSelect = Argument(1);
    return Advance(2, EvtEnd::AdvanceStop);
}

EvtEnd EvtCmdSetLayer1Scroll() { return SetLayerSpeeds(0); }  // 0x70
EvtEnd EvtCmdSetLayer2Scroll() { return SetLayerSpeeds(1); }  // 0x71
EvtEnd EvtCmdSetLayer3Scroll() { return SetLayerSpeeds(2); }  // 0x72

// 0x73: asks for the layer's refresh, then writes the block as 0x74 does.
EvtEnd EvtCmdPutTileBlockRefresh() {
    EmuMapWrite8(wram::kLayerRefreshStates + BlockLayer(), kRefreshAsked);
    return PutScriptBlock();
}

// 0x74: writes the block and holds the layer's refresh until 0x75 (unless one is asked).
EvtEnd EvtCmdPutTileBlock() { return PutScriptBlock(); }

// 0x75: held refreshes become asked ones; the interpreter then waits for them.
EvtEnd EvtCmdReleaseLayerRefreshes() {
    for (uint32_t k = 0; k < 3; ++k)
        if (EmuMapRead8(wram::kLayerRefreshStates + k) == kRefreshHeld)
            EmuMapWrite8(wram::kLayerRefreshStates + k, kRefreshAsked);
    return Advance(1, EvtEnd::AdvanceStop);
}
