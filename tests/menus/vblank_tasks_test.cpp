// The VBlank task list: linking, running order, unlinking, and what the transfer and
// register tasks write.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "machine/bios.h"
#include "machine/memory_map.h"
#include "menus/vblank_tasks.h"
#include "menu_fixture.h"

namespace vblank_tasks_test {
namespace {

// Notes its runs in a shared log; answers `stay` and may append another task to its list.
class Probe : public cTask {
public:
    Probe(std::string* log, char name, bool stay = false) : log_(log), name_(name), stay_(stay) {}
    bool Run() override {
        *log_ += name_;
        // The append happens in the middle of the list's own pass, so the list has to cope with
        // growing while it is walked. It goes through owner, so a probe with appendOnRun set must
        // be queued. Clearing the pointer afterwards makes a probe that stays append its task only
        // once.
        if (appendOnRun != nullptr) owner->Append(appendOnRun);
        appendOnRun = nullptr;
        return stay_;
    }
    cTask* appendOnRun = nullptr;

private:
    std::string* log_;
    char name_;
    bool stay_;
};

// An arena buffer, as the copy tasks need raw addresses.
uint8_t* ArenaBuffer() {
    // Allocated at the first call and then shared by every later caller, so a test fills it before
    // relying on its contents.
    static uint8_t* const buffer = EmuHostPtr(EmuArenaAlloc(1024, 4));
    return buffer;
}

using MenuTaskTest = MenuTest;

TEST_F(MenuTaskTest, RunsInOrderKeepsTasksThatAskToStayAndRunsLateArrivalsBehindUnrunTasks) {
    std::string log;
    cTaskList list;
    EXPECT_FALSE(list.Run()) << "an empty list";
    Probe a(&log, 'a'), b(&log, 'b', true), c(&log, 'c'), d(&log, 'd'), e(&log, 'e');
    list.Append(&a);
    list.Append(&b);
    list.Append(&c);
    a.appendOnRun = &d;  // behind c, which has not run yet: runs in this pass
    d.appendOnRun = &e;  // appended by the last task: waits for the next pass
    // The pass answers true because tasks remain: b asked to stay and e arrived too late to run.
    EXPECT_TRUE(list.Run());
    EXPECT_EQ(log, "abcd");
    EXPECT_TRUE(b.IsQueued());
    EXPECT_FALSE(a.IsQueued());
    EXPECT_FALSE(d.IsQueued());
    // This pass runs b, then e. It still answers true because b never leaves by itself, which is
    // why b is unlinked by hand below.
    EXPECT_TRUE(list.Run());
    EXPECT_EQ(log, "abcdbe");
    b.Unlink();
    EXPECT_FALSE(list.Run());
    EXPECT_EQ(list.head, nullptr);
    // tailLink is the address of the pointer the next Append fills. In an empty list that must be
    // head itself, or the next task would be linked where no pass finds it.
    EXPECT_EQ(list.tailLink, &list.head);
}

TEST_F(MenuTaskTest, UnlinkingTheLastTaskLetsTheNextAppendLinkBehindTheOneBefore) {
    std::string log;
    cTaskList list;
    Probe a(&log, 'a'), b(&log, 'b'), c(&log, 'c');
    list.Append(&a);
    list.Append(&b);
    b.Unlink();
    // The tail has to step back from b.next to a.next. If it stayed on b, the next task would hang
    // behind an unlinked one and never run.
    EXPECT_EQ(list.tailLink, &a.next);
    b.Unlink();  // not queued: nothing happens
    list.Append(&c);
    list.Append(&b);
    list.Run();
    EXPECT_EQ(log, "acb");
}

// Append ignores a task that is already queued, whether in the same list or in another. A task has
// a single next pointer, so a second link would break the chain it is already part of.
TEST_F(MenuTaskTest, AQueuedTaskIsNotLinkedTwice) {
    std::string log;
    cTaskList list, other;
    Probe a(&log, 'a'), b(&log, 'b');
    list.Append(&a);
    list.Append(&b);
    list.Append(&a);
    other.Append(&a);
    EXPECT_EQ(a.owner, &list);
    EXPECT_EQ(other.head, nullptr);
    EXPECT_FALSE(list.Run());
    EXPECT_EQ(log, "ab");
}

// The outer list is declared before the inner one and outlives it. When the inner scope closes,
// the inner list still holds a and is itself queued in the outer one, so its destruction has to
// undo both links.
TEST_F(MenuTaskTest, ADestroyedListLeavesItsTasksIdleAndRunnableElsewhere) {
    std::string log;
    Probe a(&log, 'a'), b(&log, 'b');
    cTaskList outer;
    {
        cTaskList inner;
        inner.Append(&a);
        inner.Append(&b);
        outer.Append(&inner);  // a list is itself a task
        EXPECT_FALSE(outer.Run()) << "the inner list ran empty and left";
        EXPECT_EQ(log, "ab");
        inner.Append(&a);
        outer.Append(&inner);
    }
    // A task that still counted as queued would be refused by every later Append, so a must be
    // idle before it can run in another list.
    EXPECT_FALSE(a.IsQueued());
    EXPECT_EQ(outer.head, nullptr) << "the list left the outer list";
    cTaskList list;
    list.Append(&a);
    list.Run();
    EXPECT_EQ(log, "aba");
    // Clearing a list drops its queue without running it.
    list.Append(&b);
    list.Clear();
    EXPECT_FALSE(b.IsQueued());
    EXPECT_EQ(list.head, nullptr);
    EXPECT_FALSE(list.Run());
    EXPECT_EQ(log, "aba");
}

TEST_F(MenuTaskTest, EachTransferClassHandsTheServiceItsControlWord) {
    cCpu16CpyTask cpu16;
    cCpu32CpyTask cpu32;
    cDma16CpyTask dma16;
    cDma32CpyTask dma32;
    cDma16ClrTask clr16;
    cDma32ClrTask clr32;
    // The low part is the count in units: 1024 bytes are 0x200 halfwords or 0x100 words. On top of
    // that the 32-bit classes add 0x04000000, the DMA classes 0x80000000 and the clear classes
    // 0x01000000, so clr32 gives 0x85000100.
    const struct {
        cTransferTask* task;
        uint32_t control;
    } cases[] = {{&cpu16, 0x200},        {&cpu32, 0x4000100},     {&dma16, 0x80000200},
                 {&dma32, 0x84000100}, {&clr16, 0x81000200}, {&clr32, 0x85000100}};
    for (const auto& c : cases) {
        c.task->Set(0u, 0u, 1024);
        EXPECT_EQ(c.task->ControlWord(), c.control);
    }
}

TEST_F(MenuTaskTest, TransfersRunOnceAtRawAddresses) {
    uint8_t* palette = EmuMemory::Palette();
    uint8_t* vram = EmuMemory::Vram();
    std::memset(palette, 0, 1024);
    std::memset(vram, 0, 64);
    for (int i = 0; i < 1024; ++i) ArenaBuffer()[i] = static_cast<uint8_t>(i);

    cDma32CpyTask copy;
    copy.Set(palette, ArenaBuffer(), 1024);
    cDma16ClrTask fill16;
    fill16.Set(EmuHostAddress(vram), 0xABCD1234u, 8);  // only the low half fills
    cDma32ClrTask fill32;
    // The fill value is stored low byte first, so 0x11223344 appears as 44 33 22 11. With fill16's
    // 8 bytes before it, exactly 16 bytes change and vram[16] stays 0.
    fill32.Set(EmuHostAddress(vram + 8), 0x11223344u, 8);
    cTaskList list;
    for (cTask* t : {static_cast<cTask*>(&copy), static_cast<cTask*>(&fill16), static_cast<cTask*>(&fill32)})
        list.Append(t);
    EXPECT_FALSE(list.Run());
    EXPECT_EQ(std::memcmp(palette, ArenaBuffer(), 1024), 0);
    const uint8_t expected[16] = {0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12,
                                  0x44, 0x33, 0x22, 0x11, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(std::memcmp(vram, expected, 16), 0);
    EXPECT_EQ(vram[16], 0);
    EXPECT_EQ(EmuBiosAddrMapped, 1u) << "the mapping is back on";
}

TEST_F(MenuTaskTest, RegisterWritesGoThroughTheMapAndCountZeroMeansAll256) {
    static cReg16SetTask::Record records[256];
    // Record i writes i + 1 to its own halfword, so the last one, 255, puts 256 at 0x02010000 +
    // 510 = 0x020101FE. Finding that value shows that a count of 0 ran the whole table.
    for (int i = 0; i < 256; ++i) records[i] = {0x02010000u + 2u * static_cast<uint32_t>(i), static_cast<uint16_t>(i + 1)};
    cReg16SetTask task;
    task.records = records;
    task.count = 0;
    cTaskList list;
    list.Append(&task);
    list.Run();
    EXPECT_EQ(EmuMapRead16(0x02010000), 1);
    EXPECT_EQ(EmuMapRead16(0x020101FE), 256);

    const cReg16SetTask::Record bldy[] = {{0x04000054, 7}};
    task.records = bldy;
    task.count = 1;
    // The same task can be queued again because it left the list after its first run.
    list.Append(&task);
    list.Run();
    EXPECT_EQ(EmuMapRead16(0x04000054), 7);
}

}  // namespace
}  // namespace vblank_tasks_test
