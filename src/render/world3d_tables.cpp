// The model, texture, landmark and replacement tables of the two worlds and of the
// mode-5 set, with the cell markers.
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "render/world3d_scene.h"

namespace {

// Builds the tables that the scene indexes by number, one store per world and one for mode 5. The
// builders append models and textures in a fixed order, and that order is the numbering: models
// refer to textures by position, and the scene's sea, sky and replacement numbers are positions in
// the model list. Finish then publishes pointers into the store, so nothing may be appended after
// it. The three accessors build their store on the first call and return the same set from then
// on.
constexpr const char* kBuildings = "world/buildings/";
constexpr const char* kGround = "world/ground/";
constexpr const char* kSky = "Sky/";

// The row number is also the landmark's slot and model index, so rows must stay in step with the
// buildings in BuildFirst. Rows 12 and 13, and 16 and 17, coincide so that the moving castle
// appears where the resting one stood.
const WorldObjectRow kFirstObjects[22] = {
    {198, 57, 0, 1.2f},    {159, 237, 0, 1.2f},  {540, 597, 0, 1.2f},  {513, 675, 0, 1.2f},  {129, 558, 0, 1.2f},
    {162, 786, 0, 1.2f},   {989, 213, 0, 1.2f},  {831, 1221, 0, 1.2f}, {1320, 693, 0, 1.2f}, {1500, 771, 0, 1.2f},
    {396, 1361, 0, 1.2f},  {270, 927, 0, 1.8f},  {387, 459, 0, 1.2f},  {387, 459, 0, 1.2f},  {939, 507, 0, 1.2f},
    {723, 1125, 0, 1.8f},  {183, 291, 0, 1.2f},  {183, 291, 0, 1.2f},  {708, 369, 0, 1.2f},  {717, 897, 0, 1.2f},
    {990, 1167, 0, 1.2f},  {1140, 572, 0, 1.0f},
};
// Same order as the buildings in BuildSecond. Row 13 lies 6 world units, one map unit, further in
// z than row 12.
const WorldObjectRow kSecondObjects[22] = {
    {300, 105, 0, 1.8f},   {231, 273, 0, 1.2f},  {678, 574, 0, 1.2f},   {258, 786, 0, 1.2f},  {207, 939, 0, 1.2f},
    {843, 1257, 0, 1.2f},  {1422, 813, 0, 1.2f}, {1506, 1383, 0, 1.2f}, {417, 1107, 0, 1.2f}, {186, 1101, 0, 1.8f},
    {1029, 453, 0, 1.2f},  {882, 459, 0, 1.2f},  {489, 513, 0, 1.2f},   {489, 519, 0, 1.2f},  {1068, 273, 0, 1.2f},
    {780, 1077, 0, 1.2f},  {321, 351, 0, 1.2f},  {321, 351, 0, 1.2f},   {151, 312, 0, 1.2f},  {960, 759, 0, 1.2f},
    {822, 1185, 0, 1.2f},  {458, 1441, 270, 1.2f},
};

// Slots count the 22 landmarks first: slot 61 is cell 39, row 2 and column 7, and model 278 uses
// texture 264, world01_ground0207.png.
const WorldReplacementRow kFirstReplacements[] = {
    {68, 61, 278},   {68, 77, 279},   {152, 164, 280}, {158, 192, 281}, {158, 208, 282}, {158, 209, 283},
    {158, 224, 284}, {158, 225, 285}, {158, 226, 286}, {158, 240, 287}, {158, 241, 288}, {158, 256, 289},
    {-1, 0, 0},
};
const WorldReplacementRow kSecondReplacements[] = {{410, 245, 278}, {410, 261, 279}, {-1, 0, 0}};

using Ranges = std::initializer_list<std::pair<int, int>>;

// Cell indices (16 x row + column) whose model has no ground or no sea tile.
const Ranges kFirstNoGround = {
    {3, 4},     {8, 16},    {28, 31},   {45, 45},   {72, 72},   {78, 79},   {88, 88},   {94, 95},   {99, 99},
    {104, 104}, {110, 111}, {115, 115}, {119, 121}, {131, 134}, {137, 138}, {144, 144}, {148, 149}, {153, 154},
    {159, 164}, {171, 179}, {188, 194}, {205, 210}, {220, 226}, {230, 232}, {235, 242}, {246, 255},
};
// Both ends of a range are included, and this list shares no cell with the no-ground list, since a
// model holds a single marker.
const Ranges kFirstNoSea = {{35, 35}, {50, 53}, {68, 69}, {85, 85}, {167, 167}, {183, 184}};
const Ranges kSecondNoGround = {
    {0, 0},     {4, 5},     {10, 16},   {28, 28},   {30, 32},   {37, 37},   {48, 48},   {53, 55},   {64, 64},
    {71, 71},   {79, 80},   {96, 97},   {99, 99},   {104, 104}, {107, 107}, {116, 116}, {120, 120}, {123, 127},
    {132, 135}, {139, 141}, {148, 149}, {156, 157}, {159, 160}, {163, 165}, {175, 176}, {181, 181}, {191, 194},
    {197, 197}, {205, 205}, {207, 213}, {219, 221}, {224, 227}, {230, 230}, {234, 236}, {240, 243}, {246, 253},
    {255, 255},
};
const Ranges kSecondNoSea = {{85, 85}};

// Storage of one table set; the entries are the scene library's mutable records.
struct TableStore {
    std::vector<TsModelEntry> models;
    std::vector<TsTextureEntry> textures;
    std::deque<std::string> names;  // stable addresses for the generated file names
    // Filled by Finish; its pointers lead into the vectors above.
    WorldTableSet set{};

