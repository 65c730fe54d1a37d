// A monster picture's mesh as the battle effects leave it: a loaded picture with one cell,
// dimmed, tinted and swung, and the check that a reset made it a fresh single white cell.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "render/quads.h"
#include "render/texture_slots.h"

namespace monster_meshes {

// A 16 x 16 picture in the slot with the single-cell mesh that a loaded monster has, then
// an effect's traces on it: multiply colour (64, 64, 64, 200), add colour (248, 0, 0, 255),
// every corner moved (as a swing moves the top ones and a wave all four) and a mesh user
// value of 7.
inline void TintedPicture(int slot) {
    GfxCreateBlankSlot(slot, 16, 16);
    GfxAllocSlotMesh(slot, 1, 1);
    GfxFillSlotMeshColorA(slot, 64, 64, 64, 200);
    GfxFillSlotMeshColorB(slot, 248, 0, 0, 255);
    for (int corner = 0; corner < 4; ++corner) GfxSetSlotMeshCorner(slot, 0, corner, 30 - corner, corner - 2);
    GfxSetSlotMeshUserValue(slot, 7);
}

// One cell, every multiply colour white, no add colour, no corner offset, user value 0.
inline ::testing::AssertionResult IsFreshWhiteCell(int slot) {
    const TextureSlotMesh* m = GfxGetSlotMesh(slot);
    if (m == nullptr || !GfxHasSlotMesh(slot)) return ::testing::AssertionFailure() << "no mesh";
    if (m->columns != 1 || m->rows != 1)
        return ::testing::AssertionFailure() << m->columns << " x " << m->rows << " cells";
    const uint8_t* a = GfxGetSlotMeshColorA(slot, 0);
    const uint8_t* b = GfxGetSlotMeshColorB(slot, 0);
    for (int i = 0; i < 16; ++i) {
        if (a[i] != 255) return ::testing::AssertionFailure() << "multiply byte " << i << " = " << int{a[i]};
        if (b[i] != 0) return ::testing::AssertionFailure() << "add byte " << i << " = " << int{b[i]};
    }
    for (int corner = 0; corner < 4; ++corner) {
        const int16_t* d = GfxGetSlotMeshCorner(slot, 0, corner);
        if (d[0] != 0 || d[1] != 0)
            return ::testing::AssertionFailure() << "corner " << corner << " moved " << d[0] << ", " << d[1];
    }
    if (GfxGetSlotMeshUserValue(slot) != 0)
        return ::testing::AssertionFailure() << "user value " << GfxGetSlotMeshUserValue(slot);
    return ::testing::AssertionSuccess();
}

}  // namespace monster_meshes
