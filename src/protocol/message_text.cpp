#include "protocol/message_text.h"

#include <flatbuffers/minireflect.h>

#include <string_view>
#include <utility>

#include "protocol/received_message.h"

namespace tavoril {

namespace {

// The sign-in's credentials: passwords, tokens, the guest id and sub id (which sign a guest in)
// and the re-login key.
bool IsSecretField(std::string_view name) {
  for (std::string_view secret : {"Password", "AuthToken", "SAuthToken", "SSubAuthToken", "SGuestID", "SGuestSubID",
                                  "NKey"})
    if (name == secret) return true;
  return false;
}

// Texts as they stand (Korean included), not escaped byte by byte; a credential shows only
// whether it was empty.
struct FieldText : flatbuffers::ToStringVisitor {
  FieldText() : flatbuffers::ToStringVisitor(" ") {}
  void Field(size_t field_idx, size_t set_idx, flatbuffers::ElementaryType type, bool is_vector,
             const flatbuffers::TypeTable* type_table, const char* name, const uint8_t* val) override {
    secret = name && IsSecretField(name);
    flatbuffers::ToStringVisitor::Field(field_idx, set_idx, type, is_vector, type_table, name, val);
  }
  void String(const flatbuffers::String* str) override {
    if (std::exchange(secret, false)) {
      s += str->size() == 0 ? "\"\"" : "(hidden)";
      return;
    }
    s += '"';
    s.append(str->c_str(), str->size());
    s += '"';
  }
  void Int(int32_t x, const char* name) override {
    if (std::exchange(secret, false)) {
      s += "(hidden)";
      return;
    }
    flatbuffers::ToStringVisitor::Int(x, name);
  }
  bool secret = false;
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
