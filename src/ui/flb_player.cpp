/*
 * Plays one timeline of a layout. Start creates the objects for the timeline's placements up
 * front; playing then only shows, hides and changes them. displayList holds those objects sorted
 * by depth and frame, depthMap says which one is shown at each depth, and activeList holds the
 * shown ones in index order for updating. Update steps the frame through Advance, which runs the
 * tags of a following frame with RunTags and rebuilds the display with SeekTo on a jump, and then
 * updates the active objects. Start has to come first, since it sets the timeline, the owner and
 * the size of depthMap.
 */
#include "ui/flb_player.h"

#include <algorithm>
#include <cstring>

#include "ui/crc_sha.h"
#include "ui/flb_layout.h"

namespace {

// The shared token buffer and argument slots of "call" actions.
char g_callBuffer[128];
// These point into g_callBuffer, so they hold good only until the next call action of whichever
// player; a handler that needs an argument longer must copy it.
char* g_callArguments[16];

uint32_t FixedKey(const char* name) { return UiCrc32Seeded(FlbFixedNameSeed, name, std::strlen(name)); }

bool Contains(const std::vector<uint32_t>& list, uint32_t key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

void Erase(std::vector<uint32_t>& list, uint32_t key) { list.erase(std::remove(list.begin(), list.end(), key), list.end()); }

int Mod(int f, int count) { return f % count; }

// "call" after the first ':' of the URL.
bool IsCallUrl(const char* url) {
    if (url == nullptr) return false;
    const char* colon = std::strchr(url, ':');
    // What follows the first colon must be exactly "call": "x:call" matches, "x:y:call" does not.
    return colon != nullptr && std::strcmp(colon + 1, "call") == 0;
}

}  // namespace

CFlbPlayer::~CFlbPlayer() {
    // Only handlers registered as owned are deleted, one per entry, so an owned handler must not
    // stand under two names. Placed objects belong to the object manager and are left alone.
    for (auto& [name, entry] : handlers) {
        if (entry.second) delete entry.first;
    }
}

uint32_t CFlbPlayer::FileKey(const char* name) const {
    const CFlbData* data = owner ? owner->GetData() : nullptr;
    // Without a layout or its data the key is 0.
    return data ? data->HashName(name) : 0;
}

CFlbObject* CFlbPlayer::Object(int32_t index) const {
    return owner ? owner->GetObjectManager().GetObject(index) : nullptr;
}

int CFlbPlayer::DepthMapAt(int depth) const {
    // An unknown depth and an empty one both give -1, which lets RemoveAt ignore either.
    if (depth < 0 || static_cast<size_t>(depth) >= depthMap.size()) return -1;
    return depthMap[depth];
}

// ---------------------------------------------------------------------------- start

int CFlbPlayer::Start(CFlbAnimData* anim, CFlbBaseParam* owning, CFlb* layout, const char* const* names,
                      int32_t kind) {
    if (anim == nullptr || layout == nullptr) return -1;
    owner = layout;
    owningObject = owning;
    timeline = anim;
    frameCount = anim->frameCount;
    kindCode = kind;
    // The depth map exists whatever the outcome, so that an empty timeline can still be
    // stepped safely.
    depthMap.assign(static_cast<size_t>(anim->depthCount) + 1, -1);

    if (names != nullptr) {
        // Must be filled before the scan below, which creates objects only for names on this list
        // when it has entries. The names array ends with a null pointer.
        for (const char* const* name = names; *name != nullptr; ++name) includeList.push_back(FileKey(*name));
    }

    int lastPlacingFrame = 0;
    int longestNested = 0;
    int placements = 0;
    CFlbObjectManager& manager = layout->GetObjectManager();
    for (int f = 0; f < frameCount; ++f) {
        const std::vector<uint32_t>* tags = anim->GetFrameTags(f);
        if (tags == nullptr) continue;
        for (uint32_t tag : *tags) {
            // A tag packs its code in the low 16 bits and a record index in the high 16:
            // 0x0003001A is code 0x1A, index 3.
            uint16_t code = static_cast<uint16_t>(tag);
            if (code != kFlbTagPlaceObject2 && code != kFlbTagPlaceObject3) continue;
            const FlbPlacement* p = anim->GetPlacement(tag >> 16);
            if (p == nullptr) continue;
            if (!includeList.empty()) {
                if (p->name == nullptr || !Contains(includeList, p->nameKey) || Contains(excludeList, p->nameKey)) {
                    continue;
                }
            }
            // A placement without a character changes what its depth already shows, so it creates
            // nothing, though it still counts as a placement.
            if (p->flags & kFlbPlaceCharacter) {
                // For a sprite this can lead into another player's Start before it returns.
                int32_t m = manager.CreateObject(p->character, p->depth, owning, this, layout, p->name);
                if (m >= 0) {
                    AddToDisplayList(p->depth, f, m);
                    CFlbObject* object = manager.GetObject(m);
                    if ((p->flags & kFlbPlaceName) && p->name != nullptr) object->SetInstanceName(p->name, p->nameKey);
                    if (object->kind == kFlbKindSprite) longestNested = std::max<int>(longestNested, object->GetFrameCount());
                }
            }
            lastPlacingFrame = std::max(lastPlacingFrame, f);
            ++placements;
        }
    }
    // Mixes the last placing frame with the longest nested sprite: a last placement in frame 12
    // and a nested sprite of 40 frames give 40.
    longestLength = static_cast<int16_t>(std::max(lastPlacingFrame, longestNested));
    // Placements the include list filtered out are not counted, so a timeline whose names all miss
    // the list ends here too; one whose object could not be created is counted.
    if (placements == 0) return -1;
    return 0;
}

void CFlbPlayer::AddToDisplayList(int depth, int frame, int32_t object) {
    // Depth in the high half, frame inverted in the low half, so within a depth later frames sort
    // first. Depth 5 at frames 0 and 10 gives 0x0005FFFF and 0x0005FFF5. GetOrCreateAt builds its
    // search key the same way, and the two must stay alike.
    uint32_t key = static_cast<uint32_t>(depth & 0xFFFF) << 16 | (0xFFFFu - static_cast<uint32_t>(frame & 0xFFFF));
    // In front of any entry with the same key.
    auto at = std::lower_bound(displayList.begin(), displayList.end(), key,
                               [](const DisplayEntry& e, uint32_t k) { return e.key < k; });
    displayList.insert(at, DisplayEntry{key, object});
}

void CFlbPlayer::Rewind() {
    // The flags are replaced as a whole, which also drops a pause; speed and the objects now shown
    // are not touched.
    currentFrame = kNoFrame;
    nextFrame = 0;
    position = 0.0f;
    flags = kActive | kLoop;
}

// ---------------------------------------------------------------------------- stepping

void CFlbPlayer::Update() {
    // Only this timeline's own step depends on the layout being stepped; the shown objects are
    // updated either way.
    if ((flags & kActive) && owner != nullptr && owner->IsStepped()) Advance();
    // Objects may be shown or hidden by the updates themselves: walk by index.
    for (size_t i = 0; i < activeList.size(); ++i) {
        CFlbObject* object = activeList[i].pointer;
        // The clipped mark is set just for the object's own update. With a clipDepth of 0 nothing
        // is clipped, as the unsigned depth cannot be below it.
        if (static_cast<uint16_t>(object->depth) < clipDepth) {
            object->SetClipped(1);
            object->Update();
            object->SetClipped(0);
        } else {
            object->Update();
        }
    }
}

void CFlbPlayer::Advance() {
    if (timeline == nullptr) return;
    // A frame's tags run once however long it is held. At speed 0.5 from position 0, frame 0 runs,
    // the next step finds nextFrame still 0 and skips this block, and the step after that runs
    // frame 1.
    if (nextFrame != currentFrame) {
        if (flags & kPaused) {
            // Brings the display to the frame without running its actions.
            SeekTo(nextFrame);
            return;  // the position does not move while paused
        }
        // From frame 3 to frame 10, SeekTo(9) rebuilds the display and RunTags(10) then runs, so
        // actions in frames 4 to 9 are passed over. A loop back to 0 also counts as a jump, which
        // clears away what the last frames left on display.
        if (nextFrame - 1 != currentFrame) {
            // A jump rather than the following frame.
            position = static_cast<float>(nextFrame - 1);
            SeekTo(std::max(nextFrame - 1, 0));
        }
        // Past the end there are no tags to run, so a timeline that does not loop simply rests
        // there.
        if (nextFrame < frameCount) RunTags(nextFrame);
    }
    currentFrame = nextFrame;
    position += speed;
    // Frames are 16-bit: a timeline resting past its end must not wrap round to the
    // start after 32767 steps.
    if (position > 32767.0f) position = 32767.0f;
    if (position < -32767.0f) position = -32767.0f;
    // The cast cuts toward zero: 2.5 is frame 2, and -0.5 is still frame 0, so running backwards
    // leaves the start only at -1.
    nextFrame = static_cast<int16_t>(static_cast<int>(position));
    // Also reached when an action in the frame just run has paused the timeline. A stop in frame 5
    // leaves position and nextFrame at 5 and currentFrame at 4, so the next paused step goes to
    // SeekTo(5).
    if (flags & kPaused) {
        position -= speed;
        nextFrame = static_cast<int16_t>(static_cast<int>(position));
        int current = static_cast<int>(position - 1.0f);
        currentFrame = static_cast<int16_t>(current < 0 ? 0 : current);
        return;
    }
    // With 30 frames, position 30 becomes 0 while currentFrame is left at 30, which makes the next
    // step a jump.
    if (speed > 0.0f && nextFrame >= frameCount && (flags & kLoop)) {
        currentFrame = nextFrame;
        nextFrame = 0;
        position = 0.0f;
    }
    // Set to one past the last frame: with 30 frames nextFrame is 30, and the next step seeks to
    // 29 and runs no tags.
    if (speed < 0.0f && nextFrame < 0 && (flags & kLoop)) {
        currentFrame = nextFrame;
        nextFrame = frameCount;
        position = static_cast<float>(frameCount);
    }
}

void CFlbPlayer::RunTags(int frame) {
    const std::vector<uint32_t>* tags = timeline->GetFrameTags(frame);
    if (tags == nullptr) return;
    // Actions may move this timeline, but the frame's own tags all run.
    for (uint32_t tag : *tags) {
        uint16_t code = static_cast<uint16_t>(tag);
        uint16_t index = static_cast<uint16_t>(tag >> 16);
        switch (code) {
        case kFlbTagDoAction:
            if (const FlbParsedActionList* actions = timeline->Actions().GetList(index)) RunActions(*actions);
            break;
        case kFlbTagPlaceObject2:
        case kFlbTagPlaceObject3: {
            // The index is signed: a negative one names nothing.
            int32_t signedIndex = static_cast<int16_t>(index);
            if (signedIndex < 0) break;
            const FlbPlacement* p = timeline->GetPlacement(static_cast<uint32_t>(signedIndex));
            if (p == nullptr) break;
            // Exclusion is tested each time a placement runs; the object itself stays in
            // displayList, so a name taken off the list can be placed again.
            if (p->name != nullptr && IsExcluded(p->name)) break;
            if (includeList.empty() || PassesInclude(*p)) PlaceAt(*p);
            break;
        }
        case kFlbTagRemoveObject2:
            if (const uint16_t* depth = timeline->GetRemoval(index)) RemoveAt(*depth);
            break;
        }
    }
}

bool CFlbPlayer::PassesInclude(const FlbPlacement& placement) const {
    // Once the include list has a single entry it acts as a filter, and unnamed placements fail
    // it.
    return placement.name != nullptr && Contains(includeList, placement.nameKey) &&
           !Contains(excludeList, placement.nameKey);
}

void CFlbPlayer::SeekTo(int frame) {
    if (timeline == nullptr) return;
    // Applies the placement in force at each depth and runs no actions. A depth with no record is
    // left as it is; the high bit of the character field marks a removal.
    for (int d = 1; d <= timeline->depthCount; ++d) {
        const FlbPlacement* entry = timeline->GetPlacementAt(frame, d);
        if (entry == nullptr) continue;
        if (entry->character & 0x8000) {
            RemoveAt(d);
        } else {
            ApplyPlacement(GetOrCreateAt(d, frame), *entry);
        }
    }
}

CFlbObject* CFlbPlayer::GetOrCreateAt(int depth, int frame) {
    // Turns away negative frames, whose bit 15 is set when they come from a 16-bit value.
    if (frame & 0x8000) return nullptr;
    if (depth < 0 || static_cast<size_t>(depth) >= depthMap.size()) return nullptr;
    // Finds the latest object placed at or before the frame. With depth 5 placed at frames 0 and
    // 10, asking for frame 7 searches for 0x0005FFF8 and lands on 0x0005FFFF, the object of frame
    // 0.
    uint32_t key = static_cast<uint32_t>(depth & 0xFFFF) << 16 | (0xFFFFu - static_cast<uint32_t>(frame & 0xFFFF));
    auto it = std::lower_bound(displayList.begin(), displayList.end(), key,
                               [](const DisplayEntry& e, uint32_t k) { return e.key < k; });
    // The search ran into another depth or off the end: nothing has been placed here yet at this
    // frame, so whatever is shown from a later frame goes.
    if (it == displayList.end() || (it->key >> 16) != static_cast<uint32_t>(depth)) {
        if (depthMap[depth] != -1) RemoveAt(depth);
        return nullptr;
    }
    int32_t index = it->object;
    CFlbObject* object = Object(index);
    if (object == nullptr) return nullptr;
    // An object already on display is returned untouched, so a placement that only moves it does
    // not show it afresh.
    if (depthMap[depth] == index) return object;
    // A depth shows one object at a time, so the old one leaves the display and activeList before
    // the new one takes the slot.
    if (depthMap[depth] != -1) {
        int32_t shownIndex = depthMap[depth];
        if (CFlbObject* shown = Object(shownIndex)) shown->SetShown(false);
        ActiveRemove(shownIndex);
    }
    depthMap[depth] = index;
    object->SetShown(true);
    ActiveInsert(index, object);
    return object;
}

void CFlbPlayer::RemoveAt(int depth) {
    int32_t index = DepthMapAt(depth);
    if (index == -1) return;
    // The object is only hidden; it stays in the manager and displayList, ready for a later
    // placement or seek to show it again.
    if (CFlbObject* object = Object(index)) object->SetShown(false);
    ActiveRemove(index);
    depthMap[depth] = -1;
}

void CFlbPlayer::PlaceAt(const FlbPlacement& placement) {
    ApplyPlacement(GetOrCreateAt(placement.depth, nextFrame), placement);
}

void CFlbPlayer::ApplyPlacement(CFlbObject* object, const FlbPlacement& placement) {
    // GetOrCreateAt gives null when the depth has nothing for the frame, and callers pass that
    // straight on. Below, a property whose flag is missing keeps its earlier value.
    if (object == nullptr) return;
    if (placement.flags & kFlbPlaceMatrix) {
        if (const FlbMatrix* m = timeline->GetMatrix(placement.matrixIndex)) object->SetMatrix(*m);
    }
    if (placement.flags & kFlbPlaceColour) {
        if (const FlbColourTransform* c = timeline->GetColourTransform(placement.colourIndex)) {
            object->SetColourTransform(*c);
        }
    }
    // With blendForAll at 1 the placement's blend is set even when its flag is absent.
    if ((placement.flags & kFlbPlaceBlend) || blendForAll == 1) object->SetBlend(placement.blend);
    if (placement.flags & kFlbPlaceClipDepth) object->SetupClip(placement.clipDepth);
}

void CFlbPlayer::ActiveInsert(int32_t index, CFlbObject* object) {
    // Keeps the list sorted by object index and free of duplicates. Update and the name searches
    // walk it in that order, and ActiveRemove relies on it for its own search.
    auto at = std::lower_bound(activeList.begin(), activeList.end(), index,
                               [](const ActiveEntry& e, int32_t i) { return e.object < i; });
    if (at != activeList.end() && at->object == index) return;
    activeList.insert(at, ActiveEntry{index, object});
}

void CFlbPlayer::ActiveRemove(int32_t index) {
    auto at = std::lower_bound(activeList.begin(), activeList.end(), index,
                               [](const ActiveEntry& e, int32_t i) { return e.object < i; });
    if (at != activeList.end() && at->object == index) activeList.erase(at);
}

// ---------------------------------------------------------------------------- frame control

void CFlbPlayer::GotoFrame(int frame) {
    // Guards the modulo below against a zero frame count.
    if (frameCount <= 0) return;
    int r = Mod(frame, frameCount);
    // Only the counters move here; the display follows at the next step, whereas SeekFrame
    // rebuilds it at once.
    currentFrame = kNoFrame;
    nextFrame = static_cast<int16_t>(r);
    position = static_cast<float>(r);
    // Walks displayList rather than activeList, so objects not shown at present move too. They get
    // the wrapped frame: 35 in a timeline of 30 passes on 5.
    for (const DisplayEntry& e : displayList) {
        if (CFlbObject* object = Object(e.object)) object->GotoFrame(r);
    }
}

void CFlbPlayer::SeekFrame(int frame) {
    if (frameCount <= 0) return;
    int r = Mod(frame, frameCount);
    // Done before the objects below are moved, so those that the seek has just shown are also set
    // to the frame.
    SeekTo(r);
    currentFrame = kNoFrame;
    nextFrame = static_cast<int16_t>(r);
    position = static_cast<float>(r);
    for (const DisplayEntry& e : displayList) {
        if (CFlbObject* object = Object(e.object)) object->SeekFrame(r);
    }
}

void CFlbPlayer::SetNextFrame(int frame) {
    if (frameCount <= 0) return;
    int r = Mod(frame, frameCount);
    nextFrame = static_cast<int16_t>(r);
    // Makes r look like the following frame, so the next step runs its tags without a seek: for 5,
    // currentFrame and position are 4 and nextFrame is 5.
    currentFrame = static_cast<int16_t>(r - 1 < 0 ? 0 : r - 1);
    position = static_cast<float>(currentFrame);
    for (const DisplayEntry& e : displayList) {
        if (CFlbObject* object = Object(e.object)) object->SetNextFrame(r);
    }
}

void CFlbPlayer::SetPaused(bool paused) {
    if (paused) {
        speed = 0.0f;
        flags |= kPaused;
    } else {
        // Resuming sets normal speed, whatever the speed was before the pause.
        speed = 1.0f;
        flags &= ~kPaused;
    }
}

void CFlbPlayer::SetPausedTree(bool paused) {
    SetPaused(paused);
    // Hidden objects are paused as well, so they do not come up running when shown later.
    for (const DisplayEntry& e : displayList) {
        if (CFlbObject* object = Object(e.object)) object->SetPausedTree(paused);
    }
}

// ---------------------------------------------------------------------------- names

bool CFlbPlayer::Matches(CFlbObject* object, uint32_t key, bool nested) {
    // Buttons are left out of hiding, showing, excluding and including by name.
    if (object->kind == kFlbKindButton) return false;
    // With nested set, an object that has an instance key matches whatever key is sought; without
    // it, only the name key decides.
    return object->GetNameKey() == key || (nested && object->GetInstanceKey() != 0);
}

void CFlbPlayer::ApplyHide(uint32_t key, bool nested) {
    for (size_t i = 0; i < activeList.size(); ++i) {
        CFlbObject* object = activeList[i].pointer;
        if (!Matches(object, key, nested)) continue;
        // Clears visibility only. The object stays in activeList and goes on being updated, unlike
        // with ApplyExclude, which takes it off display.
        object->SetVisible(0);
        if (object->IsTimelineKind()) object->GetPlayer()->ApplyHide(key, true);
    }
}

void CFlbPlayer::ApplyShow(uint32_t key, bool nested) {
    for (size_t i = 0; i < activeList.size(); ++i) {
        CFlbObject* object = activeList[i].pointer;
        if (!Matches(object, key, nested)) continue;
        object->SetVisible(1);
        // A sprite starts again from its first frame when shown by name.
        if (object->kind == kFlbKindSprite) object->GotoFrame(0);
        if (object->IsTimelineKind()) object->GetPlayer()->ApplyShow(key, nested);
    }
}

void CFlbPlayer::ApplyExclude(uint32_t key, bool nested) {
    // SetShown(false) runs an update, which may change this list: walk a copy.
    const std::vector<ActiveEntry> list = activeList;
    for (const ActiveEntry& entry : list) {
        CFlbObject* object = entry.pointer;
        if (!Matches(object, key, nested)) continue;
        object->SetShown(false);
        if (object->kind == kFlbKindSprite) {
            // Goes one sprite level down and no further, since the inner call has nested set.
            if (!nested) object->GetPlayer()->ApplyExclude(key, true);
        } else if (object->IsTimelineKind()) {
            // Without kActive the inner player's Update no longer advances its timeline;
            // ApplyInclude sets the flag again.
            object->GetPlayer()->flags &= ~kActive;
        }
    }
}

void CFlbPlayer::ApplyInclude(uint32_t key, bool nested) {
    const std::vector<ActiveEntry> list = activeList;
    for (const ActiveEntry& entry : list) {
        CFlbObject* object = entry.pointer;
        if (!Matches(object, key, nested)) continue;
        object->SetShown(true);
        if (!object->IsTimelineKind()) continue;
        CFlbPlayer* inner = object->GetPlayer();
        // Restarts the inner timeline and replaces its flags, which undoes an earlier exclusion
        // and drops a pause.
        inner->currentFrame = kNoFrame;
        inner->position = 0.0f;
        inner->flags = kActive | kLoop;
        if (object->kind == kFlbKindSprite) {
            inner->GotoFrame(0);
            inner->ApplyInclude(key, true);
        }
    }
}

bool CFlbPlayer::HideByName(const char* name) {
    if (name == nullptr) return false;
    // True means that a name was given, not that something matched it.
    ApplyHide(FixedKey(name), true);
    return true;
}

bool CFlbPlayer::ShowByName(const char* name) {
    if (name == nullptr) return false;
    ApplyShow(FixedKey(name), true);
    return true;
}

bool CFlbPlayer::ExcludeName(const char* name) {
    if (name == nullptr) return false;
    // Two keys are needed: the file key goes on the lists that are compared with placement
    // records, the fixed key finds objects already on display.
    uint32_t key = FileKey(name);
    // Moves the name from one list to the other, so these two calls never leave it on both.
    if (!Contains(excludeList, key)) {
        excludeList.push_back(key);
        Erase(includeList, key);
    }
    ApplyExclude(FixedKey(name), false);
    return true;
}

bool CFlbPlayer::IncludeName(const char* name) {
    if (name == nullptr) return false;
    uint32_t key = FileKey(name);
    if (!Contains(includeList, key)) {
        includeList.push_back(key);
        Erase(excludeList, key);
    }
    // The list change affects placements still to come; this call acts on what is in activeList
    // now.
    ApplyInclude(FixedKey(name), false);
    return true;
}

bool CFlbPlayer::IsExcluded(const char* name) const {
    // Returns before hashing the name when there is nothing to compare it with.
    if (name == nullptr || excludeList.empty()) return false;
    return Contains(excludeList, FileKey(name));
}

CFlbObject* CFlbPlayer::FindByInstanceKey(uint32_t key) const {
    // Searches shown objects only; if several carry the key, the lowest object index wins.
    for (const ActiveEntry& entry : activeList) {
        if (entry.pointer->GetInstanceKey() == key) return entry.pointer;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------- actions

void CFlbPlayer::RegisterCallHandler(const char* name, FlbCallHandler* handler, bool owned) {
    if (name == nullptr) return;
    auto it = handlers.find(name);
    // An owned handler is deleted when replaced, except when the same pointer is registered again,
    // which would leave the map holding a deleted object.
    if (it != handlers.end() && it->second.second && it->second.first != handler) delete it->second.first;
    handlers[name] = {handler, owned};
}

bool CFlbPlayer::IsSetTargetCall(const FlbAction& action) {
    if (action.code != kFlbActionGetUrl || !IsCallUrl(action.url) || action.target == nullptr) return false;
    // The text before the first colon must be the whole word: "SetTarget:a" passes, while
    // "SetTargetX:a" has length 10 and fails.
    size_t length = std::strcspn(action.target, ":");
    return length == 9 && std::strncmp(action.target, "SetTarget", 9) == 0;
}

void CFlbPlayer::RunActions(const FlbParsedActionList& list) {
    // A target of -1 lets the actions run, -2 holds them back, and other values are name-table
    // positions whose object must be visible. SetTarget calls run regardless, or a list could not
    // leave a failed target. Each list starts afresh at -1.
    FlbActionContext context{owner, -1};
    for (int i = 0; i < list.count; ++i) {
        const FlbAction& action = list.actions[i];
        bool run = context.target == -1 || IsSetTargetCall(action);
        if (!run && context.target != -2 && owner != nullptr) {
            run = owner->GetObjectManager().FindVisibleObject(context.target) != nullptr;
        }
        if (run) ExecuteAction(context, action);
    }
}

bool CFlbPlayer::ExecuteAction(FlbActionContext& context, const FlbAction& action) {
    // The target only decides whether an action runs; play, stop and goto act on this timeline,
    // not on the target object.
    switch (action.code) {
    case kFlbActionPlay:
        flags &= ~kPaused;
        speed = 1.0f;
        return true;
    case kFlbActionStop:
        flags |= kPaused;
        speed = 0.0f;
        return true;
    case kFlbActionGotoFrame:
        nextFrame = static_cast<int16_t>(action.frame);
        return true;
    case kFlbActionGetUrl:
        if (IsCallUrl(action.url)) return CallHandler(context, action.target);
        return false;
    default:
        return false;
    }
}

bool CFlbPlayer::CallHandler(FlbActionContext& context, const char* target) {
    if (target == nullptr) return false;
    std::strncpy(g_callBuffer, target, sizeof g_callBuffer - 1);
    // strncpy adds no terminator when the text fills the space; anything beyond 127 characters is
    // cut off.
    g_callBuffer[sizeof g_callBuffer - 1] = '\0';
    // Tokens at ':' (empty tokens are skipped): the handler name, then up to 16 arguments.
    char* name = nullptr;
    int count = 0;
    char* cursor = g_callBuffer;
    for (;;) {
        while (*cursor == ':') ++cursor;
        if (*cursor == '\0') break;
        char* token = cursor;
        while (*cursor != '\0' && *cursor != ':') ++cursor;
        // Ends the token in place and steps past the colon; at the end of the text the cursor
        // stays on the terminator, which ends the loop. "Name::a:b" gives the name "Name" and the
        // arguments "a" and "b".
        if (*cursor == ':') *cursor++ = '\0';
        if (name == nullptr) {
            name = token;
        } else if (count < 16) {
            g_callArguments[count++] = token;
        }
    }
    if (name == nullptr) name = g_callBuffer;  // no token at all: the whole string names it
    FlbCallHandler* handler = defaultHandler;
    auto it = handlers.find(name);
    // A name registered with a null handler falls back to the default one, just like an unknown
    // name.
    if (it != handlers.end() && it->second.first != nullptr) handler = it->second.first;
    if (handler == nullptr) return false;
    return handler->Call(context, name, count, g_callArguments);
}
