/*
 * Puts the emulated machine into a known state for battle action tests and reads the results back
 * out of work RAM. SetUp copies both RAMs and the host work area once the base fixture is ready,
 * and Fresh writes those copies back so that one test can run many cases. ROM bytes and texture
 * slots are instead noted as they are changed and undone by PutRomBack, which both Fresh and
 * TearDown call. Draws counts from the index that ForceNextRandom stored, so a draw must be forced
 * first.
 */
#include "action_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "machine/cpu_state.h"
#include "native/random_table.h"
#include "render/texture_slots.h"

namespace battletest {

namespace {
constexpr uint32_t kFirstPictureSlot = 18;  // party member m's battle sheet: + m
constexpr uint32_t kWorkAreaSize = 1480;

std::vector<uint8_t> WorkAreaBytes() {
    const uint8_t* at = EmuHostPtr(EmuGetWorkArea());
    return {at, at + kWorkAreaSize};
}
}  // namespace

// Make it after the case's inputs are written, or those writes are reported as changes too.
MemoryDiff::MemoryDiff()
    : wram_(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize),
      workArea_(WorkAreaBytes()),
      boostFlags_(std::begin(BtlActBoostFlags), std::end(BtlActBoostFlags)) {}

std::vector<ByteChange> MemoryDiff::Changes() const {
    std::vector<ByteChange> out;
    const uint8_t* wram = EmuMemory::WorkRam();
    // Whole blocks first: most of work RAM is the same.
    constexpr uint32_t kBlock = 256;
    for (uint32_t at = 0; at < wram_.size(); at += kBlock) {
        const uint32_t n = std::min<uint32_t>(kBlock, static_cast<uint32_t>(wram_.size()) - at);
        if (std::memcmp(wram + at, wram_.data() + at, n) == 0) continue;
        for (uint32_t i = at; i < at + n; ++i)
            if (wram[i] != wram_[i]) out.push_back({kEmuWorkRamBase + i, wram_[i], wram[i]});
    }
    // The three passes follow the rising base addresses, which gives the address order without a
    // sort.
    const std::vector<uint8_t> area = WorkAreaBytes();
    for (uint32_t i = 0; i < kWorkAreaSize; ++i)
        if (area[i] != workArea_[i]) out.push_back({kWorkAreaChange + i, workArea_[i], area[i]});
    for (uint32_t i = 0; i < boostFlags_.size(); ++i)
        if (BtlActBoostFlags[i] != boostFlags_[i]) out.push_back({kBoostFlagChange + i, boostFlags_[i], BtlActBoostFlags[i]});
    return out;
}

void ActionTest::RunCommand(uint8_t command, uint32_t y, uint8_t argument, uint8_t low, uint8_t high) {
    SetB(0x020000B5, command);
    SetB(0x020000B6, argument);
    SetB(0x020000B8, low);
    SetB(0x020000B9, high);
    EmuSetX(command * 2u);
    EmuSetY(y);
    BtlActRunCommand();
}

void ActionTest::SetUp() {
    BattleTest::SetUp();
    freshWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    freshIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
    savedWorkArea_ = WorkAreaBytes();
    BtlActResetDroppedDisplayRecords();
    BtlActSavedPowerFlag = 0;
    BtlActSavedTargetMask = 0;
}

void ActionTest::TearDown() {
    PutRomBack();
    std::memcpy(EmuHostPtr(EmuGetWorkArea()), savedWorkArea_.data(), savedWorkArea_.size());
    BattleTest::TearDown();
}

void ActionTest::PutRomBack() {
    // Undone newest first, because an address planted twice is listed twice: 0x10 overwritten by
    // 0x20 and then 0x30 saves 0x10, 0x20, and only the reverse order ends on 0x10.
    for (auto it = savedRom_.rbegin(); it != savedRom_.rend(); ++it) EmuMemory::Rom()[it->first] = it->second;
    savedRom_.clear();
    for (int slot : pictureSlots_) GfxReleaseTextureSlot(slot);
    pictureSlots_.clear();
}

void ActionTest::Fresh() {
    PutRomBack();
    std::memcpy(EmuMemory::WorkRam(), freshWram_.data(), freshWram_.size());
    std::memcpy(EmuMemory::InternalRam(), freshIram_.data(), freshIram_.size());
    std::memcpy(EmuHostPtr(EmuGetWorkArea()), savedWorkArea_.data(), savedWorkArea_.size());
    EmuResetCpuState();
    // Set after the register reset so that this value is the one that stands.
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    PendingReset();
    BtlActResetDroppedDisplayRecords();
    BtlActSavedPowerFlag = 0;
    BtlActSavedTargetMask = 0;
}

void ActionTest::SetCombatant(uint32_t x, const Combatant& c) {
    // Only bit 0 changes: 0xFF for an absent combatant becomes 0xFE. x is the even index (0 to
    // 18), which also steps through the word arrays below.
    const uint8_t flags = B(0x02003AA0 + x);
    SetB(0x02003AA0 + x, c.present ? flags | 1 : flags & ~1);
    SetW(0x02003EE4 + x, c.status1);
    SetW(0x02003EF8 + x, c.status2);
    SetW(0x02003BF4 + x, c.hp);
    SetW(0x02003C08 + x, c.mp);
}

void ActionTest::PlantRom(uint32_t address, std::initializer_list<std::pair<uint32_t, uint8_t>> bytes) {
    for (const auto& [offset, value] : bytes) {
        // ROM is indexed from 0x08000000, so 0x0862CC64 is byte 0x62CC64 of the image.
        const uint32_t at = address - 0x08000000 + offset;
        savedRom_.push_back({at, EmuMemory::Rom()[at]});
        EmuMemory::Rom()[at] = value;
    }
}

void ActionTest::PlantAttackRecord(uint32_t n, std::initializer_list<std::pair<uint32_t, uint8_t>> bytes) {
    PlantRom(0x0862CC64 + 30 * n, bytes);
}

void ActionTest::SetMemberCharacter(int member, int number) {
    const int slot = kFirstPictureSlot + member;
    GfxReleaseTextureSlot(slot);
    GfxCreateBlankSlot(slot, 4, 4);
    TextureSlot* s = GfxGetTextureSlot(slot);
    std::memset(s->fileName, 0, sizeof s->fileName);
    // The number is written in hex: character 12 gives char0c.bmp.
    std::snprintf(s->fileName, sizeof s->fileName, "character/char%02x.bmp", number);
    pictureSlots_.push_back(slot);
}

void ActionTest::ForceNextRandom(uint8_t value) {
    drawStart_ = IndexBefore(value);
    SetB(0x020000BE, drawStart_);
}

// Tries each start s, wrapping past entry 255 to 0. ForceNextRandom looks the index up from
// next[0] alone, so the draws match the answer only if that lookup lands on s.
std::vector<uint8_t> ActionTest::ForceDrawsWhere(int n, const std::function<bool(const std::vector<uint8_t>&)>& fits) {
    for (uint32_t s = 0; s < 256; ++s) {
        std::vector<uint8_t> next;
        for (int i = 1; i <= n; ++i) next.push_back(RandomTable[(s + i) & 0xFF]);
        if (fits(next)) {
            ForceNextRandom(next[0]);
            return next;
        }
    }
    ADD_FAILURE() << "no such draws in the random table";
    return std::vector<uint8_t>(n, 0);
}

// The byte subtraction survives a wrap of the index: from 0xFE to 0x01 is 3 draws.
int ActionTest::Draws() const { return static_cast<uint8_t>(B(0x020000BE) - drawStart_); }

std::vector<ScriptRecord> ActionTest::Script() {
    std::vector<ScriptRecord> out;
    for (uint32_t at = 0x02002D6E; at < 0x02002D6E + 256; at += 4) {
        out.push_back({B(at), B(at + 1), W(at + 2)});
        if (out.back().command == 0xFF) break;
    }
    return out;
}

std::vector<std::vector<uint8_t>> ActionTest::ActionRecords() {
    std::vector<std::vector<uint8_t>> out;
    const uint32_t end = B(0x02003A32);
    // Counts whole records only: an offset of 40 gives those at 0 and 16.
    for (uint32_t at = 0; at + 16 <= end; at += 16) {
        std::vector<uint8_t> record;
        for (uint32_t i = 0; i < 16; ++i) record.push_back(B(0x02002C6E + at + i));
        out.push_back(record);
    }
    return out;
}

std::vector<QueuedAction> ActionTest::OwnActions(uint32_t x) {
    std::vector<QueuedAction> out;
    uint32_t e = B(0x020032CD + x);
    // A head with bit 7 set means an empty list, and the last entry links to itself. With head 5
    // and link 5 the answer is one action, read at 0x0200342A and 0x0200352A. The limit of 128
    // ends a list whose links form a longer loop.
    for (int n = 0; n < 128 && !(e & 0x80); ++n) {
        out.push_back({B(0x02003420 + 2 * e), B(0x02003421 + 2 * e), W(0x02003520 + 2 * e)});
        const uint32_t next = B(0x02003184 + e);
        if (next == e) break;
        e = next;
    }
    return out;
}

}  // namespace battletest
