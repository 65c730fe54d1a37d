// The rail ride of the world map: the track streamed into rings of 64 positions, the
// commands of its records, and the depth segments and trackside objects that the rail
// drawer reads every ride frame.
#pragma once

#include <cstdint>

inline constexpr uint32_t kWmRailCurveBlocks = 37;
inline constexpr uint32_t kWmRailCurveBlockBytes = 32;
inline constexpr uint32_t kWmRailKinds = 20;
inline constexpr uint32_t kWmRailKindRecordBytes = 48;  // 12 entries: x, y, sprite id
inline constexpr uint32_t kWmRailRecordBytes = 5;
inline constexpr uint32_t kWmRailSegments = 23;
inline constexpr uint32_t kWmRailObjects = 64;

// Rings in work RAM (position p is byte p of a ring).
inline constexpr uint32_t kWmRailElevationRing = 0x02010B38;
inline constexpr uint32_t kWmRailViewHeightRing = 0x02010B78;
inline constexpr uint32_t kWmRailBendRing = 0x02010BB8;
inline constexpr uint32_t kWmRailBendProfile = 0x02010BF8;  // 32 bytes, not a ring
inline constexpr uint32_t kWmRailKindRing = 0x02010C18;
// Formation pairs of the ride's battles in the ROM image, 4 bytes a group.
inline constexpr uint32_t kWmRailFormationGroups = 0x087FF88E;

struct WmRailSegmentRecord {
    uint32_t scale;  // 8 fraction bits
    uint16_t railX, railY;  // rail y 0: no rail point
    uint16_t centreX, centreY;
};

struct WmRailObjectRecord {
    uint32_t scale;
    uint16_t x, y;
    uint8_t picture;  // 1-15; 0: entry not in use
    uint8_t segment;
};

extern "C" {
extern WmRailSegmentRecord WmRailSegment[kWmRailSegments];
extern WmRailObjectRecord WmRailObject[kWmRailObjects];
// Counts ride frames; never reset, so its low two bits run on from ride to ride.
extern uint32_t WmRailFrameCounter;

// Registers the ride's data: 37 curve blocks of 32 bytes (the depth tables kept in
// blocks 26 and 27 are the program's own and replace those bytes), 20 kind records of 48
// bytes and the track, `trackBytes` bytes of 5-byte records. Checks the block numbers of
// every record, the kinds in the kind blocks, that every skip lands inside the track and
// that a record ends the ride (records may follow it; a record read past the track ends
// the ride too). Answers 1, or 0 (the old data kept).
int WmRegisterRailRide(const uint8_t* curveBlocks, const uint8_t* kindRecords, const uint8_t* track,
                       uint32_t trackBytes);
// Forgets the registered ride: the rows the program carries itself are back.
void WmForgetRailRide();

void WmLoadRailTrackRecord();
void WmUpdateRailRide();
}
