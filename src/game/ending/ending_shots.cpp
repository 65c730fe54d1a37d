// The ending's opening and credit shots.
#include "game/ending/ending_shots.h"


#include "bridges/scene_floor.h"
#include "game/ending/ending_backdrop.h"
#include "game/ending/ending_backdrop_hdma.h"
#include "game/ending/ending_display.h"
#include "game/ending/ending_frame.h"
#include "game/ending/ending_object_tasks.h"
#include "game/ending/ending_palette_fades.h"
#include "game/ending/ending_palettes.h"
#include "game/ending/ending_run.h"
#include "game/ending/ending_scene_graphics.h"
#include "game/ending/ending_scene_tasks.h"
#include "game/ending/ending_startup.h"
#include "game/ending/ending_task_kinds.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/ending_utility.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_state.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/ending_fog.h"
#include "render/field_sprites.h"
#include "screens/staffroll_flash.h"
#include "wram/ending.h"

using namespace wram::end;

namespace {

// Tags of the tasks the shots create themselves.
constexpr uint16_t kShotTaskTag = 0x5407;

constexpr uint32_t kObjectBank = 0xF0;

// This word and the next lie in the same block of scroll words as the layer positions that the
// drift tasks change.
constexpr EmuWord kDriftRegister{kEmuEndingScrollWords + 6};
constexpr EmuWord kCreditScroll{kEmuEndingScrollWords + 10};
constexpr EmuWord kAngle{kEmuEndingFloorAngle};
constexpr EmuWord kScale{kEmuEndingFloorScale};
constexpr EmuWord kSlope{kEmuEndingFloorSlope};
// Pairs of address and 16-bit value, written one by one when the cloud airship shot is built.
constexpr uint32_t kCloudLineData[][2] = {{0x0200B68E, 0xFFF1}, {0x0200B690, 0x2E}, {0x0200B696, 0x71}, {0x0200B698, 0x8D}};
constexpr uint32_t kTopLineWord = 0x02000600;
constexpr uint32_t kClearedLineWords[] = {0x020007C2, 0x02000984};
constexpr uint32_t kCloudScrollFrames = 590;

// The group goes in A, the tag in Y and the body in EmuContinuation. The new slot comes back both
// as the result and in X, which Sparkle relies on.
uint32_t Create(uint32_t group, EmuRoutine body) {
    EmuSetA(group);
    EmuSetY(kShotTaskTag);
    EmuContinuation = body;
    EndCreateTask();
    return EmuGetX();
}

// Writes only the high bytes of the two position words, which hold whole pixels. The low bytes
// keep what the slot had.
void Place(uint32_t slot, uint32_t column, uint32_t row) {
    EmuMapWrite8(kEndTaskPosX + slot + 1, column);
    EmuMapWrite8(kEndTaskPosY + slot + 1, row);
}
// The script offset is a full word, but the bank goes only into the high byte of its word, the
// same byte the walker fills with its bank << 8.
void SetScript(uint32_t slot, uint32_t script) {
    EmuMapWrite16(kEndTaskScript + slot, script);
    EmuMapWrite8(kEndTaskBank + slot + 1, kObjectBank);
}

void ShowFloor(const char* picture) {
    GfxResetObjTileImages();
    EndShowFloorPicture(kEndFloorPictureSlot, picture);
}

void PadScript(uint32_t offset) {
    EmuSetA(kObjectBank);
    EmuSetY(offset);
    EndStartPadScript();
}

// Works from the camera words as they stand, so callers set slope, scale and centre first and call
// it again after any change.
void Project() {
    EndBuildPerspective();
    EndLatchPerspectiveTop();
}

// A drifting sparkle: created by `create`, started as a drifter of `script`.
void Sparkle(void (*create)(), uint32_t script, uint32_t row) {
    create();
    const uint32_t slot = EmuGetX();
    if (slot == kNoTaskSlot) return;
    EmuMapWrite8(kEndTaskBank + slot + 1, kObjectBank);
    EmuSetA(script);
    EndInitDrifter();
    Place(slot, 248, row);
}

// Used by both grassland fog shots, which then give layer 1 their own scroll or offset. Those
// calls come after this one because layer 1 is loaded here.
void FogLayerZero() {
    GfxCreateEndingFog();
    GfxLoadEndingFogLayer(0);
    GfxSetEndingFogAlpha(0.45f);
    GfxMoveEndingFogLayer(0, 0, 1.1f, 0);
    EndLineTableFlag = 0;
    GfxLoadEndingFogLayer(1);
}

void CloudAirship() {
    EndSelectCreditPaletteB();
    EndSetMode7Registers();
    EndSetupCloudAirshipBackdrop();
    EndResetFloorCamera();
    EndSetPerspectiveHdma();
    ShowFloor(kEndCloudAirshipPicture);
    EndLineTableFlag = 0;
    GfxCreateEndingFog();
    GfxLoadEndingFogLayer(2);
    kEndCloudScroll.Set(16);
    // The line words, slope, scale, scroll and centre are written after EndResetFloorCamera and
    // before Project, which turns them into the perspective.
    for (const auto& d : kCloudLineData) EmuMapWrite16(d[0], d[1]);
    kSlope.Set(1);
    kScale.Set(0x2000);
    kEndFloorScrollX.Set(0x100);
    kEndFloorScrollY.Set(785);
    kEndFloorCentreX.Set(128);
    kEndFloorCentreY.Set(657);
    Project();
    kEndSceneClock.Set(0);
    Create(2, &EndIdleTask);
    // The same body is also called directly by scene 6, with the scene's X as its slot.
    Create(2, &EndCloudScrollTask);
    Create(0, &EndBlinkTilesTaskA);
    EndClearCreditRows();
    EndLoadBackgroundPalettes();
    EndLoadSkyPalettes();
}

// The cloud backdrop under a flat camera, its line effects and sprite rows.
void CloudBackdrop() {
    // Resets the camera, so a caller that wants its own slope and scale has to write them after
    // this call, as EndSetupCloudFloor does.
    EndSetMode7Registers();
    EndSetupCloudBackdrop();
    EndResetFloorCamera();
    EndSetMode7MatrixHdma();
    EndLoadSpritePalettes();
    EndClearCreditRows();
}

// Unlike EndSetupCloudFloor this sets no slope or scale and does not call Project, so the camera
// stays as CloudBackdrop leaves it.
void CloudFloorShot() {
    ShowFloor(kEndCloudPicture);
    EndSelectCreditPaletteB();
    CloudBackdrop();
    EndLoadBackgroundPalettes();
    PadScript(0x0258);
    kEndSceneClock.Set(0);
    EndStartCameraDriver();
}

void SeaShot() {
    EndSetMode7Registers();
    EndSetColourMath();
    EndSetupSeaBackdropA();
    EndResetFloorCamera();
    EndSetMode7MatrixHdma();
    ShowFloor(kEndSeaShipPicture);
    // Written after the camera reset, so that the reset cannot replace it.
    kScale.Set(0x1000);
    EndClearCreditRows();
    EndLoadBackgroundPalettes();
    EndLoadSpritePalettes();
    PadScript(0x02C1);
    EndStartOrbitGroupB();
    kEndSceneClock.Set(0);
    EndStartCameraDriver();
}

void SeaFogShot() {
    EndSetMode7Registers();
    EndSetColourMath();
    EndSetupSeaBackdropB();
    EndSetupFloorView();
    EndStartFixedColourLines();
    EndStartColourLineEffect();
    EndLoadSpritePalettes();
    ShowFloor(kEndSeaShipPicture);
    GfxCreateEndingFog();
    GfxLoadEndingFogLayer(0);
    GfxLoadEndingFogLayer(1);
    // Fog layer 1 scrolls by a negative step here, and layer 2 gets the left drift below. The
    // grassland fog shot uses the positive step with the right drift, so the two signs belong
    // together.
    GfxSetEndingFogScroll(1, -0.001f, 0);
    EndLineTableFlag = 0;
    kDriftRegister.Set(40);
    kAngle.Set(0xFF6D);
    kSlope.Set(844);
    kScale.Set(0xFD00);
    // Comes after the slope, scale and angle above, since the perspective is built from them.
    Project();
    EndStartOrbitGroupA();
    // The slot is tested because 0xFFFF is no usable offset. When none is free, the shot goes on
    // without this sprite.
    if (const uint32_t slot = Create(2, &EndBobbingSpawnerTask); slot != kNoTaskSlot) {
        SetScript(slot, 0x0399);
        Place(slot, 120, 88);
    }
    EndSpawnDrifter();
    // EndSpawnDrifter leaves its slot in X, so X is read before another call can change it.
    if (const uint32_t slot = EmuGetX(); slot != kNoTaskSlot) {
        SetScript(slot, 0x03D4);
        Place(slot, 128, 128);
    }
    EndLoadBackgroundPalettes();
    kEndSceneClock.Set(0);
    PadScript(0x031E);
    Create(3, &EndLayer2DriftLeftTask);
    EndStartCameraDriver();
}

void GrassFogShot() {
    EndSetMode7Registers();
    EndSetColourMath();
    EndSetupGrasslandBackdrop();
    EndSetupFloorView();
    EndStartFixedColourLines();
    EndStartColourLineEffect();
    EndLoadSpritePalettes();
    ShowFloor(kEndGrasslandPicture);
    FogLayerZero();
    GfxSetEndingFogScroll(1, 0.001f, 0);
    kDriftRegister.Set(40);
    kAngle.Set(0xFFE8);
    kSlope.Set(779);
    kScale.Set(0xF000);
    Project();
    EndLoadBackgroundPalettes();
    EndStartOrbitGroup();
    EndSpawnBobber();
    if (const uint32_t slot = EmuGetX(); slot != kNoTaskSlot) {
        SetScript(slot, 0x040D);
        EmuMapWrite8(kEndTaskPosX + slot + 1, 120);
        // The 88 goes into the high byte of the word at kEndTaskVelY, not into kEndTaskPosY as
        // Place would put it. For that reason Place is not used for this sprite.
        EmuMapWrite8(kEndTaskVelY + slot + 1, 88);
    }
    PadScript(0x0321);
    kEndSceneClock.Set(0);
    Create(3, &EndLayer2DriftRightTask);
    EndStartCameraDriver();
}

void GrassShot() {
    EndSetMode7Registers();
    EndSetColourMath();
    EndSetupGrasslandBackdrop();
    EndResetFloorCamera();
    EndSetMode7MatrixHdma();
    ShowFloor(kEndGrasslandPicture);
    kScale.Set(0x1800);
    Project();
    EndClearCreditRows();
    EndLoadBackgroundPalettes();
    PadScript(0x02E2);
    kEndSceneClock.Set(0);
    EndStartCameraDriver();
}

// The spawner leaves its slot in X. A script of 0 means that the one chosen by the spawner stays,
// as for the two outer figures of the grassland shot. The height goes into the velocity field, as
// in GrassFogShot.
void Bobber(void (*spawn)(), uint32_t script, uint32_t column, uint32_t height) {
    spawn();
    const uint32_t slot = EmuGetX();
    if (slot == kNoTaskSlot) return;
    if (script != 0) SetScript(slot, script);
    EmuMapWrite8(kEndTaskPosX + slot + 1, column);
    EmuMapWrite8(kEndTaskVelY + slot + 1, height);
}

void GrassFiguresShot() {
    EndSetMode7Registers();
    EndSetupGrasslandBackdrop();
    EndLoadSpriteTileBlock();
    EndBuildGrasslandMapHalf();
    EndSetupFloorView();
    EndStartFixedColourLines();
    EndStartColourLineEffect();
    ShowFloor(kEndGrasslandPicture);
    // Loads fog layer 1 as well, so the offset for that layer on the next line has to come after
    // it.
    FogLayerZero();
    GfxSetEndingFogOffset(1, 0, -0.08f);
    kScale.Set(0x100);
    kSlope.Set(732);
    Project();
    kDriftRegister.Set(16);
    EndClearCreditRows();
    EndLoadSpritePalettes();
    EndLoadBackgroundPalettes();
    kEndSceneClock.Set(0);
    Create(0, &EndFloorDriftTask);
    // The outer figures stand at columns 68 and 172, each 52 from column 120.
    Bobber(&EndSpawnBobberA, 0, 68, 36);
    Bobber(&EndSpawnBobberB, 0, 172, 36);
    Bobber(&EndSpawnBobber, 0x0448, 72, 8);
}

// The airship shot starts its own fade-in: the line tables it fills are then marked
// unready, so the shot's scanline layers take the frame's registers.
void AirshipShot() {
    EndSetMode7Registers();
    EndSetColourMath();
    ppu::kM7Sel.Set(0x80);
    EndSetupAirshipBackdrop();
    EndResetFloorCamera();
    EndSetLayerMaskHdma();
    ShowFloor(kEndAirshipPicture);
    EndSetPaletteRow(12, kObjectBank, 0x0F41);
    EndSetPaletteRow(13, kObjectBank, 0x0F39);
    EndLoadBackgroundPalettes();
    EndLoadSkyPalettes();
    kEndMatrixA.Set(1);
    kEndMatrixD.Set(1);
    kEndFloorScrollX.Set(8);
    kEndFloorScrollY.Set(24);
    // As signed 16-bit values the centre is (-40, -48).
    kEndFloorCentreX.Set(0xFFD8);
    kEndFloorCentreY.Set(0xFFD0);
    Create(0, &EndZoomOutTask);
    // The table entry of scene 32 keeps the index and sets no wait, so both are done here. Without
    // the step to 33 the whole shot would be built again on the next frame. Scene 33 then holds
    // for the 150 before it fades the rows.
    kEndSceneIndex.Set(kEndSceneIndex.Get() + 1);
    kEndSceneWait.Set(150);
    Create(0, &EndBlinkTilesTaskB);
    EndStartFadeIn();
    // Set after EndStartFadeIn, which resets the line kind to 0.
    EmuEndingFloor.state = 2;
    EmuLineTables.scrollPresent = 0;
}

// ---- credit shots ------------------------------------------------------------------------

struct Opener {
    uint8_t scene, flash, character;
    uint16_t wait;
    bool setUp;
};
constexpr uint8_t kNoCharacter = 0xFF;
// Each scene listed here needs an EveryFrame(Work::Shot) entry in the scene table, because
// RunOpener sets the wait and the next index itself. Scenes 45 and 74 skip the credit set-up.
constexpr Opener kOpeners[] = {
    {40, 9, 3, 120, true},   {45, 0, kNoCharacter, 720, false}, {50, 2, 2, 120, true},
    {60, 4, 10, 120, true},  {64, 3, kNoCharacter, 120, true},  {70, 5, 12, 120, true},
    {74, 13, kNoCharacter, 180, false}, {80, 6, 11, 120, true}, {90, 7, 0, 120, true},
    {100, 8, kNoCharacter, 120, true},  {110, 10, 8, 120, true}, {120, 11, 7, 120, true},
    {130, 1, 9, 120, true},  {135, 12, 13, 120, true},
};

// Prepares the name and runs its transfer before the picture pair is spawned.
void ShotSetUp() {
    // Clears the stop that scenes 68 and 104 set, so a new credit shot does not begin with its
    // risers held.
    kEndStopRisers.Set(0);
    EndStartObjectTaskB();
    kEndCreditTextMode.Set(0x2C);
    EndPrepareCreditName();
    // Bit 0 is off only while EndRunVramTransferA runs. It is set afterwards whatever it was
    // before, and the other bits are kept.
    kEndUploadFlags.Set(kEndUploadFlags.Get() & ~0x01u);
    EndRunVramTransferA();
    kEndUploadFlags.Set(kEndUploadFlags.Get() | 0x01);
    EndSpawnCreditPicturePair();
}

void ShotOpen() {
    EndSetVramTransfers();
    // Raised before EndDimOneFrame because that call runs a whole frame step. During that frame
    // the index already names the next scene, not the opener.
    kEndSceneIndex.Set(kEndSceneIndex.Get() + 1);
    EndDimOneFrame();
}

// Scene 40 stores wait 120 and index 41. Scene 41 waits 120, starts the palette fades and stores
// 240; 42 starts the credit picture and stores 240; 43 fades out and leaves 120 for scene 56. The
// opener itself has no guard, so it must run just once.
void RunOpener(const Opener& o) {
    UiStaffrollFlashOpen(o.flash, o.character);
    // As signed 16-bit values the centres are -72 for scene 50 and -32 for scene 100.
    if (o.scene == 50) kEndFloorCentreX.Set(0xFFB8);
    if (o.scene == 100) kEndFloorCentreX.Set(0xFFE0);
    if (o.scene == 130) {
        // Row 10 is made black first, so the fade on the next line rises from black to the shot's
        // colours. Scene 134 fades the same row back to black.
        EndSetPaletteRow(10, EndBlackRowBank(), EndBlackRow());
        EndFadeRowToward(10, kObjectBank, 0x0F61, 2);
    }
    // Has to be stored before ShotOpen, whose frame step already runs with the next index in
    // place.
    kEndSceneWait.Set(o.wait);
    if (o.scene == 40) EndStartObjectTaskA();
    if (o.setUp) ShotSetUp();
    ShotOpen();
}

// Rows fade in every case. The flags add credit row 12 and the 180-frame drift of layer 1, which
// scenes such as 43 and 63 use and 53 and 73 do not.
void ShotFadeOut(bool row12, bool scroll) {
    EndFadeRowsToBlackA();
    if (row12) EndFadeOutCreditRow12();
    if (scroll) EndStartLayer1Drift();
}

// Follows the stop set one scene earlier: 67 picks the credit index, 68 stops the risers, and 69
// clears the stop and spawns the next picture pair. Scenes 103 to 105 do the same.
void RestartRisers() {
    kEndStopRisers.Set(0);
    kEndRiserDelay.Set(20);
    EndSpawnCreditPicturePair();
    EndStartCreditPicture();
}

// Must name the same scenes as the cloudFloor entries of the scene table; a scene missing here
// falls through to the switch and builds nothing.
bool SharesCloudFloor(uint32_t index) {
    switch (index) {
        case 9: case 37: case 38: case 39: case 44: case 49: case 54: case 55: case 57: case 58: case 59:
        case 78: case 107: case 108: case 109: return true;
        default: return (index >= 84 && index <= 89) || (index >= 94 && index <= 99) ||
                        (index >= 114 && index <= 119) || (index >= 124 && index <= 129);
    }
}

}  // namespace

