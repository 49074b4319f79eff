/*
 * Builds small UI trees under the fixture's canvas and checks geometry, input, widgets, layouts
 * and the text dump against values worked out by hand. Geometry is read straight from the
 * rectangles, in some tests before any frame has run, to show which changes take effect at once.
 * Input takes two routes: Click and Drag name an object by path or pointer and act immediately,
 * while queued taps, pointer events and injected keys wait for the next world step. Screen size
 * and input state are reached through static calls but belong to the current test world, so each
 * test starts from its own.
 */
#include <gtest/gtest.h>

#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_dump.h"
#include "testing/test_world.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

TEST_F(UiFixture, RectTransformAnchorsPivotAndWorldCorners) {
  auto& rt = RectOf(*MakePanel(panel, "Box"));
  // Both anchors sit on the parent's top left corner, (0, 1920) on this screen. The pivot is the
  // box's own top left, so the offset (10, -20) puts that corner at (10, 1900), and the 200x100
  // size reaches down to y 1800 and right to x 210.
  rt.anchorMin = {0, 1};
  rt.anchorMax = {0, 1};
  rt.pivot = {0, 1};
  rt.sizeDelta = {200, 100};
  rt.SetAnchoredPosition({10, -20});
  auto corners = rt.WorldCorners();
  EXPECT_TRUE(Approximately(corners[0], Vec3(10, 1800, 0)));   // bottom left
  EXPECT_TRUE(Approximately(corners[2], Vec3(210, 1900, 0)));  // top right
  EXPECT_EQ(rt.AnchoredPosition(), Vec2(10, -20));
  // With stretched anchors the width comes from the parent, here the full 1080.
  auto& stretched = RectOf(*MakeStretchedPanel(panel, "Fill"));
  EXPECT_EQ(stretched.GetRect().width, 1080);
  Vec2 local;
  // The screen's centre is also this rectangle's centre, where its pivot stands, so the local
  // point comes out as zero.
  ScreenPointToLocalPointInRectangle(stretched, {540, 960}, local);
  EXPECT_TRUE(Approximately(Vec3(local.x, local.y, 0), Vec3::Zero()));
}

TEST_F(UiFixture, AnchoredPositionSurvivesAParentResizeAndDirectWritesStand) {
  Object* box = MakePanel(panel, "Box");
  auto& parent = RectOf(*box);
  parent.sizeDelta = {100, 100};
  auto& child = RectOf(*MakePanel(box, "Corner"));
  // Anchored to the parent's top right corner: the offset is measured from there, while
  // localPosition is measured from the parent's centre.
  child.anchorMin = child.anchorMax = {1, 1};
  child.SetAnchoredPosition({-10, -10});
  // The corner moves from (50, 50) to (150, 150) off the centre. The anchored offset stays at -10,
  // so the local position becomes 150 - 10 = 140 on both axes.
  parent.sizeDelta = {300, 300};
  world.Step();
  EXPECT_EQ(child.AnchoredPosition(), Vec2(-10, -10));
  EXPECT_EQ(child.GetObject().GetTransform().localPosition, Vec3(140, 140, 0));
  child.GetObject().GetTransform().localPosition = {0, 0, 0};  // written directly: taken as it stands
  world.Step();
  // The offset is derived again from the written position: 0 - 150 = -150 from the corner. The
  // layout step must not push the child back to its old offset.
  EXPECT_EQ(child.AnchoredPosition(), Vec2(-150, -150));
}

