// Named work-RAM places of the native field routines.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "machine/wram.h"

namespace wram {
// The visible 16 x 16 tiles of the layer-1 and layer-2 maps, kept across battles, the
// main menu and saves on the maps whose events change them.
inline constexpr uint32_t kTileSnapshotLayer1 = 0x02030B80u;
inline constexpr uint32_t kTileSnapshotLayer2 = 0x02030C80u;
// Up to four 16x16 sprite mask images, 128 bytes each: four 32-byte tiles in the order
// top-left, top-right, bottom-left, bottom-right.
inline constexpr uint32_t kMaskImages = 0x02030680;
// The field sprite list built each field frame (1 KB, copied to OAM as it stands).
inline constexpr uint32_t kFieldOamBuffer = 0x02030780;

// ---- priority maps, their strips and the whole-map transfers -------------------------------
// The two 32 x 32 priority tile maps in VRAM (2 KB each).
inline constexpr uint32_t kLayer1PriorityMap = 0x0600F000;
inline constexpr uint32_t kLayer2PriorityMap = 0x0600F800;
inline constexpr uint32_t kPriorityMapBytes = 0x800;
// Priority strip buffers, 128 bytes each (two 64-byte tile columns or rows).
inline constexpr uint32_t kLayer1PriorityRow = 0x02021B00;
inline constexpr uint32_t kLayer1PriorityColumn = 0x02021B80;
// In separate mode the game's layer-3 strip buffers hold the layer-2 priority strips.
inline constexpr uint32_t kLayer3ColumnStrip = 0x0201D940;   // left, right at + 0x40
inline constexpr uint32_t kLayer3RowStrip = 0x0201E9C0;      // also the layer-3 tile map buffer
// Bit 0 layer 1, bit 1 layer 2, bit 2 layer 3: whole tile maps waiting for their copy.
inline constexpr EmuByte kLayerMapDirtyBits{0x0200005A};

// ---- overlap sprites ------------------------------------------------------------------------
inline constexpr uint32_t kOverlapImageTable = 0x02030100;   // 256 words, by layer-2 metatile
inline constexpr uint32_t kOverlapSpriteList = 0x02030500;   // 32 entries of 8 bytes
inline constexpr EmuByte kOverlapImageCount{0x02030600};     // palette hand-outs so far
inline constexpr uint32_t kOverlapPaletteMap = 0x02030608;   // 8 bytes: sprite palette of bg palette 8 + p
}  // namespace wram

// The world map's places outside the field's zero page and tables.
namespace wram {
inline constexpr uint32_t kWmWindowTableA = 0x0200627E;  // mode 11 sky lines, 4 bytes a line
inline constexpr uint32_t kWmBlendBytes = 0x020060A4;    // mode 11 ground lines, every second byte
inline constexpr uint32_t kWmWindowTableB = 0x020062CE;  // mode 13 ground lines
inline constexpr uint32_t kWmWindowTableC = 0x02006212;  // mode 14 ground lines
}  // namespace wram

