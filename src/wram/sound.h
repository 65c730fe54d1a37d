// Work-RAM places of the sound command processor.
#pragma once

#include "machine/memory_map.h"
#include "machine/wram.h"

namespace wram {

// The sound command block that translated code writes and posts.
inline constexpr EmuByte kSoundCommand{0x02001300};     // 0 once a command is done
inline constexpr EmuByte kSoundArgument1{0x02001301};   // music id, effect number or a parameter
inline constexpr EmuByte kSoundArgument2{0x02001302};   // volume or a parameter
inline constexpr EmuByte kCurrentMusic{0x02001305};     // the game's current music; 0xFF after reset
inline constexpr EmuByte kPreviousMusic{0x02001309};    // written by music command 20 only

// Places of other subsystems that the processor reads. They belong in those subsystems'
// headers once they exist; until then they are named here, once.
inline constexpr EmuWord kFormationNumber{0x020011E0};      // of the battle being fought
inline constexpr EmuByte kBattleSoundRequestHold{0x0200E9C2};

}  // namespace wram
