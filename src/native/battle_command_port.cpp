/*
 * Holds the single port object through which battle code reaches the touch command interface, and
 * the pushed target masks. BCmdSetPort overwrites that object in one assignment, and BCmdPort
 * returns a reference to it, so a caller sees entries installed later.
 */
#include "native/battle_command_port.h"

extern "C" {
uint16_t BCmdPushedTargetMasks[4] = {};
}

namespace {

// Constant initialisation puts the named hooks in place before any dynamic initialiser can run,
// whatever the order of the source files.
constinit BattleCommandPort g_port;

const HookList kPortHooks{g_port,
                          g_port.isActive,
                          g_port.isPaused,
                          g_port.isTutorialOpen,
                          g_port.publishBusy,
                          g_port.targetCursorClose,
                          g_port.targetCursorOpen,
                          g_port.targetCursorMoveTo,
                          g_port.requestMessageWindow,
                          g_port.clearMessageWindowRequest,
                          g_port.blankMessageLines,
                          g_port.restoreMessageLines,
                          g_port.clearActionFlag,
                          g_port.testActionFlag,
                          g_port.setActionFlag,
                          g_port.findItemEntry,
                          g_port.testStatusWord2Bit13,
                          g_port.testStatusWord2Bit1,
                          g_port.setSlotReady,
                          g_port.setMode,
                          g_port.allowCornerButtons,
                          g_port.disallowCornerButtons,
                          g_port.turnSteps,
                          g_port.handItemA,
                          g_port.handItemB,
                          g_port.slotCharacter};

}  // namespace

const BattleCommandPort& BCmdPort() { return g_port; }
// Assigns every member, so the argument must carry the full set of entries, not only changed ones.
void BCmdSetPort(const BattleCommandPort& port) { g_port = port; }
