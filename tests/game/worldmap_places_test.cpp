// The world map's second names for places other code named first must land on the same
// addresses, with the widths the world-map code reads them at.
#include <type_traits>

#include "game/worldmap/wram.h"

namespace {
using namespace wram;
using namespace wram::wm;

template <typename Handle>
constexpr bool Is(Handle h, uint32_t address) {
    return h.address == address;
}

static_assert(Is(kWmExitRequest, 0x02000019) && std::is_same_v<decltype(kWmExitRequest), const EmuByte>);
static_assert(Is(kWmViewFlags, 0x0200001E) && std::is_same_v<decltype(kWmViewFlags), const EmuByte>);
static_assert(Is(kWmViewKind, 0x02000020));
static_assert(Is(kWmTargetBrightness, 0x02000022));
static_assert(Is(kWmBrightness, 0x02000023));
static_assert(Is(kWmFrameTick, 0x02000024));
static_assert(Is(kWmAltitude, 0x0200002F) && std::is_same_v<decltype(kWmAltitude), const EmuWord>);
static_assert(Is(kWmScrollAccumulatorX, 0x0200003C) && Is(kWmScrollAccumulatorY, 0x02000040));
static_assert(kWmArgs == 0x02000058 && Is(kWmMapOriginX, 0x0200005A) && Is(kWmMapOriginY, 0x0200005C));
static_assert(Is(kWmWindowDrawOffset, 0x02000064) && Is(kWmRailRecordOffset, 0x02000034));
static_assert(Is(kWmStreamCount, 0x02000066) && std::is_same_v<decltype(kWmStreamCount), const EmuWord>);
static_assert(kWmLongPointer == 0x0200006A);
static_assert(Is(kWmViewHeading, 0x02000073) && Is(kWmMoveHeading, 0x02000075));
static_assert(Is(kWmHorizonBase, 0x02000085) && std::is_same_v<decltype(kWmHorizonBase), const EmuWord>);
static_assert(Is(kWmHorizonLines, 0x02000087) && Is(kWmPerspectiveScale, 0x0200008B));
static_assert(Is(kWmNearDistance, 0x0200008D) && Is(kWmFarDistance, 0x0200008F));
static_assert(Is(kWmSceneNumber, 0x020000CA) && Is(kWmGroundRequests, 0x020000E8));
static_assert(Is(kWmHdmaFlags, 0x020000E9) && Is(kWmScriptFlags, 0x020000E7));
static_assert(kWmScriptPointer == 0x020000EA && Is(kWmScriptBank, 0x020000EC));
static_assert(Is(kWmScriptOffset, 0x020000ED) && Is(kWmScriptCounter, 0x020000EF));
static_assert(Is(kWmScriptOpcode, 0x020000F0) && Is(kWmScriptPad, 0x02000060));
static_assert(Is(kWmGroundFacing, 0x020000F6) && Is(kWmLeaderSpriteFrame, 0x020000F7));
static_assert(kWmColourGradientTable == 0x02006007 && kWmSpriteTableBuffer == 0x02006B30);
static_assert(kWmSpriteStage == 0x0200B5D0 && Is(kWmSceneWord12, 0x0200B662));
static_assert(kWmPaletteWork == 0x0200E000);
static_assert(Is(kWmVehicleState, 0x020011FA) && Is(kWmLeaderGraphics, 0x020011FB));
static_assert(Is(kWmLeaderPalette, 0x020011FC) && kWmPendingScript == 0x020011FD);
static_assert(Is(kGameStatusFlags, 0x02001DD1) && Is(kWmWorldPosition, 0x02001F60));
static_assert(Is(kWmDestinationMap, 0x02001F64) && Is(kWmFieldEntryPosition, 0x02001F66));
static_assert(Is(kWmPartyFacing, 0x02001F68) && Is(kWmSpecialExitMap, 0x02001F69));
static_assert(Is(kWmCurrentMusic, 0x02001F80));

}  // namespace
