#include "protocol/message_text.h"

#include <flatbuffers/minireflect.h>

#include "protocol/received_message.h"

namespace tavoril {

namespace {

// Texts as they stand (Korean included), not escaped byte by byte.
struct FieldText : flatbuffers::ToStringVisitor {
  FieldText() : flatbuffers::ToStringVisitor(" ") {}
  void String(const flatbuffers::String* str) override {
    s += '"';
    s.append(str->c_str(), str->size());
    s += '"';
  }
};

}  // namespace

std::optional<std::string> MessageFields(PacketId id, std::span<const std::uint8_t> payload) {
  const CommandEntry* entry = FindCommand(id);
  if (!entry || !entry->table) return std::nullopt;
  // Opened (copied into aligned storage and verified) before the walk reads it.
  const std::optional<ReceivedMessage> message = ReceivedMessage::Open(id, payload);
  if (!message) return std::nullopt;
  FieldText text;
  flatbuffers::IterateFlatBuffer(message->Payload().data(), entry->table->typeTable(), &text);
  return text.s == "{  }" ? "{}" : text.s;
}

std::string MessageName(PacketId id) {
  const CommandEntry* entry = FindCommand(id);
  if (!entry) return "unlisted id " + std::to_string(id);
  return std::string(entry->table ? entry->table->name : entry->member);
}

std::string MessageText(PacketId id, std::span<const std::uint8_t> payload) {
  const CommandEntry* entry = FindCommand(id);
  if (!entry || !entry->table) return MessageName(id);
  return MessageName(id) + " " + MessageFields(id, payload).value_or("(unreadable)");
}

}  // namespace tavoril
