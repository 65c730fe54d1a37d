// Battle display state shared by the battle display and the translated game code.
#include "render/battle_state.h"

#include <cstdlib>
#include <cstring>

#include "render/texture_slots.h"
#include "wram/battle.h"
#include "wram/render.h"

namespace {

// Keeps a few host-side battle values behind setters and getters, and reads per-combatant arrays
// in work RAM through one indexing helper. Some calls join the two: suppression moves status bits
// out of work RAM and back, a member flag lasts only while a status bit is set, and a monster
// offset is given out only while its gate byte is set. Suppression and latches keep the first
// value until they are released. The plain array readers do not check the combatant index, so
// their callers must pass a valid one.
constexpr int kMembers = 4;
constexpr int kMonsters = 6;
constexpr int kFirstMonster = 4, kLastMonster = 9;
constexpr int kFirstSheetSlot = 18;
constexpr uint16_t kSuppressedBits = 0x2002;

// Validity is kept apart from the value, because 0 is a value that can be latched.
struct StatusLatch {
    uint16_t value;
    uint8_t valid;
};
struct Suppression {
    uint8_t active;
    uint16_t saved;
};
struct Offset {
    int x, y;
};

int g_suppressedMember = -1;
int g_encounterCue = 0;
uint8_t g_memberFlags[kMembers] = {};
StatusLatch g_latches[2] = {};
Suppression g_suppressions[kMembers] = {};
Offset g_monsterOffsets[kMonsters] = {};
// The two battle picture selectors (-1 = none); every turn ends with both at none.
int g_pictureSelectors[2] = {-1, -1};

EmuWord Word(EmuWord first, int i) { return wram::ElementAt(first, i, 2); }

// The byte holds twice the combatant number, with 255 for none: 8 gives combatant 4.
int PairedCombatant(EmuByte first, int i) {
    const uint8_t b = wram::ElementAt(first, i, 2).Get();
    return b == 255 ? -1 : b / 2;
}

// Takes a combatant number, 4 to 9 for monsters. Active means bit 0 of the flags is set and bit
// 0x80 of the first status word is clear.
bool MonsterActive(int j) {
    return (Word(wram::kCombatantFlags.Word(), j).Get() & 1) != 0 && (Word(wram::kStatusWord1, j).Get() & 0x80) == 0;
}

}  // namespace

