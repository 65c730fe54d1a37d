// The screen tree: sorted and placed insertion, unlinking, orderly destruction of
// subtrees, and the collecting walks with their limits and the comb sort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/node_tree.h"

namespace node_tree_test {

namespace {

std::vector<std::string> g_destroyed;

// A node with a name that records its OnDestroy.
class Named : public cJetNode {
public:
    explicit Named(std::string n, uint32_t key = 0) : name(std::move(n)) { sortKey = key; }
    void OnDestroy() override { g_destroyed.push_back(name); }
    std::string name;
};

std::string Children(const cJetNode& parent) {
    std::string out;
    const cJetNode* previous = nullptr;
    for (const cJetNode* c = parent.firstChild; c != nullptr; c = c->nextSibling) {
        EXPECT_EQ(c->prevSibling, previous) << static_cast<const Named*>(c)->name;  // links agree both ways
        EXPECT_EQ(c->parent, &parent);
        previous = c;
        out += (out.empty() ? "" : " ") + static_cast<const Named*>(c)->name;
    }
    return out;
}

std::string Names(cJetNode** nodes, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i ? " " : "") + static_cast<Named*>(nodes[i])->name;
    return out;
}

TEST(NodeTree, SerialIdsCountUpFromEveryConstruction) {
    Named a("a"), b("b");
    EXPECT_EQ(b.serial, a.serial + 1);
    EXPECT_EQ(a.parent, nullptr);
    EXPECT_EQ(a.sortKey, 0u);
    EXPECT_EQ(a.CompareKey(&b), 0);
}

TEST(NodeTree, InsertionByPlacement) {
    struct Case {
        std::vector<std::pair<const char*, uint32_t>> children;
        int placement;
        const char* order;
    } cases[] = {
        // Sorted: descending keys, a new child after the equal ones.
        {{{"5a", 5}, {"7", 7}, {"5b", 5}, {"9", 9}}, cJetNode::kSorted, "9 7 5a 5b"},
        {{{"1", 1}, {"3", 3}, {"2", 2}}, cJetNode::kSorted, "3 2 1"},
        {{{"a", 0}, {"b", 0}, {"c", 0}}, cJetNode::kFront, "c b a"},
        {{{"a", 9}, {"b", 1}, {"c", 5}}, cJetNode::kAppend, "a b c"},
        {{{"a", 9}, {"b", 1}}, 7, "a b"},  // any other value appends
    };
    for (const Case& c : cases) {
        Named parent("p");
        std::vector<std::unique_ptr<Named>> kids;
        for (auto& [name, key] : c.children) {
            kids.push_back(std::make_unique<Named>(name, key));
            EXPECT_TRUE(parent.AddChild(kids.back().get(), c.placement));
        }
        EXPECT_EQ(Children(parent), c.order) << "placement " << c.placement;
        parent.firstChild = nullptr;  // the children are not the parent's to free
    }
    Named parent("p");
    EXPECT_FALSE(parent.AddChild(nullptr, cJetNode::kAppend));
    Named only("only");
    EXPECT_TRUE(parent.AddChild(&only, cJetNode::kFront));
    EXPECT_EQ(only.nextSibling, nullptr);
    EXPECT_EQ(only.prevSibling, nullptr);
    EXPECT_EQ(Children(parent), "only");
}

TEST(NodeTree, UnlinkJoinsSiblingsAndRefusesParents) {
    Named parent("p"), a("a"), b("b"), c("c"), d("d"), grandchild("g");
    for (Named* n : {&a, &b, &c, &d}) parent.AddChild(n, cJetNode::kAppend);
    b.AddChild(&grandchild, cJetNode::kAppend);

    EXPECT_FALSE(b.Unlink());  // a parent stays
    EXPECT_EQ(Children(parent), "a b c d");
    EXPECT_TRUE(c.Unlink());  // middle
    EXPECT_EQ(Children(parent), "a b d");
    EXPECT_EQ(c.parent, &parent);  // its own links are left as they were
    EXPECT_TRUE(a.Unlink());  // first
    EXPECT_EQ(Children(parent), "b d");
    EXPECT_TRUE(grandchild.Unlink());
    EXPECT_TRUE(b.Unlink());
    EXPECT_EQ(Children(parent), "d");
}

TEST(NodeTree, DestroyTreeGoesLastChildFirstAndDeepestFirst) {
    g_destroyed.clear();
    auto* root = new Named("root");
    auto* a = new Named("a");
    auto* b = new Named("b");
    auto* c = new Named("c");
    root->AddChild(a, cJetNode::kAppend);
    root->AddChild(b, cJetNode::kAppend);
    root->AddChild(c, cJetNode::kAppend);
    a->AddChild(new Named("a1"), cJetNode::kAppend);
    a->AddChild(new Named("a2"), cJetNode::kAppend);
    c->AddChild(new Named("c1"), cJetNode::kAppend);
    c->firstChild->AddChild(new Named("c1x"), cJetNode::kAppend);

    Named keeper("keeper");
    keeper.AddChild(root, cJetNode::kAppend);
    root->DestroyTree();
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"c1x", "c1", "c", "b", "a2", "a1", "a", "root"}));
    EXPECT_EQ(keeper.firstChild, nullptr);  // the destroyed root left its parent
}

