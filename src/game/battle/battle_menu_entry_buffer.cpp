// The entry buffer of the two item-selection lists (states 45 and 48): filled from the
// battle item list in four chunks, one a battle frame, then the list window opens in four
// bands (states 43 and 46).
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_commands.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace {

constexpr uint32_t kRecordBytes = 5;
constexpr uint32_t kEntryBytes = 3;
constexpr uint32_t kEmptyEntry = 0xFF;
constexpr uint32_t kOpeningStep = 4;
constexpr uint32_t kOpeningStarted = 0x80;
// Read limits of the four chunks: records 0-63, 64-127, 128-191 and 192-287.
constexpr uint32_t kChunkLimits[kOpeningStep] = {320, 640, 960, 1440};

struct BufferList {
    uint8_t mask;   // the flag bit of the records the list shows
    uint32_t tops;  // the list's remembered scroll tops
    uint8_t mode, script;
};
constexpr BufferList kBufferLists[2] = {
    {0x20, wram::kLongBufferTops, 29, 14},
    {0x40, wram::kShortBufferTops, 32, 15},
};

// The buffer holds 256 entries, fewer than the 288 records: the records past the 256th
// that carry the bit are left out.
void CopyItemRecords(uint32_t limit) {
    const uint32_t mask = wram::kEntryBufferMask.Get();
    uint32_t x = wram::kEntryBufferWrite.Get();
    uint32_t y = wram::kEntryBufferRead.Get();
    uint32_t leftOut = 0;
    for (; y + kRecordBytes <= limit; y += kRecordBytes) {
        const uint32_t record = EmuGetWorkArea() + y;
        if ((EmuRead8(record + 1, 0) & mask) == 0) continue;
        if (x + kEntryBytes > wram::kEntryBufferBytes) {
            ++leftOut;
            continue;
        }
        const uint32_t entry = wram::kBMenuEntryBuffer + x;
        EmuMapWrite8(entry, EmuRead8(record, 0));
        EmuMapWrite8(entry + 1, EmuRead8(record + 3, 0));
        EmuMapWrite8(entry + 2, EmuRead8(record + 2, 0));
        x += kEntryBytes;
    }
    if (leftOut != 0) {
        static bool said = false;
        btl::LogOnce(said, "battle entry buffer: more than 256 items fit the list; the rest are left out");
    }
    wram::kEntryBufferWrite.Set(x);
    wram::kEntryBufferRead.Set(y);
    EmuSetX(x);
}

void EmptyRestOfBuffer() {
    for (uint32_t x = EmuGetX(); x + kEntryBytes <= wram::kEntryBufferBytes; x += kEntryBytes) {
        EmuMapWrite8(wram::kBMenuEntryBuffer + x, kEmptyEntry);
        EmuMapWrite8(wram::kBMenuEntryBuffer + x + 1, 0);
    }
}

void OpenWindow(const BufferList& list) {
    if ((wram::kListOpenStep.Get() & kOpeningStarted) == 0) {
        BMenuFillTilemap();
        wram::kListNextRow.Set(EmuMapRead8(list.tops + wram::kBattleSlotByte.Word().Get()));
        wram::kListOpenStep.Set(kOpeningStarted);
    }
    emu::LoadImm<16>(emu::kA, wram::kListNextRow.Get());
    BMenuDrawLongListRow();
    BMenuAdvanceWindowOpening();
    if (!emu::Carry()) return;
    wram::kEntryBufferStep.Set(0);
    wram::kBMenuWindowMode.Set(list.mode);
    emu::LoadImm<8>(emu::kA, list.script);
    BMenuLoadStateScript();
}

}  // namespace

extern "C" void BMenuFilterItemChunk() {
    CopyItemRecords(EmuGetX());
    wram::kEntryBufferStep.Set(wram::kEntryBufferStep.Get() + 1);
}

void BMenuStepEntryBufferList(uint32_t entry) {
    const BufferList& list = kBufferLists[entry & 1];
    const uint32_t step = EmuGetX() / 2;
    if (step > kOpeningStep) {
        // Only a damaged step byte gets here: the build starts again.
        static bool said = false;
        btl::LogOnce(said, "battle entry buffer: step past the opening; the build starts again");
        wram::kEntryBufferStep.Set(0);
        return;
    }
    if (step == kOpeningStep) return OpenWindow(list);
    if (step == 0) {
        wram::kEntryBufferMask.Set(list.mask);
        wram::kEntryBufferWrite.Set(0);
        wram::kEntryBufferRead.Set(0);
    }
    EmuSetX(kChunkLimits[step]);
    BMenuFilterItemChunk();
    if (step == kOpeningStep - 1) EmptyRestOfBuffer();
}
