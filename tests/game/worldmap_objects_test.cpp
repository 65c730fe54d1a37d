// The world map's object list, its special sprite slots and the objects of the travel
// and ground views (vehicle, mount, party, selector, script figure).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bridges/port_bridges.h"
#include "common/pending_call.h"
#include "game/field/field_regs.h"
#include "game/worldmap/world_travel.h"
#include "game/worldmap/worldmap_objects.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/field_buttons_screens.h"
#include "support/rom_image.h"
#include "wram/worldmap.h"

namespace worldmap_objects_test {

namespace {

uint16_t W(uint32_t a) { return EmuMapRead16(a); }
void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
uint8_t B(uint32_t a) { return EmuMapRead8(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }

const WmSpecialSpriteSlotRecord& Slot(int i) { return WmSpecialSpriteSlot[i]; }

class WorldMapObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRegisters_.assign(EmuRegisterFileHost(), EmuRegisterFileHost() + kEmuRegisterFileSize);
        saved_.assign(g_emuArena, g_emuArena + kEmuRomOffset);
        std::memset(g_emuArena, 0, kEmuRomOffset);
        EmuResetCpuState();  // register blocks (the divider), stack and flags
        std::memcpy(savedSlots_, WmSpecialSpriteSlot, sizeof savedSlots_);
        PendingReset();
        EmuResetStrayCounts();
        WmClearSpecialSpriteSlots();
        WmVehicleVariantFlag = 0;
        WmSpriteBackFlag = 0;
        WmSetPointProjector(nullptr);
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        std::memcpy(EmuRegisterFileHost(), savedRegisters_.data(), savedRegisters_.size());
        std::memcpy(WmSpecialSpriteSlot, savedSlots_, sizeof savedSlots_);
        WmPartySpriteIndex = WmObjectSpriteIndex = -1;
        WmVehicleVariantFlag = 0;
        WmSetPointProjector(nullptr);
        PendingReset();
        EXPECT_EQ(EmuStrayWriteCount(), 0u);
    }

    static void List(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        SetW(wram::wm::kWmObjectList, a);
        SetW(wram::wm::kWmObjectList + 2, b);
        SetW(wram::wm::kWmObjectList + 4, c);
        SetW(wram::wm::kWmObjectList + 6, d);
    }

    // Runs one type routine as the walker does and checks that it leaves the emulated
    // stack, the status flags and the data bank as it found them.
    static void RunType(uint32_t type) {
        EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
        EmuFlags = 1;
        EmuZeroSource = 5;
        const uint32_t stack = EmuStackPointer;
        emu::Put<16>(emu::kA, type * 2);
        emu::Put<16>(emu::kX, type * 2);
        WmRunObjectHandler();
        EXPECT_EQ(EmuStackPointer, stack) << "type " << type;
        EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E) << "type " << type;
        EXPECT_EQ(EmuFlags & 1, 1u) << "type " << type;
        EXPECT_NE(EmuZeroSource, 0u) << "type " << type;
    }

    std::vector<uint8_t> saved_, savedRegisters_;
    WmSpecialSpriteSlotRecord savedSlots_[8];
};

// ---- The object list -------------------------------------------------------------------

TEST_F(WorldMapObjectsTest, TheWalkRunsOccupiedSlotsInOrderAndRecordsTheLastType) {
    // Types 3 and 1 both place tracked sprites: the party first (slot 0), then the vehicle
    // at y 127, which is not 8 below the party's 128, so it goes in front of the party.
    List(0, 3, 0, 1);
    WmSpecialSpriteSlot[5] = {18, 0, 0, 0, 0, 0, 0, 0};  // emptied before any object runs
    const uint32_t stack = EmuStackPointer;
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    WmUpdateObjects();
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);
    EXPECT_EQ(EmuGetWorldMapPadState(), 1);
    EXPECT_EQ(WmObjectSpriteIndex, 0);
    EXPECT_EQ(WmPartySpriteIndex, 1);
    EXPECT_EQ(Slot(0).spriteId, 236 * 256 + 1);
    EXPECT_EQ(Slot(1).spriteId, 0xE600 + 0x28);  // the shadow takes the slot after the vehicle
    EXPECT_EQ(Slot(5).kind, -1);
    EXPECT_EQ(WmSpriteAutoClear, 1);

    // The other order: the vehicle is placed first and the party appended after it.
    List(0, 1, 0, 3);
    WmUpdateObjects();
    EXPECT_EQ(EmuGetWorldMapPadState(), 3);
    EXPECT_EQ(WmObjectSpriteIndex, 0);
    EXPECT_EQ(WmPartySpriteIndex, 2);
    EXPECT_EQ(Slot(2).spriteId >> 8, 0);  // the leader's sheet (0 here)
}