    // The entries keep the pointer, so the string must live as long as the store. A deque does not
    // move its elements when it grows, as a vector would.
    const char* Name(const std::string& name) {
        names.push_back(name);
        return names.back().c_str();
    }
    void Texture(const char* folder, const char* name) {
        textures.push_back(TsTextureEntry{folder, name, kTsNoTexture, 0, 0, 0, 0, nullptr});
    }
    // Unused places in the texture list stay -1. With a single texture, place 1 stays -1 and place
    // 2 carries the marker that MarkerOf reads; a longer list, like the waterfall's four, takes
    // that place for a texture.
    void Model(const char* folder, const char* name, std::initializer_list<int16_t> list, int16_t marker = 0) {
        TsModelEntry e{};
        e.folder = folder;
        e.fileName = name;
        for (int16_t& t : e.textureList) t = -1;
        int i = 0;
        for (int16_t t : list) e.textureList[i++] = t;
        if (list.size() == 1) e.textureList[2] = marker;
        models.push_back(e);
    }
    void SetMarkers(const Ranges& ranges, int16_t marker) {
        // The offset 22 skips the landmark models, so this suits the two worlds but not the mode-5
        // set, whose cells start at 0. The cell models must have been added already.
        for (const auto& [from, to] : ranges)
            for (int cell = from; cell <= to; ++cell) models[22 + cell].textureList[2] = marker;
    }
    // Call it last, on a store that is in its final place: a later push_back could reallocate a
    // vector and leave these pointers dangling.
    const WorldTableSet& Finish(const WorldObjectRow* objects, const WorldReplacementRow* replacements) {
        set = WorldTableSet{models.data(), static_cast<int>(models.size()), textures.data(),
                            static_cast<int>(textures.size()), objects, replacements};
        return set;
    }
};

// Row and column take two digits each, so row 2, column 7 with prefix world00_ground gives
// world00_ground0207.png, well within the buffer.
std::string GroundName(const char* prefix, int row, int column) {
    char name[40];
    std::snprintf(name, sizeof name, "%s%02d%02d.png", prefix, row, column);
    return name;
}

// Goes row by row, so cell n gets the n-th texture added here, as GroundModels expects.
void GroundTextures(TableStore& t, const char* prefix) {
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) t.Texture(kGround, t.Name(GroundName(prefix, r, c)));
}

