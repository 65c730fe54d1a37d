// The bracket every cinematic runs in, and the shared routines of its prologue and
// epilogue: the work-RAM data bank, the blank with interrupts and DMA stopped, the
// closing sound command, and the long block copy of the scene loaders.
#pragma once

#include <cstdint>

#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"

extern "C" {
// Data bank 0x7E, direct page 0, the zero word cleared; leaves A = 0x7E (low byte), X = 0.
void DemoSetWorkBank();
// Forced blank at brightness 15, then the interrupt, DMA and line-DMA enables to 0.
void DemoBlankAndStopInterrupts();
// Sound command 0xF0 through the sound bridge (the opening and the title logo at their end).
void DemoPostSoundCommandF0();
// Copies whole words from the long pointer at 0x020000E7 to the one at 0x020000EB while
// the offset is below the byte count at 0x020000EF (0 copies nothing); Y ends at the
// offset it stopped at.
void DemoCopyLong();
}

// The order of a cinematic's bracket: the opening and the title logo run their screen
// set-up before they push the registers and post the closing sound command; the
// sky-island and world-destruction cinematics push first and post none.
enum class DemoBracketKind { SetUpFirst, RegistersFirst };

// Runs `body` (the demo's set-up and main loop) inside the bracket: the screen-mode set-up
// (a native call), the registers pushed, DemoSetWorkBank, the body, the closing sound
// command (SetUpFirst only), DemoBlankAndStopInterrupts, the registers pulled. A, X, Y,
// the data bank and the flags are as they were before it.
void DemoRunInBracket(DemoBracketKind kind, void (*screenSetUp)(), void (*body)());

// DemoCopyLong with its operands set first: `count` bytes from bank:offset to bank:offset.
void DemoCopyLongFrom(uint32_t sourceBank, uint32_t source, uint32_t destinationBank, uint32_t destination,
                      uint32_t count);

// Unpacks the packed block at ROM bank:offset into work RAM from 0x7F:0000 through the
// field's LZSS routine (its output is bounded by the end of work RAM).
void DemoUnpackToBank7F(uint32_t bank, uint32_t offset);

// Runs `body` with the data bank at 0, the bank kept on the emulated stack meanwhile: the
// scenes' register set-ups are written that way.
template <typename F>
void DemoWithDataBankZero(F&& body) {
    emu::Push<8>(scene::DataBank());
    scene::SetDataBank(0);
    body();
    scene::SetDataBank(emu::PullRaw<8>());
}
