#include "native/battle_command_port.h"

extern "C" {
uint16_t BCmdPushedTargetMasks[4] = {};
}

namespace {

int No() { return 0; }
void Nothing() {}
uint8_t* NoItemEntry(uint8_t* record, int) {
    record[0] = 0xFF;
    for (int i = 1; i < 5; ++i) record[i] = 0;
    return record;
}

BattleCommandPort& Port() {
    static BattleCommandPort port = {
        .isActive = No,
        .isPaused = No,
        .isTutorialOpen = No,
        .publishBusy = Nothing,
        .targetCursorClose = Nothing,
        .targetCursorOpen = Nothing,
        .targetCursorMoveTo = [](int) {},
        .requestMessageWindow = Nothing,
        .clearMessageWindowRequest = Nothing,
        .blankMessageLines = Nothing,
        .restoreMessageLines = Nothing,
        .clearActionFlag = Nothing,
        .testActionFlag = No,
        .setActionFlag = Nothing,
        .findItemEntry = NoItemEntry,
        .testStatusWord2Bit13 = [](int) { return 0; },
        .testStatusWord2Bit1 = [](int) { return 0; },
        .setSlotReady = [](int, int) {},
        .setMode = [](int) {},
        .allowCornerButtons = Nothing,
        .disallowCornerButtons = Nothing,
        .turnSteps = [] { return 1; },
        .handItemA = [](int) -> uint8_t* { return nullptr; },
        .handItemB = [](int) -> uint8_t* { return nullptr; },
        .slotCharacter = [](int) { return 255; },
    };
    return port;
}

}  // namespace

const BattleCommandPort& BCmdPort() { return Port(); }
void BCmdSetPort(const BattleCommandPort& port) { Port() = port; }
