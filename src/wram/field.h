// Named work-RAM places of the field engine. Places that other subsystems named first
// keep their names (machine/wram.h: the current map, the party tile, the active leader,
// the object records, the pad registers, the event script pointer bytes; wram/render.h:
// the circle-mask flags, the event flash, the wave mode and phase, the mask bytes 0xB2
// and 0xB8); include those headers for them. The event interpreter's own places (its wait
// state, call stack and argument bytes) are in wram/events.h, which includes this one.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/render.h"

namespace wram {
// ---- frame services ----------------------------------------------------------------------
inline constexpr EmuByte kFieldFrameCounterA{0x02000045};  // bit 0 picks the tile animation's work
inline constexpr EmuByte kFieldFrameCounterC{0x02000055};
// (field frame counter B is the wave phase 0x02000046 of wram/render.h)

// ---- requests the top loop polls ----------------------------------------------------------
inline constexpr EmuByte kBattleRequest{0x02000056};
inline constexpr EmuByte kMainMenuRequest{0x02000059};
inline constexpr EmuByte kExitBlock{0x02000085};         // non-zero: no exit is taken
inline constexpr EmuByte kEventFlags448{0x02001EB8};     // event flags 448-455; bit 2 keeps the field busy

// ---- map exits -------------------------------------------------------------------------------
inline constexpr EmuWord kWorldArrivalPosition{0x02001F60};  // x low, y high
inline constexpr EmuWord kMapLoadPosition{0x02001F66};     // the saved place on a return to a field map
inline constexpr EmuByte kArrivalFacing{0x02000743};
inline constexpr EmuByte kArrivalMode{0x02000744};         // 1, or 2; during a battle the copy of 0xB2
// Show the map's name on arrival: 0 or 0x08 (bit 11 of the exit word); nonzero while the
// name plate is up.
inline constexpr EmuByte kMapNameRequest{0x02000745};
// Set by a taken exit or trigger; its low byte also stops encounters and, after a battle,
// the automatic save.
inline constexpr EmuWord kExitMarker{0x0200078E};
// The return point an exit or an event may save and a later exit to map 0x1FF goes back
// to: the map (& 0x1FF), the tile (x and y, also read as one word at x), the leader's
// movement byte +23 (bits 0-1 a direction) and the facing to arrive in.
struct ReturnPointPlaces {
    EmuWord map;
    EmuByte x;
    EmuByte y;
    EmuByte movement;
    EmuByte facing;
};
inline constexpr ReturnPointPlaces kReturnPoint{{0x02001F69}, {0x02001F6B}, {0x02001F6C}, {0x02001FD2}, {0x02001F68}};
// Zero-page scratch of the long-exit scan.
inline constexpr EmuWord kExitDeltaY{0x02000028};
// The exit tables of the ROM image: one offset word per map, then the entries.
inline constexpr uint32_t kShortExitTable = 0x08735A9E;  // 6-byte entries
inline constexpr uint32_t kLongExitTable = 0x085FD5D2;   // 7-byte entries

// ---- the leader's object record (offsets from its first byte) ---------------------------------
inline constexpr uint32_t kRecordXFraction = 2;
inline constexpr uint32_t kRecordXPixel = 3;
inline constexpr uint32_t kRecordYFraction = 5;
inline constexpr uint32_t kRecordYPixel = 6;
inline constexpr uint32_t kRecordMovement = 23;

// ---- buttons ---------------------------------------------------------------------------------
inline constexpr EmuWord kRawPadWord{0x02000004};
inline constexpr EmuWord kHeldButtons{0x02000006};
inline constexpr EmuWord kPressedButtons{0x02000008};
inline constexpr EmuWord kRepeatButtons{0x0200000A};
inline constexpr EmuWord kPreviousHeld{0x0200000C};
inline constexpr uint32_t kButtonMap = 0x02000220;        // 4 bytes, two action nibbles each
inline constexpr EmuByte kPadConfig{0x02001D54};          // bit 7 two pads, bit 6 custom map
inline constexpr EmuByte kPad2Slots{0x02001D4F};          // bit n: party slot n uses pad 2
inline constexpr uint32_t kCustomButtonMap = 0x02001D50;  // 4 bytes, saved with the game
inline constexpr EmuByte kSlowRepeatDelayCounter{0x02000225};
inline constexpr EmuByte kSlowRepeatRateCounter{0x02000226};
inline constexpr EmuByte kRepeatDelayCounter{0x02000227};
inline constexpr EmuByte kRepeatRateCounter{0x02000228};
inline constexpr EmuByte kRepeatDelay{0x02000229};
inline constexpr EmuByte kRepeatRate{0x0200022A};
// The mapping borrows four words of the event interpreter's zero page (previous held
// & 0xFFF0, the group's two raw masks, the raw word) and keeps them at 0x02000213 meanwhile.
inline constexpr uint32_t kPadBorrowedWords[4] = {0x020000E0, 0x020000E7, 0x020000E9, 0x020000EB};
inline constexpr uint32_t kPadBorrowedKept = 0x02000213;
// Battle pad state.
inline constexpr EmuWord kBattlePreviousRaw{0x02006239};
inline constexpr EmuWord kBattleInputWord{0x0200623B};

// ---- play-time clock -------------------------------------------------------------------------
inline constexpr uint32_t kPlayTimeClock = 0x0200021B;  // hours, minutes, seconds, frames
inline constexpr EmuByte kPlayTimeClockHours{kPlayTimeClock};
inline constexpr EmuByte kPlayTimeClockMinutes{kPlayTimeClock + 1};
inline constexpr EmuByte kPlayTimeClockSeconds{kPlayTimeClock + 2};
inline constexpr EmuByte kPlayTimeClockFrames{kPlayTimeClock + 3};

// ---- the zero page -----------------------------------------------------------------------
inline constexpr EmuByte kCharacterCounter{0x0200001B};
inline constexpr EmuWord kMaxHpHalf{0x02000020};
inline constexpr EmuWord kMaxHpQuarter{0x02000022};   // its low byte: the shake intensity
inline constexpr EmuWord kMaxHpEighth{0x02000024};
inline constexpr EmuByte kFadeIntensity{0x0200000E};  // level >> 3 of the colour-maths fade
inline constexpr EmuWord kFlashDecrement{0x02000010};

// ---- random sources ----------------------------------------------------------------------
inline constexpr EmuByte kFieldRandomIndex{0x02001F6D};
inline constexpr EmuByte kRandomAIndex{0x02001FA1};
inline constexpr EmuByte kRandomAOffset{0x02001FA4};
inline constexpr EmuByte kRandomBIndex{0x02001FA2};
inline constexpr EmuByte kRandomBOffset{0x02001FA3};

// ---- random encounters -------------------------------------------------------------------
inline constexpr EmuWord kWmEncounterCounter{0x02001F6E};  // danger counter, shared with the world map; its high byte meets a random byte
inline constexpr EmuByte kEncounterDanger{0x02001F6F};
inline constexpr EmuByte kStepFlag{0x02000057};          // set by the party movement code
inline constexpr EmuWord kStepCount{0x0200078C};
inline constexpr EmuByte kEncounterCount{0x0200078B};
inline constexpr EmuByte kMapEncounterFlags{0x02000525};  // bit 7: encounters on this map
inline constexpr EmuByte kMapBattleBackground{0x02000522};
inline constexpr EmuByte kEquipFlags{0x020011DF};         // bits 0-1 rate mode, bit 5 dash shoes
inline constexpr EmuByte kEventFlags456{0x02001EB9};      // event flags 456-463
inline constexpr EmuByte kEventFlags696{0x02001ED7};      // event flags 696-703
inline constexpr EmuByte kEventFlags704{0x02001ED8};      // event flags 704-711
inline constexpr EmuByte kBattleBackground{0x020011E2};
inline constexpr EmuByte kBattleByte3{0x020011E3};
inline constexpr EmuByte kBattleByte4{0x020011E4};
inline constexpr EmuByte kMapEntryFlags{0x020011FA};
inline constexpr EmuByte kMapLoadPending{0x02000084};  // set while a map change is taken

// ---- character records and party bytes ---------------------------------------------------
inline constexpr uint32_t kCharacterRecordSize = 37;
inline constexpr uint32_t kCharacterStatusCopy = 0x02001850;  // bit 6 in a party, bits 0-2 its group

// ---- party step effects and the poison flash ---------------------------------------------
inline constexpr EmuByte kFlashSpeed{0x020011F0};      // cleared with 0x020011F1 as one word
inline constexpr EmuWord kFlashLevel{0x02000796};
inline constexpr uint32_t kMosaicLineBytes = 0x0200823C;  // eight bytes, 4 apart

// ---- fades, colour maths and windows -----------------------------------------------------
inline constexpr EmuByte kFadeControl{0x0200004A};
inline constexpr EmuByte kColourFadeControl{0x0200004B};  // bit 7 rising, bits 0-6 step
inline constexpr EmuByte kBrightness{0x0200004C};
inline constexpr EmuByte kColourFadeLevel{0x0200004D};
inline constexpr EmuByte kColourMathA{0x0200004E};
inline constexpr EmuByte kColourMathAFinal{0x0200004F};
inline constexpr EmuByte kColourMathB{0x02000050};
inline constexpr EmuByte kColourMathC{0x02000051};
inline constexpr EmuByte kColourMathD{0x02000052};
inline constexpr EmuByte kColourMathDFinal{0x02000053};
inline constexpr EmuByte kColourFadeTarget{0x02000054};  // bits 0-4 intensity, 5-7 channels
inline constexpr EmuByte kMapNameTimer{0x02000567};       // frames the map name stays up
inline constexpr EmuByte kMessageWindowDelay{0x020000CC};
inline constexpr EmuByte kWindowAnimState{0x020000BA};
inline constexpr EmuByte kWindowAnimStep{0x020000BB};
inline constexpr EmuByte kWindowAnimFirstEntry{0x020000BC};
inline constexpr EmuByte kWindowAnimVariant{0x02000564};
inline constexpr EmuWord kWindowColour{0x02001D55};
inline constexpr uint32_t kPaletteBufferA = 0x02007200;  // palette 0 colours, two buffers
inline constexpr uint32_t kPaletteBufferB = 0x02007400;

// ---- learning tables -----------------------------------------------------------------------
inline constexpr uint32_t kSpellTableChar0 = 0x02001869;
inline constexpr uint32_t kSpellTableChar6 = 0x020019E9;
inline constexpr EmuByte kAbilityMaskChar2{0x02001CF7};
inline constexpr EmuByte kAbilityMaskChar5{0x02001D28};

// ---- layer scrolling, shake and map sprites ----------------------------------------------
inline constexpr uint32_t kLayerBaseSpeeds = 0x02000073;   // six words
inline constexpr uint32_t kLayerExtraSpeeds = 0x02000547;  // six words
inline constexpr uint32_t kLayerPositions = 0x0200005B;    // six dwords
// Six tile counters, layer 1's x and y first (the event interpreter reads these two).
inline constexpr EmuByte kLayer1TileX{0x02000541};
inline constexpr EmuByte kLayer1TileY{0x02000542};
inline constexpr EmuByte kLayer2TileX{0x02000543};
inline constexpr EmuByte kLayer2TileY{0x02000544};
inline constexpr EmuByte kShakeControl{0x0200074A};
inline constexpr EmuByte kShakeAmplitude{0x0200074B};
inline constexpr EmuWord kShakeOffsetLayer1{0x0200074C};
inline constexpr EmuWord kShakeOffsetLayer2{0x0200074E};
inline constexpr EmuWord kShakeOffsetLayer3{0x02000750};
inline constexpr EmuWord kSpriteShakeOffset{0x0200007F};
inline constexpr uint32_t kMapSprites = 0x02000763;        // four entries {x, y, tile, attributes}

// ---- party objects and game-state copies -------------------------------------------------
inline constexpr uint32_t kObjectRecordOffsetTable = 0x02000799;  // 49 words
inline constexpr uint32_t kStoredGraphicBits = 0x02001F70;
inline constexpr uint32_t kStoredMapWords = 0x02001F81;
inline constexpr uint32_t kStoredTiles = 0x02001FD3;        // {x, y} per character
// Treasure n opened: bit n AND 7 of byte + n / 8 (512 flags). A new game clears 48 bytes;
// the achievements count the 320 flag bytes that start here.
inline constexpr uint32_t kTreasureFlagBits = 0x02001E40;
inline constexpr uint32_t kObjectFlagBytes = 0x02001EE0;    // 128 bytes
inline constexpr EmuByte kPartyChangeArmed{0x02000762};
inline constexpr EmuByte kPadHigh{0x02000007};
// 0 none, 1 posted by the contact check, 2 taken up; nonzero: the field is busy.
inline constexpr EmuByte kPartyContactRequest{0x0200055E};

// ---- window line tables -------------------------------------------------------------------
inline constexpr uint32_t kWindowLineTables = 0x02007B9C;  // eight tables, 0x5C apart
inline constexpr uint32_t kSavedLinePointers = 0x02007E7D;  // eight copies, 0x5A apart

// ---- the request bytes the field loop polls -------------------------------------------
// 1 after a battle; while set the event interpreter rebuilds the party list at every call.
inline constexpr EmuByte kAfterBattle{0x02000058};
inline constexpr EmuByte kLoadGameRequest{0x020011F1};
inline constexpr EmuByte kMenuId{0x02000200};
// The menu argument is the byte machine/wram.h names wram::kMenuOperand.address (0x02000201).
inline constexpr EmuByte kMenuExitCode{0x02000205};    // also the slot and result of a game load
inline constexpr EmuByte kLoadSlot{0x0200021F};        // slot to load plus one; 0 none
inline constexpr EmuByte kDestinationMapTileY{0x02001F67};
inline constexpr EmuByte kNewGameClearA{0x02001159};   // cleared at game start
inline constexpr EmuByte kNewGameClearB{0x0200115A};
inline constexpr EmuByte kNewGameClearD{0x02000559};
// Zero-page scratch: the encounter rate class, the long-exit scan's span length (16 bits),
// the party number of the interpreter's party commands.
inline constexpr EmuByte kScratch1A{0x0200001A};
// Zero-page scratch word: the computed maximum HP, the scroll step of a channel, the
// choice jump's low and high bytes.
inline constexpr EmuWord kScratch1E{0x0200001E};
// Zero-page scratch word: its low byte is the low byte of the layer builders' and tile
// block's (dp) cell pointer (kLayerCellPointerHigh and kLayerCellPointerBank follow it);
// the object action script clears the whole word before every table command.
inline constexpr EmuWord kScratch2D{0x0200002D};

// ---- conditions of the automatic save and the soft reset ---------------------------------
inline constexpr EmuByte kEventFlags440{0x02001EB7};   // bit 7: passed to the main menu
inline constexpr EmuByte kResetControl{0x02001EDF};    // bit 6: soft reset disabled

// ---- the event interpreter's entry state -------------------------------------------------
// The script pointer itself is machine/wram.h's kEventAddressLow (its Word() the offset)
// and kEventAddressHigh (the bank byte); the call stack, with the entry an event starts
// in, is wram/events.h's.
inline constexpr EmuWord kCurrentObject{0x020000DA};          // record offset the interpreter handles

// ---- the hand-offs -------------------------------------------------------------------------
inline constexpr uint32_t kZeroPageBackup = 0x02001200;      // 256 bytes, one slot
inline constexpr EmuWord kSavedLeader{0x02001FA6};
inline constexpr EmuByte kWorldLeaderType{0x020011FB};
inline constexpr EmuByte kWorldLeaderGraphic{0x020011FC};
inline constexpr EmuWord kResumeEventOffset{0x020011FD};     // resumed after the world map
inline constexpr EmuByte kResumeEventBank{0x020011FF};
inline constexpr EmuByte kWindowColourIndex{0x02000565};
inline constexpr EmuByte kBattleOptions{0x0200078A};         // bit 6 no sound, bit 7 no transition

// ---- new-game state -------------------------------------------------------------------------
// The 16 character records of 37 bytes open wram/host.h's kGameBlock (0x02001600).
// The party slots after the first (machine/wram.h's kPartyObjectSlots).
inline constexpr EmuWord kPartyObjectSlot1{kPartyObjectSlots + 2};
inline constexpr EmuWord kPartyObjectSlot2{kPartyObjectSlots + 4};
inline constexpr EmuWord kPartyObjectSlot3{kPartyObjectSlots + 6};

// ---- palette animation ---------------------------------------------------------------------
// Two 8-byte records (frame counter, period, step, control, first, span, table offset word);
// the switch that enables them is wram/render.h's kPaletteAnimMode.
inline constexpr uint32_t kPaletteAnimRecords = 0x020010E7;
inline constexpr uint32_t kPaletteAnimRecordSize = 8;
inline constexpr uint32_t kPaletteAnimColours = 0x0879F000;  // ROM image: 32 bytes (16 colours) a step

// ---- event timers (the records are machine/wram.h's kEventTimers) --------------------------
inline constexpr EmuByte kBattleTimerStatus{0x02001DD1};  // bit 5 expired, bit 6 timer 0 shown

// ---- background layers: strips, whole-map refreshes, tile blocks -------------------------
// Per layer k = 0, 1, 2 (layers 1 to 3). Tile positions, speeds and size masks are named
// above (kLayerTileCounters, kLayerBaseSpeeds, kLayerExtraSpeeds) and in wram/render.h
// (kLayer0WidthMask ...); the maps are kLayerMap0 (machine/wram.h), kLayerMap1, kLayerMap2,
// the layer-1 and layer-2 quadrant tables kQuadrantTileTables (machine) and
// kQuadrantTileTables1 (render), the refresh state bytes the event interpreter's
// kLayerRefreshStates (events/wram.h).
inline constexpr uint32_t kLayerStripRequests = 0x02000585;  // per layer: row byte, then column byte
inline constexpr uint32_t kLayerMapVramWords = 0x0200058B;   // per layer a word, 2 apart
inline constexpr uint32_t kLayer3AttributeTable = 0x0201D000; // one byte per graphic; bits 4-6 used
// Column strips: left and right tile columns, 64 bytes each, layers 1-3 in a row.
inline constexpr uint32_t kLayerColumnStrips = 0x0201D840;   // layer k: + 0x80 x k
// The refresh images (2 KB each); layer 3's first 128 bytes double as its row strip.
inline constexpr uint32_t kLayerRefreshImages = 0x0201D9C0;  // layer k: + 0x800 x k
// Row strips of layers 1 and 2 (top and bottom tile rows, 64 bytes each).
inline constexpr uint32_t kLayer1RowStrip = 0x02020800;
inline constexpr uint32_t kLayer2RowStrip = 0x02020880;
// Cell records of the builders (every fourth byte used).
inline constexpr uint32_t kLayer1RowCells = 0x02020900;
inline constexpr uint32_t kLayer2RowCells = 0x02020980;
inline constexpr uint32_t kLayer1ColumnCells = 0x02020A00;
inline constexpr uint32_t kLayer2ColumnCells = 0x02020A80;
// Layer 1's refresh cells; the native priority-map rebuild uses the same 2 KB as the work
// copy of the layer-1 (combined) priority map (the layer-2 one in separate mode is the
// layer-3 row strip's whole 2 KB).
inline constexpr uint32_t kLayer1RefreshCells = 0x02020B00;
inline constexpr uint32_t kLayer2RefreshCells = 0x02021300;
inline constexpr EmuWord kLayer1RowVram{0x02021C00};
inline constexpr EmuWord kLayer2RowVram{0x02021C02};
inline constexpr uint32_t kRefreshSnapshot = 0x02021C04;     // copies of the tile positions 0x02000541-44
inline constexpr EmuByte kLayer2RowDirection{0x02021C08};    // 0x80 towards the top, 0 the bottom
inline constexpr EmuByte kLayer2ColumnDirection{0x02021C09}; // 0x80 towards the left, 0 the right
// VRAM word addresses the transfers copy to. The layer-1 image's word is 0x02000091, which
// machine/wram.h names kTileRowTablePointer for its other use of that zero-page place.
inline constexpr EmuWord kLayer1LeftColumnVram{0x02000093};
inline constexpr EmuWord kLayer1RightColumnVram{0x02000095};
inline constexpr EmuWord kLayer2ImageVram{0x02000097};
inline constexpr EmuWord kLayer2LeftColumnVram{0x02000099};
inline constexpr EmuWord kLayer2RightColumnVram{0x0200009B};
inline constexpr EmuWord kLayer3ImageVram{0x0200009D};       // also its row strip's
inline constexpr EmuWord kLayer3LeftColumnVram{0x0200009F};
inline constexpr EmuWord kLayer3RightColumnVram{0x020000A1};
// Zero-page work of the builders and of the tile block (0x0200002A is the interpreter's
// kCommandScratch word: its low byte the column, its high byte the row; the tile block
// keeps its width word and its height and rows-left bytes in kExitDeltaX and kExitDeltaY).
// The (dp) pointer of the cell reads starts at kScratch2D: its low byte there, its high
// and bank bytes below.
inline constexpr EmuByte kLayerWorkRow{0x0200002B};
inline constexpr EmuByte kLayerCellPointerHigh{0x0200002E};
inline constexpr EmuByte kLayerCellPointerBank{0x0200002F};
// The tile block's parameters: its game address, and its top-left cell.
inline constexpr EmuWord kTileBlockAddress{0x0200008C};      // low, high; the bank byte follows
inline constexpr EmuByte kTileBlockBank{0x0200008E};
inline constexpr EmuByte kTileBlockX{0x0200008F};
inline constexpr EmuByte kTileBlockY{0x02000090};
}  // namespace wram

// ---- the slot reload that keeps the levels -------------------------------------------------
// What each character record held before the reload: 16 bytes a table, record i at + i.
namespace wram {
inline constexpr uint32_t kKeptCharacterIds = 0x0201F1C0;
inline constexpr uint32_t kKeptLevels = 0x0201F1D0;
inline constexpr uint32_t kKeptExperience = 0x0201F1E0;  // three tables: record bytes +17, +18, +19
inline constexpr uint32_t kKeptTableSize = 16;
}  // namespace wram
