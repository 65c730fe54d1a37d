// Battle effects: the routines the battle menu uses.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// Fills the 128-byte tile-map row buffer at 0x0200E714 with blank tile word B; A = 0,
// X = 0x80.
void BFxClearMapBuffer();
// Copies the battle work palette (0x02007DD4) to its saved copy (0x02007BD4); flags kept.
void BFxCopyBattlePalette();
// Action display effects: the first action queue record (0x02002C6E) cleared (A = 0, X = 16);
// an effect set up in the animation slot X / 128 from the direct-page parameter word 0x22,
// data pointer 0x24-0x26 and subject 0x10; the magic effect of the record at word 0x1E
// started; the palette effects reset; the sprite tables and animation slot arrays cleared;
// the effect figures restored (the sprite tables and slots: see the effect frames below).
void BFxClearActionDisplayRecord();
void BFxLoadEffectLayout();
void BFxStartMagicEffect();
void BFxResetPaletteEffects();
void BFxResetEffectFigures();
// Battle messages: the message frame drawn (window 11, a band of 26 columns); the message
// the native request names shown, frames passing until it is; the configured hold (none
// when the message asked for none); the text target set for the menu's message (A = 0x81,
// X = 0x7000).
void BFxDrawMessageFrame();
void BFxShowBattleMessage();
void BFxWaitMessageDelay();
void BFxSetTextTarget();
// The 12 monster display flag bytes saved aside, and put back.
void BFxSaveDisplayFlags();
void BFxRestoreDisplayFlags();
// A (8-bit) = frames: that many battle frame waits; X kept, A = 0.
void BFxWaitFrames();

// ---- message window and waits -------------------------------------------------------------
// A (8-bit) = battle window number: the message window prepared and that window laid out.
void BFxPrepareMessageWindow();
// The message bar buffer to VRAM word 0x6040 and the three text colours set.
void BFxUploadMessageBarMap();
// The message window taken down (only while its counter is non-zero); display layer byte
// as found.
void BFxCloseMessageWindow();
// 151 line records' first words 0xFFFF; A = 0, X = 0x025C.
void BFxResetLineWordTable();

}

// Effect rows, layers and frames
// The full effect tables: 406 magic and 35 summon rows of 15 bytes.
inline constexpr size_t kBFxEffectRowBytes = 15;
inline constexpr size_t kBFxMagicEffectRows = 406;
inline constexpr size_t kBFxSummonEffectRows = 35;
// The magic (406 rows at most) and summon (35 at most) effect tables, 15 bytes a row: the
// bytes are copied. Sizes that are not whole rows or exceed the counts are refused (false)
// and the tables kept. Registered rows take the place of the built-in ones they cover;
// rows neither registered nor built in read as empty.
bool BFxSetEffectTableData(const uint8_t* magic, size_t magicBytes, const uint8_t* summon, size_t summonBytes);

