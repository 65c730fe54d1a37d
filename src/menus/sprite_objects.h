// The sprite objects of the handheld-style menus, as those menus drive them.
#pragma once

#include <cstdint>

class cTaskList;

class cAobAnmSys {
public:
    cAobAnmSys();
    ~cAobAnmSys();
    void ClearObjects();
    void BuildOam(int frame);

    cTaskList* taskList = nullptr;
    uint16_t* paletteBuffer = nullptr;
};
