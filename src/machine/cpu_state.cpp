// The emulated CPU's state, the host value stack and the machine reset.
#include "machine/cpu_state.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "machine/cpu_ops.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/machine_hooks.h"
#include "machine/screen_mode.h"
#include "machine/text_tables.h"
#include "machine/vblank.h"

// ---- CPU state globals -----------------------------------------------------------

extern "C" {
uint32_t EmuFlags = 1;
uint32_t EmuZeroSource = 2;
uint32_t EmuValue = 0;
uint32_t EmuOperand = 0;
uint32_t EmuCarry = 0;
uint32_t EmuDestSelector = 0;
uint32_t EmuEffectiveAddress = 0;
uint32_t EmuAddrMapped = 0;
uint32_t EmuRegisterFilePtr = kEmuRegisterFileAddress;
uint32_t EmuStackPointer = 0;  // set with the stack storage, below
uint32_t EmuStackBase = 0;
EmuRoutine EmuContinuation = nullptr;
EmuSavedContextRecord EmuSavedContext = {};
}

constinit Hook<void()> EmuTopRoutine{"EmuTopRoutine"};

namespace {

const HookList kTopRoutineHook{EmuTopRoutine};

// The stack storage is one 512-byte piece: the 256 spill bytes below the 256-byte
// stack, so that pushes deeper than the stack land in cleared storage of our own.
constexpr uint32_t kStackStorageSize = kEmuStackSpillSize + kEmuStackSize;

// EmuGetWorkAreaRecord takes any 8-bit record number, but the work area holds only
// four records behind its table start. The storage is padded so that the record of
// every number lies inside it and a write through a high number never reaches the
// storage of a neighbour.
constexpr uint32_t kWorkAreaRecordSize = 5;
constexpr uint32_t kWorkAreaStorageSize = kEmuWorkAreaRecordTable + 256 * kWorkAreaRecordSize;
static_assert(kWorkAreaStorageSize >= kEmuWorkAreaSize);

// Arena storage, handed out once. Zero until the first use; the initialiser below also
// takes it at start-up so that the stack globals hold their reset values from the start.
uint32_t g_stackStorage = 0;
uint32_t g_workArea = 0;

uint32_t StackStorage() {
    if (g_stackStorage == 0) g_stackStorage = EmuArenaAlloc(kStackStorageSize, 64);
    return g_stackStorage;
}

uint32_t WorkAreaStorage() {
    if (g_workArea == 0) g_workArea = EmuArenaAlloc(kWorkAreaStorageSize, 16);
    return g_workArea;
}

[[maybe_unused]] const bool g_storageReady = [] {
    EmuResetStack();
    WorkAreaStorage();
    return true;
}();

// ---- value stack -------------------------------------------------------------------

int32_t g_valueStack[kEmuValueStackEntries];
uint32_t g_valueStackIndex = kEmuValueStackEntries;

uint64_t g_valueStackFaults = 0;
uint64_t g_stackFaults = 0;
bool g_overflowReported = false;
bool g_underflowReported = false;

void ClearStorage(uint32_t raw, uint32_t bytes) {
    if (uint8_t* p = EmuHostPtr(raw)) std::memset(p, 0, bytes);
}

// ---- the CPU-state steps of the reset ----------------------------------------------

// Register file, emulated stack and the 256 bytes below it.
void ClearRegisterFileAndStack() {
    std::memset(EmuRegisterFileHost(), 0, kEmuRegisterFileSize);
    ClearStorage(StackStorage(), kStackStorageSize);
}

// Work RAM 0x02000300-0x020004FF and the whole sprite table.
void FillResetPattern() {
    std::memset(EmuMemory::WorkRam() + 0x300, 0xEF, 0x200);
    std::memset(EmuMemory::Oam(), 0xEF, kEmuOamSize);
}

void ClearWorkArea() { ClearStorage(WorkAreaStorage(), kWorkAreaStorageSize); }

void WriteRegisterFile32(uint32_t offset, uint32_t value) {
    EmuWrite32(kEmuRegisterFileAddress + offset, value, 0);
}

// Register blocks, screen mode, sprite size select, value stack, flags and the stack
// and register-file pointers.
void SetResetState() {
    WriteRegisterFile32(kEmuRegPpuBlock, kEmuPpuRegisterBlock);
    WriteRegisterFile32(kEmuRegCpuBlock, kEmuCpuRegisterBlock);
    EmuScreenMode = kScreenModeNone;
    EmuObjSizeSelect = 0;
    g_valueStackIndex = kEmuValueStackEntries;
    EmuZeroSource = 2;
    EmuFlags = 1;
    EmuResetStack();
    EmuRegisterFilePtr = kEmuRegisterFileAddress;
}

uint16_t ReadRegister(uint32_t offset) { return EmuRead16(EmuRegisterFilePtr + offset, 0); }

uint32_t WriteRegister(uint32_t offset, uint32_t value) {
    EmuWrite16(EmuRegisterFilePtr + offset, value, 0);
    return value;
}

}  // namespace

// ---- registers -------------------------------------------------------------------

