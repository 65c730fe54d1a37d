// The battle display's one door from the battle logic: the fourteen display commands that
// open the display, let battle frames pass, keep the ready queue, queue gained items, run
// display scripts, refresh the windows, play the results and end sequences and close the
// display again, with the cursor memory saved for the next battle.
#include <array>
#include <cstdint>
#include <deque>

#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_images.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_display_command_entry.h"
#include "game/battle_display/battle_display_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_screen_setup.h"
#include "game/battle_display/party_battle_figures.h"
#include "store/display.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/battle_native.h"
#include "render/battle_bg.h"
#include "render/battle_drawers.h"
#include "wram/battle.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/sound.h"

namespace {

constexpr uint32_t kMemberBits = 3;
constexpr uint8_t kNotWaiting = 0xFF;
constexpr uint8_t kLastPosition = 3;

// A gained item's record: five bytes, byte 0 = 0xFF in an empty ring record.
constexpr uint32_t kItemRecordBytes = 5;
constexpr uint32_t kRingRecords = 16;
constexpr uint8_t kEmptyRecord = 0xFF;
using ItemRecord = std::array<uint8_t, kItemRecordBytes>;

// The results sequence: a display script of one display command (15, the action display
// script 1) and the end mark; its music change.
constexpr std::array<uint8_t, 5> kResultsScript = {0x0F, 0x01, 0x00, 0x00, 0xFF};
constexpr uint8_t kMusicChange = 0x10, kResultsMusic = 0x2F, kMusicVolume = 0xFF;
constexpr uint8_t kSkipSoundSteps = 0x08;     // in 0x020011E4
constexpr uint8_t kResultsStopAtRedraw = 0x02;  // in 0x02002F49
constexpr uint8_t kKeepSoundAtClose = 0x80;   // in 0x02002F4B

// The close: interrupts, DMA and HDMA off, forced blank, the interrupt stubs returning.
constexpr uint32_t kInterruptEnables = 0x03007200;
constexpr uint32_t kDmaEnables = 0x0300720B, kHdmaEnables = 0x0300720C;
constexpr uint32_t kScreenDisplay = 0x03007100;
constexpr uint8_t kForcedBlank = 0x80;
constexpr uint32_t kInterruptStubs[] = {0x02001500, 0x02001504};
constexpr uint8_t kReturnOpcode = 0x6B;

// The end sequence.
constexpr uint8_t kShakeSideways = 0x80;
constexpr uint8_t kQuietLand = 0x35;
constexpr uint32_t kEndClearStart = 0x0200614B, kEndClearBytes = 190;

// The cursor memory: slot m's byte k at + 4k + m in the menu, the same in the save record.
constexpr uint16_t kCursorSource = 0x88E3, kCursorSourceEnd = kCursorSource + 4;
constexpr uint32_t kCursorStride = 4, kCursorBytes = 24;
constexpr uint32_t kCheckOffset = kCursorStride * kCursorBytes;
// The copy's pointers in the direct page: destination (0x02000010) and source.
constexpr EmuWord kCursorTo{wram::btl::kSlotArgument.address};
constexpr EmuWord kCursorFrom{0x02000014};

// Gained items whose ring record was still taken after a merge, oldest first. Counters of
// the ring start again with every battle display; so does this.
std::deque<ItemRecord> g_itemOverflow;
bool g_saidOverflow = false;

uint32_t RingRecord(uint8_t counter) { return wram::kPendingItemRing + kItemRecordBytes * (counter & (kRingRecords - 1)); }

bool RingRecordTaken() { return EmuMapRead8(RingRecord(wram::kPendingItemWrites.Get())) != kEmptyRecord; }

void WriteRingRecord(const ItemRecord& r) {
    const uint32_t at = RingRecord(wram::kPendingItemWrites.Get());
    for (uint32_t i = 0; i < kItemRecordBytes; ++i) EmuMapWrite8(at + i, r[i]);
    wram::kPendingItemWrites.Set(static_cast<uint8_t>(wram::kPendingItemWrites.Get() + 1));
}

void Increment(EmuByte b) { b.Set(static_cast<uint8_t>(b.Get() + 1)); }

uint32_t CommandMember() { return wram::btl::kSlotArgument.Get() & kMemberBits; }

// ---- the commands -----------------------------------------------------------------------

void StartDisplay() {
    g_itemOverflow.clear();
    GfxSetBattleDrawers(1);
    AppClearTouches();
    BGfxEnterDisplayMode();
    BGfxSetUpScreen();
    BGfxWaitFrameFull();
    BAnimUpdateFigureOrder();
}

void MemberReady() {
    if (wram::kActionDisplayBusy.Get() != 0) return;
    const uint8_t flag = wram::btl::kSlotArgument.Get() >> 7;
    wram::btl::kWordCounter.Low().Set(flag);
    const uint32_t m = CommandMember();
    emu::Put<16>(emu::kX, m);
    EmuMapWrite8(wram::kAlternateListBytes + m, flag);
    if (EmuMapRead8(wram::kReadyBytes + m) != kNotWaiting) return;
    wram::kReadyMemberAdded.Set(static_cast<uint8_t>(m));
    BGfxCompactReadyQueue();
    const uint32_t added = wram::kReadyMemberAdded.Get();
    emu::Put<16>(emu::kX, added);
    EmuMapWrite8(wram::kReadyBytes + added, kLastPosition);
}

void MemberLeaves() { EmuMapWrite8(wram::kReadyBytes + CommandMember(), kNotWaiting); }

// The ring record at the write counter takes the item; one still taken is merged first, and
// an item that still finds it taken waits outside the ring, for the merge to take later.
void QueueItem() {
    ItemRecord r;
    for (uint32_t i = 0; i < kItemRecordBytes; ++i) r[i] = EmuMapRead8(wram::kItemListEntry + i);
    if (RingRecordTaken() || !g_itemOverflow.empty()) BMenuMergePendingItems();
    if (RingRecordTaken() || !g_itemOverflow.empty()) {
        btl::LogOnce(g_saidOverflow, "gained items wait outside the full item ring until the merge takes them");
        g_itemOverflow.push_back(r);
        return;
    }
    const uint8_t n = wram::kPendingItemWrites.Get() & (kRingRecords - 1);
    wram::btl::kSlotArgument.Set(n);
    emu::Put<16>(emu::kY, kItemRecordBytes);
    emu::Put<16>(emu::kX, kItemRecordBytes * n + kItemRecordBytes);
    WriteRingRecord(r);
}

void PostMusicChange() {
    Increment(wram::kBattleSoundRequestHold);
    Increment(wram::kResultsMusicCount);
    wram::kSoundCommand.Set(kMusicChange);
    wram::kSoundArgument1.Set(kResultsMusic);
    wram::kSoundArgument2.Set(kMusicVolume);
    EmuPostSoundCommand();
    wram::kBattleSoundRequestHold.Set(0);
}

void ResultsSequence() {
    BattleGfxBusyWord = 1;
    Increment(wram::kEndSequenceCount);
    Increment(wram::kStatusRowsForAll);
    BGfxWaitMenusIdle();
    BGfxRedrawOnChange();
    if ((wram::kFormationFlagsByte1.Get() & kResultsStopAtRedraw) != 0) return;
    for (uint32_t i = 0; i < kResultsScript.size(); ++i) EmuMapWrite8(wram::kDisplayScript.address + i, kResultsScript[i]);
    BGfxWaitFrame();
    BGfxWaitFrame();
    if ((wram::kBattleByte4.Get() & kSkipSoundSteps) == 0) PostMusicChange();
    Increment(wram::kStatusMaskSwitch);
    BGfxRunDisplayScript();
}

void CloseDisplay() {
    const bool keepSound = (wram::kBattleFlagsF4B.Get() & kKeepSoundAtClose) != 0;
    const bool skipSound = (wram::kBattleByte4.Get() & kSkipSoundSteps) != 0;
    if ((!keepSound && !skipSound) || wram::kResultsMusicCount.Get() != 0) wram::kBattleSoundRequestHold.Set(0);
    while (wram::kBtlShadowBrightness.Get() != 0) {
        emu::Put<16>(emu::kA, 1);
        BFxWaitFrames();
        wram::kBtlShadowBrightness.Set(static_cast<uint8_t>(wram::kBtlShadowBrightness.Get() - 1));
    }
    BGfxSaveCursorMemory();
    emu::Put<16>(emu::kA, 0);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0;
    for (const uint32_t a : {kInterruptEnables, kDmaEnables, kHdmaEnables}) EmuMapWrite8(a, 0);
    EmuMapWrite8(kScreenDisplay, kForcedBlank);
    for (const uint32_t a : kInterruptStubs) EmuMapWrite8(a, kReturnOpcode);
    EmuDisableJoypadRead();
}

void RedrawMemberCommands() {
    if (wram::kMemberMenuOpen.Get() == 0) return;
    if (wram::btl::kSlotArgument.Get() != wram::kBattleSlotByte.Get()) return;
    BGfxRefreshWindowRegions();
    BMenuRedrawCommandList();
    Increment(wram::kTileAnimBRequest);
}

void ReadMemberPosition() {
    const uint8_t position = EmuMapRead8(wram::kReadyBytes + CommandMember());
    emu::Put<8>(emu::kA, position);
    emu::SetNZ<8>(position);
}

void NoCommand() {}

using Command = void (*)();
constexpr Command kCommands[] = {
    StartDisplay,        // 0
    BGfxWaitFrameFull,   // 1
    MemberReady,         // 2
    MemberLeaves,        // 3
    BGfxRunDisplayScript,  // 4
    QueueItem,           // 5
    BGfxRedrawOnChange,  // 6
    NoCommand,           // 7
    ResultsSequence,     // 8
    CloseDisplay,        // 9
    BMenuMergePendingItems,  // 10
    RedrawMemberCommands,  // 11
    BGfxEndBattleDisplay,  // 12
    ReadMemberPosition,  // 13
};
constexpr uint32_t kLastCommand = std::size(kCommands) - 1;

}  // namespace

