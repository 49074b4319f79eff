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

  // Copies in aligned stores no wider than the fields they hold: whole 16-byte chunks, then 8, 4
  // and the last bytes. The verifier reads the bytes at once, and each of its aligned reads then
  // comes from a single earlier store: the overlapping tail stores of a general copy leave reads
  // that straddle two stores, which wait for both to retire.
  [[gnu::always_inline]] static void CopyChunks(std::uint8_t* __restrict to, const std::uint8_t* __restrict from,
                                                std::size_t size) {
    const std::size_t whole = size & ~std::size_t{15};
    for (std::size_t at = 0; at < whole; at += 16) {
      unsigned __int128 chunk;
      std::memcpy(&chunk, from + at, sizeof chunk);
      std::memcpy(to + at, &chunk, sizeof chunk);
    }
    std::size_t at = whole;
    if (size & 8) {
      std::uint64_t word;
      std::memcpy(&word, from + at, sizeof word);
      std::memcpy(to + at, &word, sizeof word);
      at += 8;
    }
    if (size & 4) {
      std::uint32_t word;
      std::memcpy(&word, from + at, sizeof word);
      std::memcpy(to + at, &word, sizeof word);
      at += 4;
    }
    if (size & 3) [[unlikely]] {
      // A finished buffer's length is a multiple of four; only a malformed payload gets here.
      for (; at < size; ++at) to[at] = from[at];
    }
  }

  PacketId id_;
  PayloadRef storage_;
};

}  // namespace tavoril