// The world map's own zero page, and the scale tables it builds over the field's sprite
// and perspective tables. The world map runs with a zero page of its own (the field's is
// saved and given back around it), so these addresses carry other meanings on the field
// at other times: scripts/wram-names checks the names of this namespace only against each
// other. Where the world map means what the field means (the pad word) it uses the
// field's name.
namespace wram::wm {
inline constexpr EmuByte kWmPositionXFraction{0x02000033};  // x in 1/256 pixel: fraction,
inline constexpr EmuWord kWmPositionX{0x02000034};          //   integer 0-4095,
inline constexpr EmuByte kWmPositionXHigh{0x02000035};      //   its high byte
inline constexpr EmuByte kWmPositionYFraction{0x02000037};
inline constexpr EmuWord kWmPositionY{0x02000038};
inline constexpr EmuByte kWmPositionYHigh{0x02000039};
// Signed movement since the last streamed tile column and row (0x1000 streams one); they
// move with the position and are never wrapped.
inline constexpr EmuWord kWmScrollAccumulatorX{0x0200003C};
inline constexpr EmuWord kWmScrollAccumulatorY{0x02000040};
// Altitude of the flying vehicle, 8 fraction bits; its high byte is the camera height.
inline constexpr EmuWord kWmAltitude{0x0200002F};
inline constexpr EmuByte kWmHeight{0x02000030};
inline constexpr EmuWord kWmClimbRate{0x0200002D};  // signed, 1/256 altitude a frame; negative: downwards
// Heading of the view, degrees 0-359 (perspective tables, camera and, without bit 0x20
// of kWmViewFlags, the direction of motion), and the direction of motion under that bit.
inline constexpr EmuWord kWmViewHeading{0x02000073};
inline constexpr EmuWord kWmMoveHeading{0x02000075};
// Bit 0x20: kWmAdvancePosition moves along kWmMoveHeading instead of kWmViewHeading.
inline constexpr EmuByte kWmViewFlags{0x0200001E};
inline constexpr EmuWord kWmSpeed{0x02000026};
inline constexpr EmuWord kWmTurn{0x02000029};           // signed
// Base number of perspective lines (its low byte is the camera's pitch) and the number
// of lines below the horizon derived from it (224: whole screen).
inline constexpr EmuWord kWmHorizonBase{0x02000085};
inline constexpr EmuWord kWmHorizonLines{0x02000087};
// The per-line scale numerator and the first and last line's distances.
inline constexpr EmuWord kWmPerspectiveScale{0x0200008B};
inline constexpr EmuWord kWmNearDistance{0x0200008D};
inline constexpr EmuWord kWmFarDistance{0x0200008F};
// The per-line affine values, 224 halfwords each: PA (also read as PD), PB and PC; entry 0
// belongs to the first line below the horizon.
struct WmScaleTableAddresses {
    uint32_t pa, pb, pc;
};
inline constexpr WmScaleTableAddresses kWmScaleTables{0x02000300, 0x020004C0, 0x02000680};
// Line-table pointers into the scale tables: a first pointer (bytes +1, +2) and a second
// (word at +4) of the M7A, M7B, M7C and M7D tables.
inline constexpr uint32_t kWmLineTableM7A = 0x0200009F;
inline constexpr uint32_t kWmLineTableM7B = 0x020000A6;
inline constexpr uint32_t kWmLineTableM7C = 0x020000AD;
inline constexpr uint32_t kWmLineTableM7D = 0x020000B4;
inline constexpr EmuWord kWmSineWord{0x0200009B};    // sine byte of the heading and the next
inline constexpr EmuWord kWmCosineWord{0x0200009D};
inline constexpr EmuByte kWmMoveUp{0x0200005A};      // 1: y decreases
inline constexpr EmuByte kWmMoveLeft{0x0200005B};    // 1: x decreases
// Zero-page long pointer (low, high, bank) for indirect loads; also three bytes of
// scratch: the movement's delta (the last byte stays 0), or a 3-byte pointer record for
// the relocated transfers.
inline constexpr uint32_t kWmLongPointer = 0x0200006A;
inline constexpr EmuWord kWmGroundX{0x020000DF};
inline constexpr EmuWord kWmGroundY{0x020000E1};
inline constexpr EmuWord kWmRotationAngle{0x02000083};  // signed
inline constexpr EmuWord kWmRotationX{0x02000070};      // low 9 bits
inline constexpr EmuWord kWmFreeSpriteOffset{0x0200005C};
inline constexpr uint32_t kWmScriptPointer = 0x020000EA;  // 3 bytes: the world-map script's game address
// Current brightness 0-15; the VBlank pass copies it to the display control (0: forced
// blank). The holds between views count it down.
inline constexpr EmuByte kWmBrightness{0x02000023};
// Counted by the frame interrupt's VBlank pass (not in the rail ride's state); a frame
// wait runs frames until it is not 0, then clears it.
inline constexpr EmuByte kWmFrameTick{0x02000024};
// Requests of the ground travel code to the ground loop: bit 0 open the menus, bit 4 a
// battle was fought, bit 6 take off; bit 7 is cleared by the fade-outs.
inline constexpr EmuByte kWmGroundRequests{0x020000E8};
// World-map sprites, overlays, display set-up and the rail ride.
inline constexpr EmuWord kWmGraphicOffset{0x0200000E};  // pose upload: the graphic's bank offset
inline constexpr EmuWord kWmGraphicBank{0x02000010};    //   its bank, high byte the tile size
inline constexpr EmuWord kWmPoseRowOffset{0x02000012};  //   pose row x 12
// 1 flight view, 2 riding view, 3 ground view, 4 small-map view.
inline constexpr EmuByte kWmViewKind{0x02000020};
// Bit 0 HDMA channel 2 (colour gradient), bit 1 channel 3 (windows); bit 2 set by every
// ground frame (the airship is about); bit 3 the shake scene's variant; bit 4 skip the
// menu request a frame.
inline constexpr EmuByte kWmHdmaFlags{0x020000E9};
inline constexpr EmuByte kWmGroundFacing{0x020000F6};  // facing of the party on foot, 0-3
inline constexpr EmuByte kWmAirshipMarkerX{0x02001F62};
inline constexpr EmuByte kWmAirshipMarkerY{0x02001F63};
// The scratch word of the sprite build, the sky gradient, the step table and the rail
// ride (kWmMoveUp read 16 bits wide is another); the sprite build counts its pieces down
// in the low byte of kWmStreamCount2. It is also the first word of the argument bytes.
inline constexpr EmuWord kWmScratch{0x02000058};
// The ride's progress: ring position 0-63 in the low byte (bit 5 tells which half of the
// rail buffers is being travelled; the track texture scrolls by the low two bits).
inline constexpr EmuWord kWmRailProgress{0x02000036};
inline constexpr EmuByte kWmRailTrackEvent{0x020000F0};  // event byte of the last loaded track record
// World-map scripts (flight and ground share the format): bit 0 a script runs, bit 1
// cleared with it at the end, bit 2 re-run the kept opcode, bit 5 set by 0xD1, bit 6 the
// start pointer's bank had bit 7 clear; in the rail ride bit 0 tells conditional skips
// taken.
inline constexpr EmuByte kWmScriptFlags{0x020000E7};
// Brightness 0-15 the frame loops step kWmBrightness toward by one a frame; 0 fades out.
inline constexpr EmuByte kWmTargetBrightness{0x02000022};
inline constexpr EmuByte kWmStateFlags{0x020011F6};  // kept across views; bit 1: a battle is pending
inline constexpr uint32_t kWmColourGradientTable = 0x02006007;  // two fixed-colour bytes a line, HDMA 2
inline constexpr uint32_t kWmColourLineTable = 0x02006000;
inline constexpr uint32_t kWmWindowLineTable = 0x02006207;
inline constexpr uint32_t kWmStepTable = 0x0200B862;    // 31 rows of 32 bytes, then a 0
// The mode-7 tile map, its animated tiles and its map patches.
// Metatile numbers of the world: 256 x 256 (row y at +0x100 y), or on the half-size map
// 128 x 128 in the first 16 KB (row y at +0x80 y). Bank 0x7F.
inline constexpr uint32_t kWmMapData = 0x02010000;
// 256 metatiles x 4 tile numbers (top-left, top-right, bottom-left, bottom-right); the
// 16 KB tile graphics block follows it.
inline constexpr uint32_t kWmMetatileTable = 0x02006F50;
inline constexpr uint32_t kWmTileBlock = 0x02007350;
inline constexpr uint32_t kWmTileBlockBytes = 0x4000;
// The whole mode-7 tile map, 128 rows of 128 tile numbers.
inline constexpr uint32_t kWmTileBuffer = 0x02002000;
// A new metatile row: top tile row, bottom tile row, indexed by tile-map column.
inline constexpr uint32_t kWmRowTileBuffer = 0x02006D50;
// A new metatile column: left and right tile column, indexed by tile-map row.
inline constexpr uint32_t kWmColumnTileBuffer = 0x02006E50;
// Work copy of the 256 colours: background half, then sprite half at +0x100.
inline constexpr uint32_t kWmPaletteWork = 0x0200E000;
// VRAM word addresses of the prepared row and column; 0x8000 (bit 15) = none.
inline constexpr EmuWord kWmTileTransferAddressA{0x02000044};
inline constexpr EmuWord kWmTileTransferAddressB{0x02000046};
// Long pointer into the map (low word, bank byte 0x7F) and the loop counters of the
// tile-map builders (the outer one also counts the rail pictures and the flash steps).
inline constexpr EmuWord kWmMapPointer{0x0200005E};
inline constexpr EmuByte kWmMapPointerBank{0x02000060};
inline constexpr EmuWord kWmStreamCount{0x02000066};
inline constexpr EmuWord kWmStreamCount2{0x02000068};
// Animated tiles: two blocks of two 8 x 8 tiles (one byte a pixel), a phase byte per
// animated pixel row and the frames to the next colour rotation.
inline constexpr uint32_t kWmAnimatedTiles = 0x0200B750;
inline constexpr uint32_t kWmTilePhases = 0x0200B850;
inline constexpr EmuWord kWmColourCycleTimer{0x0200B860};
// The three background colours 109-111 of the world map's palette work copy that rotate.
inline constexpr uint32_t kWmCycledColours = 0x0200E0DA;
}  // namespace wram::wm

