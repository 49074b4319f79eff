// The owning handle of a received payload. The bytes are verified and copied once into aligned
// storage: verified where they lie when they start on a 4-byte boundary, as every other frame's
// payload does in the received stream, and otherwise verified after the copy. A payload of up to
// kInlineSize bytes, as a battle command usually is, lives inside the handle, so opening one
// touches no allocator and no pool, and copying or moving the handle copies those few bytes; a
// larger one lives in a pooled block that copies of the handle share.
// Either way opening a message in steady state allocates nothing, and a typed view copies nothing
// yet keeps what it reads once it is kept, so a battle command queued for later replay stays
// readable.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "protocol/payload_pool.h"
#include "protocol/registry.h"

namespace tavoril {

template <Message T>
class MessageView;

class ReceivedMessage {
  struct Key {
    explicit Key() = default;
  };

 public:
  // Payloads up to this size are held in the handle itself; it makes the handle 128 bytes.
  static constexpr std::size_t kInlineSize = 112;

  // None when the id carries no table or the payload fails that table's verifier.
  // Inline, as is OpenIn, which every received frame passes.
  [[gnu::always_inline]] static std::optional<ReceivedMessage> Open(PacketId id,
                                                                   std::span<const std::uint8_t> payload) {
    // One return of one object, so that the handle is made where the caller keeps it.
    const TableVerifier verify = FindVerifier(id);
    std::optional<ReceivedMessage> opened(std::in_place, Key{}, id, verify ? payload.size() : 0);
    if (!Fill(*opened, verify, payload)) [[unlikely]] opened.reset();
    return opened;
  }
  // Open into a slot the caller keeps, sparing the handle's move out of Open; false, with the
  // slot left empty, where Open gives none.
  [[gnu::always_inline]] static bool OpenIn(std::optional<ReceivedMessage>& slot, PacketId id,
                                            std::span<const std::uint8_t> payload) {
    const TableVerifier verify = FindVerifier(id);
    if (Fill(slot.emplace(Key{}, id, verify ? payload.size() : 0), verify, payload)) [[likely]] return true;
    slot.reset();
    return false;
  }

  // Made only by Open and OpenIn, which fill the storage; public for std::optional's sake.
  [[gnu::always_inline]] ReceivedMessage(Key, PacketId id, std::size_t size)
      : id_(id), size_(static_cast<std::uint32_t>(size)) {
    if (size > kInlineSize) [[unlikely]] block_ = PayloadBlock::Acquire(size);
  }

  ReceivedMessage(const ReceivedMessage& other) : id_(other.id_), size_(other.size_), block_(other.block_) {
    if (block_) {
      block_->AddRef();
    } else {
      CopyChunks(inline_, other.inline_, size_);
    }
  }
  // A moved-from handle keeps an inline payload and has an empty one in place of a pooled one.
  ReceivedMessage(ReceivedMessage&& other) noexcept { TakeStorage(other); }
  ReceivedMessage& operator=(const ReceivedMessage& other) {
    if (this != &other) *this = ReceivedMessage(other);
    return *this;
  }
  ReceivedMessage& operator=(ReceivedMessage&& other) noexcept {
    if (this == &other) return *this;
    if (block_) block_->Release();
    TakeStorage(other);
    return *this;
  }
  // Inline, so that dropping a handle whose payload is its own costs one test.
  [[gnu::always_inline]] ~ReceivedMessage() {
    if (block_) [[unlikely]] block_->Release();
  }

  PacketId Id() const { return id_; }
  std::span<const std::uint8_t> Payload() const { return {Data(), size_}; }

  // The message as T; none when T is not the table of this message's id.
  template <Message T>
  std::optional<MessageView<T>> As() const;
  // The message as T read where it lies, without a view: valid while this handle is neither
  // moved nor dropped. Null when T is not the table of this message's id.
  template <Message T>
  const T* Get() const {
    return MessageTraits<T>::id == id_ ? flatbuffers::GetRoot<T>(Data()) : nullptr;
  }

 private:
  template <Message T>
  friend class MessageView;

  const std::uint8_t* Data() const { return block_ ? block_->Data() : inline_; }
  std::uint8_t* Data() { return block_ ? block_->Data() : inline_; }

