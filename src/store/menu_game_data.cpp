// The menus' game-data view: binding a game block and a parameter record, the decoded
// configuration, the menu request and result, and the cursor memory.
#include "store/menu_game_data.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "store/buttons.h"
#include "store/param_record.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "store/block_bytes.h"
#include "store/rom_views.h"
#include "wram/battle.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/host.h"
#include "wram/menus.h"
#include "wram/native.h"

namespace {

using namespace menu_bytes;

// The single view, built by Get and deleted by Release. Pointers obtained from Get are invalid
// after Release.
MenuGameData* g_view = nullptr;
constinit MenuGameDataHooks g_hooks;
const HookList kGameDataHooks{g_hooks,           g_hooks.setVolumes, g_hooks.unfreezeScreen,
                              g_hooks.calcStats, g_hooks.useItem,    g_hooks.castSpell};

// Block offsets of the configuration.
constexpr int kConfig0 = 1869;
constexpr int kConfig1 = 1870;
constexpr int kConfig2 = 1871;
constexpr int kConfig3 = 1876;
constexpr int kTextColour = 1877;
// Eight sets of seven 16-bit colours fill 112 bytes from here, which ends exactly at kExtraByte
// (1879 + 112 = 1991).
constexpr int kWindowColours = 1879;
constexpr int kExtraByte = 1991;
constexpr int kWindowSets = 8;
constexpr int kWindowSetColours = 7;

// Where the game laid out its option bytes in the view (PeekByte).
constexpr int kOptionBytesInView = 776;

// The live configuration bytes 0-3.
constexpr uint32_t kLiveConfig0 = wram::kBattleSettings.address;  // 0x02001D4D
// StoreConfig writes to these fixed addresses, whereas Load takes the same settings from whichever
// block is bound.
constexpr uint32_t kLiveConfig1 = wram::kConfigByte1.address;     // 0x02001D4E
constexpr uint32_t kLiveConfig2 = wram::kPad2Slots.address;       // 0x02001D4F
constexpr uint32_t kLiveConfig3 = wram::kPadConfig.address;       // 0x02001D54
constexpr uint32_t kResultBytes = wram::kMenuExitCode.address;    // 0x02000205-0x02000210

uint8_t* LiveBlock() { return EmuMemory::WorkRam() + (wram::kGameBlock - kEmuWorkRamBase); }
// Steps back from the option area to the start of the record, so that the result takes the same
// offsets as a record passed to Load.
uint8_t* LiveRecord() { return cMobileAdditionalParam::GetInstance()->Options().area - kParamOptionAreaOffset; }


int Bit(int byte, int bit) { return byte >> bit & 1; }
uint8_t WithBit(uint8_t byte, int bit, bool on) {
    return static_cast<uint8_t>(on ? byte | 1 << bit : byte & ~(1 << bit));
}
// The mask is given unshifted, and value bits outside it are dropped. Putting 2 into the three
// bits at shift 4 of 0x9A clears them to 0x8A and gives 0xAA.
uint8_t WithField(uint8_t byte, int shift, int mask, int value) {
    return static_cast<uint8_t>((byte & ~(mask << shift)) | (value & mask) << shift);
}

}  // namespace

// ---- lifecycle -------------------------------------------------------------------------------

MenuGameData* MenuGameData::Get() {
    // Later calls share the first view. If the allocation fails the answer is null and g_view
    // stays null, so the next call tries again.
    if (g_view != nullptr) return g_view;
    MenuGameData* view = new (std::nothrow) MenuGameData();
    if (view == nullptr) return nullptr;
    // A provisional binding only: Load below gives each character its own record and name.
    for (Entry& e : view->entries_) {
        e.record = LiveBlock();
        e.name = cMobileAdditionalParam::GetInstance()->Names().GetName(0);
    }
    // With g_view set before Load, a hook that Load calls and that asks for the view gets this one
    // instead of starting a second.
    g_view = view;
    view->Load(nullptr, nullptr);
    // Has to follow Load, which decodes the option. With the option off, the copy in work RAM is
    // ignored and the cursors start from their defaults.
    if (view->options_[kMenuOptCursorMemory] == 1) {
        for (int i = 0; i < kMenuCursorMemorySize; ++i)
            view->cursorMemory_[i] = EmuMapRead8(wram::kMenuCursorMemory + static_cast<uint32_t>(i));
    } else {
        view->ResetCursorMemory();
    }
    return view;
}