namespace wram {
// ---- field message hooks --------------------------------------------------------------------
// A field message's end sets the events' kMessageReply (wram/events.h) to 1.
// Second start parameter of a field message (the first is FieldMessageItem).
inline constexpr EmuWord kMessageSecondParam{0x02000584};
// The text area of the field's message window: 8 KB of tiles and a 32 x 32 tile map.
inline constexpr uint32_t kMessageTextTiles = 0x06008000;
inline constexpr uint32_t kMessageTextTilesBytes = 0x2000;
inline constexpr uint32_t kMessageTextMap = 0x0600A800;
inline constexpr uint32_t kMessageTextMapWords = 1024;
}  // namespace wram

namespace wram {
// ---- field window shapes and line effects ----------------------------------------------------
// The two 208-line window buffers (one WIN0H-form halfword per game line) and the byte
// whose bit 0 selects the second.
inline constexpr uint32_t kFieldWindowBufferA = 0x02008CBC;
inline constexpr uint32_t kFieldWindowBufferB = 0x02008E5C;
inline constexpr uint32_t kFieldWindowLines = 208;
inline constexpr EmuByte kFieldWindowBufferToggle{0x02000566};
// The circle's half-widths by distance from its centre line (up to 256 bytes).
inline constexpr uint32_t kCircleHalfWidths = 0x02007B00;
}  // namespace wram

namespace wram {
// ---- the field sprite list ------------------------------------------------------------------
// Four 1 KB buckets of the sort by priority, one after the other, lie in the scratch area
// that the ending's final picture also stages in (kEmuFinalStaging, machine/wram.h); the
// sprite list names it kSpriteSortBuckets locally.
}  // namespace wram

namespace wram {
// ---- object motion and the view ------------------------------------------------------------
// Layer scroll speeds (s16, 1/256 pixel a frame), after layer 1's x speed, the first word
// of the field's base scroll speeds (kLayerBaseSpeeds, wram/field.h).
inline constexpr EmuWord kLayer1ScrollSpeedY{0x02000075};
inline constexpr EmuWord kLayer2ScrollSpeedX{0x02000077};
inline constexpr EmuWord kLayer2ScrollSpeedY{0x02000079};
inline constexpr EmuWord kLayer3ScrollSpeedX{0x0200007B};
inline constexpr EmuWord kLayer3ScrollSpeedY{0x0200007D};
// The parallax factors (sixteenths of layer 1's speed) are the map loader's
// kLayerScrollFactors (wram/maps.h).
// The scroll limits in tiles are the map loader's (kFieldScrollLimits, wram/maps.h);
// a high limit of 0xFF means none.
// The configuration menu's run setting: non-zero = the party runs without the button.
inline constexpr EmuByte kRunSetting{0x02039008};
}  // namespace wram

namespace wram {
// ---- object sprites --------------------------------------------------------------------------
// Sprite band counters: the band offset of the next placement, counted down in bytes.
inline constexpr EmuWord kSpriteBandNormal{0x020000D4};  // starts at 0xA0
inline constexpr EmuWord kSpriteBandFront{0x020000D6};   // starts at 0x20
inline constexpr EmuWord kSpriteBandBack{0x020000D8};    // starts at 0x20
// By band offset k the map loader's tables (kSpriteHighIndexTable, kSpriteHighClearTable,
// kSpriteHighSetTable of wram/maps.h) give the high-table byte k >> 4, the mask that
// clears the entry's x-bit-8 flag, and that flag.
}  // namespace wram


// The world map's work block, its save area, its own zero-page copy, the scene sprite
// area that every view opening clears, and the sprite table.
namespace wram::wm {
inline constexpr uint32_t kWmWorkBlock = 0x02000520;      // 1760 bytes to 0x02000BFF
inline constexpr uint32_t kWmWorkBlockSave = 0x0200F120;  // 1760 bytes to 0x0200F7FF
inline constexpr uint32_t kWmWorkBlockBytes = 1760;
inline constexpr uint32_t kWmZeroPageBackup = 0x02000A00;  // 256 bytes, inside the work block
inline constexpr uint32_t kWmSceneSpriteList = 0x0200B5D0; // 128 bytes of a 384-byte area
inline constexpr uint32_t kWmSceneSpriteAreaBytes = 384;
// The sprite table sent each VBlank pass: 128 entries of 4 bytes (x, y, tile,
// attributes), then 32 bytes of size bits.
inline constexpr uint32_t kWmSpriteTableBuffer = 0x02006B30;
}  // namespace wram::wm

