// Model files of the 3-D scene library: the checks and the resolution of their tables,
// the skinning pass and the drawing of an instance.
#include <GL/glew.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "render/ts_scene.h"

namespace {

// Header words.
constexpr uint32_t kHeaderFlags = 0x04;
constexpr uint32_t kMaterialTable = 0x14;
constexpr uint32_t kNodeTable = 0x1C;
constexpr uint32_t kNodeCount = 0x20;
constexpr uint32_t kMeshTable = 0x24;
constexpr uint32_t kMeshCount = 0x28;
constexpr uint32_t kStripTable = 0x2C;
constexpr uint32_t kStripCount = 0x30;
constexpr uint32_t kSkinSources = 0x34;
constexpr uint32_t kSkinGroupCount = 0x38;
constexpr uint32_t kPositionBlock = 0x3C;
constexpr uint32_t kRestartBlock = 0x44;
constexpr uint32_t kNormalBlock = 0x4C;
constexpr uint32_t kTexCoordBlock = 0x54;
constexpr uint32_t kColourBlock = 0x5C;
constexpr uint32_t kInfluenceStream = 0x64;
constexpr uint32_t kHeaderSize = 0x68;

// A record is found as table start plus index times its size, so strip 3 starts 96 bytes into the
// strip table. The bounds checks cover whole records of these sizes, so a field read from a record
// must end within its size.
constexpr uint32_t kNodeSize = 240, kMeshSize = 48, kStripSize = 32, kMaterialSize = 96, kSkinSourceSize = 32;

// Copying through memcpy lets a word be read at an offset of any alignment; the bytes are taken in
// the machine's own order.
uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
int32_t I32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }
uint16_t U16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
float F32(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

// Checks a model file; fills the model data or says what is wrong.
class Relocator {
public:
    Relocator(TsModelData& data, std::string& error) : d_(data), error_(error) {}

    // The size test must come first, since the steps after it read header words without a check.
    // Nodes has to precede Tree and Skin, which index the node list and rely on its links being in
    // range. The chain stops at the first failure, so the error text names that one.
    bool Run() {
        if (d_.size < kHeaderSize) return Fail("file shorter than its header");
        d_.flags = Word(kHeaderFlags);
        return Nodes() && Meshes() && Strips() && Tree() && Skin();
    }

private:
    uint32_t Word(uint32_t at) const { return U32(d_.bytes + at); }
    // Header offsets count units of 16 bytes: a word of 7 means byte 112. The product is 64 bits
    // wide because a large word times 16 no longer fits in 32.
    uint64_t Base(uint32_t headerWord) const { return uint64_t(Word(headerWord)) * 16; }
    // Compares against the bytes left instead of adding, so a huge length cannot wrap past the
    // test. With a size of 100, 8 bytes at 96 fail because only 4 remain.
    bool Inside(uint64_t at, uint64_t bytes) const { return at <= d_.size && bytes <= d_.size - at; }
    bool Fail(const std::string& what) {
        error_ = what;
        return false;
    }

    // The count is 64 bits wide, so count times record size cannot wrap for a 32-bit count from
    // the header. An empty table passes as long as its start is not beyond the end of the file.
    bool Table(uint32_t offsetWord, uint64_t count, uint32_t recordSize, const char* what) {
        if (!Inside(Base(offsetWord), count * recordSize))
            return Fail(std::string(what) + " table of " + std::to_string(count) + " records lies outside the file");
        return true;
    }

    bool Nodes() {
        const uint32_t count = Word(kNodeCount);
        // Zero is refused because the tree walks start at node 0 without asking whether it exists.
        // The upper limit is the size of g_bones, which is indexed by node number.
        if (count == 0 || count > kTsMaxNodes)
            return Fail("node count " + std::to_string(count) + " outside 1.." + std::to_string(kTsMaxNodes));
        if (!Table(kNodeTable, count, kNodeSize, "node")) return false;
        const uint32_t meshCount = Word(kMeshCount);
        d_.nodes.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* n = d_.bytes + Base(kNodeTable) + uint64_t(i) * kNodeSize;
            TsNode& node = d_.nodes[i];
            // The matrices are not copied: these pointers lead into the file bytes and are valid
            // only while the model data owns them.
            node.local = reinterpret_cast<const float*>(n + 0x20);
            node.inverseBind = reinterpret_cast<const float*>(n + 0xA0);
            node.mesh = I32(n + 0xE0);
            node.sibling = I32(n + 0xE4);
            node.child = I32(n + 0xE8);
            // All negative links become -1, so the unsigned range tests below see only real
            // indices.
            if (node.mesh < 0) node.mesh = -1;
            if (node.sibling < 0) node.sibling = -1;
            if (node.child < 0) node.child = -1;
            if (node.mesh >= 0 && uint32_t(node.mesh) >= meshCount)
                return Fail("node " + std::to_string(i) + " names mesh " + std::to_string(node.mesh) + " of " +
                            std::to_string(meshCount));
            // The walks follow these links as indices with no test except for a negative end mark,
            // so the range has to be settled here.
            if ((node.sibling >= 0 && uint32_t(node.sibling) >= count) || (node.child >= 0 && uint32_t(node.child) >= count))
                return Fail("node " + std::to_string(i) + " links to a node outside the table");
        }
        return true;
    }

    bool Meshes() {
        const uint32_t count = Word(kMeshCount);
        if (!Table(kMeshTable, count, kMeshSize, "mesh")) return false;
        const uint32_t stripCount = Word(kStripCount);
        d_.meshes.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* m = d_.bytes + Base(kMeshTable) + uint64_t(i) * kMeshSize;
            TsMesh& mesh = d_.meshes[i];
            mesh.firstStrip = I32(m + 0x00);
            mesh.stripCount = U32(m + 0x04);
            // The sign of this word alone decides whether the mesh is skipped when drawing; its
            // strips are still checked.
            mesh.hidden = I32(m + 0x08) < 0;
            // A negative first strip marks a mesh without strips. Its count is forced to zero so
            // that the drawing loop runs no rounds, whatever count the file holds.
            if (mesh.firstStrip < 0) {
                mesh.firstStrip = -1;
                mesh.stripCount = 0;
                continue;
            }
            // The sum is 64 bits wide so that it cannot wrap. First strip 6 with 4 strips needs a
            // table of at least 10.
            if (uint64_t(mesh.firstStrip) + mesh.stripCount > stripCount)
                return Fail("mesh " + std::to_string(i) + " names strips outside the strip table");
        }
        return true;
    }

    // The block start and the strip's own offset both count 16-byte units: a block word of 8 and
    // an offset of 3 give 128 + 48 = byte 176. The output pointer is written only when the whole
    // range fits.
    bool Block(uint32_t blockWord, uint32_t offset, uint64_t bytes, uint32_t strip, const char* what, uint8_t** out) {
        const uint64_t at = Base(blockWord) + uint64_t(offset) * 16;
        if (!Inside(at, bytes)) return Fail("strip " + std::to_string(strip) + " " + what + " lie outside the file");
        *out = d_.bytes + at;
        return true;
    }

    bool Strips() {
        const uint32_t count = Word(kStripCount);
        if (!Table(kStripTable, count, kStripSize, "strip")) return false;
        const uint64_t materialBase = Base(kMaterialTable);
        d_.strips.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* s = d_.bytes + Base(kStripTable) + uint64_t(i) * kStripSize;
            TsStrip& strip = d_.strips[i];
            // Clears the optional pointers, since DrawMesh takes a null normal, texture coordinate
            // or colour pointer to mean that the strip has no such array.
            strip = TsStrip{};
            strip.vertexCount = U32(s + 0x00);
            strip.attributes = U32(s + 0x04);
            const int32_t material = I32(s + 0x08);
            // A negative index leaves the material null, which ApplyMaterial draws untextured.
            // Otherwise the whole 96-byte record must fit, because ApplyMaterial reads its fields
            // unchecked.
            if (material >= 0) {
                const uint64_t at = materialBase + uint64_t(material) * kMaterialSize;
                if (!Inside(at, kMaterialSize))
                    return Fail("strip " + std::to_string(i) + " names material " + std::to_string(material) +
                                " outside the file");
                strip.material = d_.bytes + at;
            }
            // Widened before the multiplications below: 0x10000000 vertices of 16 bytes come to
            // 2^32, which would wrap to 0 in 32 bits and pass the check.
            const uint64_t n = strip.vertexCount;
            uint8_t* p = nullptr;
            if (!Block(kPositionBlock, U32(s + 0x0C), n * 16, i, "positions", &p)) return false;
            strip.positions = reinterpret_cast<float*>(p);
            if (!Block(kRestartBlock, U32(s + 0x10), n, i, "restart bytes", &p)) return false;
            strip.restart = p;
            // Positions and restart bytes are required, while the attribute bits decide which of
            // the other arrays exist. The offset of an absent array is ignored.
            if (strip.attributes & kTsStripNormals) {
                if (!Block(kNormalBlock, U32(s + 0x14), n * 16, i, "normals", &p)) return false;
                strip.normals = reinterpret_cast<float*>(p);
            }
            if (strip.attributes & kTsStripTexCoords) {
                if (!Block(kTexCoordBlock, U32(s + 0x18), n * 8, i, "texture coordinates", &p)) return false;
                strip.texCoords = reinterpret_cast<const float*>(p);
            }
            if (strip.attributes & kTsStripColours) {
                if (!Block(kColourBlock, U32(s + 0x1C), n * 4, i, "colours", &p)) return false;
                strip.colours = p;
            }
        }
        return true;
    }

    // Every node reachable from node 0 once, at most kTsMaxTreeDepth levels deep.
    bool Tree() {
        // Marking nodes as they are reached proves that the later recursive walks end. Nodes that
        // are never reached are accepted.
        std::vector<uint8_t> seen(d_.nodes.size(), 0);
        struct Item {
            int32_t node;
            int depth;
        };
        // Pending child lists are kept in a vector instead of on the call stack, so a very deep
        // file cannot exhaust the stack before the depth test refuses it.
        std::vector<Item> work{{0, 1}};
        while (!work.empty()) {
            const Item item = work.back();
            work.pop_back();
            // Siblings share the depth of the first node in their list; only a step to a child
            // adds a level. The root counts as level 1.
            for (int32_t n = item.node; n >= 0; n = d_.nodes[n].sibling) {
                if (seen[n]) return Fail("node " + std::to_string(n) + " is reached twice (a cycle or a shared node)");
                seen[n] = 1;
                if (item.depth > kTsMaxTreeDepth)
                    return Fail("node tree deeper than " + std::to_string(kTsMaxTreeDepth) + " levels");
                if (d_.nodes[n].child >= 0) work.push_back({d_.nodes[n].child, item.depth + 1});
            }
        }
        return true;
    }

    // Unpacks the influence stream into two flat lists, one of influences and one of target
    // vertices; a group holds a start and a count in each. A group with 2 influences and 3 targets
    // takes 2 * 8 + 3 * 4 = 28 bytes, and the next group follows directly.
    bool Skin() {
        const uint32_t groups = Word(kSkinGroupCount);
        if (groups == 0) return true;
        if (!Table(kSkinSources, groups, kSkinSourceSize, "skin source")) return false;
        // Only the starts of the blocks are tested here; how far the groups reach into them is
        // tested for each target below.
        if (Base(kPositionBlock) > d_.size || Base(kNormalBlock) > d_.size)
            return Fail("skinned vertex blocks lie outside the file");
        d_.positionBlock = reinterpret_cast<float*>(d_.bytes + Base(kPositionBlock));
        d_.normalBlock = reinterpret_cast<float*>(d_.bytes + Base(kNormalBlock));
        uint64_t at = Base(kInfluenceStream);
        d_.groups.resize(groups);
        for (uint32_t g = 0; g < groups; ++g) {
            TsSkinGroup& group = d_.groups[g];
            group.source = reinterpret_cast<const float*>(d_.bytes + Base(kSkinSources) + uint64_t(g) * kSkinSourceSize);
            // Stored as an index and not as a pointer, because the list still grows and may move
            // in memory.
            group.firstInfluence = static_cast<uint32_t>(d_.influences.size());
            // The end mark sits in the last record itself, so a group has at least one influence.
            // An influence is 8 bytes: the node number, a word whose top bit marks the end, and
            // the weight.
            for (bool last = false; !last;) {
                if (!Inside(at, 8)) return Fail("skin group " + std::to_string(g) + " runs past the end of the file");
                const int16_t node = static_cast<int16_t>(U16(d_.bytes + at));
                last = (U16(d_.bytes + at + 2) & 0x8000) != 0;
                if (node < 0 || uint32_t(node) >= d_.nodes.size())
                    return Fail("skin group " + std::to_string(g) + " names node " + std::to_string(node));
                d_.influences.push_back({static_cast<uint16_t>(node), F32(d_.bytes + at + 4)});
                at += 8;
            }
            group.influenceCount = static_cast<uint32_t>(d_.influences.size()) - group.firstInfluence;
            group.firstTarget = static_cast<uint32_t>(d_.targets.size());
            // Targets are 4 bytes each, a vertex number and a word that is non-zero on the last
            // one, so a group also has at least one target.
            for (bool last = false; !last;) {
                if (!Inside(at, 4)) return Fail("skin group " + std::to_string(g) + " runs past the end of the file");
                const uint16_t vertex = U16(d_.bytes + at);
                last = U16(d_.bytes + at + 2) != 0;
                // Vertex numbers count from the start of the shared blocks, not from a strip. Both
                // the position and the normal are tested because TsSkinModel writes both without a
                // check.
                const uint64_t offset = uint64_t(vertex) * 16;
                if (!Inside(Base(kPositionBlock) + offset, 16) || !Inside(Base(kNormalBlock) + offset, 16))
                    return Fail("skin group " + std::to_string(g) + " targets vertex " + std::to_string(vertex) +
                                " outside the file");
                d_.targets.push_back(vertex);
                at += 4;
            }
            group.targetCount = static_cast<uint32_t>(d_.targets.size()) - group.firstTarget;
        }
        return true;
    }

    TsModelData& d_;
    std::string& error_;
};

