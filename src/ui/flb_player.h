// CFlbPlayer plays one timeline: the root timeline of a layout or the nested timeline of
// a sprite-like object. Starting it creates, once, every object any of its frames will
// place; playing then only shows, hides and re-parameterises them. It runs frame actions,
// advances a frame position by a speed each layout step, loops, pauses, jumps and seeks,
// and hides, shows, includes or excludes instances by name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/flb_object.h"

// What a frame action runs against: the layout, and the instance (a name-table
// position) the rest of the list is aimed at; -1 none, -2 skip the rest.
struct FlbActionContext {
    CFlb* layout;
    int32_t target;
};

// Receives "call" actions of a timeline (a URL action whose URL reads "...:call").
class FlbCallHandler {
public:
    virtual ~FlbCallHandler() = default;
    virtual bool Call(FlbActionContext& context, const char* name, int argumentCount, char** arguments) = 0;
};

class CFlbPlayer : public CFlbBase {
public:
    static constexpr int16_t kNoFrame = -64;
    enum Flags : uint32_t { kActive = 1, kPaused = 2, kLoop = 4 };
    // Kind codes handed to the shape records created under a timeline.
    enum KindCode : int32_t { kPlain = 0, kMes = 1, kScissor = 2, kTap = 3, kNull = 4, kCommon = 5, kArea = 6 };

    struct DisplayEntry {
        uint32_t key;  // depth << 16 | (0xFFFF - frame)
        int32_t object;
    };
    struct ActiveEntry {
        int32_t object;
        CFlbObject* pointer;
    };

    CFlbPlayer() = default;
    ~CFlbPlayer() override;

    // Creates the objects of every frame; -1 without timeline or layout, or when nothing
    // is placed at all. `names` (null-terminated, may be null) fills the include list.
    int Start(CFlbAnimData* timeline, CFlbBaseParam* owningObject, CFlb* layout, const char* const* names,
              int32_t kindCode);
    void Rewind();
    void Update();
    void Advance();
    void GotoFrame(int frame);
    void SeekFrame(int frame);
    void SetNextFrame(int frame);
    void SetPaused(bool paused);
    void SetPausedTree(bool paused);
    int16_t GetFrameCount() const { return frameCount; }

    bool HideByName(const char* name);
    bool ShowByName(const char* name);
    bool ExcludeName(const char* name);
    bool IncludeName(const char* name);
    bool IsExcluded(const char* name) const;
    // Whether the placement has a name whose key is included and not excluded.
    bool PassesInclude(const FlbPlacement& placement) const;

    // The first shown object whose instance key is `key`.
    CFlbObject* FindByInstanceKey(uint32_t key) const;

    void RegisterCallHandler(const char* name, FlbCallHandler* handler, bool owned);
    void SetDefaultCallHandler(FlbCallHandler* handler) { defaultHandler = handler; }
    void RunActions(const FlbParsedActionList& list);
    bool CallHandler(FlbActionContext& context, const char* target);
    static bool IsSetTargetCall(const FlbAction& action);

    // Pieces of a step, public for the owners that drive them.
    void AddToDisplayList(int depth, int frame, int32_t object);
    CFlbObject* GetOrCreateAt(int depth, int frame);
    void RemoveAt(int depth);
    void PlaceAt(const FlbPlacement& placement);
    void ApplyPlacement(CFlbObject* object, const FlbPlacement& placement);
    void SeekTo(int frame);

    CFlbAnimData* timeline = nullptr;
    CFlbBaseParam* owningObject = nullptr;
    int16_t currentFrame = kNoFrame;
    int16_t nextFrame = 0;
    float position = 0.0f;
    float speed = 1.0f;
    int16_t frameCount = 0;
    int16_t longestLength = 0;
    std::vector<DisplayEntry> displayList;
    std::vector<ActiveEntry> activeList;
    std::vector<int32_t> depthMap;
    std::map<std::string, std::pair<FlbCallHandler*, bool>> handlers;
    FlbCallHandler* defaultHandler = nullptr;
    uint32_t flags = kLoop;
    std::vector<uint32_t> includeList;
    std::vector<uint32_t> excludeList;
    int32_t kindCode = kPlain;
    std::string instanceName;  // a MES_ owner's, for its text records
    uint16_t clipDepth = 0;
    int16_t blendForAll = 0;

private:
    bool ExecuteAction(FlbActionContext& context, const FlbAction& action);
    void RunTags(int frame);
    int DepthMapAt(int depth) const;
    CFlbObject* Object(int32_t index) const;
    void ActiveInsert(int32_t index, CFlbObject* object);
    void ActiveRemove(int32_t index);
    void ApplyHide(uint32_t key, bool nested);
    void ApplyShow(uint32_t key, bool nested);
    void ApplyExclude(uint32_t key, bool nested);
    void ApplyInclude(uint32_t key, bool nested);
    static bool Matches(CFlbObject* object, uint32_t key, bool nested);
    uint32_t FileKey(const char* name) const;
};
