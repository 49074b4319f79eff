// The developer file browser on a temporary tree, and the selection list it draws with.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "devtools/file_browser.h"
#include "devtools/gui_layoutx.h"

namespace tavoril {
namespace {

namespace fs = std::filesystem;
using engine::ui::GuiDraw;
using engine::ui::GuiEvent;
using engine::ui::GuiEventType;
using engine::ui::ImmediateGui;

// The tests compare whole listings, so the tree holds exactly three directories and three files at
// the top, with one directory nested in bundles. The process id in the folder name keeps test
// processes that run at the same time apart. Each test declares its Tree before its Gui, so the
// folder outlives the browser that reads it.
struct Tree {
  fs::path root;
  Tree() {
    root = fs::temp_directory_path() / ("file_browser_test_" + std::to_string(::getpid()));
    // A folder left behind by a run that ended early would add entries to the exact lists, so it
    // goes first.
    fs::remove_all(root);
    for (const char* d : {"assets", "bundles", "logs"}) fs::create_directories(root / d);
    fs::create_directories(root / "bundles" / "inner");
    // Each stream is a temporary that closes at the end of its statement, so the file is on disk
    // before a browser lists it.
    for (const char* f : {"a.json", "b.json", "notes.txt"}) std::ofstream(root / f) << "x";
  }
  ~Tree() { fs::remove_all(root); }
};

// Takes its list by value, so the sort leaves the browser's own list alone.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Plays the user: it feeds events to the browser one pass at a time and finds elements by what the
// last repaint drew, not by fixed coordinates.
struct Gui {
  FileBrowser browser;
  // One entry for each call of the browser's callback: a path for a choice, nullopt for Cancel.
  // Keeping them all lets a test check how often the browser finished.
  std::vector<std::optional<std::string>> finished;