TEST_F(WorldMapObjectsTest, SlotValuesOutsideTheTypesRunNothingButAreRecorded) {
    struct Case {
        uint32_t slot;
        int recorded;
        bool selector;  // the left/right selector's type runs (and closes it)
    };
    const Case cases[] = {
        {0x8004, 4, true},  // bit 15 is lost in the doubling: the selector runs
        {26, 26, false},
        {25, 25, false},
        {0x7FFF, 0x7FFF, false},
    };
    fieldbuttons::Buttons buttons;
    for (const Case& c : cases) {
        UiLrSelectOpen();
        List(c.slot, 0, 0, 0);
        WmUpdateObjects();
        EXPECT_EQ(EmuGetWorldMapPadState(), c.recorded) << c.slot;
        EXPECT_EQ(buttons.Snake() == nullptr, c.selector) << c.slot;
    }
    // 0x8001 runs the real vehicle.
    List(0x8001, 0, 0, 0);
    WmUpdateObjects();
    EXPECT_EQ(EmuGetWorldMapPadState(), 1);
    EXPECT_EQ(Slot(0).spriteId >> 8, 236);
}

TEST_F(WorldMapObjectsTest, AnEmptyListStillEmptiesTheTableAndArmsTheClear) {
    List(0, 0, 0, 0);
    WmSpriteAutoClear = 0;
    WmSetSpecialSprite(3, 18, 1, 2, 3, 0.0f);
    WmPartySpriteIndex = 3;
    WmWalkObjectList(0);
    EXPECT_EQ(Slot(3).kind, -1);
    EXPECT_EQ(WmPartySpriteIndex, -1);
    EXPECT_EQ(WmSpriteAutoClear, 1);
    EXPECT_EQ(WmSpriteAutoClearArg, 0);
    // The vehicle hands the walk's argument on: with 0 its sprites survive the draw.
    List(1, 0, 0, 0);
    WmWalkObjectList(0);
    EXPECT_EQ(WmSpriteAutoClear, 0);
    WmUpdateObjects();
    EXPECT_EQ(WmSpriteAutoClear, 1);
}

// ---- Special sprite slots -------------------------------------------------------------

TEST_F(WorldMapObjectsTest, TrackedSpritesAreOrderedByYWithAMarginForTheFirstPlaced) {
    struct Case {
        bool partyFirst;
        int partyY, objectY;
        int partyIndex, objectIndex;
    };
    const Case cases[] = {
        {true, 128, 136, 1, 0},   // 128 + 8 < 136 is false: the object goes behind the party
        {true, 128, 137, 0, 1},   // appended after the party
        {false, 128, 120, 1, 0},  // object first at 120 <= 136: the party is appended
        {false, 111, 120, 0, 1},  // object at 120 > 111 + 8: the party goes behind it
    };
    for (const Case& c : cases) {
        WmClearSpecialSpriteSlots();
        if (c.partyFirst) {
            WmSetPartySprite(0, 0x0102, 10, c.partyY);
            WmSetObjectSprite(236, 3, 20, c.objectY, 0.0f);
        } else {
            WmSetObjectSprite(236, 3, 20, c.objectY, 0.0f);
            WmSetPartySprite(0, 0x0102, 10, c.partyY);
        }
        EXPECT_EQ(WmPartySpriteIndex, c.partyIndex) << c.partyY << "/" << c.objectY;
        EXPECT_EQ(WmObjectSpriteIndex, c.objectIndex) << c.partyY << "/" << c.objectY;
        EXPECT_EQ(Slot(c.partyIndex).spriteId, 0x0102);
        EXPECT_EQ(Slot(c.partyIndex).scale, 1.0f);
        EXPECT_EQ(Slot(c.objectIndex).spriteId, 236 * 256 + 3);
        EXPECT_EQ(Slot(c.objectIndex).kind, 18);
    }
    // Later placements in the frame rewrite in place, whatever their y; the party's
    // refresh keeps scale 0.
    WmSetObjectSprite(237, 4, 30, 0, 2.0f);
    WmSetPartySprite(0, 0x0203, 11, 250);
    EXPECT_EQ(Slot(1).spriteId, 237 * 256 + 4);
    EXPECT_EQ(Slot(1).scale, 2.0f);
    EXPECT_EQ(Slot(0).spriteId, 0x0203);
    EXPECT_EQ(Slot(0).scale, 0.0f);
}