// Scratch of the skinning pass: one bone matrix per node.
alignas(16) float g_bones[kTsMaxNodes][16];

// Four floats in one register; arithmetic on it is lane by lane, each lane rounded as
// the same scalar operation.
using Vec4 = float __attribute__((vector_size(16)));
// Goes through memcpy, so the source needs no 16-byte alignment.
Vec4 Load4(const float* p) {
    Vec4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

TsStripRunObserver g_runObserver = nullptr;
void* g_runObserverContext = nullptr;

// Recursion is bounded because Tree has limited the depth and ruled out cycles. Each node pushes
// and pops once, so its siblings start again from the parent's matrix.
void SkinNodes(const TsModelData& data, int32_t first) {
    const bool absolute = (data.flags & kTsModelAbsolute) != 0;
    for (int32_t n = first; n >= 0; n = data.nodes[n].sibling) {
        const TsNode& node = data.nodes[n];
        TsMatStackPush();
        if (absolute)
            TsMatStackLoad(node.local);
        else
            TsMatStackMultiply(node.local);
        // Children must be visited before the inverse bind matrix is multiplied in: they build on
        // the node's own placement, and the inverse bind belongs only to this node's bone.
        if (node.child >= 0) SkinNodes(data, node.child);
        TsMatStackMultiply(node.inverseBind);
        TsMatStackGet(g_bones[n]);
        TsMatStackPop();
    }
}

}  // namespace

