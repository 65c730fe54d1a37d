// The flight-type views: the flight view's set-up, the shared loop (script start, horizon,
// battles before ways out, special landing areas, endings by view kind, focus), the riding
// and small-map views' set-ups, and the landing scenes. Runs through WmRunWorldMap with the
// real travel and object updates; the tests plant from the steering hook and frame hook.
#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/held_keys.h"
#include "support/touch_overlay.h"
#include "app/frame.h"
#include "bridges/ui_bridges.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/settings.h"
#include "native/random_table.h"
#include "platform/audio_device.h"
#include "sound/sound_bridge.h"
#include "sound/sound_system.h"
#include "worldmap_view_test_support.h"
#include "support/test_paths.h"
#include "support/battle_set_ups.h"
#include "support/one_song_bank.h"

namespace worldmap_flight_views_test {

namespace {

using namespace wmtest;

constexpr uint32_t kWorldFlagE4 = 0x02001EBC;  // world flag 0xE4: bit 4
constexpr uint32_t kPortFlags8 = 0x02039251;   // port flag 8: bit 0

class FlightViewTest : public WorldMapViewTest {
protected:
    // Enters the world map in the flight view of map `map` and answers what it left.
    int EnterFlight(uint8_t map = 0) {
        W16(kDestination, map);
        W8(kVehicle, 1);
        return WmRunWorldMap(0);
    }
};

// ---- the flight view's set-up ---------------------------------------------------------------

TEST_F(FlightViewTest, MusicByWorldMapAndFlags) {
    struct Case {
        uint8_t map, flags440, flags456, current;
        uint8_t posted, currentAfter;
    } const cases[] = {
        {0, 0x00, 0x00, 0x11, 0x35, 0x35},
        {0, 0x01, 0x00, 0x11, 0x35, 0x35},
        {1, 0x00, 0x00, 0x11, 0x4C, 0x4C},
        {1, 0x01, 0x00, 0x11, 0x4C, 0x4C},
        {1, 0x00, 0x10, 0x22, 0x22, 0x22},  // flag 460 posts the music playing again
    };
    g_travel = LeaveAtOnce;
    for (const Case& c : cases) {
        Reset();
        W8(kFlags440, c.flags440);
        W8(kFlags456, c.flags456);
        W8(kCurrentMusic, c.current);
        W8(0x02001305, 0);
        EXPECT_EQ(EnterFlight(c.map), 0);
        EXPECT_EQ(R8(0x02001305), c.posted) << "the bridge's music, map " << +c.map;
        EXPECT_EQ(R8(0x02001302), 0xFF);
        EXPECT_EQ(R8(kCurrentMusic), c.currentAfter);
    }
}

// With a one-song bank in a data folder, the flight view's music plays through the bridge.
TEST_F(FlightViewTest, TheMusicPlaysOnTheSoundBridge) {
    OneSongBank bank(0x35, "wmmusic");
    ASSERT_TRUE(bank.Ready());

    bool playing = false;
    g_travel = [&](int) {
        playing = SndIsSoundPlaying(0x35);
        W8(kExitRequest, 0xFF);
    };
    EXPECT_EQ(EnterFlight(0), 0);
    EXPECT_TRUE(playing);
}

// Byte i of the tile buffer once sent to VRAM word 0x6000, which the views' object window
// lays into the sprite tiles, 256 words a row, one row per KB.
uint8_t TileBufferSent(uint32_t i) {
    const uint32_t word = i >> 1;
    return R8(0x06010000 + (word >> 8) * 1024 + (word & 0xFF) * 2 + (i & 1));
}

// Each packed block of the pointer table lands where its step puts it: b as the doubled
// tile rows, c-f in the tile buffer sent to VRAM, g as the metatiles, h as the map. Set
// bits 2 and 3 keep the map and the tile block once and are cleared.
TEST_F(FlightViewTest, TheEightDecompressionsAndTheirSkipBits) {
    const uint32_t base = 0x08100000;
    struct Step {
        uint32_t entry;
        uint8_t fill;
    } const steps[] = {{0, 0xA1}, {1, 0xB1}, {20, 0xC1}, {25, 0xD1}, {24, 0xE1}, {21, 0xF1}, {8, 0x61}, {10, 0x71}};
    for (size_t i = 0; i < std::size(steps); ++i)
        PlantGraphicsEntry(steps[i].entry, base + 0x1000 * i, Filled(64, steps[i].fill));
    g_travel = LeaveAtOnce;
    EXPECT_EQ(EnterFlight(1), 0);
    EXPECT_EQ(R8(0x0600C000 + 64), 0x81) << "a, expanded to a pixel a byte";
    EXPECT_EQ(R8(0x0600C000 + 65), 0x8A);
    EXPECT_EQ(R8(0x06009000), 0xB1) << "b, doubled into the affine tile rows";
    EXPECT_EQ(R8(0x06009000 + 32), 0xB1);
    EXPECT_EQ(TileBufferSent(0), 0xC1) << "c, d, e, f in the tile buffer sent to VRAM";
    EXPECT_EQ(TileBufferSent(0x800), 0xD1);
    EXPECT_EQ(TileBufferSent(0x2000), 0xE1);
    EXPECT_EQ(TileBufferSent(0x2800), 0xF1);
    EXPECT_EQ(R8(kMetatiles), 0x61);
    EXPECT_EQ(R8(kMapData + 0x20), 0x71);

    Reset();
    W8(kMetatiles, 0x5A);
    W8(kMapData + 0x20, 0x5B);
    W8(kState, 0x0C);
    EXPECT_EQ(EnterFlight(1), 0);
    EXPECT_EQ(R8(kMetatiles), 0x5A);
    EXPECT_EQ(R8(kMapData + 0x20), 0x5B);
    EXPECT_EQ(R8(kState) & 0x0C, 0);
    EXPECT_EQ(TileBufferSent(0x2800), 0xF1) << "the other steps ran";
}

TEST_F(FlightViewTest, FourRandomSpotsShareTableBytes) {
    W8(0x02001F6D, 0xFE);
    uint16_t spots[8] = {};
    g_travel = [&](int) {  // the spots lie in the work block, which the field gets back
        for (uint32_t i = 0; i < 8; ++i) spots[i] = R16(0x02000B00 + 2 * i);
        W8(kExitRequest, 0xFF);
    };
    EXPECT_EQ(EnterFlight(0), 0);
    EXPECT_EQ(R8(0x02001F6D), 0x01);
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(spots[2 * k], RandomTable[(1 + k) & 0xFF] & 0x3F) << k;
        EXPECT_EQ(spots[2 * k + 1], RandomTable[(2 + k) & 0xFF] >> 2) << k;
    }
}

// ---- the common start and the loop ------------------------------------------------------------

TEST_F(FlightViewTest, ThePendingScriptStartsAtTheCommonStart) {
    struct Case {
        uint8_t script[3];
        uint8_t bank, flags;
    } const cases[] = {
        {{0x00, 0x00, 0x00}, 0x00, 0x00},
        {{0x2E, 0x00, 0xFA}, 0xFA, 0x01},
        {{0x10, 0x20, 0x05}, 0x85, 0x41},
    };
    for (const Case& c : cases) {
        Reset();
        for (int i = 0; i < 3; ++i) W8(kPendingScript + i, c.script[i]);
        uint8_t pointer[3] = {}, flags = 0;
        // Read at the fade-in's first frame, before the travel update runs the script;
        // the script is then stopped so that the steering leaves at once.
        g_onFrame = [&] {
            if (g_frames != 1) return;
            for (int i = 0; i < 3; ++i) pointer[i] = R8(kScriptPointer + i);
            flags = R8(kScriptFlags);
            W8(kScriptFlags, 0);
        };
        g_travel = LeaveAtOnce;
        EXPECT_EQ(EnterFlight(0), 0);
        EXPECT_EQ(pointer[0], c.script[0]);
        EXPECT_EQ(pointer[1], c.script[1]);
        EXPECT_EQ(pointer[2], c.bank);
        EXPECT_EQ(flags, c.flags);
    }
}

TEST_F(FlightViewTest, TheStartValuesAndTheHorizonComplement) {
    struct Case {
        uint16_t shift, base, lines;
    } const cases[] = {{0xFFFC, 0x70, 0x71}, {0x0004, 0x70, 0x72}, {0x0000, 0x00, 0x00}};
    for (const Case& c : cases) {
        Reset();
        uint16_t lines = 0xFFFF;
        bool startValues = false;
        g_travel = [&](int call) {
            if (call == 1) {
                startValues = R16(0x0200008B) == 0xA000 && R16(0x02000091) == 0xA000 && R16(0x0200008D) == 0 &&
                              R16(0x0200008F) == 0xFF00 && R8(kTarget) == 15 && R16(0x02000093) == 0x20;
                W16(kHorizonShift, c.shift);
                W16(kHorizonBase, c.base);
                // The travel update keeps its bank and pitch (the horizon's shift and base).
                W8(kViewFlags, R8(kViewFlags) | 0x18);
            } else {
                lines = R16(kHorizonLines);
                W8(kExitRequest, 0xFF);
            }
        };
        EXPECT_EQ(EnterFlight(0), 0);
        EXPECT_TRUE(startValues);
        EXPECT_EQ(lines, c.lines) << std::hex << c.shift;
    }
}

// The brightness rises one step a frame from 0 after the fade-in.
TEST_F(FlightViewTest, TheFadeInRisesOneStepAFrame) {
    std::vector<uint8_t> seen;
    g_travel = [&](int call) {
        seen.push_back(R8(kBrightness));
        if (call == 17) W8(kExitRequest, 0xFF);
    };
    EXPECT_EQ(EnterFlight(0), 0);
    for (int i = 0; i < 17; ++i) EXPECT_EQ(seen[i], std::min(i, 15)) << i;
    EXPECT_EQ(R8(kInidisp), 0x80);
}

TEST_F(FlightViewTest, ABattleGoesBeforeAWayOutAndTheViewResumesFromTheSavedZeroPage) {
    uint16_t headingAfter = 0;
    uint8_t brightnessAfter = 0xFF;
    g_travel = [&](int call) {
        if (call == 1) {
            W16(kHeading, 123);
            W8(kState, R8(kState) | 0x02);
            W8(kExitRequest, 0xFF);
        } else {
            headingAfter = R16(kHeading);
            brightnessAfter = R8(kBrightness);
            W8(kExitRequest, 0xFF);
        }
    };
    W8(kBlockByte, 0x55);
    EXPECT_EQ(EnterFlight(0), 0);
    EXPECT_EQ(battletrace::BattleSetUps(), 1);
    EXPECT_EQ(g_travelCalls, 2) << "the exit of the battle's frame was not taken";
    EXPECT_EQ(headingAfter, 123) << "the zero page came back and no start values were taken";
    EXPECT_EQ(R8(kState) & 0x02, 0);
    EXPECT_EQ(R8(kBlockByte), 0x55);
    EXPECT_EQ(R8(kSavedBlockByte), 0x55) << "the field's block was not saved over";
}

TEST_F(FlightViewTest, SpecialLandingAreasOnlyWhileARequestRuns) {
    struct Case {
        uint8_t worldFlag, portFlag;
        uint16_t x, y;
        uint8_t request;       // planted at the first update
        uint16_t destination;  // after leaving
        uint8_t vehicle;
        bool ground;           // the landing went on to the ground view
    } const cases[] = {
        {0x10, 0, 0x320, 0x060, 0x01, 0xE3, 0x80, false},
        {0x00, 0, 0x320, 0x060, 0x01, 0x00, 0x00, true},   // flag clear: an ordinary landing
        {0x10, 0, 0x360, 0x060, 0x01, 0x00, 0x00, true},   // just outside
        {0x00, 1, 0xE60, 0x850, 0x01, 0xE5, 0x80, false},
        {0x10, 0, 0x320, 0x060, 0x00, 0x01, 0x01, false},  // flying over: nothing
    };
    for (const Case& c : cases) {
        Reset();
        W8(kWorldFlagE4, c.worldFlag);
        W8(kPortFlags8, c.portFlag);
        g_travel = [&c](int call) {
            W16(kPositionX, c.x);
            W16(kPositionY, c.y);
            if (call == 1) W8(kExitRequest, c.request);
            if (call == 2 && c.ground) W8(kExitRequest, 0x04);  // touched down outside the areas
            if (call == 3 && c.request == 0) {
                W16(kExitMap, 0x0001);
                W8(kExitVehicle, 0x01);
                W8(kExitRequest, 0xFF);
            }
        };
        EXPECT_EQ(EnterFlight(0), 0);
        EXPECT_EQ(g_groundSeen, c.ground) << std::hex << c.x;
        if (!c.ground) {
            EXPECT_EQ(R16(kDestination), c.destination) << std::hex << c.x;
            EXPECT_EQ(R8(kVehicle), c.vehicle);
        }
        if (c.destination >= 3) {
            EXPECT_EQ(R16(0x02001F69), c.destination) << "the special exit map";
            EXPECT_EQ(R8(kPendingScript + 2), 0xFA) << "no script";
            EXPECT_EQ(R8(kFacing), 2) << "the fade-out scene ran";
        }
    }
}

TEST_F(FlightViewTest, EndingsByViewKind) {
    struct Case {
        uint16_t destination;
        uint8_t vehicle, request;
        bool fadeOutScene, eventScene;
    } const cases[] = {
        {0, 1, 0xFF, false, false},  // ending A: the flight fade only
        {2, 1, 0xFF, false, false},
        {0, 1, 0x04, true, false},   // ending B in the flight and small-map views
        {2, 1, 0x04, true, false},
        {0, 2, 0x04, false, true},   // ending B in the riding view: its own scene
        {0, 2, 0xFF, false, false},
    };
    for (const Case& c : cases) {
        Reset();
        W16(kDestination, c.destination);
        W8(kVehicle, c.vehicle);
        W8(kFacing, 0x80);  // kept as it is (its bit 7 goes) unless the fade-out scene sets 2
        bool eventScene = false;
        g_onFrame = [&] {
            if (R8(kScene) != 10) return;
            eventScene = true;
            W8(kScene, 11);  // the scene's objects end it at once
        };
        uint8_t stateAtGround = 0;
        g_ground = [&](int) {
            stateAtGround = StateHandedToGround();
            W8(kExitRequest, 0xFF);
        };
        PlantMapAndTileBlocks();
        // A landing on the small map opens it again: that visit leaves.
        g_travel = [&c](int call) {
            if (call == 1) MarkMapAndTiles();
            W8(kExitRequest, call == 1 ? c.request : 0xFF);
        };
        EXPECT_EQ(WmRunWorldMap(0), 0);
        EXPECT_EQ(R8(kFacing) == 2, c.fadeOutScene) << c.destination << " " << +c.vehicle << " " << +c.request;
        EXPECT_EQ(eventScene, c.eventScene) << c.destination << " " << +c.vehicle << " " << +c.request;
        if (c.request == 0x04) {
            // What the entry hands the ground view (the small map opens again).
            const uint8_t state = g_groundViews != 0 ? stateAtGround : R8(kState);
            EXPECT_EQ(g_groundViews, c.destination == 2 ? 0 : 1);
            EXPECT_EQ(state & 0x0C, c.destination == 2 ? 0 : 0x0C)
                << "the small map's set-up spends the keep bits when it opens again";
            // The arrival bit goes to the riding scene, or to the take-off camera of the
            // small map opened again; the ground view gets it otherwise.
            EXPECT_EQ(state & 0x10, (c.eventScene || c.destination == 2) ? 0 : 0x10);
        }
    }
}

TEST_F(FlightViewTest, WithoutFocusTheLoopWaitsForEventsBeforeAnyWork) {
    static int waits;
    waits = 0;
    WmSetFocusWait([] {
        if (++waits == 3) AppFocusState = kAppFocusRegained;
    });
    int framesAtLoss = 0, framesAfter = 0;
    g_travel = [&](int call) {
        if (call == 1) {
            AppFocusState = kAppFocusLost;
            framesAtLoss = g_frames;
        } else {
            framesAfter = g_frames;
            W8(kExitRequest, 0xFF);
        }
    };
    EXPECT_EQ(EnterFlight(0), 0);
    AppFocusState = kAppFocusHeld;
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(g_travelCalls, 2);
    EXPECT_EQ(framesAfter, framesAtLoss + 1) << "no frame ran while the focus was away";
}

// ---- the riding view ----------------------------------------------------------------------------

class RidingViewTest : public WorldMapViewTest {
protected:
    int EnterRiding(uint16_t destination = 0) {
        W16(kDestination, destination);
        W8(kVehicle, 2);
        return WmRunWorldMap(0);
    }
};

TEST_F(RidingViewTest, TheEntryHeadingStaysWithinATurn) {
    const uint16_t expected[4] = {0, 180, 0, 180};
    for (uint16_t d = 0; d < 4; ++d) {
        Reset();
        uint16_t heading = 0xFFFF, altitude = 0xFFFF;
        g_travel = [&](int) {
            heading = R16(kHeading);
            altitude = R16(kAltitude);
            W8(kExitRequest, 0xFF);
        };
        W16(kPresetAltitude, 0x4444);
        EXPECT_EQ(EnterRiding(static_cast<uint16_t>(d << 13)), 0);
        EXPECT_EQ(heading, expected[d]) << d;
        EXPECT_EQ(altitude, 0);
        EXPECT_EQ(R16(kPresetHeading), 0);
        EXPECT_EQ(R8(kViewKind), 2);
    }
}

TEST_F(RidingViewTest, PositionLeaderSpriteAndPalette) {
    touchoverlay::Overlay overlay;
    OpenWatchedHint();  // the overlay's fixture forgot the one opened before
    W16(kWorldPosition, 0x3412);
    W8(kLeaderGraphics, 0x11);
    W8(kLeaderPalette, 0x07);
    for (uint32_t i = 0; i < 0x40; ++i) {
        RomImageSandbox::At(0x08760180 + i) = static_cast<uint8_t>(0x80 + i);         // the marked sheet 0
        RomImageSandbox::At(0x08760180 + 0xC0 + i) = static_cast<uint8_t>(0xC0 + i);
    }
    for (uint32_t i = 0; i < 32; ++i) RomImageSandbox::At(0x086FD8E6 + 64 + i) = static_cast<uint8_t>(0x20 + i);
    uint16_t x = 0, y = 0;
    int hintWhileRiding = -1, compassWhileRiding = -1;
    g_travel = [&](int) {
        x = R16(kPositionX);
        y = R16(kPositionY);
        hintWhileRiding = UiNaviHintGetState();
        compassWhileRiding = overlay.Live(touchoverlay::kCompassRow) ? 1 : 0;
        W8(kExitRequest, 0xFF);
    };
    EXPECT_EQ(EnterRiding(), 0);
    EXPECT_EQ(x, 0x128);
    EXPECT_EQ(y, 0x348);
    EXPECT_EQ(R8(kLeaderGraphics), 0);
    EXPECT_EQ(R8(kLeaderPalette), 2);
    // Sprite tiles land in object VRAM: VRAM words 0x6AC0 and 0x6BC0 are offsets 0x1580 and
    // 0x1780 in the object window that starts at word 0x6000.
    auto objectByte = [](uint32_t offset) { return R8(0x06010000 + ((offset & 0xFE00) * 2 | (offset & 0x1FF))); };
    for (uint32_t i = 0; i < 0x40; ++i) {
        EXPECT_EQ(objectByte(0x1580 + i), 0x80 + i) << i;
        EXPECT_EQ(objectByte(0x1780 + i), 0xC0 + i) << i;
    }
    for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(R8(0x0200E140 + i), 0x20 + i) << "palette row 2";
    // The overlays the view opens: the compass and the hint are up while the ride steers.
    EXPECT_EQ(hintWhileRiding, 1);
    EXPECT_EQ(compassWhileRiding, 1);
    UiFieldCompassClose();
}

// Riding, the blow icon's input mode reaches the key step: cancel held on the keyboard
// is the world map's action (the ride ends), and the directions but down go through.
TEST_F(RidingViewTest, CancelOnTheKeyboardIsTheRidesAction) {
    KeyMapStore* store = AppGetKeyMapStore();
    store->AddRecord(kKeyboardRecordName, kKeyMapKindKeyboard);
    for (int slot = 0; slot < kInputSlotCount; ++slot) store->SetKeyPair(kKeyboardRecordName, slot, -1, -1, false);
    store->SetKeyPair(kKeyboardRecordName, 1, SDL_SCANCODE_BACKSPACE, -1, false);  // cancel
    store->SetKeyPair(kKeyboardRecordName, 12, SDL_SCANCODE_DOWN, -1, false);
    AppResetControllerStates(InputDevicesGet());
    ASSERT_EQ(AppCreateInputObjects(), 1);
    AppSetConfirmStyle(2);
    AppSuppressInput(0);
    auto hold = [](std::initializer_list<SDL_Scancode> keys) {
        HoldKeys(keys);
        EmuMapWrite16(kKeyInputAddress, 0xFFFF);
        AppMapKeysToKeyRegister();
    };
    int action = -1, idle = -1;
    uint16_t keysWithDown = 0;
    g_travel = [&](int) {
        hold({});
        idle = AppIsWmActionHeld();
        hold({SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_DOWN});
        action = AppIsWmActionHeld();
        keysWithDown = EmuMapRead16(kKeyInputAddress);
        hold({});
        W8(kExitRequest, 0xFF);
    };
    EXPECT_EQ(EnterRiding(), 0);
    EXPECT_EQ(idle, 0);
    EXPECT_EQ(action, 1);
    EXPECT_EQ(keysWithDown & 0x80, 0x80) << "down is not passed on while riding";
    AppResetControllerStates(InputDevicesGet());
}

TEST_F(RidingViewTest, ASheetPastTheRomImageIsSheetZero) {
    for (uint32_t i = 0; i < 0x40; ++i) RomImageSandbox::At(0x08760180 + i) = static_cast<uint8_t>(0x40 + i);
    W8(kLeaderGraphics, 114);
    W8(0x02000000 + 0x14C0, 0xEE);  // where the game's pointer would have wrapped to
    g_travel = LeaveAtOnce;
    EXPECT_EQ(EnterRiding(), 0);
    EXPECT_EQ(R8(kLeaderGraphics), 0);
    EXPECT_EQ(R8(0x06010000 + 0x2980), 0x40);
    EXPECT_EQ(R8(0x06010000 + 0x2981), 0x41);

    Reset();
    W8(kLeaderGraphics, 113);  // the last sheet that fits
    g_travel = LeaveAtOnce;
    EXPECT_EQ(EnterRiding(), 0);
    EXPECT_EQ(R8(kLeaderGraphics), 113);
}

TEST_F(RidingViewTest, MusicFlags) {
    struct Case {
        uint8_t flags440, flags456, posted, current;
    } const cases[] = {{0x00, 0x00, 0x13, 0x13}, {0x09, 0x00, 0x19, 0x19}, {0x09, 0x10, 0x22, 0x22}};
    g_travel = LeaveAtOnce;
    for (const Case& c : cases) {
        Reset();
        W8(kFlags440, c.flags440);
        W8(kFlags456, c.flags456);
        W8(kCurrentMusic, 0x22);
        W8(0x02001305, 0);
        EXPECT_EQ(EnterRiding(), 0);
        EXPECT_EQ(R8(0x02001305), c.posted);
        EXPECT_EQ(R8(kCurrentMusic), c.current);
    }
}

// Back from a battle the ride resumes: the field's block stays kept, the zero page comes
// back with the ride's heading, and the picture fades in again.
TEST_F(RidingViewTest, AfterABattleTheRideResumesWithTheFieldsBlockKept) {
    W8(kBlockByte, 0x55);
    W16(kDestination, 0x2000);  // heading 180 at the first start
    uint16_t heading = 0;
    std::vector<uint8_t> brightness;
    g_travel = [&](int call) {
        if (call == 1) {
            W16(kHeading, 200);
            W8(kBlockByte, 0x77);
            W8(kState, R8(kState) | 0x02);
        } else {
            if (call == 2) heading = R16(kHeading);
            brightness.push_back(R8(kBrightness));
            if (call == 4) W8(kExitRequest, 0xFF);
        }
    };
    W8(kVehicle, 2);
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(battletrace::BattleSetUps(), 1);
    EXPECT_EQ(heading, 200);
    EXPECT_EQ(brightness, (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_EQ(R8(kBlockByte), 0x55) << "the field gets its own block back";
}

// ---- the small-map view ----------------------------------------------------------------------------

class SmallMapViewTest : public WorldMapViewTest {};

TEST_F(SmallMapViewTest, FreshAndResumedAfterABattle) {
    W16(kDestination, 2);
    W16(kWorldPosition, 0x3412);
    W8(kBlockByte, 0x55);
    W8(kState, 0x0C);  // left by a landing on this map
    uint16_t x1 = 0, x2 = 0;
    std::vector<uint8_t> brightness;
    g_travel = [&](int call) {
        if (call == 1) {
            x1 = R16(kPositionX);
            W16(kPositionX, 0x777);
            W8(kBlockByte, 0x77);
            W8(kState, R8(kState) | 0x02);
        } else {
            if (call == 2) x2 = R16(kPositionX);
            brightness.push_back(R8(kBrightness));
            if (call == 3) W8(kExitRequest, 0xFF);
        }
    };
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(x1, 0x120);
    EXPECT_EQ(x2, 0x777) << "resumed from the zero page saved at the battle";
    EXPECT_EQ(brightness, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(R8(kViewKind), 4);
    EXPECT_EQ(R8(0x03007131), 0x83);
    EXPECT_EQ(R8(kState) & 0x0C, 0) << "the keep bits are spent on the small map";
    EXPECT_EQ(R8(kBlockByte), 0x55);
    EXPECT_EQ(R8(0x02001305), 0x28);
    EXPECT_EQ(R8(kCurrentMusic), 0x28);
}

TEST_F(SmallMapViewTest, SilentWithFlag460AndItsVramCleared) {
    W16(kDestination, 2);
    W8(kFlags456, 0x10);
    W8(kCurrentMusic, 0x33);
    W8(kSoundCommand, 0x77);
    for (uint32_t i = 0; i < 16; ++i) {
        W8(0x06000000 + 2 * 0x5000 + i, 0xAB);
        W8(0x06000000 + 2 * 0x6FF8 + i, 0xAB);
        W8(0x06000000 + 2 * 0x4400 + i, 0xAB);
    }
    g_travel = LeaveAtOnce;
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(R8(kSoundCommand), 0x77) << "no sound command at all";
    EXPECT_EQ(R8(kCurrentMusic), 0x33);
    for (uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(R8(0x06000000 + 2 * 0x5000 + i), 0) << i;
        EXPECT_EQ(R8(0x06000000 + 2 * 0x6FF8 + i), 0) << i;
        EXPECT_EQ(R8(0x06000000 + 2 * 0x4400 + i), 0) << i;
    }
}

// ---- the landing scenes --------------------------------------------------------------------------

class LandingSceneTest : public WorldMapViewTest {};

TEST_F(LandingSceneTest, TheFadeOutSceneFollowsTheCurveBackToTheGround) {
    W8(kBrightness, 15);
    W8(kTarget, 15);
    std::vector<uint8_t> seen;
    g_onFrame = [&] { seen.push_back(R8(kBrightness)); };
    WmRunFlightFadeOutScene();
    // The first wait, 31 passes, one more frame.
    ASSERT_EQ(g_frames, 33);
    for (int pass = 1; pass <= 31; ++pass) EXPECT_EQ(seen[pass], pass <= 16 ? 15 : 15 - (pass - 16) + 1) << pass;
    EXPECT_EQ(R8(kBrightness), 0);
    EXPECT_EQ(R8(kInidisp), 0x80);
    EXPECT_EQ(R16(0x0200008B), 0x8FF2);
    EXPECT_EQ(R16(0x0200008D), 0x8FEE);
    EXPECT_EQ(R16(0x0200008F), 0xFFFF);
    EXPECT_EQ(R16(0x02000062), 0x00F2);
    EXPECT_EQ(R16(kHorizonBase), 0x00E0);
    EXPECT_EQ(R16(0x0200007D), 0x0080);
    EXPECT_EQ(R8(kFacing), 2);
    EXPECT_EQ(R8(0x020000F6), 2);
    EXPECT_EQ(R8(0x03007105), 7) << "whole-screen mode 7 once the horizon passed 0xE0";

    Reset();
    W8(kBrightness, 0);
    W8(kTarget, 0);
    WmRunFlightFadeOutScene();
    EXPECT_EQ(g_frames, 3) << "one pass at brightness 0";
    EXPECT_EQ(R16(0x0200008B), 0x3002);
}

TEST_F(LandingSceneTest, TheEventSceneEndsWhenTheObjectsSaySo) {
    struct Case {
        int endAt;       // object update that sets scene 11
        int fadeFrom;    // object update from which the scene word reads 60 (0: never)
        uint8_t brightness;
    } const cases[] = {{5, 0, 15}, {20, 3, 0}};
    for (const Case& c : cases) {
        Reset();
        W8(kBrightness, 15);
        W8(kTarget, 15);
        W8(kState, 0x5C);
        // The scene's first frame comes before its first object update; each frame after
        // ends a pass of its loop, whose object update the scene program has just run:
        // the hook answers for it, as the objects would leave the scene words.
        int calls = 0;
        bool started = false;
        g_onFrame = [&] {
            if (g_frames == 1) {
                started = R8(kScene) == 10 && R16(0x0200B660) == 0xB8 && R16(0x0200B66E) == 0x8000;
                return;
            }
            ++calls;
            if (c.fadeFrom && calls >= c.fadeFrom) W16(0x0200B66C, 60);
            W16(kScene, calls == c.endAt ? 11 : 10);
        };
        WmRunFlightEventScene();
        EXPECT_TRUE(started);
        EXPECT_EQ(calls, c.endAt);
        EXPECT_EQ(R8(kBrightness), c.brightness);
        EXPECT_EQ(R8(kState), 0x4C);
    }
}

TEST_F(LandingSceneTest, AnEventSceneTheObjectsNeverEndStopsAfterAMinute) {
    int calls = 0;
    g_onFrame = [&] {
        if (g_frames == 1) return;  // before the loop
        ++calls;
        W16(kScene, 10);  // the scene program never ends the scene
    };
    g_frameBudget = kWmEventSceneFrameLimit + 10;
    W8(kState, 0x10);
    WmRunFlightEventScene();
    EXPECT_EQ(calls, kWmEventSceneFrameLimit);
    EXPECT_EQ(R8(kState), 0);
}

}  // namespace

}  // namespace worldmap_flight_views_test
