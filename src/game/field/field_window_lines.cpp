// The event window and the name-plate window, drawn by pointing entries of the field's
// line tables at other data blocks and put away by restoring the saved pointers.
#include "screens/field_overlay_bridges.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "native/field_mode.h"
#include "wram/field.h"

namespace {

// `WindowLineTables`: entry e of table k holds its pointer here; the saved copies have
// the same entry layout with a stride of 0x5A.
uint32_t EntryPointer(uint32_t k, uint32_t e) { return wram::kWindowLineTables + 1 + 0x5C * k + 3 * e; }
uint32_t SavedPointer(uint32_t k, uint32_t e) { return wram::kSavedLinePointers + 0x5A * k + 3 * e; }

void Save(uint32_t k, uint32_t e) { EmuMapWrite16(SavedPointer(k, e), EmuMapRead16(EntryPointer(k, e))); }
void Restore(uint32_t k, uint32_t e) { EmuMapWrite16(EntryPointer(k, e), EmuMapRead16(SavedPointer(k, e))); }
void Point(uint32_t k, uint32_t e, uint16_t p) { EmuMapWrite16(EntryPointer(k, e), p); }

// The tables a window touches; table 2 (layer-2 scroll) never changes.
constexpr uint32_t kNormalTables[7] = {1, 3, 5, 7, 0, 4, 6};
constexpr uint32_t kVariantTables[5] = {3, 5, 0, 7, 6};

constexpr uint8_t kOpenStep = 5;
constexpr uint32_t kWindowEntries = 9;
constexpr uint32_t kFlag704Mask = 0x01;  // event flag 704 in its byte
constexpr uint16_t kVariantTable6WithFlag = 0x81AC;
constexpr uint16_t kVariantTable7 = 0x8C7C;

// The step tables: row s is the opening step, column j the entry e0 + j. The window grows
// from the middle entry outwards; Cover marks the entries newly covered at a step.
constexpr uint8_t kCover[5][9] = {
    {0, 0, 0, 0, 1, 0, 0, 0, 0},
    {0, 0, 0, 1, 0, 1, 0, 0, 0},
    {0, 0, 1, 0, 0, 0, 1, 0, 0},
    {0, 1, 0, 0, 0, 0, 0, 1, 0},
    {1, 0, 0, 0, 0, 0, 0, 0, 1},
};
// Layer-1 scroll pointers; 0 leaves the entry.
constexpr uint16_t kTable1[5][9] = {
    {0, 0, 0, 0, 0x851C, 0, 0, 0, 0},
    {0, 0, 0, 0x84BC, 0x84DC, 0x84FC, 0, 0, 0},
    {0, 0, 0x841C, 0x843C, 0x845C, 0x847C, 0x849C, 0, 0},
    {0, 0x833C, 0x835C, 0x837C, 0x839C, 0x83BC, 0x83DC, 0x83FC, 0},
    {0x831C, 0x831C, 0x831C, 0x831C, 0x831C, 0x831C, 0x831C, 0x831C, 0x831C},
};

// Layer-3 scroll pointers.
constexpr uint16_t kTable3[5][9] = {
    {0, 0, 0, 0, 0x85FC, 0, 0, 0, 0},
    {0, 0, 0, 0x85FC, 0x85FC, 0x85FC, 0, 0, 0},
    {0, 0, 0x85FC, 0x85FC, 0x85FC, 0x85FC, 0x85FC, 0, 0},
    {0, 0x85FC, 0x85FC, 0x85FC, 0x85FC, 0x85FC, 0x85FC, 0x85FC, 0},
    {0x85FC, 0x861C, 0x863C, 0x865C, 0x867C, 0x869C, 0x86BC, 0x86DC, 0x86FC},
};

// Window 2 edges.
constexpr uint16_t kTable5[5][9] = {
    {0, 0, 0, 0, 0x8CAC, 0, 0, 0, 0},
    {0, 0, 0, 0x8CAC, 0x8CAC, 0x8CAC, 0, 0, 0},
    {0, 0, 0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC, 0, 0},
    {0, 0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC, 0},
    {0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC, 0x8CAC},
};

// Colour-maths control.
constexpr uint16_t kTable7[5][9] = {
    {0, 0, 0, 0, 0x8C5C, 0, 0, 0, 0},
    {0, 0, 0, 0x8C2C, 0x8C3C, 0x8C4C, 0, 0, 0},
    {0, 0, 0x8BDC, 0x8BEC, 0x8BFC, 0x8C0C, 0x8C1C, 0, 0},
    {0, 0x8B6C, 0x8B7C, 0x8B8C, 0x8B9C, 0x8BAC, 0x8BBC, 0x8BCC, 0},
    {0x8ADC, 0x8AEC, 0x8AFC, 0x8B0C, 0x8B1C, 0x8B2C, 0x8B3C, 0x8B4C, 0x8B5C},
};

// Mosaic and layer screen bases.
constexpr uint16_t kTable0[5][9] = {
    {0, 0, 0, 0, 0x81BC, 0, 0, 0, 0},
    {0, 0, 0, 0x81BC, 0x81BC, 0x81BC, 0, 0, 0},
    {0, 0, 0x81BC, 0x81BC, 0x81BC, 0x81BC, 0x81BC, 0, 0},
    {0, 0x81BC, 0x81BC, 0x81BC, 0x81BC, 0x81BC, 0x81BC, 0x81BC, 0},
    {0x81BC, 0x81BC, 0x81BC, 0x81BC, 0x81BC, 0x81BC, 0x81BC, 0x81BC, 0x81BC},
};

// Mosaic and layer screen bases of the variant.
constexpr uint16_t kTable0Variant[5][9] = {
    {0, 0, 0, 0, 0x81DC, 0, 0, 0, 0},
    {0, 0, 0, 0x81DC, 0x81DC, 0x81DC, 0, 0, 0},
    {0, 0, 0x81DC, 0x81DC, 0x81DC, 0x81DC, 0x81DC, 0, 0},
    {0, 0x81DC, 0x81DC, 0x81DC, 0x81DC, 0x81DC, 0x81DC, 0x81DC, 0},
    {0x81DC, 0x81DC, 0x81DC, 0x81DC, 0x81DC, 0x81DC, 0x81DC, 0x81DC, 0x81DC},
};

// Fixed colour and screen settings.
constexpr uint16_t kTable4[5][9] = {
    {0, 0, 0, 0, 0x8ACC, 0, 0, 0, 0},
    {0, 0, 0, 0x8A9C, 0x8AAC, 0x8ABC, 0, 0, 0},
    {0, 0, 0x8A4C, 0x8A5C, 0x8A6C, 0x8A7C, 0x8A8C, 0, 0},
    {0, 0x89DC, 0x89EC, 0x89FC, 0x8A0C, 0x8A1C, 0x8A2C, 0x8A3C, 0},
    {0x894C, 0x895C, 0x896C, 0x897C, 0x898C, 0x899C, 0x89AC, 0x89BC, 0x89CC},
};

// Main and sub screen layers.
constexpr uint16_t kTable6[5][9] = {
    {0, 0, 0, 0, 0x818C, 0, 0, 0, 0},
    {0, 0, 0, 0x818C, 0x818C, 0x818C, 0, 0, 0},
    {0, 0, 0x818C, 0x818C, 0x818C, 0x818C, 0x818C, 0, 0},
    {0, 0x818C, 0x818C, 0x818C, 0x818C, 0x818C, 0x818C, 0x818C, 0},
    {0x818C, 0x818C, 0x818C, 0x818C, 0x818C, 0x818C, 0x818C, 0x818C, 0x818C},
};

// Main and sub screen layers of the variant.
constexpr uint16_t kTable6Variant[5][9] = {
    {0, 0, 0, 0, 0x819C, 0, 0, 0, 0},
    {0, 0, 0, 0x819C, 0x819C, 0x819C, 0, 0, 0},
    {0, 0, 0x819C, 0x819C, 0x819C, 0x819C, 0x819C, 0, 0},
    {0, 0x819C, 0x819C, 0x819C, 0x819C, 0x819C, 0x819C, 0x819C, 0},
    {0x819C, 0x819C, 0x819C, 0x819C, 0x819C, 0x819C, 0x819C, 0x819C, 0x819C},
};

}  // namespace

