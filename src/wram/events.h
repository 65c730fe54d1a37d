// Named places of work RAM that the event script interpreter keeps: its pointer, wait
// state and argument copies in the zero page, the call stack, and the few field places it
// reads or writes itself. Places other subsystems name keep their names: the current map,
// the party, the object records, the event script pointer, the leader byte of the event
// flags in machine/wram.h; the buttons, fades, exit and layer places of the field engine in
// wram/field.h, included here.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/field.h"
#include "wram/host.h"

namespace wram {
// ---- the interpreter's zero page (kept by the field's zero-page backup) ---------------------
inline constexpr EmuByte kEventWaitFlags{0x020000E1};    // bit 7 object, 6 map load, 5 scroll target
inline constexpr EmuByte kAwaitedObject{0x020000E2};     // object whose action script bit 7 waits for
inline constexpr EmuWord kEventWaitCounter{0x020000E3};  // interpreter calls still to skip
inline constexpr EmuWord kEventDepthOffset{0x020000E8};  // 3 x entries; 0: empty
inline constexpr EmuByte kEventCommandByte{0x020000EA};  // the command (object commands: the object)
inline constexpr EmuByte kEventArgument1{0x020000EB};  // arguments 1-5 follow; Word(): arguments 1 and 2

// ---- the event call stack ------------------------------------------------------------------
// Entry k (depth offset o = 3k): return address at kEventReturnAddresses + o - 3, repeat
// count at kEventRepeatCounts + o, loop start at kEventLoopStarts + o (3 bytes each).
inline constexpr uint32_t kEventReturnAddresses = 0x02000594;
inline constexpr uint32_t kEventRepeatCounts = 0x020005C4;
inline constexpr uint32_t kEventLoopStarts = 0x020005F1;
// Entry 1, which the field arms when it starts an event: its return address (offset word,
// bank byte), repeat count and loop start (offset word, bank byte). The count byte of depth
// offset 0 lies below the first entry's; the field resets it with the interpreter.
inline constexpr EmuWord kEventReturnOffset1{kEventReturnAddresses};
inline constexpr EmuByte kEventReturnBank1{kEventReturnAddresses + 2};
inline constexpr EmuByte kEventRepeatCount0{kEventRepeatCounts};
inline constexpr EmuByte kEventRepeatCount1{kEventRepeatCounts + 3};
inline constexpr EmuWord kEventLoopStartOffset1{kEventLoopStarts + 3};
inline constexpr EmuByte kEventLoopStartBank1{kEventLoopStarts + 5};

// ---- other places the interpreter reads or writes ---------------------------------------------
inline constexpr EmuWord kZeroWord{0x02000000};           // the field's constant 0x0000
inline constexpr EmuWord kOnesWord{0x02000002};           // the field's constant 0xFFFF
inline constexpr EmuWord kCommandScratch{0x0200002A};     // cleared before every command
inline constexpr EmuByte kEventCallCounter{0x02000047};   // +1 at every interpreter call
// The tile a camera pan heads for, x then y; the interpreter waits until the camera is
// within one tile of it.
inline constexpr uint32_t kCameraPanTarget = 0x02000557;
inline constexpr EmuByte kCameraPanTargetX{kCameraPanTarget};
inline constexpr EmuByte kCameraPanTargetY{kCameraPanTarget + 1};
// Per layer 1-3 a refresh state: 0 idle, 5 held. The native tile-map flush reads them as its
// LayerRebuildRequests: 1 or 2 taken at its next call, 3 and above hold its copies.
inline constexpr uint32_t kLayerRefreshStates = 0x0200055A;
inline constexpr EmuByte kMessageWindowState{0x02000568};
inline constexpr EmuByte kMessageChoice{0x0200056E};      // the answer chosen in the last message
inline constexpr EmuByte kPartyListRebuildPending{0x02000798};  // no command runs while set
inline constexpr EmuWord kMessageNumber{0x020000D0};
// The owners of the 24 object VRAM slots (record offsets); 0x07B0 marks a free slot.
inline constexpr uint32_t kObjectSlotList = 0x020010F7;
inline constexpr uint32_t kStateBits = 0x02001DC9;          // the state bit array
inline constexpr uint32_t kGameStateBackup = 0x0200AC8E;  // 2560 bytes: a copy of the game block
inline constexpr uint32_t kGameStateSize = 2560;

// ---- the party's possessions (the inventory itself is the battle's kInventoryItems/Counts) ---
// Gold: a 24-bit amount, low byte first (0x02001860-0x02001862), never above kGoldMax.
inline constexpr uint32_t kGold = 0x02001860;
inline constexpr uint32_t kGoldMax = 9999999;
// One bit per phantom beast n: byte + (n >> 3), mask 1 << (n & 7); 16 bytes below the
// inventory.
inline constexpr uint32_t kPhantomBeastBits = 0x02039000;
inline constexpr uint32_t kPhantomBeastCount = 128;

// ---- palette colour steps --------------------------------------------------------------------
// Byte offsets within a palette half of the range the step operations cover: the first
// colour, and one past the last (the same value covers the whole half).
inline constexpr EmuByte kPaletteRangeStart{0x020000DF};
inline constexpr EmuByte kPaletteRangeEnd{0x020000E0};
inline constexpr uint32_t kPaletteTable = 0x086FD8E6;  // ROM image: 16 colours (32 bytes) an entry
}  // namespace wram

