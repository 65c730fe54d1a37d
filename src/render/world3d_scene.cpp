// The world map's 3-D scene and its C entry points.
#include "store/event_flags.h"
#include "render/world3d_scene.h"

#include <cmath>
#include <cstring>

#include "store/display.h"
#include "store/pacing.h"
#include "store/virtual_pad.h"
#include "render/event_effects.h"
#include "render/field_picture.h"
#include "render/world_scene.h"
#include "render/xp_graphics.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

// Turns a mode number, a camera target and camera angles into the models drawn for one frame.
// SetMode releases the old models, installs a world's tables and sets camera, limits, sky and fog.
// The target and angle calls then raise the ready flag, and UpdateInstances tests visibility, adds
// or removes models to match, places them and renders. DrawFlagged follows it and draws the models
// marked for the late pass. The arrays instance, visible and modelIndex share one slot numbering,
// and the castle object works directly on the instance array.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;

float Radians(float degrees) { return static_cast<float>(static_cast<double>(degrees) * kDegToRad); }

// Rows 12 and 16 are the castle at rest, 13 and 17 the one that moves; UpdateVisibility shows one
// pair or the other, not both.
bool IsCastleRow(int row) { return row == 12 || row == 13 || row == 16 || row == 17; }

// Places an instance at a position with a rotation about Y and a uniform scale.
void PlaceEuler(cTsModel* model, float x, float y, float z, float rx, float ry, float scale) {
    cTsTransform& t = model->transform;
    TsVec3Set(t.position, x, y, z);
    t.mode = cTsTransform::kEuler;
    t.params[0] = rx;
    t.params[1] = ry;
    t.params[2] = 0;
    TsVec3Set(t.scale, scale, scale, scale);
}

WorldMapScene g_worldMapScene;

}  // namespace

WorldMapScene& GfxWorldMapScene() { return g_worldMapScene; }

// ---- the castle ----------------------------------------------------------------------------

namespace WorldMap {

// A call during a movement is ignored, so the smoke is not started twice. The moving flag makes
// UpdateVisibility swap rows 12 and 16 for 13 and 17; it stays set when the sinking ends, until
// SetMode enters a world mode.
void cSinkCastle::Sink() {
    if (state != kUp && state != kDown) return;
    state = kSinking;
    moving = 1;
    GfxStartSmokeEffect(1);
}

void cSinkCastle::Rise() {
    if (state != kUp && state != kDown) return;
    state = kRising;
    moving = 1;
    GfxStartSmokeEffect(0);
}

// Maps progress linearly to height: 100 gives 0, 139 gives -5, and 120 gives -100/39, about -2.56.
// Sinking counts the value up and rising counts it down.
void cSinkCastle::SetProgress(uint32_t a) {
    // Signed arithmetic: values below 100 lift the castle instead of wrapping around.
    height = (static_cast<float>(a) - 100.0f) * -5.0f / 39.0f;
    // The state leaves kSinking or kRising here, so the effect is stopped once even if further end
    // values arrive.
    if (state == kSinking && a >= 139) {
        GfxStopEventEffect();
        state = kDown;
    } else if (state == kRising && a <= 100) {
        GfxStopEventEffect();
        state = kUp;
    }
    Update();
}

void cSinkCastle::Update() {
    // The mode-5 set has no landmark rows, so objects can be null here.
    if (!instances || !objects) return;
    for (int slot : kSlots) {
        cTsModel* model = instances[slot];
        if (!model) continue;
        const WorldObjectRow& row = objects[slot];
        // A fresh offset of up to half a world unit per call makes the castle shake. It is added
        // to the fixed table position, so the offsets do not build up.
        const float r1 = UiRandomFloat(-0.5f, 0.5f);
        const float r2 = UiRandomFloat(-0.5f, 0.5f);
        PlaceEuler(model, row.x + r1, height, row.z + r2, 0, row.angle, row.scale);
    }
}

}  // namespace WorldMap

// ---- the scene -------------------------------------------------------------------------------

