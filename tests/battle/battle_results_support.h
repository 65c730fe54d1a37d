// Support of the results tests: a won battle laid out in work RAM (members able to act,
// monsters with their values and drops, the ROM tables the results read), a log of the
// display scripts the battle display played, with the message cells and the count of items
// queued for the item list as they were at each, and the queued items themselves.
#pragma once

#include <array>
#include <ostream>
#include <cstdint>
#include <vector>

#include "battle_fixture.h"
#include "display_script_watch.h"
#include "machine/cpu_state.h"
#include "support/rom_image.h"

namespace resultstest {

inline constexpr uint32_t kMessageCells = 0x02002F35;   // 12 bytes
inline constexpr uint32_t kDisplayScript = 0x02002D6E;  // 5 bytes
inline constexpr uint32_t kItemEntry = 0x02002E72;      // 5 bytes
inline constexpr uint32_t kPartyAble = 0x02003A74;
inline constexpr uint32_t kPartyAbleCount = 0x02003A76;
inline constexpr uint32_t kPartySlotIds = 0x02003ED8;
inline constexpr uint32_t kRecordOffsets = 0x02003010;
inline constexpr uint32_t kEffectBytes = 0x02003C59;
inline constexpr uint32_t kMonsterIds = 0x02002001;
inline constexpr uint32_t kMonsterStatus1 = 0x02003EEC;
inline constexpr uint32_t kMonsterExperience = 0x02003D8C;
inline constexpr uint32_t kMonsterMoney = 0x02003DA0;
inline constexpr uint32_t kFormation = 0x02003ED4;
inline constexpr uint32_t kWagerMode = 0x02003A97;
inline constexpr uint32_t kMonsterDrops = 0x0871BB9C;   // 4 bytes per monster id
inline constexpr uint32_t kRandomIndex = 0x020000BE;
inline constexpr uint32_t kItemSlotChanges = 0x02002F30;  // 4 bytes, one per party slot
inline constexpr uint32_t kMeterOwner = 0x02003EE2;       // bit 7 set: no meter running
// The display's ring of items queued for the item list (graphics command 5), its write
// and read counters.
inline constexpr uint32_t kItemRing = 0x02005FFE, kItemRingWrite = 0x020064AD, kItemRingRead = 0x020064AE;

struct ScriptPlay {
    std::array<uint8_t, 5> script;
    std::array<uint8_t, 12> cells;
    int queued;  // items queued so far
};

inline std::vector<ScriptPlay>& PlayLog() {
    static std::vector<ScriptPlay> log;
    return log;
}

inline void KeepPlay() {
    ScriptPlay c{{}, {}, EmuMapRead8(kItemRingWrite)};
    for (uint32_t i = 0; i < 5; ++i) c.script[i] = EmuMapRead8(kDisplayScript + i);
    for (uint32_t i = 0; i < 12; ++i) c.cells[i] = EmuMapRead8(kMessageCells + i);
    PlayLog().push_back(c);
}

// A battle message as shown: its number, the first cell number (24 bits) and the count cell.
struct Shown {
    int message;
    uint32_t first;
    int count;
    bool operator==(const Shown& o) const { return message == o.message && first == o.first && count == o.count; }
};

inline std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{" << s.message << ", " << s.first << ", " << s.count << "}";
}

inline std::vector<Shown> ShownMessages() {
    std::vector<Shown> out;
    for (const ScriptPlay& c : PlayLog())
        if (c.script[0] == 2)
            out.push_back({c.script[1], static_cast<uint32_t>(c.cells[0] | c.cells[1] << 8 | c.cells[2] << 16), c.cells[3]});
    return out;
}

inline std::vector<int> MessageNumbers() {
    std::vector<int> out;
    for (const Shown& s : ShownMessages()) out.push_back(s.message);
    return out;
}

// The item list entries handed to the list (graphics command 5), in the order they came.
inline std::vector<std::array<uint8_t, 5>> QueuedEntries() {
    std::vector<std::array<uint8_t, 5>> out;
    for (uint32_t n = 0; n < EmuMapRead8(kItemRingWrite); ++n) {
        std::array<uint8_t, 5> e;
        for (uint32_t i = 0; i < 5; ++i) e[i] = EmuMapRead8(kItemRing + 5 * n + i);
        out.push_back(e);
    }
    return out;
}

class ResultsTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        PlayLog().clear();
        battletest::DisplayScriptWatch::Start(KeepPlay);
        for (uint32_t i = 0; i < 80; ++i) SetB(kItemRing + i, 0xFF);
        SetB(kItemRingWrite, 0);
        // The close-out that runs before the rewards finds nothing to settle: no member
        // changed equipment in the battle and no meter runs that would spend the reserve.
        for (uint32_t s = 0; s < 4; ++s) SetB(kItemSlotChanges + s, 0);
        SetB(kMeterOwner, 0xFF);
    }

    // Party slot s able to act: character id, record of character n, effect byte.
    static void Member(uint32_t s, uint32_t id, uint32_t n, uint32_t effect = 0) {
        SetB(kPartySlotIds + 2 * s, id);
        SetW(kRecordOffsets + 2 * s, 37 * n);  // from the first record, 0x02001600
        SetB(kEffectBytes + 2 * s, effect);
        SetB(0x02001600 + 37 * n + 30, 0xFF);  // no phantom beast
        SetB(0x02001600 + 37 * n + 8, 99);     // the top level: no level-ups
        SetB(kPartyAble, B(kPartyAble) | 1u << s);
        SetB(kPartyAbleCount, B(kPartyAbleCount) + 1);
    }
    // Monster slot m: its id, status byte 1, experience and money; it drops nothing.
    static void Monster(uint32_t m, uint32_t id, uint32_t status1, uint32_t experience, uint32_t money) {
        SetW(kMonsterIds + 2 * m, id);
        SetB(kMonsterStatus1 + 2 * m, status1);
        SetW(kMonsterExperience + 2 * m, experience);
        SetW(kMonsterMoney + 2 * m, money);
        Drops(id, 0xFF, 0xFF);
    }
    static void Drops(uint32_t id, uint32_t rare, uint32_t common) {
        RomImageSandbox::Rom()[kMonsterDrops + 4 * id + 2 - kEmuRomBase] = static_cast<uint8_t>(rare);
        RomImageSandbox::Rom()[kMonsterDrops + 4 * id + 3 - kEmuRomBase] = static_cast<uint8_t>(common);
    }
    static void SetRom(uint32_t address, uint32_t value) { RomImageSandbox::Rom()[address - kEmuRomBase] = static_cast<uint8_t>(value); }
    static uint32_t Read24(uint32_t a) { return B(a) | B(a + 1) << 8 | B(a + 2) << 16; }
    static void Write24(uint32_t a, uint32_t v) {
        SetB(a, v);
        SetB(a + 1, v >> 8);
        SetB(a + 2, v >> 16);
    }

    RomImageSandbox rom_;
};

}  // namespace resultstest
