#include "common/hook.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The lists link themselves in while the program's initialisers run; the head is set
// before any of them.
constinit const HookList* g_firstList = nullptr;

}  // namespace

void HookEntry::Stop() const {
    std::fprintf(stderr, "[hook] %s was called, but nothing filled it at start-up (AppRegisterLayers)\n",
                 name_ != nullptr ? name_ : "an unnamed hook");
    std::fflush(stderr);
    std::abort();
}

void HookList::Link() {
    next_ = g_firstList;
    g_firstList = this;
}

std::vector<const HookEntry*> HookAllEntries() {
    std::vector<const HookEntry*> all;
    for (const HookList* list = g_firstList; list != nullptr; list = list->next_) {
        all.insert(all.end(), list->entries_.begin(), list->entries_.end());
    }
    return all;
}
