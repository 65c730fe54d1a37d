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
            if (channels < 1 || channels > 2 || block_alignment % (channels * 2) != 0) return false;
            break;
        case kAkbFormatMsAdpcm: {
            const uint32_t block = SndGetAkbBlockSize(header);
            if (channels < 1 || channels > 2 || block < 7 * channels || block_alignment % block != 0) return false;
            break;
        }
        default:
            break;
    }
    ring_ = new (std::nothrow) uint8_t[ring_size];
    if (ring_ == nullptr) return false;
    ring_size_ = ring_size;
    block_alignment_ = block_alignment;
    header_ = header;
    total_written_ = 0;
    total_read_ = 0;
    data_end_ = -1;
    data_position_ = 0;
    initialized_.store(true);
    return true;
}

const uint8_t* StreamingSound::GetReadAddr(int64_t* data_position) {
    if (!initialized_.load()) {
        SndLogWarn("StreamingSound::GetReadAddr invalid access!!!");
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(lock_);
    if (data_position != nullptr) *data_position = data_position_;
    return ring_ + total_read_ % ring_size_;
}

bool StreamingSound::IsDataEnd() {
    if (!initialized_.load()) {
        SndLogWarn("StreamingSound::IsDataEnd invalid access!!!");
        return false;
    }
    std::lock_guard<std::mutex> lock(lock_);
    return data_end_ >= 0 && total_read_ >= static_cast<uint64_t>(data_end_);
}

uint32_t StreamingSound::GetReadableSize() {
    if (!initialized_.load()) {
        SndLogWarn("StreamingSound::GetReadableSize invalid access!!!");
        return 0;
    }
    std::lock_guard<std::mutex> lock(lock_);
    uint64_t limit = total_written_;
    if (data_end_ >= 0 && static_cast<uint64_t>(data_end_) < limit) limit = static_cast<uint64_t>(data_end_);
    if (limit <= total_read_) return 0;
    const uint64_t available = limit - total_read_;
    const uint64_t before_ring_end = ring_size_ - total_read_ % ring_size_;
    return static_cast<uint32_t>(std::min(available, before_ring_end));
}

void StreamingSound::StepOverLoopEnd() {
    if (!initialized_.load()) {
        SndLogWarn("StreamingSound::StepOverLoopEnd invalid access!!!");
        return;
    }
    std::lock_guard<std::mutex> lock(lock_);
    if (data_end_ < 0 || total_read_ < static_cast<uint64_t>(data_end_) || !SndHasAkbLoop(header_)) return;
    total_read_ += (block_alignment_ - total_read_ % block_alignment_) % block_alignment_;
    data_position_ = SndGetAkbLoopStartBytePos(header_);
    data_end_ = -1;
}

void StreamingSound::SetReadBytes(uint32_t bytes) {
    if (!initialized_.load()) {
        SndLogWarn("StreamingSound::SetReadBytes invalid access!!!");
        return;
    }
    std::lock_guard<std::mutex> lock(lock_);
    // Never past what has been written, nor past the data end: the reader would then
    // take bytes the writer has not put there yet.
    uint64_t limit = total_written_;
    if (data_end_ >= 0 && static_cast<uint64_t>(data_end_) < limit) limit = static_cast<uint64_t>(data_end_);
    const uint64_t n = std::min<uint64_t>(bytes, limit > total_read_ ? limit - total_read_ : 0);
    total_read_ += n;
    data_position_ += static_cast<int64_t>(n);
}

uint8_t* StreamingSound::GetWriteAddr(uint32_t* writable) {
    if (writable != nullptr) *writable = 0;
    if (!initialized_.load()) return nullptr;
    std::lock_guard<std::mutex> lock(lock_);
    const uint64_t used = total_written_ - std::min(total_read_, total_written_);
    const uint64_t free = used < ring_size_ ? ring_size_ - used : 0;
    const uint64_t before_ring_end = ring_size_ - total_written_ % ring_size_;
    if (writable != nullptr) *writable = static_cast<uint32_t>(std::min(free, before_ring_end));
    return ring_ + total_written_ % ring_size_;
}

bool StreamingSound::SetWrittenBytes(uint32_t bytes) {
    if (!initialized_.load()) return false;
    std::lock_guard<std::mutex> lock(lock_);
    if (total_written_ % block_alignment_ != 0) return false;  // an unaligned piece ends the data
    const uint64_t used = total_written_ - std::min(total_read_, total_written_);
    const uint64_t free = used < ring_size_ ? ring_size_ - used : 0;
    const uint64_t before_ring_end = ring_size_ - total_written_ % ring_size_;
    if (bytes > std::min(free, before_ring_end)) return false;
    total_written_ += bytes;
    return true;
}

bool StreamingSound::SetDataEnd() {
    if (!initialized_.load()) return false;
    std::lock_guard<std::mutex> lock(lock_);
    if (data_end_ >= 0) return false;
    data_end_ = static_cast<int64_t>(total_written_);
    total_written_ += (block_alignment_ - total_written_ % block_alignment_) % block_alignment_;
    return true;
}

}  // namespace KORV
