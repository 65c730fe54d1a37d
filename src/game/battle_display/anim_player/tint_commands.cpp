// The 24 tint commands: each sets or steps the tint record of one of six colour groups,
// rebuilds the group's colours from the base palette (brightened or darkened by the record)
// and hands the same levels to the pictures the renderer draws for those colours: the large
// monster picture or an effect layer, the battle background, the party figures, the monster
// pictures and the battle sprites of four palettes.
#include <algorithm>
#include <cstdint>

#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_player/colour_tint.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/wram.h"
#include "native/flb_effects.h"
#include "native/monster_tints.h"
#include "render/battle_bg.h"
#include "render/char_sheets.h"
#include "render/monster_effects.h"
#include "render/monster_image.h"
#include "wram/battle.h"

using namespace colour_tint;

namespace {

struct Levels {
    int r, g, b;
};

// The levels the last palette routine prepared.
Levels Prepared() {
    return {kPreparedRed.Get(), kPreparedGreen.Get() >> kGreenShift, kPreparedBlue.Get() >> kBlueShift};
}

constexpr int kScale = 8;        // a level of 0-31 as a colour value of 0-248
constexpr int kOpaque = 255;
constexpr int kShadeTop = 246;   // the darkening alpha of no tint
constexpr uint32_t kAmountWords[3] = {kPreparedRed.address, kPreparedGreen.address, kPreparedBlue.address};

// The monster picture's state in which it shows a group's colours.
constexpr int kPictureOfGroup0 = 64;
constexpr int kPictureOfGroup2 = 8;
constexpr int kPictureOfGroup3 = 1;
// The effect layers that show them otherwise.
constexpr int kLayerOfGroup0 = 2;
constexpr int kLayerOfGroup2 = 1;
constexpr int kLayerOfGroup3 = 0;

// The record of group n.
uint32_t RecordOf(uint32_t group) { return (wram::kAnimTintLevels + 3 * group) & 0xFFFF; }

enum class Record { kSet, kStep };
enum class Palette { kBrighten, kDarken };

void ChangeRecord(uint32_t group, Record how) {
    emu::Put<16>(emu::kX, RecordOf(group));
    if (how == Record::kSet)
        BAnimSetTint();
    else
        BAnimStepTint();
}

// One run of colours rebuilt from the base palette.
void Rebuild(uint32_t offset, uint32_t count, Palette how) {
    kFirstColour.Set(offset);
    kColourCount.Low().Set(count);
    if (how == Palette::kBrighten)
        BAnimBrightenPalette();
    else
        BAnimBlendPalette();
}

// The large monster picture when it is in the state that shows these colours, else the
// effect layer.
void TintPictureOrLayer(int pictureState, int layer, Palette how) {
    const Levels l = Prepared();
    const bool picture = GfxGetMonsterImageState() == pictureState;
    if (how == Palette::kBrighten) {
        if (picture)
            GfxBrightenMonsterImage(l.r, l.g, l.b);
        else
            GfxSetFlbEffectLayerLight(layer, l.r, l.g, l.b);
    } else {
        if (picture)
            GfxDarkenMonsterImage(l.r, l.g, l.b);
        else
            GfxSetFlbEffectLayerShade(layer, l.r, l.g, l.b);
    }
}

void Group0(Palette how) {
    Rebuild(0x20, 16, how);
    TintPictureOrLayer(kPictureOfGroup0, kLayerOfGroup0, how);
}

void Group1(Palette how) {
    if (how == Palette::kDarken) {
        BAnimBlendSpritePalettes();
        return;
    }
    Rebuild(0xA0, 48, how);
    const Levels l = Prepared();
    GfxSetBattleBgAddColour(kScale * l.r, kScale * l.g, kScale * l.b);
}

void Group2(Palette how) {
    Rebuild(0x60, 16, how);
    TintPictureOrLayer(kPictureOfGroup2, kLayerOfGroup2, how);
    if (how == Palette::kBrighten) {
        const Levels l = Prepared();
        GfxSetSheetAnimationColor(l.r, l.g, l.b);
        emu::CallNative([] { NBtlTintTarget(kAmountWords[0], kAmountWords[1], kAmountWords[2]); });
        Rebuild(0x80, 8, how);
        return;
    }
    Rebuild(0x80, 8, how);
    emu::CallNative([] { NBtlFadeTarget(kAmountWords[0], kAmountWords[1], kAmountWords[2]); });
}

void Group3(Palette how) {
    Rebuild(0x160, 16, how);
    TintPictureOrLayer(kPictureOfGroup3, kLayerOfGroup3, how);
}

void Group4(Palette how) {
    Rebuild(0x100, 48, how);
    if (how == Palette::kBrighten) {
        emu::CallNative([] { NBtlTintAllMonsters(kAmountWords[0], kAmountWords[1], kAmountWords[2]); });
        return;
    }
    const Levels l = Prepared();
    GfxTintMonsterImages(kScale * l.r, kScale * l.g, kScale * l.b);
}

// The four sprite palettes 4-7, colours 192-255: brightening takes all 16 colours of each,
// darkening only the first 12.
void Group5(Palette how) {
    constexpr int kFirstSpritePalette = 4;
    for (int n = 0; n < 4; ++n) {
        const uint32_t offset = 0x180 + 0x20 * static_cast<uint32_t>(n);
        Rebuild(offset, how == Palette::kBrighten ? 16 : 12, how);
        const Levels l = Prepared();
        const int palette = kFirstSpritePalette + n;
        if (how == Palette::kBrighten) {
            GfxSetSheetAddColorByParam(palette, kScale * l.r, kScale * l.g, kScale * l.b, kOpaque);
        } else {
            const int alpha = std::max(0, kShadeTop - (kScale * l.r + kScale * l.g + kScale * l.b) / 3);
            GfxSetSheetTintColorByParam(palette, kOpaque - kScale * l.r, kOpaque - kScale * l.g, kOpaque - kScale * l.b,
                                        alpha);
        }
    }
}

constexpr void (*kGroups[6])(Palette) = {Group0, Group1, Group2, Group3, Group4, Group5};

void Tint(uint32_t group, Record record, Palette palette) {
    ChangeRecord(group, record);
    kGroups[group](palette);
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
}

constexpr Record kSet = Record::kSet;
constexpr Record kStep = Record::kStep;
constexpr Palette kUp = Palette::kBrighten;
constexpr Palette kDown = Palette::kDarken;

}  // namespace

