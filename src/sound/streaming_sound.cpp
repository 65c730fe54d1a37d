/*
 * Carries a streaming sound's bytes from a writer to a reader through one ring. The written and
 * read positions are running totals, and each address is its total modulo the ring size, so their
 * difference tells how much of the ring is in use. The writer asks for space, fills it and then
 * hands it over; the reader asks for an address and a length, uses the bytes and then marks them
 * read. A data end is itself a written total, which holds the reader until it steps over to the
 * loop's data.
 */
#include "sound/streaming_sound.h"

#include <algorithm>
#include <new>

#include "sound/akb_reader.h"
#include "sound/sound_log.h"

namespace KORV {

StreamingSound::~StreamingSound() { delete[] ring_; }

bool StreamingSound::Initialize(const uint8_t* header, uint32_t ring_size, uint32_t block_alignment) {
    if (initialized_.load() || header == nullptr || ring_size == 0 || block_alignment == 0 ||
        ring_size % block_alignment != 0) {
        return false;
    }
    // A unit of the alignment must hold whole frames or blocks, or a readable span could
    // end inside one.
    const uint32_t channels = SndGetAkbChannels(header);
    switch (SndGetAkbFormat(header)) {
        case kAkbFormatPcm:
            // Samples take two bytes per channel, so stereo needs a multiple of 4: an alignment of
            // 8 passes and 6 is refused.
            if (channels < 1 || channels > 2 || block_alignment % (channels * 2) != 0) return false;
            break;
        case kAkbFormatMsAdpcm: {
            const uint32_t block = SndGetAkbBlockSize(header);
            // The minimum of 7 bytes per channel also keeps a block size of 0 from reaching the
            // modulo.
            if (channels < 1 || channels > 2 || block < 7 * channels || block_alignment % block != 0) return false;
            break;
        }
        default:
            break;
    }
    ring_ = new (std::nothrow) uint8_t[ring_size];
    if (ring_ == nullptr) return false;
    ringSize_ = ring_size;
    blockAlignment_ = block_alignment;
    header_ = header;
    totalWritten_ = 0;
    totalRead_ = 0;
    dataEnd_ = -1;
    dataPosition_ = 0;
    // Set last, because the other operations test this flag before taking the lock; a thread that
    // sees it true also sees the fields above.
    initialized_.store(true);
    return true;
}

const uint8_t* StreamingSound::GetReadAddr(int64_t* data_position) {
    if (!initialized_.load()) {
        SndLogWarn("StreamingSound::GetReadAddr invalid access!!!");
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(lock_);
    if (data_position != nullptr) *data_position = dataPosition_;
    return ring_ + totalRead_ % ringSize_;
}

bool StreamingSound::IsDataEnd() {
    if (!initialized_.load()) {
        SndLogWarn("StreamingSound::IsDataEnd invalid access!!!");
        return false;
    }
    std::lock_guard<std::mutex> lock(lock_);
    return dataEnd_ >= 0 && totalRead_ >= static_cast<uint64_t>(dataEnd_);
}

uint32_t StreamingSound::GetReadableSize() {
    if (!initialized_.load()) {
        SndLogWarn("StreamingSound::GetReadableSize invalid access!!!");
        return 0;
    }
    std::lock_guard<std::mutex> lock(lock_);
    uint64_t limit = totalWritten_;
    if (dataEnd_ >= 0 && static_cast<uint64_t>(dataEnd_) < limit) limit = static_cast<uint64_t>(dataEnd_);
    if (limit <= totalRead_) return 0;
    const uint64_t available = limit - totalRead_;
    const uint64_t before_ring_end = ringSize_ - totalRead_ % ringSize_;
    // With a ring of 4096, 4000 read and 5000 written, 1000 bytes are available but only 96 lie
    // before the ring's end; once those are marked read, the next call gives 904.
    return static_cast<uint32_t>(std::min(available, before_ring_end));
}

void StreamingSound::StepOverLoopEnd() {
    if (!initialized_.load()) {
        SndLogWarn("StreamingSound::StepOverLoopEnd invalid access!!!");
        return;
    }
    std::lock_guard<std::mutex> lock(lock_);
    if (dataEnd_ < 0 || totalRead_ < static_cast<uint64_t>(dataEnd_) || !SndHasAkbLoop(header_)) return;
    // Rounds up as SetDataEnd did, so both sides meet: with an alignment of 8 and an end at 10,
    // the read total goes from 10 to 16. The outer modulo makes the step 0 when already aligned.
    totalRead_ += (blockAlignment_ - totalRead_ % blockAlignment_) % blockAlignment_;
    dataPosition_ = SndGetAkbLoopStartBytePos(header_);
    dataEnd_ = -1;
}

void StreamingSound::SetReadBytes(uint32_t bytes) {
    if (!initialized_.load()) {
        SndLogWarn("StreamingSound::SetReadBytes invalid access!!!");
        return;
    }
    std::lock_guard<std::mutex> lock(lock_);
    // Never past what has been written, nor past the data end: the reader would then
    // take bytes the writer has not put there yet.
    uint64_t limit = totalWritten_;
    if (dataEnd_ >= 0 && static_cast<uint64_t>(dataEnd_) < limit) limit = static_cast<uint64_t>(dataEnd_);
    const uint64_t n = std::min<uint64_t>(bytes, limit > totalRead_ ? limit - totalRead_ : 0);
    totalRead_ += n;
    dataPosition_ += static_cast<int64_t>(n);
}

uint8_t* StreamingSound::GetWriteAddr(uint32_t* writable) {
    if (writable != nullptr) *writable = 0;
    if (!initialized_.load()) return nullptr;
    std::lock_guard<std::mutex> lock(lock_);
    const uint64_t used = totalWritten_ - std::min(totalRead_, totalWritten_);
    // SetDataEnd's padding can lift the used count above the ring size when the reader stands
    // inside a unit; the test keeps the unsigned subtraction from wrapping.
    const uint64_t free = used < ringSize_ ? ringSize_ - used : 0;
    const uint64_t before_ring_end = ringSize_ - totalWritten_ % ringSize_;
    if (writable != nullptr) *writable = static_cast<uint32_t>(std::min(free, before_ring_end));
    return ring_ + totalWritten_ % ringSize_;
}

bool StreamingSound::SetWrittenBytes(uint32_t bytes) {
    if (!initialized_.load()) return false;
    std::lock_guard<std::mutex> lock(lock_);
    if (totalWritten_ % blockAlignment_ != 0) return false;  // an unaligned piece ends the data
    const uint64_t used = totalWritten_ - std::min(totalRead_, totalWritten_);
    const uint64_t free = used < ringSize_ ? ringSize_ - used : 0;
    const uint64_t before_ring_end = ringSize_ - totalWritten_ % ringSize_;
    if (bytes > std::min(free, before_ring_end)) return false;
    totalWritten_ += bytes;
    return true;
}

bool StreamingSound::SetDataEnd() {
    if (!initialized_.load()) return false;
    std::lock_guard<std::mutex> lock(lock_);
    if (dataEnd_ >= 0) return false;
    // Recorded before the padding, so the reader stops after the last real byte and is never given
    // the gap, which nobody fills.
    dataEnd_ = static_cast<int64_t>(totalWritten_);
    totalWritten_ += (blockAlignment_ - totalWritten_ % blockAlignment_) % blockAlignment_;
    return true;
}

}  // namespace KORV
