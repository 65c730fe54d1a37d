// The game's reading of its pads: the raw pad word mapped through the player's button
// map into the held and pressed words, and in battle the auto-repeat of held buttons.
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "wram/field.h"

namespace {

// Action number -> held bit. A map byte holds two 4-bit action numbers; 8 to 15 name no
// action (the configuration comes from a save file, so a nibble past the table gives no
// button rather than a read outside it).
constexpr uint16_t kActionBits[8] = {0x1000, 0x0080, 0x8000, 0x0040, 0x4000, 0x0020, 0x0010, 0x2000};

uint16_t ActionBit(uint32_t action) { return action < 8 ? kActionBits[action] : 0; }

// The raw buttons of each map byte: high nibble, low nibble.
constexpr uint16_t kGroupMasks[4][2] = {{0x0080, 0x8000}, {0x0040, 0x4000}, {0x0020, 0x0010}, {0x1000, 0x2000}};

// Party slot -> bit of the two-pad slot byte.
constexpr uint8_t kSlotBits[4] = {0x01, 0x02, 0x04, 0x08};

constexpr uint16_t kDirections = 0x0F00;
constexpr uint16_t kButtonBits = 0xFFF0;  // the bits compared for a change of the held set
constexpr uint16_t kSlowRepeatButton = 0x0080;

constexpr uint8_t kDefaultDelay = 8;
constexpr uint8_t kDefaultRate = 3;
constexpr uint8_t kSlowDelay = 32;

constexpr uint16_t kDefaultMapLow = 0x3412;
constexpr uint16_t kDefaultMapHigh = 0x0656;

constexpr uint8_t kTwoPadsBit = 0x80;
constexpr uint8_t kCustomMapBit = 0x40;

// The four borrowed zero-page words: previous held & 0xFFF0, first mask, second mask, raw.
EmuWord Borrowed(int i) { return EmuWord{wram::kPadBorrowedWords[i]}; }
EmuWord Kept(int i) { return EmuWord{wram::kPadBorrowedKept + 2u * static_cast<uint32_t>(i)}; }
const EmuWord kPreviousHeldMasked = Borrowed(0);
const EmuWord kFirstMask = Borrowed(1);
const EmuWord kSecondMask = Borrowed(2);
const EmuWord kRawWord = Borrowed(3);

void RestoreBorrowedWords() {
    for (int i = 0; i < 4; ++i) Borrowed(i).Set(Kept(i).Get());
}

}  // namespace

