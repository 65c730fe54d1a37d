// The window background layer of the handheld-style menus, as those menus drive it.
#pragma once

#include <cstdint>

class cTaskList;

class MenuWindowLayer {
public:
    MenuWindowLayer();
    ~MenuWindowLayer();
    void Setup(int layout, int screenBlock, int charOffset, int palette, bool immediate);
    void SetPalette(const void* source, int bytes, int firstColour, bool immediate);
    void ComposeMap(int layout, int firstRow, int size);
    void UploadWindowTiles(int firstRow, int size, bool skip);
    void QueueBgControl();

    cTaskList* taskList = nullptr;
    uint16_t* paletteBuffer = nullptr;
    uint8_t windowStyle = 0;
};
