// A small field for object tests: zeroed work RAM with the record-offset table filled, an
// empty object grid, a 16 x 16 layer-1 map with its two tile-property tables, no event
// running, current party 1 on map 1, and helpers that place records, write the
// active-object list and plant action scripts in the synthetic ROM image.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "bridges/port_bridges.h"
#include "common/pending_call.h"
#include "machine/bank.h"
#include "machine/cpu_state.h"
#include "machine/wram.h"
#include "native/object_record.h"
#include "screens/field_overlays.h"
#include "support/memory_snapshot.h"
#include "support/rom_image.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

class FieldObjectWorld {
public:
    FieldObjectWorld() : saved_(g_emuArena, g_emuArena + kEmuArenaFreeOffset), rom_(RomImageSandbox::Fill::Zero) {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        EmuResetCpuState();
        EmuResetPortBridgeState();
        PendingReset();
        UiFlags = 0;
        for (uint32_t n = 0; n <= 48; ++n) EmuMapWrite16(wram::kObjectRecordOffsetTable + 2 * n, 41 * n);
        std::memset(EmuMemory::WorkRam() + (wram::kObjectGrid - kEmuWorkRamBase), 0xFF, wram::kObjectGridSize);
        wram::kLayer0WidthMask.Set(0x0F);
        wram::kLayer0HeightMask.Set(0x0F);
        wram::kEventAddressHigh.Set(0xFA);  // no event runs
        wram::kCurrentParty.Set(1);
        wram::kFieldMapNumber.Set(1);
        for (int k = 0; k < 4; ++k) EmuMapWrite16(wram::kPartyObjectSlots + 2 * k, obj::kNullRecord);
    }
    ~FieldObjectWorld() {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        EmuResetPortBridgeState();
        PendingReset();
        UiFlags = 0;
    }
    FieldObjectWorld(const FieldObjectWorld&) = delete;
    FieldObjectWorld& operator=(const FieldObjectWorld&) = delete;

    static uint32_t Offset(uint32_t n) { return 41 * n; }
    static uint8_t Get(uint32_t n, uint32_t f) { return obj::Get8(Offset(n), f); }
    static uint16_t Get16(uint32_t n, uint32_t f) { return obj::Get16(Offset(n), f); }
    static void Set(uint32_t n, uint32_t f, uint32_t v) { obj::Set8(Offset(n), f, v); }
    static void Set16(uint32_t n, uint32_t f, uint32_t v) { obj::Set16(Offset(n), f, v); }

    // Object n standing on tile (x, y): pixel position, tile word, status and control.
    static void Place(uint32_t n, uint32_t x, uint32_t y, uint8_t status = 0xC1, uint8_t control = 0) {
        Set16(n, obj::kX, x * 16);
        Set16(n, obj::kY, y * 16);
        Set(n, obj::kTileX, x);
        Set(n, obj::kTileY, y);
        Set(n, obj::kStatus, status);
        Set(n, obj::kControl, control);
    }
    // The active-object list (record offsets) and its length byte.
    static void List(std::initializer_list<uint32_t> offsets) {
        uint32_t p = 0;
        for (uint32_t o : offsets) EmuMapWrite16(wram::kActiveLeader.address + 2 * p++, o);
        wram::kActiveListLength.Set(2 * p);
    }
    static uint8_t Grid(uint32_t x, uint32_t y) { return EmuMapRead8(wram::kObjectGrid + x + 256 * y); }
    static void SetGrid(uint32_t x, uint32_t y, uint32_t v) { EmuMapWrite8(wram::kObjectGrid + x + 256 * y, v); }
    // Layer-1 tile of a cell, and the two property bytes of a tile number.
    static void SetTile(uint32_t x, uint32_t y, uint8_t tile) { EmuMapWrite8(wram::kLayerMap0 + x + 256 * y, tile); }
    static void SetProperty(uint8_t tile, uint8_t first, uint8_t second = 0) {
        EmuMapWrite8(wram::kMetatileAttrB + tile, first);
        EmuMapWrite8(wram::kTileProperties2 + tile, second);
    }
    // The facing tile that the pending native routine would have written.
    static void SetFacingTile(uint32_t x, uint32_t y) { wram::kScratch1E.Set(x + 256 * y); }

    // Plants the bytes (hexadecimal) at a 24-bit game address in ROM and hands them to
    // object n as its action script.
    static void GiveScript(uint32_t n, uint32_t address, std::string_view hex) {
        PlantScript(address, hex);
        Set(n, obj::kControl, (Get(n, obj::kControl) & 0xF0) | obj::kModeScript);
        Set(n, obj::kSteps, 0);
        Set(n, obj::kWait, 0);
        SetPointer(n, address);
    }
    static void PlantScript(uint32_t address, std::string_view hex) {
        RomImageSandbox::Plant(EmuLong24ToAddress(address), hex);
    }
    static void SetPointer(uint32_t n, uint32_t address) {
        Set(n, obj::kScriptPointer, address);
        Set(n, obj::kScriptPointer + 1, address >> 8);
        Set(n, obj::kScriptPointer + 2, address >> 16);
    }
    static uint32_t Pointer(uint32_t n) {
        return Get(n, obj::kScriptPointer) | Get(n, obj::kScriptPointer + 1) << 8 | Get(n, obj::kScriptPointer + 2) << 16;
    }
    static void StartEvent(uint32_t address) {
        wram::kEventAddressLow.Set(address);
        wram::kEventAddressMid.Set(address >> 8);
        wram::kEventAddressHigh.Set(address >> 16);
    }
    // Calls of a pending name with their arguments, in order.
    static std::vector<std::vector<int64_t>> CallsOf(const char* name) {
        std::vector<std::vector<int64_t>> out;
        for (const PendingCallRecord& r : PendingCallLog())
            if (r.name == name) out.push_back(r.args);
        return out;
    }

private:
    MemorySnapshot saved_;
    RomImageSandbox rom_;
};

