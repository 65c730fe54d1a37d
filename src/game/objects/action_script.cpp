// The action-script commands of field objects: an object in control mode 1 reads its
// script from the 24-bit game address in +28..+30 on each visit of the object pass, until
// a command ends the visit.
#include <cstdio>

#include "game/field/field_game.h"
#include "game/objects/action_script.h"
#include "game/objects/object_pass.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "native/field_mode.h"
#include "native/object_record.h"
#include "render/battle_state.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"

namespace {

// Facing of each direction code 1-16 (index code - 1).
constexpr uint8_t kStepFacingTable[16] = {0, 1, 2, 3, 1, 1, 3, 3, 0, 1, 1, 2, 2, 3, 3, 0};
constexpr uint8_t kFacingPoseTable[4] = {0x04, 0x47, 0x01, 0x07};

// Script places that the game patches in passing.
constexpr uint32_t kPriorityResetPlace = 0xFA5725;  // with four steps left: priority from the tile
// These places are compared with the address of a command's own first byte, so each check has to
// run before the pointer is advanced.
constexpr uint32_t kFrontMovePlace = 0xFD453C;
constexpr uint32_t kFrontJumpPlace = 0xFD4507;
constexpr uint32_t kFrontPlacePlace = 0xFABE7C;
constexpr uint32_t kShowLowerPlaces[4] = {0xFD1189, 0xFD118F, 0xFD1258, 0xFD125E};
constexpr uint32_t kFixedPlacePlace = 0xFD976D;

// GoOn lets the loop in ObjRunActionScript carry on within the same visit; End leaves the rest of
// the script for a later visit.
enum class Next { GoOn, End };

// A view of one object record. It holds only the record's offset, so its const methods still
// change work RAM, and each Pointer() call reads the bytes afresh and sees earlier advances.
struct Script {
    uint32_t r;  // record offset