WorldMapScene::WorldMapScene() {
    // The header gives this array no initial value; -1 means that the slot holds no model.
    for (int32_t& m : modelIndex) m = -1;
    const WorldTableSet& first = WorldMapFirstWorld();
    objects = first.objects;
    replacements = first.replacements;
    modelTable = first.models;
    // The castle keeps a pointer into this object's own array, so the scene must stay at one
    // address.
    castle.instances = instance;
    castle.objects = first.objects;
}

WorldMapScene::~WorldMapScene() { ReleaseAll(); }

// The library and the scene's own pointers must change together, since modelCount bounds
// ReleaseAll and the castle reads its rows through its own copy of the pointer.
void WorldMapScene::InstallTables(const WorldTableSet& set) {
    SetModelTable(set.modelCount, set.models);
    SetTextureTable(set.textureCount, set.textures);
    modelTable = set.models;
    modelCount = set.modelCount;
    objects = set.objects;
    replacements = set.replacements;
    castle.objects = set.objects;
}

void WorldMapScene::SetMode(int newMode) {
    // Must come before the tables change: ReleaseAll removes models by index, using the count of
    // the table they were made from. Setting the same mode again keeps the models.
    if (newMode != mode) ReleaseAll();
    mode = newMode;

    // Camera.
    baseYaw = -90;
    if (mode == 3 || mode == 4 || mode == 5 || mode == 11) {
        halfFov = 40, baseDistance = 12, basePitch = -25;
    } else if (mode == 13 || mode == 14 || mode == 15) {
        halfFov = 35, baseDistance = 20, basePitch = -45;
    } else {
        halfFov = 20, baseDistance = 70, basePitch = -60;
    }
    currentYaw = baseYaw;
    currentDistance = baseDistance;
    currentPitch = basePitch;
    int viewWidth = 0, viewHeight = 0;
    AppGetViewport(nullptr, nullptr, &viewWidth, &viewHeight);
    // A minimised window has no height: keep the screen's own shape.
    aspect = viewHeight > 0 ? static_cast<float>(viewWidth) / static_cast<float>(viewHeight) : 1.5f;
    Camera().SetPerspective(halfFov, aspect, 0.5f, 200.0f, 0);
    Camera().SetOrbit(currentYaw, currentPitch, currentDistance);

    // Limits.
    if (mode == 3 || mode == 5 || mode == 11 || mode == 13 || mode == 14 || mode == 15) {
        // The far limits are squared distances in map units (400 is 20 units, 2116 is 46), while
        // nearRadius is a plain radius that TestPoint squares.
        objectFarLimit = 400, cellFarLimit = 2116, nearRadius = 1;
    } else if (mode == 4) {
        objectFarLimit = 900, cellFarLimit = 2116, nearRadius = 16;
    } else {
        objectFarLimit = 169, cellFarLimit = 144, nearRadius = 9;
    }

    // World.
    const bool worldMode = mode == 2 || mode == 3 || mode == 4 || mode == 11 || mode == 13 || mode == 14 || mode == 15;
    if (worldMode) {
        objectCount = 22;
        // Only the low nine bits choose the world: zero is the first, anything else the second.
        // For example, 0x0200 masks to 0 and picks the first.
        secondWorld = (wram::kDestinationMap.Get() & 0x1FF) != 0;
        const WorldTableSet& set = secondWorld ? WorldMapSecondWorld() : WorldMapFirstWorld();
        // The first sea model's index in the chosen table. The first world has 12 replacement
        // cells after index 277 and the second has 2, hence 290 and 280.
        seaBase = secondWorld ? 280 : 290;
        InstallTables(set);
        cellOffsetX = -3.0f;
        cellOffsetZ = 0.0f;
        castle.moving = 0;
    } else if (mode == 5) {
        objectCount = 0;
        seaBase = -1;
        InstallTables(WorldMapMode5Set());
        cellOffsetX = cellOffsetZ = 0.0f;
    } else {
        seaBase = -1;
    }

    // Sky.
    if (mode == 3 || mode == 4) {
        skySlot = skyModel = secondWorld ? 304 : 314;
    } else if (mode == 5) {
        skySlot = skyModel = 256;
    } else if (mode == 11) {
        // Slot and model differ only in this mode: the first world's second sky, model 315, is
        // kept in slot 314.
        skySlot = 314;
        skyModel = 315;
    } else {
        skySlot = skyModel = -1;
    }
    if (mode == 3) {
        skyHeight = 70, skyTilt = 80;
    } else if (mode == 4 || mode == 5 || mode == 11) {
        skyHeight = 67, skyTilt = 70;
    }

    // Fog.
    if (mode == 3 || mode == 4 || mode == 13 || mode == 14 || mode == 15) {
        if (secondWorld)
            Fog().SetColour(0.97f, 0.69f, 0.31f);
        else
            Fog().SetColour(0.87f, 0.9f, 0.97f);
        fogStart = 30, fogEnd = 140;
        Fog().Enable();
    } else if (mode == 5) {
        Fog().SetColour(0, 0, 0);
        fogStart = 0, fogEnd = 120;
        Fog().Enable();
    } else if (mode == 11) {
        Fog().SetColour(0, 0, 0);
        fogStart = -100, fogEnd = 120;
        Fog().Enable();
    } else {
        Fog().Disable();
    }
    // Also restores the plain range after SetTargetAndHeight has shifted it.
    Fog().SetRange(fogStart, fogEnd);

    if (skySlot >= 0 && !instance[skySlot]) {
        if (cTsModel* sky = AddModel(skyModel, 0)) {
            instance[skySlot] = sky;
            modelIndex[skySlot] = skyModel;
            // The sky is placed 155 units from the target, beyond the fog ends of 120 and 140 set
            // above, so with fog on it would vanish into the fog colour.
            sky->ClearFlags(kTsFogged);
            sky->SetFlags(kTsVisible);
            if (mode != 11) sky->SetFlags(kTsRepeat);
        }
    }
    if (seaBase >= 0) {
        // The tiles are made once and kept; UpdateInstances hands them out to visible cells on
        // every frame instead of adding and removing them.
        for (int k = 0; k < kSeaTiles; ++k) {
            const int slot = seaBase + k;
            if (instance[slot]) continue;
            if (cTsModel* sea = AddModel(slot, 1)) {
                instance[slot] = sea;
                modelIndex[slot] = slot;
                sea->SetFlags(kTsFogged | kTsRepeat);
            }
        }
    }

    // Holds UpdateInstances back until a target or angles arrive, so no frame is built with the
    // previous mode's camera.
    ready = 0;
    // The height for progress 139, fully sunk. A sinking cut short by the mode change is ended
    // here, because its effect would otherwise keep running.
    castle.height = -5.0f;
    if (castle.state == WorldMap::cSinkCastle::kSinking) {
        GfxStopEventEffect();
        castle.state = WorldMap::cSinkCastle::kDown;
    }
    castle.Update();
}

