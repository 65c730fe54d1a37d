// cJetNode: the intrusive ordered tree node that every screen begins with. The UI manager
// keeps all screens in one tree under its root screen; a screen created under another is
// its child. The tree gives screens their parent, children and siblings, a sorted
// insertion, the orderly destruction of whole subtrees and the collecting walks of the
// screen base and the manager's per-frame passes. Main thread only.
#pragma once

#include <cstdint>

// Incremented by every node constructor; the first node gets serial 1.
extern int32_t UiNodeSerial;

class cJetNode {
public:
    // Placements of AddChild.
    static constexpr int kAppend = 0;
    static constexpr int kFront = 1;
    static constexpr int kSorted = 2;

    cJetNode();
    cJetNode(const cJetNode&) = delete;
    cJetNode& operator=(const cJetNode&) = delete;

    // 0 when both sort keys are equal, 1 when the other's key is smaller (unsigned), else -1.
    virtual int CompareKey(const cJetNode* other) const;
    // Does not unlink: DestroyTree does that before deleting.
    virtual ~cJetNode();
    // Links `child` under this node: at the end (kAppend and any other value), at the
    // front (kFront), or after every child whose key is not smaller (kSorted, children kept
    // in descending key order). False for a null child.
    virtual bool AddChild(cJetNode* child, int placement);
    // Destroys the children, last first and each subtree deepest first, then OnDestroy,
    // Unlink and DeleteSelf. The node must not be touched afterwards. While a collecting
    // walk runs, DeleteSelf waits until the outermost walk ends (the node is only marked
    // destroyed), so that the walk and what it collected never read freed nodes.
    virtual void DestroyTree();
    virtual void OnDestroy() {}
    virtual void DeleteSelf() { delete this; }
    // Takes a childless node out of its parent's child list (its own links stay as they
    // were); false, changing nothing, while it has children.
    virtual bool Unlink();

    int32_t serial;
    uint32_t sortKey = 0;
    uint32_t priority = 0;  // set by the UI manager; its passes sort screens by it
    cJetNode* parent = nullptr;
    cJetNode* firstChild = nullptr;
    cJetNode* nextSibling = nullptr;
    cJetNode* prevSibling = nullptr;
    // Destroyed while a collecting walk ran; deleted when the outermost walk ends.
    bool destroyed = false;
};

// Answers whether a walk keeps the node; may have side effects.
using UiNodeFilter = bool (*)(cJetNode* node);
// Positive when `a` must come after `b`.
using UiNodeComparator = int (*)(const cJetNode* a, const cJetNode* b);

// Preorder walk of `start`'s subtree, `start` included: stores each node the filter keeps
// (all without a filter) until `max` are stored (-1: no limit). Answers the count. The
// filter may destroy any nodes, the one it was asked about included: the walk goes on
// past them and answers only nodes that are still alive when it ends.
int UiCollectNodes(cJetNode** out, cJetNode* start, int max, UiNodeFilter filter);
// `node`'s descendants in preorder (each child followed by its own descendants) from
// out[startIndex] on, without `node`; the filter is asked for the first child only. Stops
// and answers `max` when startIndex + count reaches max.
int UiCollectChildren(cJetNode** out, cJetNode* node, int startIndex, int max, UiNodeFilter filter);
// UiCollectNodes, then a comb sort of what was collected (not stable: callers rely on
// the order it leaves equal nodes in). 0 without a comparator. The comparator must not
// destroy nodes.
int UiCollectNodesSorted(cJetNode** out, cJetNode* start, int max, UiNodeComparator comparator, UiNodeFilter filter);