extern "C" {
// Host values of the started effect: the last magic layout number (a summon keeps it), 1
// after a summon start (0 after magic) and row byte 14 (the map size bits); the facing
// handed to the layout effect is FlbEffectMirror.
extern int32_t MagicLayoutNumber;
extern uint8_t BattleEffectIsSummon;
extern uint8_t BattleEffectLayerBits;
// A low = row r, direct-page word 0x0200001E = byte offset b: row (b + 15 r) / 15 of the
// magic or summon table started on both sides, its bytes 0-13 at 0x02006246, its layers
// set up.
void BFxStartMagicLayout();
void BFxStartSummonLayout();
// From the row at 0x02006246: slots cleared, the target, layer and sprite-group headers,
// their frames, palettes, the message window closed, target mask and facing.
void BFxSetUpEffectLayers();
// The 85 animation slots' four blocks cleared; A = 0, X = 0x0550.
void BFxClearAnimSlots();
// Facing from the effect's first target: direct-page 0x28/0x29 = 0x10/0x40 mirrored, else 0.
void BFxChooseEffectFacing();
// Layer 1's pixel position from its position word (mirrored from 0x100); A = 0.
void BFxPlaceEffectLayer1();
// 0x02006053 = bit k for action record byte 10 + k set (0 for a follow-up); Y kept.
void BFxSetEffectTargetMask();
// A = attribute: the header's frames into tilemap buffer A (0x0201C400), a 0x200-byte
// block a frame; A = 0. The second entry builds into buffer B (0x0201E400) for layer 2.
void BFxBuildEffectTilemap();
void BAnimBuildEffectTileMap();
// Both sprite tables (0x0200CE14, 0x0200D894) filled with 0xFF; A = 0.
void BFxClearSpriteTables();
// The header's frames into both tables from their starts (84 bytes a frame).
void BFxBuildEffectSpriteTables();
// The header's frames at the table targets in direct-page words 0x14 and 0x1C.
void BFxBuildSpriteTableEntries();
// A = fixed sprite animation 0-6: its header loaded and its frame built; A kept.
void BFxBuildFixedSprites();
void BFxBuildFixedSprites0And6();
void BFxBuildFixedSprites1To6();
// ---- effect animation slots, targets, set-up finish, closing, palette resets -------------
// Slot offset X (a multiple of 16, at most 0x0540): the slot's 16 bytes in the four slot
// blocks from the direct-page position word 0x22, animation number 0x24, start delay 0x1C
// (advanced by the delay step 0x0200607A), subject 0x10 and target 0x12; its state byte
// last. Target slot: subject and target from 0x02006113/0x02006112, state 1. Sprite group
// slot: the slot after X (six after it for effect 0x18), target 0x02006112, state 3.
// The effect layout entry above takes a script address (0x24, bank 0x26) instead.
// Words 0x22 and 0x24 are kept; 0x02007AC9 = the slot offset.
void BFxStartTargetSlot();
void BFxStartSpriteGroupSlot();
// The slot at offset word 0x02007AC9 cleared in all four blocks.
void BFxClearAnimSlot();
// Direct page 0x12 = the effect's target code (0-3 party member, 0x84 + n monster n), from
// the action record's list while 0x020062A4 is set, else from the effect parameters.
void BFxPickEffectTarget();
void BFxPickListedTarget();
// X = first slot offset: one target slot, or block slots 0, 4 and 5 for magic effects 2
// and 5; the slots of the effect's background layers (slots 80 and 81).
void BFxStartTargetSlots();
void BFxStartLayerSlots();
// The action record's words 10-13 kept; the started slots trimmed by the three masks.
void BFxFinishEffectSetUp();
// The battle screen put back to rest after an effect, monster fade-out for 0x0B, 0x45 and
// 0x6B; the fade-out itself and its steps: palette row 3 one step darker, the 16 wave
// line offsets from direct-page word 0x28, a party subject's sprite priority raised.
void BFxFinishEffectDisplay();
void BFxFadeOutMonsters();
void BFxDarkenFadePalette();
void BFxSetWaveLineOffsets();
void BFxResetSubjectSprite();
// A (8-bit) = row 0-3: colours 184-191 of the work palette from the effect sprite colours.
void BFxLoadEffectSpriteColours();

// The per-effect flag bytes reset (figure layer counts 1, held slots 0); A = 1.
void BFxResetEffectFlags();

// Host state of the running effect: the number of the last magic row started, the
// effect's subject code, the facing byte its flb effect takes, and the anchor points of
// the last animation slot set up.
struct FlbEffectAnchorPoints {
    uint16_t targetX, targetY, subjectX, subjectY;
};
extern uint8_t EffectSubjectCode;
extern uint8_t FlbEffectSubjectFacing;
extern FlbEffectAnchorPoints FlbEffectAnchors;
}

// Effect playback
extern "C" {
// The started effect row played from the current action record to its end: native begin,
// set-up, every slot played, display flags restored, the screen back to rest, native end.
// The record pointer stays.
void BGfxPlayEffect();
// The set-up alone: target, layer and sprite-group slots from the record's three combatant
// masks, the effect routine run once, the slots trimmed, the battle palette copied.
void BFxSetUpEffect();
}

// Attack step effects
extern "C" {
// Magic and summon attack steps (step record at 0x02000076, effect record at 0x02000078):
// the figures started for the effect, a party subject's follow-up effect, the step's row
// (step byte 2) played unless the record has no parameters, then the effect tile layers
// reset. Magic step byte 2 = 0xF9: the main attack animation three times instead.
void BFxPlayMagicStep();
void BFxPlaySummonStep();
// The follow-up of step byte 2's class (magic row 284, 285 or 286, none from 0x51 on), or
// the summons' row 286: played, the subject's follow-up count raised, the flags reset.
void BFxPlayFollowUpEffect();
void BFxPlaySummonFollowUpEffect();
// Effect record byte 1 = party member m: its effect flag byte cleared; Y = 1.
void BFxClearSubjectEffectFlag();
// Both effect tile buffers rebuilt and sent to VRAM words 0x0000 and 0x6000.
void BFxResetEffectTileLayers();
void BFxPlayAttackAnimation();
}