// The buffer goes back through free, so it must have come from the malloc family.
TsModelData::~TsModelData() { std::free(bytes); }

// Returns null for a node out of range, a node without a mesh and a mesh without strips. The
// result may also be null when the first strip names no material.
uint8_t* TsModelData::FirstMaterialOfNode(uint32_t n) const {
    if (n >= nodes.size() || nodes[n].mesh < 0) return nullptr;
    const TsMesh& mesh = meshes[nodes[n].mesh];
    if (mesh.firstStrip < 0 || mesh.stripCount == 0) return nullptr;
    return strips[mesh.firstStrip].material;
}

// Takes ownership of the buffer in either outcome: on failure the deletion of the half-filled data
// frees it, so the caller must not free it again. The error text is written only on failure.
TsModelData* GfxRelocateModel(uint8_t* bytes, uint32_t size, std::string* error) {
    auto* data = new TsModelData;
    data->bytes = bytes;
    data->size = size;
    std::string message;
    if (!bytes || !Relocator(*data, message).Run()) {
        if (error) *error = bytes ? message : "no data";
        delete data;
        return nullptr;
    }
    return data;
}

// There is one observer for all models; setting it replaces the previous one, and null switches
// the calls off. The context must stay valid for as long as the observer is set.
void TsSetStripRunObserver(TsStripRunObserver observer, void* context) {
    g_runObserver = observer;
    g_runObserverContext = context;
}

