// Service routines of the battle display: the VRAM copy, byte multiply and packed block
// decoder the whole display shares, and what its figure and colour steps call (pose
// staging, figure tints and status colours, the bit mask table).
#pragma once

extern "C" {
// Y = VRAM word address, X = source address, A (8-bit) = source bank, word 0x02000036 =
// byte count: the block into VRAM at once through emulated DMA channel 7, in the VRAM
// increment mode the caller set. Exit: A (8-bit) = 0x80, X = the count; Y and the data bank
// kept.
void BGfxDmaToVram();
// Word 0x02000026 := byte 0x02000022 x byte 0x02000024 (unsigned); A = 0 (all 16 bits).
void BGfxMultiply8x8();
void BGfxMultiply8x8Alias();  // a second entry of the same multiply
// The native packed block decoder on the native parameter block; registers and flags kept.
void BGfxDecompressLzssBlock();
// The party display records (32 bytes a member from 0x02002EAE): value and status bytes
// cleared and the status bit 3 flag set; the native copy of the members' values and status
// (registers, flags and zero source kept); the status bytes kept as last shown (A = 0,
// X = 0x80); the party slot list and in-use mask (A = 0 on entry: the first list index);
// one flag bit per member from the character records (Y = 4 on exit).
void BGfxClearPartyDisplayRecords();
void BGfxCopyPartyDisplayValues();
void BGfxKeepPartyStatus();
void BGfxBuildPartySlotList();
void BGfxSetPartyFlagBits();
// Once a battle frame: passes the first pending sound request on, unless the hold is raised.
void BGfxServeSoundRequests();
// A (8-bit) = command byte: to the sound command block, then the sound command processor.
void BGfxSendSoundCommand();
// A = bit number (high byte 0): X = A, A (8-bit) = that bit's mask from the bit table; 0 for
// a number above 7.
void BGfxBitMaskOf();
}