  // The callback holds this, so a Gui must stay where it was built. It also writes to finished,
  // which is constructed after browser and so is not there yet while the browser's constructor
  // runs.
  explicit Gui(const fs::path& at)
      : browser({0, 0, 400, 600}, "Browse", [this](std::optional<std::string> p) { finished.push_back(std::move(p)); }) {
    browser.CurrentDirectory(at.string());
  }
  void Pass(GuiEvent event) {
    ImmediateGui::Begin(event);
    browser.OnGUI();
    ImmediateGui::End();
  }
  // The point (-1, -1) lies outside the browser's rectangle, which starts at (0, 0), so no element
  // is under the pointer.
  void Repaint() { Pass({GuiEventType::Repaint, {-1, -1}}); }
  // Repaints first so that the search sees the current state, then returns the first match. Read
  // the result before the next pass, because it refers to an entry of the drawn list.
  const GuiDraw& Find(const std::string& kind, const std::string& text) {
    Repaint();
    for (const GuiDraw& d : ImmediateGui::Drawn())
      if (d.kind == kind && d.text == text) return d;
    // ADD_FAILURE records the failure but does not leave the function, so a static element is
    // returned to keep the reference valid.
    ADD_FAILURE() << "nothing drawn: " << kind << " " << text;
    static GuiDraw none;
    return none;
  }
  // Sends both press and release, since some elements answer one and some the other. The centre is
  // copied out before the passes draw anything new.
  void Click(const std::string& kind, const std::string& text, int count = 1) {
    const engine::Vec2 at = Find(kind, text).rect.Center();
    Pass({GuiEventType::MouseDown, at, 0, count});
    Pass({GuiEventType::MouseUp, at, 0, count});
  }
  // Gives the full sequence of a real double click: press and release with count 1, then both
  // again with count 2.
  void DoubleClick(const std::string& text) {
    Click("element", text, 1);
    Click("element", text, 2);
    Repaint();
  }
  bool SelectEnabled() { return Find("button", "Select").enabled; }
};

TEST(FileBrowser, ListsDirectoriesAndFilesWithAndWithoutAPattern) {
  Tree tree;
  Gui gui(tree.root);
  EXPECT_EQ(Sorted(gui.browser.Directories()), (std::vector<std::string>{"assets", "bundles", "logs"}));
  EXPECT_EQ(Sorted(gui.browser.Files()), (std::vector<std::string>{"a.json", "b.json", "notes.txt"}));
  EXPECT_TRUE(gui.browser.NonMatchingFiles().empty());

  gui.browser.SelectionPattern("*.json");
  EXPECT_EQ(gui.browser.Files(), (std::vector<std::string>{"a.json", "b.json"}));
  EXPECT_EQ(gui.browser.NonMatchingFiles(), (std::vector<std::string>{"notes.txt"}));
  EXPECT_EQ(Sorted(gui.browser.Directories()).size(), 3u);  // a file browser filters only files

  // The pattern now applies to directories: of the three only bundles begins with b. All three
  // files are listed again, although b* would match b.json alone.
  gui.browser.BrowserType(FileBrowserType::Directory);
  gui.browser.SelectionPattern("b*");
  EXPECT_EQ(gui.browser.Directories(), (std::vector<std::string>{"bundles"}));
  EXPECT_EQ(gui.browser.NonMatchingDirectories(), (std::vector<std::string>{"assets", "logs"}));
  EXPECT_EQ(gui.browser.Files().size(), 3u);
  EXPECT_TRUE(gui.Find("element", "notes.txt").enabled == false);
}

TEST(FileBrowser, SelectIsEnabledAsEachTypeAndPatternAllows) {
  Tree tree;
  {
    Gui gui(tree.root);  // a file browser
    EXPECT_FALSE(gui.SelectEnabled());
    // A selected directory is no valid choice for a file browser, so Select stays off.
    gui.Click("element", "assets");
    EXPECT_FALSE(gui.SelectEnabled());
    gui.Click("element", "a.json");
    EXPECT_TRUE(gui.SelectEnabled());
    EXPECT_FALSE(gui.Find("element", "assets").on);  // one selection across the lists
    gui.Click("button", "Select");
    ASSERT_EQ(gui.finished.size(), 1u);
    EXPECT_EQ(gui.finished[0], (tree.root / "a.json").string());
  }
  {
    Gui gui(tree.root / "bundles");
    gui.browser.BrowserType(FileBrowserType::Directory);
    EXPECT_FALSE(gui.SelectEnabled());  // no pattern: only a selected directory
    gui.Click("element", "inner");
    EXPECT_TRUE(gui.SelectEnabled());
    gui.Click("button", "Select");
    EXPECT_EQ(gui.finished.back(), (tree.root / "bundles" / "inner").string());

    gui.browser.SelectionPattern("b*");  // the current directory matches
    EXPECT_TRUE(gui.browser.CurrentDirectoryMatches());
    // The earlier selection, inner, does not match b*, yet Select is enabled: that selection no
    // longer counts and the current directory is the choice.
    gui.Repaint();
    EXPECT_TRUE(gui.SelectEnabled());
    // Selecting inner turns Select off although the current directory still matches, so a
    // selection takes precedence over it.
    gui.Click("element", "inner");  // a non-matching directory now
    EXPECT_FALSE(gui.SelectEnabled());
  }
  {
    // With nothing selected, Select hands over the current directory itself.
    Gui gui(tree.root / "bundles");
    gui.browser.BrowserType(FileBrowserType::Directory);
    gui.browser.SelectionPattern("b*");
    gui.Click("button", "Select");
    EXPECT_EQ(gui.finished.back(), (tree.root / "bundles").string());
  }
}

TEST(FileBrowser, DoubleClickOpensDirectoriesOrFinishesWithAFileAndPathButtonsGoUp) {
  Tree tree;
  Gui gui(tree.root);
  gui.DoubleClick("bundles");
  EXPECT_EQ(gui.browser.CurrentDirectory(), (tree.root / "bundles").string());
  EXPECT_EQ(gui.browser.Directories(), (std::vector<std::string>{"inner"}));
  // The current directory's part of the path is a label, while the parts above it are buttons.
  EXPECT_EQ(gui.Find("label", "bundles").style, "label");

  gui.Click("button", tree.root.filename().string());
  gui.Repaint();
  EXPECT_EQ(gui.browser.CurrentDirectory(), tree.root.string());

  // A double click on a file finishes at once, without Select.
  gui.DoubleClick("b.json");
  ASSERT_EQ(gui.finished.size(), 1u);
  EXPECT_EQ(gui.finished[0], (tree.root / "b.json").string());

  gui.Click("button", "Cancel");
  ASSERT_EQ(gui.finished.size(), 2u);
  EXPECT_EQ(gui.finished[1], std::nullopt);

  gui.Click("button", "");  // the root's part
  gui.Repaint();
  EXPECT_EQ(gui.browser.CurrentDirectory(), "/");
}

// The two forms differ in when they act. Entries select on a press of either count and report a
// double click on the release; plain strings select on a single press and report the double click
// on the second press, leaving the selection alone.
TEST(GUILayoutx, SelectionListAnswersEachFormsEvents) {
  struct Case {
    GuiEventType type;
    int clickCount;
    int selectedAfter;  // from 0, on element 1
    int doubleClicks;
  };
  const std::vector<engine::ui::GUIContent> entries{{"a", ""}, {"b", ""}};
  const std::vector<std::string> strings{"a", "b"};
  // One and a half row heights down is the middle of the second row, index 1.
  const engine::Vec2 second{10, ImmediateGui::kRowHeight * 1.5f};
  const std::vector<Case> entryCases{{GuiEventType::MouseDown, 1, 1, 0},
                                     {GuiEventType::MouseDown, 2, 1, 0},
                                     {GuiEventType::MouseUp, 2, 0, 1},
                                     {GuiEventType::MouseUp, 1, 0, 0}};
  const std::vector<Case> stringCases{{GuiEventType::MouseDown, 1, 1, 0},
                                      {GuiEventType::MouseDown, 2, 0, 1},
                                      {GuiEventType::MouseUp, 2, 0, 0},
                                      {GuiEventType::MouseUp, 1, 0, 0}};
  for (bool plain : {false, true}) {
    for (const Case& c : plain ? stringCases : entryCases) {
      SCOPED_TRACE(testing::Message() << (plain ? "strings " : "entries ") << static_cast<int>(c.type) << " x"
                                      << c.clickCount);
      int doubles = 0;
      ImmediateGui::Begin({c.type, second, 0, c.clickCount});
      const auto callback = [&](int i) {
        EXPECT_EQ(i, 1);
        ++doubles;
      };
      const int selected = plain ? GUILayoutx::SelectionList(0, strings, callback)
                                 : GUILayoutx::SelectionList(0, entries, callback);
      // Read before End, while the event is still the current one.
      const bool used = ImmediateGui::Current().type == GuiEventType::Used;
      ImmediateGui::End();
      EXPECT_EQ(selected, c.selectedAfter);
      EXPECT_EQ(doubles, c.doubleClicks);
      // The event is used up exactly when it had an effect: a single release changes nothing and
      // stays unused.
      EXPECT_EQ(used, selected != 0 || doubles > 0);
    }
  }
  // Without a callback a double press of the plain form does nothing; a repaint marks hover and on.
  ImmediateGui::Begin({GuiEventType::MouseDown, second, 0, 2});
  EXPECT_EQ(GUILayoutx::SelectionList(0, strings), 0);
  ImmediateGui::End();
  ImmediateGui::Begin({GuiEventType::Repaint, second});
  GUILayoutx::SelectionList(0, entries, ImmediateGui::Style("box"));
  ImmediateGui::End();
  ASSERT_EQ(ImmediateGui::Drawn().size(), 2u);
  EXPECT_TRUE(ImmediateGui::Drawn()[0].on);
  EXPECT_FALSE(ImmediateGui::Drawn()[0].hover);
  EXPECT_TRUE(ImmediateGui::Drawn()[1].hover);
  EXPECT_EQ(ImmediateGui::Drawn()[1].style, "box");
}

}  // namespace
}  // namespace tavoril
