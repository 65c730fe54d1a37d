#include "ui/node_tree.h"

int32_t UiNodeSerial = 0;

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
    int count = 0;
    cJetNode* node = start;
    while (node != nullptr && count != max) {
        if (filter == nullptr || filter(node)) out[count++] = node;
        if (node->firstChild != nullptr) {
            node = node->firstChild;
            continue;
        }
        // On to the next sibling of the node or of its nearest ancestor below `start`.
        while (node != start && node->nextSibling == nullptr) node = node->parent;
        node = node == start ? nullptr : node->nextSibling;
    }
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