TEST_F(WorldMapObjectsTest, SettersAddersAndInsertionsKeepTheTableInBounds) {
    EXPECT_EQ(WmSetSpecialSprite(8, 18, 1, 2, 3, 0.0f), 0);
    EXPECT_EQ(WmSetSpecialSprite(-1, 18, 1, 2, 3, 0.0f), 0);
    WmSpecialSpriteSlot[2].hasScreenPosition = 1;
    EXPECT_EQ(WmSetSpecialSprite(2, 5, 0x1234, -4, 7, 1.5f), 1);
    EXPECT_EQ(Slot(2).kind, 5);
    EXPECT_EQ(Slot(2).hasScreenPosition, 0);

    // The adder takes the lowest empty slot and refuses a full table.
    EXPECT_EQ(WmAddSpecialSprite(18, 1, 0, 0, 0.0f), 0);
    EXPECT_EQ(WmAddSpecialSprite(18, 2, 0, 0, 0.0f), 1);
    EXPECT_EQ(WmAddSpecialSprite(18, 3, 0, 0, 0.0f), 3);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(WmAddSpecialSprite(18, i, 0, 0, 0.0f), i);
    EXPECT_EQ(WmAddSpecialSprite(18, 99, 0, 0, 0.0f), -1);

    // Insertion into a full table: 3-6 move to 4-7, the old 7 is gone, a tracked 7
    // becomes 8 and is no longer refreshed in place.
    WmObjectSpriteIndex = 7;
    WmPartySpriteIndex = 2;
    for (int i = 0; i < 8; ++i) WmSpecialSpriteSlot[i].spriteId = 100 + i;
    WmSpecialSpriteSlot[3].hasScreenPosition = 1;
    WmSpecialSpriteSlot[3].screenX = 9.5f;
    EXPECT_EQ(WmInsertSpecialSprite(3, 18, 555, 1, 2, 0.0f), 3);
    const int expected[8] = {100, 101, 102, 555, 103, 104, 105, 106};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Slot(i).spriteId, expected[i]) << i;
    EXPECT_EQ(Slot(4).hasScreenPosition, 1);  // moved whole
    EXPECT_EQ(Slot(4).screenX, 9.5f);
    EXPECT_EQ(WmObjectSpriteIndex, 8);
    EXPECT_EQ(WmPartySpriteIndex, 2);
    WmSetObjectSprite(236, 1, 0, 0, 0.0f);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Slot(i).spriteId, expected[i]) << i;

    // A negative index is refused and changes nothing; an index of 8 or more only moves
    // the tracked indices at or above it.
    WmObjectSpriteIndex = -1;
    EXPECT_EQ(WmInsertSpecialSprite(-2, 18, 777, 0, 0, 0.0f), -1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Slot(i).spriteId, expected[i]) << i;
    EXPECT_EQ(WmPartySpriteIndex, 2);
    EXPECT_EQ(WmObjectSpriteIndex, -1);
    WmPartySpriteIndex = 9;
    EXPECT_EQ(WmInsertSpecialSprite(8, 18, 777, 0, 0, 0.0f), 8);
    EXPECT_EQ(WmPartySpriteIndex, 10);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Slot(i).spriteId, expected[i]) << i;
}

TEST_F(WorldMapObjectsTest, ObjectSpriteAtAScreenPositionKeepsItOnlyUnderItsConditions) {
    struct Case {
        float sx, sy, scale;
        int hasPosition;
        int x, y;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {12.7f, -3.9f, 0.5f, 1, 12, -3},
        {12.7f, 250.5f, 0.1f, 0, 12, 250},     // scale not above 0.1
        {12.7f, 1000.0f, 0.5f, 0, 12, 1000},   // screen y not inside +-1000
        {12.7f, -999.5f, 0.5f, 1, 12, -999},
        {3e9f, -3e9f, 0.5f, 0, 2147483520, -2147483520},  // held inside the integer range
        {nan, nan, 0.5f, 0, -32768, -32768},              // not a number: far off the screen
    };
    for (const Case& c : cases) {
        WmClearSpecialSpriteSlots();
        WmSetObjectSpriteAt(237, 5, c.sx, c.sy, c.scale);
        ASSERT_EQ(WmObjectSpriteIndex, 0);
        EXPECT_EQ(Slot(0).x, c.x) << c.sx;
        EXPECT_EQ(Slot(0).y, c.y) << c.sy;
        EXPECT_EQ(Slot(0).hasScreenPosition, c.hasPosition) << c.sy;
        if (c.hasPosition) {
            EXPECT_EQ(Slot(0).screenX, c.sx);
            EXPECT_EQ(Slot(0).screenY, c.sy);
        }
    }
    // Without a slot (table full) the position is not stored anywhere.
    WmClearSpecialSpriteSlots();
    for (int i = 0; i < 8; ++i) WmAddSpecialSprite(18, i, 0, 0, 0.0f);
    WmSetObjectSpriteAt(237, 5, 1.0f, 2.0f, 1.0f);
    EXPECT_EQ(WmObjectSpriteIndex, -1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Slot(i).hasScreenPosition, 0);
}

