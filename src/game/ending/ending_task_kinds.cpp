// The kinds of ending task.
#include "game/ending/ending_task_kinds.h"

#include <cstdint>

#include "bridges/screen_setup.h"
#include "game/ending/ending_backdrop_hdma.h"
#include "game/ending/ending_display.h"
#include "game/ending/ending_object_tasks.h"
#include "game/ending/ending_palettes.h"
#include "game/ending/ending_pictures.h"
#include "game/ending/ending_scene_graphics.h"
#include "game/ending/ending_scene_tasks.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/scene_registers.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/ending.h"

using namespace wram::end;

namespace {

// Tags of the kinds (any nonzero word marks a live slot).
constexpr uint16_t kCreditTag = 0xC3ED;
constexpr uint16_t kBobberTag = 0xB0BB;
constexpr uint16_t kDrifterTag = 0xD21F;
constexpr uint16_t kSparkleTag = 0x5BA2;
constexpr uint16_t kRiserTag = 0x2153;
constexpr uint16_t kPadScriptTag = 0xBAD5;
constexpr uint16_t kCameraTag = 0xCA3E;
constexpr uint16_t kShipTag = 0x5419;

constexpr uint32_t kObjectBank = 0xF0;
constexpr uint32_t kCreditScriptBank = 0x7E;
constexpr uint32_t kCreditFrames = 420;
// The timer counts down from 420, so 356 is reached after 64 moves. At half a pixel each they make
// the 32 pixels of the rise.
constexpr uint32_t kCreditRiseEnds = 356;
constexpr uint32_t kCreditFadeOut = 128;
constexpr uint32_t kBrightnessSteps = 15;
constexpr uint32_t kFullBrightness = 15;
constexpr uint32_t kBlank = 0x80;
constexpr uint32_t kShowerFrames = 56;
constexpr uint32_t kCreditPictures = 0x087005CC;
constexpr uint32_t kRiserStartRow = 192;
// Speeds are signed words in 1/256 pixel: 0xFFC0 is -64, a quarter pixel up each frame.
constexpr uint32_t kRiseSpeed = 0xFFC0;

// The picture pair's entry in the direct page, as the game reads it.
constexpr EmuWord kPairScriptA{0x0200004D};
constexpr EmuWord kPairScriptB{0x0200004F};
constexpr EmuByte kPairColumnA{0x02000053};
constexpr EmuByte kPairColumnB{0x02000054};

constexpr EmuWord kAngle{kEmuEndingFloorAngle};
constexpr EmuWord kScale{kEmuEndingFloorScale};
constexpr EmuWord kSlope{kEmuEndingFloorSlope};
constexpr EmuByte kDriftRegister{kEmuEndingScrollWords + 6};

// The first value of an entry is a script address: EndSpawnBobberA sets 0x0526 and EndSpawnBobberB
// sets 0x0579.
constexpr EndPictureHookEntry kBobberPictures[] = {
    {0x0399, 5}, {0x040D, 13}, {0x0448, 10}, {0x0526, 11}, {0x0579, 14}};
constexpr EndPictureHookEntry kDrifterPictures[] = {{0x0664, 3}, {0x03D4, 12}};
constexpr EndPictureHookEntry kSparklePictures[] = {{0x04C4, 1}, {0x04D8, 2}, {0x04F3, 6}};
constexpr EndPictureHookEntry kSpawnerPicture[] = {{0x0399, 5}};

// A slot's fields.
uint32_t Word(uint32_t array, uint32_t slot) { return EmuMapRead16(array + slot); }
void SetWord(uint32_t array, uint32_t slot, uint32_t value) { EmuMapWrite16(array + slot, value & 0xFFFF); }
uint32_t Byte(uint32_t address) { return EmuMapRead8(address); }
void SetByte(uint32_t address, uint32_t value) { EmuMapWrite8(address, value & 0xFF); }
uint32_t Phase(uint32_t slot) { return Byte(kEndTaskState + slot); }
void SetPhase(uint32_t slot, uint32_t phase) { SetByte(kEndTaskState + slot, phase); }
// A position word holds the whole pixel in its high byte and the fraction in its low byte, so
// reading or writing at +1 leaves the fraction alone.
uint32_t Column(uint32_t slot) { return Byte(kEndTaskPosX + slot + 1); }
void SetColumn(uint32_t slot, uint32_t column) { SetByte(kEndTaskPosX + slot + 1, column); }
uint32_t Row(uint32_t slot) { return Byte(kEndTaskPosY + slot + 1); }
void SetRow(uint32_t slot, uint32_t row) { SetByte(kEndTaskPosY + slot + 1, row); }
void SetScript(uint32_t slot, uint32_t script, uint32_t bank) {
    SetWord(kEndTaskScript, slot, script);
    SetByte(kEndTaskBank + slot + 1, bank);
}

// Loads A, Y and the continuation as EndCreateTask takes them, so their old contents are lost. The
// answer may be kNoTaskSlot, and a caller has to test for it before it writes to the slot.
uint32_t Create(uint32_t group, EmuRoutine body, uint16_t tag) {
    EmuSetA(group);
    EmuSetY(tag);
    EmuContinuation = body;
    EndCreateTask();
    return EmuGetX();
}
// A creator that leaves its new slot in X; the fields are written only when it has one.
uint32_t CreateObject(uint32_t group, EmuRoutine body, uint16_t tag, uint32_t bank) {
    const uint32_t slot = Create(group, body, tag);
    if (slot != kNoTaskSlot) SetByte(kEndTaskBank + slot + 1, bank);
    // EndSpawnSparkleEvery4 and the two pair creators get no C++ result from the creators they
    // call; they fetch the new slot from X.
    EmuSetX(slot);
    return slot;
}

void StartAnimation(uint32_t slot) {
    EmuSetX(slot);
    EndStartAnimation();
}
// The first call of an object body: phase 1 and the animation from its first frame.
bool FirstCall(uint32_t slot) {
    if (Phase(slot) != 0) return false;
    SetPhase(slot, 1);
    return true;
}

void Stay() { scene::SetCarry(true); }
void End() { scene::SetCarry(false); }

// The sum wraps at 16 bits, so a delta of 0xFFFF counts down by one: 5 becomes 4.
void AddTo(EmuWord w, uint32_t delta) { w.Set(w.Get() + delta); }

}  // namespace

