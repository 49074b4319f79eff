#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/builders.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text_measure.h"
#include "testing/test_world.h"

namespace engine::ui {
namespace {

struct MeasureCase {
  const char* text;
  bool richText;
  std::optional<float> wrap;
  float width;
  int lines;
};

// Font size 20: narrow characters 10 wide, wide ones 20, lines 24 apart.
TEST(TextMeasure, WidthsAndLinesOfNarrowWideTaggedAndWrappedTexts) {
  for (auto [text, richText, wrap, width, lines] : std::initializer_list<MeasureCase>{
           {"", true, {}, 0, 0},
           {"Hello", true, {}, 50, 1},
           {"우편함", true, {}, 60, 1},
           {"Lv 10 전사", true, {}, 100, 1},
           {"ＡｱA", true, {}, 40, 1},  // full-width A is wide, half-width katakana narrow
           {"\xff", true, {}, 10, 1},  // a malformed byte shows as one replacement character
           {"<color=#ff0000>보상</color> x<b>3</b>", true, {}, 70, 1},
           {"<color=#ff0000>보상</color> x<b>3</b>", false, {}, 370, 1},
           {"<i>a</i><bogus>", true, {}, 80, 1},  // an unknown tag is shown as written
           {"<color=>a", true, {}, 90, 1},        // so is a colour without a value
           {"ab\ncde", true, {}, 30, 2},
           {"ab\n", true, {}, 20, 2},
           {"aaaa bbbb cccc", true, 100, 90, 2},
           {"aaaa bbbbb", true, 100, 100, 1},  // fills the width exactly
           {"보상을 받았습니다", true, 100, 100, 2},
           {"가나다라마", true, 50, 40, 3},  // one word wider than the line breaks between characters
           {"ab\ncd ef", true, 40, 20, 3},
           {"<b>aaaa</b> <b>bbbb</b> cc", true, 100, 90, 2},
       }) {
    SCOPED_TRACE(text);
    TextExtent extent = MeasureText(text, 20, richText, wrap);
    EXPECT_FLOAT_EQ(extent.width, width);
    EXPECT_EQ(extent.lines, lines);
    EXPECT_FLOAT_EQ(extent.height, static_cast<float>(lines) * 24);
  }
}

// A 1080x1920 screen with one canvas (scale 1) and a full-screen panel.
struct LayoutFixture : ::testing::Test {
  TestWorld world;
  Object* panel = nullptr;

  void SetUp() override {
    Screen::SetSize(1080, 1920);
    panel = MakeStretchedPanel(&MakeCanvas(nullptr, "Canvas").GetObject(), "Panel");
  }
  static Text& Line(Object* parent, const char* name, const char* text) {
    Text& t = MakeText(parent, name, text);
    t.fontSize = 20;
    return t;
  }
  static LayoutElement& Element(Object* parent, const char* name, float minSize, float preferred,
                                float flexible) {
    auto* e = MakePanel(parent, name)->AddComponent<LayoutElement>();
    e->minWidth = e->minHeight = minSize;
    e->preferredWidth = e->preferredHeight = preferred;
    e->flexibleWidth = e->flexibleHeight = flexible;
    return *e;
  }
};

// A child's top left corner from its parent's, rightwards and downwards.
Vec2 OffsetInParent(Object& child) {
  auto c = RectOf(child).WorldCorners()[1];
  auto p = RectOf(*child.Parent()).WorldCorners()[1];
  return {c.x - p.x, p.y - c.y};
}

Vec2 SizeOf(Object& o) {
  Rect r = RectOf(o).GetRect();
  return {r.width, r.height};
}

// A mail list: a scroll view whose content holds a column of wrapping texts (and one row of an
// icon and a text), sized by a fitter to the column's preferred height.
struct MailListFixture : LayoutFixture {
  ScrollRect* view = nullptr;
  Object* content = nullptr;
  VerticalLayoutGroup* column = nullptr;

