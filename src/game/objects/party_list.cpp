// The party lists of the field: the active-object list rebuilt from the party slots and
// the records, and the refresh that gathers the current party on its leader.
#include <cstdio>
#include <initializer_list>

#include "game/objects/party_objects.h"
#include "machine/bank.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/wram.h"
#include "native/object_record.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"

namespace {

uint32_t Slot(int k) { return EmuMapRead16(wram::kPartyObjectSlots + 2 * k); }
void SetSlot(int k, uint32_t v) { EmuMapWrite16(wram::kPartyObjectSlots + 2 * k, v); }
uint32_t OffsetOf(uint32_t n) { return EmuMapRead16(wram::kObjectRecordOffsetTable + 2 * n); }

// The list as written through the work-RAM data port. Party 0 would let the passes accept
// one record several times and run the list into the records behind it: a record is
// listed once, and never more than 49 entries are written.
class ListWriter {
public:
    ListWriter() {
        EmuMapWrite16(kEmuWramPort + 1, wram::kActiveLeader.address & 0xFFFF);
        EmuValue = wram::kActiveLeader.address;
        EmuAddrMapped = 1;
        EmuDestSelector = kEmuRegA;
        EmuStoreBankByte();
        EmuMapWrite8(kEmuWramPort + 3, EmuRead8(EmuRegisterFilePtr + kEmuRegA, 0));
        EmuLatchWramPortAddress();
    }
    void Add(uint32_t o) {
        for (uint32_t i = 0; i < count_; ++i)
            if (listed_[i] == o) return Refuse(o);
        if (count_ >= obj::kMaxListEntries) return Refuse(o);
        listed_[count_++] = o;
        Put(o & 0xFF);
        Put(o >> 8);
        wram::kCharacterCounter.Set(count_);
    }
    uint32_t Count() const { return count_; }

private:
    static void Put(uint32_t byte) {
        EmuMapWrite8(kEmuWramPort, byte);
        EmuWriteWramPort();
    }
    static void Refuse(uint32_t o) {
        static bool logged = false;
        if (logged) return;
        logged = true;
        std::fprintf(stderr, "[objects] party %u: record 0x%04X not listed again (list kept to one entry a "
                             "record, at most 49)\n", wram::kCurrentParty.Get(), o);
    }
    uint32_t listed_[obj::kMaxListEntries] = {};
    uint32_t count_ = 0;
};

bool InUse(uint32_t o) { return (obj::Get8(o, obj::kStatus) & 0x40) != 0; }
uint32_t PartyOf(uint32_t o) { return obj::Get8(o, obj::kStatus) & 7; }
bool IsMember(uint32_t o) { return InUse(o) && PartyOf(o) == wram::kCurrentParty.Get(); }
void MarkOnCurrentMap(uint32_t o) { obj::Set16(o, obj::kMap, wram::kFieldMapNumber.Get()); }

}  // namespace

