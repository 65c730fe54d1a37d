// The world map's second names for places (another use of a zero-page word, an area laid
// over another, the field's name of a kept byte) must land on the same addresses, with
// the widths the world-map code reads them at.
#include <type_traits>

#include "wram/worldmap.h"

namespace worldmap_places_test {

namespace {
using namespace wram;
using namespace wram::wm;

template <typename Handle>
constexpr bool Is(Handle h, uint32_t address) {
    return h.address == address;
}

// The zero page is shared scratch: the names of a word's other uses.
static_assert(Is(kWmLeaveRequest, 0x02000019) && std::is_same_v<decltype(kWmLeaveRequest), const EmuWord>);
static_assert(kWmArgs == 0x02000058 && Is(kWmMapOriginX, 0x0200005A) && Is(kWmMapOriginY, 0x0200005C));
static_assert(std::is_same_v<decltype(kWmMapOriginX), const EmuWord>);
static_assert(Is(kWmRailRecordArg, 0x02000064) && Is(kWmTerrainHalf, 0x02000064));
static_assert(Is(kWmRailRecordOffset, 0x02000034));
static_assert(Is(kWmPitchValue, 0x02000085) && std::is_same_v<decltype(kWmPitchValue), const EmuByte>);
static_assert(Is(kWmLayerScroll, 0x02000070) && Is(kWmHorizonScroll, 0x02000070));
static_assert(Is(kWmHorizonShift, 0x02000083) && Is(kWmBankValue, 0x02000083));
static_assert(Is(kWmPreviousPad, 0x02000031) && kWmTurnRate == 0x02000029);
static_assert(Is(kWmScriptOpcode, 0x020000F0) && Is(kWmScriptPad, 0x02000060));
static_assert(Is(kWmScriptTimer, 0x020000F1) && std::is_same_v<decltype(kWmScriptTimer), const EmuWord>);
static_assert(Is(kWmParkedVehicleTile, 0x02001F62) && std::is_same_v<decltype(kWmParkedVehicleTile), const EmuWord>);
// Work areas laid over others.
static_assert(kWmSceneWork == 0x0200B650 && Is(kWmSceneWord12, 0x0200B662) && kWmSceneRecords == 0x0200B660);
static_assert(kWmRailSprites == 0x02002000 && kWmAerialSpots == 0x02000B00);
// The kept travel state under the names the field gives it.
static_assert(Is(kWmVehicleState, 0x020011FA) && Is(kWmLeaderGraphics, 0x020011FB));
static_assert(Is(kWmLeaderPalette, 0x020011FC) && kWmPendingScript == 0x020011FD);
static_assert(Is(kGameStatusFlags, 0x02001DD1) && Is(kWmWorldPosition, 0x02001F60));
static_assert(Is(kWmDestinationMap, 0x02001F64) && Is(kWmFieldEntryPosition, 0x02001F66));
static_assert(Is(kWmPartyFacing, 0x02001F68) && Is(kWmSpecialExitMap, 0x02001F69));
static_assert(Is(kWmCurrentMusic, 0x02001F80));

}  // namespace

}  // namespace worldmap_places_test
