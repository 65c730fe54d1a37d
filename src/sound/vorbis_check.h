// Checks the headers of the Ogg Vorbis streams in a Vorbis material before anything is
// decoded from it.
//
// The decoder trusts its stream's setup header: a codebook of dimension 0, a residue
// whose classbook cannot number its partitions, a floor whose points repeat an x
// position and the like make it divide by zero or index outside its tables in the
// middle of playback. This check reads the identification and setup headers of every
// logical stream as the Vorbis I format lays them out and refuses what the decoder
// could not survive, so that such data never reaches it.
#pragma once

#include <cstddef>
#include <cstdint>

// Null when every stream's headers are sound; else what is wrong, and in `at` (when not
// null) the byte position within the data of the page that carried the faulty header.
// `scrambled`: the data is stored XORed with kAkbScrambleTable by position.
const char* SndCheckVorbisHeaders(const uint8_t* data, size_t size, bool scrambled, uint64_t* at);
