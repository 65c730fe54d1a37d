// The title-logo presentation and its sprite object classes.
#include "menus/title_logo.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "store/achievements.h"
#include "store/buttons.h"
#include "store/virtual_pad.h"
#include "machine/bios.h"
#include "machine/memory_map.h"
#include "menus/menu_runners.h"
#include "render/fade_controls.h"
#include "render/opening_layers.h"
#include "screens/field_win.h"
#include "screens/screen_factories.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"

extern "C" {
uint8_t MenuTitleResult = 0;
}

namespace {

constexpr uint32_t kVramBytes = 96 * 1024;
constexpr uint32_t kObjVram = 0x10000;
constexpr uint32_t kSetBTileOffset = 0x12800;
constexpr uint32_t kCursorTileOffset = 0x17400;  // sprite tile 928
constexpr int kCursorTileBase = 928;
constexpr int kCursorBank = 15;
constexpr int kTimeOutFrames = 6160;
constexpr int kGraceFrames = 32;
constexpr uint32_t kFadeWaitLimit = 600;
constexpr int kTitleMusic = 1;
constexpr int kChannels = 7;
constexpr uint32_t kPausedBit = 0x80000000u;
constexpr int kMoveSound = 356;
constexpr int kGroups = 3;

// First frame of each cursor kind.
constexpr uint8_t kFirstFrameOfKind[26] = {0,  3,  5,  10, 6,  8,  12, 14, 16, 18, 20, 24, 28,
                                           37, 46, 50, 54, 55, 56, 57, 59, 62, 65, 66, 67, 11};

constexpr cReg16SetTask::Record kTitleRegisters[12] = {
    {0x04000000, 0x1140}, {0x04000008, 0x008D}, {0x0400000A, 0x0808}, {0x0400000C, 0x1F0A},
    {0x04000010, 0},      {0x04000012, 0},      {0x04000014, 0},      {0x04000016, 0},
    {0x04000018, 0},      {0x0400001A, 0},      {0x04000050, 0x1500}, {0x04000052, 0x1F00},
};

MenuTitleGraphics g_graphics = {};

// A resource bound to exactly its given bytes: registered resources lie in storage of
// their own, not in storage whose end the resources can find by themselves.
void Bind(cIsResource& resource, const void* data, uint32_t bytes) {
    resource.Load(nullptr);
    resource.data = bytes != 0 ? static_cast<const uint8_t*>(data) : nullptr;
    resource.dataBytes = resource.data != nullptr ? bytes : 0;
}
void Bind(cIsResource& resource, const MenuTitleResource& from) { Bind(resource, from.data, from.bytes); }

// All of video memory, by one BIOS fill with raw addresses from a zero arena word.
void ClearVram() {
    static const uint32_t zero = EmuArenaAlloc(4, 4);
    MenuHostCpuSet(zero, EmuHostAddress(EmuMemory::Vram()), (kVramBytes / 4) | kEmuCpuSetFill | kEmuCpuSet32);
}

// Copies into emulated memory at most what the region holds from `offset` on.
void CopyInto(uint8_t* region, uint32_t regionBytes, uint32_t offset, const uint8_t* from, uint32_t bytes) {
    if (from == nullptr || offset >= regionBytes) return;
    std::memcpy(region + offset, from, std::min(bytes, regionBytes - offset));
}

// Colours of a palette resource into a 512-colour palette from colour `first`.
void CopyColours(uint16_t* palette, int first, const cAcl& colours) {
    if (colours.data == nullptr) return;
    const uint32_t room = static_cast<uint32_t>(512 - first) * 2;
    std::memcpy(palette + first, colours.data + 8, std::min(colours.GetSize(0), room));
}

}  // namespace

bool MenuSetTitleGraphics(const MenuTitleGraphics* graphics) {
    MenuTitleGraphics copy = graphics != nullptr ? *graphics : MenuTitleGraphics{};
    MenuTitleResource* resources[] = {&copy.setATiles[0],   &copy.setATiles[1], &copy.setAPalettes[0],
                                      &copy.setAPalettes[1], &copy.setBTiles,   &copy.cursorTiles,
                                      &copy.cursorPalette,   &copy.cursorFrames};
    // Each resource from a word boundary, as the 32-bit transfers read it.
    const auto rounded = [](uint32_t bytes) { return (uint64_t{bytes} + 3) & ~uint64_t{3}; };
    uint64_t total = 0;
    for (const MenuTitleResource* r : resources)
        if (r->data != nullptr) total += rounded(r->bytes);
    // A block of its own, taken before the one in use is given back: a resource given
    // from the block in use is copied before anything overwrites it, and when no block can
    // be had the title keeps its graphics.
    uint8_t* const storage = total == 0 ? nullptr
                             : total <= UINT32_MAX ? MenuProgramStorageTake(static_cast<uint32_t>(total))
                                                   : nullptr;
    if (total != 0 && storage == nullptr) {
        std::fprintf(stderr, "[menu] no storage for %llu bytes of title graphics; the title keeps its graphics\n",
                     static_cast<unsigned long long>(total));
        return false;
    }
    uint64_t at = 0;
    for (MenuTitleResource* r : resources) {
        if (r->data == nullptr || r->bytes == 0) {
            *r = {};
            continue;
        }
        std::memcpy(storage + at, r->data, r->bytes);
        r->data = storage + at;
        at += rounded(r->bytes);
    }
    static uint8_t* inUse = nullptr;
    MenuProgramStorageGive(inUse);
    inUse = storage;
    g_graphics = copy;
    return true;
}

