// Once a battle frame the battle display hands its state over: the shadow video registers
// into the game's register block (and in BG mode 7 the rotating background's matrix and
// reference point into the display shadow), the battle palette into the game's colours,
// tile and map transfers into VRAM, the sprite table into OAM, and the two full-screen
// effect layers follow their records.
//
// Order within a battle frame: NBtlLatchVideoRegisters; the frame pre-step with
// NBtlUpdateEffectLayers; NBtlLatchFrameBuffers; the end of the emulated frame; then the
// display update: NBtlConvertBattleSprites, NBtlServeFrameTransfers,
// NBtlRefreshEffectLayers, the display's own VRAM transfers, NBtlRunPendingTransfer,
// NBtlWaitWhilePaused.
//
// Every VRAM destination read from work RAM is checked against the end of video RAM
// (96 KB); a transfer that would not fit is skipped, and its counters still advance.
#include <cstdio>
#include <iterator>

#include "native/sprite_table.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "native/battle_effect_hook_state.h"
#include "native/battle_video.h"
#include "native/flb_effects.h"
#include "render/monster_image.h"
#include "wram/native.h"
#include "wram/render.h"

extern "C" {
// A drawn key is 0x02010000 plus a 16-bit address and so is never -1: the first unsuppressed
// request draws.
BattleEffectLayerCacheState BattleEffectLayerCache = {{-1, -1}, {0, 0}};
BattlePendingTransferState BattlePendingTransfer = {0, 0, 0};
}

namespace {

constexpr uint32_t kVramEnd = kEmuVramBase + kEmuVramSize;

// Copies into VRAM only when the whole destination lies inside it.
void CopyToVram(uint32_t source, uint32_t destination, uint32_t bytes) {
    if (destination >= kEmuVramBase && uint64_t{destination} + bytes <= kVramEnd) {
        EmuCopy(source, destination, bytes);
        return;
    }
    static bool reported = false;
    if (!reported) {
        reported = true;
        std::fprintf(stderr, "[battle] frame transfer to 0x%08X lies past video RAM; skipped (further cases are not reported)\n",
                     destination);
    }
}

// ---- video registers ----------------------------------------------------------------------

constexpr uint32_t kMode7Vram = kEmuVramBase;
constexpr uint32_t kMode7Bytes = 0x2000;
constexpr uint32_t kMode7ClearedBytes = 0x800;

int32_t Signed(const EmuWord& w) { return static_cast<int16_t>(w.Get()); }

// Signed 32-bit arithmetic that wraps like the original's registers.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

void CopyRun(uint32_t source, uint32_t destination, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; ++i) EmuMapWrite8(destination + i, EmuMapRead8(source + i));
}

