// Shared pieces of the layout library tests: a drawer that records what it is told, a
// texture manager that counts uses by key, and fixture reading.
#pragma once

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ui/flb_draw_interface.h"
#include "ui/flb_layout.h"
#include "support/test_paths.h"

namespace flbtest {

// Inline, so the test files that include this header share one definition.
inline const std::filesystem::path kFlbData = std::filesystem::path(QX7_TEST_DATA) / "flb";

// A file that cannot be opened gives an empty vector, not an error, so the caller first notices
// when it uses the bytes. Binary mode keeps line-end bytes unchanged on Windows.
inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> Layout(const char* name) { return ReadFile(kFlbData / "layouts" / (std::string(name) + ".flb")); }

// Records two kinds of traffic. Draw commands pile up in the base class's queue and are read as
// text through Take, while direct calls such as making or removing a primitive are noted in the
// public members. The two fail flags let a test play a drawer that refuses.
class RecordingDrawer : public CFlbDrawer {
public:
    // Queued commands are lost here, so a test that wants to see them has to call Take first.
    void Flush() override { ClearQueue(); }
    void Render() override {}
    int32_t NewPrimitiveId(int32_t textureSlot, const float uv[8]) override {
        // Refused before an id is used up, so neither the numbering nor the live map changes.
        if (failNew) return -1;
        int32_t id = nextId++;
        live[id] = textureSlot;
        // Sized by the member because uv is really a pointer here, and its sizeof would be the
        // size of an address.
        std::memcpy(lastUv, uv, sizeof lastUv);
        return id;
    }
    void RemovePrimitive(int32_t id) override {
        // Noted even for an id that is not live, so a double removal shows up as two entries;
        // erasing an absent id does nothing.
        removed.push_back(id);
        live.erase(id);
    }
    uint32_t AddRectPrimitive(const int16_t path[8]) override {
        std::array<int16_t, 8> p;
        std::memcpy(p.data(), path, sizeof(int16_t) * 8);
        rects.push_back(p);
        // The rectangle is recorded even when the call fails. 0 is the failure answer, and the
        // handle count moves on only on success.
        return failRect ? 0 : nextRect++;
    }
    void RemovePrimitiveRef(uint32_t handle) override { removedRects.push_back(handle); }
    // The live map is left alone, so it keeps the slot each primitive was created with.
    void SetPrimitiveTexture(int32_t id, int32_t textureSlot) override { textures.push_back({id, textureSlot}); }

    // The queued commands, described one a line, and the queue emptied.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        for (const FlbDrawCommand& c : queue_) out.push_back(Describe(c));
        ClearQueue();
        return out;
    }

    static std::string Describe(const FlbDrawCommand& c) {
        char text[200];
        // The prefix length n is where the rest of the text starts, and the room left shrinks by
        // the same amount, so the writes below stay inside the buffer.
        int n = std::snprintf(text, sizeof text, "%d/%d ", c.primitive, c.textureSlot);
        char* p = text + n;
        size_t room = sizeof text - n;
        switch (c.code) {
        case FlbDrawCommand::kCorners:
            // %g drops trailing zeros, so 20.0 reads "20" and a unit box at x 20 gives "corners
            // 20,0 21,0 21,1 20,1".
            std::snprintf(p, room, "corners %g,%g %g,%g %g,%g %g,%g", c.corners[0], c.corners[1], c.corners[2],
                          c.corners[3], c.corners[4], c.corners[5], c.corners[6], c.corners[7]);
            break;
        case FlbDrawCommand::kColour:
            std::snprintf(p, room, "colour %08x add %08x", c.colour.colour, c.colour.add);
            break;
        case FlbDrawCommand::kVisible: std::snprintf(p, room, "visible %d", c.visible); break;
        case FlbDrawCommand::kClipHandle: std::snprintf(p, room, "clip %u", c.clipHandle); break;
        case FlbDrawCommand::kClipped: std::snprintf(p, room, "clipped %d", c.clipped); break;
        case FlbDrawCommand::kBlend: std::snprintf(p, room, "blend %u", c.blend); break;
        case FlbDrawCommand::kDepthPath:
            std::snprintf(p, room, "path %d,%d,%d,%d,%d,%d,%d,%d", c.depthPath[0], c.depthPath[1], c.depthPath[2],
                          c.depthPath[3], c.depthPath[4], c.depthPath[5], c.depthPath[6], c.depthPath[7]);
            break;
        case FlbDrawCommand::kText:
            std::snprintf(p, room, "text %d at %d,%d %d", c.text.message, c.text.x, c.text.y, c.text.one);
            break;
        // A code without its own case still gives a line, so an unexpected command makes a list
        // comparison fail instead of vanishing.
        default: std::snprintf(p, room, "code %d", c.code); break;
        }
        return text;
    }

