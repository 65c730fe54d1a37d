#include "game/events/event_hooks.h"

#include <cstdio>
#include <initializer_list>

#include "game/objects/party_objects.h"
#include "machine/bank.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/palette_queue.h"
#include "screens/field_win.h"
#include "ui/mes_line_buffer.h"
#include "wram/sound.h"

namespace {

constexpr uint32_t kScriptBase = 0xFA0000;
constexpr uint32_t kBranchSubroutine = 0x087E928C;  // $FE928C, in the port script area
constexpr uint8_t kMoveParty = 0x7E;                // event command: move the party to (x, y)
constexpr int kFirstMessage = 2985, kLastMessage = 3018;
// A message that never reports its end would hold the game here for good; no message of
// the run comes near this many steps.
constexpr int kMessageStepLimit = 1 << 20;

// ---- party placement --------------------------------------------------------------------

struct Tile {
    uint32_t x, y;
};

uint32_t RecordAddress(uint32_t record) { return wram::kFieldObjectRecords + wram::kFieldObjectRecordSize * record; }

// A tile on which the leader of another party than the current one stands.
bool TileTaken(Tile t) {
    const uint32_t current = wram::kCurrentParty.Get();
    for (uint32_t i = 0; i < 4; ++i) {
        if (i + 1 == current) continue;
        const int leader = EmuFindPartyLeader(i);
        if (leader < 0) continue;
        const uint32_t rec = RecordAddress(static_cast<uint32_t>(leader));
        if (uint32_t{EmuMapRead16(rec + 3)} >> 4 == t.x && uint32_t{EmuMapRead16(rec + 6)} >> 4 == t.y) return true;
    }
    return false;
}

void WriteMove(uint32_t scriptPointer, Tile t) {
    const uint32_t at = EmuLong24ToAddress(scriptPointer);
    EmuMapWrite8(at, kMoveParty);
    EmuMapWrite8(at + 1, t.x);
    EmuMapWrite8(at + 2, t.y);
}

// The first free candidate; with all three taken the script's own command stays.
void PlaceAtFirstFree(uint32_t scriptPointer, Tile a, Tile b, Tile c) {
    for (Tile t : {a, b, c}) {
        if (!TileTaken(t)) {
            WriteMove(scriptPointer, t);
            return;
        }
    }
}

// ---- the hooks ----------------------------------------------------------------------------

void HookSoundCommand(uint32_t) {
    wram::kSoundCommand.Set(0x18);
    wram::kSoundArgument1.Set(0x6A);
    wram::kSoundArgument2.Set(0x80);
    EmuPostSoundCommand();
}

void HookKeepSceneBit(uint32_t) { wram::kSceneFlagWord.Set(wram::kSceneFlagWord.Get() & 0x4000); }

void HookFlagBranchA(uint32_t) { EmuWriteFlagBranch(0x007E2652); }
void HookFlagBranchB(uint32_t) { EmuWriteFlagBranch(0x007E26E1); }

void HookSheetPaletteRange(uint32_t) { GfxQueueSheetPaletteRangeEffect(4, 7, 3, 96, 112); }

void HookPlaceRow7(uint32_t scriptPointer) {
    // At most three other leaders stand in the row, so this ends within four tiles.
    Tile t{21, 7};
    while (TileTaken(t)) ++t.x;
    WriteMove(scriptPointer, t);
}

void HookPlaceRow5(uint32_t scriptPointer) { PlaceAtFirstFree(scriptPointer, {25, 5}, {26, 5}, {24, 5}); }

void HookPlaceRow11(uint32_t scriptPointer) { PlaceAtFirstFree(scriptPointer, {14, 11}, {15, 11}, {13, 11}); }

void HookPlaceColumn13(uint32_t scriptPointer) {
    for (Tile t : {Tile{15, 12}, Tile{16, 12}}) {
        if (!TileTaken(t)) {
            WriteMove(scriptPointer, t);
            return;
        }
    }
    Tile t{13, 12};
    while (TileTaken(t)) --t.y;
    WriteMove(scriptPointer, t);
}

void HookMessageRun(uint32_t) {
    UiSetTextTextureBuildFlag(0);
    for (int id = kFirstMessage; id <= kLastMessage; ++id) {
        UiMesWindowOpen(id, 0, 0, 1);
        UiFieldWinResetPages();
        int steps = 0;
        while (UiMesWindowUpdate(1) == 1) {
            if (++steps >= kMessageStepLimit) {
                std::fprintf(stderr, "[emu] message %d did not end after %d steps; going on\n", id, steps);
                break;
            }
        }
    }
}

void HookTextTextureOn(uint32_t) { UiSetTextTextureBuildFlag(1); }

void HookActivePartyFromSlot(uint32_t) {
    const uint32_t r = wram::kPartyObjectSlot0.Get();
    const uint32_t q = EmuMapRead8(wram::kFieldObjectRecords + r) & 3;
    if (q == wram::kCurrentParty.Get()) return;
    wram::kCurrentParty.Set(q - 1);  // the party switch steps it on to q
    ObjSwitchActiveParty();
    wram::kActiveLeader.Set(r);
}

void HookClearStateBits(uint32_t) { wram::kEventStateWord.Set(wram::kEventStateWord.Get() & 0xFFF9); }

}  // namespace