TEST_F(WorldMapObjectsTest, VehicleSheetFollowsTheVariantFlagAndTheWorld) {
    struct Case {
        int32_t flag;
        uint32_t world;
        int sheet;
    };
    for (const Case& c : {Case{0, 0, 236}, Case{1, 0, 238}, Case{0, 1, 238}, Case{0, 0x200, 236}, Case{0, 0x1FF, 238}}) {
        WmVehicleVariantFlag = c.flag;
        SetW(0x02001F64, c.world);
        EXPECT_EQ(WmSelectVehicleSheet(), c.sheet) << c.flag << " " << c.world;
    }
}

TEST_F(WorldMapObjectsTest, PartyWalkFrameAndPlacement) {
    struct Case {
        uint32_t facing, step, flags;
        uint32_t frame, staged, stageY;
    };
    const Case cases[] = {
        {0, 0, 0, 4, 0x26, 0x80},     {0, 1, 0, 5, 0x27, 0x80},    {1, 0, 0, 71, 0x29, 0x80},
        {1, 0, 0x10, 71, 0x2D, 0x80}, {1, 3, 0, 70, 0x29, 0x80},   {2, 2, 0, 1, 0x26, 0x80},
        {3, 3, 0x20, 6, 0x26, 0xF8},  {2, 1, 0x30, 2, 0x2B, 0xF8},  // frame 2 is lifted
        {4, 0, 0, 0, 0x26, 0x80},     // past the table: frame 0
    };
    SetB(0x020011FB, 0x12);
    for (const Case& c : cases) {
        WmClearSpecialSpriteSlots();
        SetB(0x020000F6, c.facing);
        SetB(0x0200B650, c.step);
        SetB(0x020000E7, c.flags);
        SetW(0x0200B5D2, 0x1200);
        WmUpdatePartyWalkFrame();
        EXPECT_EQ(B(0x020000F7), c.frame) << c.facing << "/" << c.step;
        EXPECT_EQ(B(0x02000060), c.staged - ((c.flags & 0x10) ? 4 : 0)) << c.facing << "/" << c.step;
        EXPECT_EQ(B(0x0200B5D0), c.staged) << c.facing << "/" << c.step;
        EXPECT_EQ(W(0x0200B5D2), 0x1280);  // only the low byte is written
        EXPECT_EQ(B(0x0200B5D4), c.stageY);
        EXPECT_EQ(WmPartySpriteIndex, 0);
        EXPECT_EQ(Slot(0).spriteId, static_cast<int>(0x1200 + c.frame));
        EXPECT_EQ(Slot(0).x, 0x1280);
        EXPECT_EQ(Slot(0).y, static_cast<int>(c.stageY));
    }
    // Frames 64-127 are mirrored (two steps on), some raised (one step on).
    SetB(0x020000E7, 0);
    const uint32_t staged[][2] = {{63, 0x26}, {64, 0x29}, {67, 0x28}, {127, 0x29}, {128, 0x26}};
    for (const auto& f : staged) {
        WmClearSpecialSpriteSlots();
        SetB(0x020000F7, f[0]);
        WmPlacePartySprite();
        EXPECT_EQ(B(0x0200B5D0), f[1]) << f[0];
    }
}

// ---- The flying vehicle -----------------------------------------------------------------

TEST_F(WorldMapObjectsTest, VehiclePoseFollowsTurnAndClimbAtTheirThresholds) {
    struct Case {
        uint32_t turn, climb, pose;
    };
    const Case cases[] = {
        {170, 0, 9},  {169, 0, 1},      {0xFF56, 0, 1},  {0xFF55, 0, 5}, {0, 170, 2},
        {0, 0xFF55, 3}, {0xFF00, 200, 6}, {0xFF00, 0xFF00, 7}, {300, 200, 10}, {300, 0xFF00, 11},
        {0x8000, 0, 9},  // 0x8000 - 170 counts as positive
    };
    const uint8_t poseFrames[16] = {0, 1, 7, 13, 0, 5, 11, 17, 0, 3, 9, 15, 0, 0, 0, 0};
    for (const Case& c : cases) {
        WmClearSpecialSpriteSlots();
        SetW(0x02000029, c.turn);
        SetW(0x0200002D, c.climb);
        SetB(0x0200B650, 4);  // even: the first frame of the pair
        SetB(0x0200B652, 3);
        RunType(1);
        EXPECT_EQ(B(0x0200B5D0), poseFrames[c.pose]) << c.turn << "/" << c.climb;
        EXPECT_EQ(Slot(0).spriteId, 236 * 256 + poseFrames[c.pose]);
    }
}

TEST_F(WorldMapObjectsTest, VehicleAnimatesAtAPeriodSetByTheSpeed) {
    struct Case {
        uint32_t speedHigh, period;
    };
    for (const Case& c : {Case{0, 5}, Case{8, 1}, Case{7, 1}, Case{4, 3}}) {
        SetW(0x02000026, c.speedHigh << 8);
        SetB(0x0200B650, 0);
        SetB(0x0200B652, 1);  // expires at the first run
        std::vector<uint32_t> frames;
        for (int i = 0; i < 12; ++i) {
            RunType(1);
            frames.push_back(B(0x0200B5D0));
        }
        EXPECT_EQ(B(0x0200B654), c.period);
        // Pose 1: frames 1 and 2 alternate, changing every `period` runs.
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(frames[i], 1u + ((i / c.period) % 2 == 0 ? 1u : 0u)) << "speed " << c.speedHigh << " run " << i;
    }
}

