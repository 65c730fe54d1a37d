/*
 * Turns 4-bit ADPCM blocks into interleaved 16-bit PCM, either through a handle that remembers its
 * place between reads or in one call that keeps no state. Both ways go through
 * SndAdpcmDecodeBlock, which needs nothing from earlier blocks because a block's header restarts
 * the prediction. SndAdpcmRead first hands out what is left of the last decoded block, then
 * descrambles, decodes, trims for the loop and copies one block at a time. SndAdpcmDecodeBlocks
 * decodes straight from source to destination and reports its progress in the request.
 */
#include "sound/ms_adpcm.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "sound/akb_reader.h"
#include "sound/sound_log.h"

struct AdpcmDecoder {
    // Borrowed: SndAdpcmClose does not free it, so it must outlive the handle.
    const uint8_t* data;
    uint32_t data_size;
    uint64_t byte_pos;          // next block to decode, from the start of the data
    int16_t* decode_buffer;     // one block of output
    uint32_t deliver_pos;       // byte offset of the next undelivered byte in it
    uint32_t undelivered;       // bytes of it not yet delivered
    uint32_t loop_start;
    uint32_t loop_end;          // both 0 when the sound does not loop
    uint32_t block_size;
    uint32_t frames_per_block;  // wider than a block's 16-bit size needs for mono
    // Decoding can begin only at a block's start, so after a jump to a loop start inside a block
    // this many frames are decoded but not delivered.
    uint32_t frames_to_drop;
    uint32_t channels;
    uint8_t* descramble;        // block_size bytes, only for scrambled data
};

