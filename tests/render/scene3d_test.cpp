// The 3-D scene library: maths without a window, model files checked and resolved,
// skinning against positions computed here, the asset store, and scenes read back.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "effect_test_support.h"
#include "render/picture.h"
#include "render/ts_scene.h"
#include "render/world3d_scene.h"
#include "render_test_support.h"
#include "tmb_builder.h"
#include "support/test_paths.h"

namespace scene3d_test {

namespace {

using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

constexpr float kPi = 3.14159265358979f;

::testing::AssertionResult MatNear(const float* got, const std::vector<float>& want, float eps = 1e-4f) {
    // Both sides must hold 16 elements. The message gives the flat index of the first mismatch;
    // the layout is column-major, so element 12 is the x translation.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(got[i] - want[i]) > eps)
            return ::testing::AssertionFailure() << "element " << i << ": got " << got[i] << ", want " << want[i];
    return ::testing::AssertionSuccess();
}

// ---- maths ---------------------------------------------------------------------------------

TEST(TsMath, RotationsTurnAxesTheRightHandedWay) {
    struct Case {
        const char* name;
        void (*rotate)(float);
        float in[4], out[4];
    };
    const Case cases[] = {
        {"Rx turns y to z", TsMatStackRotateX, {0, 1, 0, 1}, {0, 0, 1, 1}},
        {"Ry turns z to x", TsMatStackRotateY, {0, 0, 1, 1}, {1, 0, 0, 1}},
        {"Rz turns x to y", TsMatStackRotateZ, {1, 0, 0, 1}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        // The matrix stack is shared by the whole process, so the test works on a pushed level and
        // pops it again. TsMatIdentity with a null pointer resets the top of the stack instead of
        // a caller's matrix.
        TsMatStackPush();
        TsMatIdentity(nullptr);
        c.rotate(kPi / 2);
        float m[16], v[4];
        // The result is copied out before the pop, which drops the level it was built on.
        TsMatStackGet(m);
        TsMatStackPop();
        TsMatTransformVec4(v, m, c.in);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.out[i], 1e-5f) << c.name << " component " << i;
    }
}

TEST(TsMath, EulerRotatesAboutXThenYThenZ) {
    // x then y: (0, 1, 0) -Rx90-> (0, 0, 1) -Ry90-> (1, 0, 0) -Rz90-> (0, 1, 0).
    TsMatStackPush();
    TsMatIdentity(nullptr);
    // For x to act first on a column vector the product has to be Rz x Ry x Rx. All three angles
    // are 90 degrees, and since such turns do not commute, any other order would send at least one
    // of the two test vectors elsewhere.
    TsMatStackRotateEuler(kPi / 2, kPi / 2, kPi / 2);
    float m[16], v[4];
    TsMatStackGet(m);
    TsMatStackPop();
    const float in[4] = {0, 1, 0, 1};
    TsMatTransformVec4(v, m, in);
    EXPECT_NEAR(v[0], 0, 1e-5f);
    EXPECT_NEAR(v[1], 1, 1e-5f);
    EXPECT_NEAR(v[2], 0, 1e-5f);
    // (1, 0, 0) -> (1, 0, 0) -> (0, 0, -1) -> (0, 0, -1).
    const float x[4] = {1, 0, 0, 1};
    TsMatTransformVec4(v, m, x);
    EXPECT_NEAR(v[0], 0, 1e-5f);
    EXPECT_NEAR(v[2], -1, 1e-5f);
}

TEST(TsMath, StackBoundsAndMultiplyOrder) {
    // The index expectations below count from the bottom, so whatever earlier tests left on the
    // shared stack has to go first.
    TsMatStackResetForTest();
    EXPECT_EQ(TsMatStackIndex(), 0);
    TsMatIdentity(nullptr);
    // Index 31 is the last level: 31 pushes from index 0 fill the stack.
    for (int i = 0; i < 31; ++i) TsMatStackPush();
    EXPECT_EQ(TsMatStackIndex(), 31);
    const float s[3] = {2, 3, 4};
    // Scaling the top level gives it contents that can be recognised after the refused push.
    TsMatStackScale(s);
    TsMatStackPush();  // a 32nd push: index and top unchanged
    EXPECT_EQ(TsMatStackIndex(), 31);
    float m[16];
    TsMatStackGet(m);
    EXPECT_TRUE(MatNear(m, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}));
    // Nine more pops than there are levels: the surplus ones must leave the index at 0 instead of
    // running below it.
    for (int i = 0; i < 40; ++i) TsMatStackPop();
    EXPECT_EQ(TsMatStackIndex(), 0);
    // top = top x m: a translation then a scale scales before translating.
    float t[16];
    TsMatIdentity(t);
    // Element 12 is the x translation, so t moves points by (5, 0, 0).
    t[12] = 5;
    TsMatStackLoad(t);
    TsMatStackScale(s);
    TsMatStackGet(m);
    const float p[4] = {1, 1, 1, 1};
    float out[4];
    TsMatTransformVec4(out, m, p);
    // The scale acts first: 1 x 2 + 5 = 7. The other order would give (1 + 5) x 2 = 12.
    EXPECT_FLOAT_EQ(out[0], 7);
    EXPECT_FLOAT_EQ(out[1], 3);
    // The top still holds the translation and scale, which a later test would otherwise inherit.
    TsMatStackResetForTest();
}

TEST(TsMath, LookAtHasSideUpForwardColumnsAndTheEye) {
    const float eye[3] = {0, 0, 10}, target[3] = {0, 0, 0}, up[3] = {0, 1, 0}, scale[3] = {1, 1, 2};
    float m[16];
    // The scale multiplies the columns: its z of 2 turns the forward column (0, 0, -1) into (0, 0,
    // -2), while the eye in the last column stays at 10.
    TsBuildLookAt(m, eye, target, up, scale);
    // forward (0, 0, -1); side = up x forward = (-1, 0, 0); up' = forward x side = (0, 1, 0).
    EXPECT_TRUE(MatNear(m, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, 0, 0, 0, 10, 1}));
}

