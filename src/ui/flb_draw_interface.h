// The two interfaces through which the layout library draws and makes textures. The
// library never draws itself: shape records make primitives of a CFlbDrawer once and
// then queue only what changed; pictures become shared texture slots of the one
// CFlbTexManager.
#pragma once

#include <cstdint>
#include <vector>

// One queued change of a primitive.
struct FlbDrawCommand {
    enum Code : int32_t {
        kCorners = 0,    // four screen corners (x, y), pixels
        kColour = 1,     // multiplied colour and additions, alpha in the lowest byte, then R, G, B
        kVisible = 2,    // world visible byte
        kClipHandle = 3, // clip-rectangle handle (0 none)
        kClipped = 4,    // the primitive lies under a clip layer of its timeline
        kBlend = 5,      // blend byte 0 to 255
        kDepthPath = 6,  // eight depths, root first: the draw order key
        kText = 7,       // message handle, x, y, 1
        kScissor = 8,    // four corners of a scissor rectangle, pixels
    };

    int32_t primitive;
    int32_t code;
    int32_t textureSlot;  // of the primitive, -1 none
    union {
        float corners[8];  // kCorners, kScissor: x0, y0, x1, y1, ...
        struct {
            uint32_t colour;
            uint32_t add;
        } colour;             // kColour
        uint8_t visible;      // kVisible
        uint32_t clipHandle;  // kClipHandle
        uint8_t clipped;      // kClipped
        uint32_t blend;       // kBlend
        int16_t depthPath[8]; // kDepthPath
        struct {
            int32_t message, x, y, one;
        } text;               // kText
    };
};

class CFlbDrawer {
public:
    CFlbDrawer();
    virtual ~CFlbDrawer();
    CFlbDrawer(const CFlbDrawer&) = delete;
    CFlbDrawer& operator=(const CFlbDrawer&) = delete;

    // Turns the queued commands into primitive state and empties the queue.
    virtual void Flush() = 0;
    virtual void Render() = 0;
    // A new drawable primitive; negative is a failure. `uv` holds four (u, v) corners.
    virtual int32_t NewPrimitiveId(int32_t textureSlot, const float uv[8]) = 0;
    virtual void RemovePrimitive(int32_t id) = 0;
    // A clip-rectangle primitive named by the depth path of its clip layer; 0 is a failure.
    virtual uint32_t AddRectPrimitive(const int16_t depthPath[8]) = 0;
    virtual void RemovePrimitiveRef(uint32_t handle) = 0;
    virtual void SetPrimitiveTexture(int32_t id, int32_t textureSlot) = 0;
    // Draws the message primitives; nothing in the base.
    virtual void DrawTexts();

    void QueueCorners(int32_t id, int32_t textureSlot, const float corners[8]);
    void QueueColour(int32_t id, int32_t textureSlot, uint32_t colour, uint32_t add);
    void QueueVisible(int32_t id, int32_t textureSlot, uint8_t visible);
    void QueueClipHandle(int32_t id, int32_t textureSlot, uint32_t handle);
    void QueueClipped(int32_t id, int32_t textureSlot, uint8_t clipped);
    void QueueBlend(int32_t id, int32_t textureSlot, uint32_t blend);
    void QueueDepthPath(int32_t id, int32_t textureSlot, const int16_t path[8]);
    void QueueText(int32_t id, int32_t textureSlot, int32_t message, int32_t x, int32_t y);
    void QueueScissor(int32_t id, int32_t textureSlot, const float corners[8]);
    void ClearQueue() { queue_.clear(); }

    uint8_t clearDepth = 0;  // set by the owning screen, read by the implementation
    uint8_t depthSort = 0;

protected:
    FlbDrawCommand& Append(int32_t id, int32_t code, int32_t textureSlot);

    std::vector<FlbDrawCommand> queue_;
};

// A picture handed to the texture manager.
struct FlbTextureDesc {
    uint32_t format;   // 0 32-bit pixels, 1 4-bit palette indexes, 2 8-bit palette indexes
    uint16_t width;
    uint16_t height;
    uint16_t pitch;    // bytes a row (0 when the pixels come with an explicit byte length)
    const uint8_t* pixels;
    const uint8_t* palette;  // null for format 0
    uint64_t bytes;          // readable at `pixels`
};

// At most one exists: constructing it makes it the program's texture manager, and
// destroying it clears that.
class CFlbTexManager {
public:
    CFlbTexManager();
    virtual ~CFlbTexManager();
    CFlbTexManager(const CFlbTexManager&) = delete;
    CFlbTexManager& operator=(const CFlbTexManager&) = delete;

    // A texture slot, or -1. A slot whose 20-byte key equals `key` is shared (its use
    // count grows). `fromFile` is 1 for pictures read from flb files (32-bit pixels in the
    // order alpha, red, green, blue) and 0 for pictures made at run time (red, green,
    // blue, alpha).
    virtual int32_t AcquireTexture(const FlbTextureDesc& desc, const uint8_t key[20], int fromFile) = 0;
    // One use less; the texture goes when none remains.
    virtual void ReleaseTexture(int32_t slot) = 0;
    virtual void* GetTexture(int32_t slot) = 0;

    // The program's texture manager, or null.
    static CFlbTexManager* Instance();
};
