// The battle display's entry (display command 0, before the battle screen is set up) and
// its pause: the entry puts the machine into the battle screen mode and every piece of
// native battle display state back to its start; the pause holds the game in place while
// host frames go on running, until the touch command interface lets go.
#include "native/sprite_table.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/battle_command_port.h"
#include "native/battle_display.h"
#include "native/battle_effect_hook_state.h"
#include "native/battle_video.h"
#include "native/battle_window_hooks.h"
#include "sound/sound_bridge.h"
#include "wram/native.h"

namespace {

// Arena storage: the pointer sprites and the value the entry's fills repeat are reached
// by raw host address.
BattlePointerSprite* PointerSpriteStorage() {
    static BattlePointerSprite* const entries = reinterpret_cast<BattlePointerSprite*>(
        EmuHostPtr(EmuArenaAlloc(kBattlePointerSpriteCount * sizeof(BattlePointerSprite), 16)));
    return entries;
}

uint32_t FillValueCell() {
    static const uint32_t cell = EmuArenaAlloc(4, 4);
    return cell;
}

constexpr uint32_t kSpriteTableBytes = 512;
constexpr uint8_t kSpriteBelowScreen = 0xE0;
constexpr uint32_t kOamEntries = 128;
constexpr uint32_t kObjSizeSelectBattle = 1;
constexpr uint32_t kLineWordCount = 564;
constexpr uint16_t kLineWordValue = 0x01FF;
constexpr uint32_t kClearedObjectTiles = 0x06011200;
constexpr uint32_t kClearedObjectHalfwords = 64;

// Fills `halfwords` at the raw host address with the value, through the BIOS copy with the
// map switched off for that one call.
void FillHost(uint32_t destination, uint16_t value, uint32_t halfwords) {
    EmuHostWrite16(FillValueCell(), value);
    EmuBiosAddrMapped = 0;
    EmuBiosCpuSet(FillValueCell(), destination, halfwords | kEmuCpuSetFill);
    EmuBiosAddrMapped = 1;
}

uint32_t HostOf(uint32_t emulated) { return EmuHostAddress(EmuResolveMapped(emulated)); }

}  // namespace

extern "C" {
BattleDisplayFlagsState BattleDisplayFlags = {};
BattlePointerSprite* const BattlePointerSprites = PointerSpriteStorage();
uint8_t FigureOverlaySelection = 0;
uint8_t figurePriorityOverride = 0;

void NBtlEnterBattleDisplay() {
    BattleDisplayFlagsState& f = BattleDisplayFlags;
    SndClearBattleLatch();
    BattlePendingTransfer = {0, 0, 0};
    f.animationFlagC = 0;
    f.effectWord = 0;
    FigureOverlaySelection = 0;

    EmuScreenMode = kScreenModeBattle;
    EmuObjSizeSelect = kObjSizeSelectBattle;
    EmuDisplayDefaults.dispcntExtraBits = 0;
    EmuFill(0x01010101u * kSpriteBelowScreen, wram::kSpriteTable, kSpriteTableBytes);
    EmuOamEntriesInUse = kOamEntries;
    EmuInitLineTables();

    f.effectFlagA = 0;
    BattleVideoState.mapsSaved = 0;
    BattleVideoState.tilesSaved = 0;
    f.bottomArea = 0;
    f.window0Request = 0;
    f.splitActive = 0;
    f.objectWindowMask = 0;
    f.animationFlagA = 0;
    f.animationFlagB = 0;
    f.defaultBlendAlpha = 0x1F1F;
    BattleEffectLayerCache = {{-1, -1}, {0, 0}};
    f.messageKind = 0;
    figurePriorityOverride = 0;
    NBtlClearEffectHookState();
    // A strip the last battle's scripts left running (the fixed form shows until a stop
    // opcode) does not carry into this one.
    WindowStrip.enabled = 0;

    EmuSetObjVramWindow(0x2000, 0x4000, 1);
    BattleVideoState.mode7Dirty = 0;

    FillHost(HostOf(wram::kBtlLineWords), kLineWordValue, kLineWordCount);
    FillHost(EmuHostAddress(BattlePointerSprites), 0, kBattlePointerSpriteCount * sizeof(BattlePointerSprite) / 2);
    FillHost(HostOf(kClearedObjectTiles), 0xFFFF, kClearedObjectHalfwords);
}

void NBtlWaitWhilePaused() {
    if (!BCmdPort().isPaused()) return;
    const bool suspended = !BCmdPort().isTutorialOpen();
    if (suspended) SndSuspendChannels();
    do {
        EmuEndFrameNoSwap();
    } while (BCmdPort().isPaused());
    if (suspended) SndResumeSuspendedChannels();
}
}