extern "C" {

void FldStepWindowLineTables() {
    const uint8_t state = wram::kWindowAnimState.Get();
    if (state == 0) return;
    // The step comes from work RAM: anything past the last row counts as fully open.
    uint8_t step = wram::kWindowAnimStep.Get();
    if (step > kOpenStep) step = kOpenStep;
    const uint32_t first = wram::kWindowAnimFirstEntry.Get();
    const bool variant = wram::kWindowAnimVariant.Get() != 0;

    if (state < 0x80) {
        if (step == kOpenStep) return;
        const uint32_t s = step;
        for (uint32_t j = 0; j < kWindowEntries; ++j) {
            const uint32_t e = first + j;
            if (!variant) {
                if (kCover[s][j]) for (uint32_t k : kNormalTables) Save(k, e);
                if (kTable1[s][j] != 0) {
                    Point(1, e, kTable1[s][j]);
                    Point(3, e, kTable3[s][j]);
                    Point(5, e, kTable5[s][j]);
                    Point(7, e, kTable7[s][j]);
                    Point(0, e, kTable0[s][j]);
                    Point(4, e, kTable4[s][j]);
                    Point(6, e, kTable6[s][j]);
                }
            } else {
                if (kCover[s][j]) for (uint32_t k : kVariantTables) Save(k, e);
                if (kTable3[s][j] != 0) {
                    Point(3, e, kTable3[s][j]);
                    Point(5, e, kTable5[s][j]);
                    Point(0, e, kTable0Variant[s][j]);
                    if ((wram::kEventFlags704.Get() & kFlag704Mask) != 0) {
                        Point(6, e, kVariantTable6WithFlag);
                    } else {
                        Point(7, e, kVariantTable7);
                        Point(6, e, kTable6Variant[s][j]);
                    }
                }
            }
        }
        wram::kWindowAnimStep.Set(step + 1);
        return;
    }

    if (step == 0) {
        wram::kWindowAnimState.Set(0);
        return;
    }
    --step;
    wram::kWindowAnimStep.Set(step);
    for (uint32_t j = 0; j < kWindowEntries; ++j) {
        if (!kCover[step][j]) continue;
        if (!variant)
            for (uint32_t k : kNormalTables) Restore(k, first + j);
        else
            for (uint32_t k : kVariantTables) Restore(k, first + j);
    }
}

void FldRestoreWindowLineTables() {
    if (wram::kMapNameRequest.Get() == 0) return;
    const uint32_t dataBank = EmuRegisterFilePtr + kEmuRegDataBank;
    EmuHostWrite8(dataBank, 0x7E);
    for (uint32_t e = 1; e <= 4; ++e)
        for (uint32_t k : kNormalTables) Restore(k, e);
    EmuHostWrite8(dataBank, 0);
    wram::kMapNameRequest.Set(0);
    MessageBandOff = 0;
    EmuMapWrite16(wram::kMapNameTimer.address, 0);  // the timer and the message-window byte
    wram::kMessageWindowDelay.Set(9);
    emu::CallNative(NFldEndFieldWindow);
    EmuCloseNamePlate();
}

}  // extern "C"
