// Event flags and the flag routines of game code.
#include "game/events/event_flags.h"

#include "machine/cpu_ops.h"
#include "native/field_mode.h"
#include "store/event_flags.h"
#include "wram/events.h"

extern "C" {

// Flags are numbered eight to a byte, so bytes 0x34 and 0x35 hold flags 416-431. Both are built
// from zero and written whole, which also drops the bits of objects that have left the party.
void ObjMarkPartyMembers() {
    const uint8_t party = wram::kCurrentParty.Get();
    uint8_t low = 0, high = 0;
    for (uint32_t i = 0; i < 8; ++i) {
        if ((EmuMapReadByte(wram::kFieldObjectRecords + wram::kFieldObjectRecordSize * i) & 7) == party) low |= EvtFlagBit(i);
        if ((EmuMapReadByte(wram::kFieldObjectRecords + wram::kFieldObjectRecordSize * (8 + i)) & 7) == party) high |= EvtFlagBit(i);
    }
    EmuMapWriteByte(kEmuEventFlags + 0x34, low);
    EmuMapWriteByte(kEmuEventFlags + 0x35, high);
}

int EvtFindMapPosition(const uint8_t* list, int x, int y) {
    if (list == nullptr) return 0;
    for (;; list += 2) {
        // Tested before the match, so (255, 255) is never found; a pair with just one 0xFF is an
        // ordinary entry.
        if (list[0] == 0xFF && list[1] == 0xFF) return 0;
        if (list[0] == x && list[1] == y) return 1;
    }
}

void EvtSyncLeaderFlags() {
    // One set bit per facing; a facing beyond the eight table entries sets none.
    static constexpr uint8_t kBits[8] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
    const uint32_t leader = wram::kActiveLeader.Get();
    emu::Put<16>(emu::kY, leader);
    const uint32_t address = wram::kFieldObjectRecords + 24 + leader;
    emu::At(address);
    // LDA of that operand, as emu::Load<8> does it.
    const uint32_t facing = EmuMapRead8(address);
    EmuDestSelector = emu::kA;
    emu::Put<8>(emu::kA, facing);
    EmuValue = facing;
    emu::SetNZ<8>(facing);
    emu::Put<16>(emu::kX, facing);
    uint8_t flags = static_cast<uint8_t>((wram::kEventFlags432.Get() & 0xF0) | (facing < 8 ? kBits[facing] : 0));
    wram::kEventFlags432.Set(flags);
    // Must run before the held buttons are read, since a registered tap counts as the button
    // tested next.
    NFldTapToConfirm();
    if (wram::kHeldButtons.Low().Get() & 0x80)
        flags |= 0x10;
    else
        flags &= 0xEF;
    // Written from the local copy, so bits 0-3 still come from the facing read above.
    wram::kEventFlags432.Set(flags);
    emu::Put<8>(emu::kA, flags);
    emu::SetNZ<8>(flags);
}

void EvtTestFlagOrPortFlag() {
    uint32_t n = emu::Get<16>(emu::kA);
    uint32_t base = kEmuEventFlags;
    uint32_t count = kEvtMainFlagCount;
    // 0x4005, for example, becomes flag 5 of the port array.
    if (n & 0x4000) {
        n &= 0xBFFF;
        emu::Put<16>(emu::kA, n);
        base = kEmuPortFlagArray;
        count = kEvtPortFlagCount;
    }
    // The bit index split: Y = byte offset, X = bit, A kept.
    emu::Put<16>(emu::kY, n >> 3);
    emu::Put<16>(emu::kX, n & 7);
    // Flag 419 gives Y = 52 and X = 3. A number past the end of its array reads as clear without
    // touching memory, though Y and X still hold its split.
    const uint8_t byte = n < count ? EmuMapReadByte(base + (n >> 3)) & EvtFlagBit(n) : 0;
    emu::Put<8>(emu::kA, byte);
    emu::SetNZ<8>(byte);
}

}  // extern "C"