extern "C" {

void BGfxRunCommand() {
    // The code is doubled in eight bits to index the table: its bit 7 is lost.
    const uint32_t code = emu::Get<8>(emu::kA) & 0x7F;
    emu::Put<16>(emu::kA, code);
    emu::Put<16>(emu::kX, code << 1);
    kCommands[code > kLastCommand ? kLastCommand : code]();
}

void BGfxEndBattleDisplay() {
    if (wram::kBattleLand.Get() == kQuietLand) wram::kBattleSoundRequestHold.Set(0);
    wram::kBattleBgShake.Set(kShakeSideways);
    GfxSetBattleBgShake(kShakeSideways);
    Increment(wram::kBattleHoldByte);
    Increment(wram::kEndSequenceCount);
    Increment(wram::kStatusRowsForAll);
    BGfxWaitMenusIdle();
    BGfxSaveCursorMemory();
    BGfxResetFigureTables();
    emu::Put<16>(emu::kA, 0);
    BGfxClearFigureFirstBytes();
    BGfxFadeOutPartyPalettes();
    for (uint32_t i = 0; i < kEndClearBytes; ++i) EmuMapWrite8(kEndClearStart + i, 0);
    emu::Put<16>(emu::kX, kEndClearBytes);
    BattleGfxBusyWord = 0;
}

void BGfxWaitMenusIdle() {
    do {
        for (uint32_t m = 0; m <= kMemberBits; ++m) EmuMapWrite8(wram::kReadyBytes + m, kNotWaiting);
        BGfxWaitFrame();
    } while (wram::kMemberMenuOpen.Get() != 0);
}

void BGfxSaveCursorMemory() {
    kCursorTo.Set(static_cast<uint16_t>(wram::kBattleCursorMemorySave & 0xFFFF));
    kCursorFrom.Set(kCursorSource);
    while (kCursorFrom.Get() != kCursorSourceEnd) {
        BGfxStoreCursorCheckByte();
        BGfxCopyCursorRecord();
        kCursorTo.Set(static_cast<uint16_t>(kCursorTo.Get() + 1));
        kCursorFrom.Set(static_cast<uint16_t>(kCursorFrom.Get() + 1));
    }
}

void BGfxCopyCursorRecord() {
    const uint32_t from = kEmuWorkRamBase + kCursorFrom.Get(), to = kEmuWorkRamBase + kCursorTo.Get();
    for (uint32_t y = 0; y < kCheckOffset; y += kCursorStride) EmuMapWrite8(to + y, EmuMapRead8(from + y));
    emu::Put<16>(emu::kY, kCheckOffset);
}

void BGfxStoreCursorCheckByte() {
    const uint32_t from = kEmuWorkRamBase + kCursorFrom.Get(), to = kEmuWorkRamBase + kCursorTo.Get();
    uint8_t sum = 0;
    for (uint32_t y = 0; y < kCheckOffset; y += kCursorStride) sum = static_cast<uint8_t>(sum + EmuMapRead8(from + y));
    const uint8_t check = static_cast<uint8_t>((sum ^ 0xFF) + 1);
    EmuMapWrite8(to + kCheckOffset, check);
    emu::Put<16>(emu::kA, check);
    emu::Put<16>(emu::kY, kCheckOffset);
}

void BGfxDrainItemOverflow() {
    bool moved = false;
    while (!g_itemOverflow.empty() && !RingRecordTaken()) {
        WriteRingRecord(g_itemOverflow.front());
        g_itemOverflow.pop_front();
        moved = true;
    }
    if (moved)
        emu::Sec();
    else
        emu::Clc();
}

}  // extern "C"
