// The battle screen's fixed window tile maps and the actor info panel.
#pragma once

extern "C" {
// Battle set-up: the window staging map filled with 0x00BF and its two fixed rows, sent
// to VRAM 0x5240; the info panel's first rows; the strip buffer with window text 6, sent
// to VRAM 0x5E00. The panel is hidden and blanked once at the next frame.
void BGfxSetUpFixedWindowMaps();
// Y = 0x01EE into every cell of the window staging map.
void BGfxClearWindowMapBuffer();
// Y = cell: every cell of the window staging map; A = 0, X = 0x280, Y kept.
void BGfxFillWindowMapBuffer();
// Each frame: the open member's cells into the panel's first row, the number 0x0200614B
// as three digits into its third row.
void BGfxBuildActorInfoRows();
// Each frame while the panel is shown: rows one and three to VRAM, the label row once per
// showing; when it is hidden, the three rows blanked once.
void BGfxSendActorInfoRows();
}
