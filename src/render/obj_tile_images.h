// Bindings of object tile numbers to rectangles of texture slots, and the object-block tags.
#pragma once

#include <cstdint>

extern "C" {
// The texture slot bound to an object tile number; -1 for none and for a tile outside 0..236.
int GfxGetObjTileSlot(int tile);
}

extern "C" {
// The object-block tag of screen base block 0..31: the texture slot standing for that
// block, -1 for none and for a block outside 0..31.
int GfxGetObjBlockTag(int block);
}
