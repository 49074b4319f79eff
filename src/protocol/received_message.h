// The owning handle of a received payload. The bytes are copied once into aligned storage and
// verified there; every typed view made from it shares that storage, so a battle command
// queued for later replay keeps its message alive. The storage comes from a pool, so opening a
// message in steady state allocates nothing.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "protocol/payload_pool.h"
#include "protocol/registry.h"

namespace tavoril {

// A verified message read as its table. Never empty: it is made only by ReceivedMessage::As.
template <Message T>
class MessageView {
 public:
  const T* operator->() const { return root_; }
  const T& operator*() const { return *root_; }
  const T* get() const { return root_; }
  PacketId Id() const { return MessageTraits<T>::id; }

 private:
  friend class ReceivedMessage;
  MessageView(PayloadRef storage, const T* root) : storage_(std::move(storage)), root_(root) {}

  PayloadRef storage_;
  const T* root_;
};

class ReceivedMessage {
 public:
  // None when the id carries no table or the payload fails that table's verifier.
  // Inline: every received frame passes here.
  [[gnu::always_inline]] static std::optional<ReceivedMessage> Open(PacketId id,
                                                                   std::span<const std::uint8_t> payload) {
    const TableVerifier verify = FindVerifier(id);
    if (verify == nullptr) return std::nullopt;  // an empty payload fails the verifier
    PayloadBlock* block = PayloadBlock::Acquire(payload.size());
    PayloadRef storage(block);
    std::uint8_t* data = block->Data();
    CopyChunks(data, payload.data(), payload.size());
    if (!verify(data, payload.size())) [[unlikely]] return std::nullopt;
    return ReceivedMessage(id, std::move(storage));
  }

  ReceivedMessage(const ReceivedMessage&) = default;
  ReceivedMessage(ReceivedMessage&&) noexcept = default;
  ReceivedMessage& operator=(const ReceivedMessage&) = default;
  ReceivedMessage& operator=(ReceivedMessage&&) noexcept = default;
  // Inline, so that dropping a moved-from handle costs nothing.
  [[gnu::always_inline]] ~ReceivedMessage() {}

  PacketId Id() const { return id_; }
  std::span<const std::uint8_t> Payload() const;

  // The message as T; none when T is not the table of this message's id.
  template <Message T>
  std::optional<MessageView<T>> As() const {
    if (MessageTraits<T>::id != id_) return std::nullopt;
    return MessageView<T>(storage_, flatbuffers::GetRoot<T>(storage_->Data()));
  }

 private:
  ReceivedMessage(PacketId id, PayloadRef storage) : id_(id), storage_(std::move(storage)) {}

  // Copies in 16-byte chunks, the last one ending at the payload's end and overlapping the one
  // before it where the size is not a whole number of chunks; a payload of up to four chunks is
  // copied without a loop. The verifier reads the bytes at once: its reads are at most four bytes
  // wide and aligned, and a finished buffer's length is a multiple of four, so every chunk starts
  // on a four-byte boundary and each read lies whole within the last store that touches it,
  // which hands the read its bytes at once.
  [[gnu::always_inline]] static void CopyChunks(std::uint8_t* __restrict to,
                                                const std::uint8_t* __restrict from, std::size_t size) {
    using Chunk = unsigned __int128;
    const auto move = [&](std::size_t at, auto word) {
      std::memcpy(&word, from + at, sizeof word);
      std::memcpy(to + at, &word, sizeof word);
    };
    if (size >= 16) [[likely]] {
      if (size > 64) [[unlikely]] {
        for (std::size_t at = 0; at < size - 16; at += 16) move(at, Chunk{});
      } else {
        move(0, Chunk{});
        if (size > 32) {
          move(16, Chunk{});
          move(size - 32, Chunk{});
        }
      }
      move(size - 16, Chunk{});
    } else if (size >= 8) {
      move(0, std::uint64_t{});
      move(size - 8, std::uint64_t{});
    } else if (size >= 4) {
      move(0, std::uint32_t{});
      move(size - 4, std::uint32_t{});
    } else {
      for (std::size_t at = 0; at < size; ++at) to[at] = from[at];
    }
  }

  PacketId id_;
  PayloadRef storage_;
};

}  // namespace tavoril
