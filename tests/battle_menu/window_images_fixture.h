// Shared fixture of the battle window image tests: cleared work RAM, internal RAM and video
// memory with the battle's data bank, and readers of the cells the window text drawer
// leaves in the window buffers. The drawer puts each glyph in the lower row of a text
// line and a blank mark with the same attribute above it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/window_cells.h"
#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "support/command_interface_state.h"

namespace window_images {

using window_cells::Row;

inline constexpr uint32_t kTemplateCopy = 0x020056D6;
inline constexpr uint32_t kDrawTextAddress = 0x020088AB, kDrawDestination = 0x020088AD;
inline constexpr uint32_t kDrawRowWidth = 0x020088AF, kDrawAttribute = 0x020088B0;

inline constexpr uint16_t kUntouched = 0xA5A5;  // the filler tests put under a draw

// A glyph cell with a game attribute byte (0x21 is the templates' own).
inline uint16_t Cell(uint8_t glyph, uint8_t attribute = 0x21) {
    return static_cast<uint16_t>(window_cells::CellAttribute(attribute) << 8 | glyph);
}
inline Row Cells(const std::vector<uint8_t>& glyphs, uint8_t attribute = 0x21) {
    Row out;
    for (uint8_t g : glyphs) out.push_back(Cell(g, attribute));
    return out;
}
inline Row operator+(Row a, const Row& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Text lines as the drawer leaves them, from their lower rows: upper row, lower row, ...
inline std::vector<Row> TextLines(const std::vector<Row>& lowers) {
    std::vector<Row> out;
    for (const Row& lower : lowers) {
        Row upper;
        for (uint16_t c : lower) upper.push_back(static_cast<uint16_t>((c & 0xFF00) | 0xFF));
        out.push_back(upper);
        out.push_back(lower);
    }
    return out;
}

// `lines` text lines drawn at `destination` (a data bank address) in rows of `width` cells.
inline std::vector<Row> DrawnLines(uint16_t destination, uint32_t width, uint32_t lines) {
    return window_cells::Cells(0x02000000u + destination, width, 2 * lines, 2 * width);
}

class WindowImagesTest : public window_cells::WindowCellsTest {
protected:
    void SetUp() override {
        WindowCellsTest::SetUp();
        cmdui::Reset();
    }
    void TearDown() override {
        cmdui::Reset();
        WindowCellsTest::TearDown();
    }

    static uint8_t B(uint32_t a) { return EmuMapRead8(a); }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
    static void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
    static std::vector<uint8_t> Bytes(uint32_t a, uint32_t n) {
        std::vector<uint8_t> out;
        for (uint32_t i = 0; i < n; ++i) out.push_back(EmuMapRead8(a + i));
        return out;
    }
    // Fills [first, end) with the untouched filler.
    static void FillUntouched(uint32_t first, uint32_t end) {
        for (uint32_t a = first; a < end; ++a) EmuMapWrite8(a, kUntouched & 0xFF);
    }
};

}  // namespace window_images
