// What the battle window image routines share among themselves.
#pragma once

#include <cstdint>

#include "game/battle/battle_window_images.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"

namespace btl {

// Loads window text template `number` and draws it as it stands.
inline void DrawTextTemplate(uint32_t number) {
    emu::LoadImm<8>(emu::kA, number);
    BMenuLoadTextTemplate();
    BMenuDrawText();
}

// The loaded template's work copy, where callers patch it before drawing.
inline constexpr uint32_t kTemplateCopy = 0x020056D6;

}  // namespace btl
