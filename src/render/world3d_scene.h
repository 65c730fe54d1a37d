// The world map's 3-D scene: a wrapping ground of 16 x 16 terrain cells around the
// camera, the landmarks of the current world, 24 sea tiles, a sky that turns with the
// camera and a castle that sinks and rises. Built on the 3-D scene library
// (render/ts_scene.h); its C entry points are in render/world_scene.h.
//
// Units: the map is 256 x 256 map units, one map unit is 6 world units, a cell is 16 x 16
// map units; the map wraps in x and z. The camera target is kept negated (the world is
// drawn around minus the target).
#pragma once

#include <cstdint>

#include "render/ts_scene.h"

// One landmark row: position in world units, rotation about Y (degrees), uniform scale.
struct WorldObjectRow {
    float x, z, angle, scale;
};
// A cell model that an event flag swaps in; a row with flag -1 ends the table.
struct WorldReplacementRow {
    int32_t flag, slot, model;
};

// The model and texture tables of one world (or of the mode-5 set), with the landmark
// and replacement tables (null in the mode-5 set).
struct WorldTableSet {
    TsModelEntry* models;
    int modelCount;
    TsTextureEntry* textures;
    int textureCount;
    const WorldObjectRow* objects;
    const WorldReplacementRow* replacements;
};
const WorldTableSet& WorldMapFirstWorld();
const WorldTableSet& WorldMapSecondWorld();
const WorldTableSet& WorldMapMode5Set();

// The marker after a cell model's one-entry texture list.
inline constexpr int16_t kCellMarkerNormal = 0;
inline constexpr int16_t kCellMarkerNoGround = -1;
inline constexpr int16_t kCellMarkerNoSea = -2;

namespace WorldMap {

class cSinkCastle {
public:
    enum : int32_t { kUp = 0, kSinking = 1, kDown = 2, kRising = 3 };
    static constexpr int kSlots[2] = {13, 17};

    virtual ~cSinkCastle() = default;
    void Sink();
    void Rise();
    void SetProgress(uint32_t a);
    void Update();

    cTsModel** instances = nullptr;
    const WorldObjectRow* objects = nullptr;
    int32_t state = kUp;
    uint8_t moving = 0;
    float height = 0.0f;
};

}  // namespace WorldMap

class WorldMapScene : public cTsScene {
public:
    static constexpr int kSlotCount = 345;
    static constexpr int kCellCount = 256;
    static constexpr int kSeaTiles = 24;

    WorldMapScene();
    ~WorldMapScene() override;

    void SetMode(int mode);
    void ReleaseAll();
    void SetCameraAngles(float x, float y, float z);
    void UpdateVisibility();
    // 0 outside the cut radius, 2 inside the near radius or in the view wedge, else 1.
    int TestPoint(float px, float pz, float farLimit, float nearRadius, float cut);
    bool IsInLatePass(int row) const;
    void UpdateInstances();
    // The screen-mode setter's whole call (mode, frame rate, touches, virtual pad).
    void SetScreenMode(int mode);
    void SetTarget(float x, float y, float z);
    void SetTargetAndHeight(float x, float y, float z, float h);
    void ZoomStep();
    void SetSkyScroll(uint32_t a);
    int DrawFlagged();

    // Slots: landmarks 0..N-1, then 256 cells; sea and sky slots are model indices.
    cTsModel* instance[kSlotCount] = {};
    uint8_t visible[kSlotCount] = {};
    int32_t modelIndex[kSlotCount];

    int objectCount = 22;
    int seaBase = 290;
    int skySlot = 314;
    int skyModel = 314;
    int modelCount = 316;
    bool secondWorld = false;
    const WorldObjectRow* objects = nullptr;
    const WorldReplacementRow* replacements = nullptr;
    TsModelEntry* modelTable = nullptr;
    int waterfallCounter = 0;

    float halfFov = 20, baseYaw = -90, baseDistance = 50, basePitch = -60, aspect = 1.5f;
    float currentYaw = -90, currentDistance = 50, currentPitch = -60, pitchOffset = 0;
    float cellOffsetX = 0, cellOffsetZ = 0;
    float seaU = 0, seaV = 0;
    float objectFarLimit = 100, cellFarLimit = 900, nearRadius = 1;
    float skyHeight = 80, skyTilt = 80, skyU = 0, skyV = 0;
    float fogStart = 30, fogEnd = 180;
    uint8_t ready = 0;
    int32_t mode = -1;
    WorldMap::cSinkCastle castle;
    uint8_t lateObjects = 0;

private:
    void InstallTables(const WorldTableSet& set);
    int16_t MarkerOf(int model) const;
    float WrapMapUnits(float v, float camera) const;
};

// The one static scene.
WorldMapScene& GfxWorldMapScene();