  void SetUp() override {
    LayoutFixture::SetUp();
    BuildList();
  }
  void BuildList() {
    view = &MakeScrollView(panel, "Mails");
    view->horizontal = false;
    RectOf(view->GetObject()).SetSize({400, 150});
    content = &view->content->GetObject();
    view->content->SetSize({400, 0});
    column = content->AddComponent<VerticalLayoutGroup>();
    column->padding = {10, 10, 20, 30};
    column->spacing = 8;
    column->childControlWidth = column->childControlHeight = true;
    column->childForceExpandWidth = true;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // 380 wide inside the padding: 38 narrow or 19 wide characters a line.
    Line(content, "Title", "Mail");
    Line(content, "Notice", "보상이 도착했습니다");
    Line(content, "Body", "aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa aaaaaaaaa");
    // An element with nothing set yet, for the cases that change one.
    Line(content, "Long", "가나다라마바사아자차카타파하가나다라마바")
        .GetObject()
        .AddComponent<LayoutElement>();
    Object* row = MakePanel(content, "Reward");
    auto* rowLayout = row->AddComponent<HorizontalLayoutGroup>();
    rowLayout->spacing = 10;
    rowLayout->childControlWidth = rowLayout->childControlHeight = true;
    auto* icon = MakeImage(row, "Icon").GetObject().AddComponent<LayoutElement>();
    icon->preferredWidth = icon->preferredHeight = 30;
    Line(row, "Count", "x3");
  }
};

struct Placed {
  const char* path;
  Vec2 offset, size;
};

TEST_F(MailListFixture, ColumnOfTextsInAFittedContentSetsScrollRange) {
  world.Step();
  for (auto [path, offset, size] : std::initializer_list<Placed>{
           {"Title", {10, 20}, {380, 24}},
           {"Notice", {10, 52}, {380, 24}},
           {"Body", {10, 84}, {380, 48}},  // wraps after the third word
           {"Long", {10, 140}, {380, 48}},
           {"Reward", {10, 196}, {380, 30}},  // the icon is taller than its text
           {"Reward/Icon", {0, 0}, {30, 30}},
           {"Reward/Count", {40, 0}, {20, 24}},
       }) {
    SCOPED_TRACE(path);
    Object* o = content->Find(path);
    EXPECT_EQ(OffsetInParent(*o), offset);
    EXPECT_EQ(SizeOf(*o), size);
  }
  EXPECT_FLOAT_EQ(SizeOf(*content).y, 256);                  // 196 + 30 + 30 of bottom padding
  EXPECT_EQ(view->content->AnchoredPosition(), Vec2(0, 0));  // the fitter kept the top in place

  EventSystem::Drag("Canvas/Panel/Mails", {0, 5000});
  EXPECT_FLOAT_EQ(view->content->AnchoredPosition().y, 256 - 150);

  // A longer list scrolls further; the size is there at once when asked for.
  Line(content, "PS", "ps");
  LayoutRebuilder::ForceRebuild(*view->content);
  EXPECT_FLOAT_EQ(SizeOf(*content).y, 256 + 8 + 24);
  EventSystem::Drag("Canvas/Panel/Mails", {0, 5000});
  EXPECT_FLOAT_EQ(view->content->AnchoredPosition().y, 256 + 8 + 24 - 150);
  EXPECT_FLOAT_EQ(view->NormalizedPosition().y, 0);
}

TEST_F(MailListFixture, ColumnFollowsEveryChangeOfWhatItIsMeasuredFrom) {
  struct Change {
    const char* what;
    std::function<void(MailListFixture&)> apply;
  };
  auto text = [](MailListFixture& f, const char* path) -> Text& {
    return *f.content->Find(path)->GetComponent<Text>();
  };
  for (const Change& change : std::initializer_list<Change>{
           {"child added", [](MailListFixture& f) { Line(f.content, "New", "new"); }},
           {"child destroyed", [](MailListFixture& f) { f.world.Destroy(f.content->Find("Notice")); }},
           {"child hidden", [](MailListFixture& f) { f.content->Find("Body")->SetActive(false); }},
           {"child moved away", [](MailListFixture& f) { f.content->Find("Body")->SetParent(f.panel); }},
           {"text changed", [&](MailListFixture& f) { text(f, "Title").SetText("Mail\nfrom the guild"); }},
           {"font size changed", [&](MailListFixture& f) { text(f, "Title").fontSize = 40; }},
           {"wrap switched off",
            [&](MailListFixture& f) { text(f, "Body").horizontalOverflow = HorizontalWrapMode::Overflow; }},
           {"text disabled", [&](MailListFixture& f) { text(f, "Body").SetEnabled(false); }},
           {"nested text changed", [&](MailListFixture& f) { text(f, "Reward/Count").fontSize = 60; }},
           {"spacing changed", [](MailListFixture& f) { f.column->spacing = 20; }},
           {"padding changed", [](MailListFixture& f) { f.column->padding.bottom = 0; }},
           {"layout element added",
            [](MailListFixture& f) {
              f.content->Find("Title")->AddComponent<LayoutElement>()->minHeight = 100;
            }},
           {"layout element set",
            [](MailListFixture& f) {
              f.content->Find("Long")->GetComponent<LayoutElement>()->minHeight = 100;
            }},
           {"ignoring layout",
            [](MailListFixture& f) {
              f.content->Find("Long")->GetComponent<LayoutElement>()->ignoreLayout = true;
            }},
           {"content narrowed",
            [](MailListFixture& f) {
              f.view->content->SetSize({200, 0});
            }},
       }) {
    SCOPED_TRACE(change.what);
    world.Destroy(&view->GetObject());
    world.Step();
    BuildList();
    world.Step();
    float before = SizeOf(*content).y;
    change.apply(*this);
    world.Step();
    float after = SizeOf(*content).y;
    EXPECT_NE(after, before);
    EXPECT_FLOAT_EQ(after, MeasureLayout(*view->content, Axis::Vertical).preferred);
  }
}

// Only what a change reaches is laid out again: the row it is in, and the groups above as far as
// sizes change; the other rows are moved but not laid out inside.
TEST_F(MailListFixture, ChangeDeepInARowLaysOutItsAncestorsAndLeavesItsSiblingsAlone) {
  Object* reward = content->Find("Reward");
  Object* inner = MakePanel(reward, "Inner");
  auto* innerLayout = inner->AddComponent<VerticalLayoutGroup>();
  innerLayout->childControlWidth = innerLayout->childControlHeight = true;
  Text& deep = Line(inner, "Deep", "a");
  Line(content, "After", "after");
  Object* other = MakePanel(content, "Other");
  other->AddComponent<HorizontalLayoutGroup>()->childControlWidth = true;
  Line(other, "Word", "other");
  world.Step();
  // A sibling row's own child: left where the test puts it unless that row is laid out again.
  Transform& word = other->Find("Word")->GetTransform();
  word.localPosition = {0, 0, 0};
  float rewardHeight = SizeOf(*reward).y;
  float afterOffset = OffsetInParent(*content->Find("After")).y;

  deep.SetText("a\nb\nc");  // three lines: taller than the icon beside it
  world.Step();
  EXPECT_FLOAT_EQ(SizeOf(*inner).y, 72);
  EXPECT_FLOAT_EQ(SizeOf(*reward).y, 72);
  EXPECT_FLOAT_EQ(OffsetInParent(*content->Find("After")).y, afterOffset + 72 - rewardHeight);
  EXPECT_FLOAT_EQ(SizeOf(*content).y, MeasureLayout(*view->content, Axis::Vertical).preferred);
  EXPECT_EQ(word.localPosition, Vec3(0, 0, 0));

  // A change that keeps the row's height re-lays the row alone.
  Transform& after = content->Find("After")->GetTransform();
  Vec3 afterPlaced = after.localPosition;
  after.localPosition = {0, 0, 0};
  deep.SetText("a\nbb\nc");
  world.Step();
  EXPECT_EQ(after.localPosition, Vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(SizeOf(deep.GetObject()).x, 20);
  after.localPosition = afterPlaced;
}

// A wider text in one row of a stretched column changes only that row's own layout, yet one whose
// sizes the content fits to still resizes the content.
TEST_F(MailListFixture, ChangeAcrossTheColumnFollowsIntoAFitContentOnly) {
  world.Step();
  auto* fitter = content->GetComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  world.Step();
  Text& count = *content->Find("Reward/Count")->GetComponent<Text>();
  float width = SizeOf(*content).x;
  count.SetText(std::string(60, 'x'));  // wider than the column was
  world.Step();
  EXPECT_GT(SizeOf(*content).x, width);
  EXPECT_FLOAT_EQ(SizeOf(*content).x, MeasureLayout(*view->content, Axis::Horizontal).preferred);
  EXPECT_FLOAT_EQ(SizeOf(*content->Find("Title")).x, SizeOf(*content).x - 20);
}

TEST_F(MailListFixture, CleanLayoutIsLeftAloneUntilItIsDueAgain) {
  world.Step();
  Transform& title = content->Find("Title")->GetTransform();
  Vec3 placed = title.localPosition;
  title.localPosition = {0, 0, 0};
  world.Step();
  EXPECT_EQ(title.localPosition, Vec3(0, 0, 0));  // nothing it reads changed: no rebuild
  column->SetEnabled(false);
  column->SetEnabled(true);  // switched off and on: rebuilt
  world.Step();
  EXPECT_EQ(title.localPosition, placed);
}

struct RowCase {
  float rowWidth;
  std::array<float, 3> widths, lefts;
};

TEST_F(LayoutFixture, RowSharesOutRoomByMinimumPreferredAndFlexibleWidths) {
  Object* row = MakePanel(panel, "Row");
  auto* layout = row->AddComponent<HorizontalLayoutGroup>();
  layout->padding = {5, 5, 7, 0};
  layout->spacing = 10;
  layout->childControlWidth = true;
  Element(row, "Fixed", 50, 100, 0);
  Line(row, "Label", "Hello");  // preferred 50, minimum 0
  Element(row, "Stretch", 20, 40, 1);
  for (auto [rowWidth, widths, lefts] : std::initializer_list<RowCase>{
           {400, {100, 50, 220}, {5, 115, 175}},  // the flexible one takes the rest
           {220, {100, 50, 40}, {5, 115, 175}},   // exactly the preferred widths
           {160, {75, 25, 30}, {5, 90, 125}},     // halfway from the minimums to the preferred
           {50, {50, 0, 20}, {5, 65, 75}},        // the minimums, overflowing
       }) {
    SCOPED_TRACE(rowWidth);
    RectOf(*row).SetSize({rowWidth, 100});
    world.Step();
    for (size_t i = 0; i < 3; ++i) {
      Object* child = row->Child(i);
      EXPECT_FLOAT_EQ(SizeOf(*child).x, widths[i]);
      EXPECT_EQ(OffsetInParent(*child), Vec2(lefts[i], 7));
      EXPECT_FLOAT_EQ(SizeOf(*child).y, 100);  // heights are not the row's to set
    }
  }
  auto* fitter = row->AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  world.Step();
  EXPECT_FLOAT_EQ(SizeOf(*row).x, 5 + 100 + 10 + 50 + 10 + 40 + 5);
  fitter->horizontalFit = ContentSizeFitter::FitMode::MinSize;
  world.Step();
  EXPECT_FLOAT_EQ(SizeOf(*row).x, 5 + 50 + 10 + 0 + 10 + 20 + 5);
  EXPECT_FLOAT_EQ(SizeOf(*row).y, 100);  // the vertical axis is not fitted
}

struct GridCase {
  GridLayoutGroup::Constraint constraint;
  int count;
  Vec2 size;
  Vec2 fifthOffset;
};

TEST_F(LayoutFixture, GridHoldsRowsTimesCellsAndFitsItsContent) {
  using C = GridLayoutGroup::Constraint;
  // Seven cells of 100x50, 10 apart across and 5 down, with 10 of padding all round.
  for (auto [constraint, count, size, fifthOffset] : std::initializer_list<GridCase>{
           {C::FixedColumnCount, 3, {340, 180}, {120, 65}},
           {C::FixedRowCount, 2, {450, 125}, {10, 65}},
           {C::Flexible, 0, {250, 235}, {10, 120}},  // two columns fit the set width
       }) {
    SCOPED_TRACE(static_cast<int>(constraint));
    Object* grid = MakePanel(panel, "Grid");
    RectOf(*grid).SetSize({250, 0});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->padding = {10, 10, 10, 10};
    layout->cellSize = {100, 50};
    layout->spacing = {10, 5};
    layout->constraint = constraint;
    layout->constraintCount = count;
    auto* fitter = grid->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    if (constraint != C::Flexible) fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 7; ++i) MakePanel(grid, std::to_string(i));
    world.Step();
    EXPECT_EQ(SizeOf(*grid), size);
    EXPECT_EQ(OffsetInParent(*grid->Child(4)), fifthOffset);
    EXPECT_EQ(SizeOf(*grid->Child(4)), Vec2(100, 50));
    world.Destroy(grid);
    world.Step();
  }
}

TEST_F(LayoutFixture, HiddenChildTakesNoRoomAndIgnoringOneIsNotMoved) {
  enum class Middle { Shown, Hidden, Ignoring };
  struct Case {
    Middle middle;
    float lastTop, columnHeight;
  };
  for (auto [middle, lastTop, columnHeight] : std::initializer_list<Case>{
           {Middle::Shown, 100, 140},
           {Middle::Hidden, 50, 90},
           {Middle::Ignoring, 50, 90},
       }) {
    SCOPED_TRACE(static_cast<int>(middle));
    Object* column = MakePanel(panel, "Column");
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->childControlWidth = layout->childControlHeight = true;
    column->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Element(column, "First", 0, 40, 0);
    LayoutElement& second = Element(column, "Second", 0, 40, 0);
    Element(column, "Third", 0, 40, 0);
    RectTransform& secondRect = RectOf(second.GetObject());
    secondRect.SetSize({33, 44});
    secondRect.SetAnchoredPosition({300, 200});
    if (middle == Middle::Hidden) second.GetObject().SetActive(false);
    second.ignoreLayout = middle == Middle::Ignoring;
    world.Step();
    EXPECT_FLOAT_EQ(OffsetInParent(*column->Find("Third")).y, lastTop);
    EXPECT_FLOAT_EQ(SizeOf(*column).y, columnHeight);
    if (middle == Middle::Ignoring) {
      EXPECT_EQ(secondRect.AnchoredPosition(), Vec2(300, 200));
      EXPECT_EQ(SizeOf(second.GetObject()), Vec2(33, 44));
    }
    world.Destroy(column);
    world.Step();
  }
}

TEST_F(LayoutFixture, LayoutInsideANodeTheColumnResizesFollowsInTheSameFrame) {
  Object* column = MakePanel(panel, "Column");
  RectOf(*column).SetSize({300, 300});
  auto* layout = column->AddComponent<VerticalLayoutGroup>();
  layout->childControlWidth = layout->childControlHeight = true;
  layout->childForceExpandWidth = true;
  Object* item = &Element(column, "Item", 0, 40, 0).GetObject();
  // The item's own row is a layout root of its own: nothing above places it.
  Object* row = MakeStretchedPanel(MakePanel(item, "Frame"), "Row");
  RectOf(*row->Parent()).Stretch();
  row->AddComponent<HorizontalLayoutGroup>()->childControlWidth = true;
  Element(row, "Fill", 0, 0, 1);
  world.Step();
  EXPECT_FLOAT_EQ(SizeOf(*item).x, 300);
  EXPECT_FLOAT_EQ(SizeOf(*row->Find("Fill")).x, 300);
  RectOf(*column).SetSize({200, 300});
  world.Step();
  EXPECT_FLOAT_EQ(SizeOf(*row->Find("Fill")).x, 200);
}

TEST_F(LayoutFixture, ChildWithItsOwnFitterIsPlacedAtTheSizeTheFitterGivesIt) {
  Object* column = MakePanel(panel, "Column");
  auto* layout = column->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 10;  // heights stay the children's own
  Text& note = Line(column, "Note", "a\nb\nc");
  note.GetObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Element(column, "Next", 0, 40, 0);
  world.Step();
  EXPECT_FLOAT_EQ(SizeOf(note.GetObject()).y, 72);
  EXPECT_FLOAT_EQ(OffsetInParent(*column->Find("Next")).y, 82);
}

}  // namespace
}  // namespace engine::ui