namespace {

// Weights of the previous two samples, in units of 1/256: {512, -256} continues a straight line, 2
// x last - the one before.
constexpr int32_t kCoefficients[7][2] = {
    {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232},
};

// Indexed by the unsigned code, so entries 8 to 15 serve the codes -8 to -1. 256 would leave the
// delta as it is: small codes shrink it, large ones grow it, up to threefold for -8.
constexpr int32_t kAdaptation[16] = {
    230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230,
};

// Valid streams keep their delta far below this; a hostile one cannot push it further,
// so code x delta and the prediction always fit 32 bits.
constexpr int64_t kMaxDelta = int64_t{1} << 27;

int16_t ReadSample(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

uint32_t SndAdpcmDecodeBlock(const uint8_t* block, uint32_t length, uint32_t block_size,
                             uint32_t channels, int16_t* out) {
    if (channels == 0 || length < 7 * channels) return 0;
    uint32_t per_block = SndAdpcmFramesPerBlock(block_size, channels);
    uint32_t frames = per_block;
    // Stereo with 20 bytes left: 2 + (20 - 14) * 2 / 2 = 8 frames. The minimum keeps the output
    // within a whole block's room.
    if (length < block_size) frames = std::min(per_block, 2 + (length - 7 * channels) * 2 / channels);
    if (frames < 2) return 0;

    int32_t coef1[2] = {}, coef2[2] = {}, delta[2] = {};
    const uint8_t* p = block;
    for (uint32_t c = 0; c < channels; ++c) {
        uint8_t predictor = *p++;
        if (predictor > 6) predictor = 0;  // as WAVE readers do with a damaged block
        // Only two channels have state, but the header bytes of further ones are still stepped
        // over so that p stays aligned.
        if (c < 2) {
            coef1[c] = kCoefficients[predictor][0];
            coef2[c] = kCoefficients[predictor][1];
        }
    }
    for (uint32_t c = 0; c < channels; ++c, p += 2) {
        if (c < 2) delta[c] = ReadSample(p);
    }
    // The first stored sample is frame 1, the second frame 0.
    for (uint32_t c = 0; c < channels; ++c, p += 2) out[channels + c] = ReadSample(p);
    for (uint32_t c = 0; c < channels; ++c, p += 2) out[c] = ReadSample(p);

    // Only mono and stereo reach here from checked data; more channels decode the
    // first two properly and the rest with the first channel's state.
    const uint32_t total = frames * channels;
    uint32_t c = 0;
    for (uint32_t k = 2 * channels, nibble = 0; k < total; ++k, ++nibble) {
        uint8_t byte = p[nibble >> 1];
        int32_t code = (nibble & 1) ? (byte & 0x0F) : (byte >> 4);
        uint32_t s = c < 2 ? c : 0;
        // The history is read back from the output, so later predictions build on the clamped
        // samples.
        int32_t sample1 = out[k - channels], sample2 = out[k - 2 * channels];
        int32_t predicted = (sample1 * coef1[s] + sample2 * coef2[s]) >> 8;
        int32_t step = delta[s];
        // With coefficients {512, -256}, samples 100 and 90 predict (51200 - 23040) >> 8 = 110;
        // code 15 means -1, so a delta of 16 gives 94. The delta would then become 230 * 16 >> 8 =
        // 14 and is raised to 16.
        int32_t value = predicted + (code >= 8 ? code - 16 : code) * step;
        out[k] = static_cast<int16_t>(std::clamp(value, -32768, 32767));
        int64_t next = (int64_t{kAdaptation[code]} * step) >> 8;
        // Without the floor the delta could shrink to 0, and no later code could make it grow
        // again.
        delta[s] = static_cast<int32_t>(std::clamp<int64_t>(next, 16, kMaxDelta));
        if (++c == channels) c = 0;
    }
    return frames;
}

AdpcmDecoder* SndAdpcmOpen(const uint8_t* data, uint32_t data_size, uint32_t channels,
                           uint32_t block_size, uint32_t loop_start, uint32_t loop_end,
                           uint32_t start_frame, bool scrambled) {
    // Zeroed, so SndAdpcmClose can take a half-built handle and the first read finds nothing left
    // over.
    AdpcmDecoder* d = new (std::nothrow) AdpcmDecoder{};
    if (d == nullptr) {
        SndLogWarn("create ADPCM decode handle failed!! heap memory insufficient");
        return nullptr;
    }
    uint32_t per_block = SndAdpcmFramesPerBlock(block_size, channels);
    if (channels == 0 || block_size < 7 * channels || per_block == 0) {
        delete d;
        return nullptr;
    }
    d->data = data;
    d->data_size = data_size;
    d->channels = channels;
    d->block_size = block_size;
    d->frames_per_block = per_block;
    d->loop_start = loop_start;
    d->loop_end = loop_end;
    // Rounded down to a block: with 1024-byte stereo blocks of 1012 frames, start frame 2500 gives
    // block 2, byte 2048. A start past the data stops at data_size, where SndAdpcmRead decodes
    // nothing.
    d->byte_pos = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{start_frame / per_block} * block_size, data_size));
    d->decode_buffer = new (std::nothrow) int16_t[size_t{channels} * per_block];
    if (scrambled) d->descramble = new (std::nothrow) uint8_t[block_size];
    if (d->decode_buffer == nullptr || (scrambled && d->descramble == nullptr)) {
        SndLogWarn("create ADPCM decode buffer failed!! heap memory insufficient");
        SndAdpcmClose(d);
        return nullptr;
    }
    return d;
}

void SndAdpcmClose(AdpcmDecoder* decoder) {
    if (decoder == nullptr) return;
    delete[] decoder->decode_buffer;
    delete[] decoder->descramble;
    delete decoder;
}

