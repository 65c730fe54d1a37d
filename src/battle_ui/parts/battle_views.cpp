// The battle as the touch command interface sees it: every answer is read afresh from the
// battle logic's work area (multi-byte values byte by byte, little-endian, through the
// memory map), so the interface can never show a stale copy.
#include "battle_ui/parts/battle_views.h"

#include <cstdlib>
#include <cstring>

#include "battle_ui/battle_cmd.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "sound/sound_bridge.h"
#include "wram/battle.h"

namespace {

// The battle work area as the interface reads it (the places the battle logic names in
// its own header are taken from there).
constexpr uint32_t kSlotHp = 0x02002EB5;  // + 32 slot: HP, max HP, MP, max MP words follow
// One record per party slot: slot 2's MP word lies at kSlotHp + 4 + 2 * 32. The status pairs and
// kSlotByteEC0 step by the same stride.
constexpr uint32_t kSlotRecordStride = 32;
constexpr uint32_t kStatusPairA = 0x02002EBD;  // and + 4
constexpr uint32_t kStatusPairB = 0x02002EBE;  // and + 4
constexpr uint32_t kSlotByteEC0 = 0x02002EC0;
constexpr uint32_t kMonsterMask = 0x02003A75;
constexpr uint32_t kMonsterExclusion = 0x02003A3A;
constexpr uint32_t kMonsterTargetMaskA = 0x02002F2F;
constexpr uint32_t kMonsterTargetMaskB = 0x02002F46;
constexpr uint32_t kMonsterGroupMask = 0x02002EAD;
constexpr uint32_t kMonsterIds = 0x02002001;
constexpr uint32_t kMonsterX = 0x02007FE3;
constexpr uint32_t kMonsterY = 0x02007FEF;
constexpr uint32_t kMonsterWidth = 0x02008103;
constexpr uint32_t kMonsterHeight = 0x02008104;
constexpr uint32_t kPartyX = 0x02008007;
constexpr uint32_t kPartyY = 0x0200800F;
constexpr uint32_t kCombatantFlags = 0x02003AA0;
constexpr uint32_t kStatusWord2 = 0x02003EE4;
constexpr uint32_t kStatusWord3 = 0x02003EF8;
constexpr uint32_t kCombatantPair = 0x02003BA4;
constexpr uint32_t kCombatantMp = 0x02003C08;
constexpr uint32_t kCommandLists = 0x0200202E;  // 12 per slot, 3 per entry
constexpr uint32_t kSubLists = 0x0200205E;      // 12 per slot, 3 per entry
constexpr uint32_t kSpellLists = 0x0200208E;    // 356 per slot, 4 per entry
// 89 entries of 4 bytes make the 356; kSpellEntries and this stride have to change together.
constexpr uint32_t kSpellListStride = 356;
constexpr int kSpellEntries = 89;
constexpr uint32_t kPendingIds = 0x02003344;
constexpr uint32_t kMemoryWords = 0x020033A8;
constexpr uint32_t kControlBytes = 0x020032B8;
constexpr uint32_t kSubGauges = 0x02002026;
constexpr uint32_t kByteTable261E = 0x0200261E;
constexpr uint32_t kBattleSide = 0x0200201F;
constexpr uint32_t kFormationNumber = 0x020011E0;
constexpr uint32_t kByte1CF6 = 0x02001CF6;
constexpr uint32_t kLearnedTechniques = 0x02001CF7;
constexpr uint32_t kBytes1860 = 0x02001860;
constexpr uint32_t kByte3EE2 = 0x02003EE2;
constexpr uint32_t kPendingTarget = 0x02003402;
constexpr uint32_t kPendingTargetSlot = 0x02003404;
constexpr uint32_t kPartyMask = 0x02003F2E;
constexpr uint32_t kCornerBlock = 0x0200E9C4;

// ROM tables.
constexpr uint32_t kSpellRecords = 0x0862BC34;
constexpr uint32_t kSpellRecordSize = 14;

constexpr int kItemEntries = 288;
constexpr int kItemEntrySize = 5;
// The hand entries lie directly behind the item list: 288 entries of 5 bytes end at 1440, and four
// first-hand entries of 5 bytes end at 1460.
constexpr uint32_t kFirstHandOffset = 1440;
constexpr uint32_t kSecondHandOffset = 1460;

// BCmdMonsterId returns the same value for a bad index, and the searches treat a monster place
// holding it as empty.
constexpr int kNoTarget = 0xFFFF;

bool SlotOk(int slot) { return slot >= 0 && slot < 4; }
bool MonsterOk(int m) { return m >= 0 && m < 6; }
bool CombatantOk(int n) { return n >= 0 && n < 10; }

// Makes the address sums unsigned. A negative index would wrap to a far address, so the range
// check has to come before it.
uint32_t U(int n) { return static_cast<uint32_t>(n); }
int Byte(uint32_t a) { return EmuMapRead8(a); }
int Word(uint32_t a) { return EmuMapRead16(a); }

int SlotWord(int slot, uint32_t offset) {
    return SlotOk(slot) ? Word(kSlotHp + offset + kSlotRecordStride * U(slot)) : 0;
}

// Bit b set in both bytes of a status pair.
bool PairBit(uint32_t base, int slot, int b) {
    if (!SlotOk(slot)) return false;
    const uint32_t a = base + kSlotRecordStride * U(slot);
    // A bit counts only when it is set in both the byte and the one 4 further on: 0x22 and 0x02
    // give bit 1 but not bit 5. CombatantPairBit below accepts the bit from either byte.
    return (Byte(a) & Byte(a + 4) & (1 << b)) != 0;
}

bool CombatantPairBit(int n, int b) {
    if (!CombatantOk(n)) return false;
    const uint32_t a = kCombatantPair + 2 * U(n);
    return ((Byte(a) | Byte(a + 1)) & (1 << b)) != 0;
}

// The default entry, handed out as a fresh copy each time (callers may write into it).
uint8_t* DefaultItemEntry() {
    // One static buffer serves every caller. Each call resets it, so whatever was written through
    // an earlier default pointer is lost, and two default entries held at once are the same
    // memory.
    static uint8_t entry[kItemEntrySize];
    const uint8_t fresh[kItemEntrySize] = {0xFF, 0, 0, 0, 0};
    std::memcpy(entry, fresh, sizeof entry);
    return entry;
}

uint8_t* WorkArea() { return EmuHostPtr(EmuGetWorkArea()); }

// Command info: icon kind and label message of commands 0-30 (240 is the New layout's
// party-change command).
struct CommandInfo {
    uint8_t icon;
    uint16_t label;
};
CommandInfo InfoOf(int c) {
    // Command 240 shares its label with command 0 and differs only in the icon, 8 instead of 0.
    if (c == 240) return {8, 6150};
    switch (c) {
        case 0: return {0, 6150};
        case 1: return {3, 6151};
        case 2: return {2, 6152};
        case 20: return {6, 6170};
        case 21: return {4, 6171};
        case 22: return {0, 6172};
        case 23: return {2, 6173};
        case 29: return {2, 6179};
        case 30: return {5, 6182};
        default: break;
    }
    // These commands share icon 1, and their label follows from the number: command 5 gives 6155.
    // Command 30 breaks that pattern with 6182, so it needs its own case above.
    if ((c >= 3 && c <= 19) || (c >= 24 && c <= 28)) return {1, static_cast<uint16_t>(6150 + c)};
    // An unknown command gives icon 0, which commands 0 and 22 also use; only the label 0 tells it
    // apart.
    return {0, 0};
}

bool StatusWord3Bit13(int n) { return (BCmdStatusWord3(n) & 0x2000) != 0; }

// No monster has the id, or the one that has it is out of targeting.
bool GuardAbsentOrOut(int guardId) {
    // Monster m is combatant m + 4, because the four party slots come first in the status words.
    // One matching monster without bit 13 is enough to answer false.
    for (int m = 0; m < 6; ++m)
        if (BCmdMonsterId(m) == guardId && !StatusWord3Bit13(m + 4)) return false;
    return true;
}

}  // namespace

