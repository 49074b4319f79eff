/*
 * Compares the text helpers' results with literal texts: placeholder formatting, thousands
 * grouping, path separators and appending. Most tests walk a table of cases, with a trace that
 * names the row at fault. The others look at what such a table cannot show: a result must keep its
 * text after further calls, and two threads formatting at once must each get their own text.
 */
#include "data/string_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <thread>

#include "engine/core/log.h"

namespace tavoril {
namespace {

// The value is held as a FormatValue, so one table can mix integers, reals, flags, texts and null.
struct FormatCase {
  const char* format;
  FormatValue value;
  const char* text;
};

TEST(StringUtil, FormatsOneValue) {
  // The rounding rows are the delicate ones. The double nearest 1.005 lies slightly below it, yet
  // "1.01" is expected, so rounding has to start from the short decimal digits and not from the
  // binary value. A negative that rounds to nothing loses its sign: -0.001 gives "0.00".
  const FormatCase cases[] = {
      {"Login Fail : {0}", -3, "Login Fail : -3"},
      {"{0}", 1.5f, "1.5"},
      {"{0}", 0.1, "0.1"},
      {"{0}", true, "True"},
      {"[{0}]", nullptr, "[]"},
      {"[{0}]", static_cast<const char*>(nullptr), "[]"},
      {"{0}", std::numeric_limits<uint64_t>::max(), "18446744073709551615"},
      {"{0}님", "용사", "용사님"},
      {"[{0,5}]", 12, "[   12]"},
      {"[{0,-5}]", 12, "[12   ]"},
      {"[{0,4}]", "가나", "[  가나]"},  // widths count characters, not bytes
      {"[{0,2}]", "long", "[long]"},
      {"{0:#,0}", 1006000, "1,006,000"},
      {"{0:#,0}", -1000, "-1,000"},
      {"{0:#,0}", 0, "0"},
      {"{0:#,0}", 999, "999"},
      {"{0:#,0}", std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
      {"{0:#,0}", 1234.5, "1,235"},
      {"{0:D2}", 7, "07"},
      {"{0:D2}", -7, "-07"},
      {"{0:D2}", 123, "123"},
      {"{0:D4}", 45, "0045"},
      {"{0:0.}", 1.5, "2"},
      {"{0:0.}", 2.5, "3"},  // halves round away from zero
      {"{0:0.}", 0.4f, "0"},
      {"{0:0.##}", 1.005, "1.01"},
      {"{0:0.##}", 3.0, "3"},
      {"{0:0.##}", 2.5f, "2.5"},
      {"{0:0.00}", 0.1f, "0.10"},
      {"{0:0.00}", -0.001, "0.00"},
      {"{0:#.##}", 0.5, ".5"},
      {"{0:00.0}", 3.14159, "03.1"},
      {"{0:0.0}", 9.96, "10.0"},
      {"{0:0%}", 0.25, "25%"},
      {"{0:0%}", 3, "300%"},
      {"{0:+0}", 5, "+5"},
      {"{0:N0}", 1234567.8, "1,234,568"},
      {"{0:N}", 1234.5, "1,234.50"},
      {"{0:F1}", 2.25, "2.3"},
      {"{0:0.#}", 12, "12"},
      {"{0:#,0}", "text", "text"},  // a format does not apply to a text
      {"{{0}} {0} }}{{", 5, "{0} 5 }{"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(StringUtil::Format(c.format, c.value), c.text);
  }
}

TEST(StringUtil, FormatsSeveralValuesAsTheClientDoes) {
  EXPECT_EQ(StringUtil::Format("{0}-{1}", "1.2.3.0045", "r100"), "1.2.3.0045-r100");
  EXPECT_EQ(StringUtil::Format("{0} {1}", 3, "시간"), "3 시간");
  EXPECT_EQ(StringUtil::Format("{0}.{1}.{2}.{3:D4}", 1, 2, 3, 45), "1.2.3.0045");
  // The expression 'a' - 'a' is an int of value 0, so the arguments are 0 to 4 and the reversed
  // indexes write 43210.
  EXPECT_EQ(StringUtil::Format("{4}{3}{2}{1}{0}", 'a' - 'a', 1, 2, 3, 4), "43210");
  EXPECT_EQ(StringUtil::Format("{0}/{0}", std::string("x")), "x/x");
}

TEST(StringUtil, ABadPlaceholderIsWrittenAsItStandsAndLogged) {
  struct BadCase {
    const char* format;
    const char* text;
  };
  // A refused placeholder does not stop its neighbours: in "{x} {0}" the first stays as written
  // and the second still becomes 7.
  const BadCase cases[] = {
      {"{0}/{1}", "7/{1}"},  // an index beyond the values given
      {"{0}/{12345678}", "7/{12345678}"},
      {"{0", "{0"},
      {"{x} {0}", "{x} 7"},
      {"a}b", "a}b"},
      {"{0:D2} {1:D2}", "07 {1:D2}"},
      {"{0,99999}", "{0,99999}"},
      {"{0,11111111111111}", "{0,11111111111111}"},  // refused before it can overflow
      {"{0:D1000}", "{0:D1000}"},
      {"{0:Q}", "{0:Q}"},
      {"{0:0{1}", "{0:0{1}"},
      {"{", "{"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // A fresh capture for each case makes the count of one below belong to this call alone.
    engine::log::Capture log;
    EXPECT_EQ(StringUtil::Format(c.format, 7), c.text);
    EXPECT_EQ(log.Count("Format text"), 1u) << log.All();
  }
  engine::log::Capture log;
  EXPECT_EQ(StringUtil::Format("{0:D2}", 1.5), "{0:D2}");  // D is for integers only
  EXPECT_TRUE(log.Contains("does not apply"));
}

TEST(StringUtil, GoodsGroupsThousands) {
  struct GoodsCase {
    int64_t value;
    const char* text;
  };
  // 9000000000 does not fit in 32 bits, so a narrowing on the way would show here. -1000 checks
  // that the sign is not counted as a digit when groups are formed.
  for (auto [value, text] :
       {GoodsCase{0, "0"}, GoodsCase{999, "999"}, GoodsCase{1000, "1,000"}, GoodsCase{-1000, "-1,000"},
        GoodsCase{1006000, "1,006,000"}, GoodsCase{9000000000, "9,000,000,000"}}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(StringUtil::Goods(value), text);
  }
}

TEST(StringUtil, ChangePathDelimeterTurnsBackslashesAndHalvesDoubledSlashes) {
  struct PathCase {
    const char* path;
    const char* text;
  };
  // Slashes are paired once from the left: in "a///b" the first two become one and the third
  // stays, giving "a//b". Two backslashes also end as one slash, so turned backslashes take part
  // in the pairing.
  for (auto [path, text] :
       {PathCase{"a\\b\\c.png", "a/b/c.png"}, PathCase{"a//b", "a/b"}, PathCase{"a///b", "a//b"},
        PathCase{"a////b", "a//b"}, PathCase{"a\\\\b", "a/b"}, PathCase{"\\a/", "/a/"}, PathCase{"", ""}}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(StringUtil::ChangePathDelimeter(path), text);
  }
}

TEST(StringUtil, EachResultIsTheCallersOwnWhileTheBufferIsReused) {
  std::string first = StringUtil::Format("{0}", "first");
  // If Format handed out its reused buffer, this call would overwrite the text held in first.
  std::string second = StringUtil::Format("{0}", "second");
  EXPECT_EQ(first, "first");
  EXPECT_EQ(second, "second");
  // An argument may itself come from a helper call.
  EXPECT_EQ(StringUtil::Append(StringUtil::Format("{0}시간", 3), StringUtil::Format(" {0:D2}분", 5)),
            "3시간 05분");
  EXPECT_EQ(StringUtil::Append("a", 1), "a1");
  EXPECT_EQ(StringUtil::Append(nullptr, 2.5f), "2.5");
}

TEST(StringUtil, ThreadsEachFormatInTheirOwnBuffer) {
  // The flag is only ever set to false, so one mismatch in 2000 rounds stays visible. Each thread
  // gets its own flag.
  auto work = [](int seed, bool* ok) {
    for (int i = 0; i < 2000; ++i) {
      std::string expected = std::to_string(seed) + "-" + std::to_string(i) + "-" + std::string(40, 'x');
      if (StringUtil::Format("{0}-{1}-{2}", seed, i, std::string(40, 'x')) != expected) *ok = false;
    }
  };
  bool okA = true, okB = true;
  std::thread a(work, 1, &okA), b(work, 2, &okB);
  // Both joins must come before the flags are read, since the threads write them without a lock.
  a.join();
  b.join();
  EXPECT_TRUE(okA);
  EXPECT_TRUE(okB);
}

}  // namespace
}  // namespace tavoril