// Removes by model index rather than by slot, then forgets the pointers, which would dangle
// otherwise. Clearing visible makes UpdateVisibility choose the cell models afresh.
void WorldMapScene::ReleaseAll() {
    for (int m = 0; m < modelCount; ++m) RemoveModel(m);
    for (int s = 0; s < kSlotCount; ++s) {
        instance[s] = nullptr;
        visible[s] = 0;
        modelIndex[s] = -1;
    }
}

// Orbit angles alone cannot express roll, so the up vector is found by turning the Y axis through
// the same Y, X and Z rotations. With base yaw -90, y = 30 gives a yaw of -120.
void WorldMapScene::SetCameraAngles(float x, float y, float z) {
    currentYaw = baseYaw - y;
    currentPitch = basePitch + x + pitchOffset;
    if (mode == 5) z = 0;
    TsMatStackPush();
    TsMatIdentity(nullptr);
    TsMatStackRotateY(Radians(y));
    TsMatStackRotateX(Radians(x + pitchOffset));
    TsMatStackRotateZ(Radians(z));
    float r[16];
    TsMatStackGet(r);
    TsMatStackPop();
    const float axis[4] = {0, 1, 0, 1};
    float up[4];
    TsMatTransformVec4(up, r, axis);
    Camera().SetOrbitWithUp(currentYaw, currentPitch, currentDistance, up);
    // The offset serves one call only, so GfxWorld3dSetPitchOffset has to be called again before
    // each SetCameraAngles that needs it.
    pitchOffset = 0;
    ready = 1;
}

