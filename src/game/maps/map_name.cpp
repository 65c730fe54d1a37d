// The map's name on arrival: shown for 100 field frames in the name window when the exit
// taken asked for it. Opening the window points entries 1-4 of seven of the field's line
// tables at the window's line data, keeping the old pointers for the close.
#include "game/field/field_game.h"
#include "game/maps/map_loading.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "screens/field_overlay_bridges.h"
#include "native/field_mode.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/maps.h"

namespace {

constexpr uint8_t kNameFrames = 100;
constexpr uint8_t kNoMapNameMask = 0x40;  // event flag 0x1CE in its byte

// The switched tables (table 2, the layer-2 scroll, keeps its entries) and the window's
// line-data pointers for their entries 1 to 4.
struct NameWindowTable {
    uint32_t table;
    uint16_t pointers[4];
};
constexpr NameWindowTable kNameWindowTables[7] = {
    {0, {0x81BC, 0x81BC, 0x81BC, 0x81BC}}, {1, {0x853C, 0x853C, 0x853C, 0x855C}},
    {3, {0x857C, 0x858C, 0x859C, 0x85AC}}, {4, {0x8A4C, 0x8A5C, 0x8A6C, 0x8A7C}},
    {5, {0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC}}, {6, {0x818C, 0x818C, 0x818C, 0x818C}},
    {7, {0x8BDC, 0x8BEC, 0x8BFC, 0x8C0C}},
};

// The pointer word of entry e of line table k, and its saved copy.
uint32_t EntryPointer(uint32_t k, uint32_t e) { return wram::kWindowLineTables + 1 + 0x5C * k + 3 * e; }
uint32_t SavedPointer(uint32_t k, uint32_t e) { return wram::kSavedLinePointers + 0x5A * k + 3 * e; }

void SetDataBank(uint32_t bank) { EmuHostWrite8(EmuRegisterFilePtr + kEmuRegDataBank, bank); }

}  // namespace

extern "C" {

void MapShowMapName() {
    wram::kMapNameTimer.Set(0);
    if ((wram::kEventFlags456.Get() & kNoMapNameMask) != 0 || wram::kMapNameRequest.Get() == 0) {
        wram::kMapNameRequest.Set(0);
        MessageBandOff = 0;
        return;
    }
    wram::kMapNameTimer.Set(kNameFrames);
    wram::kMessageReply.Set(0);
    wram::kMessageWindowDelay.Set(0);
    MapOpenNameWindow();
    NFldShowMapNamePlate();
}

void MapOpenNameWindow() {
    NFldResumeFieldWindowDisplay();
    EmuOpenNamePlate();
    SetDataBank(0x7E);
    for (const NameWindowTable& t : kNameWindowTables)
        for (uint32_t e = 1; e <= 4; ++e) EmuMapWrite16(SavedPointer(t.table, e), EmuMapRead16(EntryPointer(t.table, e)));
    for (const NameWindowTable& t : kNameWindowTables)
        for (uint32_t e = 1; e <= 4; ++e) EmuMapWrite16(EntryPointer(t.table, e), t.pointers[e - 1]);
    SetDataBank(0);
}

}  // extern "C"
