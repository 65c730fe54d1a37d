// Character sheets: the 128 high-resolution character pictures in slots 18 to 145
// (sheet n in slot 18 + n), their state records, palette restores and colour
// operations, the battle party sheets (members 0 to 3 in slots 18 to 21), and the
// per-frame uploads and sprite draws of sheets.
//
// A sheet stays paletted in memory; its colours change through its working palette and
// the changed cells are re-uploaded only when a sprite shows them (one dirty-cell mask
// per texture buffer, see sheet_upload.h).
#pragma once

#include <cstdint>

#include "render/sheet_upload.h"

struct TextureSlot;

struct CharacterSheetState {
    int32_t sheetIndex;      // slot - 18
    int32_t drawState;       // -1 when unset; sheets are looked up by it
    int32_t paramKey;        // -1 when unset; key of the tint operations and lookups
    int32_t colorSet;        // party sheet: 0 none, index + 1, 4 grey, 5 blue, -1 after a battle load
    int32_t singleColorSet;  // 1 once palette entry 1 was set by a battle colour
    uint8_t tintColor[4];    // multiply colour of tinted draws
    uint8_t addColor[4];     // add colour of tinted draws
    uint8_t dirtyMask[2][128];
};

inline constexpr int kPartySheetCount = 4;
inline constexpr uint32_t kSavedSheetPixels = 131072;

// A party member's saved index rows and running wipe.
struct PartySheetWork {
    int32_t wipeMode;   // 0 none, 1 erase, 2 restore
    int32_t wipeRow;    // 0 to 46 in steps of 2
    uint8_t savedPixels[kSavedSheetPixels];
};

// Everything kept per battle party member.
struct PartySheet {
    PartySheetWork work;
    int32_t pendingWipe;   // 0 none, 1 erase, 2 restore, waiting to start
    int32_t battleGraphic; // battle graphic number loaded (0 after reset)
    uint8_t sheetLoaded;   // 1 after a battle load; marks the saved pixels as the battle's
    int32_t colourState;   // 2: palette entries 0 and 1 to be taken again from the block palette
    int32_t paletteState;  // 2: the whole palette to be taken again from the block palette
    int32_t tintPass;      // this status pass: 0 nothing asked, 1 tinted now, 2 the same tint asked again
    SheetAnimation animation;
};

// The colour-set table of the battle party sheets (entries 0 to 6): low 15 bits colour
// A, bits 16 to 30 colour B.
inline constexpr uint32_t kSheetColourSets[7] = {0x4DD37EDB, 0x32103AF5, 0x001F013F, 0x031F6A60,
                                                 0x001A0B64, 0x7FFF7FFF, 0x7C1F001A};

// State record of slot 18..145, or null.
CharacterSheetState* GfxGetSheetState(int slot);
// The record of party member 0..3, or null.
PartySheet* GfxGetPartySheet(int member);

// Battle graphic number 0..23 -> the palette number of its colours (the battle figure
// builder reads it too).
extern const uint8_t FigurePaletteNumberTable[24];

extern "C" {

// ---- loading ---------------------------------------------------------------------------
void GfxLoadCharacterSheetById(int slot, int number, int keepLayout);
// 0 when the slot already holds path with pixels; otherwise loads (kind 0), sets 48 x 48
// upload cells unless keepLayout, uploads through the working palette and answers 1
// (also when the file is missing). Unless keepLayout, a "/char<hex>" path applies the
// character's palette variants and cached palette.
int GfxLoadCharacterSheet(int slot, const char* path, int keepLayout);
// 255 means none. Loads the member's sheet for a battle graphic number 0..23.
void GfxLoadBattleCharacterSheet(int member, int battleGraphic);
int GfxIsPartySheetKind18(int member);

// ---- state -------------------------------------------------------------------------------
void GfxResetSheetState(int slot);
void GfxSetSheetState(int slot, int state);
void GfxSetSheetParam(int slot, int value);
void GfxSetSheetTintColor(int slot, int r, int g, int b, int a);
void GfxSetSheetAddColor(int slot, int r, int g, int b, int a);
void GfxSetSheetTintColorByParam(int key, int r, int g, int b, int a);
void GfxSetSheetAddColorByParam(int key, int r, int g, int b, int a);
void GfxResetSheetTints();
void GfxMarkSheetDirty(int slot);
// Over sheets 0..127 in order, counting only sheets whose slot has a working palette;
// Find answers the n-th match (n from 0) or null.
TextureSlot* GfxFindSheetByParam(int key, int n);
int GfxCountSheetsByParam(int key);
TextureSlot* GfxFindSheetByState(int key, int n);
int GfxCountSheetsByState(int key);

// ---- palettes ----------------------------------------------------------------------------
void GfxRestoreSheetPalette(int slot);
void GfxRestoreAllSheetPalettes();
// palettes: 128 palettes of 1024 bytes, one per sheet, or null for each sheet's own
// block palette.
void GfxFadeAllSheets(int level, const uint8_t* palettes);
void GfxGreySheetPalette(uint8_t* out, int sheet);

// ---- battle party sheets (member 0..3) ------------------------------------------------------
void GfxResetBattleSheets();
void GfxApplySheetBlueTone(int member);
void GfxApplySheetGreyTone(int member);
void GfxSetMemberSheetColor(int member, int color15);
void GfxSetMemberSheetColorSet(int member, int index);
// The end of a status pass of a member: a tint asked again this pass stays (its mark is
// cleared); a tint nobody asked for goes (the untinted palette comes back); a tint made in
// this pass is left as it is.
void GfxEndCharacterTint(int member);
void GfxSetMemberSheetAddColorFromStatus(int member);
void GfxClearMemberSheetAddColor(int member);
void GfxQueueMemberSheetWipe(int member, int restore);
void GfxStartMemberSheetWipe(int member, int step);
void GfxStepBattleSheets();
// member < 0 applies to all four.
void GfxBindSheetAnimation(int member, int on);
int GfxIsMemberSheetAnimated(int member);
void GfxSetSheetAnimationColor(int r, int g, int b);
void GfxWaveSheetAnimations(int waveX, int waveY, int amplitude, int speed);

// ---- per frame and drawing -----------------------------------------------------------------
// Uploads the changed cells of the sheets that are visible this frame.
void GfxUploadVisibleSheetCells();
void GfxUploadSheetRect(int slot, int x, int y, int w, int h);
void GfxDrawSheetSprite(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int hflip);
void GfxDrawSheetTinted(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flags);
void GfxDrawSheetAnimation(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flip);
void GfxDrawShadowSprite(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int hflip,
                         int priorityBits);

}  // extern "C"