// The frame interrupt's states, brightness, tick and its scroll and scratch words.
namespace wram::wm {
inline constexpr EmuByte kWmFirstTransferSelector{0x02001504};   // line pass state
inline constexpr EmuByte kWmSecondTransferSelector{0x02001500};  // VBlank pass state
inline constexpr EmuWord kWmScreenOriginX{0x0200007B};
inline constexpr EmuWord kWmScreenOriginY{0x0200007D};
inline constexpr EmuWord kWmScrollX{0x02000077};  // 13 bits
inline constexpr EmuWord kWmScrollY{0x02000079};
inline constexpr EmuWord kWmFrameScratchA{0x020000FA};
inline constexpr EmuWord kWmFrameScratchB{0x020000FC};
inline constexpr EmuByte kWmLeaderSpriteFrame{0x020000F7};
inline constexpr EmuWord kWmMatrixA{0x0200003D};  // the rail ride's matrix (A is also D)
inline constexpr EmuWord kWmMatrixB{0x0200003F};
inline constexpr EmuWord kWmMatrixC{0x02000041};
}  // namespace wram::wm

// Native battle hooks: effect state, video memory, loaders and palettes.
namespace wram {
// Six little-endian halfwords each: the monsters' current screen x and y.
inline constexpr uint32_t kMonsterScreenX = 0x02008097;
inline constexpr uint32_t kMonsterScreenY = 0x020080A3;
// Monster masks (bit n: monster n) that together say a target is drawn half-transparent;
// the shown-monster mask 0x0200201E is the fifth.
inline constexpr EmuByte kMonsterPhaseMask{0x02006164};
inline constexpr EmuByte kMonsterFigureMask{0x0200617E};
inline constexpr EmuByte kMonsterEffectMask{0x020088A5};
inline constexpr EmuByte kMonsterDisplayMask{0x0200E9BB};
// The battle's shadow tile-base bytes: BG1/BG2 and BG3/BG4.
inline constexpr EmuByte kBattleBg12TileBase{0x02008951};
inline constexpr EmuByte kBattleBg34TileBase{0x02008952};
// The battle map buffer: 4096 map entries, or the mode-7 byte map.
inline constexpr uint32_t kBattleMapBuffer = 0x0201C400;
inline constexpr uint32_t kBattleMapBufferBytes = 0x2000;
// Save areas of the battle's map pages and tile areas.
inline constexpr uint32_t kSavedBgMapPage = 0x02026500;    // 2 KB
inline constexpr uint32_t kSavedBg3MapPage = 0x02026D00;   // 2 KB
// 8 KB, also the mask buffer's copy; the same place as the final picture's staging.
inline constexpr uint32_t kSavedBgTiles = kEmuFinalStaging;
inline constexpr uint32_t kSavedObjectTiles = 0x0202D900;  // 2 KB
inline constexpr uint32_t kMaskBuffer = 0x0201BC00;        // 2 KB
// Selects the battle background whose mask map is rebased (52 to 54).
inline constexpr EmuByte kBattleLand{0x0200EC8D};
// Mode-7 background: 64 8-bit tiles, then the byte map; the unpacking area before them.
inline constexpr uint32_t kMode7Tiles = 0x02033480;
inline constexpr uint32_t kMode7ByteMap = 0x02034480;
inline constexpr uint32_t kMode7Unpack = 0x0200AE14;
inline constexpr uint32_t kMode7UnpackTail = 0x0200B614;   // 4 KB cleared before conversion
// Tile rows uploaded to VRAM by the battle display.
inline constexpr uint32_t kTileRowsA = 0x02005DDA;
inline constexpr uint32_t kTileRowsB = 0x02007A46;
// Two strips of 16 rows of 4-bit pixels that the battle mirrors.
inline constexpr uint32_t kMirrorStripA = 0x020103C0;
inline constexpr uint32_t kMirrorStripB = 0x020110C0;
inline constexpr uint32_t kObjectTilesPalette = 0x02022020;  // 32 bytes
// The battle background palette: the saved copy effects work from, and the shown copy.
inline constexpr uint32_t kBattleSavedPalette = 0x02007BD4;
inline constexpr uint32_t kBattleWorkPalette = 0x02007DD4;
}  // namespace wram
// Native battle hooks: the per-frame latch and transfers, the battle display entry.
namespace wram {
// The battle's shadow video registers, latched as four runs into the game's registers:
// brightness; BG mode, mosaic, BG1 and BG2 maps; BG3 and BG4 maps and the two tile-base
// bytes; window logic (two bytes), main and sub screen layers.
inline constexpr EmuByte kBtlShadowBrightness{0x0200E9CE};
inline constexpr EmuByte kBtlShadowBgMode{0x02008943};
inline constexpr EmuByte kBtlShadowBg3Map{0x0200894F};
inline constexpr EmuByte kBtlShadowWindowLogic{0x0200895F};
// The mode-7 matrix (signed words a, b, c, d) and its two scale words.
inline constexpr EmuWord kBtlMode7MatrixA{0x0200E999};
inline constexpr EmuWord kBtlMode7MatrixB{0x0200E99B};
inline constexpr EmuWord kBtlMode7MatrixC{0x0200E99D};
inline constexpr EmuWord kBtlMode7MatrixD{0x0200E99F};
inline constexpr EmuWord kBtlMode7ScaleA{0x0200E9A1};
inline constexpr EmuWord kBtlMode7ScaleB{0x0200E9A3};
// Picks the reference-point formula of the running mode-7 background.
inline constexpr EmuByte kBtlMode7Selector{0x02006250};
// The battle palette: the three displayed copies of palettes 5-7 and the sprite colours
// (the work copy is kBattleWorkPalette).
inline constexpr uint32_t kBtlShownPalettes5To7 = 0x0200EBE6;
inline constexpr uint32_t kBtlSpriteColours = 0x02007ED4;

// The two effect layers (BG1, BG3): request byte, reference x and y, VRAM address of the
// current frame, screen x and y (signed; the BG1 layer's are the renderer's target shift),
// the mode byte, the suppress byte and the offsets handed to the scroll tables.
inline constexpr EmuByte kEffectLayer1Request{0x02007AE8};
inline constexpr EmuWord kEffectLayer1ReferenceX{0x02007AE9};
inline constexpr EmuWord kEffectLayer1ReferenceY{0x02007AEB};
inline constexpr EmuWord kEffectLayer1Frame{0x02007AED};
inline constexpr EmuByte kEffectLayer1Mode{0x0200629B};
inline constexpr EmuByte kEffectLayer1Suppress{0x02006078};
inline constexpr EmuWord kEffectLayer1OffsetX{0x02006487};
inline constexpr EmuWord kEffectLayer1OffsetY{0x02006489};
inline constexpr EmuByte kEffectLayer2Request{0x02007AF4};
inline constexpr EmuWord kEffectLayer2ReferenceX{0x02007AF5};
inline constexpr EmuWord kEffectLayer2ReferenceY{0x02007AF7};
inline constexpr EmuWord kEffectLayer2Frame{0x02007AF9};
inline constexpr EmuWord kEffectLayer2ScreenX{0x02007AFC};
inline constexpr EmuWord kEffectLayer2ScreenY{0x02007AFE};
inline constexpr EmuByte kEffectLayer2Mode{0x0200629C};
inline constexpr EmuByte kEffectLayer2Suppress{0x02006079};
inline constexpr EmuWord kEffectLayer2OffsetX{0x02004AF6};
inline constexpr EmuWord kEffectLayer2OffsetY{0x02004AF8};
// Low 7 bits 5: the BG3 effect layer follows its record.
inline constexpr EmuByte kBtlEffectLayerKind{0x02007FE2};

// Object tiles: non-zero stops the animated tile frames; 32 frames of 4 x 128 bytes, and
// the two fixed 512-byte blocks.
inline constexpr EmuByte kObjectTileFramesOff{0x02006290};
inline constexpr uint32_t kAnimatedObjectTiles = 0x0201A400;
inline constexpr uint32_t kObjectTileBlockA = 0x0201A000;
inline constexpr uint32_t kObjectTileBlockB = 0x0201A200;
// A request for four ROM tile pieces: source choice (0-5) and destination choice (0-3).
inline constexpr EmuByte kRomTileRequest{0x0200648E};
inline constexpr EmuByte kRomTileSource{0x0200648F};
inline constexpr EmuByte kRomTileDestination{0x02006497};
// Set to 0xFF by the sprite upload while it is 0 or above.
inline constexpr EmuByte kSpriteUploadMark{0x02007B80};

// Frame transfers.
inline constexpr EmuByte kTileAnimARequest{0x0200648B};
inline constexpr EmuByte kTileAnimACounter{0x0200648C};  // 0 counts as 8
inline constexpr EmuByte kTileAnimBRequest{0x02007B8E};
inline constexpr EmuWord kTileAnimBDestination{0x02007B91};  // VRAM word address
inline constexpr EmuWord kTileAnimBSource{0x02007B93};       // work-RAM offset
inline constexpr EmuByte kTileAnimBCounter{0x0200627D};      // 0 counts as 8
// Counted up by every tile animation B frame; non-zero picks the gauge row by the phase.
inline constexpr EmuByte kGaugeRowByPhase{0x0200626E};
inline constexpr EmuByte kMapTransferRequest{0x02007B7C};
inline constexpr EmuWord kMapTransferDestination{0x02007B7D};  // VRAM word address
inline constexpr uint32_t kMapTransferSource = 0x02005E4E;      // 128 bytes
// The battle background's shake: 0 none, 0x80 sideways only, any other value both ways.
// The gauge and marker rows wait while bit 7 is set.
inline constexpr EmuByte kBattleBgShake{0x02006258};
inline constexpr EmuByte kTileRowsRequest{0x02007B54};
inline constexpr EmuByte kGaugeRow{0x02007B6D};  // 1-4
inline constexpr uint32_t kGaugeRows = 0x02005C52;   // 24 bytes a row
inline constexpr EmuByte kMarkerRequest{0x02007B6F};
inline constexpr EmuByte kMarkerRow{0x02007B70};  // 0xFF none
inline constexpr uint32_t kMarkerRows = 0x02005C0E;  // 16 bytes a row
inline constexpr EmuByte kObjectRowRequest{0x020062E9};
inline constexpr EmuWord kObjectRowDestination{0x020062EA};  // object-window word address
inline constexpr uint32_t kObjectRowSource = 0x02006084;     // 128 bytes

// The three slot reels' positions (16 x symbol + scroll, from 0x10).
inline constexpr uint32_t kSlotReels = 0x02007B5F;

// 564 halfwords of 0x01FF from the battle display entry on.
inline constexpr uint32_t kBtlLineWords = 0x02005AD6;
}  // namespace wram

