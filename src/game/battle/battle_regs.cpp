#include "game/battle/battle_regs.h"

#include <cstdio>

namespace btl {

void LogOnce(bool& said, const char* text) {
    if (said) return;
    said = true;
    std::fprintf(stderr, "[battle] %s\n", text);
}

}  // namespace btl