// Turns the battle's matrix words into the handheld's background 2 parameters. Matrix entries, x
// and y all carry 8 fraction bits (0x100 is 1.0); x and y name the map point at the screen's top
// left corner, and the selector picks how it is derived.
void SetUpMode7() {
    namespace S = EmuDisplayShadow;
    const int32_t a = Signed(wram::kBtlMode7MatrixA), b = Signed(wram::kBtlMode7MatrixB);
    const int32_t c = Signed(wram::kBtlMode7MatrixC), d = Signed(wram::kBtlMode7MatrixD);
    // Tiles are uploaded only after the flag was raised; other frames update just the matrix and
    // reference point. The fill clears the 2 KB right behind the 8 KB of tiles.
    if (BattleVideoState.mode7Dirty) {
        BattleVideoState.mode7Dirty = 0;
        EmuCopy(wram::kMode7Tiles, kMode7Vram, kMode7Bytes);
        EmuFill(0, kMode7Vram + kMode7Bytes, kMode7ClearedBytes);
    }
    int32_t matrixA = a;
    int32_t x = 0, y = 0;
    const int64_t sa = Signed(wram::kBtlMode7ScaleA), sb = Signed(wram::kBtlMode7ScaleB);
    switch (wram::kBtlMode7Selector.Get()) {
        case 69:
        case 107:
            // Flipped, the negated horizontal step mirrors the picture and x starts 96 pixels in
            // (0x6000). Otherwise a = 0x100 gives x = (120 - 256) * 256 = -34816, or -136 pixels.
            if (ppu::kM7Sel.Get() & 1) {
                matrixA = -a;
                x = 0x6000;
            } else {
                x = Wrap((120 - int64_t{a}) * 256);
            }
            break;
        case 99:
            // The animation's mode-7 set-up mode picks the formula.
            switch (NBtlMode7Params[0]) {
                case 0:
                    x = Wrap(int64_t{a} * -16);
                    y = Wrap(int64_t{d} * 8);
                    break;
                case 1:
                    x = Wrap(0x5000 - int64_t{a} * 240);
                    y = Wrap(int64_t{d} * 8);
                    break;
                // Modes 2 and up share this form: a = d = 0x100 gives x = 8192 - 30720, or -88
                // pixels, and y = -8 pixels.
                default:
                    x = Wrap(0x2000 - int64_t{a} * 120);
                    y = Wrap(int64_t{d} * -8);
                    break;
            }
            break;
        case 100:
            // Keeps a fixed centre: going 120 pixels right and 60 down from the corner adds back a
            // * 120 + b * 60, so map point (128, 128) stays at screen point (120, 60) whatever the
            // matrix.
            x = Wrap(0x8000 - int64_t{b} * 60 - int64_t{a} * 120);
            y = Wrap(0x8000 - int64_t{d} * 60 - int64_t{c} * 120);
            break;
        case 117:
            x = Wrap(0x8000 - a * sa);
            y = Wrap(0x8000 - d * sb);
            break;
        default:
            x = Wrap(a * (sa + 18));
            y = Wrap(d * (sb + 86));
            break;
    }
    S::Write16(kShadowBg2Pa, static_cast<uint16_t>(matrixA));
    S::Write16(kShadowBg2Pb, static_cast<uint16_t>(b));
    S::Write16(kShadowBg2Pc, static_cast<uint16_t>(c));
    S::Write16(kShadowBg2Pd, static_cast<uint16_t>(d));
    S::Write32(kShadowBg2X, static_cast<uint32_t>(x));
    S::Write32(kShadowBg2Y, static_cast<uint32_t>(y));
}

// ---- effect layers ------------------------------------------------------------------------

struct EffectLayer {
    int number;  // flb effect layer
    EmuByte request;
    EmuWord referenceX, referenceY, frame, screenX, screenY;
    uint32_t frameBase;
    int pictureBit;  // the large monster picture's state bit that puts it on this layer
    EmuByte mode;
    uint32_t modeMask;
    EmuByte suppress;
    EmuWord offsetX, offsetY;
    void (*blankWord)();
};

// Values match EffectLayer's members by position, and the index must agree with
// BattleEffectLayerCache, because RefreshLayer uses one n for both.
const EffectLayer kLayers[2] = {
    {1, wram::kEffectLayer1Request, wram::kEffectLayer1ReferenceX, wram::kEffectLayer1ReferenceY,
     wram::kEffectLayer1Frame, wram::kTargetShiftX, wram::kTargetShiftY, 0xC400, 8, wram::kEffectLayer1Mode, 7,
     wram::kEffectLayer1Suppress, wram::kEffectLayer1OffsetX, wram::kEffectLayer1OffsetY, NBtlBlankTileWordA},
    {2, wram::kEffectLayer2Request, wram::kEffectLayer2ReferenceX, wram::kEffectLayer2ReferenceY,
     wram::kEffectLayer2Frame, wram::kEffectLayer2ScreenX, wram::kEffectLayer2ScreenY, 0xE400, 64,
     wram::kEffectLayer2Mode, 3, wram::kEffectLayer2Suppress, wram::kEffectLayer2OffsetX,
     wram::kEffectLayer2OffsetY, NBtlBlankTileWordB},
};

