// The handler table of command bytes 0x35-0xFF, in byte order. Bytes whose commands are
// still to come point to the pending handler, which stops in place.
#include "game/events/character_commands.h"
#include "game/events/event_script.h"
#include "game/events/handoff_commands.h"
#include "game/events/item_commands.h"
#include "game/events/palette_commands.h"
#include "game/events/wait_commands.h"

namespace {

struct Entry {
    uint8_t byte;
    EvtHandler handler;
};

constexpr Entry kBuilt[] = {
    {0x50, EvtCmdPaletteStep}, {0x51, EvtCmdPaletteRangeStep}, {0x52, EvtCmdSecondHalfStep},
    {0x53, EvtCmdSecondHalfRangeStep}, {0x54, EvtCmdEndTint}, {0x55, EvtCmdFlashTint},
    {0x56, EvtCmdTintAdd}, {0x57, EvtCmdTintSubtract}, {0x58, EvtCmdSetFieldEffect},
    {0x59, EvtCmdFadeIn}, {0x5A, EvtCmdFadeOut}, {0x5B, EvtCmdStopFade},
    {0x5C, EvtCmdWaitForFade}, {0x5D, EvtCmdLayer1ScrollSpeed}, {0x5E, EvtCmdLayer2ScrollSpeed},
    {0x5F, EvtCmdLayer3ScrollSpeed}, {0x60, EvtCmdLoadPaletteRow}, {0x61, EvtCmdGreyPaletteRange},
    {0x62, EvtCmdStartTransitionEffect}, {0x63, EvtCmdStartCircleMask},
    {0x6D, EvtCmdStopInPlace}, {0x6E, EvtCmdStopInPlace}, {0x6F, EvtCmdStopInPlace},
    {0x76, EvtCmdStopInPlace}, {0x9E, EvtCmdStopInPlace}, {0x9F, EvtCmdStopInPlace},
    {0xA3, EvtCmdStopInPlace}, {0xA4, EvtCmdStopInPlace}, {0xA5, EvtCmdStopInPlace},
    {0x64, EvtCmdSetTileAnimPhase}, {0x65, EvtCmdSetTileAnimSpeed}, {0x68, EvtCmdSetSpritePriorityMode},
    {0x70, EvtCmdSetLayer1Scroll}, {0x71, EvtCmdSetLayer2Scroll}, {0x72, EvtCmdSetLayer3Scroll},
    {0x73, EvtCmdPutTileBlockRefresh}, {0x74, EvtCmdPutTileBlock}, {0x75, EvtCmdReleaseLayerRefreshes},
    {0xB0, EvtCmdLoopStart},   {0xB1, EvtCmdLoopEnd},     {0xB2, EvtCmdCall},
    {0xB3, EvtCmdCallRepeat},  {0xB6, EvtCmdChoiceJump},  {0xB7, EvtCmdStateBitBranch},
    {0xB8, EvtCmdSetStateBit}, {0xB9, EvtCmdClearStateBit}, {0xBC, EvtCmdFlagLoopEnd},
    {0xD0, EvtCmdSetFlagPage0}, {0xD1, EvtCmdClearFlagPage0}, {0xD2, EvtCmdSetFlagPage1},
    {0xD3, EvtCmdClearFlagPage1}, {0xD4, EvtCmdSetFlagPage2}, {0xD5, EvtCmdClearFlagPage2},
    {0xD6, EvtCmdSetFlagPage3}, {0xD7, EvtCmdClearFlagPage3}, {0xD8, EvtCmdSetFlagPage4},
    {0xD9, EvtCmdClearFlagPage4}, {0xDA, EvtCmdSetFlagPage5}, {0xDB, EvtCmdClearFlagPage5},
    {0xDC, EvtCmdSetFlagPage6}, {0xDD, EvtCmdClearFlagPage6}, {0xE5, EvtCmdSetPortFlag},
    {0xE6, EvtCmdClearPortFlag}, {0xEC, EvtCmdStopInPlace}, {0xED, EvtCmdStopInPlace},
    {0xEE, EvtCmdStopInPlace}, {0xFB, EvtCmdEndFrame},    {0xFC, EvtCmdStopInPlace},
    {0xFD, EvtCmdEndFrame},    {0xFE, EvtCmdReturn},      {0xFF, EvtCmdStopInPlace},
    {0xBD, EvtCmdRandomBranch}, {0xBE, EvtCmdCallFirstMember}, {0xBF, EvtCmdWorldMapScene},
    {0xC0, EvtCmdBranchIfAll}, {0xC1, EvtCmdBranchIfAll}, {0xC2, EvtCmdBranchIfAll}, {0xC3, EvtCmdBranchIfAll},
    {0xC4, EvtCmdBranchIfAll}, {0xC5, EvtCmdBranchIfAll}, {0xC6, EvtCmdBranchIfAll}, {0xC7, EvtCmdBranchIfAll},
    {0xC8, EvtCmdBranchIfAny}, {0xC9, EvtCmdBranchIfAny}, {0xCA, EvtCmdBranchIfAny}, {0xCB, EvtCmdBranchIfAny},
    {0xCC, EvtCmdBranchIfAny}, {0xCD, EvtCmdBranchIfAny}, {0xCE, EvtCmdBranchIfAny}, {0xCF, EvtCmdBranchIfAny},
    {0xDE, EvtCmdMarkPartyObjects}, {0xDF, EvtCmdMarkPresentObjects}, {0xE0, EvtCmdLoadStoredMaskA},
    {0xE1, EvtCmdLoadStoredMaskB}, {0xE2, EvtCmdMarkPartyLeader}, {0xE3, EvtCmdMarkGroupedObjects},
    {0xE4, EvtCmdMarkPartyNumber}, {0xE7, EvtCmdSetMapSetupByte}, {0xE8, EvtCmdSetVariable},
    {0xE9, EvtCmdAddToVariable}, {0xEA, EvtCmdSubtractFromVariable}, {0xEB, EvtCmdCompareVariable},
    {0xEF, EvtCmdStartSong},   {0xF0, EvtCmdStartSongFull}, {0xF1, EvtCmdStartSongRising},
    {0xF2, EvtCmdFadeOutMusic}, {0xF3, EvtCmdResumeRememberedSong}, {0xF4, EvtCmdPlayEffect},
    {0xF5, EvtCmdPlayEffectWithParameters}, {0xF6, EvtCmdSoundCommand}, {0xF7, EvtCmdSoundNoAction},
    {0xF8, EvtCmdNothing},     {0xF9, EvtCmdWaitForMusic}, {0xFA, EvtCmdLongWait},
    {0x80, EvtCmdAddItem},     {0x81, EvtCmdRemoveItem},  {0x83, EvtCmdAddWideItem},
    {0x84, EvtCmdAddGold},     {0x85, EvtCmdTakeGold},    {0x86, EvtCmdGiveBeast},
    {0x87, EvtCmdTakeBeast},   {0x88, EvtCmdAndStatus},   {0x89, EvtCmdOrStatus},
    {0x8A, EvtCmdXorStatus},   {0x8B, EvtCmdChangeHp},
    {0x8F, EvtCmdMarkAbilitiesChar2}, {0x90, EvtCmdMarkAbilitiesChar5}, {0x91, EvtCmdWait15},
    {0x92, EvtCmdWait30},      {0x93, EvtCmdWait45},      {0x94, EvtCmdWait60},
    {0x95, EvtCmdWait120},     {0x96, EvtCmdFieldFadeIn}, {0x97, EvtCmdFieldFadeOut},
    {0xB4, EvtCmdWaitFrames},  {0xB5, EvtCmdWaitSteps},
    {0x35, EvtCmdWaitForObject}, {0x36, EvtCmdClearObjectHold}, {0x37, EvtCmdSetObjectAndCharacterByte},
    {0x38, EvtCmdRaiseMapStateByte}, {0x39, EvtCmdLowerMapStateByte}, {0x3A, EvtCmdLeaderControl2},
    {0x3B, EvtCmdLeaderControl1}, {0x3C, EvtCmdSetPartySlots}, {0x3D, EvtCmdMakeObjectPresent},
    {0x3E, EvtCmdRemoveObject}, {0x3F, EvtCmdMoveObjectToParty},
    {0x40, EvtCmdSetUpCharacter}, {0x41, EvtCmdShowObject}, {0x42, EvtCmdHideObject},
    {0x43, EvtCmdSetObjectPalette}, {0x44, EvtCmdSetObjectKind}, {0x45, EvtCmdRequestPartyRebuild},
    {0x46, EvtCmdSetCurrentParty}, {0x47, EvtCmdRefreshPartyObjects},
    {0x77, EvtCmdRaiseToAverageLevel}, {0x78, EvtCmdSetObjectHold}, {0x79, EvtCmdSetPartyMap},
    {0x7A, EvtCmdSetObjectEventBytes}, {0x7B, EvtCmdReturnToMarkedParty}, {0x7C, EvtCmdSetObjectBit6},
    {0x7D, EvtCmdClearObjectBit6}, {0x7E, EvtCmdPlacePartyOnTile}, {0x7F, EvtCmdNameCharacter},
    {0x82, EvtCmdMarkFirstParty}, {0x8C, EvtCmdChangeMp}, {0x8D, EvtCmdTakeOffEquipment},
    {0x48, EvtCmdStartMessage}, {0x49, EvtCmdWaitForMessage}, {0x4A, EvtCmdWaitForReply},
    {0x4B, EvtCmdMessageThenCall}, {0x4C, EvtCmdBattleAtScrollTarget}, {0x4D, EvtCmdBattleHere},
    {0x4E, EvtCmdBattleAsPrepared}, {0x4F, EvtCmdReloadSlot},
    {0x66, EvtCmdRestartMapCycle}, {0x67, EvtCmdMenuMode15}, {0x69, EvtCmdEventBattle},
    {0x6A, EvtCmdChangeMap},   {0x6B, EvtCmdChangeMapAtOnce}, {0x6C, EvtCmdSetReturnPoint},
    {0x8E, EvtCmdBattleFromTile}, {0x98, EvtCmdRenameMenu}, {0x99, EvtCmdPartyMenuWithOperands},
    {0x9A, EvtCmdItemMenu},    {0x9B, EvtCmdShopMenu},    {0x9C, EvtCmdOptimumEquipment},
    {0x9D, EvtCmdPartyMenu},   {0xAF, EvtCmdBattleByOperand},
    {0xA0, EvtCmdStartTimer},  {0xA1, EvtCmdClearTimer},  {0xA2, EvtCmdStopScreenEffects},
    {0xA6, EvtCmdEndEventFlash}, {0xA7, EvtCmdStartEventFlash}, {0xA8, EvtCmdSkyIslandScene},
    {0xAA, EvtCmdOpeningScene}, {0xAC, EvtCmdRebuildCharacters}, {0xAD, EvtCmdWorldDestructionScene},
    {0xAE, EvtCmdRailRide},    {0xBA, EvtCmdEnding},      {0xBB, EvtCmdClosingScreen},
    {0xA9, EvtCmdTitle},       {0xAB, EvtCmdActOnTitleChoice},
};

constexpr std::array<EvtHandler, kEvtCommandCount> MakeTable() {
    std::array<EvtHandler, kEvtCommandCount> t{};
    for (EvtHandler& h : t) h = EvtPendingCommand;
    for (const Entry& e : kBuilt) t[e.byte - kEvtFirstCommand] = e.handler;
    return t;
}

}  // namespace

// Constant-initialised: the table is complete before any code runs.
constinit const std::array<EvtHandler, kEvtCommandCount> EvtCommandTable = MakeTable();