namespace wram::btl {
// Battle frame phase: its low bits pick the piece of an animated transfer for this frame.
inline constexpr EmuByte kBattleFramePhase{0x02000098};
}  // namespace wram::btl
// Native battle hooks: monster tints and mesh effects.
namespace wram {
// Per monster n the display flag byte at + 2n (the attribute bytes, 10 bytes, 2 apart);
// flagged when bits 1-3 equal 3.
inline constexpr uint32_t kMonsterDisplayFlags = 0x020080AF;
// 15-bit colour of the palette tint effect.
inline constexpr EmuWord kTargetTintColour{0x02007DF9};
// Per texture slot t the swing's two phase bytes at + 2t.
inline constexpr uint32_t kSwingPhaseX = 0x020080BF;
inline constexpr uint32_t kSwingPhaseY = 0x02006149;
}  // namespace wram

// Native battle hooks: figure positions, draw order and overlays.
namespace wram {
// Monster tables, 2 bytes per monster: width and height in 8-pixel cells, adjustments, and
// the anchors worked out from them each frame.
inline constexpr uint32_t kMonsterWidthCells = 0x02008103;
inline constexpr uint32_t kMonsterHeightCells = 0x02008104;
inline constexpr uint32_t kMonsterDepthAdjust = 0x0200802B;
inline constexpr uint32_t kMonsterPointerAdjust = 0x0200804F;  // low byte: pointer flip
inline constexpr uint32_t kMonsterAnchorX = 0x02007FE3;
inline constexpr uint32_t kMonsterCentreY = 0x02007FEF;
inline constexpr uint32_t kMonsterAnchorY = 0x02007FFB;
inline constexpr uint32_t kMonsterDepthKey = 0x0200801F;
inline constexpr uint32_t kMonsterPointerX = 0x02008037;
inline constexpr uint32_t kMonsterPointerY = 0x02008043;
inline constexpr uint32_t kMonsterPriorityMask = 0x020080BC;
inline constexpr uint32_t kMonsterAttribute = 0x020080B0;
inline constexpr uint32_t kMonsterFlip = 0x02006151;
// Party tables, 2 bytes per slot; the depth keys of all ten figures start at the party's.
inline constexpr uint32_t kPartyPointerAdjust = 0x02008073;  // low byte: pointer flip
inline constexpr uint32_t kPartyAnchorX = 0x02008007;
inline constexpr uint32_t kPartyCentreY = 0x0200800F;
inline constexpr uint32_t kFigureDepthKey = 0x02008017;
inline constexpr uint32_t kPartyPointerX = 0x0200805B;
inline constexpr uint32_t kPartyPointerY = 0x02008067;
// The party figure records, 32 bytes per slot, from the screen x halfword.
inline constexpr uint32_t kPartyFigureRecord = 0x0200618A;
// Ten entries of key halfword and figure index halfword, first drawn first.
inline constexpr uint32_t kFigureDrawOrder = 0x020079F2;
inline constexpr EmuByte kDrawOrdersWaiting{0x02007ADF};
inline constexpr EmuByte kFigureAnchorsCleared{0x02007B3E};
inline constexpr EmuByte kProxyShownBits{0x02007B4C};
inline constexpr EmuByte kPartyOnMonsterSide{0x02002F47};
inline constexpr EmuByte kPartyNotOnMonsterSide{0x02006166};
inline constexpr EmuByte kPartyPresent{0x0200201D};
inline constexpr EmuByte kProxyMonsterMask{0x02006168};
inline constexpr EmuByte kStatusMaskSwitch{0x02006260};
inline constexpr EmuByte kStatusMaskRequest{0x0200E9C4};
inline constexpr EmuByte kPartyShownMask{0x02006180};
// Animation figure state.
inline constexpr uint32_t kAnimationFigureWords = 0x02006066;  // 9 halfwords
inline constexpr EmuByte kAnimationFigureFlag{0x0200EBCF};
inline constexpr uint32_t kFigureAttributeSnapshot = 0x02006141;  // 14 bytes
inline constexpr uint32_t kAnimationSlotWords = 0x02006056;       // 8 halfwords
// Per animation slot (+ slot offset): figure code of the animation's target.
inline constexpr uint32_t kAnimSlotTarget = 0x02006A0C;
}  // namespace wram