  // Takes other's whole state, leaving it without its block. The handle is copied whole, which is
  // faster than a copy of the payload's own length and carries bytes past it that nobody reads.
  void TakeStorage(ReceivedMessage& other) {
    std::memcpy(static_cast<void*>(this), &other, sizeof(ReceivedMessage));
    if (block_) {
      other.block_ = nullptr;
      other.size_ = 0;
    }
  }

  // Verifies the payload and copies it into the new handle; an empty payload fails. Where the
  // bytes lie on a 4-byte boundary the verifier reads them in place and the copy runs beside it;
  // otherwise the verifier reads the copy. The payload must not change during the call.
  [[gnu::always_inline]] static bool Fill(ReceivedMessage& opened, TableVerifier verify,
                                          std::span<const std::uint8_t> payload) {
    if (verify == nullptr) [[unlikely]] return false;
    const std::uint8_t* from = payload.data();
    std::uint8_t* data = opened.Data();
    if (VerifiesInPlace(from)) [[likely]] {
      if (!verify(from, payload.size())) [[unlikely]] return false;
      CopyChunks(data, from, payload.size());
      return true;
    }
    CopyChunks(data, from, payload.size());
    return verify(data, payload.size());
  }

  // Copies in 16-byte chunks, the last one ending at the payload's end and overlapping the one
  // before it where the size is not a whole number of chunks; a payload of up to four chunks is
  // copied without a loop, with no more chunks than it needs. A verifier that reads the copy gets
  // the bytes at once: its reads are at most four bytes wide and aligned, and a finished buffer's
  // length is a multiple of four, so every chunk starts on a four-byte boundary and each read lies
  // whole within the last store that touches it, which hands the read its bytes at once.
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
        if (size > 16) move(0, Chunk{});
        if (size > 32) move(16, Chunk{});
        if (size > 48) move(32, Chunk{});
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
  std::uint32_t size_;
  PayloadBlock* block_ = nullptr;  // one reference held; null when the payload is held inline
  alignas(std::uint64_t) std::uint8_t inline_[kInlineSize];
};
static_assert(sizeof(ReceivedMessage) == 128);

// A verified message read as its table. Never empty: it is made only by ReceivedMessage::As, which
// copies nothing: a pooled payload's view shares its block, an inline one's reads the handle's own
// bytes, which a move of the handle leaves in place, so it reads while the handle object lives. A
// copy or move of a view holds the message itself (sharing a block, copying an inline payload), so
// a view that is kept stays readable however long. What get() returns lives as long as the view.
template <Message T>
class MessageView {
 public:
  MessageView(const MessageView& other) { CopyFrom(other); }
  MessageView(MessageView&& other) { CopyFrom(other); }
  MessageView& operator=(const MessageView& other) {
    if (this != &other) {
      if (block_) block_->Release();
      CopyFrom(other);
    }
    return *this;
  }
  MessageView& operator=(MessageView&& other) { return *this = std::as_const(other); }
  ~MessageView() {
    if (block_) block_->Release();
  }

  const T* operator->() const { return get(); }
  const T& operator*() const { return *get(); }
  const T* get() const { return flatbuffers::GetRoot<T>(data_); }
  PacketId Id() const { return MessageTraits<T>::id; }

 private:
  friend class ReceivedMessage;
  struct Borrow {
    explicit Borrow() = default;
  };

 public:
  // Made only by ReceivedMessage::As; public for std::optional's sake.
  MessageView(Borrow, const ReceivedMessage& message)
      : data_(message.Data()), size_(message.size_), block_(message.block_) {
    if (block_) block_->AddRef();
  }

 private:
  void CopyFrom(const MessageView& other) {
    size_ = other.size_;
    block_ = other.block_;
    if (block_) {
      block_->AddRef();
      data_ = other.data_;
    } else {
      ReceivedMessage::CopyChunks(held_, other.data_, size_);
      data_ = held_;
    }
  }

  const std::uint8_t* data_;
  std::uint32_t size_;
  PayloadBlock* block_;  // one reference held; null for an inline payload
  alignas(std::uint64_t) std::uint8_t held_[ReceivedMessage::kInlineSize];  // a kept inline payload
};

template <Message T>
std::optional<MessageView<T>> ReceivedMessage::As() const {
  if (MessageTraits<T>::id != id_) return std::nullopt;
  // Made in place: a move would copy the message.
  return std::optional<MessageView<T>>(std::in_place, typename MessageView<T>::Borrow{}, *this);
}

}  // namespace tavoril
