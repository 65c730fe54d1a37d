// The title logo's graphics: one packed block of the ROM image unpacked to work RAM bank
// 0x7F, converted to the handheld's tile and map formats and written into video memory
// in the title logo's layout or, in part, in the opening's. Translated routines without
// arguments.
#pragma once

extern "C" {
// Unpacks the block to 0x02010000 and converts its tiles and map entries in place (the
// 2-bit tiles go straight into video memory from word 0x2000).
void DemoUnpackLogoGraphics();
// The title logo's backgrounds and sprites; leaves the sprite window at 0x6000-0x8000.
void DemoLoadTitleLogoGraphics();
// The opening's part of the block; also copies its 1 KB of planar tiles to 0x0201B000.
void DemoLoadOpeningLogoGraphics();
// 1024 words of 0x1387 through the data port from the current video address.
void DemoFillMapWords();
// DemoFillMapWords from word 0x0400 and from word 0x0C00.
void DemoFillTitleLogoMaps();
// 544 words of 0xF287 from word 0x7C00.
void DemoFillOpeningLogoMap();
}