// ---- party slots ---------------------------------------------------------------------------

extern "C" int BCmdSlotCharacter(int slot) { return SlotOk(slot) ? Byte(wram::kPartySlotId.address + 2 * U(slot)) : 255; }

int BCmdSlotHp(int slot) { return SlotWord(slot, 0); }
int BCmdSlotMaxHp(int slot) { return SlotWord(slot, 2); }
int BCmdSlotMp(int slot) { return SlotWord(slot, 4); }
int BCmdSlotMaxMp(int slot) { return SlotWord(slot, 6); }
int BCmdSlotGauge(int slot) { return SlotOk(slot) ? Word(wram::kTurnGauge.address + 2 * U(slot)) : 0; }
// The range check is needed here: BCmdSlotGauge returns 0 for a bad slot, which would otherwise
// look like a gauge still filling.
bool BCmdIsGaugeFilling(int slot) { return SlotOk(slot) && BCmdSlotGauge(slot) < 255; }
int BCmdSlotSubGauge(int slot) {
    return SlotOk(slot) && BCmdSlotCharacter(slot) == 0 ? Byte(kSubGauges + U(slot)) : 0;
}
bool BCmdIsSlotReady(int slot) { return SlotOk(slot) && (wram::kPartyCounted.Get() >> slot & 1) != 0; }

