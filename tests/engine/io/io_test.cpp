#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/io/credential_store.h"
#include "engine/io/files.h"
#include "engine/io/member_match.h"
#include "engine/io/preferences.h"
#include "testing/test_world.h"

namespace {

namespace fs = std::filesystem;
using engine::io::SafeJoin;

TEST(Files, SafeJoinStaysInsideItsBase) {
  const fs::path base = "/data/app";
  struct Case {
    const char* name;
    const char* joined;  // null: refused
  };
  for (auto [name, joined] : std::initializer_list<Case>{
           {"assetbundle/pack_01", "/data/app/assetbundle/pack_01"},
           {"./a/./b", "/data/app/a/b"},
           {"a//b", "/data/app/a/b"},
           {"../etc/passwd", nullptr},
           {"a/../../b", nullptr},
           {"a/..", nullptr},
           {"/etc/passwd", nullptr},
           {"a\\..\\b", nullptr},
           {"C:x", nullptr},
           {"", nullptr},
           {".", nullptr},
       }) {
    SCOPED_TRACE(name);
    auto out = SafeJoin(base, name);
    if (joined)
      EXPECT_EQ(out, fs::path(joined));
    else
      EXPECT_FALSE(out.has_value());
  }
  EXPECT_FALSE(SafeJoin(base, std::string_view("a\0b", 3)).has_value());
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporaries) {
  engine::TestWorld world;
  auto file = world.DataFolder() / "sub" / "state.json";
  ASSERT_TRUE(engine::io::WriteFileAtomic(file, "first"));
  ASSERT_TRUE(engine::io::WriteFileAtomic(file, "second"));
  EXPECT_EQ(engine::io::ReadFile(file), "second");
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  EXPECT_FALSE(engine::io::ReadFile(world.DataFolder() / "absent").has_value());
}

TEST(Preferences, RoundTripSurvivesAReloadAndUnsavedWritesFlushOnClose) {
  engine::TestWorld world;
  auto file = world.DataFolder() / "prefs.json";
  {
    engine::io::Preferences p(file);
    p.SetInt("FPS", 30);
    p.SetFloat("Scale", 1.5f);
    p.SetString("USER_ID", "한글 id");
    EXPECT_TRUE(p.Save());
    p.SetInt("Later", 7);  // left to the store's own flushing
  }
  engine::io::Preferences p(file);
  EXPECT_EQ(p.GetInt("FPS", 60), 30);
  EXPECT_FLOAT_EQ(p.GetFloat("Scale", 0), 1.5f);
  EXPECT_EQ(p.GetString("USER_ID"), "한글 id");
  EXPECT_EQ(p.GetInt("Later", 0), 7);
  EXPECT_EQ(p.GetInt("USER_ID", -1), -1);  // another type reads as absent
  EXPECT_EQ(p.GetInt("Missing", 42), 42);
  p.DeleteKey("FPS");
  EXPECT_FALSE(p.HasKey("FPS"));
}

TEST(Preferences, CorruptFileIsKeptAsideAndDefaultsApply) {
  engine::TestWorld world;
  auto file = world.DataFolder() / "prefs.json";
  for (const char* bad : {"{not json", "[1,2]", "null", R"("text")", ""}) {
    SCOPED_TRACE(bad);
    ASSERT_TRUE(engine::io::WriteFileAtomic(file, bad));
    engine::log::Capture log;
    {
      engine::io::Preferences p(file);
      EXPECT_EQ(p.GetInt("FPS", 60), 60);
      EXPECT_TRUE(log.Contains("could not be read"));
    }
    EXPECT_FALSE(fs::exists(file));
    bool keptAside = false;
    for (auto& e : fs::directory_iterator(world.DataFolder()))
      if (e.path().filename().string().rfind("prefs.json.corrupt", 0) == 0 && engine::io::ReadFile(e.path()) == bad)
        keptAside = true;
    EXPECT_TRUE(keptAside);
  }
}

TEST(Preferences, UnreadableMembersAreLeftOutAndTheRestKept) {
  engine::TestWorld world;
  auto file = world.DataFolder() / "prefs.json";
  ASSERT_TRUE(engine::io::WriteFileAtomic(file, R"({
    "int": {"FPS": 30, "Word": "sixty", "Big": 99999999999, "Real": 1.5, "Low": -2147483648},
    "float": {"Scale": 1.5, "Huge": 1e300, "Null": null, "Whole": 2},
    "string": {"USER_ID": "kim", "Number": 5},
    "unknown": 1})"));
  engine::log::Capture log;
  engine::io::Preferences p(file);
  EXPECT_EQ(p.Keys(), (std::vector<std::string>{"FPS", "Low", "Scale", "USER_ID", "Whole"}));
  EXPECT_EQ(p.GetInt("FPS", 60), 30);
  EXPECT_EQ(p.GetInt("Low", 0), INT32_MIN);
  EXPECT_EQ(p.GetFloat("Scale", 0), 1.5f);
  EXPECT_EQ(p.GetFloat("Whole", 0), 2.0f);
  EXPECT_EQ(p.GetString("USER_ID"), "kim");
  for (const char* left : {"int Word", "int Big", "int Real", "float Huge", "float Null", "string Number"})
    EXPECT_TRUE(log.Contains(left)) << left;
  EXPECT_TRUE(fs::exists(file));
  EXPECT_FALSE(fs::exists(world.DataFolder() / "prefs.json.corrupt"));

  // A section that is not an object costs only its own members.
  ASSERT_TRUE(engine::io::WriteFileAtomic(file, R"({"int": [1], "string": {"USER_ID": "lee"}})"));
  engine::io::Preferences q(file);
  EXPECT_EQ(q.GetString("USER_ID"), "lee");
  EXPECT_TRUE(log.Contains("section int"));
}

TEST(Preferences, NonFiniteRealsAreRefusedSoEverySaveReadsBack) {
  engine::TestWorld world;
  auto file = world.DataFolder() / "prefs.json";
  {
    engine::log::Capture log;
    engine::io::Preferences p(file);
    p.SetInt("FPS", 30);
    p.SetFloat("Scale", 1.5f);
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()})
      p.SetFloat("Scale", bad);
    p.SetFloat("Fresh", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(p.GetFloat("Scale", 0), 1.5f);  // the old value stays
    EXPECT_FALSE(p.HasKey("Fresh"));
    EXPECT_EQ(log.Count("not a finite number"), 4u);
    p.SetFloat("Max", std::numeric_limits<float>::max());
    p.SetFloat("Tiny", -std::numeric_limits<float>::denorm_min());
    ASSERT_TRUE(p.Save());
  }
  engine::io::Preferences p(file);
  EXPECT_EQ(p.Keys(), (std::vector<std::string>{"FPS", "Max", "Scale", "Tiny"}));
  EXPECT_EQ(p.GetInt("FPS", 60), 30);
  EXPECT_EQ(p.GetFloat("Max", 0), std::numeric_limits<float>::max());
  EXPECT_EQ(p.GetFloat("Tiny", 0), -std::numeric_limits<float>::denorm_min());
}

