// The emoticon models ("UI/Emoticon/Emoticon_01" ...) and the battle screen's emoticon parts: each
// side's place and bubble, the picker and the drag menu. The names are the ones the screen binds;
// the layout and the clips are this client's own.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <tuple>

#include "battle/screen/battle_menu.h"
#include "battle/screen/battle_ui.h"
#include "battle/screen/battle_ui_build.h"
#include "battle/screen/emoticon_ani.h"
#include "battle/screen/emoticon_menu.h"
#include "engine/anim/animator.h"
#include "engine/scene/templates.h"
#include "engine/ui/builders.h"
#include "ui/widget/template_parts.h"

namespace tavoril {

namespace {

namespace ui = engine::ui;
using namespace template_parts;
using engine::anim::AnimatorController;

// Model names count from 1, so the last one registered is Emoticon_07.
constexpr int kEmoticonModels = 7;
constexpr int kPickerSlots = 6;
// The in-battle clip; its end event starts the emoticon's finish.
constexpr float kInGameClipSeconds = 2.0f;
constexpr float kPreviewClipSeconds = 1.5f;

// The controller is built on the first call and shared by all emoticons; it is handed out as const
// so that one emoticon cannot change it for the others.
std::shared_ptr<const AnimatorController> EmoticonController() {
  using namespace engine::anim;
  static const auto controller = [] {
    auto c = std::make_shared<AnimatorController>();
    // These names are the strings EmoticonAni passes to SetBool, SetTrigger and ResetTrigger, so
    // both places have to change together.
    c->parameters = {{"IsHave", AnimatorParameterType::Bool},
                     {"Stop", AnimatorParameterType::Trigger},
                     {"PlayAni", AnimatorParameterType::Trigger},
                     {"InGamePlay", AnimatorParameterType::Trigger}};
    // Both clips fire OnPlayEnd at their very end and then go back to Idle. With EmoticonAni's
    // half-second delay, FinishPlay turns true about 2.5 seconds after an in-battle clip starts
    // and about 2 seconds after a preview.
    c->states = {AnimatorState("Idle", 1).Looping(),
                 AnimatorState("InGame", kInGameClipSeconds, {{kInGameClipSeconds, "OnPlayEnd"}}).Then("Idle"),
                 AnimatorState("Preview", kPreviewClipSeconds, {{kPreviewClipSeconds, "OnPlayEnd"}}).Then("Idle")};
    c->transitions = {{"", "InGame", {{"InGamePlay"}}}, {"", "Preview", {{"PlayAni"}}}, {"", "Idle", {{"Stop"}}}};
    return std::shared_ptr<const AnimatorController>(c);
  }();
  return controller;
}

engine::Object* BuildEmoticon(engine::Object* parent, const std::string& name) {
  auto& image = ui::MakeImage(parent, name);
  image.raycastTarget = false;
  image.Rect().SetSize({200, 200});
  engine::Object* root = &image.GetObject();
  auto* animator = root->AddComponent<engine::anim::Animator>();
  animator->SetController(EmoticonController());
  // SoundID keeps its default of 0, for which Begin plays nothing, so a model stays silent until
  // its user sets a sound.
  auto* ani = root->AddComponent<EmoticonAni>();
  ani->animator = animator->GetHandle<engine::anim::Animator>();
  ani->image = image.GetHandle<ui::Image>();
  return root;
}

// The lambda runs during static initialisation and registers one builder per model. Each builder
// captures its own copy of name, because the loop's string is gone by the time a template is
// built.
const bool registered = [] {
  for (int i = 1; i <= kEmoticonModels; ++i) {
    const std::string name = fmt::format("Emoticon_{:02}", i);
    engine::Templates::Register("UI/Emoticon/" + name, [name](engine::Object* p) { return BuildEmoticon(p, name); });
  }
  return true;
}();

// A bubble starts hidden and does not take the pointer from what lies beneath it.
ui::Image& Bubble(engine::Object* parent, std::string_view name, engine::Vec2 at) {
  auto& bubble = ui::MakeImage(parent, name);
  bubble.raycastTarget = false;
  Place(&bubble.GetObject(), at, {240, 240});
  bubble.GetObject().SetActive(false);
  return bubble;
}

// The holder and its open button stay active while the backdrop and the picker start hidden; were
// the button inside the picker, nothing could open it again.
void BuildPicker(engine::Object* root, BattleUI& screen) {
  engine::Object* holder = ui::MakePanel(root, "EmoticonMenu");
  auto* menu = holder->AddComponent<EmoticonMenu>();
  menu->battleUI = screen.GetHandle<BattleUI>();
  // Listeners keep a handle rather than the raw menu pointer, so a click that arrives after the
  // menu is gone does nothing.
  auto bind = [menu](ui::Button& button, auto op) {
    button.onClick.AddListener([h = menu->GetHandle<EmoticonMenu>(), op] {
      if (auto* m = h.get()) op(*m);
    });
  };
  auto& open = ui::MakeButton(holder, "OpenBtn", "이모티콘");
  Place(&open.GetObject(), {-420, -500}, {160, 80});
  bind(open, [](EmoticonMenu& m) { m.OnClickEmoticonMenuOpenToggle(); });
  auto& bg = ui::MakeImage(holder, "EmoticonMenuBG");
  bg.raycastTarget = false;
  Place(&bg.GetObject(), {0, -350}, {1080, 200});
  bg.GetObject().SetActive(false);
  menu->EmoticonMenuBG = H(bg.Rect());
  engine::Object* picker = Place(ui::MakePanel(holder, "EmoticonMenuUI"), {0, -350}, {1080, 200});
  menu->EmoticonMenuUI = picker->GetHandle();
  auto& use = ui::MakeButton(picker, "UseToggle");
  Place(&use.GetObject(), {440, 0}, {120, 120});
  bind(use, [](EmoticonMenu& m) { m.OnClickEmoticonMenuUsedToggle(); });
  // Both looks lie on the same button and neither is a raycast target, so the press reaches the
  // button. RefreshUseSwitch leaves one of them showing, and it runs each time the picker is
  // toggled.
  for (const char* name : {"EmoticonUse_On", "EmoticonUse_Off"}) {
    auto& look = ui::MakeImage(&use.GetObject(), name);
    look.raycastTarget = false;
    (std::string_view(name).ends_with("On") ? menu->EmoticonUse_On : menu->EmoticonUse_Off) = H(look);
  }
  // Slots are 130 wide and 150 apart: slot 0 is at x = -450 and slot 5 at 300, which leaves room
  // for the switch at 440.
  for (int i = 0; i < kPickerSlots; ++i) {
    auto& slot = ui::MakeButton(picker, "Slot" + std::to_string(i));
    Place(&slot.GetObject(), {-450.0f + 150.0f * static_cast<float>(i), 0}, {130, 130});
    // The captured i becomes the Index given to GetMyEmoticonID, and RefreshSlots uses the same
    // index for the picture. Both lists therefore have to be filled in slot order, or a click
    // would send a different emoticon from the one shown.
    bind(slot, [i](EmoticonMenu& m) { m.OnClickEmoticon(i); });
    menu->Emoticons.push_back(H(*slot.GetObject().GetComponent<ui::Image>()));
    auto& thumb = ui::MakeImage(&slot.GetObject(), "ThumbNail");
    thumb.raycastTarget = false;
    menu->EmoticonThumbNails.push_back(H(thumb));
  }
  picker->SetActive(false);
}

// The handle opens the menu above it; the entries take the pointer while it drags over them.
void BuildDragMenu(engine::Object* root, BattleUI& screen) {
  engine::Object* holder = ui::MakePanel(root, "BattleMenu");
  auto* menu = holder->AddComponent<BattleMenu>();
  menu->battleUI = screen.GetHandle<BattleUI>();
  auto& handle = ui::MakeImage(holder, "Handle");
  Place(&handle.GetObject(), {0, 380}, {160, 80});
  handle.GetObject().AddComponent<BattleMenuHandle>()->menu = H(*menu);
  auto& bg = ui::MakeImage(holder, "MenuBg");
  // The backdrop is no raycast target, so it cannot take the pointer meant for the entries.
  bg.raycastTarget = false;
  Place(&bg.GetObject(), {0, 500}, {1080, 200});
  menu->MenuBg = H(bg.Rect());
  engine::Object* entries = Place(ui::MakePanel(holder, "Menu"), {0, 500}, {1080, 200});
  menu->Menu = entries->GetHandle();
  // The entries are 240 wide and 300 apart, which leaves gaps of 60. Each relay carries the menu's
  // handle and the SelectMenu value of its own entry.
  for (auto [name, entry, x] : {std::tuple{"Surrender", SelectMenu::Surrender, -300.0f},
                                {"Emoticon", SelectMenu::Emoticon, 0.0f},
                                {"AddCard", SelectMenu::AddCard, 300.0f}}) {
    auto& face = ui::MakeImage(entries, name);
    Place(&face.GetObject(), {x, 0}, {240, 160});
    auto* relay = face.GetObject().AddComponent<BattleMenuEntry>();
    relay->menu = H(*menu);
    relay->entry = entry;
  }
  bg.GetObject().SetActive(false);
  entries->SetActive(false);
}

}  // namespace

// Stores handles to the parts on the screen object, which must already exist. Each side's position
// panel has the same coordinates as its bubble, so the two have to be moved together. Emoticons
// start out allowed.
void BuildBattleEmoticons(engine::Object* canvasRoot, BattleUI& screen) {
  (void)registered;
  engine::Object* root = ui::MakeStretchedPanel(canvasRoot, "Emoticons");
  screen.MyEmoticonBG = H(Bubble(root, "MyEmoticonBG", {-300, -200}));
  screen.UserEmoticonBG = H(Bubble(root, "UserEmoticonBG", {300, 600}));
  screen.MyEmoticonPositionObject = Place(ui::MakePanel(root, "MyEmoticonPosition"), {-300, -200}, {200, 200})->GetHandle();
  screen.UserEmoticonPositionObject =
      Place(ui::MakePanel(root, "UserEmoticonPosition"), {300, 600}, {200, 200})->GetHandle();
  screen.UseEmoticon = true;
  BuildPicker(root, screen);
  BuildDragMenu(root, screen);
}

}  // namespace tavoril
