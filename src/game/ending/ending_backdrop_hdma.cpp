// Line-DMA set-ups, flat-view scaling and the perspective latch of the ending.
#include "game/ending/ending_backdrop_hdma.h"

#include <cstdint>

#include "bridges/screen_setup.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/ending.h"

using namespace wram::end;

namespace {

// Prepares the line-DMA channels and matrix words behind the ending's mode-7 views. The set-ups
// fill channel registers and then mark the channels in a shared shadow word; they reuse channel
// numbers, so the perspective set-up replaces what the other two put in channels 1 and 4 to 7. For
// the flat view, the zoom task changes the matrix and scroll words through the two scale steps.
// For the perspective view, the tables must be built before their top line is latched into the
// same matrix words.
struct Channel {
    uint32_t number, control, port, table, tableBank, indirectBank;
};

// A channel's registers start at 16 times its number, so channel 4 sits at +0x40. Offsets 5 and 6
// are not written.
void SetUp(const Channel& c) {
    const uint32_t at = kEmuDmaChannels + 16 * c.number;
    EmuMapWrite8(at + 0, c.control);
    EmuMapWrite8(at + 1, c.port);
    EmuMapWrite16(at + 2, c.table);
    EmuMapWrite8(at + 4, c.tableBank);
    EmuMapWrite8(at + 7, c.indirectBank);
}

void Enable(uint32_t channels) { kEndHdmaShadow.Set(kEndHdmaShadow.Get() | channels); }

void AddTo(EmuWord w, uint32_t delta) { w.Set(w.Get() + delta); }

constexpr uint32_t kZoomSteadyFrames = 840;

// The perspective tables and the words in front of them.
constexpr uint32_t kTableAD = kEmuEndingMatrixAD + 2;
constexpr uint32_t kTableB = kEmuEndingMatrixB + 2;
constexpr uint32_t kTableC = kEmuEndingMatrixC + 2;
constexpr uint32_t kAfterTableC = 0x02000B46;

void CopyWord(uint32_t from, uint32_t to) { EmuMapWrite16(to, EmuMapRead16(from)); }

}  // namespace

extern "C" {

// Channels 4 and 7 read the same table because matrix A and D are equal on each line. The mask
// 0xF0 is bits 4 to 7.
void EndSetMode7MatrixHdma() {
    SetUp({4, 0x42, 0x1B, 0x01E6, 0xF1, 0x00});
    SetUp({5, 0x42, 0x1C, 0x01ED, 0xF1, 0x00});
    SetUp({6, 0x42, 0x1D, 0x01F4, 0xF1, 0x00});
    SetUp({7, 0x42, 0x1E, 0x01E6, 0xF1, 0x00});
    Enable(0xF0);
}

// Two pairs of line count and value: 0x70 is 112 lines, and 2 * 112 = 224.
void EndSetLayerMaskHdma() {
    for (uint32_t i = 0; i < 4; i += 2) {
        EmuMapWrite8(kEndLayerMaskTable + i, 0x70);
        EmuMapWrite8(kEndLayerMaskTable + i + 1, 0x11);
    }
    SetUp({1, 0x00, 0x2C, kEndLayerMaskTable & 0xFFFF, 0x7E, 0x7E});
    Enable(0x02);
}

void EndSetPerspectiveHdma() {
    SetUp({1, 0x43, 0x0D, 0x029D, 0xF1, 0x7E});
    SetUp({2, 0x43, 0x1F, 0x02A4, 0xF1, 0x7E});
    SetUp({3, 0x04, 0x30, 0x01FB, 0xF1, 0xF1});
    SetUp({4, 0x42, 0x1B, 0x0288, 0xF1, 0x00});
    SetUp({5, 0x42, 0x1C, 0x028F, 0xF1, 0x00});
    SetUp({6, 0x42, 0x1D, 0x0296, 0xF1, 0x00});
    SetUp({7, 0x42, 0x1E, 0x0288, 0xF1, 0x00});
    Enable(0xFE);
}

void EndIncreaseMode7Scale() {
    if ((kEndTick.Get() & 0x01) == 0) {
        AddTo(kEndFloorScrollY, 1);
        AddTo(kEndFloorScrollX, 1);
    }
    AddTo(kEndMatrixA, 2);
    AddTo(kEndMatrixD, 2);
}

// Adding 0xFFFF to a 16-bit word subtracts one: 0x0100 becomes 0x00FF.
void EndDecreaseMode7Scale() {
    AddTo(kEndMatrixA, 0xFFFF);
    AddTo(kEndMatrixD, 0xFFFF);
}

// Any state other than 1 to 3 starts the steady zoom and takes its first step in the same call.
// After that, states 2 and 3 alternate +2 and -1, so the scale still grows by one every two calls.
void EndZoomOutTask() {
    const uint32_t slot = EmuGetX();
    const uint32_t state = EmuMapRead8(kEndTaskState + slot);
    auto setState = [slot](uint32_t s) { EmuMapWrite8(kEndTaskState + slot, s); };
    switch (state) {
        case 2:
            setState(3);
            EndIncreaseMode7Scale();
            break;
        case 3:
            setState(2);
            EndDecreaseMode7Scale();
            break;
        default:
            if (state != 1) {
                setState(1);
                EmuMapWrite16(kEndTaskCounter + slot, kZoomSteadyFrames);
            }
            // The call that finds the counter at zero only changes the state; the 840 calls before
            // it each scaled once.
            if (const uint32_t left = EmuMapRead16(kEndTaskCounter + slot); left == 0) {
                setState(2);
            } else {
                EmuMapWrite16(kEndTaskCounter + slot, left - 1);
                EndIncreaseMode7Scale();
            }
            break;
    }
    scene::SetCarry(true);
}

void EndBuildPerspective() {
    const uint8_t saved = scene::DataBank();
    scene::SetDataBank(0);
    emu::CallNative(EmuBuildEndingFloorLines);
    scene::SetDataBank(saved);
}

// The word in front of tables B and C is copied over their first entry before that entry is read,
// so the latch takes the copied value. A and D share one table and are read directly.
void EndLatchPerspectiveTop() {
    CopyWord(kEmuEndingMatrixB, kTableB);
    CopyWord(kEmuEndingMatrixC, kTableC);
    CopyWord(kAfterTableC, kAfterTableC + 2);
    kEndMatrixA.Set(EmuMapRead16(kTableAD));
    kEndMatrixD.Set(EmuMapRead16(kTableAD));
    kEndMatrixB.Set(EmuMapRead16(kTableB));
    kEndMatrixC.Set(EmuMapRead16(kTableC));
}

}  // extern "C"
