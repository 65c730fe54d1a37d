// A menu or listener of a touch screen that writes down, in order, the tap calls the
// screen makes on it ("down 7", "up 7", "decide 2"), for tests of the screens' own part
// of a tap: which call reaches the menu, with which index.
#pragma once

#include <string>
#include <vector>

namespace taprecorders {

// `Base` with its down, up and decide calls (one index each) written down instead of run.
template <class Base>
struct DownUpDecide : Base {
    using Base::Base;
    std::vector<std::string> seen;
    void OnTapDown(int index) override { seen.push_back("down " + std::to_string(index)); }
    void OnTapUp(int index) override { seen.push_back("up " + std::to_string(index)); }
    void OnTapDecide(int index) override { seen.push_back("decide " + std::to_string(index)); }
};

}  // namespace taprecorders
