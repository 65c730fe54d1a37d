// The objects of the ground view: the party on foot with the parked vehicle (type 3) and
// the figure the ground script moves (type 5), and the two operations they share with
// the lift-off and landing objects.
#include <cstdint>

#include "game/field/field_regs.h"
#include "game/worldmap/worldmap_objects.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "render/world_scene.h"
#include "wram/worldmap.h"

namespace {

namespace wm = wram::wm;

constexpr EmuByte kScriptFlags = wm::kWmScriptFlags;  // bit 3: the party moves this frame
constexpr EmuByte kStepSpeed = wm::kWmStepSpeed;
constexpr EmuByte kPartyFacing = wm::kWmGroundFacing;
constexpr EmuWord kViewPixelX = wm::kWmPositionX;
constexpr EmuWord kViewPixelY = wm::kWmPositionY;
constexpr uint32_t kVehicleParkedFlag = 441;
constexpr EmuByte kParkedColumn = wm::kWmAirshipMarkerX;
constexpr EmuByte kParkedRow = wm::kWmAirshipMarkerY;
constexpr EmuWord kWorldNumber = wram::kWmDestinationMap;
constexpr EmuByte kLeaderPalette = wram::kWmLeaderPalette;

// The party and the script figure both keep their step here, so a change of layout affects both
// objects.
constexpr EmuByte kWalkStep = wm::kWmSceneWord0.Low();
// Accumulator and walking mark are the low and high byte of one scene word, so the accumulator has
// to be stored as a byte.
constexpr EmuByte kStepAccumulator = wm::kWmSceneWord2.Low();
constexpr EmuByte kWalking{wm::kWmSceneWord2.address + 1};
// The vehicle marker's work words in the zero page.
constexpr EmuWord kMarkerFrameOffset = wm::kWmRailRecordArg;
constexpr EmuWord kMarkerPerspective = wm::kWmScratch;
constexpr EmuWord kMarkerDistance = wm::kWmMapOriginX;
constexpr EmuWord kMarkerSide = wm::kWmScriptPad;
constexpr EmuWord kMarkerProduct{wm::kWmLongPointer};
// Stage records lie 8 bytes apart, with the frame at +0, X at +2 and Y at +4; record 0 serves the
// script figure, record 1 the parked vehicle.
constexpr EmuByte kStage0Frame{wm::kWmSceneSpriteList};
constexpr EmuWord kStage0X{wm::kWmSceneSpriteList + 2};
constexpr EmuByte kStage0Y{wm::kWmSceneSpriteList + 4};
constexpr EmuByte kStage1Frame{wm::kWmSceneSpriteList + 8};
constexpr EmuWord kStage1X{wm::kWmSceneSpriteList + 10};
constexpr EmuByte kStage1XHigh{wm::kWmSceneSpriteList + 11};
constexpr EmuByte kStage1Y{wm::kWmSceneSpriteList + 12};

// The world map's sprite palettes in the ROM image, 16 colours each.
constexpr uint32_t kRomSpritePalettes = 0x086FD8E6;
constexpr uint32_t kSpritePalette0 = wm::kWmPaletteWork + 0x100;
// Four palettes of 32 bytes after palette 0: 0x100 + 4 * 32 = 0x180.
constexpr uint32_t kSpritePalette4 = wm::kWmPaletteWork + 0x180;

constexpr int kOnTheGround = 120;

// Perspective value of the vehicle marker by vertical distance + 122 (-122 to 85).
constexpr uint8_t kWmPerspectiveRowTable[208] = {
    0,   1,   2,   3,   4,   4,   5,   6,   6,   7,   8,   9,   10,  10,  11,  12,  12,  13,  14,  15,  16,
    17,  18,  18,  19,  20,  21,  22,  22,  23,  24,  25,  26,  26,  27,  28,  29,  30,  31,  32,  33,  34,
    34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,
    55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  69,  70,  71,  72,  73,  74,  75,  76,
    78,  79,  80,  81,  82,  84,  85,  86,  87,  88,  90,  91,  92,  94,  95,  96,  97,  99,  100, 101, 102,
    104, 105, 107, 108, 109, 111, 112, 113, 115, 116, 118, 119, 120, 122, 124, 125, 126, 128, 129, 131, 133,
    134, 136, 137, 139, 140, 142, 144, 145, 147, 148, 150, 152, 154, 155, 157, 159, 160, 163, 164, 166, 168,
    169, 171, 173, 175, 177, 179, 181, 183, 184, 187, 189, 190, 193, 195, 196, 199, 201, 203, 205, 207, 209,
    211, 214, 216, 218, 220, 223, 226, 229, 232, 235, 0,   0,   0,   0,   0,   0,   0,   0,   0,   86,  86,
    86,  86,  86,  0,   87,  87,  86,  86,  86,  0,   89,  88,  87,  86,  86,  0,   88,  87,  87,
};

// Compares 16-bit values as signed by testing bit 15 of the difference: 0xFFF0 (-16) is not below
// 0xFF86 (-122), while 0xFF00 (-256) is.
bool NotBelow(uint32_t value, uint32_t bound) { return ((value - bound) & 0x8000) == 0; }

// Only the low byte of each operand goes in, so a wider factor has to be split by the caller. The
// product comes back through the remainder register.
uint32_t Multiply(uint32_t a, uint32_t b) {
    EmuMapWrite8(kEmuMultiplicandA, a);
    EmuMapWrite8(kEmuMultiplicandB, b);
    EmuMultiplyInline();
    return EmuMapRead16(kEmuRemainder);
}

// The dividend is 16 bits wide, the divisor only 8.
uint32_t Divide(uint32_t dividend, uint32_t divisor) {
    EmuMapWrite16(kEmuDividend, dividend);
    EmuMapWrite8(kEmuDivisor, divisor);
    EmuHardwareDivide();
    return EmuMapRead16(kEmuQuotient);
}

// The step accumulator: the step advances (modulo `steps`) each time it reaches 128.
void AdvanceStep(uint32_t steps) {
    // At speed 48 the sum runs 48, 96, 144, so every third call advances the step. The excess over
    // 128 is dropped, not carried over. `steps` has to be a power of two, because it serves as a
    // mask.
    uint32_t s = (kStepAccumulator.Get() + kStepSpeed.Get()) & 0xFF;
    if (s >= 128) {
        kWalkStep.Set((kWalkStep.Get() + 1) & (steps - 1));
        s = 0;
    }
    kStepAccumulator.Set(s);
}

// Where the parked vehicle's marker goes this frame; false when it is out of view.
bool StageParkedVehicleMarker() {
    if (!EvtTestFlag(kVehicleParkedFlag)) return false;
    const uint32_t dy = ((kParkedRow.Get() << 4) - kViewPixelY.Get()) & 0xFFFF;
    // Lets through -122 to 85 only, which keeps the index dy + 122 within the table's 0 to 207.
    if (!NotBelow(dy, 0xFF86) || NotBelow(dy, 0x56)) return false;
    const uint32_t p = kWmPerspectiveRowTable[(dy + 122) & 0xFFFF];
    kMarkerPerspective.Set(p);
    uint32_t dx = ((kParkedColumn.Get() << 4) - kViewPixelX.Get() - 8) & 0xFFFF;
    kMarkerSide.Set(0);
    // The multiplier is unsigned, so the sign goes into kMarkerSide and the distance continues as
    // a magnitude.
    if ((dx & 0x8000) != 0) {
        kMarkerSide.Set(0xFFFF);
        dx = (0x10000 - dx) & 0xFFFF;
    }
    kMarkerDistance.Set(dx);
    // Only the low byte of dx is multiplied. A dx above 255 still ends correctly, since v is at
    // least dx and fails the limit of 190.
    const uint32_t m1 = Multiply(dx & 0xFF, 199);
    kMarkerProduct.Set(m1);
    const uint32_t m2 = Multiply(p, m1 & 0xFF);
    // Joins two byte products into p * m1 / 256. With dx = 100 and p = 128, m1 is 19900, a is 94 +
    // 9856 = 9950, q is 42 and v is 142.
    const uint32_t a = ((m2 >> 8) + p * (m1 >> 8)) & 0xFFFF;
    kMarkerProduct.Set(m2);
    const uint32_t q = Divide(a, 235) & 0xFF;
    uint32_t v = (q + dx) & 0xFFFF;
    if (v >= 190) return false;
    // The sign returns only after the limit test, which therefore works alike on both sides: v =
    // 142 gives X = 270 on the right and -14 (0xFFF2) on the left.
    if ((kMarkerSide.Get() & 0x8000) != 0) v = (0x10000 - v) & 0xFFFF;
    kStage1X.Set((v + 128) & 0xFFFF);
    kStage1Y.Set((p - 8) & 0xFF);
    // A larger perspective value picks a later frame: p = 128 gives 2 + 69 = 71, or 100 with the
    // other world's offset of 29.
    kStage1Frame.Set(p / 60 + 69 + kMarkerFrameOffset.Get());
    return true;
}

WmPointProjector g_projector = GfxWorld3dProjectPoint;

}  // namespace

