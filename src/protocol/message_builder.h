// How every message is sent: built in a fresh builder and finished as one bare buffer.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "protocol/registry.h"

namespace tavoril {

struct OutgoingMessage {
  PacketId id = 0;
  std::vector<std::uint8_t> payload;

  int Main() const { return MainOf(id); }
  int Sub() const { return SubOf(id); }
};

// `build` creates the strings, vectors and records of the message in slot order, so that
// the same values always give the same bytes, and returns Create<Table>(...). The builder
// starts at 1 byte; the root is finished without identifier or size prefix and the finished
// bytes are the payload.
template <Message T, class Build>
OutgoingMessage BuildMessage(Build&& build) {
  flatbuffers::FlatBufferBuilder builder(1);
  const flatbuffers::Offset<T> root = std::forward<Build>(build)(builder);
  builder.Finish(root);
  const std::uint8_t* bytes = builder.GetBufferPointer();
  return {MessageTraits<T>::id, std::vector<std::uint8_t>(bytes, bytes + builder.GetSize())};
}

}  // namespace tavoril