constexpr uint32_t kFrameBytes = 512;
constexpr uint32_t kLayer2Kind = 5;

// The animation frame the layer's VRAM address names (division toward zero).
int32_t AnimationFrame(const EffectLayer& l) {
    // On the first layer 0xC800 gives (0xC800 - 0xC400) / 512 = 2. The signed casts let 0xC000
    // give -2 instead of a huge frame number.
    return (static_cast<int32_t>(l.frame.Get()) - static_cast<int32_t>(l.frameBase)) / static_cast<int32_t>(kFrameBytes);
}

void PlaceLayer(const EffectLayer& l) {
    const int32_t x = Signed(l.screenX), y = Signed(l.screenY);
    const int32_t frame = AnimationFrame(l);
    // The large monster picture follows this layer only while its state bit is set, and shows only
    // for animation frames below its value.
    if (GfxGetMonsterImageState() & l.pictureBit) {
        GfxSetMonsterImagePos(x, y);
        if (frame < GfxGetMonsterImageValue())
            GfxShowMonsterImage();
        else
            GfxHideMonsterImage();
    }
    GfxSetFlbEffectPosition(l.number, 0, x, y);
    GfxPlayFlbEffectAnimation(l.number, 0, frame);
}

void TrackLayer(const EffectLayer& l) {
    // Offsets run against screen movement: moving the effect right lowers the offset. Reference
    // 0x10 and screen 0x20 store 0xFFF0 in the 16-bit word.
    l.offsetX.Set(l.referenceX.Get() - l.screenX.Get());
    l.offsetY.Set(l.referenceY.Get() - l.screenY.Get());
    PlaceLayer(l);
}

// Serves one request per display update. Finding no request forgets the key, so a redraw is
// skipped only when requests for the same frame and mode come in consecutive updates; after a gap
// the same frame is drawn again.
void RefreshLayer(int n) {
    const EffectLayer& l = kLayers[n];
    int32_t& cachedKey = BattleEffectLayerCache.key[n];
    if (l.request.Get() == 0) {
        cachedKey = -1;
        return;
    }
    // The mode must be read before it is cleared. The request is used up even if the suppress byte
    // stops the drawing, and the forgotten key makes the next unsuppressed request draw.
    const int32_t mode = static_cast<int32_t>(l.mode.Get() & l.modeMask);
    l.mode.Set(0);
    l.request.Set(0);
    if (l.suppress.Get() != 0) {
        cachedKey = -1;
        return;
    }
    const int32_t key = static_cast<int32_t>(0x02010000u + l.frame.Get());
    if (key != cachedKey || mode != BattleEffectLayerCache.mode[n]) {
        BattleEffectLayerCache.mode[n] = mode;
        l.blankWord();
        PlaceLayer(l);
    }
    cachedKey = key;
}

// ---- sprites and object tiles --------------------------------------------------------------

constexpr uint32_t kPhaseMask = 0x1F;
constexpr uint32_t kObjectTiles = kEmuObjVram;
constexpr uint32_t kObjectBlockBytes = 512;
constexpr uint32_t kPieceBytes = 128;

// ROM tile pieces: the four sources of a request, S (by its source choice) and D (by its
// destination choice, an object-window word address).
constexpr uint32_t kRomTileSources[4] = {0x086F1000, 0x086F1200, 0x086F1080, 0x086F1280};
constexpr uint32_t kRomTileSourceOffsets[6] = {0x0500, 0x0800, 0x0900, 0x0C00, 0x0D00, 0x0000};
constexpr uint32_t kRomTileDestinations[4] = {0x10C0, 0x14C0, 0x18C0, 0x1CC0};

// ---- frame transfers ----------------------------------------------------------------------