void MenuGameData::Release() {
    if (g_view == nullptr) return;
    // Goes by the option as the view holds it now, whether or not StoreConfig has written it out.
    // With the option off, the copy in work RAM is left alone.
    if (g_view->options_[kMenuOptCursorMemory] == 1) {
        for (int i = 0; i < kMenuCursorMemorySize; ++i)
            EmuMapWrite8(wram::kMenuCursorMemory + static_cast<uint32_t>(i), g_view->cursorMemory_[i]);
    }
    delete g_view;
    g_view = nullptr;
}

int MenuGameData::PeekByte(int offset) {
    if (g_view == nullptr) return -1;
    // Offset 776 is option 0, so 782 reads option 6. Offsets outside the options answer -1, as
    // does a call while no view exists.
    const int n = offset - kOptionBytesInView;
    return n >= 0 && n < kMenuOptionCount ? g_view->options_[n] : -1;
}

// Binds without copying: the entries point into the block and the record, which must stay valid
// while the view uses them. Null selects the live one, separately for each argument. The
// configuration, by contrast, is decoded into the view's own fields, so changes to it reach memory
// only through StoreConfig.
void MenuGameData::Load(uint8_t* block, uint8_t* record) {
    block_ = block != nullptr ? block : LiveBlock();
    param_ = record != nullptr ? record : LiveRecord();
    for (int c = 0; c < kMenuCharacters; ++c) {
        entries_[c].record = block_ + kMenuRecordSize * c;
        entries_[c].name = reinterpret_cast<const char*>(param_ + kParamNameAreaOffset + kParamNameEntrySize * c);
    }
    const int b0 = block_[kConfig0], b1 = block_[kConfig1], b2 = block_[kConfig2], b3 = block_[kConfig3];
    const uint8_t* opt = param_ + kParamOptionAreaOffset;
    // Four options share the first byte. 0xAA decodes to battle mode 1 (bit 3), battle speed 2
    // (bits 0-2), message speed 2 (bits 4-6) and command settings 1 (bit 7).
    options_[kMenuOptBattleMode] = static_cast<uint8_t>(Bit(b0, 3));
    options_[kMenuOptBattleSpeed] = static_cast<uint8_t>(b0 & 7);
    options_[kMenuOptMessageSpeed] = static_cast<uint8_t>(b0 >> 4 & 7);
    options_[kMenuOptCommandSettings] = static_cast<uint8_t>(Bit(b0, 7));
    options_[kMenuOptTimeGauge] = static_cast<uint8_t>(Bit(b1, 7));
    options_[kMenuOptReequip] = static_cast<uint8_t>(Bit(b1, 5));
    options_[kMenuOptCursorMemory] = static_cast<uint8_t>(Bit(b1, 6));
    // The stored bit has the opposite sense, so a stored 0 reads as option 1; StoreConfig inverts
    // it back. It comes from the live setting even when another block is bound.
    options_[kMenuOptAutoDash] = static_cast<uint8_t>(~wram::kRunSetting.Get() & 1);
    options_[kMenuOptMessageScript] = 0;
    options_[kMenuOptMagicOrder] = static_cast<uint8_t>(b3 & 7);
    options_[kMenuOptWindowPattern] = static_cast<uint8_t>(b1 & 0x1F);
    options_[kMenuOptEightDirections] = static_cast<uint8_t>(Bit(b2, 7));
    options_[kMenuOptWindowSize] = static_cast<uint8_t>(Bit(b2, 0));
    options_[kMenuOptBattleWindow] = opt[kOptCommandLayout];
    options_[kMenuOptMusicVolume] = opt[kOptMusicVolume];
    options_[kMenuOptEffectVolume] = opt[kOptEffectVolume];
    // Loading takes effect on the sound at once, so the hooks have to be set before the first
    // Load, and thus before the first Get.
    g_hooks.setVolumes(AppVolumeFactor(options_[kMenuOptMusicVolume]), AppVolumeFactor(options_[kMenuOptEffectVolume]));
    AppSetConfirmStyle(2);
    textColour_ = Half(block_ + kTextColour);
    // Each set takes 14 bytes: colour 3 of set 2 is at 1879 + 28 + 6 = 1913.
    for (int s = 0; s < kWindowSets; ++s)
        for (int k = 0; k < kWindowSetColours; ++k)
            windowColours_[s][k] = Half(block_ + kWindowColours + 14 * s + 2 * k);
    extraByte_ = block_[kExtraByte];
}

