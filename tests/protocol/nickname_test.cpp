/*
 * Checks the conversion of nicknames between UTF-8 and the UTF-16 units that messages carry, in
 * both directions and through a real FlatBuffers record. Malformed input does not fail the
 * conversion: the bad parts become U+FFFD and the good characters around them are kept.
 */
#include "protocol/nickname.h"

#include <gtest/gtest.h>

namespace tavoril {
namespace {

struct DecodeCase {
  std::vector<std::uint16_t> units;
  std::string_view utf8;
};

TEST(Nickname, DecodesUtf16IncludingPairsAndLoneSurrogates) {
  // The pair works out as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate gives one
  // U+FFFD and must not swallow its neighbour, as the kept 'c' shows. The NUL case states its
  // length, since a view made from the bare literal would end at once.
  for (const DecodeCase& c : std::initializer_list<DecodeCase>{
           {{}, ""},
           {{'D', 'o', 'z', 'o'}, "Dozo"},
           {{0xD0C0, 0xBCF4, 0xB9B4}, "\xED\x83\x80\xEB\xB3\xB4\xEB\xA6\xB4"},  // Korean syllables
           {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},                              // U+1F600, a pair
           {{'a', 0xD83D}, "a\xEF\xBF\xBD"},                                    // high at the end
           {{0xDE00, 'b'},
            "\xEF\xBF\xBD"
            "b"},                                           // low alone
           {{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // reversed pair
           {{0xD83D, 'c', 0xDE00},
            "\xEF\xBF\xBD"
            "c\xEF\xBF\xBD"},
           {{0}, std::string_view("\0", 1)},
       }) {
    SCOPED_TRACE(testing::PrintToString(c.units));
    EXPECT_EQ(NicknameToUtf8(c.units), c.utf8);
  }
}

TEST(Nickname, EncodesUtf8WithPairsBeyondTheBasicPlane) {
  EXPECT_EQ(NicknameFromUtf8(""), std::vector<std::uint16_t>{});
  // The literal is split because \x80a would be read as one hex escape.
  EXPECT_EQ(NicknameFromUtf8("\xED\x83\x80"
                             "a"),
            (std::vector<std::uint16_t>{0xD0C0, 'a'}));
  EXPECT_EQ(NicknameFromUtf8("\xF0\x9F\x98\x80"), (std::vector<std::uint16_t>{0xD83D, 0xDE00}));
  // 0x10FFFF - 0x10000 is 0xFFFFF: ten set bits for each half, hence the last high and the last
  // low surrogate.
  EXPECT_EQ(NicknameFromUtf8("\xF4\x8F\xBF\xBF"), (std::vector<std::uint16_t>{0xDBFF, 0xDFFF}));  // U+10FFFF
  // Malformed input: a stray continuation, a cut sequence, an encoded surrogate, an overlong.
  EXPECT_EQ(NicknameFromUtf8("\x80"), (std::vector<std::uint16_t>{0xFFFD}));
  // One U+FFFD stands for each rejected byte, not for the sequence: two here, three for the
  // surrogate below.
  EXPECT_EQ(NicknameFromUtf8("x\xF0\x9F"), (std::vector<std::uint16_t>{'x', 0xFFFD, 0xFFFD}));
  EXPECT_EQ(NicknameFromUtf8("\xED\xA0\x80"), (std::vector<std::uint16_t>{0xFFFD, 0xFFFD, 0xFFFD}));
  EXPECT_EQ(NicknameFromUtf8("\xC0\xAF"), (std::vector<std::uint16_t>{0xFFFD, 0xFFFD}));
}

TEST(Nickname, TravelsThroughABattleRecord) {
  const std::string name = "\xEB\x8F\x84\xEC\xA1\xB0 \xF0\x9F\x98\x80";  // Hangul, a space, an emoji
  flatbuffers::FlatBufferBuilder b(1);
  auto units = b.CreateVector(NicknameFromUtf8(name));
  b.Finish(NetworkTavoril::CreatePlayerRecordInfo(b, 0, units));
  const auto* record = flatbuffers::GetRoot<NetworkTavoril::PlayerRecordInfo>(b.GetBufferPointer());
  // The size counts UTF-16 units, not characters or the 11 bytes of UTF-8: 2 + 1 + 2.
  EXPECT_EQ(record->SNickname()->size(), 5u);  // two syllables, a space and one pair
  EXPECT_EQ(NicknameToUtf8(record->SNickname()), name);
}

}  // namespace
}  // namespace tavoril
