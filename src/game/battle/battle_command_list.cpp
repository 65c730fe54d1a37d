// A party member's battle command list: the four commands of the character record,
// rewritten under the status that replaces the usual commands and in restricted battles,
// changed by the member's equipment, tested one by one for availability, and written
// with each command's targeting byte through the work-RAM data port. A member left
// without a magic-type command fights with no MP.
#include <iterator>

#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/wram.h"
#include "screens/battle_switches.h"
#include "wram/battle.h"
#include "wram/field.h"

namespace {

namespace dp = wram::btl;
using emu::kX;

constexpr uint8_t kNone = 0xFF;

// The lists of party members X = 0, 2, 4, 6 (work-RAM bank addresses): four entries of
// command, command again, targeting byte.
constexpr uint16_t kCommandListAddresses[4] = {0x202E, 0x203A, 0x2046, 0x2052};
constexpr uint32_t kCommandSlots = 4;

constexpr uint32_t kCharacterRecords = 0x02001600;
constexpr uint32_t kRecordFirstStatus = 20;
constexpr uint32_t kRecordCommands = 22;
constexpr uint8_t kCommandsReplaced = 0x08;  // first status byte

constexpr uint8_t kRestrictedBattle = 0x01;  // kBattleFlagByte
constexpr uint8_t kSpecialCharacter = 0x0C;  // keeps its commands on the new layout
constexpr uint8_t kSwapCharacter = 0x0B;     // its command 0x10 counts as 0x00

constexpr uint8_t kFight = 0x00;
constexpr uint8_t kMagic = 0x02;
constexpr uint8_t kReplacedFight = 0x1D;
constexpr uint8_t kKeptUnderStatus[2] = {0x01, 0x12};

constexpr uint8_t kMagicTypeKept = 0x01;  // dp::kMagicFlags

// Command substitutions by the member's substitution bits, tried from the last row up.
struct Substitution {
    uint8_t command, becomes, bit;
};
constexpr Substitution kSubstitutions[5] = {
    {0x05, 0x06, 0x40}, {0x0F, 0x18, 0x20}, {0x0D, 0x0E, 0x10}, {0x02, 0x17, 0x08}, {0x00, 0x16, 0x04},
};

// The check's operands on the emulated stack: the command on top, the member two below.
constexpr uint32_t kStackCommand = 0;
constexpr uint32_t kStackMember = 2;

void Remove() {
    emu::LoadImm<8>(emu::kA, kNone);
    emu::StackRel(kStackCommand);
    emu::Store<8>(emu::kA);
}
void KeepAsMagic() { dp::kMagicFlags.Set(dp::kMagicFlags.Get() | kMagicTypeKept); }

// Command 0x03: only in battles that allow it; when the second flag allows it too, it is
// used up at once.
void CheckCommand03() {
    if (!(wram::kBattleEndFlags.Get() & 0x04)) return Remove();
    if (!(wram::kBattleFlagByte.Get() & 0x04)) return;
    emu::StackRel(kStackMember);
    const uint32_t member = emu::Mem<8>();
    const EmuByte request{wram::kSetRequest2.address + 1 + member};
    request.Set(request.Get() | 0x08);
    wram::kMagicPointReserve.Set(0xFF);
    Remove();
}
void CheckCommand11() {
    if (!(wram::kBattleByte4.Get() & 0x02)) Remove();
}
void CheckCommand13() {
    if (wram::kCommand13Kinds.Get() == 0) Remove();
}
// The magic commands stay while the member has a spell to cast or a phantom beast.
void CheckMagicCommand() {
    if (dp::kUsableSpellCount.Get() != 0 || dp::kEquippedBeast.Get() != kNone) return KeepAsMagic();
    Remove();
}

// The availability table: the commands with a rule, and the rules by row.
constexpr uint8_t kCheckedCommands[6] = {0x03, 0x11, 0x13, 0x02, 0x17, 0x0C};
using CommandCheck = void (*)();
constexpr CommandCheck kCommandChecks[6] = {CheckCommand03, CheckCommand11, CheckCommand13,
                                            CheckMagicCommand, CheckMagicCommand, KeepAsMagic};

bool KeptUnderStatus(uint8_t c) { return c == kKeptUnderStatus[0] || c == kKeptUnderStatus[1]; }

// Character 0x0C in a restricted battle: its first fight command stays a fight unless a
// magic command is among the four, every other fight becomes magic and magic a fight.
void SwapFightAndMagic(uint8_t (&commands)[kCommandSlots]) {
    bool magicNoted = false;
    for (uint8_t c : commands) magicNoted |= c == kMagic;
    bool fightPassed = false;
    for (uint8_t& c : commands) {
        if (c == kMagic) {
            c = kFight;
        } else if (c == kFight) {
            if (magicNoted || fightPassed)
                c = kMagic;
            else
                fightPassed = true;
        }
    }
}

// Under the status, or in a restricted battle, only the fight (as 0x1D), magic and the
// commands 0x01 and 0x12 stay; a restricted battle then turns magic off and the fight
// into magic.
void Rewrite(uint8_t (&commands)[kCommandSlots], uint8_t id, bool restricted) {
    if (id == kSpecialCharacter && restricted) SwapFightAndMagic(commands);
    for (int slot = kCommandSlots - 1; slot >= 0; --slot) {
        uint8_t c = commands[slot];
        if (KeptUnderStatus(c)) continue;
        if (id == kSwapCharacter && c == 0x10) c = kFight;
        c = c == kFight ? kReplacedFight : c == kMagic ? kMagic : kNone;
        if (restricted) c = c == kMagic ? kNone : c == kReplacedFight ? kMagic : c;
        commands[slot] = c;
    }
}

void WritePort(uint8_t byte) {
    EmuMapWrite8(kEmuWramPort, byte);
    emu::CallNative(EmuWriteWramPort);
}

}  // namespace

