// The small picture of the map around the party leader that its step decisions read, and
// the drawing priority of its two sprite halves kept in step with the tile it walks on. A
// diagonal step's new priority waits until the leader is half across the target tile, so
// that it does not pop in front of or behind scenery as the step starts.
#include "game/objects/leader_steps.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "native/object_motion.h"
#include "native/object_record.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

constexpr uint16_t kNormalSpriteSlot = 0x00F8;
constexpr uint8_t kTwoLevel = 0x04;     // first property byte: a two-level tile
constexpr uint8_t kUpperInFront = 0x08;
constexpr uint8_t kLowerInFront = 0x10;
constexpr uint8_t kPriorityInFront = 0x30;  // bits 4-5 of +25/+26
constexpr uint8_t kFixedPriorityBits = 0x06;

// Scratch of the read: three column bytes from 0x0200001A, four row pointers from 0x0200001E.
constexpr uint32_t kColumnScratch = wram::kScratch1A.address;
constexpr uint32_t kRowPointerScratch = wram::kScratch1E.address;

uint8_t Property1(uint8_t tile) { return EmuMapRead8(wram::kMetatileAttrB + tile); }
uint8_t Property2(uint8_t tile) { return EmuMapRead8(wram::kTileProperties2 + tile); }
uint8_t NeighbourTile(int index) { return EmuMapRead8(wram::kLeaderNeighbourTiles + index); }
void SetDataBank(uint8_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = bank; }

}  // namespace

extern "C" {

void ObjReadLeaderNeighbourhood() {
    // Every place read or written here lies inside work RAM (rows, columns and tile numbers
    // are bytes, the record offset a word), so the region is resolved once.
    uint8_t* const workRam = EmuMemory::WorkRam();
    const auto at = [workRam](uint32_t address) -> uint8_t& { return workRam[address - kEmuWorkRamBase]; };
    const auto word = [&at](uint32_t address) { return static_cast<uint32_t>(at(address) | at(address + 1) << 8); };

    const uint32_t leader = word(wram::kActiveLeader.address);
    const uint8_t maskH = at(wram::kLayer0HeightMask.address);
    const uint8_t maskW = at(wram::kLayer0WidthMask.address);

    // The leader's own row is taken as it is; the rows around it wrap with the map.
    const uint8_t ty = static_cast<uint8_t>(word(obj::Field(leader, obj::kY)) >> 4);
    const uint8_t above = static_cast<uint8_t>(ty - 1) & maskH;
    const uint8_t rows[4] = {static_cast<uint8_t>(static_cast<uint8_t>(above - 1) & maskH), above, ty,
                             static_cast<uint8_t>(static_cast<uint8_t>(ty + 1) & maskH)};
    for (int r = 0; r < 4; ++r) {
        at(kRowPointerScratch + 2 * r) = 0;
        at(kRowPointerScratch + 2 * r + 1) = rows[r];
    }

    const uint8_t tx = static_cast<uint8_t>(word(obj::Field(leader, obj::kX)) >> 4);
    uint8_t columns[3];
    columns[0] = static_cast<uint8_t>(tx - 1) & maskW;
    columns[1] = static_cast<uint8_t>(columns[0] + 1) & maskW;
    columns[2] = static_cast<uint8_t>(columns[1] + 1) & maskW;
    for (int c = 0; c < 3; ++c) at(kColumnScratch + c) = columns[c];

    uint8_t* const tiles = &at(wram::kLeaderNeighbourTiles);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r) tiles[3 * r + c] = at(wram::kLayerMap0 + (rows[r] << 8) + columns[c]);

    at(wram::kLeaderAboveProperty1.address) = at(wram::kMetatileAttrB + tiles[4]);
    at(wram::kLeaderAboveProperty2.address) = at(wram::kTileProperties2 + tiles[4]);
    at(wram::kMaskFlagsB8) = at(wram::kMetatileAttrB + tiles[7]);
    at(wram::kLeaderOwnProperty2.address) = at(wram::kTileProperties2 + tiles[7]);
    SetDataBank(0);
    EmuSetA(0);
}

void ObjResetLeaderSpriteSlot() {
    if (wram::kLeaderSpriteSlot.Get() == kNormalSpriteSlot) return;
    if ((EmuMapRead8(wram::kMaskFlagsB8) & kTwoLevel) != 0 || (wram::kLeaderAboveProperty1.Get() & kTwoLevel) != 0) return;
    wram::kLeaderSpriteSlot.Set(kNormalSpriteSlot);
}

void ObjSetLeaderPriorityFromTile() {
    const uint32_t leader = wram::kActiveLeader.Get();
    EmuSetY(leader);
    const uint8_t fixed = obj::Get8(leader, obj::kBehaviour) & kFixedPriorityBits;
    if (fixed != 0) {
        EmuSetA(fixed);
        emu::CallNative([] { NFldSetPriorityFromControl(); });
        return;
    }
    const uint8_t p = EmuMapRead8(wram::kMaskFlagsB8);
    const uint8_t upper = obj::Get8(leader, obj::kUpperAttribute);
    if ((p & kTwoLevel) != 0) {
        if (EmuMapRead8(wram::kMaskFlagB2) != 1) return;  // the leader's level: 2 leaves both halves
        obj::Set8(leader, obj::kUpperAttribute, upper | kPriorityInFront);
    } else if ((upper & 0x10) == 0 && (p & kUpperInFront) != 0) {
        obj::Set8(leader, obj::kUpperAttribute, upper | kPriorityInFront);
    }
    if ((p & kLowerInFront) != 0)
        obj::Set8(leader, obj::kLowerAttribute, obj::Get8(leader, obj::kLowerAttribute) | kPriorityInFront);
}

void ObjDeferDiagonalPriority(int index, int oldLower, int oldUpper) {
    const uint16_t a = EmuGetA(), x = EmuGetX(), y = EmuGetY();
    const uint8_t b8 = EmuMapRead8(wram::kMaskFlagsB8), b9 = wram::kLeaderOwnProperty2.Get();
    const uint32_t leader = y;
    const uint8_t lower = obj::Get8(leader, obj::kLowerAttribute), upper = obj::Get8(leader, obj::kUpperAttribute);

    const uint8_t target = NeighbourTile(index & 0xFF);
    EmuMapWrite8(wram::kMaskFlagsB8, Property1(target));
    wram::kLeaderOwnProperty2.Set(Property2(target));
    ObjSetLeaderPriorityFromTile();

    const uint8_t newLower = obj::Get8(leader, obj::kLowerAttribute), newUpper = obj::Get8(leader, obj::kUpperAttribute);
    if (newLower == static_cast<uint8_t>(oldLower) && newUpper == static_cast<uint8_t>(oldUpper)) {
        obj::Set8(leader, obj::kLowerAttribute, lower);
        obj::Set8(leader, obj::kUpperAttribute, upper);
    } else {
        ObjPendingPriorityChange = {static_cast<int32_t>(leader), newLower, newUpper, index & 0xFF};
        obj::Set8(leader, obj::kLowerAttribute, oldLower);
        obj::Set8(leader, obj::kUpperAttribute, oldUpper);
    }

    EmuMapWrite8(wram::kMaskFlagsB8, b8);
    wram::kLeaderOwnProperty2.Set(b9);
    EmuSetA(a);
    EmuSetY(y);
    EmuSetX(x);
}

}  // extern "C"
