// The host display state the battle display's entry sets (the object window, the display
// flags and defaults, the screen mode, sprite use, the block from sprite memory to the end
// of work RAM), taken when a fixture is made and put back when it goes, so the tests after
// one that enters the battle screen start from what they had.
#pragma once

#include <cstdint>
#include <cstring>

#include "native/sprite_table.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "support/memory_snapshot.h"

class BattleDisplayStateKeeper {
public:
    BattleDisplayStateKeeper()
        : block_(EmuMemory::Oam(), EmuMemory::WorkRam() + kEmuWorkRamSize),
          flags_(BattleDisplayFlags),
          window_(EmuObjVramWindow),
          defaults_(EmuDisplayDefaults),
          sizeSelect_(EmuObjSizeSelect),
          inUse_(EmuOamEntriesInUse),
          mode_(EmuScreenMode) {}
    ~BattleDisplayStateKeeper() {
        std::memcpy(EmuMemory::Oam(), block_.data(), block_.size());
        BattleDisplayFlags = flags_;
        EmuObjVramWindow = window_;
        EmuDisplayDefaults = defaults_;
        EmuObjSizeSelect = sizeSelect_;
        EmuOamEntriesInUse = inUse_;
        EmuScreenMode = mode_;
        BattleEffectLayerCache = {{-1, -1}, {0, 0}};
        BattlePendingTransfer = {0, 0, 0};
        std::memset(BattlePointerSprites, 0, kBattlePointerSpriteCount * sizeof(BattlePointerSprite));
    }
    BattleDisplayStateKeeper(const BattleDisplayStateKeeper&) = delete;
    BattleDisplayStateKeeper& operator=(const BattleDisplayStateKeeper&) = delete;

private:
    MemorySnapshot block_;
    BattleDisplayFlagsState flags_;
    EmuObjVramWindowState window_;
    EmuDisplayDefaultsState defaults_;
    uint32_t sizeSelect_, inUse_;
    uint8_t mode_;
};