// ---- sprite objects ---------------------------------------------------------------------

void cObjPack::Setup(const void* frameList, int frame, uint32_t frameListBytes) {
    if (frameListBytes == cIsCharacter::kToStorageEnd)
        frames.Load(frameList);
    else
        Bind(frames, frameList, frameListBytes);
    object.sprites = frames.data != nullptr ? frames.GetFrame(frame) : nullptr;
    object.x = object.y = 0;
    object.affineOffset = 0;
    object.paletteOffset = kCursorBank;
    object.tileBase = kCursorTileBase;
    object.objFlags = 0;
}

void cObjPack::Play(int, int loop, int) {
    if (loop != 0)
        PlayLoop();
    else
        PlayOnce();
}

const OamObject* cObjPack::GetOamObject() {
    animation.Advance();
    if (frames.data != nullptr) object.sprites = frames.GetFrame(animation.GetFrame());
    return &object;
}

const OamObject* cCommonObj::GetOamObject() {
    if (IsPinned() && frames.data != nullptr && kind < 26) object.sprites = frames.GetFrame(kFirstFrameOfKind[kind]);
    if (blink == 0) return &object;
    blinkPhase ^= 1;
    return blinkPhase == 1 ? &object : nullptr;
}

void cCommonObj::SetKind(int k) {
    // A cursor without frames shows none (0 would bind the frame list to its storage's end).
    const MenuTitleResource& list = g_graphics.cursorFrames;
    Setup(list.bytes != 0 ? list.data : nullptr, k >= 0 && k < 26 ? kFirstFrameOfKind[k] : 0, list.bytes);
    SetPaletteOffset(kCursorBank);
    SetTileBase(kCursorTileBase);
    kind = static_cast<uint8_t>(k);
}

void cCommonObj::LoadGraphics(uint16_t* targetPalette) {
    Bind(tiles, g_graphics.cursorTiles);
    Bind(palette, g_graphics.cursorPalette);
    if (tiles.data != nullptr) CopyInto(EmuMemory::Vram(), kVramBytes, kCursorTileOffset, tiles.data + 8, tiles.GetSize(0));
    if (palette.data == nullptr) return;
    if (targetPalette != nullptr)
        CopyColours(targetPalette, 496, palette);
    else
        CopyInto(EmuMemory::Palette(), 1024, 0x3E0, palette.data + 8, palette.GetSize(0));
}

// ---- the presentation -------------------------------------------------------------------

cQX7TitleLogo::cQX7TitleLogo() = default;
cQX7TitleLogo::~cQX7TitleLogo() = default;

void cQX7TitleLogo::Init() {
    ClearVram();
    std::memset(EmuMemory::Vram(), 0, 64 * 1024);
    std::memset(EmuMemory::Palette(), 0, 512);

    // Tile uploads at the first blank: set A's two sets one after the other from the
    // first sprite tile, set B's further on.
    uint32_t at = kObjVram;
    for (int i = 0; i < 2; ++i) {
        Bind(setATiles[i], g_graphics.setATiles[i]);
        Bind(setAPalettes[i], g_graphics.setAPalettes[i]);
        if (setATiles[i].data == nullptr) continue;
        const uint32_t bytes = std::min(setATiles[i].GetSize(0), kVramBytes - std::min(at, kVramBytes));
        setAUploads[i].Set(EmuMemory::Vram() + at, setATiles[i].data + 8, bytes);
        tasks.Append(&setAUploads[i]);
        at += setATiles[i].GetSize(0);
    }
    Bind(setBTiles, g_graphics.setBTiles);
    if (setBTiles.data != nullptr) {
        setBUpload.Set(EmuMemory::Vram() + kSetBTileOffset, setBTiles.data + 8,
                       std::min(setBTiles.GetSize(0), kVramBytes - kSetBTileOffset));
        tasks.Append(&setBUpload);
    }

    cursor.LoadGraphics(targetPalette);
    cursor.SetKind(10);
    cursor.SetX(74);
    cursor.SetY(115);
    cursor.Unpin();

    CopyColours(targetPalette, 256, setAPalettes[0]);
    CopyColours(targetPalette, 272, setAPalettes[1]);

    regTask.records = kTitleRegisters;
    regTask.count = 12;
    tasks.Append(&regTask);

    StartMusic();

    UiTitleOpen();
    UiFieldWinClose();
    UiTitleCornerSetButton(0, 0);
    GfxDisableTapToAdvance();
    GfxClearOpeningFromTitle();
    GfxUnfreezeScreen();
    fadeInStep = 0;
    if (GfxIsBlackStartPending() != 0) {
        fadeInStep = 1;
        GfxEnableFadeLayer();
        GfxDisableBrightnessOverlay();
        GfxSetFadeColor(0, 0, 0, 1.0f);
    }
    AppAckMenuRequest(0);
}

