// The 3-D scene library: one scene on fixed-function OpenGL with a camera, four light
// records, linear fog, an asset store of ".tmb" model files and their textures, and an
// ordered list of model instances drawn in two passes.
//
// Matrices are 16 floats in OpenGL's column-major order (element k is row k mod 4,
// column k div 4). All matrix work goes through one process-wide stack of 32 entries.
//
// Model files are user data. A loaded file is checked whole before anything uses it:
// every offset, count and index inside it must stay within the file, the node tree must
// be acyclic and at most kTsMaxTreeDepth deep, and the skin stream must name existing
// nodes and vertices. A file that fails any check is refused (the instance stays
// undrawn) with a message on stderr.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

class cBaseTexture;

// ---- maths -------------------------------------------------------------------------------

inline constexpr int kTsMatStackSize = 32;

extern "C" {
void TsVec3Set(float* v, float x, float y, float z);
void TsVec4Set(float* v, float x, float y, float z, float w);
void TsVec3Cross(float* out, const float* a, const float* b);  // a x b (out may alias)
void TsVec3Normalize(float* v);                                // a zero vector is not guarded
void TsMatMultiply(float* out, const float* a, const float* b);  // out = a x b, out may alias a or b
void TsMatTransformVec4(float* out, const float* m, const float* v);  // m x v
void TsMatIdentity(float* m);  // null: the stack top
void TsMatStackPush();         // at index 31 nothing happens
void TsMatStackPop();          // never below 0
void TsMatStackGet(float* out);
void TsMatStackLoad(const float* m);
void TsMatStackMultiply(const float* m);  // top = top x m
void TsMatStackRotateX(float radians);
void TsMatStackRotateY(float radians);
void TsMatStackRotateZ(float radians);
void TsMatStackRotateEuler(float x, float y, float z);  // top = top x Rz x Ry x Rx
void TsMatStackScale(const float* v);                   // top = top x diag(sx, sy, sz, 1)
void TsBuildLookAt(float* out, const float* eye, const float* target, const float* up, const float* scale);
}
// The stack's top index (0..31).
int TsMatStackIndex();
// Back to index 0 with an all-zero matrix, as at start-up (tests).
void TsMatStackResetForTest();

// Placement record of the camera, each light and each instance.
struct cTsTransform {
    float matrix[16];
    float position[3];
    float scale[3];
    int32_t mode;
    float params[9];

    // Placement modes the system uses.
    static constexpr int32_t kScaledPosition = 0;
    static constexpr int32_t kOrbit = 2;   // yaw, pitch (degrees), distance, up vector
    static constexpr int32_t kEuler = 3;   // rotations about X, Y, Z (degrees)

    cTsTransform() { Reset(); }
    void Reset();
    // Computes the matrix from the other fields (other modes leave it unchanged).
    void Update();
};

// ---- singletons --------------------------------------------------------------------------

// One class-wide instance slot per T; the object holds its slot index (0 while it is
// registered, 1 after destruction).
template <typename T, int N>
class cTsSingleton {
public:
    cTsSingleton() : index_(0) {}
    virtual ~cTsSingleton() {
        if (slot_ == static_cast<void*>(this)) slot_ = nullptr;
        index_ = 1;
    }
    cTsSingleton(const cTsSingleton&) = delete;
    cTsSingleton& operator=(const cTsSingleton&) = delete;
    static T* GetSingleton() { return static_cast<T*>(slot_); }
    uint32_t GetSingletonIndex() const { return index_; }

protected:
    // Called by T's constructor once T is whole.
    void RegisterSingleton(T* self) { slot_ = self; }

private:
    uint32_t index_;
    static inline void* slot_ = nullptr;
};

class cTsScene;
class cTsAsset;

// ---- camera, lights, fog -------------------------------------------------------------------

class cTsCamera : public cTsSingleton<cTsCamera, 1> {
public:
    cTsCamera();
    // Projection from the half angle (degrees), aspect, near and far planes; only
    // orientation 0 is used by this system (others leave the matrix unchanged).
    void SetPerspective(float halfAngle, float aspect, float nearPlane, float farPlane, int orientation);
    void SetOrbit(float yaw, float pitch, float distance);
    void SetOrbitWithUp(float yaw, float pitch, float distance, const float* up);
    void SetTarget(const float* v);
    // Loads projection and view into OpenGL.
    void Apply();
    // The view matrix of the current record (updates it).
    void ComputeView(float* view);
    // The screen pair of a world point: p = P x V x (x, y, z, 1), then (p.x / p.z,
    // p.y / p.z). A point with p.z = 0 answers (0, 0); results are kept within
    // +-kTsProjectLimit so that callers may turn them into integers.
    void ProjectPoint(float x, float y, float z, float* sx, float* sy);

