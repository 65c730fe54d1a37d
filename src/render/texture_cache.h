// Pictures shared by name: the UI manager's cTextureMgr and the layout library's
// TextureCache. Both map a byte-string name (compared bytewise, shorter first on a tie)
// to a decoded picture, and are used on the main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cBaseTexture;

class cTextureMgr {
public:
    cTextureMgr() = default;
    cTextureMgr(const cTextureMgr&) = delete;
    cTextureMgr& operator=(const cTextureMgr&) = delete;
    // Forgets every entry without deleting the pictures.
    virtual ~cTextureMgr();

    // Stores the picture under the name. A null name is ignored. The manager owns what
    // it holds, so an earlier picture of that name that no other name holds is freed:
    // at once when nothing references it, else by the first ReleaseUnused after its
    // last reference is released.
    void Register(cBaseTexture* texture, const char* name);
    // The picture stored under exactly that name, or null (also for a null name).
    cBaseTexture* Find(const char* name) const;
    // Deletes every picture whose reference count is 0 and forgets its entry (and
    // deletes replaced pictures that are no longer referenced).
    void ReleaseUnused();

    size_t Count() const { return entries_.size(); }

private:
    std::map<std::string, cBaseTexture*> entries_;
    // Replaced pictures that were still referenced when their name was taken.
    std::vector<cBaseTexture*> replaced_;
};

class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    // Deletes every picture whose entry is not marked not-owned, then forgets all.
    ~TextureCache();

    // Adds an entry; notOwned pictures are never deleted here. False, adding nothing,
    // for a null name or a name already present (the caller keeps the picture).
    bool Insert(const char* name, cBaseTexture* texture, bool notOwned);
    // The picture stored under exactly that name, or null (also for a null name).
    cBaseTexture* Find(const char* name) const;

    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        cBaseTexture* texture;
        uint8_t notOwned;
    };
    std::map<std::string, Entry> entries_;
};