extern "C" {

void GfxSetSuppressedMember(int member) { g_suppressedMember = member; }

void GfxResetBattlePictureSelectors() { g_pictureSelectors[0] = g_pictureSelectors[1] = -1; }
int GfxGetSuppressedMember() { return g_suppressedMember; }

void GfxSuppressBattlerStatusBits(int member, int on) {
    // The unsigned cast turns a negative index into a huge one, so a single comparison rejects
    // both ends.
    if (static_cast<unsigned>(member) >= kMembers) return;
    Suppression& r = g_suppressions[member];
    const EmuWord w = Word(wram::kStatusSet1, member);
    if (on) {
        // A second save would read the bits already cleared and lose the real ones.
        if (r.active) return;
        const uint16_t value = w.Get();
        r.saved = value & kSuppressedBits;
        // 0xDFFD is the complement of kSuppressedBits; the two must change together, or bits would
        // be cleared without being saved.
        w.Set(value & 0xDFFD);
        r.active = 1;
    } else {
        if (!r.active) return;
        // The saved bits are merged in, so changes made meanwhile survive: 0x2012 is suppressed to
        // 0x0010, and if it becomes 0x0110 the result is 0x2112.
        w.Set(w.Get() | r.saved);
        r.active = 0;
    }
}

int GfxReadBattlerStatus(int which, int i) {
    if (which == 0) return Word(wram::kStatusWord1, i).Get();
    if (which == 1) return Word(wram::kStatusWord2, i).Get();
    return 0;
}

int GfxReadCombatantWord(int table, int i) {
    switch (table) {
    case 0: return Word(wram::kCombatantFlags.Word(), i).Get();
    case 1: return Word(wram::kUpdateRequest, i).Get();
    case 2: return Word(wram::kTurnFlags.Word(), i).Get();
    default: return 0;
    }
}

int GfxGetPairedCombatantA(int i) { return PairedCombatant(wram::kLinkedMonster, i); }
int GfxGetPairedCombatantB(int i) { return PairedCombatant(wram::kLinkedMember, i); }

int GfxFindMemberByCharacter(int c) {
    // Members' character bytes are 32 bytes apart, and the first match wins.
    for (int i = 0; i < kMembers; ++i)
        if (wram::ElementAt(wram::kMemberCharacter, i, 32).Get() == c) return i;
    return -1;
}

int GfxGetMemberCharacterNumber(int member) {
    if (static_cast<unsigned>(member) >= kMembers) return -1;
    const TextureSlot* s = GfxGetTextureSlot(kFirstSheetSlot + member);
    if (!s || !s->pixels) return -1;
    // One byte longer than the name and zeroed, so the text is terminated even when the name fills
    // its field.
    char name[sizeof s->fileName + 1] = {};
    std::memcpy(name, s->fileName, sizeof s->fileName);
    const char* at = std::strstr(name, "/char");
    if (!at) return -1;
    // Parsing stops at the first character that is not a hexadecimal digit: "/char1A.bmp" gives
    // 26.
    return static_cast<int>(std::strtol(at + 5, nullptr, 16));
}

void GfxSetMemberFlag(int member, int on) {
    if (member < 0) {
        for (uint8_t& f : g_memberFlags) f = on ? 1 : 0;
        return;
    }
    if (member < kMembers) g_memberFlags[member] = on ? 1 : 0;
}

int GfxGetMemberFlag(int member) {
    // Only the four members have a flag; a negative member changes and answers nothing.
    if (static_cast<unsigned>(member) >= kMembers) return 0;
    // Reading can change the flag: once the status bit is found clear the flag drops, and it stays
    // down until it is set again.
    if ((Word(wram::kStatusWord2, member).Get() & 0x2000) == 0) g_memberFlags[member] = 0;
    return g_memberFlags[member];
}

void GfxLatchStatus(int k, int value) {
    if (static_cast<unsigned>(k) >= 2) return;
    // The first value stays until the latch is cleared; later ones are ignored.
    if (g_latches[k].valid) return;
    g_latches[k] = {static_cast<uint16_t>(value), 1};
}

int GfxGetStatusLatch(int k) {
    if (static_cast<unsigned>(k) >= 2) return -1;
    // Values are 16 bits wide, so -1 cannot be confused with a latched one.
    return g_latches[k].valid ? g_latches[k].value : -1;
}

void GfxClearStatusLatch(int k) {
    if (k < 0) {
        g_latches[0].valid = g_latches[1].valid = 0;
        return;
    }
    if (k < 2) g_latches[k].valid = 0;
}

void GfxSetEncounterCue(int v) { g_encounterCue = v; }
int GfxGetEncounterCue() { return g_encounterCue; }

void GfxSetMonsterOffset(int n, int x, int y) {
    if (static_cast<unsigned>(n) >= kMonsters) return;
    g_monsterOffsets[n] = {x, y};
}

// Here n is the monster number 0 to 5, not the combatant number. While the gate byte is 0 the
// answer is 0, 0, but the stored offset is kept. Either pointer may be null.
void GfxGetMonsterOffset(int n, int* x, int* y) {
    Offset o{0, 0};
    if (static_cast<unsigned>(n) < kMonsters && wram::ElementAt(wram::kMonsterOffsetGate, n, 1).Get() != 0)
        o = g_monsterOffsets[n];
    if (x) *x = o.x;
    if (y) *y = o.y;
}

int GfxReadBattleFlag() { return wram::kBattleFlagByte.Get() & 1; }

int GfxIsOnlyActiveMonster(int n) {
    // The monster asked about must itself be active, so the answer is 0 when none are.
    if (n < kFirstMonster || n > kLastMonster || !MonsterActive(n)) return 0;
    for (int j = kFirstMonster; j <= kLastMonster; ++j)
        if (j != n && MonsterActive(j)) return 0;
    return 1;
}

}  // extern "C"