    cTsTransform transform;
    float projection[16] = {};
    float target[3] = {};
};
inline constexpr float kTsProjectLimit = 1.0e6f;

struct TsLightRecord {
    uint8_t enabled = 0;
    cTsTransform transform;
    float ambient[4] = {1, 1, 1, 1};
    float diffuse[4] = {1, 1, 1, 1};
    float specular[4] = {1, 1, 1, 1};
};

class cTsLight : public cTsSingleton<cTsLight, 1> {
public:
    cTsLight();
    // Disables each light and lighting as a whole (no light is ever enabled).
    void Apply();
    TsLightRecord lights[4];
};

class cTsFog {
public:
    void SetRange(float start, float end);
    void SetColour(float r, float g, float b);  // alpha stays
    void Enable() { enabled_ = 1; }
    void Disable();  // and glDisable(GL_FOG) while a GL context is current
    void Apply();    // the render pass's fog state
    void On();       // GL_FOG on/off, only while the fog is enabled
    void Off();

    float Start() const { return start_; }
    float End() const { return end_; }
    const float* Colour() const { return colour_; }
    bool IsEnabled() const { return enabled_ != 0; }

private:
    float start_ = 10.0f;
    float end_ = 100.0f;
    float colour_[4] = {0, 0, 0, 1};
    int32_t enabled_ = 0;
};

// ---- model files ---------------------------------------------------------------------------

// Deepest node tree accepted (nested node levels); the OpenGL modelview stack holds at
// least 32 entries, and the camera and the instance take two.
inline constexpr int kTsMaxTreeDepth = 28;
inline constexpr int kTsMaxNodes = 256;

// Header flags.
inline constexpr uint32_t kTsModelRigid = 0x1;
inline constexpr uint32_t kTsModelAbsolute = 0x8;
// Strip attribute flags.
inline constexpr uint32_t kTsStripNormals = 0x1;
inline constexpr uint32_t kTsStripTexCoords = 0x2;
inline constexpr uint32_t kTsStripColours = 0x4;
// Material flag: cull back faces.
inline constexpr uint32_t kTsMaterialCull = 0x200000;

struct TsNode {
    const float* local;        // 16 floats in the file
    const float* inverseBind;  // 16 floats in the file
    int32_t mesh;              // index, -1 none
    int32_t sibling;           // index, -1 none
    int32_t child;             // index, -1 none
};
struct TsMesh {
    int32_t firstStrip;  // index, -1 none
    uint32_t stripCount;
    bool hidden;
};
struct TsStrip {
    uint32_t vertexCount;
    uint32_t attributes;
    uint8_t* material;  // the 96-byte record in the file, null when the strip names none
    float* positions;   // 16 bytes a vertex
    const uint8_t* restart;
    float* normals;     // 16 bytes a vertex, null without kTsStripNormals
    const float* texCoords;
    const uint8_t* colours;
};
struct TsInfluence {
    uint16_t node;
    float weight;
};
struct TsSkinGroup {
    const float* source;  // bind-pose position (4 floats) and normal (4 floats)
    uint32_t firstInfluence, influenceCount;
    uint32_t firstTarget, targetCount;
};

// A loaded model file: the bytes (owned, std::malloc'ed) and its tables resolved into
// checked indexes and pointers into the bytes.
class TsModelData {
public:
    ~TsModelData();
    uint8_t* bytes = nullptr;
    uint32_t size = 0;
    uint32_t flags = 0;
    std::vector<TsNode> nodes;
    std::vector<TsMesh> meshes;
    std::vector<TsStrip> strips;
    std::vector<TsSkinGroup> groups;
    std::vector<TsInfluence> influences;
    std::vector<uint16_t> targets;
    float* positionBlock = nullptr;  // skinning targets
    float* normalBlock = nullptr;

    // The material record of the first strip of node n's mesh, or null when any of
    // them is missing.
    uint8_t* FirstMaterialOfNode(uint32_t n) const;
};

// Checks a whole model file and resolves its tables. Takes ownership of `bytes`
// (std::malloc'ed; freed on failure). Null and a message in *error on failure.
TsModelData* GfxRelocateModel(uint8_t* bytes, uint32_t size, std::string* error);

// One strip run to draw: the first vertex of the arrays, the vertex count and the
// winding of its first triangle.
struct TsStripRun {
    uint32_t first;
    uint32_t count;
    bool clockwise;
};
// The runs of a strip from its restart bytes (one byte a vertex; only the first
// `count` bytes are read). A run is never started before vertex 2, so no run reads
// before vertex 0. Answers the number of runs; calls `emit` for each.
template <typename Emit>
uint32_t TsForEachStripRun(const uint8_t* restart, uint32_t count, Emit&& emit) {
    uint32_t runs = 0;
    bool open = false;
    uint32_t start = 0;
    for (uint32_t i = 1; i < count; ++i) {
        if (restart[i] != 0) {
            open = false;
            continue;
        }
        if (!open) {
            open = true;
            start = i < 2 ? 2 : i;  // vertex 1 cannot close a triangle
        }
        if (i + 1 == count || restart[i + 1] != 0) {
            if (i >= start) {
                emit(TsStripRun{start - 2, i - start + 3, (start & 1) != 0});
                ++runs;
            }
            open = false;
        }
    }
    return runs;
}

