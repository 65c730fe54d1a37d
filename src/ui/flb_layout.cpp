/*
 * Runs one layout from loading to stepping and changes its instances by name. Load or AttachData
 * picks the data once and hands over to Rebuild, which makes the layout the root of the parameter
 * tree, starts the root timeline and takes the first step. Step then computes the layout's own
 * world values, updates the root timeline and clears the dirty bits last. The by-name calls go
 * through the object manager to a shape record or a timeline flag, so they need a layout that is
 * already built.
 */
#include "ui/flb_layout.h"

#include <cmath>
#include <cstring>

#include "ui/crc_sha.h"

// Starting one step short of a frame makes the first Step complete exactly one frame even if a
// step were shorter: 60 - 20 = 40, then 40 + 20 = 60. With both at 60 it starts at 0.
CFlb::CFlb() : tickAccumulator(TicksPerFrame - TicksPerStep) {}

CFlb::~CFlb() = default;

int CFlb::Load(const uint8_t* image, size_t size, CFlbDrawer* drawerToUse, int depthValue) {
    // A layout is loaded once: its objects point into its data.
    if (dataInUse != nullptr) return -1;
    if (data.Load(image, size) < 0) return -1;
    // Set only once parsing has succeeded, so the guard above still lets another Load through
    // after a failed parse.
    dataInUse = &data;
    return Rebuild(drawerToUse, nullptr, depthValue);
}

int CFlb::AttachData(CFlbData* attached, CFlbDrawer* drawerToUse, int depthValue) {
    if (attached == nullptr || dataInUse != nullptr) return -1;
    dataInUse = attached;
    return Rebuild(drawerToUse, nullptr, depthValue);
}

int CFlb::Rebuild(CFlbDrawer* drawerToUse, const char* const* names, int depthValue) {
    if (dataInUse == nullptr) return -1;
    // A null parent makes the layout the root. Data and drawer are set before Start, because an
    // object being set up, as in SetupClip, asks its owner for the drawer.
    Bind(depthValue, nullptr, this);
    objectManager.data = dataInUse;
    drawer = drawerToUse;
    if (rootTimeline.Start(&dataInUse->root, this, this, names, CFlbPlayer::kPlain) < 0) return -1;
    if (names != nullptr) rootTimeline.frameCount = rootTimeline.longestLength;
    rootTimeline.Rewind();
    Step();
    return 0;
}

int CFlb::Step() {
    tickAccumulator += TicksPerStep;
    int frames = tickAccumulator / TicksPerFrame;
    stepped = 1;
    int passes = frames;
    if (frames == 0) {
        stepped = 0;
        passes = 1;  // objects update, timelines stay
    }
    for (int i = 0; i < passes; ++i) {
        ComputeWorld();
        rootTimeline.Update();
        // Cleared after the timeline has run: objects OR their parent's bits into their own in
        // ComputeWorld and would miss a change of the layout's if this came first.
        dirty = 0;
    }
    tickAccumulator -= frames * TicksPerFrame;
    return frames * TicksPerFrame;
}

// Goes from key to object, to its nested player, to the first entry of the active list and that
// shape's first record. Shapes and buttons have no player, so their own keys give nullptr.
CFlbShapeRecord* CFlb::FindInstanceByKey(uint32_t key) const {
    int32_t entry = objectManager.FindKeyIndex(key);
    CFlbObject* object = objectManager.FindObject(entry);
    if (object == nullptr) return nullptr;
    CFlbPlayer* player = object->GetPlayer();
    if (player == nullptr || player->activeList.empty()) return nullptr;
    auto* shape = dynamic_cast<CFlbShape*>(player->activeList.front().pointer);
    if (shape == nullptr || shape->records.empty()) return nullptr;
    return shape->records.front().get();
}

CFlbShapeRecord* CFlb::FindInstance(const char* name) const {
    if (dataInUse == nullptr) return nullptr;
    return FindInstanceByKey(dataInUse->HashName(name));
}

bool CFlb::GetInstancePos(const char* name, int* x, int* y) const {
    CFlbShapeRecord* record = FindInstance(name);
    if (record == nullptr) return false;
    if (x) *x = static_cast<int>(std::lround(record->screenCorners[0]));
    if (y) *y = static_cast<int>(std::lround(record->screenCorners[1]));
    return true;
}

bool CFlb::SetInstancePos(const char* name, float x, float y) {
    CFlbShapeRecord* record = FindInstance(name);
    if (record == nullptr) return false;
    record->SetPosition(x, y);
    return true;
}

bool CFlb::SetInstanceScale(const char* name, float sx, float sy) {
    CFlbShapeRecord* record = FindInstance(name);
    if (record == nullptr) return false;
    record->SetScale(sx, sy);
    return true;
}

