// Entering a field map: one fixed order of steps for a map change, a reload of the map the
// party is on (after a battle or the main menu) and the first load after a saved game, with
// the map's entrance event run before its first frame is shown.
#include <cinttypes>
#include <cstdio>

#include "game/events/event_script.h"
#include "game/field/field_game.h"
#include "game/maps/map_loading.h"
#include "game/objects/leader_steps.h"
#include "game/objects/party_objects.h"
#include "store/event_flags.h"
#include "native/object_record.h"
#include "store/display.h"
#include "store/virtual_pad.h"
#include "machine/bank.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/rom_patches.h"
#include "native/sprite_table.h"
#include "bridges/ui_bridges.h"
#include "game/save/save_packing.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "native/overlap_sprites.h"
#include "render/event_effects.h"
#include "render/field_picture.h"
#include "render/bg_layers.h"
#include "sound/sound_bridge.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/maps.h"
#include "wram/native.h"
#include "wram/objects.h"

namespace {

// The event scripts lie in the bank of this ROM address; their 24-bit script addresses
// count from the bank's script base.
constexpr uint32_t kEventScriptRom = 0x087A0000;
constexpr uint32_t kEntranceBufferGame = 0x7FF800;
constexpr uint8_t kReturnCommand = 0xFE;
constexpr uint8_t kCallCommand = 0xB2;
// Clears event flag 0x1CF, ends the interpreter's run for the frame, returns.
constexpr uint8_t kEntranceScriptTail[4] = {0xD3, 0xCF, 0xFD, 0xFE};
constexpr uint16_t kMap0x163 = 0x163;
constexpr uint16_t kFlagCopyMap = 0x150;

constexpr uint8_t kEntryRunsEntranceEvent = 0x80;
constexpr uint8_t kEntryNoFadeIn = 0x40;
constexpr uint8_t kEntryKeepsScroll = 0x20;
constexpr uint8_t kFlag1B6Bit = 0x40;  // in kEventFlags432
constexpr uint8_t kFlag1CFBit = 0x80;  // in kEventFlags456: the entrance event runs

// No real entrance script needs anywhere near this many interpreter passes without an
// emulated frame ending; past it the script is taken to be stuck.
constexpr uint32_t kEntrancePassLimit = 1u << 20;

uint32_t ScriptPointer() {
    return wram::kEventAddressLow.Get() | wram::kEventAddressMid.Get() << 8 | wram::kEventAddressHigh.Get() << 16;
}

void SetScriptPointer(uint32_t p) {
    wram::kEventAddressLow.Set(p & 0xFF);
    wram::kEventAddressMid.Set((p >> 8) & 0xFF);
    wram::kEventAddressHigh.Set((p >> 16) & 0xFF);
}

uint32_t ScriptBaseBank() { return EmuRomToScriptAddress(kEventScriptRom) >> 16; }

// The 24-bit script named by the scratch bytes 0x0200002A-0x0200002C.
uint8_t FirstByteOfTestedScript() {
    const uint32_t game = wram::kCommandScratch.Get() | static_cast<uint32_t>(wram::kScratch2C.Get()) << 16;
    return static_cast<uint8_t>(EmuMapRead8(EmuLong24ToAddress(game)));
}

void WriteCall(uint32_t at, uint8_t low, uint8_t high, uint8_t bank) {
    EmuMapWrite8(wram::kEntranceScriptBuffer + at, kCallCommand);
    EmuMapWrite8(wram::kEntranceScriptBuffer + at + 1, low);
    EmuMapWrite8(wram::kEntranceScriptBuffer + at + 2, high);
    EmuMapWrite8(wram::kEntranceScriptBuffer + at + 3, bank);
}

void TestScript(uint8_t low, uint8_t high, uint8_t offsetBank) {
    wram::kCommandScratch.Set(static_cast<uint16_t>(low | high << 8));
    wram::kScratch2C.Set((offsetBank + ScriptBaseBank()) & 0xFF);
}

bool EntranceEventRunning() { return (wram::kEventFlags456.Get() & kFlag1CFBit) != 0; }

// The run loop: the interpreter with the object scripts and the mover until the script
// clears its running flag.
void RunEntranceLoop(uint16_t map) {
    EvtRunEventScript();
    uint32_t passes = 0;
    uint32_t frame = EmuFrameCounter;
    while (EntranceEventRunning()) {
        if (EmuFrameCounter != frame) {
            frame = EmuFrameCounter;
            passes = 0;
        }
        if (++passes > kEntrancePassLimit) {
            std::fprintf(stderr,
                         "[map] entrance event of map 0x%03X still running at script 0x%06" PRIX32
                         " after %u passes without a frame; stopped\n",
                         map, ScriptPointer(), kEntrancePassLimit);
            wram::kEventFlags456.Set(wram::kEventFlags456.Get() & ~kFlag1CFBit);
            break;
        }
        ObjRunObjectScripts();
        NFldMoveObjects();
        FldRefreshLayer1Tilemap();
        FldRefreshLayer2Tilemap();
        FldRefreshLayer3Tilemap();
        NFldFlushBgTilemaps();
        EmuRebindLineTables();
        EvtRunEventScript();
    }
}

// The map's entrance script, and the program's extra script where it has one, called
// from a short script in work RAM that the interpreter enters through a pushed frame.
void RunEntranceEvent() {
    const uint16_t m = wram::kDestinationMap.Get() & 0x1FF;
    wram::kScratch1E.Set(m);
    const uint32_t entry = kEntranceScriptTable + 3u * m;
    const uint8_t a0 = EmuMapRead8(entry), a1 = EmuMapRead8(entry + 1), a2 = EmuMapRead8(entry + 2);
    WriteCall(0, a0, a1, a2);
    TestScript(a0, a1, a2);
    EmuSetY(4);
    MapAddExtraEntranceScripts();
    const uint32_t y = EmuGetY();
    // A tested script that only returns: nothing runs.
    if (FirstByteOfTestedScript() == kReturnCommand) return;
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(wram::kEntranceScriptBuffer + y + i, kEntranceScriptTail[i]);
    wram::kEventFlags456.Set(wram::kEventFlags456.Get() | kFlag1CFBit);

    // Push a frame that returns into the script that was current before the load.
    const uint32_t x = wram::kEventDepthOffset.Get();
    const uint32_t current = ScriptPointer();
    for (uint32_t i = 0; i < 3; ++i) EmuMapWrite8(wram::kEventReturnAddresses + x + i, (current >> (8 * i)) & 0xFF);
    SetScriptPointer(kEntranceBufferGame);
    for (uint32_t i = 0; i < 3; ++i)
        EmuMapWrite8(wram::kEventLoopStarts + x + 3 + i, (kEntranceBufferGame >> (8 * i)) & 0xFF);
    wram::kEventDepthOffset.Set(x + 3);
    EmuMapWrite8(wram::kEventRepeatCounts + x + 3, 1);

    const uint32_t leader = wram::kActiveLeader.Get();
    obj::Set8(leader, obj::kSavedControl, obj::Get8(leader, obj::kControl));

    RunEntranceLoop(m);

    // Returning into the idle address: pop the frame now. An event that changed the map
    // goes on from the field frame, which runs the pending 0xFE.
    const uint32_t top = wram::kEventDepthOffset.Get() - 3;
    if (EmuMapRead8(EmuLong24ToAddress(ScriptPointer())) == kReturnCommand &&
        EmuMapRead16(wram::kEventReturnAddresses + top) == 0 &&
        EmuMapRead8(wram::kEventReturnAddresses + top + 2) == ScriptBaseBank())
        EvtRunEventScript();
}

bool MapChange() { return wram::kAfterBattle.Get() == 0; }
bool LoadPending() { return SaveLoadPending != 0; }

// The four display flags that entering field mode sets; a map change sets them again.
void SetFieldDisplayFlags() {
    EmuDisplayDefaults.dispcntExtraBits = 1;
    FieldDisplayModes.layer1PriorityOn = 1;
    FieldDisplayModes.layer2PriorityOn = 1;
    EmuObjSizeSelect = 0;
}

void PrepareMapChange() {
    NFldDisableMapSnapshot();
    SndStopLoopingEffects();
    const uint16_t m = wram::kDestinationMap.Get() & 0x01FF;
    wram::kDestinationMap.Set(m);
    wram::kFieldMapNumber.Set(m);
    SetFieldDisplayFlags();
    MapLoadPropertyRecord();
    GfxStopEventEffect();
    wram::kEventCallCounter.Set(0);
    wram::kCircleMaskFlags.Set(0);
    wram::kExitBlock.Set(1);
    // A saved game being loaded keeps its list of opened doors.
    if (!LoadPending()) wram::kChangedTileListLength.Set(0);
    FldBuildObjectOffsetTable();
    MapClampEntryPosition();
    wram::kStepCount.Set(0);
    wram::kEncounterCount.Set(0);
    MapRestoreCharacterPositions();
}

// The fixed chain every load runs.
void SetUpMapScreen() {
    MapSetUpColorMath();
    MapSetUpFieldDisplayRegisters();
    MapOpenMapFiles();
    MapLoadBg3Graphics();
    MapLoadBgPalette();
    MapBuildLayerTileMaps();
    // The map file's layer cells into the renderer, and the layer maps as loaded kept for
    // the renderer's test of cells changed since.
    GfxLoadPictureMaps();
    NFldPatchMapTiles();
    GfxSnapshotMetatileMaps();
    NFldPatchMapCells();
    NFldPlaceFlaggedTileBlocks();
    EvtChangeFlagInArray(3, 0xAF, 1);
    MapMarkOpenedTreasures();
    MapReplayTileChanges();
    AppApplyLoadedDataC();
    // Acts only while the latch of the previous load is set: a same-map reload of a
    // snapshot map (a map change cleared the latch) or a saved state that left it set.
    NFldRestoreVisibleTiles();
    NFldUpdateSnapshotEnable();
    MapLoadFormationTables();
    MapLoadTileProperties();
    NFldPatchMetatileFlags();
    NFldPatchMetatileFlagsLate();
    MapSetLayerScrollPositions();
    NFldSetUpMapByNumber();
    NFldResetOverlapSprites();
    NFldFindBackdropColour();
    GfxResetColorEffects();
    MapDrawInitialScreen();
    MapResetFieldEffectState();
    MapResetObjectGraphics();
    MapLoadOverlaySprites();
    MapSetUpWindowGraphics();
    MapSetUpFieldHdma();
    MapHideAllSprites();
    MapLoadSpritePalette();
    MapBuildSpriteHighTableLookups();
    MapLoadBgAnimations();
    MapLoadPaletteAnimation();
    FldUpdatePartyEquipFlags();
    MapSetLayerScrollRegisters();
    MapLoadSpecialSpriteTiles();
}

// Each listed object's shown pose from its pose.
void SettleObjectFrames() {
    wram::kVisitPosition.Set(0);
    while (wram::kVisitPosition.Get() != wram::kActiveListLength.Get()) {
        const uint32_t r = EmuMapRead16(wram::kActiveLeader.address + wram::kVisitPosition.Get());
        EmuSetY(r);
        NFldSelectObjectFrame();
        obj::Set8(r, 15, obj::Get8(r, obj::kPose));
        wram::kVisitPosition.Set(wram::kVisitPosition.Get() + 2);
    }
}

}  // namespace