extern "C" void BCmdSetSlotReady(int slot, int ready) {
    if (!SlotOk(slot)) return;
    const uint32_t bit = 1u << slot;
    // The mask is read, changed in this slot's bit and written back, so the other slots keep their
    // state. With mask 0b0101, clearing slot 2 leaves 0b0001.
    const uint32_t mask = wram::kPartyCounted.Get();
    wram::kPartyCounted.Set(ready ? (mask | bit) : (mask & ~bit));
}

bool BCmdIsSlotStatusOut(int slot) {
    if (!SlotOk(slot)) return false;
    const int b = Byte(kStatusPairA + kSlotRecordStride * U(slot));
    // Only the first byte of the pair is read, unlike the PairBit tests below. Bit 7 decides, but
    // a byte of 0xFF doesn't count: 0x80 gives true, 0xFF false.
    return (b & 0x80) != 0 && b != 0xFF;
}
bool BCmdSlotStatusA1(int slot) { return PairBit(kStatusPairA, slot, 1); }
bool BCmdSlotStatusA5(int slot) { return PairBit(kStatusPairA, slot, 5); }
bool BCmdSlotStatusA6(int slot) { return PairBit(kStatusPairA, slot, 6); }
bool BCmdSlotStatusA7(int slot) { return PairBit(kStatusPairA, slot, 7); }
bool BCmdSlotStatusB3(int slot) { return PairBit(kStatusPairB, slot, 3); }
bool BCmdSlotStatusB4(int slot) { return PairBit(kStatusPairB, slot, 4); }
bool BCmdSlotStatusB5(int slot) { return PairBit(kStatusPairB, slot, 5); }
bool BCmdSlotStatusB7(int slot) { return PairBit(kStatusPairB, slot, 7); }
bool BCmdSlotByteEC0Is20(int slot) { return SlotOk(slot) && Byte(kSlotByteEC0 + kSlotRecordStride * U(slot)) == 0x20; }

BCmdEntry BCmdSlotCommandEntry(int slot, int e) {
    const int c = BCmdSlotCharacter(slot);
    // Character 255 covers both an empty slot and a slot outside 0-3, so the address sum below
    // always gets a valid slot.
    if (c == 255 || e < 0 || e > 6) return {};
    if (e < 4) {
        // Slot 1's entry 2 starts at 12 + 6 = 18 bytes into the lists. Its first byte is the
        // command, and the next two form the parameter, low byte first.
        const uint32_t a = kCommandLists + 12 * U(slot) + 3 * U(e);
        return {Byte(a), Byte(a + 1) | Byte(a + 2) << 8};
    }
    // Character 13 gets none of the entries 4-6, while characters above 13 lose only entry 6.
    // Entries 0-3 have already been answered, so this doesn't touch them.
    if (c >= 13 && (c == 13 || e == 6)) return {};
    static constexpr int kFixed[3] = {21, 20, 30};  // defend, change row, equip
    return {kFixed[e - 4], 0};
}