// Counts on exactly eight textures standing before the ground textures: cell 0 uses texture 8 and
// cell 255 uses 263.
void GroundModels(TableStore& t) {
    for (int cell = 0; cell < 256; ++cell) t.Model(kGround, "Ground.tmb", {static_cast<int16_t>(8 + cell)});
}

TableStore BuildFirst() {
    TableStore t;
    // The number beside each name is a place in the texture list filled further down, so 0 is
    // town.png and 2 is Opera.png.
    const std::pair<const char*, int16_t> buildings[21] = {
        {"colosseum.tmb", 0}, {"site01.tmb", 0},    {"site02.tmb", 0},    {"site03.tmb", 0}, {"site04.tmb", 0},
        {"site05.tmb", 0},    {"site06.tmb", 0},    {"site07.tmb", 0},    {"site08.tmb", 0}, {"site09.tmb", 0},
        {"site10.tmb", 0},    {"opera.tmb", 2},     {"site11_00.tmb", 1}, {"site11_01.tmb", 1}, {"site12.tmb", 1},
        {"site13.tmb", 3},    {"site11_00.tmb", 1}, {"site11_01.tmb", 1}, {"site14.tmb", 0}, {"site15.tmb", 0},
        {"site16.tmb", 0},
    };
    for (const auto& [name, texture] : buildings) t.Model(kBuildings, name, {texture});
    // Has to be model 21, the index UpdateInstances tests before it steps the waterfall.
    t.Model(kBuildings, "Waterfall.tmb", {4, 5, 6, 7});
    GroundModels(t);
    // Models 278 to 289, the targets of kFirstReplacements, with textures 264 to 275.
    for (int k = 0; k < 12; ++k) t.Model(kGround, "Ground.tmb", {static_cast<int16_t>(264 + k)});
    // Models 290 to 313, matching the first world's seaBase. They share one texture but need an
    // entry each, because the scene adds every tile under its own index.
    for (int k = 0; k < 24; ++k) t.Model(kGround, "Sea.tmb", {276});
    t.Model(kSky, "Sky.tmb.gz", {277});
    t.Model(kSky, "Sky.tmb.gz", {278});
    t.SetMarkers(kFirstNoGround, kCellMarkerNoGround);
    t.SetMarkers(kFirstNoSea, kCellMarkerNoSea);
    // SetMarkers reaches only the 256 ordinary cells. A swapped-in cell is judged by its own
    // entry, so replacements without ground are marked here.
    for (int model : {283, 285, 286, 288}) t.models[model].textureList[2] = kCellMarkerNoGround;

    for (const char* name : {"town.png", "Site11a.png", "Opera.png", "Site13.png", "Waterfall0.png", "Waterfall1.png",
                             "Waterfall2.png", "Waterfall3.png"})
        t.Texture(kBuildings, name);
    GroundTextures(t, "world00_ground");
    for (const char* name : {"world01_ground0207.png", "world01_ground0307.png", "world01_ground0814.png",
                             "world01_ground1010.png", "world01_ground1110.png", "world01_ground1111.png",
                             "world01_ground1210.png", "world01_ground1211.png", "world01_ground1212.png",
                             "world01_ground1310.png", "world01_ground1311.png", "world01_ground1410.png"})
        t.Texture(kGround, name);
    // Texture 276, after 8 building, 256 ground and 12 replacement textures; the sea models name
    // this number.
    t.Texture(kGround, "world00_water.png");
    t.Texture(kSky, "sky0.png");
    t.Texture(kSky, "sky2.png");
    return t;
}

