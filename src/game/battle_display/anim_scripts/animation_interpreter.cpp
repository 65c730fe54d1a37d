// The interpreter of the animation scripts' extended opcodes: the player hands it the byte
// after a command 0 with X = opcode x 2, and it runs that opcode's handler.
#include <cstdint>

#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "machine/cpu_ops.h"

namespace {

// One handler per opcode, in opcode order.
constexpr void (*kOpcodeHandlers[anim_script::kOpcodeCount])() = {
    BAnimOpcode00, BAnimOpcode01, BAnimOpcode02, BAnimOpcode03,
    BAnimOpcode04, BAnimOpcode05, BAnimOpcode06, BAnimOpcode07,
    BAnimOpcode08, BAnimOpcode09, BAnimOpcode0A, BAnimOpcode0B,
    BAnimOpcode0C, BAnimOpcode0D, BAnimOpcode0E, BAnimOpcode0F,
    BAnimOpcode10, BAnimOpcode11, BAnimOpcode12, BAnimOpcode13,
    BAnimOpcode14, BAnimOpcode15, BAnimOpcode16, BAnimOpcode17,
    BAnimOpcode18, BAnimOpcode19, BAnimOpcode1A, BAnimOpcode1B,
    BAnimOpcode1C, BAnimOpcode1D, BAnimOpcode1E, BAnimOpcode1F,
    BAnimOpcode20, BAnimOpcode21, BAnimOpcode22, BAnimOpcode23,
    BAnimOpcode24, BAnimOpcode25, BAnimOpcode26, BAnimOpcode27,
    BAnimOpcode28, BAnimOpcode29, BAnimOpcode2A, BAnimOpcode2B,
    BAnimOpcode2C, BAnimOpcode2D, BAnimOpcode2E, BAnimOpcode2F,
    BAnimOpcode30, BAnimOpcode31, BAnimOpcode32, BAnimOpcode33,
    BAnimOpcode34, BAnimOpcode35, BAnimOpcode36, BAnimOpcode37,
    BAnimOpcode38, BAnimOpcode39, BAnimOpcode3A, BAnimOpcode3B,
    BAnimOpcode3C, BAnimOpcode3D, BAnimOpcode3E, BAnimOpcode3F,
    BAnimOpcode40, BAnimOpcode41, BAnimOpcode42, BAnimOpcode43,
    BAnimOpcode44, BAnimOpcode45, BAnimOpcode46, BAnimOpcode47,
    BAnimOpcode48, BAnimOpcode49, BAnimOpcode4A, BAnimOpcode4B,
    BAnimOpcode4C, BAnimOpcode4D, BAnimOpcode4E, BAnimOpcode4F,
    BAnimOpcode50, BAnimOpcode51, BAnimOpcode52, BAnimOpcode53,
    BAnimOpcode54, BAnimOpcode55, BAnimOpcode56, BAnimOpcode57,
    BAnimOpcode58, BAnimOpcode59, BAnimOpcode5A, BAnimOpcode5B,
    BAnimOpcode5C, BAnimOpcode5D, BAnimOpcode5E, BAnimOpcode5F,
    BAnimOpcode60, BAnimOpcode61, BAnimOpcode62, BAnimOpcode63,
    BAnimOpcode64, BAnimOpcode65, BAnimOpcode66, BAnimOpcode67,
    BAnimOpcode68, BAnimOpcode69, BAnimOpcode6A, BAnimOpcode6B,
    BAnimOpcode6C, BAnimOpcode6D, BAnimOpcode6E, BAnimOpcode6F,
    BAnimOpcode70, BAnimOpcode71, BAnimOpcode72, BAnimOpcode73,
    BAnimOpcode74, BAnimOpcode75, BAnimOpcode76, BAnimOpcode77,
    BAnimOpcode78, BAnimOpcode79, BAnimOpcode7A, BAnimOpcode7B,
    BAnimOpcode7C, BAnimOpcode7D, BAnimOpcode7E, BAnimOpcode7F,
    BAnimOpcode80, BAnimOpcode81, BAnimOpcode82, BAnimOpcode83,
    BAnimOpcode84, BAnimOpcode85, BAnimOpcode86, BAnimOpcode87,
    BAnimOpcode88, BAnimOpcode89, BAnimOpcode8A, BAnimOpcode8B,
    BAnimOpcode8C, BAnimOpcode8D, BAnimOpcode8E, BAnimOpcode8F,
    BAnimOpcode90, BAnimOpcode91, BAnimOpcode92, BAnimOpcode93,
    BAnimOpcode94, BAnimOpcode95, BAnimOpcode96, BAnimOpcode97,
    BAnimOpcode98, BAnimOpcode99, BAnimOpcode9A, BAnimOpcode9B,
    BAnimOpcode9C, BAnimOpcode9D, BAnimOpcode9E, BAnimOpcode9F,
    BAnimOpcodeA0, BAnimOpcodeA1, BAnimOpcodeA2, BAnimOpcodeA3,
    BAnimOpcodeA4, BAnimOpcodeA5, BAnimOpcodeA6, BAnimOpcodeA7,
    BAnimOpcodeA8, BAnimOpcodeA9, BAnimOpcodeAA, BAnimOpcodeAB,
    BAnimOpcodeAC,
};

}  // namespace

// X carries the opcode doubled, so halving it recovers the index into the handler table: X = 0x136
// gives 0x9B and runs BAnimOpcode9B. The halving drops bit 0, so an odd X picks the same handler
// as the even value below it. The script pointer is not moved here; it must already stand on the
// opcode byte, because handlers read their first operand at offset 1 and advance past their own
// operands.
extern "C" void BAnimRunOpcode() {
    // Bytes above the last opcode run its handler: there is no unknown opcode.
    uint32_t opcode = (emu::Get<16>(emu::kX) & 0xFFFF) >> 1;
    // A 16-bit X can halve to as much as 0x7FFF, while the table ends at 0xAC, so without this
    // limit the call would go through memory past the table. OperandsOf applies the same limit,
    // which keeps the operand count in step with the handler that runs: byte 0xFF counts as 0xAC
    // in both, with no operand bytes.
    if (opcode > anim_script::kLastOpcode) opcode = anim_script::kLastOpcode;
    // The index is the opcode itself, so the table must stay in opcode order and full: a dropped
    // entry would shift all later opcodes by one and still compile, leaving a null last entry.
    kOpcodeHandlers[opcode]();
}