BCmdEntry BCmdSlotSubListEntry(int slot, int e) {
    if (!SlotOk(slot) || e < 0 || e >= 4) return {};
    const uint32_t a = kSubLists + 12 * U(slot) + 3 * U(e);
    const int id = Byte(a);
    int high = Byte(a + 2);
    // For these three ids the stored high byte is replaced: id 101 with a low byte of 5 gives 5 +
    // 256 * 0x2E = 11781, whatever the third byte holds.
    if (id == 101 || id == 103 || id == 116) high = 0x2E;
    return {id, Byte(a + 1) + 256 * high};
}

BCmdMagicEntry BCmdSlotMagicEntry(int slot, int spell) {
    // The neutral entry has 0xFF as its spell id, so callers can tell a miss by the first byte.
    const BCmdMagicEntry none = {0xFF, 0, 0, 0};
    if (!SlotOk(slot) || spell < 0 || spell > 255 || BCmdSlotStatusB3(slot)) return none;
    // With status A5 set in both bytes, spell 35 is the only one still looked up; status B3 above
    // rules out every spell.
    if (BCmdSlotStatusA5(slot) && spell != 35) return none;
    const uint32_t list = kSpellLists + kSpellListStride * U(slot);
    // The list is searched by id, since an entry's place doesn't follow from the spell number. The
    // first match wins.
    for (int i = 0; i < kSpellEntries; ++i) {
        const uint32_t a = list + 4 * U(i);
        if (Byte(a) == spell)
            return {static_cast<uint8_t>(Byte(a)), static_cast<uint8_t>(Byte(a + 1)), static_cast<uint8_t>(Byte(a + 2)),
                    static_cast<uint8_t>(Byte(a + 3))};
    }
    return none;
}

bool BCmdSlotHasPendingId(int slot, int id) {
    if (!SlotOk(slot)) return false;
    const int w = Word(kPendingIds + 2 * U(slot));
    // The low byte is the id and the high byte its value: 0x0523 is id 0x23 with value 5. The word
    // 0xFFFF means nothing is pending and is tested first, or id 255 would match it.
    return w != 0xFFFF && (w & 0xFF) == id;
}
int BCmdSlotPendingValue(int slot, int id) {
    // 255 is returned when the id isn't pending, but a stored value of 255 looks the same;
    // BCmdSlotHasPendingId tells the two apart.
    return BCmdSlotHasPendingId(slot, id) ? Word(kPendingIds + 2 * U(slot)) >> 8 : 255;
}

namespace {
bool HasMemoryWord(int slot) {
    // Only characters 11 and 12 use the memory word. A bad slot gives character 255 and so fails
    // here too, which keeps the address sums in the two callers within range.
    const int c = BCmdSlotCharacter(slot);
    return c == 11 || c == 12;
}
}  // namespace

bool BCmdSlotMemoryFlag(int slot) {
    // Two conditions have to hold: a word other than 0xFFFF, and bit 8 of the slot's status word
    // 3. Clearing the word to 0xFFFF is thus enough to make this false.
    if (!HasMemoryWord(slot) || Word(kMemoryWords + 2 * U(slot)) == 0xFFFF) return false;
    return (BCmdStatusWord3(slot) & 0x100) != 0;
}
bool BCmdClearSlotMemoryWord(int slot) {
    if (HasMemoryWord(slot)) EmuMapWrite16(kMemoryWords + 2 * U(slot), 0xFFFF);
    // The result is true even when the slot has no such word and nothing was written, so it says
    // nothing about whether a word was cleared.
    return true;
}
int BCmdSlotControlByte(int slot) { return SlotOk(slot) ? Byte(kControlBytes + 2 * U(slot)) : 255; }
int BCmdTableByte261E(int n) { return n >= 0 && n < 256 ? Byte(kByteTable261E + U(n)) : 255; }
BCmdPoint BCmdPartyPosition(int slot) {
    if (!SlotOk(slot)) return {};
    return {Byte(kPartyX + 2 * U(slot)), Byte(kPartyY + 2 * U(slot))};
}
bool BCmdIsPartyNotMasked(int slot) { return SlotOk(slot) && (Byte(kPartyMask) >> slot & 1) == 0; }