namespace wram::btl {
// Monsters a pointer may stand on, with bit 5 for the party member standing in.
inline constexpr EmuByte kMonsterCandidates{0x02000092};
}  // namespace wram::btl

namespace wram {
// Native battle hooks: battle sprite composition.
inline constexpr EmuByte kSpriteEmissionCounter{0x02000071};  // next free sprite-table entry
inline constexpr EmuByte kFigureCode{kLayer3ScrollSpeedX.Low()};  // 0x80 + party slot, or monster
// Per sprite entry n (4 bytes each): signed offset of its high-table byte, the mask of its
// x-bit-8 bit, the mask of its x-bit-8 and size bits.
inline constexpr uint32_t kSpriteMarkOffsets = 0x0200A154;
inline constexpr uint32_t kSpriteMarkXMasks = 0x0200A754;
inline constexpr uint32_t kSpriteMarkXSizeMasks = 0x0200A554;
// Draw order as drawn, 10 records of (key halfword, figure halfword); as sorted it is
// kFigureDrawOrder.
inline constexpr uint32_t kDrawOrder = 0x02007A1A;
inline constexpr EmuByte kSingleSlotAfterFigures{0x02006283};
inline constexpr EmuByte kFigureHideValue{kObjectTileFramesOff};
inline constexpr EmuByte kMonstersAlwaysDrawn{0x02006282};
inline constexpr EmuByte kSlotGroupCount{0x02007AE0};
inline constexpr EmuByte kMonsterSlotCount{0x02007AE1};
inline constexpr EmuByte kPartySlotCount{0x02007AE2};
inline constexpr EmuByte kSlotGroupsByOwner{0x020062A4};
inline constexpr uint32_t kSlotGroupOwners = 0x02006115;  // 10 figure codes
inline constexpr EmuByte kSlotCountAlternates{0x0200607B};
// Animation slots: 16-byte records from here; the out-of-front-pass bytes at the same offsets.
inline constexpr uint32_t kAnimSlotPlaneA = 0x020064B1;
inline constexpr uint32_t kAnimSlotMode = 0x02006F59;  // + slot offset: picture channel bits 0-1, priority 4-5
inline constexpr uint32_t kAnimCellTable = 0x0200CE14;     // 84-byte cell records
inline constexpr uint32_t kAnimCellTableAlt = 0x0200D894;  // attribute bit 6 set
inline constexpr EmuByte kDrawnMonster{0x020088A6};
inline constexpr EmuByte kSecondImageSlot{0x02007B3B};
inline constexpr EmuByte kSecondImageFlag{0x02007B3C};
// Party figure records (kPartyFigureRecord, the screen x), 32 bytes per slot: ground y,
// source x and its last value.
inline constexpr uint32_t kPartyFigureGroundY = 0x0200618C;
inline constexpr uint32_t kPartyFigureSourceX = 0x0200619C;
inline constexpr uint32_t kPartyFigureLastSourceX = 0x0200619E;
inline constexpr uint32_t kPartyFigureStatusA = 0x02002EC0;  // + 32 slot; bit 5
}  // namespace wram

// Native battle hooks: built-in battle window texts
namespace wram {
inline constexpr uint32_t kBtlWindowText = 0x020056D6;           // the copied string
inline constexpr EmuWord kBtlWindowTextAddress{0x020088AB};      // bank-relative 0x56D6
inline constexpr EmuWord kBtlWindowTextDestination{0x020088AD};
inline constexpr EmuByte kBtlWindowTextParameter{0x020088AF};    // the drawer doubles it
inline constexpr EmuByte kBtlWindowTextAttribute{0x020088B0};
}  // namespace wram

