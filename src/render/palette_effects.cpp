// Palette colour effects: the field palette queue, the sheet palette effects, colour and
// tint steps, grey-outs, palette loads and the fixed colour.
#include "render/palette_effects.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/hook.h"
#include "machine/memory_map.h"
#include "render/bg_layers.h"
#include "render/blend.h"
#include "render/char_sheets.h"
#include "render/fade_controls.h"
#include "render/field_picture.h"
#include "render/sheet_upload.h"
#include "render/texture_slots.h"
#include "wram/field.h"
#include "wram/render.h"

namespace {

// Where the backdrop colour is read. An offset below 256 names a palette colour that the
// field's frame end keeps in palette entry 0 (and lightens during the battle transition),
// so the backdrop shows entry 0. An offset of 256 or more names the colour at work RAM
// 0x02007100 + offset, in the base copy of the field's colours (offset 256 is its first
// colour): neither the frame end nor the transition touches it, and the grey-out writes
// its grey back there. The map set-up gives 256 to 510. An offset past the base copy's
// 512 bytes comes from no set-up; rather than show (or grey) whatever work RAM lies
// there, the backdrop keeps entry 0, as for a small offset.
constexpr int32_t kBackdropBaseOffset = 256;
// The upper bound stops 2 bytes short of the end because a colour is a 16-bit value. With a base
// copy of 512 bytes the last accepted offset is 766, whose two bytes are the final ones of the
// copy.
bool BackdropInBaseCopy(int32_t offset) {
    constexpr int32_t kBaseCopyBytes = wram::kPaletteBufferB - wram::kPaletteBufferA;
    return offset >= kBackdropBaseOffset && offset <= kBackdropBaseOffset + kBaseCopyBytes - 2;
}

constexpr int kRow = 1024;  // bytes of a 256-colour row
// Indexed by the low two bits of a command's speed, in 5-bit colour units. Level and GfxTintStep
// multiply by 8 to reach the 8-bit range, so 4 becomes 32 (39 with the low bits set) and 31
// becomes 248 (255).
constexpr int kStep[4] = {4, 8, 16, 31};
constexpr uint8_t kColourADefault[4] = {74, 110, 146, 255};

// Overlay colours A and B and the flag byte, as the event flash reads them; C apart.
struct OverlayColours {
    // Field order is part of the interface: GfxGetOverlayColours hands this struct out as raw
    // bytes, with a at byte 0, b at byte 4 and flag at byte 8.
    uint8_t a[4];
    uint8_t b[4];
    uint8_t flag;
};
OverlayColours g_overlay = {{74, 110, 146, 255}, {255, 255, 255, 255}, 0};
// The alpha starts at 0 and is moved between 0 and 255 by StepAlpha; a map palette reset puts all
// four bytes back to these values.
uint8_t g_colourC[4] = {255, 255, 255, 0};
// Counts calls of GreyAfter30, not frames as such. GfxResetMapPalettes sets it back to 0, which
// arms the effect again.
int g_greyCounter = 0;
constinit Hook<void(const uint8_t* rgb)> g_eventFlashColourSink{"GfxSetEventFlashColourSink"};
const HookList kEventFlashHook{g_eventFlashColourSink};

// The palette programs carried here; the rest of the game's table is registered.
const PaletteProgram kKnownPrograms[] = {
    {117, 1, 4, 3, 58, 59, 6, 1, 3, 3, -1, -1},  {6, 1, 2, 3, 96, 100, 6, 4, 6, 6, 22, -1},
    {6, 4, 7, 3, 96, 112, 4, -1, -1, -1, -1, -1}, {174, 6, 7, 3, 55, 56, 5, 0, -1, -1, -1, -1},
    {195, 1, 4, 3, 5, 6, 5, 2, -1, -1, -1, -1},  {301, 6, 7, 3, 4, 32, 8, 1, 1, 2, -1, -1},
    {336, 4, 7, 3, 80, 96, 7, 7, 12, -1, -255, -1}, {356, 5, 3, 0, 16, 0, 7, 7, 15, -255, 255, -1},
    {391, 2, 6, 0, 99, 100, 3, 6, 0, 7, -1, -1}, {117, 1, 5, 3, 49, 50, 0, -1, -1, -1, -1, -1},
};
constexpr int kKnownCount = sizeof kKnownPrograms / sizeof kKnownPrograms[0];
// Capacity of the registered table; GfxRegisterPaletteProgramTable stops copying once it is full.
constexpr int kMaxPrograms = 172;
PaletteProgram g_registered[kMaxPrograms];
int g_registeredCount = 0;

// One palette picture, read from disk on first use and then kept in this static record, so later
// requests for the same key cost no file access.
struct PaletteFile {
    int key;
    const char* path;
    bool loaded;
    uint8_t palette[kRow];
};
PaletteFile g_programFiles[] = {
    {0, "Graphic/Event/acl_B34200.bmp.gz", false, {}},       {1, "Graphic/Event/A07000.bmp.gz", false, {}},
    {2, "Graphic/Event/A07100.bmp.gz", false, {}},           {3, "Graphic/Event/acl_A14200.bmp.gz", false, {}},
    {4, "Graphic/Event/acl_A14300.tga.gz", false, {}},       {5, "Graphic/Event/acl_B48600.bmp.gz", false, {}},
    {6, "Graphic/Event/A20200.bmp.gz", false, {}},           {7, "Graphic/Event/B40700.bmp.gz", false, {}},
    {8, "Graphic/Event/acl_B47600_0.bmp.gz", false, {}},     {9, "Graphic/Event/acl_B48600_flower.bmp.gz", false, {}},
};
PaletteFile g_loadFiles[] = {
    {21, "character/char9a.bmp.gz", false, {}},
    {23, "Graphic/Event/acl_B47600_1.bmp.gz", false, {}},
    {29, "Graphic/Event/acl_B34100.bmp.gz", false, {}},
    {30, "character/char3e07.bmp.gz", false, {}},
};

// Finds the record by key and loads it if needed. The result points into the static table, so
// callers must neither free nor change it. An unknown key gives null; so does a failed load, which
// leaves loaded false and is therefore tried again at the next request.
const uint8_t* FilePalette(PaletteFile* files, int count, int key) {
    for (int i = 0; i < count; ++i) {
        PaletteFile& f = files[i];
        if (f.key != key) continue;
        if (!f.loaded) {
            if (!GfxLoadPaletteFile(f.palette, f.path)) return nullptr;
            f.loaded = true;
        }
        return f.palette;
    }
    return nullptr;
}

// Turns op and speed into the 8-bit limit or step that GfxColourStep and TowardFile use. At speed
// 0 (step 4), op 1 gives 8 * 4 | 7 = 39 and op 2 gives 39 + 32 = 71. Ops 4 to 7 invert the step:
// op 4 gives 8 * 27 = 216 at speed 0 and 0 at speed 3, so a higher speed means a darker floor.
int Level(int op, int speed) {
    const int s = kStep[speed & 3];
    int level = (op >= 4 && op <= 7) ? 8 * (~s & 31) : 8 * (s & 31);
    if (op >= 1 && op <= 3) level |= 7;
    if (op == 2 || op == 5) level += 32;
    return level;
}

uint8_t Clamp8(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Decides how a type 1 command is carried out: true steps the palette colours themselves, false
// moves the screen tint. The source test must come before the last line, which would otherwise
// accept map 332 whenever the brightness overlay was drawn.
bool IsPaletteEffectMap(const PaletteCommand& cmd) {
    const uint16_t map = GfxGetMapId();
    if (map == 170) return true;
    if (map == 332 && cmd.source == 0xFBCD5C) return false;
    return (map == 174 || map == 332) && GfxWasBrightnessOverlayDrawn();
}

// One blend can add or subtract but not both, so a single positive delta selects the additive form
// and negative channels count as 0. Deltas (-40, 80, 0) add (0, 80/255, 0); deltas (-40, -80, 0)
// subtract (40/255, 80/255, 0).
void SetTintFromDeltas(FieldTint& t) {
    const int r = t.delta[0], g = t.delta[1], b = t.delta[2];
    if (r > 0)
        t.blend->Set(cBlend::kAdditive, r / 255.0f, std::max(g, 0) / 255.0f, std::max(b, 0) / 255.0f, 1);
    else if (g > 0 || b > 0)
        t.blend->Set(cBlend::kAdditive, 0, std::max(g, 0) / 255.0f, std::max(b, 0) / 255.0f, 1);
    else
        t.blend->Set(cBlend::kSubtractive, -std::min(r, 0) / 255.0f, -std::min(g, 0) / 255.0f,
                     -std::min(b, 0) / 255.0f, 1);
}

// Must follow a change to working or effect row h so that what was drawn with it is built again.
// Rows 8 to 15 can be stepped but have no marks here, so they are ignored; row 0 also concerns the
// layer 2 region.
void MarkRow(int h) {
    if (h < 0 || h > 7) return;
    GfxMarkPictureCellsOfPalette(h);
    GfxMarkMetatilesOfPalette(h);
    if (h == 0) GfxMarkLayer2RegionDirty();
}

void MarkAll() {
    for (int h = 0; h < 8; ++h) {
        GfxMarkPictureCellsOfPalette(h);
        GfxMarkMetatilesOfPalette(h);
    }
    GfxMarkLayer2RegionDirty();
}

// The three palette blocks one queue run works on. The effect block may be null and is then
// skipped, while working and saved must exist. Saved is the unchanged reference that steps return
// to: 16 map rows, then a 17th row with the map picture's palette.
struct Palettes {
    uint8_t* working;
    uint8_t* effect;
    uint8_t* saved;
    uint8_t* savedPicture() const { return saved + 16 * kRow; }
};

// Both ends are inclusive and clamped to the row, so a range with first above last does nothing.
// Clamping also means that a negative last turns into 0, which callers have to rule out
// beforehand.
void StepRange(uint8_t* row, const uint8_t* ref, int first, int last, int op, int mask, int speed) {
    first = std::clamp(first, 0, 255);
    last = std::clamp(last, 0, 255);
    for (int i = first; i <= last; ++i) GfxColourStep(row + 4 * i, ref + 4 * i, op, mask, speed);
}

// The colours of a slot's base palette (the start of its pixel block) that the block
// really holds: a picture smaller than a palette holds fewer than 256.
int BaseEntries(const TextureSlot* s) { return static_cast<int>(std::min<uint32_t>(256, s->blockSize / 4)); }

// Steps colours first..last of a slot's working palette toward its base palette, as far
// as the block holds that palette.
void StepSlotRange(const TextureSlot* s, int first, int last, int op, int mask, int speed) {
    const int entries = BaseEntries(s);
    // Without the test an empty block would pass last = -1, which StepRange clamps to 0, and
    // colour 0 would be read from a block that does not hold it.
    if (entries > 0) StepRange(s->workingPalette, s->pixels, first, std::min(last, entries - 1), op, mask, speed);
}

// Steps colours first..last of working row h and of effect row h.
void StepRow(const Palettes& p, int h, int first, int last, int op, int mask, int speed) {
    if (h < 0 || h > 15) return;
    StepRange(p.working + h * kRow, p.saved + h * kRow, first, last, op, mask, speed);
    // Effect rows all share one reference, the picture palette in the 17th saved row, whatever h
    // is.
    if (p.effect) StepRange(p.effect + h * kRow, p.savedPicture(), first, last, op, mask, speed);
}

// Gives null unless the slot has both its pixels and its working palette, so callers need a single
// test before reading either.
TextureSlot* Slot151() {
    TextureSlot* s = GfxGetTextureSlot(151);
    return s && s->pixels && s->workingPalette ? s : nullptr;
}

// A quarter of the plain channel average: (200, 100, 60) gives 360 / 3 / 4 = 30. The largest
// result, from white, is 63.
int Grey25(const uint8_t* c) { return static_cast<int>(0.25 * (c[0] + c[1] + c[2]) / 3); }

// The first 30 calls only count, the 31st replaces the colours in one go, and further calls do
// nothing until the counter is reset. Grey values come from the reference colours, so steps made
// in the meantime do not affect the result.
void GreyAfter30(const Palettes& p) {
    if (++g_greyCounter != 31) return;
    auto grey = [](uint8_t* row, const uint8_t* ref, int count = 256) {
        for (int i = 0; i < count; ++i) {
            const uint8_t g = static_cast<uint8_t>(Grey25(ref + 4 * i));
            row[4 * i] = row[4 * i + 1] = row[4 * i + 2] = g;
            row[4 * i + 3] = ref[4 * i + 3];
        }
    };
    for (int h = 0; h < 8; ++h) {
        grey(p.working + h * kRow, p.saved + h * kRow);
        if (p.effect) grey(p.effect + h * kRow, p.savedPicture());
    }
    // The slot's block may hold fewer than 256 colours, hence the explicit count.
    if (const TextureSlot* s = Slot151()) grey(s->workingPalette, s->pixels, BaseEntries(s));
    MarkAll();
}

// The place the backdrop colour is read from.
uint32_t BackdropAddress() {
    return BackdropColourAddress(BackdropColourOffset);
}

// Moves rows 0 and 3 a little toward their dark grey at each call. Only red is stepped; green and
// blue are overwritten with it, so the rows lose their hue at the first call and then fade. For a
// reference of (200, 100, 60) the target is 30 and the step 30 / 8 + 1 = 4, so red goes from 200
// to 196.
void DarkenRows(const Palettes& p) {
    auto darken = [](uint8_t* row, const uint8_t* ref) {
        for (int i = 0; i < 256; ++i) {
            const int grey = Grey25(ref + 4 * i);
            int r = row[4 * i];
            // The min and max stop the step at the target; without them the value would swing
            // around it.
            if (r < grey) r = std::min(grey, r + grey / 8 + 1);
            else if (r > grey) r = std::max(grey, r - (grey / 8 + 1));
            row[4 * i] = row[4 * i + 1] = row[4 * i + 2] = static_cast<uint8_t>(r);
        }
    };
    for (int h : {0, 3}) {
        darken(p.working + h * kRow, p.saved + h * kRow);
        if (p.effect) darken(p.effect + h * kRow, p.savedPicture());
    }
    const uint32_t at = BackdropAddress();
    const uint16_t c = EmuMapRead16(at);
    // The backdrop gets the full average at once, in 5-bit units: channels 31, 10 and 4 give 45 /
    // 3 = 15. Repeated calls leave it alone, since the average of three equal values is that
    // value.
    const int avg = ((c & 31) + ((c >> 5) & 31) + ((c >> 10) & 31)) / 3;
    EmuMapWrite16(at, static_cast<uint16_t>(avg | (avg << 5) | (avg << 10)));
    MarkAll();
}

// Op 1 fades in, op 4 fades out, and other ops leave the alpha unchanged. The jumpAbove limit
// keeps the addition from passing the bound or wrapping the byte: with bound 255 and limit 242,
// 242 becomes 254 and then 255; with 64 and 51, 51 becomes 63 and then 64.
void StepAlpha(uint8_t& alpha, int op, int bound, int jumpAbove) {
    if (op == 1) alpha = static_cast<uint8_t>(alpha > jumpAbove ? bound : alpha + 12);
    else if (op == 4) alpha = static_cast<uint8_t>(alpha < 13 ? 0 : alpha - 12);
}

// Moves every colour of the row toward the file's colour of the same index.
void TowardFile(uint8_t* row, const uint8_t* file, int op, int speed, int p4) {
    int by;
    if (op == 2 || op == 5) by = Level(op, speed);
    // A step of 255 or more moves every colour the whole way; held there, no sum overflows.
    else if (op == 1 || op == 3 || op == 4 || op == 6) by = p4 == -1 ? 8 : std::min(p4, 255);
    else by = -1;
    for (int i = 0; i < 256; ++i)
        for (int ch = 0; ch < 3; ++ch) {
            uint8_t& v = row[4 * i + ch];
            const int target = file[4 * i + ch];
            // A negative step means copying the file's colour in one call, which is what ops
            // outside 1 to 6 get. Otherwise min and max stop each channel exactly at the target.
            // Alpha is left as it was.
            if (by < 0) v = static_cast<uint8_t>(target);
            else if (v < target) v = static_cast<uint8_t>(std::min(target, v + by));
            else if (v > target) v = static_cast<uint8_t>(std::max(target, v - by));
        }
}

// Carries out one program record. The kind decides what p1 to p4 mean, while op, mask, speed and
// the colour range d to e come from the command that matched the record.
void RunProgram(const PaletteProgram& prog, const PaletteCommand& cmd, const Palettes& p) {
    const int op = cmd.param.bytes[0], mask = cmd.param.bytes[1], speed = cmd.param.bytes[2];
    const int d = cmd.d, e = cmd.e;
    // In a record, -1 stands for "take the command's own value", which is the fallback passed
    // here.
    auto or_ = [](int v, int fallback) { return v == -1 ? fallback : v; };
    switch (prog.kind) {
    case 2: {
        const int h = or_(prog.p1, d / 16);
        // The max keeps the range from being empty: a p3 below p2, such as -1, steps colour p2
        // alone.
        StepRow(p, h, prog.p2, std::max(prog.p2, prog.p3), op, mask, speed);
        if (prog.p4 == -1) {
            MarkRow(h);
        } else {
            // With a metatile named in p4, just that number and the one 1024 above it are marked,
            // instead of everything that uses the row.
            GfxMarkMetatileDirty(prog.p4 & 255);
            GfxMarkMetatileDirty(1024 + (prog.p4 & 255));
        }
        break;
    }
    case 3: {
        // The command's range counts 16 colours to a row and e is exclusive, hence e - 1. For d =
        // 96 and e = 112 both ends give row 6; without the subtraction row 7 would be included.
        const int first = or_(prog.p1, d / 16), last = or_(prog.p1, (e - 1) / 16);
        const int block = or_(prog.p2, d % 16) & 15;
        for (int h = std::max(first, 0); h <= std::min(last, 15); ++h) {
            // Steps one 16-colour block in each row of the range: block 3 covers colours 48 to 63.
            // The mask with 15 above keeps the block inside the row.
            StepRow(p, h, 16 * block, 16 * block + 15, op, or_(prog.p3, mask), speed);
            MarkRow(h);
        }
        break;
    }
    case 4: {
        const int first = or_(prog.p1, d / 16), last = or_(prog.p2, (e - 1) / 16);
        for (int h = std::max(first, 0); h <= std::min(last, 15); ++h) {
            StepRow(p, h, 0, 255, op, or_(prog.p3, mask), speed);
            MarkRow(h);
        }
        break;
    }
    case 5:
        // Here p1 selects one of five special effects. The two grey effects take no op, mask or
        // speed, and the two alpha effects use the op alone.
        switch (prog.p1) {
        case 0: GreyAfter30(p); break;
        case 1: DarkenRows(p); break;
        case 2: StepAlpha(g_colourC[3], op, 255, 242); break;
        case 3: GfxColourStep(g_overlay.a, kColourADefault, op, or_(prog.p3, mask), speed); break;
        case 4: StepAlpha(g_overlay.b[3], op, 64, 51); break;
        default: break;
        }
        break;
    case 6: {
        // The program file index comes from the record: only the ten files exist.
        const uint8_t* file = prog.p1 >= 0 && prog.p1 < 10 ? FilePalette(g_programFiles, 10, prog.p1) : nullptr;
        if (!file) break;
        for (int h = std::max(prog.p2, 0); h <= std::min(prog.p3, 15); ++h) {
            TowardFile(p.working + h * kRow, file, op, speed, prog.p4);
            if (p.effect) TowardFile(p.effect + h * kRow, file, op, speed, prog.p4);
            MarkRow(h);
        }
        break;
    }
    case 7: {
        const int m = or_(prog.p1, mask);
        for (int i = 0; i < 8; ++i) {
            // p2 is a set of layers, one bit each: 12 selects layers 2 and 3. With p3 at -1 the
            // shared tint step is used; otherwise p3 is the record's own step and p4 its bound.
            if (!((prog.p2 >> i) & 1)) continue;
            FieldTint& t = GfxLayerTint(i);
            t.on = true;
            if (prog.p3 == -1) {
                GfxTintStep(t.delta, op, m, speed, 0);
            } else {
                for (int ch = 0; ch < 3; ++ch) {
                    if (!((m >> (2 - ch)) & 1)) continue;
                    // The step and the bound come from the program data as they stand:
                    // summed in 64 bits, any size of them only moves the delta to its limit.
                    const int64_t step = prog.p3, bound = prog.p4;
                    int64_t v = t.delta[ch];
                    // Ops 1 and 2 rise to the bound, 3 and 6 return to zero from either side, 7
                    // clears, and other ops fall to the bound. With op 6 and a step of 8, a delta
                    // of -20 goes to -12, -4 and then 0, because a remainder no larger than the
                    // step ends the move.
                    if (op == 1 || op == 2) v = std::min(v + step, bound);
                    else if (op == 3 || op == 6) v = std::llabs(v) <= std::llabs(step) ? 0 : v + (v > 0 ? -std::llabs(step) : std::llabs(step));
                    else if (op == 7) v = 0;
                    else v = std::max(v - step, bound);
                    t.delta[ch] = static_cast<int16_t>(std::clamp<int64_t>(v, -255, 255));
                }
            }
            SetTintFromDeltas(t);
        }
        break;
    }
    case 8: {
        // Palette tints are addressed for rows 0 to 7 here, so the end is capped at 7 and not at
        // 15 as for the palette rows.
        const int first = or_(prog.p1, d / 16), last = std::min(or_(prog.p2, (e - 1) / 16), 7);
        for (int h = std::max(first, 0); h <= last; ++h) {
            FieldTint& t = GfxPaletteTint(h);
            GfxTintStep(t.delta, op, mask, speed, prog.p3);
            // A tint back at zero is switched off, and its blend is left alone because it no
            // longer applies.
            t.on = t.delta[0] || t.delta[1] || t.delta[2];
            if (t.on) SetTintFromDeltas(t);
        }
        break;
    }
    default: break;
    }
}

// A record matches only when the map and all five command values agree. The first match wins, and
// since the built-in records have the lower indexes they take precedence over a registered record
// with the same values. Without a match the command has no effect.
const PaletteProgram* FindProgram(const PaletteCommand& cmd) {
    const uint16_t map = GfxGetMapId();
    const int a = cmd.param.bytes[0], b = cmd.param.bytes[1], c = cmd.param.bytes[2];
    for (int i = 0; i < GfxPaletteProgramCount(); ++i) {
        const PaletteProgram* p = GfxPaletteProgramAt(i);
        if (p->map == map && p->a == a && p->b == b && p->c == c && p->d == cmd.d && p->e == cmd.e) return p;
    }
    return nullptr;
}

// Greys either the listed colours or, with a null list, all the block holds. The grey is computed
// from the base colours into the working palette, so repeating the call gives the same result.
void GreySheet(TextureSlot* s, int mode, const int* only, int onlyCount) {
    if (!s || !s->workingPalette || !s->pixels) return;
    const int entries = BaseEntries(s);
    if (only) {
        // The listed indexes are checked against the block, which can be smaller than a full
        // palette.
        for (int k = 0; k < onlyCount; ++k)
            if (only[k] >= 0 && only[k] < entries)
                GfxGreyColour(s->workingPalette + 4 * only[k], s->pixels + 4 * only[k], mode);
    } else {
        for (int i = 0; i < entries; ++i) GfxGreyColour(s->workingPalette + 4 * i, s->pixels + 4 * i, mode);
    }
    GfxMarkSheetDirty(s->number);
}

// The command's range is split at 128: values below it name field palette rows, values above it
// groups of sheets, 16 to a group in both. One command can cover both parts.
void GreyOut(const PaletteCommand& cmd, const Palettes& p) {
    const int mode = static_cast<int>(cmd.param.value), b = cmd.d, c = cmd.e;
    if (c > 128) {
        // Here c is exclusive, so 129 is 128 plus the 1 that steps back to the last value covered:
        // c = 144 gives 15 / 16 = group 0, c = 256 gives group 7.
        const int first = b < 128 ? 0 : (b - 128) / 16, last = (c - 129) / 16;
        const bool group6Pair = first == 6 && last == 6 && c - b == 1;
        for (int g = first; g <= last && g < 8; ++g) {
            for (int n = 0; TextureSlot* s = GfxFindSheetByState(g, n); ++n) {
                if (group6Pair) {
                    // A range of a single value in group 6 greys four colours instead of whole
                    // sheets. For b = 224 they are 15, 8, 31 and 24; for b = 226 the shift is 1
                    // and they are 14, 7, 30 and 23. With b at most 239 the shift stays at 7 or
                    // less, so no index goes below 1.
                    const int sh = (b - 224) / 2;
                    const int only[4] = {15 - sh, 8 - sh, 31 - sh, 24 - sh};
                    GreySheet(s, mode, only, 4);
                } else {
                    GreySheet(s, mode, nullptr, 0);
                }
            }
            // Cached character 14 belongs to group 7 but is not found by the sheet search, so it
            // is handled on its own.
            if (g == 7) {
                uint8_t* working = GfxCachedCharacterPalette(14, false);
                const uint8_t* base = GfxCachedCharacterPalette(14, true);
                for (int i = 0; i < 256; ++i) GfxGreyColour(working + 4 * i, base + 4 * i, mode);
            }
        }
    }
    if (b < 128) {
        const int first = b / 16, last = c >= 128 ? 7 : c / 16;
        for (int h = first; h <= last; ++h) {
            for (int i = 0; i < 256; ++i) {
                GfxGreyColour(p.working + h * kRow + 4 * i, p.saved + h * kRow + 4 * i, mode);
                if (p.effect) GfxGreyColour(p.effect + h * kRow + 4 * i, p.savedPicture() + 4 * i, mode);
            }
            MarkRow(h);
        }
        // The backdrop colour kept in work RAM follows its row.
        const int32_t offset = BackdropColourOffset;
        if (BackdropInBaseCopy(offset)) {
            // A row of the base copy is 16 colours of 2 bytes, so 32 bytes: offset 300 lies 44
            // bytes in, which is row 1.
            const int row = (offset - kBackdropBaseOffset) / 32;
            if (row >= first && row <= last) {
                const uint32_t at = BackdropAddress();
                const uint16_t col = EmuMapRead16(at);
                // Red is in the low five bits, green in the next and blue in the top ones.
                // Channels 31, 10 and 0 give 9.3 + 6 = 15 after truncation, and the same value is
                // written to all three.
                const int grey = static_cast<int>(0.6 * ((col >> 5) & 31) + 0.3 * (col & 31) + 0.1 * ((col >> 10) & 31));
                EmuMapWrite16(at, static_cast<uint16_t>(grey | (grey << 5) | (grey << 10)));
            }
        }
        // These four slots are greyed only when the range runs from row 0 through row 7, that is,
        // when the whole field is greyed.
        if (b < 16 && last >= 7)
            for (int slot = 152; slot <= 155; ++slot) {
                TextureSlot* s = GfxGetTextureSlot(slot);
                if (!s || !s->pixels || !s->workingPalette) continue;
                for (int i = 0; i < BaseEntries(s); ++i)
                    GfxGreyColour(s->workingPalette + 4 * i, s->pixels + 4 * i, mode);
                GfxRefreshTextureSlotRect(slot, 0, 0, -1, -1);
            }
    }
}

// The first half of the parameter is the target and the second the file key. Targets 0 to 7 are
// field rows; from 8 up, target minus 8 is the state by which sheets are found. With an unknown
// key or a failed load the palettes stay as they are.
void LoadPalette(const PaletteCommand& cmd, const Palettes& p) {
    const int a = cmd.param.halves[0], key = cmd.param.halves[1];
    const uint8_t* file = FilePalette(g_loadFiles, 4, key);
    if (!file) return;
    if (a < 8) {
        std::memcpy(p.working + a * kRow, file, kRow);
        if (p.effect) std::memcpy(p.effect + a * kRow, file, kRow);
        MarkRow(a);
        return;
    }
    for (int n = 0; TextureSlot* s = GfxFindSheetByState(a - 8, n); ++n) {
        if (!s->workingPalette) continue;
        std::memcpy(s->workingPalette, file, kRow);
        GfxMarkSheetDirty(s->number);
    }
}

// Called at the end of a queue run, so it sees overlay colour A after this run's steps. While the
// event flash is on, the fixed colour is added to that overlay colour and sent to the sink, and
// the fixed tint is switched off so that the colour is not applied twice.
void UpdateFixedColour() {
    int kind;
    float r, g, b;
    GfxGetFixedColour(&kind, &r, &g, &b);
    FieldTint& fixed = GfxFixedColourTint();
    if (wram::kEventFlash.Get() != 0) {
        uint8_t rgb[3];
        for (int ch = 0; ch < 3; ++ch) {
            const float add = kind == -1 ? 0 : (ch == 0 ? r : ch == 1 ? g : b);
            // The sum is capped before it is narrowed to a byte. A channel of 74 with a fixed
            // value of 15/31 gives 74 + 123 = 197.
            rgb[ch] = static_cast<uint8_t>(std::min(255, g_overlay.a[ch] + static_cast<int>(255 * add)));
        }
        g_eventFlashColourSink(rgb);
        fixed.on = false;
        return;
    }
    if (kind == -1) {
        fixed.on = false;
        return;
    }
    fixed.blend->Set(kind, r, g, b, 1);
    fixed.on = true;
}

}  // namespace

uint32_t BackdropColourAddress(int32_t offset) {
    // 0x05000000 is the first entry of palette RAM, the answer for small offsets and for those
    // past the base copy.
    if (!BackdropInBaseCopy(offset)) return 0x05000000u;
    return wram::kPaletteBufferA + static_cast<uint32_t>(offset - kBackdropBaseOffset);
}

int GfxPaletteProgramCount() { return kKnownCount + g_registeredCount; }

// Presents both tables as one index range, built-in records first. A pointer to a registered
// record shows different data after the next registration, so it should not be kept.
const PaletteProgram* GfxPaletteProgramAt(int index) {
    if (index < 0) return nullptr;
    if (index < kKnownCount) return &kKnownPrograms[index];
    index -= kKnownCount;
    return index < g_registeredCount ? &g_registered[index] : nullptr;
}

// Replaces the registered table and returns how many records were accepted. The old table is
// cleared first, so a null pointer or a count of 0 simply empties it.
int GfxRegisterPaletteProgramTable(const PaletteProgram* records, int count) {
    g_registeredCount = 0;
    if (!records || count <= 0) return 0;
    for (int i = 0; i < count && g_registeredCount < kMaxPrograms; ++i) {
        const PaletteProgram& r = records[i];
        // Map 0 marks the end of the table, even if count promises more records.
        if (r.map == 0) break;
        if (r.kind < -1 || r.kind > 8) {
            std::fprintf(stderr, "[warn] palette program %d (map %d) has kind %d; refused\n", i, r.map, r.kind);
            continue;
        }
        g_registered[g_registeredCount++] = r;
    }
    return g_registeredCount;
}

uint8_t* GfxOverlayColour(int which) { return which == 0 ? g_overlay.a : which == 1 ? g_overlay.b : g_colourC; }

extern "C" {

// Moves one colour by one step; alpha is not touched. Ops 1 and 4 approach the level, 2 and 5 add
// or subtract it at once, 3 falls and 6 rises to the reference, and 7 copies the reference. An op
// outside 1 to 7 blackens the selected channels.
void GfxColourStep(uint8_t* colour, const uint8_t* reference, int op, int mask, int speed) {
    if (!colour || !reference) return;
    const int level = Level(op, speed);
    for (int ch = 0; ch < 3; ++ch) {
        // Mask bits run opposite to the channel order: 4 selects red, 2 green and 1 blue.
        if (!((mask >> (2 - ch)) & 1)) continue;
        const int p = colour[ch], r = reference[ch];
        int v;
        switch (op) {
        // Setting the low three bits keeps rising values on the grid that 5-bit colours use. At
        // speed 0 the level is 39, and a channel of 10 goes to 23, 31 and 39; the test within 8 of
        // the goal makes the last step land exactly on it.
        case 1: v = (p + 8) | 7; if (v > level - 8) v = level; break;
        case 2: v = p + level; if (v > 247) v = 255; break;
        // From 248 up the result snaps to 255, as op 5 snaps anything below 8 to 0, so both end on
        // a pure extreme.
        case 3: v = p - 8; if (v < r + 8) v = r; break;
        case 4: v = p - 8; if (v < level + 8) v = level; break;
        case 5: v = p - level; if (v < 8) v = 0; break;
        case 6: v = (p + 8) | 7; if (v > r - 8) v = r; break;
        case 7: v = r; break;
        default: v = 0; break;
        }
        colour[ch] = Clamp8(v);
    }
}

// The counterpart of GfxColourStep for tints, whose deltas are signed and mean "no change" at 0.
// Op 1 rises to a positive level, 4 falls to a negative one, 3 and 6 lead back to 0, and 2 and 5
// set a level at once. Unlike the colour step, an unknown op leaves the delta as it was.
void GfxTintStep(int16_t* deltas, int op, int mask, int speed, int extra) {
    if (!deltas) return;
    // The extra step may come from the program data as it stands: summed in 64 bits, any
    // size of it only moves a delta to its limit.
    const int64_t x = extra;
    const int s = kStep[speed & 3];
    int level = 0;
    if (op == 1 || op == 3) level = (8 * s) | 7;
    else if (op == 4 || op == 6 || op == 7) level = -((8 * s) | 7);
    else if (op == 2) level = 8 * (s & 31) + 32;
    else if (op == 5) level = 8 * (~s & 31) + 32;
    for (int ch = 0; ch < 3; ++ch) {
        if (!((mask >> (2 - ch)) & 1)) continue;
        const int64_t d = deltas[ch];
        int64_t v = d;
        switch (op) {
        // At speed 0 and no extra step the level is 39, so a delta goes 0, 8, 16, 24 and then
        // straight to 39, since 32 is already within 8 of it.
        case 1: v = d + 8 + x; if (v > level - x - 8) v = level; break;
        case 2: v = x + level; if (v > 247) v = 255; break;
        case 3: v = d - x - 8; if (v < x + 8) v = 0; break;
        case 4: v = d - x - 8; if (v < level + x + 8) v = level; break;
        case 5: v = -(x + level); if (v < -247) v = -255; break;
        case 6: v = d + 8 + x; if (v > -8 - x) v = 0; break;
        case 7: v = 0; break;
        default: break;
        }
        deltas[ch] = static_cast<int16_t>(std::clamp<int64_t>(v, -255, 255));
    }
}

// Weighs the reference and writes the grey to the channels whose mode bit is set, clearing the
// others. A reference of (200, 100, 50) gives 60 + 60 + 5 = 125, so mode 7 yields plain grey and
// mode 3 yields (125, 125, 0). Modes 0 and out of range yield black.
void GfxGreyColour(uint8_t* colour, const uint8_t* reference, int mode) {
    if (!colour || !reference) return;
    const uint8_t grey = static_cast<uint8_t>(0.6 * reference[1] + 0.3 * reference[0] + 0.1 * reference[2]);
    if (mode < 0 || mode > 7) {
        colour[0] = colour[1] = colour[2] = 0;
        return;
    }
    colour[0] = (mode & 1) ? grey : 0;
    colour[1] = (mode & 2) ? grey : 0;
    colour[2] = (mode & 4) ? grey : 0;
}

// Decodes two colour math bytes. In the second, the low five bits are the strength and bits 0x20,
// 0x40 and 0x80 pick red, green and blue; in the first, 0x40 halves the strength and 0x80 selects
// kind 2 over kind 1. Values 0x40 and 0x2F give red 15/31/2, about 0.24. With no channel or no
// strength the kind is -1. Null outputs are skipped.
void GfxGetFixedColour(int* kind, float* red, float* green, float* blue) {
    const int control = GfxGetColourMathA(), fixed = GfxGetColourMathB();
    float value = (fixed & 31) / 31.0f;
    if (control & 0x40) value /= 2;
    const bool any = (fixed & 0xE0) != 0 && (fixed & 31) != 0;
    if (kind) *kind = any ? ((control & 0x80) ? 2 : 1) : -1;
    if (red) *red = any && (fixed & 0x20) ? value : 0;
    if (green) *green = any && (fixed & 0x40) ? value : 0;
    if (blue) *blue = any && (fixed & 0x80) ? value : 0;
}

// Takes commands until the queue is empty and applies them in order, so later ones build on
// earlier results. Returns 1 if there was any command, even one that had no effect.
int GfxRunFieldPaletteQueue(uint8_t* working, uint8_t* effect, uint8_t* saved) {
    bool took = false;
    PaletteCommand cmd;
    const Palettes p{working, effect, saved};
    while (GfxTakePaletteCommand(GfxFieldPaletteQueue(), cmd)) {
        took = true;
        // Commands are still taken off the queue without palettes; otherwise they would pile up
        // and run late.
        if (!working || !saved) continue;
        const int op = cmd.param.bytes[0], mask = cmd.param.bytes[1], speed = cmd.param.bytes[2];
        switch (cmd.type) {
        case 1:
            if (IsPaletteEffectMap(cmd)) {
                for (int h = 0; h < 8; ++h) {
                    // The range starts at 1, so colour 0 of the field rows keeps its value, while
                    // slot 151 below is stepped from colour 0.
                    StepRange(working + h * kRow, saved + h * kRow, 1, 255, op, mask, speed);
                    if (effect) StepRange(effect + h * kRow, p.savedPicture(), 1, 255, op, mask, speed);
                }
                if (const TextureSlot* s = Slot151()) StepSlotRange(s, 0, 255, op, mask, speed);
                MarkAll();
            } else {
                FieldTint& t = GfxScreenTint();
                // The previous deltas have to be saved before the step overwrites them.
                std::memcpy(GfxScreenTintPrevious(), t.delta, sizeof t.delta);
                GfxTintStep(t.delta, op, mask, speed, 0);
                t.on = t.delta[0] || t.delta[1] || t.delta[2];
                if (t.on) SetTintFromDeltas(t);
            }
            break;
        case 2:
            if (const PaletteProgram* prog = FindProgram(cmd)) RunProgram(*prog, cmd, p);
            break;
        case 3: GreyOut(cmd, p); break;
        case 4: LoadPalette(cmd, p); break;
        default: break;
        }
    }
    // Runs even when no command was waiting, because the fixed colour and the event flash can
    // change without one.
    UpdateFixedColour();
    return took ? 1 : 0;
}

// Steps whole working palettes toward their base colours, in the sheet slots that have both and in
// the cached character palettes.
void GfxApplySheetPaletteEffect(int op, int mask, int speed) {
    for (int slot = kFirstSheetSlot; slot <= kLastSheetSlot; ++slot) {
        TextureSlot* s = GfxGetTextureSlot(slot);
        if (!s->pixels || !s->workingPalette) continue;
        StepSlotRange(s, 0, 255, op, mask, speed);
        GfxMarkSheetDirty(slot);
    }
    for (int i = 0; i < kCachedCharacterCount; ++i)
        StepRange(GfxCachedCharacterPalette(i, false), GfxCachedCharacterPalette(i, true), 0, 255, op, mask, speed);
}

// Like the whole-sheet effect, but for the groups in first to last, with last exclusive and 0
// meaning 128, the end of group 7. A range of 20 to 24 steps colours 4 to 7 in group 1; 16 to 32
// covers the group exactly and steps all 256 colours.
void GfxApplySheetPaletteRangeEffect(int op, int mask, int speed, int first, int last) {
    if (last == 0) last = 128;
    const int g0 = first / 16, g1 = (last - 1) / 16;
    const bool single = g0 == g1;
    for (int g = g0; g <= g1 && g < 8; ++g) {
        int from, to;
        // Two single-value ranges stand for other colours than their own number: value 6 of a
        // group means colours 3 to 6, and value 5 means colour 1.
        if (single && (first & 15) == 6 && (last & 15) == 7) from = 3, to = 6;
        else if (single && (first & 15) == 5 && (last & 15) == 6) from = to = 1;
        else {
            from = g == g0 ? (first & 15) : 0;
            to = single && (last & 15) != 0 ? ((last - 1) & 15) : 255;
        }
        for (int n = 0; TextureSlot* s = GfxFindSheetByState(g, n); ++n) {
            if (!s->pixels || !s->workingPalette) continue;
            StepSlotRange(s, from, to, op, mask, speed);
            GfxMarkSheetDirty(s->number);
        }
        if (g == 7)
            StepRange(GfxCachedCharacterPalette(14, false), GfxCachedCharacterPalette(14, true), 0, 255, op, mask,
                      speed);
    }
}

// Returns the map to its saved colours and ends running effects: each effect row gets the picture
// palette, the overlays go back to their starting state and the grey counter is rearmed. Needs a
// filled saved block, which GfxSaveMapPalettes provides.
void GfxResetMapPalettes(uint8_t* working, uint8_t* effect, uint8_t* saved) {
    if (working && saved) std::memcpy(working, saved, 16 * kRow);
    if (effect && saved)
        for (int i = 0; i < 16; ++i) std::memcpy(effect + i * kRow, saved + 16 * kRow, kRow);
    std::memcpy(g_overlay.a, kColourADefault, 4);
    g_overlay.b[3] = 0;
    g_colourC[0] = g_colourC[1] = g_colourC[2] = 255;
    g_colourC[3] = 0;
    g_greyCounter = 0;
    MarkAll();
}

// Takes the present working palettes as the new reference for later steps and resets. Call it
// before effects alter them, or the altered colours become the ones that effects return to.
void GfxSaveMapPalettes() {
    FieldAtlas& atlas = GfxGetFieldAtlas();
    uint8_t* working = GfxFieldWorkingPalettes();
    if (!working || !atlas.savedPalettes || !atlas.effectPalettes) return;
    std::memcpy(atlas.savedPalettes, working, 16 * kRow);
    // Without a picture palette the 17th saved row and the effect rows keep what they held.
    if (const uint8_t* picture = GfxMapPicturePalette()) {
        std::memcpy(atlas.savedPalettes + 16 * kRow, picture, kRow);
        for (int i = 0; i < 16; ++i) std::memcpy(atlas.effectPalettes + i * kRow, picture, kRow);
    }
}

void GfxResetOverlayColourA() { std::memcpy(g_overlay.a, kColourADefault, 4); }

uint8_t* GfxGetOverlayColours() { return reinterpret_cast<uint8_t*>(&g_overlay); }

void GfxGreySheetsByParam(int first, int last) {
    for (int g = first / 16; g <= (last - 2) / 16; ++g) {
        if (g == 7) {
            uint8_t* pal = GfxCachedCharacterPalette(14, false);
            for (int i = 0; i < 256; ++i) {
                uint8_t* c = pal + 4 * i;
                const uint8_t grey = static_cast<uint8_t>(0.3 * c[0] + 0.6 * c[1] + 0.1 * c[2]);
                c[0] = c[1] = grey;
                c[2] = 0;
            }
        }
        if (g < 8) continue;
        for (int n = 0; TextureSlot* s = GfxFindSheetByParam(g - 8, n); ++n) {
            for (int i = 0; i < 256; ++i) {
                uint8_t* c = s->workingPalette + 4 * i;
                const uint8_t grey = static_cast<uint8_t>(0.3 * c[0] + 0.6 * c[1] + 0.1 * c[2]);
                c[0] = c[1] = grey;
                c[2] = 0;
            }
            GfxMarkSheetDirty(s->number);
        }
    }
}

// With a working palette, the grey is derived from the base colours and the pixels stay intact.
// Without one, the pixels themselves are rewritten in place.
void GfxGreySlotPalette(int slot) {
    TextureSlot* s = GfxGetTextureSlot(slot);
    if (!s || !s->pixels) return;
    auto grey = [](uint8_t* out, const uint8_t* in) {
        const uint8_t g = static_cast<uint8_t>(0.3 * in[0] + 0.6 * in[1] + 0.1 * in[2]);
        out[0] = out[1] = g;
        out[2] = 0;
    };
    if (s->workingPalette) {
        // Only the entries that the block really holds are rebuilt.
        for (int i = 0; i < BaseEntries(s); ++i) grey(s->workingPalette + 4 * i, s->pixels + 4 * i);
        return;
    }
    const size_t count = size_t(s->width) * s->height;
    // A block smaller than width times height at 4 bytes a pixel is left alone, as the loop would
    // run past its end.
    if (count * 4 > s->blockSize) return;
    for (size_t i = 0; i < count; ++i) grey(s->pixels + 4 * i, s->pixels + 4 * i);
}

// The grey is computed before anything is written, so out and in may be the same buffer. Alpha
// bytes in out are not written.
void GfxGreyColours(uint8_t* out, const uint8_t* in, int count) {
    if (!out || !in) return;
    for (int i = 0; i < count; ++i) {
        const uint8_t g = static_cast<uint8_t>(0.3 * in[4 * i] + 0.6 * in[4 * i + 1] + 0.1 * in[4 * i + 2]);
        out[4 * i] = out[4 * i + 1] = out[4 * i + 2] = g;
    }
}

int GfxIsMonochrome() { return wram::kMonochrome.Get() != 0 ? 1 : 0; }

}  // extern "C"

extern "C" {
// Starts at 0, which selects palette entry 0 until a map sets its own offset.
int32_t BackdropColourOffset = 0;
}

void GfxSetEventFlashColourSink(void (*sink)(const uint8_t* rgb)) { g_eventFlashColourSink = sink; }
