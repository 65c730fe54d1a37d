// The menus' arena with every block it has left taken, for tests of menus that must run
// without their buffers; the blocks go back when it goes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "menus/handheld_graphics.h"

class SpentArena {
public:
    // The arena joins no free blocks and reuses a block whole: one block of each size in
    // `roomFor` is among those taken first, so that once they are given back the arena has
    // room for buffers of those sizes again.
    explicit SpentArena(std::initializer_list<uint32_t> roomFor) {
        testing::internal::CaptureStderr();  // the arena's own line for each refusal
        for (uint32_t size : roomFor)
            if (void* block = MenuArenaTake(size)) blocks_.push_back(block);
        for (uint32_t size : {4096u, 16u})
            while (void* block = MenuArenaTake(size)) blocks_.push_back(block);
        testing::internal::GetCapturedStderr();
    }
    ~SpentArena() { GiveBack(); }
    SpentArena(const SpentArena&) = delete;
    SpentArena& operator=(const SpentArena&) = delete;

    void GiveBack() {
        for (void* block : blocks_) MenuArenaGive(block);
        blocks_.clear();
    }

private:
    std::vector<void*> blocks_;
};