// Builds a bone matrix per node, then blends each group's source vertex and copies the result to
// all its targets. The results overwrite the position and normal blocks in the file buffer, while
// the sources stay as they are, so repeated calls do not accumulate.
void TsSkinModel(TsModelData& data) {
    // Nodes outside the tree are not visited by SkinNodes. Without this they would keep matrices
    // from the model skinned before, as g_bones is shared.
    for (size_t i = 0; i < data.nodes.size(); ++i) TsMatIdentity(g_bones[i]);
    TsMatStackPush();
    TsMatIdentity(nullptr);
    SkinNodes(data, 0);
    TsMatStackPop();

    // Four lanes at a time: lane r of a column times a coordinate, summed in the same
    // order as the written-out row products ((c0 x + c1 y) + c2 z) + c3 w would be, so each
    // lane is rounded exactly as its scalar product is.
    const TsInfluence* influences = data.influences.data();
    const uint16_t* targets = data.targets.data();
    for (const TsSkinGroup& group : data.groups) {
        const float* src = group.source;
        const float sx = src[0], sy = src[1], sz = src[2], sw = src[3];
        const float nx = src[4], ny = src[5], nz = src[6], nw = src[7];
        Vec4 position = {0, 0, 0, 0}, normal = {0, 0, 0, 0};
        for (uint32_t k = 0; k < group.influenceCount; ++k) {
            const TsInfluence& in = influences[group.firstInfluence + k];
            const float* m = g_bones[in.node];
            const float w = in.weight;
            const Vec4 c0 = Load4(m), c1 = Load4(m + 4), c2 = Load4(m + 8), c3 = Load4(m + 12);
            // The weighted sum of the source under each bone. Weights 0.75 and 0.25 with
            // transformed x values 4 and 8 give 3 + 2 = 5. The weights are used as stored, without
            // being scaled to a sum of 1.
            position += (c0 * sx + c1 * sy + c2 * sz + c3 * sw) * w;
            Vec4 n = c0 * nx + c1 * ny + c2 * nz;
            n[3] = nw;  // the normal's fourth component is only weighted
            normal += n * w;
        }
        // Blending several rotated normals changes their length, so the sum is brought back to
        // length 1. With a single influence the normal is stored as transformed and weighted.
        if (group.influenceCount > 1) {
            const float inverse = 1.0f / std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
            // The last factor is 1 so that the fourth component keeps its weighted value.
            normal *= Vec4{inverse, inverse, inverse, 1.0f};
        }
        for (uint32_t t = 0; t < group.targetCount; ++t) {
            const uint32_t v = targets[group.firstTarget + t];
            // Vertices are four floats apart in both blocks: vertex 5 starts at float 20, which is
            // byte 80.
            std::memcpy(data.positionBlock + 4 * v, &position, sizeof position);
            std::memcpy(data.normalBlock + 4 * v, &normal, sizeof normal);
        }
    }
}

