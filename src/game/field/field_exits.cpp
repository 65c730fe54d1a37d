// Map exits: the leader's tile against the current map's short (one tile) and long (a
// row or a column of tiles) exits of the ROM image; a match writes the destination and
// the arrival for the map loading and asks for the map change. An exit may save the
// current place as the return point, and map 0x1FF leads back to it.
#include <cstdint>

#include "game/field/field_game.h"
#include "store/param_record.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "wram/field.h"

namespace {

constexpr uint32_t kShortEntrySize = 6;
constexpr uint32_t kLongEntrySize = 7;

constexpr uint16_t kMapBits = 0x01FF;
constexpr uint16_t kReturnDestination = 0x01FF;
constexpr uint16_t kSaveReturnPoint = 0x0200;
constexpr uint16_t kArrivalMode2 = 0x0400;
constexpr uint16_t kFirstFieldMap = 3;  // maps 0 to 2 are world-map destinations
constexpr uint8_t kFieldEntry = 0x80;
constexpr uint8_t kColumnBit = 0x80;

// The idle event script lies at offset 0 of the bank of ROM address 0x087A0000.
constexpr uint32_t kIdleScriptAddress = 0x087A0000;

// Arrival step by the stored movement value (movement byte + 1; 0 means no step).
constexpr int8_t kStepX[9] = {0, 0, -1, 0, 1, -1, -1, 1, 1};
constexpr int8_t kStepY[9] = {0, 1, 0, -1, 0, 1, -1, -1, 1};

enum class ExitKind { Short, Long };

uint32_t LeaderRecord() { return wram::kFieldObjectRecords + wram::kActiveLeader.Get(); }

uint16_t LeaderTileWord() { return static_cast<uint16_t>(wram::kPartyTileX.Get() | wram::kPartyTileY.Get() << 8); }

bool EventRunning() {
    const uint16_t offset =
        static_cast<uint16_t>(wram::kEventAddressLow.Get() | wram::kEventAddressMid.Get() << 8);
    return offset != 0 || wram::kEventAddressHigh.Get() != (EmuAddressToBank(kIdleScriptAddress) & 0xFF);
}

// The exits of the current map in a table: entries from offset word[map] up to word[map+1].
struct ExitRange {
    uint32_t start;
    uint32_t end;
};
ExitRange MapExits(uint32_t table) {
    const uint32_t x = (2u * wram::kFieldMapNumber.Get()) & 0xFFFFu;
    return {EmuMapRead16(table + x), EmuMapRead16(table + x + 2)};
}

void SetWord(EmuByte low, uint16_t value) {
    EmuMapWrite16(low.address, value);
}

void ReturnBranch(uint16_t destination, ExitKind kind) {
    FldSetArrivalFacing();
    const uint16_t savedMap = wram::kReturnPoint.map.Get();
    wram::kDestinationMap.Set((destination & 0xFE00u) | savedMap);
    const uint16_t savedPosition = EmuMapRead16(wram::kReturnPoint.x.address);
    if (savedMap >= kFirstFieldMap) {
        wram::kArrivalFacing.Set(wram::kReturnPoint.facing.Get());
        wram::kMapNameRequest.Set((destination >> 8) & 0x08u);
        // A long exit takes the same steps as a short one: without the latch, the arrival
        // and the character positions the exit would be taken again every frame and the
        // map load, which waits for the latch, would never run.
        wram::kMapLoadPosition.Set(savedPosition);
        wram::kMapEntryFlags.Set(kFieldEntry);
        wram::kMapLoadPending.Set(1);
        FldRequestMapChange();
        FldStoreCharacterPositions();
        return;
    }
    wram::kWorldArrivalPosition.Set(savedPosition);
    wram::kMapLoadPending.Set(1);
    if (kind == ExitKind::Long) FldStoreCharacterPositions();
    FldRequestMapChange();
}

void TakeExit(uint16_t destination, uint16_t arrival, ExitKind kind) {
    if (kind == ExitKind::Short)
        wram::kExitMarker.Set(1);
    else
        EmuMapWrite8(wram::kExitMarker.address, 1);
    if ((destination & kSaveReturnPoint) != 0) FldSaveReturnPoint();
    if ((destination & kMapBits) == kReturnDestination) {
        ReturnBranch(destination, kind);
        return;
    }
    wram::kDestinationMap.Set(destination);
    if ((destination & kMapBits) >= kFirstFieldMap) {
        SetWord(wram::kDestinationTileX, arrival);
        wram::kArrivalFacing.Set((destination >> 12) & 3u);
        wram::kMapNameRequest.Set((destination >> 8) & 0x08u);
        wram::kArrivalMode.Set((destination & kArrivalMode2) != 0 ? 2 : 1);
        if (kind == ExitKind::Short) {
            FldRequestMapChange();
            wram::kMapEntryFlags.Set(kFieldEntry);
            wram::kMapLoadPending.Set(1);
            FldStoreCharacterPositions();
        } else {
            wram::kMapLoadPending.Set(1);
            FldStoreCharacterPositions();
            FldRequestMapChange();
            wram::kMapEntryFlags.Set(kFieldEntry);
        }
        return;
    }
    wram::kWorldArrivalPosition.Set(arrival);
    wram::kMapLoadPending.Set(1);
    FldStoreCharacterPositions();
    FldRequestMapChange();
}

// Does a long entry's row or column hold the leader's tile?
bool LongEntryMatches(uint32_t entry) {
    wram::kScratch26.Set(0);
    wram::kExitDeltaY.Set(0);
    const uint8_t x = EmuMapRead8(entry);
    const uint8_t y = EmuMapRead8(entry + 1);
    const uint8_t span = EmuMapRead8(entry + 2);
    const uint8_t leaderX = wram::kPartyTileX.Get();
    const uint8_t leaderY = wram::kPartyTileY.Get();
    const uint8_t length = span & 0x7F;
    wram::kScratch1A.Word().Set(length);
    if ((span & kColumnBit) == 0) {
        if (y != leaderY || leaderX < x) return false;
        EmuMapWrite8(wram::kScratch26.address, leaderX - x);
        return static_cast<uint8_t>(x + length) >= leaderX;
    }
    if (x != leaderX || leaderY < y) return false;
    EmuMapWrite8(wram::kExitDeltaY.address, leaderY - y);
    return static_cast<uint8_t>(y + length) >= leaderY;
}

}  // namespace