    int32_t nextId = 1;
    uint32_t nextRect = 100;
    bool failNew = false;
    bool failRect = false;
    float lastUv[8] = {};
    std::map<int32_t, int32_t> live;  // id -> texture slot
    std::vector<int32_t> removed;
    std::vector<std::array<int16_t, 8>> rects;
    std::vector<uint32_t> removedRects;
    std::vector<std::pair<int32_t, int32_t>> textures;
};

class FakeTexManager : public CFlbTexManager {
public:
    // A slot with no uses is free. Its old key stays in place until the slot is taken again.
    struct Slot {
        std::array<uint8_t, 20> key{};
        int uses = 0;
        int fromFile = 0;
        FlbTextureDesc desc{};
    };
    struct Call {
        FlbTextureDesc desc;
        std::array<uint8_t, 20> key;
        int fromFile;
    };

    // Tries a slot in use with the same key, then the first free slot, then a new one. With keys A
    // and B in slots 0 and 1, asking for A again returns 0 with two uses; once B is released, a
    // new key C takes slot 1.
    int32_t AcquireTexture(const FlbTextureDesc& desc, const uint8_t key[20], int fromFile) override {
        Call call{desc, {}, fromFile};
        std::memcpy(call.key.data(), key, 20);
        // Logged before the full check, so refused requests are counted too.
        calls.push_back(call);
        if (full) return -1;
        for (size_t i = 0; i < slots.size(); ++i) {
            // Without the test on uses, the key left in a released slot would match and bring back
            // a freed texture.
            if (slots[i].uses > 0 && slots[i].key == call.key) {
                ++slots[i].uses;
                return static_cast<int32_t>(i);
            }
        }
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].uses == 0) {
                slots[i] = Slot{call.key, 1, fromFile, desc};
                return static_cast<int32_t>(i);
            }
        }
        slots.push_back(Slot{call.key, 1, fromFile, desc});
        return static_cast<int32_t>(slots.size() - 1);
    }
    void ReleaseTexture(int32_t slot) override {
        released.push_back(slot);
        // Slots out of range or already free are only logged, so the use count cannot fall below
        // zero.
        if (slot >= 0 && static_cast<size_t>(slot) < slots.size() && slots[slot].uses > 0) --slots[slot].uses;
    }
    void* GetTexture(int32_t) override { return nullptr; }

    // Counts slots in use, not uses: one texture acquired twice counts once.
    int Live() const {
        int n = 0;
        for (const Slot& s : slots) n += s.uses > 0 ? 1 : 0;
        return n;
    }
    int Uses(int32_t slot) const { return slot >= 0 && static_cast<size_t>(slot) < slots.size() ? slots[slot].uses : 0; }

    bool full = false;
    std::vector<Slot> slots;
    std::vector<Call> calls;
    std::vector<int32_t> released;
};

// Collects "call" actions: "name:arg,arg" per call, with the step it came in.
class CallLog : public FlbCallHandler {
public:
    bool Call(FlbActionContext& context, const char* name, int count, char** arguments) override {
        std::string entry = name;
        // The first argument follows a colon and the later ones a comma, so Open with 1 and 2
        // becomes "Open:1,2".
        for (int i = 0; i < count; ++i) entry += (i == 0 ? ":" : ",") + std::string(arguments[i]);
        calls.push_back(entry);
        // Runs after the entry is stored and gets the live context, so a test can change the
        // target for the actions that follow.
        if (onCall) onCall(context, name, count, arguments);
        return true;
    }
    std::vector<std::string> calls;
    std::function<void(FlbActionContext&, const char*, int, char**)> onCall;
};

}  // namespace flbtest