extern "C" {

void EndSpawnCredit() {
    // The script has to leave Y before Create puts the tag there.
    const uint32_t script = EmuGetY();
    // With the latch at 0, the first credit body to run starts the fade-in for its whole group.
    kEndCreditFadeLatch.Set(0);
    const uint32_t slot = Create(0, &EndRisingCreditTask, kCreditTag);
    if (slot == kNoTaskSlot) return;
    SetScript(slot, script, kCreditScriptBank);
    SetColumn(slot, kEndCreditColumn.Get());
    SetRow(slot, kEndCreditRow.Get());
    SetWord(kEndTaskCounter, slot, kCreditFrames);
}

void EndSpawnBobber() { CreateObject(2, &EndBobbingPictureTask, kBobberTag, kObjectBank); }

void EndSpawnBobberA() {
    const uint32_t slot = CreateObject(2, &EndBobbingPictureTask, kBobberTag, kObjectBank);
    // The body reads the script when it starts the animation on its first call, so setting it
    // after the creation is early enough.
    if (slot != kNoTaskSlot) SetWord(kEndTaskScript, slot, 0x0526);
}

void EndSpawnBobberB() {
    const uint32_t slot = CreateObject(2, &EndBobbingPictureTask, kBobberTag, kObjectBank);
    if (slot != kNoTaskSlot) SetWord(kEndTaskScript, slot, 0x0579);
}

void EndSpawnDrifter() { CreateObject(3, &EndDrifterTask, kDrifterTag, kObjectBank); }

void EndSpawnSparkle() { CreateObject(1, &EndSparkleTask, kSparkleTag, kObjectBank); }

void EndSpawnSparkleEvery4() {
    if ((kEndTick.Get() & 0x03) != 0) return;
    EndSpawnSparkle();
    const uint32_t slot = EmuGetX();
    if (slot == kNoTaskSlot) return;
    SetScript(slot, 0x04F3, kObjectBank);
    // One pixel right and half a pixel up each frame: 24 moves take the sparkle from column 126,
    // row 124 to column 150, row 112.
    SetWord(kEndTaskVelX, slot, 0x0100);
    SetWord(kEndTaskVelY, slot, 0xFF80);
    SetWord(kEndTaskCounter, slot, 24);
    SetColumn(slot, 126);
    SetRow(slot, 124);
}

void EndSpawnStagedRiser() { CreateObject(1, &EndStagedRiserTask, kRiserTag, kObjectBank); }

void EndSpawnCreditPicturePair() {
    // An entry is 6 bytes, a script word and a column byte for each of two pictures. Index 2
    // therefore starts 12 bytes in, at 0x087005D8.
    const uint32_t entry = kCreditPictures + 6 * kEndCreditIndex.Get();
    kPairScriptA.Set(EmuMapRead16(entry));
    kPairColumnA.Set(EmuMapRead8(entry + 2));
    kPairScriptB.Set(EmuMapRead16(entry + 3));
    kPairColumnB.Set(EmuMapRead8(entry + 5));
    const struct {
        EmuWord script;
        EmuByte column;
    } pictures[] = {{kPairScriptA, kPairColumnA}, {kPairScriptB, kPairColumnB}};
    for (const auto& p : pictures) {
        EndSpawnStagedRiser();
        const uint32_t slot = EmuGetX();
        // A picture that gets no slot is left out, and the loop still tries the next one.
        if (slot == kNoTaskSlot) continue;
        SetScript(slot, p.script.Get(), kObjectBank);
        SetColumn(slot, p.column.Get());
        SetRow(slot, kRiserStartRow);
    }
}

void EndStartPadScript() {
    // Both inputs are taken before Create, which loads A with the group and Y with the tag.
    const uint32_t bank = EmuGetA() & 0xFF;
    const uint32_t script = EmuGetY();
    const uint32_t slot = Create(1, &EndPadScriptTask, kPadScriptTag);
    if (slot == kNoTaskSlot) return;
    SetScript(slot, script, bank);
}

void EndStartCameraDriver() { Create(0, &EndCameraDriverTask, kCameraTag); }

void EndSpawnShipPair() {
    struct Ship {
        void (*create)();
        uint32_t script;
    };
    // The ships differ in group, body and script; the loop below gives both the same start place
    // and speed.
    const Ship ships[] = {
        {&EndSpawnDrifter, 0x0664},
        {[] { CreateObject(1, &EndDelayedMoverTask, kShipTag, 0xF1); }, 0x0658},
    };
    for (const Ship& ship : ships) {
        ship.create();
        const uint32_t slot = EmuGetX();
        if (slot == kNoTaskSlot) continue;
        // This also replaces the bank 0xF0 that EndSpawnDrifter has just written, as both ship
        // scripts are in 0xF1.
        SetScript(slot, ship.script, 0xF1);
        SetWord(kEndTaskVelX, slot, 0xFFC0);
        SetColumn(slot, 248);
        SetRow(slot, 80);
    }
}

// EndRisingCreditTask reads this only when it starts a fade-in, so a fade that is already running
// does not change.
void EndSelectCreditPaletteB() { kEndCreditPaletteSet.Set(1); }

// The high byte of the row word holds the next brightness here, and the counter holds the steps
// left. Fifteen calls show 1 to 15; the sixteenth finds the counter at 0, sets 15 once more and
// ends the task.
void EndBrightnessUpTask() {
    const uint32_t slot = EmuGetX();
    if (FirstCall(slot)) {
        SetByte(kEndTaskPosY + slot + 1, 1);
        SetByte(kEndTaskCounter + slot, kBrightnessSteps);
    }
    const uint32_t count = Byte(kEndTaskCounter + slot);
    if (count == 0) {
        kEndBrightnessShadow.Set(kFullBrightness);
        return End();
    }
    const uint32_t value = Byte(kEndTaskPosY + slot + 1);
    kEndBrightnessShadow.Set(value);
    SetByte(kEndTaskPosY + slot + 1, value + 1);
    SetByte(kEndTaskCounter + slot, count - 1);
    Stay();
}

// The high byte of the column word holds the next brightness. The ramp has no end of its own: it
// stops when the scene wait reaches 0, and 16 calls take the value from 15 to 0.
void EndBrightnessDownTask() {
    const uint32_t slot = EmuGetX();
    if (FirstCall(slot)) SetByte(kEndTaskPosX + slot + 1, kFullBrightness);
    if (kEndSceneWait.Get() == 0) {
        kEndBrightnessShadow.Set(kBlank);
        return End();
    }
    const uint32_t value = Byte(kEndTaskPosX + slot + 1);
    kEndBrightnessShadow.Set(value);
    SetByte(kEndTaskPosX + slot + 1, value - 1);
    Stay();
}

void EndRisingCreditTask() {
    uint32_t slot = EmuGetX();
    if (FirstCall(slot)) {
        // The row given by the creator is where the credit comes to rest, so it starts 32 pixels
        // below it and rises back.
        SetRow(slot, Row(slot) + 32);
        SetWord(kEndTaskVelY, slot, 0xFF80);
        SetWord(kEndTaskVelX, slot, 0);
        StartAnimation(slot);
        // Only the credit that finds the latch at 0 starts the fade-in; those that start after it
        // find 1 and leave the palette alone.
        if (kEndCreditFadeLatch.Get() == 0) {
            if (kEndCreditPaletteSet.Get() != 0)
                EndFadeInCreditRowsB();
            else
                EndFadeInCreditRowsA();
            kEndCreditFadeLatch.Set(1);
        }
        slot = kEndCurrentTask.Get();
    }
    const uint32_t timer = Word(kEndTaskCounter, slot);
    if (timer == 0) return End();
    if (timer == kCreditRiseEnds) SetWord(kEndTaskVelY, slot, 0);
    // Putting the latch back to 0 keeps the fade-out single: another credit that reaches 128
    // afterwards finds 0 and skips it.
    if (timer == kCreditFadeOut && kEndCreditFadeLatch.Get() == 1) {
        kEndCreditFadeLatch.Set(0);
        EndFadeOutCreditRows();
        slot = kEndCurrentTask.Get();
    }
    EndMoveAndDraw();
    SetWord(kEndTaskCounter, slot, Word(kEndTaskCounter, slot) - 1);
    Stay();
}

void EndBobbingPictureTask() {
    const uint32_t slot = EmuGetX();
    if (FirstCall(slot)) {
        SetByte(kEndTaskCounter + slot, 0);
        StartAnimation(slot);
    }
    EndBobY();
    // The count is one byte and goes from 255 back to 0. It does not end the task, which answers
    // alive on every call.
    SetByte(kEndTaskCounter + slot, Byte(kEndTaskCounter + slot) + 1);
    EndDrawTaskSprite();
    EndRunPictureHook(kBobberPictures);
    Stay();
}

void EndDrifterTask() {
    const uint32_t slot = EmuGetX();
    if (FirstCall(slot)) StartAnimation(slot);
    EndMoveAndDraw();
    EndRunPictureHook(kDrifterPictures);
    Stay();
}

void EndSparkleTask() {
    const uint32_t slot = EmuGetX();
    if (FirstCall(slot)) StartAnimation(slot);
    const uint32_t timer = Word(kEndTaskCounter, slot);
    // The creator has to set the timer: EndSpawnSparkle leaves it alone, and a timer of 0 ends the
    // task before it is drawn. A timer of 24 gives 24 drawn frames.
    if (timer == 0) return End();
    EndMoveAndDraw();
    EndRunPictureHook(kSparklePictures);
    SetWord(kEndTaskCounter, slot, timer - 1);
    Stay();
}

void EndBobbingSpawnerTask() {
    uint32_t slot = EmuGetX();
    if (FirstCall(slot)) {
        SetWord(kEndTaskCounter, slot, 0);
        SetColumn(slot, 120);
        SetByte(kEndTaskVelY + slot + 1, 0x20);
        StartAnimation(slot);
    }
    EndBobY();
    // The mask makes the count wrap at 256, so the shower comes back each round while the count is
    // below 56. With one creation in four ticks, that is about 14 sparkles a round.
    const uint32_t frame = (Byte(kEndTaskCounter + slot) + 1) & 0xFF;
    SetByte(kEndTaskCounter + slot, frame);
    if (frame < kShowerFrames) {
        EndSpawnSparkleEvery4();
        // EndSpawnSparkleEvery4 can leave the new sparkle's slot in X, so the spawner's own slot
        // is put back before it moves and draws.
        slot = kEndCurrentTask.Get();
        EmuSetX(slot);
    }
    EndMoveAndDraw();
    EndRunPictureHook(kSpawnerPicture);
    Stay();
}

void EndStagedRiserTask() {
    // Tested before the phase, so a riser in any stage goes away on its next call and is not drawn
    // again.
    if (kEndStopRisers.Get() != 0) return End();
    const uint32_t slot = EmuGetX();
    // Even phases set the speed and timer of a stage and step to the odd phase after them, which
    // just lets the timer run. EndCountDownOrAdvance moves on to the next even phase when the time
    // is up. After 7 comes 8, which has no case and ends the task.
    switch (Phase(slot)) {
        case 0:
            SetPhase(slot, 1);
            SetWord(kEndTaskVelY, slot, 0);
            SetWord(kEndTaskCounter, slot, kEndRiserDelay.Get());
            StartAnimation(slot);
            break;
        case 2:
            // From row 192, 150 frames at a quarter pixel lift the picture 37.5 pixels, to about
            // row 154. The 300 frames of the last stage add 75, to about row 79.
            SetWord(kEndTaskVelY, slot, kRiseSpeed);
            SetWord(kEndTaskCounter, slot, 150);
            SetPhase(slot, 3);
            break;
        case 4:
            SetWord(kEndTaskVelY, slot, 0);
            SetWord(kEndTaskCounter, slot, 240);
            SetPhase(slot, 5);
            break;
        case 6:
            SetWord(kEndTaskVelY, slot, kRiseSpeed);
            SetWord(kEndTaskCounter, slot, 300);
            SetPhase(slot, 7);
            break;
        case 1:
        case 3:
        case 5:
        case 7: break;
        default: return End();
    }
    EndCountDownOrAdvance();
    EndMoveAndDraw();
    Stay();
}

// The column is tested before the new position is made, so the first call sees what the
// slot held before the task.
void EndArcFlyerTask() {
    const uint32_t slot = EmuGetX();
    const bool first = FirstCall(slot);
    if (first) {
        SetScript(slot, 0x05CD, 0xF1);
        SetWord(kEndTaskCounter, slot, 16);
        SetByte(kEndTaskVelX + slot + 1, 0);
        SetByte(kEndTaskVelY + slot + 1, 0);
        StartAnimation(slot);
    }
    if (Column(slot) < 8) return End();
    const uint32_t timer = Word(kEndTaskCounter, slot);
    EmuSetA(timer);
    EndCosine();
    const uint32_t c = EmuGetA() & 0xFFFF;
    // Doubles the cosine as a magnitude and then gives the sign back: 0xFFF0 is -16, its magnitude
    // 16 becomes 32, and the result is 0xFFE0, or -32.
    const uint32_t magnitude = (c & 0x8000) ? (0x10000 - c) & 0xFFFF : c;
    uint32_t s = (2 * magnitude) & 0xFFFF;
    if (c & 0x8000) s = (0x10000 - s) & 0xFFFF;
    // The velocity words serve as the centre of the curve here, not as a speed. The position is
    // made anew from them on each call, so the body draws without EndMoveAndDraw, which would add
    // them to it.
    SetWord(kEndTaskPosX, slot, Word(kEndTaskVelX, slot) + s);
    EmuSetA(timer);
    EndSine();
    SetWord(kEndTaskPosY, slot, Word(kEndTaskVelY, slot) + EmuGetA());
    SetWord(kEndTaskCounter, slot, timer + 1);
    EndDrawTaskSprite();
    Stay();
}

void EndPadScriptTask() {
    const uint32_t slot = EmuGetX();
    if (FirstCall(slot)) StartAnimation(slot);
    EndStepAnimation();
    const uint32_t bank = Byte(kEndTaskBank + slot + 1);
    // The animation index serves as a read position: the script's word at that offset is the pad
    // value, held for as long as the animation stays on the record. EndCameraDriverTask reads it
    // from kEndScriptPad.
    const uint32_t frame = Word(kEndTaskScript, slot) + Byte(kEndTaskAnimIndex + slot);
    kEndScriptPad.Set(scene::ReadLong16(bank, frame));
    Stay();
}

void EndCameraDriverTask() {
    const uint32_t pad = kEndScriptPad.Get();
    const uint32_t low = pad & 0xFF, high = pad >> 8;
    if (low & 0x10) AddTo(kAngle, 1);
    if (low & 0x20) AddTo(kAngle, 0xFFFF);
    if (low & 0x40) AddTo(kSlope, 1);
    if (high & 0x40) AddTo(kSlope, 0xFFFF);
    // The scale changes by its high byte alone, in steps of 0x100: 0x0320 becomes 0x0420.
    const EmuByte scaleHigh{kEmuEndingFloorScale + 1};
    if (low & 0x80) scaleHigh.Set(scaleHigh.Get() + 1);
    if (high & 0x80) scaleHigh.Set(scaleHigh.Get() - 1);
    const struct {
        uint32_t bit;
        EmuWord scroll, centre;
        uint32_t delta;
    } moves[] = {{0x08, kEndFloorScrollY, kEndFloorCentreY, 0xFFFF},
                 {0x04, kEndFloorScrollY, kEndFloorCentreY, 1},
                 {0x02, kEndFloorScrollX, kEndFloorCentreX, 0xFFFF},
                 {0x01, kEndFloorScrollX, kEndFloorCentreX, 1}};
    // Scroll and centre move by the same amount, so the point the floor turns about keeps its
    // place on the screen.
    for (const auto& m : moves) {
        if ((high & m.bit) == 0) continue;
        AddTo(m.scroll, m.delta);
        AddTo(m.centre, m.delta);
    }
    EndWrapFloorScroll();
    // The mask leaves out the four direction bits, since moving does not change angle, slope or
    // scale. A pad value of 0x0800 only scrolls; 0x0810 also turns the floor and needs the tables
    // built again.
    if ((pad & 0xF0FF) != 0) {
        EndBuildPerspective();
        EndLatchPerspectiveTop();
    }
    Stay();
}

void EndFloorDriftTask() {
    const uint32_t tick = kEndTick.Get();
    // The register gains 1 every 128 ticks, while the floor below moves one pixel on every even
    // tick, 64 in the same time.
    if ((tick & 0x7F) == 0) kDriftRegister.Set(kDriftRegister.Get() + 1);
    if ((tick & 0x01) == 0) {
        AddTo(kEndFloorScrollY, 0xFFFF);
        AddTo(kEndFloorCentreY, 0xFFFF);
    }
    Stay();
}

// The argument picks the place: this body serves place 1 alone, while EndBlinkTilesTaskB serves 0
// and then 1 in the same call.
void EndBlinkTilesTaskA() {
    emu::CallNative([] { EmuSetEndingMapTiles(1); });
    Stay();
}

void EndBlinkTilesTaskB() {
    emu::CallNative([] {
        EmuSetEndingMapTiles(0);
        EmuSetEndingMapTiles(1);
    });
    Stay();
}

}  // extern "C"