extern "C" {

uint8_t MapFlagAreaCopied = 0;

void MapAddExtraEntranceScripts() {
    const uint16_t m = wram::kScratch1E.Get();
    uint32_t y = EmuGetY();
    for (const MapExtraEntranceScript* row = ExtraEntranceScriptTable; row->map != 0; ++row) {
        if (row->map != m) continue;
        // The map's own script only returns: the row's call replaces it.
        if (FirstByteOfTestedScript() == kReturnCommand) y = 0;
        const uint8_t low = row->offset & 0xFF, high = (row->offset >> 8) & 0xFF, bank = (row->offset >> 16) & 0xFF;
        WriteCall(y, low, high, bank);
        TestScript(low, high, bank);
        y += 4;
        break;
    }
    if (m == kMap0x163) {
        // The port's piece in place of the map's own script; the call's bank byte counts
        // from the script base, as the table's rows do.
        const uint32_t piece = EmuPortPieceC();
        const uint8_t low = piece & 0xFF, high = (piece >> 8) & 0xFF;
        const uint8_t bank = ((piece >> 16) - ScriptBaseBank()) & 0xFF;
        WriteCall(0, low, high, bank);
        TestScript(low, high, bank);
        y = 4;
    }
    EmuSetY(y);
}

void MapLoadFieldMap() {
    const bool mapChange = MapChange();
    FldBlankScreenAndStopInterrupts();
    MapFieldEffectLatch = 0;
    if (mapChange) PrepareMapChange();

    ObjRebuildPartyObjectList();
    FldPlaceLeaderAtEntry();
    if ((wram::kMapEntryFlags.Get() & kEntryKeepsScroll) == 0) MapResetScrolling();
    wram::kLayer1TileX.Set(wram::kMapLoadPosition.Low().Get());
    wram::kLayer1TileY.Set(wram::kDestinationMapTileY.Get());
    MapSetLayerScrollRates();
    if (LoadPending()) AppApplyLoadedDataB();
    for (uint32_t k = 0; k < 3; ++k) EmuMapWrite16(wram::kLayerMapVramWords + 2 * k, 0x5800 + 0x800 * k);
    if (wram::kEventAddressLow.Word().Get() == 0 && wram::kEventAddressHigh.Get() == ScriptBaseBank())
        ObjRefreshPartyObjects();

    wram::kMapLoadPending.Set(0);
    wram::kStepFlag.Set(0);
    wram::kBattleRequest.Set(0);
    wram::kBrightness.Set(0);
    wram::kPartyContactRequest.Set(0);
    wram::kMapNameTimer.Set(0);
    wram::kLayerMapDirtyBits.Set(0);
    for (uint32_t k = 0; k < 3; ++k) EmuMapWrite8(wram::kLayerRefreshStates + k, 0);
    wram::kWindowAnimStep.Set(0);
    wram::kWindowAnimState.Set(0);
    wram::kPartyListRebuildPending.Set(1);

    SetUpMapScreen();

    wram::kEventFlags432.Set(wram::kEventFlags432.Get() | kFlag1B6Bit);
    NFldRestoreLeaderDoorBlocks();
    if (mapChange) {
        if (!LoadPending()) wram::kEventFlags496.Set(0);
        AppClearTouches();
        AppSetVirtualPadFlag(0);
        MapSetUpMapObjects();
        MapResetLeaderMotion();
        wram::kEventFlags432.Set(wram::kEventFlags432.Get() & ~kFlag1B6Bit);
    }
    MapBuildObjectSlotList();
    MapLoadObjectSprites();
    MapSetUpFacePortrait();
    MapBuildObjectGrid();

    if (wram::kMapEntryFlags.Get() & kEntryRunsEntranceEvent) RunEntranceEvent();

    NFldSetUpMapByNumber();
    // The display latched and converted again; the second frame end of the load.
    NFldRefreshFieldDisplay();
    if ((wram::kMapEntryFlags.Get() & kEntryNoFadeIn) == 0) MapStartFadeIn();
    MapSetLeaderPriority();
    ObjBuildLeaderOverlaySprites();
    if (LoadPending())
        AppApplyLoadedMusic();
    else
        MapStartMapMusic();
    EmuMarkProgressForMap();
    wram::kMapEntryFlags.Set(0);
    wram::kAfterBattle.Set(0);
    MapShowMapName();

    SettleObjectFrames();
    wram::kEventCallCounter.Set(0);
    NFldUploadObjectSprites();
    for (int i = 0; i < 3; ++i) {
        wram::kEventCallCounter.Set(wram::kEventCallCounter.Get() + 1);
        NFldUploadObjectSprites();
    }

    if (LoadPending()) {
        MapClearObjectGrid();
        AppApplyLoadedDataA();
        MapBuildObjectSlotList();
        MapBuildObjectGrid();
        FldRefreshLayer1Tilemap();
        FldRefreshLayer2Tilemap();
        FldRefreshLayer3Tilemap();
        NFldFlushBgTilemaps();
        EmuRebindLineTables();
    }

    if (wram::kFieldMapNumber.Get() == kFlagCopyMap && MapFlagAreaCopied == 0) {
        MapFlagAreaCopied = 1;
        AppCopyFlagArea();
    }
}

}  // extern "C"

