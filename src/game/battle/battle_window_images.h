// The battle menu's window images: fixed text templates and cell attributes.
#pragma once

extern "C" {
// A (8-bit) = fixed text 0-34: the text copied to 0x020056D6 and the message request
// block 0x020088AB filled for it.
void BMenuLoadTextTemplate();
// A (8-bit) = game attribute byte: A = the cell attribute of the battle window cells.
void BMenuConvertAttributeByte();
}