// Attack steps, battle messages and the message window colour ramp
extern "C" {
// Display command 6: the animation slots cleared, the step kind of command byte 1 run
// (none for bit 7), the flb effect ended and the large monster picture forgotten; the
// action record pointer + 16, A = 0. The dispatcher takes X = kind x 2.
void BFxRunAttackStep();
void BFxDispatchAttackStep();
// The step's display flags saved, parameters fetched, subject's figure byte cleared and
// effect started.
void BFxPrepareStep();
// Carry set when any of action record bytes 2-11 is non-zero; A = their OR, Y = 12.
void BFxRecordHasData();
// An empty record with a party subject: the step prepared, effect 282 played and counted,
// carry clear. Otherwise carry set (an empty monster record is prepared only).
void BFxPlayEmptyRecordEffect();
// A party subject's open step counted (unless held); X kept.
void BFxCountSubjectStep();
// X = effect record offset: that effect played to its end.
void BFxPlayEffectByOffset();
// A = step animation 0-57: its effect played with record bytes 4-5 standing in for bytes
// 2-3 (the plain form without that copy); A = 0.
void BFxPlayStepAnimation();
void BFxPlayStepAnimationPlain();
// The pending battle message shown and waited for; A = 0.
void BFxShowBattleMessage();
// The message window's 1024-byte tile buffer cleared (A = 0, X = 0x0100), and uploaded
// to the VRAM word address at 0x0200E994.
void BFxClearMessageTileBuffer();
void BFxUploadMessageTileBuffer();
// The native hook that stands where none is needed: nothing, flags kept.
void BFxEmptyNativeHook();
// Signed steps of a party member's nudge: arrangement x 4 + member, the way out in entries
// 0-15 and the way back (negated) in entries 16-31.
extern const int8_t ArrangementNudgeTable[32];
// Colour bytes of lines 0-39 neutral and the figures raised; the ramp under lines 8-39
// and the figures lowered.
void BFxClearTopColourRamp();
void BFxSetTopColourRamp();
}

// Main attack animation and weapon effect set-up
// The weapon effect layout records: 143 records of 8 bytes.
inline constexpr size_t kBFxWeaponEffectRecords = 15 + 93 + 35;
inline constexpr size_t kBFxWeaponEffectRecordBytes = 8;
// The weapon effect layout records: 15 "new_weapon", 93 "weapon" and 35 "attack2" records of
// 8 bytes, back to back in that order (1144 bytes), replacing them all; (nullptr, 0) puts
// the built-in records back. Any other size is refused (false) and the records kept. The
// built-in records hold what is known of them (every "attack2" record swings picture 0x41);
// the rest reads as zeros.
bool BFxSetWeaponEffectTables(const uint8_t* records, size_t bytes);
extern "C" {
// A (8-bit) = effect layout number: its record into 0x0200623E, the layout effect started,
// the swing and hit pictures loaded and placed, the palettes, fixed sprites and target mask.
void BFxSetUpWeaponEffect();
// The ten figures' positions and the figure coordinate block saved aside; put back (and the
// draw order sorted again).
void BFxSaveFigurePositions();
void BFxRestoreFigurePositions();
// A (8-bit) = special hit 0-6: the hit parameter and the special hit colours; A and X kept.
void BFxSetUpSpecialHit();
// A party subject's step counted (X kept).
void BFxCountSubjectStep();
}

// Figure gathering, weapon modes, anchor positions and monsters on the text layer
// The offset of each figure's first animation slot (8 slots a figure), by figure code & 0x7F.
inline constexpr size_t kFigureSlotOffsetCount = 12;
extern const uint16_t FigureSlotOffsetTable[kFigureSlotOffsetCount];
extern "C" {
// The figures the action record names (bytes 6 and 7, around the subject of byte 8) moved
// next to the subject at fixed offsets; direct page 0x10-0x29 used as scratch.
void BFxGatherFigures();
// The weapon record's mode byte applied before the slots play: the line table, a mirrored
// current slot and its two trailing copies, the figure layer counts (0x02007AE1/2).
void BFxApplyWeaponMode();
// Slot offset X, animation address at direct page 0x22-0x24, subject 0x10 / target 0x12:
// the anchor point into direct-page words 0x14 (horizontal) and 0x16 (vertical); A = 0.
// The common body takes the figure code in A and the selector byte at 0x14 (0 subject,
// 1 target); the raise word 0x18 is -12 while party anchors are raised, else 0.
void BFxSubjectAnchorPosition();
void BFxTargetAnchorPosition();
void BFxFigureAnchorPosition();
void BFxAnchorRaise();
// A = monster mask: the line table reset, the text layer blanked, the mask narrowed to the
// shown monsters (direct page 0x24), the effect target chosen, the monsters drawn.
void BFxDrawMaskedMonsterImages();
// The monsters of the mask at direct page 0x24 drawn onto the text layer, each with its
// own background palette copied from its sprite palette; centred while
// BattleMonsterFlipFlag is set.
void BFxDrawMonsterImages();
// X = 2 x monster; direct page 0x10 width, 0x12 height, 0x14 column, 0x16 row, word 0x18
// first map word: the monster's rectangle of map words (cut at the layer's edges; a
// rectangle that does not start on the layer is not drawn). A = 0, X kept.
void BFxDrawMonsterTileMap();
// The rectangle's destination and doubled widths from the same direct-page bytes.
void BFxClipMonsterRect();
// A = map word: its attribute byte turned into the picture format; the tile byte kept.
void BFxConvertMapWordAttribute();
// Every word of the battle text layer := the blank tile word (A = 0); the same, then the
// layer sent to VRAM word 0.
void BFxClearTextBufferA();
void BFxClearTextBuffers();
}
