/*
 * Loads JSON texts into the generated tables and checks the rows, the lookup by key and the errors
 * that follow. The tables are static and reached through their types, so the fixture empties them
 * around each test. A load adds its rows to the table's list and maps them by key up to the first
 * key already taken; a text that fails to convert changes neither. Rows are handed out as handles
 * that can be held beyond a Clear or a reload.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/json_wrapper.h"
#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "testing/sample_data.h"

namespace tavoril::TBL {
namespace {

// The sample of a loaded table, or the test fixture of one the client never loads.
template <typename Table>
std::filesystem::path TextPathOf() {
  auto folder = Table::LoadedByClient ? sample::TablesFolder() : sample::SourceDir() / "tests/data/tables";
  return folder / (std::string(Table::Name) + ".json");
}

// Clearing on both sides matters because rows left behind by another test would make the next load
// of the same keys fail as duplicates. The development switch is shared state as well and is put
// back at the end.
class TableStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearAll(); }
  void TearDown() override {
    ClearAll();
    JsonWrapper::SetDevelopmentBuild(savedDevelopment_);
  }
  static void ClearAll() { sample::ClearAllTables(); }

 private:
  // Initialised when the fixture is constructed, before the test body can change the switch.
  bool savedDevelopment_ = JsonWrapper::IsDevelopmentBuild();
};

TEST_F(TableStoreTest, EveryTableLoadsItsTextAndAnswersHitsAndMisses) {
  int tables = 0;
  // The visitor receives a tag whose nested type is the table, so this body is compiled once for
  // each table. An ASSERT in it leaves only the lambda: the remaining tables are still visited.
  ForEachTable([&](auto table) {
    using T = typename decltype(table)::type;
    SCOPED_TRACE(std::string(T::Name));
    ++tables;
    // The empty braces make a key of whichever type this table uses.
    EXPECT_EQ(T::FindById({}), nullptr);  // before loading: nothing
    auto text = engine::io::ReadFile(TextPathOf<T>());
    ASSERT_TRUE(text) << TextPathOf<T>();
    ASSERT_NO_THROW(T::LoadFromJson(*text));
    ASSERT_FALSE(T::RowsRef().empty());
    // This compares handles, not contents: the lookup must give the very row object that the list
    // holds.
    for (const auto& row : T::RowsRef()) EXPECT_EQ(T::FindById(T::KeyOf(*row)), row);
    // The choice is made at compile time because a number cannot be passed where the table expects
    // a text key, nor a text where it expects a number.
    if constexpr (std::is_same_v<std::decay_t<decltype(T::KeyOf(*T::RowsRef().front()))>, Text>) {
      EXPECT_EQ(T::FindById("No such key"), nullptr);
    } else {
      EXPECT_EQ(T::FindById(-123456789), nullptr);
    }
  });
  // The first check proves that the visitor reached as many tables as the constant says. The
  // second pins the constant, so a table gained or lost has to be acknowledged here.
  EXPECT_EQ(tables, kTableCount);
  EXPECT_EQ(kTableCount, 63);
}

TEST_F(TableStoreTest, SampleFolderHoldsExactlyTheLoadedTablesAndTheSimulators) {
  // Sets make the comparison independent of the order in which the directory is listed. A stray
  // file fails it just as a missing one does.
  std::set<std::string> expected, found;
  ForEachTable([&](auto table) {
    using T = typename decltype(table)::type;
    if (T::LoadedByClient) expected.insert(std::string(T::Name) + ".json");
  });
  // The battle simulator loads its own two on its scene's start.
  for (std::string_view simulator : {BATTLESIMULATEDATA_TABLE::Name, BATTLESIMULATESUPPORTDATA_TABLE::Name})
    expected.insert(std::string(simulator) + ".json");
  for (const auto& entry : std::filesystem::directory_iterator(sample::TablesFolder()))
    found.insert(entry.path().filename().string());
  EXPECT_EQ(found, expected);
  EXPECT_EQ(expected.size(), 51u);
}

TEST_F(TableStoreTest, RowsAreReadIntoTheirFieldsByType) {
  SOUNDDATA_TABLE::LoadFromJson(
      R"([{"SoundID": 7, "SoundType": 2, "Path": "Sound/BGM/바다", "Volume": 0.5, "Loop": true}])");
  auto row = SOUNDDATA_TABLE::FindById(7);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->SoundType, E_SOUNDTYPE::BGM);
  EXPECT_EQ(row->Path, "Sound/BGM/바다");
  EXPECT_FLOAT_EQ(row->Volume, 0.5f);
  EXPECT_TRUE(row->Loop);

  // An enumeration holds whatever number the data gives, member or not.
  BUFFDATA_TABLE::LoadFromJson(R"([{"ID": 1, "BuffType": 44, "CharacterDummyPos": 0, "ApplyValue": 3}])");
  auto buff = BUFFDATA_TABLE::FindById(1);
  ASSERT_TRUE(buff);
  EXPECT_EQ(buff->BuffType, E_BUFFTYPE::DamagePerMaxHP);
  // The cast compares the stored number itself, so the check needs no enumeration member for 0.
  EXPECT_EQ(static_cast<int32_t>(buff->CharacterDummyPos), 0);
  EXPECT_FLOAT_EQ(buff->ApplyValue, 3.0f);  // an integer is a number too

  // The conversions of the shared JSON reader: whole reals to integers, integers to flags,
  // numbers and flags to texts.
  SOUNDDATA_TABLE::LoadFromJson(
      R"([{"SoundID": 8.0, "Loop": 1, "Path": 12}, {"SoundID": 9e0, "Loop": 0, "Path": true}])");
  // No Clear came before this load: keys 8 and 9 simply join key 7. 8.0 and 9e0 are written as
  // reals, but their values are whole, so they are accepted as integer keys.
  EXPECT_TRUE(SOUNDDATA_TABLE::FindById(8)->Loop);
  EXPECT_EQ(SOUNDDATA_TABLE::FindById(8)->Path, "12");
  EXPECT_FALSE(SOUNDDATA_TABLE::FindById(9)->Loop);
  EXPECT_EQ(SOUNDDATA_TABLE::FindById(9)->Path, "true");
}

// Presence and length of the list are separate expectations, because an absent list and an empty
// one both count zero items but must stay distinguishable.
struct MemberCase {
  const char* name;
  const char* json;  // one CHARACTERGRADEDATA row
  int32_t maxHP;
  std::string imagePath;
  bool hasBuffList;
  size_t buffCount;
};

TEST_F(TableStoreTest, MembersMatchFieldsExactlyThenIgnoringCase) {
  const MemberCase cases[] = {
      {"exact names", R"({"ID": 1, "MaxHP": 10, "ImagePath": "a", "BuffList": [1, 2]})", 10, "a", true, 2},
      {"any letter case", R"({"id": 1, "MAXHP": 10, "imagepath": "a", "bufflist": [1]})", 10, "a", true, 1},
      {"out of field order", R"({"BuffList": [], "ImagePath": "a", "MaxHP": 10, "ID": 1})", 10, "a", true, 0},
      {"unknown members ignored", R"({"ID": 1, "Nope": {"x": [1, {"y": 2}]}, "MaxHP": 10, "Extra": "z"})", 10,
       "", false, 0},
      {"absent members keep their defaults", R"({"ID": 1})", 0, "", false, 0},
      {"null list is absent", R"({"ID": 1, "BuffList": null})", 0, "", false, 0},
      {"empty list is present", R"({"ID": 1, "BuffList": []})", 0, "", true, 0},
      {"null text is empty", R"({"ID": 1, "ImagePath": null})", 0, "", false, 0},
      {"a repeated member: the last wins",
       R"({"ID": 1, "MaxHP": 1, "maxhp": 2, "BuffList": [5], "BuffList": null})", 2, "", false, 0},
      {"escaped member name", R"({"ID": 1, "Max\u0048P": 10})", 10, "", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share key 1, so without this the second load would throw for a duplicate.
    CHARACTERGRADEDATA_TABLE::Clear();
    ASSERT_NO_THROW(CHARACTERGRADEDATA_TABLE::LoadFromJson(std::string("[") + c.json + "]"));
    auto row = CHARACTERGRADEDATA_TABLE::FindById(1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->MaxHP, c.maxHP);
    EXPECT_EQ(row->ImagePath, c.imagePath);
    // Fatal on purpose, as the list is dereferenced next.
    ASSERT_EQ(row->BuffList.has_value(), c.hasBuffList);
    if (c.hasBuffList) {
      EXPECT_EQ(row->BuffList->size(), c.buffCount);
    }
  }
}

TEST_F(TableStoreTest, HeldAndCopiedRowsKeepTheirTextsAndListsAfterTheirTableIsReloaded) {
  // A list takes more room stored than written ("1," is two bytes, an item four), so the storage
  // of these rows outgrows its first guess.
  const std::string path(5000, 'p');
  // Builds 3001 items: a 0, then i % 10 for i from 1 to 3000. Item 2999 is therefore 9 and the
  // last, item 3000, is 0, which the checks below rely on.
  std::string list = "[0";
  for (int i = 1; i <= 3000; ++i) list.append(",").append(std::to_string(i % 10));
  list += "]";
  CHARACTERGRADEDATA_TABLE::LoadFromJson(R"([{"ID": 1, "ImagePath": ")" + path + R"(", "BuffList": )" + list +
                                         R"(}, {"ID": 2, "ImagePath": "b", "BuffList": []}])");
  auto held = CHARACTERGRADEDATA_TABLE::FindById(1);
  ASSERT_TRUE(held);
  const CHARACTERGRADEDATA copy = *held;
  // The copies are made by different roads: copy construction, assignment over a default row, and
  // a move out of a further copy. Each must end with storage that does not depend on the table's
  // rows.
  CHARACTERGRADEDATA assigned;
  assigned = *CHARACTERGRADEDATA_TABLE::FindById(2);
  CHARACTERGRADEDATA moved = CHARACTERGRADEDATA(copy);
  const CHARACTERGRADEDATA movedTo = std::move(moved);

  CHARACTERGRADEDATA_TABLE::Clear();
  // The same key is loaded with other contents, so a held row that still looked into the table
  // would show "other".
  CHARACTERGRADEDATA_TABLE::LoadFromJson(R"([{"ID": 1, "ImagePath": "other", "BuffList": [7]}])");
  EXPECT_EQ(CHARACTERGRADEDATA_TABLE::FindById(1)->ImagePath, "other");
  EXPECT_EQ(held->ImagePath, path);  // the held row keeps the rows of its text alive
  ASSERT_TRUE(held->BuffList);
  EXPECT_EQ(held->BuffList->size(), 3001u);
  EXPECT_EQ(held->BuffList->back(), 0);

  held.reset();  // the first text's rows are gone now; the copies are their own
  CHARACTERGRADEDATA_TABLE::Clear();
  for (const CHARACTERGRADEDATA* row : {&copy, &movedTo}) {
    EXPECT_EQ(row->ImagePath, path);
    // Reads up to the terminating zero, so a copied text must carry its terminator along and not
    // only its length.
    EXPECT_STREQ(row->ImagePath.c_str(), path.c_str());
    ASSERT_TRUE(row->BuffList);
    EXPECT_EQ(row->BuffList->size(), 3001u);
    EXPECT_EQ((*row->BuffList)[2999], 9);
  }
  EXPECT_TRUE(copy == movedTo);
  EXPECT_EQ(assigned.ImagePath, "b");
  ASSERT_TRUE(assigned.BuffList.has_value());  // an empty list copies as present
  EXPECT_TRUE(assigned.BuffList->empty());
}

TEST_F(TableStoreTest, EmptyArrayLoadsNothingAndAnEmptyObjectIsKeyZero) {
  CARDDATA_TABLE::LoadFromJson(" [ ] ");
  EXPECT_TRUE(CARDDATA_TABLE::RowsRef().empty());
  CARDDATA_TABLE::LoadFromJson("[{}]");
  // A missing integer key falls back to 0 and is mapped like a written one. Text keys behave
  // differently: a row without one makes the load throw.
  ASSERT_EQ(CARDDATA_TABLE::RowsRef().size(), 1u);
  EXPECT_EQ(CARDDATA_TABLE::FindById(0), CARDDATA_TABLE::RowsRef().front());
}

TEST_F(TableStoreTest, DuplicateKeyInOneTextKeepsEveryRowListedAndTheOnesBeforeItMapped) {
  // Written as try and catch, since the table name and the message inside the error are checked
  // too.
  try {
    ITEMDATA_TABLE::LoadFromJson(R"([{"ItemID": 1}, {"ItemID": 2}, {"ItemID": 1}, {"ItemID": 3}])");
    FAIL() << "no error";
  } catch (const TableLoadError& e) {
    EXPECT_EQ(e.Table(), "ITEMDATA");
    EXPECT_NE(std::string(e.what()).find("duplicate key 1"), std::string::npos) << e.what();
  }
  // All four rows are listed before the keys are mapped. Mapping takes 1 and 2 and stops at the
  // second 1, so 3 is listed but cannot be found.
  EXPECT_EQ(ITEMDATA_TABLE::RowsRef().size(), 4u);
  EXPECT_TRUE(ITEMDATA_TABLE::FindById(1));
  EXPECT_TRUE(ITEMDATA_TABLE::FindById(2));
  EXPECT_FALSE(ITEMDATA_TABLE::FindById(3));  // behind the duplicate
}

TEST_F(TableStoreTest, LoadingTwiceWithoutClearFailsAtTheFirstKeyAndClearThenReloadWorks) {
  const std::string text = R"([{"SoundID": 1, "Path": "a"}, {"SoundID": 2, "Path": "b"}])";
  SOUNDDATA_TABLE::LoadFromJson(text);
  auto first = SOUNDDATA_TABLE::FindById(1);
  // The second load lists its two rows, making four, and then meets key 1 already mapped. Key 2 is
  // not reached.
  EXPECT_THROW(SOUNDDATA_TABLE::LoadFromJson(text), TableLoadError);
  EXPECT_EQ(SOUNDDATA_TABLE::RowsRef().size(), 4u);
  EXPECT_EQ(SOUNDDATA_TABLE::FindById(1), first);  // the map kept the first load's rows

  SOUNDDATA_TABLE::Clear();
  EXPECT_TRUE(SOUNDDATA_TABLE::RowsRef().empty());
  EXPECT_FALSE(SOUNDDATA_TABLE::FindById(1));
  SOUNDDATA_TABLE::LoadFromJson(text);
  EXPECT_EQ(SOUNDDATA_TABLE::RowsRef().size(), 2u);
  EXPECT_EQ(SOUNDDATA_TABLE::FindById(2)->Path, "b");
  EXPECT_EQ(first->Path, "a");  // a row held across the reload stays valid
}

TEST_F(TableStoreTest, TextKeysAreCaseSensitiveAndARowWithoutKeyFailsLikeADuplicate) {
  STRINGTABLEDATA_TABLE::LoadFromJson(
      R"([{"ID": "Time_Hour", "Description": "{0}시간"}, {"ID": "time_hour", "Description": "작은"}, {"ID": ""}])");
  EXPECT_EQ(STRINGTABLEDATA_TABLE::FindById("Time_Hour")->Description, "{0}시간");
  EXPECT_EQ(STRINGTABLEDATA_TABLE::FindById("time_hour")->Description, "작은");
  EXPECT_TRUE(STRINGTABLEDATA_TABLE::FindById(""));  // an empty key is still a key
  EXPECT_FALSE(STRINGTABLEDATA_TABLE::FindById("TIME_HOUR"));

  // The key is once left out and once null. Both times all three rows are listed, "a" is mapped,
  // and mapping stops at the keyless row before it comes to "b".
  for (const char* text : {R"([{"ID": "a"}, {"Description": "no key"}, {"ID": "b"}])",
                           R"([{"ID": "a"}, {"ID": null, "Description": "null key"}, {"ID": "b"}])"}) {
    SCOPED_TRACE(text);
    STRINGTABLEDATA_TABLE::Clear();
    EXPECT_THROW(STRINGTABLEDATA_TABLE::LoadFromJson(text), TableLoadError);
    EXPECT_EQ(STRINGTABLEDATA_TABLE::RowsRef().size(), 3u);
    EXPECT_TRUE(STRINGTABLEDATA_TABLE::FindById("a"));
    EXPECT_FALSE(STRINGTABLEDATA_TABLE::FindById("b"));
  }
}

TEST_F(TableStoreTest, ATextThatFailsToConvertLeavesTheTableAsItWas) {
  SOUNDDATA_TABLE::LoadFromJson(R"([{"SoundID": 1}])");
  // Several of these texts begin with a good row of key 2. It must not appear in the table, so the
  // whole text, with whatever trails the array, has to be converted before a row is added. The
  // byte 0xff cannot occur in valid UTF-8.
  const char* bad[] = {
      "",
      "null",
      "{\"SoundID\": 2}",
      "[{\"SoundID\": 2}",
      "[{\"SoundID\": 2}] [",
      "[{\"SoundID\": 2}] 5",
      "[{\"SoundID\": 2}, null]",
      "[{\"SoundID\": 2}, 7]",
      "[{\"SoundID\": 2, }]",
      "[{\"SoundID\": 2, \"Path\": \"\\x\"}]",
      "[\"\xff\"]",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    try {
      SOUNDDATA_TABLE::LoadFromJson(text);
      ADD_FAILURE() << "loaded";
    } catch (const TableLoadError& e) {
      EXPECT_EQ(e.Table(), "SOUNDDATA");
    }
    EXPECT_EQ(SOUNDDATA_TABLE::RowsRef().size(), 1u);
    EXPECT_FALSE(SOUNDDATA_TABLE::FindById(2));
  }
}

TEST_F(TableStoreTest, AValueOfTheWrongTypeIsSkippedInDevelopmentModeAndFailsOtherwise) {
  // Some of these are numbers that miss the field's range or kind: 1.5 is not whole, 2147483648 is
  // one above the largest signed 32-bit integer, and 1e300 and -1e39 exceed what a float can hold.
  // Null is wrong for an integer, although it is accepted for a text or a list.
  const char* members[] = {
      R"("UseType": "1")",         R"("UseType": 1.5)",         R"("UseType": 2147483648)",
      R"("UseType": null)",        R"("SkillType": true)",      R"("ApplyValue": "x")",
      R"("MyBuffList": [1, "2"])", R"("MyBuffList": {"a": 1})", R"("MyBuffList": [1, [2], 3])",
      R"("TargetType": [])",       R"("ApplyValue": 1e300)",    R"("ApplyValue": -1e39)",
  };
  for (const char* member : members) {
    SCOPED_TRACE(member);
    // The bad member stands between the key and a good member, and a second row follows, so
    // reading has to resume at exactly the right place.
    std::string text = std::string(R"([{"SkillID": 5, )") + member + R"(, "TeamType": 2}, {"SkillID": 6}])";

    SKILLDATA_TABLE::Clear();
    JsonWrapper::SetDevelopmentBuild(true);
    engine::log::Capture log;
    ASSERT_NO_THROW(SKILLDATA_TABLE::LoadFromJson(text));
    auto row = SKILLDATA_TABLE::FindById(5);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->UseType, 0);
    // A list with one bad item is dropped whole: [1, [2], 3] leaves no list, not 1 and 3.
    EXPECT_FALSE(row->MyBuffList.has_value());
    EXPECT_EQ(row->TeamType, 2);  // the members after it still read
    EXPECT_TRUE(SKILLDATA_TABLE::FindById(6));
    EXPECT_TRUE(log.Contains("SKILLDATA: skipped 1 member")) << log.All();

    // Needed before the strict load, so that the empty list checked below shows that the throwing
    // load added nothing and the first pass left nothing.
    SKILLDATA_TABLE::Clear();
    JsonWrapper::SetDevelopmentBuild(false);
    EXPECT_THROW(SKILLDATA_TABLE::LoadFromJson(text), TableLoadError);
    EXPECT_TRUE(SKILLDATA_TABLE::RowsRef().empty());
  }
}

TEST_F(TableStoreTest, IntegersCoverTheWholeSigned32BitRange) {
  ACTIONDATA_TABLE::LoadFromJson(
      R"([{"ID": -2147483648, "ActionID": 2147483647}, {"ID": 0, "ActionValue": -1e3}])");
  // Both limits of the type are read without loss, as key and as value. One more than the upper
  // limit is refused, as the wrong-type cases above show.
  EXPECT_EQ(ACTIONDATA_TABLE::FindById(-2147483648)->ActionID, 2147483647);
  EXPECT_FLOAT_EQ(ACTIONDATA_TABLE::FindById(0)->ActionValue, -1000.0f);
}

TEST_F(TableStoreTest, RowsIsACopyOfTheListAndRowsRefIsTheListItself) {
  LOADINGTIPDATA_TABLE::LoadFromJson(R"([{"LoadingTipID": 1}, {"LoadingTipID": 2}])");
  // Copies the list of handles, not the rows: clearing it leaves the table at two rows, while the
  // front of a new copy is still the same object as the front of the table's list.
  auto rows = LOADINGTIPDATA_TABLE::Rows();
  rows.clear();
  EXPECT_EQ(LOADINGTIPDATA_TABLE::RowsRef().size(), 2u);
  EXPECT_EQ(&LOADINGTIPDATA_TABLE::RowsRef(), &LOADINGTIPDATA_TABLE::RowsRef());
  EXPECT_EQ(LOADINGTIPDATA_TABLE::Rows().front(),
            LOADINGTIPDATA_TABLE::RowsRef().front());  // same row objects
  EXPECT_TRUE(PVPREWARDDATA_TABLE::Rows().empty());    // never loaded
}

}  // namespace
}  // namespace tavoril::TBL
