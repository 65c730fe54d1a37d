// The game-mode bracket (zero page kept aside, screen blanked, interrupts stopped) and
// the two hand-offs the field loop runs itself: the world map and a battle.
#include "game/battle/battle_flow.h"
#include "game/field/field_events.h"
#include "game/field/field_game.h"
#include "game/worldmap/worldmap_draw.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/vblank.h"
#include "native/field_mode.h"
#include "render/battle_effect_state.h"
#include "render/sheet_upload.h"
#include "render/world_scene.h"
#include "sound/sound_bridge.h"
#include "wram/field.h"
#include "wram/host.h"

namespace {

// Each hand-off lends the emulated machine to another game mode: it stops the display, copies the
// zero page and party bytes out, pushes registers, runs the mode, then undoes these steps in turn.
// Results a mode leaves for the field must lie outside the first 256 bytes of work RAM, because
// the restore overwrites them. A battle comes back to the same map, while the world map leaves a
// packed destination word that is unpacked into map, tile, facing and event pointer.
constexpr uint32_t kZeroPageBytes = 0x100;
constexpr uint8_t kBattleTransitionSound = 0xC1;

// Maps whose battles start without sound or transition; only the map's low byte counts,
// so map 0x01E6 goes without them too.
bool BattleWithoutTransition(uint16_t map) {
    const uint8_t low = map & 0xFF;
    return low == 0xE6 || low == 0xC7;
}

// Fixed entry tiles after the world map.
struct WorldMapEntry {
    uint16_t map;
    uint8_t x, y;
};
constexpr WorldMapEntry kWorldMapEntries[] = {
    {0x00E3, 15, 8},
    {0x00E5, 12, 8},
    {0x01AF, 8, 8},
    {0x00E4, 14, 16},
};

// DMA and HDMA off, forced blank at brightness 15, interrupts off.
void StopScreenAndInterrupts() {
    EmuMapWrite8(kEmuMdmaen, 0);
    cpureg::kHdmaEnable.Set(0);
    ppu::kInidisp.Set(0x8F);
    EmuMapWrite8(kEmuNmitimen, 0);
}

uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
void SetDataBank(uint8_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = bank; }

}  // namespace