const MapExtraEntranceScript ExtraEntranceScriptTable[74] = {
    {0x00B, 0x02ED9A}, {0x030, 0x033B47}, {0x031, 0x033B4A}, {0x032, 0x033B4D}, {0x04A, 0x032856},
    {0x052, 0x03374D}, {0x053, 0x03374D}, {0x073, 0x033AA4}, {0x080, 0x03398D}, {0x09D, 0x048AAD},
    {0x0A9, 0x0327B4}, {0x0C6, 0x0313EA}, {0x0C7, 0x02EA12}, {0x0C8, 0x0313F8}, {0x0DE, 0x03272A},
    {0x0DF, 0x033E14}, {0x0E4, 0x032869}, {0x0E5, 0x02E5E4}, {0x0E6, 0x02E604}, {0x11C, 0x032B86},
    {0x13B, 0x0339E4}, {0x16A, 0x033AF7}, {0x19D, 0x0468F5}, {0x19F, 0x02E60E}, {0x1A0, 0x02E620},
    {0x1A1, 0x02E696}, {0x1A2, 0x02E72D}, {0x1A3, 0x02E791}, {0x1A4, 0x02E81F}, {0x1A5, 0x02E824},
    {0x1A6, 0x02E829}, {0x1A7, 0x02E82A}, {0x1A8, 0x02E82F}, {0x1A9, 0x02E86C}, {0x1AA, 0x02E97D},
    {0x1AB, 0x02E9CF}, {0x1AC, 0x02E9D4}, {0x1AD, 0x02EA15}, {0x1AE, 0x02EA16}, {0x0F5, 0x033FC6},
    {0x112, 0x0346B7}, {0x037, 0x03479C}, {0x0DA, 0x034F02}, {0x06C, 0x035766}, {0x18D, 0x03624C},
    {0x075, 0x036380}, {0x09A, 0x0367E1}, {0x040, 0x037495}, {0x0EB, 0x038F9C}, {0x155, 0x039ACF},
    {0x12D, 0x03B9B8}, {0x074, 0x04252F}, {0x016, 0x042FCF}, {0x009, 0x04413A}, {0x0E2, 0x044EF2},
    {0x157, 0x045574}, {0x0BB, 0x045D82}, {0x01C, 0x04692D}, {0x04C, 0x0468E9}, {0x06F, 0x0468DD},
    {0x0A0, 0x046921}, {0x0AB, 0x0468EF}, {0x0BF, 0x046927}, {0x0CE, 0x0468E3}, {0x120, 0x04691B},
    {0x134, 0x04690F}, {0x145, 0x046915}, {0x15A, 0x046909}, {0x017, 0x03D2F0}, {0x03B, 0x048309},
    {0x18F, 0x0484A9}, {0x0E9, 0x03D3C8}, {0x15D, 0x04876C}, {0, 0},
};
