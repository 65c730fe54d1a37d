// The cinematics' bracket and its shared prologue and epilogue routines.
#include "game/demos/demo_bracket.h"

#include <cstdint>

#include "game/ending/scene_registers.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/wram.h"
#include "wram/ending.h"
#include "wram/events.h"
#include "wram/sound.h"

namespace {

// The copy's operands in the scene scratch.
constexpr EmuWord kCopySource = wram::scene::kScratchE7;  // bank byte at E9
constexpr EmuByte kCopySourceBank = wram::scene::kScratchE9.Low();
constexpr EmuWord kCopyDestination = wram::scene::kScratchEB;  // bank byte at ED
constexpr EmuByte kCopyDestinationBank = wram::scene::kScratchED.Low();
constexpr EmuWord kCopyCount = wram::scene::kScratchEF;

constexpr uint32_t kCommandF0 = 0xF0;

}  // namespace

extern "C" {

void DemoSetWorkBank() {
    emu::LoadImm<8>(emu::kA, 0x7E);
    emu::PushReg<8>(emu::kA);
    scene::SetDataBank(emu::PullRaw<8>());
    emu::LoadImm<16>(emu::kX, 0);
    // The pushes and pulls go through the emulated stack and balance, so the stack pointer ends
    // where it began.
    emu::PushReg<16>(emu::kX);
    emu::PullRaw<16>();  // the direct page, always 0
    // X is still 0 from the load above, which clears the word that DemoCopyLong, DemoInitTasks and
    // the sprite and palette transfers read as their zero.
    wram::kZeroWord.Set(EmuGetX());
}

void DemoBlankAndStopInterrupts() {
    ppu::kInidisp.Set(0x8F);
    EmuMapWrite8(kEmuNmitimen, 0);
    EmuMapWrite8(kEmuMdmaen, 0);
    cpureg::kHdmaEnable.Set(0);
}

void DemoPostSoundCommandF0() {
    wram::kSoundCommand.Set(kCommandF0);
    emu::CallNative(EmuPostSoundCommand);
}

void DemoCopyLong() {
    const uint32_t source = scene::LongAddress(kCopySourceBank.Get(), kCopySource.Get());
    const uint32_t destination = scene::LongAddress(kCopyDestinationBank.Get(), kCopyDestination.Get());
    const uint32_t count = kCopyCount.Get();
    // The offset starts from the zero word, so that word must hold 0 or the copy begins part-way
    // in. An odd count is rounded up: with 5, words go at offsets 0, 2 and 4, six bytes in all,
    // and Y ends at 6.
    uint32_t y = wram::kZeroWord.Get();
    for (; y < count; y += 2) EmuMapWrite16(destination + y, EmuMapRead16(source + y));
    EmuSetY(y);
}

}  // extern "C"

void DemoRunInBracket(DemoBracketKind kind, void (*screenSetUp)(), void (*body)()) {
    const bool setUpFirst = kind == DemoBracketKind::SetUpFirst;
    if (setUpFirst) emu::CallNative(screenSetUp);
    // SetUpFirst saves the registers as screenSetUp left them, RegistersFirst as the caller had
    // them. The body must leave the emulated stack balanced, or PullRegisters restores the wrong
    // bytes.
    scene::PushRegisters();
    if (!setUpFirst) emu::CallNative(screenSetUp);
    DemoSetWorkBank();
    body();
    if (setUpFirst) DemoPostSoundCommandF0();
    DemoBlankAndStopInterrupts();
    scene::PullRegisters();
}

void DemoCopyLongFrom(uint32_t sourceBank, uint32_t source, uint32_t destinationBank, uint32_t destination,
                      uint32_t count) {
    kCopySource.Set(source);
    kCopySourceBank.Set(sourceBank);
    kCopyDestination.Set(destination);
    kCopyDestinationBank.Set(destinationBank);
    kCopyCount.Set(count);
    DemoCopyLong();
}

void DemoUnpackToBank7F(uint32_t bank, uint32_t offset) {
    // Bytes 0 to 2 hold the destination and bytes 4 to 6 the source, each low byte first. Bank
    // 0xC5 with offset 0x1234 is stored as 34, 12, C5.
    EmuNativeParamBlock[0] = 0x00;
    EmuNativeParamBlock[1] = 0x00;
    EmuNativeParamBlock[2] = 0x7F;
    EmuNativeParamBlock[4] = offset & 0xFF;
    EmuNativeParamBlock[5] = (offset >> 8) & 0xFF;
    EmuNativeParamBlock[6] = bank & 0xFF;
    emu::CallNative(FldDecompressLzssBlock);
}