extern "C" uint8_t* BCmdHandItemA(int member) {
    // For a valid member the pointer leads into the live work area, so writing through it changes
    // the game's own entry. Otherwise it is the shared default buffer, where a write lasts only
    // until the next default is handed out.
    return SlotOk(member) ? WorkArea() + kFirstHandOffset + kItemEntrySize * U(member) : DefaultItemEntry();
}
extern "C" uint8_t* BCmdHandItemB(int member) {
    return SlotOk(member) ? WorkArea() + kSecondHandOffset + kItemEntrySize * U(member) : DefaultItemEntry();
}

// ---- combatants and monsters -----------------------------------------------------------------

int BCmdCombatantFlags(int n) { return CombatantOk(n) ? Word(kCombatantFlags + 2 * U(n)) : 0; }
// A bad combatant has the word 0 and so fails every bit test; the range check on bit keeps the
// shift within the 16-bit word.
bool BCmdTestCombatantFlag(int n, int bit) { return bit >= 0 && bit <= 15 && (BCmdCombatantFlags(n) >> bit & 1) != 0; }
// CombatantOk is tested separately because the neutral word 0 would otherwise make a bad index
// look like a combatant whose flag is clear.
bool BCmdIsCombatantFlag1Clear(int n) { return CombatantOk(n) && (BCmdCombatantFlags(n) & 2) == 0; }
int BCmdStatusWord2(int n) { return CombatantOk(n) ? Word(kStatusWord2 + 2 * U(n)) : 0; }
bool BCmdTestStatusWord2(int n, int bit) { return bit >= 0 && bit <= 15 && (BCmdStatusWord2(n) >> bit & 1) != 0; }
extern "C" int BCmdTestStatusWord2Bit13(int n) { return BCmdTestStatusWord2(n, 13) ? 1 : 0; }
extern "C" int BCmdTestStatusWord2Bit1(int n) { return BCmdTestStatusWord2(n, 1) ? 1 : 0; }
int BCmdStatusWord3(int n) { return CombatantOk(n) ? Word(kStatusWord3 + 2 * U(n)) : 0; }
bool BCmdStatusWord3Bit0(int n) { return (BCmdStatusWord3(n) & 1) != 0; }
int BCmdCombatantMp(int n) { return CombatantOk(n) ? Word(kCombatantMp + 2 * U(n)) : 0; }
bool BCmdCombatantPairBit1(int n) { return CombatantPairBit(n, 1); }
bool BCmdCombatantPairBit7(int n) { return CombatantPairBit(n, 7); }

int BCmdMonsterId(int m) { return MonsterOk(m) ? Word(kMonsterIds + 2 * U(m)) : kNoTarget; }
BCmdPoint BCmdMonsterPosition(int m) {
    if (!MonsterOk(m)) return {};
    return {Byte(kMonsterX + 2 * U(m)), Byte(kMonsterY + 2 * U(m))};
}
BCmdPoint BCmdMonsterSize(int m) {
    if (!MonsterOk(m)) return {};
    // The stored sizes count units of 8 pixels: a width byte of 4 gives 32.
    return {8 * Byte(kMonsterWidth + 2 * U(m)), 8 * Byte(kMonsterHeight + 2 * U(m))};
}
bool BCmdIsMonsterExcluded(int m) { return MonsterOk(m) && (Byte(kMonsterExclusion) >> m & 1) != 0; }
bool BCmdMonsterGroup(int m) { return MonsterOk(m) && (Byte(kMonsterGroupMask) >> m & 1) != 0; }