void cQX7TitleLogo::StartMusic() {
    SoundChannel* music = SndGetChannel(0);
    const SoundEntry* title = SndSoundEntryOf(kTitleMusic);
    if (music == nullptr) return;
    if ((music->state & kPausedBit) == 0 && title != nullptr && music->entry == title &&
        SndIsSoundPlaying(kTitleMusic) != 0) {
        // Back from a menu of the title: the music goes on, the rest stops.
        for (int c = 1; c < kChannels; ++c) SndPauseChannel(SndGetChannel(c));
        return;
    }
    SndPauseAllChannels();
    music->soundId = kTitleMusic;
    if (title != nullptr) SndPlayChannel(music, title);
    SndSetCurrentMusic(kTitleMusic);
    music->soundId = kTitleMusic;
    SndSetChannelVolume(music, 256);
}

void cQX7TitleLogo::NavigateGroups() {
    const ButtonState* buttons = AppGetButtonState();
    if (AppIsKeyInputMode() == 0) {
        // Any newly pressed direction (up, down, left, right) wakes the keys: this PC's
        // input driver reports no status to wait for.
        if (buttons != nullptr && (buttons->pressed & 0xF0u) != 0) AppSetKeyInputMode(1);
        return;
    }
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    if (groups == nullptr) return;
    const int g = groups->GetCurrentGroup();
    if (g == -1) {
        groups->SelectGroup(1, UiTitleGetChoice());
        return;
    }
    const bool left = buttons != nullptr && (buttons->repeat & kButtonLeft) != 0;
    const bool right = buttons != nullptr && (buttons->repeat & kButtonRight) != 0;
    if (!left && !right) return;
    int c = g;
    do {
        c = left ? (c == 0 ? kGroups - 1 : c - 1) : (c + 1 == kGroups ? 0 : c + 1);
    } while (c != g && groups->CountEnabledEntries(c) == 0);
    if (c == g) return;
    int cursorAt = groups->GetGroupCursor(c);
    if (cursorAt < 0) cursorAt = groups->FirstEnabledEntry(c);
    groups->SelectGroup(c, cursorAt);
    SndPlaySoundById(kMoveSound);
}

void cQX7TitleLogo::Decide() {
    const int s = UiTitleGetState();
    if (s < 1 || s > 3) {
        MenuTitleResult = 0;
        return;
    }
    static constexpr uint8_t kResultOfState[4] = {0, 4, 1, 2};
    MenuTitleResult = kResultOfState[s];
    if (s == 2) AppAchievementOnTitle();
    GfxFreezeScreen();
    UiTitleClose();
    running = 0;
}

void cQX7TitleLogo::Main() {
    while (running == 1) {
        ++frameCounter;
        if (fadeInStep == 1) {
            GfxFadeIn(0, 16);
            fadeInStep = 2;
        } else if (fadeInStep == 2 && GfxIsFadeFinished() != 0) {
            GfxDisableFadeLayer();
            GfxEnableBrightnessOverlay();
            GfxClearBlackStartPending();
            fadeInStep = 0;
        }
        // A key held through the title's start decides nothing.
        if (frameCounter > kGraceFrames) {
            if (state == 1) {
                NavigateGroups();
                Decide();
            }
            if (UiTitleCornerIsSecond() != 0) UiTitleCornerClearSelection();
            if (UiTitleCornerIsFirst() != 0) UiTitleCornerClearSelection();
            UiTitleCornerSetButton(1, 1);
        }
        if (state == 1 && running == 1 && frameCounter > kTimeOutFrames) {
            state = 4;
            GfxEnableFadeLayer();
            GfxFadeOut(0, 16);
        }
        // Like every fade wait of the menus, bounded: a fade that never reports its end
        // (no fade manager) does not hold the title for ever.
        if (state == 4 && (GfxIsFadeFinished() != 0 || frameCounter > kTimeOutFrames + kFadeWaitLimit)) {
            UiTitleClose();
            MenuTitleResult = 0;
            running = 0;
        }
        WaitFrame(true);
    }
    if (MenuTitleResult != 0) {
        GfxEnableFadeLayer();
        return;
    }
    SoundChannel* music = SndGetChannel(0);
    for (int k = 0; k < 16; ++k) {
        if (music != nullptr) SndSetChannelVolume(music, 256 - 15 * k);
        if (k == 15) SndPauseAllChannels();
        WaitFrame(true);
    }
}

void cQX7TitleLogo::Cleanup() {
    AppEnableVirtualPad();
    GfxDisableTapToAdvance();
    if (MenuTitleResult == 1) {
        AppDisableVirtualPad();
        GfxEnableTapToAdvance();
        GfxSetOpeningFromTitle();
    }
    ClearVram();
}

extern "C" uint8_t MenuRunTitleLogo(uint32_t) {
    auto* title = new cQX7TitleLogo;
    title->Run();
    delete title;
    return MenuTitleResult;
}