    uint32_t Pointer() const {
        return obj::Get8(r, obj::kScriptPointer) | obj::Get8(r, obj::kScriptPointer + 1) << 8 |
               obj::Get8(r, obj::kScriptPointer + 2) << 16;
    }
    void SetPointer(uint32_t p) const {
        obj::Set8(r, obj::kScriptPointer, p);
        obj::Set8(r, obj::kScriptPointer + 1, p >> 8);
        obj::Set8(r, obj::kScriptPointer + 2, p >> 16);
    }
    // Operand k of the command at the pointer (the addition carries into the bank).
    uint8_t Operand(uint32_t k) const { return EmuMapRead8(EmuLong24ToAddress((Pointer() + k) & 0xFFFFFF)); }
    // ObjAdvanceScriptPointer takes the record from Y, so Y is loaded before each single-byte
    // step. Y still holds the record afterwards.
    void Advance(int bytes) const {
        for (int i = 0; i < bytes; ++i) {
            emu::Put<16>(emu::kY, r);
            ObjAdvanceScriptPointer();
        }
    }
    bool IsLeaderOrCamera() const { return r == obj::kCameraRecord || r == wram::kActiveLeader.Get(); }
    // Does nothing for other objects. Both callers zero the speeds first, so the scroll routine
    // finds the record already stopped.
    void FollowIfLeaderOrCamera() const {
        if (!IsLeaderOrCamera()) return;
        emu::Put<16>(emu::kY, r);
        emu::CallNative([] { NFldFollowLeaderScroll(); });
    }
    void Stop() const {
        obj::Set16(r, obj::kXSpeed, 0);
        obj::Set16(r, obj::kYSpeed, 0);
    }
    // Bits 1-2 of the behaviour byte become binary 10, the same value PriorityOverride writes for
    // operand 2.
    void FrontPriorityAt(uint32_t place) const {
        if (Pointer() == place) obj::Set8(r, obj::kBehaviour, (obj::Get8(r, obj::kBehaviour) & 0xFD) | 0x04);
    }
    void UpdateTile() const {
        emu::Put<16>(emu::kY, r);
        NFldUpdateObjectTile();
    }
    void SetPriorityFromTile() const {
        emu::Put<16>(emu::kY, r);
        ObjSetPriorityFromTile();
    }
};

// Each byte value is reported once per run, so a script that loops over a bad byte does not flood
// the log.
void LogBadByte(uint8_t b, const char* what) {
    static bool logged[256] = {};
    if (logged[b]) return;
    logged[b] = true;
    std::fprintf(stderr, "[objects] action-script byte 0x%02X: %s; ignored\n", b, what);
}

// Flags are packed eight to a byte, lowest bit first. Command 0xE2 with operand 0x1A means flag
// 282: byte 35, mask 0x04.
void SetFlagBit(uint32_t flag, bool on) {
    const uint32_t address = kEmuEventFlags + flag / 8;
    const uint8_t mask = static_cast<uint8_t>(1u << (flag & 7));
    const uint8_t v = EmuMapRead8(address);
    EmuMapWrite8(address, on ? (v | mask) : (v & ~mask));
}

// ---- the command table (0xC6-0xFF) ------------------------------------------------------------
using Handler = Next (*)(const Script&, uint8_t);

// Steps over the command byte alone; whatever follows is read as the next command.
Next DoNothing(const Script& s, uint8_t) { s.Advance(1); return Next::GoOn; }

Next WalkAnimationOn(const Script& s, uint8_t) {
    obj::Set8(s.r, obj::kBehaviour, obj::Get8(s.r, obj::kBehaviour) | 0x01);
    s.Advance(1);
    return Next::GoOn;
}
Next WalkAnimationOff(const Script& s, uint8_t) {
    obj::Set8(s.r, obj::kBehaviour, obj::Get8(s.r, obj::kBehaviour) & 0xFE);
    s.Advance(1);
    return Next::GoOn;
}
Next PriorityOverride(const Script& s, uint8_t) {
    // Bits 1-2 are cleared first and then take the operand, shifted up by one: operand 3 gives
    // 0x06.
    obj::Set8(s.r, obj::kBehaviour, (obj::Get8(s.r, obj::kBehaviour) & 0xF9) | ((s.Operand(1) * 2) & 0xFF));
    s.Advance(2);
    return Next::GoOn;
}
Next SpriteKind(const Script& s, uint8_t) {
    // The operand's top three bits are ORed in, so bits already set stay set; its lower five bits
    // are ignored.
    obj::Set8(s.r, obj::kBehaviour, obj::Get8(s.r, obj::kBehaviour) | (s.Operand(1) & 0xE0));
    s.Advance(2);
    return Next::GoOn;
}
Next Face(const Script& s, uint8_t b) {
    // The table sends only 0xCC-0xCF here, which keeps the facing within 0-3. 0xCD gives facing 1
    // and pose 0x47.
    const uint32_t facing = b - 0xCC;
    obj::Set8(s.r, obj::kFacing, facing);
    obj::Set8(s.r, obj::kPose, kFacingPoseTable[facing]);
    s.Advance(1);
    return Next::GoOn;
}
Next Show(const Script& s, uint8_t) {
    // At the four listed places the object moves 16 pixels, one tile, down. This happens whether
    // or not it is already shown.
    for (uint32_t place : kShowLowerPlaces)
        if (s.Pointer() == place) obj::Set16(s.r, obj::kY, obj::Get16(s.r, obj::kY) + 16);
    // Only a hidden object has its priority bits reset; showing a visible one leaves its behaviour
    // and attribute bytes alone.
    if ((obj::Get8(s.r, obj::kStatus) & 0x80) == 0) {
        obj::Set8(s.r, obj::kStatus, obj::Get8(s.r, obj::kStatus) | 0x80);
        obj::Set8(s.r, obj::kBehaviour, obj::Get8(s.r, obj::kBehaviour) & 0xF9);
        obj::Set8(s.r, obj::kUpperAttribute, (obj::Get8(s.r, obj::kUpperAttribute) & 0xCF) | 0x20);
        obj::Set8(s.r, obj::kLowerAttribute, (obj::Get8(s.r, obj::kLowerAttribute) & 0xCF) | 0x20);
        const uint32_t n = ObjNumberOf(s.r);
        if (n < obj::kCharacterCount)
            EmuMapWrite8(wram::kCharacterStatusCopy + n, EmuMapRead8(wram::kCharacterStatusCopy + n) | 0x80);
    }
    s.Advance(1);
    return Next::GoOn;
}
// Frees the object's cell whoever holds it, unlike the object pass.
Next Hide(const Script& s, uint8_t) {
    obj::Set8(s.r, obj::kStatus, obj::Get8(s.r, obj::kStatus) & 0x7F);
    obj::Set8(s.r, obj::kSavedControl, 0);
    // The control mode goes to 0, but GoOn still lets the commands after this one run in the
    // current visit.
    obj::Set8(s.r, obj::kControl, obj::Get8(s.r, obj::kControl) & 0xF0);
    ObjGridSet(obj::Get16(s.r, obj::kTileX), 0xFF);
    const uint32_t n = ObjNumberOf(s.r);
    if (n < obj::kCharacterCount) EmuMapWrite8(wram::kCharacterStatusCopy + n, EmuMapRead8(wram::kCharacterStatusCopy + n) & 0x7F);
    s.Advance(1);
    return Next::GoOn;
}
Next PlaceAtTile(const Script& s, uint8_t) {
    s.FrontPriorityAt(kFrontPlacePlace);
    // The old cell is freed first, while the tile word still names it; the new position is stored
    // and UpdateTile runs only afterwards.
    ObjGridSet(obj::Get16(s.r, obj::kTileX), 0xFF);
    obj::Set16(s.r, obj::kX, s.Operand(1) * 16);
    obj::Set16(s.r, obj::kY, s.Operand(2) * 16);
    // With all three flags clear, the low position bytes become 0x50 and 0x30, the pixels of tiles
    // 5 and 3. The high bytes stay as the operands set them.
    if (s.Pointer() == kFixedPlacePlace && !EvtTestFlag(0x1A2) && !EvtTestFlag(0x1A4) && !EvtTestFlag(0x1A5)) {
        obj::Set8(s.r, obj::kX, 0x50);
        obj::Set8(s.r, obj::kY, 0x30);
    }
    obj::Set8(s.r, obj::kXFraction, 0);
    obj::Set8(s.r, obj::kYFraction, 0);
    s.UpdateTile();
    s.SetPriorityFromTile();
    s.Advance(3);
    NFldRedirectMap385();
    return Next::End;
}
Next PlaceOnLeader(const Script& s, uint8_t) {
    ObjGridSet(obj::Get16(s.r, obj::kTileX), 0xFF);
    const uint32_t leader = wram::kActiveLeader.Get();
    obj::Set16(s.r, obj::kX, obj::Get16(leader, obj::kX));
    obj::Set16(s.r, obj::kY, obj::Get16(leader, obj::kY));
    obj::Set8(s.r, obj::kXFraction, 0);
    obj::Set8(s.r, obj::kYFraction, 0);
    s.UpdateTile();
    // With an encounter cue of 1 the object keeps the priority it had.
    if (GfxGetEncounterCue() != 1) s.SetPriorityFromTile();
    s.Advance(1);
    return Next::End;
}
Next ShortJump(const Script& s, uint8_t) {
    s.FrontPriorityAt(kFrontJumpPlace);
    obj::Set8(s.r, obj::kJump, 0x0F);
    s.Advance(1);
    return Next::GoOn;
}
Next LongJump(const Script& s, uint8_t) {
    obj::Set8(s.r, obj::kJump, 0x5F);
    s.Advance(1);
    return Next::GoOn;
}
// Operand n costs n further visits that only count down. After Wait 2 the next two visits take the
// counter to 1 and 0, and the third runs commands again; 0 merely ends the current visit.
Next Wait(const Script& s, uint8_t) {
    s.Stop();
    s.FollowIfLeaderOrCamera();
    obj::Set8(s.r, obj::kWait, s.Operand(1));
    s.Advance(2);
    return Next::End;
}
Next SetFlag(const Script& s, uint8_t b) {
    // Each of 0xE1-0xE3 covers a block of 256 flags, so flags 0-767 can be reached; 0xE4-0xE6
    // clear the same range.
    SetFlagBit(256 * (b - 0xE1) + s.Operand(1), true);
    s.Advance(2);
    return Next::GoOn;
}
Next ClearFlag(const Script& s, uint8_t b) {
    SetFlagBit(256 * (b - 0xE4) + s.Operand(1), false);
    s.Advance(2);
    return Next::GoOn;
}
Next StartEvent(const Script& s, uint8_t) {
    // A pending contact or a running event holds the command for the next visit.
    if (wram::kPartyContactRequest.Get() != 0 || ObjEventRuns()) return Next::End;
    wram::kEventAddressLow.Set(s.Operand(1));
    wram::kEventAddressMid.Set(s.Operand(2));
    // The bank operand counts from 0xFA and wraps at 8 bits: 0 is bank 0xFA, 1 is 0xFB.
    wram::kEventAddressHigh.Set((0xFA + s.Operand(3)) & 0xFF);
    wram::kEventDepthOffset.Set(3);
    // The pointer moves only once the event is set up. A held command leaves it in place and is
    // read again on the next visit.
    s.Advance(4);
    return Next::End;
}
Next JumpBack(const Script& s, uint8_t) {
    // The distance counts from the command byte itself, not from the byte after the operand: at
    // 0xFA1010, operand 0x10 leads to 0xFA1000. JumpForward counts the same way, so operand 2
    // reaches the following command.
    s.SetPointer((s.Pointer() - s.Operand(1)) & 0xFFFFFF);
    return Next::GoOn;
}
Next JumpForward(const Script& s, uint8_t) {
    s.SetPointer((s.Pointer() + s.Operand(1)) & 0xFFFFFF);
    return Next::GoOn;
}
// Draws a random byte in A; values 0x00-0x7F, half the range, mean that the jump is not taken.
bool RandomSkip() {
    FldRandom();
    return emu::Get<8>(emu::kA) < 0x80;
}
Next MaybeJumpBack(const Script& s, uint8_t b) {
    if (RandomSkip()) {
        // A jump not taken must pass its operand too, or the distance would be run as a command.
        s.Advance(2);
        return Next::GoOn;
    }
    return JumpBack(s, b);
}
Next MaybeJumpForward(const Script& s, uint8_t b) {
    if (RandomSkip()) {
        s.Advance(2);
        return Next::GoOn;
    }
    return JumpForward(s, b);
}
// Clears the whole 24-bit pointer and the control mode as well as the speeds, and is the one
// command that leaves no place to resume from.
Next EndScript(const Script& s, uint8_t) {
    obj::Set8(s.r, obj::kScriptPointer + 2, 0);
    obj::Set8(s.r, obj::kControl, obj::Get8(s.r, obj::kControl) & 0xF0);
    s.Stop();
    obj::Set16(s.r, obj::kScriptPointer, 0);
    s.FollowIfLeaderOrCamera();
    return Next::End;
}

// Commands 0xC6-0xFF in the game's order.
constexpr Handler kCommandTable[58] = {
    WalkAnimationOn, WalkAnimationOff, PriorityOverride, SpriteKind,  // C6-C9
    DoNothing, DoNothing, Face, Face, Face, Face,                     // CA-CF
    Show, Hide, DoNothing, DoNothing, DoNothing, PlaceAtTile,         // D0-D5
    DoNothing, PlaceOnLeader, DoNothing, DoNothing, DoNothing, DoNothing,  // D6-DB
    ShortJump, LongJump, DoNothing, DoNothing,                        // DC-DF
    Wait, SetFlag, SetFlag, SetFlag, ClearFlag, ClearFlag, ClearFlag, // E0-E6
    DoNothing, DoNothing, DoNothing, DoNothing, DoNothing, DoNothing, DoNothing, DoNothing,  // E7-EE
    DoNothing, DoNothing, DoNothing, DoNothing, DoNothing, DoNothing, DoNothing, DoNothing,  // EF-F6
    DoNothing, DoNothing,                                             // F7-F8
    StartEvent, MaybeJumpBack, MaybeJumpForward, JumpBack, JumpForward, DoNothing, EndScript,  // F9-FF
};

// One command at the pointer.
Next RunCommand(const Script& s) {
    const uint32_t pointer = s.Pointer();
    EmuMapWrite8(wram::kCommandScratch.address, pointer);
    EmuMapWrite8(wram::kCommandScratch.address + 1, pointer >> 8);
    EmuMapWrite8(wram::kCommandScratch.address + 2, pointer >> 16);
    const uint8_t b = s.Operand(0);
    const uint32_t r = s.r;
    if (b < 0x80) {
        obj::Set8(r, obj::kPose, b);
    } else if (b < 0xA0) {
        // The low two bits are the facing and the next three the step count less one. 0x8D gives d
        // = 13: facing 1, direction 2, four steps.
        const uint32_t d = b - 0x80;
        obj::Set8(r, obj::kFacing, d & 3);
        obj::Set8(r, obj::kDirection, (d & 3) + 1);
        obj::Set8(r, obj::kSteps, (d >> 2) + 1);
    } else if (b < 0xB0) {
        // k runs from 4 to 19 here, so 0xA0-0xAB are single steps with direction codes 5-16 and
        // 0xAC-0xAF fall past the table. 0xA0 gives direction 5, facing 1.
        const uint32_t k = b - 0x9C;
        if (k < sizeof kStepFacingTable) {
            s.FrontPriorityAt(kFrontMovePlace);
            obj::Set8(r, obj::kDirection, k + 1);
            obj::Set8(r, obj::kFacing, kStepFacingTable[k]);
            obj::Set8(r, obj::kSteps, 1);
        } else {
            LogBadByte(b, "direction code past the step table");  // codes 17-20 have no step
        }
    } else if (b < 0xC6) {
        if (b >= 0xC0)
            obj::Set8(r, obj::kSpeedLevel, b - 0xC0);
        else
            LogBadByte(b, "speed level past the six speed units");  // levels 0xF0-0xFF
    } else {
        wram::kScratch2D.Set(0);
        // Handlers advance or set the pointer themselves, because their lengths differ; the shared
        // one-byte advance below must not follow.
        return kCommandTable[b - 0xC6](s, b);
    }
    // Rejected bytes are passed as well, so a bad byte cannot stall the script.
    s.Advance(1);
    return Next::GoOn;
}

}  // namespace

