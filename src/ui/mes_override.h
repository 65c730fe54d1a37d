// Text overrides: replacement texts for chosen (message, language) pairs, some holding
// key placeholders such as "[%A]" that become the name of the key bound to that button
// at their first fetch. Every read of a message text goes through UiMesFetchText.
#pragma once

#include <cstdint>

#include "ui/mes_data.h"

extern "C" {
// The display language of the settings (word 15), read at each call, clamped to 0..12.
int UiGetLanguageSetting();
// The text of label index `index` from `start` bytes into it: the first override entry
// for the index and the settings language (or every language) when one applies, its
// length written to *length; else the block's bytes at `offset` + `start`, *length
// untouched. Null when no block is bound. Entries of 5670 apply only while the shop
// menu runs.
const uint8_t* UiMesFetchText(int index, int offset, int start, int* length);
// The name of the key bound to the button of a key bit, or "(Not bound)"; at most
// `size` bytes with the terminating zero.
void UiMesKeyName(int keyBit, char* destination, int size);
// Replaces the key placeholders of an entry whose expand flag is set, once.
void UiMesExpandKeyNames(UiMesOverrideEntry* entry);
// The battle-mode help switch of message 6078.
void UiMesPrepareOverride(int index);
// Set by the shop menu while it runs; the text fetch applies the overrides of message
// 5670 only then.
extern uint8_t MenuShopActiveFlag;
}

// Binds the fetch to the text block (the first bind wins; null unbinds).
void UiMesBindFetch(const uint8_t* block, bool force = false);