TEST_F(WorldMapObjectsTest, VehicleHeightShadowAndFigure) {
    // Altitude 0x7E: p = 0x27DE, y = 0x7F - 0x27 = 0x58.
    SetB(0x02000030, 0x7E);
    SetW(0x0200B5D2, 0x0100);
    RunType(1);
    EXPECT_EQ(B(0x0200B5D4), 0x58);
    EXPECT_EQ(W(0x0200B5D2), 0x0180);
    EXPECT_EQ(Slot(0).x, 0x180);
    EXPECT_EQ(Slot(0).y, 0x58);
    // The shadow tile: ((0x7E * 16 >> 8) & 0xFE) + 0x28 - 0 = 0x07 & 0xFE = 6 -> 0x2E.
    EXPECT_EQ(B(0x02006B3A), 0x2E);
    EXPECT_EQ(Slot(1).spriteId, 0xE600 + 0x2E);
    EXPECT_EQ(Slot(1).x, 0x74);
    EXPECT_EQ(Slot(1).y, 0xAD);
    const uint8_t entries[8] = {0x74, 0xAD, 0x2E, 0x10, 0x7C, 0xAD, 0x2E, 0x50};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(B(0x02006B38 + i), entries[i]) << i;

    // Altitude 0 with terrain bits clear: tile 0x28; terrain bits 2 and 3 darken by 6.
    // Hidden: vehicle at 0xF0 and the shadow's y bytes 0xD5.
    SetB(0x02000030, 0);
    SetB(0x020000C2, 0x0C);
    SetB(0x020000E7, 0x20);
    WmClearSpecialSpriteSlots();
    WmSetPartySprite(0, 0x0101, 0, 100);  // the vehicle is appended after the party
    RunType(1);
    EXPECT_EQ(B(0x02006B3A), 0x28 - 6);
    EXPECT_EQ(B(0x0200B5D4), 0xF0);
    EXPECT_EQ(B(0x02006B39), 0xD5);
    EXPECT_EQ(B(0x02006B3D), 0xD5);
    EXPECT_EQ(WmObjectSpriteIndex, 1);
    EXPECT_EQ(Slot(2).spriteId, 0xE600 + 0x22);  // the shadow follows the vehicle's slot

    // The figure: step 0 shows nothing even when shown; steps advance every 4 runs.
    SetB(0x020000E8, 0x02);
    SetB(0x02000085, 0x30);
    SetB(0x0200B660, 0);
    SetB(0x0200B661, 2);
    SetB(0x0200B5E0, 0x77);
    RunType(1);
    EXPECT_EQ(B(0x0200B5E0), 0);
    EXPECT_EQ(B(0x0200B5E2), 0x98);
    EXPECT_EQ(B(0x0200B5E4), 0xCF);
    RunType(1);  // tick 4: step 1
    EXPECT_EQ(B(0x0200B660), 1);
    EXPECT_EQ(B(0x0200B5E0), 1 + 0x3E);
    SetB(0x02001EB6, 0x80);
    SetB(0x0200B660, 3);
    SetB(0x0200B661, 3);
    RunType(1);  // step 3 wraps to 0
    EXPECT_EQ(B(0x0200B660), 0);
    EXPECT_EQ(B(0x0200B5E2), 0x60);
    EXPECT_EQ(B(0x0200B5E0), 0);
    SetB(0x0200B660, 2);
    RunType(1);
    EXPECT_EQ(B(0x0200B5E0), 2 + 0x41);
    SetB(0x020000E8, 0);
    RunType(1);
    EXPECT_EQ(B(0x0200B5E0), 0);
}

// ---- The mount --------------------------------------------------------------------------