uint32_t SndAdpcmRead(AdpcmDecoder* d, int16_t* destination, uint32_t length) {
    if (d == nullptr || destination == nullptr) return 0;
    const uint32_t frame_bytes = d->channels * 2;
    length -= length % frame_bytes;
    uint8_t* out = reinterpret_cast<uint8_t*>(destination);
    uint32_t written = 0;

    auto deliver = [&] {
        uint32_t n = std::min(d->undelivered, length - written);
        std::memcpy(out + written, reinterpret_cast<uint8_t*>(d->decode_buffer) + d->deliver_pos, n);
        d->deliver_pos += n;
        d->undelivered -= n;
        written += n;
    };

    // Leftovers go first, as the next decode overwrites the buffer. If room remains afterwards the
    // buffer is empty, so the loop below never discards undelivered frames.
    deliver();
    const bool loops = d->loop_start < d->loop_end;
    int empty_wraps = 0;  // a loop that delivers nothing must not spin for ever
    while (written < length && d->byte_pos < d->data_size) {
        uint32_t block_pos = static_cast<uint32_t>(d->byte_pos);
        uint32_t available = std::min(d->block_size, d->data_size - block_pos);
        const uint8_t* source = d->data + block_pos;
        if (d->descramble != nullptr) {
            for (uint32_t j = 0; j < available; ++j) {
                // The table index follows the position in the whole data, not in the block, so
                // decoding can resume at any block.
                d->descramble[j] = source[j] ^ kAkbScrambleTable[(block_pos + j) & 0xFF];
            }
            source = d->descramble;
        }
        uint32_t frames = SndAdpcmDecodeBlock(source, available, d->block_size, d->channels, d->decode_buffer);
        d->byte_pos = uint64_t{block_pos} + d->block_size;  // past the end after a partial block

        // If the block has fewer frames than are to be dropped, the remainder carries over to the
        // next one.
        uint32_t first = std::min(d->frames_to_drop, frames);
        d->frames_to_drop -= first;
        uint32_t end = frames;
        bool wrapped = false;
        if (loops) {
            uint64_t frames_to_here = uint64_t{(block_pos / d->block_size) + 1} * d->frames_per_block;
            if (frames_to_here >= d->loop_end) {
                uint64_t block_first = frames_to_here - d->frames_per_block;
                // The frame at loop_end is not played. With 1012 frames a block and a loop from
                // 1500 to 3000, the third block starts at frame 2024 and gives 976 frames;
                // decoding resumes at block 1 with 488 frames to drop.
                end = static_cast<uint32_t>(std::min<uint64_t>(frames, d->loop_end > block_first ? d->loop_end - block_first : 0));
                d->byte_pos = uint64_t{d->loop_start / d->frames_per_block} * d->block_size;
                d->frames_to_drop = d->loop_start % d->frames_per_block;
                wrapped = true;
            }
        }
        // The dropped frames may reach past the loop end; this keeps the unsigned subtraction
        // below from wrapping.
        end = std::max(end, first);
        d->deliver_pos = first * frame_bytes;
        d->undelivered = (end - first) * frame_bytes;
        if (d->undelivered > 0) empty_wraps = 0;
        // One empty wrap is allowed, since a start beyond the loop end has to go round once before
        // it delivers.
        if (wrapped && d->undelivered == 0 && ++empty_wraps > 1) break;
        deliver();
    }
    return written;
}

void SndAdpcmDecodeBlocks(AdpcmDecodeRequest* r) {
    r->consumed = 0;
    r->produced = 0;
    if (r->source_size <= 0 || r->channels == 0 || r->block_size < 7 * r->channels) return;
    const int64_t block_out = int64_t{SndAdpcmFramesPerBlock(r->block_size, r->channels)} * r->channels * 2;
    while (r->produced < r->destination_size) {
        // Asked even before a short tail, because the room needed is judged by a full block.
        if (r->destination_size - r->produced < block_out) break;  // no room for a whole block
        uint32_t available = std::min<uint32_t>(r->block_size, static_cast<uint32_t>(r->source_size - r->consumed));
        uint32_t frames = SndAdpcmDecodeBlock(r->source + r->consumed, available, r->block_size, r->channels,
                                              r->destination + r->produced / 2);
        r->produced += static_cast<int32_t>(frames * r->channels * 2);
        // A tail too short for its header produces nothing but still counts as consumed, so the
        // loop ends and the caller can move past it.
        r->consumed += static_cast<int32_t>(available);
        if (r->consumed >= r->source_size) break;
    }
}