// ---- instances ------------------------------------------------------------------------------

cTsModel::cTsModel(TsModelEntry* e, uint32_t k) : entry(e), key(k) {}

// The skinned vertices live in the model data, so instances of the same entry share them and the
// last update stands. Rigid models and models without skin groups skip the pass.
void cTsModel::Update() {
    transform.Update();
    TsModelData* data = entry ? entry->modelData : nullptr;
    if (data && !data->groups.empty() && !(data->flags & kTsModelRigid)) TsSkinModel(*data);
}

// An entry whose file was not loaded or was refused has no model data and draws nothing. The null
// tests here also cover the entry that ApplyMaterial uses.
void cTsModel::Draw() {
    if (!HasFlags(kTsVisible) || !entry || !entry->modelData) return;
    glPushMatrix();
    glMultMatrixf(transform.matrix);
    DrawNodes(*entry->modelData, 0);
    glPopMatrix();
}

void cTsModel::DrawNodes(const TsModelData& data, int32_t first) {
    const bool absolute = (data.flags & kTsModelAbsolute) != 0;
    for (int32_t n = first; n >= 0; n = data.nodes[n].sibling) {
        const TsNode& node = data.nodes[n];
        glPushMatrix();
        if (absolute)
            glLoadMatrixf(node.local);
        else
            glMultMatrixf(node.local);
        // Children are drawn while this node's matrix is current, so their local matrices build on
        // it unless the model is absolute.
        if (node.child >= 0) DrawNodes(data, node.child);
        // Hiding affects only this node's own mesh; its children have been drawn already.
        if (node.mesh >= 0 && !data.meshes[node.mesh].hidden) DrawMesh(data, data.meshes[node.mesh]);
        glPopMatrix();
    }
}

