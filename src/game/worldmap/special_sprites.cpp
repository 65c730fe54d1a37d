// The eight special sprite slots of the world map's large sprites, the depth order of
// the party's and the object's tracked sprites, and the party's on-foot sprite.
#include <cmath>
#include <cstdint>

#include "game/field/field_regs.h"
#include "game/worldmap/world_travel.h"
#include "game/worldmap/worldmap_objects.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/worldmap.h"

extern "C" {
WmSpecialSpriteSlotRecord WmSpecialSpriteSlot[8] = {};
int32_t WmPartySpriteIndex = -1;
int32_t WmObjectSpriteIndex = -1;
int32_t WmSpriteAutoClear = 0;
int32_t WmSpriteAutoClearArg = 0;
int32_t WmSpriteBackFlag = 0;
}

namespace {

constexpr int kSlots = 8;
constexpr int kDepthMargin = 8;  // in favour of the sprite placed first

namespace wm = wram::wm;

// Places of the party's on-foot sprite.
constexpr EmuByte kPartyFacing = wm::kWmGroundFacing;
constexpr EmuByte kPartyWalkStep = wm::kWmSceneWord0.Low();
constexpr EmuByte kPartyFrame = wm::kWmLeaderSpriteFrame;
constexpr EmuByte kPartyStageFrame = wm::kWmScriptPad.Low();  // a second frame number here
constexpr EmuByte kScriptFlags = wm::kWmScriptFlags;
constexpr EmuByte kLeaderSheet = wram::kWmLeaderGraphics;
constexpr EmuByte kStage0Frame{wm::kWmSceneSpriteList};
constexpr EmuWord kStage0X{wm::kWmSceneSpriteList + 2};
constexpr EmuByte kStage0Y{wm::kWmSceneSpriteList + 4};
constexpr EmuWord kWorldNumber = wram::kWmDestinationMap;

bool IsSlot(int i) { return static_cast<unsigned>(i) < kSlots; }

// Frames 64-127 are mirrored images; nothing past frame 127 is.
int MirrorOf(uint32_t frame) { return frame >= 64 && frame < 128 ? 1 : 0; }
// Frames drawn one step raised.
int LiftOf(uint32_t frame) {
    if (frame == 2 || frame == 5 || frame == 64 || frame == 65 || frame == 66 || frame == 68) return 1;
    return frame >= 70 && frame < 128 ? 1 : 0;
}

void Fill(WmSpecialSpriteSlotRecord& s, int kind, int spriteId, int x, int y, float scale) {
    s.kind = kind;
    s.spriteId = spriteId;
    s.x = x;
    s.y = y;
    s.scale = scale;
    s.hasScreenPosition = 0;
}

// A float screen coordinate as the integer the slot keeps: truncated toward zero inside
// the integer range, held at its ends beyond it; a coordinate that is not a number
// places the sprite far off the screen.
constexpr int kOffScreen = -32768;
int ToSlotCoordinate(float v) {
    if (std::isnan(v)) return kOffScreen;
    constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
    if (v >= kMax) return 2147483520;
    if (v <= -kMax) return -2147483520;
    return static_cast<int>(v);
}

}  // namespace

