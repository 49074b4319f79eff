/*
 * Checks that a label's localisation component fills in the text from the string table each time
 * the label is shown, and leaves the text alone when it finds no row. The table is static state
 * that outlives a test, so the fixture empties it before and after each one.
 */
#include "data/string_localization.h"

#include <gtest/gtest.h>

#include "data/tbl.h"
#include "engine/core/log.h"
#include "engine/ui/builders.h"
#include "testing/test_world.h"

namespace tavoril {
namespace {

class StringLocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { TBL::STRINGTABLEDATA_TABLE::Clear(); }
  void TearDown() override { TBL::STRINGTABLEDATA_TABLE::Clear(); }

  // A label showing "old" whose localisation names `key`, woken together as a template is.
  engine::ui::Text& MakeLabel(const std::string& key) {
    world_.BeginBuild();
    auto& text = engine::ui::MakeText(nullptr, "Label", "old");
    // Set before EndBuild, so the key is in place when the component wakes.
    text.GetObject().AddComponent<StringLocalization>()->TableID = key;
    world_.EndBuild();
    return text;
  }
  static void Reshow(engine::ui::Text& text) {
    // The label is already active, so it must go off first for the next call to show it anew.
    text.GetObject().SetActive(false);
    text.GetObject().SetActive(true);
  }

  engine::TestWorld world_;
};

TEST_F(StringLocalizationTest, ShowsTheTextOfItsKeyEachTimeItIsShown) {
  TBL::STRINGTABLEDATA_TABLE::LoadFromJson(R"([{"ID": "Time_Hour", "Description": "{0}시간"}])");
  auto& text = MakeLabel("Time_Hour");
  EXPECT_EQ(text.GetText(), "{0}시간");

  // The same key gets another text, so the last check passes only if showing the label looks the
  // key up again.
  TBL::STRINGTABLEDATA_TABLE::Clear();
  TBL::STRINGTABLEDATA_TABLE::LoadFromJson(R"([{"ID": "Time_Hour", "Description": "시간"}])");
  Reshow(text);
  EXPECT_EQ(text.GetText(), "시간");
}

TEST_F(StringLocalizationTest, LeavesTheTextAsItIsWithoutAKeyATableOrARow) {
  auto& beforeLoad = MakeLabel("Time_Hour");
  EXPECT_EQ(beforeLoad.GetText(), "old");  // the table is not loaded yet

  TBL::STRINGTABLEDATA_TABLE::LoadFromJson(R"([{"ID": "Time_Hour", "Description": "시간"}])");
  auto& noKey = MakeLabel("");
  EXPECT_EQ(noKey.GetText(), "old");

  // Capturing starts after the first two labels are built, so their logging cannot satisfy the
  // check below.
  engine::log::Capture log;
  auto& missing = MakeLabel("No_Such_Key");
  EXPECT_EQ(missing.GetText(), "old");
  EXPECT_TRUE(log.Contains("No_Such_Key"));

  Reshow(beforeLoad);
  EXPECT_EQ(beforeLoad.GetText(), "시간");  // shown again once the table is there
}

}  // namespace
}  // namespace tavoril
