#include "outcome_support.h"


#include "common/pending_call.h"
#include "machine/cpu_state.h"

namespace battletest {

namespace {

std::vector<GfxCall> g_gfx;

void LogGfx() {
    GfxCall c{};
    c.command = static_cast<int>(EmuGetA() & 0xFF);
    for (uint32_t i = 0; i < 5; ++i) c.script[i] = EmuMapRead8(0x02002D6E + i);
    for (uint32_t i = 0; i < 12; ++i) c.cells[i] = EmuMapRead8(0x02002F35 + i);
    c.slot = EmuMapRead8(0x02000010);
    c.endFlags = EmuMapRead8(0x02003EBC);
    g_gfx.push_back(c);
}

}  // namespace

void Apply(std::initializer_list<Poke> state) {
    for (const Poke& p : state) {
        if (p.word)
            EmuMapWrite16(p.address, p.value);
        else
            EmuMapWrite8(p.address, p.value);
    }
}

void BattleEndTest::SetUp() {
    BattleTest::SetUp();
    g_gfx.clear();
    PendingSetAction("BGfxRunCommand", LogGfx);
    for (uint32_t x = 0; x < 8; x += 2) EmuMapWrite16(0x02003ED8 + x, 0xFFFF);
    for (uint32_t s = 0; s < 4; ++s) EmuMapWrite8(0x02002F30 + s, 0);  // no item slot changed
    EmuMapWrite8(0x02003EE0, 0xFF);
    EmuMapWrite8(0x02003EE1, 0xFF);
    EmuMapWrite8(0x02003EE2, 0xFF);  // no meter owner
    EmuMapWrite8(0x02003A95, 0);
    EmuMapWrite8(0x02003A6E, 0);
}

const std::vector<GfxCall>& BattleEndTest::Gfx() { return g_gfx; }

int BattleEndTest::GfxCount(int command) {
    int n = 0;
    for (const GfxCall& c : g_gfx) n += c.command == command;
    return n;
}

std::vector<int> BattleEndTest::Messages() {
    std::vector<int> out;
    for (const GfxCall& c : g_gfx)
        if (c.command == 4 && c.script[0] == 2) out.push_back(c.script[1]);
    for (const PendingCallRecord& r : PendingCallLog())
        if (r.name == "BtlSetShowBattleMessage" && !r.args.empty() && r.args[0] != 255) out.push_back(static_cast<int>(r.args[0]));
    return out;
}

bool BattleEndTest::ResultsRan() {
    const auto& log = PendingCallLog();
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].name == "BCmdAllowCornerButtons")
            for (size_t j = i + 1; j < log.size(); ++j)
                if (log[j].name == "BCmdDisallowCornerButtons") return true;
    return false;
}

std::vector<uint16_t> BattleEndTest::GlobalActions() {
    std::vector<uint16_t> out;
    uint8_t e = EmuMapRead8(0x0200340A);
    for (int steps = 0; (e & 0x80) == 0 && steps < 128; ++steps) {
        out.push_back(EmuMapRead16(0x02003420 + 2u * e));
        const uint8_t next = EmuMapRead8(0x02003184 + e);
        if (next == e) break;
        e = next;
    }
    return out;
}

}  // namespace battletest
