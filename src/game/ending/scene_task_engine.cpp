// The machinery the ending's and the cinematics' task engines share.
#include "game/ending/scene_task_engine.h"

#include <cstdio>
#include <set>
#include <utility>

#include "game/ending/scene_registers.h"
#include "game/ending/ending_tasks.h"
#include "machine/cpu_ops.h"
#include "wram/ending.h"
#include "wram/events.h"

using wram::scene::kSceneSpriteHighTable;
using wram::scene::kSceneSpriteTable;

namespace scene {

namespace {

// The drawer's operands in the scene scratch.
constexpr EmuByte kPieceX = wram::scene::kScratchE0;
constexpr EmuByte kPieceY = wram::scene::kScratchE1;
constexpr EmuByte kPieceTile = wram::scene::kScratchE2;
constexpr EmuByte kPieceAttr = wram::scene::kScratchE3;
constexpr EmuByte kPieceCount = wram::scene::kScratchE6;
constexpr EmuWord kFramePointer = wram::scene::kScratchE7;
constexpr EmuByte kFrameBank = wram::scene::kScratchE9.Low();
// Stays loaded from StepAnimation to DrawFrame, so no routine that borrows the scratch at EB-ED
// may run between them.
constexpr EmuWord kScriptPointer = wram::scene::kScratchEB;
constexpr EmuByte kScriptBank = wram::scene::kScratchED.Low();

constexpr uint32_t kHiddenEntry = 0xE001;  // x 1, y 0xE0
constexpr uint32_t kSpriteEntries = 128;
constexpr uint32_t kHighTableBytes = 32;
// Records an animation step may pass over before it shows a frame: a script that never
// reaches one is reported and left where it stands.
constexpr int kStepLimit = 512;

uint8_t Byte(uint32_t array, uint32_t slot) { return EmuMapRead8(array + slot); }
void SetByte(uint32_t array, uint32_t slot, uint32_t v) { EmuMapWrite8(array + slot, v); }

void LoadScriptPointer(const TaskEngine& e, uint32_t slot, uint32_t bank) {
    kScriptPointer.Set(EmuMapRead16(e.script + slot));
    kScriptBank.Set(bank);
}

// The time byte of the record at the slot's animation index.
void FetchFrameTime(const TaskEngine& e, uint32_t slot) {
    // A record is three bytes, a frame address word and a time, and the index is a byte offset:
    // index 3 reads its time at script + 5. The time goes to the high byte of the index word.
    const uint32_t index = Byte(e.animIndex, slot);
    SetByte(e.animIndex + 1, slot, ReadLong8(kScriptBank.Get(), kScriptPointer.Get() + index + 2));
}

// The entries no piece filled this frame: the last `free` ones.
void HideEmptyEntries(const TaskEngine& e) {
    const uint32_t free = e.freeSprites.Get();
    // Counted back from the table's end: 3 free entries hide 127, 126 and 125.
    for (uint32_t n = 0; n < free && n < kSpriteEntries; ++n)
        EmuMapWrite16(kSceneSpriteTable + 4 * (kSpriteEntries - 1 - n), kHiddenEntry);
}

}  // namespace

// The group sets only where the search starts; it runs on to the engine's last slot. With a stride
// of 0x10, group 2 starts at 0x20. A is left holding that start, even on refusal.
int FindFreeSlot(const TaskEngine& e) {
    const uint32_t group = EmuGetA() & 0xFF;
    const uint32_t first = (group * e.groupStride) & 0xFF;
    EmuSetA(first);
    if (group < 8) {
        for (uint32_t x = first; x < e.slotsEnd; x += 2) {
            if (EmuMapRead16(e.tag + x) != 0) continue;
            // Y has to be non-zero, as a zero tag would leave the slot free. Offsets step by two
            // through word arrays, so the handler table takes x / 2.
            EmuMapWrite16(e.tag + x, EmuGetY());
            TaskHandlerTable[x / 2] = EmuContinuation;
            return static_cast<int>(x);
        }
    }
    std::fprintf(stderr, "[%s] no free task slot in group %u: the task is not created\n", e.name, group);
    return -1;
}

void RunTaskSlots(const TaskEngine& e) {
    e.spriteCursor.Set(kSceneSpriteTable & 0xFFFF);
    e.highCursor.Set(kSceneSpriteHighTable & 0xFFFF);
    e.highSlot.Set(3);
    e.highBits.Set(0);
    e.freeSprites.Set(kSpriteEntries);
    // The tag is read as each slot is reached, so a task created in a higher slot during the pass
    // runs in the same pass, one in a lower slot in the next.
    for (uint32_t x = wram::kZeroWord.Get(); x < e.slotsEnd; x += 2) {
        if (EmuMapRead16(e.tag + x) == 0) continue;
        e.currentTask.Set(x);
        EmuSetX(x);
        emu::Put<8>(emu::kA, (Byte(e.state, x) * 2) & 0xFF);
        if (EmuRoutine body = TaskHandlerTable[x / 2]) body();
        EmuSetX(x);
        if (emu::Carry()) continue;
        for (uint32_t array : e.clearedOnEnd) EmuMapWrite16(array + x, 0);
        e.liveTasks.Set(e.liveTasks.Get() - 1);
    }
    HideEmptyEntries(e);
}

void ClearSpriteTable(uint32_t firstEntry) {
    for (uint32_t entry = firstEntry; entry < kSpriteEntries; ++entry) {
        EmuMapWrite16(kSceneSpriteTable + 4 * entry, kHiddenEntry);
        EmuMapWrite16(kSceneSpriteTable + 4 * entry + 2, 0x0001);
    }
    // All 32 bytes are cleared whatever firstEntry is, so entries below it lose their size bits
    // too.
    for (uint32_t i = 0; i < kHighTableBytes; ++i) EmuMapWrite8(kSceneSpriteHighTable + i, 0);
}

void StartAnimation(const TaskEngine& e, uint32_t slot, uint32_t bank) {
    SetByte(e.animIndex, slot, 0);
    LoadScriptPointer(e, slot, bank);
    FetchFrameTime(e, slot);
}

void StepAnimation(const TaskEngine& e, uint32_t slot, uint32_t bank) {
    LoadScriptPointer(e, slot, bank);
    // A time of n lasts n steps: from 2, two steps leave 1 and 0, and the third moves on and
    // counts the new record's time at once. A time of 0 is passed over in the same call, 0xFE
    // holds the frame until the animation is restarted and 0xFF goes back to the first record.
    for (int step = 0; step < kStepLimit; ++step) {
        const uint32_t timer = Byte(e.animIndex + 1, slot);
        if (timer == 0xFE) return;
        if (timer == 0xFF) {
            SetByte(e.animIndex, slot, 0);
        } else if (timer != 0) {
            SetByte(e.animIndex + 1, slot, timer - 1);
            return;
        } else {
            // The index is kept to a byte, so records must start at offsets 0 to 255; a step from
            // 255 would land on 2, inside the first record.
            SetByte(e.animIndex, slot, (Byte(e.animIndex, slot) + 3) & 0xFF);
        }
        FetchFrameTime(e, slot);
    }
    // Said once per engine and script: a task stuck on such a script steps it every frame.
    static std::set<std::pair<const char*, uint32_t>> said;
    const uint32_t script = kScriptBank.Get() << 16 | kScriptPointer.Get();
    if (said.insert({e.name, script}).second)
        std::fprintf(stderr, "[%s] the animation script at %02X:%04X shows no frame\n", e.name, kScriptBank.Get(),
                     kScriptPointer.Get());
}

void DrawFrame(const TaskEngine& e, uint32_t slot, uint32_t bank, const PieceRules& rules) {
    kFramePointer.Set(ReadLong16(bank, kScriptPointer.Get() + Byte(e.animIndex, slot)));
    kFrameBank.Set(bank);
    if (e.freeSprites.Get() == 0) return;
    uint32_t at = kFramePointer.Get();
    kPieceCount.Set(ReadLong8(bank, at++));
    // A count of 0 must leave here, since the loop draws before it counts down and would wrap to
    // 255.
    if (kPieceCount.Get() == 0) return;
    const uint32_t flags = Byte(e.state + 1, slot);
    for (;;) {
        const uint32_t xByte = ReadLong8(bank, at);
        const uint32_t position = e.highSlot.Get();
        // Bit 7 of the x byte asks for the size bit; the other seven are the offset. The size byte
        // is stored after every piece, so a group of fewer than four is kept too.
        if (xByte & 0x80) e.highBits.Set(e.highBits.Get() | rules.sizeBit(position));
        EmuMapWrite8(Bank7E(e.highCursor.Get()), e.highBits.Get());
        uint32_t x = xByte & 0x7F;
        // Only the low byte of the final sum is kept: offset 0x10, scroll 0x20 and column 0xC0
        // give 0xB0.
        if (flags & 0x01) x = (x - EmuMapRead16(e.layerOneScroll)) & 0xFFFF;
        // The piece, moved by the task's position and shaped by its flags.
        kPieceX.Set((x + Byte(e.posX + 1, slot)) & 0xFF);
        kPieceY.Set((ReadLong8(bank, at + 1) + Byte(e.posY + 1, slot)) & 0xFF);
        kPieceTile.Set(ReadLong8(bank, at + 2));
        kPieceAttr.Set(rules.attributes(ReadLong8(bank, at + 3), flags, Byte(e.attr, slot)));
        at += 4;
        // Positions run 3, 2, 1, 0; the fourth piece closes the size byte and moves to the next.
        // The position carries over from one task's frame to the next.
        if (position == 0) {
            e.highSlot.Set(3);
            e.highBits.Set(0);
            e.highCursor.Set(e.highCursor.Get() + 1);
        } else {
            e.highSlot.Set(position - 1);
        }
        if (!rules.handOff(slot)) {
            const uint32_t entry = Bank7E(e.spriteCursor.Get());
            EmuMapWrite8(entry, kPieceX.Get());
            EmuMapWrite8(entry + 1, kPieceY.Get());
            EmuMapWrite8(entry + 2, kPieceTile.Get());
            EmuMapWrite8(entry + 3, kPieceAttr.Get());
            e.spriteCursor.Set(e.spriteCursor.Get() + 4);
        }
        e.freeSprites.Set(e.freeSprites.Get() - 1);
        kPieceCount.Set(kPieceCount.Get() - 1);
        // Whichever runs out first ends the frame: five pieces with two entries free draw two.
        if (e.freeSprites.Get() == 0 || kPieceCount.Get() == 0) return;
    }
}

}  // namespace scene