// Rectangles are kept between reads; a change of the node or of any rectangle it stretches with
// shows at once, before any refresh.
TEST_F(UiFixture, KeptRectangleFollowsItsOwnAndItsParentsChanges) {
  Object* box = MakePanel(panel, "Box");
  RectOf(*box).sizeDelta = {200, 100};
  // Two stretched levels, so a change of the box has to pass through Frame before it reaches Fill.
  Object* fill = MakeStretchedPanel(MakeStretchedPanel(box, "Frame"), "Fill");
  // A box with its own size of 100; it must ignore the width of its parent.
  Object* fixed = MakePanel(box, "Fixed");
  auto& fillRect = RectOf(*fill);
  EXPECT_EQ(fillRect.GetRect().width, 200);
  EXPECT_EQ(RectOf(*fixed).GetRect().width, 100);
  RectOf(*box).sizeDelta = {300, 100};
  EXPECT_EQ(fillRect.GetRect().width, 300);  // two levels down
  EXPECT_EQ(RectOf(*fixed).GetRect().width, 100);
  RectOf(*panel).anchorMax = {0.5f, 1};  // above a fixed-size box: nothing below it moves
  EXPECT_EQ(fillRect.GetRect().width, 300);
  // On a stretched rectangle sizeDelta is added to the parent's size: 300 - 20 = 280.
  fillRect.sizeDelta = {-20, 0};
  EXPECT_EQ(fillRect.GetRect().width, 280);
  // The new parent is 100 wide and the -20 is kept, so the width becomes 80. A rectangle kept from
  // the old parent would still say 280.
  fill->SetParent(fixed);
  EXPECT_EQ(fillRect.GetRect().width, 80);
}

TEST_F(UiFixture, InputStillReachesTheTreeAfterTheServiceObjectIsDestroyed) {
  int clicks = 0;
  ButtonAt(panel, "Ok", {0, 0}).onClick.AddListener([&] { ++clicks; });
  // Clears out the objects that live outside the ordinary scene, then steps once so that the input
  // system has to work without them.
  for (Object* root : world.PersistentScene()->Roots()) world.Destroy(root);
  world.Step();
  Vec2 centre{Screen::Width() / 2.0f, Screen::Height() / 2.0f};
  // Stops the test here when nothing is hit, since the next line dereferences the result.
  ASSERT_NE(EventSystem::Raycast(centre), nullptr);
  EXPECT_EQ(EventSystem::Raycast(centre)->Name(), "Ok");
  EventSystem::QueueTap(centre);
  world.Step();
  EXPECT_EQ(clicks, 1);
}

TEST(UiSettings, ScreenSettingsBelongToTheirWorld) {
  {
    // The inner scope ends the first world before the second one starts, so a size that outlived
    // its world would show up below as 800.
    TestWorld first;
    Screen::SetSize(800, 600);
    EXPECT_EQ(Screen::Width(), 800);
  }
  TestWorld second;
  EXPECT_EQ(Screen::Width(), Screen::kDefaultWidth);
  // Without a size set, the safe area is as tall as the default screen.
  EXPECT_EQ(Screen::SafeArea().height, Screen::kDefaultHeight);
}

TEST_F(UiFixture, ScalerMatchesWidthOrHeight) {
  auto* scaler = canvas->GetObject().GetComponent<CanvasScaler>();
  // Twice the fixture's width at the same height: matching on width gives a scale of 2, matching
  // on height gives 1.
  Screen::SetSize(2160, 1920);
  scaler->matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
  scaler->matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
  // Refreshes the root rectangle by hand, as no frame runs here. Its width is the screen's over
  // the scale, 2160 / 1; under the width match it would be 1080.
  canvas->UpdateRoot();
  EXPECT_EQ(RectOf(canvas->GetObject()).GetRect().width, 2160);
}

TEST_F(UiFixture, ClickInjectedByPathReachesItsButton) {
  int clicks = 0;
  Button& b = ButtonAt(panel, "Ok", {0, 0});
  b.onClick.AddListener([&] { ++clicks; });
  EXPECT_TRUE(EventSystem::Click("Canvas/Panel/Ok"));
  EXPECT_TRUE(EventSystem::Click("Canvas/Panel/Ok/Text"));  // bubbles up from the label
  EXPECT_EQ(clicks, 2);
  // A button that is not interactable stays in the tree but must not fire; only the count is
  // checked here, not what Click returns.
  b.interactable = false;
  EventSystem::Click("Canvas/Panel/Ok");
  EXPECT_EQ(clicks, 2);
  b.interactable = true;
  EXPECT_FALSE(EventSystem::Click("Canvas/Panel/Missing"));
  // Switching off the parent is enough to make the button unreachable, although the button itself
  // is still active.
  panel->SetActive(false);
  EXPECT_FALSE(EventSystem::Click("Canvas/Panel/Ok"));
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, HitTestTakesTheTopmostAndMissesADisabledRaycaster) {
  ButtonAt(panel, "Under", {0, 0});
  // Same place and size as the first button; the later sibling lies on top and takes the hit.
  ButtonAt(panel, "Over", {0, 0});
  Vec2 centre{540, 960};
  EXPECT_EQ(EventSystem::Raycast(centre)->Name(), "Over");
  // Sort order 10 puts this whole canvas above the fixture's, whatever the order of the objects
  // inside each.
  Canvas& top = MakeCanvas(nullptr, "Top", 10);
  ButtonAt(&top.GetObject(), "Cover", {0, 0});
  EXPECT_EQ(EventSystem::Raycast(centre)->Name(), "Cover");
  // A canvas without an enabled raycaster is skipped, so the hit falls through to the canvas
  // below. Clicks by path respect this too, as the next checks show.
  top.GetObject().GetComponent<GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(EventSystem::Raycast(centre)->Name(), "Over");
  EXPECT_FALSE(EventSystem::Click("Top/Cover"));
  canvas->GetObject().GetComponent<GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(EventSystem::Raycast(centre), nullptr);
  EXPECT_EQ(EventSystem::Raycast({5000, 5000}), nullptr);
}

