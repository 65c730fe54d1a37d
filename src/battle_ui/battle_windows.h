// The battle's action window (the name of the action being performed, at the top) and
// event window (three lines of a battle message, at the bottom, in place of the command
// screen), both fed from the message window's line buffer.
#pragma once

#include <array>
#include <string>

#include "battle_ui/battle_command.h"

class cBattleCommandActionWindow : public cBattleCommandViewBase<cBattleCommand> {
public:
    using cBattleCommandViewBase<cBattleCommand>::cBattleCommandViewBase;
    bool Create() override;
    // Writes the text unless it is the one shown.
    void SetText(const std::string& text);
    void Update();

    std::string text;
};

class cBattleCommandEventWindow : public cBattleCommandViewBase<cBattleCommand> {
public:
    using cBattleCommandViewBase<cBattleCommand>::cBattleCommandViewBase;
    bool Create() override;
    void Open() override;
    void Close() override;
    void RefreshLines();
    void Update();

    cBattleCommandViewBase<cBattleCommandEventWindow> textBox{this};
    std::array<std::string, 3> lines;
};