extern "C" {

uint16_t EmuGetA() { return ReadRegister(kEmuRegA); }
uint16_t EmuGetX() { return ReadRegister(kEmuRegX); }
uint16_t EmuGetY() { return ReadRegister(kEmuRegY); }

uint16_t EmuGetAWidth() {
    const uint16_t a = EmuGetA();
    return (ReadRegister(kEmuRegWidthBits) & 0x20) ? a & 0xFF : a;
}
uint16_t EmuGetXWidth() {
    const uint16_t x = EmuGetX();
    return (ReadRegister(kEmuRegWidthBits) & 0x10) ? x & 0xFF : x;
}
uint16_t EmuGetYWidth() {
    const uint16_t y = EmuGetY();
    return (ReadRegister(kEmuRegWidthBits) & 0x10) ? y & 0xFF : y;
}

uint32_t EmuSetA(uint32_t value) { return WriteRegister(kEmuRegA, value); }
uint32_t EmuSetX(uint32_t value) { return WriteRegister(kEmuRegX, value); }
uint32_t EmuSetY(uint32_t value) { return WriteRegister(kEmuRegY, value); }

// ---- value stack -------------------------------------------------------------------
// Game code keeps pushes and pops paired; an unpaired one would write or read past the
// stack, so it is refused instead: the push is dropped, the pop answers 0, and the
// index stays where it is.

int32_t EmuPushValue(int32_t value) {
    if (g_valueStackIndex == 0) {
        ++g_valueStackFaults;
        if (!g_overflowReported) {
            g_overflowReported = true;
            std::fprintf(stderr, "[emu] value stack overflow: push of %" PRId32 " dropped (index %" PRIu32 ")\n", value,
                         g_valueStackIndex);
        }
        return value;
    }
    g_valueStack[--g_valueStackIndex] = value;
    return value;
}

int32_t EmuPopValue() {
    if (g_valueStackIndex >= kEmuValueStackEntries) {
        ++g_valueStackFaults;
        if (!g_underflowReported) {
            g_underflowReported = true;
            std::fprintf(stderr, "[emu] value stack underflow: pop answered 0 (index %" PRIu32 ")\n", g_valueStackIndex);
        }
        return 0;
    }
    return g_valueStack[g_valueStackIndex++];
}

// ---- context ---------------------------------------------------------------------

void EmuSaveContext() {
    EmuSavedContext.effectiveAddress = EmuEffectiveAddress;
    EmuSavedContext.stackBase = EmuStackBase;
    EmuSavedContext.registerFilePtr = EmuRegisterFilePtr;
    EmuSavedContext.stackPointer = EmuStackPointer;
}

void EmuRestoreContext() {
    EmuEffectiveAddress = EmuSavedContext.effectiveAddress;
    EmuStackBase = EmuSavedContext.stackBase;
    EmuRegisterFilePtr = EmuSavedContext.registerFilePtr;
    EmuStackPointer = EmuSavedContext.stackPointer;
}

void EmuResetStack() {
    EmuStackBase = EmuStackStorageBase();
    EmuStackPointer = EmuStackBase + kEmuStackSize;
}

// ---- binary immediates -------------------------------------------------------------

uint64_t EmuParseBinary(const char* text) {
    uint64_t value = 0;
    if (text == nullptr) return 0;
    for (int digits = 0; digits < 64; ++digits) {
        const char c = text[digits];
        if (c != '0' && c != '1') break;
        value = value << 1 | static_cast<uint64_t>(c == '1');
    }
    return value;
}

// ---- work area ---------------------------------------------------------------------

uint32_t EmuGetWorkArea() { return WorkAreaStorage(); }

uint32_t EmuGetWorkAreaRecord(uint32_t index) {
    return WorkAreaStorage() + kEmuWorkAreaRecordTable + (index & 0xFF) * kWorkAreaRecordSize;
}

// ---- machine reset -----------------------------------------------------------------

void EmuReset() {
    // 1-2: clean CPU state and the reset pattern in memory.
    ClearRegisterFileAndStack();
    FillResetPattern();

    // 3: line tables: flip to and bind the current buffers, then the defaults.
    EmuSwapLineTables();
    EmuInitLineTables();

    // 4: text tables, save staging state, work area.
    EmuInitTextTables();
    EmuUpper.reset.resetSaveStaging();
    ClearWorkArea();

    // 5: key auto-repeat on the four directions; display state defaults.
    EmuSetKeyRepeatMask(0x00F0);
    EmuResetDisplayState();

    // 6: register blocks, screen mode, value stack, flags, stack.
    SetResetState();

    // 7: polygon window defaults.
    EmuResetPolygonWindow();

    // 8-10: the framework's own state and the interrupts, the notice about the save
    // data, the start logo.
    EmuUpper.reset.startFramework();

    // 11: field mode, a fresh stack and the game's top routine. FldRunGame owns the
    // outer loop and never returns during play; while the field engine is not built its
    // pending stand-in returns, and so does EmuReset.
    EmuUpper.reset.enterFieldMode();
    EmuResetStack();
    EmuRegisterFilePtr = kEmuRegisterFileAddress;
    EmuTopRoutine();
}

}  // extern "C"

// ---- storage and diagnostics ---------------------------------------------------------

uint32_t EmuStackSpillBase() { return StackStorage(); }
uint32_t EmuStackStorageBase() { return StackStorage() + kEmuStackSpillSize; }

uint32_t EmuValueStackIndex() { return g_valueStackIndex; }
uint64_t EmuValueStackFaults() { return g_valueStackFaults; }
uint64_t EmuStackFaults() { return g_stackFaults; }

void EmuResetFaultCounts() {
    g_valueStackFaults = 0;
    g_stackFaults = 0;
}

void EmuResetCpuState() {
    ClearRegisterFileAndStack();
    FillResetPattern();
    ClearWorkArea();
    SetResetState();
}

void EmuCountStackFault(uint32_t address, uint32_t bytes) {
    ++g_stackFaults;
    static bool reported = false;
    if (!reported) {
        reported = true;
        std::fprintf(stderr,
                     "[emu] emulated stack access of %" PRIu32 " byte(s) at 0x%08" PRIX32
                     " lies outside the stack storage; dropped\n",
                     bytes, address);
    }
}
