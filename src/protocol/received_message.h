// The owning handle of a received payload. The bytes are copied once into aligned storage and
// verified there; every typed view made from it shares that storage, so a battle command
// queued for later replay keeps its message alive. The storage comes from a pool, so opening a
// message in steady state allocates nothing.
#pragma once

#include <bit>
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
  static std::optional<ReceivedMessage> Open(PacketId id, std::span<const std::uint8_t> payload) {
    const CommandEntry* packet = FindCommand(id);
    if (!packet || packet->table == nullptr || payload.empty()) return std::nullopt;
    PayloadBlock* block = PayloadBlock::Acquire(payload.size());
    PayloadRef storage(block);
    CopyChunks(block->Data(), payload.data(), payload.size());
    if (!packet->verify(block->Data(), payload.size())) return std::nullopt;
    return ReceivedMessage(id, std::move(storage));
  }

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

  // Copies in whole aligned 16-byte chunks; the last one may run past `size` into the block's
  // spare room. The verifier reads the bytes at once, and each of its aligned reads then comes
  // from a single earlier store: the overlapping tail stores of a general copy leave reads that
  // straddle two stores, which wait for both to retire.
  static void CopyChunks(std::uint8_t* __restrict to, const std::uint8_t* __restrict from, std::size_t size) {
    static_assert(std::endian::native == std::endian::little, "the last chunk is cut by shifting");
    using Chunk = unsigned __int128;
    if (size < sizeof(Chunk)) [[unlikely]] {
      Chunk chunk = 0;
      for (std::size_t i = 0; i < size; ++i) chunk |= Chunk{from[i]} << (8 * i);
      std::memcpy(to, &chunk, sizeof chunk);
      return;
    }
    std::size_t at = 0;
    for (; at + sizeof(Chunk) < size; at += sizeof(Chunk)) {
      Chunk chunk;
      std::memcpy(&chunk, from + at, sizeof chunk);
      std::memcpy(to + at, &chunk, sizeof chunk);
    }
    // One to sixteen bytes are left: the source's last sixteen, shifted down to them.
    Chunk last;
    std::memcpy(&last, from + size - sizeof last, sizeof last);
    last >>= 8 * (sizeof(Chunk) - (size - at));
    std::memcpy(to + at, &last, sizeof last);
  }

  PacketId id_;
  PayloadRef storage_;
};

}  // namespace tavoril
