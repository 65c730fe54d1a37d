// Shared by the tests of the stat rule and of item and spell use outside battle: a battle
// test with a sandboxed ROM image whose record offset table is the game's.
#pragma once

#include <cstdint>

#include "battle_fixture.h"
#include "support/item_rom_builder.h"
#include "support/rom_image.h"

namespace battletest {

class FieldRulesTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        itemrom::PlantRecordOffsets();
    }

    static uint32_t Record(uint32_t n) { return itemrom::CharacterRecordAddress(n); }

private:
    RomImageSandbox rom_;
};

}  // namespace battletest
