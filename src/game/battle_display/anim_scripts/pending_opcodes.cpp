// Opcode handlers that are not built yet: each logs its name once and steps over its operand
// bytes, so that a script runs on past it (a jump or skip opcode neither jumps nor skips).
#include <cstdint>

#include "common/pending_call.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"

namespace {

void PendingOpcode(const char* name, uint32_t opcode) {
    PendingCall(name, 0);
    anim_script::Advance(anim_script::kOperandBytes[opcode]);
}

}  // namespace

extern "C" {
void BAnimOpcode00() { PendingOpcode("BAnimOpcode00", 0x00); }
void BAnimOpcode01() { PendingOpcode("BAnimOpcode01", 0x01); }
void BAnimOpcode02() { PendingOpcode("BAnimOpcode02", 0x02); }
void BAnimOpcode03() { PendingOpcode("BAnimOpcode03", 0x03); }
void BAnimOpcode04() { PendingOpcode("BAnimOpcode04", 0x04); }
void BAnimOpcode05() { PendingOpcode("BAnimOpcode05", 0x05); }
void BAnimOpcode06() { PendingOpcode("BAnimOpcode06", 0x06); }
void BAnimOpcode07() { PendingOpcode("BAnimOpcode07", 0x07); }
void BAnimOpcode08() { PendingOpcode("BAnimOpcode08", 0x08); }
void BAnimOpcode09() { PendingOpcode("BAnimOpcode09", 0x09); }
void BAnimOpcode0A() { PendingOpcode("BAnimOpcode0A", 0x0A); }
void BAnimOpcode0B() { PendingOpcode("BAnimOpcode0B", 0x0B); }
void BAnimOpcode0C() { PendingOpcode("BAnimOpcode0C", 0x0C); }
void BAnimOpcode0D() { PendingOpcode("BAnimOpcode0D", 0x0D); }
void BAnimOpcode0E() { PendingOpcode("BAnimOpcode0E", 0x0E); }
void BAnimOpcode0F() { PendingOpcode("BAnimOpcode0F", 0x0F); }
void BAnimOpcode10() { PendingOpcode("BAnimOpcode10", 0x10); }
void BAnimOpcode11() { PendingOpcode("BAnimOpcode11", 0x11); }
void BAnimOpcode12() { PendingOpcode("BAnimOpcode12", 0x12); }
void BAnimOpcode13() { PendingOpcode("BAnimOpcode13", 0x13); }
void BAnimOpcode14() { PendingOpcode("BAnimOpcode14", 0x14); }
void BAnimOpcode15() { PendingOpcode("BAnimOpcode15", 0x15); }
void BAnimOpcode16() { PendingOpcode("BAnimOpcode16", 0x16); }
void BAnimOpcode17() { PendingOpcode("BAnimOpcode17", 0x17); }
void BAnimOpcode19() { PendingOpcode("BAnimOpcode19", 0x19); }
void BAnimOpcode1A() { PendingOpcode("BAnimOpcode1A", 0x1A); }
void BAnimOpcode1D() { PendingOpcode("BAnimOpcode1D", 0x1D); }
void BAnimOpcode1E() { PendingOpcode("BAnimOpcode1E", 0x1E); }
void BAnimOpcode1F() { PendingOpcode("BAnimOpcode1F", 0x1F); }
void BAnimOpcode20() { PendingOpcode("BAnimOpcode20", 0x20); }
void BAnimOpcode21() { PendingOpcode("BAnimOpcode21", 0x21); }
void BAnimOpcode22() { PendingOpcode("BAnimOpcode22", 0x22); }
void BAnimOpcode23() { PendingOpcode("BAnimOpcode23", 0x23); }
void BAnimOpcode24() { PendingOpcode("BAnimOpcode24", 0x24); }
void BAnimOpcode25() { PendingOpcode("BAnimOpcode25", 0x25); }
void BAnimOpcode28() { PendingOpcode("BAnimOpcode28", 0x28); }
void BAnimOpcode33() { PendingOpcode("BAnimOpcode33", 0x33); }
void BAnimOpcode37() { PendingOpcode("BAnimOpcode37", 0x37); }
void BAnimOpcode38() { PendingOpcode("BAnimOpcode38", 0x38); }
void BAnimOpcode39() { PendingOpcode("BAnimOpcode39", 0x39); }
void BAnimOpcode3A() { PendingOpcode("BAnimOpcode3A", 0x3A); }
void BAnimOpcode3E() { PendingOpcode("BAnimOpcode3E", 0x3E); }
void BAnimOpcode40() { PendingOpcode("BAnimOpcode40", 0x40); }
void BAnimOpcode41() { PendingOpcode("BAnimOpcode41", 0x41); }
void BAnimOpcode42() { PendingOpcode("BAnimOpcode42", 0x42); }
void BAnimOpcode43() { PendingOpcode("BAnimOpcode43", 0x43); }
void BAnimOpcode45() { PendingOpcode("BAnimOpcode45", 0x45); }
void BAnimOpcode46() { PendingOpcode("BAnimOpcode46", 0x46); }
void BAnimOpcode47() { PendingOpcode("BAnimOpcode47", 0x47); }
void BAnimOpcode4B() { PendingOpcode("BAnimOpcode4B", 0x4B); }
void BAnimOpcode50() { PendingOpcode("BAnimOpcode50", 0x50); }
void BAnimOpcode55() { PendingOpcode("BAnimOpcode55", 0x55); }
void BAnimOpcode56() { PendingOpcode("BAnimOpcode56", 0x56); }
void BAnimOpcode59() { PendingOpcode("BAnimOpcode59", 0x59); }
void BAnimOpcode5A() { PendingOpcode("BAnimOpcode5A", 0x5A); }
void BAnimOpcode5B() { PendingOpcode("BAnimOpcode5B", 0x5B); }
void BAnimOpcode5C() { PendingOpcode("BAnimOpcode5C", 0x5C); }
void BAnimOpcode5E() { PendingOpcode("BAnimOpcode5E", 0x5E); }
void BAnimOpcode5F() { PendingOpcode("BAnimOpcode5F", 0x5F); }
void BAnimOpcode6E() { PendingOpcode("BAnimOpcode6E", 0x6E); }
void BAnimOpcode70() { PendingOpcode("BAnimOpcode70", 0x70); }
void BAnimOpcode76() { PendingOpcode("BAnimOpcode76", 0x76); }
void BAnimOpcode89() { PendingOpcode("BAnimOpcode89", 0x89); }
void BAnimOpcode8D() { PendingOpcode("BAnimOpcode8D", 0x8D); }
void BAnimOpcode8F() { PendingOpcode("BAnimOpcode8F", 0x8F); }
void BAnimOpcode90() { PendingOpcode("BAnimOpcode90", 0x90); }
void BAnimOpcode91() { PendingOpcode("BAnimOpcode91", 0x91); }
void BAnimOpcode92() { PendingOpcode("BAnimOpcode92", 0x92); }
void BAnimOpcode95() { PendingOpcode("BAnimOpcode95", 0x95); }
void BAnimOpcode96() { PendingOpcode("BAnimOpcode96", 0x96); }
void BAnimOpcode97() { PendingOpcode("BAnimOpcode97", 0x97); }
void BAnimOpcode98() { PendingOpcode("BAnimOpcode98", 0x98); }
void BAnimOpcode9A() { PendingOpcode("BAnimOpcode9A", 0x9A); }
void BAnimOpcode9C() { PendingOpcode("BAnimOpcode9C", 0x9C); }
void BAnimOpcode9D() { PendingOpcode("BAnimOpcode9D", 0x9D); }
void BAnimOpcode9E() { PendingOpcode("BAnimOpcode9E", 0x9E); }
void BAnimOpcode9F() { PendingOpcode("BAnimOpcode9F", 0x9F); }
void BAnimOpcodeA0() { PendingOpcode("BAnimOpcodeA0", 0xA0); }
void BAnimOpcodeA1() { PendingOpcode("BAnimOpcodeA1", 0xA1); }
void BAnimOpcodeA3() { PendingOpcode("BAnimOpcodeA3", 0xA3); }
void BAnimOpcodeA4() { PendingOpcode("BAnimOpcodeA4", 0xA4); }
void BAnimOpcodeA5() { PendingOpcode("BAnimOpcodeA5", 0xA5); }
void BAnimOpcodeA6() { PendingOpcode("BAnimOpcodeA6", 0xA6); }
void BAnimOpcodeA7() { PendingOpcode("BAnimOpcodeA7", 0xA7); }
void BAnimOpcodeA9() { PendingOpcode("BAnimOpcodeA9", 0xA9); }
}
