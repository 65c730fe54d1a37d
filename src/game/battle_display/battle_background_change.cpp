// Changes of the battle background while a battle runs: the slide to the next background
// (display command 18), with the layer scrolled and, for some backgrounds, the music
// changed; and the fade change that darkens the background's colours, replaces it and
// brings the colours back. With them, three small routines the display commands share.
#include <cstdint>

#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_data.h"
#include "game/battle_display/battle_screen_setup.h"
#include "game/battle_display/battle_window_shapes.h"
#include "game/battle_display/party_battle_figures.h"
#include "game/worldmap/worldmap_graphics.h"
#include "machine/bios.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "render/battle_bg.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/sound.h"

namespace {

// The current tile map (VRAM word 0x4C00) is kept at 0x3400, shown above the incoming one
// while the layer scrolls.
constexpr uint32_t kMapBlock = 0x4C;
constexpr uint32_t kKeptMapBlock = 0x34;
constexpr uint8_t kTwoMapsAt3400 = 0x36;
constexpr uint8_t kOneMapAt4C00 = 0x4C;
constexpr uint8_t kLayersKept = 0x13;
constexpr uint8_t kBattleLayersRest = 0x17;

// Backgrounds with music of their own, and where the last one changes it again.
constexpr uint8_t kFirstMusicBackground = 0x34;
constexpr uint8_t kSecondMusicBackground = 0x35;
constexpr uint8_t kLastMusicBackground = 0x36;
constexpr uint16_t kScrollStartFrom34 = 0xFFE8;
constexpr uint16_t kSecondSongScroll = 0xFFE0;
constexpr uint8_t kMusicCommand = 0x10;
constexpr uint8_t kFirstSong = 0x5A;
constexpr uint8_t kSecondSong = 0x5B;
constexpr uint8_t kMusicParameter = 0xFF;
constexpr uint8_t kFramesAPass = 8;

constexpr EmuByte kSoundPortRequest{0x02000097};
constexpr EmuByte kShadowLayerCopy{0x02008965};
constexpr EmuByte kOpeningDone{0x0200EBE4};

// Fade change: the darkening parameters of the background rows.
constexpr EmuByte kFadeRed{0x02000014}, kFadeGreen{0x02000016}, kFadeBlue{0x02000018};
constexpr uint8_t kDarkestLevel = 30;

// The figure tables' reset value.
constexpr uint16_t kFigureTableValue = 0x0202;
constexpr uint8_t kFigureTableByte = 0x10;

void PlaySong(uint8_t song) {
    wram::kSoundCommand.Set(kMusicCommand);
    wram::kSoundArgument1.Set(song);
    wram::kSoundArgument2.Set(kMusicParameter);
    emu::CallNative(EmuPostSoundCommand);
}

void CallWithNumber(void (*routine)(), uint8_t number) {
    emu::Put<8>(emu::kA, number);
    routine();
}

void FadeStep(uint8_t level) {
    kFadeRed.Set(level);
    kFadeGreen.Set(level);
    kFadeBlue.Set(level);
    BAnimBlendSpritePalettes();
    BGfxWaitFrame();
}

}  // namespace

