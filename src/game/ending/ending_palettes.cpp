// The ending's palette row loaders and fade starters.
#include "game/ending/ending_palettes.h"

#include <initializer_list>

#include "game/ending/ending_palette_fades.h"
#include "game/ending/ending_tasks.h"
#include "game/ending/ending_utility.h"
#include "machine/bank.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/ending.h"

using namespace wram::end;

namespace {

// Fills rows of the palette buffer, either at once or through fade tasks. The loaders hand lists
// of rows and source offsets to SetRows, which copies immediately, or to FadeIn, which like
// FadeOut starts one task per row, and the colours then move as those tasks run. Everything goes
// to the buffer; EndUploadPalette sends it on to the palette during the frame latch.
constexpr uint32_t kPaletteBank = 0xF0;
constexpr uint32_t kFadeDelay = 4;
constexpr EmuByte kFadeSourceBank = wram::scene::kScratchED.Low();
constexpr EmuWord kDecrementStop{0x02000064};
constexpr uint16_t kDecrementTag = 0xDEC0;
constexpr uint32_t kDecrementStopClock = 0xF0;

// A row is 16 colours of two bytes, so row 9 starts 0x120 bytes after row 0.
uint32_t RowOffset(uint32_t row) { return (kEndPaletteBuffer & 0xFFFF) + 32 * row; }

struct RowSource {
    uint32_t row, source;
};
void SetRows(std::initializer_list<RowSource> rows) {
    for (const RowSource& r : rows) EndSetPaletteRow(r.row, kPaletteBank, r.source);
}
void FadeIn(std::initializer_list<RowSource> rows) {
    for (const RowSource& r : rows) EndFadeRowToward(r.row, kPaletteBank, r.source, kFadeDelay);
}
void FadeOut(std::initializer_list<uint32_t> rows) {
    for (uint32_t row : rows) EndFadeRowToBlack(row, kFadeDelay);
}

}  // namespace

// Splits the bank byte off the row's host address by way of the emulated A. That overwrites A, so
// callers fetch the bank before they load registers for the copy or the fade.
uint32_t EndBlackRowBank() {
    EmuValue = EndBlackRow();
    EmuAddrMapped = 0;
    EmuDestSelector = kEmuRegA;
    EmuStoreBankByte();
    return EmuGetA() & 0xFF;
}

void EndFadeRowToward(uint32_t row, uint32_t bank, uint32_t source, uint32_t delay) {
    // A, X and Y are taken by delay, source and row, which leaves the scratch byte to carry the
    // source bank.
    kFadeSourceBank.Set(bank);
    EmuSetA(delay);
    EmuSetY(RowOffset(row));
    EmuSetX(source & 0xFFFF);
    EndStartPaletteFade();
}

void EndFadeRowToBlack(uint32_t row, uint32_t delay) {
    const uint32_t bank = EndBlackRowBank();
    EndFadeRowToward(row, bank, EndBlackRow(), delay);
}

void EndSetPaletteRow(uint32_t row, uint32_t bank, uint32_t source) {
    EmuSetA(bank);
    EmuSetX(source & 0xFFFF);
    EmuSetY(RowOffset(row));
    EndCopyPaletteRow();
}

extern "C" {

void EndLoadBackgroundPalettes() {
    SetRows({{1, 0x0DA9}, {2, 0x0DC9}, {3, 0x0DE9}, {4, 0x0E09}, {6, 0x0E29}, {7, 0x0E49}});
}

void EndLoadSkyPalettes() { SetRows({{0, 0x0D89}, {1, 0x0D89}}); }

void EndLoadSpritePalettes() {
    SetRows({{8, 0x0FE1}, {9, 0x0F81}, {10, 0x0FA1}, {11, 0x0FC1}, {14, 0x1021}, {15, 0x1001}});
}

void EndClearCreditRows() {
    const uint32_t bank = EndBlackRowBank();
    for (uint32_t row : {12u, 13u}) EndSetPaletteRow(row, bank, EndBlackRow());
}

void EndFadeInSpriteRow8() { FadeIn({{8, 0x0F41}}); }
// The two sources overlap: row 13 starts 8 bytes earlier, so its colour 4 is row 12's colour 0.
void EndFadeInCreditRowsA() { FadeIn({{12, 0x0F41}, {13, 0x0F39}}); }
void EndFadeInCreditRowsB() { FadeIn({{12, 0x0F31}, {13, 0x0F29}}); }
void EndFadeOutCreditRows() { FadeOut({12, 13}); }
void EndFadeOutSpriteRow8() { FadeOut({8}); }
void EndFadeOutCreditRow12() { FadeOut({12}); }

void EndStartCreditPicture() {
    // The clock restarts before the task is created, so the stop value 0xF0 counts from this call.
    kEndSceneClock.Set(0);
    kDecrementStop.Set(kDecrementStopClock);
    EmuSetA(0);
    EmuSetY(kDecrementTag);
    EmuContinuation = &EndTimedDecrementTask;
    EndCreateTask();
    EndFadeRowToBlackC();
    FadeOut({9});
    EndFadeInSpriteRow8();
}

}  // extern "C"
