// Runs the table generator itself on copies of the catalogue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/table_gen_paths.h"
#include "engine/io/files.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own for the changed catalogue, the generated code and the
// error output, so the generator's real input and the build's own output are not touched.
class TableGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test programs running side by side out of each other's
    // directories. What an earlier run left under the same name is removed next.
    dir_ = fs::temp_directory_path() / ("tavoril_table_gen_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    auto text = engine::io::ReadFile(TAVORIL_TABLE_CATALOGUE);
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs on an empty
    // catalogue.
    ASSERT_TRUE(text);
    catalogue_ = *text;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the generator on `catalogue`; its exit status, with stderr kept in `errors_`.
  int Generate(const std::string& catalogue) {
    auto input = dir_ / "catalogue.txt";
    EXPECT_TRUE(engine::io::WriteFileAtomic(input, catalogue));
    // The single quotes keep blanks in a path from splitting the command. The value returned is
    // the raw status of std::system, so callers compare it with zero only.
    std::string command = std::string("'") + TAVORIL_TABLE_GEN + "' '" + input.string() + "' '" +
                          (dir_ / "out").string() + "' 2>'" + (dir_ / "errors").string() + "'";
    int status = std::system(command.c_str());
    errors_ = engine::io::ReadFile(dir_ / "errors").value_or("");
    return status;
  }
  // A file that cannot be read gives an empty text, which the searches in the tests then report as
  // not found.
  std::string Generated(const char* name) { return engine::io::ReadFile(dir_ / "out" / name).value_or(""); }

  fs::path dir_;
  std::string catalogue_;
  std::string errors_;
};

TEST_F(TableGeneratorTest, TheCatalogueAloneGivesTheBuildsTableCode) {
  ASSERT_EQ(Generate(catalogue_), 0) << errors_;
  for (const char* name : {"tbl.h", "tbl.cpp"}) {
    SCOPED_TRACE(name);
    // The two sides fall back to different texts, "" and "?", so a file missing in both places
    // does not pass as equal.
    EXPECT_EQ(Generated(name),
              engine::io::ReadFile(fs::path(TAVORIL_TABLE_GENERATED_DIR) / name).value_or("?"));
  }
}

TEST_F(TableGeneratorTest, AFieldAddedToTheDescriptionReachesTheRowAndItsReader) {
  // This has to match the catalogue's description of the table letter for letter, up to its last
  // field. When that table is changed, this text changes with it.
  const std::string anchor =
      "table SOUNDDATA\n  SoundID int32\n  SoundType E_SOUNDTYPE\n  Path text\n  Volume real32\n  Loop "
      "flag\n";
  size_t at = catalogue_.find(anchor);
  ASSERT_NE(at, std::string::npos);
  std::string changed = catalogue_;
  // The new line goes behind Loop, the fifth field. Counting from zero it gets index 5, which the
  // reader's case label below must show.
  changed.insert(at + anchor.size(), "  FadeSeconds real32\n");
  ASSERT_EQ(Generate(changed), 0) << errors_;

  std::string header = Generated("tbl.h");
  size_t row = header.find("struct SOUNDDATA {");
  ASSERT_NE(row, std::string::npos);
  // Cutting out just this struct keeps a match in some other row type from satisfying the check.
  std::string rowText = header.substr(row, header.find("\n};", row) - row);
  EXPECT_NE(rowText.find("bool Loop = false;\n  float FadeSeconds = 0;"), std::string::npos) << rowText;
  size_t table = header.find("class SOUNDDATA_TABLE");
  ASSERT_NE(table, std::string::npos);
  std::string tableText = header.substr(table, header.find("\n};", table) - table);
  // The closing brace in the searched text proves that the new name is the last in the list.
  EXPECT_NE(tableText.find("\"Loop\", \"FadeSeconds\"}"), std::string::npos) << tableText;
  EXPECT_NE(tableText.find("FieldType::Flag, FieldType::Real32}"), std::string::npos) << tableText;

  std::string source = Generated("tbl.cpp");
  size_t reader = source.find("bool SOUNDDATA_TABLE::ReadRow");
  ASSERT_NE(reader, std::string::npos);
  std::string readerText = source.substr(reader, source.find("\n}\n", reader) - reader);
  EXPECT_NE(readerText.find("case 5: source.Read(value, row.FadeSeconds, kNames[5]);"), std::string::npos);
}

TEST_F(TableGeneratorTest, AMistakeInTheDescriptionStopsTheBuildWithItsLine) {
  struct Case {
    const char* addition;
    const char* message;
  };
  // Each addition is put behind the complete catalogue, which the first test shows to be accepted,
  // so the refusal comes from the addition. The message is checked too, because a non-zero status
  // alone could have another cause.
  for (auto [addition, message] :
       {Case{"table T\n  ID int64\n", "unknown field type int64"},
        Case{"table T\n  Key real32\n", "must be int32 or text"},
        Case{"table T\n  ID int32\n  ID text\n", "duplicate field ID"},
        Case{"table CARDDATA\n  ID int32\n", "duplicate table CARDDATA"},
        Case{"enum CARDKIND: A 0\n", "begin with E_"}, Case{"enum E_X: A 0,\n", "ends with ','"}}) {
    SCOPED_TRACE(addition);
    EXPECT_NE(Generate(catalogue_ + addition), 0);
    EXPECT_NE(errors_.find(message), std::string::npos) << errors_;
  }
}

}  // namespace