// Records every strip run drawn (tests); null to stop recording.
using TsStripRunObserver = void (*)(const TsStripRun& run, void* context);
void TsSetStripRunObserver(TsStripRunObserver observer, void* context);

// ---- asset store -----------------------------------------------------------------------------

struct TsTextureEntry {
    const char* folder;
    const char* fileName;
    uint32_t textureName;  // 0xFFFF when none
    int32_t width, height, levelCount;
    int32_t referenceCount;
    cBaseTexture* picture;
};
inline constexpr uint32_t kTsNoTexture = 0xFFFF;

struct TsModelEntry {
    const char* folder;
    const char* fileName;
    const char* animationFileName;  // null in every table of this system
    TsModelData* modelData;
    uint8_t* animationData;
    int16_t textureList[16];  // ends at the first negative entry
    TsTextureEntry* textures[16];
};

class cTsAsset : public cTsSingleton<cTsAsset, 1> {
public:
    cTsAsset();
    void SetModelTable(int count, TsModelEntry* table);
    void SetTextureTable(int count, TsTextureEntry* table);
    TsModelEntry* GetModelEntry(int index) const;
    TsTextureEntry* GetTextureEntry(int index) const;
    void LoadModel(int index);
    // Frees the model data and releases its textures; the entry, or null outside the table.
    TsModelEntry* FreeModel(int index);
    void AcquireTexture(int index);
    void ReleaseTexture(int index);
    void LoadTexture(TsTextureEntry* entry);
    void UploadTexture(TsTextureEntry* entry);

private:
    int modelCount_ = 0;
    TsModelEntry* models_ = nullptr;
    int textureCount_ = 0;
    TsTextureEntry* textures_ = nullptr;
    std::string unused_;
};

// ---- instances ------------------------------------------------------------------------------

inline constexpr uint32_t kTsVisible = 0x1;
inline constexpr uint32_t kTsFogged = 0x2;
inline constexpr uint32_t kTsRepeat = 0x4;
inline constexpr uint32_t kTsLatePass = 0x8;

class cTsModel {
public:
    explicit cTsModel(TsModelEntry* entry, uint32_t key);
    // The placement, then the skinning pass of a skinned, non-rigid file.
    void Update();
    // Draws the instance (visible and loaded only).
    void Draw();
    void SetFlags(uint32_t bits) { flags |= bits; }
    void ClearFlags(uint32_t bits) { flags &= ~bits; }
    bool HasFlags(uint32_t bits) const { return (flags & bits) != 0; }

    TsModelEntry* entry;
    cTsTransform transform;
    uint32_t key;
    float scrollU = 0, scrollV = 0;
    uint32_t flags = 0;

private:
    void DrawNodes(const TsModelData& data, int32_t node);
    void DrawMesh(const TsModelData& data, const TsMesh& mesh);
    void ApplyMaterial(const uint8_t* material);
};

// The skinning pass of a file on the scratch bone matrices.
void TsSkinModel(TsModelData& data);

// ---- the scene ------------------------------------------------------------------------------

class cTsScene : public cTsSingleton<cTsScene, 1> {
public:
    cTsScene();
    ~cTsScene() override;

    cTsModel* AddModel(int modelIndex, uint32_t key);
    TsModelEntry* RemoveModel(int modelIndex);
    // Sets the paused byte: a paused scene does not update its models.
    void SetPaused(uint8_t paused) { paused_ = paused; }
    uint8_t IsPaused() const { return paused_; }
    void UpdateModels();
    void Render();
    int RenderFlagged();
    void SetModelTable(int count, TsModelEntry* table) { asset_.SetModelTable(count, table); }
    void SetTextureTable(int count, TsTextureEntry* table) { asset_.SetTextureTable(count, table); }

    cTsAsset& Asset() { return asset_; }
    cTsCamera& Camera() { return camera_; }
    cTsFog& Fog() { return fog_; }
    const std::list<cTsModel*>& Models() const { return models_; }

private:
    int RenderPass(bool late);

    cTsAsset asset_;
    cTsCamera camera_;
    cTsLight lights_;
    std::list<cTsModel*> models_;
    cTsFog fog_;
    uint8_t paused_ = 0;
};

// The scene in its singleton slot; null when no scene exists.
cTsScene* GfxGetTsScene();

// True while an OpenGL context is current (the static scene outlives the context at
// exit and must not call GL then).
bool TsHasGlContext();
