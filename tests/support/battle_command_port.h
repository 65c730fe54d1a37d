// The battle code reaches the touch command interface through its port
// (native/battle_command_port.h), which the program fills when it starts. A test binary
// whose tests run the battle code against the interface includes this header in one of its
// sources: the port is filled the same way before the first test.
#pragma once

#include "battle_ui/battle_cmd.h"

namespace battle_command_port_set_up {

inline const bool kInstalled = [] {
    BCmdInstallPort();
    return true;
}();

}  // namespace battle_command_port_set_up