constexpr uint32_t kTransferBytes = 64;
constexpr uint32_t kTileAnimADestination = 0x0600D280;
constexpr uint32_t kTileAnimASources[4] = {0x020091E8, 0x02008FE8, 0x020091E8, 0x020093E8};
constexpr uint32_t kGaugeMaps[3] = {0x0600B072, 0x0600B272, 0x0600B472};
constexpr uint32_t kMarkerMaps[3] = {0x0600B06A, 0x0600B26A, 0x0600B46A};
constexpr uint32_t kMapRowBytes = 128;

// Counts a transfer's counter down (0 counts as 8); at 0 the request ends.
void CountDown(const EmuByte& counter, const EmuByte& request) {
    // A counter of 0 stores 7 on the first call and ends the request on the eighth; a counter of 1
    // ends it at once.
    uint32_t n = counter.Get();
    if (n == 0) n = 8;
    counter.Set(--n);
    if (n == 0) request.Set(0);
}

void CopyRows(uint32_t source, const uint32_t (&maps)[3], uint32_t row, uint32_t bytes) {
    for (uint32_t map : maps) CopyToVram(source, map + kMapRowBytes * row, bytes);
}

// ---- slot reels ---------------------------------------------------------------------------

constexpr int kReelX[3] = {64, 104, 144};
constexpr uint16_t kSymbolTiles[6] = {0x9610, 0x9614, 0x9618, 0x961C, 0x9650, 0x9654};
constexpr uint8_t kReelSymbols[3][16] = {
    {0, 4, 5, 3, 4, 5, 2, 5, 1, 4, 5, 3, 5, 2, 3, 1},
    {0, 4, 1, 5, 3, 4, 1, 5, 4, 3, 2, 5, 4, 3, 2, 5},
    {0, 1, 3, 4, 2, 5, 4, 3, 1, 5, 4, 3, 2, 5, 4, 5},
};
constexpr int kOamEntries = 128;
constexpr uint16_t kHiddenY = 0x00E0;

// A null a2 leaves the old tile word in place, which does not show because callers pass null only
// with kHiddenY.
void PutEntry(int entry, uint16_t a0, uint16_t a1, const uint16_t* a2) {
    if (entry < 0 || entry >= kOamEntries) return;
    uint8_t* e = EmuMemory::Oam() + 8 * entry;
    EmuStoreLe16(e, a0);
    EmuStoreLe16(e + 2, a1);
    if (a2) EmuStoreLe16(e + 4, *a2);
    EmuStoreLe16(e + 6, 0);
}

}  // namespace