extern "C" {

// The long exit scan; the tile check runs it before its own.
void FldCheckExtendedExits() {
    const ExitRange r = MapExits(wram::kLongExitTable);
    // Whole entries below the end only: a reversed or ragged range cannot run on.
    for (uint32_t x = r.start; x + kLongEntrySize <= r.end; x += kLongEntrySize) {
        const uint32_t entry = wram::kLongExitTable + x;
        if (!LongEntryMatches(entry)) continue;
        emu::LoadImm<16>(emu::kX, x);
        TakeExit(EmuMapRead16(entry + 3), EmuMapRead16(entry + 5), ExitKind::Long);
        return;
    }
}

void FldCheckTileExits() {
    const bool blocked = wram::kMapLoadPending.Get() != 0 || wram::kMainMenuRequest.Get() != 0 ||
                         wram::kExitBlock.Get() != 0 || wram::kBattleRequest.Get() != 0;
    const uint32_t leader = LeaderRecord();
    const bool betweenTiles = (EmuMapRead8(leader + wram::kRecordXPixel) & 0x0F) != 0 ||
                              (EmuMapRead8(leader + wram::kRecordYPixel) & 0x0F) != 0;
    const bool gated = (EmuMapRead8(wram::kMaskFlagsB8) & 0x04) != 0 && EmuMapRead8(wram::kMaskFlagB2) != 1;
    if (blocked || betweenTiles || EventRunning() || gated) {
        emu::LoadImm<16>(emu::kA, 0);
        return;
    }

    FldCheckExtendedExits();

    // A long and a short exit on one tile both run: the short one may ask for the map
    // change again with its own values.
    const ExitRange r = MapExits(wram::kShortExitTable);
    const uint16_t tile = LeaderTileWord();
    for (uint32_t x = r.start; x + kShortEntrySize <= r.end; x += kShortEntrySize) {
        const uint32_t entry = wram::kShortExitTable + x;
        if (EmuMapRead16(entry) != tile) continue;
        emu::LoadImm<16>(emu::kX, x);
        TakeExit(EmuMapRead16(entry + 2), EmuMapRead16(entry + 4), ExitKind::Short);
        return;
    }
    emu::LoadImm<16>(emu::kA, 0);
}

void FldSaveReturnPoint() {
    wram::kReturnPoint.map.Set(wram::kFieldMapNumber.Get() & kMapBits);
    EmuMapWrite16(wram::kReturnPoint.x.address, LeaderTileWord());
    const uint8_t movement = EmuMapRead8(LeaderRecord() + wram::kRecordMovement);
    wram::kReturnPoint.movement.Set(movement);
    cMobileAdditionalParam::SetExtraByte(static_cast<uint8_t>(movement + 1u));
    emu::LoadImm<8>(emu::kA, movement);
}

void FldSetArrivalFacing() {
    emu::PushReg<16>(emu::kX);
    // Arrive facing away from the direction the party left in.
    const uint8_t facing = (wram::kReturnPoint.movement.Get() & 3u) ^ 2u;
    emu::LoadImm<16>(emu::kX, facing);
    wram::kReturnPoint.facing.Set(facing | 0x80u);
    // The stored value comes from the persistent record: past the table it takes no step.
    const uint8_t e = cMobileAdditionalParam::GetExtraByte();
    if (e < 9) {
        wram::kReturnPoint.x.Set(static_cast<uint8_t>(wram::kReturnPoint.x.Get() + kStepX[e]));
        wram::kReturnPoint.y.Set(static_cast<uint8_t>(wram::kReturnPoint.y.Get() + kStepY[e]));
    }
    emu::Pull<16>(emu::kX);
}

}  // extern "C"