// Works in map units. The target is stored negated, so adding it gives the point relative to the
// camera target. The cut and near tests come first because they need no matrix.
int WorldMapScene::TestPoint(float px, float pz, float farLimit, float nearLimit, float cut) {
    const float* target = Camera().target;
    float h = target[0] / 6.0f + px;
    float l = target[2] / 6.0f + pz;
    // Folds the distance to the short way round the map. One step is enough while the sum lies
    // within -256 to 256: 200 becomes -56.
    if (h < -128) h += 256;
    if (h > 128) h -= 256;
    if (l < -128) l += 256;
    if (l > 128) l -= 256;
    const float m = h * h + l * l;
    if (m > cut * cut) return 0;
    if (m < nearLimit * nearLimit) return 2;
    if (!(m < farLimit)) return 1;
    TsMatStackPush();
    TsMatIdentity(nullptr);
    // Undoes the yaw so that the view looks along negative z; at the base yaw of -90 the rotation
    // is zero.
    TsMatStackRotateY(Radians(currentYaw + 90.0f));
    float r[16];
    TsMatStackGet(r);
    TsMatStackPop();
    const float point[4] = {h, 0, l, 1};
    float rotated[4];
    TsMatTransformVec4(rotated, r, point);
    // The wedge's tip lies 5 units behind the target and it reaches 30 units ahead. With aspect
    // 1.5 the edge is 2, so at rotated z = -5, d is -10 and x may run from -20 to 20.
    const float d = rotated[2] - 5.0f;
    if (!(d > -35.0f && d < 0.0f)) return 1;
    const float ratio = rotated[0] / d;
    const float edge = aspect + 0.5f;
    return ratio > -edge && ratio < edge ? 2 : 1;
}

void WorldMapScene::UpdateVisibility() {
    const int flagRow12 = secondWorld ? 262 : 267;
    const int flagRow16 = secondWorld ? 220 : 268;
    for (int i = 0; i < objectCount && objects; ++i) {
        bool candidate = true;
        if (IsCastleRow(i)) {
            if (castle.moving)
                candidate = i == 13 || i == 17;
            else if (i == 12)
                candidate = EvtTestFlag(flagRow12) != 0;
            else if (i == 16)
                candidate = EvtTestFlag(flagRow16) != 0;
            else
                candidate = false;
        }
        // Results 0 and 1 both hide a landmark; only 2 shows it.
        visible[i] = candidate && TestPoint(objects[i].x / 6.0f, objects[i].z / 6.0f, objectFarLimit, nearRadius, 50) == 2;
    }

    static constexpr float kSamples[9][2] = {{8, 8}, {0, 0}, {8, 0}, {16, 0}, {0, 8}, {16, 8}, {0, 16}, {8, 16}, {16, 16}};
    for (int j = 0; j < kCellCount; ++j) {
        const float baseX = 16.0f * static_cast<float>(j % 16);
        const float baseZ = 16.0f * static_cast<float>(j / 16);
        bool seen = false;
        for (int k = 0; k < 9; ++k) {
            const int r = TestPoint(baseX + kSamples[k][0], baseZ + kSamples[k][1], cellFarLimit, nearRadius, 90);
            if (r == 2) {
                seen = true;
                break;
            }
            // The centre is sampled first. A corner is at most about 11.3 units from it, so with
            // the centre beyond 90 no sample can come within the far limit of 46 units.
            if (r == 0 && k == 0) break;
        }
        const int slot = objectCount + j;
        // The model is chosen only when the cell comes into view, so a flag change shows after it
        // has been out of view. This keeps modelIndex equal to the index that AddModel was given.
        // If several rows match, the last wins.
        if (seen && !visible[slot]) {
            modelIndex[slot] = slot;
            for (const WorldReplacementRow* row = replacements; row && row->flag != -1; ++row)
                if (row->slot == slot && EvtTestFlag(row->flag) != 0) modelIndex[slot] = row->model;
        }
        visible[slot] = seen ? 1 : 0;
    }
}