extern "C" {
void BAnimCommandAA() { Tint(0, kSet, kDown); }
void BAnimCommandAB() { Tint(0, kSet, kUp); }
void BAnimCommandAF() { Tint(1, kSet, kDown); }
void BAnimCommandB0() { Tint(1, kSet, kUp); }
void BAnimCommandB1() { Tint(3, kSet, kDown); }
void BAnimCommandB2() { Tint(3, kSet, kUp); }
void BAnimCommandB3() { Tint(0, kStep, kUp); }
void BAnimCommandB4() { Tint(0, kStep, kDown); }
void BAnimCommandB5() { Tint(1, kStep, kUp); }
void BAnimCommandB6() { Tint(1, kStep, kDown); }
void BAnimCommandB7() { Tint(3, kStep, kUp); }
void BAnimCommandB8() { Tint(3, kStep, kDown); }
void BAnimCommandB9() { Tint(4, kSet, kDown); }
void BAnimCommandBA() { Tint(4, kSet, kUp); }
void BAnimCommandBB() { Tint(4, kStep, kUp); }
void BAnimCommandBC() { Tint(4, kStep, kDown); }
void BAnimCommandCC() { Tint(2, kSet, kDown); }
void BAnimCommandCD() { Tint(2, kSet, kUp); }
void BAnimCommandCE() { Tint(2, kStep, kUp); }
void BAnimCommandCF() { Tint(2, kStep, kDown); }
void BAnimCommandFB() { Tint(5, kSet, kDown); }
void BAnimCommandFC() { Tint(5, kSet, kUp); }
void BAnimCommandFD() { Tint(5, kStep, kUp); }
void BAnimCommandFE() { Tint(5, kStep, kDown); }
}  // extern "C"
