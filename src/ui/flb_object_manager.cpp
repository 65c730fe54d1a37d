/*
 * Builds placed objects by character id and keeps them in one flat list, where an object's
 * position is its index for as long as it lives. CreateObject picks the type and runs its Init,
 * which may call CreateObject again for a nested timeline, so nested objects finish first and get
 * lower indices than the object holding them. The name table sits beside the list: it maps a key
 * to object indices, and the Find methods turn a name into a table position and that position into
 * an object.
 */
#include "ui/flb_object_manager.h"

#include <cstdio>
#include <cstring>

#include "ui/flb_layout.h"

namespace {

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Returns the object even when Init fails, with the failure in *failed, because the caller must
// delete the descendants before the object itself.
template <class Kind, class Data>
CFlbObject* Make(Data* data, int depth, CFlbBaseParam* parent, CFlbPlayer* timeline, CFlb* layout, const char* name,
                 bool* failed) {
    auto* object = new Kind();
    *failed = object->Init(depth, data, parent, timeline, layout, name) < 0;
    return object;
}

}  // namespace

CFlbObjectManager::~CFlbObjectManager() {
    for (CFlbObject* object : objects) delete object;
    objects.clear();
    names.clear();
}

int32_t CFlbObjectManager::CreateObject(uint32_t characterId, int depth, CFlbBaseParam* parent,
                                        CFlbPlayer* owningTimeline, CFlb* layout, const char* instanceName) {
    if (data == nullptr) return -1;
    // nesting_ counts the CreateObject calls now on the stack, so levels 0 to 31 pass and a 33rd
    // nested call is refused. A self-placing sprite would otherwise recurse until the stack ran
    // out. The message is printed once per manager.
    if (nesting_ >= kMaxNesting || objects.size() >= kMaxObjects) {
        if (!warned_) {
            std::fprintf(stderr, "flb: character %u not placed: sprites nest too deep or place too many objects\n",
                         characterId);
            warned_ = true;
        }
        return -1;
    }
    // Lowers the level again on whichever return is taken, the failing ones included.
    struct Nest {
        int& level;
        explicit Nest(int& l) : level(l) { ++level; }
        ~Nest() { --level; }
    } nest(nesting_);
    // Objects the new one makes while it initialises (its nested timeline's) come after
    // this mark; they go with it when it fails, so nothing is left pointing at it.
    const size_t mark = objects.size();
    CFlbObject* object = nullptr;
    bool failed = false;

    CFlbSpriteData* sprite = data->FindSprite(characterId);
    // The prefix counts only for sprites; a shape or button with such a name falls through to the
    // ordinary choice below.
    if (instanceName != nullptr && sprite != nullptr) {
        if (StartsWith(instanceName, "MES_")) {
            object = Make<CFlbMes>(sprite, depth, parent, owningTimeline, layout, instanceName, &failed);
        } else if (StartsWith(instanceName, "SCISSOR_")) {
            object = Make<CFlbScissor>(sprite, depth, parent, owningTimeline, layout, instanceName, &failed);
        } else if (StartsWith(instanceName, "TAP_")) {
            object = Make<CFlbTap>(sprite, depth, parent, owningTimeline, layout, instanceName, &failed);
        } else if (StartsWith(instanceName, "NULL_")) {
            object = Make<CFlbNull>(sprite, depth, parent, owningTimeline, layout, instanceName, &failed);
        } else if (StartsWith(instanceName, "COMMON_")) {
            object = Make<CFlbCommon>(sprite, depth, parent, owningTimeline, layout, instanceName, &failed);
        } else if (StartsWith(instanceName, "AREA_")) {
            object = Make<CFlbArea>(sprite, depth, parent, owningTimeline, layout, instanceName, &failed);
        }
    }
    if (object == nullptr) {
        // Shapes are looked up first, so an id known as both shape and sprite becomes a shape
        // unless a prefix has already chosen.
        if (CFlbShapeData* shape = data->FindShape(characterId)) {
            object = Make<CFlbShape>(shape, depth, parent, owningTimeline, layout, instanceName, &failed);
        } else if (sprite != nullptr) {
            object = Make<CFlbSprite>(sprite, depth, parent, owningTimeline, layout, instanceName, &failed);
        } else if (CFlbButtonData* button = data->FindButton(characterId)) {
            object = Make<CFlbButton>(button, depth, parent, owningTimeline, layout, instanceName, &failed);
        } else {
            return -1;
        }
    }
    if (failed) {
        // Its descendants first (newest first), while their parents still exist.
        while (objects.size() > mark) {
            delete objects.back();
            objects.pop_back();
        }
        // The freed indices are handed out again, so the name table must forget them: with mark 10
        // and descendants 10 to 12, the next object gets 10. Only empty entries at the end are
        // dropped, as removing one in the middle would shift the positions FindKeyIndex has given
        // out.
        for (FlbNameEntry& entry : names) {
            std::erase_if(entry.objects, [&](int32_t index) { return index >= static_cast<int32_t>(mark); });
        }
        while (!names.empty() && names.back().objects.empty()) names.pop_back();
        // The failed object was not yet in the list, so the loop above did not delete it.
        delete object;
        return -1;
    }
    int32_t index = static_cast<int32_t>(objects.size());
    object->objectIndex = index;
    objects.push_back(object);
    return index;
}

CFlbObject* CFlbObjectManager::GetObject(int32_t index) const {
    // Accepts the -1 that CreateObject returns on failure and gives null for it.
    if (index < 0 || static_cast<size_t>(index) >= objects.size()) return nullptr;
    return objects[index];
}

void CFlbObjectManager::AddName(int32_t objectIndex, const char* name, uint32_t key) {
    // Objects sharing a key share one entry, which keeps the name it was first added with.
    for (FlbNameEntry& entry : names) {
        if (entry.key == key) {
            entry.objects.push_back(objectIndex);
            return;
        }
    }
    names.push_back(FlbNameEntry{name ? name : "", key, {objectIndex}});
}

int32_t CFlbObjectManager::FindKeyIndex(uint32_t key) const {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].key == key) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t CFlbObjectManager::FindNameIndex(const char* name) const {
    if (name == nullptr || data == nullptr) return -1;
    // Only hashes are compared, not the stored names.
    return FindKeyIndex(data->HashBytes(name, static_cast<int64_t>(std::strlen(name))));
}

CFlbObject* CFlbObjectManager::FindObject(int32_t entry) const {
    if (entry < 0 || static_cast<size_t>(entry) >= names.size()) return nullptr;
    for (int32_t index : names[entry].objects) {
        if (CFlbObject* object = GetObject(index)) return object;
    }
    return nullptr;
}

CFlbObject* CFlbObjectManager::FindVisibleObject(int32_t entry) const {
    CFlbObject* object = FindObject(entry);
    // Only the entry's first live object is tested; a visible one later in the same entry is not
    // considered.
    if (object == nullptr || object->world.visible == 0) return nullptr;
    return object;
}