void cTsModel::DrawMesh(const TsModelData& data, const TsMesh& mesh) {
    GLint savedMode = 0;
    const bool scrolled = scrollU != 0.0f || scrollV != 0.0f;
    // The texture matrix is touched only when there is an offset. The caller's matrix mode is
    // saved because the node walk goes on pushing and popping in that mode.
    if (scrolled) {
        glGetIntegerv(GL_MATRIX_MODE, &savedMode);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glTranslatef(scrollU, scrollV, 0.0f);
    }
    for (uint32_t k = 0; k < mesh.stripCount; ++k) {
        const TsStrip& strip = data.strips[mesh.firstStrip + k];
        ApplyMaterial(strip.material);
        glColor4f(1, 1, 1, 1);
        // The restart bytes split a strip into runs, and each run becomes a draw call of its own
        // with its own winding.
        TsForEachStripRun(strip.restart, strip.vertexCount, [&](const TsStripRun& run) {
            if (g_runObserver) g_runObserver(run, g_runObserverContext);
            glEnableClientState(GL_VERTEX_ARRAY);
            // The stride of 16 steps over the fourth float of a position. The pointer is moved to
            // the start of the run, so glDrawArrays begins at 0: a run from vertex 10 starts 40
            // floats in.
            glVertexPointer(3, GL_FLOAT, 16, strip.positions + 4 * run.first);
            if (strip.normals) {
                glEnableClientState(GL_NORMAL_ARRAY);
                glNormalPointer(GL_FLOAT, 16, strip.normals + 4 * run.first);
            } else {
                glDisableClientState(GL_NORMAL_ARRAY);
            }
            if (strip.texCoords) {
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, 8, strip.texCoords + 2 * run.first);
            } else {
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            }
            if (strip.colours) {
                glEnableClientState(GL_COLOR_ARRAY);
                glColorPointer(4, GL_UNSIGNED_BYTE, 4, strip.colours + 4 * run.first);
            } else {
                glDisableClientState(GL_COLOR_ARRAY);
            }
            glFrontFace(run.clockwise ? GL_CW : GL_CCW);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(run.count));
            // Arrays are switched off again after each run, so an array of this strip is not read
            // by later drawing that supplies none.
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisableClientState(GL_NORMAL_ARRAY);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glDisableClientState(GL_COLOR_ARRAY);
        });
    }
    // Puts the texture matrix back to identity, so the offset does not carry over to the next
    // mesh.
    if (scrolled) {
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(static_cast<GLenum>(savedMode));
    }
}

void cTsModel::ApplyMaterial(const uint8_t* material) {
    if (!material) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    if (U32(material + 0x48) & kTsMaterialCull)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    const int16_t slot = static_cast<int16_t>(U16(material + 0x46));
    // A slot outside the model's list, an entry outside the texture table and a texture
    // that never decoded all draw untextured.
    TsTextureEntry* texture = slot >= 0 && slot < 16 ? entry->textures[slot] : nullptr;
    // Textures are uploaded on first use, since loading only decodes them and may happen without a
    // GL context. If the upload gives no name, the strip is drawn untextured below.
    if (texture && texture->textureName == kTsNoTexture) {
        if (cTsAsset* asset = cTsAsset::GetSingleton()) asset->UploadTexture(texture);
    }
    if (!texture || texture->textureName == kTsNoTexture) {
        glDisable(GL_TEXTURE_2D);
    } else {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->textureName);
        // A filter that uses mipmaps on a texture with one level could leave it incomplete, so
        // plain linear filtering is used there.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        texture->levelCount > 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Wrapping is stored in the texture object, which instances with different flags may
        // share, so it is set again on each bind.
        const GLint wrap = HasFlags(kTsRepeat) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    float colour[4][4];
    std::memcpy(colour, material, sizeof colour);  // diffuse, ambient, emission, specular
    const int32_t n = I32(material + 0x40);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour[0]);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour[1]);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour[0]);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, colour[3]);
    // 2^n + 4, kept within what GL accepts (0..128) for any exponent in the file.
    const float shininess = static_cast<float>(std::ldexp(1.0, n < -64 ? -64 : (n > 64 ? 64 : n)) + 4.0);
    // An exponent of 3 gives 8 + 4 = 12; an exponent of 7 gives 132 and is cut to 128. Very
    // negative exponents end close to 4.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess > 128.0f ? 128.0f : shininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, colour[2]);
}