TEST_F(UiFixture, QueuedTapIsRoutedByHitTestInTheNextFrame) {
  int clicks = 0;
  ButtonAt(panel, "Ok", {0, 0}).onClick.AddListener([&] { ++clicks; });
  EventSystem::QueueTap({540, 960});
  // Queuing alone runs no handler; the hit test and the click happen inside the next step.
  EXPECT_EQ(clicks, 0);
  world.Step();
  EXPECT_EQ(clicks, 1);
  // The press and the release of a tap both fall in one frame, and the release flag lasts for that
  // frame only.
  EXPECT_TRUE(Input::PointerUpThisFrame());
  world.Step();
  EXPECT_FALSE(Input::PointerUpThisFrame());
  // Pressed on the button, released elsewhere: no click.
  EventSystem::QueuePointerDown({540, 960});
  // The button is 240x80 around (540, 960), so it covers x 420 to 660 and y 920 to 1000; (10, 10)
  // is well outside.
  EventSystem::QueuePointerUp({10, 10});
  world.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, BackKeyIsDownForOneFrame) {
  Input::InjectKeyDown(KeyCode::Escape);
  // An injected key is held back until the next frame begins, so every reader in that frame sees
  // the same state.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  world.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
  world.Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(UiFixture, TogglesInAGroupKeepOneOn) {
  auto* group = panel->AddComponent<ToggleGroup>();
  Toggle& a = MakeToggle(panel, "A", true);
  Toggle& b = MakeToggle(panel, "B");
  a.SetGroup(group);
  b.SetGroup(group);
  std::vector<bool> changes;
  // Listens after both toggles have joined the group, so that joining adds nothing to the list.
  b.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  EventSystem::Click(&b.GetObject());
  EXPECT_TRUE(b.IsOn());
  EXPECT_FALSE(a.IsOn());
  EventSystem::Click(&b.GetObject());  // may not switch the last one off
  EXPECT_TRUE(b.IsOn());
  // One entry from two clicks: the refused second click must not report a change either.
  EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(UiFixture, SliderFollowsThePointerAndClamps) {
  Slider& s = MakeSlider(panel, "Volume", 0, 100);
  s.wholeNumbers = true;
  float last = -1;
  s.onValueChanged.AddListener([&](float v) { last = v; });
  // The slider spans x 340 to 740, so 640 lies at 300 / 400 = 0.75 of the track, which is 75 on a
  // range of 0 to 100.
  EventSystem::QueuePointerDown({540 + 100, 960});  // 400 wide, centred: a quarter to the right
  world.Step();
  EXPECT_FLOAT_EQ(s.Value(), 75);
  EXPECT_FLOAT_EQ(last, 75);
  // Values set by code are clamped to the range as well, not just those from the pointer.
  s.SetValue(250);
  EXPECT_FLOAT_EQ(s.Value(), 100);
}

TEST_F(UiFixture, ScrollViewDragsWithinItsBounds) {
  ScrollRect& view = MakeScrollView(panel, "List");
  RectOf(view.GetObject()).sizeDelta = {400, 400};
  view.horizontal = false;
  // Content of 1000 in a 400 high view leaves 600 to scroll. The normalized position is 1 at the
  // top and falls to 0 at the bottom.
  view.content->sizeDelta = {400, 1000};
  EXPECT_FLOAT_EQ(view.NormalizedPosition().y, 1);
  // Dragging up by 300 moves the content up by the same amount: 1 - 300 / 600 = 0.5.
  EXPECT_TRUE(EventSystem::Drag("Canvas/Panel/List", {0, 300}, 3));
  EXPECT_FLOAT_EQ(view.content->AnchoredPosition().y, 300);
  EXPECT_FLOAT_EQ(view.NormalizedPosition().y, 0.5f);
  // Far more than the range; the content stops at its end, 600.
  EventSystem::Drag("Canvas/Panel/List", {0, 5000});
  EXPECT_FLOAT_EQ(view.content->AnchoredPosition().y, 600);
  view.SetNormalizedPosition({0, 1});
  EXPECT_FLOAT_EQ(view.content->AnchoredPosition().y, 0);
}

TEST_F(UiFixture, InputFieldLimitCountsCharactersNotBytes) {
  InputField& f = MakeInputField(panel, "Nick");
  f.characterLimit = 3;
  std::string ended;
  f.onEndEdit.AddListener([&](const std::string& s) { ended = s; });
  // Each of these syllables takes three bytes in UTF-8, so a limit counted in bytes would leave
  // room for just one of the four.
  f.TypeText("가나다라");
  EXPECT_EQ(f.GetText(), "가나다");
  EXPECT_EQ(f.textComponent->GetText(), "가나다");
  EXPECT_FALSE(f.placeholder->GetObject().ActiveSelf());
  // Submitting reports the text as already cut to the limit, and gives up the focus.
  f.Submit();
  EXPECT_EQ(ended, "가나다");
  EXPECT_FALSE(f.IsFocused());
}

TEST_F(UiFixture, LayoutsPlaceActiveChildrenFromTheTopLeft) {
  Object* row = MakePanel(panel, "Row");
  RectOf(*row).sizeDelta = {500, 100};
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->padding.left = 5;
  for (const char* n : {"a", "b", "c"}) RectOf(*MakePanel(row, n)).sizeDelta = {50, 50};
  // An inactive child takes neither its width nor the spacing beside it, so c directly follows a.
  row->Find("b")->SetActive(false);
  world.Step();
  // From the row's centre, the left edge is at -250; the padding adds 5 and half of the child's
  // width 25, which gives -220. For c, the 50 of a and one spacing of 10 come on top: -160.
  EXPECT_EQ(RectOf(*row->Find("a")).GetObject().GetTransform().localPosition.x, -250 + 5 + 25);
  EXPECT_EQ(RectOf(*row->Find("c")).GetObject().GetTransform().localPosition.x, -250 + 5 + 50 + 10 + 25);

  Object* grid = MakePanel(panel, "Grid");
  RectOf(*grid).sizeDelta = {300, 300};
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 100};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 2;
  for (const char* n : {"0", "1", "2"}) MakePanel(grid, n);
  // Places the cells at once instead of waiting for a step.
  g->ForceRebuild();
  // Index 2 in two columns is row 1, column 0. The top left corner is (-150, 150), so the cell's
  // centre is x -150 + 50 = -100 and y 150 - 100 - 50 = 0.
  Vec3 third = grid->Find("2")->GetTransform().localPosition;
  EXPECT_TRUE(Approximately(third, Vec3(-100, 0, 0)));  // second row, first column
}

TEST_F(UiFixture, DumpShowsVisibleTextsAndButtonsOnly) {
  MakeText(panel, "Title", "종료");
  MakeButton(panel, "Yes", "예");
  MakeText(panel, "Hidden", "x").GetObject().SetActive(false);
  Canvas& off = MakeCanvas(nullptr, "Off");
  MakeText(&off.GetObject(), "Gone", "y");
  // A disabled canvas drops out with its whole content, without any object being deactivated.
  off.SetEnabled(false);
  // A button is listed on one line with its label's text; the label does not appear again as a
  // text of its own.
  EXPECT_EQ(DumpVisibleTree(), "canvas Canvas\n  text Title \"종료\"\n  button Yes \"예\"\n");
}

}  // namespace
}  // namespace engine::ui
