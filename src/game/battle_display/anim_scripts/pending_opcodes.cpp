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
void BAnimOpcode2E() { PendingOpcode("BAnimOpcode2E", 0x2E); }
void BAnimOpcode2F() { PendingOpcode("BAnimOpcode2F", 0x2F); }
void BAnimOpcode31() { PendingOpcode("BAnimOpcode31", 0x31); }
void BAnimOpcode3D() { PendingOpcode("BAnimOpcode3D", 0x3D); }
void BAnimOpcode44() { PendingOpcode("BAnimOpcode44", 0x44); }
void BAnimOpcode4C() { PendingOpcode("BAnimOpcode4C", 0x4C); }
void BAnimOpcode4D() { PendingOpcode("BAnimOpcode4D", 0x4D); }
void BAnimOpcode4E() { PendingOpcode("BAnimOpcode4E", 0x4E); }
void BAnimOpcode4F() { PendingOpcode("BAnimOpcode4F", 0x4F); }
void BAnimOpcode50() { PendingOpcode("BAnimOpcode50", 0x50); }
void BAnimOpcode51() { PendingOpcode("BAnimOpcode51", 0x51); }
void BAnimOpcode52() { PendingOpcode("BAnimOpcode52", 0x52); }
void BAnimOpcode53() { PendingOpcode("BAnimOpcode53", 0x53); }
void BAnimOpcode54() { PendingOpcode("BAnimOpcode54", 0x54); }
void BAnimOpcode55() { PendingOpcode("BAnimOpcode55", 0x55); }
void BAnimOpcode56() { PendingOpcode("BAnimOpcode56", 0x56); }
void BAnimOpcode59() { PendingOpcode("BAnimOpcode59", 0x59); }
void BAnimOpcode5A() { PendingOpcode("BAnimOpcode5A", 0x5A); }
void BAnimOpcode5B() { PendingOpcode("BAnimOpcode5B", 0x5B); }
void BAnimOpcode5C() { PendingOpcode("BAnimOpcode5C", 0x5C); }
void BAnimOpcode5D() { PendingOpcode("BAnimOpcode5D", 0x5D); }
void BAnimOpcode5E() { PendingOpcode("BAnimOpcode5E", 0x5E); }
void BAnimOpcode5F() { PendingOpcode("BAnimOpcode5F", 0x5F); }
void BAnimOpcode60() { PendingOpcode("BAnimOpcode60", 0x60); }
void BAnimOpcode61() { PendingOpcode("BAnimOpcode61", 0x61); }
void BAnimOpcode62() { PendingOpcode("BAnimOpcode62", 0x62); }
void BAnimOpcode63() { PendingOpcode("BAnimOpcode63", 0x63); }
void BAnimOpcode64() { PendingOpcode("BAnimOpcode64", 0x64); }
void BAnimOpcode66() { PendingOpcode("BAnimOpcode66", 0x66); }
void BAnimOpcode69() { PendingOpcode("BAnimOpcode69", 0x69); }
void BAnimOpcode6A() { PendingOpcode("BAnimOpcode6A", 0x6A); }
void BAnimOpcode6B() { PendingOpcode("BAnimOpcode6B", 0x6B); }
void BAnimOpcode6E() { PendingOpcode("BAnimOpcode6E", 0x6E); }
void BAnimOpcode70() { PendingOpcode("BAnimOpcode70", 0x70); }
void BAnimOpcode75() { PendingOpcode("BAnimOpcode75", 0x75); }
void BAnimOpcode76() { PendingOpcode("BAnimOpcode76", 0x76); }
void BAnimOpcode77() { PendingOpcode("BAnimOpcode77", 0x77); }
void BAnimOpcode78() { PendingOpcode("BAnimOpcode78", 0x78); }
void BAnimOpcode79() { PendingOpcode("BAnimOpcode79", 0x79); }
void BAnimOpcode7A() { PendingOpcode("BAnimOpcode7A", 0x7A); }
void BAnimOpcode7B() { PendingOpcode("BAnimOpcode7B", 0x7B); }
void BAnimOpcode7C() { PendingOpcode("BAnimOpcode7C", 0x7C); }
void BAnimOpcode7E() { PendingOpcode("BAnimOpcode7E", 0x7E); }
void BAnimOpcode82() { PendingOpcode("BAnimOpcode82", 0x82); }
void BAnimOpcode83() { PendingOpcode("BAnimOpcode83", 0x83); }
void BAnimOpcode84() { PendingOpcode("BAnimOpcode84", 0x84); }
void BAnimOpcode88() { PendingOpcode("BAnimOpcode88", 0x88); }
void BAnimOpcode89() { PendingOpcode("BAnimOpcode89", 0x89); }
void BAnimOpcode8A() { PendingOpcode("BAnimOpcode8A", 0x8A); }
void BAnimOpcode8D() { PendingOpcode("BAnimOpcode8D", 0x8D); }
void BAnimOpcode8E() { PendingOpcode("BAnimOpcode8E", 0x8E); }
void BAnimOpcode8F() { PendingOpcode("BAnimOpcode8F", 0x8F); }
void BAnimOpcode90() { PendingOpcode("BAnimOpcode90", 0x90); }
void BAnimOpcode91() { PendingOpcode("BAnimOpcode91", 0x91); }
void BAnimOpcode92() { PendingOpcode("BAnimOpcode92", 0x92); }
void BAnimOpcode95() { PendingOpcode("BAnimOpcode95", 0x95); }
void BAnimOpcode96() { PendingOpcode("BAnimOpcode96", 0x96); }
void BAnimOpcode97() { PendingOpcode("BAnimOpcode97", 0x97); }
void BAnimOpcode98() { PendingOpcode("BAnimOpcode98", 0x98); }
void BAnimOpcode99() { PendingOpcode("BAnimOpcode99", 0x99); }
void BAnimOpcode9A() { PendingOpcode("BAnimOpcode9A", 0x9A); }
void BAnimOpcode9C() { PendingOpcode("BAnimOpcode9C", 0x9C); }
void BAnimOpcode9D() { PendingOpcode("BAnimOpcode9D", 0x9D); }
void BAnimOpcode9E() { PendingOpcode("BAnimOpcode9E", 0x9E); }
void BAnimOpcode9F() { PendingOpcode("BAnimOpcode9F", 0x9F); }
void BAnimOpcodeA0() { PendingOpcode("BAnimOpcodeA0", 0xA0); }
void BAnimOpcodeA1() { PendingOpcode("BAnimOpcodeA1", 0xA1); }
void BAnimOpcodeA2() { PendingOpcode("BAnimOpcodeA2", 0xA2); }
void BAnimOpcodeA3() { PendingOpcode("BAnimOpcodeA3", 0xA3); }
void BAnimOpcodeA4() { PendingOpcode("BAnimOpcodeA4", 0xA4); }
void BAnimOpcodeA5() { PendingOpcode("BAnimOpcodeA5", 0xA5); }
void BAnimOpcodeA6() { PendingOpcode("BAnimOpcodeA6", 0xA6); }
void BAnimOpcodeA7() { PendingOpcode("BAnimOpcodeA7", 0xA7); }
void BAnimOpcodeA9() { PendingOpcode("BAnimOpcodeA9", 0xA9); }
}