// An index without an entry counts as having no ground, so UpdateInstances adds nothing for it.
int16_t WorldMapScene::MarkerOf(int model) const {
    const TsModelEntry* entry = const_cast<WorldMapScene*>(this)->Asset().GetModelEntry(model);
    return entry ? entry->textureList[2] : kCellMarkerNoGround;
}

// Picks the copy of a map position nearest the camera. With camera = -250 (the target is negated),
// 8 gives -242, so the result is 264, which is 14 units from the camera target at 250.
float WorldMapScene::WrapMapUnits(float v, float camera) const {
    if (v + camera > 128) return v - 256;
    if (v + camera < -128) return v + 256;
    return v;
}

bool WorldMapScene::IsInLatePass(int row) const {
    if (mode != 3 && mode != 4) return false;
    static constexpr int kFirst[] = {11, 12, 14, 15, 16};
    static constexpr int kSecond[] = {0, 9, 10, 12, 16, 19, 20};
    bool listed = false;
    if (secondWorld) {
        for (int r : kSecond) listed |= r == row;
    } else {
        for (int r : kFirst) listed |= r == row;
    }
    if (!listed || !objects) return false;
    // Positions are compared in sixteenths of a map unit, hence world units / 6 * 16. The limit
    // 1600 is 40 squared, or 2.5 map units.
    const float px = static_cast<float>(wram::wm::kWmPositionX.Get());
    const float pz = static_cast<float>(wram::wm::kWmPositionY.Get());
    const int heading = wram::wm::kWmViewHeading.Get() % 360;
    const int dx = static_cast<int>(px - 8.0f - objects[row].x / 6.0f * 16.0f);
    const int dz = static_cast<int>(pz - objects[row].z / 6.0f * 16.0f);
    if (dx * dx + dz * dz > 1600) return false;
    const double angle = heading * kDegToRad;
    const int s = static_cast<int>(255.0 * std::sin(angle));
    const int c = static_cast<int>(255.0 * std::cos(angle));
    // The sign tells on which side of the landmark the position lies along the heading. At heading
    // 0, c is 255 and s is 0, so the test is true when dz is negative.
    return c * dz + s * dx < 0;
}

