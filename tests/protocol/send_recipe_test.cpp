// Requests as the client builds them: one bare buffer, children in slot order, defaults unwritten.
#include <gtest/gtest.h>

#include "protocol/field_reads.h"
#include "protocol/message_builder.h"
#include "protocol/payload_verifier.h"

namespace tavoril {
namespace {

using namespace NetworkTavoril;

// Bytes of the vtable of the root table: its size field comes first.
std::uint16_t RootVTableSize(const std::vector<std::uint8_t>& payload) {
  const auto* root = payload.data() + flatbuffers::ReadScalar<flatbuffers::uoffset_t>(payload.data());
  const auto* vtable = root - flatbuffers::ReadScalar<flatbuffers::soffset_t>(root);
  return flatbuffers::ReadScalar<flatbuffers::voffset_t>(vtable);
}

TEST(SendRecipe, AMessageOfZerosHasNoFieldOnTheWire) {
  const OutgoingMessage exit =
      BuildMessage<C2S_Matching_Exit>([](auto& b) { return CreateC2S_Matching_Exit(b, 0); });
  EXPECT_EQ(exit.id, 0x0304);
  EXPECT_EQ(exit.Main(), 4);
  EXPECT_EQ(exit.Sub(), 3);
  EXPECT_EQ(RootVTableSize(exit.payload), 4);  // header only: no slot
  ASSERT_TRUE(VerifyPayload(exit.id, exit.payload));
  EXPECT_EQ(flatbuffers::GetRoot<C2S_Matching_Exit>(exit.payload.data())->NID(), 0);

  const OutgoingMessage withId =
      BuildMessage<C2S_Matching_Exit>([](auto& b) { return CreateC2S_Matching_Exit(b, 42); });
  EXPECT_EQ(RootVTableSize(withId.payload), 6);
  EXPECT_EQ(flatbuffers::GetRoot<C2S_Matching_Exit>(withId.payload.data())->NID(), 42);
}

OutgoingMessage GuestSignIn(const std::string& token, const std::string& subToken) {
  return BuildMessage<C2S_AuthLogin>([&](flatbuffers::FlatBufferBuilder& b) {
    auto auth = b.CreateString(token);  // slot 3 before slot 4
    auto sub = b.CreateString(subToken);
    return CreateC2S_AuthLogin(b, ProtocolVersion_Current, OSType_android, AuthType_Guest, auth, sub);
  });
}

TEST(SendRecipe, SameValuesGiveTheSameBytesAsOneBareBuffer) {
  const OutgoingMessage first = GuestSignIn("token", "");
  EXPECT_EQ(first.payload, GuestSignIn("token", "").payload);
  EXPECT_NE(first.payload, GuestSignIn("token2", "").payload);
  EXPECT_EQ(first.id, 0x0802);

  // No size prefix, no identifier: the root offset is the first word and the buffer is all.
  flatbuffers::Verifier verifier(first.payload.data(), first.payload.size());
  EXPECT_TRUE(verifier.VerifyBuffer<C2S_AuthLogin>(nullptr));
  const auto* login = flatbuffers::GetRoot<C2S_AuthLogin>(first.payload.data());
  EXPECT_EQ(login->EProtocolVersion(), ProtocolVersion_Current);
  EXPECT_EQ(login->EAuthType(), AuthType_Guest);
  // A device without a companion token sends a present empty string, not an absent field.
  ASSERT_TRUE(ReadOptionalText(login->SSubAuthToken()));
  EXPECT_EQ(*ReadOptionalText(login->SSubAuthToken()), "");
}

TEST(SendRecipe, DevelopmentLoginLeavesProtocolVersionAndAuthTokenOff) {
  const OutgoingMessage login = BuildMessage<C2S_Login>([](flatbuffers::FlatBufferBuilder& b) {
    auto account = b.CreateString("player01");
    auto password = b.CreateString("0000");
    return CreateC2S_Login(b, account, password, OSType_editor, ProtocolVersion_None);
  });
  const auto* read = flatbuffers::GetRoot<C2S_Login>(login.payload.data());
  EXPECT_EQ(ReadText(read->AccountID()), "player01");
  // Slots 2 to 4 hold zeros or nothing, so the vtable ends after slot 1.
  EXPECT_EQ(RootVTableSize(login.payload), 4 + 2 * 2);
  EXPECT_FALSE(ReadOptionalText(read->AuthToken()));
  EXPECT_EQ(read->EProtocolVersion(), ProtocolVersion_None);
}

}  // namespace
}  // namespace tavoril