extern "C" {

// ---- video registers ----------------------------------------------------------------------

void NBtlLatchVideoRegisters() {
    ppu::kInidisp.Set(wram::kBtlShadowBrightness.Get());
    CopyRun(wram::kBtlShadowBgMode.address, ppu::kBgMode.address, 4);
    CopyRun(wram::kBtlShadowBg3Map.address, ppu::kBg3Sc.address, 4);
    CopyRun(wram::kBtlShadowWindowLogic.address, ppu::kWbglog.address, 4);
    // The register copies must come before the conversion, or it would work from the last frame's
    // values. SetUpMode7 follows, so its background 2 values are written last.
    EmuConvertPpuRegisters();
    if ((wram::kBtlShadowBgMode.Get() & 7) == 7) SetUpMode7();
}

void NBtlLatchFrameBuffers() {
    // Palettes 0-4 (five of 32 bytes) come from the work palette and 5-7 from the shown copy: 160
    // + 96 = 256 bytes, ending where the sprite colours start.
    EmuCopy(wram::kBattleWorkPalette, kEmuGameColours, 160);
    EmuCopy(wram::kBtlShownPalettes5To7, kEmuGameColours + 0xA0, 96);
    EmuCopy(wram::kBtlSpriteColours, kEmuGameColours + 0x100, 256);
}

// ---- effect layers ------------------------------------------------------------------------

void NBtlUpdateEffectLayers() {
    // Leaves the requests raised, since NBtlRefreshEffectLayers clears them and must therefore run
    // later in the frame. The second layer also needs 5 in the kind's low seven bits, so 5 and
    // 0x85 both pass.
    if (kLayers[0].request.Get() != 0) TrackLayer(kLayers[0]);
    if (kLayers[1].request.Get() != 0 && (wram::kBtlEffectLayerKind.Get() & 0x7F) == kLayer2Kind) TrackLayer(kLayers[1]);
}

void NBtlRefreshEffectLayers() {
    RefreshLayer(0);
    RefreshLayer(1);
}

// ---- sprites and object tiles --------------------------------------------------------------

void NBtlConvertBattleSprites() {
    const uint32_t p = wram::btl::kBattleFramePhase.Get() & kPhaseMask;
    EmuConvertOamTable(wram::kSpriteTable, kEmuConsoleOamSize);
    const bool framesOn = wram::kObjectTileFramesOff.Get() == 0;
    if (framesOn) {
        // The phase splits into e (bit 0), f (bits 1-2) and g (bits 3-4). Phase 13 gives 1, 2 and
        // 1: source offset 1024 + 512 + 256 = 1792, destination 512 + 256 + 128 = 896. The
        // destination leaves g out, so e and f choose the place and g the picture shown there.
        const uint32_t e = p & 1, f = (p >> 1) & 3, g = p >> 3;
        EmuCopyToObjectRows(wram::kAnimatedObjectTiles + 1024 * g + 512 * e + 128 * f, 512 + 256 * e + 64 * f, kPieceBytes);
        EmuCopy(wram::kObjectTileBlockA, kObjectTiles, kObjectBlockBytes);
        EmuCopy(wram::kObjectTileBlockB, kObjectTiles + 0x400, kObjectBlockBytes);
    }
    if (wram::kRomTileRequest.Get() != 0) {
        const uint32_t i = wram::kRomTileDestination.Get(), j = wram::kRomTileSource.Get();
        // Both choices come from work RAM: one outside its table copies nothing.
        if (i < std::size(kRomTileDestinations) && j < std::size(kRomTileSourceOffsets)) {
            for (uint32_t k = 0; k < 4; ++k)
                EmuCopyToObjectRows(kRomTileSources[k] + kRomTileSourceOffsets[j], kRomTileDestinations[i] + 0x100 * k,
                                    kPieceBytes);
        }
        // Cleared even when a choice was out of range; otherwise the same request would return
        // each frame.
        wram::kRomTileRequest.Set(0);
    } else if (framesOn && static_cast<int8_t>(wram::kSpriteUploadMark.Get()) >= 0) {
        // The mark waits while a ROM tile request is served; a value with bit 7 set is left alone.
        wram::kSpriteUploadMark.Set(0xFF);
    }
}

// ---- frame transfers ----------------------------------------------------------------------

void NBtlServeFrameTransfers() {
    const uint32_t c = wram::btl::kBattleFramePhase.Get() & 7;
    // A strip is 512 bytes in eight pieces: phase 5 sends bytes 320-383. The eight-step countdown
    // covers a whole strip when the phase advances by one per frame.
    const uint32_t piece = kTransferBytes * c;

    if (const uint32_t request = wram::kTileAnimARequest.Get()) {
        CopyToVram(kTileAnimASources[request & 3] + piece, kTileAnimADestination + piece, kTransferBytes);
        CountDown(wram::kTileAnimACounter, wram::kTileAnimARequest);
    }
    if (wram::kTileAnimBRequest.Get() != 0) {
        // Makes the gauge copy below take its row from the phase. If the shake test holds that
        // copy back, the mark stays for a later frame.
        wram::kGaugeRowByPhase.Set(wram::kGaugeRowByPhase.Get() + 1);
        CopyToVram(kEmuWorkRamBase + wram::kTileAnimBSource.Get() + piece,
                   kEmuVramBase + 2 * wram::kTileAnimBDestination.Get() + piece, kTransferBytes);
        CountDown(wram::kTileAnimBCounter, wram::kTileAnimBRequest);
    }
    if (wram::kMapTransferRequest.Get() != 0) {
        CopyToVram(wram::kMapTransferSource, kEmuVramBase + 2 * wram::kMapTransferDestination.Get(), 128);
        wram::kMapTransferRequest.Set(0);
    }
    // Bit 7 of this byte puts off the tile rows, gauge and marker; their requests stay raised
    // until it clears.
    if (static_cast<int8_t>(wram::kBattleBgShake.Get()) >= 0) {
        if (wram::kTileRowsRequest.Get() != 0) {
            NBtlUploadTileRows();
            wram::kTileRowsRequest.Set(0);
        }
        uint32_t r;
        if (wram::kGaugeRowByPhase.Get() != 0) {
            wram::kGaugeRowByPhase.Set(0);
            r = c / 2;
        } else {
            // The stored row counts from 1, so 1 gives row 0, and 0 wraps to row 3.
            r = (wram::kGaugeRow.Get() - 1u) & 3;
        }
        CopyRows(wram::kGaugeRows + 24 * r, kGaugeMaps, r, 12);
        if (wram::kMarkerRequest.Get() != 0) {
            wram::kMarkerRequest.Set(0);
            const uint32_t e = wram::kMarkerRow.Get();
            if (e != 0xFF) CopyRows(wram::kMarkerRows + 16 * (e & 3), kMarkerMaps, e & 3, 8);
        }
    }
    if (wram::kObjectRowRequest.Get() != 0) {
        wram::kObjectRowRequest.Set(0);
        EmuCopyToObjectRows(wram::kObjectRowSource, wram::kObjectRowDestination.Get(), kPieceBytes);
    }
}

void NBtlRunPendingTransfer() {
    BattlePendingTransferState& t = BattlePendingTransfer;
    // Needs both a source and the armed flag; clearing both afterwards makes the copy happen once
    // per arming.
    if (t.source == 0 || !t.armed) return;
    EmuCopy(t.source, t.destination, 3072);
    t.source = 0;
    t.armed = 0;
}

// ---- slot reels ---------------------------------------------------------------------------

int NBtlDrawSlotReels(int first) {
    if (BattleDisplayFlags.bottomArea == 0) return 0;
    for (int k = 0; k < 3; ++k) {
        // The reel byte less 16 holds the strip position in its high digit and the lines scrolled
        // in its low one. 0x35 gives hi 2, lo 5; 0x08 wraps to 0xF8, so hi 15, lo 8.
        const uint32_t v = (EmuMapRead8(wram::kSlotReels + k) - 16u) & 0xFF;
        const uint32_t lo = v & 15, hi = v >> 4;
        const uint16_t x = static_cast<uint16_t>(kReelX[k]);
        const int entry = first + 4 * k;
        if (lo == 0) {
            const uint16_t tile = static_cast<uint16_t>(kSymbolTiles[kReelSymbols[k][hi]] + 32);
            PutEntry(entry, 0x407C, 0x4000 + x, &tile);
        } else {
            PutEntry(entry, kHiddenY, 0, nullptr);
        }
        for (uint32_t j = 1; j <= 3; ++j) {
            const uint16_t tile = kSymbolTiles[kReelSymbols[k][(hi + j) & 15]];
            PutEntry(entry + static_cast<int>(j), static_cast<uint16_t>(0x4084 + 16 * (j - 1) - lo), 0x8000 + x, &tile);
        }
    }
    // The reels use twelve entries; the last four are hidden so that their earlier contents do not
    // stay on screen.
    for (int i = 12; i < 16; ++i) PutEntry(first + i, kHiddenY, 0, nullptr);
    return 1;
}

}  // extern "C"