bool BCmdFormationTargetRule(int m) {
    if (!MonsterOk(m)) return false;
    const int formation = Word(kFormationNumber);
    const int id = BCmdMonsterId(m);
    // Two formations protect a monster while its guard stands.
    if (formation == 0x1B0 && id == 0x100) return GuardAbsentOrOut(0x134);
    // In formation 0x273, monster 0x195 fails the rule while a monster 0x194 is present without
    // bit 13 in its status word 3. When that guard is gone or has the bit, the rule passes.
    if (formation == 0x273 && id == 0x195) return GuardAbsentOrOut(0x194);
    return true;
}

bool BCmdIsMonsterTargetable(int m) {
    // The index check has to stay first, since the shift by m below relies on it. Empty and
    // excluded places drop out before the combatant words are looked at.
    if (!MonsterOk(m) || BCmdMonsterId(m) == kNoTarget || BCmdIsMonsterExcluded(m)) return false;
    if (!BCmdTestCombatantFlag(m + 4, 0) || StatusWord3Bit13(m + 4)) return false;
    // The monster's bit has to be set in both masks: masks 0x07 and 0x05 leave only monsters 0 and
    // 2.
    if ((Byte(kMonsterTargetMaskA) & Byte(kMonsterTargetMaskB) & (1 << m)) == 0) return false;
    return BCmdFormationTargetRule(m);
}

bool BCmdIsPartyTargetable(int slot, bool checkWord3) {
    // Stays false for an empty or bad slot, so the word 3 test at the end can't turn such a slot
    // into a target.
    bool status = false;
    if (BCmdSlotCharacter(slot) != 255) {
        // Being ready with flag 0 set is one way in; any of the statuses A6, A7 and A1 also
        // suffices, even for a slot that isn't ready.
        status = (BCmdIsSlotReady(slot) && BCmdTestCombatantFlag(slot, 0)) || BCmdSlotStatusA6(slot) ||
                 BCmdSlotStatusA7(slot) || BCmdSlotStatusA1(slot);
    }
    return checkWord3 ? status && !StatusWord3Bit13(slot) : status;
}

bool BCmdIsFallenTarget(int slot) {
    // Flag 0 is set but the slot isn't ready, and none of the three statuses applies. The same
    // slot can therefore never pass BCmdIsPartyTargetable as well.
    return BCmdSlotCharacter(slot) != 255 && !BCmdIsSlotReady(slot) && BCmdTestCombatantFlag(slot, 0) &&
           !BCmdSlotStatusA6(slot) && !BCmdSlotStatusA7(slot) && !BCmdSlotStatusA1(slot) && !StatusWord3Bit13(slot);
}

int BCmdNearestMonsterTarget() {
    // Distance is measured from x 240 when the side byte is 0, and from x 0 otherwise. On side 0,
    // monsters at x 40 and 60 are 200 and 180 away, so the second is chosen.
    const int reference = Byte(kBattleSide) == 0 ? 240 : 0;
    int best = kNoTarget, bestDistance = 0;
    for (int m = 0; m < 6; ++m) {
        if (!BCmdIsMonsterTargetable(m)) continue;
        const int d = std::abs(BCmdMonsterPosition(m).x - reference);
        // The first candidate is taken whatever its distance, so the starting 0 never takes part
        // in a comparison. On a tie the lower monster number stays.
        if (best == kNoTarget || d < bestDistance) best = m, bestDistance = d;
    }
    return best;
}

// Looser than BCmdIsMonsterTargetable: a monster only has to be there and not excluded. Its flags,
// the target masks and the formation rule aren't asked.
int BCmdFirstMonsterTarget() {
    for (int m = 0; m < 6; ++m)
        if (BCmdMonsterId(m) != kNoTarget && !BCmdIsMonsterExcluded(m)) return m;
    return kNoTarget;
}

int BCmdFirstMonsterInMask() {
    // Only the six low bits stand for monsters, so a mask with nothing but bits 6 and 7 gives
    // kNoTarget.
    const int mask = Byte(kMonsterMask) & 0x3F;
    for (int m = 0; m < 6; ++m)
        if (mask >> m & 1) return m;
    return kNoTarget;
}