extern "C" {

void BGfxChangeBackground() {
    wram::kBMenuCommandCounter.Set(0);
    const uint8_t number = static_cast<uint8_t>(wram::kBattleLand.Get() + 1);
    wram::kBattleLand.Set(number);
    EmuCopyVramBlock(kMapBlock, kKeptMapBlock);
    wram::kBtlShadowBg2Map.Set(kTwoMapsAt3400);
    wram::kPartyPresent.Set(0);
    wram::kArrangementShown.Set(0);
    wram::kBtlShadowMainLayers.Set(wram::kBtlShadowMainLayers.Get() & kLayersKept);
    if (number == kFirstMusicBackground || number == kSecondMusicBackground) PlaySong(kFirstSong);

    emu::Push<8>(number);
    CallWithNumber(BGfxLoadIncomingBackground, number);
    BGfxWaitFrame();
    const uint16_t scrollStart = number == kFirstMusicBackground ? kScrollStartFrom34 : 0;
    emu::Put<16>(emu::kX, scrollStart);
    GfxSlideBattleBgToNext();
    wram::kBtlBackScrollY.Set(scrollStart);
    kSoundPortRequest.Set(kSoundPortRequest.Get() + 1);

    // The slide ends when the renderer says so, however far the scroll has counted.
    do {
        emu::Put<8>(emu::kA, kFramesAPass);
        BFxWaitFrames();
        if (number == kLastMusicBackground && wram::kBtlBackScrollY.Get() == kSecondSongScroll) {
            wram::kBattleSoundRequestHold.Set(wram::kBattleSoundRequestHold.Get() + 1);
            PlaySong(kSecondSong);
            wram::kBattleSoundRequestHold.Set(0);
        }
        wram::kBtlBackScrollY.Set(wram::kBtlBackScrollY.Get() - 1);
    } while (GfxIsBattleBgSlideDone() == 0);
    wram::kBtlBackScrollX.Low().Set(0);

    CallWithNumber(BGfxReloadBackgroundAlt, static_cast<uint8_t>(emu::PullRaw<8>()));
    emu::Push<8>(number);
    BGfxWaitFrame();
    BGfxIdleHook();
    wram::kBtlShadowBg2Map.Set(kOneMapAt4C00);
    wram::kBtlBackScrollY.Set(0);
    BGfxWaitFrame();
    CallWithNumber(BGfxReloadBackground, static_cast<uint8_t>(emu::PullRaw<8>()));
    BGfxIdleHook();

    BGfxRebuildStageScreen();
    BGfxResetFigureTables();
    emu::Put<16>(emu::kA, 0);
    BGfxClearFigureFirstBytes();
    BGfxFadeInPartyPalettes();
    kShadowLayerCopy.Set(kBattleLayersRest);
    wram::kBtlShadowMainLayers.Set(kLayersKept);
    kOpeningDone.Set(0);
    wram::kStatusRowsForAll.Set(0);
    wram::kBattleBgShake.Set(0);
    GfxSetBattleBgShake(wram::kBattleBgShake.Get());
    wram::kBattleHoldByte.Set(0);
    if (number == kLastMusicBackground) {
        wram::kMonsterDisplayMask.Set(wram::kMonsterBitSetB.Low().Get() ^ 0xFF);
        wram::kSpecialFormation.Set(0);
    }
}

void BGfxFadeChangeBackground() {
    const uint8_t number = static_cast<uint8_t>(emu::Get<8>(emu::kA));
    emu::Push<8>(number);
    BFxCopyBattlePalette();
    for (int level = 0; level <= kDarkestLevel; level += 2) FadeStep(static_cast<uint8_t>(level));
    // The reload still sees the old number (the variant byte it sets follows that one).
    CallWithNumber(BGfxReloadBackground, static_cast<uint8_t>(emu::PullRaw<8>()));
    wram::kBattleLand.Set(number);
    GfxRebuildBattleBg(number);
    wram::kBtlBackScrollX.Set(0);
    wram::kBtlBackScrollY.Set(0);
    for (int level = kDarkestLevel; level > 0; level -= 2) FadeStep(static_cast<uint8_t>(level));
}

void BGfxFadeChangeBackgroundEntry() { BGfxFadeChangeBackground(); }

void BGfxIdleHook() { emu::CallNative(EmptyFunction); }

void BGfxResetFigureTables() {
    emu::Put<16>(emu::kX, kFigureTableValue);
    EmuMapWrite16(0x02000010, kFigureTableValue);
    emu::Put<8>(emu::kA, kFigureTableByte);
    BAnimInitFigureTables();
}

void BGfxReloadMonstersWithDrop() {
    BGfxSetUpFormationLayout();
    BGfxLoadMonsterImages();
    BGfxPlayPictureDrop();
}

}  // extern "C"