TEST_F(WorldMapObjectsTest, MountGroupsRestAndTiming) {
    struct GroupCase {
        uint32_t turn, group;
    };
    for (const GroupCase& c : {GroupCase{170, 6}, GroupCase{169, 0}, GroupCase{0xFF56, 0}, GroupCase{0xFF55, 12}}) {
        SetW(0x02000029, c.turn);
        SetW(0x02000026, 0x180);
        SetB(0x0200B650, 20);
        SetB(0x0200B652, 0);  // expires now
        RunType(2);
        EXPECT_EQ(W(0x0200005A), c.group) << c.turn;
        EXPECT_EQ(B(0x0200B654), 7u) << c.turn;  // turning: the speed term is 0
        EXPECT_EQ(B(0x0200B5D0), 21 + c.group) << c.turn;
    }

    // At rest: frame 37, the countdown keeps its value and is reloaded with the old value.
    SetW(0x02000029, 0);
    SetW(0x02000026, 0);
    SetB(0x0200B654, 3);
    SetB(0x0200B652, 9);
    SetW(0x0200B650, 0x1234);
    RunType(2);
    EXPECT_EQ(W(0x0200B650), 37);
    EXPECT_EQ(B(0x0200B5D0), 37);
    EXPECT_EQ(B(0x0200B652), 3);
    EXPECT_EQ(Slot(1).spriteId, 0xFE00 + 37);
    EXPECT_EQ(Slot(0).spriteId, 0xE600);
    EXPECT_EQ(Slot(0).x, 115);
    EXPECT_EQ(Slot(0).y, 175);
    EXPECT_EQ(Slot(1).x, 128);
    EXPECT_EQ(Slot(1).y, 165);

    // Leaving rest: 37 becomes 19 at the first expiry. Speed 0x180 straight: reload 1,
    // a step every second frame; 0x200: reload 0xFF, a step every frame.
    struct SpeedCase {
        uint32_t speed, reload;
        std::vector<uint32_t> frames;
    };
    const SpeedCase speeds[] = {
        {0x180, 1, {19, 19, 20, 20, 21, 21, 22, 22, 23, 23, 24, 24, 19}},
        {0x200, 0xFF, {19, 20, 21, 22, 23, 24, 19, 20}},
        {0x3F, 7, {19, 19, 19, 19, 19, 19, 19, 19, 20}},
    };
    for (const SpeedCase& c : speeds) {
        SetW(0x02000026, c.speed);
        SetW(0x0200B650, 37);
        SetB(0x0200B652, 0);
        std::vector<uint32_t> frames;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            RunType(2);
            frames.push_back(B(0x0200B5D0));
        }
        EXPECT_EQ(B(0x0200B654), c.reload) << c.speed;
        EXPECT_EQ(frames, c.frames) << c.speed;
    }
}

// ---- The selector -----------------------------------------------------------------------

TEST_F(WorldMapObjectsTest, SelectorAnimatesWhileShownAndClosesOtherwise) {
    struct Case {
        uint32_t tick, step;
        uint32_t tickAfter, stepAfter;
    };
    fieldbuttons::Buttons buttons;
    UiLrSelectOpen();
    ASSERT_NE(buttons.Snake(), nullptr);
    SetB(0x020000E8, 0x02);
    for (const Case& c : {Case{0, 1, 1, 1}, Case{3, 1, 0, 2}, Case{3, 3, 0, 0}, Case{200, 2, 0, 3}}) {
        SetB(0x0200B661, c.tick);
        SetB(0x0200B660, c.step);
        RunType(4);
        EXPECT_EQ(B(0x0200B661), c.tickAfter) << c.tick;
        EXPECT_EQ(B(0x0200B660), c.stepAfter) << c.tick;
        ASSERT_NE(buttons.Snake(), nullptr) << "kept open";
        buttons.Frame();
        EXPECT_TRUE(buttons.Snake()->Visible()) << "shown for the frame";
        buttons.Frame();
        EXPECT_FALSE(buttons.Snake()->Visible()) << "one frame only";
    }
    SetB(0x020000E8, 0);
    SetB(0x0200B5E0, 5);
    SetB(0x0200B5E8, 6);
    RunType(4);
    EXPECT_EQ(buttons.Snake(), nullptr) << "closed";
    RunType(4);
    EXPECT_EQ(B(0x0200B5E0), 0);
    EXPECT_EQ(B(0x0200B5E8), 0);
}

// ---- The ground objects -----------------------------------------------------------------

// Answers the projection with fixed values and records its arguments.
struct Projection {
    static inline float args[3];
    static inline float nx = 0.25f, ny = -0.5f;
    static void Project(float x, float y, float z, float* sx, float* sy) {
        args[0] = x, args[1] = y, args[2] = z;
        *sx = nx;
        *sy = ny;
    }
};

