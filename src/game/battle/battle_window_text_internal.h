// What the battle window drawers share inside the battle folder: registers as plain
// values and the data bank's view of work RAM.
#pragma once

#include <cstdint>

#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace btl::window {

// A 16-bit pointer of the battle's data bank 0x7E, plus an index: a full add, as the
// indirect-indexed operand does.
inline uint32_t InBank7E(uint32_t pointer, uint32_t index = 0) { return 0x02000000u + pointer + index; }

inline uint32_t A() { return emu::Get<16>(emu::kA); }
inline uint32_t ALow() { return emu::Get<8>(emu::kA); }
inline uint32_t X() { return emu::Get<16>(emu::kX); }
inline uint32_t Y() { return emu::Get<16>(emu::kY); }
inline void SetA(uint32_t v) { emu::Put<16>(emu::kA, v & 0xFFFFu); }
inline void SetALow(uint32_t v) { emu::Put<8>(emu::kA, v & 0xFFu); }
inline void SetX(uint32_t v) { emu::Put<16>(emu::kX, v & 0xFFFFu); }
inline void SetY(uint32_t v) { emu::Put<16>(emu::kY, v & 0xFFFFu); }

// Runs a routine of the drawers with A (8-bit) = v, the high byte kept.
inline void CallWithALow(void (*routine)(), uint32_t v) {
    SetALow(v);
    routine();
}

// Gauge fill tiles: pattern p (0-31) shows p + 1 eighths over four cells; cell k holds
// tile 0x10 (empty) to 0x18 (full).
constexpr uint8_t GaugeFillTile(uint32_t p, uint32_t k) {
    const int fill = static_cast<int>(p + 1) - 8 * static_cast<int>(k);
    return static_cast<uint8_t>(0x10 + (fill < 0 ? 0 : fill > 8 ? 8 : fill));
}

// The low byte of a 16-bit text pointer moves on; a wrap carries into the high byte.
inline void AdvanceTextPointer(EmuWord pointer) {
    const EmuByte low = pointer.Low();
    low.Set(low.Get() + 1);
    if (low.Get() == 0) EmuMapWrite8(low.address + 1, EmuMapRead8(low.address + 1) + 1);
}

// `count` blank glyphs through `put`, counted down in `counter`: 0 gives 256.
inline void BlankRun(EmuByte counter, uint32_t count, void (*put)()) {
    counter.Set(count);
    do {
        CallWithALow(put, 0xFF);
        counter.Set(counter.Get() - 1);
    } while (counter.Get() != 0);
}

// The drawers' loop: from the text byte at `pointer` to the byte 0, glyphs (0x20 and up)
// to `glyph`, control codes to `code`, each byte read into A's low byte; A = 0 at the end.
inline void DrawTextBytes(EmuWord pointer, void (*glyph)(), void (*code)(), void (*advance)()) {
    SetY(0);
    for (;;) {
        const uint32_t b = EmuMapRead8(InBank7E(pointer.Get()));
        SetALow(b);
        if (b == 0) break;
        if (b >= 0x20)
            glyph();
        else
            code();
        advance();
    }
    SetA(0);
}

// v as hundreds and tens counted into 0x02000040 and 0x02000041; answers the units.
inline uint32_t CountHundredsAndTens(uint32_t v) {
    const EmuByte hundreds = wram::btl::kTextCounter, tens = wram::btl::kTextCounter2;
    hundreds.Set(0);
    tens.Set(0);
    for (; v >= 100; v -= 100) hundreds.Set(hundreds.Get() + 1);
    for (; v >= 10; v -= 10) tens.Set(tens.Get() + 1);
    return v;
}

}  // namespace btl::window