// Native battle hooks: object-window strip
namespace wram {
inline constexpr EmuByte kBtlStripForm{0x02000011};          // non-zero: the fixed sprite
inline constexpr EmuWord kBtlStripReference{0x020043F8};     // vertical reference w
inline constexpr uint32_t kBtlStripPattern = 0x0201E420;     // 8 rows of 256 halfwords
}  // namespace wram

// Native battle hooks: battle pointers and target roulette
namespace wram::btl {
inline constexpr EmuByte kRouletteRandomIndex{0x02000072};  // index into the random table
inline constexpr uint32_t kSpriteTable = 0x02000300;        // 128 entries of 4 bytes
// The target roulette.
inline constexpr EmuByte kRouletteActive{0x02006288};
inline constexpr EmuByte kRouletteStarted{0x02006289};
inline constexpr EmuByte kRouletteCountdown{0x0200628A};
inline constexpr EmuByte kRouletteRover{0x0200628B};
inline constexpr EmuByte kRouletteStopping{0x0200628C};
inline constexpr EmuByte kRouletteStartDelay{0x0200628D};
inline constexpr EmuByte kRoulettePartyMask{0x0200628E};
inline constexpr EmuByte kRouletteMonsterMask{0x0200628F};
inline constexpr EmuByte kRouletteMonsterResult{0x02002F43};
// Party candidates: kPartyNotOnMonsterSide and kPartyShownMask AND the sheet-shown and
// present masks.
inline constexpr uint32_t kPartyRecordFlags = 0x02002EBD;   // + 32p, bit 7: not targetable
// Target hands: requested monster and party masks, and both sides alternating.
inline constexpr EmuByte kHandPartyMask{0x02007B50};
inline constexpr EmuByte kHandMonsterMask{0x02007B51};
inline constexpr EmuByte kHandBothSides{0x02007B52};
// Turn marker.
inline constexpr EmuByte kTurnMarkerOffA{0x02006291};
inline constexpr EmuByte kTurnMarkerOn{0x02006302};
// Pointer requests.
inline constexpr EmuByte kPointer1Shown{0x02007B82};
inline constexpr EmuByte kPointer1X{0x02007B83};
inline constexpr EmuWord kPointer1Y{0x02007B84};
inline constexpr EmuWord kPointer1Top{0x02007B86};
inline constexpr EmuByte kPointer2Shown{0x02007B88};
inline constexpr EmuByte kPointer2X{0x02007B89};
inline constexpr EmuByte kPointer2Y{0x02007B8A};
inline constexpr uint32_t kPointerTiles = 0x02007A42;       // + i: tile of pointer record i
inline constexpr uint32_t kPointerRecords = 0x020088B7;     // 4 records of shown, x, y, attribute
inline constexpr uint32_t kHandRecords = 0x020088C7;        // 6 records of the same form
// Monster figures and damage numbers.
inline constexpr EmuByte kPieceEntry{0x02000060 + 0};         // next entry of the piece emitter
inline constexpr uint32_t kMonsterFlipA = 0x020080C7;         // + 2m, XOR the next
inline constexpr uint32_t kMonsterPieceCounts = 0x0200888D;   // + m
inline constexpr uint32_t kMonsterPieceLists = 0x0200822D;    // 24 lists of 17 x 4 bytes
// The party numbers hang at kPartyAnchorX (int16 + 2p; the y byte at + 16).
inline constexpr uint32_t kPartyNumberFlip = 0x02007AE3;      // + p
inline constexpr EmuByte kMonsterSecondImage{0x02006170};
inline constexpr EmuByte kOwnNumbersShown{0x02007B11};
inline constexpr uint32_t kOwnNumberActive = 0x02007B12;      // + F; counter + 10, x offset + 20
inline constexpr uint32_t kExtraNumberActive = 0x020062ED;    // + i; owner + 4, counter + 8, x offset + 12
inline constexpr uint32_t kSpriteHighTable = 0x02000500;
}  // namespace wram::btl