// Compares addresses, not contents: a copy of the live block does not count as live.
bool MenuGameData::IsLiveBlock() const { return block_ == LiveBlock(); }

// ---- request and result ----------------------------------------------------------------------

int MenuGameData::ReadRequest(int* operand) {
    // Results of the previous request are wiped first, so result words have to be set after this
    // call.
    std::memset(result_, 0, sizeof result_);
    const int type = wram::kMenuId.Get();
    FldLastMenuType = static_cast<uint8_t>(type);
    const int f = wram::kMenuOperand.Get();
    // Reads 16 bits from the operand's address, for the requests whose operand is a word.
    const uint16_t w1 = EmuMapRead16(wram::kMenuOperand.address);
    const uint16_t w2 = wram::kMenuOperandWord.Get();
    int value = 0;
    switch (type) {
    // The operand is the low half of a record address, turned into a record index: 0x1600 gives 0,
    // and 0x1600 plus twice kMenuRecordSize gives 2.
    case 1: value = static_cast<uint16_t>(static_cast<uint16_t>(w1 - 0x1600) / kMenuRecordSize); break;
    case 2: value = 2; break;
    case 3:
    case 5:
    case 6: value = f; break;
    case 4:
        // Bit 7 is kept and the low two bits are counted from zero: 0x82 gives 0x81. Low bits of 0
        // borrow from the rest, so an operand of 0 gives 0xFFFF.
        value = ((f & 0x80) + (f & 3) - 1) & 0xFFFF;
        result_[0] = w2;
        break;
    case 7: value = w1; break;
    case 9: value = 3; break;
    case 10: value = 0xFFFF; break;
    case 12: value = f | 0x1C; break;
    default: value = 0; break;
    }
    if (operand != nullptr) *operand = value;
    return type;
}

void MenuGameData::WriteResult(int type) {
    // For these three types a first result word of 255 leaves the screen frozen.
    if ((type == 2 || type == 9 || type == 14) && result_[0] != 255) g_hooks.unfreezeScreen();
    auto put = [](int offset, int value) { EmuMapWrite8(kResultBytes + static_cast<uint32_t>(offset), value & 0xFF); };
    switch (type) {
    case 0:
    case 2:
    case 9:
    case 14:
    case 15: put(0, result_[0]); break;
    case 7:
        // Words 0, 2 and 3 are split, with low bytes at 0-2 and high bytes at 5-7: a first word of
        // 0x0123 puts 0x23 at 0 and 0x01 at 5. Of words 1 and 4 only the low byte is written.
        put(0, result_[0]);
        put(1, result_[2]);
        put(2, result_[3]);
        put(5, result_[0] >> 8);
        put(6, result_[2] >> 8);
        put(7, result_[3] >> 8);
        put(3, result_[1]);
        put(4, result_[4]);
        break;
    case 8:
        // 255 in a result word is written as 0x80; other values go out as their low byte.
        for (int i = 0; i < 12; ++i) put(i, result_[i] == 255 ? 0x80 : result_[i]);
        break;
    case 12:
        put(0, result_[0]);
        for (uint32_t c = 0; c < kMenuCharacters; ++c) EmuMapWrite8(wram::kCharacterStatusCopy + c, 0);
        break;
    case 13: put(0, result_[0] == 255 ? 255 : options_[kMenuOptMessageScript]); break;
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 10:
    // These types carry no result, but the 0 still overwrites the code of an earlier menu.
    case 11: put(0, 0); break;
    default: break;  // no request of that type exists
    }
}

