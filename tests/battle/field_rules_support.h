// Shared by the tests of the stat rule and of item and spell use outside battle: a battle
// test with a sandboxed ROM image whose record offset table is the game's, and the
// neighbour rule that is not built yet answering as its own Part says.
#pragma once

#include <cstdint>

#include "battle_fixture.h"
#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "support/item_rom_builder.h"
#include "support/rom_image.h"

namespace battletest {

// The current-value clamp of the character records: X from 0x020015E6 names current HP.
inline void ClampCurrentValuesAsSpecified() {
    const uint32_t p = 0x020015E6 + EmuGetXWidth();
    for (uint32_t at : {p, p + 4})
        if (EmuMapRead16(at + 2) < EmuMapRead16(at)) EmuMapWrite16(at, EmuMapRead16(at + 2));
}

class FieldRulesTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        PendingSetAction("NBtlClampCurrentValues", ClampCurrentValuesAsSpecified);
        itemrom::PlantRecordOffsets();
    }

    static uint32_t Record(uint32_t n) { return itemrom::CharacterRecordAddress(n); }

private:
    RomImageSandbox rom_;
};

}  // namespace battletest