extern "C" {

void BtlSetBuildCommandList() {
    const btl::CombatantInX x;
    emu::Push<8>(x);
    btl::PushStatus();
    if (x >= 8 || (x & 1) != 0) {
        // Only party members have a command list; any other index would aim the port
        // past the lists.
        static bool said = false;
        btl::LogOnce(said, "BtlSetBuildCommandList: a combatant without a command list was left alone");
        btl::PullStatus();
        emu::PullRaw<8>();
        return;
    }
    EmuMapWrite16(kEmuWramPort + 1, kCommandListAddresses[x / 2]);

    const uint32_t record = kCharacterRecords + wram::ForCombatant(wram::kCharacterRecordOffset, x).Get();
    uint8_t commands[kCommandSlots];
    for (uint32_t slot = 0; slot < kCommandSlots; ++slot) {
        commands[slot] = EmuMapRead8(record + kRecordCommands + slot);
        EmuMapWrite8(dp::kCommandCopy + slot, commands[slot]);
    }
    const uint8_t id = wram::ForCombatant(wram::kPartySlotId, x).Get();
    const bool restricted = (wram::kBattleFlagByte.Get() & kRestrictedBattle) != 0;
    bool rewrite = (EmuMapRead8(record + kRecordFirstStatus) & kCommandsReplaced) != 0;
    if (!rewrite && restricted) {
        int newLayout = 0;
        emu::CallNative([&] { newLayout = UiIsNewBattleLayout(); });
        rewrite = !(newLayout == 1 && id != kSpecialCharacter);
    }
    if (rewrite) {
        Rewrite(commands, id, restricted);
        for (uint32_t slot = 0; slot < kCommandSlots; ++slot) EmuMapWrite8(dp::kCommandCopy + slot, commands[slot]);
    }

    dp::kMagicFlags.Set(0);
    EmuMapWrite8(kEmuWramPort + 3, 0);
    const uint8_t substitutionBits = wram::kWornBits10.Low().Get();
    for (uint32_t slot = 0; slot < kCommandSlots; ++slot) {
        uint8_t c = EmuMapRead8(dp::kCommandCopy + slot);
        for (int row = 4; row >= 0; --row)
            if (c == kSubstitutions[row].command && (substitutionBits & kSubstitutions[row].bit)) c = kSubstitutions[row].becomes;
        emu::Push<8>(c);
        for (int row = 5; row >= 0; --row) {
            if (kCheckedCommands[row] != c) continue;
            btl::LoadIndex8(kX, 2u * static_cast<uint32_t>(row));
            BtlSetCheckCommand();
            break;
        }
        c = static_cast<uint8_t>(emu::PullRaw<8>());
        WritePort(c);
        WritePort(c);
        WritePort(c < 0x80 ? EmuMapRead8(wram::kRomCommandTable + 2u * c + 1) : 0);
    }

    if (!(dp::kMagicFlags.Get() & kMagicTypeKept)) {
        wram::ForCombatant(wram::kCurrentMp, x).Set(0);
        wram::ForCombatant(wram::kMaximumMp, x).Set(0);
    }
    btl::PullStatus();
    emu::PullRaw<8>();
}

void BtlSetCheckCommand() {
    const uint32_t row = emu::Get<8>(kX) / 2;
    if (row < std::size(kCommandChecks)) kCommandChecks[row]();
}

}  // extern "C"