TEST_F(WorldMapObjectsTest, ParkedVehicleIsPlacedThroughTheProjectionInSinglePrecision) {
    WmSetPointProjector(Projection::Project);
    SetB(0x02001F62, 33);
    SetB(0x02001F63, 7);
    struct Case {
        int height;
        int world;
        float nx, ny;
    };
    for (const Case& c : {Case{120, 0, 0.25f, -0.5f}, Case{100, 1, -0.3f, 0.7f}, Case{255, 0, 0.1f, 0.1f}}) {
        WmClearSpecialSpriteSlots();
        SetW(0x02001F64, c.world);
        Projection::nx = c.nx;
        Projection::ny = c.ny;
        WmPlaceParkedVehicle(70, c.height);
        const float e = static_cast<float>(120 - c.height);
        EXPECT_EQ(Projection::args[0], 33.0f * 6.0f);
        EXPECT_EQ(Projection::args[1], e * 0.8f);
        EXPECT_EQ(Projection::args[2], 42.0f);
        volatile float scale = 1.0f - c.ny * 0.2f;
        scale = scale + e * 0.01f;
        volatile float sx = c.nx * 240.0f;
        sx = sx - scale * 40.0f;
        sx = sx + 234.0f;
        volatile float sy = c.ny * -170.0f;
        sy = sy - scale * 64.0f;
        sy = sy + 183.0f;
        ASSERT_EQ(WmObjectSpriteIndex, 0);
        EXPECT_EQ(Slot(0).spriteId, (c.world ? 239 : 237) * 256 + 70);
        EXPECT_EQ(Slot(0).scale, scale);
        EXPECT_EQ(Slot(0).x, static_cast<int>(sx));
        EXPECT_EQ(Slot(0).y, static_cast<int>(sy));
        EXPECT_EQ(Slot(0).hasScreenPosition, scale > 0.1f ? 1 : 0);
        if (scale > 0.1f) {
            EXPECT_EQ(Slot(0).screenX, sx);
            EXPECT_EQ(Slot(0).screenY, sy);
        }
    }
}

TEST_F(WorldMapObjectsTest, GroundPartyPlacesTheParkedVehicleMarkerByDistance) {
    RomImageSandbox rom;
    WmSetPointProjector(Projection::Project);
    Projection::nx = 0.0f;
    Projection::ny = 0.0f;
    struct Case {
        int dy, dx;
        uint32_t world;
        bool shown;
        uint32_t frame, x, y;
    };
    // q for p and |dx|: ((p * ((dx & 0xFF) * 199)) >> 8) / 235.
    auto q = [](uint32_t p, uint32_t dx) {
        const uint32_t m1 = (dx & 0xFF) * 199;
        return (((p * (m1 & 0xFF)) >> 8) + p * (m1 >> 8)) / 235 & 0xFF;
    };
    const Case cases[] = {
        {-122, 0, 0, true, 69, 128, (0 - 8) & 0xFF},
        {85, 0, 0, true, 70, 128, 87 - 8},
        {-123, 0, 0, false, 0, 0, 0},
        {86, 0, 0, false, 0, 0, 0},
        {55, 0, 1, true, 101, 128, 235 - 8},
        {56, 0, 0, true, 69, 128, (0 - 8) & 0xFF},  // the last 30 entries drop back
        {55, -10, 0, true, 72, 128 - (10 + q(235, 10)), 227},
        {55, 20, 0, true, 72, 128 + 20 + q(235, 20), 227},
        {55, 150, 0, false, 0, 0, 0},  // 150 + q >= 190
    };
    for (const Case& c : cases) {
        WmClearSpecialSpriteSlots();
        SetB(0x02001EB7, 0x02);
        SetB(0x02001F62, 40);
        SetB(0x02001F63, 50);
        SetW(0x02000038, static_cast<uint32_t>(50 * 16 - c.dy) & 0xFFFF);
        SetW(0x02000034, static_cast<uint32_t>(40 * 16 - 8 - c.dx) & 0xFFFF);
        SetW(0x02001F64, c.world);
        SetB(0x0200B5D8, 0x55);
        SetB(0x0200B5DB, 0x66);
        RunType(3);
        if (!c.shown) {
            EXPECT_EQ(B(0x0200B5D8), 0) << c.dy << "/" << c.dx;
            EXPECT_EQ(B(0x0200B5DB), 0) << c.dy << "/" << c.dx;
            EXPECT_EQ(WmObjectSpriteIndex, -1) << c.dy << "/" << c.dx;
            continue;
        }
        EXPECT_EQ(B(0x0200B5D8), c.frame) << c.dy << "/" << c.dx;
        EXPECT_EQ(W(0x0200B5DA), c.x) << c.dy << "/" << c.dx;
        EXPECT_EQ(B(0x0200B5DC), c.y) << c.dy << "/" << c.dx;
        EXPECT_EQ(W(0x02000060), c.dx < 0 ? 0xFFFF : 0) << c.dx;
        EXPECT_EQ(W(0x02000064), c.world ? 29 : 0);
        ASSERT_NE(WmObjectSpriteIndex, -1) << c.dy << "/" << c.dx;
        EXPECT_EQ(Slot(WmObjectSpriteIndex).spriteId, (c.world ? 239 : 237) * 256 + static_cast<int>(c.frame));
    }
    // The perspective value of every row distance from -122 to 85.
    static constexpr uint8_t kPerspective[208] = {
        0,   1,   2,   3,   4,   4,   5,   6,   6,   7,   8,   9,   10,  10,  11,  12,   //
        12,  13,  14,  15,  16,  17,  18,  18,  19,  20,  21,  22,  22,  23,  24,  25,   //
        26,  26,  27,  28,  29,  30,  31,  32,  33,  34,  34,  35,  36,  37,  38,  39,   //
        40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,   //
        56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  69,  70,  71,  72,   //
        73,  74,  75,  76,  78,  79,  80,  81,  82,  84,  85,  86,  87,  88,  90,  91,   //
        92,  94,  95,  96,  97,  99,  100, 101, 102, 104, 105, 107, 108, 109, 111, 112,  //
        113, 115, 116, 118, 119, 120, 122, 124, 125, 126, 128, 129, 131, 133, 134, 136,  //
        137, 139, 140, 142, 144, 145, 147, 148, 150, 152, 154, 155, 157, 159, 160, 163,  //
        164, 166, 168, 169, 171, 173, 175, 177, 179, 181, 183, 184, 187, 189, 190, 193,  //
        195, 196, 199, 201, 203, 205, 207, 209, 211, 214, 216, 218, 220, 223, 226, 229,  //
        232, 235, 0,   0,   0,   0,   0,   0,   0,   0,   0,   86,  86,  86,  86,  86,   //
        0,   87,  87,  86,  86,  86,  0,   89,  88,  87,  86,  86,  0,   88,  87,  87,
    };
    SetW(0x02000034, 40 * 16 - 8);
    for (int dy = -122; dy <= 85; ++dy) {
        WmClearSpecialSpriteSlots();
        SetW(0x02000038, static_cast<uint32_t>(50 * 16 - dy) & 0xFFFF);
        RunType(3);
        EXPECT_EQ(W(0x02000058), static_cast<int>(kPerspective[dy + 122])) << "dy " << dy;
    }

    // Event flag 441 clear: no marker.
    SetB(0x02001EB7, 0xFD);
    SetW(0x02000038, 50 * 16);
    RunType(3);
    EXPECT_EQ(B(0x0200B5D8), 0);
}

