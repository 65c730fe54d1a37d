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
void BAnimOpcode51() { PendingOpcode("BAnimOpcode51", 0x51); }
void BAnimOpcode52() { PendingOpcode("BAnimOpcode52", 0x52); }
void BAnimOpcode53() { PendingOpcode("BAnimOpcode53", 0x53); }
void BAnimOpcode54() { PendingOpcode("BAnimOpcode54", 0x54); }
void BAnimOpcode5D() { PendingOpcode("BAnimOpcode5D", 0x5D); }
void BAnimOpcode60() { PendingOpcode("BAnimOpcode60", 0x60); }
void BAnimOpcode61() { PendingOpcode("BAnimOpcode61", 0x61); }
void BAnimOpcode62() { PendingOpcode("BAnimOpcode62", 0x62); }
void BAnimOpcode63() { PendingOpcode("BAnimOpcode63", 0x63); }
void BAnimOpcode64() { PendingOpcode("BAnimOpcode64", 0x64); }
void BAnimOpcode66() { PendingOpcode("BAnimOpcode66", 0x66); }
void BAnimOpcode69() { PendingOpcode("BAnimOpcode69", 0x69); }
void BAnimOpcode6A() { PendingOpcode("BAnimOpcode6A", 0x6A); }
void BAnimOpcode6B() { PendingOpcode("BAnimOpcode6B", 0x6B); }
void BAnimOpcode75() { PendingOpcode("BAnimOpcode75", 0x75); }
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
void BAnimOpcode8A() { PendingOpcode("BAnimOpcode8A", 0x8A); }
void BAnimOpcode8E() { PendingOpcode("BAnimOpcode8E", 0x8E); }
void BAnimOpcode99() { PendingOpcode("BAnimOpcode99", 0x99); }
void BAnimOpcodeA2() { PendingOpcode("BAnimOpcodeA2", 0xA2); }
}
