// Battle effects: the routines the battle menu uses.
#pragma once

#include <cstdint>

extern "C" {
// Fills the 128-byte tile-map row buffer at 0x0200E714 with the blank tile word.
void BFxClearMapBuffer();
// Copies the battle work palette (0x02007DD4) to its saved copy (0x02007BD4); flags kept.
void BFxCopyBattlePalette();
// Action display effects: the first action queue record (0x02002C6E) cleared (A = 0, X = 16);
// an effect set up in the animation slot X / 128 from the direct-page parameter word 0x22,
// data pointer 0x24-0x26 and subject 0x10; the magic effect of the record at word 0x1E
// started; the palette effects reset; the sprite tables and animation slot arrays cleared;
// the effect figures restored.
void BFxClearActionDisplayRecord();
void BFxLoadEffectLayout();
void BFxStartMagicEffect();
void BFxResetPaletteEffects();
void BFxClearSpriteTables();
void BFxClearAnimSlotArrays();
void BFxResetEffectFigures();
// Battle messages: the message frame redrawn; the message the native request names shown,
// frames passing until it is; the configured delay; the message window opened when one is
// pending; the text target set for the menu's message (0x81, VRAM word 0x7000).
void BFxDrawMessageFrame();
void BFxShowBattleMessage();
void BFxWaitMessageDelay();
void BFxOpenMessageWindow();
void BFxSetTextTarget();
// The battle text buffer filled with the blank tile word and uploaded.
void BFxClearTextBuffers();
// The 12 monster display flag bytes saved aside, and put back.
void BFxSaveDisplayFlags();
void BFxRestoreDisplayFlags();
// A (8-bit) = frames: that many battle frame waits; A and X kept.
void BFxWaitFrames();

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

// Anchor points of the slot X's target and subject into direct-page words 0x14/0x16.
void BFxTargetAnchorPosition();
void BFxSubjectAnchorPosition();
// A = monster mask: the masked monsters drawn alone for a monster effect.
void BFxDrawMaskedMonsterImages();
// The per-effect flag bytes reset (figure layer counts 1, held slots 0); A = 1.
void BFxResetEffectFlags();

// Host state of the running effect: the number of the last magic row started, the
// effect's subject code, the facing byte its flb effect takes, and the anchor points of
// the last animation slot set up.
struct FlbEffectAnchorPoints {
    uint16_t targetX, targetY, subjectX, subjectY;
};
extern int32_t MagicLayoutNumber;
extern uint8_t EffectSubjectCode;
extern uint8_t FlbEffectSubjectFacing;
extern FlbEffectAnchorPoints FlbEffectAnchors;
}
