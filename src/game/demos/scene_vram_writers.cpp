// The scenes' word writers into background and sprite video memory.
#include "game/demos/scene_vram_writers.h"

#include <cstdint>

#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/ending.h"

namespace {

// The writers' operands in the scene scratch.
constexpr EmuWord kSource = wram::scene::kScratchE7;  // bank byte at E9
constexpr EmuByte kSourceBank = wram::scene::kScratchE9.Low();
constexpr EmuWord kByteCount = wram::scene::kScratchEB;
constexpr EmuWord kAddend = wram::scene::kScratchED;

// The address port is written from Y, and toBytes runs on it before the first word goes out. The
// index is tested before each pass and steps by 2, so an odd count still writes a whole last word:
// a count of 3 writes at 0 and 2 and leaves Y = 4.
void WriteWords(void (*toBytes)(), void (*writePort)(), uint32_t addend) {
    EmuMapWrite16(kEmuVmadd, EmuGetY());
    emu::CallNative(toBytes);
    const uint32_t source = scene::LongAddress(kSourceBank.Get(), kSource.Get());
    const uint32_t count = kByteCount.Get();
    uint32_t y = 0;
    for (; y < count; y += 2) {
        // The mask drops the carry out of the word, so 0xFFFF plus an addend of 2 is written as
        // 0x0001.
        const uint32_t word = (EmuMapRead16(source + y) + addend) & 0xFFFF;
        EmuSetA(word);
        EmuMapWrite16(kEmuVmdata, word);
        emu::CallNative(writePort);
    }
    EmuSetY(y);
}

}  // namespace

extern "C" {

void SceneWriteVramWords() { WriteWords(&EmuVramAddressToBytes, &EmuWriteVramPort, kAddend.Get()); }

// Passes a literal 0, so a value left in the addend scratch has no effect here.
void SceneWriteObjVramWords() { WriteWords(&EmuVramAddressToBytesInWindow, &EmuWriteObjVramPort, 0); }

}  // extern "C"

namespace {

// The operands live in shared scratch words, so each block call replaces those of the one before;
// Y must be set too, as the writers take their address from it.
void SetOperands(uint32_t bank, uint32_t offset, uint32_t bytes, uint32_t vramWord, uint32_t addend) {
    kSource.Set(offset);
    kSourceBank.Set(bank);
    kByteCount.Set(bytes);
    kAddend.Set(addend);
    EmuSetY(vramWord);
}

}  // namespace

void SceneWriteVramBlock(uint32_t bank, uint32_t offset, uint32_t bytes, uint32_t vramWord, uint32_t addend) {
    SetOperands(bank, offset, bytes, vramWord, addend);
    SceneWriteVramWords();
}

void SceneWriteObjVramBlock(uint32_t bank, uint32_t offset, uint32_t bytes, uint32_t vramWord) {
    SetOperands(bank, offset, bytes, vramWord, 0);
    SceneWriteObjVramWords();
}
