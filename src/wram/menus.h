// Named work-RAM places of the menus that no other subsystem names. The menu request,
// the result bytes, the configuration bytes, the play-time clock, the timers and the
// party bytes keep the names their first users gave them (machine, field, events,
// native and battle wram.h).
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace wram {
// The menus' cursor memory between stays in the menu system (31 bytes), kept only while
// the cursor-memory setting is on.
inline constexpr uint32_t kMenuCursorMemory = 0x02000232;
// The port byte after the run setting: the script of the messages, which the title-logo
// entry of the menus reads; cleared when the configuration is stored.
inline constexpr EmuByte kMessageScriptSetting{0x02039009};
// One more configuration byte and the byte after it (cleared when it is stored).
inline constexpr EmuByte kExtraConfig{0x02001DC7};
inline constexpr EmuByte kExtraConfigFollower{0x02001DC8};
}  // namespace wram

// Handheld-style bestiary
namespace wram {
// `MonsterDefeatCounters`: one 16-bit word per monster number, bits 0-14 the defeats,
// bit 15 set once the bestiary entry was viewed.
inline constexpr uint32_t kMonsterDefeatCounters = 0x02039800;
}  // namespace wram
