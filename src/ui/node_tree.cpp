#include "ui/node_tree.h"

#include <cstddef>
#include <vector>

int32_t UiNodeSerial = 0;

namespace {

// Collecting walks run filters that may destroy nodes (a screen's update can destroy
// screens). While one runs, destroyed nodes are unlinked at once but their memory waits
// here until the outermost walk ends: the walk can go on from a node that was just
// destroyed (its own links still lead on into the tree), and nothing it collected is
// freed under it.
int g_walkDepth = 0;
std::vector<cJetNode*> g_destroyedInWalk;

class WalkScope {
public:
    WalkScope() { ++g_walkDepth; }
    ~WalkScope() {
        if (--g_walkDepth > 0) return;
        // Deleting may destroy further nodes; with no walk running those go at once.
        std::vector<cJetNode*> destroyed;
        destroyed.swap(g_destroyedInWalk);
        for (cJetNode* node : destroyed) node->DeleteSelf();
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
};

// Drops the nodes destroyed since they were stored, keeping the order of the others.
int DropDestroyed(cJetNode** out, int count) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (!out[i]->destroyed) out[kept++] = out[i];
    }
    return kept;
}

}  // namespace

cJetNode::cJetNode() : serial(++UiNodeSerial) {}

cJetNode::~cJetNode() = default;

int cJetNode::CompareKey(const cJetNode* other) const {
    if (sortKey == other->sortKey) return 0;
    return other->sortKey < sortKey ? 1 : -1;
}

bool cJetNode::AddChild(cJetNode* child, int placement) {
    if (child == nullptr) return false;
    child->parent = this;
    if (firstChild == nullptr) {
        firstChild = child;
        child->prevSibling = nullptr;
        child->nextSibling = nullptr;
        return true;
    }
    if (placement == kFront) {
        child->nextSibling = firstChild;
        child->prevSibling = nullptr;
        firstChild->prevSibling = child;
        firstChild = child;
        return true;
    }
    cJetNode* last = firstChild;
    if (placement == kSorted) {
        for (cJetNode* p = firstChild; p != nullptr; p = p->nextSibling) {
            if (child->CompareKey(p) > 0) {
                child->prevSibling = p->prevSibling;
                child->nextSibling = p;
                if (p->prevSibling != nullptr) {
                    p->prevSibling->nextSibling = child;
                } else {
                    firstChild = child;
                }
                p->prevSibling = child;
                return true;
            }
            last = p;
        }
    } else {
        while (last->nextSibling != nullptr) last = last->nextSibling;
    }
    last->nextSibling = child;
    child->prevSibling = last;
    child->nextSibling = nullptr;
    return true;
}

void cJetNode::DestroyTree() {
    while (firstChild != nullptr) {
        cJetNode* last = firstChild;
        while (last->nextSibling != nullptr) last = last->nextSibling;
        last->DestroyTree();
    }
    OnDestroy();
    Unlink();
    if (g_walkDepth > 0) {
        destroyed = true;
        g_destroyedInWalk.push_back(this);
        return;
    }
    DeleteSelf();
}

bool cJetNode::Unlink() {
    if (firstChild != nullptr) return false;
    if (parent != nullptr && parent->firstChild == this) parent->firstChild = nextSibling;
    if (prevSibling != nullptr) prevSibling->nextSibling = nextSibling;
    if (nextSibling != nullptr) nextSibling->prevSibling = prevSibling;
    return true;
}

int UiCollectNodes(cJetNode** out, cJetNode* start, int max, UiNodeFilter filter) {
    const WalkScope scope;
    const size_t destroyedBefore = g_destroyedInWalk.size();
    int count = 0;
    cJetNode* node = start;
    while (node != nullptr) {
        if (count == max) {
            // Room again when something stored was destroyed since.
            if (g_destroyedInWalk.size() != destroyedBefore) count = DropDestroyed(out, count);
            if (count == max) break;
        }
        // A destroyed node is passed over; its links still lead on: it has no children
        // left, and its sibling and parent links are those it had when it went, to nodes
        // whose memory is kept until the walk ends.
        if (!node->destroyed && (filter == nullptr || filter(node)) && !node->destroyed) out[count++] = node;
        if (node->firstChild != nullptr) {
            node = node->firstChild;
            continue;
        }
        // On to the next sibling of the node or of its nearest ancestor below `start`.
        while (node != start && node->nextSibling == nullptr) node = node->parent;
        node = node == start ? nullptr : node->nextSibling;
    }
    if (g_destroyedInWalk.size() != destroyedBefore) count = DropDestroyed(out, count);
    return count;
}

int UiCollectChildren(cJetNode** out, cJetNode* node, int startIndex, int max, UiNodeFilter filter) {
    int count = 0;
    for (cJetNode* child = node->firstChild; child != nullptr; child = child->nextSibling) {
        if (startIndex + count >= max) return max;
        bool keep = child != node->firstChild || filter == nullptr || filter(child);
        if (keep) out[startIndex + count++] = child;
        if (startIndex + count >= max) return max;
        int below = UiCollectChildren(out, child, startIndex + count, max, nullptr);
        if (below == max) return max;
        count += below;
    }
    return count;
}

int UiCollectNodesSorted(cJetNode** out, cJetNode* start, int max, UiNodeComparator comparator, UiNodeFilter filter) {
    if (comparator == nullptr) return 0;
    int count = UiCollectNodes(out, start, max, filter);
    if (count < 2) return count;
    int gap = count;
    bool swapped = true;
    while (gap > 1 || swapped) {
        gap = (gap * 10 + 3) / 13;
        if (gap == 9 || gap == 10) gap = 11;
        swapped = false;
        for (int i = 0; i < count - gap; ++i) {
            if (comparator(out[i], out[i + gap]) > 0) {
                cJetNode* t = out[i];
                out[i] = out[i + gap];
                out[i + gap] = t;
                swapped = true;
            }
        }
    }
    return count;
}