extern "C" {

void ObjRebuildPartyObjectList() {
    ListWriter list;
    // The slots in marching order; an unused member empties its slot and all after it.
    for (int k = 0; k < 4; ++k) {
        const uint32_t o = Slot(k);
        if (o == obj::kNullRecord) continue;
        if (!InUse(o)) {
            for (int j = k; j < 4; ++j) SetSlot(j, obj::kNullRecord);
            break;
        }
        if (PartyOf(o) != wram::kCurrentParty.Get()) continue;
        MarkOnCurrentMap(o);
        list.Add(o);
    }
    // The party's other characters.
    for (uint32_t n = 0; n < obj::kCharacterCount; ++n) {
        const uint32_t o = OffsetOf(n);
        if (o == Slot(0) || o == Slot(1) || o == Slot(2) || o == Slot(3)) continue;
        if (!IsMember(o)) continue;
        MarkOnCurrentMap(o);
        list.Add(o);
    }
    list.Add(obj::kCameraRecord);
    // Characters of no party, and of other parties standing on this map.
    for (uint32_t n = 0; n < obj::kCharacterCount; ++n) {
        const uint32_t o = OffsetOf(n);
        if (!InUse(o)) continue;
        const uint32_t party = PartyOf(o);
        if (party == 0 || (party != wram::kCurrentParty.Get() && obj::Get16(o, obj::kMap) == wram::kFieldMapNumber.Get()))
            list.Add(o);
    }
    // The map's objects in use.
    for (uint32_t n = obj::kCharacterCount; n < 48; ++n) {
        const uint32_t o = OffsetOf(n);
        if (InUse(o)) list.Add(o);
    }
    wram::kActiveListLength.Set(list.Count() * 2);
    wram::kPartyListRebuildPending.Set(0);
}

void ObjRefreshPartyObjects() {
    const uint32_t old = wram::kActiveLeader.Get();
    wram::kScratch1E.Set(old);
    const uint32_t x0 = obj::Get16(old, obj::kX);
    const uint32_t y0 = obj::Get16(old, obj::kY);
    uint32_t lowest = 0x20;
    wram::kScratch1A.Set(lowest);
    bool found = false;
    for (uint32_t n = 0; n < obj::kCharacterCount; ++n) {
        const uint8_t copy = EmuMapRead8(wram::kCharacterStatusCopy + n);
        if ((copy & 7) != wram::kCurrentParty.Get()) continue;
        const uint32_t r = wram::kFieldObjectRecordSize * n;
        obj::Set16(r, obj::kX, x0);
        obj::Set16(r, obj::kY, y0);
        obj::Set8(r, obj::kXFraction, 0);
        obj::Set8(r, obj::kYFraction, 0);
        ObjGridSet(obj::Get16(r, obj::kTileX), 0xFF);
        if ((copy & 0x18u) < lowest) {
            lowest = copy & 0x18u;
            wram::kScratch1A.Set(lowest);
            SetSlot(0, r);
            found = true;
        }
    }
    // Without a member slot 0 would keep an old record (the null record, another party's
    // character) and hand it the leader's control: nothing but the positions changes then.
    if (!found) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "[objects] party refresh: party %u has no member; lead left as it was\n",
                         wram::kCurrentParty.Get());
        }
        return;
    }
    const uint32_t lead = Slot(0);
    obj::Set8(lead, obj::kStatus, obj::Get8(lead, obj::kStatus) | 0x80);
    if (lead != old) {
        obj::Set16(lead, obj::kTileX, obj::Get16(old, obj::kTileX));
        for (uint32_t f : {obj::kUpperAttribute, obj::kLowerAttribute})
            obj::Set8(lead, f, (obj::Get8(lead, f) & 0xCF) | (obj::Get8(old, f) & 0x30));
        for (uint32_t f : {obj::kBehaviour, obj::kDirection, obj::kFacing, obj::kPose})
            obj::Set8(lead, f, obj::Get8(old, f));
        obj::Set8(lead, obj::kControl, obj::Get8(old, obj::kControl));
        obj::Set8(lead, obj::kSavedControl, obj::Get8(old, obj::kControl));
        obj::Set8(old, obj::kControl, 0);
        obj::Set8(old, obj::kSavedControl, 0);
        obj::Set8(old, obj::kStatus, obj::Get8(old, obj::kStatus) & 0x7F);
        // The copy holds the 16 characters only; the camera object heading the list has
        // no byte there.
        const uint32_t oldNumber = ObjNumberOf(old);
        if (oldNumber < obj::kCharacterCount) EmuMapWrite8(wram::kCharacterStatusCopy + oldNumber, obj::Get8(old, obj::kStatus));
        EmuMapWrite8(wram::kCharacterStatusCopy + ObjNumberOf(lead), obj::Get8(lead, obj::kStatus));
    }
    for (int k = 1; k < 4; ++k) SetSlot(k, obj::kNullRecord);
    wram::kPartyListRebuildPending.Set(1);
}

}  // extern "C"
