// Pictures shared by name.
#include "render/texture_cache.h"

#include <set>
#include <vector>

#include "render/picture.h"

// Keeps two name-to-picture maps with different ownership rules. The manager frees unreferenced
// pictures when they are replaced or swept, and parks replaced pictures still in use on a list
// that the sweep visits again; the cache keeps its pictures until its destructor deletes the owned
// ones. Both gather pointers in a set before deleting, because one picture may sit under several
// names.
cTextureMgr::~cTextureMgr() { entries_.clear(); }

void cTextureMgr::Register(cBaseTexture* texture, const char* name) {
    if (name == nullptr) return;
    std::erase(replaced_, texture);  // held by a name again
    const auto [it, inserted] = entries_.try_emplace(name, texture);
    if (inserted) return;
    cBaseTexture* earlier = it->second;
    // The entry is switched before the scan below, so the scan can find the earlier picture only
    // under other names.
    it->second = texture;
    if (earlier == nullptr || earlier == texture) return;
    for (const auto& [otherName, other] : entries_) {
        if (other == earlier) return;  // still held under another name
    }
    if (earlier->IsReferenced())
        replaced_.push_back(earlier);
    else
        delete earlier;
}

cBaseTexture* cTextureMgr::Find(const char* name) const {
    if (name == nullptr) return nullptr;
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second;
}

void cTextureMgr::ReleaseUnused() {
    // A picture registered under several names is deleted once.
    std::set<cBaseTexture*> unused;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second == nullptr || !it->second->IsReferenced()) {
            // The pointer may be null here; the set accepts it and deleting null does nothing.
            unused.insert(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = replaced_.begin(); it != replaced_.end();) {
        if (!(*it)->IsReferenced()) {
            unused.insert(*it);
            it = replaced_.erase(it);
        } else {
            ++it;
        }
    }
    for (cBaseTexture* texture : unused) delete texture;
}

TextureCache::~TextureCache() {
    std::set<cBaseTexture*> owned;
    for (auto& [name, entry] : entries_) {
        if (!entry.notOwned) owned.insert(entry.texture);
    }
    entries_.clear();
    for (cBaseTexture* texture : owned) delete texture;
}

bool TextureCache::Insert(const char* name, cBaseTexture* texture, bool notOwned) {
    if (name == nullptr) return false;
    return entries_.emplace(name, Entry{texture, static_cast<uint8_t>(notOwned ? 1 : 0)}).second;
}

cBaseTexture* TextureCache::Find(const char* name) const {
    if (name == nullptr) return nullptr;
    const auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second.texture;
}
