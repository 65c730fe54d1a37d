#include "sound/sample_transfer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "sound/akb_reader.h"
#include "sound/ms_adpcm.h"
#include "sound/sound_log.h"

namespace KORV {

int64_t SndStartFrames(uint32_t rate, int32_t start_ms) {
    if (start_ms <= 0) return 0;
    return int64_t{rate} * start_ms / 1000;
}

namespace {

// A start frame wrapped into the loop of a looping material.
int64_t WrapIntoLoop(int64_t frames, uint32_t loop_start, uint32_t loop_end) {
    if (loop_end == 0 || frames < loop_end) return frames;
    return frames % loop_end + loop_start;
}

}  // namespace

// ---- PCM ---------------------------------------------------------------------------------

TransferPcm::TransferPcm(const uint8_t* material)
    : material_(material), read_offset_(SndGetAkbDataOffset(material)) {}

int32_t TransferPcm::Initialize(int32_t start_ms) {
    if (start_ms == 0) return kOk;
    int64_t frames = SndStartFrames(SndGetAkbSampleRate(material_), start_ms);
    if (SndHasAkbLoop(material_)) {
        frames = WrapIntoLoop(frames, SndGetAkbLoopStart(material_), SndGetAkbLoopEnd(material_));
    } else if (frames >= SndGetAkbLength(material_)) {
        return kBeyondEnd;
    }
    read_offset_ += frames * SndGetAkbChannels(material_) * 2;
    return kOk;
}

int32_t TransferPcm::GetBlock(const int16_t** block, int32_t* bytes) {
    const int64_t channels = SndGetAkbChannels(material_);
    const int64_t data_offset = SndGetAkbDataOffset(material_);
    const int64_t data_size = SndGetAkbDataSize(material_);
    const int64_t p = read_offset_ - data_offset;
    int64_t length = channels * 2048;
    *block = reinterpret_cast<const int16_t*>(material_ + read_offset_);

    if (SndHasAkbLoop(material_)) {
        const int64_t loop_end = int64_t{SndGetAkbLoopEnd(material_)} * channels * 2;
        // The frame at the loop end is not played. A position beyond it gives an empty
        // or negative length (not queued) and wraps; never past the data either.
        length = std::min({length, loop_end - p, data_size - p});
        read_offset_ += length;
        if (p + length >= loop_end) {
            read_offset_ = data_offset + int64_t{SndGetAkbLoopStart(material_)} * channels * 2;
        }
        *bytes = static_cast<int32_t>(length);
        return kOk;
    }
    length = std::min(length, data_size - p);
    read_offset_ += length;
    *bytes = static_cast<int32_t>(length);
    if (p + length >= data_size) {
        ended_ = 1;
        return kLastBlock;
    }
    return kOk;
}

// ---- MS-ADPCM ----------------------------------------------------------------------------

TransferMSAdpcm::TransferMSAdpcm(const uint8_t* material) : material_(material) {
    buffer_bytes_ = uint32_t{SndGetAkbChannels(material)} * 2048;
    for (auto& buffer : buffers_) {
        buffer = new (std::nothrow) int16_t[buffer_bytes_ / 2];
        if (buffer == nullptr) {
            SndLogWarn("create adpcm transfer buffer failed! heap memory insufficient");
            break;
        }
    }
}

TransferMSAdpcm::~TransferMSAdpcm() {
    SndAdpcmClose(decoder_);
    delete[] buffers_[0];
    delete[] buffers_[1];
}

int32_t TransferMSAdpcm::Initialize(int32_t start_ms) {
    int64_t frames = SndStartFrames(SndGetAkbSampleRate(material_), start_ms);
    const bool loops = SndHasAkbLoop(material_);
    uint32_t loop_start = 0, loop_end = 0;
    if (loops) {
        loop_start = SndGetAkbAdpcmLoopStart(material_);
        loop_end = SndGetAkbAdpcmLoopEnd(material_);
        frames = WrapIntoLoop(frames, loop_start, loop_end);
    } else if (frames >= SndGetAkbAdpcmLength(material_)) {
        return kBeyondEnd;
    }
    if (buffers_[0] == nullptr || buffers_[1] == nullptr) return kFailed;
    decoder_ = SndAdpcmOpen(material_ + SndGetAkbDataOffset(material_), SndGetAkbDataSize(material_),
                            SndGetAkbChannels(material_), SndGetAkbBlockSize(material_), loop_start,
                            loop_end, static_cast<uint32_t>(std::min<int64_t>(frames, UINT32_MAX)),
                            SndIsAkbScrambled(material_));
    return decoder_ != nullptr ? kOk : kFailed;
}

int32_t TransferMSAdpcm::GetBlock(const int16_t** block, int32_t* bytes) {
    *block = nullptr;
    *bytes = 0;
    if (decoder_ == nullptr) return kFailed;
    uint32_t n = SndAdpcmRead(decoder_, buffers_[next_], buffer_bytes_);
    if (n > 0) {
        *block = buffers_[next_];
        *bytes = static_cast<int32_t>(n);
        next_ ^= 1;
        return kOk;
    }
    if (!SndHasAkbLoop(material_)) {
        ended_ = 1;
        return kLastBlock;
    }
    return kOk;
}

// ---- Ogg Vorbis --------------------------------------------------------------------------

TransferOggVorbis::TransferOggVorbis(const uint8_t* material)
    : material_(material),
      data_(material + SndGetAkbDataOffset(material)),
      data_size_(SndGetAkbDataSize(material)),
      scrambled_(SndIsAkbScrambled(material)) {
    std::memset(&file_, 0, sizeof file_);
    buffer_bytes_ = uint32_t{SndGetAkbChannels(material)} * 4096;
    for (auto& buffer : buffers_) {
        buffer = new (std::nothrow) int16_t[buffer_bytes_ / 2];
        if (buffer == nullptr) {
            SndLogWarn("create transfer vorbis buffer failed! heap memory insufficient");
            break;
        }
    }
}

TransferOggVorbis::~TransferOggVorbis() {
    if (open_) ov_clear(&file_);
    delete[] buffers_[0];
    delete[] buffers_[1];
}

size_t TransferOggVorbis::ReadCallback(void* destination, size_t size, size_t count, void* self) {
    auto* t = static_cast<TransferOggVorbis*>(self);
    if (destination == nullptr) {
        SndLogWarn("ov_read_callback ptr NULL!!");
        return 0;
    }
    if (size == 0) return 0;
    const int64_t left = std::max<int64_t>(0, t->data_size_ - t->read_position_);
    const size_t wanted = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    const size_t items = std::min<size_t>(static_cast<size_t>(left), wanted) / size;
    const size_t bytes = items * size;
    const uint8_t* source = t->data_ + t->read_position_;
    auto* out = static_cast<uint8_t*>(destination);
    if (t->scrambled_) {
        for (size_t j = 0; j < bytes; ++j) {
            out[j] = source[j] ^ kAkbScrambleTable[(t->read_position_ + j) & 0xFF];
        }
    } else {
        std::memcpy(out, source, bytes);
    }
    t->read_position_ += static_cast<int64_t>(bytes);
    return items;
}

int TransferOggVorbis::SeekCallback(void* self, ogg_int64_t offset, int whence) {
    auto* t = static_cast<TransferOggVorbis*>(self);
    int64_t position = t->read_position_;
    if (whence == 0) position = offset;
    else if (whence == 1) position += offset;
    else if (whence == 2) position = t->data_size_ - offset;
    // Kept inside the data, so a read never starts outside it.
    t->read_position_ = std::clamp<int64_t>(position, 0, t->data_size_);
    return 0;
}

long TransferOggVorbis::TellCallback(void* self) {
    return static_cast<long>(static_cast<TransferOggVorbis*>(self)->read_position_);
}

int32_t TransferOggVorbis::Initialize(int32_t start_ms) {
    if (buffers_[0] == nullptr || buffers_[1] == nullptr) return kFailed;
    ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
    if (ov_open_callbacks(this, &file_, nullptr, 0, callbacks) != 0) {
        SndLogWarn("ov_open_callbacks failed!!");
        return kFailed;
    }
    open_ = true;
    if (start_ms == 0) return kOk;
    int64_t frames = SndStartFrames(SndGetAkbSampleRate(material_), start_ms);
    if (SndHasAkbLoop(material_)) {
        frames = WrapIntoLoop(frames, SndGetAkbLoopStart(material_), SndGetAkbLoopEnd(material_));
    } else if (frames >= SndGetAkbLength(material_)) {
        return kBeyondEnd;
    }
    ov_pcm_seek(&file_, frames);
    return kOk;
}

int32_t TransferOggVorbis::GetBlock(const int16_t** block, int32_t* bytes) {
    *block = nullptr;
    *bytes = 0;
    if (!open_) return kFailed;
    const int64_t frame_bytes = int64_t{SndGetAkbChannels(material_)} * 2;
    const bool loops = SndHasAkbLoop(material_);
    const int64_t loop_end = SndGetAkbLoopEnd(material_);
    int64_t request = buffer_bytes_;
    if (loops) {
        int64_t position = ov_pcm_tell(&file_);
        // A start placed past the loop end goes round first: a read must not be asked
        // for a negative length.
        if (position > loop_end) {
            ov_pcm_seek(&file_, SndGetAkbLoopStart(material_));
            position = ov_pcm_tell(&file_);
        }
        request = std::min(request, (loop_end - position + 1) * frame_bytes);
    }
    long n = ov_read(&file_, reinterpret_cast<char*>(buffers_[next_]), static_cast<int>(request), nullptr);
    if (n > 0) {
        *block = buffers_[next_];
        *bytes = static_cast<int32_t>(n);
        next_ ^= 1;
        // The frame at the loop end is played, then the decoder goes back.
        if (loops && ov_pcm_tell(&file_) >= loop_end + 1) ov_pcm_seek(&file_, SndGetAkbLoopStart(material_));
        return kOk;
    }
    if (n == 0) {
        if (!loops) {
            ended_ = 1;
            return kLastBlock;
        }
        return kOk;
    }
    return kFailed;
}

}  // namespace KORV
