// The symbol a reel shows: each of the three reels has its own strip of sixteen symbols,
// and a stopped reel's position byte (a multiple of 16) names the strip entry.
#include <cstdint>

#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_menu_inputs.h"
#include "machine/cpu_ops.h"

namespace {

using emu::kA;
using emu::kX;

// A = position: X = 2 x (position >> 4), A = the strip's symbol there.
void ReelSymbol(const uint16_t (&strip)[16]) {
    for (int i = 0; i < 4; ++i) emu::Lsr<8>(kA);
    emu::Asl<8>(kA);
    emu::Transfer<16>(kA, kX);
    // The index is the low byte: A's high byte is 0 on entry.
    emu::LoadImm<8>(kA, strip[(emu::Get<16>(kX) & 0xFF) / 2] & 0xFF);
}

}  // namespace

extern "C" {

void BMenuReelSymbol1() { ReelSymbol(BMenuReelSymbolStrips[0]); }
void BMenuReelSymbol2() { ReelSymbol(BMenuReelSymbolStrips[1]); }
void BMenuReelSymbol3() { ReelSymbol(BMenuReelSymbolStrips[2]); }

}  // extern "C"