TEST(CredentialStore, KeepsValuesInAFileOnlyItsUserCanRead) {
  engine::TestWorld world;
  auto file = world.DataFolder() / "credentials.json";
  {
    engine::io::CredentialStore store(file);
    ASSERT_TRUE(store.Set("GuestToken", "secret-1"));
  }
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  engine::io::CredentialStore again(file);
  EXPECT_EQ(again.Get("GuestToken"), "secret-1");
  EXPECT_TRUE(again.Delete("GuestToken"));
  EXPECT_FALSE(engine::io::CredentialStore(file).Has("GuestToken"));
}

TEST(MemberMatch, ExactNameWinsOverACaseInsensitiveOne) {
  std::vector<std::string> names{"id", "ID", "Name"};
  EXPECT_EQ(engine::io::MatchMember(names, "ID"), 1u);
  EXPECT_EQ(engine::io::MatchMember(names, "iD"), 0u);
  EXPECT_EQ(engine::io::MatchMember(names, "name"), 2u);
  EXPECT_FALSE(engine::io::MatchMember(names, "Names").has_value());
}

TEST(Random, SameSeedSameSequence) {
  engine::Random::Seed(7);
  std::vector<int> a, b;
  for (int i = 0; i < 5; ++i) a.push_back(engine::Random::Range(0, 100));
  engine::Random::Seed(7);
  for (int i = 0; i < 5; ++i) b.push_back(engine::Random::Range(0, 100));
  EXPECT_EQ(a, b);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    float v = engine::Random::Range(-1.0f, 1.0f);
    EXPECT_GE(v, -1.0f);
    EXPECT_LE(v, 1.0f);
  }
}

// A stream of its own follows only its seed: draws from the process-wide source in between
// change nothing in it.
TEST(Random, AStreamIgnoresDrawsElsewhere) {
  engine::RandomStream quiet(42), busy(42);
  std::vector<int> a, b;
  for (int i = 0; i < 20; ++i) {
    a.push_back(quiet.Range(0, 1000));
    engine::Random::Range(0, 1000);
    b.push_back(busy.Range(0, 1000));
    engine::Random::Value();
  }
  EXPECT_EQ(a, b);
  engine::RandomStream other(43);
  std::vector<int> c;
  for (int i = 0; i < 20; ++i) c.push_back(other.Range(0, 1000));
  EXPECT_NE(a, c);
}

}  // namespace