// Constant: the filter below is computed from it when the program is built.
constexpr EmuHookEntry EmuHookTable[kEmuHookCount] = {
    {0x007E6E54, HookSoundCommand},        // $FE6E54
    {0x007B78DF, HookKeepSceneBit},        // $FB78DF
    {0x007E2652, HookFlagBranchA},         // $FE2652
    {0x007E26E1, HookFlagBranchB},         // $FE26E1
    {0x007DFCF3, HookSheetPaletteRange},   // $FDFCF3
    {0x007CCBA5, HookPlaceRow7},           // $FCCBA5
    {0x007CC8F9, HookPlaceRow5},           // $FCC8F9
    {0x007CAACC, HookPlaceRow11},          // $FCAACC
    {0x007CCB7D, HookPlaceColumn13},       // $FCCB7D
    {0x007DE558, HookMessageRun},          // $FDE558
    {0x007DEF63, HookTextTextureOn},       // $FDEF63
    {0x007D39FB, HookActivePartyFromSlot}, // $FD39FB
    {0x007A51C0, HookClearStateBits},      // $FA51C0
    {0x007DD045, HookClearStateBits},      // $FDD045
};

namespace {

constexpr bool TableMatchesPositions() {
    for (uint32_t i = 0; i < kEmuHookCount; ++i)
        if (EmuHookTable[i].romOffset != kEmuHookPositions[i]) return false;
    return true;
}
static_assert(TableMatchesPositions(), "the hook table and the list of bound positions differ");

constexpr uint32_t kHostPageBank = 0x7D;
constexpr uint32_t kFirstRomBank = 0x80;

}  // namespace

void EmuDispatchHooks(uint32_t scriptPointer) {
    if (scriptPointer == kScriptBase) return;
    const uint32_t bank = (scriptPointer >> 16) & 0xFF;
    uintptr_t romOffset;
    if (bank >= kFirstRomBank) {
        // Banks 0x80-0xFF are the ROM image, 64 KB each: the position is its offset there.
        romOffset = (scriptPointer & 0xFFFFFF) - (kFirstRomBank << 16);
    } else if (bank != kHostPageBank) {
        return;  // work RAM: no script position of the image
    } else {
        // The position is the script's place in memory: a pointer through the host page may
        // name the image by its raw address as well as by its emulated one.
        const uint8_t* place = EmuResolve(EmuLong24ToAddress(scriptPointer & 0xFFFFFF));
        if (place == nullptr) return;
        romOffset = reinterpret_cast<uintptr_t>(place) - reinterpret_cast<uintptr_t>(EmuMemory::Rom());
        if (romOffset >= kEmuRomSize) return;  // only script positions in the ROM image are bound
    }
    if (!kEmuHookFilter.MayHold(static_cast<uint32_t>(romOffset))) return;
    for (const EmuHookEntry& e : EmuHookTable)
        if (e.romOffset == romOffset) e.routine(scriptPointer);
}

int EmuFindPartyLeader(uint32_t partyIndex) {
    int best = -1;
    uint32_t bestOrder = 4;
    for (uint32_t r = 0; r < wram::kCharacterRecords; ++r) {
        const uint32_t party = EmuMapRead8(RecordAddress(r));
        if ((party & 0xC0) != 0xC0 || (party & 7) != partyIndex + 1) continue;
        const uint32_t order = (party >> 3) & 3;
        if (order < bestOrder) {
            bestOrder = order;
            best = static_cast<int>(r);
        }
    }
    return best;
}

void EmuWriteFlagBranch(uint32_t romOffset) {
    struct Case {
        uint8_t atHook[5];
        uint8_t subroutine[18];
    };
    // Case 0 plays the scene directly; cases 1-3 call the subroutine at $FE928C
    // (0xB2 with the script offset 0x04928C) and go on with command 0x91.
    static constexpr Case kCases[4] = {
        {{0x31, 0x83, 0xC2, 0x82, 0xFF}, {0xFE}},
        {{0xB2, 0x8C, 0x92, 0x04, 0x91},
         {0x31, 0x84, 0xC2, 0x82, 0x81, 0xFF, 0x10, 0x82, 0xCE, 0xFF, 0x31, 0x83, 0xC2, 0x82, 0xFF, 0xFE, 0x00, 0x00}},
        {{0xB2, 0x8C, 0x92, 0x04, 0x91},
         {0x31, 0x85, 0xC2, 0x83, 0x8A, 0x81, 0xFF, 0x10, 0x82, 0xCE, 0xFF, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {{0xB2, 0x8C, 0x92, 0x04, 0x91},
         {0x31, 0x86, 0xC2, 0x80, 0x87, 0x86, 0x81, 0xFF, 0x10, 0x82, 0xCE, 0xFF, 0x31, 0x83, 0xC2, 0x82, 0xFF, 0xFE}},
    };
    const uint32_t f = wram::kEventFlags432.Get();
    const Case& c = kCases[(f & 8) ? 3 : (f & 4) ? 2 : (f & 2) ? 1 : 0];
    const uint32_t at = kEmuRomBase + romOffset;
    for (uint32_t i = 0; i < 5; ++i) EmuMapWrite8(at + i, c.atHook[i]);
    for (uint32_t i = 0; i < 18; ++i) EmuMapWrite8(kBranchSubroutine + i, c.subroutine[i]);
}
