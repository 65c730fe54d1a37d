// The party change codes of the action display scripts: a member marked in the battle
// logic's party bit sets, or added to or removed from the party slot list.
#include "game/battle_display/action_script_pointer.h"
#include "game/battle_display/battle_display_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

using emu::kA;
using emu::kX;
using emu::kY;
namespace as = action_script;

namespace {

constexpr uint32_t kCharacter = 0x02000010;  // direct page: the character byte searched
constexpr uint32_t kFound = 0x02000012;      // member index (4: none), then its bit
constexpr uint32_t kWorkCopy = 0x02000014;   // 4 bytes
constexpr uint32_t kMenuClosedSet = 0x02002F4C;
constexpr uint32_t kSecondSet = 0x02002F4E;
constexpr uint32_t kCommandMenuByte = 0x02004001;  // + i: 0xFF, no command menu opens
constexpr uint32_t kSlotList = 0x020064A9;         // 4 member indices, 0xFF empty
constexpr uint32_t kNameRows = 0x02005B96;
constexpr uint32_t kNameRowWords = 56;
constexpr uint32_t kBlankNameCell = 0x21FF;
constexpr uint32_t kMembers = 4;
constexpr uint8_t kEmpty = 0xFF;

uint8_t List(uint32_t k) { return EmuMapRead8(kSlotList + k); }
uint8_t Work(uint32_t k) { return EmuMapRead8(kWorkCopy + k); }
void FillList() { for (uint32_t k = 0; k < kMembers; ++k) EmuMapWrite8(kSlotList + k, kEmpty); }

// Adds member i at its own position; the list comes out in member order.
void AddToWork(uint32_t i) {
    for (uint32_t k = 0; k < kMembers; ++k) EmuMapWrite8(kWorkCopy + k, kEmpty);
    for (uint32_t k = 0; k < kMembers; ++k) {
        const uint8_t v = List(k);
        // Only a member index has a work position: a stray entry would write past the copy
        // into the direct page's request bytes.
        if (v < kMembers) EmuMapWrite8(kWorkCopy + v, v);
    }
    EmuMapWrite8(kWorkCopy + i, i);
}

}  // namespace

extern "C" {

void BGfxFindPartyMember() {
    emu::LoadImm<16>(kY, 1);
    EmuMapWrite8(kCharacter, as::Operand(1) & 0x7F);
    EmuMapWrite8(kFound, 0);
    for (uint32_t x = 0; x < kMembers * as::kRecordSize; x += as::kRecordSize) {
        emu::Put<16>(kX, x);
        if (EmuMapRead8(as::kPartyRecord + x + as::kCharacterByte) == EmuMapRead8(kCharacter)) {
            emu::Sec();
            return;
        }
        EmuMapWrite8(kFound, EmuMapRead8(kFound) + 1);
    }
    emu::Put<16>(kX, kMembers * as::kRecordSize);
    emu::Clc();
}

void BGfxMarkPartyMember() {
    BGfxFindPartyMember();
    if (emu::Carry()) {
        const uint32_t i = EmuMapRead8(kFound);
        const uint32_t bit = 1u << i;
        EmuMapWrite8(kFound, bit);
        if (as::Operand(1) & 0x80) {
            EmuMapWrite8(kMenuClosedSet, EmuMapRead8(kMenuClosedSet) | bit);
            EmuMapWrite8(kCommandMenuByte + i, 0xFF);
        } else {
            EmuMapWrite8(kSecondSet, EmuMapRead8(kSecondSet) | bit);
        }
    }
    as::Advance(1);
}

void BGfxChangePartySlotList() {
    BGfxFindPartyMember();
    if (emu::Carry()) {
        const uint32_t i = EmuMapRead8(kFound);
        bool rebuild = false;
        if (!(as::Operand(1) & 0x80)) {
            bool listed = false;
            for (uint32_t k = 0; k < kMembers; ++k) listed = listed || List(k) == i;
            if (!listed) {
                AddToWork(i);
                rebuild = true;
            }
        } else {
            for (uint32_t k = 0; k < kMembers; ++k) EmuMapWrite8(kWorkCopy + k, List(k));
            for (uint32_t k = 0; k < kMembers; ++k)
                if (Work(k) == i) {
                    EmuMapWrite8(kWorkCopy + k, kEmpty);
                    rebuild = true;
                    break;
                }
        }
        if (rebuild) {
            FillList();
            uint32_t x = 0;
            for (uint32_t k = 0; k < kMembers; ++k)
                if (Work(k) < 0x80) EmuMapWrite8(kSlotList + x++, Work(k));
        }
    }
    as::Advance(1);
    for (uint32_t w = 0; w < kNameRowWords; ++w) EmuMapWrite16(kNameRows + 2 * w, kBlankNameCell);
    emu::LoadImm<16>(kA, 0);
}

}  // extern "C"