class CollectTest : public ::testing::Test {
protected:
    // root (a (a1 a2) b (b1 (b1x)) c)
    void SetUp() override {
        for (Named* n : {&a, &b, &c}) root.AddChild(n, cJetNode::kAppend);
        a.AddChild(&a1, cJetNode::kAppend);
        a.AddChild(&a2, cJetNode::kAppend);
        b.AddChild(&b1, cJetNode::kAppend);
        b1.AddChild(&b1x, cJetNode::kAppend);
    }
    Named root{"root"}, a{"a"}, b{"b"}, c{"c"}, a1{"a1"}, a2{"a2"}, b1{"b1"}, b1x{"b1x"};
    cJetNode* out[16] = {};
};

bool NotA(cJetNode* node) { return static_cast<Named*>(node)->name[0] != 'a'; }
int ByKey(const cJetNode* x, const cJetNode* y) { return static_cast<int>(x->sortKey) - static_cast<int>(y->sortKey); }

TEST_F(CollectTest, CollectNodesWalksPreorderWithinItsSubtree) {
    struct Case {
        cJetNode* start;
        int max;
        bool filter;
        const char* names;
    } cases[] = {
        {&root, -1, false, "root a a1 a2 b b1 b1x c"},
        {&root, 0, false, ""},
        {&root, 3, false, "root a a1"},
        {&root, -1, true, "root b b1 b1x c"},
        {&b, -1, false, "b b1 b1x"},  // stays in the subtree, not on to c
        {&a2, -1, false, "a2"},
    };
    for (const Case& c : cases) {
        int n = UiCollectNodes(out, c.start, c.max, c.filter ? NotA : nullptr);
        EXPECT_EQ(Names(out, n), c.names) << static_cast<Named*>(c.start)->name << " max " << c.max;
    }
}