TableStore BuildSecond() {
    TableStore t;
    const std::pair<const char*, int16_t> buildings[22] = {
        {"colosseum_2.tmb", 3}, {"site01_2.tmb", 0},    {"site03_2.tmb", 0},    {"site04_2.tmb", 0},
        {"site05_2.tmb", 0},    {"site07_2.tmb", 0},    {"site08_2.tmb", 0},    {"site09_2.tmb", 0},
        {"site10_2.tmb", 0},    {"opera_2.tmb", 3},     {"site12_2.tmb", 2},    {"site14_2.tmb", 0},
        {"site11_2_00.tmb", 2}, {"site11_2_01.tmb", 2}, {"site17.tmb", 0},      {"site15_2.tmb", 0},
        {"site11_2_00.tmb", 2}, {"site11_2_01.tmb", 2}, {"site18.tmb", 5},      {"site19.tmb", 7},
        {"debris.tmb", 6},      {"island.tmb", 1},
    };
    for (const auto& [name, texture] : buildings) t.Model(kBuildings, name, {texture});
    GroundModels(t);
    // Models 278 and 279, the replacements for cells 223 and 239. The sea therefore starts at 280
    // and the sky is 304, as SetMode expects.
    t.Model(kGround, "Ground.tmb", {264});
    t.Model(kGround, "Ground.tmb", {265});
    for (int k = 0; k < 24; ++k) t.Model(kGround, "Sea.tmb", {266});
    t.Model(kSky, "Sky.tmb.gz", {267});
    t.SetMarkers(kSecondNoGround, kCellMarkerNoGround);
    t.SetMarkers(kSecondNoSea, kCellMarkerNoSea);

    for (const char* name : {"town_2.png", "town.png", "Site11_2.png", "Opera_2.png", "Site13.png", "site18.png",
                             "debris.png", "site19.png"})
        t.Texture(kBuildings, name);
    GroundTextures(t, "world10_ground");
    // Textures 264 and 265, followed by the water at 266 and the sky at 267, the numbers used by
    // the models above.
    t.Texture(kGround, "world11_ground1315.png");
    t.Texture(kGround, "world11_ground1415.png");
    t.Texture(kGround, "world10_water.png");
    t.Texture(kSky, "sky3.png");
    return t;
}

TableStore BuildMode5() {
    TableStore t;
    // There are no landmarks, so cells start at model 0. The 64 textures repeat twice in each
    // direction: row 9, column 10 uses 8 * 1 + 2 = 10, the same as row 1, column 2.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) t.Model(kGround, "Ground.tmb", {static_cast<int16_t>(8 * (r % 8) + (c % 8))});
    // Model 256, the sky slot of mode 5, with texture 64 right after the ground textures.
    t.Model(kSky, "Sky.tmb.gz", {64});
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            char name[32];
            std::snprintf(name, sizeof name, "snake_ground%d%d.png", r, c);
            t.Texture("snake/ground/", t.Name(name));
        }
    t.Texture(kSky, "sky1.png");
    return t;
}

}  // namespace

// The stores are never destroyed: the world-map scene, a global made before them, still
// walks their model entries when it is destroyed at exit.
const WorldTableSet& WorldMapFirstWorld() {
    // The first call can come from the scene's constructor during static initialisation; a local
    // static is ready whenever it is first asked for.
    static TableStore& store = *new TableStore(BuildFirst());
    static const WorldTableSet& set = store.Finish(kFirstObjects, kFirstReplacements);
    return set;
}

const WorldTableSet& WorldMapSecondWorld() {
    static TableStore& store = *new TableStore(BuildSecond());
    static const WorldTableSet& set = store.Finish(kSecondObjects, kSecondReplacements);
    return set;
}

const WorldTableSet& WorldMapMode5Set() {
    static TableStore& store = *new TableStore(BuildMode5());
    // With null rows, the landmark and replacement loops in the scene stop at once.
    static const WorldTableSet& set = store.Finish(nullptr, nullptr);
    return set;
}
