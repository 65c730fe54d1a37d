// The streaming part of a streaming sound: a byte ring through which the sound's sample
// data reaches its streaming transfer (sample_transfer.h) a piece at a time.
//
// The writer copies the sample data into the ring and marks where the data ends; the
// reader (the transfer) takes what has been written, up to that end. A looping sound's
// writer goes on after the end with the data from the loop start, placed at the next
// multiple of the block alignment; when the reader reaches the end it steps over to that
// place (StepOverLoopEnd), so the data position it reports follows the loop.
//
// Writer's contract, checked by the writer operations: the ring size is a whole number
// of alignment units, and every piece handed over is a whole number of units except the
// last one before a data end. So a readable span never ends inside a unit (a PCM frame,
// an MS-ADPCM block) before the data end. Alignment: PCM a multiple of the frame size,
// MS-ADPCM a multiple of the block size, Ogg Vorbis anything (1 will do).
//
// Every operation takes the ring's own lock; the writer and the reader may be on
// different threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace KORV {

class StreamingSound {
public:
    StreamingSound() = default;
    ~StreamingSound();
    StreamingSound(const StreamingSound&) = delete;
    StreamingSound& operator=(const StreamingSound&) = delete;

    // Makes the ring for the sound whose header (for a single-sound file also its
    // material) is `header`. False when already initialised, when the sizes break the
    // writer's contract above, or when the ring cannot be allocated.
    bool Initialize(const uint8_t* header, uint32_t ring_size, uint32_t block_alignment);

    // ---- the reader's side (the streaming transfers) ----------------------------------
    // Each first checks that the ring is initialised, else logs
    // "StreamingSound::<name> invalid access!!!" and answers null, false, 0 or nothing.

    // The ring address of the next byte to read; `data_position` (may be null) receives
    // that byte's position within the sample data.
    const uint8_t* GetReadAddr(int64_t* data_position);
    // True once the reader has reached the data end.
    bool IsDataEnd();
    // The bytes readable at the read address: written, not past the data end, and not
    // past the end of the ring (the rest follows from the ring's start).
    uint32_t GetReadableSize();
    // At the data end of a looping sound: the reader moves to the loop start, which the
    // writer placed at the next multiple of the block alignment. Nothing otherwise.
    void StepOverLoopEnd();
    // Marks `bytes` read (never more than has been written up to the data end).
    void SetReadBytes(uint32_t bytes);

    // ---- the writer's side --------------------------------------------------------------
    // The ring address of the next byte to write; `writable` receives the free bytes
    // there before the end of the ring. Null when not initialised.
    uint8_t* GetWriteAddr(uint32_t* writable);
    // Hands `bytes` written at GetWriteAddr over to the reader. False (and nothing
    // changes) when more than is writable, or when the piece before was not a whole
    // number of alignment units and no data end followed it.
    bool SetWrittenBytes(uint32_t bytes);
    // The data ends with what has been written; further writes (the loop start's data)
    // go to the next multiple of the block alignment. False while an earlier data end
    // has not yet been stepped over.
    bool SetDataEnd();

private:
    std::atomic<bool> initialized_{false};
    std::mutex lock_;
    uint8_t* ring_ = nullptr;
    uint32_t ringSize_ = 0;
    uint64_t totalWritten_ = 0;  // both totals only grow
    uint64_t totalRead_ = 0;
    int64_t dataEnd_ = -1;       // a total-written value; -1 while the end is not written
    uint32_t blockAlignment_ = 1;
    int64_t dataPosition_ = 0;   // of the next byte read, within the sample data
    const uint8_t* header_ = nullptr;
};

}  // namespace KORV