void WorldMapScene::UpdateInstances() {
    if (!ready) return;
    UpdateVisibility();
    const float cx = Camera().target[0] / 6.0f;
    const float cz = Camera().target[2] / 6.0f;

    int sea = 0;
    for (int j = 0; j < kCellCount; ++j) {
        const int slot = objectCount + j;
        if (visible[slot]) {
            const int16_t marker = MarkerOf(modelIndex[slot]);
            // A cell without ground gets no model but can still take a sea tile below; the no-sea
            // marker works the other way round.
            if (!instance[slot] && marker != kCellMarkerNoGround) instance[slot] = AddModel(modelIndex[slot], 2);
            const float f = WrapMapUnits(16.0f * static_cast<float>(j % 16) + 8.0f, cx);
            const float g = WrapMapUnits(16.0f * static_cast<float>(j / 16) + 8.0f, cz);
            const float wx = 6.0f * f + cellOffsetX, wz = 6.0f * g + cellOffsetZ;
            if (cTsModel* model = instance[slot]) {
                model->SetFlags(kTsFogged);
                TsVec3Set(model->transform.position, wx, 0, wz);
                model->SetFlags(kTsVisible);
            }
            // Tiles go to visible cells in index order until the 24 are used up. They lie 0.3
            // below the ground, which covers them where it has a surface.
            if (seaBase >= 0 && sea < kSeaTiles && instance[seaBase + sea] && marker != kCellMarkerNoSea) {
                cTsModel* tile = instance[seaBase + sea];
                TsVec3Set(tile->transform.position, wx, -0.3f, wz);
                tile->scrollU = seaU;
                tile->scrollV = seaV;
                tile->SetFlags(kTsVisible);
                ++sea;
            }
        } else if (instance[slot]) {
            // Needs the index the model was added with, which is the replacement's index for a
            // swapped cell; it is reset only afterwards.
            RemoveModel(modelIndex[slot]);
            instance[slot] = nullptr;
            modelIndex[slot] = -1;
        }
    }
    if (seaBase >= 0)
        for (int k = sea; k < kSeaTiles; ++k)
            if (instance[seaBase + k]) instance[seaBase + k]->ClearFlags(kTsVisible);

    // Advances per call, not by elapsed time: a full unit takes about 1000 calls in U and 500 in
    // V. Folding by one whole unit keeps the values small.
    seaU -= 0.001f;
    seaV -= 0.002f;
    if (seaU < -1.0f) seaU += 1.0f;
    if (seaU > 1.0f) seaU -= 1.0f;
    if (seaV < -1.0f) seaV += 1.0f;
    if (seaV > 1.0f) seaV -= 1.0f;

    lateObjects = 0;
    for (int i = 0; i < objectCount && objects; ++i) {
        if (!visible[i]) {
            if (instance[i]) {
                RemoveModel(i);
                instance[i] = nullptr;
            }
            continue;
        }
        if (!instance[i]) {
            instance[i] = AddModel(i, 3);
            if (!instance[i]) continue;
            modelIndex[i] = i;
        }
        cTsModel* model = instance[i];
        const WorldObjectRow& row = objects[i];
        const float fx = WrapMapUnits(row.x / 6.0f, cx);
        const float fz = WrapMapUnits(row.z / 6.0f, cz);
        // This sets y to 0 for the moving castle too; the castle.Update call after the loop puts
        // its height back, so that order matters.
        PlaceEuler(model, 6.0f * fx, 0, 6.0f * fz, 0, row.angle, row.scale);
        model->SetFlags(kTsFogged | kTsRepeat | kTsVisible);
        if (IsInLatePass(i)) {
            model->SetFlags(kTsLatePass);
            lateObjects = 1;
        } else {
            model->ClearFlags(kTsLatePass);
        }
        // Replaces the placement just made: moved 6 units in z, tilted by -40 degrees and enlarged
        // from 1.2 to 1.44.
        if (i == 20 && secondWorld && mode == 2)
            PlaceEuler(model, row.x, 0, row.z + 6.0f, -40.0f, row.angle, row.scale * 1.2f);
        // Row 21 of the first world is the waterfall. On every sixth call while it is visible, the
        // 16-bit value in its material steps 0, 1, 2, 3 and back to 0, matching the four textures
        // in its list.
        if (i == 21 && !secondWorld && ++waterfallCounter > 5) {
            waterfallCounter = 0;
            TsModelData* data = model->entry ? model->entry->modelData : nullptr;
            if (uint8_t* material = data ? data->FirstMaterialOfNode(1) : nullptr) {
                int16_t slotValue;
                std::memcpy(&slotValue, material + 0x46, 2);
                slotValue = static_cast<int16_t>(slotValue >= 0 && slotValue < 3 ? slotValue + 1 : 0);
                std::memcpy(material + 0x46, &slotValue, 2);
            }
        }
    }

    castle.Update();

    if (skySlot >= 0 && instance[skySlot]) {
        // Keeps the sky 155 units out in the yaw direction and turns it with the camera. The
        // target is negated, so it is subtracted to get the world position.
        const double a = static_cast<double>(currentYaw) * kDegToRad;
        const float* target = Camera().target;
        PlaceEuler(instance[skySlot], static_cast<float>(155.0 * std::cos(a)) - target[0], skyHeight - 0.3f,
                   static_cast<float>(155.0 * std::sin(a)) - target[2], skyTilt, baseYaw - currentYaw, 1.0f);
        // Half a turn scrolls the texture by one unit; a yaw of -90 gives -0.5, folded to 0.5. An
        // infinite value would never leave the loops, hence the finite test.
        double w = a / kPi;
        if (std::isfinite(w)) {
            while (w < 0.0) w += 1.0;
            while (w > 1.0) w -= 1.0;
        } else {
            w = 0.0;
        }
        instance[skySlot]->scrollU = skyU + static_cast<float>(w);
        instance[skySlot]->scrollV = skyV;
    }

    UpdateModels();
    Render();
}

void WorldMapScene::SetScreenMode(int newMode) {
    SetMode(newMode);
    AppSetFrameRate(newMode == 3 || newMode == 4 ? kAppFrameRate30 : kAppFrameRate60, 2);
    AppClearTouches();
    AppSetVirtualPadFlag(0);
}