TEST_F(WorldMapObjectsTest, GroundPartyWalksByItsStepAccumulatorAndLoadsItsPalette) {
    RomImageSandbox rom;
    for (uint32_t i = 0; i < 16; ++i) EmuMapWrite16(0x086FD8E6 + 96 + 2 * i, 0x1000 + i);
    SetB(0x020011FC, 0x0B);  // palette 3
    SetB(0x020000E7, 0x08);  // walking
    SetB(0x020000F3, 64);
    SetB(0x0200B652, 100);
    SetB(0x0200B650, 3);
    SetB(0x020000F6, 2);
    RunType(3);
    EXPECT_EQ(B(0x0200B652), 0);  // 164 >= 128: the step advances and the sum is dropped
    EXPECT_EQ(B(0x0200B650), 0);
    EXPECT_EQ(B(0x0200B653), 2);
    EXPECT_EQ(B(0x020000F7), 1);  // down, step 0
    EXPECT_EQ(WmPartySpriteIndex, 0);
    for (uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(W(0x0200E100 + 2 * i), 0x1000 + i);
        EXPECT_EQ(W(0x0200E180 + 2 * i), 0x1000 + i);
    }
    RunType(3);
    EXPECT_EQ(B(0x0200B652), 64);
    EXPECT_EQ(B(0x0200B650), 0);

    // Standing: the frame stays as it was.
    SetB(0x020000E7, 0);
    SetB(0x0200B653, 0);
    SetB(0x020000F7, 71);
    RunType(3);
    EXPECT_EQ(B(0x020000F7), 71);
    EXPECT_EQ(B(0x0200B653), 0);
    EXPECT_EQ(B(0x0200B5D0), 0x29);
}

TEST_F(WorldMapObjectsTest, ScriptFigureStepsBetweenTwoFramesOfItsFacing) {
    RomImageSandbox rom;
    for (uint32_t i = 0; i < 16; ++i) EmuMapWrite16(0x086FD8E6 + 128 + 2 * i, 0x2000 + i);
    SetB(0x020000F6, 3);
    SetB(0x0200B650, 1);
    SetB(0x020000F3, 0);
    RunType(5);
    EXPECT_EQ(B(0x0200B5D0), 62);
    EXPECT_EQ(Slot(0).spriteId, 0xEA3E);
    EXPECT_EQ(Slot(0).x, 0x80);
    EXPECT_EQ(Slot(0).y, 0x80);
    EXPECT_EQ(B(0x0200B653), 2);
    EXPECT_EQ(W(0x0200E100), 0x2000);
    EXPECT_EQ(W(0x0200E19E), 0x200F);
    SetB(0x020000F3, 128);
    RunType(5);
    EXPECT_EQ(B(0x0200B650), 0);
    EXPECT_EQ(Slot(0).spriteId, 0xEA3D);
}

}  // namespace

}  // namespace worldmap_objects_test
