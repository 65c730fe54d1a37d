// Battle graphics commands: what the display commands share with the battle menu.
#pragma once

extern "C" {
// Sends a block to video memory one piece of at most 1024 bytes a battle frame: byte
// count from the direct-page word 0x02000010, source X in bank A, VRAM word address Y.
// Returns when the block is sent.
void BGfxQueueVramTransfer();
}
