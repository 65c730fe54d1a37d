// The jump table of command bytes 0x35-0xFF: handler byte - 0x35, in byte order.
#include <array>
#include <iterator>

#include "game/events/branch_commands.h"
#include "game/events/character_commands.h"
#include "game/events/event_script.h"
#include "game/events/flag_commands.h"
#include "game/events/flow_commands.h"
#include "game/events/handoff_commands.h"
#include "game/events/item_commands.h"
#include "game/events/mask_commands.h"
#include "game/events/palette_commands.h"
#include "game/events/sound_commands.h"
#include "game/events/tile_commands.h"
#include "game/events/wait_commands.h"

namespace {

constexpr EvtHandler kHandlers[] = {
    EvtCmdWaitForObject,               // 0x35
    EvtCmdClearObjectHold,             // 0x36
    EvtCmdSetObjectAndCharacterByte,   // 0x37
    EvtCmdRaiseMapStateByte,           // 0x38
    EvtCmdLowerMapStateByte,           // 0x39
    EvtCmdLeaderControl2,              // 0x3A
    EvtCmdLeaderControl1,              // 0x3B
    EvtCmdSetPartySlots,               // 0x3C
    EvtCmdMakeObjectPresent,           // 0x3D
    EvtCmdRemoveObject,                // 0x3E
    EvtCmdMoveObjectToParty,           // 0x3F
    EvtCmdSetUpCharacter,              // 0x40
    EvtCmdShowObject,                  // 0x41
    EvtCmdHideObject,                  // 0x42
    EvtCmdSetObjectPalette,            // 0x43
    EvtCmdSetObjectKind,               // 0x44
    EvtCmdRequestPartyRebuild,         // 0x45
    EvtCmdSetCurrentParty,             // 0x46
    EvtCmdRefreshPartyObjects,         // 0x47
    EvtCmdStartMessage,                // 0x48
    EvtCmdWaitForMessage,              // 0x49
    EvtCmdWaitForReply,                // 0x4A
    EvtCmdMessageThenCall,             // 0x4B
    EvtCmdBattleAtScrollTarget,        // 0x4C
    EvtCmdBattleHere,                  // 0x4D
    EvtCmdBattleAsPrepared,            // 0x4E
    EvtCmdReloadSlot,                  // 0x4F
    EvtCmdPaletteStep,                 // 0x50
    EvtCmdPaletteRangeStep,            // 0x51
    EvtCmdSecondHalfStep,              // 0x52
    EvtCmdSecondHalfRangeStep,         // 0x53
    EvtCmdEndTint,                     // 0x54
    EvtCmdFlashTint,                   // 0x55
    EvtCmdTintAdd,                     // 0x56
    EvtCmdTintSubtract,                // 0x57
    EvtCmdSetFieldEffect,              // 0x58
    EvtCmdFadeIn,                      // 0x59
    EvtCmdFadeOut,                     // 0x5A
    EvtCmdStopFade,                    // 0x5B
    EvtCmdWaitForFade,                 // 0x5C
    EvtCmdLayer1ScrollSpeed,           // 0x5D
    EvtCmdLayer2ScrollSpeed,           // 0x5E
    EvtCmdLayer3ScrollSpeed,           // 0x5F
    EvtCmdLoadPaletteRow,              // 0x60
    EvtCmdGreyPaletteRange,            // 0x61
    EvtCmdStartTransitionEffect,       // 0x62
    EvtCmdStartCircleMask,             // 0x63
    EvtCmdSetTileAnimPhase,            // 0x64
    EvtCmdSetTileAnimSpeed,            // 0x65
    EvtCmdRestartMapCycle,             // 0x66
    EvtCmdMenuMode15,                  // 0x67
    EvtCmdSetSpritePriorityMode,       // 0x68
    EvtCmdEventBattle,                 // 0x69
    EvtCmdChangeMap,                   // 0x6A
    EvtCmdChangeMapAtOnce,             // 0x6B
    EvtCmdSetReturnPoint,              // 0x6C
    EvtCmdStopInPlace,                 // 0x6D
    EvtCmdStopInPlace,                 // 0x6E
    EvtCmdStopInPlace,                 // 0x6F
    EvtCmdSetLayer1Scroll,             // 0x70
    EvtCmdSetLayer2Scroll,             // 0x71
    EvtCmdSetLayer3Scroll,             // 0x72
    EvtCmdPutTileBlockRefresh,         // 0x73
    EvtCmdPutTileBlock,                // 0x74
    EvtCmdReleaseLayerRefreshes,       // 0x75
    EvtCmdStopInPlace,                 // 0x76
    EvtCmdRaiseToAverageLevel,         // 0x77
    EvtCmdSetObjectHold,               // 0x78
    EvtCmdSetPartyMap,                 // 0x79
    EvtCmdSetObjectEventBytes,         // 0x7A
    EvtCmdReturnToMarkedParty,         // 0x7B
    EvtCmdSetObjectBit6,               // 0x7C
    EvtCmdClearObjectBit6,             // 0x7D
    EvtCmdPlacePartyOnTile,            // 0x7E
    EvtCmdNameCharacter,               // 0x7F
    EvtCmdAddItem,                     // 0x80
    EvtCmdRemoveItem,                  // 0x81
    EvtCmdMarkFirstParty,              // 0x82
    EvtCmdAddWideItem,                 // 0x83
    EvtCmdAddGold,                     // 0x84
    EvtCmdTakeGold,                    // 0x85
    EvtCmdGiveBeast,                   // 0x86
    EvtCmdTakeBeast,                   // 0x87
    EvtCmdAndStatus,                   // 0x88
    EvtCmdOrStatus,                    // 0x89
    EvtCmdXorStatus,                   // 0x8A
    EvtCmdChangeHp,                    // 0x8B
    EvtCmdChangeMp,                    // 0x8C
    EvtCmdTakeOffEquipment,            // 0x8D
    EvtCmdBattleFromTile,              // 0x8E
    EvtCmdMarkAbilitiesChar2,          // 0x8F
    EvtCmdMarkAbilitiesChar5,          // 0x90
    EvtCmdWait15,                      // 0x91
    EvtCmdWait30,                      // 0x92
    EvtCmdWait45,                      // 0x93
    EvtCmdWait60,                      // 0x94
    EvtCmdWait120,                     // 0x95
    EvtCmdFieldFadeIn,                 // 0x96
    EvtCmdFieldFadeOut,                // 0x97
    EvtCmdRenameMenu,                  // 0x98
    EvtCmdPartyMenuWithOperands,       // 0x99
    EvtCmdItemMenu,                    // 0x9A
    EvtCmdShopMenu,                    // 0x9B
    EvtCmdOptimumEquipment,            // 0x9C
    EvtCmdPartyMenu,                   // 0x9D
    EvtCmdStopInPlace,                 // 0x9E
    EvtCmdStopInPlace,                 // 0x9F
    EvtCmdStartTimer,                  // 0xA0
    EvtCmdClearTimer,                  // 0xA1
    EvtCmdStopScreenEffects,           // 0xA2
    EvtCmdStopInPlace,                 // 0xA3
    EvtCmdStopInPlace,                 // 0xA4
    EvtCmdStopInPlace,                 // 0xA5
    EvtCmdEndEventFlash,               // 0xA6
    EvtCmdStartEventFlash,             // 0xA7
    EvtCmdSkyIslandScene,              // 0xA8
    EvtCmdTitle,                       // 0xA9
    EvtCmdOpeningScene,                // 0xAA
    EvtCmdActOnTitleChoice,            // 0xAB
    EvtCmdRebuildCharacters,           // 0xAC
    EvtCmdWorldDestructionScene,       // 0xAD
    EvtCmdRailRide,                    // 0xAE
    EvtCmdBattleByOperand,             // 0xAF
    EvtCmdLoopStart,                   // 0xB0
    EvtCmdLoopEnd,                     // 0xB1
    EvtCmdCall,                        // 0xB2
    EvtCmdCallRepeat,                  // 0xB3
    EvtCmdWaitFrames,                  // 0xB4
    EvtCmdWaitSteps,                   // 0xB5
    EvtCmdChoiceJump,                  // 0xB6
    EvtCmdStateBitBranch,              // 0xB7
    EvtCmdSetStateBit,                 // 0xB8
    EvtCmdClearStateBit,               // 0xB9
    EvtCmdEnding,                      // 0xBA
    EvtCmdClosingScreen,               // 0xBB
    EvtCmdFlagLoopEnd,                 // 0xBC
    EvtCmdRandomBranch,                // 0xBD
    EvtCmdCallFirstMember,             // 0xBE
    EvtCmdWorldMapScene,               // 0xBF
    EvtCmdBranchIfAll,                 // 0xC0
    EvtCmdBranchIfAll,                 // 0xC1
    EvtCmdBranchIfAll,                 // 0xC2
    EvtCmdBranchIfAll,                 // 0xC3
    EvtCmdBranchIfAll,                 // 0xC4
    EvtCmdBranchIfAll,                 // 0xC5
    EvtCmdBranchIfAll,                 // 0xC6
    EvtCmdBranchIfAll,                 // 0xC7
    EvtCmdBranchIfAny,                 // 0xC8
    EvtCmdBranchIfAny,                 // 0xC9
    EvtCmdBranchIfAny,                 // 0xCA
    EvtCmdBranchIfAny,                 // 0xCB
    EvtCmdBranchIfAny,                 // 0xCC
    EvtCmdBranchIfAny,                 // 0xCD
    EvtCmdBranchIfAny,                 // 0xCE
    EvtCmdBranchIfAny,                 // 0xCF
    EvtCmdSetFlagPage0,                // 0xD0
    EvtCmdClearFlagPage0,              // 0xD1
    EvtCmdSetFlagPage1,                // 0xD2
    EvtCmdClearFlagPage1,              // 0xD3
    EvtCmdSetFlagPage2,                // 0xD4
    EvtCmdClearFlagPage2,              // 0xD5
    EvtCmdSetFlagPage3,                // 0xD6
    EvtCmdClearFlagPage3,              // 0xD7
    EvtCmdSetFlagPage4,                // 0xD8
    EvtCmdClearFlagPage4,              // 0xD9
    EvtCmdSetFlagPage5,                // 0xDA
    EvtCmdClearFlagPage5,              // 0xDB
    EvtCmdSetFlagPage6,                // 0xDC
    EvtCmdClearFlagPage6,              // 0xDD
    EvtCmdMarkPartyObjects,            // 0xDE
    EvtCmdMarkPresentObjects,          // 0xDF
    EvtCmdLoadStoredMaskA,             // 0xE0
    EvtCmdLoadStoredMaskB,             // 0xE1
    EvtCmdMarkPartyLeader,             // 0xE2
    EvtCmdMarkGroupedObjects,          // 0xE3
    EvtCmdMarkPartyNumber,             // 0xE4
    EvtCmdSetPortFlag,                 // 0xE5
    EvtCmdClearPortFlag,               // 0xE6
    EvtCmdSetMapSetupByte,             // 0xE7
    EvtCmdSetVariable,                 // 0xE8
    EvtCmdAddToVariable,               // 0xE9
    EvtCmdSubtractFromVariable,        // 0xEA
    EvtCmdCompareVariable,             // 0xEB
    EvtCmdStopInPlace,                 // 0xEC
    EvtCmdStopInPlace,                 // 0xED
    EvtCmdStopInPlace,                 // 0xEE
    EvtCmdStartSong,                   // 0xEF
    EvtCmdStartSongFull,               // 0xF0
    EvtCmdStartSongRising,             // 0xF1
    EvtCmdFadeOutMusic,                // 0xF2
    EvtCmdResumeRememberedSong,        // 0xF3
    EvtCmdPlayEffect,                  // 0xF4
    EvtCmdPlayEffectWithParameters,    // 0xF5
    EvtCmdSoundCommand,                // 0xF6
    EvtCmdSoundNoAction,               // 0xF7
    EvtCmdNothing,                     // 0xF8
    EvtCmdWaitForMusic,                // 0xF9
    EvtCmdLongWait,                    // 0xFA
    EvtCmdEndFrame,                    // 0xFB
    EvtCmdStopInPlace,                 // 0xFC
    EvtCmdEndFrame,                    // 0xFD
    EvtCmdReturn,                      // 0xFE
    EvtCmdStopInPlace,                 // 0xFF
};

static_assert(std::size(kHandlers) == kEvtCommandCount, "one handler for every byte 0x35-0xFF");

}  // namespace

// Constant-initialised: the table is complete before any code runs.
constinit const std::array<EvtHandler, kEvtCommandCount> EvtCommandTable = std::to_array(kHandlers);
