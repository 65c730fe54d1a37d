#include "sound/sample_transfer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "sound/akb_reader.h"
#include "sound/ms_adpcm.h"
#include "sound/sound_log.h"
#include "sound/streaming_sound.h"
#include "sound/voice.h"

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
    : material_(material), readOffset_(SndGetAkbDataOffset(material)) {}

int32_t TransferPcm::Initialize(int32_t start_ms) {
    if (start_ms == 0) return kOk;
    int64_t frames = SndStartFrames(SndGetAkbSampleRate(material_), start_ms);
    if (SndHasAkbLoop(material_)) {
        frames = WrapIntoLoop(frames, SndGetAkbLoopStart(material_), SndGetAkbLoopEnd(material_));
    } else if (frames >= SndGetAkbLength(material_)) {
        return kBeyondEnd;
    }
    readOffset_ += frames * SndGetAkbChannels(material_) * 2;
    return kOk;
}

int32_t TransferPcm::GetBlock(const int16_t** block, int32_t* bytes) {
    const int64_t channels = SndGetAkbChannels(material_);
    const int64_t data_offset = SndGetAkbDataOffset(material_);
    const int64_t data_size = SndGetAkbDataSize(material_);
    const int64_t p = readOffset_ - data_offset;
    int64_t length = channels * 2048;
    *block = reinterpret_cast<const int16_t*>(material_ + readOffset_);

    if (SndHasAkbLoop(material_)) {
        const int64_t loop_end = int64_t{SndGetAkbLoopEnd(material_)} * channels * 2;
        // The frame at the loop end is not played. A position beyond it gives an empty
        // or negative length (not queued) and wraps; never past the data either.
        length = std::min({length, loop_end - p, data_size - p});
        readOffset_ += length;
        if (p + length >= loop_end) {
            readOffset_ = data_offset + int64_t{SndGetAkbLoopStart(material_)} * channels * 2;
        }
        *bytes = static_cast<int32_t>(length);
        return kOk;
    }
    length = std::min(length, data_size - p);
    readOffset_ += length;
    *bytes = static_cast<int32_t>(length);
    if (p + length >= data_size) {
        ended_ = 1;
        return kLastBlock;
    }
    return kOk;
}

// ---- MS-ADPCM ----------------------------------------------------------------------------

