/*
 * Builds small FlatBuffers messages and reads them back through the helpers that stand between
 * absent fields and their callers. An unset string, vector or nested table comes out of
 * FlatBuffers as a null pointer, and the helpers turn it into empty text, an empty range or a
 * record of defaults. ReadOptionalText is the exception that keeps absent and empty apart.
 * Strings, vectors and nested tables are written before the table that holds them, as FlatBuffers
 * does not allow nesting while a table is open.
 */
#include "protocol/field_reads.h"

#include <gtest/gtest.h>

#include "protocol/nickname.h"

namespace tavoril {
namespace {

using namespace NetworkTavoril;

// Points into the builder's own buffer without verifying it, so the builder must be finished first
// and outlive the result.
template <class T>
const T* Root(const flatbuffers::FlatBufferBuilder& b) {
  return flatbuffers::GetRoot<T>(b.GetBufferPointer());
}

TEST(FieldReads, AbsentAndEmptyStringsBothReadAsNoCharacters) {
  flatbuffers::FlatBufferBuilder b(1);
  auto empty = b.CreateString("");
  // The last 0 is a null offset, which leaves SText out, while SSender is present with length
  // zero.
  b.Finish(CreateS2C_User_Text_Show(b, TextShowType_Normal, empty, 0));
  const auto* show = Root<S2C_User_Text_Show>(b);
  EXPECT_EQ(ReadText(show->SSender()), "");
  EXPECT_EQ(ReadText(show->SText()), "");
  EXPECT_EQ(ReadOptionalText(show->SSender()), std::optional<std::string_view>(""));
  EXPECT_EQ(ReadOptionalText(show->SText()), std::nullopt);
}

TEST(FieldReads, AbsentVectorsAndRecordsReadAsEmpty) {
  flatbuffers::FlatBufferBuilder b(1);
  auto emptyDecks = b.CreateVector(std::vector<flatbuffers::Offset<st_deck_info>>{});
  S2C_User_Load_DataBuilder data(b);
  data.add_DeckInfos(emptyDecks);
  b.Finish(data.Finish());
  const auto* load = Root<S2C_User_Load_Data>(b);

  EXPECT_TRUE(ReadRecords(load->CardInfos()).empty());  // absent
  EXPECT_TRUE(ReadRecords(load->DeckInfos()).empty());  // present, no element
  EXPECT_TRUE(ReadValues(load->NClearedMazeIDList()).empty());
  int visited = 0;
  // Looping over an absent list must run zero times rather than follow a null pointer.
  for (const st_card_info& card : ReadRecords(load->CardInfos())) visited += card.Count();
  EXPECT_EQ(visited, 0);

  flatbuffers::FlatBufferBuilder u(1);
  u.Finish(CreateS2C_User_Card_Update(u, 0, 0));
  const st_card_info& card = RecordOrEmpty(Root<S2C_User_Card_Update>(u)->CardInfo());
  EXPECT_EQ(card.Index(), 0);
  EXPECT_EQ(card.Level(), 0);
  // The type is spelled out because nullptr gives the template nothing to deduce it from. The
  // nested records of this empty record are absent as well, so the reads below go through
  // RecordOrEmpty a second time.
  const BattleRecordInfo& record = RecordOrEmpty<BattleRecordInfo>(nullptr);
  EXPECT_EQ(record.NRecordDate(), 0);
  EXPECT_EQ(NicknameToUtf8(RecordOrEmpty(record.StMyPlayerRecordInfo()).SNickname()), "");
  EXPECT_TRUE(ReadValues(RecordOrEmpty(record.StYrPlayerRecordInfo()).NDeckList()).empty());
}

TEST(FieldReads, RecordListsAndValuesReadInOrder) {
  flatbuffers::FlatBufferBuilder b(1);
  std::vector<flatbuffers::Offset<st_card_info>> cards{Createst_card_info(b, 1006000, 3, 10),
                                                       Createst_card_info(b, 1007000, 1, 2)};
  auto cardList = b.CreateVector(cards);
  auto mazes = b.CreateVector(std::vector<int32_t>{201, 202, 203});
  S2C_User_Load_DataBuilder data(b);
  data.add_CardInfos(cardList);
  data.add_NClearedMazeIDList(mazes);
  b.Finish(data.Finish());
  const auto* load = Root<S2C_User_Load_Data>(b);

  const RecordList<st_card_info> list = ReadRecords(load->CardInfos());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].Index(), 1007000);
  std::vector<int> levels;
  for (const st_card_info& card : list) levels.push_back(card.Level());
  // The levels fall while the indexes rise, so this matches only if the written order is kept.
  EXPECT_EQ(levels, (std::vector<int>{3, 1}));
  const std::span<const int32_t> cleared = ReadValues(load->NClearedMazeIDList());
  EXPECT_EQ(std::vector<int>(cleared.begin(), cleared.end()), (std::vector<int>{201, 202, 203}));
}

}  // namespace
}  // namespace tavoril