extern "C" {

// There is one backup area, so a second save before the restore replaces the first; the brackets
// must not nest.
void FldSaveZeroPage() {
    for (uint32_t x = 0; x < kZeroPageBytes; ++x)
        EmuMapWrite8(wram::kZeroPageBackup + x, EmuMapRead8(kEmuWorkRamBase + x));
    EmuSetX(kZeroPageBytes);
}

void FldRestoreZeroPage() {
    for (uint32_t x = 0; x < kZeroPageBytes; ++x)
        EmuMapWrite8(kEmuWorkRamBase + x, EmuMapRead8(wram::kZeroPageBackup + x));
    EmuSetX(kZeroPageBytes);
}

void FldBlankScreenAndStopInterrupts() {
    EmuMapWrite8(kEmuMdmaen, 0);
    cpureg::kHdmaEnable.Set(0);
    ppu::kInidisp.Set(0x80);
    EmuEndFrame(1);  // one frame passes with the screen blanked
    // Interrupts stay as they were until the blanked frame has ended.
    EmuMapWrite8(kEmuNmitimen, 0);
    EmuDisableJoypadRead();
    EmuSetA(0);
}

// The field hands the machine to the world map and takes the destination it leaves.
int FldEnterWorldMap() {
    wram::kMenuExitCode.Set(0);
    StopScreenAndInterrupts();
    if (fld::EventIsIdle()) {
        wram::kResumeEventOffset.Set(0);
        wram::kResumeEventBank.Set(0);
    }

    FldSaveZeroPage();
    FldStorePartyBytes();
    FldStoreCharacterGraphicBits();
    FldStoreCharacterPositions();

    const uint16_t leader = fld::LeaderOffset();
    wram::kSavedLeader.Set(leader);
    wram::kWorldLeaderType.Set(EmuMapRead8(fld::ObjectByte(leader, fld::kObjType)));
    // The leader is a byte offset into the object table, so dividing by the record size gives the
    // character index: an offset of two record sizes gives 2.
    EmuMapWrite16(kEmuDividend, leader);
    EmuMapWrite8(kEmuDivisor, wram::kFieldObjectRecordSize);
    EmuHardwareDivide();
    const uint16_t character = EmuMapRead16(kEmuQuotient);
    wram::kWorldLeaderGraphic.Set(EmuMapRead8(wram::kStoredGraphicBits + character) >> 1);

    // The pulls below must mirror these pushes exactly, 10 bytes in all; the zero word is dropped
    // unread.
    emu::PushReg<16>(emu::kA);
    emu::PushReg<16>(emu::kX);
    emu::PushReg<16>(emu::kY);
    emu::Push<16>(0);
    emu::Push<8>(DataBank());
    emu::Push<8>(EmuFlags);

    GfxUploadAllSheetStrips();
    GfxResetWorld3d();
    const int result = WmRunWorldMap(0);
    GfxLeaveWorld3d();
    // On -1 the zero page, party bytes and registers are not put back, so the caller must not go
    // on with the field.
    if (result == -1) {
        // The restart from the top resets the stack the registers were pushed on.
        EmuSetA(0xFFFF);
        return -1;
    }

    // Only the lowest two flag bits come back: a pushed 0xB1 returns as 0x01.
    EmuFlags = emu::PullRaw<8>() & 3;
    SetDataBank(static_cast<uint8_t>(emu::PullRaw<8>()));
    emu::PullRaw<16>();
    emu::Pull<16>(emu::kY);
    emu::Pull<16>(emu::kX);
    emu::Pull<16>(emu::kA);
    EmuDisableJoypadRead();
    StopScreenAndInterrupts();
    emu::Xba();

    FldRestoreZeroPage();
    FldLoadPartyBytes();
    FldLoadCharacterMapWords();

    wram::kWindowColourIndex.Set(wram::kConfigByte1.Get() & 0x07);

    const uint16_t destination = wram::kDestinationMap.Get();
    // The full word is kept because the map number is cut to nine bits next, and the options are
    // read from the high byte later. For 0x18E3 the map is 0x00E3, the facing 1 and the name
    // request 0x08.
    wram::kScratch1E.Set(destination);
    const uint16_t map = destination & 0x01FF;
    wram::kDestinationMap.Set(map);
    wram::kDestinationTileX.Set(wram::kMapLoadPosition.Low().Get());
    wram::kDestinationTileY.Set(wram::kDestinationMapTileY.Get());
    for (const WorldMapEntry& e : kWorldMapEntries) {
        if (e.map != map) continue;
        wram::kDestinationTileX.Set(e.x);
        wram::kDestinationTileY.Set(e.y);
        wram::kMapEntryFlags.Set(0);
    }

    const uint8_t options = static_cast<uint8_t>(wram::kScratch1E.Get() >> 8);
    wram::kArrivalFacing.Set((options & 0x30) >> 4);
    wram::kMapNameRequest.Set(options & 0x08);

    const uint16_t resumeOffset = wram::kResumeEventOffset.Get();
    const uint8_t resumeBank = wram::kResumeEventBank.Get();
    fld::SetEventPointer(resumeOffset, resumeBank);
    // This must follow the entry table: with an idle event the flags end as 0x80 even for a listed
    // map, which had just set them to 0.
    if (fld::EventIsIdle()) {
        wram::kEventDepthOffset.Set(0x0000);
        wram::kMapEntryFlags.Set(0x80);
    }
    EmuSetA(0);
    return 0;
}

void FldStartBattle() {
    NBtlClearMonsterPositions();
    // The transition ends frames of its own, so it has to run before the screen is blanked.
    if (!BattleWithoutTransition(wram::kFieldMapNumber.Get())) FldPlayBattleTransition();

    FldBlankScreenAndStopInterrupts();
    FldSaveZeroPage();
    FldStorePartyBytes();

    const uint16_t leader = fld::LeaderOffset();
    wram::kSavedLeader.Set(leader);
    wram::kReturnPoint.facing.Set(EmuMapRead8(fld::ObjectByte(leader, fld::kObjFacing)));
    wram::kArrivalMode.Set(EmuMapRead8(wram::kMaskFlagB2));
    NFldSnapshotVisibleTiles();

    // Flags go on the stack first here, so the bank comes off before them, unlike in the world map
    // hand-off.
    emu::Push<8>(EmuFlags);
    emu::Push<8>(DataBank());
    emu::Push<16>(0);
    BtlRunBattle();
    emu::PullRaw<16>();
    SetDataBank(static_cast<uint8_t>(emu::PullRaw<8>()));
    EmuFlags = emu::PullRaw<8>() & 3;

    FldBlankScreenAndStopInterrupts();
    FldRestoreZeroPage();
    FldLoadPartyBytes();

    wram::kAfterBattle.Set(1);
    SndResumeFlag = 1;
}

void FldPlayBattleTransition() {
    const uint8_t options = wram::kBattleOptions.Get();
    // The two bits are independent: 0x40 mutes the sound, 0x80 skips the screen effect, 0xC0 does
    // both.
    if ((options & 0x40) == 0) {
        EmuSetA((EmuGetA() & 0xFF00) | kBattleTransitionSound);
        FldPlaySoundEffect();
    }
    if ((options & 0x80) != 0) return;
    wram::kWavePhase.Set(0);  // the frame counter the transition runs on
    NFldStartBattleTransition();
    FldPrepareFrame();
    NFldBuildSpriteList();
    // FldUpdateAfterFrame advances the wave phase by one each pass. When the step answers 0, the
    // last prepared frame has not been ended yet; the caller does that.
    while (NFldStepBattleTransition() != 0) {
        EmuEndFrame(1);
        FldAnimateTiles();
        FldUpdateAfterFrame();
        FldPrepareFrame();
        NFldBuildSpriteList();
    }
}

}  // extern "C"
