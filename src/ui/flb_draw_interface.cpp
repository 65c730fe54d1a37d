/*
 * Records changes to primitives as fixed-size commands in queue_ and holds the pointer to the
 * program's texture manager. The Queue methods draw nothing: each fills one command through
 * Append, and it waits there until a derived drawer's Flush applies it. A texture manager
 * registers itself on construction, and Instance hands that pointer out, or null while none is
 * registered.
 */
#include "ui/flb_draw_interface.h"

#include <cstring>

namespace {
CFlbTexManager* g_texManager = nullptr;
}

CFlbDrawer::CFlbDrawer() { queue_.reserve(200); }

CFlbDrawer::~CFlbDrawer() = default;

void CFlbDrawer::DrawTexts() {}

// The returned reference points into queue_ and dies when a later push_back moves the vector, so
// callers write the payload at once and never keep it.
FlbDrawCommand& CFlbDrawer::Append(int32_t id, int32_t code, int32_t textureSlot) {
    FlbDrawCommand command;
    // Clears the whole union too, so payload bytes that a Queue method leaves alone are 0.
    std::memset(&command, 0, sizeof command);
    command.primitive = id;
    command.code = code;
    command.textureSlot = textureSlot;
    queue_.push_back(command);
    return queue_.back();
}

void CFlbDrawer::QueueCorners(int32_t id, int32_t textureSlot, const float corners[8]) {
    std::memcpy(Append(id, FlbDrawCommand::kCorners, textureSlot).corners, corners, sizeof(float) * 8);
}

void CFlbDrawer::QueueColour(int32_t id, int32_t textureSlot, uint32_t colour, uint32_t add) {
    FlbDrawCommand& c = Append(id, FlbDrawCommand::kColour, textureSlot);
    c.colour.colour = colour;
    c.colour.add = add;
}

void CFlbDrawer::QueueVisible(int32_t id, int32_t textureSlot, uint8_t visible) {
    Append(id, FlbDrawCommand::kVisible, textureSlot).visible = visible;
}

void CFlbDrawer::QueueClipHandle(int32_t id, int32_t textureSlot, uint32_t handle) {
    Append(id, FlbDrawCommand::kClipHandle, textureSlot).clipHandle = handle;
}

void CFlbDrawer::QueueClipped(int32_t id, int32_t textureSlot, uint8_t clipped) {
    Append(id, FlbDrawCommand::kClipped, textureSlot).clipped = clipped;
}

void CFlbDrawer::QueueBlend(int32_t id, int32_t textureSlot, uint32_t blend) {
    Append(id, FlbDrawCommand::kBlend, textureSlot).blend = blend;
}

void CFlbDrawer::QueueDepthPath(int32_t id, int32_t textureSlot, const int16_t path[8]) {
    std::memcpy(Append(id, FlbDrawCommand::kDepthPath, textureSlot).depthPath, path, sizeof(int16_t) * 8);
}

void CFlbDrawer::QueueText(int32_t id, int32_t textureSlot, int32_t message, int32_t x, int32_t y) {
    FlbDrawCommand& c = Append(id, FlbDrawCommand::kText, textureSlot);
    c.text.message = message;
    c.text.x = x;
    c.text.y = y;
    c.text.one = 1;
}

void CFlbDrawer::QueueScissor(int32_t id, int32_t textureSlot, const float corners[8]) {
    std::memcpy(Append(id, FlbDrawCommand::kScissor, textureSlot).corners, corners, sizeof(float) * 8);
}

CFlbTexManager::CFlbTexManager() { g_texManager = this; }

CFlbTexManager::~CFlbTexManager() {
    // Only the registered manager clears the pointer: if A and then B are constructed, destroying
    // A leaves B registered.
    if (g_texManager == this) g_texManager = nullptr;
}

CFlbTexManager* CFlbTexManager::Instance() { return g_texManager; }
