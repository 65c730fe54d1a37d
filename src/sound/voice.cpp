/*
 * Feeds one mixer source with decoded blocks from a sample transfer chosen by the material's
 * format. Initialize must succeed first; Start then queues two blocks, and from there each used
 * block brings the mixer's callback, which queues the next. The ended flag, shared with the
 * mixer's thread, stops this refilling and is set by a failed Initialize, by Stop or when the last
 * block has run out.
 */
#include "sound/voice.h"

#include <new>

#include "sound/akb_reader.h"
#include "sound/sample_transfer.h"
#include "sound/sound_log.h"

namespace KORV {

Voice::Voice(SoundImpl* sound, const uint8_t* material, StreamingSound* streaming)
    : sound_(sound), material_(material), streaming_(streaming) {}

Voice::~Voice() {
    // Released before the transfer is deleted, since the mixer's callback decodes through that
    // transfer.
    if (source_ != nullptr) source_->Release();  // waits for a mix in progress
    delete transfer_;
}

uint8_t Voice::Initialize(uint8_t streaming, int32_t start_ms) {
    const uint8_t format = SndGetAkbFormat(material_);
    if (streaming) {
        // A streaming transfer reads through the voice: its ring and its material.
        switch (format) {
            case kAkbFormatPcm: transfer_ = new (std::nothrow) TransferPcmStreaming(this); break;
            case kAkbFormatMsAdpcm: transfer_ = new (std::nothrow) TransferMSAdpcmStreaming(this); break;
            case kAkbFormatVorbis: transfer_ = new (std::nothrow) TransferVorbisStreaming(this); break;
            default:
                SndLogWarn("akb file unkwon audio format!!! %d", format);
                ended_ = 1;
                return 255;
        }
    } else {
        switch (format) {
            case kAkbFormatPcm: transfer_ = new (std::nothrow) TransferPcm(material_); break;
            case kAkbFormatMsAdpcm: transfer_ = new (std::nothrow) TransferMSAdpcm(material_); break;
            case kAkbFormatVorbis: transfer_ = new (std::nothrow) TransferOggVorbis(material_); break;
            default:
                ended_ = 1;
                return 255;
        }
    }
    if (transfer_ == nullptr) {
        SndLogWarn("Create Transfer failed!! heap memory insufficient");
        ended_ = 1;
        return 255;
    }
    // The transfer comes before the source, so a failure here leaves the source null and the later
    // calls do nothing.
    int32_t result = transfer_->Initialize(start_ms);
    if (result != Transfer::kOk) {
        if (result == Transfer::kBeyondEnd) {
            SndLogWarn("[warn] seek time over");
        } else {
            SndLogWarn("[Error] Voice::Initialize transfer initialize failed");
        }
        ended_ = 1;
        return 255;
    }
    uint8_t created = CoreSystem::CreateSource(&source_, SndGetAkbSampleRate(material_),
                                               SndGetAkbChannels(material_), this);
    if (created != 0) {
        source_ = nullptr;
        ended_ = 1;
    }
    return created;
}

void Voice::QueueNextBlock() {
    const int16_t* block = nullptr;
    int32_t bytes = 0;
    transfer_->GetBlock(&block, &bytes);
    // A null or empty block is not queued, which lets the queue drain once the transfer has no
    // more data.
    if (block != nullptr && bytes > 0) source_->SubmitBuffer(block, static_cast<uint32_t>(bytes));
}

void Voice::Start() {
    if (source_ == nullptr || transfer_ == nullptr) return;
    if (!ended_) {
        QueueNextBlock();
        QueueNextBlock();
    }
    source_->Start();
}

void Voice::Stop() {
    // Set before the pause, so that a callback arriving meanwhile queues nothing more.
    ended_ = 1;
    if (source_ != nullptr) source_->Pause();
}

void Voice::SetVolume(float volume) {
    if (source_ != nullptr) source_->SetVolume(volume);
}

void Voice::SetPitch(float ratio) {
    if (source_ != nullptr) source_->SetPitch(ratio);
}

void Voice::SetPan(float pan) {
    if (source_ != nullptr) source_->SetPan(pan);
}

void Voice::Pause() {
    if (source_ != nullptr) source_->Pause();
}

void Voice::Resume() {
    if (source_ != nullptr) source_->Start();
}

void Voice::OnBlockUsed() {
    if (!ended_) QueueNextBlock();
    // Both conditions are needed: the transfer may be at its end while its last block still waits
    // in the queue, and the voice would then count as ended with sound left to play.
    if (transfer_->IsEnded() == 1 && source_->GetQueuedCount() <= 0) ended_ = 1;
}

}  // namespace KORV
