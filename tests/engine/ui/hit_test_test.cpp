/*
 * Checks which UI object a screen point reaches, and the events that follow from it. Taps, drags
 * and pointer moves are either injected by object path, with an immediate answer, or queued at a
 * point and delivered by the next step. The tests build small trees under the fixture's panel on a
 * 1080x1920 screen, whose centre is (540, 960). Many of them make one query, change the tree and
 * query again, so that a position, size or order kept from before would show as a wrong answer.
 * Tests that resize the screen put it back, as its size is static.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/ui/builders.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_dump.h"
#include "testing/test_world.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

TEST_F(UiFixture, InjectedClickIsATapAtTheCentreAndACoverRefusesIt) {
  int clicks = 0;
  ButtonAt(panel, "Ok", {0, 0}).onClick.AddListener([&] { ++clicks; });
  // A modal layer: a full-screen touch blocker with a popup button of its own off the centre.
  Object* modal = MakeStretchedPanel(panel, "Modal");
  // Made before the Close button, so it lies beneath that button but above everything outside the
  // modal.
  MakeImage(modal, "Blocker").Rect().Stretch();
  int closes = 0;
  ButtonAt(modal, "Close", {0, 400}).onClick.AddListener([&] { ++closes; });

  log::Capture capture;
  EXPECT_FALSE(EventSystem::Click("Canvas/Panel/Ok"));
  // Naming the label gives no way round the cover: its centre is covered as well.
  EXPECT_FALSE(EventSystem::Click("Canvas/Panel/Ok/Text"));
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(capture.Contains("'Canvas/Panel/Ok' is covered; 'Canvas/Panel/Modal/Blocker' would take it"))
      << capture.All();
  // 400 above the centre, the Close button lies over the blocker and takes its own tap.
  EXPECT_TRUE(EventSystem::Click("Canvas/Panel/Modal/Close"));
  EXPECT_EQ(closes, 1);
  // This tap goes by position alone and lands on the blocker, so Ok's count stays at 0.
  EventSystem::QueueTap({540, 960});  // a finger agrees
  world.Step();
  EXPECT_EQ(clicks, 0);

  // Hiding the modal takes the blocker out of the hit test along with it.
  modal->SetActive(false);
  EXPECT_TRUE(EventSystem::Click("Canvas/Panel/Ok"));
  EXPECT_TRUE(EventSystem::Click("Canvas/Panel/Ok/Text"));  // the label takes no taps: its button does
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, InjectedDragIsRefusedUnderACover) {
  ScrollRect& view = MakeScrollView(panel, "List");
  RectOf(view.GetObject()).sizeDelta = {400, 400};
  // Content of 1000 in a view of 400 leaves 600 to scroll, so a drag of 300 stays within the range
  // and moves the content by just that much.
  view.content->sizeDelta = {400, 1000};
  Image& blocker = MakeImage(panel, "Blocker");
  blocker.Rect().Stretch();
  EXPECT_FALSE(EventSystem::Drag("Canvas/Panel/List", {0, 300}));
  EXPECT_EQ(view.content->AnchoredPosition().y, 0);
  // The image stays visible and in place; it only stops taking pointers.
  blocker.raycastTarget = false;
  EXPECT_TRUE(EventSystem::Drag("Canvas/Panel/List", {0, 300}));
  EXPECT_EQ(view.content->AnchoredPosition().y, 300);
}

TEST_F(UiFixture, MasksAndScrollViewportsClipTheHitAreasOfWhatTheyHold) {
  // Fills the screen behind the rest, so a point that clipping takes away from a child falls to
  // Back and not to nothing.
  ImageAt(panel, "Back", {0, 0}, {1080, 1920});
  // A 200x200 mask at the centre holding a 600x600 button.
  Object* clip = MakePanel(panel, "Clip");
  RectOf(*clip).sizeDelta = {200, 200};
  auto* mask = clip->AddComponent<Mask>();
  // The button spans x 240..840 but the mask only 440..640, so the point at x 690 is inside the
  // button and outside the mask.
  ButtonAt(clip, "Inner", {0, 0}, {600, 600});
  // A 400x400 scroll view centred at (540, 360) (y 160..560); its row spans y 10..310.
  ScrollRect& view = MakeScrollView(panel, "List");
  RectOf(view.GetObject()).sizeDelta = {400, 400};
  RectOf(view.GetObject()).SetAnchoredPosition({0, -600});
  view.content->sizeDelta = {400, 1000};
  Button& row = ButtonAt(&view.content->GetObject(), "Row", {0, -250}, {400, 300});
  auto& rowRect = RectOf(row.GetObject());
  // Hung from the content's top edge, which lies at y 560: 250 down puts the row's top at 310, and
  // its height of 300 puts the bottom at 10. The point at y 100 is thus in the row but below the
  // viewport's lower edge at 160.
  rowRect.anchorMin = rowRect.anchorMax = {0.5f, 1};
  rowRect.pivot = {0.5f, 1};
  rowRect.SetAnchoredPosition({0, -250});

  struct Case {
    const char* what;
    Vec2 point;
    bool maskOn;
    const char* expected;
  };
  const Case cases[] = {
      {"inside the mask", {540, 960}, true, "Inner"},
      {"outside the mask, inside its child", {690, 960}, true, "Back"},
      {"the mask switched off", {690, 960}, false, "Inner"},
      {"inside the viewport", {540, 250}, true, "Row"},
      {"below the viewport, inside the row", {540, 100}, true, "Back"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one tree, so the mask is set each time and not left as the case before had
    // it.
    mask->SetEnabled(c.maskOn);
    EXPECT_EQ(NameAt(c.point), c.expected);
  }
}

TEST_F(UiFixture, NestedCanvasThatOverridesSortingIsHitAndDumpedByItsOrder) {
  struct Case {
    bool overrideSorting;
    int order;
    std::vector<std::string> hits;  // topmost first
    const char* dump;
  };
  const char* nestedFirst =
      "canvas Canvas\n  canvas Front\n    button InFront \"InFront\"\n  button Later \"Later\"\n"
      "canvas Over\n  button Top \"Top\"\n";
  // The dump goes by order within the parent canvas. Front is therefore listed before Over even
  // with order 5, although it is then hit before Top.
  const char* nestedLast =
      "canvas Canvas\n  button Later \"Later\"\n  canvas Front\n    button InFront \"InFront\"\n"
      "canvas Over\n  button Top \"Top\"\n";
  // Without the override, Later covers InFront as the later sibling. With it, order 5 beats Over's
  // 3, order 1 lies between Over and the panel's own buttons, and -1 goes below both.
  const Case cases[] = {
      {false, 5, {"Top", "Later", "InFront"}, nestedFirst},  // the order is ignored without the override
      {true, 5, {"InFront", "Top", "Later"}, nestedLast},
      {true, 1, {"Top", "InFront", "Later"}, nestedLast},
      {true, -1, {"Top", "Later", "InFront"}, nestedFirst},
  };
  Object* front = MakePanel(panel, "Front");
  RectOf(*front).Stretch();
  auto* nested = front->AddComponent<Canvas>();
  ButtonAt(front, "InFront", {0, 0});
  ButtonAt(panel, "Later", {0, 0});
  Canvas& over = MakeCanvas(nullptr, "Over", 3);
  ButtonAt(&over.GetObject(), "Top", {0, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "override " << c.overrideSorting << ", order " << c.order);
    nested->overrideSorting = c.overrideSorting;
    nested->sortingOrder = c.order;
    std::vector<std::string> names;
    // All three buttons are centred on this point, so each case gets all three names and only
    // their order differs.
    for (Object* o : EventSystem::RaycastAll({540, 960})) names.push_back(o->Name());
    EXPECT_EQ(names, c.hits);
    EXPECT_EQ(DumpVisibleTree(), c.dump);
  }
}

TEST_F(UiFixture, HitTestSeesEveryChangeMadeSinceThePreviousOne) {
  // Under and Over both at the centre, Over on top; Under's label takes no pointers.
  struct Case {
    const char* what;
    std::function<void(Object* under, Object* over)> change;
    const char* expected;
  };
  // In the label cases Under is first brought to the front, as Over would otherwise cover its
  // label as well.
  const Case cases[] = {
      {"nothing", [](Object*, Object*) {}, "Over"},
      {"the lower one brought to the front", [](Object* under, Object*) { under->SetAsLastSibling(); }, "Under"},
      {"the top one hidden", [](Object*, Object* over) { over->SetActive(false); }, "Under"},
      {"the top one's image off", [](Object*, Object* over) { over->GetComponent<Image>()->SetEnabled(false); }, "Under"},
      {"a label made to take pointers",
       [](Object* under, Object*) {
         under->SetAsLastSibling();
         under->Find("Text")->GetComponent<Text>()->raycastTarget = true;
       },
       "Text"},
      {"an image added to a label",
       [](Object* under, Object*) {
         under->SetAsLastSibling();
         // The text still takes no pointers; the image added to the same object does.
         under->Find("Text")->AddComponent<Image>();
       },
       "Text"},
      {"a node moved under a label",
       [](Object* under, Object* over) {
         under->SetAsLastSibling();
         // Over becomes a child of a label that takes no pointers, and must still be found: the
         // walk may not skip what lies under such a node.
         over->SetParent(under->Find("Text"));
       },
       "Over"},
      {"the top one destroyed", [this](Object*, Object* over) { world.DestroyImmediate(over); }, "Under"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Object* group = MakeStretchedPanel(panel, "Group");
    Object* under = &ButtonAt(group, "Under", {0, 0}).GetObject();
    Object* over = &ButtonAt(group, "Over", {0, 0}).GetObject();
    // This query comes before the change on purpose, so anything the hit test keeps from it is out
    // of date by the next one.
    ASSERT_EQ(NameAt({540, 960}), "Over");
    c.change(under, over);
    // No step runs between the change and this query, so the hit test itself has to notice the
    // change.
    EXPECT_EQ(NameAt({540, 960}), c.expected);
    // Removed at once, or this group would still lie under the point in the next case.
    world.DestroyImmediate(group);
  }
}

TEST_F(UiFixture, ATapFindsWhatMovedIntoPlaceSinceATapThatMissedIt) {
  // Far (100x60, at `far` in Inner in Group, or filling a 100x60 Box there) lies away from the
  // tap; the first tap misses it, so the walk has passed Group by. Each change brings something
  // under the tap by a different path.
  struct Nodes {
    Object* group;
    Object* inner;
    Object* far;
    // The same node as `inner` when the case uses no box.
    Object* box;
  };
  struct Case {
    const char* what;
    Vec2 far;
    bool inBox;
    // Must miss Far before the change and meet it afterwards.
    Vec2 tap;
    std::function<void(Nodes&)> change;
    const char* expected;
  };
  // `away` is an offset from the centre and puts Far at (140, 160) on the screen.
  const Vec2 centre{540, 960}, away{-400, -800};
  // The taps follow from the change. Scaling the group by 2 takes the offset (-200, -300) to
  // (-400, -600), which is (140, 360) on the screen. Turning it half round takes (-400, -800) to
  // (400, 800), which is (940, 1760).
  const Case cases[] = {
      {"its position written", away, false, centre,
       [](Nodes& n) { n.far->GetTransform().localPosition = Vec3::Zero(); }, "Far"},
      {"placed by its anchored position", away, false, centre,
       [](Nodes& n) { RectOf(*n.far).SetAnchoredPosition({0, 0}); }, "Far"},
      {"grown", away, false, centre, [](Nodes& n) { RectOf(*n.far).sizeDelta = {1000, 1800}; }, "Far"},
      {"its group moved", away, false, centre,
       [](Nodes& n) { n.group->GetTransform().localPosition = {400, 800, 0}; }, "Far"},
      {"its group scaled", {-200, -300}, false, {140, 360},
       [](Nodes& n) { n.group->GetTransform().localScale = {2, 2, 1}; }, "Far"},
      {"its group turned half round", away, false, {940, 1760},
       [](Nodes& n) { n.group->GetTransform().localRotation = Quat::Euler(0, 0, 180); }, "Far"},
      {"the box it fills resized", away, true, centre, [](Nodes& n) { RectOf(*n.box).sizeDelta = {1000, 1800}; },
       "Far"},
      {"moved to a group placed over the tap", away, false, centre,
       [](Nodes& n) {
         Object* here = MakeStretchedPanel(n.group, "Here");
         // Shifted by the opposite of `away`, so Far, which keeps its offset from its parent,
         // lands on the centre.
         here->GetTransform().localPosition = {400, 800, 0};
         n.far->SetParent(here);
       },
       "Far"},
      {"a button made there", away, false, centre, [this](Nodes& n) { ButtonAt(n.inner, "New", {0, 0}); }, "New"},
      {"the screen made taller, it kept at the top corner", away, false, {1030, 2370},
       [](Nodes& n) {
         auto& rt = RectOf(*n.far);
         rt.anchorMin = rt.anchorMax = {1, 1};
         rt.SetAnchoredPosition({-50, -30});
         // Anchored to the top right corner, Far lies at (1080 - 50, 1920 - 30) = (1030, 1890). On
         // the taller screen the corner rises by 480 and Far with it, to y 2370. Both points are
         // queried first, so the tap has missed Far at its new anchors too.
         EXPECT_EQ(NameAt({1030, 1890}), "Far");
         EXPECT_EQ(NameAt({1030, 2370}), "(none)");
         Screen::SetSize(1080, 2400);
       },
       "Far"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Nodes n;
    n.group = MakeStretchedPanel(panel, "Group");
    n.inner = MakeStretchedPanel(n.group, "Inner");
    n.box = n.inner;
    if (c.inBox) {
      n.box = MakePanel(n.inner, "Box");
      RectOf(*n.box).sizeDelta = {100, 60};
      RectOf(*n.box).SetAnchoredPosition(c.far);
      n.far = &MakeButton(n.box, "Far").GetObject();
      // Far takes its size from the box, so resizing the box alone must bring it under the tap.
      RectOf(*n.far).Stretch();
    } else {
      n.far = &ButtonAt(n.inner, "Far", c.far, {100, 60}).GetObject();
    }
    // There is no backdrop in this test, so a miss reads as "(none)".
    ASSERT_EQ(NameAt(c.tap), "(none)");
    c.change(n);
    EXPECT_EQ(NameAt(c.tap), c.expected);
    world.DestroyImmediate(n.group);
    // A case may have resized the screen, and the next one counts on the size the fixture began
    // with.
    Screen::SetSize(1080, 1920);
  }
}

// Records the pointer events that reach its object.
struct HoverLog : Component, IPointerEnterHandler, IPointerExitHandler {
  // Not owned, and used without a check, so it must be set before the first pointer event. The
  // objects share one list, which records the order across them.
  std::vector<std::string>* log = nullptr;
  void OnPointerEnter(PointerEventData&) override { log->push_back("enter " + GetObject().Name()); }
  void OnPointerExit(PointerEventData&) override { log->push_back("exit " + GetObject().Name()); }
};
struct DragLog : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
  std::vector<std::string>* log = nullptr;
  void OnBeginDrag(PointerEventData&) override { log->push_back("begin " + GetObject().Name()); }
  void OnDrag(PointerEventData&) override { log->push_back("drag " + GetObject().Name()); }
  void OnEndDrag(PointerEventData&) override { log->push_back("end " + GetObject().Name()); }
};

TEST_F(UiFixture, PointerEntersFromTheCommonAncestorDownAndExitsDeepestFirst) {
  // C inside B inside A, all centred; D, which takes drags, a later sibling of A overlapping A's
  // right edge.
  std::vector<std::string> log;
  // Returns the object, so it can serve as a parent or be given a drag log as well.
  auto logged = [&](Object* parent, const char* name, Vec2 pos, Vec2 size) {
    Object* o = &ImageAt(parent, name, pos, size).GetObject();
    o->AddComponent<HoverLog>()->log = &log;
    return o;
  };
  Object* a = logged(panel, "A", {0, 0}, {600, 600});            // x 240..840
  Object* b = logged(a, "B", {0, 0}, {300, 300});                // x 390..690
  logged(b, "C", {0, 0}, {100, 100});                            // x 490..590
  logged(panel, "D", {400, 0}, {300, 300})->AddComponent<DragLog>()->log = &log;  // x 790..1090
  // Each point picks one deepest object: 640 is in B but past C's edge at 590, 290 is in A but
  // left of B's edge at 390, and 815 is in both A and D, where D wins as the later sibling.
  const Vec2 out{50, 50}, inC{540, 960}, inB{640, 960}, inA{290, 960}, overlap{815, 960}, inD{990, 960};

  enum Kind { Move, Down, Up };
  struct Step {
    Kind kind;
    Vec2 at;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;  // from the pointer outside everything
    std::vector<std::string> expected;
  };
  // Objects that hold both the old and the new target get no event, so A stays entered on the way
  // from C to A. A drag begins with the first move after the press, not with the press. It then
  // stays with D wherever the pointer goes, and in each move the exits and enters come before the
  // drag event.
  const Case cases[] = {
      {"into the deepest", {{Move, inC}}, {"enter A", "enter B", "enter C"}},
      {"out to the grandparent", {{Move, inC}, {Move, inA}}, {"enter A", "enter B", "enter C", "exit C", "exit B"}},
      {"across to an overlapping sibling",
       {{Move, inB}, {Move, overlap}},
       {"enter A", "enter B", "exit B", "exit A", "enter D"}},
      {"a press moves the pointer first", {{Down, inA}, {Up, inA}}, {"enter A"}},
      {"with the button down",
       {{Down, inC}, {Move, inB}, {Move, out}, {Up, out}},
       {"enter A", "enter B", "enter C", "exit C", "exit B", "exit A"}},
      {"during a drag of D",
       {{Down, inD}, {Move, overlap}, {Move, inA}, {Move, inC}, {Up, inC}},
       {"enter D", "begin D", "drag D", "exit D", "enter A", "drag D", "enter B", "enter C", "drag D", "end D"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have left the pointer over something. This step sends the exits that
    // follow, and clearing the log then drops them.
    EventSystem::QueuePointerMove(out);
    world.Step();
    log.clear();
    // The whole sequence is queued before one step, so the events must be handled one by one and
    // in order within a single frame, not merged into the last position.
    for (const Step& s : c.steps) {
      if (s.kind == Move) EventSystem::QueuePointerMove(s.at);
      if (s.kind == Down) EventSystem::QueuePointerDown(s.at);
      if (s.kind == Up) EventSystem::QueuePointerUp(s.at);
    }
    world.Step();
    EXPECT_EQ(log, c.expected);
  }
}

TEST_F(UiFixture, OnlyChangedRectanglesAreRefreshedYetEveryChangeReachesItsDescendants) {
  // Box (100x100) > Fill (stretched) > Corner (anchored to the top right, 10 in from it).
  struct Case {
    const char* what;
    std::function<void(Object* box, Object* fill)> change;
    Vec2 boxSize;  // what the corner's anchors follow
  };
  // The change always happens above Corner, at its parent or higher, and Corner itself is never
  // written.
  const Case cases[] = {
      {"the grandparent resized", [](Object* box, Object*) { RectOf(*box).sizeDelta = {300, 300}; }, {300, 300}},
      {"resized while hidden",
       [this](Object* box, Object*) {
         box->SetActive(false);
         RectOf(*box).sizeDelta = {300, 300};
         // A frame passes while the box is hidden, so the new size must still reach the
         // descendants once it is shown again.
         world.Step();
         box->SetActive(true);
       },
       {300, 300}},
      {"moved under a larger parent",
       [this](Object*, Object* fill) {
         Object* big = MakePanel(panel, "Big");
         RectOf(*big).sizeDelta = {500, 500};
         // Settles the new parent first, so that Fill's move is the only change left for the next
         // step.
         world.Step();
         fill->SetParent(big);
       },
       {500, 500}},
      {"the screen resized",
       [](Object* box, Object*) {
         // The box now follows the panel, so the new screen size has to come down through panel,
         // box and fill to reach the corner.
         RectOf(*box).Stretch();
         Screen::SetSize(1080, 2400);
       },
       {1080, 2400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Object* box = MakePanel(panel, "Box");
    // Needed for the clean-up, as Fill may have another parent by then.
    Handle<Object> keepBox = box->GetHandle();
    RectOf(*box).sizeDelta = {100, 100};
    Object* fill = MakeStretchedPanel(box, "Fill");
    auto& corner = RectOf(*MakePanel(fill, "Corner"));
    corner.anchorMin = corner.anchorMax = {1, 1};
    corner.sizeDelta = {20, 20};
    corner.SetAnchoredPosition({-10, -10});
    // Everything is up to date after this step, so the next one has only the case's change to act
    // on.
    world.Step();
    c.change(box, fill);
    world.Step();
    EXPECT_EQ(corner.AnchoredPosition(), Vec2(-10, -10));
    Vec3 local = corner.GetObject().GetTransform().localPosition;
    // Corner's anchor is half the size away from the centre, and it sits 10 in from there: a 300
    // box gives 150 - 10 = 140, and the 1080x2400 screen gives (530, 1190).
    EXPECT_EQ(Vec2(local.x, local.y), Vec2(c.boxSize.x / 2 - 10, c.boxSize.y / 2 - 10));
    // This is Box in most cases but Big after the move; Box is then still in the panel and goes by
    // its handle on the next line.
    world.Destroy(fill->Parent());
    if (Object* left = keepBox.get()) world.Destroy(left);
    world.Step();
    // The step after this lets the panel take the old size again before the next case builds on
    // it.
    Screen::SetSize(1080, 1920);
    world.Step();
  }
}

}  // namespace
}  // namespace engine::ui