bool CFlb::SetInstanceNoLoop(const char* name) {
    CFlbObject* object = objectManager.FindObject(objectManager.FindNameIndex(name));
    if (object == nullptr || object->owningTimeline == nullptr) return false;
    // The loop bit belongs to the timeline that placed the object, so clearing it affects
    // everything on that timeline, not the instance's own nested one.
    object->owningTimeline->flags &= ~CFlbPlayer::kLoop;
    return true;
}

bool CFlb::SetInstanceLoop(const char* name) {
    CFlbObject* object = objectManager.FindObject(objectManager.FindNameIndex(name));
    if (object == nullptr || object->owningTimeline == nullptr) return false;
    object->owningTimeline->flags |= CFlbPlayer::kLoop;
    return true;
}

bool CFlb::GotoAndStop(int frame) {
    rootTimeline.SeekFrame(frame);
    rootTimeline.SetPausedTree(true);
    return true;
}

bool CFlb::GotoAndPlay(int frame) {
    rootTimeline.SetPausedTree(false);
    rootTimeline.GotoFrame(frame);
    return true;
}

CFlb::TextFind CFlb::FindTextRecord(const char* name, CFlbShapeRecord** record) const {
    *record = nullptr;
    if (name == nullptr) return TextFind::kNoName;
    CFlbObject* object = objectManager.FindObject(objectManager.FindNameIndex(name));
    if (object == nullptr) return TextFind::kNoName;
    if (object->kind != kFlbKindMes) return TextFind::kNotMes;
    CFlbPlayer* player = object->GetPlayer();
    // Must be the same hash as FixedKey in the object code: CFlbMes stores it as its name key
    // before its timeline starts, and the shapes created in it copy that key as their instance
    // key.
    uint32_t key = UiCrc32Seeded(FlbFixedNameSeed, name, std::strlen(name));
    CFlbObject* child = player ? player->FindByInstanceKey(key) : nullptr;
    if (child == nullptr) return TextFind::kNoName;
    auto* shape = dynamic_cast<CFlbShape*>(child);
    if (shape == nullptr) return TextFind::kNotMes;
    if (shape->records.empty()) return TextFind::kNoRecord;
    *record = shape->records.front().get();
    return TextFind::kFound;
}

// Runs op only when a record was found, so op never meets a null one. notMesAnswer is the result
// for an object that is not a text field; an unknown name gives false.
template <class Op>
bool CFlb::WithTextRecord(const char* name, bool notMesAnswer, Op op) {
    CFlbShapeRecord* record;
    switch (FindTextRecord(name, &record)) {
    case TextFind::kFound: return op(*record);
    case TextFind::kNotMes: return notMesAnswer;
    default: return false;
    }
}

bool CFlb::SetInstanceLabel(const char* name, const char* label) {
    return WithTextRecord(name, true, [&](CFlbShapeRecord& r) { return r.SetLabel(label); });
}

bool CFlb::SetInstanceText(const char* name, const char* text) {
    // A name that is not a text field takes no text: say so rather than answer success.
    return WithTextRecord(name, false, [&](CFlbShapeRecord& r) { return r.SetText(text); });
}

bool CFlb::SetInstanceLabelValue(const char* name, int value) {
    return WithTextRecord(name, true, [&](CFlbShapeRecord& r) { return r.SetLabelValue(value); });
}

bool CFlb::PushInstanceTextArg(const char* name, const char* text) {
    return WithTextRecord(name, true, [&](CFlbShapeRecord& r) { return r.PushTextArg(text); });
}

bool CFlb::PushInstanceMessageArg(const char* name, int id) {
    return WithTextRecord(name, true, [&](CFlbShapeRecord& r) { return r.PushMessageArg(id); });
}

bool CFlb::ClearInstanceTextArgs(const char* name) {
    return WithTextRecord(name, true, [&](CFlbShapeRecord& r) { return r.ClearTextArgs(); });
}

bool CFlb::SetInstanceAlign(const char* name, int code) {
    return WithTextRecord(name, true, [&](CFlbShapeRecord& r) { return r.SetAlign(code); });
}

bool CFlb::SetInstanceTextColour(const char* name, uint32_t colour) {
    return WithTextRecord(name, true, [&](CFlbShapeRecord& r) { return r.SetTextColour(colour); });
}

bool CFlb::ClearInstanceAlphaFlag(const char* name) {
    return WithTextRecord(name, true, [&](CFlbShapeRecord& r) {
        // ComputeColour holds the alpha multipliers at 255 from its next run on, and no method of
        // this class sets the flag back.
        r.alphaFlag = 0;
        return true;
    });
}

bool CFlb::SetInstanceTextFollowsColour(const char* name, int value) {
    return WithTextRecord(name, false, [&](CFlbShapeRecord& r) {
        r.textFollowsColour = static_cast<uint8_t>(value);
        return true;
    });
}