// Answers the masked bits themselves, so a set flag need not read as 1.
int MenuGameData::TestRequestFlags(int mask) { return mask & wram::kMenuOperand.Get(); }
void MenuGameData::SetRequestFlag() { wram::kMenuOperand.Set(1); }

uint16_t MenuGameData::GetResultWord(int i) const { return i >= 0 && i < kMenuResultWords ? result_[i] : 0; }
void MenuGameData::SetResultWord(int i, uint16_t value) {
    if (i >= 0 && i < kMenuResultWords) result_[i] = value;
}

// ---- configuration ---------------------------------------------------------------------------

int MenuGameData::GetOption(int n) const { return n >= 0 && n < kMenuOptionCount ? options_[n] : -1; }
void MenuGameData::SetOption(int n, int value) {
    if (n >= 0 && n < kMenuOptionCount) options_[n] = static_cast<uint8_t>(value);
}
uint8_t MenuGameData::GetWindowColour() { return options_[kMenuOptWindowPattern]; }

// The caller supplies seven colours. Only the view changes here; work RAM follows with
// StoreConfig.
void MenuGameData::SetPlainWindowLook(const uint16_t* set0Colours) {
    options_[kMenuOptWindowPattern] = 0;
    textColour_ = 0x7FFF;
    for (int k = 0; k < kWindowSetColours; ++k) windowColours_[0][k] = set0Colours[k];
}

uint16_t MenuGameData::GetWindowSetColour(int set, int k) const {
    if (set < 0 || set >= kWindowSets || k < 0 || k >= kWindowSetColours) return 0;
    return windowColours_[set][k];
}

void MenuGameData::SetWindowSetColour(int set, int k, uint16_t colour) {
    if (set >= 0 && set < kWindowSets && k >= 0 && k < kWindowSetColours) windowColours_[set][k] = colour;
}

void MenuGameData::SetDefaultConfig() {
    // Listed in the order of the kMenuOpt numbers, so a change to that numbering has to be made
    // here as well.
    static constexpr uint8_t kDefaults[kMenuOptionCount] = {1, 2, 2, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0};
    std::memcpy(options_, kDefaults, sizeof options_);
    textColour_ = 0x7FFF;
    extraByte_ = 0;
    // The k + 1 passes over the first palette entry, so colours 0-6 come from entries 1-7.
    for (int s = 0; s < kWindowSets; ++s)
        for (int k = 0; k < kWindowSetColours; ++k)
            windowColours_[s][k] = static_cast<uint16_t>(MenuRomHalf(MenuWindowPalette(s) + 2u * static_cast<uint32_t>(k + 1)));
}

