// The menus' VBlank task queue: transfers and register writes queued by a menu and run
// at its next emulated VBlank, so that no half-built picture is shown. The list is
// intrusive (the links live in the tasks), so queuing allocates nothing.
#pragma once

#include <cstdint>

class cTaskList;

// One BIOS set-or-copy with raw host addresses: the address mapping is off for the call.
void MenuHostCpuSet(uint32_t source, uint32_t destination, uint32_t control);

class cTask {
public:
    cTask() = default;
    cTask(const cTask&) = delete;
    cTask& operator=(const cTask&) = delete;
    virtual ~cTask() { Unlink(); }

    // True: stay queued for the next pass.
    virtual bool Run() = 0;

    bool IsQueued() const { return owner != nullptr; }
    // Takes the task out of its list; a task that is not queued is left alone.
    void Unlink();

    cTaskList* owner = nullptr;
    cTask** prevLink = nullptr;
    cTask* next = nullptr;
};

class cTaskList : public cTask {
public:
    cTaskList() = default;
    // Every queued task is left idle, not run; then the list leaves its own list.
    ~cTaskList() override;

    // Links an idle task at the tail. A task queued already is refused (it would be
    // linked twice), with a message the first time.
    void Append(cTask* task);
    // Runs the queued tasks in order, unlinking each one that answers false; a task
    // appended behind one not yet run runs in the same pass. True while tasks remain.
    bool Run() override;
    // Leaves every queued task idle without running it.
    void Clear();

    cTask* head = nullptr;
    cTask** tailLink = &head;
};

// One set-or-copy of the BIOS service between raw host addresses (places inside the
// memory block or arena buffers). For the fill tasks `source` is the fill value.
class cTransferTask : public cTask {
public:
    void Set(uint32_t destination, uint32_t sourceOrValue, uint32_t bytes) {
        dest = destination;
        source = sourceOrValue;
        byteCount = bytes;
    }
    // The same with arena storage; a pointer outside the arena gives address 0, and the
    // transfer then does nothing.
    void Set(void* destination, const void* from, uint32_t bytes);
    // The control word this task hands the BIOS service.
    virtual uint32_t ControlWord() const = 0;
    bool Run() override;

    uint32_t dest = 0;
    uint32_t source = 0;
    uint32_t byteCount = 0;
};

class cCpu16CpyTask : public cTransferTask {
public:
    uint32_t ControlWord() const override { return (byteCount >> 1) & 0x1FFFFFu; }
};
class cCpu32CpyTask : public cTransferTask {
public:
    uint32_t ControlWord() const override { return ((byteCount >> 2) & 0x1FFFFFu) | 0x4000000u; }
};
class cDma16CpyTask : public cTransferTask {
public:
    uint32_t ControlWord() const override { return (byteCount >> 1) | 0x80000000u; }
};
class cDma32CpyTask : public cTransferTask {
public:
    uint32_t ControlWord() const override { return (byteCount >> 2) | 0x84000000u; }
};
class cDma16ClrTask : public cTransferTask {
public:
    uint32_t ControlWord() const override { return (byteCount >> 1) | 0x81000000u; }
    bool Run() override;
};
class cDma32ClrTask : public cTransferTask {
public:
    uint32_t ControlWord() const override { return (byteCount >> 2) | 0x85000000u; }
    bool Run() override;
};

// Writes 16-bit values through the emulated memory map, in array order.
class cReg16SetTask : public cTask {
public:
    struct Record {
        uint32_t address;
        uint16_t value;
    };
    bool Run() override;

    const Record* records = nullptr;  // owned by the queuing code, valid until run
    uint8_t count = 0;                // 0 stands for 256
};
