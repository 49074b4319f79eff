// Messages as log lines: fields by name, the sign-in's credentials hidden.
#include "protocol/message_text.h"

#include <gtest/gtest.h>

#include "protocol/message_builder.h"

namespace tavoril {
namespace {

namespace NT = NetworkTavoril;

// The text is the whole expected line, so field order, quoting and punctuation are pinned as well.
struct TextCase {
  OutgoingMessage message;
  std::string text;
};

TEST(MessageText, ShowsFieldsByNameAndHidesCredentialsSayingOnlyWhetherTheyWereEmpty) {
  // Hiding is not limited to strings: the numeric NKey is hidden too, while NUAID beside it stays
  // readable. The tutorial message shows a plain number passing through unchanged.
  const TextCase cases[] = {
      {BuildMessage<NT::C2S_AuthLogin>([](flatbuffers::FlatBufferBuilder& b) {
         // One token is set and the other empty: the first must read (hidden), the second as empty
         // quotes. C++ leaves open which string is written first, which may move bytes in the
         // payload but not the text, as fields are found by name.
         return NT::CreateC2S_AuthLogin(b, NT::ProtocolVersion_Current, NT::OSType_android, NT::AuthType_Guest,
                                        b.CreateString("guest-token-17"), b.CreateString(""));
       }),
       "C2S_AuthLogin { EProtocolVersion: Current, EOSType: android, EAuthType: Guest, SAuthToken: (hidden), "
       "SSubAuthToken: \"\" }"},
      {BuildMessage<NT::C2S_Login>([](flatbuffers::FlatBufferBuilder& b) {
         // The account name stays visible between its quotes, while the password and the token
         // beside it are both hidden.
         return NT::CreateC2S_Login(b, b.CreateString("dev-user"), b.CreateString("9862"), NT::OSType_android,
                                    NT::ProtocolVersion_Current, b.CreateString("token"));
       }),
       "C2S_Login { AccountID: \"dev-user\", Password: (hidden), OsType: android, EProtocolVersion: Current, "
       "AuthToken: (hidden) }"},
      {BuildMessage<NT::C2S_KeyLogin>(
           [](flatbuffers::FlatBufferBuilder& b) { return NT::CreateC2S_KeyLogin(b, 9001, 55); }),
       "C2S_KeyLogin { NKey: (hidden), NUAID: 55 }"},
      {BuildMessage<NT::C2S_Guest_Link>([](flatbuffers::FlatBufferBuilder& b) {
         return NT::CreateC2S_Guest_Link(b, NT::AuthType_Google, b.CreateString("google-id-token"));
       }),
       "C2S_Guest_Link { EAuthType: Google, SAuthToken: (hidden) }"},
      {BuildMessage<NT::C2S_User_Tutorial_Update>(
           [](flatbuffers::FlatBufferBuilder& b) { return NT::CreateC2S_User_Tutorial_Update(b, 13); }),
       "C2S_User_Tutorial_Update { NTutorial: 13 }"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The id picks the table whose field names and enum names are used to read the payload.
    EXPECT_EQ(MessageText(c.message.id, c.message.payload), c.text);
  }
}

}  // namespace
}  // namespace tavoril