// Openers are looked up first, then the shared cloud scenes, then the switch, so a number in an
// earlier list never reaches a later one. An index found nowhere does nothing.
void EndRunShotWork(uint32_t index) {
    for (const Opener& o : kOpeners)
        if (o.scene == index) return RunOpener(o);
    if (SharesCloudFloor(index)) return CloudFloorShot();
    switch (index) {
        case 2:
            EndSetupCloudFloor();
            ShowFloor(kEndCloudPicture);
            PadScript(0x0324);
            break;
        case 4:
            EndSetupCloudFloor();
            ShowFloor(kEndCloudPicture);
            // EndSetupCloudFloor has already projected with slope 0x200 and scale 0xF000. Both are
            // replaced by 0, so the perspective has to be built a second time.
            kSlope.Set(0);
            kScale.Set(0);
            Project();
            PadScript(0x032A);
            break;
        case 5: CloudAirship(); break;
        case 6:
            // EndCloudScrollTask takes its slot from X, which is 12 here. Scene 6 calls it on each
            // step, as its entry has no guard and keeps the index.
            EmuSetX(index * 2);
            EndCloudScrollTask();
            break;
        case 7:
        case 8: EndFadeOutCreditRows(); break;
        case 10:
            Sparkle(&EndSpawnSparkle, 0x04C4, 160);
            // The lambda fits Create to the form Sparkle expects. Its result can be dropped
            // because the slot is also in X.
            Sparkle([] { Create(3, &EndSparkleTask); }, 0x04D8, 176);
            break;
        case 11:
            EndFadeRowToward(3, EndBlackRowBank(), EndWhiteRow(), 2);
            break;
        case 12: SeaShot(); break;
        case 13: EndSpawnShipPair(); break;
        case 14:
        case 15:
        case 16: SeaFogShot(); break;
        case 17: Create(1, &EndArcFlyerTask); break;
        case 20: GrassFogShot(); break;
        case 24: GrassShot(); break;
        case 25:
        case 26:
        case 27:
        // One builder serves all four scenes. Each table entry goes to scene 3 after 2220, so they
        // are separate entry points and not steps of one chain.
        case 28: GrassFiguresShot(); break;
        case 29:
        case 30:
        case 31: EndLoadSkyPalettes(); break;
        case 32: AirshipShot(); break;
        case 42: case 52: case 62: case 66: case 72: case 102: case 112: case 122: case 132: case 137:
            EndStartCreditPicture();
            break;
        case 43: case 63: case 93: case 106: case 113: case 138: ShotFadeOut(true, true); break;
        case 53: case 73: case 79: case 83: case 123: ShotFadeOut(true, false); break;
        case 48: case 133: ShotFadeOut(false, false); break;
        case 56: EndFadeOutSpriteRow8(); break;
        case 67:
        case 103:
            kCreditScroll.Set(16);
            // Scene 67 selects entry 5 and scene 103 entry 6, for the second credit that
            // RestartRisers brings up two scenes later.
            kEndCreditIndex.Set(index == 67 ? 5 : 6);
            break;
        case 68:
        case 104: kEndStopRisers.Set(1); break;
        case 69:
        case 105: RestartRisers(); break;
        case 76: EndFadeInSpriteRow8(); break;
        case 134:
            EndFadeOutSpriteRow8();
            // Takes down row 10, which the opener of scene 130 brought up from black.
            EndFadeRowToBlack(10, 4);
            break;
        default: break;
    }
}