TEST(TsMath, PerspectiveElementsAsWritten) {
    // This is the one camera of the process-wide scene, so the camera tests set the projection
    // they rely on and assume nothing about its earlier state.
    cTsCamera& camera = GfxWorldMapScene().Camera();
    camera.SetPerspective(45, 2.0f, 1.0f, 101.0f, 0);
    // The angle goes into the tangent whole, not halved, so 45 degrees opens 45 degrees to either
    // side of the axis.
    const float top = std::tan(45.0f * kPi / 180.0f);  // 1
    const float right = top * 2;
    std::vector<float> want(16, 0.0f);
    // With top 1 and right 2 this is -0.5. The minus sign mirrors x, while element 5 below stays
    // positive at 1.
    want[0] = -2.0f / (2 * right);
    want[5] = 2.0f / (2 * top);
    // With near 1 and far 101, elements 10, 11 and 14 are -2.02, -1.02 and -1. For a view-space
    // point with w 1 they give clip z = -2.02 z - 1 and clip w = -1.02 z.
    want[10] = -(2.0f * 101.0f) / 100.0f;
    want[11] = -102.0f / 100.0f;
    want[14] = -1;
    EXPECT_TRUE(MatNear(camera.projection, want));
}

TEST(TsMath, CameraViewAndProjectedPoints) {
    cTsCamera& camera = GfxWorldMapScene().Camera();
    camera.SetPerspective(40, 1.5f, 0.5f, 200.0f, 0);
    const float origin[3] = {0, 0, 0};
    camera.SetTarget(origin);
    camera.SetOrbit(0, 0, 100);  // the orbit eye at (100, 0, 0)
    float view[16];
    camera.ComputeView(view);
    // Look-at: forward (-1, 0, 0), side = up x forward = (0, 0, 1), up' = (0, 1, 0). The
    // view is its rotation transposed with row 0 negated; translation row i . eye.
    EXPECT_TRUE(MatNear(view, {0, 0, -1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -100, 1}));
    // A point on the view axis 100 units in front of the eye projects to (0, 0).
    float sx = 1, sy = 1;
    // The matrix above makes view z = -x - 100, so x = -200 gives 100. Both outputs start at 1, so
    // a 0 here must have been written by the call.
    camera.ProjectPoint(-200, 0, 0, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 0);
    EXPECT_FLOAT_EQ(sy, 0);
    // Off the axis the pair is divided by the third clip component.
    camera.ProjectPoint(-200, 10, 0, &sx, &sy);
    // The third clip component is element 10 times view z plus element 14: about -1.0025 x 100 - 1
    // = -101.25.
    const float z = -(2 * 0.5f * 200) / 199.5f * 100 - 1;  // view z = 100
    EXPECT_NEAR(sy, camera.projection[5] * 10 / z, 1e-4f);
    // The plane where the third component is 0 answers (0, 0) instead of dividing by 0.
    const float vz = -199.5f / (2 * 0.5f * 200);  // view z with p.z = 0
    camera.ProjectPoint(-100 - vz, 3, 0, &sx, &sy);
    // Rounding may leave the third component a hair away from 0, so the test does not insist on an
    // exact (0, 0). It asks for finite values inside the limit, which hold on either side of that
    // edge.
    EXPECT_TRUE(std::isfinite(sx) && std::isfinite(sy));
    EXPECT_LE(std::fabs(sx), kTsProjectLimit);
    EXPECT_LE(std::fabs(sy), kTsProjectLimit);
}

TEST(TsMath, PlacementModes) {
    cTsTransform t;
    TsVec3Set(t.position, 1, 2, 3);
    TsVec3Set(t.scale, 2, 3, 4);
    t.Update();  // mode 0
    // The scale sits on the diagonal and the position in the last column, unscaled: points are
    // scaled first and moved afterwards.
    EXPECT_TRUE(MatNear(t.matrix, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1}));

    t.mode = cTsTransform::kEuler;
    TsVec3Set(t.scale, 1, 1, 1);
    // The angles are in degrees, unlike the radians of the stack functions. A quarter turn about y
    // takes (0, 0, 1) to (1, 0, 0), and adding the position gives (2, 2, 3).
    t.params[0] = 0, t.params[1] = 90, t.params[2] = 0;
    t.Update();
    const float z[4] = {0, 0, 1, 1};
    float out[4];
    TsMatTransformVec4(out, t.matrix, z);
    EXPECT_NEAR(out[0], 2, 1e-5f);  // (1, 0, 0) + position
    EXPECT_NEAR(out[1], 2, 1e-5f);
    EXPECT_NEAR(out[2], 3, 1e-5f);

    // The orbit figures below count from the origin, so the position and angles of the Euler case
    // must not carry over.
    t.Reset();
    t.mode = cTsTransform::kOrbit;
    t.params[0] = 90, t.params[1] = 0, t.params[2] = 10, t.params[4] = 1;
    t.Update();
    EXPECT_NEAR(t.matrix[12], 0, 1e-5f);  // eye = (cos 90, 0, sin 90) x 10
    EXPECT_NEAR(t.matrix[14], 10, 1e-5f);
    // Element 10 is the z part of the forward column. From an eye at (0, 0, 10) the way to the
    // origin is (0, 0, -1).
    EXPECT_NEAR(t.matrix[10], -1, 1e-5f);  // forward towards the origin
}

// ---- strip runs ----------------------------------------------------------------------------

TEST(TsStrips, RestartBytesGiveRuns) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t count;
        std::vector<std::array<uint32_t, 3>> runs;  // first, count, clockwise
    };
    // In these cases a 0 byte at vertex i draws the triangle i-2, i-1, i, and a nonzero byte draws
    // none. A run thus starts two vertices before its first 0, but not before vertex 0. In the odd
    // strip the zeros stand at 3 and 4, so the run covers vertices 1 to 4. Its start is odd, which
    // flips the winding and sets the clockwise flag.
    const Case cases[] = {
        {"two strips", {1, 1, 0, 0, 1, 1, 0, 1}, 7, {{0, 4, 0}, {4, 3, 0}}},
        {"one odd strip", {1, 1, 1, 0, 0, 1}, 5, {{1, 4, 1}}},
        {"the last byte is never read", {1, 1, 0, 0}, 4, {{0, 4, 0}}},
        {"a run from vertex 1 starts at vertex 0", {1, 0, 0, 0}, 4, {{0, 4, 0}}},
        {"a run of vertex 1 alone draws nothing", {1, 0}, 2, {}},
        {"no vertices", {}, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::array<uint32_t, 3>> got;
        // The runs are collected in the order they are reported, so the comparison below checks
        // their sequence as well as their contents.
        TsForEachStripRun(c.bytes.data(), c.count,
                          [&](const TsStripRun& r) { got.push_back({r.first, r.count, r.clockwise ? 1u : 0u}); });
        EXPECT_EQ(got, c.runs) << c.name;
    }
}

