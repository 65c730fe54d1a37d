// Pictures shared by name: cTextureMgr and TextureCache.
#include "render/texture_cache.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "render/picture.h"

namespace texture_cache_test {

namespace {

// A picture that records its deletion.
std::set<int>* g_deleted = nullptr;
class TrackedPicture : public cBaseTexture {
public:
    explicit TrackedPicture(int id, bool counted = true) : cBaseTexture(counted), id_(id) {}
    ~TrackedPicture() override {
        if (g_deleted) g_deleted->insert(id_);
    }
    int Load(const char*) override { return 1; }

private:
    int id_;
};

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { g_deleted = &deleted_; }
    void TearDown() override { g_deleted = nullptr; }
    std::set<int> deleted_;
};

TEST_F(TextureCacheTest, TextureMgrRegisterOverwritesAndFindMatchesExactly) {
    auto* first = new TrackedPicture(1);
    auto* second = new TrackedPicture(2);
    {
        cTextureMgr mgr;
        mgr.Register(first, "Graphic/Ui/a.png");
        mgr.Register(first, "Graphic/Ui/a.png");  // the same picture again: nothing freed
        EXPECT_TRUE(deleted_.empty());
        mgr.Register(second, "Graphic/Ui/a.png");  // the unreferenced earlier picture is freed
        EXPECT_EQ(deleted_, (std::set<int>{1}));
        EXPECT_EQ(mgr.Find("Graphic/Ui/a.png"), second);
        EXPECT_EQ(mgr.Count(), 1u);
        EXPECT_EQ(mgr.Find("Graphic/Ui/a"), nullptr);  // a prefix is not a match
        EXPECT_EQ(mgr.Find("Graphic/Ui/a.png2"), nullptr);
        EXPECT_EQ(mgr.Find(nullptr), nullptr);
        mgr.Register(second, nullptr);
        EXPECT_EQ(mgr.Count(), 1u);
    }
    // Destroying the manager forgets entries without deleting pictures.
    EXPECT_EQ(deleted_, (std::set<int>{1}));
    delete second;
}

TEST_F(TextureCacheTest, TextureMgrKeepsAReplacedPictureWhileItIsInUse) {
    auto* shared = new TrackedPicture(1);   // also held under a second name
    auto* inUse = new TrackedPicture(2);    // referenced by a layout
    auto* plain = new TrackedPicture(3, false);  // not reference counted: never "in use"
    auto* later = new TrackedPicture(4);
    cTextureMgr mgr;
    mgr.Register(shared, "a");
    mgr.Register(shared, "b");
    inUse->AddRef();
    mgr.Register(inUse, "c");
    mgr.Register(plain, "d");

    mgr.Register(later, "a");  // `shared` is still held as "b"
    mgr.Register(later, "c");  // `inUse` is referenced: kept until released
    mgr.Register(later, "d");  // `plain` is freed at once
    EXPECT_EQ(deleted_, (std::set<int>{3}));
    EXPECT_EQ(mgr.Find("b"), shared);

    later->AddRef();
    mgr.ReleaseUnused();  // drops "b" with `shared`; `inUse` is still referenced
    EXPECT_EQ(deleted_, (std::set<int>{1, 3}));
    inUse->Release();
    mgr.ReleaseUnused();
    EXPECT_EQ(deleted_, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(mgr.Find("c"), later);
    later->Release();
    mgr.ReleaseUnused();
    EXPECT_EQ(deleted_, (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(mgr.Count(), 0u);
}

TEST_F(TextureCacheTest, TextureMgrReleaseUnusedDeletesOnlyUnreferencedPictures) {
    cTextureMgr mgr;
    auto* a = new TrackedPicture(1);
    auto* b = new TrackedPicture(2);
    auto* c = new TrackedPicture(3);
    b->AddRef();
    b->AddRef();
    mgr.Register(a, "a");
    mgr.Register(b, "b");
    mgr.Register(c, "c");
    mgr.Register(c, "c again");  // one picture under two names is deleted once
    mgr.ReleaseUnused();
    EXPECT_EQ(deleted_, (std::set<int>{1, 3}));
    EXPECT_EQ(mgr.Count(), 1u);
    EXPECT_EQ(mgr.Find("b"), b);
    EXPECT_EQ(mgr.Find("a"), nullptr);
    b->Release();
    b->Release();
    mgr.ReleaseUnused();
    EXPECT_EQ(deleted_, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(mgr.Count(), 0u);
}

TEST_F(TextureCacheTest, TextureCacheDeletesOwnedPicturesOnDestruction) {
    auto* notOwned = new TrackedPicture(2);
    {
        TextureCache cache;
        auto* owned = new TrackedPicture(1);
        EXPECT_TRUE(cache.Insert("Flb/a.png", owned, false));
        EXPECT_TRUE(cache.Insert("Flb/b.png", notOwned, true));
        EXPECT_FALSE(cache.Insert("Flb/a.png", notOwned, true));  // name taken: not added
        EXPECT_FALSE(cache.Insert(nullptr, notOwned, false));
        EXPECT_EQ(cache.Find("Flb/a.png"), owned);
        EXPECT_EQ(cache.Find("Flb/b.png"), notOwned);
        EXPECT_EQ(cache.Find("Flb/a"), nullptr);
        EXPECT_EQ(cache.Find(nullptr), nullptr);
        EXPECT_EQ(cache.Count(), 2u);
    }
    EXPECT_EQ(deleted_, (std::set<int>{1}));
    delete notOwned;
}

}  // namespace

}  // namespace texture_cache_test