void WorldMapScene::SetTarget(float x, float y, float z) {
    const float v[3] = {x, y, z};
    Camera().SetTarget(v);
    ready = 1;
}

// A height of 5 with base distance 12 gives 6 and moves the fog 5 nearer. The new distance reaches
// the camera at the next SetCameraAngles or ZoomStep, not here.
void WorldMapScene::SetTargetAndHeight(float x, float y, float z, float h) {
    SetTarget(x, y, z);
    if (mode == 4 || mode == 5) {
        currentDistance = baseDistance - h * 24.0f / 20.0f;
        Fog().SetRange(fogStart - h, fogEnd - h);
    }
}

// Shrinks the distance by 5 percent per call down to 5; from 70 that takes 52 calls.
void WorldMapScene::ZoomStep() {
    currentDistance *= 0.95f;
    if (currentDistance < 5.0f) currentDistance = 5.0f;
    Camera().SetOrbit(currentYaw, currentPitch, currentDistance);
}

void WorldMapScene::SetSkyScroll(uint32_t a) {
    // Lower values leave the scroll as it is, which also keeps the unsigned subtraction below from
    // wrapping. At 4458 skyV is 0.3.
    if (a <= 3248) return;
    skyU = -0.5f;
    skyV = static_cast<float>(a - 3248) / 1210.0f - 0.7f;
}

// Draws at most once after each UpdateInstances, which raises lateObjects again if a landmark
// still qualifies. The result tells the caller whether anything was drawn.
int WorldMapScene::DrawFlagged() {
    if (!ready || !lateObjects) return 0;
    RenderFlagged();
    lateObjects = 0;
    return 1;
}

// ---- C entry points ----------------------------------------------------------------------------

extern "C" {

int GfxIsWorld3dMode() {
    switch (g_worldMapScene.mode) {
        case 2: case 3: case 4: case 5: case 11: case 13: case 14: case 15: return 1;
        default: return 0;
    }
}

void GfxDrawWorld3dScene() { g_worldMapScene.UpdateInstances(); }
int GfxDrawWorld3dFlagged() { return g_worldMapScene.DrawFlagged(); }
void GfxSetWorld3dMode(int mode) { g_worldMapScene.SetScreenMode(mode); }

void GfxLeaveWorld3d() {
    // SetMode releases only when the mode changes, so this call covers a scene that is already at
    // -1.
    g_worldMapScene.ReleaseAll();
    g_worldMapScene.SetMode(-1);
    AppSetFrameRate(kAppFrameRate60, 2);
}

// Unlike GfxLeaveWorld3d, this leaves the frame rate alone.
void GfxResetWorld3d() {
    GfxResetColorEffects();
    g_worldMapScene.SetMode(-1);
}

void GfxWorld3dSetTarget(float x, float y, float z) { g_worldMapScene.SetTarget(x, y, z); }
void GfxWorld3dSetTargetAndHeight(float x, float y, float z, float h) { g_worldMapScene.SetTargetAndHeight(x, y, z, h); }
void GfxWorld3dSetCameraAngles(float x, float y, float z) { g_worldMapScene.SetCameraAngles(x, y, z); }
void GfxWorld3dZoomStep() { g_worldMapScene.ZoomStep(); }
void GfxWorld3dSetPitchOffset(float x) { g_worldMapScene.pitchOffset = x; }
void GfxWorld3dProjectPoint(float x, float y, float z, float* sx, float* sy) {
    g_worldMapScene.Camera().ProjectPoint(x, y, z, sx, sy);
}
void GfxWorld3dSetSkyScroll(unsigned a) { g_worldMapScene.SetSkyScroll(a); }
void GfxWorldCastleSink() { g_worldMapScene.castle.Sink(); }
void GfxWorldCastleRise() { g_worldMapScene.castle.Rise(); }
void GfxWorldCastleSetMoving() { g_worldMapScene.castle.moving = 1; }
void GfxWorldCastleSetProgress(unsigned a) { g_worldMapScene.castle.SetProgress(a); }

}  // extern "C"
