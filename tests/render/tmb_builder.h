// Builds small ".tmb" model files in memory for the scene tests and benchmarks:
// nodes, meshes, strips, materials, skin groups, each block padded to 16 bytes.
// tools/tmb_writer.py writes the same layout from a text description.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tmb {

using Bytes = std::vector<uint8_t>;
using Mat = std::array<float, 16>;

// Sixteen floats with the diagonal set to 1. Node uses it for both matrices, so a node left alone
// adds no transform.
inline Mat Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
// Elements 12 to 14 hold the translation, so the last four floats are the moved origin. Build
// copies the sixteen floats unchanged, which makes this order part of the file layout.
inline Mat Translation(float x, float y, float z) {
    Mat m = Identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// The three links are indices, with -1 for none: mesh into Builder::meshes, child and sibling into
// Builder::nodes. AddMeshNode fills local and mesh and leaves the tree links to the caller, who
// sets them before Build.
struct Node {
    Mat local = Identity();
    Mat inverseBind = Identity();
    int32_t mesh = -1, sibling = -1, child = -1;
};
// Names a run of strips by its first index and its length, so the strips of one mesh must have
// been added one after another.
struct Mesh {
    int32_t firstStrip = -1;
    uint32_t stripCount = 0;
    int32_t hide = 0;  // negative hides the mesh
};
struct Material {
    std::array<float, 4> diffuse{1, 1, 1, 1}, ambient{1, 1, 1, 1}, emission{0, 0, 0, 1}, specular{0, 0, 0, 1};
    int32_t shininess = 0;
    int16_t textureSlot = -1;
    uint32_t flags = 0;
};
// The position has no default and must be given. AddStrip splits a vertex over separate position,
// texture coordinate and colour blocks. The normal isn't taken from here.
struct Vertex {
    float x, y, z;
    float u = 0, v = 0;
    std::array<uint8_t, 4> colour{255, 255, 255, 255};
};
// The last five fields count from the start of their own block, not of the file. After one square
// of four vertices the next strip gets positions 4, restart 1, normals 4, texCoords 2 and colours
// 1.
struct Strip {
    uint32_t vertexCount = 0, attributes = 0;
    int32_t material = 0;
    uint32_t positions = 0, restart = 0, normals = 0, texCoords = 0, colours = 0;  // 16-byte units
};
// Holds no end mark. Build derives it from the place in the list, so the order of influences
// matters.
struct Influence {
    int16_t node;
    float weight;
};
// Build writes a group in two places: position and normal in the skin source table, influences and
// targets in the influence stream. Both follow the order of Builder::skin. Give each list at least
// one entry, because the end mark sits on the last one.
struct SkinGroup {
    std::array<float, 4> position{0, 0, 0, 1};
    std::array<float, 4> normal{0, 1, 0, 0};
    std::vector<Influence> influences;
    std::vector<uint16_t> targets;
};

// Header word offsets (bytes).
enum : uint32_t {
    // Words for blocks hold a start in 16-byte units, words for counts hold plain numbers.
    // Materials and the vertex blocks get no count word.
    kFlags = 0x04, kMaterials = 0x14, kNodes = 0x1C, kNodeCount = 0x20, kMeshes = 0x24, kMeshCount = 0x28,
    kStrips = 0x2C, kStripCount = 0x30, kSkinSources = 0x34, kSkinCount = 0x38, kPositions = 0x3C,
    kRestart = 0x44, kNormals = 0x4C, kTexCoords = 0x54, kColours = 0x5C, kInfluences = 0x64,
};

class Builder {
public:
    uint32_t flags = 0;
    std::vector<Node> nodes;
    std::vector<Mesh> meshes;
    std::vector<Strip> strips;
    std::vector<Material> materials;
    std::vector<SkinGroup> skin;

    // Appends a strip of the given vertices and restart bytes (count + 1 of them; a
    // missing extra byte is added as 1); answers its index.
    int AddStrip(const std::vector<Vertex>& vertices, std::vector<uint8_t> restart, int32_t material,
                 uint32_t attributes = 0) {
        // Four vertices with four bytes become five, the last one 1. A longer list is kept whole,
        // so the strip's block may hold more than count + 1 bytes.
        if (restart.size() < vertices.size() + 1) restart.resize(vertices.size() + 1, 1);
        Strip s;
        s.vertexCount = static_cast<uint32_t>(vertices.size());
        s.attributes = attributes;
        s.material = material;
        // Each position takes four floats with w = 1, one 16-byte unit per vertex, which
        // PositionAt relies on. The lambda advances its own copy of p.
        s.positions = Append(positions_, vertices.size() * 16, [&](uint8_t* p) {
            for (const Vertex& v : vertices) {
                Float(p, v.x), Float(p + 4, v.y), Float(p + 8, v.z), Float(p + 12, 1.0f);
                p += 16;
            }
        });
        s.restart = Append(restart_, restart.size(), [&](uint8_t* p) { std::memcpy(p, restart.data(), restart.size()); });
        // Writes just the y component. The rest stays 0 from the resize in Append, so each normal
        // is (0, 1, 0, 0), straight up.
        s.normals = Append(normals_, vertices.size() * 16, [&](uint8_t* p) {
            for (size_t i = 0; i < vertices.size(); ++i) Float(p + 16 * i + 4, 1.0f);
        });
        s.texCoords = Append(texCoords_, vertices.size() * 8, [&](uint8_t* p) {
            for (const Vertex& v : vertices) {
                Float(p, v.u), Float(p + 4, v.v);
                p += 8;
            }
        });
        s.colours = Append(colours_, vertices.size() * 4, [&](uint8_t* p) {
            for (const Vertex& v : vertices) {
                std::memcpy(p, v.colour.data(), 4);
                p += 4;
            }
        });
        strips.push_back(s);
        return static_cast<int>(strips.size()) - 1;
    }

    // A flat square at height y from (x0, z0) to (x1, z1) as one strip of four vertices,
    // texture coordinates u0..u1 and v0..v1.
    int AddSquare(float x0, float z0, float x1, float z1, float y, int32_t material, uint32_t attributes = 0,
                  std::array<uint8_t, 4> colour = {255, 255, 255, 255}, float u0 = 0, float u1 = 1, float v0 = 0,
                  float v1 = 1) {
        // The corners run in a zigzag, x0 to x1 at z0 and then at z1, so vertices 0-1-2 and 1-2-3
        // form two triangles sharing a diagonal. Going round the edge instead would fold the
        // square.
        return AddStrip({{x0, y, z0, u0, v0, colour}, {x1, y, z0, u1, v0, colour}, {x0, y, z1, u0, v1, colour},
                         {x1, y, z1, u1, v1, colour}},
                        {1, 1, 0, 0, 1}, material, attributes);
    }

    // A node with a mesh of the given strips (consecutive), answers the node index.
    int AddMeshNode(int firstStrip, uint32_t stripCount, const Mat& local = Identity()) {
        // The strip range isn't checked. Several meshes may name the same strip, as the waterfall
        // test does with its two nodes.
        meshes.push_back(Mesh{firstStrip, stripCount, 0});
        Node n;
        n.local = local;
        n.mesh = static_cast<int32_t>(meshes.size()) - 1;
        nodes.push_back(n);
        return static_cast<int>(nodes.size()) - 1;
    }

    // Writes the header first, then appends block after block and enters each start as it goes. It
    // changes nothing in the builder, so fields edited after AddStrip or AddMeshNode still count,
    // and a test can build again after a change.
    Bytes Build() const {
        Bytes out(0x70, 0);
        auto place = [&](uint32_t headerWord, const Bytes& block) {
            // Padding must come before the size is divided, or the start would be rounded down.
            // The header is 0x70 bytes, so materials start at unit 7; one material of 96 bytes
            // puts the nodes at unit 13. An empty block still gets a start, shared with the block
            // after it.
            Pad(out);
            Put32(out, headerWord, static_cast<uint32_t>(out.size() / 16));
            out.insert(out.end(), block.begin(), block.end());
        };
        Put32(out, kFlags, flags);
        Bytes b;
        for (const Material& m : materials) {
            // The record starts zeroed, so bytes no field covers, such as 0x44 and 0x45, have a
            // fixed value in each build.
            uint8_t r[96] = {};
            std::memcpy(r, m.diffuse.data(), 16);
            std::memcpy(r + 0x10, m.ambient.data(), 16);
            std::memcpy(r + 0x20, m.emission.data(), 16);
            std::memcpy(r + 0x30, m.specular.data(), 16);
            std::memcpy(r + 0x40, &m.shininess, 4);
            std::memcpy(r + 0x46, &m.textureSlot, 2);
            std::memcpy(r + 0x48, &m.flags, 4);
            b.insert(b.end(), r, r + 96);
        }
        place(kMaterials, b);
        b.clear();
        for (const Node& n : nodes) {
            uint8_t r[240] = {};
            std::memcpy(r + 0x20, n.local.data(), 64);
            std::memcpy(r + 0xA0, n.inverseBind.data(), 64);
            std::memcpy(r + 0xE0, &n.mesh, 4);
            std::memcpy(r + 0xE4, &n.sibling, 4);
            std::memcpy(r + 0xE8, &n.child, 4);
            b.insert(b.end(), r, r + 240);
        }
        place(kNodes, b);
        Put32(out, kNodeCount, static_cast<uint32_t>(nodes.size()));
        b.clear();
        for (const Mesh& m : meshes) {
            uint8_t r[48] = {};
            std::memcpy(r, &m.firstStrip, 4);
            std::memcpy(r + 4, &m.stripCount, 4);
            std::memcpy(r + 8, &m.hide, 4);
            b.insert(b.end(), r, r + 48);
        }
        place(kMeshes, b);
        Put32(out, kMeshCount, static_cast<uint32_t>(meshes.size()));
        b.clear();
        for (const Strip& s : strips) {
            // The order of these eight words is the record layout. Change it and readers of the
            // file take one offset for another.
            const uint32_t w[8] = {s.vertexCount, s.attributes, static_cast<uint32_t>(s.material), s.positions,
                                   s.restart,     s.normals,    s.texCoords,                     s.colours};
            const auto* p = reinterpret_cast<const uint8_t*>(w);
            b.insert(b.end(), p, p + 32);
        }
        place(kStrips, b);
        Put32(out, kStripCount, static_cast<uint32_t>(strips.size()));
        b.clear();
        for (const SkinGroup& g : skin) {
            const auto* p = reinterpret_cast<const uint8_t*>(g.position.data());
            b.insert(b.end(), p, p + 16);
            p = reinterpret_cast<const uint8_t*>(g.normal.data());
            b.insert(b.end(), p, p + 16);
        }
        place(kSkinSources, b);
        Put32(out, kSkinCount, static_cast<uint32_t>(skin.size()));
        // The vertex blocks go in whole, so the strips' relative offsets stay valid: offset 4 in a
        // block placed at unit 20 is unit 24 of the file.
        place(kPositions, positions_);
        place(kRestart, restart_);
        place(kNormals, normals_);
        place(kTexCoords, texCoords_);
        place(kColours, colours_);
        b.clear();
        for (const SkinGroup& g : skin) {
            for (size_t i = 0; i < g.influences.size(); ++i) {
                uint8_t r[8] = {};
                // The last influence carries 0x8000, so three influences get 0, 0, 0x8000. The
                // stream stores no lengths, so these marks are what ends a list.
                const uint16_t f = i + 1 == g.influences.size() ? 0x8000 : 0;
                std::memcpy(r, &g.influences[i].node, 2);
                std::memcpy(r + 2, &f, 2);
                std::memcpy(r + 4, &g.influences[i].weight, 4);
                b.insert(b.end(), r, r + 8);
            }
            // Targets follow their group's influences with no padding, 4 bytes each, and the last
            // has 1 in its second half. Two influences and three targets take 16 + 12 = 28 bytes,
            // so a group is found by walking those before it.
            for (size_t i = 0; i < g.targets.size(); ++i) {
                uint8_t r[4] = {};
                const uint16_t end = i + 1 == g.targets.size() ? 1 : 0;
                std::memcpy(r, &g.targets[i], 2);
                std::memcpy(r + 2, &end, 2);
                b.insert(b.end(), r, r + 4);
            }
        }
        place(kInfluences, b);
        Pad(out);
        return out;
    }

    // The position block's byte offset of vertex v in a built file.
    static uint32_t PositionAt(const Bytes& file, uint32_t v) { return Get32(file, kPositions) * 16 + v * 16; }
    // v counts from the start of the block. As a normal fills one unit, vertex k of a strip is v =
    // strip.normals + k.
    static uint32_t NormalAt(const Bytes& file, uint32_t v) { return Get32(file, kNormals) * 16 + v * 16; }

    // Copies bytes, so `at` needs no alignment, but at + 4 must lie within the buffer; nothing
    // checks it.
    static void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
    static uint32_t Get32(const Bytes& b, size_t at) {
        uint32_t v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
    static float GetFloat(const Bytes& b, size_t at) {
        float v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
    // Where record i of a table starts in a built file.
    static uint32_t RecordAt(const Bytes& b, uint32_t tableWord, uint32_t recordSize, uint32_t i) {
        return Get32(b, tableWord) * 16 + i * recordSize;
    }

private:
    static void Float(uint8_t* p, float v) { std::memcpy(p, &v, 4); }
    // Rounds up to a multiple of 16 with zeros: 5 becomes 16, while 0 and 112 stay.
    static void Pad(Bytes& b) { b.resize((b.size() + 15) / 16 * 16, 0); }
    // Appends `bytes` bytes written by fill, padded to 16; answers the start in 16-byte units.
    template <typename Fill>
    static uint32_t Append(Bytes& block, size_t bytes, Fill fill) {
        // Pads what is there before taking the start, so the new data begins on a whole unit. Its
        // own tail is padded by the next Append or by Build. The pointer for fill is taken after
        // the resize, which may move the block.
        Pad(block);
        const uint32_t at = static_cast<uint32_t>(block.size() / 16);
        block.resize(block.size() + bytes, 0);
        fill(block.data() + at * 16);
        return at;
    }

    // Filled by AddStrip and reached through the offsets in strips. They grow only at the end, so
    // offsets already handed out stay right.
    Bytes positions_, restart_, normals_, texCoords_, colours_;
};

}  // namespace tmb