// Writes the view to the live game even when Load bound another block, while the layout and
// volumes go to the bound parameter record. Each byte is read first so that bits without an option
// survive, such as bits 1-6 of the third byte. Single-bit options count as on only when they are
// exactly 1.
void MenuGameData::StoreConfig() {
    uint8_t b0 = EmuMapRead8(kLiveConfig0);
    b0 = WithBit(b0, 3, options_[kMenuOptBattleMode] == 1);
    b0 = WithField(b0, 0, 7, options_[kMenuOptBattleSpeed]);
    b0 = WithField(b0, 4, 7, options_[kMenuOptMessageSpeed]);
    b0 = WithBit(b0, 7, options_[kMenuOptCommandSettings] == 1);
    uint8_t b1 = EmuMapRead8(kLiveConfig1);
    b1 = WithBit(b1, 7, options_[kMenuOptTimeGauge] == 1);
    b1 = WithBit(b1, 5, options_[kMenuOptReequip] == 1);
    b1 = WithBit(b1, 6, options_[kMenuOptCursorMemory] == 1);
    b1 = WithField(b1, 0, 0x1F, options_[kMenuOptWindowPattern]);
    uint8_t b2 = EmuMapRead8(kLiveConfig2);
    b2 = WithBit(b2, 7, options_[kMenuOptEightDirections] == 1);
    b2 = WithBit(b2, 0, options_[kMenuOptWindowSize] == 1);
    const uint8_t b3 = WithField(EmuMapRead8(kLiveConfig3), 0, 7, options_[kMenuOptMagicOrder]);
    EmuMapWrite8(kLiveConfig0, b0);
    EmuMapWrite8(kLiveConfig1, b1);
    EmuMapWrite8(kLiveConfig2, b2);
    EmuMapWrite8(kLiveConfig3, b3);
    wram::kRunSetting.Set(~options_[kMenuOptAutoDash] & 1);
    wram::kMessageScriptSetting.Set(0);
    uint8_t* live = LiveBlock();
    SetHalf(live + kTextColour, textColour_);
    for (int s = 0; s < kWindowSets; ++s)
        for (int k = 0; k < kWindowSetColours; ++k) SetHalf(live + kWindowColours + 14 * s + 2 * k, windowColours_[s][k]);
    wram::kExtraConfig.Set(extraByte_);
    wram::kExtraConfigFollower.Set(0);
    if (param_ != nullptr) {
        MobileOptionView record{param_ + kParamOptionAreaOffset};
        record.SetCommandLayout(options_[kMenuOptBattleWindow]);
        record.SetMusicVolume(options_[kMenuOptMusicVolume]);
        record.SetEffectVolume(options_[kMenuOptEffectVolume]);
        record.SetByte481(2);
    }
}

void MenuGameData::ResetCursorMemory() {
    std::memset(cursorMemory_, 0, sizeof cursorMemory_);
    // These four positions start at 1, the rest at 0.
    for (int i : {7, 10, 13, 16}) cursorMemory_[i] = 1;
}

// ---- characters ------------------------------------------------------------------------------

uint8_t* MenuGameData::Record(int entry) const {
    // Points straight into the bound block, so writing through it changes the character at once;
    // SaveBackup beforehand makes that reversible.
    return entry >= 0 && entry < kMenuCharacters ? entries_[entry].record : nullptr;
}

const char* MenuGameData::Name(int entry) const {
    return entry >= 0 && entry < kMenuCharacters ? entries_[entry].name : "";
}

// There is one backup per character, and a second save replaces the first.
void MenuGameData::SaveBackup(int entry) {
    if (entry < 0 || entry >= kMenuCharacters) return;
    std::memcpy(entries_[entry].backup, entries_[entry].record, kMenuRecordSize);
}

void MenuGameData::RestoreBackup(int entry) {
    if (entry < 0 || entry >= kMenuCharacters) return;
    std::memcpy(entries_[entry].record, entries_[entry].backup, kMenuRecordSize);
    // The backup is used up by restoring it. Another RestoreBackup without a new SaveBackup would
    // fill the record with zeros.
    std::memset(entries_[entry].backup, 0, kMenuRecordSize);
}

// ---- readers for code outside the menus --------------------------------------------------------

int MenuConfigRef::GetOption0Bit() { return Bit(EmuMapRead8(kLiveConfig0), 3); }
// These readers go to work RAM directly, so they work without a view and see a changed option only
// after StoreConfig.
bool MenuConfigRef::IsCursorMemoryOn() { return Bit(EmuMapRead8(kLiveConfig1), 6) != 0; }
bool MenuConfigRef::IsTimeGaugeHidden() { return Bit(EmuMapRead8(kLiveConfig1), 7) != 0; }
int MenuConfigRef::GetWallpaper() { return EmuMapRead8(kLiveConfig1) & 0x1F; }

extern "C" {

uint8_t FldLastMenuType = 0;

// Does not create the view; without one the answer is -1.
int MenuGameDataConfigByte(int n) { return g_view != nullptr ? g_view->GetOption(n) : -1; }

}  // extern "C"

// Replaces the whole set, so a hook left unfilled in the argument loses its earlier target.
void MenuGameDataSetHooks(const MenuGameDataHooks& hooks) { g_hooks = hooks; }
const MenuGameDataHooks& MenuGameDataGetHooks() { return g_hooks; }