extern "C" {

void ObjAdvanceScriptPointer() {
    const uint32_t r = emu::Get<16>(emu::kY);
    // The sum is kept wider than 16 bits so that the carry shows: 0xFAFFFF goes on to 0xFB0000.
    const uint32_t word = obj::Get16(r, obj::kScriptPointer) + 1;
    obj::Set16(r, obj::kScriptPointer, word);
    if (word > 0xFFFF) obj::Set8(r, obj::kScriptPointer + 2, obj::Get8(r, obj::kScriptPointer + 2) + 1);
}

void ObjRunActionScript() {
    const Script s{wram::kCurrentObject.Get()};
    const uint8_t wait = obj::Get8(s.r, obj::kWait);
    if (wait != 0) {
        obj::Set8(s.r, obj::kWait, wait - 1);
        return;
    }
    for (int commands = 0; commands < kObjMaxCommandsPerVisit; ++commands) {
        if (s.Pointer() == kPriorityResetPlace && obj::Get8(s.r, obj::kSteps) == 4)
            obj::Set8(s.r, obj::kBehaviour, obj::Get8(s.r, obj::kBehaviour) & 0xF9);
        // A move command only stores direction and steps and returns GoOn; the next pass of the
        // loop starts the step here, in the same visit. While steps remain, no new command is
        // read.
        if (obj::Get8(s.r, obj::kSteps) != 0 && obj::Get8(s.r, obj::kDirection) != 0) {
            ObjStartObjectStep();
            return;
        }
        if (RunCommand(s) == Next::End) return;
    }
    // A jump by 0, or a loop without a command that ends the visit, would hold the frame
    // for ever: the visit ends here and the script goes on from its pointer next visit.
    static bool logged = false;
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "[objects] action script of record 0x%04X at 0x%06X ran %d commands in one visit; "
                             "visit cut short\n", s.r, s.Pointer(), kObjMaxCommandsPerVisit);
    }
}

}  // extern "C"