TransferMSAdpcm::TransferMSAdpcm(const uint8_t* material) : material_(material) {
    bufferBytes_ = uint32_t{SndGetAkbChannels(material)} * 2048;
    for (auto& buffer : buffers_) {
        buffer = new (std::nothrow) int16_t[bufferBytes_ / 2];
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
    uint32_t n = SndAdpcmRead(decoder_, buffers_[next_], bufferBytes_);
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
      dataSize_(SndGetAkbDataSize(material)),
      scrambled_(SndIsAkbScrambled(material)) {
    std::memset(&file_, 0, sizeof file_);
    bufferBytes_ = uint32_t{SndGetAkbChannels(material)} * 4096;
    for (auto& buffer : buffers_) {
        buffer = new (std::nothrow) int16_t[bufferBytes_ / 2];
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
    const int64_t left = std::max<int64_t>(0, t->dataSize_ - t->readPosition_);
    const size_t wanted = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    const size_t items = std::min<size_t>(static_cast<size_t>(left), wanted) / size;
    const size_t bytes = items * size;
    const uint8_t* source = t->data_ + t->readPosition_;
    auto* out = static_cast<uint8_t*>(destination);
    if (t->scrambled_) {
        for (size_t j = 0; j < bytes; ++j) {
            out[j] = source[j] ^ kAkbScrambleTable[(t->readPosition_ + j) & 0xFF];
        }
    } else {
        std::memcpy(out, source, bytes);
    }
    t->readPosition_ += static_cast<int64_t>(bytes);
    return items;
}

int TransferOggVorbis::SeekCallback(void* self, ogg_int64_t offset, int whence) {
    auto* t = static_cast<TransferOggVorbis*>(self);
    int64_t position = t->readPosition_;
    if (whence == 0) position = offset;
    else if (whence == 1) position += offset;
    else if (whence == 2) position = t->dataSize_ - offset;
    // Kept inside the data, so a read never starts outside it.
    t->readPosition_ = std::clamp<int64_t>(position, 0, t->dataSize_);
    return 0;
}

long TransferOggVorbis::TellCallback(void* self) {
    return static_cast<long>(static_cast<TransferOggVorbis*>(self)->readPosition_);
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
    if (ended_) return kLastBlock;
    const int64_t frame_bytes = int64_t{SndGetAkbChannels(material_)} * 2;
    const bool loops = SndHasAkbLoop(material_);
    const int64_t loop_end = SndGetAkbLoopEnd(material_);
    int64_t request = bufferBytes_;
    if (loops) {
        int64_t position = ov_pcm_tell(&file_);
        // A start placed past the loop end goes round first: a read must not be asked
        // for a negative length.
        if (position > loop_end) {
            ov_pcm_seek(&file_, SndGetAkbLoopStart(material_));
            position = ov_pcm_tell(&file_);
        }
        request = std::min(request, (loop_end - position + 1) * frame_bytes);
        // Positions that contradict the loop (the decoder stands beyond the loop end
        // even at the loop start) would ask the decoder for nothing, for ever.
        if (request < frame_bytes) return EndUnreachableLoop();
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
        // The stream ended: a looping material's loop end lies beyond it.
        if (loops) return EndUnreachableLoop();
        ended_ = 1;
        return kLastBlock;
    }
    return kFailed;
}

int32_t TransferOggVorbis::EndUnreachableLoop() {
    SndLogWarn("ogg vorbis stream can't reach its loop end!! sound ended");
    ended_ = 1;
    return kLastBlock;
}

// ---- streaming ---------------------------------------------------------------------------

namespace {

// A streaming buffer is sized by the material's channel count; any count but 1 or 2
// leaves the transfer without buffers, so that its Initialize fails.
bool UsableChannels(uint32_t channels) { return channels == 1 || channels == 2; }

void MakeBuffers(int16_t* (&buffers)[2], uint32_t bytes, const char* warning) {
    for (auto& buffer : buffers) {
        buffer = new (std::nothrow) int16_t[bytes / 2];
        if (buffer == nullptr) {
            SndLogWarn("%s", warning);
            break;
        }
    }
}

// Copies `bytes` from the ring, undoing scrambling by each byte's position within the
// sample data.
void CopyFromRing(uint8_t* out, const uint8_t* source, size_t bytes, bool scrambled, int64_t position) {
    if (!scrambled) {
        std::memcpy(out, source, bytes);
        return;
    }
    for (size_t j = 0; j < bytes; ++j) {
        out[j] = source[j] ^ kAkbScrambleTable[static_cast<uint64_t>(position + static_cast<int64_t>(j)) & 0xFF];
    }
}

// After a streaming read: at the data end a material without a loop ends (the block is
// the last one), a looping one steps over its loop end and goes on.
int32_t FinishStreamRead(StreamingSound* ring, const uint8_t* material, uint8_t* ended) {
    if (!ring->IsDataEnd()) return Transfer::kOk;
    if (!SndHasAkbLoop(material)) {
        *ended = 1;
        return Transfer::kLastBlock;
    }
    ring->StepOverLoopEnd();
    return Transfer::kOk;
}

}  // namespace

TransferPcmStreaming::TransferPcmStreaming(Voice* voice) : voice_(voice) {
    const uint32_t channels = SndGetAkbChannels(voice->GetMaterial());
    if (!UsableChannels(channels)) return;
    bufferBytes_ = channels * 4096;
    MakeBuffers(buffers_, bufferBytes_, "create pcm stream transfer buffer failed! heap memory insufficient");
}

TransferPcmStreaming::~TransferPcmStreaming() {
    delete[] buffers_[0];
    delete[] buffers_[1];
}

int32_t TransferPcmStreaming::Initialize(int32_t start_ms) {
    // Streaming sounds start at their beginning.
    if (voice_->GetStreamingSound() == nullptr || buffers_[0] == nullptr || buffers_[1] == nullptr) return kFailed;
    return kOk;
}

int32_t TransferPcmStreaming::GetBlock(const int16_t** block, int32_t* bytes) {
    *block = nullptr;
    *bytes = 0;
    StreamingSound* ring = voice_->GetStreamingSound();
    if (ring == nullptr || buffers_[next_] == nullptr) return kFailed;
    uint32_t length = std::min(bufferBytes_, ring->GetReadableSize());
    const uint8_t* source = ring->GetReadAddr(nullptr);
    if (length > 0 && source != nullptr) {
        std::memcpy(buffers_[next_], source, length);
        ring->SetReadBytes(length);
    } else {
        length = 0;
    }
    const int32_t result = FinishStreamRead(ring, voice_->GetMaterial(), &ended_);
    *block = buffers_[next_];
    *bytes = static_cast<int32_t>(length);
    next_ ^= 1;
    return result;
}

TransferMSAdpcmStreaming::TransferMSAdpcmStreaming(Voice* voice) : voice_(voice) {
    const uint8_t* material = voice->GetMaterial();
    const uint32_t channels = SndGetAkbChannels(material);
    const uint32_t block_size = SndGetAkbBlockSize(material);
    // A block must hold its header, or it gives no frames at all.
    if (!UsableChannels(channels) || block_size < 7 * channels) return;
    bufferBytes_ = SndAdpcmFramesPerBlock(block_size, channels) * channels * 16;
    MakeBuffers(buffers_, bufferBytes_, "create adpcm stream transfer buffer failed! heap memory insufficient");
}

TransferMSAdpcmStreaming::~TransferMSAdpcmStreaming() {
    delete[] buffers_[0];
    delete[] buffers_[1];
}

int32_t TransferMSAdpcmStreaming::Initialize(int32_t start_ms) {
    if (voice_->GetStreamingSound() == nullptr || buffers_[0] == nullptr || buffers_[1] == nullptr) return kFailed;
    return kOk;
}

int32_t TransferMSAdpcmStreaming::GetBlock(const int16_t** block, int32_t* bytes) {
    *block = nullptr;
    *bytes = 0;
    StreamingSound* ring = voice_->GetStreamingSound();
    if (ring == nullptr || buffers_[next_] == nullptr) return kFailed;
    const uint8_t* material = voice_->GetMaterial();
    AdpcmDecodeRequest request{};
    const uint32_t readable = ring->GetReadableSize();
    request.source = ring->GetReadAddr(nullptr);
    request.source_size = request.source != nullptr ? static_cast<int32_t>(std::min<uint32_t>(readable, INT32_MAX)) : 0;
    request.destination = buffers_[next_];
    request.destination_size = static_cast<int32_t>(bufferBytes_);
    request.block_size = SndGetAkbBlockSize(material);
    request.channels = SndGetAkbChannels(material);
    SndAdpcmDecodeBlocks(&request);
    ring->SetReadBytes(static_cast<uint32_t>(request.consumed));
    const int32_t result = FinishStreamRead(ring, material, &ended_);
    *block = buffers_[next_];
    *bytes = request.produced;
    next_ ^= 1;
    return result;
}

// ---- streaming Ogg Vorbis ------------------------------------------------------------------

namespace {

constexpr long kVorbisFetchBytes = 1024;  // what one fetch of the page step asks the ring for
constexpr int kVorbisEof = -2;
constexpr int kVorbisHole = -3;
constexpr int kVorbisReadError = -128;
constexpr int kVorbisFault = -129;

// The PCM position at which the second complete packet of `page` begins its output (the
// first one only primes the decoder): the page's granule position less what the later
// packets completed on it add. -1 when no packet completes on the page. A packet carried
// over from the page before is left out, as the stream state drops it after a reset.
// Clamped at 0: the last page of a stream may carry a short (end-trimmed) position.
int64_t FirstPacketCenter(ogg_page* page, vorbis_info* info) {
    const int64_t granule = ogg_page_granulepos(page);
    if (granule < 0) return -1;
    const int segments = page->header[26];
    const unsigned char* lacing = page->header + 27;
    bool carried_over = ogg_page_continued(page) != 0;
    long start = 0, size = 0, last_block = 0;
    int64_t added = 0;
    for (int i = 0; i < segments; ++i) {
        size += lacing[i];
        if (lacing[i] == 255) continue;
        if (start + size > page->body_len) break;
        if (carried_over) {
            carried_over = false;
        } else {
            ogg_packet packet{};
            packet.packet = page->body + start;
            packet.bytes = size;
            const long block = size > 0 ? vorbis_packet_blocksize(info, &packet) : -1;
            if (block >= 0) {
                if (last_block != 0) added += (last_block + block) >> 2;
                last_block = block;
            }
        }
        start += size;
        size = 0;
    }
    return std::max<int64_t>(0, granule - added);
}

}  // namespace

TransferVorbisStreaming::TransferVorbisStreaming(Voice* voice) : voice_(voice) {
    std::memset(&file_, 0, sizeof file_);
    const uint32_t channels = SndGetAkbChannels(voice->GetMaterial());
    if (!UsableChannels(channels)) return;
    bufferBytes_ = channels * 4096;
    MakeBuffers(buffers_, bufferBytes_, "create vorbis stream transfer buffer failed! heap memory insufficient");
}

TransferVorbisStreaming::~TransferVorbisStreaming() {
    if (open_) ov_clear(&file_);
    delete[] buffers_[0];
    delete[] buffers_[1];
}

void TransferVorbisStreaming::StepOverLoopEndIfReached() {
    StreamingSound* ring = voice_->GetStreamingSound();
    if (SndHasAkbLoop(voice_->GetMaterial()) && ring->IsDataEnd()) ring->StepOverLoopEnd();
}

size_t TransferVorbisStreaming::ReadCallback(void* destination, size_t size, size_t count, void* self) {
    auto* t = static_cast<TransferVorbisStreaming*>(self);
    StreamingSound* ring = t->voice_->GetStreamingSound();
    if (destination == nullptr || size == 0 || ring == nullptr) return 0;
    const size_t wanted = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    const size_t items = std::min<size_t>(ring->GetReadableSize(), wanted) / size;
    const size_t bytes = items * size;
    int64_t position = 0;
    const uint8_t* source = ring->GetReadAddr(&position);
    if (bytes > 0 && source != nullptr) {
        CopyFromRing(static_cast<uint8_t*>(destination), source, bytes, SndIsAkbScrambled(t->voice_->GetMaterial()),
                     position);
        ring->SetReadBytes(static_cast<uint32_t>(bytes));
    }
    t->StepOverLoopEndIfReached();
    return source != nullptr ? items : 0;
}

int32_t TransferVorbisStreaming::Initialize(int32_t start_ms) {
    // The start position is ignored: streaming sounds start at their beginning.
    StreamingSound* ring = voice_->GetStreamingSound();
    if (ring == nullptr || buffers_[0] == nullptr || buffers_[1] == nullptr) return kFailed;
    const uint8_t* material = voice_->GetMaterial();
    uint32_t initial = std::min(bufferBytes_, ring->GetReadableSize());
    int64_t position = 0;
    const uint8_t* source = ring->GetReadAddr(&position);
    if (source == nullptr) initial = 0;
    auto* first = reinterpret_cast<uint8_t*>(buffers_[0]);
    if (initial > 0) CopyFromRing(first, source, initial, SndIsAkbScrambled(material), position);
    // Marked read before the decoder opens: when the opening data does not hold all the
    // headers, the decoder asks the ring for more, which must follow these bytes rather
    // than repeat them. Reaching the data end here steps over it like any other read.
    ring->SetReadBytes(initial);
    StepOverLoopEndIfReached();
    ov_callbacks callbacks{ReadCallback, nullptr, nullptr, nullptr};
    if (ov_open_callbacks(this, &file_, initial > 0 ? reinterpret_cast<const char*>(first) : nullptr,
                          static_cast<long>(initial), callbacks) != 0) {
        SndLogWarn("ov_open_callbacks failed!!");
        return kFailed;
    }
    open_ = true;
    decodedFrames_ = 0;
    return kOk;
}

int32_t TransferVorbisStreaming::GetBlock(const int16_t** block, int32_t* bytes) {
    *block = nullptr;
    *bytes = 0;
    if (!open_) return kFailed;
    const uint8_t* material = voice_->GetMaterial();
    const int64_t frame_bytes = int64_t{SndGetAkbChannels(material)} * 2;
    const bool loops = SndHasAkbLoop(material);
    const int64_t loop_end = SndGetAkbLoopEnd(material);
    int64_t request = bufferBytes_;
    // Up to and including the frame at the loop end.
    if (loops) request = std::clamp<int64_t>((loop_end - decodedFrames_ + 1) * frame_bytes, frame_bytes, request);
    const long n = ov_read(&file_, reinterpret_cast<char*>(buffers_[next_]), static_cast<int>(request), nullptr);
    if (n < 0) {
        SndLogWarn("ov_read error!!!");
        return kFailed;
    }
    decodedFrames_ += n / frame_bytes;
    if (loops && decodedFrames_ >= loop_end + 1) {
        decodedFrames_ = SndGetAkbLoopStart(material);
        if (!Resynchronize(SndGetAkbVorbisLoopPage(material), decodedFrames_)) {
            SndLogWarn("ov_read error!!!");
            return kFailed;
        }
    }
    if (n == 0) {
        if (!loops && voice_->GetStreamingSound()->IsDataEnd()) {
            ended_ = 1;
            *block = buffers_[next_];
            return kLastBlock;
        }
        SndLogWarn("ov_read error!!!");
        return kFailed;
    }
    *block = buffers_[next_];
    *bytes = static_cast<int32_t>(n);
    next_ ^= 1;
    return kOk;
}

// The next page from the page sync state, fetching through the read callback when more
// data is needed; the page's byte offset, or a negative code. The decoder's byte offset
// counts skipped bytes and pages. No search boundary: a stream that cannot seek has no end
// to search to.
int64_t TransferVorbisStreaming::NextPage(ogg_page* page) {
    OggVorbis_File* vf = &file_;
    while (true) {
        const long more = ogg_sync_pageseek(&vf->oy, page);
        if (more < 0) {
            vf->offset -= more;  // bytes skipped before a page
            continue;
        }
        if (more > 0) {
            const int64_t at = vf->offset;
            vf->offset += more;
            return at;
        }
        if (vf->callbacks.read_func == nullptr) return kVorbisReadError;
        if (vf->datasource == nullptr) return kVorbisEof;
        char* buffer = ogg_sync_buffer(&vf->oy, kVorbisFetchBytes);
        if (buffer == nullptr) return kVorbisReadError;
        const size_t got = vf->callbacks.read_func(buffer, 1, kVorbisFetchBytes, vf->datasource);
        if (got == 0) return kVorbisReadError;
        ogg_sync_wrote(&vf->oy, static_cast<long>(got));
    }
}

// One packet into synthesis, as the decoder processes packets of a stream opened without
// seeking: 1 for a packet decoded, a negative code otherwise.
int TransferVorbisStreaming::NextPacket() {
    OggVorbis_File* vf = &file_;
    while (true) {
        if (vf->ready_state == INITSET) {
            while (true) {
                ogg_packet packet;
                const int result = ogg_stream_packetout(&vf->os, &packet);
                if (result == -1) return kVorbisHole;
                if (result == 0) break;
                ogg_int64_t granule = packet.granulepos;
                if (vorbis_synthesis(&vf->vb, &packet) != 0) continue;  // not an audio packet
                const int old_samples = vorbis_synthesis_pcmout(&vf->vd, nullptr);
                if (old_samples != 0) return kVorbisFault;
                vorbis_synthesis_blockin(&vf->vd, &vf->vb);
                vf->samptrack += vorbis_synthesis_pcmout(&vf->vd, nullptr) - old_samples;
                vf->bittrack += packet.bytes * 8;
                // The last packet completed on a page carries the position of the last
                // sample now ready; the first ready sample lies that many before it.
                if (granule != -1 && !packet.e_o_s) {
                    if (granule < 0) granule = 0;
                    vf->pcm_offset = granule - vorbis_synthesis_pcmout(&vf->vd, nullptr);
                }
                return 1;
            }
        }
        if (vf->ready_state != INITSET) return kVorbisEof;
        ogg_page page;
        while (true) {
            if (NextPage(&page) < 0) return kVorbisEof;
            vf->bittrack += page.header_len * 8;
            if (vf->current_serialno == static_cast<ogg_uint32_t>(ogg_page_serialno(&page))) break;
            if (!ogg_page_bos(&page)) continue;  // another stream interleaved: skipped
            // A new stream begins: the decoder is cleared for it. Its headers went by
            // with this page, so decoding cannot go on from here.
            vorbis_dsp_clear(&vf->vd);
            vorbis_block_clear(&vf->vb);
            vorbis_info_clear(vf->vi);
            vorbis_comment_clear(vf->vc);
            vf->ready_state = OPENED;
            return kVorbisEof;
        }
        ogg_stream_pagein(&vf->os, &page);
    }
}

// Puts the decoder on frame `frame` of the page at `byte_position` (the ring has been
// moved to that page by StepOverLoopEnd): one page read afresh, its packets walked
// without decoding up to the last one before the target, then decoded forward and the
// frames before the target dropped.
bool TransferVorbisStreaming::Resynchronize(int64_t byte_position, int64_t frame) {
    OggVorbis_File* vf = &file_;
    if (vf->ready_state != INITSET) return false;
    vf->offset = byte_position;
    ogg_sync_reset(&vf->oy);
    vf->pcm_offset = -1;  // no position yet
    ogg_page page;
    if (NextPage(&page) < 0) return false;
    vorbis_synthesis_restart(&vf->vd);  // forgets the remembered block sizes
    vf->current_serialno = static_cast<ogg_uint32_t>(ogg_page_serialno(&page));
    ogg_stream_reset_serialno(&vf->os, ogg_page_serialno(&page));
    // The position of the first packet's output end comes from the page itself, so that
    // the walk counts from the right frame whichever page the loop starts on.
    const int64_t first_center = FirstPacketCenter(&page, vf->vi);
    ogg_stream_pagein(&vf->os, &page);

    const long long_block = vorbis_info_blocksize(vf->vi, 1);
    long last_block = 0;
    while (true) {
        ogg_packet packet;
        const int got = ogg_stream_packetpeek(&vf->os, &packet);
        if (got > 0) {
            const long block = vorbis_packet_blocksize(vf->vi, &packet);
            if (block < 0) {
                ogg_stream_packetout(&vf->os, nullptr);  // not audio
                continue;
            }
            if (last_block != 0) {
                vf->pcm_offset += (last_block + block) >> 2;
            } else if (vf->pcm_offset < 0) {
                vf->pcm_offset = first_center;
            }
            // The next packet could already reach the target: decode from here.
            if (vf->pcm_offset + ((block + long_block) >> 2) >= frame) break;
            ogg_stream_packetout(&vf->os, nullptr);
            vorbis_synthesis_trackonly(&vf->vb, &packet);
            vorbis_synthesis_blockin(&vf->vd, &vf->vb);
            if (packet.granulepos > -1 && !packet.e_o_s) vf->pcm_offset = packet.granulepos;
            last_block = block;
            continue;
        }
        if (got < 0) break;  // a hole: decode on from what follows it
        if (NextPage(&page) < 0) return false;
        if (static_cast<ogg_uint32_t>(ogg_page_serialno(&page)) != vf->current_serialno) continue;
        ogg_stream_pagein(&vf->os, &page);
    }

    vf->bittrack = 0;
    vf->samptrack = 0;
    while (vf->pcm_offset < frame) {
        const int64_t target = frame - vf->pcm_offset;
        int64_t samples = vorbis_synthesis_pcmout(&vf->vd, nullptr);
        if (samples > target) samples = target;
        vorbis_synthesis_read(&vf->vd, static_cast<int>(samples));
        vf->pcm_offset += samples;
        if (samples < target && NextPacket() <= 0) return false;
    }
    return true;
}

}  // namespace KORV
