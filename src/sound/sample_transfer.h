// Sample transfers: each turns one material's sample data into blocks of signed 16-bit
// interleaved PCM for a voice. A transfer places its read position at the start position
// of the play request, hands out one block per request, wraps at the material's loop and
// reports when a material without loop has run out.
//
// There is an on-memory and a streaming transfer for each format (PCM, MS-ADPCM, Ogg
// Vorbis). The on-memory ones read the material in the caller's memory; the streaming
// ones read the sound's StreamingSound ring (streaming_sound.h) through their voice and
// ignore the start position. Every sound of this system lies wholly in memory, so only
// the on-memory transfers are created in play. Decoded formats alternate between two
// buffers made at construction, so a block handed out stays untouched while the next
// one is filled and nothing is allocated per block (the Vorbis decoder's own allocations
// go through the hooks of ogg_alloc.h).
#pragma once

#include <cstdint>

#include "sound/mixer.h"
#include "sound/vorbis_api.h"

struct AdpcmDecoder;

namespace KORV {

class StreamingSound;
class Voice;

class Transfer : public Object {
public:
    // Results of Initialize and GetBlock.
    enum Result : int32_t { kOk = 0, kLastBlock = 1, kFailed = 2, kBeyondEnd = 3 };
    // Kinds answered by GetKind.
    enum Kind : int32_t { kPcm = 1, kMsAdpcm = 2, kOggVorbis = 3, kPcmStreaming = 4,
                          kMsAdpcmStreaming = 5, kVorbisStreaming = 6 };

    ~Transfer() override = default;
    // 1 once a material without loop has delivered its last data.
    virtual uint8_t IsEnded() { return ended_; }
    virtual int32_t GetKind() = 0;
    // 0 success, 2 failure, 3 the start lies beyond a material that does not loop.
    virtual int32_t Initialize(int32_t start_ms) = 0;
    // 0 a block (possibly none), 1 the last block of a material without loop (the
    // transfer is then ended), 2 decoder failure. `bytes` may be 0 or negative; such a
    // block is not to be queued.
    virtual int32_t GetBlock(const int16_t** block, int32_t* bytes) = 0;

protected:
    uint8_t ended_ = 0;
};

// The start position in frames: rate x ms / 1000 in 64 bits (a negative time counts as 0).
int64_t SndStartFrames(uint32_t rate, int32_t start_ms);

// PCM read in place: blocks point into the material's memory.
class TransferPcm : public Transfer {
public:
    explicit TransferPcm(const uint8_t* material);
    int32_t GetKind() override { return kPcm; }
    int32_t Initialize(int32_t start_ms) override;
    int32_t GetBlock(const int16_t** block, int32_t* bytes) override;

private:
    const uint8_t* material_;
    int64_t readOffset_;  // from the material start
};

class TransferMSAdpcm : public Transfer {
public:
    explicit TransferMSAdpcm(const uint8_t* material);
    ~TransferMSAdpcm() override;
    int32_t GetKind() override { return kMsAdpcm; }
    int32_t Initialize(int32_t start_ms) override;
    int32_t GetBlock(const int16_t** block, int32_t* bytes) override;

private:
    const uint8_t* material_;
    AdpcmDecoder* decoder_ = nullptr;
    int16_t* buffers_[2] = {nullptr, nullptr};  // channels x 2048 bytes each
    uint32_t bufferBytes_ = 0;
    uint32_t next_ = 0;
};

class TransferOggVorbis : public Transfer {
public:
    explicit TransferOggVorbis(const uint8_t* material);
    ~TransferOggVorbis() override;
    int32_t GetKind() override { return kOggVorbis; }
    int32_t Initialize(int32_t start_ms) override;
    int32_t GetBlock(const int16_t** block, int32_t* bytes) override;

    // The decoder's data callbacks over the sample data (scrambled data is undone here).
    static size_t ReadCallback(void* destination, size_t size, size_t count, void* self);
    static int SeekCallback(void* self, ogg_int64_t offset, int whence);
    static long TellCallback(void* self);

private:
    // Ends a looping material whose stream cannot reach its loop end, with a warning.
    int32_t EndUnreachableLoop();

    const uint8_t* material_;
    const uint8_t* data_;
    int64_t dataSize_;
    bool scrambled_;
    int64_t readPosition_ = 0;  // within the sample data
    int16_t* buffers_[2] = {nullptr, nullptr};  // channels x 4096 bytes each
    uint32_t bufferBytes_ = 0;
    uint32_t next_ = 0;
    OggVorbis_File file_;
    bool open_ = false;
};

// PCM copied out of the ring as it is stored, up to channels x 4096 bytes a block.
class TransferPcmStreaming : public Transfer {
public:
    explicit TransferPcmStreaming(Voice* voice);
    ~TransferPcmStreaming() override;
    int32_t GetKind() override { return kPcmStreaming; }
    // 0, or 2 when the voice has no ring or a buffer is missing.
    int32_t Initialize(int32_t start_ms) override;
    int32_t GetBlock(const int16_t** block, int32_t* bytes) override;

private:
    int16_t* buffers_[2] = {nullptr, nullptr};
    uint32_t next_ = 0;
    uint32_t bufferBytes_ = 0;  // channels x 4096
    Voice* voice_;
};

// MS-ADPCM decoded from the ring a few whole blocks at a time (eight blocks' output a
// buffer), as stored: scrambled data is not undone here.
class TransferMSAdpcmStreaming : public Transfer {
public:
    explicit TransferMSAdpcmStreaming(Voice* voice);
    ~TransferMSAdpcmStreaming() override;
    int32_t GetKind() override { return kMsAdpcmStreaming; }
    // 0, or 2 when the voice has no ring or a buffer is missing.
    int32_t Initialize(int32_t start_ms) override;
    int32_t GetBlock(const int16_t** block, int32_t* bytes) override;

private:
    int16_t* buffers_[2] = {nullptr, nullptr};
    uint32_t next_ = 0;
    uint32_t bufferBytes_ = 0;  // (2 x block size / channels - 12) x channels x 16
    Voice* voice_;
};

// Ogg Vorbis decoded from the ring, which cannot seek: at the loop end the decoder is
// put back on the loop start's page by steps of its own (Resynchronize).
class TransferVorbisStreaming : public Transfer {
public:
    explicit TransferVorbisStreaming(Voice* voice);
    ~TransferVorbisStreaming() override;
    int32_t GetKind() override { return kVorbisStreaming; }
    // Opens the stream on what the ring holds: 0, or 2 (with "ov_open_callbacks
    // failed!!" when the decoder cannot open it).
    int32_t Initialize(int32_t start_ms) override;
    int32_t GetBlock(const int16_t** block, int32_t* bytes) override;

    // The decoder's only data callback: takes bytes from the ring (scrambled data undone
    // by its position in the sample data), stepping over the loop end when reached.
    static size_t ReadCallback(void* destination, size_t size, size_t count, void* self);

private:
    int64_t NextPage(ogg_page* page);
    int NextPacket();
    bool Resynchronize(int64_t byte_position, int64_t frame);
    void StepOverLoopEndIfReached();

    int16_t* buffers_[2] = {nullptr, nullptr};
    uint32_t next_ = 0;
    uint32_t bufferBytes_ = 0;  // channels x 4096
    Voice* voice_;
    OggVorbis_File file_;
    bool open_ = false;
    int64_t decodedFrames_ = 0;  // since the start or the last loop
};

}  // namespace KORV