// Record offsets with a meaning of their own.
inline constexpr uint32_t kEvtEmptyEntry = 0x07B0;  // record 48: an empty list entry, a free slot
inline constexpr uint32_t kEvtNoObject = 0x07D9;    // record 49, object 0x31: no object
inline constexpr uint32_t kEvtIdlePosition = 0xFA0000;  // where a finished event rests

// ---- branch, mask, variable and sound commands ----------------------------------------------
namespace wram {
// The party-membership bytes, flags 0x1A0-0x1AF: the 16-bit test mask of scripts.
inline constexpr EmuByte kPartyMembershipLow{0x02001EB4};
inline constexpr EmuByte kPartyMembershipHigh{0x02001EB5};
inline constexpr EmuWord kStoredCharacterMaskA{0x02001EDC};  // one bit per character
inline constexpr EmuWord kStoredCharacterMaskB{0x02001EDE};
// 128 16-bit event variables; variable n at + ((2n) AND 0xFF). They overlap saved bytes
// from 0x02001FD2 and run past the game-state block: the layout is the game's.
inline constexpr uint32_t kEventVariables = 0x02001FC2;
inline constexpr EmuByte kMapSetupByte{0x02000795};    // read by a map set-up routine
inline constexpr EmuByte kSavedSong{0x02001F80};       // the song events last started
inline constexpr EmuWord kTouchRuleWord{0x02001189};   // read by the touch rules on map 0x189
}  // namespace wram

// ---- hand-off commands: messages, battles, menus, timers, the event flash ----------------------
namespace wram {
inline constexpr EmuByte kMessageReply{0x020000D3};          // 0x4A waits until it is 1
inline constexpr EmuByte kPartyMovementBattleByte{0x02000789};   // battle byte of the tile stepped on
inline constexpr EmuWord kMenuOperandWord{0x02000202};
inline constexpr EmuByte kMenuResult6{0x0200020A};           // sixth byte of the item menu's result
inline constexpr EmuByte kItemMenuResultFlags{0x02001EBD};   // bit 6: the item menu gave a result
inline constexpr EmuByte kPortBlockByte10{0x0203900A};       // 1 before the menu of 0x67
inline constexpr EmuWord kEventFlashObject{0x0200077F};      // 41 x object
// The event formation table: 4-byte entries of two formation numbers (usual, rare).
inline constexpr uint32_t kEventFormationTable = 0x087FF88E;
}  // namespace wram