extern "C" {

void FldSetUpButtonMap() {
    wram::kRepeatDelay.Set(kDefaultDelay);
    wram::kRepeatRate.Set(kDefaultRate);
    wram::kSlowRepeatRateCounter.Set(kDefaultRate);
    wram::kSlowRepeatDelayCounter.Set(kSlowDelay);
    if ((wram::kPadConfig.Get() & kCustomMapBit) != 0)
        FldSetCustomButtonMap();
    else
        FldSetDefaultButtonMap();
}

void FldSetDefaultButtonMap() {
    EmuMapWrite16(wram::kButtonMap, kDefaultMapLow);
    EmuMapWrite16(wram::kButtonMap + 2, kDefaultMapHigh);
}

void FldSetCustomButtonMap() {
    EmuMapWrite16(wram::kButtonMap, EmuMapRead16(wram::kCustomButtonMap));
    EmuMapWrite16(wram::kButtonMap + 2, EmuMapRead16(wram::kCustomButtonMap + 2));
}

void FldRemapButtonGroup() {
    const uint8_t map = EmuMapRead8(wram::kButtonMap + emu::Get<16>(emu::kY));
    const uint16_t raw = kRawWord.Get();
    uint16_t held = wram::kHeldButtons.Get();
    if ((raw & kFirstMask.Get()) != 0) held |= ActionBit(map >> 4);
    if ((raw & kSecondMask.Get()) != 0) held |= ActionBit(map & 0x0F);
    wram::kHeldButtons.Set(held);
}

void FldRemapButtons() {
    wram::kHeldButtons.Set(kRawWord.Get() & kDirections);
    for (uint32_t group = 0; group < 4; ++group) {
        kFirstMask.Set(kGroupMasks[group][0]);
        kSecondMask.Set(kGroupMasks[group][1]);
        emu::LoadImm<16>(emu::kY, group);
        FldRemapButtonGroup();
    }
}

void FldMapPadButtons() {
    for (int i = 0; i < 4; ++i) Kept(i).Set(Borrowed(i).Get());
    kRawWord.Set(emu::Get<16>(emu::kX));
    kPreviousHeldMasked.Set(wram::kPreviousHeld.Get() & kButtonBits);
    FldRemapButtons();
    const uint16_t held = wram::kHeldButtons.Get();
    wram::kPressedButtons.Set(held & ~wram::kPreviousHeld.Get());
    wram::kPreviousHeld.Set(held);
    wram::kRawPadWord.Set(EmuMapRead16(kEmuJoy1) | EmuMapRead16(kEmuJoy2));
}

void FldReadFieldPad() {
    emu::LoadImm<16>(emu::kX, EmuMapRead16(kEmuJoy1));
    FldMapPadButtons();
    RestoreBorrowedWords();
    emu::LoadImm<16>(emu::kA, 0);
}

void FldAutoRepeatButtons() {
    const uint16_t held = wram::kHeldButtons.Get();
    const uint16_t pressed = wram::kPressedButtons.Get();
    if ((held & kButtonBits) != kPreviousHeldMasked.Get()) {
        wram::kRepeatDelayCounter.Set(wram::kRepeatDelay.Get());
        wram::kRepeatRateCounter.Set(wram::kRepeatRate.Get());
        wram::kRepeatButtons.Set(pressed);
        return;
    }
    const uint8_t delay = wram::kRepeatDelayCounter.Get();
    if (delay != 0) {
        wram::kRepeatDelayCounter.Set(delay - 1u);
        if (delay - 1u != 0) {
            wram::kRepeatButtons.Set(pressed);
            return;
        }
    }
    const uint8_t rate = static_cast<uint8_t>(wram::kRepeatRateCounter.Get() - 1u);
    wram::kRepeatRateCounter.Set(rate);
    if (rate != 0) {
        wram::kRepeatButtons.Set(pressed);
    } else {
        wram::kRepeatRateCounter.Set(wram::kRepeatRate.Get());
        wram::kRepeatButtons.Set(held);
    }
}

void FldAutoRepeatLowByte() {
    const uint16_t held = wram::kHeldButtons.Get();
    const uint8_t pressedLow = static_cast<uint8_t>(wram::kPressedButtons.Get());
    const EmuByte repeatLow{wram::kRepeatButtons.address};
    if ((held & kSlowRepeatButton) == 0) {
        wram::kSlowRepeatDelayCounter.Set(kSlowDelay);
        wram::kSlowRepeatRateCounter.Set(wram::kRepeatRate.Get());
        repeatLow.Set(pressedLow);
        return;
    }
    const uint8_t delay = wram::kSlowRepeatDelayCounter.Get();
    if (delay != 0) {
        wram::kSlowRepeatDelayCounter.Set(delay - 1u);
        if (delay - 1u != 0) {
            repeatLow.Set(pressedLow);
            return;
        }
    }
    const uint8_t rate = static_cast<uint8_t>(wram::kSlowRepeatRateCounter.Get() - 1u);
    wram::kSlowRepeatRateCounter.Set(rate);
    if (rate != 0) {
        repeatLow.Set(pressedLow);
    } else {
        wram::kSlowRepeatRateCounter.Set(wram::kRepeatRate.Get());
        repeatLow.Set(repeatLow.Get() | kSlowRepeatButton);
    }
}

void FldReadPad() {
    // Slots 0 to 3 have a bit in the two-pad byte; any other value reads pad 1.
    const uint8_t slot = wram::kMenuOperand.Get();
    const bool secondPad = (wram::kPadConfig.Get() & kTwoPadsBit) != 0 && slot < 4 &&
                           (wram::kPad2Slots.Get() & kSlotBits[slot]) != 0;
    emu::LoadImm<16>(emu::kX, EmuMapRead16(secondPad ? kEmuJoy2 : kEmuJoy1));
    FldMapPadButtons();
    FldAutoRepeatButtons();
    FldAutoRepeatLowByte();
    RestoreBorrowedWords();
    emu::LoadImm<16>(emu::kA, 0);
}

void FldReadBattlePad() {
    wram::kMenuOperand.Set(wram::kBattleSlotByte.Get() & 0x03u);
    FldReadPad();
    // In battle the two words change places: 0x0200000A the raw word, 0x02000004 the repeat.
    const uint16_t raw = wram::kRawPadWord.Get();
    wram::kRawPadWord.Set(wram::kRepeatButtons.Get());
    wram::kRepeatButtons.Set(raw);
    // Directions and bits 0-3 while held, the other buttons on the frame they are pressed.
    const uint16_t previous = wram::kBattlePreviousRaw.Get();
    wram::kBattleInputWord.Set((raw & 0x0F0Fu) | (raw & ~previous & 0xF0F0u));
    wram::kBattlePreviousRaw.Set(raw);
    emu::LoadImm<16>(emu::kA, 0);
}

}  // extern "C"