// Takes the lowest occupied slot that isn't ready and isn't out by status; BCmdDefaultPartyTarget
// below is the same search without the ready test.
int BCmdFirstFreePartyTarget() {
    for (int s = 0; s < 4; ++s)
        if (BCmdSlotCharacter(s) != 255 && !BCmdIsSlotStatusOut(s) && !BCmdIsSlotReady(s)) return s;
    return kNoTarget;
}

int BCmdDefaultPartyTarget() {
    for (int s = 0; s < 4; ++s)
        if (BCmdSlotCharacter(s) != 255 && !BCmdIsSlotStatusOut(s)) return s;
    return kNoTarget;
}

BCmdPoint BCmdScreenPoint(int x, int y) { return {x, y}; }

void BCmdMonsterCursorAnchor(int w, int h, int& x, int& y) {
    // x and y are changed in place. The shift drops any part of a unit of 8 before the size is
    // halved: widths 32 and 35 both move x by 16 + 8 = 24, and a height of 32 moves y by 16 + 31 =
    // 47.
    x -= (w >> 3) * 4 + 8;
    y -= (h >> 3) * 4 + 31;
}

void BCmdDecodeTargetByte(int t, BCmdTargetRule& out) {
    // Bytes 0 and 2 are set apart first and get rule 5 and kind 5. Of the rest, a byte with bit 0
    // set and bit 1 clear gets rule 3; the others get 4 if bit 7 is set, else the value of bit 6.
    const bool zeroOrTwo = t == 0 || t == 2;
    if (zeroOrTwo) out.rule = 5;
    else if ((t & 2) != 0 || (t & 1) == 0) out.rule = (t & 0x80) != 0 ? 4 : (t >> 6 & 1);
    else out.rule = 3;
    // Worked example: 0x43 has bits 6, 1 and 0, so its rule is 1 and its kind 1; bit 5 is missing,
    // so selectAll is 0, and with bits 2 and 3 clear the scope is 0.
    out.kind = (t & 0x40) != 0 ? 1 : (zeroOrTwo ? 5 : 0);
    out.selectAll = (t & 0x21) == 0x21 ? 1 : 0;
    // Bits 2 and 3 together give scope 2, bit 3 alone scope 1: 0x6A ends with scope 1. The byte 4
    // exactly gives scope 3 and overwrites the rule and kind found above, so this has to run last.
    if ((t & 0x0C) == 0x0C) out.scope = 2;
    else if ((t & 0x08) != 0) out.scope = 1;
    else if (t == 4) out.scope = 3, out.rule = 3, out.kind = 3;
    else out.scope = 0;
}

BCmdPoint BCmdPartyCursorOffset() { return {24, 26}; }

// ---- the battle as a whole -----------------------------------------------------------------

int BCmdFormationSide() { return Byte(kBattleSide); }

bool BCmdMustResetAutoBattle() {
    // Battles whose music marks them as scripted keep the auto-battle setting.
    static constexpr int kKeepMusic[8] = {0x24, 0x59, 0x5A, 0x60, 0x0D, 0x1A, 0x28, 0x19};
    const int music = SndGetCurrentMusic();
    for (int id : kKeepMusic)
        if (music == id) return false;
    // Any one of the four timers still running also keeps the setting, whatever music is playing.
    for (int n = 0; n < 4; ++n)
        if (MenuIsTimerActive(n)) return false;
    return true;
}

bool BCmdIsSpecialFormation() {
    static constexpr int kSpecial[9] = {0x181, 0x182, 0x185, 0x186, 0x188, 0x189, 0x1BF, 0x1C0, 0x1E5};
    // The number is compared as a full word, since every value in the table is above 255.
    const int f = Word(kFormationNumber);
    for (int s : kSpecial)
        if (f == s) return true;
    return false;
}

bool BCmdIsCornerBlocked() { return Byte(kCornerBlock) != 0; }

int BCmdLearnedTechniqueCount() {
    // Only the unbroken run of set bits from bit 0 counts: 0b00000111 gives 3, and 0b00001011
    // gives 2 because bit 2 is missing. The limit of 8 ends the loop when all bits are set.
    const int bits = Byte(kLearnedTechniques);
    int n = 0;
    while (n < 8 && (bits >> n & 1)) ++n;
    return n;
}