// The filter of a walk may destroy nodes anywhere in the tree, the one it is asked about
// included: the walk goes on in preorder past them and answers only live nodes; the
// destroyed ones are freed when the walk ends (run under AddressSanitizer).
TEST(NodeTree, AWalkSurvivesAFilterThatDestroysNodes) {
    struct Case {
        const char* at;      // the filter destroys when it is asked about this node
        const char* doomed;  // ... this node's subtree
        int max;
        const char* collected;
    } cases[] = {
        {"a1", "a1", -1, "root a a2 b c"},      // itself, a first child
        {"a2", "a2", -1, "root a a1 b c"},      // itself, the last child: on up to b
        {"a1", "a", -1, "root b c"},            // its parent, collected before it
        {"b", "a", -1, "root b c"},             // an earlier sibling's subtree
        {"a", "c", -1, "root a a1 a2 b"},       // a node not reached yet
        {"a1", "root", -1, ""},                 // the start node
        {"a1", "a", 3, "root b c"},             // room again below the maximum
    };
    for (const Case& c : cases) {
        g_destroyed.clear();
        auto* root = new Named("root");
        auto* a = new Named("a");
        root->AddChild(a, cJetNode::kAppend);
        a->AddChild(new Named("a1"), cJetNode::kAppend);
        a->AddChild(new Named("a2"), cJetNode::kAppend);
        root->AddChild(new Named("b"), cJetNode::kAppend);
        root->AddChild(new Named("c"), cJetNode::kAppend);
        static const Case* current;
        static cJetNode* tree;
        current = &c;
        tree = root;
        const UiNodeFilter filter = [](cJetNode* node) {
            if (static_cast<Named*>(node)->name != current->at) return true;
            cJetNode* found[8];
            const int n = UiCollectNodes(found, tree, 8, nullptr);  // a walk inside the walk
            for (int i = 0; i < n; ++i) {
                if (static_cast<Named*>(found[i])->name == current->doomed) found[i]->DestroyTree();
            }
            return true;
        };
        cJetNode* out[8] = {};
        const int n = UiCollectNodes(out, root, c.max, filter);
        EXPECT_EQ(Names(out, n), c.collected) << c.at << " destroys " << c.doomed;
        EXPECT_FALSE(g_destroyed.empty());
        if (std::string(c.doomed) != "root") root->DestroyTree();
    }
}

TEST_F(CollectTest, CollectChildrenLeavesTheNodeOutAndStopsAtItsMaximum) {
    EXPECT_EQ(Names(out, UiCollectChildren(out, &root, 0, 512, nullptr)), "a a1 a2 b b1 b1x c");
    EXPECT_EQ(UiCollectChildren(out, &c, 0, 512, nullptr), 0);
    EXPECT_EQ(UiCollectChildren(out, &root, 0, 3, nullptr), 3);
    EXPECT_EQ(Names(out, 3), "a a1 a2");
    out[5] = nullptr;
    EXPECT_EQ(UiCollectChildren(out, &root, 2, 5, nullptr), 5);  // stored from out[2]: 3 nodes
    EXPECT_EQ(out[5], nullptr);  // nothing past max
    // The filter decides only about the first child.
    EXPECT_EQ(Names(out, UiCollectChildren(out, &root, 0, 512, NotA)), "a1 a2 b b1 b1x c");
}

TEST_F(CollectTest, CombSortOrdersAndLeavesEqualKeysInItsOwnOrder) {
    EXPECT_EQ(UiCollectNodesSorted(out, &root, -1, nullptr, nullptr), 0);
    EXPECT_EQ(out[0], nullptr);  // nothing collected without a comparator

    // Keys: root 5, a 3, a1 3, a2 1, b 3, b1 0, b1x 2, c 1.
    const uint32_t keys[] = {5, 3, 3, 1, 3, 0, 2, 1};
    Named* nodes[] = {&root, &a, &a1, &a2, &b, &b1, &b1x, &c};
    for (int i = 0; i < 8; ++i) nodes[i]->sortKey = keys[i];
    int n = UiCollectNodesSorted(out, &root, -1, ByKey, nullptr);
    // The order the comb sort leaves equal keys in (gaps 6, 4, 3, 2, 1, 1): b before a1
    // and a, a2 before c, against their collected order.
    EXPECT_EQ(Names(out, n), "b1 a2 c b1x b a1 a root");
    n = UiCollectNodesSorted(out, &a2, -1, ByKey, nullptr);
    EXPECT_EQ(Names(out, n), "a2");  // one node: unchanged
}

}  // namespace

}  // namespace node_tree_test