extern "C" {

int WmSetSpecialSprite(int slot, int kind, int spriteId, int x, int y, float scale) {
    if (!IsSlot(slot)) return 0;
    Fill(WmSpecialSpriteSlot[slot], kind, spriteId, x, y, scale);
    return 1;
}

int WmAddSpecialSprite(int kind, int spriteId, int x, int y, float scale) {
    for (int i = 0; i < kSlots; ++i) {
        if (WmSpecialSpriteSlot[i].kind != -1) continue;
        Fill(WmSpecialSpriteSlot[i], kind, spriteId, x, y, scale);
        return i;
    }
    return -1;
}

int WmInsertSpecialSprite(int index, int kind, int spriteId, int x, int y, float scale) {
    // A negative index would move slots from before the table.
    if (index < 0) return -1;
    for (int k = kSlots - 2; k >= index; --k) WmSpecialSpriteSlot[k + 1] = WmSpecialSpriteSlot[k];
    if (IsSlot(index)) Fill(WmSpecialSpriteSlot[index], kind, spriteId, x, y, scale);
    if (WmPartySpriteIndex >= index) ++WmPartySpriteIndex;
    if (WmObjectSpriteIndex >= index) ++WmObjectSpriteIndex;
    return index;
}

void WmSetObjectSprite(int sheet, int frame, int x, int y, float scale) {
    const int id = sheet * 256 + frame;
    if (WmObjectSpriteIndex == -1) {
        const int party = WmPartySpriteIndex;
        // A party index past the table (moved there by an insertion) has no y to compare.
        if (party == -1 || !IsSlot(party) || WmSpecialSpriteSlot[party].y + kDepthMargin < y)
            WmObjectSpriteIndex = WmAddSpecialSprite(kWmSpecialSpriteKind, id, x, y, scale);
        else
            WmObjectSpriteIndex = WmInsertSpecialSprite(party, kWmSpecialSpriteKind, id, x, y, scale);
        return;
    }
    if (IsSlot(WmObjectSpriteIndex)) Fill(WmSpecialSpriteSlot[WmObjectSpriteIndex], kWmSpecialSpriteKind, id, x, y, scale);
}

void WmSetObjectSpriteAt(int sheet, int frame, float screenX, float screenY, float scale) {
    WmSetObjectSprite(sheet, frame, ToSlotCoordinate(screenX), ToSlotCoordinate(screenY), scale);
    if (!(scale > 0.1f && screenY > -1000.0f && screenY < 1000.0f) || !IsSlot(WmObjectSpriteIndex)) return;
    WmSpecialSpriteSlotRecord& s = WmSpecialSpriteSlot[WmObjectSpriteIndex];
    s.hasScreenPosition = 1;
    s.screenX = screenX;
    s.screenY = screenY;
}

void WmSetPartySprite(int, int spriteId, int x, int y) {
    if (WmPartySpriteIndex == -1) {
        const int object = WmObjectSpriteIndex;
        if (object == -1 || !IsSlot(object) || WmSpecialSpriteSlot[object].y <= y + kDepthMargin)
            WmPartySpriteIndex = WmAddSpecialSprite(kWmSpecialSpriteKind, spriteId, x, y, 1.0f);
        else
            WmPartySpriteIndex = WmInsertSpecialSprite(object, kWmSpecialSpriteKind, spriteId, x, y, 1.0f);
        return;
    }
    if (IsSlot(WmPartySpriteIndex)) Fill(WmSpecialSpriteSlot[WmPartySpriteIndex], kWmSpecialSpriteKind, spriteId, x, y, 0.0f);
}

int WmSelectVehicleSheet() {
    return WmVehicleVariantFlag != 0 || (kWorldNumber.Get() & 0x1FF) != 0 ? 238 : 236;
}

void WmUpdatePartyWalkFrame() {
    emu::LoadImm<16>(emu::kA, 0);
    const uint32_t index = (kPartyFacing.Get() * 4u + kPartyWalkStep.Get()) & 0xFF;
    emu::Put<8>(emu::kA, index);
    emu::Put<8>(emu::kX, index);
    // Facings past 3 or steps past 3 lie beyond the 16-byte table: they stand with frame 0.
    kPartyFrame.Set(index < sizeof kWmFacingFrameTable ? kWmFacingFrameTable[index] : 0);
    WmPlacePartySprite();
}

void WmPlacePartySprite() {
    const uint32_t f = kPartyFrame.Get();
    kPartyStageFrame.Set(0x26 + 2 * MirrorOf(f) + LiftOf(f));
    const uint32_t flags = kScriptFlags.Get();
    const uint32_t staged = (kPartyStageFrame.Get() + ((flags & 0x10) != 0 ? 4 : 0)) & 0xFF;
    kStage0Frame.Set(staged);
    kStage0X.Low().Set(0x80);
    kStage0Y.Set((flags & 0x20) != 0 ? 0xF8 : 0x80);
    emu::Put<8>(emu::kA, kStage0Y.Get());
    emu::CallNative([] {
        WmSetPartySprite(0, kLeaderSheet.Get() * 256 + kPartyFrame.Get(), kStage0X.Get(), kStage0Y.Get());
    });
}

}  // extern "C"