// Native battle hooks: battle message window
namespace wram {
// Set when the running message's text asks for it; the game's battle message routine
// reads and clears it.
inline constexpr EmuByte kBtlMessageSignal{0x0200E9CA};
}  // namespace wram
// Native battle hooks: party figures
namespace wram {
// Party figure records (kPartyFigureRecord), 32 bytes per slot; the addresses are slot 0's.
// The attribute byte ORed in first is kMemberStatus, the flip bits kMemberShadowFlip.
inline constexpr uint32_t kPartyFigureShadowAttribute = 0x02006190;  // the shadow takes these
inline constexpr uint32_t kPartyFigureRowA = 0x02006192;
inline constexpr uint32_t kPartyFigureRowB = 0x02006193;       // wins when non-zero
inline constexpr uint32_t kPartyFigureFixedPose = 0x02006194;  // non-zero: no pose table
inline constexpr uint32_t kPartyFigureTimer = 0x02006195;     // also the pose kind (1: every frame)
inline constexpr uint32_t kPartyFigurePose = 0x02006196;       // the pose drawn last, also the one asked for
inline constexpr uint32_t kPartyFigureOffsetX = 0x02006198;    // int16
inline constexpr uint32_t kPartyFigureOffsetY = 0x0200619A;    // int16
inline constexpr uint32_t kPartyFigureStatusKind = 0x020061A2; // 1 to 7, 0 none
inline constexpr uint32_t kPartyFigureFullSpeed = 0x020061A3;  // non-zero: status rows at full speed
inline constexpr uint32_t kPartyFigureNoBob = 0x020061A4;
inline constexpr uint32_t kPartyFigureHeight = 0x020061A5;     // int16, not under the shadow
inline constexpr uint32_t kPartyFigureSecondX = 0x020061A7;    // int16
// Battle record bytes (+ 32 slot) that select the status rows; the last one's bit 7 floats
// the figure. They are the four status bytes of the battle character block, from A.
inline constexpr uint32_t kPartyStatusRowBitsA = 0x02002EC1;  // bits 1, 6, 7
inline constexpr uint32_t kPartyStatusRowBitsC = 0x02002EC3;  // bit 4
inline constexpr uint32_t kPartyStatusRowBitsD = 0x02002EC4;  // bit 1; bit 7 floats
inline constexpr EmuByte kPartyMirrorBits{0x0200616F};       // bit p: a mirrored copy below
inline constexpr EmuByte kStatusRowsForAll{0x0200626D};  // also holds the button-pair request
inline constexpr uint32_t kPartyStatusRowsA = 0x02006273;    // + slot
inline constexpr uint32_t kPartyStatusRowsB = 0x02006278;    // + slot
inline constexpr EmuByte kPartyFigureVariant{0x0200E9AF};    // piece variant emitted last
inline constexpr uint32_t kPartyTileWords = 0x0200E9A7;      // + 2 slot
// The afterimage trail: the slot it follows, on, the frame-counter bits that hold it, and
// 16 sprite entries of history, newest first.
inline constexpr EmuByte kTrailSlot{0x020062A6};
inline constexpr EmuByte kTrailOn{0x020062A7};
inline constexpr EmuByte kTrailHoldBits{0x020062A8};
inline constexpr uint32_t kTrailHistory = 0x020062A9;
// Base-figure mode (its byte is the renderer's kMovingCopyTall): the slow animation shares
// its byte with the status mask request, and the base step's count, value and slot with
// the ROM tile transfer's request, source and destination.
inline constexpr EmuByte kSlowFigureAnimation{kStatusMaskRequest.address};
inline constexpr EmuByte kBaseStepCount{kRomTileRequest.address};
inline constexpr EmuByte kBaseStepValue{kRomTileSource.address};
inline constexpr EmuByte kBaseStepSlot{kRomTileDestination.address};
inline constexpr uint32_t kBaseFigureRows = 0x0200649F;  // + slot: row of the base tables
inline constexpr uint32_t kBaseRiderLift = 0x020064A3;   // + slot: 0 or 1
inline constexpr EmuByte kBaseFigurePalette{0x020064A7};
}  // namespace wram

namespace wram::btl {
inline constexpr EmuByte kBaseLiftSlot{0x02000032};  // the slot whose rider lift is updated
}  // namespace wram::btl

// Native battle hooks: battle line effects
namespace wram {
// The rest of the battle's shadow video registers (kBtlShadowBgMode, kBtlShadowBg3Map and
// the two tile-base bytes are named above): the bottom area's maps and tile bases, the
// screen layers and the fixed colour.
inline constexpr EmuByte kBtlShadowMosaic{0x02008944};
inline constexpr EmuByte kBtlShadowBg1Map{0x02008945};
inline constexpr EmuByte kBtlShadowBg2Map{0x02008946};
inline constexpr EmuByte kBtlShadowBottomBg1Map{0x02008949};
inline constexpr EmuByte kBtlShadowBottomBg2Map{0x0200894A};
inline constexpr EmuByte kBtlShadowBottomBg0Map{0x02008953};
// Bits 1-3: the alternate and bottom BG1 tile base; bits 5-7: the bottom BG2 tile base.
inline constexpr EmuByte kBtlShadowBottomTileBase{0x02008955};
inline constexpr EmuByte kBtlShadowBottomBg0TileBase{0x02008956};  // bits 1-3
inline constexpr EmuByte kBtlShadowMainLayers{0x02008961};
inline constexpr EmuByte kBtlShadowSubLayers{0x02008962};
// Intensity in bits 0-4; the same byte is the colour byte of the colour line table's line 0
// (kColourLineTable).
inline constexpr EmuByte kBtlShadowFixedColour{0x0200896B};
// 119 records of 4 bytes, one per battle line: window 0's left and right edge.
inline constexpr uint32_t kBtlWindowShapes = 0x02009F76;
// Either non-zero turns window 0 on over the battle area.
inline constexpr EmuByte kBtlWindowRequest{0x020095F0};
// Non-zero: the four line tables below are refreshed from their sources each frame (the
// window shapes lie inside the first).
inline constexpr EmuByte kBtlLineTableCopy{0x0200616A};
inline constexpr uint32_t kBtlLineTableSources = 0x020099F6;  // four tables, 152 bytes apart
inline constexpr uint32_t kBtlLineTables = 0x02009EF6;        // four tables, 152 bytes apart
// Non-zero: the last five lines show the bottom area's layers.
inline constexpr EmuByte kBtlBottomEdgeShown{0x020064A8};
// The scroll tables the line transfers read: the effect layer's (16 entries of x, y per
// group, 64 bytes a group; the first entry's x and y also hold the offsets) and the
// battle background's (two groups; also the 32-line wave).
inline constexpr EmuByte kBtlLayerScrollMode{0x02007FE0};  // low 7 bits: 6 two groups, 8 four
inline constexpr uint32_t kBtlLayerScrollTable = 0x020043F6;
inline constexpr uint32_t kBtlLayerScrollSource = 0x02006383;  // 4-byte entries, 32 bytes a group
inline constexpr uint32_t kBtlBackScrollTable = 0x02004776;
inline constexpr uint32_t kBtlBackScrollSource = 0x02006303;
inline constexpr EmuWord kBtlBackScrollX{0x02006483};
inline constexpr EmuWord kBtlBackScrollY{0x02006485};
inline constexpr EmuByte kBtlLayerScrollFromBack{0x0200627C};  // non-zero: the layer takes kBtlBackScroll
inline constexpr EmuByte kBtlBackScrollStill{0x02006294};      // non-zero: the background's offsets are 0
inline constexpr EmuByte kBtlBackWaveOn{0x02006256};
inline constexpr uint32_t kBtlBackWaveTable = 0x0200E7D4;      // 32 halfwords
inline constexpr uint32_t kBtlBackWaveTable46 = 0x0200E814;    // 32 halfwords, background 46
}  // namespace wram
