#pragma once
// The wire frame, both directions, little-endian: u16 0, u16 length of the whole frame (header
// included), u16 packet id, then the payload (one finished FlatBuffers buffer).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "protocol/packet_id.h"

namespace tavoril {

inline constexpr std::size_t kFrameHeaderSize = 6;
inline constexpr std::size_t kMaxFrameSize = 0xFFFF;
inline constexpr std::size_t kMaxPayloadSize = kMaxFrameSize - kFrameHeaderSize;

// The frame of one message; empty when the payload is too long for the length field.
std::vector<std::uint8_t> WriteFrame(PacketId id, std::span<const std::uint8_t> payload);

// Splits a received byte stream into frames. Received bytes are appended behind the unparsed ones
// at the front of one fixed buffer; each pass hands on every complete frame and moves what is
// left to the front once.
class FrameSplitter {
 public:
  static constexpr std::size_t BuffSize = 81920;

  enum class Result {
    Ok,
    BadLength,  // a length below the header or beyond the buffer: the stream cannot be resynchronised
  };

  explicit FrameSplitter(std::size_t capacity = BuffSize)
      : capacity_(capacity), buffer_(std::make_unique<std::uint8_t[]>(capacity)) {}

  // Where the next received bytes go.
  std::span<std::uint8_t> FreeSpace() { return {buffer_.get() + held_, capacity_ - held_}; }
  std::size_t Held() const { return held_; }
  std::size_t Capacity() const { return capacity_; }

  // `received` bytes were written at FreeSpace(). Calls onFrame(id, payload) for every complete
  // frame in order (id 0 included: the caller drops it); the payload span is valid only during
  // the call. After BadLength nothing more is handed on.
  template <class OnFrame>
  Result Push(std::size_t received, OnFrame&& onFrame) {
    held_ += received;
    // Drops what was handed on even when onFrame throws, so no frame is handed on twice.
    struct Compact {
      FrameSplitter& s;
      std::size_t at = 0;
      ~Compact() {
        if (at == 0) return;
        std::memmove(s.buffer_.get(), s.buffer_.get() + at, s.held_ - at);
        s.held_ -= at;
      }
    } consumed{*this};
    const std::uint8_t* data = buffer_.get();
    while (held_ - consumed.at >= kFrameHeaderSize) {
      const std::uint8_t* frame = data + consumed.at;
      const std::size_t length = static_cast<std::size_t>(frame[2] | (frame[3] << 8));
      if (length < kFrameHeaderSize || length > capacity_) {
        consumed.at = held_;
        return Result::BadLength;
      }
      if (held_ - consumed.at < length) break;
      const PacketId id = static_cast<PacketId>(frame[4] | (frame[5] << 8));
      consumed.at += length;
      onFrame(id, std::span<const std::uint8_t>(frame + kFrameHeaderSize, length - kFrameHeaderSize));
    }
    return Result::Ok;
  }

 private:
  std::size_t capacity_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t held_ = 0;
};

}  // namespace tavoril
