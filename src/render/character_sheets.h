// Character sheets.
#pragma once

extern "C" {
// Uploads the changed cells of the sheets that are visible this frame.
void GfxUploadVisibleSheetCells();
}