// ---- model files ---------------------------------------------------------------------------

tmb::Builder Square(std::array<uint8_t, 4> colour = {255, 0, 0, 255}) {
    tmb::Builder b;
    // The strip names material 0, and a strip whose material index lies outside the table is
    // refused, so one default material has to exist.
    b.materials.push_back({});
    const int s = b.AddSquare(-10, -10, 10, 10, 0, 0, kTsStripColours, colour);
    b.AddMeshNode(s, 1);
    return b;
}

// Copies the file into a malloc block and hands that block to GfxRelocateModel; nothing here frees
// it. A null result means the file was refused; otherwise the caller deletes the returned model.
TsModelData* Relocate(const tmb::Bytes& file, std::string* error = nullptr) {
    // malloc(0) may return null, so an empty file still asks for one byte.
    auto* bytes = static_cast<uint8_t*>(std::malloc(file.size() ? file.size() : 1));
    std::memcpy(bytes, file.data(), file.size());
    return GfxRelocateModel(bytes, static_cast<uint32_t>(file.size()), error);
}

// A three-vertex strip on node 0, with node 1 as its child bone. The vertices all lie at the
// origin in the file, so any other position read back later must come from the skin groups.
tmb::Builder SkinnedTwoBones() {
    tmb::Builder b;
    b.materials.push_back({});
    const int s = b.AddStrip({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {1, 1, 0}, 0, kTsStripNormals);
    b.AddMeshNode(s, 1, tmb::Translation(0, 5, 0));
    tmb::Node bone;
    bone.local = tmb::Translation(10, 0, 0);
    b.nodes.push_back(bone);
    b.nodes[0].child = 1;
    // Group 0 follows bone 1 alone and writes vertex 0.
    b.skin.push_back({{1, 2, 3, 1}, {0, 1, 0, 0}, {{1, 1.0f}}, {0}});
    // Group 1 is half bone 0 and half bone 1, and writes its one result to both vertex 1 and
    // vertex 2.
    b.skin.push_back({{1, 2, 3, 1}, {1, 0, 0, 0}, {{0, 0.5f}, {1, 0.5f}}, {1, 2}});
    return b;
}

TEST(TsModelFile, DamagedFilesAreRefused) {
    const tmb::Bytes good = SkinnedTwoBones().Build();
    struct Case {
        const char* name;
        std::function<void(tmb::Bytes&)> damage;
    };
    using B = tmb::Builder;
    // Node records are 240 bytes long; the cases below overwrite the mesh index at 0xE0, the
    // sibling at 0xE4 and the child at 0xE8.
    auto nodeField = [](tmb::Bytes& f, uint32_t node, uint32_t field, uint32_t v) {
        B::Put32(f, B::RecordAt(f, tmb::kNodes, 240, node) + field, v);
    };
    // Strip records are 32 bytes long, and the cases damage the first one: vertex count at 0x00,
    // material at 0x08, then the position, restart and normal offsets from 0x0C on.
    auto stripField = [](tmb::Bytes& f, uint32_t field, uint32_t v) {
        B::Put32(f, B::RecordAt(f, tmb::kStrips, 32, 0) + field, v);
    };
    // Some values are picked for 32-bit arithmetic: 0x10000000 vertices of 16 bytes come to 2^32,
    // which wraps to 0 and would slip past a check done in 32 bits. A node count of 200 is within
    // the limit of 256, so that case has to fail on the table's size. The two tree cases make node
    // 1 point back at its parent and at itself.
    const Case cases[] = {
        {"shorter than the header", [](tmb::Bytes& f) { f.resize(0x40); }},
        {"no nodes", [](tmb::Bytes& f) { B::Put32(f, tmb::kNodeCount, 0); }},
        {"more than 256 nodes", [](tmb::Bytes& f) { B::Put32(f, tmb::kNodeCount, 257); }},
        {"node table past the end", [](tmb::Bytes& f) { B::Put32(f, tmb::kNodes, 0x0FFFFFFF); }},
        {"node count past the end", [](tmb::Bytes& f) { B::Put32(f, tmb::kNodeCount, 200); }},
        {"mesh index", [&](tmb::Bytes& f) { nodeField(f, 0, 0xE0, 1); }},
        {"sibling index", [&](tmb::Bytes& f) { nodeField(f, 1, 0xE4, 2); }},
        {"child index", [&](tmb::Bytes& f) { nodeField(f, 0, 0xE8, 7); }},
        {"a cycle", [&](tmb::Bytes& f) { nodeField(f, 1, 0xE8, 0); }},
        {"a node reached twice", [&](tmb::Bytes& f) { nodeField(f, 1, 0xE4, 1); }},
        {"mesh strips outside the table",
         [](tmb::Bytes& f) { B::Put32(f, B::RecordAt(f, tmb::kMeshes, 48, 0) + 4, 2); }},
        {"mesh count past the end", [](tmb::Bytes& f) { B::Put32(f, tmb::kMeshCount, 0x01000000); }},
        {"strip count past the end", [](tmb::Bytes& f) { B::Put32(f, tmb::kStripCount, 0x40000000); }},
        {"material index", [&](tmb::Bytes& f) { stripField(f, 0x08, 0x00FFFFFF); }},
        {"vertex count times 16 past the end", [&](tmb::Bytes& f) { stripField(f, 0x00, 0x10000000); }},
        {"position offset", [&](tmb::Bytes& f) { stripField(f, 0x0C, 0x01000000); }},
        {"restart offset", [&](tmb::Bytes& f) { stripField(f, 0x10, 0x01000000); }},
        {"normal offset", [&](tmb::Bytes& f) { stripField(f, 0x14, 0x01000000); }},
        {"skin groups past the end", [](tmb::Bytes& f) { B::Put32(f, tmb::kSkinCount, 0x10000000); }},
        {"skin node index", [](tmb::Bytes& f) { B::Put32(f, B::Get32(f, tmb::kInfluences) * 16, 0x8000'0009); }},
        {"negative skin node", [](tmb::Bytes& f) { B::Put32(f, B::Get32(f, tmb::kInfluences) * 16, 0x8000'FFFF); }},
        {"skin target vertex", [](tmb::Bytes& f) { B::Put32(f, B::Get32(f, tmb::kInfluences) * 16 + 8, 0x0001'FFFF); }},
        {"skin stream runs off the end", [](tmb::Bytes& f) { f.resize(B::Get32(f, tmb::kInfluences) * 16 + 20); }},
    };
    // The undamaged file has to load first; otherwise the refusals below would prove nothing about
    // the damage.
    std::string error;
    TsModelData* ok = Relocate(good, &error);
    ASSERT_NE(ok, nullptr) << error;
    EXPECT_EQ(ok->groups.size(), 2u);
    delete ok;
    for (const Case& c : cases) {
        // Working on a fresh copy keeps the damage of one case out of the next.
        tmb::Bytes bad = good;
        c.damage(bad);
        // Cleared for each case, so that an earlier message cannot stand in for a missing one.
        error.clear();
        TsModelData* d = Relocate(bad, &error);
        EXPECT_EQ(d, nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // Deleting null does nothing; this matters when a damaged file is accepted against
        // expectation.
        delete d;
    }
}

TEST(TsModelFile, TreesDeeperThanTheLimitAreRefused) {
    // Tests both sides of the limit: a tree of exactly kTsMaxTreeDepth levels loads and one level
    // more is refused.
    for (int depth : {kTsMaxTreeDepth, kTsMaxTreeDepth + 1}) {
        tmb::Builder b = Square();
        // Square already supplies node 0, so depth - 1 further nodes, each the child of the one
        // before, make a chain of depth levels.
        for (int i = 1; i < depth; ++i) {
            tmb::Node n;
            b.nodes.push_back(n);
            b.nodes[i - 1].child = i;
        }
        TsModelData* d = Relocate(b.Build());
        EXPECT_EQ(d != nullptr, depth <= kTsMaxTreeDepth) << depth;
        delete d;
    }
}

// Two bones: the root at (0, 5, 0), its child 10 along x.
TEST(TsModelFile, SkinningMovesTargetsByTheirBones) {
    struct Case {
        uint32_t flags;
        float vertex0[3], vertex1[3];
    };
    // The source point is (1, 2, 3). With flags 0, bone 1 moves it by (10, 5, 0) to (11, 7, 3) and
    // bone 0 by (0, 5, 0) to (1, 7, 3); halfway between lies (6, 7, 3). In the absolute case bone
    // 1 gives (11, 2, 3) without its parent's 5, so the blend has y = (7 + 2) / 2 = 4.5.
    const Case cases[] = {
        {0, {11, 7, 3}, {6, 7, 3}},                   // bone 1 = T(0,5,0) T(10,0,0); blend halfway
        {kTsModelAbsolute, {11, 2, 3}, {6, 4.5f, 3}},  // bone 1 loads T(10,0,0) alone
        {kTsModelRigid, {0, 0, 0}, {0, 0, 0}},         // no skinning pass
    };
    for (const Case& c : cases) {
        tmb::Builder b = SkinnedTwoBones();
        b.flags = c.flags;
        const tmb::Bytes file = b.Build();
        TsModelData* d = Relocate(file);
        ASSERT_NE(d, nullptr);
        TsModelEntry entry{};
        entry.modelData = d;
        cTsModel model(&entry, 0);
        // The update runs the skinning pass, which writes into the model's own data block.
        model.Update();
        // These offsets are worked out from the file as built but are used on d->bytes below:
        // skinning overwrites the vertices in place and the layout stays the same.
        const uint32_t p0 = tmb::Builder::PositionAt(file, 0), p1 = tmb::Builder::PositionAt(file, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(tmb::Builder::GetFloat(tmb::Bytes(d->bytes, d->bytes + d->size), p0 + 4 * i), c.vertex0[i], 1e-5f)
                << c.flags << " vertex 0 component " << i;
            EXPECT_NEAR(tmb::Builder::GetFloat(tmb::Bytes(d->bytes, d->bytes + d->size), p1 + 4 * i), c.vertex1[i], 1e-5f)
                << c.flags << " vertex 1 component " << i;
        }
        if (c.flags == 0) {
            // Vertex 2 shares group 1; its blended normal is unit length.
            const tmb::Bytes now(d->bytes, d->bytes + d->size);
            EXPECT_FLOAT_EQ(tmb::Builder::GetFloat(now, tmb::Builder::PositionAt(file, 2)), 6);
            const uint32_t n = tmb::Builder::NormalAt(file, 1);
            const float nx = tmb::Builder::GetFloat(now, n), ny = tmb::Builder::GetFloat(now, n + 4);
            // The bones are pure translations, which do not touch a normal with w 0, so z stays 0
            // and x and y are enough for the length.
            EXPECT_NEAR(nx * nx + ny * ny, 1.0f, 1e-5f);
        }
        delete d;
    }
}

// Skinned positions and normals of a model with odd matrices and weights equal, bit for
// bit, the products written out one component at a time from the bone matrices.
TEST(TsModelFile, SkinningEqualsTheWrittenOutProducts) {
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same numbers on
    // each run.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The remainder runs from 0 to 2000, so the result lies between -1000 / 337 and 1000 /
        // 337, about -2.97 to 2.97.
        return float(int((seed >> 16) % 2001) - 1000) / 337.0f;
    };
    constexpr int kBones = 5, kGroups = 24;
    for (uint32_t flags : {0u, uint32_t{kTsModelAbsolute}}) {
        tmb::Builder b;
        b.flags = flags;
        b.materials.push_back({});
        // Two vertices per group leave room for a second target each. The restart list has one
        // byte more than there are vertices.
        const int s = b.AddStrip(std::vector<tmb::Vertex>(2 * kGroups, tmb::Vertex{0, 0, 0}),
                                 std::vector<uint8_t>(2 * kGroups + 1, 0), 0, kTsStripNormals);
        b.AddMeshNode(s, 1);
        for (int n = 1; n < kBones; ++n) {
            b.nodes.push_back(tmb::Node{});
            b.nodes[n - 1].sibling = n;  // all at the top: each bone is its own matrices
        }
        for (tmb::Node& n : b.nodes)
            for (int i = 0; i < 16; ++i) {
                // All 16 elements are filled, bottom row included, so the fourth component of a
                // position is put to the test as well.
                n.local[i] = next();
                n.inverseBind[i] = next();
            }
        for (int g = 0; g < kGroups; ++g) {
            tmb::SkinGroup group;
            for (float& f : group.position) f = next();
            for (float& f : group.normal) f = next();
            // One, two or three influences in turn. The bones g, g + 2 and g + 4 taken modulo 5
            // are always different, and the weights do not add up to 1, so a pass that rescaled
            // them would be caught.
            const int influences = 1 + g % 3;
            for (int k = 0; k < influences; ++k)
                group.influences.push_back({int16_t((g + 2 * k) % kBones), 0.1f + 0.37f * float(k) + 0.01f * float(g)});
            group.targets.push_back(uint16_t(g));
            // Even groups write a second vertex in the upper half; the highest is 24 + 22 = 46,
            // inside the 48 vertices.
            if (g % 2 == 0) group.targets.push_back(uint16_t(kGroups + g));
            b.skin.push_back(group);
        }
        TsModelData* d = Relocate(b.Build());
        ASSERT_NE(d, nullptr);
        TsSkinModel(*d);

        float bones[kBones][16];
        for (int n = 0; n < kBones; ++n) {
            TsMatStackPush();
            // Follows the two ways a node's matrix is formed: absolute models load the local
            // matrix over the top, others multiply it into what is there, which is the identity
            // for these top-level nodes.
            if (flags & kTsModelAbsolute) {
                TsMatStackLoad(b.nodes[n].local.data());
            } else {
                TsMatIdentity(nullptr);
                TsMatStackMultiply(b.nodes[n].local.data());
            }
            // The inverse bind matrix is multiplied in last and so acts on a point first, before
            // the bone's local matrix.
            TsMatStackMultiply(b.nodes[n].inverseBind.data());
            TsMatStackGet(bones[n]);
            TsMatStackPop();
        }
        for (int g = 0; g < kGroups; ++g) {
            const tmb::SkinGroup& group = b.skin[g];
            const float* src = group.position.data();
            const float* nrm = group.normal.data();
            float position[4] = {0, 0, 0, 0}, normal[4] = {0, 0, 0, 0};
            for (const tmb::Influence& in : group.influences) {
                const float* m = bones[in.node];
                // The order of the products and sums matters: float addition is not associative,
                // and regrouping the terms could change the last bit and break the exact
                // comparison below.
                for (int r = 0; r < 4; ++r)
                    position[r] += (m[r] * src[0] + m[4 + r] * src[1] + m[8 + r] * src[2] + m[12 + r] * src[3]) * in.weight;
                for (int r = 0; r < 3; ++r) normal[r] += (m[r] * nrm[0] + m[4 + r] * nrm[1] + m[8 + r] * nrm[2]) * in.weight;
                normal[3] += nrm[3] * in.weight;
            }
            // A normal is brought back to unit length only when two or more bones blend. With a
            // single influence it keeps the length the matrix and weight gave it, and the fourth
            // component is left alone in both cases.
            if (group.influences.size() > 1) {
                const float inverse = 1.0f / std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
                for (int r = 0; r < 3; ++r) normal[r] *= inverse;
            }
            for (uint16_t v : group.targets)
                for (int r = 0; r < 4; ++r) {
                    // Both blocks hold four floats per vertex, so vertex v starts at 4 * v. The
                    // comparison is exact on purpose, with no tolerance.
                    EXPECT_EQ(d->positionBlock[4 * v + r], position[r]) << flags << " group " << g << " vertex " << v << " [" << r << "]";
                    EXPECT_EQ(d->normalBlock[4 * v + r], normal[r]) << flags << " group " << g << " vertex " << v << " [" << r << "]";
                }
        }
        delete d;
    }
}

// ---- the asset store and the scene -----------------------------------------------------------

// The library's scene is the world map's (one scene per process); each test installs
// tables of its own and releases them again.
class TsSceneTest : public ::testing::Test {
protected:
    // The scene outlives the tests, so whatever an earlier one left in it is released before new
    // tables go in.
    void SetUp() override {
        scene_.SetMode(-1);
        scene_.ReleaseAll();
        for (int i = 0; i < 4; ++i) {
            models_[i] = TsModelEntry{};
            models_[i].folder = "m/";
            // -1 marks an unused list entry; tests overwrite the entries they need.
            for (int16_t& t : models_[i].textureList) t = -1;
        }
        models_[0].fileName = "a.tmb";
        models_[1].fileName = "b.tmb";
        // No test writes this file, so entry 2 stands for a model that cannot be read.
        models_[2].fileName = "missing.tmb";
        models_[3].fileName = "c.tmb";
        for (int i = 0; i < 3; ++i) textures_[i] = TsTextureEntry{"t/", nullptr, kTsNoTexture, 0, 0, 0, 0, nullptr};
        textures_[0].fileName = "red.png";
        textures_[1].fileName = "halves.png.tga";  // a PNG, whatever follows
        // This picture is never placed in the folder, so loading it has to fail.
        textures_[2].fileName = "absent.png";
        effect_test::Place(folder_, "halves_rgba.png", "t/red.png");
        effect_test::Place(folder_, "halves_pal.png", "t/halves.png.tga");
        // The scene works on these arrays themselves, not on copies: the tests read modelData,
        // reference counts and texture names back out of them.
        scene_.SetModelTable(4, models_);
        scene_.SetTextureTable(3, textures_);
    }
    void TearDown() override {
        // Models go first, because releasing them updates the entries of both tables. The tables
        // are detached afterwards, before the fixture and its arrays are destroyed.
        for (int i = 0; i < 4; ++i) scene_.RemoveModel(i);
        scene_.SetModelTable(0, nullptr);
        scene_.SetTextureTable(0, nullptr);
        scene_.Fog().Disable();
        // The observer's context can point to a local vector of the test that has just ended.
        TsSetStripRunObserver(nullptr, nullptr);
    }
    void WriteModel(const std::string& name, const tmb::Builder& b) { folder_.Write("m/" + name, b.Build()); }

    // Camera looking down on the origin from above (see the view's picture: the origin
    // at the screen centre, +x to the right).
    void LookDown() {
        scene_.Camera().SetPerspective(40, 1.5f, 0.5f, 200.0f, 0);
        const float origin[3] = {0, 0, 0};
        scene_.Camera().SetTarget(origin);
        // Places the eye 30 units from the target. Tests call LookDown before each picture they
        // read back.
        scene_.Camera().SetOrbit(-90, -60, 30);
        render_test::BeginScene();
    }

    WorldMapScene& scene_ = GfxWorldMapScene();
    render_test::DataFolder folder_;
    TsModelEntry models_[4];
    TsTextureEntry textures_[3];
};

TEST_F(TsSceneTest, InstancesKeepKeyOrderAndInsertionOrderForEqualKeys) {
    cTsModel* a = scene_.AddModel(0, 5);
    cTsModel* b = scene_.AddModel(1, 0xFFFFFFFFu);
    cTsModel* c = scene_.AddModel(0, 5);
    cTsModel* d = scene_.AddModel(1, 1);
    EXPECT_EQ(scene_.AddModel(4, 0), nullptr);
    EXPECT_EQ(scene_.AddModel(-1, 0), nullptr);
    const std::vector<cTsModel*> order(scene_.Models().begin(), scene_.Models().end());
    // Keys sort as unsigned numbers: 1, then the two 5s in the order they were added, then
    // 0xFFFFFFFF, which as a signed value would be -1 and come first.
    EXPECT_EQ(order, (std::vector<cTsModel*>{d, a, c, b}));
    // Removal goes by table index and takes all instances of that model: a and c leave together, d
    // and b remain.
    EXPECT_EQ(scene_.RemoveModel(0), &models_[0]);
    EXPECT_EQ(scene_.Models().size(), 2u);
    EXPECT_EQ(scene_.RemoveModel(9), nullptr);
}

TEST_F(TsSceneTest, AnUnreadableOrDamagedModelGivesAnUndrawnInstance) {
    tmb::Bytes bad = Square().Build();
    // Cut down to 0x60 bytes, the file can still be read but no longer passes the checks.
    bad.resize(0x60);
    folder_.Write("m/c.tmb", bad);
    // Index 2 has no file and index 3 has the damaged one. Both still yield an instance, which
    // callers can use without a null check, while modelData stays null.
    for (int index : {2, 3}) {
        cTsModel* m = scene_.AddModel(index, 0);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(models_[index].modelData, nullptr);
        // Made visible, so that the missing data is the one reason nothing appears.
        m->SetFlags(kTsVisible);
    }
    ASSERT_TRUE(render_test::Open());
    LookDown();
    scene_.UpdateModels();
    scene_.Render();
    EXPECT_EQ(scene_.RenderFlagged(), 0);
    EXPECT_TRUE(Near(Pixel(240, 160), {0, 0, 0}));
}

TEST_F(TsSceneTest, ATextureSharedByTwoModelsIsDeletedWhenBothAreFree) {
    ASSERT_TRUE(render_test::Open());
    tmb::Builder b = Square();
    // A texture is reached in two steps: the material's slot picks an entry in the model's
    // textureList, and that entry is an index into the texture table. Here both are 0.
    b.materials[0].textureSlot = 0;
    WriteModel("a.tmb", b);
    WriteModel("b.tmb", b);
    models_[0].textureList[0] = models_[1].textureList[0] = 0;
    scene_.AddModel(0, 0)->SetFlags(kTsVisible);
    scene_.AddModel(1, 0);
    // Both models use texture 0, so it is counted twice though it is loaded into one table entry.
    EXPECT_EQ(textures_[0].referenceCount, 2);
    ASSERT_NE(textures_[0].picture, nullptr);  // decoded at load, uploaded at first draw
    LookDown();
    scene_.UpdateModels();
    scene_.Render();
    // The name is kept aside because the entry is reset on release, and glIsTexture still has to
    // be asked about it afterwards.
    const GLuint name = textures_[0].textureName;
    ASSERT_NE(name, kTsNoTexture);
    // Once uploaded, the decoded picture is dropped; from here on the GL texture holds the pixels.
    EXPECT_EQ(textures_[0].picture, nullptr);
    EXPECT_TRUE(glIsTexture(name));
    scene_.RemoveModel(0);
    EXPECT_EQ(textures_[0].referenceCount, 1);
    EXPECT_TRUE(glIsTexture(name));
    scene_.RemoveModel(1);
    EXPECT_EQ(textures_[0].referenceCount, 0);
    EXPECT_EQ(textures_[0].textureName, kTsNoTexture);
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(TsSceneTest, ReleasingWithoutAGlContextCallsNoGl) {
    // At exit the static scene outlives the context: its textures go without GL calls.
    ASSERT_TRUE(render_test::Open());
    tmb::Builder b = Square();
    b.materials[0].textureSlot = 0;
    WriteModel("a.tmb", b);
    models_[0].textureList[0] = 0;
    scene_.AddModel(0, 0)->SetFlags(kTsVisible);
    // Fog is switched on here so that switching it off below also happens without a context.
    scene_.Fog().Enable();
    LookDown();
    scene_.UpdateModels();
    scene_.Render();
    ASSERT_NE(textures_[0].textureName, kTsNoTexture);
    // Making a null context current detaches the GL context from this thread; it still exists, but
    // GL calls must not be made until it is current again.
    SDL_GL_MakeCurrent(render_test::g_window, nullptr);
    EXPECT_FALSE(TsHasGlContext());
    scene_.RemoveModel(0);
    scene_.Fog().Disable();
    // The bookkeeping is reset as in a normal release, even though no GL call could be made.
    EXPECT_EQ(textures_[0].textureName, kTsNoTexture);
    EXPECT_EQ(textures_[0].referenceCount, 0);
    // The context is made current again for the teardown and the tests that follow.
    ASSERT_TRUE(render_test::Open());
    EXPECT_TRUE(TsHasGlContext());
}

TEST_F(TsSceneTest, ToolMadeFilesLoadGzippedAndDamagedOnesAreRefused) {
    ASSERT_TRUE(render_test::Open());
    const std::filesystem::path fixtures = std::filesystem::path(QX7_TEST_DATA) / "scene3d";
    struct Case {
        const char* file;
        bool loads;
    };
    // One gzipped file that must load and two damaged ones that must not.
    for (const Case& c : {Case{"square.tmb.gz", true}, Case{"square_cut.tmb", false}, Case{"square_loop.tmb", false}}) {
        render_test::WriteFile(folder_.Path(std::string("m/") + c.file), render_test::ReadFile(fixtures / c.file));
        models_[3].fileName = c.file;
        scene_.AddModel(3, 0)->SetFlags(kTsVisible);
        EXPECT_EQ(models_[3].modelData != nullptr, c.loads) << c.file;
        LookDown();
        scene_.UpdateModels();
        scene_.Render();
        // The fixture's square is blue; a refused file leaves the black background.
        EXPECT_TRUE(Near(Pixel(240, 160), c.loads ? Rgb{0, 0, 255} : Rgb{0, 0, 0})) << c.file;
        // Frees entry 3, so that the next turn loads its own file.
        scene_.RemoveModel(3);
    }
}

TEST_F(TsSceneTest, DotPngAnywhereInTheNamePicksThePngReader) {
    WriteModel("a.tmb", Square());
    models_[0].textureList[0] = 1;
    models_[0].textureList[1] = 7;  // outside the texture table: no pointer
    scene_.AddModel(0, 0);
    ASSERT_NE(textures_[1].picture, nullptr);
    // A colour-index format can only come from the paletted PNG, so the PNG reader was chosen
    // although the name ends in .tga.
    EXPECT_EQ(textures_[1].picture->GetInternalFormat(), kGlColorIndex8Ext);
    EXPECT_EQ(models_[0].textures[0], &textures_[1]);
    EXPECT_EQ(models_[0].textures[1], nullptr);
}

TEST_F(TsSceneTest, PauseKeepsMatricesUntilAddModelOrTheHostClearsIt) {
    WriteModel("a.tmb", Square());
    cTsModel* m = scene_.AddModel(0, 0);
    m->transform.position[0] = 3;
    scene_.SetPaused(1);
    EXPECT_EQ(GfxGetTsScene(), &scene_);
    scene_.UpdateModels();
    // The transform was changed but its matrix was not rebuilt, so it still shows x = 0.
    EXPECT_EQ(m->transform.matrix[12], 0);
    // This model's file is not written in this test, so the pause is cleared even when nothing
    // could be loaded.
    scene_.AddModel(1, 0);  // clears the pause
    scene_.UpdateModels();
    EXPECT_EQ(m->transform.matrix[12], 3);
    scene_.SetPaused(1);
    m->transform.position[0] = 4;
    scene_.UpdateModels();
    // Keeps the 3 of the last update although the position is already 4.
    EXPECT_EQ(m->transform.matrix[12], 3);
    GfxGetTsScene()->SetPaused(0);
    scene_.UpdateModels();
    EXPECT_EQ(m->transform.matrix[12], 4);
}

// ---- scenes read back ------------------------------------------------------------------------

TEST_F(TsSceneTest, TheSceneRegistersItsMembersAndItsPassLoadsTheCameraMatrices) {
    EXPECT_EQ(cTsScene::GetSingleton(), &scene_);
    EXPECT_EQ(cTsAsset::GetSingleton(), &scene_.Asset());
    EXPECT_EQ(cTsCamera::GetSingleton(), &scene_.Camera());
    EXPECT_NE(cTsLight::GetSingleton(), nullptr);
    EXPECT_EQ(scene_.GetSingletonIndex(), 0u);
    ASSERT_TRUE(render_test::Open());
    LookDown();
    scene_.Render();
    float projection[16], view[16], want[16];
    // GL returns matrices column by column, the layout the library uses, so they compare directly.
    // They are still loaded after Render returns.
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    scene_.Camera().ComputeView(want);
    EXPECT_TRUE(MatNear(projection, std::vector<float>(scene_.Camera().projection, scene_.Camera().projection + 16)));
    EXPECT_TRUE(MatNear(view, std::vector<float>(want, want + 16)));
    // The pass must leave lighting switched off for whatever draws next.
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
}

TEST_F(TsSceneTest, ChildrenDrawBeforeTheirParentsMeshAndHiddenMeshesNot) {
    ASSERT_TRUE(render_test::Open());
    tmb::Builder b;
    b.materials.push_back({});
    // The three squares cover the same area, so the centre pixel shows whichever was drawn last.
    const int red = b.AddSquare(-10, -10, 10, 10, 0, 0, kTsStripColours, {255, 0, 0, 255});
    const int green = b.AddSquare(-10, -10, 10, 10, 0, 0, kTsStripColours, {0, 255, 0, 255});
    const int blue = b.AddSquare(-10, -10, 10, 10, 0, 0, kTsStripColours, {0, 0, 255, 255});
    b.AddMeshNode(red, 1);    // node 0, the parent: drawn last, so red covers its child
    b.AddMeshNode(green, 1);  // node 1, child of 0
    b.AddMeshNode(blue, 1);   // node 2, sibling of 1, hidden
    b.nodes[0].child = 1;
    b.nodes[1].sibling = 2;
    b.meshes[2].hide = -1;
    WriteModel("a.tmb", b);
    scene_.AddModel(0, 0)->SetFlags(kTsVisible);
    LookDown();
    scene_.UpdateModels();
    scene_.Render();
    EXPECT_TRUE(Near(Pixel(240, 160), {255, 0, 0})) << render_test::Describe(Pixel(240, 160));

    // The parent's mesh hidden as well: the child shows.
    b.meshes[0].hide = -1;
    // The model has to be released before the changed file is written and added, or the data
    // already loaded would be used again.
    scene_.RemoveModel(0);
    WriteModel("a.tmb", b);
    scene_.AddModel(0, 0)->SetFlags(kTsVisible);
    LookDown();
    scene_.UpdateModels();
    scene_.Render();
    EXPECT_TRUE(Near(Pixel(240, 160), {0, 255, 0})) << render_test::Describe(Pixel(240, 160));
}

// The context is the vector that was passed to TsSetStripRunObserver; runs are appended in drawing
// order.
void RecordRun(const TsStripRun& run, void* context) {
    static_cast<std::vector<std::array<uint32_t, 3>>*>(context)->push_back({run.first, run.count, run.clockwise});
}

TEST_F(TsSceneTest, StripRunsReachGlWithTheirFirstVertexCountAndWinding) {
    ASSERT_TRUE(render_test::Open());
    tmb::Builder b;
    b.materials.push_back({});
    std::vector<tmb::Vertex> v;
    // A zigzag between z = 0 and z = 1, so that the triangles have an area.
    for (int i = 0; i < 7; ++i) v.push_back({float(i), 0, float(i % 2)});
    const int s1 = b.AddStrip(v, {1, 1, 0, 0, 1, 1, 0, 1}, 0);
    const int s2 = b.AddStrip({v.begin(), v.begin() + 5}, {1, 1, 1, 0, 0, 1}, 0);
    // The mesh takes two strips starting at s1. The second was added straight after it and is
    // covered by the count, so its own index is not needed.
    b.AddMeshNode(s1, 2);
    (void)s2;
    WriteModel("a.tmb", b);
    scene_.AddModel(0, 0)->SetFlags(kTsVisible);
    std::vector<std::array<uint32_t, 3>> runs;
    TsSetStripRunObserver(RecordRun, &runs);
    LookDown();
    scene_.UpdateModels();
    scene_.Render();
    // The runs of both strips in order, with first vertices counted from the start of the strip
    // they belong to. The odd strip arrives with its clockwise flag set.
    EXPECT_EQ(runs, (std::vector<std::array<uint32_t, 3>>{{0, 4, 0}, {4, 3, 0}, {1, 4, 1}}));
}

TEST_F(TsSceneTest, TexturesScrollAndBadSlotsDrawUntextured) {
    ASSERT_TRUE(render_test::Open());
    // The halves picture: red left, blue right; the square shows u 0.1..0.4 (red).
    tmb::Builder b;
    b.materials.push_back({});
    b.materials[0].textureSlot = 0;
    // The vertex colour is white, so a textured square shows the picture's own colours and an
    // untextured one shows plain white.
    const int s = b.AddSquare(-10, -10, 10, 10, 0, 0, kTsStripTexCoords, {255, 255, 255, 255}, 0.1f, 0.4f, 0.2f, 0.8f);
    b.AddMeshNode(s, 1);
    WriteModel("a.tmb", b);
    struct Case {
        const char* name;
        int16_t listEntry;
        int16_t materialSlot;
        float scrollU;
        Rgb want;
    };
    // At the centre u is about 0.25, in the red half; a scroll of 0.5 makes it 0.75, in the blue
    // half. Slot 5 meets a -1 in the list and slot 40 lies outside it; both must fall back to
    // white.
    const Case cases[] = {
        {"RGBA PNG", 0, 0, 0, {255, 0, 0}},
        {"scrolled half a picture", 0, 0, 0.5f, {0, 0, 255}},
        {"paletted PNG", 1, 0, 0, {255, 0, 0}},
        {"texture that never decodes", 2, 0, 0, {255, 255, 255}},
        {"slot beyond the list", 0, 5, 0, {255, 255, 255}},
        {"slot 16 and above", 0, 40, 0, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        models_[0].textureList[0] = c.listEntry;
        b.materials[0].textureSlot = c.materialSlot;
        WriteModel("a.tmb", b);
        cTsModel* m = scene_.AddModel(0, 0);
        m->SetFlags(kTsVisible);
        // The scroll belongs to the instance, not to the model's data.
        m->scrollU = c.scrollU;
        LookDown();
        scene_.UpdateModels();
        scene_.Render();
        EXPECT_TRUE(Near(Pixel(240, 160), c.want, 4)) << c.name << ": " << render_test::Describe(Pixel(240, 160));
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        // The pass must hand back modelview mode, or the matrix calls that follow would change
        // some other matrix.
        EXPECT_EQ(mode, GL_MODELVIEW) << c.name;
        scene_.RemoveModel(0);
    }
}

TEST_F(TsSceneTest, FogOnlyOnFoggedInstancesAndLateInstancesOnlyInTheSecondPass) {
    ASSERT_TRUE(render_test::Open());
    tmb::Builder left;
    left.materials.push_back({});
    left.AddMeshNode(left.AddSquare(-12, -5, -2, 5, 0, 0, kTsStripColours, {255, 0, 0, 255}), 1);
    tmb::Builder right;
    right.materials.push_back({});
    right.AddMeshNode(right.AddSquare(2, -5, 12, 5, 0, 0, kTsStripColours, {255, 0, 0, 255}), 1);
    WriteModel("a.tmb", left);
    WriteModel("b.tmb", right);
    cTsModel* fogged = scene_.AddModel(0, 0);
    cTsModel* clear = scene_.AddModel(1, 0);
    fogged->SetFlags(kTsVisible | kTsFogged);
    clear->SetFlags(kTsVisible);
    scene_.Fog().SetColour(0, 1, 0);
    // The camera is 30 units away, far beyond the end of this range, so a fogged square turns
    // fully green.
    scene_.Fog().SetRange(0, 1);  // everything past one unit is all fog
    scene_.Fog().Enable();
    LookDown();
    scene_.UpdateModels();
    scene_.Render();
    // Which side each square lands on follows from the projection: find them by colour.
    const Rgb a = Pixel(200, 160), b = Pixel(280, 160);
    EXPECT_TRUE((Near(a, {0, 255, 0}) && Near(b, {255, 0, 0})) || (Near(a, {255, 0, 0}) && Near(b, {0, 255, 0})))
        << render_test::Describe(a) << " " << render_test::Describe(b);
    // Fog is enabled for the fogged instance and must not stay on after the pass.
    EXPECT_FALSE(glIsEnabled(GL_FOG));

    // The clear square in the late pass: the first pass leaves it out, the second draws it.
    clear->SetFlags(kTsLatePass);
    LookDown();
    scene_.Render();
    // The clear square is the one that came out red in the first picture.
    const int x = Near(a, {255, 0, 0}) ? 200 : 280;
    EXPECT_TRUE(Near(Pixel(x, 160), {0, 0, 0}));
    // RenderFlagged returns the number of instances it drew.
    EXPECT_EQ(scene_.RenderFlagged(), 1);
    EXPECT_TRUE(Near(Pixel(x, 160), {255, 0, 0}));
}

}  // namespace

}  // namespace scene3d_test
