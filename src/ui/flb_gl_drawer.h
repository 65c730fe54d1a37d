// The layout library's drawer and texture manager on OpenGL. Every drawer takes its
// quads from one shared pool of 4096 primitives and keeps its own list of them sorted by
// id; flushing applies the queued commands to them, rendering draws them with the depth
// buffer standing in for the clip shapes of the layout (mask levels). The texture
// manager shares one GL texture between pictures with equal 20-byte keys, in 1600 slots.
// Screens own one drawer each; the renderer's layout effects own others, so nothing here
// knows about screens.
#pragma once

#include <cstdint>
#include <vector>

#include "render/xp_graphics.h"
#include "ui/flb_draw_interface.h"

// A level of nested clip shapes within one render: the root level, or a mask-level
// primitive once a render reached it.
struct UiMaskLevel {
    int32_t depthValue = 0;
    UiMaskLevel* previous = nullptr;
};

enum UiPrimitiveKind : int32_t {
    kUiPrimitiveQuad = 1,
    kUiPrimitiveMaskLevel = 2,
    kUiPrimitiveMessage = 3,
    kUiPrimitiveScissor = 4,
};

struct UiPrimitive : UiMaskLevel {
    int32_t id = 0;
    int32_t kind = kUiPrimitiveQuad;
    int16_t sortKey[8] = {};
    XP::xpPrimitive quad;
    uint32_t colour = 0xFFFFFFFF;
    uint8_t live = 0;
    uint8_t depthTest = 0;
    UiPrimitive* mask = nullptr;  // set: this quad is a clip shape, drawn into the depth buffer only
    int32_t rect[4] = {};         // scissor: x, y, width, height; message: handle, x, y, z

    // The state of a primitive in the pool.
    void Reset();
    // The vertex colour word from colour, live and mask.
    void RecomputeColours();
};

inline constexpr int kUiPrimitivePoolSize = 4096;

extern "C" {
// Creates the pool of 4096 primitives (nothing when it exists).
void UiPrimitivePoolInit();
// Frees the pool; drawers must be gone.
void UiPrimitivePoolFree();
// Primitives left in the pool (0 without a pool).
int UiPrimitivePoolAvailable();
// Once a host frame: the root mask level back to {0, none}.
void UiResetMaskDepth();
}

class xpFlbDrawer : public CFlbDrawer {
public:
    // `capacity`: primitives the list holds before it grows.
    explicit xpFlbDrawer(int capacity);
    // Returns every primitive to the pool (while the program runs).
    ~xpFlbDrawer() override;

    void Flush() override;
    void Render() override;
    // The next id of the one process-wide counter; the arguments play no part (the
    // primitive comes into being with its first command).
    int32_t NewPrimitiveId(int32_t textureSlot, const float uv[8]) override;
    void RemovePrimitive(int32_t id) override;
    // A mask-level primitive with its own id, the depth path as sort key; its handle (the
    // pool place + 1), or 0 when the pool is empty.
    uint32_t AddRectPrimitive(const int16_t depthPath[8]) override;
    void RemovePrimitiveRef(uint32_t handle) override;
    void SetPrimitiveTexture(int32_t id, int32_t textureSlot) override;
    // Sets the font size of every message primitive's message (the text itself is drawn
    // by Render).
    void DrawTexts() override;

    // The primitive of the id, or null.
    UiPrimitive* Find(int32_t id) const;
    const std::vector<UiPrimitive*>& Primitives() const { return list_; }

private:
    UiPrimitive* GetOrCreate(int32_t id, int32_t textureSlot);
    void Apply(const FlbDrawCommand& command);
    void DrawQuad(UiPrimitive& primitive);
    size_t LowerBound(int32_t id) const;

    std::vector<UiPrimitive*> list_;   // by id ascending
    std::vector<UiPrimitive*> order_;  // scratch of Render
    UiMaskLevel* current_ = nullptr;
    int32_t counter_ = 0;
};

class xpFlbTexManager : public CFlbTexManager {
public:
    static constexpr int kSlots = 1600;

    xpFlbTexManager();
    ~xpFlbTexManager() override;

    // The slot of an equal key among the slots holding a texture (its use count grows),
    // else a new texture in the first free slot: 32-bit pixels (reordered from alpha, red,
    // green, blue when `fromFile`), or 4-bit and 8-bit palette indexes expanded through
    // their palette. -1 when no slot is free, the pixel bytes do not cover the picture or
    // the upload fails.
    int32_t AcquireTexture(const FlbTextureDesc& desc, const uint8_t key[20], int fromFile) override;
    void ReleaseTexture(int32_t slot) override;
    void* GetTexture(int32_t slot) override;
    int UseCount(int32_t slot) const;

private:
    struct Slot {
        int32_t uses = 0;
        uint8_t key[20] = {};
        XP::xpTexture* texture = nullptr;
    };
    Slot slots_[kSlots];
};