extern "C" {

// Slope and scale follow CloudBackdrop, which resets the camera, and precede Project. Scenes 2 and
// 4 start from this, and scene 4 then flattens it.
void EndSetupCloudFloor() {
    CloudBackdrop();
    kSlope.Set(0x200);
    kScale.Set(0xF000);
    Project();
    EndLoadBackgroundPalettes();
    EndStartCameraDriver();
}

void EndCloudScrollTask() {
    const uint32_t slot = EmuGetX();
    uint32_t phase = EmuMapRead8(kEndTaskState + slot);
    // Phases above 2 start again from 0. Phase 2 itself is kept: it skips the cloud words and only
    // scrolls the floor.
    if (phase > 2) phase = 0;
    if (phase == 0) {
        EmuMapWrite8(kEndTaskState + slot, 1);
        EmuMapWrite16(kEndTaskCounter + slot, kCloudScrollFrames);
        // The first call goes straight on into phase 1, so the line words are written on that same
        // call.
        phase = 1;
    }
    if (phase == 1) {
        // The scroll grows on even ticks only, from the 16 that the cloud airship shot stores, but
        // the line words are rewritten on each phase 1 call.
        if ((kEndTick.Get() & 0x01) == 0) kEndCloudScroll.Set(kEndCloudScroll.Get() + 1);
        EmuMapWrite16(kTopLineWord, kEndCloudScroll.Get());
        for (uint32_t w : kClearedLineWords) EmuMapWrite16(w, 0);
    }
    EndScrollFloorLeft();
    // The carry is set in every phase, so the task does not end itself.
    scene::SetCarry(true);
}

}  // extern "C"
