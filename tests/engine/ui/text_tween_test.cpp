/*
 * Checks the typewriter text effect, first the functions that count and cut rich text, then the
 * tween that feeds a label through them over time.
 */
#include <gtest/gtest.h>

#include "engine/ui/builders.h"
#include "engine/ui/ui_tweens.h"
#include "testing/test_world.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

TEST(TextTween, TypedPrefixesCountCharactersAndNeverCutATag) {
  const std::string text = "가<color=#FF0000>나다</color>!";
  EXPECT_EQ(VisibleCharacters(text, true), 4u);
  // 1 + 15 for the opening tag + 2 + 8 for the closing tag + 1 = 27.
  EXPECT_EQ(VisibleCharacters(text, false), 27u);  // the tags read as characters
  EXPECT_EQ(TypedPrefix(text, 0, true), "");
  EXPECT_EQ(TypedPrefix(text, 1, true), "가<color=#FF0000>");
  EXPECT_EQ(TypedPrefix(text, 2, true), "가<color=#FF0000>나");
  EXPECT_EQ(TypedPrefix(text, 3, true), "가<color=#FF0000>나다</color>");
  EXPECT_EQ(TypedPrefix(text, 4, true), text);
  EXPECT_EQ(TypedPrefix("<b", 1, true), "<");  // not a tag: shown as it stands
}

TEST_F(UiFixture, ATextTweenTypesAtAnEvenPaceAndCompletesToTheWholeText) {
  auto& label = MakeText(panel, "Typed");
  auto tween = DoText(&label, "abcd", 1.0f);
  // Four characters in 1 s make 0.25 s each, so two are due at 0.5 s; the extra 0.02 s step keeps
  // the check off that boundary.
  world.Advance(0.52, 0.02f);
  EXPECT_EQ(label.GetText(), "ab");
  tween->Complete();
  EXPECT_EQ(label.GetText(), "abcd");
}

}  // namespace
}  // namespace engine::ui