// Null puts the default projector back, so g_projector is never null and WmPlaceParkedVehicle can
// call it unchecked.
void WmSetPointProjector(WmPointProjector projector) { g_projector = projector ? projector : GfxWorld3dProjectPoint; }

extern "C" {

void WmUpdateGroundPartyObject() {
    fld::PushStatus();
    fld::PushDataBank();
    // The data bank is 0 for the work below; the pulls at the end restore bank and status in
    // reverse order of the pushes.
    EmuRegisterFileHost()[kEmuRegDataBank] = 0;
    if ((kScriptFlags.Get() & 0x08) != 0) {
        kWalking.Set(2);
        AdvanceStep(4);
        WmUpdatePartyWalkFrame();
    } else {
        WmPlacePartySprite();
    }
    // Has to be set before StageParkedVehicleMarker, which adds it to the frame.
    kMarkerFrameOffset.Set((kWorldNumber.Get() & 0x1FF) != 0 ? 29 : 0);
    if (StageParkedVehicleMarker()) {
        // Staging decides whether the vehicle shows and with which frame; the drawn position is
        // projected afresh from the parked tile, not taken from the staged X and Y.
        emu::CallNative([] { WmPlaceParkedVehicle(kStage1Frame.Get(), kOnTheGround); });
    } else {
        // The staging function leaves the old record in place when it answers false, so the frame
        // and the high byte of X are cleared here.
        kStage1Frame.Set(0);
        kStage1XHigh.Set(0);
    }
    // The mask keeps the palette number within 0 to 7.
    emu::CallNative([] { WmCopyPartyPalette(kLeaderPalette.Get() & 7); });
    fld::PullDataBank();
    fld::PullStatus();
}

void WmUpdateScriptSpriteObject() {
    fld::PushStatus();
    fld::PushDataBank();
    EmuRegisterFileHost()[kEmuRegDataBank] = 0;
    kWalking.Set(2);
    AdvanceStep(2);
    // Two frames for each facing, starting at 55: facing 2 with step 1 gives 4 + 1 + 55 = 60.
    const uint32_t f = (2 * kPartyFacing.Get() + kWalkStep.Get() + 55) & 0xFF;
    kStage0Frame.Set(f);
    kStage0X.Low().Set(0x80);
    kStage0Y.Set(0x80);
    emu::CallNative([] { WmCopyPartyPalette(4); });
    fld::PullDataBank();
    fld::PullStatus();
    // f is captured by value, and the call comes after bank and status are restored.
    emu::CallNative([f] {
        WmSetSpecialSprite(0, kWmSpecialSpriteKind, 0xEA00 + static_cast<int>(f), kStage0X.Get(), kStage0Y.Get(), 0.0f);
    });
}

void WmPlaceParkedVehicle(int frame, int height) {
    const int sheet = WmSelectVehicleSheet() + 1;
    // Height counts downwards from 120: kOnTheGround gives e = 0, and a smaller height raises the
    // point and enlarges the sprite.
    const int e = 120 - (height & 0xFF);
    float nx = 0.0f, ny = 0.0f;
    const float column = static_cast<float>(kParkedColumn.Get()), row = static_cast<float>(kParkedRow.Get());
    g_projector(column * 6.0f, static_cast<float>(e) * 0.8f, row * 6.0f, &nx, &ny);
    const float fe = static_cast<float>(e);
    // The sprite shrinks as ny grows. The offsets of 40 and 64 scale with it, so its anchor stays
    // on the projected point: nx = ny = e = 0 gives scale 1 at (194, 119).
    const float scale = 1.0f - ny * 0.2f + fe * 0.01f;
    const float sx = nx * 240.0f - scale * 40.0f + 234.0f;
    const float sy = ny * -170.0f - scale * 64.0f + 183.0f;
    WmSetObjectSpriteAt(sheet, frame & 0xFF, sx, sy, scale);
}

// Copies one ROM palette, 16 colours of 2 bytes, into sprite palettes 0 and 4 of the work copy. n
// is not checked here; the callers in this file pass 0 to 7.
void WmCopyPartyPalette(int n) {
    const uint32_t from = kRomSpritePalettes + 32u * static_cast<uint32_t>(n);
    for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t colour = EmuMapRead16(from + 2 * i);
        EmuMapWrite16(kSpritePalette0 + 2 * i, colour);
        EmuMapWrite16(kSpritePalette4 + 2 * i, colour);
    }
}

}  // extern "C"
