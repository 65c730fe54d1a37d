// The animation sub-commands behind command 0xC7 (and the byte 0x7F): the actor figure's
// facing, position and pose, the slot's points, the battle background, a sound command,
// a party member's sprite sheet, the colour-cycle phase of the cycling colours, the
// background shake and a few battle display bits.
//
// Only party actors have figure records, facings and save places of their own: for a
// monster actor the sub-commands on the actor figure do nothing but step over their operands.
#include <array>
#include <cstdint>
#include <cstring>

#include "game/battle/battle_regs.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_screen_setup.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/battle_bg.h"
#include "render/texture_slots.h"
#include "sound/sound_bridge.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"
#include "wram/sound.h"

namespace {

using anim_script::Advance;
using anim_script::Operand;

// Highest valid sub-command number. It sizes the handler table and is also the number that larger
// ones are cut down to, so it must match the table's last entry.
constexpr uint32_t kLastSubCommand = 0x11;
constexpr uint32_t kPartyMembers = 4;
constexpr uint32_t kFigureStride = 32;
constexpr uint32_t kSaveStride = 4;
constexpr uint8_t kMonsterActor = 0x80;
// The place words and the search index share direct page address 0x10, so a handler must not run
// FindMember between setting kPlaceX and reading it back.
constexpr EmuWord kPlaceX{0x02000010};
constexpr EmuWord kPlaceY{0x02000012};
constexpr EmuByte kSearchIndex{0x02000010};

// The actor figure's fields (party figure records, + F).
constexpr uint32_t kFigX = wram::kPartyFigureRecord;
// Each axis of a figure is three words that are added up: X is kFigX + kFigDispX + kFigStepX, Y is
// kFigY + kFigDispY + kFigArcY.
constexpr uint32_t kFigY = wram::kPartyFigureGroundY;
constexpr uint32_t kFigPose = wram::kPartyFigureRowB;
constexpr uint32_t kFigDispX = wram::kPartyFigureOffsetX;
constexpr uint32_t kFigDispY = wram::kPartyFigureOffsetY;
constexpr uint32_t kFigArcY = wram::kPartyFigureHeight;
constexpr uint32_t kFigStepX = wram::kPartyFigureSecondX;

// Poses by the octant of the motion, the second half for a mirrored slot.
constexpr uint8_t kDirPoses[16] = {0x03, 0x02, 0x02, 0x04, 0x04, 0x05, 0x05, 0x03,
                                   0x04, 0x02, 0x02, 0x03, 0x03, 0x05, 0x05, 0x04};
// Every entry is the matching kDirPoses entry plus 0x16, so both tables react to direction and
// mirroring in the same way.
constexpr uint8_t kDirPoses2[16] = {0x19, 0x18, 0x18, 0x1A, 0x1A, 0x1B, 0x1B, 0x19,
                                    0x1A, 0x18, 0x18, 0x19, 0x19, 0x1B, 0x1B, 0x1A};

// The five phases of the colour cycle: 16 battle colours, and the 256 colours of the
// picture in texture slot 4 (R, G, B, A).
constexpr uint32_t kCyclePhases = 5;
constexpr uint32_t kCycleColours = 16;
// Between phases only entry 0 and entries 2-6 differ; entry 1 and entries 7-15 repeat in all five
// rows.
constexpr uint16_t kCyclePalettes[kCyclePhases][kCycleColours] = {
    {0x2529, 0x0843, 0x7FFE, 0x7F32, 0x5A2A, 0x4544, 0x30A2, 0x56F2, 0x2A0A, 0x1121, 0x19D9, 0x10D2, 0x0C8A, 0x0EBD, 0x09F1, 0x050A},
    {0x2D6B, 0x0843, 0x5A2A, 0x7FFE, 0x7F32, 0x5A2A, 0x4544, 0x56F2, 0x2A0A, 0x1121, 0x19D9, 0x10D2, 0x0C8A, 0x0EBD, 0x09F1, 0x050A},
    {0x2D6B, 0x0843, 0x4544, 0x5A2A, 0x7FFE, 0x7F32, 0x5A2A, 0x56F2, 0x2A0A, 0x1121, 0x19D9, 0x10D2, 0x0C8A, 0x0EBD, 0x09F1, 0x050A},
    {0x2D6B, 0x0843, 0x5A2A, 0x4544, 0x5A2A, 0x7FFE, 0x7F32, 0x56F2, 0x2A0A, 0x1121, 0x19D9, 0x10D2, 0x0C8A, 0x0EBD, 0x09F1, 0x050A},
    {0x2D6B, 0x0843, 0x6EF1, 0x5A2A, 0x4544, 0x5A2A, 0x7FFE, 0x56F2, 0x2A0A, 0x1121, 0x19D9, 0x10D2, 0x0C8A, 0x0EBD, 0x09F1, 0x050A},
};

constexpr uint32_t kPictureSlot = 4;
constexpr uint32_t kPictureColours = 256;
// The ranges join without gaps: 0-232 black, 233-242 fixed, 243-247 cycled, 248-254 fixed and 255
// clear. Changing the length of one means moving the starts after it.
constexpr uint32_t kFirstFixedColour = 233;
constexpr uint32_t kFirstCycledColour = 243;
constexpr uint32_t kCycledColours = 5;
constexpr uint32_t kSecondFixedColour = 248;
constexpr uint32_t kClearColour = 255;
constexpr uint32_t kFixedBefore[10] = {0x534141, 0x372121, 0x942E2E, 0xCA732E, 0xEED28C,
                                       0xE9AB0B, 0x8C7C37, 0x538453, 0x29674E, 0x94BAAB};
constexpr uint32_t kFixedAfter[7] = {0x004A4A, 0x003347, 0x002463, 0x141A43, 0x373767, 0x531841, 0x000B18};
constexpr uint32_t kCycled[kCyclePhases][kCycledColours] = {
    {0xF1FFFF, 0xB3FFFF, 0x5DD9FF, 0x3E98C5, 0x18538C},
    {0x5DD9FF, 0xF1FFFF, 0xB3FFFF, 0x5DD9FF, 0x2E80A9},
    {0x2E80A9, 0x5DD9FF, 0xF1FFFF, 0xB3FFFF, 0x5DD9FF},
    {0x5DD9FF, 0x2E80A9, 0x5DD9FF, 0xF1FFFF, 0xB3FFFF},
    {0xB3FFFF, 0x5DD9FF, 0x2E80A9, 0x5DD9FF, 0xF1FFFF},
};

using RgbaPalette = std::array<uint8_t, kPictureColours * 4>;
// Splits a 0xRRGGBB value into four bytes at 4 x colour: 0x534141 gives 0x53, 0x41, 0x41 and then
// the alpha. Colours are opaque unless an alpha is passed.
constexpr void PutRgb(RgbaPalette& p, uint32_t colour, uint32_t rgb, uint8_t alpha = 0xFF) {
    p[4 * colour] = static_cast<uint8_t>(rgb >> 16);
    p[4 * colour + 1] = static_cast<uint8_t>(rgb >> 8);
    p[4 * colour + 2] = static_cast<uint8_t>(rgb);
    p[4 * colour + 3] = alpha;
}
// Only the five cycled colours depend on the phase, which must be below kCyclePhases because it
// indexes kCycled directly.
constexpr RgbaPalette MakeRgbaPalette(uint32_t phase) {
    RgbaPalette p{};
    for (uint32_t c = 0; c < kFirstFixedColour; ++c) PutRgb(p, c, 0);
    for (uint32_t i = 0; i < 10; ++i) PutRgb(p, kFirstFixedColour + i, kFixedBefore[i]);
    for (uint32_t i = 0; i < kCycledColours; ++i) PutRgb(p, kFirstCycledColour + i, kCycled[phase][i]);
    for (uint32_t i = 0; i < 7; ++i) PutRgb(p, kSecondFixedColour + i, kFixedAfter[i]);
    PutRgb(p, kClearColour, 0xFF00FF, 0);
    return p;
}
constexpr RgbaPalette kCycleRgbaPalettes[kCyclePhases] = {MakeRgbaPalette(0), MakeRgbaPalette(1), MakeRgbaPalette(2),
                                                          MakeRgbaPalette(3), MakeRgbaPalette(4)};

uint32_t Slot() { return wram::kAnimCurrentSlot.Get(); }
uint32_t Actor() { return EmuMapRead8(wram::kAnimSlotActor + Slot()); }
bool MonsterActor() { return (Actor() & kMonsterActor) != 0; }

// F: the actor figure's record offset, (actor x 32) mod 256.
uint32_t ActorFigure() {
    // The helper takes its input through the registers and hands the offset back in Y. A is
    // overwritten here, so a caller must first save any value it still needs from A.
    emu::Put<16>(emu::kA, 0);
    BAnimGetActorFigure();
    return emu::Get<16>(emu::kY);
}
// Z: the actor's save place, (actor x 4) mod 256.
uint32_t SavePlace() { return (Actor() * kSaveStride) & 0xFF; }

uint16_t Word(uint32_t at) { return EmuMapRead16(at); }
void SetWord(uint32_t at, uint32_t v) { EmuMapWrite16(at, v & 0xFFFF); }

// The sum wraps at 16 bits, which lets an offset be negative: 0x0064 + 0xFFF8 + 0 gives 0x005C,
// that is 100 - 8 = 92.
uint16_t PositionX(uint32_t f) { return static_cast<uint16_t>(Word(kFigX + f) + Word(kFigDispX + f) + Word(kFigStepX + f)); }
uint16_t PositionY(uint32_t f) { return static_cast<uint16_t>(Word(kFigY + f) + Word(kFigDispY + f) + Word(kFigArcY + f)); }

// Makes (x, y) the whole position: with the other two terms of each axis at zero, PositionX and
// PositionY return exactly these values. A caller that wants to keep the old offsets must add them
// up before calling.
void PlaceFigure(uint32_t f, uint32_t x, uint32_t y) {
    SetWord(kFigX + f, x);
    SetWord(kFigDispX + f, 0);
    SetWord(kFigStepX + f, 0);
    SetWord(kFigY + f, y);
    SetWord(kFigDispY + f, 0);
    SetWord(kFigArcY + f, 0);
}

// The party index whose identifier byte is `id`, or kPartyMembers for none.
uint32_t FindMember(uint32_t id) {
    // k and the scratch byte move together, so the byte ends on the result too, with 4 for no
    // match. If two members have the same identifier, the lower index wins.
    uint32_t k = 0;
    for (kSearchIndex.Set(0); k < kPartyMembers; kSearchIndex.Set(++k))
        if (EmuMapRead8(wram::kMemberCharacter.address + kFigureStride * k) == id) break;
    return k;
}

// The pointer moves first, so the operand is stepped over even on the early returns and is then
// read as Operand(0) instead of Operand(1). Any nonzero operand counts as mirrored.
void SetFacing() {
    const uint32_t slot = Slot();
    emu::Put<16>(emu::kX, slot);
    Advance(1);
    if (MonsterActor()) return;
    const uint32_t v = Actor();
    const uint32_t facing = wram::btl::kPartyNumberFlip + v;
    const bool mirror = Operand(0) != 0;
    // When the facing already matches, nothing is flipped and the slot's own flip byte is left as
    // it was.
    if (mirror == (EmuMapRead8(facing) != 0)) return;
    EmuMapWrite8(facing, mirror ? 1 : 0);
    EmuMapWrite8(wram::kAnimSlotFlip + slot, mirror ? 1 : 0);
    emu::Put<16>(emu::kA, v);
    BAnimFlipFigure();
}

// Moves the offsets into the base position without moving the figure: 100 + 8 - 3 becomes 105 + 0
// + 0. The slot's from-point gets the same place, so a following motion can start where the figure
// stands.
void FoldOffsets() {
    if (MonsterActor()) return;
    const uint32_t f = ActorFigure();
    const uint32_t slot = Slot();
    // Both sums must be taken before PlaceFigure, which zeroes the offsets they are made of.
    const uint16_t x = PositionX(f), y = PositionY(f);
    PlaceFigure(f, x, y);
    SetWord(wram::kAnimSlotFromX + slot, x);
    SetWord(wram::kAnimSlotFromY + slot, y);
}

// Saves the two base words only; offsets in force at this moment are not kept unless FoldOffsets
// has run first. Each actor has four bytes, X then Y: actor 2 uses bytes 8-9 and 10-11.
void SavePosition() {
    if (MonsterActor()) return;
    const uint32_t f = ActorFigure();
    const uint32_t z = SavePlace();
    SetWord(wram::kAnimFigureSave + z, Word(kFigX + f));
    SetWord(wram::kAnimFigureSave + 2 + z, Word(kFigY + f));
}

// Uses whatever the save place holds, with no check that SavePosition ran before. The offsets are
// cleared, and unlike FoldOffsets the slot's from-point is not changed.
void RestorePosition() {
    if (MonsterActor()) return;
    const uint32_t f = ActorFigure();
    const uint32_t z = SavePlace();
    PlaceFigure(f, Word(wram::kAnimFigureSave + z), Word(wram::kAnimFigureSave + 2 + z));
}

// Only sets the slot's destination; the figure itself stays where it is.
void ToSavedPosition() {
    if (MonsterActor()) return;
    const uint32_t slot = Slot();
    emu::Put<16>(emu::kX, slot);
    const uint32_t z = SavePlace();
    SetWord(wram::kAnimSlotToX + slot, Word(wram::kAnimFigureSave + z));
    SetWord(wram::kAnimSlotToY + slot, Word(wram::kAnimFigureSave + 2 + z));
}

// Aims the slot at a member's present position, offsets included. It writes only to the slot, so
// it also works for a monster actor.
void ToPartyMember() {
    const uint32_t found = FindMember(Operand(1));
    // An identifier that nobody has falls back to member 0, since the not-found index 4 would
    // point past the four records.
    const uint32_t f = (found < kPartyMembers ? found : 0) * kFigureStride;
    const uint32_t slot = Slot();
    emu::Put<16>(emu::kX, slot);
    SetWord(wram::kAnimSlotToX + slot, PositionX(f));
    SetWord(wram::kAnimSlotToY + slot, PositionY(f));
    Advance(1);
}

void PutFigure() {
    // Operands are read relative to the script pointer, so both are copied out before Advance
    // moves it. They are unsigned, which limits the place to 0-255 on each axis.
    kPlaceX.Set(Operand(1));
    kPlaceY.Set(Operand(2));
    Advance(2);
    if (MonsterActor()) return;
    PlaceFigure(ActorFigure(), kPlaceX.Get(), kPlaceY.Get());
}

// The top three bits of the heading choose one of eight directions, and a mirrored slot uses the
// second eight. Heading 0x60 gives 3, pose 0x04 in kDirPoses; mirrored it gives 11, pose 0x03.
void FaceTheMotion(const uint8_t (&poses)[16]) {
    if (MonsterActor()) return;
    BAnimGetMotionAngle();
    // The angle has to leave A before ActorFigure runs, because that clears A.
    const uint32_t angle = emu::Get<8>(emu::kA);
    const uint32_t f = ActorFigure();
    const uint32_t mirrored = EmuMapRead8(wram::kAnimSlotFlip + Slot()) != 0 ? 8 : 0;
    EmuMapWrite8(kFigPose + f, poses[(angle >> 5) + mirrored]);
}

// Operands are signed bytes, and the horizontal one is negated for a mirrored slot. With 0xF8
// (-8), a destination X of 100 becomes 92, or 108 when mirrored; Y is never reversed.
void ShiftToPoint() {
    uint16_t dx = static_cast<uint16_t>(static_cast<int8_t>(Operand(1)));
    const uint16_t dy = static_cast<uint16_t>(static_cast<int8_t>(Operand(2)));
    const uint32_t slot = Slot();
    emu::Put<16>(emu::kX, slot);
    if (EmuMapRead8(wram::kAnimSlotFlip + slot) != 0) dx = static_cast<uint16_t>(-dx);
    SetWord(wram::kAnimSlotToX + slot, Word(wram::kAnimSlotToX + slot) + dx);
    SetWord(wram::kAnimSlotToY + slot, Word(wram::kAnimSlotToY + slot) + dy);
    Advance(2);
}

// Battle frames pass inside the change; no slot advances meanwhile.
void ChangeBackground() {
    // The background number is passed in the low byte of A, and the script pointer stays on this
    // sub-command until the change has returned.
    emu::Put<8>(emu::kA, Operand(1));
    BGfxFadeChangeBackgroundEntry();
    Advance(1);
}

void SoundCommand() {
    // The hold is raised before the command bytes are written and stays up through the call.
    // Afterwards it is set to 0, not counted down, whatever its value was before.
    wram::kBattleSoundRequestHold.Set(wram::kBattleSoundRequestHold.Get() + 1);
    wram::kSoundCommand.Set(Operand(1));
    wram::kSoundArgument1.Set(Operand(2));
    wram::kSoundArgument2.Set(Operand(3));
    emu::CallNative(SndProcessSoundCommand);
    wram::kBattleSoundRequestHold.Set(0);
    Advance(3);
}

// The new value must be in the member's record before the update is called. An unknown identifier
// changes nothing, but its operands are still stepped over.
void SetMemberSheet() {
    const uint32_t k = FindMember(Operand(1));
    if (k < kPartyMembers) {
        EmuMapWrite8(wram::kPartySlotRecord.address + kFigureStride * k, Operand(2));
        wram::kSheetUpdateMember.Set(k);
        // Keeps the caller's X across the update; push and pull must have the same width to leave
        // the stack balanced.
        emu::PushReg<16>(emu::kX);
        BGfxUpdateFigureSheet();
        emu::Pull<16>(emu::kX);
    }
    Advance(2);
}

// Phases 5-7 name no colour set and change nothing. The picture's palette is replaced only
// while texture slot 4 holds a paletted picture.
void SetCyclePhase() {
    // Keeping 8 bits means only the operand's low three bits count: 9 x 32 = 288 becomes 32, which
    // is phase 1.
    const uint32_t q = (Operand(1) * 32u) & 0xFF;
    emu::Put<16>(emu::kX, q);
    const uint32_t phase = emu::Get<16>(emu::kX) / 32;
    Advance(1);
    if (phase >= kCyclePhases) {
        static bool said = false;
        btl::LogOnce(said, "animation: a colour-cycle phase without colours changed nothing");
        return;
    }
    TextureSlot* picture = GfxGetTextureSlot(kPictureSlot);
    if (picture != nullptr && picture->workingPalette != nullptr) {
        // Copies 1024 bytes, so the working palette must have room for 256 RGBA colours. The
        // refresh after it covers the whole picture, as any pixel may use a changed colour.
        std::memcpy(picture->workingPalette, kCycleRgbaPalettes[phase].data(), kCycleRgbaPalettes[phase].size());
        GfxRefreshTextureSlotRect(kPictureSlot, 0, 0, picture->width, picture->height);
    }
    // Written for every valid phase, whether or not the picture was there to be recoloured.
    for (uint32_t c = 0; c < kCycleColours; ++c) EmuMapWrite16(wram::kBtlSpriteColours + 2 * c, kCyclePalettes[phase][c]);
}

void SetShake() {
    const uint8_t s = Operand(1);
    wram::kBattleBgShake.Set(s);
    GfxSetBattleBgShake(EmuMapRead8(wram::kBattleBgShake.address));
    // Stopping the shake also returns both scroll values to 0, so no displacement is left in them;
    // a nonzero operand leaves them alone.
    if (s == 0) {
        wram::kBtlBackScrollX.Set(0);
        wram::kBtlBackScrollY.Set(0);
    }
    Advance(1);
}

// Has no operand of its own, so it does not advance; the same holds for the other handlers without
// an Advance call.
void ClearDisplayBit() { wram::kBattleFlagsF52.Set(wram::kBattleFlagsF52.Get() & ~1u); }

void MarkMember() {
    emu::Put<8>(emu::kA, Operand(1));
    BAnimFindEntryIndex();
    // The mask keeps the shift within eight bits. Index 3 sets 0x08, and bits already set remain.
    const uint32_t k = emu::Get<8>(emu::kA) & 7;
    wram::kListableSlots.Set(wram::kListableSlots.Get() | (1u << k));
    Advance(1);
}

void SetSheetLock() { wram::kBattleFlagsF4B.Set(wram::kBattleFlagsF4B.Get() | 1); }

// The table holds functions without parameters, so each pose table needs its own wrapper.
void FaceTheMotion1() { FaceTheMotion(kDirPoses); }
void FaceTheMotion2() { FaceTheMotion(kDirPoses2); }

// Indexed by sub-command number, so the order is fixed by the scripts. Raising kLastSubCommand
// without adding a handler would leave a null entry that the dispatcher could call.
constexpr void (*kSubCommands[kLastSubCommand + 1])() = {
    SetFacing,    FoldOffsets,    SavePosition,   RestorePosition, ToSavedPosition, ToPartyMember,
    PutFigure,    FaceTheMotion1, ShiftToPoint,   FaceTheMotion2,  ChangeBackground, SoundCommand,
    SetMemberSheet, SetCyclePhase, SetShake,      ClearDisplayBit, MarkMember,      SetSheetLock,
};

}  // namespace

extern "C" {

// Doubles the sub-command number in 8 bits, which drops bit 7: 0x85 becomes 0x0A and runs entry 5.
// Operand(0) is the number itself, so a handler's own operands begin at Operand(1) and it advances
// by how many it has.
void BAnimRunSubCommand() {
    emu::Put<16>(emu::kA, (Operand(0) << 1) & 0xFF);
    emu::Put<16>(emu::kX, emu::Get<16>(emu::kA));
    BAnimDispatchSubCommand();
    // Handlers change X freely, so it is put back to the slot here.
    emu::Put<16>(emu::kX, Slot());
}

// Expects twice the number in X. A number above 0x11 runs the last entry: X = 0x40 gives 32, which
// is cut to 17, SetSheetLock.
void BAnimDispatchSubCommand() {
    const uint32_t index = emu::Get<16>(emu::kX) >> 1;
    kSubCommands[index > kLastSubCommand ? kLastSubCommand : index]();
}

}  // extern "C"
