#include "battle_menu/command_lists_fixture.h"

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace cmdlists {

namespace {

constexpr uint32_t kHostBytes = 1480;
constexpr uint32_t kCommandCursors = 0x020088E3;

uint32_t Slot() { return EmuMapRead16(kActingMember); }
// A pending routine's stand-in answers through the pending entry, which puts the answer
// into the register (or the carry) after the stand-in has run.
void Answer(const char* name, uint32_t v) { PendingSetAnswer(name, v); }

uint32_t SlotOffsetValue() { return 12 * Slot() + 3 * EmuMapRead8(kCommandCursors + Slot()); }
uint32_t RecordOffsetValue() { return 8 * (EmuMapRead8(0x02007B53) & 3); }
void ResetRecord() {
    const uint32_t r = kRecord + RecordOffsetValue();
    EmuMapWrite8(kArgument, 0xFF);
    for (uint32_t i : {1u, 2u, 5u}) EmuMapWrite8(r + i, 0xFF);
    for (uint32_t i : {3u, 4u, 6u, 7u}) EmuMapWrite8(r + i, 0);
}
// The dispatch's first work: the record's command from the confirmed slot.
void RunChosenCommand() {
    const uint32_t entry = 0x0200202E + SlotOffsetValue();
    ResetRecord();
    EmuMapWrite8(kTargetKind, EmuMapRead8(entry + 2));
    EmuMapWrite8(kRecord + RecordOffsetValue() + 1, EmuMapRead8(entry));
}
void PublishBusy() { EmuMapWrite8(0x02002F41, 1); }

// The list locators, from the remembered cursors of the acting member.
uint32_t Index(uint32_t tops, uint32_t columns, uint32_t rows, uint32_t width) {
    const uint32_t s = Slot();
    return width * (EmuMapRead8(tops + s) + EmuMapRead8(rows + s)) + EmuMapRead8(columns + s);
}
void Offset3x4() { Answer("BMenuEntryOffset3x4", 356 * Slot() + 4 * Index(0x020088E7, 0x020088EB, 0x020088EF, 3)); }
void Offset2x4() { Answer("BMenuEntryOffset2x4", 356 * Slot() + 4 * Index(0x020088F3, 0x020088F7, 0x020088FB, 2)); }
void Index2x1() { Answer("BMenuEntryIndex2x1", Index(0x020088FF, 0x02008903, 0x02008907, 2)); }
void GridIndexB() {
    const uint32_t s = Slot();
    Answer("BMenuGridIndexB", 2 * EmuMapRead8(0x02008917 + s) + EmuMapRead8(0x02008913 + s));
}
void Offset2x3B() { Answer("BMenuEntryOffset2x3B", 3 * Index(0x02008927, 0x0200892B, 0x0200892F, 2)); }
void Offset2x3() { Answer("BMenuEntryOffset2x3", 3 * Index(0x02008933, 0x02008937, 0x0200893B, 2)); }
void ItemOffset() { Answer("BMenuItemCursorOffset", 5 * Index(0x0200891B, 0x0200891F, 0x02008923, 2)); }

}  // namespace

void CommandListsTest::SetUp() {
    MenuTest::SetUp();
    for (uint32_t i = 0; i < kHostBytes; ++i) savedHost_.push_back(EmuRead8(EmuGetWorkArea() + i, 0));
    for (uint32_t i = 0; i < kHostBytes; ++i) EmuWrite8(EmuGetWorkArea() + i, 0, 0);
    PendingSetAction("BMenuRunChosenCommand", RunChosenCommand);
    PendingSetAction("BCmdPublishBusy", PublishBusy);
    PendingSetAction("BMenuEntryOffset3x4", Offset3x4);
    PendingSetAction("BMenuEntryOffset2x4", Offset2x4);
    PendingSetAction("BMenuEntryIndex2x1", Index2x1);
    PendingSetAction("BMenuGridIndexB", GridIndexB);
    PendingSetAction("BMenuEntryOffset2x3B", Offset2x3B);
    PendingSetAction("BMenuEntryOffset2x3", Offset2x3);
    PendingSetAction("BMenuItemCursorOffset", ItemOffset);
}

void CommandListsTest::TearDown() {
    for (uint32_t i = 0; i < kHostBytes; ++i) EmuWrite8(EmuGetWorkArea() + i, savedHost_[i], 0);
    MenuTest::TearDown();
}

void CommandListsTest::Pad(uint32_t low, uint32_t high, bool cancel) {
    SetW(kPad, low | high << 8);
    SetB(kCancelPad, cancel ? 0x80 : 0);
}

void CommandListsTest::SetHost(uint32_t offset, uint32_t v) { EmuWrite8(EmuGetWorkArea() + offset, v, 0); }
uint8_t CommandListsTest::Host(uint32_t offset) { return EmuRead8(EmuGetWorkArea() + offset, 0); }

}  // namespace cmdlists