bool BCmdIsByte1CF6High() { return Byte(kByte1CF6) >= 16; }
bool BCmdAnyByte1860() { return Byte(kBytes1860) != 0 || Byte(kBytes1860 + 1) != 0 || Byte(kBytes1860 + 2) != 0; }
bool BCmdIsByte3EE2Set() { return Byte(kByte3EE2) != 0xFF; }
bool BCmdIsPendingTargetSlot(int slot) {
    // The stored slot is doubled, so slot 3 matches a byte of 6. A pending target of 0xFF means
    // there is none, and then no slot matches.
    return SlotOk(slot) && Byte(kPendingTargetSlot) == 2 * slot && Byte(kPendingTarget) != 0xFF;
}
bool BCmdIsBattleGfxIdle() { return BattleGfxBusyWord == 0; }

// ---- items, spells, messages ---------------------------------------------------------------

const uint8_t* BCmdItemEntry(int n) {
    // The result is read-only for callers, yet it isn't a snapshot: it points into the live list,
    // or at the shared default buffer.
    if (n < 0 || n >= kItemEntries) return DefaultItemEntry();
    return WorkArea() + kItemEntrySize * U(n);
}

const uint8_t* BCmdFindItem(int id) {
    const uint8_t* list = WorkArea();
    // The first entry in list order wins. A miss gives the default entry, recognisable by its
    // first byte 0xFF.
    for (int n = 0; n < kItemEntries; ++n)
        if (list[kItemEntrySize * n] == id) return list + kItemEntrySize * n;
    return DefaultItemEntry();
}

extern "C" uint8_t* BCmdFindItemEntry(uint8_t* record, int key) {
    // The record needs room for 5 bytes. The caller gets its own copy, which a later reset of the
    // shared default entry can't change.
    std::memcpy(record, BCmdFindItem(key), kItemEntrySize);
    return record;
}

// Bit 7 of the fourth byte stands for 256: a first byte of 0x12 gives 18 without it and 274 with
// it.
int BCmdItemId(const uint8_t* entry) { return entry[0] + ((entry[3] & 0x80) != 0 ? 256 : 0); }

BCmdSpellRecordBytes BCmdSpellRecord(int id) {
    BCmdSpellRecordBytes r{};
    // An id outside 0-255 gives 14 zero bytes. Otherwise the record is copied from id * 14, so id
    // 2 starts 28 bytes into the table.
    if (id < 0 || id > 255) return r;
    for (uint32_t i = 0; i < kSpellRecordSize; ++i)
        r[i] = static_cast<uint8_t>(Byte(kSpellRecords + kSpellRecordSize * U(id) + i));
    return r;
}

int BCmdCommandLabelMessage(int command) { return InfoOf(command).label; }
int BCmdCommandIconKind(int command) { return InfoOf(command).icon; }
// These bases are the lower bounds that BCmdMessageKind tests, so the two have to change together.
int BCmdKind1MessageId(int a) { return 6086 + a; }
int BCmdKind2MessageId(int a) { return 6844 + a; }
int BCmdKind4MessageId(int a) { return 6472 + a; }
int BCmdKind4IconKind(int) { return 7; }

int BCmdMessageKind(int id) {
    if (id >= 6844 && id <= 7266) return 2;
    // Kind 1 covers 64 messages, arguments 0-63. The next number, 6150, is already a command
    // label, and those fall through to kind 0.
    if (id >= 6086 && id <= 6149) return 1;
    if (id >= 6472 && id <= 6770) return 4;
    return 0;
}

int BCmdCommand29TargetByte(int, int n) {
    static constexpr uint8_t kTargets[8] = {0x43, 0x43, 0x43, 0x6A, 0x03, 0x6A, 0x43, 0x43};
    // The slot isn't used, and n picks from the second half of the table: n = 1 reads kTargets[5],
    // which is 0x6A. Outside 0-3 the byte is 0, which BCmdDecodeTargetByte turns into rule 5 and
    // kind 5.
    return n >= 0 && n < 4 ? kTargets[n + 4] : 0;
}
