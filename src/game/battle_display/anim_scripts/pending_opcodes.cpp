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
}
