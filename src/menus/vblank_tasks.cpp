// The VBlank task list and its transfer tasks.
#include "menus/vblank_tasks.h"

#include <cstdio>

#include "machine/bios.h"
#include "machine/memory_map.h"

namespace {

bool g_doubleAppendLogged = false;

// The fill service reads its value from memory: the fill tasks' value goes through one
// arena word, reserved on first use and reused by every fill.
uint32_t FillValueAddress(uint32_t value) {
    // One word is enough for all fills because the value is stored and read back within a single
    // Run, so no fill depends on it afterwards.
    static const uint32_t word = EmuArenaAlloc(4, 4);
    if (uint8_t* p = EmuHostPtr(word)) EmuStoreLe32(p, value);
    return word;
}

}  // namespace

void MenuHostCpuSet(uint32_t source, uint32_t destination, uint32_t control) {
    // The earlier setting is saved and put back, not simply switched on, so a call made while the
    // mapping is already off leaves it off.
    const uint32_t mapped = EmuBiosAddrMapped;
    EmuBiosAddrMapped = 0;
    EmuBiosCpuSet(source, destination, control);
    EmuBiosAddrMapped = mapped;
}

void cTask::Unlink() {
    // prevLink points at whichever pointer leads here, the list's head or the previous task's
    // next, so removing the first task needs no special case.
    if (owner == nullptr) return;
    *prevLink = next;
    if (next != nullptr)
        next->prevLink = prevLink;
    else
        owner->tailLink = prevLink;
    owner = nullptr;
    prevLink = nullptr;
    next = nullptr;
}

cTaskList::~cTaskList() { Clear(); }

void cTaskList::Append(cTask* task) {
    if (task == nullptr) return;
    // A list is itself a task; queued in itself, its Run would call itself without end.
    if (task->IsQueued() || task == this) {
        if (!g_doubleAppendLogged) {
            g_doubleAppendLogged = true;
            std::fprintf(stderr, "[menu] a VBlank task that is queued already was appended again; refused\n");
        }
        return;
    }
    *tailLink = task;
    task->prevLink = tailLink;
    task->next = nullptr;
    tailLink = &task->next;
    task->owner = this;
}

bool cTaskList::Run() {
    cTask* task = head;
    while (task != nullptr) {
        // Read before Run because Unlink clears next. If the last task appends another, this is
        // already null and the new one waits for the next pass.
        cTask* following = task->next;
        if (!task->Run()) task->Unlink();
        task = following;
    }
    return head != nullptr;
}

void cTaskList::Clear() {
    cTask* task = head;
    while (task != nullptr) {
        cTask* following = task->next;
        task->owner = nullptr;
        task->prevLink = nullptr;
        task->next = nullptr;
        task = following;
    }
    head = nullptr;
    tailLink = &head;
}

void cTransferTask::Set(void* destination, const void* from, uint32_t bytes) {
    Set(EmuHostAddress(destination), EmuHostAddress(from), bytes);
}

bool cTransferTask::Run() {
    // ControlWord picks unit and count: 64 bytes give 0x80000020 for cDma16CpyTask and 0x84000010
    // for cDma32CpyTask.
    MenuHostCpuSet(source, dest, ControlWord());
    return false;
}

bool cDma16ClrTask::Run() {
    // The word is stored little-endian, so the 16-bit fill finds the masked value in its first two
    // bytes.
    MenuHostCpuSet(FillValueAddress(source & 0xFFFFu), dest, ControlWord());
    return false;
}

bool cDma32ClrTask::Run() {
    MenuHostCpuSet(FillValueAddress(source), dest, ControlWord());
    return false;
}

bool cReg16SetTask::Run() {
    const int n = count == 0 ? 256 : count;
    if (records == nullptr) return false;
    for (int i = 0; i < n; ++i) EmuMapWrite16(records[i].address, records[i].value);
    return false;
}
