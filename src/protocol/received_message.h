// The owning handle of a received payload. The bytes are copied once into aligned storage and
// verified there; every typed view made from it shares that storage, so a battle command
// queued for later replay keeps its message alive.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "protocol/registry.h"

namespace tavoril {

// A verified message read as its table. Never empty: it is made only by ReceivedMessage::As.
template <Message T>
class MessageView {
 public:
  const T* operator->() const { return root_.get(); }
  const T& operator*() const { return *root_; }
  const T* get() const { return root_.get(); }
  PacketId Id() const { return MessageTraits<T>::id; }

 private:
  friend class ReceivedMessage;
  explicit MessageView(std::shared_ptr<const T> root) : root_(std::move(root)) {}

  std::shared_ptr<const T> root_;
};

class ReceivedMessage {
 public:
  // None when the id carries no table or the payload fails that table's verifier.
  static std::optional<ReceivedMessage> Open(PacketId id, std::span<const std::uint8_t> payload);

  PacketId Id() const { return id_; }
  std::span<const std::uint8_t> Payload() const;

  // The message as T; none when T is not the table of this message's id.
  template <Message T>
  std::optional<MessageView<T>> As() const {
    if (MessageTraits<T>::id != id_) return std::nullopt;
    const T* root = flatbuffers::GetRoot<T>(storage_->words.data());
    return MessageView<T>(std::shared_ptr<const T>(storage_, root));
  }

 private:
  struct Storage {
    std::vector<std::uint64_t> words;  // 8-byte alignment for every scalar of the buffer
    std::size_t size = 0;
  };

  ReceivedMessage(PacketId id, std::shared_ptr<const Storage> storage)
      : id_(id), storage_(std::move(storage)) {}

  PacketId id_;
  std::shared_ptr<const Storage> storage_;
};

}  // namespace tavoril
